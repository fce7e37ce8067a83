#include "platform/report/DataSource.h"

#include <stdexcept>

namespace report {

int Table::column(const QString& name) const
{
    if (!lookup_.isEmpty() || columns.isEmpty())
        return lookup_.value(name.toLower(), -1);
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void Table::index()
{
    lookup_.clear();
    for (int i = 0; i < columns.size(); ++i)
        lookup_.insert(columns[i].toLower(), i);
}

// ---------------------------------------------------------------- memory

void MemoryDataSource::add(Table t)
{
    t.index();
    for (auto& existing : tables_) {
        if (existing.name.compare(t.name, Qt::CaseInsensitive) == 0) {
            existing = std::move(t);
            return;
        }
    }
    tables_.push_back(std::move(t));
}

const Table& MemoryDataSource::get(const QString& name)
{
    for (const auto& t : tables_) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return t;
    }
    throw std::runtime_error("no such table: " + name.toStdString());
}

bool MemoryDataSource::hasTable(const QString& name)
{
    for (const auto& t : tables_) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList MemoryDataSource::columns(const QString& table)
{
    return get(table).columns;
}

bool MemoryDataSource::isNumeric(const QString& table, const QString& column)
{
    const Table& t = get(table);
    const int c = t.column(column);
    if (c < 0)
        return false;
    for (const auto& r : t.rows) {
        const QVariant& v = r[c];
        if (!v.isValid())
            continue;
        if (v.typeId() != QMetaType::Int && v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Double)
            return false;
    }
    return true;
}

Table MemoryDataSource::read(const QString& table, const Narrowing* narrowing)
{
    ++reads_;
    const Table& t = get(table);
    if (!narrowing)
        return t;
    Table out;
    out.name = t.name;
    out.columns = t.columns;
    out.index();
    const int c = t.column(narrowing->column);
    for (const auto& r : t.rows) {
        if (c < 0 || narrowing->values.contains(r[c]))
            out.rows.push_back(r);
    }
    return out;
}

}  // namespace report
