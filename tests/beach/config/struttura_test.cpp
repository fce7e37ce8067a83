// The layout grid: painting, numbering, typing and the plan of the save.

#include "beach/config/StrutturaSpiaggia.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace beach::config;

namespace {

// Exercises the layout grid from brush to archive without a database. Clic and the paint, number
// and typing calls change cells that hold only a number and a colour. PreparaSalvataggio then
// compares the grid with stored rows and returns a plan, which Applica plays onto rows in memory
// so that In can look up the outcome. The grid is addressed as (row, column) but stored rows carry
// x as the column and y as the row, so g(1, 0) is the row with x 0 and y 1. Each test builds its
// own grid and shares no state with the others.
constexpr Colore Rosso = 0x0000FF;
constexpr Colore Verde = 0x00FF00;

Pennello TipoRosso() { return {QStringLiteral("Ombrellone"), QStringLiteral("01"), Rosso}; }
Pennello SettoreVerde() { return {QStringLiteral("Nord"), QString(), Verde}; }

// A click as the editor handles it: press, release, then the numbering.
void Clic(GrigliaSpiaggia& g, Modo modo, const Pennello& p, Posizione cella, bool numerazione = true)
{
    // Press and release on the same cell limit the paint to that cell. Numbering has to follow,
    // because a release in place-type mode empties the number of the cell.
    RilascioSuGriglia(g, modo, p, cella, cella);
    if (numerazione && modo == Modo::Articoli)
        NumeraCella(g, cella, p);
}

// The plan applied to rows held in memory, as the archive would end up.
std::vector<CellaArchiviata> Applica(std::vector<CellaArchiviata> archivio, const PianoSalvataggio& piano, Modo modo)
{
    // Rows to delete are matched by indice, not by position, and go before the writes.
    std::erase_if(archivio, [&](const CellaArchiviata& r) {
        return std::find(piano.cancellate.begin(), piano.cancellate.end(), r.indice) != piano.cancellate.end();
    });
    // Added rows count from 1001, clear of the small indices the tests give their own rows.
    int prossimo = 1000;
    for (const ScritturaCella& w : piano.scritture) {
        CellaArchiviata* r = nullptr;
        // An indice of 0 asks for a new row. Only indice, x and y are filled, so the other fields
        // stay invalid variants until written. The pointer is taken after push_back, which may
        // move the vector's elements.
        if (w.indice == 0) {
            archivio.push_back({++prossimo, w.x, w.y});
            r = &archivio.back();
        } else {
            for (auto& a : archivio)
                if (a.indice == w.indice)
                    r = &a;
        }
        EXPECT_NE(r, nullptr);
        // Only the fields of the mode being saved are copied, so an existing row keeps what the
        // other mode stored in it.
        if (modo == Modo::Articoli) {
            r->numero = w.numero;
            r->codiceArticolo = w.codiceArticolo;
            r->coloreArticolo = w.coloreArticolo;
        } else {
            r->codiceSettore = w.codiceSettore;
            r->coloreSettore = w.coloreSettore;
        }
    }
    return archivio;
}

// The result points into the vector and is good only while that vector is unchanged; null means no
// row has that position.
const CellaArchiviata* In(const std::vector<CellaArchiviata>& a, int x, int y)
{
    for (const auto& r : a)
        if (r.x == x && r.y == y)
            return &r;
    return nullptr;
}

// Grid cells carry no codes, so a save finds them here by colour: Rosso gives type 01, Verde gives
// sector N. A colour missing from the maps has no code.
ColoriCatalogo Catalogo()
{
    ColoriCatalogo c;
    c.articoli.insert(Rosso, {QStringLiteral("01"), QStringLiteral("Ombrellone")});
    c.articoli.insert(0xFF0000, {QStringLiteral("02"), QStringLiteral("Gazebo")});
    c.settori.insert(Verde, QStringLiteral("N"));
    return c;
}

}  // namespace

