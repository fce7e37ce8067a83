#pragma once
// The cash-book movements that follow from other records (a booking's
// deposits, a daily entry's takings), named by their origin's index and kind.

#include <QDate>
#include <QString>

namespace core {

// Appends one movement; the money out comes before the money in. Returns
// whether it was stored (inside an operation, a failure ends that operation).
bool RegistraMovimentoSoldi(int indiceMovimentoAssociato, const QString& tipoMovimentoAssociato,
                            const QString& tipo, const QDate& data, const QString& descrizione,
                            double uscite, double ingressi);

// Deletes every movement of that origin and kind.
bool CancellaMovimentiSoldi(int indiceMovimentoAssociato, const QString& tipoMovimentoAssociato);

}  // namespace core
