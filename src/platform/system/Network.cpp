/*
 * Decides whether a path lies on a network file system by matching it against the mount table. The
 * table comes from a replaceable provider, by default one that parses /proc/self/mounts.
 * IsNetworkPath() maps the path, resolves its links, finds the mount that holds it and checks that
 * mount's type.
 */
#include "platform/system/Network.h"

#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sys {

namespace {

class ProcMounts : public MountProvider {
public:
    QList<Mount> mounts() override
    {
        QFile file(QStringLiteral("/proc/self/mounts"));
        // A table that cannot be opened counts as having no mounts.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return ParseMounts(file.readAll());
    }
};

MountProvider*& replaced()
{
    static MountProvider* provider = nullptr;
    return provider;
}

MountProvider& provider()
{
    // The pointer is looked at on every call, so null brings the /proc reader back.
    static ProcMounts proc;
    return replaced() ? *replaced() : proc;
}

QString unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Needs three more characters after the backslash: "my\040share" gives "my share", as
        // octal 040 is 32, the space. Anything else is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = digits.size() == 3;
            for (const char d : digits)
                ok = ok && d >= '0' && d <= '7';
            if (ok) {
                out.append(char(digits.toInt(nullptr, 8)));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    // Decoded only once the bytes are joined, so a character escaped as several bytes comes out
    // whole.
    return QFile::decodeName(out);
}

// True when `path` is `mountPoint` or lies below it.
bool holds(const QString& mountPoint, const QString& path)
{
    if (mountPoint == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    // The added "/" keeps "/mnt/a" from holding "/mnt/ab".
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

// The absolute path with its links resolved as far as it exists.
QString resolved(const QString& local)
{
    QString path = QDir::cleanPath(QDir::current().absoluteFilePath(local));
    QString tail;
    // Moves the last part into the tail until the rest exists. For "/mnt/x/new/f" with only
    // "/mnt/x" present, the tail grows to "/new/f" and is put behind the canonical form of
    // "/mnt/x".
    while (!path.isEmpty() && path != QLatin1String("/")) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (!canonical.isEmpty())
            return QDir::cleanPath(canonical + tail);
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        tail.prepend(path.mid(slash));
        path = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    }
    return QDir::cleanPath(QStringLiteral("/") + tail);
}

} // namespace

QList<Mount> ParseMounts(const QByteArray& text)
{
    QList<Mount> result;
    for (const QByteArray& line : text.split('\n')) {
        // Splitting comes before unescaping, since a blank inside a field is still written "\040"
        // at this point.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        result.append({unescape(fields[0]), unescape(fields[1]), unescape(fields[2])});
    }
    return result;
}

bool IsNetworkFileSystem(const QString& fsType)
{
    static const char* const types[] = {"cifs", "smb3", "smbfs", "nfs", "nfs4"};
    for (const char* t : types)
        if (fsType == QLatin1String(t))
            return true;
    return false;
}

QList<Mount> NetworkMounts()
{
    QList<Mount> result;
    for (const Mount& m : provider().mounts())
        if (IsNetworkFileSystem(m.fsType))
            result.append(m);
    return result;
}

bool IsNetworkPath(const QString& path)
{
    // Tested on the text as given, so a share path needs no mount to count.
    if (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//")))
        return true;
    const QString local = MapWindowsPath(path);
    if (local.isEmpty())
        return false;
    const QString where = resolved(local);
    const Mount* best = nullptr;
    // Kept in a variable because best points into it after the loop.
    const QList<Mount> all = provider().mounts();
    // With ">=" the later of two mounts on the same point wins, as it covers the earlier one.
    for (const Mount& m : all)
        if (holds(m.mountPoint, where) && (!best || m.mountPoint.size() >= best->mountPoint.size()))
            best = &m;
    return best && IsNetworkFileSystem(best->fsType);
}

void SetMountProvider(MountProvider* p)
{
    // Only the pointer is kept, so the provider must live until it is replaced.
    replaced() = p;
}

} // namespace sys
