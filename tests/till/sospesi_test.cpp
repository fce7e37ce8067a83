// The note of a receipt whose issue is in flight, kept in the desk's own
// folder from the transaction that stores the receipt until its outcome is
// stored, and the question about every note found at the next start: the
// register window against a simulated register on a pseudo-terminal, a
// second connection holding the archive's write lock where a removal must be
// refused.
#include "ArchivioCassa.h"
#include "PeerSeriale.h"
#include "support/NoteSospese.h"

#include "core/Errori.h"
#include "core/Variabili.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/Scontrino.h"
#include "till/ScontriniInSospeso.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QFileInfo>

using namespace prova;
using namespace till;

namespace {

const QString DomandaEmesso = QStringLiteral("Lo scontrino è stato emesso correttamente?");

class ScontriniSospesi : public ArchivioCassa {
protected:
    void SetUp() override
    {
        ArchivioCassa::SetUp();
        ImpostazioniIniziali();
        core::ScriviVariabileStringa(S("MisuratoreFiscale_VerificaEsitoComunicazione"), S("1"));
    }
    // A receipt of 12,50 for booking 42, with the kind's own part of the note.
    DatiScontrino Esempio()
    {
        DatiScontrino s;
        s.IndiceAssociato = S("42");
        s.TipoScontrino = S("PrenotazioneSpiaggia");
        s.Righe = {RigaScontrino::Vendita(S("Saldo"), S("1"), S("12,50"), S("10"))};
        s.Annota = [](core::Operazione&, NotaScontrino& n) {
            n.numero = 7;
            n.annulla[QStringLiteral("prova")] = 1;
        };
        return s;
    }
    MF_MisuratoreFiscale& Prepara(const DatiScontrino& s, const QString& dispositivo)
    {
        MF_MisuratoreFiscale& mf = PreparaScontrino(s);
        mf.Trasmissione.impostazioneDispositivo = dispositivo;
        mf.Trasmissione.pausaEcoMs = 100;
        return mf;
    }
    int Scontrini() const
    {
        return Valore(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO'")).toInt();
    }
    static std::vector<NotaScontrino> Note() { return ScontriniInSospeso::Elenco(); }

    // A resolution that counts its undos and writes a mark with them.
    RisoluzioneScontrino Risoluzione(int* annullati)
    {
        RisoluzioneScontrino r;
        r.descrizione = [](const NotaScontrino& n) { return S("la prenotazione N° ") + QString::number(n.numero); };
        r.annulla = [annullati](core::Operazione& op, const NotaScontrino& n, QString* avviso) {
            EXPECT_EQ(n.annulla.value(QStringLiteral("prova")).toInt(), 1);
            op.Scrivi([&] { op.Db().Execute(S("INSERT INTO ListinoIngresso (Descrizione, Prezzo) VALUES ('annullato', 0)")); });
            ++*annullati;
            *avviso = S("la prenotazione è tornata com'era.");
        };
        return r;
    }
    int Segni() const { return Valore(S("SELECT count(*) FROM ListinoIngresso WHERE Descrizione = 'annullato'")).toInt(); }
    // A register whose echo differs, while desk B (b, opened at the first
    // byte) holds the archive's write lock from the first byte on.
    PeerPty::Risposta ConBloccoAlPrimoByte(std::optional<db::Database>& b)
    {
        return [this, &b, eco = Registratore(Eco::Diversa)](const QByteArray& tutto, const QByteArray& nuovi) {
            if (!b) {
                b = Apri();
                b->BeginTrans();
            }
            return eco(tutto, nuovi);
        };
    }
};

}  // namespace

TEST_F(ScontriniSospesi, TheNoteIsOnTheDiskWithTheStoredReceiptBeforeTheFirstByteAndGoesWithTheOutcome)
{
    // What the archive and the folder hold when the first byte arrives.
    int scontriniAlPrimoByte = -1;
    std::vector<NotaScontrino> noteAlPrimoByte;
    int noteLibereAlPrimoByte = -1;
    PeerPty peer([&, eco = Registratore(Eco::Corretta)](const QByteArray& tutto, const QByteArray& nuovi) {
        if (scontriniAlPrimoByte < 0) {
            // Read on another connection: what is committed.
            scontriniAlPrimoByte = Scontrini();
            for (const QString& f : QDir(ScontriniInSospeso::Cartella()).entryList({S("*.json")}, QDir::Files))
                if (auto n = ScontriniInSospeso::Leggi(f.chopped(5)))
                    noteAlPrimoByte.push_back(*n);
            // Held by the program issuing it: no other program asks about it.
            noteLibereAlPrimoByte = int(Note().size());
        }
        return eco(tutto, nuovi);
    });
    MF_MisuratoreFiscale& mf = Prepara(Esempio(), peer.Percorso());
    mf.EmettiScontrinoFiscale_Click();
    EXPECT_EQ(core::EsitoMisuratoreFiscale, S("STAMPA OK"));
    EXPECT_EQ(scontriniAlPrimoByte, 1);
    ASSERT_EQ(noteAlPrimoByte.size(), 1u);
    EXPECT_EQ(noteLibereAlPrimoByte, 0);
    const NotaScontrino& n = noteAlPrimoByte.front();
    // It names the archive and the row its transaction wrote there.
    EXPECT_EQ(n.archivio, Valore(S("SELECT ValoreStringa FROM Variabili WHERE NomeVar = 'IdentitaArchivio'")).toString());
    EXPECT_EQ(n.archivio.size(), 32);
    EXPECT_EQ(n.percorso, QFileInfo(core::PercorsoDatabase).canonicalFilePath());
    EXPECT_EQ(n.tipo, S("PrenotazioneSpiaggia"));
    EXPECT_EQ(n.associato, 42);
    EXPECT_EQ(n.numero, 7);
    EXPECT_DOUBLE_EQ(n.importo, 12.5);
    EXPECT_EQ(n.indiceScontrino,
              Valore(S("SELECT Indice FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO'")).toInt());
    EXPECT_TRUE(n.ora.isValid());
    // Printed: the outcome is stored, the note gone.
    EXPECT_TRUE(Note().empty());
    EXPECT_EQ(Scontrini(), 1);

    // "« REGISTRA SOLO »" sends nothing: no note at all, nothing to ask about.
    int noteScritte = 0;
    DatiScontrino soloDati = Esempio();
    soloDati.Memorizzato = [&](core::Operazione&, int) {
        noteScritte += int(QDir(ScontriniInSospeso::Cartella()).entryList({S("*.json")}, QDir::Files).size());
    };
    MF_MisuratoreFiscale& solo = Prepara(soloDati, peer.Percorso());
    solo.RegistraScontrino_Click();
    EXPECT_EQ(core::EsitoMisuratoreFiscale, S("REGISTRA SOLO"));
    EXPECT_TRUE(Note().empty());
    EXPECT_EQ(noteScritte, 0);
    EXPECT_EQ(Scontrini(), 2);
    // The archive's rows of an issue go once its outcome is known: what is
    // left in Variabili is only what is in doubt.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM Variabili WHERE NomeVar LIKE 'ScontrinoInCorso %'")).toInt(), 0);
}

TEST_F(ScontriniSospesi, ARefusedRemovalKeepsTheNoteAndIsTriedAgainUntilItIsDone)
{
    int annullati = 0;
    DatiScontrino s = Esempio();
    // The window's own undo of a receipt not issued.
    s.Memorizzato = [&](core::Operazione& op, int indice) {
        if (indice == 0)
            op.Scrivi([&] { op.Db().Execute(S("INSERT INTO ListinoIngresso (Descrizione, Prezzo) VALUES ('annullato', 0)")); });
    };
    std::optional<db::Database> b;
    PeerPty peer(ConBloccoAlPrimoByte(b));
    MF_MisuratoreFiscale& mf = Prepara(s, peer.Percorso());
    dialoghi->Answer(ui::vbNo, DomandaEmesso);
    mf.EmettiScontrinoFiscale_Click();
    EXPECT_EQ(mf.Messaggio->Text(), S("ATTENZIONE, LO SCONTRINO NON EMESSO E' RIMASTO NELL'ARCHIVIO"));
    // "ANNULLA / ESCI" tries again, refused again: the window closes, the note stays.
    mf.esci_Click();
    EXPECT_FALSE(ui::Forms::IsLoaded<MF_MisuratoreFiscale>());
    ASSERT_EQ(Note().size(), 1u);
    EXPECT_EQ(Segni(), 0);
    ASSERT_TRUE(b.has_value());

    // At the next start, still locked: "No" is refused, never told as done;
    // not retried now, the note stays for the next time.
    const std::map<QString, RisoluzioneScontrino> risoluzioni{{S("PrenotazioneSpiaggia"), Risoluzione(&annullati)}};
    dialoghi->Answer(ui::vbNo);
    dialoghi->Answer(ui::vbNo);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
    ASSERT_GE(dialoghi->Requests().size(), 2u);
    const QString domanda = dialoghi->Requests()[dialoghi->Requests().size() - 2].text;
    EXPECT_TRUE(domanda.contains(S("lo scontrino di 12,50 euro per la prenotazione N° 7, inviato al misuratore fiscale il ")))
        << domanda.toStdString();
    EXPECT_TRUE(domanda.contains(S("Il misuratore fiscale ha stampato lo scontrino?"))) << domanda.toStdString();
    EXPECT_TRUE(dialoghi->Last().text.contains(S("NON è stato rimosso dall'archivio.\r\nRiprovare ora?")))
        << dialoghi->Last().text.toStdString();
    EXPECT_EQ(Note().size(), 1u);
    EXPECT_EQ(annullati, 0);

    // Asked again, still locked; then the lock goes and the next time removes it.
    dialoghi->Answer(ui::vbNo);
    dialoghi->Answer(ui::vbNo);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
    b->Rollback();
    b->Close();
    b.reset();
    dialoghi->Answer(ui::vbNo);
    dialoghi->Answer(ui::vbOK);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 0);
    EXPECT_EQ(dialoghi->Last().text,
              S("Lo scontrino di 12,50 euro per la prenotazione N° 7 non stampato è stato rimosso dall'archivio: "
                "la prenotazione è tornata com'era."));
    EXPECT_EQ(annullati, 1);
    EXPECT_EQ(Segni(), 1);
    EXPECT_EQ(Scontrini(), 0);
    EXPECT_TRUE(Note().empty());
    EXPECT_EQ(dialoghi->Pending(), 0);
}

