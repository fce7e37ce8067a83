// The rows side of the booking window, driven headless through its controls
// and handlers: row entry, prices, totals, proposed items, the holder and the
// additional names, and all of it saved and read back through the booking
// save.
#include "booking/payments/PartePagamenti.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/GiornalieroVeloce.h"
#include "booking/rows/ControlloRiga.h"
#include "booking/rows/ParteRighe.h"
#include "booking/rows/PrezzoRiga.h"
#include "booking/rows/RigaPrenotazione.h"
#include "booking/rows/TotaliPrenotazione.h"
#include "customers/BloccoCliente.h"

#include "ProvaRighe.h"
#include "support/ui_input.h"

using booking::F_PrenotazioneSpiaggia;
using booking::rows::ParteRighe;
using prova::S;
namespace colonna = booking::colonna;

namespace {

// The settled-booking message (its first line) with the information icon.
void AttesoBloccoSaldati(const TestDialogs& d)
{
    EXPECT_TRUE(d.Last().text.startsWith(S("Operazione non possibile in quanto la prenotazione risulta saldata.")));
    EXPECT_EQ(d.Last().icon, ui::vbInformation);
}

class FinestraRighe : public prova::ProvaRighe {
protected:
    void SetUp() override
    {
        ProvaRighe::SetUp();
        CatalogoEMappa();
        // Equipment prices of list 1, any sector; the umbrella's by sector.
        Prezzo(S("LET"), QDate(2026, 6, 1), QDate(2026, 8, 31), 5, S("1"), {}, S("Attrezzatura"));
        Prezzo(S("SDR"), QDate(2026, 6, 1), QDate(2026, 8, 31), 3, S("1"), {}, S("Attrezzatura"));
        Prezzo(S("OMB"), QDate(2026, 6, 1), QDate(2026, 8, 31), 70, S("7"), S("Prima fila"));
        core::ListinoProposto = S("1");
    }

    // A new booking of the places given as type code and number, July 2026.
    F_PrenotazioneSpiaggia& Nuova(std::initializer_list<std::pair<const char*, const char*>> posti)
    {
        int i = 1;
        for (const auto& [codice, numero] : posti)
            core::ArticoliSelezionati[static_cast<size_t>(i++)] = {S(codice), S(numero), S("01/07/2026"),
                                                                   S("31/07/2026")};
        F_PrenotazioneSpiaggia& f = ui::Forms::get<F_PrenotazioneSpiaggia>();
        f.Show();
        return f;
    }

    ParteRighe& R(F_PrenotazioneSpiaggia& f) { return *f.Righe; }

    // Fills the editor line with an equipment row and puts it in.
    void Riga(F_PrenotazioneSpiaggia& f, const char* descrizione, const char* qta, const char* dal = "01/07/2026",
              const char* al = "10/07/2026")
    {
        ParteRighe& r = R(f);
        r.TipoAttrezzatura->SetText(S("Attrezzatura"));
        r.DalAttrezzatura->SetText(S(dal));
        r.AlAttrezzatura->SetText(S(al));
        r.Qta->SetText(S(qta));
        r.Descrizione->SetText(S(descrizione));
        r.Descrizione_Click();
        r.Ins_Click();
    }

    QStringList Colonna(F_PrenotazioneSpiaggia& f, int c)
    {
        QStringList l;
        for (int r = 1; r < R(f).RigheArt->Rows(); ++r)
            l << R(f).RigheArt->TextMatrix(r, c);
        return l;
    }
};

}  // namespace

