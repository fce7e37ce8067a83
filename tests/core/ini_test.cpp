// INI access, the updater's hand-off file and the network shares.
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/RisorseRete.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Network.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

TEST(Ini, ReadsWritesAndCutsLongValues)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prova.ini"));
    // The file does not exist yet, and a missing file reads as an empty string, just as the
    // missing section does below.
    EXPECT_EQ(LeggiIni(file, QStringLiteral("setting"), QStringLiteral("porta")), QString());
    ScriviIni(file, QStringLiteral("setting"), QStringLiteral("porta"), QStringLiteral("COM1"));
    ScriviIni(file, QStringLiteral("setting"), QStringLiteral("indirizzo"), QStringLiteral("1"));
    ScriviIni(file, QStringLiteral("setting"), QStringLiteral("porta"), QStringLiteral("COM2"));
    // Section and key are matched without regard to case, and the second write of the key has
    // replaced COM1 rather than added a second entry.
    EXPECT_EQ(LeggiIni(file, QStringLiteral("SETTING"), QStringLiteral("Porta")), QStringLiteral("COM2"));
    EXPECT_EQ(LeggiIni(file, QStringLiteral("setting"), QStringLiteral("indirizzo")), QStringLiteral("1"));
    EXPECT_EQ(LeggiIni(file, QStringLiteral("altra"), QStringLiteral("porta")), QString());
    ScriviIni(file, QStringLiteral("setting"), QStringLiteral("vuoto"), QString());  // stays a key
    EXPECT_EQ(LeggiIni(file, QStringLiteral("setting"), QStringLiteral("porta")), QStringLiteral("COM2"));
    const QString lungo(300, QLatin1Char('x'));
    ScriviIni(file, QStringLiteral("setting"), QStringLiteral("lungo"), lungo);
    // Of the 300 characters written, the first 249 come back; a longer value is shortened without
    // any error.
    EXPECT_EQ(LeggiIni(file, QStringLiteral("setting"), QStringLiteral("lungo")), lungo.left(249));
}

TEST(Ini, ScriviInfoProgrammaRewritesTheHandOffFile)
{
    QTemporaryDir home;
    // Set before the first Windows path is used, so that the shared folder is created and looked
    // up under the temporary directory.
    sys::SetHomeRoot(home.path());
    CartellaCondivisa = QStringLiteral("c:\\CVShared");
    ASSERT_TRUE(sys::MakeDir(CartellaCondivisa).ok());
    const QString file = CartellaCondivisa + QStringLiteral("\\Programma.inf");
    // Leaves an older section in the file; the count of four lines below proves that the rewrite
    // drops it instead of merging with it.
    ScriviIni(file, QStringLiteral("Vecchia"), QStringLiteral("Chiave"), QStringLiteral("x"));
    ScriviInfoProgramma(QStringLiteral("6.3.6"));
    QFile f(sys::MapWindowsPath(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Blank lines are skipped so that only the section header and its three keys count, and
    // trimming each line makes the check indifferent to CR LF endings.
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 4);
    EXPECT_EQ(righe[0].trimmed(), QStringLiteral("[Programma]"));
    EXPECT_EQ(righe[1].trimmed(), QStringLiteral("Programma=Ondaris"));
    EXPECT_EQ(righe[2].trimmed(), QStringLiteral("Versione=6.3.6"));
    EXPECT_EQ(righe[3].trimmed(), QStringLiteral("Percorso=") + sys::ProgramFolder());
    EXPECT_FALSE(sys::ProgramFolder().endsWith(QLatin1Char('/')));
    // The home root and the shared folder are global to the process, so both are put back for the
    // tests that follow.
    sys::SetHomeRoot(QString());
    AzzeraValoriGlobali();
}

namespace {
// Answers with a fixed list, so the result does not depend on what the machine running the test
// has mounted.
struct MontaggiFinti : sys::MountProvider {
    QList<sys::Mount> elenco;
    QList<sys::Mount> mounts() override { return elenco; }
};
}  // namespace

TEST(RisorseRete, TheSharesMountedFromTheNetworkUnderTheirServers)
{
    MontaggiFinti finti;
    // Four mounts give two servers: the cifs and nfs4 entries both belong to nas, server2 stands
    // alone, and the local ext4 disk is left out.
    finti.elenco = {{QStringLiteral("//nas/Archivi"), QStringLiteral("/mnt/archivi"), QStringLiteral("cifs")},
                    {QStringLiteral("nas:/export/foto"), QStringLiteral("/mnt/foto"), QStringLiteral("nfs4")},
                    {QStringLiteral("//server2/dati"), QStringLiteral("/mnt/dati"), QStringLiteral("smb3")},
                    {QStringLiteral("/dev/sda1"), QStringLiteral("/"), QStringLiteral("ext4")}};
    sys::SetMountProvider(&finti);
    ImpostaFornitoreRisorseRete({});
    NetResource rete;
    ASSERT_EQ(rete.Children().Count(), 2);
    // Children are found by remote name, with its two leading backslashes, or by a position that
    // starts at 1.
    NetResource* nas = rete.Children().Item(QStringLiteral("\\\\nas"));
    ASSERT_NE(nas, nullptr);
    EXPECT_EQ(nas->ResourceTypeName(), QStringLiteral("Server"));
    ASSERT_EQ(nas->Children().Count(), 2);
    EXPECT_EQ(nas->Children().Item(1)->RemoteName(), QStringLiteral("\\\\nas\\Archivi"));
    EXPECT_EQ(nas->Children().Item(1)->LocalName(), QStringLiteral("/mnt/archivi"));
    // For an NFS export the short name is the last part of its path, so /export/foto gives foto.
    EXPECT_EQ(nas->Children().Item(2)->ShortName(), QStringLiteral("foto"));
    EXPECT_EQ(nas->Children().Item(2)->ResourceTypeName(), QStringLiteral("Share"));
    // The provider was registered by address and is a local object, so it must be unregistered
    // before it goes out of scope.
    sys::SetMountProvider(nullptr);
}
