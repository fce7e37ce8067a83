// Totals, VAT, rounding and the rows check, on plain rows.
#include "documents/model/Calcoli.h"

#include "support/ui_dialogs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace documents;

namespace {

// Checks the document arithmetic on grid rows built in memory, with no archive or window. Cells
// and totals are text with a decimal comma, so the tests pin the format as well as the amount.
// CalcolaFatt and NormalizzaRighe write back into the rows they are given; CalcolaFatt also
// returns totals by VAT slot, which CalcolaRiepilogoIva turns into summary columns. The position
// of a rate in the table is its slot, so with this table amounts at 21 are expected at index 1.
const TabellaAliquote Aliquote2110 = {0, 21, 10, 0, 0, 0, 0, 0, 0};

QString S(const char* s) { return QString::fromUtf8(s); }

// Values are passed as typed text, and an empty string means a blank cell. Cells not set here,
// such as RigaDoc and the totals, stay empty until a test or the tested function fills them.
RigaGriglia Riga(const char* qta, const char* prezzo, const char* iva, const char* sconto = "", const char* descrizione = "x")
{
    RigaGriglia r;
    r[col::Descrizione] = S(descrizione);
    r[col::Qta] = S(qta);
    r[col::PrezzoIvaInclusa] = S(prezzo);
    r[col::Iva] = S(iva);
    r[col::ScontoArt] = S(sconto);
    return r;
}

}  // namespace

TEST(Arrotonda, TheFiftyOneRuleAndNegatives)
{
    // The cases fit adding 0.0051 and cutting to two decimals: 1.23495 becomes 1.24005, so 1.24,
    // while 1.2348 becomes 1.2399, so 1.23. Negatives mirror this.
    struct Caso {
        double valore;
        double atteso;
    } casi[] = {{1.23495, 1.24}, {1.2348, 1.23}, {-0.006, -0.01}, {-0.004, 0}, {2.675, 2.68}, {0, 0}, {19.999, 20}};
    for (const Caso& c : casi)
        EXPECT_DOUBLE_EQ(Arrotonda(c.valore, 2), c.atteso) << c.valore;
    // Infinity and NaN give 0, so they cannot spread into the totals.
    EXPECT_EQ(Arrotonda(std::numeric_limits<double>::infinity(), 2), 0);
    EXPECT_EQ(Arrotonda(std::nan(""), 2), 0);
}

TEST(CalcolaFatt, WorkedExampleWithCascadedDiscountsGoodsDiscountAndDescriptionRow)
{
    RigheGriglia righe = {Riga("3", "10,00", "21", "10"), Riga("1", "5,50", "10"), Riga("", "", "", "", "descrizione")};
    // A stale total is planted to show that the row is skipped, not cleared.
    righe[2][col::Totale] = S("vecchio");
    const TotaliDocumento t = CalcolaFatt(righe, {S("10"), S("5"), S("1,00")}, Aliquote2110);

    EXPECT_EQ(righe[0][col::Prezzo], S("8,26"));
    // The net total starts from the rounded net price: 8,26 x 3 less 10% is 22,302. Dividing 27,00
    // by 1,21 would give 22,31.
    EXPECT_EQ(righe[0][col::Totale], S("22,30"));
    EXPECT_EQ(righe[0][col::TotaleIvato], S("27,00"));
    EXPECT_EQ(righe[1][col::Prezzo], S("5,00"));
    EXPECT_EQ(righe[1][col::TotaleIvato], S("5,50"));
    EXPECT_EQ(righe[2][col::Totale], S("vecchio"));  // a row without VAT counts nowhere
    EXPECT_EQ(righe[2][col::Prezzo], QString());

    EXPECT_EQ(t.iva[0], S("0,00"));
    // The discounts of 10 and 5 take 14,5% in all. On 27,00 that is 3,92, leaving 23,08 with VAT,
    // of which 4,01 is VAT and the remaining 19,07 is taxable.
    EXPECT_EQ(t.iva[1], S("4,01"));
    EXPECT_EQ(t.imp[1], S("19,07"));
    EXPECT_EQ(t.iva[2], S("0,43"));
    EXPECT_EQ(t.imp[2], S("4,27"));
    EXPECT_EQ(t.imp[0], S("0"));
    // 23,08 + 4,70 less the goods discount of 1,00. That discount comes off the total and the
    // taxable amount in full, and the VAT by slot does not change.
    EXPECT_EQ(t.totale, S("26,78"));
    EXPECT_EQ(t.imponibile, S("22,34"));
    // Discounts are rounded row by row before adding: 3,23 + 0,73 net here, and 3,92 + 0,80 with
    // VAT below.
    EXPECT_EQ(t.scontoVal, S("3,96"));
    EXPECT_EQ(t.scontoValIvato, S("4,72"));

    std::array<QString, 9> iva, imp;
    for (int k = 0; k < 9; ++k) {
        iva[k] = t.iva[k];
        imp[k] = t.imp[k];
    }
    const RiepilogoIva r = CalcolaRiepilogoIva(iva, imp, Aliquote2110);
    EXPECT_TRUE(r.visibile);
    EXPECT_EQ(r.larghezza, 2400);
    EXPECT_EQ(r.sinistra, 9900);
    EXPECT_EQ(r.colonne[1].titolo, S("Iva 21%"));
    EXPECT_EQ(r.colonne[1].iva, S("4,01"));
    EXPECT_EQ(r.colonne[2].titolo, S("Iva 10%"));
    EXPECT_FALSE(r.colonne[0].mostrata);
}

