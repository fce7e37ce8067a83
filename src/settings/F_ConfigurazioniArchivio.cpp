// The settings window's archive tools: manual backup, the restore list and
// the restore, the backup folder boxes, and the deletion of old history.
#include "settings/F_Configurazioni.h"

#include "archive/CompletamentoIndici.h"
#include "core/Archivio.h"
#include "core/CartelleDialoghi.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/LavoroInCorso.h"
#include "core/Numeri.h"
#include "core/Configurazioni.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Runtime.h"
#include "settings/Backup.h"
#include "settings/Storico.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace settings {

using namespace ui;

namespace {

// Red and blue are both C0, so the value gives the same light green whether the bytes are read as
// RGB or BGR.
constexpr int VerdeChiaro = 0xC0FFC0;

}  // namespace

// Two kinds of failure, a folder that cannot be mapped and a copy that fails, both end up in
// esito, so one branch reports them. The log entry and the list refresh come only after a copy
// that succeeded.
void F_Configurazioni::Backup_Click()
{
    const QString nome = NomeBackup(ui::Clock::Today());
    if (MsgBox(QStringLiteral("Eseguo il salvataggio archivio nel percorso indicato?"), vbYesNo + vbInformation) != vbYes)
        return;
    // The connection is closed before the in-use test, so that the program's own hold on the
    // archive is out of the way when the file is tested and then copied.
    core::ChiudiConnessioneArchivio();
    // This object lives until the method returns, so it covers the test, the copy and the list
    // refresh on every path out.
    archive::PausaCompletamentoIndici pausa;
    if (core::FileInUso(core::PercorsoDatabase)) {
        MsgBox(QStringLiteral("Database in uso\rChiudere le applicazioni di Ondaris attive e ritentare il Backup"),
               vbExclamation);
        return;
    }
    const QString destinazione = sys::MapWindowsPath(PercorsoFileBackup(PercorsoBackup->Text(), nome));
    Esito esito;
    if (destinazione.isEmpty()) {
        esito = {false, QStringLiteral("Cartella non valida: ") + PercorsoBackup->Text()};
    } else {
        const QString archivio = core::FileArchivio(core::PercorsoDatabase);
        core::LavoroInCorso lavoro(TestoBackupInCorso());
        // The lambda fills esito by reference and the result is read straight afterwards, so the
        // work must have finished when InDisparte returns.
        lavoro.InDisparte([&] { esito = EseguiBackup(archivio, destinazione, InMegabyte(lavoro)); });
    }
    if (!esito.ok) {
        MsgBox(QStringLiteral("Attenzione, backup non effettuato:\r") + esito.errore, vbCritical);
        return;
    }
    core::ScriviLogUtente(QStringLiteral("Eseguito backup archivio"));
    // The list is refilled from PercorsoArchivio, not PercorsoBackup: the new backup can appear in
    // it only when both boxes lead to the same folder.
    Command9_Click();
    MsgBox(QStringLiteral("Procedura Terminata"), vbInformation);
}

// Neither branch touches DataBackup, so a date from an earlier choice can outlive the list it came
// from and keep the restore button enabled. RipristinaDb_Click therefore checks the selected row
// itself.
void F_Configurazioni::Command9_Click()
{
    const ElencoBackup elenco = ElencaBackup(PercorsoArchivio->Text());
    if (elenco.cartellaVuota) {
        InfoCartellaBackup->SetVisible(true);
        List1->Clear();
        return;
    }
    InfoCartellaBackup->SetVisible(false);
    List1->Clear();
    for (const VoceBackup& v : elenco.voci)
        List1->AddItem(v.nome);
}

void F_Configurazioni::List1_Click()
{
    if (List1->ListIndex() < 0)
        return;
    // A name that yields no date empties the box, and DataBackup_Change disables the restore
    // button for an empty box.
    const auto data = DataVoceBackup(List1->List(List1->ListIndex()));
    DataBackup->SetText(data ? core::TestoData(*data) : QString());
}

