#pragma once
// Special folders and the program's own folders.
//
// Every folder is answered as a full path with "/" separators and no trailing
// separator. Tests move everything under one root with SetHomeRoot() or the
// environment variable ONDARIS_HOME:
//   <root>/Documents, <root>/Desktop, <root>/.config/Ondaris,
//   <root>/.local/share/Ondaris
// ONDARIS_DOCUMENTS_DIR moves the documents folder alone and wins over both.
// Without any override the XDG locations of the user are used.

#include <QString>

namespace sys {

// Folder identifiers of SHGetFolderPath.
namespace csidl {
constexpr int Desktop = 0x0000;
constexpr int Personal = 0x0005;       // the user's documents
constexpr int ProgramFiles = 0x0026;   // answered with the program folder
}

// The folder for one of the identifiers above; the empty text for any other.
QString SHGetFolderPath(int csidl);

QString DocumentsFolder();
QString DesktopFolder();
// The folder that holds the running executable.
QString ProgramFolder();
// Per-user data of the program (XDG data home + "/Ondaris").
QString AppDataFolder();
// Per-user configuration of the program (XDG config home + "/Ondaris").
QString ConfigFolder();
// The user's home folder, or the root set for tests.
QString HomeFolder();

// Test seams; an empty text restores the default.
void SetProgramFolder(const QString& folder);
void SetHomeRoot(const QString& root);

} // namespace sys
