/*
 * Shows statistics month by month, as a chart and as a grid, for up to five years side by side,
 * and prints either view. A change in what is counted ends in Aggiorna_Click, which sets the
 * titles, reads the rows of the years shown once, computes twelve months per year and fills both
 * views. Some controls carry state: NomeCampo the unit, NumeroMaxArticoli the axis maximum,
 * CodiceArticolo the code of the chosen type; they must be up to date before the recompute.
 * Form_Load restores the options under caricamento_, which keeps the handlers from storing them
 * back.
 */
#include "reports/statistics/F_Statistiche.h"

#include "core/Archivio.h"
#include "core/Catalogo.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "core/SelezioneStampante.h"
#include "core/StampaGenerica.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"
#include "platform/ui/Chart.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Runtime.h"
#include "reports/statistics/StampeStatistiche.h"
#include "reports/statistics/StatistichePrenotazioni.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>

namespace reports::statistics {

namespace {

constexpr int Grigio = 0x00C8D0D4;
constexpr int BiancoGriglia = 0x00FFFFFF;

// Keys of the named-value store: the event handlers write them and Form_Load reads them back, so
// renaming one loses the choice already stored under it.
const char* const kTipoGrafico = "F_Statistiche_TipoGrafico";
const char* const kTipoStatistiche = "F_Statistiche_TipoStatistiche";
const char* const kIncassiInBaseA = "F_Statistiche_IncassiInBaseA";
const char* const kValoreMassimo = "F_Statistiche_ValoreMassimoRaggiungibile";

QString Chiave(const char* k) { return QString::fromLatin1(k); }
// Here n is the slot number, 1 to 5, as in the control names; the arrays of controls are indexed
// from 0, hence the n - 1 in the methods below.
QString ChiaveAbilita(int n) { return QStringLiteral("F_Statistiche_AbilitaAnno%1").arg(n); }
QString ChiaveAnno(int n) { return QStringLiteral("F_Statistiche_Anno%1").arg(n); }

// Swatch and series colours of the five slots (&H00BBGGRR&).
constexpr std::array<int, 5> ColoriSlot = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x0000FFFF, 0x00FF80FF};
constexpr std::array<int, 5> ColoriSerie = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x0000FFFF, 0x00FF00FF};

ui::Look Testo(QWidget* in, bool grassetto = true)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = grassetto};
}

// Without a parent the button stands on the window itself, as Stampa and Fine do.
ui::Look Pulsante(QWidget* in = nullptr)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = Grigio};
}

ui::Look Scelta(QWidget* in)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9, .style = ui::vbComboDropdownList};
}

// Zeroing the code discards the key, so typing cannot alter the choice in the box.
void ScartaTasti(ui::ComboBox* c)
{
    c->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    c->KeyDown = [](int& KeyCode, int) { KeyCode = 0; };
}

}  // namespace

