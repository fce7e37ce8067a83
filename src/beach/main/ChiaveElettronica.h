#pragma once
// "Leggi Chiave" of the main window: reads the key on the reader and opens
// the booking whose electronic card code is the code read, handing it the
// credit read.

#include <QString>

#include <functional>

namespace beach::main {

// The booking module's hand-over: unload the booking window when it is open
// (asking nothing), and open booking `indice` with `credito` written into its
// credit box. Until it is set, the booking is opened through
// core::IndicePrenotazioneDaAprire and customers::MostraPrenotazione.
inline std::function<void()> ChiudiFinestraPrenotazione;
inline std::function<void(int indice, const QString& credito)> ApriPrenotazioneConCredito;

// The button's click (the main window's button is disabled until the key
// reader's window unloads).
void LeggiChiaveElettronica_Click();

// Finds the booking of a key code and opens it; false with a message when no
// booking carries the code.
bool ApriPrenotazioneTramiteCodiceChiaveElettronica(const QString& CodiceDaTrovare, const QString& CreditoChiaveLetto);

}  // namespace beach::main
