// Databases: create, open, close, SQL statements, definitions, transactions
// and compaction.
#include "platform/db/Internal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace db {

using namespace detail;

// ---- definitions helpers --------------------------------------------------

QStringList splitFieldList(const QString& list)
{
    QStringList out;
    for (const QString& part : list.split(QLatin1Char(';'))) {
        const QString p = part.trimmed();
        if (!p.isEmpty())
            out << p;
    }
    return out;
}

const FieldDef* TableDef::field(const QString& n) const
{
    for (const FieldDef& f : fields) {
        if (ciEqual(f.name, n))
            return &f;
    }
    return nullptr;
}

const IndexDef* TableDef::index(const QString& n) const
{
    for (const IndexDef& i : indexes) {
        if (ciEqual(i.name, n))
            return &i;
    }
    return nullptr;
}

// ---- passwords ------------------------------------------------------------

namespace detail {

static void sodiumReady()
{
    static const bool ok = sodium_init() >= 0;
    if (!ok)
        raise(err::Generic, QStringLiteral("libsodium"));
}

// Argon2id with 2 passes over 8 MiB: about 20 ms per check on an ordinary
// desk computer, paid at every open of a protected archive. The stored string
// names its own parameters, so hashes made with others still verify.
constexpr unsigned long long kPasswordOps = 2;
constexpr size_t kPasswordMemory = size_t(8) << 20;

QString hashPassword(const QString& password)
{
    sodiumReady();
    const QByteArray p = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), quint64(p.size()), kPasswordOps, kPasswordMemory) != 0)
        raise(err::Generic, QStringLiteral("memoria insufficiente per la password"));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& hash, const QString& password)
{
    sodiumReady();
    const QByteArray h = hash.toLatin1();
    const QByteArray p = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), p.constData(), quint64(p.size())) == 0;
}

// The disk or the share refused to tell about the archive's folder or file.
void raiseUnreachable(const QString& folder)
{
    throw DbError(err::DiskError, QStringLiteral("Errore del disco o della rete durante l'accesso all'archivio")
                                      + QStringLiteral(" nella cartella ") + folder + QLatin1Char('.'));
}

}  // namespace detail

// ---- opening --------------------------------------------------------------

namespace {

// 0 when the entry exists (its kind in *mode), else errno.
int statEntry(const QString& path, mode_t* mode)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno;
    *mode = st.st_mode;
    return 0;
}

bool missing(int e) { return e == ENOENT || e == ENOTDIR; }

// 3044 when the folder is missing, 3024 when the file is; 3043 when the
// disk or the share does not answer.
void checkPath(const QString& path, bool mustExist)
{
    if (path.trimmed().isEmpty())
        raise(err::InvalidPath);
    const QFileInfo fi(path);
    const QString folder = fi.absolutePath();
    mode_t mode = 0;
    if (const int e = statEntry(folder, &mode)) {
        if (!missing(e) && e != EACCES && e != ENAMETOOLONG)
            raiseUnreachable(folder);
        raise(err::InvalidPath, path);
    }
    if (!S_ISDIR(mode))
        raise(err::InvalidPath, path);
    if (mustExist) {
        if (const int e = statEntry(path, &mode)) {
            if (!missing(e) && e != EACCES && e != ENAMETOOLONG)
                raiseUnreachable(folder);
            raise(err::FileNotFound, path);
        }
        if (!S_ISREG(mode))
            raise(err::CannotOpen, path);
    }
}

void setup(Connection& c)
{
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, 0);
    installWatch(c);
    registerFunctions(c.db);
    registerCaseBlind(c.db);
    c.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // A page cache that holds a season's archive: the statistics and the long
    // lists read every page of their tables, several of them more than once.
    c.exec(QStringLiteral("PRAGMA cache_size=-32768"));
    // Every page is read with a system call, never through a mapping: a read
    // that the disk or the share refuses (an archive on a folder that stops
    // answering) is then an error to report, where a mapped page would end
    // the program with a bus error.
    c.exec(QStringLiteral("PRAGMA mmap_size=0"));
    if (c.mode == OpenMode::Exclusive)
        c.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
}

