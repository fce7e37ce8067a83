// The customer import from the older edition, the user-log clearing, the
// logo and the computer's data.
#include "Configurazioni.h"

#include "archive/CreazioneArchivio.h"
#include "core/Variabili.h"
#include "settings/DatiComputer.h"
#include "settings/Logo.h"
#include "startup/Password.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

namespace prova {
namespace {

using db::FieldType;

// Builds one column for the hand-made source archives. With only a name given it is a
// 255-character text field; VecchiaEdizione passes Memo with size 0 for its text columns.
db::FieldDef Testo(const char* nome, FieldType tipo = FieldType::Text, int dimensione = 255)
{
    db::FieldDef f;
    f.name = S(nome);
    f.type = tipo;
    f.size = dimensione;
    // Empty strings are allowed because some source rows below carry "" as address or even as
    // company name.
    f.allowZeroLength = true;
    return f;
}

// Fixture for the tests below. Each test starts with one customer, "Prima", whose presence or
// absence afterwards tells whether an import replaced the customers or left them alone.
class Strumenti : public Configurazioni {
protected:
    void SetUp() override
    {
        Configurazioni::SetUp();
        AggiungiCliente({.ragSociale = S("Prima")});
    }
    // An archive of the older edition in the program's own format.
    QString VecchiaEdizione(bool conConfig, bool configurata, const std::vector<std::array<const char*, 3>>& clienti)
    {
        // The counter gives each archive its own name, vecchia1.mdb, vecchia2.mdb and so on, since
        // one test may build several side by side.
        const QString file = dir.filePath(S("vecchia%1.mdb").arg(++vecchie));
        db::Database d = db::Database::Create(file);
        // Three shapes come out of the two flags: no tabellaconfig at all, a row whose path is
        // Null, or a row with a path. With conConfig false, configurata has no effect.
        if (conConfig) {
            d.CreateTable(S("tabellaconfig"), std::vector<db::FieldDef>{Testo("PercorsoProgrammaEsterno")});
            d.Execute(S("INSERT INTO tabellaconfig (PercorsoProgrammaEsterno) VALUES (?)"),
                      {configurata ? QVariant(S("C:\\Programmi\\Esterno")) : QVariant()});
        }
        // The text columns are Memo rather than 255-character Text, so a source can hold an
        // address of 300 characters that the program's own archive then refuses.
        std::vector<db::FieldDef> campi = {Testo("Indice", FieldType::Long)};
        for (const char* c : {"RagioneSociale", "Nome", "Cognome", "Via", "Cap", "Comune", "Provincia", "Tel", "Fax",
                              "Piva"})
            campi.push_back(Testo(c, FieldType::Memo, 0));
        campi.push_back(Testo("Note", FieldType::Memo, 0));
        d.CreateTable(S("Tabellaclienti"), campi);
        // A row with Indice 0 goes into each of these archives beside the given customers. The
        // import is expected to leave it out: four customers make five source rows, and four are
        // imported.
        d.Execute(S("INSERT INTO Tabellaclienti (Indice, RagioneSociale) VALUES (0, 'Riga zero')"));
        // Customers are numbered from 1 in the order given, so Indice 2 is the second one. A
        // nullptr as third string becomes a Null Piva, not an empty one.
        int i = 0;
        for (const auto& c : clienti)
            d.Execute(S("INSERT INTO Tabellaclienti (Indice, RagioneSociale, Via, Piva) VALUES (?, ?, ?, ?)"),
                      {++i, S(c[0]), S(c[1]), c[2] ? QVariant(S(c[2])) : QVariant()});
        return file;
    }
    // Reads one field of the customer at position riga, counted from 0 in Indice order; it is not
    // the Indice itself. The toString turns Null into an empty string, so a test that must tell
    // the two apart calls Valore and isNull directly.
    QString Cliente(int riga, const char* campo) const
    {
        return Valore(S("SELECT %1 FROM TabellaAnagrafiche ORDER BY Indice LIMIT 1 OFFSET ?").arg(S(campo)), {riga})
            .toString();
    }
    int vecchie = 0;
};

// Follows a whole import, first stopped by a wrong password and then carried through. The old Piva
// column feeds two fields: the 11-character value ends in Piva, the 16-character one in
// CodiceFiscale, and the 13-character one leaves Piva Null.
TEST_F(Strumenti, ImportReplacesTheCustomersWithTheOldOnes)
{
    const QString vecchia = VecchiaEdizione(true, true,
                                            {{"Rossi", "Via Po 1", "01234567890"},
                                             {"Bianchi", "Via Roma 2", "BNCMRA80A01H294X"},
                                             {"Verdi", "Via Mare 3", "1234567890123"},
                                             {"Neri", "Via Monti 4", nullptr}});
    settings::F_Configurazioni& f = Finestra();
    EXPECT_EQ(f.CancellaAnagraficheEsistenti->Value(), 1);
    EXPECT_FALSE(f.CancellaAnagraficheEsistenti->Enabled());
    // An archive with cards: the administrator's password is asked first.
    Sql(S("INSERT INTO Configurazioni (Password) VALUES (?)"), {startup::CifraPassword(S("segreta"))});
    // Answers are queued before the click that will ask for them. The stored password is
    // "segreta", so this also checks that upper and lower case are told apart.
    dialoghi->Type(S("SEGRETA"), S("Confermare l'operazione di importazione anagrafiche clienti inserendo la password"));
    f.Command5_Click();
    EXPECT_EQ(Cliente(0, "RagSociale"), S("Prima"));

    // The queue follows the order in which the window asks: password, confirmation, then the file.
    dialoghi->Type(S("segreta"))
        .Answer(ui::vbYes, S("Attenzione questa operazione importerà le anagrafiche di Ondaris2007 e cancellerà quelle "
                             "presenti in Ondaris, continuare?"))
        .ChooseFile(vecchia);
    f.Command5_Click();
    EXPECT_EQ(Messaggio(), S("Importazione Effettuata!"));
    // Four means that "Prima" is gone and the row with Indice 0 was skipped. It is an ASSERT
    // because the checks after it read customers by position.
    ASSERT_EQ(Conta(S("TabellaAnagrafiche")), 4);
    const QStringList nomi = {S("Rossi"), S("Bianchi"), S("Verdi"), S("Neri")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Cliente(i, "RagSociale"), nomi[i]);
        // The codes start again from 1 for the imported customers, in source order.
        EXPECT_EQ(Cliente(i, "CodiceAnagrafica"), QString::number(i + 1));
    }
    EXPECT_EQ(Cliente(0, "Indirizzo"), S("Via Po 1"));
    EXPECT_EQ(Cliente(0, "Piva"), S("01234567890"));
    EXPECT_EQ(Cliente(0, "CodiceFiscale"), S(""));
    EXPECT_EQ(Cliente(1, "Piva"), S(""));
    EXPECT_EQ(Cliente(1, "CodiceFiscale"), S("BNCMRA80A01H294X"));
    EXPECT_TRUE(Valore(S("SELECT Piva FROM TabellaAnagrafiche WHERE RagSociale = 'Verdi'")).isNull());
    EXPECT_TRUE(Valore(S("SELECT CodiceFiscale FROM TabellaAnagrafiche WHERE RagSociale = 'Neri'")).isNull());
    // The source is only read.
    EXPECT_EQ(db::Database::Open(vecchia).OpenRecordset(S("SELECT * FROM Tabellaclienti")).RecordCount(), 5);
}

// Tries five imports that must not go through, in one window, and checks the customers only at the
// end, so a change made by one of them would show there.
TEST_F(Strumenti, ImportRefusalsAndFailuresKeepTheCustomers)
{
    Chiudi();
    const QString testo = dir.filePath(S("testo.mdb"));
    {
        QFile t(testo);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        // The file has the right extension but plain text inside, so it is refused for its
        // content.
        t.write("non è un archivio");
    }
    const QString senzaTabella = VecchiaEdizione(false, false, {{"Rossi", "", nullptr}});
    // The config table and its row exist here, but the path in the row is Null; that case ends
    // without a message, unlike the missing table.
    const QString senzaRiga = VecchiaEdizione(true, false, {{"Rossi", "", nullptr}});
    const QString lungo = VecchiaEdizione(true, true, {{"Rossi", "", nullptr}, {"", "", "x"}});
    {
        db::Database d = db::Database::Open(lungo);
        // The oversized address belongs to the second customer, so a good one, "Rossi", comes
        // before it. Finding only "Prima" at the end proves that both the deletion of the old
        // customers and any card already copied were undone.
        d.Execute(S("UPDATE Tabellaclienti SET Via = ? WHERE Indice = 2"), {QString(300, QLatin1Char('v'))});
    }
    settings::F_Configurazioni& f = Finestra();
    // Queues the answers for one attempt and clicks. This test stores no password, so an empty one
    // is typed; nonCorretto adds the closing of the refusal message.
    auto importa = [&](const QString& file, bool nonCorretto = false) {
        dialoghi->Type(QString()).Answer(ui::vbYes).ChooseFile(file);
        if (nonCorretto)
            dialoghi->Answer(ui::vbOK, S("Archivio non corretto!"));
        f.Command5_Click();
    };
    importa(testo, true);
    importa(senzaTabella, true);
    importa(senzaRiga);  // silent
    // A card the archive refuses (an address too long): nothing changes, and it is told.
    importa(lungo);
    // After four attempts there is a single entry: the two unsuitable files and the silent case
    // add none.
    EXPECT_EQ(annullamenti.size(), 1);
    // A cancelled dialog ends silently.
    dialoghi->Type(QString()).Answer(ui::vbYes).CancelFile();
    f.Command5_Click();
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 1);
    EXPECT_EQ(Cliente(0, "RagSociale"), S("Prima"));
    // Choosing or cancelling a file must not leave the process in another working directory.
    EXPECT_EQ(QDir::currentPath(), programma);
}

