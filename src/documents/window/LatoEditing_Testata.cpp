// The header of the document window: layout by type, accompanying data with
// destination and carrier, payment terms, paid state and bank coordinates, the
// customer chosen from the quick-entry block, the municipality switch, the
// transport weight, the delivery-note presets, the referenced document and the
// link to the booking or the entries a document came from.
#include "core/Anagrafiche.h"
#include "core/Calendario.h"
#include "core/Diritti.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/Variabili.h"
#include "customers/BloccoCliente.h"
#include "customers/F_SchedaAnagrafica.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/LatoEditing.h"
#include "documents/window/Letture.h"
#include "documents/window/PesoTrasporto.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Runtime.h"
#include "platform/db/Days.h"

namespace documents::window {

namespace {

// Colours keep red in the lowest byte, in the Windows order: 0x00C0C0FF is red 255 with green and
// blue 192.
constexpr int RossoChiaro = 0x00C0C0FF;
constexpr int Grigio = 0x00C0C0C0;
constexpr int Bianco = 0x00FFFFFF;

// Empties a combo's list and keeps its text (no Change is raised).
void SvuotaLista(ui::ComboBox* c)
{
    while (c->ListCount() > 0)
        c->RemoveItem(0);
}

// The chosen date comes back through a global text, and an empty one means that nothing was
// chosen. The optional dopo runs after a real choice; it serves fields whose Change handler does
// not mark the document as edited.
void Calendario(ui::TextBox* campo, const std::function<void()>& dopo = {})
{
    ui::Forms::get<core::F_Calendario>().Show(ui::vbModal);
    if (!core::DataSelezionataCalendario.isEmpty()) {
        campo->SetText(core::DataSelezionataCalendario);
        // Emptied once used, otherwise a calendar closed later without a choice would hand over
        // this date again.
        core::DataSelezionataCalendario.clear();
        if (dopo)
            dopo();
    }
}

}  // namespace

// This text is also a marker: SceltaDestinazione writes it when the operator still has to choose,
// and the combos' GotFocus compares the field with it. The leading spaces are part of the
// comparison.
const QString& LatoEditing::PromptSelezione()
{
    static const QString p = QString(14, QLatin1Char(' ')) + QStringLiteral("*** EFFETTUARE SELEZIONE ***");
    return p;
}

// ---- layout by type ------------------------------------------------------------

void LatoEditing::MostraPulsantiAvanzati(bool stato)
{
    // The layout common to the document types is set first, then the group that depends on stato,
    // and last the exceptions by type. The order matters because the later steps override the
    // earlier ones.
    w.confattin->SetVisible(false);
    w.agg_descrizione->SetVisible(true);
    w.Frame3->SetVisible(true);
    w.Frame5->SetVisible(true);
    w.ImpostaTitoloConversione();
    for (ui::Control* c : std::initializer_list<ui::Control*>{w.ScontoPerc, w.ScontoPerc2, w.Label32, w.Label21})
        c->SetVisible(true);
    w.StampaTotaleSuDDT->SetVisible(false);
    w.StampaPrezziSuDDT->SetVisible(false);
    w.fDatiAcc->SetVisible(true);
    w.ApriBolla->SetCaption(QStringLiteral("Dati Accomp. >>"));
    // Closes the accompanying data before the two buttons are hidden, so that they end up hidden
    // whatever the closing does to them. The type branches below then show ApriBolla again where
    // it applies.
    w.ChiudiBolla_Click();
    w.ApriBolla->SetVisible(false);
    w.ChiudiBolla->SetVisible(false);
    for (ui::Control* c : std::initializer_list<ui::Control*>{w.RicStr, w.LeggiDaNro, w.Aggiorna, w.ConvertiInFattura,
                                                             w.InOut, w.tabpag})
        c->SetVisible(stato);
    // Turning the advanced view off hides these three boxes, but turning it on does not show them:
    // they stay as they were.
    if (!stato) {
        w.NonStamparePrezziDoc->SetVisible(false);
        w.NonStampareQuantitaDoc->SetVisible(false);
        w.StampaTotaleQta->SetVisible(false);
    }
    const QString tipo = w.TipoDoc->Text();
    // A type not named here keeps the common layout, with no way into the accompanying data.
    if (tipo == QLatin1String("Fattura Accompagnatoria")) {
        w.ApriBolla->SetVisible(true);
    } else if (tipo == QLatin1String("Inventario")) {
        w.Frame3->SetVisible(false);
        w.Frame5->SetVisible(false);
    } else if (tipo == QLatin1String("Bolla")) {
        // On a delivery note the two DDT boxes take the place of the price and quantity ones,
        // which are hidden even in the advanced view.
        w.ApriBolla->SetVisible(true);
        w.StampaTotaleSuDDT->SetVisible(true);
        w.StampaPrezziSuDDT->SetVisible(true);
        w.NonStampareQuantitaDoc->SetVisible(false);
        w.NonStamparePrezziDoc->SetVisible(false);
    }
}

// ---- accompanying data, destination, carrier ------------------------------------

void LatoEditing::ApriBolla_Click()
{
    // The frame grows from the 2450 set at opening to make room for ParteBolla.
    w.Frame3->SetHeight(5335);
    w.ParteBolla->SetVisible(true);
    w.ApriBolla->SetVisible(false);
    w.ChiudiBolla->SetVisible(true);
    // Both handlers are called by hand so that the part just shown agrees with the current choice
    // of who transports and has its list of carriers ready.
    w.BoTrasportoaMezzo_Click();
    BoVettRagSociale_Change();
}

void LatoEditing::CaricaDestinazione()
{
    // Only the lists are rebuilt, from the earlier documents of the same customer; the text in the
    // two fields stays. Customer names are compared without trailing spaces and under a collation.
    SvuotaLista(w.BoDestRagSociale);
    SvuotaLista(w.BoDestIndirizzo);
    const QString cliente = w.RagSociale->Text();
    // Grouping under the same collation lists names that it holds equal just once. An empty name
    // is kept, as a choice of its own, and a null one is left out.
    for (const QVariantList& r : LeggiRighe(QStringLiteral("SELECT BoDestRagSociale FROM Testate WHERE rtrim(RagSociale) = "
                                                           "rtrim(?) COLLATE ONDARIS_NOCASE GROUP BY BoDestRagSociale COLLATE ONDARIS_NOCASE ORDER BY BoDestRagSociale COLLATE ONDARIS_NOCASE"),
                                            {cliente}))
        if (!r.value(0).isNull())
            w.BoDestRagSociale->AddItem(r.value(0).toString());
    // For addresses an empty value is left out as well as a null one.
    for (const QVariantList& r : LeggiRighe(QStringLiteral("SELECT BoDestIndirizzo FROM Testate WHERE rtrim(RagSociale) = "
                                                           "rtrim(?) COLLATE ONDARIS_NOCASE GROUP BY BoDestIndirizzo COLLATE ONDARIS_NOCASE ORDER BY BoDestIndirizzo COLLATE ONDARIS_NOCASE"),
                                            {cliente}))
        if (!Testo(r.value(0)).isEmpty())
            w.BoDestIndirizzo->AddItem(r.value(0).toString());
}

// Completes the destination from earlier documents, starting from either the name or the address.
// One match fills the rest at once; several leave the prompt in the other field, and the choice
// made there comes back here with SelezioneDestinazioneInCorso set. Without a customer nothing is
// done.
void LatoEditing::SceltaDestinazione(bool daNome)
{
    const QString cliente = w.RagSociale->Text();
    if (cliente.trimmed().isEmpty())
        return;
    // From here on the code speaks of the chosen field and the other one, so a single body serves
    // both directions.
    ui::ComboBox* scelto = daNome ? w.BoDestRagSociale : w.BoDestIndirizzo;
    ui::ComboBox* altro = daNome ? w.BoDestIndirizzo : w.BoDestRagSociale;
    // Column names cannot be bound as parameters and are put into the SQL text. They come from
    // these fixed strings, while what the operator typed is always bound.
    const QString campoScelto = daNome ? QStringLiteral("BoDestRagSociale") : QStringLiteral("BoDestIndirizzo");
    const QString campoAltro = daNome ? QStringLiteral("BoDestIndirizzo") : QStringLiteral("BoDestRagSociale");
    // The order counts: 0 is the name, 1 the address, and 2 to 4 are the three values read by tre.
    // Adding a column in front would shift them.
    const QString colonne = QStringLiteral("BoDestRagSociale, BoDestIndirizzo, BoDestCap, BoDestCitta, BoDestPr");
    auto tre = [&](const QVariantList& r) {
        w.BoDestCap->SetText(Testo(r.value(2)));
        w.BoDestCitta->SetText(Testo(r.value(3)));
        w.BoDestPr->SetText(Testo(r.value(4)));
    };
    // Second step: name and address are both known by now, so the search uses the pair.
    if (SelezioneDestinazioneInCorso) {
        const auto righe = LeggiRighe(QStringLiteral("SELECT %1 FROM Testate WHERE rtrim(RagSociale) = rtrim(?) COLLATE ONDARIS_NOCASE AND "
                                                     "rtrim(%2) = rtrim(?) COLLATE ONDARIS_NOCASE AND rtrim(%3) = rtrim(?) COLLATE ONDARIS_NOCASE ORDER BY DataDoc, NroDoc")
                                          .arg(colonne, campoAltro, campoScelto),
                                      {cliente, altro->Text(), scelto->Text()});
        if (righe.empty())
            return;
        // Rows are in order of date and number, so the last one is the most recent document, and
        // its data are taken.
        const QVariantList& r = righe.back();
        // An address or name already in the field is kept; it is filled in just when blank.
        if (altro->Text().trimmed().isEmpty())
            altro->SetText(Testo(r.value(daNome ? 1 : 0)));
        tre(r);
        return;
    }
    const QString scelta = scelto->Text();
    const QString condizione = QStringLiteral("WHERE rtrim(RagSociale) = rtrim(?) COLLATE ONDARIS_NOCASE AND rtrim(%1) = rtrim(?) COLLATE ONDARIS_NOCASE").arg(campoScelto);
    const auto righe = LeggiRighe(QStringLiteral("SELECT %1 FROM Testate %2 ORDER BY DataDoc, NroDoc").arg(colonne, condizione),
                                  {cliente, scelta});
    // Leaves before anything is cleared, so a destination not used before does not lose what was
    // typed around it.
    if (righe.empty())
        return;
    // The other list is narrowed to the values found together with this choice. The previous
    // destination is emptied first, so that its postcode or town cannot stay beside the new one.
    SvuotaLista(altro);
    altro->SetText(QString());
    w.BoDestCap->SetText(QString());
    w.BoDestCitta->SetText(QString());
    w.BoDestPr->SetText(QString());
    const auto gruppi = LeggiRighe(QStringLiteral("SELECT %1 FROM Testate %2 GROUP BY %1 ORDER BY %1").arg(campoAltro, condizione),
                                   {cliente, scelta});
    for (const QVariantList& g : gruppi) {
        if (g.value(0).isNull() || (daNome && Testo(g.value(0)).isEmpty()))
            continue;  // an empty name is listed, an empty address is not
        altro->AddItem(Testo(g.value(0)));
    }
    // A name used with one address gets that address, postcode, town and province from its latest
    // document. A name used with "Via Roma 1" and "Via Po 3" gets both in the list and the prompt
    // in the field, since either could be meant.
    if (gruppi.size() == 1) {
        const QVariantList& r = righe.back();
        altro->SetText(Testo(r.value(daNome ? 1 : 0)));
        tre(r);
    } else {
        altro->SetText(PromptSelezione());
    }
}

void LatoEditing::BoDestRagSociale_Click() { SceltaDestinazione(true); }
void LatoEditing::BoDestIndirizzo_Click() { SceltaDestinazione(false); }

// Suggests up to ten carriers from the typed text onwards in sort order. It is not a prefix
// search: after "Ros" the list may hold "Rossi" and then "Sala".
void LatoEditing::BoVettRagSociale_Change()
{
    const auto righe = LeggiRighe(QStringLiteral("SELECT BoVettRagSociale FROM Testate WHERE BoVettRagSociale >= ? "
                                                 "GROUP BY BoVettRagSociale ORDER BY BoVettRagSociale LIMIT 10"),
                                  {w.BoVettRagSociale->Text()});
    // When nothing follows the typed text, the previous suggestions stay. In the other case the
    // list is replaced and the typed text is kept.
    if (righe.empty())
        return;
    SvuotaLista(w.BoVettRagSociale);
    for (const QVariantList& r : righe)
        w.BoVettRagSociale->AddItem(Testo(r.value(0)));
}

// A carrier has no table of its own here: its address is taken from the most recent document that
// used it. The name is rewritten as it was stored there.
void LatoEditing::BoVettRagSociale_Click()
{
    const auto righe = LeggiRighe(QStringLiteral("SELECT BoVettRagSociale, BoVettIndirizzo, BoVettCap, BoVettCitta, BoVettPr "
                                                 "FROM Testate WHERE rtrim(BoVettRagSociale) = rtrim(?) COLLATE ONDARIS_NOCASE ORDER BY DataDoc, NroDoc"),
                                  {w.BoVettRagSociale->Text()});
    if (righe.empty())
        return;
    const QVariantList& r = righe.back();
    w.BoVettRagSociale->SetText(Testo(r.value(0)));
    w.BoVettIndirizzo->SetText(Testo(r.value(1)));
    w.BoVettCap->SetText(Testo(r.value(2)));
    w.BoVettCitta->SetText(Testo(r.value(3)));
    w.BoVettPr->SetText(Testo(r.value(4)));
}

// ---- payment terms, paid state, bank coordinates --------------------------------

void LatoEditing::CaricaDatiBanca()
{
    // The company's own coordinates come from the first configuration row. Without a row the boxes
    // are left untouched, and if they are blank Command7_Click reports that they are not
    // configured.
    const auto righe = LeggiRighe(
        QStringLiteral("SELECT Banca, Cab, Iban, Abi, Cin, CC, Agenzia FROM Configurazioni ORDER BY Indice LIMIT 1"));
    if (righe.empty())
        return;
    const QVariantList& r = righe.front();
    // The boxes stand in the order of the SELECT columns and are filled by position, so the two
    // lists must change together.
    ui::TextBox* caselle[] = {w.MBanca, w.MCab, w.MIban, w.MAbi, w.MCin, w.MCC, w.MAgenzia};
    for (int i = 0; i < 7; ++i)
        caselle[i]->SetText(Testo(r.value(i)));  // a value never set reads as ""
}

void LatoEditing::LeggiPagamenti()
{
    // Reloads the choices and keeps the payment already written in the field.
    SvuotaLista(w.Pagamento);
    for (const QVariantList& r : LeggiRighe(QStringLiteral(
             "SELECT DescrizionePagamento FROM TabellaPagamenti ORDER BY DescrizionePagamento")))
        w.Pagamento->AddItem(Testo(r.value(0)));
}

void LatoEditing::ColoraPagamento()
{
    // Tells by colour whether the payment is in the table. The comparison is exact, and a text not
    // found is accepted all the same, with a white background.
    const bool trovato =
        !LeggiRighe(QStringLiteral("SELECT DescrizionePagamento FROM TabellaPagamenti WHERE DescrizionePagamento = ?"),
                    {w.Pagamento->Text()})
             .empty();
    w.Pagamento->SetBackColor(trovato ? 0x00C0E0FF : Bianco);
}

void LatoEditing::Pagamento_Change()
{
    w.DocumentoModificato = true;
    VerificaOperazioniCollegate = true;
}

// Choosing from the list does not raise Change, so its work is called from here. The colour needs
// a query and is refreshed on a choice and on leaving the field, not at each key.
void LatoEditing::Pagamento_Click()
{
    Pagamento_Change();
    ColoraPagamento();
}

void LatoEditing::Pagato_Click()
{
    w.DocumentoModificato = true;
    if (w.Pagato->Value() == ui::vbChecked) {
        w.SaldatoInData->SetEnabled(true);
        w.SaldatoInData->SetBackColor(Bianco);
        // Today is proposed when there is no valid date, so a payment date already present
        // survives a new click. Removing the tick empties the date and locks the field.
        if (!core::EData(w.SaldatoInData->Text()))
            w.SaldatoInData->SetText(core::TestoData(ui::Clock::Today()));
    } else {
        w.SaldatoInData->SetBackColor(Grigio);
        w.SaldatoInData->SetEnabled(false);
        w.SaldatoInData->SetText(QString());
    }
}

namespace {

// Ties a bank field of the document to the preview box that holds the configured value. The
// pointers own nothing.
struct CoppiaBanca {
    ui::TextBox* campo;
    ui::TextBox* anteprima;
};

}  // namespace

// Shows the configured coordinates beside the button while the mouse is over it, and prepares what
// a click will do. With no coordinates configured nothing appears.
void LatoEditing::Command7_MouseMove()
{
    const std::vector<CoppiaBanca> coppie{{w.Banca, w.MBanca}, {w.Cab, w.MCab}, {w.abi, w.MAbi}, {w.Cin, w.MCin},
                                          {w.NroCC, w.MCC},    {w.Iban, w.MIban}, {w.Agenzia, w.MAgenzia}};
    bool vuote = true;
    for (const auto& c : coppie)
        vuote = vuote && c.anteprima->Text().trimmed().isEmpty();
    if (vuote)
        return;
    // Just above the button, its right edge at the button's: the button's
    // place within the bank frame, within the header, within the window.
    w.CoordinateBanca->SetLeft(w.Command7->Left() + w.Command7->Width() - w.CoordinateBanca->Width() +
                               w.FrameBanca->Left() + w.Frame3->Left());
    w.CoordinateBanca->SetTop(w.Command7->Top() - w.CoordinateBanca->Height() + w.FrameBanca->Top() + w.Frame3->Top());
    // If a field differs from its box, spaces at the ends aside, the preview opens and the caption
    // "<" announces a copy into the document. If they agree, "c" announces that the click will
    // clear the fields.
    bool diverse = false;
    for (const auto& c : coppie)
        diverse = diverse || c.campo->Text().trimmed() != c.anteprima->Text().trimmed();
    if (diverse) {
        w.CoordinateBanca->ZOrder(0);
        w.CoordinateBanca->SetVisible(true);
        // The timer hides the preview after 250 ms, and a further movement over the button shows
        // it again.
        w.TimerBanca->SetEnabled(true);
        w.Command7->SetCaption(QStringLiteral("<"));
    } else {
        w.Command7->SetCaption(QStringLiteral("c"));
    }
}

void LatoEditing::Command7_Click()
{
    const std::vector<CoppiaBanca> coppie{{w.Banca, w.MBanca}, {w.Cab, w.MCab}, {w.Iban, w.MIban}, {w.abi, w.MAbi},
                                          {w.Cin, w.MCin},     {w.NroCC, w.MCC}, {w.Agenzia, w.MAgenzia}};
    // The visible preview decides the action: when open, the configured values are copied into the
    // document; when closed, the same fields are emptied. It must be read before the last line
    // hides it.
    const bool anteprima = w.CoordinateBanca->Visible();
    bool vuote = true;
    for (const auto& c : coppie) {
        c.campo->SetText(anteprima ? c.anteprima->Text() : QString());
        vuote = vuote && c.anteprima->Text().trimmed().isEmpty();
    }
    if (vuote)
        ui::MsgBox(QStringLiteral("immissione veloce coordinate bancarie: non configurato.") + QChar(13) +
                       QStringLiteral("      da configurare in: CONFIG -> INTESTAZIONE "),
                   ui::vbOKOnly + ui::vbInformation);
    w.CoordinateBanca->SetVisible(false);
}

// ---- customer -------------------------------------------------------------------

void LatoEditing::SvuotaGruppoCliente()
{
    // Empties what belongs to a customer, from address to payment, bank, discounts, destination
    // and carrier. RagSociale is left out on purpose, since the callers still need the name. The
    // list mixes text boxes and combos, hence the casts; the drop-down lists are not touched.
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             w.CodiceCliente, w.CodCliFor, w.Indirizzo, w.Cap, w.Citta, w.Provincia, w.Piva, w.CliForVar1, w.CodFis,
             w.Annotazioni, w.Pagamento, w.Banca, w.Cab, w.abi, w.Cin, w.NroCC, w.Iban, w.Agenzia, w.ScontoPerc,
             w.ScontoPerc2, w.BoDestRagSociale, w.BoDestIndirizzo, w.BoDestCap, w.BoDestCitta, w.BoDestPr,
             w.BoVettRagSociale, w.BoVettIndirizzo, w.BoVettCap, w.BoVettCitta, w.BoVettPr}) {
        if (auto* t = dynamic_cast<ui::TextBox*>(c))
            t->SetText(QString());
        else if (auto* k = dynamic_cast<ui::ComboBox*>(c))
            k->SetText(QString());
    }
}