// The controls are built first, each frame before what it holds, and the handlers are attached
// last, so that nothing set during construction can run a handler while later controls do not
// exist yet.
F_Statistiche::F_Statistiche() : Form(QStringLiteral("F_Statistiche"))
{
    SetCaption(QStringLiteral("Grafico Statistiche"));
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(15330, 10740);
    SetBackColor(Grigio);

    SSTab1 = AddSSTab(QStringLiteral("SSTab1"), {120, 120, 10800, 9360},
                      {QStringLiteral("VISUALIZZAZIONE GRAFICA"), QStringLiteral("VISUALIZZAZIONE TABELLARE")},
                      {.font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = Grigio});
    QWidget* grafica = SSTab1->Page(0);
    QWidget* tabella = SSTab1->Page(1);
    // A page's controls are placed from the tab control's corner: below its
    // strip of tabs (360 twips).
    Grafico = AddChart(QStringLiteral("Grafico"), {120, 480, 10560, 8760}, {.in = grafica});
    // The unit caption lies over the chart's top left corner, on the chart's
    // white, clear of its border and of the value axis's numbers.
    Legenda2 = AddLabel(QStringLiteral("Legenda2"), {360, 660, 900, 255}, QStringLiteral("(Euro)"),
                        {.in = grafica, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = BiancoGriglia});
    TitoloGriglia = AddLabel(QStringLiteral("TitoloGriglia"), {120, 480, 10560, 315}, QString(),
                             {.in = tabella, .font = QStringLiteral("Arial"), .size = 10, .bold = true, .align = ui::vbCenter});
    // Thirteen rows are the heading plus twelve months; column 0 holds the month names, and
    // Aggiorna_Click adds one column for each year shown.
    RigheArt = AddFlexGrid(QStringLiteral("RigheArt"), {120, 840, 10560, 8400}, 13, 1,
                           {.in = tabella, .font = QStringLiteral("Arial"), .size = 9});
    RigheArt->SetFixedRows(1);
    RigheArt->SetFixedCols(1);

    Frame1 = AddFrame(QStringLiteral("Frame1"), {11040, 120, 4170, 795}, QStringLiteral("TIPO GRAFICO"), Testo(nullptr));
    TipoGrafico = AddComboBox(QStringLiteral("TipoGrafico"), {120, 330, 3930, 315}, {}, Scelta(Frame1));
    for (const char* v : {"Isogramma", "Isogramma 3D", "Linee", "Linee 3D"})
        TipoGrafico->AddItem(QString::fromLatin1(v));

    Frame2 = AddFrame(QStringLiteral("Frame2"), {11040, 1020, 4170, 2700}, QStringLiteral("TIPO STATISTICHE"),
                      Testo(nullptr));
    TipoStatistiche = AddComboBox(QStringLiteral("TipoStatistiche"), {120, 330, 3930, 315}, {}, Scelta(Frame2));
    IncassiInBaseA = AddComboBox(QStringLiteral("IncassiInBaseA"), {120, 750, 3930, 315}, {}, Scelta(Frame2));
    IncassiInBaseA->AddItem(InBaseADataPrenotazione);
    IncassiInBaseA->AddItem(InBaseADataSaldo);
    Articoli = AddOptionButton(QStringLiteral("Articoli"), {120, 1200, 1800, 255}, QStringLiteral("Articoli"), Testo(Frame2));
    Attrezzature = AddOptionButton(QStringLiteral("Attrezzature"), {2040, 1200, 1980, 255},
                                   QStringLiteral("Attrezzature"), Testo(Frame2));
    ArticoliAttrezzature = AddComboBox(QStringLiteral("ArticoliAttrezzature"), {120, 1560, 3930, 315}, {},
                                       {.in = Frame2, .font = QStringLiteral("Arial"), .size = 9});
    ValoreMassimoRaggiungibile = AddCheckBox(QStringLiteral("ValoreMassimoRaggiungibile"), {120, 2040, 3930, 375},
                                             QStringLiteral(" Valore Massimo Raggiungibile"), Testo(Frame2));
    // Hidden twin of ArticoliAttrezzature: the item at a given index here is the code of the type
    // at the same index there. Whatever fills or clears one list must do the same to the other.
    CodiceArticolo = AddComboBox(QStringLiteral("CodiceArticolo"), {120, 2040, 1200, 315}, {},
                                 {.in = Frame2, .visible = false, .tabStop = false});

    Frame3 = AddFrame(QStringLiteral("Frame3"), {11040, 3840, 4170, 2760}, QStringLiteral("CONFRONTO ANNI"),
                      Testo(nullptr));
    // The button names follow no order, so the two arrays pair them by position: slot 1 has
    // Command9 for minus and Command8 for plus, slot 5 has Command3 and Command2.
    const char* const meno[] = {"Command9", "Command10", "Command12", "Command14", "Command3"};
    const char* const piu[] = {"Command8", "Command11", "Command13", "Command15", "Command2"};
    for (int i = 0; i < 5; ++i) {
        // Rows stand 480 twips apart, at 360, 840, 1320, 1800 and 2280. The buttons start 60
        // higher because they are 375 tall against 255 for the labels, which puts both on the same
        // centre line.
        const double y = 360 + 480 * i;
        const int n = i + 1;
        AbilitaAnno[static_cast<size_t>(i)] =
            AddCheckBox(QStringLiteral("AbilitaAnno%1").arg(n), {120, y, 300, 255}, {}, Testo(Frame3));
        ColoreAnno[static_cast<size_t>(i)] =
            AddLabel(QStringLiteral("ColoreAnno%1").arg(n), {540, y, 600, 255}, {},
                     {.in = Frame3, .back = ColoriSlot[static_cast<size_t>(i)], .border = 1});
        Meno[static_cast<size_t>(i)] =
            AddButton(QString::fromLatin1(meno[i]), {1320, y - 60, 420, 375}, QStringLiteral("-"), Pulsante(Frame3));
        Anno[static_cast<size_t>(i)] =
            AddLabel(QStringLiteral("Anno%1").arg(n), {1860, y, 1140, 255}, {},
                     {.in = Frame3, .font = QStringLiteral("Arial"), .size = 10, .bold = true, .align = ui::vbCenter});
        Piu[static_cast<size_t>(i)] =
            AddButton(QString::fromLatin1(piu[i]), {3120, y - 60, 420, 375}, QStringLiteral("+"), Pulsante(Frame3));
    }

    // The frame's title stands above its border: the box is tall enough for
    // the picture and the tick box inside the border, centred on the buttons.
    StampaPdf = AddFrame(QStringLiteral("StampaPdf"), {120, 9480, 900, 840}, QStringLiteral("PDF"),
                         {.font = QStringLiteral("Arial"), .size = 8, .bold = true, .back = Grigio, .visible = false});
    AbilitaStampaPdf = AddCheckBox(QStringLiteral("AbilitaStampaPdf"), {60, 405, 255, 255}, {}, {.in = StampaPdf});
    Picture1 = AddPictureBox(QStringLiteral("Picture1"), {390, 300, 450, 450},
                             {.in = StampaPdf, .border = 0, .stretch = true});
    Picture1->SetPicture(ui::ThemeIcon(QStringLiteral("ondaris-pdf")).pixmap(48, 48));
    Command6 = AddButton(QStringLiteral("Command6"), {11040, 9840, 420, 420}, QStringLiteral("S"),
                         {.font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = Grigio,
                          .tip = QStringLiteral("SELEZIONA STAMPANTE PREDEFINITA")});
    Stampa = AddButton(QStringLiteral("Stampa"), {11580, 9840, 1980, 420}, QStringLiteral("Stampa Grafico"), Pulsante());
    Fine = AddButton(QStringLiteral("Fine"), {13680, 9840, 1530, 420}, QStringLiteral("Esci"), Pulsante());

    // The controls from here to Image2 are not shown to the user. They hold working values that
    // the methods pass to one another, such as the unit, the axis maximum and the picture to
    // print.
    Aggiorna = AddButton(QStringLiteral("Aggiorna"), {0, 0, 100, 100}, QStringLiteral("Aggiorna"), {.visible = false});
    DimensionaGriglia = AddButton(QStringLiteral("DimensionaGriglia"), {0, 0, 100, 100}, QStringLiteral("Dimensiona"),
                                  {.visible = false});
    NomeCampo = AddTextBox(QStringLiteral("NomeCampo"), {0, 0, 100, 100}, {}, {.visible = false, .tabStop = false});
    FrameMax = AddFrame(QStringLiteral("FrameMax"), {0, 0, 1200, 600}, {}, {.visible = false});
    NumeroMaxArticoli = AddTextBox(QStringLiteral("NumeroMaxArticoli"), {60, 120, 1000, 315}, QStringLiteral("0"),
                                   {.in = FrameMax, .tabStop = false});
    Image2 = AddImage(QStringLiteral("Image2"), {0, 0, 100, 100}, {.visible = false});

    // Events.
    ScartaTasti(TipoGrafico);
    ScartaTasti(TipoStatistiche);
    ScartaTasti(IncassiInBaseA);
    TipoGrafico->Click = [this] {
        if (!caricamento_)
            core::ScriviVariabileStringa(Chiave(kTipoGrafico), TipoGrafico->Text());
        ImpostaTipoGrafico();
    };
    // The new choice is stored unless it is being restored, then the figures are recomputed and
    // the dependent options adjusted. AbilitaCombo may choose Articoli, whose own Click recomputes
    // again with the types loaded.
    TipoStatistiche->Click = [this] {
        if (!caricamento_)
            core::ScriviVariabileStringa(Chiave(kTipoStatistiche), TipoStatistiche->Text());
        Aggiorna_Click();
        AbilitaCombo();
    };
    TipoStatistiche->Change = [this] { AbilitaCombo(); };
    IncassiInBaseA->Click = [this] {
        if (!caricamento_)
            core::ScriviVariabileStringa(Chiave(kIncassiInBaseA), IncassiInBaseA->Text());
        Aggiorna_Click();
    };
    IncassiInBaseA->Change = [this] { AbilitaCombo(); };
    // The order matters: CaricaCombo empties the chosen type, the maximum is then counted for the
    // whole category, and the recompute uses that maximum for the axis.
    const auto sceltaTipologia = [this] {
        CaricaCombo();
        CalcolaNumeroMaxArticoli();
        Aggiorna_Click();
    };
    Articoli->Click = sceltaTipologia;
    Attrezzature->Click = sceltaTipologia;
    ArticoliAttrezzature->Click = [this] {
        // With no item selected the index is -1 and the code becomes empty, which counts the whole
        // category instead of one type.
        const int i = ArticoliAttrezzature->ListIndex();
        CodiceArticolo->SetText(i >= 0 ? CodiceArticolo->List(i) : QString());
        CalcolaNumeroMaxArticoli();
        Aggiorna_Click();
    };
    // Delete produces no character, so it is handled here. Backspace is let through because the
    // KeyPress handler below clears the type on it; other keys are discarded, so the text can come
    // only from the list or be empty.
    ArticoliAttrezzature->KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == ui::vbKeyDelete) {
            KeyCode = 0;
            SvuotaTipo();
        } else if (KeyCode != ui::vbKeyBack) {
            KeyCode = 0;
        }
    };
    ArticoliAttrezzature->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == ui::vbKeyBack)
            SvuotaTipo();
        KeyAscii = 0;
    };
    ValoreMassimoRaggiungibile->Click = [this] { Aggiorna_Click(); };
    // Stored on the release of the mouse and not in Click, so a value set by Form_Load is not
    // written back.
    ValoreMassimoRaggiungibile->MouseUp = [this](int, int, double, double) {
        core::ScriviVariabileNumerica(Chiave(kValoreMassimo), ValoreMassimoRaggiungibile->Value() == ui::vbChecked ? 1 : 0);
    };
    for (int i = 0; i < 5; ++i) {
        const int n = i + 1;
        // The fifth slot has no successor to enable, so it gets no Click handler.
        if (n <= 4)
            AbilitaAnno[static_cast<size_t>(i)]->Click = [this, n] { CatenaAnni(n); };
        // Saving and recomputing wait for the user's mouse, while the chaining above also follows
        // ticks set by code. Restoring five slots therefore does not cause five recomputes from
        // here.
        AbilitaAnno[static_cast<size_t>(i)]->MouseUp = [this](int, int, double, double) {
            ScriviStatoCheckAnni();
            Aggiorna_Click();
        };
        Meno[static_cast<size_t>(i)]->Click = [this, n] { PassoAnno(n, -1); };
        Piu[static_cast<size_t>(i)]->Click = [this, n] { PassoAnno(n, +1); };
    }
    // The caption follows the page shown, and Stampa's handler below tests the same page number: 0
    // prints the chart, otherwise the grid.
    SSTab1->TabClick = [this](int) {
        Stampa->SetCaption(SSTab1->Tab() == 0 ? QStringLiteral("Stampa Grafico") : QStringLiteral("Stampa Tabella"));
    };
    Stampa->Click = [this] {
        if (SSTab1->Tab() == 0)
            StampaGrafico();
        else
            StampaDettagli();
    };
    Command6->Click = [] { ui::Forms::get<core::F_SelezioneStampante>().Show(ui::vbModal); };
    Picture1->Click = [this] {
        AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == ui::vbUnchecked ? ui::vbChecked : ui::vbUnchecked);
    };
    Fine->Click = [this] { Unload(); };
    Aggiorna->Click = [this] { Aggiorna_Click(); };
    DimensionaGriglia->Click = [this] { DimensionaGriglia_Click(); };
}

