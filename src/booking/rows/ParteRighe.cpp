// The rows side of the booking window: its controls and their handlers (the
// rows grid and its editor, prices, totals, proposed items, the holder block
// and the additional names) and the operations the record side calls.
#include "booking/rows/ParteRighe.h"

#include "beach/config/RegoleCatalogo.h"
#include "booking/payments/PartePagamenti.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/GiornalieroVeloce.h"
#include "booking/rows/ControlloRiga.h"
#include "booking/rows/GrigliaRighe.h"
#include "booking/rows/PrezzoRiga.h"
#include "booking/rows/Proposte.h"
#include "booking/rows/SceltaRiga.h"
#include "booking/rows/TotaliPrenotazione.h"
#include "core/Anagrafiche.h"
#include "core/Calendario.h"
#include "core/Diritti.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/Variabili.h"
#include "customers/BloccoCliente.h"
#include "customers/F_SchedaAnagrafica.h"
#include "customers/Schede.h"
#include "prices/Finestre.h"

#include <QScopedValueRollback>
#include <utility>

namespace booking::rows {

using namespace ui;

namespace {
const QString kArial = QStringLiteral("Arial");
QString S(const char* s) { return QString::fromUtf8(s); }

constexpr int RossoChiaro = 0xC0C0FF;      // a tax code that fails its test
constexpr int Selezione = 0xFFC0C0;        // the selected additional name
// The full height of the rows grid, which Messaggio_Change returns to when the message line is
// hidden.
constexpr double AltezzaGriglia = 1950;
constexpr int LunghezzaCampoTitolare = 250;  // the column width of the holder's copy

// Used when a day or a figure gets the focus, so that typing replaces the old value.
void SelezionaTutto(TextBox* t)
{
    t->SetSelStart(0);
    t->SetSelLength(static_cast<int>(t->Text().size()));
}

// Used for names, address and phone numbers, so that typing on focus adds to the text.
void CursoreAllaFine(TextBox* t)
{
    t->SetSelStart(static_cast<int>(t->Text().size()));
    t->SetSelLength(0);
}

// A "." typed into an amount or a quantity is a decimal comma.
void PuntoInVirgola(int& KeyAscii)
{
    // The key comes by reference, so the box receives the changed character: typing 1.5 leaves
    // 1,5.
    if (KeyAscii == '.')
        KeyAscii = ',';
}

// Enter (the typed character) moves the focus.
void InvioVerso(TextBox* da, Control* a)
{
    // This takes the box's whole KeyPress handler, so a box that needs more on Enter gets its own
    // handler in Collega instead. The key is zeroed so that Enter has no further effect in the box
    // being left.
    da->KeyPress = [a](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            a->SetFocus();
        }
    };
}

// The leading number of a text, 0 when it starts with none.
int NumeroIniziale(const QString& t) { return static_cast<int>(core::Val(t)); }

}  // namespace

