/*
 * Shows beach bookings, or their articles, in one grid under a set of filters, with three totals,
 * and prints what the grid shows. Filter events lead to AggiornaGriglia_Click, which picks the
 * view; MostraVista then gathers the filters, reads, composes, shows the totals and fills the
 * grid, and Dimensiona sets the widths last. Hidden text boxes hold the customer found by code and
 * the booking of the clicked row, while members remember the highlighted row and the first visible
 * one between events.
 */
#include "reports/history/F_StoricoPrenotazioni.h"

#include "booking/record/Apertura.h"
#include "core/Archivio.h"
#include "core/Calendario.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "core/SelezioneStampante.h"
#include "core/StampaGenerica.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Runtime.h"
#include "reports/history/Planning.h"

namespace reports::history {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

constexpr int Grigio = 0x00C8D0D4;
constexpr int Ombra = 0x00E0E0E0;
// Light blue in 0x00BBGGRR order: blue FF, green and red C0. PulisciGrigliaSpiaggia finds the
// marked cells by this exact value, so no other paint in the grid may use it.
constexpr int Evidenziata = 0x00FFC0C0;

const QString kVisualizzaPrenotazioni = QStringLiteral("F_StoricoPrenotazioni_VisualizzaPrenotazioni");
const QString kVisualizzaArticoli = QStringLiteral("F_StoricoPrenotazioni_VisualizzaArticoli");

ui::Look Titolo(QWidget* in)
{
    return {.in = in, .font = S("Arial"), .size = 9.75, .bold = true, .back = 0x00404040, .fore = 0x0000FFFF,
            .align = ui::vbCenter};
}

ui::Look Testo(QWidget* in, bool grassetto = true)
{
    return {.in = in, .font = S("Arial"), .size = 9, .bold = grassetto};
}

ui::Look Pulsante(QWidget* in)
{
    return {.in = in, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio};
}

}  // namespace

