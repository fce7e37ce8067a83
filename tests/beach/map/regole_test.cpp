// The map's plain rules: scale, day steps, kind of view and the season bar.
#include "beach/map/MappaSpiaggia.h"
#include "beach/map/Periodo.h"
#include "beach/map/Scala.h"

#include <gtest/gtest.h>

using namespace beach::map;

namespace {
// Takes day and month in the order the test dates are read, while QDate wants year first. The
// default year must match the 2025 passed to Stagione below, or the season comparisons would fail.
QDate D(int d, int m, int y = 2025) { return QDate(y, m, d); }
}  // namespace

TEST(Scala, SquareCellsDecidedByWidthOrHeight)
{
    Scala s;
    // The 40 columns share the width with 3 extra cells: 15360 / 43 = 357.21. The grid starts 2
    // cells in (714.42), and centre n lies n cells past the origin, so column 40 is at 42 cells,
    // 15002.79.
    CalcolaScala(s, 15360, 11520, 20, 40);  // 20 x 1.76 < 40: the width decides
    EXPECT_DOUBLE_EQ(s.MargineSuperiore, 2800);
    EXPECT_NEAR(s.LarghezzaCella, 357.21, 0.01);
    EXPECT_DOUBLE_EQ(s.AltezzaCella, s.LarghezzaCella);
    EXPECT_NEAR(s.OrigineX, 714.42, 0.01);
    EXPECT_NEAR(s.CentroX(1), 1071.63, 0.01);
    EXPECT_NEAR(s.CentroX(40), 15002.79, 0.01);
    EXPECT_NEAR(s.CentroY(1), 3157.21, 0.01);

    // 30 x 1.76 = 52.8 is not below 20, so the cell comes from the height left under the margin,
    // again with 3 extra cells: (11520 - 2800) / 33 = 264.24. Centring 20 columns gives (15360 -
    // 20 x 264.24) / 2 = 5037.58.
    CalcolaScala(s, 15360, 11520, 30, 20);  // the height decides, grid centred
    EXPECT_NEAR(s.LarghezzaCella, 264.24, 0.01);
    EXPECT_NEAR(s.OrigineX, 5037.58, 0.01);
    EXPECT_DOUBLE_EQ(s.OrigineY, 2800);

    // With no rows only the 3 extra cells divide the height, and with no columns the origin falls
    // at half the width, 7680.
    CalcolaScala(s, 15360, 11520, 0, 0);  // 0 >= 0: the height rule
    EXPECT_NEAR(s.LarghezzaCella, (11520.0 - 2800) / 3, 1e-6);
    EXPECT_DOUBLE_EQ(s.OrigineX, 7680);
}

// The same Scala goes through all three calls on purpose: what a later call cannot compute must
// survive from the earlier one.
TEST(Scala, ADivisionByZeroKeepsThePreviousValue)
{
    Scala s;
    CalcolaScala(s, 15360, 11520, 20, 40);
    const double cella = s.LarghezzaCella;
    CalcolaScala(s, 15360, 0, 20, 40);  // no height: the margin stays
    EXPECT_DOUBLE_EQ(s.MargineSuperiore, 2800);
    CalcolaScala(s, 15360, 2800, 20, 40);  // no room below the band: the width decides
    EXPECT_DOUBLE_EQ(s.LarghezzaCella, cella);
}

// On a one-day period a step moves both ends together, so it stays one day long; on a longer one
// only the named end moves.
TEST(Periodo, DayStepsAndPickers)
{
    const Periodo giorno{D(10, 7), D(10, 7)};
    EXPECT_EQ(PiuArrivo(giorno), (Periodo{D(11, 7), D(11, 7)}));
    EXPECT_EQ(MenoPartenza(giorno), (Periodo{D(9, 7), D(9, 7)}));
    const Periodo p{D(10, 7), D(20, 7)};
    EXPECT_EQ(MenoArrivo(p), (Periodo{D(9, 7), D(20, 7)}));
    EXPECT_EQ(PiuPartenza(p), (Periodo{D(10, 7), D(21, 7)}));
    EXPECT_EQ(PiuArrivo(p), (Periodo{D(11, 7), D(20, 7)}));
    EXPECT_EQ(MenoPartenza(p), (Periodo{D(10, 7), D(19, 7)}));
    // When the picked date would cross the other end, that end is pulled onto it, leaving a single
    // day. Ordinato instead swaps the two dates and keeps both.
    EXPECT_EQ(DalScelto({D(25, 7), D(20, 7)}), (Periodo{D(25, 7), D(25, 7)}));
    EXPECT_EQ(AlScelto({D(10, 7), D(5, 7)}), (Periodo{D(5, 7), D(5, 7)}));
    EXPECT_EQ(Ordinato(D(20, 7), D(10, 7)), (Periodo{D(10, 7), D(20, 7)}));
}

