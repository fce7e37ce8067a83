#pragma once
// The rows grid of the booking window as the row record lives in it: filled
// from the rows, read back, a row put in at its place or taken out, its
// layout for the selected place tab, its colours and its highlight.

#include "booking/rows/RigaPrenotazione.h"

#include "platform/ui/FlexGrid.h"

namespace booking::rows {

// Caption row and one grid row per record row, in their order.
void CaricaGriglia(ui::FlexGrid& g, const std::vector<Riga>& righe);
// Every data row, shown or hidden, in grid order.
std::vector<Riga> RigheDellaGriglia(const ui::FlexGrid& g);
Riga RigaDellaGriglia(const ui::FlexGrid& g, int riga);
void ScriviRiga(ui::FlexGrid& g, int riga, const Riga& r);

// Puts a row in before grid row `posizione` (Rows() for the end); returns its row.
int InserisciRiga(ui::FlexGrid& g, int posizione, const Riga& r);
// Takes a data row out; the grid keeps its caption row when it was the last.
void TogliRiga(ui::FlexGrid& g, int riga);
// Column IndiceRiga of every data row: n for row n.
void RinumeraGriglia(ui::FlexGrid& g);

// Captions, widths and alignments; only the rows of the selected tab shown
// (the others get height 0 and keep their place); every row's colours.
void DimensionaGriglia(ui::FlexGrid& g, int tabSelezionato);
// Every data row back to its normal colours.
void PulisciGriglia(ui::FlexGrid& g);
// The colours of one row: highlighted or normal.
void ColoraRiga(ui::FlexGrid& g, int riga, bool evidenziata);

// The rows' amounts (column Totale) of every data row.
QStringList ImportiRighe(const ui::FlexGrid& g);

}  // namespace booking::rows
