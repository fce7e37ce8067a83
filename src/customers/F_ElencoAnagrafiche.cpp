/*
 * Shows the customers in a grid and lets the user sort, filter, open, export and print them.
 * Aggiorna_Click turns the controls into a query and keeps it with its two filters;
 * AggiornaGriglia_Click runs it, fills the grid and has the count and the columns redone. From
 * then on the grid's own cells feed the exports, the print and the number of the card to open,
 * which passes through the hidden Indice box. The highlighted row is tracked by
 * core::RigaPrecedente and coloreRigaPrecedente_, which each refill resets.
 */
#include "customers/F_ElencoAnagrafiche.h"
#include "platform/ui/Application.h"

#include "core/Archivio.h"
#include "core/CartelleDialoghi.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/MessaggioBox.h"
#include "core/SelezioneStampante.h"
#include "core/Numeri.h"
#include "core/Stampanti.h"
#include "core/StampaGenerica.h"
#include "core/Variabili.h"
#include "customers/ElencoClienti.h"
#include "customers/Esportazioni.h"
#include "customers/F_SchedaAnagrafica.h"
#include "customers/StampeClienti.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QFileInfo>

namespace customers {

namespace {

// Colours are stored with blue in the highest of the three bytes and red in the lowest. 212, 208,
// 200 is D4, D0, C8 in hex and is therefore written C8D0D4.
constexpr int GrigioChiaro = 0x00C8D0D4;   // RGB(212, 208, 200)
constexpr int GrigioBarra = 0x00C0C0C0;    // RGB(192, 192, 192)
constexpr int GrigioScuro = 0x00404040;
constexpr int Giallo = 0x0000FFFF;
constexpr int Grigia = 0x00E0E0E0;
constexpr int Evidenziata = 0x00FFC0C0;

// The event handlers store the sort choice under these names and Form_Load reads it back, so
// renaming one loses the choice already stored.
const char* const kCrescente = "F_ElencoAnagrafiche_Crescente";
const char* const kDecrescente = "F_ElencoAnagrafiche_Decrescente";
const char* const kOrdinamento = "F_ElencoAnagrafiche_Ordinamento";

ui::Look Intestazione()
{
    return {.font = QStringLiteral("Arial"), .size = 9.75, .bold = true, .back = GrigioScuro, .fore = Giallo,
            .align = ui::vbCenter};
}

ui::Look Testo(QWidget* in, bool grassetto = false, bool corsivo = false)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = grassetto, .italic = corsivo};
}

ui::Look Pulsante(bool corsivo = false)
{
    return {.font = QStringLiteral("Arial"), .size = 9, .bold = true, .italic = corsivo, .back = GrigioChiaro};
}

// Paints a row cell by cell. The heading row and rows outside the grid are ignored, so a caller
// may pass 0 to mean that there is no row to paint.
void DipingiRiga(ui::FlexGrid* g, int riga, int colore)
{
    if (riga < g->FixedRows() || riga >= g->Rows())
        return;
    for (int c = 0; c < g->Cols(); ++c)
        g->SetCellBackColorAt(riga, c, colore);
}

}  // namespace