TEST_F(Strumenti, ImportRefusesASourceLackingWhatItReads)
{
    // Sources of the older edition, each without one table or some fields.
    auto sorgente = [&](const char* nome, const QStringList& senza, bool conTabella = true) {
        const QString file = dir.filePath(S(nome));
        db::Database d = db::Database::Create(file);
        d.CreateTable(S("tabellaconfig"), std::vector<db::FieldDef>{Testo("PercorsoProgrammaEsterno")});
        d.Execute(S("INSERT INTO tabellaconfig (PercorsoProgrammaEsterno) VALUES ('C:\\Esterno')"));
        if (conTabella) {
            // Builds the customer table without the columns named in senza. Indice and
            // RagioneSociale must not be among them, because the row inserted below fills both.
            std::vector<db::FieldDef> campi;
            for (const char* c : {"Indice", "RagioneSociale", "Nome", "Cognome", "Via", "Cap", "Comune", "Provincia",
                                  "Tel", "Fax", "Note", "Piva"})
                if (!senza.contains(S(c)))
                    campi.push_back(Testo(c, S(c) == S("Indice") ? FieldType::Long : FieldType::Text));
            d.CreateTable(S("Tabellaclienti"), campi);
            d.Execute(S("INSERT INTO Tabellaclienti (Indice, RagioneSociale) VALUES (1, 'Rossi')"));
        }
        return file;
    };
    const struct {
        const char* file;
        QStringList senza;
        bool conTabella;
        // The end of the expected message, glued straight after "manca": ": Tabellaclienti.Via"
        // for one missing item, while "no: ..." turns the verb into "mancano" for two. The second
        // case lists Piva before Tel in senza but expects Tel first, so the order is the
        // program's, not the test's.
        const char* manca;
    } casi[] = {
        {"senzavia.mdb", {S("Via")}, true, ": Tabellaclienti.Via"},
        {"senzadue.mdb", {S("Piva"), S("Tel")}, true, "no: Tabellaclienti.Tel, Tabellaclienti.Piva"},
        {"senzatabella.mdb", {}, false, ": Tabellaclienti"},
    };
    settings::F_Configurazioni& f = Finestra();
    for (const auto& c : casi) {
        const QString file = sorgente(c.file, c.senza, c.conTabella);
        dialoghi->Type(QString())
            .Answer(ui::vbYes)
            .ChooseFile(file)
            .Answer(ui::vbOK, S("Attenzione, nell'archivio da importare manca") + S(c.manca) +
                                  S("\r\nImportazione non effettuata: le anagrafiche presenti non sono state modificate."));
        f.Command5_Click();
        EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical) << c.file;
        // The refusal comes as a dialog; the notice box that reports a finished import must stay
        // empty.
        EXPECT_EQ(Messaggio(), QString()) << c.file;
        ASSERT_EQ(Conta(S("TabellaAnagrafiche")), 1) << c.file;
        EXPECT_EQ(Cliente(0, "RagSociale"), S("Prima")) << c.file;
    }
}