TEST_F(ScontriniSospesi, ARefusedRemovalIsToldAsNothingRemovedAndTheReceiptStillPending)
{
    int annullati = 0;
    std::optional<db::Database> b;
    PeerPty peer(ConBloccoAlPrimoByte(b));
    const QString rifiuto = S(", non stampato, non è stato possibile rimuoverlo dall'archivio: nulla è stato rimosso, "
                              "lo scontrino resta in sospeso e sarà chiesto di nuovo al prossimo avvio.\r\n(");
    // The register window: No to its question, then "ANNULLA / ESCI", both refused.
    MF_MisuratoreFiscale& mf = Prepara(Esempio(), peer.Percorso());
    dialoghi->Answer(ui::vbNo, DomandaEmesso);
    mf.EmettiScontrinoFiscale_Click();
    mf.esci_Click();
    // The start question's No, refused too.
    const std::map<QString, RisoluzioneScontrino> risoluzioni{{S("PrenotazioneSpiaggia"), Risoluzione(&annullati)}};
    dialoghi->Answer(ui::vbNo).Answer(ui::vbNo);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
    ASSERT_EQ(annullamenti.size(), 3);
    for (const QString& m : annullamenti) {
        EXPECT_TRUE(m.startsWith(S("Attenzione, lo scontrino di 12,50 euro"))) << m.toStdString();
        EXPECT_TRUE(m.contains(rifiuto)) << m.toStdString();
        EXPECT_FALSE(m.contains(S("nessun dato è stato registrato"))) << m.toStdString();
    }
    EXPECT_TRUE(annullamenti.last().startsWith(S("Attenzione, lo scontrino di 12,50 euro per la prenotazione N° 7") + rifiuto))
        << annullamenti.last().toStdString();
    ASSERT_EQ(Note().size(), 1u);
    EXPECT_FALSE(Note().front().ecoCompleto) << "the echo differed";
    EXPECT_EQ(Scontrini(), 1);
    EXPECT_EQ(annullati, 0);
    b->Rollback();
    b->Close();
    b.reset();
    // The generic refusal of other operations is untouched.
    annullamenti.clear();
    EXPECT_FALSE(core::Operazione::Esegui([](core::Operazione& op) { op.Rifiuta(S("prova")); }));
    ASSERT_EQ(annullamenti.size(), 1);
    EXPECT_EQ(annullamenti.front(), core::MessaggioOperazioneAnnullata(S("prova")));
    EXPECT_EQ(dialoghi->Pending(), 0);
}

