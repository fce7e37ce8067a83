// The lines of the generic list print.
#include "core/StampaGenerica.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// The customer list's columns: every column left-aligned, widths on screen.
std::vector<ColonnaStampa> colonneClienti()
{
    std::vector<ColonnaStampa> c;
    for (int w : {0, 800, 2500, 2500, 700, 2000, 400, 1500, 1500, 3000})
        c.push_back({CaratteriColonna(w), false, {}});
    return c;
}

}  // namespace

TEST(StampaGenerica, CustomerListRowIsNineCellsAndNineBars)
{
    const QStringList celle = {"7", "1", "Bagno Azzurro di Mario Rossi e figli", "Via Roma 1", "47921", "Rimini", "RN",
                               "0541 123456", "333 1234567", "una.casella.molto.lunga@esempio.it"};
    const QString riga = RigaStampa(celle, colonneClienti(), false);
    EXPECT_EQ(riga.size(), 146);
    EXPECT_EQ(riga,
              QStringLiteral("1      |Bagno Azzurro di Mario |Via Roma 1             |47921 |Rimini             |RN |"
                             "0541 123456   |333 1234567   |una.casella.molto.lunga@esem|"));
}

TEST(StampaGenerica, CellsCutToBufferAlignedAndPadded)
{
    const QString lungo(150, QLatin1Char('x'));
    EXPECT_EQ(CellaStampa(lungo, 120, false), QString(100, QLatin1Char('x')) + QString(20, QLatin1Char(' ')) + "|");
    EXPECT_EQ(CellaStampa("Stag.", 8, true), "   Stag.|");
    // A figure is never cut: wider than its right-aligned column it is printed whole;
    // a word in the same column is cut to its last characters.
    EXPECT_EQ(CellaStampa("12345,678", 5, true), "12345,678|");
    EXPECT_EQ(CellaStampa("99.999.999.999.990.000,00 €", 12, true), "99.999.999.999.990.000,00 €|");
    EXPECT_EQ(CellaStampa("Stagionale", 5, true), "onale|");
    EXPECT_EQ(CellaStampa("ab", 4, false), "ab  |");
    EXPECT_EQ(CaratteriColonna(11000), 104);
    EXPECT_EQ(CaratteriColonna(0), 0);
}

TEST(StampaGenerica, TitleRowUsesFixedPiecesAndGridGetsSeparators)
{
    std::vector<ColonnaStampa> colonne = {{0, false, {}}, {5, false, "List.|"}, {5, false, {}}, {13, true, {}}};
    const std::vector<QStringList> righe = {{"", "Listino", "Cod.", "Prezzo"}, {"3", "1", "OMB", "12,50"}};
    const QStringList linee = RigheGrigliaStampa(righe, colonne);
    ASSERT_EQ(linee.size(), 4);
    EXPECT_EQ(linee[0], "List.|Cod. |       Prezzo|");
    EXPECT_EQ(linee[1], SeparatoreStampa());
    EXPECT_EQ(linee[2], "1    |OMB  |        12,50|");
    EXPECT_EQ(linee[3], SeparatoreStampa());
    EXPECT_EQ(SeparatoreStampa().size(), 141);
    // No row at all: the closing separator alone.
    EXPECT_EQ(RigheGrigliaStampa({}, colonne), QStringList{SeparatoreStampa()});
}

TEST(StampaGenerica, AColumnWidensToItsWidestFigureOnEveryLine)
{
    // A right-aligned column of 8 with a 10-character amount: the column is 10
    // on every line, the title's included; a word is still cut to the width.
    std::vector<ColonnaStampa> colonne = {{4, false, {}}, {8, true, {}}, {6, true, {}}, {120, false, {}}};
    const std::vector<QStringList> righe = {{"N°", "Acconto", "Stato", "Note"},
                                            {"1", "9999229,99", "Aperto", "x"},
                                            {"2", "5,00", "Chiuso", "y"}};
    const QStringList linee = RigheGrigliaStampa(righe, colonne);
    ASSERT_EQ(linee.size(), 5);
    EXPECT_EQ(linee[0].left(24), "N°  |   Acconto| Stato|N");
    EXPECT_EQ(linee[2].left(24), "1   |9999229,99|Aperto|x");
    EXPECT_EQ(linee[3].left(24), "2   |      5,00|Chiuso|y");
    // 4 + 10 + 6 + 120 characters and four bars on every line; the separators stay as they are.
    for (int i : {0, 2, 3})
        EXPECT_EQ(linee[i].size(), 144) << i;
    EXPECT_EQ(linee[1], SeparatoreStampa());
    EXPECT_EQ(linee[4], SeparatoreStampa());
}
