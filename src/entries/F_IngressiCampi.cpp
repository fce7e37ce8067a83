// The entry fields of F_Ingressi: typing rules, the entry price list, the
// record as the fields hold it, its checks, loading and saving.

#include "entries/F_Ingressi.h"

#include "core/Calendario.h"
#include "core/ConnessioneTenuta.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/MessaggioBox.h"
#include "core/ImportiAmmessi.h"
#include "core/Numeri.h"
#include "entries/CampiIngresso.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "prices/Finestre.h"

#include <cmath>

namespace entries {

using namespace ui;

namespace {

// Marks the whole text when a field gets the focus, so that the next key typed replaces the old
// value instead of adding to it. An empty field gives a selection of length 0.
void SelezionaTutto(TextBox* t)
{
    t->SetSelStart(0);
    t->SetSelLength(static_cast<int>(t->Text().size()));
}

// Changes the key in place before the field takes it: a typed "12.50" arrives as "12,50". Price
// and quantity use it; the time field does the opposite and turns a comma into a dot.
void PuntoInVirgola(int& KeyAscii)
{
    if (KeyAscii == '.')
        KeyAscii = ',';
}

}  // namespace

void F_Ingressi::CollegaIngresso()
{
    RegistraIngresso->Click = [this] { RegistraIngresso_Click(); };
    Registra->Click = [this] { Registra_Click(); };
    EmettiScontrino->Click = [this] { EmettiScontrino_Click(); };
    Nuovo->Click = [this] { Nuovo_Click(); };
    Indice->Change = [this] { Indice_Change(); };
    ApriTabellaListinoIngresso->Click = [this] { ApriTabellaListinoIngresso_Click(); };

    // Description: chosen from the list only; a list the archive did not
    // give is asked for again as it opens.
    Descrizione->DropDown = [this] {
        if (!listinoLetto_)
            AggiornaComboListino();
    };
    Descrizione->Click = [this] {
        // The position in the description list is also the position of its price in Prezzi,
        // because AggiornaComboListino fills the two lists row by row together. With nothing
        // chosen, or an index outside the list, the price is 0.
        const int i = Descrizione->ListIndex();
        const double prezzo = i >= 0 && i < Prezzi->ListCount() ? core::NumeroDaTesto(Prezzi->List(i)) : 0;
        Prezzo->SetText(TestoImporto(prezzo));
        CalcolaTotale();
    };
    Descrizione->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn)
            Prezzo->SetFocus();
        // Every key is swallowed, not only Enter, and this is what keeps the operator from typing
        // a description that is not in the list.
        KeyAscii = 0;
    };
    Descrizione->Change = [this] {
        // An emptied description takes its price away too, and the total is worked out again from
        // the empty price.
        if (Descrizione->Text().isEmpty()) {
            Prezzo->SetText(QString());
            CalcolaTotale();
        }
    };

    Prezzo->GotFocus = [this] { SelezionaTutto(Prezzo); };
    Prezzo->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            Quantita->SetFocus();
            return;
        }
        PuntoInVirgola(KeyAscii);
    };
    // The total follows each key while the price is still being typed; leaving the field then
    // rewrites the price in the standard form and counts once more.
    Prezzo->KeyUp = [this](int&, int) { CalcolaTotale(); };
    Prezzo->LostFocus = [this] {
        Prezzo->SetText(TestoImporto(core::NumeroDaTesto(Prezzo->Text())));
        CalcolaTotale();
    };

    Quantita->GotFocus = [this] { SelezionaTutto(Quantita); };
    Quantita->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            // Enter goes on to the button used last, so a run of entries registered the same way
            // needs only the keyboard. After Registra_Click the name is "Registra" and Enter leads
            // there again, as it does when no button has been used yet.
            CommandButton* b = ultimoPulsante_ == QLatin1String("EmettiDocumento")   ? EmettiDocumento
                               : ultimoPulsante_ == QLatin1String("EmettiScontrino") ? EmettiScontrino
                                                                                      : Registra;
            // A button that is disabled or hidden is not given the focus; the cursor then stays in
            // the quantity.
            if (b->Enabled() && b->Visible())
                b->SetFocus();
            return;
        }
        PuntoInVirgola(KeyAscii);
    };
    Quantita->KeyUp = [this](int&, int) { CalcolaTotale(); };
    // The quantity keeps its decimals: the total counts them.
    Quantita->LostFocus = [this] {
        const double q = core::NumeroDaTesto(Quantita->Text());
        // A quantity of 0 is shown as an empty field; CampiErrati refuses a zero quantity before
        // the save.
        Quantita->SetText(q == 0 ? QString() : core::TestoNumero(q));
        CalcolaTotale();
    };

    Data->GotFocus = [this] { SelezionaTutto(Data); };
    Data->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            Ora->SetFocus();
        }
    };
    Data->DblClick = [this] { MostraData(Data); };

    Ora->GotFocus = [this] {
        // Entering an empty time field fills in the current time; a time already there is kept and
        // only selected.
        if (Ora->Text().isEmpty())
            Ora->SetText(TestoOra(Clock::Time()));
        SelezionaTutto(Ora);
    };
    Ora->KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == ',')
            KeyAscii = '.';
        if (KeyAscii == vbKeyReturn) {
            KeyAscii = 0;
            Descrizione->SetFocus();
        }
    };
    Ora->LostFocus = [this] {
        Ora->SetText(OreNic(Ora->Text()));
        // A text that comes to zero minutes is emptied, so the next time the field gets the focus
        // it offers the current time again.
        if (InMinuti(Ora->Text()) == 0)
            Ora->SetText(QString());
    };
}