TEST_F(ScontriniSospesi, TheStartQuestionKeepsOnYesRemovesOnNoAndDropsANoteOfATransactionThatNeverEnded)
{
    int annullati = 0;
    const std::map<QString, RisoluzioneScontrino> risoluzioni{{S("PrenotazioneSpiaggia"), Risoluzione(&annullati)}};
    // Three receipts stored, each with its note, as a desk stopped after the
    // store would leave them (the window never closed).
    const auto memorizza = [&] {
        MF_MisuratoreFiscale& mf = PreparaScontrino(Esempio());
        EXPECT_TRUE(mf.MemorizzaScontrinoEmesso());
        const QString id = mf.NotaInCorso();
        ui::Forms::Unload<MF_MisuratoreFiscale>();  // its own removal goes too
        return id;
    };
    memorizza();
    ASSERT_TRUE(Note().empty()) << "closing the window settles its receipt";
    ASSERT_EQ(Scontrini(), 0);
    // The notes a stop leaves: written by hand from receipts stored.
    std::vector<NotaScontrino> note;
    for (int i = 0; i < 3; ++i) {
        Sql(S("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, TipoScontrino, Tipo, NumeroRiga, "
              "ImportoScontrino) VALUES (42, 'PrenotazioneSpiaggia', 'TOTALE SCONTRINO', 0, ?)"),
            {10.0 + i});
        Sql(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = Indice WHERE IndiceScontrinoAssociato IS NULL"));
        NotaScontrino n;
        n.tipo = S("PrenotazioneSpiaggia");
        n.indiceScontrino = Valore(S("SELECT max(Indice) FROM TabellaScontriniEmessi")).toInt();
        n.associato = 42;
        n.numero = 7;
        n.importo = 10.0 + i;
        n.ora = QDateTime(QDate(2025, 7, 3), QTime(10, 7 + i));
        n.annulla[QStringLiteral("prova")] = 1;
        ASSERT_TRUE(test::LasciaNotaSospesa(n));
        note.push_back(n);
    }
    // A note whose transaction never ended: no receipt of its Indice and
    // amount, no row, and the note never told it was committed.
    NotaScontrino mai = note[0];
    mai.id.clear();
    mai.indiceScontrino += 100;
    mai.registrato = false;
    mai.ora = QDateTime(QDate(2025, 7, 3), QTime(9, 0));
    ASSERT_TRUE(ScontriniInSospeso::Scrivi(mai));
    ScontriniInSospeso::Rilascia(mai.id);
    // One of a kind with no resolution stays, unasked.
    NotaScontrino altra = note[0];
    altra.id.clear();
    altra.tipo = S("Altro");
    ASSERT_TRUE(test::LasciaNotaSospesa(altra));
    ASSERT_EQ(Note().size(), 5u);

    // Oldest first: Sì keeps the first, No removes the second, Sì the third.
    dialoghi->Answer(ui::vbYes);
    dialoghi->Answer(ui::vbNo);
    dialoghi->Answer(ui::vbOK);
    dialoghi->Answer(ui::vbYes);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_TRUE(dialoghi->Requests()[0].text.contains(S("lo scontrino di 10,00 euro per la prenotazione N° 7, inviato al "
                                                      "misuratore fiscale il 03/07/2025 alle 10:07")))
        << dialoghi->Requests()[0].text.toStdString();
    EXPECT_EQ(annullati, 1);
    EXPECT_EQ(Valore(S("SELECT group_concat(ImportoScontrino) FROM (SELECT ImportoScontrino FROM TabellaScontriniEmessi "
                       "ORDER BY Indice)"))
                  .toString(),
              S("10.0,12.0"));
    const std::vector<NotaScontrino> restano = Note();
    ASSERT_EQ(restano.size(), 1u);
    EXPECT_EQ(restano.front().tipo, S("Altro"));
}

namespace {

// A receipt of 12,50 for booking 42 as its transaction leaves it in the
// archive open now, with its note (the program that wrote it stopped).
NotaScontrino LasciaScontrino(ArchivioClienti& a, double importo = 12.5)
{
    db::Database d = db::Database::Open(core::PercorsoDatabase);
    d.Execute(S("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, TipoScontrino, Tipo, NumeroRiga, "
                "ImportoScontrino) VALUES (42, 'PrenotazioneSpiaggia', 'TOTALE SCONTRINO', 0, ?)"),
              {importo});
    d.Execute(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = Indice WHERE IndiceScontrinoAssociato IS NULL"));
    NotaScontrino n;
    n.tipo = S("PrenotazioneSpiaggia");
    n.indiceScontrino = db::toLong(d.OpenRecordset(S("SELECT max(Indice) FROM TabellaScontriniEmessi")).Fields(0));
    d.Close();
    n.associato = 42;
    n.numero = 7;
    n.importo = importo;
    n.ora = QDateTime(QDate(2025, 7, 3), QTime(10, 7));
    n.annulla[QStringLiteral("prova")] = 1;
    (void)a;
    EXPECT_TRUE(test::LasciaNotaSospesa(n));
    return n;
}

}  // namespace

TEST_F(ScontriniSospesi, ANoteHeldByTheProgramIssuingItIsNeverAskedAboutElsewhere)
{
    int annullati = 0;
    const std::map<QString, RisoluzioneScontrino> risoluzioni{{S("PrenotazioneSpiaggia"), Risoluzione(&annullati)}};
    NotaScontrino n = LasciaScontrino(*this);
    // Another instance on this configuration folder is printing it: its lock is held.
    ASSERT_TRUE(ScontriniInSospeso::Scrivi(n));
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
    EXPECT_TRUE(dialoghi->Requests().empty());
    EXPECT_EQ(Scontrini(), 1);
    // That instance stopped: the lock is gone, the next start asks.
    ScontriniInSospeso::Rilascia(n.id);
    dialoghi->Answer(ui::vbYes);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 0);
    EXPECT_EQ(Scontrini(), 1);
    EXPECT_EQ(annullati, 0);
    EXPECT_TRUE(Note().empty());
    EXPECT_EQ(Valore(S("SELECT count(*) FROM Variabili WHERE NomeVar LIKE 'ScontrinoInCorso %'")).toInt(), 0);
}

// The desk stopped on archive X, then started on Y, a copy of X made before
// the receipt, where the other desk printed a receipt of the same numbers.
TEST_F(ScontriniSospesi, ANoteIsAskedAboutOnlyOnItsOwnArchiveAndToldOnceElsewhere)
{
    int annullati = 0;
    const std::map<QString, RisoluzioneScontrino> risoluzioni{{S("PrenotazioneSpiaggia"), Risoluzione(&annullati)}};
    const QString x = core::PercorsoDatabase;
    const QString y = dir.filePath(S("Copia.mdb"));
    Sql(S("INSERT INTO Variabili (NomeVar, ValoreStringa, ValoreBoolean, ValoreNumerico) "
          "VALUES ('IdentitaArchivio', '0123456789abcdef0123456789abcdef', 0, 0)"));
    ASSERT_TRUE(QFile::copy(x, y));
    const NotaScontrino n = LasciaScontrino(*this);
    EXPECT_EQ(n.archivio, S("0123456789abcdef0123456789abcdef"));
    core::PercorsoDatabase = y;
    Sql(S("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, TipoScontrino, Tipo, NumeroRiga, "
          "ImportoScontrino, IndiceScontrinoAssociato) VALUES (42, 'PrenotazioneSpiaggia', 'TOTALE SCONTRINO', 0, 12.5, ?)"),
        {n.indiceScontrino});
    ASSERT_EQ(Valore(S("SELECT Indice FROM TabellaScontriniEmessi")).toInt(), n.indiceScontrino);

    dialoghi->Answer(ui::vbOK);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
    ASSERT_EQ(dialoghi->Requests().size(), 1u);
    const QString avviso = dialoghi->Last().text;
    EXPECT_TRUE(avviso.contains(S("registrato in un altro archivio (") + QFileInfo(x).canonicalFilePath() + S(")")))
        << avviso.toStdString();
    EXPECT_TRUE(avviso.contains(S("lo scontrino di 12,50 euro per la prenotazione N° 7"))) << avviso.toStdString();
    // Told once: the next start on Y says nothing and touches nothing.
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
    EXPECT_EQ(dialoghi->Requests().size(), 1u);
    EXPECT_EQ(Scontrini(), 1);
    ASSERT_EQ(Note().size(), 1u);

    // On X itself it is asked about; No removes it there, Y keeps its own.
    core::PercorsoDatabase = x;
    dialoghi->Answer(ui::vbNo);
    dialoghi->Answer(ui::vbOK);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 0);
    EXPECT_EQ(annullati, 1);
    EXPECT_EQ(Scontrini(), 0);
    EXPECT_TRUE(Note().empty());
    core::PercorsoDatabase = y;
    EXPECT_EQ(Scontrini(), 1);
    core::PercorsoDatabase = x;
    EXPECT_EQ(dialoghi->Pending(), 0);
}

