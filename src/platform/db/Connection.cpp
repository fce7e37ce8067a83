// The connection: one SQLite handle with its statement cache and the
// catalogue of table definitions; SQLite results mapped to engine errors.
#include "platform/db/Internal.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <thread>

namespace db::detail {

namespace {
// The cap is soft: prepare() adds the new statement first and then drops at most one that nobody
// holds, so the cache grows past 256 while all the older ones are in use.
constexpr int kStatementCacheSize = 256;
// Used by both plans_ and rewritten_, each on its own. A full one is emptied whole instead of
// losing its oldest entry.
constexpr int kPlanCacheSize = 512;

// The folder of the archive open on the handle, for messages.
QString archiveFolder(sqlite3* db)
{
    // SQLite gives an empty name for a database in memory or a temporary one. The result is then
    // empty, and inFolder() adds nothing to the message.
    const char* f = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (!f || !*f)
        return {};
    return QFileInfo(QString::fromUtf8(f)).absolutePath();
}

QString inFolder(sqlite3* db)
{
    const QString folder = archiveFolder(db);
    return folder.isEmpty() ? QString() : QStringLiteral(" nella cartella ") + folder;
}

// A write refused for lack of space: the engine's own "full", or a write
// the system refused with no space left (or over the size a file may have).
bool diskFull(sqlite3* db, int ext)
{
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR.
    if ((ext & 0xff) == SQLITE_FULL)
        return true;
    if ((ext & 0xff) != SQLITE_IOERR || !db)
        return false;
    // For an I/O error the reason is only in the system's own error number, which SQLite keeps on
    // the handle.
    const int e = sqlite3_system_errno(db);
    return e == ENOSPC || e == EDQUOT || e == EFBIG;
}

// "len:Tab.Campo" -> "Tab.Campo"
QString constraintTarget(const QString& msg, const QString& prefix)
{
    // With the prefix "failed:", "UNIQUE constraint failed: Tab.Campo" gives "Tab.Campo". A
    // message without the prefix gives an empty string.
    const int at = msg.indexOf(prefix);
    return at < 0 ? QString() : msg.mid(at + prefix.size()).trimmed();
}
}  // namespace

// Builds the error but does not throw it. With a handle, the code and the text come from the
// handle's latest error and rc is not looked at, so call it right after the failure, before
// anything else uses the handle. Without a handle, rc is all there is.
DbError sqliteError(sqlite3* db, int rc)
{
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // Adds the detail in brackets after the standard description; an empty detail leaves the
    // description alone.
    auto make = [](int number, const QString& detail) {
        QString d = errorDescription(number);
        if (!detail.isEmpty())
            d += QStringLiteral(" (") + detail + QLatin1Char(')');
        return DbError(number, d);
    };
    // The primary code picks the group; the cases that need finer detail look at the whole
    // extended code again.
    switch (ext & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return make(err::Locked, {});
    case SQLITE_CONSTRAINT:
        switch (ext) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            return make(err::DuplicateKey, constraintTarget(msg, QStringLiteral("failed:")));
        // A failed CHECK is known only by its constraint's name, so the rule is written into the
        // name. "len:Tab.Campo" becomes "campo Tab.Campo" under FieldTooSmall, and "zl:Tab.Campo"
        // the same under ZeroLength. Renaming these constraints would turn both into a Generic
        // error.
        case SQLITE_CONSTRAINT_CHECK: {
            const QString name = constraintTarget(msg, QStringLiteral("failed:"));
            if (name.startsWith(QLatin1String("len:")))
                return make(err::FieldTooSmall, QStringLiteral("campo ") + name.mid(4));
            if (name.startsWith(QLatin1String("zl:")))
                return make(err::ZeroLength, QStringLiteral("campo ") + name.mid(3));
            return make(err::Generic, msg);
        }
        case SQLITE_CONSTRAINT_NOTNULL:
            return make(err::NullNotAllowed, QStringLiteral("campo ") + constraintTarget(msg, QStringLiteral("failed:")));
        // Comes from STRICT tables, when a value cannot be turned into the type of its column.
        case SQLITE_CONSTRAINT_DATATYPE:
            return make(err::TypeMismatch, msg);
        default:
            return make(err::Generic, msg);
        }
    case SQLITE_NOTADB:
        return make(err::UnrecognizedFormat, {});
    case SQLITE_CORRUPT:
        return make(err::Corrupt, {});
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        // Opening the archive, or making its journal beside it for a write.
        if (db)
            return DbError(err::CannotOpen,
                           QStringLiteral("Impossibile aprire o creare i file dell'archivio") + inFolder(db)
                               + QStringLiteral(": la cartella non esiste più o non è scrivibile."));
        return make(err::CannotOpen, {});
    case SQLITE_READONLY:
        if (ext == SQLITE_READONLY_DIRECTORY)  // its journal cannot be made
            return DbError(err::NotUpdatable, QStringLiteral("Impossibile aggiornare l'archivio: la cartella ")
                                                  + archiveFolder(db)
                                                  + QStringLiteral(" non è scrivibile (non vi si possono creare file)."));
        if (ext == SQLITE_READONLY_DBMOVED)
            return DbError(err::FileNotFound, QStringLiteral("File non trovato: l'archivio è stato spostato o "
                                                             "cancellato dopo l'apertura")
                                                  + inFolder(db) + QLatin1Char('.'));
        return make(err::NotUpdatable, {});
    case SQLITE_IOERR:
    case SQLITE_FULL:
        // SQLITE_FULL passes at once; an I/O error passes only when the system's error number
        // speaks of space, quota or file size.
        if (diskFull(db, ext))
            return DbError(err::DiskError, QStringLiteral("Disco pieno: non c'è più spazio per l'archivio") + inFolder(db)
                                               + QStringLiteral(". Liberare spazio sul disco."));
        return DbError(err::DiskError, QStringLiteral("Errore del disco o della rete durante l'accesso all'archivio")
                                           + inFolder(db) + QLatin1Char('.'));
    // SQLite reports this when a value is bound to a parameter number the statement does not have.
    case SQLITE_RANGE:
        return make(err::ParameterCount, {});
    // SQLITE_ERROR covers many different faults, and only the English text of the message tells
    // them apart. The tests therefore depend on SQLite's wording, and a text that matches none of
    // them ends as SyntaxError.
    case SQLITE_ERROR:
        if (msg.startsWith(QLatin1String("no such table")))
            return make(err::TableNotFound, constraintTarget(msg, QStringLiteral("table:")));
        if (msg.startsWith(QLatin1String("no such column")))
            return make(err::ParameterCount, msg);
        if (msg.startsWith(QLatin1String("no such function")))
            return make(err::UndefinedFunction, constraintTarget(msg, QStringLiteral("function:")));
        if (msg.contains(QLatin1String("already exists")) && msg.startsWith(QLatin1String("table")))
            return make(err::TableExists, msg);
        if (msg.contains(QLatin1String("already exists")) && msg.startsWith(QLatin1String("index")))
            return make(err::IndexExists, msg);
        if (msg.startsWith(QLatin1String("duplicate column name")))
            return make(err::FieldExists, msg);
        return make(err::SyntaxError, msg);
    default:
        return make(err::Generic, msg);
    }
}

