// The values of a program that has just started: no user, no administrator, no rights.
#include "core/Globali.h"

#include <gtest/gtest.h>

TEST(ValoriGlobali, ANewStartHasNoUserNoAdministratorAndNoRights)
{
    core::UtenteCorrente = QStringLiteral("Amministratore");
    core::UtenteAmministratore = true;
    core::AccessoCompleto = true;
    core::PermessoPlanning = true;
    core::DocumentiSoloLettura = true;
    core::AzzeraValoriGlobali();
    EXPECT_TRUE(core::UtenteCorrente.isEmpty());
    EXPECT_FALSE(core::UtenteAmministratore);
    EXPECT_FALSE(core::AccessoCompleto);
    EXPECT_FALSE(core::PermessoPlanning);
    EXPECT_FALSE(core::DocumentiSoloLettura);
}
