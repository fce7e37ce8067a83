// The main window's map: the refresh cycle, the period controls and the
// season bar, the view options, the customer search and the availability panel.
#include "beach/main/F_Spiaggia.h"

#include "beach/map/Disponibilita.h"

#include "core/Archivio.h"
#include "core/Catalogo.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/Variabili.h"

#include "platform/db/Database.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>

namespace beach::main {

using namespace ui;
using map::Periodo;

// ---- the refresh cycle ---------------------------------------------------------------

void F_Spiaggia::Aggiorna_Click()
{
    // 1. A refresh asked for while one runs is dropped.
    if (aggiornamentoInCorso_)
        return;
    // Set before anything else because DoEvents below can deliver another click or timer tick,
    // which would otherwise start a second refresh inside this one.
    aggiornamentoInCorso_ = true;
    // The time shown at the end covers all that follows, including the events let through and the
    // availability panel.
    QElapsedTimer t0;
    t0.start();
    // 3-5.
    mRefresh->SetCaption(mRefresh->Caption() + QStringLiteral("..."));
    // Hiding the button also resets the availability panel: for a period of several days the step
    // below finds it hidden, shows it again and waits, instead of starting a long computation
    // inside the refresh.
    CalcolaDisponibilita->SetVisible(false);
    // The captions are shown; the map is not painted again here, only the
    // new one once drawn (its pixels stay on screen meanwhile).
    {
        // The previous setting is kept and put back, rather than forced to true, so a viewport
        // whose updates were already off stays that way.
        QWidget* v = Mappa->viewport();
        const bool dipinge = v->updatesEnabled();
        v->setUpdatesEnabled(false);
        DoEvents();
        v->setUpdatesEnabled(dipinge);
    }
    if (DuranteAggiornamento) {
        // The function is moved out and the member emptied before the call, so it runs once and
        // may itself set another one for the next refresh. A moved-from std::function has no
        // guaranteed content, hence the explicit nullptr.
        auto f = std::move(DuranteAggiornamento);
        DuranteAggiornamento = nullptr;
        f();
    }
    // 6. The clearing of the map and of the selection.
    Mappa->PulisciSpiaggia();
    // The drawing about to be replaced is the one the selection was made on, so code, number,
    // description and marker go together; a partial clearing would leave a place readable with no
    // marker on the map.
    CodiceArticolo->SetText(QString());
    NumeroArticolo->SetText(QString());
    DescrizioneArticolo->SetText(QString());
    ShapeSelezione->SetVisible(false);
    // 7-8.
    Parametri_Click();
    // Comes after Parametri_Click because the drawing uses the scale just computed; swapped, a
    // resized window would be drawn with the old one.
    AggiornaGriglia_Click();
    // 9-11.
    tempdat->SetText(QString());
    tempdat2->SetText(QString());
    Label9->SetCaption(QStringLiteral("PRENOTAZIONI IN SCADENZA NELL'INTERVALLO"));
    // The number comes from the same setting Command5_Click adds to today, so caption and action
    // agree.
    Command5->SetCaption(QStringLiteral("Visualizza a ") + QString::number(core::GiorniPreavviso) +
                         QStringLiteral(" giorni da oggi"));
    // 12-15.
    if (mVisualizzaDisponibilitaArticoli->Checked())
        AggiornaGrigliaDisponibilitaArticoli_Click();
    // The names of the period's bookings came with the map's rows.
    RiempiClienti(dati_.NomiLetti && dati_.PeriodoNomi == PeriodoMostrato() ? &dati_.NomiPeriodo : nullptr);
    // The names are good for this filling only. The period was compared as well because the
    // availability step lets events through, and the dates may have moved since the map was read;
    // in that case the names are read again.
    dati_.NomiLetti = false;
    VisualizzaNascondiGiornalieroVeloce();
    DisegnaLineaTemporale();
    // 16-17.
    const double d = std::round(static_cast<double>(t0.elapsed()) / 10.0) / 100.0;
    // The milliseconds are rounded to hundredths of a second: 1234 ms becomes 123.4, rounds to 123
    // and gives 1.23. Setting the whole caption also removes the dots added at the start.
    mRefresh->SetCaption(QStringLiteral("        (Refresh: ") + core::TestoNumero(d) + QStringLiteral(" s)"));
    ++refresh_;
    aggiornamentoInCorso_ = false;
}

void F_Spiaggia::Parametri_Click()
{
    // The result goes into scala_, which AggiornaGriglia_Click then hands to the drawing; nothing
    // is painted here.
    map::CalcolaScala(scala_, Width(), Height(), core::RigheSpiaggia, core::ColonneSpiaggia);
}

void F_Spiaggia::AggiornaGriglia_Click()
{
    // Read once, so that the data loaded and the options drawn refer to the same period.
    const Periodo p = PeriodoMostrato();
    map::CaricaDatiMappa(dati_, p, CercaCliente->Text(), true);
    // A layout the disk or the share refused to give is told, rather than
    // drawing an empty beach (the diagnostic question has told it already).
    const core::UltimoErrore& errore = core::UltimoErroreSaltato();
    // Three things must hold: the layout was not read, the last error is a disk error and the
    // diagnostic question is off. The notice may have no handler, hence the test before the call.
    // The drawing below goes on in either case.
    if (!dati_.StrutturaLetta && errore.numero == db::err::DiskError && !core::AbilitaDiagnosticaErrori) {
        const core::AmbienteErrori& a = core::AmbienteErroriCorrente();
        if (a.avvisaArchivio)
            a.avvisaArchivio(core::MessaggioArchivioNonAccessibile(errore.descrizione));
    }
    // The menu checks are copied into a plain structure, so what the map draws depends on the
    // values passed in and not on the menus.
    map::OpzioniDisegno o;
    o.Numeri = mVisualizzaNumeri->Checked();
    o.CercaCliente = mVisualizzaCercaCliente->Checked();
    o.TestoCercaCliente = CercaCliente->Text();
    o.Pagamenti = mVisualizzaPagamenti->Checked();
    o.Scadenza = mVisualizzaPrenotazioniInScadenza->Checked();
    o.Giornalieri = mVisualizzaGiornalieri->Checked();
    o.Stagionali = mVisualizzaStagionali->Checked();
    o.DaConfermare = mPrenotazioniDaConfermare->Checked();
    o.periodo = p;
    // The season is taken for the year of arrival, unlike the season bar and the view mode, which
    // use today's year. With an arrival on 30 December 2030 looked at in January 2031, the drawing
    // gets the season asked for 2030.
    o.stagioneAnnoDal = map::Stagione(core::StagionaleDal, core::StagionaleAl, p.dal.year());
    o.PercorsoImmagini = core::PercorsoImmaginiSpiaggia;
    Mappa->DisegnaStruttura(dati_, scala_, o);
    if (Mappa->ImmaginiMancanti())
        Errore->SetVisible(true);
}

// ---- period controls and season bar --------------------------------------------------

void F_Spiaggia::Dal_CloseUp()
{
    // The period shown passes through map::DalScelto and the result is written back whole, both
    // ends, before the refresh reads it.
    impostaPeriodo(map::DalScelto(PeriodoMostrato()));
    Aggiorna_Click();
}

void F_Spiaggia::Al_CloseUp()
{
    impostaPeriodo(map::AlScelto(PeriodoMostrato()));
    Aggiorna_Click();
}

void F_Spiaggia::Command1_Click()
{
    // Without a season for this year the period stays as it is, and the map is refreshed all the
    // same.
    if (const auto s = map::Stagione(core::StagionaleDal, core::StagionaleAl, Clock::Today().year()))
        impostaPeriodo(*s);
    Aggiorna_Click();
}

void F_Spiaggia::Command2_Click()
{
    // Both ends on today make a one-day period, for which the availability panel computes at once
    // without waiting for its button.
    impostaPeriodo({Clock::Today(), Clock::Today()});
    Aggiorna_Click();
}

void F_Spiaggia::Command5_Click()
{
    // With a notice of 7 days, pressed on 1 June, the period runs from 1 to 8 June: eight days, as
    // both ends count.
    impostaPeriodo({Clock::Today(), Clock::Today().addDays(core::GiorniPreavviso)});
    Aggiorna_Click();
    MenoArrivo->SetFocus();
}

void F_Spiaggia::passoGiorno(Periodo (*passo)(Periodo))
{
    // The 500 ms count starts over at every step.
    TimerAggiorna->SetEnabled(false);
    // Only the period changes at each step, and the map waits for the timer. Five quick clicks
    // move the date five days and cost one refresh.
    impostaPeriodo(passo(PeriodoMostrato()));
    TimerAggiorna->SetEnabled(true);
}

void F_Spiaggia::MenoArrivo_Click() { passoGiorno(map::MenoArrivo); }
void F_Spiaggia::PiuArrivo_Click() { passoGiorno(map::PiuArrivo); }
void F_Spiaggia::MenoPartenza_Click() { passoGiorno(map::MenoPartenza); }
void F_Spiaggia::PiuPartenza_Click() { passoGiorno(map::PiuPartenza); }

void F_Spiaggia::TimerAggiorna_Timer()
{
    // Switched off first so that it fires once per series of steps; left on, it would ask for a
    // refresh at every interval, even while the refresh lets events through.
    TimerAggiorna->SetEnabled(false);
    Aggiorna_Click();
}

void F_Spiaggia::DisegnaLineaTemporale()
{
    // The ends of the line are computed against the width of Shape1, so the bar follows that
    // shape's size.
    const Periodo p = PeriodoMostrato();
    const map::LineaTemporale l =
        map::CalcolaLineaTemporale(p, map::Stagione(core::StagionaleDal, core::StagionaleAl, Clock::Today().year()),
                                   Shape1->Width());
    // Both lines are hidden, since otherwise those of an earlier period would stay on the bar.
    if (!l.visibile) {
        LineStagionale->SetVisible(false);
        LineBordo->SetVisible(false);
        return;
    }
    LineStagionale->SetBorderColor(l.colore);
    // Only the horizontal ends move; the heights are read back from the line and passed unchanged.
    LineStagionale->SetPoints(l.x1, LineStagionale->Y1(), l.x2, LineStagionale->Y2());
    LineStagionale->SetVisible(true);
    LineBordo->SetPoints(l.bordoX1, LineBordo->Y1(), l.bordoX2, LineBordo->Y2());
    LineBordo->SetVisible(true);
}

// ---- view options ---------------------------------------------------------------------

void F_Spiaggia::mostraPannello(MenuItem* voce, bool visibile)
{
    // mVisualizzaNumeri matches none of the branches because it has no panel: for it the call does
    // nothing, and callers need not treat it apart.
    if (voce == mVisualizzaDisponibilitaArticoli) {
        GrigliaDisponibilitaArticoli->SetVisible(visibile);
        Text2->SetVisible(visibile);
        FrameDisponibilitaArticoliAttrezzature->SetVisible(visibile);
    } else if (voce == mVisualizzaPagamenti) {
        FrameHelpPagamenti->SetVisible(visibile);
    } else if (voce == mVisualizzaCercaCliente) {
        FrameCercaCliente->SetVisible(visibile);
    } else if (voce == mVisualizzaPrenotazioniInScadenza) {
        FrameHelpVisualizzaPrenotazioniInScadenza->SetVisible(visibile);
    } else if (voce == mPrenotazioniDaConfermare) {
        FramePrenotazioniDaConfermare->SetVisible(visibile);
    }
}

void F_Spiaggia::memorizzaOpzioni()
{
    // All six are written at each change because ticking one may have unticked another. The key is
    // built from the item's name, so renaming an item cuts it off from its stored value.
    for (MenuItem* m : {mVisualizzaPagamenti, mVisualizzaNumeri, mVisualizzaCercaCliente,
                        mVisualizzaPrenotazioniInScadenza, mVisualizzaDisponibilitaArticoli, mPrenotazioniDaConfermare})
        core::ScriviVariabileBoolean(QStringLiteral("F_Spiaggia_") + m->Name(), m->Checked());
}

void F_Spiaggia::opzioneEsclusiva(MenuItem* voce)
{
    // A click on the option already ticked switches it off, leaving none of the six active.
    if (voce->Checked()) {
        voce->SetChecked(false);
        mostraPannello(voce, false);
    } else {
        voce->SetChecked(true);
        mostraPannello(voce, true);
        // If payments are shown and numbers are clicked, this loop unticks payments and hides
        // their panel. It runs over all the others without looking for the active one, so it also
        // repairs a state with more than one ticked.
        for (MenuItem* m : {mVisualizzaDisponibilitaArticoli, mVisualizzaPagamenti, mVisualizzaNumeri,
                            mVisualizzaCercaCliente, mVisualizzaPrenotazioniInScadenza, mPrenotazioniDaConfermare})
            if (m != voce) {
                m->SetChecked(false);
                mostraPannello(m, false);
            }
    }
    // Stored before the refresh, which reads the checks from the menu and not from the stored
    // values.
    memorizzaOpzioni();
    Aggiorna_Click();
}

void F_Spiaggia::mVisualizzaDisponibilitaArticoli_Click() { opzioneEsclusiva(mVisualizzaDisponibilitaArticoli); }
void F_Spiaggia::mVisualizzaPagamenti_Click() { opzioneEsclusiva(mVisualizzaPagamenti); }
void F_Spiaggia::mVisualizzaNumeri_Click() { opzioneEsclusiva(mVisualizzaNumeri); }
void F_Spiaggia::mVisualizzaCercaCliente_Click() { opzioneEsclusiva(mVisualizzaCercaCliente); }
void F_Spiaggia::mVisualizzaPrenotazioniInScadenza_Click() { opzioneEsclusiva(mVisualizzaPrenotazioniInScadenza); }
void F_Spiaggia::mPrenotazioniDaConfermare_Click() { opzioneEsclusiva(mPrenotazioniDaConfermare); }

// Daily and seasonal exclude each other but are independent of the six options above, so either
// can be combined with one of them.
void F_Spiaggia::mVisualizzaGiornalieri_Click()
{
    mVisualizzaGiornalieri->SetChecked(!mVisualizzaGiornalieri->Checked());
    core::ScriviVariabileBoolean(QStringLiteral("F_Spiaggia_mVisualizzaGiornalieri"), mVisualizzaGiornalieri->Checked());
    // The other option is switched off whichever way this one went, so clicking a ticked item
    // leaves both off.
    mVisualizzaStagionali->SetChecked(false);
    core::ScriviVariabileBoolean(QStringLiteral("F_Spiaggia_mVisualizzaStagionali"), false);
    Aggiorna_Click();
}

void F_Spiaggia::mVisualizzaStagionali_Click()
{
    mVisualizzaStagionali->SetChecked(!mVisualizzaStagionali->Checked());
    core::ScriviVariabileBoolean(QStringLiteral("F_Spiaggia_mVisualizzaStagionali"), mVisualizzaStagionali->Checked());
    mVisualizzaGiornalieri->SetChecked(false);
    core::ScriviVariabileBoolean(QStringLiteral("F_Spiaggia_mVisualizzaGiornalieri"), false);
    Aggiorna_Click();
}

void F_Spiaggia::VisualizzaNascondiGiornalieroVeloce()
{
    // Closed at each refresh because the place or period it was opened for may no longer be the
    // one on the map.
    Frame7->SetVisible(false);
    // The mode comes from the period shown and the season of today's year; text, colour and the
    // quick daily frame all follow from this one value.
    const map::ModoVista m =
        map::ModoDelPeriodo(PeriodoMostrato(), map::Stagione(core::StagionaleDal, core::StagionaleAl, Clock::Today().year()));
    if (m == map::ModoVista::Giornaliera) {
        FrameGiornalieroVeloce->SetVisible(false);
        GiornalieroVeloce->SetEnabled(false);
    } else {
        FrameGiornalieroVeloce->Move(7710, 510);
        FrameGiornalieroVeloce->ZOrder(0);
        FrameGiornalieroVeloce->SetVisible(true);
    }
    Text4->SetText(map::TestoModoVista(m));
    // The fill style is set along with the colour, so the result does not depend on the style the
    // shape had before.
    for (Shape* s : {Shape5, Shape4}) {
        s->SetFillStyle(vbFSSolid);
        s->SetFillColor(map::ColoreModoVista(m));
    }
}

// ---- customer search -------------------------------------------------------------------

void F_Spiaggia::CaricaClienti_Click() { RiempiClienti(nullptr); }

void F_Spiaggia::RiempiClienti(const QStringList* letti)
{
    // Kept aside because clearing and refilling the list can disturb what the operator typed, and
    // the text is put back on each path that fills the list.
    const QString testo = CercaCliente->Text();
    // The list is kept only if the names given are the very ones it was last filled with and its
    // item count still matches, which catches a list changed elsewhere. An empty set of names
    // takes the full path below.
    if (letti && !letti->isEmpty() && CercaCliente->ListCount() == nomiNellaLista_.size() && *letti == nomiNellaLista_) {
        // The list holds these names already (a refresh of the same period):
        // its items stay, and the text and the selection end as a new
        // filling leaves them, no item chosen.
        CercaCliente->SetText(QString());
        CercaCliente->SetText(testo);
        if (CercaCliente->Text() != testo)
            CercaCliente->SetText(testo);
        return;
    }
    CercaCliente->Clear();
    // Emptied together with the list, so if the archive cannot be opened further down, the record
    // still agrees with the empty list.
    nomiNellaLista_.clear();
    CercaCliente->SetText(QString());
    CercaCliente->SetText(testo);
    if (letti) {
        // Names passed in are appended in the order given; unlike those read below, they are not
        // reversed here.
        CercaCliente->AppendItems(*letti);
        nomiNellaLista_ = *letti;
        if (CercaCliente->Text() != testo)
            CercaCliente->SetText(testo);
        return;
    }
    const Periodo p = PeriodoMostrato();
    // The query joins names to place bookings that overlap the period and groups them, so a
    // customer with three such bookings appears once; empty names are left out.
    QStringList nomi;
    core::ArchivioLettura a;
    if (!a->IsOpen())
        return;
    core::Esegui([&] {
        // Cleared inside the function passed on, so a run that starts over does not add its names
        // to those of an earlier one.
        nomi.clear();
        // Read forward once, each name made a text as it comes: no copy of
        // the rows is held.
        a->ForEachRow(
            QStringLiteral("SELECT TabellaNominativiAggiuntivi.Nominativo FROM TabellaNominativiAggiuntivi "
                           "INNER JOIN TabellaMovimentiSpiaggia ON TabellaNominativiAggiuntivi.IndicePrenotazioneAssociata "
                           "= TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata "
                           "WHERE TabellaNominativiAggiuntivi.Nominativo <> '' "
                           "AND TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo' AND %1 "
                           "GROUP BY TabellaNominativiAggiuntivi.Nominativo "
                           "ORDER BY TabellaNominativiAggiuntivi.Nominativo DESC")
                .arg(map::CondizioneSovrapposizione(QStringLiteral("TabellaMovimentiSpiaggia"))),
            map::ParametriSovrapposizione(p), [&](const db::Row& r) { nomi << db::toText(r.Fields(0)); });
    });
    // The connection is closed before the list is filled, so the archive is not held during the
    // work on the screen.
    a.Chiudi();
    // The list reads in ascending order: the names, read in descending
    // order, are appended from the last one, all in one insertion.
    std::reverse(nomi.begin(), nomi.end());
    CercaCliente->AppendItems(nomi);
    nomiNellaLista_ = nomi;
    if (CercaCliente->Text() != testo)
        CercaCliente->SetText(testo);
}

void F_Spiaggia::CercaCliente_GotFocus()
{
    // Selecting the whole text lets the next typed letter replace the old search.
    CercaCliente->SetSelStart(0);
    CercaCliente->SetSelLength(static_cast<int>(CercaCliente->Text().size()));
}

void F_Spiaggia::CercaCliente_KeyUp(int& KeyCode, int)
{
    // Either key empties the whole search, not one character: a single Backspace on a five-letter
    // name leaves nothing, and the map is redrawn without a name to look for.
    if (KeyCode == vbKeyDelete || KeyCode == vbKeyBack) {
        CercaCliente->SetText(QString());
        Aggiorna_Click();
    }
}

void F_Spiaggia::Command3_Click()
{
    Aggiorna_Click();
    // The focus returns to the box after the refresh, which has kept its text; gaining the focus
    // selects that text, ready for a new search.
    CercaCliente->SetFocus();
}

// ---- availability panel ----------------------------------------------------------------

void F_Spiaggia::AggiornaGrigliaDisponibilitaArticoli_Click()
{
    // One computation at a time: a request made while one runs is dropped.
    if (disponibilitaInCorso_)
        return;
    // Fixed at the start: events let through during the count may change the dates, but every line
    // of the table refers to this period.
    const Periodo p = PeriodoMostrato();
    FlexGrid* g = GrigliaDisponibilitaArticoli;
    // 1. A period of several days waits for the button.
    if (!CalcolaDisponibilita->Visible() && p.dal != p.al) {
        // The old figures are hidden because they belong to another request. For 1 to 7 June the
        // first call stops here and shows the button; the next call finds it visible and computes.
        g->SetVisible(false);
        CalcolaDisponibilita->SetCaption(QStringLiteral("« Calcola disponibilità periodo ... »"));
        CalcolaDisponibilita->ZOrder(0);
        CalcolaDisponibilita->Move(9400, 360, 3500, 740);
        CalcolaDisponibilita->SetVisible(true);
        return;
    }
    // Set only after the early return above; setting it sooner would leave it true with no
    // computation running, and later requests would all be dropped.
    disponibilitaInCorso_ = true;

    // 2.
    CalcolaDisponibilita->SetVisible(false);
    ProgressBar->SetValue(0);
    ProgressBar->ZOrder(0);
    if (mVisualizzaDisponibilitaArticoli->Checked()) {
        Frame6->ZOrder(0);
        Frame6->SetVisible(true);
    }
    // Lets the progress frame appear before the long part starts. Other handlers can run here too,
    // which is why the flag is already set.
    DoEvents();

    // 3. The header line.
    g->Clear();
    g->SetRows(1);
    g->SetCols(4);
    g->SetFixedRows(1);
    g->SetFixedCols(0);
    const char* titoli[] = {"Articolo", "Tot.", "Occ.", "Disp."};
    for (int c = 0; c < 4; ++c)
        g->SetTextMatrix(0, c, QString::fromLatin1(titoli[c]));
    g->SetColWidth(0, 2000);
    for (int c = 1; c < 4; ++c) {
        g->SetColWidth(c, 500);
        g->SetColAlignment(c, flexAlignRightCenter);
    }

    // 4. The list on one connection, the daily equipment counts on a second one.
    core::Archivio elenco = core::Archivio::Apri();
    db::Database seconda;
    // If the opening fails, the equipment branch finds this connection closed and leaves the table
    // with its header alone.
    core::Esegui([&] { seconda = db::Database::Open(core::FileArchivio(core::PercorsoDatabase)); });

    // Each line is inserted at position 1, just under the header, so the table shows the reverse
    // of the reading order: A, B, C read become C, B, A. The available quantity is worked out from
    // the two texts just written to the cells.
    auto riga = [g](const QString& articolo, const QString& tot, int occ) {
        g->AddItem(QString(), 1);
        g->SetTextMatrix(1, 0, articolo);
        g->SetTextMatrix(1, 1, tot);
        g->SetTextMatrix(1, 2, QString::number(occ));
        g->SetTextMatrix(1, 3, QString::number(map::Disponibili(g->TextMatrix(1, 1), g->TextMatrix(1, 2))));
    };
    if (elenco->IsOpen()) {
        if (DisponibilitaArticoli->Value()) {
            for (const map::ArticoloStruttura& a : map::ElencoArticoliStruttura(*elenco)) {
                // Articles that cannot be booked get no line at all, not a line of zeros.
                if (!core::ArticoloPrenotabile(a.CodiceArticolo))
                    continue;
                riga(core::DescrizioneArticolo(a.CodiceArticolo), QString::number(a.TotaleArticoli),
                     map::CalcolaQuantitaArticoliOccupati(a.CodiceArticolo, p));
            }
        } else {
            const auto tipi = map::ElencoAttrezzature(*elenco);
            if (!tipi.empty() && seconda.IsOpen()) {
                // Both ends count: 1 to 7 June is a difference of 6 plus 1, so 7 days. With 4
                // kinds of equipment the bar's maximum is 28. The lower bounds of 1 keep it
                // positive even if the dates were reversed.
                const int giorni = static_cast<int>(p.dal.daysTo(p.al)) + 1;
                ProgressBar->SetMax(std::max(1, static_cast<int>(tipi.size()) * std::max(giorni, 1)));
                ProgressBar->SetVisible(true);
                for (const map::TipoAttrezzatura& t : tipi) {
                    // The function passed in moves the bar by one at each call and lets events
                    // through, so the window keeps responding during the count.
                    const int occ = map::CalcolaQuantitaAttrezzatureOccupate(seconda, t.CodiceAttrezzatura, p, [this] {
                        ProgressBar->SetValue(ProgressBar->Value() + 1);
                        ProgressBar->Refresh();
                        DoEvents();
                    });
                    riga(t.Attrezzatura, core::TestoNumero(t.Qta), occ);
                }
            }
        }
    }
    // 7.
    try {
        // An error on closing is swallowed so that the steps below still run; otherwise the
        // progress frame would stay visible and the flag would stay set.
        seconda.Close();
    } catch (...) {
    }
    elenco.Chiudi();

    // 8. Wide with a scroll bar from five lines on.
    if (g->Rows() > 4) {
        // The row count includes the header: three articles make 4 rows and keep the narrow
        // layout, four make 5 and get this one. The grid and the progress frame share the same
        // width so that one covers the other exactly.
        g->SetWidth(3795);
        g->SetScrollBars(2);
        Frame6->SetWidth(3795);
        ProgressBar->SetWidth(3500);
        Label10->SetWidth(3615);
    } else {
        g->SetWidth(3495);
        g->SetScrollBars(0);
        Frame6->SetWidth(3495);
        ProgressBar->SetWidth(3285);
        Label10->SetWidth(3315);
    }
    // 9.
    Frame6->SetVisible(false);
    // The option is read again below because events let through meanwhile may have unticked it; in
    // that case the table is filled but stays hidden.
    ProgressBar->SetVisible(false);
    if (mVisualizzaDisponibilitaArticoli->Checked())
        g->SetVisible(true);
    disponibilitaInCorso_ = false;
}

void F_Spiaggia::CalcolaDisponibilita_Click()
{
    // The button is still visible at this point, and that is what makes the call compute a period
    // of several days instead of asking again.
    AggiornaGrigliaDisponibilitaArticoli_Click();
}

void F_Spiaggia::DisponibilitaArticoli_MouseUp(int, int, double, double)
{
    // Both values are stored at each choice, since selecting one option changes the other as well.
    core::ScriviVariabileBoolean(QStringLiteral("F_Spiaggia_DisponibilitaArticoli"), DisponibilitaArticoli->Value());
    core::ScriviVariabileBoolean(QStringLiteral("F_Spiaggia_DisponibilitaAttrezzature"), DisponibilitaAttrezzature->Value());
    AggiornaGrigliaDisponibilitaArticoli_Click();
}

void F_Spiaggia::DisponibilitaAttrezzature_MouseUp(int, int, double, double)
{
    core::ScriviVariabileBoolean(QStringLiteral("F_Spiaggia_DisponibilitaAttrezzature"), DisponibilitaAttrezzature->Value());
    core::ScriviVariabileBoolean(QStringLiteral("F_Spiaggia_DisponibilitaArticoli"), DisponibilitaArticoli->Value());
    // For a period of several days this computes at once if the button is showing; if an earlier
    // computation has hidden it, the button comes back first.
    AggiornaGrigliaDisponibilitaArticoli_Click();
}

}  // namespace beach::main
