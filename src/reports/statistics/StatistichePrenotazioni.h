#pragma once
// The booking statistics, month by month: the takings of the bookings (by
// booking date or by settle date), the rented place-days and the rented
// equipment-days of up to five years. Plain code: the window hands in its
// options and gets the values back.

#include <QDate>
#include <QString>

#include <vector>

namespace db {
class Database;
}

namespace reports::statistics {

inline const QString StatisticaIncassi = QStringLiteral("Grafico Statistiche Incassi");
inline const QString StatisticaArticoliAffittati = QStringLiteral("Grafico Statistiche Articoli Affittati");
inline const QString InBaseADataPrenotazione = QStringLiteral("Data Prenotazione");
inline const QString InBaseADataSaldo = QStringLiteral("Data Saldo Prenotazione");

// The first and last day of a month; another month leaves both unchanged.
void CalcolaDate(int mese, int anno, QDate& dalMese, QDate& alMese);

// What decides a month's value.
struct CriteriStatistica {
    QString tipoStatistiche;   // StatisticaIncassi, StatisticaArticoliAffittati or anything else (0)
    QString incassiInBaseA;    // InBaseADataPrenotazione or InBaseADataSaldo
    bool articoli = false;     // rented days: booked places
    bool attrezzature = false; // rented days: equipment rows
    bool tipoScelto = false;   // a type is chosen (its name is not empty)
    QString codice;            // the chosen type's code
    bool accessoCompleto = true;  // takings are shown only to a login with full access
};

// Which statistic the options give.
enum class Statistica { Nessuna, Incassi, GiorniPosti, GiorniAttrezzature };
Statistica StatisticaDi(const CriteriStatistica& c);

// The rows one recompute reads, once for every month and year it shows.
struct DatiStatistica {
    struct Incasso {
        QDate data;     // the booking date or the settle date (date part)
        double totale = 0;
    };
    struct Periodo {
        QDate dal, al;  // date parts
        double qta = 0;
    };
    Statistica statistica = Statistica::Nessuna;
    std::vector<Incasso> incassi;   // bookings whose total is not 0 and whose day is set
    std::vector<Periodo> periodi;   // place or equipment rows, in the order of their Indice
};

// Reads what the options need for the years from `primoAnno` to `ultimoAnno`.
// Errors are thrown (db::DbError).
DatiStatistica LeggiDatiStatistica(db::Database& d, const CriteriStatistica& c, int primoAnno, int ultimoAnno);

// The value of one month of one year: the summed totals (unrounded), the
// place-days, or the equipment-days (days times quantity, the running total
// rounded to a whole number after each row, halves to the even number).
double ValoreMese(const DatiStatistica& dati, int mese, int anno);

// The days of a period inside [dal, al], both ends included (0 when none).
int GiorniNelPeriodo(const QDate& rigaDal, const QDate& rigaAl, const QDate& dal, const QDate& al);

// The highest value a month can reach: the places (or equipment) counted
// times 31, cut down to the multiple of ten at or below it.
int NumeroMassimo(int articoliContati);

// Month names: the chart's short labels ("Gen.") and the grid's ("Gennaio").
QString EtichettaMese(int mese);
QString NomeMeseGriglia(int mese);

}  // namespace reports::statistics