// Builds the controls inside frames and tabs that belong to the window, so Frame9, FrameArticolo,
// FArticoliPrenotati, FrameDatiGeneraliCliente, SSTabSpese, FrameTotali and the discount box must
// exist before this runs. Collega comes last because its handlers refer to the controls made here,
// those of the holder block included.
ParteRighe::ParteRighe(F_PrenotazioneSpiaggia& finestra) : w(finestra)
{
    // ---- the rows frame: editor line, grid, message line --------------------------------
    Frame* f9 = w.Frame9;
    DalAttrezzatura = w.AddTextBox(S("DalAttrezzatura"), {60, 180, 1080, 345}, QString(),
                                   {.in = f9, .font = kArial, .size = 8, .bold = true, .back = ColoreDate,
                                    .align = vbCenter});
    AlAttrezzatura = w.AddTextBox(S("AlAttrezzatura"), {1140, 180, 1080, 345}, QString(),
                                  {.in = f9, .font = kArial, .size = 8, .bold = true, .back = ColoreDate,
                                   .align = vbCenter});
    TipoAttrezzatura = w.AddComboBox(S("TipoAttrezzatura"), {2220, 180, 1605, 345}, QString(),
                                     {.in = f9, .font = kArial, .size = 8, .back = 0xFFFFFF,
                                      .style = vbComboDropdownList});
    // CaricaCampi_Click and CaricaSettore compare the chosen type with these very words. An item
    // text changed here alone would leave the description and price lists of that type unfilled.
    for (const char* t : {"Articolo", "Attrezzatura", "Pacchetto"})
        TipoAttrezzatura->AddItem(S(t));
    Listino = w.AddComboBox(S("Listino"), {3830, 180, 735, 345}, QString(),
                            {.in = f9, .font = kArial, .size = 8, .back = 0xFFFFFF});
    Codice = w.AddTextBox(S("Codice"), {4550, 180, 585, 345}, QString(),
                          {.in = f9, .font = kArial, .size = 8, .back = 0xFFFFFF});
    Descrizione = w.AddComboBox(S("Descrizione"), {5150, 180, 3735, 345}, QString(),
                                {.in = f9, .font = kArial, .size = 8, .back = 0xFFFFFF});
    // Not shown to the operator: CaricaSettore leaves the sector here, and both the price request
    // and the new row read it back.
    Settore = w.AddTextBox(S("Settore"), {5150, 180, 100, 100}, QString(), {.in = f9, .visible = false});
    Qta = w.AddTextBox(S("Qta"), {8880, 180, 375, 345}, QString(),
                       {.in = f9, .font = kArial, .size = 8, .align = vbCenter});
    PrezzoUnitario = w.AddTextBox(S("PrezzoUnitario"), {9270, 180, 1005, 345}, QString(),
                                  {.in = f9, .font = kArial, .size = 8, .align = vbRightJustify});
    // Disabled because the amount is not typed: CalcolaImporto derives it from the quantity and
    // the unit price.
    Prezzo = w.AddTextBox(S("Prezzo"), {10260, 180, 1125, 345}, QString(),
                          {.in = f9, .font = kArial, .size = 8, .bold = true, .back = ColoreTotale,
                           .align = vbRightJustify, .enabled = false});
    Ins = w.AddButton(S("Ins"), {11400, 170, 500, 360}, S("»"), {.in = f9, .font = kArial, .size = 10, .bold = true});
    Command3 = w.AddButton(S("Command3"), {11880, 170, 345, 360}, S("C"),
                           {.in = f9, .font = kArial, .size = 8, .bold = true, .back = 0xC0C0FF});
    // The grid row that the edited row was taken from, as text. It is empty for a new row, and
    // Ins_Click hands it to PosizioneInserimento to find where the row goes.
    IndiceRiga = w.AddTextBox(S("IndiceRiga"), {0, 0, 100, 100}, QString(), {.in = f9, .visible = false});
    LabelArticoliPrenotati = w.AddLabel(S("LabelArticoliPrenotati"), {60, 0, 6000, 180}, S("ARTICOLI PRENOTATI"),
                                        {.in = f9, .font = kArial, .size = 7, .bold = true});
    RigheArt = w.AddFlexGrid(S("RigheArt"), {60, 570, 12165, AltezzaGriglia}, 1, colonna::Numero,
                             {.in = f9, .font = kArial, .size = 8});
    RigheArt->SetFixedCols(0);
    Messaggio = w.AddTextBox(S("Messaggio"), {60, 2250, 12165, 285}, QString(),
                             {.in = f9, .font = kArial, .size = 8, .bold = true, .back = 0x80FFFF, .fore = 0x000080,
                              .align = vbCenter, .visible = false});

    // Beside the tabs and in the place panel.
    ProponiArticoli = w.AddButton(S("ProponiArticoli"), {7185, 180, 2295, 375}, S("Ins. Articoli Proposti"),
                                  {.in = w.FArticoliPrenotati, .font = kArial, .size = 8, .bold = true});
    AggiornaPrezzo = w.AddButton(S("Command18"), {8940, 1800, 1575, 375}, S("Aggiorna Prezzo"),
                                 {.in = w.FrameArticolo, .font = kArial, .size = 8, .bold = true});
    Command11 = w.AddButton(S("Command11"), {10560, 1800, 1545, 375}, S("Listino ..."),
                            {.in = w.FrameArticolo, .font = kArial, .size = 8, .bold = true});

    // ---- the holder ---------------------------------------------------------------------
    Frame* fc = w.FrameDatiGeneraliCliente;
    const Look hl{.in = fc, .font = kArial, .size = 7, .bold = true};
    const Look hf{.in = fc, .font = kArial, .size = 8};
    auto campo = [&fc](int lunghezza) {
        return Look{.in = fc, .font = kArial, .size = 8, .maxLength = lunghezza};
    };
    // One row a line, each row's label in front of it; the notes grow into
    // the address rows when those are hidden.
    customers::DisposizioneBlocco d;
    d.codiceAnagrafica = customers::PostoControllo{{1260, 270, 720, 315}, {.in = fc, .font = kArial, .size = 8,
                                                                          .align = vbCenter}};
    d.ragSociale = {{1995, 270, 2400, 315}, {.in = fc, .font = kArial, .size = 8, .bold = true}};
    d.cognome = customers::PostoControllo{{1260, 660, 1995, 315}, hf};
    d.nome = customers::PostoControllo{{3285, 660, 1995, 315}, hf};
    d.nomeIndice = S("IndiceCliente");
    d.cap = {{1260, 2640, 615, 285}, hf};
    d.citta = {{1890, 2640, 2910, 285}, hf};
    d.provincia = {{4815, 2640, 465, 285}, {.in = fc, .font = kArial, .size = 8, .align = vbCenter}};
    d.capV = {{1260, 2370, 615, 270}, hf};
    d.cittaV = {{1890, 2370, 2910, 270}, hf};
    d.provinciaV = {{4815, 2370, 465, 270}, hf};
    d.cittaVL = {{1890, 1680, 2910, 960}, hf};
    w.AddLabel(S("LRagSociale"), {120, 315, 1110, 210}, S("Cod./Rag.Soc.:"), hl);
    w.AddLabel(S("LCognomeNome"), {120, 705, 1110, 210}, S("Cogn./Nome:"), hl);
    w.AddLabel(S("LTelefoni"), {120, 1095, 1110, 210}, S("Cell/Tel/Fax.:"), hl);
    w.AddLabel(S("LEmail"), {120, 1485, 1110, 210}, S("E-mail:"), hl);
    w.AddLabel(S("LNoteCliente"), {120, 1875, 1110, 210}, S("Note Cliente:"), hl);
    Cellulare = w.AddTextBox(S("Cellulare"), {1260, 1050, 1320, 285}, QString(), campo(LunghezzaCampoTitolare));
    Telefono = w.AddTextBox(S("Telefono"), {2610, 1050, 1320, 285}, QString(), campo(LunghezzaCampoTitolare));
    Fax = w.AddTextBox(S("Fax"), {3960, 1050, 1320, 285}, QString(), campo(LunghezzaCampoTitolare));
    Email = w.AddTextBox(S("Email"), {1260, 1440, 4020, 285}, QString(), campo(LunghezzaCampoTitolare));
    NoteCliente = w.AddTextArea(S("NoteCliente"), {1260, 1830, 4020, 330}, QString(),
                                {.in = fc, .font = kArial, .size = 8, .style = 2});
    LIndirizzo = w.AddLabel(S("LIndirizzo"), {120, 2295, 735, 210}, S("Indirizzo:"), hl);
    Indirizzo = w.AddTextBox(S("Indirizzo"), {1260, 2250, 4020, 285}, QString(), campo(50));
    Lcap = w.AddLabel(S("Lcap"), {120, 2685, 1110, 210}, S("Cap/Citta/Pr.:"), hl);
    LPiva = w.AddLabel(S("LPiva"), {120, 3075, 1110, 210}, S("PIva/CF:"), hl);
    Piva = w.AddTextBox(S("Piva"), {1260, 3030, 1995, 285}, QString(), campo(20));
    CodiceFiscale = w.AddTextBox(S("CodiceFiscale"), {3285, 3030, 1995, 285}, QString(), campo(30));
    // Beside the address's label, shown with the address rows or without them.
    MostraIndirizzo = w.AddButton(S("MostraIndirizzo"), {870, 2250, 360, 285}, S("+"), {.in = fc, .font = kArial,
                                                                                         .size = 7, .bold = true,
                                                                                         .tip = S("Mostra indirizzo")});
    // Takes the same rectangle as MostraIndirizzo. Each of the two click handlers hides its own
    // button and shows the other, so after a click just one of them is there.
    NascondiIndirizzo = w.AddButton(S("NascondiIndirizzo"), {870, 2250, 360, 285}, S("-"),
                                    {.in = fc, .font = kArial, .size = 7, .bold = true, .tip = S("Nascondi indirizzo")});
    Command21 = w.AddButton(S("Command21"), {4410, 270, 435, 315}, S("..."),
                            {.in = fc, .font = kArial, .size = 7, .bold = true, .tip = S("APRI SCHEDA CLIENTE"),
                             .enabled = false});
    ClsCliente = w.AddButton(S("ClsCliente"), {4860, 270, 420, 315}, S("C"), hl);
    // The block receives the address, VAT number and mobile boxes as pointers, which is why they
    // are created before it.
    customers::CampiOspite campi;
    campi.indirizzo = Indirizzo;
    campi.piva = Piva;
    campi.dopoNome = Cellulare;
    Blocco = std::make_unique<customers::BloccoCliente>(
        w, customers::ProfiloBlocco::Di(customers::OspiteBlocco::Prenotazione), d, campi);
    // The block calls back here to have the card whose index it holds copied into the holder's
    // fields.
    Blocco->CaricaCliente = [this] { CaricaDatiCliente(); };

    // ---- additional names (first tab of SSTabSpese) ------------------------------------------
    QWidget* p0 = w.SSTabSpese->Page(0);
    Nominativo = w.AddTextBox(S("Nominativo"), {60, 480, 2595, 285}, QString(), {.in = p0, .font = kArial, .size = 8});
    RecapitoTel = w.AddTextBox(S("RecapitoTel"), {2700, 480, 1695, 285}, QString(),
                               {.in = p0, .font = kArial, .size = 8});
    AggiungiNominativo = w.AddButton(S("AggiungiNominativo"), {4440, 480, 420, 285}, S("»"),
                                     {.in = p0, .font = kArial, .size = 9, .bold = true});
    ClsNominativo = w.AddButton(S("ClsNominativo"), {4890, 480, 420, 285}, S("C"),
                                {.in = p0, .font = kArial, .size = 8, .bold = true, .back = 0xC0C0FF});
    GrigliaAnagrafiche = w.AddFlexGrid(S("GrigliaAnagrafiche"), {60, 840, 5250, 1500}, 1, 2,
                                       {.in = p0, .font = kArial, .size = 8});
    GrigliaAnagrafiche->SetFixedCols(0);
    // The row of the additional name now loaded in the two boxes, as text. Empty means that
    // AggiungiNominativo_Click adds a new name instead of overwriting one.
    RigaClienteSelezionato = w.AddTextBox(S("RigaClienteSelezionato"), {0, 0, 100, 100}, QString(),
                                          {.in = p0, .visible = false});

    // ---- totals -------------------------------------------------------------------------------
    LabelAncoraPaPagare = w.AddLabel(S("LabelAncoraPaPagare"), {2520, 600, 1215, 225}, S("Da Incassare:"),
                                     {.in = w.FrameTotali, .font = kArial, .size = 8, .bold = true,
                                      .align = vbRightJustify});
    AncoraPaPagare = w.AddTextBox(S("AncoraPaPagare"), {3780, 570, 1515, 315}, QString(),
                                  {.in = w.FrameTotali, .font = kArial, .size = 9, .bold = true,
                                   .align = vbRightJustify, .locked = true});

    Collega();
}

