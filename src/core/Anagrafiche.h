#pragma once
// Customer codes and the Italian tax-number checks.

#include <QString>

namespace core {

// The code to propose for a new customer: the number at the start of the
// highest CodiceAnagrafica plus 1, "1" for an empty table.
QString ProssimoCodiceAnagrafica();

// True, after showing "Codice anagrafica già utilizzato da: " and the other
// card's name, when the code belongs to a card other than `indiceScheda`
// (0 for a new card).
bool CodiceAnagraficaGiaUsato(const QString& codiceAnagrafica, int indiceScheda);

// True when the VAT number is acceptable (an empty one included). The
// caller's text is not changed.
bool ControllaPartitaIva(const QString& piva);

// "" when the tax code is acceptable (an empty one included), else the
// message to show. The caller's text is not changed.
QString ControllaCodiceFiscale(const QString& cf);

}  // namespace core
