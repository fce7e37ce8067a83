#pragma once
// The document statistics: the documents of a period (one per line, or their
// sums overall or per customer), their rows summed per description, and their
// rows summed per VAT rate, under one filter (types, customer, dates). Plain
// code: queries with bound values and the cells as the window shows them.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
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
        double importi[4]{};       // the amounts as stored
        qint64 numero = 0;         // the number as stored
        quint32 cliente = 0;       // where the customer's stored text starts in byte_
        qint32 lunghezzaCliente = 0;
        qint32 tipo = 0, data = 0;  // the texts of type and date in testi_
        qint32 testoNumero = -1;    // -1: the number shown as an integer; else its text in testi_
        qint32 testoCliente = -1;   // -1: the customer's stored text; else its text in testi_
        qint32 formati[4]{};        // -1: the amount shown from its value; else its text in testi_
    };
    std::vector<Riga> righe_;
    std::vector<QString> testi_;  // the texts made as read
    std::string byte_;            // the customers' stored texts, in UTF-8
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