// Defined here, where the header of BloccoCliente is included: destroying the block through its
// unique_ptr needs the complete type.
ParteRighe::~ParteRighe() = default;

// Binds the events of the controls to the methods below. The handlers capture this object by
// pointer, also in controls owned by the window such as the discount box, so it must stay at its
// address and must not be gone while those events can still fire.
void ParteRighe::Collega()
{
    // Rows grid.
    RigheArt->Click = [this] { RigheArt_Click(); };
    RigheArt->DblClick = [this] { RigheArt_DblClick(); };
    RigheArt->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyEscape) {
            PulisciGrigliaAttrezzature();
            PulisciCampiAttrezzature();
        }
    };

    // Editor line: the two days.
    auto data = [this](TextBox* t, bool primo, Control* dopo) {
        // A box that holds no date takes the first or the last day of the selected tab's place
        // when it gets the focus. A row left untouched therefore covers the place's whole period.
        t->GotFocus = [this, t, primo] {
            if (!core::EData(t->Text())) {
                // std::as_const selects the reading operator[], which answers a missing row with
                // an empty place. The other one would add the row to the table just by being read.
                const PostoPrenotato p = std::as_const(w.ArticoliPrenotati)[w.TabSelezionato()];
                t->SetText(primo ? p.Dal : p.Al);
            }
            SelezionaTutto(t);
        };
        t->KeyPress = [t, dopo](int& KeyAscii) {
            if (KeyAscii != vbKeyReturn)
                return;
            KeyAscii = 0;
            QString testo = t->Text();
            t->SetText(core::ControllaData(testo));
            dopo->SetFocus();
        };
        // Leaving the box with the mouse or Tab runs the same date check as Enter. The text is
        // written only when the check changed it.
        t->LostFocus = [t] {
            QString testo = t->Text();
            const QString nuovo = core::ControllaData(testo);
            if (nuovo != t->Text())
                t->SetText(nuovo);
        };
        t->DblClick = [t] {
            // The calendar answers through this shared variable. It is emptied first so that a day
            // chosen on an earlier opening is not taken for an answer, and closing with no choice
            // leaves the box as it was.
            core::DataSelezionataCalendario.clear();
            Forms::get<core::F_Calendario>().Show(vbModal);
            if (!core::DataSelezionataCalendario.isEmpty())
                t->SetText(core::DataSelezionataCalendario);
        };
    };
    data(DalAttrezzatura, true, AlAttrezzatura);
    data(AlAttrezzatura, false, TipoAttrezzatura);

    // The type takes no typing; the arrows move through its three items.
    TipoAttrezzatura->Click = [this] { TipoAttrezzatura_Click(); };
    TipoAttrezzatura->KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == vbKeyReturn) {
            KeyCode = 0;
            // When a price list is already there, Enter skips its box and goes straight to the
            // item code.
            if (!Listino->Text().isEmpty())
                Codice->SetFocus();
            else
                Listino->SetFocus();
        } else if (KeyCode != vbKeyUp && KeyCode != vbKeyDown) {
            KeyCode = 0;
        }
    };
    TipoAttrezzatura->KeyPress = [](int& KeyAscii) { KeyAscii = 0; };
    Listino->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            Codice->SetFocus();
        }
    };
    Codice->KeyPress = [this](int& KeyAscii) { Codice_KeyPress(KeyAscii); };
    Descrizione->Click = [this] { Descrizione_Click(); };
    Descrizione->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            Qta->SetFocus();
        }
    };
    Qta->GotFocus = [this] {
        // An empty or zero quantity becomes 1 as soon as the box is entered. The text set here
        // also runs Change, so the amount follows.
        if (beach::config::ValoreQuantita(Qta->Text()) == 0)
            Qta->SetText(S("1"));
        SelezionaTutto(Qta);
    };
    Qta->KeyPress = [this](int& KeyAscii) {
        PuntoInVirgola(KeyAscii);
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            PrezzoUnitario->SetFocus();
        }
    };
    // Bound to Change, so a quantity written by code recomputes the amount just as a typed one
    // does.
    Qta->Change = [this] { CalcolaImporto(); };
    PrezzoUnitario->GotFocus = [this] { SelezionaTutto(PrezzoUnitario); };
    PrezzoUnitario->KeyPress = [this](int& KeyAscii) {
        PuntoInVirgola(KeyAscii);
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            Ins_Click();
        }
    };
    // Bound to KeyUp, not to Change: a price written by code does not recompute the amount.
    // Descrizione_Click and Command18_Click therefore call CalcolaImporto themselves after loading
    // the price, and RigheArt_DblClick copies the stored amount.
    PrezzoUnitario->KeyUp = [this](int&, int) { CalcolaImporto(); };
    Messaggio->Change = [this] { Messaggio_Change(); };
    Ins->Click = [this] { Ins_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    AggiornaPrezzo->Click = [this] { Command18_Click(); };
    Command11->Click = [this] { Command11_Click(); };
    ProponiArticoli->Click = [this] { ProponiArticoli_Click(); };

    // Discount.
    w.Abbuono->GotFocus = [this] { Abbuono_GotFocus(); };
    w.Abbuono->KeyPress = [this](int& KeyAscii) {
        PuntoInVirgola(KeyAscii);
        w.PrenotazioneModificata = true;
    };
    w.Abbuono->KeyUp = [this](int&, int) { Abbuono_KeyUp(); };
    w.Abbuono->LostFocus = [this] { Abbuono_LostFocus(); };

    // Holder fields.
    Blocco->Indice()->Change = [this] { IndiceCliente_Change(); };
    Command21->Click = [this] { Command21_Click(); };
    ClsCliente->Click = [this] { PulisciCampiCliente(); };
    MostraIndirizzo->Click = [this] { MostraIndirizzo_Click(); };
    NascondiIndirizzo->Click = [this] { NascondiIndirizzo_Click(); };
    for (TextBox* t : {Indirizzo, Cellulare, Telefono, Fax, Piva})
        t->GotFocus = [t] { CursoreAllaFine(t); };
    InvioVerso(Indirizzo, Blocco->Cap());
    InvioVerso(Cellulare, Telefono);
    InvioVerso(Telefono, Fax);
    InvioVerso(Fax, Email);
    InvioVerso(Email, NoteCliente);
    InvioVerso(Piva, CodiceFiscale);
    // Enter moves on only while the address rows are shown. With them hidden there is no box to go
    // to, and the key is left to the notes.
    NoteCliente->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn && Indirizzo->Visible()) {
            KeyAscii = 0;
            Indirizzo->SetFocus();
        }
    };
    Piva->Change = [this] { Piva->SetBackColor(vbWindowBackground); };
    Piva->LostFocus = [this] { Piva_LostFocus(); };
    CodiceFiscale->GotFocus = [this] { CursoreAllaFine(CodiceFiscale); };
    // Any change takes the red mark off. CodiceFiscale_KeyUp runs once the key is released and
    // puts it back if the code still fails.
    CodiceFiscale->Change = [this] { CodiceFiscale->SetBackColor(vbWindowBackground); };
    CodiceFiscale->KeyUp = [this](int&, int) { CodiceFiscale_KeyUp(); };
    CodiceFiscale->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            // Nominativo lies on the first tab of SSTabSpese, which has to be in front before the
            // box can take the focus.
            w.SSTabSpese->SetTab(0);
            Nominativo->SetFocus();
        }
    };

    // Additional names.
    for (TextBox* t : {Nominativo, RecapitoTel})
        t->GotFocus = [t] { CursoreAllaFine(t); };
    InvioVerso(Nominativo, RecapitoTel);
    RecapitoTel->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            AggiungiNominativo_Click();
        }
    };
    AggiungiNominativo->Click = [this] { AggiungiNominativo_Click(); };
    ClsNominativo->Click = [this] { ClsNominativo_Click(); };
    GrigliaAnagrafiche->Click = [this] { GrigliaAnagrafiche_Click(); };
    // The same handler as Click, so moving through the names with the arrow keys loads them too.
    // Running it twice for one row gives the same result.
    GrigliaAnagrafiche->SelChange = [this] { GrigliaAnagrafiche_Click(); };
    GrigliaAnagrafiche->DblClick = [this] { GrigliaAnagrafiche_DblClick(); };
    GrigliaAnagrafiche->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyEscape)
            ClsNominativo_Click();
    };
}

