/*
 * Makes one backup a day and prunes old ones. ControllaSalvataggioAutomatico reads the setting,
 * calls BackupAutomatico and then opens the pruning window, which does its work on activation and
 * unloads itself. The day's file name, built from today's date, is the only record that the backup
 * has been made. The main window reaches these procedures through the callbacks set by
 * RegistraProcedureConfigurazione.
 */
#include "settings/SalvataggioAutomatico.h"

#include "beach/main/FinestreMenu.h"
#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/LavoroInCorso.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/system/Files.h"
#include "platform/system/Paths.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Runtime.h"
#include "settings/Backup.h"
#include "settings/F_Configurazioni.h"

#include <QFileInfo>

namespace settings {

using namespace ui;

namespace {

// Shared by the check and the backup, so both look at the same path. An empty result means there
// is no usable folder.
QString FileBackupOdierno()
{
    return sys::MapWindowsPath(PercorsoFileBackup(core::PercorsoBackupAutomatico, NomeBackup(ui::Clock::Today())));
}

}  // namespace

bool BackupOdiernoPresente()
{
    const QString file = FileBackupOdierno();
    return !file.isEmpty() && QFileInfo::exists(file);
}

bool BackupAutomatico()
{
    const QString destinazione = FileBackupOdierno();
    if (!destinazione.isEmpty() && QFileInfo::exists(destinazione))
        return true;
    core::MostraMessaggio(QStringLiteral("Informazione"), QStringLiteral("Backup in corso attendere ..."), 600, 0);
    DoEvents();
    // Starts as a failure that names the folder, so an empty destination skips the copy and still
    // gives the message below its text.
    Esito esito{false, QStringLiteral("Cartella non valida: ") + core::PercorsoBackupAutomatico};
    if (!destinazione.isEmpty()) {
        const QString archivio = core::FileArchivio(core::PercorsoDatabase);
        core::LavoroInCorso lavoro(TestoBackupInCorso());
        // The lambda writes its result into `esito` by reference, and the code below reads it once
        // InDisparte has returned.
        lavoro.InDisparte([&] { esito = EseguiBackup(archivio, destinazione, InMegabyte(lavoro)); });
    }
    DoEvents();
    if (!esito.ok)
        MsgBox(QStringLiteral("Attenzione, backup automatico non effettuato:\r") + esito.errore, vbExclamation);
    return esito.ok;
}

void ControllaSalvataggioAutomatico()
{
    // A network archive never gets an automatic backup.
    if (PercorsoDiRete(core::PercorsoDatabase))
        return;
    bool attivo = false;
    {
        // The block lets go of this archive object before the backup of the same database starts.
        core::Archivio a = core::Archivio::Apri();
        if (!a->IsOpen())
            return;
        core::Esegui([&] {
            db::Recordset rs =
                a->OpenRecordset(QStringLiteral("SELECT SalvataggioAutomatico FROM Configurazioni ORDER BY Indice"));
            // No row, Null or a value other than 1 leaves the automatic backup off.
            attivo = !rs.Eof() && !db::isNull(rs.Fields(0)) && db::toLong(rs.Fields(0)) == 1;
        });
    }
    if (!attivo)
        return;
    BackupAutomatico();
    F_CancellaBackupVecchi& f = ui::Forms::get<F_CancellaBackupVecchi>();
    f.Show();
    // Show can already activate the form and so run Attivazione; the `fatto_` flag turns the
    // second call into nothing.
    f.Attivazione();
}

void RegistraProcedureConfigurazione()
{
    beach::main::ImpostaApertura(QStringLiteral("mConfigurazioni"), [] { MostraConfigurazioni(); });
    // The first procedure respects the setting and prunes afterwards; the second makes the backup
    // without asking the setting.
    beach::main::ImpostaProceduraBackup([] { ControllaSalvataggioAutomatico(); }, [] { BackupAutomatico(); });
    beach::main::ImpostaVerificaBackup([] { return BackupOdiernoPresente(); });
}

F_CancellaBackupVecchi::F_CancellaBackupVecchi() : Form(QStringLiteral("F_CancellaBackupVecchi"))
{
    SetCaption(QStringLiteral("Cancella Backup Vecchi"));
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(4200, 3600);
    SetWindowState(vbMinimized);
    File = AddFileListBox(QStringLiteral("File"), {120, 120, 3960, 2700});
    CancellaFile = AddButton(QStringLiteral("CancellaFile"), {120, 2940, 3960, 495}, QStringLiteral("Cancella File"));
    CancellaFile->Click = [this] { CancellaFile_Click(); };
}

QString F_CancellaBackupVecchi::DataCri(const QString& nome)
{
    const auto d = DataBackupDaNome(nome);
    return d ? core::TestoData(*d) : QString();
}

void F_CancellaBackupVecchi::Attivazione()
{
    if (fatto_)
        return;
    // Set before the work, so an activation that arrives during it returns at once.
    fatto_ = true;
    const QString cartella = sys::MapWindowsPath(core::PercorsoBackup);
    // Without a folder to list there is nothing to prune, and the window closes instead of staying
    // minimized.
    if (cartella.isEmpty() || !File->SetPath(cartella)) {
        Unload();
        return;
    }
    CancellaFile_Click();
}

void F_CancellaBackupVecchi::CancellaFile_Click()
{
    const int n = core::NumeroBackupDaMantenere;
    if (n <= 0)
        return;  // everything kept; the window stays, minimized
    // The names are copied before any file is deleted, so the choice rests on the whole list.
    QStringList nomi;
    for (int i = 0; i < File->ListCount(); ++i)
        nomi << File->List(i);
    for (const QString& nome : BackupDaEliminare(nomi, n, ui::Clock::Today()))
        sys::DeleteFileQuiet(sys::JoinPath(File->Path(), nome));
    File->RefreshList();
    Unload();
}

}  // namespace settings
