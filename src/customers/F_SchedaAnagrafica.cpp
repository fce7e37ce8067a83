/*
 * Shows one customer's card for editing, saving, deleting and printing, and lists the customer's
 * bookings with their places, equipment and additional names. ApriSchedaCliente leaves the wanted
 * index in core::IndiceClienteDaAprire; Form_Load takes it and Aggiorna_Click fills the fields and
 * grids. Hidden text boxes hold the picked booking and place: a grid click writes them and their
 * Change handlers reload the grids that depend on them. Filling a field marks the card just as
 * typing does, so the flag schedaModificata_ has to be cleared after the filling, not before.
 */
#include "customers/F_SchedaAnagrafica.h"
#include "platform/ui/Application.h"

#include "core/Anagrafiche.h"
#include "core/ConnessioneTenuta.h"
#include "core/Diritti.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/MessaggioBox.h"
#include "core/SelezioneStampante.h"
#include "core/Numeri.h"
#include "core/Stampanti.h"
#include "customers/F_ElencoAnagrafiche.h"
#include "customers/StampeClienti.h"
#include "platform/system/Shell.h"
#include "platform/ui/Dialogs.h"

namespace customers {

namespace {

// The bytes run blue, green, red from high to low, the reverse of the usual web notation:
// 0x00C0FFFF has FF in the low red byte, FF in green and C0 in blue.
constexpr int GialloChiaro = 0x00C0FFFF;   // RGB(255, 255, 192)
constexpr int RossoChiaro = 0x00C0C0FF;    // RGB(255, 192, 192)
constexpr int VerdeChiaro = 0x00C0FFC0;    // RGB(192, 255, 192)
constexpr int Evidenziata = 0x00FFC0C0;    // RGB(192, 192, 255)
constexpr int Grigia = 0x00E0E0E0;         // RGB(224, 224, 224)
constexpr int GrigioScuro = 0x00404040;
constexpr int Giallo = 0x0000FFFF;

ui::Look Intestazione(QWidget* in)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9.75, .bold = true, .back = GrigioScuro,
            .fore = Giallo, .align = ui::vbCenter};
}

ui::Look Etichetta(QWidget* in = nullptr)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .align = ui::vbRightJustify};
}

// A colour left out stays an empty optional, so the control keeps its default background instead
// of being painted with some chosen one.
ui::Look Campo(int maxLength = LunghezzaColonnaScheda, std::optional<int> sfondo = std::nullopt)
{
    return {.font = QStringLiteral("Arial"), .size = 9, .back = sfondo, .maxLength = maxLength};
}

ui::Look Pulsante()
{
    return {.font = QStringLiteral("Arial"), .size = 9, .bold = true};
}

void CursoreAllaFine(ui::TextBox* t)
{
    t->SetSelStart(static_cast<int>(t->Text().size()));
    t->SetSelLength(0);
}

// Rows outside the data area are ignored, so callers need not check first. With one fixed row, row
// 0 is the header: a stored "previous row" of 0 means none and painting it does nothing, and a row
// number left over from a longer list is skipped too.
void DipingiRiga(ui::FlexGrid* g, int riga, int colore)
{
    if (riga < g->FixedRows() || riga >= g->Rows())
        return;
    for (int c = 0; c < g->Cols(); ++c)
        g->SetCellBackColorAt(riga, c, colore);
}

// Each grid starts with its single header row and no data, so Rows() is 1 when empty and data
// begins at row 1. The built-in highlight is off because the click handlers paint the picked row
// themselves through DipingiRiga.
ui::FlexGrid* NuovaGriglia(ui::Form& f, const QString& nome, const ui::Twips& at, QWidget* in, int colonne)
{
    ui::FlexGrid* g = f.AddFlexGrid(nome, at, 1, colonne, {.in = in, .font = QStringLiteral("Arial"), .size = 8.25});
    g->SetFixedCols(0);
    g->SetFixedRows(1);
    g->SetSelectionMode(ui::flexSelectionByRow);
    g->SetFocusRect(0);
    g->SetHighLight(ui::flexHighlightNever);
    g->SetScrollBars(3);  // the columns are wider than some grids: both bars, shown when needed
    return g;
}

}  // namespace

// Returns true only when the card was shown for the requested customer; false means a missing
// right, a refused save or a window that would not close. An index of 0 opens an empty card,
// because Form_Load loads a customer only for a non-zero value.
bool ApriSchedaCliente(int indiceCliente)
{
    // Every road to a card: a user without the customers right is shown none.
    if (!core::HaDiritto(core::Diritto::Anagrafiche))
        return false;
    // An open card with unsaved changes asks about them first; a refused
    // save keeps it as it is.
    if (auto* f = ui::Forms::find<F_SchedaAnagrafica>()) {
        // VerificaModificato also returns true when the user chooses not to save, so this branch
        // is reached only when a save was wanted and failed. The card is brought back so that the
        // user sees what is still unsaved.
        if (f->SchedaModificata() && !f->VerificaModificato()) {
            f->Show();
            return false;
        }
        if (!f->Unload())
            return false;
    }
    // Set only after the old card is gone and before the new one is shown, since Form_Load reads
    // this value once and puts it back to 0. Set earlier, a refused Unload would leave a stale
    // index for the next opening.
    core::IndiceClienteDaAprire = indiceCliente;
    ui::Forms::get<F_SchedaAnagrafica>().Show();
    return true;
}