TEST_F(FinestraRighe, ControlliDellaRigaNelLoroOrdine)
{
    F_PrenotazioneSpiaggia& f = Nuova({{"OMB", "1"}});
    ParteRighe& r = R(f);
    r.TipoAttrezzatura->SetText(S("Attrezzatura"));
    r.DalAttrezzatura->SetText(S("01/07/2026"));
    r.AlAttrezzatura->SetText(S("01/08/2026"));
    dialoghi->Answer(ui::vbOK, S("Valorizzare correttamente la data. (Intervallo compreso tra 01/07/2026 e 31/07/2026)"));
    r.Ins_Click();
    r.AlAttrezzatura->SetText(S("10/07/2026"));
    dialoghi->Answer(ui::vbOK, S("Inserire una descrizione"));
    r.Ins_Click();
    r.Descrizione->SetText(S("Lettino"));
    r.Qta->SetText(S("0"));
    dialoghi->Answer(ui::vbOK, S("Valorizzare campo Qtà"));
    r.Ins_Click();
    EXPECT_EQ(r.RigheArt->Rows(), 1);
    // Settled: the information box, no row.
    f.Saldato->SetValue(ui::vbChecked);
    r.Qta->SetText(S("1"));
    dialoghi->Answer(ui::vbOK);
    r.Ins_Click();
    AttesoBloccoSaldati(*dialoghi);
    EXPECT_EQ(r.RigheArt->Rows(), 1);
    f.Saldato->SetValue(ui::vbUnchecked);
    // An inverted period is swapped and goes in.
    r.DalAttrezzatura->SetText(S("20/07/2026"));
    r.AlAttrezzatura->SetText(S("10/07/2026"));
    r.Ins_Click();
    ASSERT_EQ(r.RigheArt->Rows(), 2);
    EXPECT_EQ(r.RigheArt->TextMatrix(1, colonna::Dal), S("10/07/2026"));
    EXPECT_EQ(r.RigheArt->TextMatrix(1, colonna::Al), S("20/07/2026"));
    EXPECT_EQ(r.RigheArt->TextMatrix(1, colonna::IndiceTab), S("1"));
    EXPECT_TRUE(f.PrenotazioneModificata);
    // The line keeps period (as swapped) and type; the rest is empty, the list proposed.
    EXPECT_EQ(r.DalAttrezzatura->Text(), S("10/07/2026"));
    EXPECT_EQ(r.TipoAttrezzatura->Text(), S("Attrezzatura"));
    EXPECT_EQ(r.Descrizione->Text(), QString());
    EXPECT_EQ(r.Listino->Text(), S("1"));
    EXPECT_EQ(dialoghi->Pending(), 0);
}

// A unit price or a quantity typed beyond what the archive holds as an amount
// is refused with the focus on its box; the rows grid stays as it was.
TEST_F(FinestraRighe, UnPrezzoOUnaQuantitaOltreGliImportiNonEntraNellaGriglia)
{
    F_PrenotazioneSpiaggia& f = Nuova({{"OMB", "1"}});
    ParteRighe& r = R(f);
    r.PrezzoUnitario->widget()->window()->activateWindow();
    QApplication::processEvents();
    const auto scrivi = [&](ui::TextBox* box, const QString& testo) {
        box->SetText({});
        box->SetFocus();
        test::type(box->widget(), testo);
    };
    const struct {
        const char* qta;
        const char* prezzo;
        QString messaggio;
        ui::TextBox* focus;
    } casi[] = {{"1", "99999999999999999", booking::rows::MessaggioPrezzoUnitario, r.PrezzoUnitario},
                {"1000", "1000000000000", booking::rows::MessaggioPrezzoUnitario, r.PrezzoUnitario},
                {"1e300", "5", booking::rows::MessaggioQta, r.Qta}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.prezzo);
        r.TipoAttrezzatura->SetText(S("Attrezzatura"));
        r.DalAttrezzatura->SetText(S("01/07/2026"));
        r.AlAttrezzatura->SetText(S("10/07/2026"));
        r.Descrizione->SetText(S("Lettino"));
        r.Qta->SetText(S(c.qta));
        scrivi(r.PrezzoUnitario, S(c.prezzo));
        dialoghi->Answer(ui::vbOK, c.messaggio);
        test::key(r.PrezzoUnitario->widget(), Qt::Key_Return, S("\r"));  // Enter puts the line in
        EXPECT_EQ(dialoghi->Pending(), 0);
        EXPECT_EQ(r.RigheArt->Rows(), 1);
        EXPECT_EQ(QApplication::focusWidget(), c.focus->widget());
    }
    scrivi(r.PrezzoUnitario, S("922337203685477"));  // "." would be typed as ","
    r.Qta->SetText(S("1"));
    test::key(r.PrezzoUnitario->widget(), Qt::Key_Return, S("\r"));
    ASSERT_EQ(r.RigheArt->Rows(), 2);
    EXPECT_EQ(r.RigheArt->TextMatrix(1, colonna::PrezzoUnitario), S("922.337.203.685.477,00"));
}

