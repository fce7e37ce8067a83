/*
 * Runs the beach price list window: a row editor above a grid, a search, and the copying or
 * deletion of whole lists. The constructor builds the controls and wires their events; Form_Load
 * fills the choice lists and the grid. Aggiorna_Click refills the grid from the search boxes, a
 * click on a grid row loads it into the editor, and Ins_Click checks the editor and stores it. The
 * hidden box Indice tells an update from a new row, and caricata_ carries what was read at the
 * pick into saving and deleting. Painting relies on core::RigaPrecedente, kept outside the form.
 */
#include "prices/F_ListinoSpiaggia.h"
#include "platform/ui/Application.h"

#include "core/Archivio.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "core/SelezioneStampante.h"
#include "core/StampaGenerica.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"
#include "prices/ListiniInteri.h"
#include "prices/StampaListino.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Geometry.h"

#include <QStyle>

namespace prices {

using namespace ui;

namespace {

// Form_Unload writes the check box under this name and Form_Load reads it back, so a renamed key
// loses the operator's saved choice.
const QString ChiaveRiproponi = QStringLiteral("F_ListinoSpiaggia_RiproponiInseriti");
// Azzurro marks the row picked in the grid and also fills the panel behind the duplication boxes;
// GialloChiaro marks the row just saved.
constexpr int Azzurro = RGB(192, 192, 255);
constexpr int GialloChiaro = RGB(255, 255, 128);
constexpr int Rosa = RGB(255, 192, 192);
constexpr int BluBarra = RGB(0, 0, 128);
// The number of rows taken to fit in RigheArt at once. evidenziaSalvata scrolls by it, so it has
// to follow a change of the grid's height.
constexpr int RigheVisibili = 20;

bool eAmministratore()
{
    return core::UtenteAmministratore;
}

}  // namespace

F_ListinoSpiaggia::F_ListinoSpiaggia() : Form(QStringLiteral("F_ListinoSpiaggia"))
{
    SetCaption(QStringLiteral("Listino Prezzi Spiaggia"));
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(12180, 10740);

    const Look barra{.bold = true, .back = BluBarra, .fore = vbWhite, .align = vbCenter};

    // Selection and row editor.
    Frame4 = AddFrame(QStringLiteral("Frame4"), {60, 0, 12060, 7110});
    // A copy of the bar style that adds the parent. Positions are relative to the frame named in
    // .in, so a control moved to another frame needs new coordinates.
    Look in4 = barra;
    in4.in = Frame4;
    AddLabel(QStringLiteral("Label1"), {45, 180, 2175, 255}, QStringLiteral("ANNO DI RIFERIMENTO"), in4);
    AnnoRiferimento = AddComboBox(QStringLiteral("AnnoRiferimento"), {45, 465, 2175, 315}, QString(), {.in = Frame4});
    AddLabel(QStringLiteral("Label2"), {2280, 180, 5400, 255}, QStringLiteral("TIPO INSERIMENTO"), in4);
    Articoli = AddOptionButton(QStringLiteral("Articoli"), {2400, 495, 1620, 255}, QStringLiteral("ARTICOLI"), {.in = Frame4});
    Attrezzature = AddOptionButton(QStringLiteral("Attrezzature"), {4080, 495, 1800, 255}, QStringLiteral("ATTREZZATURE"),
                                   {.in = Frame4});
    Pacchetti = AddOptionButton(QStringLiteral("Pacchetti"), {5940, 495, 1620, 255}, QStringLiteral("PACCHETTI"),
                                {.in = Frame4});
    AddLabel(QStringLiteral("Label3"), {7740, 180, 4260, 255}, QStringLiteral("INSERIMENTO  VELOCE"), in4);
    RiproponiInseriti = AddCheckBox(QStringLiteral("RiproponiInseriti"), {7860, 495, 4080, 255},
                                    QStringLiteral("RIPROPONI ULTIMI CAMPI INSERITI"), {.in = Frame4});

    const Look riga{.in = Frame4};
    Listino = AddComboBox(QStringLiteral("Listino"), {30, 900, 645, 315}, QString(), riga);
    // Locked because the code is never typed: CaricaCodiceDescrizione looks it up from the
    // description, and a pick in the grid fills it from the row.
    Codice = AddTextBox(QStringLiteral("Codice"), {695, 900, 615, 315}, QString(),
                        {.in = Frame4, .back = RGB(224, 224, 224), .locked = true});
    // The sector box takes 600 twips of the wide description box: beside its
    // arrow it shows a sector's name whole ("Settore Azzurro" needs more than
    // 1365 twips), and the row still ends where it did.
    Descrizione = AddComboBox(QStringLiteral("Descrizione"), {1330, 900, 3465, 315}, QString(), riga);
    Dal = AddTextBox(QStringLiteral("Dal"), {4815, 900, 1125, 315}, QString(), {.in = Frame4, .align = vbCenter});
    Al = AddTextBox(QStringLiteral("Al"), {5960, 900, 1125, 315}, QString(), {.in = Frame4, .align = vbCenter});
    Settore = AddComboBox(QStringLiteral("Settore"), {7105, 900, 1965, 315}, QString(), riga);
    Prezzo = AddTextBox(QStringLiteral("Prezzo"), {9090, 900, 1395, 315}, QString(), {.in = Frame4, .align = vbRightJustify});
    // Iva starts at the same 10505 twips as Giorni, so the two can share the row only while Iva
    // stays hidden.
    Iva = AddTextBox(QStringLiteral("Iva"), {10505, 900, 600, 315}, QString(), {.in = Frame4, .visible = false});
    Giorni = AddComboBox(QStringLiteral("Giorni"), {10505, 900, 885, 315}, QString(), riga);
    Ins = AddButton(QStringLiteral("Ins"), {11410, 900, 315, 315}, QString(), {.in = Frame4, .tip = QStringLiteral("INSERISCI")});
    Ins->setIcon(ui::ThemeIcon(QStringLiteral("document-save")));
    ClsNominativo = AddButton(QStringLiteral("ClsNominativo"), {11745, 900, 285, 315}, QStringLiteral("C"), riga);
    // Eleven columns, matching RigheGriglia's cells and the table in DimensionaGriglia_Click. The
    // built-in highlight is off because the picked and saved rows are painted cell by cell.
    RigheArt = AddFlexGrid(QStringLiteral("RigheArt"), {22, 1275, 12015, 5745}, 1, 11, riga);
    RigheArt->SetFixedCols(0);
    RigheArt->SetHighLight(flexHighlightNever);
    // Holds the number of the stored row being edited; empty stands for a new row. rigaNuova,
    // Ins_Click and Command15_Click all decide by it.
    Indice = AddTextBox(QStringLiteral("Indice"), {0, 0, 600, 300}, QString(), {.in = Frame4, .visible = false});
    // These hidden buttons are never pressed by the operator; their Click handlers are the refresh
    // steps that the other methods call directly.
    Aggiorna = AddButton(QStringLiteral("Aggiorna"), {0, 0, 300, 300}, QStringLiteral("Aggiorna"), {.in = Frame4, .visible = false});
    AggiornaGriglia = AddButton(QStringLiteral("AggiornaGriglia"), {0, 0, 300, 300}, QStringLiteral("Aggiorna Griglia"),
                                {.in = Frame4, .visible = false});
    DimensionaGriglia = AddButton(QStringLiteral("DimensionaGriglia"), {0, 0, 300, 300}, QStringLiteral("Dimensiona Griglia"),
                                  {.in = Frame4, .visible = false});
    CaricaCampi = AddButton(QStringLiteral("CaricaCampi"), {0, 0, 300, 300}, QStringLiteral("Carica Campi"),
                            {.in = Frame4, .visible = false});

    Giorni->AddItem(Stagionale);
    // The width of 2 with a '0' filler gives two-digit days: 7 becomes "07", 31 stays "31". They
    // follow the season entry, which comes first in the list.
    for (int g = 1; g <= 31; ++g)
        Giorni->AddItem(QStringLiteral("%1").arg(g, 2, 10, QLatin1Char('0')));

    // Whole lists.
    Frame3 = AddFrame(QStringLiteral("Frame3"), {60, 7170, 12060, 1140}, QStringLiteral("MANUTENZIONE LISTINI"));
    Shape* rosa = AddShape(QStringLiteral("Shape1"), {60, 225, 4500, 855}, {.in = Frame3});
    rosa->SetFillStyle(vbFSSolid);
    rosa->SetFillColor(Rosa);
    rosa->SetBorderStyle(0);
    Shape* celeste = AddShape(QStringLiteral("Shape2"), {4620, 225, 7380, 855}, {.in = Frame3});
    celeste->SetFillStyle(vbFSSolid);
    celeste->SetFillColor(Azzurro);
    celeste->SetBorderStyle(0);
    // Transparent labels let the coloured shapes behind them show through. The same look serves
    // the labels over both shapes, not just the pink one.
    const Look suRosa{.in = Frame3, .backStyle = vbTransparent};
    Command4 = AddButton(QStringLiteral("Command4"), {120, 300, 1935, 705}, QStringLiteral("Cancella Listino »"), {.in = Frame3});
    AddLabel(QStringLiteral("Label4"), {2160, 330, 720, 255}, QStringLiteral("Anno"), suRosa);
    AnnoListino = AddComboBox(QStringLiteral("AnnoListino"), {2880, 285, 1560, 315}, QString(), {.in = Frame3});
    AddLabel(QStringLiteral("Label5"), {2160, 690, 720, 255}, QStringLiteral("Numero"), suRosa);
    NumeroListino = AddComboBox(QStringLiteral("NumeroListino"), {2880, 645, 1560, 315}, QString(), {.in = Frame3});
    AddLabel(QStringLiteral("Label6"), {4680, 330, 720, 255}, QStringLiteral("Anno"), suRosa);
    AnnoPartenza = AddComboBox(QStringLiteral("AnnoPartenza"), {5400, 285, 1500, 315}, QString(), {.in = Frame3});
    AddLabel(QStringLiteral("Label7"), {4680, 690, 720, 255}, QStringLiteral("Numero"), suRosa);
    NumeroPartenza = AddComboBox(QStringLiteral("NumeroPartenza"), {5400, 645, 1500, 315}, QString(), {.in = Frame3});
    Command3 = AddButton(QStringLiteral("Command3"), {7020, 300, 2460, 705}, QStringLiteral("Duplica Listino in... »"),
                         {.in = Frame3});
    AddLabel(QStringLiteral("Label8"), {9540, 330, 720, 255}, QStringLiteral("Anno"), suRosa);
    AnnoDestinazione = AddComboBox(QStringLiteral("AnnoDestinazione"), {10260, 285, 1620, 315}, QString(), {.in = Frame3});
    AddLabel(QStringLiteral("Label9"), {9540, 690, 720, 255}, QStringLiteral("Numero"), suRosa);
    NumeroDestinazione = AddComboBox(QStringLiteral("NumeroDestinazione"), {10260, 645, 1620, 315}, QString(), {.in = Frame3});

    // Search.
    Frame1 = AddFrame(QStringLiteral("Frame1"), {60, 8370, 12060, 1140}, QStringLiteral("PARAMETRI DI RICERCA"));
    const Look in1{.in = Frame1};
    AddLabel(QStringLiteral("Label10"), {120, 270, 1200, 255}, QStringLiteral("Listino"), in1);
    ListinoRic = AddComboBox(QStringLiteral("ListinoRic"), {120, 540, 1200, 315}, QString(), in1);
    AddLabel(QStringLiteral("Label11"), {1440, 270, 4065, 255}, QStringLiteral("Descrizione"), in1);
    DescrizioneRic = AddComboBox(QStringLiteral("DescrizioneRic"), {1440, 540, 4065, 315}, QString(), in1);
    AddLabel(QStringLiteral("Label12"), {5625, 270, 2000, 255}, QStringLiteral("Settore"), in1);
    SettoreRic = AddComboBox(QStringLiteral("SettoreRic"), {5625, 540, 2000, 315}, QString(), in1);
    AddLabel(QStringLiteral("Label13"), {7745, 270, 1800, 255}, QStringLiteral("Tipo"), in1);
    TipoRic = AddComboBox(QStringLiteral("TipoRic"), {7745, 540, 1800, 315}, QString(), in1);
    // The entries come from NomeRicerca, as does the text tipoScelto writes into this box, so the
    // two agree.
    for (TipoRiga t : {TipoRiga::Articolo, TipoRiga::Attrezzatura, TipoRiga::Pacchetto})
        TipoRic->AddItem(NomeRicerca(t));
    Cerca = AddButton(QStringLiteral("Cerca"), {9705, 480, 1500, 435}, QStringLiteral("Cerca"), in1);
    CL = AddButton(QStringLiteral("CL"), {11325, 480, 555, 435}, QStringLiteral("C"),
                   {.in = Frame1, .tip = QStringLiteral("CANCELLA SELEZIONE")});

    // Buttons.
    Frame2 = AddFrame(QStringLiteral("Frame2"), {60, 9570, 12060, 1110});
    Command6 = AddButton(QStringLiteral("Command6"), {120, 255, 435, 735}, QStringLiteral("S"),
                         {.in = Frame2, .tip = QStringLiteral("SELEZIONA STAMPANTE PREDEFINITA")});
    Command1 = AddButton(QStringLiteral("Command1"), {600, 255, 2400, 735}, QStringLiteral("Stampa Listino"), {.in = Frame2});
    // Stays hidden until Form_Load finds a PDF printer; Command1_Click also tests this visibility
    // before asking for a PDF.
    StampaPdf = AddFrame(QStringLiteral("StampaPdf"), {3120, 150, 1500, 840}, QStringLiteral("PDF"),
                         {.in = Frame2, .visible = false});
    AbilitaStampaPdf = AddCheckBox(QStringLiteral("AbilitaStampaPdf"), {120, 360, 300, 255}, QString(), {.in = StampaPdf});
    Picture1 = AddPictureBox(QStringLiteral("Picture1"), {480, 240, 900, 495}, {.in = StampaPdf, .border = 0});
    Picture1->SetPicture(ui::ThemeIcon(QStringLiteral("ondaris-pdf")).pixmap(32, 32));
    Nuovo = AddButton(QStringLiteral("Nuovo"), {7560, 255, 1395, 735}, QStringLiteral("Nuovo"), {.in = Frame2});
    Command15 = AddButton(QStringLiteral("Command15"), {9030, 255, 1395, 735}, QStringLiteral("Cancella"),
                          {.in = Frame2, .tip = QStringLiteral("CANCELLAZIONE COMPLETA STRUTTURA")});
    Fine = AddButton(QStringLiteral("Fine"), {10500, 255, 1395, 735}, QStringLiteral("Esci"), {.in = Frame2});

    // VAT change: beyond the client area, so never seen.
    ModificaIva = AddButton(QStringLiteral("ModificaIva"), {13650, 300, 1800, 435}, QStringLiteral("Modifica Iva  »"));
    AddLabel(QStringLiteral("Label14"), {13650, 840, 300, 255}, QStringLiteral("da"));
    IvaDa = AddComboBox(QStringLiteral("IvaDa"), {13980, 800, 900, 315});
    AddLabel(QStringLiteral("Label15"), {14940, 840, 200, 255}, QStringLiteral("a"));
    IvaA = AddComboBox(QStringLiteral("IvaA"), {15180, 800, 900, 315});

    // ---- events -------------------------------------------------------------
    Aggiorna->Click = [this] { Aggiorna_Click(); };
    AggiornaGriglia->Click = [this] { AggiornaGriglia_Click(); };
    DimensionaGriglia->Click = [this] { DimensionaGriglia_Click(); };
    CaricaCampi->Click = [this] { CaricaCampi_Click(); };
    Ins->Click = [this] { Ins_Click(); };
    ClsNominativo->Click = [this] { ClsNominativo_Click(); };
    Nuovo->Click = [this] { Nuovo_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    ModificaIva->Click = [this] { ModificaIva_Click(); };
    Cerca->Click = [this] { Aggiorna_Click(); };
    CL->Click = [this] { CL_Click(); };
    Fine->Click = [this] { ui::Unload(this); };
    Picture1->Click = [this] { Picture1_Click(); };
    Articoli->Click = [this] { Articoli_Click(); };
    Attrezzature->Click = [this] { Attrezzature_Click(); };
    Pacchetti->Click = [this] { Pacchetti_Click(); };
    AnnoRiferimento->Click = [this] { AnnoRiferimento_Click(); };
    Descrizione->Change = [this] { CaricaCodiceDescrizione(); };
    Descrizione->Click = [this] { CaricaCodiceDescrizione(); };
    // Both events load the row, so moving through the grid with the keyboard works like a click.
    // One mouse pick may raise both, so RigheArt_Click has to give the same result when run twice
    // on a row.
    RigheArt->Click = [this] { RigheArt_Click(); };
    RigheArt->SelChange = [this] { RigheArt_Click(); };
    RigheArt->KeyPress = [this](int& k) {
        if (k == vbKeyEscape) {
            PulisciGriglia();
            PulisciCampi();
        }
    };

    // Boxes that take a choice from their list only.
    auto soloLista = [](ComboBox* box, bool backspaceSvuota) {
        // The handler outlives this call, so it captures the box pointer and the flag by value;
        // references to the parameters would dangle.
        box->KeyPress = [box, backspaceSvuota](int& k) {
            if (k == vbKeyBack && backspaceSvuota)
                box->SetText(QString());
            // Setting k to 0 swallows the key. Enter is let through, and Backspace, where allowed,
            // empties the whole text instead of one character, so no half name can remain.
            if (k != vbKeyReturn)
                k = 0;
        };
        // Delete arrives as a key code in KeyDown rather than as a character in KeyPress, so it
        // has to be stopped separately.
        box->KeyDown = [](int& code, int) {
            if (code == vbKeyDelete)
                code = 0;
        };
    };
    soloLista(AnnoRiferimento, false);
    soloLista(TipoRic, true);

    // The row editor: proposals of the last values, focus order, memory.
    auto avanti = [](Control* prossimo) {
        // Builds an Enter handler that moves the focus to the given control. The pointer is copied
        // when avanti is called, so the target must have been created by then. Enter is zeroed
        // first so that it goes no further.
        return [prossimo](int& k) {
            if (k == vbKeyReturn) {
                k = 0;
                prossimo->SetFocus();
            }
        };
    };
    Listino->GotFocus = [this] { proponi(Listino, false); };
    Listino->KeyPress = avanti(Codice);
    Listino->LostFocus = [this] { ricorda(Listino); };
    Codice->GotFocus = [this] { proponi(Codice, false); };
    // Every key is dropped, since the code is not typed; Enter still moves on to the description.
    Codice->KeyPress = [this](int& k) {
        if (k == vbKeyReturn)
            Descrizione->SetFocus();
        k = 0;
    };
    Codice->LostFocus = [this] { ricorda(Codice); };
    Descrizione->GotFocus = [this] { proponi(Descrizione, true); };
    // What remains of this call is the KeyDown handler that blocks Delete. Its KeyPress is
    // replaced just below by one that also moves the focus on Enter, so the call must stay before
    // that assignment.
    soloLista(Descrizione, true);
    Descrizione->KeyPress = [this](int& k) {
        if (k == vbKeyBack)
            Descrizione->SetText(QString());
        if (k == vbKeyReturn)
            Dal->SetFocus();
        k = 0;
    };
    Descrizione->LostFocus = [this] { ricorda(Descrizione); };
    Dal->GotFocus = [this] { proponi(Dal, true); };
    Dal->KeyPress = avanti(Al);
    // The date is shortened before it is remembered, so the next proposal has the short form too.
    // Ins_Click relies on day and month alone, as it appends the year itself.
    Dal->LostFocus = [this] {
        Dal->SetText(DataCorta(Dal->Text()));
        ricorda(Dal);
    };
    Al->GotFocus = [this] { proponi(Al, true); };
    Al->KeyPress = [this](int& k) {
        if (k == vbKeyReturn) {
            k = 0;
            // tipoScelto disables the sector box for equipment, and a disabled box cannot take the
            // focus, so Enter skips to the price.
            if (Settore->Enabled())
                Settore->SetFocus();
            else
                Prezzo->SetFocus();
        }
    };
    Al->LostFocus = [this] {
        Al->SetText(DataCorta(Al->Text()));
        ricorda(Al);
    };
    Settore->GotFocus = [this] { proponi(Settore, true); };
    // As with the description, only the block on Delete survives from this call; the KeyPress that
    // follows takes the place of the general one.
    soloLista(Settore, true);
    Settore->KeyPress = [this](int& k) {
        if (k == vbKeyBack)
            Settore->SetText(QString());
        if (k == vbKeyReturn)
            Prezzo->SetFocus();
        k = 0;
    };
    Settore->LostFocus = [this] { ricorda(Settore); };
    Prezzo->GotFocus = [this] { proponi(Prezzo, true); };
    Prezzo->KeyPress = [this](int& k) {
        // A typed dot becomes the decimal comma, so 12.50 enters the box as 12,50.
        if (k == '.')
            k = ',';
        if (k == vbKeyReturn) {
            k = 0;
            Giorni->SetFocus();
        }
    };
    Prezzo->LostFocus = [this] { ricorda(Prezzo); };
    Iva->GotFocus = [this] { proponi(Iva, true); };
    Iva->KeyPress = avanti(Giorni);
    Iva->LostFocus = [this] { ricorda(Iva); };
    Giorni->GotFocus = [this] { proponi(Giorni, true); };
    // This box does not use soloLista because digits may be typed into it; Delete is still blocked
    // here, and KeyPress filters the characters.
    Giorni->KeyDown = [](int& code, int) {
        if (code == vbKeyDelete)
            code = 0;
    };
    Giorni->KeyPress = [this](int& k) {
        // Remembered before Enter reaches Ins_Click: a successful save empties the box, and
        // LostFocus skips an empty one, so the days just saved would otherwise not be there to
        // propose. The key must equal the control's name in lower case, which is what proponi
        // looks up.
        memoria_.insert(QStringLiteral("giorni"), Giorni->Text());
        if (k == vbKeyReturn) {
            k = 0;
            Ins_Click();
            return;
        }
        if (k == vbKeyBack) {
            Giorni->SetText(QString());
            k = 0;
            return;
        }
        // Letters are refused, so a text such as the season entry can only come from the list or
        // from a proposal, not from the keyboard.
        if (k < '0' || k > '9')
            k = 0;
    };
    // An empty box is not remembered, unlike the other fields, so the days of the last saved row
    // survive the clearing of the editor.
    Giorni->LostFocus = [this] {
        if (!Giorni->Text().isEmpty())
            ricorda(Giorni);
    };
    IvaDa->LostFocus = [this] { normalizzaIva(IvaDa); };
    IvaA->LostFocus = [this] { normalizzaIva(IvaA); };
}

F_ListinoSpiaggia::~F_ListinoSpiaggia()
{
    // An exception leaving a destructor would end the program, so a failure to close is swallowed.
    try {
        connessione_.Close();
    } catch (...) {
    }
}

// ---- life cycle ---------------------------------------------------------------

void F_ListinoSpiaggia::Form_Load()
{
    CenterOnScreen(-200);
    StampaPdf->SetVisible(core::TrovaStampantePdf());
    // An archive that cannot be opened does not stop the window from loading. Only db::DbError is
    // caught here; other exceptions pass on.
    try {
        connessione_ = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
    } catch (const db::DbError&) {
    }
    RiproponiInseriti->SetValue(core::LeggiVariabileNumerica(ChiaveRiproponi) != 0 ? vbChecked : vbUnchecked);
    // Setting an option that is already on would not count as a new choice, so its handler is
    // called directly in that case; otherwise SetValue is relied on to raise Click. Either way
    // tipoScelto runs once to set up the form for articles.
    if (Articoli->Value())
        Articoli_Click();
    else
        Articoli->SetValue(true);
    // Set before CaricaCampi_Click, which keeps this text: CaricaListini puts back what each box
    // held after clearing it.
    Listino->SetText(core::ListinoProposto);
    CaricaAnnoRiferimento();
    AnnoRiferimento->SetText(QString::number(ui::Clock::Today().year()));
    CaricaCampi_Click();
    // The refresh made while the article type was being set ran before the year was filled in, so
    // this last one is needed to show the current year.
    Aggiorna_Click();
}

void F_ListinoSpiaggia::Form_Activate()
{
    // Done on activation rather than at load, so that the tip can follow a printer chosen after
    // the window was opened.
    if (!core::StampanteDocumenti.IsNull())
        Command1->SetToolTipText(QStringLiteral("Stampa con ") + core::StampanteDocumenti.DeviceName);
    SettaPermessiUtente();
}

void F_ListinoSpiaggia::Form_Unload(int&)
{
    // Stored as 1 or 0; Form_Load takes anything other than 0 as checked.
    core::ScriviVariabileNumerica(ChiaveRiproponi, RiproponiInseriti->Value() == vbChecked ? 1 : 0);
    try {
        connessione_.Close();
    } catch (...) {
    }
}

// Only takes rights away: nothing here enables or shows the buttons again, so a user who regains
// them needs a fresh window. Administrators keep everything, even with the read-only setting on.
void F_ListinoSpiaggia::SettaPermessiUtente()
{
    if (eAmministratore() || !core::ListiniSoloLettura)
        return;
    Ins->SetEnabled(false);
    Command15->SetEnabled(false);
    Command3->SetVisible(false);
    Command4->SetVisible(false);
}

// The same rule as in SettaPermessiUtente, in the form of a question. Ins_Click needs it because
// Enter in Giorni calls it directly, where a disabled Ins button stops nothing.
bool F_ListinoSpiaggia::soloLettura() const
{
    return !eAmministratore() && core::ListiniSoloLettura;
}

// ---- choice lists --------------------------------------------------------------

void F_ListinoSpiaggia::CaricaAnnoRiferimento()
{
    const QStringList anni = AnniDiRiferimento(ui::Clock::Today().year());
    // The boxes are not cleared first, so this must run once per form, as it does from Form_Load;
    // a second call would list each year twice.
    for (ComboBox* box : {AnnoRiferimento, AnnoPartenza, AnnoDestinazione, AnnoListino})
        for (int i = 0; i < anni.size(); ++i)
            box->AddItem(anni[i], i);
}

// Reloads the names for the editor and the search together. Both texts are emptied too, since a
// name of one type means nothing under another; callers that still need the search description
// must read it before this runs.
void F_ListinoSpiaggia::caricaNomi(TipoRiga tipo)
{
    for (ComboBox* box : {Descrizione, DescrizioneRic}) {
        box->Clear();
        box->SetText(QString());
    }
    CaricaCodiceDescrizione();
    const QStringList nomi = NomiCatalogo(tipo);
    for (const QString& nome : nomi) {
        // Each name goes in at position 0 and pushes the earlier ones down, so the lists show
        // NomiCatalogo in reverse: A, B, C comes out as C, B, A.
        Descrizione->AddItem(nome, 0);
        DescrizioneRic->AddItem(nome, 0);
    }
}

void F_ListinoSpiaggia::CaricaArticoli() { caricaNomi(TipoRiga::Articolo); }
void F_ListinoSpiaggia::CaricaAttrezzature() { caricaNomi(TipoRiga::Attrezzatura); }
void F_ListinoSpiaggia::CaricaPacchetti() { caricaNomi(TipoRiga::Pacchetto); }

// The name is looked up under the type option currently set, so the options must be right before
// this runs. The old code is blanked first, so it does not stand beside the new name during the
// lookup.
void F_ListinoSpiaggia::CaricaCodiceDescrizione()
{
    Codice->SetText(QString());
    Codice->SetText(CodiceDaNome(TipoScelto(), Descrizione->Text()));
}

void F_ListinoSpiaggia::CaricaListini()
{
    // NumeroDestinazione is not filled here: its number is typed, and may belong to a list that
    // has no rows yet.
    const std::initializer_list<ComboBox*> boxes = {Listino, ListinoRic, NumeroListino, NumeroPartenza};
    for (ComboBox* box : boxes) {
        // The text is saved around Clear so that a reload does not undo the operator's choice.
        // CaricaSettori does the same, while caricaNomi does not.
        const QString t = box->Text();
        box->Clear();
        box->SetText(t);
    }
    const QStringList numeri = NumeriListino();
    for (ComboBox* box : boxes)
        for (int i = 0; i < numeri.size(); ++i)
            box->AddItem(numeri[i], i);
}

void F_ListinoSpiaggia::CaricaSettori()
{
    const std::initializer_list<ComboBox*> boxes = {Settore, SettoreRic};
    for (ComboBox* box : boxes) {
        const QString t = box->Text();
        box->Clear();
        box->SetText(t);
    }
    const QStringList settori = NomiSettori();
    for (ComboBox* box : boxes)
        for (int i = 0; i < settori.size(); ++i)
            box->AddItem(settori[i], i);
}

void F_ListinoSpiaggia::CaricaCampi_Click()
{
    caricaNomi(TipoScelto());
    CaricaListini();
    CaricaSettori();
}

// Reads the type from the option buttons, with articles as the fallback when no option is set. Not
// to be confused with tipoScelto, differing only in its first letter, which applies a choice to
// the whole form.
TipoRiga F_ListinoSpiaggia::TipoScelto() const
{
    if (Attrezzature->Value())
        return TipoRiga::Attrezzatura;
    if (Pacchetti->Value())
        return TipoRiga::Pacchetto;
    return TipoRiga::Articolo;
}

// ---- the row editor ------------------------------------------------------------

bool F_ListinoSpiaggia::rigaNuova() const
{
    return core::NumeroDaTesto(Indice->Text()) == 0;
}

// Covers the two kinds of box used in the row editor; any other control reads as empty text.
// scrivi and seleziona follow the same pattern and do nothing for other kinds.
QString F_ListinoSpiaggia::testo(Control* c) const
{
    if (auto* t = dynamic_cast<TextBox*>(c))
        return t->Text();
    if (auto* b = dynamic_cast<ComboBox*>(c))
        return b->Text();
    return QString();
}

void F_ListinoSpiaggia::scrivi(Control* c, const QString& t)
{
    if (auto* x = dynamic_cast<TextBox*>(c))
        x->SetText(t);
    else if (auto* b = dynamic_cast<ComboBox*>(c))
        b->SetText(t);
}

void F_ListinoSpiaggia::seleziona(Control* c)
{
    if (auto* x = dynamic_cast<TextBox*>(c)) {
        x->SetSelStart(0);
        x->SetSelLength(static_cast<int>(x->Text().size()));
    } else if (auto* b = dynamic_cast<ComboBox*>(c)) {
        b->SetSelStart(0);
        b->SetSelLength(static_cast<int>(b->Text().size()));
    }
}

// Runs when a field gets the focus. The last value is proposed only into an empty field of a new
// row with the check box on: in a stored row an empty field may be meant, and filling it would
// change the row at the next save.
void F_ListinoSpiaggia::proponi(Control* c, bool selezionaTesto)
{
    const bool giorni = c == Giorni;
    const QString attuale = testo(c);
    const bool vuoto = giorni ? attuale.trimmed().isEmpty() : attuale.isEmpty();
    const bool propone = rigaNuova() && vuoto && RiproponiInseriti->Value() == vbChecked;
    // A field that has not been remembered yet yields empty text, so the box simply stays empty.
    if (propone)
        scrivi(c, memoria_.value(c->Name().toLower()));
    // Giorni is selected only when its value was just proposed. With "07" remembered, an empty box
    // becomes "07" selected, ready to be overtyped; a box that already holds "07" keeps its
    // cursor.
    if (selezionaTesto && (!giorni || propone))
        seleziona(c);
}

void F_ListinoSpiaggia::ricorda(Control* c)
{
    memoria_.insert(c->Name().toLower(), testo(c));
}

// Turns the field named in a refusal from ControllaCampiRiga into the control that gets the focus.
// Giorni is returned after the switch, so every path yields a control.
Control* F_ListinoSpiaggia::campoDi(Campo c) const
{
    switch (c) {
    case Campo::Listino:
        return Listino;
    case Campo::Descrizione:
        return Descrizione;
    case Campo::Dal:
        return Dal;
    case Campo::Al:
        return Al;
    case Campo::Settore:
        return Settore;
    case Campo::Prezzo:
        return Prezzo;
    case Campo::Giorni:
        break;
    }
    return Giorni;
}

// Returns true when the period is taken, having already told the operator, so the caller just
// stops. Price and VAT are left out of the row it builds; Ind tells the check which row is being
// rewritten, 0 for a new one.
bool F_ListinoSpiaggia::ControllaIntersezionePeriodoStessoArticolo(int Ind, const QString& Lis, const QString& Cod,
                                                                   const QString& Des, const QString& Da,
                                                                   const QString& A, const QString& Sett,
                                                                   const QString& Gio)
{
    RigaListino r;
    r.indice = Ind;
    r.listino = Lis;
    r.codice = Cod;
    r.descrizione = Des;
    r.dal = core::DataDaTesto(Da);
    r.al = core::DataDaTesto(A);
    r.settore = Sett;
    r.giorni = Gio;
    r.tipo = NomeTipo(TipoScelto());
    if (!PeriodoInUso(r))
        return false;
    MsgBox(QStringLiteral("Attenzione, periodo già in uso per questo articolo"), vbCritical);
    return true;
}

void F_ListinoSpiaggia::Ins_Click()
{
    if (soloLettura())
        return;
    const int anno = AnnoDaTesto(AnnoRiferimento->Text());
    // A year that is no year of the archive gives no dates: no row is stored under another.
    if (anno == 0) {
        MsgBox(QStringLiteral("Attenzione, inserire correttamente l'anno di riferimento!"), vbCritical);
        AnnoRiferimento->SetFocus();
        return;
    }
    CampiRiga campi{Listino->Text(), Descrizione->Text(), Dal->Text(),    Al->Text(),
                    Prezzo->Text(),  Giorni->Text(),      Settore->Text()};
    if (const auto rifiuto = ControllaCampiRiga(campi, anno)) {
        MsgBox(rifiuto->messaggio, vbCritical);
        campoDi(rifiuto->campo)->SetFocus();
        return;
    }
    // Completes the period from the season settings and writes it back to the boxes, so the
    // operator sees the dates in use even if a later step refuses the row.
    CompletaPeriodo(campi, core::StagionaleDal, core::StagionaleAl);
    Dal->SetText(campi.dal);
    Al->SetText(campi.al);
    const QString annoTesto = QString::number(anno);
    // The boxes hold day and month, and the year comes from AnnoRiferimento: "15/06" with 2030
    // gives "15/06/2030". Both ends get the same year, so a period cannot run across New Year.
    const QString da = campi.dal + QLatin1Char('/') + annoTesto;
    const QString a = campi.al + QLatin1Char('/') + annoTesto;
    // The season days come from the settings: a day they do not give is not stored.
    if (!core::DataDaTesto(da).isValid() || !core::DataDaTesto(a).isValid()) {
        MsgBox(QStringLiteral("Attenzione, inserire correttamente le date : formato GG/MM "), vbCritical);
        Dal->SetFocus();
        return;
    }
    const int indice = static_cast<int>(core::NumeroDaTesto(Indice->Text()));
    if (ControllaIntersezionePeriodoStessoArticolo(indice, campi.listino, Codice->Text(), campi.descrizione, da, a,
                                                   campi.settore, campi.giorni))
        return;
    int rigaInAlto = 0;
    // The extra question is asked when a row with this number is still stored. If it has gone
    // since it was picked, no question appears and the outcome is left to SalvaRiga, which
    // receives what was read at the pick.
    if (indice != 0 && EsisteRiga(indice)) {
        if (MsgBox(QStringLiteral("Attenzione si stà aggiornando un prezzo già esistente. Continuare?"),
                   vbQuestion + vbYesNo) != vbYes)
            return;
        // Remembered so that the grid can be put back where it was after an update. For a new row
        // it stays 0, which tells evidenziaSalvata to work out the position itself.
        rigaInAlto = RigheArt->TopRow();
    }
    RigaListino r;
    r.indice = indice;
    r.listino = campi.listino;
    r.codice = Codice->Text();
    r.descrizione = campi.descrizione;
    r.dal = core::DataDaTesto(da);
    r.al = core::DataDaTesto(a);
    r.prezzo = core::NumeroDaTesto(campi.prezzo);
    r.iva = core::IvaSpiaggia;
    r.giorni = campi.giorni;
    r.settore = campi.settore;
    r.tipo = NomeTipo(TipoScelto());
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    // An empty result means nothing was stored; cambiata then says whether the record's state was
    // the cause. The editor is left alone so the operator can try again.
    const std::optional<int> salvata = SalvaRiga(r, &caricata_, &cambiata);
    if (!salvata) {
        // What was typed stays in the editor.
        avvisaCambiato(cambiata);
        return;
    }
    // Kept before the editor is emptied, because evidenziaSalvata finds the row by this number
    // after the grid has been filled again.
    ultimoSalvato_ = *salvata;
    rigaInAlto_ = rigaInAlto;
    PulisciCampi();
    // The grid is refilled before CaricaCampi_Click, which empties DescrizioneRic: in the other
    // order the operator's search by description would be lost from the view. The highlight must
    // follow the refill, since row positions may have changed.
    Aggiorna_Click();
    evidenziaSalvata();
    CaricaCampi_Click();
    core::ScriviLogUtente(QStringLiteral("Registrazione movimento listino prezzi"));
    Descrizione->SetFocus();
}

void F_ListinoSpiaggia::evidenziaSalvata()
{
    const QString cercato = QString::number(ultimoSalvato_);
    // Searches by the number in hidden column 0, starting below the header. A saved row that the
    // current search leaves out is not found, and then nothing is painted or scrolled.
    for (int r = 1; r < RigheArt->Rows(); ++r) {
        if (RigheArt->TextMatrix(r, 0) != cercato)
            continue;
        for (int c = 0; c < RigheArt->Cols(); ++c)
            RigheArt->SetCellBackColorAt(r, c, GialloChiaro);
        // The next pick clears this row, so the yellow does not stay behind once another row is
        // chosen.
        core::RigaPrecedente = r;
        // An update goes back to the old scroll position. A new row beyond the first 20 is brought
        // to the bottom of the view: row 25 gives top row 6, so rows 6 to 25 show. Up to row 20 no
        // scrolling is needed.
        if (rigaInAlto_ > 0)
            RigheArt->SetTopRow(rigaInAlto_);
        else if (r > RigheVisibili)
            RigheArt->SetTopRow(r - (RigheVisibili - 1));
        return;
    }
}

// ---- the grid ------------------------------------------------------------------

FiltroListino F_ListinoSpiaggia::filtro() const
{
    FiltroListino f;
    f.anno = AnnoDaTesto(AnnoRiferimento->Text());
    f.listino = ListinoRic->Text();
    f.descrizione = DescrizioneRic->Text();
    f.settore = SettoreRic->Text();
    f.tipoRicerca = TipoRic->Text();
    return f;
}

void F_ListinoSpiaggia::Aggiorna_Click()
{
    AggiornaGriglia_Click();
}

void F_ListinoSpiaggia::AggiornaGriglia_Click()
{
    // Keeps the search the rows came from. ModificaIva_Click works on this copy, so text typed in
    // the search boxes without a refresh does not change which rows it acts on.
    filtroMostrato_ = filtro();
    const std::vector<QStringList> righe = RigheGriglia(filtroMostrato_);
    RigheArt->SetRedraw(false);
    // Cutting the grid down to its header drops the old rows before the new count is set. One
    // extra row is for the header: 3 rows of data make 4 grid rows, and data row 0 lands in grid
    // row 1.
    RigheArt->SetRows(1);
    RigheArt->SetCols(11);
    RigheArt->SetRows(static_cast<int>(righe.size()) + 1);
    for (size_t r = 0; r < righe.size(); ++r)
        for (int c = 0; c < 11 && c < righe[r].size(); ++c)
            RigheArt->SetTextMatrix(static_cast<int>(r) + 1, c, righe[r][c]);
    RigheArt->SetRedraw(true);
    DimensionaGriglia_Click();
}

void F_ListinoSpiaggia::DimensionaGriglia_Click()
{
    RigheArt->SetRedraw(false);
    // Row 0 is the header, which RigheArt_Click ignores, so moving the current cell here loads
    // nothing into the editor.
    RigheArt->SetRow(0);
    struct Colonna {
        const char* titolo;
        double larghezza;
        int allineamento;
    };
    // Each width is that of the editor box above plus the 20 twips between boxes, so the columns
    // line up with the fields: Codice starts at 695 and is 615 wide, and 695 + 615 + 20 = 1330,
    // where Descrizione starts. A width of 0 hides a column whose cells are still read, such as
    // the row number in 0 and the type in 10. An alignment of -1 means leave it as it is.
    const Colonna colonne[11] = {
        {"", 0, -1},
        {"Listino", Listino->Width() + 20, -1},
        {"Cod.", Codice->Width() + 20, -1},
        {"Descrizione", Descrizione->Width() + 20, -1},
        {"Dal (gg/mm)", Dal->Width() + 20, flexAlignCenterBottom},
        {"Al (gg/mm)", Al->Width() + 20, flexAlignCenterBottom},
        {"Settore", Settore->Width() + 20, -1},
        {"Prezzo", Prezzo->Width() + 20, flexAlignRightBottom},
        {"", 0, -1},
        {"Giorni", Giorni->Width() + 20, flexAlignGeneral},
        {"Tipo", 0, -1},
    };
    for (int c = 0; c < 11; ++c) {
        if (c != 0)
            RigheArt->SetTextMatrix(0, c, QString::fromUtf8(colonne[c].titolo));
        RigheArt->SetColWidth(c, colonne[c].larghezza);
        if (colonne[c].allineamento >= 0)
            RigheArt->SetColAlignment(c, colonne[c].allineamento);
    }
    RigheArt->SetCol(10);
    RigheArt->SetRedraw(true);
}

// Takes the rows below the header with the zero-width columns included. ModificaIva_Click passes
// them on as what the operator had in view when agreeing to the change.
std::vector<QStringList> F_ListinoSpiaggia::righeMostrate() const
{
    std::vector<QStringList> righe;
    for (int r = 1; r < RigheArt->Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < RigheArt->Cols(); ++c)
            celle << RigheArt->TextMatrix(r, c);
        righe.push_back(celle);
    }
    return righe;
}

// Clears the colours only; the texts and core::RigaPrecedente stay as they are.
void F_ListinoSpiaggia::PulisciGriglia()
{
    RigheArt->SetRedraw(false);
    for (int r = 1; r < RigheArt->Rows(); ++r)
        for (int c = 0; c < RigheArt->Cols(); ++c)
            RigheArt->SetCellBackColorAt(r, c, vbWindowBackground);
    RigheArt->SetRedraw(true);
}

// Emptying Indice turns the editor back to a new row, which also lets proponi offer the last
// values again. Listino is kept, so several rows can be entered for the same list.
void F_ListinoSpiaggia::PulisciCampi()
{
    Indice->SetText(QString());
    Descrizione->SetText(QString());
    CaricaCodiceDescrizione();
    Dal->SetText(QString());
    Al->SetText(QString());
    Prezzo->SetText(QString());
    Settore->SetText(QString());
    Giorni->SetText(QString());
}

// Loads the picked row into the editor in four steps: switch the type if needed, repaint, read the
// row again from the archive, fill the fields. The row number must be followed through the steps,
// because a type switch rebuilds the grid.
void F_ListinoSpiaggia::RigheArt_Click()
{
    int scelta = RigheArt->Row();
    // The header and an out-of-range row, as can occur while the grid is being rebuilt, are
    // ignored.
    if (scelta < 1 || scelta >= RigheArt->Rows())
        return;
    const QString indiceScelto = RigheArt->TextMatrix(scelta, 0);
    const std::optional<TipoRiga> tipo = TipoDaNome(RigheArt->TextMatrix(scelta, 10));
    // Rows of several types can be listed together when TipoRic is empty. The editor handles one
    // type at a time, so the option has to follow the row; a type name that is not recognised
    // leaves it as it is.
    if (tipo && *tipo != TipoScelto()) {
        // The grid is filled again with that type only: find the chosen row there.
        OptionButton* opzione = *tipo == TipoRiga::Articolo       ? Articoli
                                : *tipo == TipoRiga::Attrezzatura ? Attrezzature
                                                                  : Pacchetti;
        // Runs tipoScelto through the option's Click, which empties the editor and refills the
        // grid. The old row position is worthless after that, so the row is looked up again by its
        // number.
        opzione->SetValue(true);
        scelta = 0;
        for (int r = 1; r < RigheArt->Rows(); ++r)
            if (RigheArt->TextMatrix(r, 0) == indiceScelto) {
                scelta = r;
                break;
            }
        // The row is not in the refilled grid, so the pick ends here with the editor empty.
        if (scelta == 0)
            return;
    }
    RigheArt->SetRow(scelta);
    core::RigaSelezionata = scelta;
    const int prima = core::RigaPrecedente;
    // The grid may have shrunk since this number was stored, hence the range check. Clearing comes
    // before painting so that picking the same row twice leaves it coloured.
    if (prima >= 1 && prima < RigheArt->Rows())
        for (int c = 0; c < RigheArt->Cols(); ++c)
            RigheArt->SetCellBackColorAt(prima, c, vbWindowBackground);
    for (int c = 0; c < RigheArt->Cols(); ++c)
        RigheArt->SetCellBackColorAt(scelta, c, Azzurro);
    core::RigaPrecedente = core::RigaSelezionata;

    // The row as stored now, its fingerprint taken first; one gone meanwhile
    // leaves the grid.
    const std::optional<QStringList> celle =
        CaricaRigaGriglia(static_cast<int>(core::NumeroDaTesto(indiceScelto)), caricata_);
    if (!celle) {
        PulisciCampi();
        Aggiorna_Click();
        return;
    }
    // The fresh values also go into the grid, so it shows the same state that the editor is about
    // to load and that caricata_ describes.
    for (int c = 0; c < celle->size() && c < RigheArt->Cols(); ++c)
        RigheArt->SetTextMatrix(scelta, c, celle->at(c));
    // From here on the editor holds a stored row: Ins_Click will update it, and proponi stops
    // filling empty fields.
    Indice->SetText(core::TestoNumero(core::NumeroDaTesto(RigheArt->TextMatrix(scelta, 0))));
    Listino->SetText(RigheArt->TextMatrix(scelta, 1));
    Codice->SetText(RigheArt->TextMatrix(scelta, 2));
    Descrizione->SetText(RigheArt->TextMatrix(scelta, 3));
    Dal->SetText(RigheArt->TextMatrix(scelta, 4));
    Al->SetText(RigheArt->TextMatrix(scelta, 5));
    Settore->SetText(RigheArt->TextMatrix(scelta, 6));
    Prezzo->SetText(RigheArt->TextMatrix(scelta, 7));
    Giorni->SetText(RigheArt->TextMatrix(scelta, 9));
}

// ---- type, year, search, clearing ------------------------------------------------

void F_ListinoSpiaggia::tipoScelto(TipoRiga tipo)
{
    PulisciCampi();
    PulisciGriglia();
    CaricaCampi_Click();
    TipoRic->SetText(NomeRicerca(tipo));
    // The box has just been emptied, and disabling it keeps the operator from entering a sector
    // for equipment; the Enter key in Al then goes straight to the price.
    Settore->SetEnabled(tipo != TipoRiga::Attrezzatura);
    Aggiorna_Click();
}

void F_ListinoSpiaggia::Articoli_Click() { tipoScelto(TipoRiga::Articolo); }
void F_ListinoSpiaggia::Attrezzature_Click() { tipoScelto(TipoRiga::Attrezzatura); }
void F_ListinoSpiaggia::Pacchetti_Click() { tipoScelto(TipoRiga::Pacchetto); }

void F_ListinoSpiaggia::AnnoRiferimento_Click()
{
    // The editor is emptied along with the view because Ins_Click builds its dates from this year:
    // a row picked under another year would otherwise be saved with its period moved.
    PulisciGriglia();
    PulisciCampi();
    Aggiorna_Click();
}

void F_ListinoSpiaggia::CL_Click()
{
    ListinoRic->SetText(QString());
    DescrizioneRic->SetText(QString());
    SettoreRic->SetText(QString());
    // With the type emptied as well, the search is left with the year alone, and the grid may mix
    // types; RigheArt_Click then switches the option to suit the picked row.
    TipoRic->SetText(QString());
    Aggiorna_Click();
}

void F_ListinoSpiaggia::Nuovo_Click()
{
    PulisciCampi();
    PulisciGriglia();
    Listino->SetFocus();
}

void F_ListinoSpiaggia::ClsNominativo_Click()
{
    PulisciGriglia();
    PulisciCampi();
    // Listino keeps its value, so the focus goes straight to the description; Nuovo_Click instead
    // starts from the list number.
    Descrizione->SetFocus();
}

// ---- deletion of a row, VAT change ------------------------------------------------

void F_ListinoSpiaggia::Command15_Click()
{
    const int indice = static_cast<int>(core::NumeroDaTesto(Indice->Text()));
    if (indice == 0) {
        MsgBox(QStringLiteral("Attenzione, selezionare la riga da cancellare"), vbCritical);
        return;
    }
    // The second button is the default, so a hasty Enter answers No.
    if (MsgBox(QStringLiteral("Attenzione, cancellare la riga selezionata?"), vbExclamation + vbYesNo + vbDefaultButton2)
        != vbYes)
        return;
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    // caricata_ holds what was read when the row was picked, so the deletion can be refused if the
    // row is no longer in that state. On refusal the editor and the grid stay as they were.
    if (!CancellaRiga(indice, &caricata_, &cambiata)) {
        avvisaCancellazioneRifiutata(cambiata);
        return;
    }
    PulisciCampi();
    // This empties DescrizioneRic before the refresh, so after a deletion the grid is no longer
    // narrowed by description. Ins_Click uses the opposite order.
    CaricaCampi_Click();
    Aggiorna_Click();
    core::ScriviLogUtente(QStringLiteral("Cancellato movimento listino prezzi"));
    core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
}

void F_ListinoSpiaggia::avvisaCambiato(core::StatoRecord stato)
{
    // Speaks up only when the record's state caused the refusal; Invariato means another reason,
    // and no message is given here.
    if (stato != core::StatoRecord::Invariato)
        MsgBox(MessaggioListinoCambiato(stato), vbCritical);
}

void F_ListinoSpiaggia::avvisaCancellazioneRifiutata(core::StatoRecord stato)
{
    if (stato != core::StatoRecord::Invariato)
        MsgBox(MessaggioCancellazioneListinoRifiutata(stato), vbCritical);
}

void F_ListinoSpiaggia::normalizzaIva(ComboBox* box)
{
    // Empty text is left empty on purpose: turned into a number it would read as 0, a rate that
    // ModificaIva_Click accepts.
    if (!box->Text().isEmpty())
        box->SetText(core::TestoNumero(core::NumeroDaTesto(box->Text())));
}

void F_ListinoSpiaggia::ModificaIva_Click()
{
    if (MsgBox(QStringLiteral("Attenzione, modificare l'iva degli articoli visualizzata da ") + IvaDa->Text()
                   + QStringLiteral(" a ") + IvaA->Text() + QStringLiteral("?"),
               vbQuestion + vbYesNo)
        != vbYes)
        return;
    const double da = core::NumeroDaTesto(IvaDa->Text());
    // The test for empty text is separate because an empty box reads as 0, which lies inside the
    // accepted range of 0 to 100.
    if (IvaDa->Text().trimmed().isEmpty() || da < 0 || da > 100) {
        MsgBox(QStringLiteral("Valorizzare correttamente il campo iva da"), vbCritical);
        IvaDa->SetFocus();
        return;
    }
    const double a = core::NumeroDaTesto(IvaA->Text());
    if (IvaA->Text().trimmed().isEmpty() || a < 0 || a > 100) {
        MsgBox(QStringLiteral("Valorizzare correttamente il campo iva a"), vbCritical);
        IvaA->SetFocus();
        return;
    }
    // The rows shown are the rows changed, as the grid shows them.
    const std::vector<QStringList> mostrate = righeMostrate();
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    // The prices:: prefix is needed because inside the class ModificaIva names the button. The
    // result is empty when the change was refused, 0 when no row had the old rate, and otherwise
    // the number of rows changed; only the last refreshes the grid.
    const std::optional<int> modificate = prices::ModificaIva(filtroMostrato_, da, a, &mostrate, &cambiata);
    if (!modificate) {
        avvisaCambiato(cambiata);
        return;
    }
    if (*modificate > 0) {
        MsgBox(QStringLiteral("Ive Modificate: ") + QString::number(*modificate), vbInformation);
        Aggiorna_Click();
    } else {
        MsgBox(QStringLiteral("Nessuna iva da modificare"), vbInformation);
    }
}

// ---- PDF option and printer -------------------------------------------------------

void F_ListinoSpiaggia::Picture1_Click()
{
    // A click on the picture toggles the check box, so the picture acts as its label.
    AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == vbUnchecked ? vbChecked : vbUnchecked);
}

