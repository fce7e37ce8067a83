// The fiscal receipt of the shown entry, through the register window: the
// entry is saved only once the receipt was printed or stored, and then it is
// always saved, with the receipt's rows naming the number it was stored under.

#include "entries/F_Ingressi.h"

#include "core/Globali.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "entries/CampiIngresso.h"
#include "entries/RegistrazioneIngresso.h"
#include "platform/ui/Dialogs.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/ScontriniEmessi.h"
#include "till/Scontrino.h"

namespace entries {

using namespace ui;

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
    // A stored entry another computer changed or deleted since it was loaded
    // gets no receipt: its save would be refused.
    const int indice = InteroIniziale(Indice->Text());
    if (indice != 0 && indice == indiceImpronta_ && impronta_.Presa()) {
        const core::Impronta ora = ImprontaIngresso(indice);
        if (ora.Presa() && ora != impronta_) {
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
    till::MF_MisuratoreFiscale& registratore = till::PreparaScontrino(s);
    // Only an outcome of this receipt counts: a window closed any other way
    // leaves no earlier "STAMPA OK" behind.
    core::EsitoMisuratoreFiscale.clear();
    registratore.Show(vbModal);
    const QString esito = core::EsitoMisuratoreFiscale;
    if (esito == QLatin1String("REGISTRA SOLO") || esito == QLatin1String("STAMPA OK")) {
        if (SalvaPagato(till::ScontrinoMemorizzato)) {
            AggiornaGriglia_Click();
            Nuovo_Click();
            core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
        }
    }
    Quantita->SetFocus();
}

bool F_Ingressi::SalvaPagato(int scontrino)
{
    ComponiRagioneSociale();
    DatiIngresso e = IngressoDaiCampi();
    const int numeroScontrino = e.numeroIngresso;
    const auto collega = [scontrino](core::Operazione& op, const DatiIngresso& stored) {
        till::AssociaScontrino(op, scontrino, stored.numeroIngresso);
    };
    const core::Impronta caricata = e.indice != 0 && e.indice == indiceImpronta_ ? impronta_ : core::Impronta{};
    // The number taken meanwhile, typed or proposed, is replaced in the save.
    Registrazione r = entries::RegistraIngresso(e, Data->Text(), CreaSchedaDaiCampi(e), collega, caricata, true);
    bool registratoDiNuovo = false;
    if (r.esito == EsitoRegistrazione::Cancellato) {
        // Paid for: stored again as a new entry.
        e.indice = 0;
        r = entries::RegistraIngresso(e, Data->Text(), CreaSchedaDaiCampi(e), collega, {}, true);
        registratoDiNuovo = true;
    }
    if (r.esito == EsitoRegistrazione::Modificato) {
        // The receipt stays with the entry, as the other computer left it.
        MsgBox(MessaggioIngressoCambiato(core::StatoRecord::Modificato), vbCritical);
        return false;
    }
    if (r.esito != EsitoRegistrazione::Registrato)
        return false;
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
