// The online backup: a consistent copy while other handles stay open.
#include "DbFixture.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <utility>
#include <vector>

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

// A copy that tells how far it is goes in steps, and is still one copy under
// one read lock: another handle's commit between two steps waits for the end,
// and the count grows to the whole archive.
TEST_F(DbTest, OnlineBackupToldAsItGoesIsStillOneConsistentCopy)
{
    makeArticoli();
    d.Execute(QStringLiteral("CREATE TABLE Grande (Dati BLOB)"));
    d.Execute(QStringLiteral("INSERT INTO Grande VALUES (zeroblob(24000000))"));
    addArticolo(QStringLiteral("PRIMA"), 1);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    const QString dst = dir.filePath(QStringLiteral("copia.mdb"));
    std::vector<std::pair<qint64, qint64>> conteggi;
    int scrittureDurante = 0;
    db::Database::BackupDatabase(path, dst, 10000, [&](qint64 fatti, qint64 totale) {
        conteggi.emplace_back(fatti, totale);
        if (fatti > 0 && fatti < totale) {
            const int rc = sqlite3_exec(h, "INSERT INTO Articoli (Codice, Prezzo) VALUES ('DURANTE', 2)", nullptr,
                                        nullptr, nullptr);
            if (rc == SQLITE_OK)
                ++scrittureDurante;
        }
    });
    EXPECT_EQ(scrittureDurante, 0);
    ASSERT_GE(conteggi.size(), 3u);
    const qint64 totale = QFileInfo(path).size();
    for (size_t i = 0; i < conteggi.size(); ++i) {
        EXPECT_EQ(conteggi[i].second, totale);
        if (i > 0)
            EXPECT_GE(conteggi[i].first, conteggi[i - 1].first);
    }
    EXPECT_EQ(conteggi.front().first, 0);
    EXPECT_EQ(conteggi.back().first, totale);
    // The lock is given back: the other handle writes again.
    EXPECT_EQ(sqlite3_exec(h, "INSERT INTO Articoli (Codice, Prezzo) VALUES ('DOPO', 3)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
    db::Database c = db::Database::Open(dst);
    db::Recordset rs = c.OpenRecordset(QStringLiteral("SELECT Codice FROM Articoli ORDER BY Codice"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Fields(0).toString(), QStringLiteral("PRIMA"));
}
