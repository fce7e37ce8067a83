#pragma once
// Whole beach price lists: the duplication of the rows of a year, of a list
// number or of both into another year and/or number, and the deletion of
// such a set of rows, with the texts of their refusals and questions.
//
// A set of rows is chosen by a year (the rows whose Dal falls in it, every
// list number), by a list number (every year) or by both. List numbers are
// compared as the archive compares texts (without regard to letter case).
// Each archive operation runs in one transaction: it completes or leaves the
// archive as it was.

#include "core/Impronta.h"

#include <QString>

#include <optional>
#include <vector>

namespace prices {

// A set of rows of TabellaListinoSpiaggia: the year when `perAnno`, the list
// number when `perNumero`.
struct SelezioneListino {
    bool perAnno = false;
    int anno = 0;
    bool perNumero = false;
    QString numero;
};

// How many rows the set holds; nothing when the archive could not be read.
std::optional<int> ContaRighe(const SelezioneListino& selezione);

// The fingerprint of sets of rows (every column of each), taken when the
// operator starts a duplication (its source, then its target) or a deletion
// (its set): the operation, asked for after its questions, refuses when
// another computer changed them meanwhile, so that it copies and deletes
// only what the operator was asked about.
core::Impronta ImprontaListini(const std::vector<SelezioneListino>& insiemi);

// ---- duplication -----------------------------------------------------------

enum class ModoDuplicazione { Nessuna, PerAnno, PerNumero, PerAnnoENumero };

// The four boxes of the duplication, as typed.
struct Duplicazione {
    QString annoPartenza;
    QString numeroPartenza;
    QString annoDestinazione;
    QString numeroDestinazione;

    // Only the two source boxes choose: a year alone, a number alone or both;
    // none when both are empty.
    ModoDuplicazione Modo() const;
    SelezioneListino Sorgente() const;
    SelezioneListino Destinazione() const;

    // The first refusal of the mode's checks, "" when none.
    QString Controllo() const;
    QString Domanda() const;                    // "Attenzione, duplicare il listino ...?"
    QString MessaggioSorgenteAssente() const;   // "... non è presente"
    QString DomandaDestinazioneEsistente() const;  // "... è già esistente, cancellarlo?"
    QString TestoLog() const;
};

// Copies the source rows to the target: deletes the target rows first when
// `cancellaDestinazione`, then appends one copy of each source row (list
// number and dates as the mode says, 29/02 into a year without it as 28/02,
// every other field kept). The number of rows copied, or nothing when the
// archive refused and nothing changed. With `caricata` (ImprontaListini of
// the source and the target) taken, source or target changed since gives
// nothing, with nothing written, no message and `cambiata` telling it.
std::optional<int> EseguiDuplicazione(const Duplicazione& duplicazione, bool cancellaDestinazione,
                                      const core::Impronta& caricata = {}, core::StatoRecord* cambiata = nullptr);

// ---- deletion --------------------------------------------------------------

// The two boxes of the deletion, as typed.
struct Cancellazione {
    QString anno;
    QString numero;

    bool Vuota() const { return anno.isEmpty() && numero.isEmpty(); }
    SelezioneListino Selezione() const;
    QString Domanda() const;  // "Attenzione, sicuri di voler cancellare il listino ...?"
    QString Prompt() const;   // "Confermare l'operazione di cancellazione ... digitando: SI"
    QString TestoLog() const;
};

// The typed confirmation: "SI" in any case, nothing else (no blanks around it).
bool ConfermaCancellazione(const QString& risposta);

// Deletes the rows of the set. The number deleted, or nothing when the
// archive refused and nothing changed; with `caricata` (ImprontaListini of
// the set) taken, as the duplication.
std::optional<int> EseguiCancellazione(const SelezioneListino& selezione, const core::Impronta& caricata = {},
                                       core::StatoRecord* cambiata = nullptr);

}  // namespace prices
