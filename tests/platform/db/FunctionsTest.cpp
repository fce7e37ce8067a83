// The SQL functions of the program's queries, and the value conversions.
#include "DbFixture.h"

namespace err = db::err;

namespace {
// Checks the SQL functions as queries see them, and the value conversions called straight from
// C++. scalar wraps one expression in a SELECT and reads the single value back by the alias v, so
// a function is tried without a table. A second test runs the functions over stored rows in a
// WHERE and an ORDER BY. The last one needs no archive and calls the conversions directly.
QVariant scalar(db::Database& d, const QString& expr, const db::Params& params = {})
{
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT ") + expr + QStringLiteral(" AS v"), params);
    return rs[QStringLiteral("v")];
}
}  // namespace

TEST_F(DbTest, SqlFunctionsGiveTheClassicResults)
{
    struct Case {
        const char* expr;
        QVariant expected;
    };
    // Some results are less obvious. Two-digit years split between 24, read as 2024, and 30, read
    // as 1930. clng rounds halves to the even number: 2 + 4 = 6. format rounds them away from
    // zero, so 0.5 gives 1, and 2.675 gives 2,68 although its binary value lies just below the
    // half. A negative that rounds to zero loses its sign. The text case joins Ond, is, nda and
    // is.
    const Case cases[] = {
        // datevalue: stored dates and typed texts, as ISO days
        {"datevalue('2024-07-01 10:30:00')", QStringLiteral("2024-07-01")},
        {"datevalue('01/07/2024')", QStringLiteral("2024-07-01")},
        {"datevalue('1/7/2024 ')", QStringLiteral("2024-07-01")},
        {"datevalue('01/07/24')", QStringLiteral("2024-07-01")},
        {"datevalue('01/07/30')", QStringLiteral("1930-07-01")},
        {"datevalue('31/02/2024')", QVariant()},
        {"datevalue('domani')", QVariant()},
        {"datevalue(NULL)", QVariant()},
        {"datevalue('31/12/2024') > datevalue('2024-02-01 00:00:00')", qlonglong(1)},
        {"year('2024-07-01 00:00:00') * 100 + month('1/7/2024')", qlonglong(202407)},
        {"day('05/03/2024')", qlonglong(5)},
        // val: the leading number, '.' as decimal point
        {"val('10A')", 10.0},
        {"val(' 1 2.5x')", 12.5},
        {"val('-3e2')", -300.0},
        {"val('abc')", 0.0},
        {"val('')", 0.0},
        {"val(7)", 7.0},
        // isnull / nz
        {"isnull(NULL) + isnull('')", qlonglong(1)},
        {"nz(NULL, 'x')", QStringLiteral("x")},
        // format: decimal comma and '.' grouping
        {"format(12.5, '0.00')", QStringLiteral("12,50")},
        {"format(2.675, '0.00')", QStringLiteral("2,68")},
        {"format(-1234567.891, '###,###,###,##0.00')", QStringLiteral("-1.234.567,89")},
        {"format(0, '###,###,###,##0.00')", QStringLiteral("0,00")},
        {"format(999.999, '#,##0.00')", QStringLiteral("1.000,00")},
        {"format(0.5, '0')", QStringLiteral("1")},
        {"format(-0.001, '0.00')", QStringLiteral("0,00")},
        {"format('2024-07-01 00:00:00', 'dd/mm/yyyy')", QStringLiteral("01/07/2024")},
        {"format('2024-07-01 00:00:00', 'yyyy')", QStringLiteral("2024")},
        {"format('2024-07-01 00:00:00', 'mm')", QStringLiteral("07")},
        {"format('1899-12-30 09:05:00', 'HH.MM')", QStringLiteral("09.05")},
        {"format(NULL, '0.00')", QVariant()},
        // conversions and text
        {"cdbl('1,5')", 1.5},
        {"clng(2.5) + clng(3.5)", qlonglong(6)},
        {"ucase('perché')", QStringLiteral("PERCHÉ")},
        {"lcase('ÀB')", QStringLiteral("àb")},
        {"len('città')", qlonglong(5)},
        {"left('Ondaris', 3) || right('Ondaris', 2) || mid('Ondaris', 2, 3) || mid('Ondaris', 6)", QStringLiteral("Ondisndais")},
        {"iif(1 > 0, 'si', 'no')", QStringLiteral("si")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expr);
        // The expressions hold accented letters, so they are read as UTF-8; len('città') must then
        // count 5 characters, not 6 bytes.
        EXPECT_EQ(scalar(d, QString::fromUtf8(c.expr)), c.expected);
    }
}

