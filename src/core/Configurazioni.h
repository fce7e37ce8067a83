#pragma once
// The settings row of Configurazioni copied into the program-wide values of
// Globali.h, which every window reads instead of querying the table.

#include <QString>

namespace core {

// The backup folder taken when the field is Null: the folder BackupOndaris
// on drive C, with its closing separator.
QString PercorsoBackupPredefinito();

// Options, paths, season, beach VAT, device settings, and the two automatic
// insertion switches of the named-value store.
void CaricaConfigurazioni();
// The three printer names (prnDocs, prnPdf, prnPos).
void CaricaNomiStampanti();

}  // namespace core
