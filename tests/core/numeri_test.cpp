// Numbers, amounts, dates and SQL text as the operators type and read them.
#include "core/ImportiAmmessi.h"
#include "core/Numeri.h"

#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <limits>

using namespace core;

// Runs tables of input and expected result through the conversion functions and prints the input
// of a failing row. Text follows Italian notation, with a comma for decimals and a dot for
// grouping. Reading is lenient in NumeroDaTesto but strict in InteroAmmesso, which refuses
// whatever is not a plain whole number in range. Two rounding rules live side by side and give
// different results for negative halves: FormattaConDecimali rounds them away from zero, while
// Arrotonda and FormattaNumero add 0.51 and round down.
TEST(NumeroDaTesto, ReadsTypedTextAndValues)
{
    struct Caso {
        QVariant valore;
        double atteso;
    };
    // Text that converts directly keeps its value. Otherwise the characters are picked out one by
    // one: digits stay, the first comma becomes the decimal point and later ones are dropped, so
    // "1,2,3" gives 1.23. Text with no digits gives 0, not an error.
    const Caso casi[] = {
        {QString(), 0},
        {QVariant(), 0},                      // Null
        {QStringLiteral(","), 0},
        {QStringLiteral("-"), 0},
        {QStringLiteral("1.234,56"), 1234.56},  // direct conversion
        {QStringLiteral("-7"), -7},
        {QStringLiteral(" 12,5 "), 12.5},
        {QStringLiteral("abc12,5x"), 12.5},
        {QStringLiteral("1,2,3"), 1.23},
        {QStringLiteral("--7"), 7},
        {QStringLiteral("12 pezzi"), 12},
        {QStringLiteral("€ 1.234,50"), 1234.5},
        {QStringLiteral("12.50"), 1250},       // "." is grouping, never decimal
        {QStringLiteral(",5"), 0.5},
        {QStringLiteral("12,"), 12},
        {QStringLiteral("1e3"), 1000},         // an exponent reads as its value
        {QStringLiteral("2,5E2"), 250},
        {QStringLiteral(" -1,5e-1 "), -0.15},
        {QStringLiteral("1.000E+3"), 1e6},
        {QStringLiteral("1e308"), 1e308},
        {QStringLiteral("1e400"), 0},          // beyond a double
        {QStringLiteral("1e"), 1},             // no exponent digits: the character rule
        {QVariant(3.75), 3.75},
        {QVariant(42), 42},
    };
    for (const auto& c : casi)
        EXPECT_DOUBLE_EQ(NumeroDaTesto(c.valore), c.atteso) << c.valore.toString().toStdString();
    // Four hundred nines exceed the largest double; the result must be 0, not infinity.
    EXPECT_EQ(NumeroDaTesto(QString(400, QLatin1Char('9'))), 0);  // beyond a double
}

TEST(NumeroDaTesto, AnAmountBeyondWhatTheArchiveHoldsIsRefused)
{
    // The last amount is the largest one accepted here; 1e15 below is already too much. An empty
    // text is allowed and counts as no amount.
    for (const char* t : {"", "0", "1e3", "-2,5E2", "1.234,56", "abc12,5x", "922.337.203.685.477"})
        EXPECT_TRUE(ImportoAmmesso(QString::fromUtf8(t))) << t;
    // "1e400" reads as 0 in NumeroDaTesto, and 0 is an allowed amount. The check therefore cannot
    // rely on the converted value alone, or this text would pass as zero.
    for (const char* t : {"1e308", "-1e308", "1e400", "1e15", "99999999999999999999"})
        EXPECT_FALSE(ImportoAmmesso(QString::fromUtf8(t))) << t;
}