// Throws without looking at the transaction. Connection::fail() is the one that also notices a
// transaction rolled back by the engine.
void raiseSqlite(sqlite3* db, int rc) { throw sqliteError(db, rc); }

// ---- statements -----------------------------------------------------------

Stmt::~Stmt()
{
    if (!s_)
        return;
    // Told before the reset or the finalize, while the statement and its bound values are still
    // there.
    if (Q_UNLIKELY(trace::attivo()))
        trace::fine(s_);
    // Without a node this is a private copy and ends here. A cached one is reset, which ends its
    // read, and its bindings are cleared so that the next user does not inherit old values. Once
    // users is back to 0, prepare() may hand it out again or evict it.
    if (!node_) {
        sqlite3_finalize(s_);
    } else {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
        --node_->users;
    }
}

namespace {

// One setting for all connections. The callbacks run only on `thread`, and an empty `running`
// turns the watch off.
struct LongStatementWatch {
    std::thread::id thread;
    int afterMs = 1000;
    std::function<void()> running;
    std::function<void()> ended;
};

LongStatementWatch& longWatch()
{
    static LongStatementWatch w;
    return w;
}

}  // namespace

// SQLite calls this in the middle of sqlite3_step(). A result other than 0 would interrupt the
// statement, so each path returns 0.
int watchStep(void* p)
{
    auto* c = static_cast<Connection*>(p);
    const LongStatementWatch& w = longWatch();
    // inWatch keeps a callback that is already on the stack from being called again.
    if (!w.running || c->inWatch || std::this_thread::get_id() != w.thread)
        return 0;
    // Stmt::step() numbers its calls, so a new number here means another step has begun and the
    // clock starts again. The time therefore runs from the first call of the handler in a step,
    // not from the start of the step.
    if (c->watchedStep != c->steps) {
        c->watchedStep = c->steps;
        c->watchClock.start();
        return 0;
    }
    const qint64 e = c->watchClock.elapsed();
    // With afterMs at 1000, the first notice comes at 1000 ms or later, and the next ones at least
    // 100 ms apart: after one at 1000, a call at 1060 does nothing and one at 1105 tells again.
    if (e < w.afterMs || (c->watchTold && e - c->watchToldAt < 100))
        return 0;
    c->watchTold = true;
    c->watchToldAt = e;
    // While this is set, prepare() and step() raise Locked, because SQLite forbids a progress
    // handler to use its own connection. Exceptions stop here: they must not pass through SQLite's
    // C code, and the flag must be cleared again.
    c->inWatch = true;
    try {
        w.running();
    } catch (...) {
    }
    c->inWatch = false;
    return 0;
}