void LatoEditing::PrimaDellaRicerca()
{
    // The first search after a loaded customer removes that customer's data. The flag is lowered
    // at once, so later searches do not wipe what the operator has since typed by hand.
    if (ClienteCaricato) {
        ClienteCaricato = false;
        SvuotaGruppoCliente();
    }
}

void LatoEditing::RagioneSocialeScelta()
{
    w.DocumentoModificato = true;
    VerificaOperazioniCollegate = true;
    // Lowered until a record is found. For a name not in the registry it stays down, so the data
    // typed by hand are kept at the next search.
    ClienteCaricato = false;
    const auto schede = LeggiRighe(
        QStringLiteral("SELECT RagSociale, Indirizzo, Cap, Comune, Provincia, Piva, CodiceFiscale, Indice, CodiceAnagrafica "
                       "FROM TabellaAnagrafiche WHERE rtrim(RagSociale) = rtrim(?) COLLATE ONDARIS_NOCASE ORDER BY Indice"),
        {w.RagSociale->Text()});
    if (!schede.empty()) {
        // Lives to the end of this block, so the quick-entry block is suspended while the fields
        // are rewritten and resumes before the destinations are loaded.
        customers::BloccoCliente::Sospensione s(*w.Blocco);
        // Payment, bank, discounts and destination are not among the columns read, and without
        // this they would remain from the previous customer.
        SvuotaGruppoCliente();
        // When several records share the name, the one with the highest Indice is used.
        const QVariantList& r = schede.back();
        w.RagSociale->SetText(Testo(r.value(0)));
        w.Indirizzo->SetText(Testo(r.value(1)));
        w.Cap->SetText(Testo(r.value(2)));
        w.Citta->SetText(Testo(r.value(3)));
        w.Provincia->SetText(Testo(r.value(4)));
        w.Piva->SetText(Testo(r.value(5)));
        w.CodFis->SetText(Testo(r.value(6)));
        // Two different codes: CodCliFor takes the record's Indice, CodiceCliente its
        // CodiceAnagrafica.
        w.CodCliFor->SetText(Testo(r.value(7)));
        w.CodiceCliente->SetText(Testo(r.value(8)));
        ClienteCaricato = true;
    }
    w.CaricaDestinazione();
    const QString t = w.RagSociale->Text();
    // Names longer than 40 characters can be read in full in the tooltip; a shorter one removes
    // the tooltip of the previous customer.
    w.RagSociale->SetToolTipText(t.size() > 40 ? t : QString());
}