TEST(StrutturaSpiaggia, DragPaintsTheRectangleInSectorModeAndOneCellInPlaceTypeMode)
{
    GrigliaSpiaggia g(10, 12);
    g(3, 4).numero = QStringLiteral("9");
    // The drag runs from the lower right to the upper left, so the corners must be put in order
    // first. Rows 2 to 5 and columns 3 to 8 make 4 x 6 = 24 cells.
    RilascioSuGriglia(g, Modo::Settori, SettoreVerde(), {5, 8}, {2, 3});
    int dipinte = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 12; ++c)
            if (g(r, c).colore == Verde) {
                ++dipinte;
                EXPECT_TRUE(r >= 2 && r <= 5 && c >= 3 && c <= 8);
            }
    EXPECT_EQ(dipinte, 24);
    // A sector brush changes the colour only; the number inside the rectangle survives.
    EXPECT_EQ(g(3, 4).numero, QStringLiteral("9"));

    GrigliaSpiaggia h(10, 12);
    h(5, 8).numero = QStringLiteral("4");
    // In place-type mode the cell of the press is painted and the release position is ignored.
    // Painting also drops the number 4 it held.
    RilascioSuGriglia(h, Modo::Articoli, TipoRosso(), {5, 8}, {2, 3});
    EXPECT_EQ(h(5, 8).colore, Rosso);
    EXPECT_TRUE(h(5, 8).numero.isEmpty());
    EXPECT_FALSE(h(2, 3).Dipinta());

    // No brush paints nothing; the clearing brush empties the cell in both modes.
    RilascioSuGriglia(h, Modo::Articoli, Pennello::Nessuno(), {0, 0}, {0, 0});
    EXPECT_FALSE(h(0, 0).Dipinta());
    h(5, 8).numero = QStringLiteral("4");
    Clic(h, Modo::Articoli, Pennello::PulisciGriglia(), {5, 8});
    EXPECT_FALSE(h(5, 8).Dipinta());
    EXPECT_TRUE(h(5, 8).numero.isEmpty());
    g(5, 8).numero = QStringLiteral("1");
    // Unlike a sector brush, the clearing brush removes numbers too, even in sector mode, and it
    // works on the whole dragged rectangle.
    RilascioSuGriglia(g, Modo::Settori, Pennello::PulisciGriglia(), {5, 8}, {4, 7});
    EXPECT_FALSE(g(4, 7).Dipinta());
    EXPECT_TRUE(g(5, 8).numero.isEmpty());
}

TEST(StrutturaSpiaggia, AutomaticNumberingTakesTheNextNumberOfTheBrushColour)
{
    GrigliaSpiaggia g(3, 5);
    const Pennello p = TipoRosso();
    Clic(g, Modo::Articoli, p, {0, 0});
    EXPECT_EQ(g(0, 0).numero, QStringLiteral("1"));  // no other cell of the colour
    Clic(g, Modo::Articoli, p, {0, 1});
    g(0, 2) = {QStringLiteral("7"), Rosso};
    g(1, 0) = {QStringLiteral("50"), 0xFF0000};  // another type's numbers do not count
    // The red cells hold 1, 2 and 7, so the next is 8; the 50 belongs to another colour.
    Clic(g, Modo::Articoli, p, {1, 1});
    EXPECT_EQ(g(1, 1).numero, QStringLiteral("8"));
    Clic(g, Modo::Articoli, p, {0, 2});  // its own 7 is emptied by the release first
    // The highest number left is the 8 at (1, 1), so the cell gets 9 and the gap at 7 is not
    // filled again.
    EXPECT_EQ(g(0, 2).numero, QStringLiteral("9"));
    // Only the leading digits count: 12A reads as 12, which beats the 9 and gives 13.
    g(1, 1).numero = QStringLiteral("12A");
    Clic(g, Modo::Articoli, p, {2, 4});
    EXPECT_EQ(g(2, 4).numero, QStringLiteral("13"));

    // A sector brush, the clearing brush and no brush number nothing.
    GrigliaSpiaggia h(1, 2);
    // The green 3 gives the sector brush a number it could continue from, so the refusal below is
    // not for want of one.
    h(0, 0) = {QStringLiteral("3"), Verde};
    EXPECT_FALSE(NumeraCella(h, {0, 1}, SettoreVerde()));
    EXPECT_FALSE(NumeraCella(h, {0, 1}, Pennello::PulisciGriglia()));
    EXPECT_FALSE(NumeraCella(h, {0, 1}, Pennello::Nessuno()));
    EXPECT_TRUE(h(0, 1).numero.isEmpty());
}

