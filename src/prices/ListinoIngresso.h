#pragma once
// The entry price list, ListinoIngresso: one price for each kind of daily
// entry. Descriptions are the working key, compared as the archive compares
// texts (without regard to letter case, blanks included).

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace prices {

// The grid's cells of each row, in the order of insertion: Indice,
// Descrizione, Prezzo as "###,##0.00", and an empty cell.
std::vector<QStringList> RigheListinoIngresso();

// The Indice of the first row with that description; nothing when none
// (or when the archive could not be read).
std::optional<int> TrovaVoceIngresso(const QString& descrizione);

// The price a typed text stands for: the tolerant reading, rounded to cents.
double PrezzoIngresso(const QString& testo);

// Writes the description and the price on the row `indice`, or on a new row
// when `indice` is empty. False when the archive refused (the user was told).
bool SalvaVoceIngresso(std::optional<int> indice, const QString& descrizione, double prezzo);

// Deletes the row with that Indice (none stored is no failure).
bool CancellaVoceIngresso(int indice);

}  // namespace prices
