// Profile strings: the Windows semantics the program's INI files rely on.
#include "TempHome.h"

#include "platform/system/Ini.h"

#include <QFileInfo>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using sys::GetPrivateProfileString;
using sys::WritePrivateProfileString;

namespace {

// Porta stands in both sections with different values, so a search that ignores sections shows up.
// Tests below compare whole files with these bytes, so a change here must be carried into their
// expected texts.
const QByteArray sample =
    "; impostazioni\n"
    "[Setting]\n"
    "  Porta  =  3  \n"
    "Nome=\"  spazi  \"\n"
    "Lista=a,b;%x%\n"
    "\n"
    "[Altro]\n"
    "Porta=9\n";

} // namespace

// Each case asks for one key with "def" as default, so "def" in the result means the key or
// section was not found.
TEST(Ini, ReadsWithoutRegardToCaseAndMissingGivesDefault)
{
    TempHome home;
    const QString file = home.path("a.ini");
    writeBytes(file, sample);

    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"Setting", "Porta", "3"},
        {"SETTING", "porta", "3"},        // names ignore case
        {" setting ", " PORTA ", "3"},    // and blanks around them
        {"Altro", "Porta", "9"},          // the key of its own section
        {"Setting", "Nome", "  spazi  "}, // quotes removed, inner blanks kept
        {"Setting", "Lista", "a,b;%x%"},  // no list splitting, no escapes
        {"Setting", "Manca", "def"},
        {"Manca", "Porta", "def"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "def", file), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;

    EXPECT_EQ(GetPrivateProfileString("Setting", "Porta", "", home.path("none.ini")), "");
    // The default loses its trailing blanks too: "x  " comes back as "x".
    EXPECT_EQ(GetPrivateProfileString("Setting", "Porta", "x  ", home.path("none.ini")), "x");
}

TEST(Ini, LongValueComesBackCutToTheBuffer)
{
    TempHome home;
    const QString file = home.path("a.ini");
    // The value is longer than the default buffer. The first read returns 249 of the 300
    // characters; a size of 301 holds them all plus the terminator that Windows counts.
    const QString value(300, QLatin1Char('v'));
    ASSERT_TRUE(WritePrivateProfileString("S", "K", value, file));
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", file), QString(249, QLatin1Char('v')));
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", file, 301), value);
}

TEST(Ini, WritesCreateFileAndSectionsInOrder)
{
    TempHome home;
    const QString file = home.path("Programma.inf");
    ASSERT_TRUE(WritePrivateProfileString("Programma", "Programma", "Ondaris", file));
    ASSERT_TRUE(WritePrivateProfileString("Programma", "Versione", "6.3.6", file));
    ASSERT_TRUE(WritePrivateProfileString("Programma", "Percorso", "/opt/ondaris", file));
    // An empty value is not a null one: it writes "Zeta=", whereas a null QString would delete the
    // key.
    ASSERT_TRUE(WritePrivateProfileString("Altro", "Zeta", "", file));
    // A file made by the call gets CRLF line ends, and keys and sections stand in the order they
    // were written.
    EXPECT_EQ(readBytes(file),
              "[Programma]\r\nProgramma=Ondaris\r\nVersione=6.3.6\r\nPercorso=/opt/ondaris\r\n[Altro]\r\nZeta=\r\n");
}

TEST(Ini, ReplacesInPlaceAndInsertsAtTheEndOfTheSection)
{
    TempHome home;
    const QString file = home.path("a.ini");
    writeBytes(file, sample);

    // The whole line is rewritten: "  Porta  =  3  " becomes "Porta=5", with the spelling of the
    // file and not that of the caller.
    ASSERT_TRUE(WritePrivateProfileString("SETTING", "PORTA", "5", file));
    // The new key goes after Lista and before the blank line, so the gap between the sections
    // stays. The LF ends of the file are kept.
    ASSERT_TRUE(WritePrivateProfileString("setting", "Nuova", "x=y", file));
    EXPECT_EQ(readBytes(file),
              "; impostazioni\n"
              "[Setting]\n"
              "Porta=5\n"
              "Nome=\"  spazi  \"\n"
              "Lista=a,b;%x%\n"
              "Nuova=x=y\n"
              "\n"
              "[Altro]\n"
              "Porta=9\n");
    // Only the first equals sign separates key and value, so "Nuova=x=y" reads back as "x=y".
    EXPECT_EQ(GetPrivateProfileString("Setting", "nuova", "", file), "x=y");
}

