#pragma once
// The month grid of the calendar picker: 6 rows of 7 days, Monday first,
// buttons 1 to 42 (button 0 never shown).

#include <QDate>
#include <QString>

#include <array>

namespace core {

// Colours as the platform's colour numbers (&H00BBGGRR&).
namespace colori_calendario {
constexpr unsigned VuotaDomenica = 0x00E7DEFE;
constexpr unsigned Vuota = 0x00ECD7D7;
constexpr unsigned GiornoDomenica = 0x007171FF;
constexpr unsigned Giorno = 0x00DFB5B0;
constexpr unsigned Scelto = 0x0000FFFF;
}  // namespace colori_calendario

struct CellaCalendario {
    QString caption;
    unsigned colore = 0;
    bool grassetto = false;
};

// The 43 buttons for month `mese` (1-12) of `anno`; a mese of 0 or a year
// not above 0 leaves every button empty. The button of `scelta` is yellow.
std::array<CellaCalendario, 43> CompilaGriglia(int anno, int mese, const QDate& scelta);

// The button of a day: i = day + w - 2, w the weekday of the 1st counted
// from Sunday = 1, with Sunday and Monday moved to 8 and 9.
int IndiceGiorno(const QDate& data);

}  // namespace core
