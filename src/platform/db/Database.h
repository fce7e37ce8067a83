#pragma once
// Database objects over SQLite: databases, table definitions and recordsets,
// in the vocabulary of the desktop engine the program was designed on
// (OpenRecordset, AddNew, Edit, Update, Seek, FindFirst, CompactDatabase ...).
//
// Values are QVariant: an invalid QVariant is Null, distinct from "".
// Field types read back as: Long/AutoLong/Integer -> int, Double -> double,
// Date -> QDateTime (local time; time-only values on 1899-12-30), Text/Memo ->
// QString, Boolean -> bool, Binary -> QByteArray. Computed columns keep
// SQLite's type (integer -> qlonglong, real -> double, text -> QString).
//
// Parameters bind as: Null -> NULL, bool -> 1/0, QDateTime -> "yyyy-MM-dd HH:mm:ss",
// QDate -> "yyyy-MM-dd 00:00:00", QTime -> "1899-12-30 HH:mm:ss", QByteArray -> BLOB.
// Dates are stored in that same text form, so `Data = ?` with a QDate matches a
// stored day; `datevalue(x)` gives "yyyy-MM-dd", so compare it with another
// `datevalue(...)`.
//
// SQL functions on every connection: datevalue, val, isnull, format, year, month,
// day, nz, cdbl, clng, ucase, lcase, len, left, right, mid (and SQLite's own iif,
// trim, ...). Text columns compare and index with COLLATE NOCASE, which folds
// the letters A to Z only. The collation ONDARIS_NOCASE and LIKE, on every
// connection, fold every Latin letter (A-Z, the capitals of Latin-1 and of
// Latin Extended-A: À È É Ì Ò Ù Ü Ç Ñ ...) to its small form; ONDARIS_NOCASE
// orders names as an Italian reads them: by their search key (searchKey:
// accents, diaeresis and strokes beside the plain letter, letter case never
// deciding), then by the text folded. No index, trigger or view of the file
// uses them, so that any SQLite tool can check and edit an archive: the names
// searched through an index keep their key in a column of their own
// (declareSearchKeys), written by the connection's own triggers, which live in
// the connection and never in the file.
//
// Every failure is a DbError carrying the engine's error number (3260 locked,
// 3024 file missing, 3022 duplicate, ...) and an Italian description, so the
// core's error routine can decide on a retry.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

using Value = QVariant;
using Params = QVariantList;

// The engine error numbers the program reacts to.
namespace err {
constexpr int Overflow = 6;
constexpr int ObjectNotSet = 91;          // handle closed or never opened
constexpr int InvalidUseOfNull = 94;      // Null read into a typed value
constexpr int TypeMismatch = 13;
constexpr int NoCurrentIndex = 3019;      // Seek without an index
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int NotUpdatable = 3027;
constexpr int WrongPassword = 3031;
constexpr int UnrecognizedFormat = 3343;  // not an archive: not SQLite, or without the catalogue
constexpr int NoTransaction = 3034;       // CommitTrans/Rollback without BeginTrans
constexpr int DiskError = 3043;
constexpr int InvalidPath = 3044;
constexpr int FileInUse = 3045;           // exclusive open refused: others hold it
constexpr int CannotOpen = 3051;
constexpr int LockUnusable = 3050;        // the lock file beside the archive cannot be used
constexpr int Corrupt = 3049;
constexpr int PrimaryNull = 3058;
constexpr int ParameterCount = 3061;      // placeholders and parameters differ; unknown column
constexpr int TableNotFound = 3078;
constexpr int TableExists = 3010;
constexpr int SyntaxError = 3075;
constexpr int UndefinedFunction = 3085;
constexpr int InvalidBookmark = 3159;
constexpr int NullNotAllowed = 3162;
constexpr int FieldTooSmall = 3163;       // text longer than its size
constexpr int FieldNotUpdatable = 3164;   // a computed column
constexpr int RecordDeleted = 3167;       // the row was deleted (here or by another user)
constexpr int FieldExists = 3191;
constexpr int CompactInUse = 3196;
constexpr int DatabaseExists = 3204;
constexpr int NotSupported = 3251;        // e.g. Seek on a dynaset
constexpr int NoUpdateInProgress = 3020;
constexpr int UpdateWithoutEdit = 3020;
constexpr int Locked = 3260;
constexpr int NoFields = 3264;            // an index without fields
constexpr int ItemNotFound = 3265;        // no such field / index / table in a collection
constexpr int PrimaryExists = 3283;
constexpr int IndexExists = 3284;
constexpr int ZeroLength = 3315;
constexpr int ExclusiveElsewhere = 3356;
constexpr int Generic = 3000;
}  // namespace err