F_Statistiche::~F_Statistiche() = default;

void F_Statistiche::Form_Load()
{
    // Restoring the options has the effects of a user's change, but stores nothing.
    caricamento_ = true;
    CenterOnScreen(-200);
    // The PDF box stays hidden when no PDF printer is found; both prints test its visibility and
    // then do not ask for PDF.
    if (core::TrovaStampantePdf())
        StampaPdf->SetVisible(true);
    AbilitaStampaPdf->SetValue(ui::vbUnchecked);
    // A failed opening is reported and the loading goes on, so the window still appears.
    try {
        archivio_ = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Attenzione, impossibile aprire l'archivio: ") + e.description(), ui::vbExclamation);
    }
    // The takings are offered only to a login with full access.
    if (core::AccessoCompleto)
        TipoStatistiche->AddItem(StatisticaIncassi);
    TipoStatistiche->AddItem(StatisticaArticoliAffittati);
    // Slots 2 to 5 start disabled; each is enabled by CatenaAnni when the slot before it is
    // ticked.
    for (int n = 2; n <= 5; ++n)
        AbilitaAnno[static_cast<size_t>(n - 1)]->SetEnabled(false);

    QString tipo = core::LeggiVariabileStringa(Chiave(kTipoGrafico));
    TipoGrafico->SetText(tipo.isEmpty() ? QStringLiteral("Isogramma") : tipo);
    ImpostaTipoGrafico();
    QString statistica = core::LeggiVariabileStringa(Chiave(kTipoStatistiche));
    if (statistica.isEmpty())
        statistica = StatisticaIncassi;
    // A choice of takings stored under a login with full access must not come back for one without
    // it, whose list does not even contain that entry. The same replacement covers the default set
    // just above.
    if (statistica == StatisticaIncassi && !core::AccessoCompleto)
        statistica = StatisticaArticoliAffittati;
    TipoStatistiche->SetText(statistica);
    // The options are adjusted before the basis for the takings is restored, and once more after
    // it; when rentals are shown this chooses Articoli and loads the list of types.
    AbilitaCombo();
    const QString inBaseA = core::LeggiVariabileStringa(Chiave(kIncassiInBaseA));
    IncassiInBaseA->SetText(inBaseA.isEmpty() ? InBaseADataPrenotazione : inBaseA);
    AbilitaCombo();
    if (core::LeggiVariabileNumerica(Chiave(kValoreMassimo)) == 1)
        ValoreMassimoRaggiungibile->SetValue(ui::vbChecked);
    // Slots are restored in ascending order because ticking slot n enables slot n + 1. Going
    // backwards, a later slot would be ticked while still disabled.
    for (int n = 1; n <= 5; ++n)
        AbilitaAnno[static_cast<size_t>(n - 1)]->SetValue(
            core::LeggiVariabileNumerica(ChiaveAbilita(n)) == 1 ? ui::vbChecked : ui::vbUnchecked);
    // A slot with no stored year shows the current one, so on a first opening the five slots show
    // the same year.
    const QString annoCorrente = QString::number(ui::Clock::Today().year());
    for (int n = 1; n <= 5; ++n) {
        const QString a = core::LeggiVariabileStringa(ChiaveAnno(n));
        Anno[static_cast<size_t>(n - 1)]->SetCaption(a.isEmpty() ? annoCorrente : a);
    }
    // From here on the handlers store what the user changes. The maximum is counted before the
    // recompute because the axis may be set from it.
    caricamento_ = false;
    CalcolaNumeroMaxArticoli();
    Aggiorna_Click();
    SSTab1->SetTab(0);
    Stampa->SetCaption(QStringLiteral("Stampa Grafico"));
}

