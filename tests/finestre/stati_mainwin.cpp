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
#include "core/Globali.h"
#include "customers/F_ElencoAnagrafiche.h"
#include "customers/BloccoCliente.h"
#include "customers/F_SchedaAnagrafica.h"
#include "prices/F_ListinoIngresso.h"
#include "prices/F_ListinoSpiaggia.h"

namespace prova {
namespace {

// A stored customer with his data; returns his card's Indice.
int AggiungiCliente(Galleria& g)
{
    return g.Aggiungi(S("TabellaAnagrafiche"),
               {{S("CodiceAnagrafica"), S("1")}, {S("RagSociale"), S("ROSSI MARIO")}, {S("Cognome"), S("ROSSI")},
                {S("Nome"), S("MARIO")}, {S("Indirizzo"), S("Via Po 3")}, {S("Cap"), S("47921")},
                {S("Comune"), S("Rimini")}, {S("Provincia"), S("RN")}, {S("Cellulare"), S("333 1234567")}});
}


// A booking of the customer of AggiungiCliente, linked to his card, on one
// place; returns its Indice.
int PrenotazioneDelCliente(Galleria& g, int cliente, int numero, const QString& posto, QDate dal, QDate al,
                           int saldato, double acconto, double totale)
{
    const int p = g.Prenotazione(numero, saldato, acconto, totale);
    g.Apri().Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET IndiceClienteIntestatario = ?,"
                       " RagSocialeClienteIntestatario = ?, CellulareClienteIntestatario = ? WHERE Indice = ?"),
                     {cliente, S("ROSSI MARIO"), S("333 1234567"), p});
    g.RigaPosto(p, S("1"), posto, dal, al);
    g.Nominativo(p, S("ROSSI MARIO"));
    g.Aggiungi(S("TabellaAnagraficheAssociatePrenotazioniSpiaggia"),
               {{S("IndicePrenotazioneAssociata"), p}, {S("IndiceCliente"), cliente}, {S("CodiceAnagrafica"), S("1")},
                {S("RagSociale"), S("ROSSI MARIO")}, {S("Cellulare"), S("333 1234567")},
                {S("ClienteIntestatario"), 1}});
    return p;
}

// Three sectors of the beach, each with its colour.
void Settori(Galleria& g)
{
    for (auto [codice, nome, colore] : {std::tuple{"A", "Prima fila", 0xFF8080}, {"B", "Seconda fila", 0x80FF80},
                                        {"C", "Fondo spiaggia", 0x80C0FF}})
        g.Aggiungi(S("TabellaSettoriSpiaggia"),
                   {{S("CodiceSettore"), S(codice)}, {S("Settore"), S(nome)}, {S("Colore"), double(colore)}});
}

// The main window with a place of the map clicked.
beach::main::F_Spiaggia& Clicca(Galleria& g, const QString& codice, const QString& numero)
{
    auto& f = static_cast<beach::main::F_Spiaggia&>(Mostra<beach::main::F_Spiaggia>(g));
    for (int n = 1; n <= f.Mappa->NumeroArticoliDisegnati(); ++n)
        if (f.Mappa->ArticoliDisegnati(n, 1) == codice && f.Mappa->ArticoliDisegnati(n, 2) == numero)
            f.Mappa->CliccaElemento(beach::map::Matrice::Articolo, n);
    Attendi(10);
    return f;
}

// The top frame and the bottom band of the main window reach past its edges
// so that their borders do not show.
const QStringList BordiSpiaggia = {"quadrato", "linea", "Frame1"};
// With a place clicked, the strip of days below the map shows 31 days for
// every month, the days a month lacks blank.
const QStringList StrisciaGiorni = BordiSpiaggia + QStringList{"giorno(95)"};
// Kept as the layout gives it: the month header is 1020 twips wide and its
// right end lies under day 1, so "SETTEMBRE" at Arial 8 reaches the button's
// bevel (its letters show whole).
const QStringList Settembre = {S("giorno(#): \"SETTEMBRE\" needs # px, the button has #")};

