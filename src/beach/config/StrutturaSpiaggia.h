#pragma once
// The beach layout as the layout editor works on it: a grid of cells, each
// holding the colour it was painted with and the place number typed in it,
// and the rules of painting, numbering and saving it. Nothing here touches a
// window or the archive: the editor and the save call these functions.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace beach::config {

// Colours are whole numbers, red in the lowest byte.
using Colore = qint64;

// The system's window-background colour (&H80000005) as the archive holds it:
// the colour of an unpainted cell.
inline constexpr Colore ColoreNonDipinto = -2147483643;
// The grey of the windows (&HC8D0D4): the swatch of no brush.
inline constexpr Colore GrigioFinestra = 0xC8D0D4;
inline constexpr Colore Bianco = 0xFFFFFF;
// The background of the highlighted row of a list.
inline constexpr Colore ColoreRigaSelezionata = 0xFFC0C0;

// Colours that no place type and no sector may have.
bool ColoreRiservato(Colore colore);

// At most this many rows and columns.
inline constexpr int MassimoCelle = 200;
// The size of Numero in TabellaStrutturaSpiaggia.
inline constexpr int LunghezzaNumero = 50;

enum class Modo { Articoli, Settori };

struct Posizione {
    int riga = 0;
    int colonna = 0;
    bool operator==(const Posizione&) const = default;
};

struct Cella {
    QString numero;
    Colore colore = ColoreNonDipinto;
    bool Dipinta() const { return colore != ColoreNonDipinto; }
    bool operator==(const Cella&) const = default;
};

class GrigliaSpiaggia {
public:
    GrigliaSpiaggia() = default;
    GrigliaSpiaggia(int righe, int colonne);

    int Righe() const { return righe_; }
    int Colonne() const { return colonne_; }
    bool Contiene(int riga, int colonna) const;
    Cella& operator()(int riga, int colonna) { return celle_[indice(riga, colonna)]; }
    const Cella& operator()(int riga, int colonna) const { return celle_[indice(riga, colonna)]; }
    Cella& operator()(Posizione p) { return (*this)(p.riga, p.colonna); }
    const Cella& operator()(Posizione p) const { return (*this)(p.riga, p.colonna); }

    // New size; every cell empty and unpainted. Sizes below 0 count as 0.
    void Dimensiona(int righe, int colonne);
    // Every cell unpainted; the numbers stay.
    void Pulisci();
    // Every number emptied; the colours stay.
    void SvuotaNumeri();

private:
    qsizetype indice(int riga, int colonna) const { return qsizetype(riga) * colonne_ + colonna; }
    int righe_ = 0;
    int colonne_ = 0;
    std::vector<Cella> celle_;
};

// What a click on the grid paints with.
struct Pennello {
    QString nome;    // empty: no brush, nothing is painted
    QString codice;  // the place type's code; empty for a sector and for the clearing brush
    Colore colore = GrigioFinestra;

    bool Scelto() const { return !nome.isEmpty(); }
    bool Pulizia() const { return Scelto() && colore == ColoreNonDipinto; }
    bool TipoArticolo() const { return Scelto() && !codice.isEmpty(); }

    static Pennello Nessuno() { return {}; }
    static Pennello PulisciGriglia();
};

// Paints every cell of the rectangle between two corners; numbers stay.
void DipingiRettangolo(GrigliaSpiaggia& griglia, Posizione da, Posizione a, Colore colore);

// The release of the mouse button on the grid. `ancora` is the cell where the
// button went down (the current cell), `angolo` the far corner of the dragged
// selection. In mode SETTORI the whole rectangle takes the brush colour; in
// mode ARTICOLI the current cell alone takes it and loses its number; the
// clearing brush leaves the current cell unpainted and without a number.
void RilascioSuGriglia(GrigliaSpiaggia& griglia, Modo modo, const Pennello& pennello,
                       Posizione ancora, Posizione angolo);

// 1 + the highest number among the cells of that colour (their leading number,
// point as decimal separator), 0 when no cell has the colour.
int ProssimoNumero(const GrigliaSpiaggia& griglia, Colore colore);