void F_ListinoSpiaggia::Command6_Click()
{
    ui::Forms::get<core::F_SelezioneStampante>().Show(vbModal);
}

// ---- whole lists ---------------------------------------------------------------------

void F_ListinoSpiaggia::Command3_Click()
{
    // The mode follows from which year and number boxes are filled in. The three kinds all end in
    // duplica, which reads the boxes again; with none of them the button does nothing.
    switch (Duplicazione{AnnoPartenza->Text(), NumeroPartenza->Text(), AnnoDestinazione->Text(),
                         NumeroDestinazione->Text()}
                .Modo()) {
    case ModoDuplicazione::PerAnno:
        DuplicaConAnnoListino();
        break;
    case ModoDuplicazione::PerNumero:
        DuplicaConNumeroListino();
        break;
    case ModoDuplicazione::PerAnnoENumero:
        DuplicaConAnnoENumeroListino();
        break;
    case ModoDuplicazione::Nessuna:
        break;
    }
}

void F_ListinoSpiaggia::DuplicaConAnnoListino() { duplica(); }
void F_ListinoSpiaggia::DuplicaConNumeroListino() { duplica(); }
void F_ListinoSpiaggia::DuplicaConAnnoENumeroListino() { duplica(); }

// Copies one list onto another, with a question first and a second one if the destination has
// rows. Every refusal returns before EseguiDuplicazione, so until then nothing has been written.
void F_ListinoSpiaggia::duplica()
{
    const Duplicazione d{AnnoPartenza->Text(), NumeroPartenza->Text(), AnnoDestinazione->Text(),
                         NumeroDestinazione->Text()};
    if (d.Modo() == ModoDuplicazione::Nessuna)
        return;
    const QString rifiuto = d.Controllo();
    if (!rifiuto.isEmpty()) {
        MsgBox(rifiuto, vbCritical);
        return;
    }
    // The lists as they are when the operator is asked about them.
    const core::Impronta caricata = ImprontaListini({d.Sorgente(), d.Destinazione()});
    // The fingerprint above is taken before this question, so a change made by someone else while
    // it waits for an answer can still be noticed when the copy is carried out.
    if (MsgBox(d.Domanda(), vbYesNo) != vbYes)
        return;
    const std::optional<int> sorgente = ContaRighe(d.Sorgente());
    // An empty result means the rows could not be counted, which is different from 0 rows; the
    // copy stops without a message here.
    if (!sorgente)
        return;
    if (*sorgente == 0) {
        MsgBox(d.MessaggioSorgenteAssente(), vbCritical);
        return;
    }
    const std::optional<int> destinazione = ContaRighe(d.Destinazione());
    if (!destinazione)
        return;
    // With 12 rows in the destination, cancella is true and the operator must agree to their
    // removal; with 0 there is no second question and nothing to remove.
    const bool cancella = *destinazione > 0;
    if (cancella && MsgBox(d.DomandaDestinazioneEsistente(), vbYesNo) != vbYes)
        return;
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    if (!EseguiDuplicazione(d, cancella, caricata, &cambiata)) {
        avvisaCambiato(cambiata);
        return;
    }
    core::ScriviLogUtente(d.TestoLog());
    Aggiorna_Click();
    core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
}

