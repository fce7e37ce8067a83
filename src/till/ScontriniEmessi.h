#pragma once
// Issued receipts in TabellaScontriniEmessi: one total row and one row per
// receipt line, all with the total row's Indice in IndiceScontrinoAssociato.

#include "till/ProtocolloMisuratore.h"

#include <QString>

#include <vector>

namespace core {
class Operazione;
}

namespace till {

struct ScontrinoEmesso {
    QString IndiceAssociato;            // the number it begins with links the rows
    QString TipoScontrino;
    QString DescrizionePerScontrino;
    QString DataRegistrazioneScontrino;  // not a date: today
    QString TotaleScontrino;
    std::vector<RigaGriglia> righe;
};

// Stores the receipt in one transaction; true when every row was stored.
// *indiceScontrino receives the total row's Indice.
bool MemorizzaScontrino(const ScontrinoEmesso& s, int* indiceScontrino = nullptr);

// Removes the stored receipt whose total row has Indice `indiceScontrino`
// (all its rows), in one transaction or inside the operation under way.
bool CancellaScontrino(int indiceScontrino);

// Inside the caller's operation: every row of the stored receipt whose total
// row has Indice `indiceScontrino` names `associato` (the booking or entry it
// paid) and, for an entry, `annoIngresso` (the year of the entry, whose number
// `associato` is; 0: none). Nothing for index 0.
void AssociaScontrino(core::Operazione& op, int indiceScontrino, int associato, int annoIngresso = 0);

}  // namespace till
