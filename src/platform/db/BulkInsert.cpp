// Rows added in bulk: multi-row INSERTs as long as the engine's limit of
// parameters allows, and, for rows that carry their own counter numbers, the
// connection's triggers off while they go in.

#include "platform/db/Database.h"
#include "platform/db/Internal.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <vector>

namespace db {

using namespace detail;

namespace {

// SQLite's own default limit of the parameters of one statement.
constexpr int kMostParameters = 32766;

// True when the table has no trigger but those of its counters (on insert
// and on update), in the archive or among the connection's own.
bool OnlyCounterTriggers(Connection& c, const QString& table)
{
    Stmt s = c.prepare(QStringLiteral("SELECT count(*) FROM (SELECT name FROM sqlite_schema WHERE type = 'trigger' "
                                      "AND tbl_name = ?1 COLLATE NOCASE UNION ALL SELECT name FROM sqlite_temp_schema "
                                      "WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE) "
                                      "WHERE substr(name, 1, 3) NOT IN ('ai:', 'au:')"),
                       true);
    s.bind({table});
    s.step();
    return sqlite3_column_int(s.get(), 0) == 0;
}

// The connection's triggers off for as long as it lives (or until on()).
class TriggersOff {
public:
    explicit TriggersOff(Connection& c) : c_(c)
    {
        c_.flushCounters();
        c_.needTriggers();
        int state = 1;
        off_ = sqlite3_db_config(c_.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &state) == SQLITE_OK && state == 0;
    }
    ~TriggersOff()
    {
        try {
            on();
        } catch (...) {
        }
    }
    TriggersOff(const TriggersOff&) = delete;
    TriggersOff& operator=(const TriggersOff&) = delete;
    bool off() const { return off_; }
    void on()
    {
        if (!off_)
            return;
        off_ = false;
        int state = 0;
        sqlite3_db_config(c_.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &state);
        if (state != 1)
            raise(err::Generic, QStringLiteral("trigger"));
    }

private:
    Connection& c_;
    bool off_ = false;
};

// The two kinds of values a row is given in: the generic ones, and those
// given as they are to be stored.
bool isNullValue(const Params& v, qsizetype i) { return v[i].isNull(); }
qint64 integerValue(const Params& v, qsizetype i) { return v[i].toLongLong(); }

bool isNullValue(const RowValues& v, qsizetype i) { return v[i].storage == Row::Storage::Null; }
qint64 integerValue(const RowValues& v, qsizetype i)
{
    const Row::Stored& x = v[i];
    switch (x.storage) {
    case Row::Storage::Integer: return x.integer;
    // Read as the generic values are, so both forms move the counter alike.
    case Row::Storage::Real: return QVariant(x.real).toLongLong();
    case Row::Storage::Text: return QVariant(QString::fromUtf8(x.bytes.data(), x.bytes.size())).toLongLong();
    default: return 0;
    }
}

// The value as the statement trace records it.
Value traced(const Row::Stored& x)
{
    switch (x.storage) {
    case Row::Storage::Integer: return Value(qlonglong(x.integer));
    case Row::Storage::Real: return Value(x.real);
    case Row::Storage::Text: return Value(QString::fromUtf8(x.bytes.data(), x.bytes.size()));
    case Row::Storage::Binary: return Value(x.bytes.toByteArray());
    default: return Value();
    }
}

void bindAll(Stmt& s, const Params& v) { s.bind(v); }

// Bound as they are: the bytes stay the caller's, and the statement lets go
// of them when it is reset (Stmt clears its bindings).
void bindAll(Stmt& s, const RowValues& v)
{
    sqlite3_stmt* st = s.get();
    if (sqlite3_bind_parameter_count(st) != v.size())
        raise(err::ParameterCount,
              QStringLiteral("attesi %1, dati %2").arg(sqlite3_bind_parameter_count(st)).arg(v.size()));
    const bool trace = trace::attivo();
    for (qsizetype i = 0; i < v.size(); ++i) {
        const Row::Stored& x = v[i];
        const int n = int(i) + 1;
        if (Q_UNLIKELY(trace))
            trace::legato(st, n, traced(x));
        switch (x.storage) {
        case Row::Storage::Null:
            sqlite3_bind_null(st, n);
            break;
        case Row::Storage::Integer:
            sqlite3_bind_int64(st, n, x.integer);
            break;
        case Row::Storage::Real:
            sqlite3_bind_double(st, n, x.real);
            break;
        case Row::Storage::Text:
            sqlite3_bind_text64(st, n, x.bytes.isEmpty() ? "" : x.bytes.data(), quint64(x.bytes.size()),
                                SQLITE_STATIC, SQLITE_UTF8);
            break;
        case Row::Storage::Binary:
            sqlite3_bind_blob64(st, n, x.bytes.isEmpty() ? "" : x.bytes.data(), quint64(x.bytes.size()), SQLITE_STATIC);
            break;
        }
    }
}

struct CounterField {
    int position = 0;  // in the fields written
    QString field;     // as created
    bool written = false;
    qint64 top = 0;    // the highest number written with the triggers off
};

}  // namespace

qint64 Database::InsertRows(const QString& table, const QStringList& fields, const std::function<bool(Params&)>& next)
{
    return insertRows(table, fields, next);
}

qint64 Database::InsertRows(const QString& table, const QStringList& fields, const std::function<bool(RowValues&)>& next)
{
    return insertRows(table, fields, next);
}

template <class Values>
qint64 Database::insertRows(const QString& table, const QStringList& fields, const std::function<bool(Values&)>& next)
{
    if (!conn_ || !conn_->db)
        raise(err::ObjectNotSet);
    Connection& c = *conn_;
    if (c.transDepth == 0) {
        // All the rows or none.
        Transaction own(*this);
        const qint64 added = insertRows(table, fields, next);
        own.Commit();
        return added;
    }
    c.ensureUsable();
    c.checkSchema();
    const auto t = c.table(table);
    if (!t)
        raise(err::ItemNotFound, table);
    const int nf = int(fields.size());
    if (nf == 0)
        raise(err::ParameterCount, QStringLiteral("nessun campo"));

    QStringList columns;
    std::vector<CounterField> counters;
    for (int i = 0; i < nf; ++i) {
        const int j = t->fieldIndex(fields[i]);
        if (j < 0)
            raise(err::ItemNotFound, fields[i]);
        columns << t->quotedFields[size_t(j)];
        if (t->fields[size_t(j)].type == FieldType::AutoLong)
            counters.push_back({i, t->fields[size_t(j)].name});
    }
    // The engine's limit of parameters, up to its usual one: a longer
    // statement takes longer to prepare and run by row than it saves.
    const int perStatement = std::max(
        1, std::min({sqlite3_limit(c.db, SQLITE_LIMIT_VARIABLE_NUMBER, -1), kMostParameters,
                     // the statement's text stays well within the engine's length limit
                     sqlite3_limit(c.db, SQLITE_LIMIT_SQL_LENGTH, -1) / 8}) / nf);
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(t->quoted, columns.join(QLatin1String(", ")));
    QString tuple = QStringLiteral("(?");
    for (int i = 1; i < nf; ++i)
        tuple += QLatin1String(", ?");
    tuple += QLatin1Char(')');
    const auto text = [&](int rows) {
        QString sql;
        sql.reserve(head.size() + rows * (tuple.size() + 2));
        sql += head;
        for (int r = 0; r < rows; ++r) {
            if (r > 0)
                sql += QLatin1String(", ");
            sql += tuple;
        }
        return sql;
    };
    QString fullText;  // of a statement of perStatement rows, made when first needed

    // Quiet while every counter of the table is written with its number and
    // no other trigger is there to run.
    const bool numbered = !counters.empty() && counters.size() == t->autoFields.size() && OnlyCounterTriggers(c, t->name);
    std::optional<TriggersOff> quiet;
    if (numbered) {
        quiet.emplace(c);
        if (!quiet->off())
            quiet.reset();
    }
    std::vector<qint64> pendingTop(counters.size(), 0);
    std::vector<bool> pendingWritten(counters.size(), false);

    // The counters moved once to what their triggers would have left, with
    // the triggers on again.
    const auto settle = [&] {
        if (!quiet)
            return;
        quiet.reset();
        for (const CounterField& f : counters) {
            if (!f.written)
                continue;
            Stmt s = c.prepare(
                QStringLiteral("UPDATE ondaris_sys_seq SET seq = ?1 WHERE tbl = ?2 AND fld = ?3 AND seq < ?1"), true);
            s.bind({f.top, t->name, f.field});
            s.run();
        }
    };

    Values batch;
    // The list of the values of a statement, and what it is made of.
    const auto values = [](Values& v) -> auto& {
        if constexpr (std::is_same_v<Values, RowValues>)
            return v.v_;
        else
            return v;
    };
    values(batch).reserve(size_t(perStatement) * size_t(nf));
    qint64 added = 0;
    const auto flush = [&] {
        const int rows = int(batch.size() / nf);
        if (rows == 0)
            return;
        if (rows == perStatement && fullText.isEmpty())
            fullText = text(rows);
        {
            Stmt s = c.prepare(rows == perStatement ? fullText : text(rows), true);
            bindAll(s, batch);
            s.run();
        }
        added += rows;
        values(batch).clear();
        for (size_t k = 0; k < counters.size(); ++k) {
            if (!pendingWritten[k])
                continue;
            counters[k].top = counters[k].written ? std::max(counters[k].top, pendingTop[k]) : pendingTop[k];
            counters[k].written = true;
            pendingWritten[k] = false;
        }
    };

    try {
        for (;;) {
            const qsizetype before = batch.size();
            if (!next(batch))
                break;
            if (batch.size() - before != nf)
                raise(err::ParameterCount,
                      QStringLiteral("attesi %1, dati %2").arg(nf).arg(batch.size() - before));
            if (quiet) {
                bool unnumbered = false;
                for (const CounterField& f : counters)
                    unnumbered = unnumbered || isNullValue(batch, before + f.position);
                if (unnumbered) {
                    // From here on the triggers number the rows.
                    Values row;
                    auto& all = values(batch);
                    for (auto it = all.begin() + before; it != all.end(); ++it)
                        values(row).push_back(std::move(*it));
                    all.erase(all.begin() + before, all.end());
                    flush();
                    settle();
                    batch = std::move(row);
                } else {
                    for (size_t k = 0; k < counters.size(); ++k) {
                        const qint64 v = integerValue(batch, before + counters[k].position);
                        pendingTop[k] = pendingWritten[k] ? std::max(pendingTop[k], v) : v;
                        pendingWritten[k] = true;
                    }
                }
            }
            if (batch.size() == qsizetype(perStatement) * nf)
                flush();
        }
        flush();
        settle();
    } catch (...) {
        // What went in stays counted, as its triggers would have left it.
        try {
            settle();
        } catch (...) {
        }
        throw;
    }
    return added;
}

}  // namespace db
