// The settings window's other tools: the customer import, the user-log
// clearing, the logo and the computer's data.
#include "settings/F_Configurazioni.h"

#include "archive/CreazioneArchivio.h"
#include "core/Archivio.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/LavoroInCorso.h"
#include "core/MessaggioBox.h"
#include "core/Variabili.h"
#include "platform/db/Database.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Runtime.h"
#include "settings/DatiComputer.h"
#include "settings/Importazione.h"
#include "settings/Logo.h"
#include "startup/Accesso.h"
#include "startup/Password.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace settings {

using namespace ui;

// Holds the settings window's separate tools: importing customers from an older archive, clearing
// the user log, choosing the logo and showing the computer's network data. The import and the log
// clearing act on the archives at once, after confirmations that each end the method when refused.
// The logo methods only change the picture in the window and set logoCambiato_, leaving the
// storing to the window's save.
void F_Configurazioni::Command5_Click()
{
    // The password is asked only when there are cards to lose; an import into an empty archive
    // goes straight to the confirmation.
    if (AnagraficheEsistentiInArchivio()) {
        // Guarded by the administrator's own password.
        const QString digitata =
            InputBox(QStringLiteral("Confermare l'operazione di importazione anagrafiche clienti inserendo la password"));
        const QString memorizzata = startup::LeggiPasswordMemorizzata(startup::NomeAmministratore, true);
        if (!startup::PasswordCorrisponde(digitata, memorizzata))
            return;
    }
    if (MsgBox(QStringLiteral("Attenzione questa operazione importerà le anagrafiche di Ondaris2007 e cancellerà quelle "
                              "presenti in Ondaris, continuare?"),
               vbYesNo + vbQuestion) != vbYes)
        return;
    CommonDialog dlgDB;
    dlgDB.DialogTitle = QStringLiteral("Find Source File");
    dlgDB.Filter = QStringLiteral("dBase Files (*.mdb)|*.mdb");
    dlgDB.FilterIndex = 1;
    dlgDB.FileName = QStringLiteral("Archivio.mdb");
    dlgDB.Flags = cdlOFNHideReadOnly | cdlOFNPathMustExist;
    QString scelto;
    // The dialog opens with Archivio.mdb proposed, so that bare name coming back means nothing was
    // picked and counts as a cancel.
    if (dlgDB.ShowOpen() && !dlgDB.FileName.isEmpty() && dlgDB.FileName != QLatin1String("Archivio.mdb"))
        scelto = dlgDB.FileName;
    // A file dialog can change the current folder of the process, so it is set back before
    // relative paths are used again.
    QDir::setCurrent(sys::ProgramFolder());
    if (scelto.isEmpty() || !QFileInfo::exists(sys::MapWindowsPath(scelto)))
        return;
    // The old archive is read completely into memory and judged before ImportaClienti is called,
    // so an unsuitable source leaves the present cards untouched.
    SorgenteClienti sorgente;
    {
        // The inner block ends the hourglass before a message box can appear; the import below
        // does the same.
        Hourglass clessidra;
        sorgente = LeggiClientiVecchiaEdizione(sys::MapWindowsPath(scelto));
    }
    if (sorgente.stato == SorgenteClienti::NonCorretta) {
        MsgBox(QStringLiteral("Archivio non corretto!"), vbCritical);
        return;
    }
    if (sorgente.stato == SorgenteClienti::SenzaConfigurazione)
        return;
    if (sorgente.stato == SorgenteClienti::Incompleta) {
        MsgBox(MessaggioSorgenteIncompleta(sorgente.mancanti), vbCritical);
        return;
    }
    bool ok = false;
    {
        Hourglass clessidra;
        ok = ImportaClienti(sorgente.clienti);
    }
    if (!ok)
        return;  // told by the operation: the existing cards are kept
    core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Importazione Effettuata!"), 600, 0);
}

