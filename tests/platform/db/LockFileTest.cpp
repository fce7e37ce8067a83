// The lock file across processes: in-use check, connected computers,
// exclusive opens, and no stale entry after a crash. The other computers are
// this test program started again as a helper that holds the archive open.
#include "DbFixture.h"
#include "support/figlio.h"

#include <QCoreApplication>
#include <QProcess>

#include <QElapsedTimer>
#include <QFile>

#include <QFileInfo>

#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace err = db::err;
using db::Database;

namespace {

// Started with ONDARIS_DB_HOLD set, the program opens that archive (mode from
// ONDARIS_DB_HOLD_MODE), says "ready" and holds it until its input closes.
struct HelperMode {
    HelperMode()
    {
        const QByteArray path = qgetenv("ONDARIS_DB_HOLD");
        if (path.isEmpty())
            return;
        const QByteArray mode = qgetenv("ONDARIS_DB_HOLD_MODE");
        std::string reply = "ready\n";
        Database d;
        try {
            d = Database::Open(QString::fromLocal8Bit(path), mode == "exclusive" ? db::OpenMode::Exclusive
                                                             : mode == "readonly" ? db::OpenMode::ReadOnly
                                                                                  : db::OpenMode::Shared);
        } catch (const db::DbError& e) {
            reply = "error " + std::to_string(e.number()) + "\n";
        }
        if (::write(1, reply.data(), reply.size()) < 0)
            _exit(2);
        char c;
        while (::read(0, &c, 1) > 0) {
        }
        d.Close();
        _exit(0);
    }
} helperMode;

// Started with ONDARIS_DB_CHURN set, the program opens and closes that
// archive for ONDARIS_DB_CHURN_MS milliseconds, exclusively and shared in
// turn, and checks that the opens exclude each other as they should: an
// exclusive holder creates "<archive>.solo" (which must not exist yet) and
// removes it before closing, a shared holder must never see it. It prints
// "<violations> <exclusive opens> <shared opens>".
struct ChurnMode {
    ChurnMode()
    {
        const QByteArray path = qgetenv("ONDARIS_DB_CHURN");
        if (path.isEmpty())
            return;
        const QString archive = QString::fromLocal8Bit(path);
        const QByteArray solo = path + ".solo";
        const qint64 ms = qEnvironmentVariableIntValue("ONDARIS_DB_CHURN_MS");
        QElapsedTimer clock;
        clock.start();
        long violations = 0, exclusive = 0, shared = 0;
        for (int i = 0; clock.elapsed() < ms; ++i) {
            const bool solo_turn = i % 2 == 0;
            try {
                Database d = Database::Open(archive, solo_turn ? db::OpenMode::Exclusive : db::OpenMode::Shared);
                if (solo_turn) {
                    const int fd = ::open(solo.constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
                    if (fd < 0) {
                        ++violations;
                    } else {
                        ::close(fd);
                        ::usleep(200);
                        ::unlink(solo.constData());
                    }
                    ++exclusive;
                } else {
                    if (::access(solo.constData(), F_OK) == 0)
                        ++violations;
                    ++shared;
                }
                d.Close();
            } catch (const db::DbError& e) {
                if (e.number() != db::err::FileInUse && e.number() != db::err::ExclusiveElsewhere
                    && e.number() != db::err::Locked)
                    ++violations;
            }
        }
        const std::string reply =
            std::to_string(violations) + " " + std::to_string(exclusive) + " " + std::to_string(shared) + "\n";
        if (::write(1, reply.data(), reply.size()) < 0)
            _exit(2);
        _exit(0);
    }
} churnMode;

class Holder {
public:
    Holder(const QString& path, const QString& computer, const char* mode = "shared")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ONDARIS_DB_HOLD"), path);
        env.insert(QStringLiteral("ONDARIS_DB_HOLD_MODE"), QLatin1String(mode));
        env.insert(QStringLiteral("ONDARIS_COMPUTERNAME"), computer);
        p_.setProcessEnvironment(env);
        p_.start(QCoreApplication::applicationFilePath(), {});
        if (p_.waitForStarted(10000) && p_.waitForReadyRead(10000))
            reply_ = QString::fromLatin1(p_.readLine()).trimmed();
    }
    ~Holder()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished(10000);
        }
    }
    const QString& reply() const { return reply_; }
    void quit()  // closes the archive and ends normally
    {
        p_.closeWriteChannel();
        p_.waitForFinished(10000);
    }
    void crash()
    {
        p_.kill();
        p_.waitForFinished(10000);
    }

