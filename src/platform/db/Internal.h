#pragma once
// Internals of the database layer: the connection with its caches, the
// catalogue of definitions, statements, value conversions and SQL text tools.

#include "platform/db/Database.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QHash>

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace db::detail {

using db::Connection;
class LockFile;

// ---- errors -------------------------------------------------------------
[[noreturn]] void raise(int number, const QString& detail = {});
// The error of the last failed call on the handle, as an engine error.
DbError sqliteError(sqlite3* db, int rc);
[[noreturn]] void raiseSqlite(sqlite3* db, int rc);
// 3043 for the archive's folder (the disk or the share does not answer).
[[noreturn]] void raiseUnreachable(const QString& folder);

// ---- the watch of long steps (SetLongStatementWatch) -------------------
// The progress handler of every connection (its argument the Connection),
// and the end of a step the watch told as running.
int watchStep(void* connection);
void endWatchedStep(Connection& c);
// The watch as the connection's progress handler (at its opening, and after
// any other handler ends).
void installWatch(Connection& c);

// ---- names --------------------------------------------------------------
QString quoteId(const QString& name);      // "name" with doubled quotes
QString quoteText(const QString& text);    // 'text' with doubled apostrophes
uint ciHash(QStringView s);                // hash ignoring letter case
bool ciEqual(QStringView a, QStringView b);

// Case-insensitive lookup of a small list of names.
class NameIndex {
public:
    void add(const QString& name);
    int find(QStringView name) const;  // -1 when missing
    // The same, remembering the last names asked: callers ask with the same
    // string objects (literals) row after row, in the same order, so the
    // name after the last one found is tried first.
    int find(const QString& name) const
    {
        if (memoUsed_ > 0) {
            const Memo& m = memo_[memoLast_ + 1 < memoUsed_ ? memoLast_ + 1 : 0];
            if (m.key.constData() == name.constData() && m.key.size() == name.size() && !m.key.isNull()) {
                memoLast_ = int(&m - memo_);
                return m.index;
            }
        }
        return findRemembered(name);
    }
    int size() const { return int(names_.size()); }
    const QString& name(int i) const { return names_[size_t(i)]; }

private:
    std::vector<QString> names_;
    std::vector<uint> hashes_;
    struct Memo {
        QString key;  // a shared copy: its buffer stays ours while remembered
        int index;
    };
    int findRemembered(const QString& name) const;
    static constexpr int kMemo = 8;
    mutable Memo memo_[kMemo];
    mutable int memoNext_ = 0;
    mutable int memoUsed_ = 0;
    mutable int memoLast_ = -1;  // the slot of the last name found
};

// ---- dates and numbers --------------------------------------------------
QDate zeroDay();  // 1899-12-30, the day of time-only values
// "yyyy-MM-dd HH:mm:ss"
QString isoText(const QDate& d, const QTime& t);
QString isoText(const QDateTime& dt);
// The stored form "yyyy-MM-dd[ HH:mm[:ss]]" from UTF-8 bytes.
bool parseIso(const char* s, int n, QDate* d, QTime* t);
// A date typed or stored as text: ISO, "d/M/yyyy" (also "-" or "." between the
// parts, two-digit years 00-29 -> 20xx, 30-99 -> 19xx) with an optional time,
// or a time alone "H:mm[:ss]" (on 1899-12-30). Blanks around are ignored.
bool parseDateText(QStringView s, QDate* d, QTime* t);
// The day number of the classic engine (days since 1899-12-30, time as fraction).
QDateTime fromSerial(double serial);
// A number written as text: "1,5", "1.5", "1.234,5", "-3"; false when it is not one.
bool parseNumberText(QStringView s, double* out);
// Formats with a decimal comma, no grouping, up to 15 significant digits.
QString numberText(double v);

// ---- the catalogue ------------------------------------------------------
struct TableInfo {
    QString name;    // as created
    QString quoted;  // "name"
    bool catalogued = false;
    std::vector<FieldDef> fields;  // in column order
    std::vector<QString> quotedFields;
    std::vector<IndexDef> indexes;
    std::vector<QString> sqlIndexNames;  // SQLite names, parallel to indexes
    NameIndex fieldNames;
    std::vector<int> autoFields;
    std::vector<int> primaryFields;
    bool otherTriggers = false;  // triggers besides those of its counters

    int fieldIndex(QStringView name) const { return fieldNames.find(name); }
    int indexIndex(QStringView name) const;
    // Statement texts by the set of columns written ('1' per written column).
    QString insertSql(const QByteArray& mask) const;
    QString updateSql(const QByteArray& mask) const;
    // Takes the next number of the counter of field j.
    QString counterSql(int j) const;
    // The connection's name for the counter of field j ("table\nfield", lower case).
    const QString& counterKey(int j) const;

private:
    mutable QHash<int, QString> counterSql_;
    mutable QHash<int, QString> counterKey_;
    mutable QHash<QByteArray, QString> insertSql_;
    mutable QHash<QByteArray, QString> updateSql_;
};

TableDef toTableDef(const TableInfo& t);

// ---- result columns -----------------------------------------------------
struct ColumnMeta {
    QString name;
    int type = -1;       // FieldType of the origin column, -1 for a computed column
    QString originTable; // empty for a computed column
    QString originName;
};

struct QueryMeta {
    std::vector<ColumnMeta> cols;  // visible columns (the row key excluded)
    NameIndex names;
    bool hasRowKey = false;        // column 0 is the base table's rowid
};

// ---- SQL text -----------------------------------------------------------
struct Plan {
    QString execSql;     // what runs (rewritten functions, row key injected)
    QString origSql;     // the rewritten text without the row key
    bool updatable = false;
    QString baseTable;   // as written in the FROM clause (unquoted)
    QString rowKeyExpr;  // alias or table as written, for "<x>.rowid"
    QString fromClause;  // "FROM <table> [alias]"
};

// Renames the calls the SQLite grammar reserves (isnull(, left(, right().
QString rewriteFunctions(const QString& sql);
// Analyses a SELECT for updatability and injects the row key.
Plan analyseSelect(const QString& sql);
bool isSchemaStatement(const QString& sql);  // CREATE / ALTER / DROP
bool hasSeveralStatements(const QString& sql);

// ---- values -------------------------------------------------------------
void bindValue(sqlite3_stmt* s, int index, const Value& v);

// The local dates and times of one read, by their stored text: a list
// repeats its days and hours, and every new local date and time costs a
// conversion of the C library. Short reads keep nothing.
class DateCache {
public:
    DateCache();
    ~DateCache();
    DateCache(const DateCache&) = delete;
    DateCache& operator=(const DateCache&) = delete;
    // The date of the stored form "yyyy-MM-dd[ HH:mm[:ss]]"; false when it is not one.
    bool get(const char* s, int n, QDateTime* out);

private:
    struct Slot {
        quint64 key = 0;  // 0: empty
        QDateTime value;
    };
    static constexpr int kSlots = 1024;
    std::unique_ptr<Slot[]> slots_;  // made once the read has shown enough dates
    int made_ = 0;
};

// Reads column i as the layer's value for a field of the given type (-1 untyped).
Value readColumn(sqlite3_stmt* s, int i, int type, DateCache* dates = nullptr);

// The rows of a set, compact: numbers and Nulls in their cells, texts as
// UTF-8 in one buffer, dates as made when read; a QVariant is made when a
// field is asked for. Values saved through the set are kept as given.
class RowStore {
public:
    void clear();
    void reserve(size_t cells, size_t textBytes);
    size_t size() const { return cells_.size(); }
    size_t textBytes() const { return text_.size(); }
    // Appends column i of the statement's row, as readColumn reads it.
    void read(sqlite3_stmt* s, int i, int type, DateCache& dates);
    void append(Value&& v);
    void append(const Value& v) { append(Value(v)); }
    void set(size_t at, const Value& v);
    Value value(size_t at) const;

private:
    enum Kind : quint8 { Null, Int, LongLong, Double, Bool, Text, Date, Boxed };
    struct Cell {
        Kind kind;
        quint32 len;  // Text: bytes
        union {
            qint64 i;
            double d;
            size_t at;  // Text: offset in text_; Date: in dates_; Boxed: in boxed_
        };
    };
    std::vector<Cell> cells_;
    std::string text_;
    std::vector<QDateTime> dates_;
    std::vector<Value> boxed_;
    Cell box(Value&& v);
};
// Converts a value to the kind a field of this type stores (13/6/3162).
Value toFieldValue(FieldType type, const Value& v, const QString& fieldName);
FieldType fieldTypeFromName(const QString& s, bool* ok);
QString fieldTypeName(FieldType t);

// ---- statements ---------------------------------------------------------

struct CachedStmt {
    QString sql;
    sqlite3_stmt* stmt = nullptr;
    std::shared_ptr<const QueryMeta> meta;
    bool metaRowKey = false;
    int users = 0;
    int lastRows = 0;  // rows of the last run, to size the next one
    bool leavesCounters = false;  // can neither read nor change a counter
    size_t lastText = 0;  // bytes of text its last run kept, likewise
};

// A prepared statement taken from the connection's cache (node set) or private
// to its user (node null, finalized on release); a cached one is reset.
class Stmt {
public:
    Stmt(Connection* c, sqlite3_stmt* s, CachedStmt* node) : c_(c), s_(s), node_(node)
    {
        if (node_)
            ++node_->users;
    }
    ~Stmt();
    Stmt(Stmt&& o) noexcept : c_(o.c_), s_(o.s_), node_(o.node_) { o.s_ = nullptr; o.node_ = nullptr; }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    sqlite3_stmt* get() const { return s_; }
    CachedStmt* node() const { return node_; }
    // Binds params from index `first` (1-based); 3061 when the count differs
    // (checked when `exact`).
    void bind(const Params& params, int first = 1, bool exact = true);
    bool step();  // true with a row, false when done; raises on failure
    int run();    // steps to the end; the rows changed

private:
    Connection* c_;
    sqlite3_stmt* s_;
    CachedStmt* node_;
};

// ---- the statement trace (Istruzioni.cpp) --------------------------------
namespace trace {
// True while a capture lives or the trace's category logs: one load on the
// layer's paths, nothing else, while it is off.
extern std::atomic<bool> attiva;
inline bool attivo() { return attiva.load(std::memory_order_relaxed); }
// Asks the logging category again (before a statement is prepared).
void aggiorna();
// A value bound to ? number i of s, a step of s (with a row or not), the end
// of its run (reset or finalized), a script run at once.
void legato(sqlite3_stmt* s, int i, const Value& v);
void passo(sqlite3_stmt* s, bool riga);
void fine(sqlite3_stmt* s);
void script(const QString& sql);
}  // namespace trace

// ---- the lock file beside the archive -----------------------------------
class LockFile {
public:
    // Takes the shared (or exclusive) lock on byte 0 and a record slot with the
    // computer name. Raises 3356 (shared refused) or 3045 (exclusive refused).
    static std::unique_ptr<LockFile> acquire(const QString& archive, bool exclusive);
    // Removes the file when this was the last handle holding it.
    ~LockFile();

private:
    int fd_ = -1;
    bool held_ = false;  // byte 0 locked by this handle
    QByteArray path_;
};

QString lockPath(const QString& archive);

// ---- SQL functions ------------------------------------------------------
void registerFunctions(sqlite3* db);
// The collation ONDARIS_NOCASE and the LIKE that fold every Latin letter (Lettere.cpp).
void registerCaseBlind(sqlite3* db);
// The temporary triggers that keep the declared search keys (declareSearchKeys)
// of the tables that have both columns (or of that table alone), on a
// connection that can write.
void installSearchKeyTriggers(Connection& c, const QString& onlyTable = {});
// Makes the default file layer of SQLite one that keeps a read refused by
// the system an I/O error (ErroriDisco.cpp); once, before the first open.
void installDiskErrorVfs();

// ---- passwords ----------------------------------------------------------
QString hashPassword(const QString& password);
bool verifyPassword(const QString& hash, const QString& password);

}  // namespace db::detail

