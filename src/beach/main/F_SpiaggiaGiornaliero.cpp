// The quick daily booking of the main window: with the map on one day, the
// free place selected (or the free places collected), the frame asks the
// customer's company name and whether the customer paid; "Conferma" makes the
// booking through the booking window, which the operator never sees.
#include "beach/main/F_Spiaggia.h"

#include "booking/record/GiornalieroVeloce.h"
#include "core/Globali.h"
#include "core/Numeri.h"

namespace beach::main {

using namespace ui;

void F_Spiaggia::CollegaGiornalieroVeloce()
{
    GiornalieroVeloce->KeyPress = [this](int& k) { GiornalieroVeloce_KeyPress(k); };
    ClienteGiornalieroVeloce->GotFocus = [this] { ClienteGiornalieroVeloce_GotFocus(); };
    Command6->Click = [this] { Command6_Click(); };
    Command7->Click = [this] { Command7_Click(); };
}

void F_Spiaggia::GiornalieroVeloce_Click()
{
    ClienteGiornalieroVeloce->SetText(QStringLiteral("Cliente Generico"));
    if (Dal->Value() != Clock::Today()
        && MsgBox(QStringLiteral("ATTENZIONE! La data non è impostata ad oggi. Continuare lo stesso?"),
                  vbOKCancel | vbInformation | vbDefaultButton2)
               == vbCancel)
        return;
    if (Frame7->Visible()) {
        Frame7->SetVisible(false);
        return;
    }
    Frame7->SetVisible(true);
    Frame7->ZOrder(0);
    GiornalieroPagato->SetValue(core::ProponiPagatoInGiornalieroVeloce ? vbChecked : vbUnchecked);
}

void F_Spiaggia::GiornalieroVeloce_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 27)
        NascondiDettagli();
}

void F_Spiaggia::ClienteGiornalieroVeloce_GotFocus()
{
    ClienteGiornalieroVeloce->SetSelStart(0);
    ClienteGiornalieroVeloce->SetSelLength(static_cast<int>(ClienteGiornalieroVeloce->Text().size()));
}

void F_Spiaggia::Command6_Click()
{
    // 1. The bookings right (nothing happens without it).
    if (!utenteAmministratore() && !core::PermessoPrenotazioni)
        return;
    // 4. The places: the one selected, or every place collected (no bound on their number).
    booking::DatiGiornalieroVeloce g;
    const map::Periodo p = PeriodoMostrato();
    if (PrenotazioneSingola->Value()) {
        g.posti.push_back({CodiceArticolo->Text(), NumeroArticolo->Text(), core::TestoData(p.dal),
                           core::TestoData(p.al)});
    } else {
        if (!ControllaCorrettezzaDate())
            return;
        for (int c = 1; c < Griglia->Cols(); ++c)
            g.posti.push_back({Griglia->TextMatrix(0, c), Griglia->TextMatrix(1, c), Griglia->TextMatrix(2, c),
                               Griglia->TextMatrix(3, c)});
    }
    g.pagato = GiornalieroPagato->Value() == vbChecked;
    g.dataSaldo = core::TestoData(p.dal);
    g.cliente = ClienteGiornalieroVeloce->Text();
    // 2-3, 5-14: the booking window does the booking.
    booking::PrenotazioneGiornalieraVeloce(g, [this] { AnnullaPrenotazioneMultipla_Click(); });
    // 15-16.
    NascondiDettagli();
    if (PrenotazioneMultipla->Value())
        PrenotazioneSingola->SetValue(true);  // raises its Click
}

void F_Spiaggia::Command7_Click() { Frame7->SetVisible(false); }

}  // namespace beach::main
