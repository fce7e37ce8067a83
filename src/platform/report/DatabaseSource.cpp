// The archive as a source of report rows, through the database layer.
#include "platform/report/DataSource.h"

#include "platform/db/Database.h"

namespace report {

// ---------------------------------------------------------------- archive

DatabaseSource::DatabaseSource(db::Database& database) : db_(database) {}

bool DatabaseSource::hasTable(const QString& name)
{
    return db_.TableExists(name);
}

QStringList DatabaseSource::columns(const QString& table)
{
    const db::TableDef def = db_.GetTableDef(table);
    QStringList out;
    for (const auto& f : def.fields)
        out << f.name;
    return out;
}

bool DatabaseSource::isNumeric(const QString& table, const QString& column)
{
    const db::TableDef def = db_.GetTableDef(table);
    const db::FieldDef* f = def.field(column);
    if (!f)
        return false;
    switch (f->type) {
    case db::FieldType::Long:
    case db::FieldType::AutoLong:
    case db::FieldType::Integer:
    case db::FieldType::Double:
        return true;
    default:
        return false;
    }
}

static QString quoted(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

Table DatabaseSource::read(const QString& table, const Narrowing* narrowing)
{
    const db::TableDef def = db_.GetTableDef(table);
    Table out;
    out.name = def.name.isEmpty() ? table : def.name;
    for (const auto& f : def.fields)
        out.columns << f.name;
    out.index();
    QString sql = QStringLiteral("SELECT * FROM ") + quoted(out.name);
    db::Params params;
    if (narrowing && !narrowing->values.isEmpty()) {
        QStringList marks;
        for (const auto& v : narrowing->values) {
            marks << QStringLiteral("?");
            params << v;
        }
        sql += QStringLiteral(" WHERE ") + quoted(narrowing->column) + QStringLiteral(" IN (")
               + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // Read forward only, straight into the table: the long work tables of the
    // prints are not held twice. The query's columns are matched to the
    // definition's order on the first row.
    std::vector<int> map;
    db_.ForEachRow(sql, params, [&](const db::Row& r) {
        const int n = r.FieldCount();
        if (map.empty()) {
            map.assign(size_t(n), -1);
            for (int i = 0; i < n; ++i)
                map[size_t(i)] = out.column(r.FieldName(i));
        }
        QVector<QVariant> row(out.columns.size());
        for (int i = 0; i < n; ++i) {
            if (map[size_t(i)] >= 0)
                row[map[size_t(i)]] = r.Fields(i);
        }
        out.rows.push_back(std::move(row));
    });
    return out;
}

}  // namespace report
