#pragma once
// The booking history without its window: the filter and the SQL conditions
// it gives (values always bound), the three totals, the rows of the two
// views with their grouping and shading, and the lines of the list print.

#include "platform/db/Database.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace reports::history {

enum class Pagamento { Tutte, Saldate, NonSaldate, Acconto };

// The filters of the history window.
struct FiltroStorico {
    QDate dal = {}, al = {};  // the booking date's bounds, both inclusive; invalid: none
    int anno = 0;             // the reference year; 0: any
    QString stato = {};       // "Aperto" / "Chiuso"; empty: any
    Pagamento pagamento = Pagamento::Tutte;
    bool daConfermare = false;
    QString ragSociale = {};  // the holder's name as copied onto the booking; blank: any
    int indiceCliente = 0;    // the holder's card; 0: any
};

// The filter's conditions, each beginning with " AND ", to append to a query
// ending inside a WHERE clause on TabellaPrenotazioniSpiaggia; the values go
// to `valori` in the order of their placeholders.
QString CondizioniFiltro(const FiltroStorico& f, db::Params& valori);

// The three totals of the filtered bookings, each booking counted once:
// the sum of the totals, what the unsettled ones still owe (their totals
// less their deposits) and the difference. CalcolaTotali asks the archive
// for their sums; the views add them up from the rows they read.
struct TotaliStorico {
    double totale = 0;
    double daIncassare = 0;
    double incassato = 0;
};
TotaliStorico CalcolaTotali(db::Database& d, const FiltroStorico& f);

// The reference years of the bookings, newest first.
std::vector<int> AnniDiRiferimento(db::Database& d);

// At most 99 distinct holder names of the year's bookings, in ascending
// order, from the given text on.
QStringList NomiIntestatari(db::Database& d, const QString& da, int anno);

// A grid column of a view: its header, width in twips and alignment (-1: the
// grid's general alignment).
struct ColonnaVista {
    QString titolo;
    int larghezza = 0;
    int allineamento = -1;
};
const std::vector<ColonnaVista>& ColonneVistaPrenotazioni();
const std::vector<ColonnaVista>& ColonneVistaArticoli();

// A view as the grid shows it, its rows kept as the bytes of the texts
// their cells show (an amount as its stored number), each text made when
// asked for: column 0 is the booking's Indice; after grouping, for each row
// which cells are bold (bit c for column c), which are shown empty and
// whether it is shaded, and the column shown as TestoSaldato; and the three
// totals of the filtered bookings, added up from the rows read (a booking
// without a booked place is read for them, not listed).
struct Vista {
    int colonne = 0;
    QByteArray dati;                     // every cell's bytes, row after row
    std::vector<quint32> inizi;          // where each cell's bytes begin in dati, and the end; Null: none
    std::vector<unsigned char> importi;  // per column: its cells hold an amount's double
    std::vector<unsigned> grassetto;
    std::vector<unsigned> vuote;
    std::vector<unsigned char> ombreggiata;
    int saldato = -1;
    TotaliStorico totali;

    int Righe() const;
    // The text a cell shows; "" outside the view.
    QString Testo(int r, int c) const;
    QStringList Riga(int r) const;
    // Whether two rows' cells of a column hold the same text, before grouping.
    bool Uguali(int r1, int r2, int c) const;
    // Appends a cell of the given text, as a query's row would.
    void AggiungiTesto(const QString& testo);

private:
    QByteArrayView Byte(int r, int c) const;
    QString Mostrato(int r, int c) const;  // the cell's text before grouping
};

// The rows of each view as the query gives them, before grouping, with the
// totals CalcolaTotali would give for the same filter.
Vista LeggiVistaPrenotazioni(db::Database& d, const FiltroStorico& f);
Vista LeggiVistaArticoli(db::Database& d, const FiltroStorico& f);

// Grouping and shading. Rows belong to one booking when their column 0 (the
// booking's Indice) is the same as the row above's; the booking's own data
// stands, in bold, on its first row; every other booking is shaded.
void ComponiVistaPrenotazioni(Vista& v);
// The same by place: the place in bold on the first of the rows that share
// it, the booking's data on the first of consecutive rows of one booking.
void ComponiVistaArticoli(Vista& v);

// "Si" when the text reads as a number other than 0, else "No".
QString TestoSaldato(const QString& valore);
// An amount as the views show it: two decimals, decimal comma, no grouping;
// empty for Null.
QString ImportoVista(const QVariant& v);

// What the list print takes from the window.
struct DatiStampaStorico {
    QDate oggi;
    Pagamento pagamento = Pagamento::Tutte;
    QString codiceAnagrafica, ragSociale;
    QString daIncassare, incassato, totale;  // the boxes' texts
    std::vector<QStringList> righe;          // the grid, row 0 the header
    std::vector<int> larghezze;              // twips, per column
    std::vector<int> allineamenti;           // per column
};
QStringList RigheStampaStorico(const DatiStampaStorico& s);

}  // namespace reports::history
