// A receipt of the entries window whose issue does not finish. The desk is
// this program started again in a child and killed (SIGKILL) at a point of
// the issue, against a simulated register on a pseudo-terminal that the test
// owns and that logs every byte; the test is then the same desk started
// again: the entries window opened asks about the receipt, the operator
// answers as the register's log says, and the archive follows the register
// (a receipt stored only when printed, always with its entry and its
// cash-book movement, never under another number). And a receipt declared
// not issued whose removal the archive refused: it stays noted through
// "Nuovo", another row and the window closed, and goes at the next opening.
#include "ArchivioIngressi.h"
#include "support/RegistratoreCheUccide.h"

#include "core/Errori.h"
#include "core/Variabili.h"
#include "entries/F_Ingressi.h"
#include "entries/Ingressi.h"
#include "platform/db/Days.h"
#include "support/NoteSospese.h"
#include "support/figlio.h"
#include "support/ui_input.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/PeerSeriale.h"
#include "till/ScontriniInSospeso.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <atomic>
#include <mutex>
#include <csignal>

using namespace entries;
using prova::S;

namespace {

const QDate kOggi(2025, 7, 3);
const char* const kArchivio = "ONDARIS_SOSPESI_ARCHIVIO";
const char* const kNote = "ONDARIS_SOSPESI_NOTE";
const char* const kPorta = "ONDARIS_SOSPESI_PORTA";
const char* const kIndice = "ONDARIS_SOSPESI_INDICE";

class ScontriniSospesiIngressi : public prova::FinestraIngressi {
protected:
    void SetUp() override
    {
        FinestraIngressi::SetUp();
        CollegaMisuratore();
    }
    F_Ingressi& ApriFinestra()
    {
        F_Ingressi& f = ui::Forms::get<F_Ingressi>();
        f.Show();
        Eventi();
        return f;
    }
    // The list's row loaded into the window.
    static void Carica(F_Ingressi& f, int riga)
    {
        f.Griglia->SetRow(riga);
        f.Griglia->SetCol(4);
        f.Griglia->fireClick();
        Eventi();
    }
    int Numero(const QString& sql, const db::Params& p = {}) const { return Valore(sql, p).toInt(); }
    // The entries as "number:total", the movements' amounts (by entry), the
    // receipts as "number:amount", each in key order.
    QStringList Archivio() const
    {
        return {Valore(S("SELECT group_concat(v, ' ') FROM (SELECT NumeroIngresso || ':' || Totale AS v FROM "
                         "TabellaIngressi ORDER BY Indice)"))
                    .toString(),
                Valore(S("SELECT group_concat(v, ' ') FROM (SELECT Ingressi AS v FROM TabellaMovimentiSoldi "
                         "WHERE TipoMovimentoAssociato = 'Ingresso' ORDER BY IndiceMovimentoAssociato, Indice)"))
                    .toString(),
                Valore(S("SELECT group_concat(v, ' ') FROM (SELECT IndicePrenotazioneAssociata || ':' || "
                         "ImportoScontrino AS v FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO' ORDER BY "
                         "Indice)"))
                    .toString()};
    }
    // Every receipt row names the number of an entry of its amount, and no
    // entry has more than one receipt.
    void ControllaLegami() const
    {
        EXPECT_EQ(Numero(S("SELECT count(*) FROM TabellaScontriniEmessi s WHERE s.Tipo = 'TOTALE SCONTRINO' AND NOT "
                           "EXISTS (SELECT 1 FROM TabellaIngressi i WHERE i.NumeroIngresso = s.IndicePrenotazioneAssociata "
                           "AND abs(i.Totale - s.ImportoScontrino) < 0.005)")),
                  0);
        EXPECT_EQ(Numero(S("SELECT count(*) FROM TabellaScontriniEmessi s WHERE s.IndicePrenotazioneAssociata <> "
                           "(SELECT t.IndicePrenotazioneAssociata FROM TabellaScontriniEmessi t WHERE t.Indice = "
                           "s.IndiceScontrinoAssociato)")),
                  0);
    }
};

}  // namespace

