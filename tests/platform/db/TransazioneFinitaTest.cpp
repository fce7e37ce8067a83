// A transaction the engine ends by itself after an error (a full disk):
// nothing of it runs on outside it, and the message says what happened.
#include "DbFixture.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace err = db::err;

namespace {

// The error raised by f (number 0 when none).
db::DbError erroreDi(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::DbError& e) {
        return e;
    }
    return db::DbError(0, QString());
}

int righe(const QString& path)
{
    db::Database altra = db::Database::Open(path);
    db::Recordset rs = altra.OpenRecordset(QStringLiteral("SELECT count(*) FROM Pieno"));
    return db::toLong(rs.Fields(0));
}

}  // namespace

TEST_F(DbTest, AFullDiskEndsTheTransactionAndNothingRunsOutsideItUntilRollback)
{
    d.Execute(QStringLiteral("CREATE TABLE Pieno (x BLOB)"));
    d.Execute(QStringLiteral("INSERT INTO Pieno VALUES (zeroblob(100))"));
    // The file may grow by a few pages only: the engine answers "full".
    sqlite3_exec(d.handle(), "PRAGMA max_page_count = 12", nullptr, nullptr, nullptr);
    d.BeginTrans();
    d.Execute(QStringLiteral("DELETE FROM Pieno"));
    db::DbError pieno = erroreDi([&] {
        for (int i = 0; i < 100; ++i)
            d.Execute(QStringLiteral("INSERT INTO Pieno VALUES (zeroblob(3000))"));
    });
    ASSERT_EQ(pieno.number(), err::DiskError);
    EXPECT_TRUE(pieno.transactionEnded());
    EXPECT_TRUE(pieno.description().startsWith(QStringLiteral("Disco pieno"))) << pieno.description().toStdString();
    EXPECT_TRUE(pieno.description().contains(QFileInfo(path).absolutePath()));
    EXPECT_FALSE(pieno.description().contains(QStringLiteral("database or disk is full")));
    EXPECT_TRUE(d.TransactionEnded());
    EXPECT_TRUE(d.InTransaction());

    // Neither a write, nor a read, nor a script, nor the commit runs in the
    // engine's own autocommit.
    for (const auto& passo : std::vector<std::function<void()>>{
             [&] { d.Execute(QStringLiteral("INSERT INTO Pieno VALUES (zeroblob(1))")); },
             [&] { d.OpenRecordset(QStringLiteral("SELECT * FROM Pieno")); },
             [&] { d.Execute(QStringLiteral("DELETE FROM Pieno; DELETE FROM Pieno")); },
             [&] { d.CommitTrans(); }}) {
        const db::DbError e = erroreDi(passo);
        EXPECT_EQ(e.number(), err::NoTransaction);
        EXPECT_TRUE(e.transactionEnded());
    }
    EXPECT_EQ(righe(path), 1);  // the deletion went with the rest

    d.Rollback();
    EXPECT_FALSE(d.TransactionEnded());
    EXPECT_FALSE(d.InTransaction());
    sqlite3_exec(d.handle(), "PRAGMA max_page_count = 100000", nullptr, nullptr, nullptr);
    d.BeginTrans();
    d.Execute(QStringLiteral("INSERT INTO Pieno VALUES (zeroblob(10))"));
    d.CommitTrans();
    EXPECT_EQ(righe(path), 2);
}

TEST_F(DbTest, AnErrorThatLeavesTheTransactionOpenIsNotMarkedEnded)
{
    d.BeginTrans();
    const db::DbError e = erroreDi([&] { d.Execute(QStringLiteral("SELEC 1")); });
    EXPECT_EQ(e.number(), err::SyntaxError);
    EXPECT_FALSE(e.transactionEnded());
    EXPECT_FALSE(d.TransactionEnded());
    d.Execute(QStringLiteral("CREATE TABLE Dopo (x)"));
    d.CommitTrans();
    EXPECT_TRUE(d.TableExists(QStringLiteral("Dopo")));
}
