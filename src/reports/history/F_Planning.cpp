/*
 * Shows how the places of one type are taken day by day and what the clicked booking holds.
 * Aggiorna_Click is the centre: it repairs the period, empties the selection, rebuilds rows and
 * day columns, then paints the bookings, and the order of those calls counts. Controls double as
 * state: the two pickers and the hidden code combo feed the queries, and text boxes carry the
 * selected booking and customer from a click to the lists and to a double click.
 */
#include "reports/history/F_Planning.h"

#include "booking/record/Apertura.h"
#include "core/Catalogo.h"
#include "core/Diritti.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/Variabili.h"
#include "customers/F_SchedaAnagrafica.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "reports/history/Planning.h"

#include <algorithm>
#include <tuple>

namespace reports::history {

namespace {

// The widths of the selected booking's two lists: their shown columns, the
// border and a vertical scroll bar.
constexpr double LarghezzaAnagrafiche = 4520;  // 1850 + 1200 + 1200
// Both widths leave 270 beyond the columns: 4370 - 4100 here, 4520 - 4250 for the customers. The
// column widths set in the two Dimensiona methods of these lists must change together with these
// figures.
constexpr double LarghezzaArticoli = 4370;     // 3600 + 500

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr int Grigio = 0x00C8D0D4;
constexpr int GrigioScatola = 0x00C0C0C0;
// Colours are 0x00BBGGRR, with blue above green and red: 80, FF, FF is therefore a light yellow
// and not a cyan.
constexpr int GialloChiaro = 0x0080FFFF;

const QString kArticolo = QStringLiteral("F_Planning_Articolo");
const QString kCodiceArticolo = QStringLiteral("F_Planning_CodiceArticolo");
// Put before a place's number in column 0 and cut off by length to get the number back: "N° 12"
// without its first three characters is "12". A label written without it would lose part of its
// number.
const QString PrefissoPosto = QStringLiteral("N° ");

ui::Look Didascalia(QWidget* in)
{
    return {.in = in, .font = S("Arial"), .size = 9, .bold = true, .back = 0x00808080, .fore = 0x00FFFFFF,
            .align = ui::vbCenter};
}

ui::Look Freccia(QWidget* in)
{
    return {.in = in, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio};
}

ui::FlexGrid* GrigliaPiccola(ui::Form& f, const QString& nome, const ui::Twips& at, QWidget* in, int colonne)
{
    ui::FlexGrid* g = f.AddFlexGrid(nome, at, 1, colonne, {.in = in, .font = S("Arial"), .size = 8.25});
    g->SetFixedRows(1);
    g->SetFixedCols(0);
    g->SetBackColorFixed(Grigio);
    g->SetForeColorFixed(0x000040C0);
    g->SetBackColorBkg(0x00808080);
    ui::SetGridColor(*g, 0x00808080);
    return g;
}

// The season of the current year, or the one day of its start when it ends
// before it starts; today when the settings give no date.
std::pair<QDate, QDate> Stagionale()
{
    // The settings hold day and month, to which the current year is added: "01/06" and "15/09" in
    // 2024 give 01/06/2024 and 15/09/2024.
    const int anno = ui::Clock::Today().year();
    const QString dal = core::StagionaleDal.isEmpty() ? S("01/06") : core::StagionaleDal;
    const QString al = core::StagionaleAl.isEmpty() ? S("15/09") : core::StagionaleAl;
    QDate d = core::DataDaTesto(dal + S("/") + QString::number(anno));
    QDate a = core::DataDaTesto(al + S("/") + QString::number(anno));
    // The start is settled first because an unreadable end copies it, which leaves a period of one
    // day.
    if (!d.isValid())
        d = ui::Clock::Today();
    if (!a.isValid())
        a = d;
    return {d, a};
}

}  // namespace

// Builds and wires the window without reading bookings, which waits for Form_Load and
// Form_Activate. A frame has to exist before its controls, since their look takes the frame's
// pointer.
F_Planning::F_Planning() : Form(S("F_Planning"))
{
    SetCaption(S("Planning Spiaggia"));
    SetClientSize(15360, 11520);
    SetBackColor(Grigio);

    // The top band: place type and period.
    Frame6 = AddFrame(S("Frame6"), {0, 0, 15240, 1185}, {}, {.back = Grigio});
    Label5 = AddLabel(S("Label5"), {60, 120, 15120, 255}, S("PLANNING SITUAZIONE SPIAGGIA"),
                      {.in = Frame6, .font = S("Arial"), .size = 9.75, .bold = true, .back = 0x00404040,
                       .fore = 0x0000FFFF, .align = ui::vbCenter});
    Shape1 = AddShape(S("Shape1"), {60, 420, 3120, 720},
                      {.in = Frame6, .back = GrigioScatola, .backStyle = ui::vbOpaque, .style = ui::vbShapeRectangle});
    Label16 = AddLabel(S("Label16"), {60, 420, 3120, 240}, S("SELEZIONE ARTICOLO"), Didascalia(Frame6));
    Articolo = AddComboBox(S("Articolo"), {120, 720, 3000, 360}, {},
                           {.in = Frame6, .font = S("Arial"), .size = 9.75, .bold = true, .back = GialloChiaro});
    // Runs parallel to Articolo: entry i here is the code for entry i there. The queries take the
    // code from this combo's text, so the two texts must be set together.
    CodiceArticolo = AddComboBox(S("CodiceArticolo"), {120, 720, 1000, 315}, {},
                                 {.in = Frame6, .visible = false, .tabStop = false});
    Shape2 = AddShape(S("Shape2"), {3300, 420, 7260, 720},
                      {.in = Frame6, .back = GrigioScatola, .backStyle = ui::vbOpaque, .style = ui::vbShapeRectangle});
    Label1 = AddLabel(S("Label1"), {3300, 420, 7260, 240},
                      S("                                  < DAL >                  PERIODO VISUALIZZATO        "
                        "             < AL >"),
                      {.in = Frame6, .font = S("Arial"), .size = 9, .bold = true, .back = 0x00808080,
                       .fore = 0x00FFFFFF});
    MenoDal = AddButton(S("MenoDal"), {3420, 750, 360, 330}, {}, Freccia(Frame6));
    Dal = AddDatePicker(S("Dal"), {3840, 720, 1500, 360}, {.in = Frame6, .font = S("Arial"), .size = 9});
    PiuDal = AddButton(S("PiuDal"), {5400, 750, 360, 330}, {}, Freccia(Frame6));
    Label2 = AddLabel(S("Label2"), {5820, 660, 420, 420}, S("/"),
                      {.in = Frame6, .font = S("Arial"), .size = 15.75, .bold = true, .align = ui::vbCenter,
                       .backStyle = ui::vbTransparent});
    MenoAl = AddButton(S("MenoAl"), {6300, 750, 360, 330}, {}, Freccia(Frame6));
    Al = AddDatePicker(S("Al"), {6720, 720, 1500, 360}, {.in = Frame6, .font = S("Arial"), .size = 9});
    PiuAl = AddButton(S("PiuAl"), {8280, 750, 360, 330}, {}, Freccia(Frame6));
    Command1 = AddButton(S("Command1"), {10680, 480, 900, 600}, {},
                         {.in = Frame6, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio,
                          .tip = S("IMPOSTA STAGIONALE")});
    // Picture buttons; without the picture in the theme, an arrow or "Stag." in words.
    for (auto [b, picture, caption] :
         {std::tuple{MenoDal, "ondaris-indietro", "<"}, std::tuple{PiuDal, "ondaris-avanti", ">"},
          std::tuple{MenoAl, "ondaris-indietro", "<"}, std::tuple{PiuAl, "ondaris-avanti", ">"}})
        ui::SetThemePicture(*b, S(picture), 12, S(caption));
    ui::SetThemePicture(*Command1, S("ondaris-stagione"), 24, S("Stag."));

    // The day grid.
    Griglia = AddFlexGrid(S("Griglia"), {0, 1200, 15240, 8400}, 4, 2, {.font = S("Arial"), .size = 8.25, .bold = true});
    // Three caption rows and one column of labels put the first place in row 3 and the first day
    // in column 1; the methods below count on both numbers.
    Griglia->SetFixedRows(3);
    Griglia->SetFixedCols(1);
    // White on white: a text in a day cell shows once the cell is painted, as with the "G" of
    // CaricaDatiInGriglia_Click.
    Griglia->SetForeColor(0x00FFFFFF);
    Griglia->SetBackColor(0x00FFFFFF);
    Griglia->SetBackColorFixed(GialloChiaro);
    Griglia->SetForeColorFixed(0x00000000);
    Griglia->SetBackColorBkg(0x00FFFFFF);
    ui::SetGridColor(*Griglia, GrigioScatola);
    ui::SetGridColorFixed(*Griglia, 0x00808080);  // the header rows and the place labels drawn flat
    Griglia->SetFocusRect(0);

    // The bottom band: the selected booking.
    Frame2 = AddFrame(S("Frame2"), {0, 9720, 15240, 1185}, {}, {.back = Grigio});
    Text1 = AddTextBox(S("Text1"), {60, 120, 5040, 285}, S("CODICE    / DESCRIZIONE                               / NUMERO"),
                       {.in = Frame2, .font = S("Arial"), .size = 8, .bold = true, .back = 0x00404040,
                        .fore = 0x00FFFFFF, .locked = true, .tabStop = false});
    CodiceArticoloSelezionato = AddTextBox(S("CodiceArticoloSelezionato"), {60, 420, 900, 315}, {},
                                           {.in = Frame2, .font = S("Arial"), .size = 9, .align = ui::vbCenter,
                                            .locked = true});
    DescrizioneArticoloSelezionato = AddTextBox(S("DescrizioneArticoloSelezionato"), {960, 420, 3060, 315}, {},
                                                {.in = Frame2, .font = S("Arial"), .size = 9, .locked = true});
    NumeroArticoloSelezionato = AddTextBox(S("NumeroArticoloSelezionato"), {4020, 420, 1080, 315}, {},
                                           {.in = Frame2, .font = S("Arial"), .size = 9, .align = ui::vbCenter,
                                            .locked = true});
    Label12 = AddLabel(S("Label12"), {60, 810, 900, 255}, S("TOTALE:"),
                       {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true});
    TotalePrenotazione = AddTextBox(S("TotalePrenotazione"), {960, 780, 1500, 315}, {},
                                    {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true,
                                     .align = ui::vbRightJustify, .locked = true});
    SaldatoNonSaldato = AddLabel(S("SaldatoNonSaldato"), {2520, 810, 2580, 255}, {},
                                 {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true, .visible = false});
    // Each list is as wide as its shown columns and a vertical scroll bar
    // (on a band narrower than that they share what is left, see RidimensionaOggetti).
    GrigliaAnagrafiche = GrigliaPiccola(*this, S("GrigliaAnagrafiche"), {5160, 120, LarghezzaAnagrafiche, 975}, Frame2, 5);
    RigheArt = GrigliaPiccola(*this, S("RigheArt"), {5160 + LarghezzaAnagrafiche + 60, 120, LarghezzaArticoli, 975},
                              Frame2, 2);
    Fine = AddButton(S("Fine"), {14185, 120, 975, 975}, S("Esci"),
                     {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio});
    ui::SetThemePicture(*Fine, S("application-exit"));

    // These two boxes are the selection's memory: clicks write them, the lists and double clicks
    // read them back as numbers.
    IndicePrenotazioneSelezionata =
        AddTextBox(S("IndicePrenotazioneSelezionata"), {0, 0, 100, 100}, {}, {.visible = false, .tabStop = false});
    IndiceClienteSelezionato =
        AddTextBox(S("IndiceClienteSelezionato"), {0, 0, 100, 100}, {}, {.visible = false, .tabStop = false});
    const auto nascosto = [this](const char* nome) {
        return AddButton(S(nome), {0, 0, 100, 100}, S(nome), {.visible = false});
    };
    Aggiorna = nascosto("Aggiorna");
    DimensionaGriglia = nascosto("DimensionaGriglia");
    CaricaArticoli = nascosto("CaricaArticoli");
    CaricaDatiInGriglia = nascosto("CaricaDatiInGriglia");
    CaricaInfoPrenotazione = nascosto("CaricaInfoPrenotazione");
    AggiornaGrigliaAnagrafiche = nascosto("AggiornaGrigliaAnagrafiche");
    DimensionaGrigliaAnagrafiche = nascosto("DimensionaGrigliaAnagrafiche");
    AggiornaGrigliaArticoli = nascosto("AggiornaGrigliaArticoli");
    DimensionaGrigliaArticoli = nascosto("DimensionaGrigliaArticoli");

    // Events.
    Articolo->Click = [this] { Articolo_Click(); };
    // Zeroing the key drops typed characters, so the text cannot drift away from the code held in
    // CodiceArticolo.
    Articolo->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    MenoDal->Click = [this] {
        Dal->SetValue(Dal->Value().addDays(-1));
        Aggiorna_Click();
    };
    PiuDal->Click = [this] {
        Dal->SetValue(Dal->Value().addDays(1));
        Aggiorna_Click();
    };
    MenoAl->Click = [this] {
        Al->SetValue(Al->Value().addDays(-1));
        Aggiorna_Click();
    };
    PiuAl->Click = [this] {
        Al->SetValue(Al->Value().addDays(1));
        Aggiorna_Click();
    };
    // Bound to the closing of the calendar and not to a change of value, so the SetValue in
    // Aggiorna_Click does not start a second refresh from here.
    Dal->CloseUp = [this] { Aggiorna_Click(); };
    Al->CloseUp = [this] { Aggiorna_Click(); };
    Command1->Click = [this] {
        ImpostaStagionale();
        Aggiorna_Click();
    };
    Griglia->Click = [this] { Griglia_Click(); };
    Griglia->DblClick = [this] { Griglia_DblClick(); };
    GrigliaAnagrafiche->Click = [this] { GrigliaAnagrafiche_Click(); };
    GrigliaAnagrafiche->DblClick = [this] { GrigliaAnagrafiche_DblClick(); };
    Fine->Click = [this] { Unload(); };
    Aggiorna->Click = [this] { Aggiorna_Click(); };
    DimensionaGriglia->Click = [this] { DimensionaGriglia_Click(); };
    CaricaArticoli->Click = [this] { CaricaArticoli_Click(); };
    CaricaDatiInGriglia->Click = [this] { CaricaDatiInGriglia_Click(); };
    CaricaInfoPrenotazione->Click = [this] { CaricaInfoPrenotazione_Click(); };
    AggiornaGrigliaAnagrafiche->Click = [this] { AggiornaGrigliaAnagrafiche_Click(); };
    DimensionaGrigliaAnagrafiche->Click = [this] { DimensionaGrigliaAnagrafiche_Click(); };
    AggiornaGrigliaArticoli->Click = [this] { AggiornaGrigliaArticoli_Click(); };
    DimensionaGrigliaArticoli->Click = [this] { DimensionaGrigliaArticoli_Click(); };
}

F_Planning::~F_Planning() = default;

// Fills the choices before restoring the stored ones, since CaricaArticoli_Click clears both
// combos and puts back what they held. The grid is not drawn here: Form_Activate does that once
// type and period are set.
void F_Planning::Form_Load()
{
    CenterOnScreen(-200);
    SetWindowState(ui::vbMaximized);
    archivio_ = ConnessioneFinestra();
    CaricaArticoli_Click();
    Articolo->SetText(core::LeggiVariabileStringa(kArticolo));
    CodiceArticolo->SetText(core::LeggiVariabileStringa(kCodiceArticolo));
    ImpostaStagionale();
    // With nothing remembered, the first type is taken, text and code from the same position 0 so
    // that they belong together.
    if (Articolo->Text().isEmpty() && Articolo->ListCount() > 0) {
        Articolo->SetText(Articolo->List(0));
        CodiceArticolo->SetText(CodiceArticolo->List(0));
    }
    // Without full access the booking's amounts stay hidden.
    Label12->SetVisible(core::AccessoCompleto);
    TotalePrenotazione->SetVisible(core::AccessoCompleto);
    CaricaInfoPrenotazione_Click();
    RidimensionaOggetti();
}

// Refreshes at each activation, so a booking changed in a window opened from here shows its new
// state on return. The refresh also empties the selection.
void F_Planning::Form_Activate() { Aggiorna_Click(); }

void F_Planning::Form_Resize() { RidimensionaOggetti(); }

void F_Planning::Form_Unload(int&)
{
    try {
        // A failure while closing the connection is swallowed, so that it cannot get in the way of
        // the window's closing.
        archivio_.Close();
    } catch (const db::DbError&) {
    }
}

// Sets the pickers and leaves the grid alone: Command1 refreshes it at once, Form_Load relies on
// the activation that follows.
void F_Planning::ImpostaStagionale()
{
    const auto [dal, al] = Stagionale();
    Dal->SetValue(dal);
    Al->SetValue(al);
}

// Lays out the bottom band first, because the widths of the top band and of the grid are copied
// from it. Sizes are tested before use, so a window shrunk to almost nothing does not hand out
// negative ones.
void F_Planning::RidimensionaOggetti()
{
    const double w = Width(), h = Height();
    if (w - 120 <= 0)
        return;
    Frame2->SetLeft(0);
    Frame2->SetWidth(w - 120);
    if (h - Frame2->Height() - 520 > 0)
        Frame2->SetTop(h - Frame2->Height() - 520);
    if (Frame2->Width() - Fine->Width() - 80 > 0)
        Fine->SetLeft(Frame2->Width() - Fine->Width() - 80);
    // The two lists between the selection's boxes and the exit button.
    const double spazio = Fine->Left() - 60 - GrigliaAnagrafiche->Left() - 60;
    // At a width of 15360 the exit button stands at 14185, so 14185 - 60 - 5160 - 60 = 8905 is
    // free for 8890 and the share is capped at 1. At 12000 the button stands at 10825: 5545 / 8890
    // is about 0.62, giving widths of some 2819 and 2726.
    const double parte = std::min(1.0, spazio / (LarghezzaAnagrafiche + LarghezzaArticoli));
    if (parte > 0) {
        GrigliaAnagrafiche->SetWidth(LarghezzaAnagrafiche * parte);
        RigheArt->SetLeft(GrigliaAnagrafiche->Left() + GrigliaAnagrafiche->Width() + 60);
        RigheArt->SetWidth(LarghezzaArticoli * parte);
    }
    Frame6->SetWidth(Frame2->Width());
    if (Frame6->Width() - 120 > 0)
        Label5->SetWidth(Frame6->Width() - 120);
    Griglia->SetWidth(Frame2->Width());
    // At a height of 11520 this is 8600: the grid ends at 1200 + 8600 = 9800, just above the
    // bottom band at 9815.
    const double altezza = h - Frame2->Height() - Frame6->Height() - 550;
    if (altezza > 0)
        Griglia->SetHeight(altezza);
}

// ---- the place types ------------------------------------------------------------------

void F_Planning::CaricaArticoli_Click()
{
    // Clear would empty the shown choice, so it is kept aside and put back. Both combos are then
    // filled in one pass, which keeps their positions matched.
    const QString articolo = Articolo->Text(), codice = CodiceArticolo->Text();
    Articolo->Clear();
    CodiceArticolo->Clear();
    Articolo->SetText(articolo);
    CodiceArticolo->SetText(codice);
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(
            S("SELECT CodiceArticolo, Articolo FROM TabellaTipologieArticoliSpiaggia WHERE Tipo = 'Prenotabile'"
              " ORDER BY CodiceArticolo"));
        for (; !rs.Eof(); rs.MoveNext()) {
            Articolo->AddItem(rs.Fields(1).toString());
            CodiceArticolo->AddItem(rs.Fields(0).toString());
        }
    });
    a.Chiudi();
    Articolo->SetText(articolo);
    CodiceArticolo->SetText(codice);
}

