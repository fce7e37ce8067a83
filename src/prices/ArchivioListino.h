#pragma once
// The beach price rows in the archive, one at a time: the choice lists of the
// editor (catalogue names and codes, list numbers, sectors), the period check
// against the other rows of the same item, the save of a row, the rows of the
// grid for a reference year and the search fields, the deletion of a row and
// the change of the VAT rate of the rows searched.
//
// Every function opens the archive at PercorsoDatabase itself and answers
// database errors through the core's error routine; a write either completes
// or leaves the archive as it was.

#include "core/Impronta.h"
#include "prices/RegoleListino.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace prices {

// One row of TabellaListinoSpiaggia.
struct RigaListino {
    int indice = 0;
    QString listino;
    QString codice;
    QString descrizione;
    QDate dal;
    QDate al;
    double prezzo = 0;
    double iva = 0;
    QString giorni;
    QString settore;
    QString tipo;  // "Articolo", "Attrezzatura" or "Pacchetto"
};

// The names of the type's catalogue, in ascending order.
QStringList NomiCatalogo(TipoRiga tipo);
// The code of the first catalogue row of the type with that name; "" when none.
QString CodiceDaNome(TipoRiga tipo, const QString& nome);
// The distinct list numbers of every year, in ascending text order.
QStringList NumeriListino();
// The sector names, in ascending order.
QStringList NomiSettori();

// Whether another row (Indice other than `indice`) of the same item, list,
// sector, day count and type has a period that meets da..a (both days
// included): it holds da or a, or lies within them.
bool PeriodoInUso(const RigaListino& riga);

// Whether a row with that Indice is stored.
bool EsisteRiga(int indice);

// The price row the window loaded, so that its save or deletion can tell
// whether another computer changed or deleted it since: its Indice (0: none,
// a new row has no fingerprint) and its fingerprint then.
struct RigaCaricata {
    int indice = 0;
    core::Impronta impronta;
};

// The fingerprint of a record and then the record itself, read by `leggi`
// on the same connection to the archive at PercorsoDatabase (both repeated
// together when the error routine asks): what a window shows is never older
// than its fingerprint. No fingerprint when the reading was given up.
core::Impronta ImprontaELettura(const std::vector<core::LetturaImpronta>& letture,
                                const std::function<void(db::Database&)>& leggi);

// What a refusal tells: "il listino"; for a save or copy, and for a deletion
// ("nessun dato è stato cancellato").
QString MessaggioListinoCambiato(core::StatoRecord stato);
QString MessaggioCancellazioneListinoRifiutata(core::StatoRecord stato);

// Loads row `indice` for the editor: on one connection its fingerprint
// first, then its cells as RigheGriglia gives them; `caricata` then names
// it. Nothing when the row is no longer stored.
std::optional<QStringList> CaricaRigaGriglia(int indice, RigaCaricata& caricata);

// Stores the row: updates the row with riga.indice when it is stored, else
// adds a new one. The Indice of the stored row, or nothing when the archive
// refused (the user has been told). With `caricata`, when riga.indice is the
// row it loaded, the stored row is compared with its fingerprint first:
// changed or deleted since gives nothing, nothing written and no message,
// `cambiata` telling what happened; once saved, `caricata` holds the row
// stored.
std::optional<int> SalvaRiga(const RigaListino& riga, RigaCaricata* caricata = nullptr,
                             core::StatoRecord* cambiata = nullptr);

// Deletes the row with that Indice (none stored is no failure). False only
// when the archive refused, or (with `caricata`, as the save) when the row
// loaded was changed or deleted since.
bool CancellaRiga(int indice, RigaCaricata* caricata = nullptr, core::StatoRecord* cambiata = nullptr);

// The reference year and the search fields of the grid.
struct FiltroListino {
    int anno = 0;
    QString listino;
    QString descrizione;
    QString settore;
    QString tipoRicerca;  // "Articoli", "Attrezzature", "Pacchetti"; any other text: every type
};

// The grid's cells of each row, columns 0 to 10: Indice, Listino, Codice,
// Descrizione, Dal "dd/MM" (empty for 01/01), Al "dd/MM" (empty for 31/12),
// Settore, Prezzo "0,00", Iva, Giorni, Tipo; ordered by list number, name,
// first day, sector and the value of the day count ("Stag." first).
std::vector<QStringList> RigheGriglia(const FiltroListino& filtro);

// Gives the rows of the filter whose Iva is `da` the rate `a`. The number of
// rows changed, or nothing when the archive refused. With `mostrate` (the
// rows of the filter as the grid shows them, RigheGriglia's cells), the
// filter's rows as stored are compared with them first: another computer
// changed, added or deleted one since gives nothing, nothing written and no
// message, `cambiata` telling it.
std::optional<int> ModificaIva(const FiltroListino& filtro, double da, double a,
                               const std::vector<QStringList>* mostrate = nullptr,
                               core::StatoRecord* cambiata = nullptr);

}  // namespace prices
