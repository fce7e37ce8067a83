/*
 * Carries out file operations on paths in Windows or Linux form: each path is mapped before use,
 * and an empty mapping ends the call early. Operations that change the disk mostly answer with the
 * run-time error numbers built by failure(), searches with a status and a text, and plain queries
 * with false, -1 or an invalid date. MoveFile relies on CopyFile across file systems, and FindFile
 * and ListFiles share one wildcard matcher. Line reading runs from ReadSmallFile through
 * ReadFirstLine and DecodeText to FirstField. No state is kept between calls.
 */
#include "platform/system/Files.h"

#include "platform/system/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// Gives the bytes for the raw system calls. A pointer taken from a temporary result is valid only
// until the end of the full expression, so ReadSmallFile keeps the array in a variable.
QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// A number not listed becomes 75, so the result can never pass for a success.
FileResult failure(int error)
{
    switch (error) {
    case 52: return {52, QStringLiteral("Nome o numero di file non valido")};
    case 53: return {53, QStringLiteral("Impossibile trovare il file")};
    case 58: return {58, QStringLiteral("File già esistente")};
    case 61: return {61, QStringLiteral("Disco pieno")};
    case 70: return {70, QStringLiteral("Autorizzazione negata")};
    case 76: return {76, QStringLiteral("Impossibile trovare il percorso")};
    default: return {75, QStringLiteral("Errore di accesso al percorso/file")};
    }
}

// MoveFile and DeleteFile have already answered 53 for a missing source, so a name the system
// cannot find at this point counts as a path problem, 76. A read-only file system counts as a
// denied permission.
FileResult failureFromErrno(int e)
{
    switch (e) {
    case ENOENT:
    case ENOTDIR: return failure(76);
    case EACCES:
    case EPERM:
    case EROFS: return failure(70);
    case EEXIST: return failure(58);
    default: return failure(75);
    }
}

// The system's description of a failed search, in the words the program shows.
QString describeErrno(int e)
{
    switch (e) {
    case EACCES:
    case EPERM: return QStringLiteral("Accesso negato.");
    case ENAMETOOLONG: return QStringLiteral("Il nome del file o l'estensione è troppo lungo.");
    case EIO: return QStringLiteral("Errore di I/O del dispositivo.");
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
    case ESTALE: return QStringLiteral("Impossibile trovare il percorso di rete.");
    default: return QString::fromLocal8Bit(std::strerror(e));
    }
}

bool isNetworkForm(const QString& raw)
{
    return raw.startsWith(QLatin1String("\\\\")) || raw.startsWith(QLatin1String("//"));
}

// "//server/share" of a network path, or the empty text when it names no share.
QString shareOf(const QString& local)
{
    // The first two components are joined with single slashes: "//srv/dati/x" gives "/srv/dati",
    // which Linux resolves to the same folder as the doubled slash.
    const QStringList parts = local.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return QString();
    return QStringLiteral("/") + parts[0] + QLatin1Char('/') + parts[1];
}

