/*
 * Starts the key reader from the main window and opens the booking that belongs to the code read.
 * The click sets the re-enabling callback, runs the reader and, on success, passes the code and
 * credit found in core's globals to the lookup. The lookup opens the booking through a registered
 * opener or, without one, through a shared index and customers::MostraPrenotazione.
 */
#include "beach/main/ChiaveElettronica.h"

#include "beach/main/F_Spiaggia.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "customers/F_SchedaAnagrafica.h"
#include "platform/ui/Dialogs.h"
#include "till/ChiaviElettroniche.h"

#include <QPointer>

namespace beach::main {

void LeggiChiaveElettronica_Click()
{
    QPointer<F_Spiaggia> finestra = ui::Forms::find<F_Spiaggia>();
    if (finestra)
        finestra->LeggiChiaveElettronica->SetEnabled(false);
    // Set before the reader runs. The QPointer turns null if the window is destroyed meanwhile, so
    // a late call does nothing.
    till::RiabilitaPulsanteLeggiChiave = [finestra] {
        if (finestra)
            finestra->LeggiChiaveElettronica->SetEnabled(true);
    };
    if (till::LeggiChiave())
        ApriPrenotazioneTramiteCodiceChiaveElettronica(core::CodiceChiaveLetta, core::CreditoChiaveLetto);
}

bool ApriPrenotazioneTramiteCodiceChiaveElettronica(const QString& CodiceDaTrovare, const QString& CreditoChiaveLetto)
{
    if (core::PrenotazioneSpiaggiaAperta && ChiudiFinestraPrenotazione)
        ChiudiFinestraPrenotazione();
    int trovato = 0;
    {
        core::Archivio a = core::Archivio::Apri();
        core::Esegui([&] {
            db::Recordset rs = a->OpenRecordset(
                QStringLiteral("SELECT Indice FROM TabellaPrenotazioniSpiaggia WHERE CodiceSchedaElettronica = ? ORDER BY Indice"),
                {CodiceDaTrovare});
            if (!rs.Eof())
                trovato = db::toLong(rs.Fields(0));
        });
    }
    // Zero stands for not found. With several bookings on one code, the lowest Indice is taken.
    if (trovato == 0) {
        ui::MsgBox(QStringLiteral("Attenzione nessuna prenotazione trovata! (Codice: ") + CodiceDaTrovare +
                       QStringLiteral(" Credito: ") + CreditoChiaveLetto + QStringLiteral(")"),
                   ui::vbCritical);
        return false;
    }
    if (ApriPrenotazioneConCredito) {
        ApriPrenotazioneConCredito(trovato, CreditoChiaveLetto);
    } else {
        core::IndicePrenotazioneDaAprire = trovato;
        if (customers::MostraPrenotazione)
            customers::MostraPrenotazione();
    }
    return true;
}

}  // namespace beach::main
