// The booking window: its controls, its load, activation and unload.
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "core/ConnessioneTenuta.h"
#include "core/Errori.h"

#include "booking/payments/PartePagamenti.h"
#include "booking/record/Apertura.h"
#include "booking/rows/ParteRighe.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"
#include "platform/ui/Appearance.h"

namespace booking {

using namespace ui;

namespace {
// Shared by the controls below, which would otherwise build the same font name afresh each time.
const QString kArial = QStringLiteral("Arial");
// Decodes the literals as UTF-8, which texts such as "« »" and "Verifica Disponibilità" need: read
// as Latin-1 they would come out as wrong characters.
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// The order of the steps is binding. The three Costruisci calls create the frames, the two parts
// then fill them, and the place panel comes after the parts so that it can lie over their rows.
// CollegaEventi stays last because it dereferences the controls made before it; texts given at
// construction therefore raise no change mark through its handlers.
F_PrenotazioneSpiaggia::F_PrenotazioneSpiaggia() : Form(QStringLiteral("F_PrenotazioneSpiaggia"))
{
    SetCaption(S("Prenotazione Spiaggia"));
    SetBorderStyle(vbFixedSingle);
    SetMaxButton(false);
    // The controls fill this size in two columns. The left one runs from 60 to 12525 (60 + 12465)
    // and the right one from 12600 to 18000 (12600 + 5400), which leaves a margin of 60 on the
    // right. Widening a frame means shifting its neighbours by hand.
    SetClientSize(18060, 10620);
    SetBackColor(colore::SfondoFinestra);
    CostruisciTestata();
    CostruisciPosti();
    CostruisciPagamentiEComandi();
    CostruisciContenutiPagamenti();
    // The parts build their controls inside the frames above.
    Righe = std::make_unique<rows::ParteRighe>(*this);
    Pagamenti = std::make_unique<payments::PartePagamenti>(*this);
    CostruisciPannelloPosto();
    CollegaEventi();
}

// Defined here rather than in a header because Righe and Pagamenti are unique_ptr members:
// deleting them needs the complete ParteRighe and PartePagamenti, which this file includes.
F_PrenotazioneSpiaggia::~F_PrenotazioneSpiaggia() = default;

// Builds the right-hand column from top to bottom: heading 0 to 1035, customer 1035 to 5055, names
// and expenses 5100 to 7575, notes 7620 to 8835, totals 8835 to 9930. The customer frame and the
// SSTabSpese pages are left empty at this stage.
void F_PrenotazioneSpiaggia::CostruisciTestata()
{
    // Hidden from the user. Form_Load writes the handed-over booking index into it as text and
    // then runs AggiornaPrenotazione_Click.
    Indice = AddComboBox(S("Indice"), {16920, 60, 1035, 315}, QString(), {.visible = false});
    FrameTestata = AddFrame(S("FrameTestata"), {12600, 0, 5400, 1035}, QString(), {.font = kArial, .size = 8});
    const Look lbl{.in = FrameTestata, .font = kArial, .size = 8, .bold = true};
    LabelNumeroPrenotazione = AddLabel(S("LabelNumeroPrenotazione"), {120, 180, 495, 225}, S("N.ro"), lbl);
    NumeroPrenotazione = AddTextBox(S("NumeroPrenotazione"), {600, 150, 885, 315}, QString(),
                                    {.in = FrameTestata, .font = kArial, .size = 9, .bold = true, .align = vbCenter});
    LabelDataPrenotazione = AddLabel(S("LabelDataPrenotazione"), {1560, 180, 375, 225}, S("Del"), lbl);
    DataPrenotazione = AddTextBox(S("DataPrenotazione"), {1920, 150, 1215, 315}, QString(),
                                  {.in = FrameTestata, .font = kArial, .size = 9, .bold = true, .align = vbCenter,
                                   .maxLength = 10});
    LabelStato = AddLabel(S("LabelStato"), {3240, 180, 495, 225}, S("Stato"), lbl);
    // The background is given together with the initial text "Aperto", since ColoraStato is not
    // yet connected when the combo is built. Change one and the other has to follow.
    Stato = AddComboBox(S("Stato"), {3720, 150, 1575, 315}, S("Aperto"),
                        {.in = FrameTestata, .font = kArial, .size = 9, .bold = true, .back = colore::Aperto});
    Stato->AddItem(S("Aperto"));
    Stato->AddItem(S("Chiuso"));
    SPrenotazioneDaConfermare = AddShape(S("SPrenotazioneDaConfermare"), {120, 570, 5160, 375},
                                         {.in = FrameTestata, .back = colore::Grigio, .backStyle = vbOpaque});
    // Sits 60 inside the shape at the left and right (180 to 5220 within 120 to 5280) and shares
    // its grey, so the two read as one coloured band. ColoraDaConfermare is run when the mouse
    // button is released on it.
    PrenotazioneDaConfermare = AddCheckBox(S("PrenotazioneDaConfermare"), {180, 600, 5040, 315},
                                           S("Prenotazione  da Confermare"),
                                           {.in = FrameTestata, .font = kArial, .size = 8, .bold = true,
                                            .back = colore::Grigio});

    FrameNote = AddFrame(S("FrameNote"), {12600, 7620, 5400, 1215}, QString(), {.font = kArial, .size = 8});
    LabelNotePrenotazione = AddLabel(S("LabelNotePrenotazione"), {60, 120, 5280, 225}, S(" NOTE PRENOTAZIONE"),
                                     {.in = FrameNote, .font = kArial, .size = 8, .bold = true, .back = 0x404040,
                                      .fore = 0xFFFFFF});
    NotePrenotazione = AddTextArea(S("NotePrenotazione"), {60, 360, 5280, 795}, QString(),
                                   {.in = FrameNote, .font = kArial, .size = 8});

    FrameDatiGeneraliCliente = AddFrame(S("FrameDatiGeneraliCliente"), {12600, 1035, 5400, 4020},
                                        S(" CLIENTE  INTESTATARIO"), {.font = kArial, .size = 8, .bold = true});
    SSTabSpese = AddSSTab(S("SSTabSpese"), {12600, 5100, 5400, 2475},
                          {S("NOMINATIVI  AGGIUNTIVI"), S("SPESE  AGGIUNTIVE")}, {.font = kArial, .size = 8, .bold = true});

    FrameTotali = AddFrame(S("FrameTotali"), {12600, 8835, 5400, 1095}, QString(), {.font = kArial, .size = 8});
    const Look tl{.in = FrameTotali, .font = kArial, .size = 8, .bold = true, .align = vbRightJustify};
    const Look tt{.in = FrameTotali, .font = kArial, .size = 9, .bold = true, .align = vbRightJustify};
    LabelTotale = AddLabel(S("LabelTotale"), {60, 180, 795, 225}, S("Totale:"), tl);
    // Totale and TotaleAcconto are locked, so the user cannot type in them; Abbuono between them
    // is left open to typing.
    Totale = AddTextBox(S("Totale"), {900, 150, 1515, 315}, QString(), {.in = FrameTotali, .font = kArial, .size = 9,
                                                                         .bold = true, .align = vbRightJustify,
                                                                         .locked = true});
    LabelAbbuono = AddLabel(S("LabelAbbuono"), {2520, 180, 1215, 225}, S(" Abbuono:"), tl);
    Abbuono = AddTextBox(S("Abbuono"), {3780, 150, 1515, 315}, QString(), tt);
    LabelTotaleAcconto = AddLabel(S("LabelTotaleAcconto"), {60, 600, 795, 225}, S("Acconti:"), tl);
    TotaleAcconto = AddTextBox(S("TotaleAcconto"), {900, 570, 1515, 315}, QString(),
                               {.in = FrameTotali, .font = kArial, .size = 9, .bold = true, .align = vbRightJustify,
                                .locked = true});
}

// Builds the upper left area: the strip of places, the details of the selected place, and below
// them Frame9, which stays empty here. The two areas meet at 3075, the height of the first frame
// and the top of the second.
void F_PrenotazioneSpiaggia::CostruisciPosti()
{
    FArticoliPrenotati = AddFrame(S("FArticoliPrenotati"), {60, 0, 12465, 3075}, QString(), {.font = kArial, .size = 8});
    const Look in{.in = FArticoliPrenotati, .font = kArial, .size = 8, .bold = true};
    TabArticoli = AddTabStrip(S("TabArticoli"), {120, 180, 7065, 375}, {QString()},
                              {.in = FArticoliPrenotati, .font = kArial, .size = 9, .bold = true});
    // A coloured backing for the two picture buttons. It runs from 9540 to 10695, 30 beyond the
    // left edge of the first button (9570) and the right edge of the second (10665).
    Shape4 = AddShape(S("Shape4"), {9540, 150, 1155, 435},
                      {.in = FArticoliPrenotati, .back = colore::Shape4Riposo, .backStyle = vbOpaque});
    ModificaArticolo = AddButton(S("ModificaArticolo"), {9570, 180, 555, 375}, QString(),
                                 {.in = FArticoliPrenotati, .font = kArial, .size = 7, .bold = true,
                                  .tip = S("Modifica articolo visualizzato")});
    // Starts disabled; Form_Load decides from the number of tabs whether it can be used.
    CancellaArticolo = AddButton(S("CancellaArticolo"), {10110, 180, 555, 375}, QString(),
                                 {.in = FArticoliPrenotati, .font = kArial, .size = 7, .bold = true,
                                  .tip = S("Elimina articolo visualizzato dalla prenotazione"), .enabled = false});
    // Picture buttons; without the pictures in the theme, the words.
    SetThemePicture(*ModificaArticolo, S("document-properties"), 16, S("Mod."));
    SetThemePicture(*CancellaArticolo, S("edit-delete"), 16, S("Elim."));
    FrameArticolo = AddFrame(S("FrameArticolo"), {120, 630, 12225, 2340}, QString(), in);
    const Look fa{.in = FrameArticolo, .font = kArial, .size = 9, .bold = true};
    NumeroArticoloSelezionato = AddLabel(S("NumeroArticoloSelezionato"), {120, 180, 1335, 615}, S("33"),
                                         {.in = FrameArticolo, .font = kArial, .size = 24, .bold = true,
                                          .align = vbCenter});
    MomeArticoloSelezionato = AddLabel(S("MomeArticoloSelezionato"), {1560, 180, 4215, 285}, S("nome"), fa);
    SettoreArticoloSelezionato = AddLabel(S("SettoreArticoloSelezionato"), {1560, 510, 4215, 255}, S("SETTORE"),
                                          {.in = FrameArticolo, .font = kArial, .size = 8});
    // This date and the next are locked: the period is displayed here, while the dates open to
    // typing are AggiungiDal and AggiungiAl in the place panel.
    DaDataArticoloSelezionato = AddTextBox(S("DaDataArticoloSelezionato"), {1560, 870, 1215, 315}, QString(),
                                           {.in = FrameArticolo, .font = kArial, .size = 9, .bold = true,
                                            .align = vbCenter, .locked = true});
    aDataArticoloSelezionato = AddTextBox(S("aDataArticoloSelezionato"), {2820, 870, 1215, 315}, QString(),
                                          {.in = FrameArticolo, .font = kArial, .size = 9, .bold = true,
                                           .align = vbCenter, .locked = true});
    GGtotali = AddTextBox(S("GGtotali"), {4080, 870, 795, 315}, S("« »"),
                          {.in = FrameArticolo, .font = kArial, .size = 9, .bold = true, .align = vbCenter,
                           .locked = true});
    // Only the point the place's picture is centred on: never drawn.
    PosizioneArticolo = AddShape(S("PosizioneArticolo"), {8400, 1080, 75, 75}, {.in = FrameArticolo, .visible = false});
    // Starts centred on PosizioneArticolo: 8010 + 425 = 8435 against 8400 + 37 = 8437 across, and
    // 690 + 425 = 1115 against 1080 + 37 = 1117 down. Moving the point without the picture breaks
    // the match.
    DisegnoArticolo = AddImage(S("DisegnoArticolo"), {8010, 690, 850, 850},
                               {.in = FrameArticolo, .stretch = true, .visible = false});
    // Hidden as a whole: the text boxes placed inside it stay out of sight with it, although none
    // of them is marked invisible.
    Frame10 = AddFrame(S("Frame10"), {6000, 1260, 3000, 900}, S("Scheda Selezionata"),
                       {.in = FrameArticolo, .visible = false});
    const Look hid{.in = Frame10};
    Cod = AddTextBox(S("Cod"), {60, 240, 555, 285}, QString(), hid);
    Des = AddTextBox(S("Des"), {660, 240, 555, 285}, QString(), hid);
    Num = AddTextBox(S("Num"), {1260, 240, 555, 285}, QString(), hid);
    Da = AddTextBox(S("Da"), {1860, 240, 555, 285}, QString(), hid);
    A = AddTextBox(S("A"), {2460, 240, 480, 285}, QString(), hid);

    // Created before the parts are constructed, because they build inside existing frames. The
    // place panel is laid over it later.
    Frame9 = AddFrame(S("Frame9"), {60, 3075, 12465, 2625}, QString(), {.font = kArial, .size = 8});
}

// A child of the window itself, not of the places frame, so that it can extend across both
// FArticoliPrenotati and Frame9. Its fields are laid out from left to right in the order in which
// Enter moves through them: from, to, code, description, number.
void F_PrenotazioneSpiaggia::CostruisciPannelloPosto()
{
    // Over the rows frame; hidden until the "  + " tab or "Modifica" opens it.
    FrameAggiungiArticolo = AddFrame(S("FrameAggiungiArticolo"), {60, 720, 12465, AltezzaPannelloPosto}, QString(),
                                     {.font = kArial, .size = 8, .back = 0xE0E0E0, .visible = false});
    const Look l{.in = FrameAggiungiArticolo, .font = kArial, .size = 8, .bold = true};
    const Look f{.in = FrameAggiungiArticolo, .font = kArial, .size = 9, .bold = true};
    Label19 = AddLabel(S("Label19"), {60, 120, 12345, 285}, S("AGGIUNGI / MODIFICA ARTICOLO"),
                       {.in = FrameAggiungiArticolo, .font = kArial, .size = 9, .bold = true, .back = 0x404040,
                        .fore = 0xFFFFFF, .align = vbCenter});
    LabelPeriodoAggiungi = AddLabel(S("LabelPeriodoAggiungi"), {120, 480, 2535, 225}, S(" PERIODO"), l);
    LabelAggiungiDal = AddLabel(S("LabelAggiungiDal"), {120, 780, 375, 225}, S("DAL "), l);
    AggiungiDal = AddTextBox(S("AggiungiDal"), {480, 750, 1215, 315}, QString(),
                             {.in = FrameAggiungiArticolo, .font = kArial, .size = 9, .bold = true, .back = 0xFDCDBF,
                              .align = vbCenter});
    LabelAggiungiAl = AddLabel(S("LabelAggiungiAl"), {1800, 780, 375, 225}, S("AL "), l);
    AggiungiAl = AddTextBox(S("AggiungiAl"), {2160, 750, 1215, 315}, QString(),
                            {.in = FrameAggiungiArticolo, .font = kArial, .size = 9, .bold = true, .back = 0xFDCDBF,
                             .align = vbCenter});
    Command1 = AddButton(S("Command1"), {3480, 750, 435, 315}, S("Oggi"),
                         {.in = FrameAggiungiArticolo, .font = kArial, .size = 7, .tip = S("IMPOSTA DATA ODIERNA")});
    Command13 = AddButton(S("Command13"), {3960, 750, 555, 315}, S("Stag."),
                          {.in = FrameAggiungiArticolo, .font = kArial, .size = 7, .tip = S("IMPOSTA STAGIONALE")});
    LabelAggiungiCodice = AddLabel(S("LabelAggiungiCodice"), {4560, 480, 1035, 225}, S(" CODICE"), l);
    AggiungiCodiceArticolo = AddTextBox(S("AggiungiCodiceArticolo"), {4560, 750, 1035, 315}, QString(), f);
    LabelAggiungiDescrizione = AddLabel(S("LabelAggiungiDescrizione"), {5640, 480, 3495, 225}, S("DESCRIZIONE"), l);
    AggiungiDescrizioneArticolo = AddComboBox(S("AggiungiDescrizioneArticolo"), {5640, 750, 3495, 315}, QString(), f);
    LabelAggiungiNumero = AddLabel(S("LabelAggiungiNumero"), {9180, 480, 1035, 225}, S(" NUMERO"), l);
    AggiungiNumeroArticolo = AddTextBox(S("AggiungiNumeroArticolo"), {9180, 750, 1035, 315}, QString(), f);
    Command5 = AddButton(S("Command5"), {10320, 750, 2025, 315}, S("Verifica Disponibilità"),
                         {.in = FrameAggiungiArticolo, .font = kArial, .size = 8, .bold = true});
    // Looks like a text box but only carries a message: it is locked, has the window's own
    // background, and its KeyPress handler swallows the keys as well.
    StatoArticolo = AddTextBox(S("StatoArticolo"), {120, 1200, 8535, 315}, S("Stato Articolo ..."),
                               {.in = FrameAggiungiArticolo, .font = kArial, .size = 9, .bold = true,
                                .back = colore::SfondoFinestra, .align = vbCenter, .locked = true});
    Command2 = AddButton(S("Command2"), {8760, 1170, 1995, 375}, S("« Aggiungi Articolo"),
                         {.in = FrameAggiungiArticolo, .font = kArial, .size = 8, .bold = true, .enabled = false});
    Command7 = AddButton(S("Command7"), {10800, 1170, 1545, 375}, S("ANNULLA"),
                         {.in = FrameAggiungiArticolo, .font = kArial, .size = 8, .bold = true});
}

// Builds the lower left area, from 5700 down to 10560, and the command buttons at the bottom
// right. Several controls start hidden and are brought in later by Form_Load or Form_Activate
// according to the user's access and the key reader.
void F_PrenotazioneSpiaggia::CostruisciPagamentiEComandi()
{
    Frame2 = AddFrame(S("Frame2"), {60, 5700, 6000, 4860}, QString(), {.font = kArial, .size = 8});
    Frame3 = AddFrame(S("Frame3"), {6120, 5700, 3300, 2010}, QString(), {.font = kArial, .size = 8});
    const Look s{.in = Frame3, .font = kArial, .size = 8, .bold = true};
    Saldato = AddCheckBox(S("Saldato"), {120, 180, 1575, 255}, S("Saldato in data:"), s);
    SaldatoInData = AddTextBox(S("SaldatoInData"), {1740, 150, 1095, 315}, QString(),
                               {.in = Frame3, .font = kArial, .size = 8, .bold = true, .align = vbCenter});
    DescrizioneSaldo = AddTextBox(S("DescrizioneSaldo"), {120, 510, 3060, 315}, QString(),
                                  {.in = Frame3, .font = kArial, .size = 8});
    // A borderless holder of exactly the combo's size (3060 by 315). Only this method needs the
    // pointer, so it is a local and not a member.
    Frame* frame5 = AddFrame(S("Frame5"), {120, 870, 3060, 315}, QString(), {.in = Frame3, .border = 0});
    TipoPagamentoSaldo = AddComboBox(S("TipoPagamentoSaldo"), {0, 0, 3060, 315}, QString(),
                                     {.in = frame5, .font = kArial, .size = 8});
    FrameFatturato = AddFrame(S("FrameFatturato"), {9480, 5700, 3045, 735}, S("Fatturato / Addebitato"),
                              {.font = kArial, .size = 8, .bold = true});
    Riferimento = AddTextBox(S("Riferimento"), {120, 270, 2805, 315}, QString(),
                             {.in = FrameFatturato, .font = kArial, .size = 8});
    Frame1 = AddFrame(S("Frame1"), {9480, 6480, 3045, 1230}, QString(), {.font = kArial, .size = 8});
    Frame4 = AddFrame(S("Frame4"), {6120, 7755, 4335, 2805}, QString(), {.font = kArial, .size = 8});
    // The cover over the panel while the booking is not saved: the panel's
    // size, border included, in the grey of its picture (4215 wide), so that
    // no strip of the panel shows beside the picture.
    NascondiMostraCreaDocSco = AddFrame(S("NascondiMostraCreaDocSco"), {0, 0, Frame4->Width(), Frame4->Height()}, QString(),
                                        {.in = Frame4, .back = 0xE0E0E0, .border = 0});
    Picture2 = AddPictureBox(S("Picture2"), {0, 0, 4215, 2805},
                             {.in = NascondiMostraCreaDocSco, .back = 0xE0E0E0, .border = 0});
    // Opened over the booked places: painted with its colour, so nothing shows through.
    // Tall enough to cover the place's period row beneath it whole.
    FrameCreaDoc = AddFrame(S("FrameCreaDoc"), {60, 3075, 6000, 1950}, S(" DOCUMENTO  DA  CREARE"),
                            {.font = kArial, .size = 8, .bold = true, .back = vbButtonFace, .visible = false});
    // Covers the whole lower left area, 60 to 12525 across and 5700 to 10560 down, for a user
    // without full access. It is built after the frames it has to cover, which is why Form_Load
    // must raise Frame3 and FrameFatturato to keep those two in view.
    Picture3 = AddPictureBox(S("Picture3"), {60, 5700, 12465, 4860}, {.back = 0xE0E0E0, .visible = false});

    // Occupies the same rectangle as Frame12 below, so only one of the two is meant to be seen.
    // This one starts hidden and Form_Activate swaps them when the key reader is enabled; keep
    // both positions equal.
    FrameGestioneSchedaElettronica = AddFrame(S("FrameGestioneSchedaElettronica"), {10500, 7755, 2025, 1695},
                                              S("Chiave"), {.font = kArial, .size = 8, .bold = true, .visible = false});
    const Look k{.in = FrameGestioneSchedaElettronica, .font = kArial, .size = 8, .bold = true};
    LabelCodiceScheda = AddLabel(S("LabelCodiceScheda"), {60, 270, 675, 225}, S("Codice:"), k);
    CodiceSchedaElettronica = AddTextBox(S("CodiceSchedaElettronica"), {720, 240, 1215, 285}, QString(),
                                         {.in = FrameGestioneSchedaElettronica, .font = kArial, .size = 8});
    LabelCreditoScheda = AddLabel(S("LabelCreditoScheda"), {60, 630, 675, 225}, S("Credito:"), k);
    CreditoSchedaElettronica = AddTextBox(S("CreditoSchedaElettronica"), {720, 600, 1215, 285}, QString(),
                                          {.in = FrameGestioneSchedaElettronica, .font = kArial, .size = 8,
                                           .locked = true});
    Command12 = AddButton(S("Command12"), {60, 1020, 555, 555}, S("<"),
                          {.in = FrameGestioneSchedaElettronica, .font = kArial, .size = 10, .bold = true,
                           .tip = S("LEGGI DATI CHIAVE ELETTRONICA")});
    Command9 = AddButton(S("Command9"), {660, 1020, 1275, 555}, S("Azzera"),
                         {.in = FrameGestioneSchedaElettronica, .font = kArial, .size = 8, .bold = true,
                          .tip = S("AZZERA CREDITO CHIAVE ELETTRONICA")});
    Frame12 = AddFrame(S("Frame12"), {10500, 7755, 2025, 1695}, QString(), {.font = kArial, .size = 8});
    PictureChiave = AddPictureBox(S("PictureChiave"), {60, 180, 1905, 1455}, {.in = Frame12, .back = 0xE0E0E0});

    SAnnoRiconferma = AddShape(S("SAnnoRiconferma"), {10500, 9510, 2025, 495},
                               {.back = 0xC0FFFF, .backStyle = vbOpaque, .visible = false});
    // The year given here is only a starting text: Form_Load replaces it with the year after the
    // map's period.
    AnnoRiconferma = AddTextBox(S("AnnoRiconferma"), {10560, 9600, 795, 315}, S("2010"),
                                {.font = kArial, .size = 9, .bold = true, .align = vbCenter, .visible = false});
    Command4 = AddButton(S("Command4"), {11400, 9570, 1065, 375}, S("Riconf."),
                         {.font = kArial, .size = 7, .bold = true, .tip = S("RICONFERMA PRENOTAZIONE ANNO SUCCESSIVO"),
                          .visible = false});
    // A picture button, its picture beside the word; without the picture in the theme, the word alone.
    SetThemePicture(*Command4, S("media-playlist-repeat"), 16);
    // These three buttons start hidden. AggiornaPrenotazione still matters, since Form_Load calls
    // its click handler directly to fill the window.
    Indietro = AddButton(S("Indietro"), {10500, 10080, 495, 435}, S("<<"), {.visible = false});
    Avanti = AddButton(S("Avanti"), {11040, 10080, 495, 435}, S(">>"), {.visible = false});
    AggiornaPrenotazione = AddButton(S("AggiornaPrenotazione"), {11580, 10080, 495, 435}, S("Aggiorna Prenotazione"),
                                     {.visible = false});
    const Look b{.font = kArial, .size = 9, .bold = true};
    // The three buttons span the right column exactly: 12600 to 14355, 14430 to 16185 and 16260 to
    // 18000, with gaps of 75. The last one is 15 narrower to end on the column's edge.
    Registra = AddButton(S("Registra"), {12600, 9990, 1755, 555}, S("Registra"), b);
    Cancella = AddButton(S("Cancella"), {14430, 9990, 1755, 555}, S("Cancella"), b);
    Fine = AddButton(S("Fine"), {16260, 9990, 1740, 555}, S("Esci"), b);
}

// Connects the controls to the window's methods and holds the small handlers that need no method
// of their own. Setting a text from code can raise these handlers just as typing does, so a method
// that fills fields must expect the change marks and the availability check to run.
void F_PrenotazioneSpiaggia::CollegaEventi()
{
    Indice->Change = [this] { Indice_Change(); };
    AggiornaPrenotazione->Click = [this] { AggiornaPrenotazione_Click(); };
    Registra->Click = [this] { Registra_Click(); };
    Cancella->Click = [this] { Cancella_Click(); };
    Fine->Click = [this] { Fine_Click(); };
    Avanti->Click = [this] { Avanti_Click(); };
    Indietro->Click = [this] { Indietro_Click(); };
    Command4->Click = [this] { Command4_Click(); };
    Command12->Click = [this] { Command12_Click(); };
    Command9->Click = [this] { Command9_Click(); };

    // Change marks (a field the window fills itself is cleared by its loader).
    NotePrenotazione->Change = [this] { PrenotazioneModificata = true; };
    NumeroPrenotazione->Change = [this] { PrenotazioneModificata = true; };
    Riferimento->Change = [this] { PrenotazioneModificata = true; };
    // Handled on both Change and Click, so that the colour and the mark follow whichever event a
    // new state raises.
    Stato->Change = [this] { ColoraStato(); PrenotazioneModificata = true; };
    Stato->Click = [this] { ColoraStato(); PrenotazioneModificata = true; };
    // Zeroing the key cancels it. KeyDown stops keys that produce no character, such as Delete and
    // the arrows, and KeyPress stops the characters, so the text cannot be edited by typing into
    // something other than the listed states.
    Stato->KeyDown = [](int& KeyCode, int) { KeyCode = 0; };
    Stato->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    // Tied to the mouse and not to the value: a tick set from code while a booking is loaded does
    // not pass through here and leaves the booking unmarked.
    PrenotazioneDaConfermare->MouseUp = [this](int, int, double, double) {
        ColoraDaConfermare();
        PrenotazioneModificata = true;
    };
    StatoArticolo->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    DataPrenotazione->DblClick = [this] { DataPrenotazione_DblClick(); };
    DataPrenotazione->LostFocus = [this] { DataPrenotazione_LostFocus(); };

    // Names and expenses.
    SSTabSpese->TabClick = [this](int) { SSTabSpese_Click(); };

    // Places and the place panel.
    TabArticoli->Click = [this] { TabArticoli_Click(); };
    ModificaArticolo->Click = [this] { ModificaArticolo_Click(); };
    CancellaArticolo->Click = [this] { CancellaArticolo_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command13->Click = [this] { Command13_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command7->Click = [this] { Command7_Click(); };
    // Repeats the availability check at every change of code, number or dates, so the outcome
    // refers to what the fields now hold. It therefore also runs on half-typed dates and empty
    // fields, and when code fills the boxes; Command5_Click has to cope with those.
    for (TextBox* t : {AggiungiCodiceArticolo, AggiungiNumeroArticolo, AggiungiDal, AggiungiAl})
        t->Change = [this] { Command5_Click(); };
    AggiungiDescrizioneArticolo->Click = [this] { AggiungiDescrizioneArticolo_Click(); };
    AggiungiCodiceArticolo->LostFocus = [this] { AggiungiCodiceArticolo_LostFocus(); };
    // Gives a field its Enter and Escape keys. Enter moves to the next control, or runs the check
    // when there is none; Escape cancels the panel. The inner handler captures the pointers by
    // value because it outlives this call, and a reference to the parameters would dangle.
    const auto invio = [this](Control* da, Control* a) {
        da->KeyPress = [this, a, da](int& KeyAscii) {
            if (KeyAscii == vbKeyReturn) {
                // The key is consumed before the focus moves, so the field does not go on to
                // process Enter itself.
                KeyAscii = 0;
                if (a)
                    a->SetFocus();
                else
                    Command5_Click();
            } else if (KeyAscii == vbKeyEscape) {
                KeyAscii = 0;
                Command7_Click();
            }
            (void)da;
        };
    };
    invio(AggiungiDal, AggiungiAl);
    invio(AggiungiAl, AggiungiCodiceArticolo);
    invio(AggiungiCodiceArticolo, AggiungiDescrizioneArticolo);
    invio(AggiungiDescrizioneArticolo, AggiungiNumeroArticolo);
    // The end of the chain: with no next control, Enter here runs Command5_Click. Starting from
    // the first date, five Enters lead through the fields to the check.
    invio(AggiungiNumeroArticolo, nullptr);
    for (TextBox* t : {AggiungiDal, AggiungiAl}) {
        // Selects the whole date on entry, so that typing replaces it instead of inserting into
        // it.
        t->GotFocus = [t] { t->SetSelStart(0); t->SetSelLength(t->Text().size()); };
        t->DblClick = [t] {
            // The calendar answers through this global. Clearing it first lets a calendar closed
            // without a choice be recognised; otherwise the date picked on an earlier occasion
            // would be written into this field.
            core::DataSelezionataCalendario.clear();
            ApriCalendario();
            if (!core::DataSelezionataCalendario.isEmpty())
                t->SetText(core::DataSelezionataCalendario);
        };
        // Works on a copy and writes it back only when ControllaData has changed it. Setting the
        // text can raise Change, and with it a further availability check, which an unchanged date
        // does not need.
        t->LostFocus = [t] {
            QString testo = t->Text();
            core::ControllaData(testo);
            if (testo != t->Text())
                t->SetText(testo);
        };
    }
}

// ---- load, activation, unload ---------------------------------------------------------------

void F_PrenotazioneSpiaggia::Form_Load()
{
    // An archive that cannot be opened is told once the load ends.
    core::AvvisoArchivio avviso;
    // The many look-ups of the load share one connection.
    core::ConnessioneTenuta connessione;
    // From here the load goes in a fixed order: remembered settings, places and proposed number,
    // the booking itself, the selected tab, and last the state flags and the access rights.
    // Form_Unload lowers this flag again.
    core::PrenotazioneSpiaggiaAperta = true;
    CenterOnScreen(-200);
    StampantePdfMancante = !core::TrovaStampantePdf();
    NascondiMostraCreaDocSco->Move(0, 0);
    Picture2->SetWidth(4215);
    // Lets Form_Activate propose articles once after this load; the first activation turns it off.
    PrimaAttivazione = true;
    // Stays false while the fields are being filled and becomes true only after the state flags
    // have been reset, which marks the stretch in which changes come from the load and not from
    // the user.
    fuoriCaricamento_ = false;
    // Today's date and the proposed number are written before AggiornaPrenotazione_Click, so
    // whatever that call writes has the last word.
    DataPrenotazione->SetText(core::TestoData(ui::Clock::Today()));
    Pagamenti->ColoraSaldato();
    // Kept in a member for the life of the window and written back by Form_Unload.
    TipoPagamentoProposto = TipoPagamentoRicordato.LeggiStringa();
    // The settings are read through the parts that store them: showing them
    // fires the controls' handlers, which write nothing for a value as read.
    Pagamenti->StampaNote->SetValue(static_cast<int>(Pagamenti->StampaNoteRicordata.LeggiNumerica()) == 1 ? vbChecked
                                                                                                         : vbUnchecked);
    Righe->TipoAttrezzatura->SetText(Righe->TipoRicordato.LeggiStringa(S("Articolo")));
    // Called outright, so the type just set is applied without relying on the combo to raise an
    // event.
    Righe->TipoAttrezzatura_Click();
    QString stampa = core::LeggiVariabileStringa(S("F_PrenotazioneSpiaggia_TipoStampa"));
    // With no stored choice the print type falls back to "Prenotazione", so the combo is not left
    // blank.
    if (stampa.isEmpty())
        stampa = S("Prenotazione");
    Pagamenti->TipoStampa->SetText(stampa);
    // One of the two handlers runs in either case, so the address area is put in a definite state
    // and does not depend on how it was built.
    if (static_cast<int>(Righe->IndirizzoNascosto.LeggiNumerica()) == 1)
        Righe->NascondiIndirizzo_Click();
    else
        Righe->MostraIndirizzo_Click();
    CaricaArticoliPrenotati();
    NumeroPrenotazione->SetText(core::TestoNumeroProposto(CalcolaNumeroPrenotazione()));
    // Zero means a new booking. With 57, for example, Indice becomes "57", the window is filled
    // from it, and the global returns to 0 so that the next opening does not show booking 57
    // again. A new booking goes through the same AggiornaPrenotazione_Click with no index written
    // here.
    if (core::IndicePrenotazioneDaAprire != 0) {
        Indice->SetText(QString::number(core::IndicePrenotazioneDaAprire));
        AggiornaPrenotazione_Click();
        core::IndicePrenotazioneDaAprire = 0;
    } else {
        AggiornaPrenotazione_Click();
    }
    // Places are counted from 1, and an empty first entry means there are none, in which case no
    // tab is selected.
    if (!ArticoliPrenotati[1].Vuoto())
        SelezionaTab(1);
    // A particular place can be asked for by code and number, both required. It comes after the
    // selection of the first tab, so a place not found leaves that one selected; if two entries
    // match, the later one wins because the loop does not stop. The request is then cleared, or it
    // would affect the next load.
    if (!core::CodiceArticoloDaSelezionare.isEmpty() && !core::NumeroArticoloDaSelezionare.isEmpty()) {
        const int n = ArticoliPrenotati.Conta();
        for (int i = 1; i <= n; ++i)
            if (ArticoliPrenotati[i].CodiceArticolo == core::CodiceArticoloDaSelezionare
                && ArticoliPrenotati[i].Numero == core::NumeroArticoloDaSelezionare)
                SelezionaTab(i);
        core::CodiceArticoloDaSelezionare.clear();
        core::NumeroArticoloDaSelezionare.clear();
    }
    // With a map period starting in 2024 the box proposes 2025.
    AnnoRiconferma->SetText(QString::number(AnnoPeriodoMappa() + 1));
    // The strip also carries the "  + " tab. A single place makes 2 tabs and the button stays
    // disabled, so the only place cannot be removed; two places make 3 tabs and enable it.
    CancellaArticolo->SetEnabled(TabArticoli->TabCount() > 2);
    SSTabSpese->SetTab(0);
    // The flags are reset after the filling, because the Change handlers have been marking the
    // booking as modified along the way. A field with such a handler filled after this point would
    // make an untouched booking look changed.
    PrenotazioneRegistrata = true;
    Righe->RigaInModifica = false;
    PrenotazioneModificata = false;
    fuoriCaricamento_ = true;
    // Each control is set from the flag in both cases, so nothing is carried over from an earlier
    // load. Without full access the cover appears, the money frames go, and the outstanding and
    // deposit amounts are hidden one by one because they stand outside the covered area.
    const bool completo = core::AccessoCompleto;
    Picture3->SetVisible(!completo);
    Frame1->SetVisible(completo);
    Frame2->SetVisible(completo);
    Frame4->SetVisible(completo);
    Righe->LabelAncoraPaPagare->SetVisible(completo);
    Righe->AncoraPaPagare->SetVisible(completo);
    LabelTotaleAcconto->SetVisible(completo);
    TotaleAcconto->SetVisible(completo);
    // The cover hides the money frames only: the settlement and what the
    // booking was invoiced stand above it.
    if (!completo) {
        Frame3->raise();
        FrameFatturato->raise();
    }
}

// Puts the cursor in the first field to fill on the page now shown: the expense date on page 1,
// the name on page 0. Form_Load also selects a page, possibly before the window is on screen, and
// the visibility test covers that case.
void F_PrenotazioneSpiaggia::SSTabSpese_Click()
{
    TextBox* campo = SSTabSpese->Tab() == 1 ? Pagamenti->DataSpesa : Righe->Nominativo;
    // A field that cannot take the focus (hidden, disabled) leaves it where it is.
    if (campo && campo->widget()->isVisible() && campo->widget()->isEnabled())
        campo->SetFocus();
}

// Can run many times for one load, whenever the window becomes active again. Permissions, tab
// highlighting, the key reader frames and the linked documents are dealt with on each activation;
// the article proposal is limited to the first.
void F_PrenotazioneSpiaggia::Form_Activate()
{
    SettaPermessiUtente();
    // Pending events are handled before the selected tab is read, since one of them may change the
    // selection.
    ui::DoEvents();
    const int s = TabSelezionato();
    // Tabs are numbered from 1. The loop also switches the highlight off on the others, so exactly
    // the selected one keeps it.
    for (int i = 1; i <= TabArticoli->TabCount(); ++i)
        TabArticoli->SetHighLighted(i, i == s);
    if (core::AbilitaGestioneLettoreChiaviElettroniche) {
        FrameGestioneSchedaElettronica->SetVisible(true);
        Frame12->SetVisible(false);
    }
    // The quick daily entry has its own setting for automatic proposals, separate from the one for
    // ordinary bookings.
    const bool proposti =
        core::GiornalieroVeloceInCorso ? core::InserimentoAutomaticoPropostiGV : core::InserimentoAutomaticoProposti;
    // Proposes articles only for a new booking (index 0), on the first activation and with the
    // setting on. The mark is cleared afterwards because the proposed rows are not the user's
    // changes.
    if (IndiceNumerico() == 0 && PrimaAttivazione && proposti) {
        Righe->ProponiArticoli_Click();
        PrenotazioneModificata = false;
    }
    // Not limited to the first activation: documents may have been altered in another window while
    // this one was open.
    if (core::DocumentiModificati)
        Pagamenti->AggiornaDocumentiCollegati_Click();
    // Lowered only after the test above has read it; otherwise the proposal would not take place.
    PrimaAttivazione = false;
}

// Does not refuse the unload and asks nothing about unsaved changes, so a caller that wants the
// question must put it beforehand. It empties the places, stores the proposed payment type and the
// note-printing choice for the next load, and marks the window as closed.
void F_PrenotazioneSpiaggia::Form_Unload(int& Cancel)
{
    Cancel = 0;
    ArticoliPrenotati.Svuota();
    TipoPagamentoRicordato.ScriviStringa(TipoPagamentoProposto);
    // Stored as 1 or 0, the form Form_Load compares with 1 when it restores the tick.
    Pagamenti->StampaNoteRicordata.ScriviNumerica(Pagamenti->StampaNote->Value() == vbChecked ? 1 : 0);
    core::PrenotazioneSpiaggiaAperta = false;
}

}  // namespace booking
