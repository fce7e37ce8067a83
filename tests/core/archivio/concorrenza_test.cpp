// Ten computers saving on one archive at once: each waits its turn behind the
// busy notice and none gives up.
#include "ArchivioProva.h"


#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace prova {
namespace {

// Runs this same test program ten more times as separate processes that write to one archive. The
// parent test passes the archive path and a computer name through the environment and selects the
// child test with a filter. Each child makes its saves through core::Operazione, reads between
// them, and prints its slowest time. The parent waits for the children, checks their exit codes
// and counts the rows: 10 x 25 = 250 in each of the two tables.
constexpr int Computer = 10;
constexpr int Salvataggi = 25;

// One computer: its saves, each a movement and its cash-book line in one
// transaction that keeps the archive a few milliseconds, with the real pauses
// of the error routine.
TEST(ConcorrenzaFiglio, SalvaSenzaArrendersi)
{
    // The variable is set by the parent test alone, so in an ordinary run of the whole program
    // this test skips itself.
    const QString archivio = qEnvironmentVariable("ONDARIS_ARCHIVIO_CONCORRENZA");
    if (archivio.isEmpty())
        GTEST_SKIP() << "runs only as a process of Concorrenza.DieciComputerSalvanoInsiemeENessunoRinuncia";
    const QString nome = qEnvironmentVariable("ONDARIS_COMPUTERNAME");
    // There is no fixture in the child, so it prepares the globals itself and points them at the
    // parent's archive.
    core::AzzeraValoriGlobali();
    core::PercorsoDatabase = archivio;
    // Starts from the default environment and replaces just the notices; the pause between
    // attempts stays the real one.
    core::AmbienteErrori a = core::AmbienteErroriPredefinito();
    int annullati = 0;
    a.mostraAttendere = [] {};
    a.avvisaAnnullamento = [&](const QString& t) {
        ++annullati;
        std::printf("annullato: %s\n", t.toUtf8().constData());
    };
    a.avvisaInterruzione = [&] { ++annullati; };
    core::ImpostaAmbienteErrori(a);
    qint64 peggiore = 0;
    for (int i = 1; i <= Salvataggi; ++i) {
        QElapsedTimer t;
        t.start();
        const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
            db::Recordset rs;
            // The condition is never true, so the recordset comes back empty whatever the table
            // holds: it serves only to add a row.
            op.Leggi([&] { rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM TabellaMovimentiSpiaggia WHERE 1=0")); });
            op.Scrivi([&] { rs.AddNew(); });
            op.Scrivi([&] { rs.SetField(QStringLiteral("Tipo"), nome); });
            op.Scrivi([&] { rs.SetField(QStringLiteral("Numero"), QString::number(i)); });
            op.Scrivi([&] { rs.Update(); });
            // Keeps the transaction open a little longer, so that saves of different processes
            // really meet.
            QThread::msleep(4);  // the rest of a booking's save
            op.Scrivi([&] {
                op.Db().Execute(QStringLiteral("INSERT INTO TabellaMovimentiSoldi (Tipo, Descrizione, Ingressi) "
                                               "VALUES (?, ?, ?)"),
                                {nome, QString::number(i), 10.0});
            });
        });
        EXPECT_TRUE(ok) << nome.toStdString() << " save " << i;
        // The time covers the whole operation, including waits and repeated attempts.
        peggiore = std::max(peggiore, t.elapsed());
        // Between two saves the computer reads, as the map does.
        core::Esegui([&] {
            db::Database d = db::Database::Open(archivio, db::OpenMode::ReadOnly);
            db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM TabellaMovimentiSpiaggia"));
            while (!rs.Eof())
                rs.MoveNext();
        });
    }
    // A failed expectation here reaches the parent as a non-zero exit code, together with the
    // printed text.
    EXPECT_EQ(annullati, 0);
    // The parent searches for this exact word and the number after it; change both ends together.
    std::printf("peggiore %lld\n", static_cast<long long>(peggiore));
    core::ImpostaAmbienteErrori(core::AmbienteErroriPredefinito());
}

// Adds nothing to the fixture; it gives the test a suite name of its own.
class Concorrenza : public Archivio {};

TEST_F(Concorrenza, DieciComputerSalvanoInsiemeENessunoRinuncia)
{
    // Held by pointer because a QProcess can be neither copied nor moved.
    std::vector<std::unique_ptr<QProcess>> figli;
    for (int c = 1; c <= Computer; ++c) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Added to a copy of the system environment, because the environment set on a process
        // replaces the inherited one.
        env.insert(QStringLiteral("ONDARIS_ARCHIVIO_CONCORRENZA"), core::PercorsoDatabase);
        env.insert(QStringLiteral("ONDARIS_COMPUTERNAME"), QStringLiteral("PC%1").arg(c));
        p->setProcessEnvironment(env);
        // Not waited for here, so the children overlap.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=ConcorrenzaFiglio.SalvaSenzaArrendersi")});
        figli.push_back(std::move(p));
    }
    qint64 peggiore = 0;
    for (auto& p : figli) {
        ASSERT_TRUE(p->waitForFinished(300000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString();
        // "peggiore " is nine characters long, so the number starts at at + 9 and ends at the line
        // break. Without that line the child adds nothing to the figure.
        const int at = int(out.indexOf(QLatin1String("peggiore ")));
        if (at >= 0)
            peggiore = std::max(peggiore, out.mid(at + 9).section(QLatin1Char('\n'), 0, 0).toLongLong());
    }
    EXPECT_EQ(conta(QStringLiteral("SELECT * FROM TabellaMovimentiSpiaggia")), Computer * Salvataggi);
    EXPECT_EQ(conta(QStringLiteral("SELECT * FROM TabellaMovimentiSoldi")), Computer * Salvataggi);
    // Counted per computer as well, so that a surplus of one cannot hide a loss of another.
    for (int c = 1; c <= Computer; ++c)
        EXPECT_EQ(conta(QStringLiteral("SELECT * FROM TabellaMovimentiSoldi WHERE Tipo = ?"), {QStringLiteral("PC%1").arg(c)}),
                  Salvataggi);
    std::printf("[ figure   ] the slowest of %d saves took %lld ms\n", Computer * Salvataggi, static_cast<long long>(peggiore));
}

}  // namespace
}  // namespace prova
