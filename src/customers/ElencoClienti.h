#pragma once
// The queries of the customer list: the listed cards, narrowed by province
// and town and sorted by one of four keys, their count, and the values the
// two filter lists offer.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace customers {

// The entries of the sort list, in their order.
QStringList VociOrdinamento();

struct QueryElenco {
    QString sql;
    QVariantList parametri;
};

// The conditions shared by the list and its count: Indice > 0, and the
// province and the town when their texts are not empty (exact match, the
// case of every Latin letter ignored).
QString CondizioniElenco(const QString& provincia, const QString& comune, QVariantList& parametri);

// Indice, CodiceAnagrafica, RagSociale, Indirizzo, Cap, Comune, Provincia,
// Telefono, Cellulare, Email of the listed cards, in the chosen order:
// "Ragione Sociale", "Comune", "Provincia" by that column, "Codice" by the
// number at the start of the code and then by the code as text; descending
// when asked. Rows of equal keys follow their Indice.
QueryElenco QueryListaClienti(const QString& provincia, const QString& comune, const QString& ordinamento,
                              bool decrescente);

// The count of the cards meeting the same conditions.
QueryElenco QueryConteggioClienti(const QString& provincia, const QString& comune);

// The entries of a filter list from the distinct values of the column as
// the archive gives them in descending order: each value neither Null nor
// empty put at the top, so that the list ends up ascending, then empty
// entries up to 7. No value at all gives an empty list.
QStringList VociFiltro(const QVariantList& valoriDecrescenti);

// The distinct values of a column of TabellaAnagrafiche in descending order,
// read under the error routine, made into VociFiltro.
QStringList LeggiVociFiltro(const QString& colonna);

}  // namespace customers