// Builds the controls and wires their handlers; the data comes later, in Form_Load. The order
// matters: the block takes pointers to Indirizzo and Piva, so those boxes come first, and the
// Enter chain needs the block's Cap box, so the block comes before the chain.
F_SchedaAnagrafica::F_SchedaAnagrafica() : Form(QStringLiteral("F_SchedaAnagrafica"))
{
    SetCaption(QStringLiteral("Scheda Cliente"));
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(15330, 10740);

    // Card fields.
    AddLabel(QStringLiteral("Label1"), {120, 60, 9600, 285}, QStringLiteral("DATI ANAGRAFICI"), Intestazione(nullptr));
    AddLabel(QStringLiteral("Label2"), {9840, 60, 5250, 285}, QStringLiteral("NOTE"), Intestazione(nullptr));
    // Each label sits 30 twips below the top of its box, being 255 high against 315, so both share
    // a centre line. For the address the label centre is 1590 + 127.5 = 1717.5 and the box centre
    // is 1560 + 157.5 = 1717.5. Move the two together.
    const struct {
        const char* nome;
        const char* testo;
        ui::Twips at;
    } etichette[] = {
        {"LabelCodice", "Codice:", {120, 450, 1260, 255}},
        {"LabelRagSociale", "Rag. Sociale:", {120, 830, 1260, 255}},
        {"LabelCognome", "Cognome:", {120, 1210, 1260, 255}},
        {"LabelNome", "Nome:", {5400, 1210, 780, 255}},
        {"LabelIndirizzo", "Indirizzo:", {120, 1590, 1260, 255}},
        {"LabelCap", "Cap:", {120, 1970, 1260, 255}},
        {"LabelCitta", "Città:", {2400, 1970, 780, 255}},
        {"LabelProvincia", "Pr.:", {7800, 1970, 780, 255}},
        {"LabelPiva", "P. Iva:", {120, 2350, 1260, 255}},
        {"LabelCodiceFiscale", "Cod. Fiscale:", {3900, 2350, 1200, 255}},
        {"LabelCellulare", "Cellulare:", {120, 2730, 1260, 255}},
        {"LabelTelefono", "Telefono:", {3900, 2730, 1200, 255}},
        {"LabelFax", "Fax:", {7320, 2730, 480, 255}},
        {"LabelEmail", "E-mail:", {120, 3110, 1260, 255}},
        {"LabelWeb", "Web:", {120, 3490, 1260, 255}},
    };
    // The captions are read as UTF-8 because one of them holds an accented letter; the control
    // names are plain ASCII, for which Latin-1 gives the same result.
    for (const auto& e : etichette)
        AddLabel(QString::fromLatin1(e.nome), e.at, QString::fromUtf8(e.testo), Etichetta());

    Indirizzo = AddTextBox(QStringLiteral("Indirizzo"), {1440, 1560, 8100, 315}, {}, Campo(50));
    Piva = AddTextBox(QStringLiteral("Piva"), {1440, 2320, 2400, 315}, {}, Campo(20));
    CodiceFiscale = AddTextBox(QStringLiteral("CodiceFiscale"), {5160, 2320, 3000, 315}, {}, Campo(30));
    Cellulare = AddTextBox(QStringLiteral("Cellulare"), {1440, 2700, 2400, 315}, {}, Campo());
    Telefono = AddTextBox(QStringLiteral("Telefono"), {5160, 2700, 2100, 315}, {}, Campo());
    Fax = AddTextBox(QStringLiteral("Fax"), {7860, 2700, 1680, 315}, {}, Campo());
    Email = AddTextBox(QStringLiteral("Email"), {1440, 3080, 7680, 315}, {}, Campo());
    Command1 = AddButton(QStringLiteral("Command1"), {9180, 3080, 360, 315}, {}, {.tip = QStringLiteral("E-mail")});
    Web = AddTextBox(QStringLiteral("Web"), {1440, 3460, 7680, 315}, {}, Campo());
    OpenUrl = AddButton(QStringLiteral("OpenUrl"), {9180, 3460, 360, 315}, {}, {.tip = QStringLiteral("Web")});
    Note = AddTextArea(QStringLiteral("Note"), {9840, 360, 5250, 3420}, {},
                       {.font = QStringLiteral("Arial"), .size = 9, .style = 2});
    // Picture buttons, drawn from the icon theme; their tool tips stay.
    Command1->setIcon(ui::ThemeIcon(QStringLiteral("mail-send")));
    OpenUrl->setIcon(ui::ThemeIcon(QStringLiteral("web-browser")));

    // Positions and looks for the controls that the block creates on this form. They are placed
    // here by hand, so they must keep fitting between the form's own fields and labels.
    DisposizioneBlocco d;
    d.codiceAnagrafica = PostoControllo{{1440, 420, 1500, 315}, Campo(LunghezzaColonnaScheda, GialloChiaro)};
    d.ragSociale = {{1440, 800, 8100, 315}, Campo(0, GialloChiaro)};
    d.cognome = PostoControllo{{1440, 1180, 3900, 315}, Campo(0, GialloChiaro)};
    d.nome = PostoControllo{{6240, 1180, 3300, 315}, Campo(0, GialloChiaro)};
    d.cap = {{1440, 1940, 900, 315}, Campo(5)};
    d.citta = {{3240, 1940, 4500, 315}, Campo(50)};
    d.provincia = {{8640, 1940, 600, 315}, Campo(2)};
    // The three proposal boxes lie just above the boxes they belong to: top 1620 plus height 315
    // ends at 1935, and the typed boxes start at 1940. The list below them runs from 800 to 800 +
    // 1140 = 1940, touching the same edge. All of them therefore cover part of the address field.
    d.capV = {{1440, 1620, 900, 315}, Campo(0)};
    d.cittaV = {{3240, 1620, 4500, 315}, Campo(0)};
    d.provinciaV = {{8640, 1620, 600, 315}, Campo(0)};
    d.cittaVL = {{3240, 800, 4500, 1140}, Campo(0)};
    // The address box is handed over twice, in two different roles of CampiOspite. The block keeps
    // working with these controls, so they have to exist before this point.
    blocco_ = std::make_unique<BloccoCliente>(*this, ProfiloBlocco::Di(OspiteBlocco::SchedaCliente), d,
                                              CampiOspite{Indirizzo, Piva, Indirizzo});
    // The block calls back into the form through these three handlers: one loads the customer
    // whose index the block holds, one marks the card as changed, and one deals with a code that
    // matches no customer.
    blocco_->CaricaCliente = [this] { Aggiorna_Click(); };
    blocco_->Modificato = [this] { Segna(); };
    // PulisciCampi also empties the code box, so the code that was looked up is written back
    // afterwards. The user is left with a blank card that still carries the code just entered.
    blocco_->CodiceNonTrovato = [this](const QString& codice) {
        PulisciCampi();
        blocco_->CodiceAnagrafica()->SetText(codice);
    };
    // The proposals lie over the fields.
    for (ui::Control* c : std::initializer_list<ui::Control*>{blocco_->CapV(), blocco_->CittaV(), blocco_->ProvinciaV(),
                                                               blocco_->CittaVL()})
        c->ZOrder(0);

    // Plain fields: a change marks the card, entering puts the caret at the
    // end, Enter moves on.
    const std::pair<ui::TextBox*, ui::Control*> ordine[] = {
        {Indirizzo, blocco_->Cap()}, {Piva, CodiceFiscale}, {CodiceFiscale, Cellulare}, {Cellulare, Telefono},
        {Telefono, Fax},            {Fax, Email},          {Email, Web},               {Web, Note},
    };
    // The lambdas capture copies of the pointers, not references into the table, because the table
    // is a local of the constructor and is gone by the time a key is pressed.
    for (const auto& [campo, dopo] : ordine) {
        ui::TextBox* t = campo;
        ui::Control* prossimo = dopo;
        t->Change = [this] { Segna(); };
        t->GotFocus = [t] { CursoreAllaFine(t); };
        t->KeyDown = [prossimo](int& KeyCode, int) {
            if (KeyCode == ui::vbKeyReturn) {
                // The key is passed by reference; setting it to 0 consumes Enter, so the control
                // does not also react to it after the focus has moved.
                KeyCode = 0;
                prossimo->SetFocus();
            }
        };
    }
    Note->Change = [this] { Segna(); };
    Note->GotFocus = [this] {
        Note->SetSelStart(static_cast<int>(Note->Text().size()));
        Note->SetSelLength(0);
    };
    // This replaces the Change handler given to the box by the loop above, so it has to mark the
    // card itself. Any edit first takes the red background away; KeyUp then decides whether it
    // comes back.
    CodiceFiscale->Change = [this] {
        CodiceFiscale->SetBackColor(ui::vbWindowBackground);
        Segna();
    };
    CodiceFiscale->KeyUp = [this](int&, int) {
        const QString cf = CodiceFiscale->Text();
        // The code is judged only at its full length of 16 characters, so a half-typed one is not
        // shown as wrong. ControllaCodiceFiscale returns a non-empty text for a code it rejects:
        // 15 characters stay plain, and the sixteenth turns the box red if the check fails. It is
        // only a hint and does not stop a save.
        if (cf.size() == 16 && !core::ControllaCodiceFiscale(cf).isEmpty())
            CodiceFiscale->SetBackColor(RossoChiaro);
    };
    Piva->LostFocus = [this] { Piva_LostFocus(); };
    Command1->Click = [this] { Command1_Click(); };
    OpenUrl->Click = [this] { OpenUrl_Click(); };

    // The customer's bookings.
    Frame5 = AddFrame(QStringLiteral("Frame5"), {120, 3960, 9000, 3540});
    Label8 = AddLabel(QStringLiteral("Label8"), {60, 60, 8880, 255}, QStringLiteral("PRENOTAZIONI DEL CLIENTE"),
                      Intestazione(Frame5));
    GrigliaSpiaggia = NuovaGriglia(*this, QStringLiteral("GrigliaSpiaggia"), {60, 360, 8880, 2640}, Frame5, 8);
    // This invisible box is the record of which booking is picked; empty or 0 means none. It is a
    // control rather than a plain variable so that writing to it runs
    // IndicePrenotazioneSpiaggia_Change, which refreshes everything that depends on the booking.
    IndicePrenotazioneSpiaggia = AddTextBox(QStringLiteral("IndicePrenotazioneSpiaggia"), {60, 3060, 600, 315}, {},
                                            {.in = Frame5, .visible = false, .tabStop = false});
    AddLabel(QStringLiteral("Label10"), {480, 3120, 1500, 255}, QStringLiteral("DA INCASSARE:"), Etichetta(Frame5));
    DaIncassare = AddTextBox(QStringLiteral("DaIncassare"), {2040, 3090, 1500, 315}, {},
                             {.in = Frame5, .font = QStringLiteral("Arial"), .size = 9, .bold = true,
                              .back = RossoChiaro, .align = ui::vbRightJustify, .maxLength = 11});
    AddLabel(QStringLiteral("Label11"), {3600, 3120, 1200, 255}, QStringLiteral("INCASSATO:"), Etichetta(Frame5));
    Incassato = AddTextBox(QStringLiteral("Incassato"), {4860, 3090, 1500, 315}, {},
                           {.in = Frame5, .font = QStringLiteral("Arial"), .size = 9, .bold = true,
                            .back = VerdeChiaro, .align = ui::vbRightJustify, .maxLength = 11});
    AddLabel(QStringLiteral("Label12"), {6420, 3120, 900, 255}, QStringLiteral("TOTALE:"), Etichetta(Frame5));
    Totale = AddTextBox(QStringLiteral("Totale"), {7380, 3090, 1500, 315}, {},
                        {.in = Frame5, .font = QStringLiteral("Arial"), .size = 9, .bold = true,
                         .back = GialloChiaro, .align = ui::vbRightJustify, .maxLength = 11});
    GrigliaSpiaggia->Click = [this] { GrigliaSpiaggia_Click(); };
    GrigliaSpiaggia->DblClick = [this] { GrigliaSpiaggia_DblClick(); };
    GrigliaSpiaggia->KeyPress = [this](int& KeyAscii) { GrigliaSpiaggia_KeyPress(KeyAscii); };
    IndicePrenotazioneSpiaggia->Change = [this] { IndicePrenotazioneSpiaggia_Change(); };

    // The places of the picked booking and the equipment of the picked place.
    Frame1 = AddFrame(QStringLiteral("Frame1"), {9240, 3960, 5970, 3000});
    Label9 = AddLabel(QStringLiteral("Label9"), {60, 60, 5850, 255}, QStringLiteral("ARTICOLI ASSOCIATI ALLA PRENOTAZIONE"),
                      Intestazione(Frame1));
    Shape4 = AddShape(QStringLiteral("Shape4"), {90, 90, 195, 195}, {.in = Frame1, .visible = false});
    GrigliaArticoli = NuovaGriglia(*this, QStringLiteral("GrigliaArticoli"), {60, 360, 5850, 2580}, Frame1, 8);
    // The same device for the picked place. Two values identify it, the movement and the tab
    // index, and the equipment grid is loaded from both.
    IndiceMovimento = AddTextBox(QStringLiteral("IndiceMovimento"), {60, 2640, 600, 315}, {},
                                 {.in = Frame1, .visible = false, .tabStop = false});
    IndiceTab = AddTextBox(QStringLiteral("IndiceTab"), {720, 2640, 600, 315}, {},
                           {.in = Frame1, .visible = false, .tabStop = false});
    Frame6 = AddFrame(QStringLiteral("Frame6"), {9240, 7020, 5970, 2700});
    Label20 = AddLabel(QStringLiteral("Label20"), {60, 60, 5850, 255}, QStringLiteral("ATTREZZATURE ASSOCIATE ARTICOLO"),
                       Intestazione(Frame6));
    Shape5 = AddShape(QStringLiteral("Shape5"), {90, 90, 195, 195}, {.in = Frame6, .visible = false});
    GrigliaAttrezzature = NuovaGriglia(*this, QStringLiteral("GrigliaAttrezzature"), {60, 360, 5850, 2280}, Frame6, 4);
    GrigliaArticoli->Click = [this] { GrigliaArticoli_Click(); };
    GrigliaArticoli->KeyPress = [this](int& KeyAscii) { GrigliaArticoli_KeyPress(KeyAscii); };
    IndiceMovimento->Change = [this] { IndiceMovimento_Change(); };
    IndiceTab->Change = [this] { IndiceTab_Change(); };

    // The additional names of the picked booking.
    Frame7 = AddFrame(QStringLiteral("Frame7"), {120, 7560, 9000, 2160});
    Label14 = AddLabel(QStringLiteral("Label14"), {60, 60, 8880, 255},
                       QStringLiteral("NOMINATIVI  AGGIUNTIVI  ASSOCIATI  ALLA  PRENOTAZIONE"), Intestazione(Frame7));
    Shape6 = AddShape(QStringLiteral("Shape6"), {90, 90, 195, 195}, {.in = Frame7, .visible = false});
    GrigliaAssociataPrenotazioneSpiaggia =
        NuovaGriglia(*this, QStringLiteral("GrigliaAssociataPrenotazioneSpiaggia"), {60, 360, 8880, 1740}, Frame7, 2);
    // The yellow squares mark the sections that currently have something picked. They start
    // hidden, with their section titles disabled, and the Change handlers of the index boxes
    // switch both together.
    for (ui::Shape* s : {Shape4, Shape5, Shape6}) {
        s->SetFillStyle(ui::vbFSSolid);
        s->SetFillColor(Giallo);
    }
    for (ui::Label* l : {Label9, Label14, Label20})
        l->SetEnabled(false);

    // Discount and reference of the picked booking, never shown.
    Frame8 = AddFrame(QStringLiteral("Frame8"), {16000, 120, 4000, 900}, {}, {.visible = false});
    LabelFatturato = AddLabel(QStringLiteral("Label15"), {60, 120, 1800, 255}, QStringLiteral("Fatturato / Addebitato:"),
                              {.in = Frame8, .enabled = false});
    FatturatoAddebitato = AddTextBox(QStringLiteral("FatturatoAddebitato"), {1920, 90, 1980, 315}, {},
                                     {.in = Frame8, .enabled = false});
    LabelAbbuono = AddLabel(QStringLiteral("Label16"), {60, 480, 1800, 255}, QStringLiteral("Abbuono:"),
                            {.in = Frame8, .enabled = false});
    Abbuono = AddTextBox(QStringLiteral("Abbuono"), {1920, 450, 1980, 315}, {},
                         {.in = Frame8, .align = ui::vbRightJustify, .enabled = false});
    // Swallows typed characters: these two boxes are filled only by
    // CaricaDatiGenericiPrenotazione.
    FatturatoAddebitato->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    Abbuono->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };

    // The button bar.
    StampaPdf = AddFrame(QStringLiteral("StampaPdf"), {120, 9735, 900, 660}, QStringLiteral("PDF"),
                         {.font = QStringLiteral("Arial"), .size = 8, .bold = true, .visible = false});
    AbilitaStampaPdf = AddCheckBox(QStringLiteral("AbilitaStampaPdf"), {60, 330, 240, 240}, {}, {.in = StampaPdf});
    Picture1 = AddPictureBox(QStringLiteral("Picture1"), {360, 270, 480, 360}, {.in = StampaPdf, .border = 0});
    Picture1->SetPicture(ui::ThemeIcon(QStringLiteral("ondaris-pdf")).pixmap(24, 24));
    Picture1->Click = [this] { Picture1_Click(); };
    Command6 = AddButton(QStringLiteral("Command6"), {1080, 9780, 420, 420}, QStringLiteral("S"),
                         {.font = QStringLiteral("Arial"), .size = 9, .bold = true,
                          .tip = QStringLiteral("SELEZIONA STAMPANTE PREDEFINITA")});
    Command3 = AddButton(QStringLiteral("Command3"), {1560, 9780, 2400, 420}, QStringLiteral("Stampa Scheda Cliente"),
                         Pulsante());
    Command2 = AddButton(QStringLiteral("Command2"), {4080, 9780, 1500, 420}, QStringLiteral("Cerca"),
                         {.font = QStringLiteral("Arial"), .size = 9, .bold = true, .italic = true});
    Nuovo = AddButton(QStringLiteral("Nuovo"), {8160, 9780, 1500, 420}, QStringLiteral("Nuovo"), Pulsante());
    Registra = AddButton(QStringLiteral("Registra"), {9780, 9780, 1500, 420}, QStringLiteral("Registra"), Pulsante());
    Cancella = AddButton(QStringLiteral("Cancella"), {11400, 9780, 1500, 420}, QStringLiteral("Elimina"), Pulsante());
    Fine = AddButton(QStringLiteral("Fine"), {13560, 9780, 1500, 420}, QStringLiteral("Esci"), Pulsante());
    Command6->Click = [this] { Command6_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Nuovo->Click = [this] { Nuovo_Click(); };
    Registra->Click = [this] { Registra_Click(); };
    Cancella->Click = [this] { Cancella_Click(); };
    Fine->Click = [this] { Fine_Click(); };
}

