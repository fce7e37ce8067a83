// Recordsets: the rows of a query (or of a table) read at open with the base
// table's row keys, moved through, found, edited, added and deleted.
#include "platform/db/Internal.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace db {

using namespace detail;

// Reads a query or a table into memory, lets callers walk, search and change its rows, and writes
// the changes to SQLite one row at a time by rowid. Calls generally pass through impl(), which
// checks the connection, then work on the state shared here: flat row values, parallel arrays of
// keys and deleted flags, and a cursor. AddNew or Edit opens a buffer, SetField fills it and
// Update writes it. Finds run as SQL and are mapped back to rows by key or by order. ForEachRow,
// at the end, streams rows to a callback through Row and keeps none.
struct Recordset::Impl {
    enum Kind { Dynaset, Table, Snapshot };
    enum EditMode { None, Adding, Editing };

    std::shared_ptr<Connection> conn;
    // load() can lower a Dynaset to a Snapshot when the row key cannot be read. A later Requery
    // does not raise it again.
    Kind kind = Snapshot;
    Params params;
    std::shared_ptr<const Plan> plan;
    std::shared_ptr<const QueryMeta> meta;
    // Null for a Snapshot, which is why editing methods call requireUpdatable() before they touch
    // it.
    std::shared_ptr<TableInfo> base;
    std::vector<int> colBase;  // result column -> base field, -1 for a computed one
    bool colBaseOnce = true;   // no base field shows in two columns
    std::vector<int> types;    // result column -> FieldType, -1 untyped
    int ncols = 0;

    // The rows, materialised.
    RowStore vals;
    // Runs parallel to gone, and to vals at ncols values per row; the three must grow and be
    // cleared together. Rows of a read-only query hold 0 here, so their keys identify nothing.
    std::vector<qint64> rids;
    // 1 for a row deleted through this set. The row keeps its place, so positions, bookmarks and
    // lastModified need no shifting.
    std::vector<char> gone;
    // Rows whose gone flag is 0. This is what RecordCount reports, while n() also counts the
    // deleted ones.
    int live = 0;
    int pos = 0;  // -1 before the first row, n() after the last
    QHash<qint64, int> positions;  // row key -> row, built when a Find needs it

    // Table-type sets read their rows when first moved through; a Seek before
    // that reads the one row it finds ("sparse").
    bool loaded = true;
    // Set while the arrays hold the outcome of a Seek instead of the table: the row found, or
    // nothing after a miss. loaded is false meanwhile.
    bool sparse = false;
    // Position in base->indexes of the index that orders the rows and that Seek uses; -1 when none
    // is chosen.
    int index = -1;

    EditMode edit = None;
    // One value per base table field, not per result column, so fields outside the select list can
    // be written too.
    std::vector<Value> buf;
    // One character per base field: '1' once the field has been written in this edit. Update binds
    // just those fields, and current() uses it to choose between the buffer and the stored row.
    QByteArray mask;
    // One character per base field: '1' once AppendChunk has begun the value, so that the next
    // piece is appended and does not replace it.
    QByteArray chunked;
    // A row position, not a key, so whatever reloads or reorders the rows has to reset it or find
    // it again.
    int lastModified = -1;
    bool noMatch = false;
    // Upper half of the bookmarks. It changes when positions change meaning, which makes the older
    // bookmarks invalid.
    quint32 serial = 0;

    // Kept between calls so that a FindNext with the same criterion and parameters does not run
    // the search again. The text and the matches have separate flags: new parameters reuse the SQL
    // and read the matches afresh. load() drops both.
    struct FindCache {
        bool textReady = false;  // sql/checkSql/form made for `criterion`
        bool valid = false;      // matches read for `params`
        QString criterion;
        Params params;
        int form = 0;  // 0 flags per row (read-only sets), 1 base table, 2 wrapped query
        QString sql;
        QString checkSql;
        std::vector<char> flags;
        std::vector<qint64> match;  // sorted
        std::vector<qint64> dirty;
    } find;

    // Shared by all recordsets of the process, so a bookmark taken from one set is refused by
    // another. The counter is atomic because sets may be opened on different threads.
    static quint32 nextSerial()
    {
        static std::atomic<quint32> s{1};
        return s++;
    }

    int n() const { return int(rids.size()); }
    bool hasCurrent() const { return pos >= 0 && pos < n(); }

    void ensureLive() const
    {
        if (!conn || !conn->db)
            raise(err::ObjectNotSet);
    }

    void requireCurrent() const
    {
        if (!hasCurrent())
            raise(err::NoCurrentRecord);
        if (gone[size_t(pos)])
            raise(err::RecordDeleted);
    }

    void requireUpdatable() const
    {
        if (kind == Snapshot || conn->mode == OpenMode::ReadOnly)
            raise(err::NotUpdatable);
    }

    // First row at or after `from` that is not deleted, or n() if there is none. With rows 0 to 4
    // and row 2 deleted, nextLive(2) gives 3 and nextLive(5) gives 5, the position after the last
    // row.
    int nextLive(int from) const
    {
        for (int i = qMax(from, 0); i < n(); ++i) {
            if (!gone[size_t(i)])
                return i;
        }
        return n();
    }

    // Mirror of nextLive: the last undeleted row at or before `from`, or -1. A `from` beyond the
    // end is brought back to the last row.
    int prevLive(int from) const
    {
        for (int i = qMin(from, n() - 1); i >= 0; --i) {
            if (!gone[size_t(i)])
                return i;
        }
        return -1;
    }

    // The key comes first under the name __rid because readRow expects it in column 0. Without an
    // index there is no ORDER BY.
    QString tableSql() const
    {
        QString sql = QStringLiteral("SELECT rowid AS __rid, * FROM ") + base->quoted;
        if (index >= 0) {
            QStringList order;
            for (const QString& f : base->indexes[size_t(index)].fields) {
                const int j = base->fieldIndex(f);
                if (j >= 0)
                    order << base->quotedFields[size_t(j)];
            }
            // The rowid breaks ties, so rows with equal index values come in a fixed order, the
            // same one Seek uses.
            order << QStringLiteral("rowid");
            sql += QLatin1String(" ORDER BY ") + order.join(QLatin1Char(','));
        }
        return sql;
    }

    // Columns of a table-type set: the table's fields.
    void tableMeta()
    {
        auto m = std::make_shared<QueryMeta>();
        m->hasRowKey = true;
        for (const FieldDef& f : base->fields) {
            ColumnMeta c;
            c.name = f.name;
            c.type = int(f.type);
            c.originTable = base->name;
            c.originName = f.name;
            m->names.add(f.name);
            m->cols.push_back(c);
        }
        setMeta(m);
    }

