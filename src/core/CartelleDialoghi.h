#pragma once
// Where a file or folder dialog opens: the folder last chosen in that dialog
// during this run, else the user's documents folder (never the program
// folder, which holds the installed program's files).

#include <QString>

namespace core {

// `dialogo` names one dialog of the program ("EsportazioneClienti", ...).
QString CartellaInizialeDialogo(const QString& dialogo);
// Notes what was chosen in the dialog: a file (its folder is kept) or a
// folder. An empty choice (the dialog was cancelled) changes nothing.
void RicordaFileDialogo(const QString& dialogo, const QString& file);
void RicordaCartellaDialogo(const QString& dialogo, const QString& cartella);
// Forgets every choice (a new run, as tests need).
void DimenticaCartelleDialoghi();

}  // namespace core
