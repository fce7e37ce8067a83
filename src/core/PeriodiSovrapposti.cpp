/*
 * Two overloads tell whether two bookings claim the same place at the same time: the one for days
 * turns each date into its first instant and leaves the comparison to the one for date-times.
 */
#include "core/Sovrapposizioni.h"

namespace core {

bool PeriodiSovrapposti(const QString& codice1, const QString& numero1, const QDateTime& dal1,
                        const QDateTime& al1, const QString& codice2, const QString& numero2,
                        const QDateTime& dal2, const QDateTime& al2)
{
    if (codice1 != codice2 || numero1 != numero2)
        return false;
    // Both ends count, so 1-5 and 5-9 meet on day 5. Equal starts meet even when al1 comes before
    // dal1.
    return dal1 == dal2 || (dal1 <= dal2 && dal2 <= al1) || (dal2 < dal1 && dal1 <= al2);
}

bool PeriodiSovrapposti(const QString& codice1, const QString& numero1, const QDate& dal1,
                        const QDate& al1, const QString& codice2, const QString& numero2,
                        const QDate& dal2, const QDate& al2)
{
    return PeriodiSovrapposti(codice1, numero1, dal1.startOfDay(), al1.startOfDay(), codice2, numero2,
                              dal2.startOfDay(), al2.startOfDay());
}

}  // namespace core
