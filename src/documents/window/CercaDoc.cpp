/*
 * Lists document headers matching a type, a customer name and a date span, and hands the chosen
 * one to the document window. Filter controls call Aggiorna_Click, which gathers the filter
 * through Filtro, runs CercaTestate and refills the grid. A click on a grid row copies its key
 * into the tipo, data and numero boxes, and ApriScelto works from those boxes rather than from the
 * grid. rigaRicordata_ holds the highlighted row between clicks and is brought back into range
 * when the list shrinks.
 */
#include "documents/window/CercaDoc.h"

#include "core/Archivio.h"
#include "core/Calendario.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/Variabili.h"
#include "documents/window/Consegna.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"

namespace documents::window {

namespace {

constexpr int Fondo = 0x00C8D0D4;
constexpr int FondoTitolo = 0x00404040;
constexpr int Giallo = 0x0000FFFF;
constexpr int FondoScelto = 0x00C0FFFF;
constexpr int RigaScelta = 0x00C0FFC0;
constexpr int Barra = 0x00808080;
// Form_Load reads the setting and the check box's click writes it; sharing the constant keeps both
// on the same key.
const char* const kRicAvanzata = "CercaDocumento_RicAvanzata";
// The amounts of the results grid, hidden without full access.
constexpr int ColonnaImponibile = 7;
// These positions index both the cells of a result row and the colonne table in DimensionaGriglia,
// so inserting a column before them means changing all three together.
constexpr int ColonnaTotale = 8;

ui::Look Titolo(QWidget* in)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = FondoTitolo, .fore = Giallo,
            .align = ui::vbCenter, .border = 1};
}

ui::Look Testo(QWidget* in, bool grassetto = true)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = grassetto, .back = Fondo};
}

ui::Look Scelto(QWidget* in)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = FondoScelto, .fore = 0,
            .align = ui::vbCenter};
}

}  // namespace