TEST_F(FinestraRighe, RigaTornaAlSuoPostoOInFondo)
{
    F_PrenotazioneSpiaggia& f = Nuova({{"OMB", "1"}});
    ParteRighe& r = R(f);
    Riga(f, "Lettino", "1");
    Riga(f, "Sdraio", "2");
    Riga(f, "Lettino", "3");
    EXPECT_EQ(Colonna(f, colonna::Qta), (QStringList{S("1"), S("2"), S("3")}));
    // The middle row out and back: position 2.
    r.RigheArt->SetRow(2);
    r.RigheArt_DblClick();
    EXPECT_TRUE(r.RigaInModifica);
    EXPECT_EQ(r.RigheArt->Rows(), 3);
    EXPECT_EQ(Colonna(f, colonna::IndiceRiga), (QStringList{S("1"), S("2")}));
    EXPECT_EQ(r.Descrizione->Text(), S("Sdraio"));
    EXPECT_EQ(r.Prezzo->Text(), S("60,00"));
    EXPECT_EQ(f.Totale->Text(), S("200,00"));  // the row out counts no more
    r.Qta->SetText(S("4"));
    EXPECT_EQ(r.Prezzo->Text(), S("120,00"));
    r.Ins_Click();
    EXPECT_FALSE(r.RigaInModifica);
    EXPECT_EQ(Colonna(f, colonna::Qta), (QStringList{S("1"), S("4"), S("3")}));
    // The last row out and back: the end.
    r.RigheArt->SetRow(3);
    r.RigheArt_DblClick();
    r.Ins_Click();
    EXPECT_EQ(Colonna(f, colonna::Qta), (QStringList{S("1"), S("4"), S("3")}));
    // A row taken out and dropped with "C": gone; clicks highlight nothing until a row goes in.
    r.RigheArt->SetRow(1);
    r.RigheArt_DblClick();
    r.Command3_Click();
    EXPECT_EQ(Colonna(f, colonna::Qta), (QStringList{S("4"), S("3")}));
    r.RigheArt->SetRow(1);
    r.RigheArt_Click();
    EXPECT_NE(r.RigheArt->CellBackColorAt(1, colonna::Descrizione), booking::rows::ColoreEvidenziata);
}

TEST_F(FinestraRighe, PrezzoDalListinoEAggiornaPrezzo)
{
    F_PrenotazioneSpiaggia& f = Nuova({{"OMB", "1"}});
    ParteRighe& r = R(f);
    // The place's sector is the price's: 10 days at the daily share of 7 days.
    r.TipoAttrezzatura->SetText(S("Articolo"));
    EXPECT_EQ(r.Settore->Text(), S("Prima fila"));
    r.DalAttrezzatura->SetText(S("01/07/2026"));
    r.AlAttrezzatura->SetText(S("10/07/2026"));
    r.Descrizione->SetText(S("Ombrellone"));
    r.Descrizione_Click();
    EXPECT_EQ(r.Codice->Text(), S("OMB"));
    EXPECT_EQ(r.Qta->Text(), S("1"));
    EXPECT_EQ(r.PrezzoUnitario->Text(), S("100,00"));
    EXPECT_EQ(r.Prezzo->Text(), S("100,00"));
    // A day without a price: the message line shows, the grid makes room.
    r.AlAttrezzatura->SetText(S("02/09/2026"));
    r.Qta->SetText(QString());
    r.Command18_Click();
    EXPECT_EQ(r.Qta->Text(), S("1"));
    EXPECT_EQ(r.Messaggio->Text(), booking::rows::MessaggioPrezzoMancante + S("02/09/2026"));
    EXPECT_TRUE(r.Messaggio->Visible());
    EXPECT_NEAR(r.RigheArt->Height(), 1625, 15);  // the line's height and 40 less, to the pixel
    // Equipment has no sector; a typed code fills name and price.
    r.TipoAttrezzatura->SetText(S("Attrezzatura"));
    EXPECT_EQ(r.Settore->Text(), QString());
    EXPECT_FALSE(r.Messaggio->Visible());
    r.AlAttrezzatura->SetText(S("10/07/2026"));
    r.Codice->SetText(S("SDR"));
    int invio = ui::vbKeyReturn;
    r.Codice_KeyPress(invio);
    EXPECT_EQ(r.Descrizione->Text(), S("Sdraio"));
    EXPECT_EQ(r.PrezzoUnitario->Text(), S("30,00"));
    // "Aggiorna Prezzo" without a name.
    r.Descrizione->SetText(QString());
    dialoghi->Answer(ui::vbOK, S("Attenzione nessun articolo selezionato!"));
    r.Command18_Click();
}

