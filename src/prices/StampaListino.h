#pragma once
// The price list print: the grid of the price list window turned into
// fixed-width text lines (the generic list print), written into the report
// work table Stampa and printed by "StampaGenerica.rpt".

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace report {
class ReportControl;
}

namespace prices {

inline const QString ModelloStampaListino = QStringLiteral("StampaGenerica.rpt");

// 141 hyphens.
QString LineaSeparatrice();

// One printed line of a grid row (the cells of columns 0 to 10): eight cells
// of 5, 5, 38, 5, 5, 13, 13 and 8 characters, each followed by "|"; the price
// and the day count right-aligned keeping their last characters, the other
// cells left-aligned keeping their first. The title row takes the fixed
// pieces "List.|", "Dal  |" and "Al   |" for the list number and the dates.
QString RigaStampa(const QStringList& celle, bool titoli);

// The whole print: "Data di Stampa: " and the day, "Listino Spiaggia: " and
// the reference year's text, a separator, the title row (`righeGriglia[0]`)
// and a separator, the data rows, and a closing separator.
QStringList RigheStampaListino(const QDate& oggi, const QString& annoRiferimento,
                               const std::vector<QStringList>& righeGriglia);

}  // namespace prices