// Builds and wires the window without reading the database; the years and the stored choices wait
// for Form_Load. Frames come before the controls whose look points at them.
F_StoricoPrenotazioni::F_StoricoPrenotazioni() : Form(S("F_StoricoPrenotazioni"))
{
    SetCaption(S("Storico Prenotazioni"));
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(15330, 10740);
    SetBackColor(Grigio);

    // The list.
    Frame1 = AddFrame(S("Frame1"), {120, 60, 14970, 6720}, {}, {.back = Grigio});
    Label1 = AddLabel(S("Label1"), {60, 180, 14850, 255}, S("ELENCO PRENOTAZIONI SPIAGGIA"), Titolo(Frame1));
    GrigliaSpiaggia = AddFlexGrid(S("GrigliaSpiaggia"), {60, 480, 14850, 6180}, 1, 11,
                                  {.in = Frame1, .font = S("Arial"), .size = 9});
    GrigliaSpiaggia->SetFixedRows(1);
    GrigliaSpiaggia->SetFixedCols(0);
    GrigliaSpiaggia->SetBackColorFixed(Grigio);
    GrigliaSpiaggia->SetForeColorFixed(0x000040C0);
    GrigliaSpiaggia->SetBackColorBkg(0x00808080);
    ui::SetGridColor(*GrigliaSpiaggia, 0x00808080);
    GrigliaSpiaggia->SetSelectionMode(ui::flexSelectionByRow);
    // The grid's own highlight is off because GrigliaSpiaggia_Click paints the row itself and
    // keeps the colour to put back.
    GrigliaSpiaggia->SetHighLight(ui::flexHighlightNever);
    GrigliaSpiaggia->SetFocusRect(0);

    // Payment options and totals.
    Frame2 = AddFrame(S("Frame2"), {120, 6840, 14970, 615}, {}, {.back = Grigio});
    Saldate = AddOptionButton(S("Saldate"), {120, 210, 1300, 255}, S("SALDATE"), Testo(Frame2));
    Acconto = AddOptionButton(S("Acconto"), {1500, 210, 1300, 255}, S("ACCONTO"), Testo(Frame2));
    NonSaldate = AddOptionButton(S("NonSaldate"), {2880, 210, 1700, 255}, S("NON SALDATE"), Testo(Frame2));
    Tutte = AddOptionButton(S("Tutte"), {4660, 210, 1100, 255}, S("TUTTE"), Testo(Frame2));
    AddLabel(S("Label3"), {5880, 240, 1500, 255}, S("DA INCASSARE:"), {.in = Frame2, .font = S("Arial"), .size = 9,
                                                                      .bold = true, .align = ui::vbRightJustify});
    DaIncassare = AddTextBox(S("DaIncassare"), {7440, 180, 1800, 315}, {},
                             {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true, .back = 0x00C0C0FF,
                              .align = ui::vbRightJustify, .locked = true});
    AddLabel(S("Label4"), {9300, 240, 1300, 255}, S("INCASSATO:"), {.in = Frame2, .font = S("Arial"), .size = 9,
                                                                   .bold = true, .align = ui::vbRightJustify});
    Incassato = AddTextBox(S("Incassato"), {10680, 180, 1800, 315}, {},
                           {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true, .back = 0x00C0FFC0,
                            .align = ui::vbRightJustify, .locked = true});
    AddLabel(S("Label5"), {12540, 240, 900, 255}, S("TOTALE:"), {.in = Frame2, .font = S("Arial"), .size = 9,
                                                                .bold = true, .align = ui::vbRightJustify});
    Totale = AddTextBox(S("Totale"), {13500, 180, 1380, 315}, {},
                        {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true, .back = 0x0080FFFF,
                         .align = ui::vbRightJustify, .locked = true});

    // The filters.
    Frame3 = AddFrame(S("Frame3"), {120, 7500, 14970, 1980}, {}, {.back = Grigio});
    Label2 = AddLabel(S("Label2"), {60, 180, 14850, 255}, S("PARAMETRI DI SELEZIONE"), Titolo(Frame3));
    AddLabel(S("Label6"), {120, 600, 1900, 255}, S("Anno di Riferimento:"), Testo(Frame3));
    AnnoDiRiferimento = AddComboBox(S("AnnoDiRiferimento"), {2040, 540, 1080, 315}, {}, Testo(Frame3, false));
    AddLabel(S("Label7"), {3300, 600, 450, 255}, S("Dal:"), Testo(Frame3));
    Dal = AddTextBox(S("Dal"), {3780, 540, 1260, 315}, {}, {.in = Frame3, .font = S("Arial"), .size = 9,
                                                             .align = ui::vbCenter});
    AddLabel(S("Label8"), {5160, 600, 420, 255}, S("Al:"), Testo(Frame3));
    Al = AddTextBox(S("Al"), {5580, 540, 1260, 315}, {}, {.in = Frame3, .font = S("Arial"), .size = 9,
                                                           .align = ui::vbCenter});
    AddLabel(S("Label10"), {7020, 600, 720, 255}, S("Stato:"), Testo(Frame3));
    Stato = AddComboBox(S("Stato"), {7740, 540, 1500, 315}, {}, Testo(Frame3, false));
    Stato->AddItem(S("Aperto"));
    Stato->AddItem(S("Chiuso"));
    PrenotazioniDaConfermare = AddCheckBox(S("PrenotazioniDaConfermare"), {120, 1020, 3600, 255},
                                           S("Solo prenotazioni da confermare"), Testo(Frame3));
    AddLabel(S("Label11"), {120, 1500, 1100, 255}, S("Codice Cl.:"), Testo(Frame3));
    CodiceAnagrafica = AddTextBox(S("CodiceAnagrafica"), {1260, 1440, 1260, 315}, {},
                                  {.in = Frame3, .font = S("Arial"), .size = 9, .align = ui::vbCenter});
    AddLabel(S("Label12"), {2640, 1500, 1000, 255}, S("Rag. Soc.:"), Testo(Frame3));
    RagSociale = AddComboBox(S("RagSociale"), {3660, 1440, 4200, 315}, {}, Testo(Frame3, false));
    Command1 = AddButton(S("Command1"), {7980, 1410, 420, 375}, S("C"), Pulsante(Frame3));
    Command2 = AddButton(S("Command2"), {8520, 1410, 1200, 375}, S("Cerca"), Pulsante(Frame3));
    Frame5 = AddFrame(S("Frame5"), {10200, 480, 4650, 1380}, {}, {.in = Frame3, .back = Grigio});
    Label9 = AddLabel(S("Label9"), {60, 180, 4530, 255}, S("TIPO DI VISUALIZZAZIONE"),
                      {.in = Frame5, .font = S("Arial"), .size = 9, .bold = true, .back = 0x00808080,
                       .fore = 0x00FFFFFF, .align = ui::vbCenter});
    VisualizzaPrenotazioni = AddOptionButton(S("VisualizzaPrenotazioni"), {120, 540, 4410, 315},
                                             S("Visualizza Prenotazioni"),
                                             {.in = Frame5, .font = S("Arial"), .size = 9, .bold = true,
                                              .back = 0x00C0FFFF});
    VisualizzaArticoli = AddOptionButton(S("VisualizzaArticoli"), {120, 960, 4410, 315}, S("Visualizza Articoli"),
                                         {.in = Frame5, .font = S("Arial"), .size = 9, .bold = true,
                                          .back = 0x00C0FFFF});

    // The buttons.
    // Tall enough for the PDF frame, whose title stands above its border, to
    // lie inside this frame's border.
    Frame4 = AddFrame(S("Frame4"), {120, 9540, 14970, 1020}, {}, {.back = Grigio});
    Command17 = AddButton(S("Command17"), {9180, 435, 420, 420}, S("S"),
                          {.in = Frame4, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio,
                           .tip = S("SELEZIONA STAMPANTE PREDEFINITA")});
    Command5 = AddButton(S("Command5"), {9720, 435, 2400, 420}, S("Stampa Visualizzati"), Pulsante(Frame4));
    // Stays hidden unless Form_Load finds a PDF printer; StampaPrenotazioniSpiaggia tests this
    // visibility as well as the tick.
    StampaPdf = AddFrame(S("StampaPdf"), {12240, 90, 900, 840}, S("PDF"),
                         {.in = Frame4, .font = S("Arial"), .size = 8, .bold = true, .back = Grigio, .visible = false});
    AbilitaStampaPdf = AddCheckBox(S("AbilitaStampaPdf"), {60, 405, 255, 255}, {}, {.in = StampaPdf});
    Picture1 = AddPictureBox(S("Picture1"), {390, 300, 450, 450}, {.in = StampaPdf, .border = 0, .stretch = true});
    Picture1->SetPicture(ui::ThemeIcon(S("ondaris-pdf")).pixmap(48, 48));
    Fine = AddButton(S("Fine"), {13260, 435, 1590, 420}, S("Esci"), Pulsante(Frame4));

    // The customer behind the typed code. It has to be emptied when the name is changed by hand,
    // or the filter would hold on to the former customer.
    IndiceCliente = AddTextBox(S("IndiceCliente"), {0, 0, 100, 100}, {}, {.visible = false, .tabStop = false});
    IndicePrenotazioneSpiaggia =
        AddTextBox(S("IndicePrenotazioneSpiaggia"), {0, 0, 100, 100}, {}, {.visible = false, .tabStop = false});
    AggiornaGriglia = AddButton(S("AggiornaGriglia"), {0, 0, 100, 100}, S("Aggiorna"), {.visible = false});
    AggiornaSpiaggia = AddButton(S("AggiornaSpiaggia"), {0, 0, 100, 100}, S("Aggiorna"), {.visible = false});
    DimensionaGrigliaSpiaggia =
        AddButton(S("DimensionaGrigliaSpiaggia"), {0, 0, 100, 100}, S("Dimensiona"), {.visible = false});
    Aggiorna2 = AddButton(S("Aggiorna2"), {0, 0, 100, 100}, S("Aggiorna"), {.visible = false});
    DimensionaGriglia2 = AddButton(S("DimensionaGriglia2"), {0, 0, 100, 100}, S("Dimensiona"), {.visible = false});

    // Events.
    Fine->Click = [this] { Unload(); };
    for (ui::TextBox* data : {Dal, Al}) {
        // Copies the pointer data, since the loop variable is gone by the time the event comes.
        data->DblClick = [this, data] {
            booking::ApriCalendario();
            // An empty result leaves the box as it was and starts no reading.
            if (!core::DataSelezionataCalendario.isEmpty()) {
                data->SetText(core::DataSelezionataCalendario);
                AggiornaGriglia_Click();
            }
        };
        // Leaving the box rewrites its text without a refresh: a typed date takes effect at the
        // next one, such as that of the Cerca button.
        data->LostFocus = [data] {
            QString t = data->Text();
            data->SetText(core::ControllaData(t));
        };
    }
    // The year is picked from the list only.
    AnnoDiRiferimento->Click = [this] { AggiornaGriglia_Click(); };
    AnnoDiRiferimento->KeyDown = [](int& KeyCode, int) { KeyCode = 0; };
    AnnoDiRiferimento->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    Stato->Click = [this] { AggiornaGriglia_Click(); };
    Stato->KeyDown = [](int& KeyCode, int) { KeyCode = 0; };
    // The list has no blank entry, so Backspace is a way back to no status. The key is noted
    // before it is zeroed, and zeroing is what keeps typed characters out of the box.
    Stato->KeyPress = [this](int& KeyAscii) {
        const bool indietro = KeyAscii == ui::vbKeyBack;
        KeyAscii = 0;
        if (indietro) {
            Stato->SetText(QString());
            AggiornaGriglia_Click();
        }
    };
    // Bound to the mouse and not to Click, so the SetValue in Form_Load does not start a reading
    // from here.
    for (ui::OptionButton* o : {Saldate, NonSaldate, Acconto, Tutte})
        o->MouseUp = [this](int, int, double, double) { AggiornaGriglia_Click(); };
    PrenotazioniDaConfermare->MouseUp = [this](int, int, double, double) { AggiornaGriglia_Click(); };
    VisualizzaPrenotazioni->MouseUp = [this](int, int, double, double) {
        // Both flags are written, because choosing one button turns the other off and Form_Load
        // reads the pair.
        core::ScriviVariabileBoolean(kVisualizzaPrenotazioni, VisualizzaPrenotazioni->Value());
        core::ScriviVariabileBoolean(kVisualizzaArticoli, VisualizzaArticoli->Value());
        AggiornaGriglia_Click();
    };
    VisualizzaArticoli->MouseUp = [this](int, int, double, double) {
        core::ScriviVariabileBoolean(kVisualizzaArticoli, VisualizzaArticoli->Value());
        core::ScriviVariabileBoolean(kVisualizzaPrenotazioni, VisualizzaPrenotazioni->Value());
        AggiornaGriglia_Click();
    };
    // Looks the customer up after each key, so the name follows the code as it is typed. Enter
    // also refreshes the list and lets pending events run before the focus moves to the name,
    // whose GotFocus fills the list of names.
    CodiceAnagrafica->KeyUp = [this](int& KeyCode, int) {
        CercaAnagrafica();
        if (KeyCode == ui::vbKeyReturn) {
            AggiornaGriglia_Click();
            ui::DoEvents();
            RagSociale->SetFocus();
        }
    };
    RagSociale->Change = [this] { CercaRagSociale(); };
    RagSociale->GotFocus = [this] { CercaRagSociale(); };
    // Typing a name cuts the tie with the code: otherwise the old customer's index would still be
    // in the filter.
    RagSociale->KeyPress = [this](int&) {
        CodiceAnagrafica->SetText(QString());
        IndiceCliente->SetText(QString());
    };
    RagSociale->Click = [this] {
        // Keeps out a Click raised while CercaRagSociale is refilling the list; a user's own
        // choice goes on, drops the code and refreshes.
        if (inRicerca_)
            return;
        CodiceAnagrafica->SetText(QString());
        IndiceCliente->SetText(QString());
        AggiornaGriglia_Click();
    };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { AggiornaGriglia_Click(); };
    GrigliaSpiaggia->Click = [this] { GrigliaSpiaggia_Click(); };
    GrigliaSpiaggia->DblClick = [this] { GrigliaSpiaggia_DblClick(); };
    // Escape reads the list afresh, which also takes the highlight away.
    GrigliaSpiaggia->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == ui::vbKeyEscape)
            AggiornaGriglia_Click();
    };
    GrigliaSpiaggia->LostFocus = [this] { PulisciGrigliaSpiaggia(); };
    Command17->Click = [] { ui::Forms::get<core::F_SelezioneStampante>().Show(ui::vbModal); };
    Picture1->Click = [this] {
        AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == ui::vbUnchecked ? ui::vbChecked : ui::vbUnchecked);
    };
    Command5->Click = [this] { StampaPrenotazioniSpiaggia(); };
    AggiornaGriglia->Click = [this] { AggiornaGriglia_Click(); };
    AggiornaSpiaggia->Click = [this] { AggiornaSpiaggia_Click(); };
    DimensionaGrigliaSpiaggia->Click = [this] { DimensionaGrigliaSpiaggia_Click(); };
    Aggiorna2->Click = [this] { Aggiorna2_Click(); };
    DimensionaGriglia2->Click = [this] { DimensionaGriglia2_Click(); };
}

