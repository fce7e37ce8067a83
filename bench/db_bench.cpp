// The database layer against raw sqlite3 prepared statements on the same work:
// 10,000 rows added in one transaction, a 600-row set read field by field,
// and a FindFirst over 600 rows. Prints the time ratios (layer / raw). Also
// the count of computers in an archive's lock file, short and 2 GB long.
#include "platform/db/Database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

using db::FieldType;

// Runs the same inserts, reads and searches through the database layer and through plain sqlite3,
// then prints how many times longer the layer takes. One Fixture, built on first use, holds a
// single archive file open both ways, so the two sides work on the same tables and input. The
// _Layer and _Raw endings are more than labels: main pairs the times that Reporter has collected
// by these names. ComputerCount stands apart, with archives of its own and no ratio.
db::FieldDef field(const char* name, FieldType t, int size = 0)
{
    db::FieldDef f;
    f.name = QLatin1String(name);
    f.type = t;
    f.size = size;
    f.allowZeroLength = true;
    return f;
}

// The values of one row, made beforehand so that neither side spends measured time on composing
// them.
struct Input {
    QString codice, descrizione;
    double prezzo;
    int qta;
    QDateTime data;
    bool flag;
};

// The rows depend on i alone, so runs can be compared. Row 400, for example, has code COD00400,
// price 500, quantity 9 (400 % 17), the date 5 February 2024 (400 % 365 = 35 days after 1 January)
// and a true flag.
std::vector<Input> makeInput(int n)
{
    std::vector<Input> v;
    v.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        v.push_back({QStringLiteral("COD%1").arg(i, 5, 10, QLatin1Char('0')),
                     QStringLiteral("Articolo di prova numero %1").arg(i), i * 1.25, i % 17,
                     QDateTime(QDate(2024, 1, 1).addDays(i % 365), QTime(0, 0)), i % 2 == 0});
    return v;
}

// One archive for the whole run: Bench (written) and Lettura (600 rows, read).
struct Fixture {
    // Declared first and so destroyed last: the folder is removed after both connections have
    // gone.
    QTemporaryDir dir;
    QString path;
    db::Database d;
    sqlite3* raw = nullptr;
    // Filled by its initializer before the constructor's body runs, which already picks rows from
    // it.
    std::vector<Input> input = makeInput(10000);

    Fixture()
    {
        path = dir.filePath(QStringLiteral("bench.mdb"));
        d = db::Database::Create(path);
        for (const char* t : {"Bench", "Lettura"}) {
            const QString table = QLatin1String(t);
            d.CreateTable(table, field("Indice", FieldType::AutoLong));
            d.AppendField(table, field("Codice", FieldType::Text, 20));
            d.AppendField(table, field("Descrizione", FieldType::Text, 100));
            d.AppendField(table, field("Prezzo", FieldType::Double));
            d.AppendField(table, field("Qta", FieldType::Long));
            d.AppendField(table, field("Data", FieldType::Date));
            d.AppendField(table, field("Flag", FieldType::Boolean));
            d.AppendField(table, field("Note", FieldType::Memo));
            // The key on Indice is what sets the FindKey pair apart from the Find pair, whose
            // field Codice has no index.
            db::IndexDef pk;
            pk.name = QStringLiteral("PrimaryKey");
            pk.fields = {QStringLiteral("Indice")};
            pk.primary = pk.unique = true;
            d.AppendIndex(table, pk);
        }
        d.BeginTrans();
        // WHERE 0 matches no row; the set is opened only to add to it.
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Lettura WHERE 0"));
        for (int i = 0; i < 600; ++i) {
            // Takes one input row in seven: 0, 7, 14 up to 4193 for i = 599. The codes are
            // therefore all different, and the Find benchmarks repeat this step to look for codes
            // that are present.
            const Input& in = input[size_t(i) * 7 % input.size()];
            rs.AddNew();
            rs.SetField(QStringLiteral("Codice"), in.codice);
            rs.SetField(QStringLiteral("Descrizione"), in.descrizione);
            rs.SetField(QStringLiteral("Prezzo"), in.prezzo);
            rs.SetField(QStringLiteral("Qta"), in.qta);
            rs.SetField(QStringLiteral("Data"), in.data);
            rs.SetField(QStringLiteral("Flag"), in.flag);
            rs.SetField(QStringLiteral("Note"), QStringLiteral("nota"));
            rs.Update();
        }
        d.CommitTrans();
        // Opened after the commit, on the same file, so the raw side finds the tables and the 600
        // rows in place.
        sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        // With a zero timeout a lock held by the other connection gives an error at once, and no
        // waiting slips into the times.
        sqlite3_busy_timeout(raw, 0);
    }
    ~Fixture() { sqlite3_close(raw); }