TEST(CalcolaFatt, EdgeCasesOfSlotsAndDiscounts)
{
    {  // no rows, a goods discount: negative totals, no summary
        RigheGriglia righe;
        const TotaliDocumento t = CalcolaFatt(righe, {S(""), S(""), S("5,00")}, Aliquote2110);
        EXPECT_EQ(t.iva[1], S("0,00"));
        EXPECT_EQ(t.imp[8], S("0,00"));
        EXPECT_EQ(t.imp[0], S("0"));
        EXPECT_EQ(t.totale, S("-5,00"));
        EXPECT_EQ(t.imponibile, S("-5,00"));
        EXPECT_FALSE(CalcolaRiepilogoIva(t.iva, t.imp, Aliquote2110).visibile);
    }
    {  // 10 and 5 on 100.00 make 14.50; a first discount of 100 leaves nothing
        RigheGriglia righe = {Riga("1", "100", "0")};
        // The second discount applies to what the first leaves: 10,00, then 5% of 90,00, which is
        // 4,50.
        EXPECT_EQ(CalcolaFatt(righe, {S("10"), S("5"), S("")}, Aliquote2110).scontoValIvato, S("14,50"));
        RigheGriglia tutto = {Riga("1", "100", "21")};
        const TotaliDocumento t = CalcolaFatt(tutto, {S("100"), S(""), S("")}, Aliquote2110);
        EXPECT_EQ(t.iva[1], S("0,00"));
        EXPECT_EQ(t.imp[1], S("0,00"));
    }
    {  // a rate in no slot: net price at its own rate, amounts whole in slot 0
        RigheGriglia righe = {Riga("1", "10,70", "7")};
        const TotaliDocumento t = CalcolaFatt(righe, {}, Aliquote2110);
        EXPECT_EQ(righe[0][col::Prezzo], S("10,00"));
        // Slot 0 holds the amount with VAT still inside and is not padded to two decimals, hence
        // 10,7 and not 10,70.
        EXPECT_EQ(t.imp[0], S("10,7"));
        EXPECT_EQ(t.totale, S("10,70"));
    }
    {  // two slots with the same rate: the lower slot takes the rows
        const TabellaAliquote doppia = {0, 10, 10, 0, 0, 0, 0, 0, 0};
        RigheGriglia righe = {Riga("1", "11", "10")};
        const TotaliDocumento t = CalcolaFatt(righe, {}, doppia);
        EXPECT_EQ(t.iva[1], S("1,00"));
        EXPECT_EQ(t.iva[2], S("0,00"));
    }
    {  // a VAT that rounds to 0,00: taxable amount kept, no column in the summary
        RigheGriglia righe = {Riga("1", "0,04", "10")};
        const TotaliDocumento t = CalcolaFatt(righe, {}, Aliquote2110);
        EXPECT_EQ(t.iva[2], S("0,00"));
        // The taxable amount is the gross less the rounded VAT, so 0,04 less 0,00. The summary
        // column depends on the VAT, not on the taxable amount.
        EXPECT_EQ(t.imp[2], S("0,04"));
        EXPECT_FALSE(CalcolaRiepilogoIva(t.iva, t.imp, Aliquote2110).colonne[2].mostrata);
    }
    {  // a rate of -100, of a row and of a slot, counts as exempt
        // Taking VAT out at -100 would divide by 1 - 1 = 0, so the price must stay as it is.
        const TabellaAliquote strana = {0, -100, 0, 0, 0, 0, 0, 0, 0};
        RigheGriglia righe = {Riga("2", "5", "-100")};
        const TotaliDocumento t = CalcolaFatt(righe, {}, strana);
        EXPECT_EQ(righe[0][col::Prezzo], S("5,00"));
        EXPECT_EQ(t.iva[1], S("0,00"));
        EXPECT_EQ(t.imp[1], S("10,00"));
        EXPECT_EQ(t.totale, S("10,00"));
    }
}

