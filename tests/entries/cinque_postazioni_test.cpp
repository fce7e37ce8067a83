// Five desks on one archive: five processes (this test program started again)
// save daily entries through the entries window at the same time, each with
// the number the window proposed when it was cleared, for a while
// (ONDARIS_CINQUE_SECONDI, 60 by default). No save is refused or asks a
// question, none is lost, no number is given twice and every entry has its
// one cash-book movement.
#include "ArchivioIngressi.h"

#include "entries/F_Ingressi.h"
#include "support/figlio.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <map>
#include <set>

using namespace entries;
using prova::S;

namespace {

const char* const VarArchivio = "ONDARIS_CINQUE_ARCHIVIO";
const char* const VarPostazione = "ONDARIS_CINQUE_POSTAZIONE";
const char* const VarSecondi = "ONDARIS_CINQUE_SECONDI";
constexpr int Postazioni = 5;

int Secondi()
{
    bool ok = false;
    const int s = qEnvironmentVariableIntValue(VarSecondi, &ok);
    return ok && s > 0 ? s : 60;
}

class CinquePostazioni : public prova::FinestraIngressi {
protected:
    void SetUp() override
    {
        prova::FinestraIngressi::SetUp();
        const QString archivio = qEnvironmentVariable(VarArchivio);
        if (archivio.isEmpty())
            return;
        // A desk: the shared archive, a busy archive waited for as the
        // program waits, every message box told to the parent.
        core::PercorsoDatabase = archivio;
        core::AmbienteErrori a = core::AmbienteErroriCorrente();
        a.attendi = [](double s) { QThread::usleep(ulong(s * 1e6)); };
        a.avvisaAnnullamento = [](const QString& t) { Racconta("ANNULLATA", t); };
        a.avvisaInterruzione = [] { Racconta("INTERROTTA", {}); };
        core::ImpostaAmbienteErrori(a);
        dialoghi.reset();
        postazione = std::make_unique<ui::ScriptedDialogs>([](const QString& m) { Racconta("DIALOGO", m); });
    }
    void TearDown() override
    {
        postazione.reset();
        prova::FinestraIngressi::TearDown();
    }
    // The first messages in full (the parent reads them at the end), then a count.
    static void Racconta(const char* cosa, const QString& testo)
    {
        static int detti = 0;
        if (++detti <= 10)
            std::printf("%s %s\n", cosa, qPrintable(QString(testo).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stdout);
        ++messaggi;
    }
    static inline int messaggi = 0;
    std::unique_ptr<ui::ScriptedDialogs> postazione;
};

}  // namespace

// One desk: clears the window (which proposes the next number), spends a few
// milliseconds as an operator typing, and saves, until the time is over.
TEST_F(CinquePostazioni, Postazione)
{
    if (qEnvironmentVariableIsEmpty(VarArchivio))
        GTEST_SKIP() << "runs only as a child process";
    const QString nome = qEnvironmentVariable(VarPostazione);
    F_Ingressi& f = ui::Forms::get<F_Ingressi>();
    f.Show();
    Eventi();
    std::printf("VIA\n");
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    int tentati = 0;
    while (t.elapsed() < Secondi() * 1000) {
        f.Nuovo_Click();
        QThread::usleep(ulong(QRandomGenerator::global()->bounded(1000, 20000)));
        ++tentati;
        f.Descrizione->SetText(S("%1-%2").arg(nome).arg(tentati));
        f.Prezzo->SetText(S("5"));
        f.Quantita->SetText(S("2"));
        f.Registra_Click();
        Eventi();
    }
    std::printf("TENTATI %d MESSAGGI %d\n", tentati, messaggi);
    std::fflush(stdout);
}

TEST_F(CinquePostazioni, NessunSalvataggioRifiutatoPersoODoppio)
{
    if (!qEnvironmentVariableIsEmpty(VarArchivio))
        GTEST_SKIP() << "the parent of the desks";
    std::vector<std::vector<std::pair<QString, QString>>> variabili;
    for (int k = 1; k <= Postazioni; ++k)
        variabili.push_back({{S(VarArchivio), core::PercorsoDatabase},
                             {S(VarPostazione), S("P%1").arg(k)},
                             {S(VarSecondi), QString::number(Secondi())}});
    const std::vector<test::EsitoFiglio> esiti =
        test::AvviaFigliInsieme(S("CinquePostazioni.Postazione"), variabili, Secondi() * 1000 + 120000);

    std::map<QString, int> tentati;
    for (size_t i = 0; i < esiti.size(); ++i) {
        const QString uscita = QString::fromUtf8(esiti[i].uscita);
        SCOPED_TRACE(uscita.toStdString() + esiti[i].errori.toStdString());
        EXPECT_TRUE(esiti[i].finito) << "desk " << i + 1 << " ended abnormally";
        EXPECT_FALSE(uscita.contains(S("DIALOGO")) || uscita.contains(S("ANNULLATA"))
                     || uscita.contains(S("INTERROTTA")));
        EXPECT_TRUE(uscita.contains(S("[  PASSED  ] 1 test")));
        const int a = uscita.indexOf(S("TENTATI "));
        ASSERT_GE(a, 0);
        tentati[S("P%1").arg(i + 1)] = uscita.mid(a + 8).section(QLatin1Char(' '), 0, 0).toInt();
        EXPECT_GT(tentati[S("P%1").arg(i + 1)], 0);
    }

    // Every attempt stored once, with its own number and its one movement.
    db::Database d = Apri();
    std::map<QString, int> salvati;
    std::set<QString> descrizioni;
    std::set<int> numeri;
    int righe = 0;
    db::Recordset rs = d.OpenRecordset(
        S("SELECT i.NumeroIngresso, i.Descrizione, i.Totale, i.Data,"
          " (SELECT Count(*) FROM TabellaMovimentiSoldi m WHERE m.IndiceMovimentoAssociato = i.Indice"
          "  AND m.TipoMovimentoAssociato = 'Ingresso' AND m.Ingressi = i.Totale) FROM TabellaIngressi i"));
    for (; !rs.Eof(); rs.MoveNext()) {
        ++righe;
        const int numero = db::toLong(rs.Fields(0));
        const QString descrizione = rs.Fields(1).toString();
        EXPECT_TRUE(numeri.insert(numero).second) << "number " << numero << " given twice";
        EXPECT_TRUE(descrizioni.insert(descrizione).second) << descrizione.toStdString() << " stored twice";
        EXPECT_EQ(db::toDouble(rs.Fields(2)), 10);
        EXPECT_EQ(db::toDate(rs.Fields(3)).date(), QDate(2025, 7, 3));
        EXPECT_EQ(db::toLong(rs.Fields(4)), 1) << "movements of " << descrizione.toStdString();
        ++salvati[descrizione.section(QLatin1Char('-'), 0, 0)];
    }
    EXPECT_EQ(salvati, tentati);
    EXPECT_EQ(Valore(S("SELECT Count(*) FROM TabellaMovimentiSoldi")).toInt(), righe);
    // The numbers run from 1 with no gap.
    if (!numeri.empty()) {
        EXPECT_EQ(*numeri.begin(), 1);
        EXPECT_EQ(*numeri.rbegin(), righe);
    }
}