// The desk under test: opens the window, types (or loads and changes) the
// entry and prints its receipt; it is killed before it ends.
TEST_F(ScontriniSospesiIngressi, Figlio)
{
    const QString archivio = qEnvironmentVariable(kArchivio);
    if (archivio.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    core::PercorsoDatabase = archivio;
    till::ScontriniInSospeso::ImpostaCartella(qEnvironmentVariable(kNote));
    const QString porta = qEnvironmentVariable(kPorta);
    // A question (the print failed) stops the desk where it stands.
    ui::ScriptedDialogs d([](const QString&) {
        test::Segnala("DOMANDA");
        QThread::sleep(60);
    });
    F_Ingressi& f = ApriFinestra();
    if (qEnvironmentVariableIntValue(kIndice) != 0) {
        Carica(f, 1);
        f.Quantita->SetText(S("3"));
    } else {
        f.Descrizione->SetText(S("Adulto"));
        f.Prezzo->SetText(S("5,75"));
        f.Quantita->SetText(S("1"));
    }
    f.CalcolaTotale();
    d.Drive([&](QWidget* w) {
        auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
        m->Trasmissione.impostazioneDispositivo = porta;
        m->Trasmissione.pausaEcoMs = 300;
        test::Segnala("VIA");
        test::click(m->EmettiScontrinoFiscale->widget());
        Eventi();
    });
    test::click(f.EmettiScontrino->widget());
    Eventi();
    test::Segnala("FATTO");
}

TEST_F(ScontriniSospesiIngressi, ADeskKilledMidIssueIsAskedAtItsNextStartAndTheArchiveFollowsTheRegister)
{
    enum class Punto {
        PrimaDelPrimoByte,      // the rows stored, nothing sent (the port does not open)
        TraVenditaEPagamento,   // the sale taken, the payment never
        DopoLoScontrinoIntero,  // the whole receipt received, its echo not yet given
    };
    const struct {
        const char* nome;
        Punto punto;
        bool caricato;      // the stored entry N° 1 (1 x 5,75) changed to 3 x 5,75; else a new 1 x 5,75
        int risposta;       // the operator's answer: as the register's log says
        QStringList dopo;   // the archive after the answer
    } casi[] = {
        {"before the first byte", Punto::PrimaDelPrimoByte, false, ui::vbNo, {S(""), S(""), S("")}},
        {"before the first byte, stored entry", Punto::PrimaDelPrimoByte, true, ui::vbNo,
         {S("1:5.75"), S("5.75"), S("")}},
        {"between the sale and the payment", Punto::TraVenditaEPagamento, false, ui::vbNo, {S(""), S(""), S("")}},
        {"after the whole receipt", Punto::DopoLoScontrinoIntero, false, ui::vbYes,
         {S("1:5.75"), S("5.75"), S("1:5.75")}},
        {"after the whole receipt, stored entry", Punto::DopoLoScontrinoIntero, true, ui::vbYes,
         {S("1:17.25"), S("17.25"), S("1:17.25")}},
    };
    const QString file = core::PercorsoDatabase;
    const QString note = dir.filePath(S("note-del-banco"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"TabellaIngressi", "TabellaMovimentiSoldi", "TabellaScontriniEmessi"})
            Sql(S("DELETE FROM ") + S(t));
        QDir(note).removeRecursively();
        const int indice = c.caricato ? AggiungiIngresso(1, kOggi, S("Adulto"), 5.75, 1, QTime(9, 0)) : 0;

        // What the register took in: with the sale, the register and the desk
        // lose power together (the receipt left open, the payment never taken).
        prova::RegistratoreCheUccide registratore([&](const QByteArray& tutto) -> qsizetype {
            if (c.punto == Punto::TraVenditaEPagamento && tutto.contains('R'))
                return tutto.indexOf('R') + 1;
            if (c.punto == Punto::DopoLoScontrinoIntero && tutto.endsWith('T'))
                return tutto.size();
            return -1;
        });
        const test::EsitoFiglio e = test::FiglioUcciso(
            S("ScontriniSospesiIngressi.Figlio"),
            {{S(kArchivio), file},
             {S(kNote), note},
             {S(kIndice), QString::number(indice)},
             {S(kPorta), c.punto == Punto::PrimaDelPrimoByte ? dir.filePath(S("nessuna-porta")) : registratore.Percorso()}},
            [&](qint64 id) { registratore.Desk(id); }, registratore.Ucciso(), "DOMANDA\n");
        ASSERT_TRUE(*registratore.Ucciso()) << e.uscita.toStdString() << e.errori.toStdString();
        EXPECT_FALSE(e.finito);
        EXPECT_FALSE(e.uscita.contains("FATTO")) << e.uscita.toStdString();
        const QByteArray log = registratore.Registro();
        const bool stampato = log.endsWith("1T");
        EXPECT_EQ(stampato, c.risposta == ui::vbYes) << log.toStdString();
        if (c.punto == Punto::PrimaDelPrimoByte) {
            EXPECT_TRUE(log.isEmpty()) << log.toStdString();
        }
        if (c.punto == Punto::TraVenditaEPagamento) {
            EXPECT_TRUE(log.contains('R') && !log.contains('T')) << log.toStdString();
        }
        // Stopped: the receipt is stored with its entry and movement, and noted.
        const QString totale = c.caricato ? S("17.25") : S("5.75");
        EXPECT_EQ(Archivio(), QStringList({S("1:") + totale, totale, S("1:") + totale}));

        // Started again: the window asks, the operator answers.
        till::ScontriniInSospeso::ImpostaCartella(note);
        dialoghi->Answer(c.risposta);
        if (c.risposta == ui::vbNo)
            dialoghi->Answer(ui::vbOK);
        F_Ingressi& f = ApriFinestra();
        EXPECT_EQ(dialoghi->Pending(), 0);
        ASSERT_FALSE(dialoghi->Requests().empty());
        const QString domanda = dialoghi->Requests().front().text;
        const QString importo = c.caricato ? S("17,25") : S("5,75");
        EXPECT_TRUE(domanda.contains(S("lo scontrino di ") + importo + S(" euro per l'ingresso N° 1 del 03/07/2025, "
                                                                          "inviato al misuratore fiscale il 03/07/2025 "
                                                                          "alle 10:07")))
            << domanda.toStdString();
        EXPECT_EQ(Archivio(), c.dopo);
        ControllaLegami();
        EXPECT_TRUE(till::ScontriniInSospeso::Elenco().empty());
        // The number a removed receipt had is free again, and no receipt waits under it.
        EXPECT_EQ(f.NumeroIngresso->Text(), c.dopo[0].isEmpty() ? S("1") : S("2"));
        if (c.caricato && c.risposta == ui::vbNo) {
            ASSERT_EQ(Movimenti(indice).size(), 1u);
            EXPECT_EQ(Numero(S("SELECT Quantita FROM TabellaIngressi WHERE Indice = ?"), {indice}), 1);
        }
        ui::Forms::UnloadAll();
        dialoghi->ClearRecords();
        till::ScontriniInSospeso::ImpostaCartella(dir.filePath(S("ScontriniInSospeso")));
    }
}