// Before SQLite starts: no memory statistics, which would take a global lock
// on every allocation.
void configureSqlite()
{
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);  // refused once SQLite runs: harmless
        // A read the system refuses is an I/O error, never a damaged archive.
        installDiskErrorVfs();
        // Every date read becomes a local date and time, made by the C
        // library, which looks at the zone file again on each conversion
        // unless TZ names it (about ten times the cost): name the default
        // zone once. A TZ already set is left as it is.
        if (qEnvironmentVariableIsEmpty("TZ")) {
            qputenv("TZ", ":/etc/localtime");
            tzset();
        }
        return true;
    }();
    (void)done;
}

// A program that ended during a save leaves its journal behind: the first
// connection that may write plays it back. A read-only one cannot, so a
// read-write handle does it once (under SQLite's own locks) before the
// read-only open is tried again.
bool rollBackHotJournal(const QString& path)
{
    if (!QFileInfo::exists(path + QLatin1String("-journal")))
        return false;
    sqlite3* h = nullptr;
    const QByteArray p = QFile::encodeName(path);
    int rc = sqlite3_open_v2(p.constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(h, 2000);
        rc = sqlite3_exec(h, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(h);
    return rc == SQLITE_OK;
}

std::shared_ptr<Connection> connect(const QString& path, OpenMode mode, bool creating, bool recovered = false)
{
    configureSqlite();
    auto c = std::make_shared<Connection>();
    c->path = path;
    c->mode = mode;
    c->lock = LockFile::acquire(path, mode == OpenMode::Exclusive);
    const int flags = (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
                      | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const QByteArray p = QFile::encodeName(path);
    const int rc = sqlite3_open_v2(p.constData(), &c->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const DbError e = sqliteError(c->db, rc);
        c->close();
        throw e;
    }
    try {
        setup(*c);
        // The first read tells whether the file is a database at all, and the
        // catalogue whether it is an archive; anything else is left untouched.
        Stmt s = c->prepare(QStringLiteral(
            "SELECT count(*) FROM sqlite_schema WHERE type = 'table' "
            "AND name IN ('ondaris_sys_fields', 'ondaris_sys_meta')"));
        s.step();
        c->hasCatalogue = sqlite3_column_int(s.get(), 0) == 2;
        if (!creating && !c->hasCatalogue)
            raise(err::UnrecognizedFormat);
        if (!creating && mode != OpenMode::ReadOnly) {
            // Never WAL: the archive may sit on a network folder.
            Stmt j = c->prepare(QStringLiteral("PRAGMA journal_mode"));
            if (j.step() && QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(j.get(), 0))) != "delete") {
                Stmt d = c->prepare(QStringLiteral("PRAGMA journal_mode=DELETE"));
                d.run();
            }
            installSearchKeyTriggers(*c);
        }
    } catch (const DbError& e) {
        c->close();
        if (mode == OpenMode::ReadOnly && e.number() == err::NotUpdatable && !recovered && rollBackHotJournal(path))
            return connect(path, mode, creating, true);
        throw;
    } catch (...) {
        c->close();
        throw;
    }
    return c;
}

QString storedPassword(Connection& c)
{
    if (!c.hasCatalogue)
        return {};
    Stmt s = c.prepare(QStringLiteral("SELECT value FROM ondaris_sys_meta WHERE key = 'password'"));
    if (!s.step())
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
}

}  // namespace

Database::Database() = default;
Database::~Database() = default;
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::Database(std::shared_ptr<Connection> c) : conn_(std::move(c)) {}

Database Database::Create(const QString& path, const QString& password)
{
    checkPath(path, false);
    if (QFileInfo::exists(path))
        raise(err::DatabaseExists, path);
    {
        // Claim the name first, so two programs cannot both create it.
        const QByteArray p = QFile::encodeName(path);
        const int fd = ::open(p.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                raise(err::DatabaseExists, path);
            raise(err::CannotOpen, path);
        }
        ::close(fd);
    }
    std::shared_ptr<Connection> c;
    try {
        c = connect(path, OpenMode::Shared, true);
        c->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        c->exec(QStringLiteral("BEGIN IMMEDIATE"));
        c->ensureCatalogue();
        c->exec(QStringLiteral("INSERT INTO ondaris_sys_meta(key, value) VALUES ('format', 1)"));
        if (!password.isEmpty()) {
            Stmt s = c->prepare(QStringLiteral("INSERT INTO ondaris_sys_meta(key, value) VALUES ('password', ?1)"));
            s.bind({hashPassword(password)});
            s.run();
        }
        c->exec(QStringLiteral("COMMIT"));
    } catch (...) {
        if (c)
            c->close();
        QFile::remove(path);
        QFile::remove(path + QLatin1String("-journal"));
        throw;
    }
    return Database(c);
}