// The namespace must be spelled out here: inside the class a plain OreNic would name this method,
// which would then call itself without end. The same holds for InMinuti and ProponiNumeroIngresso
// below.
QString F_Ingressi::OreNic(const QString& Ore) { return entries::OreNic(Ore); }

int F_Ingressi::InMinuti(const QString& Ore) { return entries::InMinuti(Ore); }

void F_Ingressi::MostraData(TextBox* campo)
{
    // The calendar gives its answer through this shared variable. It is cleared first, so that
    // closing the calendar without a choice leaves it empty and the field as it was, instead of
    // taking a date picked earlier for another field.
    core::DataSelezionataCalendario.clear();
    // Shown modal, so the next line runs only after the calendar is closed.
    Forms::get<core::F_Calendario>().Show(vbModal);
    if (!core::DataSelezionataCalendario.isEmpty())
        campo->SetText(core::DataSelezionataCalendario);
}

// Works on the two texts as they stand, half-typed ones included, since it runs at every key
// released in price and quantity.
void F_Ingressi::CalcolaTotale() { Totale->SetText(TestoTotale(Prezzo->Text(), Quantita->Text())); }

// ---- entry price list -----------------------------------------------------

bool F_Ingressi::AggiornaComboListino()
{
    for (ComboBox* c : {Descrizione, Prezzi}) {
        // The shown text is set aside while the list is emptied and then put back, because a
        // stored entry may carry a description the price list no longer has.
        const QString testo = c->Text();
        c->Clear();
        c->SetText(testo);
    }
    bool letto = false;
    core::Archivio a = core::Archivio::Apri();
    db::Recordset rs;
    if (a->IsOpen() && core::Esegui([&] {
            rs = a->OpenRecordset(QStringLiteral("SELECT Descrizione, Prezzo FROM ListinoIngresso ORDER BY Descrizione COLLATE ONDARIS_NOCASE, Indice"));
        })) {
        const QString descrizione = Descrizione->Text();
        const QString prezzo = Prezzi->Text();
        // The answer is that of the whole loop: a reading that breaks off halfway leaves some rows
        // in the lists but counts as not read, and the next opening of the list starts over.
        letto = core::Esegui([&] {
            for (; !rs.Eof(); rs.MoveNext()) {
                Descrizione->AddItem(db::nz(rs.Fields(0), QString()).toString());
                const db::Value p = rs.Fields(1);
                // A row without a price still adds an empty text, because skipping it would shift
                // every later price against its description.
                Prezzi->AddItem(db::isNull(p) ? QString() : core::TestoNumero(db::toDouble(p)));
            }
        });
        // Adding items keeps the texts shown (the restored description too).
        if (Descrizione->Text() != descrizione)
            Descrizione->SetText(descrizione);
        if (Prezzi->Text() != prezzo)
            Prezzi->SetText(prezzo);
    }
    // Runs whether or not the query was opened, under its own guard, and its outcome does not
    // touch the result of the reading.
    core::Esegui([&] { rs.Close(); });
    a.Chiudi();
    listinoLetto_ = letto;
    return letto;
}

