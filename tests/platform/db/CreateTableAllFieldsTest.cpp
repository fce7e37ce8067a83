// A table made with all its fields at once reads back as one made field by
// field, counters and checks included.
#include "DbFixture.h"

using db::FieldType;
namespace err = db::err;

TEST_F(DbTest, TableWithAllFieldsAtOnceEqualsOneMadeFieldByField)
{
    // Codice holds at most 5 characters: "A0" and "A1" below fit, the 12 of "troppo lungo" do not.
    const std::vector<db::FieldDef> campi = {
        fieldDef(QStringLiteral("DataDoc"), FieldType::Date),
        fieldDef(QStringLiteral("Codice"), FieldType::Text, 5, false),
        fieldDef(QStringLiteral("Indice"), FieldType::AutoLong),  // a counter that is not the first field
        fieldDef(QStringLiteral("Note"), FieldType::Memo),
        fieldDef(QStringLiteral("Pagato"), FieldType::Boolean),
    };
    d.CreateTable(QStringLiteral("Insieme"), campi);
    d.CreateTable(QStringLiteral("Uno"), campi[0]);
    // Starts at 1 because campi[0] came with CreateTable; the same order of fields lets the two
    // definitions be compared by position.
    for (size_t i = 1; i < campi.size(); ++i)
        d.AppendField(QStringLiteral("Uno"), campi[i]);

    const db::TableDef a = d.GetTableDef(QStringLiteral("Insieme"));
    const db::TableDef b = d.GetTableDef(QStringLiteral("Uno"));
    // Stops the test on a different count, since the loop below indexes both lists by the size of
    // the first.
    ASSERT_EQ(a.fields.size(), b.fields.size());
    for (size_t i = 0; i < a.fields.size(); ++i) {
        EXPECT_EQ(a.fields[i].name, b.fields[i].name);
        EXPECT_EQ(a.fields[i].type, b.fields[i].type);
        EXPECT_EQ(a.fields[i].size, b.fields[i].size);
        EXPECT_EQ(a.fields[i].allowZeroLength, b.fields[i].allowZeroLength);
    }

    db::Recordset rs = d.OpenRecordset(QStringLiteral("select * from Insieme"));
    for (int i = 0; i < 2; ++i) {
        // Only Codice is set, so the counter and the Boolean read back further down come from the
        // table's own definition.
        rs.AddNew();
        rs.SetField(QStringLiteral("Codice"), QStringLiteral("A%1").arg(i));
        rs.Update();
    }
    rs.Requery();
    EXPECT_EQ(rs[QStringLiteral("Indice")].toInt(), 1);
    EXPECT_FALSE(rs[QStringLiteral("Pagato")].toBool());
    rs.AddNew();
    rs.SetField(QStringLiteral("Codice"), QStringLiteral("troppo lungo"));
    // SetField stays outside the try: the overlong text has to be accepted there and refused only
    // by Update.
    try {
        rs.Update();
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), err::FieldTooSmall);
    }
    rs.CancelUpdate();

    // Gives the number of the DbError that f throws, or 0 when it ends without one.
    const auto numero = [&](auto&& f) {
        try {
            f();
        } catch (const db::DbError& e) {
            return e.number();
        }
        return 0;
    };
    // The name differs from Insieme only in case and must still count as taken.
    EXPECT_EQ(numero([&] { d.CreateTable(QStringLiteral("insieme"), campi); }), err::TableExists);
    EXPECT_EQ(numero([&] { d.CreateTable(QStringLiteral("Doppio"), {campi[1], campi[1]}); }), err::FieldExists);
    // The refused creation must leave no table behind, not even one with the first Codice alone.
    EXPECT_FALSE(d.TableExists(QStringLiteral("Doppio")));
}