Database Database::Open(const QString& path, OpenMode mode, const QString& password)
{
    checkPath(path, true);
    auto c = connect(path, mode, false);
    try {
        const QString hash = storedPassword(*c);
        if (!hash.isEmpty() && (password.isEmpty() || !verifyPassword(hash, password)))
            raise(err::WrongPassword);
    } catch (...) {
        c->close();
        throw;
    }
    return Database(c);
}

bool Database::IsOpen() const { return conn_ && conn_->db; }

QString Database::Name() const { return conn_ ? conn_->path : QString(); }

void Database::Close()
{
    if (conn_)
        conn_->close();
    conn_.reset();
}

void Database::EndProgressHandler() const
{
    if (conn_ && conn_->db)
        installWatch(*conn_);
}

sqlite3* Database::handle() const
{
    if (!conn_ || !conn_->db)
        return nullptr;
    // Whatever runs on the handle sees the counters as they are.
    try {
        conn_->flushCounters();
    } catch (const DbError&) {
        // The stored counters stay ahead: numbers are skipped, never reused.
    }
    return conn_->db;
}

static Connection& live(const std::shared_ptr<Connection>& c)
{
    if (!c || !c->db)
        raise(err::ObjectNotSet);
    return *c;
}

// ---- statements -----------------------------------------------------------

int Database::Execute(const QString& sql, const Params& params)
{
    Connection& c = live(conn_);
    const QString text = c.functionsRewritten(sql);
    int changed = 0;
    if (params.isEmpty() && hasSeveralStatements(text)) {
        // A script: its statements run one after the other.
        c.ensureUsable();
        c.flushCounters();
        const sqlite3_int64 before = sqlite3_total_changes64(c.db);
        trace::aggiorna();
        if (Q_UNLIKELY(trace::attivo()))
            trace::script(text);
        const int rc = sqlite3_exec(c.db, text.toUtf8().constData(), nullptr, nullptr, nullptr);
        c.flushCaches();
        if (rc != SQLITE_OK)
            c.fail(rc);
        return int(sqlite3_total_changes64(c.db) - before);
    }
    {
        Stmt s = c.prepare(text);
        s.bind(params);
        changed = s.run();
        if (sqlite3_stmt_readonly(s.get()))
            changed = 0;
    }
    if (isSchemaStatement(text))
        c.flushCaches();
    return changed;
}

// ---- definitions ----------------------------------------------------------

bool Database::TableExists(const QString& table) const
{
    Connection& c = live(conn_);
    c.checkSchema();
    return bool(c.table(table));
}

QStringList Database::TableNames() const
{
    Connection& c = live(conn_);
    QStringList names;
    Stmt s = c.prepare(QStringLiteral(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
        "AND name NOT LIKE 'ondaris\\_sys\\_%' ESCAPE '\\' ORDER BY rowid"));
    while (s.step())
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    return names;
}

TableDef Database::GetTableDef(const QString& table) const
{
    Connection& c = live(conn_);
    c.checkSchema();
    auto t = c.table(table);
    if (!t)
        raise(err::ItemNotFound, table);
    return toTableDef(*t);
}

