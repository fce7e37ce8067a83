// The field rules of the daily entries, the receipt line and the print lines
// as plain functions.
#include "entries/CampiIngresso.h"
#include "entries/ElencoIngressi.h"
#include "entries/RegistrazioneIngresso.h"
#include "support/ui_dialogs.h"

#include <gtest/gtest.h>

using namespace entries;

namespace {
// Checks, with no window or archive, the text conversions behind a daily entry: typed times and
// numbers, the total worked out from price and quantity, the fields of a receipt line and the
// fixed-width lines of the printed list. The first tests run tables of typed text through the
// functions, and the time table feeds the output of OreNic into InMinuti. The later ones build a
// whole receipt or listing and compare it piece by piece. The cases share no state, so they can
// run in any order.
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

TEST(CampiIngresso, TimeNormaliserAndMinutes)
{
    // The digits after the dot are a count of minutes, not a decimal fraction: "9.3" becomes
    // "9.03", and 9 * 60 + 3 = 543. Refused text gives an empty string and 0 minutes, the same 0
    // as midnight, so the minutes alone cannot tell the two apart.
    const struct {
        const char* typed;
        const char* shown;  // after OreNic
        int minuti;
    } casi[] = {
        {"9", "9.00", 540},     {"9.3", "9.03", 543},    {"9.30", "9.30", 570},  {"09.05", "9.05", 545},
        {".45", "0.45", 45},    {"9.", "", 0},           {"9.75", "", 0},        {"9.305", "", 0},
        {"9:30", "", 0},        {"12.30.00", "", 0},     {"0", "0.00", 0},       {"930", "930.00", 55800},
        {"", "", 0},            {"0009.59", "9.59", 599}, {"23.59", "23.59", 1439},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(OreNic(S(c.typed)), S(c.shown)) << c.typed;
        EXPECT_EQ(InMinuti(OreNic(S(c.typed))), c.minuti) << c.typed;
    }
    // What the save stores: a time of day, or nothing.
    EXPECT_EQ(OraDaTesto(S("09.05")), QTime(9, 5));
    EXPECT_EQ(OraDaTesto(S("9.3")), QTime(9, 3));
    // OreNic sets no upper limit on the hours, so "930.00" passes there and is refused only here,
    // as no time of day.
    EXPECT_FALSE(OraDaTesto(S("930.00")).isValid());
    EXPECT_FALSE(OraDaTesto(S("")).isValid());
    // The hour is padded to two digits here, while OreNic drops its leading zero.
    EXPECT_EQ(TestoOra(QTime(9, 5)), S("09.05"));
    EXPECT_EQ(TestoOra(QTime()), QString());
}

TEST(CampiIngresso, PlainNumbersStopAtTheComma)
{
    // Leading blanks and a sign are accepted and the first dot is the decimal point. Reading stops
    // at the first character that does not fit, so "1.2.3" gives 1.2, and text with no number at
    // its start gives 0.
    const struct {
        const char* testo;
        double valore;
    } casi[] = {{"12", 12},     {" 7abc", 7},   {"2.5", 2.5}, {"2,5", 2}, {"-3", -3},
                {"1.2.3", 1.2}, {"abc", 0},     {"", 0},      {".", 0},   {"+4", 4}};
    for (const auto& c : casi)
        EXPECT_DOUBLE_EQ(NumeroIniziale(S(c.testo)), c.valore) << c.testo;
    // The fraction is cut off, not rounded.
    EXPECT_EQ(InteroIniziale(S("41.9")), 41);
    // A number too large for a 32-bit integer gives 0, not the nearest limit.
    EXPECT_EQ(InteroIniziale(S("99999999999999")), 0);
}

TEST(CampiIngresso, TotalFollowsPriceAndQuantity)
{
    EXPECT_EQ(TestoTotale(S("12,50"), S("3")), S("37,50"));
    EXPECT_EQ(TestoTotale(S("10,00"), S("2,5")), S("25,00"));  // the decimals of the quantity count
    // Here the dot separates thousands and the comma decimals, unlike in NumeroIniziale.
    EXPECT_EQ(TestoTotale(S("1.000,00"), S("2")), S("2.000,00"));
    // A missing or unreadable factor leaves the total empty instead of showing a zero amount.
    EXPECT_EQ(TestoTotale(S(""), S("3")), QString());
    EXPECT_EQ(TestoTotale(S("5"), S("")), QString());
    EXPECT_EQ(TestoTotale(S("abc"), S("1")), QString());
}

TEST(RegistrazioneIngresso, ReceiptLine)
{
    ScontrinoIngresso s = ComponiScontrino(S("12"), S("Adulto  "), S("2,5"), S("4,50"), 22, S("01234567890"),
                                           S("RSSMRA80A01H501U"));
    EXPECT_EQ(s.indiceAssociato, S("12"));
    EXPECT_EQ(s.tipoScontrino, S("Ingresso"));
    EXPECT_EQ(s.descrizione, S("Ingresso - Adulto  "));  // trailing blanks kept
    EXPECT_EQ(s.quantita, S("2,5"));
    // The price is written again as a plain number: "4,50" loses its final zero, and "1.234,5"
    // below loses its thousands dot.
    EXPECT_EQ(s.prezzoUnitario, S("4,5"));
    EXPECT_EQ(s.iva, S("22"));
    // With both codes given the first one wins; the second is used when the first is empty, as in
    // the next receipt.
    EXPECT_EQ(s.rigaCFPIva, S("01234567890"));
    EXPECT_EQ(s.descrizionePerScontrino, S("Scontrino"));

    s = ComponiScontrino(S("3 bis"), S("   "), S("1"), S("1.234,5"), 5.5, QString(), S("RSSMRA80A01H501U"));
    // Only the leading integer of the index text is kept.
    EXPECT_EQ(s.indiceAssociato, S("3"));
    // A description of blanks alone also drops the " - " separator.
    EXPECT_EQ(s.descrizione, S("Ingresso"));
    EXPECT_EQ(s.prezzoUnitario, S("1234,5"));
    EXPECT_EQ(s.iva, S("5,5"));
    EXPECT_EQ(s.rigaCFPIva, S("RSSMRA80A01H501U"));
    EXPECT_EQ(ComponiScontrino(S("1"), S("x"), S("1"), S("1"), 0, {}, {}).rigaCFPIva, QString());
}

TEST(ElencoIngressi, PrintLines)
{
    // The grid as designed: key 0, then the widths of the entry fields.
    const std::vector<double> larghezze{0, 1010, 1070, 830, 2495, 1220, 725, 1190, 5850, 300};
    EXPECT_EQ(CaratteriColonnaIngressi(colonna::Descrizione, 2495), 33);
    EXPECT_EQ(CaratteriColonnaIngressi(colonna::Cliente, 5850), 55);
    EXPECT_EQ(CaratteriColonnaIngressi(colonna::Indice, 0), 0);

    const std::vector<QStringList> titoli{
        {"", "N.ro", "Data", "Ora", "Descrizione", "Prezzo", "Q.ta", "Totale", "Cliente", ""}};
    // An empty list: heading, captions and two separators; no period lines
    // for texts that are no dates.
    QStringList righe = RigheStampaIngressi(QDate(2025, 7, 3), S("x"), QString(), titoli, larghezze);
    ASSERT_EQ(righe.size(), 7);
    EXPECT_EQ(righe[0], S("INGRESSI SPIAGGIA"));
    EXPECT_EQ(righe[1], QString(141, QLatin1Char('-')));
    EXPECT_EQ(righe[2], S("Data di Stampa: 03/07/2025"));
    EXPECT_EQ(righe[3], righe[1]);
    EXPECT_EQ(righe[4], S("N.ro     |Data      |Ora    |Descrizione                      |     Prezzo|  Q.ta|"
                          "     Totale|Cliente                                                |  |"));
    // Nine columns of 144 characters in all plus nine bars, so the row is wider than the 141
    // dashes of the separators.
    EXPECT_EQ(righe[4].size(), 153);
    EXPECT_EQ(righe[5], righe[1]);
    EXPECT_EQ(righe[6], righe[1]);

    std::vector<QStringList> griglia = titoli;
    griglia.push_back({"7", "12", "03/07/2025", "09.05", QString(40, QLatin1Char('D')), "12345678901234,50", "2,5",
                       "31,25", QString(60, QLatin1Char('C')), "-"});
    righe = RigheStampaIngressi(QDate(2025, 7, 3), S("01/07/2025"), S("31/07/2025"), griglia, larghezze);
    // The seven lines of the empty list, two for the period and one for the entry, which therefore
    // sits at index 8.
    ASSERT_EQ(righe.size(), 10);
    EXPECT_EQ(righe[3], S("  Da Data: 01/07/2025"));
    EXPECT_EQ(righe[4], S("  A Data: 31/07/2025"));
    const QString riga = righe[8];
    // A price wider than its column is printed whole: that line grows by what it needs.
    EXPECT_EQ(riga.size(), 159);
    EXPECT_TRUE(riga.startsWith(S("12       |03/07/2025|09.05  |") + QString(33, QLatin1Char('D')) + S("|")));
    // The price takes 17 characters in a column of 11, hence 153 + 6 = 159, while the customer,
    // like the description, is cut to its column: 60 letters become 55.
    EXPECT_TRUE(riga.contains(S("|12345678901234,50|   2,5|      31,25|") + QString(55, QLatin1Char('C')) + S("|")));
    EXPECT_TRUE(riga.endsWith(S(" -|")));
}
