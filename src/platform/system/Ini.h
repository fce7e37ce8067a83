#pragma once
// INI files with the semantics of the Windows profile-string functions.
//
// - Section and key names compare without regard to letter case; blanks
//   around names and values are ignored; the first of two equal sections or
//   keys is the one used.
// - The file keeps its order: a key that exists is replaced on its own line
//   (the file's spelling of the name is kept), a new key goes after the last
//   line of its section, a new section at the end of the file; comments and
//   other lines stay as they are.
// - Files are written in UTF-8; a file that is not valid UTF-8 is read as
//   Windows-1252 (and written back in UTF-8 at the next change). Lines end
//   as the file's own do; those of a new file end with CR LF.
// - Paths go through MapWindowsPath() (Paths.h).

#include <QString>

namespace sys {

// The value of `key` in `section`, or `defaultValue` (without its trailing
// blanks) when the file, the section or the key is missing. Values enclosed
// in a pair of double or single quotes lose the quotes. At most
// bufferSize - 1 characters come back, as from a buffer of that size with its
// terminating zero.
QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, const QString& file,
                                int bufferSize = 250);

// Writes key=value into the section, creating the file and the section as
// needed (the file's folder is not created). A null `value` (QString())
// deletes the key; a null `key` deletes the whole section. An empty but not
// null value writes "key=". False when the file cannot be written; the file
// is then left as it was.
bool WritePrivateProfileString(const QString& section, const QString& key,
                               const QString& value, const QString& file);

} // namespace sys
