#pragma once
// Reading a query whole, under the error routine: the rows the booking rows
// and the holder read, each as its list of values in the query's order.

#include <QString>
#include <QVariantList>

#include <vector>

namespace booking::rows {

// Opens the archive at PercorsoDatabase (or joins the operation under way),
// reads every row of the query and closes the archive. A read the error
// routine skips ends the reading with the rows read so far.
std::vector<QVariantList> LeggiQuery(const QString& sql, const QVariantList& parametri = {});

}  // namespace booking::rows
