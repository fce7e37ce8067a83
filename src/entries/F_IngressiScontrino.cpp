// The fiscal receipt of the shown entry, through the register window: the
// entry (with its cash-book movement) and the receipt's rows are stored in
// one transaction, checked against what the operator saw, right before the
// first byte goes to the register, the rows naming the number the entry was
// stored under; a note of the issue in flight is kept on this desk until its
// outcome is stored (ScontriniInSospeso). A print the operator says was not
// issued undoes both as one: a new entry goes with its movement, an entry
// that existed goes back to what was loaded. No receipt ever waits in the
// window for its entry.

#include "entries/F_Ingressi.h"

#include "core/Errori.h"
#include "core/Globali.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "entries/CampiIngresso.h"
#include "entries/RegistrazioneIngresso.h"
#include "entries/ScontrinoIngresso.h"
#include "platform/ui/Dialogs.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/ScontriniEmessi.h"
#include "till/ScontriniInSospeso.h"
#include "till/Scontrino.h"

#include <memory>

namespace entries {

using namespace ui;

namespace {

// A receipt refused before it was printed or stored: the entry changed
// elsewhere, or another computer issued a receipt for it.
QString MessaggioScontrinoRifiutato(core::StatoRecord stato, const std::optional<ScontrinoEmessoIngresso>& altro,
                                    int numero, bool soloMemorizzato)
{
    const QString nonFatto = soloMemorizzato ? QStringLiteral("lo scontrino non è stato memorizzato")
                                             : QStringLiteral("lo scontrino non è stato stampato");
    if (altro) {
        QString m = QStringLiteral("Attenzione, un altro computer ha emesso lo scontrino di ")
                    + core::FormattaImporto(altro->importo) + QStringLiteral(" euro");
        if (altro->data.isValid())
            m += QStringLiteral(" del ") + core::TestoData(altro->data);
        return m + QStringLiteral(" per l'ingresso N° ") + QString::number(numero)
               + QStringLiteral(" dopo che è stato aperto: ") + nonFatto
               + QStringLiteral(" e nessun dato è stato registrato. Riaprire l'ingresso per controllarlo prima di "
                                "emetterne un altro.");
    }
    QString m = MessaggioIngressoCambiato(stato);
    m.replace(QStringLiteral("nessun dato è stato registrato."), nonFatto + QStringLiteral(" e nessun dato è stato registrato."));
    return m;
}

}  // namespace

void F_Ingressi::EmettiScontrino_Click()
{
    ultimoPulsante_ = QStringLiteral("EmettiScontrino");
    if (!core::MisuratoreFiscaleCollegato) {
        MsgBox(QStringLiteral("Il misuratore fiscale non è configurato/collegato\r\n\r\nPer la configurazione andare "
                              "in:\r\nImpostazioni > Configurazioni Generali > Misuratore Fiscale"),
               vbInformation);
        return;
    }
    if (core::NumeroDaTesto(Totale->Text()) <= 0) {
        MsgBox(QStringLiteral("Il totale scontrino può essere solo positivo"), vbInformation);
        Prezzo->SetFocus();
        return;
    }
    if (CampiErrati())
        return;
    const int indice = InteroIniziale(Indice->Text());
    // A stored entry another computer changed or deleted since it was loaded
    // gets no receipt: its save would be refused.
    const core::Impronta caricata = indice != 0 && indice == indiceImpronta_ ? impronta_ : core::Impronta{};
    const core::Impronta senzaScontrini =
        indice != 0 && indice == indiceImpronta_ ? improntaSenzaScontrini_ : core::Impronta{};
    if (caricata.Presa()) {
        const core::Impronta ora = ImprontaIngresso(indice);
        if (ora.Presa() && ora != caricata) {
            std::optional<ScontrinoEmessoIngresso> altro;
            if (ora.RecordPresente())
                core::Operazione::Esegui([&](core::Operazione& op) { altro = ScontrinoEmessoAltrove(op, indice, senzaScontrini); });
            const core::StatoRecord stato =
                ora.RecordPresente() ? core::StatoRecord::Modificato : core::StatoRecord::Cancellato;
            MsgBox(altro ? MessaggioScontrinoRifiutato(stato, altro, InteroIniziale(NumeroIngresso->Text()), false)
                         : MessaggioIngressoCambiato(stato),
                   vbCritical);
            return;
        }
    }

    ComponiRagioneSociale();
    const DatiIngresso e = IngressoDaiCampi();
    const QString testoData = Data->Text();
    const bool creaScheda = CreaSchedaDaiCampi(e);
    const ScontrinoIngresso riga = ComponiScontrino(NumeroIngresso->Text(), Descrizione->Text(), Quantita->Text(),
                                                   Prezzo->Text(), core::IvaSpiaggia, Piva->Text(),
                                                   CodiceFiscale->Text());
    till::DatiScontrino s;
    s.IndiceAssociato = riga.indiceAssociato;
    s.TipoScontrino = riga.tipoScontrino;
    s.RigaCFPIva = riga.rigaCFPIva;
    s.DescrizionePerScontrino = riga.descrizionePerScontrino;
    s.Righe.push_back(till::RigaScontrino::Vendita(riga.descrizione, riga.quantita, riga.prezzoUnitario, riga.iva));
    // What the transaction that stores the receipt found and wrote.
    struct Emissione {
        core::StatoRecord cambiato = core::StatoRecord::Invariato;
        std::optional<ScontrinoEmessoIngresso> altro;
        std::optional<Registrazione> registrazione;  // the entry stored with the receipt
        std::optional<IngressoPrima> prima;          // the entry as it was, for one that existed
        std::optional<till::NotaScontrino> nota;
        QString annullamento;  // what the undo of a receipt not issued left, when anything
        bool esaurita = false;  // the proposed number was taken and none of the year is free
    };
    const auto em = std::make_shared<Emissione>();
    // Checked where the receipt is stored, right before it is printed: the
    // entry as loaded, and no receipt stored for it meanwhile (both in its
    // fingerprint).
    s.Controllo = [em, indice, caricata, senzaScontrini](core::Operazione& op) {
        em->altro.reset();
        em->cambiato = caricata.Presa() ? ConfrontaIngresso(op, indice, caricata) : core::StatoRecord::Invariato;
        if (em->cambiato == core::StatoRecord::Modificato)
            em->altro = ScontrinoEmessoAltrove(op, indice, senzaScontrini);
        return em->cambiato == core::StatoRecord::Invariato;
    };
    // In the same transaction: the entry with its movement, the receipt's
    // rows moved to the number stored (another when the proposed one was
    // taken meanwhile). With 0, in the transaction that removes the rows of a
    // receipt not issued: the entry undone.
    s.Memorizzato = [em, e, testoData, creaScheda](core::Operazione& op, int scontrino) {
        if (scontrino == 0) {
            em->annullamento.clear();
            if (em->nota)
                AnnullaIngressoDellaNota(op, *em->nota, &em->annullamento);
            return;
        }
        em->registrazione.reset();
        em->prima.reset();
        em->prima = LeggiIngressoPrima(op, e.indice);
        const auto collega = [scontrino](core::Operazione& o, const DatiIngresso& stored) {
            // The receipt counts in the year of its entry, whatever day it is printed.
            till::AssociaScontrino(o, scontrino, stored.numeroIngresso,
                                   stored.data.isValid() ? stored.data.year() : 0);
        };
        // Compared with what was loaded by Controllo, in this transaction,
        // before the receipt's rows (which its fingerprint counts) were written.
        const ScontrinoInRegistrazione suo(scontrino);
        const Registrazione r = entries::RegistraIngresso(e, testoData, creaScheda, collega, {}, true);
        em->esaurita = r.esito == EsitoRegistrazione::SerieEsaurita;
        if (r.esito != EsitoRegistrazione::Registrato)
            op.Annulla();
        em->registrazione = r;
    };
    s.Annota = [em](core::Operazione&, till::NotaScontrino& nota) {
        if (em->registrazione)
            AnnotaIngresso(nota, em->registrazione->ingresso, em->registrazione->impronta, em->prima);
        em->nota = nota;
    };
    till::MF_MisuratoreFiscale& registratore = till::PreparaScontrino(s);
    // Only an outcome of this receipt counts: a window closed any other way
    // leaves no earlier "STAMPA OK" behind.
    core::EsitoMisuratoreFiscale.clear();
    registratore.Show(vbModal);
    const QString esito = core::EsitoMisuratoreFiscale;
    const bool soloMemorizzato = till::SoloMemorizzazione;
    if (em->cambiato != core::StatoRecord::Invariato) {
        MsgBox(MessaggioScontrinoRifiutato(em->cambiato, em->altro, InteroIniziale(NumeroIngresso->Text()),
                                           soloMemorizzato),
               vbCritical);
        Quantita->SetFocus();
        return;
    }
    if (em->esaurita && !em->registrazione) {
        MsgBox(MessaggioNumerazioneEsaurita(e.data.year())
                   + (soloMemorizzato ? QStringLiteral(" Lo scontrino non è stato memorizzato")
                                      : QStringLiteral(" Lo scontrino non è stato stampato"))
                   + QStringLiteral(" e nessun dato è stato registrato."),
               vbExclamation);
        NumeroIngresso->SetFocus();
        return;
    }
    const bool emesso = esito == QLatin1String("REGISTRA SOLO") || esito == QLatin1String("STAMPA OK");
    // The receipt the operator said was not issued, whose removal the
    // archive refused: it stays with its entry and is asked about again.
    const bool rimasto = !emesso && em->nota && till::ScontriniInSospeso::Leggi(em->nota->id).has_value();
    if (!em->registrazione || (!emesso && !rimasto)) {
        // Nothing stored, or undone as one: the fields stay as typed.
        Quantita->SetFocus();
        return;
    }
    const Registrazione r = *em->registrazione;
    MostraRegistrazione(r);
    if (rimasto) {
        MsgBox(QStringLiteral("Attenzione, lo scontrino di ") + core::FormattaImporto(em->nota->importo)
                   + QStringLiteral(" euro non emesso e l'ingresso N° ") + QString::number(r.ingresso.numeroIngresso)
                   + QStringLiteral(" registrato con esso sono rimasti nell'archivio: alla prossima apertura di "
                                    "questa finestra sarà chiesto di nuovo se lo scontrino è stato stampato, e la "
                                    "rimozione sarà ripetuta."),
               vbExclamation);
        AggiornaGriglia_Click();
        Nuovo_Click();
        Quantita->SetFocus();
        return;
    }
    if (r.ingresso.numeroIngresso != e.numeroIngresso)
        MsgBox(QStringLiteral("Attenzione, il numero progressivo ") + QString::number(e.numeroIngresso)
                   + QStringLiteral(" è stato associato ad un altro ingresso da un altro computer: l'ingresso e il suo "
                                    "scontrino sono stati registrati con il numero ")
                   + QString::number(r.ingresso.numeroIngresso) + QStringLiteral("."),
               vbInformation);
    AggiornaGriglia_Click();
    if (!elencoLetto_) {
        // The archive did not answer after the receipt was stored (already
        // told): the window keeps the entry as stored, so that a later
        // "Registra" updates it and never stores a second one.
        MsgBox(QStringLiteral("Lo scontrino e l'ingresso N° ") + QString::number(r.ingresso.numeroIngresso)
                   + QStringLiteral(" sono stati registrati, ma l'elenco degli ingressi non è stato aggiornato: "
                                    "l'ingresso resta nella finestra."),
               vbInformation);
        Quantita->SetFocus();
        return;
    }
    Nuovo_Click();
    core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
    Quantita->SetFocus();
}

}  // namespace entries
