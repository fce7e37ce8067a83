#pragma once
// The deletion of the booking history and of the documents of every year up
// to a given one, in one transaction.

namespace settings {

// Bookings dated in `anno` or earlier lose their places and rows, linked
// customers, expenses and cash-book movements ("Prenotazione", "Acconto");
// their headers are deleted (`cancellaTutto`) or kept with zero amounts.
// Documents of those years go with their rows. Everything is stored or
// nothing is (the failure has been told); true when stored.
bool CancellaStorico(int anno, bool cancellaTutto);

}  // namespace settings