TEST_F(FinestraRighe, TotaliAbbuonoEDaIncassare)
{
    F_PrenotazioneSpiaggia& f = Nuova({{"OMB", "1"}, {"CAB", "1"}});
    ParteRighe& r = R(f);
    EXPECT_EQ(f.Totale->Text(), S("0,00"));
    EXPECT_EQ(r.AncoraPaPagare->BackColor(), booking::rows::ColoreNulla);
    Riga(f, "Lettino", "2");   // 2 x 10 days x 5 = 100
    f.SelezionaTab(2);
    EXPECT_EQ(f.Totale->Text(), S("100,00"));  // rows of the other tab count
    EXPECT_EQ(r.LabelArticoliPrenotati->Caption(), S("ARTICOLI PRENOTATI ... Tot. € 100,00"));
    f.Abbuono->SetText(S("20"));
    r.Abbuono_KeyUp();
    EXPECT_EQ(f.Totale->Text(), S("80,00"));
    EXPECT_EQ(r.AncoraPaPagare->Text(), S("80,00"));
    EXPECT_EQ(r.AncoraPaPagare->BackColor(), booking::rows::ColoreDaPagare);
    f.TotaleAcconto->SetText(S("30,00"));
    r.CalcolaTotale_Click();
    EXPECT_EQ(r.AncoraPaPagare->Text(), S("50,00"));
    EXPECT_EQ(r.AncoraPaPagare->BackColor(), booking::rows::ColoreParziale);
    r.Abbuono_LostFocus();
    EXPECT_EQ(f.Abbuono->Text(), S("20,00"));
    // Settled: empty and green, and the discount refuses typing.
    f.Saldato->SetValue(ui::vbChecked);
    r.CalcolaTotale_Click();
    EXPECT_EQ(r.AncoraPaPagare->Text(), QString());
    EXPECT_EQ(r.AncoraPaPagare->BackColor(), booking::rows::ColoreSaldato);
    dialoghi->Answer(ui::vbOK);
    r.Abbuono_GotFocus();
    AttesoBloccoSaldati(*dialoghi);
    EXPECT_TRUE(f.Abbuono->Locked());
}

TEST_F(FinestraRighe, ProposteAllaPrimaAttivazioneUnaVolta)
{
    Aggiungi(S("TabellaArticoliProposti"), {{S("CodiceArticolo"), S("OMB")}, {S("Tipo"), S("Attrezzatura")},
                                            {S("CodiceArticoloProposto"), S("LET")},
                                            {S("ArticoloProposto"), S("Lettino vecchio")}, {S("Qta"), 2}});
    core::InserimentoAutomaticoProposti = true;
    F_PrenotazioneSpiaggia& f = Nuova({{"OMB", "1"}, {"CAB", "1"}, {"OMB", "2"}});
    ParteRighe& r = R(f);
    // Each umbrella got its row with its own place; the cabin has none (no message).
    EXPECT_EQ(Colonna(f, colonna::IndiceTab), (QStringList{S("1"), S("3")}));
    EXPECT_EQ(Colonna(f, colonna::CodiceArticolo), (QStringList{S("LET"), S("LET")}));
    EXPECT_EQ(Colonna(f, colonna::Descrizione).front(), S("Lettino vecchio"));
    EXPECT_EQ(Colonna(f, colonna::Avere).front(), S("310,00"));  // 2 x 31 days x 5
    EXPECT_EQ(f.TabSelezionato(), 1);
    EXPECT_FALSE(f.PrenotazioneModificata);
    EXPECT_TRUE(r.ProponiArticoli->Visible());
    // Another activation adds nothing.
    f.Hide();
    f.Show();
    EXPECT_EQ(r.RigheArt->Rows(), 3);
    // The button, with the setting off, names the place without a proposal.
    core::InserimentoAutomaticoProposti = false;
    dialoghi->Answer(ui::vbOK, S("Attenzione per l'articolo: Cabina non è stata configurata alcuna proposta!"));
    r.ProponiArticoli_Click();
    EXPECT_EQ(r.RigheArt->Rows(), 5);
    f.SelezionaTab(2);
    EXPECT_FALSE(r.ProponiArticoli->Visible());
}