namespace {

QString columnDefinition(const QString& table, const FieldDef& f)
{
    const QString q = quoteId(f.name);
    QString def = q;
    auto check = [&](const QString& kind, const QString& expr) {
        def += QStringLiteral(" CONSTRAINT %1 CHECK(%2)").arg(quoteId(kind + QLatin1Char(':') + table + QLatin1Char('.') + f.name), expr);
    };
    switch (f.type) {
    case FieldType::Long:
    case FieldType::AutoLong:
    case FieldType::Integer:
        def += QLatin1String(" INTEGER");
        break;
    case FieldType::Double:
        def += QLatin1String(" REAL");
        break;
    case FieldType::Date:
        def += QLatin1String(" TEXT");
        break;
    case FieldType::Text:
        def += QLatin1String(" TEXT COLLATE NOCASE");
        check(QStringLiteral("len"), QStringLiteral("length(%1)<=%2").arg(q).arg(f.size > 0 ? f.size : 50));
        if (!f.allowZeroLength)
            check(QStringLiteral("zl"), q + QLatin1String("<>''"));
        break;
    case FieldType::Memo:
        def += QLatin1String(" TEXT COLLATE NOCASE");
        if (!f.allowZeroLength)
            check(QStringLiteral("zl"), q + QLatin1String("<>''"));
        break;
    case FieldType::Boolean:
        def += QLatin1String(" INTEGER NOT NULL DEFAULT 0");
        break;
    case FieldType::Binary:
        def += QLatin1String(" BLOB");
        break;
    }
    return def;
}

// The counter of an auto-increment field and the triggers that keep it for SQL
// inserts and updates: a Null takes the next number, a number above the counter
// moves it on. The layer's own inserts carry numbers the counter has passed, so
// their trigger only reads.
void addCounter(Connection& c, const QString& table, const QString& field, bool numberRows)
{
    const QString tq = quoteId(table), fq = quoteId(field);
    QString where = QStringLiteral("tbl = %1 AND fld = %2").arg(quoteText(table), quoteText(field));
    {
        Stmt s = c.prepare(QStringLiteral("INSERT OR REPLACE INTO ondaris_sys_seq(tbl, fld, seq) VALUES (?1, ?2, 0)"));
        s.bind({table, field});
        s.run();
    }
    if (c.counterIds()) {
        Stmt s = c.prepare(QStringLiteral("SELECT id FROM ondaris_sys_seq WHERE tbl = ?1 AND fld = ?2"));
        s.bind({table, field});
        s.step();
        where = QStringLiteral("id = %1").arg(sqlite3_column_int64(s.get(), 0));
    }
    const QString seq = QStringLiteral("(SELECT seq FROM ondaris_sys_seq WHERE %1)").arg(where);
    const QString tag = table + QLatin1Char('.') + field;
    c.exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL OR NEW.%3 > %4 BEGIN "
                          "UPDATE ondaris_sys_seq SET seq = CASE WHEN NEW.%3 IS NULL THEN seq + 1 ELSE NEW.%3 END "
                          "WHERE %5; "
                          "UPDATE %2 SET %3 = %4 WHERE rowid = NEW.rowid AND NEW.%3 IS NULL; END")
               .arg(quoteId(QStringLiteral("ai:") + tag), tq, fq, seq, where));
    c.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %3 ON %2 FOR EACH ROW WHEN NEW.%3 > %4 BEGIN "
                          "UPDATE ondaris_sys_seq SET seq = NEW.%3 WHERE %5; END")
               .arg(quoteId(QStringLiteral("au:") + tag), tq, fq, seq, where));
    if (numberRows) {
        c.exec(QStringLiteral("UPDATE %1 SET %2 = s.n FROM (SELECT rowid AS r, row_number() OVER (ORDER BY rowid) AS n "
                              "FROM %1) AS s WHERE %1.rowid = s.r")
                   .arg(tq, fq));
    }
}

