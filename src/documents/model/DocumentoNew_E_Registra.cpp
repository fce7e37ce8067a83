// The save and the deletion of the shown document.

#include "core/ConnessioneTenuta.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "customers/BloccoCliente.h"
#include "documents/model/ArchivioDocumenti.h"
#include "documents/model/Calcoli.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/model/Numerazione.h"
#include "documents/model/TestataFinestra.h"
#include "documents/window/LatoEditing.h"
#include "platform/ui/Dialogs.h"

namespace documents {

namespace {

// Stores or deletes the document under the key shown. EseguiRegistrazione checks the fields,
// recalculates, settles the number, asks about a document already stored there, then fills a
// Salvataggio for ScriviDocumento and reloads what was stored. The imprint in impronta_, valid for
// chiaveImpronta_, goes along with both save and deletion, so that a change made elsewhere since
// the load is noticed. Refusals leave their reason in UltimoRifiuto, and rifiutoMostrato_ tells
// the callers of the save whether they still have to show it.
const QString MessaggioSolaLettura =
    QStringLiteral("Attenzione, l'utente non è abilitato alla modifica dei documenti: operazione non eseguita.");

// The rows as the save stores them, and the rule for ChiMovimenta (written
// back into column 15 of an article row that had none).
std::vector<QVariantMap> RigheDaSalvare(RigheGriglia& righe, const QString& tipo)
{
    std::vector<QVariantMap> out;
    out.reserve(righe.size());
    for (RigaGriglia& r : righe) {
        const QString prodotto = r[col::CodProdotto];
        const QString chi = r[col::ChiMovimenta];
        QString movimenta;
        // For a "Fattura", an article row with an empty ChiMovimenta gets "Fattura", and one
        // holding "Bolla" keeps it. A row without an article is stored with an empty value if it
        // held "Fattura", while its grid cell stays unchanged. The row is taken by reference, so
        // the value filled in reaches the caller's rows.
        if (!prodotto.isEmpty()) {
            movimenta = chi.isEmpty() ? tipo : chi;
            r[col::ChiMovimenta] = movimenta;
        } else {
            movimenta = chi == tipo ? QString() : chi;
        }
        QVariantMap m;
        m.insert(QStringLiteral("CodProdotto"), prodotto);
        m.insert(QStringLiteral("CodArt"), r[col::CodArt]);
        m.insert(QStringLiteral("Descrizione"), r[col::Descrizione]);
        m.insert(QStringLiteral("Qta"), core::NumeroDaTesto(r[col::Qta]));
        m.insert(QStringLiteral("Prezzo"), core::NumeroDaTesto(r[col::Prezzo]));
        m.insert(QStringLiteral("PrezzoIvaInclusa"), core::NumeroDaTesto(r[col::PrezzoIvaInclusa]));
        m.insert(QStringLiteral("ScontoArt"), core::NumeroDaTesto(r[col::ScontoArt]));
        m.insert(QStringLiteral("Iva"), core::NumeroDaTesto(r[col::Iva]));
        m.insert(QStringLiteral("Totale"), core::NumeroDaTesto(r[col::Totale]));
        m.insert(QStringLiteral("TotaleIvato"), core::NumeroDaTesto(r[col::TotaleIvato]));
        m.insert(QStringLiteral("Matricola"), r[col::Matricola]);
        m.insert(QStringLiteral("ChiMovimenta"), movimenta);
        m.insert(QStringLiteral("Gruppo"), r[col::Gruppo]);
        m.insert(QStringLiteral("Reparto"), r[col::Reparto]);
        m.insert(QStringLiteral("NroStampe"), core::NumeroDaTesto(r[col::NroStampe]));
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace

// True means stop: the user was warned about linked operations and did not answer Yes. Without
// such operations, or in a silent save, it returns false and asks nothing.
bool DocumentoNew_E::ControllaOperazioniCollegate(const ChiaveDocumento& chiave)
{
    if (core::RegistrazioneSilenziosa || !HaOperazioniCollegate(chiave))
        return false;
    return ui::MsgBox(QStringLiteral("ATTENZIONE!!!: Ci sono delle operazioni effettuate collegate a questo documento. ") +
                          QChar(13) +
                          QStringLiteral("Ciò modifica in modo irreversibile i collegamenti esistenti. CONTINUARE ?"),
                      ui::vbYesNo) != ui::vbYes;
}

bool DocumentoNew_E::Caricato(const ChiaveDocumento& chiave) const
{
    // The key alone is not enough: a new document also leaves an imprint for its key, but one
    // without a record. If another computer stores a document there meanwhile, this stays false
    // and the save names that document before replacing it.
    return chiave == chiaveImpronta_ && impronta_.Presa() && impronta_.RecordPresente();
}

// Returns whether the save may go on. The imprint handed back is that of the document named in the
// question, so the save can compare against what the user agreed to replace.
bool DocumentoNew_E::ConfermaSostituzione(const ChiaveDocumento& chiave, core::Impronta& impronta)
{
    core::Impronta presa;
    DocumentoLetto letto;
    {
        core::ConnessioneTenuta connessione;
        presa = ImprontaDocumento(chiave);
        letto = LeggiDocumento(chiave);
    }
    if (!letto.letto || !presa.Presa()) {
        UltimoRifiuto = QStringLiteral("Attenzione, impossibile leggere il documento dall'archivio: riprovare.");
        ui::MsgBox(UltimoRifiuto, ui::vbOKOnly + ui::vbCritical);
        return false;
    }
    // Gone meanwhile: the save's own check tells the change.
    impronta = presa;
    if (!letto.trovato)
        return true;
    const QString documento = DescrizioneDocumento(chiave, letto.testata);
    // Without a user to ask, a document this window did not load is never replaced.
    if (!Interattivo) {
        UltimoRifiuto = QStringLiteral("Attenzione, esiste già il documento ") + documento +
                        QStringLiteral(", che non è quello mostrato: il documento non è stato registrato per non sostituirlo.");
        ui::MsgBox(UltimoRifiuto, ui::vbOKOnly + ui::vbExclamation);
        return false;
    }
    // The second button, No, is the default, so pressing Enter by habit does not replace the
    // document.
    return ui::MsgBox(QStringLiteral("ATTENZIONE: esiste già il documento ") + documento +
                          QStringLiteral(", che non è quello caricato in questa finestra.") + QChar(13) +
                          QStringLiteral("Sostituirlo con il documento mostrato? CONTINUARE?"),
                      ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2) == ui::vbYes;
}

bool DocumentoNew_E::EseguiRegistrazione()
{
    UltimoRifiuto.clear();
    // Starts as true so that a plain return after the user's No, which leaves UltimoRifiuto empty,
    // brings no further message from the callers. Just a refusal made with mostra false turns it
    // off.
    rifiutoMostrato_ = true;
    origineCambiata_ = false;
    auto rifiuta = [this](const QString& motivo, bool mostra) {
        UltimoRifiuto = motivo;
        rifiutoMostrato_ = mostra;
        if (mostra)
            ui::MsgBox(motivo, ui::vbOKOnly + ui::vbCritical);
        return false;
    };
    if (DocumentiInSolaLettura() && !registrazioneConsegna_)
        return rifiuta(MessaggioSolaLettura, true);
    // The flag stays set after a No: the next save asks again.
    if (editing_->VerificaOperazioniCollegate && ControllaOperazioniCollegate(ChiaveMostrata()))
        return false;
    if (RagSociale->Text().isEmpty()) {
        customers::BloccoCliente::Sospensione s(*Blocco);
        RagSociale->SetText(ClienteGenerico);
    }
    ChiaveDocumento k = ChiaveMostrata();
    if (!k.data.isValid())
        return rifiuta(QStringLiteral("Data non Corretta"), true);
    // ChiaveMostrata gives 0 for text that is no whole number in range, so an empty field and
    // "12,5" both arrive here.
    if (k.numero <= 0) {
        // An empty number where the series has none left to propose says so.
        if (NroDoc->Text().trimmed().isEmpty() && ProssimoNumeroDoc(k.tipo, k.data) == 0)
            return rifiuta(MessaggioSerieCompleta(k.tipo, k.data) + QStringLiteral(" Nessun dato è stato registrato."), true);
        return rifiuta(QStringLiteral("N.ro non corretto"), true);
    }
    if (!NumeroPrenotazioneRiferimento->Text().trimmed().isEmpty()
        && !core::InteroAmmesso(NumeroPrenotazioneRiferimento->Text(), 1, core::LongMassimo))
        return rifiuta(QStringLiteral("Valorizzare correttamente il numero della prenotazione di riferimento"), true);
    // A typed number must fit its group; a proposed one is taken again from the series below. In a
    // save without questions the reason is left for the caller to show.
    if (NumeroProposto == 0) {
        const QString r = ControllaNumeroInGruppo(k.tipo, k.data, k.numero);
        if (!r.isEmpty())
            return rifiuta(QStringLiteral("Attenzione! Operazione non possibile ...") + QChar(13) + r, Interattivo);
    }
    // A figure beyond what the archive holds is refused, never stored as another.
    if (const auto riga = RigaConImportoNonAmmesso(RigheDellaGriglia(),
                                                   CursoreCella.isEmpty() ? MarcaCursoreCella : CursoreCella)) {
        // The index counts document rows from 0 while grid row 0 is the heading, so index 0 is
        // grid row 1. The result of rifiuta is not returned at once, because the faulty row is
        // selected first.
        rifiuta(MessaggioImportoRiga(*riga + 1), true);
        if (*riga + 1 < RigheFatt->Rows())
            RigheFatt->SetRow(*riga + 1);
        return false;
    }
    Controlla_Corpo_Fattura();
    // Inexact IVA values stop an interactive save; one run with Interattivo false goes on.
    if (Interattivo && !IvaValida)
        return rifiuta(QStringLiteral("Ci sono dei valori IVA inesatti: Ricontrollare Documento"), true);
    // Runs before TestataDaSalvare and RigheDellaGriglia read the window, so that the recalculated
    // figures are the ones stored.
    CalcolaFatt();
    // Kept in a local because NumeroProposto is cleared below, and by NroDoc_Change too, while the
    // later steps still need to know.
    const bool proposto = NumeroProposto != 0;
    if (proposto) {
        const int n = ProssimoNumeroDoc(k.tipo, k.data);
        if (n == 0)
            return rifiuta(MessaggioSerieCompleta(k.tipo, k.data) + QStringLiteral(" Nessun dato è stato registrato."),
                           Interattivo);
        // If 15 was proposed and has been used meanwhile, the series now gives 16: the field shows
        // it in another colour and k, read earlier, is brought into line by hand.
        if (n != k.numero) {
            NroDoc->SetText(QString::number(n));
            NroDoc->SetBackColor(ColoreNumeroRinumerato);
            k.numero = n;
        }
    }
    NumeroProposto = 0;
    if (proposto && DopoPropostaNumero)
        DopoPropostaNumero();
    // Row 0 is the heading, so two rows are the least that gives the document one row to store.
    if (RigheFatt->Rows() < 2)
        RigheFatt->SetRows(2);
    const int collegato = TrovaIndiceAssociato(RifTipoDoc->Text(), RifDataDoc->Text(), RifNroDoc->Text());

    // A proposed number is the series' next one, taken again inside the
    // save's transaction: its key is new there, whatever another computer
    // stored meanwhile, so there is nothing to ask about it here. A document
    // under the key that this window did not load is named, and replaced
    // only on a clear Yes.
    const StatoSalvataggio atteso = proposto ? StatoSalvataggio{} : StatoDellaChiave(k);
    core::Impronta trovata;
    if (atteso.stato == StatoChiave::Esistente) {
        // A document this window loaded is overwritten without a question when Interattivo is
        // false; one it did not load goes through ConfermaSostituzione.
        if (!Caricato(k)) {
            if (!ConfermaSostituzione(k, trovata))
                return false;
        } else if (Interattivo &&
                   ui::MsgBox(QStringLiteral("Attenzione si stà aggiornando un Documento già esistente. Continuare?"),
                              ui::vbYesNo) != ui::vbYes) {
            return false;
        }
    } else if (atteso.stato == StatoChiave::Sostituzione) {
        // The same type and number stand in the archive under another date. If Fattura 12 was
        // loaded with 3 May and the date changed to 10 May, the old key is the one loaded, and its
        // imprint serves for the document being replaced.
        const ChiaveDocumento vecchio{k.tipo, atteso.dataSostituita, k.numero};
        const QString d = core::TestoData(atteso.dataSostituita);
        if (!Caricato(vecchio)) {
            if (!ConfermaSostituzione(vecchio, trovata))
                return false;
        } else {
            // The document loaded, moved to another date of its year.
            trovata = impronta_;
            // Moving a document to another date needs a user's Yes, so a save without questions
            // refuses it. The message is shown here, so rifiutoMostrato_ stays true.
            if (!Interattivo) {
                ui::MsgBox(QStringLiteral("Attenzione, esiste già il documento ") + k.tipo + QStringLiteral(" del ") + d +
                               QStringLiteral(" n.ro ") + NroDoc->Text() +
                               QStringLiteral(": il documento non è stato registrato per non sostituirlo."),
                           ui::vbOKOnly + ui::vbExclamation);
                UltimoRifiuto = QStringLiteral("Attenzione, esiste già il documento ") + k.tipo + QStringLiteral(" del ") +
                                d + QStringLiteral(" n.ro ") + NroDoc->Text();
                return false;
            }
            if (ui::MsgBox(QStringLiteral("ATTENZIONE: Si stà sostituendo un documento già esistente (") + k.tipo +
                               QStringLiteral(" del ") + d + QStringLiteral(" n.ro ") + NroDoc->Text() +
                               QStringLiteral("). CONTINUARE?"),
                           ui::vbYesNo) != ui::vbYes)
                return false;
        }
    }

    Salvataggio s;
    s.chiave = k;
    s.numeroProposto = proposto;
    s.atteso = atteso;
    // The imprint of the load counts just for the key it was taken from. A proposed number gets
    // none, as the save settles its own key.
    if (!proposto && k == chiaveImpronta_)
        s.caricata = impronta_;
    // Comes after the assignment above and replaces it: a key that was free when loaded and is
    // taken now must be compared with the document just confirmed, not with the earlier absence.
    // With a changed date the imprint goes to the replaced document instead.
    if (atteso.stato == StatoChiave::Esistente && !Caricato(k))
        s.caricata = trovata;
    else if (atteso.stato == StatoChiave::Sostituzione)
        s.sostituitaCaricata = trovata;
    s.testata = TestataDaSalvare(*this);
    s.testata.insert(QStringLiteral("IndiceDocumentoCollegato"), collegato);
    // The note the window's content invoices, as long as what is saved is an
    // invoice: checked and marked inside the save's transaction.
    if (k.tipo == QLatin1String("Fattura")) {
        // If the type is no longer Fattura, the save carries no note and marks none as invoiced.
        s.bollaFatturata = bollaDaFatturare_;
        s.bollaFatturataVista = bollaFatturataVista_;
    }
    s.origine = origineConversione_;
    s.origineCaricata = improntaOrigine_;
    RigheGriglia righe = RigheDellaGriglia();
    s.righe = RigheDaSalvare(righe, k.tipo);
    // Writes back the one column RigheDaSalvare fills in, leaving the other cells untouched.
    ScriviRigheNellaGriglia(righe, {col::ChiMovimenta});
    const EsitoSalvataggio e = ScriviDocumento(s);
    origineCambiata_ = e.origineCambiata;
    // The note loaded here turned out to be invoiced by someone else; with this set, the next
    // conversion asks whether to continue. An empty bollaFatturata never equals a key.
    if (e.bollaFatturataAltrove && s.bollaFatturata == chiaveImpronta_)
        bollaFatturataCaricata_ = true;
    if (!e.registrato) {
        UltimoRifiuto = e.motivo;
        if (!e.motivo.isEmpty())
            ui::MsgBox(e.motivo, ui::vbOKOnly + ui::vbCritical);
        return false;
    }
    if (s.bollaFatturata) {
        bollaDaFatturare_.reset();
        bollaFatturataVista_ = false;
    }
    // The number taken inside the transaction can differ again from the one shown. The field must
    // hold it before Aggiorna_Click, which reads the key from the fields and would otherwise load
    // another document.
    if (e.numero != k.numero) {
        NroDoc->SetText(QString::number(e.numero));
        NroDoc->SetBackColor(ColoreNumeroRinumerato);
    }
    NumeroProposto = 0;
    // Cleared before the reload: Aggiorna_Click would otherwise ask to save the edits that have
    // just been stored.
    DocumentoModificato = false;
    // Besides showing what was stored, this takes a new imprint, so that a second save compares
    // with this one. The document is already written, so a failed reload does not change the
    // result.
    Aggiorna_Click();
    ClassificaNuoviDocumenti();
    core::DocumentiModificati = true;
    const bool nuovo = core::Val(Indice->Text()) == 0;
    core::ScriviLogUtente((nuovo ? QStringLiteral("Creato documento: ") : QStringLiteral("Registrato documento: ")) +
                          TipoDoc->Text() + QStringLiteral(" N°: ") + NroDoc->Text() + QStringLiteral(" del: ") + DataDoc->Text());
    if (Interattivo)
        core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
    return true;
}

// True once the document is deleted. A No from the user gives false with UltimoRifiuto empty,
// which tells it apart from a refusal with a reason.
bool DocumentoNew_E::EseguiCancellazione()
{
    UltimoRifiuto.clear();
    if (DocumentiInSolaLettura()) {
        UltimoRifiuto = MessaggioSolaLettura;
        ui::MsgBox(MessaggioSolaLettura, ui::vbOKOnly + ui::vbCritical);
        return false;
    }
    const bool interattivo = Interattivo && !core::RegistrazioneSilenziosa;
    if (interattivo) {
        if (ui::MsgBox(QStringLiteral("Attenzione L'operazione Cancella in modo definitivo il Documento Continuare?"), ui::vbYesNo) != ui::vbYes)
            return false;
        const QString tipo = TipoDoc->Text();
        // The two order types need one confirmation, the other types a second one.
        if (tipo != QLatin1String("Ordine da Cliente") && tipo != QLatin1String("Ordine a Fornitore") &&
            ui::MsgBox(QStringLiteral("Premere Si per cancellare"), ui::vbYesNo) != ui::vbYes)
            return false;
    }
    const ChiaveDocumento k = ChiaveMostrata();
    if (!k.data.isValid()) {
        UltimoRifiuto = QStringLiteral("Data non Corretta");
        ui::MsgBox(UltimoRifiuto, ui::vbOKOnly);
        return false;
    }
    // Compared with the document as loaded: a row or change made on another
    // computer is not deleted unseen; the window keeps what it shows.
    const core::CancellazioneRecord c = CancellaDocumento(k, k == chiaveImpronta_ ? impronta_ : core::Impronta{});
    // Tested before the plain failure below because it has a reason to tell; a deletion that fails
    // without a detected change returns false with no message.
    if (c.cambiato != core::StatoRecord::Invariato) {
        UltimoRifiuto = MessaggioCancellazioneDocumento(c.cambiato);
        ui::MsgBox(UltimoRifiuto, ui::vbOKOnly + ui::vbCritical);
        return false;
    }
    if (!c)
        return false;
    editor->SetText(QString());
    DocumentoModificato = false;
    core::DocumentiModificati = true;
    core::ScriviLogUtente(QStringLiteral("Cancellato documento: ") + TipoDoc->Text() + QStringLiteral(" N°: ") + NroDoc->Text() +
                          QStringLiteral(" del: ") + DataDoc->Text());
    // The key no longer has a document, so the reload empties the window. Callers that run without
    // questions keep the fields as they are.
    if (interattivo)
        Aggiorna_Click();
    // The number still shown is not a proposal: a save under it is checked against its group
    // instead of being renumbered.
    NumeroProposto = 0;
    return true;
}

}  // namespace documents