// Empties the user log and then compacts its file. Two questions and a typed word come first,
// because the history cannot be brought back from here.
void F_Configurazioni::Command11_Click()
{
    if (MsgBox(QStringLiteral("Attenzione questa operazione cancellerà lo storico delle operazioni effettuate dagli utenti "
                              ", continuare?"),
               vbYesNo + vbQuestion) != vbYes)
        return;
    // The comparison is exact: "Confermo" with a capital or a trailing space ends the operation.
    if (InputBox(QStringLiteral("Per confermare l'operazione digitare: confermo")) != QLatin1String("confermo"))
        return;
    if (MsgBox(QStringLiteral("Cancellare il log utenti?"), vbYesNo + vbQuestion) != vbYes)
        return;
    const QString log = core::FileArchivio(core::PercorsoDatabaseLog);
    // Tested before anything is deleted, so a log in use elsewhere is neither emptied nor
    // compacted.
    if (!core::PercorsoDatabaseLog.isEmpty() && core::FileInUso(core::PercorsoDatabaseLog)) {
        MsgBox(QStringLiteral("Attenzione, il DataBase risulta occupato!\r\nChiudere la finestra delle configurazioni e "
                              "ritentare l'operazione."),
               vbCritical);
        return;
    }
    // The clearing comes before the compaction and does not depend on it: if the compaction fails,
    // the message speaks only of the compaction and the entries are not restored.
    CancellaLogUtenti();
    // Carries the outcome out of the separate thread; empty means success. It is read only after
    // the block of lavoro has ended.
    QString errore;
    {
        core::LavoroInCorso lavoro(QStringLiteral("Compattazione del log utenti in corso..."));
        const QString compatto = sys::JoinPath(sys::ProgramFolder(), QStringLiteral("compattologutenti.mdb"));
        const bool manca = core::PercorsoDatabaseLog.isEmpty() || !QFileInfo::exists(log);
        // The password and the test for a missing file are obtained before the work moves to the
        // other thread, which then only uses the results.
        const QString password = archive::PasswordArchivioLog();
        // The copy and its check on a thread of their own, the windows painted meanwhile.
        lavoro.InDisparte([&] {
            // A copy left by an earlier run would make the compaction refuse.
            QFile::remove(compatto);
            QFile::remove(compatto + QStringLiteral(".lck"));
            if (manca) {
                errore = db::errorDescription(db::err::FileNotFound);
            } else {
                try {
                    // Compacts into a second file, so the log itself is replaced only after the
                    // compaction has completed without an error.
                    db::Database::CompactDatabase(log, compatto, password);
                    // The copy replaces the archive in one rename beside it, also
                    // when the program folder is on another file system.
                    if (const sys::FileResult r = sys::CopyFile(compatto, log, true); !r.ok())
                        errore = r.description;
                } catch (const db::DbError& e) {
                    errore = e.description();
                }
            }
            // Reached after success and after a reported error alike, so no copy of the log or
            // lock file is left in the program folder.
            QFile::remove(compatto);
            QFile::remove(compatto + QStringLiteral(".lck"));
        });
    }
    if (!errore.isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, il log utenti non è stato compattato.\r\n(") + errore + QLatin1Char(')'),
               vbCritical);
        return;
    }
    core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
}

void F_Configurazioni::SelezionaImmagine_Click()
{
    CommonDialog dlgDB;
    dlgDB.DialogTitle = QStringLiteral("Find Source File");
    dlgDB.Filter = QStringLiteral("Immagini |*.jpg;*.bmp");
    dlgDB.FilterIndex = 1;
    dlgDB.FileName = QString();
    dlgDB.Flags = 2052;
    // A cancelled dialog gives an empty path, which ends the method below with the logo unchanged.
    core::PercorsoImmagineScelta = dlgDB.ShowOpen() ? dlgDB.FileName : QString();
    QDir::setCurrent(sys::ProgramFolder());
    if (core::PercorsoImmagineScelta.isEmpty())
        return;
    // The flag is set only when the picture was really loaded; without it salvaRiga would not
    // write the new logo.
    if (Logo->LoadPicture(sys::MapWindowsPath(core::PercorsoImmagineScelta)))
        logoCambiato_ = true;
    core::ScriviLogUtente(QStringLiteral("Selezionato logo"));
    // The shared path serves only during this choice and is emptied so that it does not outlive
    // it.
    core::PercorsoImmagineScelta.clear();
}

void F_Configurazioni::Command20_Click()
{
    if (Logo->LoadPicture(FileNessunLogo()))
        logoCambiato_ = true;
}

// Fills only the captions whose box is checked; the others keep what they showed before.
void F_Configurazioni::MostraDati_Click()
{
    if (MostraIpPrivato->Value() == vbChecked)
        lblprivato->SetCaption(LeggiIndirizzoIP());
    if (MostraNome->Value() == vbChecked)
        lblnome->SetCaption(LeggiNomeHost());
    if (MostraIpPubblico->Value() == vbChecked) {
        // The public address is asked of an outside page with a waiting limit, so it can take
        // noticeable time, unlike the two local readings above.
        Hourglass clessidra;
        lblpubblico->SetCaption(LeggiIPPubblico(PaginaIpPubblico, AttesaIpPubblicoMs));
    }
}

// Remembers a box under the key given by the caller, as 1 when checked and 0 in any other state.
void F_Configurazioni::salvaStatoDati(ui::CheckBox* box, const QString& chiave)
{
    core::ScriviVariabileNumerica(chiave, box->Value() == vbChecked ? 1 : 0);
}

}  // namespace settings