F_ElencoAnagrafiche::F_ElencoAnagrafiche() : Form(QStringLiteral("F_ElencoAnagrafiche"))
{
    SetCaption(QStringLiteral("Elenco Clienti"));
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(15330, 10740);
    SetBackColor(GrigioChiaro);

    Label5 = AddLabel(QStringLiteral("Label5"), {120, 120, 14970, 285}, QStringLiteral("ELENCO CLIENTI"), Intestazione());
    // The ten columns follow the fields of QueryListaClienti in order, from Indice in column 0 to
    // Email in column 9. The exports and the heading table rely on these positions.
    RigheArt = AddFlexGrid(QStringLiteral("RigheArt"), {120, 420, 14970, 7740}, 1, 10,
                           {.font = QStringLiteral("Arial"), .size = 9});
    RigheArt->SetFixedCols(0);
    RigheArt->SetFixedRows(1);
    RigheArt->SetSelectionMode(ui::flexSelectionByRow);
    // The grid's own highlight is off because RigheArt_Click shows the picked row by colouring its
    // cells.
    RigheArt->SetHighLight(ui::flexHighlightNever);
    RigheArt->SetFocusRect(0);

    Label1 = AddLabel(QStringLiteral("Label1"), {120, 8280, 14970, 285}, QStringLiteral("PARAMETRI DI RICERCA"),
                      Intestazione());
    ui::Frame* barra1 = AddFrame(QStringLiteral("Frame1"), {120, 8580, 7380, 615}, {}, {.back = GrigioBarra, .border = 0});
    ui::Frame* barra2 = AddFrame(QStringLiteral("Frame2"), {7620, 8580, 7470, 615}, {}, {.back = GrigioBarra, .border = 0});
    AddLabel(QStringLiteral("Label2"), {120, 180, 1320, 255}, QStringLiteral("Ordinamento:"), Testo(barra1, true));
    Ordinamento = AddComboBox(QStringLiteral("Ordinamento"), {1500, 150, 2400, 315}, {}, Testo(barra1));
    for (const QString& v : VociOrdinamento())
        Ordinamento->AddItem(v);
    // This default stays unless Form_Load finds a stored sort key.
    Ordinamento->SetText(QStringLiteral("Ragione Sociale"));
    Crescente = AddOptionButton(QStringLiteral("Crescente"), {4080, 180, 1440, 255}, QStringLiteral("Crescente"),
                                Testo(barra1, true));
    Decrescente = AddOptionButton(QStringLiteral("Decrescente"), {5640, 180, 1620, 255}, QStringLiteral("Decrescente"),
                                  Testo(barra1, true));
    AddLabel(QStringLiteral("Label4"), {120, 180, 480, 255}, QStringLiteral("Pr.:"), Testo(barra2, true));
    Provincia = AddComboBox(QStringLiteral("Provincia"), {600, 150, 900, 315}, {}, Testo(barra2));
    AddLabel(QStringLiteral("Label6"), {1620, 180, 900, 255}, QStringLiteral("Comune:"), Testo(barra2, true));
    Comune = AddComboBox(QStringLiteral("Comune"), {2520, 150, 2400, 315}, {}, Testo(barra2));
    Command2 = AddButton(QStringLiteral("Command2"), {5040, 120, 900, 375}, QStringLiteral("Cerca"),
                         {.in = barra2, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .italic = true,
                          .back = GrigioChiaro});
    Command3 = AddButton(QStringLiteral("Command3"), {6000, 120, 375, 375}, QStringLiteral("C"),
                         {.in = barra2, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .italic = true,
                          .back = GrigioChiaro});
    AddLabel(QStringLiteral("Label3"), {8700, 9360, 1260, 255}, QStringLiteral("Nro Clienti:"), Testo(nullptr, true));
    Totale = AddLabel(QStringLiteral("Totale"), {9960, 9360, 900, 255}, QStringLiteral("0"), Testo(nullptr, true));

    EsportaTel = AddButton(QStringLiteral("EsportaTel"), {120, 9780, 2700, 420}, QStringLiteral("Esporta Cell (formato txt)"),
                           Pulsante());
    EsportaLista = AddButton(QStringLiteral("EsportaLista"), {2940, 9780, 2820, 420},
                             QStringLiteral("Esporta Email  (formato txt)"), Pulsante());
    // The frame starts hidden, and Form_Load shows it once a PDF printer has been found.
    StampaPdf = AddFrame(QStringLiteral("StampaPdf"), {7680, 9645, 900, 660}, QStringLiteral("PDF"),
                         {.font = QStringLiteral("Arial"), .size = 8, .bold = true, .back = GrigioChiaro, .visible = false});
    AbilitaStampaPdf = AddCheckBox(QStringLiteral("AbilitaStampaPdf"), {60, 330, 240, 240}, {}, {.in = StampaPdf});
    Picture1 = AddPictureBox(QStringLiteral("Picture1"), {360, 270, 480, 360}, {.in = StampaPdf, .border = 0});
    Picture1->SetPicture(ui::ThemeIcon(QStringLiteral("ondaris-pdf")).pixmap(24, 24));
    Command6 = AddButton(QStringLiteral("Command6"), {8700, 9780, 420, 420}, QStringLiteral("S"),
                         {.font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = GrigioChiaro,
                          .tip = QStringLiteral("SELEZIONA STAMPANTE PREDEFINITA")});
    Command1 = AddButton(QStringLiteral("Command1"), {9240, 9780, 2400, 420}, QStringLiteral("Stampa Visualizzati"),
                         Pulsante());
    Fine = AddButton(QStringLiteral("Fine"), {13560, 9780, 1500, 420}, QStringLiteral("Esci"), Pulsante());
    // Holds the number of the picked card between the click on a row and ApriScheda; empty means
    // that none is picked.
    Indice = AddTextBox(QStringLiteral("Indice"), {120, 9360, 600, 315}, {}, {.visible = false, .tabStop = false});

    Command2->Click = [this] { Aggiorna_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Ordinamento->Click = [this] {
        core::ScriviVariabileStringa(QString::fromLatin1(kOrdinamento), Ordinamento->Text());
        Aggiorna_Click();
    };
    // Setting the key to 0 drops what is typed, and KeyDown does the same for Delete and
    // Backspace. This keeps typing from turning the sort key into a text that QueryListaClienti
    // does not know.
    Ordinamento->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    Ordinamento->KeyDown = [](int& KeyCode, int) {
        if (KeyCode == ui::vbKeyDelete || KeyCode == ui::vbKeyBack)
            KeyCode = 0;
    };
    // Both flags are stored at each change, since choosing one direction clears the other and
    // Form_Load reads the two separately.
    Crescente->MouseUp = [this](int, int, double, double) {
        core::ScriviVariabileBoolean(QString::fromLatin1(kCrescente), Crescente->Value());
        core::ScriviVariabileBoolean(QString::fromLatin1(kDecrescente), Decrescente->Value());
        Aggiorna_Click();
    };
    Decrescente->MouseUp = [this](int, int, double, double) {
        core::ScriviVariabileBoolean(QString::fromLatin1(kDecrescente), Decrescente->Value());
        core::ScriviVariabileBoolean(QString::fromLatin1(kCrescente), Crescente->Value());
        Aggiorna_Click();
    };
    RigheArt->Click = [this] { RigheArt_Click(); };
    RigheArt->DblClick = [this] { ApriScheda(); };
    RigheArt->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == ui::vbKeyReturn) {
            KeyAscii = 0;
            ApriScheda();
        } else if (KeyAscii == ui::vbKeyEscape) {
            // Escape leaves the grid for the search button and empties Indice, so that ApriScheda
            // has no card to open.
            KeyAscii = 0;
            Command2->SetFocus();
            Indice->SetText(QString());
        }
    };
    RigheArt->LostFocus = [this] { PulisciGriglia(); };
    Picture1->Click = [this] { Picture1_Click(); };
    Command6->Click = [] { ui::Forms::get<core::F_SelezioneStampante>().Show(ui::vbModal); };
    Command1->Click = [this] { Command1_Click(); };
    EsportaLista->Click = [this] { EsportaLista_Click(); };
    EsportaTel->Click = [this] { EsportaTel_Click(); };
    Fine->Click = [this] { Unload(); };
}

