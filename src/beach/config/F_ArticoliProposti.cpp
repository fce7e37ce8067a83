/*
 * Edits, for each bookable article, the articles, equipment and packages to be proposed with it,
 * and keeps four insertion and printing options. Picking an article sets Codice, which both
 * enables the lower frame and selects the grid's rows. Clicking a row copies it into the boxes,
 * puts its Indice in the hidden IndiceMovimentoSelezionato and loads its fingerprint into
 * caricata_; the save and the deletion work from these two. An empty hidden box means a new row.
 * After a write the boxes are cleared and the grid is read again. The options take a separate
 * path: they are stored as program variables at the moment they change.
 */
#include "beach/config/F_ArticoliProposti.h"
#include "platform/ui/Application.h"

#include "beach/config/ArchivioConfigurazione.h"
#include "beach/config/Finestre.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "core/Variabili.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

#include <QLineEdit>

namespace beach::config {

using namespace ui;

namespace {

// The grid query, the fingerprint of caricata_, the save and the deletion all name the table
// through this constant.
const QString Tabella = QStringLiteral("TabellaArticoliProposti");
// The list's columns: the Indice and what the save writes.
const QString Colonne =
    QStringLiteral("indice, codicearticolo, articolo, tipo, codicearticoloproposto, articoloproposto, qta");
constexpr int Grigio = 0xC8D0D4;
constexpr int GrigioEtichetta = 0x808080;
// Back colour of Label1 while no article is chosen; Codice_Change swaps it for GrigioEtichetta
// once there is a code.
constexpr int RossoEtichetta = 0xC0;

// The two captions Codice_Change gives Label1: this one while Codice is empty, TitoloProposte
// otherwise.
const QString InvitoScelta = QStringLiteral("SELEZIONARE L'ARTICOLO...");
const QString TitoloProposte = QStringLiteral("ARTICOLI / ATTREZZATURE / PACCHETTI DA PROPORRE");

// Fills a list of names and its list of codes in step from the two columns
// of a query.
void CaricaCoppia(ComboBox* nomi, ComboBox* codici, const QString& sql)
{
    // Both lists are emptied before the query runs, so an archive that cannot be read leaves two
    // empty lists rather than names beside the codes of an earlier kind.
    nomi->Clear();
    codici->Clear();
    // The query must give the name first and the code second. One row adds one entry to each list,
    // so the same position in both belongs to the same record; the Click handlers rely on that.
    for (const QVariantList& riga : LeggiQuery(sql).righe) {
        nomi->AddItem(DisplayValue(riga.value(0)));
        codici->AddItem(DisplayValue(riga.value(1)));
    }
}

// A choice whose text comes from its list alone: only the up and down
// arrows reach it, and no character is typed.
void SoloDaElenco(ComboBox* scelta)
{
    // Setting the key to 0 discards it, so the text can change only by moving through the list.
    scelta->KeyDown = [](int& k, int) {
        if (k != vbKeyUp && k != vbKeyDown)
            k = 0;
    };
    // A combo box has a line edit only when it is editable, hence the check. Its context menu is
    // turned off because it offers paste, which would bring in text without passing through
    // KeyDown.
    if (scelta->lineEdit())
        scelta->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
}

}  // namespace

// Builds the controls first and connects the handlers afterwards; the article list, the grid and
// the stored options are filled later, in Form_Load. The name and the gender given to caricata_
// serve the messages shown when a save or a deletion is refused.
F_ArticoliProposti::F_ArticoliProposti()
    : Form(QStringLiteral("F_ArticoliProposti")),
      caricata_(RigaDiTabella(Tabella, Colonne, QStringLiteral("l'articolo proposto"), false))
{
    SetCaption(QStringLiteral("Articoli / Attrezzature Proposte"));
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(10110, 6135);

    const QString arial = QStringLiteral("Arial");
    Frame1 = AddFrame(QStringLiteral("Frame1"), {0, 0, 10095, 735}, QString(), {.back = Grigio});
    Label23 = AddLabel(QStringLiteral("Label23"), {120, 240, 1335, 345}, QStringLiteral("ARTICOLO"),
                       {.in = Frame1, .font = arial, .size = 9, .bold = true, .back = GrigioEtichetta, .fore = Bianco,
                        .align = vbCenter});
    // Locked, because the code is never typed: Articolo_Click takes it from this box's own list,
    // at the position of the name picked.
    Codice = AddComboBox(QStringLiteral("Codice"), {1455, 240, 1215, 345}, QString(),
                         {.in = Frame1, .font = arial, .size = 9, .back = 0xC0C0C0, .locked = true});
    Articolo = AddComboBox(QStringLiteral("Articolo"), {2670, 240, 5000, 345}, QString(),
                           {.in = Frame1, .font = arial, .size = 9, .style = vbComboDropdownList});

    Frame3 = AddFrame(QStringLiteral("Frame3"), {0, 735, 10095, 3705}, QString(), {.back = Grigio});
    Label1 = AddLabel(QStringLiteral("Label1"), {120, 180, 9840, 285}, InvitoScelta,
                      {.in = Frame3, .font = arial, .size = 9, .bold = true, .back = RossoEtichetta, .fore = Bianco,
                       .align = vbCenter});
    // Each box stands over the grid column that shows its value.
    Tipo = AddComboBox(QStringLiteral("Tipo"), {120, 525, 1815, 345}, QString(),
                       {.in = Frame3, .font = arial, .size = 9, .back = 0xE0E0E0});
    CodiceArticoloProposto = AddComboBox(QStringLiteral("CodiceArticoloProposto"), {1935, 525, 1515, 345}, QString(),
                                         {.in = Frame3, .font = arial, .size = 9, .back = 0xC0C0C0, .locked = true});
    ArticoloProposto = AddComboBox(QStringLiteral("ArticoloProposto"), {3450, 525, 5235, 345}, QString(),
                                   {.in = Frame3, .font = arial, .size = 9});
    Qta = AddTextBox(QStringLiteral("Qta"), {8705, 525, 555, 345}, QString(),
                     {.in = Frame3, .font = arial, .size = 9, .align = vbRightJustify});
    Command2 = AddButton(QStringLiteral("Command2"), {9280, 525, 345, 345}, QString(),
                         {.in = Frame3, .tip = QStringLiteral("INSERISCI")});
    Command3 = AddButton(QStringLiteral("Command3"), {9625, 525, 345, 345}, QString(),
                         {.in = Frame3, .tip = QStringLiteral("CANCELLA")});
    Command2->setIcon(ui::ThemeIcon(QStringLiteral("document-save")));
    Command3->setIcon(ui::ThemeIcon(QStringLiteral("edit-delete")));
    // One row for the headings and seven columns, one for each column named in Colonne and in the
    // same order.
    RigheArt = AddFlexGrid(QStringLiteral("RigheArt"), {120, 870, 9840, 2715}, 1, 7, {.in = Frame3});
    RigheArt->SetFixedCols(0);
    // Hidden carrier of the Indice of the row being edited. Command2_Click and Command3_Click read
    // it to know which row they act on.
    IndiceMovimentoSelezionato = AddTextBox(QStringLiteral("IndiceMovimentoSelezionato"), {0, 0, 600, 300}, QString(),
                                            {.in = Frame3, .visible = false});
    // The text picked is stored as it is in the Tipo column, and CaricaElenchiDelTipo compares it
    // to choose the catalogue, so rewording an entry here would part it from the rows already
    // stored.
    for (const char* tipo : {"Articolo", "Attrezzatura", "Pacchetto"})
        Tipo->AddItem(QString::fromLatin1(tipo));
    Frame3->SetEnabled(false);

    Frame2 = AddFrame(QStringLiteral("Frame2"), {0, 4440, 10095, 1260}, QString(), {.back = Grigio});
    const Look opzione{.in = Frame2, .font = arial, .size = 9, .bold = true, .back = Grigio};
    AbilitaInserimentoAutomatico = AddCheckBox(QStringLiteral("AbilitaInserimentoAutomatico"), {120, 150, 5300, 285},
                                               QStringLiteral("Abilita Inserimento Automatico Prenotazioni"), opzione);
    AbilitaInserimentoAutomaticoGiornalieroVeloce =
        AddCheckBox(QStringLiteral("AbilitaInserimentoAutomaticoGiornalieroVeloce"), {120, 480, 5300, 285},
                    QStringLiteral("Abilita Inserimento Automatico (Giornaliero Veloce)"), opzione);
    StampaAutomaticaGV = AddCheckBox(QStringLiteral("StampaAutomaticaGV"), {120, 810, 3780, 285},
                                     QStringLiteral("Stampa Automatica (Giornaliero Veloce):"), opzione);
    TipoStampaGV = AddComboBox(QStringLiteral("TipoStampaGV"), {3960, 780, 2400, 345}, QString(),
                               {.in = Frame2, .font = arial, .size = 9});
    // These texts are themselves the stored value of ChiaveTipoStampaGV, not just captions.
    for (const char* tipo : {"Prenotazione S.P.", "Prenotazione", "Prenotazione Pos"})
        TipoStampaGV->AddItem(QString::fromLatin1(tipo));
    const Look pulsante{.in = Frame2, .font = arial, .size = 9, .bold = true};
    Command1 = AddButton(QStringLiteral("Command1"), {6960, 240, 1935, 795}, QStringLiteral("Aggiorna / Annulla"), pulsante);
    Fine = AddButton(QStringLiteral("Fine"), {9000, 240, 975, 795}, QStringLiteral("Esci"), pulsante);

    // Place type and kinds.
    Articolo->Click = [this] { Articolo_Click(); };
    Codice->Change = [this] { Codice_Change(); };
    Tipo->Click = [this] { Tipo_Click(); };
    ArticoloProposto->Click = [this] { ArticoloProposto_Click(); };
    for (ComboBox* scelta : {Articolo, ArticoloProposto, Tipo})
        SoloDaElenco(scelta);
    Articolo->KeyPress = [](int& k) { k = 0; };
    Tipo->KeyPress = [this](int& k) {
        if (k == vbKeyReturn)
            ArticoloProposto->SetFocus();
        k = 0;
    };
    ArticoloProposto->KeyPress = [this](int& k) {
        if (k == vbKeyReturn)
            Qta->SetFocus();
        k = 0;
    };
    // Enter in the quantity saves the row, the last step of moving by Enter from Tipo to
    // ArticoloProposto to Qta. The key is zeroed before the save, which may open message boxes.
    // Other characters pass through and are settled by RegolaQuantita at the save.
    Qta->KeyPress = [this](int& k) {
        if (k == vbKeyReturn) {
            k = 0;
            Command2_Click();
        }
    };
    RigheArt->Click = [this] { RigheArt_Click(); };
    // Escape leaves the row being edited: with the hidden Indice emptied, the next save adds a
    // row. caricata_ may still name the old row, but its fingerprint is not used for Indice 0.
    RigheArt->KeyPress = [this](int& k) {
        if (k == vbKeyEscape) {
            PulisciGriglia();
            PulisciCampi();
        }
    };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Fine->Click = [this] { ui::Unload(this); };

    // Options: every change is stored at once, from the mouse or the keyboard.
    AbilitaInserimentoAutomatico->Click = [this] {
        ScriviOpzione(AbilitaInserimentoAutomatico, ChiaveInserimentoAutomatico,
                      QStringLiteral("Abilitazione inserimento automatico articoli proposti"),
                      QStringLiteral("Disabilitazione inserimento automatico articoli proposti"));
    };
    AbilitaInserimentoAutomaticoGiornalieroVeloce->Click = [this] {
        ScriviOpzione(AbilitaInserimentoAutomaticoGiornalieroVeloce, ChiaveInserimentoAutomaticoGV,
                      QStringLiteral("Abilitazione inserimento automatico articoli proposti giornaliero veloce"),
                      QStringLiteral("Disabilitazione inserimento automatico articoli proposti giornaliero veloce"));
    };
    // The two empty texts mean that this option is stored without a line in the user log.
    StampaAutomaticaGV->Click = [this] { ScriviOpzione(StampaAutomaticaGV, ChiaveStampaAutomaticaGV, {}, {}); };
    // Unlike the boxes given to SoloDaElenco, this one discards the arrows too, so the keys
    // handled here cannot change the print kind.
    TipoStampaGV->KeyDown = [](int& k, int) { k = 0; };
    TipoStampaGV->KeyPress = [](int& k) { k = 0; };
    if (TipoStampaGV->lineEdit())
        TipoStampaGV->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    // The kind picked is stored at once too, so closing the window right after
    // the pick keeps it.
    auto scriviTipoStampa = [this] {
        // CaricaOpzioni also sets this text; the flag keeps the value just read from being written
        // back.
        if (!caricamentoOpzioni_)
            core::ScriviVariabileStringa(ChiaveTipoStampaGV, TipoStampaGV->Text());
    };
    TipoStampaGV->Click = scriviTipoStampa;
    TipoStampaGV->LostFocus = scriviTipoStampa;
}

F_ArticoliProposti::~F_ArticoliProposti() = default;

void F_ArticoliProposti::Form_Load()
{
    CentraFinestra(*this);
    // Held in connessione_ until Form_Unload releases it.
    connessione_ = ApriConnessioneFinestra();
    CaricaOpzioni();
    CaricaArticoli();
    // Codice is still empty here, so the query looks for rows with an empty article code; what
    // matters is that the grid gets its columns, headings and widths. Codice_Change then puts the
    // frame and the label in their starting state.
    Aggiorna_Click();
    Codice_Change();
}

void F_ArticoliProposti::Form_Unload(int&)
{
    connessione_.reset();
    // The program's globals are brought up to date here, from the stored values. While the window
    // is open a changed option is already stored, but these two globals still hold their earlier
    // value.
    core::InserimentoAutomaticoProposti = core::LeggiVariabileNumerica(ChiaveInserimentoAutomatico) == 1;
    core::InserimentoAutomaticoPropostiGV = core::LeggiVariabileNumerica(ChiaveInserimentoAutomaticoGV) == 1;
}

// ---- options -------------------------------------------------------------------

void F_ArticoliProposti::CaricaOpzioni()
{
    // While this is true, ScriviOpzione and the handler of TipoStampaGV return at once. Without
    // it, showing the stored options could be taken for the operator's changes, and be written and
    // logged.
    caricamentoOpzioni_ = true;
    auto casella = [](CheckBox* c, const QString& chiave) {
        // Only a stored 1 ticks the box; any other number shows it cleared.
        c->SetValue(core::LeggiVariabileNumerica(chiave) == 1 ? vbChecked : vbUnchecked);
    };
    casella(AbilitaInserimentoAutomatico, ChiaveInserimentoAutomatico);
    casella(AbilitaInserimentoAutomaticoGiornalieroVeloce, ChiaveInserimentoAutomaticoGV);
    casella(StampaAutomaticaGV, ChiaveStampaAutomaticaGV);
    TipoStampaGV->SetText(core::LeggiVariabileStringa(ChiaveTipoStampaGV));
    caricamentoOpzioni_ = false;
}

// Stores 1 or 0 under the key and then logs the text that matches the new state, `abilita` when
// ticked and `disabilita` when cleared. An empty text skips the log but not the write.
void F_ArticoliProposti::ScriviOpzione(CheckBox* casella, const QString& chiave, const QString& abilita,
                                       const QString& disabilita)
{
    if (caricamentoOpzioni_)
        return;
    const bool spuntata = casella->Value() == vbChecked;
    core::ScriviVariabileNumerica(chiave, spuntata ? 1 : 0);
    const QString& testo = spuntata ? abilita : disabilita;
    if (!testo.isEmpty())
        core::ScriviLogUtente(testo);
}

// ---- lists ---------------------------------------------------------------------

void F_ArticoliProposti::CaricaArticoli()
{
    // Only place types marked Prenotabile can have proposals. CaricaArticoliProposti applies the
    // same filter, so an article that is not bookable cannot be picked as a proposal either.
    CaricaCoppia(Articolo, Codice,
                 QStringLiteral("SELECT Articolo, CodiceArticolo FROM TabellaTipologieArticoliSpiaggia "
                                "WHERE Tipo = 'Prenotabile' ORDER BY Articolo COLLATE ONDARIS_NOCASE"));
}

void F_ArticoliProposti::CaricaArticoliProposti()
{
    CaricaCoppia(ArticoloProposto, CodiceArticoloProposto,
                 QStringLiteral("SELECT Articolo, CodiceArticolo FROM TabellaTipologieArticoliSpiaggia "
                                "WHERE Tipo = 'Prenotabile' ORDER BY Articolo COLLATE ONDARIS_NOCASE"));
}

void F_ArticoliProposti::CaricaAttrezzatureProposte()
{
    CaricaCoppia(ArticoloProposto, CodiceArticoloProposto,
                 QStringLiteral("SELECT Attrezzatura, CodiceAttrezzatura FROM TabellaTipologieAttrezzatureSpiaggia "
                                "ORDER BY Attrezzatura COLLATE ONDARIS_NOCASE"));
}

void F_ArticoliProposti::CaricaPacchettiProposti()
{
    CaricaCoppia(ArticoloProposto, CodiceArticoloProposto,
                 QStringLiteral("SELECT Pacchetto, CodicePacchetto FROM TabellaTipologiePacchettiSpiaggia "
                                "ORDER BY Pacchetto"));
}

// Refills the name and code lists together from the catalogue of the kind. A text that is none of
// the three kinds, the empty one included, leaves both lists empty, so there is nothing to pick.
void F_ArticoliProposti::CaricaElenchiDelTipo(const QString& tipo)
{
    if (tipo == TipoArticolo)
        CaricaArticoliProposti();
    else if (tipo == TipoAttrezzatura)
        CaricaAttrezzatureProposte();
    else if (tipo == TipoPacchetto)
        CaricaPacchettiProposti();
    else {
        ArticoloProposto->Clear();
        CodiceArticoloProposto->Clear();
    }
}

// ---- the grid ------------------------------------------------------------------

void F_ArticoliProposti::Aggiorna_Click()
{
    // Table and columns are put into the text, while the article code is bound as a parameter and
    // needs no quoting. The order of Colonne fixes the grid columns that RigheArt_Click reads by
    // number: 0 indice, 3 tipo, 4 proposed code, 5 proposed name, 6 quantity.
    const RigheQuery q = LeggiQuery(
        QStringLiteral("SELECT %1 FROM %2 WHERE indice > 0 AND codicearticolo = ? ORDER BY articoloproposto")
            .arg(Colonne, Tabella),
        {Codice->Text()});
    RigheArt->SetRedraw(false);
    // Cuts the grid back to its heading row, so that no row of the article shown before remains.
    RigheArt->SetRows(1);
    RigheArt->Bind(q.colonne, q.righe);
    RigheArt->SetRedraw(true);
    DimensionaGriglia_Click();
}

void F_ArticoliProposti::DimensionaGriglia_Click()
{
    RigheArt->SetRedraw(false);
    RigheArt->SetCols(7);
    const QString intestazioni[] = {QStringLiteral("indice"), QString(), QString(), QStringLiteral("Tipo"),
                                    QStringLiteral("Codice"), QStringLiteral("Articolo / Attrezzatura / Pacchetto"),
                                    QStringLiteral("Q.tà")};
    // Width 0 hides the Indice and the chosen article's code and name, which are the same on every
    // row shown. The others follow the boxes above: ArticoloProposto starts at 3450 and is 5235
    // wide, ending at 8685, while Qta starts at 8705, so the added 20 covers the gap and keeps the
    // columns aligned.
    const double larghezze[] = {0, 0, 0, Tipo->Width(), CodiceArticoloProposto->Width(), ArticoloProposto->Width() + 20,
                                Qta->Width() + 20};
    for (int c = 0; c < 7; ++c) {
        RigheArt->SetTextMatrix(0, c, intestazioni[c]);
        RigheArt->SetColWidth(c, larghezze[c]);
    }
    RigheArt->SetRedraw(true);
}

// Takes away the highlight only; the rows stay in the grid.
void F_ArticoliProposti::PulisciGriglia()
{
    TogliEvidenziazione(*RigheArt);
}

// Emptying the hidden Indice is what turns an edit into a new entry, so this runs whenever the
// selected row no longer applies: after a save or a deletion, and on a change of article or kind.
void F_ArticoliProposti::PulisciCampi()
{
    // The item lists stay as they are, in step with each other and with the
    // kind shown.
    IndiceMovimentoSelezionato->SetText(QString());
    CodiceArticoloProposto->SetText(QString());
    ArticoloProposto->SetText(QString());
    Qta->SetText(QString());
}

// Brings the clicked row into the boxes for editing. The row is read again through caricata_
// first, so the fingerprint compared later dates from this click and not from when the grid was
// filled.
void F_ArticoliProposti::RigheArt_Click()
{
    if (!EvidenziaRiga(*RigheArt))
        return;
    const int r = RigheArt->Row();
    // When the row cannot be loaded again, the boxes are emptied and the grid is refreshed, so
    // that nothing stale is left to save.
    if (!RileggiRiga(*RigheArt, r, caricata_)) {
        PulisciCampi();
        Aggiorna_Click();
        return;
    }
    IndiceMovimentoSelezionato->SetText(core::TestoNumero(core::NumeroDaTesto(RigheArt->TextMatrix(r, 0))));
    const QString tipo = RigheArt->TextMatrix(r, 3);
    Tipo->SetText(tipo);
    // The lists of the row's kind, so that a name picked next gets its own code.
    CaricaElenchiDelTipo(tipo);
    // These texts are set after the lists of the kind are loaded, because that refill starts by
    // clearing both boxes.
    CodiceArticoloProposto->SetText(RigheArt->TextMatrix(r, 4));
    ArticoloProposto->SetText(RigheArt->TextMatrix(r, 5));
    Qta->SetText(RigheArt->TextMatrix(r, 6));
}

// ---- choices -------------------------------------------------------------------

void F_ArticoliProposti::Articolo_Click()
{
    // Name and code share a position: the third name has ListIndex 2 and takes entry 2 of the
    // codes. The code must be set before Aggiorna_Click, which filters the grid on it. Tipo_Click
    // in between drops any row selected under the previous article.
    Codice->SetText(Codice->List(Articolo->ListIndex()));
    Tipo_Click();
    Aggiorna_Click();
}

void F_ArticoliProposti::Codice_Change()
{
    // Disabling the frame is what holds back an entry with no article chosen: Command2_Click
    // checks the proposed code and name, not Codice.
    const bool scelto = !Codice->Text().isEmpty();
    Frame3->SetEnabled(scelto);
    Label1->SetCaption(scelto ? TitoloProposte : InvitoScelta);
    Label1->SetBackColor(scelto ? GrigioEtichetta : RossoEtichetta);
}

void F_ArticoliProposti::Tipo_Click()
{
    // Changing the kind also forgets the selected row, so picking another kind while editing
    // starts a new entry instead of converting the stored one.
    PulisciCampi();
    CaricaElenchiDelTipo(Tipo->Text());
}

void F_ArticoliProposti::ArticoloProposto_Click()
{
    CodiceArticoloProposto->SetText(CodiceArticoloProposto->List(ArticoloProposto->ListIndex()));
}

// ---- save, delete, reset -----------------------------------------------------------

void F_ArticoliProposti::Command2_Click()
{
    if (CodiceArticoloProposto->Text().isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, inserire un codice!"), vbCritical);
        CodiceArticoloProposto->SetFocus();
        return;
    }
    if (ArticoloProposto->Text().isEmpty()) {
        MsgBox(QStringLiteral("Attenzione, inserire un articolo!"), vbCritical);
        ArticoloProposto->SetFocus();
        return;
    }
    // The adjusted quantity is put back in the box before the question, so the operator confirms
    // the text that ValoreQuantita then turns into the stored value.
    Qta->SetText(RegolaQuantita(Qta->Text()));
    // With no row selected the box is empty and the index is 0: RigaEsiste finds nothing, no
    // question is asked and SalvaRiga adds a row.
    const int indice = int(core::NumeroDaTesto(IndiceMovimentoSelezionato->Text()));
    // The question comes only when the row is still stored. If another computer has deleted it
    // since the click, the question is skipped and SalvaRiga answers Cambiato, because `indice` is
    // the row caricata_ loaded.
    if (RigaEsiste(Tabella, indice)
        && MsgBox(QStringLiteral("Attenzione si stà aggiornando un articolo / attrezzatura già esistente. Continuare?"),
                  vbYesNo | vbQuestion) == vbNo)
        return;
    // Names are stored beside the codes, so the grid needs no join with the catalogues. The fields
    // written must stay in step with Colonne: a column written here but missing there would be
    // left out of the fingerprint, and a change made to it elsewhere would go unnoticed.
    const EsitoSalvataggio esito = SalvaRiga(Tabella, indice,
                                             {{QStringLiteral("CodiceArticolo"), Codice->Text()},
                                              {QStringLiteral("Articolo"), Articolo->Text()},
                                              {QStringLiteral("Tipo"), Tipo->Text()},
                                              {QStringLiteral("CodiceArticoloProposto"), CodiceArticoloProposto->Text()},
                                              {QStringLiteral("ArticoloProposto"), ArticoloProposto->Text()},
                                              {QStringLiteral("Qta"), ValoreQuantita(Qta->Text())}},
                                             &caricata_);
    // A refused row has been reported and leaves the fields as typed.
    AvvisaRigaCambiata(caricata_, esito.cambiata);
    if (esito.stato != EsitoSalvataggio::Salvato)
        return;
    PulisciCampi();
    Aggiorna_Click();
    core::ScriviLogUtente(QStringLiteral("Registrazione articoli proposti"));
    Tipo->SetFocus();
    // Tipo keeps its text, so this reads the lists of the same kind again and leaves the window
    // ready for another entry of that kind.
    Tipo_Click();
}

void F_ArticoliProposti::Command3_Click()
{
    const int indice = int(core::NumeroDaTesto(IndiceMovimentoSelezionato->Text()));
    if (indice == 0) {
        MsgBox(QStringLiteral("Attenzione, selezionare l'articolo / attrezzatura da cancellare"), vbCritical);
        return;
    }
    if (MsgBox(QStringLiteral("Attenzione, cancellare l'articolo / attrezzatura selezionata?"), vbYesNo | vbExclamation)
        == vbNo)
        return;
    // CancellaRiga fills this when the row was changed elsewhere, which lets the message tell that
    // refusal from the others.
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    if (!CancellaRiga(Tabella, indice, &caricata_, &cambiata)) {
        AvvisaCancellazioneRifiutata(caricata_, cambiata);
        return;
    }
    // Clears the Indice of the deleted row before anything else, so that a following save cannot
    // refer to it.
    PulisciCampi();
    Aggiorna_Click();
    core::ScriviLogUtente(QStringLiteral("Cancellazione articoli proposti"));
    ConfermaOperazione();
    Tipo->SetFocus();
}

// Returns to the state with no article chosen and writes nothing to the archive. Codice is emptied
// before Aggiorna_Click so that the previous article's rows leave the grid. The options are not
// touched, since each was stored when it changed.
void F_ArticoliProposti::Command1_Click()
{
    Codice->SetText(QString());
    Articolo->SetText(QString());
    PulisciCampi();
    Aggiorna_Click();
    Articolo->SetFocus();
}

}  // namespace beach::config
