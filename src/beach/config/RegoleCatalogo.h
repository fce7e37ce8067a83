#pragma once
// Rules of the catalogue editors that need no window: quantities, picture
// sizes and picture file names, the package components list.

#include <QString>

#include <vector>

namespace beach::config {

// Column sizes of the catalogue tables.
inline constexpr int LunghezzaCodice = 50;
inline constexpr int LunghezzaDescrizione = 250;

// The kinds of catalogue item, as price rows, proposals and package
// components name them.
inline const QString TipoArticolo = QStringLiteral("Articolo");
inline const QString TipoAttrezzatura = QStringLiteral("Attrezzatura");
inline const QString TipoPacchetto = QStringLiteral("Pacchetto");

// A quantity box: a text that does not start with a number above 0 becomes
// "1"; a point counts as the decimal comma.
QString RegolaQuantita(const QString& testo);
// The number a quantity box stores ("2,5" and "2.5" are 2.5).
double ValoreQuantita(const QString& testo);

// A picture size box on losing the focus: from 0,1 to 100 it stays as typed,
// anything else becomes "1".
QString RegolaDimensioneImmagine(const QString& testo);
// The number a size box stores; an empty box stores 1.
double ValoreDimensioneImmagine(const QString& testo);

// The name a place type's picture takes in "Immagini Spiaggia": the code,
// "libero." or "occupato." and the last three characters of the chosen file.
QString NomeImmagineArticolo(const QString& codice, bool libero, const QString& percorsoScelto);
// A code can name a picture file: no path separator, no "..", no character
// that a file name cannot hold.
bool CodiceValidoPerImmagini(const QString& codice);
// The full path of a picture named `nome` inside `cartella`; empty when the
// name would lead outside it.
QString PercorsoInCartella(const QString& cartella, const QString& nome);

// One row of the package components grid.
struct Componente {
    QString indice;           // the stored row's Indice; empty for a row added in the window
    QString indiceRiga;       // position 1..n
    QString indiceAssociato;  // the package's Indice
    QString codicePacchetto;
    QString codice;
    QString descrizione;
    QString qta;              // as shown, in the regional format
    QString tipo;             // "Articolo" or "Attrezzatura"
    bool operator==(const Componente&) const = default;
};

// Adds a component: at the position it was taken back from (1-based, 0 or
// empty for none), or at the end; the positions are numbered 1..n again.
void InserisciComponente(std::vector<Componente>& righe, int posizione, Componente c);
// Takes the component at `indice` (0-based) out of the list and renumbers.
Componente TogliComponente(std::vector<Componente>& righe, size_t indice);
void RinumeraComponenti(std::vector<Componente>& righe);

}  // namespace beach::config
