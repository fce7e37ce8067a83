#pragma once
// The rows grid of the booking window: its nineteen columns as the save,
// the totals, the prints and the receipts read them (rows of every booked
// place in one list; column IndiceTab ties a row to its place's tab).
//
// Nothing here needs a window: the columns' captions, widths and colours,
// the row the editor puts in and where it goes.

#include "booking/record/Prenotazione.h"

#include <QString>

#include <array>
#include <vector>

namespace booking::rows {

// The row record itself is the booking record's (RigaArticolo and its
// column numbers); `col` names the same columns here.
namespace col = booking::colonna;
using Riga = booking::RigaArticolo;

// Caption, width (twips, 0 = hidden) and alignment (-1 = the grid's default)
// of a column.
struct Colonna {
    const char* didascalia;
    int larghezza;
    int allineamento;
};
const std::array<Colonna, col::Numero>& Colonne();

// The colours of the rows (the editor fields above them have the same).
constexpr int ColoreDate = 0xFDCDBF;       // columns Dal and Al, bold
constexpr int ColoreTotale = 0xC0FFFF;     // column Totale, bold
constexpr int ColoreEvidenziata = 0xFFC0C0;  // the other cells of the highlighted row
// Whether a column keeps its own colour (and bold text) on every row.
bool ColonnaColorata(int colonna);
// The back colour of a cell: its column's own, else the highlight or `sfondo`.
int ColoreCella(int colonna, bool evidenziata, int sfondo);

// What the row editor holds when its line is put into the grid.
struct CampiEditor {
    QString dal, al, tipo, listino, codice, descrizione, settore, qta, prezzoUnitario, prezzo;
};
// The place of the selected tab.
struct PostoSelezionato {
    QString codice, numero, dal, al;
    int tab = 0;
};
// The row the editor puts into the grid (the checks have passed, so both
// period texts are dates).
Riga RigaDaEditor(const CampiEditor& e, const PostoSelezionato& posto);

// Where a row goes: back at the position of the row taken out (the text of
// the editor's hidden IndiceRiga), or at the end; `righeGriglia` counts the
// caption row. The answer is the grid row to insert before, `righeGriglia`
// for the end.
int PosizioneInserimento(const QString& indiceRiga, int righeGriglia);

}  // namespace booking::rows
