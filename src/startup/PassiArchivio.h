#pragma once
// The archive's creation run and version check, on the archive named by the
// program-wide PercorsoDatabase, with their results left in the program-wide
// values the start-up window reads.

#include <QString>

namespace startup {

// Creates a missing archive and brings it to the current schema; the path
// becomes the default one when its folder is not valid. True when every step
// completed.
bool CreaArchivio();

// The version check: may upgrade the archive (AggiornamentoEseguito), flag
// one newer than the program (DatabasePiuRecente) or leave an error text
// (MessaggioErroreDatabase).
void ControllaVersione(const QString& versioneProgramma);

}  // namespace startup