// The print fails, the operator says it was not issued, and desk B holds the
// archive past every retry: the removal is refused in the register window
// and again by "ANNULLA / ESCI". The entries window says what stays; "Nuovo",
// another row or the window closed lose nothing (the entry and its receipt
// are stored together, and noted); at the next opening the operator is asked
// again, and "No" puts the entry back as it was loaded.
TEST_F(ScontriniSospesiIngressi, AReceiptNotIssuedWhoseRemovalIsRefusedIsAskedAgainAtTheNextOpening)
{
    enum class Poi { Nuovo, AltraRiga, Chiusura };
    const struct {
        const char* nome;
        Poi poi;
    } casi[] = {{"Nuovo", Poi::Nuovo}, {"another row", Poi::AltraRiga}, {"window closed", Poi::Chiusura}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"TabellaIngressi", "TabellaMovimentiSoldi", "TabellaScontriniEmessi"})
            Sql(S("DELETE FROM ") + S(t));
        const int indice = AggiungiIngresso(1, kOggi, S("Adulto"), 5.75, 1, QTime(9, 0));
        AggiungiIngresso(2, kOggi, S("Bambino"), 3, 1, QTime(8, 0));
        std::optional<db::Database> b;
        prova::PeerPty registratore([&, eco = prova::Registratore(prova::Eco::Diversa)](const QByteArray& tutto,
                                                                                       const QByteArray& nuovi) {
            if (!b) {
                b = Apri();
                b->BeginTrans();
            }
            return eco(tutto, nuovi);
        });
        F_Ingressi& f = ApriFinestra();
        Carica(f, 1);
        ASSERT_EQ(f.Indice->Text(), QString::number(indice));
        f.Quantita->SetText(S("3"));
        f.CalcolaTotale();
        QString nelRegistratore;
        dialoghi->Drive([&](QWidget* w) {
            auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
            m->Trasmissione.impostazioneDispositivo = registratore.Percorso();
            m->Trasmissione.pausaEcoMs = 150;
            test::click(m->EmettiScontrinoFiscale->widget());
            Eventi();
            nelRegistratore = m->Messaggio->Text();
            test::click(m->esci->widget());
            Eventi();
        });
        dialoghi->Answer(ui::vbNo, S("Lo scontrino è stato emesso correttamente?"));
        dialoghi->Answer(ui::vbOK,
                         S("Attenzione, lo scontrino di 17,25 euro non emesso e l'ingresso N° 1 registrato con esso "
                           "sono rimasti nell'archivio: alla prossima apertura di questa finestra sarà chiesto di "
                           "nuovo se lo scontrino è stato stampato, e la rimozione sarà ripetuta."));
        test::click(f.EmettiScontrino->widget());
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(nelRegistratore, S("ATTENZIONE, LO SCONTRINO NON EMESSO E' RIMASTO NELL'ARCHIVIO"));
        EXPECT_FALSE(ui::Forms::IsLoaded<till::MF_MisuratoreFiscale>());
        // The window shows what the archive holds: a new entry is proposed.
        EXPECT_TRUE(f.Indice->Text().isEmpty());
        ASSERT_TRUE(b.has_value());
        b->Rollback();
        b->Close();
        b.reset();
        switch (c.poi) {
        case Poi::Nuovo: test::click(f.Nuovo->widget()); break;
        case Poi::AltraRiga: Carica(f, 2); break;
        case Poi::Chiusura: test::click(f.Fine->widget()); break;
        }
        Eventi();
        // Whole meanwhile: the entry with its movement and its receipt, noted.
        EXPECT_EQ(Archivio(), QStringList({S("1:17.25 2:3.0"), S("17.25 3.0"), S("1:17.25")}));
        ControllaLegami();
        EXPECT_EQ(till::ScontriniInSospeso::Elenco().size(), 1u);

        ui::Forms::UnloadAll();
        dialoghi->Answer(ui::vbNo);
        dialoghi->Answer(ui::vbOK, S("Lo scontrino di 17,25 euro per l'ingresso N° 1 del 03/07/2025 non stampato è "
                                     "stato rimosso dall'archivio: l'ingresso N° 1 è tornato com'era prima dello "
                                     "scontrino."));
        ApriFinestra();
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(Archivio(), QStringList({S("1:5.75 2:3.0"), S("5.75 3.0"), S("")}));
        EXPECT_TRUE(till::ScontriniInSospeso::Elenco().empty());
        EXPECT_EQ(registratore.Ricevuti(), QByteArray("\"Ingresso - Adulto\"3*575H1R1T"));
        ui::Forms::UnloadAll();
    }
}

