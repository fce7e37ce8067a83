#pragma once
// The electronic-key reader for other windows: read the inserted key, reset
// its credit. Both run the hidden window F_GestioneChiaviElettroniche, which
// talks to the reader on its serial port and unloads itself when done; both
// always return (every wait for the reader is bounded).
//
// Main window ("Leggi Chiave"):
//     LeggiChiaveElettronica->SetEnabled(false);
//     if (till::LeggiChiave())   // core::CodiceChiaveLetta / core::CreditoChiaveLetto
//         ApriPrenotazioneTramiteCodiceChiaveElettronica(core::CodiceChiaveLetta, core::CreditoChiaveLetto);
//
// Booking window ("<" and "Azzera"): set core::ChiaveDaPrenotazione = true,
// then till::LeggiChiave() or till::AzzeraChiave(); read core::CodiceChiaveLetta
// (8 characters) and core::CreditoChiaveLetto ("######,##"), empty when nothing
// valid was read.
//
// When the key window unloads it runs RiabilitaPulsantiChiavePrenotazione
// (only while core::ChiaveDaPrenotazione is set) and RiabilitaPulsanteLeggiChiave
// (always), then clears core::ChiaveDaPrenotazione. The booking window and the
// main window install these once (they give their buttons back).
//
// The same is reachable as the window's public handlers:
//     ui::Forms::get<till::F_GestioneChiaviElettroniche>().Leggi_Click();

#include <QString>

#include <functional>

namespace till {

// Reads state, code and credit; true when a valid code was read.
bool LeggiChiave();
// Reads the credit and resets it to zero; true when the reset was sent and answered.
bool AzzeraChiave();

inline std::function<void()> RiabilitaPulsantiChiavePrenotazione;
inline std::function<void()> RiabilitaPulsanteLeggiChiave;

}  // namespace till