void LatoEditing::Piva_LostFocus()
{
    // A warning and nothing more: the number stays as typed and the focus is free to move on.
    if (!core::ControllaPartitaIva(w.Piva->Text()))
        ui::MsgBox(QStringLiteral("Controllare Partita Iva"), ui::vbOKOnly + ui::vbExclamation);
}

void LatoEditing::CodFis_LostFocus()
{
    // The check returns the text of the problem, empty if there is none. Codes up to 11 characters
    // are not reported, because companies use an 11-digit number as their tax code.
    const QString m = core::ControllaCodiceFiscale(w.CodFis->Text());
    if (w.CodFis->Text().size() > 11 && !m.isEmpty())
        ui::MsgBox(m, ui::vbOKOnly + ui::vbExclamation);
}

void LatoEditing::CaricaDest_Click()
{
    w.BoDestRagSociale->SetText(w.RagSociale->Text());
    w.BoDestIndirizzo->SetText(w.Indirizzo->Text());
    w.BoDestCap->SetText(w.Cap->Text());
    w.BoDestCitta->SetText(w.Citta->Text());
    w.BoDestPr->SetText(w.Provincia->Text());
}

// Clears the destination and then reloads the lists, since SceltaDestinazione may have narrowed
// one of them to the values of a single choice.
void LatoEditing::c_Click()
{
    for (ui::ComboBox* k : {w.BoDestRagSociale, w.BoDestIndirizzo})
        k->SetText(QString());
    for (ui::TextBox* t : {w.BoDestCap, w.BoDestCitta, w.BoDestPr})
        t->SetText(QString());
    w.CaricaDestinazione();
}

