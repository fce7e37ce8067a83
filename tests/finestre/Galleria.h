#pragma once
// The states of the program's windows that the window audit opens, one by
// one, each on a fresh small archive: every visible control inside its
// container (what a container kept outside on purpose holds included), every
// caption and every value a box shows fitting, every tab on its strip, no
// control or picture covered by a sibling drawn above it, every picture asked
// for by name found, and in every state the window's frame on a 1366x768 and
// on a 1920x1080 screen. Each state also leaves its picture in the gallery,
// galleria/<window>[-<state>].png in the program folder of the build.
//
// A folder of windows registers its states in a file stati_<folder>.cpp of
// this folder:
//
//     const bool registrati = RegistraStati({
//         {"F_LogUtenti", "", Mostra<startup::F_LogUtenti>},
//         {"F_Configurazioni", "Stampanti", [](Galleria& g) -> ui::Form& { ... }, {}, {"Frame3/Label7"}},
//     });
//
// The test fails for a window class of src/ that no state names.
#include "beach/main/Finestra.h"

#include "platform/ui/Form.h"

#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace prova {

// The fixture every state opens on: the small beach of the main window's
// tests (types 1, 2 and 9, places 1-4, 20, 21 and B), the register's table of
// VAT rates and departments a new archive has, the administrator logged in,
// the clock on 10/07/2025 at 10:00, and every question a window asks answered
// by default. Its helpers add what a state shows.
class Galleria : public Finestra {
public:
    using ArchivioSpiaggia::Aggiungi;
    using ArchivioSpiaggia::Apri;
    using ArchivioSpiaggia::Cartella;
    using ArchivioSpiaggia::Nominativo;
    using ArchivioSpiaggia::Posto;
    using ArchivioSpiaggia::Prenotazione;
    using ArchivioSpiaggia::RigaPosto;
    using ArchivioSpiaggia::Tipologia;
    using ArchivioSpiaggia::Valore;
    using Finestra::ApriFinestra;

    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ui::ScriptedDialogs> tolleranti;
};

struct StatoFinestra {
    const char* finestra;  // the window's class, as the sources name it
    const char* stato;     // "" as the window opens; else a short name of the state
    std::function<ui::Form&(Galleria&)> apri;  // opens the window in that state
    QStringList fuori = {};   // controls outside their container or blank on purpose (reason beside them);
                              // an element of a control array by its name and index, "giorno(3)"
    QStringList sopra = {};   // overlays made on purpose, "Lower/Upper" or a name alone (reason beside them)
    // Findings known and not mended yet, as the audit words them (figures
    // aside): the test holds them to the list, and fails once one is gone so
    // that the list only shrinks.
    QStringList aperti = {};
};

bool RegistraStati(std::vector<StatoFinestra> stati);
// Open findings kept apart from the states, by "<window>[-<state>]" (aperti.cpp).
const std::map<QString, QStringList>& RilieviAperti();
const std::vector<StatoFinestra>& StatiRegistrati();

// The main window on a new archive made by the creation run, as on a fresh
// install, laid out through the layout editor with 20 places of its five
// default types (their count in `posti`).
beach::main::F_Spiaggia& MappaArchivioNuovo(Galleria& g, int* posti = nullptr);
// Every one of the `posti` places drawn with its picture, whole inside the map.
void OgniPostoNellaMappa(beach::main::F_Spiaggia& f, int posti);

// Shows a window of the kind as a menu would and lets it settle.
template <class F>
ui::Form& Mostra(Galleria&)
{
    F& f = ui::Forms::get<F>();
    f.Show();
    Attendi(10);
    return f;
}

}  // namespace prova