TEST_F(DbTest, FunctionsWorkInQueriesOverStoredColumns)
{
    makeArticoli();
    const char* codes[] = {"10A", "9", "10", "2B", ""};
    for (int i = 0; i < 5; ++i) {
        // The condition is false for every row: the set opens empty and serves just to add one.
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli WHERE 0"));
        rs.AddNew();
        // Codice refuses empty text, so the fifth row takes Z there and keeps its empty code in
        // Descrizione, the field the query sorts on.
        rs.SetField(QStringLiteral("Codice"), i == 4 ? QStringLiteral("Z") : QLatin1String(codes[i]));
        rs.SetField(QStringLiteral("Descrizione"), QLatin1String(codes[i]));
        // The row with code 9 is dated 28 June and the others 30 June, so the limit of 29 June
        // leaves out that row alone.
        rs.SetField(QStringLiteral("Data"), QDate(2024, 6, i == 1 ? 28 : 30));
        rs.Update();
    }
    // datevalue brings the stored date and the typed 29/06/2024 to the same ISO form, so they
    // compare as days. val sorts by number: empty text is 0, then 2, then 10 twice, where the text
    // itself puts 10 before 10A. Sorting by text alone would put 2B last.
    db::Recordset rs = d.OpenRecordset(QStringLiteral(
        "SELECT Descrizione FROM Articoli WHERE datevalue(Data) >= datevalue(?) ORDER BY val(Descrizione), Descrizione"),
        {QStringLiteral("29/06/2024")});
    QStringList got;
    for (; !rs.Eof(); rs.MoveNext())
        got << rs[QStringLiteral("Descrizione")].toString();
    EXPECT_EQ(got, (QStringList{QStringLiteral(""), QStringLiteral("2B"), QStringLiteral("10"), QStringLiteral("10A")}));
}

TEST(DbValues, StrictConversions)
{
    EXPECT_EQ(db::toLong(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(db::toLong(2.5), 2);
    // Here '.' groups thousands and ',' marks the decimals, unlike the SQL val, which takes '.' as
    // the decimal point.
    EXPECT_EQ(db::toDouble(QStringLiteral("1.234,5")), 1234.5);
    EXPECT_EQ(db::toText(1.5), QStringLiteral("1,5"));
    // A time of midnight is left out of the text; on the next line the day 30/12/1899 stands for
    // no date, and the time alone is shown.
    EXPECT_EQ(db::toText(QDateTime(QDate(2024, 7, 1), QTime(0, 0))), QStringLiteral("01/07/2024"));
    EXPECT_EQ(db::toText(QDateTime(QDate(1899, 12, 30), QTime(9, 5))), QStringLiteral("09:05:00"));
    EXPECT_EQ(db::toDate(QStringLiteral("1/7/2024")), QDateTime(QDate(2024, 7, 1), QTime(0, 0)));
    EXPECT_TRUE(db::toBool(QStringLiteral("Vero")));
    EXPECT_FALSE(db::toBool(0));
    // Null, unreadable text and a number out of range raise different errors: 5e9 is a valid
    // number but does not fit in 32 bits, hence Overflow rather than TypeMismatch.
    const struct {
        std::function<void()> f;
        int number;
    } failures[] = {
        {[] { db::toText(QVariant()); }, err::InvalidUseOfNull},
        {[] { db::toLong(QVariant()); }, err::InvalidUseOfNull},
        {[] { db::toLong(QStringLiteral("x")); }, err::TypeMismatch},
        {[] { db::toLong(5e9); }, err::Overflow},
        {[] { db::toDate(QStringLiteral("32/01/2024")); }, err::TypeMismatch},
        {[] { db::toBool(QStringLiteral("forse")); }, err::TypeMismatch},
    };
    for (const auto& c : failures)
        EXPECT_EQ(errorOf(c.f), c.number);
    // Blanks around the names go, and so does the empty piece between the two ';'.
    EXPECT_EQ(db::splitFieldList(QStringLiteral(" a; b ;;c ")), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}
