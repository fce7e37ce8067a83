#pragma once
// Database objects over SQLite: databases, table definitions and recordsets,
// in the vocabulary of the desktop engine the program was designed on
// (OpenRecordset, AddNew, Edit, Update, Seek, FindFirst, CompactDatabase ...).
//
// Values are QVariant: an invalid QVariant is Null, distinct from "".
// Field types read back as: Long/AutoLong/Integer -> int, Double -> double,
// Date -> QDateTime (time-only values on 1899-12-30), Text/Memo -> QString,
// Boolean -> bool, Binary -> QByteArray. Computed columns keep SQLite's type
// (integer -> qlonglong, real -> double, text -> QString).
//
// Every failure is a DbError carrying the engine's error number (3260 locked,
// 3024 file missing, 3022 duplicate, ...) and an Italian description, so the
// core's error routine can decide on a retry.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;

namespace db {

using Value = QVariant;
using Params = QVariantList;

// The engine error numbers the program reacts to.
namespace err {
constexpr int ObjectNotSet = 91;          // handle closed or never opened
constexpr int InvalidUseOfNull = 94;      // Null read into a typed value
constexpr int TypeMismatch = 13;
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int FileNotFound = 3024;
constexpr int NotUpdatable = 3027;
constexpr int WrongPassword = 3031;       // also "not a database"
constexpr int InvalidPath = 3044;
constexpr int FileInUse = 3045;           // exclusive open refused: others hold it
constexpr int CannotOpen = 3051;
constexpr int PrimaryNull = 3058;
constexpr int TableNotFound = 3078;
constexpr int TableExists = 3010;
constexpr int SyntaxError = 3075;
constexpr int NullNotAllowed = 3162;
constexpr int FieldTooSmall = 3163;       // text longer than its size
constexpr int FieldExists = 3191;
constexpr int CompactInUse = 3196;
constexpr int DatabaseExists = 3204;
constexpr int NoUpdateInProgress = 3020;
constexpr int UpdateWithoutEdit = 3020;
constexpr int Locked = 3260;
constexpr int ItemNotFound = 3265;        // no such field / index / table in a collection
constexpr int PrimaryExists = 3283;
constexpr int IndexExists = 3284;
constexpr int ZeroLength = 3315;
constexpr int ExclusiveElsewhere = 3356;
constexpr int Generic = 3000;
}  // namespace err

class DbError : public std::runtime_error {
public:
    DbError(int number, const QString& description);
    int number() const noexcept { return number_; }
    const QString& description() const noexcept { return description_; }

private:
    int number_;
    QString description_;
};

// Italian description of an engine error number.
QString errorDescription(int number);

// Strict conversions: a Null raises error 94, a value of another kind 13.
QString toText(const Value& v);
int toLong(const Value& v);
double toDouble(const Value& v);
bool toBool(const Value& v);
QDateTime toDate(const Value& v);
bool isNull(const Value& v);
// Null-tolerant: the given default for a Null.
Value nz(const Value& v, const Value& whenNull);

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
    // 3024 missing file, 3044 invalid path, 3031 wrong password or not an archive,
    // 3356 held exclusively elsewhere, 3045 exclusive asked while others hold it.
    static Database Open(const QString& path, OpenMode mode = OpenMode::Shared,
                         const QString& password = {});

    bool IsOpen() const;
    QString Name() const;  // the path it was opened with
    void Close();          // idempotent

    // SQL with ? placeholders bound in order. Returns the rows affected.
    int Execute(const QString& sql, const Params& params = {});
    // A dynaset on SQL text: rows materialised with their keys; updatable when
    // the query reads one table without grouping, DISTINCT or joins.
    Recordset OpenRecordset(const QString& sql, const Params& params = {});
    // A table-type recordset: all rows of the table; Index + Seek.
    Recordset OpenTable(const QString& table);

    // Definitions.
    bool TableExists(const QString& table) const;
    QStringList TableNames() const;                  // user tables, in creation order
    TableDef GetTableDef(const QString& table) const;  // 3265 when missing
    void CreateTable(const QString& table, const FieldDef& first);    // 3010 when it exists
    void AppendField(const QString& table, const FieldDef& field);    // 3191 when it exists
    void AppendIndex(const QString& table, const IndexDef& index);    // 3284 / 3283 / 3022 / 3058

    // Transactions (nestable by count: only the outermost commits).
    void BeginTrans();
    void CommitTrans();
    void Rollback();
    bool InTransaction() const;

    // Compacts src into the new file dst (3196 when src is in use, 3204 when dst exists).
    static void CompactDatabase(const QString& src, const QString& dst);
    // True while any handle (of this or another process) holds the archive open.
    static bool FileInUso(const QString& path);
    // Names of the computers holding the archive open (each once); empty on failure.
    static QStringList ConnectedComputers(const QString& path);
    // The name this computer registers under (host name; ONDARIS_COMPUTERNAME overrides).
    static QString ComputerName();

    sqlite3* handle() const;  // for what the layer does not cover

private:
    explicit Database(std::shared_ptr<Connection> c);
    std::shared_ptr<Connection> conn_;
    friend class Recordset;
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
    Value Fields(const QString& name) const;  // 3021 without a current row, 3265 unknown name
    Value Fields(int i) const;
    Value operator[](const QString& name) const { return Fields(name); }
    void SetField(const QString& name, const Value& v);  // only between AddNew/Edit and Update

    void AddNew();  // auto-increment fields get their value now
    void Edit();
    void Update();  // 3020 without AddNew/Edit; size, zero-length, type and key errors
    void CancelUpdate();
    void Delete();  // the current row; the position stays on the deleted row until a move
    bool Updatable() const;
    bool EditMode() const;  // between AddNew/Edit and Update

    // Find with a criterion in SQL (the WHERE text), ? bound from params.
    void FindFirst(const QString& criterion, const Params& params = {});
    void FindNext(const QString& criterion, const Params& params = {});
    void FindPrevious(const QString& criterion, const Params& params = {});
    void FindLast(const QString& criterion, const Params& params = {});
    bool NoMatch() const;

    // Table-type recordsets only.
    void SetIndex(const QString& indexName);  // 3265 unknown index
    void Seek(const QString& op, const Params& keys);  // op: "=", ">=", ">", "<=", "<"

    // Positions.
    QVariant Bookmark() const;
    void SetBookmark(const QVariant& b);
    QVariant LastModified() const;  // the row last added or edited

    // Re-runs the query.
    void Requery();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    friend class Database;
};

}  // namespace db