TEST(InteroAmmesso, AWholeNumberOfTheFieldOrNothing)
{
    struct Caso {
        const char* testo;
        qint64 minimo, massimo;
        bool ammesso;
        qint64 valore;
    };
    // Both limits are included. Outer spaces, a plus sign and leading zeros are accepted, but
    // "1.000" is refused although NumeroDaTesto takes the dot as grouping. Empty text is refused
    // too, even where 0 is in range.
    const Caso casi[] = {
        {"99999999999", 1, LongMassimo, false, 0},  // beyond the archive's Long
        {"2147483648", 1, LongMassimo, false, 0},
        {"2147483647", 1, LongMassimo, true, 2147483647},  // the largest valid
        {"1e20", 1, LongMassimo, false, 0},
        {"-5", 1, LongMassimo, false, 0},
        {"-5", -10, 10, true, -5},
        {"12,5", 1, LongMassimo, false, 0},
        {"", 1, LongMassimo, false, 0},
        {"   ", 0, LongMassimo, false, 0},
        {" 7 ", 1, LongMassimo, true, 7},
        {"+7", 1, LongMassimo, true, 7},
        {"007", 1, LongMassimo, true, 7},
        {"0", 1, LongMassimo, false, 0},
        {"0", 0, 10, true, 0},
        {"1.000", 1, LongMassimo, false, 0},
        {"7 pezzi", 1, LongMassimo, false, 0},
        {"7 7", 1, LongMassimo, false, 0},
        {"-", 0, 10, false, 0},
        {"2026", 100, 9999, true, 2026},
        {"99", 100, 9999, false, 0},
        {"99999999999999999999999999", 0, std::numeric_limits<qint64>::max(), false, 0},
    };
    for (const Caso& c : casi) {
        // No accepted row expects -1, so finding it afterwards shows that a refused text left the
        // output variable untouched.
        qint64 v = -1;
        EXPECT_EQ(InteroAmmesso(QString::fromUtf8(c.testo), c.minimo, c.massimo, &v), c.ammesso) << c.testo;
        EXPECT_EQ(v, c.ammesso ? c.valore : -1) << c.testo;
    }
}