F_StoricoPrenotazioni::~F_StoricoPrenotazioni() = default;

// Leaves the reading of the list to Form_Activate. The year is set after CaricaAnnoDiRiferimento,
// which clears that combo.
void F_StoricoPrenotazioni::Form_Load()
{
    CenterOnScreen(-200);
    if (core::TrovaStampantePdf())
        StampaPdf->SetVisible(true);
    archivio_ = ConnessioneFinestra();
    PrimaRigaVisibile = 0;
    Tutte->SetValue(true);
    Dal->SetText(QString());
    CaricaAnnoDiRiferimento();
    AnnoDiRiferimento->SetText(QString::number(ui::Clock::Today().year()));
    VisualizzaPrenotazioni->SetValue(core::LeggiVariabileBoolean(kVisualizzaPrenotazioni));
    if (core::LeggiVariabileBoolean(kVisualizzaArticoli))
        VisualizzaArticoli->SetValue(true);
    // With neither flag stored as true the bookings view is chosen, so that one of the two buttons
    // is marked.
    if (!VisualizzaPrenotazioni->Value() && !VisualizzaArticoli->Value())
        VisualizzaPrenotazioni->SetValue(true);
}

// Reads again on each activation, so changes made in the booking window appear. The refill loses
// the scroll position, hence the saved first row, used if it still exists: a saved 40 is skipped
// when the grid now has 30 rows.
void F_StoricoPrenotazioni::Form_Activate()
{
    AggiornaGriglia_Click();
    if (PrimaRigaVisibile > 0 && PrimaRigaVisibile < GrigliaSpiaggia->Rows())
        GrigliaSpiaggia->SetTopRow(PrimaRigaVisibile);
}