// Past the largest number a place holds the brush numbers nothing.
TEST(StrutturaSpiaggia, AutomaticNumberingStopsAtTheTop)
{
    GrigliaSpiaggia g(1, 3);
    g(0, 0) = {QStringLiteral("2147483646"), Rosso};
    Clic(g, Modo::Articoli, TipoRosso(), {0, 1});
    EXPECT_EQ(g(0, 1).numero, QStringLiteral("2147483647"));
    // The next number would not fit a 32-bit int. The cell is still painted, but its number stays
    // empty.
    Clic(g, Modo::Articoli, TipoRosso(), {0, 2});
    EXPECT_EQ(g(0, 2).colore, Rosso);
    EXPECT_TRUE(g(0, 2).numero.isEmpty());
}

TEST(StrutturaSpiaggia, TypingOnACell)
{
    GrigliaSpiaggia g(1, 2);
    g(0, 0) = {QStringLiteral("1"), Rosso};
    EXPECT_TRUE(TastoSuCella(g, Modo::Articoli, {0, 0}, QLatin1Char('2')));
    EXPECT_EQ(g(0, 0).numero, QStringLiteral("12"));
    EXPECT_FALSE(TastoSuCella(g, Modo::Articoli, {0, 0}, QChar(27)));
    EXPECT_EQ(g(0, 0).numero, QStringLiteral("12"));
    // Backspace empties the whole number: 12 becomes empty, not 1.
    EXPECT_TRUE(TastoSuCella(g, Modo::Articoli, {0, 0}, QChar(8)));
    EXPECT_TRUE(g(0, 0).numero.isEmpty());
    EXPECT_FALSE(TastoSuCella(g, Modo::Articoli, {0, 1}, QLatin1Char('5')));  // unpainted
    // The cell is painted, so it is the sector mode that refuses the key.
    EXPECT_FALSE(TastoSuCella(g, Modo::Settori, {0, 0}, QLatin1Char('5')));
    EXPECT_TRUE(g(0, 1).numero.isEmpty());
    // Sixty keys are more than a number may hold; the surplus is dropped and the length stops at
    // LunghezzaNumero.
    for (int i = 0; i < 60; ++i)
        TastoSuCella(g, Modo::Articoli, {0, 0}, QLatin1Char('9'));
    EXPECT_EQ(g(0, 0).numero.size(), LunghezzaNumero);
}

TEST(StrutturaSpiaggia, SizesAndColumnWidths)
{
    EXPECT_EQ(LarghezzaColonna(12855, 40), 360);  // 316 by the formula
    EXPECT_EQ(LarghezzaColonna(12855, 20), 634);
    // 360 is the least width, reached with many columns and also with a count of 0.
    EXPECT_EQ(LarghezzaColonna(12855, 200), 360);
    EXPECT_EQ(LarghezzaColonna(12855, 0), 360);

    // Only the padded 030 changes, losing its blanks and leading zero. Text that is no valid size,
    // such as abc or 250, comes back as typed, since the range is checked elsewhere.
    const struct {
        const char* digitato;
        const char* atteso;
    } caselle[] = {{"250", "250"}, {"abc", "abc"}, {"12.5", "12.5"}, {"30", "30"}, {" 030 ", "30"},
                   {"", ""},       {"-4", "-4"},   {"1e20", "1e20"}, {"200", "200"}};
    for (const auto& c : caselle)
        EXPECT_EQ(NormalizzaDimensione(QString::fromUtf8(c.digitato)), QString::fromUtf8(c.atteso)) << c.digitato;
    EXPECT_EQ(DimensioneDigitata(QStringLiteral("1")), 1);
    EXPECT_EQ(DimensioneDigitata(QStringLiteral("200")), 200);
    // Accepted sizes are whole numbers from 1 to 200. The last entry does not even fit a 32-bit
    // int.
    for (const char* t : {"0", "201", "12,5", "1e20", "", "99999999999"})
        EXPECT_FALSE(DimensioneDigitata(QString::fromUtf8(t))) << t;

    // Here a size out of range is pulled to the nearer limit, 1 or 200, instead of being refused.
    EXPECT_EQ(DimensioneValida(0), 1);
    EXPECT_EQ(DimensioneValida(-7), 1);
    EXPECT_EQ(DimensioneValida(12), 12);
    EXPECT_EQ(DimensioneValida(250), 200);
}