    // Both insert benchmarks clear the table through the layer, with the clock paused, so they
    // start from the same state.
    void empty() { d.Execute(QStringLiteral("DELETE FROM Bench")); }
};

// The function-local static is built by the first caller. Each benchmark calls this before its
// loop, so the set-up is not measured.
Fixture& fx()
{
    static Fixture f;
    return f;
}

void exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// The length is in bytes, two for each UTF-16 unit. SQLITE_TRANSIENT makes sqlite copy the text,
// which is needed because isoDate returns a temporary that is gone before the statement is
// stepped.
void bindText(sqlite3_stmt* s, int i, const QString& t)
{
    sqlite3_bind_text16(s, i, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
}

// The fixed-width text that the raw insert stores for a date, such as 2024-02-05 00:00:00.
QString isoDate(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// ---- 10,000 rows ----------------------------------------------------------

void Insert_Layer(benchmark::State& st)
{
    Fixture& f = fx();
    for (auto _ : st) {
        st.PauseTiming();
        f.empty();
        st.ResumeTiming();
        // Opening the transaction, opening the set and committing are all measured, as they are
        // part of the work of adding the rows.
        f.d.BeginTrans();
        db::Recordset rs = f.d.OpenRecordset(QStringLiteral("SELECT * FROM Bench WHERE 0"));
        for (const Input& in : f.input) {
            rs.AddNew();
            rs.SetField(QStringLiteral("Codice"), in.codice);
            rs.SetField(QStringLiteral("Descrizione"), in.descrizione);
            rs.SetField(QStringLiteral("Prezzo"), in.prezzo);
            rs.SetField(QStringLiteral("Qta"), in.qta);
            rs.SetField(QStringLiteral("Data"), in.data);
            rs.SetField(QStringLiteral("Flag"), in.flag);
            rs.Update();
        }
        f.d.CommitTrans();
    }
}

void Insert_Raw(benchmark::State& st)
{
    Fixture& f = fx();
    // Prepared once outside the loop and used again for each row, so the raw time holds no parsing
    // of the INSERT.
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(f.raw, "INSERT INTO Bench (Codice, Descrizione, Prezzo, Qta, Data, Flag) VALUES (?,?,?,?,?,?)",
                       -1, &ins, nullptr);
    for (auto _ : st) {
        st.PauseTiming();
        f.empty();
        st.ResumeTiming();
        // IMMEDIATE takes the write lock here and not at the first insert.
        exec(f.raw, "BEGIN IMMEDIATE");
        for (const Input& in : f.input) {
            bindText(ins, 1, in.codice);
            bindText(ins, 2, in.descrizione);
            sqlite3_bind_double(ins, 3, in.prezzo);
            sqlite3_bind_int(ins, 4, in.qta);
            bindText(ins, 5, isoDate(in.data));
            sqlite3_bind_int(ins, 6, in.flag ? 1 : 0);
            sqlite3_step(ins);
            // A stepped statement must be reset before its parameters can be bound again for the
            // next row.
            sqlite3_reset(ins);
        }
        exec(f.raw, "COMMIT");
    }
    sqlite3_finalize(ins);
}

// ---- reading 600 rows -----------------------------------------------------

const char* const kNames[] = {"Indice", "Codice", "Descrizione", "Prezzo", "Qta", "Data", "Flag", "Note"};

void Read_Layer(benchmark::State& st)
{
    Fixture& f = fx();
    // The names become QStrings before the loop, so the layer is timed on its lookup by name and
    // not on this conversion.
    QStringList names;
    for (const char* n : kNames)
        names << QLatin1String(n);
    for (auto _ : st) {
        qint64 total = 0;
        db::Recordset rs = f.d.OpenRecordset(QStringLiteral("SELECT * FROM Lettura"));
        for (; !rs.Eof(); rs.MoveNext()) {
            for (const QString& n : names) {
                const QVariant v = rs.Fields(n);
                // The sum gives the values read a use, and DoNotOptimize keeps the compiler from
                // dropping it.
                total += v.isValid() ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(total);
    }
}

void Read_Raw(benchmark::State& st)
{
    Fixture& f = fx();
    sqlite3_stmt* s = nullptr;
    // The columns are read by position below, so their numbers rely on the order in which Fixture
    // appended the fields, from Indice at 0 to Note at 7.
    sqlite3_prepare_v2(f.raw, "SELECT * FROM Lettura", -1, &s, nullptr);
    for (auto _ : st) {
        qint64 total = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const int indice = sqlite3_column_int(s, 0);
            const QString codice = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
            const QString descr = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
            const double prezzo = sqlite3_column_double(s, 3);
            const int qta = sqlite3_column_int(s, 4);
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 5));
            // Reads len digits from position at without a general date parser. On 2024-02-05
            // 00:00:00, num(5, 2) takes 0 and then 2 and gives 2. It does not check for digits, so
            // the text must have this exact layout.
            auto num = [t](int at, int len) {
                int v = 0;
                for (int i = 0; i < len; ++i)
                    v = v * 10 + (t[at + i] - '0');
                return v;
            };
            const QDateTime data(QDate(num(0, 4), num(5, 2), num(8, 2)), QTime(num(11, 2), num(14, 2), num(17, 2)));
            const bool flag = sqlite3_column_int(s, 6) != 0;
            const QString note = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 7)));
            // Each column goes into the sum, so that none of the conversions above can be left out
            // as unused.
            total += indice + codice.size() + descr.size() + qint64(prezzo) + qta + data.date().day() + flag + note.size();
        }
        sqlite3_reset(s);
        benchmark::DoNotOptimize(total);
    }
    sqlite3_finalize(s);
}