private:
    QProcess p_;
    QString reply_;
};

class LockFileTest : public DbTest {
protected:
    void SetUp() override
    {
        saved_ = qgetenv("ONDARIS_COMPUTERNAME");
        qputenv("ONDARIS_COMPUTERNAME", "PC-CASSA");
        DbTest::SetUp();
        d.Close();
    }
    void TearDown() override
    {
        if (saved_.isEmpty())
            qunsetenv("ONDARIS_COMPUTERNAME");
        else
            qputenv("ONDARIS_COMPUTERNAME", saved_);
    }
    static QStringList sorted(QStringList l)
    {
        l.sort();
        return l;
    }
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }

private:
    QByteArray saved_;
};

}  // namespace

TEST_F(LockFileTest, ComputersHoldingTheArchiveAreListedOnceAndCrashesLeaveNoEntry)
{
    EXPECT_TRUE(Database::ConnectedComputers(path).isEmpty());
    EXPECT_FALSE(Database::FileInUso(path));

    Holder uno(path, QStringLiteral("PC-UNO"), "readonly");
    ASSERT_EQ(uno.reply(), QStringLiteral("ready"));
    Holder due(path, QStringLiteral("PC-DUE"));
    ASSERT_EQ(due.reply(), QStringLiteral("ready"));
    // An idle handle elsewhere makes the archive in use here, with nothing held here.
    EXPECT_TRUE(Database::FileInUso(path));
    EXPECT_EQ(sorted(Database::ConnectedComputers(path)), (QStringList{QStringLiteral("PC-DUE"), QStringLiteral("PC-UNO")}));

    {
        Database a = Database::Open(path);
        Database b = Database::Open(path, db::OpenMode::ReadOnly);
        EXPECT_EQ(sorted(Database::ConnectedComputers(path)),
                  (QStringList{QStringLiteral("PC-CASSA"), QStringLiteral("PC-DUE"), QStringLiteral("PC-UNO")}));
        EXPECT_EQ(errorOf([&] { Database::Open(path, db::OpenMode::Exclusive); }), err::FileInUse);
    }
    uno.crash();
    EXPECT_EQ(Database::ConnectedComputers(path), QStringList{QStringLiteral("PC-DUE")});
    due.quit();
    EXPECT_TRUE(Database::ConnectedComputers(path).isEmpty());
    EXPECT_FALSE(Database::FileInUso(path));
    // A new holder takes a freed record and is listed under its own name.
    Holder tre(path, QStringLiteral("PC-TRE"));
    ASSERT_EQ(tre.reply(), QStringLiteral("ready"));
    EXPECT_EQ(Database::ConnectedComputers(path), QStringList{QStringLiteral("PC-TRE")});
}

TEST_F(LockFileTest, ExclusiveOpensAcrossProcesses)
{
    {
        Holder ex(path, QStringLiteral("PC-UNO"), "exclusive");
        ASSERT_EQ(ex.reply(), QStringLiteral("ready"));
        EXPECT_TRUE(Database::FileInUso(path));
        EXPECT_EQ(errorOf([&] { Database::Open(path); }), err::ExclusiveElsewhere);
        EXPECT_EQ(errorOf([&] { Database::Open(path, db::OpenMode::Exclusive); }), err::FileInUse);
        EXPECT_EQ(errorOf([&] { Database::CompactDatabase(path, dir.filePath(QStringLiteral("copia.mdb"))); }),
                  err::CompactInUse);
        ex.crash();
    }
    Database mine = Database::Open(path, db::OpenMode::Exclusive);
    Holder refused(path, QStringLiteral("PC-DUE"));
    EXPECT_EQ(refused.reply(), QStringLiteral("error 3356"));
    EXPECT_EQ(Database::ConnectedComputers(path), QStringList{QStringLiteral("PC-CASSA")});
}

