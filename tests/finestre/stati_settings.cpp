// States of the start-up, archive, settings and shared windows.
#include "finestre/Galleria.h"

#include "archive/F_AllineamentoInCorso.h"
#include "archive/F_CreazioneDB.h"
#include "core/Attendere.h"
#include "core/Calendario.h"
#include "core/Globali.h"
#include "core/MessaggioBox.h"
#include "core/SelezioneStampante.h"
#include "settings/F_Configurazioni.h"
#include "settings/SalvataggioAutomatico.h"
#include "startup/F_AvvioSelezioneUtente.h"
#include "startup/F_LogUtenti.h"
#include "startup/Info.h"

#include <QDir>

namespace prova {
namespace {

const bool registrati = RegistraStati({
    // The archive section lies below the window's height until "Arch." makes it taller.
    {"F_AvvioSelezioneUtente", "", Mostra<startup::F_AvvioSelezioneUtente>,
     {"Label1", "PercorsoDataBase", "Command2", "Command3", "Command4", "Command5"}},
    {"F_LogUtenti", "", Mostra<startup::F_LogUtenti>},
    {"info", "", Mostra<startup::info>},
    // The day buttons before the first and after the last day of the month are blank.
    {"F_Calendario", "", Mostra<core::F_Calendario>, {"giorno"}},
    // The box shows one look at a time; the frame's edge and the controls of the
    // other looks lie beyond the window by design.
    {"MessaggioBox", "",
     [](Galleria&) -> ui::Form& {
         core::MostraMessaggio(S("Conferma"), S("Operazione Effettuata!"), 600, 0);
         return ui::Forms::get<core::MessaggioBox>();
     },
     {"Frame1", "Ok", "Tempo"}},
    {"Attendere", "", Mostra<core::Attendere>},
    {"F_SelezioneStampante", "", Mostra<core::F_SelezioneStampante>},
    {"F_AllineamentoInCorso", "", Mostra<archive::F_AllineamentoInCorso>},
    {"F_CreazioneDB", "", Mostra<archive::F_CreazioneDB>},
    // The computer's data lie below the window's visible area.
    {"F_Configurazioni", "", Mostra<settings::F_Configurazioni>, {"Frame14"}},
    // Kept open (nothing to prune) on a folder that exists.
    {"F_CancellaBackupVecchi", "",
     [](Galleria& g) -> ui::Form& {
         core::PercorsoBackup = QDir::tempPath();
         core::NumeroBackupDaMantenere = 0;
         return Mostra<settings::F_CancellaBackupVecchi>(g);
     }},
});

}  // namespace
}  // namespace prova
