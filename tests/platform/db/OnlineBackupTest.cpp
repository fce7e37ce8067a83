// The online backup: a consistent copy while other handles stay open.
#include "DbFixture.h"

#include <QFile>
#include <sqlite3.h>

namespace err = db::err;

TEST_F(DbTest, OnlineBackupCopiesWhileOpenAndRefusesWhatItCannot)
{
    makeArticoli();
    for (int i = 0; i < 30; ++i)
        addArticolo(QStringLiteral("B%1").arg(i), i);
    const QString dst = dir.filePath(QStringLiteral("copia.mdb"));

    // The archive stays open here, with a pending write of another handle:
    // the copy holds the committed rows only.
    db::Database altro = db::Database::Open(path);
    altro.BeginTrans();
    altro.Execute(QStringLiteral("DELETE FROM Articoli"));
    db::Database::BackupDatabase(path, dst);
    altro.Rollback();
    {
        db::Database c = db::Database::Open(dst);
        EXPECT_EQ(c.OpenRecordset(QStringLiteral("SELECT * FROM Articoli")).RecordCount(), 30);
        EXPECT_EQ(c.GetTableDef(QStringLiteral("Articoli")).indexes.size(), 2u);
        db::Recordset ok = c.OpenRecordset(QStringLiteral("PRAGMA integrity_check"));
        EXPECT_EQ(ok.Fields(0).toString(), QStringLiteral("ok"));
    }

    EXPECT_EQ(errorOf([&] { db::Database::BackupDatabase(path, dst); }), err::DatabaseExists);
    EXPECT_EQ(errorOf([&] { db::Database::BackupDatabase(dir.filePath(QStringLiteral("manca.mdb")), dir.filePath(QStringLiteral("x.mdb"))); }),
              err::FileNotFound);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.mdb"))));
    QFile testo(dir.filePath(QStringLiteral("testo.mdb")));
    ASSERT_TRUE(testo.open(QIODevice::WriteOnly));
    testo.write("non un archivio");
    testo.close();
    EXPECT_EQ(errorOf([&] { db::Database::BackupDatabase(testo.fileName(), dir.filePath(QStringLiteral("y.mdb"))); }),
              err::UnrecognizedFormat);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("y.mdb"))));

    // A writer that holds its commit the whole wait: busy, and no copy left.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString z = dir.filePath(QStringLiteral("z.mdb"));
    EXPECT_EQ(errorOf([&] { db::Database::BackupDatabase(path, z, 100); }), err::Locked);
    EXPECT_FALSE(QFile::exists(z));
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}
