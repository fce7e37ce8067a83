#pragma once
// The unit price of a booking row from the beach price list: the price of one
// unit for the whole period of the row, either the season's price (a row
// that covers exactly this year's season) or day by day, each day paying the
// daily share of the longest price row that fits in the row's length and is
// valid on that day.

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace booking::rows {

// A price row of the base selection (item, kind, list number and, but for
// equipment, sector already matched).
struct RigaListino {
    int indice = 0;
    QString giorni;  // "Stag." or a day count
    double prezzo = 0;
    QDate dal, al;
};

struct RichiestaPrezzo {
    QString tipo;     // "Articolo", "Attrezzatura" or "Pacchetto"
    QString codice;
    QString listino;
    QString settore;  // not compared for "Attrezzatura"
    QDate dal, al;    // the row's period
    QDate oggi;
    QString stagionaleDal = QStringLiteral("01/06");  // "dd/mm"
    QString stagionaleAl = QStringLiteral("15/09");
};

struct EsitoPrezzo {
    std::optional<double> prezzoUnitario;  // nothing: the field is emptied
    QString messaggio;                     // the editor's message line
};

inline const QString MessaggioListinoIncompleto = QStringLiteral("ATTENZIONE LISTINO PREZZI NON COMPLETO");
inline const QString MessaggioPrezzoMancante =
    QStringLiteral("ATTENZIONE PREZZO NON IMPOSTATO NEI LISTINI PER LA DATA: ");

// The row covers this year's season exactly (the season of today's year,
// whatever the row's year).
bool RigaStagionale(const QDate& dal, const QDate& al, const QDate& oggi, const QString& stagionaleDal,
                    const QString& stagionaleAl);

// The day count a price row pays for; rows below 1 never price a day.
double GiorniDellaRiga(const QString& giorni);
bool GiorniStagionali(const QString& giorni);

// The price from the base rows (in Indice order). Seasonal: the first
// "Stag." row whose validity starts in the row's first year. Day by day:
// on each day the row with the largest day count not above the row's
// length, ties to the highest Indice; a day without a price adds nothing
// and the message names the last such day.
EsitoPrezzo CalcolaPrezzo(const RichiestaPrezzo& r, const std::vector<RigaListino>& base);

// The base selection from the archive at PercorsoDatabase, one query.
std::vector<RigaListino> LeggiRigheListino(const RichiestaPrezzo& r);

// Both: what the row editor's price look-up does.
EsitoPrezzo PrezzoArticolo(const RichiestaPrezzo& r);

// The unit price as the editor shows it: an amount, or "" for none.
QString TestoPrezzoUnitario(const EsitoPrezzo& e);

}  // namespace booking::rows