F_ElencoAnagrafiche::~F_ElencoAnagrafiche() = default;

void F_ElencoAnagrafiche::Form_Load()
{
    CenterOnScreen(-200);
    try {
        archivio_ = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
    } catch (const db::DbError&) {
    }
    Crescente->SetValue(core::LeggiVariabileBoolean(QString::fromLatin1(kCrescente)));
    Decrescente->SetValue(core::LeggiVariabileBoolean(QString::fromLatin1(kDecrescente)));
    const QString ordinamento = core::LeggiVariabileStringa(QString::fromLatin1(kOrdinamento));
    if (!ordinamento.isEmpty())
        Ordinamento->SetText(ordinamento);
    // With neither direction stored, as before any choice has been made, the list starts in
    // ascending order.
    if (!Crescente->Value() && !Decrescente->Value())
        Crescente->SetValue(true);
    if (Ordinamento->Text().isEmpty())
        Ordinamento->SetText(QStringLiteral("Ragione Sociale"));
    // Command1_Click also tests whether this frame is visible, so without a PDF printer a print
    // never asks for PDF.
    if (core::TrovaStampantePdf())
        StampaPdf->SetVisible(true);
    CaricaComuni_Click();
    CaricaPr_Click();
    // This call comes last because it reads the sort key, the direction and the filters from the
    // controls prepared above.
    Aggiorna_Click();
}