TEST_F(LockFileTest, TheLastHandleToCloseRemovesTheRegistryAndARefusedFileGetsNone)
{
    const QString lck = path + QStringLiteral(".lck");
    for (db::OpenMode mode : {db::OpenMode::Shared, db::OpenMode::ReadOnly, db::OpenMode::Exclusive}) {
        Database a = Database::Open(path, mode);
        EXPECT_TRUE(QFile::exists(lck));
        a.Close();
        EXPECT_FALSE(QFile::exists(lck)) << int(mode);
    }
    {
        Database a = Database::Open(path);
        Database b = Database::Open(path, db::OpenMode::ReadOnly);
        a.Close();  // another handle holds it: the registry stays, with it
        EXPECT_TRUE(QFile::exists(lck));
        EXPECT_EQ(Database::ConnectedComputers(path), QStringList{QStringLiteral("PC-CASSA")});
        EXPECT_EQ(errorOf([&] { Database::Open(path, db::OpenMode::Exclusive); }), err::FileInUse);
    }
    EXPECT_FALSE(QFile::exists(lck));

    // Files refused at open: another kind of file, a wrong password, a copy
    // made by a compaction or an online backup.
    const QString altro = dir.filePath(QStringLiteral("altro.mdb"));
    {
        QFile f(altro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("non un archivio");
    }
    EXPECT_EQ(errorOf([&] { Database::Open(altro); }), err::UnrecognizedFormat);
    const QString protetto = dir.filePath(QStringLiteral("protetto.mdb"));
    Database::Create(protetto, QStringLiteral("segreta")).Close();
    EXPECT_EQ(errorOf([&] { Database::Open(protetto, db::OpenMode::ReadOnly, QStringLiteral("altra")); }),
              err::WrongPassword);
    Database::CompactDatabase(path, dir.filePath(QStringLiteral("compatto.mdb")));
    Database::BackupDatabase(path, dir.filePath(QStringLiteral("010624.mdb")));
    Database::Open(dir.filePath(QStringLiteral("010624.mdb")), db::OpenMode::ReadOnly).Close();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.lck")}, QDir::Files), QStringList{});
}

TEST_F(LockFileTest, ProcessesOpeningAndClosingAtOnceStillExcludeEachOther)
{
    // Three processes open and close the archive as fast as they can, while
    // each last close removes the registry: an exclusive open never meets
    // another holder, and every process gets its turns.
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ONDARIS_DB_CHURN"), path);
        env.insert(QStringLiteral("ONDARIS_DB_CHURN_MS"), QStringLiteral("1500"));
        env.insert(QStringLiteral("ONDARIS_COMPUTERNAME"), QStringLiteral("PC-%1").arg(i));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
        procs.push_back(std::move(p));
    }
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(30000));
        const QStringList n = QString::fromLatin1(p->readAllStandardOutput()).split(QLatin1Char(' '));
        ASSERT_EQ(n.size(), 3);
        EXPECT_EQ(n[0].toInt(), 0) << "violations";
        EXPECT_GT(n[1].toInt(), 0) << "exclusive opens";
        EXPECT_GT(n[2].toInt(), 0) << "shared opens";
    }
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".lck")));
}

