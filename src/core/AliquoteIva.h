#pragma once
// The VAT-rate table AliquoteIva (Globali.h): nine slots, slot 0 exempt.

#include <QVariant>

#include <array>

namespace core {

// The rates taken when ValIva1 to ValIva8 are Null.
constexpr std::array<double, 9> AliquoteIvaPredefinite = {0, 20, 10, 4, 21, 23, 0, 0, 0};

// Rewrites the table from the eight fields ValIva1..ValIva8 (Null = invalid
// QVariant): slot 0 = 0; a Null gives the default, a stored 0 stays 0, any
// other value is taken unchanged.
void ApplicaAliquoteIva(std::array<double, 9>& tabella, const std::array<QVariant, 8>& campi);

// Reloads AliquoteIva from the first row of Configurazioni; with no row the
// table is left as it was. Archive errors reach the caller (db::DbError).
void LeggiAliquoteIva();

}  // namespace core
