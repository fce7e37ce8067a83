// The main window's places and menus: selection and details, the occupancy
// strip, the booking information frame, the rights, the clock check, the
// closing of expired bookings and the expiring-bookings print.
#include "beach/main/F_Spiaggia.h"

#include "beach/main/CalendarioPosto.h"
#include "beach/main/ControlloOrario.h"
#include "beach/main/FinestreMenu.h"
#include "beach/main/Prenotazioni.h"

#include "archive/CreazioneArchivio.h"
#include "startup/F_AvvioSelezioneUtente.h"
#include "startup/Password.h"

#include "core/Archivio.h"
#include "core/Catalogo.h"
#include "core/Diritti.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/LavoroInCorso.h"
#include "core/Numeri.h"

#include "platform/db/Database.h"
#include "platform/net/Daytime.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Ini.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include "platform/system/SystemClock.h"

#include <QCoreApplication>
#include <QFile>

namespace beach::main {

using namespace ui;
using map::Periodo;

// ---- place selection and details ------------------------------------------------------

void F_Spiaggia::Articolo_Click(int Index)
{
    core::AvvisoArchivio avviso;  // an archive that cannot be opened is told once the click ends
    // 1-2. Not while a period change is pending, not without the booking right.
    if (TimerAggiorna->Enabled())
        return;
    if (!utenteAmministratore() && !core::PermessoPrenotazioni)
        return;
    // 3-5.
    tempdat->SetText(QString());
    // Emptying both dates makes the next click on the strip count as a first day, because
    // giorno_MouseUp looks at tempdat first and fills tempdat2 only once tempdat holds a date.
    tempdat2->SetText(QString());
    // The index is kept as text so that giorno_MouseUp can select the same place again after a new
    // period has been applied.
    IndiceArticoloCliccato = QString::number(Index);
    CodiceArticolo->SetText(Mappa->ArticoliDisegnati(Index, 1));
    NumeroArticolo->SetText(Mappa->ArticoliDisegnati(Index, 2));
    DescrizioneArticolo->SetText(core::DescrizioneArticolo(CodiceArticolo->Text()));
    // 6-7.
    if (!core::ArticoloPrenotabile(CodiceArticolo->Text())) {
        // An empty code here also sends the last test of this method to its else branch. The
        // description has to be emptied in this place, because NascondiDettagli clears the code
        // and the number but not that field.
        CodiceArticolo->SetText(QString());
        NumeroArticolo->SetText(QString());
        DescrizioneArticolo->SetText(QString());
        NascondiDettagli();
    } else if (const map::ElementoMappa* e = Mappa->Articolo(Index)) {
        // The selection shape takes the rectangle of the drawn place and is raised, so that it is
        // not covered by it.
        ShapeSelezione->Move(e->Left(), e->Top(), e->Width(), e->Height());
        ShapeSelezione->ZOrder(0);
        ShapeSelezione->SetVisible(true);
    }
    // 8.
    if (!CodiceArticolo->Text().isEmpty() && !NumeroArticolo->Text().isEmpty()) {
        // The strip is filled for the new place before it is shown, so the days of the place
        // selected before are not seen. It reads the code and number set above.
        CompilaCalendario_Click();
        calenda->SetVisible(true);
        Frame2->SetVisible(true);
        // Bookings are looked up only in single mode. In multiple mode a click on a place gives
        // its calendar alone.
        if (PrenotazioneSingola->Value())
            CaricaInfoPrenotazione_Click();
    } else {
        Frame4->SetVisible(false);
        calenda->SetVisible(false);
        Frame2->SetVisible(false);
    }
}

// Puts the window back to no place selected. Articolo_Click uses it for a place that cannot be
// booked, AbilitaTipoPrenotazione when the booking mode changes. The description and
// IndiceArticoloCliccato are left to the caller.
void F_Spiaggia::NascondiDettagli()
{
    tempdat->SetText(QString());
    tempdat2->SetText(QString());
    CodiceArticolo->SetText(QString());
    NumeroArticolo->SetText(QString());
    Frame4->SetVisible(false);
    Frame2->SetVisible(false);
    calenda->SetVisible(false);
    ShapeSelezione->SetVisible(false);
    // In multiple mode the quick daily booking depends on the places already collected (see
    // Griglia_RowColChange), so it is switched off here in single mode only.
    if (PrenotazioneSingola->Value()) {
        GiornalieroVeloce->SetEnabled(false);
        Frame7->SetVisible(false);
    }
    // The layout is redone last, once the frames have their final visibility.
    // CaricaInfoPrenotazione_Click and ChiudiInfo_Click do the same after changing Frame4.
    Ridimensiona();
}

// ---- occupancy strip --------------------------------------------------------------------

void F_Spiaggia::CompilaCalendario_Click()
{
    // Today is read once, so the strip and the year of the season cannot come from two different
    // days around midnight.
    const QDate oggi = Clock::Today();
    const auto periodi = PeriodiPosto(CodiceArticolo->Text(), NumeroArticolo->Text());
    // CompilaStrip works out caption, colour and font of each cell from today, the month offset,
    // the periods of the place, the season and the period shown. The loop below only copies the
    // result onto the buttons.
    const auto strip = CompilaStrip(oggi, ScostamentoMesiCalendario, periodi,
                                    map::Stagione(core::StagionaleDal, core::StagionaleAl, oggi.year()),
                                    PeriodoMostrato());
    for (int i = 0; i < GiorniStrip; ++i) {
        CommandButton* b = (*giorno)(i);
        // An index without a button is skipped, and the remaining days are still painted.
        if (!b)
            continue;
        const GiornoStrip& g = strip[static_cast<size_t>(i)];
        b->SetCaption(g.caption);
        // Heading cells keep the back colour they already have; their caption and font are set
        // like those of the days.
        if (!g.intestazione)
            b->SetBackColor(g.back);
        b->SetFontSize(8);
        b->SetFontBold(g.bold);
        b->SetFontUnderline(g.underline);
    }
}

void F_Spiaggia::Command14_Click()
{
    // The limit is tested before the offset changes, and the strip is filled again only when it
    // did change. Beyond the limit the click has no effect.
    if (PuoAvanzare(Clock::Today(), ScostamentoMesiCalendario)) {
        ++ScostamentoMesiCalendario;
        CompilaCalendario_Click();
    }
}

void F_Spiaggia::Command16_Click()
{
    // The mirror of Command14_Click: the offset goes down by one month only while the lower limit
    // allows it.
    if (PuoIndietreggiare(Clock::Today(), ScostamentoMesiCalendario)) {
        --ScostamentoMesiCalendario;
        CompilaCalendario_Click();
    }
}

void F_Spiaggia::giorno_MouseUp(int Index, int, int, double, double)
{
    // The button number becomes a day through the same today and month offset that painted the
    // strip; with another offset the click would land on a different day from the one displayed. A
    // button that stands for no day gives nothing and the click is dropped.
    const auto p = GiornoDelPulsante(Index, Clock::Today(), ScostamentoMesiCalendario, Dal->Value().year());
    if (!p)
        return;
    const QString t = core::TestoData(*p);
    // The two text fields hold the state of the choice. While tempdat is not a date, the click is
    // the first day; the prompt then written to tempdat2 is not a date either, so the following
    // click goes to the second branch and completes the pair. Clicking the 10th and then the 5th
    // gives the period 5 to 10.
    if (!core::EData(tempdat->Text())) {
        tempdat->SetText(t);
        tempdat2->SetText(QStringLiteral("Seleziona AL ..."));
        tempdat->SetBackColor(RGB(255, 255, 0));
        tempdat2->SetBackColor(RGB(255, 255, 0));
    } else if (!core::EData(tempdat2->Text())) {
        tempdat2->SetText(t);
    }
    if (!core::EData(tempdat->Text()) || !core::EData(tempdat2->Text()))
        return;
    // The two days in whatever order they were clicked: Dal is never after Al.
    impostaPeriodo(map::Ordinato(core::DataDaTesto(tempdat->Text()), core::DataDaTesto(tempdat2->Text())));
    // Green says that both ends are chosen, where yellow meant that the second was still awaited.
    tempdat->SetBackColor(RGB(0, 255, 0));
    tempdat2->SetBackColor(RGB(0, 255, 0));
    // Painted at once, so that the green fields are visible before the map is worked on.
    Refresh();
    Aggiorna_Click();
    // The place that was selected is clicked again in code, so that its details follow the new
    // period. Articolo_Click stores the index once more, which is why the reset to 0 comes after
    // it; 0 means there is nothing to select again.
    const int n = static_cast<int>(core::Val(IndiceArticoloCliccato));
    if (n != 0) {
        Articolo_Click(n);
        IndiceArticoloCliccato = QStringLiteral("0");
    }
}

// ---- booking information frame ------------------------------------------------------------

void F_Spiaggia::CaricaInfoPrenotazione_Click()
{
    // The number of bookings on the place in the period shown decides what appears: one gives its
    // details, several give the notice in Frame5, none hides both frames. The index of the booking
    // comes back through the global passed by address.
    const int n = ArticoloOccupato(CodiceArticolo->Text(), NumeroArticolo->Text(), PeriodoMostrato(),
                                   &core::IndicePrenotazioneDaAprire);
    if (n == 1) {
        IndiceInfoPrenotazione->SetText(QString::number(core::IndicePrenotazioneDaAprire));
        // The global served only to receive the index. Once IndiceInfoPrenotazione holds it, it
        // goes back to 0 so that no booking stays marked for opening.
        core::IndicePrenotazioneDaAprire = 0;
        // The two grids and the amounts all take the booking from IndiceInfoPrenotazione, so they
        // can be loaded only after that field is set.
        AggiornaGrigliaAnagrafiche_Click();
        AggiornaGrigliaArticoli_Click();
        CaricaDatiPrenotazioneSelezionata();
        Frame4->SetVisible(true);
        Frame5->SetVisible(false);
        GiornalieroVeloce->SetEnabled(false);
        Frame7->SetVisible(false);
    } else if (n > 1) {
        // With several bookings there is no single one to detail: Frame5 is raised over the frame,
        // and the grids are not reloaded. The choice among them is made by double clicking the
        // place.
        Frame4->SetVisible(true);
        Frame5->ZOrder(0);
        Frame5->SetVisible(true);
        GiornalieroVeloce->SetEnabled(false);
        Frame7->SetVisible(false);
    } else {
        Frame4->SetVisible(false);
        Frame5->SetVisible(false);
        // The quick daily booking is offered here only for a place that is free in the period
        // shown, and only in single mode.
        if (PrenotazioneSingola->Value())
            abilitaGiornalieroVeloce(true);
        Frame7->SetVisible(false);
    }
    Ridimensiona();
}

void F_Spiaggia::CaricaDatiPrenotazioneSelezionata()
{
    // Without full access the frame shows no amount and no payment state.
    if (!core::AccessoCompleto) {
        // Emptied rather than left alone, since the fields may still hold the figures of a booking
        // shown earlier.
        TotalePrenotazione->SetText(QString());
        SaldatoNonSaldato->SetCaption(QString());
        return;
    }
    const auto d = LeggiDatiPrenotazione(static_cast<int>(core::Val(IndiceInfoPrenotazione->Text())));
    if (!d)
        return;
    TotalePrenotazione->SetText(core::FormattaImporto(d->Totale));
    // Caption and colour both come from one state, worked out from the settled flag and the
    // deposit total, so the two cannot disagree.
    const StatoPagamento s = StatoPagamentoPrenotazione(d->Saldato, d->TotaleAcconto);
    SaldatoNonSaldato->SetCaption(s.caption);
    SaldatoNonSaldato->SetForeColor(s.colore);
}

namespace {

// The rows of a query, as a bound grid shows them; none when it cannot be read.
void RiempiGriglia(FlexGrid* g, const QString& sql, const db::Params& params)
{
    // The result is read whole into memory and the archive closed before the grid is touched, so
    // the archive is not kept open while the grid fills.
    QStringList colonne;
    std::vector<QVariantList> righe;
    core::Archivio a = core::Archivio::Apri();
    if (a->IsOpen()) {
        core::Esegui([&] {
            // Both lists start empty inside the guarded work, so they hold only what this run of
            // it has read.
            colonne.clear();
            righe.clear();
            db::Recordset rs = a->OpenRecordset(sql, params);
            for (int i = 0; i < rs.FieldCount(); ++i)
                colonne << rs.FieldName(i);
            for (; !rs.Eof(); rs.MoveNext()) {
                QVariantList r;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    r << rs.Fields(i);
                righe.push_back(r);
            }
        });
        a.Chiudi();
    }
    // No column names means that the query was never opened; the grid then keeps the single row
    // its caller left. A query that finds no rows still has its columns and is bound.
    if (colonne.isEmpty())
        return;
    g->Bind(colonne, righe);
}

}  // namespace

void F_Spiaggia::AggiornaGrigliaAnagrafiche_Click()
{
    GrigliaAnagrafiche->SetVisible(false);
    // Cut down to the heading row first, so that the customers of the booking shown before do not
    // remain if the query cannot be read.
    GrigliaAnagrafiche->SetRows(1);
    // The order of the columns matters: GrigliaAnagrafiche_Click reads the customer index from
    // column 0, and the headings and widths are assigned by position.
    RiempiGriglia(GrigliaAnagrafiche,
                  QStringLiteral("SELECT IndiceCliente, IndicePrenotazioneAssociata, RagSociale, Cellulare, Telefono "
                                 "FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia "
                                 "WHERE IndicePrenotazioneAssociata = ? ORDER BY RagSociale, Indice"),
                  {static_cast<int>(core::Val(IndiceInfoPrenotazione->Text()))});
    GrigliaAnagrafiche->SetVisible(true);
    DimensionaGrigliaAnagrafiche_Click();
}

void F_Spiaggia::DimensionaGrigliaAnagrafiche_Click()
{
    FlexGrid* g = GrigliaAnagrafiche;
    g->SetVisible(false);
    // When nothing could be bound the grid may have fewer columns than there are headings, so it
    // is widened before they are written.
    if (g->Cols() < 5)
        g->SetCols(5);
    const char* titoli[] = {"Indice cliente", "IndicePrenotazioneAssociata", "Ragione Sociale", "Cellulare", "Telefono"};
    // Width 0 hides the two index columns from the user, while their text can still be read by the
    // click handler.
    const double larghezze[] = {0, 0, 1850, 1200, 1200};
    for (int c = 0; c < 5; ++c) {
        g->SetTextMatrix(0, c, QString::fromLatin1(titoli[c]));
        g->SetColWidth(c, larghezze[c]);
    }
    g->SetVisible(true);
}

void F_Spiaggia::AggiornaGrigliaArticoli_Click()
{
    RigheArt->SetVisible(false);
    RigheArt->SetRows(1);
    // Takes the equipment of this booking that is tied to the selected place, so a booking of
    // several places lists only the items of the one clicked. Rows with ComponentePacchetto equal
    // to 1 are left out, and so are those where it is null, since a comparison with null is not
    // true in SQL.
    RiempiGriglia(RigheArt,
                  QStringLiteral("SELECT Descrizione, Qta FROM TabellaMovimentiSpiaggia WHERE Tipo = 'Attrezzature' "
                                 "AND IndicePrenotazioneAssociata = ? AND ComponentePacchetto <> 1 "
                                 "AND CodiceArticoloRiferimento = ? AND NumeroArticoloRiferimento = ? "
                                 "ORDER BY Descrizione, Indice"),
                  {static_cast<int>(core::Val(IndiceInfoPrenotazione->Text())), CodiceArticolo->Text(),
                   NumeroArticolo->Text()});
    RigheArt->SetVisible(true);
    DimensionaGrigliaArticoli_Click();
}

void F_Spiaggia::DimensionaGrigliaArticoli_Click()
{
    FlexGrid* g = RigheArt;
    g->SetVisible(false);
    if (g->Cols() < 2)
        g->SetCols(2);
    g->SetTextMatrix(0, 0, QStringLiteral("Descrizione"));
    g->SetTextMatrix(0, 1, QStringLiteral("Q.tà"));
    g->SetColWidth(0, 3750);
    g->SetColWidth(1, 500);
    g->SetVisible(true);
}

void F_Spiaggia::DimensionaInfo_Click()
{
    // Each step runs in its own try block, so a control that refuses its new size does not stop
    // the ones after it. The order still counts: the later steps start from the width given to
    // Frame4 by the first.
    auto passo = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    // The frame is kept at the bottom of the window and as wide as Frame1. With a window height of
    // 9000 and a frame height of 2000 its top is 9000 - 2000 - 930 = 6070.
    passo([&] { Frame4->Move(0, Height() - Frame4->Height() - 930, Frame1->Width()); });
    passo([&] { Frame5->SetWidth(Frame4->Width()); });
    passo([&] { Text6->SetWidth(Frame5->Width() - 200); });
    passo([&] { Line1->SetX2(Frame4->Width() - 15); });
    passo([&] { ChiudiInfo->SetLeft(Frame4->Width() - ChiudiInfo->Width() - 140); });
    // Shape7 takes the room left between its own left edge and the close button, never below zero
    // in a narrow window. A frame of 5000, a left edge of 3000 and a button of 400 leave 5000 -
    // 3000 - 400 - 180 = 1420.
    passo([&] { Shape7->SetWidth(std::max(0.0, Frame4->Width() - Shape7->Left() - ChiudiInfo->Width() - 180)); });
    passo([&] {
        // The picture and its background appear together, and only when the picture fits with 20
        // units to spare: in a shape of 1420 a picture of 1400 is shown, one of 1401 is not.
        const bool entra = Image8->Width() + 20 <= Shape7->Width();
        Shape7->SetVisible(entra);
        Image8->SetVisible(entra);
    });
}

void F_Spiaggia::ChiudiInfo_Click()
{
    Frame4->SetVisible(false);
    Ridimensiona();
}

void F_Spiaggia::GrigliaAnagrafiche_Click()
{
    FlexGrid* g = GrigliaAnagrafiche;
    g->SetCol(0);
    // A click on the heading gives 0, which the double click takes as no customer.
    const int indice = g->Row() < g->FixedRows() ? 0 : static_cast<int>(core::Val(g->TextMatrix(g->Row(), 0)));
    IndiceClienteSelezionato->SetText(QString::number(indice));
}

void F_Spiaggia::GrigliaAnagrafiche_DblClick()
{
    // The right is checked here as well, because a double click on the grid does not pass through
    // the menu item that SettaPermessiUtente disables.
    if (!core::HaDiritto(core::Diritto::Anagrafiche))
        return;
    const int indice = static_cast<int>(core::Val(IndiceClienteSelezionato->Text()));
    if (indice == 0)
        return;
    // Tested before the global is set, so no customer index is left waiting for a window that
    // cannot be opened.
    if (!HaApertura(QStringLiteral("F_SchedaAnagrafica")))
        return;
    core::IndiceClienteDaAprire = indice;
    apri(QStringLiteral("F_SchedaAnagrafica"));
}

void F_Spiaggia::DimensionaFramePrenotazioneMultipla()
{
    // As in DimensionaInfo_Click, a step that fails does not stop the others. The frame comes
    // first because the widths and positions below are taken from it, and the grid comes before
    // the booking button placed at its right.
    auto passo = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    FlexGrid* g = Griglia;
    passo([&] {
        FramePrenotazioneMultipla->Move(20, Height() - FramePrenotazioneMultipla->Height() - 830, Width() - 150);
    });
    // The grid gets what the two buttons leave. With a frame of 10000, a cancel button of 900 and
    // a booking button of 1200 it is 7680 wide; the booking button then runs from 7780 to 8980 and
    // the cancel button starts at 9000.
    passo([&] {
        g->SetWidth(std::max(0.0, FramePrenotazioneMultipla->Width() - AnnullaPrenotazioneMultipla->Width() -
                                      Prenotazione->Width() - 220));
    });
    passo([&] {
        Text7->SetWidth(FramePrenotazioneMultipla->Width());
        Text7->SetLeft(0);
    });
    passo([&] { Prenotazione->SetLeft(g->Width() + 100); });
    passo([&] {
        AnnullaPrenotazioneMultipla->SetLeft(FramePrenotazioneMultipla->Width() - AnnullaPrenotazioneMultipla->Width() -
                                             100);
    });
}

// ---- menus and rights --------------------------------------------------------------------

void F_Spiaggia::SettaPermessiUtente()
{
    // The administrator holds every right; the rest of the table is what
    // every other road to these windows checks too (core::HaDiritto).
    if (core::HaDiritto(core::Diritto::Amministrazione))
        return;
    // These items are closed to anyone who is not an administrator, whatever other rights they
    // hold. The method only switches items off: calling it again after a right has been granted
    // does not bring its item back.
    for (MenuItem* m : {mLogUtenti, mConfigurazioneSpiaggia, mConfigurazioni, mAggiornamentoOnLine,
                        mConfigurazioniAvanzate})
        m->SetEnabled(false);
    using core::Diritto;
    // One right can govern several items, as the situation print does. An item added to a list
    // here is disabled together with the others of its right.
    const std::pair<Diritto, std::vector<MenuItem*>> diritti[] = {
        {Diritto::Anagrafiche, {mAnagrafiche}},
        {Diritto::Listini, {mListino}},
        {Diritto::StoricoPrenotazioni, {mStoricoPrenotazioni}},
        {Diritto::Statistiche, {mStatistichePrenotazioni}},
        {Diritto::StampaSituazione, {mStampaSituazione, mStampaSituazioneDettagliataGiornaliera}},
        {Diritto::Prenotazioni, {mPrenotazioni}},
        {Diritto::Documenti, {mDocumenti}},
        {Diritto::Planning, {mPlanning}},
    };
    for (const auto& [diritto, voci] : diritti)
        if (!core::HaDiritto(diritto))
            for (MenuItem* m : voci)
                m->SetEnabled(false);
}

void F_Spiaggia::Ingressi_Click()
{
    // The right is tested at the click. The focus is moved to Fine because a disabled button
    // cannot keep it.
    if (!utenteAmministratore() && !core::PermessoPrenotazioni) {
        Ingressi->SetEnabled(false);
        Fine->SetFocus();
        return;
    }
    apri(QStringLiteral("Ingressi"));
}

namespace {

// The service access code of the fiscal register: a setting, kept like the
// passwords (its salted hash; a value typed into the file is still read).
QString CodiceAccessoServizio()
{
    return sys::GetPrivateProfileString(QStringLiteral("MisuratoreFiscale"), QStringLiteral("CodiceAccessoServizio"),
                                        QStringLiteral("37"), archive::FileImpostazioni());
}


}  // namespace

void F_Spiaggia::Text4_KeyDown(int& KeyCode, int)
{
    // Where no opening is registered for the window the key is ignored, so the code is not asked
    // for in vain.
    if (KeyCode != vbKeyF8 || !HaApertura(QStringLiteral("MF_MisuratoreFiscale")))
        return;
    const QString digitato = SecretBox(QStringLiteral("M.F."), QStringLiteral("PWD"));
    // An empty answer ends here and is never compared with the stored code.
    if (digitato.isEmpty() || !startup::PasswordCorrisponde(digitato, CodiceAccessoServizio()))
        return;
    // The mode is set before the window is opened, so that it is already in place when the window
    // starts.
    core::ModoMisuratoreFiscale = QStringLiteral("VISIBILE");
    apri(QStringLiteral("MF_MisuratoreFiscale"));
}

void F_Spiaggia::StampaSemplificata_Click(MenuItem* voce)
{
    // One handler serves several menu items: the name of the item picks the print routine, and a
    // name without a routine does nothing.
    const StampaSuPeriodo stampa = StampaSemplificata(voce->Name());
    if (!stampa)
        return;
    const Periodo p = PeriodoMostrato();
    // A period of one day, such as the 10th to the 10th, prints without a question. From two days
    // up the user has to confirm.
    if (p.al != p.dal &&
        MsgBox(QStringLiteral("Attenzione! è stato selezionato un periodo maggiore di un giorno.\rContinuare?"),
               vbQuestion + vbYesNo) == vbNo)
        return;
    {
        // The block bounds the life of the hourglass, which ends before the item is enabled again.
        // While the print runs the item is disabled, so it cannot be started a second time.
        Hourglass clessidra;
        voce->SetEnabled(false);
        stampa(p.dal, p.al);
    }
    voce->SetEnabled(true);
}

void F_Spiaggia::mAggiornamentoOnLine_Click()
{
    // A failure in the backup or in moving the focus is swallowed, so the update still goes on.
    auto passo = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    const auto backup = ProceduraBackupAutomatico();
    passo([&] {
        // Paths that begin with two slashes of either kind are network shares, and for them no
        // backup is offered. The question is the last condition, so it is asked only for a local
        // archive and when a backup routine exists.
        if (backup && !core::PercorsoDatabase.startsWith(QLatin1String("\\\\")) &&
            !core::PercorsoDatabase.startsWith(QLatin1String("//")) &&
            MsgBox(QStringLiteral("Effettuare un backup dei dati prima di eseguire l'aggiornamento?"),
                   vbQuestion + vbYesNo) == vbYes) {
            backup();
            // Said only when the day's backup file is really there.
            const auto verifica = VerificaBackupAutomatico();
            if (!verifica || verifica())
                MsgBox(QStringLiteral("Backup Effettuato"), vbInformation);
            else
                MsgBox(QStringLiteral("Attenzione, backup non effettuato."), vbExclamation);
        }
    });
    passo([&] { Fine->SetFocus(); });
    // The updater is started from the program folder, as the start-up window does.
    if (!startup::AvviaAggiornatore()) {
        MsgBox(QStringLiteral("Funzione non disponibile"), vbExclamation);
        return;
    }
    // Reached only when the updater did start, so a failed attempt leaves no such entry in the
    // log.
    core::ScriviLogUtente(QStringLiteral("Eseguito aggiornamento on line"));
}

// ---- clock check --------------------------------------------------------------------------

void F_Spiaggia::DataEOraAttuali()
{
    // Emptied first, so that a reply with the same text as the last one still counts as a change.
    // The emptying itself also raises the event, and DataEOraTMP_Change ignores it because the
    // text is empty.
    DataEOraTMP->SetText(QString());
    Winsock1->Request(ServerOra());
}

void F_Spiaggia::DataEOraTMP_Change()
{
    if (!DataEOraTMP->Text().isEmpty())
        ConfrontaDataEOra(DataEOraTMP->Text());
}

void F_Spiaggia::ConfrontaDataEOra(const QString& risposta)
{
    // The message boxes below let events through, so another reply could arrive while a question
    // is open; the flag turns it away. Each return after the flag is set has to release it,
    // otherwise later replies would be ignored until the program restarts.
    if (correzioneInCorso_)
        return;
    const RispostaDaytime r = LeggiRispostaDaytime(risposta);
    if (!r.valida)
        return;
    correzioneInCorso_ = true;
    // The clock is read once for both comparisons, so correcting the time does not affect how the
    // date is judged.
    const QDateTime qui = Clock::Now();
    bool corretto = false;
    std::optional<QTime> oraImpostata;
    // Any result other than Done shows the denied access message and returns false; both callers
    // then give up the rest of the correction.
    auto imposta = [](const QDateTime& t) {
        if (sys::SetSystemClock(t) == sys::SetClockResult::Done)
            return true;
        MsgBox(MessaggioAccessoNegato(), vbOKOnly);
        return false;
    };
    if (OraDaCorreggere(r.ore, r.minuti, qui.time()) && MsgBox(DomandaOra(), vbYesNo + vbExclamation) == vbYes) {
        const QTime ora(r.ore, r.minuti, 0);
        // The time is set on the current date of this computer. A wrong date is a separate
        // question, and the user may accept one and refuse the other.
        if (!imposta(QDateTime(qui.date(), ora))) {
            correzioneInCorso_ = false;
            return;
        }
        oraImpostata = ora;
        corretto = true;
    }
    if (r.data != qui.date() && MsgBox(DomandaData(), vbYesNo + vbExclamation) == vbYes) {
        // A time just corrected is used again, otherwise the clock is read afresh, because the
        // question may have stayed open for a while. If the reply says 14:30 on the 5th and the
        // computer 13:10 on the 4th, accepting both sets the 4th at 14:30 and then the 5th at
        // 14:30.
        if (!imposta(QDateTime(r.data, oraImpostata ? *oraImpostata : Clock::Time()))) {
            correzioneInCorso_ = false;
            return;
        }
        corretto = true;
    }
    // When both values agree or both questions were refused, nothing was changed and no restart is
    // asked for.
    if (!corretto) {
        correzioneInCorso_ = false;
        return;
    }
    MsgBox(QStringLiteral("Riavviare il programma!"), vbInformation);
    // The program ends once every other window has agreed to close: none of
    // them loses unsaved work.
    for (Form* f : Forms::all()) {
        if (f == this || !f->IsLoaded())
            continue;
        // The first window that refuses stops the exit. Those already closed stay closed, the
        // clock keeps its new value and the program goes on.
        if (!f->Unload()) {
            correzioneInCorso_ = false;
            return;
        }
    }
    // The exit is allowed and logged only now, when no other window can stop it any more.
    UscitaConsentita = true;
    core::ScriviLogUtente(QStringLiteral("Chiusura"));
    EndProgram();
}

// ---- closing expired bookings ------------------------------------------------------------------

void F_Spiaggia::ChiudiPrenotazioniScadute_Click()
{
    // The same day goes into the question and into the closing, so what is closed matches what the
    // user confirmed even if midnight passes while the question is open.
    const QDate oggi = Clock::Today();
    // The second button is the default, so pressing Enter without reading cancels instead of
    // closing bookings.
    if (MsgBox(DomandaChiusura(oggi), vbOKCancel + vbExclamation + vbDefaultButton2) != vbOK) {
        MsgBox(QStringLiteral("Operazone annullata"), vbInformation);
        return;
    }
    // Declared outside the block because the outcome is reported after the notice has gone.
    EsitoChiusura e;
    {
        // The notice stays up, and the map painted, until the map is drawn again.
        core::LavoroInCorso lavoro(TestoChiusuraInCorso());
        e = beach::main::ChiudiPrenotazioniScadute(oggi, [&](int fatte, int totale) { lavoro.Avanza(fatte, totale); });
        // The count of the closing is reset before the text changes, so the map update does not
        // appear under the figures of the finished step.
        lavoro.Avanza(0, 0);
        lavoro.Testo(QStringLiteral("Aggiornamento della mappa in corso..."));
        Aggiorna_Click();
    }
    for (const MessaggioChiusura& m : RapportoChiusura(e))
        MsgBox(m.testo, m.icona);
}

// ---- the expiring-bookings print ------------------------------------------------------------------

void F_Spiaggia::Command4_Click()
{
    MenoArrivo->SetFocus();
    StampaPrenotazioniInScadenza();
}

void F_Spiaggia::StampaPrenotazioniInScadenza()
{
    // The period is read once and serves both the printed parameters and the data. The closure
    // below holds its own copy, so a later change of the dates in the window does not reach the
    // report.
    const Periodo p = PeriodoMostrato();
    // Each parameter is one string made of name, value and TRUE, separated by semicolons.
    RepFattura.setParameterField(0, QStringLiteral("Dal;") + core::TestoData(p.dal) + QStringLiteral(";TRUE"));
    RepFattura.setParameterField(1, QStringLiteral("Al;") + core::TestoData(p.al) + QStringLiteral(";TRUE"));
    // Without a document printer the report keeps the printer it already has.
    if (core::StampanteDocumentiPresente)
        RepFattura.setPrinter(core::StampanteDocumenti.DeviceName, core::StampanteDocumenti.DriverName,
                              core::StampanteDocumenti.Port);
    const QString archivio = core::FileArchivio(core::PercorsoDatabase);
    // Both data file positions of the report point to the same archive.
    RepFattura.setDataFiles(0, archivio);
    RepFattura.setDataFiles(1, archivio);
    RepFattura.setSelectionFormula(QStringLiteral(" {stampa2.indice} > 0 "));
    RepFattura.setReportFileName(QStringLiteral("StampaPrenotazioniInScadenza.rpt"));
    RepFattura.setDestination(report::Destination::Preview);
    // The preparation is passed to run rather than called beforehand, because run supplies the
    // database in which the rows for the period are prepared.
    RepFattura.run([p](db::Database& d) { PreparaStampaOmbrelloniInscadenza(d, p); });
}

}  // namespace beach::main