F_SchedaAnagrafica::~F_SchedaAnagrafica() = default;

// Reads an index out of a hidden box. The callers take 0 as "nothing picked", which is why
// clearing a box with an empty string is enough to drop the choice.
int F_SchedaAnagrafica::Numero(const ui::TextBox* t) { return static_cast<int>(core::Val(t->Text())); }

// ---- opening, loading, clearing ------------------------------------------------

void F_SchedaAnagrafica::Form_Load()
{
    CenterOnScreen(-200);
    if (core::TrovaStampantePdf())
        StampaPdf->SetVisible(true);
    // The order here matters: the fields are cleared, then the name lists are filled, and only
    // then is a waiting customer loaded. Loading first would let the clearing wipe the card just
    // shown.
    blocco_->SetInCaricamento(false);
    PulisciCampi();
    // The name boxes were empty already: their lists get the first cards.
    blocco_->RicercheIniziali();
    if (core::IndiceClienteDaAprire != 0) {
        blocco_->ImpostaIndice(QString::number(core::IndiceClienteDaAprire));
        // Consumed at once, so that a later opening without a customer does not bring this one up
        // again. The block already holds the index when Aggiorna_Click reads it.
        core::IndiceClienteDaAprire = 0;
        Aggiorna_Click();
    }
    AggiornaGrigliaSpiaggia_Click();
    AggiornaGrigliaArticoli_Click();
    AggiornaGrigliaAttrezzature_Click();
    AggiornaGrigliaNominativi();
    // Filling and clearing the fields above goes through the same Change handlers as typing, so
    // the flags are set last. Otherwise a freshly opened card would ask to be saved on closing.
    schedaModificata_ = false;
    registrazioneEseguita_ = true;
}