    // Works out, for each result column, its type and the base field it comes from. The match goes
    // by the column's origin, not its shown name, so an aliased column is still tied to its field.
    // base must be set or cleared beforehand, since the mapping is made against it.
    void setMeta(std::shared_ptr<const QueryMeta> m)
    {
        meta = std::move(m);
        ncols = int(meta->cols.size());
        colBase.assign(size_t(ncols), -1);
        types.assign(size_t(ncols), -1);
        colBaseOnce = true;
        for (int c = 0; c < ncols; ++c) {
            const ColumnMeta& cm = meta->cols[size_t(c)];
            types[size_t(c)] = cm.type;
            if (base && !cm.originTable.isEmpty() && ciEqual(cm.originTable, base->name))
                colBase[size_t(c)] = base->fieldIndex(cm.originName);
            for (int e = 0; e < c && colBase[size_t(c)] >= 0; ++e)
                colBaseOnce = colBaseOnce && colBase[size_t(e)] != colBase[size_t(c)];
        }
    }

    // Appends the statement's current row to the parallel arrays. With a row key the data columns
    // start one further on, so result column c is read from statement column c + 1.
    void readRow(sqlite3_stmt* s, bool rowKey, DateCache& dates)
    {
        const int off = rowKey ? 1 : 0;
        rids.push_back(rowKey ? sqlite3_column_int64(s, 0) : 0);
        // An empty map means it has not been built, and runFind will build it whole when needed.
        // Once built it must follow each new row; the key is already in rids, so the row is n() -
        // 1.
        if (!positions.isEmpty())
            positions.insert(rids.back(), n() - 1);
        for (int c = 0; c < ncols; ++c)
            vals.read(s, c + off, types[size_t(c)], dates);
        gone.push_back(0);
    }

    // Sizes the arrays from what the same cached statement returned last time. This is a hint for
    // allocation; the row count may differ now.
    void reserveRows(const CachedStmt* node)
    {
        if (node && node->lastRows > 0 && ncols > 0) {
            vals.reserve(size_t(node->lastRows) * size_t(ncols), node->lastText);
            rids.reserve(size_t(node->lastRows));
            gone.reserve(size_t(node->lastRows));
        }
    }

    // `more` is the result of a first step already taken by the caller, so the loop reads the
    // current row before stepping on.
    void readAll(Stmt& s, bool rowKey, bool more)
    {
        reserveRows(s.node());
        DateCache dates;
        while (more) {
            readRow(s.get(), rowKey, dates);
            more = s.step();
        }
        if (CachedStmt* node = s.node()) {
            node->lastRows = n();
            node->lastText = vals.textBytes();
        }
    }

    // Replaces the rows with a fresh read and puts the cursor on the first. It leaves lastModified
    // and serial alone: callers that change the order or the contents for the user set them, and
    // ensureFull finds the modified row again. The find cache goes too, since the rows its matches
    // were checked against are replaced.
    void load()
    {
        vals.clear();
        rids.clear();
        gone.clear();
        positions.clear();
        find.valid = false;
        find.textReady = false;
        if (kind == Table) {
            Stmt s = conn->prepare(tableSql());
            readAll(s, true, s.step());
        } else {
            const bool rowKey = kind == Dynaset;
            std::unique_ptr<Stmt> s;
            try {
                s = std::make_unique<Stmt>(conn->prepare(rowKey ? plan->execSql : plan->origSql));
            } catch (const DbError& e) {
                // Only a text the row key does not fit in makes the set read-only;
                // a lock or a missing table is reported as it is.
                if (!rowKey || (e.number() != err::SyntaxError && e.number() != err::ParameterCount))
                    throw;
                kind = Snapshot;  // the row key cannot be read: read-only
                base.reset();
                s = std::make_unique<Stmt>(conn->prepare(plan->origSql));
            }
            s->bind(params);
            // The first step comes before the metadata is asked for, and its result is handed to
            // readAll so that the first row is not lost.
            bool more = s->step();
            const bool key = kind == Dynaset;
            setMeta(conn->meta(*s, key));
            // The statement ran but carries no usable row key. The set becomes read-only and the
            // same statement is read on, with its columns now counted from 0.
            if (key && !meta->hasRowKey) {
                kind = Snapshot;
                base.reset();
                setMeta(conn->meta(*s, false));
            }
            readAll(*s, kind == Dynaset, more);
        }
        live = n();
        // On an empty set this equals n(), so there is no current record, and Eof and Bof both
        // report true from the row count.
        pos = 0;
        loaded = true;
        sparse = false;
    }

    // Reads the whole table for a table-type set that has not done so yet. The cursor and the last
    // modified row are remembered by key, because their positions in the few rows held now mean
    // nothing in the full list. A no-op for query sets and for loaded tables.
    void ensureFull()
    {
        if (kind != Table || loaded)
            return;
        const bool hadCurrent = sparse && hasCurrent();
        const qint64 current = hadCurrent ? rids[size_t(pos)] : 0;
        const qint64 modified = lastModified >= 0 && lastModified < n() ? rids[size_t(lastModified)] : 0;
        const bool wasSparse = sparse;
        const bool hadModified = lastModified >= 0;
        load();
        auto at = [&](qint64 rid) {
            const auto it = std::find(rids.begin(), rids.end(), rid);
            return it == rids.end() ? -1 : int(it - rids.begin());
        };
        if (hadCurrent) {
            // A sought row that has since gone from the table leaves the cursor after the last
            // row, not on some other record.
            const int i = at(current);
            pos = i < 0 ? n() : i;
        } else if (wasSparse) {
            // The last Seek found nothing. load() put the cursor on the first row, which would
            // make the miss look like a hit.
            pos = n();
        }
        lastModified = hadModified ? at(modified) : -1;
    }

    // Enough for reading or editing the current record: after a Seek the one row held will do, and
    // the table is not read. Methods that move or count need ensureFull instead.
    void ensureRows()
    {
        if (kind == Table && !loaded && !sparse)
            ensureFull();
    }

    void cancelEdit() { edit = None; }

    // Notes a key whose row has changed, so that the next prepareFind tests that row alone.
    // Nothing is noted without valid matches, as they will be read from scratch anyway.
    void markDirty(qint64 rid)
    {
        if (find.valid && find.form != 0)
            find.dirty.push_back(rid);
    }

    // The base field a name stands for (3265 unknown, 3164 computed).
    int baseField(const QString& name) const
    {
        const int c = meta ? meta->names.find(name) : -1;
        if (c >= 0) {
            const int j = colBase[size_t(c)];
            // The column exists in the result but no base field stands behind it, so there is
            // nowhere to store a value.
            if (j < 0)
                raise(err::FieldNotUpdatable, name);
            return j;
        }
        const int j = base ? base->fieldIndex(name) : -1;
        if (j < 0)
            raise(err::ItemNotFound, name);
        return j;
    }