void F_StoricoPrenotazioni::Form_Unload(int&)
{
    try {
        archivio_.Close();
    } catch (const db::DbError&) {
    }
}

// ---- filters and totals ---------------------------------------------------------

Pagamento F_StoricoPrenotazioni::PagamentoScelto() const
{
    // With no button marked the answer is Tutte, the same as for its own button.
    if (Saldate->Value())
        return Pagamento::Saldate;
    if (NonSaldate->Value())
        return Pagamento::NonSaldate;
    if (Acconto->Value())
        return Pagamento::Acconto;
    return Pagamento::Tutte;
}

// Takes one picture of the controls, so a whole reading works with the same values. Numbers out of
// range become 0: a year of "2024" stays 2024, one of "12024" gives 0.
FiltroStorico F_StoricoPrenotazioni::Filtro() const
{
    FiltroStorico f;
    // Typed dates count only when they read as dates; they are bound as dates.
    f.dal = core::DataDaTesto(Dal->Text());
    f.al = core::DataDaTesto(Al->Text());
    const double anno = core::Val(AnnoDiRiferimento->Text());
    f.anno = anno >= 1 && anno <= 9999 ? static_cast<int>(anno) : 0;
    f.stato = Stato->Text();
    f.pagamento = PagamentoScelto();
    f.daConfermare = PrenotazioniDaConfermare->Value() == ui::vbChecked;
    f.ragSociale = RagSociale->Text();
    const double cliente = core::Val(IndiceCliente->Text());
    // The range is tested on the double, since converting one beyond int's range is undefined.
    f.indiceCliente = cliente >= 1 && cliente <= 2147483647.0 ? static_cast<int>(cliente) : 0;
    return f;
}