void F_Configurazioni::DataBackup_Change()
{
    const bool data = !DataBackup->Text().isEmpty();
    RipristinaDb->SetEnabled(data);
    RipristinaDb->SetBackColor(data ? VerdeChiaro : vbButtonFace);
}

// The box's name is part of the dialog key, which keeps the remembered folders of the three boxes
// apart.
void F_Configurazioni::scegliCartella(ui::TextBox* box)
{
    // Each box's picker opens where it was last used, else in the documents.
    const QString dialogo = QStringLiteral("F_Configurazioni.") + box->Name();
    const QString prima = box->Text();
    QString scelta = BrowseForFolder(QStringLiteral("Seleziona una cartella:"), core::CartellaInizialeDialogo(dialogo));
    core::RicordaCartellaDialogo(dialogo, scelta);
    // The stored folder ends with a separator of either kind: "C:/Copie" becomes "C:/Copie/",
    // while "C:\Copie\" stays as it is. An empty choice must stay empty, because the next step
    // takes it as a cancelled dialog.
    if (!scelta.isEmpty() && !scelta.endsWith(QLatin1Char('/')) && !scelta.endsWith(QLatin1Char('\\')))
        scelta += QLatin1Char('/');
    box->SetText(scelta.isEmpty() ? prima : scelta);
}

void F_Configurazioni::Command7_Click() { scegliCartella(PercorsoArchivio); }
void F_Configurazioni::PercorsoBackup_DblClick() { scegliCartella(PercorsoBackup); }
void F_Configurazioni::PercorsoBackupAutomatico_DblClick() { scegliCartella(PercorsoBackupAutomatico); }

void F_Configurazioni::PercorsoBackup_LostFocus()
{
    if (PercorsoBackup->Text().isEmpty())
        PercorsoBackup->SetText(CartellaBackupPredefinita());
}

void F_Configurazioni::PercorsoBackupAutomatico_LostFocus()
{
    const QString predefinita = CartellaBackupPredefinita();
    // The default is filled in before the comparison below, so an empty box never raises the
    // question.
    if (PercorsoBackupAutomatico->Text().isEmpty())
        PercorsoBackupAutomatico->SetText(predefinita);
    // The comparison is on the exact text, so even a different case or final separator asks for
    // confirmation. It is repeated each time this handler runs while another folder is kept.
    if (PercorsoBackupAutomatico->Text() != predefinita &&
        MsgBox(QStringLiteral("Attenzione è consigliato utilizzare la cartella di backup automatico \r predefinita (") +
                   predefinita + QStringLiteral("), Continuare ugualmente?"),
               vbYesNo) == vbNo)
        PercorsoBackupAutomatico->SetText(predefinita);
}