// Applies the user's rights each time the window becomes active. Without full access the bookings
// go away and the names frame takes their place: from top 3960 with height 5780 it ends at 9740,
// just above the buttons at 9780. Its grid starts at 360 and ends at 5580, inside the frame.
// Running it again changes nothing, since Frame5 itself does not move.
void F_SchedaAnagrafica::Form_Activate()
{
    SettaPermessiUtente();
    if (!core::AccessoCompleto) {
        Frame5->SetVisible(false);
        Frame7->SetTop(Frame5->Top());
        Frame7->SetHeight(5780);
        GrigliaAssociataPrenotazioneSpiaggia->SetHeight(5220);
        StampaPdf->SetVisible(false);
        Command6->SetVisible(false);
        Command3->SetVisible(false);
    }
}

// Only takes things away and never gives them back, so a right gained while the window is open has
// no effect here until the card is opened anew. Administrators skip both checks.
void F_SchedaAnagrafica::SettaPermessiUtente()
{
    if (core::UtenteAmministratore)
        return;
    if (core::AnagraficheSoloLettura) {
        Registra->SetEnabled(false);
        Cancella->SetEnabled(false);
    }
    if (!core::PermessoStoricoPrenotazioni) {
        Frame5->SetVisible(false);
        Frame7->SetVisible(false);
    }
}

// Snapshot of what the user sees, used as the record to save. The town is kept as "citta" in the
// block but as "comune" in the data. A new field has to be added both here and in ScriviCampi, or
// it would be shown without being saved, or the reverse.
DatiScheda F_SchedaAnagrafica::Campi() const
{
    DatiScheda d;
    d.codiceAnagrafica = blocco_->CodiceAnagrafica()->Text();
    d.ragSociale = blocco_->RagSociale()->Text();
    d.nome = blocco_->Nome()->Text();
    d.cognome = blocco_->Cognome()->Text();
    d.indirizzo = Indirizzo->Text();
    d.cap = blocco_->Cap()->Text();
    d.comune = blocco_->Citta()->Text();
    d.provincia = blocco_->Provincia()->Text();
    d.piva = Piva->Text();
    d.codiceFiscale = CodiceFiscale->Text();
    d.cellulare = Cellulare->Text();
    d.telefono = Telefono->Text();
    d.fax = Fax->Text();
    d.email = Email->Text();
    d.web = Web->Text();
    d.note = Note->Text();
    return d;
}

