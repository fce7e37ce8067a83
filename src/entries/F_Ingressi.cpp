/*
 * Builds the beach entries window, with the customer's data, the entry being typed, the list of
 * past entries, the document panel and the date selection, and runs its opening, closing,
 * permissions and clearing. The constructor creates the controls first and connects their handlers
 * afterwards; Form_Load then restores the stored choices, and the first Form_Activate clears the
 * entry, reads the lists and sets the focus. Form_Unload stores the choices that the next
 * Form_Load reads back. The hidden Indice combo carries the key of the entry in hand, and its text
 * decides whether the buttons speak of registering or of modifying. Flags such as elencoLetto_,
 * listinoLetto_ and primaAttivazione_ link one activation to the next.
 */
#include "entries/F_Ingressi.h"

#include "core/Diritti.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"
#include "documents/window/LatoEditing.h"
#include "entries/CampiIngresso.h"
#include "entries/ElencoIngressi.h"
#include "entries/ScontrinoIngresso.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Geometry.h"

#include <QStyle>

#include <cmath>

namespace entries {

using namespace ui;

namespace {

// The colours are written blue, green, red from the high byte down, the reverse of the usual web
// order: 0x0000FFFF is full green plus full red, hence yellow, and 0x00C0FFFF is the same yellow
// paled with some blue.
constexpr int Azzurro = 0x00B39F91;       // caption labels
constexpr int GrigioScuro = 0x00404040;   // title bars
constexpr int GialloTitolo = 0x0000FFFF;
constexpr int GialloChiaro = 0x00C0FFFF;  // fields typed first
constexpr int Grigio = 0x00E0E0E0;        // locked total
constexpr int Rosa = 0x00C0C0FF;

// These texts are the names under which choices are kept between one opening and the next.
// Changing one makes the value already stored under the old name go unread, so the window starts
// from its default.
const QString ChiaveCreaScheda = QStringLiteral("F_Ingressi_CreaSchedaCliente");
const QString ChiaveDescrizione = QStringLiteral("F_Ingressi_Descrizione");
const QString MessaggioElenchiNonLetti =
    QStringLiteral("Attenzione, non è stato possibile leggere dall'archivio gli elenchi della finestra (gli ingressi e "
                   "il listino della DESCRIZIONE): saranno letti di nuovo appena l'archivio risponde.");
const QString ChiavePrezzo = QStringLiteral("F_Ingressi_Prezzo");
const QString ChiaveNewDocumento = QStringLiteral("F_Ingressi_NewDocumento");
const QString ChiaveUltimoPulsante = QStringLiteral("F_Ingressi_UltimoPulsante");
// This key has a prefix of its own, unlike its neighbours. It is read at the end of Form_Load, and
// a value of exactly 1 asks for the address to be hidden.
const QString ChiaveNascondiIndirizzo = QStringLiteral("F_IngressiSpiaggia_NascondiIndirizzo");

Look Titolo(QWidget* in)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9.75, .bold = true, .back = GrigioScuro,
            .fore = GialloTitolo};
}

Look Colonna(QWidget* in)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9.75, .bold = true, .back = Azzurro,
            .fore = vbWhite, .align = vbCenter};
}

// The defaults give a bold, centred field. A maxLength of 0 is passed on as no limit on the typed
// length, so a caller that needs a limit has to give the last argument, and therefore the two
// before it as well.
Look Campo(QWidget* in, bool grassetto = true, int allineamento = vbCenter, int maxLength = 0)
{
    return {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = grassetto, .align = allineamento,
            .maxLength = maxLength};
}

// For controls that take part in the logic without being seen. The tab stop goes too, so that the
// keyboard cannot land on one of them. Callers that need a combo set its style on the returned
// copy.
Look Nascosto(QWidget* in = nullptr)
{
    return {.in = in, .visible = false, .tabStop = false};
}

}  // namespace

// Works both for a first opening and for a window already open: in the second case raise and
// activateWindow bring it in front of the others.
void MostraIngressi()
{
    F_Ingressi& f = Forms::get<F_Ingressi>();
    f.Show();
    f.raise();
    f.activateWindow();
}

// Opens the window on the entries of one day by setting both bounds of the period to the same date
// and then asking for the list. The refresh comes last because the list is read for the dates in
// the two fields.
void MostraIngressiDelGiorno(const QString& data)
{
    // A window already open is closed first, so that the day is shown in a fresh one. If the
    // closing is refused, the request is dropped and the open window stays as it is, with its
    // dates untouched.
    if (F_Ingressi* aperta = Forms::find<F_Ingressi>())
        if (!aperta->Unload())
            return;
    MostraIngressi();
    F_Ingressi& f = Forms::get<F_Ingressi>();
    f.DaData->SetText(data);
    f.AData->SetText(data);
    f.AggiornaGriglia_Click();
}

