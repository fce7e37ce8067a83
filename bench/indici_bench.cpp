// The first start of the large establishment's archive without the indexes
// added since it was made, while another desk saves every 200 ms: how long the
// start takes and how long each of that desk's saves waited for the archive.
//
//     bench_indici_bench [--stagioni=10] [--per-tabella] [--sottofondo [--lettura-lunga=40[,85...]]]
//
// --per-tabella also measures the earlier way, every table's indexes in one
// transaction, on a copy of its own. --sottofondo measures instead the
// background pass while a third desk makes backups (one every few seconds,
// each a read of the whole archive) and a second desk reads one entry every
// 100 ms and saves every 200 ms: the longest wait of its reads and saves. The other desk is a connection of its
// own on a thread, which retries a busy save with the error routine's pauses
// and gives up after its busy wait (core::AttesaOccupato()). Those desks are
// on another computer, whose connection stays open until they have been
// measured; then it closes, and the time the pass takes to make what it left
// for that moment is measured too.
//
// --lettura-lunga=S measures instead the program's start (the login window
// shown, as at a real start, its activation running the version check)
// beside another desk, a process of its own on another computer, that holds
// one read of S seconds (its own backup) from before the start, then reads
// one entry every 100 ms for 30 s more and leaves the archive. The login
// window is activated again every 3 s meanwhile, as it is when a notice or
// a message in front of it goes. Told: when the login was usable, how often
// the alignment's notice came back, how long that desk's reads waited (those
// over 250 ms beside the commits of the pass at that moment), how long after
// it left every index was made, and this process's peak memory. Several
// values (40,85) run one after the other, each on a copy of its own.
#include "ArchivioBench.h"
#include "ArchivioGrande.h"

#include "archive/CompletamentoIndici.h"
#include "archive/ProceduraTabella.h"
#include "archive/VersioneArchivio.h"
#include "core/Errori.h"
#include "platform/system/Folders.h"
#include "platform/ui/Form.h"
#include "startup/Accesso.h"
#include "startup/F_AvvioSelezioneUtente.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <sqlite3.h>
#include <sys/resource.h>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class AltraPostazione {
public:
    explicit AltraPostazione(QString file, int periodoMs = 200, bool legge = false,
                             const std::atomic<bool>* backup = nullptr)
        : inBackup(backup), file_(std::move(file)), periodoMs_(periodoMs), legge_(legge), filo_([this] { Salva(); })
    {
    }
    ~AltraPostazione() { Ferma(); }
    void Ferma()
    {
        stop_ = true;
        if (filo_.joinable())
            filo_.join();
    }
    std::vector<qint64> attese;
    std::vector<qint64> atteseBackup;  // of the tries made while a backup ran (see inBackup)
    int rinunce = 0;
    const std::atomic<bool>* inBackup = nullptr;

