// Counters taken inside a write transaction stay unique when SQL inserts and
// a second connection come in between, and a rollback never makes a number
// of a committed row come round again.
#include "DbFixture.h"

#include <QSet>

using db::FieldType;

namespace {

// A row of Righe added through the layer; its counter.
int AggiungiRiga(db::Database& d, const QString& codice)
{
    db::Recordset rs = d.OpenRecordset(QStringLiteral("select * from Righe"));
    rs.AddNew();
    const int n = rs[QStringLiteral("Indice")].toInt();
    rs.SetField(QStringLiteral("Codice"), codice);
    rs.Update();
    return n;
}

}  // namespace

TEST_F(DbTest, CountersStayUniqueAcrossSqlInsertsRollbacksAndConnections)
{
    d.CreateTable(QStringLiteral("Righe"), fieldDef(QStringLiteral("Codice"), FieldType::Text, 10, true));
    d.AppendField(QStringLiteral("Righe"), fieldDef(QStringLiteral("Indice"), FieldType::AutoLong));
    auto aggiungi = [&](const QString& codice) { return AggiungiRiga(d, codice); };

    d.BeginTrans();
    const int a = aggiungi(QStringLiteral("a"));
    d.Execute(QStringLiteral("insert into Righe (Codice) values ('sql')"));
    const int b = aggiungi(QStringLiteral("b"));
    d.CommitTrans();
    EXPECT_LT(a, b);

    d.BeginTrans();
    aggiungi(QStringLiteral("annullata"));
    d.Rollback();

    {
        db::Database altra = db::Database::Open(path);
        db::Recordset rs = altra.OpenRecordset(QStringLiteral("select * from Righe"));
        rs.AddNew();
        rs.SetField(QStringLiteral("Codice"), QStringLiteral("altra"));
        rs.Update();
    }
    const int c = aggiungi(QStringLiteral("c"));
    EXPECT_GT(c, b);

    db::Recordset tutte = d.OpenRecordset(QStringLiteral("select Indice from Righe"));
    QSet<int> visti;
    int righe = 0;
    for (; !tutte.Eof(); tutte.MoveNext(), ++righe)
        visti.insert(tutte[QStringLiteral("Indice")].toInt());
    EXPECT_EQ(righe, 5);
    EXPECT_EQ(visti.size(), 5);  // the SQL insert and the other connection took numbers of their own
}

// A counter at the largest Long number hands out nothing past it, inside a
// transaction or not: the insert is refused as an overflow and no row with a
// number past the top (or wrapped below 1) is stored.
TEST_F(DbTest, ACounterAtTheTopRefusesTheNextRow)
{
    d.CreateTable(QStringLiteral("Righe"), fieldDef(QStringLiteral("Codice"), FieldType::Text, 10, true));
    d.AppendField(QStringLiteral("Righe"), fieldDef(QStringLiteral("Indice"), FieldType::AutoLong));
    d.Execute(QStringLiteral("insert into Righe (Indice, Codice) values (2147483646, 'penultima')"));
    auto aggiungi = [&](const QString& codice) { return AggiungiRiga(d, codice); };
    EXPECT_EQ(aggiungi(QStringLiteral("ultima")), 2147483647);
    for (const bool transazione : {false, true}) {
        SCOPED_TRACE(transazione);
        if (transazione)
            d.BeginTrans();
        try {
            aggiungi(QStringLiteral("oltre"));
            ADD_FAILURE() << "a number past the top was handed out";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::Overflow);
        }
        if (transazione)
            d.Rollback();
    }
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("select count(*) from Righe where Indice < 1 or Indice > 2147483647"))
                  .Fields(0)
                  .toInt(),
              0);
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("select count(*) from Righe")).Fields(0).toInt(), 2);
}
