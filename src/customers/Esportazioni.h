#pragma once
// The exports of the customer list: one e-mail address or mobile number a
// line, in the system's ANSI code page (Windows-1252), lines ended by CR LF.

#include <QString>
#include <QStringList>

namespace customers {

struct EsitoEsportazione {
    bool riuscita = false;
    int righe = 0;           // the lines written
    QString descrizione;     // why the file could not be written
};

// The lines of an export: each value trimmed, the empty ones left out.
QStringList RigheEsportazione(const QStringList& valori);

// Creates the file (an existing one is emptied) and writes the lines of
// RigheEsportazione; the file is written, empty, also when no value
// qualifies. The file is replaced only once it is complete.
EsitoEsportazione ScriviEsportazione(const QString& percorso, const QStringList& valori);

}  // namespace customers