void LatoEditing::SNcomuni_Click()
{
    // Reverses the underline and the stored value together, so that the next opening finds the
    // same state: 1 with the underline for help off, 0 without it for help on.
    if (w.SNcomuni->FontUnderline()) {
        core::ScriviVariabileNumerica(QStringLiteral("Doc_SNcomuni"), 0);
        w.SNcomuni->SetFontUnderline(false);
        w.SNcomuni->SetToolTipText(QStringLiteral("FUNZIONE AIUTO ABILITATA"));
    } else {
        core::ScriviVariabileNumerica(QStringLiteral("Doc_SNcomuni"), 1);
        w.SNcomuni->SetFontUnderline(true);
        w.SNcomuni->SetToolTipText(QStringLiteral("FUNZIONE AIUTO DISABILITATA"));
    }
    ui::Beep();
}

// ---- transport weight -------------------------------------------------------------

void LatoEditing::CalcolaPesoOAltro_Click()
{
    // Adds up the weights of the articles in the grid and decides by the units found: none gives a
    // message, one fills the weight field, several can become a row of the document. Row 0 of the
    // grid is the heading, so the rows start at 1.
    ui::FlexGrid* g = w.RigheFatt;
    bool avviso = false;
    if (g->Rows() > 1) {
        std::vector<RigaPeso> righe;
        for (int r = 1; r < g->Rows(); ++r)
            righe.push_back({Cella(r, col::CodProdotto), Cella(r, col::Qta)});
        const EsitoPeso e = CalcolaPesoDaArchivio(righe);
        // Kept apart from the outcome by unit, because a total can be found while some of the
        // articles have no weight.
        avviso = e.senzaPeso;
        if (e.unita.isEmpty()) {
            ui::MsgBox(QStringLiteral("Non è stato associato nessun peso nelle anagrafiche degli articoli presenti nel documento"),
                       ui::vbOKOnly);
        } else if (e.unita.size() == 1) {
            w.BoPeso->SetText(e.Testo());
        } else if (ui::MsgBox(QStringLiteral("Sono Presenti più unità di misure ") + QChar(13) +
                                  QStringLiteral("Inserire il risultato come riga aggiuntiva al documento? "),
                              ui::vbYesNo) == ui::vbYes) {
            AggiungiRiga_Click();
            AggiungiRiga_Click();
            // Rows is read after the two calls above, so the text lands in the row that is last at
            // this point.
            g->SetTextMatrix(g->Rows() - 1, col::Descrizione, QStringLiteral("Peso: ") + e.Testo());
            // One field cannot hold totals in different units, so it is emptied once they are
            // written in the row.
            w.BoPeso->SetText(QString());
        }
    }
    // Written in every case, so a warning left by an earlier calculation goes away when it no
    // longer applies.
    w.Messaggio->SetCaption(avviso ? QStringLiteral("Attenzione! Ci sono articoli senza il peso valorizzato") : QString());
    w.BoPeso->SetSelStart(int(w.BoPeso->Text().size()));
    w.BoPeso->SetFocus();
}