// ---- the rows grid ---------------------------------------------------------------------------

std::vector<RigaArticolo> ParteRighe::RigheGriglia() const { return RigheDellaGriglia(*RigheArt); }

// Only fills the grid. The caller has to follow it with DimensionaGriglia_Click, which hides the
// rows of the other tabs, and with CalcolaTotale_Click, as Aggiorna_Click does.
void ParteRighe::ImpostaRigheGriglia(const std::vector<RigaArticolo>& righe) { CaricaGriglia(*RigheArt, righe); }

// Replaces whatever the grid holds with the stored rows; a booking with index 0 has none and gets
// the caption row alone. The expenses are reloaded before the total because CalcolaTotale_Click
// reads them from the payments side.
void ParteRighe::Aggiorna_Click()
{
    std::vector<RigaArticolo> righe;
    if (w.IndiceNumerico() != 0) {
        core::Archivio a = core::Archivio::Apri();
        righe = LeggiRighe(*a, w.IndiceNumerico());
        a.Chiudi();
    }
    ImpostaRigheGriglia(righe);
    DimensionaGriglia_Click();
    w.Pagamenti->AggiornaSpese_Click();
    CalcolaTotale_Click();
}

void ParteRighe::DimensionaGriglia_Click() { DimensionaGriglia(*RigheArt, w.TabSelezionato()); }

void ParteRighe::PulisciGrigliaAttrezzature() { PulisciGriglia(*RigheArt); }

// Highlights the clicked row and remembers it in core::RigaPrecedente for the next click. Clicks
// on the captions, or while a row is out for editing, change nothing.
void ParteRighe::RigheArt_Click()
{
    const int riga = RigheArt->Row();
    if (riga == 0 || RigaInModifica)
        return;
    core::RigaSelezionata = riga;
    // The old row is cleared before the new one is coloured, so a second click on the same row
    // leaves it highlighted. ColoraRiga ignores a remembered number that is no longer a data row.
    ColoraRiga(*RigheArt, core::RigaPrecedente, false);
    ColoraRiga(*RigheArt, riga, true);
    core::RigaPrecedente = riga;
}

// Moves a row out of the grid and into the editor line. Until Ins_Click puts it back, the row is
// missing from the grid and from the total. A row of height 0 belongs to another tab and is not
// taken.
void ParteRighe::RigheArt_DblClick()
{
    const int riga = RigheArt->Row();
    if (riga <= 0 || riga >= RigheArt->Rows() || RigheArt->RowHeight(riga) == 0)
        return;
    if (w.Saldato->Value() == vbChecked) {
        w.MessaggioBloccoSaldati();
        return;
    }
    // Keeps RigheArt_Click from moving the highlight while the row is out of the grid; Ins_Click
    // clears it after the row has been inserted.
    RigaInModifica = true;
    // A full copy is taken first, because filling the boxes runs their handlers and the grid row
    // itself is removed further down.
    const RigaArticolo r = RigaDellaGriglia(*RigheArt, riga);
    IndiceRiga->SetText(QString::number(riga));
    DalAttrezzatura->SetText(r[colonna::Dal]);
    AlAttrezzatura->SetText(r[colonna::Al]);
    // A change of type runs the type choice, which empties the line before the rest is copied.
    TipoAttrezzatura->SetText(r[colonna::TipoAttrezzatura]);
    Listino->SetText(r[colonna::Listino]);
    Codice->SetText(r[colonna::CodiceArticolo]);
    Descrizione->SetText(r[colonna::Descrizione]);
    Settore->SetText(r[colonna::Settore]);
    Qta->SetText(r[colonna::Qta]);
    PrezzoUnitario->SetText(r[colonna::PrezzoUnitario]);
    Prezzo->SetText(r[colonna::Avere]);
    // Written a second time: if the type changed above, TipoAttrezzatura_Click ran
    // PulisciCampiAttrezzature, which emptied the number. Without it, an edited row 3 would be
    // inserted as a new row and lose its place.
    IndiceRiga->SetText(QString::number(riga));
    // Refills the description and price lists for this type around the texts just copied, and sets
    // the sector again from the place of the selected tab.
    CaricaCampi_Click();
    TogliRiga(*RigheArt, riga);
    // Closes the gap left by the removal: after row 3 is taken out, the numbers 1, 2, 4 become 1,
    // 2, 3.
    RinumeraGriglia(*RigheArt);
    w.PrenotazioneModificata = true;
    CalcolaTotale_Click();
    PrezzoUnitario->SetFocus();
}

// ---- the row editor ----------------------------------------------------------------------------

void ParteRighe::PulisciCampiAttrezzature()
{
    // The two days and the type are left as they are, so the next row can start from them. The
    // price list goes back to core::ListinoProposto, not to an empty text.
    Codice->SetText(QString());
    Descrizione->SetText(QString());
    Messaggio->SetText(QString());
    Listino->SetText(core::ListinoProposto);
    Qta->SetText(QString());
    PrezzoUnitario->SetText(QString());
    Prezzo->SetText(QString());
    IndiceRiga->SetText(QString());
}

void ParteRighe::Command3_Click()
{
    PulisciCampiAttrezzature();
    PulisciGrigliaAttrezzature();
    DalAttrezzatura->SetFocus();
}

void ParteRighe::TipoAttrezzatura_Click()
{
    // Only a type chosen outside the proposed items is remembered. ProponiArticoli_Click sets
    // tipoDaProposte_ while it runs, so the types it writes do not replace the operator's last
    // choice.
    if (!tipoDaProposte_)
        TipoRicordato.ScriviStringa(TipoAttrezzatura->Text());
    const QString dal = DalAttrezzatura->Text();
    const QString al = AlAttrezzatura->Text();
    PulisciCampiAttrezzature();
    PulisciGrigliaAttrezzature();
    DalAttrezzatura->SetText(dal);
    AlAttrezzatura->SetText(al);
    CaricaCampi_Click();
}

// Writes quantity times unit price into the disabled amount box: 3 at 12,50 gives 37.5, which
// FormattaImporto turns into text. The row stores this text as its amount, so it has to be current
// before Ins_Click reads it.
void ParteRighe::CalcolaImporto()
{
    Prezzo->SetText(core::FormattaImporto(beach::config::ValoreQuantita(Qta->Text())
                                          * core::NumeroDaTesto(PrezzoUnitario->Text())));
}