// The counterpart of Campi; a default-constructed DatiScheda empties the whole card. Each SetText
// may run a Change handler that marks the card, so a caller that wants it unmarked clears
// schedaModificata_ afterwards.
void F_SchedaAnagrafica::ScriviCampi(const DatiScheda& d)
{
    blocco_->CodiceAnagrafica()->SetText(d.codiceAnagrafica);
    blocco_->RagSociale()->SetText(d.ragSociale);
    blocco_->Nome()->SetText(d.nome);
    blocco_->Cognome()->SetText(d.cognome);
    Indirizzo->SetText(d.indirizzo);
    blocco_->Cap()->SetText(d.cap);
    blocco_->Citta()->SetText(d.comune);
    blocco_->Provincia()->SetText(d.provincia);
    Piva->SetText(d.piva);
    CodiceFiscale->SetText(d.codiceFiscale);
    Cellulare->SetText(d.cellulare);
    Telefono->SetText(d.telefono);
    Fax->SetText(d.fax);
    Email->SetText(d.email);
    Web->SetText(d.web);
    Note->SetText(d.note);
}

// Loads the card whose index the block holds. If no such record is found, PulisciCampi empties the
// card and the index with it, so the window does not go on pointing at a customer that is not
// there.
void F_SchedaAnagrafica::Aggiorna_Click()
{
    // Taken before the fields are read (on one connection): a change made in
    // between is seen by the save.
    std::optional<DatiScheda> d;
    {
        core::ConnessioneTenuta connessione;
        // Kept beside the fingerprint so that saving and deleting can tell which card it belongs
        // to. It is used only when it equals the index then shown; otherwise an empty fingerprint
        // is passed.
        indiceImpronta_ = blocco_->IndiceCliente();
        impronta_ = ImprontaScheda(indiceImpronta_);
        d = LeggiScheda(indiceImpronta_);
    }
    if (d)
        ScriviCampi(*d);
    else
        PulisciCampi();
    AggiornaGrigliaSpiaggia_Click();
    AggiornaGrigliaArticoli_Click();
    schedaModificata_ = false;
}

void F_SchedaAnagrafica::CercaAnagrafica() { blocco_->CercaAnagrafica(); }

// The index goes first, because the booking grid and the totals are read through it and must come
// back for customer 0. schedaModificata_ is not reset here.
void F_SchedaAnagrafica::PulisciCampi()
{
    blocco_->ImpostaIndice(QString());
    ScriviCampi(DatiScheda{});
    IndiceMovimento->SetText(QString());
    IndiceTab->SetText(QString());
    AggiornaGrigliaSpiaggia_Click();
    AggiornaGrigliaArticoli_Click();
    AggiornaGrigliaAttrezzature_Click();
}

// ---- deleting and closing ---------------------------------------------------------

void F_SchedaAnagrafica::Cancella_Click()
{
    const int indice = blocco_->IndiceCliente();
    if (indice == 0) {
        ui::MsgBox(QStringLiteral("Attenzione, selezionare l'anagrafica da cancellare!"), ui::vbCritical);
        return;
    }
    // The second button, No, is the default, so pressing Enter by habit does not delete the card.
    if (ui::MsgBox(QStringLiteral("Sicuri di cancellare l'anagrafica selezionata?"),
                   ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2)
        != ui::vbYes)
        return;
    // Compared with the card as loaded; refused, the window keeps what it shows.
    const EsitoCancellazione esito =
        CancellaScheda(indice, indice == indiceImpronta_ ? impronta_ : core::Impronta{});
    // Every outcome except Cancellata returns before anything on the window is touched, so a
    // refused deletion leaves fields, index and flags as they were. NonEseguita returns without a
    // message from here.
    switch (esito) {
    case EsitoCancellazione::Modificata:
    case EsitoCancellazione::CancellataAltrove:
        ui::MsgBox(MessaggioCancellazioneScheda(esito), ui::vbCritical);
        return;
    case EsitoCancellazione::InPrenotazioni:
        ui::MsgBox(QStringLiteral("Attenzione il cliente è presente in una o più prenotazioni, impossibile cancellarlo!"),
                   ui::vbCritical);
        return;
    case EsitoCancellazione::InIngressi:
        ui::MsgBox(QStringLiteral("Attenzione il cliente è presente in uno o più ingressi, impossibile cancellarlo!"),
                   ui::vbCritical);
        return;
    case EsitoCancellazione::NonEseguita:
        return;
    case EsitoCancellazione::Cancellata:
        break;
    }
    // Logged before the fields are cleared, because the name is read from the box that
    // PulisciCampi is about to empty.
    core::ScriviLogUtente(QStringLiteral("Cancellazione anagrafica: ") + blocco_->RagSociale()->Text());
    {
        // The guard covers only the clearing: its scope closes right after PulisciCampi, so the
        // block works normally again before the confirmation appears.
        BloccoCliente::Sospensione s(*blocco_);
        PulisciCampi();
    }
    schedaModificata_ = false;
    registrazioneEseguita_ = true;
    core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
}

// The window closes when nothing is unsaved, when the save succeeds or when the user declines to
// save; a failed save keeps it open.
void F_SchedaAnagrafica::Fine_Click()
{
    if (schedaModificata_ && !VerificaModificato())
        return;
    Unload();
}

// ---- saving --------------------------------------------------------------------

void F_SchedaAnagrafica::Registra_Click()
{
    // Set to false before the first check, so that each early return below counts as a failed
    // save. VerificaModificato reads this flag to decide whether its caller may go on; only the
    // end of this method sets it to true.
    registrazioneEseguita_ = false;
    const int indice = blocco_->IndiceCliente();
    ui::TextBox* codice = blocco_->CodiceAnagrafica();
    // A typed code is checked against the other cards, with this card's index passed along; an
    // empty one is filled with the next code. A code assigned here stays in the box even if a
    // later check stops the save.
    if (!codice->Text().isEmpty()) {
        if (core::CodiceAnagraficaGiaUsato(codice->Text(), indice))
            return;
    } else {
        codice->SetText(core::ProssimoCodiceAnagrafica());
    }
    ui::ComboBox* rag = blocco_->RagSociale();
    const QString cognome = blocco_->Cognome()->Text();
    const QString nome = blocco_->Nome()->Text();
    // One of the three names is enough. If only the surname or first name is given, the company
    // name is composed from them below, so the uniqueness check and the log have a name to work
    // with.
    if (rag->Text().isEmpty() && cognome.isEmpty() && nome.isEmpty()) {
        ui::MsgBox(QStringLiteral("Valorizzare i campi obbligatori"), ui::vbCritical);
        rag->SetFocus();
        return;
    }
    if (rag->Text().isEmpty())
        rag->SetText(RagioneSocialeComposta(cognome, nome));
    const std::optional<int> stessoNome = IndiceDaRagioneSociale(rag->Text());
    // Finding the name on the card being saved is fine. Card 12 saved under its own name finds 12
    // and passes; a new card, whose index is 0, finds 12 and is refused.
    if (stessoNome && *stessoNome != indice) {
        ui::MsgBox(QStringLiteral("La Ragione Sociale è già utilizzata"), ui::vbInformation);
        return;
    }
    // Asked only when an existing record would be overwritten. A new card, with index 0, is
    // written without this question.
    if (indice != 0 && EsisteScheda(indice)
        && ui::MsgBox(QStringLiteral("Attenzione si stà aggiornando un Anagrafica già esistente. Continuare?"),
                      ui::vbYesNo + ui::vbQuestion)
               != ui::vbYes)
        return;
    // A working copy is given to ScriviScheda, and the member is replaced only once the write has
    // succeeded. A refused save therefore keeps the fingerprint from loading time. A new card, or
    // one whose index does not match the fingerprint, goes with an empty one.
    core::Impronta impronta = indice != 0 && indice == indiceImpronta_ ? impronta_ : core::Impronta{};
    const EsitoScheda esito = ScriviScheda(indice, Campi(), impronta);
    if (esito.cambiata != core::StatoRecord::Invariato) {
        // What was typed stays in the fields.
        ui::MsgBox(MessaggioSchedaCambiata(esito.cambiata), ui::vbCritical);
        return;
    }
    // No index means that nothing was written. The method leaves with registrazioneEseguita_ still
    // false and the card still marked as it was.
    const std::optional<int> scritto = esito.indice;
    if (!scritto)
        return;
    impronta_ = impronta;
    indiceImpronta_ = *scritto;
    // A new card learns its index here: saved with 0 and written as 57, the block is set to "57",
    // and the next save updates that record instead of adding another.
    if (*scritto != indice)
        blocco_->ImpostaIndice(QString::number(*scritto));
    schedaModificata_ = false;
    registrazioneEseguita_ = true;
    core::ScriviLogUtente(QStringLiteral("Registrazione anagrafica: ") + rag->Text());
    core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
}