// The position in the visible list picks the code in the hidden one. Both are stored, so the next
// opening of the window starts from this type.
void F_Planning::Articolo_Click()
{
    const int i = Articolo->ListIndex();
    if (i < 0)
        return;
    CodiceArticolo->SetText(CodiceArticolo->List(i));
    core::ScriviVariabileStringa(kArticolo, Articolo->Text());
    core::ScriviVariabileStringa(kCodiceArticolo, CodiceArticolo->Text());
    Aggiorna_Click();
}

// ---- the refresh and the grid ------------------------------------------------------------

void F_Planning::Aggiorna_Click()
{
    // The selection is cleared before the lists are read, so they do not come up with the old
    // booking, and the grid is rebuilt before it is painted, because the painting finds its rows
    // by the labels in column 0. The grid stays hidden until all this is done.
    const PeriodoPlanning p = RiparaPeriodo(Dal->Value(), Al->Value());
    if (p.ridotto)
        ui::MsgBox(QStringLiteral("Il periodo visualizzato non può superare %1 giorni: viene mostrato fino al %2.")
                       .arg(MassimoGiorniPlanning)
                       .arg(core::TestoData(p.al)),
                   ui::vbExclamation);
    // The steps below read the pickers and not p, so the repaired end must be written back before
    // they run.
    if (p.al != Al->Value())
        Al->SetValue(p.al);
    Griglia->SetVisible(false);
    PulisciCampiSelezione();
    CaricaInfoPrenotazione_Click();
    DimensionaGriglia_Click();
    CaricaDatiInGriglia_Click();
    Griglia->SetVisible(true);
}

