// States of the booking window, its balance dialog and the chooser of the
// bookings of one place.
#include "finestre/Galleria.h"

#include "booking/payments/Saldo.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/F_SelezionaPrenotazione.h"

namespace prova {
namespace {

const bool registrati = RegistraStati({
    // Until the booking is settled, "SALDA  PRENOTAZIONE ..." stands over the
    // settled mark and its date, which show once it is pressed.
    {"F_PrenotazioneSpiaggia", "", Mostra<booking::F_PrenotazioneSpiaggia>, {},
     {"Saldato/SaldaPrenotazione", "SaldatoInData/SaldaPrenotazione", "CSaldato/SaldaPrenotazione"}},
    {"F_PrenotazioneSpiaggiaSaldo", "", Mostra<booking::payments::F_PrenotazioneSpiaggiaSaldo>},
    {"F_SelezionaPrenotazione", "", Mostra<booking::F_SelezionaPrenotazione>},
});

}  // namespace
}  // namespace prova
