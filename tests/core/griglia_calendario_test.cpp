// The calendar's month grid.
#include "core/GrigliaCalendario.h"

#include <gtest/gtest.h>

using namespace core;
namespace c = core::colori_calendario;

TEST(GrigliaCalendario, FirstDayButtonByWeekday)
{
    struct Caso {
        int anno, mese;
        int primo;   // button of the 1st
        int ultimo;  // button of the last day
    };
    const Caso casi[] = {
        {2024, 9, 7, 36},   // begins on Sunday (30 days)
        {2023, 10, 7, 37},  // Sunday, 31 days
        {2024, 7, 8, 38},   // Monday: the first row stays empty
        {2024, 10, 2, 32},  // Tuesday
        {2024, 2, 4, 32},   // Thursday, leap February
    };
    for (const auto& k : casi) {
        const auto g = CompilaGriglia(k.anno, k.mese, QDate());
        EXPECT_EQ(g[k.primo].caption, QStringLiteral("1")) << k.anno << "-" << k.mese;
        EXPECT_EQ(g[k.ultimo].caption, QString::number(QDate(k.anno, k.mese, 1).daysInMonth()));
        EXPECT_TRUE(g[k.primo - 1].caption.isEmpty());
        EXPECT_TRUE(g[k.ultimo + 1].caption.isEmpty());
        EXPECT_TRUE(g[1].caption.isEmpty());  // Monday of the first row is never used
    }
    const auto lug = CompilaGriglia(2024, 7, QDate());
    for (int i = 1; i <= 7; ++i)
        EXPECT_TRUE(lug[i].caption.isEmpty());
}

TEST(GrigliaCalendario, ColoursOfSundaysEmptyCellsAndTheChoice)
{
    const auto g = CompilaGriglia(2024, 9, QDate(2024, 9, 5));
    EXPECT_EQ(g[7].colore, c::GiornoDomenica);   // Sunday the 1st
    EXPECT_EQ(g[8].colore, c::Giorno);
    EXPECT_EQ(g[14].colore, c::GiornoDomenica);
    EXPECT_EQ(g[6].colore, c::Vuota);
    EXPECT_EQ(g[42].colore, c::VuotaDomenica);
    EXPECT_EQ(g[11].caption, QStringLiteral("5"));
    EXPECT_EQ(g[11].colore, c::Scelto);
    EXPECT_TRUE(g[11].grassetto);
    EXPECT_EQ(IndiceGiorno(QDate(2024, 9, 5)), 11);
    const auto ottobre = CompilaGriglia(2024, 10, QDate(2024, 9, 5));
    for (const auto& cella : ottobre)
        EXPECT_NE(cella.colore, c::Scelto);
    const auto vuota = CompilaGriglia(2024, 0, QDate());
    for (const auto& cella : vuota)
        EXPECT_TRUE(cella.caption.isEmpty());
}
