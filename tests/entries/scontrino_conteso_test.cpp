// An entry's receipt while other desks work on the same archive: desk B is a
// second connection to the file, or this program started again in a child.
// Nothing goes to the register (which echoes every byte on a pseudo-terminal)
// for an entry that is no longer the one the operator saw; once the register
// has printed, the receipt stays stored and the entry is stored with it,
// never a second receipt for the same entry.
#include "ArchivioIngressi.h"

#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Variabili.h"
#include "entries/F_Ingressi.h"
#include "entries/Ingressi.h"
#include "support/contenuto_archivio.h"
#include "support/figlio.h"
#include "support/ui_input.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/PeerSeriale.h"
#include "till/ScontriniInSospeso.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

using namespace entries;
using prova::S;

namespace {

const QDate kOggi(2025, 7, 3);
const char* const kArchivioFiglio = "ONDARIS_SCONTRINO_CONTESO_ARCHIVIO";
const char* const kViaFiglio = "ONDARIS_SCONTRINO_CONTESO_VIA";
const char* const kIndiceFiglio = "ONDARIS_SCONTRINO_CONTESO_INDICE";

class ScontrinoConteso : public prova::FinestraIngressi {
protected:
    void SetUp() override
    {
        FinestraIngressi::SetUp();
        CollegaMisuratore();
    }
    void TearDown() override
    {
        core::ImpostaAttesaOccupato(core::AttesaOccupatoPredefinita);
        FinestraIngressi::TearDown();
    }

    F_Ingressi& ApriFinestra()
    {
        F_Ingressi& f = ui::Forms::get<F_Ingressi>();
        f.Show();
        Eventi();
        return f;
    }
    // The first row of the list loaded into the window.
    void Carica(F_Ingressi& f, int indice)
    {
        f.Griglia->SetRow(1);
        f.Griglia->SetCol(4);
        f.Griglia->fireClick();
        Eventi();
        ASSERT_EQ(f.Indice->Text(), QString::number(indice));
    }
    static void Stampa(QWidget* w, const prova::PeerPty& registratore)
    {
        auto* m = static_cast<till::MF_MisuratoreFiscale*>(w);
        m->Trasmissione.impostazioneDispositivo = registratore.Percorso();
        m->Trasmissione.pausaEcoMs = 150;
        test::click(m->EmettiScontrinoFiscale->widget());
    }
    int Scontrini() const
    {
        return Valore(S("SELECT count(*) FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO'")).toInt();
    }
    // The entry with its one movement of its total, and its one receipt of that total.
    void ControllaIngresso(int indice, double totale) const
    {
        EXPECT_DOUBLE_EQ(Valore(S("SELECT Totale FROM TabellaIngressi WHERE Indice = ?"), {indice}).toDouble(), totale);
        EXPECT_EQ(Movimenti(indice).size(), 1u);
        if (!Movimenti(indice).empty()) {
            EXPECT_DOUBLE_EQ(Movimenti(indice).front().second, totale);
        }
        EXPECT_EQ(Scontrini(), 1);
        EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaScontriniEmessi s JOIN TabellaIngressi i ON "
                           "i.NumeroIngresso = s.IndicePrenotazioneAssociata WHERE s.Tipo = 'TOTALE SCONTRINO' AND "
                           "i.Indice = ? AND abs(s.ImportoScontrino - i.Totale) < 0.005"),
                         {indice})
                      .toInt(),
                  1);
    }
};

const char* const kModificato =
    "Attenzione, l'ingresso è stato modificato da un altro computer dopo che è stato aperto: lo scontrino non è stato "
    "stampato e nessun dato è stato registrato. Le modifiche restano nella finestra: annotarle, riaprire l'ingresso e "
    "ripeterle.";
const char* const kModificatoSoloRegistra =
    "Attenzione, l'ingresso è stato modificato da un altro computer dopo che è stato aperto: lo scontrino non è stato "
    "memorizzato e nessun dato è stato registrato. Le modifiche restano nella finestra: annotarle, riaprire l'ingresso e "
    "ripeterle.";
const char* const kAltroScontrino =
    "Attenzione, un altro computer ha emesso lo scontrino di 5,75 euro del 03/07/2025 per l'ingresso N° 1 dopo che è "
    "stato aperto: lo scontrino non è stato stampato e nessun dato è stato registrato. Riaprire l'ingresso per "
    "controllarlo prima di emetterne un altro.";
