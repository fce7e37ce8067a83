// Files and folders: existence with wildcards, copy, move, delete, listings
// and the one-line text files.
#include "TempHome.h"

#include "platform/system/Files.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace sys;

namespace {

// Each test gets its own home folder, set up before the body runs and removed after it, so files
// left by one test are not seen by another.
struct FilesTest : ::testing::Test {
    TempHome home;
    // Gives an absolute path under the temporary home. It creates nothing, so a test can also name
    // files that must be missing.
    QString p(const char* rel) const { return home.path(QString::fromUtf8(rel)); }
};

} // namespace

// Runs one table of paths through FindFile, mixing exact names, which respect case, with
// wildcards, which do not.
TEST_F(FilesTest, FindsFilesFoldersAndWildcards)
{
    // writeBytes makes the parent folder as well, so arch exists from here on.
    writeBytes(p("arch/Archivio.mdb"), "x");
    writeBytes(p("arch/.nascosto"), "x");
    ASSERT_TRUE(QDir().mkpath(p("arch/Immagini Spiaggia")));

    struct Case { QString path; bool found; };
    const Case cases[] = {
        {p("arch/Archivio.mdb"), true},
        {home.dir.path() + "\\arch\\Archivio.mdb", true},   // either separator
        {p("arch/archivio.mdb"), false},                   // exact names keep their case
        {p("arch"), true},                                 // folders count
        {p("arch/Immagini Spiaggia"), true},
        {p("arch/*.MDB"), true},                           // wildcards ignore case
        {p("arch/Arch?vio.*"), true},
        {p("arch/*.*"), true},
        {p("arch/.nas*"), true},
        {p("arch/Immagini*"), true},
        {p("arch/*.ldb"), false},
        {p("arch/Archivio.mdb?"), false},
        {p("manca/*.mdb"), false},
        {p("manca/Archivio.mdb"), false},
        {p("arch/Archivio.mdb/x"), false},
        {"", false},
        {"d:\\Archivio.mdb", false},
    };
    for (const Case& c : cases) {
        const FindResult r = FindFile(c.path);
        EXPECT_EQ(r.found(), c.found) << c.path.toStdString();
        // A missing file, a missing folder, a file used as a folder, an empty path and an unknown
        // drive are all plain "not found". Failed is kept for searches that could not be carried
        // out, as in the next test.
        EXPECT_NE(r.status, FindResult::Failed) << c.path.toStdString();
    }
}

TEST_F(FilesTest, UnreachableSearchesFailWithADescription)
{
    // The host does not exist, so the answer must be Failed with a text for the user, not "not
    // found".
    const FindResult net = FindFile("\\\\SERVERASSENTE\\Condivisa\\Archivio.mdb");
    EXPECT_EQ(net.status, FindResult::Failed);
    EXPECT_EQ(net.description, QString::fromUtf8("Impossibile trovare il percorso di rete."));
    // FileExists has no room for a failure and answers false, so a caller who must tell the two
    // apart needs FindFile.
    EXPECT_FALSE(FileExists("//SERVERASSENTE/Condivisa/Archivio.mdb"));

    // A network form over a folder that exists is searched as usual.
    writeBytes(p("share/Archivio.mdb"), "x");
    // p already starts with a slash, so one more gives the "//" form of a network path.
    EXPECT_TRUE(FileExists("/" + p("share/Archivio.mdb")));

    // The super-user passes permission checks, so mode 0 would deny nothing. The skip comes after
    // the network checks, which run for everyone.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    ASSERT_TRUE(QDir().mkpath(p("chiusa")));
    writeBytes(p("chiusa/a.mdb"), "x");
    ::chmod(QFile::encodeName(p("chiusa")).constData(), 0);
    // The search must run while the folder has mode 0. The mode is put back straight after,
    // because the temporary home could not be emptied otherwise.
    const FindResult denied = FindFile(p("chiusa/a.mdb"));
    ::chmod(QFile::encodeName(p("chiusa")).constData(), 0700);
    EXPECT_EQ(denied.status, FindResult::Failed);
    EXPECT_EQ(denied.description, "Accesso negato.");
}

