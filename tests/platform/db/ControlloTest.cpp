// The engine's check of a whole archive and its count: the steps it reckons
// are those the engine takes, and the count rises through the whole check,
// reaching the file's size only at its end.
#include "DbFixture.h"

#include "platform/db/Controllo.h"

#include <sqlite3.h>

#include <mutex>
#include <vector>

namespace {

class Controllo : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        using db::FieldType;
        d.CreateTable(QStringLiteral("Movimenti"),
                      {fieldDef(QStringLiteral("Indice"), FieldType::AutoLong), fieldDef(QStringLiteral("Data"), FieldType::Date),
                       fieldDef(QStringLiteral("Causale"), FieldType::Text, 100), fieldDef(QStringLiteral("Importo"), FieldType::Double),
                       fieldDef(QStringLiteral("Codice"), FieldType::Text, 20)});
        d.AppendIndex(QStringLiteral("Movimenti"), indexDef(QStringLiteral("Data_ind"), QStringLiteral("Data;Causale"), false, false));
        // Unique, and Null in one row out of three: the check takes another way there.
        d.AppendIndex(QStringLiteral("Movimenti"), indexDef(QStringLiteral("Codice_ind"), QStringLiteral("Codice"), false, true));
        d.CreateTable(QStringLiteral("Note"), {fieldDef(QStringLiteral("Indice"), FieldType::AutoLong),
                                               fieldDef(QStringLiteral("Testo"), FieldType::Memo)});
        d.BeginTrans();
        for (int i = 0; i < 30000; ++i)
            d.Execute(QStringLiteral("INSERT INTO Movimenti (Data, Causale, Importo, Codice) VALUES (?, ?, ?, ?)"),
                      {QDateTime(QDate(2025, 6, 1).addDays(i % 100), QTime()), QStringLiteral("Causale %1").arg(i % 37),
                       i * 1.5, i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("C%1").arg(i))});
        for (int i = 0; i < 2000; ++i)
            d.Execute(QStringLiteral("INSERT INTO Note (Testo) VALUES (?)"), {QString(300, QChar(u'a' + i % 26))});
        d.CommitTrans();
    }

    // The steps the engine takes for the check, counted by the engine.
    qint64 PassiPresi(db::CheckKind tipo)
    {
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(d.handle(), tipo == db::CheckKind::Full ? "PRAGMA integrity_check" : "PRAGMA quick_check",
                                     -1, &s, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(s) == SQLITE_ROW) {
        }
        const qint64 n = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 0);
        sqlite3_finalize(s);
        return n;
    }
};

}  // namespace

TEST_F(Controllo, TheStepsReckonedAreThoseTheEngineTakes)
{
    for (const db::CheckKind tipo : {db::CheckKind::Full, db::CheckKind::Quick}) {
        const db::CheckWork w = db::checkWork(d, tipo);
        const qint64 presi = PassiPresi(tipo);
        EXPECT_GT(presi, 30000 * 5);
        // (A Null key takes two steps less than reckoned: a third of the keys here.)
        EXPECT_NEAR(double(w.rowSteps), double(presi), presi * 0.05) << int(tipo);
        EXPECT_EQ(w.pages * w.pageSize, QFileInfo(path).size());
    }
}

TEST_F(Controllo, TheCountRisesThroughTheWholeCheckAndEndsOnlyAtItsEnd)
{
    for (const db::CheckKind tipo : {db::CheckKind::Full, db::CheckKind::Quick}) {
        // The pages' walk, read in one go on so small a file, may come as one
        // step; the rows' part comes in small ones.
        const db::CheckWork w = db::checkWork(d, tipo);
        const double pagine = double(w.pages * db::kStepsPerPage) / double(w.pages * db::kStepsPerPage + w.rowSteps);
        std::mutex m;
        std::vector<std::pair<qint64, qint64>> detti;
        const QString esito = db::checkArchive(d, tipo, [&](qint64 fatto, qint64 totale) {
            std::lock_guard<std::mutex> l(m);
            detti.emplace_back(fatto, totale);
        });
        EXPECT_EQ(esito, QStringLiteral("ok"));
        ASSERT_GE(detti.size(), 20u) << int(tipo);
        const qint64 totale = QFileInfo(path).size();
        EXPECT_EQ(detti.front(), std::make_pair(qint64(0), totale));
        EXPECT_EQ(detti.back(), std::make_pair(totale, totale));
        // Never back, never the end before the end, and no leap through the
        // rows' part.
        qint64 salto = 0;
        for (size_t i = 1; i < detti.size(); ++i) {
            EXPECT_EQ(detti[i].second, totale);
            EXPECT_GE(detti[i].first, detti[i - 1].first) << i;
            if (i + 1 < detti.size()) {
                EXPECT_LT(detti[i].first, totale) << i;
                if (detti[i - 1].first >= qint64(pagine * double(totale)))
                    salto = std::max(salto, detti[i].first - detti[i - 1].first);
            }
        }
        EXPECT_LT(salto, totale / 50) << int(tipo);
        // The end near when the check ends: the last count before it is at 90% at least.
        EXPECT_GE(detti[detti.size() - 2].first, totale * 9 / 10) << int(tipo);
    }
}

TEST_F(Controllo, ADamagedArchiveIsToldAndAnEmptyOneChecks)
{
    // An index entry lost behind the engine's back.
    d.Close();
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_exec(raw, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr);
        char* err = nullptr;
        // The unique index made on its own, without the rows of the table.
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE Finta (Codice TEXT); CREATE UNIQUE INDEX Finta_ind ON Finta (Codice);"
                               "UPDATE sqlite_schema SET tbl_name = 'Movimenti', "
                               "sql = replace(sql, 'Finta (Codice)', 'Movimenti (Codice)') WHERE name = 'Finta_ind';",
                               nullptr, nullptr, &err),
                  SQLITE_OK)
            << err;
        sqlite3_close(raw);
    }
    d = db::Database::Open(path);
    EXPECT_NE(db::checkArchive(d, db::CheckKind::Full, [](qint64, qint64) {}), QStringLiteral("ok"));
    d.Close();

    const QString vuoto = path + QStringLiteral(".vuoto");
    db::Database e = db::Database::Create(vuoto);
    qint64 ultimo = -1, totale = -1;
    EXPECT_EQ(db::checkArchive(e, db::CheckKind::Quick, [&](qint64 f, qint64 t) { ultimo = f, totale = t; }),
              QStringLiteral("ok"));
    EXPECT_EQ(ultimo, totale);
    e.Close();
}

// The check's count sets its own progress handler on the connection: once it ends,
// a step of that connection that runs long is watched again.
TEST_F(Controllo, AfterTheCheckALongStepIsWatchedAgain)
{
    int detti = 0;
    db::SetLongStatementWatch(20, [&] { ++detti; }, [] {});
    const QString lunga = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000000) "
                                         "SELECT count(*) FROM c");
    d.OpenRecordset(lunga);
    EXPECT_GT(detti, 0);
    for (const db::CheckKind tipo : {db::CheckKind::Full, db::CheckKind::Quick}) {
        EXPECT_EQ(db::checkArchive(d, tipo, [](qint64, qint64) {}), QStringLiteral("ok"));
        detti = 0;
        d.OpenRecordset(lunga);
        EXPECT_GT(detti, 0);
    }
    db::SetLongStatementWatch(0, {}, {});
}
