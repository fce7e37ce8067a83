// The document window's computations that need no window: the long
// description split, the VAT summaries of the pre-set form, the copies, the
// templates by type, the search patterns and the transport weight.
#include "documents/window/DescrizioneLunga.h"
#include "documents/window/PesoTrasporto.h"
#include "documents/window/RicercaDocumenti.h"
#include "documents/window/Stampe.h"
#include "support/ui_dialogs.h"

#include <gtest/gtest.h>

#include <map>

using namespace documents::window;

namespace {

// Calls the text and number functions behind the document window directly, with literal inputs and
// expected results. Longer sets of cases stand in tables, and a failing case prints its input. The
// weight sum reads its articles through a lambda over a small map, so no archive is opened. The
// tests share no changing state and need no order.
QString S(const char* s) { return QString::fromUtf8(s); }

// A row holds up to 64 characters, or 65 when the last is the blank it is broken after. So 64
// letters stay whole, 63 letters with " z" break after the blank, and 70 letters without a blank
// are cut at 64. In the long phrase the blank after "estiva" is character 63 and "con" would reach
// 66. A final line break adds no row.
TEST(DescrizioneLunga, SplitsIntoRowsOfAtMost65Characters)
{
    const QString a63(63, QLatin1Char('a'));
    const QString a70(70, QLatin1Char('x'));
    const QString parole = S("Noleggio ombrellone e due lettini per tutta la stagione estiva con servizio spiaggia");
    struct Caso {
        QString testo;
        QStringList righe;
    } casi[] = {
        {S("abc"), {S("abc")}},
        {QString(64, QLatin1Char('b')), {QString(64, QLatin1Char('b'))}},
        {S("abc\r\nd"), {S("abc"), S("d")}},
        {a63 + S(" z"), {a63 + S(" "), S("z")}},
        {a70, {a70.left(64), a70.mid(64)}},
        {S("a\r\n\r\nb"), {S("a"), QString(), S("b")}},
        {S("abc\r\n"), {S("abc")}},
        {QString(), {}},
        // Broken after the last blank within 65 characters; the blank stays at the end of the row.
        {parole, {S("Noleggio ombrellone e due lettini per tutta la stagione estiva "), S("con servizio spiaggia")}},
    };
    for (const Caso& c : casi) {
        const QStringList righe = SpezzaDescrizione(c.testo);
        EXPECT_EQ(righe, c.righe) << c.testo.toStdString();
        for (const QString& r : righe)
            EXPECT_LE(r.size(), 65);
    }
}

TEST(DescrizioneLunga, GatheringAndSplittingAgainGivesTheSameRows)
{
    // The empty row and the 65-character row ending in a blank are the delicate ones: trimming, or
    // skipping empty lines, would lose them on the way back.
    const QStringList righe{S("Prima riga"), QString(), QString(64, QLatin1Char('q')),
                            QString(64, QLatin1Char('w')) + S(" ")};
    EXPECT_EQ(SpezzaDescrizione(RaccogliDescrizione(righe)), righe);
}

RiepilogoAliquote Riepilogo()
{
    RiepilogoAliquote r;
    r.aliquote = {0, 22, 10, 5.5, 4, 0, 0, 0, 0};
    return r;
}

TEST(Riepiloghi, LinesAreAlignedAndEndWithLineFeedCarriageReturn)
{
    // Label and amount fill 18 characters: "Iva.22%:" takes 8, "22,00" takes 5, and 5 blanks lie
    // between. The VAT summary opens with an empty line because rate 0 has a taxable amount but no
    // VAT.
    RiepilogoAliquote r = Riepilogo();
    r.imponibile[0] = S("50,00");
    r.imponibile[1] = S("100,00");
    r.iva[1] = S("22,00");
    EXPECT_EQ(DammiRiepilogoIve(r), S("\n\rIva.22%:     22,00\n\r"));
    EXPECT_EQ(DammiRiepilogoImp(r), S("Imp.0%:      50,00\n\rImp.22%:    100,00\n\r"));

    // A rate with a decimal comma, and an amount too long for a filler.
    RiepilogoAliquote l = Riepilogo();
    // With its 9-character label this amount comes to 21 characters, more than the usual 18, so it
    // follows the label without a blank and is not cut.
    l.imponibile[3] = S("1.234.567,89");
    l.iva[3] = S("7.901,23");
    EXPECT_EQ(DammiRiepilogoImp(l), S("Imp.5,5%:1.234.567,89\n\r"));
    EXPECT_EQ(DammiRiepilogoIve(l), S("Iva.5,5%: 7.901,23\n\r"));

    // Only exempt rows: one empty line of VAT, one line of taxable amount.
    RiepilogoAliquote e = Riepilogo();
    e.imponibile[0] = S("10,00");
    EXPECT_EQ(DammiRiepilogoIve(e), S("\n\r"));
    EXPECT_EQ(DammiRiepilogoImp(e), S("Imp.0%:      10,00\n\r"));
}

TEST(Stampe, CopiesReadTheLeadingNumberAndRoundHalvesToEven)
{
    // The comma ends the number, so "1,5" gives 1, while the point is the decimal sign. Text
    // without a number gives 0, and a negative number comes through unchanged.
    const std::map<QString, int> casi{{S(""), 0},      {S("0"), 0},   {S("-2"), -2}, {S("0.4"), 0},
                                      {S("1,5"), 1},   {S("2 copie"), 2}, {S("2.5"), 2}, {S("3.5"), 4},
                                      {S("abc"), 0},   {S("3"), 3}};
    for (const auto& [testo, copie] : casi)
        EXPECT_EQ(CopieDaStampare(testo), copie) << testo.toStdString();
    // "0.4" is above zero before rounding yet gives no copies, so the two functions are not
    // interchangeable in a test for zero.
    EXPECT_GT(ValoreNumeroCopie(S("0.4")), 0);
}

TEST(Stampe, TemplatesByDocumentType)
{
    // "Bolla" and "Ordine" are matched with their letter case: "bolla" falls back to the general
    // template.
    const std::map<QString, QString> casi{
        {S("Fattura"), S("GenericaFatt-E.rpt")},
        {S("fattura"), S("GenericaFatt-E.rpt")},
        {S("Ricevuta Fiscale"), S("GenericaFatt-E.rpt")},
        {S("Bolla"), S("BollaNew-E.rpt")},
        {S("bolla"), S("GenericaFatt-E.rpt")},
        {S("Ordine da Cliente"), S("OrdineGenerico-E.rpt")},
        {S("Ordine a Fornitore"), S("OrdineGenerico-E.rpt")},
        {S("ordine a Fornitore"), S("GenericaFatt-E.rpt")},
        {S("Inventario"), S("Inventario-E.rpt")},
        {S("Fattura Accompagnatoria"), S("Fattura Accompagnatoria-E.rpt")},
    };
    for (const auto& [tipo, modello] : casi)
        EXPECT_EQ(ModelloStampaDiretta(tipo), modello) << tipo.toStdString();
    EXPECT_EQ(ModelloPreimpostato(S("Rossi"), true), S("GenericaFatt-E-Rossi.rpt"));
    EXPECT_EQ(ModelloPreimpostato(QString(), true), S("GenericaFatt-E.rpt"));
    EXPECT_EQ(ModelloPreimpostato(QString(), false), S("GenericaFatt-EA5.rpt"));
    EXPECT_EQ(SiglaFatt(S("Fattura"), S("12"), S("05/06/2024")), S("Fattura N.ro 12/2024 del 05/06/2024"));
    EXPECT_EQ(TitoloStampaDiretta(S("Bolla"), S("3"), S("05/06/2024")), S("Bolla Nr. 3 del 05/06/2024"));
}

TEST(Modelli, PatternCharactersTypedAreLiteralAndStarMeansAnyText)
{
    EXPECT_EQ(ModelloOvunque(S("ros")), S("%ros%"));
    EXPECT_EQ(ModelloOvunque(S("50%_a\\b")), S("%50\\%\\_a\\\\b%"));
    EXPECT_EQ(ModelloOvunque(S("ro*si")), S("%ro%si%"));
    EXPECT_EQ(ImportoGriglia(QVariant(1234.5)), S("1234,50"));
    // 0.125 is exact in binary, so it shows the rule for halves: up, unlike the copies. A null
    // value gives empty text, not "0,00".
    EXPECT_EQ(ImportoGriglia(QVariant(0.125)), S("0,13"));
    EXPECT_EQ(ImportoGriglia(QVariant()), QString());
}

TEST(PesoTrasporto, SumsPerUnitAndWarnsOfArticlesWithoutWeight)
{
    const std::map<int, PesoArticolo> articoli{
        {1, {true, false, 1.5, S("kg")}}, {2, {true, false, 3, S("lt")}}, {3, {true, false, 0, S("kg")}},
        {4, {true, false, 2, S("")}},    {5, {true, false, 1, S("Kg")}},
    };
    auto leggi = [&](double i) {
        const auto it = articoli.find(int(i));
        return it == articoli.end() ? PesoArticolo{} : it->second;
    };
    // Two rows of an article of 1,5 kg; rows typed by hand are skipped.
    EsitoPeso e = CalcolaPeso({{S("1"), S("2")}, {S("1"), S("3")}, {S(""), S("4")}, {S("abc"), S("1")}}, leggi);
    EXPECT_EQ(e.Testo(), S("7,5 kg"));
    EXPECT_FALSE(e.senzaPeso);

    // Units keep their letter case, so "kg" and "Kg" are summed apart. Article 3 has weight 0 and
    // article 4 has no unit: neither enters the text, and the warning is raised.
    e = CalcolaPeso({{S("1"), S("1")}, {S("2"), S("1")}, {S("3"), S("2")}, {S("4"), S("1")}, {S("5"), S("1")}}, leggi);
    EXPECT_EQ(e.Testo(), S("1,5 kg + 3 lt + 1 Kg"));
    EXPECT_TRUE(e.senzaPeso);

    // An article not in the table adds nothing and warns of nothing.
    e = CalcolaPeso({{S("9"), S("1")}}, leggi);
    EXPECT_TRUE(e.unita.isEmpty());
    EXPECT_FALSE(e.senzaPeso);
}

}  // namespace