void F_Statistiche::Form_Unload(int&)
{
    // A failure to close is ignored so that it cannot stop the window from unloading.
    try {
        archivio_.Close();
    } catch (const db::DbError&) {
    }
}

// ---- the recompute ---------------------------------------------------------

int F_Statistiche::AnniSelezionati() const
{
    // Returns the highest ticked slot, not a count. The two agree because CatenaAnni keeps the
    // ticks in an unbroken run from slot 1: with 1, 2 and 3 ticked the result is 3, and slots 1 to
    // 3 are the ones shown.
    int k = 0;
    for (int n = 1; n <= 5; ++n)
        if (AbilitaAnno[static_cast<size_t>(n - 1)]->Value() == ui::vbChecked)
            k = n;
    return k;
}

int F_Statistiche::AnnoSlot(int n) const
{
    return static_cast<int>(core::Val(Anno[static_cast<size_t>(n - 1)]->Caption()));
}

void F_Statistiche::CalcolaDate(int Mese, int AnnoTMP) { reports::statistics::CalcolaDate(Mese, AnnoTMP, DalMese, AlMese); }

namespace {

// Takes a copy of the options as they stand, so the reading and the computing of one pass work on
// the same criteria. The type's text decides whether one was chosen, and its code comes from the
// hidden twin list.
CriteriStatistica CriteriDi(const F_Statistiche& f)
{
    CriteriStatistica c;
    c.tipoStatistiche = f.TipoStatistiche->Text();
    c.incassiInBaseA = f.IncassiInBaseA->Text();
    c.articoli = f.Articoli->Value();
    c.attrezzature = f.Attrezzature->Value();
    c.tipoScelto = !f.ArticoliAttrezzature->Text().isEmpty();
    c.codice = f.CodiceArticolo->Text();
    c.accessoCompleto = core::AccessoCompleto;
    return c;
}

// The value axis as a month's value sets it.
void ImpostaAsse(F_Statistiche& f)
{
    // Takings always scale to their values. Rentals do too, unless the tick box asks for the
    // highest reachable value. With neither statistic, or with rentals and no category chosen, the
    // axis stays as it was.
    const QString tipo = f.TipoStatistiche->Text();
    if (tipo == StatisticaIncassi) {
        f.Grafico->SetAutoScale(true);
    } else if (tipo == StatisticaArticoliAffittati && (f.Articoli->Value() || f.Attrezzature->Value())) {
        if (f.ValoreMassimoRaggiungibile->Value() == ui::vbChecked) {
            // Automatic scaling is switched off before the maximum is given. With a maximum of 50,
            // ten divisions make steps of 5. The number comes from NumeroMaxArticoli, so
            // CalcolaNumeroMaxArticoli must have run for the current choice.
            f.Grafico->SetAutoScale(false);
            f.Grafico->SetMaximum(core::NumeroDaTesto(f.NumeroMaxArticoli->Text()));
            f.Grafico->SetMajorDivision(10);
        } else {
            f.Grafico->SetAutoScale(true);
        }
    }
}

}  // namespace

