#include "beach/main/F_Spiaggia.h"

#include "core/Globali.h"
#include "startup/F_AvvioSelezioneUtente.h"

namespace beach::main {

F_Spiaggia::F_Spiaggia() : Form(QStringLiteral("F_Spiaggia"))
{
    SetSize(15360, 11520);
    mFile = AddMenu(QStringLiteral("mFile"), QStringLiteral("File"));
    mDisconnetti = AddMenu(QStringLiteral("mDisconnetti"), QStringLiteral("Cambia Utente / Disconnetti"), QStringLiteral("mFile"));
    Fine = AddButton(QStringLiteral("Fine"), {13560, 210, 1065, 1010}, QStringLiteral("Fine"));
    Fine->Click = [this] { Fine_Click(); };
    mDisconnetti->Click = [this] { mDisconnetti_Click(); };
}

void F_Spiaggia::Form_Load()
{
    SetCaption(core::NomeProgramma + QStringLiteral(" ") + core::VersioneProgramma + QStringLiteral(" - Utente: ") +
               core::UtenteCorrente);
    CenterOnScreen();
}

void F_Spiaggia::Fine_Click()
{
    ui::EndProgram();
}

void F_Spiaggia::mDisconnetti_Click()
{
    Unload();
    ui::Forms::get<startup::F_AvvioSelezioneUtente>().Show();
}

}  // namespace beach::main
