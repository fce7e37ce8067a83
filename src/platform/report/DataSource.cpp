/*
 * Holds report tables in memory and hands out copies of them, whole or cut to some rows and
 * columns. A table is indexed as it is added; reads then find it by name, pick column positions
 * with chosenColumns (shared with the database source) and copy the matching rows. Names are
 * matched without regard to case throughout.
 */
#include "platform/report/DataSource.h"

#include <stdexcept>

namespace report {

int Table::column(const QString& name) const
{
    // The hash answers once index() has run; a table filled by hand and not indexed is scanned
    // instead. After a change to columns, index() must run again, or the old positions are
    // returned.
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

std::vector<int> chosenColumns(const QStringList& columns, const QStringList* wanted)
{
    std::vector<int> out;
    if (wanted) {
        for (int i = 0; i < columns.size(); ++i) {
            if (wanted->contains(columns[i], Qt::CaseInsensitive))
                out.push_back(i);
        }
    }
    // Columns A, B, C with "c", "a", "x" wanted give 0, 2; with only "x" wanted they give 0, 1, 2.
    if (out.empty()) {
        for (int i = 0; i < columns.size(); ++i)
            out.push_back(i);
    }
    return out;
}

// ---------------------------------------------------------------- memory

void MemoryDataSource::add(Table t)
{
    t.index();
    for (auto& existing : tables_) {
        if (existing.name.compare(t.name, Qt::CaseInsensitive) == 0) {
            // A table of the same name is replaced where it stands, so names stay unique in
            // tables_.
            existing = std::move(t);
            return;
        }
    }
    tables_.push_back(std::move(t));
}

// The reference points into tables_, so a later add() may invalidate it or change what it refers
// to.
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
        // Empty values don't count against the column: one with no rows or no values at all is
        // numeric.
        if (!v.isValid())
            continue;
        if (v.typeId() != QMetaType::Int && v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Double)
            return false;
    }
    return true;
}

Table MemoryDataSource::read(const QString& table, const Narrowing* narrowing, const QStringList* columns)
{
    ++reads_;
    const Table& t = get(table);
    const std::vector<int> chosen = chosenColumns(t.columns, columns);
    // Positions in chosen are distinct and ascending, so equal counts mean the same columns in the
    // same order, and rows can be copied unchanged.
    const bool whole = int(chosen.size()) == t.columns.size();
    if (!narrowing && whole)
        return t;
    Table out;
    out.name = t.name;
    for (const int c : chosen)
        out.columns << t.columns[c];
    out.index();
    // Looked up in the full table, not in out, so rows can be narrowed by a column that isn't
    // returned. A missing column gives -1 and leaves every row in.
    const int c = narrowing ? t.column(narrowing->column) : -1;
    for (const auto& r : t.rows) {
        if (narrowing && c >= 0 && !narrowing->values.contains(r[c]))
            continue;
        if (whole) {
            out.rows.push_back(r);
            continue;
        }
        QVector<QVariant> row;
        row.reserve(qsizetype(chosen.size()));
        // A row shorter than the column list is padded with invalid values, keeping each value
        // under its column.
        for (const int k : chosen)
            row.push_back(k < r.size() ? r[k] : QVariant());
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace report
