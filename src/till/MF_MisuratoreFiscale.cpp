/*
 * Runs the till window that composes a receipt line by line, stores it, sends it to the fiscal
 * register and edits the register's settings. The same form serves three modes, chosen by
 * core::ModoMisuratoreFiscale before it loads. The grid is the one place where receipt lines live:
 * the entry row feeds it through AggiungiRiga, and totals, storing and sending read it back.
 * Issuing goes in a fixed order: check, store in the archive with a note on disk, transmit, then
 * either close the note or remove the stored receipt. The result reaches the caller through
 * core::EsitoMisuratoreFiscale, which must be set before the window closes.
 */
#include "till/MF_MisuratoreFiscale.h"

#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "till/RigheScontrino.h"
#include "till/Scontrino.h"
#include "till/ScontriniEmessi.h"
#include "till/ScontriniInSospeso.h"

#include <QPointer>

namespace till {

using namespace ui;

namespace {

// Form_Load compares the global mode with these texts. A value that matches neither of the other
// two gets the receipt layout, but Form_QueryUnload sets the cancelled outcome just for this exact
// one.
const QString ModoScontrino = QStringLiteral("SCONTRINO");
const QString ModoConfigurazione = QStringLiteral("CONFIGURAZIONE");
const QString ModoVisibile = QStringLiteral("VISIBILE");
constexpr int ColoreRimozione = 192;        // dark red
constexpr int SfondoRimozione = 0xC8D0D4;   // grey
// Marks columns 1 to 7 of a line while its removal is being asked about.
constexpr int SfondoEvidenziato = 0x80FFFF;
// The message line's text; the whole reason comes in a box.
const QString MessaggioNotaRifiutata =
    QStringLiteral("SCONTRINO NON STAMPATO: IMPOSSIBILE SCRIVERE LA NOTA DELLO SCONTRINO IN CORSO");

// Combos that change only by picking an entry of their list.
void SoloDallaLista(ui::ComboBox* c)
{
    // The key comes by reference, and 0 drops it. The other key filters of this form work the same
    // way.
    c->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
}

}  // namespace

// Builds every control, then connects the events, then lays out the grid. A frame has to exist
// before the controls that name it as container. Most handlers are connected after the starting
// values are set, so the SetListIndex and SetValue calls in here run none of them.
MF_MisuratoreFiscale::MF_MisuratoreFiscale() : Form(QStringLiteral("MF_MisuratoreFiscale"))
{
    SetCaption(QStringLiteral("Misuratore Fiscale"));
    SetBorderStyle(vbFixedSingle);
    SetMaxButton(false);
    SetClientSize(9500, 13000);

    // ---- receipt frame ----
    ProvaScontrino = AddFrame(QStringLiteral("ProvaScontrino"), {120, 120, 9000, 6500});
    const ui::Look in{.in = ProvaScontrino};
    const ui::Look titolo{.in = ProvaScontrino, .bold = true};
    AddLabel(QStringLiteral("Label1"), {120, 240, 4200, 255}, QStringLiteral("Descrizione"), titolo);
    AddLabel(QStringLiteral("Label2"), {4380, 240, 900, 255}, QStringLiteral("Q.tà"), titolo);
    AddLabel(QStringLiteral("Label3"), {5340, 240, 1200, 255}, QStringLiteral("Prezzo"), titolo);
    AddLabel(QStringLiteral("Label4"), {6600, 240, 600, 255}, QStringLiteral("Rep"), titolo);
    Descrizione = AddTextBox(QStringLiteral("Descrizione"), {120, 480, 4200, 315}, {}, {.in = ProvaScontrino, .maxLength = 100});
    Quantita = AddTextBox(QStringLiteral("Quantita"), {4380, 480, 900, 315}, {},
                          {.in = ProvaScontrino, .align = vbCenter, .maxLength = 10});
    PrezzoUnitario = AddTextBox(QStringLiteral("PrezzoUnitario"), {5340, 480, 1200, 315}, {},
                                {.in = ProvaScontrino, .align = vbRightJustify, .maxLength = 12});
    // Lies hidden under Reparto, in the same rectangle. The operator types a department; a rate
    // arrives here from PreparaScontrino, and Add_Click passes both to AggiungiRiga.
    Iva = AddTextBox(QStringLiteral("Iva"), {6600, 480, 600, 315}, {}, {.in = ProvaScontrino, .visible = false});
    Reparto = AddTextBox(QStringLiteral("Reparto"), {6600, 480, 600, 315}, {},
                         {.in = ProvaScontrino, .align = vbCenter, .maxLength = 2});
    Insert = AddButton(QStringLiteral("Insert"), {7260, 450, 495, 375}, QStringLiteral("+"),
                       {.in = ProvaScontrino, .size = 12, .bold = true});
    // The single starting row is the header, so Rows() == 1 means a receipt without lines and line
    // numbers start from 1.
    Scontrino = AddFlexGrid(QStringLiteral("Scontrino"), {120, 900, 8700, 3000}, 1, 10,
                            {.in = ProvaScontrino, .bold = true});
    Messaggio = AddTextBox(QStringLiteral("Messaggio"), {120, 3960, 8700, 315}, {},
                           {.in = ProvaScontrino, .fore = 0x0000FF, .locked = true, .visible = false});
    Intestazione = AddCheckBox(QStringLiteral("Intestazione"), {120, 4380, 600, 375}, QStringLiteral("CF"),
                               {.in = ProvaScontrino, .bold = true, .style = vbButtonGraphical,
                                .tip = QStringLiteral("CODICE FISCALE / PARTITA IVA")});
    DatiCliente = AddFrame(QStringLiteral("DatiCliente"), {780, 4320, 4000, 675},
                           QStringLiteral("STAMPA CODICE FISCALE / PARTITA IVA"), {.in = ProvaScontrino, .visible = false});
    // Sixteen characters hold a whole codice fiscale; a partita IVA, with its eleven digits, fits
    // too.
    RigaCFPIva = AddTextBox(QStringLiteral("RigaCFPIva"), {120, 270, 3700, 315}, {}, {.in = DatiCliente, .maxLength = 16});
    esci = AddButton(QStringLiteral("esci"), {7200, 4380, 1620, 495}, QStringLiteral("ANNULLA / ESCI"), in);
    // This hidden box and the next two carry the caller's data to MemorizzaScontrinoEmesso. A
    // value above zero here marks the receipt as linked to a record and therefore to be stored.
    IndiceAssociato = AddTextBox(QStringLiteral("IndiceAssociato"), {0, 0, 100, 100}, {}, {.in = ProvaScontrino, .visible = false});
    TipoScontrino = AddTextBox(QStringLiteral("TipoScontrino"), {0, 0, 100, 100}, {}, {.in = ProvaScontrino, .visible = false});
    DescrizionePerScontrino = AddTextBox(QStringLiteral("DescrizionePerScontrino"), {0, 0, 100, 100}, {},
                                         {.in = ProvaScontrino, .visible = false});
    CalcolaTotaleScontrino = AddButton(QStringLiteral("CalcolaTotaleScontrino"), {0, 0, 100, 100}, {},
                                       {.in = ProvaScontrino, .visible = false});

    // ---- service commands ----
    FrameComandiElemantari = AddFrame(QStringLiteral("FrameComandiElemantari"), {120, 5040, 8700, 1300}, {},
                                      {.in = ProvaScontrino, .visible = false});
    const ui::Look sc{.in = FrameComandiElemantari};
    Add = AddButton(QStringLiteral("Add"), {120, 240, 1300, 435}, QStringLiteral("ADD"), sc);
    NuovaRiga = AddButton(QStringLiteral("NuovaRiga"), {1500, 240, 1500, 435}, QStringLiteral("NUOVA RIGA"), sc);
    StampaScontrino = AddButton(QStringLiteral("StampaScontrino"), {3080, 240, 1900, 435}, QStringLiteral("STAMPA SCONTRINO"), sc);
    NuovoScontrino = AddButton(QStringLiteral("NuovoScontrino"), {5060, 240, 1900, 435}, QStringLiteral("NUOVO SCONTRINO"), sc);
    MostraConfigurazioni = AddButton(QStringLiteral("MostraConfigurazioni"), {120, 760, 2500, 435},
                                     QStringLiteral("APRI CONFIGURAZIONE"), sc);
    // Shares its place with MostraConfigurazioni. The two click handlers swap their visibility, so
    // one of them shows at a time.
    ChiudiConfigurazione = AddButton(QStringLiteral("ChiudiConfigurazione"), {120, 760, 2500, 435},
                                     QStringLiteral("CHIUDI CONFIGURAZIONE"), {.in = FrameComandiElemantari, .visible = false});
    // More than a display: Insert_Click and PreparaScontrino read "OK" from here to learn whether
    // Add_Click took the line. Changing the text means changing it in those places too.
    EsitoAdd = AddTextBox(QStringLiteral("EsitoAdd"), {2700, 800, 800, 315}, {}, {.in = FrameComandiElemantari, .locked = true});
    TotaleScontrinoBis = AddTextBox(QStringLiteral("TotaleScontrinoBis"), {3580, 800, 1500, 315}, {},
                                    {.in = FrameComandiElemantari, .align = vbRightJustify, .locked = true});

    // ---- receipt commands ----
    ComandiEmissioneScontrino = AddFrame(QStringLiteral("ComandiEmissioneScontrino"), {120, 5040, 8700, 1300}, {},
                                         {.in = ProvaScontrino, .visible = false});
    // This frame occupies the same rectangle as FrameComandiElemantari. Form_Load shows one and
    // hides the other according to the mode.
    const ui::Look ec{.in = ComandiEmissioneScontrino};
    AddLabel(QStringLiteral("Label5"), {120, 200, 1800, 255}, QStringLiteral("Data Registrazione:"), ec);
    DataRegistrazioneScontrino = AddTextBox(QStringLiteral("DataRegistrazioneScontrino"), {120, 460, 1400, 315}, {},
                                            {.in = ComandiEmissioneScontrino, .align = vbCenter, .maxLength = 10});
    AddLabel(QStringLiteral("Label6"), {1620, 200, 2200, 255}, QStringLiteral("Pagamento:"), ec);
    TipoDiPagamento = AddComboBox(QStringLiteral("TipoDiPagamento"), {1620, 460, 2300, 315}, {},
                                  {.in = ComandiEmissioneScontrino, .style = vbComboDropdownList});
    AddLabel(QStringLiteral("Label7"), {4000, 200, 1300, 255}, QStringLiteral("Totale:"), ec);
    TotaleScontrino = AddTextBox(QStringLiteral("TotaleScontrino"), {4000, 460, 1300, 315}, {},
                                 {.in = ComandiEmissioneScontrino, .bold = true, .align = vbRightJustify, .locked = true});
    // A second pointer to the same box, not another control.
    TotaleScontrinoVisto = TotaleScontrino;
    AddLabel(QStringLiteral("Label8"), {5380, 200, 1300, 255}, QStringLiteral("Contanti:"), ec);
    TotaleContanti = AddTextBox(QStringLiteral("TotaleContanti"), {5380, 460, 1300, 315}, {},
                                {.in = ComandiEmissioneScontrino, .align = vbRightJustify, .maxLength = 8});
    AddLabel(QStringLiteral("Label9"), {6760, 200, 1300, 255}, QStringLiteral("Resto:"), ec);
    TotaleResto = AddTextBox(QStringLiteral("TotaleResto"), {6760, 460, 1300, 315}, {},
                             {.in = ComandiEmissioneScontrino, .align = vbRightJustify, .locked = true});
    EmettiScontrinoFiscale = AddButton(QStringLiteral("EmettiScontrinoFiscale"), {120, 840, 3000, 375},
                                       QStringLiteral("STAMPA SCONTRINO"), {.in = ComandiEmissioneScontrino, .bold = true});
    RegistraScontrino = AddButton(QStringLiteral("RegistraScontrino"), {3200, 840, 2400, 375},
                                  QStringLiteral("« REGISTRA SOLO »"), ec);
    // The chosen text itself goes to TrasmettiScontrino, and TipoDiPagamento_Click compares it
    // with "CONTANTE", so rewording an entry changes behaviour and not just the display.
    for (const char* p : {"CONTANTE", "ASSEGNO", "CARTA ELETTRONICA", "PAGAMENTO GENERICO"})
        TipoDiPagamento->AddItem(QString::fromLatin1(p));
    TipoDiPagamento->SetListIndex(0);

    // ---- settings frame ----
    Configurazione = AddFrame(QStringLiteral("Configurazione"), {120, 6720, 9000, 5640}, QStringLiteral("CONFIGURAZIONE"),
                              {.visible = false});
    const ui::Look cf{.in = Configurazione};
    AddLabel(QStringLiteral("Label10"), {120, 300, 1100, 255}, QStringLiteral("Protocollo:"), cf);
    ModelloMisuratoreFiscale = AddComboBox(QStringLiteral("ModelloMisuratoreFiscale"), {1240, 270, 1800, 315}, {}, cf);
    // StampaScontrino_Click compares the combo's text with this same constant and refuses to print
    // on any other value.
    ModelloMisuratoreFiscale->AddItem(ProtocolloXonXoff);
    VerificaEsitoComunicazione = AddCheckBox(
        QStringLiteral("VerificaEsitoComunicazione"), {3200, 270, 5600, 315},
        QStringLiteral("Verifica Esito Comunicazione     (compatibile solo con alcuni modelli)"), cf);
    AperturaCassetto = AddCheckBox(QStringLiteral("AperturaCassetto"), {3200, 600, 3600, 315},
                                   QStringLiteral("Apertura Cassetto Automatica"), cf);
    FIvaRep = AddFrame(QStringLiteral("FIvaRep"), {120, 960, 8760, 1000}, QStringLiteral("Iva » Reparto/PLU"), cf);
    AddLabel(QStringLiteral("Label11"), {120, 280, 2000, 255}, QStringLiteral("Iva:"), {.in = FIvaRep});
    AddLabel(QStringLiteral("Label12"), {120, 620, 2000, 255}, QStringLiteral("Reparto/PLU Associato:"), {.in = FIvaRep});
    // Ten pairs, each rate above its department; the index ties the two together and is also the
    // position in the saved table. With a step of 640 the last pair starts at 2200 + 9 * 640 =
    // 7960 and ends at 8560, inside the 8760 of the frame. The handlers capture i by value, so
    // each keeps its own column.
    for (int i = 0; i < 10; ++i) {
        IvaRep[i] = AddTextBox(QStringLiteral("IvaRep"), {2200 + i * 640, 250, 600, 315}, {},
                               {.in = FIvaRep, .align = vbCenter}, i);
        Rep[i] = AddTextBox(QStringLiteral("Rep"), {2200 + i * 640, 590, 600, 315}, {}, {.in = FIvaRep, .align = vbCenter}, i);
        IvaRep[i]->LostFocus = [this, i] { IvaRep_LostFocus(i); };
        Rep[i]->LostFocus = [this, i] { Rep_LostFocus(i); };
    }
    UsaConfigurazioneAvanzata = AddCheckBox(QStringLiteral("UsaConfigurazioneAvanzata"), {120, 2060, 4000, 315},
                                            QStringLiteral("USA CONFIGURAZIONE AVANZATA"), cf);
    FrameConfigurazioneAvanzata = AddFrame(QStringLiteral("FrameConfigurazioneAvanzata"), {120, 2400, 8760, 1150},
                                           QStringLiteral("Configurazione Avanzata"), {.in = Configurazione, .visible = false});
    // Each of the three choices has a frame of its own, which keeps the option buttons of one
    // group from clearing those of another.
    auto* gq = AddFrame(QStringLiteral("FrameSDQ"), {120, 240, 2700, 800}, QStringLiteral("Separatore decimali quantità"),
                        {.in = FrameConfigurazioneAvanzata});
    SDQ_Punto = AddOptionButton(QStringLiteral("SDQ_Punto"), {120, 300, 1200, 315}, QStringLiteral("punto"), {.in = gq});
    SDQ_Virgola = AddOptionButton(QStringLiteral("SDQ_Virgola"), {1320, 300, 1200, 315}, QStringLiteral("virgola"), {.in = gq});
    auto* gp = AddFrame(QStringLiteral("FrameSDP"), {2940, 240, 3300, 800}, QStringLiteral("Separtatore decimali prezzo"),
                        {.in = FrameConfigurazioneAvanzata});
    SDP_Nessuno = AddOptionButton(QStringLiteral("SDP_Nessuno"), {120, 300, 1050, 315}, QStringLiteral("nessuno"), {.in = gp});
    SDP_Punto = AddOptionButton(QStringLiteral("SDP_Punto"), {1170, 300, 1000, 315}, QStringLiteral("punto"), {.in = gp});
    SDP_Virgola = AddOptionButton(QStringLiteral("SDP_Virgola"), {2170, 300, 1050, 315}, QStringLiteral("virgola"), {.in = gp});
    auto* gt = AddFrame(QStringLiteral("FrameTotalizzatore"), {6360, 240, 2280, 800}, QStringLiteral("Totalizzatore"),
                        {.in = FrameConfigurazioneAvanzata});
    TotalizzatoreReparto = AddOptionButton(QStringLiteral("TotalizzatoreReparto"), {120, 300, 1100, 315},
                                           QStringLiteral("Reparto"), {.in = gt});
    TotalizzatorePlu = AddOptionButton(QStringLiteral("TotalizzatorePlu"), {1220, 300, 900, 315}, QStringLiteral("Plu"), {.in = gt});
    // These three starting choices are the ones ImpostazioniCorrenti reads as code 0.
    SDQ_Punto->SetValue(true);
    SDP_Nessuno->SetValue(true);
    TotalizzatoreReparto->SetValue(true);

    CollegamentoConMF = AddFrame(QStringLiteral("CollegamentoConMF"), {120, 3640, 8760, 1290}, QStringLiteral("COLLEGAMENTO "), cf);
    const ui::Look cl{.in = CollegamentoConMF};
    UtilizzaPortaSeriale = AddCheckBox(QStringLiteral("UtilizzaPortaSeriale"), {120, 280, 3000, 315},
                                       QStringLiteral("UTILIZZA PORTA SERIALE"), cl);
    UtilizzaPortaSeriale->SetValue(1);
    // Each label stands whole above its combo.
    const auto combo = [&](const char* nome, const char* etichetta, double left, double width, const QStringList& voci) {
        AddLabel(QStringLiteral("L") + QString::fromLatin1(nome), {left, 600, width, 255}, QString::fromUtf8(etichetta), cl);
        auto* c = AddComboBox(QString::fromLatin1(nome), {left, 870, width, 315}, {}, cl);
        for (const QString& v : voci)
            c->AddItem(v);
        // Typing is dropped, yet MostraImpostazioni can still put the saved value in through
        // SetText.
        SoloDallaLista(c);
        return c;
    };
    QStringList porte;
    for (int i = 1; i <= 22; ++i)
        porte << QString::number(i);
    // Labels above the combos of the link, the row under the port check box.
    PortaCom = combo("PortaCom", "PORTA:", 120, 800, porte);
    BaudRate = combo("BaudRate", "BAUD RATE:", 1040, 1100,
                     {"300", "600", "1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
    Parita = combo("Parita", "PARITA':", 2260, 900, {"N", "P", "O"});
    DataBit = combo("DataBit", "DATA BIT:", 3280, 900, {"4", "5", "6", "7", "8"});
    StopBib = combo("StopBib", "STOP BIT:", 4300, 900, {"1", "1.5", "2"});
    // The position in this list is what gets saved: No is 0, XonXoff 1, RTS 2, RTS/XonXoff 3.
    // Reordering or inserting entries would give another meaning to settings already stored.
    FlowControl = combo("FlowControl", "SLOW CONTROL:", 5320, 1500, {"No", "XonXoff", "RTS", "RTS/XonXoff"});
    // Holds that position as text. FlowControl_Click writes it and ImpostazioniCorrenti reads it,
    // rather than the combo.
    FlowControl_N = AddTextBox(QStringLiteral("FlowControl_N"), {0, 0, 100, 100}, QStringLiteral("0"),
                               {.in = CollegamentoConMF, .locked = true, .visible = false});
    MemorizzaParametri = AddButton(QStringLiteral("MemorizzaParametri"), {120, 5040, 5000, 435},
                                   QStringLiteral("MEMORIZZA CONFIGURAZIONE  ED  ESCI"), {.in = Configurazione, .bold = true});
    // Hidden; Form_Load runs its handler directly each time the window loads.
    CaricaParametri = AddButton(QStringLiteral("CaricaParametri"), {5300, 5040, 2500, 435}, QStringLiteral("CARICA CONFIGURAZIONE"),
                                {.in = Configurazione, .visible = false});

    // ---- events ----
    Insert->Click = [this] { Insert_Click(); };
    Add->Click = [this] { Add_Click(); };
    NuovaRiga->Click = [this] { NuovaRiga_Click(); };
    NuovoScontrino->Click = [this] { NuovoScontrino_Click(); };
    CalcolaTotaleScontrino->Click = [this] { CalcolaTotaleScontrino_Click(); };
    StampaScontrino->Click = [this] { StampaScontrino_Click(); };
    EmettiScontrinoFiscale->Click = [this] { EmettiScontrinoFiscale_Click(); };
    RegistraScontrino->Click = [this] { RegistraScontrino_Click(); };
    esci->Click = [this] { esci_Click(); };
    CaricaParametri->Click = [this] { CaricaParametri_Click(); };
    MemorizzaParametri->Click = [this] { MemorizzaParametri_Click(); };
    MostraConfigurazioni->Click = [this] { MostraConfigurazioni_Click(); };
    ChiudiConfigurazione->Click = [this] { ChiudiConfigurazione_Click(); };
    UsaConfigurazioneAvanzata->Click = [this] { UsaConfigurazioneAvanzata_Click(); };
    FlowControl->Click = [this] { FlowControl_Click(); };
    Scontrino->Click = [this] { Scontrino_Click(); };
    TipoDiPagamento->Click = [this] { TipoDiPagamento_Click(); };
    TotaleContanti->Change = [this] { TotaleContanti_Change(); };
    TotaleContanti->LostFocus = [this] { TotaleContanti_LostFocus(); };
    TotaleContanti->KeyPress = [this](int& k) { TotaleContanti_KeyPress(k); };
    // Selects the whole amount so that typing replaces it. The centred alignment lasts while the
    // box has the focus; TotaleContanti_LostFocus sets it back to the right.
    TotaleContanti->GotFocus = [this] {
        TotaleContanti->SetAlignment(vbCenter);
        TotaleContanti->SetSelStart(0);
        TotaleContanti->SetSelLength(static_cast<int>(TotaleContanti->Text().size()));
    };
    DataRegistrazioneScontrino->GotFocus = [this] {
        DataRegistrazioneScontrino->SetSelStart(0);
        DataRegistrazioneScontrino->SetSelLength(static_cast<int>(DataRegistrazioneScontrino->Text().size()));
    };
    DataRegistrazioneScontrino->LostFocus = [this] { DataRegistrazioneScontrino_LostFocus(); };
    Intestazione->Click = [this] { Intestazione_Click(); };
    Messaggio->Change = [this] { Messaggio_Change(); };
    // Copies the total into the service frame's box, so code that changes the total has one box to
    // write.
    TotaleScontrino->Change = [this] { TotaleScontrinoBis->SetText(TotaleScontrino->Text()); };

    // Key filters of the entry row.
    const auto numerico = [](int& k) {
        // A typed point becomes a comma, so 12.5 is entered as 12,5. Besides digits, backspace (8)
        // and the minus sign pass; other keys are dropped.
        if (k == '.' || k == ',')
            k = ',';
        else if (!(k >= '0' && k <= '9') && k != 8 && k != '-')
            k = 0;
    };
    // Enter walks through the row: description, quantity, price, department, then the "+" button,
    // after which Insert_Click brings the focus back to the description. The key is zeroed so that
    // the box itself does not handle Enter as well.
    Descrizione->KeyPress = [this](int& k) { if (k == 13) { k = 0; Quantita->SetFocus(); } };
    Quantita->KeyPress = [this, numerico](int& k) { if (k == 13) { k = 0; PrezzoUnitario->SetFocus(); return; } numerico(k); };
    PrezzoUnitario->KeyPress = [this, numerico](int& k) { if (k == 13) { k = 0; Reparto->SetFocus(); return; } numerico(k); };
    Reparto->KeyPress = [this](int& k) {
        if (k == 13) { k = 0; Insert->SetFocus(); return; }
        if (!(k >= '0' && k <= '9') && k != 8)
            k = 0;
    };
    // Gives the grid its header and column widths. It reads the widths of the entry boxes, so it
    // must come after they are created.
    NuovoScontrino_Click();
}

// Fits the window around one frame, leaving 600 below it and 200 to its right. For ProvaScontrino
// this gives 120 + 6500 + 600 = 7220 by 9000 + 120 + 200 = 9320. The frame's position counts, so a
// frame that has to move must be moved before this call.
void MF_MisuratoreFiscale::dimensionaA(ui::Frame* frame)
{
    SetHeight(frame->Top() + frame->Height() + 600);
    SetWidth(frame->Width() + frame->Left() + 200);
}

// Resets the state left by an earlier use, arranges the frames for the mode and loads the saved
// settings. It blanks boxes that PreparaScontrino fills, so the caller's data must be written
// after it has run.
void MF_MisuratoreFiscale::Form_Load()
{
    IndiceAssociato->SetText({});
    TipoScontrino->SetText({});
    DataRegistrazioneScontrino->SetText(core::TestoData(ui::Clock::Today()));
    DescrizionePerScontrino->SetText(QStringLiteral("Scontrino"));
    TotaleScontrino->SetText({});
    TotaleContanti->SetText({});
    TotaleResto->SetText({});
    // A fresh window has no outcome yet: nothing of an earlier use is reported.
    core::EsitoMisuratoreFiscale.clear();
    ScontrinoMemorizzato = 0;
    SoloMemorizzazione = false;
    // Until chiudi sets this, closing a receipt window counts as a cancellation.
    esitoImpostato_ = false;
    // Kept as a copy: a caller that later sets the global for another window does not change how
    // this one behaves when it closes.
    modo_ = core::ModoMisuratoreFiscale;
    if (modo_ == ModoConfigurazione) {
        // Moved before the sizing: from its original Top of 6720 the window would come out 6720 +
        // 5640 + 600 = 12960 high instead of 6360.
        Configurazione->Move(ProvaScontrino->Left(), ProvaScontrino->Top());
        dimensionaA(Configurazione);
        Configurazione->SetVisible(true);
        Configurazione->ZOrder(0);
        ProvaScontrino->SetVisible(false);
    } else if (modo_ == ModoVisibile) {
        dimensionaA(ProvaScontrino);
        ProvaScontrino->SetVisible(true);
        FrameComandiElemantari->SetVisible(true);
        ComandiEmissioneScontrino->SetVisible(false);
        Configurazione->SetVisible(false);
    } else {
        // The receipt layout, which also takes any mode text not recognised above.
        dimensionaA(ProvaScontrino);
        ProvaScontrino->SetVisible(true);
        Configurazione->SetVisible(false);
        FrameComandiElemantari->SetVisible(false);
        ComandiEmissioneScontrino->SetVisible(true);
    }
    CenterOnScreen(-200);
    // ChiudiConfigurazione_Click returns to this size after the settings have widened the window.
    AltezzaFinestra = Height();
    LarghezzaFinestra = Width();
    if (modo_ == ModoVisibile)
        NuovoScontrino_Click();
    // Comes last because it clears the message line and then writes there any error met while
    // loading the settings.
    CaricaParametri_Click();
}

// Runs for every way of closing. After an issued or registered receipt memorizzato_ is already 0,
// so rilascia removes nothing; for an abandoned one it takes the stored receipt out of the
// archive. lasciaNota has to follow, since a successful rilascia clears nota_ and what remains
// there is a note still pending.
void MF_MisuratoreFiscale::Form_QueryUnload(int&, int)
{
    // Leaving a receipt by any other way than its buttons cancels it.
    if (modo_ == ModoScontrino && !esitoImpostato_)
        core::EsitoMisuratoreFiscale = QStringLiteral("ANNULLA SCONTRINO");
    if (!rilascioTentato_)
        rilascia();
    lasciaNota();
}

// For closings whose outcome is already decided: set core::EsitoMisuratoreFiscale first, then call
// this. The flag goes up before Unload, otherwise Form_QueryUnload would overwrite the outcome
// with the cancellation.
void MF_MisuratoreFiscale::chiudi()
{
    esitoImpostato_ = true;
    Unload();
}

// ---- receipt lines ----------------------------------------------------------

void MF_MisuratoreFiscale::NuovoScontrino_Click()
{
    ui::FlexGrid& g = *Scontrino;
    // Cutting the grid to its header is what discards the previous receipt's lines.
    g.SetRows(1);
    g.SetCols(10);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    static const char* titoli[] = {"Tipo", "Operazione", "Descrizione", "Q.tà MF", "Q.tà", "Prezzo MF", "Prezzo", "Rep", "", ""};
    for (int c = 0; c < 10; ++c)
        g.SetTextMatrix(0, c, QString::fromUtf8(titoli[c]));
    // Columns of zero width still hold data: type, operation and the quantity and price in the
    // register's own form. RigheDellaGriglia reads them back, so they may be hidden but not
    // dropped.
    for (int c : {0, 1, 3, 5})
        g.SetColWidth(c, 0);
    // The visible columns take the widths of the entry boxes, so each value stands under the box
    // it was typed in.
    g.SetColWidth(2, Descrizione->Width());
    g.SetColWidth(4, Quantita->Width());
    g.SetColWidth(6, PrezzoUnitario->Width());
    g.SetColWidth(7, Reparto->Width());
    // The narrow column with the "-" that removes a line.
    g.SetColWidth(8, 500);
    g.SetColWidth(9, 1);
    g.SetColAlignment(2, flexAlignLeftCenter);
    g.SetColAlignment(4, flexAlignCenterCenter);
    g.SetColAlignment(6, flexAlignGeneral);
    g.SetColAlignment(7, flexAlignCenterCenter);
    g.SetColAlignment(8, flexAlignCenterCenter);
}

// Rebuilds the lines from the grid, header excluded; with no lines the result is empty. Columns 0
// to 7 fill the fields of RigaGriglia in order, the same order aggiungiRiga writes them in, so the
// two must change together.
std::vector<RigaGriglia> MF_MisuratoreFiscale::RigheDellaGriglia() const
{
    std::vector<RigaGriglia> righe;
    for (int r = 1; r < Scontrino->Rows(); ++r) {
        const auto t = [&](int c) { return Scontrino->TextMatrix(r, c); };
        righe.push_back({t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7)});
    }
    return righe;
}

void MF_MisuratoreFiscale::aggiungiRiga(const RigaGriglia& r)
{
    ui::FlexGrid& g = *Scontrino;
    // Rows count from 0 with the header included, so the old count is the index of the new row: a
    // header and two lines make 3 rows, and the new line goes to row 3.
    const int n = g.Rows();
    g.SetRows(n + 1);
    const QString celle[] = {r.Tipo, r.Operazione, r.Descrizione, r.QtaMF, r.Qta, r.PrezzoMF, r.Prezzo, r.Rep};
    for (int c = 0; c < 8; ++c)
        g.SetTextMatrix(n, c, celle[c]);
    // A click on this cell is what Scontrino_Click takes as a request to remove the line.
    g.SetTextMatrix(n, 8, QStringLiteral("-"));
    g.SetCellForeColorAt(n, 8, ColoreRimozione);
    g.SetCellBackColorAt(n, 8, SfondoRimozione);
}

// Passes the entry row, the lines already present and the current settings to AggiungiRiga. A
// refused line leaves the grid and the typed values alone, shows the reason and puts "ERR" in
// EsitoAdd; an accepted one is appended and the total worked out again.
void MF_MisuratoreFiscale::Add_Click()
{
    Messaggio->SetText({});
    VoceScontrino v{Descrizione->Text(), Quantita->Text(), PrezzoUnitario->Text(), Iva->Text(), Reparto->Text()};
    const EsitoAggiunta e = AggiungiRiga(v, RigheDellaGriglia(), ImpostazioniCorrenti());
    // AggiungiRiga works on v and may leave price or quantity in another form. The boxes then show
    // the value actually used.
    if (v.PrezzoUnitario != PrezzoUnitario->Text())
        PrezzoUnitario->SetText(v.PrezzoUnitario);
    if (v.Quantita != Quantita->Text())
        Quantita->SetText(v.Quantita);
    if (!e.ok) {
        Messaggio->SetText(e.messaggio);
        EsitoAdd->SetText(QStringLiteral("ERR"));
        return;
    }
    aggiungiRiga(e.riga);
    EsitoAdd->SetText(QStringLiteral("OK"));
    CalcolaTotaleScontrino_Click();
}

// Clears the entry row just when the line was accepted, so that a refused one stays there to be
// corrected. The focus goes back to the description in both cases.
void MF_MisuratoreFiscale::Insert_Click()
{
    Add_Click();
    if (EsitoAdd->Text() == QStringLiteral("OK"))
        NuovaRiga_Click();
    Descrizione->SetFocus();
}

// Blanks the hidden Iva too; otherwise the rate of one line would pass to the next without being
// seen.
void MF_MisuratoreFiscale::NuovaRiga_Click()
{
    for (ui::TextBox* t : {Descrizione, Quantita, PrezzoUnitario, Iva, Reparto})
        t->SetText({});
}

// Sums the whole grid afresh instead of adjusting the old total, so it is right after additions
// and removals alike. The current cell is put back afterwards, the row only if it still exists.
void MF_MisuratoreFiscale::CalcolaTotaleScontrino_Click()
{
    const int riga = Scontrino->Row();
    const int colonna = Scontrino->Col();
    TotaleScontrino->SetText(TestoTotale(CalcolaTotale(RigheDellaGriglia())));
    if (riga < Scontrino->Rows())
        Scontrino->SetRow(riga);
    Scontrino->SetCol(colonna);
}

void MF_MisuratoreFiscale::Scontrino_Click()
{
    Messaggio->SetText({});
    ui::FlexGrid& g = *Scontrino;
    const int riga = g.Row();
    // Only the "-" column of a real line asks for removal. A click elsewhere just clears the
    // message and recomputes the total.
    if (g.Rows() > 1 && g.Col() == 8 && riga >= 1) {
        for (int c = 1; c <= 7; ++c)
            g.SetCellBackColorAt(riga, c, SfondoEvidenziato);
        if (ui::MsgBox(QStringLiteral("Rimuovere la riga?"), vbQuestion + vbYesNo) == vbYes) {
            // Two rows mean the header and one line. That last line goes by shrinking the grid to
            // its header, the others through RemoveItem.
            if (g.Rows() == 2)
                g.SetRows(1);
            else
                g.RemoveItem(riga);
        } else {
            // On a No the highlight is taken off again.
            for (int c = 1; c <= 7; ++c)
                g.SetCellBackColorAt(riga, c, 0);
        }
    }
    CalcolaTotaleScontrino_Click();
}

// ---- issue ------------------------------------------------------------------

void MF_MisuratoreFiscale::StampaScontrinoXonXoff()
{
    // Gathers what TrasmettiScontrino needs from the controls as they stand now. It also receives
    // ecoCompleto_ to fill, which StampaScontrino_Click reads when the outcome is not clear.
    DatiInvio d;
    d.righe = RigheDellaGriglia();
    d.intestazione = Intestazione->Value() == 1;
    d.rigaCFPIva = RigaCFPIva->Text();
    d.tipoDiPagamento = TipoDiPagamento->Text();
    d.totaleContanti = TotaleContanti->Text();
    d.totaleResto = TotaleResto->Text();
    // Nothing to send leaves the caller's outcome as it stands.
    EsitoStampa = TrasmettiScontrino(d, ImpostazioniCorrenti(), Trasmissione, nullptr, EsitoStampa, &ecoCompleto_);
}

// Checks, stores when asked to, then sends. An empty EsitoStampa means success throughout; any
// text is the reason for the failure, shown on the message line and left as the outcome.
// EmettiScontrinoFiscale_Click raises memorizzaPrimaDellInvio_ around its call; the service
// window's print button does not, so it sends without storing.
void MF_MisuratoreFiscale::StampaScontrino_Click()
{
    core::EsitoMisuratoreFiscale.clear();
    EsitoStampa.clear();
    Messaggio->SetText({});
    trasmesso_ = false;
    EsitoStampa = ControllaScontrino(RigheDellaGriglia(), TotaleScontrino->Text());
    if (EsitoStampa.isEmpty()) {
        if (ModelloMisuratoreFiscale->Text() == ProtocolloXonXoff) {
            // An issued receipt is stored, its record checked, before the
            // first byte goes to the register: refused, nothing is sent.
            if (memorizzaPrimaDellInvio_ && !MemorizzaScontrinoEmesso()) {
                // Three different refusals, all before any transmission: the caller's check, the
                // note on disk, or the archive.
                EsitoStampa = rifiutato_ ? QStringLiteral("SCONTRINO NON STAMPATO")
                              : notaRifiutata_
                                  ? MessaggioNotaRifiutata
                                  : QStringLiteral("ATTENZIONE, LO SCONTRINO NON E' STATO STAMPATO: L'ARCHIVIO "
                                                   "NON HA POTUTO MEMORIZZARLO");
            } else {
                // Set before the transmission and not after it: once sending begins, a failure no
                // longer proves that nothing was printed, and EmettiScontrinoFiscale_Click must
                // ask the operator.
                trasmesso_ = true;
                StampaScontrinoXonXoff();
                // The register answered the whole receipt, its payment
                // included, yet the outcome is in doubt: the note says so
                // before the operator is asked (and at the next start, if
                // the desk stops meanwhile).
                if (!EsitoStampa.isEmpty() && ecoCompleto_)
                    annotaEcoCompleto();
            }
        } else {
            EsitoStampa = QStringLiteral("SELEZIONARE IL PROTOCOLLO DI COMUNICAZIONE");
        }
    }
    Messaggio->SetText(EsitoStampa);
    core::EsitoMisuratoreFiscale = EsitoStampa.isEmpty() ? QStringLiteral("STAMPA OK") : EsitoStampa;
}

// Stores the receipt and its note so that an interrupted issue can be found again. Returns true
// when the caller may go on, which includes having nothing to store; on false the receipt must not
// be sent. rifiutato_ and notaRifiutata_ tell the callers which refusal it was.
bool MF_MisuratoreFiscale::MemorizzaScontrinoEmesso()
{
    rifiutato_ = false;
    notaRifiutata_ = false;
    // A receipt with no linked record and no caller's check has nothing to do with the archive.
    // With an empty IndiceAssociato and no ControlloScontrino the method returns true at once.
    const bool collegato = core::Val(IndiceAssociato->Text()) > 0;
    if (!collegato && !ControlloScontrino)
        return true;
    // A receipt left stored by a print that was not issued goes first.
    if (!rilascia())
        return false;
    // The rows of receipts printed whose removal was refused.
    RiprovaScontriniStampati();
    // Read from the controls once, before the operation opens.
    ScontrinoEmesso s;
    s.IndiceAssociato = IndiceAssociato->Text();
    s.TipoScontrino = TipoScontrino->Text();
    s.DescrizionePerScontrino = DescrizionePerScontrino->Text();
    s.DataRegistrazioneScontrino = DataRegistrazioneScontrino->Text();
    s.TotaleScontrino = TotaleScontrino->Text();
    s.righe = RigheDellaGriglia();
    int indice = 0;
    NotaScontrino nota;
    bool annotato = false;
    bool notaRifiutata = false;
    QString motivoNota;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        // The results are reset at the start of the body and an id already drawn is used again, so
        // that running the body once more would start from a clean state and rewrite the same note
        // instead of leaving a second one.
        rifiutato_ = false;
        notaRifiutata = false;
        indice = 0;
        // Run inside the same operation as the storing, so that the record is checked and the
        // receipt written together or not at all.
        if (ControlloScontrino && !ControlloScontrino(op)) {
            rifiutato_ = true;
            op.Annulla();
        }
        if (collegato && !MemorizzaScontrino(s, &indice))
            op.Annulla();
        // Told the index of the stored receipt within the operation. An index of 0 means none is
        // stored; rilascia passes 0 when the receipt goes away.
        if (ScontrinoMemorizzatoIn)
            ScontrinoMemorizzatoIn(op, indice);
        // Without a stored receipt there is nothing to find again, so no note is made.
        if (indice == 0)
            return;
        // The note of the issue in flight reaches the disk before the
        // receipt is stored for good: a desk stopped from here on finds it.
        const QString id = nota.id.isEmpty() ? ScontriniInSospeso::NuovoId() : nota.id;
        nota = NotaScontrino{};
        nota.id = id;
        nota.tipo = s.TipoScontrino;
        nota.indiceScontrino = indice;
        nota.associato = static_cast<int>(core::Val(s.IndiceAssociato));
        nota.importo = core::NumeroDaTesto(s.TotaleScontrino);
        nota.ora = ui::Clock::Now();
        nota.numero = nota.associato;
        // The year comes from the registration date: a receipt registered for the last day of
        // December keeps that year even if it is issued in January. Today's year is used when the
        // date cannot be read.
        QDate data = core::DataDaTesto(s.DataRegistrazioneScontrino);
        nota.anno = (data.isValid() ? data : ui::Clock::Today()).year();
        // Called once the fields above are filled, and before the note goes to the archive and to
        // disk.
        if (AnnotaScontrino)
            AnnotaScontrino(op, nota);
        // "« REGISTRA SOLO »" sends nothing: no question about it.
        if (SoloMemorizzazione)
            return;
        // This copy belongs to the operation and is undone with it. The file written just below is
        // not, which is why a failed operation has to remove it by hand.
        AnnotaNellArchivio(op, nota);
        // Set before the file is written, so that even a write that fails partway is cleaned up
        // below.
        annotato = true;
        if (!ScontriniInSospeso::Scrivi(nota, &motivoNota)) {
            notaRifiutata = true;
            op.Annulla();
        }
    });
    if (ok) {
        // From here on memorizzato_ marks a receipt that rilascia would delete. It stays so until
        // chiudiNota declares the receipt issued.
        ScontrinoMemorizzato = indice;
        memorizzato_ = indice;
        // Left empty when nothing was annotated, as with "REGISTRA SOLO"; the method then ends
        // here.
        nota_ = indice != 0 && annotato ? nota.id : QString();
        if (nota_.isEmpty())
            return true;
        // Committed: the note says so before the first byte goes (a note
        // without it is of a transaction that never ended).
        nota.registrato = true;
        if (ScontriniInSospeso::Scrivi(nota, &motivoNota))
            return true;
        // Not sent without it: the receipt goes again, as not issued.
        if (rilascia()) {
            notaRifiutata_ = true;
            AvvisaNotaRifiutata(motivoNota);
        }
        return false;
    }
    // The operation was undone, so the note's file would refer to a receipt that is not in the
    // archive.
    if (annotato)
        ScontriniInSospeso::Rimuovi(nota.id);
    notaRifiutata_ = notaRifiutata;
    // A refusal by the caller's check gets no message here: the window closes and the caller
    // explains.
    if (notaRifiutata)
        AvvisaNotaRifiutata(motivoNota);
    else if (!rifiutato_)
        Messaggio->SetText(QStringLiteral("ATTENZIONE, LO SCONTRINO NON E' STATO MEMORIZZATO NELL'ARCHIVIO"));
    return false;
}

