// The main window acting on places: the availability panel, a place's
// selection with its occupancy strip and booking information, closing
// expired bookings and the expiring-bookings print.
#include "Finestra.h"

#include "beach/main/CalendarioPosto.h"
#include "beach/main/Prenotazioni.h"
#include "beach/map/MappaSpiaggia.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/F_SelezionaPrenotazione.h"
#include "core/Variabili.h"
#include "customers/F_SchedaAnagrafica.h"

#include "platform/report/Report.h"

#include "support/ui_input.h"

#include <QPrintPreviewDialog>
#include <QProcess>

using namespace prova;
using beach::map::Matrice;

namespace {

// Adds to the main window's fixture the steps these tests share: selecting a place on the map,
// reading a grid back as text and booking equipment.
class Posti : public Finestra {
protected:
    // Goes straight to the map's click entry with the index that Indice finds for code and number,
    // so no mouse event or screen position is involved.
    void Clicca(F_Spiaggia& f, const QString& codice, const QString& numero)
    {
        f.Mappa->CliccaElemento(Matrice::Articolo, Indice(f, codice, numero));
    }
    QStringList Righe(const ui::FlexGrid* g, int colonne)
    {
        // Starts at row 1 because row 0 holds the headings. A row becomes one string with its
        // cells joined by "|", which lets a whole grid be compared in one check.
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) {
            QStringList celle;
            for (int c = 0; c < colonne; ++c)
                celle << g->TextMatrix(r, c);
            out << celle.join(S("|"));
        }
        return out;
    }
    // Books equipment as an open row tied to the place with code 1 and number `posto`. A
    // `componente` other than 0 marks the row as part of a package.
    void Attrezzatura(int prenotazione, const QString& codice, double qta, const QDate& dal, const QDate& al,
                      const QString& descrizione = S("Lettino"), const QString& posto = S("1"), int componente = 0)
    {
        Aggiungi(S("TabellaMovimentiSpiaggia"),
                 {{S("IndicePrenotazioneAssociata"), prenotazione}, {S("Tipo"), S("Attrezzature")},
                  {S("TipoAttrezzatura"), S("Attrezzatura")}, {S("CodiceArticolo"), codice}, {S("Qta"), qta},
                  {S("Descrizione"), descrizione}, {S("Dal"), dal}, {S("Al"), al}, {S("Stato"), S("Aperto")},
                  {S("CodiceArticoloRiferimento"), S("1")}, {S("NumeroArticoloRiferimento"), posto},
                  {S("ComponentePacchetto"), componente}});
    }
};

}  // namespace

