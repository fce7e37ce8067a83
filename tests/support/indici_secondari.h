#pragma once
// An archive as an earlier version left it: its secondary indexes (neither
// primary nor unique) never made, so that the program's start adds them.

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace test {

inline void TogliIndiciSecondari(db::Database& d)
{
    QStringList vecchi;
    d.ForEachRow(QStringLiteral("SELECT sqlname FROM ondaris_sys_indexes WHERE is_primary = 0 AND is_unique = 0"), {},
                 [&](const db::Row& r) { vecchi << r.Text(0); });
    for (const QString& i : vecchi)
        d.Execute(QStringLiteral("DROP INDEX \"%1\"").arg(i));
    d.Execute(QStringLiteral("DELETE FROM ondaris_sys_indexes WHERE is_primary = 0 AND is_unique = 0"));
}

}  // namespace test
