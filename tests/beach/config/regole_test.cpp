// Quantities, picture sizes and names, and the package components list.

#include "beach/config/RegoleCatalogo.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace beach::config;

// Checks the catalogue rules on plain values, with no window or database: text typed for
// quantities and picture sizes, picture names and paths, and the numbering of package components.
// For a quantity, RegolaQuantita first settles the text and ValoreQuantita then converts that
// result, so "abc" becomes "1" and then 1. Accepted text is kept as typed, including its separator
// or a leading space, whereas "0,5" is replaced by "1".
TEST(RegoleCatalogo, QuantityBoxes)
{
    const struct {
        const char* digitato;
        const char* testo;
        double valore;
    } casi[] = {
        {"", "1", 1}, {"0", "1", 1}, {"-2", "1", 1}, {"0,5", "1", 1}, {"abc", "1", 1},
        {"3", "3", 3}, {"2,5", "2,5", 2.5}, {"2.5", "2.5", 2.5}, {" 4", " 4", 4},
    };
    for (const auto& c : casi) {
        const QString testo = RegolaQuantita(QString::fromUtf8(c.digitato));
        EXPECT_EQ(testo, QString::fromUtf8(c.testo)) << c.digitato;
        EXPECT_DOUBLE_EQ(ValoreQuantita(testo), c.valore) << c.digitato;
    }
}

TEST(RegoleCatalogo, PictureSizeBoxes)
{
    const struct {
        const char* digitato;
        const char* testo;
    } casi[] = {{"0,05", "1"}, {"100,5", "1"}, {"abc", "1"}, {"", "1"}, {"0,1", "0,1"}, {"100", "100"}, {"1,5", "1,5"}};
    // The limits 0,1 and 100 are themselves accepted; 0,05 and 100,5 fall outside them and become
    // "1", as does text that is not a number.
    for (const auto& c : casi)
        EXPECT_EQ(RegolaDimensioneImmagine(QString::fromUtf8(c.digitato)), QString::fromUtf8(c.testo)) << c.digitato;
    EXPECT_DOUBLE_EQ(ValoreDimensioneImmagine(QStringLiteral("1,5")), 1.5);
    EXPECT_DOUBLE_EQ(ValoreDimensioneImmagine(QString()), 1);
}

TEST(RegoleCatalogo, PictureNamesStayInsideTheFolder)
{
    // The name is the code, then "libero" or "occupato", then a dot and the last three characters
    // of the source path, so ".jpeg" ends as ".peg".
    EXPECT_EQ(NomeImmagineArticolo(QStringLiteral("OMB"), true, QStringLiteral("D:\\Foto\\vuoto.gif")),
              QStringLiteral("OMBlibero.gif"));
    EXPECT_EQ(NomeImmagineArticolo(QStringLiteral("OMB"), false, QStringLiteral("/foto/ombrellone.jpeg")),
              QStringLiteral("OMBoccupato.peg"));

    for (const char* buono : {"01", "OMB", "Lettino d'oro", "A.1"})
        EXPECT_TRUE(CodiceValidoPerImmagini(QString::fromUtf8(buono))) << buono;
    // The code becomes part of a file name, so path separators, characters Windows reserves and
    // control characters are refused, as are an empty code and "..".
    for (const char* cattivo : {"", "..", "../x", "a/b", "a\\b", "c:", "a*", "a?", "a\"b", "a<b", "a>b", "a|b", "a\tb"})
        EXPECT_FALSE(CodiceValidoPerImmagini(QString::fromUtf8(cattivo))) << cattivo;

    const QString cartella = QDir::tempPath() + QStringLiteral("/Immagini Spiaggia");
    EXPECT_EQ(PercorsoInCartella(cartella, QStringLiteral("01libero.gif")), cartella + QStringLiteral("/01libero.gif"));
    // An empty path signals refusal. A subfolder is refused too, so the name must lie directly in
    // the folder.
    EXPECT_TRUE(PercorsoInCartella(cartella, QStringLiteral("../01libero.gif")).isEmpty());
    EXPECT_TRUE(PercorsoInCartella(cartella, QStringLiteral("x/libero.gif")).isEmpty());
}

TEST(RegoleCatalogo, ComponentsKeepTheirPositions)
{
    auto comp = [](const char* codice) { return Componente{{}, {}, {}, {}, QString::fromUtf8(codice)}; };
    std::vector<Componente> righe;
    // Position 0 means "no position yet" and appends, so the list becomes A, B, C, C.
    InserisciComponente(righe, 0, comp("A"));
    InserisciComponente(righe, 0, comp("B"));
    InserisciComponente(righe, 0, comp("C"));
    InserisciComponente(righe, 0, comp("C"));  // the same type twice gives two rows

    // Taking back the second and adding it again puts it back second.
    Componente b = TogliComponente(righe, 1);
    EXPECT_EQ(b.indiceRiga, QStringLiteral("2"));
    ASSERT_EQ(righe.size(), size_t(3));
    EXPECT_EQ(righe[1].codice, QStringLiteral("C"));
    InserisciComponente(righe, b.indiceRiga.toInt(), b);
    ASSERT_EQ(righe.size(), size_t(4));
    EXPECT_EQ(righe[1].codice, QStringLiteral("B"));
    for (size_t i = 0; i < righe.size(); ++i)
        EXPECT_EQ(righe[i].indiceRiga, QString::number(i + 1));

    // The last one taken back goes back last; a position past the end appends.
    Componente ultimo = TogliComponente(righe, 3);
    InserisciComponente(righe, ultimo.indiceRiga.toInt(), ultimo);
    EXPECT_EQ(righe[3].codice, QStringLiteral("C"));
    InserisciComponente(righe, 99, comp("Z"));
    EXPECT_EQ(righe.back().codice, QStringLiteral("Z"));
    EXPECT_EQ(righe.back().indiceRiga, QStringLiteral("5"));

    // The only one taken back leaves the list empty; adding makes it first again.
    std::vector<Componente> una{comp("A")};
    // This list was not built through InserisciComponente, so its row has no number until it is
    // renumbered.
    RinumeraComponenti(una);
    Componente a = TogliComponente(una, 0);
    EXPECT_TRUE(una.empty());
    InserisciComponente(una, a.indiceRiga.toInt(), a);
    EXPECT_EQ(una[0].indiceRiga, QStringLiteral("1"));
}