TEST(StrutturaSpiaggia, SaveInPlaceTypeModeStoresFirstOfRepeatedPlacesAndEmptiesTheRest)
{
    GrigliaSpiaggia g(10, 12);
    g(0, 0) = {QStringLiteral("5"), Rosso};
    g(0, 1) = {QStringLiteral("5"), Rosso};      // repeated: refused
    g(0, 2) = {QStringLiteral("5"), 0xFF0000};   // same number, other type: accepted
    g(0, 3) = {QString(), Rosso};                // painted, no number: stored empty
    g(1, 0) = {QStringLiteral(" 5"), Rosso};     // another number as stored text
    g(2, 0) = {QStringLiteral("8"), 0x123456};   // a colour no type has
    g(9, 11) = {QStringLiteral("6"), Rosso};

    // With 12 columns and 10 rows the last valid position is x 11, y 9, so rows 2 and 3 fall just
    // outside. Row 5 lies under g(0, 1), the repeated cell.
    std::vector<CellaArchiviata> archivio = {
        {1, 0, 1, QStringLiteral("3"), QStringLiteral("01"), double(Rosso), QStringLiteral("N"), double(Verde)},
        {2, 12, 0, QStringLiteral("1"), QStringLiteral("01"), double(Rosso)},  // beyond the columns
        {3, 0, 10, QStringLiteral("2"), QStringLiteral("01"), double(Rosso)},  // beyond the rows
        {4, 11, 9, QStringLiteral("4"), QStringLiteral("01"), double(Rosso)},
        {5, 1, 0, QStringLiteral("old"), QStringLiteral("01"), double(0xFF0000)},
    };
    const PianoSalvataggio piano = PreparaSalvataggio(g, Modo::Articoli, archivio, Catalogo());
    // A repeat needs the same type and the same number text, so neither the 5 of the other type
    // nor the 5 with a leading blank is reported.
    ASSERT_EQ(piano.ripetuti.size(), 1);
    EXPECT_EQ(piano.ripetuti[0], QStringLiteral("L'articolo (Ombrellone) N° 5 è ripetuto in più di un posto!"));
    EXPECT_EQ(piano.cancellate, (std::vector<int>{2, 3}));

    const auto dopo = Applica(archivio, piano, Modo::Articoli);
    EXPECT_EQ(dopo.size(), size_t(10 * 12));  // the refused cell keeps its earlier row
    auto campo = [&](int x, int y) { return In(dopo, x, y); };
    EXPECT_EQ(campo(0, 0)->numero.toString(), QStringLiteral("5"));
    EXPECT_EQ(campo(0, 0)->codiceArticolo.toString(), QStringLiteral("01"));
    // The refused cell kept its stored row, emptied, with its old colour.
    EXPECT_EQ(campo(1, 0)->indice, 5);
    EXPECT_EQ(campo(1, 0)->numero.toString(), QString());
    EXPECT_EQ(campo(1, 0)->codiceArticolo.toString(), QString());
    EXPECT_EQ(campo(1, 0)->coloreArticolo.toDouble(), double(0xFF0000));
    EXPECT_EQ(campo(2, 0)->codiceArticolo.toString(), QStringLiteral("02"));
    EXPECT_EQ(campo(3, 0)->codiceArticolo.toString(), QString());
    // Without a number the red paint is not kept: the cell is stored as unpainted.
    EXPECT_EQ(campo(3, 0)->coloreArticolo.toDouble(), double(ColoreNonDipinto));
    EXPECT_EQ(campo(0, 1)->numero.toString(), QStringLiteral(" 5"));
    EXPECT_EQ(campo(0, 1)->codiceArticolo.toString(), QStringLiteral("01"));
    EXPECT_EQ(campo(0, 1)->codiceSettore.toString(), QStringLiteral("N"));  // sector untouched
    EXPECT_EQ(campo(0, 2)->numero.toString(), QStringLiteral("8"));
    // A colour unknown to the catalogue costs the cell its code but not its number.
    EXPECT_EQ(campo(0, 2)->codiceArticolo.toString(), QString());
    EXPECT_EQ(campo(11, 9)->numero.toString(), QStringLiteral("6"));
    // An added empty cell has no sector fields.
    EXPECT_FALSE(campo(5, 5)->codiceSettore.isValid());
    EXPECT_EQ(campo(5, 5)->numero.toString(), QString());

    // Saving the reloaded grid again rewrites only the refused cell, which now
    // shows its old colour without a number and so is stored as empty.
    GrigliaSpiaggia ricaricata(10, 12);
    CaricaGriglia(ricaricata, Modo::Articoli, dopo);
    const PianoSalvataggio ancora = PreparaSalvataggio(ricaricata, Modo::Articoli, dopo, Catalogo());
    // In place-type mode the plan leaves out cells that already match their rows, so 119 of the
    // 120 need no write.
    ASSERT_EQ(ancora.scritture.size(), size_t(1));
    EXPECT_EQ(ancora.scritture[0].indice, 5);
    EXPECT_EQ(ancora.scritture[0].coloreArticolo.toDouble(), double(ColoreNonDipinto));
    EXPECT_TRUE(ancora.ripetuti.isEmpty());
}