bool hasWildcard(const QString& s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// stat(): 0 when the entry exists, else errno.
int statError(const QString& local, struct stat* st = nullptr)
{
    // stat() needs somewhere to write even when the caller wants only the error. It follows links,
    // so a dangling link reports ENOENT.
    struct stat buf;
    if (::stat(encoded(local).constData(), st ? st : &buf) == 0)
        return 0;
    return errno;
}

FindResult searchFailed(int e)
{
    if (e == ENOENT || e == ENOTDIR)
        return {FindResult::NotFound, QString()};
    return {FindResult::Failed, describeErrno(e)};
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x". Applied repeatedly it ends at
// "." or "/", which MakeDir uses to stop its climb.
QString folderOfLocal(const QString& local)
{
    const int i = local.lastIndexOf(QLatin1Char('/'));
    if (i < 0)
        return QStringLiteral(".");
    if (i == 0)
        return QStringLiteral("/");
    return local.left(i);
}

} // namespace

bool MatchesWildcard(const QString& name, const QString& pattern)
{
    // Read literally, "*.*" would leave out names without a dot.
    const QString pat = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
    // starP remembers the latest star and starN where the text it swallows ends. For "abcb"
    // against "*b" the first b matches too early, so the star grows until it covers "abc" and the
    // last b fits.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    auto same = [](QChar a, QChar b) { return a.toCaseFolded() == b.toCaseFolded(); };
    while (n < name.size()) {
        // A star in the pattern is kept out of the literal comparison, otherwise it would match
        // only a "*" in the name and lose its meaning.
        if (p < pat.size() && (pat[p] == QLatin1Char('?') || (pat[p] != QLatin1Char('*') && same(pat[p], name[n])))) {
            ++n;
            ++p;
        } else if (p < pat.size() && pat[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            // Returning to the latest star is enough: it can absorb anything an earlier star would
            // have taken.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match nothing, so "a*" accepts "a"; any other leftover character means no
    // match.
    while (p < pat.size() && pat[p] == QLatin1Char('*'))
        ++p;
    return p == pat.size();
}

FindResult FindFile(const QString& path)
{
    const QString local = MapWindowsPath(path);
    if (local.isEmpty())
        return {};
    // The share is tested before the file, so an unreachable share is reported as Failed instead
    // of passing for a missing file.
    if (isNetworkForm(path)) {
        const QString share = shareOf(local);
        struct stat st;
        if (share.isEmpty() || statError(share, &st) != 0 || !S_ISDIR(st.st_mode))
            return {FindResult::Failed, QStringLiteral("Impossibile trovare il percorso di rete.")};
    }
    // Without a slash the index is -1 and the whole text is the name. Wildcards count only here; a
    // star in a folder name is taken literally.
    const QString name = local.mid(local.lastIndexOf(QLatin1Char('/')) + 1);
    if (!hasWildcard(name)) {
        const int e = statError(local);
        return e == 0 ? FindResult{FindResult::Found, QString()} : searchFailed(e);
    }
    const QString folder = folderOfLocal(local);
    struct stat st;
    if (const int e = statError(folder, &st))
        return searchFailed(e);
    if (!S_ISDIR(st.st_mode))
        return {};
    // An unreadable folder would list as empty and look like NotFound, so it is told apart first.
    QDir dir(folder);
    if (!dir.isReadable())
        return {FindResult::Failed, describeErrno(EACCES)};
    // The first match ends the search, so the order in which entries arrive does not matter.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (MatchesWildcard(it.fileName(), name))
            return {FindResult::Found, QString()};
    }
    return {};
}

bool FileExists(const QString& path)
{
    return FindFile(path).found();
}

bool FolderExists(const QString& path)
{
    const QString local = MapWindowsPath(path);
    return !local.isEmpty() && QFileInfo(local).isDir();
}

FileResult CopyFile(const QString& from, const QString& to, bool replace)
{
    const QString src = MapWindowsPath(from);
    const QString dst = MapWindowsPath(to);
    if (src.isEmpty() || dst.isEmpty())
        return failure(52);
    // isFile() follows links, so a link to a file is copied by content, while a folder as source
    // gives 53.
    const QFileInfo srcInfo(src);
    if (!srcInfo.isFile())
        return failure(53);
    const QFileInfo dstInfo(dst);
    // exists() is false for a dangling link, so isSymLink() is needed to see that the name is
    // taken.
    if (dstInfo.exists() || dstInfo.isSymLink()) {
        if (!replace)
            return failure(58);
        if (dstInfo.isDir())
            return failure(75);
        // Canonical paths catch the same file reached through a link or another spelling.
        if (srcInfo.canonicalFilePath() == dstInfo.canonicalFilePath())
            return failure(75);
    }
    if (!QFileInfo(folderOfLocal(dst)).isDir())
        return failure(76);

    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        return failure(70);
    QSaveFile out(dst);
    if (!out.open(QIODevice::WriteOnly))
        return failure(out.error() == QFileDevice::PermissionsError ? 70 : 75);
    // A write refused for lack of space (or over the size a file may have)
    // is a full disk.
    auto errore = [&out](int e) {
        // Either sign is enough, Qt's error class or errno; a used-up disk quota counts as a full
        // disk too.
        return out.error() == QFileDevice::ResourceError || e == ENOSPC || e == EFBIG || e == EDQUOT ? 61 : 75;
    };
    auto scritturaFallita = [&](int e) {
        // The number is worked out before cancelWriting(), which can change the error that out
        // reports.
        const int n = errore(e);
        out.cancelWriting();
        return failure(n);
    };
    QByteArray chunk;
    // Reads 1 MiB at a time. An empty chunk means either the end or a read error, which the check
    // after the loop separates.
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        // Cleared so that an old errno value is not taken for the reason of this failure.
        errno = 0;
        if (out.write(chunk) != chunk.size())
            return scritturaFallita(errno);
    }
    // Without this check a source that broke off halfway would be committed as a complete copy.
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        return failure(75);
    }
    errno = 0;
    if (!out.commit())
        return failure(errore(errno));
    // Done after the commit, when the new file stands under its final name. The result is ignored:
    // a copy whose permissions could not be set still succeeds.
    QFile::setPermissions(dst, in.permissions());
    return {};
}

FileResult MoveFile(const QString& from, const QString& to)
{
    const QString src = MapWindowsPath(from);
    const QString dst = MapWindowsPath(to);
    if (src.isEmpty() || dst.isEmpty())
        return failure(52);
    const QFileInfo srcInfo(src);
    // A dangling link does not "exist" but can still be moved.
    if (!srcInfo.exists() && !srcInfo.isSymLink())
        return failure(53);
    const QFileInfo dstInfo(dst);
    // This check is what protects the target, since rename() on Linux replaces an existing file
    // without asking.
    if (dstInfo.exists() || dstInfo.isSymLink())
        return failure(58);
    if (!QFileInfo(folderOfLocal(dst)).isDir())
        return failure(76);
    if (std::rename(encoded(src).constData(), encoded(dst).constData()) == 0)
        return {};
    if (errno != EXDEV)
        return failureFromErrno(errno);
    // Within one file system rename() moves folders too; across file systems only files can go.
    // CopyFile then receives the original paths because it maps them itself.
    if (!srcInfo.isFile())
        return failure(75);
    // Another file system: copy, then remove the original; undo the copy when
    // the original cannot go.
    if (FileResult r = CopyFile(from, to, false); !r)
        return r;
    if (!QFile::remove(src)) {
        QFile::remove(dst);
        return failure(70);
    }
    return {};
}

FileResult DeleteFile(const QString& path)
{
    const QString local = MapWindowsPath(path);
    if (local.isEmpty())
        return failure(52);
    const QFileInfo info(local);
    if (!info.exists() && !info.isSymLink())
        return failure(53);
    // A link to a folder passes, because unlink() removes the link and leaves the folder alone.
    if (info.isDir() && !info.isSymLink())
        return failure(75);
    if (::unlink(encoded(local).constData()) != 0)
        return failureFromErrno(errno);
    return {};
}

void DeleteFileQuiet(const QString& path)
{
    (void)DeleteFile(path);
}

FileResult MakeDir(const QString& path)
{
    const QString local = MapWindowsPath(path);
    if (local.isEmpty())
        return failure(52);
    const QFileInfo info(local);
    if (info.isDir())
        return {};
    // The name is taken by something that is not a folder.
    if (info.exists())
        return failure(75);
    if (QDir().mkpath(local))
        return {};
    // Find the reason on the deepest folder that exists.
    QString probe = folderOfLocal(local);
    // mkpath() gives no reason, so the climb looks for one: for "/a/b/c" with only "/a" present,
    // probe goes from "/a/b" to "/a". The two end values prevent an endless loop.
    while (!QFileInfo::exists(probe) && probe != QLatin1String("/") && probe != QLatin1String("."))
        probe = folderOfLocal(probe);
    // A file standing where a folder is needed makes the path impossible.
    if (!QFileInfo(probe).isDir())
        return failure(76);
    if (!QFileInfo(probe).isWritable())
        return failure(70);
    return failure(75);
}

QStringList ListFiles(const QString& folder, const QString& pattern)
{
    const QString local = MapWindowsPath(folder);
    if (local.isEmpty())
        return {};
    QStringList names;
    QDirIterator it(local, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (MatchesWildcard(it.fileName(), pattern))
            names << it.fileName();
    }
    // Names equal except for case are ordered by exact comparison, so "A.txt" and "a.txt" always
    // come out in the same order.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

qint64 FileSize(const QString& path)
{
    const QString local = MapWindowsPath(path);
    const QFileInfo info(local);
    // A folder also gives -1, whereas FileDate accepts folders.
    return !local.isEmpty() && info.isFile() ? info.size() : -1;
}

QDateTime FileDate(const QString& path)
{
    const QString local = MapWindowsPath(path);
    const QFileInfo info(local);
    return !local.isEmpty() && info.exists() ? info.lastModified() : QDateTime();
}

QString DecodeText(const QByteArray& bytes)
{
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call, so such bytes reach the fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // Windows-1252: Latin-1 except for 0x80..0x9F.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    text.clear();
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Byte 0x80 takes entry 0 of the table and 0x9F entry 31; the others keep their value, so
        // 0xE8 becomes è.
        text.append(b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b));
    }
    return text;
}