// Connects this window to the rest of the program through two registrations, so that the documents
// window can open a day's entries by calling a function variable, without including this form. It
// must run before either of them is used.
void RegistraApertureIngressi()
{
    documents::window::ApriIngressiDelGiorno = [](const QString& data) { MostraIngressiDelGiorno(data); };
    // The same type and resolution are handed over again in the first Form_Activate, where the
    // receipts left pending are asked about.
    till::RegistraRisoluzioneScontrino(TipoIngresso, RisoluzioneIngressi());
}

// The order matters: the Collega methods attach handlers to controls that the Costruisci methods
// must already have created. CostruisciSelezione attaches some of its handlers itself, at its end.
// No stored value is read here; that waits for Form_Load.
F_Ingressi::F_Ingressi() : Form(QStringLiteral("F_Ingressi"))
{
    SetCaption(QStringLiteral("Ingressi Spiaggia"));
    SetBorderStyle(vbFixedSingle);
    SetMaxButton(false);
    // Sizes and positions are in twips, 15 to a pixel at 96 dots per inch, so the window's inside
    // is 1022 by 716 pixels.
    SetClientSize(15330, 10740);

    CostruisciCliente();
    CostruisciIngresso();
    CostruisciElenco();
    CostruisciDocumento();
    CostruisciSelezione();
    CollegaCliente();
    CollegaIngresso();
    CollegaElenco();
    CollegaDocumento();
}

// Defined here and not in the class because destroying the unique_ptr blocco_ needs the full type
// of the customer block.
F_Ingressi::~F_Ingressi() = default;