TEST_F(Posti, TheAvailabilityPanelCountsEachType)
{
    // On 10/07 places 1 and 2 are taken, while place 3 has only a closed row and stays free. That
    // makes 2 of the 4 umbrellas, and place 20 is 1 of the 2 sunbeds.
    RigaPosto(Prenotazione(1), S("1"), S("1"), D(1, 7), D(31, 7));
    const int b = Prenotazione(2);
    RigaPosto(b, S("1"), S("2"), D(10, 7), D(10, 7));
    RigaPosto(b, S("1"), S("2"), D(10, 7), D(12, 7));  // the same place twice counts once
    RigaPosto(Prenotazione(3), S("1"), S("3"), D(1, 7), D(31, 7), S("Chiuso"));
    RigaPosto(Prenotazione(4), S("2"), S("20"), D(9, 7), D(11, 7));
    Aggiungi(S("TabellaTipologieAttrezzatureSpiaggia"),
             {{S("CodiceAttrezzatura"), S("5")}, {S("Attrezzatura"), S("Sdraio")}, {S("Qta"), 2.5}});
    Aggiungi(S("TabellaTipologieAttrezzatureSpiaggia"),
             {{S("CodiceAttrezzatura"), S("12")}, {S("Attrezzatura"), S("Lettino")}, {S("Qta"), 4}});
    // 3 pieces on one day and 1 on the next: over both days the panel has to report the peak, 3,
    // and not the sum, 4.
    Attrezzatura(1, S("5"), 3, D(10, 7), D(10, 7));
    Attrezzatura(1, S("5"), 1, D(11, 7), D(11, 7));

    // Stored before the window is opened, because the window takes the panel's visibility from
    // this variable while it loads.
    core::ScriviVariabileBoolean(S("F_Spiaggia_mVisualizzaDisponibilitaArticoli"), true);
    F_Spiaggia& f = ApriFinestra();
    EXPECT_TRUE(f.GrigliaDisponibilitaArticoli->Visible());
    EXPECT_TRUE(f.Text2->Visible());
    EXPECT_TRUE(f.DisponibilitaArticoli->Value());
    // One day: computed at once; the bar cannot be booked and is not listed.
    EXPECT_EQ(f.GrigliaDisponibilitaArticoli->TextMatrix(0, 1), S("Tot."));
    EXPECT_EQ(Righe(f.GrigliaDisponibilitaArticoli, 4), (QStringList{"Ombrellone|4|2|2", "Lettino|2|1|1"}));
    EXPECT_DOUBLE_EQ(f.GrigliaDisponibilitaArticoli->Width(), 3495);

    // Several days: the button waits for the operator.
    f.PiuPartenza->fireClick();
    // The wait gives a calculation that started by itself time to show up; the grid must still be
    // hidden after it.
    Attendi(600);
    EXPECT_FALSE(f.GrigliaDisponibilitaArticoli->Visible());
    ASSERT_TRUE(f.CalcolaDisponibilita->Visible());
    EXPECT_EQ(f.CalcolaDisponibilita->Caption(), S("« Calcola disponibilità periodo ... »"));
    f.CalcolaDisponibilita->fireClick();
    EXPECT_FALSE(f.CalcolaDisponibilita->Visible());
    EXPECT_TRUE(f.GrigliaDisponibilitaArticoli->Visible());
    // The same figures hold for 10/07 to 11/07: place 2 is covered by its second row up to 12/07
    // and place 20 up to 11/07.
    EXPECT_EQ(Righe(f.GrigliaDisponibilitaArticoli, 4), (QStringList{"Ombrellone|4|2|2", "Lettino|2|1|1"}));

    // Equipment: the peak of a day, the owned quantity as stored; the choice is stored.
    // Switching over a period of several days makes the panel wait again.
    f.DisponibilitaAttrezzature->SetValue(true);
    // The handler is called directly after the value is set. It stores both choices, one true and
    // the other false, so the two variables exclude each other.
    f.DisponibilitaAttrezzature_MouseUp(ui::vbLeftButton, 0, 0, 0);
    EXPECT_TRUE(core::LeggiVariabileBoolean(S("F_Spiaggia_DisponibilitaAttrezzature")));
    EXPECT_FALSE(core::LeggiVariabileBoolean(S("F_Spiaggia_DisponibilitaArticoli")));
    ASSERT_TRUE(f.CalcolaDisponibilita->Visible());
    f.CalcolaDisponibilita->fireClick();
    // The columns are owned, booked at the peak and free. For the first row 2.5 - 3 is -0.5, shown
    // as -1, while the owned 2,5 keeps its decimals. The second type has no booking, so all 4 are
    // free.
    EXPECT_EQ(Righe(f.GrigliaDisponibilitaArticoli, 4), (QStringList{"Sdraio|2,5|3|-1", "Lettino|4|0|4"}));
    EXPECT_FALSE(f.ProgressBar->Visible());
    EXPECT_FALSE(f.Frame6->Visible());
}