// The texts the notice of long work paints.
class DisegniLavoro : public QObject {
public:
    // Installed on the application object, the filter sees the events of every widget in this
    // thread for as long as the object lives, so the test keeps it in a block around the one click
    // it watches.
    DisegniLavoro() { qApp->installEventFilter(this); }
    ~DisegniLavoro() override { qApp->removeEventFilter(this); }
    // Each caption once, in the order first painted; repaints add nothing, which lets the test
    // compare with an exact list.
    QStringList testi;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The receiver can be any QObject, so the cast gives null for whatever is not a label, and
        // the condition below checks for it.
        auto* l = dynamic_cast<ui::Label*>(o);
        if (e->type() == QEvent::Paint && l && l->window()->objectName() == QLatin1String("F_LavoroInCorso")
            && !l->Caption().isEmpty() && !testi.contains(l->Caption()))
            testi << l->Caption();
        // False lets the event go on to its receiver; true would swallow it and the label would
        // never be painted.
        return false;
    }
};

// Goes through the clearing of the log in turn: wrong confirmation words, an archive in use, a run
// that succeeds, and a run with no archive to work on.
TEST_F(Strumenti, UserLogIsCompactedAfterThreeConfirmations)
{
    core::PercorsoDatabaseLog = dir.filePath(S("ArchivioLogUtenti.mdb"));
    // Closed at once, because an archive still open would make the later runs answer that it is
    // busy.
    db::Database::Create(core::PercorsoDatabaseLog, archive::PasswordArchivioLog()).Close();
    // A copy left by an earlier run no longer blocks the compaction.
    QFile avanzo(programma + S("/compattologutenti.mdb"));
    ASSERT_TRUE(avanzo.open(QIODevice::WriteOnly));
    avanzo.close();
    settings::F_Configurazioni& f = Finestra();
    // Two near misses, a capital letter here and a trailing space in the next try: the word must
    // match exactly. No answer to a further question is queued for either.
    dialoghi->Answer(ui::vbYes).Type(S("Confermo"));
    f.Command11_Click();
    dialoghi->Answer(ui::vbYes).Type(S("confermo "));
    f.Command11_Click();
    {
        // This second connection is what makes the archive busy. It closes at the end of the
        // block, so the next run can succeed.
        db::Database tenuto = db::Database::Open(core::PercorsoDatabaseLog, db::OpenMode::Shared,
                                                 archive::PasswordArchivioLog());
        dialoghi->Answer(ui::vbYes)
            .Type(S("confermo"))
            .Answer(ui::vbYes, S("Cancellare il log utenti?"))
            .Answer(ui::vbOK, S("Attenzione, il DataBase risulta occupato!\r\nChiudere la finestra delle configurazioni e "
                                "ritentare l'operazione."));
        f.Command11_Click();
    }
    {
        // While it works a notice says what it does.
        DisegniLavoro disegni;
        dialoghi->Answer(ui::vbYes).Type(S("confermo")).Answer(ui::vbYes);
        f.Command11_Click();
        EXPECT_EQ(disegni.testi, QStringList{S("Compattazione del log utenti in corso...")});
    }
    EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
    EXPECT_FALSE(QFile::exists(programma + S("/compattologutenti.mdb")));
    // The compacted archive must still open with the same password.
    EXPECT_NO_THROW(db::Database::Open(core::PercorsoDatabaseLog, db::OpenMode::Shared, archive::PasswordArchivioLog()));
    // No log archive: a failure is told, never a success.
    ui::Forms::Unload<core::MessaggioBox>();
    QFile::remove(core::PercorsoDatabaseLog);
    dialoghi->Answer(ui::vbYes).Type(S("confermo")).Answer(ui::vbYes).Answer(ui::vbOK);
    f.Command11_Click();
    EXPECT_TRUE(dialoghi->Last().text.startsWith(S("Attenzione, il log utenti non è stato compattato.")));
    // The notice box was unloaded before this run; otherwise the earlier "Operazione Effettuata!"
    // could still be read here.
    EXPECT_EQ(Messaggio(), QString());
}