bool F_Ingressi::DescrizioneNonScelta()
{
    // With the list read whole, an empty description is the operator's own choice and is let
    // through.
    if (listinoLetto_)
        return false;
    // The reading is tried again at the press itself. When it succeeds listinoLetto_ becomes true,
    // so the operator is stopped only once: a second press with the description still empty passes
    // the test above.
    const bool letto = AggiornaComboListino();
    // A description already in the field, such as that of a loaded entry, does not need the list,
    // so the save goes on even when the archive gave none.
    if (!Descrizione->Text().isEmpty())
        return false;
    MsgBox(letto ? QStringLiteral("Attenzione, il listino della DESCRIZIONE non era stato letto dall'archivio ed è stato "
                                  "letto ora: scegliere la descrizione dell'ingresso. Nessun dato è stato registrato.")
                 : QStringLiteral("Attenzione, non è stato possibile leggere dall'archivio il listino della DESCRIZIONE: "
                                  "nessun dato è stato registrato. Riprovare quando l'archivio risponde."),
           vbExclamation + vbOKOnly);
    // The focus moves to the description only when there is now a list to choose from.
    if (letto && Descrizione->Enabled() && Descrizione->Visible())
        Descrizione->SetFocus();
    return true;
}

void F_Ingressi::ApriTabellaListinoIngresso_Click()
{
    if (solaLettura_)
        return;
    if (!prices::ApriListinoIngresso())  // a user who may not change the price lists
        return;
    AggiornaComboListino();
}

// ---- the record -------------------------------------------------------------

DatiIngresso F_Ingressi::IngressoDaiCampi() const
{
    DatiIngresso e;
    // An index of 0 stands for an entry not stored yet; NumeroProposto and Salva both rely on
    // this.
    e.indice = InteroIniziale(Indice->Text());
    e.numeroIngresso = InteroIniziale(NumeroIngresso->Text());
    e.indiceCliente = InteroIniziale(IndiceCliente->Text());
    e.codiceAnagrafica = CodiceAnagrafica->Text();
    e.ragSociale = RagSociale->Text();
    e.cognome = Cognome->Text();
    e.nome = Nome->Text();
    e.cellulare = Cellulare->Text();
    e.telefono = Telefono->Text();
    e.fax = Fax->Text();
    e.email = Email->Text();
    e.noteCliente = NoteCliente->Text();
    e.indirizzo = Indirizzo->Text();
    e.cap = Cap->Text();
    e.citta = Citta->Text();
    e.provincia = Provincia->Text();
    e.piva = Piva->Text();
    e.codiceFiscale = CodiceFiscale->Text();
    e.data = core::DataDaTesto(Data->Text());
    e.ora = OraDaTesto(Ora->Text());
    e.descrizione = Descrizione->Text();
    e.prezzo = core::NumeroDaTesto(Prezzo->Text());
    e.quantita = core::NumeroDaTesto(Quantita->Text());
    // The total is taken from its field, not multiplied here, so CalcolaTotale has to run after
    // the last change of price or quantity and before the save.
    e.totale = core::NumeroDaTesto(Totale->Text());
    return e;
}

int F_Ingressi::ProponiNumeroIngresso(const QDate& DataIngresso) { return entries::ProponiNumeroIngresso(DataIngresso); }

// Text and year are remembered together so that NumeroProposto can tell later whether the number
// is still the program's. When no number is free both the remembered text and the field are empty,
// which can never pass for a proposal.
bool F_Ingressi::MostraNumeroProposto(const QDate& DataIngresso)
{
    const int numero = ProponiNumeroIngresso(DataIngresso);
    numeroProposto_ = numero > 0 ? QString::number(numero) : QString();
    annoProposto_ = DataIngresso.year();
    NumeroIngresso->SetText(numeroProposto_);
    if (numero > 0)
        return true;
    MsgBox(MessaggioNumerazioneEsaurita(DataIngresso.year()), vbExclamation + vbOKOnly);
    return false;
}

// All conditions must hold: a new entry, a proposal on record, the same text in the field and the
// same year. If 57 was proposed for a date in 2024 and the date is changed to one in 2025, the
// answer turns false, and 57 is then checked like a typed number.
bool F_Ingressi::NumeroProposto() const
{
    // A date moved into another year makes the number one the operator chose.
    return InteroIniziale(Indice->Text()) == 0 && !numeroProposto_.isEmpty() && NumeroIngresso->Text() == numeroProposto_
           && core::DataDaTesto(Data->Text()).year() == annoProposto_;
}

