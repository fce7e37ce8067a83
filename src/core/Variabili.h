#pragma once
// The named-value store on Variabili: one row per key (keys compared without
// regard to letter case), one kind of value per key. Every call opens the
// archive by itself, so a value written on another computer is seen at once.

#include <QString>

namespace core {

// The stored value, or off / "" / 0 when the key is missing.
bool LeggiVariabileBoolean(const QString& nome);
QString LeggiVariabileStringa(const QString& nome);
double LeggiVariabileNumerica(const QString& nome);

// Store the value under the key, adding its row when missing. Return whether
// it was stored (a refused write is reported to the user).
bool ScriviVariabileBoolean(const QString& nome, bool valore);
bool ScriviVariabileNumerica(const QString& nome, double valore);
bool ScriviVariabileStringa(const QString& nome, const QString& valore);

}  // namespace core
