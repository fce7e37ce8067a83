#pragma once
// The electronic-key reader as the booking window uses it. The reader window
// of the fiscal register subsystem drives the device; the booking window
// only asks for a reading or a reset and takes what the reader left in
// core::CodiceChiaveLetta and core::CreditoChiaveLetto.

#include "core/Globali.h"

#include <functional>
#include <memory>

namespace booking {

// True while a reading or a reset started from the booking window is under way
// (the key reader's own value).
inline bool& ChiaveDaPrenotazione = core::ChiaveDaPrenotazione;

class LettoreChiavi {
public:
    virtual ~LettoreChiavi() = default;
    // Reads the key lying on the reader: its code and credit go to
    // core::CodiceChiaveLetta / core::CreditoChiaveLetto (emptied first, so
    // they stay empty when nothing was read). Returns when the reading ended,
    // however it ended; `fine` runs then (the reader window's unloading).
    virtual void Leggi(std::function<void()> fine) = 0;
    // Resets the credit of the key on the reader; `fine` runs when it ended.
    virtual void Azzera(std::function<void()> fine) = 0;
};

// The reader in use: the one set last, else the key reader window of the
// fiscal register subsystem.
LettoreChiavi& LettoreChiaviCorrente();
void ImpostaLettoreChiavi(std::unique_ptr<LettoreChiavi> lettore);

}  // namespace booking