TEST(Formati, RoundHalvesAwayFromZeroWithoutExponent)
{
    struct Caso {
        double valore;
        int decimali;
        const char* atteso;
    };
    // Rounding works on the decimal digits as written, not on the binary value: 1.005 is stored
    // slightly below itself and still gives 1,01. A result that rounds to zero loses its minus
    // sign, as -0.001 shows.
    const Caso casi[] = {
        {0, 2, "0,00"},
        {-5, 2, "-5,00"},
        {0.125, 2, "0,13"},
        {-0.125, 2, "-0,13"},
        {2.345, 2, "2,35"},       // 2.34499999... in binary, 2,345 as written
        {1.005, 2, "1,01"},
        {1234.5, 2, "1.234,50"},
        {1234567.891, 2, "1.234.567,89"},
        {999.995, 2, "1.000,00"},
        {5.55e-17, 2, "0,00"},
        {-5.55e-17, 2, "0,00"},
        {-0.001, 2, "0,00"},
        {1e15, 0, "1.000.000.000.000.000"},
        {1234.4, 0, "1.234"},
        {0.5, 0, "1"},
        {12.3456, 3, "12,346"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(FormattaConDecimali(c.valore, c.decimali), QString::fromUtf8(c.atteso))
            << c.valore << " " << c.decimali;
    // In binary this sum leaves about 5.55e-17 instead of zero.
    EXPECT_EQ(FormattaImporto(0.1 + 0.2 - 0.3), QStringLiteral("0,00"));
    EXPECT_EQ(FormattaDecimali(1234.5, 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(FormattaDecimali(1234.4, 0), QStringLiteral("1.234"));
    // FormattaDecimali takes 0 to 8 decimals and returns an empty text outside that range.
    EXPECT_EQ(FormattaDecimali(1.5, 9), QString());
    EXPECT_EQ(FormattaDecimali(1.5, -1), QString());
    EXPECT_EQ(FormattaDecimali(1.5, 8), QStringLiteral("1,50000000"));
}

TEST(Formati, FormattaNumeroUsesTheCharacterRuleAndThe051Rounding)
{
    struct Caso {
        QVariant valore;
        int decimali;
        const char* atteso;
    };
    // The value is scaled, 0.51 is added and the result is rounded down. For 2.345 that is 234.5 +
    // 0.51 = 235.01, so 2,35; for -2.345 it is -234.5 + 0.51 = -233.99, so -234 and -2,34. The
    // extra hundredth also lifts 0.49 to exactly 1, while 0.48 reaches only 0.99 and gives 0.
    const Caso casi[] = {
        {2.345, 2, "2,35"},
        {2.344, 2, "2,34"},
        {QStringLiteral("1.234,567"), 2, "1.234,57"},
        {-2.345, 2, "-2,34"},
        {QString(), 2, "0,00"},
        {0.49, 0, "1"},
        {0.48, 0, "0"},
        {12.4, 0, "12"},
        {2.5, 0, "3"},
        {-0.5, 0, "0"},
        {1234.5, 0, "1.235"},
        {5.55e-17, 2, "0,00"},    // a residue prints as zero, never with its exponent digits
        {-5.55e-17, 2, "0,00"},
        {1234.0, -1, "1.230,0000000000"},  // rounding to tens, printing with 10 decimals
        {1.23456789, 9, "1,234567890"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(FormattaNumero(c.valore, c.decimali), QString::fromUtf8(c.atteso))
            << c.valore.toString().toStdString() << " " << c.decimali;
    // Null is an error here, number 94, whereas NumeroDaTesto reads it as 0. An empty text is
    // still formatted as zero.
    try {
        FormattaNumero(QVariant(), 2);
        FAIL() << "Null accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), 94);
    }
}

TEST(Formati, ArrotondaAdds051)
{
    // 123.495 + 0.51 = 124.005 gives 1.24, while 123.48 + 0.51 = 123.99 on the next line stays at
    // 1.23.
    EXPECT_DOUBLE_EQ(Arrotonda(1.23495, 2), 1.24);
    EXPECT_DOUBLE_EQ(Arrotonda(1.2348, 2), 1.23);
    // -0.6 + 0.51 = -0.09 rounds down to -1 hundredth; with -0.4 the sum is 0.11, which gives 0.
    EXPECT_DOUBLE_EQ(Arrotonda(-0.006, 2), -0.01);
    EXPECT_DOUBLE_EQ(Arrotonda(-0.004, 2), 0);
}

TEST(TestoSql, RaddoppiaApici)
{
    EXPECT_EQ(RaddoppiaApici(QStringLiteral("D'Amico")), QStringLiteral("D''Amico"));
    // Quotes that are already doubled are doubled again, so a text must pass through here only
    // once.
    EXPECT_EQ(RaddoppiaApici(QStringLiteral("''")), QStringLiteral("''''"));
    EXPECT_EQ(RaddoppiaApici(QStringLiteral("Rossi")), QStringLiteral("Rossi"));
}

TEST(Date, CompletesAndChecksTypedDates)
{
    struct Caso {
        const char* testo;
        const char* atteso;
        bool valida;
    };
    // Six or eight digits get their slashes, and single-digit days and months are padded. Year 24
    // becomes 2024 but 30 becomes 1930, so the century changes somewhere between them. Empty text
    // counts as valid.
    const Caso casi[] = {
        {"", "", true},
        {"311224", "31/12/2024", true},
        {"31122024", "31/12/2024", true},
        {"010124", "01/01/2024", true},     // leading zero lost: 1/01/24
        {"01012024", "01/01/2024", true},
        {"999999", "99/99/99", false},
        {"1/2/24", "01/02/2024", true},
        {"31/02/2024", "31/02/2024", false},
        {"3112202", "3112202", false},      // seven characters are never completed
        {"311230", "31/12/1930", true},     // the two-digit-year window
        {"1-2-2024", "01/02/2024", true},
        {"abcdef", "abcdef", false},
        {"29/02/2023", "29/02/2023", false},
    };
    for (const auto& c : casi) {
        const EsitoData e = CompletaData(QString::fromUtf8(c.testo));
        // The text is compared for invalid dates too, because callers such as ControllaData go on
        // showing it.
        EXPECT_EQ(e.testo, QString::fromUtf8(c.atteso)) << c.testo;
        EXPECT_EQ(e.valida, c.valida) << c.testo;
    }
}

TEST(Date, MonthNames)
{
    // Letter case is ignored, but the name must be whole and without spaces around it; anything
    // else gives 0. The reverse lookup returns lowercase names, and an empty text outside 1 to 12.
    EXPECT_EQ(NumeroMese(QStringLiteral("Dicembre")), 12);
    EXPECT_EQ(NumeroMese(QStringLiteral("GENNAIO")), 1);
    EXPECT_EQ(NumeroMese(QStringLiteral("dic")), 0);
    EXPECT_EQ(NumeroMese(QStringLiteral(" gennaio")), 0);
    EXPECT_EQ(NomeMese(3), QStringLiteral("marzo"));
    EXPECT_EQ(NomeMese(0), QString());
    EXPECT_EQ(NomeMese(13), QString());
}
