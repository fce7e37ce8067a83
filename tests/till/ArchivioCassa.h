// The customers' throw-away archive (the program's schema at PercorsoDatabase,
// the error routine answering at once, scripted dialogs), with the register
// settings the archive upgrade writes.
#pragma once

#include "../customers/ArchivioClienti.h"

#include "core/Variabili.h"

namespace prova {

class ArchivioCassa : public ArchivioClienti {
protected:
    void ImpostazioniIniziali()
    {
        const char* coppie[][2] = {{"IvaRep_0", "21"}, {"Rep_0", "1"}, {"IvaRep_1", "10"}, {"Rep_1", "2"},
                                   {"IvaRep_2", "4"},  {"Rep_2", "3"}, {"IvaRep_3", "0"},  {"Rep_3", "4"},
                                   {"SDQ", "PUNTO"},   {"SDP", "NESSUNO"}};
        for (auto& c : coppie)
            core::ScriviVariabileStringa(S("MisuratoreFiscale_") + S(c[0]), S(c[1]));
    }
};

}  // namespace prova