void catalogueField(Connection& c, const QString& table, int pos, const FieldDef& f)
{
    Stmt s = c.prepare(QStringLiteral(
        "INSERT INTO ondaris_sys_fields(tbl, pos, name, type, size, zl) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
    const bool text = f.type == FieldType::Text || f.type == FieldType::Memo;
    const int size = f.type == FieldType::Text ? (f.size > 0 ? f.size : 50) : 0;
    s.bind({table, pos, f.name, fieldTypeName(f.type), size, text && f.allowZeroLength ? 1 : 0});
    s.run();
}

// Runs a definition change in a savepoint: all of it or nothing.
template <typename F>
void inSavepoint(Connection& c, F&& f)
{
    c.savepoint("ond_def");
    try {
        f();
        c.release("ond_def");
    } catch (...) {
        try {
            c.rollbackTo("ond_def");
        } catch (...) {
        }
        c.flushCaches();
        throw;
    }
    c.flushCaches();
}

void checkName(const QString& name)
{
    if (name.trimmed().isEmpty())
        raise(err::NoFields);
}

}  // namespace

void Database::CreateTable(const QString& table, const FieldDef& first)
{
    CreateTable(table, std::vector<FieldDef>{first});
}

void Database::CreateTable(const QString& table, const std::vector<FieldDef>& fields)
{
    Connection& c = live(conn_);
    c.checkSchema();
    checkName(table);
    if (fields.empty())
        raise(err::NoFields, table);
    for (size_t i = 0; i < fields.size(); ++i) {
        checkName(fields[i].name);
        for (size_t j = 0; j < i; ++j)
            if (fields[j].name.compare(fields[i].name, Qt::CaseInsensitive) == 0)
                raise(err::FieldExists, fields[i].name);
    }
    if (c.table(table) || table.startsWith(QLatin1String("ondaris_sys_"), Qt::CaseInsensitive))
        raise(err::TableExists, table);
    inSavepoint(c, [&] {
        c.ensureCatalogue();
        for (const char* cat : {"ondaris_sys_fields", "ondaris_sys_indexes"}) {
            Stmt s = c.prepare(QStringLiteral("DELETE FROM %1 WHERE tbl = ?1").arg(QLatin1String(cat)));
            s.bind({table});
            s.run();
        }
        {
            Stmt s = c.prepare(QStringLiteral("DELETE FROM ondaris_sys_seq WHERE tbl = ?1"));
            s.bind({table});
            s.run();
        }
        QStringList columns;
        for (const FieldDef& f : fields)
            columns << columnDefinition(table, f);
        c.exec(QStringLiteral("CREATE TABLE %1 (%2) STRICT").arg(quoteId(table), columns.join(QLatin1String(", "))));
        for (size_t i = 0; i < fields.size(); ++i) {
            catalogueField(c, table, int(i), fields[i]);
            if (fields[i].type == FieldType::AutoLong)
                addCounter(c, table, fields[i].name, false);
        }
        installSearchKeyTriggers(c, table);
    });
}

void Database::AppendField(const QString& table, const FieldDef& field)
{
    Connection& c = live(conn_);
    c.checkSchema();
    checkName(field.name);
    auto t = c.table(table);
    if (!t)
        raise(err::ItemNotFound, table);
    if (t->fieldIndex(field.name) >= 0)
        raise(err::FieldExists, field.name);
    const int pos = int(t->fields.size());
    const QString name = t->name;
    const bool hadCatalogue = t->catalogued;
    const std::vector<FieldDef> existing = t->fields;
    inSavepoint(c, [&] {
        c.ensureCatalogue();
        if (!hadCatalogue) {  // a table made outside the layer: record what it has
            for (size_t i = 0; i < existing.size(); ++i)
                catalogueField(c, name, int(i), existing[i]);
        }
        c.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteId(name), columnDefinition(name, field)));
        catalogueField(c, name, pos, field);
        if (field.type == FieldType::AutoLong)
            addCounter(c, name, field.name, true);
        installSearchKeyTriggers(c, name);
    });
}

void Database::AppendIndex(const QString& table, const IndexDef& index)
{
    Connection& c = live(conn_);
    c.checkSchema();
    checkName(index.name);
    auto t = c.table(table);
    if (!t)
        raise(err::ItemNotFound, table);
    const int listed = t->indexIndex(index.name);
    if (listed >= 0 && t->indexes[size_t(listed)].inFile)
        raise(err::IndexExists, index.name);
    if (index.fields.isEmpty())
        raise(err::NoFields, index.name);
    QStringList cols;
    for (const QString& f : index.fields) {
        const int i = t->fieldIndex(f);
        if (i < 0)
            raise(err::ItemNotFound, f);
        cols << t->quotedFields[size_t(i)];
    }
    if (index.primary) {
        for (const IndexDef& ix : t->indexes) {
            if (ix.primary && ix.inFile)
                raise(err::PrimaryExists, ix.name);
        }
        Stmt s = c.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                               .arg(t->quoted, cols.join(QLatin1String(" IS NULL OR ")) + QLatin1String(" IS NULL")));
        if (s.step())
            raise(err::PrimaryNull, index.name);
    }
    const QString name = t->name;
    const QString sqlName = QStringLiteral("idx:") + name + QLatin1Char('.') + index.name;
    const bool hadCatalogue = t->catalogued;
    const std::vector<FieldDef> existing = t->fields;
    const int pos = listed >= 0 ? listed : int(t->indexes.size());
    inSavepoint(c, [&] {
        c.ensureCatalogue();
        if (!hadCatalogue) {
            for (size_t i = 0; i < existing.size(); ++i)
                catalogueField(c, name, int(i), existing[i]);
        }
        // The record follows the file: a row of the catalogue whose index the
        // file lacks, or a file index under this name the catalogue does not
        // list, gives way to the index made now.
        {
            Stmt s = c.prepare(QStringLiteral("DELETE FROM ondaris_sys_indexes WHERE tbl = ?1 AND name = ?2"));
            s.bind({name, index.name});
            s.run();
        }
        c.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoteId(sqlName)));
        c.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                   .arg(index.primary || index.unique ? QStringLiteral("UNIQUE ") : QString(), quoteId(sqlName),
                        quoteId(name), cols.join(QLatin1Char(','))));
        Stmt s = c.prepare(QStringLiteral(
            "INSERT INTO ondaris_sys_indexes(tbl, pos, name, fields, is_primary, is_unique, sqlname) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
        s.bind({name, pos, index.name, index.fields.join(QLatin1Char(';')), index.primary ? 1 : 0,
                index.unique ? 1 : 0, sqlName});
        s.run();
    });
}