// Computes a single month on its own, opening the archive and reading the rows of that year each
// time. For the full table Aggiorna_Click reads once and calls ValoreMese directly.
double F_Statistiche::Calcola(int Mese, int AnnoG)
{
    CalcolaDate(Mese, AnnoG);
    ImpostaAsse(*this);
    const CriteriStatistica c = CriteriDi(*this);
    DatiStatistica dati;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] { dati = LeggiDatiStatistica(*a, c, AnnoG, AnnoG); });
    a.Chiudi();
    return ValoreMese(dati, Mese, AnnoG);
}

void F_Statistiche::Aggiorna_Click()
{
    // Both views are hidden while they are rebuilt and shown again at the end, so the user does
    // not see them half filled.
    Grafico->SetVisible(false);
    RigheArt->SetVisible(false);
    // Must come before the values are written: it sets NomeCampo, which decides below whether the
    // cells are formatted as amounts.
    SettaTitoli();
    const int k = AnniSelezionati();
    // Column 0 is kept for the months, hence one column more than the years. The cells are then
    // blanked, since the grid may still hold the figures of the previous choice.
    RigheArt->SetCols(1 + k);
    RigheArt->SetRows(13);
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= k; ++c)
            RigheArt->SetTextMatrix(r, c, QString());

    // The chart data is always twelve months by five slots, whatever k is; slots past k keep empty
    // cells and are left out by SetColumnCount below.
    std::vector<std::vector<ui::Chart::Cella>> datiGrafico(12, std::vector<ui::Chart::Cella>(5));
    if (k > 0) {
        // The rows of every shown year are read once, then each month of each
        // slot is computed from them.
        int primo = AnnoSlot(1), ultimo = AnnoSlot(1);
        // Finds the span that covers the years shown, which need not be in order: slots with 2022,
        // 2024 and 2019 give one reading from 2019 to 2024.
        for (int n = 2; n <= k; ++n) {
            primo = std::min(primo, AnnoSlot(n));
            ultimo = std::max(ultimo, AnnoSlot(n));
        }
        ImpostaAsse(*this);
        const CriteriStatistica criteri = CriteriDi(*this);
        DatiStatistica dati;
        // Set before the reading, so dati names its statistic even when the reading is skipped or
        // fails.
        dati.statistica = StatisticaDi(criteri);
        // Nothing is read when a year of the span lies outside 100 to 9999, which the minus and
        // plus buttons can reach; the same limits give such a slot 0 for each month below.
        if (primo >= 100 && ultimo <= 9999) {
            core::Archivio a = core::Archivio::Apri();
            core::Esegui([&] { dati = LeggiDatiStatistica(*a, criteri, primo, ultimo); });
            a.Chiudi();
        }
        const bool euro = NomeCampo->Text() == QStringLiteral("Euro");
        for (int mese = 1; mese <= 12; ++mese) {
            for (int n = 1; n <= k; ++n) {
                const int anno = AnnoSlot(n);
                CalcolaDate(mese, anno);
                const double v = anno >= 100 && anno <= 9999 ? ValoreMese(dati, mese, anno) : 0.0;
                // The chart counts from 0 while the grid has headings in row 0 and column 0: March
                // of slot 2 goes to datiGrafico[2][1] and to grid cell (3, 2).
                datiGrafico[static_cast<size_t>(mese - 1)][static_cast<size_t>(n - 1)] = v;
                RigheArt->SetTextMatrix(mese, n, euro ? core::FormattaImporto(core::NumeroDaTesto(v))
                                                      : QString::number(v, 'f', 0));
            }
        }
    }
    Grafico->SetChartData(datiGrafico);
    for (int mese = 1; mese <= 12; ++mese) {
        Grafico->SetRowLabel(mese - 1, EtichettaMese(mese));
        RigheArt->SetTextMatrix(mese, 0, NomeMeseGriglia(mese));
    }
    // Labels and colours are given for the five slots regardless of ticks; the column count set
    // next limits the chart to the first k.
    for (int n = 1; n <= 5; ++n) {
        Grafico->SetColumnLabel(n - 1, Anno[static_cast<size_t>(n - 1)]->Caption());
        Grafico->SetSeriesColor(n - 1, ColoriSerie[static_cast<size_t>(n - 1)]);
    }
    Grafico->SetColumnCount(k);
    Grafico->SetVisible(true);
    RigheArt->SetVisible(true);
    // Comes last because the year headings go into the columns that SetCols created above.
    DimensionaGriglia_Click();
}