// ---- FindFirst over 600 rows ----------------------------------------------

// The set is ordered, so "first" means first in that order; the criterion
// is on a field without an index. Each run looks for another code.
void Find_Layer(benchmark::State& st)
{
    Fixture& f = fx();
    // Opened once before the loop, so each pass measures the search and not the query.
    db::Recordset rs = f.d.OpenRecordset(QStringLiteral("SELECT * FROM Lettura ORDER BY Descrizione"));
    int k = 0;
    for (auto _ : st) {
        // The index follows the step of 7 used by Fixture: k = 1 gives COD00007 and k = 599 gives
        // COD04193, after which the codes start over.
        const QString code = f.input[size_t((k++ % 600) * 7)].codice;
        rs.FindFirst(QStringLiteral("Codice = ?"), {code});
        benchmark::DoNotOptimize(rs.NoMatch());
    }
}

void Find_Raw(benchmark::State& st)
{
    Fixture& f = fx();
    sqlite3_stmt* s = nullptr;
    // ORDER BY with LIMIT 1 returns the match that comes first by Descrizione, the order of the
    // layer's set.
    sqlite3_prepare_v2(f.raw, "SELECT rowid FROM Lettura WHERE Codice = ? ORDER BY Descrizione LIMIT 1", -1, &s, nullptr);
    int k = 0;
    for (auto _ : st) {
        const QString code = f.input[size_t((k++ % 600) * 7)].codice;
        bindText(s, 1, code);
        qint64 rid = 0;
        if (sqlite3_step(s) == SQLITE_ROW)
            rid = sqlite3_column_int64(s, 0);
        // Ends the current search, so that the next code can be bound; the statement stays
        // prepared.
        sqlite3_reset(s);
        benchmark::DoNotOptimize(rid);
    }
    sqlite3_finalize(s);
}

// On the indexed counter, as in "Indice = n".
void FindKey_Layer(benchmark::State& st)
{
    Fixture& f = fx();
    db::Recordset rs = f.d.OpenRecordset(QStringLiteral("SELECT * FROM Lettura ORDER BY Descrizione"));
    int k = 0;
    for (auto _ : st) {
        // k % 600 + 1 goes from 1 to 600 and then back to 1, so the value never falls to 0.
        rs.FindFirst(QStringLiteral("Indice = ?"), {k++ % 600 + 1});
        benchmark::DoNotOptimize(rs.NoMatch());
    }
}