// Shrinks the grid before clearing it and lets it grow afterwards, so nothing of the former period
// survives. The places must be loaded before ColoraGriglia, which runs down their rows, and the
// columns set before CaricaGiorniInGriglia, which runs across them.
void F_Planning::DimensionaGriglia_Click()
{
    ui::FlexGrid* g = Griglia;
    g->SetRedraw(false);
    g->SetRows(4);
    g->SetCols(2);
    g->Clear();
    g->SetFixedCols(1);
    g->SetFixedRows(3);
    // Both ends count: 01/06 and 15/09 are 106 days apart, hence 107 days and, with the label
    // column, 108 columns. The max below keeps one day column should the count fall under 1.
    const int giorni = static_cast<int>(Dal->Value().daysTo(Al->Value())) + 1;
    g->SetCols(std::max(1, giorni) + 1);
    CaricaArticoliInGriglia();
    CaricaGiorniInGriglia();
    g->SetColWidth(0, 800);
    for (int c = 1; c < g->Cols(); ++c)
        g->SetColWidth(c, 270);
    // -1 addresses all rows, so this comes before the taller first row, which it would otherwise
    // flatten.
    g->SetRowHeight(-1, 210);
    g->SetRowHeight(0, 285);
    ColoraGriglia();
    g->SetRedraw(true);
}

