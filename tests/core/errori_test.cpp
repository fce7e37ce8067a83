// The error routine: busy retries, the diagnostic question, the counter and
// the calling convention.
#include "core/Errori.h"
#include "core/Globali.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

struct Registro {
    int avvisi = 0;
    int pause = 0;
    double ultimaPausa = 0;
    int domande = 0;
    int interruzioni = 0;
    QStringList annullamenti;
    bool risposta = true;
    int ultimoNumero = 0;
    QString ultimaDescrizione;
};

class RoutineErrori : public ::testing::Test {
protected:
    void SetUp() override
    {
        AzzeraValoriGlobali();
        AmbienteErrori a;
        a.eseguiMessaggi = [] {};
        a.mostraAttendere = [this] { ++r.avvisi; };
        a.attendi = [this](double s) {
            ++r.pause;
            r.ultimaPausa = s;
        };
        a.chiediRipetizione = [this](int n, const QString& d) {
            ++r.domande;
            r.ultimoNumero = n;
            r.ultimaDescrizione = d;
            return r.risposta;
        };
        a.avvisaInterruzione = [this] { ++r.interruzioni; };
        a.avvisaAnnullamento = [this](const QString& t) { r.annullamenti << t; };
        ImpostaAmbienteErrori(a);
    }
    void TearDown() override
    {
        ImpostaAmbienteErrori(AmbienteErroriPredefinito());
        AzzeraValoriGlobali();
    }
    Registro r;
};

}  // namespace

TEST_F(RoutineErrori, BusyErrorsAreRetriedBehindTheNotice)
{
    for (int n : {3260, 3356}) {
        r = {};
        ContatoreErrori = 0;
        EXPECT_TRUE(GestioneErrore(n, QStringLiteral("occupato"))) << n;
        EXPECT_EQ(r.avvisi, 1);
        EXPECT_EQ(r.pause, 1);
        EXPECT_DOUBLE_EQ(r.ultimaPausa, 0.03);
        EXPECT_EQ(r.domande, 0);
        EXPECT_EQ(ContatoreErrori, 1);
    }
}

TEST_F(RoutineErrori, AMissingOrUnopenableArchiveOrAClosedHandleIsNotWaitedFor)
{
    // File not found, cannot open (no journal in the folder), disk error,
    // object not set: each fails again after any pause.
    for (int n : {3024, 3051, 3043, 91}) {
        r = {};
        ContatoreErrori = 5;
        EXPECT_FALSE(GestioneErrore(n, QStringLiteral("x"))) << n;
        EXPECT_EQ(r.avvisi + r.pause, 0) << n;
        EXPECT_EQ(ContatoreErrori, 0) << n;
    }
}

TEST_F(RoutineErrori, OtherErrorsWithTheFlagOffAreSkippedSilentlyAndReset)
{
    ContatoreErrori = 42;
    EXPECT_FALSE(GestioneErrore(94, QStringLiteral("Uso non valido di Null")));
    EXPECT_EQ(ContatoreErrori, 0);
    EXPECT_EQ(r.avvisi + r.pause + r.domande, 0);
}

TEST_F(RoutineErrori, APersistingLockIsRetried99TimesThenSkippedAtOnce)
{
    // The pauses start short, never shrink, and add up to the comfortable wait.
    double inTutto = 0, prima = 0;
    AmbienteErrori a = AmbienteErroriCorrente();
    a.attendi = [&](double s) {
        ++r.pause;
        EXPECT_GE(s, prima);
        prima = s;
        inTutto += s;
    };
    ImpostaAmbienteErrori(a);
    for (int i = 1; i <= 99; ++i)
        ASSERT_TRUE(GestioneErrore(3260, QString())) << i;
    EXPECT_EQ(r.pause, 99);
    EXPECT_NEAR(inTutto, AttesaOccupatoPredefinita, 1e-6);
    EXPECT_GE(inTutto, 10.0);
    EXPECT_DOUBLE_EQ(PausaOccupato(1), PausaRipetizione);
    EXPECT_LE(PausaOccupato(99), 0.25);  // the archive is looked at again several times a second
    EXPECT_FALSE(GestioneErrore(3260, QString()));
    EXPECT_EQ(ContatoreErrori, 100);
    const int pause = r.pause;
    // Every later call answers at once, a fresh lock and any other error too.
    EXPECT_FALSE(GestioneErrore(3260, QString()));
    EXPECT_FALSE(GestioneErrore(94, QString()));
    EXPECT_EQ(r.pause, pause);
    EXPECT_EQ(ContatoreErrori, 102);
}