// The message line shows itself whenever its text is not empty, so the other methods only set or
// clear the text. The grid gives way to it: 1950 less the line's 285 less a gap of 40 leaves 1625.
void ParteRighe::Messaggio_Change()
{
    const bool visibile = !Messaggio->Text().isEmpty();
    Messaggio->SetVisible(visibile);
    RigheArt->SetHeight(visibile ? AltezzaGriglia - Messaggio->Height() - 40 : AltezzaGriglia);
}

// Checks the editor line with ControllaRiga and, if it passes, turns it into a grid row of the
// selected place. A refusal leaves both the line and the grid in place and moves the focus to the
// box at fault. It serves the button, Enter in the unit price and ProponiArticoli_Click.
void ParteRighe::Ins_Click()
{
    DatiControlloRiga d;
    d.saldato = w.Saldato->Value() == vbChecked;
    d.giornalieroVeloce = core::GiornalieroVeloceInCorso;
    d.dal = DalAttrezzatura->Text();
    d.al = AlAttrezzatura->Text();
    d.daSelezionato = w.DaDataArticoloSelezionato->Text();
    d.aSelezionato = w.aDataArticoloSelezionato->Text();
    d.descrizione = Descrizione->Text();
    d.qta = Qta->Text();
    d.tipo = TipoAttrezzatura->Text();
    d.prezzoUnitario = PrezzoUnitario->Text();
    const EsitoControlloRiga e = ControllaRiga(d);
    // Done before the outcome is looked at, so the boxes show the days in order even after a
    // refusal. The row is built further down from these boxes, not from the copy that was checked.
    if (e.scambiate) {
        DalAttrezzatura->SetText(e.dal);
        AlAttrezzatura->SetText(e.al);
    }
    // Has to come before the ok test: ok is false here too, but there is no message to show and no
    // box to focus.
    if (e.bloccoSaldati) {
        w.MessaggioBloccoSaldati();
        return;
    }
    if (!e.ok) {
        MsgBox(e.messaggio, vbCritical);
        switch (e.focus) {
        case CampoEditor::DalAttrezzatura: DalAttrezzatura->SetFocus(); break;
        case CampoEditor::AlAttrezzatura: AlAttrezzatura->SetFocus(); break;
        case CampoEditor::TipoAttrezzatura: TipoAttrezzatura->SetFocus(); break;
        case CampoEditor::Descrizione: Descrizione->SetFocus(); break;
        case CampoEditor::Qta: Qta->SetFocus(); break;
        case CampoEditor::PrezzoUnitario: PrezzoUnitario->SetFocus(); break;
        case CampoEditor::Nessuno: break;
        }
        return;
    }
    const CampiEditor campi{DalAttrezzatura->Text(), AlAttrezzatura->Text(), TipoAttrezzatura->Text(),
                            Listino->Text(),         Codice->Text(),         Descrizione->Text(),
                            Settore->Text(),         Qta->Text(),            PrezzoUnitario->Text(),
                            Prezzo->Text()};
    // The row is tied to the selected tab through its place code, number, days and tab index, so
    // the right tab must be selected before this runs.
    const PostoSelezionato posto{w.Cod->Text(), w.Num->Text(), w.Da->Text(), w.A->Text(), w.TabSelezionato()};
    // The position is read while IndiceRiga still holds the row an edited row came from; the
    // clearing below empties it.
    InserisciRiga(*RigheArt, PosizioneInserimento(IndiceRiga->Text(), RigheArt->Rows()), RigaDaEditor(campi, posto));
    PulisciCampiAttrezzature();
    PulisciGrigliaAttrezzature();
    CalcolaTotale_Click();
    Messaggio->SetText(QString());
    // From here a click on the grid can highlight rows again.
    RigaInModifica = false;
    w.PrenotazioneModificata = true;
    DalAttrezzatura->SetFocus();
}

// ---- item, list and sector ----------------------------------------------------------------------

void ParteRighe::CaricaCampi_Click()
{
    Messaggio->SetText(QString());
    const QString tipo = TipoAttrezzatura->Text();
    if (tipo == QLatin1String("Articolo") || tipo == QLatin1String("Attrezzatura") || tipo == QLatin1String("Pacchetto")) {
        // The text is kept aside and written back because the list is cleared before it is
        // refilled. RigheArt_DblClick counts on this: it copies the description first and loads
        // the list afterwards.
        const QString testo = Descrizione->Text();
        Descrizione->Clear();
        Descrizione->SetText(testo);
        for (const QString& nome : NomiDelTipo(tipo))
            Descrizione->AddItem(nome);
        CaricaListini(tipo);
    }
    CaricaSettore();
}

void ParteRighe::CaricaListini(const QString& tipo)
{
    const QString testo = Listino->Text();
    Listino->Clear();
    const QStringList listini = ListiniDelTipo(tipo);
    for (const QString& l : listini)
        Listino->AddItem(l);
    // A type with just one price list gets it without asking. With none or with several, the text
    // that was there before comes back.
    Listino->SetText(listini.size() == 1 ? listini.front() : testo);
}

QString ParteRighe::SettoreSelezionato(const QString& codiceArticolo, const QString& numero)
{
    // The qualified name calls the function of the namespace. Without rows:: the lookup would find
    // this member and it would call itself for ever.
    return rows::SettoreSelezionato(codiceArticolo, numero);
}

void ParteRighe::CaricaSettore()
{
    // A row of type Attrezzatura carries no sector. The others take the one found from the code
    // and number of the selected tab's place.
    if (TipoAttrezzatura->Text() == QLatin1String("Attrezzatura")) {
        Settore->SetText(QString());
        return;
    }
    const PostoPrenotato p = std::as_const(w.ArticoliPrenotati)[w.TabSelezionato()];
    Settore->SetText(SettoreSelezionato(p.CodiceArticolo, p.Numero));
}

// Completes the line from a description: code, then quantity, then price, then amount. The order
// matters, since the price request reads the code from its box and the amount needs the new price.
// A name without a code leaves the code box unchanged.
void ParteRighe::Descrizione_Click()
{
    if (const std::optional<QString> codice = CodiceDaNome(TipoAttrezzatura->Text(), Descrizione->Text()))
        Codice->SetText(*codice);
    if (Qta->Text().isEmpty())
        Qta->SetText(S("1"));
    CaricaPrezzoArticolo_Click();
    CalcolaImporto();
}

// Enter looks the typed code up within the current type. A known code fills the description and
// goes on as if it had been picked from the list, while an unknown one empties both boxes. The
// focus ends on the description either way.
void ParteRighe::Codice_KeyPress(int& KeyAscii)
{
    if (KeyAscii != vbKeyReturn)
        return;
    KeyAscii = 0;
    const QString nome = NomeDaCodice(TipoAttrezzatura->Text(), Codice->Text());
    Descrizione->SetText(nome);
    if (!nome.isEmpty())
        Descrizione_Click();
    else
        Codice->SetText(QString());
    Descrizione->SetFocus();
}

void ParteRighe::Command11_Click() { prices::ApriListinoSpiaggia(); }

// ---- price -------------------------------------------------------------------------------------------