TEST_F(Posti, AClickSelectsThePlaceAndShowsItsBooking)
{
    // The deposit of 30 on a booking that is not settled is what gives the caption "PREN. CON
    // ACCONTO" below; the total of 1234.5 must appear in Italian format.
    const int p = Prenotazione(1, 0, 30, 1234.5);
    RigaPosto(p, S("1"), S("2"), D(1, 7), D(31, 7));
    const int rossi = Aggiungi(S("TabellaAnagrafiche"), {{S("CodiceAnagrafica"), S("1")}, {S("RagSociale"), S("Rossi Mario")}});
    Aggiungi(S("TabellaAnagraficheAssociatePrenotazioniSpiaggia"),
             {{S("IndicePrenotazioneAssociata"), p}, {S("IndiceCliente"), rossi}, {S("RagSociale"), S("Rossi Mario")},
              {S("Cellulare"), S("333")}});
    // This customer has no row in TabellaAnagrafiche, only the association with the booking, and
    // must be listed all the same.
    Aggiungi(S("TabellaAnagraficheAssociatePrenotazioniSpiaggia"),
             {{S("IndicePrenotazioneAssociata"), p}, {S("IndiceCliente"), 8}, {S("RagSociale"), S("Bianchi Anna")}});
    // Only the first of these three rows may reach the equipment list: the second is a package
    // component and the third belongs to place 4.
    Attrezzatura(p, S("5"), 2, D(1, 7), D(31, 7), S("Sdraio"), S("2"));
    Attrezzatura(p, S("6"), 1, D(1, 7), D(31, 7), S("Cuscino"), S("2"), 1);   // a package's part
    Attrezzatura(p, S("5"), 1, D(1, 7), D(31, 7), S("Telo"), S("4"));        // booked with another place
    // The two periods on place 3 overlap from 10/07 to 12/07, so on the shown day the place has
    // two bookings.
    RigaPosto(Prenotazione(2), S("1"), S("3"), D(1, 7), D(12, 7));
    RigaPosto(Prenotazione(3), S("1"), S("3"), D(10, 7), D(20, 7));

    F_Spiaggia& f = ApriFinestra();
    // An opener that does nothing takes the place of the quick daily booking's window, so the
    // button's state can be tested without it.
    beach::main::ImpostaApertura(S("GiornalieroVeloce"), [] {});
    Clicca(f, S("1"), S("2"));
    EXPECT_EQ(f.CodiceArticoloTMP->Text(), S("1"));
    EXPECT_EQ(f.NumeroArticoloTMP->Text(), S("2"));
    EXPECT_EQ(f.DescrizioneArticoloTMP->Text(), S("Ombrellone"));
    const beach::map::ElementoMappa* e = f.Mappa->Articolo(Indice(f, S("1"), S("2")));
    ASSERT_TRUE(f.ShapeSelezione->Visible());
    EXPECT_NEAR(f.ShapeSelezione->Left(), e->Left(), 15);
    EXPECT_NEAR(f.ShapeSelezione->Width(), e->Width(), 15);
    EXPECT_TRUE(f.calenda->Visible());
    EXPECT_TRUE(f.Frame2->Visible());
    ASSERT_TRUE(f.Frame4->Visible());
    EXPECT_FALSE(f.Frame5->Visible());
    EXPECT_EQ(f.TotalePrenotazione->Text(), S("1.234,50"));
    EXPECT_EQ(f.SaldatoNonSaldato->Caption(), S("PREN. CON ACCONTO"));
    // Cells are customer index, booking index, name and mobile number. Bianchi comes first
    // although added second, and the missing number gives an empty cell.
    EXPECT_EQ(Righe(f.GrigliaAnagrafiche, 4),
              (QStringList{S("8|%1|Bianchi Anna|").arg(p), S("%1|%2|Rossi Mario|333").arg(rossi).arg(p)}));
    EXPECT_EQ(f.GrigliaAnagrafiche->TextMatrix(0, 2), S("Ragione Sociale"));
    // The index column has no width, so the operator does not see it, but its text stays in the
    // grid and identifies the customer of the clicked row.
    EXPECT_DOUBLE_EQ(f.GrigliaAnagrafiche->ColWidth(0), 0);
    EXPECT_EQ(Righe(f.RigheArt, 2), (QStringList{"Sdraio|2"}));
    EXPECT_EQ(core::IndicePrenotazioneDaAprire, 0);
    EXPECT_FALSE(f.GiornalieroVeloce->Enabled());

    // The customer clicked in the grid, and its card opened by the double click.
    f.GrigliaAnagrafiche->SetRow(2);
    f.GrigliaAnagrafiche_Click();
    EXPECT_EQ(f.IndiceClienteSelezionato->Text(), QString::number(rossi));
    // The heading row stands for no customer: a click there resets the selected index to 0, and
    // the double click that follows must not open a card.
    f.GrigliaAnagrafiche->SetRow(0);
    f.GrigliaAnagrafiche_Click();
    EXPECT_EQ(f.IndiceClienteSelezionato->Text(), S("0"));
    f.GrigliaAnagrafiche_DblClick();
    EXPECT_FALSE(ui::Forms::IsLoaded<customers::F_SchedaAnagrafica>());
    f.GrigliaAnagrafiche->SetRow(2);
    f.GrigliaAnagrafiche_Click();
    f.GrigliaAnagrafiche_DblClick();
    auto* scheda = ui::Forms::find<customers::F_SchedaAnagrafica>();
    ASSERT_NE(scheda, nullptr);
    // The name may be held by a text box or a combo box, so the text box is looked up first and
    // the combo box is used if there is none.
    EXPECT_EQ(scheda->Ctl<ui::TextBox>(S("RagSociale")) ? scheda->Ctl<ui::TextBox>(S("RagSociale"))->Text()
                                                        : scheda->Ctl<ui::ComboBox>(S("RagSociale"))->Text(),
              S("Rossi Mario"));
    scheda->Unload();

    // Two bookings: only the warning.
    Clicca(f, S("1"), S("3"));
    // Frame4 is visible for one booking as well as for several. Frame5 is what tells the cases
    // apart: it was hidden for place 2 and appears here.
    EXPECT_TRUE(f.Frame4->Visible());
    EXPECT_TRUE(f.Frame5->Visible());
    // A free place: no frame; the quick daily booking becomes available.
    Clicca(f, S("1"), S("1"));
    EXPECT_FALSE(f.Frame4->Visible());
    EXPECT_TRUE(f.GiornalieroVeloce->Enabled());
    // A place that cannot be booked: nothing selected, its index kept.
    Clicca(f, S("9"), S("B"));
    EXPECT_TRUE(f.CodiceArticolo->Text().isEmpty());
    EXPECT_FALSE(f.ShapeSelezione->Visible());
    EXPECT_FALSE(f.calenda->Visible());
    // The clicked index is kept even when nothing is selected, so it cannot serve as a sign of a
    // selection; an empty CodiceArticolo is that sign.
    EXPECT_EQ(f.IndiceArticoloCliccato, QString::number(Indice(f, S("9"), S("B"))));
    // A click on the payment legend hides the details; the copied description stays.
    Clicca(f, S("1"), S("2"));
    f.Label3->fireClick();
    EXPECT_TRUE(f.CodiceArticolo->Text().isEmpty());
    EXPECT_FALSE(f.Frame2->Visible());
    EXPECT_FALSE(f.GiornalieroVeloce->Enabled());
    EXPECT_EQ(f.DescrizioneArticoloTMP->Text(), S("Ombrellone"));
}

