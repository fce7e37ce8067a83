#pragma once
// The generic list print: the rows of a grid turned into fixed-width text
// lines, one line per row of the work table Stampa, which a report template
// prints in the order of Indice (a fixed-pitch font lines the columns up).

#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Database;
}
namespace report {
class ReportControl;
}

namespace core {

constexpr int TwipsPerCarattere = 105;  // a column W twips wide prints W / 105 characters
constexpr int LunghezzaCellaStampa = 100;  // a cell is cut to this first
constexpr int LunghezzaSeparatoreStampa = 141;

// How one grid column prints.
struct ColonnaStampa {
    int caratteri = 0;     // 0: the column is not printed
    bool destra = false;   // right-aligned: the last characters, blanks before
    QString titoloFisso;   // in the title line, this text replaces the cell and its bar
};

// The characters of a column of the given width in twips.
int CaratteriColonna(int larghezzaTwips);

// The separator line: 141 hyphens.
QString SeparatoreStampa();

// One cell: the text cut to 100 characters, then its first (left) or last
// (right) `caratteri` characters, filled with blanks to that width, and "|".
// A figure in a right-aligned column is never cut: wider than the column, it
// is printed whole (the line grows, and the print narrows its font to fit it).
QString CellaStampa(const QString& testo, int caratteri, bool destra);

// The columns widened, each right-aligned one to the widest figure it prints
// in any of the rows, so that every line of the print keeps its columns.
std::vector<ColonnaStampa> ColonneAllargate(const std::vector<QStringList>& righe, std::vector<ColonnaStampa> colonne);

// One grid row as a line; the title row uses the fixed pieces.
QString RigaStampa(const QStringList& celle, const std::vector<ColonnaStampa>& colonne, bool titolo);

// The lines of a whole grid (row 0 the titles): every row, the separator
// under the title row, and the separator after the last row (alone when the
// grid has no row at all). The columns are widened to their widest figure
// first, so that every line keeps its columns.
QStringList RigheGrigliaStampa(const std::vector<QStringList>& righe, const std::vector<ColonnaStampa>& colonne);

// Empties Stampa and writes the lines into Descrizione, in order, on the
// connection of a print (the fill of report::runReport). Errors are thrown.
void ScriviRigheStampa(db::Database& d, const QStringList& righe);

// The printer of a print, as every window chooses it: the PDF printer when
// the window's PDF box is shown and ticked, else the documents printer when
// it was found, else none (the report keeps its own). Returns whether the
// print goes straight to the printer (the PDF printer) rather than to a
// preview, and sets the destination accordingly.
bool ImpostaStampante(report::ReportControl& rep, bool pdf);

// The generic list print: the lines into Stampa and the template printed,
// on the printer ImpostaStampante chooses. False when the print failed (the
// report engine has told the user).
bool StampaGenerica(report::ReportControl& rep, const QString& modello, const QStringList& righe, bool pdf);

}  // namespace core