void MF_MisuratoreFiscale::annotaEcoCompleto()
{
    // Empty when nothing was stored, as for a print from the service window.
    if (nota_.isEmpty())
        return;
    // The note is read back and only its echo mark is changed, so the rest stays as written. A
    // note that is gone or already marked needs nothing.
    std::optional<NotaScontrino> n = ScontriniInSospeso::Leggi(nota_);
    if (!n || n->ecoCompleto)
        return;
    n->ecoCompleto = true;
    // Not written: the note as it was stays, asked about without the echo.
    ScontriniInSospeso::Scrivi(*n);
}

void MF_MisuratoreFiscale::lasciaNota()
{
    // A receipt whose removal was refused: its note stays for the next start,
    // which may ask about it now that this window is done with it.
    if (!nota_.isEmpty())
        ScontriniInSospeso::Rilascia(nota_);
}

// memorizzato_ must become 0 before the window closes; left as it was, Form_QueryUnload would call
// rilascia and delete a receipt that was really issued.
void MF_MisuratoreFiscale::chiudiNota()
{
    // Issued: stored for good; its row goes, then its note.
    memorizzato_ = 0;
    ChiudiScontrinoStampato(nota_);
    nota_.clear();
}

// Both calls come after Esegui has returned, so no archive operation stays open while the operator
// reads the box.
void MF_MisuratoreFiscale::AvvisaNotaRifiutata(const QString& motivo)
{
    Messaggio->SetText(MessaggioNotaRifiutata);
    ui::MsgBox(QStringLiteral("Attenzione, lo scontrino non è stato stampato: non è stato possibile scrivere la nota "
                              "dello scontrino in corso nella cartella ")
                   + ScontriniInSospeso::Cartella() + QStringLiteral(" (") + motivo
                   + QStringLiteral(").\r\nSenza la nota nessuno scontrino viene emesso: controllare che la cartella "
                                    "si possa scrivere e permetta di bloccare i file, poi emettere di nuovo lo "
                                    "scontrino."),
               vbExclamation);
}

