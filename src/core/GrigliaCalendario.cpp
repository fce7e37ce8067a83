/*
 * Lays a month out on numbered buttons, Monday to Sunday, with Sundays on the multiples of 7.
 * CompilaGriglia and IndiceGiorno share the same offset, so a day's button is the same in both.
 */
#include "core/GrigliaCalendario.h"

namespace core {

namespace {

// Gives 3 (Tuesday) to 9 (Monday). A 1st on Tuesday lands on button 2, on Sunday on 7, on Monday
// on 8, leaving the first row empty; the 31st reaches 38 at most.
int primaColonna(const QDate& primo)
{
    int w = primo.dayOfWeek() % 7 + 1;  // Sunday = 1 .. Saturday = 7
    if (w == 1)
        w = 8;
    else if (w == 2)
        w = 9;
    return w;
}

}  // namespace

int IndiceGiorno(const QDate& data)
{
    return data.day() + primaColonna(QDate(data.year(), data.month(), 1)) - 2;
}

std::array<CellaCalendario, 43> CompilaGriglia(int anno, int mese, const QDate& scelta)
{
    using namespace colori_calendario;
    std::array<CellaCalendario, 43> celle;
    for (int i = 0; i <= 42; ++i)
        celle[i] = {QString(), i % 7 == 0 ? VuotaDomenica : Vuota, false};
    if (anno <= 0 || mese < 1 || mese > 12)
        return celle;
    const QDate primo(anno, mese, 1);
    if (!primo.isValid())
        return celle;
    const int w = primaColonna(primo);
    for (QDate d = primo; d.month() == mese; d = d.addDays(1)) {
        const int i = d.day() + w - 2;
        celle[i] = {QString::number(d.day()), i % 7 == 0 ? GiornoDomenica : Giorno, false};
        if (d == scelta) {
            celle[i].colore = Scelto;
            celle[i].grassetto = true;
        }
    }
    return celle;
}

}  // namespace core