    // Value of result column c as the caller should see it now. While adding, it comes from the
    // buffer and a computed column is Null; while editing, fields already written come from the
    // buffer and the others from the stored row.
    Value current(int c) const
    {
        if (edit == Adding) {
            const int j = colBase[size_t(c)];
            return j >= 0 ? buf[size_t(j)] : Value();
        }
        requireCurrent();
        if (edit == Editing) {
            const int j = colBase[size_t(c)];
            if (j >= 0 && mask[j] == '1')
                return buf[size_t(j)];
        }
        // Values lie in one flat run, row after row: with 4 columns, row 2 column 1 is at 2 * 4 +
        // 1 = 9.
        return vals.value(size_t(pos) * size_t(ncols) + size_t(c));
    }

    Value byName(const QString& name)  // live: reached through impl()
    {
        // During an edit no rows need reading: Edit has already made sure of the current one, and
        // AddNew works from the buffer alone.
        if (edit == None)
            ensureRows();
        if (!meta)
            raise(err::ItemNotFound, name);
        const int c = meta->names.find(name);
        if (c >= 0)
            return current(c);
        // A field of the base table outside the select list, while adding or editing.
        if (edit != None && base) {
            const int j = base->fieldIndex(name);
            if (j >= 0 && (edit == Adding || mask[j] == '1'))
                return buf[size_t(j)];
        }
        raise(err::ItemNotFound, name);
    }

    // A counter past the largest Long numbers nothing: the insert is refused
    // (within the transaction under way, which then stores nothing).
    int counted(qint64 v, const QString& field) const
    {
        // 2147483647 is still accepted; 2147483648 raises Overflow, where a plain cast to int
        // would wrap to a negative number.
        if (v > std::numeric_limits<int>::max())
            raise(err::Overflow, QStringLiteral("il contatore %1 della tabella %2 ha raggiunto il numero massimo %3")
                                     .arg(field, base->name)
                                     .arg(std::numeric_limits<int>::max()));
        return int(v);
    }

    // Takes the next number for counter field j. It tries the connection's copy in memory, then
    // the stored counter, and last creates a counter from the highest value in the table. All
    // three results pass through counted().
    int allocate(int j)
    {
        const QString& field = base->fields[size_t(j)].name;
        qint64 taken = 0;
        if (conn->takeCounter(*base, j, &taken))
            return counted(taken, field);
        {
            Stmt s = conn->prepare(base->counterSql(j));
            if (s.step()) {
                const qint64 v = sqlite3_column_int64(s.get(), 0);
                // Steps to the end so that the statement finishes; one left in mid-run would stay
                // open and hold its transaction.
                while (s.step()) {
                }
                return counted(v, field);
            }
        }
        // No counter recorded (a table made outside the layer): start after the highest value.
        Stmt s = conn->prepare(QStringLiteral(
                                   "INSERT INTO ondaris_sys_seq(tbl, fld, seq) VALUES (?1, ?2, "
                                   "(SELECT coalesce(max(%1), 0) + 1 FROM %2)) RETURNING seq")
                                   .arg(base->quotedFields[size_t(j)], base->quoted));
        conn->ensureCatalogue();
        s.bind({base->name, field});
        s.step();
        // With a highest value of 41 this is 42; on an empty table max is Null, coalesce makes it
        // 0 and the first number is 1.
        const qint64 v = sqlite3_column_int64(s.get(), 0);
        while (s.step()) {
        }
        return counted(v, field);
    }

    // Before the layer's own insert or update: a counter field written with
    // a number the layer did not take here (Null, written by hand, taken
    // before the transaction) needs the stored counters exact, for the
    // triggers to number or move on as for any SQL statement. True when the
    // row's numbers all came from the copy in memory.
    bool settleCounters()
    {
        // A table without counters is never "covered", so Update does not take the quiet road for
        // it.
        bool covered = !base->autoFields.empty();
        for (int j : base->autoFields) {
            if (mask[j] != '1')
                continue;
            const Value& v = buf[size_t(j)];
            // A counter field holds an int (SetField converts) or Null.
            if (edit != Adding || v.typeId() != QMetaType::Int
                || !conn->counterCovers(*base, j, *static_cast<const int*>(v.constData()))) {
                // The stored counters are brought up to date before the triggers run, because the
                // triggers work from those and not from the copy in memory.
                conn->flushCounters();
                conn->needTriggers();
                return false;
            }
        }
        return covered;
    }

    // An insert must have a value in each primary key field. An edit checks just the fields
    // written, since an untouched one keeps its stored value and its buffer slot is empty.
    void checkPrimary(bool adding) const
    {
        for (int j : base->primaryFields) {
            if (!adding && mask[j] != '1')
                continue;
            if (isNull(buf[size_t(j)]))
                raise(err::PrimaryNull, base->fields[size_t(j)].name);
        }
    }

    void prepareFind(const QString& criterion, const Params& cparams);
    // Tells whether row i is in the current matches: by position for read-only sets, by key for
    // the others. The size test covers a flag list shorter than the rows. The binary search relies
    // on find.match staying sorted.
    bool matches(int i) const
    {
        if (find.form == 0)
            return size_t(i) < find.flags.size() && find.flags[size_t(i)];
        return std::binary_search(find.match.begin(), find.match.end(), rids[size_t(i)]);
    }
    void runFind(int direction, const QString& criterion, const Params& cparams);
};

// ---- find -----------------------------------------------------------------

