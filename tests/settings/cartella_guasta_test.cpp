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
#include "support/avviso_lavoro.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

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
    // The share holds the requests that follow the opening for `ms`, then fails.
    void TrattieniEGuasta(const char* file, int ms)
    {
#ifdef ONDARIS_FUSE3
        cartella->GuastaDopoApertura(file, ms);
#endif
        (void)file;
        (void)ms;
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

// While the share holds the backup's or the restore's requests, the notice
// of the work is up and painted with what is being done and how far it is,
// the settings window behind it is painted, and
// the program's timers run: nothing waits for the share but the work.
TEST_F(CartellaGuasta, TheNoticeStaysPaintedWhileTheShareHoldsTheWork)
{
    ui::FixedClock giorno(QDate(2018, 7, 14));
    ASSERT_TRUE(settings::EseguiBackup(core::PercorsoDatabase, sotto.filePath(S("copie/130718.mdb"))).ok);
    ui::EndProgramCatcher fine;
    struct Caso {
        bool ripristino;
        const char* file;
        QString testo, messaggio;
    };
    const Caso casi[] = {
        {false, ".tmp", S("Backup dell'archivio in corso..."),
         S("Attenzione, backup non effettuato:\r") + ScritturaNonRiuscita + copie + S(".")},
        {true, "/130718.mdb", S("Ripristino dell'archivio in corso..."),
         S("L'archivio non è stato ripristinato (è rimasto quello di prima): Errore del disco o della rete durante la "
           "lettura del backup nella cartella ") + copie + S(".")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.file);
        settings::F_Configurazioni& f = Finestra();
        f.PercorsoBackup->SetText(copie + S("/"));
        f.PercorsoArchivio->SetText(copie + S("/"));
        f.Command9_Click();
        ASSERT_EQ(f.List1->ListCount(), 1);
        f.List1->SetListIndex(0);
        test::DisegniAvviso disegni(&f, c.testo);
        int giriDurante = 0;
        QTimer timer;
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (test::TestoAvvisoLavoro() == c.testo)
                ++giriDurante;
            f.update();
        });
        timer.start();
        TrattieniEGuasta(c.file, 600);
        if (c.ripristino) {
            dialoghi->Answer(ui::vbYes).Type(S("SI")).Answer(ui::vbOK, c.messaggio);
            f.RipristinaDb_Click();
        } else {
            dialoghi->Answer(ui::vbYes).Answer(ui::vbOK, c.messaggio);
            f.Backup_Click();
        }
        timer.stop();
        EXPECT_EQ(dialoghi->Pending(), 0);
        Ripara();
        EXPECT_TRUE(disegni.Dipinto(c.testo)) << disegni.Tutti().toStdString();
        // How far the work is, in megabytes of the whole.
        EXPECT_TRUE(disegni.Tutti().contains(QRegularExpression(S("\\|\\d+ di [1-9]\\d* MB \\(\\d+%\\)"))))
            << disegni.Tutti().toStdString();
        EXPECT_GE(giriDurante, 4);
        EXPECT_GT(disegni.DietroDurante(), 0);
        EXPECT_EQ(test::AvvisoLavoro(), nullptr);
        Chiudi();
    }
    EXPECT_EQ(fine.Calls(), 0);
}

}  // namespace prova