// Creates the controls first and attaches the handlers last, so nothing set while building can run
// a search. The starting values come later, in Form_Load, and the lists in Form_Activate.
CercaDoc::CercaDoc() : Form(QStringLiteral("CercaDoc"))
{
    SetCaption(QStringLiteral("Cerca Documento"));
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(Fondo);
    SetClientSize(15330, 10740);

    Frame3 = AddFrame(QStringLiteral("Frame3"), {0, 0, 15315, 8265}, {}, {.back = Fondo});
    Label1 = AddLabel(QStringLiteral("Label1"), {30, 30, 15255, 225}, QStringLiteral("DOCUMENTI SELEZIONATI"), Titolo(Frame3));
    TestateFatt = AddFlexGrid(QStringLiteral("TestateFatt"), {30, 270, 15255, 7935}, 1, 10,
                              {.in = Frame3, .font = QStringLiteral("Arial"), .size = 8});
    TestateFatt->SetFixedRows(1);
    TestateFatt->SetFixedCols(0);
    TestateFatt->SetSelectionMode(ui::flexSelectionByRow);
    TestateFatt->SetHighLight(ui::flexHighlightNever);
    LeggiCombo = AddButton(QStringLiteral("LeggiCombo"), {13000, 30, 2200, 225}, QStringLiteral("Leggi e Raggruppa Combo"),
                           {.in = Frame3, .visible = false});
    // Hidden like LeggiCombo: Form_Activate calls the handlers of both directly.
    CaricaDocumenti = AddButton(QStringLiteral("CaricaDocumenti"), {13000, 10300, 2200, 300},
                                QStringLiteral("Carica Documenti"), {.visible = false});

    Frame2 = AddFrame(QStringLiteral("Frame2"), {0, 8310, 6375, 2415}, {}, {.back = Fondo});
    Label2 = AddLabel(QStringLiteral("Label2"), {30, 30, 6315, 225}, QStringLiteral("PARAMETRI DI SELEZIONE E RICERCA   "),
                      Titolo(Frame2));
    AddLabel(QStringLiteral("Label4"), {90, 390, 1500, 255}, QStringLiteral("TipoDoc:"), Testo(Frame2));
    TipoDoc = AddComboBox(QStringLiteral("TipoDoc"), {1600, 330, 3400, 315}, {}, Testo(Frame2));
    Tutti = AddButton(QStringLiteral("Tutti"), {5100, 330, 1150, 315}, QStringLiteral("< Tutti"), Testo(Frame2));
    AddLabel(QStringLiteral("Label5"), {90, 780, 1500, 255}, QStringLiteral("Ragione Sociale:"), Testo(Frame2));
    RagSociale = AddComboBox(QStringLiteral("RagSociale"), {1600, 720, 4650, 315}, {}, Testo(Frame2));
    RicAvanzata = AddCheckBox(QStringLiteral("RicAvanzata"), {1600, 1080, 4650, 255},
                              QStringLiteral("cerca in qualunque parte del campo"),
                              {.in = Frame2, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .italic = true,
                               .back = Fondo});
    AddLabel(QStringLiteral("Label6"), {90, 1470, 1500, 255}, QStringLiteral("da Data:"), Testo(Frame2));
    daDataDoc = AddTextBox(QStringLiteral("daDataDoc"), {1600, 1410, 1500, 315}, {},
                           {.in = Frame2, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .align = ui::vbCenter});
    AddLabel(QStringLiteral("Label7"), {3200, 1470, 300, 255}, QStringLiteral("a:"), Testo(Frame2));
    aDataDoc = AddTextBox(QStringLiteral("aDataDoc"), {3500, 1410, 1500, 315}, {},
                          {.in = Frame2, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .align = ui::vbCenter});
    Command1 = AddButton(QStringLiteral("Command1"), {5100, 1410, 1150, 315}, QStringLiteral("< Tutti"), Testo(Frame2));
    Aggiorna = AddButton(QStringLiteral("Aggiorna"), {1600, 1860, 3400, 405}, QStringLiteral("Aggiorna Elenco"), Testo(Frame2));

    Frame1 = AddFrame(QStringLiteral("Frame1"), {6390, 8310, 8925, 765}, {}, {.back = Fondo});
    Label3 = AddLabel(QStringLiteral("Label3"), {30, 30, 8865, 225}, QStringLiteral("DOCUMENTO SELEZIONATO"), Titolo(Frame1));
    AddLabel(QStringLiteral("Label8"), {90, 360, 900, 255}, QStringLiteral("Tipo Doc:"), Testo(Frame1));
    tipo = AddTextBox(QStringLiteral("tipo"), {1000, 300, 3600, 345}, {}, Scelto(Frame1));
    AddLabel(QStringLiteral("Label9"), {4700, 360, 600, 255}, QStringLiteral(" Data:"), Testo(Frame1));
    data = AddTextBox(QStringLiteral("data"), {5300, 300, 1500, 345}, {}, Scelto(Frame1));
    AddLabel(QStringLiteral("Label10"), {6900, 360, 450, 255}, QStringLiteral("Nro:"), Testo(Frame1));
    numero = AddTextBox(QStringLiteral("numero"), {7350, 300, 1450, 345}, {}, Scelto(Frame1));

    Frame4 = AddFrame(QStringLiteral("Frame4"), {6390, 9540, 8925, 1185}, {}, {.back = Fondo});
    Trovato = AddButton(QStringLiteral("Trovato"), {120, 150, 4200, 675}, QStringLiteral("Carica Documento ed esci"),
                        {.in = Frame4, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = Fondo, .visible = false});
    Fine = AddButton(QStringLiteral("Fine"), {6600, 150, 2200, 675}, QStringLiteral("Esci"), Testo(Frame4));
    AddShape(QStringLiteral("Shape1"), {0, 1035, 8925, 150}, {.in = Frame4, .back = Barra, .backStyle = ui::vbOpaque});

    Aggiorna->Click = [this] { Aggiorna_Click(); };
    Tutti->Click = [this] {
        TipoDoc->SetText(QString());
        Aggiorna_Click();
    };
    Command1->Click = [this] {
        daDataDoc->SetText(QString());
        aDataDoc->SetText(QString());
        Aggiorna_Click();
    };
    // The choice is saved before the list is refreshed, so it is kept for the next opening of the
    // window.
    RicAvanzata->Click = [this] {
        core::ScriviVariabileNumerica(QString::fromLatin1(kRicAvanzata), RicAvanzata->Value() == 1 ? 1 : 0);
        Aggiorna_Click();
    };
    Trovato->Click = [this] { ApriScelto(true); };
    Fine->Click = [this] { Unload(); };
    LeggiCombo->Click = [this] { LeggiCombo_Click(); };
    CaricaDocumenti->Click = [this] { CaricaDocumenti_Click(); };
    TipoDoc->Click = [this] { Aggiorna_Click(); };
    // Typing works on two tracks: Change renews the proposed names, while KeyUp runs the search.
    // Picking a proposed name searches through Click.
    RagSociale->Change = [this] { ProposteNomi(); };
    RagSociale->Click = [this] { Aggiorna_Click(); };
    RagSociale->KeyUp = [this](int&, int) { Aggiorna_Click(); };
    CollegaData(daDataDoc);
    CollegaData(aDataDoc);
    data->DblClick = [this] {
        // The calendar returns its choice through a program-wide text. Empty means that no date
        // was picked, and clearing it after use keeps an old choice from being taken for a new
        // one.
        ui::Forms::get<core::F_Calendario>().Show(ui::vbModal);
        if (!core::DataSelezionataCalendario.isEmpty()) {
            data->SetText(core::DataSelezionataCalendario);
            core::DataSelezionataCalendario.clear();
        }
    };
    // Tidies the date like the filter boxes do, but starts no search, because this box is not part
    // of Filtro.
    data->LostFocus = [this] {
        QString t = data->Text();
        core::ControllaData(t);
        data->SetText(t);
    };
    // The load button follows the chosen type: it appears once a row click fills the box and goes
    // when the box is blank.
    tipo->Change = [this] { Trovato->SetVisible(!tipo->Text().trimmed().isEmpty()); };
    TestateFatt->Click = [this] { TestateFatt_Click(); };
    TestateFatt->DblClick = [this] { ApriScelto(false); };
}

