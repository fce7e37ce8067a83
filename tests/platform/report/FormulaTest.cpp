// Selection formulas and template expressions: parsing, evaluation, formatting.
#include "platform/report/Formula.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using report::FieldRef;
using report::Formula;
using report::FormulaError;

namespace {

// One row of a table "Movimenti", plus parameters.
struct RowScope : report::Scope {
    // Lookup is by exact key, so {MOVIMENTI.INDICE} finds "indice" only because the name reaches
    // the scope already in lower case.
    QHash<QString, QVariant> values;  // lower-case field name
    QHash<QString, QVariant> params;
    QVariant field(const FieldRef& ref) const override
    {
        // An empty table name passes, which lets {Indice} read the same row as {Movimenti.Indice}.
        if (!ref.table.isEmpty() && ref.table != QLatin1String("movimenti"))
            throw FormulaError(QStringLiteral("Campo sconosciuto {%1.%2}").arg(ref.table, ref.field));
        // value() would give an invalid QVariant for a missing key, just like the Null fields of
        // row 4; the check keeps an unknown field apart from a Null one.
        if (!values.contains(ref.field))
            throw FormulaError(QStringLiteral("Campo sconosciuto {%1}").arg(ref.field));
        return values.value(ref.field);
    }
    QVariant parameter(const QString& name) const override
    {
        // A parameter not held here goes to the base class, and the {?Manca} case expects a
        // FormulaError from there.
        if (!params.contains(name))
            return report::Scope::parameter(name);
        return params.value(name);
    }
};

// The rows differ where the cases need it: 1 and 5 share a date, 3 has a lower-case name, a
// negative amount and a time of day, and 4 is Null in all but indice and tipo.
std::vector<RowScope> rows()
{
    auto row = [](int indice, const QVariant& nome, const QVariant& dal, const QVariant& importo,
                  const QVariant& tipo) {
        RowScope r;
        r.values[QStringLiteral("indice")] = indice;
        r.values[QStringLiteral("nome")] = nome;
        r.values[QStringLiteral("dal")] = dal;
        r.values[QStringLiteral("importo")] = importo;
        r.values[QStringLiteral("tipo")] = tipo;
        // Kept as text, so formulas compare it with '2024' and need ToNumber before adding to it.
        r.params[QStringLiteral("anno")] = QStringLiteral("2024");
        return r;
    };
    const QDateTime d1(QDate(2024, 7, 1), QTime(0, 0));
    const QDateTime d2(QDate(2024, 7, 15), QTime(0, 0));
    const QDateTime d3(QDate(2024, 8, 1), QTime(10, 30));
    return {
        row(1, QStringLiteral("Rossi"), d1, 10.5, QStringLiteral("PrenotazioneArticolo")),
        row(2, QStringLiteral("L'Ombrellone"), d2, 0.0, QStringLiteral("Attrezzature")),
        row(3, QStringLiteral("bianchi"), d3, -3.0, QStringLiteral("Acconto")),
        row(4, QVariant(), QVariant(), QVariant(), QStringLiteral("Attrezzature")),
        row(5, QStringLiteral("Verdi"), d1, 100.0, QStringLiteral("PrenotazioneArticolo")),
    };
}

// Gives the indice of the rows the formula accepts, in the order of rows(), so expected lists must
// be ascending. A FormulaError is not caught here and fails the calling test.
QList<int> select(const QString& text)
{
    const Formula f = Formula::parse(text);
    QList<int> out;
    for (const auto& r : rows()) {
        if (f.test(r))
            out.push_back(r.values.value(QStringLiteral("indice")).toInt());
    }
    return out;
}

}  // namespace