// Checks the replace flag, then the error code of each way a copy can fail.
TEST_F(FilesTest, CopyReplacesOnlyWhenAllowed)
{
    writeBytes(p("a.mdb"), "nuovo");
    writeBytes(p("b.mdb"), "vecchio");

    // With false an existing target gives 58 and keeps its content. Left out, the argument allows
    // replacing.
    EXPECT_EQ(CopyFile(p("a.mdb"), p("b.mdb"), false).error, 58);
    EXPECT_EQ(readBytes(p("b.mdb")), "vecchio");
    EXPECT_TRUE(CopyFile(p("a.mdb"), p("b.mdb")));
    EXPECT_EQ(readBytes(p("b.mdb")), "nuovo");
    EXPECT_TRUE(CopyFile(p("a.mdb"), p("c.mdb"), false));
    EXPECT_EQ(readBytes(p("c.mdb")), "nuovo");

    // A missing source gives 53, a missing target folder 76, so the caller can tell which side is
    // wrong.
    EXPECT_EQ(CopyFile(p("manca.mdb"), p("d.mdb")).error, 53);
    const FileResult noFolder = CopyFile(p("a.mdb"), p("manca/d.mdb"));
    EXPECT_EQ(noFolder.error, 76);
    EXPECT_EQ(noFolder.description, "Impossibile trovare il percorso");
    // Copying a file onto itself must be refused before the target is opened for writing, since
    // that would empty the source too.
    EXPECT_EQ(CopyFile(p("a.mdb"), p("a.mdb")).error, 75);
    EXPECT_EQ(readBytes(p("a.mdb")), "nuovo");
}

