#pragma once
// The version check: compares the version recorded in the archive with the
// program's, upgrades an older archive (and one without a recorded version)
// and flags one written by a newer program.

#include <QString>

namespace archive {

// Reads core::PercorsoDatabase; writes core::VersioneDatabase, core::AggiornamentoEseguito,
// core::DatabasePiuRecente and core::MessaggioErroreDatabase; may run the creation and
// upgrade and show one message box.
void ControllaVersioneDatabase(const QString& versioneProgramma);

}  // namespace archive