// Deletes the stored receipt that was not issued, along with its note. Returns true also when
// there is none, so callers may use it freely. When the archive refuses, memorizzato_ and nota_
// keep their values and a later call can try again.
bool MF_MisuratoreFiscale::rilascia()
{
    if (memorizzato_ == 0)
        return true;
    const int indice = memorizzato_;
    // A refusal is told as what it is: nothing removed, the receipt pending
    // for the next start (its note stays).
    std::optional<RifiutoRimozioneScontrino> rifiuto;
    // The refusal text is prepared before the operation, and rifiuto lives until the method
    // returns, so it spans the whole removal.
    if (!nota_.isEmpty()) {
        QString scontrino = QStringLiteral("lo scontrino di ") + TotaleScontrino->Text() + QStringLiteral(" euro");
        // The note has the amount the receipt was stored with, while the total box may have
        // changed since through added or removed lines. The box serves just when the note cannot
        // be read.
        if (const std::optional<NotaScontrino> n = ScontriniInSospeso::Leggi(nota_)) {
            scontrino = QStringLiteral("lo scontrino di ") + core::FormattaImporto(n->importo) + QStringLiteral(" euro");
            // The description depends on the receipt's type; a type without an entry, or without a
            // description, keeps the amount alone.
            const auto r = RisoluzioniScontrino().find(n->tipo);
            if (r != RisoluzioniScontrino().end() && r->second.descrizione)
                scontrino += QStringLiteral(" per ") + r->second.descrizione(*n);
        }
        rifiuto.emplace(scontrino);
    }
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        // The caller's record is compared while its receipt is still there.
        if (ScontrinoMemorizzatoIn)
            ScontrinoMemorizzatoIn(op, 0);
        if (!CancellaScontrino(indice))
            op.Annulla();
        // The archive copy of the note goes in the same operation as the receipt, so neither can
        // remain without the other.
        if (!nota_.isEmpty())
            TogliNotaDallArchivio(op, nota_);
    });
    if (!ok) {
        Messaggio->SetText(QStringLiteral("ATTENZIONE, LO SCONTRINO NON EMESSO E' RIMASTO NELL'ARCHIVIO"));
        return false;
    }
    // Its row went with it.
    memorizzato_ = 0;
    // The file is removed only once the deletion has succeeded. Done earlier, a refused deletion
    // would leave a stored receipt that no note points to.
    ScontriniInSospeso::Rimuovi(nota_);
    nota_.clear();
    ScontrinoMemorizzato = 0;
    return true;
}