// The layout editor on the fixture's beach, its size read from the settings
// as the program reads them at the start.
ui::Form& Editor(Galleria& g)
{
    core::CaricaConfigurazioni();
    return Mostra<beach::config::F_ConfigurazioneSpiaggia>(g);
}

const bool registrati = RegistraStati({
    {"F_Spiaggia", "", Mostra<beach::main::F_Spiaggia>, BordiSpiaggia},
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
     StrisciaGiorni,
     // The cover hides the information band on purpose while the bookings are several.
     {"Frame5"}, Settembre},
    // One booking of the clicked place: its data in the information band.
    {"F_Spiaggia", "prenotazione",
     [](Galleria& g) -> ui::Form& {
         PrenotazioneDelCliente(g, AggiungiCliente(g), 1, S("3"), D(1, 7), D(20, 7), 0, 50, 240);
         return Clicca(g, S("1"), S("3"));
     },
     StrisciaGiorni, {}, Settembre},
    // The same for a login without full access: no total and no payment state.
    {"F_Spiaggia", "prenotazione-senza-accesso-completo",
     [](Galleria& g) -> ui::Form& {
         const bool completo = core::AccessoCompleto;
         core::AccessoCompleto = false;
         PrenotazioneDelCliente(g, AggiungiCliente(g), 1, S("3"), D(1, 7), D(20, 7), 0, 50, 240);
         auto& f = Clicca(g, S("1"), S("3"));
         core::AccessoCompleto = completo;
         EXPECT_FALSE(f.TotalePrenotazione->Visible());
         EXPECT_FALSE(f.SaldatoNonSaldato->Visible());
         return f;
     },
     StrisciaGiorni, {}, Settembre},
    // "Giorn. Veloce" on a free place: the quick daily booking's panel.
    {"F_Spiaggia", "giornaliero-veloce",
     [](Galleria& g) -> ui::Form& {
         auto& f = Clicca(g, S("1"), S("2"));
         EXPECT_TRUE(f.GiornalieroVeloce->Enabled());
         f.GiornalieroVeloce->fireClick();
         Attendi(10);
         EXPECT_TRUE(f.Frame7->Visible());
         return f;
     },
     StrisciaGiorni, {}, Settembre},
    // "Visualizza > Stagionali" with a seasonal and a short booking.
    {"F_Spiaggia", "stagionali",
     [](Galleria& g) -> ui::Form& {
         const int cliente = AggiungiCliente(g);
         PrenotazioneDelCliente(g, cliente, 1, S("1"), D(1, 6), D(15, 9), 1, 900, 900);
         PrenotazioneDelCliente(g, cliente, 2, S("3"), D(5, 7), D(12, 7), 0, 0, 120);
         auto& f = static_cast<beach::main::F_Spiaggia&>(Mostra<beach::main::F_Spiaggia>(g));
         f.mVisualizzaStagionali->fireClick();
         Attendi(10);
         return f;
     },
     BordiSpiaggia},
    // A new archive laid out through the layout editor: each place whole inside the map.
    {"F_Spiaggia", "archivio-nuovo",
     [](Galleria& g) -> ui::Form& {
         int posti = 0;
         auto& f = MappaArchivioNuovo(g, &posti);
         OgniPostoNellaMappa(f, posti);
         return f;
     },
     BordiSpiaggia},
    // A multiple booking: two places collected with a double click, the panel with "Prenota".
    {"F_Spiaggia", "multipla",
     [](Galleria& g) -> ui::Form& {
         auto& f = static_cast<beach::main::F_Spiaggia&>(Mostra<beach::main::F_Spiaggia>(g));
         f.PrenotazioneMultipla->SetValue(true);
         for (const char* numero : {"1", "2"})
             for (int n = 1; n <= f.Mappa->NumeroArticoliDisegnati(); ++n)
                 if (f.Mappa->ArticoliDisegnati(n, 1) == S("1") && f.Mappa->ArticoliDisegnati(n, 2) == S(numero))
                     f.Mappa->DoppioClickElemento(beach::map::Matrice::Articolo, n);
         Attendi(10);
         EXPECT_TRUE(f.FramePrenotazioneMultipla->Visible());
         EXPECT_TRUE(f.Prenotazione->Enabled());
         EXPECT_TRUE(f.GiornalieroVeloce->Enabled());
         return f;
     },
     StrisciaGiorni, {}, Settembre},
    // "Visualizza > Disponibilità Articoli": the panel in the band.
    {"F_Spiaggia", "disponibilita",
     [](Galleria& g) -> ui::Form& {
         auto& f = static_cast<beach::main::F_Spiaggia&>(Mostra<beach::main::F_Spiaggia>(g));
         f.mVisualizzaDisponibilitaArticoli->fireClick();
         Attendi(10);
         return f;
     },
     BordiSpiaggia,
     // The heading strip lies over the grid's caption row, its words over the columns of figures.
     {"GrigliaDisponibilitaArticoli/Text2"}},
    {"F_ConfigurazioneSpiaggia", "", Editor},
    {"F_SettoriSpiaggia", "", Mostra<beach::config::F_SettoriSpiaggia>},
    // The sectors stored, in their list.
    {"F_SettoriSpiaggia", "settori",
     [](Galleria& g) -> ui::Form& {
         Settori(g);
         return Mostra<beach::config::F_SettoriSpiaggia>(g);
     }},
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
    // The layout editor in its sectors mode, the beach's sectors to paint with.
    {"F_ConfigurazioneSpiaggia", "settori",
     [](Galleria& g) -> ui::Form& {
         Settori(g);
         auto& f = static_cast<beach::config::F_ConfigurazioneSpiaggia&>(Editor(g));
         f.Settori->SetValue(true);
         Attendi(10);
         return f;
     }},
    // A package picked from the list, its contents below, the equipment to add listed.
    {"F_TipologiaPacchettiSpiaggia", "attrezzature",
     [](Galleria& g) -> ui::Form& {
         for (auto [codice, nome] : {std::pair{"LET", "Lettino"}, {"SDR", "Sdraio"}})
             g.Aggiungi(S("TabellaTipologieAttrezzatureSpiaggia"),
                        {{S("CodiceAttrezzatura"), S(codice)}, {S("Attrezzatura"), S(nome)}});
         const int pacchetto = g.Aggiungi(S("TabellaTipologiePacchettiSpiaggia"),
                                          {{S("CodicePacchetto"), S("FAM")}, {S("Pacchetto"), S("Famiglia")}});
         int riga = 0;
         for (auto [codice, nome, qta] : {std::tuple{"LET", "Lettino", 2}, {"SDR", "Sdraio", 1}})
             g.Aggiungi(S("TabellaAssociataTipologiePacchettiSpiaggia"),
                        {{S("IndiceRiga"), ++riga}, {S("IndiceAssociato"), pacchetto}, {S("CodicePacchetto"), S("FAM")},
                         {S("Codice"), S(codice)}, {S("Descrizione"), S(nome)}, {S("Qta"), qta},
                         {S("Tipo"), S("Attrezzatura")}});
         auto& f = static_cast<beach::config::F_TipologiaPacchettiSpiaggia&>(
             Mostra<beach::config::F_TipologiaPacchettiSpiaggia>(g));
         f.Attrezzature->SetValue(true);
         for (int r = 1; r < f.RigheArt->Rows(); ++r)
             if (f.RigheArt->TextMatrix(r, 1) == S("FAM")) {
                 f.RigheArt->SetRow(r);
                 f.RigheArt->SetCol(2);
                 f.RigheArt_Click();
             }
         Attendi(10);
         EXPECT_EQ(f.GrigliaArticoliAttrezzature->Rows(), 3);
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
    // A customer with two bookings, one settled: the card's list of his bookings and their totals.
    {"F_SchedaAnagrafica", "prenotazioni",
     [](Galleria& g) -> ui::Form& {
         const int cliente = AggiungiCliente(g);
         PrenotazioneDelCliente(g, cliente, 1, S("1"), D(1, 7), D(20, 7), 1, 240, 240);
         PrenotazioneDelCliente(g, cliente, 2, S("2"), D(1, 8), D(15, 8), 0, 50, 180);
         auto& f = static_cast<customers::F_SchedaAnagrafica&>(Mostra<customers::F_SchedaAnagrafica>(g));
         f.Blocco().CodiceAnagrafica()->SetText(S("1"));
         f.Blocco().CodiceAnagrafica()->SetFocus();
         test::key(f.Blocco().CodiceAnagrafica(), Qt::Key_Return, S("\r"));
         Attendi(10);
         EXPECT_EQ(f.GrigliaSpiaggia->Rows(), 3);
         return f;
     }},
    // The same with his open booking picked: its place and names below.
    {"F_SchedaAnagrafica", "prenotazione-scelta",
     [](Galleria& g) -> ui::Form& {
         const int cliente = AggiungiCliente(g);
         PrenotazioneDelCliente(g, cliente, 1, S("1"), D(1, 7), D(20, 7), 1, 240, 240);
         const int aperta = PrenotazioneDelCliente(g, cliente, 2, S("2"), D(1, 8), D(15, 8), 0, 50, 180);
         g.Nominativo(aperta, S("ROSSI LUCA"), S("AGGIUNTIVO"));
         auto& f = static_cast<customers::F_SchedaAnagrafica&>(Mostra<customers::F_SchedaAnagrafica>(g));
         f.Blocco().CodiceAnagrafica()->SetText(S("1"));
         f.Blocco().CodiceAnagrafica()->SetFocus();
         test::key(f.Blocco().CodiceAnagrafica(), Qt::Key_Return, S("\r"));
         Attendi(10);
         f.GrigliaSpiaggia->SetRow(1);
         f.GrigliaSpiaggia->SetCol(2);
         f.GrigliaSpiaggia_Click();
         Attendi(10);
         EXPECT_EQ(f.IndicePrenotazioneSpiaggia->Text(), QString::number(aperta));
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
    // A row of a sector's price picked from the list with the mouse: its values in the boxes for editing,
    // the sector's name whole.
    {"F_ListinoSpiaggia", "modifica",
     [](Galleria& g) -> ui::Form& {
         g.Aggiungi(S("TabellaSettoriSpiaggia"), {{S("CodiceSettore"), S("A")}, {S("Settore"), S("Settore Azzurro")},
                                                  {S("Colore"), 0xFF8080}});
         g.Aggiungi(S("TabellaListinoSpiaggia"),
                    {{S("Listino"), S("1")}, {S("Codice"), S("1")}, {S("Descrizione"), S("Ombrellone")},
                     {S("Settore"), S("Settore Azzurro")}, {S("Dal"), D(1, 6)}, {S("Al"), D(15, 9)},
                     {S("Prezzo"), 1234.5}, {S("Iva"), 10}, {S("Giorni"), S("1")}, {S("Tipo"), S("Articolo")}});
         auto& f = static_cast<prices::F_ListinoSpiaggia&>(Mostra<prices::F_ListinoSpiaggia>(g));
         const QRect riga = f.RigheArt->cellRect(1, 3);
         test::userClick(f.RigheArt->viewport(), f.RigheArt->viewport()->mapFrom(f.RigheArt, riga.center()));
         Attendi(10);
         EXPECT_EQ(f.Settore->Text(), S("Settore Azzurro"));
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