// The red warning of several bookings at the foot of the map goes as soon as
// the chooser it leads to is closed, whichever way, and with a redraw.
TEST_F(Posti, TheWarningOfSeveralBookingsGoesWithTheChooser)
{
    // The periods overlap from 10/07 to 12/07, so on the shown day the double click has to go
    // through the chooser.
    RigaPosto(Prenotazione(2), S("1"), S("3"), D(1, 7), D(12, 7));
    const int seconda = Prenotazione(3);
    RigaPosto(seconda, S("1"), S("3"), D(10, 7), D(20, 7));
    F_Spiaggia& f = ApriFinestra();
    QWidget* avviso = f.Text6->widget();
    // The operator's double click on the place, as the mouse gives it.
    auto doppioClic = [&] {
        // The events go to the viewport, in its own coordinates, with the centre of the place
        // mapped from the scene. The first press and release count as a plain click, then the
        // double click follows, as from a real mouse.
        QWidget* vista = f.Mappa->viewport();
        const QPoint p = f.Mappa->mapFromScene(f.Mappa->Articolo(Indice(f, S("1"), S("3")))->sceneBoundingRect().center());
        test::userMouse(vista, QEvent::MouseButtonPress, p);
        test::userMouse(vista, QEvent::MouseButtonRelease, p);
        test::userMouse(vista, QEvent::MouseButtonDblClick, p);
        test::userMouse(vista, QEvent::MouseButtonRelease, p);
        Attendi(10);
    };
    // Starts false, so the check after the first double click also fails if the chooser never came
    // up.
    bool avvisoNellaScelta = false;
    // Runs while the chooser is open and notes whether the warning is visible at that moment, then
    // presses its button. A failed ASSERT in here leaves only the lambda, not the test.
    auto annulla = [&](QWidget* w) {
        auto* c = dynamic_cast<booking::F_SelezionaPrenotazione*>(w);
        ASSERT_TRUE(c);
        avvisoNellaScelta = avviso->isVisible();
        test::userClick(c->Fine);
    };

    // "ANNULLA", then the close box.
    dialoghi->Drive(annulla);
    // The answer to the chooser has to be set before this call, because the chooser opens and
    // closes while the double click is being handled.
    doppioClic();
    EXPECT_TRUE(avvisoNellaScelta);
    EXPECT_FALSE(avviso->isVisible());
    EXPECT_FALSE(f.Frame4->widget()->isVisible());
    EXPECT_EQ(f.NumeroArticolo->Text(), S("3"));  // the place stays selected
    dialoghi->Drive([&](QWidget* w) {
        auto* c = dynamic_cast<booking::F_SelezionaPrenotazione*>(w);
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->Unload(ui::vbFormControlMenu));
    });
    doppioClic();
    EXPECT_FALSE(avviso->isVisible());

    // A booking chosen: it opens, and the warning is gone behind it.
    dialoghi->Drive([&](QWidget* w) {
        auto* c = dynamic_cast<booking::F_SelezionaPrenotazione*>(w);
        ASSERT_TRUE(c);
        // Row 1 is the first booking and row 2 the second, so the record that opens must carry the
        // index in `seconda`. The click handler is called by hand because SetRow alone is not a
        // click.
        c->RigheArt->SetRow(2);
        c->RigheArt_Click();
        test::userClick(c->Command1);
    });
    doppioClic();
    auto* p = ui::Forms::find<booking::F_PrenotazioneSpiaggia>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->IndiceNumerico(), seconda);
    EXPECT_FALSE(avviso->isVisible());
    // Closed before the last step, which needs the main window with just the warning on it.
    p->Unload();

    // Shown by a single click, gone with a redraw of the map.
    Clicca(f, S("1"), S("3"));
    ASSERT_TRUE(avviso->isVisible());
    f.Aggiorna_Click();
    EXPECT_FALSE(avviso->isVisible());
}