const char* const kAltroScontrinoSoloRegistra =
    "Attenzione, un altro computer ha emesso lo scontrino di 5,75 euro del 03/07/2025 per l'ingresso N° 1 dopo che è "
    "stato aperto: lo scontrino non è stato memorizzato e nessun dato è stato registrato. Riaprire l'ingresso per "
    "controllarlo prima di emetterne un altro.";
const char* const kCancellato =
    "Attenzione, l'ingresso è stato cancellato da un altro computer dopo che è stato aperto: lo scontrino non è stato "
    "stampato e nessun dato è stato registrato. Le modifiche restano nella finestra per essere annotate.";

}  // namespace

// Desk A changes the stored entry N° 1 (1 x 5,75) to 3 x 5,75 and opens the
// register window; while it is up desk B saves the entry, issues a receipt
// for it or deletes it. A prints (or registers only): nothing reaches the
// register, nothing is stored, A is told, and A's changes stay in the window.
TEST_F(ScontrinoConteso, NothingIsPrintedForAnEntryNoLongerTheOneShown)
{
    const struct {
        const char* nome;
        const char* sql;  // desk B's change
        const char* messaggio;
        bool soloRegistra;
    } casi[] = {
        {"B saves 2 x 5,75",
         "UPDATE TabellaIngressi SET Quantita = 2, Totale = 11.5; UPDATE TabellaMovimentiSoldi SET Ingressi = 11.5",
         kModificato, false},
        {"B saves it, A registers only",
         "UPDATE TabellaIngressi SET Quantita = 2, Totale = 11.5; UPDATE TabellaMovimentiSoldi SET Ingressi = 11.5",
         kModificatoSoloRegistra, true},
        {"B issues its receipt",
         "INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, DataScontrino, Tipo, NumeroRiga, "
         "ImportoScontrino, TipoScontrino, AnnoIngresso) VALUES (1, '2025-07-03', 'TOTALE SCONTRINO', 0, 5.75, "
         "'Ingresso', 2025)",
         kAltroScontrino, false},
        {"B issues its receipt, A registers only",
         "INSERT INTO TabellaScontriniEmessi (IndicePrenotazioneAssociata, DataScontrino, Tipo, NumeroRiga, "
         "ImportoScontrino, TipoScontrino, AnnoIngresso) VALUES (1, '2025-07-03', 'TOTALE SCONTRINO', 0, 5.75, "
         "'Ingresso', 2025)",
         kAltroScontrinoSoloRegistra, true},
        {"B deletes it", "DELETE FROM TabellaIngressi; DELETE FROM TabellaMovimentiSoldi", kCancellato, false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"TabellaIngressi", "TabellaMovimentiSoldi", "TabellaScontriniEmessi"})
            Sql(S("DELETE FROM ") + S(t));
        prova::PeerPty registratore(prova::Registratore(prova::Eco::Corretta));
        const int indice = AggiungiIngresso(1, kOggi, S("Adulto"), 5.75, 1, QTime(9, 0));
        F_Ingressi& f = ApriFinestra();
        Carica(f, indice);
        f.Quantita->SetText(S("3"));
        f.CalcolaTotale();
        ASSERT_EQ(f.Totale->Text(), S("17,25"));
        QStringList prima;
        dialoghi->Drive([&](QWidget* w) {
            {
                db::Database b = Apri();
                for (const QString& sql : S(c.sql).split(S("; ")))
                    b.Execute(sql);
            }
            prima = test::ContenutoArchivio(core::FileArchivio(core::PercorsoDatabase));
            if (c.soloRegistra)
                test::click(static_cast<till::MF_MisuratoreFiscale*>(w)->RegistraScontrino->widget());
            else
                Stampa(w, registratore);
            Eventi();
        });
        dialoghi->Answer(ui::vbOK, S(c.messaggio));
        test::click(f.EmettiScontrino->widget());
        Eventi();

        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(registratore.Ricevuti(), QByteArray());
        EXPECT_EQ(test::ContenutoArchivio(core::FileArchivio(core::PercorsoDatabase)), prima);
        EXPECT_EQ(f.Quantita->Text(), S("3"));
        EXPECT_EQ(f.Indice->Text(), QString::number(indice));
        ui::Forms::UnloadAll();
    }
}

