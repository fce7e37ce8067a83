// Opening, modes, passwords, transactions and compaction.
#include "DbFixture.h"

#include <QFile>

namespace err = db::err;
using db::OpenMode;

// Drives real archive files through opening, password checks, modes, transactions and compaction,
// and pins the error number of the refusals. The fixture hands over an archive already created and
// open in d, so a test that needs the file free closes d first. Refusals go through errorOf, which
// gives 0 when nothing is raised, so a missing error shows as a mismatch. Handles opened in a test
// hold the file until closed or destroyed, and later checks count on that: moving a Close changes
// the numbers expected.
TEST_F(DbTest, OpeningAndCreatingTellTheReasonOfAFailure)
{
    // Closing leaves the archive made by SetUp on disk: that file makes the first Create fail as
    // existing and lets the Open further down succeed.
    d.Close();
    // The folder itself is absent here, which gives InvalidPath; a missing file inside a folder
    // that exists gives FileNotFound instead.
    const QString missingFolder = dir.filePath(QStringLiteral("nessuna/Archivio.mdb"));
    EXPECT_EQ(errorOf([&] { db::Database::Create(path); }), err::DatabaseExists);
    EXPECT_EQ(errorOf([&] { db::Database::Create(missingFolder); }), err::InvalidPath);
    EXPECT_EQ(errorOf([&] { db::Database::Open(missingFolder); }), err::InvalidPath);
    EXPECT_EQ(errorOf([&] { db::Database::Open(dir.filePath(QStringLiteral("manca.mdb"))); }), err::FileNotFound);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("manca.mdb"))));  // opening never creates

    QFile junk(dir.filePath(QStringLiteral("testo.mdb")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    // Closing writes out what QFile still buffers, so the open below meets all 4096 bytes.
    junk.close();
    // Caught by hand rather than through errorOf, because the description is checked as well as
    // the number.
    try {
        db::Database::Open(junk.fileName());
        ADD_FAILURE() << "opened a text file";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), err::UnrecognizedFormat);
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_FALSE(db::Database::FileInUso(junk.fileName()));  // the failed open left nothing held

    db::Database ok = db::Database::Open(path);
    EXPECT_TRUE(ok.IsOpen());
    EXPECT_EQ(ok.Name(), path);
    EXPECT_EQ(errorOf([&] { ok.Execute(QStringLiteral("SELEC 1")); }), err::SyntaxError);
    EXPECT_EQ(errorOf([&] { ok.OpenRecordset(QStringLiteral("SELECT * FROM Nessuna")); }), err::TableNotFound);
    // Two values for one placeholder: a surplus value is an error, not something dropped in
    // silence.
    EXPECT_EQ(errorOf([&] { ok.Execute(QStringLiteral("SELECT ?"), {1, 2}); }), err::ParameterCount);
    EXPECT_EQ(errorOf([&] { ok.Execute(QStringLiteral("SELECT nessunafunzione(1)")); }), err::UndefinedFunction);
    EXPECT_EQ(db::errorDescription(err::Locked), QStringLiteral("Impossibile aggiornare. Attualmente bloccato da un altro utente."));
}

