// The executable starts headless, shows its start-up window on a new archive and ends cleanly.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Launch, StartsHeadlessAndEndsCleanly)
{
    const QString bin = qEnvironmentVariable("ONDARIS_BIN_DIR") + QStringLiteral("/ondaris");
    // The archive and the per-user files go to a home of the test's own.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ONDARIS_HOME"), home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ONDARIS_QUIT_AFTER_MS"), QStringLiteral("500"));
    p.setProcessEnvironment(env);
    p.start(bin, {});
    ASSERT_TRUE(p.waitForStarted(10000)) << bin.toStdString();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}