// The entry (with its movement) and its receipt are stored together before
// the first byte goes to the register: another computer that takes the
// archive's write lock as the first byte arrives, and keeps it past every
// retry, changes nothing; the printed receipt is never without its entry.
TEST_F(ScontrinoConteso, TheEntryIsStoredWithItsReceiptBeforeTheFirstByte)
{
    const struct {
        const char* nome;
        bool caricato;  // A changes the stored entry N° 1 from 1 x 5,75 to 3 x 5,75; else a new entry of 3 x 5,75
    } casi[] = {{"stored entry changed", true}, {"new entry", false}};
    core::ImpostaAttesaOccupato(0.3);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"TabellaIngressi", "TabellaMovimentiSoldi", "TabellaScontriniEmessi"})
            Sql(S("DELETE FROM ") + S(t));
        // What another connection reads at the first byte, then desk B takes the lock.
        std::optional<db::Database> b;
        QStringList alPrimoByte;
        const prova::PeerPty::Risposta eco = prova::Registratore(prova::Eco::Corretta);
        prova::PeerPty registratore([&](const QByteArray& tutto, const QByteArray& nuovi) {
            if (!b) {
                alPrimoByte << Valore(S("SELECT group_concat(NumeroIngresso || ':' || Totale) FROM TabellaIngressi")).toString()
                            << Valore(S("SELECT group_concat(Ingressi) FROM TabellaMovimentiSoldi")).toString()
                            << Valore(S("SELECT group_concat(IndicePrenotazioneAssociata || ':' || ImportoScontrino) "
                                        "FROM TabellaScontriniEmessi WHERE Tipo = 'TOTALE SCONTRINO'"))
                                   .toString();
                b = Apri();
                b->BeginTrans();
            }
            return eco(tutto, nuovi);
        });
        int indice = 0;
        if (c.caricato)
            indice = AggiungiIngresso(1, kOggi, S("Adulto"), 5.75, 1, QTime(9, 0));
        F_Ingressi& f = ApriFinestra();
        if (c.caricato) {
            Carica(f, indice);
        } else {
            f.Descrizione->SetText(S("Adulto"));
            f.Prezzo->SetText(S("5,75"));
        }
        f.Quantita->SetText(S("3"));
        f.CalcolaTotale();
        ASSERT_EQ(f.Totale->Text(), S("17,25"));

        dialoghi->Drive([&](QWidget* w) {
            Stampa(w, registratore);
            Eventi();
        });
        test::click(f.EmettiScontrino->widget());
        Eventi();
        ASSERT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(registratore.Ricevuti(), QByteArray("\"Ingresso - Adulto\"3*575H1R1T"));
        EXPECT_EQ(alPrimoByte, QStringList({S("1:17.25"), S("17.25"), S("1:17.25")}));
        EXPECT_EQ(Messaggio(), S("Operazione Effettuata!"));
        ASSERT_TRUE(b.has_value());
        b->Rollback();
        b->Close();
        b.reset();
        ASSERT_EQ(Conta(S("TabellaIngressi")), 1);
        ControllaIngresso(Valore(S("SELECT Indice FROM TabellaIngressi")).toInt(), 17.25);
        EXPECT_TRUE(till::ScontriniInSospeso::Elenco().empty());
        EXPECT_TRUE(f.Indice->Text().isEmpty());
        ui::Forms::UnloadAll();
    }
}