void ParteRighe::CaricaPrezzoArticolo_Click()
{
    // The request is read from the boxes, so type, code, price list, sector and both days have to
    // be set before this is called. The old message goes first and the new one, often the reason
    // for a price, is set at the end.
    Messaggio->SetText(QString());
    RichiestaPrezzo r;
    r.tipo = TipoAttrezzatura->Text();
    r.codice = Codice->Text();
    r.listino = Listino->Text();
    r.settore = Settore->Text();
    r.dal = core::DataDaTesto(DalAttrezzatura->Text());
    r.al = core::DataDaTesto(AlAttrezzatura->Text());
    r.oggi = Clock::Today();
    // Without a configured season, 1 June to 15 September is used, written as day and month with
    // no year.
    r.stagionaleDal = core::StagionaleDal.isEmpty() ? S("01/06") : core::StagionaleDal;
    r.stagionaleAl = core::StagionaleAl.isEmpty() ? S("15/09") : core::StagionaleAl;
    const EsitoPrezzo e = PrezzoArticolo(r);
    PrezzoUnitario->SetText(TestoPrezzoUnitario(e));
    // Setting the text is enough: Messaggio_Change shows the line, or hides it when there is
    // nothing to tell.
    Messaggio->SetText(e.messaggio);
}

// Loads the price again for the item in the editor, with the list and days as they now stand. A
// unit price typed by hand is replaced.
void ParteRighe::Command18_Click()
{
    if (Descrizione->Text().isEmpty()) {
        MsgBox(S("Attenzione nessun articolo selezionato!"), vbCritical);
        return;
    }
    if (Qta->Text().isEmpty())
        Qta->SetText(S("1"));
    CaricaPrezzoArticolo_Click();
    CalcolaImporto();
}

// ---- totals ---------------------------------------------------------------------------------------------

void ParteRighe::CalcolaTotale_Click()
{
    // The sums come from the grids on screen, not from the archive, so rows not yet saved count.
    // ImportiRighe also reads the hidden rows, which makes this the total of the whole booking and
    // not of the selected tab.
    QStringList spese;
    for (const SpesaAggiuntiva& s : w.Pagamenti->RigheSpese())
        spese << s.Importo;
    const TotaliPrenotazione t = CalcolaTotali(ImportiRighe(*RigheArt), spese, w.Abbuono->Text(),
                                               w.TotaleAcconto->Text(), w.Saldato->Value() == vbChecked);
    w.SSTabSpese->SetTabCaption(1, t.didascaliaSpese);
    LabelArticoliPrenotati->SetCaption(t.didascaliaRighe);
    w.Totale->SetText(t.totale);
    AncoraPaPagare->SetText(t.ancoraDaPagare);
    AncoraPaPagare->SetBackColor(t.colore);
    // The sums are read cell by cell down the summed column: each grid is left
    // on its last row (the caption row when it has no data row) in that
    // column, and the keyboard goes on from there.
    auto lasciaInFondo = [](FlexGrid* g, int colonna) {
        if (!g || g->Rows() < 1 || colonna >= g->Cols())
            return;
        g->SetRow(g->Rows() - 1);
        g->SetCol(colonna);
    };
    lasciaInFondo(w.Pagamenti->GrigliaSpesa, 2);
    // This moves the grid's current row. Code that needs the row the operator chose has to read
    // Row() before calling CalcolaTotale_Click, as RigheArt_DblClick does.
    lasciaInFondo(RigheArt, col::Avere);
}

void ParteRighe::Abbuono_GotFocus()
{
    const bool saldato = w.Saldato->Value() == vbChecked;
    if (saldato)
        w.MessaggioBloccoSaldati();
    // Set from the settled mark at each focus, so a booking no longer settled gets an editable
    // discount the next time the box is entered.
    w.Abbuono->SetLocked(saldato);
    SelezionaTutto(w.Abbuono);
}

void ParteRighe::Abbuono_KeyUp()
{
    CalcolaTotale_Click();
    // The total has just been worked out again, so a deposit or balance marked for issue on the
    // payments side is handed to AnnullaScontrinoDoc_Click.
    if (w.Pagamenti->EmettiAcconto->Value() || w.Pagamenti->EmettiSaldo->Value())
        w.Pagamenti->AnnullaScontrinoDoc_Click();
}

void ParteRighe::Abbuono_LostFocus()
{
    const double v = core::NumeroDaTesto(w.Abbuono->Text());
    // A discount of 0 is shown as an empty box, other values in the amount format.
    w.Abbuono->SetText(v == 0 ? QString() : core::FormattaImporto(v));
}

// ---- proposed items ---------------------------------------------------------------------------------

void ParteRighe::NascondiMostraArticoliProposti(const QString& codiceArticolo)
{
    const bool proposte = !LeggiProposte(codiceArticolo).empty();
    ProponiArticoli->SetVisible(proposte);
    // Without proposals the tabs also take the button's room: 7065 + 2295 = 9360. With them they
    // stop at 7065, short of the button at 7185.
    w.TabArticoli->SetWidth(proposte ? 7065 : 7065 + ProponiArticoli->Width());
}

void ParteRighe::ProponiArticoli_Click()
{
    // Goes back to its former value when the method ends, by whatever way, so a later choice by
    // the operator is remembered again.
    const QScopedValueRollback<bool> proposte(tipoDaProposte_, true);
    // The grid stays hidden while rows are added one by one, and is shown again after the last
    // tab.
    RigheArt->SetVisible(false);
    // Places are numbered from 1 and tab 0 is not one of them: with 4 tabs the loop visits 1, 2
    // and 3.
    const int schede = w.TabArticoli->TabCount();
    for (int i = 1; i < schede; ++i) {
        // Selected first because Ins_Click takes the place, its period limits and the tab number
        // from the window, not from the variable read below.
        w.SelezionaTab(i);
        const PostoPrenotato posto = std::as_const(w.ArticoliPrenotati)[i];
        const std::vector<Proposta> proposte = LeggiProposte(posto.CodiceArticolo);
        if (proposte.empty()) {
            // During automatic insertion a place without proposals is passed over silently;
            // otherwise the operator is told and the loop goes on to the next place.
            if (!core::InserimentoAutomaticoProposti)
                MsgBox(MessaggioNessunaProposta(posto.Descrizione), vbCritical);
            continue;
        }
        for (const Proposta& p : proposte) {
            // A proposal whose item is not found under its type is passed over without a message.
            if (!ArticoloEsistente(p.tipo, p.codice))
                continue;
            DalAttrezzatura->SetText(posto.Dal);
            AlAttrezzatura->SetText(posto.Al);
            // The type choice clears the line but its period and reloads the lists.
            const bool cambia = TipoAttrezzatura->Text() != p.tipo;
            TipoAttrezzatura->SetText(p.tipo);
            // A new type runs the choice when its text is set; the same type again does not, so it
            // is run by hand. The line then starts clean for every proposal.
            if (!cambia)
                TipoAttrezzatura_Click();
            Codice->SetText(p.codice);
            Descrizione->SetText(p.descrizione);
            // Set before Descrizione_Click, which would otherwise fill the emptied quantity with
            // 1.
            Qta->SetText(core::TestoNumero(p.qta));
            Descrizione_Click();
            // The proposal goes through the same insertion as a typed row, so ControllaRiga can
            // refuse it. It also brings w.Totale up to date, which is read just below.
            Ins_Click();
            if (core::GiornalieroVeloceInCorso && GiornalieroVelocePagato) {
                const double totale = core::NumeroDaTesto(w.Totale->Text());
                if (totale > 0 && core::EData(posto.Dal))
                    PropostaSaldo(posto.Dal, totale);
            }
        }
    }
    RigheArt->SetVisible(true);
    // The loop leaves the last place selected, so the window is taken back to the first.
    w.SelezionaTab(1);
}

// One "Saldo" row at the top of the deposits, for the total reached so far:
// each later insertion replaces it, so the deposits never exceed the
// booking's total.
void ParteRighe::PropostaSaldo(const QString& data, double totale)
{
    // If the total is 20 after the first insertion and 35 after the second, the row ends at 35 and
    // not at 20 plus 35.
    w.Pagamenti->P().Acconti().SostituisciRiga(S("Saldo"), {data, S("Saldo"), core::TestoNumero(totale), S("Ricevuta")});
}

