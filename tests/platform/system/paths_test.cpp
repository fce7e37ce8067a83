// Special folders and the Linux places of the program's Windows paths.
#include "TempHome.h"

#include "platform/system/Paths.h"

#include <QCoreApplication>

using namespace sys;

// Tests how Windows paths turn into places under a home folder, how paths are split and joined,
// and where the special folders lie. The expected places hang from the temporary home's path,
// while the program folder is a separate setting. Root, program folder and environment variables
// are shared by the whole process, so a test that sets a variable or the program folder clears it
// again before it ends.
TEST(Paths, WindowsLiteralsMapToTheirPlaces)
{
    TempHome home;
    const QString root = home.dir.path();
    struct Case { const char* windows; QString linux; };
    // A null QString marks a path without a place; it compares equal to an empty one, so the check
    // doesn't tell the two apart. The known part takes its own spelling and the rest keeps the
    // caller's: C:\CVSHARED\Programma.inf ends in CVShared/Programma.inf. A trailing separator
    // survives as "/".
    const Case cases[] = {
        {"c:\\CVShared", root + "/.local/share/Ondaris/CVShared"},
        {"C:\\CVSHARED\\Programma.inf", root + "/.local/share/Ondaris/CVShared/Programma.inf"},
        {"c:/cvshared/Downloadtmp.exe", root + "/.local/share/Ondaris/CVShared/Downloadtmp.exe"},
        {"c:\\config.ini", root + "/.config/Ondaris/config.ini"},
        {"C:\\Config.INI", root + "/.config/Ondaris/config.ini"},
        {"c:\\BackupOndaris\\", root + "/BackupOndaris/"},
        {"c:\\BackupOndaris\\010124.mdb", root + "/BackupOndaris/010124.mdb"},
        {"C:\\windows\\system\\CPwin.ocx", QString()},
        // Only whole names match; other drive paths have no place.
        {"c:\\CVShared2\\x", QString()},
        {"c:\\config.ini.bak", QString()},
        {"d:\\Archivi\\Archivio.mdb", QString()},
        {"c:\\", QString()},
        // Paths without a drive keep their text with "/" separators.
        {"/home/u/Documents\\Archivi Ondaris\\Archivio.mdb", "/home/u/Documents/Archivi Ondaris/Archivio.mdb"},
        {"\\\\server\\share\\Archivio.mdb", "//server/share/Archivio.mdb"},
        {"relativo\\file.txt", "relativo/file.txt"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapWindowsPath(QString::fromUtf8(c.windows)), c.linux) << c.windows;
}

TEST(Paths, FolderNameAndJoinAcceptBothSeparators)
{
    struct Case { const char* path; const char* folder; const char* name; };
    // The cut is at the last separator of either kind, and the folder part keeps its text: in the
    // second row the final "/" splits, and the earlier "\" stays. A path ending in a separator has
    // an empty name.
    const Case cases[] = {
        {"c:\\Archivi Ondaris\\Archivio.mdb", "c:\\Archivi Ondaris", "Archivio.mdb"},
        {"/home/u/Documents\\Archivi Ondaris/Archivio.mdb", "/home/u/Documents\\Archivi Ondaris", "Archivio.mdb"},
        {"/home/u/a\\b", "/home/u/a", "b"},
        {"\\\\SERVER\\Condivisa", "\\\\SERVER", "Condivisa"},
        {"Archivio.mdb", "", "Archivio.mdb"},
        {"/cartella/", "/cartella", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderOf(c.path), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(FileNameOf(c.path), QString::fromUtf8(c.name)) << c.path;
    }
    EXPECT_EQ(JoinPath("/a", "b.txt"), "/a/b.txt");
    EXPECT_EQ(JoinPath("/a/", "b.txt"), "/a/b.txt");
    EXPECT_EQ(JoinPath("c:\\a\\", "b.txt"), "c:\\a\\b.txt");
    // With no folder no separator is added; "/b.txt" would point to the root instead.
    EXPECT_EQ(JoinPath("", "b.txt"), "b.txt");
}

TEST(Paths, SpecialFoldersFollowTheRootWithoutTrailingSeparator)
{
    TempHome home;
    const QString root = home.dir.path();
    EXPECT_EQ(SHGetFolderPath(csidl::Personal), root + "/Documents");
    EXPECT_EQ(SHGetFolderPath(csidl::Desktop), root + "/Desktop");
    EXPECT_EQ(SHGetFolderPath(csidl::ProgramFiles), ProgramFolder());
    EXPECT_EQ(SHGetFolderPath(0x1234), "");
    EXPECT_EQ(AppDataFolder(), root + "/.local/share/Ondaris");
    EXPECT_EQ(ConfigFolder(), root + "/.config/Ondaris");

    // The value ends in "/" to show that the separator is taken off a folder that comes from the
    // environment too.
    qputenv("ONDARIS_DOCUMENTS_DIR", (root + "/docs/").toUtf8());
    EXPECT_EQ(DocumentsFolder(), root + "/docs");
    qunsetenv("ONDARIS_DOCUMENTS_DIR");

    // The root set by code is the same folder as the variable's, so while it stayed set the next
    // check would pass without ONDARIS_HOME ever being read.
    SetHomeRoot(QString());
    qputenv("ONDARIS_HOME", root.toUtf8());
    EXPECT_EQ(DesktopFolder(), root + "/Desktop");
    qunsetenv("ONDARIS_HOME");
    // With neither the root nor the variable set, the folder must no longer lie in the temporary
    // home.
    EXPECT_FALSE(DocumentsFolder().startsWith(root));
    EXPECT_FALSE(DocumentsFolder().endsWith('/'));
}

TEST(Paths, ProgramFolderIsTheExecutablesUnlessSet)
{
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
    SetProgramFolder("/tmp/programma/");
    EXPECT_EQ(ProgramFolder(), "/tmp/programma");
    // A null string brings back the executable's folder, which also keeps /tmp/programma from
    // reaching later tests in the same process.
    SetProgramFolder(QString());
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath());
}