// Gives both ends of the date span the same behaviour. An empty box is filled with today's date on
// entry, each key released refreshes the list, and the text is put in order only on leaving, so a
// half-typed date is not rewritten under the operator's hands.
void CercaDoc::CollegaData(ui::TextBox* box)
{
    box->GotFocus = [box] {
        if (box->Text().isEmpty())
            box->SetText(core::TestoData(ui::Clock::Today()));
    };
    box->KeyUp = [this](int&, int) { Aggiorna_Click(); };
    box->LostFocus = [this, box] {
        QString t = box->Text();
        core::ControllaData(t);
        // Text that is still no date after ControllaData becomes today. An emptied box stays
        // empty, so one end of the span can be left out.
        if (!t.isEmpty() && !core::EData(t))
            t = core::TestoData(ui::Clock::Today());
        box->SetText(t);
        Aggiorna_Click();
    };
    box->DblClick = [this, box] {
        ui::Forms::get<core::F_Calendario>().Show(ui::vbModal);
        if (!core::DataSelezionataCalendario.isEmpty()) {
            box->SetText(core::DataSelezionataCalendario);
            core::DataSelezionataCalendario.clear();
        }
        Aggiorna_Click();
    };
}

// Sets the starting filter without searching; Form_Activate does that afterwards. The span runs
// from the first day of the year to today: opened on 20 May 2024, it is 1 January 2024 to 20 May
// 2024.
void CercaDoc::Form_Load()
{
    CenterOnScreen(-200);
    core::Esegui([&] { archivio_ = db::Database::Open(core::FileArchivio(core::PercorsoDatabase)); });
    // Reading the requested type also empties it, so a later opening without a new request starts
    // with a blank type.
    TipoDoc->SetText(PrendiTipoDaCaricare());
    rigaRicordata_ = 1;
    const QDate oggi = ui::Clock::Today();
    daDataDoc->SetText(core::TestoData(QDate(oggi.year(), 1, 1)));
    aDataDoc->SetText(core::TestoData(oggi));
    // Only a stored 1 ticks the box; any other value leaves it clear.
    RicAvanzata->SetValue(core::LeggiVariabileNumerica(QString::fromLatin1(kRicAvanzata)) == 1 ? 1 : 0);
}