void F_StoricoPrenotazioni::CalcolaTotaleSpiaggia(const TotaliStorico& t)
{
    Totale->SetText(core::FormattaImporto(t.totale));
    DaIncassare->SetText(core::FormattaImporto(t.daIncassare));
    Incassato->SetText(core::FormattaImporto(t.incassato));
}

void F_StoricoPrenotazioni::CaricaAnnoDiRiferimento()
{
    AnnoDiRiferimento->Clear();
    AnnoDiRiferimento->SetText(QString());
    std::vector<int> anni;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] { anni = AnniDiRiferimento(*a); });
    a.Chiudi();
    for (int anno : anni)
        AnnoDiRiferimento->AddItem(QString::number(anno));
}

// Both fields follow the code: an empty one clears them, and so does an unknown one, because
// indice and nome stay empty when no row comes. If several rows match, the first is taken.
void F_StoricoPrenotazioni::CercaAnagrafica()
{
    const QString codice = CodiceAnagrafica->Text();
    if (codice.trimmed().isEmpty()) {
        IndiceCliente->SetText(QString());
        RagSociale->SetText(QString());
        return;
    }
    QString indice, nome;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs =
            a->OpenRecordset(S("SELECT Indice, RagSociale FROM TabellaAnagrafiche WHERE CodiceAnagrafica = ?"), {codice});
        if (!rs.Eof()) {
            indice = rs.Fields(0).toString();
            nome = rs.Fields(1).toString();
        }
    });
    a.Chiudi();
    IndiceCliente->SetText(indice);
    RagSociale->SetText(nome);
}