// Both ends of a period count as occupied, so sharing a single day is already an overlap; the last
// two cases stop one day short on either side.
TEST(Periodo, Overlap)
{
    const Periodo p{D(10, 7), D(15, 7)};
    struct Case {
        QDate dal, al;
        bool si;
    } cases[] = {
        {D(1, 7), D(10, 7), true},   // touches the first day
        {D(15, 7), D(30, 7), true},  // touches the last day
        {D(11, 7), D(12, 7), true},  // inside
        {D(1, 7), D(31, 7), true},   // around
        {D(1, 7), D(9, 7), false},
        {D(16, 7), D(20, 7), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SiSovrappone(c.dal, c.al, p), c.si) << c.dal.toString().toStdString();
}

TEST(Periodo, SeasonAndKindOfView)
{
    const auto s = Stagione(QStringLiteral("01/06"), QStringLiteral("15/09"), 2025);
    ASSERT_TRUE(s);
    EXPECT_EQ(*s, (Periodo{D(1, 6), D(15, 9)}));
    // A day that is not in the calendar yields no season, just like text that is no date at all.
    EXPECT_FALSE(Stagione(QStringLiteral("31/02"), QStringLiteral("15/09"), 2025));
    EXPECT_FALSE(Stagione(QStringLiteral("xx"), QStringLiteral("15/09"), 2025));

    // One day gives the daily view even inside the season; the seasonal view needs both ends equal
    // to the season's, and anything else is periodic.
    EXPECT_EQ(ModoDelPeriodo({D(3, 7), D(3, 7)}, s), ModoVista::Giornaliera);
    EXPECT_EQ(ModoDelPeriodo(*s, s), ModoVista::Stagionale);
    EXPECT_EQ(ModoDelPeriodo({D(3, 7), D(5, 7)}, s), ModoVista::Periodica);
    EXPECT_EQ(ModoDelPeriodo(*s, std::nullopt), ModoVista::Periodica);  // a season that forms no date
    EXPECT_EQ(TestoModoVista(ModoVista::Stagionale), QStringLiteral("VISUALIZZAZIONE STAGIONALE"));
    EXPECT_EQ(ColoreModoVista(ModoVista::Giornaliera), 0xFFFFFF);
    EXPECT_EQ(ColoreModoVista(ModoVista::Stagionale), 0x80FF);
    EXPECT_EQ(ColoreModoVista(ModoVista::Periodica), 0xFFFF);
}

TEST(Periodo, SeasonBar)
{
    const auto s = Stagione(QStringLiteral("01/06"), QStringLiteral("15/09"), 2025);
    // 1 June to 15 September is 106 days apart, though 107 counting both ends. At width 1060 a day
    // is 10 units.
    const double g = 1060.0 / 106;  // a bar of 106 days

    LineaTemporale l = CalcolaLineaTemporale(*s, s, 1060);
    EXPECT_TRUE(l.visibile);
    EXPECT_EQ(l.colore, 0x80FF);
    EXPECT_FLOAT_EQ(l.x1, 0);
    EXPECT_FLOAT_EQ(l.x2, static_cast<float>(107 * g));  // one day longer than the bar

    // 10 July is 39 days after 1 June, so x1 is 390. The end day is drawn whole: 20 July is 49
    // days after, so x2 is 500. The border reaches a quarter of a day further on each side, 387.5
    // and 502.5.
    l = CalcolaLineaTemporale({D(10, 7), D(20, 7)}, s, 1060);
    EXPECT_EQ(l.colore, 0xFFFF);
    EXPECT_FLOAT_EQ(l.x1, static_cast<float>(39 * g));
    EXPECT_FLOAT_EQ(l.x2, static_cast<float>(50 * g));
    EXPECT_FLOAT_EQ(l.bordoX1, static_cast<float>(38.75 * g));
    EXPECT_FLOAT_EQ(l.bordoX2, static_cast<float>(50.25 * g));

    l = CalcolaLineaTemporale({D(10, 7), D(10, 7)}, s, 1060);
    EXPECT_EQ(l.colore, 0x404040);
    EXPECT_FLOAT_EQ(l.x2 - l.x1, static_cast<float>(g));

    // 25 May lies 7 days before the season; the start is left negative, not cut to 0.
    l = CalcolaLineaTemporale({D(25, 5), D(3, 6)}, s, 1060);  // before the season
    EXPECT_LT(l.x1, 0);

    EXPECT_FALSE(CalcolaLineaTemporale({D(10, 7), D(20, 7)}, std::nullopt, 1060).visibile);
    // A season starting and ending on the same day spans 0 days, which leaves no day width to
    // scale by, so nothing is shown.
    const auto nulla = Stagione(QStringLiteral("01/06"), QStringLiteral("01/06"), 2025);
    EXPECT_FALSE(CalcolaLineaTemporale({D(10, 7), D(20, 7)}, nulla, 1060).visibile);
}

// Each position of the code is a flag: green, yellow, red. "101" therefore picks the green and red
// mark, and "000" picks none.
TEST(Marche, PaymentCodeSelectsItsArray)
{
    EXPECT_FALSE(MatricePagamento(QStringLiteral("000")));
    EXPECT_EQ(*MatricePagamento(QStringLiteral("100")), Matrice::PallinaVerde);
    EXPECT_EQ(*MatricePagamento(QStringLiteral("010")), Matrice::PallinaGialla);
    EXPECT_EQ(*MatricePagamento(QStringLiteral("001")), Matrice::PallinaRossa);
    EXPECT_EQ(*MatricePagamento(QStringLiteral("110")), Matrice::PallinaVerdeGialla);
    EXPECT_EQ(*MatricePagamento(QStringLiteral("101")), Matrice::PallinaVerdeRosso);
    EXPECT_EQ(*MatricePagamento(QStringLiteral("011")), Matrice::PallinaGialloRosso);
    EXPECT_EQ(*MatricePagamento(QStringLiteral("111")), Matrice::PallinaVerdeGialloRosso);
    for (Matrice m : {Matrice::PallinaVerde, Matrice::Freccia, Matrice::Giornaliero, Matrice::Stagionale,
                      Matrice::PrenotazioniDaConfermare})
        EXPECT_EQ(ImmagineMarca(m).size(), QSize(14, 14)) << NomeMatrice(m).toStdString();
}

// The daily mark needs a one-day period and a booking that starts and ends on that very day; the
// seasonal mark needs both booking dates equal to the season's, so ending on 14 September is not
// enough.
TEST(Marche, DailyAndSeasonal)
{
    const Periodo giorno{D(3, 7), D(3, 7)};
    EXPECT_TRUE(MarcaGiornaliera(giorno, D(3, 7), D(3, 7)));
    EXPECT_FALSE(MarcaGiornaliera({D(3, 7), D(4, 7)}, D(3, 7), D(3, 7)));  // a two-day period
    EXPECT_FALSE(MarcaGiornaliera(giorno, D(2, 7), D(3, 7)));
    EXPECT_FALSE(MarcaGiornaliera(giorno, QDate(), QDate()));  // free

    const auto s = Stagione(QStringLiteral("01/06"), QStringLiteral("15/09"), 2025);
    EXPECT_TRUE(MarcaStagionale(D(1, 6), D(15, 9), s));
    EXPECT_FALSE(MarcaStagionale(D(1, 6), D(14, 9), s));
    EXPECT_FALSE(MarcaStagionale(QDate(), QDate(), s));
}