// Runs at each activation, so the list is read afresh when the operator comes back to this window,
// with the filter as it was left.
void CercaDoc::Form_Activate()
{
    Aggiorna_Click();
    ProposteNomi();
    LeggiCombo_Click();
    CaricaDocumenti_Click();
}

void CercaDoc::Form_Unload(int&)
{
    // An error while closing the archive is swallowed so that it cannot stop the window from
    // unloading.
    try {
        archivio_.Close();
    } catch (...) {
    }
}

// The dates are passed on as typed, with no check here, since a search can run on each key while a
// date is still incomplete.
FiltroDocumenti CercaDoc::Filtro() const
{
    FiltroDocumenti f;
    f.tipo = TipoDoc->Text();
    f.ragSociale = RagSociale->Text();
    f.ovunque = RicAvanzata->Value() == 1;
    f.daData = daDataDoc->Text();
    f.aData = aDataDoc->Text();
    return f;
}

void CercaDoc::Aggiorna_Click()
{
    TestateFatt->SetVisible(false);
    const auto righe = CercaTestate(Filtro());
    TestateFatt->SetRedraw(false);
    // Going down to the title row first discards the old rows with their texts and colours. Twelve
    // results then give 13 rows, with result i in row i + 1.
    TestateFatt->SetRows(1);
    TestateFatt->SetRows(int(righe.size()) + 1);
    for (size_t i = 0; i < righe.size(); ++i) {
        QStringList c = righe[i].celle();
        // Without full access the amounts are not listed, as in the statistics.
        if (!core::AccessoCompleto)
            for (int col : {ColonnaImponibile, ColonnaTotale})
                c[col].clear();
        for (int col = 0; col < c.size(); ++col)
            TestateFatt->SetTextMatrix(int(i) + 1, col, c[col]);
    }
    TestateFatt->SetRedraw(true);
    // The remembered row may lie beyond a shorter list. With no results Rows() is 1 and the value
    // stays 1, a row that does not exist, which is why TestateFatt_Click checks its range again
    // before painting.
    if (rigaRicordata_ >= TestateFatt->Rows())
        rigaRicordata_ = 1;
    DimensionaGriglia();
    TestateFatt->SetVisible(true);
}

// Sets titles, widths and alignments in one pass over the table. An alignment of -1 leaves the
// column's own setting untouched.
void CercaDoc::DimensionaGriglia()
{
    struct Colonna {
        const char* titolo;
        double larghezza;
        int allineamento;
    };
    static const Colonna colonne[] = {
        {"Tipo Doc.", 1500, -1},    {"Data Doc.", 1100, -1}, {"Nro", 600, -1},
        {"Ragione Sociale", 3000, -1}, {"Indirizzo", 2600, -1}, {"Comune", 2400, -1},
        {"Pr.", 500, -1},           {"Imponibile", 1100, ui::flexAlignRightBottom},
        {"Totale", 1100, ui::flexAlignRightBottom}, {"Pagato", 850, ui::flexAlignLeftCenter},
    };
    TestateFatt->SetCols(10);
    for (int c = 0; c < 10; ++c) {
        TestateFatt->SetTextMatrix(0, c, QString::fromUtf8(colonne[c].titolo));
        const bool importo = c == ColonnaImponibile || c == ColonnaTotale;
        // Without full access the amount columns get zero width; Aggiorna_Click blanks their cells
        // as well, so the figures are not in the grid even if a column is widened.
        TestateFatt->SetColWidth(c, importo && !core::AccessoCompleto ? 0 : colonne[c].larghezza);
        if (colonne[c].allineamento >= 0)
            TestateFatt->SetColAlignment(c, colonne[c].allineamento);
    }
}