TEST_F(DbTest, PasswordIsCheckedAgainstTheStoredHash)
{
    const QString p = dir.filePath(QStringLiteral("ArchivioLogUtenti.mdb"));
    // Create returns an open database; closing it in the same statement frees the file for the raw
    // read and the exclusive open below.
    db::Database::Create(p, QStringLiteral("segreta")).Close();
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("segreta"));  // only a salted hash is kept
    f.close();
    EXPECT_EQ(errorOf([&] { db::Database::Open(p); }), err::WrongPassword);
    // Differs from the right password in the case of one letter, so the check must not fold case.
    EXPECT_EQ(errorOf([&] { db::Database::Open(p, OpenMode::Exclusive, QStringLiteral("Segreta")); }), err::WrongPassword);
    EXPECT_TRUE(db::Database::Open(p, OpenMode::Exclusive, QStringLiteral("segreta")).IsOpen());
    // The database opened on the line above was a temporary: its destructor alone must have
    // released the file, as no Close was called.
    EXPECT_FALSE(db::Database::FileInUso(p));

    // A hash made with heavier parameters than today's still verifies.
    db::Database::Open(p, OpenMode::Shared, QStringLiteral("segreta"))
        .Execute(QStringLiteral("UPDATE ondaris_sys_meta SET value = ?1 WHERE key = 'password'"),
                 {QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$9YchPXOvwikJAO0HScnJBw$"
                                 "xrvO9U4kaOQ3M77U4/T81LWte07fl0dxCb7fjsoNrGs")});
    // The stored row now holds the hash of another password. The old one failing and the new one
    // passing shows that the open checks what the file holds at that moment.
    EXPECT_EQ(errorOf([&] { db::Database::Open(p, OpenMode::Shared, QStringLiteral("segreta")); }), err::WrongPassword);
    EXPECT_TRUE(db::Database::Open(p, OpenMode::Shared, QStringLiteral("vecchia")).IsOpen());
}

TEST_F(DbTest, ModesReadOnlyAndExclusive)
{
    makeArticoli();
    addArticolo(QStringLiteral("A"), 1);
    d.Close();

    db::Database ro = db::Database::Open(path, OpenMode::ReadOnly);
    EXPECT_EQ(ro.OpenRecordset(QStringLiteral("SELECT * FROM Articoli")).RecordCount(), 1);
    db::Recordset rs = ro.OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    EXPECT_FALSE(rs.Updatable());
    EXPECT_EQ(errorOf([&] { rs.Edit(); }), err::NotUpdatable);
    EXPECT_EQ(errorOf([&] { ro.Execute(QStringLiteral("DELETE FROM Articoli")); }), err::NotUpdatable);

    // Held read-only: an exclusive open is refused; shared ones are not.
    EXPECT_TRUE(db::Database::FileInUso(path));
    EXPECT_EQ(errorOf([&] { db::Database::Open(path, OpenMode::Exclusive); }), err::FileInUse);
    db::Database other = db::Database::Open(path);
    // Closed before ro, so that the FileInUso check after ro.Close() finds no holder left.
    other.Close();
    ro.Close();
    EXPECT_FALSE(db::Database::FileInUso(path));

    db::Database ex = db::Database::Open(path, OpenMode::Exclusive);
    // The number tells which side is exclusive: FileInUse when an exclusive request meets other
    // holders, ExclusiveElsewhere when a shared or read-only request meets an exclusive one.
    EXPECT_EQ(errorOf([&] { db::Database::Open(path); }), err::ExclusiveElsewhere);
    EXPECT_EQ(errorOf([&] { db::Database::Open(path, OpenMode::ReadOnly); }), err::ExclusiveElsewhere);
    ex.Execute(QStringLiteral("UPDATE Articoli SET Prezzo = 2"));
    ex.Close();
    // The update wrote a whole 2, but Prezzo is a Double field and reads back as 2.0. Opening anew
    // also shows that the change reached the file.
    EXPECT_EQ(db::Database::Open(path).OpenRecordset(QStringLiteral("SELECT Prezzo FROM Articoli"))[QStringLiteral("Prezzo")],
              QVariant(2.0));
}