// ---- transactions ---------------------------------------------------------

void Database::BeginTrans()
{
    Connection& c = live(conn_);
    if (c.transDepth == 0)
        c.exec(QStringLiteral("BEGIN IMMEDIATE"));
    else
        c.exec(QStringLiteral("SAVEPOINT ond_t%1").arg(c.transDepth));
    ++c.transDepth;
}

void Database::CommitTrans()
{
    Connection& c = live(conn_);
    if (c.transDepth == 0)
        raise(err::NoTransaction);
    c.ensureUsable();  // a transaction the engine ended commits nothing
    if (c.transDepth == 1)
        c.exec(QStringLiteral("COMMIT"));  // busy: the transaction stays open for a retry
    else
        c.exec(QStringLiteral("RELEASE ond_t%1").arg(c.transDepth - 1));
    --c.transDepth;
}

void Database::Rollback()
{
    Connection& c = live(conn_);
    if (c.transDepth == 0)
        raise(err::NoTransaction);
    --c.transDepth;
    c.dropCounters();
    if (c.transactionLost) {
        // The engine has already undone it all: nothing to run.
        if (c.transDepth == 0)
            c.transactionLost = false;
        c.flushCaches();
        return;
    }
    if (c.transDepth == 0) {
        if (!sqlite3_get_autocommit(c.db))
            c.exec(QStringLiteral("ROLLBACK"));
    } else {
        c.exec(QStringLiteral("ROLLBACK TO ond_t%1").arg(c.transDepth));
        c.exec(QStringLiteral("RELEASE ond_t%1").arg(c.transDepth));
    }
    c.flushCaches();
}

bool Database::InTransaction() const { return conn_ && conn_->db && conn_->transDepth > 0; }

bool Database::TransactionEnded() const { return conn_ && conn_->db && conn_->transactionLost; }

Transaction::Transaction(Database& db) : db_(db) { db_.BeginTrans(); }

Transaction::~Transaction()
{
    if (done_)
        return;
    try {
        db_.Rollback();
    } catch (...) {
    }
}

void Transaction::Commit()
{
    db_.CommitTrans();
    done_ = true;
}

// ---- compaction -----------------------------------------------------------

void Database::CompactDatabase(const QString& src, const QString& dst, const QString& password,
                               const std::function<void(qint64, qint64)>& avanzamento)
{
    checkPath(src, true);
    checkPath(dst, false);
    if (QFileInfo::exists(dst))
        raise(err::DatabaseExists, dst);
    if (QFileInfo(src).canonicalFilePath() == QFileInfo(dst).absoluteFilePath())
        raise(err::DatabaseExists, dst);
    Database db;
    try {
        db = Open(src, OpenMode::Exclusive, password);
    } catch (const DbError& e) {
        if (e.number() == err::FileInUse || e.number() == err::ExclusiveElsewhere || e.number() == err::Locked)
            raise(err::CompactInUse, src);
        throw;
    }
    Stmt s = db.conn_->prepare(QStringLiteral("VACUUM INTO ?1"));
    s.bind({QFileInfo(dst).absoluteFilePath()});
    // The copy's size, looked at every few thousand steps of the engine and
    // told at most every 100 ms.
    struct Avanzamento {
        const std::function<void(qint64, qint64)>* dire;
        QString file;
        qint64 totale;
        QElapsedTimer t;
        static int passo(void* p)
        {
            auto* a = static_cast<Avanzamento*>(p);
            if (a->t.elapsed() >= 100) {
                a->t.restart();
                (*a->dire)(QFileInfo(a->file).size(), a->totale);
            }
            return 0;
        }
    } stato{&avanzamento, QFileInfo(dst).absoluteFilePath(), QFileInfo(src).size(), {}};
    if (avanzamento) {
        avanzamento(0, stato.totale);
        stato.t.start();
        sqlite3_progress_handler(db.conn_->db, 20000, &Avanzamento::passo, &stato);
    }
    try {
        s.run();
    } catch (...) {
        if (avanzamento)
            db.EndProgressHandler();
        QFile::remove(dst);
        throw;
    }
    if (avanzamento) {
        db.EndProgressHandler();
        avanzamento(QFileInfo(dst).size(), stato.totale);
    }
}