void FindKey_Raw(benchmark::State& st)
{
    Fixture& f = fx();
    sqlite3_stmt* s = nullptr;
    // The same form as in Find_Raw, but the condition is on the primary key, so sqlite can go to
    // the row through the index.
    sqlite3_prepare_v2(f.raw, "SELECT rowid FROM Lettura WHERE Indice = ? ORDER BY Descrizione LIMIT 1", -1, &s, nullptr);
    int k = 0;
    for (auto _ : st) {
        sqlite3_bind_int(s, 1, k++ % 600 + 1);
        qint64 rid = 0;
        if (sqlite3_step(s) == SQLITE_ROW)
            rid = sqlite3_column_int64(s, 0);
        sqlite3_reset(s);
        benchmark::DoNotOptimize(rid);
    }
    sqlite3_finalize(s);
}

// Collects the time per iteration of every run, for the ratios.
class Reporter : public benchmark::ConsoleReporter {
public:
    // Time per iteration under the full name of the run; a later run with the same name replaces
    // the earlier one.
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            // Runs without iterations have no time to keep. The adjusted time is in the unit of
            // the benchmark, so a ratio holds only because both halves of a pair are registered
            // with the same unit.
            if (r.iterations > 0)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
        // Handing the runs on keeps the usual console table.
        ConsoleReporter::ReportRuns(runs);
    }
};

// The login's count of computers and the in-use check of the backup beside
// an archive held open, whose lock file is as the program leaves it or has
// grown to the megabytes given (sparse): the work is bounded by the slots
// of the computers, not by the file's length.
void ComputerCount(benchmark::State& st)
{
    // Static, because the function is entered anew for each argument and possibly more than once;
    // an archive already made is found again by its name.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("conta%1.mdb").arg(st.range(0)));
    if (!QFile::exists(path))
        db::Database::Create(path).Close();
    // Stays open through the loop, so the count and the in-use check meet an archive that is
    // really in use.
    db::Database held = db::Database::Open(path, db::OpenMode::ReadOnly);
    // The argument is in megabytes: 2048 shifted by 20 bits is 2,147,483,648 bytes, one more than
    // a signed 32-bit number can hold. An argument of 0 leaves the lock file as it is.
    if (st.range(0) > 0 && !QFile(path + QStringLiteral(".lck")).resize(qint64(st.range(0)) << 20)) {
        st.SkipWithError("the lock file could not be made longer");
        return;
    }
    for (auto _ : st) {
        benchmark::DoNotOptimize(db::Database::ConnectedComputers(path).size());
        benchmark::DoNotOptimize(db::Database::FileInUso(path));
    }
}

}  // namespace

BENCHMARK(ComputerCount)->Arg(0)->Arg(2048)->Unit(benchmark::kMicrosecond);
// Five fixed passes, as each one writes 10,000 rows; the faster benchmarks below leave the number
// to the library.
BENCHMARK(Insert_Layer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Insert_Raw)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Read_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(Read_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(Find_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(Find_Raw)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindKey_Layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindKey_Raw)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nRatios (layer / raw sqlite3, target <= 1.5):\n");
    // The median of repetitions when asked for (--benchmark_repetitions), else the one run.
    auto timeOf = [&](const std::string& prefix) {
        // The prefix must open the name. Find_Layer does not match FindKey_Layer, because the
        // underscore has to follow Find directly.
        for (const auto& [name, t] : reporter.times) {
            if (name.rfind(prefix, 0) == 0 && name.find("_median") != std::string::npos)
                return t;
        }
        for (const auto& [name, t] : reporter.times) {
            // An underscore after the prefix marks an aggregate such as _mean or _stddev, which is
            // passed over; a suffix like /iterations:5 has none and is accepted.
            if (name.rfind(prefix, 0) == 0 && name.find('_', prefix.size()) == std::string::npos)
                return t;
        }
        // Zero means that the benchmark did not run, for example because a filter left it out.
        return 0.0;
    };
    for (const char* name : {"Insert", "Read", "Find", "FindKey"}) {
        const double l = timeOf(std::string(name) + "_Layer"), r = timeOf(std::string(name) + "_Raw");
        // A ratio needs both halves; this also avoids dividing by zero.
        if (l > 0 && r > 0)
            std::printf("  %-8s %.2f\n", name, l / r);
    }
    // Closes the layer's connection while main is still running; the raw one is closed by the
    // destructor of the static Fixture at exit.
    fx().d.Close();
    benchmark::Shutdown();
    return 0;
}