// Anything that can write the shared folder can leave something else at the
// lock file's name, also while a desk holds the archive. Every open is then
// refused with the file named, at once; the in-use check answers "in use"
// (a restore must not replace the archive under that desk) and the count of
// computers finds none; no byte of the archive or of any other file changes.
TEST_F(LockFileTest, WhatIsNotARegularLockFileOfItsOwnRefusesEveryOpenAndNothingIsWritten)
{
    const QString lck = path + QStringLiteral(".lck");
    const QByteArray l = QFile::encodeName(lck);
    const QString altro = dir.filePath(QStringLiteral("altro.txt"));
    const QString assente = dir.filePath(QStringLiteral("assente.txt"));
    {
        QFile f(altro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("un altro file\n").repeated(20));
    }
    const QString modello = dir.filePath(QStringLiteral("modello.mdb"));
    ASSERT_TRUE(QFile::copy(path, modello));
    const QByteArray a = QFile::encodeName(path), o = QFile::encodeName(altro), n = QFile::encodeName(assente);
    struct Caso {
        const char* nome;
        std::function<int()> metti;
    } casi[] = {
        {"link to the archive", [&] { return ::symlink(a.constData(), l.constData()); }},
        {"link to another file", [&] { return ::symlink(o.constData(), l.constData()); }},
        {"link to no file", [&] { return ::symlink(n.constData(), l.constData()); }},
        {"second name of the archive", [&] { return ::link(a.constData(), l.constData()); }},
        {"FIFO", [&] { return ::mkfifo(l.constData(), 0666); }},
        {"folder", [&] { return ::mkdir(l.constData(), 0777); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        Holder uno(path, QStringLiteral("PC-UNO"));
        ASSERT_EQ(uno.reply(), QStringLiteral("ready"));
        // The holder's own file is moved away and the entry put in its place.
        ASSERT_TRUE(QFile::rename(lck, lck + QStringLiteral(".tenuto")));
        ASSERT_EQ(c.metti(), 0) << std::strerror(errno);
        const QByteArray archivio = contents(path), altroPrima = contents(altro);
        const std::optional<QByteArray> risposta = test::EntroIlLimite(10000, [&] {
            QStringList r;
            // The checks of the backup and of the login first, as they meet it.
            r << (Database::FileInUso(path) ? QStringLiteral("in use") : QStringLiteral("free"));
            r << QString::number(Database::ConnectedComputers(path).size());
            for (db::OpenMode mode : {db::OpenMode::Shared, db::OpenMode::Exclusive, db::OpenMode::ReadOnly}) {
                try {
                    Database::Open(path, mode).Close();
                    r << QStringLiteral("opened");
                } catch (const db::DbError& e) {
                    r << QStringLiteral("%1 %2").arg(e.number()).arg(
                        e.description().startsWith(QStringLiteral("Impossibile usare il file di blocco dell'archivio \"")
                                                   + lck + QStringLiteral("\": non è un file normale"))
                            ? QStringLiteral("named")
                            : e.description());
                }
            }
            return r.join(QLatin1Char('\n')).toUtf8();
        });
        EXPECT_EQ(risposta.value_or("still waiting after 10 s").toStdString(), "in use\n0\n3050 named\n3050 named\n3050 named");
        EXPECT_TRUE(contents(path) == archivio) << "the archive was written";
        EXPECT_TRUE(contents(altro) == altroPrima) << "the other file was written";
        EXPECT_FALSE(QFileInfo::exists(assente)) << "a file was made where the link leads";
        uno.quit();
        // Once the entry is gone the archive opens, whole.
        EXPECT_EQ(QFileInfo(lck).isDir() ? ::rmdir(l.constData()) : ::unlink(l.constData()), 0) << "entry removed";
        QFile::remove(lck + QStringLiteral(".tenuto"));
        QFile::remove(assente);
        std::string integrita;
        try {
            Database d = Database::Open(path);
            integrita = d.OpenRecordset(QStringLiteral("PRAGMA integrity_check")).Fields(0).toString().toStdString();
        } catch (const db::DbError& e) {
            integrita = e.what();
        }
        EXPECT_EQ(integrita, "ok");
        // The next entry meets the archive as it was made.
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(modello, path));
    }
}

// A lock file grown long (2 GB, sparse) under a desk that holds it is read
// only as far as the slots of the computers go: listing them, checking the
// archive in use and the closes take no longer than with a short one.
TEST_F(LockFileTest, ALongLockFileIsReadOnlyAsFarAsTheComputersSlotsGo)
{
    const QString lck = path + QStringLiteral(".lck");
    Holder uno(path, QStringLiteral("PC-UNO"));
    ASSERT_EQ(uno.reply(), QStringLiteral("ready"));
    {
        QFile f(lck);
        ASSERT_TRUE(f.resize(qint64(2) * 1024 * 1024 * 1024));
    }
    const std::optional<QByteArray> risposta = test::EntroIlLimite(10000, [&] {
        Database mia = Database::Open(path);
        const QStringList nomi = sorted(Database::ConnectedComputers(path));
        const bool inUso = Database::FileInUso(path);
        mia.Close();
        return (nomi.join(QLatin1Char(',')) + (inUso ? QStringLiteral(" in use") : QStringLiteral(" free"))).toUtf8();
    });
    EXPECT_EQ(risposta.value_or("still at work after 10 s").toStdString(), "PC-CASSA,PC-UNO in use");
    EXPECT_EQ(QFileInfo(lck).size(), qint64(2) * 1024 * 1024 * 1024);
    uno.quit();
    EXPECT_FALSE(QFile::exists(lck));  // the last to close removes it, long as it is
    EXPECT_FALSE(Database::FileInUso(path));
}