// The entry's own index goes along with number and date, so that a stored entry is not reported as
// taking its own number.
NumeroOccupato F_Ingressi::ControlloNumeroIngressoDoppio()
{
    return NumeroIngressoOccupato(InteroIniziale(NumeroIngresso->Text()), core::DataDaTesto(Data->Text()),
                                InteroIniziale(Indice->Text()));
}

namespace {
const QString MessaggioPrezzo = QStringLiteral("Valorizzare correttamente il campo prezzo");
const QString MessaggioNumeroIngresso = QStringLiteral("Valorizzare correttamente il campo del numero progressivo");
}

// Stops at the first field that fails, having told the operator and put the cursor there, and
// answers true. On a number already taken it can also change the number field, so false means the
// fields as they now stand may be saved.
bool F_Ingressi::CampiErrati()
{
    if (DescrizioneNonScelta())
        return true;
    if (!core::EData(Data->Text())) {
        MsgBox(QStringLiteral("Valorizzare correttamente il campo della data"), vbExclamation + vbOKOnly);
        Data->SetFocus();
        return true;
    }
    // The entry's number is a whole number the archive holds, never another one.
    if (!core::InteroAmmesso(NumeroIngresso->Text(), 1, core::LongMassimo)) {
        MsgBox(MessaggioNumeroIngresso, vbExclamation + vbOKOnly);
        NumeroIngresso->SetFocus();
        return true;
    }
    // The text must be an amount the archive admits as well as different from 0.
    if (core::NumeroDaTesto(Quantita->Text()) == 0 || !core::ImportoAmmesso(Quantita->Text())) {
        MsgBox(QStringLiteral("Valorizzare il campo quantità"), vbExclamation + vbOKOnly);
        Quantita->SetFocus();
        return true;
    }
    // A price, or a total of price and quantity, beyond what the archive holds is no price.
    if (!core::ImportoAmmesso(Prezzo->Text())
        || !(std::fabs(core::NumeroDaTesto(Prezzo->Text()) * core::NumeroDaTesto(Quantita->Text()))
             <= core::ImportoMassimo)) {
        // Price and quantity can each be admitted and still give too large a product, so the
        // product is tested too. The test is written as "not within the limit" because a result
        // that is not a number fails every comparison, and would slip through a plain "greater
        // than".
        MsgBox(MessaggioPrezzo, vbExclamation + vbOKOnly);
        Prezzo->SetFocus();
        return true;
    }
    // A proposed number taken meanwhile is replaced by the save itself.
    if (NumeroProposto())
        return false;
    // Only a number typed by the operator, or the number of a stored entry, gets this far.
    const NumeroOccupato occupato = ControlloNumeroIngressoDoppio();
    if (occupato == NumeroOccupato::Libero)
        return false;
    const QDate data = core::DataDaTesto(Data->Text());
    // A yes puts the next free number in the field and lets the save go on. A no, or a year with
    // no number left, sends the operator back to the number.
    if (MsgBox(DomandaNumeroOccupato(occupato, InteroIniziale(NumeroIngresso->Text()), data), vbYesNo + vbExclamation)
            == vbYes
        && MostraNumeroProposto(data))
        return false;
    NumeroIngresso->SetFocus();
    return true;
}