TEST_F(ScontriniSospesi, OnlyAClearAnswerSettlesEitherQuestion)
{
    int annullati = 0;
    const std::map<QString, RisoluzioneScontrino> risoluzioni{{S("PrenotazioneSpiaggia"), Risoluzione(&annullati)}};
    // The start question: Esc and the close box do not answer it.
    LasciaScontrino(*this);
    dialoghi->Escape().Escape().Answer(ui::vbYes);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 0);
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(annullati, 0);
    EXPECT_EQ(Scontrini(), 1);

    // The register window's question after a failed echo: Esc is no "No".
    PeerPty peer(Registratore(Eco::Diversa));
    MF_MisuratoreFiscale& mf = Prepara(Esempio(), peer.Percorso());
    dialoghi->Escape(DomandaEmesso).Answer(ui::vbYes, DomandaEmesso);
    mf.EmettiScontrinoFiscale_Click();
    EXPECT_EQ(core::EsitoMisuratoreFiscale, S("STAMPA OK"));
    EXPECT_EQ(Scontrini(), 2);
    EXPECT_TRUE(Note().empty());
    EXPECT_EQ(dialoghi->Pending(), 0);
}

TEST_F(ScontriniSospesi, ANoteThatCannotBeReadIsPutAsideAndToldWithItsName)
{
    int annullati = 0;
    const std::map<QString, RisoluzioneScontrino> risoluzioni{{S("PrenotazioneSpiaggia"), Risoluzione(&annullati)}};
    const NotaScontrino buona = LasciaScontrino(*this);
    // Its rows go too: they would speak for the note removed below.
    Sql(S("DELETE FROM Variabili WHERE NomeVar LIKE 'ScontrinoInCorso %'"));
    QFile f(ScontriniInSospeso::File(buona.id));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray intera = f.readAll();
    f.close();
    ASSERT_TRUE(QFile::remove(f.fileName()));
    QByteArray ecoTesto = intera;
    ecoTesto.replace("\"ecoCompleto\":false", "\"ecoCompleto\":\"sì\"");
    ASSERT_NE(ecoTesto, intera);
    QByteArray importoTesto = intera;
    importoTesto.replace("\"importo\":12.5", "\"importo\":\"12,50\"");
    ASSERT_NE(importoTesto, intera);
    struct Caso {
        const char* nome;
        QByteArray testo;
        enum { File, Collegamento, Cartella } tipo = File;
    };
    const std::vector<Caso> casi{
        {"vuota", {}},
        {"troncata", intera.left(intera.size() / 2)},
        {"binaria", QByteArray("\x00\xff\x10\x80 binario", 12)},
        {"troppo grande", QByteArray(2 << 20, ' ') + intera},
        {"campo di un altro tipo", importoTesto},
        {"eco di un altro tipo", ecoTesto},
        {"collegamento a /dev/zero", {}, Caso::Collegamento},
        {"cartella", {}, Caso::Cartella},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString id = ScontriniInSospeso::NuovoId();
        const QString file = ScontriniInSospeso::File(id);
        if (c.tipo == Caso::Collegamento) {
            ASSERT_TRUE(QFile::link(S("/dev/zero"), file));
        } else if (c.tipo == Caso::Cartella) {
            ASSERT_TRUE(QDir().mkpath(file));
        } else {
            QFile g(file);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(c.testo);
        }
        dialoghi->ClearRecords();
        dialoghi->Answer(ui::vbOK);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 0);
        EXPECT_LT(t.elapsed(), 5000);
        ASSERT_EQ(dialoghi->Requests().size(), 1u);
        const QString m = dialoghi->Last().text;
        EXPECT_TRUE(m.contains(S("non è stato possibile controllare l'emissione di uno scontrino"))) << m.toStdString();
        EXPECT_TRUE(m.contains(S("la nota ") + file + S(" non è leggibile"))) << m.toStdString();
        EXPECT_TRUE(m.contains(S("messa da parte come ") + file + S(".illeggibile"))) << m.toStdString();
        // Kept aside, never asked about again; nothing removed.
        const QFileInfo aParte(file + S(".illeggibile"));
        EXPECT_TRUE(aParte.exists() || aParte.isSymLink());
        EXPECT_FALSE(QFileInfo(file).exists() || QFileInfo(file).isSymLink());
        EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 0);
        EXPECT_EQ(dialoghi->Requests().size(), 1u);
        EXPECT_EQ(Scontrini(), 1);
        EXPECT_EQ(annullati, 0);
        QFile::remove(aParte.filePath());
        QDir(aParte.filePath()).removeRecursively();
    }
    EXPECT_EQ(dialoghi->Pending(), 0);
}

