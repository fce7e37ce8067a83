#pragma once
// The day's automatic backup the main window makes at its load, the pruning
// window of old backups, and the registration of the settings window and of
// these procedures with the main window.

#include "platform/ui/Form.h"

#include <QDate>
#include <QString>

namespace settings {

// At the main window's load: when the settings ask for it and the archive is
// local, the day's backup and then the pruning window.
void ControllaSalvataggioAutomatico();
// The day's backup into the automatic backup folder, unless the day's file is
// there already. True when the day's backup exists afterwards; a failure has
// been told.
bool BackupAutomatico();
// Whether today's backup file is in the automatic backup folder.
bool BackupOdiernoPresente();

// The main window's settings entry, its daily backup and the check of the
// backup before an update.
void RegistraProcedureConfigurazione();

// "Cancella Backup Vecchi": lists the manual backup folder and deletes the
// backups older than the NumeroBackupDaMantenere most recent dates, then
// closes itself.
class F_CancellaBackupVecchi : public ui::Form {
    Q_OBJECT
public:
    F_CancellaBackupVecchi();
    ui::FileListBox* File;
    ui::CommandButton* CancellaFile;
    void CancellaFile_Click();
    // The pruning of the activation; runs once.
    void Attivazione();
    // The date a name stands for, as text "dd/MM/yyyy" ("" for none).
    static QString DataCri(const QString& nome);

protected:
    void Form_Activate() override { Attivazione(); }

private:
    bool fatto_ = false;
};

}  // namespace settings