// ---- link to the booking or the entries -----------------------------------------

void LatoEditing::Cerca_Click()
{
    // The booking and the entries are the bookings right's windows.
    if (!core::HaDiritto(core::Diritto::Prenotazioni))
        return;
    // Compared in capitals, so "Ingresso" from the list matches. Another type, or an empty one,
    // ends here.
    const QString tipo = w.TipoPrenotazioneRiferimento->Text().toUpper();
    const bool prenotazione = tipo == QLatin1String("PRENOTAZIONE SPIAGGIA");
    if (!prenotazione && tipo != QLatin1String("INGRESSO"))
        return;
    // A positive number and a valid date are asked for both kinds of link, although the entries
    // are then opened by date alone.
    const double numero = core::Val(w.NumeroPrenotazioneRiferimento->Text());
    const QDate data = core::DataDaTesto(w.DataPrenotazioneRiferimento->Text());
    if (numero <= 0 || !data.isValid())
        return;
    if (prenotazione) {
        // The number is searched within one day, from its start up to the start of the next, and
        // the lowest Indice is taken if there are several.
        const auto righe = LeggiRighe(QStringLiteral("SELECT Indice FROM TabellaPrenotazioniSpiaggia WHERE "
                                                     "NumeroPrenotazione = ? AND DataPrenotazione >= ? AND "
                                                     "DataPrenotazione < ? ORDER BY Indice"),
                                      {qint64(numero), db::dayBound(data), db::dayBound(data.addDays(1))});
        if (righe.empty())
            return;
        // The booking window open with unsaved changes asks about them first; kept open, nothing happens.
        if (ui::Form* f = ui::Forms::byName(QStringLiteral("F_PrenotazioneSpiaggia")))
            if (!f->Unload())
                return;
        // MostraPrenotazione takes no argument: the booking to open travels in this global, which
        // has to be set before the call.
        core::IndicePrenotazioneDaAprire = righe.front().value(0).toInt();
        if (customers::MostraPrenotazione)
            customers::MostraPrenotazione();
        return;
    }
    if (ApriIngressiDelGiorno)
        ApriIngressiDelGiorno(w.DataPrenotazioneRiferimento->Text());
}

