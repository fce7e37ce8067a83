// The lock file across processes: in-use check, connected computers,
// exclusive opens, and no stale entry after a crash. The other computers are
// this test program started again as a helper that holds the archive open.
#include "DbFixture.h"

#include <QCoreApplication>
#include <QProcess>

#include <string>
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