TEST_F(Posti, TheOccupancyStripColoursTheDaysOfAPlace)
{
    // Set before the window opens, since the strip's first row is the month of today's date: with
    // the fixture's usual 10/07 it would not be June.
    orologio->Set(QDateTime(D(15, 6), QTime(9, 0)));  // the strip shows June to September
    const int a = Prenotazione(1);
    // This booking ends on 3/07 and the next begins on 4/07, with no free day between them; only a
    // change of colour can show where one stops.
    RigaPosto(a, S("1"), S("1"), D(28, 6), D(3, 7));
    RigaPosto(Prenotazione(2), S("1"), S("1"), D(4, 7), D(5, 7));  // back to back
    RigaPosto(Prenotazione(3), S("1"), S("1"), D(20, 7), D(21, 7), S("Chiuso"));
    F_Spiaggia& f = ApriFinestra();
    f.Dal->SetValue(D(1, 7));
    f.Al->SetValue(D(2, 7));
    Clicca(f, S("1"), S("1"));
    // Each month takes 32 buttons: number 0 is the caption and 1 to 31 are the days. For example
    // g(1, 3) is button 35, the 3rd of July.
    auto g = [&](int riga, int giorno) { return (*f.giorno)(32 * riga + giorno); };

    EXPECT_EQ(g(0, 0)->Caption(), S("GIUGNO"));
    EXPECT_EQ(g(3, 0)->Caption(), S("SETTEMBRE"));
    // The two colours tell neighbouring bookings apart. A booking keeps its colour over the end of
    // a month, so 28 June and 3 July are both pink, and 4 July turns red.
    const int rosa = ui::RGB(255, 149, 149), rosso = ui::RGB(238, 94, 94);
    EXPECT_EQ(g(0, 28)->BackColor(), rosa);
    EXPECT_EQ(g(1, 3)->BackColor(), rosa);    // the same period across the month's end
    EXPECT_EQ(g(1, 4)->BackColor(), rosso);   // the next one
    EXPECT_EQ(g(1, 6)->BackColor(), ui::RGB(0, 192, 0));      // a free Sunday in the season
    EXPECT_TRUE(g(1, 6)->FontUnderline());
    EXPECT_EQ(g(1, 7)->BackColor(), ui::RGB(0, 255, 0));      // a free weekday in the season
    EXPECT_EQ(g(1, 20)->BackColor(), ui::RGB(0, 192, 0));     // only a closed row: free
    EXPECT_EQ(g(3, 16)->BackColor(), ui::RGB(192, 192, 192)); // after the season
    EXPECT_EQ(g(0, 31)->Caption(), QString());                // no 31 June
    EXPECT_EQ(g(0, 31)->BackColor(), ui::RGB(192, 255, 192));
    // Bold marks the period chosen in the window, 1/07 to 2/07, whatever the state of the place on
    // those days.
    EXPECT_TRUE(g(1, 1)->FontBold());
    EXPECT_TRUE(g(1, 2)->FontBold());
    EXPECT_FALSE(g(1, 3)->FontBold());

    // Two day clicks, the second before the first: the period is put in order.
    f.giorno_MouseUp(32 + 25, ui::vbLeftButton, 0, 0, 0);
    EXPECT_EQ(f.tempdat->Text(), S("25/07/2025"));
    EXPECT_EQ(f.tempdat2->Text(), S("Seleziona AL ..."));
    EXPECT_TRUE(f.tempdat->Visible());
    // Taken between the two clicks: the second changes both ends of the period and must still
    // cause a single redraw.
    const int prima = f.NumeroRefresh();
    f.giorno_MouseUp(32 + 22, ui::vbLeftButton, 0, 0, 0);
    EXPECT_EQ(f.Dal->Value(), D(22, 7));
    EXPECT_EQ(f.Al->Value(), D(25, 7));
    EXPECT_EQ(f.NumeroRefresh(), prima + 1);
    EXPECT_TRUE(f.tempdat->Text().isEmpty());
    EXPECT_FALSE(f.tempdat->Visible());
    // The place was clicked again: the strip shows the new period in bold.
    EXPECT_EQ(f.CodiceArticolo->Text(), S("1"));
    EXPECT_TRUE(g(1, 22)->FontBold());
    EXPECT_EQ(f.IndiceArticoloCliccato, S("0"));
    // A header or a missing day ignores the click.
    f.giorno_MouseUp(32, ui::vbLeftButton, 0, 0, 0);
    f.giorno_MouseUp(31, ui::vbLeftButton, 0, 0, 0);
    EXPECT_TRUE(f.tempdat->Text().isEmpty());

    // Scrolling: "-" stops at January.
    for (int i = 0; i < 8; ++i)
        f.Command16->fireClick();
    // From June five steps lead to January. The other three clicks leave the offset at -5 instead
    // of piling up to -8, so the strip would not need them undone before moving forward.
    EXPECT_EQ(g(0, 0)->Caption(), S("GENNAIO"));
    EXPECT_EQ(f.ScostamentoMesiCalendario, -5);
}