TEST(StrutturaSpiaggia, SaveInSectorModeWritesEveryCellAndLeavesNumbers)
{
    GrigliaSpiaggia g(2, 2);
    g(0, 0).colore = Verde;
    g(0, 1).colore = 0;  // loaded from a cell saved without a sector
    g(1, 0).colore = 0x777777;
    std::vector<CellaArchiviata> archivio = {
        {1, 1, 0, QStringLiteral("3"), QStringLiteral("01"), double(Rosso), QString(), 0.0},
    };
    const auto dopo = Applica(archivio, PreparaSalvataggio(g, Modo::Settori, archivio, Catalogo()), Modo::Settori);
    // One row existed and three are added, because unpainted cells are written as well.
    ASSERT_EQ(dopo.size(), size_t(4));
    EXPECT_EQ(In(dopo, 0, 0)->codiceSettore.toString(), QStringLiteral("N"));
    EXPECT_EQ(In(dopo, 0, 0)->coloreSettore.toDouble(), double(Verde));
    EXPECT_FALSE(In(dopo, 0, 0)->numero.isValid());
    EXPECT_EQ(In(dopo, 1, 0)->numero.toString(), QStringLiteral("3"));
    EXPECT_EQ(In(dopo, 1, 0)->coloreSettore.toDouble(), 0.0);
    EXPECT_EQ(In(dopo, 0, 1)->codiceSettore.toString(), QString());
    // The unknown colour is kept although no sector code goes with it.
    EXPECT_EQ(In(dopo, 0, 1)->coloreSettore.toDouble(), double(0x777777));
    // An unpainted cell is stored as 0 in sector mode, whereas place-type mode stores
    // ColoreNonDipinto.
    EXPECT_EQ(In(dopo, 1, 1)->coloreSettore.toDouble(), 0.0);
}

TEST(StrutturaSpiaggia, UnnumberedPaintingAndLoading)
{
    GrigliaSpiaggia g(2, 2);
    EXPECT_FALSE(DipinteSenzaNumero(g));
    g(0, 0).colore = Rosso;
    EXPECT_TRUE(DipinteSenzaNumero(g));
    g(1, 1) = {QStringLiteral(" "), Rosso};
    // A number made of a blank counts as none.
    EXPECT_TRUE(DipinteSenzaNumero(g));
    g(1, 0) = {QStringLiteral("2"), Rosso};
    // One real number anywhere is enough: (0, 0) is still painted without one, yet the answer
    // turns false.
    EXPECT_FALSE(DipinteSenzaNumero(g));

    // Loading skips cells beyond the grid; Null reads as unpainted and empty.
    std::vector<CellaArchiviata> archivio = {
        {1, 0, 0, {}, {}, {}, QString(), 0.0},
        {2, 1, 1, QStringLiteral("4"), QStringLiteral("01"), double(Rosso)},
        {3, 2, 0, QStringLiteral("9"), QStringLiteral("01"), double(Rosso)},
    };
    GrigliaSpiaggia h(2, 2);
    CaricaGriglia(h, Modo::Articoli, archivio);
    EXPECT_EQ(h(0, 0), Cella{});
    EXPECT_EQ(h(1, 1), (Cella{QStringLiteral("4"), Rosso}));
    CaricaGriglia(h, Modo::Settori, archivio);
    EXPECT_EQ(h(0, 0).colore, 0);  // kept as 0, not as unpainted
    // The second load overwrites the red left by the first, because this row has no sector colour.
    EXPECT_EQ(h(1, 1).colore, ColoreNonDipinto);
}