TEST(Formula, SelectionsPickTheRightRows)
{
    struct Case {
        const char* formula;
        QList<int> expected;
    };
    // Row 4 drops out of both <> 'Rossi' and not (= 'Rossi'): negating a comparison with Null does
    // not select the row. Ignoring case also matters for order: 'bianchi' comes before 'M', though
    // by character code 'b' follows it.
    const Case cases[] = {
        {"", {1, 2, 3, 4, 5}},
        {" {Movimenti.Indice} = 3 ", {3}},
        {"{movimenti.indice} > 2", {3, 4, 5}},
        {"{MOVIMENTI.INDICE} <> 2 and {Movimenti.Indice} <= 4", {1, 3, 4}},
        {"{Movimenti.Indice} >= 4 or {Movimenti.Indice} < 2", {1, 4, 5}},
        {"not ({Movimenti.Indice} = 1 or {Movimenti.Indice} = 5)", {2, 3, 4}},
        {"{Movimenti.Nome} = 'L''Ombrellone'", {2}},
        {"{Movimenti.Nome} = \"l'ombrellone\"", {2}},  // texts compare without regard to case
        {"{Movimenti.Nome} = 'BIANCHI'", {3}},
        {"{Movimenti.Nome} < 'M'", {2, 3}},
        {"{Movimenti.Nome} <> 'Rossi'", {2, 3, 5}},  // a Null name is not selected
        {"not ({Movimenti.Nome} = 'Rossi')", {2, 3, 5}},
        {"{Movimenti.Dal} = #01/07/2024#", {1, 5}},
        {"{Movimenti.Dal} = #2024-07-15#", {2}},
        {"{Movimenti.Dal} = Date(2024,8,1)", {3}},  // a date matches the day of a date and time
        {"{Movimenti.Dal} = datevalue( '01/08/2024 ')", {3}},
        {"{Movimenti.Dal} >= Date(2024,7,2) and {Movimenti.Dal} < #01/08/2024#", {2}},
        {"{Movimenti.Importo} = 10.5", {1}},
        {"{Movimenti.Importo} < 0", {3}},
        {"{Movimenti.Importo} * 2 > 20", {1, 5}},
        {"-{Movimenti.Importo} = 3", {3}},
        {"IsNull({Movimenti.Nome})", {4}},
        {"({Movimenti.Tipo} = 'PrenotazioneArticolo' or {Movimenti.Tipo} = 'Attrezzature') and "
         "({Movimenti.Indice} = 2 or {Movimenti.Indice} = 5 or {Movimenti.Indice} = 4)",
         {2, 4, 5}},
        {"{Movimenti.Indice} = 0", {}},
        {"{Movimenti.Indice} = 1 AND NOT {Movimenti.Indice} = 1", {}},
        {"{?Anno} = '2024' and {Movimenti.Indice} = 1", {1}},
        {"{Indice} = 2", {2}},
        {"True", {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(select(QString::fromUtf8(c.formula)), c.expected) << c.formula;
}

TEST(Formula, FaultsAreReportedWithTheirPlace)
{
    struct Case {
        const char* formula;
        int position;  // -1: any
    };
    // Positions count characters from 0. A missing operand or bracket points at the end of the
    // text: the field takes 18 characters and " = " three, hence 21. An unclosed quote or brace
    // and an impossible date point at their opening character, a wrong call at its function name.
    const Case cases[] = {
        {"{Movimenti.Indice} = ", 21},
        {"{Movimenti.Indice = 3", 0},
        {"{Movimenti.Nome} = 'Rossi", 19},
        {"({Movimenti.Indice} = 3", 23},
        {"{Movimenti.Indice} = 3)", 22},
        {"{Movimenti.Dal} = #31/02/2024#", 18},
        {"{Movimenti.Indice} ! 3", 19},
        {"Date(2024,1)", 0},
        {"Sconosciuta(1)", 0},
        {"{Movimenti.Indice} = 1 and", 26},
    };
    for (const auto& c : cases) {
        try {
            // Only parsed, with no row at hand, so these faults must show before any evaluation.
            Formula::parse(QString::fromUtf8(c.formula));
            // Records the failure without leaving the loop, so the remaining formulas are still
            // tried.
            ADD_FAILURE() << "no fault for " << c.formula;
        } catch (const FormulaError& e) {
            EXPECT_FALSE(e.message().isEmpty());
            if (c.position >= 0) {
                EXPECT_EQ(e.position(), c.position) << c.formula << ": " << e.message().toStdString();
            }
        }
    }
    // Faults met while evaluating: a comparison of unlike values, an unknown field.
    const auto r = rows().front();
    // Row 1 has no Null fields, so the throw comes from comparing text with a number and not from
    // a missing value.
    EXPECT_THROW(Formula::parse("{Movimenti.Nome} = 5").test(r), FormulaError);
    EXPECT_THROW(Formula::parse("{Movimenti.Dal} > 'x'").test(r), FormulaError);
    EXPECT_THROW(Formula::parse("{Altra.Indice} = 1").test(r), FormulaError);
    EXPECT_THROW(Formula::parse("{Movimenti.Indice} + 1").test(r), FormulaError);  // not a condition
    EXPECT_THROW(Formula::parse("{?Manca} = 1").test(r), FormulaError);
}

TEST(Formula, ExpressionsGiveTexts)
{
    // Copied by value, since the vector rows() returns is gone at the end of this statement.
    const auto r = rows().front();
    auto text = [&](const char* f) { return report::value::toText(Formula::parse(QString::fromUtf8(f)).evaluate(r)); };
    EXPECT_EQ(text("'Sig. ' & {Movimenti.Nome}"), "Sig. Rossi");
    EXPECT_EQ(text("{Movimenti.Nome} + ' (' + ToText({Movimenti.Indice}) + ')'"), "Rossi (1)");
    EXPECT_EQ(text("ToText({Movimenti.Importo})"), "10,50");
    // The half goes up to 11; rounding halves to even would give 10.
    EXPECT_EQ(text("ToText({Movimenti.Importo}, 0)"), "11");
    EXPECT_EQ(text("ToText({Movimenti.Dal}, 'dd/MM/yy')"), "01/07/24");
    EXPECT_EQ(text("IIf({Movimenti.Importo} > 10, 'Si', 'No')"), "Si");
    EXPECT_EQ(text("UpperCase(Trim('  ab  '))"), "AB");
    EXPECT_EQ(text("Left({Movimenti.Tipo}, 12)"), "Prenotazione");
    // A number added to a date counts days: 1 July plus 30 is 31 July. The midnight time is not
    // printed.
    EXPECT_EQ(text("{Movimenti.Dal} + 30"), "31/07/2024");
    EXPECT_EQ(text("#10/07/2024# - #01/07/2024#"), "9");
    EXPECT_EQ(text("7 / 2"), "3,50");
    EXPECT_EQ(text("'Pagina ' & PageNumber"), "Pagina 0");
    // A number handed over as a parameter's text prints as an amount.
    EXPECT_EQ(text("ToText(ToNumber('187'), 2)"), "187,00");
    // ToNumber takes a decimal comma here and a decimal point in the next case; the output uses
    // the comma for both.
    EXPECT_EQ(text("ToText(ToNumber('1234,5'), 2)"), "1.234,50");
    EXPECT_EQ(text("ToText(ToNumber('-8.5'), 2)"), "-8,50");
    EXPECT_EQ(text("ToText(ToNumber(''), 2)"), "");
    // The text 2024 becomes a number, 1 is added, and 2025 prints with the thousands dot even
    // without decimals.
    EXPECT_EQ(text("ToText(ToNumber({?Anno}) + 1, 0)"), "2.025");
    EXPECT_THROW(text("ToNumber('otto')"), FormulaError);
}

TEST(Formula, NumbersAndDatesFormatTheItalianWay)
{
    using report::value::format;
    using report::value::formatNumber;
    EXPECT_EQ(formatNumber(1234567.891, 2, true), "1.234.567,89");
    // The double nearest 2.675 lies slightly below it, so rounding its exact binary value would
    // give 2,67.
    EXPECT_EQ(formatNumber(2.675, 2, true), "2,68");
    // Large amounts keep their digits: not rounded up to the next unit, no binary noise.
    EXPECT_EQ(formatNumber(9999999.99, 2, true), "9.999.999,99");
    // This value is exact in binary, a true half: it must go up to ,13 and not to the even ,12.
    EXPECT_EQ(formatNumber(123456789.125, 2, true), "123.456.789,13");
    EXPECT_EQ(formatNumber(922337203685477.0, 2, true), "922.337.203.685.477,00");
    // Counted in hundredths this is about 1e19, beyond a signed 64-bit integer, whose limit is
    // about 9.22e18.
    EXPECT_EQ(formatNumber(99999999999990000.0, 2, true), "99.999.999.999.990.000,00");
    // A negative amount that rounds to zero loses its sign.
    EXPECT_EQ(formatNumber(-0.004, 2, true), "0,00");
    EXPECT_EQ(formatNumber(-1500, 2, false), "-1500,00");
    EXPECT_EQ(formatNumber(0.5, 0, true), "1");
    // The pattern writes the comma for thousands and the point for decimals; the output swaps
    // them. Unused # places print nothing.
    EXPECT_EQ(format(1234.5, QStringLiteral("###,###,##0.00")), "1.234,50");
    EXPECT_EQ(format(1234.5, QStringLiteral("#,##0.00 €")), "1.234,50 €");
    EXPECT_EQ(format(7, QStringLiteral("000")), "007");
    // With no optional decimals left, the decimal comma goes too.
    EXPECT_EQ(format(2.0, QStringLiteral("0.##")), "2");
    EXPECT_EQ(format(2.5, QStringLiteral("0.##")), "2,5");
    EXPECT_EQ(format(2.125, QStringLiteral("0.0#")), "2,13");
    EXPECT_EQ(format(QDate(2024, 6, 5), QStringLiteral("dd/MM/yyyy")), "05/06/2024");
    // 30 December 1899 is day zero of Automation dates, so a value on that day prints as a bare
    // time.
    EXPECT_EQ(report::value::toText(QDateTime(QDate(1899, 12, 30), QTime(9, 5))), "09:05");
    EXPECT_EQ(report::value::toText(QDateTime(QDate(2024, 6, 5), QTime(0, 0))), "05/06/2024");
    EXPECT_EQ(report::value::toText(QVariant()), "");
    EXPECT_EQ(report::value::parseDate(QStringLiteral(" 5/6/2024 ")), QDate(2024, 6, 5));
    // An impossible day gives an invalid date instead of rolling over into March.
    EXPECT_FALSE(report::value::parseDate(QStringLiteral("31/02/2024")).isValid());
}
