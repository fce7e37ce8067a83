// The fiscal receipt of the shown entry, through the register window: the
// entry is checked against what the operator saw inside the transaction that
// stores the receipt, right before the first byte goes to the register, and
// saved once the receipt was printed or stored, with the receipt's rows naming
// the number it was stored under. A save the archive refuses then leaves the
// receipt waiting in the window: the button stores the entry with it without
// a second receipt.

#include "entries/F_Ingressi.h"

#include "core/Errori.h"
#include "core/Globali.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "entries/CampiIngresso.h"
#include "entries/RegistrazioneIngresso.h"
#include "platform/ui/Dialogs.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/ScontriniEmessi.h"
#include "till/Scontrino.h"

#include <memory>

namespace entries {

using namespace ui;

namespace {

// While it lives, an operation's refusal is kept for the caller to tell
// instead of being shown on its own.
class RifiutoTrattenuto {
public:
    RifiutoTrattenuto() : prima_(core::AmbienteErroriCorrente())
    {
        core::AmbienteErrori a = prima_;
        a.avvisaAnnullamento = [this](const QString& t) { testo_ = t; };
        core::ImpostaAmbienteErrori(a);
    }
    ~RifiutoTrattenuto() { core::ImpostaAmbienteErrori(prima_); }
    RifiutoTrattenuto(const RifiutoTrattenuto&) = delete;
    RifiutoTrattenuto& operator=(const RifiutoTrattenuto&) = delete;
    // The archive's description of the refusal ("" when none was told).
    QString Descrizione() const
    {
        QString d = testo_.section(QStringLiteral("\r\n("), 1);
        if (d.endsWith(QLatin1Char(')')))
            d.chop(1);
        return d;
    }

private:
    core::AmbienteErrori prima_;
    QString testo_;
};

// A receipt refused before it was printed: the entry changed elsewhere.
QString MessaggioScontrinoRifiutato(core::StatoRecord stato)
{
    QString m = MessaggioIngressoCambiato(stato);
    m.replace(QStringLiteral("nessun dato è stato registrato."),
              QStringLiteral("lo scontrino non è stato stampato e nessun dato è stato registrato."));
    return m;
}

QString ScontrinoFatto(bool stampato)
{
    return stampato ? QStringLiteral("lo scontrino è stato stampato ed è memorizzato nell'archivio")
                    : QStringLiteral("lo scontrino è stato memorizzato nell'archivio");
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
    // The receipt already issued for the entry shown, whose entry the archive
    // refused: stored with it now, never issued again.
    if (sospeso_ && sospeso_->indice == indice && sospeso_->numero == InteroIniziale(NumeroIngresso->Text())) {
        const ScontrinoSospeso sospeso = *sospeso_;
        if (std::abs(core::NumeroDaTesto(Totale->Text()) - sospeso.totale) >= 0.005) {
            MsgBox(QStringLiteral("Attenzione, per questo ingresso è già stato emesso lo scontrino di ")
                       + core::FormattaImporto(sospeso.totale)
                       + QStringLiteral(" euro, che non è ancora registrato con l'ingresso: riportare il totale a "
                                        "quell'importo e premere di nuovo il pulsante per registrare l'ingresso. "
                                        "Lo scontrino non sarà emesso di nuovo."),
                   vbExclamation);
            Quantita->SetFocus();
            return;
        }
        if (SalvaPagato(sospeso.scontrino, sospeso.stampato)) {
            AggiornaGriglia_Click();
            Nuovo_Click();
            core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
        }
        Quantita->SetFocus();
        return;
    }
    // A stored entry another computer changed or deleted since it was loaded
    // gets no receipt: its save would be refused.
    const core::Impronta caricata = indice != 0 && indice == indiceImpronta_ ? impronta_ : core::Impronta{};
    if (caricata.Presa()) {
        const core::Impronta ora = ImprontaIngresso(indice);
        if (ora.Presa() && ora != caricata) {
            MsgBox(MessaggioIngressoCambiato(ora.RecordPresente() ? core::StatoRecord::Modificato
                                                                  : core::StatoRecord::Cancellato),
                   vbCritical);
            return;
        }
    }

    const ScontrinoIngresso riga = ComponiScontrino(NumeroIngresso->Text(), Descrizione->Text(), Quantita->Text(),
                                                   Prezzo->Text(), core::IvaSpiaggia, Piva->Text(),
                                                   CodiceFiscale->Text());
    till::DatiScontrino s;
    s.IndiceAssociato = riga.indiceAssociato;
    s.TipoScontrino = riga.tipoScontrino;
    s.RigaCFPIva = riga.rigaCFPIva;
    s.DescrizionePerScontrino = riga.descrizionePerScontrino;
    s.Righe.push_back(till::RigaScontrino::Vendita(riga.descrizione, riga.quantita, riga.prezzoUnitario, riga.iva));
    // Checked again where the receipt is stored, right before it is printed:
    // the entry as loaded, and no receipt stored for it meanwhile (both in its
    // fingerprint). Once stored, the fingerprint counts the receipt.
    struct Controllo {
        core::StatoRecord cambiato = core::StatoRecord::Invariato;
        std::optional<core::Impronta> dopo;
    };
    const auto controllo = std::make_shared<Controllo>();
    s.Controllo = [controllo, indice, caricata](core::Operazione& op) {
        controllo->cambiato = caricata.Presa() ? ConfrontaIngresso(op, indice, caricata) : core::StatoRecord::Invariato;
        return controllo->cambiato == core::StatoRecord::Invariato;
    };
    s.Memorizzato = [controllo, indice, caricata](core::Operazione& op, int scontrino) {
        controllo->dopo.reset();
        if (scontrino != 0 && caricata.Presa()) {
            core::Impronta dopo;
            op.Scrivi([&] { dopo = ImprontaIngresso(op.Db(), indice); });
            controllo->dopo = dopo;
        }
    };
    till::MF_MisuratoreFiscale& registratore = till::PreparaScontrino(s);
    // Only an outcome of this receipt counts: a window closed any other way
    // leaves no earlier "STAMPA OK" behind.
    core::EsitoMisuratoreFiscale.clear();
    registratore.Show(vbModal);
    const QString esito = core::EsitoMisuratoreFiscale;
    if (controllo->cambiato != core::StatoRecord::Invariato) {
        MsgBox(MessaggioScontrinoRifiutato(controllo->cambiato), vbCritical);
    } else if (esito == QLatin1String("REGISTRA SOLO") || esito == QLatin1String("STAMPA OK")) {
        if (controllo->dopo && indice == indiceImpronta_)
            impronta_ = *controllo->dopo;
        if (SalvaPagato(till::ScontrinoMemorizzato, esito == QLatin1String("STAMPA OK"))) {
            AggiornaGriglia_Click();
            Nuovo_Click();
            core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
        }
    }
    Quantita->SetFocus();
}

bool F_Ingressi::SalvaPagato(int scontrino, bool stampato)
{
    ComponiRagioneSociale();
    DatiIngresso e = IngressoDaiCampi();
    const int indiceMostrato = e.indice;
    const int numeroScontrino = e.numeroIngresso;
    const auto collega = [scontrino](core::Operazione& op, const DatiIngresso& stored) {
        till::AssociaScontrino(op, scontrino, stored.numeroIngresso);
    };
    const core::Impronta caricata = e.indice != 0 && e.indice == indiceImpronta_ ? impronta_ : core::Impronta{};
    Registrazione r;
    bool registratoDiNuovo = false;
    QString rifiuto;
    {
        // The archive's refusal is told below, with what the receipt left stored.
        RifiutoTrattenuto trattenuto;
        // The number taken meanwhile, typed or proposed, is replaced in the save.
        r = entries::RegistraIngresso(e, Data->Text(), CreaSchedaDaiCampi(e), collega, caricata, true);
        if (r.esito == EsitoRegistrazione::Cancellato) {
            // Paid for: stored again as a new entry.
            e.indice = 0;
            r = entries::RegistraIngresso(e, Data->Text(), CreaSchedaDaiCampi(e), collega, {}, true);
            registratoDiNuovo = true;
        }
        rifiuto = trattenuto.Descrizione();
    }
    if (r.esito == EsitoRegistrazione::Modificato) {
        // The receipt stays with the entry, as the other computer left it.
        sospeso_.reset();
        MsgBox(QStringLiteral("Attenzione, ") + ScontrinoFatto(stampato)
                   + QStringLiteral(" con il numero ") + QString::number(numeroScontrino)
                   + QStringLiteral(", ma l'ingresso è stato modificato da un altro computer mentre lo scontrino "
                                    "veniva emesso: l'ingresso e il suo movimento di cassa restano come li ha "
                                    "registrati l'altro computer. Riaprire l'ingresso per controllarlo; non emettere "
                                    "un altro scontrino."),
               vbCritical);
        return false;
    }
    if (r.esito != EsitoRegistrazione::Registrato) {
        // Kept, so that the button stores the entry without a second receipt.
        sospeso_ = ScontrinoSospeso{indiceMostrato, numeroScontrino, e.totale, scontrino, stampato};
        QString m = QStringLiteral("Attenzione, ") + ScontrinoFatto(stampato)
                    + QStringLiteral(", ma l'ingresso e il suo movimento di cassa non sono stati registrati");
        if (!rifiuto.isEmpty())
            m += QStringLiteral(" (") + rifiuto + QLatin1Char(')');
        m += QStringLiteral(".\r\nPremere di nuovo \"Emetti Scontrino\" per registrarli: lo scontrino non sarà "
                            "emesso di nuovo.");
        MsgBox(m, vbCritical);
        return false;
    }
    sospeso_.reset();
    MostraRegistrazione(r);
    const QString numero = QString::number(r.ingresso.numeroIngresso);
    if (registratoDiNuovo)
        MsgBox(QStringLiteral("Attenzione, l'ingresso è stato cancellato da un altro computer dopo che è stato aperto: "
                              "l'ingresso e il suo scontrino sono stati registrati di nuovo con il numero ")
                   + numero + QStringLiteral("."),
               vbInformation);
    else if (r.ingresso.numeroIngresso != numeroScontrino)
        MsgBox(QStringLiteral("Attenzione, il numero progressivo ") + QString::number(numeroScontrino)
                   + QStringLiteral(" è stato associato ad un altro ingresso da un altro computer: l'ingresso e il suo "
                                    "scontrino sono stati registrati con il numero ")
                   + numero + QStringLiteral("."),
               vbInformation);
    return true;
}

}  // namespace entries