TEST_F(FinestraRighe, SaldoDelGiornalieroVeloceUnaRiga)
{
    Aggiungi(S("TabellaArticoliProposti"), {{S("CodiceArticolo"), S("OMB")}, {S("Tipo"), S("Attrezzatura")},
                                            {S("CodiceArticoloProposto"), S("LET")},
                                            {S("ArticoloProposto"), S("Lettino")}, {S("Qta"), 1}});
    core::GiornalieroVeloceInCorso = true;
    booking::GiornalieroVelocePagato = true;
    core::InserimentoAutomaticoPropostiGV = true;
    core::InserimentoAutomaticoProposti = true;
    F_PrenotazioneSpiaggia* f = &Nuova({{"OMB", "1"}, {"OMB", "2"}});
    ui::FlexGrid* acconti = f->Pagamenti->GrigliaAcconto;
    // One "Saldo" row for the final total, not one per proposal.
    ASSERT_EQ(acconti->Rows(), 2);
    EXPECT_EQ(acconti->TextMatrix(1, 1), S("Saldo"));
    EXPECT_EQ(acconti->TextMatrix(1, 2), S("310"));
    EXPECT_EQ(f->Totale->Text(), S("310,00"));
    EXPECT_EQ(acconti->TextMatrix(1, 3), S("Ricevuta"));

    // A quick booking not paid: the same rows, no "Saldo" row.
    booking::GiornalieroVelocePagato = false;
    ASSERT_TRUE(ui::Forms::Unload<F_PrenotazioneSpiaggia>());
    f = &Nuova({{"OMB", "1"}, {"OMB", "2"}});
    EXPECT_EQ(f->Totale->Text(), S("310,00"));
    EXPECT_EQ(f->Pagamenti->GrigliaAcconto->Rows(), 1);
}

