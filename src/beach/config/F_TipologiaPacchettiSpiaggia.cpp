/*
 * Edits packages and the place or equipment types each one contains. The left grid lists the
 * packages; picking one loads its code and description, then its components into componenti_, with
 * a second copy in componentiLetti_. The entry fields on the right add to componenti_ and a double
 * click takes a component back out, all in memory until Command2_Click hands package and
 * components to one save. Comparing the two copies tells Fine_Click whether to ask before closing.
 * Components are looked up by the code in CodicePacchetto, so that box has to be filled or cleared
 * before they are reread.
 */
#include "beach/config/F_TipologiaPacchettiSpiaggia.h"
#include "platform/ui/Application.h"

#include "beach/config/ArchivioConfigurazione.h"
#include "beach/config/Finestre.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

namespace beach::config {

using namespace ui;

namespace {
const QString Tabella = QStringLiteral("TabellaTipologiePacchettiSpiaggia");
constexpr int Grigio = 0xC8D0D4;
}  // namespace

F_TipologiaPacchettiSpiaggia::F_TipologiaPacchettiSpiaggia() : Form(QStringLiteral("F_TipologiaPacchettiSpiaggia"))
{
    // The fingerprint readings are set by hand here, because a package is more than one table row:
    // its components count as part of what was loaded.
    caricata_.letture = LettureImprontaPacchetto;
    caricata_.nome = QStringLiteral("il pacchetto");
    SetCaption(QStringLiteral("Pacchetti Spiaggia"));
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(10110, 5130);

    const QString arial = QStringLiteral("Arial");
    Frame1 = AddFrame(QStringLiteral("Frame1"), {0, 0, 10095, 3915}, QString(), {.back = Grigio});
    Frame2 = AddFrame(QStringLiteral("Frame2"), {0, 3915, 10095, 1185}, QString(), {.back = Grigio});
    CodicePacchetto = AddTextBox(QStringLiteral("CodicePacchetto"), {120, 240, 795, 345}, QString(),
                                 {.in = Frame1, .font = arial, .size = 9, .maxLength = LunghezzaCodice});
    Pacchetto = AddTextBox(QStringLiteral("Pacchetto"), {915, 240, 4425, 345}, QString(),
                           {.in = Frame1, .font = arial, .size = 9, .maxLength = LunghezzaDescrizione});
    Command2 = AddButton(QStringLiteral("Command2"), {5340, 240, 405, 345}, QString(),
                         {.in = Frame1, .tip = QStringLiteral("INSERISCI PACCHETTO")});
    Command2->setIcon(ui::ThemeIcon(QStringLiteral("document-save")));
    RigheArt = AddFlexGrid(QStringLiteral("RigheArt"), {120, 585, 5655, 3285}, 1, 3, {.in = Frame1});
    RigheArt->SetFixedCols(0);
    // Hidden key of the picked package; blank or zero stands for a new one.
    Indice = AddTextBox(QStringLiteral("Indice"), {0, 0, 600, 300}, QString(), {.visible = false});

    const Look opzione{.in = Frame1, .font = arial, .size = 9.75, .bold = true, .fore = 0xC0};
    Articoli = AddOptionButton(QStringLiteral("Articoli"), {5850, 150, 1900, 300}, QStringLiteral("ARTICOLI"), opzione);
    Attrezzature = AddOptionButton(QStringLiteral("Attrezzature"), {7800, 150, 2200, 300}, QStringLiteral("ATTREZZATURE"),
                                   opzione);
    Codice = AddTextBox(QStringLiteral("Codice"), {5850, 480, 615, 345}, QString(),
                        {.in = Frame1, .font = arial, .size = 9, .locked = true});
    Descrizione = AddComboBox(QStringLiteral("Descrizione"), {6465, 480, 2715, 345}, QString(),
                              {.in = Frame1, .font = arial, .size = 9, .style = vbComboDropdownList});
    Qta = AddTextBox(QStringLiteral("Qta"), {9180, 480, 405, 345}, QString(),
                     {.in = Frame1, .font = arial, .size = 9, .align = vbCenter});
    Ins2 = AddButton(QStringLiteral("Ins2"), {9585, 480, 405, 345}, QStringLiteral(">>"),
                     {.in = Frame1, .font = QStringLiteral("MS Sans Serif"), .size = 9.75, .bold = true,
                      .tip = QStringLiteral("INSERISCI TIPOLOGIA")});
    // Hidden too: it remembers the row number of a component taken back for editing, and is blank
    // for a new component.
    IndiceRiga = AddTextBox(QStringLiteral("IndiceRiga"), {0, 0, 600, 300}, QString(), {.locked = true, .visible = false});
    GrigliaArticoliAttrezzature = AddFlexGrid(QStringLiteral("GrigliaArticoliAttrezzature"), {5850, 870, 4185, 2925}, 1, 8,
                                              {.in = Frame1});
    GrigliaArticoliAttrezzature->SetFixedCols(0);

    const Look pulsante{.in = Frame2, .font = arial, .size = 9, .bold = true};
    Nuovo = AddButton(QStringLiteral("Nuovo"), {6960, 180, 975, 795}, QStringLiteral("Nuovo"), pulsante);
    Command15 = AddButton(QStringLiteral("Command15"), {7980, 180, 975, 795}, QStringLiteral("Cancella"),
                          {.in = Frame2, .font = arial, .size = 9, .bold = true,
                           .tip = QStringLiteral("CANCELLAZIONE COMPLETA STRUTTURA")});
    Fine = AddButton(QStringLiteral("Fine"), {9000, 180, 975, 795}, QStringLiteral("Esci"), pulsante);

    // The order counts: once PulisciCampi has blanked the code, the last call finds no package and
    // empties the components grid.
    auto esc = [this](int& k) {
        if (k == vbKeyEscape) {
            PulisciGriglia();
            PulisciCampi();
            AggiornaGrigliaArticoliAttrezzature_Click();
        }
    };
    for (TextBox* box : {CodicePacchetto, Pacchetto})
        box->GotFocus = [box] { box->SetSelStart(box->Text().size()); };
    CodicePacchetto->KeyPress = [this, esc](int& k) {
        if (k == vbKeyReturn)
            Pacchetto->SetFocus();
        esc(k);
    };
    Pacchetto->KeyPress = [this, esc](int& k) {
        if (k == vbKeyReturn)
            Command2_Click();
        esc(k);
    };
    RigheArt->KeyPress = esc;
    Command2->KeyPress = [this](int& k) {
        if (k == vbKeyEscape) {
            PulisciGriglia();
            PulisciCampi();
        }
    };
    Command2->Click = [this] { Command2_Click(); };
    Command15->Click = [this] { Command15_Click(); };
    Nuovo->Click = [this] { Nuovo_Click(); };
    Fine->Click = [this] { Fine_Click(); };
    RigheArt->Click = [this] { RigheArt_Click(); };
    RigheArt->SelChange = [this] { RigheArt_Click(); };

    Articoli->Click = [this] { CambiaTipo(); };
    Attrezzature->Click = [this] { CambiaTipo(); };
    Descrizione->Click = [this] { CaricaCodiceDescrizione(); };
    // Return moves on to the quantity and Backspace unselects the entry.
    Descrizione->KeyPress = [this](int& k) {
        if (k == vbKeyReturn)
            Qta->SetFocus();
        else if (k == vbKeyBack)
            Descrizione->SetListIndex(-1);
        // Zeroing the key cancels it, so typed characters never reach the list and the choice is
        // made from its entries only.
        k = 0;
    };
    Codice->GotFocus = [this] { Codice->SetSelStart(Codice->Text().size()); };
    Codice->KeyPress = [this](int& k) {
        if (k == vbKeyReturn)
            Descrizione->SetFocus();
    };
    Qta->GotFocus = [this] {
        Qta->SetSelStart(0);
        Qta->SetSelLength(Qta->Text().size());
    };
    // Return adds the component straight away, so several can be entered from the keyboard:
    // Ins2_Click puts the focus back on Descrizione.
    Qta->KeyPress = [this](int& k) {
        if (k == vbKeyReturn) {
            Qta->SetText(RegolaQuantita(Qta->Text()));
            Ins2_Click();
        }
    };
    // Also covers leaving the box by mouse or Tab, where no Return is seen.
    Qta->LostFocus = [this] { Qta->SetText(RegolaQuantita(Qta->Text())); };
    Ins2->Click = [this] { Ins2_Click(); };
    GrigliaArticoliAttrezzature->DblClick = [this] { GrigliaArticoliAttrezzature_DblClick(); };
}

F_TipologiaPacchettiSpiaggia::~F_TipologiaPacchettiSpiaggia() = default;

void F_TipologiaPacchettiSpiaggia::Form_Load()
{
    CentraFinestra(*this);
    connessione_ = ApriConnessioneFinestra();
    // Place types are the starting kind. Within this class the Descrizione list is filled only by
    // way of the option buttons' Click, through CambiaTipo.
    Articoli->SetValue(true);
    Aggiorna_Click();
}

void F_TipologiaPacchettiSpiaggia::Form_Unload(int&)
{
    connessione_.reset();
}

// ---- packages ------------------------------------------------------------------

void F_TipologiaPacchettiSpiaggia::Aggiorna_Click()
{
    // Unlike the catalogue lists in CaricaCampi_Click, this order names no collation, so the
    // column's own one decides.
    const RigheQuery q = LeggiQuery(QStringLiteral(
        "SELECT Indice, CodicePacchetto, Pacchetto FROM TabellaTipologiePacchettiSpiaggia WHERE Indice > 0 ORDER BY Pacchetto"));
    RigheArt->SetRedraw(false);
    RigheArt->SetRows(1);
    RigheArt->Bind(q.colonne, q.righe);
    RigheArt->SetRedraw(true);
    DimensionaGriglia_Click();
    // The components are reread as well, for whatever code is in the box; changes not yet saved in
    // the components grid are replaced by what the archive holds.
    AggiornaGrigliaArticoliAttrezzature_Click();
}

void F_TipologiaPacchettiSpiaggia::DimensionaGriglia_Click()
{
    RigheArt->SetCols(3);
    RigheArt->SetTextMatrix(0, 1, QStringLiteral("Codice"));
    RigheArt->SetTextMatrix(0, 2, QStringLiteral("Descrizione Pacchetto"));
    // Hides the key column, which RigheArt_Click still reads.
    RigheArt->SetColWidth(0, 0);
    RigheArt->SetColWidth(1, CodicePacchetto->Width() + 20);
    RigheArt->SetColWidth(2, Pacchetto->Width() + 20);
}

void F_TipologiaPacchettiSpiaggia::RigheArt_Click()
{
    if (!EvidenziaRiga(*RigheArt))
        return;
    const int r = RigheArt->Row();
    // The fingerprint is taken before the package and its components are read.
    if (!RileggiRiga(*RigheArt, r, caricata_)) {
        // The picked package could not be read again, so the entry is reset in full and the list
        // is reloaded.
        Nuovo_Click();
        Aggiorna_Click();
        return;
    }
    // The three fields come before the components call, which looks the package up by the code
    // just set.
    Indice->SetText(RigheArt->TextMatrix(r, 0));
    CodicePacchetto->SetText(RigheArt->TextMatrix(r, 1));
    Pacchetto->SetText(RigheArt->TextMatrix(r, 2));
    AggiornaGrigliaArticoliAttrezzature_Click();
}

void F_TipologiaPacchettiSpiaggia::PulisciCampi()
{
    Indice->SetText(QString());
    CodicePacchetto->SetText(QString());
    Pacchetto->SetText(QString());
}

void F_TipologiaPacchettiSpiaggia::PulisciGriglia()
{
    TogliEvidenziazione(*RigheArt);
}

void F_TipologiaPacchettiSpiaggia::Nuovo_Click()
{
    // The code is blanked first, so that the reread further down yields no components and leaves
    // both copies equal and empty.
    PulisciCampi();
    PulisciGriglia();
    PulisciCampiArticoliAttrezzature();
    PulisciGrigliaArticoliAttrezzature();
    AggiornaGrigliaArticoliAttrezzature_Click();
    CodicePacchetto->SetFocus();
}

bool F_TipologiaPacchettiSpiaggia::Command2_Click()
{
    // Returns true only after a completed save; each refusal leaves fields and components as they
    // were, so the operator can correct and retry.
    if (CodicePacchetto->Text().isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, inserire un codice pacchetto!"), vbCritical);
        CodicePacchetto->SetFocus();
        return false;
    }
    if (Pacchetto->Text().isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, inserire una descrizione pacchetto!"), vbCritical);
        Pacchetto->SetFocus();
        return false;
    }
    // A blank Indice means no package was picked, so a new one is saved and the update question
    // does not come up.
    const int indice = int(core::NumeroDaTesto(Indice->Text()));
    if (RigaEsiste(Tabella, indice)
        && MsgBox(QStringLiteral("Attenzione si stà aggiornando un pacchetto già esistente. Continuare?"),
                  vbYesNo | vbQuestion) == vbNo)
        return false;
    // Components travel with the package in the same call: what is in componenti_ at this moment
    // is what gets written. caricata_ lets the save notice that the package was changed since it
    // was picked.
    const EsitoSalvataggio esito =
        SalvaPacchetto(indice, CodicePacchetto->Text(), Pacchetto->Text(), componenti_, &caricata_);
    if (esito.stato == EsitoSalvataggio::Cambiato) {
        AvvisaRigaCambiata(caricata_, esito.cambiata);
        return false;
    }
    if (esito.stato == EsitoSalvataggio::CodiceDuplicato) {
        MsgBox(QStringLiteral("Attenzione, il codice articolo è già in uso!"), vbCritical);
        CodicePacchetto->SetFocus();
        return false;
    }
    // Outcomes other than the two explained above stop here without a message, and the window
    // stays as it is.
    if (esito.stato != EsitoSalvataggio::Salvato)
        return false;
    core::ScriviLogUtente(QStringLiteral("Registrato pacchetto: ") + Pacchetto->Text());
    // Clearing has to come before Aggiorna_Click: with the code blank, its reread empties both
    // component copies, so Fine_Click has nothing left to ask about.
    PulisciCampi();
    CodicePacchetto->SetFocus();
    Aggiorna_Click();
    return true;
}

// Components added or taken back and not yet saved would be lost with the
// window: the operator is asked, as the other windows ask about changes.
// Yes saves the package and closes only when the save went through; No
// closes and drops them.
void F_TipologiaPacchettiSpiaggia::Fine_Click()
{
    // Only the components are compared; an edited code or description does not raise the question
    // by itself.
    if (ComponentiNonRegistrati()) {
        const bool salva = MsgBox(QStringLiteral("Salvare le modifiche apportate?"), vbYesNo + vbCritical) == vbYes;
        // Command2_Click runs only after a Yes. When it returns false the window stays open with
        // the entry intact.
        if (salva && !Command2_Click())
            return;
    }
    ui::Unload(this);
}

void F_TipologiaPacchettiSpiaggia::Command15_Click()
{
    const int indice = int(core::NumeroDaTesto(Indice->Text()));
    if (indice == 0) {
        MsgBox(QStringLiteral("Attenzione, selezionare il pacchetto da cancellare"), vbCritical);
        return;
    }
    // The stored code is checked along with the one in the box, which may have been edited since
    // the package was picked.
    if (CodiceInUso(TipoPacchetto, CodicePacchetto->Text(), CampoRiga(Tabella, QStringLiteral("CodicePacchetto"), indice)))
        return;
    if (MsgBox(QStringLiteral("Attenzione, cancellare il pacchetto selezionato?"), vbYesNo | vbExclamation) == vbNo)
        return;
    // Taken before the delete and the reset, so the log can still name the package.
    const QString nome = Pacchetto->Text();
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    // The loaded fingerprint goes along, so a package altered since it was picked is refused;
    // cambiata then tells the warning what happened to it.
    if (!CancellaPacchetto(indice, &caricata_, &cambiata)) {
        AvvisaCancellazioneRifiutata(caricata_, cambiata);
        return;
    }
    core::ScriviLogUtente(QStringLiteral("Cancellato pacchetto: ") + nome);
    // Resets the fields before the list is reloaded, so the reload does not look up components for
    // the deleted code.
    Nuovo_Click();
    Aggiorna_Click();
    ConfermaOperazione();
    CodicePacchetto->SetFocus();
}

// ---- components ----------------------------------------------------------------

void F_TipologiaPacchettiSpiaggia::CambiaTipo()
{
    // The entry in progress belongs to the other kind, so it is dropped, IndiceRiga included,
    // before the list is refilled.
    PulisciCampiArticoliAttrezzature();
    PulisciGrigliaArticoliAttrezzature();
    CaricaCampi_Click();
}

void F_TipologiaPacchettiSpiaggia::CaricaCampi_Click()
{
    Descrizione->Clear();
    // Sorted descending on purpose, as each item is inserted at position 0 and pushes the earlier
    // ones down. Rows C, B, A give C, then B C, then A B C, so the operator sees ascending order.
    const QString sql = Articoli->Value()
                            ? QStringLiteral("SELECT Articolo FROM TabellaTipologieArticoliSpiaggia ORDER BY Articolo COLLATE ONDARIS_NOCASE DESC")
                            : QStringLiteral("SELECT Attrezzatura FROM TabellaTipologieAttrezzatureSpiaggia ORDER BY Attrezzatura COLLATE ONDARIS_NOCASE DESC");
    for (const QVariantList& riga : LeggiQuery(sql).righe)
        Descrizione->AddItem(DisplayValue(riga.value(0)), 0);
    // Nothing is preselected; Ins2_Click relies on an empty description to detect a missing
    // choice.
    Descrizione->SetListIndex(-1);
}

void F_TipologiaPacchettiSpiaggia::CaricaCodiceDescrizione()
{
    // Cleared first, so a description without a match leaves the code blank instead of keeping the
    // previous one.
    Codice->SetText(QString());
    const QString sql =
        Articoli->Value()
            ? QStringLiteral("SELECT CodiceArticolo FROM TabellaTipologieArticoliSpiaggia WHERE Articolo = ? ORDER BY Indice")
            : QStringLiteral("SELECT CodiceAttrezzatura FROM TabellaTipologieAttrezzatureSpiaggia WHERE Attrezzatura = ? "
                             "ORDER BY Indice");
    // The list holds descriptions only, so the code is found by text. If two rows share a
    // description, the one with the lowest Indice is taken.
    const RigheQuery q = LeggiQuery(sql, {Descrizione->Text()});
    if (!q.righe.empty())
        Codice->SetText(DisplayValue(q.righe.front().value(0)));
}

void F_TipologiaPacchettiSpiaggia::AggiornaGrigliaArticoliAttrezzature_Click()
{
    // A blank code means no package, so the archive is not queried and the working copy becomes
    // empty.
    componenti_ = CodicePacchetto->Text().isEmpty() ? std::vector<Componente>{} : LeggiComponenti(CodicePacchetto->Text());
    // The baseline for ComponentiNonRegistrati; both copies have to be set together, or the window
    // would report changes nobody made.
    componentiLetti_ = componenti_;
    MostraComponenti();
}

void F_TipologiaPacchettiSpiaggia::MostraComponenti()
{
    FlexGrid* g = GrigliaArticoliAttrezzature;
    g->SetRedraw(false);
    // One row more than the components, for the header: componenti_[i] sits in grid row i + 1, and
    // the double click relies on this. Two components give three rows, with data in rows 1 and 2.
    g->SetRows(int(componenti_.size()) + 1);
    g->SetCols(8);
    for (size_t i = 0; i < componenti_.size(); ++i) {
        const Componente& c = componenti_[i];
        // Same order as the titles and widths in DimensionaGrigliaArticoliAttrezzature_Click; the
        // two lists have to change together.
        const QString celle[] = {c.indice, c.indiceRiga, c.indiceAssociato, c.codicePacchetto,
                                 c.codice, c.descrizione, c.qta, c.tipo};
        for (int k = 0; k < 8; ++k)
            g->SetTextMatrix(int(i) + 1, k, celle[k]);
    }
    g->SetRedraw(true);
    DimensionaGrigliaArticoliAttrezzature_Click();
}

void F_TipologiaPacchettiSpiaggia::DimensionaGrigliaArticoliAttrezzature_Click()
{
    FlexGrid* g = GrigliaArticoliAttrezzature;
    const QString intestazioni[] = {QStringLiteral("Indice"), QStringLiteral("IndiceRiga"), QStringLiteral("IndiceAssociato"),
                                    QStringLiteral("CodicePacchetto"), QStringLiteral("Cod."), QStringLiteral("Descrizione"),
                                    QStringLiteral("Q.tà"), QStringLiteral("Tipo")};
    // Only code, description and quantity show, each as wide as its entry box plus 20: a code box
    // of 615 gives 635. The keys and the kind are kept at zero width.
    const double larghezze[] = {0, 0, 0, 0, Codice->Width() + 20, Descrizione->Width() + 20, Qta->Width() + 20, 0};
    for (int c = 0; c < 8; ++c) {
        g->SetTextMatrix(0, c, intestazioni[c]);
        g->SetColWidth(c, larghezze[c]);
    }
}

void F_TipologiaPacchettiSpiaggia::PulisciCampiArticoliAttrezzature()
{
    Codice->SetText(QString());
    Descrizione->SetListIndex(-1);
    Qta->SetText(QString());
    // Blanked with the rest, so that the next component does not inherit the row number of one
    // taken back earlier.
    IndiceRiga->SetText(QString());
}

void F_TipologiaPacchettiSpiaggia::PulisciGrigliaArticoliAttrezzature()
{
    TogliEvidenziazione(*GrigliaArticoliAttrezzature);
}

void F_TipologiaPacchettiSpiaggia::Ins2_Click()
{
    // Only the description is required; the quantity is adjusted next by RegolaQuantita.
    if (Descrizione->Text().isEmpty()) {
        MsgBox(QStringLiteral("Inserire l'articolo"), vbOKOnly);
        Descrizione->SetFocus();
        return;
    }
    Qta->SetText(RegolaQuantita(Qta->Text()));
    Componente c;
    c.indiceRiga = IndiceRiga->Text();
    // The owner's key comes from the package picked at the left.
    c.indiceAssociato = core::TestoNumero(core::NumeroDaTesto(Indice->Text()));
    c.codicePacchetto = CodicePacchetto->Text();
    c.codice = Codice->Text();
    c.descrizione = Descrizione->Text();
    c.qta = core::TestoNumero(ValoreQuantita(Qta->Text()));
    // The kind is not stored with the list entry, so the option button in force decides it.
    c.tipo = Articoli->Value() ? TipoArticolo : TipoAttrezzatura;
    // The row number is read from the box again and not from c, which is being moved in the same
    // call. It is filled for a component that was taken back.
    InserisciComponente(componenti_, int(core::NumeroDaTesto(IndiceRiga->Text())), std::move(c));
    // Redrawn from componenti_, which changes only in memory here; the archive is written by
    // Command2_Click.
    MostraComponenti();
    PulisciCampiArticoliAttrezzature();
    Descrizione->SetFocus();
}

void F_TipologiaPacchettiSpiaggia::GrigliaArticoliAttrezzature_DblClick()
{
    const int r = GrigliaArticoliAttrezzature->Row();
    // Refuses the header and rows without a component. With two components, rows 1 and 2 pass, and
    // row 2 stands for componenti_[1].
    if (r < 1 || size_t(r) > componenti_.size())
        return;
    // A copy and not a reference, because the element itself is removed further down.
    const Componente c = componenti_[size_t(r) - 1];
    // The kind is set before the fields: CambiaTipo, which handles the buttons' Click, blanks
    // those same fields and refills the list the description has to come from. An unknown kind
    // leaves the buttons alone.
    if (c.tipo == TipoArticolo)
        Articoli->SetValue(true);
    else if (c.tipo == TipoAttrezzatura)
        Attrezzature->SetValue(true);
    IndiceRiga->SetText(c.indiceRiga);
    Codice->SetText(c.codice);
    Descrizione->SetText(c.descrizione);
    Qta->SetText(c.qta);
    // The component now lives only in the entry fields until Ins2_Click puts it back; meanwhile
    // the working copy differs from a freshly read one, so closing the window raises the question.
    TogliComponente(componenti_, size_t(r) - 1);
    MostraComponenti();
}

}  // namespace beach::config
