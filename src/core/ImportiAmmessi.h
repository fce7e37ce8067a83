#pragma once
// The amounts an amount or quantity field may hold. NumeroDaTesto reads a
// number written with an exponent as its value ("1e3" is 1000, "2,5E2" is
// 250; 0 beyond a double's range); a field refuses, with its own message, a
// value the archive cannot hold as an amount.

#include <QString>

namespace core {

// The largest amount an amount or quantity column of the archive holds (its
// currency range): anything further from 0 typed into such a field is no amount.
inline constexpr double ImportoMassimo = 922337203685477.5807;

// Whether the text, read as NumeroDaTesto reads it, is an amount the archive
// can hold: no further from 0 than ImportoMassimo ("1e308", "1e400" are not).
bool ImportoAmmesso(const QString& testo);
// The same for a value already read (a product of two figures, say).
bool ImportoAmmesso(double valore);

}  // namespace core