// Sends files of several lengths into the Logo field and back out to a file, then tries the two
// cases with nothing to copy.
TEST_F(Strumenti, FileAndFieldCopiesKeepEveryByte)
{
    for (int lunghezza : {5000, 4096, 100, 1}) {
        QByteArray dati(lunghezza, Qt::Uninitialized);
        // The step 37 is odd, so the bytes run through all 256 values before repeating, zero
        // included; a copy that stopped at a zero byte would be noticed. With length 100 they
        // start 100, 137, 174, and the sixth is 285 & 255 = 29.
        for (int i = 0; i < lunghezza; ++i)
            dati[i] = char((i * 37 + lunghezza) & 0xff);
        const QString file = dir.filePath(S("logo.bin"));
        QFile w(file);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(dati);
        w.close();
        // With the table emptied, the record added below is the only one, so the query without a
        // condition reads this round's bytes.
        Sql(S("DELETE FROM Configurazioni"));
        {
            db::Database d = Apri();
            db::Recordset rs = d.OpenRecordset(S("SELECT * FROM Configurazioni"));
            settings::SalvaFileInCampo(rs, S("Logo"), file, S("addnew"));
        }
        EXPECT_EQ(Valore(S("SELECT Logo FROM Configurazioni")).toByteArray(), dati) << lunghezza;
        // An older, larger work file does not survive the read-back.
        QFile vecchio(settings::FileLogoLetto());
        ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 9000 bytes is more than any of the lengths tried; if the file were overwritten without
        // being cut, the remaining z's would make the comparison fail.
        vecchio.write(QByteArray(9000, 'z'));
        vecchio.close();
        db::Database d = Apri();
        db::Recordset rs = d.OpenRecordset(S("SELECT * FROM Configurazioni"));
        const QString letto = settings::LeggiFileDaCampo(rs, S("Logo"));
        QFile r(letto);
        ASSERT_TRUE(r.open(QIODevice::ReadOnly));
        EXPECT_EQ(r.readAll(), dati) << lunghezza;
    }
    // An empty file leaves the field as it was; a Null field reads back as no file.
    QFile vuoto(dir.filePath(S("vuoto.bin")));
    ASSERT_TRUE(vuoto.open(QIODevice::WriteOnly));
    vuoto.close();
    db::Database d = Apri();
    db::Recordset rs = d.OpenRecordset(S("SELECT * FROM Configurazioni"));
    settings::SalvaFileInCampo(rs, S("Logo"), vuoto.fileName(), S("EDIT"));
    // The last round of the loop stored a single byte, so a length of 1 shows that the empty file
    // did not touch the field.
    EXPECT_EQ(Valore(S("SELECT length(Logo) FROM Configurazioni")).toInt(), 1);
    d.Execute(S("UPDATE Configurazioni SET Logo = NULL"));
    // The recordset was opened before the UPDATE, so it must be read again to see the Null.
    rs.Requery();
    EXPECT_EQ(settings::LeggiFileDaCampo(rs, S("Logo")), QString());
}

