// Network archives: the "\\" form and paths on network file systems.
#include "TempHome.h"

#include "platform/system/Host.h"
#include "platform/system/Network.h"

using namespace sys;

namespace {

// Tests mount table parsing and the network path check against a fixed table, not the machine's
// own mounts. The fixture parses procMounts into a fake provider and installs it before each of
// its tests, so NetworkMounts and IsNetworkPath answer from that list, and a test can extend the
// list while it is installed. The last test has no fixture and asks the real host.
struct FakeMounts : MountProvider {
    QList<Mount> list;
    QList<Mount> mounts() override { return list; }
};

// The table holds the text \040, the octal escape for a blank in a mount point, which the parser
// must decode. The empty last line must add no entry: six lines give five mounts.
const QByteArray procMounts =
    "/dev/sda1 / ext4 rw,relatime 0 0\n"
    "//nas/archivi /mnt/nas cifs rw 0 0\n"
    "/dev/sdb1 /mnt/nas/locale ext4 rw 0 0\n"
    "srv:/export /srv/con\\040spazio nfs4 rw 0 0\n"
    "tmpfs /tmp tmpfs rw 0 0\n"
    "\n";

struct NetworkTest : ::testing::Test {
    FakeMounts fake;
    void SetUp() override
    {
        fake.list = ParseMounts(procMounts);
        SetMountProvider(&fake);
    }
    // The provider is used through a pointer to a member of the fixture, so it must be dropped
    // before the fixture goes.
    void TearDown() override { SetMountProvider(nullptr); }
};

} // namespace

TEST_F(NetworkTest, ParsesTheMountTable)
{
    ASSERT_EQ(fake.list.size(), 5);
    EXPECT_EQ(fake.list[1].device, "//nas/archivi");
    EXPECT_EQ(fake.list[1].mountPoint, "/mnt/nas");
    EXPECT_EQ(fake.list[1].fsType, "cifs");
    EXPECT_EQ(fake.list[3].mountPoint, "/srv/con spazio");
    const QList<Mount> net = NetworkMounts();
    ASSERT_EQ(net.size(), 2);
    EXPECT_EQ(net[0].mountPoint, "/mnt/nas");
    EXPECT_EQ(net[1].fsType, "nfs4");
}

TEST_F(NetworkTest, NetworkPathsByFormAndByFileSystem)
{
    struct Case { const char* path; bool network; };
    const Case cases[] = {
        {"\\\\SERVER\\Condivisa\\Archivio.mdb", true},
        {"//server/condivisa/Archivio.mdb", true},
        {"/mnt/nas/Archivio.mdb", true},
        {"/mnt/nas", true},
        {"/mnt/nas\\Archivi\\Archivio.mdb", true},
        {"/mnt/nas/locale/Archivio.mdb", false},   // the longest mount point wins
        {"/mnt/nas2/Archivio.mdb", false},         // whole folder names only
        {"/srv/con spazio/a.mdb", true},
        {"/home/u/Archivio.mdb", false},
        {"/tmp/x.mdb", false},
        {"c:\\Archivi\\Archivio.mdb", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNetworkPath(QString::fromUtf8(c.path)), c.network) << c.path;
}

TEST_F(NetworkTest, LinksIntoANetworkMountCount)
{
    TempHome home;
    // Only the fake list calls "montato" a mount; on disk it is a plain folder. The link must
    // therefore be resolved before the mounts are compared, and Archivio.mdb is never created, so
    // a path whose last part is missing must still be judged.
    fake.list.append({"//nas/x", home.path("montato"), "smb3"});
    ASSERT_TRUE(QDir().mkpath(home.path("montato")));
    ASSERT_TRUE(QFile::link(home.path("montato"), home.path("collegamento")));
    EXPECT_TRUE(IsNetworkPath(home.path("collegamento/Archivio.mdb")));
    EXPECT_FALSE(IsNetworkPath(home.path("altro/Archivio.mdb")));
}

TEST(Host, NameAndAddresses)
{
    EXPECT_FALSE(HostName().isEmpty());
    EXPECT_EQ(LookupHostAddress("localhost"), "127.0.0.1");
    // The "invalid" top-level domain is reserved and never resolves, so a failed lookup must give
    // an empty string.
    EXPECT_EQ(LookupHostAddress("nessun-host.invalid"), "");
    EXPECT_TRUE(LocalAddresses().contains("127.0.0.1") || LocalAddresses().isEmpty());
}
