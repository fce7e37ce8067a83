#pragma once
// The check of the regional settings the program reads and writes dates and
// amounts with: short date "dd/MM/yyyy", "," and "." for numbers and money,
// two currency decimals. When any differs the user is asked whether to set
// them; after a yes all six are written in order, stopping with a warning at
// the first that cannot be written. The check never stops the start-up.

#include <QString>

namespace startup {

// The item's current value; "" and ErroreLetturaImpostazioni() set when it
// cannot be read.
QString LeggiImpostazioneInternazionale(int costante);

// The check, run at every load of the start-up window.
void ControllaImpostazioniInternazionali();

// Whether reading an item failed during the last check.
bool ErroreLetturaImpostazioni();

}  // namespace startup