class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& description, bool transactionEnded = false);
    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }
    // True when the engine ended the transaction under way because of this
    // error (a full disk, an I/O error): everything the transaction wrote is
    // gone, and until Rollback every statement on the connection is refused
    // (3034) rather than run outside it.
    bool transactionEnded() const noexcept { return transactionEnded_; }

private:
    int number_;
    QString description_;
    bool transactionEnded_ = false;
};

// Italian description of an engine error number.
QString errorDescription(int number);

// Strict conversions: a Null raises error 94, a value of another kind 13
// (6 when a number does not fit). Texts convert when they hold a number
// ("1,5" and "1.5" both read 1.5) or a date ("dd/MM/yyyy" or ISO); bool counts
// as 1/0; toText writes numbers with a decimal comma, dates as "dd/MM/yyyy"
// (with " HH:mm:ss" when the time is not midnight; time-only as "HH:mm:ss"),
// booleans as "Vero"/"Falso".
QString toText(const Value& v);
int toLong(const Value& v);
double toDouble(const Value& v);
bool toBool(const Value& v);
QDateTime toDate(const Value& v);
bool isNull(const Value& v);
// Null-tolerant: the given default for a Null.
Value nz(const Value& v, const Value& whenNull);

// The collation that folds every Latin letter (see the top of this file).
inline constexpr char CaseBlindCollation[] = "ONDARIS_NOCASE";
// The SQL function of every connection that gives a text's search key (Null for Null).
inline constexpr char SearchKeyFunction[] = "ondaris_chiave";
// The text up to its first NUL character: a search text is read so.
QString textBeforeNul(const QString& text);
// The text with every Latin letter folded to its small form (case only).
QString caseFolded(const QString& text);
// The search key of a name: every letter in its small form without accent,
// diaeresis, stroke or other mark (È and è give e, Ü u, Ł l, Ø o), the
// ligatures and sharp s spelt out (Æ ae, Œ oe, ß ss, Þ th), combining marks
// dropped. Keys compare by their characters' codes; two names with the same
// key differ only by case or marks.
QString searchKey(const QString& text);
// The order of ONDARIS_NOCASE on UTF-8 texts: <0, 0, >0. 0 when the texts
// are the same but for letter case.
int compareNamesUtf8(QByteArrayView a, QByteArrayView b);
inline int compareNames(const QString& a, const QString& b) { return compareNamesUtf8(a.toUtf8(), b.toUtf8()); }
// The key of UTF-8 text as compareNamesUtf8 orders it, made once: appended
// to `out`, bytes that compare (as unsigned bytes, a shorter run first) as
// the texts' keys do; the same bytes for two texts whose keys are the same.
// For a name sorted many times, in place of comparing it anew each time.
void appendNameOrderKey(QByteArrayView utf8, std::string& out);
// The keys of the names that begin with a text, case and marks not counted
// (the text read up to a NUL character and made a key): at or after `from`
// and before `before` (Null when nothing bounds them above), as a key column
// compares them: `key >= from AND key < before`, a range of its index.
struct PrefixBounds {
    QString from;
    QString before;
};
PrefixBounds prefixBounds(const QString& text);
// A column that holds the search key of another column of its table, written
// by every connection that can write: its own triggers (temporary, never in
// the file) set it with every insert and with every update of the source.
// Rows written by other programs are brought up to date by the program
// (a key Null or not that of its source).
struct SearchKeyDef {
    QString table;
    QString source;
    QString key;
};
// Process-wide, before the archive is opened; the connections opened after it
// keep the keys of the tables that have both columns.
void declareSearchKeys(std::vector<SearchKeyDef> keys);
const std::vector<SearchKeyDef>& declaredSearchKeys();

