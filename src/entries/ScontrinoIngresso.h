#pragma once
// The receipt of an entry whose issue did not finish: what its note in
// flight (till::ScontriniInSospeso) holds of the entry, and how "No" (the
// register did not print it) undoes the entry stored with it: a new entry is
// deleted with its cash-book movement, an entry that existed goes back to
// what it was when loaded. An entry another computer changed after the issue
// stays as that computer left it (only the receipt goes).

#include "entries/Ingressi.h"
#include "till/ScontriniInSospeso.h"

#include <QJsonObject>

#include <optional>

namespace entries {

// The entry as it was before the issue stored it again: its row and its
// cash-book movements, every column as the archive held it.
using IngressoPrima = QJsonObject;
// Inside the operation under way, before the entry is stored again; nothing
// for a new entry.
std::optional<IngressoPrima> LeggiIngressoPrima(core::Operazione& op, int indice);

// Fills the note with the stored entry `stored` (number, date, key, its
// fingerprint after the issue) and the entry as it was before (`prima`,
// nothing for a new one).
void AnnotaIngresso(till::NotaScontrino& nota, const DatiIngresso& stored, const core::Impronta& dopo,
                    const std::optional<IngressoPrima>& prima);

// "No": inside the operation that removes the receipt. What stays is told
// through *avviso.
void AnnullaIngressoDellaNota(core::Operazione& op, const till::NotaScontrino& nota, QString* avviso);

// "l'ingresso N° 4 del 03/07/2025".
QString DescrizioneIngressoDellaNota(const till::NotaScontrino& nota);

// The resolution of the entries' receipts.
till::RisoluzioneScontrino RisoluzioneIngressi();

}  // namespace entries