// Follows the logo through three openings of the window. The sizes tell the pictures apart: 40x30
// is the chosen one, 160x120 the one that Command20_Click puts in its place.
TEST_F(Strumenti, LogoChosenSavedAndShownAgain)
{
    QImage immagine(40, 30, QImage::Format_RGB32);
    immagine.fill(QColor(10, 120, 200));
    const QString jpeg = dir.filePath(S("logo.jpg"));
    ASSERT_TRUE(immagine.save(jpeg, "JPG"));
    settings::F_Configurazioni& f = Finestra();
    dialoghi->CancelFile();
    f.SelezionaImmagine_Click();
    EXPECT_FALSE(f.Logo->HasPicture());
    EXPECT_EQ(QDir::currentPath(), programma);
    dialoghi->ChooseFile(jpeg);
    f.SelezionaImmagine_Click();
    ASSERT_TRUE(f.Logo->HasPicture());
    EXPECT_TRUE(core::PercorsoImmagineScelta.isEmpty());
    f.Command4_Click();
    const QByteArray campo = Valore(S("SELECT Logo FROM Configurazioni")).toByteArray();
    ASSERT_TRUE(campo.startsWith("BM"));  // stored as a bitmap file
    EXPECT_EQ(QImage::fromData(campo).size(), QSize(40, 30));
    Chiudi();

    // Shown again at the next opening; "Cancella Immagine" without a save keeps it.
    settings::F_Configurazioni& g = Finestra();
    ASSERT_TRUE(g.Logo->HasPicture());
    EXPECT_EQ(g.Logo->Picture().size(), QSize(40, 30));
    g.Command20_Click();
    EXPECT_EQ(g.Logo->Picture().size(), QSize(160, 120));
    Chiudi();
    // Only Command4_Click writes to the archive, so closing the window after Command20_Click
    // leaves the stored bytes identical.
    EXPECT_EQ(Valore(S("SELECT Logo FROM Configurazioni")).toByteArray(), campo);
    settings::F_Configurazioni& h = Finestra();
    h.Command20_Click();
    h.Command4_Click();
    EXPECT_EQ(QImage::fromData(Valore(S("SELECT Logo FROM Configurazioni")).toByteArray()).size(), QSize(160, 120));
}

