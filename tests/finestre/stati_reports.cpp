// States of the history, planning, situation and statistics windows.
#include "finestre/Galleria.h"

#include "reports/history/F_Planning.h"
#include "reports/history/F_StoricoPrenotazioni.h"
#include "reports/situation/F_StampaSituazione.h"
#include "reports/situation/F_StampeGiornaliere.h"
#include "reports/statistics/F_Statistiche.h"
#include "reports/statistics/StatisticheVendita.h"

namespace prova {
namespace {

using reports::history::F_Planning;
using reports::history::F_StoricoPrenotazioni;
using reports::statistics::F_Statistiche;
using reports::statistics::StatisticheVendita;

// Runs one parameterised statement against the database that the gallery opens. The fixtures use
// it for updates to rows already inserted; the values in p are matched to the question marks by
// position.
void Esegui(Galleria& g, const QString& sql, const db::Params& p)
{
    db::Database d = g.Apri();
    d.Execute(sql, p);
}

// Two bookings of this season with their holders, places, equipment and
// amounts, and one of last season: one settled, one with a deposit.
void Prenotazioni(Galleria& g)
{
    // The row indexes returned here are the customer keys of the bookings below. The first one
    // also decides who gets a mobile number: BIANCHI LUCIA has none, so the windows are also shown
    // with that field empty.
    const int rossi = g.Aggiungi(S("TabellaAnagrafiche"), {{S("CodiceAnagrafica"), S("1")},
                                                           {S("RagSociale"), S("ROSSI MARIO")},
                                                           {S("Cellulare"), S("333 1234567")}});
    const int bianchi = g.Aggiungi(S("TabellaAnagrafiche"), {{S("CodiceAnagrafica"), S("2")},
                                                             {S("RagSociale"), S("BIANCHI LUCIA")}});
    struct Dati {
        int numero;
        QDateTime data;
        // Read as a flag: besides being stored with the booking, it decides whether a settlement
        // date is written.
        int saldato;
        double acconto, totale;
        int cliente;
        const char* nome;
    };
    // Seven placeholders, with the booking's index last. The values passed in the loop must keep
    // this column order.
    const QString imposta = S("UPDATE TabellaPrenotazioniSpiaggia SET DataPrenotazione = ?, AnnoDiRiferimento = ?,"
                              " SaldatoInData = ?, IndiceClienteIntestatario = ?, RagSocialeClienteIntestatario = ?,"
                              " CellulareClienteIntestatario = ? WHERE Indice = ?");
    // Filled in the order of the list below: 0 is this season's settled booking, 1 the one with
    // only a deposit, 2 last season's. The place and equipment rows further down rely on these
    // positions.
    std::vector<int> indici;
    // Number 1 occurs in both seasons, so the number alone does not identify a booking. Everything
    // linked to it uses the index returned on creation.
    for (const Dati& d : {Dati{1, QDateTime(D(2, 6), QTime(9, 0)), 1, 100, 640, rossi, "ROSSI MARIO"},
                          Dati{2, QDateTime(D(20, 6), QTime(11, 30)), 0, 150, 420, bianchi, "BIANCHI LUCIA"},
                          Dati{1, QDateTime(D(5, 6, 2024), QTime(10, 0)), 1, 0, 380, rossi, "ROSSI MARIO"}}) {
        const int p = g.Prenotazione(d.numero, d.saldato, d.acconto, d.totale);
        // A settled booking counts as paid 30 days after it was made, so 2 June gives 2 July. An
        // unsettled one gets an empty QVariant, which leaves the date null.
        Esegui(g, imposta,
               {d.data, d.data.date().year(), d.saldato ? QVariant(d.data.addDays(30)) : QVariant(), d.cliente,
                S(d.nome), d.cliente == rossi ? S("333 1234567") : QString(), p});
        g.Nominativo(p, S(d.nome));
        g.Aggiungi(S("TabellaAnagraficheAssociatePrenotazioniSpiaggia"),
                   {{S("IndicePrenotazioneAssociata"), p}, {S("IndiceCliente"), d.cliente}, {S("RagSociale"), S(d.nome)},
                    {S("Cellulare"), d.cliente == rossi ? S("333 1234567") : QString()}, {S("Telefono"), QString()}});
        indici.push_back(p);
    }
    // Adds a place, then completes the new row. The update finds it by booking and place number,
    // so the insert must come first and a number must not be repeated within one booking, or both
    // rows would take the later description.
    const auto posto = [&](int p, const char* codice, const char* descrizione, const char* numero, QDate dal, QDate al) {
        g.RigaPosto(p, S(codice), S(numero), dal, al);
        Esegui(g, S("UPDATE TabellaMovimentiSpiaggia SET Descrizione = ?, Qta = 1 WHERE IndicePrenotazioneAssociata = ?"
                    " AND Numero = ?"),
               {S(descrizione), p, S(numero)});
    };
    // The planning state looks for this place: umbrella 1, taken from 1 July. Changing its number
    // or dates means changing the search in Planning too.
    posto(indici[0], "1", "Ombrellone", "1", D(1, 7), D(31, 7));
    posto(indici[0], "2", "Lettino", "20", D(1, 7), D(31, 7));
    posto(indici[1], "1", "Ombrellone", "3", D(5, 7), D(20, 7));
    posto(indici[2], "1", "Ombrellone", "2", D(1, 7, 2024), D(15, 8, 2024));
    // Equipment hangs on a place through the article code and number it refers to, so the numbers
    // here must match the umbrellas added above: 1 for the first booking, 3 for the second. Last
    // season's booking gets no equipment.
    for (const auto& [p, numero] : {std::pair{indici[0], "1"}, std::pair{indici[1], "3"}})
        g.Aggiungi(S("TabellaMovimentiSpiaggia"),
                   {{S("IndicePrenotazioneAssociata"), p}, {S("Tipo"), S("Attrezzature")},
                    {S("TipoAttrezzatura"), S("Attrezzatura")}, {S("Descrizione"), S("Sdraio")}, {S("Qta"), 2},
                    {S("CodiceArticolo"), S("SD")}, {S("CodiceArticoloRiferimento"), S("1")},
                    {S("NumeroArticoloRiferimento"), S(numero)}, {S("Dal"), D(1, 7)}, {S("Al"), D(20, 7)}});
}

// A document of each kind the statistics list, with rows of two VAT rates
// and discounts.
void Documenti(Galleria& g)
{
    struct Riga {
        const char* descrizione;
        // The price is net of VAT, and the rate is a percentage: 22 means 22%.
        double qta, prezzo, iva;
    };
    struct Documento {
        const char* tipo;
        QDate data;
        int numero;
        const char* cliente;
        double sconto, scontoMerce;
        std::vector<Riga> righe;
    };
    const std::vector<Documento> documenti = {
        {"Fattura", D(1, 7), 1, "ROSSI MARIO", 5, 0, {{"Ombrellone + 2 Lettini luglio", 1, 520, 22}, {"Cabina", 1, 80, 22}}},
        {"Ricevuta Fiscale", D(3, 7), 12, "BIANCHI LUCIA", 0, 10, {{"Ingresso adulto", 2, 8, 10}}},
        {"D.D.T.", D(8, 7), 4, "BAR DELL'ONDA SAS DI VERDI GIOVANNI & C.", 0, 0, {{"Noleggio lettini", 10, 6, 22}}},
    };
    for (const Documento& d : documenti) {
        // Totals accumulate row by row, each at its own rate. The invoice has 520 + 80 = 600 net
        // and 732 with 22% VAT; the receipt has 2 x 8 = 16 net and 17.60 with 10%. Discounts are
        // stored in the header but not subtracted here.
        double imponibile = 0, totale = 0;
        int numeroRiga = 0;
        for (const Riga& r : d.righe) {
            const double t = r.qta * r.prezzo;
            imponibile += t;
            totale += t * (1 + r.iva / 100);
            // Rows and header share type, date and number, and these three values tie them
            // together. Row numbers start from 1 in each document.
            g.Aggiungi(S("Righe"), {{S("TipoDoc"), S(d.tipo)}, {S("DataDoc"), d.data}, {S("NroDoc"), d.numero},
                                    {S("RigaDoc"), ++numeroRiga}, {S("Descrizione"), S(r.descrizione)}, {S("Qta"), r.qta}, {S("Prezzo"), r.prezzo},
                                    {S("Iva"), r.iva}, {S("Totale"), t}});
        }
        // Written after the rows because its amounts are their sums.
        g.Aggiungi(S("Testate"), {{S("TipoDoc"), S(d.tipo)}, {S("DataDoc"), d.data}, {S("NroDoc"), d.numero},
                                  {S("RagSociale"), S(d.cliente)}, {S("imponibile"), imponibile}, {S("totale"), totale},
                                  {S("ScontoVal"), d.sconto}, {S("ScontoMerceVal"), d.scontoMerce}});
    }
}

// Sets the option, then raises the mouse release that ends a real click, so that code attached to
// the release runs as well as the change of value.
void Scegli(ui::OptionButton* o)
{
    o->SetValue(true);
    o->MouseUp(ui::vbLeftButton, 0, 0, 0);
    Attendi(10);
}

// The check box counterpart of Scegli. It sets the tick rather than toggling it, so a box already
// ticked stays ticked.
void Spunta(ui::CheckBox* c)
{
    c->SetValue(ui::vbChecked);
    c->MouseUp(ui::vbLeftButton, 0, 0, 0);
    Attendi(10);
}

ui::Form& Storico(Galleria& g, bool articoli)
{
    // The bookings are stored before the window opens, so that whatever it loads on opening
    // already finds them.
    Prenotazioni(g);
    F_StoricoPrenotazioni& f = static_cast<F_StoricoPrenotazioni&>(Mostra<F_StoricoPrenotazioni>(g));
    if (articoli)
        Scegli(f.VisualizzaArticoli);
    return f;
}

// The planning with a booked place clicked: its booking, holders and equipment below.
ui::Form& Planning(Galleria& g)
{
    Prenotazioni(g);
    F_Planning& f = static_cast<F_Planning&>(Mostra<F_Planning>(g));
    ui::FlexGrid* griglia = f.Griglia;
    // Column 0 holds the row labels, so the search for the day starts at 1.
    for (int c = 1; c < griglia->Cols(); ++c) {
        // Day 1 comes back with every month, so the letter in row 0 is needed as well as the
        // number in row 2.
        if (griglia->TextMatrix(0, c) != S("L") || griglia->TextMatrix(2, c) != S("1"))
            continue;  // not 1 July
        for (int r = 3; r < griglia->Rows(); ++r)
            if (griglia->TextMatrix(r, 0) == S("N° 1")) {
                // The click carries no position: row and column must be set first. The cell chosen
                // is four columns past 1 July, away from the booking's first day. If no row is
                // labelled N° 1, nothing is clicked and the window is returned without a
                // selection.
                griglia->SetRow(r);
                griglia->SetCol(c + 4);
                griglia->fireClick();
            }
    }
    Attendi(10);
    return f;
}

// The booking statistics with this season and the last compared, on a tab.
ui::Form& Statistiche(Galleria& g, int tab, bool giorni)
{
    Prenotazioni(g);
    F_Statistiche& f = static_cast<F_Statistiche&>(Mostra<F_Statistiche>(g));
    // The kind of statistics is chosen before the years are ticked; index 1 is the one used by the
    // "giorni" states.
    if (giorni) {
        f.TipoStatistiche->SetListIndex(1);
        Attendi(10);
    }
    // One step back on the second year selector, made before both years are enabled, so that the
    // comparison reaches last season's booking.
    f.Meno[1]->fireClick();
    Spunta(f.AbilitaAnno[0]);
    Spunta(f.AbilitaAnno[1]);
    // Tab 0 is used for the chart states and tab 1 for the table states.
    f.SSTab1->SetTab(tab);
    Attendi(10);
    return f;
}

// The takings of this season and the last on a chart in depth.
ui::Form& Grafico3D(Galleria& g, const char* tipo)
{
    // The cast holds because Statistiche returns the F_Statistiche it has just prepared. The chart
    // type is changed only afterwards, with both years already enabled.
    F_Statistiche& f = static_cast<F_Statistiche&>(Statistiche(g, 0, false));
    f.TipoGrafico->SetText(QString::fromUtf8(tipo));
    Attendi(10);
    return f;
}

// The document statistics over every type, in a grouping.
ui::Form& Vendite(Galleria& g, ui::OptionButton* StatisticheVendita::*raggruppamento, bool conSconti)
{
    Documenti(g);
    StatisticheVendita& f = static_cast<StatisticheVendita&>(Mostra<StatisticheVendita>(g));
    f.TuttiDoc->fireClick();
    // The grouping arrives as a pointer to member, because the window, and so its button, does not
    // exist until Mostra has run.
    Scegli(f.*raggruppamento);
    if (conSconti) {
        // Only the values are set here, with no mouse release, so the explicit refresh below is
        // what applies the discount boxes to the list.
        f.CSconto->SetValue(ui::vbChecked);
        f.CScontoVal->SetValue(ui::vbChecked);
        f.Aggiorna_Click();
        Attendi(10);
    }
    return f;
}

// The unit caption lies over the chart's top left corner, as designed: it is
// the value axis's unit and no part of the chart's own drawing.
const QStringList LegendaSulGrafico = {"Grafico/Legenda2"};

// Registration happens while the program's static objects are initialised. LegendaSulGrafico must
// stay defined above, since objects in one source file are initialised in order. Where only the
// fifth field is needed, an empty list holds the fourth one's place.
const bool registrati = RegistraStati({
    {"F_StoricoPrenotazioni", "", Mostra<F_StoricoPrenotazioni>},
    {"F_StoricoPrenotazioni", "prenotazioni", [](Galleria& g) -> ui::Form& { return Storico(g, false); }},
    {"F_StoricoPrenotazioni", "articoli", [](Galleria& g) -> ui::Form& { return Storico(g, true); }},
    {"F_Planning", "", Mostra<F_Planning>},
    {"F_Planning", "prenotazione", [](Galleria& g) -> ui::Form& { return Planning(g); }},
    {"F_StampaSituazione", "", Mostra<reports::situation::F_StampaSituazione>},
    {"F_StampaDettagliataGiornaliera", "", Mostra<reports::situation::F_StampaDettagliataGiornaliera>},
    {"F_StampaSituazioneGiornalieraAttrezzatura", "", Mostra<reports::situation::F_StampaSituazioneGiornalieraAttrezzatura>},
    {"F_Statistiche", "", Mostra<F_Statistiche>, {}, LegendaSulGrafico},
    {"F_Statistiche", "incassi-grafico", [](Galleria& g) -> ui::Form& { return Statistiche(g, 0, false); }, {},
     LegendaSulGrafico},
    {"F_Statistiche", "incassi-tabella", [](Galleria& g) -> ui::Form& { return Statistiche(g, 1, false); }},
    {"F_Statistiche", "giorni-grafico", [](Galleria& g) -> ui::Form& { return Statistiche(g, 0, true); }, {},
     LegendaSulGrafico},
    {"F_Statistiche", "giorni-tabella", [](Galleria& g) -> ui::Form& { return Statistiche(g, 1, true); }},
    {"F_Statistiche", "isogramma-3d", [](Galleria& g) -> ui::Form& { return Grafico3D(g, "Isogramma 3D"); }, {},
     LegendaSulGrafico},
    {"F_Statistiche", "linee-3d", [](Galleria& g) -> ui::Form& { return Grafico3D(g, "Linee 3D"); }, {},
     LegendaSulGrafico},
    {"StatisticheVendita", "", Mostra<StatisticheVendita>},
    {"StatisticheVendita", "lista",
     [](Galleria& g) -> ui::Form& { return Vendite(g, &StatisticheVendita::RaggruppaFatture, true); }},
    {"StatisticheVendita", "totali-per-cliente",
     [](Galleria& g) -> ui::Form& {
         // Starts from the invoice grouping without discounts, then ticks the totals per customer,
         // so this state differs from "lista" in both respects.
         auto& f = static_cast<StatisticheVendita&>(Vendite(g, &StatisticheVendita::RaggruppaFatture, false));
         Spunta(f.TotPerCliente);
         return f;
     }},
    {"StatisticheVendita", "articoli",
     [](Galleria& g) -> ui::Form& { return Vendite(g, &StatisticheVendita::RaggruppaArticoli, false); }},
    {"StatisticheVendita", "iva",
     [](Galleria& g) -> ui::Form& { return Vendite(g, &StatisticheVendita::RaggruppaPerIva, false); }},
});

}  // namespace
}  // namespace prova
