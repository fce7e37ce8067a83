#pragma once
// The Linux places of the Windows paths the program names, and path texts
// that may use either separator.
//
// Paths reach the layer the way the program builds them: a folder from
// DocumentsFolder() followed by "\Archivi Ondaris\Archivio.mdb", or a literal
// such as "c:\CVShared\Programma.inf". MapWindowsPath() turns any of them into
// a Linux path; every file function of the layer calls it first, so callers
// may pass either form. A consequence: "\" is always a separator, never part
// of a file name.
//
// The places (letter case of the literal and either slash accepted):
//   c:\CVShared        -> AppDataFolder()/CVShared
//   c:\config.ini      -> ConfigFolder()/config.ini
//   c:\BackupOndaris   -> HomeFolder()/BackupOndaris
//   c:\windows\system  -> no place (the empty text): writes there are skipped
// Any other path with a drive letter has no place either (the empty text), so
// nothing is ever created under a folder named "c:". Paths without a drive
// letter keep their text, with "\" turned into "/" ("\\srv\share" gives
// "//srv/share").

#include <QString>

namespace sys {

QString MapWindowsPath(const QString& path);

// The text before the last "\" or "/" (the empty text when there is none).
QString FolderOf(const QString& path);
// The text after the last "\" or "/" (the whole text when there is none).
QString FileNameOf(const QString& path);
// folder + "/" + name, without doubling a separator the folder ends with.
QString JoinPath(const QString& folder, const QString& name);

} // namespace sys
