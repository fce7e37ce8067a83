#pragma once
// The entry price list, ListinoIngresso: one price for each kind of daily
// entry. Descriptions are the working key, compared as the archive compares
// texts (without regard to letter case, blanks included).

#include "core/Impronta.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace prices {

// The grid's cells of each row, in the order of insertion: Indice,
// Descrizione, Prezzo as "###,##0.00", and an empty cell.
std::vector<QStringList> RigheListinoIngresso();

// The Indice of the first row with that description; nothing when none
// (or when the archive could not be read).
std::optional<int> TrovaVoceIngresso(const QString& descrizione);

// The price a typed text stands for: the tolerant reading, rounded to cents.
double PrezzoIngresso(const QString& testo);

// The row the window loaded, so that a write can tell whether another
// computer changed or deleted it since: its Indice (0: none), its
// description then and its fingerprint. A row the operator saw only in the
// grid has no fingerprint but the cells the grid showed for it (as
// RigheListinoIngresso gives them; none when the grid did not list it): the
// write compares them with the row's cells as stored.
struct VoceCaricata {
    int indice = 0;
    QString descrizione;
    core::Impronta impronta;
    std::optional<QStringList> mostrata;
};

// The row `indice` as the grid `righe` (RigheListinoIngresso's cells) shows
// it, to be written over: its cells, or none listed when the grid does not
// hold it.
VoceCaricata VoceMostrata(int indice, const std::vector<QStringList>& righe);

// What a refusal tells: "il listino degli ingressi"; for a save, and for a
// deletion ("nessun dato è stato cancellato").
QString MessaggioListinoIngressoCambiato(core::StatoRecord stato);
QString MessaggioCancellazioneListinoIngressoRifiutata(core::StatoRecord stato);

// Loads row `indice`: on one connection its fingerprint first, then its
// cells as RigheListinoIngresso gives them; `caricata` then names it.
// Nothing when the row is no longer stored.
std::optional<QStringList> CaricaVoceIngresso(int indice, VoceCaricata& caricata);

// Writes the description and the price on the row `indice`, or on a new row
// when `indice` is empty. False when the archive refused (the user was told).
// With `caricata`, the row it loaded is compared with its fingerprint first:
// changed or deleted since gives false with nothing written, no message and
// `cambiata` telling it; once written, `caricata` holds the row written.
bool SalvaVoceIngresso(std::optional<int> indice, const QString& descrizione, double prezzo,
                       VoceCaricata* caricata = nullptr, core::StatoRecord* cambiata = nullptr);

// Deletes the row with that Indice (none stored is no failure); with
// `caricata` checked first when it is the row loaded, as the save.
bool CancellaVoceIngresso(int indice, VoceCaricata* caricata = nullptr, core::StatoRecord* cambiata = nullptr);

}  // namespace prices
