#pragma once
// The occupancy strip of a place: four months of this year, one row per
// month and one button per day, coloured by the place's open booked periods,
// the season and Sundays, with the days of the shown period in bold.

#include "beach/map/Periodo.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace beach::main {

constexpr int GiorniStrip = 128;  // four rows of 32: element 32 r is the month header of row r

// The strip's first month: today's month plus the offset, kept within 1 to 9.
int PrimoMeseStrip(const QDate& oggi, int scostamento);
// Whether the scroll buttons move: "+" while today's month plus the offset
// is below 9, "-" while it is above 1.
bool PuoAvanzare(const QDate& oggi, int scostamento);
bool PuoIndietreggiare(const QDate& oggi, int scostamento);

// An open booked period of the place, in the order the archive lists them.
struct PeriodoPosto {
    int Indice = 0;
    QDate Dal;
    QDate Al;
};
// The place's open "PrenotazioneArticolo" rows, in the order of Indice.
std::vector<PeriodoPosto> PeriodiPosto(const QString& codiceArticolo, const QString& numero);

struct GiornoStrip {
    QString caption;
    int back = 0;         // &H00BBGGRR&
    bool bold = false;
    bool underline = false;
    bool intestazione = false;  // a month header keeps its design colour
    QDate data;                 // invalid for headers and days the month lacks
};

inline constexpr int ColoreIntestazioneMese = 0xDEA894;  // RGB(148, 168, 222)

std::array<GiornoStrip, GiorniStrip> CompilaStrip(const QDate& oggi, int scostamento,
                                                  const std::vector<PeriodoPosto>& periodi,
                                                  const std::optional<map::Periodo>& stagione,
                                                  const map::Periodo& mostrato);

// The day a click on button `index` picks: the row's month, the year of the
// shown period's first day. Nothing for a header or a day the month lacks.
std::optional<QDate> GiornoDelPulsante(int index, const QDate& oggi, int scostamento, int annoDal);

}  // namespace beach::main
