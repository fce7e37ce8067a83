// The main window's road into the bookings: the double click on a place of
// the map (with the chooser when the place holds several bookings in the
// period shown) and the multiple selection that books several places at once.
#include "beach/main/F_Spiaggia.h"

#include "beach/main/Prenotazioni.h"
#include "booking/record/Apertura.h"
#include "core/Errori.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/F_SelezionaPrenotazione.h"
#include "core/Catalogo.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/Sovrapposizioni.h"

#include <QPointer>

namespace beach::main {

using namespace ui;

namespace {
// The texts of this file hold accented letters and the degree sign, so they are read as UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }
// kAttivo marks the booking mode in use and kRiposo the other one. The booking button has its own
// active colour, and goes back to kRiposo when there is nothing to book.
constexpr int kAttivo = RGB(255, 255, 128);
constexpr int kRiposo = RGB(212, 208, 200);
constexpr int kPrenotaAttivo = RGB(255, 255, 192);
}  // namespace

void F_Spiaggia::CollegaPrenotazioni()
{
    PrenotazioneMultipla->SetEnabled(true);
    // Both option buttons share one handler, which reads which of them is on. The two pictures
    // only set the value of an option, so the mode is kept in a single place.
    PrenotazioneSingola->Click = [this] { AbilitaTipoPrenotazione(); };
    PrenotazioneMultipla->Click = [this] { AbilitaTipoPrenotazione(); };
    Image3->Click = [this] { PrenotazioneSingola->SetValue(true); };
    Image2->Click = [this] { PrenotazioneMultipla->SetValue(true); };
    Prenotazione->Click = [this] { Prenotazione_Click(); };
    AnnullaPrenotazioneMultipla->Click = [this] { AnnullaPrenotazioneMultipla_Click(); };
    Griglia->RowColChange = [this] { Griglia_RowColChange(); };
    // The function is stored outside this window and may be called after the window is gone. The
    // guarded pointer is then null and the answer is an invalid date instead of a read from a
    // destroyed object.
    QPointer<F_Spiaggia> io(this);
    booking::InizioPeriodoMappa = [io]() -> QDate { return io ? io->Dal->Value() : QDate(); };
    DimensionaGrigliaPrenotazioneMultipla_Click();
    CollegaGiornalieroVeloce();
}

void F_Spiaggia::Articolo_DblClick(int Index)
{
    core::AvvisoArchivio avviso;  // an archive that cannot be opened is told once the click ends
    // 1-2. Not while a period change is pending, not without the booking right.
    if (TimerAggiorna->Enabled())
        return;
    if (!utenteAmministratore() && !core::PermessoPrenotazioni)
        return;
    // 3-5.
    core::CodiceArticoloDaSelezionare.clear();
    core::NumeroArticoloDaSelezionare.clear();
    // The place is taken from the map again, so the double click does not depend on what the
    // single click left in the fields.
    const QString codice = Mappa->ArticoliDisegnati(Index, 1);
    const QString numero = Mappa->ArticoliDisegnati(Index, 2);
    CodiceArticolo->SetText(codice);
    NumeroArticolo->SetText(numero);
    if (codice.isEmpty() || !core::ArticoloPrenotabile(codice)) {
        CodiceArticolo->SetText(QString());
        NumeroArticolo->SetText(QString());
        return;
    }
    // 6. The booking window open on anything is closed (its edits dropped).
    if (core::PrenotazioneSpiaggiaAperta)
        Forms::Unload<booking::F_PrenotazioneSpiaggia>();
    // 7.
    const map::Periodo p = PeriodoMostrato();
    const int prima = core::IndicePrenotazioneDaAprire;
    // The count decides the road: several bookings open the chooser, one is opened directly, and a
    // free place starts a new booking or, in multiple mode, joins the selection.
    const int n = ArticoloOccupato(codice, numero, p, &core::IndicePrenotazioneDaAprire);
    if (n > 1) {
        // 8. The chooser hands back the booking picked, 0 when none.
        core::IndicePrenotazioneDaAprire = 0;
        auto& scelta = Forms::get<booking::F_SelezionaPrenotazione>();
        // The chooser needs place and period before Aggiorna_Click fills it, and the filling has
        // to come before the modal Show, which returns only when the choice is over.
        scelta.CodiceArticolo->SetText(codice);
        scelta.NumeroArticolo->SetText(numero);
        scelta.Dal->SetText(core::TestoData(p.dal));
        scelta.Al->SetText(core::TestoData(p.al));
        scelta.Aggiorna_Click();
        scelta.Show(vbModal);
        if (Forms::IsLoaded<booking::F_SelezionaPrenotazione>())
            Forms::Unload<booking::F_SelezionaPrenotazione>();
        // The warning of several bookings has done its work once the choice is made.
        Frame5->SetVisible(false);
        Frame4->SetVisible(false);
        Ridimensiona();
        const int indice = core::IndicePrenotazioneDaAprire;
        if (indice == 0)
            return;
        booking::ApriPrenotazione(indice);
        return;
    }
    (void)prima;
    if (n == 1 && core::IndicePrenotazioneDaAprire != 0) {
        // 9.
        booking::ApriPrenotazione(core::IndicePrenotazioneDaAprire, codice, numero);
        return;
    }
    // 10.
    core::IndicePrenotazioneDaAprire = 0;
    // In multiple mode nothing is opened yet: a free place goes into the grid. The booking button
    // is enabled even when the place was refused as a duplicate, since the grid then already holds
    // at least that place.
    if (PrenotazioneMultipla->Value()) {
        if (n == 0)
            RaccogliPosto(codice, numero, p.dal, p.al);
        AttivaPrenota();
        return;
    }
    // In single mode the new booking receives a list of one place, in the same form that
    // Prenotazione_Click uses for many.
    booking::NuovaPrenotazione({{codice, numero, core::TestoData(p.dal), core::TestoData(p.al)}});
    AnnullaPrenotazioneMultipla_Click();
}

// ---- multiple selection --------------------------------------------------------------------

void F_Spiaggia::AbilitaTipoPrenotazione()
{
    const bool multipla = PrenotazioneMultipla->Value();
    PrenotazioneSingola->SetBackColor(multipla ? kRiposo : kAttivo);
    Shape2->SetFillColor(multipla ? kRiposo : kAttivo);
    PrenotazioneMultipla->SetBackColor(multipla ? kAttivo : kRiposo);
    Shape3->SetFillColor(multipla ? kAttivo : kRiposo);
    Image3->LoadPicture(multipla ? S("PrenotazioneSingola.bmp") : S("PrenotazioneSingola2.bmp"));
    Image2->LoadPicture(multipla ? S("PrenotazioneMultipla2.bmp") : S("PrenotazioneMultipla.bmp"));
    // The selected place is dropped with the mode, because a click has different effects in the
    // two modes.
    NascondiDettagli();
    FramePrenotazioneMultipla->SetVisible(multipla);
    if (multipla)
        DimensionaGrigliaPrenotazioneMultipla_Click();
    // Changing mode in either direction empties the places collected so far.
    AnnullaPrenotazioneMultipla_Click();
    Ridimensiona();
}

bool F_Spiaggia::ArticoloGiaSelezionato(const QString& codice, const QString& numero, const QDate& dal,
                                        const QDate& al) const
{
    // Column 0 holds the headings, so the places start at 1. The same place may be collected twice
    // if the periods do not overlap: with 1 to 5 already in the grid, 4 to 8 is refused and 10 to
    // 12 is accepted.
    for (int c = 1; c < Griglia->Cols(); ++c) {
        if (Griglia->TextMatrix(0, c) != codice || Griglia->TextMatrix(1, c) != numero)
            continue;
        if (core::PeriodiSovrapposti(codice, numero, dal, al, codice, numero,
                                     core::DataDaTesto(Griglia->TextMatrix(2, c)),
                                     core::DataDaTesto(Griglia->TextMatrix(3, c))))
            return true;
    }
    return false;
}

void F_Spiaggia::RaccogliPosto(const QString& codice, const QString& numero, const QDate& dal, const QDate& al)
{
    if (ArticoloGiaSelezionato(codice, numero, dal, al)) {
        MsgBox(S("Attenzione articolo già selezionato!"), vbCritical);
        return;
    }
    Griglia->SetRow(0);
    // The column is added before the current cell moves, because Griglia_RowColChange looks at the
    // number of columns. From the heading column alone the count goes from 1 to 2 and the new
    // place gets index 1.
    Griglia->SetCols(Griglia->Cols() + 1);
    const int c = Griglia->Cols() - 1;
    // The current cell moves to the new column: its change enables the quick daily booking.
    Griglia->SetCol(c);
    // Each place is a column with code, number, first day and last day in rows 0 to 3, all as
    // text. The overlap check, the date check and Prenotazione_Click read them back by these row
    // numbers.
    Griglia->SetTextMatrix(0, c, codice);
    Griglia->SetTextMatrix(1, c, numero);
    Griglia->SetTextMatrix(2, c, core::TestoData(dal));
    Griglia->SetTextMatrix(3, c, core::TestoData(al));
    DimensionaGrigliaPrenotazioneMultipla_Click();
}

// Enables the booking button and gives it its active look; AnnullaPrenotazioneMultipla_Click
// undoes all three settings.
void F_Spiaggia::AttivaPrenota()
{
    Prenotazione->SetBackColor(kPrenotaAttivo);
    Prenotazione->SetPicture(S("Prenotazione2.bmp"));
    Prenotazione->SetEnabled(true);
}

bool F_Spiaggia::ControllaCorrettezzaDate()
{
    // True only when each collected place covers a single day: 10 to 10 passes, 10 to 11 gives the
    // message and stops at that first column. An empty selection passes.
    for (int c = 1; c < Griglia->Cols(); ++c)
        if (core::DataDaTesto(Griglia->TextMatrix(2, c)) != core::DataDaTesto(Griglia->TextMatrix(3, c))) {
            MsgBox(S("Attenzione, le date degli articoli inseriti non sono valide!"), vbCritical);
            return false;
        }
    return true;
}

void F_Spiaggia::DimensionaGrigliaPrenotazioneMultipla_Click()
{
    Griglia->SetVisible(false);
    // The headings are written when only their column is left, which is the state after
    // AnnullaPrenotazioneMultipla_Click has cleared the grid.
    if (Griglia->Cols() == 1) {
        Griglia->SetTextMatrix(0, 0, S("Cod. Art."));
        Griglia->SetTextMatrix(1, 0, S("N°"));
        Griglia->SetTextMatrix(2, 0, S("Dal"));
        Griglia->SetTextMatrix(3, 0, S("Al"));
    }
    for (int c = 1; c < Griglia->Cols(); ++c)
        Griglia->SetColWidth(c, 1000);
    Griglia->SetVisible(true);
}

void F_Spiaggia::Prenotazione_Click()
{
    // Every place collected is handed over (no bound on their number).
    std::vector<booking::PostoSelezionato> posti;
    // The places are copied out first, because the selection is emptied after the booking has been
    // handed over.
    for (int c = 1; c < Griglia->Cols(); ++c)
        posti.push_back({Griglia->TextMatrix(0, c), Griglia->TextMatrix(1, c), Griglia->TextMatrix(2, c),
                         Griglia->TextMatrix(3, c)});
    booking::NuovaPrenotazione(posti);
    AnnullaPrenotazioneMultipla_Click();
    // The window goes back to single mode once the selection has been used.
    PrenotazioneSingola->SetValue(true);
    FramePrenotazioneMultipla->SetVisible(false);
}

void F_Spiaggia::AnnullaPrenotazioneMultipla_Click()
{
    // The texts are cleared in place, so the shared table keeps its size.
    for (auto& r : core::ArticoliSelezionati)
        for (QString& t : r)
            t.clear();
    // The grid is reduced to the heading column and then cleared, which wipes the headings too.
    // The sizing call at the end writes them again, and does so only because one column is left.
    Griglia->SetCols(1);
    Griglia->Clear();
    Prenotazione->SetBackColor(kRiposo);
    Prenotazione->SetPicture(S("Prenotazione.bmp"));
    Prenotazione->SetEnabled(false);
    DimensionaGrigliaPrenotazioneMultipla_Click();
}

// More than one column means that at least one place has been collected.
void F_Spiaggia::Griglia_RowColChange() { GiornalieroVeloce->SetEnabled(Griglia->Cols() > 1); }

}  // namespace beach::main