// Returns whether the caller may go on, not whether anything was saved. Users with read-only
// rights are not asked, since they cannot save. Answering No also gives true and leaves the
// changes to the caller; answering Yes returns the outcome of Registra_Click.
bool F_SchedaAnagrafica::VerificaModificato()
{
    if (!core::UtenteAmministratore && core::AnagraficheSoloLettura)
        return true;
    if (ui::MsgBox(QStringLiteral("Salvare le modifiche apportate?"), ui::vbYesNo + ui::vbCritical) != ui::vbYes)
        return true;
    Registra_Click();
    return registrazioneEseguita_;
}

void F_SchedaAnagrafica::Nuovo_Click()
{
    if (schedaModificata_ && !VerificaModificato())
        return;
    {
        BloccoCliente::Sospensione s(*blocco_);
        PulisciCampi();
    }
    blocco_->COMUNE_NascondiProposti();
    ui::TextBox* codice = blocco_->CodiceAnagrafica();
    // Assigned after the clearing, which would wipe it. The whole code is selected below, so
    // typing replaces the proposal and leaving the box keeps it.
    codice->SetText(core::ProssimoCodiceAnagrafica());
    codice->SetFocus();
    codice->SetSelStart(0);
    codice->SetSelLength(static_cast<int>(codice->Text().size()));
    AggiornaGrigliaSpiaggia_Click();
    AggiornaGrigliaArticoli_Click();
    AggiornaGrigliaAttrezzature_Click();
    // Writing the proposed code may mark the card, so the flags come last; an untouched new card
    // then closes without a question.
    schedaModificata_ = false;
    registrazioneEseguita_ = true;
}

// Only warns: the focus moves on and saving is not blocked by it.
void F_SchedaAnagrafica::Piva_LostFocus()
{
    if (!core::ControllaPartitaIva(Piva->Text()))
        ui::MsgBox(QStringLiteral("Controllare Partita Iva"), ui::vbExclamation);
}

// ---- web, e-mail, PDF box ----------------------------------------------------------

void F_SchedaAnagrafica::OpenUrl_Click()
{
    if (Web->Text().isEmpty())
        return;
    if (!sys::OpenWebAddress(Web->Text()))
        ui::MsgBox(QStringLiteral("Attenzione, si possono aprire solo indirizzi web (http o https)."), ui::vbExclamation);
}

void F_SchedaAnagrafica::Command1_Click()
{
    // Spaces around the address are dropped before the check and the call, while the box keeps
    // what was typed. A box holding only spaces counts as empty and nothing happens.
    const QString indirizzo = Email->Text().trimmed();
    if (indirizzo.isEmpty())
        return;
    if (!IndirizzoEmailAccettabile(indirizzo)) {
        ui::MsgBox(QStringLiteral("Attenzione, indirizzo e-mail non valido."), ui::vbExclamation);
        return;
    }
    // A missing mail program is not reported.
    sys::OpenMailAddress(indirizzo);
}

// Makes the PDF icon act as part of the check box beside it: unchecked becomes checked, and any
// other state becomes unchecked.
void F_SchedaAnagrafica::Picture1_Click()
{
    AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == ui::vbUnchecked ? ui::vbChecked : ui::vbUnchecked);
}

void F_SchedaAnagrafica::Command2_Click() { ui::Forms::get<F_ElencoAnagrafiche>().Show(); }

void F_SchedaAnagrafica::Command6_Click() { ui::Forms::get<core::F_SelezioneStampante>().Show(ui::vbModal); }

// The print is given the customer's index, not the contents of the fields, so unsaved changes are
// dealt with first. The index is read after that step because a save may have just assigned it to
// a new card.
void F_SchedaAnagrafica::Command3_Click()
{
    if (schedaModificata_ && !VerificaModificato())
        return;
    const int indice = blocco_->IndiceCliente();
    if (indice == 0) {
        ui::MsgBox(QStringLiteral("Attenzione, selezionare la scheda cliente da stampare!"), ui::vbCritical);
        return;
    }
    std::vector<int> prenotazioni;
    // Row 0 is the header and column 1 is the zero-width column with the booking index. Three
    // bookings make Rows() 4, and rows 1 to 3 are collected in the order shown.
    for (int r = 1; r < GrigliaSpiaggia->Rows(); ++r)
        prenotazioni.push_back(static_cast<int>(core::Val(GrigliaSpiaggia->TextMatrix(r, 1))));
    const bool pdf = StampaPdf->Visible() && AbilitaStampaPdf->Value() == ui::vbChecked;
    StampaSchedaCliente(report_, indice, prenotazioni, pdf);
    core::ScriviLogUtente(QStringLiteral("Stampata scheda anagrafica: ") + blocco_->RagSociale()->Text());
}

// ---- the customer's bookings -------------------------------------------------------

void F_SchedaAnagrafica::RiempiGriglia(ui::FlexGrid* g, const RigheGriglia& righe)
{
    // Cutting the grid to its header first drops the old rows with their text and row colours;
    // resizing directly could leave them behind in rows that are reused.
    g->SetRows(1);
    g->SetRows(1 + static_cast<int>(righe.size()));
    for (int r = 0; r < static_cast<int>(righe.size()); ++r) {
        const QStringList& riga = righe[static_cast<size_t>(r)];
        // Bounded by the shorter of the two: values beyond the last column are ignored and missing
        // ones leave their cells empty. Data row 0 goes to grid row 1, below the header.
        for (int c = 0; c < g->Cols() && c < riga.size(); ++c)
            g->SetTextMatrix(r + 1, c, riga[c]);
    }
}