// The print fails and the operator says it was not issued: the receipt and
// the entry stored with it are undone as one, a new entry removed with its
// movement, a stored one back as it was loaded; what was typed stays in the
// window, and nothing is left noted.
TEST_F(ScontriniSospesiIngressi, AReceiptNotIssuedIsUndoneWithItsEntry)
{
    const struct {
        const char* nome;
        bool caricato;
        QStringList dopo;
    } casi[] = {{"new entry", false, {S("2:3.0"), S("3.0"), S("")}},
                {"stored entry changed", true, {S("1:5.75 2:3.0"), S("5.75 3.0"), S("")}}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"TabellaIngressi", "TabellaMovimentiSoldi", "TabellaScontriniEmessi"})
            Sql(S("DELETE FROM ") + S(t));
        const int indice = c.caricato ? AggiungiIngresso(1, kOggi, S("Adulto"), 5.75, 1, QTime(9, 0)) : 0;
        AggiungiIngresso(2, kOggi, S("Bambino"), 3, 1, QTime(8, 0));
        const QStringList prima = Archivio();
        prova::PeerPty registratore(prova::Registratore(prova::Eco::Diversa));
        F_Ingressi& f = ApriFinestra();
        if (c.caricato) {
            Carica(f, 1);
            ASSERT_EQ(f.Indice->Text(), QString::number(indice));
        } else {
            f.Descrizione->SetText(S("Adulto"));
            f.Prezzo->SetText(S("5,75"));
        }
        f.Quantita->SetText(S("3"));
        f.CalcolaTotale();
        QStringList durante;
        dialoghi->Drive([&](QWidget* w) {
            auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
            m->Trasmissione.impostazioneDispositivo = registratore.Percorso();
            m->Trasmissione.pausaEcoMs = 150;
            test::click(m->EmettiScontrinoFiscale->widget());
            Eventi();
            durante = Archivio();
            test::click(m->esci->widget());
            Eventi();
        });
        dialoghi->Answer(ui::vbNo, S("Lo scontrino è stato emesso correttamente?"));
        test::click(f.EmettiScontrino->widget());
        Eventi();
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(registratore.Ricevuti(), QByteArray("\"Ingresso - Adulto\"3*575H1R1T"));
        // Undone at the answer, before the window closed.
        EXPECT_EQ(durante, c.dopo);
        EXPECT_EQ(Archivio(), prima);
        EXPECT_TRUE(till::ScontriniInSospeso::Elenco().empty());
        EXPECT_EQ(f.Totale->Text(), S("17,25"));
        EXPECT_EQ(f.Indice->Text(), c.caricato ? QString::number(indice) : QString());
        if (c.caricato) {
            EXPECT_EQ(Numero(S("SELECT Quantita FROM TabellaIngressi WHERE Indice = ?"), {indice}), 1);
            // Back as it was loaded: the window's plain save is not refused.
            dialoghi->Answer(ui::vbYes, S("Attenzione si stà aggiornando un'ingresso già esistente. Continuare?"));
            test::click(f.Registra->widget());
            Eventi();
            EXPECT_EQ(dialoghi->Pending(), 0);
            EXPECT_EQ(Archivio(), QStringList({S("1:17.25 2:3.0"), S("17.25 3.0"), S("")}));
        }
        ui::Forms::UnloadAll();
    }
}

