#pragma once
// Where a report reads its rows: the archive, or rows held in memory.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace db {
class Database;
}

namespace report {

// The rows of one table, as read.
struct Table {
    QString name;
    QStringList columns;                // as the archive spells them
    std::vector<QVector<QVariant>> rows;
    // Column position by name without regard to case; -1 when missing.
    int column(const QString& name) const;
    void index();  // builds the look-up of column()

private:
    QHash<QString, int> lookup_;
};

// The positions, in the table's order, of the columns named in wanted (any
// case); every column when wanted is null or names none of them.
std::vector<int> chosenColumns(const QStringList& columns, const QStringList* wanted);

// A narrowing of what is read: rows whose column equals one of the values.
// The reader may return more rows than asked; the report still tests each row.
struct Narrowing {
    QString column;
    QVariantList values;
};

class DataSource {
public:
    virtual ~DataSource() = default;
    virtual bool hasTable(const QString& name) = 0;
    // Columns only, no rows; throws when the table is missing.
    virtual QStringList columns(const QString& table) = 0;
    // Whether a column holds numbers (so that a narrowing by number is exact).
    virtual bool isNumeric(const QString& table, const QString& column) = 0;
    // The rows of a table, narrowed when asked. With columns (names in any
    // case) only those of the table are read, in the table's order; a name
    // the table has not is passed over, and none of them there reads every
    // column. Errors are thrown (db::DbError for the archive).
    virtual Table read(const QString& table, const Narrowing* narrowing = nullptr,
                       const QStringList* columns = nullptr) = 0;
};

// Rows given by the caller: for tests and for prints composed in memory.
class MemoryDataSource : public DataSource {
public:
    void add(Table t);
    bool hasTable(const QString& name) override;
    QStringList columns(const QString& table) override;
    bool isNumeric(const QString& table, const QString& column) override;
    Table read(const QString& table, const Narrowing* narrowing = nullptr,
               const QStringList* columns = nullptr) override;
    int reads() const { return reads_; }

private:
    const Table& get(const QString& name);
    std::vector<Table> tables_;
    int reads_ = 0;
};

// The archive through the database layer, on a connection the caller holds open.
class DatabaseSource : public DataSource {
public:
    explicit DatabaseSource(db::Database& database);
    bool hasTable(const QString& name) override;
    QStringList columns(const QString& table) override;
    bool isNumeric(const QString& table, const QString& column) override;
    Table read(const QString& table, const Narrowing* narrowing = nullptr,
               const QStringList* columns = nullptr) override;

private:
    db::Database& db_;
};

}  // namespace report
