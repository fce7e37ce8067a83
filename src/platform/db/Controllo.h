#pragma once
// The engine's own check of a whole archive, its work told as it goes.
//
// The check reads the file through while it walks every page of every tree
// (the first part, counted by the bytes read), then goes through each table
// row by row against its indexes in the cache (the second part, counted by the
// engine's steps against the steps its program takes for one sound row of each
// table, times the table's rows). The two parts are weighed by the steps one
// page's walk is worth, and told together as bytes of the file: the count
// rises through the whole check and reaches the file's size only at its end.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace db {

class Database;

enum class CheckKind {
    Full,   // PRAGMA integrity_check: the indexes compared with their tables too
    Quick,  // PRAGMA quick_check
};

// What the check will do, as its count reckons it: the pages it walks, and the
// steps of the rows' part (for every table its rows times the steps of one).
struct CheckWork {
    qint64 pages = 0;
    qint64 pageSize = 0;
    qint64 rowSteps = 0;
};
CheckWork checkWork(Database& d, CheckKind kind);

// The steps one page's walk is worth: the time of one as measured on the
// large archives, between a file in the system's cache and one read from disk.
inline constexpr qint64 kStepsPerPage = 300;

// The check's first answer ("ok" for a sound archive); a failure of the
// engine raises as OpenRecordset does. told, when given, hears (done, total)
// in bytes of the file: at 0 first, then as the rows' part goes at every
// thousandth of the whole (the pages' walk every tenth of a second, from
// another thread: never two at once, never going back), below total until
// the check has ended, and total once it has. The connection's page cache is
// made as large as the file (within reason), so that the check reads every
// page once.
QString checkArchive(Database& d, CheckKind kind, const std::function<void(qint64 done, qint64 total)>& told = {});

}  // namespace db
