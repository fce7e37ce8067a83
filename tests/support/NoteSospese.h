#pragma once
// A note of a receipt in flight as a desk stopped during the issue leaves
// it: the archive's row of the issue written in a transaction of its own (as
// the receipt's transaction writes it), the note on the disk saying it was
// committed, its lock let go as a stopped program's is.

#include "core/Errori.h"
#include "till/ScontriniInSospeso.h"

namespace test {

inline bool LasciaNotaSospesa(till::NotaScontrino& n)
{
    if (!core::Operazione::Esegui([&](core::Operazione& op) { till::AnnotaNellArchivio(op, n); }))
        return false;
    n.registrato = true;
    const bool scritta = till::ScontriniInSospeso::Scrivi(n);
    till::ScontriniInSospeso::Rilascia(n.id);
    return scritta;
}

}  // namespace test
