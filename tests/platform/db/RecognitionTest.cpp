// Files that are not archives are refused untouched; a read-only open after a
// crash plays the journal back.
#include "DbFixture.h"

#include <QCryptographicHash>
#include <QFile>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace err = db::err;
using db::OpenMode;

namespace {

// An unopenable file gives a marker text instead of failing, so a file that vanishes between two
// readings shows up as a difference in the comparison.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// An SQLite database made without this layer, by the given statements.
void foreignDatabase(const QString& path, const char* sql)
{
    sqlite3* h = nullptr;
    // A failed ASSERT returns from this helper only; the calling test records the failure and goes
    // on.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(h);
}

}  // namespace

TEST_F(DbTest, FilesThatAreNotArchivesAreRefusedAndLeftAsTheyWere)
{
    d.Close();
    const QString vuoto = dir.filePath(QStringLiteral("vuoto/Archivio.mdb"));
    const QString senzaTabelle = dir.filePath(QStringLiteral("senzatabelle.mdb"));
    const QString altrui = dir.filePath(QStringLiteral("altrui.mdb"));
    const QString testo = dir.filePath(QStringLiteral("testo.mdb"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("vuoto")));
    {
        // Opening for writing and closing at once leaves a file of zero bytes.
        QFile f(vuoto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Setting user_version makes SQLite write its header page, so this file is a valid database,
    // not an empty one, yet holds no table.
    foreignDatabase(senzaTabelle, "PRAGMA user_version = 7");
    foreignDatabase(altrui, "CREATE TABLE Clienti(Nome TEXT); INSERT INTO Clienti VALUES ('Rossi');"
                            "CREATE TABLE ondaris_sys_meta(key TEXT, value)");
    {
        QFile f(testo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    for (const QString& p : {vuoto, senzaTabelle, altrui, testo}) {
        const QByteArray prima = contentOf(p);
        for (OpenMode m : {OpenMode::Shared, OpenMode::ReadOnly, OpenMode::Exclusive}) {
            SCOPED_TRACE(p.toStdString() + " mode " + std::to_string(int(m)));
            try {
                db::Database::Open(p, m);
                // Reached only when Open did not throw; the failure is not fatal, so the remaining
                // modes and files are still tried.
                ADD_FAILURE() << "opened as an archive";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.number(), err::UnrecognizedFormat);
                EXPECT_TRUE(e.description().startsWith(QStringLiteral("Formato di database non riconosciuto")));
            }
            // Asked after each refusal: an Open that throws must not leave the file held.
            EXPECT_FALSE(db::Database::FileInUso(p));
        }
        EXPECT_EQ(errorOf([&] { db::Database::CompactDatabase(p, p + QStringLiteral(".copia")); }),
                  err::UnrecognizedFormat);
        EXPECT_FALSE(QFile::exists(p + QStringLiteral(".copia")));
        EXPECT_EQ(contentOf(p), prima) << p.toStdString();
        EXPECT_FALSE(QFile::exists(p + QStringLiteral("-journal")));
    }
    // An archive of this layer, even one without tables of its own, opens.
    EXPECT_NO_THROW(db::Database::Open(path, OpenMode::ReadOnly));
}

TEST_F(DbTest, AReadOnlyOpenAfterACrashPlaysTheJournalBack)
{
    makeArticoli();
    addArticolo(QStringLiteral("OMB"), 10);
    d.Close();
    // Taken after Close, so it is the committed state on disk; closing before the fork also keeps
    // the child from inheriting an open SQLite connection.
    const QByteArray prima = contentOf(path);

    // A program dies in the middle of a save that had already written into the file.
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        sqlite3* h = nullptr;
        if (sqlite3_open(QFile::encodeName(path).constData(), &h) != SQLITE_OK)
            _exit(2);
        // With a cache of one page SQLite has to spill changed pages into the file before any
        // commit, saving the old ones in the journal first. The 400 rows of 2000 random bytes,
        // about 800 kB, make sure that happens.
        sqlite3_exec(h, "PRAGMA cache_size = 1; BEGIN; UPDATE Articoli SET Prezzo = 99;"
                        "CREATE TABLE Zavorra(x); "
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                        "INSERT INTO Zavorra SELECT randomblob(2000) FROM n;",
                     nullptr, nullptr, nullptr);
        // Unlike exit, this runs no destructors or exit handlers copied from the parent, so the
        // journal stays behind.
        _exit(0);  // no commit, no rollback, nothing closed
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    // A status of 2 means the child could not open the archive.
    ASSERT_EQ(WEXITSTATUS(stato), 0);
    // Without a leftover journal and a changed file, the read-only open below would have nothing
    // to play back.
    ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal")));
    ASSERT_NE(contentOf(path), prima);  // the half save reached the file

    db::Database r = db::Database::Open(path, OpenMode::ReadOnly);
    db::Recordset rs = r.OpenRecordset(QStringLiteral("SELECT Prezzo FROM Articoli"));
    ASSERT_FALSE(rs.Eof());
    // 10 is the committed price; 99 would mean the dead program's update survived.
    EXPECT_DOUBLE_EQ(db::toDouble(rs[QStringLiteral("Prezzo")]), 10);
    EXPECT_FALSE(r.TableExists(QStringLiteral("Zavorra")));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
}
