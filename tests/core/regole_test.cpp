// Tax numbers, customer-code numbers, place-period overlaps and the VAT slots.
#include "core/AliquoteIva.h"
#include "core/Anagrafiche.h"
#include "core/Numeri.h"
#include "core/Sovrapposizioni.h"

#include <gtest/gtest.h>

using namespace core;

// Calls the rule functions directly with plain values, without any window or stored record. The
// checks on typed codes answer with a yes or no or with the message for the operator, where an
// empty message means accepted. The period and VAT functions are tried with boundary values, since
// a shared day or a stored zero changes their result.
TEST(PartitaIva, CheckDigitAndForm)
{
    struct Caso {
        const char* piva;
        bool atteso;
    };
    // Blank text passes, outer spaces are ignored and an inner space is refused. For 12345678903
    // the odd places add up to 25 and the doubled even ones, less 9 when above 9, to 22; 47 needs
    // 3 to reach the next ten, which is the last digit.
    const Caso casi[] = {
        {"", true},
        {"     ", true},
        {"12345678903", true},
        {"  12345678903 ", true},
        {"12345678904", false},   // last digit changed
        {"00000000000", true},
        {"1234567890", false},    // ten digits
        {"123456789031", false},  // twelve
        {"1234567890A", false},
        {"12345 78903", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ControllaPartitaIva(QString::fromUtf8(c.piva)), c.atteso) << c.piva;
}

TEST(CodiceFiscale, LengthAndCheckLetter)
{
    // These texts are compared exactly, including the different first letters and the space that
    // ends the second one.
    const QString lungo = QStringLiteral("il codice fiscale dovrebbe essere lungo 16 caratteri.");
    const QString errato = QStringLiteral("Il codice fiscale non è corretto ");
    struct Caso {
        const char* cf;
        QString atteso;
    };
    // Length is judged before the check letter, so 15 or 17 characters always give the length
    // message.
    const Caso casi[] = {
        {"", QString()},
        {"RSSMRA85T10A562S", QString()},
        {"rssmra85t10a562s", QString()},   // letter case does not matter
        {"RSSMRA85T10A562T", errato},
        {"RSSMRA85T10A562", lungo},
        {"RSSMRA85T10A562SX", lungo},
        {" RSSMRA85T10A562", errato},      // no trimming: 16 characters, wrong check letter
    };
    for (const auto& c : casi)
        EXPECT_EQ(ControllaCodiceFiscale(QString::fromUtf8(c.cf)), c.atteso) << c.cf;
}

TEST(CodiciAnagrafica, ValReadsTheLeadingNumber)
{
    EXPECT_EQ(Val(QStringLiteral("00041")), 41);
    EXPECT_EQ(Val(QStringLiteral("ABC")), 0);
    EXPECT_EQ(Val(QStringLiteral("  12abc")), 12);
    // Spaces between digits are skipped, so the three digits join into one number.
    EXPECT_EQ(Val(QStringLiteral("1 2 3")), 123);
    // The dot is the decimal sign here, unlike in NumeroDaTesto, where it only groups digits.
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("12.5x")), 12.5);
    EXPECT_EQ(Val(QStringLiteral("-7")), -7);
    // Reading stops at the E, so this is 1, not 100000.
    EXPECT_EQ(Val(QStringLiteral("1E5")), 1);
    EXPECT_EQ(TestoNumero(42), QStringLiteral("42"));
    // Written with a decimal comma but without grouping dots; large values never turn to exponent
    // form.
    EXPECT_EQ(TestoNumero(-1234.5), QStringLiteral("-1234,5"));
    EXPECT_EQ(TestoNumero(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(TestoNumero(5.55e-17), QStringLiteral("0"));
}

TEST(Sovrapposizioni, PeriodiSovrappostiComparesPlaceAndClosedPeriods)
{
    const QDate g1(2024, 7, 1), g10(2024, 7, 10), g11(2024, 7, 11), g20(2024, 7, 20);
    const QString c = QStringLiteral("OMB"), n = QStringLiteral("12");
    // Both end days belong to the period, so sharing only 10 July is already an overlap, in either
    // order.
    EXPECT_TRUE(PeriodiSovrapposti(c, n, g1, g10, c, n, g10, g20));
    EXPECT_TRUE(PeriodiSovrapposti(c, n, g10, g20, c, n, g1, g10));
    EXPECT_FALSE(PeriodiSovrapposti(c, n, g1, g10, c, n, g11, g20));
    EXPECT_FALSE(PeriodiSovrapposti(c, n, g11, g20, c, n, g1, g10));
    EXPECT_TRUE(PeriodiSovrapposti(c, n, g1, g20, c, n, g10, g11));  // one inside the other
    // Place code and number must both be equal, and the code is compared with its letter case.
    EXPECT_FALSE(PeriodiSovrapposti(QStringLiteral("omb"), n, g1, g10, c, n, g1, g10));
    EXPECT_FALSE(PeriodiSovrapposti(c, QStringLiteral("13"), g1, g10, c, n, g1, g10));
    // A first period ending before it begins meets only on the same first day
    // or when the second contains its first day.
    EXPECT_TRUE(PeriodiSovrapposti(c, n, g10, g1, c, n, g10, g20));
    EXPECT_TRUE(PeriodiSovrapposti(c, n, g11, g1, c, n, g10, g20));
    EXPECT_FALSE(PeriodiSovrapposti(c, n, g10, g1, c, n, g11, g20));
    // Time of day counts.
    const QDateTime mattina = g10.startOfDay().addSecs(9 * 3600);
    // The second period ends at midnight as 10 July begins, nine hours before the first one
    // starts.
    EXPECT_FALSE(PeriodiSovrapposti(c, n, mattina, mattina, c, n, g1.startOfDay(), g10.startOfDay()));
}

TEST(AliquoteIva, DefaultsForNullOnlyAndSlotZeroExempt)
{
    std::array<double, 9> t;
    // A value that no rate uses, so a slot left unwritten would show up.
    t.fill(99);
    ApplicaAliquoteIva(t, {});
    EXPECT_EQ(t, (std::array<double, 9>{0, 20, 10, 4, 21, 23, 0, 0, 0}));
    // Field k fills slot k + 1, and slot 0 stays 0 whatever the fields hold. Fields not set here
    // are Null and take the default of their slot.
    std::array<QVariant, 8> campi;
    campi[1] = 0.0;   // ValIva2 stored as 0 stays 0
    campi[5] = 5.5;   // ValIva6
    campi[0] = 22.0;
    ApplicaAliquoteIva(t, campi);
    EXPECT_EQ(t, (std::array<double, 9>{0, 22, 0, 4, 21, 23, 5.5, 0, 0}));
    campi = {};
    campi[5] = 5.5;
    ApplicaAliquoteIva(t, campi);  // the second load leaves only its own values
    // Slot 1 held 22 after the previous load and must be back at its default.
    EXPECT_EQ(t[1], 20);
    EXPECT_EQ(t[6], 5.5);
}
