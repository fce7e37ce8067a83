// Temporary definitions: the register, the key reader and the cash book come next.
#include "till/ChiaviElettroniche.h"
#include "till/F_GestioneChiaviElettroniche.h"
#include "till/F_Incassi.h"
#include "till/Incassi.h"
#include "till/MF_MisuratoreFiscale.h"
#include "till/RigheScontrino.h"
#include "till/Scontrino.h"
#include "till/ScontriniEmessi.h"

#include "core/Globali.h"

namespace till {

// The base Form receives the window's name; the handlers below have empty bodies, so calling one
// changes neither the window nor the archive.
F_Incassi::F_Incassi() : Form(QStringLiteral("F_Incassi")) {}
void F_Incassi::Aggiorna_Click() {}
void F_Incassi::CalcolaTotali() {}
void F_Incassi::CaricaTipo_Click() {}
void F_Incassi::DimensionaGriglia_Click() {}
void F_Incassi::ColoraRiga(int) {}
void F_Incassi::RigheArt_Click() {}
// The key code arrives by reference and is left as it was, so the caller reads back the same key.
void F_Incassi::RigheArt_KeyPress(int&) {}
void F_Incassi::Nuovo_Click() {}
void F_Incassi::Command2_Click() {}
void F_Incassi::Command15_Click() {}
void F_Incassi::Command4_Click() {}
void F_Incassi::Command5_Click() {}
void F_Incassi::Command17_Click() {}
void F_Incassi::Command3_Click() {}
void F_Incassi::Command6_Click() {}
void F_Incassi::Command7_Click() {}
void F_Incassi::Command8_Click() {}
void F_Incassi::Command9_Click() {}
void F_Incassi::Picture1_Click() {}
void F_Incassi::Fine_Click() {}
void F_Incassi::PulisciCampi() {}
void F_Incassi::PulisciGriglia() {}
// Gives a value-initialised selection, whatever the window shows.
SelezioneIncassi F_Incassi::Selezione() const { return {}; }
// An empty vector, so a loop over the displayed indexes runs zero times.
std::vector<int> F_Incassi::IndiciVisualizzati() const { return {}; }
void F_Incassi::Form_Load() {}
// The argument, passed by reference, keeps the value the caller gave it.
void F_Incassi::Form_Unload(int&) {}
void MostraIncassi() {}

}  // namespace till