void Recordset::Impl::prepareFind(const QString& criterion, const Params& cparams)
{
    if (find.valid && find.criterion == criterion && find.params == cparams) {
        // Rows changed through this set since: check them again.
        for (qint64 rid : find.dirty) {
            // The key is the last parameter of checkSql, after those of the query and the
            // criterion, in the order the markers stand in the text.
            Stmt s = conn->prepare(find.checkSql);
            if (find.form == 2)
                s.bind(params + cparams + Params{rid});
            else
                s.bind(cparams + Params{rid});
            const bool hit = s.step();
            // Inserting at the lower bound keeps the list sorted. A deleted row gives no hit here,
            // so its key drops out of the matches.
            const auto it = std::lower_bound(find.match.begin(), find.match.end(), rid);
            const bool present = it != find.match.end() && *it == rid;
            if (hit && !present)
                find.match.insert(it, rid);
            else if (!hit && present)
                find.match.erase(it);
        }
        find.dirty.clear();
        return;
    }
    if (!find.textReady || find.criterion != criterion) {
        // The statements for this criterion, kept while it is asked again.
        find = FindCache();
        // The parentheses keep a criterion such as "a OR b" whole when checkSql adds "AND key =
        // ?". Without them the AND would bind to b alone, and a would match other rows.
        const QString crit = QLatin1Char('(') + conn->functionsRewritten(criterion) + QLatin1Char(')');
        if (kind == Snapshot) {
            // One flag per row of the query, in its order.
            find.sql = QStringLiteral("SELECT ") + crit + QLatin1String(" FROM (") + plan->origSql + QLatin1Char(')');
            find.form = 0;
        } else {
            // The search reads the source tables, not the rows held, so it can return keys that
            // are not in this set; runFind passes over them.
            const QString key = kind == Table ? QStringLiteral("rowid") : plan->rowKeyExpr + QLatin1String(".rowid");
            const QString from = kind == Table ? QStringLiteral("FROM ") + base->quoted : plan->fromClause;
            find.sql = QStringLiteral("SELECT ") + key + QLatin1Char(' ') + from + QLatin1String(" WHERE ") + crit;
            find.checkSql = QStringLiteral("SELECT 1 ") + from + QLatin1String(" WHERE ") + crit + QLatin1String(" AND ")
                            + key + QLatin1String(" = ?");
            find.form = 1;
            if (kind == Dynaset) {
                try {
                    // A trial run of the compiler: an error shows here, while there is still
                    // another form to try.
                    conn->prepare(find.sql);
                } catch (const DbError& e) {
                    if (e.number() != err::ParameterCount && e.number() != err::SyntaxError)
                        throw;
                    // A name of the select list (an alias): search the query itself.
                    const QString wrapped =
                        QStringLiteral("SELECT __rid FROM (") + plan->execSql + QLatin1String(") WHERE ") + crit;
                    try {
                        conn->prepare(wrapped);
                    } catch (const DbError&) {
                        // The search failed in both forms, so the caller gets the first error, the
                        // one about the criterion as written.
                        throw e;
                    }
                    find.sql = wrapped;
                    find.checkSql = wrapped + QLatin1String(" AND __rid = ?");
                    find.form = 2;
                }
            }
        }
        find.criterion = criterion;
        find.textReady = true;
    }
    // Cleared before the statement runs. If it fails halfway, the partial matches are not taken
    // for a complete answer next time.
    find.valid = false;
    find.flags.clear();
    find.match.clear();
    find.dirty.clear();
    Stmt s = conn->prepare(find.sql);
    // Parameters are bound by position, so their order follows the text. In form 0 the criterion
    // stands in the select list, ahead of the query, and its values go first; in form 2 the query
    // comes first and the criterion follows.
    if (find.form == 0)
        s.bind(cparams + params);
    else if (find.form == 1)
        s.bind(cparams);
    else
        s.bind(params + cparams);
    if (find.form == 0) {
        // A criterion that yields Null counts as false, as it would in a WHERE clause. A flag is
        // added for each row, hit or not, to keep the positions in step.
        while (s.step())
            find.flags.push_back(sqlite3_column_type(s.get(), 0) != SQLITE_NULL && sqlite3_column_int(s.get(), 0) != 0);
    } else {
        while (s.step())
            find.match.push_back(sqlite3_column_int64(s.get(), 0));
        std::sort(find.match.begin(), find.match.end());
    }
    find.valid = true;
    find.params = cparams;
}

// Common road of the four finds. It drops any edit under way, refreshes the matches, then looks
// for the nearest undeleted match in the given direction. When there is none, noMatch is set and
// the cursor stays where it was.
void Recordset::Impl::runFind(int direction, const QString& criterion, const Params& cparams)
{
    ensureLive();
    ensureFull();
    cancelEdit();
    prepareFind(criterion, cparams);
    int i, step;
    switch (direction) {
    // i is the first row that may be taken, counted in. Next and previous start one past the
    // cursor, so the current record is not found again; from outside the rows they start at the
    // near end.
    case 0: i = 0; step = 1; break;                              // first
    case 1: i = pos < 0 ? 0 : pos + 1; step = 1; break;          // next
    case 2: i = pos >= n() ? n() - 1 : pos - 1; step = -1; break;  // previous
    default: i = n() - 1; step = -1; break;                       // last
    }
    // With 1000 rows this road is taken for up to 124 matches (124 * 8 = 992); from 125 on,
    // walking the rows is used.
    if (find.form != 0 && find.match.size() * 8 < size_t(n())) {
        // Few matches: look their rows up instead of walking the set.
        if (positions.isEmpty()) {
            positions.reserve(n());
            for (int r = 0; r < n(); ++r)
                positions.insert(rids[size_t(r)], r);
        }
        int best = -1;
        for (qint64 rid : find.match) {
            const auto it = positions.constFind(rid);
            if (it == positions.constEnd())
                continue;
            const int r = it.value();
            // Matches come in key order, not row order, so all of them are looked at and the
            // closest to i is kept.
            if (gone[size_t(r)] || (step > 0 ? r < i : r > i))
                continue;
            if (best < 0 || (step > 0 ? r < best : r > best))
                best = r;
        }
        noMatch = best < 0;
        if (best >= 0)
            pos = best;
        return;
    }
    for (; i >= 0 && i < n(); i += step) {
        if (!gone[size_t(i)] && matches(i)) {
            pos = i;
            noMatch = false;
            return;
        }
    }
    noMatch = true;
}

// ---- opening --------------------------------------------------------------

Recordset Database::OpenRecordset(const QString& sql, const Params& params)
{
    if (!conn_ || !conn_->db)
        raise(err::ObjectNotSet);
    Connection& c = *conn_;
    // Comes before the plan and the table are looked up, so that neither is taken from an outdated
    // schema.
    c.checkSchema();
    Recordset rs;
    rs.d_ = std::make_unique<Recordset::Impl>();
    Recordset::Impl& d = *rs.d_;
    d.conn = conn_;
    d.params = params;
    d.plan = c.plan(sql);
    d.serial = Recordset::Impl::nextSerial();
    if (d.plan->updatable)
        d.base = c.table(d.plan->baseTable);
    // Without a base table there is no row to write back to, so the set is read-only from the
    // start.
    d.kind = d.base ? Recordset::Impl::Dynaset : Recordset::Impl::Snapshot;
    d.load();
    return rs;
}

// Opens without reading a row. The columns come from the table definition, so names and counts are
// available at once; the rows wait for a move, a count, a find or a read, and a Seek may make
// reading them all unnecessary.
Recordset Database::OpenTable(const QString& table)
{
    if (!conn_ || !conn_->db)
        raise(err::ObjectNotSet);
    Connection& c = *conn_;
    c.checkSchema();
    auto t = c.table(table);
    if (!t)
        raise(err::TableNotFound, table);
    Recordset rs;
    rs.d_ = std::make_unique<Recordset::Impl>();
    Recordset::Impl& d = *rs.d_;
    d.conn = conn_;
    d.kind = Recordset::Impl::Table;
    d.base = t;
    d.serial = Recordset::Impl::nextSerial();
    d.tableMeta();
    d.loaded = false;
    return rs;
}