// Anything but Articoli counts as Attrezzatura. An empty type gives an empty code even if the
// hidden list still holds one. The result is kept as text in NumeroMaxArticoli, where ImpostaAsse
// reads it.
void F_Statistiche::CalcolaNumeroMaxArticoli()
{
    const QString tipo = Articoli->Value() ? QStringLiteral("Articolo") : QStringLiteral("Attrezzatura");
    const QString codice = ArticoliAttrezzature->Text().isEmpty() ? QString() : CodiceArticolo->Text();
    NumeroMaxArticoli->SetText(QString::number(NumeroMassimo(core::ContaArticoli(tipo, codice))));
}

// ---- options ----------------------------------------------------------------

void F_Statistiche::AbilitaCombo()
{
    if (TipoStatistiche->Text() == StatisticaArticoliAffittati) {
        Articoli->SetEnabled(true);
        Attrezzature->SetEnabled(true);
        // Arriving here with Attrezzature chosen also ends on Articoli. When Articoli is already
        // set nothing is loaded again, so the chosen type stays.
        if (!Articoli->Value())
            Articoli->SetValue(true);  // its Click loads the types and recomputes
        ArticoliAttrezzature->SetEnabled(true);
        ValoreMassimoRaggiungibile->SetEnabled(true);
        IncassiInBaseA->SetEnabled(false);
    } else {
        Articoli->SetEnabled(false);
        Attrezzature->SetEnabled(false);
        // Takings have no category or type. Clearing both options and both texts keeps an old type
        // from passing into the criteria when the statistic changes.
        Articoli->SetValue(false);
        Attrezzature->SetValue(false);
        ArticoliAttrezzature->SetText(QString());
        CodiceArticolo->SetText(QString());
        ArticoliAttrezzature->SetEnabled(false);
        ValoreMassimoRaggiungibile->SetEnabled(false);
        IncassiInBaseA->SetEnabled(true);
    }
}

// Drops the chosen type but keeps the list loaded, so another can be picked at once. The maximum
// goes back to the whole category before the recompute.
void F_Statistiche::SvuotaTipo()
{
    ArticoliAttrezzature->SetText(QString());
    CodiceArticolo->SetText(QString());
    ArticoliAttrezzature->SetListIndex(-1);
    CalcolaNumeroMaxArticoli();
    Aggiorna_Click();
}

void F_Statistiche::CaricaCombo()
{
    ArticoliAttrezzature->Clear();
    CodiceArticolo->Clear();
    ArticoliAttrezzature->SetText(QString());
    CodiceArticolo->SetText(QString());
    const bool articoli = Articoli->Value();
    // Both queries sort in descending order because each row is inserted at position 0: rows C, B,
    // A end up listed as A, B, C. Names and codes are inserted the same way, which keeps the two
    // lists aligned.
    const QString sql =
        articoli ? QStringLiteral("SELECT Articolo, CodiceArticolo FROM TabellaTipologieArticoliSpiaggia "
                                  "WHERE Tipo = 'Prenotabile' ORDER BY Articolo COLLATE ONDARIS_NOCASE DESC, Indice DESC")
                 : QStringLiteral("SELECT Attrezzatura, CodiceAttrezzatura FROM TabellaTipologieAttrezzatureSpiaggia "
                                  "ORDER BY Attrezzatura COLLATE ONDARIS_NOCASE DESC, Indice DESC");
    core::Archivio a = core::Archivio::Apri();
    db::Recordset rs;
    if (core::Esegui([&] { rs = a->OpenRecordset(sql); })) {
        // Starts as true so that a failed end test skips the loop instead of reading a row that
        // may not exist.
        bool fine = true;
        core::Esegui([&] { fine = rs.Eof(); });
        while (!fine) {
            core::Esegui([&] {
                ArticoliAttrezzature->AddItem(ui::DisplayValue(rs.Fields(0)), 0);
                CodiceArticolo->AddItem(ui::DisplayValue(rs.Fields(1)), 0);
            });
            // A failed step must leave the loop: fine would stay false and the same row would be
            // added without end.
            if (!core::Esegui([&] { rs.MoveNext(); }) || !core::Esegui([&] { fine = rs.Eof(); }))
                break;
        }
    }
    core::Esegui([&] { rs.Close(); });
    a.Chiudi();
}

