// States of the booking window, its balance dialog and the chooser of the
// bookings of one place.
#include "finestre/Galleria.h"

#include "booking/payments/GrigliaVoci.h"
#include "booking/payments/PartePagamenti.h"
#include "booking/payments/Saldo.h"
#include "booking/record/Apertura.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/F_SelezionaPrenotazione.h"
#include "booking/record/ScritturaPrenotazione.h"
#include "booking/rows/ParteRighe.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/Variabili.h"

namespace prova {
namespace {

// A frame laid over another covers each control of it whole or leaves it
// whole in sight: no control shows cut in half at the frame's edge.
void CopreInteri(ui::Form& f, QWidget* sopra, QWidget* sotto)
{
    const QRect copre = sopra->geometry();
    for (QWidget* w : sotto->findChildren<QWidget*>())
        if (w->isVisibleTo(&f) && dynamic_cast<ui::Control*>(w)) {
            const QRect r(w->parentWidget()->mapTo(sopra->parentWidget(), w->geometry().topLeft()), w->size());
            EXPECT_TRUE(copre.contains(r) || !copre.intersects(r)) << w->objectName().toStdString();
        }
}

using booking::F_PrenotazioneSpiaggia;

QString T(const char* s) { return QString::fromUtf8(s); }

// The booking window on a new booking of umbrella 1 for ten days.
F_PrenotazioneSpiaggia& Nuova(Galleria&)
{
    core::StagionaleDal = T("01/06");
    core::StagionaleAl = T("15/09");
    booking::RegistraAperturePrenotazione();
    F_PrenotazioneSpiaggia& f =
        booking::NuovaPrenotazione({{T("1"), T("1"), T("10/07/2025"), T("20/07/2025")}});
    Attendi(10);
    return f;
}

// Umbrella 1 from 10 to 20 July 2025 with its one priced row, not stored yet.
booking::Prenotazione OmbrelloneUno()
{
    booking::Prenotazione p;
    p.Testata.DataPrenotazione = QDate(2025, 5, 1);
    p.Posti = {{T("1"), T("Ombrellone"), T("1"), T("10/07/2025"), T("20/07/2025")}};
    booking::RigaArticolo r;
    using namespace booking::colonna;
    r[Dal] = T("10/07/2025");
    r[Al] = T("20/07/2025");
    r[TipoAttrezzatura] = T("Articolo");
    r[Listino] = T("1");
    r[CodiceArticolo] = T("1");
    r[Descrizione] = T("Ombrellone");
    r[Qta] = T("1");
    r[PrezzoUnitario] = T("120,00");
    r[Avere] = T("120,00");
    r[IndiceTab] = T("1");
    p.Righe = {r};
    return p;
}

// A booking of umbrella 1 stored through the booking save with one priced
// row, a deposit, a receipt in its history and a linked document; `saldata`
// stores it settled. Returns its Indice.
int PrenotazioneCompleta(Galleria& g, bool saldata = false)
{
    booking::Prenotazione p = OmbrelloneUno();
    if (saldata) {
        p.Testata.Saldato = 1;
        p.Testata.SaldatoInData = QDate(2025, 7, 10);
        p.Testata.DescrizioneSaldo = T("Saldo");
        p.Testata.TipoPagamentoSaldo = T("Ricevuta Fiscale");
    }
    booking::OpzioniScrittura o;
    o.oggi = QDate(2025, 7, 10);
    EXPECT_EQ(booking::ScriviPrenotazione(p, o), booking::EsitoScrittura::Registrata);
    const int indice = p.Testata.Indice;
    const int numero =
        g.Valore(T("SELECT NumeroPrenotazione FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toInt();
    g.Aggiungi(T("TabellaMovimentiSpiaggia"), {{T("IndicePrenotazioneAssociata"), indice}, {T("Tipo"), T("Acconto")},
                                               {T("Data"), QDate(2025, 7, 5)}, {T("Descrizione"), T("Acconto")},
                                               {T("Dare"), 50}, {T("TipoPagamento"), T("Ricevuta Fiscale")}});
    if (saldata)
        g.Aggiungi(T("TabellaMovimentiSpiaggia"), {{T("IndicePrenotazioneAssociata"), indice}, {T("Tipo"), T("Acconto")},
                                                   {T("Data"), QDate(2025, 7, 10)}, {T("Descrizione"), T("Saldo")},
                                                   {T("Dare"), 70}, {T("TipoPagamento"), T("Ricevuta Fiscale")}});
    g.Apri().Execute(T("UPDATE TabellaPrenotazioniSpiaggia SET TotaleAcconto = ? WHERE Indice = ?"),
                     {saldata ? 120 : 50, indice});
    const int totale = g.Aggiungi(T("TabellaScontriniEmessi"),
                                  {{T("IndicePrenotazioneAssociata"), indice},
                                   {T("TipoScontrino"), T("PrenotazioneSpiaggia")}, {T("Tipo"), T("TOTALE SCONTRINO")},
                                   {T("DataScontrino"), QDate(2025, 7, 5)}, {T("Descrizione"), T("Scontrino")},
                                   {T("NumeroRiga"), 0}, {T("ImportoScontrino"), 50}});
    g.Apri().Execute(T("UPDATE TabellaScontriniEmessi SET IndiceScontrinoAssociato = ? WHERE Indice = ?"),
                     {totale, totale});
    g.Aggiungi(T("Testate"), {{T("TipoDoc"), T("Ricevuta Fiscale")}, {T("DataDoc"), QDate(2025, 7, 5)},
                              {T("NroDoc"), 7}, {T("Totale"), 50},
                              {T("TipoPrenotazioneRiferimento"), T("Prenotazione Spiaggia")},
                              {T("NumeroPrenotazioneRiferimento"), numero},
                              {T("DataPrenotazioneRiferimento"), QDate(2025, 5, 1)}});
    return indice;
}

F_PrenotazioneSpiaggia& Caricata(Galleria& g, bool saldata = false)
{
    core::StagionaleDal = T("01/06");
    core::StagionaleAl = T("15/09");
    booking::RegistraAperturePrenotazione();
    const int indice = PrenotazioneCompleta(g, saldata);
    EXPECT_TRUE(booking::ApriPrenotazione(indice));
    Attendi(10);
    auto& f = ui::Forms::get<F_PrenotazioneSpiaggia>();
    EXPECT_EQ(f.Pagamenti->GrigliaAcconto->Rows(), saldata ? 3 : 2);
    EXPECT_EQ(f.Pagamenti->GrigliaScontrino->Rows(), 2);
    EXPECT_EQ(f.Pagamenti->GrigliaDocumentiCollegati->Rows(), 2);
    return f;
}

// A booking as an operator keeps it: umbrella 1 for ten days, its holder
// from a customer card with a second name, an expense and a deposit, saved
// through the booking save and opened as the map opens it.
F_PrenotazioneSpiaggia& Intestata(Galleria& g)
{
    core::StagionaleDal = T("01/06");
    core::StagionaleAl = T("15/09");
    booking::RegistraAperturePrenotazione();
    booking::Prenotazione p = OmbrelloneUno();
    p.Intestatario.CodiceAnagrafica = T("1");
    p.Intestatario.RagSociale = T("ROSSI MARIO");
    p.Intestatario.Cognome = T("ROSSI");
    p.Intestatario.Nome = T("MARIO");
    p.Intestatario.Indirizzo = T("Via Po 3");
    p.Intestatario.Cap = T("47921");
    p.Intestatario.Citta = T("Rimini");
    p.Intestatario.Provincia = T("RN");
    p.Intestatario.Cellulare = T("333 1234567");
    p.Intestatario.IndiceCliente =
        g.Aggiungi(T("TabellaAnagrafiche"), {{T("CodiceAnagrafica"), T("1")}, {T("RagSociale"), T("ROSSI MARIO")},
                                             {T("Cognome"), T("ROSSI")}, {T("Nome"), T("MARIO")},
                                             {T("Indirizzo"), T("Via Po 3")}, {T("Cap"), T("47921")},
                                             {T("Comune"), T("Rimini")}, {T("Provincia"), T("RN")},
                                             {T("Cellulare"), T("333 1234567")}});
    p.Testata.RagSocialeClienteIntestatario = p.Intestatario.RagSociale;
    p.Testata.CellulareClienteIntestatario = p.Intestatario.Cellulare;
    p.Nominativi = {{T("ROSSI LUCA"), T("333 7654321")}};
    p.Spese = {{T("10/07/2025"), T("Cassetta di sicurezza"), T("10,00")}};
    p.Acconti = {{T("05/07/2025"), T("Acconto"), T("50,00"), T("Contanti")}};
    // The totals as the window's save writes them.
    p.Testata.Totale = 130;
    p.Testata.TotaleAcconto = 50;
    booking::OpzioniScrittura o;
    o.oggi = QDate(2025, 7, 10);
    EXPECT_EQ(booking::ScriviPrenotazione(p, o), booking::EsitoScrittura::Registrata);
    EXPECT_TRUE(booking::ApriPrenotazione(p.Testata.Indice));
    Attendi(10);
    auto& f = ui::Forms::get<F_PrenotazioneSpiaggia>();
    EXPECT_EQ(f.Pagamenti->GrigliaAcconto->Rows(), 2);
    return f;
}

// The receipt and document panel prepared for a deposit or for the balance.
F_PrenotazioneSpiaggia& Pannello(Galleria& g, bool saldo)
{
    F_PrenotazioneSpiaggia& f = Caricata(g);
    ui::OptionButton* o = saldo ? f.Pagamenti->EmettiSaldo : f.Pagamenti->EmettiAcconto;
    o->SetValue(true);
    if (saldo)
        f.Pagamenti->P().EmettiSaldo_MouseUp();
    else
        f.Pagamenti->P().EmettiAcconto_MouseUp();
    f.Pagamenti->ImportoRicevutaDaEmettere->SetText(T("70,00"));
    Attendi(10);
    return f;
}

// Overlays of the booking window made on purpose, in every state.
const QStringList Sopra = {
    // Until the booking is settled, "SALDA  PRENOTAZIONE ..." stands over the
    // settled mark and its date, which show once it is pressed.
    T("Saldato/SaldaPrenotazione"), T("SaldatoInData/SaldaPrenotazione"), T("CSaldato/SaldaPrenotazione"),
    // While the booking has never been saved, the cover lies over the whole
    // receipt and document panel, so that nothing can be issued for it.
    T("NascondiMostraCreaDocSco"),
};

// The same, with the place panel open over the rows frame, or over the place.
QStringList ConPannelloPosto()
{
    return Sopra + QStringList{T("Frame9/FrameAggiungiArticolo"), T("FArticoliPrenotati/FrameAggiungiArticolo")};
}

const bool registrati = RegistraStati({
    {"F_PrenotazioneSpiaggia", "", Mostra<F_PrenotazioneSpiaggia>, {}, Sopra},
    {"F_PrenotazioneSpiaggia", "nuova", [](Galleria& g) -> ui::Form& { return Nuova(g); }, {}, Sopra},
    // A new booking with its umbrella's row priced from the price list and
    // an expense registered from the expense line, on the expenses' tab.
    {"F_PrenotazioneSpiaggia", "spese",
     [](Galleria& g) -> ui::Form& {
         g.Aggiungi(T("TabellaListinoSpiaggia"),
                    {{T("Listino"), T("1")}, {T("Codice"), T("1")}, {T("Descrizione"), T("Ombrellone")},
                     {T("Dal"), QDate(2025, 6, 1)}, {T("Al"), QDate(2025, 9, 15)}, {T("Prezzo"), 12},
                     {T("Iva"), 22}, {T("Giorni"), T("1")}, {T("Settore"), QString()}, {T("Tipo"), T("Articolo")}});
         core::ListinoProposto = T("1");
         F_PrenotazioneSpiaggia& f = Nuova(g);
         booking::rows::ParteRighe& r = *f.Righe;
         r.Codice->SetText(T("1"));
         int invio = ui::vbKeyReturn;
         r.Codice_KeyPress(invio);
         r.Ins_Click();
         const double riga = core::NumeroDaTesto(r.RigheArt->TextMatrix(1, booking::colonna::Avere));
         EXPECT_GT(riga, 0);
         f.SSTabSpese->SetTab(1);
         const booking::payments::GrigliaVoci::Controlli& s = f.Pagamenti->P().Spese().C();
         s.data->SetText(T("11/07/2025"));
         s.descrizioneTesto->SetText(T("Cassetta di sicurezza"));
         s.importo->SetText(T("10"));
         f.Pagamenti->P().Spese().Registra_Click();
         Attendi(10);
         EXPECT_EQ(s.griglia->TextMatrix(1, 2), T("10,00"));
         EXPECT_EQ(f.Totale->Text(), core::FormattaImporto(riga + 10));
         return f;
     },
     {}, Sopra},
    {"F_PrenotazioneSpiaggia", "aggiungi-posto",
     [](Galleria& g) -> ui::Form& {
         F_PrenotazioneSpiaggia& f = Nuova(g);
         f.SelezionaTab(f.TabArticoli->TabCount());
         Attendi(10);
         // The panel hides every control of the place shown before: none peeks out below it.
         CopreInteri(f, f.FrameAggiungiArticolo, f.FrameArticolo);
         return f;
     },
     {}, ConPannelloPosto()},
    {"F_PrenotazioneSpiaggia", "modifica-posto",
     [](Galleria& g) -> ui::Form& {
         F_PrenotazioneSpiaggia& f = Nuova(g);
         f.SelezionaTab(1);
         f.ModificaArticolo_Click();
         Attendi(10);
         // The panel covers the rows grid whole, down to its foot.
         CopreInteri(f, f.FrameAggiungiArticolo, f.Frame9);
         return f;
     },
     {}, ConPannelloPosto()},
    {"F_PrenotazioneSpiaggia", "caricata", [](Galleria& g) -> ui::Form& { return Caricata(g); }, {}, Sopra},
    {"F_PrenotazioneSpiaggia", "intestata", [](Galleria& g) -> ui::Form& { return Intestata(g); }, {}, Sopra},
    // The same on the expenses' tab.
    {"F_PrenotazioneSpiaggia", "intestata-spese",
     [](Galleria& g) -> ui::Form& {
         F_PrenotazioneSpiaggia& f = Intestata(g);
         f.SSTabSpese->SetTab(1);
         Attendi(10);
         return f;
     },
     {}, Sopra},
    // With a fiscal register the second settle button shows too.
    {"F_PrenotazioneSpiaggia", "salda-con-scontrino",
     [](Galleria& g) -> ui::Form& {
         F_PrenotazioneSpiaggia& f = Caricata(g);
         core::MisuratoreFiscaleCollegato = true;
         f.Pagamenti->ColoraSaldato();
         core::MisuratoreFiscaleCollegato = false;
         Attendi(10);
         return f;
     },
     {}, Sopra},
    {"F_PrenotazioneSpiaggia", "acconto", [](Galleria& g) -> ui::Form& { return Pannello(g, false); }, {}, Sopra},
    {"F_PrenotazioneSpiaggia", "saldo", [](Galleria& g) -> ui::Form& { return Pannello(g, true); }, {}, Sopra},
    // The document frame opens over the booked places, as the window places it.
    {"F_PrenotazioneSpiaggia", "documento",
     [](Galleria& g) -> ui::Form& {
         F_PrenotazioneSpiaggia& f = Pannello(g, true);
         f.Pagamenti->P().EmettiDocumento_Click();
         Attendi(10);
         EXPECT_TRUE(f.Ctl<ui::Frame>(T("FrameCreaDoc"))->Visible());
         CopreInteri(f, f.FrameCreaDoc, f.FrameArticolo);
         return f;
     },
     {}, Sopra + QStringList{T("FArticoliPrenotati/FrameCreaDoc")}},
    {"F_PrenotazioneSpiaggia", "saldata", [](Galleria& g) -> ui::Form& { return Caricata(g, true); }, {}, Sopra},
    // With the key reader in use, the key frame in place of its picture.
    {"F_PrenotazioneSpiaggia", "chiave",
     [](Galleria& g) -> ui::Form& {
         core::AbilitaGestioneLettoreChiaviElettroniche = true;
         F_PrenotazioneSpiaggia& f = Caricata(g);
         core::AbilitaGestioneLettoreChiaviElettroniche = false;
         EXPECT_TRUE(f.FrameGestioneSchedaElettronica->Visible());
         return f;
     },
     {}, Sopra},
    // A login without full access: a picture in place of the payment frames,
    // over the whole payments area; the settlement, the invoiced reference,
    // the key and the reconfirmation stand above it.
    {"F_PrenotazioneSpiaggia", "senza-accesso-completo",
     [](Galleria& g) -> ui::Form& {
         const bool completo = core::AccessoCompleto;
         core::AccessoCompleto = false;
         F_PrenotazioneSpiaggia& f = Caricata(g);
         core::AccessoCompleto = completo;
         EXPECT_TRUE(f.Picture3->Visible());
         // The settlement and the invoiced frame stay in sight above the cover.
         for (QWidget* sopra : {static_cast<QWidget*>(f.Frame3), static_cast<QWidget*>(f.FrameFatturato)}) {
             QWidget* visto = sopra->parentWidget()->childAt(sopra->geometry().center());
             EXPECT_TRUE(visto == sopra || sopra->isAncestorOf(visto)) << sopra->objectName().toStdString();
         }
         return f;
     },
     {}, Sopra + QStringList{T("Picture3")}},
    // As "SALDA  PRENOTAZIONE ..." opens it: today's date, "Saldo", the payment type used last.
    {"F_PrenotazioneSpiaggiaSaldo", "",
     [](Galleria& g) -> ui::Form& {
         core::ScriviVariabileStringa(booking::payments::ChiaveTipoPagamentoSaldo, T("Ricevuta Fiscale"));
         auto& f = ui::Forms::get<booking::payments::F_PrenotazioneSpiaggiaSaldo>();
         f.SaldatoInData->SetText(T("10/07/2025"));
         f.DescrizioneSaldo->SetText(T("Saldo"));
         Mostra<booking::payments::F_PrenotazioneSpiaggiaSaldo>(g);
         EXPECT_EQ(f.TipoPagamentoSaldo->Text(), T("Ricevuta Fiscale"));
         return f;
     }},
    {"F_SelezionaPrenotazione", "", Mostra<booking::F_SelezionaPrenotazione>},
    {"F_SelezionaPrenotazione", "elenco",
     [](Galleria& g) -> ui::Form& {
         for (int n : {1, 2}) {
             const int p = g.Prenotazione(n);
             g.RigaPosto(p, T("1"), T("1"), QDate(2025, 7, n == 1 ? 1 : 11), QDate(2025, 7, n == 1 ? 10 : 20));
             g.Nominativo(p, n == 1 ? T("ROSSI MARIO") : T("BIANCHI ANNA"));
         }
         auto& c = ui::Forms::get<booking::F_SelezionaPrenotazione>();
         c.CodiceArticolo->SetText(T("1"));
         c.NumeroArticolo->SetText(T("1"));
         c.Dal->SetText(T("01/07/2025"));
         c.Al->SetText(T("31/07/2025"));
         c.Aggiorna_Click();
         c.Show();
         Attendi(10);
         return c;
     }},
});

}  // namespace
}  // namespace prova