// ---- the recordset --------------------------------------------------------

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

// Gate for the public methods: raises ObjectNotSet when the set was closed or moved from, or when
// its connection has been closed.
Recordset::Impl& Recordset::impl() const
{
    if (!d_)
        raise(err::ObjectNotSet);
    d_->ensureLive();
    return *d_;
}

bool Recordset::IsOpen() const { return d_ && d_->conn && d_->conn->db; }

void Recordset::Close() { d_.reset(); }

// Needs the whole table, since a lone sought row cannot tell whether others follow. With the
// cursor on a deleted record both Eof and Bof are false.
bool Recordset::Eof() const
{
    Impl& d = impl();
    d.ensureFull();
    return d.n() == 0 || d.pos >= d.n();
}

bool Recordset::Bof() const
{
    Impl& d = impl();
    d.ensureFull();
    return d.n() == 0 || d.pos < 0;
}

int Recordset::RecordCount() const
{
    Impl& d = impl();
    d.ensureFull();
    return d.live;
}

void Recordset::MoveFirst()
{
    Impl& d = impl();
    d.ensureFull();
    d.cancelEdit();
    if (d.live == 0)
        raise(err::NoCurrentRecord);
    // live is above 0 here, so a live row is certain to be found.
    d.pos = d.nextLive(0);
}

void Recordset::MoveLast()
{
    Impl& d = impl();
    d.ensureFull();
    d.cancelEdit();
    if (d.live == 0)
        raise(err::NoCurrentRecord);
    d.pos = d.prevLive(d.n() - 1);
}

// From the last record this moves to n(), where Eof turns true; a further call raises. A deleted
// current row is no obstacle, as the search begins at the one after it.
void Recordset::MoveNext()
{
    Impl& d = impl();
    d.ensureFull();
    d.cancelEdit();
    if (d.pos >= d.n())
        raise(err::NoCurrentRecord);
    d.pos = d.nextLive(d.pos + 1);
}

// From after the last row this returns to the last live one; from the first it goes to -1, where
// Bof turns true.
void Recordset::MovePrevious()
{
    Impl& d = impl();
    d.ensureFull();
    d.cancelEdit();
    if (d.pos < 0 || d.n() == 0)
        raise(err::NoCurrentRecord);
    d.pos = d.prevLive(d.pos - 1);
}

// Counts live records, not positions. With row 4 deleted, Move(2) from row 3 passes 5 and stops at
// 6. Running off either end stops at -1 or n() without an error.
void Recordset::Move(int rows)
{
    Impl& d = impl();
    d.ensureFull();
    d.cancelEdit();
    if (!d.hasCurrent())
        raise(err::NoCurrentRecord);
    // Move(0) goes nowhere but still raises if the current record is deleted.
    if (rows == 0) {
        d.requireCurrent();
        return;
    }
    int p = d.pos;
    for (int k = 0; k < std::abs(rows); ++k) {
        p = rows > 0 ? d.nextLive(p + 1) : d.prevLive(p - 1);
        if (p < 0 || p >= d.n())
            break;
    }
    d.pos = p;
}

// Zero-based rank among the live rows: on position 3 with row 1 deleted the answer is 2. It counts
// from the start on each call, so the cost grows with the position.
int Recordset::AbsolutePosition() const
{
    Impl& d = impl();
    d.ensureFull();
    if (!d.hasCurrent() || d.gone[size_t(d.pos)])
        return -1;
    int k = 0;
    for (int i = 0; i < d.pos; ++i)
        k += d.gone[size_t(i)] ? 0 : 1;
    return k;
}

int Recordset::FieldCount() const { return impl().ncols; }

QString Recordset::FieldName(int i) const
{
    Impl& d = impl();
    if (i < 0 || i >= d.ncols)
        raise(err::ItemNotFound, QString::number(i));
    return d.meta->cols[size_t(i)].name;
}

bool Recordset::HasField(const QString& name) const
{
    Impl& d = impl();
    return d.meta && d.meta->names.find(name) >= 0;
}

Value Recordset::Fields(const QString& name) const
{
    // The common case, a field of the select list on a current row of a set
    // read whole, outside an edit; every other case and every error on the
    // general road.
    const Impl* d = d_.get();
    if (d && d->edit == Impl::None && d->loaded && d->meta && d->conn && d->conn->db) {
        const int c = d->meta->names.find(name);
        if (c >= 0 && d->hasCurrent() && !d->gone[size_t(d->pos)])
            return d->vals.value(size_t(d->pos) * size_t(d->ncols) + size_t(c));
    }
    // Reached also with no set or a closed connection: impl() raises the proper error there.
    return impl().byName(name);
}

Value Recordset::Fields(int i) const
{
    Impl& d = impl();
    if (i < 0 || i >= d.ncols)
        raise(err::ItemNotFound, QString::number(i));
    if (d.edit == Impl::None)
        d.ensureRows();
    return d.current(i);
}

// Stores the value in the buffer, converted to the field's type; the table is untouched until
// Update. The field is marked after the conversion, so a value that is refused does not mark it.
void Recordset::SetField(const QString& name, const Value& v)
{
    Impl& d = impl();
    if (d.edit == Impl::None)
        raise(err::NoUpdateInProgress);
    const int j = d.baseField(name);
    const FieldDef& f = d.base->fields[size_t(j)];
    d.buf[size_t(j)] = toFieldValue(f.type, v, f.name);
    d.mask[j] = '1';
}

// Builds a binary field piece by piece. The first piece of an edit replaces what the field held,
// including a value given by SetField; the later ones are added to it.
void Recordset::AppendChunk(const QString& name, const QByteArray& piece)
{
    Impl& d = impl();
    if (d.edit == Impl::None)
        raise(err::NoUpdateInProgress);
    const int j = d.baseField(name);
    if (d.base->fields[size_t(j)].type != FieldType::Binary)
        raise(err::TypeMismatch, name);
    if (d.chunked[j] != '1') {
        // A null QByteArray becomes an empty one, so that an empty piece stores an empty value and
        // not Null.
        d.buf[size_t(j)] = piece.isNull() ? QByteArray("") : piece;
        d.chunked[j] = '1';
    } else {
        d.buf[size_t(j)] = d.buf[size_t(j)].toByteArray() + piece;
    }
    d.mask[j] = '1';
}

// Text is cut as UTF-8 bytes, so offsets count bytes and a piece may end inside a character. An
// offset past the end gives an empty result.
QByteArray Recordset::GetChunk(const QString& name, qint64 offset, qint64 length) const
{
    const Value v = Fields(name);
    if (isNull(v))
        return {};
    const QByteArray b = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    return b.mid(offset, length);
}

