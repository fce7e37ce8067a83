// States of the history, planning, situation and statistics windows.
#include "finestre/Galleria.h"

#include "reports/history/F_Planning.h"
#include "reports/history/F_StoricoPrenotazioni.h"
#include "reports/situation/F_StampaSituazione.h"
#include "reports/situation/F_StampeGiornaliere.h"
#include "reports/statistics/F_Statistiche.h"
#include "reports/statistics/StatisticheVendita.h"

namespace prova {
namespace {

const bool registrati = RegistraStati({
    {"F_StoricoPrenotazioni", "", Mostra<reports::history::F_StoricoPrenotazioni>},
    {"F_Planning", "", Mostra<reports::history::F_Planning>},
    {"F_StampaSituazione", "", Mostra<reports::situation::F_StampaSituazione>},
    {"F_StampaDettagliataGiornaliera", "", Mostra<reports::situation::F_StampaDettagliataGiornaliera>},
    {"F_StampaSituazioneGiornalieraAttrezzatura", "", Mostra<reports::situation::F_StampaSituazioneGiornalieraAttrezzatura>},
    {"F_Statistiche", "", Mostra<reports::statistics::F_Statistiche>},
    {"StatisticheVendita", "", Mostra<reports::statistics::StatisticheVendita>},
});

}  // namespace
}  // namespace prova