// Automatic numbering after a click: the clicked cell gets the next number of
// the brush colour. Only for a place-type brush; returns whether it numbered.
bool NumeraCella(GrigliaSpiaggia& griglia, Posizione cella, const Pennello& pennello);

// A key typed on a cell, in mode ARTICOLI on a painted cell only: Backspace
// empties the number, Esc does nothing, any other character is appended (up
// to the size of the stored number). Returns whether the number changed.
bool TastoSuCella(GrigliaSpiaggia& griglia, Modo modo, Posizione cella, QChar tasto);

// Column width in twips of a grid `larghezza` twips wide.
int LarghezzaColonna(int larghezza, int colonne);

// The grid-size box on losing the focus: a whole number of cells the grid
// holds (1 to 200) is written plainly (" 012 " -> "12"); any other text stays
// as typed, for "Ridimensiona" to refuse.
QString NormalizzaDimensione(const QString& testo);
// The number of rows or columns typed into a box: a whole number from 1 to
// 200, or nothing ("0", "250", "12,5", "1e20", "abc").
std::optional<int> DimensioneDigitata(const QString& testo);
// The refusal of a size that is no whole number from 1 to 200.
inline const QString MessaggioDimensioneNonValida =
    QStringLiteral("Attenzione, il numero di righe e di colonne deve essere un numero intero da 1 a 200!");
// A stored size as the grid takes it: from 1 to 200.
int DimensioneValida(double valore);

// Painted cells exist, but none has a number.
bool DipinteSenzaNumero(const GrigliaSpiaggia& griglia);

// --- The save -------------------------------------------------------------

// A stored cell as the archive holds it (Null fields as invalid QVariant).
struct CellaArchiviata {
    int indice = 0;
    int x = 0;
    int y = 0;
    QVariant numero;
    QVariant codiceArticolo;
    QVariant coloreArticolo;
    QVariant codiceSettore;
    QVariant coloreSettore;
};

// What the colours of the catalogue stand for.
struct ColoriCatalogo {
    struct Articolo {
        QString codice;
        QString descrizione;
    };
    QHash<Colore, Articolo> articoli;  // by the place type's colour (the first type of each)
    QHash<Colore, QString> settori;    // the sector's code by its colour
};

// A stored cell to add (indice 0) or to change. Only the fields of the mode
// are written; an added row gets X and Y as well, the others stay Null.
struct ScritturaCella {
    int indice = 0;
    int x = 0;
    int y = 0;
    QVariant numero;
    QVariant codiceArticolo;
    QVariant coloreArticolo;
    QVariant codiceSettore;
    QVariant coloreSettore;
};

struct PianoSalvataggio {
    std::vector<int> cancellate;           // rows beyond the grid
    std::vector<ScritturaCella> scritture;  // rows changed (archive order), then rows added (walk order)
    QStringList ripetuti;                   // one message per cell refused as a repeated place
};

// What the save leaves in the archive, as the rows to delete, add and change:
// rows beyond the grid go; in mode ARTICOLI every stored number and type code
// is emptied and each cell writes its number, type code and colour, a
// repeated type-and-number pair being stored only at its first cell; in mode
// SETTORI each cell writes its sector code and colour. Rows that already
// hold what the save would write are left out.
PianoSalvataggio PreparaSalvataggio(const GrigliaSpiaggia& griglia, Modo modo,
                                    const std::vector<CellaArchiviata>& archivio,
                                    const ColoriCatalogo& colori);

// The message of a repeated place.
QString MessaggioArticoloRipetuto(const QString& descrizione, const QString& numero);

// The grid loaded from the stored cells: in mode ARTICOLI the place-type
// colour, in mode SETTORI the sector colour; cells beyond the grid are left
// out. The grid keeps its size.
void CaricaGriglia(GrigliaSpiaggia& griglia, Modo modo, const std::vector<CellaArchiviata>& archivio);

}  // namespace beach::config