// One step of a statement on the calling thread that has run for more than
// afterMs (a read that scans what another computer is indexing, a wait inside
// the engine): `running` is called from inside the step, then about every
// 100 ms while it runs, and `ended` once after it. The handlers must not use
// the connection of the step: a statement begun on it meanwhile is refused as
// busy (3260). Steps of other threads are not watched. Empty handlers end the watch.
void SetLongStatementWatch(int afterMs, std::function<void()> running, std::function<void()> ended);

class Database;
// The names of table.source from a text on (their keys at or after the text's
// key), one for the names that differ only by letter case, in the order of
// ONDARIS_NOCASE, at most `limit`: the proposals of a name as it is typed.
// Read through an index of (key, source): the rows of the first `limit` keys.
QStringList namesFrom(Database& d, const QString& table, const QString& source, const QString& key,
                      const QString& text, int limit);

enum class FieldType { Long, AutoLong, Integer, Double, Date, Text, Memo, Boolean, Binary };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;                 // Text: characters (0 = default 50)
    bool allowZeroLength = false; // Text/Memo: the empty text is accepted
};

struct IndexDef {
    QString name;
    QStringList fields;  // in order; built from "a;b;c"
    bool primary = false;
    bool unique = false;
    // Read back only: an index of an earlier version that orders its text
    // fields by ONDARIS_NOCASE (the layer makes none).
    bool caseBlind = false;
    // False for an index the catalogue lists that the file does not hold
    // (dropped by another tool, not reloaded from a dump): AppendIndex makes it again.
    bool inFile = true;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;
    std::vector<IndexDef> indexes;
    const FieldDef* field(const QString& name) const;  // case-insensitive; nullptr when missing
    const IndexDef* index(const QString& name) const;
};

// "a;b;c" -> {"a","b","c"} (blanks trimmed, empty parts dropped).
QStringList splitFieldList(const QString& list);

enum class OpenMode { Shared, ReadOnly, Exclusive };

class Connection;  // internal: one SQLite handle and its catalogue
class Recordset;
class Row;
class RowValues;

class Database {
public:
    Database();  // not open: every use raises 91
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Creates a new archive; 3204 when the file exists, 3044 when its folder is missing.
    // A non-empty password is kept as a salted hash inside the file.
    static Database Create(const QString& path, const QString& password = {});
    // 3024 missing file, 3044 invalid path, 3031 wrong password, 3343 not an
    // archive (an empty file, another file, a database without the catalogue
    // this layer keeps: refused before anything is written to it),
    // 3356 held exclusively elsewhere, 3045 exclusive asked while others hold it
    // (handles of this process count too). Every open handle is registered in
    // the lock file "<path>.lck" beside the archive until closed (in the
    // system's temporary folder when no file can be made beside it); 3050,
    // naming that file, when it is not a regular file of its own (a link, a
    // folder, a FIFO) or cannot be opened or locked: the archive is then not
    // opened at all.
    static Database Open(const QString& path, OpenMode mode = OpenMode::Shared,
                         const QString& password = {});

    bool IsOpen() const;
    QString Name() const;  // the path it was opened with
    void Close();          // idempotent

    // SQL with ? placeholders bound in order (3061 when their count differs).
    // Without parameters, a text of several statements runs as a script.
    // Returns the rows affected (0 for a query).
    int Execute(const QString& sql, const Params& params = {});
    // A dynaset on SQL text: rows materialised with their keys; updatable when
    // the query reads one table without grouping, DISTINCT or joins.
    Recordset OpenRecordset(const QString& sql, const Params& params = {});
    // A table-type recordset: all rows of the table (read when first moved
    // through, so Index + Seek alone reads one row); 3078 when missing.
    Recordset OpenTable(const QString& table);
    // A forward-only read: `each` sees every row of the query in turn and
    // nothing is kept, for lists too long to hold as a recordset. Values read
    // as a recordset's would; failures raise as OpenRecordset does.
    void ForEachRow(const QString& sql, const Params& params, const std::function<void(const Row&)>& each);

