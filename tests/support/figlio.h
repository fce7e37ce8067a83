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

#include <algorithm>
#include <atomic>
#include <functional>
#include <csignal>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace test {

struct EsitoFiglio {
    QByteArray uscita;  // what the child printed
    QByteArray errori;
    qint64 durata = 0;  // milliseconds from "VIA" to its end
    bool finito = false;  // ended by itself with code 0 (not killed, crashed or stopped by a sanitizer)
};

// Runs the test "filtro" of this program in a child with the variables
// added to its environment; killed ms milliseconds after "VIA" (never when
// ms < 0).
// Starts the test "filtro" of this program in `p`, the variables added to its environment.
inline void Avvia(QProcess& p, const QString& filtro, const std::vector<std::pair<QString, QString>>& variabili)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [nome, valore] : variabili)
        env.insert(nome, valore);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
    EXPECT_TRUE(p.waitForStarted(20000));
}

inline EsitoFiglio AvviaFiglio(const QString& filtro, const std::vector<std::pair<QString, QString>>& variabili,
                               int ms)
{
    QProcess p;
    Avvia(p, filtro, variabili);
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

// Runs the test "filtro" of this program in one child per list of variables,
// all at the same time, and waits up to `attesaMs` for every one to end (a
// child still running then is killed). The results are in the lists' order.
inline std::vector<EsitoFiglio> AvviaFigliInsieme(
    const QString& filtro, const std::vector<std::vector<std::pair<QString, QString>>>& variabili, int attesaMs)
{
    std::vector<std::unique_ptr<QProcess>> figli;
    QElapsedTimer t;
    t.start();
    for (const auto& lista : variabili) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const auto& [nome, valore] : lista)
            env.insert(nome, valore);
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filtro});
        EXPECT_TRUE(p->waitForStarted(20000));
        figli.push_back(std::move(p));
    }
    std::vector<EsitoFiglio> esiti(figli.size());
    for (size_t i = 0; i < figli.size(); ++i) {
        QProcess& p = *figli[i];
        const int resto = int(std::max<qint64>(1000, attesaMs - t.elapsed()));
        if (!p.waitForFinished(resto)) {
            ADD_FAILURE() << "child " << i << " still running";
            p.kill();
            p.waitForFinished(5000);
        }
        esiti[i].uscita = p.readAllStandardOutput();
        esiti[i].errori = p.readAllStandardError();
        esiti[i].durata = t.elapsed();
        esiti[i].finito = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    return esiti;
}

}  // namespace test

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <functional>

namespace test {

// Runs `corpo` in a forked child whose files may grow to `limite` bytes at
// the most (a write past it fails with no space, as on a full disk) and
// returns what it answered; std::nullopt when the child gave no answer, or
// none within `ms` milliseconds when ms >= 0 (the child is then killed: a
// wait that would hold the test for ever fails it instead).
inline std::optional<QByteArray> InFiglioConLimite(rlim_t limite, const std::function<QByteArray()>& corpo,
                                                   int ms = -1)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(tubo[0]);
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
        const rlimit r{limite, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &r);
        const QByteArray out = corpo();
        const ssize_t scritti = ::write(tubo[1], out.constData(), size_t(out.size()));
        (void)scritti;
        ::_exit(0);
    }
    ::close(tubo[1]);
    QElapsedTimer t;
    t.start();
    QByteArray letto;
    bool inTempo = true;
    for (;;) {
        pollfd p{tubo[0], POLLIN, 0};
        const int resto = ms < 0 ? -1 : int(std::max<qint64>(0, ms - t.elapsed()));
        if (::poll(&p, 1, resto) == 0) {
            inTempo = false;
            ::kill(pid, SIGKILL);
            break;
        }
        char buf[4096];
        const ssize_t n = ::read(tubo[0], buf, sizeof buf);
        if (n <= 0 && !(n < 0 && errno == EINTR))
            break;
        if (n > 0)
            letto.append(buf, int(n));
    }
    ::close(tubo[0]);
    int stato = 0;
    waitpid(pid, &stato, 0);
    if (!inTempo || !WIFEXITED(stato))
        return std::nullopt;
    return letto;
}

// The same without a limit on the files' size: what `corpo` answered within
// `ms` milliseconds.
inline std::optional<QByteArray> EntroIlLimite(int ms, const std::function<QByteArray()>& corpo)
{
    return InFiglioConLimite(RLIM_INFINITY, corpo, ms);
}

}  // namespace test

#include <QFile>

#include <cstdio>
#include <random>
#include <string>

namespace test {

// A line the child prints for the parent ("VIA" as the run under test begins).
inline void Segnala(const QByteArray& riga)
{
    std::printf("%s\n", riga.constData());
    std::fflush(stdout);
}

// The archive each cut-short run starts from: copied aside when made, put
// back before each run with no journal or lock file a killed run left.
class ArchivioDiPartenza {
public:
    explicit ArchivioDiPartenza(const QString& file) : file_(file), modello_(file + QStringLiteral(".partenza"))
    {
        QFile::remove(modello_);
        EXPECT_TRUE(QFile::copy(file_, modello_));
    }
    void Rimetti() const
    {
        for (const char* coda : {"", "-journal", "-wal", "-shm", ".lck"})
            QFile::remove(file_ + QString::fromLatin1(coda));
        EXPECT_TRUE(QFile::copy(modello_, file_));
        QFile(file_).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

private:
    QString file_;
    QString modello_;
};

// Kill offsets drawn at random within a run of `durata` milliseconds; the
// seed goes into each offset's name, and ONDARIS_SEME set to it draws the
// same offsets again.
class MomentiCasuali {
public:
    explicit MomentiCasuali(qint64 durata)
        : seme_(qEnvironmentVariableIsSet("ONDARIS_SEME") ? unsigned(qEnvironmentVariable("ONDARIS_SEME").toUInt())
                                                           : std::random_device{}()),
          caso_(seme_), entro_(0, int(durata))
    {
    }
    int Prossimo() { return entro_(caso_); }
    std::string Nome(int ms) const
    {
        return "seed " + std::to_string(seme_) + ", kill after " + std::to_string(ms) + " ms";
    }

private:
    unsigned seme_;
    std::mt19937 caso_;
    std::uniform_int_distribution<int> entro_;
};

// Runs the test "filtro" of this program in a child, its id given to
// `avviato` (for a peer that kills it at its own moment, setting *ucciso);
// killed here once it prints `segnale` (a question it cannot get past).
// Returns with *ucciso set once the child is gone (nothing else stops it
// within a minute).
inline EsitoFiglio FiglioUcciso(const QString& filtro, const std::vector<std::pair<QString, QString>>& variabili,
                                const std::function<void(qint64)>& avviato, std::atomic<bool>* ucciso,
                                const QByteArray& segnale)
{
    QProcess p;
    Avvia(p, filtro, variabili);
    EsitoFiglio e;
    avviato(p.processId());
    QElapsedTimer attesa;
    attesa.start();
    while (!*ucciso && p.state() == QProcess::Running && attesa.elapsed() < 60000) {
        p.waitForReadyRead(50);
        e.uscita += p.readAllStandardOutput();
        if (e.uscita.contains(segnale) && !ucciso->exchange(true))
            ::kill(pid_t(p.processId()), SIGKILL);
    }
    if (!*ucciso)
        p.kill();
    if (p.state() != QProcess::NotRunning) {
        EXPECT_TRUE(p.waitForFinished(30000));
    }
    e.uscita += p.readAllStandardOutput();
    e.errori = p.readAllStandardError();
    e.finito = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return e;
}

}  // namespace test