// The customer fields have two makers. The form creates the phones, e-mail, notes, address and tax
// fields; BloccoCliente creates the code, names and town fields from the places described in d.
// The form then keeps plain pointers to the block's controls, so that other methods can use both
// kinds alike.
void F_Ingressi::CostruisciCliente()
{
    FrameDatiGeneraliCliente = AddFrame(QStringLiteral("FrameDatiGeneraliCliente"), {30, -60, 15260, 1995});
    QWidget* in = FrameDatiGeneraliCliente;
    AddLabel(QStringLiteral("LabelCliente"), {30, 150, 15195, 300}, QStringLiteral(" CLIENTE"), Titolo(in));
    CreaSchedaCliente = AddCheckBox(QStringLiteral("CreaSchedaCliente"), {1380, 180, 2115, 225},
                                    QStringLiteral("Crea Scheda Cliente"),
                                    {.in = in, .font = QStringLiteral("Arial"), .size = 8, .bold = true,
                                     .back = GrigioScuro, .fore = vbWhite, .visible = false});
    CreaSchedaCliente->ZOrder(0);

    // The labels end 30 twips before the fields they name: 60 + 1290 = 1350 against fields
    // starting at 1380, and 7440 + 1290 = 8730 against 8760. Moving a field means moving its label
    // by the same amount.
    const struct {
        const char* nome;
        const char* testo;
        Twips at;
    } etichette[] = {
        {"LabelCodice", "Cod./Rag.Soc.:", {60, 540, 1290, 285}},
        {"LabelNomi", "Cogn./Nome:", {60, 900, 1290, 285}},
        {"LabelTelefoni", "Cell/Tel/Fax.:", {60, 1260, 1290, 285}},
        {"LabelEmail", "E-mail:", {60, 1605, 1290, 285}},
        {"LabelNote", "Note Cliente:", {7440, 570, 1290, 285}},
    };
    for (const auto& e : etichette)
        AddLabel(QString::fromLatin1(e.nome), e.at, QString::fromUtf8(e.testo),
                 {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .align = vbRightJustify});

    // d says where each control of the block goes and how it looks. The looks are copied from one
    // another and changed in one property, so a change to nomi also reaches codice and semplici.
    customers::DisposizioneBlocco d;
    const Look nomi{.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = GialloChiaro};
    Look codice = nomi;
    codice.align = vbCenter;
    Look testo{.in = in, .font = QStringLiteral("Arial"), .size = 9};
    d.codiceAnagrafica = customers::PostoControllo{{1380, 510, 975, 330}, codice};
    d.ragSociale = {{2370, 510, 4250, 345}, nomi};
    Look semplici = nomi;
    semplici.bold = false;
    d.cognome = customers::PostoControllo{{1380, 870, 3000, 345}, semplici};
    d.nome = customers::PostoControllo{{4380, 870, 3015, 345}, semplici};
    d.nomeIndice = QStringLiteral("IndiceCliente");
    d.cap = {{8760, 1230, 915, 330}, testo};
    d.citta = {{9690, 1230, 4545, 330}, testo};
    Look provincia = testo;
    provincia.align = vbCenter;
    d.provincia = {{14250, 1230, 495, 330}, provincia};
    const Look proposta{.in = in, .font = QStringLiteral("Arial"), .size = 9, .maxLength = 50};
    // The three proposal fields lie over the row of Indirizzo, just above the postcode, town and
    // province they belong to. The list cittaVL ends at 60 + 1155 = 1215, right above Citta at
    // 1230.
    d.capV = {{8760, 890, 915, 330}, proposta};
    d.cittaV = {{9690, 885, 4545, 330}, proposta};
    d.provinciaV = {{14250, 885, 495, 330}, proposta};
    d.cittaVL = {{9690, 60, 4545, 1155}, proposta};

    // The host's own fields the block reads (created first, so the block can
    // send the focus to them).
    Cellulare = AddTextBox(QStringLiteral("Cellulare"), {1380, 1230, 2300, 330}, {}, testo);
    Telefono = AddTextBox(QStringLiteral("Telefono"), {3690, 1230, 2300, 330}, {}, testo);
    Fax = AddTextBox(QStringLiteral("Fax"), {6000, 1230, 1365, 330}, {}, testo);
    Email = AddTextBox(QStringLiteral("Email"), {1380, 1575, 5985, 330}, {}, testo);
    NoteCliente = AddTextArea(QStringLiteral("NoteCliente"), {8760, 540, 5985, 330}, {},
                              {.in = in, .font = QStringLiteral("Arial"), .size = 9, .style = 2});
    LIndirizzo = AddLabel(QStringLiteral("LIndirizzo"), {7440, 930, 1290, 285}, QStringLiteral("Indirizzo:"),
                          {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .align = vbRightJustify});
    Indirizzo = AddTextBox(QStringLiteral("Indirizzo"), {8760, 885, 5985, 330}, {}, Campo(in, false, vbLeftJustify, 50));
    Lcap = AddLabel(QStringLiteral("Lcap"), {7440, 1275, 1290, 285}, QStringLiteral("Cap/Citta/Pr.:"),
                    {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .align = vbRightJustify});
    LPiva = AddLabel(QStringLiteral("LPiva"), {7440, 1620, 1290, 285}, QStringLiteral("PIva/CF:"),
                     {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .align = vbRightJustify,
                      .tip = QStringLiteral("PARTITA IVA/CODICE FISCALE/NAZIONE")});
    // The limits are those of the Italian codes: 11 digits for a VAT number and 16 characters for
    // a personal tax code.
    Piva = AddTextBox(QStringLiteral("Piva"), {8760, 1575, 2145, 330}, {}, Campo(in, false, vbLeftJustify, 11));
    CodiceFiscale = AddTextBox(QStringLiteral("CodiceFiscale"), {10920, 1575, 3825, 330}, {},
                               Campo(in, false, vbLeftJustify, 16));

    // Indirizzo, Piva and Cellulare are passed as pointers, so they must exist by now. The
    // accessors below can be called only after this line.
    blocco_ = std::make_unique<customers::BloccoCliente>(
        *this, customers::ProfiloBlocco::Di(customers::OspiteBlocco::Ingressi), d,
        customers::CampiOspite{Indirizzo, Piva, Cellulare});
    CodiceAnagrafica = blocco_->CodiceAnagrafica();
    RagSociale = blocco_->RagSociale();
    Cognome = blocco_->Cognome();
    Nome = blocco_->Nome();
    IndiceCliente = blocco_->Indice();
    Cap = blocco_->Cap();
    Citta = blocco_->Citta();
    Provincia = blocco_->Provincia();
    CapV = blocco_->CapV();
    CittaV = blocco_->CittaV();
    ProvinciaV = blocco_->ProvinciaV();
    CittaVL = blocco_->CittaVL();
    // These controls share their area with the address row, so they are brought to the front;
    // otherwise the address field could cover them when they are shown.
    for (Control* c : std::initializer_list<Control*>{CapV, CittaV, ProvinciaV, CittaVL})
        c->ZOrder(0);

    Command21 = AddButton(QStringLiteral("Command21"), {6630, 495, 435, 340}, QStringLiteral("..."),
                          {.in = in, .tip = QStringLiteral("APRI SCHEDA CLIENTE"), .enabled = false});
    Command21->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The dots given at creation are removed once the icon is set, so the button shows the picture
    // alone.
    Command21->SetCaption(QString());
    ClsCliente = AddButton(QStringLiteral("ClsCliente"), {7050, 495, 315, 340}, QStringLiteral("C"),
                           {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = Rosa});
    MostraIndirizzo = AddButton(QStringLiteral("MostraIndirizzo"), {14790, 540, 405, 1380}, QStringLiteral("»"),
                                {.in = in, .tip = QStringLiteral("Mostra indirizzo")});
    // Has exactly the same rectangle as MostraIndirizzo: the pair works as one switch, with one of
    // the two meant to be visible at a time. Form_Load sets the first state through
    // DisponiIndirizzo.
    NascondiIndirizzo = AddButton(QStringLiteral("NascondiIndirizzo"), {14790, 540, 405, 1380}, QStringLiteral("«"),
                                  {.in = in, .tip = QStringLiteral("Nascondi indirizzo")});
}