namespace db {

using detail::CachedStmt;
using detail::LockFile;
using detail::Plan;
using detail::QueryMeta;
using detail::Stmt;
using detail::TableInfo;

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* db = nullptr;
    QString path;
    OpenMode mode = OpenMode::Shared;
    int transDepth = 0;
    // The engine ended the transaction after an error: statements are
    // refused until Rollback brings transDepth back to 0.
    bool transactionLost = false;
    bool hasCatalogue = false;
    std::unique_ptr<LockFile> lock;

    // The watch of a step that runs long (SetLongStatementWatch): the steps
    // begun, the one the watch last looked at and since when, whether it was
    // told as running, and whether the watch's handler runs now (the
    // connection is then not to be used: a statement is refused as busy).
    quint64 steps = 0;
    quint64 watchedStep = 0;
    QElapsedTimer watchClock;
    qint64 watchToldAt = 0;
    bool watchTold = false;
    bool inWatch = false;

    void ensureOpen() const;  // 91 when closed
    // ensureOpen, and 3034 while a transaction ended by the engine is not
    // rolled back.
    void ensureUsable() const;
    // Raises the error of a failed call; when the failure ended the
    // transaction under way, marks it lost and says so in the error.
    [[noreturn]] void fail(int rc);
    void close();

    // A statement that could read or change a counter first writes back the
    // numbers taken in memory (see takeCounter); `counterSafe` statements are
    // the layer's own, which keep the counters right by themselves.
    Stmt prepare(const QString& sql, bool counterSafe = false);
    // The result columns of a statement (after its first step), cached with it.
    std::shared_ptr<const QueryMeta> meta(const Stmt& s, bool rowKey);
    std::shared_ptr<const Plan> plan(const QString& sql);
    QString functionsRewritten(const QString& sql);