// ---- holder ----------------------------------------------------------------------------------------------

void ParteRighe::ImpostaIntestatario(const CopiaIntestatario& c)
{
    // The block may have no box for the customer code, so it is tested here and again in
    // CompilaRecord.
    if (Blocco->CodiceAnagrafica())
        Blocco->CodiceAnagrafica()->SetText(c.CodiceAnagrafica);
    Blocco->RagSociale()->SetText(c.RagSociale);
    Blocco->Nome()->SetText(c.Nome);
    Blocco->Cognome()->SetText(c.Cognome);
    Indirizzo->SetText(c.Indirizzo);
    Blocco->Cap()->SetText(c.Cap);
    Blocco->Citta()->SetText(c.Citta);
    Blocco->Provincia()->SetText(c.Provincia);
    Piva->SetText(c.Piva);
    CodiceFiscale->SetText(c.CodiceFiscale);
    Cellulare->SetText(c.Cellulare);
    Telefono->SetText(c.Telefono);
    Fax->SetText(c.Fax);
    NoteCliente->SetText(c.NoteCliente);
    // No card, which the record holds as 0, is shown as an empty index box.
    Blocco->ImpostaIndice(c.IndiceCliente != 0 ? QString::number(c.IndiceCliente) : QString());
    Email->SetText(c.Email);
}

// Loads the holder and the additional names stored with the booking; the customer's card is not
// read for them. With index 0 the empty copy and the empty list clear the fields of the booking
// shown before.
void ParteRighe::AggiornaAnagrafiche_Click()
{
    const int indice = w.IndiceNumerico();
    CopiaIntestatario c;
    std::vector<NominativoAggiuntivo> nomi;
    if (indice != 0) {
        core::Archivio a = core::Archivio::Apri();
        if (auto letto = LeggiIntestatario(*a, indice))
            c = *letto;
        nomi = LeggiNominativi(*a, indice);
        a.Chiudi();
    }
    ImpostaIntestatario(c);
    // The name boxes that kept their text (empty on a new booking) searched
    // nothing: their lists get the cards now, so that the list opened with
    // the mouse, before the box's own search on getting the focus, holds them.
    Blocco->RicercheIniziali();
    // One row more than the names, for the captions: 3 names make 4 rows. The cells are written in
    // place, so their background is set back as well, or an old highlight could remain.
    GrigliaAnagrafiche->SetRows(static_cast<int>(nomi.size()) + 1);
    for (size_t r = 0; r < nomi.size(); ++r) {
        GrigliaAnagrafiche->SetTextMatrix(static_cast<int>(r) + 1, 0, nomi[r].Nominativo);
        GrigliaAnagrafiche->SetTextMatrix(static_cast<int>(r) + 1, 1, nomi[r].RecapitoTel);
        for (int col = 0; col < 2; ++col)
            GrigliaAnagrafiche->SetCellBackColorAt(static_cast<int>(r) + 1, col, vbWindowBackground);
    }
    RigaClienteSelezionato->SetText(QString());
    DimensionaGrigliaAnagrafiche_Click();
}

void ParteRighe::DimensionaGrigliaAnagrafiche_Click()
{
    GrigliaAnagrafiche->SetRedraw(false);
    GrigliaAnagrafiche->SetTextMatrix(0, 0, S("Nominativo"));
    // The columns take the widths of the two boxes above them, so each value stands under the box
    // it is typed in.
    GrigliaAnagrafiche->SetColWidth(0, Nominativo->Width());
    GrigliaAnagrafiche->SetTextMatrix(0, 1, S("Recapito Tel ..."));
    GrigliaAnagrafiche->SetColWidth(1, RecapitoTel->Width());
    // Moves the current row to the captions. GrigliaAnagrafiche_Click ignores row 0, so no name is
    // loaded into the boxes by this.
    GrigliaAnagrafiche->SetRow(0);
    GrigliaAnagrafiche->SetRedraw(true);
}

void ParteRighe::PulisciCampiCliente()
{
    // An empty copy clears the card index along with the texts, so the booking no longer points to
    // a customer card. The grid of additional names is not touched.
    ImpostaIntestatario(CopiaIntestatario{});
    RigaClienteSelezionato->SetText(QString());
}

// Fills the holder's fields from a customer card. When the card is not found it answers false and
// leaves the fields as they were, and the caller decides what to do with them.
bool ParteRighe::CopiaScheda(int indiceCliente)
{
    const std::optional<customers::DatiScheda> s = customers::LeggiScheda(indiceCliente);
    if (!s)
        return false;
    CopiaIntestatario c;
    c.CodiceAnagrafica = s->codiceAnagrafica;
    c.RagSociale = s->ragSociale;
    c.Nome = s->nome;
    c.Cognome = s->cognome;
    c.Indirizzo = s->indirizzo;
    c.Cap = s->cap;
    c.Citta = s->comune;
    c.Provincia = s->provincia;
    c.Piva = s->piva;
    c.CodiceFiscale = s->codiceFiscale;
    c.Cellulare = s->cellulare;
    c.Telefono = s->telefono;
    c.Fax = s->fax;
    c.Email = s->email;
    c.NoteCliente = s->note;
    c.IndiceCliente = indiceCliente;
    ImpostaIntestatario(c);
    return true;
}

void ParteRighe::CaricaDatiCliente()
{
    // Read before the copy, because ImpostaIntestatario rewrites the index box from the number.
    const QString indice = Blocco->Indice()->Text();
    if (!CopiaScheda(Blocco->IndiceCliente())) {
        PulisciCampiCliente();
        return;
    }
    Blocco->ImpostaIndice(indice);  // the card chosen stays as it was written
}

// As "Listino ...": the card only for a user with the customers right.
void ParteRighe::IndiceCliente_Change()
{
    Command21->SetEnabled(Blocco->IndiceCliente() != 0 && core::HaDiritto(core::Diritto::Anagrafiche));
}

void ParteRighe::Command21_Click()
{
    const int indice = Blocco->IndiceCliente();
    if (indice == 0)
        return;
    customers::ApriSchedaCliente(indice);  // only for a user with the customers right
}

// Only a warning: the text stays as typed and the focus is not brought back.
void ParteRighe::Piva_LostFocus()
{
    if (!core::ControllaPartitaIva(Piva->Text()))
        MsgBox(S("Controllare Partita Iva"), vbExclamation);
}

void ParteRighe::CodiceFiscale_KeyUp()
{
    const QString cf = CodiceFiscale->Text();
    // Tested only once all 16 characters are there, so a code being typed is not marked.
    // ControllaCodiceFiscale answers with an empty text when it finds nothing wrong.
    if (cf.size() == 16 && !core::ControllaCodiceFiscale(cf).isEmpty())
        CodiceFiscale->SetBackColor(RossoChiaro);
}

void ParteRighe::MostraIndirizzo_Click()
{
    MostraIndirizzo->SetVisible(false);
    NascondiIndirizzo->SetVisible(true);
    for (Control* c : std::initializer_list<Control*>{LIndirizzo, Lcap, LPiva, Indirizzo, Blocco->Cap(), Blocco->Citta(),
                                                      Blocco->Provincia(), Piva, CodiceFiscale})
        c->SetVisible(true);
    // The notes start at 1830, so 330 ends them at 2160, above the address row at 2250.
    NoteCliente->SetHeight(330);
    // The choice is stored as 0 for shown and 1 for hidden; NascondiIndirizzo_Click writes the 1.
    IndirizzoNascosto.ScriviNumerica(0);
}

