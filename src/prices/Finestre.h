#pragma once
// Opening the price list windows from the menus and buttons of other windows.

namespace prices {

class F_ListinoSpiaggia;
class F_ListinoIngresso;

// The beach price list window, modeless, with nothing handed over; when it is
// already open it is only brought to the front. Returns the window.
F_ListinoSpiaggia& MostraListinoSpiaggia();

// The entry price list window, modal: returns when the operator closes it.
// The caller reads ListinoIngresso again afterwards.
void MostraListinoIngresso();

// The roads of the menus and of the other windows' buttons: the same windows,
// opened only for a user with the price-list right (the administrator holds
// it). The entry price list has no read-only view: it opens only for a user
// who may change the price lists. Each returns whether the window was shown.
bool ApriListinoSpiaggia();
bool ApriListinoIngresso();

}  // namespace prices