// Bytes for a binary field, UTF-16 units for the rest. For the text "è" this is 1, while GetChunk
// returns 2 bytes, so it cannot serve as the length for reading text in chunks.
qint64 Recordset::FieldSize(const QString& name) const
{
    const Value v = Fields(name);
    if (isNull(v))
        return 0;
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().size();
    return v.toString().size();
}

// Starts a new record in the buffer. No rows are read, so records can be added to a large
// table-type set without loading it.
void Recordset::AddNew()
{
    Impl& d = impl();
    d.requireUpdatable();
    d.cancelEdit();
    const size_t nf = d.base->fields.size();
    d.buf.assign(nf, Value());
    d.mask.fill('0', qsizetype(nf));
    d.chunked.fill('0', qsizetype(nf));
    for (size_t j = 0; j < nf; ++j) {
        // The record reads as false before Update, but the field is not marked as written, so no
        // value is bound for it unless SetField is called.
        if (d.base->fields[j].type == FieldType::Boolean)
            d.buf[j] = false;
    }
    for (int j : d.base->autoFields) {
        // The number is taken now so that callers can read it before Update. CancelUpdate does not
        // give it back, which leaves a gap.
        d.buf[size_t(j)] = d.allocate(j);
        d.mask[j] = '1';
    }
    // Set last: if a counter raises, no edit is in progress.
    d.edit = Impl::Adding;
}

// Begins with an empty buffer and nothing marked. The record's own values are not copied, since
// current() reads them from the row until a field is written.
void Recordset::Edit()
{
    Impl& d = impl();
    d.requireUpdatable();
    d.cancelEdit();
    d.ensureRows();
    d.requireCurrent();
    const size_t nf = d.base->fields.size();
    d.buf.assign(nf, Value());
    d.mask.fill('0', qsizetype(nf));
    d.chunked.fill('0', qsizetype(nf));
    d.edit = Impl::Editing;
}

// Writes the buffer to the table, then brings the rows held in memory into line. edit is cleared
// at the very end of each branch, so after an error the edit is still open and can be corrected or
// cancelled.
void Recordset::Update()
{
    Impl& d = impl();
    if (d.edit == Impl::None)
        raise(err::NoUpdateInProgress);
    Connection& c = *d.conn;
    const TableInfo& t = *d.base;
    if (d.edit == Impl::Adding) {
        d.checkPrimary(true);
        const bool covered = d.settleCounters();
        // When settleCounters() returns false it may already have asked for the triggers, so the
        // quiet insert is chosen just when the numbers are covered and the table has no other
        // triggers.
        if (t.otherTriggers)
            c.needTriggers();
        else if (covered)
            c.quietInsert();
        Stmt s = c.prepare(t.insertSql(d.mask), true);
        // Parameters are numbered by the fields marked, not by field position: with mask "1011",
        // fields 0, 2 and 3 go to parameters 1, 2 and 3.
        int k = 1;
        for (int j = 0; j < d.mask.size(); ++j) {
            if (d.mask[j] == '1')
                bindValue(s.get(), k++, d.buf[size_t(j)]);
        }
        s.run();
        // Read straight after the insert, before another one on this connection can replace it.
        const qint64 rid = sqlite3_last_insert_rowid(c.db);
        // Taken before the new row is appended: the cursor test further down needs the old end.
        const int oldN = d.n();
        for (int col = 0; col < d.ncols; ++col) {
            const int j = d.colBase[size_t(col)];
            if (j < 0)
                d.vals.append(Value());
            else if (d.colBaseOnce)
                d.vals.append(std::move(d.buf[size_t(j)]));  // the row is saved: the buffer is done with
            else
                d.vals.append(d.buf[size_t(j)]);
        }
        d.rids.push_back(rid);
        d.gone.push_back(0);
        if (!d.positions.isEmpty())
            d.positions.insert(rid, d.n() - 1);
        ++d.live;
        // With 5 rows and the cursor at 5, adding makes n() 6; left at 5, the cursor would now
        // stand on the new record. A cursor on an existing row does not move, and LastModified
        // leads to the new one.
        if (d.pos >= oldN)
            d.pos = d.n();  // stays after the last row
        d.lastModified = d.n() - 1;
        d.markDirty(rid);
        d.edit = Impl::None;
        return;
    }
    // Editing.
    if (d.mask.contains('1')) {
        // An Edit with no field written runs no statement at all; it still counts as the last
        // modified record.
        d.checkPrimary(false);
        const qint64 rid = d.rids[size_t(d.pos)];
        d.settleCounters();
        c.needTriggers();
        Stmt s = c.prepare(t.updateSql(d.mask), true);
        int k = 1;
        for (int j = 0; j < d.mask.size(); ++j) {
            if (d.mask[j] == '1')
                bindValue(s.get(), k++, d.buf[size_t(j)]);
        }
        // After the loop k is the first free parameter, the one for the rowid: with three fields
        // written it is 4.
        sqlite3_bind_int64(s.get(), k, rid);
        if (Q_UNLIKELY(trace::attivo()))
            trace::legato(s.get(), k, qlonglong(rid));
        // No row changed means that the key is no longer in the table.
        if (s.run() == 0)
            raise(err::RecordDeleted);
        const size_t row = size_t(d.pos) * size_t(d.ncols);
        for (int col = 0; col < d.ncols; ++col) {
            const int j = d.colBase[size_t(col)];
            // One field can feed several columns, so each column that shows a written field is
            // refreshed.
            if (j >= 0 && d.mask[j] == '1')
                d.vals.set(row + size_t(col), d.buf[size_t(j)]);
        }
        d.markDirty(rid);
    }
    d.lastModified = d.pos;
    d.edit = Impl::None;
}

// Just closes the edit. The buffer and its marks are left behind, and the next AddNew or Edit
// resets them.
void Recordset::CancelUpdate()
{
    Impl& d = impl();
    if (d.edit == Impl::None)
        raise(err::NoUpdateInProgress);
    d.edit = Impl::None;
}

// Deletes the current record and leaves the cursor on it. Reading it afterwards raises
// RecordDeleted until the caller moves.
void Recordset::Delete()
{
    Impl& d = impl();
    d.requireUpdatable();
    d.cancelEdit();
    d.ensureRows();
    d.requireCurrent();
    const qint64 rid = d.rids[size_t(d.pos)];
    d.conn->needTriggers();
    Stmt s = d.conn->prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(d.base->quoted), true);
    sqlite3_bind_int64(s.get(), 1, rid);
    if (Q_UNLIKELY(trace::attivo()))
        trace::legato(s.get(), 1, qlonglong(rid));
    if (s.run() == 0)
        raise(err::RecordDeleted);
    // Flagged after the statement has succeeded, so an error leaves the row visible and the count
    // right.
    d.gone[size_t(d.pos)] = 1;
    --d.live;
    d.markDirty(rid);
}