    // Flushes the caches when the schema changed (by anyone).
    void checkSchema();
    void flushCaches();

    std::shared_ptr<TableInfo> table(const QString& name);  // nullptr when missing
    void ensureCatalogue();

    void exec(const QString& sql);  // no parameters, no rows
    void savepoint(const char* name);
    void release(const char* name);
    void rollbackTo(const char* name);

    // Counters inside a write transaction. The transaction holds the write
    // lock, so numbers are taken from a copy in memory; the stored counter is
    // moved ahead of them in steps (the triggers then leave the layer's own
    // inserts alone) and set to the last number taken before COMMIT, before a
    // savepoint and before any statement that could read or change it.
    // Outside a transaction, or for a counter without its row, false.
    bool takeCounter(const TableInfo& t, int j, qint64* value);
    void flushCounters();  // writes the counters back and forgets the copy
    void dropCounters();   // after a rollback: the stored values hold again
    bool countersPending() const { return !counters_.isEmpty(); }
    // True when the number v of field j came from the copy in memory: an
    // insert carrying it leaves the stored counter as it is.
    bool counterCovers(const TableInfo& t, int j, qint64 v) const;
    // A long run of the layer's own inserts, all with numbers taken here,
    // goes on with the connection's triggers off (they would only read);
    // any other statement, the end of the run, turns them on again first.
    void quietInsert();
    void needTriggers();
    // True when ondaris_sys_seq has the id column its triggers look up by.
    bool counterIds();

private:
    struct Counter {
        QString table, field;
        qint64 next = 0;     // the last number taken
        qint64 stored = 0;   // what ondaris_sys_seq holds meanwhile
    };
    QHash<QString, Counter> counters_;
    int counterIds_ = -1;
    int quietRun_ = 0;
    bool triggersOff_ = false;

    std::list<CachedStmt> lru_;
    QHash<QString, std::list<CachedStmt>::iterator> stmts_;
    QHash<QString, std::shared_ptr<const Plan>> plans_;
    QHash<QString, QString> rewritten_;
    QHash<QString, std::shared_ptr<TableInfo>> tables_;  // by lower-case name
    int schemaVersion_ = -1;
    sqlite3_stmt* schemaStmt_ = nullptr;

    std::shared_ptr<TableInfo> loadTable(const QString& name);
    void finalizeAll();
};

}  // namespace db
