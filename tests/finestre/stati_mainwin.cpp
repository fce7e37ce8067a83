// States of the main window, the beach configuration, the customer and the
// price-list windows.
#include "finestre/Galleria.h"
#include "support/ui_input.h"

#include "beach/config/F_ArticoliProposti.h"
#include "beach/config/F_ConfigurazioneSpiaggia.h"
#include "beach/config/F_SettoriSpiaggia.h"
#include "beach/config/F_TipologiaArticoliSpiaggia.h"
#include "beach/config/F_TipologiaAttrezzatureSpiaggia.h"
#include "beach/config/F_TipologiaPacchettiSpiaggia.h"
#include "beach/main/F_Spiaggia.h"
#include "beach/map/MappaSpiaggia.h"
#include "core/Configurazioni.h"
#include "customers/F_ElencoAnagrafiche.h"
#include "customers/BloccoCliente.h"
#include "customers/F_SchedaAnagrafica.h"
#include "prices/F_ListinoIngresso.h"
#include "prices/F_ListinoSpiaggia.h"

namespace prova {
namespace {

// A stored customer with his data.
void AggiungiCliente(Galleria& g)
{
    g.Aggiungi(S("TabellaAnagrafiche"),
               {{S("CodiceAnagrafica"), S("1")}, {S("RagSociale"), S("ROSSI MARIO")}, {S("Cognome"), S("ROSSI")},
                {S("Nome"), S("MARIO")}, {S("Indirizzo"), S("Via Po 3")}, {S("Cap"), S("47921")},
                {S("Comune"), S("Rimini")}, {S("Provincia"), S("RN")}, {S("Cellulare"), S("333 1234567")}});
}


// The layout editor on the fixture's beach, its size read from the settings
// as the program reads them at the start.
ui::Form& Editor(Galleria& g)
{
    core::CaricaConfigurazioni();
    return Mostra<beach::config::F_ConfigurazioneSpiaggia>(g);
}

const bool registrati = RegistraStati({
    // The top frame and the bottom band reach past the window's edges so that their borders do not show.
    {"F_Spiaggia", "", Mostra<beach::main::F_Spiaggia>, {"quadrato", "linea", "Frame1"}},
    // A place with two bookings in the period: the information band's cover and its warning.
    {"F_Spiaggia", "piu-prenotazioni",
     [](Galleria& g) -> ui::Form& {
         g.RigaPosto(g.Prenotazione(2), S("1"), S("3"), D(1, 7), D(12, 7));
         g.RigaPosto(g.Prenotazione(3), S("1"), S("3"), D(10, 7), D(20, 7));
         auto& f = static_cast<beach::main::F_Spiaggia&>(Mostra<beach::main::F_Spiaggia>(g));
         for (int n = 1; n <= f.Mappa->NumeroArticoliDisegnati(); ++n)
             if (f.Mappa->ArticoliDisegnati(n, 1) == S("1") && f.Mappa->ArticoliDisegnati(n, 2) == S("3"))
                 f.Mappa->CliccaElemento(beach::map::Matrice::Articolo, n);
         Attendi(10);
         return f;
     },
     // The strip shows 31 days for every month, the days a month lacks blank.
     {"quadrato", "linea", "Frame1", "giorno(95)"},
     // The cover hides the information band on purpose while the bookings are several.
     {"Frame5"},
     // Kept as the layout gives it: the month header is 1020 twips wide and
     // its right end lies under day 1, so "SETTEMBRE" at Arial 8 reaches the
     // button's bevel (its letters show whole).
     {S("giorno(#): \"SETTEMBRE\" needs # px, the button has #")}},
    // "Visualizza > Disponibilità Articoli": the panel in the band.
    {"F_Spiaggia", "disponibilita",
     [](Galleria& g) -> ui::Form& {
         auto& f = static_cast<beach::main::F_Spiaggia&>(Mostra<beach::main::F_Spiaggia>(g));
         f.mVisualizzaDisponibilitaArticoli->fireClick();
         Attendi(10);
         return f;
     },
     {"quadrato", "linea", "Frame1"},
     // The heading strip lies over the grid's caption row, its words over the columns of figures.
     {"GrigliaDisponibilitaArticoli/Text2"}},
    // Multiple selection with two places collected: the grid's titles, "Prenota" and "Giorn. Veloce" available.
    {"F_Spiaggia", "multipla",
     [](Galleria& g) -> ui::Form& {
         auto& f = static_cast<beach::main::F_Spiaggia&>(Mostra<beach::main::F_Spiaggia>(g));
         f.PrenotazioneMultipla->SetValue(true);
         for (const char* numero : {"1", "2"})
             for (int n = 1; n <= f.Mappa->NumeroArticoliDisegnati(); ++n)
                 if (f.Mappa->ArticoliDisegnati(n, 1) == S("1") && f.Mappa->ArticoliDisegnati(n, 2) == S(numero))
                     f.Mappa->DoppioClickElemento(beach::map::Matrice::Articolo, n);
         Attendi(10);
         return f;
     },
     // The strip of the last place shows 31 days for every month, the days a month lacks blank.
     {"quadrato", "linea", "Frame1", "giorno(95)"},
     {},
     // Kept as the layout gives it (see "piu-prenotazioni").
     {S("giorno(#): \"SETTEMBRE\" needs # px, the button has #")}},
    {"F_ConfigurazioneSpiaggia", "", Editor},
    {"F_SettoriSpiaggia", "", Mostra<beach::config::F_SettoriSpiaggia>},
    {"F_TipologiaAttrezzatureSpiaggia", "", Mostra<beach::config::F_TipologiaAttrezzatureSpiaggia>},
    {"F_TipologiaArticoliSpiaggia", "", Mostra<beach::config::F_TipologiaArticoliSpiaggia>},
    {"F_TipologiaPacchettiSpiaggia", "", Mostra<beach::config::F_TipologiaPacchettiSpiaggia>},
    {"F_ArticoliProposti", "", Mostra<beach::config::F_ArticoliProposti>},
    // A place type chosen and dragged over six cells: the first is painted, the
    // other five show the selection's grey.
    {"F_ConfigurazioneSpiaggia", "trascinamento",
     [](Galleria& g) -> ui::Form& {
         g.Aggiungi(S("TabellaTipologieArticoliSpiaggia"),
                    {{S("CodiceArticolo"), S("5")}, {S("Articolo"), S("Cabina")}, {S("Colore"), double(0xD77800)}});
         auto& f = static_cast<beach::config::F_ConfigurazioneSpiaggia&>(Editor(g));
         for (int r = 0; r < f.GrigliaSettori->Rows(); ++r)
             if (f.GrigliaSettori->TextMatrix(r, 2) == S("Cabina")) {
                 f.GrigliaSettori->SetRow(r);
                 f.GrigliaSettori->Click();
             }
         ui::FlexGrid* griglia = f.Griglia;
         auto punto = [griglia](int r, int c) {
             return griglia->viewport()->mapFrom(griglia, griglia->cellRect(r, c).center());
         };
         test::press(griglia->viewport(), punto(4, 5));
         test::drag(griglia->viewport(), punto(5, 7));
         test::release(griglia->viewport(), punto(5, 7));
         Attendi(10);
         return f;
     }},
    // The layout editor in its sectors mode.
    {"F_ConfigurazioneSpiaggia", "settori",
     [](Galleria& g) -> ui::Form& {
         auto& f = static_cast<beach::config::F_ConfigurazioneSpiaggia&>(Editor(g));
         f.Settori->SetValue(true);
         Attendi(10);
         return f;
     }},
    // The packages' contents by equipment.
    {"F_TipologiaPacchettiSpiaggia", "attrezzature",
     [](Galleria& g) -> ui::Form& {
         auto& f = static_cast<beach::config::F_TipologiaPacchettiSpiaggia&>(
             Mostra<beach::config::F_TipologiaPacchettiSpiaggia>(g));
         f.Attrezzature->SetValue(true);
         Attendi(10);
         return f;
     }},
    {"F_SchedaAnagrafica", "", Mostra<customers::F_SchedaAnagrafica>},
    // A stored customer loaded by his code.
    {"F_SchedaAnagrafica", "cliente",
     [](Galleria& g) -> ui::Form& {
         AggiungiCliente(g);
         auto& f = static_cast<customers::F_SchedaAnagrafica&>(Mostra<customers::F_SchedaAnagrafica>(g));
         f.Blocco().CodiceAnagrafica()->SetText(S("1"));
         f.Blocco().CodiceAnagrafica()->SetFocus();
         test::key(f.Blocco().CodiceAnagrafica(), Qt::Key_Return, S("\r"));
         Attendi(10);
         return f;
     }},
    {"F_ElencoAnagrafiche", "", Mostra<customers::F_ElencoAnagrafiche>},
    {"F_ElencoAnagrafiche", "clienti",
     [](Galleria& g) -> ui::Form& {
         AggiungiCliente(g);
         g.Aggiungi(S("TabellaAnagrafiche"), {{S("CodiceAnagrafica"), S("2")}, {S("RagSociale"), S("BIANCHI ANNA")},
                                              {S("Cognome"), S("BIANCHI")}, {S("Nome"), S("ANNA")}});
         auto& f = static_cast<customers::F_ElencoAnagrafiche&>(Mostra<customers::F_ElencoAnagrafiche>(g));
         f.Aggiorna_Click();
         Attendi(10);
         return f;
     }},
    // The VAT change group waits beyond the right edge until the window widens for it.
    {"F_ListinoSpiaggia", "", Mostra<prices::F_ListinoSpiaggia>, {"ModificaIva", "Label14", "IvaDa", "Label15", "IvaA"}},
    // A price list of two rows.
    {"F_ListinoSpiaggia", "listino",
     [](Galleria& g) -> ui::Form& {
         for (auto [codice, descrizione, prezzo] : {std::tuple{"1", "Ombrellone", 15.0}, {"2", "Lettino", 6.5}})
             g.Aggiungi(S("TabellaListinoSpiaggia"),
                        {{S("Listino"), S("1")}, {S("Codice"), S(codice)}, {S("Descrizione"), S(descrizione)},
                         {S("Dal"), D(1, 6)}, {S("Al"), D(15, 9)}, {S("Prezzo"), prezzo}, {S("Iva"), 10},
                         {S("Giorni"), S("1")}, {S("Tipo"), S("Articolo")}});
         return Mostra<prices::F_ListinoSpiaggia>(g);
     },
     {"ModificaIva", "Label14", "IvaDa", "Label15", "IvaA"}},
    // A row of a sector chosen in the list: the editor shows it, sector included.
    {"F_ListinoSpiaggia", "riga",
     [](Galleria& g) -> ui::Form& {
         g.Aggiungi(S("TabellaSettoriSpiaggia"), {{S("CodiceSettore"), S("A")}, {S("Settore"), S("Settore Azzurro")}});
         g.Aggiungi(S("TabellaListinoSpiaggia"),
                    {{S("Listino"), S("1")}, {S("Codice"), S("1")}, {S("Descrizione"), S("Ombrellone")},
                     {S("Dal"), D(1, 6)}, {S("Al"), D(15, 9)}, {S("Settore"), S("Settore Azzurro")},
                     {S("Prezzo"), 15.0}, {S("Iva"), 10}, {S("Giorni"), S("1")}, {S("Tipo"), S("Articolo")}});
         auto& f = static_cast<prices::F_ListinoSpiaggia&>(Mostra<prices::F_ListinoSpiaggia>(g));
         const QRect riga = f.RigheArt->cellRect(1, 3);
         test::userClick(f.RigheArt->viewport(), f.RigheArt->viewport()->mapFrom(f.RigheArt, riga.center()));
         Attendi(10);
         return f;
     },
     {"ModificaIva", "Label14", "IvaDa", "Label15", "IvaA"}},
    {"F_ListinoIngresso", "", Mostra<prices::F_ListinoIngresso>},
    {"F_ListinoIngresso", "listino",
     [](Galleria& g) -> ui::Form& {
         g.Aggiungi(S("ListinoIngresso"), {{S("Descrizione"), S("Intera Giornata")}, {S("Prezzo"), 5}});
         g.Aggiungi(S("ListinoIngresso"), {{S("Descrizione"), S("Mezza Giornata")}, {S("Prezzo"), 3}});
         return Mostra<prices::F_ListinoIngresso>(g);
     }},
});

}  // namespace
}  // namespace prova