    // Definitions.
    bool TableExists(const QString& table) const;
    QStringList TableNames() const;                  // user tables, in creation order
    TableDef GetTableDef(const QString& table) const;  // 3265 when missing
    void CreateTable(const QString& table, const FieldDef& first);    // 3010 when it exists
    // A new table with all its fields at once, in order: the same definition as
    // CreateTable with the first and AppendField with each other, in one
    // statement (3010 when it exists, 3191 when a name repeats).
    void CreateTable(const QString& table, const std::vector<FieldDef>& fields);
    // Fields go after the existing ones (old rows: Null; Yes/No: false; a
    // counter numbers them). 3191 when it exists, 3265 when the table is missing.
    void AppendField(const QString& table, const FieldDef& field);
    // 3284 name exists, 3283 second primary, 3022 unique over duplicates,
    // 3058 primary over Nulls, 3265 a field (or the table) missing, 3264 no fields.
    void AppendIndex(const QString& table, const IndexDef& index);

    // Transactions: the outermost is BEGIN IMMEDIATE (3260 when another
    // connection writes), inner ones are savepoints (an inner Rollback undoes
    // only its own part; only the outermost CommitTrans commits). 3034 without one.
    // When an error made the engine end the transaction itself, every
    // statement and CommitTrans raise 3034 (transactionEnded) until a
    // Rollback for each BeginTrans: nothing runs as if it were still inside.
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;
    // True from an error that ended the transaction until its Rollback.
    bool TransactionEnded() const;

    // Adds rows to a table, all or none (in a transaction of their own when
    // none is open), in as few INSERT statements as the engine's limit of
    // parameters allows. `next`
    // appends the values of one row, in the order of `fields`, to the list it
    // is given, and returns false when no row is left. Rows that carry their
    // own numbers in the table's counter fields go in with this connection's
    // triggers off, when the counters' are the only ones on that table; the
    // counters are then moved once, to what their triggers would have left
    // (the highest number written, when it is above). From a row that leaves
    // a counter Null on, the triggers number as for any INSERT. Returns the
    // rows added.
    qint64 InsertRows(const QString& table, const QStringList& fields, const std::function<bool(Params&)>& next);
    // The same with the values given as they are to be stored (RowValues),
    // bound without a QVariant and without a copy of their bytes.
    qint64 InsertRows(const QString& table, const QStringList& fields, const std::function<bool(RowValues&)>& next);

    // Compacts src into the new file dst (3196 when src is in use, 3204 when dst
    // exists, 3024 when src is missing, 3031 when src has another password).
    // The copy keeps the password of src.
    // avanzamento, when given, is told now and then the bytes written of the
    // copy against the size of src (a compacted copy ends below it).
    static void CompactDatabase(const QString& src, const QString& dst,
                                const QString& password = {},
                                const std::function<void(qint64, qint64)>& avanzamento = {});
    // A consistent copy of the archive src into the new file dst through the
    // engine's online backup: every page is copied under one read lock, so
    // other handles (of this or other processes) may stay open and their
    // writes land wholly before or wholly after the copy. A write under way
    // is waited for up to waitMs. 3024 src missing, 3343 not an archive,
    // 3204 dst exists, 3044 dst's folder missing, 3260 still busy after the
    // wait. A failure leaves no dst. avanzamento, when given, is told the
    // bytes copied against the archive's size as the copy goes on; the read
    // lock is held from the first page to the last all the same.
    static void BackupDatabase(const QString& src, const QString& dst, int waitMs = 10000,
                               const std::function<void(qint64, qint64)>& avanzamento = {});
    // True while any handle (of this or another process) holds the archive
    // open, and whenever the lock file beside it cannot be told (not a
    // regular file, unreadable): never false while a handle may hold it.
    static bool FileInUso(const QString& path);
    // Names of the computers holding the archive open (each once); empty on
    // failure or when the lock file is not a regular file.
    static QStringList ConnectedComputers(const QString& path);
    // The name this computer registers under (host name; ONDARIS_COMPUTERNAME overrides).
    static QString ComputerName();

    // For what the layer does not cover. Its SQL is SQLite's own: the layer's
    // functions are there, but isnull/left/right are spelt ond_isnull,
    // ond_left, ond_right (the layer renames them in the texts it is given).
    // Inside a transaction, counters numbered by AddNew are written back when
    // the handle is asked for: ask again after more AddNew before using it.
    sqlite3* handle() const;
    // Ends a progress handler set on handle(): the layer's own (the watch of
    // long steps) takes its place again.
    void EndProgressHandler() const;

private:
    explicit Database(std::shared_ptr<Connection> c);
    template <class Values>
    qint64 insertRows(const QString& table, const QStringList& fields, const std::function<bool(Values&)>& next);
    std::shared_ptr<Connection> conn_;
    friend class Recordset;
};

