/*
 * Turns the texts of a booking's window into counts and printable lines. RighePosto does the main
 * work: it picks the rows of one place through NumeroIniziale and composes them with RigaPeriodo
 * and PrefissoQuantita.
 */
#include "booking/payments/DatiPrenotazione.h"

#include "core/Numeri.h"

#include <cmath>

namespace booking::payments {

int NumeroIniziale(const QString& testo)
{
    const double v = core::Val(testo);
    // Checked before the cast, because converting a double outside the range of int is undefined.
    if (!std::isfinite(v) || v >= 2147483647.0 || v <= -2147483648.0)
        return 0;
    return static_cast<int>(v);
}

int NumeroPosti(const DatiPrenotazione& dati)
{
    int n = 0;
    // The bound is tested first, so the index stays within 100. A gap ends the count: codes at 1,
    // 2 and 4 give 2.
    while (n + 1 <= MassimoPosti && !dati.posti[static_cast<size_t>(n + 1)].codice.isEmpty())
        ++n;
    return n;
}

QString PrefissoQuantita(const QString& qta)
{
    const double q = core::NumeroDaTesto(qta);
    if (q == 1)
        return QStringLiteral("  ");
    return core::TestoNumero(q) + QStringLiteral(" X ");
}

QString RigaPeriodo(const RigaArticolo& riga)
{
    return QStringLiteral("Dal: ") + riga.dal + QStringLiteral("  al: ") + riga.al;
}

QString IntestazionePosto(const PostoPrenotato& posto)
{
    return posto.descrizione + QStringLiteral(" ( N.ro: ") + posto.numero.trimmed() + QStringLiteral(" )");
}

QStringList RighePosto(const DatiPrenotazione& dati, int i, int* righe)
{
    QStringList out;
    QString ultimoPeriodo;
    int n = 0;
    for (const RigaArticolo& r : dati.righe) {
        if (NumeroIniziale(r.indiceTab) != i)
            continue;
        const QString periodo = RigaPeriodo(r);
        if (n == 0 || periodo != ultimoPeriodo)
            out << periodo;
        ultimoPeriodo = periodo;
        out << PrefissoQuantita(r.qta) + r.descrizione;
        ++n;
    }
    if (righe)
        *righe = n;
    return out;
}

QString Trattini38()
{
    return QString(38, QLatin1Char('-'));
}

}  // namespace booking::payments
