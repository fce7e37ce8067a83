/*
 * Calendar arithmetic on a period whose first and last day both count: building a year's season,
 * stepping or ordering the ends, testing stored rows for overlap, and deriving the kind of view
 * and the time bar line. The functions keep no state and return new values, so a caller must store
 * the result. The SQL condition and its parameter list work as a pair and must change together.
 */
#include "beach/map/Periodo.h"

#include "platform/db/Days.h"

#include "core/Numeri.h"

#include <QVariantList>

namespace beach::map {

std::optional<Periodo> Stagione(const QString& stagionaleDal, const QString& stagionaleAl, int anno)
{
    const QString a = QString::number(anno);
    const QDate s = core::DataDaTesto(stagionaleDal.trimmed() + QLatin1Char('/') + a);
    const QDate e = core::DataDaTesto(stagionaleAl.trimmed() + QLatin1Char('/') + a);
    // A text read as a date of another year is refused too, so both ends of a returned season lie
    // in anno.
    if (!s.isValid() || !e.isValid() || s.year() != anno || e.year() != anno)
        return std::nullopt;
    return Periodo{s, e};
}

Periodo MenoArrivo(Periodo p)
{
    p.dal = p.dal.addDays(-1);
    return p;
}

Periodo PiuArrivo(Periodo p)
{
    p.dal = p.dal.addDays(1);
    // A one-day period moves as a whole: 10-10 becomes 11-11, while 10-12 becomes 11-12.
    if (p.al < p.dal)
        p.al = p.al.addDays(1);
    return p;
}

Periodo MenoPartenza(Periodo p)
{
    p.al = p.al.addDays(-1);
    if (p.al < p.dal)
        p.dal = p.dal.addDays(-1);
    return p;
}

Periodo PiuPartenza(Periodo p)
{
    p.al = p.al.addDays(1);
    return p;
}

Periodo DalScelto(Periodo p)
{
    if (p.dal > p.al)
        p.al = p.dal;
    return p;
}

Periodo AlScelto(Periodo p)
{
    if (p.al < p.dal)
        p.dal = p.al;
    return p;
}

Periodo Ordinato(const QDate& primo, const QDate& secondo)
{
    return primo <= secondo ? Periodo{primo, secondo} : Periodo{secondo, primo};
}

bool SiSovrappone(const QDate& rigaDal, const QDate& rigaAl, const Periodo& p)
{
    if (!rigaDal.isValid() || !rigaAl.isValid())
        return false;
    // Against 10-12, a row 5-10 passes by the first test, 12-15 by the second and 11-11 only by
    // the third.
    return (rigaDal <= p.dal && rigaAl >= p.dal) || (rigaDal <= p.al && rigaAl >= p.al)
           || (rigaDal >= p.dal && rigaAl <= p.al);
}

QString CondizioneSovrapposizione(const QString& tabella)
{
    const QString t = tabella.isEmpty() ? QString() : tabella + QLatin1Char('.');
    // The first condition tells the engine, which keeps no statistics, that
    // few rows meet it, so that it searches the indexes on Al and Dal.
    return QStringLiteral("((likelihood(%1Al >= ?, 0.01) OR likelihood(%1Dal >= ?, 0.01)) AND "
                          "((%1Dal < ? AND %1Al >= ?) OR (%1Dal < ? AND %1Al >= ?) OR (%1Dal >= ? AND %1Al < ?)))")
        .arg(t);
}

QVariantList ParametriSovrapposizione(const Periodo& p)
{
    const QVariant dal = db::dayBound(p.dal), dopoDal = db::dayBound(p.dal.addDays(1));
    const QVariant al = db::dayBound(p.al), dopoAl = db::dayBound(p.al.addDays(1));
    // One value for each placeholder, in the order of the SQL text. For 10-12 the pairs after the
    // first condition read Dal < 11 and Al >= 10, Dal < 13 and Al >= 12, Dal >= 10 and Al < 13.
    return {dal, dal, dopoDal, dal, dopoAl, al, dal, dopoAl};
}

ModoVista ModoDelPeriodo(const Periodo& p, const std::optional<Periodo>& stagione)
{
    // Tested first, so a one-day season shown whole is still Giornaliera.
    if (p.dal == p.al)
        return ModoVista::Giornaliera;
    if (stagione && p.dal == stagione->dal && p.al == stagione->al)
        return ModoVista::Stagionale;
    return ModoVista::Periodica;
}

QString TestoModoVista(ModoVista m)
{
    switch (m) {
    case ModoVista::Giornaliera:
        return QStringLiteral("VISUALIZZAZIONE GIORNALIERA");
    case ModoVista::Stagionale:
        return QStringLiteral("VISUALIZZAZIONE STAGIONALE");
    case ModoVista::Periodica:
        break;
    }
    return QStringLiteral("VISUALIZZAZIONE PERIODICA");
}

int ColoreModoVista(ModoVista m)
{
    switch (m) {
    case ModoVista::Giornaliera:
        return 0xFFFFFF;
    case ModoVista::Stagionale:
        return 0x80FF;
    case ModoVista::Periodica:
        break;
    }
    return 0xFFFF;
}

LineaTemporale CalcolaLineaTemporale(const Periodo& p, const std::optional<Periodo>& stagione,
                                     double larghezzaBarra)
{
    LineaTemporale l;
    if (p.dal == p.al)
        l.colore = 0x404040;
    else if (stagione && p.dal == stagione->dal && p.al == stagione->al)
        l.colore = 0x80FF;
    else
        l.colore = 0xFFFF;
    // The colour is already set, so a line left invisible still carries it.
    if (!stagione || !p.dal.isValid() || !p.al.isValid())
        return l;
    const qint64 giorni = stagione->dal.daysTo(stagione->al);
    if (giorni == 0)
        return l;
    const double g = larghezzaBarra / static_cast<double>(giorni);
    l.x1 = static_cast<float>(g * static_cast<double>(stagione->dal.daysTo(p.dal)));
    // The added g includes the last day: at 50 twips a day, days 10 to 19 from the season's start
    // give x1 500 and x2 1000.
    l.x2 = static_cast<float>(g * static_cast<double>(stagione->dal.daysTo(p.al)) + g);
    l.bordoX1 = static_cast<float>(l.x1 - g / 4);
    l.bordoX2 = static_cast<float>(l.x2 + g / 4);
    l.visibile = true;
    return l;
}

}  // namespace beach::map