TEST_F(DbTest, TransactionsCommitRollBackAndNest)
{
    makeArticoli();
    d.BeginTrans();
    addArticolo(QStringLiteral("A"), 1);
    d.BeginTrans();
    addArticolo(QStringLiteral("B"), 1);
    d.Rollback();  // only the inner part
    d.CommitTrans();
    EXPECT_FALSE(d.InTransaction());
    // The inner Rollback and the outer CommitTrans closed both levels, so one more commit has
    // nothing to end.
    EXPECT_EQ(errorOf([&] { d.CommitTrans(); }), err::NoTransaction);
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT Codice FROM Articoli")).RecordCount(), 1);

    {
        // The guard rolls back in its destructor unless Commit was called. addArticolo works on
        // the same d, so its rows belong to this transaction.
        db::Transaction t(d);
        addArticolo(QStringLiteral("C"), 1);
        addArticolo(QStringLiteral("D"), 1);
        // leaves without Commit: a save that fails half way changes nothing
    }
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT Codice FROM Articoli")).RecordCount(), 1);
    {
        db::Transaction t(d);
        addArticolo(QStringLiteral("E"), 1);
        t.Commit();
    }
    // A from the first part and E from this one; B, C and D were rolled back.
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT Codice FROM Articoli")).RecordCount(), 2);

    // Another connection writing: BEGIN is refused at once as locked.
    db::Database other = db::Database::Open(path);
    other.BeginTrans();
    other.Execute(QStringLiteral("UPDATE Articoli SET Prezzo = 3"));
    EXPECT_EQ(errorOf([&] { d.BeginTrans(); }), err::Locked);
    EXPECT_EQ(errorOf([&] { d.Execute(QStringLiteral("UPDATE Articoli SET Prezzo = 4")); }), err::Locked);
    // Ends the write lock held by the other connection. The same UPDATE refused above now passes
    // and leaves Prezzo at 4 for the check on the open set.
    other.CommitTrans();
    d.Execute(QStringLiteral("UPDATE Articoli SET Prezzo = 4"));

    // A reader never keeps a lock between statements: a set stays open while
    // another connection writes.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    other.Execute(QStringLiteral("UPDATE Articoli SET Prezzo = 5"));
    // Still 4, not 5: the set shows the row as it was read before the other connection wrote.
    EXPECT_EQ(rs[QStringLiteral("Prezzo")], QVariant(4.0));
}

TEST_F(DbTest, CompactionCopiesEverythingAndRefusesWhileInUse)
{
    makeArticoli();
    for (int i = 0; i < 20; ++i)
        addArticolo(QStringLiteral("K%1").arg(i), i);
    // Prices run from 0 to 19 and Qta was left Null, so the rows priced 0 to 9 go and ten stay,
    // numbered 11 to 20.
    d.Execute(QStringLiteral("DELETE FROM Articoli WHERE Qta IS NULL AND Prezzo < 10"));
    const QString dst = dir.filePath(QStringLiteral("010724.mdb"));
    // The test's own open d is enough to count as in use.
    EXPECT_EQ(errorOf([&] { db::Database::CompactDatabase(path, dst); }), err::CompactInUse);
    d.Close();
    EXPECT_EQ(errorOf([&] { db::Database::CompactDatabase(dir.filePath(QStringLiteral("manca.mdb")), dst); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { db::Database::CompactDatabase(path, path); }), err::DatabaseExists);

    db::Database::CompactDatabase(path, dst);
    EXPECT_EQ(errorOf([&] { db::Database::CompactDatabase(path, dst); }), err::DatabaseExists);
    db::Database c = db::Database::Open(dst);
    EXPECT_EQ(c.GetTableDef(QStringLiteral("Articoli")).indexes.size(), 2u);
    EXPECT_EQ(c.OpenRecordset(QStringLiteral("SELECT * FROM Articoli")).RecordCount(), 10);
    // The counter goes on after the highest number ever given.
    db::Recordset rs = c.OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    rs.AddNew();
    EXPECT_EQ(rs[QStringLiteral("Indice")], QVariant(21));
    rs.CancelUpdate();

    // A protected archive compacts with its password and keeps it.
    const QString log = dir.filePath(QStringLiteral("Log.mdb"));
    db::Database::Create(log, QStringLiteral("pw")).Close();
    const QString logCopy = dir.filePath(QStringLiteral("Log2.mdb"));
    EXPECT_EQ(errorOf([&] { db::Database::CompactDatabase(log, logCopy); }), err::WrongPassword);
    // Must not raise: had the refused attempt left a file at logCopy, this would stop with
    // DatabaseExists.
    db::Database::CompactDatabase(log, logCopy, QStringLiteral("pw"));
    EXPECT_EQ(errorOf([&] { db::Database::Open(logCopy); }), err::WrongPassword);
}