void F_Configurazioni::RipristinaDb_Click()
{
    // Relative paths resolve against the program folder from here on, even if the operator then
    // cancels.
    QDir::setCurrent(sys::ProgramFolder());
    if (MsgBox(QStringLiteral("Attenzione: un errato ripristino potrebbe causare la perdita di tutti i dati, continuare?"),
               vbYesNo + vbQuestion) != vbYes)
        return;
    // Case does not matter, so "si" is accepted, but added spaces, as in "si ", cancel without a
    // message.
    if (InputBox(QStringLiteral("Confermare l'operazione di ripristino archivio digitando: SI")).toUpper() !=
        QLatin1String("SI"))
        return;
    const QString cartella = PercorsoArchivio->Text();
    if (cartella.trimmed().isEmpty() || PercorsoDiRete(cartella) || sys::MapWindowsPath(cartella).isEmpty()) {
        MsgBox(QStringLiteral("Cartella di destinazione non valida"), vbCritical);
        return;
    }
    const QString problemi = QStringLiteral("Problemi nella procedura di ripristino ... ripristino non effettuato");
    if (List1->ListIndex() < 0) {
        MsgBox(problemi, vbCritical);
        return;
    }
    const QString backup = sys::MapWindowsPath(PercorsoFileBackup(cartella, List1->List(List1->ListIndex())));
    // A folder that fails is told by the restore, naming it.
    if (!QFileInfo::exists(backup) && !PercorsoNonRisponde(backup)) {
        MsgBox(problemi, vbCritical);
        return;
    }
    core::ChiudiConnessioneArchivio();
    archive::PausaCompletamentoIndici pausa;
    EsitoRipristino esito;
    {
        const QString archivio = core::FileArchivio(core::PercorsoDatabase);
        // The inner braces end this object before the result is examined, so the progress display
        // does not outlast the work behind the message boxes.
        core::LavoroInCorso lavoro(TestoRipristinoInCorso());
        lavoro.InDisparte([&] {
            esito = RipristinaArchivio(backup, archivio, InMegabyte(lavoro));
        });
    }
    // Only Eseguito goes past this switch; each other state shows its message and leaves the
    // window open, with the archive connection already closed.
    switch (esito.stato) {
    case StatoRipristino::ArchivioInUso:
        MsgBox(QStringLiteral("IN QUESTO MOMENTO L'ARCHIVIO RISULTA OCCUPATO, \r RITENTARE L'OPERAZIONE DOPO AVER "
                              "RIAVVIATO IL PROGRAMMA"),
               vbCritical);
        return;
    case StatoRipristino::NonArchivio:
        MsgBox(QStringLiteral("Il file selezionato non è un archivio valido: ripristino non effettuato.\r(") +
                   esito.errore + QLatin1Char(')'),
               vbCritical);
        return;
    case StatoRipristino::Fallito:
        MsgBox(esito.errore, vbCritical);
        return;
    case StatoRipristino::Eseguito:
        break;
    }
    core::ScriviLogUtente(QStringLiteral("Eseguito ripristino archivio. Data: ") + core::TestoData(ui::Clock::Today()));
    MsgBox(QStringLiteral("Ripristino Effettuato! Riavviare il programma."), vbInformation);
    // What the program loaded before the restore came from the replaced archive, so it ends here
    // instead of carrying on with that data.
    EndProgram();
}

void F_Configurazioni::FinoaData_LostFocus()
{
    FinoaData->SetText(core::TestoNumero(core::Val(FinoaData->Text())));
}

void F_Configurazioni::EseguiCancellazione_Click()
{
    const QString y = FinoaData->Text();
    // The bookings are deleted up to a year the archive can hold, never up to another one.
    qint64 annoScritto = 0;
    // A year such as 20 or 20190 is refused before any question is asked. The upper limit also
    // guarantees that the later cast to int loses nothing.
    if (!core::InteroAmmesso(y, 100, 9999, &annoScritto)) {
        MsgBox(QStringLiteral("Attenzione, inserire correttamente l'anno fino al quale cancellare"), vbExclamation);
        FinoaData->SetFocus();
        return;
    }
    if (MsgBox(QStringLiteral("ATTENZIONE! Verranno cancellate tutte le prenotazioni fino all'anno ") + y +
                   QStringLiteral(" compreso.\r(operazione irreversibile)"),
               vbYesNo + vbCritical) != vbYes)
        return;
    if (InputBox(QStringLiteral("Per continuare scrivere CONFERMO"), QStringLiteral("ATTENZIONE")).toUpper() !=
        QLatin1String("CONFERMO")) {
        MsgBox(QStringLiteral("Operazione annullata"), vbInformation);
        return;
    }
    EseguiCancellazione->SetCaption(QStringLiteral(" ... cancellazione in corso"));
    const int anno = static_cast<int>(annoScritto);
    bool ok = false;
    {
        Hourglass clessidra;
        ok = CancellaStorico(anno, CancellaTutto->Value() == vbChecked);
    }
    // The caption is put back before the result is tested, so a failed deletion does not leave the
    // button showing work in progress.
    EseguiCancellazione->SetCaption(QStringLiteral("Esegui Cancellazione ..."));
    if (!ok)
        return;  // the operation has told what failed; nothing was deleted
    MsgBox(QStringLiteral("Cancellazione effettuata"), vbInformation);
    // ConfigurazioneSalvata() now returns true although this method stores no settings row: a
    // completed deletion counts as a saved change too.
    salvata_ = true;
}

}  // namespace settings
