// The executable starts headless, shows its window and ends cleanly.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

TEST(Launch, StartsHeadlessAndEndsCleanly)
{
    const QString bin = qEnvironmentVariable("ONDARIS_BIN_DIR") + QStringLiteral("/ondaris");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ONDARIS_QUIT_AFTER_MS"), QStringLiteral("500"));
    p.setProcessEnvironment(env);
    p.start(bin, {});
    ASSERT_TRUE(p.waitForStarted(10000)) << bin.toStdString();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}
