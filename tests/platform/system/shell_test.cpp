// The shell opens web and mail addresses only, and starts only real programs.
#include "TempHome.h"

#include "platform/system/Shell.h"

using namespace sys;

namespace {

// Tests which addresses and programs the shell functions let through, without opening or starting
// anything. The fixture installs a launcher that records its calls, and the tests compare both the
// returned bool and the record, so a refusal must also leave the launcher unasked. Accepted
// addresses arrive trimmed and as encoded URLs. The launcher's answer matters too: a good address
// still fails when the launcher says no.
struct RecordingLauncher : Launcher {
    QStringList urls;
    QStringList programs;
    bool answer = true;
    bool openUrl(const QUrl& url) override
    {
        urls << url.toString(QUrl::FullyEncoded);
        return answer;
    }
    bool startProgram(const QString& program, const QStringList& arguments, const QString& folder) override
    {
        // With "|" between the parts an empty argument list stays visible, as "||" between program
        // and folder.
        programs << program + "|" + arguments.join(',') + "|" + folder;
        return answer;
    }
};

struct ShellTest : ::testing::Test {
    RecordingLauncher launcher;
    void SetUp() override { SetLauncher(&launcher); }
    // Drops the pointer to the fixture's launcher before the fixture is destroyed.
    void TearDown() override { SetLauncher(nullptr); }
};

} // namespace

TEST_F(ShellTest, OpensOnlyWebAndMailAddresses)
{
    struct Case { const char* text; const char* opened; };   // nullptr: refused
    const Case cases[] = {
        {"http://www.example.com/", "http://www.example.com/"},
        {"  HTTPS://example.com/a?b=1  ", "https://example.com/a?b=1"},
        {"mailto:info@example.com", "mailto:info@example.com"},
        {"file:///etc/passwd", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"c:\\windows\\notepad.exe", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.com/", nullptr},
        {"http://", nullptr},
        {"http:///etc/passwd", nullptr},
        {"mailto:a@b.it?attach=/etc/passwd", nullptr},
        {"http://example.com/\nfile:///x", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that a refused row is compared with an empty list and not with
        // an earlier row's address.
        launcher.urls.clear();
        const bool ok = OpenUrl(QString::fromUtf8(c.text));
        EXPECT_EQ(ok, c.opened != nullptr) << c.text;
        EXPECT_EQ(launcher.urls, c.opened ? QStringList{c.opened} : QStringList{}) << c.text;
    }
    launcher.answer = false;
    EXPECT_FALSE(OpenUrl("http://example.com/"));
}

TEST_F(ShellTest, WebAddressWithoutSchemeIsHttp)
{
    EXPECT_TRUE(OpenWebAddress(" www.example.com "));
    EXPECT_TRUE(OpenWebAddress("https://example.com/x"));
    EXPECT_TRUE(OpenWebAddress("example.com:8080/x"));
    EXPECT_FALSE(OpenWebAddress("javascript:alert(1)"));
    EXPECT_FALSE(OpenWebAddress("file:///etc/passwd"));
    // Refused here although OpenUrl accepts mailto: this function is for web addresses only.
    EXPECT_FALSE(OpenWebAddress("mailto:a@b.it"));
    EXPECT_FALSE(OpenWebAddress("c:\\programma.exe"));
    EXPECT_FALSE(OpenWebAddress(""));
    EXPECT_EQ(launcher.urls, QStringList({"http://www.example.com", "https://example.com/x", "http://example.com:8080/x"}));
}

TEST_F(ShellTest, MailAddressCarriesNothingElse)
{
    EXPECT_TRUE(OpenMailAddress("  mario.rossi@example.it "));
    // The "ò" must reach the launcher as its UTF-8 bytes, percent-encoded: %C3%B2.
    EXPECT_TRUE(OpenMailAddress(QString::fromUtf8("nicolò@example.it")));
    // "?" and "&" could add a subject or body, and a line break further headers; the blank and the
    // missing "@" make the text no address.
    for (const char* bad : {"a@b.it?subject=x", "a@b.it&body=x", "a b@c.it", "a@b.it\r\nx", "senza-chiocciola", ""})
        EXPECT_FALSE(OpenMailAddress(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(launcher.urls, QStringList({"mailto:mario.rossi@example.it", "mailto:nicol%C3%B2@example.it"}));
}

TEST_F(ShellTest, StartsOnlyExistingExecutables)
{
    TempHome home;
    const QString program = home.path("Download");
    writeBytes(program, "#!/bin/sh\nexit 0\n");
    writeBytes(home.path("dati.txt"), "x");
    // The execute permission is what parts this file from dati.txt, which also exists but must be
    // refused.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_TRUE(StartProgram(program, {}, home.dir.path()));
    EXPECT_FALSE(StartProgram(home.path("dati.txt")));          // not executable
    EXPECT_FALSE(StartProgram(home.path("manca")));
    EXPECT_FALSE(StartProgram("Download"));                     // no folder: never searched
    EXPECT_FALSE(StartProgram(home.dir.path()));                // a folder
    EXPECT_FALSE(StartProgram(program, {}, home.path("manca"))); // no working folder
    // Of the six calls only the first reached the launcher.
    EXPECT_EQ(launcher.programs, QStringList({program + "||" + home.dir.path()}));
}
