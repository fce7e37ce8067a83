#pragma once
// The quick daily booking of the main window: a booking window opened
// minimised on a new booking of the chosen places, filled with the holder
// and, when paid, the settled box, saved, printed when the settings ask for
// it, and closed again. The operator never works in the booking window.

#include "booking/record/Apertura.h"

#include <QString>

#include <functional>
#include <vector>

namespace booking {

class F_PrenotazioneSpiaggia;

struct DatiGiornalieroVeloce {
    std::vector<PostoSelezionato> posti;  // the places with the map's day
    bool pagato = false;                  // "Pagato": settled on dataSaldo
    QString dataSaldo;                    // date text
    QString cliente;                      // the company name typed, as typed
};

// True while a quick daily booking marked "Pagato" drives the booking window
// (set and cleared with core::GiornalieroVeloceInCorso): only then do the
// proposed items put in the "Saldo" row for the total. Not paid, the booking
// is saved with nothing received and stays to be collected.
inline bool GiornalieroVelocePagato = false;

// Makes the booking. `dopoApertura` runs once the booking window has loaded
// the places (the main window clears its multiple selection there). A
// refusal of the booking's own checks is told by the booking window; the
// window is closed in every case.
void PrenotazioneGiornalieraVeloce(const DatiGiornalieroVeloce& dati, const std::function<void()>& dopoApertura = {});

// Looks the company name up among the customer cards (trimmed, compared as
// the archive compares text) and, when a card has it, copies the card into
// the holder fields of the booking window; true when a card was found.
bool TrovatoClienteTraAnagrafiche(F_PrenotazioneSpiaggia& finestra, const QString& ragSociale);

}  // namespace booking
