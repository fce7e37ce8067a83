#pragma once
// What the beach configuration windows share: placement, the connection held
// while a window is open, the confirmation of a completed operation, and the
// row highlight of their lists.

#include "core/Impronta.h"

#include <functional>
#include <memory>

namespace db {
class Database;
}

namespace ui {
class FlexGrid;
class Form;
}  // namespace ui

namespace beach::config {

struct RigaCaricata;

// Centred across the screen, the top 200 twips above the vertical centre.
void CentraFinestra(ui::Form& finestra);
// The connection to the archive at PercorsoDatabase that a window holds from
// its load to its unload, so the archive shows as in use; no operation uses
// it. Null when the archive cannot be opened (the operations report that).
std::unique_ptr<db::Database> ApriConnessioneFinestra();
// "Operazione Effettuata!" in the message window that closes by itself.
void ConfermaOperazione();
// Replaces the confirmation (tests count it); an empty function restores the
// message window.
void ImpostaConferma(std::function<void()> conferma);

// The click on a list row: the row highlighted before gets the window
// background again, this one &HFFC0C0, in every column but `esclusa` (-1:
// none); RigaPrecedente and RigaSelezionata follow. False on the header row.
bool EvidenziaRiga(ui::FlexGrid& elenco, int esclusa = -1);
// Every row below the header gets the window background, but column `esclusa`.
void TogliEvidenziazione(ui::FlexGrid& elenco, int esclusa = -1);
// The colour column of a list: each cell's text read as a colour becomes its
// background and the text is emptied.
void ColoraColonna(ui::FlexGrid& elenco, int colonna);
// The row of a list the operator picked, read again from the archive before
// its fields are filled from it: `caricata` takes its fingerprint (by the
// Indice in column 0) and the row's cells show the values stored now, the
// colour column `colonnaColore` (-1: none) as its background. False, the
// row left as it was, when the row is no longer stored.
bool RileggiRiga(ui::FlexGrid& elenco, int riga, RigaCaricata& caricata, int colonnaColore = -1);
// The refusal of a save or deletion of the row `caricata` loaded, changed or
// deleted by another computer since; nothing for Invariato.
void AvvisaRigaCambiata(const RigaCaricata& caricata, core::StatoRecord stato);
// The same for a deletion of that row: nothing was deleted.
void AvvisaCancellazioneRifiutata(const RigaCaricata& caricata, core::StatoRecord stato);
// The text colour that reads on a background colour (&H00BBGGRR&): white on
// dark colours, black on light ones.
int ColoreTestoSu(int sfondo);

}  // namespace beach::config
