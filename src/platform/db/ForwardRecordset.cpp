/*
 * Holds one prepared SQLite statement and whether it stands on a row. The constructor prepares the
 * rewritten SQL, binds the parameters, finds a type for each result column and takes the first
 * step, so a new set is already on its first row or at its end. MoveNext steps again, and Fields
 * reads straight from the statement with the type found at the start. Binding has to come before
 * that first step.
 */
#include "platform/db/ForwardRecordset.h"

#include "platform/db/Internal.h"

#include <QHash>

namespace db {

using namespace detail;

struct ForwardRecordset::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    std::vector<int> types;  // column -> FieldType, -1 untyped
    bool row = false;        // a current row

    // Also runs when the constructor raises after preparing: d_ is complete by then, so the
    // statement is not leaked.
    ~Impl()
    {
        if (s)
            sqlite3_finalize(s);
    }

    void step()
    {
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            row = true;
            return;
        }
        // Cleared before raising, so after a failed step the set reads as ended.
        row = false;
        if (rc != SQLITE_DONE)
            raiseSqlite(db, rc);
    }
};

ForwardRecordset::ForwardRecordset(Database& database, const QString& sql, const Params& params)
    : d_(std::make_unique<Impl>())
{
    d_->db = database.handle();
    if (!d_->db)
        raise(err::ObjectNotSet);
    const QByteArray utf8 = rewriteFunctions(sql).toUtf8();
    const int rc = sqlite3_prepare_v3(d_->db, utf8.constData(), int(utf8.size()), 0, &d_->s, nullptr);
    if (rc != SQLITE_OK)
        raiseSqlite(d_->db, rc);
    // Empty text or a bare comment prepares with SQLITE_OK but yields no statement.
    if (!d_->s)
        raise(err::SyntaxError, QStringLiteral("istruzione vuota"));
    const int count = sqlite3_bind_parameter_count(d_->s);
    if (params.size() != count)
        raise(err::ParameterCount, QStringLiteral("attesi %1, dati %2").arg(count).arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        bindValue(d_->s, i + 1, params[i]);
    const int n = sqlite3_column_count(d_->s);
    QHash<QString, TableDef> tabelle;
    for (int i = 0; i < n; ++i) {
        int type = -1;
        const char* tab = sqlite3_column_table_name(d_->s, i);
        const char* org = sqlite3_column_origin_name(d_->s, i);
        // Both names are null for a computed column, which therefore stays at -1.
        if (tab && org) {
            const QString t = QString::fromUtf8(tab);
            auto it = tabelle.find(t);
            if (it == tabelle.end()) {
                TableDef def;
                try {
                    def = database.GetTableDef(t);
                } catch (const DbError&) {
                    // Not a table of the catalogue: its columns keep SQLite's types.
                }
                // A failed lookup is kept too, as an empty definition, so a table is looked up
                // once per query.
                it = tabelle.insert(t, def);
            }
            if (const FieldDef* f = it->field(QString::fromUtf8(org)))
                type = int(f->type);
        }
        d_->types.push_back(type);
    }
    d_->step();
}

ForwardRecordset::~ForwardRecordset() = default;
ForwardRecordset::ForwardRecordset(ForwardRecordset&&) noexcept = default;
ForwardRecordset& ForwardRecordset::operator=(ForwardRecordset&&) noexcept = default;

// A moved-from set has no d_ and counts as ended.
bool ForwardRecordset::Eof() const { return !d_ || !d_->row; }

void ForwardRecordset::MoveNext()
{
    if (Eof())
        raise(err::NoCurrentRecord);
    d_->step();
}

int ForwardRecordset::FieldCount() const { return d_ ? int(d_->types.size()) : 0; }

Value ForwardRecordset::Fields(int i) const
{
    if (Eof())
        raise(err::NoCurrentRecord);
    if (i < 0 || i >= int(d_->types.size()))
        raise(err::ItemNotFound, QString::number(i));
    return readColumn(d_->s, i, d_->types[size_t(i)]);
}

}  // namespace db
