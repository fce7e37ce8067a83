// Compaction in place: the archive is replaced only by a checked copy, and
// stays as it was on any failure.
#include "startup/Compattazione.h"

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder with one archive that is mostly deleted space, so a
// successful compaction has something to reclaim and a failed one leaves rows that can still be
// counted.
class Compattazione : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        percorso = dir.filePath(QStringLiteral("Archivio.mdb"));
        db::Database d = db::Database::Create(percorso);
        d.CreateTable(QStringLiteral("TabellaProva"), {QStringLiteral("Indice"), db::FieldType::AutoLong});
        d.AppendField(QStringLiteral("TabellaProva"), {QStringLiteral("Testo"), db::FieldType::Memo, 0, true});
        d.BeginTrans();
        for (int i = 0; i < 400; ++i)
            d.Execute(QStringLiteral("insert into TabellaProva (Testo) values (?)"), {QString(2000, QChar('x'))});
        d.CommitTrans();
        // Of the 400 memo rows, numbered from 1, the first 10 stay: about 20,000 characters of
        // text out of 800,000, which leaves a wide margin under the quarter of the old size that
        // the first test allows.
        d.Execute(QStringLiteral("delete from TabellaProva where Indice > 10"));
        // Closed before the test body runs, because a compaction that finds the archive open
        // answers CompactInUse.
        d.Close();
    }
    int righe() const
    {
        db::Database d = db::Database::Open(percorso);
        return d.OpenRecordset(QStringLiteral("select * from TabellaProva")).RecordCount();
    }
    // Folders are listed as well as files, so a work copy left behind in either form would show
    // up.
    QStringList fileNellaCartella() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    QString percorso;
};

}  // namespace

TEST_F(Compattazione, TheArchiveShrinksKeepsItsRowsAndLeavesNoWorkFile)
{
    // A copy left by an interrupted run is replaced.
    QFile vecchia(dir.filePath(QStringLiteral("compatto.mdb")));
    ASSERT_TRUE(vecchia.open(QIODevice::WriteOnly));
    vecchia.write("resto");
    vecchia.close();

    const qint64 prima = QFileInfo(percorso).size();
    const startup::EsitoCompattazione e = startup::CompattaArchivio(percorso);
    ASSERT_TRUE(e.riuscita()) << e.numero << " " << e.descrizione.toStdString();
    EXPECT_LT(QFileInfo(percorso).size(), prima / 4);
    EXPECT_EQ(righe(), 10);
    EXPECT_EQ(fileNellaCartella(), QStringList{QStringLiteral("Archivio.mdb")});
}

TEST_F(Compattazione, AnArchiveInUseOrACopyThatCannotBeWrittenLeavesTheArchiveAsItWas)
{
    const qint64 prima = QFileInfo(percorso).size();
    {
        // A read-only handle is already enough to refuse the compaction. The inner block ends its
        // life before the next attempt, which has to fail for a different reason.
        db::Database altro = db::Database::Open(percorso, db::OpenMode::ReadOnly);
        EXPECT_EQ(startup::CompattaArchivio(percorso).numero, db::err::CompactInUse);
    }
    EXPECT_EQ(QFileInfo(percorso).size(), prima);

    // The copy's place is taken by a folder that cannot be removed.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("compatto.mdb/dentro")));
    // The folder holds a subfolder, so neither a file removal nor the removal of an empty folder
    // can free the name.
    const startup::EsitoCompattazione e = startup::CompattaArchivio(percorso);
    EXPECT_FALSE(e.riuscita());
    EXPECT_FALSE(e.descrizione.isEmpty());
    EXPECT_EQ(QFileInfo(percorso).size(), prima);
    EXPECT_EQ(righe(), 10);

    EXPECT_EQ(startup::CompattaArchivio(dir.filePath(QStringLiteral("manca.mdb"))).numero, db::err::FileNotFound);
}
