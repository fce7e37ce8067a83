#pragma once
// Opening web and mail addresses, and starting an external program.
//
// Only http, https and mailto addresses are ever handed to the desktop: a
// local file, a program or any other scheme is refused, whatever the text
// came from (settings and customer cards are typed data). Everything goes
// through a Launcher, which tests replace to record what would be opened.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace sys {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Hands a checked address to the desktop's handler.
    virtual bool openUrl(const QUrl& url) = 0;
    // Starts a program without waiting for it (no shell in between).
    virtual bool startProgram(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) = 0;
};

// True for an http or https address with a host, or a mailto address.
bool IsOpenableUrl(const QUrl& url);

// Opens an address given with its scheme ("https://example.com/",
// "mailto:a@b.it"); false, with nothing opened, for any other text.
bool OpenUrl(const QString& address);
// Opens a web address that may lack its scheme: "www.example.com" is opened
// as "http://www.example.com". Only http and https are accepted; a text that
// opens with another scheme or a drive ("mailto:", "file:", "c:\") is refused.
bool OpenWebAddress(const QString& address);
// Opens a new message to one mail address (blanks around it dropped). An
// address holding "?", "&", blanks or line breaks, or without "@", is refused,
// so no subject, body or attachment can ride along.
bool OpenMailAddress(const QString& address);

// Starts an existing executable file (full path) with its working folder;
// false, with nothing started, when the file is missing or not executable.
// Paths go through MapWindowsPath() (Paths.h).
bool StartProgram(const QString& program, const QStringList& arguments = {},
                  const QString& workingFolder = QString());

// Replaces the launcher (not owned); nullptr restores the desktop one.
void SetLauncher(Launcher* launcher);

} // namespace sys
