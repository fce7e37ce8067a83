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
    db::Recordset rs = db_.OpenRecordset(sql, params);
    // The recordset's own columns, matched to the definition's order.
    const int n = rs.FieldCount();
    std::vector<int> map(size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        const int c = out.column(rs.FieldName(i));
        map[size_t(i)] = c;
    }
    while (!rs.Eof()) {
        QVector<QVariant> row(out.columns.size());
        for (int i = 0; i < n; ++i) {
            if (map[size_t(i)] >= 0)
                row[map[size_t(i)]] = rs.Fields(i);
        }
        out.rows.push_back(std::move(row));
        rs.MoveNext();
    }
    rs.Close();
    return out;
}

}  // namespace report