// The handler keeps the bare address of the connection, so the object must not move while the
// handle is open. SQLite holds one progress handler per connection, and this call replaces the one
// before.
void installWatch(Connection& c)
{
    // Every few hundred steps of the engine: a step that runs long is told.
    sqlite3_progress_handler(c.db, 1000, &watchStep, &c);
}

void endWatchedStep(Connection& c)
{
    // Cleared before any return, even when nobody is to be told, or the next step would count as
    // already told.
    c.watchTold = false;
    const LongStatementWatch& w = longWatch();
    if (!w.ended || std::this_thread::get_id() != w.thread)
        return;
    // An exception from the callback is dropped, so that step() can still give its row or its own
    // error.
    try {
        w.ended();
    } catch (...) {
    }
}

// `first` counts from 1, as SQLite's parameters do. With 5 parameters and first = 3 there are 5 -
// 3 + 1 = 3 places: `exact` wants 3 values, otherwise fewer will do. A parameter never bound reads
// as NULL.
void Stmt::bind(const Params& params, int first, bool exact)
{
    const int count = sqlite3_bind_parameter_count(s_);
    if (exact ? params.size() != count - first + 1 : params.size() > count - first + 1)
        raise(err::ParameterCount, QStringLiteral("attesi %1, dati %2").arg(count - first + 1).arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        bindValue(s_, first + i, params[i]);
}

// True means a row is ready, false that the statement has finished; any other result is thrown by
// fail().
bool Stmt::step()
{
    if (c_->inWatch)
        raise(err::Locked);
    // The new number is how watchStep() recognises the start of another step.
    ++c_->steps;
    const int rc = sqlite3_step(s_);
    if (Q_UNLIKELY(trace::attivo()))
        trace::passo(s_, rc == SQLITE_ROW);
    // Comes before the result is looked at, so that a step that fails also ends the notice it
    // started.
    if (c_->watchTold)
        endWatchedStep(*c_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    c_->fail(rc);
}

// Runs to the end and ignores any rows. sqlite3_changes() counts the latest INSERT, UPDATE or
// DELETE on the handle, so after a CREATE or a BEGIN the number still belongs to an earlier
// statement.
int Stmt::run()
{
    while (step()) {
    }
    return sqlite3_changes(c_->db);
}

}  // namespace db::detail

namespace db {

using namespace detail;

void SetLongStatementWatch(int afterMs, std::function<void()> running, std::function<void()> ended)
{
    auto& w = longWatch();
    // The calling thread becomes the watched one; long statements on other threads tell nothing.
    w.thread = std::this_thread::get_id();
    w.afterMs = afterMs;
    w.running = std::move(running);
    w.ended = std::move(ended);
}

// ---- connection -----------------------------------------------------------

Connection::~Connection() { close(); }

void Connection::ensureOpen() const
{
    if (!db)
        raise(err::ObjectNotSet);
}

namespace {
[[noreturn]] void raiseLost()
{
    throw DbError(err::NoTransaction,
                  QStringLiteral("L'operazione è stata annullata dall'archivio dopo un errore: "
                                 "nessuna sua modifica è stata registrata."),
                  true);
}
}  // namespace

// Once the engine has rolled a transaction back, the handle is in autocommit mode and a later
// write would be kept on its own, without the ones before it. So the connection refuses to work
// while transactionLost is set.
void Connection::ensureUsable() const
{
    ensureOpen();
    if (transactionLost)
        raiseLost();
}

void Connection::fail(int rc)
{
    // Built first, because the handle remembers only its latest error and the steps below use the
    // handle again.
    DbError e = sqliteError(db, rc);
    // After some errors, such as a full disk, SQLite rolls back by itself. Autocommit back on
    // while transDepth still counts an open transaction is the sign of it.
    if (transDepth > 0 && db && !transactionLost && sqlite3_get_autocommit(db)) {
        // The engine rolled the whole transaction back: what it wrote is gone,
        // and the numbers taken for it with it.
        transactionLost = true;
        counters_.clear();
        // A failure to turn the triggers on must not hide the error that brought us here.
        try {
            needTriggers();
        } catch (...) {
        }
        throw DbError(e.number(), e.description(), true);
    }
    throw e;
}

// lru_ owns the statements and stmts_ holds iterators into it, so both are emptied together. No
// Stmt on a cached statement may outlive this call, since its destructor goes back to the node.
void Connection::finalizeAll()
{
    for (CachedStmt& c : lru_)
        sqlite3_finalize(c.stmt);
    lru_.clear();
    stmts_.clear();
    if (schemaStmt_) {
        sqlite3_finalize(schemaStmt_);
        schemaStmt_ = nullptr;
    }
}

// Can be called again on a closed connection: the handle part is skipped and the rest only resets
// state.
void Connection::close()
{
    if (db) {
        finalizeAll();
        // With close_v2 a statement still open does not make the close fail; SQLite frees the
        // handle when the last one is finalized.
        sqlite3_close_v2(db);
        db = nullptr;
    }
    tables_.clear();
    plans_.clear();
    rewritten_.clear();
    counters_.clear();
    // -1 means not yet asked; counterIds() will look again.
    counterIds_ = -1;
    quietRun_ = 0;
    triggersOff_ = false;
    transDepth = 0;
    transactionLost = false;
    // Given up last, after the handle has been closed.
    lock.reset();
}

// A statement that only reads, names no counter and ends no transaction.
static bool leavesCounters(sqlite3_stmt* s, const QString& sql)
{
    // A statement that writes may fire triggers or touch rows that depend on the stored counters,
    // so any write counts as needing them.
    if (!sqlite3_stmt_readonly(s))
        return false;
    // Even a mention inside a string counts; the only cost is writing the counters back early.
    if (sql.contains(QLatin1String("ondaris_sys_seq"), Qt::CaseInsensitive))
        return false;
    // BEGIN, COMMIT, ROLLBACK, SAVEPOINT and RELEASE count as read-only.
    const QStringView t = QStringView(sql).trimmed();
    // END is SQLite's other word for COMMIT. Counters still in memory at the end of a transaction
    // would never reach the file, so these words must cause a flush.
    for (const char* word : {"COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE", "BEGIN"}) {
        if (t.startsWith(QLatin1String(word), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

// Gives out an idle cached statement, a private copy when the cached one is in use, or a new one
// that enters the cache. On each path, counters held in memory are written back before the caller
// can run the statement, unless the caller passes counterSafe or the statement leaves them alone.
Stmt Connection::prepare(const QString& sql, bool counterSafe)
{
    if (inWatch)
        raise(err::Locked);
    ensureUsable();
    trace::aggiorna();
    auto it = stmts_.find(sql);
    if (it != stmts_.end()) {
        auto node = it.value();
        // Moving a list node by splice leaves iterators to it valid, so the one kept in stmts_
        // needs no update.
        if (node != lru_.begin())
            lru_.splice(lru_.begin(), lru_, node);
        if (node->users == 0) {
            // The Stmt is made before the flush: it holds the node, so the statements prepared by
            // flushCounters() cannot evict it.
            Stmt st(this, node->stmt, &*node);
            if (!counters_.isEmpty() && !counterSafe && !node->leavesCounters)
                flushCounters();
            return st;
        }
    }
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // The persistent flag tells SQLite that the statement will be kept for long, so it spares the
    // small fast memory pool of the connection.
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &s, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(s);
        fail(rc);
    }
    if (!s)  // blank text or only a comment
        raise(err::SyntaxError, QStringLiteral("istruzione vuota"));
    const bool leaves = leavesCounters(s, sql);
    // A statement can be in only one run at a time. When a loop over its rows asks for the same
    // text again, sharing it would reset the outer loop.
    if (it != stmts_.end()) {  // the cached one is in use: a private copy
        Stmt st(this, s, nullptr);
        if (!counters_.isEmpty() && !counterSafe && !leaves)
            flushCounters();
        return st;
    }
    lru_.push_front(CachedStmt{sql, s, {}, false, 0, 0, leaves});
    stmts_.insert(sql, lru_.begin());
    // The 257th statement is the first to cause an eviction. The loop stops before the front, so
    // the statement just added stays even when all the others are held.
    if (int(lru_.size()) > kStatementCacheSize) {
        // Drop the least recently used statement that nobody holds.
        for (auto back = std::prev(lru_.end()); back != lru_.begin(); --back) {
            if (back->users == 0) {
                // Removed from the index first, since the key is read from the node that erase()
                // destroys.
                stmts_.remove(back->sql);
                sqlite3_finalize(back->stmt);
                lru_.erase(back);
                break;
            }
        }
    }
    Stmt st(this, s, &lru_.front());
    if (!counters_.isEmpty() && !counterSafe && !leaves)
        flushCounters();
    return st;
}

// The description is kept on the cached node for one value of rowKey; asking with the other value
// builds it again. A private copy has no node and is described anew each time.
std::shared_ptr<const QueryMeta> Connection::meta(const Stmt& st, bool rowKey)
{
    CachedStmt* node = st.node();
    if (node && node->meta && node->metaRowKey == rowKey)
        return node->meta;
    sqlite3_stmt* s = st.get();
    auto m = std::make_shared<QueryMeta>();
    const int n = sqlite3_column_count(s);
    // A leading __rid column is left out of cols and names, which shifts the rest by one: for
    // __rid, A, B, field A is cols[0] but column 1 of the statement.
    m->hasRowKey = rowKey && n > 0 && ciEqual(QString::fromUtf8(sqlite3_column_name(s, 0)), u"__rid");
    for (int i = m->hasRowKey ? 1 : 0; i < n; ++i) {
        ColumnMeta c;
        c.name = QString::fromUtf8(sqlite3_column_name(s, i));
        const char* tab = sqlite3_column_table_name(s, i);
        const char* org = sqlite3_column_origin_name(s, i);
        // SQLite names an origin only for plain columns. A computed column has none and keeps the
        // default type.
        if (tab && org) {
            c.originTable = QString::fromUtf8(tab);
            c.originName = QString::fromUtf8(org);
            if (auto t = table(c.originTable)) {
                const int f = t->fieldIndex(c.originName);
                if (f >= 0)
                    c.type = int(t->fields[size_t(f)].type);
            }
        }
        m->names.add(c.name);
        m->cols.push_back(std::move(c));
    }
    if (node) {  // held by `st`, so never evicted meanwhile
        node->meta = m;
        node->metaRowKey = rowKey;
    }
    return m;
}

// Keyed by the exact text. The analysis is given only the text, so a change of schema does not
// empty this cache. Callers share the plan and keep theirs alive when the cache is cleared.
std::shared_ptr<const Plan> Connection::plan(const QString& sql)
{
    auto it = plans_.constFind(sql);
    if (it != plans_.constEnd())
        return it.value();
    auto p = std::make_shared<const Plan>(analyseSelect(sql));
    if (plans_.size() >= kPlanCacheSize)
        plans_.clear();
    plans_.insert(sql, p);
    return p;
}

QString Connection::functionsRewritten(const QString& sql)
{
    auto it = rewritten_.constFind(sql);
    if (it != rewritten_.constEnd())
        return it.value();
    QString r = rewriteFunctions(sql);
    if (rewritten_.size() >= kPlanCacheSize)
        rewritten_.clear();
    rewritten_.insert(sql, r);
    return r;
}

// Compares SQLite's schema number, which changes with each change of schema, also one made by
// another connection, and drops the cached table definitions when it differs. The statement stays
// outside the cache and finalizeAll() frees it.
void Connection::checkSchema()
{
    ensureUsable();
    if (!schemaStmt_) {
        if (sqlite3_prepare_v3(db, "PRAGMA schema_version", -1, SQLITE_PREPARE_PERSISTENT, &schemaStmt_, nullptr)
            != SQLITE_OK)
            raiseSqlite(db, sqlite3_errcode(db));
    }
    const int rc = sqlite3_step(schemaStmt_);
    if (rc != SQLITE_ROW) {
        sqlite3_reset(schemaStmt_);
        fail(rc);
    }
    const int v = sqlite3_column_int(schemaStmt_, 0);
    // Reset at once after the value is read; left open, the statement would hold its read on the
    // database.
    sqlite3_reset(schemaStmt_);
    if (v != schemaVersion_) {
        flushCaches();
        schemaVersion_ = v;
    }
}

// The statements stay, since SQLite prepares them again by itself after a change of schema. A
// caller that still holds a TableInfo keeps the old one alive and must ask table() again to see
// the change.
void Connection::flushCaches()
{
    tables_.clear();
    for (CachedStmt& c : lru_)
        c.meta.reset();
}

void Connection::exec(const QString& sql)
{
    prepare(sql).run();
}

// A savepoint starts from written counters, so rolling back to it restores them.
void Connection::savepoint(const char* name) { exec(QStringLiteral("SAVEPOINT ") + QLatin1String(name)); }
void Connection::release(const char* name) { exec(QStringLiteral("RELEASE ") + QLatin1String(name)); }
void Connection::rollbackTo(const char* name)
{
    // Dropped first, or prepare() would write them back just before the rollback. ROLLBACK TO
    // leaves the savepoint itself in place, so a RELEASE has to follow.
    dropCounters();
    exec(QStringLiteral("ROLLBACK TO ") + QLatin1String(name));
    exec(QStringLiteral("RELEASE ") + QLatin1String(name));
}

// ---- counters -------------------------------------------------------------

namespace {
// How far the stored counter runs ahead of the numbers taken in memory.
constexpr qint64 kCounterStep = 1024;
// The layer's own inserts in a row after which the triggers go off.
constexpr int kQuietAfter = 128;
}  // namespace

// Takes the next number of field j from memory and touches the table only once every 1024. With 10
// stored, the first call writes 1034 and gives 11; the numbers up to 1034 then need no write, and
// the next call writes 2058. False means that no number was taken and the caller must get it
// another way.
bool Connection::takeCounter(const TableInfo& t, int j, qint64* value)
{
    // Without an open transaction no COMMIT would follow to write the true value back.
    if (transDepth == 0 || sqlite3_get_autocommit(db)) {
        dropCounters();  // a transaction that ended on its own: nothing to keep
        return false;
    }
    const QString& key = t.counterKey(j);
    auto it = counters_.find(key);
    if (it == counters_.end()) {
        Counter c;
        c.table = t.name;
        c.field = t.fields[size_t(j)].name;
        {
            // Passed as counterSafe, or this read would flush the counters of the other fields.
            // The block ends the read before the UPDATE below.
            Stmt s = prepare(QStringLiteral("SELECT seq FROM ondaris_sys_seq WHERE tbl = ?1 AND fld = ?2"), true);
            s.bind({c.table, c.field});
            if (!s.step())
                return false;
            c.next = c.stored = sqlite3_column_int64(s.get(), 0);
        }
        it = counters_.insert(key, c);
    }
    Counter& c = it.value();
    if (c.next >= c.stored) {
        const qint64 ahead = c.next + kCounterStep;
        // counterSafe matters here too: a flush would empty counters_ while `c` still refers to an
        // entry in it.
        Stmt s = prepare(QStringLiteral("UPDATE ondaris_sys_seq SET seq = ?1 WHERE tbl = ?2 AND fld = ?3"), true);
        s.bind({ahead, c.table, c.field});
        s.run();
        // Set only once the write has succeeded, so a failure uses up no number.
        c.stored = ahead;
    }
    *value = ++c.next;
    return true;
}

// Writes back the last number really taken, because the stored one runs ahead: with 11 taken and
// 1034 stored, the row goes back to 11.
void Connection::flushCounters()
{
    if (counters_.isEmpty())
        return;
    needTriggers();
    // Taken out before the loop, so that the prepare() calls below find no pending counters and do
    // not flush again.
    const QHash<QString, Counter> pending = std::move(counters_);
    counters_.clear();
    if (!db || sqlite3_get_autocommit(db))
        return;  // the transaction they belonged to is gone
    for (const Counter& c : pending) {
        // After exactly 1024 numbers the two are equal and the row is already right.
        if (c.stored == c.next)
            continue;
        Stmt s = prepare(QStringLiteral("UPDATE ondaris_sys_seq SET seq = ?1 WHERE tbl = ?2 AND fld = ?3"), true);
        s.bind({c.next, c.table, c.field});
        s.run();
    }
}

// Forgets the numbers without writing them, so it fits only where the transaction's work is gone
// or about to be undone.
void Connection::dropCounters()
{
    needTriggers();
    counters_.clear();
}

// With 11 the last number taken, 11 is covered and 12 is not. A counter not held in memory covers
// nothing.
bool Connection::counterCovers(const TableInfo& t, int j, qint64 v) const
{
    const auto it = counters_.constFind(t.counterKey(j));
    return it != counters_.constEnd() && v <= it->next;
}

// Switching the triggers makes SQLite prepare its statements again when next
// run, so they go off only after a long enough run.
void Connection::quietInsert()
{
    // The 128th call in a row reaches the switch. Triggers go off only while counters_ holds
    // something, and whatever empties it also turns them on or closes the handle; that is why
    // prepare() need only test counters_.
    if (triggersOff_ || counters_.isEmpty() || ++quietRun_ < kQuietAfter)
        return;
    // SQLite writes the resulting setting here. Starting from 1, a failed call is not mistaken for
    // triggers that are off.
    int state = 1;
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &state) == SQLITE_OK && state == 0)
        triggersOff_ = true;
}

void Connection::needTriggers()
{
    quietRun_ = 0;
    if (!triggersOff_)
        return;
    int state = 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 1, &state);
    // The setting is read back and checked: going on with triggers still off would silently skip
    // their work. The flag changes only after this.
    if (state != 1)
        raise(err::Generic, QStringLiteral("trigger"));
    triggersOff_ = false;
}

// Asks once whether the counter table has an id column and remembers the answer. When the table
// does not exist the query counts 0, so the answer is no.
bool Connection::counterIds()
{
    if (counterIds_ < 0) {
        Stmt s = prepare(QStringLiteral("SELECT count(*) FROM pragma_table_info('ondaris_sys_seq') WHERE name = 'id'"), true);
        s.step();
        counterIds_ = sqlite3_column_int(s.get(), 0) > 0 ? 1 : 0;
    }
    return counterIds_ == 1;
}

// ---- catalogue ------------------------------------------------------------

void Connection::ensureCatalogue()
{
    if (hasCatalogue)
        return;
    // IF NOT EXISTS leaves a table already in the file as it is, even one with other columns. In a
    // STRICT table, ANY keeps each value with the type it came in.
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ondaris_sys_meta(key TEXT PRIMARY KEY, value ANY) STRICT"));
    // NOCASE on the names lets loadTable() find its rows whatever the case of ASCII letters.
    exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS ondaris_sys_fields(tbl TEXT NOT NULL COLLATE NOCASE, pos INTEGER NOT NULL, "
        "name TEXT NOT NULL COLLATE NOCASE, type TEXT NOT NULL, size INTEGER NOT NULL, zl INTEGER NOT NULL, "
        "PRIMARY KEY(tbl, name)) STRICT"));
    exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS ondaris_sys_indexes(tbl TEXT NOT NULL COLLATE NOCASE, pos INTEGER NOT NULL, "
        "name TEXT NOT NULL COLLATE NOCASE, fields TEXT NOT NULL, is_primary INTEGER NOT NULL, "
        "is_unique INTEGER NOT NULL, sqlname TEXT NOT NULL, PRIMARY KEY(tbl, name)) STRICT"));
    // The triggers of a counter find its row by id.
    exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS ondaris_sys_seq(id INTEGER PRIMARY KEY, tbl TEXT NOT NULL COLLATE NOCASE, "
        "fld TEXT NOT NULL COLLATE NOCASE, seq INTEGER NOT NULL, UNIQUE(tbl, fld)) STRICT"));
    // The counter table may have just been made, so an earlier answer about its id column no
    // longer holds.
    counterIds_ = -1;
    // Set last: if one of the statements fails, the next call tries them all again.
    hasCatalogue = true;
}