// A web server of the test's own on loopback: answers every request with the
// page, or never answers.
class Pagina : public QTcpServer {
public:
    // The server lives in the test's thread, so it accepts and answers only while the code being
    // tested lets events be processed. A wait that blocked the event loop would get no page.
    explicit Pagina(QByteArray corpo, bool risponde = true) : corpo_(std::move(corpo)), risponde_(risponde)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied.
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    // The connection stays open without a reply, so the caller can end only by its
                    // own time limit.
                    if (!risponde_)
                        return;
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(corpo_.size()) + "\r\n\r\n" + corpo_);
                    // Qt closes the socket only after the pending bytes are written, so the page
                    // is not cut short.
                    s->disconnectFromHost();
                });
            }
        });
        // No port is given, so the system picks a free one and Indirizzo reads it back; several
        // servers can run together.
        listen(QHostAddress::LocalHost);
    }
    QString Indirizzo() const { return S("http://127.0.0.1:%1/ip").arg(serverPort()); }

private:
    QByteArray corpo_;
    bool risponde_;
};

TEST_F(Strumenti, PublicAddressFromAPageOnLoopback)
{
    Pagina buona("<html><script>var ip = '93.184.216.34';</script></html>");
    // The same address without single quotes must not be recognised, which gives NessunIp: a page
    // arrived, but no address was found in it.
    Pagina senzaApici("<html>var ip = 93.184.216.34</html>");
    Pagina muta("", false);
    EXPECT_EQ(settings::LeggiIPPubblico(buona.Indirizzo(), 5000), S("93.184.216.34"));
    EXPECT_EQ(settings::LeggiIPPubblico(senzaApici.Indirizzo(), 5000), settings::NessunIp);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(settings::LeggiIPPubblico(muta.Indirizzo(), 300), settings::NessunaPagina);
    // A wide margin over the 300 ms limit: it checks that the wait ends, not how exact it is, so a
    // slow machine does not fail it.
    EXPECT_LT(t.elapsed(), 10000);
    // A refused connection is expected here, and it gives the same result as a server that stays
    // silent.
    EXPECT_EQ(settings::LeggiIPPubblico(S("http://127.0.0.1:1/ip"), 2000), settings::NessunaPagina);
    EXPECT_EQ(settings::IpDaPagina(S("nulla qui")), settings::NessunIp);

    // The window: only the ticked boxes are filled; a click stores its tick.
    settings::F_Configurazioni& f = Finestra();
    // Set before the first click, so the window asks the loopback server and the test needs no
    // outside network.
    f.PaginaIpPubblico = buona.Indirizzo();
    f.MostraDati_Click();
    EXPECT_TRUE(f.lblnome->Caption().isEmpty());
    EXPECT_TRUE(f.lblpubblico->Caption().isEmpty());
    f.MostraIpPubblico->SetValue(1);
    // SetValue only changes the box; the MouseUp plays the user's click, and the new window opened
    // below must find the tick again.
    f.MostraIpPubblico->MouseUp(1, 0, 0, 0);
    f.MostraNome->SetValue(1);
    f.MostraNome->MouseUp(1, 0, 0, 0);
    f.MostraDati_Click();
    EXPECT_EQ(f.lblpubblico->Caption(), S("93.184.216.34"));
    EXPECT_FALSE(f.lblnome->Caption().isEmpty());
    EXPECT_TRUE(f.lblprivato->Caption().isEmpty());
    Chiudi();
    settings::F_Configurazioni& g = Finestra();
    EXPECT_EQ(g.MostraIpPubblico->Value(), 1);
    EXPECT_EQ(g.MostraNome->Value(), 1);
    EXPECT_EQ(g.MostraIpPrivato->Value(), 0);
}

}  // namespace
}  // namespace prova