// The edit is marked by hand because the date and number fields mark it on key presses, which
// setting the text does not raise.
void LatoEditing::ClsNominativo_Click()
{
    w.DataPrenotazioneRiferimento->SetText(QString());
    w.NumeroPrenotazioneRiferimento->SetText(QString());
    w.TipoPrenotazioneRiferimento->SetText(QString());
    w.DocumentoModificato = true;
}

// ---- wiring ---------------------------------------------------------------------

void LatoEditing::CollegaTestata()
{
    // The two small functions do the same thing for events with different arguments: segna for
    // Change and Click, segnaTasto for the key events.
    auto segna = [this] { w.DocumentoModificato = true; };
    auto segnaTasto = [this](int&, int) { w.DocumentoModificato = true; };
    // Turns a typed point (46) into a comma (44), the Italian decimal sign, so 12.5 is entered as
    // 12,5.
    auto virgola = [](int& a) {
        if (a == 46)
            a = 44;
    };
    // Builds a handler that moves to the given control on Enter. The key is set to 0 so that it is
    // not handled again; if the target is hidden or disabled, the key passes unchanged.
    auto invio = [](ui::Control* dove) {
        return [dove](int& k, int) {
            if (k == ui::vbKeyReturn && dove->Visible() && dove->Enabled()) {
                k = 0;
                dove->SetFocus();
            }
        };
    };

    w.ApriBolla->Click = [this] { ApriBolla_Click(); };
    w.ChiudiBolla->Click = [this] { w.ChiudiBolla_Click(); };
    // Filled when still empty, so wiring the window again would not double the entries.
    if (w.BoTrasportoaMezzo->ListCount() == 0)
        for (const char* v : {"Cedente", "Cessionario", "Vettore"})
            w.BoTrasportoaMezzo->AddItem(QString::fromLatin1(v));
    // A choice from a list is an edit as typing is (the list fires Click, not Change).
    w.BoTrasportoaMezzo->Click = [this] {
        w.DocumentoModificato = true;
        w.BoTrasportoaMezzo_Click();
    };
    // Covers a value typed rather than picked from the list.
    w.BoTrasportoaMezzo->LostFocus = [this] { w.BoTrasportoaMezzo_Click(); };
    w.BoTrasportoaMezzo->Change = segna;  // a change of who transports is an edit like the others
    w.BoDataTrasporto->SetMaxLength(10);
    w.BoDataTrasporto->Change = segna;
    w.BoDataTrasporto->KeyUp = segnaTasto;
    // An empty date gets today's on entry, and the whole text is selected so that typing replaces
    // it.
    w.BoDataTrasporto->GotFocus = [this] {
        if (w.BoDataTrasporto->Text().isEmpty())
            w.BoDataTrasporto->SetText(core::TestoData(ui::Clock::Today()));
        w.BoDataTrasporto->SetSelStart(0);
        w.BoDataTrasporto->SetSelLength(int(w.BoDataTrasporto->Text().size()));
    };
    // A text that is no date is replaced with today's; an empty field may stay empty.
    w.BoDataTrasporto->LostFocus = [this] {
        const QString t = w.BoDataTrasporto->Text();
        if (!t.isEmpty() && !core::EData(t))
            w.BoDataTrasporto->SetText(core::TestoData(ui::Clock::Today()));
    };
    w.BoDataTrasporto->DblClick = [this] { Calendario(w.BoDataTrasporto); };
    w.BoOraTrasporto->SetMaxLength(10);
    w.BoOraTrasporto->Change = segna;
    w.BoOraTrasporto->KeyUp = segnaTasto;
    w.BoOraTrasporto->GotFocus = [this] {
        if (w.BoOraTrasporto->Text().isEmpty())
            w.BoOraTrasporto->SetText(ui::Clock::Time().toString(QStringLiteral("HH:mm")));
        w.BoOraTrasporto->SetSelStart(0);
        w.BoOraTrasporto->SetSelLength(int(w.BoOraTrasporto->Text().size()));
    };
    for (ui::TextBox* t : {w.BoCausale, w.BoAspetto, w.BoNrColli, w.BoPorto, w.BoVettIndirizzo, w.BoVettCitta,
                           w.BoDestCitta}) {
        t->SetMaxLength(50);
        t->Change = segna;
    }
    w.BoPeso->SetMaxLength(50);
    w.BoPeso->KeyDown = segnaTasto;
    w.BoNrColli->KeyPress = virgola;
    w.BoPeso->KeyPress = virgola;
    for (ui::TextBox* t : {w.BoDestCap, w.BoVettCap}) {
        t->SetMaxLength(5);
        t->Change = segna;
    }
    for (ui::TextBox* t : {w.BoDestPr, w.BoVettPr}) {
        t->SetMaxLength(4);
        t->Change = segna;
    }
    w.BoDestRagSociale->Change = segna;
    w.BoDestIndirizzo->Change = segna;
    w.BoDestRagSociale->Click = [this] {
        w.DocumentoModificato = true;
        BoDestRagSociale_Click();
    };
    w.BoDestIndirizzo->Click = [this] {
        w.DocumentoModificato = true;
        BoDestIndirizzo_Click();
    };
    for (ui::ComboBox* k : {w.BoDestRagSociale, w.BoDestIndirizzo}) {
        // The prompt still in the field means that the other field was chosen first and had
        // several matches. The flag is taken on entry, because by the time of the Click the prompt
        // has been replaced by the choice.
        k->GotFocus = [this, k] { SelezioneDestinazioneInCorso = k->Text() == PromptSelezione(); };
        // The text is rewritten only if it really has spaces at its ends: setting it raises
        // Change, which would mark an untouched document as edited.
        k->LostFocus = [k] {
            if (k->Text() != k->Text().trimmed())
                k->SetText(k->Text().trimmed());
        };
    }
    // Change here refreshes the suggestions and does not mark an edit, so typing is marked by
    // KeyUp and a choice by Click.
    w.BoVettRagSociale->Change = [this] { BoVettRagSociale_Change(); };
    w.BoVettRagSociale->Click = [this] {
        w.DocumentoModificato = true;
        BoVettRagSociale_Click();
    };
    w.BoVettRagSociale->KeyUp = segnaTasto;
    w.Annotazioni->SetMaxLength(120);
    w.Annotazioni->Change = segna;
    w.Annotazioni->KeyDown = invio(w.Pagamento);
    // These buttons just write the text; the Change handler of the field they fill marks the edit.
    w.Command10->Click = [this] { w.BoCausale->SetText(QStringLiteral("VENDITA")); };
    w.Command11->Click = [this] { w.BoCausale->SetText(QStringLiteral("CONTO RIPARAZIONE")); };
    w.Command13->Click = [this] { w.BoCausale->SetText(QStringLiteral("CONTO LAVORAZIONE")); };
    w.Command3->Click = [this] { w.BoCausale->SetText(QStringLiteral("RESO")); };
    w.Command4->Click = [this] { w.BoPorto->SetText(QStringLiteral("Franco")); };
    w.Command5->Click = [this] { w.BoPorto->SetText(QStringLiteral("Assegnato")); };
    w.CalcolaPesoOAltro->Click = [this] { CalcolaPesoOAltro_Click(); };
    w.CaricaDest->Click = [this] { CaricaDest_Click(); };
    w.c->Click = [this] { c_Click(); };

    // Payment and bank.
    w.Pagamento->Change = [this] { Pagamento_Change(); };
    w.Pagamento->Click = [this] { Pagamento_Click(); };
    w.Pagamento->LostFocus = [this] { ColoraPagamento(); };
    w.Pagamento->KeyDown = invio(w.RigheFatt);
    w.Pagato->Click = [this] { Pagato_Click(); };
    // Keeps the caption in step with what the button offers: "<" to fill in when the bank is
    // blank, "c" to clear when it is not.
    w.Banca->Change = [this] {
        w.DocumentoModificato = true;
        w.Command7->SetCaption(w.Banca->Text().trimmed().isEmpty() ? QStringLiteral("<") : QStringLiteral("c"));
    };
    for (ui::TextBox* t : {w.Cab, w.abi, w.Cin, w.NroCC, w.Agenzia, w.Iban})
        t->Change = segna;  // the IBAN too: a change typed there is not lost on leaving
    // The preview's boxes take the limits of the fields they fill.
    for (ui::TextBox* t : {w.Cin, w.MCin}) {
        t->SetMaxLength(1);
        t->SetAlignment(ui::vbCenter);
    }
    w.NroCC->SetMaxLength(20);
    w.MCC->SetMaxLength(20);
    for (ui::TextBox* t : {w.Banca, w.Cab, w.abi, w.Iban, w.Agenzia, w.MBanca, w.MCab, w.MAbi, w.MIban, w.MAgenzia})
        t->SetMaxLength(50);
    // Enter walks the bank fields in this order and ends in Agenzia, which has its own handler
    // because it can lead to two places.
    w.Banca->KeyDown = invio(w.Cab);
    w.Cab->KeyDown = invio(w.abi);
    w.abi->KeyDown = invio(w.Cin);
    w.Cin->KeyDown = invio(w.NroCC);
    w.NroCC->KeyDown = invio(w.Iban);
    w.Iban->KeyDown = invio(w.Agenzia);
    w.Agenzia->KeyDown = [this](int& k, int) {
        if (k != ui::vbKeyReturn)
            return;
        k = 0;
        // The discount may be hidden, in which case the focus goes straight to the rows.
        if (w.ScontoPerc->Visible())
            w.ScontoPerc->SetFocus();
        else
            w.RigheFatt->SetFocus();
    };
    w.Command7->MouseMove = [this](int, int, double, double) { Command7_MouseMove(); };
    w.Command7->Click = [this] { Command7_Click(); };
    w.TimerBanca->SetInterval(250);
    w.TimerBanca->SetEnabled(false);
    // Works once for each start: Command7_MouseMove turns the timer on and the tick turns it off
    // again.
    w.TimerBanca->Tick = [this] {
        w.CoordinateBanca->SetVisible(false);
        w.TimerBanca->SetEnabled(false);
    };

    // Customer.
    w.Blocco->PrimaDellaRicercaRagSociale = [this] { PrimaDellaRicerca(); };
    w.Blocco->RagioneSocialeScelta = [this](const QString&) {
        w.DocumentoModificato = true;
        RagioneSocialeScelta();
    };
    // Asked anew at each call, so a click on SNcomuni takes effect at once.
    w.Blocco->ComuniAttivi = [this] { return !w.SNcomuni->FontUnderline(); };
    w.Blocco->ClienteCaricato = [] { return true; };  // no existence question in documents
    w.Blocco->Modificato = segna;
    w.RagSociale->KeyUp = segnaTasto;
    w.Indirizzo->Change = segna;
    w.Indirizzo->KeyDown = invio(w.Cap);
    // A new text takes away the red of the previous check until KeyUp or LostFocus judges it
    // again.
    w.Piva->Change = [this] {
        w.DocumentoModificato = true;
        w.Piva->SetBackColor(ui::vbWindowBackground);
    };
    w.Piva->KeyDown = invio(w.CodFis);
    // Checked at exactly 11 characters, the length of an Italian VAT number, so a number still
    // being typed is not coloured.
    w.Piva->KeyUp = [this](int&, int) {
        if (w.Piva->Text().size() == 11 && !core::ControllaPartitaIva(w.Piva->Text()))
            w.Piva->SetBackColor(RossoChiaro);
    };
    w.Piva->LostFocus = [this] { Piva_LostFocus(); };
    w.Piva->GotFocus = [this] { w.COMUNE_NascondiProposti(); };
    w.CodFis->Change = [this] {
        w.DocumentoModificato = true;
        w.CodFis->SetBackColor(ui::vbWindowBackground);
    };
    w.CodFis->KeyDown = invio(w.Annotazioni);
    // Checked at 16 characters, the full length of a personal tax code, for the same reason.
    w.CodFis->KeyUp = [this](int&, int) {
        if (w.CodFis->Text().size() == 16 && !core::ControllaCodiceFiscale(w.CodFis->Text()).isEmpty())
            w.CodFis->SetBackColor(RossoChiaro);
    };
    w.CodFis->LostFocus = [this] { CodFis_LostFocus(); };
    w.SNcomuni->Click = [this] { SNcomuni_Click(); };

    // Referenced document (a change of its type is an edit too).
    if (w.RifTipoDoc->ListCount() == 0)
        for (const char* v : {"Fattura", "Fattura Acc.", "D.D.T.", "Nota Credito", "Nota Debito"})
            w.RifTipoDoc->AddItem(QString::fromLatin1(v));
    w.RifTipoDoc->Change = segna;
    w.RifTipoDoc->Click = segna;
    w.RifTipoDoc->KeyUp = [this](int& k, int) {
        if (k == ui::vbKeyReturn)
            w.RifDataDoc->SetFocus();
    };
    // The combo gets no length limit like the text boxes, so a longer text is cut to 50 on
    // leaving.
    w.RifTipoDoc->LostFocus = [this] {
        if (w.RifTipoDoc->Text().size() > 50)
            w.RifTipoDoc->SetText(w.RifTipoDoc->Text().left(50));
    };
    w.RifDataDoc->Change = segna;
    w.RifDataDoc->DblClick = [this] { Calendario(w.RifDataDoc); };
    // Enter goes from the date to the number and from there to the Registra button.
    w.RifDataDoc->KeyDown = invio(w.RifNroDoc);
    w.RifDataDoc->LostFocus = [this] {
        QString t = w.RifDataDoc->Text();
        // Takes the text by reference and may rewrite it, so the field is set again from t before
        // the validity test.
        core::ControllaData(t);
        w.RifDataDoc->SetText(t);
        w.RifDataDoc->SetBackColor(ui::vbWindowBackground);
        // A date still not valid is removed and the field turns red; leaving it again empty or
        // with a valid date restores the normal colour, set just above.
        if (!t.isEmpty() && !core::EData(t)) {
            w.RifDataDoc->SetText(QString());
            w.RifDataDoc->SetBackColor(0x008080FF);
        }
    };
    w.RifNroDoc->Change = segna;
    w.RifNroDoc->KeyDown = invio(w.Registra);
    w.RifNroDoc->LostFocus = [this] {
        const QString t = w.RifNroDoc->Text();
        if (t.isEmpty())
            return;
        const double v = core::Val(t);
        // The number is rewritten in its plain form, and zero or less empties the field.
        w.RifNroDoc->SetText(v > 0 ? core::TestoNumero(v) : QString());
    };

    // Link to the booking or the entries.
    if (w.TipoPrenotazioneRiferimento->ListCount() == 0)
        for (const char* v : {"Prenotazione Spiaggia", "Ingresso"})
            w.TipoPrenotazioneRiferimento->AddItem(QString::fromLatin1(v));
    w.TipoPrenotazioneRiferimento->Change = segna;
    w.TipoPrenotazioneRiferimento->Click = segna;
    // The edit is marked on key presses and not on Change, so the tidying done by LostFocus does
    // not count as one.
    w.DataPrenotazioneRiferimento->KeyPress = [this](int&) { w.DocumentoModificato = true; };
    w.DataPrenotazioneRiferimento->DblClick = [this] {
        // The calendar sets the text without a key press, so the edit is marked through the second
        // argument, and only if a date was chosen.
        Calendario(w.DataPrenotazioneRiferimento, [this] { w.DocumentoModificato = true; });
    };
    w.DataPrenotazioneRiferimento->LostFocus = [this] {
        QString t = w.DataPrenotazioneRiferimento->Text();
        core::ControllaData(t);
        // A text that is no valid date is dropped, with no colour to show it.
        w.DataPrenotazioneRiferimento->SetText(core::EData(t) ? t : QString());
    };
    w.NumeroPrenotazioneRiferimento->KeyPress = [this](int&) { w.DocumentoModificato = true; };
    w.NumeroPrenotazioneRiferimento->LostFocus = [this] {
        // A text that is no number of the field stays as typed: the save refuses it.
        const QString t = w.NumeroPrenotazioneRiferimento->Text();
        qint64 v = 0;
        // Accepts whole numbers from 0 to LongMassimo. Zero stands for no link and empties the
        // field; another accepted number is rewritten in plain digits.
        if (core::InteroAmmesso(t, 0, core::LongMassimo, &v))
            w.NumeroPrenotazioneRiferimento->SetText(v == 0 ? QString() : QString::number(v));
        else if (t.trimmed().isEmpty())
            w.NumeroPrenotazioneRiferimento->SetText(QString());
    };
    w.ClsNominativo->Click = [this] { ClsNominativo_Click(); };
    w.Cerca->Click = [this] { Cerca_Click(); };
}

}  // namespace documents::window