private:
    void Salva()
    {
        db::Database d;
        while (!d.IsOpen()) {
            try {
                d = db::Database::Open(file_);
            } catch (const db::DbError&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        // Numbered across every desk of the run: each save's row is new.
        static std::atomic<int> contatore{0};
        int n = 0;
        while (!stop_) {
            QElapsedTimer attesa;
            attesa.start();
            bool fatto = false;
            bool toccaBackup = false;
            for (int tentativo = 1; !stop_; ++tentativo) {
                toccaBackup = toccaBackup || (inBackup && *inBackup);
                try {
                    if (legge_) {
                        db::Recordset rs = d.OpenRecordset(S("select * from TabellaIngressi where Indice = ?"),
                                                           {1 + (n++ * 7919) % 800000});
                        (void)rs.Eof();
                    } else {
                        d.BeginTrans();
                        d.Execute(S("insert into Variabili (NomeVar, ValoreNumerico) values (?, ?)"),
                                  {S("AltraPostazione%1").arg(++contatore), n++});
                        d.CommitTrans();
                    }
                    toccaBackup = toccaBackup || (inBackup && *inBackup);
                    fatto = true;
                    break;
                } catch (const db::DbError& e) {
                    try {
                        if (d.InTransaction())
                            d.Rollback();
                    } catch (...) {
                    }
                    if (e.number() != db::err::Locked && e.number() != db::err::ExclusiveElsewhere)
                        throw;
                    if (attesa.elapsed() > core::AttesaOccupato() * 1000)
                        break;
                    std::this_thread::sleep_for(
                        std::chrono::microseconds(qint64(core::PausaOccupato(tentativo) * 1e6)));
                }
            }
            if (stop_)
                break;
            // A read that waited past a quarter of a second is told when it ended,
            // to be set beside the pass's log (QT_MESSAGE_PATTERN="%{time process} %{message}").
            if (legge_ && fatto && attesa.elapsed() > 250)
                qInfo("read waited %lld ms%s", static_cast<long long>(attesa.elapsed()),
                      toccaBackup ? " (a backup ran)" : "");
            if (fatto && toccaBackup)
                atteseBackup.push_back(attesa.elapsed());
            else if (fatto)
                attese.push_back(attesa.elapsed());
            else
                ++rinunce;
            std::this_thread::sleep_for(std::chrono::milliseconds(periodoMs_));
        }
    }
    QString file_;
    int periodoMs_;
    bool legge_;
    std::atomic<bool> stop_{false};
    std::thread filo_;
};

// A copy of the kept archive without the secondary indexes.
QString CopiaSenzaIndici(const QString& kept, const QString& nome)
{
    const QString file = QFileInfo(kept).absolutePath() + S("/") + nome;
    QFile::remove(file);
    QFile::remove(file + S(".lck"));
    if (!QFile::copy(kept, file)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(kept));
        std::exit(1);
    }
    db::Database d = db::Database::Open(file);
    QStringList vecchi;
    d.ForEachRow(S("SELECT sqlname FROM ondaris_sys_indexes WHERE is_primary = 0 AND is_unique = 0"), {},
                 [&](const db::Row& r) { vecchi << r.Text(0); });
    for (const QString& i : vecchi)
        d.Execute(S("DROP INDEX \"%1\"").arg(i));
    d.Execute(S("DELETE FROM ondaris_sys_indexes WHERE is_primary = 0 AND is_unique = 0"));
    std::fprintf(stderr, "%s: %lld indexes dropped\n", qPrintable(nome), static_cast<long long>(vecchi.size()));
    d.Close();
    return file;
}

void Attese(const char* cosa, std::vector<qint64> a, int rinunce)
{
    std::sort(a.begin(), a.end());
    auto q = [&](double p) { return a.empty() ? 0 : a[std::min(a.size() - 1, size_t(p * double(a.size())))]; };
    std::printf("  %s: %zu, wait median %lld ms, p95 %lld ms, p99 %lld ms, max %lld ms, gave up %d\n", cosa, a.size(),
                static_cast<long long>(q(0.5)), static_cast<long long>(q(0.95)), static_cast<long long>(q(0.99)),
                static_cast<long long>(a.empty() ? 0 : a.back()), rinunce);
}

// A third desk's backups: one after another with pausaMs between them, each
// one read of the whole archive, until stopped.
class Backup {
public:
    Backup(QString file, int pausaMs) : file_(std::move(file)), pausaMs_(pausaMs), filo_([this] { Esegui(); }) {}
    ~Backup() { Ferma(); }
    void Ferma()
    {
        stop_ = true;
        if (filo_.joinable())
            filo_.join();
    }
    std::vector<qint64> durate;
    std::atomic<bool> inCorso{false};

private:
    void Esegui()
    {
        const QString dst = file_ + S(".backup");
        while (!stop_) {
            for (int i = 0; i < pausaMs_ / 50 && !stop_; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (stop_)
                break;
            QFile::remove(dst);
            QElapsedTimer t;
            t.start();
            inCorso = true;
            try {
                db::Database::BackupDatabase(file_, dst, 60000);
                durate.push_back(t.elapsed());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "backup: %s\n", e.what());
            }
            inCorso = false;
            QFile::remove(dst);
        }
    }
    QString file_;
    int pausaMs_;
    std::atomic<bool> stop_{false};
    std::thread filo_;
};

void Riporta(const char* come, qint64 ms, AltraPostazione& altra, const QString& file)
{
    std::vector<qint64> a = altra.attese;
    std::sort(a.begin(), a.end());
    auto q = [&](double p) { return a.empty() ? 0 : a[std::min(a.size() - 1, size_t(p * double(a.size())))]; };
    db::Database d = db::Database::Open(file);
    const int mancanti = int(archive::IndiciDaAggiungere(d).size());
    std::printf("%-28s start %6.1f s | other desk: %zu saves, wait median %lld ms, p95 %lld ms, max %lld ms, "
                "gave up %d | indexes left %d\n",
                come, double(ms) / 1000.0, a.size(), static_cast<long long>(q(0.5)), static_cast<long long>(q(0.95)),
                static_cast<long long>(a.empty() ? 0 : a.back()), altra.rinunce, mancanti);
    std::fflush(stdout);
}