// Refilling the combo can raise Change, which leads back here; the flag stops that loop and must
// be reset at the end, or the search would stay off. Text and caret are saved and put back so that
// the user can go on typing in mid-word.
void F_StoricoPrenotazioni::CercaRagSociale()
{
    if (inRicerca_)
        return;
    inRicerca_ = true;
    const QString testo = RagSociale->Text();
    const int inizio = RagSociale->SelStart();
    QStringList nomi;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] { nomi = NomiIntestatari(*a, testo, Filtro().anno); });
    a.Chiudi();
    RagSociale->Clear();
    for (const QString& n : nomi)
        RagSociale->AddItem(n);
    RagSociale->SetText(testo);
    RagSociale->SetSelStart(inizio);
    inRicerca_ = false;
}

// Starts over from the current year: in 2024 the first date becomes 01/01/2024, with no end date.
// The reference year, the payment option and the kind of view keep their state.
void F_StoricoPrenotazioni::Command1_Click()
{
    Dal->SetText(S("01/01/") + QString::number(ui::Clock::Today().year()));
    Al->SetText(QString());
    Stato->SetText(QString());
    CodiceAnagrafica->SetText(QString());
    IndiceCliente->SetText(QString());
    RagSociale->SetText(QString());
    PrenotazioniDaConfermare->SetValue(ui::vbUnchecked);
    AggiornaGriglia_Click();
}

// Uses the window's own connection if no operation is under way, it is open and its name is still
// that of the archive in use, since the path may have changed after loading. Otherwise an archive
// is opened for this reading and closed before returning. The result lets MostraVista tell a
// failed reading from an empty one.
bool F_StoricoPrenotazioni::Leggi(const std::function<void(db::Database&)>& lettura)
{
    const core::Operazione* op = core::Operazione::Corrente();
    if (!op && archivio_.IsOpen() && archivio_.Name() == core::FileArchivio(core::PercorsoDatabase))
        return core::Esegui([&] { lettura(archivio_); });
    core::Archivio a = core::Archivio::Apri();
    const bool letto = core::Esegui([&] { lettura(*a); });
    a.Chiudi();
    return letto;
}

// ---- the views --------------------------------------------------------------------

void F_StoricoPrenotazioni::AggiornaGriglia_Click()
{
    // Sends a refresh to the view on screen, so the filter handlers need not know which one that
    // is.
    if (VisualizzaPrenotazioni->Value())
        AggiornaSpiaggia_Click();
    else
        Aggiorna2_Click();
}

namespace {

// A view's rows as the grid asks for their texts.
class TestiVista : public ui::GridTexts {
public:
    // Takes the view over, so the rows outlive the method that read them and last as long as the
    // grid holds this object.
    explicit TestiVista(Vista v) : v_(std::move(v)) {}
    QString text(int riga, int colonna) const override { return v_.Testo(riga, colonna); }

private:
    // Constant, because the grid asks for texts after the filling and must meet the same rows.
    const Vista v_;
};

}  // namespace