bool WriteTextLine(const QString& path, const QString& line)
{
    const QString local = MapWindowsPath(path);
    if (local.isEmpty())
        return false;
    QSaveFile file(local);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = line.toUtf8() + "\r\n";
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // The new content takes the file's name only at this point, so a failed rename is also
    // reported as false.
    return file.commit();
}

SmallFile ReadSmallFile(const QString& path, qint64 maxBytes)
{
    // The status starts as Missing, so returning r untouched reports a missing file.
    SmallFile r;
    const QString local = MapWindowsPath(path);
    if (local.isEmpty())
        return r;
    const QByteArray name = encoded(local);
    auto refused = [&](const QString& why) {
        r.status = SmallFile::Refused;
        r.description = QStringLiteral("Impossibile leggere il file ") + local + QStringLiteral(": ") + why;
        return r;
    };
    auto notAFile = [&] { return refused(QStringLiteral("non è un file di testo.")); };
    auto tooLarge = [&] {
        // Whole kilobytes: a limit of 65536 is shown as 64 KB.
        return refused(QStringLiteral("è più grande di %1 KB.").arg(maxBytes / 1024));
    };
    struct stat st;
    // Checked before opening, since opening a device or a FIFO can itself have effects.
    if (::stat(name.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? r : refused(describeErrno(errno));
    if (!S_ISREG(st.st_mode))
        return notAFile();
    if (st.st_size > maxBytes)
        return tooLarge();
    // Not blocking: the name may have become a FIFO since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? r : refused(describeErrno(errno));
    // Checked again on the descriptor, because the name may have come to mean something else since
    // stat().
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return notAFile();
    }
    QByteArray bytes;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came; trying again loses nothing.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved first, because close() may overwrite errno.
            const int e = errno;
            ::close(fd);
            return refused(describeErrno(e));
        }
        if (n == 0)
            break;
        bytes.append(buf, n);
        // The file can grow after the size check, so the limit is kept here as well. Exactly
        // maxBytes is accepted, and the excess held never exceeds one buffer.
        if (bytes.size() > maxBytes) {
            ::close(fd);
            return tooLarge();
        }
    }
    ::close(fd);
    r.status = SmallFile::Read;
    r.bytes = bytes;
    return r;
}