TEST(StripCalendario, FromOctoberTheStripStaysOnSeptember)
{
    const QDate ottobre(2025, 10, 20);
    // The strip has four rows, so the first month is capped at 9 to end on December. October with
    // offset 0 gives 10, cut to 9; offset -1 gives 9 by itself and -2 gives 8.
    EXPECT_EQ(beach::main::PrimoMeseStrip(ottobre, 0), 9);
    EXPECT_FALSE(beach::main::PuoAvanzare(ottobre, 0));
    EXPECT_TRUE(beach::main::PuoIndietreggiare(ottobre, 0));
    EXPECT_EQ(beach::main::PrimoMeseStrip(ottobre, -1), 9);
    EXPECT_EQ(beach::main::PrimoMeseStrip(ottobre, -2), 8);
    // A click takes the row's month and the year of the shown period.
    EXPECT_EQ(*beach::main::GiornoDelPulsante(32 * 2 + 29, QDate(2025, 1, 5), 0, 2024), QDate(2024, 3, 29));
    EXPECT_EQ(*beach::main::GiornoDelPulsante(32 + 29, QDate(2024, 1, 5), 0, 2024), QDate(2024, 2, 29));
    // 2025 is not a leap year, so there is no 29 February and the result is empty. The two calls
    // above may be dereferenced only because their days exist.
    EXPECT_FALSE(beach::main::GiornoDelPulsante(32 + 29, QDate(2025, 1, 5), 0, 2025));
}

TEST_F(Posti, ClosingExpiredBookingsClosesExactlyThoseThatEnded)
{
    // Today is 10/07.
    const int ieri = Prenotazione(1);
    // Ended yesterday, so the booking is due for closing together with its place and equipment
    // rows.
    RigaPosto(ieri, S("1"), S("1"), D(1, 7), D(9, 7));
    Attrezzatura(ieri, S("5"), 1, D(1, 7), D(9, 7));
    // The deposit is a movement of the same booking but not an item with a period: it must stay
    // open when the booking is closed.
    const int acconto = Aggiungi(S("TabellaMovimentiSpiaggia"),
                                 {{S("IndicePrenotazioneAssociata"), ieri}, {S("Tipo"), S("Acconto")},
                                  {S("Stato"), S("Aperto")}});
    const int oggi = Prenotazione(2);
    // Ends today, and a place is still in use on its last day: the booking is not expired.
    RigaPosto(oggi, S("1"), S("2"), D(1, 7), D(10, 7));
    const int miste = Prenotazione(3);
    RigaPosto(miste, S("1"), S("3"), D(1, 7), D(5, 7));
    // One place still running keeps the whole booking open, although its other row ended on 5/07.
    RigaPosto(miste, S("1"), S("4"), D(1, 7), D(20, 7));
    const int soloAttrezzatura = Prenotazione(4);
    // Equipment does not keep a booking open: this one closes although the row runs to 31/07,
    // because only the places' dates are looked at. The row is closed with it.
    Attrezzatura(soloAttrezzatura, S("5"), 1, D(1, 7), D(31, 7));
    // A booking without any rows has nothing that is still running, so it is closed too.
    const int vuota = Prenotazione(5);
    // Already closed: it must not be counted again in the closing's report, and it is the 1 found
    // after the cancelled attempt.
    const int giaChiusa = Prenotazione(6, 0, 0, 100, S("Chiuso"));
    RigaPosto(giaChiusa, S("1"), S("1"), D(1, 6), D(2, 6));

    F_Spiaggia& f = ApriFinestra();
    const QString domanda = S("ATTENZIONE! Operazione irreversibile.\r\rImpostare tutte le prenotazione, che hanno gli "
                              "articoli scaduti in data: 10/07/2025, come 'CHIUSE' ?");
    dialoghi->Answer(ui::vbCancel, domanda).Answer(ui::vbOK, S("Operazone annullata"));
    f.ChiudiPrenotazioniScadute->fireClick();
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia WHERE Stato = 'Chiuso'")).toInt(), 1);
    const ui::DialogRecord& q = dialoghi->Requests().front();
    EXPECT_EQ(q.buttons, ui::vbOKCancel);
    EXPECT_EQ(q.icon, ui::vbExclamation);
    // The second button is "Cancel", so pressing Enter without reading does not start an operation
    // that cannot be undone.
    EXPECT_EQ(q.defaultButton, 2);

    dialoghi->ClearRecords();
    const int prima = f.NumeroRefresh();
    // The three are `ieri`, `soloAttrezzatura` and `vuota`.
    dialoghi->Answer(ui::vbOK, domanda).Answer(ui::vbOK, S("Numero prenotazioni chiuse: 3   "));
    f.ChiudiPrenotazioniScadute->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbInformation);
    EXPECT_EQ(f.NumeroRefresh(), prima + 1);
    auto stato = [&](int indice) {
        return Valore(S("SELECT Stato FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice}).toString();
    };
    EXPECT_EQ(stato(ieri), S("Chiuso"));
    EXPECT_EQ(stato(oggi), S("Aperto"));
    EXPECT_EQ(stato(miste), S("Aperto"));
    EXPECT_EQ(stato(soloAttrezzatura), S("Chiuso"));
    EXPECT_EQ(stato(vuota), S("Chiuso"));
    // Three movements belong to this booking; the place and the equipment row are closed, which
    // leaves one open.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? "
                       "AND Stato = 'Aperto'"),
                     {ieri})
                  .toInt(),
              1);  // only the deposit
    EXPECT_EQ(Valore(S("SELECT Stato FROM TabellaMovimentiSpiaggia WHERE Indice = ?"), {acconto}).toString(), S("Aperto"));
    EXPECT_EQ(Valore(S("SELECT Stato FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ?"),
                     {soloAttrezzatura})
                  .toString(),
              S("Chiuso"));

    // What is still open ends today or later, so a second run finds nothing and must say so with a
    // message of its own instead of a count of 0.
    dialoghi->Answer(ui::vbOK, domanda).Answer(ui::vbOK, S("Non è stata trovata nessuna prenotazione da chiudere"));
    f.ChiudiPrenotazioniScadute->fireClick();
    EXPECT_EQ(dialoghi->Last().icon, ui::vbExclamation);
}

