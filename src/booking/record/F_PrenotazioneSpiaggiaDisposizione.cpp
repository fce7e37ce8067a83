// The booking window's payments frames laid out: the controls of the payments
// part placed to fit the window's own frames (the part builds only what the
// window has not placed, and wires them all).
//
//   Frame2        the deposit line and grid, the receipt history, the linked
//                 documents (6000 twips wide: the line's fields are as wide as
//                 their grid columns, the history grids one below the other);
//   SSTabSpese    the expense line and grid on its second tab (5400 wide);
//   Frame3        the settlement (3300 wide, one field a row; the settle
//                 buttons over the first row and below the fields);
//   Frame4        the receipt and document panel (its controls within the
//                 4215 twips that the cover's picture hides);
//   FrameCreaDoc  the document to create, painted over the booked places;
//   Frame1        the print kind, "Stampa", the printer and the PDF choice.
#include "booking/record/F_PrenotazioneSpiaggia.h"

#include "platform/ui/Application.h"
#include "platform/ui/Appearance.h"

namespace booking {

using namespace ui;

namespace {
const QString kArial = QStringLiteral("Arial");
QString S(const char* s) { return QString::fromUtf8(s); }
constexpr int Titolo = 0x404040;         // the dark strip of a section title
constexpr int Bianco = 0xFFFFFF;
constexpr int RossoChiaro = 0xC0C0FF;    // the "C" buttons
}  // namespace

void F_PrenotazioneSpiaggia::CostruisciContenutiPagamenti()
{
    const Look campo2{.in = Frame2, .font = kArial, .size = 8};
    const Look titolo2{.in = Frame2, .font = kArial, .size = 8, .bold = true, .back = Titolo, .fore = Bianco};

    // ---- deposits: title strip, entry line, grid -------------------------------------------------
    AddLabel(S("LabelSommeRicevute"), {60, 60, 5865, 225}, S("SOMME RICEVUTE"), titolo2);
    // The index of the deposit row being edited: state of the window, not for the operator.
    AddTextBox(S("IndiceRigaAcconto"), {4680, 45, 1245, 255}, QString(),
               {.in = Frame2, .font = kArial, .size = 8, .visible = false, .tabStop = false});
    AddTextBox(S("DataAcconto"), {60, 330, 1095, 285}, QString(), campo2);
    AddComboBox(S("DescrizioneAcconto"), {1155, 330, 1365, 285}, QString(),
                {.in = Frame2, .font = kArial, .size = 8, .style = vbComboDropdown});
    AddTextBox(S("ImportoAcconto"), {2520, 330, 1020, 285}, QString(), campo2);
    AddComboBox(S("TipoPagamentoAcconto"), {3540, 330, 1635, 285}, QString(),
                {.in = Frame2, .font = kArial, .size = 8, .style = vbComboDropdown});
    AddButton(S("RegistraAcconto"), {5175, 330, 375, 285}, S("»"),
              {.in = Frame2, .font = kArial, .size = 9, .bold = true});
    AddButton(S("C_GrigliaAcconti"), {5550, 330, 375, 285}, S("C"),
              {.in = Frame2, .font = kArial, .size = 8, .bold = true, .back = RossoChiaro});
    AddFlexGrid(S("GrigliaAcconto"), {60, 630, 5865, 1410}, 1, 5, campo2);

    // ---- receipt history and linked documents, one below the other ------------------------------
    AddLabel(S("LabelStoricoScontrini"), {60, 2100, 5865, 225}, S(" STORICO SCONTRINI"), titolo2);
    AddFlexGrid(S("GrigliaScontrino"), {60, 2340, 5865, 825}, 0, 6, campo2);
    AddLabel(S("LabelStoricoDocumenti"), {60, 3225, 5865, 225}, S(" STORICO DOCUMENTI"), titolo2);
    AddFlexGrid(S("GrigliaDocumentiCollegati"), {60, 3465, 5865, 825}, 0, 4, campo2);

    // ---- expenses (second tab; places from the tab control's top) -----------------------------
    QWidget* spese = SSTabSpese->Page(1);
    const Look campoS{.in = spese, .font = kArial, .size = 8};
    AddTextBox(S("DataSpesa"), {60, 450, 1095, 285}, QString(), campoS);
    AddTextBox(S("DescrizioneSpesa"), {1155, 450, 2250, 285}, QString(), campoS);
    AddTextBox(S("ImportoSpesa"), {3405, 450, 1185, 285}, QString(), campoS);
    AddButton(S("RegistraSpesa"), {4590, 450, 375, 285}, S("»"), {.in = spese, .font = kArial, .size = 9, .bold = true});
    AddButton(S("C_GrigliaSpese"), {4965, 450, 375, 285}, S("C"),
              {.in = spese, .font = kArial, .size = 8, .bold = true, .back = RossoChiaro});
    AddTextBox(S("IndiceRigaSpesa"), {0, 0, 100, 100}, QString(), {.in = spese, .visible = false});
    AddFlexGrid(S("GrigliaSpesa"), {60, 780, 5280, 1410}, 1, 4, campoS);

    // ---- settlement -------------------------------------------------------------------------------
    // The rectangle behind the settlement's fields.
    AddShape(S("Shape15"), {60, 90, 3180, 1170}, {.in = Frame3, .backStyle = vbOpaque})->widget()->lower();
    AddButton(S("CSaldato"), {2880, 150, 300, 315}, S("C"),
              {.in = Frame3, .font = kArial, .size = 8, .bold = true, .back = RossoChiaro});
    AddButton(S("SaldaPrenotazione"), {120, 128, 3060, 360}, S("SALDA  PRENOTAZIONE ..."),
              {.in = Frame3, .font = kArial, .size = 8, .bold = true});
    AddButton(S("SaldaConScontirno"), {120, 1365, 3060, 360}, S("SALDA ED EMETTI SCONTRINO ..."),
              {.in = Frame3, .font = kArial, .size = 8, .bold = true, .visible = false});

    // ---- receipt and document panel ------------------------------------------------------------
    const Look p4{.in = Frame4, .font = kArial, .size = 8, .bold = true};
    AddLabel(S("TipoEdImportoDaEmettere"), {90, 60, 4095, 225}, S("Importo Documento / Scontrino da emettere ..."), p4);
    // The two kinds of amount to issue are push buttons, the chosen one held down.
    Look p4Pulsante = p4;
    p4Pulsante.style = vbButtonGraphical;
    AddOptionButton(S("EmettiAcconto"), {60, 330, 1245, 375}, S("ACCONTO"), p4Pulsante);
    AddOptionButton(S("EmettiSaldo"), {1320, 330, 960, 375}, S("SALDO"), p4Pulsante);
    AddTextBox(S("ImportoRicevutaDaEmettere"), {2295, 330, 900, 375}, QString(),
               {.in = Frame4, .font = kArial, .size = 9, .bold = true});
    AddButton(S("AnnullaScontrinoDoc"), {3210, 330, 975, 375}, S("ANNULLA"), p4);
    SetThemePicture(*AddButton(S("EmettiDocumento"), {60, 750, 2235, 750}, S("Crea Documento..."), p4),
                    S("x-office-document"), 32);
    SetThemePicture(*AddButton(S("EmettiScontrino"), {2310, 750, 1875, 750}, S("Emetti Scontrino..."), p4),
                    S("printer"), 32);

    // ---- the document to create --------------------------------------------------------------------
    const Look d{.in = FrameCreaDoc, .font = kArial, .size = 8};
    const Look dl{.in = FrameCreaDoc, .font = kArial, .size = 8, .bold = true};
    AddLabel(S("LabelNewDocumento"), {60, 390, 1395, 240}, S("Tipo Documento:"), dl);
    AddComboBox(S("NewDocumento"), {1500, 360, 1980, 315}, QString(), d);
    AddLabel(S("LabelNewData"), {60, 810, 1395, 240}, S("Data:"), dl);
    AddTextBox(S("NewData"), {1500, 780, 1200, 315}, QString(), d);
    AddLabel(S("LabelNewNroDoc"), {2820, 810, 420, 240}, S("N°:"), dl);
    AddTextBox(S("NewNroDoc"), {3240, 780, 900, 315}, QString(), d);
    AddCheckBox(S("RiportaDettaglioAcconti"), {1500, 1200, 2640, 300}, S("Riepilogo Acconti"), dl);
    AddButton(S("TrasformaIn"), {4260, 360, 1620, 495}, S("Crea Documento"), dl);
    AddButton(S("Command16"), {4260, 960, 1620, 495}, S("Chiudi"), dl);

    // ---- prints -------------------------------------------------------------------------------------
    const Look p1{.in = Frame1, .font = kArial, .size = 8, .bold = true};
    // "Stampa Note su Contratto" (the part's) takes the row above "Stampa".
    AddLabel(S("Label31"), {90, 90, 1950, 225}, S("TIPO DI STAMPA"), p1);
    AddComboBox(S("TipoStampa"), {90, 330, 1950, 315}, QString(), {.in = Frame1, .font = kArial, .size = 8});
    AddButton(S("Command17"), {2070, 330, 315, 315}, S("S"), p1);
    AddButton(S("Command19"), {90, 900, 2295, 285}, S("Stampa"), {.in = Frame1, .font = kArial, .size = 9, .bold = true});
    Frame* pdf = AddFrame(S("StampaPdf"), {2430, 60, 555, 1125}, S("PDF"), p1);
    AddCheckBox(S("AbilitaStampaPdf"), {150, 300, 285, 255}, QString(), {.in = pdf});
    AddPictureBox(S("Picture1"), {60, 630, 435, 435}, {.in = pdf, .border = 0})
        ->SetPicture(ui::ThemeIcon(S("ondaris-pdf")).pixmap(29, 29));
}

}  // namespace booking
