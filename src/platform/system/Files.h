#pragma once
// Files and folders: existence, copy, move, delete, folders, listings, and the
// one-line text files the program keeps beside itself.
//
// Every path goes through MapWindowsPath() first (Paths.h), so "\" and "/"
// are both separators and the Windows literals land in their Linux places.
//
// Failures that a caller may want to tell apart come back as a FileResult
// carrying the run-time error number and description the program knows:
//   52 "Nome o numero di file non valido"  (no place for the path)
//   53 "Impossibile trovare il file"       (source missing)
//   58 "File già esistente"                (target exists and may not be replaced)
//   70 "Autorizzazione negata"
//   75 "Errore di accesso al percorso/file"
//   76 "Impossibile trovare il percorso"   (target folder missing)

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace sys {

struct FileResult {
    int error = 0;
    QString description;
    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
};

// The outcome of a search for a file, as the directory search reports it.
struct FindResult {
    enum Status { Found, NotFound, Failed };
    Status status = NotFound;
    QString description;   // Failed only: the system's description of the failure
    bool found() const { return status == Found; }
};

// Looks for a file or a folder. The last component of the path may hold the
// wildcards "*" and "?"; it then matches any entry of the folder (files and
// folders, hidden ones included, never "." or ".."), ignoring letter case;
// "*.*" matches every entry. A name without wildcards is looked up exactly.
// A missing entry or a missing folder is NotFound. A search the system refuses
// (no permission, an I/O error, a dead network mount) is Failed with the
// description. A network path ("\\server\share\..." or "//server/share/...")
// whose share is not reachable as a folder is Failed too.
FindResult FindFile(const QString& path);
// FindFile(path).found(): files and folders, wildcards as above.
bool FileExists(const QString& path);
bool FolderExists(const QString& path);

// Copies a file; an existing target is replaced when `replace` holds, else 58.
// The target is written beside itself and renamed over, so a failed copy
// leaves an existing target as it was.
FileResult CopyFile(const QString& from, const QString& to, bool replace = true);
// Moves or renames a file, also across file systems. An existing target is 58.
FileResult MoveFile(const QString& from, const QString& to);
// Deletes one file: 53 when it does not exist.
FileResult DeleteFile(const QString& path);
// Deletes one file and ignores every failure.
void DeleteFileQuiet(const QString& path);
// Creates a folder with the folders above it; an existing folder is no error.
FileResult MakeDir(const QString& path);

// The names (no folder) of the files of `folder` that match `pattern`
// ("*.mdb"; wildcards as FindFile, letter case ignored), in name order.
// Folders are not listed.
QStringList ListFiles(const QString& folder, const QString& pattern = QStringLiteral("*"));
// Size in bytes; -1 when the file does not exist.
qint64 FileSize(const QString& path);
// Last modification, local time; invalid when the file does not exist.
QDateTime FileDate(const QString& path);

// Text of a file's bytes: UTF-8 (a leading byte-order mark dropped), or
// Windows-1252 when the bytes are not valid UTF-8.
QString DecodeText(const QByteArray& bytes);

// A small text file read whole, without ever waiting on what is not a file:
// only a regular file (a link to one is followed) of at most `maxBytes`
// bytes is read. A FIFO, a device, a socket or a folder is Refused without
// being opened for reading, and so is a larger file.
struct SmallFile {
    enum Status { Read, Missing, Refused };
    Status status = Missing;
    QByteArray bytes;     // Read only
    QString description;  // Refused only: why, in the words the program shows
};
SmallFile ReadSmallFile(const QString& path, qint64 maxBytes);
// The largest one-line file (Percorso.txt, Utente.txt) and INI file read.
constexpr qint64 MaxLineFileBytes = 64 * 1024;
constexpr qint64 MaxIniFileBytes = 1024 * 1024;

// Replaces the file with one line of text and a line break, CR LF (UTF-8), through a
// temporary file renamed over it, so a failure leaves the old file intact.
bool WriteTextLine(const QString& path, const QString& line);
// The first line of the file without its line break; nothing when the file
// is missing, unreadable, holds no line or is refused by ReadSmallFile
// (MaxLineFileBytes); `refused`, when given, then tells why.
std::optional<QString> ReadFirstLine(const QString& path, QString* refused = nullptr);
// The first comma-separated field of the first line, read as Input # reads
// a text: leading blanks skipped, then the text up to the first comma; a field
// that opens with a double quote runs to the closing quote (commas included).
// Nothing when there is no line.
std::optional<QString> ReadFirstField(const QString& path);
// The same rule on a line of text.
QString FirstField(const QString& line);

// True when `name` matches the wildcard pattern ("*", "?"), ignoring case.
bool MatchesWildcard(const QString& name, const QString& pattern);

} // namespace sys