std::shared_ptr<TableInfo> Connection::table(const QString& name)
{
    // Names differing only in case share one entry. A table not found is not remembered, so one
    // created later is found at the next call.
    const QString key = name.toLower();
    auto it = tables_.constFind(key);
    if (it != tables_.constEnd())
        return it.value();
    auto t = loadTable(name);
    if (t)
        tables_.insert(key, t);
    return t;
}

// The first match wins, so the order counts: "BIGINT" gives Long, "DATETIME" gives Date, and
// "VARCHAR(50)" or an empty declaration falls through to Memo.
static FieldType typeFromDecl(const QString& decl)
{
    const QString d = decl.toUpper();
    if (d.contains(QLatin1String("INT")))
        return FieldType::Long;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return FieldType::Double;
    if (d.contains(QLatin1String("BLOB")))
        return FieldType::Binary;
    if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME")))
        return FieldType::Date;
    if (d.contains(QLatin1String("BOOL")))
        return FieldType::Boolean;
    return FieldType::Memo;
}

// SQLite says which columns exist and in what order; the catalogue adds the engine's own types,
// sizes and zero-length rule. A missing table or an internal one gives null.
std::shared_ptr<TableInfo> Connection::loadTable(const QString& name)
{
    QString actual;
    {
        Stmt s = prepare(QStringLiteral(
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
        s.bind({name});
        if (!s.step())
            return nullptr;
        // From here on the name is spelled as in the file, not as the caller wrote it.
        actual = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    }
    if (actual.startsWith(QLatin1String("ondaris_sys_"), Qt::CaseInsensitive)
        || actual.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return nullptr;
    auto t = std::make_shared<TableInfo>();
    t->name = actual;
    t->quoted = quoteId(actual);

    struct CatField {
        FieldDef def;
        bool found = false;
    };
    QHash<QString, FieldDef> catalogue;
    if (hasCatalogue) {
        Stmt s = prepare(QStringLiteral("SELECT name, type, size, zl FROM ondaris_sys_fields WHERE tbl = ?1"));
        s.bind({actual});
        while (s.step()) {
            FieldDef f;
            f.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
            bool ok = false;
            f.type = fieldTypeFromName(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1))), &ok);
            f.size = sqlite3_column_int(s.get(), 2);
            f.allowZeroLength = sqlite3_column_int(s.get(), 3) != 0;
            catalogue.insert(f.name.toLower(), f);
        }
        // A table with no rows in the catalogue counts as made outside the layer, and its indexes
        // are read from SQLite instead.
        t->catalogued = !catalogue.isEmpty();
    }
    {
        // Follows the column order of the table. fieldNames, quotedFields and fields grow
        // together, so one position means the same field in all three; insertSql() and updateSql()
        // rely on it.
        Stmt s = prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"));
        s.bind({actual});
        while (s.step()) {
            const QString col = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
            auto c = catalogue.constFind(col.toLower());
            FieldDef f;
            if (c != catalogue.constEnd()) {
                f = c.value();
                f.name = col;
            } else {
                f.name = col;
                f.type = typeFromDecl(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1))));
                f.allowZeroLength = true;
            }
            t->fieldNames.add(f.name);
            t->quotedFields.push_back(quoteId(f.name));
            // The size before push_back is the position this field is about to get.
            if (f.type == FieldType::AutoLong)
                t->autoFields.push_back(int(t->fields.size()));
            t->fields.push_back(f);
        }
    }
    if (t->catalogued) {
        // The two extra columns check the catalogue against the file: whether the text of the
        // index contains the case-blind collation, and whether the index exists on this table. For
        // a missing index the first is NULL, which reads as 0, so caseBlind and inFile are both
        // false.
        Stmt s = prepare(QStringLiteral(
            "SELECT name, fields, is_primary, is_unique, sqlname, "
            "instr((SELECT sql FROM sqlite_schema WHERE type = 'index' AND name = sqlname), ?2) > 0, "
            "EXISTS (SELECT 1 FROM sqlite_schema WHERE type = 'index' AND name = sqlname AND tbl_name = ?1) "
            "FROM ondaris_sys_indexes WHERE tbl = ?1 ORDER BY pos"));
        s.bind({actual, QStringLiteral(" COLLATE ") + QLatin1String(CaseBlindCollation)});
        while (s.step()) {
            IndexDef ix;
            ix.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
            ix.fields = splitFieldList(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1))));
            ix.primary = sqlite3_column_int(s.get(), 2) != 0;
            ix.unique = sqlite3_column_int(s.get(), 3) != 0;
            ix.caseBlind = sqlite3_column_int(s.get(), 5) != 0;
            ix.inFile = sqlite3_column_int(s.get(), 6) != 0;
            t->sqlIndexNames.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 4))));
            t->indexes.push_back(ix);
        }
    } else {
        // A table made outside the layer: its SQLite indexes as they are.
        std::vector<std::pair<QString, bool>> list;
        {
            Stmt s = prepare(QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?1) ORDER BY seq"));
            s.bind({actual});
            while (s.step())
                list.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))),
                                  sqlite3_column_int(s.get(), 1) != 0);
        }
        for (const auto& [ixName, unique] : list) {
            IndexDef ix;
            ix.name = ixName;
            ix.unique = unique;
            // Given back at the end of each turn, so the next index reuses the same cached
            // statement.
            Stmt s = prepare(QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
            s.bind({ixName});
            while (s.step())
                ix.fields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
            t->sqlIndexNames.push_back(ixName);
            t->indexes.push_back(ix);
        }
    }
    {
        // Triggers whose names begin with ai:, ax: or au: are left out of the count; temporary
        // triggers on the table count whatever their name.
        Stmt s = prepare(QStringLiteral(
            "SELECT (SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE "
            "AND substr(name, 1, 3) NOT IN ('ai:', 'ax:', 'au:')) "
            "+ (SELECT count(*) FROM sqlite_temp_schema WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE)"));
        s.bind({actual});
        s.step();
        t->otherTriggers = sqlite3_column_int(s.get(), 0) > 0;
    }
    // Turns the field names of the primary index into positions, so it has to come after the
    // fields are loaded. Names that match no field are skipped.
    for (const IndexDef& ix : t->indexes) {
        if (!ix.primary)
            continue;
        for (const QString& f : ix.fields) {
            const int i = t->fieldIndex(f);
            if (i >= 0)
                t->primaryFields.push_back(i);
        }
    }
    return t;
}

}  // namespace db