// Reloads the bookings of the current customer and drops the picked one. Clearing the index box
// comes first, so that its handler empties names and places that belonged to a booking of the
// earlier list.
void F_SchedaAnagrafica::AggiornaGrigliaSpiaggia_Click()
{
    IndicePrenotazioneSpiaggia->SetText(QString());
    GrigliaSpiaggia->SetVisible(false);
    RiempiGriglia(GrigliaSpiaggia, PrenotazioniDelCliente(blocco_->IndiceCliente()));
    // 0 means that no row is highlighted. The colour reset beside it is never painted, because
    // DipingiRiga ignores row 0.
    core::RigaPrecedente = 0;
    coloreRigaPrecedenteSpiaggia_ = 0;
    // Every second data row is grey: 2, 4, 6 and so on, with the odd ones left plain.
    // PulisciGrigliaSpiaggia repeats the same pattern and has to stay in step with it.
    for (int r = 2; r < GrigliaSpiaggia->Rows(); r += 2)
        ColoraRigaSpiaggia(r);
    CalcolaTotaliSpiaggia();
    GrigliaSpiaggia->SetVisible(true);
    DimensionaGrigliaSpiaggia_Click();
}

// Sets titles, widths and alignment. The first two columns have width 0: they are not shown but
// carry the indexes that the click and print code reads by column number, so the order must match
// the rows from PrenotazioniDelCliente. An alignment of -1 leaves the column as it is.
void F_SchedaAnagrafica::DimensionaGrigliaSpiaggia_Click()
{
    GrigliaSpiaggia->SetVisible(false);
    const struct {
        const char* titolo;
        double larghezza;
        int allineamento;
    } colonne[] = {
        {"Indice Cliente", 0, -1},
        {"Indice prenotazione", 0, -1},
        {"N°", 800, ui::flexAlignCenterCenter},
        {"Data", 1200, -1},
        {"Stato", 1700, -1},
        {"Acconto", 1000, ui::flexAlignRightCenter},
        {"Totale", 1100, ui::flexAlignRightCenter},
        {"Pagamento", 1400, ui::flexAlignCenterCenter},
    };
    for (int c = 0; c < 8; ++c) {
        GrigliaSpiaggia->SetTextMatrix(0, c, QString::fromUtf8(colonne[c].titolo));
        GrigliaSpiaggia->SetColWidth(c, colonne[c].larghezza);
        if (colonne[c].allineamento >= 0)
            GrigliaSpiaggia->SetColAlignment(c, colonne[c].allineamento);
    }
    GrigliaSpiaggia->SetVisible(true);
}

// The three sums come ready from TotaliDelCliente for the same index as the grid; they are not
// added up from the rows, whose cells hold only text.
void F_SchedaAnagrafica::CalcolaTotaliSpiaggia()
{
    const TotaliCliente t = TotaliDelCliente(blocco_->IndiceCliente());
    Totale->SetText(t.totale);
    DaIncassare->SetText(t.daIncassare);
    Incassato->SetText(t.incassato);
}

void F_SchedaAnagrafica::ColoraRigaSpiaggia(int riga) { DipingiRiga(GrigliaSpiaggia, riga, Grigia); }

// Takes the highlight off the current row and restores the stripes. Row 3 simply becomes plain;
// row 4 is first made plain and then grey again by the loop.
void F_SchedaAnagrafica::PulisciGrigliaSpiaggia()
{
    if (GrigliaSpiaggia->Row() == 0)
        return;
    DipingiRiga(GrigliaSpiaggia, GrigliaSpiaggia->Row(), ui::vbWindowBackground);
    for (int r = 2; r < GrigliaSpiaggia->Rows(); r += 2)
        ColoraRigaSpiaggia(r);
}

void F_SchedaAnagrafica::GrigliaSpiaggia_Click()
{
    const int riga = GrigliaSpiaggia->Row();
    if (riga == 0)
        return;
    core::RigaSelezionata = riga;
    if (core::RigaSelezionata == core::RigaPrecedente && core::RigaSelezionata > 1)
        return;
    // Read before anything is painted, since it is the colour to give back when another row is
    // picked. With row 2 picked and then row 5: row 2 returns to its grey, row 5 is highlighted
    // and its plain colour is kept. One cell is enough, as rows are painted whole.
    const int c = GrigliaSpiaggia->CellBackColorAt(riga, GrigliaSpiaggia->Col());
    DipingiRiga(GrigliaSpiaggia, core::RigaPrecedente, coloreRigaPrecedenteSpiaggia_);
    DipingiRiga(GrigliaSpiaggia, core::RigaSelezionata, Evidenziata);
    core::RigaPrecedente = core::RigaSelezionata;
    coloreRigaPrecedenteSpiaggia_ = c;
    // Written last: the change of this box loads the names, places and general data of the
    // booking, by which time the row colours are already settled.
    IndicePrenotazioneSpiaggia->SetText(
        core::TestoNumero(core::Val(GrigliaSpiaggia->TextMatrix(core::RigaSelezionata, 1))));
}

// Works on the booking held in the hidden box and does nothing if there is none. The index is
// stored before the callback runs, so the code behind it can read it; with no callback set,
// nothing opens.
void F_SchedaAnagrafica::GrigliaSpiaggia_DblClick()
{
    const int indice = Numero(IndicePrenotazioneSpiaggia);
    if (indice == 0)
        return;
    core::IndicePrenotazioneDaAprire = indice;
    if (MostraPrenotazione)
        MostraPrenotazione();
}

void F_SchedaAnagrafica::GrigliaSpiaggia_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyEscape)
        return;
    PulisciGrigliaSpiaggia();
    // Without this, clicking the same row again after Escape would be taken as a repeated click
    // and ignored from row 2 down. The index box is cleared next, which empties the detail grids.
    core::RigaPrecedente = 0;
    IndicePrenotazioneSpiaggia->SetText(QString());
}

// ---- details of the picked booking ------------------------------------------------

void F_SchedaAnagrafica::IndicePrenotazioneSpiaggia_Change()
{
    // Runs whenever the picked booking changes, also when it is cleared. With a booking, the names
    // and places sections are enabled; without one, they are disabled and their grids are reloaded
    // for index 0.
    const bool scelta = Numero(IndicePrenotazioneSpiaggia) != 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{FatturatoAddebitato, Abbuono, LabelFatturato, LabelAbbuono,
                                                               GrigliaAssociataPrenotazioneSpiaggia, GrigliaArticoli,
                                                               Label14, Label9})
        c->SetEnabled(scelta);
    Shape4->SetVisible(scelta);
    Shape6->SetVisible(scelta);
    // The equipment section is switched off in either case, because a new booking has no picked
    // place yet. IndiceMovimento_Change switches it on again.
    GrigliaAttrezzature->SetEnabled(false);
    Label20->SetEnabled(false);
    Shape5->SetVisible(false);
    IndiceMovimento->SetText(QString());
    AggiornaGrigliaNominativi();
    AggiornaGrigliaArticoli_Click();
}

void F_SchedaAnagrafica::IndiceMovimento_Change()
{
    const bool scelto = Numero(IndiceMovimento) != 0;
    GrigliaAttrezzature->SetEnabled(scelto);
    Label20->SetEnabled(scelto);
    Shape5->SetVisible(scelto);
    AggiornaGrigliaAttrezzature_Click();
}