TEST_F(ScontriniSospesi, AWholeEchoWithItsPaymentIsRecordedAndToldByTheStartQuestion)
{
    int annullati = 0;
    const std::map<QString, RisoluzioneScontrino> risoluzioni{{S("PrenotazioneSpiaggia"), Risoluzione(&annullati)}};
    const QString detto = S("\r\nIl misuratore fiscale ha risposto all'intero scontrino, pagamento compreso.\r\n\r\n"
                            "Il misuratore fiscale ha stampato lo scontrino?");
    // Every byte echoed, the payment command ("1T") last, then one byte of
    // the register's own: the outcome is in doubt. Desk B holds the archive,
    // so the No is refused and the note stays for the next start.
    std::optional<db::Database> b;
    PeerPty peer([&](const QByteArray& tutto, const QByteArray& nuovi) {
        if (!b) {
            b = Apri();
            b->BeginTrans();
        }
        return tutto.endsWith("1T") ? nuovi + QByteArray("\x15") : nuovi;
    });
    MF_MisuratoreFiscale& mf = Prepara(Esempio(), peer.Percorso());
    dialoghi->Answer(ui::vbNo, DomandaEmesso);
    mf.EmettiScontrinoFiscale_Click();
    EXPECT_EQ(mf.EsitoStampa, S("ERRORE"));
    mf.esci_Click();
    b->Rollback();
    b->Close();
    b.reset();
    ASSERT_EQ(Note().size(), 1u);
    EXPECT_TRUE(Note().front().ecoCompleto);
    dialoghi->ClearRecords();
    dialoghi->Answer(ui::vbYes);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 0);
    ASSERT_EQ(dialoghi->Requests().size(), 1u);
    EXPECT_TRUE(dialoghi->Requests().front().text.contains(detto)) << dialoghi->Requests().front().text.toStdString();
    EXPECT_EQ(Scontrini(), 1);

    // A note written without the field is read, and says nothing of the echo.
    const NotaScontrino senza = LasciaScontrino(*this);
    QFile f(ScontriniInSospeso::File(senza.id));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray testo = f.readAll();
    f.close();
    ASSERT_TRUE(testo.contains(",\"ecoCompleto\":false"));
    testo.replace(",\"ecoCompleto\":false", "");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo);
    f.close();
    dialoghi->ClearRecords();
    dialoghi->Answer(ui::vbYes);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 0);
    ASSERT_EQ(dialoghi->Requests().size(), 1u);
    EXPECT_TRUE(dialoghi->Requests().front().text.contains(S("Il misuratore fiscale ha stampato lo scontrino?")));
    EXPECT_FALSE(dialoghi->Requests().front().text.contains(S("all'intero scontrino")));
    EXPECT_EQ(annullati, 0);
    EXPECT_EQ(dialoghi->Pending(), 0);
}