// Issues the receipt and decides what becomes of the stored copy. With an empty EsitoStampa it is
// closed as issued; with a doubtful transmission the operator's answer decides; with a refusal
// before sending the window stays open showing the message.
void MF_MisuratoreFiscale::EmettiScontrinoFiscale_Click()
{
    // The window may be destroyed by its own closing or while a message box is open. The pointer
    // turns null then, and is tested before the form is used again.
    QPointer<MF_MisuratoreFiscale> io(this);
    EmettiScontrinoFiscale->SetCaption(QStringLiteral("STAMPA IN CORSO ..."));
    rifiutato_ = false;
    SoloMemorizzazione = false;
    memorizzaPrimaDellInvio_ = true;
    StampaScontrino_Click();
    memorizzaPrimaDellInvio_ = false;
    if (rifiutato_) {
        // The caller's record is not the one the receipt was composed for:
        // nothing was stored or sent; the caller tells why.
        core::EsitoMisuratoreFiscale = QStringLiteral("ANNULLA SCONTRINO");
        chiudi();
    } else if (!EsitoStampa.isEmpty()) {
        // A refusal before anything was sent only shows its message: nothing
        // was printed, so there is nothing to confirm.
        // Only a clear Sì or No answers it.
        int risposta = 0;
        while (trasmesso_ && risposta != vbYes && risposta != vbNo)
            risposta = ui::MsgBox(QStringLiteral("Lo scontrino è stato emesso correttamente?"), vbQuestion + vbYesNo);
        if (trasmesso_ && risposta == vbYes) {
            // Called before chiudi, so that the closing finds nothing left to remove.
            chiudiNota();  // issued: stored for good
            core::EsitoMisuratoreFiscale = QStringLiteral("STAMPA OK");
            chiudi();
        } else if (trasmesso_ && io) {
            // Not issued: its stored rows go.
            rilascia();
        }
    } else {
        // StampaScontrino_Click has already set "STAMPA OK" as the outcome.
        chiudiNota();
        chiudi();
    }
    if (io)
        EmettiScontrinoFiscale->SetCaption(QStringLiteral("STAMPA SCONTRINO"));
}