void F_ElencoAnagrafiche::Form_Activate()
{
    // The tip is renewed at each activation, not just at load, so that it follows the printer held
    // in core at that moment. With no printer set, the earlier tip stays.
    if (!core::StampanteDocumenti.IsNull())
        Command1->SetToolTipText(QStringLiteral("Stampa con ") + core::StampanteDocumenti.DeviceName);
}

void F_ElencoAnagrafiche::Form_Unload(int&)
{
    try {
        archivio_.Close();
    } catch (const db::DbError&) {
    }
}

// ---- the list ---------------------------------------------------------------------

void F_ElencoAnagrafiche::Aggiorna_Click()
{
    // The filters are kept apart from the boxes so that the count uses the same values as the
    // list, even if a box is edited later.
    provinciaQuery_ = Provincia->Text();
    comuneQuery_ = Comune->Text();
    // Only Decrescente is passed on: the query sorts in ascending order whenever it is off.
    const QueryElenco q = QueryListaClienti(provinciaQuery_, comuneQuery_, Ordinamento->Text(), Decrescente->Value());
    query_ = q.sql;
    parametri_ = q.parametri;
    AggiornaGriglia_Click();
}

void F_ElencoAnagrafiche::AggiornaGriglia_Click()
{
    RigheArt->SetVisible(false);
    // Keeping just the heading row drops the former list first, so a query that fails leaves an
    // empty grid and not old rows.
    RigheArt->SetRows(1);
    core::Archivio a = core::Archivio::Apri();
    db::Recordset rs;
    if (core::Esegui([&] { rs = a->OpenRecordset(query_, parametri_); })) {
        std::vector<QVariantList> righe;
        bool fine = true;
        core::Esegui([&] { fine = rs.Eof(); });
        while (!fine) {
            // The record is gathered in a local list and added after its last field, so a read
            // that fails halfway adds no partial row.
            core::Esegui([&] {
                QVariantList r;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    r << rs.Fields(i);
                righe.push_back(r);
            });
            // Leaving on a failed move prevents an endless loop; the records read so far are still
            // shown.
            if (!core::Esegui([&] { rs.MoveNext(); }))
                break;
            if (!core::Esegui([&] { fine = rs.Eof(); }))
                break;
        }
        // The records are collected first, so the grid is sized once. Three records give four
        // rows, and record 0 goes into row 1, below the headings.
        RigheArt->SetRows(1 + static_cast<int>(righe.size()));
        for (int r = 0; r < static_cast<int>(righe.size()); ++r)
            for (int c = 0; c < RigheArt->Cols() && c < righe[static_cast<size_t>(r)].size(); ++c)
                RigheArt->SetTextMatrix(r + 1, c, ui::DisplayValue(righe[static_cast<size_t>(r)][c]));
    }
    core::Esegui([&] { rs.Close(); });
    a.Chiudi();
    // The remembered row belonged to the former list. Row 0 makes the next click restore nothing,
    // and emptying Indice keeps a card of that list from being opened.
    core::RigaPrecedente = 0;
    coloreRigaPrecedente_ = 0;
    Indice->SetText(QString());
    // Every second customer gets a grey band: with five customers, rows 2 and 4.
    for (int r = 2; r < RigheArt->Rows(); r += 2)
        ColoraRiga(r);
    RigheArt->SetVisible(true);
    CalcolaAnagraficheTotali();
    DimensionaGriglia_Click();
}

// Counts in the database with the filters kept by Aggiorna_Click, so that method must have run
// first. If the query fails, the total shown is 0.
void F_ElencoAnagrafiche::CalcolaAnagraficheTotali()
{
    const QueryElenco q = QueryConteggioClienti(provinciaQuery_, comuneQuery_);
    qlonglong n = 0;
    core::Archivio a = core::Archivio::Apri();
    db::Recordset rs;
    if (core::Esegui([&] { rs = a->OpenRecordset(q.sql, q.parametri); }))
        core::Esegui([&] {
            if (!rs.Eof())
                n = db::nz(rs.Fields(0), 0).toLongLong();
        });
    core::Esegui([&] { rs.Close(); });
    a.Chiudi();
    Totale->SetCaption(QString::number(n));
}