void F_Ingressi::CostruisciIngresso()
{
    Fingresso = AddFrame(QStringLiteral("Fingresso"), {30, 1950, 15255, 1245});
    QWidget* in = Fingresso;
    AddLabel(QStringLiteral("LabelIngresso"), {60, 150, 8550, 300}, QStringLiteral("INGRESSO"), Titolo(in));
    // An empty coloured panel behind the entry number. The number's text box has the same
    // background and no border and is brought to the front, so the two look like a single tile.
    LNumeroIngresso = AddLabel(QStringLiteral("LNumeroIngresso"), {60, 480, 990, 660}, {},
                               {.in = in, .back = Azzurro});
    NumeroIngresso = AddTextBox(QStringLiteral("NumeroIngresso"), {90, 660, 915, 345}, {},
                                {.in = in, .font = QStringLiteral("Arial"), .size = 12, .bold = true, .back = Azzurro,
                                 .align = vbCenter, .border = 0});
    NumeroIngresso->ZOrder(0);
    // Each caption stands over its field with the same left edge and width. DESCRIZIONE is
    // narrower than its combo: it ends at 3000 + 2205 = 5205, and the 285 twips left before PREZZO
    // at 5490 hold the price list button.
    const struct {
        const char* nome;
        const char* testo;
        Twips at;
    } etichette[] = {
        {"LabelData", "DATA", {1080, 480, 1050, 300}},
        {"LabelOra", "ORA", {2160, 480, 810, 300}},
        {"LabelDescrizione", "DESCRIZIONE", {3000, 480, 2205, 300}},
        {"LabelPrezzo", "PREZZO", {5490, 480, 1200, 300}},
        {"LabelQuantita", "Q.TA'", {6720, 480, 705, 300}},
        {"LabelTotale", "TOTALE", {7440, 480, 1170, 300}},
    };
    for (const auto& e : etichette)
        AddLabel(QString::fromLatin1(e.nome), e.at, QString::fromUtf8(e.testo), Colonna(in));

    Data = AddTextBox(QStringLiteral("Data"), {1080, 810, 1050, 330}, {}, Campo(in, true, vbCenter, 10));
    Ora = AddTextBox(QStringLiteral("Ora"), {2160, 810, 810, 330}, {}, Campo(in, true, vbCenter, 10));
    Descrizione = AddComboBox(QStringLiteral("Descrizione"), {3000, 810, 2475, 345}, {},
                              {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = GialloChiaro});
    ApriTabellaListinoIngresso = AddButton(QStringLiteral("ApriTabellaListinoIngresso"), {5205, 465, 285, 320},
                                           QStringLiteral("..."), {.in = in, .tip = QStringLiteral("LISTINO INGRESSI")});
    ApriTabellaListinoIngresso->ZOrder(0);
    Prezzo = AddTextBox(QStringLiteral("Prezzo"), {5490, 810, 1200, 330}, {}, Campo(in, true, vbCenter, 20));
    Quantita = AddTextBox(QStringLiteral("Quantita"), {6720, 810, 705, 330}, {}, Campo(in, true, vbCenter, 10));
    // The total is locked and skipped by the Tab key because it is computed: PulisciCampi, for
    // one, calls CalcolaTotale after setting the quantity.
    Totale = AddTextBox(QStringLiteral("Totale"), {7440, 810, 1170, 330}, {},
                        {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .back = Grigio,
                         .align = vbCenter, .locked = true, .tabStop = false});

    const Look pulsante{.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .wordWrap = true};
    EmettiDocumento = AddButton(QStringLiteral("EmettiDocumento"), {8640, 150, 1900, 1005},
                                QStringLiteral("     Crea Documento   e Registra Ingresso"), pulsante);
    EmettiScontrino = AddButton(QStringLiteral("EmettiScontrino"), {10530, 150, 1900, 1005},
                                QStringLiteral("     Emetti Scontrino    e Registra Ingresso"), pulsante);
    Registra = AddButton(QStringLiteral("Registra"), {12420, 150, 1900, 1005}, QStringLiteral("Registra Ingresso"),
                         pulsante);
    // Nuovo starts disabled, since there is nothing to cancel on a new entry; ImpostaDidascalie
    // enables it when an existing entry is in hand.
    Look annulla = pulsante;
    annulla.enabled = false;
    Nuovo = AddButton(QStringLiteral("Nuovo"), {14310, 150, 885, 1005}, QStringLiteral(" Annulla"), annulla);
    // Picture buttons: the picture above the caption; without it in the theme, the caption alone.
    SetThemePictureAbove(*EmettiDocumento, QStringLiteral("x-office-document"), 32);
    SetThemePictureAbove(*EmettiScontrino, QStringLiteral("printer"), 32);
    SetThemePictureAbove(*Registra, QStringLiteral("document-save"), 32);
    SetThemePictureAbove(*Nuovo, QStringLiteral("edit-undo"), 32);

    // Indice is never typed into. Its text is the key of the entry being modified, empty for a new
    // one, and Indice_Change turns it into the captions of the buttons.
    Look indice = Nascosto();
    indice.style = vbComboDropdown;
    Indice = AddComboBox(QStringLiteral("Indice"), {0, 0, 1215, 315}, {}, indice);
}