// A click on a place writes the movement first and the tab index second, and each write reloads
// the equipment. The first reload may still see the old tab index; this second one corrects it.
void F_SchedaAnagrafica::IndiceTab_Change() { AggiornaGrigliaAttrezzature_Click(); }

void F_SchedaAnagrafica::AggiornaGrigliaArticoli_Click()
{
    const RigheGriglia righe = PostiDellaPrenotazione(Numero(IndicePrenotazioneSpiaggia));
    // The equipment shown belonged to a place of the earlier list, so it is cut to the header
    // before the new places appear.
    GrigliaAttrezzature->SetRows(1);
    RiempiGriglia(GrigliaArticoli, righe);
    core::RigaPrecedenteArticoli = 0;
    coloreRigaPrecedenteArticoli_ = 0;
    DimensionaGrigliaArticoli_Click();
}

void F_SchedaAnagrafica::DimensionaGrigliaArticoli_Click()
{
    GrigliaArticoli->SetVisible(false);
    // Columns 0 and 6 have width 0 and hold the two indexes that GrigliaArticoli_Click reads by
    // number. The visible ones add up to 900 + 900 + 2800 + 500 + 1200 + 800 = 7100 twips in a
    // grid 5850 wide, hence the horizontal scroll bar.
    const struct {
        const char* titolo;
        double larghezza;
    } colonne[] = {{"IndiceMovimento", 0}, {"Dal", 900},   {"Al", 900},        {"Articolo", 2800},
                   {"N°", 500},            {"Settore", 1200}, {"IndiceTab", 0}, {"N° Giorn.", 800}};
    for (int c = 0; c < 8; ++c) {
        GrigliaArticoli->SetTextMatrix(0, c, QString::fromUtf8(colonne[c].titolo));
        GrigliaArticoli->SetColWidth(c, colonne[c].larghezza);
    }
    GrigliaArticoli->SetColAlignment(4, ui::flexAlignCenterCenter);
    GrigliaArticoli->SetColAlignment(7, ui::flexAlignCenterCenter);
    GrigliaArticoli->SetVisible(true);
}

void F_SchedaAnagrafica::AggiornaGrigliaNominativi()
{
    const RigheGriglia righe = NominativiDellaPrenotazione(Numero(IndicePrenotazioneSpiaggia));
    GrigliaAssociataPrenotazioneSpiaggia->SetVisible(false);
    RiempiGriglia(GrigliaAssociataPrenotazioneSpiaggia, righe);
    DimensionaGrigliaNominativi();
    GrigliaAssociataPrenotazioneSpiaggia->SetVisible(true);
    // The discount and the reference follow the same booking as the names, so they are refreshed
    // here and need no call of their own in the Change handler.
    CaricaDatiGenericiPrenotazione();
}

void F_SchedaAnagrafica::DimensionaGrigliaNominativi()
{
    ui::FlexGrid* g = GrigliaAssociataPrenotazioneSpiaggia;
    g->SetVisible(false);
    g->SetTextMatrix(0, 0, QStringLiteral("Nominativo"));
    g->SetTextMatrix(0, 1, QStringLiteral("Recapito Tel ..."));
    g->SetColWidth(0, 4200);
    g->SetColWidth(1, 3000);
    g->SetVisible(true);
}

// When no data is found for the booking, or none is picked, both boxes are emptied so that values
// of the earlier booking do not remain.
void F_SchedaAnagrafica::CaricaDatiGenericiPrenotazione()
{
    const std::optional<DatiGeneraliPrenotazione> d = DatiGeneraliDellaPrenotazione(Numero(IndicePrenotazioneSpiaggia));
    Abbuono->SetText(d ? d->abbuono : QString());
    FatturatoAddebitato->SetText(d ? d->riferimento : QString());
}

// Needs both hidden indexes, movement and tab. The headings are set again after each fill.
void F_SchedaAnagrafica::AggiornaGrigliaAttrezzature_Click()
{
    RiempiGriglia(GrigliaAttrezzature, AttrezzatureDelPosto(Numero(IndiceMovimento), Numero(IndiceTab)));
    DimensionaGrigliaAttrezzature_Click();
}

void F_SchedaAnagrafica::DimensionaGrigliaAttrezzature_Click()
{
    ui::FlexGrid* g = GrigliaAttrezzature;
    g->SetVisible(false);
    // Together the columns take 900 + 900 + 4800 + 500 = 7100 twips, more than the grid's 5850, so
    // this grid scrolls sideways as well.
    const struct {
        const char* titolo;
        double larghezza;
    } colonne[] = {{"Dal", 900}, {"Al", 900}, {"Descrizione", 4800}, {"Q.tà", 500}};
    for (int c = 0; c < 4; ++c) {
        g->SetTextMatrix(0, c, QString::fromUtf8(colonne[c].titolo));
        g->SetColWidth(c, colonne[c].larghezza);
    }
    g->SetColAlignment(3, ui::flexAlignCenterCenter);
    g->SetVisible(true);
}

void F_SchedaAnagrafica::ColoraRigaArticoli(int riga) { DipingiRiga(GrigliaArticoli, riga, Grigia); }

void F_SchedaAnagrafica::PulisciGrigliaArticoli()
{
    if (GrigliaArticoli->Row() == 0)
        return;
    DipingiRiga(GrigliaArticoli, GrigliaArticoli->Row(), ui::vbWindowBackground);
    for (int r = 2; r < GrigliaArticoli->Rows(); r += 2)
        ColoraRigaArticoli(r);
}

void F_SchedaAnagrafica::GrigliaArticoli_Click()
{
    const int riga = GrigliaArticoli->Row();
    if (riga == 0)
        return;
    core::RigaSelezionataArticoli = riga;
    if (core::RigaSelezionataArticoli == core::RigaPrecedenteArticoli && riga > 1)
        return;
    // As in the booking grid, the row's own colour has to be read before the highlight covers it;
    // the earlier row then gets back the colour that was kept for it.
    const int c = GrigliaArticoli->CellBackColorAt(riga, GrigliaArticoli->Col());
    DipingiRiga(GrigliaArticoli, core::RigaPrecedenteArticoli, coloreRigaPrecedenteArticoli_);
    DipingiRiga(GrigliaArticoli, riga, Evidenziata);
    core::RigaPrecedenteArticoli = riga;
    coloreRigaPrecedenteArticoli_ = c;
    IndiceMovimento->SetText(core::TestoNumero(core::Val(GrigliaArticoli->TextMatrix(riga, 0))));
    // Passed on as the grid's text, without the number conversion used for the movement; Numero
    // turns it into an integer when the equipment is loaded.
    IndiceTab->SetText(GrigliaArticoli->TextMatrix(riga, 6));
}

void F_SchedaAnagrafica::GrigliaArticoli_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyEscape)
        return;
    PulisciGrigliaArticoli();
    // Clearing the box runs IndiceMovimento_Change, which disables the equipment section, hides
    // its yellow square and reloads the grid for movement 0.
    IndiceMovimento->SetText(QString());
}

}  // namespace customers
