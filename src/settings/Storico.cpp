/*
 * Clears bookings and documents up to a year inside a single core::Operazione. Dependent rows are
 * found through their booking, so they must go before the booking headers do. With the headers
 * deleted first, the subquery would find nothing and leave those rows behind.
 */
#include "settings/Storico.h"

#include "core/Errori.h"

#include <QString>

namespace settings {

bool CancellaStorico(int anno, bool cancellaTutto)
{
    // Holds one placeholder and is used once per statement, matching the single `anno` that
    // `esegui` binds. With 2020, a booking of 31 December 2020 is taken and one of 1 January 2021
    // is not.
    const QString prenotazioni = QStringLiteral(
        "SELECT Indice FROM TabellaPrenotazioniSpiaggia WHERE year(DataPrenotazione) <= ?");
    return core::Operazione::Esegui([&](core::Operazione& op) {
        auto esegui = [&](const QString& sql) { op.Scrivi([&] { op.Db().Execute(sql, {anno}); }); };
        for (const char* tabella : {"TabellaMovimentiSpiaggia", "TabellaAnagraficheAssociatePrenotazioniSpiaggia",
                                    "TabellaSpeseAggiuntive"})
            esegui(QStringLiteral("DELETE FROM %1 WHERE IndicePrenotazioneAssociata IN (%2)")
                       .arg(QString::fromLatin1(tabella), prenotazioni));
        // Movements of other types stay, even when their associated index equals that of a deleted
        // booking.
        esegui(QStringLiteral("DELETE FROM TabellaMovimentiSoldi WHERE TipoMovimentoAssociato IN ('Prenotazione', 'Acconto')"
                              " AND IndiceMovimentoAssociato IN (%1)")
                   .arg(prenotazioni));
        if (cancellaTutto)
            esegui(QStringLiteral("DELETE FROM TabellaPrenotazioniSpiaggia WHERE year(DataPrenotazione) <= ?"));
        else
            esegui(QStringLiteral("UPDATE TabellaPrenotazioniSpiaggia SET TotaleAcconto = 0, Totale = 0, Abbuono = 0"
                                  " WHERE year(DataPrenotazione) <= ?"));
        esegui(QStringLiteral("DELETE FROM Testate WHERE year(DataDoc) <= ?"));
        esegui(QStringLiteral("DELETE FROM Righe WHERE year(DataDoc) <= ?"));
    });
}

}  // namespace settings