void F_Ingressi::CostruisciElenco()
{
    FrameStrorico = AddFrame(QStringLiteral("FrameStrorico"), {30, 3180, 15260, 6135});
    QWidget* in = FrameStrorico;
    AddLabel(QStringLiteral("LabelStorico"), {60, 150, 15135, 300}, QStringLiteral("STORICO"), Titolo(in));
    // The grid starts with its caption row alone and takes its number of columns from
    // colonna::Numero_, so a column added there widens it too. With no fixed columns, column 0,
    // the key, is an ordinary cell.
    Griglia = AddFlexGrid(QStringLiteral("Griglia"), {60, 510, 15105, 5565}, 1, colonna::Numero_,
                          {.in = in, .font = QStringLiteral("Arial"), .size = 9});
    Griglia->SetFixedCols(0);
    Griglia->SetFixedRows(1);
    // The grid's own highlight and focus frame are off, so a selected row has to be marked by the
    // form itself.
    Griglia->SetHighLight(flexHighlightNever);
    Griglia->SetFocusRect(0);
    // The hidden combo and buttons from here on lie over the title bar, out of sight. Being
    // invisible does not stop the code from using what they stand for: AggiornaGriglia_Click, for
    // example, is called directly from several methods.
    Look prezzi = Nascosto(in);
    prezzi.style = vbComboDropdown;
    Prezzi = AddComboBox(QStringLiteral("Prezzi"), {60, 150, 1215, 315}, {}, prezzi);
    RegistraIngresso = AddButton(QStringLiteral("RegistraIngresso"), {1320, 150, 1500, 315},
                                 QStringLiteral("Registra Ingresso"), Nascosto(in));
    AggiornaGriglia = AddButton(QStringLiteral("AggiornaGriglia"), {2880, 150, 1500, 315},
                                QStringLiteral("Aggiorna Griglia"), Nascosto(in));
    CancellaRiga = AddButton(QStringLiteral("CancellaRiga"), {4440, 150, 1500, 315}, QStringLiteral("Cancella"),
                             Nascosto(in));
}

void F_Ingressi::CostruisciDocumento()
{
    // Occupies the same rectangle as FrameStrorico and starts hidden. The two panels take turns in
    // that space, so showing one calls for hiding the other.
    FrameCreaDoc = AddFrame(QStringLiteral("FrameCreaDoc"), {30, 3180, 15260, 6135}, {}, {.visible = false});
    QWidget* in = FrameCreaDoc;
    AddLabel(QStringLiteral("LabelCreaDoc"), {60, 150, 15135, 300}, QStringLiteral("DOCUMENTO  DA  CREARE"),
             Titolo(in));
    const Look etichetta{.in = in, .font = QStringLiteral("Arial"), .size = 9.75, .bold = true,
                         .align = vbRightJustify};
    AddLabel(QStringLiteral("LabelNewDocumento"), {360, 900, 1800, 300}, QStringLiteral("Tipo Documento:"), etichetta);
    AddLabel(QStringLiteral("LabelNewData"), {360, 1380, 1800, 300}, QStringLiteral("Data:"), etichetta);
    AddLabel(QStringLiteral("LabelNewNroDoc"), {360, 1860, 1800, 300}, QStringLiteral("N°:"), etichetta);
    NewDocumento = AddComboBox(QStringLiteral("NewDocumento"), {2280, 870, 3000, 345}, QStringLiteral("Ricevuta"),
                               {.in = in, .font = QStringLiteral("Arial"), .size = 9.75, .bold = true});
    for (const char* t : {"Ricevuta", "Ricevuta Fiscale", "Fattura"})
        NewDocumento->AddItem(QString::fromLatin1(t));
    // The starting choice, which Form_Load replaces when a type was stored at the last closing.
    NewDocumento->SetText(QStringLiteral("Ricevuta"));
    NewData = AddTextBox(QStringLiteral("NewData"), {2280, 1350, 1500, 345}, {}, Campo(in, true, vbCenter, 10));
    NewNroDoc = AddTextBox(QStringLiteral("NewNroDoc"), {2280, 1830, 1500, 345}, {}, Campo(in, true, vbCenter, 10));
    TrasformaIn = AddButton(QStringLiteral("TrasformaIn"), {2280, 2400, 1800, 615}, QStringLiteral("Crea Documento"),
                            {.in = in, .font = QStringLiteral("Arial"), .size = 9.75, .bold = true});
    Command16 = AddButton(QStringLiteral("Command16"), {4200, 2400, 1080, 615}, QStringLiteral("Chiudi"),
                          {.in = in, .font = QStringLiteral("Arial"), .size = 9.75, .bold = true});
}