// Place k goes to row 3 + k in the order the query returns, so 20 places make 23 rows. With no
// places the grid keeps the one unlabelled row left by DimensionaGriglia_Click.
void F_Planning::CaricaArticoliInGriglia()
{
    QStringList posti;
    const QString codice = CodiceArticolo->Text();
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] { posti = PostiDelTipo(*a, codice); });
    a.Chiudi();
    if (posti.isEmpty())
        return;
    Griglia->SetRows(3 + static_cast<int>(posti.size()));
    for (int k = 0; k < posti.size(); ++k)
        Griglia->SetTextMatrix(3 + k, 0, PrefissoPosto + posti[k]);
}

void F_Planning::CaricaGiorniInGriglia()
{
    ui::FlexGrid* g = Griglia;
    const QDate dal = Dal->Value();
    const QDate oggi = ui::Clock::Today();
    for (int c = 1; c < g->Cols(); ++c) {
        // Column c is the day dal + (c - 1): from 01/06, column 15 is 15/06. Griglia_Click uses
        // the same sum to get the day back, so both must change together.
        const IntestazioneGiorno h = Intestazione(dal.addDays(c - 1), oggi);
        g->SetTextMatrix(0, c, h.mese);
        g->SetTextMatrix(1, c, h.settimana);
        g->SetTextMatrix(2, c, h.giorno);
        g->SetColAlignment(c, ui::flexAlignCenterBottom);
        for (int r = 0; r <= 2; ++r) {
            g->SetCellBackColorAt(r, c, h.colore);
            g->SetCellFontBoldAt(r, c, true);
            g->SetCellAlignmentAt(r, c, ui::flexAlignCenterBottom);
        }
        // The font size applies to the current cell, unlike the calls above that take a position,
        // so the current cell is moved through the three captions.
        g->SetRow(0);
        g->SetCol(c);
        g->SetCellFontSize(8);
        g->SetRow(2);
        g->SetCellFontSize(8);
        g->SetRow(1);
        g->SetCellFontSize(8);
    }
}

