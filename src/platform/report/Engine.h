#pragma once
// The report engine: reads the rows a template needs and lays them out in pages.
//
// Reading and laying out are two steps, so that the rows can be read inside the
// print's transaction and the pages laid out (and shown, and printed again from
// the preview) after it has ended.

#include "platform/report/DataSource.h"
#include "platform/report/Document.h"
#include "platform/report/Formula.h"
#include "platform/report/Template.h"

#include <QDateTime>
#include <QHash>

#include <map>
#include <memory>

namespace report {

struct SubreportInput {
    Formula selection;
    std::vector<SortField> sort;  // empty: the template's order
};

struct ReportInput {
    QHash<QString, QString> parameters;  // lower-case name -> value
    Formula selection;
    std::vector<SortField> sort;         // empty: the template's order
    std::map<int, SubreportInput> subreports;  // by position in the template
    QDateTime printTime;                 // PrintDate / PrintTime; invalid: now
};

// Parses sort fields written "+{Tabella.Campo}" or "-{Tabella.Campo}" (a bare field is ascending).
// Throws FormulaError.
std::vector<SortField> parseSortFields(const QStringList& fields);

// What a run read from the archive: every table the template and the print use.
class ReportData {
public:
    const Table* table(const QString& key) const;
    void put(const QString& key, Table t);
    // Tables named anywhere (their first row), and the rows of each block.
    static QString globalKey(const QString& table);
    static QString blockKey(int position, const QString& table);  // -1: the main report
    int readCount() const { return reads_; }
    int& reads() { return reads_; }

private:
    std::map<QString, std::shared_ptr<const Table>> tables_;
    int reads_ = 0;
};

// Checks every field the template and the print name and reads the rows.
// Throws FormulaError (an unknown table or field, a faulty formula) and whatever
// the source throws (db::DbError for the archive).
ReportData readData(const Template& tpl, const ReportInput& input, DataSource& source);

// Lays the pages out. Throws FormulaError.
Document layout(const Template& tpl, const ReportInput& input, const ReportData& data);

}  // namespace report