void MF_MisuratoreFiscale::RegistraScontrino_Click()
{
    // ControllaScontrino is not called on this path, so the total is checked here: an empty
    // receipt, or one at zero or below, is refused.
    if (core::NumeroDaTesto(TotaleScontrino->Text()) <= 0) {
        ui::MsgBox(QStringLiteral("Il totale dello scontrino deve essere positivo"), vbInformation);
        return;
    }
    // Makes MemorizzaScontrinoEmesso skip the note, since nothing will be sent that could remain
    // in doubt. EmettiScontrinoFiscale_Click sets it back to false.
    SoloMemorizzazione = true;
    if (!MemorizzaScontrinoEmesso()) {
        // When the caller's check refuses, the window closes as cancelled. After other failures it
        // stays open with its message, and the operator can try again.
        if (rifiutato_) {
            core::EsitoMisuratoreFiscale = QStringLiteral("ANNULLA SCONTRINO");
            chiudi();
        }
        return;
    }
    // There is no note to close here, but memorizzato_ still has to be cleared, or closing the
    // window would delete the receipt just registered.
    chiudiNota();
    core::EsitoMisuratoreFiscale = QStringLiteral("REGISTRA SOLO");
    chiudi();
}

void MF_MisuratoreFiscale::esci_Click()
{
    // Tried once more here; the window's closing does not try again.
    rilascia();
    // Set even when the removal was refused. The receipt then stays in the archive with its note,
    // which lasciaNota releases as the window closes.
    rilascioTentato_ = true;
    core::EsitoMisuratoreFiscale = QStringLiteral("ANNULLA SCONTRINO");
    chiudi();
}