TEST_F(FinestraRighe, TitolareNominativiSalvatiERiletti)
{
    const int rossi = Aggiungi(S("TabellaAnagrafiche"), {{S("CodiceAnagrafica"), S("7")}, {S("RagSociale"), S("Rossi Mario")},
                                                         {S("Cognome"), S("Rossi")}, {S("Nome"), S("Mario")},
                                                         {S("Comune"), S("Roma")}});
    const int bianchi = Aggiungi(S("TabellaAnagrafiche"), {{S("CodiceAnagrafica"), S("8")},
                                                           {S("RagSociale"), S("Bianchi Anna")},
                                                           {S("Cognome"), S("Bianchi")}, {S("Nome"), S("Anna")}});
    core::PrenotazioneVeloce = true;
    F_PrenotazioneSpiaggia& f = Nuova({{"OMB", "1"}});
    ParteRighe& r = R(f);
    customers::BloccoCliente& b = *r.Blocco;
    EXPECT_FALSE(r.Command21->Enabled());

    // By surname: the proposal chosen loads the card, and marks nothing.
    b.Cognome()->SetText(S("Ros"));
    ASSERT_EQ(b.Cognome()->List(0), S("Rossi - Mario"));
    b.Cognome()->SetListIndex(0);
    EXPECT_EQ(b.IndiceCliente(), rossi);
    EXPECT_EQ(b.Citta()->Text(), S("Roma"));
    EXPECT_EQ(b.RagSociale()->Text(), S("Rossi Mario"));
    EXPECT_TRUE(r.Command21->Enabled());
    EXPECT_FALSE(f.PrenotazioneModificata);
    // By code.
    r.PulisciCampiCliente();
    EXPECT_FALSE(r.Command21->Enabled());
    b.CodiceAnagrafica()->SetText(S("8"));
    b.CercaAnagrafica();
    EXPECT_EQ(b.IndiceCliente(), bianchi);
    EXPECT_EQ(b.Cognome()->Text(), S("Bianchi"));
    // A new holder, with a town longer than the card window takes.
    r.PulisciCampiCliente();
    b.RagSociale()->SetText(S("Verdi Luca"));
    const QString citta = S("San Giovanni ") + QString(60, QLatin1Char('x'));
    b.Citta()->SetText(citta);
    EXPECT_EQ(b.Citta()->Text(), citta);

    // Additional names: added at the top, changed in place, removed.
    auto nome = [&](const char* n, const char* tel) {
        r.Nominativo->SetText(S(n));
        r.RecapitoTel->SetText(S(tel));
        r.AggiungiNominativo_Click();
    };
    nome("Primo", "111");
    nome("Secondo", "222");
    r.GrigliaAnagrafiche->SetRow(2);
    r.GrigliaAnagrafiche_Click();
    EXPECT_EQ(r.Nominativo->Text(), S("Primo"));
    EXPECT_EQ(r.GrigliaAnagrafiche->CellBackColorAt(2, 0), 0xFFC0C0);
    nome("Primo bis", "333");
    nome("Terzo", "444");
    r.GrigliaAnagrafiche->SetRow(2);
    r.GrigliaAnagrafiche_DblClick();
    ASSERT_EQ(r.GrigliaAnagrafiche->Rows(), 3);
    EXPECT_EQ(r.GrigliaAnagrafiche->TextMatrix(1, 0), S("Terzo"));
    EXPECT_EQ(r.GrigliaAnagrafiche->TextMatrix(2, 0), S("Primo bis"));
    EXPECT_EQ(r.GrigliaAnagrafiche->TextMatrix(2, 1), S("333"));
    dialoghi->Answer(ui::vbOK, S("Attenzione valorezzare il campo nominativo!"));
    nome("", "555");
    EXPECT_EQ(r.GrigliaAnagrafiche->Rows(), 3);

    Riga(f, "Lettino", "2");
    f.Abbuono->SetText(S("10,00"));
    r.CalcolaTotale_Click();
    f.Registra_Click();
    const int indice = f.IndiceNumerico();
    ASSERT_NE(indice, 0);
    EXPECT_EQ(Valore(S("SELECT Abbuono FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toDouble(), 10);
    // The new card, with its town, became the holder's.
    const int scheda = Valore(S("SELECT Indice FROM TabellaAnagrafiche WHERE RagSociale = 'Verdi Luca'")).toInt();
    ASSERT_GT(scheda, 0);
    EXPECT_EQ(Valore(S("SELECT Comune FROM TabellaAnagrafiche WHERE Indice = ?"), {scheda}).toString(), citta);

    // Read back in a fresh window.
    ASSERT_TRUE(ui::Forms::Unload<F_PrenotazioneSpiaggia>());
    core::IndicePrenotazioneDaAprire = indice;
    F_PrenotazioneSpiaggia& g = ui::Forms::get<F_PrenotazioneSpiaggia>();
    g.Show();
    ParteRighe& s = R(g);
    ASSERT_EQ(s.RigheArt->Rows(), 2);
    EXPECT_EQ(s.RigheArt->TextMatrix(1, colonna::Descrizione), S("Lettino"));
    EXPECT_EQ(s.RigheArt->TextMatrix(1, colonna::Avere), S("100,00"));
    EXPECT_EQ(s.Blocco->RagSociale()->Text(), S("Verdi Luca"));
    EXPECT_EQ(s.Blocco->Citta()->Text(), citta);
    EXPECT_EQ(s.Blocco->IndiceCliente(), scheda);
    EXPECT_TRUE(s.Command21->Enabled());
    ASSERT_EQ(s.GrigliaAnagrafiche->Rows(), 3);
    EXPECT_EQ(s.GrigliaAnagrafiche->TextMatrix(1, 0), S("Terzo"));
    EXPECT_EQ(s.GrigliaAnagrafiche->TextMatrix(2, 0), S("Primo bis"));
}

TEST_F(FinestraRighe, CampiDelTitolare)
{
    F_PrenotazioneSpiaggia& f = Nuova({{"OMB", "1"}});
    ParteRighe& r = R(f);
    // A 16-character tax code that fails turns light red; a change clears it.
    r.CodiceFiscale->SetText(S("RSSMRA80A01H501X"));
    r.CodiceFiscale_KeyUp();
    EXPECT_EQ(r.CodiceFiscale->BackColor(), 0xC0C0FF);
    r.CodiceFiscale->SetText(S("RSSMRA80A01H501"));
    r.CodiceFiscale_KeyUp();
    EXPECT_NE(r.CodiceFiscale->BackColor(), 0xC0C0FF);
    // A wrong VAT number is told on leaving; a blank one is not.
    r.Piva->SetText(S("12345678901"));
    dialoghi->Answer(ui::vbOK, S("Controllare Partita Iva"));
    r.Piva_LostFocus();
    r.Piva->SetText(QString());
    r.Piva_LostFocus();
    // Hiding the address rows keeps their contents and stores the choice.
    r.Indirizzo->SetText(S("Via Roma 1"));
    r.NascondiIndirizzo_Click();
    EXPECT_FALSE(r.Indirizzo->Visible());
    EXPECT_TRUE(r.MostraIndirizzo->Visible());
    EXPECT_EQ(r.NoteCliente->Height(), 1410);
    EXPECT_EQ(Valore(S("SELECT ValoreNumerico FROM Variabili WHERE NomeVar = ?"),
                     {S("F_PrenotazioneSpiaggia_NascondiIndirizzo")}).toInt(), 1);
    EXPECT_EQ(r.Indirizzo->Text(), S("Via Roma 1"));
    r.MostraIndirizzo_Click();
    EXPECT_TRUE(r.Indirizzo->Visible());
    EXPECT_EQ(r.NoteCliente->Height(), 330);
}
