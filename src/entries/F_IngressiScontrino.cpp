// The fiscal receipt of the shown entry, through the register window: the
// entry is saved only once the receipt was printed or stored.

#include "entries/F_Ingressi.h"

#include "core/Globali.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "entries/RegistrazioneIngresso.h"
#include "platform/ui/Dialogs.h"
#include "till/MF_MisuratoreFiscale.h"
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
        if (Salva()) {
            AggiornaGriglia_Click();
            Nuovo_Click();
            core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
        }
    }
    Quantita->SetFocus();
}

}  // namespace entries