void F_Planning::ColoraGriglia()
{
    ui::FlexGrid* g = Griglia;
    const QDate dal = Dal->Value();
    for (int c = 1; c < g->Cols(); ++c) {
        // A colour of 0 means no tint for the day. The tint goes on before the bookings, whose
        // paint then covers it; put on afterwards it would hide them, and with them the colours
        // Griglia_Click looks for.
        const int colore = ColoreFineSettimana(dal.addDays(c - 1));
        if (colore == 0)
            continue;
        for (int r = 3; r < g->Rows(); ++r)
            g->SetCellBackColorAt(r, c, colore);
    }
}

// An emptied index reads as 0 in IndiceSelezionato, which is how the other methods learn that
// nothing is selected.
void F_Planning::PulisciCampiSelezione()
{
    IndicePrenotazioneSelezionata->SetText(QString());
    CodiceArticoloSelezionato->SetText(QString());
    DescrizioneArticoloSelezionato->SetText(QString());
    NumeroArticoloSelezionato->SetText(QString());
    TotalePrenotazione->SetText(QString());
    IndiceClienteSelezionato->SetText(QString());
    SaldatoNonSaldato->SetCaption(QString());
    SaldatoNonSaldato->SetVisible(false);
}

// ---- the bookings ------------------------------------------------------------------------