namespace {

int SenzaBlocchi(int, int)
{
    errno = ENOLCK;
    return -1;
}

// The notes' folder on a file system that refuses locks while it lives.
struct CartellaSenzaBlocchi {
    CartellaSenzaBlocchi() { ImpostaBloccoNote(SenzaBlocchi); }
    ~CartellaSenzaBlocchi() { ImpostaBloccoNote(nullptr); }
};

}  // namespace

// The notes' folder on a file system that refuses locks (a network folder
// whose lock service is down): a note left there is told with the reason at
// each start, never skipped as being issued nor asked about; a new receipt
// is refused before the first byte, its whole reason told.
TEST_F(ScontriniSospesi, AFolderRefusingLocksIsToldWithItsReasonAndIssuesNothing)
{
    int annullati = 0;
    const std::map<QString, RisoluzioneScontrino> risoluzioni{{S("PrenotazioneSpiaggia"), Risoluzione(&annullati)}};
    LasciaScontrino(*this);  // left while the locks worked
    const QString perche = QString::fromLocal8Bit(std::strerror(ENOLCK));
    PeerPty peer(Registratore(Eco::Corretta));
    {
        CartellaSenzaBlocchi senza;
        dialoghi->Answer(ui::vbOK);
        EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
        ASSERT_EQ(dialoghi->Requests().size(), 1u);
        const QString m = dialoghi->Last().text;
        EXPECT_TRUE(m.contains(S("la cartella delle note degli scontrini in corso (") + ScontriniInSospeso::Cartella()
                               + S(") non permette di bloccare i file (") + perche + S(")")))
            << m.toStdString();
        EXPECT_TRUE(m.contains(S("lo scontrino di 12,50 euro per la prenotazione N° 7, inviato al misuratore fiscale il "
                                 "03/07/2025 alle 10:07, registrato nell'archivio ")
                               + QFileInfo(core::PercorsoDatabase).canonicalFilePath()))
            << m.toStdString();
        EXPECT_TRUE(m.contains(S("Controllare sul giornale del misuratore fiscale"))) << m.toStdString();
        // Told once in a run.
        EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
        EXPECT_EQ(dialoghi->Requests().size(), 1u);

        MF_MisuratoreFiscale& mf = Prepara(Esempio(), peer.Percorso());
        dialoghi->ClearRecords();
        dialoghi->Answer(ui::vbOK);
        mf.EmettiScontrinoFiscale_Click();
        EXPECT_TRUE(peer.Ricevuti().isEmpty());
        EXPECT_EQ(mf.Messaggio->Text(), S("SCONTRINO NON STAMPATO: IMPOSSIBILE SCRIVERE LA NOTA DELLO SCONTRINO IN CORSO"));
        ASSERT_EQ(dialoghi->Requests().size(), 1u);
        EXPECT_TRUE(dialoghi->Last().text.contains(S("nella cartella ") + ScontriniInSospeso::Cartella()
                                                   + S(" (la cartella non permette di bloccare i file: ") + perche
                                                   + S(").")))
            << dialoghi->Last().text.toStdString();
        EXPECT_EQ(Scontrini(), 1);
        ui::Forms::UnloadAll();
    }
    // The locks back: asked, and settled.
    dialoghi->ClearRecords();
    dialoghi->Answer(ui::vbYes);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 0);
    EXPECT_TRUE(dialoghi->Last().text.contains(S("Il misuratore fiscale ha stampato lo scontrino?")));
    EXPECT_EQ(Scontrini(), 1);
    EXPECT_EQ(annullati, 0);
    EXPECT_TRUE(Note().empty());
    EXPECT_EQ(dialoghi->Pending(), 0);
}