// The current row of ForEachRow; valid only inside the call it is given to.
class Row {
public:
    int FieldCount() const;
    QString FieldName(int i) const;
    bool IsNull(int i) const;
    Value Fields(int i) const;   // as Recordset::Fields (3265 beyond the columns)
    double Number(int i) const;  // a number as stored; 0 for Null or text
    QString Text(int i) const;   // the value as SQLite's text ("" for Null)
    // How the value is stored, and a stored number as it is held.
    enum class Storage { Null, Integer, Real, Text, Binary };
    Storage StorageOf(int i) const;
    qint64 Integer(int i) const;  // 0 unless stored as an integer
    double Real(int i) const;     // 0 unless stored as a real
    // A stored text or binary value's bytes, valid until the row moves on.
    QByteArrayView Bytes(int i) const;
    // All of the above at once, as StorageOf, Integer, Real and Bytes give them.
    struct Stored {
        Storage storage = Storage::Null;
        qint64 integer = 0;
        double real = 0;
        QByteArrayView bytes;
    };
    Stored Read(int i) const;

private:
    Row(sqlite3_stmt* s, const void* meta) : s_(s), meta_(meta) {}
    sqlite3_stmt* s_;
    const void* meta_;
    friend class Database;
};

// The values of the rows InsertRows adds, in the order of its fields, each as
// it is to be stored. A text is given as its UTF-8 bytes (an empty or null
// view is the empty text, never Null) and a binary value as its bytes: they
// are bound as they are, not copied, so they must stay as they are until
// InsertRows returns.
class RowValues {
public:
    void Integer(qint64 v) { v_.push_back({Row::Storage::Integer, v, 0, {}}); }
    void Real(double v) { v_.push_back({Row::Storage::Real, 0, v, {}}); }
    void Text(QByteArrayView utf8) { v_.push_back({Row::Storage::Text, 0, 0, utf8}); }
    void Binary(QByteArrayView bytes) { v_.push_back({Row::Storage::Binary, 0, 0, bytes}); }
    void Null() { v_.push_back({}); }

    qsizetype size() const { return qsizetype(v_.size()); }
    const Row::Stored& operator[](qsizetype i) const { return v_[size_t(i)]; }

private:
    std::vector<Row::Stored> v_;
    friend class Database;
};

// Runs a rollback unless committed: for saves that must complete or change nothing.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void Commit();

private:
    Database& db_;
    bool done_ = false;
};

class Recordset {
public:
    Recordset();  // closed
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool IsOpen() const;
    void Close();

    bool Eof() const;  // past the last row (also true on an empty set); EOF is a C macro
    bool Bof() const;  // before the first row
    int RecordCount() const;
    void MoveFirst();  // 3021 on an empty set
    void MoveLast();
    void MoveNext();   // 3021 when already at EOF
    void MovePrevious();
    void Move(int rows);
    int AbsolutePosition() const;  // 0-based; -1 at BOF/EOF

    int FieldCount() const;
    QString FieldName(int i) const;
    bool HasField(const QString& name) const;
    // 3021 without a current row, 3167 on a deleted row, 3265 unknown name.
    // Between AddNew/Edit and Update the pending values are read.
    Value Fields(const QString& name) const;
    Value Fields(int i) const;
    Value operator[](const QString& name) const { return Fields(name); }
    // Only between AddNew/Edit and Update (3020); any field of the base table.
    // Converts at once: 13 wrong kind, 6 overflow, 3162 Null into Yes/No,
    // 3164 a computed column.
    void SetField(const QString& name, const Value& v);
    // Long binary in pieces: the first AppendChunk of an AddNew/Edit replaces
    // the field's content, later ones append. GetChunk reads bytes from offset.
    void AppendChunk(const QString& name, const QByteArray& piece);
    QByteArray GetChunk(const QString& name, qint64 offset, qint64 length) const;
    qint64 FieldSize(const QString& name) const;  // bytes of a Binary, characters of a text