qint64 Adesso() { return QDateTime::currentMSecsSinceEpoch(); }

// This process's peak memory so far (VmHWM), in MB.
double PiccoMB()
{
    QFile f(S("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& riga : f.readAll().split('\n'))
            if (riga.startsWith("VmHWM:"))
                return riga.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The other desk of --lettura-lunga, in a process of its own: one read
// transaction held letturaS seconds, another connection reading one entry
// every 100 ms meanwhile and for restaS seconds after, each read retried as
// the error routine retries it. It writes "pronta" once the long read holds
// the archive, then one line per read that waited over 250 ms ("attesa
// <end, ms since the epoch> <ms>"), then "fine <reads> <longest> <over 1 s>".
int AltraPostazioneLunga(const QString& file, int letturaS, int restaS)
{
    db::Database lunga;
    while (!lunga.IsOpen()) {
        try {
            lunga = db::Database::Open(file);
        } catch (const db::DbError&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    sqlite3* h = lunga.handle();
    while (sqlite3_exec(h, "BEGIN; SELECT count(*) FROM TabellaIngressi", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::printf("pronta\n");
    std::fflush(stdout);
    const qint64 fineLettura = Adesso() + qint64(letturaS) * 1000;
    const qint64 fine = fineLettura + qint64(restaS) * 1000;
    db::Database d = db::Database::Open(file);
    int letture = 0, oltreSecondo = 0, n = 0;
    qint64 massima = 0;
    bool lungaInCorso = true;
    while (Adesso() < fine) {
        if (lungaInCorso && Adesso() >= fineLettura) {
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
            lungaInCorso = false;
            std::printf("lettura-finita %lld\n", static_cast<long long>(Adesso()));
            std::fflush(stdout);
        }
        QElapsedTimer attesa;
        attesa.start();
        for (int tentativo = 1;; ++tentativo) {
            try {
                db::Recordset rs = d.OpenRecordset(S("select * from TabellaIngressi where Indice = ?"),
                                                   {1 + (n++ * 7919) % 800000});
                (void)rs.Eof();
                break;
            } catch (const db::DbError& e) {
                if (e.number() != db::err::Locked && e.number() != db::err::ExclusiveElsewhere)
                    throw;
                std::this_thread::sleep_for(std::chrono::microseconds(qint64(core::PausaOccupato(tentativo) * 1e6)));
            }
        }
        const qint64 ms = attesa.elapsed();
        ++letture;
        massima = std::max(massima, ms);
        if (ms > 1000)
            ++oltreSecondo;
        if (ms > 250) {
            std::printf("attesa %lld %lld\n", static_cast<long long>(Adesso()), static_cast<long long>(ms));
            std::fflush(stdout);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    d.Close();
    lunga.Close();
    std::printf("fine %d %lld %d\n", letture, static_cast<long long>(massima), oltreSecondo);
    std::fflush(stdout);
    return 0;
}

// The commits of the pass, as it logs them: name, end (ms since the epoch),
// duration, bytes.
struct Commit {
    QString nome;
    qint64 fine = 0, ms = 0, byte = 0;
    qint64 intero = 0;  // the whole index, from the test that the archive is free to the commit's end
};
std::mutex commitM;
std::vector<Commit> commitFatti;
QtMessageHandler gestorePrecedente = nullptr;
void RegistraCommit(QtMsgType tipo, const QMessageLogContext& c, const QString& testo)
{
    static const QRegularExpression re(S("^(\\S+) committed in (\\d+) ms, (\\d+) bytes$"));
    static const QRegularExpression intero(S("^(\\S+) 0 (\\d+) ms$"));
    if (c.category && qstrcmp(c.category, "ondaris.archive.indici") == 0) {
        const QRegularExpressionMatch m = re.match(testo);
        if (m.hasMatch()) {
            std::lock_guard<std::mutex> l(commitM);
            commitFatti.push_back({m.captured(1), Adesso(), m.captured(2).toLongLong(), m.captured(3).toLongLong()});
        }
        const QRegularExpressionMatch i = intero.match(testo);
        if (i.hasMatch()) {
            std::lock_guard<std::mutex> l(commitM);
            for (auto k = commitFatti.rbegin(); k != commitFatti.rend(); ++k)
                if (k->nome == i.captured(1)) {
                    k->intero = i.captured(2).toLongLong();
                    break;
                }
        }
        if (tipo == QtDebugMsg)
            return;
    }
    if (gestorePrecedente)
        gestorePrecedente(tipo, c, testo);
}

// The start beside the other desk's long read of letturaS seconds.
void AvvioBesideLetturaLunga(const QString& kept, int letturaS)
{
    const QString file = CopiaSenzaIndici(kept, S("senza-indici-lettura.mdb"));
    const int totale = int(archive::LeggiIndiciDaAggiungere(file, 60000).size());
    grande::Apri(file);
    SilenziaErroriBench();
    const QString cartellaProgramma = QFileInfo(file).absolutePath() + S("/programma-lettura");
    QDir().mkpath(cartellaProgramma);
    sys::SetProgramFolder(cartellaProgramma);
    startup::ScriviPercorsoArchivio(file);
    {
        std::lock_guard<std::mutex> l(commitM);
        commitFatti.clear();
    }

    QProcess altra;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(S("ONDARIS_COMPUTERNAME"), S("POSTAZIONE-2"));
    altra.setProcessEnvironment(env);
    altra.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const int restaS = 30;
    altra.start(QCoreApplication::applicationFilePath(),
                {S("--altra-postazione=%1,%2,%3").arg(file).arg(letturaS).arg(restaS)});
    QByteArray uscita;
    while (!uscita.contains("pronta\n")) {
        if (!altra.waitForReadyRead(60000)) {
            std::fprintf(stderr, "the other desk did not start\n");
            std::exit(1);
        }
        uscita += altra.readAll();
    }

    struct Avvisi : QObject {
        int volte = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && o->objectName() == QLatin1String("F_AllineamentoInCorso"))
                ++volte;
            return false;
        }
    } avvisi;
    qApp->installEventFilter(&avvisi);

    const qint64 inizio = Adesso();
    auto& f = ui::Forms::get<startup::F_AvvioSelezioneUtente>();
    f.Show();
    const qint64 pronta = Adesso() - inizio;
    const int avvisiAllAvvio = avvisi.volte;
    const bool accediAttivo = f.Accedi->Enabled();
    // While the other desk is there: the window's messages run, and it is
    // activated again every 3 s; the longest the window was held is kept.
    qint64 tenutaMassima = 0, ultimaAttivazione = Adesso();
    while (altra.state() != QProcess::NotRunning) {
        QElapsedTimer t;
        t.start();
        if (Adesso() - ultimaAttivazione >= 3000 && ui::Forms::IsLoaded<startup::F_AvvioSelezioneUtente>()) {
            QEvent attivazione(QEvent::WindowActivate);
            QApplication::sendEvent(&f, &attivazione);
            ultimaAttivazione = Adesso();
        }
        QApplication::processEvents();
        tenutaMassima = std::max<qint64>(tenutaMassima, t.elapsed());
        altra.waitForFinished(50);
        uscita += altra.readAll();
    }
    uscita += altra.readAll();
    const qint64 andata = Adesso();
    const double piccoConAltra = PiccoMB();
    const int mancantiAllUscita = int(archive::LeggiIndiciDaAggiungere(file, 60000).size());
    while (archive::CompletamentoIndiciInCorso())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const qint64 fatti = Adesso() - andata;
    qApp->removeEventFilter(&avvisi);
    const int mancanti = int(archive::LeggiIndiciDaAggiungere(file, 60000).size());

    std::printf("start beside another desk's read of %d s (%d indexes lacking): login usable after %.1f s (Accedi %s), "
                "the notice shown %d time(s) at the start and %d time(s) after it, the window held at most %lld ms "
                "while the other desk was there\n",
                letturaS, totale, double(pronta) / 1000.0, accediAttivo ? "enabled" : "disabled", avvisiAllAvvio,
                avvisi.volte - avvisiAllAvvio, static_cast<long long>(tenutaMassima));
    qint64 fineLettura = 0;
    for (const QByteArray& riga : uscita.split('\n')) {
        const QList<QByteArray> c = riga.split(' ');
        if (c.value(0) == "lettura-finita")
            fineLettura = c.value(1).toLongLong();
        if (c.value(0) == "fine")
            std::printf("  the other desk's reads every 100 ms: %s, longest wait %s ms, over 1 s %s\n",
                        c.value(1).constData(), c.value(2).constData(), c.value(3).constData());
    }
    {
        std::lock_guard<std::mutex> l(commitM);
        for (const QByteArray& riga : uscita.split('\n')) {
            const QList<QByteArray> c = riga.split(' ');
            if (c.value(0) != "attesa")
                continue;
            const qint64 fine = c.value(1).toLongLong(), ms = c.value(2).toLongLong();
            QString durante;
            for (const Commit& k : commitFatti)
                if (k.fine >= fine - ms && k.fine - k.ms <= fine)
                    durante += S(" %1 (%2 ms, %3 MB)").arg(k.nome).arg(k.ms).arg(double(k.byte) / 1e6, 0, 'f', 1);
            std::printf("  a read waited %lld ms at %.1f s%s:%s\n", static_cast<long long>(ms),
                        double(fine - inizio) / 1000.0,
                        fineLettura && fine - ms < fineLettura ? " (during the long read)" : "",
                        durante.isEmpty() ? " beside no commit of the pass" : qPrintable(durante));
        }
        qint64 commitMassimo = 0, byteMassimi = 0;
        for (const Commit& k : commitFatti)
            if (k.fine < andata) {
                commitMassimo = std::max(commitMassimo, k.ms);
                byteMassimi = std::max(byteMassimi, k.byte);
            }
        std::printf("  commits while the other desk was there: longest %lld ms, largest %.1f MB\n",
                    static_cast<long long>(commitMassimo), double(byteMassimi) / 1e6);
        const Commit* lungo = nullptr;
        for (const Commit& k : commitFatti)
            if (k.fine >= andata && (!lungo || k.intero > lungo->intero))
                lungo = &k;
        if (lungo)
            std::printf("  after it left, the longest index: %s, %.1f MB, %lld ms in all, its commit %lld ms\n",
                        qPrintable(lungo->nome), double(lungo->byte) / 1e6, static_cast<long long>(lungo->intero),
                        static_cast<long long>(lungo->ms));
    }
    std::printf("  the other desk gone at %.1f s with %d indexes lacking: every index made %.1f s later "
                "(indexes left %d); peak memory %.0f MB while it was there, %.0f MB in all\n",
                double(andata - inizio) / 1000.0, mancantiAllUscita, double(fatti) / 1000.0, mancanti, piccoConAltra,
                PiccoMB());
    std::fflush(stdout);
    ui::Forms::UnloadAll();
    QFile::remove(file);
    QFile::remove(file + S(".lck"));
}
}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--altra-postazione=", 19) == 0) {
            QCoreApplication app(argc, argv);
            const QStringList a = QString::fromLocal8Bit(argv[i] + 19).split(QLatin1Char(','));
            return AltraPostazioneLunga(a.value(0), a.value(1).toInt(), a.value(2).toInt());
        }
    int stagioni = 10;
    bool perTabella = false, sottofondo = false;
    std::vector<int> lettureLunghe;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--lettura-lunga=", 16) == 0)
            for (const QString& v : QString::fromLocal8Bit(argv[i] + 16).split(QLatin1Char(',')))
                lettureLunghe.push_back(std::max(1, v.toInt()));
        if (std::strncmp(argv[i], "--stagioni=", 11) == 0)
            stagioni = qBound(1, std::atoi(argv[i] + 11), 10);
        else if (std::strcmp(argv[i], "--per-tabella") == 0)
            perTabella = true;
        else if (std::strcmp(argv[i], "--sottofondo") == 0)
            sottofondo = true;
    }
    QApplication app(argc, argv);
    ui::ScriptedDialogs silenzio([](const QString&) {});
    const QString kept = grande::Archivio(stagioni);
    std::fprintf(stderr, "Archive: %s, %.0f MB\n", qPrintable(kept), QFileInfo(kept).size() / 1e6);

    if (perTabella) {
        const QString file = CopiaSenzaIndici(kept, S("senza-indici-tabella.mdb"));
        AltraPostazione altra(file);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        QElapsedTimer t;
        t.start();
        {
            db::Database d = db::Database::Open(file);
            for (const archive::DefinizioneTabella& tab : archive::TabelleArchivio())
                archive::AggiungiIndiciMancanti(d, tab);
        }
        const qint64 ms = t.elapsed();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        altra.Ferma();
        Riporta("one transaction per table", ms, altra, file);
        QFile::remove(file);
    }

    if (sottofondo && !lettureLunghe.empty()) {
        QLoggingCategory::setFilterRules(S("ondaris.archive.indici.debug=true"));
        gestorePrecedente = qInstallMessageHandler(&RegistraCommit);
        for (int s : lettureLunghe)
            AvvioBesideLetturaLunga(kept, s);
        return 0;
    }

    if (sottofondo) {
        const QString file = CopiaSenzaIndici(kept, S("senza-indici-sottofondo.mdb"));
        grande::Apri(file);
        SilenziaErroriBench();
        // The other desks run on other computers, each keeping its connection
        // to the archive open as a running program does.
        const QByteArray nome = qgetenv("ONDARIS_COMPUTERNAME");
        qputenv("ONDARIS_COMPUTERNAME", "POSTAZIONE-2");
        db::Database altriComputer = db::Database::Open(file);
        if (nome.isEmpty())
            qunsetenv("ONDARIS_COMPUTERNAME");
        else
            qputenv("ONDARIS_COMPUTERNAME", nome);
        const auto mancanti = [&] { return archive::LeggiIndiciDaAggiungere(file, 60000); };
        const std::vector<archive::IndiceMancante> daFare = mancanti();
        // The same desks first without the pass, for as long as a few backups.
        {
            Backup backup(file, 4000);
            AltraPostazione lettore(file, 100, true, &backup.inCorso);
            AltraPostazione altra(file, 200, false, &backup.inCorso);
            std::this_thread::sleep_for(std::chrono::milliseconds(30000));
            backup.Ferma();
            lettore.Ferma();
            altra.Ferma();
            Attese("without the pass: reads every 100 ms, beside no backup", lettore.attese, 0);
            Attese("without the pass: reads every 100 ms, during a backup", lettore.atteseBackup, lettore.rinunce);
            Attese("without the pass: saves every 200 ms, beside no backup", altra.attese, 0);
        }
        auto backup = std::make_unique<Backup>(file, 4000);
        auto lettore = std::make_unique<AltraPostazione>(file, 100, true, &backup->inCorso);
        auto altra = std::make_unique<AltraPostazione>(file, 200, false, &backup->inCorso);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        QElapsedTimer t;
        t.start();
        archive::CompletaIndiciInSottofondo(file, daFare);
        // While the other computers are there: until the pass has done all it
        // may (nothing more made for 30 s) or everything.
        int rimasti = int(daFare.size());
        QElapsedTimer fermo;
        fermo.start();
        while (archive::CompletamentoIndiciInCorso() && fermo.elapsed() < 30000) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            const int ora = int(mancanti().size());
            if (ora != rimasti) {
                rimasti = ora;
                fermo.restart();
            }
        }
        const qint64 ms = t.elapsed() - (archive::CompletamentoIndiciInCorso() ? fermo.elapsed() : 0);
        backup->Ferma();
        lettore->Ferma();
        altra->Ferma();
        rimasti = int(mancanti().size());
        std::printf("background pass of %zu indexes beside another computer's desks and backups: %.1f s, indexes left for when "
                    "they leave %d, %zu backups (",
                    daFare.size(), double(ms) / 1000.0, rimasti, backup->durate.size());
        for (qint64 b : backup->durate)
            std::printf(" %.1f s", double(b) / 1000.0);
        std::printf(" )\n");
        Attese("reads every 100 ms, beside no backup", lettore->attese, 0);
        Attese("reads every 100 ms, during a backup", lettore->atteseBackup, lettore->rinunce);
        Attese("saves every 200 ms, beside no backup", altra->attese, 0);
        Attese("saves every 200 ms, during a backup (they wait for its end)", altra->atteseBackup, altra->rinunce);
        backup.reset();
        lettore.reset();
        altra.reset();
        // The other computers leave: the pass makes what it left.
        altriComputer.Close();
        t.restart();
        while (archive::CompletamentoIndiciInCorso())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::printf("the other computers gone: the %d indexes left made in %.1f s, indexes left %d\n", rimasti,
                    double(t.elapsed()) / 1000.0, int(mancanti().size()));
        QFile::remove(file);
        return 0;
    }

    const QString file = CopiaSenzaIndici(kept, S("senza-indici.mdb"));
    grande::Apri(file);
    SilenziaErroriBench();
    AltraPostazione altra(file);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QElapsedTimer t;
    t.start();
    archive::ControllaVersioneDatabase(core::VersioneProgramma);
    const qint64 ms = t.elapsed();
    while (archive::CompletamentoIndiciInCorso())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    altra.Ferma();
    Riporta("one index per transaction", ms, altra, file);
    ui::Forms::UnloadAll();
    QFile::remove(file);
    return 0;
}
