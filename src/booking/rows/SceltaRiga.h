#pragma once
// The choices of the row editor: the item names of a row type, the list
// numbers of the price list for that type, the code of a chosen name, the
// name of a typed code and the sector of a booked place. Each reads the
// archive at PercorsoDatabase and closes it before it returns.

#include <QString>
#include <QStringList>

#include <optional>

namespace booking::rows {

// The names the description list shows, top to bottom: the bookable place
// types ascending, equipment and packages descending (each name is put at
// the top of the list as the query returns it).
QStringList NomiDelTipo(const QString& tipo);

// The list numbers of the price list for a row type, top to bottom: in
// descending text order ("2" above "10").
QStringList ListiniDelTipo(const QString& tipo);

// The code of the first catalogue row of that type bearing exactly that
// name ("Articolo": place types of any kind); nothing when none does.
std::optional<QString> CodiceDaNome(const QString& tipo, const QString& nome);

// The name of a code in the catalogue of that type, "" when none has it.
QString NomeDaCodice(const QString& tipo, const QString& codice);

// The sector name of the place with that type code and number on the map,
// "" when the place is not on the map or has no sector.
QString SettoreSelezionato(const QString& codiceArticolo, const QString& numero);

}  // namespace booking::rows