bool Recordset::Updatable() const
{
    const Impl& d = impl();
    return d.kind != Impl::Snapshot && d.conn->mode != OpenMode::ReadOnly;
}

bool Recordset::EditMode() const { return d_ && d_->edit != Impl::None; }

// The number picks the starting row and the direction in runFind: 0 first, 1 next, 2 previous, 3
// last.
void Recordset::FindFirst(const QString& c, const Params& p) { impl().runFind(0, c, p); }
void Recordset::FindNext(const QString& c, const Params& p) { impl().runFind(1, c, p); }
void Recordset::FindPrevious(const QString& c, const Params& p) { impl().runFind(2, c, p); }
void Recordset::FindLast(const QString& c, const Params& p) { impl().runFind(3, c, p); }

bool Recordset::NoMatch() const { return impl().noMatch; }

// Chooses the order of a table-type set. If the rows have not been read, the index is just noted
// and the later read uses it.
void Recordset::SetIndex(const QString& indexName)
{
    Impl& d = impl();
    if (d.kind != Impl::Table)
        raise(err::NotSupported);
    const int i = d.base->indexIndex(indexName);
    if (i < 0)
        raise(err::ItemNotFound, indexName);
    d.cancelEdit();
    d.index = i;
    if (d.loaded) {  // the rows in the new order, from the first
        d.load();
        d.lastModified = -1;
        // The same position now holds another record, so bookmarks taken in the old order must
        // fail.
        d.serial = Impl::nextSerial();
    }
}

// Finds one record through the current index, with a query of its own limited to one row. If the
// table is not loaded, just that row is kept; otherwise the cursor moves within the rows held.
void Recordset::Seek(const QString& op, const Params& keys)
{
    Impl& d = impl();
    if (d.kind != Impl::Table)
        raise(err::NotSupported);
    if (d.index < 0)
        raise(err::NoCurrentIndex);
    d.cancelEdit();
    const IndexDef& ix = d.base->indexes[size_t(d.index)];
    // Fewer keys than index fields is allowed: the leading fields are compared, while the ordering
    // uses all of them. Keys beyond the index's fields are ignored.
    const int k = int(qMin<qsizetype>(keys.size(), ix.fields.size()));
    if (k == 0)
        raise(err::ParameterCount);
    QStringList all, cols;
    Params bound;
    for (int i = 0; i < ix.fields.size(); ++i) {
        const int j = d.base->fieldIndex(ix.fields[i]);
        if (j < 0)
            raise(err::ItemNotFound, ix.fields[i]);
        // An index made with the case-blind collation is sought in its order.
        const FieldDef& f = d.base->fields[size_t(j)];
        const QString col = ix.caseBlind && (f.type == FieldType::Text || f.type == FieldType::Memo)
                                ? d.base->quotedFields[size_t(j)] + QStringLiteral(" COLLATE ")
                                      + QLatin1String(CaseBlindCollation)
                                : d.base->quotedFields[size_t(j)];
        all << col;
        if (i < k) {
            cols << col;
            // A Null key is bound as Null, and "= NULL" is not true in SQL, so an equality Seek
            // with one finds nothing.
            bound << (isNull(keys[i]) ? Value() : toFieldValue(f.type, keys[i], f.name));
        }
    }
    const QString o = op.trimmed();
    QString where;
    bool descending = false;
    // For two keys this gives "a = ? AND b = ?".
    if (o == QLatin1String("=")) {
        where = cols.join(QLatin1String(" = ? AND ")) + QLatin1String(" = ?");
    } else if (o == QLatin1String(">=") || o == QLatin1String(">") || o == QLatin1String("<=") || o == QLatin1String("<")) {
        // Several keys are compared as a row value, field by field: (1, 5) > (1, 3) holds because
        // the first fields tie and the second decides. Separate conditions joined by AND would
        // wrongly drop rows such as (2, 1).
        QStringList marks;
        for (int i = 0; i < k; ++i)
            marks << QStringLiteral("?");
        where = k == 1 ? cols[0] + QLatin1Char(' ') + o + QLatin1String(" ?")
                       : QLatin1Char('(') + cols.join(QLatin1Char(',')) + QLatin1String(") ") + o + QLatin1String(" (")
                             + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        // For "<" and "<=" the nearest record below is wanted, hence the reverse order: with 10,
        // 20 and 30, seeking "<" 25 gives 20, not 10.
        descending = o.startsWith(QLatin1Char('<'));
    } else {
        raise(err::NotSupported, op);
    }
    QStringList order;
    for (const QString& c : all)
        order << c + (descending ? QLatin1String(" DESC") : QLatin1String(""));
    // Among equal index values the lowest rowid is taken going up and the highest going down.
    order << (descending ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    const QString sql = QStringLiteral("SELECT rowid AS __rid, * FROM %1 WHERE %2 ORDER BY %3 LIMIT 1")
                            .arg(d.base->quoted, where, order.join(QLatin1Char(',')));
    Stmt s = d.conn->prepare(sql);
    s.bind(bound);
    if (!s.step()) {
        d.noMatch = true;
        if (!d.loaded) {
            d.vals.clear();
            d.rids.clear();
            d.gone.clear();
            d.positions.clear();
            d.live = 0;
            // Marks the empty result as the outcome of the Seek, so that reading a field raises
            // NoCurrentRecord instead of loading the table and showing its first row.
            d.sparse = true;
            d.pos = 0;
        } else {
            // A miss in a loaded set leaves the cursor after the last row, so Eof becomes true.
            d.pos = d.n();
        }
        return;
    }
    d.noMatch = false;
    const qint64 rid = sqlite3_column_int64(s.get(), 0);
    if (!d.loaded) {
        d.vals.clear();
        d.rids.clear();
        d.gone.clear();
        d.positions.clear();
        DateCache dates;
        d.readRow(s.get(), true, dates);
        d.live = 1;
        d.pos = 0;
        d.sparse = true;
        d.lastModified = -1;
        return;
    }
    const auto it = std::find(d.rids.begin(), d.rids.end(), rid);
    if (it != d.rids.end() && !d.gone[size_t(it - d.rids.begin())]) {
        d.pos = int(it - d.rids.begin());
    } else {  // added by someone else since the rows were read
        DateCache dates;
        // Goes to the end of the rows whatever the index order, until the next load. readRow also
        // enters it in the positions map if that has been built.
        d.readRow(s.get(), true, dates);
        ++d.live;
        d.pos = d.n() - 1;
    }
}

// Packs the serial and the position into one number: serial 3 and position 7 give 3 * 4294967296 +
// 7 = 12884901895. The whole table is read first, since a position among sought rows would not
// last.
QVariant Recordset::Bookmark() const
{
    Impl& d = impl();
    d.ensureFull();
    d.requireCurrent();
    return QVariant(qlonglong((quint64(d.serial) << 32) | quint32(d.pos)));
}

// Accepts a bookmark made since the last Requery or reordering of this very set. One that leads to
// a deleted row is accepted, and reading there then raises RecordDeleted.
void Recordset::SetBookmark(const QVariant& b)
{
    Impl& d = impl();
    d.ensureFull();
    bool ok = false;
    const qulonglong v = b.isValid() ? b.toULongLong(&ok) : 0;
    const quint32 serial = quint32(v >> 32);
    // A lower half above the largest int turns negative here, and the range test rejects it.
    const int p = int(v & 0xffffffffu);
    if (!ok || serial != d.serial || p < 0 || p >= d.n())
        raise(err::InvalidBookmark);
    d.cancelEdit();
    d.pos = p;
}

// A bookmark for the row last added or edited, or an invalid QVariant when there is none. Passing
// it to SetBookmark is how to reach a record just added.
QVariant Recordset::LastModified() const
{
    Impl& d = impl();
    d.ensureFull();
    if (d.lastModified < 0)
        return QVariant();
    return QVariant(qlonglong((quint64(d.serial) << 32) | quint32(d.lastModified)));
}

// Runs the same plan again with the parameters given at opening. Unlike ensureFull it does not try
// to keep the place: the cursor goes to the first row and older bookmarks stop working.
void Recordset::Requery()
{
    Impl& d = impl();
    d.cancelEdit();
    d.conn->checkSchema();
    d.load();
    d.lastModified = -1;
    d.noMatch = false;
    d.serial = Impl::nextSerial();
}

}  // namespace db