TEST_F(Posti, AFailedClosingIsReportedAndLeavesTheBookingWhole)
{
    const int a = Prenotazione(1);
    RigaPosto(a, S("1"), S("1"), D(1, 7), D(9, 7));
    const int b = Prenotazione(2);
    RigaPosto(b, S("1"), S("2"), D(1, 7), D(8, 7));
    // The second booking's rows refuse the change.
    db::Database d = Apri();
    // The trigger makes every update of this booking's movements fail with a known text, which can
    // then be looked for in the report. The index is written into the statement because a trigger
    // cannot hold bound parameters.
    d.Execute(S("CREATE TRIGGER rifiuta BEFORE UPDATE ON TabellaMovimentiSpiaggia WHEN OLD.IndicePrenotazioneAssociata = "
                "%1 BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")
                  .arg(b));
    d.Close();
    // Called directly and not through the menu, so the counts and the failed bookings can be read
    // from the result.
    const beach::main::EsitoChiusura e = beach::main::ChiudiPrenotazioniScadute(D(10, 7));
    // Bookings are closed one by one: the failure of the second does not undo the first, and the
    // second's header stays open along with its rows.
    EXPECT_EQ(e.chiuse, 1);
    ASSERT_EQ(e.fallite.size(), 1);
    EXPECT_EQ(e.fallite[0].indice, b);
    EXPECT_EQ(Valore(S("SELECT Stato FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {b}).toString(), S("Aperto"));
    EXPECT_EQ(Valore(S("SELECT Stato FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {a}).toString(), S("Chiuso"));
    // Told once, in the closing's report, by the booking's number and year and with the archive's reason.
    EXPECT_TRUE(errori.annullamenti.isEmpty());
    EXPECT_TRUE(e.motivo.contains(S("rifiutato"))) << e.motivo.toStdString();
    EXPECT_EQ(beach::main::MessaggioChiusureFallite(e.fallite, e.motivo),
              S("Attenzione, non è stato possibile chiudere 1 prenotazione (n° 2/2025): è rimasta aperta.\r\n(")
                  + e.motivo + S(")"));
}

TEST_F(Posti, TheExpiringBookingsPrint)
{
    // The header is closed and settled, yet the booking must be printed: what counts is the state
    // of the place's row, not that of the booking.
    const int a = Aggiungi(S("TabellaPrenotazioniSpiaggia"),
                           {{S("NumeroPrenotazione"), 17}, {S("DataPrenotazione"), D(2, 5)}, {S("Stato"), S("Chiuso")},
                            {S("Saldato"), 1}, {S("TotaleAcconto"), 50}, {S("Totale"), 1250}});
    RigaPosto(a, S("1"), S("1"), D(1, 7), D(12, 7));
    RigaPosto(a, S("1"), S("2"), D(1, 7), D(12, 7));
    // An unsettled booking with no deposit, of which only place 3 may be printed: the other two
    // rows test the end date and the row's own state.
    const int b = Prenotazione(18, 0, 0, 80);
    RigaPosto(b, S("1"), S("3"), D(5, 7), D(11, 7));
    RigaPosto(b, S("1"), S("4"), D(1, 7), D(20, 7));               // overlaps, ends after
    RigaPosto(b, S("1"), S("20"), D(1, 7), D(12, 7), S("Chiuso"));  // its own row closed
    RigaPosto(9999, S("2"), S("21"), D(1, 7), D(13, 7));           // no header

    const beach::map::Periodo p{D(10, 7), D(15, 7)};
    db::Database d = Apri();
    // A line left from an earlier print; the preparation has to empty the table first, or this
    // line would come out at the top.
    Aggiungi(d, S("Stampa2"), {{S("Des1"), S("vecchia riga")}});
    beach::main::PreparaStampaOmbrelloniInscadenza(d, p);
    QStringList righe;
    db::Recordset rs = d.OpenRecordset(S("SELECT * FROM Stampa2 ORDER BY Indice"));
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList c;
        // Des1 to Des9 are place, number, from, to, booking number, booking date, deposit, total
        // and settled. Empty fields are read as empty text so that the joined line keeps its nine
        // positions.
        for (int i = 1; i <= 9; ++i)
            c << db::toText(db::nz(rs.Fields(S("Des%1").arg(i)), QString()));
        righe << c.join(S("|"));
    }
    // Lines follow the end date: 11, 12, 12 and 13 July. The second place of booking 17 has ditto
    // marks for number and date and no amounts, so the 1.250,00 appears once. The row without a
    // header is still printed, with its booking columns blank.
    EXPECT_EQ(righe, (QStringList{
                         "Posto 3|3|05/07/2025|11/07/2025|18|01/05/2025|0,00|80,00|No",
                         "Posto 1|1|01/07/2025|12/07/2025|17|02/05/2025|50,00|1.250,00|Si",
                         "Posto 2|2|01/07/2025|12/07/2025|''|''|||",
                         "Posto 21|21|01/07/2025|13/07/2025|||||",
                     }));
    d.Close();

    // The window prints them into the preview, on the template.
    QPrintPreviewDialog* anteprima = nullptr;
    // Keeps the preview's address so that the test can close it; the dialog is still there after
    // the print command has returned.
    report::hooks().previewShown = [&](QPrintPreviewDialog& dlg) { anteprima = &dlg; };
    F_Spiaggia& f = ApriFinestra();
    f.Dal->SetValue(p.dal);
    f.Al->SetValue(p.al);
    f.Command4->fireClick();
    // Done before the first ASSERT: the hook refers to a local variable, and a test that stopped
    // early would leave it behind for the next one.
    report::resetHooks();
    ASSERT_TRUE(f.RepFattura.lastResult().ok) << f.RepFattura.lastErrorText().toStdString();
    ASSERT_NE(anteprima, nullptr);
    anteprima->close();
    // Parameters are passed as name, value and TRUE, separated by semicolons, with the dates
    // already written as text.
    EXPECT_EQ(f.RepFattura.request().parameterFields.value(0), S("Dal;10/07/2025;TRUE"));
    EXPECT_EQ(f.RepFattura.request().parameterFields.value(1), S("Al;15/07/2025;TRUE"));
    const QString pdf = Cartella() + S("/scadenze.pdf");
    ASSERT_TRUE(report::writePdf(f.RepFattura.lastResult().document, pdf));
    QProcess testo;
    // The text is read back from the PDF with the external program pdftotext, which must be
    // installed: without it the wait fails and the test stops here.
    testo.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
    ASSERT_TRUE(testo.waitForFinished(30000));
    const QString t = QString::fromUtf8(testo.readAllStandardOutput());
    EXPECT_TRUE(t.contains(S("PRENOTAZIONI IN SCADENZA"))) << t.toStdString();
    // The total of booking 17 as it was prepared, found again on the printed page.
    EXPECT_TRUE(t.contains(S("1.250,00")));
    EXPECT_TRUE(t.contains(S("Posti in scadenza: 4")));
    // The print's own lines were for the print only: the work table is as before it.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM Stampa2")).toInt(), 4);
}
