/*
 * Vets typed addresses and program paths, then passes those that hold up to the current Launcher.
 * The address functions trim their text, turn it into a QUrl and test the parsed result with
 * isWeb() or isMail(), so the decision rests on the parts Qt will use and not on the raw text.
 * launcher() is looked up at each call, so a replacement takes effect at once.
 */
#include "platform/system/Shell.h"

#include "platform/system/Paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace sys {

namespace {

class DesktopLauncher : public Launcher {
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingFolder) override
    {
        return QProcess::startDetached(program, arguments, workingFolder);
    }
};

// Returns the pointer by reference, so SetLauncher() can assign through it while launcher() reads
// the same variable.
Launcher*& replaced()
{
    static Launcher* launcher = nullptr;
    return launcher;
}

Launcher& launcher()
{
    static DesktopLauncher desktop;
    return replaced() ? *replaced() : desktop;
}

bool isWeb(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool isMail(const QUrl& url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0
        && !url.path().isEmpty() && !url.hasQuery() && !url.hasFragment();
}

bool hasControl(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

} // namespace

bool IsOpenableUrl(const QUrl& url)
{
    return isWeb(url) || isMail(url);
}

bool OpenUrl(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty() || hasControl(text))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    if (!IsOpenableUrl(url))
        return false;
    return launcher().openUrl(url);
}

bool OpenWebAddress(const QString& address)
{
    QString text = address.trimmed();
    static const QRegularExpression withScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    // "mailto:x", "file:x", "c:\x": another scheme or a drive, never a host.
    static const QRegularExpression otherScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
    if (!withScheme.match(text).hasMatch()) {
        if (otherScheme.match(text).hasMatch())
            return false;
        text.prepend(QLatin1String("http://"));
    }
    const QUrl url(text, QUrl::StrictMode);
    if (hasControl(text) || !isWeb(url))
        return false;
    return launcher().openUrl(url);
}

bool OpenMailAddress(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty() || hasControl(text) || !text.contains(QLatin1Char('@')))
        return false;
    for (const QChar c : text)
        if (c == QLatin1Char('?') || c == QLatin1Char('&') || c == QLatin1Char('#') || c.isSpace())
            return false;
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // DecodedMode takes a percent sign literally, so a typed "%3F" stays those three characters
    // and cannot turn into a "?".
    url.setPath(text, QUrl::DecodedMode);
    if (!isMail(url))
        return false;
    return launcher().openUrl(url);
}

bool StartProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    const QString local = MapWindowsPath(program);
    const QFileInfo info(local);
    // An absolute path is required so that no search through PATH or the current folder picks the
    // program.
    if (local.isEmpty() || !info.isAbsolute() || !info.isFile() || !info.isExecutable())
        return false;
    QString folder = MapWindowsPath(workingFolder);
    // The test looks at the folder as given: none at all is accepted, but one that maps to no
    // existing directory stops the start.
    if (!workingFolder.isEmpty() && !QFileInfo(folder).isDir())
        return false;
    return launcher().startProgram(info.absoluteFilePath(), arguments, folder);
}

void SetLauncher(Launcher* l)
{
    replaced() = l;
}

} // namespace sys
