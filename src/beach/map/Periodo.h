#pragma once
// The period the beach map shows (first and last day, both included), the
// season it is measured against, the four one-day steps, the kind of view
// and the season time bar. Plain computations: the main window holds the
// pickers and calls these.

#include <QDate>
#include <QString>
#include <QVariantList>

#include <optional>

namespace beach::map {

struct Periodo {
    QDate dal;
    QDate al;
    bool operator==(const Periodo&) const = default;
};

// The season of a year: the settings "dd/mm" followed by "/" and the year,
// read as dates; nothing when either does not form a valid date.
std::optional<Periodo> Stagione(const QString& stagionaleDal, const QString& stagionaleAl, int anno);

// The four one-day steps of the period bar.
Periodo MenoArrivo(Periodo p);    // Dal one day back
Periodo PiuArrivo(Periodo p);     // Dal one day forward; Al follows when it would be before
Periodo MenoPartenza(Periodo p);  // Al one day back; Dal follows when it would be after
Periodo PiuPartenza(Periodo p);   // Al one day forward

// The pickers' calendars: the other end follows so that Dal is not after Al.
Periodo DalScelto(Periodo p);  // Dal was chosen
Periodo AlScelto(Periodo p);   // Al was chosen

// A period picked by two days in any order, made Dal <= Al.
Periodo Ordinato(const QDate& primo, const QDate& secondo);

// The overlap of a stored row's days with the shown period, as the map's
// queries test it: the row holds the first day, or holds the last day, or lies
// inside the period.
bool SiSovrappone(const QDate& rigaDal, const QDate& rigaAl, const Periodo& p);

// The SQL text of that test on the columns Dal and Al of `tabella` (may be
// empty), by day, with the placeholders bound by ParametriSovrapposizione().
// The dates are compared as stored, against day bounds (db::dayBound), so an
// index on Dal or Al serves it: a first condition that every overlapping row
// meets (it ends or starts on or after the first day) keeps the search to the
// rows from the period on, whatever the seasons the archive holds.
QString CondizioneSovrapposizione(const QString& tabella = QString());
QVariantList ParametriSovrapposizione(const Periodo& p);

// The kind of view the period makes.
enum class ModoVista { Giornaliera, Stagionale, Periodica };
ModoVista ModoDelPeriodo(const Periodo& p, const std::optional<Periodo>& stagione);
QString TestoModoVista(ModoVista m);  // "VISUALIZZAZIONE GIORNALIERA" ...
int ColoreModoVista(ModoVista m);     // white, orange, yellow (&H00BBGGRR&)

// The period line over the season bar, in the bar's frame coordinates (twips).
struct LineaTemporale {
    bool visibile = false;  // false: a season that forms no date or lasts no day
    int colore = 0;         // &H404040 one day, &H80FF the season, &HFFFF otherwise
    float x1 = 0, x2 = 0;              // the period line
    float bordoX1 = 0, bordoX2 = 0;    // its outline, a quarter of a day longer at each end
};
LineaTemporale CalcolaLineaTemporale(const Periodo& p, const std::optional<Periodo>& stagione,
                                     double larghezzaBarra);

}  // namespace beach::map
