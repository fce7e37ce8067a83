// States of the fiscal register, the cash book, the electronic keys and the
// daily entries windows.
#include "finestre/Galleria.h"

#include "entries/F_Ingressi.h"
#include "till/F_GestioneChiaviElettroniche.h"
#include "till/F_Incassi.h"
#include "till/MF_MisuratoreFiscale.h"

namespace prova {
namespace {

const bool registrati = RegistraStati({
    {"MF_MisuratoreFiscale", "", Mostra<till::MF_MisuratoreFiscale>},
    {"F_Incassi", "", Mostra<till::F_Incassi>},
    {"F_GestioneChiaviElettroniche", "", Mostra<till::F_GestioneChiaviElettroniche>},
    {"F_Ingressi", "", Mostra<entries::F_Ingressi>},
});

}  // namespace
}  // namespace prova
