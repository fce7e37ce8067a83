#pragma once
// The articles of the document rows: the rows of the beach price list. The
// article picker's search (by type or description, at the beginning of the
// field or anywhere in it, within the document's year), the list of types for
// its filter, and the exact look-up of a typed description.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace documents::window {

// One row of the picker, as its five columns show it.
struct RigaArticolo {
    QString indice, tipo, descrizione, prezzo, iva;
};

struct RicercaArticolo {
    QString testo{};      // empty: every row (no row limit)
    QString campo{};      // "Tipo" or "Descrizione"; empty: no text condition
    QString tipo{};       // the type filter; empty: every type
    bool ovunque = false; // the text anywhere in the field
    QDate dataDoc;        // the rows whose Dal and Al both fall in this date's year
};

// At most 100 rows when a text is given, all of them otherwise; ordered by
// the searched field (then Indice). An invalid date lists nothing.
std::vector<RigaArticolo> CercaArticoli(const RicercaArticolo& r);

// Every type of the price list, whatever the year, ascending, Nulls left out.
QStringList TipiArticolo();

// A price row found by its description.
struct ArticoloListino {
    int indice = 0;
    QVariant tipo;       // Null when the row has none
    QString descrizione;
    double prezzo = 0;
    double iva = 0;
};

// The row whose description equals the text (letter case ignored). When
// several rows have it: those valid at the document date first, then the most
// recent Dal, then the lowest Indice.
std::optional<ArticoloListino> ArticoloDaDescrizione(const QString& descrizione, const QDate& dataDoc);

}  // namespace documents::window
