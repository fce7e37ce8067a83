// Backups and restores on a shared folder that fails: whether the share
// answers with an I/O error from the start or in the middle of the copy, the
// message names the folder that failed in the error routine's words, the
// archive stays as it was and the program goes on. The folder is a FUSE
// file system of the test's own.
#include "Configurazioni.h"

#include "platform/ui/Clock.h"
#include "platform/ui/Runtime.h"
#include "settings/Backup.h"
#include "settings/SalvataggioAutomatico.h"

#ifdef ONDARIS_FUSE3
#include "support/cartella_fuse.h"
#endif

#include <QTemporaryDir>

namespace prova {
namespace {

// When the share starts failing: before the operation, or once the file
// the operation copies (read or written) is open.
enum class Momento { Subito, DuranteLaCopia };

class CartellaGuasta : public Configurazioni {
protected:
    void SetUp() override
    {
#ifndef ONDARIS_FUSE3
        GTEST_SKIP() << "built without libfuse3: no FUSE folder";
#else
        Configurazioni::SetUp();
        AggiungiCliente({.ragSociale = S("Prima")});
        ASSERT_TRUE(sotto.isValid() && montaggio.isValid());
        ASSERT_TRUE(QDir(sotto.path()).mkpath(S("copie")));
        cartella = std::make_unique<test::CartellaFuse>(sotto.path(), montaggio.path());
        if (!cartella->Montata())
            GTEST_SKIP() << "FUSE folder not available here: " << cartella->Motivo();
        copie = montaggio.filePath(S("copie"));
#endif
    }
    void TearDown() override
    {
        ui::Forms::UnloadAll();
#ifdef ONDARIS_FUSE3
        cartella.reset();
#endif
        Configurazioni::TearDown();
    }

    // The share fails as the case says; `file` ends the name of the file
    // whose opening starts the failure.
    void Guasta(Momento m, const char* file)
    {
#ifdef ONDARIS_FUSE3
        if (m == Momento::Subito)
            cartella->ImpostaModo(test::CartellaFuse::Modo::ErroreIO);
        else
            cartella->GuastaDopoApertura(file);
#endif
        (void)m;
        (void)file;
    }
    void Ripara()
    {
#ifdef ONDARIS_FUSE3
        cartella->ImpostaModo(test::CartellaFuse::Modo::Passa);
#endif
    }

    QByteArray Archivio() const
    {
        QFile a(core::PercorsoDatabase);
        return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
    }

    QTemporaryDir sotto, montaggio;
    QString copie;
#ifdef ONDARIS_FUSE3
    std::unique_ptr<test::CartellaFuse> cartella;
#endif
};

const QString ScritturaNonRiuscita = S("Errore del disco o della rete durante la scrittura del backup nella cartella ");

}  // namespace

// The manual backup and the day's automatic one to a backup folder on the
// failing share: each message names the backup folder (not the program's
// folder the work copy is in); the share answering again, the next backup is
// made.
TEST_F(CartellaGuasta, ABackupToAFailingShareNamesTheBackupFolder)
{
    ui::FixedClock giorno(QDate(2018, 7, 14));
    for (const Momento m : {Momento::Subito, Momento::DuranteLaCopia}) {
        SCOPED_TRACE(m == Momento::Subito ? "failing from the start" : "failing during the copy");
        settings::F_Configurazioni& f = Finestra();
        f.PercorsoBackup->SetText(copie + S("/"));
        Guasta(m, ".tmp");
        dialoghi->Answer(ui::vbYes, S("Eseguo il salvataggio archivio nel percorso indicato?"))
            .Answer(ui::vbOK, S("Attenzione, backup non effettuato:\r") + ScritturaNonRiuscita + copie + S("."));
        f.Backup_Click();
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
        Ripara();
        EXPECT_FALSE(QFile::exists(sotto.filePath(S("copie/140718.mdb"))));

        core::PercorsoBackupAutomatico = copie + S("/");
        Guasta(m, ".tmp");
        dialoghi->Answer(ui::vbOK, S("Attenzione, backup automatico non effettuato:\r") + ScritturaNonRiuscita + copie +
                                       S("."));
        EXPECT_FALSE(settings::BackupAutomatico());
        EXPECT_EQ(dialoghi->Pending(), 0);
        Ripara();
        Chiudi();
    }
    EXPECT_TRUE(settings::BackupAutomatico());
    EXPECT_EQ(db::Database::Open(sotto.filePath(S("copie/140718.mdb")))
                  .OpenRecordset(S("SELECT * FROM TabellaAnagrafiche"))
                  .RecordCount(),
              1);
}

// A restore from a backup on the failing share: the message names the
// backup's folder (not a file error's number), the archive is the one there
// was with nothing left beside it, and the program goes on; the share
// answering again, the same restore is made.
TEST_F(CartellaGuasta, ARestoreFromAFailingShareNamesTheBackupFolder)
{
    // Written beside the share, so that the kernel holds none of its pages.
    ASSERT_TRUE(settings::EseguiBackup(core::PercorsoDatabase, sotto.filePath(S("copie/140718.mdb"))).ok);
    AggiungiCliente({.ragSociale = S("Dopo")});
    const QByteArray prima = Archivio();
    ui::EndProgramCatcher fine;
    for (const Momento m : {Momento::Subito, Momento::DuranteLaCopia}) {
        SCOPED_TRACE(m == Momento::Subito ? "failing from the start" : "failing during the copy");
        settings::F_Configurazioni& f = Finestra();
        f.PercorsoArchivio->SetText(copie + S("/"));
        f.Command9_Click();
        ASSERT_EQ(f.List1->ListCount(), 1);
        f.List1->SetListIndex(0);
        Guasta(m, "/140718.mdb");
        dialoghi->Answer(ui::vbYes).Type(S("SI")).Answer(
            ui::vbOK, S("L'archivio non è stato ripristinato (è rimasto quello di prima): Errore del disco o della "
                        "rete durante la lettura del backup nella cartella ") +
                          copie + S("."));
        f.RipristinaDb_Click();
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(dialoghi->Last().icon, ui::vbCritical);
        Ripara();
        EXPECT_EQ(fine.Calls(), 0);
        EXPECT_EQ(Archivio(), prima);
        EXPECT_FALSE(QFile::exists(core::PercorsoDatabase + S(".ripristino")));
        Chiudi();
    }
    settings::F_Configurazioni& f = Finestra();
    f.PercorsoArchivio->SetText(copie + S("/"));
    f.Command9_Click();
    f.List1->SetListIndex(0);
    dialoghi->Answer(ui::vbYes).Type(S("SI")).Answer(ui::vbOK, S("Ripristino Effettuato! Riavviare il programma."));
    f.RipristinaDb_Click();
    EXPECT_EQ(fine.Calls(), 1);
    EXPECT_EQ(Conta(S("TabellaAnagrafiche")), 1);
}

}  // namespace prova