void F_Ingressi::CostruisciSelezione()
{
    Frame1 = AddFrame(QStringLiteral("Frame1"), {30, 9300, 15225, 1365});
    QWidget* in = Frame1;
    AddLabel(QStringLiteral("LabelSelezione"), {60, 150, 4020, 300}, QStringLiteral("SELEZIONE"), Titolo(in));
    AddLabel(QStringLiteral("LabelDaData"), {60, 480, 1050, 300}, QStringLiteral("DA DATA"), Colonna(in));
    AddLabel(QStringLiteral("LabelAData"), {1140, 480, 1050, 300}, QStringLiteral("A DATA"), Colonna(in));
    DaData = AddTextBox(QStringLiteral("DaData"), {60, 810, 1050, 330}, {}, Campo(in, true, vbCenter, 10));
    AData = AddTextBox(QStringLiteral("AData"), {1140, 810, 1050, 330}, {}, Campo(in, true, vbCenter, 10));
    oggi = AddButton(QStringLiteral("oggi"), {2220, 480, 705, 675}, QStringLiteral("« oggi"),
                     {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true});
    Stagione = AddButton(QStringLiteral("Stagione"), {2910, 480, 1155, 675}, QStringLiteral("« stagione"),
                         {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true});
    AddLabel(QStringLiteral("LabelRiepilogo"), {4140, 150, 3630, 300}, QStringLiteral("RIEPILOGO"), Titolo(in));
    AddLabel(QStringLiteral("LabelMovimenti"), {4140, 480, 1050, 300}, QStringLiteral("MOVIM."), Colonna(in));
    AddLabel(QStringLiteral("LabelIngressi"), {5220, 480, 1050, 300}, QStringLiteral("INGRESSI"), Colonna(in));
    AddLabel(QStringLiteral("LabelTotTotale"), {6300, 480, 1470, 300}, QStringLiteral("TOTALE"), Colonna(in));
    // The summary boxes are locked and out of the Tab order because they show figures worked out
    // from the list.
    const Look riepilogo{.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true, .align = vbCenter,
                         .locked = true, .tabStop = false};
    NumeroIngressi = AddTextBox(QStringLiteral("NumeroIngressi"), {4140, 810, 1050, 330}, {}, riepilogo);
    TotQuantita = AddTextBox(QStringLiteral("TotQuantita"), {5220, 810, 1050, 330}, {}, riepilogo);
    TotTotale = AddTextBox(QStringLiteral("TotTotale"), {6300, 810, 1470, 330}, {}, riepilogo);

    // Hidden until Form_Load knows whether a PDF printer is found.
    StampaPdf = AddFrame(QStringLiteral("StampaPdf"), {10380, 300, 1365, 900}, QStringLiteral("PDF"),
                         {.in = in, .visible = false});
    Picture1 = AddPictureBox(QStringLiteral("Picture1"), {120, 300, 500, 500}, {.in = StampaPdf, .border = 0});
    Picture1->SetPicture(ui::ThemeIcon(QStringLiteral("ondaris-pdf")).pixmap(32, 32));
    // The check box has no caption: the picture beside it serves as one, and a click on the
    // picture toggles it.
    AbilitaStampaPdf = AddCheckBox(QStringLiteral("AbilitaStampaPdf"), {720, 420, 500, 255}, {}, {.in = StampaPdf});
    Stampa = AddButton(QStringLiteral("Stampa"), {11880, 350, 975, 795}, QStringLiteral("Stampa"),
                       {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true,
                        .tip = QStringLiteral("STAMPA")});
    Command17 = AddButton(QStringLiteral("Command17"), {12900, 350, 375, 795}, QStringLiteral("S"),
                          {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true,
                           .tip = QStringLiteral("SELEZIONA STAMPANTE PREDEFINITA")});
    Fine = AddButton(QStringLiteral("Fine"), {14160, 350, 975, 795}, QStringLiteral("Esci"),
                     {.in = in, .font = QStringLiteral("Arial"), .size = 9, .bold = true});
    oggi->Click = [this] { oggi_Click(); };
    Picture1->Click = [this] { Picture1_Click(); };
    Fine->Click = [this] { ui::Unload(this); };
}