// Offers at most 100 names for the typed text. When nothing matches, the previous list stays in
// place.
void CercaDoc::ProposteNomi()
{
    const QStringList nomi = ProposteRagSociale(RagSociale->Text());
    if (nomi.isEmpty())
        return;
    const QString testo = RagSociale->Text();
    const int inizio = RagSociale->SelStart();
    // The list is replaced under the typed text, which stays as it is.
    while (RagSociale->ListCount() > 0)
        RagSociale->RemoveItem(0);
    for (int i = 0; i < nomi.size() && i < 100; ++i)
        RagSociale->AddItem(nomi[i], i);
    if (RagSociale->Text() != testo) {
        // Change is detached while the text is put back, otherwise SetText could start
        // ProposteNomi again from inside itself. It must be reattached straight after, or the
        // proposals would stop.
        auto change = std::move(RagSociale->Change);
        RagSociale->SetText(testo);
        RagSociale->Change = std::move(change);
    }
    // The caret position was taken before the list was rebuilt, so typing goes on where it was.
    RagSociale->SetSelStart(inizio);
}

// Refills the types while keeping the current text, which is saved first because emptying the list
// may change it.
void CercaDoc::LeggiCombo_Click()
{
    const QString testo = TipoDoc->Text();
    while (TipoDoc->ListCount() > 0)
        TipoDoc->RemoveItem(0);
    TipoDoc->SetText(testo);
    for (const QString& t : TipiDocumento())
        TipoDoc->AddItem(t);
}

// Builds the same list as LeggiCombo_Click, but gives each item its position and restores the text
// at the end, only if it has changed. Form_Activate runs it second, so this is the list that
// remains.
void CercaDoc::CaricaDocumenti_Click()
{
    const QString testo = TipoDoc->Text();
    while (TipoDoc->ListCount() > 0)
        TipoDoc->RemoveItem(0);
    const QStringList tipi = TipiDocumento();
    for (int i = 0; i < tipi.size(); ++i)
        TipoDoc->AddItem(tipi[i], i);
    if (TipoDoc->Text() != testo)
        TipoDoc->SetText(testo);
}

void CercaDoc::TestateFatt_Click()
{
    ui::FlexGrid* g = TestateFatt;
    const int r = g->Row();
    // Row 0 holds the titles, so a click there leaves the chosen document's boxes as they are.
    if (r > 0 && r < g->Rows()) {
        const int col = g->Col();
        tipo->SetText(g->TextMatrix(r, 0));
        data->SetText(g->TextMatrix(r, 1));
        numero->SetText(g->TextMatrix(r, 2));
        g->SetCol(col);
    }
    // After a refresh that left only the title row this gives 0, and the test in the loop below
    // then skips the repainting.
    if (rigaRicordata_ > g->Rows() - 1)
        rigaRicordata_ = g->Rows() - 1;
    if (r <= 0) {
        rigaRicordata_ = 1;
        return;
    }
    for (int c = 0; c < g->Cols(); ++c) {
        // The old row is cleared before the new one is coloured. Going from row 3 to row 5 whitens
        // 3 and colours 5; clicking row 3 again clears it and colours it back, so it stays
        // highlighted.
        if (rigaRicordata_ >= 1)
            g->SetCellBackColorAt(rigaRicordata_, c, ui::vbWindowBackground);
        g->SetCellBackColorAt(r, c, RigaScelta);
    }
    rigaRicordata_ = r;
}

// Opens the document named in the three boxes. The button passes true and closes the search; a
// double click in the grid passes false and leaves it open for another choice.
void CercaDoc::ApriScelto(bool chiudi)
{
    // A blank type would start a new document of the caller's name: refused too.
    if (core::NumeroDaTesto(numero->Text()) == 0 || !core::EData(data->Text()) || tipo->Text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("selezionare documento da caricare"), ui::vbOKOnly);
        return;
    }
    // The hand-over comes before Unload because it reads the texts of this window's boxes.
    ApriDocumentoDaRicerca(tipo->Text(), data->Text(), numero->Text());
    if (chiudi)
        Unload();
}

}  // namespace documents::window