// Deletes a whole list after two confirmations: a yes or no answer, then a text typed into an
// input box that ConfermaCancellazione must accept. Year or number alone is enough to select rows,
// so one filled box can cover more than a single list.
void F_ListinoSpiaggia::Command4_Click()
{
    const Cancellazione c{AnnoListino->Text(), NumeroListino->Text()};
    if (c.Vuota()) {
        MsgBox(QStringLiteral("Attenzione selezionare il numero o l'anno del listino da cancellare"), vbCritical);
        AnnoListino->SetFocus();
        return;
    }
    const SelezioneListino selezione = c.Selezione();
    // The list as it is when the operator is asked about it.
    const core::Impronta caricata = ImprontaListini({selezione});
    if (MsgBox(c.Domanda(), vbYesNo) != vbYes)
        return;
    // A text that is not accepted ends the deletion silently, with the list untouched.
    if (!ConfermaCancellazione(InputBox(c.Prompt())))
        return;
    const std::optional<int> righe = ContaRighe(selezione);
    if (!righe)
        return;
    // Counted after the confirmations, so the operator hears of a missing list only at this point;
    // a failed count has already returned above.
    if (*righe == 0) {
        MsgBox(QStringLiteral("Attenzione il listino non esiste"), vbCritical);
        return;
    }
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    // The fingerprint comes from before the first question, so the deletion is judged against the
    // list the operator was asked about.
    if (!EseguiCancellazione(selezione, caricata, &cambiata)) {
        avvisaCancellazioneRifiutata(cambiata);
        return;
    }
    core::ScriviLogUtente(c.TestoLog());
    Aggiorna_Click();
    core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
}

// ---- the print ------------------------------------------------------------------------

void F_ListinoSpiaggia::Command1_Click()
{
    std::vector<QStringList> griglia;
    // Starts at row 0 because the print takes the column titles too, unlike righeMostrate. What is
    // printed is the grid as it stands, so the current search limits the print as well.
    for (int r = 0; r < RigheArt->Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < RigheArt->Cols(); ++c)
            celle << RigheArt->TextMatrix(r, c);
        griglia.push_back(celle);
    }
    const QStringList righe = RigheStampaListino(ui::Clock::Today(), AnnoRiferimento->Text(), griglia);
    // The check box counts only while its frame is visible, that is when Form_Load found a PDF
    // printer.
    const bool pdf = StampaPdf->Visible() && AbilitaStampaPdf->Value() == vbChecked;
    // The print's name (preview caption, PDF file proposed) says what it is.
    stampaGen_.setWindowTitle(QStringLiteral("Listino Spiaggia ") + AnnoRiferimento->Text().trimmed());
    core::StampaGenerica(stampaGen_, ModelloStampaListino, righe, pdf);
    core::ScriviLogUtente(QStringLiteral("Stampato Listino: ") + AnnoRiferimento->Text());
}

}  // namespace prices