void F_Statistiche::ImpostaTipoGrafico()
{
    // A text that matches none of the four names leaves the chart type as it is.
    const QString t = TipoGrafico->Text();
    if (t == QStringLiteral("Isogramma"))
        Grafico->SetChartType(ui::vtChChartType2dBar);
    else if (t == QStringLiteral("Isogramma 3D"))
        Grafico->SetChartType(ui::vtChChartType3dBar);
    else if (t == QStringLiteral("Linee"))
        Grafico->SetChartType(ui::vtChChartType2dLine);
    else if (t == QStringLiteral("Linee 3D"))
        Grafico->SetChartType(ui::vtChChartType3dLine);
}

void F_Statistiche::SettaTitoli()
{
    // Sets the title, the unit label and NomeCampo together, so they agree with one another. With
    // rentals the chosen type follows in brackets. An unknown statistic returns early and keeps
    // the previous titles.
    const QString tipo = TipoStatistiche->Text();
    QString titolo;
    if (tipo == StatisticaIncassi) {
        titolo = QStringLiteral("STATISTICHE INCASSI SPIAGGIA");
        Legenda2->SetCaption(QStringLiteral("(Euro)"));
        NomeCampo->SetText(QStringLiteral("Euro"));
    } else if (tipo == StatisticaArticoliAffittati) {
        titolo = Articoli->Value() ? QStringLiteral("STATISTICHE ARTICOLI AFFITTATI")
                                   : QStringLiteral("STATISTICHE ATTREZZATURE AFFITTATE");
        if (!ArticoliAttrezzature->Text().isEmpty())
            titolo += QStringLiteral(" (") + ArticoliAttrezzature->Text() + QStringLiteral(")");
        Legenda2->SetCaption(QStringLiteral("(N°)"));
        NomeCampo->SetText(QStringLiteral("Numero"));
    } else {
        return;
    }
    Grafico->SetTitle(titolo);
    TitoloGriglia->SetCaption(titolo);
}

// Keeps the ticked slots contiguous from the first. Ticking n enables only the next slot;
// unticking n disables and clears those after it. With 1 to 4 ticked, unticking 2 leaves slot 1
// ticked and slot 2 free to be ticked again.
void F_Statistiche::CatenaAnni(int n)
{
    if (n < 1 || n > 4)
        return;
    if (AbilitaAnno[static_cast<size_t>(n - 1)]->Value() == ui::vbChecked) {
        AbilitaAnno[static_cast<size_t>(n)]->SetEnabled(true);
    } else {
        for (int m = n + 1; m <= 5; ++m) {
            AbilitaAnno[static_cast<size_t>(m - 1)]->SetEnabled(false);
            AbilitaAnno[static_cast<size_t>(m - 1)]->SetValue(ui::vbUnchecked);
        }
    }
}

// Writes the five states and not just the one clicked, because unticking a slot can clear those
// after it.
void F_Statistiche::ScriviStatoCheckAnni()
{
    for (int n = 1; n <= 5; ++n)
        core::ScriviVariabileNumerica(ChiaveAbilita(n),
                                      AbilitaAnno[static_cast<size_t>(n - 1)]->Value() == ui::vbChecked ? 1 : 0);
}

// The step works on the caption itself, which is where the slot's year is kept: 2024 with passo -1
// becomes 2023. The year is stored even if the slot is not ticked, and no limit is applied here.
void F_Statistiche::PassoAnno(int n, int passo)
{
    ui::Label* l = Anno[static_cast<size_t>(n - 1)];
    l->SetCaption(QString::number(static_cast<long long>(core::Val(l->Caption())) + passo));
    core::ScriviVariabileStringa(ChiaveAnno(n), l->Caption());
    Aggiorna_Click();
}

void F_Statistiche::DimensionaGriglia_Click()
{
    RigheArt->SetVisible(false);
    RigheArt->SetTextMatrix(0, 0, QStringLiteral("Mese"));
    RigheArt->SetColWidth(0, 1200);
    // The grid may have fewer than six columns, so the loop also stops at its last one; with two
    // years shown it fills columns 1 and 2.
    for (int n = 1; n <= 5 && n < RigheArt->Cols(); ++n) {
        if (AbilitaAnno[static_cast<size_t>(n - 1)]->Value() != ui::vbChecked)
            continue;
        RigheArt->SetTextMatrix(0, n, Anno[static_cast<size_t>(n - 1)]->Caption());
        RigheArt->SetColWidth(n, 1200);
    }
    RigheArt->SetVisible(true);
}