void F_Planning::CaricaDatiInGriglia_Click()
{
    // Expects a grid already sized for the same pickers. The places come back from the row labels,
    // so that a stroke's place number fits the rows as shown.
    ui::FlexGrid* g = Griglia;
    const QDate dal = Dal->Value(), al = Al->Value();
    const QString codice = CodiceArticolo->Text();
    std::vector<PostoPrenotato> prenotati;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] { prenotati = PostiPrenotati(*a, codice, dal, al); });
    a.Chiudi();
    if (prenotati.empty())
        return;
    QStringList posti;
    for (int r = 3; r < g->Rows(); ++r)
        posti << g->TextMatrix(r, 0).mid(PrefissoPosto.size());
    const bool redraw = g->Redraw();
    g->SetRedraw(false);
    // A stroke covers columns da to a of one place, both included: place 0 with da 3 and a 5
    // paints row 3, columns 3 to 5, which with a start of 01/06 are 03/06 to 05/06.
    for (const Pennellata& p : Pennellate(posti, dal, g->Cols() - 1, prenotati)) {
        for (int c = p.da; c <= p.a; ++c) {
            g->SetCellBackColorAt(3 + p.posto, c, p.colore);
            if (p.giornaliero)
                g->SetTextMatrix(3 + p.posto, c, S("G"));
        }
    }
    g->SetRedraw(redraw);
}

