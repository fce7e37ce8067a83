#pragma once
// A user of the desk, not the administrator, logged in with full access: the
// bookings right, and the customers, price-list and documents rights when
// asked for.
#include "core/Globali.h"

#include <QString>

namespace test {

inline void AccediComeBagnino(bool tuttiIDiritti)
{
    core::UtenteCorrente = QStringLiteral("Bagnino");
    core::UtenteAmministratore = false;
    core::AccessoCompleto = true;
    core::PermessoPrenotazioni = true;
    core::PermessoAnagrafiche = tuttiIDiritti;
    core::PermessoListini = tuttiIDiritti;
    core::PermessoDocumenti = tuttiIDiritti;
}

}  // namespace test