// ---- prints ------------------------------------------------------------------

QStringList F_Statistiche::RigheStampa() const
{
    // The print takes the grid as it stands on screen, heading row and month column included, with
    // its column widths. Aggiorna_Click must therefore have filled it first.
    GrigliaStampa g;
    for (int r = 0; r < RigheArt->Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < RigheArt->Cols(); ++c)
            celle << RigheArt->TextMatrix(r, c);
        g.righe.push_back(celle);
    }
    for (int c = 0; c < RigheArt->Cols(); ++c)
        g.larghezze.push_back(RigheArt->ColWidth(c));
    return RigheStampaGrafico(ui::Clock::Today(), TipoStatistiche->Text(), TitoloGriglia->Caption(), g);
}

// Leaves stampante empty when PDF is not asked for and no documents printer was found; the caller
// hands that empty name on when it opens the job.
void F_Statistiche::ScegliStampante(bool& pdf, QString& stampante) const
{
    pdf = StampaPdf->Visible() && AbilitaStampaPdf->Value() == ui::vbChecked;
    stampante.clear();
    if (pdf)
        stampante = core::StampantePdf.DeviceName;
    else if (core::StampanteDocumentiPresente)
        stampante = core::StampanteDocumenti.DeviceName;
}

void F_Statistiche::StampaDettagli()
{
    const bool pdf = StampaPdf->Visible() && AbilitaStampaPdf->Value() == ui::vbChecked;
    core::StampaGenerica(stampaGen_, QStringLiteral("StampaGenerica.rpt"), RigheStampa(), pdf);
    core::ScriviLogUtente(QStringLiteral("Stampata griglia statistiche"));
}

// Returns the trimmed name from the first row by Indice, or an empty text when there is no row or
// the reading fails; StampaGrafico then prints no heading.
QString F_Statistiche::RagioneSociale() const
{
    QString ditta;
    core::Archivio a = core::Archivio::Apri();
    db::Recordset rs;
    if (core::Esegui([&] { rs = a->OpenRecordset(QStringLiteral("SELECT RagSociale FROM Configurazioni ORDER BY Indice LIMIT 1")); })) {
        core::Esegui([&] {
            if (!rs.Eof())
                ditta = ui::DisplayValue(rs.Fields(0)).trimmed();
        });
        core::Esegui([&] { rs.Close(); });
    }
    a.Chiudi();
    return ditta;
}

void F_Statistiche::StampaGrafico()
{
    // The picture travels through the clipboard, so whatever the user had copied is replaced.
    // Pending events are processed before the image is taken back into Image2.
    Grafico->CopyToClipboard();
    ui::DoEvents();
    Image2->SetPicture(QPixmap::fromImage(ui::ClipboardImage()));
    bool pdf = false;
    QString stampante;
    ScegliStampante(pdf, stampante);
    report::PrintJob job = report::openPrintJob(stampante, QStringLiteral("Grafico Statistiche"), 1, QString(),
                                                QStringLiteral("GraficoStatistiche"));
    // Without a device there is nothing to draw on. The user sees a message only if the job
    // brought one, and no log entry is written.
    if (!job.device) {
        if (!job.message.isEmpty())
            ui::MsgBox(job.message, ui::vbExclamation);
        return;
    }
    {
        // The company's name above the picture, as on every other print; the
        // picture at its own size: screen pixels become printer dots.
        QPainter p(job.device.get());
        double y = 0;
        const QString ditta = RagioneSociale();
        if (!ditta.isEmpty()) {
            const QFont carattere(QStringLiteral("Liberation Sans"), 11, QFont::Bold);
            const QFontMetricsF fm(carattere, job.device.get());
            p.setFont(carattere);
            // Text is drawn from its baseline, so starting at the ascent puts the top of the
            // letters at the page's top edge. The picture then begins 1.6 line heights down, which
            // leaves a gap under the name.
            p.drawText(QPointF(0, fm.ascent()), ditta);
            y = fm.height() * 1.6;
        }
        const QPixmap img = Image2->Picture();
        const double schermo = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInch() : 96.0;
        // Scales by the ratio of the two resolutions: a 600 dpi printer against a 96 dpi screen
        // gives 6.25, so a picture 960 pixels wide takes 6000 dots, or 10 inches. 96 stands in
        // when the screen gives no usable value.
        const double scala = job.device->logicalDpiX() / (schermo > 0 ? schermo : 96.0);
        p.drawPixmap(QRectF(0, y, img.width() * scala, img.height() * scala), img, QRectF(img.rect()));
    }
    // The block above has ended, so the painter is destroyed and has released the device before
    // the job is finished. Keep that scope: a painter still active here would leave the page open.
    // The log entry follows only on success.
    if (!report::finishPrintJob(job)) {
        ui::MsgBox(job.message, ui::vbExclamation);
        return;
    }
    core::ScriviLogUtente(QStringLiteral("Stampato grafico statistiche"));
}

}  // namespace reports::statistics