// ---- forward-only reads ---------------------------------------------------

namespace db {

using detail::QueryMeta;

namespace {
// What a Row points to: the columns (and how many), and the dates of the read so far.
struct RowRead {
    const QueryMeta* meta;
    detail::DateCache* dates;
    int count;
};
}  // namespace

// Row carries an untyped pointer so that its declaration need not know this type. It must point to
// the RowRead that ForEachRow sets up.
static const RowRead& rowRead(const void* m) { return *static_cast<const RowRead*>(m); }
static const QueryMeta& rowMeta(const void* m) { return *rowRead(m).meta; }

int Row::FieldCount() const { return rowRead(meta_).count; }

// Done before any SQLite column call, because SQLite does not report an index out of range as an
// error.
static void checkColumn(const Row& r, int i)
{
    // The unsigned comparison catches both ends at once: -1 becomes 4294967295, which is beyond
    // any count.
    if (unsigned(i) >= unsigned(r.FieldCount())) [[unlikely]]
        detail::raise(err::ItemNotFound, QString::number(i));
}

QString Row::FieldName(int i) const
{
    checkColumn(*this, i);
    return rowMeta(meta_).cols[size_t(i)].name;
}

// A column's value object read directly, as readColumn does: the
// connections run without mutexes, so it saves the per-call checks.
static sqlite3_value* columnValue(const Row& r, sqlite3_stmt* s, int i)
{
    checkColumn(r, i);
    return sqlite3_column_value(s, i);
}

bool Row::IsNull(int i) const
{
    return sqlite3_value_type(columnValue(*this, s_, i)) == SQLITE_NULL;
}

Value Row::Fields(int i) const
{
    checkColumn(*this, i);
    const RowRead& r = *static_cast<const RowRead*>(meta_);
    return detail::readColumn(s_, i, r.meta->cols[size_t(i)].type, r.dates);
}

// Accepts integers and reals alike, while Integer() and Real() insist on their own storage. Null,
// text and binary give 0.0; the text "12" is not converted.
double Row::Number(int i) const
{
    sqlite3_value* v = columnValue(*this, s_, i);
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT ? sqlite3_value_double(v) : 0.0;
}

QString Row::Text(int i) const
{
    sqlite3_value* v = columnValue(*this, s_, i);
    // Must come before sqlite3_value_bytes: for a number this call makes the text, and the length
    // has to be that of the text made. Null gives a null pointer and so a null QString.
    const unsigned char* t = sqlite3_value_text(v);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v)) : QString();
}

Row::Storage Row::StorageOf(int i) const
{
    switch (sqlite3_value_type(columnValue(*this, s_, i))) {
    case SQLITE_INTEGER: return Storage::Integer;
    case SQLITE_FLOAT: return Storage::Real;
    case SQLITE_TEXT: return Storage::Text;
    case SQLITE_BLOB: return Storage::Binary;
    default: return Storage::Null;
    }
}

// A stored real gives 0, not its rounded value; use StorageOf to tell that from a stored 0.
qint64 Row::Integer(int i) const
{
    sqlite3_value* v = columnValue(*this, s_, i);
    return sqlite3_value_type(v) == SQLITE_INTEGER ? sqlite3_value_int64(v) : 0;
}

double Row::Real(int i) const
{
    sqlite3_value* v = columnValue(*this, s_, i);
    return sqlite3_value_type(v) == SQLITE_FLOAT ? sqlite3_value_double(v) : 0.0;
}

// A view of SQLite's own memory, without a copy. It holds until the statement steps on, so a
// callback that needs the bytes longer must copy them.
QByteArrayView Row::Bytes(int i) const
{
    sqlite3_value* v = columnValue(*this, s_, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT: {
        const unsigned char* t = sqlite3_value_text(v);
        return QByteArrayView(reinterpret_cast<const char*>(t), sqlite3_value_bytes(v));
    }
    case SQLITE_BLOB: {
        // For an empty blob SQLite returns a null pointer with length 0, so the view looks like
        // that of a Null; StorageOf tells them apart.
        const void* b = sqlite3_value_blob(v);
        return QByteArrayView(static_cast<const char*>(b), sqlite3_value_bytes(v));
    }
    default:
        return QByteArrayView();
    }
}

// Hands each row to the callback as it is read, so memory does not grow with the result. If the
// callback throws, the loop ends and the remaining rows are not read.
void Database::ForEachRow(const QString& sql, const Params& params, const std::function<void(const Row&)>& each)
{
    if (!conn_ || !conn_->db)
        detail::raise(err::ObjectNotSet);
    detail::Connection& c = *conn_;
    c.checkSchema();
    const std::shared_ptr<const detail::Plan> plan = c.plan(sql);
    detail::Stmt s = c.prepare(plan->origSql);
    s.bind(params);
    // As in load(), the first step precedes the metadata; with no rows the callback is not called.
    bool more = s.step();
    const std::shared_ptr<const QueryMeta> meta = c.meta(s, false);
    detail::DateCache dates;
    // Lives on the stack for the whole loop, together with the metadata and dates it points to. A
    // Row must therefore not be kept beyond the callback.
    const RowRead read{meta.get(), &dates, int(meta->cols.size())};
    while (more) {
        each(Row(s.get(), &read));
        more = s.step();
    }
}

}  // namespace db