void F_Ingressi::CaricaIngresso(int IndiceDaCaricare)
{
    // Taken before the fields are read (on one connection): a change made in
    // between is seen by the save.
    std::optional<DatiIngresso> e;
    {
        // Held until the end of this block, so the fingerprints and the entry itself are read over
        // the same connection.
        core::ConnessioneTenuta connessione;
        // The index is kept beside the fingerprint because Salva and CancellaIngresso may use the
        // fingerprint only for this very entry.
        indiceImpronta_ = IndiceDaCaricare;
        impronta_ = ImprontaIngresso(IndiceDaCaricare);
        // The same without its receipts: a receipt another computer issued
        // meanwhile is told as such.
        improntaSenzaScontrini_ = {};
        core::Archivio a = core::Archivio::Apri();
        core::Esegui([&] { improntaSenzaScontrini_ = ImprontaIngressoSenzaScontrini(*a, IndiceDaCaricare); });
        a.Chiudi();
        e = LeggiIngresso(IndiceDaCaricare);
    }
    if (!e) {
        // The entry is gone or could not be read: the fields are cleared, so that those of the
        // previous entry are not taken for it.
        PulisciCampi();
        return;
    }
    Indice->SetText(QString::number(e->indice));
    // The number of a stored entry is not a proposal, so the save may not replace it on its own.
    numeroProposto_.clear();
    NumeroIngresso->SetText(QString::number(e->numeroIngresso));
    {
        // The fields take the stored copy; the index lets the block react as
        // to a chosen card, the names start no search of their own.
        customers::BloccoCliente::Sospensione s(*blocco_);
        IndiceCliente->SetText(QString::number(e->indiceCliente));
        CodiceAnagrafica->SetText(e->codiceAnagrafica);
        RagSociale->SetText(e->ragSociale);
        Cognome->SetText(e->cognome);
        Nome->SetText(e->nome);
        Cellulare->SetText(e->cellulare);
        Telefono->SetText(e->telefono);
        Fax->SetText(e->fax);
        Email->SetText(e->email);
        NoteCliente->SetText(e->noteCliente);
        Indirizzo->SetText(e->indirizzo);
        Cap->SetText(e->cap);
        Citta->SetText(e->citta);
        Provincia->SetText(e->provincia);
        Piva->SetText(e->piva);
        CodiceFiscale->SetText(e->codiceFiscale);
    }
    // Worked out again now that all the names are in place; while the index was being set they
    // were still those of the entry shown before.
    ProproniCreaSchedaCliente();
    Data->SetText(core::TestoData(e->data));
    Ora->SetText(TestoOra(e->ora));
    // Set before price and total: the Change of an emptied description clears the price and
    // recalculates, and the lines below then put back the stored amounts. The total comes last for
    // the same reason, so it is the stored one that stays.
    Descrizione->SetText(e->descrizione);
    Prezzo->SetText(TestoImporto(e->prezzo));
    Quantita->SetText(e->quantita == 0 ? QString() : core::TestoNumero(e->quantita));
    Totale->SetText(TestoImporto(e->totale));
}

void F_Ingressi::CancellaIngresso(int IndiceDaCancellare)
{
    // Compared with what the window showed of it: its list row, and the
    // entry loaded, when it is this one.
    const core::CancellazioneRecord c =
        entries::CancellaIngresso(IndiceDaCancellare, IndiceDaCancellare == indiceImpronta_ ? impronta_ : core::Impronta{},
                                  elenco_.DellIngresso(IndiceDaCancellare));
    // Only a refusal because the entry was changed or deleted meanwhile is told here; another
    // failure ends without a message from this method.
    if (!c && c.cambiato != core::StatoRecord::Invariato)
        MsgBox(MessaggioCancellazioneIngresso(c.cambiato), vbCritical);
}

// The offer appears when no card is linked and at least one of the three names holds more than
// blanks. Only the visibility changes, not the tick, which is why CreaSchedaDaiCampi looks at
// both.
void F_Ingressi::ProproniCreaSchedaCliente()
{
    CreaSchedaCliente->SetVisible(InteroIniziale(IndiceCliente->Text()) == 0
                                  && !(RagSociale->Text().trimmed() + Cognome->Text().trimmed()
                                       + Nome->Text().trimmed())
                                          .isEmpty());
}

// ---- the save -----------------------------------------------------------------

void F_Ingressi::ComponiRagioneSociale()
{
    const QString rag = RagioneSocialeIngresso(RagSociale->Text(), Cognome->Text(), Nome->Text());
    if (rag != RagSociale->Text()) {
        // Suspends the customer block while the name is written, so that a name composed by the
        // program does not start a search as a typed one would.
        customers::BloccoCliente::Sospensione s(*blocco_);
        RagSociale->SetText(rag);
    }
}

bool F_Ingressi::CreaSchedaDaiCampi(const DatiIngresso& e) const
{
    return e.indiceCliente == 0 && CreaSchedaCliente->Visible() && CreaSchedaCliente->Value() == vbChecked
           && NomePresente(e);
}