TEST_F(FilesTest, MoveKeepsAnExistingTargetAndCrossesFileSystems)
{
    writeBytes(p("a.mdb"), "archivio");
    writeBytes(p("vecchio.mdb"), "resto");
    // Unlike the copy, this call replaces nothing: an existing target gives 58 and stays as it
    // was.
    EXPECT_EQ(MoveFile(p("a.mdb"), p("vecchio.mdb")).error, 58);
    EXPECT_EQ(readBytes(p("vecchio.mdb")), "resto");
    EXPECT_TRUE(MoveFile(p("a.mdb"), p("b.mdb")));
    EXPECT_FALSE(FileExists(p("a.mdb")));
    EXPECT_EQ(readBytes(p("b.mdb")), "archivio");
    // The source went away with the move above, so the same name now gives 53.
    EXPECT_EQ(MoveFile(p("a.mdb"), p("c.mdb")).error, 53);

    // Across file systems when the machine offers a second one.
    struct stat here, shm;
    // A rename cannot cross file systems, so this part needs two different device numbers. Both
    // stat calls must succeed before st_dev is compared.
    if (::stat(QFile::encodeName(home.dir.path()).constData(), &here) != 0
        || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable file system";
    QTemporaryDir other(QStringLiteral("/dev/shm/ondaris-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    // Here the content has to be copied and the source removed, so both ends are checked.
    EXPECT_TRUE(MoveFile(p("b.mdb"), other.path() + "/b.mdb"));
    EXPECT_FALSE(FileExists(p("b.mdb")));
    EXPECT_EQ(readBytes(other.path() + "/b.mdb"), "archivio");
}

TEST_F(FilesTest, DeleteAndMakeDir)
{
    writeBytes(p("a.mdb"), "x");
    EXPECT_TRUE(DeleteFile(p("a.mdb")));
    EXPECT_EQ(DeleteFile(p("a.mdb")).error, 53);
    // The quiet form must simply come back, for a file already deleted as well as for an empty
    // path.
    DeleteFileQuiet(p("a.mdb"));
    DeleteFileQuiet("");

    // The missing parents uno and uno/due are made on the way.
    EXPECT_TRUE(MakeDir(p("uno/due/tre")));
    EXPECT_TRUE(FolderExists(p("uno/due/tre")));
    EXPECT_TRUE(MakeDir(p("uno/due/tre")));   // an existing folder is no error
    // A folder is refused with 75, so DeleteFile cannot remove a directory by mistake.
    EXPECT_EQ(DeleteFile(p("uno")).error, 75);
    writeBytes(p("file"), "x");
    // A file standing where the folder should go gives 75, a file standing in for a parent gives
    // 76.
    EXPECT_EQ(MakeDir(p("file")).error, 75);
    EXPECT_EQ(MakeDir(p("file/sotto")).error, 76);
    EXPECT_EQ(MakeDir("c:\\windows\\system").error, 52);
}

TEST_F(FilesTest, ListsMatchingFilesInNameOrder)
{
    writeBytes(p("b/030124.mdb"), "x");
    writeBytes(p("b/010124.MDB"), "x");
    writeBytes(p("b/note.txt"), "12345");
    ASSERT_TRUE(QDir().mkpath(p("b/cartella.mdb")));
    // The pattern ignores case, so 010124.MDB is included, while the folder cartella.mdb is left
    // out although its name matches.
    EXPECT_EQ(ListFiles(p("b"), "*.mdb"), QStringList({"010124.MDB", "030124.mdb"}));
    // Without a pattern the three files are listed, still without the folder.
    EXPECT_EQ(ListFiles(p("b")).size(), 3);
    EXPECT_TRUE(ListFiles(p("manca"), "*").isEmpty());

    EXPECT_EQ(FileSize(p("b/note.txt")), 5);
    // A missing file gives -1, which keeps it apart from an empty one with size 0.
    EXPECT_EQ(FileSize(p("b/manca")), -1);
    EXPECT_TRUE(FileDate(p("b/note.txt")).isValid());
    EXPECT_FALSE(FileDate(p("b/manca")).isValid());
}

TEST(Wildcards, MatchLikeTheDirectorySearch)
{
    struct Case { const char* name; const char* pattern; bool match; };
    // "*.*" also matches a name without a dot, "?" needs exactly one character, and brackets stand
    // for themselves, so "[x].mdb" does not match x.mdb.
    const Case cases[] = {
        {"Archivio.mdb", "*", true},    {"Archivio", "*.*", true},
        {"Archivio.mdb", "*.mdb", true}, {"a.mdb.bak", "*.mdb", false},
        {"abc", "a?c", true},           {"ac", "a?c", false},
        {"aXbXc", "a*b*c", true},       {"[x].mdb", "[x].mdb", true},
        {"x.mdb", "[x].mdb", false},    {"", "*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWildcard(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST_F(FilesTest, OneLineFilesReadBackTheirFirstField)
{
    const QString file = p("Percorso.txt");
    ASSERT_TRUE(WriteTextLine(file, "/home/u/Archivio.mdb"));
    // The line is closed with CRLF, although the caller passes only the text.
    EXPECT_EQ(readBytes(file), "/home/u/Archivio.mdb\r\n");
    ASSERT_TRUE(WriteTextLine(file, "/home/u/altro.mdb"));   // replaced
    EXPECT_EQ(ReadFirstField(file), QString("/home/u/altro.mdb"));
    // A missing folder is not created, and the write reports false.
    EXPECT_FALSE(WriteTextLine(p("manca/Percorso.txt"), "x"));

    struct Case { QByteArray bytes; std::optional<QString> line; std::optional<QString> field; };
    // The field ends at the first comma outside quotes and loses its outer blanks and quotes; the
    // line keeps them. An empty line gives "", an empty file gives nullopt. The byte F2 is not
    // valid UTF-8 there, so it is read as a single-byte ò.
    const Case cases[] = {
        {"   /a/b.mdb,seconda\r\nriga due\r\n", "   /a/b.mdb,seconda", "/a/b.mdb"},
        {"Mario Rossi", "Mario Rossi", "Mario Rossi"},
        {"\t\"a, b\",c\n", "\t\"a, b\",c", "a, b"},
        {",dopo\n", ",dopo", ""},
        {"\n", "", ""},
        {"   \n", "   ", ""},
        {"\xEF\xBB\xBFGiulia\n", "Giulia", "Giulia"},
        {"Nicol\xF2,1\n", QString::fromUtf8("Nicolò,1"), QString::fromUtf8("Nicolò")},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        writeBytes(file, c.bytes);
        EXPECT_EQ(ReadFirstLine(file), c.line) << c.bytes.toStdString();
        EXPECT_EQ(ReadFirstField(file), c.field) << c.bytes.toStdString();
    }
    // A missing file gives the same nullopt as an empty one.
    EXPECT_EQ(ReadFirstField(p("manca.txt")), std::nullopt);
}
