// Counters taken inside a write transaction stay unique when SQL inserts and
// a second connection come in between, and a rollback never makes a number
// of a committed row come round again.
#include "DbFixture.h"

#include <QSet>

using db::FieldType;

TEST_F(DbTest, CountersStayUniqueAcrossSqlInsertsRollbacksAndConnections)
{
    d.CreateTable(QStringLiteral("Righe"), fieldDef(QStringLiteral("Codice"), FieldType::Text, 10, true));
    d.AppendField(QStringLiteral("Righe"), fieldDef(QStringLiteral("Indice"), FieldType::AutoLong));
    auto aggiungi = [&](const QString& codice) {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("select * from Righe"));
        rs.AddNew();
        const int n = rs[QStringLiteral("Indice")].toInt();
        rs.SetField(QStringLiteral("Codice"), codice);
        rs.Update();
        return n;
    };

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