// ---- online backup ---------------------------------------------------------

void Database::BackupDatabase(const QString& src, const QString& dst, int waitMs,
                              const std::function<void(qint64, qint64)>& avanzamento)
{
    checkPath(src, true);
    checkPath(dst, false);
    if (QFileInfo::exists(dst))
        raise(err::DatabaseExists, dst);
    QElapsedTimer clock;
    clock.start();
    std::shared_ptr<Connection> from;
    for (;;) {
        try {
            from = connect(src, OpenMode::ReadOnly, false);
            break;
        } catch (const DbError& e) {
            // The first read meets a writer's commit: wait for it as below.
            if (e.number() != err::Locked || clock.elapsed() >= waitMs)
                throw;
            sqlite3_sleep(20);
        }
    }
    sqlite3* to = nullptr;
    const QByteArray p = QFile::encodeName(dst);
    auto fail = [&](const DbError& e) {
        if (to)
            sqlite3_close_v2(to);
        from->close();
        QFile::remove(dst);
        QFile::remove(dst + QLatin1String("-journal"));
        throw e;
    };
    int rc = sqlite3_open_v2(p.constData(), &to,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK)
        fail(DbError(err::CannotOpen, errorDescription(err::CannotOpen)));
    // A copy told as it goes is made in steps; a read transaction held from
    // before the first step keeps it one consistent copy under one read lock,
    // as the single step is.
    if (avanzamento) {
        for (;;) {
            rc = sqlite3_exec(from->db, "BEGIN; SELECT count(*) FROM sqlite_schema;", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                break;
            sqlite3_exec(from->db, "ROLLBACK", nullptr, nullptr, nullptr);
            if (((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) && clock.elapsed() < waitMs) {
                sqlite3_sleep(20);
                continue;
            }
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
                fail(DbError(err::Locked, errorDescription(err::Locked)));
            fail(sqliteError(from->db, rc));
        }
    }
    const qint64 totale = QFileInfo(src).size();
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from->db, "main");
    if (!b)
        fail(sqliteError(to, sqlite3_errcode(to)));
    if (avanzamento)
        avanzamento(0, totale);
    for (;;) {
        rc = sqlite3_backup_step(b, avanzamento ? 2048 : -1);
        if (rc == SQLITE_OK && avanzamento) {
            const qint64 pagine = sqlite3_backup_pagecount(b);
            if (pagine > 0)
                avanzamento(totale * (pagine - sqlite3_backup_remaining(b)) / pagine, totale);
            continue;
        }
        if (rc == SQLITE_DONE)
            break;
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            if (clock.elapsed() < waitMs) {
                sqlite3_sleep(20);
                continue;
            }
            sqlite3_backup_finish(b);
            fail(DbError(err::Locked, errorDescription(err::Locked)));
        }
        sqlite3_backup_finish(b);
        fail(sqliteError(to, rc));
    }
    rc = sqlite3_backup_finish(b);
    if (rc != SQLITE_OK)
        fail(sqliteError(to, rc));
    if (avanzamento) {
        sqlite3_exec(from->db, "COMMIT", nullptr, nullptr, nullptr);
        avanzamento(totale, totale);
    }
    rc = sqlite3_close_v2(to);
    to = nullptr;
    if (rc != SQLITE_OK)
        fail(DbError(err::DiskError, errorDescription(err::DiskError)));
    from->close();
}

}  // namespace db