// ---- payment, cash, date ---------------------------------------------------

void MF_MisuratoreFiscale::TipoDiPagamento_Click()
{
    // Cash tendered and change make sense for cash alone. They are blanked before the box is
    // disabled, so that an amount typed earlier is not sent with another form of payment.
    if (TipoDiPagamento->Text().toUpper() != QStringLiteral("CONTANTE")) {
        TotaleContanti->SetText({});
        TotaleResto->SetText({});
        TotaleContanti->SetEnabled(false);
    } else {
        TotaleContanti->SetEnabled(true);
    }
}

void MF_MisuratoreFiscale::TotaleContanti_KeyPress(int& KeyAscii)
{
    // Enter issues the receipt directly, unless the amount is too large: 99998,50 is cut to 99998
    // and goes ahead, while 99999 does nothing. Here neither the point nor the minus sign is
    // accepted.
    if (KeyAscii == 13) {
        KeyAscii = 0;
        if (std::floor(core::NumeroDaTesto(TotaleContanti->Text())) < 99999)
            EmettiScontrinoFiscale_Click();
        return;
    }
    if (!(KeyAscii >= '0' && KeyAscii <= '9') && KeyAscii != 8 && KeyAscii != ',')
        KeyAscii = 0;
}

void MF_MisuratoreFiscale::TotaleContanti_Change()
{
    // Formatted and read back, so the change is worked out on the amount as the box will show it
    // after losing the focus. With a total of 12,50, cash of 20 gives 7,50; cash of 10 leaves the
    // change empty.
    const double contanti = core::NumeroDaTesto(core::FormattaImporto(core::NumeroDaTesto(TotaleContanti->Text())));
    const double resto = contanti - core::NumeroDaTesto(TotaleScontrino->Text());
    TotaleResto->SetText(resto > 0 ? core::FormattaImporto(resto) : QString());
}