void ParteRighe::NascondiIndirizzo_Click()
{
    NascondiIndirizzo->SetVisible(false);
    MostraIndirizzo->SetVisible(true);
    for (Control* c : std::initializer_list<Control*>{LIndirizzo, Lcap, LPiva, Indirizzo, Blocco->Cap(), Blocco->Citta(),
                                                      Blocco->Provincia(), Piva, CodiceFiscale})
        c->SetVisible(false);
    Blocco->COMUNE_NascondiProposti();
    // The notes now reach 1830 + 1410 = 3240, over the space of the address rows, which is why
    // those are hidden first. They start at 1260, to the right of the button that ends at 1230.
    NoteCliente->SetHeight(1410);
    IndirizzoNascosto.ScriviNumerica(1);
}

// ---- additional names --------------------------------------------------------------------------------

void ParteRighe::AggiungiNominativo_Click()
{
    // A name is required, while the phone number may stay empty.
    if (Nominativo->Text().isEmpty()) {
        MsgBox(S("Attenzione valorezzare il campo nominativo!"), vbCritical);
        Nominativo->SetFocus();
        return;
    }
    // Both texts are cut to the 250 characters the stored column takes, so the grid shows what can
    // be saved.
    const QString nome = Nominativo->Text().left(LunghezzaCampoTitolare);
    const QString tel = RecapitoTel->Text().left(LunghezzaCampoTitolare);
    // An empty box gives 0 and leads to a new row. A number that is still a data row means that
    // name is overwritten in place.
    const int riga = NumeroIniziale(RigaClienteSelezionato->Text());
    if (riga > 0 && riga < GrigliaAnagrafiche->Rows()) {
        GrigliaAnagrafiche->SetTextMatrix(riga, 0, nome);
        GrigliaAnagrafiche->SetTextMatrix(riga, 1, tel);
    } else {
        // A new name goes in at row 1, under the captions, and the tab character separates the two
        // columns.
        GrigliaAnagrafiche->AddItem(nome + QLatin1Char('\t') + tel, 1);
        if (RigaPrecedenteAnagrafiche > 0)
            ++RigaPrecedenteAnagrafiche;  // the coloured row moved down with the insertion
        // The selected row moves with the insertion as well: what was row 2 is now row 3.
        // DeselezionaAnagrafica_Click, called below, relies on both numbers being right.
        if (RigaSelezionataAnagrafiche > 0)
            ++RigaSelezionataAnagrafiche;
    }
    Nominativo->SetText(QString());
    RecapitoTel->SetText(QString());
    DeselezionaAnagrafica_Click();
    Nominativo->SetFocus();
    w.PrenotazioneModificata = true;
}

void ParteRighe::DeselezionaAnagrafica_Click()
{
    // Emptied before the early return, so the next addition makes a new row even when the grid
    // stands on its captions.
    RigaClienteSelezionato->SetText(QString());
    if (GrigliaAnagrafiche->Row() == 0)
        return;
    const int righe = GrigliaAnagrafiche->Rows();
    // The remembered numbers can be older than a removal, so both are compared with the present
    // row count before a cell is coloured.
    if (RigaSelezionataAnagrafiche > 0 && RigaSelezionataAnagrafiche < righe && RigaPrecedenteAnagrafiche > 0
        && RigaPrecedenteAnagrafiche < righe)
        for (int c = 0; c < GrigliaAnagrafiche->Cols(); ++c)
            GrigliaAnagrafiche->SetCellBackColorAt(RigaPrecedenteAnagrafiche, c, vbWindowBackground);
}

// Loads the chosen name into the two boxes for editing. Unlike a double click on the rows grid,
// the name stays where it is, and its row number tells AggiungiNominativo_Click to overwrite it.
void ParteRighe::GrigliaAnagrafiche_Click()
{
    const int riga = GrigliaAnagrafiche->Row();
    if (riga <= 0 || riga >= GrigliaAnagrafiche->Rows())
        return;
    RigaClienteSelezionato->SetText(QString::number(riga));
    Nominativo->SetText(GrigliaAnagrafiche->TextMatrix(riga, 0));
    RecapitoTel->SetText(GrigliaAnagrafiche->TextMatrix(riga, 1));
    RigaSelezionataAnagrafiche = riga;
    // The former row loses its colour before the new one gets it, so choosing the same name again
    // leaves it highlighted.
    if (RigaPrecedenteAnagrafiche > 0 && RigaPrecedenteAnagrafiche < GrigliaAnagrafiche->Rows())
        for (int c = 0; c < GrigliaAnagrafiche->Cols(); ++c)
            GrigliaAnagrafiche->SetCellBackColorAt(RigaPrecedenteAnagrafiche, c, vbWindowBackground);
    for (int c = 0; c < GrigliaAnagrafiche->Cols(); ++c)
        GrigliaAnagrafiche->SetCellBackColorAt(riga, c, Selezione);
    RigaPrecedenteAnagrafiche = riga;
}

void ParteRighe::GrigliaAnagrafiche_DblClick()
{
    const int riga = GrigliaAnagrafiche->Row();
    if (riga > 0 && riga < GrigliaAnagrafiche->Rows()) {
        // With fewer than 3 rows this is the only name, so the grid is cut back to its captions.
        if (GrigliaAnagrafiche->Rows() < 3)
            GrigliaAnagrafiche->SetRows(1);
        else
            GrigliaAnagrafiche->RemoveItem(riga);
    }
    // The rows below have moved up: with the old number 2 still here, the next addition would
    // overwrite the name that is now in row 2.
    RigaClienteSelezionato->SetText(QString());
}

void ParteRighe::ClsNominativo_Click()
{
    // Clears the remembered row first, so that what is typed next is added as a new name.
    DeselezionaAnagrafica_Click();
    RecapitoTel->SetText(QString());
    Nominativo->SetText(QString());
    Nominativo->SetFocus();
}

// ---- the record hand-over -----------------------------------------------------------------------------

void ParteRighe::CompilaRecord(Prenotazione& p) const
{
    // Copies this side of the window into the record: item rows, holder and additional names. The
    // other parts of p are not touched here. The rows of every tab are included, also those hidden
    // by their height.
    p.Righe = RigheGriglia();
    CopiaIntestatario& c = p.Intestatario;
    c.CodiceAnagrafica = Blocco->CodiceAnagrafica() ? Blocco->CodiceAnagrafica()->Text() : QString();
    c.RagSociale = Blocco->RagSociale()->Text();
    c.Nome = Blocco->Nome()->Text();
    c.Cognome = Blocco->Cognome()->Text();
    c.Indirizzo = Indirizzo->Text();
    c.Cap = Blocco->Cap()->Text();
    c.Citta = Blocco->Citta()->Text();
    c.Provincia = Blocco->Provincia()->Text();
    c.Piva = Piva->Text();
    c.CodiceFiscale = CodiceFiscale->Text();
    c.Cellulare = Cellulare->Text();
    c.Telefono = Telefono->Text();
    c.Fax = Fax->Text();
    c.Email = Email->Text();
    c.NoteCliente = NoteCliente->Text();
    // Taken as a number from the block, with 0 standing for no card, the reverse of what
    // ImpostaIntestatario does.
    c.IndiceCliente = Blocco->IndiceCliente();
    // Emptied first, so filling the same record twice does not double the names. Reading starts at
    // row 1 to leave out the captions.
    p.Nominativi.clear();
    for (int r = 1; r < GrigliaAnagrafiche->Rows(); ++r)
        p.Nominativi.push_back({GrigliaAnagrafiche->TextMatrix(r, 0), GrigliaAnagrafiche->TextMatrix(r, 1)});
}

}  // namespace booking::rows
