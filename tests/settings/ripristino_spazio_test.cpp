// A restore that meets a full disk: the archive stays as it was, and the
// message says that it was not restored and why. The restore runs in a child
// process whose files may not grow past a limit.
#include "beach/ArchivioSpiaggia.h"
#include "support/figlio.h"

#include "settings/Backup.h"

#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

namespace prova {
namespace {

TEST_F(ArchivioSpiaggia, UnRipristinoSenzaSpazioLasciaLArchivioEDiceIlPerche)
{
    const QString file = core::FileArchivio(core::PercorsoDatabase);
    const QString backup = Cartella() + S("/250725.mdb");
    {
        db::Database d = Apri();
        d.Execute(S("INSERT INTO TabellaPrenotazioniSpiaggia (NumeroPrenotazione, NotePrenotazione) VALUES (1, 'oggi')"));
    }
    db::Database::BackupDatabase(file, backup);
    {
        db::Database b = db::Database::Open(backup);
        b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET NotePrenotazione = 'ieri' || hex(zeroblob(200000))"));
    }
    const qint64 dimensione = QFileInfo(backup).size();
    ASSERT_GT(dimensione, 400000);

    // Room for less than the backup's copy beside the archive.
    const QByteArray letto = test::InFiglioConLimite(rlim_t(dimensione - 100000), [&] {
                                 const settings::EsitoRipristino e = settings::RipristinaArchivio(backup, file);
                                 return QByteArray::number(int(e.stato)) + '\n' + e.errore.toUtf8();
                             }).value_or(QByteArray());

    const int a = letto.indexOf('\n');
    ASSERT_GT(a, 0) << letto.toStdString();
    EXPECT_EQ(letto.left(a).toInt(), int(settings::StatoRipristino::Fallito));
    const QString errore = QString::fromUtf8(letto.mid(a + 1));
    EXPECT_TRUE(errore.startsWith(S("L'archivio non è stato ripristinato"))) << errore.toStdString();
    EXPECT_TRUE(errore.contains(S("disco pieno"))) << errore.toStdString();
    EXPECT_TRUE(errore.contains(QFileInfo(file).absolutePath())) << errore.toStdString();
    EXPECT_FALSE(errore.contains(S("nr:75")));
    EXPECT_EQ(Valore(S("SELECT NotePrenotazione FROM TabellaPrenotazioniSpiaggia")).toString(), S("oggi"));
    EXPECT_FALSE(QFile::exists(file + S(".ripristino")));
}

}  // namespace
}  // namespace prova