void MF_MisuratoreFiscale::TotaleContanti_LostFocus()
{
    if (core::NumeroDaTesto(TotaleContanti->Text()) > 99999) {
        TotaleContanti->SetText({});
        TotaleResto->SetText({});
    }
    // Read again because the box may just have been emptied; an empty or zero amount then stays
    // blank instead of being shown as zero.
    const double v = core::NumeroDaTesto(TotaleContanti->Text());
    TotaleContanti->SetText(v > 0 ? core::FormattaImporto(v) : QString());
    TotaleContanti->SetAlignment(vbRightJustify);
}

void MF_MisuratoreFiscale::DataRegistrazioneScontrino_LostFocus()
{
    QString testo = DataRegistrazioneScontrino->Text();
    // The entry first goes through ControllaData. If it is still not a date, today's takes its
    // place, so the box never keeps an unusable one.
    core::ControllaData(testo);
    if (!core::EData(testo))
        testo = core::TestoData(ui::Clock::Today());
    DataRegistrazioneScontrino->SetText(testo);
}

// Unticking hides the customer's box without clearing it; what is sent carries the tick beside the
// text.
void MF_MisuratoreFiscale::Intestazione_Click() { DatiCliente->SetVisible(Intestazione->Value() == 1); }

// The line shows itself whenever it has text, so the rest of the form just sets or clears
// Messaggio.
void MF_MisuratoreFiscale::Messaggio_Change() { Messaggio->SetVisible(!Messaggio->Text().isEmpty()); }

// ---- settings ---------------------------------------------------------------

ImpostazioniMF MF_MisuratoreFiscale::ImpostazioniCorrenti() const
{
    // Reads the controls and not the saved settings. Values changed on screen therefore apply at
    // once to adding lines and to printing, even before they are stored.
    ImpostazioniMF imp;
    for (int i = 0; i < 10; ++i) {
        imp.IvaRep[i] = IvaRep[i]->Text();
        imp.Rep[i] = Rep[i]->Text();
    }
    imp.AperturaCassetto = AperturaCassetto->Value();
    imp.VerificaEsitoComunicazione = VerificaEsitoComunicazione->Value();
    imp.UsaConfigurazioneAvanzata = UsaConfigurazioneAvanzata->Value();
    // The option groups become numbers, with -1 when no button is chosen. MostraImpostazioni uses
    // the same codes the other way round.
    imp.SDQ = SDQ_Punto->Value() ? 0 : SDQ_Virgola->Value() ? 1 : -1;
    imp.SDP = SDP_Nessuno->Value() ? 0 : SDP_Punto->Value() ? 1 : SDP_Virgola->Value() ? 2 : -1;
    imp.Totalizzatore = TotalizzatoreReparto->Value() ? 0 : TotalizzatorePlu->Value() ? 1 : -1;
    imp.UtilizzaPortaSeriale = UtilizzaPortaSeriale->Value();
    imp.PortaCom = PortaCom->Text();
    imp.BaudRate = BaudRate->Text();
    imp.Parita = Parita->Text();
    imp.DataBit = DataBit->Text();
    imp.StopBib = StopBib->Text();
    imp.FlowControl_N = FlowControl_N->Text();
    imp.ModelloMisuratoreFiscale = ModelloMisuratoreFiscale->Text();
    return imp;
}

void MF_MisuratoreFiscale::MostraImpostazioni(const ImpostazioniMF& imp)
{
    for (int i = 0; i < 10; ++i) {
        IvaRep[i]->SetText(imp.IvaRep[i]);
        Rep[i]->SetText(imp.Rep[i]);
    }
    AperturaCassetto->SetValue(imp.AperturaCassetto);
    VerificaEsitoComunicazione->SetValue(imp.VerificaEsitoComunicazione);
    UsaConfigurazioneAvanzata->SetValue(imp.UsaConfigurazioneAvanzata);
    // Set here as well, so the frame matches the check box without depending on its click event.
    FrameConfigurazioneAvanzata->SetVisible(UsaConfigurazioneAvanzata->Value() == 1);
    // A code outside the known ones, such as -1, leaves the group's present choice untouched.
    if (imp.SDQ == 0) SDQ_Punto->SetValue(true);
    if (imp.SDQ == 1) SDQ_Virgola->SetValue(true);
    if (imp.SDP == 0) SDP_Nessuno->SetValue(true);
    if (imp.SDP == 1) SDP_Punto->SetValue(true);
    if (imp.SDP == 2) SDP_Virgola->SetValue(true);
    if (imp.Totalizzatore == 0) TotalizzatoreReparto->SetValue(true);
    if (imp.Totalizzatore == 1) TotalizzatorePlu->SetValue(true);
    UtilizzaPortaSeriale->SetValue(imp.UtilizzaPortaSeriale);
    PortaCom->SetText(imp.PortaCom);
    BaudRate->SetText(imp.BaudRate);
    Parita->SetText(imp.Parita);
    DataBit->SetText(imp.DataBit);
    StopBib->SetText(imp.StopBib);
    FlowControl_N->SetText(imp.FlowControl_N);
    // Text that is not a number reads as 0 and selects "No"; "3" selects "RTS/XonXoff". An index
    // beyond the list leaves the combo as it was.
    const int n = FlowControl_N->Text().toInt();
    if (n >= 0 && n < FlowControl->ListCount())
        FlowControl->SetListIndex(n);
    ModelloMisuratoreFiscale->SetText(imp.ModelloMisuratoreFiscale);
}