// A program of this computer hung in mid-issue holds the note's lock: the
// start tells it once, never asks; once that program is gone, it is asked.
TEST_F(ScontriniSospesi, ANoteHeldByAHungProgramOfThisComputerIsToldOnce)
{
    int annullati = 0;
    const std::map<QString, RisoluzioneScontrino> risoluzioni{{S("PrenotazioneSpiaggia"), Risoluzione(&annullati)}};
    const NotaScontrino n = LasciaScontrino(*this);
    const QByteArray file = QFile::encodeName(ScontriniInSospeso::File(n.id));
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t appeso = ::fork();
    ASSERT_GE(appeso, 0);
    if (appeso == 0) {
        const int fd = ::open(file.constData(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        (void)!::write(tubo[1], "x", 1);
        for (;;)
            ::pause();
    }
    // Gone on every way out of the test.
    struct Ferma {
        pid_t pid;
        void operator()()
        {
            if (pid > 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
            pid = 0;
        }
        ~Ferma() { (*this)(); }
    } ferma{appeso};
    char c = 0;
    ASSERT_EQ(::read(tubo[0], &c, 1), 1);
    ::close(tubo[0]);
    ::close(tubo[1]);
    dialoghi->Answer(ui::vbOK);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
    ASSERT_EQ(dialoghi->Requests().size(), 1u);
    const QString m = dialoghi->Last().text;
    EXPECT_TRUE(m.startsWith(S("Attenzione, un altro programma di questo computer sta emettendo lo scontrino di 12,50 "
                               "euro per la prenotazione N° 7, inviato al misuratore fiscale il 03/07/2025 alle 10:07, "
                               "registrato nell'archivio ")
                             + QFileInfo(core::PercorsoDatabase).canonicalFilePath()
                             + S(", oppure si è bloccato durante l'emissione.")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(S("Controllare sul giornale del misuratore fiscale"))) << m.toStdString();
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 1);
    EXPECT_EQ(dialoghi->Requests().size(), 1u);
    EXPECT_EQ(Scontrini(), 1);

    ferma();
    dialoghi->Answer(ui::vbNo).Answer(ui::vbOK);
    EXPECT_EQ(ChiediScontriniInSospeso(risoluzioni), 0);
    EXPECT_EQ(annullati, 1);
    EXPECT_EQ(Scontrini(), 0);
    EXPECT_TRUE(Note().empty());
    EXPECT_EQ(dialoghi->Pending(), 0);
}