TEST(Ini, NullValueDeletesKeyAndNullKeyDeletesSection)
{
    TempHome home;
    const QString file = home.path("a.ini");
    writeBytes(file, sample);

    // The null QString as value asks for deletion of the key.
    ASSERT_TRUE(WritePrivateProfileString("setting", "nome", QString(), file));
    EXPECT_EQ(GetPrivateProfileString("Setting", "Nome", "gone", file), "gone");
    // A null key removes the heading, its keys and the blank line after them. The comment above
    // the section and the next section stay.
    ASSERT_TRUE(WritePrivateProfileString("SETTING", QString(), QString(), file));
    EXPECT_EQ(readBytes(file), "; impostazioni\n[Altro]\nPorta=9\n");
    // Deleting what is not there changes nothing and creates nothing.
    ASSERT_TRUE(WritePrivateProfileString("Manca", QString(), QString(), file));
    ASSERT_TRUE(WritePrivateProfileString("Altro", "Manca", QString(), file));
    EXPECT_EQ(readBytes(file), "; impostazioni\n[Altro]\nPorta=9\n");
    // The key is absent already, so deleting it from a missing file succeeds without creating the
    // file.
    EXPECT_TRUE(WritePrivateProfileString("S", "K", QString(), home.path("none.ini")));
    EXPECT_FALSE(QFileInfo::exists(home.path("none.ini")));
}

TEST(Ini, Windows1252FileIsReadAndCrLfKept)
{
    TempHome home;
    const QString file = home.path("a.ini");
    writeBytes(file, "[S]\r\nCitt\xE0=Forl\xEC \x80\r\n");
    // The bytes E0, EC and 80 are read as à, ì and €. The key also shows that case is ignored for
    // accented letters, not just for ASCII.
    EXPECT_EQ(GetPrivateProfileString("s", QString::fromUtf8("CITTÀ"), "", file), QString::fromUtf8("Forlì €"));
    ASSERT_TRUE(WritePrivateProfileString("S", "K", QString::fromUtf8("è"), file));
    // Adding one key converts the whole file to UTF-8, so that it never holds two encodings: E0
    // becomes C3 A0 and 80 becomes E2 82 AC. The CRLF ends stay.
    EXPECT_EQ(readBytes(file), "[S]\r\nCitt\xC3\xA0=Forl\xC3\xAC \xE2\x82\xAC\r\nK=\xC3\xA8\r\n");
}

TEST(Ini, FailedWriteReportsAndLeavesFileAsItWas)
{
    TempHome home;
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", home.path("no/such/folder/a.ini")));
    // The failed write must not leave part of the folder path behind.
    EXPECT_FALSE(QFileInfo::exists(home.path("no")));

    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    const QString file = home.path("ro.ini");
    writeBytes(file, "[S]\nK=old\n");
    // The write has to respect the mode of the file itself. Replacing it by a rename would need
    // rights on the folder only and would succeed here.
    QFile::setPermissions(file, QFile::ReadOwner);
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "new", file));
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", file), "old");
}

TEST(Ini, WindowsLiteralLandsInItsPlace)
{
    TempHome home;
    // The folder is made first, because a write does not create missing folders.
    ASSERT_TRUE(QDir().mkpath(home.path(".local/share/Ondaris/CVShared")));
    // The drive path is mapped below the temporary home, and "cvshared" finds the existing
    // CVShared in spite of its case.
    ASSERT_TRUE(WritePrivateProfileString("Programma", "Versione", "6.3.6", "C:\\cvshared\\Programma.inf"));
    EXPECT_EQ(readBytes(home.path(".local/share/Ondaris/CVShared/Programma.inf")), "[Programma]\r\nVersione=6.3.6\r\n");
    // Case is forgiven in the folder but not in the file name, so programma.inf is not found and
    // the default comes back.
    EXPECT_EQ(GetPrivateProfileString("programma", "versione", "", "c:/CVShared/programma.inf"), "");
    EXPECT_EQ(GetPrivateProfileString("programma", "versione", "", "c:/CVShared/Programma.inf"), "6.3.6");
}

// A settings file that is a FIFO or a link to an endless device is a file
// that cannot be read: the default at once, and a write leaves it as it is.
TEST(Ini, AFileThatIsNotARegularFileGivesTheDefaultAtOnceAndIsNotWritten)
{
    TempHome home;
    const QString fifo = home.path("fifo.ini");
    const QString zero = home.path("zero.ini");
    // These checks come before the thread starts: a failed ASSERT leaves the function, and
    // destroying a thread that was not joined ends the program.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    // A reader left waiting on the FIFO is let go after a while.
    std::atomic<bool> fine{false};
    std::thread sblocco([&] {
        // Three seconds is more than the 2000 ms allowed below, so a reader that had to be let go
        // still fails the test.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        while (!fine) {
            // With O_NONBLOCK the open fails at once when nobody is reading, so the helper cannot
            // hang itself. When it succeeds, a reader was waiting, and the close gives it an end
            // of file.
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    QElapsedTimer t;
    t.start();
    for (const QString& file : {fifo, zero}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(GetPrivateProfileString("S", "K", "predefinito", file), QString("predefinito"));
        EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", file));
    }
    // The limit covers four calls, a read and a write on each of the two files.
    EXPECT_LT(t.elapsed(), 2000);
    // The flag must be set before the join, or the helper would loop forever.
    fine = true;
    sblocco.join();
    // Neither path may have been replaced by a regular file, as a write through a temporary file
    // and a rename would do.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(zero).isSymLink());
}
