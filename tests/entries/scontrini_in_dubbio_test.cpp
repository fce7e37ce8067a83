// A receipt of the entries window whose issue is in doubt where its traces
// part: the desk (this program in a child, ScontriniSospesiIngressi.Figlio)
// is killed mid-issue against a simulated register on a pseudo-terminal that
// logs every byte, and then the archive is copied, restored from an older
// backup or edited by hand, or the desk's configuration folder is lost,
// before the desk starts again. After each road the test counts the
// receipts the register printed against the receipts the archive stores
// with their entry and movement, and reads every message shown: a receipt
// in doubt is asked about or told, never dropped without a word.
#include "ArchivioIngressi.h"
#include "support/RegistratoreCheUccide.h"

#include "core/Archivio.h"
#include "core/Errori.h"
#include "entries/F_Ingressi.h"
#include "entries/ScontrinoIngresso.h"
#include "support/figlio.h"
#include "support/ui_input.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/PeerSeriale.h"
#include "till/ScontriniInSospeso.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <csignal>
#include <mutex>

using namespace entries;
using prova::S;

namespace {

// Where the register stops the desk.
enum class Punto {
    PrimaDelPrimoByte,      // the rows stored, nothing sent (the port does not open)
    DopoLoScontrinoIntero,  // the whole receipt printed, its echo not yet given
};

class ScontriniInDubbio : public prova::FinestraIngressi {
protected:
    void SetUp() override
    {
        FinestraIngressi::SetUp();
        CollegaMisuratore();
        note = dir.filePath(S("note-del-banco"));
        till::ScontriniInSospeso::ImpostaCartella(note);
    }
    void TearDown() override
    {
        till::ScontriniInSospeso::ImpostaCartella(QString());
        FinestraIngressi::TearDown();
    }
    // The desk prints the receipt of a new entry of 5,75 and is killed at
    // the point; the register's log of that receipt counts when printed.
    void DeskUcciso(Punto punto)
    {
        prova::RegistratoreCheUccide registratore(
            [](const QByteArray& tutto) -> qsizetype { return tutto.endsWith('T') ? tutto.size() : -1; });
        core::ChiudiConnessioneArchivio();
        const test::EsitoFiglio e = test::FiglioUcciso(
            S("ScontriniSospesiIngressi.Figlio"),
            {{S("ONDARIS_SOSPESI_ARCHIVIO"), core::PercorsoDatabase},
             {S("ONDARIS_SOSPESI_NOTE"), note},
             {S("ONDARIS_SOSPESI_INDICE"), S("0")},
             {S("ONDARIS_SOSPESI_PORTA"),
              punto == Punto::PrimaDelPrimoByte ? dir.filePath(S("nessuna-porta")) : registratore.Percorso()}},
            [&](qint64 id) { registratore.Desk(id); }, registratore.Ucciso(), "DOMANDA\n");
        ASSERT_TRUE(*registratore.Ucciso()) << e.uscita.toStdString();
        const QByteArray registro = registratore.Registro();
        stampati += int(registro.count("1T"));
        EXPECT_EQ(registro.endsWith("1T"), punto == Punto::DopoLoScontrinoIntero) << registro.toStdString();
    }
    // A receipt printed whole on this desk, in this program.
    void ScontrinoStampato(const QString& descrizione)
    {
        prova::PeerPty registratore(prova::Registratore(prova::Eco::Corretta));
        dialoghi->ClearRecords();
        F_Ingressi& f = ui::Forms::get<F_Ingressi>();
        f.Show();
        Eventi();
        f.Descrizione->SetText(descrizione);
        f.Prezzo->SetText(S("3,00"));
        f.Quantita->SetText(S("1"));
        f.CalcolaTotale();
        dialoghi->Drive([&](QWidget* w) {
            auto* mf = static_cast<till::MF_MisuratoreFiscale*>(w);
            mf->Trasmissione.impostazioneDispositivo = registratore.Percorso();
            mf->Trasmissione.pausaEcoMs = 100;
            test::click(mf->EmettiScontrinoFiscale->widget());
            Eventi();
        });
        test::click(f.EmettiScontrino->widget());
        Eventi();
        ui::Forms::UnloadAll();
        stampati += int(registratore.Ricevuti().count("1T"));
        // The register window alone, no message.
        EXPECT_EQ(dialoghi->Texts(), QStringList{S("MF_MisuratoreFiscale")});
        dialoghi->ClearRecords();
    }
    // The program's start on the archive at PercorsoDatabase.
    int Avvio() { return till::ChiediScontriniInSospeso({{TipoIngresso, RisoluzioneIngressi()}}); }
    // The receipts stored with their entry, of their amount, and its movement.
    int Registrati() const
    {
        return Valore(S("SELECT count(*) FROM TabellaScontriniEmessi s WHERE s.Tipo = 'TOTALE SCONTRINO' AND EXISTS "
                        "(SELECT 1 FROM TabellaIngressi i JOIN TabellaMovimentiSoldi m ON m.IndiceMovimentoAssociato = "
                        "i.Indice AND m.TipoMovimentoAssociato = 'Ingresso' WHERE i.NumeroIngresso = "
                        "s.IndicePrenotazioneAssociata AND abs(i.Totale - s.ImportoScontrino) < 0.005 AND "
                        "abs(m.Ingressi - i.Totale) < 0.005)"))
            .toInt();
    }
    int Scontrini() const
    {
        return Valore(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO'")).toInt();
    }
    int RigheInCorso() const
    {
        return Valore(S("SELECT count(*) FROM Variabili WHERE NomeVar LIKE 'ScontrinoInCorso %'")).toInt();
    }
    QStringList Note() const { return QDir(note).entryList(QDir::Files); }
    static QString Testi(const QStringList& t) { return t.join(S("\n---\n")); }

    QString note;
    int stampati = 0;  // receipts the register printed
};

const QString Domanda = S("Il misuratore fiscale ha stampato lo scontrino?");
const QString DelloScontrino = S("lo scontrino di 5,75 euro per l'ingresso N° 1 del 03/07/2025, inviato al misuratore "
                                 "fiscale il 03/07/2025 alle 10:07");

}  // namespace

// Killed before the first byte on X; a backup copy of X opened at another
// path is answered No there, then X itself is started: X is asked too, and
// its own No removes what it stored.
TEST_F(ScontriniInDubbio, ACopyAnsweredAtAnotherPathSettlesOnlyItselfAndTheArchiveIsStillAsked)
{
    const QString x = core::PercorsoDatabase;
    const QString y = dir.filePath(S("Copia di sicurezza.mdb"));
    DeskUcciso(Punto::PrimaDelPrimoByte);
    ASSERT_EQ(Scontrini(), 1);
    ASSERT_TRUE(QFile::copy(x, y));

    core::PercorsoDatabase = y;
    dialoghi->Answer(ui::vbNo).Answer(ui::vbOK);
    EXPECT_EQ(Avvio(), 1) << "the note waits for X";
    ASSERT_EQ(dialoghi->Requests().size(), 2u) << Testi(dialoghi->Texts()).toStdString();
    const QString domanda = dialoghi->Texts().first();
    EXPECT_TRUE(domanda.contains(DelloScontrino)) << domanda.toStdString();
    EXPECT_TRUE(domanda.contains(S("L'archivio aperto (") + QFileInfo(y).canonicalFilePath()
                                 + S(") non è quello in cui lo scontrino è stato registrato (")
                                 + QFileInfo(x).canonicalFilePath() + S("), ma una sua copia: la risposta vale solo "
                                                                        "per l'archivio aperto")))
        << domanda.toStdString();
    EXPECT_EQ(Scontrini(), 0);
    EXPECT_EQ(RigheInCorso(), 0);
    // The copy asks nothing again.
    dialoghi->ClearRecords();
    EXPECT_EQ(Avvio(), 1);
    EXPECT_TRUE(dialoghi->Requests().empty()) << Testi(dialoghi->Texts()).toStdString();

    core::PercorsoDatabase = x;
    dialoghi->Answer(ui::vbNo).Answer(ui::vbOK);
    EXPECT_EQ(Avvio(), 0);
    ASSERT_EQ(dialoghi->Requests().size(), 2u) << Testi(dialoghi->Texts()).toStdString();
    EXPECT_FALSE(dialoghi->Texts().first().contains(S("una sua copia")));
    EXPECT_TRUE(dialoghi->Texts().last().contains(S("non stampato è stato rimosso dall'archivio")));
    EXPECT_EQ(stampati, 0);
    EXPECT_EQ(Scontrini(), 0);
    EXPECT_EQ(Registrati(), 0);
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaIngressi")).toInt(), 0);
    EXPECT_EQ(RigheInCorso(), 0);
    EXPECT_TRUE(Note().isEmpty()) << Note().join(S(" ")).toStdString();
    EXPECT_EQ(dialoghi->Pending(), 0);
}

// The desk's configuration folder is lost (a reinstall) with a printed
// receipt in doubt: the archive's row asks about it, and the desk's next
// receipt leaves nothing else behind.
TEST_F(ScontriniInDubbio, AConfigurationFolderLostIsAskedFromTheArchiveAndTheNextReceiptRemovesNothing)
{
    DeskUcciso(Punto::DopoLoScontrinoIntero);
    ASSERT_EQ(stampati, 1);
    ASSERT_TRUE(QDir(note).removeRecursively());

    dialoghi->Answer(ui::vbYes);
    EXPECT_EQ(Avvio(), 0);
    ASSERT_EQ(dialoghi->Requests().size(), 1u) << Testi(dialoghi->Texts()).toStdString();
    EXPECT_TRUE(dialoghi->Texts().first().contains(DelloScontrino)) << dialoghi->Texts().first().toStdString();
    EXPECT_TRUE(dialoghi->Texts().first().contains(S("La nota dello scontrino in corso su questo computer non c'è più: "
                                                     "la domanda è fatta con i dati registrati nell'archivio")));
    EXPECT_TRUE(dialoghi->Texts().first().contains(S("Sì: lo scontrino resta registrato con l'ingresso N° 1 del "
                                                     "03/07/2025 e il suo movimento di cassa.")));
    EXPECT_EQ(RigheInCorso(), 0);

    dialoghi->ClearRecords();
    ScontrinoStampato(S("Bambino"));
    EXPECT_TRUE(dialoghi->Texts().isEmpty()) << Testi(dialoghi->Texts()).toStdString();
    EXPECT_EQ(Avvio(), 0);
    EXPECT_TRUE(dialoghi->Texts().isEmpty()) << Testi(dialoghi->Texts()).toStdString();
    EXPECT_EQ(stampati, 2);
    EXPECT_EQ(Scontrini(), 2);
    EXPECT_EQ(Registrati(), 2);
    EXPECT_EQ(RigheInCorso(), 0);
    EXPECT_TRUE(Note().isEmpty()) << Note().join(S(" ")).toStdString();
    EXPECT_EQ(dialoghi->Pending(), 0);
}

// A backup older than the receipt restored over the archive while the
// printed receipt's note is pending: the register printed a receipt no
// archive holds, and the operator is told so, once.
TEST_F(ScontriniInDubbio, AnOlderBackupRestoredOverTheArchiveIsToldOnce)
{
    const QString x = core::PercorsoDatabase;
    const QString salvataggio = dir.filePath(S("salvataggio.mdb"));
    ScontrinoStampato(S("Bambino"));  // the archive's identity is made
    ASSERT_TRUE(QFile::copy(x, salvataggio));
    DeskUcciso(Punto::DopoLoScontrinoIntero);
    ASSERT_EQ(stampati, 2);
    ASSERT_TRUE(QFile::remove(x));
    ASSERT_TRUE(QFile::copy(salvataggio, x));

    dialoghi->Answer(ui::vbOK);
    EXPECT_EQ(Avvio(), 0);
    ASSERT_EQ(dialoghi->Requests().size(), 1u) << Testi(dialoghi->Texts()).toStdString();
    const QString m = dialoghi->Texts().first();
    EXPECT_TRUE(m.contains(S("l'emissione dello scontrino di 5,75 euro per l'ingresso N° 2 del 03/07/2025, inviato al "
                             "misuratore fiscale il 03/07/2025 alle 10:07 non è stata completata, ma l'archivio aperto (")
                           + QFileInfo(x).canonicalFilePath() + S(") non contiene più lo scontrino")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(S("Controllare sul giornale del misuratore fiscale se lo scontrino è stato stampato: se è "
                             "stato stampato, il suo incasso non è registrato nell'archivio")))
        << m.toStdString();
    EXPECT_TRUE(m.contains(S("La nota è stata messa da parte come "))) << m.toStdString();
    // Told once.
    dialoghi->ClearRecords();
    EXPECT_EQ(Avvio(), 0);
    EXPECT_TRUE(dialoghi->Requests().empty()) << Testi(dialoghi->Texts()).toStdString();
    // The register printed two, the archive holds one: told above.
    EXPECT_EQ(stampati, 2);
    EXPECT_EQ(Scontrini(), 1);
    EXPECT_EQ(Registrati(), 1);
    EXPECT_EQ(RigheInCorso(), 0);
    EXPECT_EQ(dialoghi->Pending(), 0);
}

// The receipt's rows of Variabili and the archive's identity edited with a
// stock SQLite tool while a printed receipt is in doubt: the note still
// asks, on this very archive; and when the note is gone too, the edited row
// is told rather than dropped.
TEST_F(ScontriniInDubbio, EditedRowsAndIdentityNeverDropAReceiptInDoubt)
{
    const struct {
        const char* nome;
        const char* sql;
        bool notaPersa;  // the configuration folder lost as well
    } casi[] = {
        {"row's receipt changed", "UPDATE Variabili SET ValoreNumerico = ValoreNumerico + 7 WHERE NomeVar LIKE "
                                  "'ScontrinoInCorso %' AND NomeVar NOT LIKE '% #%'",
         false},
        {"row made huge", "UPDATE Variabili SET ValoreStringa = printf('%.*c', 3000000, 'x') WHERE NomeVar LIKE "
                          "'ScontrinoInCorso % #1'",
         false},
        {"rows deleted", "DELETE FROM Variabili WHERE NomeVar LIKE 'ScontrinoInCorso %'", false},
        {"identity changed", "UPDATE Variabili SET ValoreStringa = 'ffffffffffffffffffffffffffffffff' WHERE NomeVar = "
                             "'IdentitaArchivio'",
         false},
        {"identity deleted", "DELETE FROM Variabili WHERE NomeVar = 'IdentitaArchivio'", false},
        {"row made huge, note lost", "UPDATE Variabili SET ValoreStringa = printf('%.*c', 3000000, 'x') WHERE NomeVar "
                                     "LIKE 'ScontrinoInCorso % #1'",
         true},
    };
    int registrati = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        dialoghi->ClearRecords();
        DeskUcciso(Punto::DopoLoScontrinoIntero);
        ++registrati;
        {
            // As the stock shell would, past the column's declared length.
            db::Database d = Apri();
            d.Execute(S("PRAGMA ignore_check_constraints = 1"));
            d.Execute(S(c.sql));
        }
        if (c.notaPersa) {
            ASSERT_TRUE(QDir(note).removeRecursively());
            dialoghi->Answer(ui::vbOK);
        } else {
            dialoghi->Answer(ui::vbYes);
        }
        EXPECT_EQ(Avvio(), 0);
        ASSERT_EQ(dialoghi->Requests().size(), 1u) << Testi(dialoghi->Texts()).toStdString();
        const QString m = dialoghi->Texts().first();
        EXPECT_FALSE(m.contains(S("altro archivio"))) << m.toStdString();
        if (c.notaPersa) {
            EXPECT_TRUE(m.contains(S("i dati della riga sono troppo lunghi"))) << m.toStdString();
            EXPECT_TRUE(m.contains(S("è di 5,75 euro"))) << m.toStdString();
            EXPECT_TRUE(m.contains(S("Controllare sul giornale del misuratore fiscale"))) << m.toStdString();
        } else {
            EXPECT_TRUE(m.contains(S("lo scontrino di 5,75 euro per l'ingresso N° ")) && m.contains(Domanda))
                << m.toStdString();
        }
        // Nothing left in doubt, nothing asked again.
        EXPECT_EQ(RigheInCorso(), 0);
        EXPECT_TRUE(Note().isEmpty()) << Note().join(S(" ")).toStdString();
        dialoghi->ClearRecords();
        EXPECT_EQ(Avvio(), 0);
        EXPECT_TRUE(dialoghi->Requests().empty()) << Testi(dialoghi->Texts()).toStdString();
        EXPECT_EQ(Scontrini(), registrati);
        EXPECT_EQ(Registrati(), registrati);
        EXPECT_EQ(stampati, registrati);
    }
    EXPECT_EQ(dialoghi->Pending(), 0);
}