namespace {

// The note a desk stopped after printing entry `numero`'s receipt leaves,
// the receipt stored for it as its transaction stores it.
till::NotaScontrino LasciaScontrinoIngresso(int indice, int numero, double importo)
{
    {
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        d.Execute(S("INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, DataScontrino, TipoScontrino, Tipo, "
                    "NumeroRiga, ImportoScontrino, AnnoIngresso) VALUES (?, ?, 'Ingresso', 'TOTALE SCONTRINO', 0, ?, ?)"),
                  {numero, db::dayBound(kOggi), importo, kOggi.year()});
        d.Execute(S("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = Indice WHERE IndiceScontrinoAssociato IS NULL"));
    }
    till::NotaScontrino n;
    n.tipo = S("Ingresso");
    n.indiceScontrino = db::Database::Open(core::PercorsoDatabase)
                            .OpenRecordset(S("SELECT max(Indice) FROM TabellaScontriniEmessi"))
                            .Fields(0)
                            .toInt();
    n.associato = n.numero = numero;
    n.importo = importo;
    n.data = kOggi;
    n.anno = kOggi.year();
    n.ora = QDateTime(kOggi, QTime(10, 7));
    n.annulla[QStringLiteral("indice")] = indice;
    n.annulla[QStringLiteral("impronta")] = ImprontaIngresso(indice).Testo();
    EXPECT_TRUE(test::LasciaNotaSospesa(n));
    return n;
}

}  // namespace

