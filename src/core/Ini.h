#pragma once
// INI access, the updater's hand-off file and the user-log entry.

#include <QString>

namespace core {

// Writes key = value into the section (file, section and key created as
// needed). A failed write reports nothing.
void ScriviIni(const QString& file, const QString& sezione, const QString& chiave, const QString& valore);
// The key's value; "" when the file, section or key is missing. At most 249
// characters come back.
QString LeggiIni(const QString& file, const QString& sezione, const QString& chiave);

// Rewrites CartellaCondivisa + "\Programma.inf": section Programma with the
// keys Programma, Versione and Percorso, in this order.
void ScriviInfoProgramma(const QString& versione);

// The user log: records nothing.
void ScriviLogUtente(const QString& descrizione);

}  // namespace core
