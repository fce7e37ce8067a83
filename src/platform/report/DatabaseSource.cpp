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

Table DatabaseSource::read(const QString& table, const Narrowing* narrowing, const QStringList* columns)
{
    const db::TableDef def = db_.GetTableDef(table);
    Table out;
    out.name = def.name.isEmpty() ? table : def.name;
    QStringList all;
    for (const auto& f : def.fields)
        all << f.name;
    // Only the columns asked for, named as the definition spells them: a long
    // work table of many columns is read for the few its print shows.
    const std::vector<int> chosen = chosenColumns(all, columns);
    const bool whole = qsizetype(chosen.size()) == all.size();
    QString list;
    for (const int c : chosen) {
        if (!out.columns.isEmpty())
            list += QLatin1Char(',');
        out.columns << all[c];
        list += quoted(all[c]);
    }
    out.index();
    QString sql = QStringLiteral("SELECT ") + (whole ? QStringLiteral("*") : list) + QStringLiteral(" FROM ")
                  + quoted(out.name);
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
    // table's order on the first row; each value is read once, as the
    // database layer gives it, into its place.
    const qsizetype width = out.columns.size();
    std::vector<int> map;
    bool inPlace = false;
    db_.ForEachRow(sql, params, [&](const db::Row& r) {
        const int n = r.FieldCount();
        if (map.empty()) {
            map.assign(size_t(n), -1);
            inPlace = n == width;
            for (int i = 0; i < n; ++i) {
                map[size_t(i)] = out.column(r.FieldName(i));
                inPlace = inPlace && map[size_t(i)] == i;
            }
        }
        QVector<QVariant>& row = out.rows.emplace_back();
        if (inPlace) {
            row.reserve(width);
            for (int i = 0; i < n; ++i)
                row.append(r.Fields(i));
            return;
        }
        row.resize(width);
        for (int i = 0; i < n; ++i) {
            if (map[size_t(i)] >= 0)
                row[map[size_t(i)]] = r.Fields(i);
        }
    });
    return out;
}

}  // namespace report