void MF_MisuratoreFiscale::CaricaParametri_Click()
{
    Messaggio->SetText({});
    QString errore;
    // The values now on screen go in as the starting point and the result is shown back in the
    // same controls.
    const ImpostazioniMF imp = CaricaImpostazioniMF(ImpostazioniCorrenti(), &errore);
    MostraImpostazioni(imp);
    // Whatever protocol was saved, the one this form can send with is selected.
    ModelloMisuratoreFiscale->SetText(ProtocolloXonXoff);
    // Written after the controls are filled, because the line was cleared at the start.
    if (!errore.isEmpty())
        Messaggio->SetText(errore);
}

void MF_MisuratoreFiscale::MemorizzaParametri_Click()
{
    const ImpostazioniMF imp = ImpostazioniCorrenti();
    // A rate or a department typed beyond what its box holds is refused with
    // the box named, never stored as another number.
    if (const auto casella = ControllaTabellaIvaRep(imp)) {
        ui::MsgBox(casella->messaggio, vbCritical);
        // The check returns the column and which of the two rows is wrong, enough to find the box
        // again.
        ui::TextBox* box = casella->reparto ? Rep[casella->riga] : IvaRep[casella->riga];
        if (box->Visible())
            box->SetFocus();
        return;
    }
    // The window closes only if the settings were stored; otherwise the typed values remain on
    // screen.
    if (MemorizzaImpostazioniMF(imp))
        Unload();
}

void MF_MisuratoreFiscale::MostraConfigurazioni_Click()
{
    // Beside the receipt frame: under it the window would be taller than a
    // 768-pixel screen.
    Configurazione->Move(ProvaScontrino->Left() + ProvaScontrino->Width() + 120, ProvaScontrino->Top());
    Configurazione->SetVisible(true);
    MostraConfigurazioni->SetVisible(false);
    ChiudiConfigurazione->SetVisible(true);
    // The taller frame decides the height: the receipt ends at 120 + 6500 = 6620 and the settings
    // at 120 + 5640 = 5760, so the window becomes 7220 high.
    SetHeight(std::max(ProvaScontrino->Top() + ProvaScontrino->Height(), Configurazione->Top() + Configurazione->Height()) +
              600);
    // The settings now start at 120 + 9000 + 120 = 9240, which makes the window 9000 + 9240 + 200
    // = 18440 wide.
    SetWidth(Configurazione->Width() + Configurazione->Left() + 200);
    CenterOnScreen(-200);
}

void MF_MisuratoreFiscale::ChiudiConfigurazione_Click()
{
    Configurazione->SetVisible(false);
    MostraConfigurazioni->SetVisible(true);
    ChiudiConfigurazione->SetVisible(false);
    // Back to the size Form_Load recorded, with the receipt frame alone.
    SetHeight(AltezzaFinestra);
    SetWidth(LarghezzaFinestra);
}

void MF_MisuratoreFiscale::UsaConfigurazioneAvanzata_Click()
{
    FrameConfigurazioneAvanzata->SetVisible(UsaConfigurazioneAvanzata->Value() == 1);
}

void MF_MisuratoreFiscale::FlowControl_Click() { FlowControl_N->SetText(QString::number(FlowControl->ListIndex())); }

// Normalised as the focus leaves, so the box shows the same text that will be used and stored.
void MF_MisuratoreFiscale::IvaRep_LostFocus(int Index) { IvaRep[Index]->SetText(NormalizzaIvaRep(IvaRep[Index]->Text())); }

void MF_MisuratoreFiscale::Rep_LostFocus(int Index) { Rep[Index]->SetText(NormalizzaRep(Rep[Index]->Text())); }

// ---- callers ----------------------------------------------------------------

MF_MisuratoreFiscale& PreparaScontrino(const DatiScontrino& dati, int* rifiutate)
{
    // The order matters: an instance still open closes first, under its own mode, and the new mode
    // is set before the form loads, because Form_Load reads it once.
    ui::Forms::Unload<MF_MisuratoreFiscale>();
    core::ModoMisuratoreFiscale = ModoScontrino;
    auto& mf = ui::Forms::get<MF_MisuratoreFiscale>();
    mf.NuovoScontrino_Click();
    mf.IndiceAssociato->SetText(dati.IndiceAssociato);
    mf.TipoScontrino->SetText(dati.TipoScontrino);
    mf.DescrizionePerScontrino->SetText(dati.DescrizionePerScontrino);
    mf.RigaCFPIva->SetText(dati.RigaCFPIva);
    // Without a date from the caller, today's stays as Form_Load put it.
    if (!dati.DataRegistrazioneScontrino.isEmpty())
        mf.DataRegistrazioneScontrino->SetText(dati.DataRegistrazioneScontrino);
    // The caller's three hooks: the check before storing, the notice of the stored index and the
    // filling of the note. Each may be empty and is tested before use.
    mf.ControlloScontrino = dati.Controllo;
    mf.ScontrinoMemorizzatoIn = dati.Memorizzato;
    mf.AnnotaScontrino = dati.Annota;
    int n = 0;
    QString primoRifiuto;
    // Each line goes through the entry row and the "+" button like one typed by hand, so it meets
    // the same checks. Insert_Click clears the row after an accepted line; a refused one must be
    // cleared here, or its values would stay in the entry row.
    for (const RigaScontrino& r : dati.Righe) {
        mf.Descrizione->SetText(r.Descrizione);
        mf.Quantita->SetText(r.Quantita);
        mf.PrezzoUnitario->SetText(r.PrezzoUnitario);
        mf.Iva->SetText(r.Iva);
        mf.Reparto->SetText(r.Reparto);
        mf.Insert_Click();
        if (mf.EsitoAdd->Text() != QStringLiteral("OK")) {
            ++n;
            // Saved at once, because the next Add_Click clears the message line. The first reason
            // is the one kept.
            if (primoRifiuto.isEmpty())
                primoRifiuto = mf.Messaggio->Text();
            mf.NuovaRiga_Click();
        }
    }
    // The operator sees why a line is missing.
    if (!primoRifiuto.isEmpty())
        mf.Messaggio->SetText(primoRifiuto);
    // The count is optional; EmettiScontrino does not ask for it.
    if (rifiutate)
        *rifiutate = n;
    return mf;
}

QString EmettiScontrino(const DatiScontrino& dati)
{
    // The modal window holds the call until it closes, so the outcome read next is final: "STAMPA
    // OK", "REGISTRA SOLO" or "ANNULLA SCONTRINO".
    PreparaScontrino(dati).Show(vbModal);
    return core::EsitoMisuratoreFiscale;
}

// Opens the service layout without waiting for it to close, and hands no outcome back.
void MostraMisuratoreFiscaleServizio()
{
    ui::Forms::Unload<MF_MisuratoreFiscale>();
    core::ModoMisuratoreFiscale = ModoVisibile;
    ui::Forms::get<MF_MisuratoreFiscale>().Show();
}

// Opens the settings alone, in the place of the receipt frame. As with the service window, the
// mode must be set between the unloading and the new instance.
void MostraConfigurazioneMisuratoreFiscale()
{
    ui::Forms::Unload<MF_MisuratoreFiscale>();
    core::ModoMisuratoreFiscale = ModoConfigurazione;
    ui::Forms::get<MF_MisuratoreFiscale>().Show();
}

}  // namespace till
