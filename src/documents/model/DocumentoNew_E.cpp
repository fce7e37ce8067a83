// The document window's controls, laid out in twips, and the events the
// model handles. The editing side wires its own controls' events
// (window::LatoEditing).

#include "documents/model/DocumentoNew_E.h"

#include "core/Diritti.h"
#include "core/Globali.h"
#include "customers/BloccoCliente.h"
#include "documents/model/Calcoli.h"
#include "documents/window/LatoEditing.h"
#include "platform/ui/Application.h"

namespace documents {

namespace {

const QString Arial = QStringLiteral("Arial");

// The base look of the boxes, combos, grids' neighbours and plain frames. `in` is the container,
// and the position given beside the look counts from that container's corner; nullptr puts the
// control straight on the form, so its position is then in form coordinates, as in creaTotali.
ui::Look Testo(QWidget* in, bool visibile = true)
{
    return {.in = in, .font = Arial, .size = 8.25, .visible = visibile};
}

// As Testo, but with a transparent background, so that a caption takes the colour of whatever
// frame it stands on.
ui::Look Etichetta(QWidget* in, bool visibile = true)
{
    return {.in = in, .font = Arial, .size = 8.25, .backStyle = ui::vbTransparent, .visible = visibile};
}

ui::Look Pulsante(QWidget* in, bool visibile = true)
{
    return {.in = in, .font = Arial, .size = 8.25, .bold = true, .visible = visibile};
}

// For boxes that hold a value for the code and are not for the operator: invisible and out of the
// tab order, so that the focus cannot reach them with the keyboard.
ui::Look Nascosto(QWidget* in)
{
    return {.in = in, .visible = false, .tabStop = false};
}

}  // namespace

// Asked of the rights at each call and not kept in the form, so the answer follows the rights in
// force at that moment.
bool DocumentoNew_E::DocumentiInSolaLettura()
{
    return core::SoloLettura(core::Diritto::Documenti);
}

// True when the Documenti right is missing altogether. This is a different question from the
// read-only one: that asks how far the right goes, this one whether it is there, so the two are
// not each other's opposite.
bool DocumentoNew_E::SoloDocumentoConsegnato()
{
    return !core::HaDiritto(core::Diritto::Documenti);
}

// Builds the whole window in a fixed order: first the controls, group by group, then the stacking,
// then the events, and last the editing side. The order matters because the later steps work
// through the pointers the earlier ones set; a control made after collegaEventi would still be an
// unset pointer when its event is assigned.
DocumentoNew_E::DocumentoNew_E() : Form(QStringLiteral("DocumentoNew_E"))
{
    SetCaption(QStringLiteral("Documenti"));
    SetBorderStyle(ui::vbFixedSingle);
    SetMaxButton(false);
    // In twips, 1440 to the inch: at 96 dpi a pixel is 15 twips, so this is 1022 by about 727
    // pixels. The wide frames start at 60 and are 15210 wide, ending at 15270, which leaves the
    // same 60 free on the right. A change of the width must go with a change of those frames.
    SetClientSize(15330, 10900);
    // The form does not take the keys ahead of its controls; the Return key is handled by the
    // KeyDown of the single boxes (collegaEventi).
    SetKeyPreview(false);
    creaChiave();
    creaTestata();
    creaCorpo();
    creaTotali();
    creaRiferimenti();
    creaComandi();
    // The body lies below the others: the header, opened on its accompanying
    // data, covers the top of it.
    Frame1->ZOrder(1);
    // Assigns to members of controls from nearly all the groups, such as Registra (creaComandi)
    // and NewData (creaCorpo), and so has to follow the last of the crea methods.
    collegaEventi();
    // Made last because it is given the form itself: by now all the controls exist and the model's
    // own events are in place.
    editing_ = std::make_unique<window::LatoEditing>(*this);
}

// Defaulted here rather than in the class, since this is where LatoEditing and BloccoCliente are
// complete types, as deleting the objects made with make_unique requires.
DocumentoNew_E::~DocumentoNew_E() = default;

// The strip with the key of the document (type, date, number), the buttons that move between
// documents, and the options. Positions count from Frame2's corner. Several controls start
// invisible, so a control that seems to lie in a free space may share it with a hidden one.
void DocumentoNew_E::creaChiave()
{
    Frame2 = AddFrame(QStringLiteral("Frame2"), {60, 0, 15210, 780}, QString(), {.font = Arial, .size = 8.25});
    // The closing 0 makes this label element 0 of a control array. TipoDocLabel therefore points
    // to the array and not to the label, and is taken with ArrayOf once the element has been
    // added.
    AddLabel(QStringLiteral("TipoDocLabel"), {120, 120, 3000, 240}, QStringLiteral("TIPO DI DOCUMENTO"),
             {.in = Frame2, .font = Arial, .size = 8.25, .bold = true, .fore = ColoreEtichettaTipo,
              .backStyle = ui::vbTransparent},
             0);
    TipoDocLabel = &ArrayOf<ui::Label>(QStringLiteral("TipoDocLabel"));
    TipoDoc = AddComboBox(QStringLiteral("TipoDoc"), {120, 360, 3000, 315}, QStringLiteral("Fattura"),
                          {.in = Frame2, .font = Arial, .size = 9.75, .bold = true});
    // The list is filled while no event is wired yet, so adding the items cannot run the type's
    // Change or Click handlers on a window half built. The starting text given above is the first
    // of these items; if the first item changes, change that text too.
    for (const QString& t : TipiDocumentoPredefiniti())
        TipoDoc->AddItem(t);
    LabelData = AddLabel(QStringLiteral("LabelData"), {3240, 120, 1300, 240}, QStringLiteral("DATA"), Etichetta(Frame2));
    DataDoc = AddTextBox(QStringLiteral("DataDoc"), {3240, 360, 1300, 315}, QString(),
                         {.in = Frame2, .font = Arial, .size = 9.75, .bold = true, .align = ui::vbCenter});
    LabelNumero = AddLabel(QStringLiteral("LabelNumero"), {4660, 120, 1000, 240}, QStringLiteral("NUMERO"), Etichetta(Frame2));
    NroDoc = AddTextBox(QStringLiteral("NroDoc"), {4660, 360, 900, 315}, QString(),
                        {.in = Frame2, .font = Arial, .size = 9.75, .bold = true, .align = ui::vbCenter});
    giu = AddButton(QStringLiteral("giu"), {5600, 360, 330, 315}, QStringLiteral("<"), Pulsante(Frame2));
    su = AddButton(QStringLiteral("su"), {5950, 360, 330, 315}, QStringLiteral(">"), Pulsante(Frame2));
    LeggiDaNro = AddButton(QStringLiteral("LeggiDaNro"), {6300, 360, 330, 315}, QStringLiteral("!"), Pulsante(Frame2));
    Aggiorna = AddButton(QStringLiteral("Aggiorna"), {6650, 360, 1000, 315}, QStringLiteral("Aggiorna"), Pulsante(Frame2, false));
    // Has the same left and top as ConvertiInFattura. That works because this box stays hidden: it
    // carries a value for the code, and a change of its text is what runs Indice_Change.
    Indice = AddTextBox(QStringLiteral("Indice"), {7700, 360, 700, 315}, QString(), Nascosto(Frame2));
    ConvertiInFattura = AddButton(QStringLiteral("ConvertiInFattura"), {7700, 360, 3400, 315},
                                  QStringLiteral("Trasforma  xxxxxxx  in ..."), Pulsante(Frame2, false));
    InOut = AddButton(QStringLiteral("InOut"), {11150, 360, 550, 315}, QStringLiteral("I/O"), Pulsante(Frame2));
    tabpag = AddButton(QStringLiteral("tabpag"), {11750, 360, 550, 315}, QStringLiteral("Pag."), Pulsante(Frame2, false));
    Utility = AddButton(QStringLiteral("Utility"), {11650, 120, 650, 240}, QStringLiteral("Utility"), Pulsante(Frame2, false));
    RicStr = AddCheckBox(QStringLiteral("RicStr"), {8450, 100, 2800, 240}, QStringLiteral("Ricerca articoli da strighe"),
                         Testo(Frame2, false));
    VisualizzazioneAvanzata = AddCheckBox(QStringLiteral("VisualizzazioneAvanzata"), {12350, 100, 2800, 240},
                                          QStringLiteral("Visualizzazione Avanzata"), Testo(Frame2, false));
    ProponiPrezzi = AddCheckBox(QStringLiteral("ProponiPrezzi"), {12350, 400, 2800, 240},
                                QStringLiteral("Proponi Articoli e Prezzi"), Testo(Frame2));
}

// The header, in two states. Folded it is 2450 high and ends at 800 + 2450 = 3250, exactly where
// Frame1 begins. ParteBolla starts at 2450 inside it and is 2885 high, so opened in full the frame
// needs 5335 and reaches 6135 on the form, over the upper part of the body. The folded height,
// ParteBolla's top and Frame1's top have to change together.
void DocumentoNew_E::creaTestata()
{
    // Filled with its colour: opened, it lies over the body.
    Frame3 = AddFrame(QStringLiteral("Frame3"), {60, 800, 15210, 2450}, QString(),
                      {.font = Arial, .size = 8.25, .back = ui::vbButtonFace});
    QWidget* f = Frame3;
    LRagSociale = AddLabel(QStringLiteral("LRagSociale"), {120, 240, 1400, 240}, QStringLiteral("Ragione Sociale:"), Etichetta(f));
    LIndirizzo = AddLabel(QStringLiteral("LIndirizzo"), {120, 600, 1400, 240}, QStringLiteral("Indirizzo:"), Etichetta(f));
    // Made by the form and not by the customer block, which receives it further on through
    // CampiOspite; the same holds for Piva. Both must therefore exist before the block is
    // constructed.
    Indirizzo = AddTextBox(QStringLiteral("Indirizzo"), {1560, 560, 5000, 315}, QString(), Testo(f));
    SNcomuni = AddLabel(QStringLiteral("SNcomuni"), {120, 960, 1400, 240}, QStringLiteral("Cap-Citta-Pr.:"), Etichetta(f));
    LPiva = AddLabel(QStringLiteral("LPiva"), {120, 1360, 1400, 240}, QStringLiteral("P.Iva:"), Etichetta(f));
    Piva = AddTextBox(QStringLiteral("Piva"), {1560, 1320, 2000, 315}, QString(), Testo(f));
    LCodFis = AddLabel(QStringLiteral("LCodFis"), {3640, 1360, 800, 240}, QStringLiteral("Cod.Fis.:"), Etichetta(f));
    CodFis = AddTextBox(QStringLiteral("CodFis"), {4460, 1320, 2100, 315}, QString(), Testo(f));
    CliForVar1 = AddTextBox(QStringLiteral("CliForVar1"), {1560, 1680, 5000, 315}, QString(), Testo(f));
    CodiceCliente = AddComboBox(QStringLiteral("CodiceCliente"), {1560, 2040, 1500, 315}, QString(), Testo(f, false));
    CodCliFor = AddTextBox(QStringLiteral("CodCliFor"), {3100, 2040, 900, 315}, QString(), Testo(f, false));

    // The customer fields are not added here one by one: this structure gives the block a position
    // and a look for each, and the block makes the controls inside the header frame. To move one
    // of them, change its entry here.
    customers::DisposizioneBlocco d;
    d.ragSociale = {{1560, 200, 5000, 315}, Testo(f)};
    d.nomeIndice = QStringLiteral("IndiceCliente");
    d.cap = {{1560, 920, 800, 315}, Testo(f)};
    d.citta = {{2400, 920, 3400, 315}, Testo(f)};
    d.provincia = {{5840, 920, 720, 315}, Testo(f)};
    // The fields ending in V start hidden. They have the same left and width as Cap, Citta and
    // Provincia and lie on the line above: 600 + 315 = 915, against 920 for the visible ones. That
    // is the line of Indirizzo, which they would cover when shown.
    d.capV = {{1560, 600, 800, 315}, Testo(f, false)};
    d.cittaV = {{2400, 600, 3400, 315}, Testo(f, false)};
    d.provinciaV = {{5840, 600, 720, 315}, Testo(f, false)};
    // Starts hidden, just under Citta and as wide: Citta ends at 920 + 315 = 1235 and this one
    // begins at 1240. Being 1000 high, it reaches down across the lines of Piva and CliForVar1
    // when shown.
    d.cittaVL = {{2400, 1240, 3400, 1000}, Testo(f, false)};
    customers::CampiOspite campi;
    campi.indirizzo = Indirizzo;
    campi.piva = Piva;
    // Takes the form, the profile for a document host, the layout and the form's own two fields.
    // It must be made before the pointers below are read, and after Frame3, which the looks in the
    // layout name as container.
    Blocco = std::make_unique<customers::BloccoCliente>(*this, customers::ProfiloBlocco::Di(customers::OspiteBlocco::Documento),
                                                        d, campi);
    // The form keeps its own pointers to the block's controls, so that the rest of the window uses
    // RagSociale or Cap like any control it made itself. They are unset until this point; the
    // Return key in NroDoc, for one, relies on RagSociale.
    RagSociale = Blocco->RagSociale();
    IndiceCliente = Blocco->Indice();
    Cap = Blocco->Cap();
    Citta = Blocco->Citta();
    Provincia = Blocco->Provincia();
    CapV = Blocco->CapV();
    CittaV = Blocco->CittaV();
    ProvinciaV = Blocco->ProvinciaV();
    CittaVL = Blocco->CittaVL();

    LPagamento = AddLabel(QStringLiteral("LPagamento"), {6800, 240, 1200, 240}, QStringLiteral("Pagamento:"), Etichetta(f));
    Pagamento = AddComboBox(QStringLiteral("Pagamento"), {8000, 200, 3000, 315}, QString(), Testo(f));
    Pagato = AddCheckBox(QStringLiteral("Pagato"), {11100, 200, 1600, 315}, QStringLiteral("Pagato in data:"), Testo(f));
    SaldatoInData = AddTextBox(QStringLiteral("SaldatoInData"), {12750, 200, 1300, 315}, QString(), Testo(f));

    // The bank fields, each beside its caption: bank and branch on the first
    // line, with the quick-fill button at the frame's top right; the Italian
    // codes and the IBAN on the second.
    FrameBanca = AddFrame(QStringLiteral("FrameBanca"), {6800, 560, 8300, 1100}, QStringLiteral("Banca"), Testo(f));
    // Container of the bank fields: the positions below count from FrameBanca's corner, which
    // itself lies inside Frame3.
    QWidget* b = FrameBanca;
    AddLabel(QStringLiteral("LBanca"), {100, 280, 600, 240}, QStringLiteral("Banca:"), Etichetta(b));
    Banca = AddTextBox(QStringLiteral("Banca"), {700, 240, 3300, 315}, QString(), Testo(b));
    AddLabel(QStringLiteral("LAgenzia"), {4100, 280, 750, 240}, QStringLiteral("Agenzia:"), Etichetta(b));
    Agenzia = AddTextBox(QStringLiteral("Agenzia"), {4850, 240, 2800, 315}, QString(), Testo(b));
    Command7 = AddButton(QStringLiteral("Command7"), {7750, 240, 400, 315}, QStringLiteral("c"), Pulsante(b));
    Command7->SetToolTipText(QStringLiteral("Inserimento veloce coordinate bancarie"));
    AddLabel(QStringLiteral("LCab"), {100, 660, 1300, 240}, QStringLiteral("Cab/Abi/Cin/CC:"), Etichetta(b));
    Cab = AddTextBox(QStringLiteral("Cab"), {1400, 620, 650, 315}, QString(), Testo(b));
    abi = AddTextBox(QStringLiteral("abi"), {2080, 620, 650, 315}, QString(), Testo(b));
    Cin = AddTextBox(QStringLiteral("Cin"), {2760, 620, 350, 315}, QString(), Testo(b));
    NroCC = AddTextBox(QStringLiteral("NroCC"), {3140, 620, 1600, 315}, QString(), Testo(b));
    AddLabel(QStringLiteral("LIban"), {4850, 660, 450, 240}, QStringLiteral("Iban:"), Etichetta(b));
    Iban = AddTextBox(QStringLiteral("Iban"), {5300, 620, 2850, 315}, QString(), Testo(b));

    // The preview of the firm's bank data, laid out as the fields it fills,
    // under its heading; it opens over the window just above the button.
    CoordinateBanca = AddFrame(QStringLiteral("CoordinateBanca"), {6710, 280, 8300, 1320},
                               QStringLiteral("anteprima coordinate bancarie da inserire:"),
                               {.font = Arial, .size = 8.25, .back = 0xC0C0C0, .visible = false});
    // The preview lies on the form and not inside Frame3, so its position is in form coordinates.
    // Command7's top on the form is 800 + 560 + 240 = 1600, adding up the tops of Frame3,
    // FrameBanca and the button; the preview ends at 280 + 1320 = 1600 as well, so it does not
    // cover the button. Moving any of the three means recomputing the preview's top.
    QWidget* m = CoordinateBanca;
    AddLabel(QStringLiteral("LAnteprimaBanca"), {100, 240, 8100, 240}, QStringLiteral("Anteprima Coordinate Bancarie da Inserire"),
             {.in = m, .font = Arial, .size = 8.25, .bold = true, .backStyle = ui::vbTransparent});
    AddLabel(QStringLiteral("LMBanca"), {100, 580, 600, 240}, QStringLiteral("Banca:"), Etichetta(m));
    // The preview boxes repeat the left and width of the fields they stand for, 300 lower to make
    // room for the heading: Banca at 240 becomes MBanca at 540, Iban at 620 becomes MIban at 920.
    // Move the two of a pair together.
    MBanca = AddTextBox(QStringLiteral("MBanca"), {700, 540, 3300, 315}, QString(), Testo(m));
    AddLabel(QStringLiteral("LMAgenzia"), {4100, 580, 750, 240}, QStringLiteral("Agenzia:"), Etichetta(m));
    MAgenzia = AddTextBox(QStringLiteral("MAgenzia"), {4850, 540, 2800, 315}, QString(), Testo(m));
    AddLabel(QStringLiteral("LMCab"), {100, 960, 1300, 240}, QStringLiteral("Cab/Abi/Cin/CC:"), Etichetta(m));
    MCab = AddTextBox(QStringLiteral("MCab"), {1400, 920, 650, 315}, QString(), Testo(m));
    MAbi = AddTextBox(QStringLiteral("MAbi"), {2080, 920, 650, 315}, QString(), Testo(m));
    MCin = AddTextBox(QStringLiteral("MCin"), {2760, 920, 350, 315}, QString(), Testo(m));
    MCC = AddTextBox(QStringLiteral("MCC"), {3140, 920, 1600, 315}, QString(), Testo(m));
    AddLabel(QStringLiteral("LMIban"), {4850, 960, 450, 240}, QStringLiteral("Iban:"), Etichetta(m));
    MIban = AddTextBox(QStringLiteral("MIban"), {5300, 920, 2850, 315}, QString(), Testo(m));
    // Made with an interval of 250 milliseconds but disabled, so it does not tick until it is
    // switched on.
    TimerBanca = AddTimer(QStringLiteral("TimerBanca"), 250, false);

    LAnnotazioni = AddLabel(QStringLiteral("LAnnotazioni"), {6800, 1760, 1200, 240}, QStringLiteral("Annotazioni:"), Etichetta(f));
    Annotazioni = AddTextBox(QStringLiteral("Annotazioni"), {8000, 1720, 5200, 315}, QString(), Testo(f));
    ApriBolla = AddButton(QStringLiteral("ApriBolla"), {13300, 1720, 1800, 315}, QStringLiteral(" Dati Accomp. >>"),
                          {.in = f, .font = Arial, .size = 8.25, .bold = true, .back = ColoreApriBolla, .visible = false});
    // Same position and size as ApriBolla, and both start hidden: the two take turns in one place,
    // so whoever shows one has to hide the other.
    ChiudiBolla = AddButton(QStringLiteral("ChiudiBolla"), {13300, 1720, 1800, 315}, QStringLiteral("<< Chiudi"), Pulsante(f, false));

    // Accompanying data, destination and carrier: the lower part, below the
    // folded height and shown only while the frame is open.
    ParteBolla = AddFrame(QStringLiteral("ParteBolla"), {0, 2450, 15210, 2885}, QString(),
                          {.in = f, .font = Arial, .size = 8.25, .border = 0, .visible = false});
    // Inside ParteBolla, so it appears and disappears with it whatever its own look says. It ends
    // at 160 + 2650 = 2810, within the container's 2885.
    fDatiAcc = AddFrame(QStringLiteral("fDatiAcc"), {120, 160, 7400, 2650}, QString(), Testo(ParteBolla));
    QWidget* a = fDatiAcc;
    AddLabel(QStringLiteral("LDatiAcc"), {100, 0, 3000, 240}, QStringLiteral("Dati acconpagnatori:"), Etichetta(a));
    AddLabel(QStringLiteral("LTrasporto"), {100, 300, 2300, 240}, QStringLiteral("Trasporto a mezzo di:"), Etichetta(a));
    BoTrasportoaMezzo = AddComboBox(QStringLiteral("BoTrasportoaMezzo"), {2450, 260, 2000, 315}, QStringLiteral("Cedente"), Testo(a));
    // The items come from plain char literals in a loop, which QStringLiteral cannot take, hence
    // fromUtf8. The first of them is also the combo's starting text.
    for (const char* t : {"Cedente", "Cessionario", "Vettore"})
        BoTrasportoaMezzo->AddItem(QString::fromUtf8(t));
    AddLabel(QStringLiteral("LDataTrasporto"), {100, 660, 2300, 240}, QStringLiteral("Data-Ora (Inizio Trasporto):"), Etichetta(a));
    // Ten characters are exactly what a date written as dd/MM/yyyy takes.
    BoDataTrasporto = AddTextBox(QStringLiteral("BoDataTrasporto"), {2450, 620, 1300, 315}, QString(),
                                 {.in = a, .font = Arial, .size = 8.25, .align = ui::vbCenter, .maxLength = 10});
    BoOraTrasporto = AddTextBox(QStringLiteral("BoOraTrasporto"), {3800, 620, 650, 315}, QString(),
                                {.in = a, .font = Arial, .size = 8.25, .align = ui::vbCenter, .maxLength = 10});
    AddLabel(QStringLiteral("LCausale"), {100, 1020, 2300, 240}, QStringLiteral("Causale:"), Etichetta(a));
    BoCausale = AddTextBox(QStringLiteral("BoCausale"), {2450, 980, 2000, 315}, QString(), {.in = a, .font = Arial, .size = 8.25, .maxLength = 50});
    Command10 = AddButton(QStringLiteral("Command10"), {4500, 980, 1250, 315}, QStringLiteral("vendita"), Testo(a));
    Command11 = AddButton(QStringLiteral("Command11"), {5800, 980, 1500, 315}, QStringLiteral("conto riparazione"), Testo(a));
    Command13 = AddButton(QStringLiteral("Command13"), {4500, 1320, 1250, 315}, QStringLiteral("conto lavoraz."), Testo(a));
    Command3 = AddButton(QStringLiteral("Command3"), {5800, 1320, 1500, 315}, QStringLiteral("reso"), Testo(a));
    AddLabel(QStringLiteral("LAspetto"), {100, 1380, 2300, 240}, QStringLiteral("Aspetto Beni :"), Etichetta(a));
    BoAspetto = AddTextBox(QStringLiteral("BoAspetto"), {2450, 1340, 2000, 315}, QString(), {.in = a, .font = Arial, .size = 8.25, .maxLength = 50});
    AddLabel(QStringLiteral("LColli"), {100, 1740, 2300, 240}, QStringLiteral("N.Colli-Peso :"), Etichetta(a));
    BoNrColli = AddTextBox(QStringLiteral("BoNrColli"), {2450, 1700, 1100, 315}, QString(), {.in = a, .font = Arial, .size = 8.25, .maxLength = 50});
    BoPeso = AddTextBox(QStringLiteral("BoPeso"), {3600, 1700, 850, 315}, QString(), {.in = a, .font = Arial, .size = 8.25, .maxLength = 50});
    CalcolaPesoOAltro = AddButton(QStringLiteral("CalcolaPesoOAltro"), {4500, 1700, 2800, 315},
                                  QStringLiteral("< calcola peso          "), Testo(a));
    AddLabel(QStringLiteral("LPorto"), {100, 2100, 2300, 240}, QStringLiteral("Porto :"), Etichetta(a));
    BoPorto = AddTextBox(QStringLiteral("BoPorto"), {2450, 2060, 2000, 315}, QString(), {.in = a, .font = Arial, .size = 8.25, .maxLength = 50});
    Command4 = AddButton(QStringLiteral("Command4"), {4500, 2060, 1250, 315}, QStringLiteral("franco"), Testo(a));
    Command5 = AddButton(QStringLiteral("Command5"), {5800, 2060, 1500, 315}, QStringLiteral("assegnato"), Testo(a));
    // Starts with an empty text, so nothing is seen in its place until a message is set; bold red
    // makes it stand out when one is.
    Messaggio = AddLabel(QStringLiteral("Messaggio"), {100, 2400, 3000, 240}, QString(),
                         {.in = a, .font = Arial, .size = 8.25, .bold = true, .fore = ui::vbRed, .backStyle = ui::vbTransparent});
    StampaTotaleSuDDT = AddCheckBox(QStringLiteral("StampaTotaleSuDDT"), {3150, 2380, 2100, 240},
                                    QStringLiteral("Stampa Totale  sul DDT"), Testo(a));
    StampaPrezziSuDDT = AddCheckBox(QStringLiteral("StampaPrezziSuDDT"), {5300, 2380, 2000, 240},
                                    QStringLiteral("Stampa Prezzi su DDT"), Testo(a));

    // The right half of the accompanying data is shared by this frame and the carrier's below it:
    // this one ends at 160 + 1350 = 1510, the carrier's begins at 1570 and ends at 2820. Making
    // either higher leaves hardly any room within the 2885 of ParteBolla.
    FrDestinazione = AddFrame(QStringLiteral("FrDestinazione"), {7600, 160, 7500, 1350}, QStringLiteral("Luogo di destinazione:"),
                              Testo(ParteBolla));
    QWidget* dd = FrDestinazione;
    AddLabel(QStringLiteral("LDestRagSociale"), {100, 280, 1300, 240}, QStringLiteral("Rag. Sociale:"), Etichetta(dd));
    BoDestRagSociale = AddComboBox(QStringLiteral("BoDestRagSociale"), {1400, 240, 3900, 315}, QString(), Testo(dd));
    CaricaDest = AddButton(QStringLiteral("CaricaDest"), {5400, 240, 2000, 315}, QStringLiteral("stesso dell'intestazione"), Testo(dd));
    AddLabel(QStringLiteral("LDestIndirizzo"), {100, 640, 1300, 240}, QStringLiteral("Indirizzo:"), Etichetta(dd));
    BoDestIndirizzo = AddComboBox(QStringLiteral("BoDestIndirizzo"), {1400, 600, 3900, 315}, QString(), Testo(dd));
    c = AddButton(QStringLiteral("c"), {5400, 600, 500, 315}, QStringLiteral("CL"), Testo(dd));
    AddLabel(QStringLiteral("LDestCap"), {100, 1000, 1300, 240}, QStringLiteral("Cap-Citta-Pr.:"), Etichetta(dd));
    // Five characters, the length of an Italian postal code.
    BoDestCap = AddTextBox(QStringLiteral("BoDestCap"), {1400, 960, 800, 315}, QString(), {.in = dd, .font = Arial, .size = 8.25, .maxLength = 5});
    BoDestCitta = AddTextBox(QStringLiteral("BoDestCitta"), {2250, 960, 2400, 315}, QString(), {.in = dd, .font = Arial, .size = 8.25, .maxLength = 50});
    BoDestPr = AddTextBox(QStringLiteral("BoDestPr"), {4700, 960, 600, 315}, QString(), {.in = dd, .font = Arial, .size = 8.25, .maxLength = 4});

    // Hidden by its own look as well as by its container: showing ParteBolla alone does not bring
    // it up, it has to be made visible separately.
    FrVettore = AddFrame(QStringLiteral("FrVettore"), {7600, 1570, 7500, 1250}, QStringLiteral("Vettore:"), Testo(ParteBolla, false));
    QWidget* v = FrVettore;
    AddLabel(QStringLiteral("LVettRagSociale"), {100, 280, 1300, 240}, QStringLiteral("Rag. Sociale:"), Etichetta(v));
    BoVettRagSociale = AddComboBox(QStringLiteral("BoVettRagSociale"), {1400, 240, 3900, 315}, QString(), Testo(v));
    AddLabel(QStringLiteral("LVettIndirizzo"), {100, 640, 1300, 240}, QStringLiteral("Indirizzo:"), Etichetta(v));
    BoVettIndirizzo = AddTextBox(QStringLiteral("BoVettIndirizzo"), {1400, 600, 3900, 315}, QString(), {.in = v, .font = Arial, .size = 8.25, .maxLength = 50});
    AddLabel(QStringLiteral("LVettCap"), {100, 960, 1300, 240}, QStringLiteral("Cap-Citta-Pr.:"), Etichetta(v));
    BoVettCap = AddTextBox(QStringLiteral("BoVettCap"), {1400, 920, 800, 300}, QString(), {.in = v, .font = Arial, .size = 8.25, .maxLength = 5});
    BoVettCitta = AddTextBox(QStringLiteral("BoVettCitta"), {2250, 920, 2400, 300}, QString(), {.in = v, .font = Arial, .size = 8.25, .maxLength = 50});
    BoVettPr = AddTextBox(QStringLiteral("BoVettPr"), {4700, 920, 600, 300}, QString(), {.in = v, .font = Arial, .size = 8.25, .maxLength = 4});
}

// The body: the editing line, the rows grid under it, and the panels that open over them. Frame1
// goes from 3250 to 8600 on the form, and the totals start at 8620. The conversion panel is a
// child of this frame, while the article picker is placed on the form because it has to extend
// beyond it.
void DocumentoNew_E::creaCorpo()
{
    Frame1 = AddFrame(QStringLiteral("Frame1"), {60, 3250, 15210, 5350}, QStringLiteral("Corpo Documento"), {.font = Arial, .size = 8.25});
    QWidget* f = Frame1;
    editor = AddTextBox(QStringLiteral("editor"), {120, 240, 11900, 315}, QString(), Testo(f));
    agg_descrizione = AddButton(QStringLiteral("agg_descrizione"), {12100, 240, 350, 315}, QStringLiteral("+"), Pulsante(f, false));
    pmeno = AddButton(QStringLiteral("pmeno"), {12500, 240, 350, 315}, QStringLiteral("-"), Pulsante(f, false));
    InserisciRiga = AddButton(QStringLiteral("InserisciRiga"), {12900, 240, 1100, 315}, QStringLiteral("Inserisci"), Pulsante(f));
    InserisciRiga->SetToolTipText(QStringLiteral("Inserisce una riga nella posizione specificata (INS sulla tastiera)"));
    altro = AddButton(QStringLiteral("altro"), {14050, 240, 500, 315}, QStringLiteral("ind"), Pulsante(f, false));
    // Made with one row, the fixed heading, so the grid starts without document rows and the first
    // of them will be grid row 1. Its column count is ColonneRighe, the same that sizes CampiRighe
    // and RigaGriglia; the col values are used as column numbers, so the three must agree.
    RigheFatt = AddFlexGrid(QStringLiteral("RigheFatt"), {120, 600, 14970, 4650}, 1, ColonneRighe, {.in = f, .font = Arial, .size = 8.25});
    RigheFatt->SetFixedRows(1);
    // No fixed column: column 0 is NroDoc, a data column like the others, and the grid's column
    // numbers stay equal to the col values.
    RigheFatt->SetFixedCols(0);
    // Its top is the grid's top and it is added after the grid, so when shown it lies over the
    // first rows. It is a text area, with room for several lines, unlike the single-line editor
    // above.
    BoxDescrizioneLunga = AddTextArea(QStringLiteral("BoxDescrizioneLunga"), {900, 600, 7900, 1785}, QString(), Testo(f, false));

    // The conversion panel takes the body's editing line, down to the rows:
    // its fields and button on one line under its title, the captions of
    // the date and the number in the title line above their boxes.
    confattin = AddFrame(QStringLiteral("confattin"), {0, 0, 15210, 600}, QStringLiteral("Trasforma in ..."), Testo(f, false));
    // The panel is 600 high and the grid starts at 600, so opened it covers the editing line and
    // none of the rows. Its fields end at 270 + 315 = 585, leaving no room for a second line.
    QWidget* k = confattin;
    NDocumento = AddLabel(QStringLiteral("NDocumento"), {120, 300, 4000, 240}, QString(), Etichetta(k));
    NewDocumento = AddComboBox(QStringLiteral("NewDocumento"), {4200, 270, 3000, 315}, QStringLiteral("Fattura"), Testo(k));
    ld = AddLabel(QStringLiteral("ld"), {7300, 20, 2600, 200}, QStringLiteral("data                 n.ro"), Etichetta(k));
    NewData = AddTextBox(QStringLiteral("NewData"), {7300, 270, 1300, 315}, QString(), Testo(k));
    NewNroDoc = AddTextBox(QStringLiteral("NewNroDoc"), {8650, 270, 900, 315}, QString(), Testo(k));
    Command2 = AddButton(QStringLiteral("Command2"), {9700, 270, 2000, 315}, QStringLiteral("Trasforma in ..."), Pulsante(k));

    // The article picker, over the header while it is open.
    helpArt = AddFlexGrid(QStringLiteral("helpArt"), {60, 930, 12050, 3670}, 1, 5, {.font = Arial, .size = 8.25, .visible = false});
    // No fixed column here either, so all five columns scroll and select as data. The grid goes
    // from 930 to 4600 on the form: it covers most of the header and the first 1350 of the body,
    // which is why it belongs to the form and not to either frame.
    helpArt->SetFixedCols(0);
    // Stands to the right of the picker's grid, which ends at 60 + 12050 = 12110, and starts
    // hidden like it. They are two separate controls, so opening or closing the picker means
    // switching both.
    CarArtPz = AddFrame(QStringLiteral("CarArtPz"), {12150, 830, 3120, 3870}, QString(), {.font = Arial, .size = 8.25, .visible = false});
    QWidget* p = CarArtPz;
    TipoArt = AddComboBox(QStringLiteral("TipoArt"), {100, 240, 2900, 315}, QString(), Testo(p));
    AddLabel(QStringLiteral("LQtaIns"), {100, 640, 900, 240}, QStringLiteral("Qtà:"), Etichetta(p));
    QtaIns = AddTextBox(QStringLiteral("QtaIns"), {1000, 600, 800, 315}, QString(), Testo(p));
    // The button and its box MatrIns start hidden, on one line left free for them between the
    // quantity and the insert button; showing one without the other leaves half a line.
    ImmMatricola = AddButton(QStringLiteral("ImmMatricola"), {100, 1000, 900, 315}, QStringLiteral("Matricola"), Testo(p, false));
    MatrIns = AddTextBox(QStringLiteral("MatrIns"), {1000, 1000, 2000, 315}, QString(), Testo(p, false));
    CaricaPz1 = AddButton(QStringLiteral("CaricaPz1"), {100, 1500, 2900, 480}, QStringLiteral("Inserisci articolo nel doc."), Pulsante(p));
    ListaArticoli = AddButton(QStringLiteral("ListaArticoli"), {100, 2100, 2900, 400}, QStringLiteral("Listino Accessori >>"), Pulsante(p));
    esciList = AddButton(QStringLiteral("esciList"), {100, 3300, 2900, 400}, QStringLiteral("<< Chiudi lista"), Pulsante(p));
    esciList->SetToolTipText(QStringLiteral("Chiude la lista degli articoli presenti in magazzino"));
}

// The band of the totals, from 8620 to 9280, between the end of the body (8600) and the references
// (9330). With nullptr as container most of these controls lie on the form, while the boxes inside
// the small frames count from their frame.
void DocumentoNew_E::creaTotali()
{
    // The two percentage discounts start hidden, each with its caption. Their events are wired all
    // the same in collegaEventi, so making them visible is enough for them to work.
    Label21 = AddLabel(QStringLiteral("Label21"), {120, 8680, 1200, 240}, QStringLiteral("Sconto Doc. I%"), Etichetta(nullptr, false));
    ScontoPerc = AddTextBox(QStringLiteral("ScontoPerc"), {120, 8920, 700, 315}, QString(), Testo(nullptr, false));
    Label32 = AddLabel(QStringLiteral("Label32"), {1360, 8680, 540, 240}, QStringLiteral("II%"), Etichetta(nullptr, false));
    ScontoPerc2 = AddTextBox(QStringLiteral("ScontoPerc2"), {1360, 8920, 540, 315}, QString(), Testo(nullptr, false));
    FrameSconto = AddFrame(QStringLiteral("FrameSconto"), {1950, 8620, 2700, 660}, QStringLiteral(" Sconto"), Testo(nullptr));
    // Locked: the operator can read and copy the amount but not type it, while the code can still
    // set it. ScontoValIvato and the two totals are locked in the same way; ScontoMerceVal is not,
    // because that amount is entered by hand.
    ScontoVal = AddTextBox(QStringLiteral("ScontoVal"), {60, 280, 1250, 315}, QString(),
                           {.in = FrameSconto, .font = Arial, .size = 8.25, .align = ui::vbRightJustify, .locked = true});
    ScontoValIvato = AddTextBox(QStringLiteral("ScontoValIvato"), {1380, 280, 1250, 315}, QString(),
                                {.in = FrameSconto, .font = Arial, .size = 8.25, .align = ui::vbRightJustify, .locked = true});
    FrameScontoMerce = AddFrame(QStringLiteral("FrameScontoMerce"), {4700, 8620, 3050, 660}, QStringLiteral("Sconto / Omaggi"), Testo(nullptr));
    ScontoMerceDes = AddComboBox(QStringLiteral("ScontoMerceDes"), {60, 280, 1900, 315}, QStringLiteral("SCONTO MERCE"), Testo(FrameScontoMerce));
    ScontoMerceDes->AddItem(QStringLiteral("SCONTO MERCE"));
    ScontoMerceDes->AddItem(QStringLiteral("OMAGGIO!"));
    ScontoMerceVal = AddTextBox(QStringLiteral("ScontoMerceVal"), {2000, 280, 1000, 315}, QString(),
                                {.in = FrameScontoMerce, .font = Arial, .size = 8.25, .align = ui::vbRightJustify});
    LPrezziIvaInclusa = AddLabel(QStringLiteral("LPrezziIvaInclusa"), {7800, 8680, 2000, 240}, QStringLiteral(" PREZZI IVA INCLUSA"),
                                 {.font = Arial, .size = 8.25, .bold = true, .fore = ui::vbRed, .backStyle = ui::vbTransparent});
    // Starts hidden and with no width, its left already on BordoDestroRiepilogo. Left and width
    // both have to be set before it is shown; for the right edge to stay on that constant, the
    // left must be the constant less the width.
    Aliquote = AddFlexGrid(QStringLiteral("Aliquote"), {BordoDestroRiepilogo, 8620, 0, 700}, 3, 9,
                           {.font = Arial, .size = 8.25, .visible = false});
    Aliquote->SetFixedRows(1);
    Aliquote->SetFixedCols(0);
    // The third row has height zero: it exists and its cells can hold texts, but it is not seen.
    // What is visible is the fixed heading and one row below it.
    Aliquote->SetRowHeight(2, 0);
    // Without scroll bars, what does not fit in the 700 of height or in the width set later cannot
    // be reached.
    Aliquote->SetScrollBars(0);
    for (int k = 0; k < 9; ++k) {
        // Nine hidden pairs, as many as the columns of Aliquote, placed at 15400, beyond the
        // form's width of 15330. With k = 3 the names are txtIva3 and txtImp3 and the tops 8650
        // and 8750. The factor is 10.0 and not 10 because the braces refuse an int computed at run
        // time where a double is wanted.
        txtIva[k] = AddTextBox(QStringLiteral("txtIva%1").arg(k), {15400, 8620 + k * 10.0, 10, 10}, QString(), Nascosto(nullptr));
        txtImp[k] = AddTextBox(QStringLiteral("txtImp%1").arg(k), {15400, 8720 + k * 10.0, 10, 10}, QString(), Nascosto(nullptr));
    }
    // One caption serves as the heading of both boxes: the run of spaces in it sets the second
    // word over txtTotale. A change of font or of the box widths calls for a different number of
    // spaces.
    FrameTotali = AddFrame(QStringLiteral("FrameTotali"), {12350, 8620, 2920, 660}, QStringLiteral("IMPONIBILE      TOTALE"), Testo(nullptr));
    txtImponibile = AddTextBox(QStringLiteral("txtImponibile"), {60, 280, 1380, 315}, QString(),
                               {.in = FrameTotali, .font = Arial, .size = 9, .bold = true, .align = ui::vbRightJustify, .locked = true});
    txtTotale = AddTextBox(QStringLiteral("txtTotale"), {1480, 280, 1380, 315}, QString(),
                           {.in = FrameTotali, .font = Arial, .size = 9, .bold = true, .align = ui::vbRightJustify, .locked = true});
    NonStamparePrezziDoc = AddCheckBox(QStringLiteral("NonStamparePrezziDoc"), {7800, 8950, 1900, 240},
                                       QStringLiteral("Non Stampare Prezzi"), Testo(nullptr, false));
    NonStampareQuantitaDoc = AddCheckBox(QStringLiteral("NonStampareQuantitaDoc"), {9750, 8950, 1900, 240},
                                         QStringLiteral("Non Stampare Q.ta"), Testo(nullptr, false));
    StampaTotaleQta = AddCheckBox(QStringLiteral("StampaTotaleQta"), {9750, 8680, 1900, 240},
                                  QStringLiteral("Stampa Tot. Q.ta"), Testo(nullptr, false));
}

void DocumentoNew_E::creaRiferimenti()
{
    // Each caption over its own box, in the frame's top line.
    Frame5 = AddFrame(QStringLiteral("Frame5"), {60, 9330, 6000, 660}, QString(), Testo(nullptr));
    AddLabel(QStringLiteral("LRiferimento"), {100, 40, 2600, 225}, QStringLiteral("Riferimento"), Etichetta(Frame5));
    AddLabel(QStringLiteral("LRifData"), {2750, 40, 1500, 225}, QStringLiteral("Data"), Etichetta(Frame5));
    AddLabel(QStringLiteral("LRifNro"), {4300, 40, 1500, 225}, QStringLiteral("N.ro"), Etichetta(Frame5));
    // A list of its own, with shortened names: "Fattura Acc." here is not the "Fattura
    // Accompagnatoria" that TipoConProvvigioni knows. A text taken from this combo cannot be
    // compared directly with a document type.
    RifTipoDoc = AddComboBox(QStringLiteral("RifTipoDoc"), {100, 280, 2600, 315}, QString(), Testo(Frame5));
    for (const char* t : {"Fattura", "Fattura Acc.", "D.D.T.", "Nota Credito", "Nota Debito"})
        RifTipoDoc->AddItem(QString::fromUtf8(t));
    RifDataDoc = AddTextBox(QStringLiteral("RifDataDoc"), {2750, 280, 1500, 315}, QString(), Testo(Frame5));
    RifNroDoc = AddTextBox(QStringLiteral("RifNroDoc"), {4300, 280, 1500, 315}, QString(), Testo(Frame5));
    // Begins at 6100, just after Frame5 (60 + 6000 = 6060), and ends at 15270 with the other
    // frames. The two share one band, from 9330 to 9990, above the commands.
    Frame9 = AddFrame(QStringLiteral("Frame9"), {6100, 9330, 9170, 660}, QString(), Testo(nullptr));
    LMovimento = AddLabel(QStringLiteral("LMovimento"), {100, 40, 3000, 225}, QStringLiteral("Movimento Collegato"),
                          Etichetta(Frame9));
    AddLabel(QStringLiteral("LMovData"), {3150, 40, 1500, 225}, QStringLiteral("Data"), Etichetta(Frame9));
    AddLabel(QStringLiteral("LMovNumero"), {4700, 40, 1200, 225}, QStringLiteral("Numero"), Etichetta(Frame9));
    TipoPrenotazioneRiferimento = AddComboBox(QStringLiteral("TipoPrenotazioneRiferimento"), {100, 280, 3000, 315}, QString(), Testo(Frame9));
    TipoPrenotazioneRiferimento->AddItem(QStringLiteral("Prenotazione Spiaggia"));
    TipoPrenotazioneRiferimento->AddItem(QStringLiteral("Ingresso"));
    DataPrenotazioneRiferimento = AddTextBox(QStringLiteral("DataPrenotazioneRiferimento"), {3150, 280, 1500, 315}, QString(), Testo(Frame9));
    NumeroPrenotazioneRiferimento = AddTextBox(QStringLiteral("NumeroPrenotazioneRiferimento"), {4700, 280, 1200, 315}, QString(), Testo(Frame9));
    ClsNominativo = AddButton(QStringLiteral("ClsNominativo"), {5950, 280, 400, 315}, QStringLiteral("C"), Pulsante(Frame9));
    // Has no caption, just an icon of 16 pixels in a button about 33 pixels wide at 96 dpi (500
    // twips). The tooltip is the one text that tells what it does.
    Cerca = AddButton(QStringLiteral("Cerca"), {6400, 280, 500, 315}, QString(), Pulsante(Frame9));
    Cerca->setIcon(ui::ThemeIcon(QStringLiteral("edit-find")));
    Cerca->setIconSize(QSize(16, 16));
    Cerca->SetToolTipText(QStringLiteral("Apri il movimento collegato"));
}

void DocumentoNew_E::creaComandi()
{
    // The command band. "Nuovo" and "Statistiche" stand first, after a gap as
    // wide as the PDF frame: when a PDF printer exists the opening moves the
    // two of them left by the frame's width and the frame takes the place
    // they leave, so nothing else moves and nothing overlaps.
    constexpr double Alto = 10100, Altezza = 700, Passo = 40;
    constexpr double LarghezzaPdf = 900;
    // x is the running left edge of the band: 60 + 900 + 20 = 980 for the first button, the 900
    // being the place kept for the PDF frame.
    double x = 60 + LarghezzaPdf + 20;
    // Places a button at x and moves x past it by its width and the gap. It captures x by
    // reference, so the order of the calls is the order on the screen, and a button added or
    // widened pushes along those that follow.
    auto pulsante = [&](const QString& nome, const QString& titolo, double larghezza = 1000) {
        ui::CommandButton* p = AddButton(nome, {x, Alto, larghezza, Altezza}, titolo, Pulsante(nullptr));
        x += larghezza + Passo;
        return p;
    };
    Nuovo = pulsante(QStringLiteral("Nuovo"), QStringLiteral("Nuovo"));
    Command6 = pulsante(QStringLiteral("Command6"), QStringLiteral("Statistiche"), 1100);
    // Takes back the gap after Command6, so that x is its right edge: Nuovo runs from 980 to 1980
    // and Command6 from 2020 to 3120, which gives 3120.
    x -= Passo;
    // The frame spans 2220 to 3120, for now under the same space as Command6, and is hidden for
    // that reason. Moved left by 900, Command6 ends at 2220 and leaves exactly this space. Showing
    // the frame without moving the two buttons first would make them overlap.
    StampaPdf = AddFrame(QStringLiteral("StampaPdf"), {x - LarghezzaPdf, Alto - 50, LarghezzaPdf, Altezza + 50},
                         QStringLiteral("PDF"), Testo(nullptr, false));
    AbilitaStampaPdf = AddCheckBox(QStringLiteral("AbilitaStampaPdf"), {60, 300, 300, 240}, QString(), Testo(StampaPdf));
    Picture1 = AddPictureBox(QStringLiteral("Picture1"), {400, 240, 420, 420}, Testo(StampaPdf));
    Picture1->SetBorderStyle(0);
    // The pixmap fills the box: 420 twips are 28 pixels at 96 dpi. Another size of the box needs
    // another size here.
    Picture1->SetPicture(ui::ThemeIcon(QStringLiteral("ondaris-pdf")).pixmap(28, 28));
    // Restores the gap taken back before and adds 40 more, so that Registra starts at 3200, a
    // little apart from the group on the left.
    x += Passo + 40;
    Registra = pulsante(QStringLiteral("Registra"), QStringLiteral("Registra"));
    Cancella = pulsante(QStringLiteral("Cancella"), QStringLiteral("Cancella"));
    Trova = pulsante(QStringLiteral("Trova"), QStringLiteral("Trova"));
    // This button and StampaDiretta start with the same caption, "Stampa"; tell them apart by
    // member name and not by their text.
    Anteprima = pulsante(QStringLiteral("Anteprima"), QStringLiteral("Stampa"));
    StampaDiretta = pulsante(QStringLiteral("StampaDiretta"), QStringLiteral("Stampa"), 1800);
    Command17 = pulsante(QStringLiteral("Command17"), QStringLiteral("S"), 400);
    // From here x is 9640 and is moved by hand: the check box and the two options are stacked at
    // steps of 240 beside the buttons, and the 2450 added afterwards clears their common width of
    // 2400.
    ConAnteprima = AddCheckBox(QStringLiteral("ConAnteprima"), {x, Alto, 2400, 240}, QStringLiteral("Con Anteprima"), Testo(nullptr));
    ModuloPreimpostato = AddOptionButton(QStringLiteral("ModuloPreimpostato"), {x, Alto + 240, 2400, 240},
                                         QStringLiteral("Modulo Preimpostato"), Testo(nullptr));
    ModuloPreimpostatoA5 = AddOptionButton(QStringLiteral("ModuloPreimpostatoA5"), {x, Alto + 480, 2400, 240},
                                           QStringLiteral("Modulo Preimpostato A5"), Testo(nullptr));
    x += 2450;
    LabelNumeroCopie = AddLabel(QStringLiteral("LabelNumeroCopie"), {x, Alto, 900, 240}, QStringLiteral("Nro Copie"), Etichetta(nullptr));
    NumeroCopie = AddTextBox(QStringLiteral("NumeroCopie"), {x, Alto + 260, 700, 315}, QStringLiteral("1"), Testo(nullptr));
    // Placed at a fixed left and not through the helper, so that it ends at 14270 + 1000 = 15270,
    // in line with the frames, however long the row of buttons becomes. The copies end at 12990,
    // so about 1280 is left between them.
    Fine = AddButton(QStringLiteral("Fine"), {14270, Alto, 1000, Altezza}, QStringLiteral("Esci"), Pulsante(nullptr));
}

// Connects the controls to the handlers of the model. Longer work goes to a named method, while
// focus moves and the marking of a change are written in place. The handlers capture the form by
// pointer and read its members when they run, so they see the values of that moment and not those
// of the wiring.
void DocumentoNew_E::collegaEventi()
{
    // Offers to save an edited document as soon as the focus enters the type, before another type
    // can be chosen and the key on the screen stops matching the document being edited.
    TipoDoc->GotFocus = [this] { if (DocumentoModificato) ModificareDoc(); };
    TipoDoc->Change = [this] { TipoDoc_Change(); };
    TipoDoc->Click = [this] { TipoDoc_Click(); };
    TipoDoc->KeyDown = [this](int& k, int s) { TipoDoc_KeyDown(k, s); };
    TipoDoc->LostFocus = [this] { TipoDoc_LostFocus(); };
    DataDoc->Change = [this] { DataDoc_Change(); };
    // Date and number share one handler, which is told by its argument which of the two received
    // the focus.
    DataDoc->GotFocus = [this] { CampoChiave_GotFocus(DataDoc); };
    DataDoc->LostFocus = [this] { DataDoc_LostFocus(); };
    DataDoc->DblClick = [this] { DataDoc_DblClick(); };
    // Return leads from the date to the number and from there to the customer's name. Since this
    // moves the focus, leaving the date by Return runs DataDoc_LostFocus just as leaving it by Tab
    // does.
    DataDoc->KeyDown = [this](int& k, int) { if (k == ui::vbKeyReturn) NroDoc->SetFocus(); };
    NroDoc->Change = [this] { NroDoc_Change(); };
    NroDoc->GotFocus = [this] { CampoChiave_GotFocus(NroDoc); };
    NroDoc->LostFocus = [this] { NroDoc_LostFocus(); };
    // The focus moves on only while RagSociale is visible; when it is hidden, Return leaves the
    // focus in the number.
    NroDoc->KeyDown = [this](int& k, int) { if (k == ui::vbKeyReturn && RagSociale->Visible()) RagSociale->SetFocus(); };
    Nuovo->Click = [this] { Nuovo_Click(); };
    giu->Click = [this] { giu_Click(); };
    su->Click = [this] { su_Click(); };
    LeggiDaNro->Click = [this] { LeggiDaNro_Click(); };
    // The tip is composed at each movement of the mouse because it names the type selected at that
    // moment: with "Fattura" in the combo it reads "Vai a Fattura precedente". A text set once at
    // creation would go stale at the first change of type.
    giu->MouseMove = [this](int, int, double, double) {
        giu->SetToolTipText(QStringLiteral("Vai a ") + TipoDoc->Text() + QStringLiteral(" precedente"));
    };
    su->MouseMove = [this](int, int, double, double) {
        su->SetToolTipText(QStringLiteral("Vai a ") + TipoDoc->Text() + QStringLiteral(" successiva"));
    };
    LeggiDaNro->MouseMove = [this](int, int, double, double) {
        LeggiDaNro->SetToolTipText(QStringLiteral("Carica il documento n.ro ") + NroDoc->Text());
    };
    Aggiorna->Click = [this] { Aggiorna_Click(); };
    Registra->Click = [this] { Registra_Click(); };
    Cancella->Click = [this] { Cancella_Click(); };
    ConvertiInFattura->Click = [this] { ConvertiInFattura_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    NewData->Change = [this] { NewData_Change(); };
    NewData->DblClick = [this] { NewData_DblClick(); };
    NewDocumento->Click = [this] { NewDocumento_Click(); };
    // The box is invisible and has no tab stop, so this handler answers to a text set by the code
    // and not to typing.
    Indice->Change = [this] { Indice_Change(); };

    // Both percentages get the same handlers. Each lambda copies the pointer s, which tells the
    // shared method which box it works for; capturing s by reference would leave it dangling once
    // the loop has ended.
    for (ui::TextBox* s : {ScontoPerc, ScontoPerc2}) {
        s->Change = [this] { DocumentoModificato = true; };
        // KeyUp and not KeyDown, because when the key is released the character is already in the
        // box's text.
        s->KeyUp = [this, s](int&, int) { ScontoPerc_KeyUp(s); };
        s->LostFocus = [this, s] { ScontoPerc_LostFocus(s); };
    }
    ScontoPerc->KeyDown = [this](int& k, int) { if (k == ui::vbKeyReturn) ScontoPerc2->SetFocus(); };
    // From the second percentage Return goes to the rows grid; ScontoMerceDes and ScontoMerceVal
    // form a chain of their own, which ends on Registra.
    ScontoPerc2->KeyDown = [this](int& k, int) { if (k == ui::vbKeyReturn) RigheFatt->SetFocus(); };
    ScontoMerceDes->Click = [this] { DocumentoModificato = true; };
    ScontoMerceDes->KeyDown = [this](int& k, int) { if (k == ui::vbKeyReturn) ScontoMerceVal->SetFocus(); };
    // The character arrives by reference, so changing it here changes what is entered: a typed
    // point becomes the Italian decimal comma, and "12.5" on the keyboard gives "12,5" in the box.
    // The document is marked as modified at the same time.
    ScontoMerceVal->KeyPress = [this](int& a) {
        DocumentoModificato = true;
        if (a == '.')
            a = ',';
    };
    // The totals are computed again after each key released, so they follow the amount while it is
    // typed: entering 50 passes through a computation with 5.
    ScontoMerceVal->KeyUp = [this](int&, int) { CalcolaFatt(); };
    ScontoMerceVal->KeyDown = [this](int& k, int) { if (k == ui::vbKeyReturn) Registra->SetFocus(); };
    ScontoMerceVal->LostFocus = [this] { ScontoMerceVal_LostFocus(); };
    LPrezziIvaInclusa->Click = [] {};
}

// Runs while the closing can still be refused: Cancel is handed on by reference, so the editing
// side's answer reaches the form. The decision is left wholly to that side, and editing_ is used
// without a check because the constructor sets it before the window can be closed.
void DocumentoNew_E::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    editing_->AllaRichiestaChiusura(Cancel, UnloadMode);
}

// The closing is decided by now: Cancel is not touched, so this step cannot hold the window open.
// Anything that may refuse belongs in Form_QueryUnload.
void DocumentoNew_E::Form_Unload(int& Cancel)
{
    (void)Cancel;
    editing_->AllaChiusura();
}

}  // namespace documents
