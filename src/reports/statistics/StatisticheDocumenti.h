#pragma once
// The document statistics: the documents of a period (one per line, or their
// sums overall or per customer), their rows summed per description, and their
// rows summed per VAT rate, under one filter (types, customer, dates). Plain
// code: queries with bound values and the cells as the window shows them.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace db {
class Database;
}

namespace reports::statistics {

// The shared filter.
struct FiltroDocumenti {
    QStringList tipiEsclusi;  // the types of the grid that are not marked
    QString ragSociale;       // "" = every customer
    QDate daData, aData;      // invalid = no bound
    bool prezzoZero = false;  // rows and VAT groupings: leave out rows whose total is 0
};

// A table of cells as text, row 0 not included (the captions are the window's).
using Celle = std::vector<QStringList>;

// The four document totals, already formatted as amounts.
struct TotaliDocumenti {
    QString imponibileNetto, totaleNetto, sconto, scontoMerce;
};

// The distinct document types, in the order the archive groups them.
QStringList TipiDocumento(db::Database& d);

// The totals of the documents the filter selects (NroDoc above 0).
TotaliDocumenti LeggiTotaliDocumenti(db::Database& d, const FiltroDocumenti& f);

// "Lista Documenti": the eight columns of every document (ordered by type,
// date and number), or with `soloTotali` their sums, one line per customer
// with `perCliente`.
Celle LeggiListaDocumenti(db::Database& d, const FiltroDocumenti& f, bool soloTotali, bool perCliente);

// The same lines kept as values, each cell's text made when it is asked for
// (the texts LeggiListaDocumenti gives): a list of the whole archive's
// documents is read without a text per amount or per line.
class ElencoDocumenti {
public:
    int Righe() const { return static_cast<int>(righe_.size()); }
    // The text of a cell (columns 0 to 7; "" beyond them).
    QString Testo(int riga, int colonna) const;
    Celle Tutte() const;

private:
    struct Riga {
        QString testi[3];      // type, date and customer as shown
        QVariant numero;       // the number as read
        double importi[4]{};   // the amounts as stored
        qint32 formati[4]{};   // -1: the amount shown from its value; else its text in altri_
    };
    std::vector<Riga> righe_;
    std::vector<QString> altri_;  // the amounts' texts made as read (empty, zero, not stored as a number)
    friend ElencoDocumenti LeggiListaDocumentiValori(db::Database&, const FiltroDocumenti&, bool, bool);
};
ElencoDocumenti LeggiListaDocumentiValori(db::Database& d, const FiltroDocumenti& f, bool soloTotali, bool perCliente);

// "Raggruppa per Articolo": nine columns per description.
Celle LeggiPerArticolo(db::Database& d, const FiltroDocumenti& f);

// "Raggruppa per Iva": eleven columns per rate, and the two sums of the shown
// taxable and gross amounts ("" each when nothing is found).
struct RisultatoPerIva {
    Celle celle;
    QString imponibile, totale;
};
RisultatoPerIva LeggiPerIva(db::Database& d, const FiltroDocumenti& f);

// Both row groupings from one pass over the rows.
struct RigheRaggruppate {
    Celle perArticolo;
    RisultatoPerIva perIva;
};
RigheRaggruppate LeggiRigheRaggruppate(db::Database& d, const FiltroDocumenti& f);

// The key of a type's mark in the named-value store; "" when it would be
// longer than the store allows (that type's mark is then not kept).
QString ChiaveTipoDocumento(const QString& tipo);

// Rounds to two decimals, a half to the even neighbour (the header sums).
double ArrotondaPari2(double valore);

}  // namespace reports::statistics
