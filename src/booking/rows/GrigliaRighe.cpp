/*
 * Moves row records between the booking and its grid, where row 0 holds the captions and record n
 * sits in row n + 1 counting from zero. The grid holds the rows of all place tabs at once, and
 * choosing a tab changes only row heights and colours. Reading back therefore returns the hidden
 * rows too. Insertions and removals do not renumber the rows; the caller runs RinumeraGriglia when
 * it needs that.
 */
#include "booking/rows/GrigliaRighe.h"

#include "core/Numeri.h"

namespace booking::rows {

namespace {

// Hidden while many cells change, shown again when done.
struct Nascosta {
    explicit Nascosta(ui::FlexGrid& g) : g_(g) { g_.SetRedraw(false); }
    // Drawing comes back on every way out of the scope, an exception included. A copy would turn
    // it on too early, hence no copying.
    ~Nascosta() { g_.SetRedraw(true); }
    Nascosta(const Nascosta&) = delete;
    Nascosta& operator=(const Nascosta&) = delete;
    ui::FlexGrid& g_;
};

}  // namespace

void ScriviRiga(ui::FlexGrid& g, int riga, const Riga& r)
{
    for (int c = 0; c < col::Numero; ++c)
        g.SetTextMatrix(riga, c, r[c]);
}

Riga RigaDellaGriglia(const ui::FlexGrid& g, int riga)
{
    Riga r;
    // A grid with fewer columns than the record leaves the remaining fields as Riga creates them.
    for (int c = 0; c < col::Numero && c < g.Cols(); ++c)
        r[c] = g.TextMatrix(riga, c);
    return r;
}

void CaricaGriglia(ui::FlexGrid& g, const std::vector<Riga>& righe)
{
    Nascosta n(g);
    g.SetCols(col::Numero);
    g.SetRows(1 + static_cast<int>(righe.size()));
    for (int c = 0; c < col::Numero; ++c)
        g.SetTextMatrix(0, c, QString::fromUtf8(Colonne()[c].didascalia));
    for (size_t i = 0; i < righe.size(); ++i)
        ScriviRiga(g, static_cast<int>(i) + 1, righe[i]);
}

std::vector<Riga> RigheDellaGriglia(const ui::FlexGrid& g)
{
    std::vector<Riga> righe;
    for (int r = 1; r < g.Rows(); ++r)
        righe.push_back(RigaDellaGriglia(g, r));
    return righe;
}

int InserisciRiga(ui::FlexGrid& g, int posizione, const Riga& r)
{
    // Rows() itself is a good position, meaning after the last row; 0, negative and larger numbers
    // are turned into it.
    if (posizione < 1 || posizione > g.Rows())
        posizione = g.Rows();
    g.AddItem(QString(), posizione);
    ScriviRiga(g, posizione, r);
    return posizione;
}

void TogliRiga(ui::FlexGrid& g, int riga)
{
    if (riga < 1 || riga >= g.Rows())
        return;
    // With fewer than 3 rows the row taken out is the only data row, so the grid is cut back to
    // its captions.
    if (g.Rows() < 3)
        g.SetRows(1);
    else
        g.RemoveItem(riga);
}

void RinumeraGriglia(ui::FlexGrid& g)
{
    for (int r = 1; r < g.Rows(); ++r)
        g.SetTextMatrix(r, col::IndiceRiga, QString::number(r));
}

void ColoraRiga(ui::FlexGrid& g, int riga, bool evidenziata)
{
    if (riga < 1 || riga >= g.Rows())
        return;
    for (int c = 0; c < g.Cols(); ++c) {
        g.SetCellBackColorAt(riga, c, ColoreCella(c, evidenziata, ui::vbWindowBackground));
        if (ColonnaColorata(c))
            g.SetCellFontBoldAt(riga, c, true);
    }
}

void PulisciGriglia(ui::FlexGrid& g)
{
    Nascosta n(g);
    for (int r = 1; r < g.Rows(); ++r)
        ColoraRiga(g, r, false);
}

void DimensionaGriglia(ui::FlexGrid& g, int tabSelezionato)
{
    Nascosta n(g);
    if (g.Cols() != col::Numero)
        g.SetCols(col::Numero);
    const double altezza = g.RowHeight(0);
    for (int c = 0; c < col::Numero; ++c) {
        const Colonna& k = Colonne()[c];
        g.SetTextMatrix(0, c, QString::fromUtf8(k.didascalia));
        // A negative alignment in the column table leaves the grid's own alignment alone.
        if (k.allineamento >= 0)
            g.SetColAlignment(c, k.allineamento);
        g.SetColWidth(c, k.larghezza);
    }
    for (int r = 1; r < g.Rows(); ++r) {
        const int tab = static_cast<int>(core::Val(g.TextMatrix(r, col::IndiceTab)));
        // The caption row lends its height to the shown rows. Height 0 hides a row without
        // changing its number or its texts.
        g.SetRowHeight(r, tab == tabSelezionato ? altezza : 0);
        ColoraRiga(g, r, false);
    }
}

QStringList ImportiRighe(const ui::FlexGrid& g)
{
    QStringList l;
    for (int r = 1; r < g.Rows(); ++r)
        l << g.TextMatrix(r, col::Avere);
    return l;
}

}  // namespace booking::rows