namespace db::detail {

// ---- table info -----------------------------------------------------------

int TableInfo::indexIndex(QStringView name) const
{
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (ciEqual(indexes[i].name, name))
            return int(i);
    }
    return -1;
}

// The mask has one character per field, '1' for a field that gets a value. For fields A, B, C the
// mask "101" gives "(A,C) VALUES (?,?)", so the values must be bound in field order. The text is
// kept per mask for as long as this TableInfo lives.
QString TableInfo::insertSql(const QByteArray& mask) const
{
    auto it = insertSql_.constFind(mask);
    if (it != insertSql_.constEnd())
        return it.value();
    QString cols, vals;
    for (int i = 0; i < mask.size(); ++i) {
        if (mask[i] != '1')
            continue;
        if (!cols.isEmpty()) {
            cols += QLatin1Char(',');
            vals += QLatin1Char(',');
        }
        cols += quotedFields[size_t(i)];
        vals += QLatin1Char('?');
    }
    // SQL allows no empty column list, hence DEFAULT VALUES. The names go in with a single arg()
    // call, so a "%1" inside a name is not replaced in turn.
    const QString sql = cols.isEmpty()
                            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted)
                            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted, cols, vals);
    insertSql_.insert(mask, sql);
    return sql;
}

// The rowid is the last parameter, after the values: for fields A, B, C the mask "011" gives "SET
// B=?,C=? WHERE rowid=?", with the rowid as the third. At least one '1' is needed, or the SET
// would be empty.
QString TableInfo::updateSql(const QByteArray& mask) const
{
    auto it = updateSql_.constFind(mask);
    if (it != updateSql_.constEnd())
        return it.value();
    QString sets;
    for (int i = 0; i < mask.size(); ++i) {
        if (mask[i] != '1')
            continue;
        if (!sets.isEmpty())
            sets += QLatin1Char(',');
        sets += quotedFields[size_t(i)] + QLatin1String("=?");
    }
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quoted, sets);
    updateSql_.insert(mask, sql);
    return sql;
}