// ---- opening and closing -------------------------------------------------

void F_Ingressi::Form_Load()
{
    CenterOnScreen(-200);
    StampaPdf->SetVisible(core::TrovaStampantePdf());

    // The stored number is rounded before the comparison, halves going to the even side: 1.4
    // becomes 1 and ticks the box, while 0.5 becomes 0 and 1.5 becomes 2, and both leave it clear.
    CreaSchedaCliente->SetValue(static_cast<int>(std::nearbyint(core::LeggiVariabileNumerica(ChiaveCreaScheda))) == 1
                                    ? vbChecked
                                    : vbUnchecked);
    ignoraCambioSelezione_ = false;
    // Here and for the price and the document type, an empty stored text is skipped so that it
    // does not wipe what the control already holds, such as the "Ricevuta" set when the combo was
    // built.
    const QString descrizione = core::LeggiVariabileStringa(ChiaveDescrizione);
    if (!descrizione.isEmpty())
        Descrizione->SetText(descrizione);
    const QString prezzo = core::LeggiVariabileStringa(ChiavePrezzo);
    if (!prezzo.isEmpty())
        Prezzo->SetText(prezzo);
    const QString documento = core::LeggiVariabileStringa(ChiaveNewDocumento);
    if (!documento.isEmpty())
        NewDocumento->SetText(documento);
    ultimoPulsante_ = core::LeggiVariabileStringa(ChiaveUltimoPulsante);

    // The period is not among the stored choices: each opening starts from today alone. Both
    // fields must be filled before the first activation, which reads the list.
    const QString oggiTesto = core::TestoData(Clock::Today());
    DaData->SetText(oggiTesto);
    AData->SetText(oggiTesto);
    SettaPermessiUtente();
    // Leaves the clearing of the entry and the reading of the lists to the first Form_Activate,
    // when the window is on screen and can show messages.
    primaAttivazione_ = true;
    // Opening writes nothing: the layout as it was left.
    DisponiIndirizzo(core::LeggiVariabileNumerica(ChiaveNascondiIndirizzo) == 1);
}

// Both readings are run even if the first fails, and the outcome is taken from the flags they
// leave. The silent flag covers just these two calls, so a failure is reported by the caller or
// not at all.
bool F_Ingressi::LeggiElenchi()
{
    letturaSilenziosa_ = true;
    AggiornaGriglia_Click();
    AggiornaComboListino();
    letturaSilenziosa_ = false;
    return elencoLetto_ && listinoLetto_;
}

void F_Ingressi::Form_Activate()
{
    if (!primaAttivazione_) {
        // Lists the archive refused are read again, untold: the press that
        // needs them tells.
        if (!elencoLetto_ || !listinoLetto_)
            LeggiElenchi();
        return;
    }
    // Cleared before the steps that can open a dialog: closing a dialog may activate the window
    // again, and that second activation must not repeat the opening.
    primaAttivazione_ = false;
    // The receipts of entries whose issue did not finish on this desk.
    till::ChiediScontriniInSospeso({{TipoIngresso, RisoluzioneIngressi()}}, TipoIngresso);
    // Clears the entry before the lists are read, so the window has its date, time and proposed
    // number even when the archive does not answer.
    Nuovo_Click();
    // Told once, as what they are: the opening writes nothing.
    if (!LeggiElenchi())
        MsgBox(MessaggioElenchiNonLetti + QStringLiteral("\r\n(") + core::UltimoErroreSaltato().descrizione +
                   QLatin1Char(')'),
               vbExclamation + vbOKOnly);
    Quantita->SetFocus();
}

// Stores what Form_Load reads back, including description and price, so the next opening proposes
// the last ones used. The argument is left alone, so this handler does not hold up the closing.
void F_Ingressi::Form_Unload(int& /*Cancel*/)
{
    core::ScriviVariabileNumerica(ChiaveCreaScheda, CreaSchedaCliente->Value() == vbChecked ? 1 : 0);
    core::ScriviVariabileStringa(ChiaveDescrizione, Descrizione->Text());
    core::ScriviVariabileStringa(ChiavePrezzo, Prezzo->Text());
    core::ScriviVariabileStringa(ChiaveNewDocumento, NewDocumento->Text());
    core::ScriviVariabileStringa(ChiaveUltimoPulsante, ultimoPulsante_);
}

