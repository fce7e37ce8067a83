#pragma once
// Searching stored dates by day.
//
// This program stores a date as "yyyy-MM-dd HH:mm:ss" (a QDate parameter binds
// as "yyyy-MM-dd 00:00:00"); a date another program or an import wrote may
// lack its time ("yyyy-MM-dd"). `Data = ?` with a QDate misses such a date,
// and a range bound with QDates leaves out the bare first day and takes in the
// bare day after. A search by day binds dayBound()s instead:
//
//   "... WHERE Data >= ? AND Data < ?", {db::dayBound(dal), db::dayBound(al.addDays(1))}
//
// "yyyy-MM-dd" sorts before every stored time of that day, with or without
// its time part, so the range holds those days whole and nothing of the next,
// and the index on the column still serves it.

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {

// The day as a bound of a range of stored dates; Null for an invalid date.
inline QVariant dayBound(const QDate& d)
{
    return d.isValid() ? QVariant(d.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
}

}  // namespace db
