/*
 * Lists cash movements for a period, category and direction, shows their totals, and lets the user
 * add, change, delete and print them. Selezione reads the filter controls, Aggiorna_Click fills
 * the grid from the result, and the print and the multiple deletion then work from the grid's
 * rows. Clicking a row copies it into the edit row, where the hidden Indice box decides whether a
 * save is an update or a new movement. After a save or a deletion the edit row is cleared first,
 * then the categories and the list are reloaded. The highlighted row is kept in core globals, not
 * in the window.
 */
#include "till/F_Incassi.h"

#include "core/Archivio.h"
#include "core/Calendario.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "core/SelezioneStampante.h"
#include "core/StampaGenerica.h"
#include "core/Stampanti.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"

namespace till {

using namespace ui;

namespace {
// Colours are written blue, green, red from the high byte down, so 0xFFC0C0 is a light blue and
// not a pink. This one marks the selected row.
constexpr int Azzurro = 0xFFC0C0;  // red 192, green 192, blue 255
constexpr int Rosa = 0xC0C0FF;     // red 255, green 192, blue 192
constexpr int Verdino = 0xC0FFC0;  // red 192, green 255, blue 192
}  // namespace

// Builds the controls and wires their events. No data is read here: that waits for Form_Load.
F_Incassi::F_Incassi() : Form(QStringLiteral("F_Incassi"))
{
    SetCaption(QStringLiteral("Incassi"));
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(9750, 8760);

    Frame1 = AddFrame(QStringLiteral("Frame1"), {60, 60, 9540, 5000}, QStringLiteral("LISTA INCASSI"));
    const Look f1{.in = Frame1};
    Tipo = AddComboBox(QStringLiteral("Tipo"), {60, 300, 1485, 315}, {}, f1);
    Data = AddTextBox(QStringLiteral("Data"), {1545, 300, 1095, 315}, {}, {.in = Frame1, .align = vbCenter, .maxLength = 10});
    Descrizione = AddTextBox(QStringLiteral("Descrizione"), {2640, 300, 4545, 315}, {},
                             {.in = Frame1, .maxLength = LunghezzaMassimaTesto});
    Uscite = AddTextBox(QStringLiteral("Uscite"), {7185, 300, 1005, 315}, {}, {.in = Frame1, .align = vbRightJustify});
    Ingressi = AddTextBox(QStringLiteral("Ingressi"), {8190, 300, 1005, 315}, {}, {.in = Frame1, .align = vbRightJustify});
    Command2 = AddButton(QStringLiteral("Command2"), {9195, 300, 300, 315}, QStringLiteral("✓"),
                         {.in = Frame1, .bold = true, .tip = QStringLiteral("Registra movimento")});
    // Eight columns, of which the first three are later given zero width and carry the movement's
    // keys.
    RigheArt = AddFlexGrid(QStringLiteral("RigheArt"), {60, 660, 9420, 4260}, 1, 8, f1);
    // Never visible: it holds the number of the movement being edited, and is empty while a new
    // one is typed.
    Indice = AddTextBox(QStringLiteral("Indice"), {0, 0, 100, 100}, {}, {.in = Frame1, .visible = false});
    Aggiorna = AddButton(QStringLiteral("Aggiorna"), {0, 0, 100, 100}, {}, {.in = Frame1, .visible = false});
    DimensionaGriglia = AddButton(QStringLiteral("DimensionaGriglia"), {0, 0, 100, 100}, {}, {.in = Frame1, .visible = false});
    CaricaTipo = AddButton(QStringLiteral("CaricaTipo"), {0, 0, 100, 100}, {}, {.in = Frame1, .visible = false});

    SoloUscite = AddOptionButton(QStringLiteral("SoloUscite"), {120, 5160, 1100, 315}, QStringLiteral("USCITE"));
    SoloIngressi = AddOptionButton(QStringLiteral("SoloIngressi"), {1260, 5160, 1250, 315}, QStringLiteral("INGRESSI"));
    Tutti = AddOptionButton(QStringLiteral("Tutti"), {2560, 5160, 1000, 315}, QStringLiteral("TUTTI"));
    AddLabel(QStringLiteral("Label1"), {3800, 5190, 900, 255}, QStringLiteral("USCITE:"), {.bold = true});
    TotaleUscite = AddTextBox(QStringLiteral("TotaleUscite"), {4700, 5160, 1600, 315}, {},
                              {.bold = true, .back = Rosa, .align = vbRightJustify, .locked = true});
    AddLabel(QStringLiteral("Label2"), {6500, 5190, 1100, 255}, QStringLiteral("INGRESSI:"), {.bold = true});
    TotaleIngressi = AddTextBox(QStringLiteral("TotaleIngressi"), {7600, 5160, 1600, 315}, {},
                                {.bold = true, .back = Verdino, .align = vbRightJustify, .locked = true});

    Frame2 = AddFrame(QStringLiteral("Frame2"), {60, 5580, 9540, 900}, QStringLiteral("PARAMETRI DI SELEZIONE"));
    const Look f2{.in = Frame2};
    AddLabel(QStringLiteral("Label3"), {120, 390, 450, 255}, QStringLiteral("Dal:"), f2);
    Command6 = AddButton(QStringLiteral("Command6"), {570, 360, 300, 315}, QStringLiteral("-"), f2);
    Dal = AddTextBox(QStringLiteral("Dal"), {870, 360, 1200, 315}, {}, {.in = Frame2, .align = vbCenter});
    Command9 = AddButton(QStringLiteral("Command9"), {2070, 360, 300, 315}, QStringLiteral("+"), f2);
    AddLabel(QStringLiteral("Label4"), {2520, 390, 400, 255}, QStringLiteral("Al:"), f2);
    Command7 = AddButton(QStringLiteral("Command7"), {2920, 360, 300, 315}, QStringLiteral("-"), f2);
    Al = AddTextBox(QStringLiteral("Al"), {3220, 360, 1200, 315}, {}, {.in = Frame2, .align = vbCenter});
    Command8 = AddButton(QStringLiteral("Command8"), {4420, 360, 300, 315}, QStringLiteral("+"), f2);
    AddLabel(QStringLiteral("Label5"), {4870, 390, 550, 255}, QStringLiteral("Tipo:"), f2);
    TipoRic = AddComboBox(QStringLiteral("TipoRic"), {5420, 360, 2000, 315}, {}, f2);
    Command3 = AddButton(QStringLiteral("Command3"), {7520, 330, 400, 375}, QStringLiteral("C"), f2);
    Command1 = AddButton(QStringLiteral("Command1"), {8020, 330, 1380, 375}, QStringLiteral("Cerca"), {.in = Frame2, .bold = true});

    // Created hidden; Form_Load shows it only if a PDF printer is found, and the print checks that
    // visibility too.
    StampaPdf = AddFrame(QStringLiteral("StampaPdf"), {60, 6600, 1300, 900}, QStringLiteral("PDF"), {.visible = false});
    Picture1 = AddPictureBox(QStringLiteral("Picture1"), {120, 300, 480, 480}, {.in = StampaPdf, .border = 0});
    Picture1->SetPicture(ui::ThemeIcon(QStringLiteral("ondaris-pdf")).pixmap(32, 32));
    AbilitaStampaPdf = AddCheckBox(QStringLiteral("AbilitaStampaPdf"), {720, 380, 400, 315}, {}, {.in = StampaPdf});
    Command17 = AddButton(QStringLiteral("Command17"), {1440, 6840, 375, 495}, QStringLiteral("S"));
    Command5 = AddButton(QStringLiteral("Command5"), {1860, 6840, 2100, 495}, QStringLiteral("Stampa Visualizzati"));
    Nuovo = AddButton(QStringLiteral("Nuovo"), {4020, 6840, 1100, 495}, QStringLiteral("Nuovo"));
    Command4 = AddButton(QStringLiteral("Command4"), {5180, 6840, 2100, 495}, QStringLiteral("Cancella Visualizzati"));
    Command15 = AddButton(QStringLiteral("Command15"), {7340, 6840, 1100, 495}, QStringLiteral("Cancella"));
    Fine = AddButton(QStringLiteral("Fine"), {8500, 6840, 1050, 495}, QStringLiteral("Esci"));

    Aggiorna->Click = [this] { Aggiorna_Click(); };
    DimensionaGriglia->Click = [this] { DimensionaGriglia_Click(); };
    CaricaTipo->Click = [this] { CaricaTipo_Click(); };
    Command1->Click = [this] { Aggiorna_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    Command8->Click = [this] { Command8_Click(); };
    Command9->Click = [this] { Command9_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    Command17->Click = [this] { Command17_Click(); };
    Nuovo->Click = [this] { Nuovo_Click(); };
    Fine->Click = [this] { Fine_Click(); };
    Picture1->Click = [this] { Picture1_Click(); };
    RigheArt->Click = [this] { RigheArt_Click(); };
    RigheArt->KeyPress = [this](int& k) { RigheArt_KeyPress(k); };
    // The refresh reads the three options through Selezione, so one handler serves them all.
    for (OptionButton* o : {SoloUscite, SoloIngressi, Tutti})
        o->MouseUp = [this](int, int, double, double) { Aggiorna_Click(); };
    // Makes a handler that passes the box's text through ControllaData and writes it back only if
    // it was changed, so an unchanged text is not set again.
    const auto controlla = [](TextBox* t) {
        return [t] {
            QString testo = t->Text();
            core::ControllaData(testo);
            if (testo != t->Text())
                t->SetText(testo);
        };
    };
    Dal->LostFocus = controlla(Dal);
    Al->LostFocus = controlla(Al);
    Data->LostFocus = controlla(Data);
    Dal->DblClick = [this] { calendario(Dal); };
    Al->DblClick = [this] { calendario(Al); };
    Data->DblClick = [this] { calendario(Data); };
    // Makes a handler that selects the whole text on entry, so that typing replaces the old value.
    const auto seleziona = [](TextBox* t) {
        return [t] {
            t->SetSelStart(0);
            t->SetSelLength(static_cast<int>(t->Text().size()));
        };
    };
    Data->GotFocus = [this, seleziona] {
        // An empty date becomes today's on entry; a date already there, such as that of a movement
        // being edited, is kept.
        if (Data->Text().isEmpty())
            Data->SetText(core::TestoData(Clock::Today()));
        seleziona(Data)();
    };
    Uscite->GotFocus = seleziona(Uscite);
    Ingressi->GotFocus = seleziona(Ingressi);
    Descrizione->GotFocus = [this] { Descrizione->SetSelStart(static_cast<int>(Descrizione->Text().size())); };
    // Makes a handler that turns Enter (13) into a move to the next field. Zeroing k consumes the
    // key, so the box does not process it as well.
    const auto invio = [](Control* prossimo) {
        return [prossimo](int& k) {
            if (k == 13) {
                k = 0;
                prossimo->SetFocus();
            }
        };
    };
    // Enter walks the edit row in the order Tipo, Data, Descrizione, Uscite, Ingressi, and on the
    // last one saves.
    Tipo->KeyPress = invio(Data);
    Data->KeyPress = invio(Descrizione);
    Descrizione->KeyPress = invio(Uscite);
    Uscite->KeyPress = invio(Ingressi);
    Ingressi->KeyPress = [this](int& k) {
        if (k == 13) {
            k = 0;
            Command2_Click();
        }
    };
}

// Sets the default selection before the first reading: Aggiorna_Click takes its criteria from
// these controls, so they must be filled by then. The window opens on today's movements in both
// directions.
void F_Incassi::Form_Load()
{
    CenterOnScreen(-200);
    StampaPdf->SetVisible(core::TrovaStampantePdf());
    try {
        // This connection stays open until Form_Unload closes it. A failure here does not stop the
        // window from loading.
        tenuto_ = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
    } catch (const db::DbError&) {
        // Every operation opens the archive by itself and reports its errors.
    }
    Tutti->SetValue(true);
    Dal->SetText(core::TestoData(Clock::Today()));
    Al->SetText(core::TestoData(Clock::Today()));
    CaricaTipo_Click();
    Aggiorna_Click();
}

void F_Incassi::Form_Unload(int&) { tenuto_.Close(); }

// Takes the filter as it stands in the controls, dates as text. With neither single direction
// chosen, the result is Tutti.
SelezioneIncassi F_Incassi::Selezione() const
{
    SelezioneIncassi s;
    s.Dal = Dal->Text();
    s.Al = Al->Text();
    s.TipoRic = TipoRic->Text();
    s.direzione = SoloIngressi->Value() ? SelezioneIncassi::SoloIngressi
                  : SoloUscite->Value() ? SelezioneIncassi::SoloUscite
                                        : SelezioneIncassi::Tutti;
    return s;
}

void F_Incassi::Aggiorna_Click()
{
    // The count first: it sizes the grid, which the list then fills row by
    // row as it is read (no copy of the list is held), adding up the totals
    // of exactly the rows it shows. Both read through one connection: the
    // list's pages are those the count has just read, found in its cache.
    core::ArchivioLettura a;
    // Read once, so that the count and the list use the same criteria.
    const SelezioneIncassi sel = Selezione();
    // Stays 0 if the count fails; the list can still be shown, since the loop below adds rows as
    // needed.
    int righe = 0;
    core::Esegui([&] { righe = ContaMovimenti(*a, sel); });
    FlexGrid& g = *RigheArt;
    // Painting stays off while the rows are filled; DimensionaGriglia_Click turns it on again at
    // the end.
    g.SetRedraw(false);
    g.SetVisible(false);
    // The grid bound to the list: the field names in the header row, one row per movement.
    g.SetFixedCols(0);
    // The order is that of the columns written below, and other methods rely on it: 0 is the
    // movement's number, 3 to 7 are the fields of the edit row.
    static const char* const campi[] = {"Indice", "IndiceMovimentoAssociato", "TipoMovimentoAssociato", "Tipo",
                                        "Data", "Descrizione", "Uscite", "Ingressi"};
    // Rows taken by the header, 0 or 1: movement n goes to row n + testata.
    const int testata = g.FixedRows() > 0 ? 1 : 0;
    const auto svuota = [&] {
        g.Clear();
        if (testata)
            for (int c = 0; c < 8; ++c)
                g.SetTextMatrix(0, c, QString::fromLatin1(campi[c]));
    };
    // The columns before the rows: the cells are laid out once, for the list's length.
    g.SetCols(8);
    // With 25 movements and a header this makes 26 rows. It never goes below the fixed rows, even
    // when the list is empty.
    g.SetRows(std::max(g.FixedRows(), righe + testata));
    int n = 0;
    bool prima = true;
    TestiInBlocchi numeri;
    SommeElenco somme;
    const bool letto = core::Esegui([&] {
        // A reading tried again starts again from the first row.
        if (!prima || n > 0)
            n = 0;
        prima = false;
        // The sums and the cells restart together with n: otherwise a second attempt would count
        // the first one's rows twice, or leave their text behind.
        somme.Azzera();
        svuota();
        PerOgniMovimento(*a, sel, [&](MovimentoElenco&& m) {
            const int r = n++ + testata;
            // Grows by a quarter beyond the need, so a long overrun does not resize at each row:
            // at r = 100 the grid goes to 126 rows. The excess is cut after the reading.
            if (r >= g.Rows())  // more movements than counted a moment ago
                g.SetRows(r + 1 + r / 4);
            // Asked before the moves below, which may leave the texts of m empty.
            const bool manuale = m.Manuale();
            g.SetTextMatrix(r, 0, numeri.Numero(m.Indice));
            g.SetTextMatrix(r, 1, std::move(m.IndiceMovimentoAssociato));
            g.SetTextMatrix(r, 2, std::move(m.TipoMovimentoAssociato));
            g.SetTextMatrix(r, 3, std::move(m.Tipo));
            g.SetTextMatrix(r, 4, std::move(m.Data));
            g.SetTextMatrix(r, 5, std::move(m.Descrizione));
            g.SetTextMatrix(r, 6, std::move(m.Uscite));
            g.SetTextMatrix(r, 7, std::move(m.Ingressi));
            if (manuale)
                g.SetRowFontBold(r, true);
        }, &somme);
    });
    // If the reading failed, both total boxes keep their previous text.
    if (letto) {
        // The totals of the rows read; only near a rounding edge does the SUM tell them.
        TotaliIncassi t;
        if (somme.Totali(&t)) {
            TotaleIngressi->SetText(t.TotaleIngressi);
            TotaleUscite->SetText(t.TotaleUscite);
        } else {
            // Runs before a.Chiudi(), because it queries through the same connection.
            CalcolaTotali(*a);
        }
    }
    a.Chiudi();
    // Fits the grid to what was really read. If 30 were counted but 28 arrived, 31 rows with the
    // header become 29, with no blank rows at the bottom.
    if (n + testata != g.Rows())
        g.SetRows(std::max(g.FixedRows(), n + testata));
    g.SetVisible(true);
    DimensionaGriglia_Click();
}

// Lets the database add up the current selection. On failure it returns 0 and leaves the boxes
// alone, so a 0 does not tell an empty selection from a failed query.
int F_Incassi::CalcolaTotali(db::Database& db)
{
    TotaliIncassi t;
    if (!core::Esegui([&] { t = CalcolaTotaliIncassi(db, Selezione()); }))
        return 0;
    TotaleIngressi->SetText(t.TotaleIngressi);
    TotaleUscite->SetText(t.TotaleUscite);
    return t.Movimenti;
}

// Gives the grid its final look after each refill: readable titles over the field names and column
// widths taken from the edit row. It also switches painting and visibility back on, so
// Aggiorna_Click must end with it.
void F_Incassi::DimensionaGriglia_Click()
{
    FlexGrid& g = *RigheArt;
    g.SetVisible(false);
    g.SetRedraw(false);
    // Puts the current row on the header, which RigheArt_Click ignores, so no movement is current
    // after a refill.
    g.SetRow(0);
    static const char* titoli[] = {"", "", "", "Tipo", "Data", "Descrizione", "Uscite", "Ingressi"};
    for (int c = 3; c < 8; ++c)
        g.SetTextMatrix(0, c, QString::fromLatin1(titoli[c]));
    // Zero width hides the key columns but keeps their text readable: RigheArt_Click and
    // IndiciVisualizzati take the movement's number from column 0.
    for (int c = 0; c < 3; ++c)
        g.SetColWidth(c, 0);
    // Each visible column follows the box above it, so the edit row stays lined up with the list:
    // Tipo is 1485 wide, its column 1505.
    g.SetColWidth(3, Tipo->Width() + 20);
    g.SetColWidth(4, Data->Width() + 20);
    g.SetColWidth(5, Descrizione->Width() + 20);
    g.SetColWidth(6, Uscite->Width() + 20);
    g.SetColWidth(7, Ingressi->Width() + 20);
    g.SetColAlignment(6, flexAlignRightBottom);
    g.SetColAlignment(7, flexAlignRightBottom);
    g.SetRedraw(true);
    g.SetVisible(true);
}

void F_Incassi::ColoraRiga(int riga)
{
    FlexGrid& g = *RigheArt;
    // The header and any row beyond the end are ignored.
    if (riga < 1 || riga >= g.Rows())
        return;
    for (int c = 0; c < g.Cols(); ++c)
        g.SetCellFontBoldAt(riga, c, true);
}

// Refills the category lists of both the edit row and the filter. If the reading fails, both keep
// the items they had.
void F_Incassi::CaricaTipo_Click()
{
    QStringList categorie;
    core::Archivio a = core::Archivio::Apri();
    if (!core::Esegui([&] { categorie = CategorieIncassi(*a); }))
        return;
    for (ComboBox* c : {Tipo, TipoRic}) {
        // The text is saved around Clear and put back, so a refill loses neither the filter in use
        // nor a category that is not in the list.
        const QString testo = c->Text();
        c->Clear();
        for (const QString& t : categorie)
            c->AddItem(t);
        c->SetText(testo);
    }
}

// Reads the numbers back from hidden column 0, skipping the header and any row without a positive
// number. The result follows the grid, not the current filter controls.
std::vector<int> F_Incassi::IndiciVisualizzati() const
{
    std::vector<int> r;
    for (int i = 1; i < RigheArt->Rows(); ++i) {
        const int n = static_cast<int>(core::Val(RigheArt->TextMatrix(i, 0)));
        if (n > 0)
            r.push_back(n);
    }
    return r;
}

// Emptying Indice matters most: without it the next save would be treated as a change to the
// movement edited before.
void F_Incassi::PulisciCampi()
{
    for (TextBox* t : {Indice, Data, Descrizione, Uscite, Ingressi})
        t->SetText({});
    Tipo->SetText({});
}

// Takes the highlight off every row below the header; 0 is the same value RigheArt_Click writes to
// undo it.
void F_Incassi::PulisciGriglia()
{
    FlexGrid& g = *RigheArt;
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            g.SetCellBackColorAt(r, c, 0);
}

// Moves the highlight to the clicked row and loads that row into the edit fields, ready to be
// changed or deleted.
void F_Incassi::RigheArt_Click()
{
    FlexGrid& g = *RigheArt;
    if (g.Row() < 1)
        return;
    core::RigaSelezionata = g.Row();
    // The remembered row may come from an earlier, longer list, hence the check against the
    // present number of rows. Clearing comes before painting, so a second click on the same row
    // leaves it highlighted.
    if (core::RigaPrecedente >= 1 && core::RigaPrecedente < g.Rows())
        for (int c = 0; c < g.Cols(); ++c)
            g.SetCellBackColorAt(core::RigaPrecedente, c, 0);
    for (int c = 0; c < g.Cols(); ++c)
        g.SetCellBackColorAt(core::RigaSelezionata, c, Azzurro);
    core::RigaPrecedente = core::RigaSelezionata;
    const int r = core::RigaSelezionata;
    // From here Command2_Click sees an existing movement, and Command15_Click knows which one to
    // delete.
    Indice->SetText(core::TestoNumero(core::Val(g.TextMatrix(r, 0))));
    Tipo->SetText(g.TextMatrix(r, 3));
    Data->SetText(g.TextMatrix(r, 4));
    Descrizione->SetText(g.TextMatrix(r, 5));
    Uscite->SetText(g.TextMatrix(r, 6));
    Ingressi->SetText(g.TextMatrix(r, 7));
}

void F_Incassi::RigheArt_KeyPress(int& KeyAscii)
{
    // Esc (27) abandons the edit: highlight and fields are both cleared, Indice included.
    if (KeyAscii == 27) {
        PulisciGriglia();
        PulisciCampi();
    }
}

void F_Incassi::Nuovo_Click()
{
    PulisciCampi();
    PulisciGriglia();
    Tipo->SetFocus();
}

// A snapshot of the edit row as typed. The values are positional, so their order must match the
// members of MovimentoManuale.
MovimentoManuale F_Incassi::rigaModifica() const
{
    return {Indice->Text(), Tipo->Text(), Data->Text(), Descrizione->Text(), Uscite->Text(), Ingressi->Text()};
}

// Checks, asks, saves and reloads, in that order. Each early return leaves the edit row as it was,
// so the user can correct it and try again.
void F_Incassi::Command2_Click()
{
    const MovimentoManuale m = rigaModifica();
    const RifiutoMovimento rif = ControllaMovimento(m);
    if (rif.Rifiutato()) {
        MsgBox(rif.messaggio, vbCritical);
        // The refusal names the offending field; the focus goes there if a control of that name
        // exists.
        if (Control* c = Controls(rif.campo))
            c->SetFocus();
        return;
    }
    const int indice = static_cast<int>(core::Val(m.Indice));
    // An update needs both a number and a movement that still exists. If number 12 was deleted
    // meanwhile, the save is not passed on as an update and no question is asked.
    const bool aggiorna = indice > 0 && EsisteMovimento(indice);
    if (aggiorna && MsgBox(QStringLiteral("Attenzione si stà aggiornando un movimento già esistente. Continuare?"),
                           vbQuestion + vbYesNo) == vbNo)
        return;
    // A refused save keeps the edit row (the operation has told the user).
    if (!SalvaMovimento(m, aggiorna))
        return;
    core::ScriviLogUtente(QStringLiteral("Registrato incasso"));
    // Cleared before CaricaTipo_Click, which preserves the text of Tipo: the other way round works
    // on the old category. The categories are reloaded because the save may have brought a new
    // one.
    PulisciCampi();
    CaricaTipo_Click();
    Aggiorna_Click();
    Tipo->SetFocus();
}

void F_Incassi::Command15_Click()
{
    const int indice = static_cast<int>(core::Val(Indice->Text()));
    // An empty Indice also ends here, so nothing is deleted unless a movement was loaded from the
    // list.
    if (indice == 0) {
        MsgBox(QStringLiteral("Attenzione, selezionare il movimento da cancellare"), vbCritical);
        return;
    }
    if (MsgBox(QStringLiteral("Attenzione, cancellare il movimento selezionato?"), vbExclamation + vbYesNo) == vbNo)
        return;
    if (!CancellaMovimento(indice))
        return;
    PulisciCampi();
    CaricaTipo_Click();
    Aggiorna_Click();
    core::ScriviLogUtente(QStringLiteral("Cancellato incasso"));
    Tipo->SetFocus();
    core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
}

void F_Incassi::Command4_Click()
{
    // Exactly the movements the list shows are deleted, and the question says how many.
    const std::vector<int> indici = IndiciVisualizzati();
    if (indici.empty()) {
        MsgBox(QStringLiteral("Nessun movimento da cancellare!"), vbCritical);
        return;
    }
    if (MsgBox(QStringLiteral("Attenzione, questa operazione cancellerà tutti i movimenti visualizzati (%1), continuare?")
                   .arg(indici.size()),
               vbQuestion + vbYesNo) == vbNo)
        return;
    const QString risposta = InputBox(QStringLiteral("PER EFFETTUARE L'OPERAZIONE DIGITARE: Confermo"));
    // The comparison ignores case, so "confermo" is accepted; any other answer, an empty one
    // included, deletes nothing.
    if (risposta.toUpper() != QStringLiteral("CONFERMO"))
        return;
    if (!CancellaMovimenti(indici))
        return;
    PulisciCampi();
    CaricaTipo_Click();
    Aggiorna_Click();
    core::ScriviLogUtente(QStringLiteral("Cancellazione multipla incassi"));
    Tipo->SetFocus();
    core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
}

// Prints what the grid holds rather than querying again. Header and hidden columns go along with
// their widths, and RigheStampaIncassi makes the report lines from them.
void F_Incassi::Command5_Click()
{
    FlexGrid& g = *RigheArt;
    std::vector<QStringList> griglia;
    for (int r = 0; r < g.Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < g.Cols(); ++c)
            celle << g.TextMatrix(r, c);
        griglia.push_back(celle);
    }
    std::vector<double> larghezze;
    for (int c = 0; c < g.Cols(); ++c)
        larghezze.push_back(g.ColWidth(c));
    const QStringList righe = RigheStampaIncassi(griglia, larghezze, TipoRic->Text());
    report::ReportControl rep;
    // Each parameter is one text of name, value and TRUE separated by semicolons, as in
    // "TotaleUscite;12.50;TRUE".
    rep.setParameterField(0, QStringLiteral("Dal;") + Dal->Text() + QStringLiteral(";TRUE"));
    rep.setParameterField(1, QStringLiteral("Al;") + Al->Text() + QStringLiteral(";TRUE"));
    rep.setParameterField(2, QStringLiteral("TotaleUscite;") + NumeroParametro(TotaleUscite->Text()) + QStringLiteral(";TRUE"));
    rep.setParameterField(3, QStringLiteral("TotaleIngressi;") + NumeroParametro(TotaleIngressi->Text()) + QStringLiteral(";TRUE"));
    core::StampaGenerica(rep, QStringLiteral("StampaIncassi.rpt"), righe,
                         StampaPdf->Visible() && AbilitaStampaPdf->Value() == vbChecked);
    core::ScriviLogUtente(QStringLiteral("Stampa incassi"));
}

void F_Incassi::Command17_Click() { Forms::get<core::F_SelezioneStampante>().Show(vbModal); }

// The picture acts as a larger target for the check box beside it.
void F_Incassi::Picture1_Click() { AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == vbChecked ? vbUnchecked : vbChecked); }

// Empties dates and category but leaves the chosen direction as it is.
void F_Incassi::Command3_Click()
{
    Dal->SetText({});
    Al->SetText({});
    TipoRic->SetText({});
    Aggiorna_Click();
}

// Moves a date by whole days, across month and year ends. An empty or invalid date is left
// untouched.
void F_Incassi::spostaData(TextBox* campo, int giorni)
{
    const QDate d = core::DataDaTesto(campo->Text());
    if (d.isValid())
        campo->SetText(core::TestoData(d.addDays(giorni)));
}

void F_Incassi::Command6_Click()
{
    spostaData(Dal, -1);
    Aggiorna_Click();
}

void F_Incassi::Command9_Click()
{
    // Dal may overtake Al, and then Al follows: with both on the 10th, one step takes both to the
    // 11th.
    spostaData(Dal, 1);
    const QDate dal = core::DataDaTesto(Dal->Text()), al = core::DataDaTesto(Al->Text());
    if (dal.isValid() && al.isValid() && dal > al)
        Al->SetText(Dal->Text());
    Aggiorna_Click();
}

void F_Incassi::Command7_Click()
{
    // The mirror case: when Al falls before Dal, Dal is pulled back to the same day.
    spostaData(Al, -1);
    const QDate dal = core::DataDaTesto(Dal->Text()), al = core::DataDaTesto(Al->Text());
    if (dal.isValid() && al.isValid() && al < dal)
        Dal->SetText(Al->Text());
    Aggiorna_Click();
}

void F_Incassi::Command8_Click()
{
    spostaData(Al, 1);
    const QDate dal = core::DataDaTesto(Dal->Text()), al = core::DataDaTesto(Al->Text());
    // Moving Al forward cannot create a reversed period, but one may have been typed: with Dal on
    // the 20th and Al on the 10th, both end on the 11th.
    if (dal.isValid() && al.isValid() && al < dal)
        Dal->SetText(Al->Text());
    Aggiorna_Click();
}

void F_Incassi::calendario(TextBox* campo)
{
    // The calendar answers through this global. Emptying it first means that closing without a
    // choice reads as empty, not as an earlier date.
    core::DataSelezionataCalendario.clear();
    Forms::get<core::F_Calendario>().Show(vbModal);
    const QString scelta = core::DataSelezionataCalendario;
    core::DataSelezionataCalendario.clear();
    if (scelta.isEmpty())
        return;
    campo->SetText(scelta);
    // Data belongs to the edit row, so it neither affects the period nor calls for a refresh.
    if (campo == Data)
        return;
    const QDate dal = core::DataDaTesto(Dal->Text()), al = core::DataDaTesto(Al->Text());
    if (dal.isValid() && al.isValid() && dal > al) {
        // The end just chosen wins and the other one is moved to it.
        if (campo == Dal)
            Al->SetText(Dal->Text());
        else
            Dal->SetText(Al->Text());
    }
    Aggiorna_Click();
}

void F_Incassi::Fine_Click() { Unload(); }

void MostraIncassi() { Forms::get<F_Incassi>().Show(); }

}  // namespace till
