#pragma once
// The planning grid without its window: the period and its cap, the header
// letters and colours of each day column, the weekend shades, and which
// cells the booked places paint.

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace reports::history {

// The connection the history and the planning hold while open, so that the
// archive counts as in use; a failure is told and leaves it closed.
db::Database ConnessioneFinestra();

// The longest period the grid shows.
constexpr int MassimoGiorniPlanning = 731;

// The grid's colours (&H00BBGGRR&).
namespace colori_planning {
constexpr int MesePari = 0x00FF8080;
constexpr int MeseDispari = 0x00C0C0C0;
constexpr int Oggi = 0x0000FFFF;
constexpr int Sabato = 0x00F0F0F0;
constexpr int Domenica = 0x00E0E0E0;
constexpr int Bianco = 0x00FFFFFF;
constexpr int Prima = 0x000000FF;    // red
constexpr int Seconda = 0x000000AE;  // dark red
}  // namespace colori_planning

// Sunday = 1 ... Saturday = 7.
int GiornoSettimana(const QDate& d);
// "D", "L", "M", "M", "G", "V", "S" for 1 to 7; "" otherwise.
QString CaricaGiorno(int NumeroGiorno);
// "Gennaio" ... "Dicembre".
const QStringList& NomiMesi();

// The three header cells of a day column and their colour.
struct IntestazioneGiorno {
    QString mese;       // the letter of the month's name at the day's position, or ""
    QString settimana;  // the weekday letter
    QString giorno;     // the day of the month
    int colore = 0;
};
IntestazioneGiorno Intestazione(const QDate& d, const QDate& oggi);

// The colour of the place cells of a day column: the weekend shades, else 0 (white).
int ColoreFineSettimana(const QDate& d);

// A period as the pickers give it, repaired: Al not before Dal, and at most
// MassimoGiorniPlanning days (`ridotto` tells when it was cut).
struct PeriodoPlanning {
    QDate dal, al;
    bool ridotto = false;
    int giorni() const { return static_cast<int>(dal.daysTo(al)) + 1; }
};
PeriodoPlanning RiparaPeriodo(QDate dal, QDate al);

// An open booked place of the chosen type that meets the period.
struct PostoPrenotato {
    int indicePrenotazione = 0;
    QString numero;
    QDate dal, al;
};
// The type's places, in the order of the grid's rows.
QStringList PostiDelTipo(db::Database& d, const QString& codiceArticolo);
// The open booked places of a type meeting the period, in painting order.
std::vector<PostoPrenotato> PostiPrenotati(db::Database& d, const QString& codiceArticolo, const QDate& dal,
                                           const QDate& al);

// What one booked place paints: columns da to a (inclusive) of a place row
// (0-based among the places), in its colour, with "G" for a one-day place.
struct Pennellata {
    int posto = 0;
    int da = 0, a = 0;
    int colore = 0;
    bool giornaliero = false;
};
// Each booked place in order takes the other colour, also one whose place
// has no row; days outside the period are cut off. Places are matched
// without regard to case, on the first row of that number.
std::vector<Pennellata> Pennellate(const QStringList& posti, const QDate& dal, int giorni,
                                   const std::vector<PostoPrenotato>& prenotati);

// The booking of a booked day of a place: the one whose colour the grid
// shows (the last one painted), 0 when none.
int TrovaIndicePrenotazione(db::Database& d, const QString& codiceArticolo, const QString& numero, const QDate& giorno);

// The selected booking's total and payment state.
struct StatoPrenotazione {
    bool trovata = false;
    double totale = 0;
    QString didascalia;
    int colore = 0;
};
StatoPrenotazione LeggiStatoPrenotazione(db::Database& d, int indice);

}  // namespace reports::history