TEST(AttesaOccupato, ShortenedForTestsAndNeverBelowTheFirstPauses)
{
    struct Caso {
        double chiesta, ottenuta;
    } casi[] = {{3.0, 3.0}, {20.0, 20.0}, {0.0, 2.97}};
    for (const Caso& c : casi) {
        ImpostaAttesaOccupato(c.chiesta);
        double somma = 0;
        for (int i = 1; i <= LimiteRipetizioni - 1; ++i)
            somma += PausaOccupato(i);
        EXPECT_NEAR(AttesaOccupato(), c.ottenuta, 1e-9);
        EXPECT_NEAR(somma, c.ottenuta, 1e-6) << c.chiesta;
        EXPECT_GE(PausaOccupato(1), PausaRipetizione - 1e-12);
    }
    ImpostaAttesaOccupato(AttesaOccupatoPredefinita);
}

TEST_F(RoutineErrori, TheDiagnosticQuestionAnswersAndKeepsTheCounter)
{
    AbilitaDiagnosticaErrori = true;
    r.risposta = true;
    EXPECT_TRUE(GestioneErrore(3021, QStringLiteral("Nessun record corrente.")));
    EXPECT_EQ(r.ultimoNumero, 3021);
    EXPECT_EQ(r.ultimaDescrizione, QStringLiteral("Nessun record corrente."));
    r.risposta = false;
    EXPECT_FALSE(GestioneErrore(3021, QString()));
    EXPECT_EQ(r.domande, 2);
    EXPECT_EQ(ContatoreErrori, 2);
    // With the counter at 99 the next error is skipped without asking.
    ContatoreErrori = 99;
    EXPECT_FALSE(GestioneErrore(3021, QString()));
    EXPECT_EQ(r.domande, 2);
}

TEST_F(RoutineErrori, EseguiRetriesUntilTheStatementSucceedsAndResetsTheCounter)
{
    int prove = 0;
    EXPECT_TRUE(Esegui([&] {
        if (++prove < 4)
            throw db::DbError(3260, QStringLiteral("bloccato"));
    }));
    EXPECT_EQ(prove, 4);
    EXPECT_EQ(ContatoreErrori, 0);

    // A lock that outlived the limit does not poison the rest of the run:
    // once a statement completes, the next lock is retried again.
    int tentativi = 0;
    EXPECT_FALSE(Esegui([&] {
        ++tentativi;
        throw db::DbError(3260, QStringLiteral("bloccato"));
    }));
    EXPECT_EQ(tentativi, 100);
    EXPECT_EQ(UltimoErroreSaltato().numero, 3260);
    EXPECT_TRUE(Esegui([] {}));
    prove = 0;
    EXPECT_TRUE(Esegui([&] {
        if (++prove < 3)
            throw db::DbError(3260, QString());
    }));
    EXPECT_EQ(prove, 3);
}

TEST_F(RoutineErrori, EseguiSkipsANonBusyErrorOnce)
{
    int prove = 0;
    EXPECT_FALSE(Esegui([&] {
        ++prove;
        throw db::DbError(3163, QStringLiteral("Il campo è troppo piccolo."));
    }));
    EXPECT_EQ(prove, 1);
    EXPECT_EQ(UltimoErroreSaltato().descrizione, QStringLiteral("Il campo è troppo piccolo."));
}

TEST_F(RoutineErrori, AFailingLoopEndsWithAMessageBeyond10000)
{
    ContatoreErrori = LimiteUscitaErrori;
    EXPECT_FALSE(GestioneErrore(3260, QString()));  // outside an operation: goes on
    EXPECT_EQ(r.interruzioni, 1);
    EXPECT_EQ(ContatoreErrori, 0);
}
