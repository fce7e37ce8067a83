#pragma once
// A test that cuts a run short: this test program is started again in a
// child on one test, which prints "VIA" when the run under test begins; the
// child is killed with SIGKILL the given milliseconds later, or left to end.

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <utility>
#include <vector>

namespace test {

struct EsitoFiglio {
    QByteArray uscita;  // what the child printed
    QByteArray errori;
    qint64 durata = 0;  // milliseconds from "VIA" to its end
};

// Runs the test "filtro" of this program in a child with the variables
// added to its environment; killed ms milliseconds after "VIA" (never when
// ms < 0).
inline EsitoFiglio AvviaFiglio(const QString& filtro, const std::vector<std::pair<QString, QString>>& variabili,
                               int ms)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [nome, valore] : variabili)
        env.insert(nome, valore);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
    EXPECT_TRUE(p.waitForStarted(20000));
    EsitoFiglio e;
    while (!e.uscita.contains("VIA\n") && p.waitForReadyRead(20000))
        e.uscita += p.readAllStandardOutput();
    EXPECT_TRUE(e.uscita.contains("VIA\n")) << e.uscita.toStdString();
    QElapsedTimer t;
    t.start();
    if (ms >= 0) {
        QThread::usleep(ulong(ms) * 1000);
        ::kill(pid_t(p.processId()), SIGKILL);
    }
    EXPECT_TRUE(p.waitForFinished(60000));
    e.durata = t.elapsed();
    e.uscita += p.readAllStandardOutput();
    e.errori = p.readAllStandardError();
    return e;
}

}  // namespace test