// Lets 1 to 2147483647 pass and turns anything else into 0, meaning no booking. The range is
// tested on the double, because converting one beyond int's range is undefined.
int F_Planning::IndiceSelezionato() const
{
    const double n = core::Val(IndicePrenotazioneSelezionata->Text());
    return n >= 1 && n <= 2147483647.0 ? static_cast<int>(n) : 0;
}

// Fills the code and number boxes before loading the details, since the equipment query filters by
// both. The cell's colour decides whether a booking is looked up, so a free day costs no search.
void F_Planning::Griglia_Click()
{
    PulisciCampiSelezione();
    ui::FlexGrid* g = Griglia;
    const int r = g->Row(), c = g->Col();
    const QDate giorno = Dal->Value().addDays(c - 1);
    const QString numero = g->TextMatrix(r, 0).mid(PrefissoPosto.size());
    const QString codice = CodiceArticolo->Text();
    NumeroArticoloSelezionato->SetText(numero);
    CodiceArticoloSelezionato->SetText(codice);
    DescrizioneArticoloSelezionato->SetText(core::DescrizioneArticolo(codice));
    const int colore = g->CellBackColorAt(r, c);
    // These must be the colours the bookings are painted in; a new one missing from this test
    // would give cells that look booked but select nothing.
    if (r >= 3 && c >= 1 && (colore == colori_planning::Prima || colore == colori_planning::Seconda)) {
        int indice = 0;
        core::Archivio a = core::Archivio::Apri();
        core::Esegui([&] { indice = TrovaIndicePrenotazione(*a, codice, numero, giorno); });
        a.Chiudi();
        IndicePrenotazioneSelezionata->SetText(QString::number(indice));
    }
    CaricaInfoPrenotazione_Click();
}

void F_Planning::CaricaInfoPrenotazione_Click()
{
    AggiornaGrigliaAnagrafiche_Click();
    AggiornaGrigliaArticoli_Click();
    CaricaDatiPrenotazioneSelezionata();
}

// Copies the rows out before the archive is closed and binds them afterwards. Column 0 is needed
// though it has no width: GrigliaAnagrafiche_Click takes the customer's index from it.
void F_Planning::AggiornaGrigliaAnagrafiche_Click()
{
    ui::FlexGrid* g = GrigliaAnagrafiche;
    g->SetVisible(false);
    const int indice = IndiceSelezionato();
    QStringList colonne;
    std::vector<QVariantList> righe;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(
            S("SELECT IndiceCliente, IndicePrenotazioneAssociata, RagSociale, Cellulare, Telefono"
              " FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia WHERE IndicePrenotazioneAssociata = ?"
              " ORDER BY RagSociale"),
            {indice});
        for (; !rs.Eof(); rs.MoveNext())
            righe.push_back({rs.Fields(0), rs.Fields(1), rs.Fields(2), rs.Fields(3), rs.Fields(4)});
    });
    a.Chiudi();
    g->SetRows(1);
    g->Bind({S("IndiceCliente"), S("IndicePrenotazioneAssociata"), S("RagSociale"), S("Cellulare"), S("Telefono")},
            righe);
    g->SetVisible(true);
    DimensionaGrigliaAnagrafiche_Click();
}

void F_Planning::DimensionaGrigliaAnagrafiche_Click()
{
    ui::FlexGrid* g = GrigliaAnagrafiche;
    g->SetVisible(false);
    // Width 0 hides a column and keeps its text readable by code. The rest adds up to 4250, the
    // figure behind LarghezzaAnagrafiche.
    const struct {
        const char* titolo;
        int larghezza;
    } colonne[] = {{"Indice cliente", 0}, {"IndicePrenotazioneAssociata", 0}, {"Ragione Sociale", 1850},
                   {"Cellulare", 1200}, {"Telefono", 1200}};
    for (int c = 0; c < 5 && c < g->Cols(); ++c) {
        g->SetTextMatrix(0, c, S(colonne[c].titolo));
        g->SetColWidth(c, colonne[c].larghezza);
    }
    g->SetVisible(true);
}