// Between the kill and the answer the other desk deletes the entry: its
// number, which carries a printed receipt, is given to no new entry, and
// "Sì" says the receipt is attached to no entry.
TEST_F(ScontriniSospesiIngressi, AReceiptKeptForADeletedEntryIsToldAndItsNumberIsNeverGivenAgain)
{
    const int indice = AggiungiIngresso(1, kOggi, S("Adulto"), 5.75, 1, QTime(9, 0));
    LasciaScontrinoIngresso(indice, 1, 5.75);
    Sql(S("DELETE FROM TabellaIngressi WHERE Indice = ?"), {indice});
    Sql(S("DELETE FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"), {indice});
    // Neither proposed nor typed.
    EXPECT_EQ(ProponiNumeroIngresso(kOggi), 2);
    EXPECT_TRUE(NumeroIngressoDoppio(1, kOggi, 0));
    EXPECT_FALSE(NumeroIngressoDoppio(1, kOggi.addYears(1), 0));

    dialoghi->Answer(ui::vbYes);
    dialoghi->Answer(ui::vbOK,
                     S("Attenzione, lo scontrino di 5,75 euro resta registrato con il numero 1, ma l'ingresso N° 1 del "
                       "03/07/2025 per cui è stato stampato è stato cancellato da un altro computer: lo scontrino non è "
                       "associato ad alcun ingresso né ad alcun movimento di cassa. Per contarne l'incasso registrare di "
                       "nuovo l'ingresso con \"Registra Ingresso\", non con \"Emetti Scontrino ... e Registra "
                       "Ingresso\", che stamperebbe un secondo scontrino per lo stesso incasso."));
    F_Ingressi& f = ApriFinestra();
    EXPECT_EQ(dialoghi->Pending(), 0);
    // The question says so before the answer, as the archive holds it.
    ASSERT_FALSE(dialoghi->Texts().isEmpty());
    EXPECT_TRUE(dialoghi->Texts().first().contains(
        S("Sì: lo scontrino resta registrato, ma l'ingresso N° 1 del 03/07/2025 è stato cancellato da un altro computer: "
          "lo scontrino non sarà associato ad alcun ingresso né ad alcun movimento di cassa.")))
        << dialoghi->Texts().first().toStdString();
    EXPECT_TRUE(till::ScontriniInSospeso::Elenco().empty());
    EXPECT_EQ(f.NumeroIngresso->Text(), S("2"));
    // A new entry saved takes the next number; the receipt stays on 1 alone.
    f.Descrizione->SetText(S("Bambino"));
    f.Prezzo->SetText(S("3,00"));
    f.Quantita->SetText(S("1"));
    f.CalcolaTotale();
    test::click(f.Registra->widget());
    Eventi();
    EXPECT_EQ(Archivio(), QStringList({S("2:3.0"), S("3.0"), S("1:5.75")}));
    // An entry of its own number keeps it when saved again.
    EXPECT_FALSE(NumeroIngressoDoppio(2, kOggi, Numero(S("SELECT Indice FROM TabellaIngressi"))));
    ui::Forms::UnloadAll();
}