void F_Ingressi::MostraRegistrazione(const Registrazione& r)
{
    // The number stored: another than the one shown when the proposed
    // one was taken meanwhile.
    numeroProposto_.clear();
    NumeroIngresso->SetText(QString::number(r.ingresso.numeroIngresso));
    // From here on the fields stand for a stored entry, and pressing save again updates it instead
    // of adding another.
    Indice->SetText(QString::number(r.ingresso.indice));
    // The fingerprint of what was just written replaces the one taken at loading; with the old one
    // the next save would take this window's own change for another computer's.
    impronta_ = r.impronta;
    // The one taken at loading describes the entry before this save, so it is dropped.
    improntaSenzaScontrini_ = {};
    indiceImpronta_ = r.ingresso.indice;
    // The new card is linked to the entry shown. With its index no longer 0, CreaSchedaDaiCampi
    // answers false and a second save creates no duplicate card.
    if (r.schedaCreata) {
        customers::BloccoCliente::Sospensione s(*blocco_);
        CodiceAnagrafica->SetText(r.ingresso.codiceAnagrafica);
        IndiceCliente->SetText(QString::number(r.ingresso.indiceCliente));
    }
}

bool F_Ingressi::Salva(const std::function<void(core::Operazione&, const DatiIngresso&)>& ancora)
{
    // Must come before the fields are read, or the composed name would be missing from the record.
    ComponiRagioneSociale();
    for (;;) {
        // Read afresh at each turn, because a refused number may have been replaced in the field
        // by the turn before.
        const DatiIngresso e = IngressoDaiCampi();
        // The fingerprint goes along only when the entry shown is the one it was taken from; a new
        // entry, with index 0, is saved with an empty one.
        const core::Impronta caricata = e.indice != 0 && e.indice == indiceImpronta_ ? impronta_ : core::Impronta{};
        const Registrazione r =
            entries::RegistraIngresso(e, Data->Text(), CreaSchedaDaiCampi(e), ancora, caricata, NumeroProposto());
        if (r.esito == EsitoRegistrazione::Modificato || r.esito == EsitoRegistrazione::Cancellato) {
            // What was typed stays in the fields.
            MsgBox(MessaggioIngressoCambiato(r.esito == EsitoRegistrazione::Cancellato ? core::StatoRecord::Cancellato
                                                                                      : core::StatoRecord::Modificato),
                   vbCritical);
            return false;
        }
        if (r.esito == EsitoRegistrazione::NumeroDoppio) {
            // Another computer took the typed number since the check.
            if (MsgBox(DomandaNumeroOccupato(r.occupato, e.numeroIngresso, e.data), vbYesNo + vbExclamation) != vbYes
                || !MostraNumeroProposto(e.data)) {
                NumeroIngresso->SetFocus();
                return false;
            }
            // Tries again with the new number. If 57 was refused and 58 is proposed, the next turn
            // reads 58 from the field and NumeroProposto is true, so should 58 be taken as well
            // the save picks another without asking.
            continue;
        }
        if (r.esito == EsitoRegistrazione::SerieEsaurita) {
            // Another computer took the proposed number, and it was the last free one.
            MsgBox(MessaggioNumerazioneEsaurita(e.data.year()) + QStringLiteral(" Nessun dato è stato registrato."),
                   vbExclamation + vbOKOnly);
            NumeroIngresso->SetFocus();
            return false;
        }
        // Any other outcome ends here without a message and with the fields untouched.
        if (r.esito != EsitoRegistrazione::Registrato)
            return false;
        MostraRegistrazione(r);
        return true;
    }
}

// Saves without checking the fields: a caller runs CampiErrati and CalcolaTotale first, as
// Registra_Click does.
bool F_Ingressi::RegistraIngresso_Click() { return Salva(); }

void F_Ingressi::Registra_Click()
{
    // Remembered before the checks, so that Enter in the quantity leads back to this button even
    // after a refusal.
    ultimoPulsante_ = QStringLiteral("Registra");
    if (CampiErrati())
        return;
    CalcolaTotale();
    // Asked only when the index in the fields is that of an entry the archive holds; a new one is
    // saved without a question.
    if (LeggiIngresso(InteroIniziale(Indice->Text()))
        && MsgBox(QStringLiteral("Attenzione si stà aggiornando un'ingresso già esistente. Continuare?"),
                  vbYesNo + vbQuestion)
               != vbYes)
        return;
    if (!RegistraIngresso_Click())
        return;
    // The fields are cleared only after a successful save; a refused one returns above with
    // everything typed still there.
    Nuovo_Click();
    AggiornaGriglia_Click();
    Quantita->SetFocus();
    core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
}

}  // namespace entries
