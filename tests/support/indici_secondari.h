#pragma once
// An archive as an earlier version left it: its secondary indexes (neither
// primary nor unique) never made, so that the program's start adds them.

#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>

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

// While alive, counts how often the alignment's notice
// ("Attendere allineamento database in corso...") is shown.
class AvvisiAllineamento : public QObject {
public:
    AvvisiAllineamento() { QCoreApplication::instance()->installEventFilter(this); }
    ~AvvisiAllineamento() override { QCoreApplication::instance()->removeEventFilter(this); }
    std::atomic<int> volte{0};

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->objectName() == QLatin1String("F_AllineamentoInCorso"))
            ++volte;
        return false;
    }
};

}  // namespace test