// A note whose column names were edited never reaches a statement: it is
// put aside and told, and nothing in the archive changes; the archive's row,
// as the receipt's transaction wrote it, then asks in its place.
TEST_F(ScontriniSospesiIngressi, ANoteWithEditedNamesIsPutAsideAndChangesNothing)
{
    const int indice = AggiungiIngresso(1, kOggi, S("Adulto"), 5.75, 1, QTime(9, 0));
    AggiungiIngresso(2, kOggi, S("Bambino"), 3, 1, QTime(8, 0));
    till::NotaScontrino n = LasciaScontrinoIngresso(indice, 1, 5.75);
    QJsonObject prima;
    prima[S("colonne")] = QJsonArray{S("Descrizione\" = 'x', \"Totale")};
    prima[S("riga")] = QJsonArray{QJsonArray{S("text"), S("x")}};
    prima[S("colonneMovimenti")] = QJsonArray{S("Ingressi")};
    prima[S("movimenti")] = QJsonArray{};
    n.annulla[S("prima")] = prima;
    ASSERT_TRUE(till::ScontriniInSospeso::Scrivi(n));
    till::ScontriniInSospeso::Rilascia(n.id);
    const QStringList archivio = Archivio();
    const QString file = till::ScontriniInSospeso::File(n.id);
    dialoghi->Answer(ui::vbOK).Answer(ui::vbYes);
    ApriFinestra();
    EXPECT_EQ(dialoghi->Pending(), 0);
    ASSERT_FALSE(dialoghi->Requests().empty());
    EXPECT_TRUE(dialoghi->Requests().front().text.contains(S("la nota ") + file + S(" non è leggibile")))
        << dialoghi->Requests().front().text.toStdString();
    ASSERT_EQ(dialoghi->Requests().size(), 2u);
    EXPECT_TRUE(dialoghi->Requests().back().text.contains(S("la domanda è fatta con i dati registrati nell'archivio")))
        << dialoghi->Requests().back().text.toStdString();
    EXPECT_EQ(Archivio(), archivio);
    EXPECT_TRUE(QFile::exists(file + S(".illeggibile")));
    ui::Forms::UnloadAll();
}

// An entry receipted and printed; right after, another desk holds the
// archive past every retry. The window keeps the entry as stored: the next
// "Registra" updates it, never a second entry with a second movement.
TEST_F(ScontriniSospesiIngressi, AfterThePrintTheWindowHoldsItsEntryAsStoredWhateverTheArchiveAnswers)
{
    std::optional<db::Database> b;
    std::atomic<bool> stampato{false};
    prova::PeerPty registratore([&](const QByteArray& tutto, const QByteArray& nuovi) -> QByteArray {
        if (tutto.endsWith('T'))
            stampato = true;
        return nuovi;
    });
    F_Ingressi& f = ApriFinestra();
    f.Descrizione->SetText(S("Adulto"));
    f.Prezzo->SetText(S("8,00"));
    f.Quantita->SetText(S("1"));
    f.CalcolaTotale();
    dialoghi->Drive([&](QWidget* w) {
        auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
        m->Trasmissione.impostazioneDispositivo = registratore.Percorso();
        m->Trasmissione.pausaEcoMs = 150;
        test::click(m->EmettiScontrinoFiscale->widget());
        if (stampato) {
            b = Apri();
            b->Execute(S("BEGIN EXCLUSIVE"));
        }
        Eventi();
    });
    dialoghi->Answer(ui::vbOK);  // the archive not answering, told
    dialoghi->Answer(ui::vbOK, S("Lo scontrino e l'ingresso N° 1 sono stati registrati, ma l'elenco degli ingressi non "
                                 "è stato aggiornato: l'ingresso resta nella finestra."));
    test::click(f.EmettiScontrino->widget());
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0) << dialoghi->Texts().join(S(" | ")).toStdString();
    ASSERT_TRUE(b.has_value());
    b->Execute(S("ROLLBACK"));
    b->Close();
    b.reset();
    EXPECT_EQ(f.NumeroIngresso->Text(), S("1"));
    EXPECT_FALSE(f.Indice->Text().isEmpty());
    const QStringList stored{S("1:8.0"), S("8.0"), S("1:8.0")};
    EXPECT_EQ(Archivio(), stored);
    // The lock gone, "Registra" updates the entry shown.
    dialoghi->ClearRecords();
    dialoghi->Answer(ui::vbYes, S("Attenzione si stà aggiornando un'ingresso già esistente. Continuare?"));
    test::click(f.Registra->widget());
    Eventi();
    EXPECT_EQ(dialoghi->Pending(), 0) << dialoghi->Texts().join(S(" | ")).toStdString();
    EXPECT_EQ(Archivio(), stored);
    ControllaLegami();
    ui::Forms::UnloadAll();
}
