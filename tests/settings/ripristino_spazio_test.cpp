// A restore that meets a full disk: the archive stays as it was, and the
// message says that it was not restored and why. The restore runs in a child
// process whose files may not grow past a limit. A restore killed at random
// moments (this test program started again in a child) leaves a whole
// archive, the one there was or the backup, and the restore run again puts
// the backup in place.
#include "beach/ArchivioSpiaggia.h"
#include "support/figlio.h"

#include "settings/Backup.h"

#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

namespace prova {
namespace {

// The archive `file` with one booking noted "oggi", and its backup `backup`
// where the note is "ieri" followed by `zeri` zero bytes written as hex.
void ArchivioEBackup(const QString& file, const QString& backup, int zeri)
{
    {
        db::Database d = db::Database::Open(file);
        d.Execute(S("INSERT INTO TabellaPrenotazioniSpiaggia (NumeroPrenotazione, NotePrenotazione) VALUES (1, 'oggi')"));
    }
    db::Database::BackupDatabase(file, backup);
    db::Database b = db::Database::Open(backup);
    b.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET NotePrenotazione = 'ieri' || hex(zeroblob(?))"), {zeri});
}

TEST_F(ArchivioSpiaggia, UnRipristinoSenzaSpazioLasciaLArchivioEDiceIlPerche)
{
    const QString file = core::FileArchivio(core::PercorsoDatabase);
    const QString backup = Cartella() + S("/250725.mdb");
    ArchivioEBackup(file, backup, 200000);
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

const char* const kBackup = "ONDARIS_RIPRISTINO_BACKUP";
const char* const kArchivio = "ONDARIS_RIPRISTINO_ARCHIVIO";

TEST(RipristinoFiglio, Esegui)
{
    const QString backup = qEnvironmentVariable(kBackup);
    if (backup.isEmpty())
        GTEST_SKIP() << "runs only as a child process";
    test::Segnala("VIA");
    const settings::EsitoRipristino e = settings::RipristinaArchivio(backup, qEnvironmentVariable(kArchivio));
    test::Segnala("FATTO " + QByteArray::number(int(e.stato)));
}

TEST_F(ArchivioSpiaggia, UnRipristinoUccisoLasciaLArchivioDiPrimaOIlBackup)
{
    const QString file = core::FileArchivio(core::PercorsoDatabase);
    const QString backup = Cartella() + S("/250725.mdb");
    ArchivioEBackup(file, backup, 1500000);
    const test::ArchivioDiPartenza partenza(file);
    auto figlio = [&](int ms) {
        return test::AvviaFiglio(S("RipristinoFiglio.Esegui"), {{S(kBackup), backup}, {S(kArchivio), file}}, ms);
    };
    auto nota = [&] { return Valore(S("SELECT substr(NotePrenotazione, 1, 4) FROM TabellaPrenotazioniSpiaggia")).toString(); };

    partenza.Rimetti();
    const test::EsitoFiglio intero = figlio(-1);
    ASSERT_TRUE(intero.uscita.contains("FATTO 0")) << intero.uscita.toStdString() << intero.errori.toStdString();
    EXPECT_EQ(nota(), S("ieri"));

    test::MomentiCasuali momenti(intero.durata);
    for (int giro = 0; giro < 8; ++giro) {
        partenza.Rimetti();
        const int ms = momenti.Prossimo();
        SCOPED_TRACE(momenti.Nome(ms));
        figlio(ms);
        EXPECT_EQ(settings::ControllaArchivio(file), QString());
        const QString n = nota();
        EXPECT_TRUE(n == S("oggi") || n == S("ieri")) << n.toStdString();
        // The next action: the restore again.
        EXPECT_EQ(settings::RipristinaArchivio(backup, file).stato, settings::StatoRipristino::Eseguito);
        EXPECT_EQ(nota(), S("ieri"));
    }
}

}  // namespace
}  // namespace prova
