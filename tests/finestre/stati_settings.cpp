// States of the start-up, archive, settings and shared windows.
#include "finestre/Galleria.h"

#include "archive/F_AllineamentoInCorso.h"
#include "archive/F_CreazioneDB.h"
#include "core/Attendere.h"
#include "core/Calendario.h"
#include "core/F_LavoroInCorso.h"
#include "core/Globali.h"
#include "core/MessaggioBox.h"
#include "core/SelezioneStampante.h"
#include "settings/F_Configurazioni.h"
#include "settings/SalvataggioAutomatico.h"
#include "startup/F_AvvioSelezioneUtente.h"
#include "startup/F_LogUtenti.h"
#include "startup/GestioneUtenti.h"
#include "startup/Info.h"

#include <QDir>
#include <QFile>

namespace prova {
namespace {

// The settings window on one of its pages (and of the printers' inner pages).
std::function<ui::Form&(Galleria&)> Pagina(int pagina, int interna = -1)
{
    return [=](Galleria& g) -> ui::Form& {
        auto& f = static_cast<settings::F_Configurazioni&>(Mostra<settings::F_Configurazioni>(g));
        f.SSTab1->SetTab(pagina);
        if (interna >= 0)
            f.SSTab2->SetTab(interna);
        Attendi(10);
        return f;
    };
}

// A user account as the users' page stores it: a name, a password and some rights.
void Utente(Galleria& g)
{
    g.Aggiungi(S("TabellaUtenti"), {{S("Utente"), S("Anna")}, {S("Password"), S("mare")}, {S("Anagrafiche"), 1},
                                    {S("Prenotazioni"), 1}, {S("PrenotazioniSoloLettura"), 1}, {S("Documenti"), 1},
                                    {S("Listini"), 0}, {S("Statistiche"), 0}, {S("StoricoPrenotazioni"), 1},
                                    {S("StampaSituazionePrenotazioni"), 1}, {S("Planning"), 1}, {S("NonAttivo"), 0}});
}

const bool registrati = RegistraStati({
    // The archive section lies below the window's height until "Arch." makes it taller.
    {"F_AvvioSelezioneUtente", "", Mostra<startup::F_AvvioSelezioneUtente>,
     {"Label1", "PercorsoDataBase", "Command2", "Command3", "Command4", "Command5"}},
    // "Arch.": the window taller, with its archive section.
    {"F_AvvioSelezioneUtente", "archivio",
     [](Galleria& g) -> ui::Form& {
         auto& f = static_cast<startup::F_AvvioSelezioneUtente&>(Mostra<startup::F_AvvioSelezioneUtente>(g));
         f.Impostazioni_Click();
         Attendi(10);
         return f;
     }},
    {"F_LogUtenti", "", Mostra<startup::F_LogUtenti>},
    // The maker's web address as the start-up window sets it before any menu opens the window.
    {"info", "",
     [](Galleria& g) -> ui::Form& {
         core::SitoWeb = startup::SitoWebProgramma;
         return Mostra<startup::info>(g);
     }},
    // The day buttons before the first and after the last day of the month are
    // blank: July 2025, the month of the fixture's clock, begins on a Tuesday.
    {"F_Calendario", "", Mostra<core::F_Calendario>,
     {"giorno(1)", "giorno(33)", "giorno(34)", "giorno(35)", "giorno(36)", "giorno(37)", "giorno(38)", "giorno(39)",
      "giorno(40)", "giorno(41)", "giorno(42)"}},
    // The box shows one look at a time; the frame's edge and the controls of the
    // other looks lie beyond the window by design.
    {"MessaggioBox", "",
     [](Galleria&) -> ui::Form& {
         core::MostraMessaggio(S("Conferma"), S("Operazione Effettuata!"), 600, 0);
         return ui::Forms::get<core::MessaggioBox>();
     },
     {"Frame1", "Ok", "Tempo"}},
    {"Attendere", "", Mostra<core::Attendere>},
    {"F_LavoroInCorso", "",
     [](Galleria& g) -> ui::Form& {
         ui::Form& f = Mostra<core::F_LavoroInCorso>(g);
         auto& l = static_cast<core::F_LavoroInCorso&>(f);
         l.Label1->SetCaption(S("Ottimizzazione del database in corso..."));
         l.Label2->SetCaption(S("120 di 977 (12%)"));
         return f;
     }},
    {"F_SelezioneStampante", "", Mostra<core::F_SelezioneStampante>},
    {"F_AllineamentoInCorso", "", Mostra<archive::F_AllineamentoInCorso>},
    {"F_CreazioneDB", "", Mostra<archive::F_CreazioneDB>},
    // The computer's data lie below the window's visible area.
    {"F_Configurazioni", "", Mostra<settings::F_Configurazioni>, {"Frame14"}},
    {"F_Configurazioni", "database", Pagina(1), {"Frame14"}},
    {"F_Configurazioni", "stampanti", Pagina(2, 0), {"Frame14"}},
    {"F_Configurazioni", "stampanti-pdf", Pagina(2, 1), {"Frame14"}},
    {"F_Configurazioni", "stampanti-pos", Pagina(2, 2), {"Frame14"}},
    {"F_Configurazioni", "stampanti-misuratore", Pagina(2, 3), {"Frame14"}},
    // The users' list with a stored account.
    {"F_Configurazioni", "utenti",
     [](Galleria& g) -> ui::Form& {
         Utente(g);
         return Pagina(3)(g);
     },
     {"Frame14"}},
    // A stored user picked from the list: his name, password and rights in the boxes.
    {"F_Configurazioni", "utente",
     [](Galleria& g) -> ui::Form& {
         Utente(g);
         auto& f = static_cast<settings::F_Configurazioni&>(Pagina(3)(g));
         f.Utenti->AggiornaUtenti_Click();
         ui::FlexGrid* elenco = f.Utenti->RigheArt;
         for (int r = 1; r < elenco->Rows(); ++r)
             for (int c = 0; c < elenco->Cols(); ++c)
                 if (elenco->TextMatrix(r, c) == S("Anna")) {
                     elenco->SetRow(r);
                     elenco->SetCol(c);
                 }
         f.Utenti->RigheArt_Click();
         Attendi(10);
         EXPECT_EQ(f.Utenti->Utente->Text(), S("Anna"));
         return f;
     },
     {"Frame14"}},
    {"F_Configurazioni", "utility", Pagina(4), {"Frame14"}},
    // Kept open (nothing to prune) on a folder of three backups.
    {"F_CancellaBackupVecchi", "",
     [](Galleria& g) -> ui::Form& {
         core::PercorsoBackup = g.Cartella() + S("/BackupOndaris");
         QDir().mkpath(core::PercorsoBackup);
         for (const char* nome : {"010725.mdb", "080725.mdb", "090725.mdb"}) {
             QFile file(core::PercorsoBackup + S("/") + S(nome));
             file.open(QIODevice::WriteOnly);
         }
         core::NumeroBackupDaMantenere = 0;
         return Mostra<settings::F_CancellaBackupVecchi>(g);
     }},
});

}  // namespace
}  // namespace prova