void F_ElencoAnagrafiche::DimensionaGriglia_Click()
{
    RigheArt->SetVisible(false);
    // One entry for each grid column, in the order of the query's fields; the loop below counts on
    // ten. Column 0 has no title and width 0, which hides Indice from the user while its text can
    // still be read.
    const struct {
        const char* titolo;
        double larghezza;
    } colonne[] = {{nullptr, 0},    {"Codice", 800}, {"Ragione Sociale", 2500}, {"Indirizzo", 2500}, {"Cap", 700},
                   {"Comune", 2000}, {"Pr", 400},    {"Tel.", 1500},            {"Cell.", 1500},     {"Mail", 3000}};
    for (int c = 0; c < 10; ++c) {
        if (colonne[c].titolo)
            RigheArt->SetTextMatrix(0, c, QString::fromLatin1(colonne[c].titolo));
        RigheArt->SetColWidth(c, colonne[c].larghezza);
    }
    RigheArt->SetVisible(true);
}

void F_ElencoAnagrafiche::ColoraRiga(int riga) { DipingiRiga(RigheArt, riga, Grigia); }

void F_ElencoAnagrafiche::PulisciGriglia()
{
    // Row 0 holds the headings and means that no customer is current.
    if (RigheArt->Row() == 0)
        return;
    DipingiRiga(RigheArt, RigheArt->Row(), ui::vbWindowBackground);
}

void F_ElencoAnagrafiche::CaricaComuni_Click()
{
    // The text is set aside and put back around Clear, so reloading the entries does not lose the
    // filter in the box.
    const QString testo = Comune->Text();
    Comune->Clear();
    Comune->SetText(QString());
    Comune->SetText(testo);
    // The list may end with empty entries from VociFiltro; choosing one removes the filter on the
    // town.
    for (const QString& v : LeggiVociFiltro(QStringLiteral("Comune")))
        Comune->AddItem(v);
}

// Works on provinces as CaricaComuni_Click does on towns, and also keeps the text in the box.
void F_ElencoAnagrafiche::CaricaPr_Click()
{
    const QString testo = Provincia->Text();
    Provincia->Clear();
    Provincia->SetText(QString());
    Provincia->SetText(testo);
    for (const QString& v : LeggiVociFiltro(QStringLiteral("Provincia")))
        Provincia->AddItem(v);
}

void F_ElencoAnagrafiche::RigheArt_Click()
{
    const int riga = RigheArt->Row();
    if (riga == 0)
        return;
    core::RigaSelezionata = riga;
    if (core::RigaSelezionata == core::RigaPrecedente && riga > 1)
        return;
    // The row's own colour must be read before the highlight covers it. Clicking row 4 and then
    // row 7 keeps the grey of row 4, paints it back at the second click and highlights row 7.
    const int c = RigheArt->CellBackColorAt(riga, RigheArt->Col());
    DipingiRiga(RigheArt, core::RigaPrecedente, coloreRigaPrecedente_);
    DipingiRiga(RigheArt, riga, Evidenziata);
    // The row number lives in core and its colour in the form; the two must be changed together,
    // or a wrong colour is painted back.
    core::RigaPrecedente = riga;
    coloreRigaPrecedente_ = c;
    // The number comes from the hidden column 0, so it stays right whatever the sort order.
    Indice->SetText(core::TestoNumero(core::Val(RigheArt->TextMatrix(riga, 0))));
}

// Relies on RigheArt_Click having filled Indice. Zero can stand for no choice because the list
// holds only cards with an Indice above 0. The number is read before the list is unloaded.
void F_ElencoAnagrafiche::ApriScheda()
{
    const int n = static_cast<int>(core::Val(Indice->Text()));
    if (n == 0)
        return;
    ApriSchedaCliente(n);
    Unload();
}

// Clears both filters and reloads; the sort key and the direction stay as they are.
void F_ElencoAnagrafiche::Command3_Click()
{
    Provincia->SetText(QString());
    Comune->SetText(QString());
    Aggiorna_Click();
}

// Lets a click on the picture switch the check box beside it.
void F_ElencoAnagrafiche::Picture1_Click()
{
    AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == ui::vbUnchecked ? ui::vbChecked : ui::vbUnchecked);
}

