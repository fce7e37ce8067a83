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
// description then and its fingerprint.
struct VoceCaricata {
    int indice = 0;
    QString descrizione;
    core::Impronta impronta;
};

// What a refusal tells: "il listino degli ingressi".
QString MessaggioListinoIngressoCambiato(core::StatoRecord stato);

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
