#pragma once
// The message boxes the core shows, through the program's dialog service.

#include <QString>

namespace core {

// Error icon, OK, titled with the program's name (or `titolo`).
void MessaggioErrore(const QString& testo, const QString& titolo = QString());

}  // namespace core
