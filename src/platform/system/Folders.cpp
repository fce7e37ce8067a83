/*
 * Answers where the user's and the program's folders lie, as cleaned paths. The home-based lookups
 * ask homeRoot() first and append fixed subfolders to it; without a root they fall back to what Qt
 * reports. The program folder has an override of its own, untouched by the home root. Nothing
 * computed is cached, so a changed override shows at the next call.
 */
#include "platform/system/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace sys {

namespace {

// Returned by reference so that the setter can assign through it; the static inside is built on
// first use.
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

QString& homeRootOverride()
{
    static QString root;
    return root;
}

QString clean(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString p = QDir::cleanPath(path);
    // The size test keeps a lone "/" from being cut down to nothing.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// The test root when one is set, else the empty text.
QString homeRoot()
{
    // A root set in code wins over ONDARIS_HOME.
    if (!homeRootOverride().isEmpty())
        return homeRootOverride();
    return clean(qEnvironmentVariable("ONDARIS_HOME"));
}

QString standard(QStandardPaths::StandardLocation location)
{
    return clean(QStandardPaths::writableLocation(location));
}

} // namespace

void SetProgramFolder(const QString& folder)
{
    programFolderOverride() = clean(folder);
}

void SetHomeRoot(const QString& root)
{
    homeRootOverride() = clean(root);
}

QString HomeFolder()
{
    const QString root = homeRoot();
    return root.isEmpty() ? clean(QDir::homePath()) : root;
}

QString DocumentsFolder()
{
    const QString env = clean(qEnvironmentVariable("ONDARIS_DOCUMENTS_DIR"));
    if (!env.isEmpty())
        return env;
    const QString root = homeRoot();
    if (!root.isEmpty())
        return root + QStringLiteral("/Documents");
    return standard(QStandardPaths::DocumentsLocation);
}

QString DesktopFolder()
{
    const QString root = homeRoot();
    if (!root.isEmpty())
        return root + QStringLiteral("/Desktop");
    return standard(QStandardPaths::DesktopLocation);
}

QString ProgramFolder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    // applicationDirPath() needs the application object; before one exists, the /proc link is
    // resolved and the folder of its target taken.
    if (QCoreApplication::instance())
        return clean(QCoreApplication::applicationDirPath());
    return clean(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
}

QString AppDataFolder()
{
    const QString root = homeRoot();
    if (!root.isEmpty())
        return root + QStringLiteral("/.local/share/Ondaris");
    // The generic location carries no application name, so the program's own folder is appended
    // here.
    return standard(QStandardPaths::GenericDataLocation) + QStringLiteral("/Ondaris");
}

QString ConfigFolder()
{
    const QString root = homeRoot();
    if (!root.isEmpty())
        return root + QStringLiteral("/.config/Ondaris");
    return standard(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Ondaris");
}

QString SHGetFolderPath(int id)
{
    switch (id) {
    case csidl::Desktop: return DesktopFolder();
    case csidl::Personal: return DocumentsFolder();
    case csidl::ProgramFiles: return ProgramFolder();
    default: return QString();
    }
}

} // namespace sys
