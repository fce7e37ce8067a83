// The operation scope: one transaction, lock retries against a second
// connection, a skipped write rolled back and reported.
#include "ArchivioProva.h"

#include "core/MovimentiSoldi.h"

using namespace core;

namespace {

// Runs lambdas through Operazione::Esegui, which makes one transaction of them and answers whether
// it was stored. Database work inside goes through Scrivi or Leggi, and a busy archive is retried
// through the hooks of AmbienteErrori. The tests replace those hooks to release a lock, start a
// second operation or count interruptions. A second connection to the same PercorsoDatabase plays
// the other computer, and has to hold its lock before the save under test begins.
class Operazioni : public prova::Archivio {
protected:
    int movimenti() { return conta(QStringLiteral("SELECT * FROM TabellaMovimentiSoldi")); }
    void aggiungi(Operazione& op, db::Recordset& rs, const QString& descrizione)
    {
        // Three separate Scrivi calls, so a refusal at one of them ends the operation before the
        // next can run on a half-built row.
        op.Scrivi([&] { rs.AddNew(); });
        op.Scrivi([&] { rs.SetField(QStringLiteral("Descrizione"), descrizione); });
        op.Scrivi([&] { rs.Update(); });
    }
};

}  // namespace

TEST_F(Operazioni, ASkippedWriteRollsBackTheWholeOperationAndSaysWhy)
{
    // Stays false only if the refused write leaves the lambda at once instead of going on to the
    // next statement.
    bool dopo = false;
    const bool ok = Operazione::Esegui([&](Operazione& op) {
        db::Recordset rs;
        op.Scrivi([&] { rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM TabellaMovimentiSoldi")); });
        aggiungi(op, rs, QStringLiteral("primo"));
        aggiungi(op, rs, QString(300, QLatin1Char('x')));  // too long: refused by the engine
        dopo = true;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(dopo);
    // "primo" had already passed its Update, so zero rows means the earlier write was taken back
    // too.
    EXPECT_EQ(movimenti(), 0);
    ASSERT_EQ(registro.annullamenti.size(), 1);
    EXPECT_TRUE(registro.annullamenti[0].contains(db::errorDescription(db::err::FieldTooSmall)))
        << registro.annullamenti[0].toStdString();

    EXPECT_TRUE(Operazione::Esegui([&](Operazione& op) {
        db::Recordset rs;
        op.Scrivi([&] { rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM TabellaMovimentiSoldi")); });
        aggiungi(op, rs, QStringLiteral("primo"));
        // The core's own writes join the operation under way.
        EXPECT_TRUE(RegistraMovimentoSoldi(1, QStringLiteral("Acconto"), QString(), QDate(2024, 7, 1), QString(), 0, 5));
    }));
    // One row from aggiungi and one from RegistraMovimentoSoldi, both committed together.
    EXPECT_EQ(movimenti(), 2);

    // A failure after a joined write takes it back as well.
    EXPECT_FALSE(Operazione::Esegui([&](Operazione& op) {
        // True here means the joined write was carried out, not that it is stored: that still
        // depends on the outer operation.
        EXPECT_TRUE(RegistraMovimentoSoldi(2, QStringLiteral("Acconto"), QString(), QDate(2024, 7, 1), QString(), 0, 5));
        op.Scrivi([&] { op.Db().Execute(QStringLiteral("INSERT INTO TabellaNessuna VALUES (1)")); });
    }));
    EXPECT_EQ(movimenti(), 2);
    EXPECT_FALSE(Operazione::Esegui([&](Operazione& op) { op.Annulla(); }));
    // The two messages come from the text that was too long and from the table that does not
    // exist.
    EXPECT_EQ(registro.annullamenti.size(), 2);  // Annulla shows nothing
}

TEST_F(Operazioni, ALockHeldByAnotherConnectionIsRetriedUntilItGoes)
{
    db::Database altra = db::Database::Open(PercorsoDatabase);
    altra.BeginTrans();
    altra.Execute(QStringLiteral("INSERT INTO TabellaMovimentiSoldi (Descrizione) VALUES ('altro computer')"));
    int pause = 0;
    AmbienteErrori a = AmbienteErroriCorrente();
    a.attendi = [&](double) {
        // Tested with == so the commit happens once, though the counter may go on rising.
        if (++pause == 5)
            altra.CommitTrans();  // the other computer finishes its save
    };
    ImpostaAmbienteErrori(a);
    EXPECT_TRUE(RegistraMovimentoSoldi(1, QStringLiteral("Acconto"), QString(), QDate(2024, 7, 1), QString(), 0, 5));
    EXPECT_GE(pause, 5);
    EXPECT_EQ(ContatoreErrori, 0);
    // The row committed by the other connection plus the one saved by the retry.
    EXPECT_EQ(movimenti(), 2);
    EXPECT_GT(registro.avvisi, 0);

    // A lock that outlasts the retries: nothing stored, the user told.
    altra.BeginTrans();
    altra.Execute(QStringLiteral("INSERT INTO TabellaMovimentiSoldi (Descrizione) VALUES ('ancora')"));
    // No pause releases the lock now, so the retries run out, and without any real waiting.
    a.attendi = [](double) {};
    ImpostaAmbienteErrori(a);
    EXPECT_FALSE(RegistraMovimentoSoldi(2, QStringLiteral("Acconto"), QString(), QDate(2024, 7, 1), QString(), 0, 5));
    EXPECT_EQ(registro.annullamenti.size(), 1);
    altra.Rollback();
    EXPECT_EQ(movimenti(), 2);
    // The next save is retried normally again.
    EXPECT_TRUE(RegistraMovimentoSoldi(3, QStringLiteral("Acconto"), QString(), QDate(2024, 7, 1), QString(), 0, 5));
}

TEST_F(Operazioni, NoSecondOperationWhileARetryPumpsMessages)
{
    db::Database altra = db::Database::Open(PercorsoDatabase);
    altra.BeginTrans();
    altra.Execute(QStringLiteral("INSERT INTO TabellaMovimentiSoldi (Descrizione) VALUES ('altro')"));
    int rifiutate = 0;
    AmbienteErrori a = AmbienteErroriCorrente();
    a.eseguiMessaggi = [&] {
        // A second click arriving while the first save waits.
        if (!Operazione::Esegui([](Operazione&) {}))
            ++rifiutate;
    };
    a.attendi = [&](double) { altra.CommitTrans(); };
    ImpostaAmbienteErrori(a);
    EXPECT_TRUE(RegistraMovimentoSoldi(1, QStringLiteral("Acconto"), QString(), QDate(2024, 7, 1), QString(), 0, 5));
    EXPECT_GE(rifiutate, 1);
    EXPECT_TRUE(registro.annullamenti.isEmpty());
}

TEST_F(Operazioni, ARunawayLoopIsEndedBeyond10000Errors)
{
    int interruzioni = 0;
    AmbienteErrori a = AmbienteErroriCorrente();
    a.avvisaInterruzione = [&] { ++interruzioni; };
    ImpostaAmbienteErrori(a);
    long passi = 0;
    // The loop has no exit of its own, so Esegui can return only if the error limit breaks out of
    // the lambda.
    EXPECT_FALSE(Operazione::Esegui([&](Operazione& op) {
        for (;;) {  // a loop whose every statement finds the archive busy
            ++passi;
            op.Leggi([] { throw db::DbError(db::err::Locked, db::errorDescription(db::err::Locked)); });
        }
    }));
    EXPECT_EQ(interruzioni, 1);
    // The first pass uses up LimiteRipetizioni errors in retries; from then on each pass adds a
    // single error, until the count reaches LimiteUscitaErrori + 1.
    EXPECT_EQ(passi, 1 + (LimiteUscitaErrori + 1 - LimiteRipetizioni));
    EXPECT_EQ(ContatoreErrori, 0);
    // An interruption has its own notice, avvisaInterruzione, and adds no rollback message.
    EXPECT_TRUE(registro.annullamenti.isEmpty());
}