// One desk of two pressing "Emetti Scontrino e Modifica Ingresso" on the same
// stored entry, this program started again in a child on the shared archive:
// it loads the entry, opens the register window and, once the parent says
// so, prints.
TEST_F(ScontrinoConteso, Figlio)
{
    const QString archivio = qEnvironmentVariable(kArchivioFiglio);
    if (archivio.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    core::PercorsoDatabase = archivio;
    // The program's own pauses while the other desk holds the archive.
    core::AmbienteErrori a = core::AmbienteErroriCorrente();
    a.attendi = [](double s) { core::Attendi(s); };
    core::ImpostaAmbienteErrori(a);
    const QString via = qEnvironmentVariable(kViaFiglio);
    prova::PeerPty registratore(prova::Registratore(prova::Eco::Corretta));
    QStringList fallimenti;
    {
        ui::ScriptedDialogs d([&](const QString& m) { fallimenti << m; });
        F_Ingressi& f = ApriFinestra();
        Carica(f, qEnvironmentVariableIntValue(kIndiceFiglio));
        f.Quantita->SetText(S("3"));
        f.CalcolaTotale();
        d.Drive([&](QWidget* w) {
            test::Segnala("VIA");
            QElapsedTimer t;
            t.start();
            while (!QFile::exists(via) && t.elapsed() < 30000)
                QThread::msleep(2);
            Stampa(w, registratore);
            Eventi();
        });
        d.Answer(ui::vbOK);
        test::click(f.EmettiScontrino->widget());
        Eventi();
        const QByteArray stampato = registratore.Ricevuti();
        test::Segnala("STAMPATO " + QByteArray::number(stampato.size()));
        for (const ui::DialogRecord& r : d.Requests())
            if (r.kind == ui::DialogKind::MsgBox)
                test::Segnala("DETTO " + r.text.toUtf8().replace('\n', ' ').replace('\r', ' '));
        ui::Forms::UnloadAll();
    }
    test::Segnala("FATTO");
}

// Two desks press the button on the stored entry N° 1 at the same moment:
// one receipt is printed and stored, with the entry saved once; the other
// desk prints nothing and is told why.
TEST_F(ScontrinoConteso, TwoDesksPressingAtOnceIssueOneReceipt)
{
    const QString file = core::PercorsoDatabase;
    const QString via = file + S(".via");
    for (int giro = 0; giro < 3; ++giro) {
        SCOPED_TRACE(giro);
        for (const char* t : {"TabellaIngressi", "TabellaMovimentiSoldi", "TabellaScontriniEmessi"})
            Sql(S("DELETE FROM ") + S(t));
        QFile::remove(via);
        const int indice = AggiungiIngresso(1, kOggi, S("Adulto"), 5.75, 1, QTime(9, 0));

        std::vector<std::unique_ptr<QProcess>> figli;
        std::vector<QByteArray> uscite(2);
        for (int i = 0; i < 2; ++i) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(S(kArchivioFiglio), file);
            env.insert(S(kViaFiglio), via);
            env.insert(S(kIndiceFiglio), QString::number(indice));
            p->setProcessEnvironment(env);
            p->start(QCoreApplication::applicationFilePath(), {S("--gtest_filter=ScontrinoConteso.Figlio")});
            ASSERT_TRUE(p->waitForStarted(20000));
            figli.push_back(std::move(p));
        }
        // Both register windows up: then both print.
        for (int i = 0; i < 2; ++i) {
            while (!uscite[size_t(i)].contains("VIA\n") && figli[size_t(i)]->waitForReadyRead(30000))
                uscite[size_t(i)] += figli[size_t(i)]->readAllStandardOutput();
            ASSERT_TRUE(uscite[size_t(i)].contains("VIA\n")) << uscite[size_t(i)].toStdString();
        }
        {
            QFile f(via);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        int stampati = 0;
        int rifiutati = 0;
        for (int i = 0; i < 2; ++i) {
            QProcess& p = *figli[size_t(i)];
            EXPECT_TRUE(p.waitForFinished(60000));
            QByteArray& u = uscite[size_t(i)];
            u += p.readAllStandardOutput();
            EXPECT_TRUE(u.contains("FATTO\n")) << u.toStdString() << p.readAllStandardError().toStdString()
                                               << " exit " << p.exitCode() << "/" << int(p.exitStatus());
            if (u.contains("STAMPATO 0\n")) {
                ++rifiutati;
                EXPECT_TRUE(u.contains(QByteArray("DETTO ") + QByteArray(kModificato) + '\n')) << u.toStdString();
            } else if (u.contains("STAMPATO ")) {
                ++stampati;
                EXPECT_FALSE(u.contains("DETTO ")) << u.toStdString();
            }
        }
        EXPECT_EQ(stampati, 1);
        EXPECT_EQ(rifiutati, 1);
        ControllaIngresso(indice, 17.25);
    }
    QFile::remove(via);
}