// Swaps the grid's whole content while it is hidden and not redrawing, so no mix of two views is
// seen. The view comes by value since its rows are handed on to the grid.
void F_StoricoPrenotazioni::Riempi(Vista v, const std::vector<ColonnaVista>& colonne)
{
    ui::FlexGrid* g = GrigliaSpiaggia;
    g->SetVisible(false);
    g->SetRedraw(false);
    // The old rows go first, and the caption row's looks with them.
    g->SetRows(1);
    g->Clear();
    g->SetCols(static_cast<int>(colonne.size()));
    for (int c = 0; c < static_cast<int>(colonne.size()); ++c)
        g->SetTextMatrix(0, c, colonne[static_cast<size_t>(c)].titolo);
    // The row count, the bold marks and the shading are taken out before the view is moved into
    // TestiVista, after which v must not be read for them.
    const int righe = v.Righe();
    const std::vector<unsigned> grassetti = std::move(v.grassetto);
    const std::vector<unsigned char> ombre = std::move(v.ombreggiata);
    // The grid makes the texts of the rows it shows.
    g->BindTexts(1, righe, std::make_shared<TestiVista>(std::move(v)));
    // The remembered row belonged to the former list; left set, the next click would paint its old
    // colour over a new row.
    rigaEvidenziata_ = 0;
    colorePrecedente_ = 0;
    // The shading by row first, while the grid keeps its looks by row.
    for (int r = 0; r < righe && r < static_cast<int>(ombre.size()); ++r)
        if (ombre[static_cast<size_t>(r)])
            g->SetRowBackColor(r + 1, Ombra);
    const int n = g->Cols();
    for (int r = 0; r < righe && r < static_cast<int>(grassetti.size()); ++r) {
        // Bit c marks column c: 5, binary 101, makes columns 0 and 2 bold. The loop ends when no
        // bit is left, here at c = 3, or at the last column. Row r of the view is grid row r + 1,
        // below the captions.
        const unsigned grassetto = grassetti[static_cast<size_t>(r)];
        for (int c = 0; grassetto >> c && c < n; ++c)
            if (grassetto & (1u << c))
                g->SetCellFontBoldAt(r + 1, c, true);
    }
    g->SetRedraw(true);
    g->SetVisible(true);
}

// Runs after Riempi, which sets the column count for the view; the second bound keeps the loop
// within the grid should the two differ.
void F_StoricoPrenotazioni::Dimensiona(const std::vector<ColonnaVista>& colonne)
{
    ui::FlexGrid* g = GrigliaSpiaggia;
    g->SetVisible(false);
    for (int c = 0; c < static_cast<int>(colonne.size()) && c < g->Cols(); ++c) {
        const ColonnaVista& col = colonne[static_cast<size_t>(c)];
        g->SetTextMatrix(0, c, col.titolo);
        g->SetColWidth(c, col.larghezza);
        // A column the view gives no alignment goes back to the grid's general
        // one: the other view may have left its own there.
        g->SetColAlignment(c, col.allineamento >= 0 ? col.allineamento : ui::flexAlignGeneral);
    }
    g->SetVisible(true);
}

void F_StoricoPrenotazioni::MostraVista(Vista (*leggi)(db::Database&, const FiltroStorico&), void (*componi)(Vista&),
                                        const std::vector<ColonnaVista>& colonne)
{
    // Both views share this path and differ in the reader, the composer and the columns passed in.
    // The order matters: the column count is set before composing, and the totals are taken before
    // the view is moved into Riempi.
    const FiltroStorico filtro = Filtro();
    Vista v;
    // A failed reading gives an empty view, so the grid and the totals are reset and do not go on
    // showing the former filter's figures.
    if (!Leggi([&](db::Database& d) { v = leggi(d, filtro); }))
        v = {};
    v.colonne = static_cast<int>(colonne.size());
    componi(v);
    // The totals were added up from the rows read: no other reading.
    CalcolaTotaleSpiaggia(v.totali);
    Riempi(std::move(v), colonne);
}

void F_StoricoPrenotazioni::AggiornaSpiaggia_Click()
{
    // Filling comes first, because Dimensiona reaches just the columns Riempi has created.
    MostraVista(LeggiVistaPrenotazioni, ComponiVistaPrenotazioni, ColonneVistaPrenotazioni());
    DimensionaGrigliaSpiaggia_Click();
}

void F_StoricoPrenotazioni::DimensionaGrigliaSpiaggia_Click() { Dimensiona(ColonneVistaPrenotazioni()); }

void F_StoricoPrenotazioni::Aggiorna2_Click()
{
    // Keeps the order used for the bookings. Both views need the booking's index in column 0, from
    // which a click takes it.
    MostraVista(LeggiVistaArticoli, ComponiVistaArticoli, ColonneVistaArticoli());
    DimensionaGriglia2_Click();
}

void F_StoricoPrenotazioni::DimensionaGriglia2_Click() { Dimensiona(ColonneVistaArticoli()); }

