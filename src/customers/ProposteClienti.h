#pragma once
// Search as you type on the customer cards: the proposals of the drop-down
// lists of the surname, first-name and company-name boxes.
//
// A search reads the first 99 cards whose field sorts at or after the typed
// text (the cards tied with the 99th come too), in the archive's order of
// that field, and lists at most 100 of them; the list is filled up with
// empty entries to 8. Each entry has the card's Indice at the same position
// of the index list; the filler entries have none.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace customers {

enum class CampoRicerca { Cognome, Nome, RagSociale };

// How the entries of the first-name list read: the card writes the first
// name before the surname, the booking and daily-entry windows after it.
enum class VoceNome { NomeCognome, CognomeNome };

constexpr int RigheRicerca = 99;  // rows asked of the archive (plus ties)
constexpr int MassimoVoci = 100;  // entries listed at most
constexpr int MinimoVoci = 8;     // the list is filled up to this

// One row of the search query: the searched field, the other name (surname
// or first name; unused for the company name) and the card's Indice.
// A Null column is an invalid QVariant.
struct RigaRicerca {
    QVariant campo;
    QVariant altro;
    int indice = 0;
};

struct Proposte {
    QStringList voci;    // the entries of the box's list, fillers included
    QStringList indici;  // the Indice of entry i as text, for the real entries only
};

// The column the search compares and orders by.
QString ColonnaRicerca(CampoRicerca campo);

// The entry text of one row: "Cognome - Nome" for the surname list, the
// first-name list as voceNome says, the company name alone; a Null column
// reads as empty text, the separator stays.
QString VoceProposta(CampoRicerca campo, VoceNome voceNome, const RigaRicerca& riga);

// The lists made from the query's rows (already in order): at most 100
// entries, then empty entries up to 8 when at least one row came back.
Proposte ComponiProposte(CampoRicerca campo, VoceNome voceNome, const std::vector<RigaRicerca>& righe);

// The query on TabellaAnagrafiche with the typed text bound as its one
// parameter (used twice): the 99 rows at or after it plus the ties of the
// 99th, ordered by the field and then by Indice, cut to 100 rows.
QString QueryRicerca(CampoRicerca campo);

// Runs the search on the archive at PercorsoDatabase under the error
// routine. A skipped step leaves the rows read so far.
std::vector<RigaRicerca> LeggiRigheRicerca(CampoRicerca campo, const QString& testo);

// LeggiRigheRicerca and ComponiProposte together.
Proposte CercaProposte(CampoRicerca campo, VoceNome voceNome, const QString& testo);

}  // namespace customers
