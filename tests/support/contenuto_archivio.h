#pragma once
// Every row of every table of an archive as text, sorted: two readings are
// equal only when the archive holds the same content. Read on a connection
// of its own, as another computer would.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace test {

inline QStringList ContenutoArchivio(const QString& percorso)
{
    db::Database d = db::Database::Open(percorso, db::OpenMode::ReadOnly);
    QStringList righe;
    for (const QString& t : d.TableNames()) {
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM ") + t);
        for (; !rs.Eof(); rs.MoveNext()) {
            QString r = t;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QVariant v = rs.Fields(i);
                r += QLatin1Char('|') + rs.FieldName(i) + QLatin1Char('=')
                     + (db::isNull(v) ? QStringLiteral("<null>") : v.toString());
            }
            righe << r;
        }
    }
    d.Close();
    righe.sort();
    return righe;
}

// The rows of one query, each as its fields' texts joined by "|" (a Null as
// "<null>"), in the query's order.
inline QStringList RigheQuery(db::Database& d, const QString& sql)
{
    QStringList righe;
    d.ForEachRow(sql, {}, [&](const db::Row& r) {
        QStringList celle;
        for (int c = 0; c < r.FieldCount(); ++c)
            celle << (r.IsNull(c) ? QStringLiteral("<null>") : r.Text(c));
        righe << celle.join(QLatin1Char('|'));
    });
    return righe;
}

}  // namespace test