// ---- exports and print --------------------------------------------------------

void F_ElencoAnagrafiche::Esporta(const QString& nomeProposto, int colonna, const QString& messaggio)
{
    ui::CommonDialog dlgDB;
    dlgDB.DialogTitle = QStringLiteral("Seleziona Cartella di destinazione");
    dlgDB.Filter = QStringLiteral("Export (*.txt)|*.txt");
    dlgDB.FileName = nomeProposto;
    dlgDB.InitDir = core::CartellaInizialeDialogo(QStringLiteral("EsportazioneClienti"));
    dlgDB.ShowSave();
    const QString scelto = dlgDB.FileName.trimmed();
    if (scelto != nomeProposto)
        core::RicordaFileDialogo(QStringLiteral("EsportazioneClienti"), scelto);
    // An empty name, or the proposed one unchanged, is taken as a cancel. A chosen file is told
    // apart by its folder, since the proposal is a bare name such as ExportEmail.txt.
    if (scelto.isEmpty() || scelto == nomeProposto) {
        ui::MsgBox(QStringLiteral("Operazione Annullata"), ui::vbInformation);
        return;
    }
    // The question has to come before ScriviEsportazione, which replaces an existing file without
    // asking.
    if (QFileInfo::exists(dlgDB.FileName)
        && ui::MsgBox(QStringLiteral("ATTENZIONE! Esiste un file con lo stesso nome. Sovrascriverlo?"),
                      ui::vbYesNo + ui::vbExclamation)
               != ui::vbYes) {
        ui::MsgBox(QStringLiteral("Procedura Annullata"), ui::vbInformation);
        return;
    }
    QStringList valori;
    // Starts at 1 to skip the headings. The values are those in the grid, so a filter changed
    // since the last search has no effect on the export.
    for (int r = 1; r < RigheArt->Rows(); ++r)
        valori << RigheArt->TextMatrix(r, colonna);
    const EsitoEsportazione esito = ScriviEsportazione(dlgDB.FileName, valori);
    if (!esito.riuscita) {
        ui::MsgBox(esito.descrizione, ui::vbOKOnly);
        return;
    }
    // Counts the lines written, not the customers: if 12 of 20 have an address, it says 12.
    ui::MsgBox(messaggio + QString::number(esito.righe), ui::vbInformation);
}

void F_ElencoAnagrafiche::EsportaLista_Click()
{
    // Column 9 is Email in the query's field order, counted from 0.
    Esporta(QStringLiteral("ExportEmail.txt"), 9, QStringLiteral("Procedura conclusa, n.ro email esportate: "));
}

void F_ElencoAnagrafiche::EsportaTel_Click()
{
    // Column 8 is Cellulare; the Telefono numbers in column 7 are not exported.
    Esporta(QStringLiteral("ExportCell.txt"), 8, QStringLiteral("Procedura conclusa, totale numeri esportati: "));
}

QStringList F_ElencoAnagrafiche::RigheStampa() const
{
    std::vector<QStringList> righe;
    // Starts at 0, unlike the exports, because the headings are handed over with the customers.
    // The hidden column goes along too, recognisable by its width of 0.
    for (int r = 0; r < RigheArt->Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < RigheArt->Cols(); ++c)
            celle << RigheArt->TextMatrix(r, c);
        righe.push_back(celle);
    }
    std::vector<double> larghezze;
    for (int c = 0; c < RigheArt->Cols(); ++c)
        larghezze.push_back(RigheArt->ColWidth(c));
    return RigheStampaElenco(ui::Clock::Today(), Provincia->Text(), Comune->Text(), righe, larghezze,
                             Totale->Caption());
}

void F_ElencoAnagrafiche::Command1_Click()
{
    // The check box counts only while its frame is shown, that is, when Form_Load found a PDF
    // printer.
    const bool pdf = StampaPdf->Visible() && AbilitaStampaPdf->Value() == ui::vbChecked;
    core::StampaGenerica(stampaGen_, QStringLiteral("StampaGenericaPiccola.rpt"), RigheStampa(), pdf);
    core::ScriviLogUtente(QStringLiteral("Stampato elenco anagrafiche"));
}

}  // namespace customers