// An administrator leaves at once with no restriction. For other users the price list and the
// bookings rights are judged separately: a user may lose the price list button and still register
// entries, or the reverse.
void F_Ingressi::SettaPermessiUtente()
{
    if (core::UtenteAmministratore) {
        solaLettura_ = false;
        return;
    }
    // As the booking window's "Listino ...": the price list only for a user
    // who may change it.
    ApriTabellaListinoIngresso->SetEnabled(!core::SoloLettura(core::Diritto::Listini));
    // Without the right to change bookings, the three buttons that save an entry are disabled and
    // solaLettura_ records the state for other methods. The list, its period and the print
    // controls are not touched here.
    if (core::PrenotazioniSoloLettura) {
        EmettiDocumento->SetEnabled(false);
        EmettiScontrino->SetEnabled(false);
        Registra->SetEnabled(false);
        solaLettura_ = true;
        return;
    }
    solaLettura_ = false;
}

// The administrator's right wins over the read-only setting for documents. It is worked out at
// each call, unlike solaLettura_, which keeps the value found at loading.
bool F_Ingressi::DocumentiInSolaLettura() const
{
    return !core::UtenteAmministratore && core::DocumentiSoloLettura;
}

// ---- new entry and captions ----------------------------------------------

void F_Ingressi::PulisciCampi()
{
    {
        // The inner braces set how long the suspension lasts: it holds the customer block back
        // while its fields are emptied one by one, and ends before the steps below, which need the
        // block working again.
        customers::BloccoCliente::Sospensione s(*blocco_);
        for (TextBox* t : {CodiceAnagrafica, Cellulare, Telefono, Fax, Email, Indirizzo, Cap, Citta, Provincia, Piva,
                           CodiceFiscale})
            t->SetText(QString());
        Indice->SetText(QString());
        IndiceCliente->SetText(QString());
        RagSociale->SetText(QString());
        Cognome->SetText(QString());
        Nome->SetText(QString());
        NoteCliente->SetText(QString());
    }
    ProproniCreaSchedaCliente();
    // The clock is read once, so date, time and proposed number belong to the same moment even if
    // midnight passes in between.
    const QDateTime adesso = Clock::Now();
    Data->SetText(core::TestoData(adesso.date()));
    Ora->SetText(TestoOra(adesso.time()));
    Quantita->SetText(QStringLiteral("1"));
    // Must follow the quantity: the total is worked out again from the 1 just set and the price
    // that was kept.
    CalcolaTotale();
    MostraNumeroProposto(adesso.date());
}

// Serves the Annulla button and the first activation alike. Clearing the fields also drops the key
// of the entry in hand, so the row marked in the grid has to be released with it.
void F_Ingressi::Nuovo_Click()
{
    PulisciCampi();
    TogliSelezioneRigaGriglia();
}

// Keeps the three saving buttons and Nuovo in step. For an existing entry the document button
// reads "Crea Documento ..." and, below it, "e Modifica Ingresso"; for a new one the second line
// is "e Registra Ingresso".
void F_Ingressi::ImpostaDidascalie(bool esistente)
{
    const QString azione = esistente ? QStringLiteral("Modifica Ingresso") : QStringLiteral("Registra Ingresso");
    Registra->SetCaption(azione);
    // Two lines: a button breaks its caption only at a line feed.
    EmettiDocumento->SetCaption(QStringLiteral("Crea Documento ...\ne ") + azione);
    EmettiScontrino->SetCaption(QStringLiteral("Emetti Scontrino ...\ne ") + azione);
    Nuovo->SetEnabled(esistente);
}

// A key that reads as 0 means a new entry, and a different number means one already in the
// archive.
void F_Ingressi::Indice_Change() { ImpostaDidascalie(InteroIniziale(Indice->Text()) != 0); }

// Setting the two dates does not stand in for the refresh, which is asked for explicitly once both
// bounds agree; in between, the period would be half old and half new.
void F_Ingressi::oggi_Click()
{
    const QString t = core::TestoData(Clock::Today());
    DaData->SetText(t);
    AData->SetText(t);
    AggiornaGriglia_Click();
}

void F_Ingressi::Picture1_Click()
{
    // A value other than unchecked, including a greyed one, goes to unchecked.
    AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == vbUnchecked ? vbChecked : vbUnchecked);
}

}  // namespace entries