void F_StoricoPrenotazioni::ColoraRigaSpiaggia(int riga)
{
    ui::FlexGrid* g = GrigliaSpiaggia;
    if (riga <= 0 || riga >= g->Rows())
        return;
    for (int c = 0; c < g->Cols(); ++c)
        g->SetCellBackColorAt(riga, c, Ombra);
}

// ---- highlight and opening ------------------------------------------------------------

void F_StoricoPrenotazioni::GrigliaSpiaggia_Click()
{
    ui::FlexGrid* g = GrigliaSpiaggia;
    const int riga = g->Row();
    if (riga <= 0 || riga >= g->Rows())
        return;
    // The booking is always the clicked row's own.
    IndicePrenotazioneSpiaggia->SetText(g->TextMatrix(riga, 0));
    // A second click on the marked row stops here: its colour is now the highlight, and going on
    // would save that as the colour to restore.
    if (riga == rigaEvidenziata_)
        return;
    // Read before anything is painted. One cell speaks for the row because Riempi shades whole
    // rows: with row 4 shaded and clicked, Ombra is saved, and a click on row 7 gives it back to
    // row 4.
    const int colore = g->CellBackColorAt(riga, g->Col());
    if (rigaEvidenziata_ > 0 && rigaEvidenziata_ < g->Rows())
        for (int c = 0; c < g->Cols(); ++c)
            g->SetCellBackColorAt(rigaEvidenziata_, c, colorePrecedente_);
    for (int c = 0; c < g->Cols(); ++c)
        g->SetCellBackColorAt(riga, c, Evidenziata);
    rigaEvidenziata_ = riga;
    colorePrecedente_ = colore;
}

void F_StoricoPrenotazioni::PulisciGrigliaSpiaggia()
{
    ui::FlexGrid* g = GrigliaSpiaggia;
    g->SetRedraw(false);
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            if (g->CellBackColorAt(r, c) == Evidenziata)
                g->SetCellBackColorAt(r, c, ui::vbWindowBackground);
    g->SetRedraw(true);
}

void F_StoricoPrenotazioni::GrigliaSpiaggia_DblClick()
{
    // Works on the index a click stored; a text that gives no number from 1 to 2147483647 opens
    // nothing.
    const double n = core::Val(IndicePrenotazioneSpiaggia->Text());
    if (n < 1 || n > 2147483647.0)
        return;
    // Saved before the booking opens, because Form_Activate reads the list again on return and
    // scrolls back to this row.
    PrimaRigaVisibile = GrigliaSpiaggia->TopRow();
    booking::ApriPrenotazione(static_cast<int>(n));
}

// ---- the print ------------------------------------------------------------------------

QStringList F_StoricoPrenotazioni::RigheStampa() const
{
    // Collects the print from the screen and not from a new query: totals and cells are the texts
    // shown, so paper and window agree.
    DatiStampaStorico s;
    s.oggi = ui::Clock::Today();
    s.pagamento = PagamentoScelto();
    s.codiceAnagrafica = CodiceAnagrafica->Text();
    s.ragSociale = RagSociale->Text();
    s.daIncassare = DaIncassare->Text();
    s.incassato = Incassato->Text();
    s.totale = Totale->Text();
    const ui::FlexGrid* g = GrigliaSpiaggia;
    // Starts at row 0, so the captions are handed over as the first row.
    for (int r = 0; r < g->Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < g->Cols(); ++c)
            celle << g->TextMatrix(r, c);
        s.righe.push_back(celle);
    }
    // One width and one alignment per column, in column order, so that position c in both lists
    // fits cell c of each row.
    for (int c = 0; c < g->Cols(); ++c) {
        s.larghezze.push_back(static_cast<int>(g->ColWidth(c)));
        s.allineamenti.push_back(g->ColAlignment(c));
    }
    return RigheStampaStorico(s);
}

void F_StoricoPrenotazioni::StampaPrenotazioniSpiaggia()
{
    // The tick alone does not count: while the PDF frame is hidden, pdf stays false.
    const bool pdf = StampaPdf->Visible() && AbilitaStampaPdf->Value() == ui::vbChecked;
    // The user's log gets its entry if StampaGenerica answers true; otherwise nothing is written
    // there.
    if (core::StampaGenerica(stampaGen_, S("StampaGenericaPiccola.rpt"), RigheStampa(), pdf))
        core::ScriviLogUtente(S("Stampato storico prenotazioni"));
}

}  // namespace reports::history
