/*
 * Turns Windows path texts into Linux ones through a small table, and splits and joins paths that
 * use either separator. MapWindowsPath() first brings the text to backslashes, so one form of each
 * prefix is enough for matching.
 */
#include "platform/system/Paths.h"

#include "platform/system/Folders.h"

namespace sys {

namespace {

struct Place {
    const char* windows;      // lower case, backslashes, no trailing separator
    // Called at each match, not stored as text, so a folder moved by an override is followed.
    QString (*linux)();       // the empty text: no place on this system
};

// The one table of the Windows places the program names.
const Place places[] = {
    {"c:\\cvshared", [] { return AppDataFolder() + QStringLiteral("/CVShared"); }},
    {"c:\\config.ini", [] { return ConfigFolder() + QStringLiteral("/config.ini"); }},
    {"c:\\backupondaris", [] { return HomeFolder() + QStringLiteral("/BackupOndaris"); }},
    {"c:\\windows\\system", [] { return QString(); }},
};

bool hasDriveLetter(const QString& p)
{
    // Accepts "c:" and "c:\x" but not "c:x"; only ASCII letters count as drives.
    return p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].isLetter() && p[0].unicode() < 128
        && (p.size() == 2 || p[2] == QLatin1Char('\\') || p[2] == QLatin1Char('/'));
}

int lastSeparator(const QString& path)
{
    return qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

} // namespace

QString MapWindowsPath(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!hasDriveLetter(p)) {
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return p;
    }
    const QString lower = p.toLower();
    for (const Place& place : places) {
        const QString prefix = QString::fromLatin1(place.windows);
        if (!lower.startsWith(prefix))
            continue;
        // The prefix must end at a separator or at the end of the text, so "c:\cvshared2" does not
        // match "c:\cvshared".
        if (lower.size() > prefix.size() && lower[prefix.size()] != QLatin1Char('\\'))
            continue;
        const QString base = place.linux();
        if (base.isEmpty())
            return QString();
        // Cut from p, not from the lower-case copy, to keep the letter case:
        // "C:/CVShared/Prog.inf" leaves "/Prog.inf".
        QString rest = p.mid(prefix.size());
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return base + rest;
    }
    return QString();
}

QString FolderOf(const QString& path)
{
    const int i = lastSeparator(path);
    return i < 0 ? QString() : path.left(i);
}

QString FileNameOf(const QString& path)
{
    // Without a separator the index is -1, and adding 1 takes the text from its start.
    return path.mid(lastSeparator(path) + 1);
}

QString JoinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace sys