// Raises the stored counter and returns the new number in a single statement, so nothing can come
// between the two. It names the counter table, so prepare() flushes pending counters first unless
// told otherwise.
QString TableInfo::counterSql(int j) const
{
    auto it = counterSql_.constFind(j);
    if (it != counterSql_.constEnd())
        return it.value();
    const QString sql = QStringLiteral("UPDATE ondaris_sys_seq SET seq = seq + 1 WHERE tbl = %1 AND fld = %2 RETURNING seq")
                            .arg(quoteText(name), quoteText(fields[size_t(j)].name));
    counterSql_.insert(j, sql);
    return sql;
}

// The line break keeps the two names apart, so "ab" with "c" and "a" with "bc" get different keys.
// The reference points into counterKey_; use it before a call with another j can add an entry.
const QString& TableInfo::counterKey(int j) const
{
    auto it = counterKey_.find(j);
    if (it == counterKey_.end())
        it = counterKey_.insert(j, name.toLower() + QLatin1Char('\n') + fields[size_t(j)].name.toLower());
    return it.value();
}

// Copies only the definition; the cached SQL texts and position lists stay behind.
TableDef toTableDef(const TableInfo& t)
{
    TableDef d;
    d.name = t.name;
    d.fields = t.fields;
    d.indexes = t.indexes;
    return d;
}

}  // namespace db::detail