    // AddNew: auto-increment fields get their value now (readable before Update);
    // after Update the row joins the set, the position stays where it was and
    // LastModified points to the new row. 3027 on a read-only set.
    void AddNew();
    void Edit();    // 3021 without a current row
    // 3020 without AddNew/Edit; 3163 size, 3315 zero-length, 3022 duplicate,
    // 3058 Null in a primary field, 3167 row deleted meanwhile. On failure the
    // pending values stay (fix them and Update again, or CancelUpdate).
    void Update();
    void CancelUpdate();
    void Delete();  // the current row; the position stays on the deleted row until a move
    bool Updatable() const;
    bool EditMode() const;  // between AddNew/Edit and Update

    // Find with a criterion in SQL (the WHERE text), ? bound from params.
    // On no match NoMatch() is true and the position does not change.
    void FindFirst(const QString& criterion, const Params& params = {});
    void FindNext(const QString& criterion, const Params& params = {});
    void FindPrevious(const QString& criterion, const Params& params = {});
    void FindLast(const QString& criterion, const Params& params = {});
    bool NoMatch() const;

    // Table-type recordsets only.
    void SetIndex(const QString& indexName);  // 3265 unknown index
    // op: "=", ">=", ">", "<=", "<"; fewer keys than index fields compare a prefix.
    // 3019 without an index, 3251 on a dynaset; no match: NoMatch() and no current row.
    void Seek(const QString& op, const Params& keys);

    // Positions. A bookmark belongs to its recordset until Requery (3159 otherwise).
    QVariant Bookmark() const;
    void SetBookmark(const QVariant& b);
    QVariant LastModified() const;  // the row last added or edited; Null when none

    // Re-runs the query.
    void Requery();

private:
    struct Impl;
    Impl& impl() const;  // 91 when closed
    std::unique_ptr<Impl> d_;
    friend class Database;
};

}  // namespace db

// ---- the statement trace ------------------------------------------------------------
//
// Off by default. The logging category "ondaris.db.istruzioni" (debug level;
// QT_LOGGING_RULES="ondaris.db.istruzioni.debug=true") logs every statement
// the layer runs, with its bound values, its steps and its rows, when it
// ends; a CatturaIstruzioni keeps them while it lives. The statements a
// trigger runs are part of the statement that fired it. What runs on
// handle() directly, and the layer's own look at the schema's version before
// a read, are not told.

class QLoggingCategory;

namespace db {

// One run of a statement: its text as prepared (the ? placeholders kept, the
// layer's renamed functions as they run), the values bound to them in order,
// its steps and the rows they gave. A text of several statements run as a
// script has no values and counts no steps.
struct IstruzioneEseguita {
    QString sql;
    Params valori;
    int passi = 0;
    int righe = 0;
    bool script = false;
    // The connection it ran on (its number in the process, from 1), and
    // whether that connection was opened after the capture began.
    quint64 connessione = 0;
    bool connessioneNuova = false;
    // Run with that connection's triggers switched off (a bulk insert of
    // numbered rows).
    bool senzaTrigger = false;
};

// While it lives, every statement run through any Database of the process,
// on any thread, is kept in the order of its first step. Captures may nest.
class CatturaIstruzioni {
public:
    CatturaIstruzioni();
    ~CatturaIstruzioni();
    CatturaIstruzioni(const CatturaIstruzioni&) = delete;
    CatturaIstruzioni& operator=(const CatturaIstruzioni&) = delete;
    // The statements run since it began (a statement still running counts
    // the steps it has made).
    std::vector<IstruzioneEseguita> Istruzioni() const;

private:
    quint64 generazione_;
    size_t inizio_;
    quint64 ultimaConnessione_;  // the number of the last connection made before it
};

// The logging category of the trace.
const QLoggingCategory& categoriaIstruzioni();

// A handle opened outside the layer made like the layer's own connections
// for reading: its SQL functions, its collation and LIKE, and its pragmas
// (page cache, no memory mapping, no foreign keys).
void PreparaConnessioneGrezza(sqlite3* h);
// Binds a value to ? number `index` (1-based) as the layer binds parameters.
void BindParameter(sqlite3_stmt* s, int index, const Value& v);

}  // namespace db