TEST(NormalizzaRighe, RowsWithAQuantityAndDescriptionRows)
{
    const TabellaAliquote aliquote = {0, 21, 10, 4, 0, 0, 0, 0, 0};
    // A quantity of 0 makes this a description row: text and row number survive, while price, VAT,
    // discount and product code are blanked. Its rate of 33, which is in no slot, therefore does
    // not make the check fail.
    RigaGriglia descrizione = Riga("0", "12", "33", "5", "solo testo");
    descrizione[col::RigaDoc] = S("7");
    descrizione[col::CodProdotto] = S("12");
    RigaGriglia articolo = Riga("2,4", "10", "21", "150", "ombrellone\u00AB");
    articolo[col::CodArt] = S("OMB\u00AB");
    RigheGriglia righe = {descrizione, articolo, Riga("1500", "1", "10", "-3"), Riga("999,7", "1", "0", "0")};
    EXPECT_TRUE(NormalizzaRighe(righe, aliquote));

    EXPECT_EQ(righe[0][col::Descrizione], S("solo testo"));
    EXPECT_EQ(righe[0][col::RigaDoc], S("7"));
    for (int c : {col::CodProdotto, col::Qta, col::PrezzoIvaInclusa, col::Iva, col::ScontoArt})
        EXPECT_TRUE(righe[0][c].isEmpty()) << c;
    EXPECT_EQ(righe[1][col::Descrizione], S("ombrellone"));
    EXPECT_EQ(righe[1][col::CodArt], QString());
    EXPECT_EQ(righe[1][col::Qta], S("2"));
    // A discount is held to 100 at most, which brings this row's total to 0,00; zero and negative
    // discounts become blank.
    EXPECT_EQ(righe[1][col::ScontoArt], S("100"));
    EXPECT_EQ(righe[1][col::PrezzoIvaInclusa], S("10,00"));
    EXPECT_EQ(righe[1][col::TotaleIvato], S("0,00"));
    // The number comes from the row's position, not from the 7 kept by the row before.
    EXPECT_EQ(righe[1][col::RigaDoc], S("2"));
    EXPECT_EQ(righe[2][col::Qta], S("1500"));
    EXPECT_EQ(righe[2][col::ScontoArt], QString());
    // A fractional quantity is rounded and rewritten with a thousands separator, while the whole
    // 1500 above keeps its text.
    EXPECT_EQ(righe[3][col::Qta], S("1.000"));
    EXPECT_EQ(righe[3][col::ScontoArt], QString());

    struct Caso {
        const char* iva;
        bool valida;
    } casi[] = {{"", false}, {"7", false}, {"0", true}, {"0,00", false}, {"21", true}, {"10,0", true}};
    // No slot from 1 to 8 holds 0 here. The text 0 passes even so, but 0,00 needs a slot with that
    // value; 10,0 passes because it equals 10 as a number.
    const TabellaAliquote piene = {0, 21, 10, 4, 22, 5, 6, 8, 9};
    for (const Caso& c : casi) {
        RigheGriglia una = {Riga("1", "1", c.iva)};
        EXPECT_EQ(NormalizzaRighe(una, piene), c.valida) << c.iva;
    }
    // 0,00 is valid while a slot 1 to 8 holds 0 (an unset slot does)
    RigheGriglia zero = {Riga("1", "1", "0,00")};
    EXPECT_TRUE(NormalizzaRighe(zero, {0, 21, 10, 4, 22, 5, 0, 0, 0}));
}

TEST(CampiSconto, LabelsAndFieldHandlers)
{
    // Without an amount there is no label, even if one was typed; with an amount, a blank label
    // gets the default text.
    EXPECT_EQ(EtichettaScontoMerce(S("OMAGGIO!"), S("0")), QString());
    EXPECT_EQ(EtichettaScontoMerce(S(""), S("3,00")), S("SCONTO MERCE"));
    EXPECT_EQ(EtichettaScontoMerce(S("OMAGGIO!"), S("3,00")), S("OMAGGIO!"));
    EXPECT_EQ(EtichettaScontoMerce(S(""), S("")), QString());
    EXPECT_EQ(ScontoPercDopoTasto(S("120")), S("100"));
    EXPECT_EQ(ScontoPercDopoTasto(S("-5")), QString());
    // While typing, a 0 stays, so 0,5 can still be entered; it is blanked only on leaving the
    // field.
    EXPECT_EQ(ScontoPercDopoTasto(S("0")), S("0"));
    EXPECT_EQ(ScontoPercDopoUscita(S("0")), QString());
    EXPECT_EQ(ScontoPercDopoUscita(S("12,50")), S("12,5"));
    EXPECT_EQ(ScontoMerceDopoUscita(S("5")), S("5,00"));
    EXPECT_EQ(ScontoMerceDopoUscita(S("0")), QString());
}