void F_Planning::AggiornaGrigliaArticoli_Click()
{
    ui::FlexGrid* g = RigheArt;
    g->SetVisible(false);
    const int indice = IndiceSelezionato();
    const QString codice = CodiceArticoloSelezionato->Text(), numero = NumeroArticoloSelezionato->Text();
    std::vector<QVariantList> righe;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        // Reads the equipment of this booking at the clicked place, without package components.
        // The test for NULL is needed because in SQL NULL <> 1 is not true and would drop the rows
        // that carry no mark.
        db::Recordset rs = a->OpenRecordset(
            S("SELECT Descrizione, Qta FROM TabellaMovimentiSpiaggia WHERE Tipo = 'Attrezzature'"
              " AND IndicePrenotazioneAssociata = ? AND (ComponentePacchetto IS NULL OR ComponentePacchetto <> 1)"
              " AND CodiceArticoloRiferimento = ? AND NumeroArticoloRiferimento = ? ORDER BY Descrizione"),
            {indice, codice, numero});
        for (; !rs.Eof(); rs.MoveNext())
            righe.push_back({rs.Fields(0), rs.Fields(1)});
    });
    a.Chiudi();
    g->SetRows(1);
    g->Bind({S("Descrizione"), S("Qta")}, righe);
    g->SetVisible(true);
    DimensionaGrigliaArticoli_Click();
}

void F_Planning::DimensionaGrigliaArticoli_Click()
{
    ui::FlexGrid* g = RigheArt;
    g->SetVisible(false);
    g->SetTextMatrix(0, 0, S("Descrizione"));
    g->SetColWidth(0, 3600);
    g->SetTextMatrix(0, 1, S("Q.tà"));
    g->SetColWidth(1, 500);
    g->SetVisible(true);
}

// Stops early in two cases: with no booking found it hides the payment label, and without full
// access it fills in neither amount nor state. The total then stays as the caller's clearing left
// it.
void F_Planning::CaricaDatiPrenotazioneSelezionata()
{
    const int indice = IndiceSelezionato();
    StatoPrenotazione s;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] { s = LeggiStatoPrenotazione(*a, indice); });
    a.Chiudi();
    if (!s.trovata) {
        SaldatoNonSaldato->SetVisible(false);
        return;
    }
    if (!core::AccessoCompleto)
        return;  // the amounts and the payment state need full access
    TotalePrenotazione->SetText(core::FormattaImporto(s.totale));
    SaldatoNonSaldato->SetCaption(s.didascalia);
    SaldatoNonSaldato->SetForeColor(s.colore);
    SaldatoNonSaldato->SetVisible(true);
}

// Row 0 holds the captions and is ignored. The index is kept as plain digits for the double click.
void F_Planning::GrigliaAnagrafiche_Click()
{
    ui::FlexGrid* g = GrigliaAnagrafiche;
    const int r = g->Row();
    if (r < 1 || r >= g->Rows())
        return;
    g->SetCol(0);
    IndiceClienteSelezionato->SetText(QString::number(static_cast<long long>(core::Val(g->TextMatrix(r, 0)))));
}

// ---- opening the booking and the card ---------------------------------------------------------

void F_Planning::Griglia_DblClick()
{
    // Opens the booking the last click stored, without looking at the cell again, and passes the
    // clicked place along. An index of 0, as on a free day, opens nothing.
    if (!core::HaDiritto(core::Diritto::Prenotazioni))
        return;
    const int indice = IndiceSelezionato();
    if (indice == 0)
        return;
    booking::ApriPrenotazione(indice, CodiceArticoloSelezionato->Text(), NumeroArticoloSelezionato->Text());
}

// Asks for its own right, apart from the one for bookings, and tests the index's range before it
// becomes an int.
void F_Planning::GrigliaAnagrafiche_DblClick()
{
    if (!core::HaDiritto(core::Diritto::Anagrafiche))
        return;
    const double n = core::Val(IndiceClienteSelezionato->Text());
    if (n < 1 || n > 2147483647.0)
        return;
    customers::ApriSchedaCliente(static_cast<int>(n));
}

}  // namespace reports::history