std::optional<QString> ReadFirstLine(const QString& path, QString* refused)
{
    const SmallFile file = ReadSmallFile(path, MaxLineFileBytes);
    if (file.status == SmallFile::Refused && refused)
        *refused = file.description;
    if (file.status != SmallFile::Read)
        return std::nullopt;
    QByteArray bytes = file.bytes;
    const qsizetype end = bytes.indexOf('\n');
    const bool onlyLine = end < 0 || end == bytes.size() - 1;
    // The line break stays for now, so a blank first line is "\n" and gives an empty text, while
    // an empty file gives nothing.
    if (end >= 0)
        bytes.truncate(end + 1);
    if (bytes.isEmpty())
        return std::nullopt;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
        // A file holding only the byte-order mark has no line.
        if (bytes.isEmpty() && onlyLine)
            return std::nullopt;
    }
    // The LF goes first, then one CR before it, so both CR LF and LF endings are removed.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    // Decoding only the first line keeps invalid bytes further down from changing how it is read.
    return DecodeText(bytes);
}

QString FirstField(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t')))
        ++i;
    if (i < line.size() && line[i] == QLatin1Char('"')) {
        const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
        // The line "a, b",5 gives a, b without the quotes; with no closing quote the field runs to
        // the end of the line.
        return close < 0 ? line.mid(i + 1) : line.mid(i + 1, close - i - 1);
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','), i);
    // Only leading blanks are dropped: "  abc ,5" gives "abc " with its trailing blank.
    return comma < 0 ? line.mid(i) : line.mid(i, comma - i);
}

std::optional<QString> ReadFirstField(const QString& path)
{
    const std::optional<QString> line = ReadFirstLine(path);
    // Nothing means there was no line to read; a line that starts with a comma gives an empty text
    // instead.
    if (!line)
        return std::nullopt;
    return FirstField(*line);
}

} // namespace sys
