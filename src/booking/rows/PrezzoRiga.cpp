/*
 * Prices one unit of a booking row for its whole period. PrezzoArticolo runs the full path:
 * LeggiRigheListino fetches the matching price rows, then CalcolaPrezzo turns them into a price
 * and a message without touching the archive. CalcolaPrezzo relies on the rows arriving in Indice
 * order, since it settles ties by position. TestoPrezzoUnitario makes the editor's text from the
 * result.
 */
#include "booking/rows/PrezzoRiga.h"

#include "booking/rows/Letture.h"
#include "platform/db/Database.h"
#include "core/Numeri.h"
#include "prices/RegoleListino.h"

#include <algorithm>

namespace booking::rows {

bool RigaStagionale(const QDate& dal, const QDate& al, const QDate& oggi, const QString& stagionaleDal,
                    const QString& stagionaleAl)
{
    const QDate inizio = prices::DataDelListino(stagionaleDal, oggi.year());
    const QDate fine = prices::DataDelListino(stagionaleAl, oggi.year());
    return inizio.isValid() && fine.isValid() && dal == inizio && al == fine;
}

bool GiorniStagionali(const QString& giorni)
{
    // The archive compares texts ignoring letter case and trailing blanks.
    QString t = giorni;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t.compare(prices::Stagionale, Qt::CaseInsensitive) == 0;
}

// "Stag." counts as 0 days. CalcolaPrezzo divides by this value, so its test for at least 1 must
// run first.
double GiorniDellaRiga(const QString& giorni) { return GiorniStagionali(giorni) ? 0 : core::Val(giorni); }

EsitoPrezzo CalcolaPrezzo(const RichiestaPrezzo& r, const std::vector<RigaListino>& base)
{
    EsitoPrezzo e;
    if (!r.dal.isValid() || !r.al.isValid())
        return e;  // a period that is no date prices nothing
    if (RigaStagionale(r.dal, r.al, r.oggi, r.stagionaleDal, r.stagionaleAl)) {
        // Only the year in which the price row starts is compared, not its end. Without a match
        // the price stays unset: a seasonal row does not fall back to day-by-day pricing.
        for (const RigaListino& p : base)
            if (GiorniStagionali(p.giorni) && p.dal.isValid() && p.dal.year() == r.dal.year()) {
                e.prezzoUnitario = p.prezzo;
                return e;
            }
        e.messaggio = MessaggioListinoIncompleto;
        return e;
    }

    // Both ends count, so 1 to 7 June is 7 days. When the period ends before it starts, n is 0 or
    // less: no candidate passes, the loop below does not run, and the price is 0 with no message.
    const qint64 n = r.dal.daysTo(r.al) + 1;
    // The rows that can price a day of this row, longest day count last,
    // ties in Indice order: on each day the last valid one wins.
    std::vector<const RigaListino*> candidate;
    for (const RigaListino& p : base) {
        if (GiorniStagionali(p.giorni))
            continue;
        const double g = GiorniDellaRiga(p.giorni);
        if (g >= 1 && g <= static_cast<double>(n) && p.dal.isValid() && p.al.isValid())
            candidate.push_back(&p);
    }
    // The sort must be stable: equal day counts keep Indice order, and the backward search then
    // meets the highest Indice first.
    std::stable_sort(candidate.begin(), candidate.end(), [](const RigaListino* a, const RigaListino* b) {
        return GiorniDellaRiga(a->giorni) < GiorniDellaRiga(b->giorni);
    });

    double totale = 0;
    QDate mancante;
    for (QDate d = r.dal; d <= r.al; d = d.addDays(1)) {
        // Example: for a 10-day row, a 7-day price of 70 valid on the first 8 days and a 1-day
        // price of 15 valid throughout give 8 x 10 + 2 x 15 = 110.
        auto it = std::find_if(candidate.rbegin(), candidate.rend(),
                               [&d](const RigaListino* p) { return p->dal <= d && p->al >= d; });
        if (it == candidate.rend())
            mancante = d;
        else
            totale += (*it)->prezzo / GiorniDellaRiga((*it)->giorni);
    }
    // The sum is returned even when days lack a price, so a partial amount can come with the
    // message.
    e.prezzoUnitario = totale;
    if (mancante.isValid())
        e.messaggio = MessaggioPrezzoMancante + core::TestoData(mancante);
    return e;
}

std::vector<RigaListino> LeggiRigheListino(const RichiestaPrezzo& r)
{
    std::vector<RigaListino> righe;
    QString sql = QStringLiteral(
        "SELECT Indice, Giorni, Prezzo, Dal, Al FROM TabellaListinoSpiaggia "
        "WHERE Codice = ? AND Tipo = ? AND Listino = ?");
    db::Params parametri{r.codice, r.tipo, r.listino};
    if (r.tipo != QLatin1String("Attrezzatura")) {
        // A Null sector in the archive compares as empty text. The sector's placeholder is the
        // last one, so its value is appended last.
        sql += QStringLiteral(" AND IFNULL(Settore, '') = ? COLLATE NOCASE");
        parametri << r.settore;
    }
    sql += QStringLiteral(" ORDER BY Indice");

    for (const QVariantList& v : LeggiQuery(sql, parametri)) {
        RigaListino p;
        p.indice = db::toLong(v[0]);
        p.giorni = db::isNull(v[1]) ? QString() : db::toText(v[1]);
        p.prezzo = db::isNull(v[2]) ? 0 : db::toDouble(v[2]);
        // A Null date stays an invalid QDate, which CalcolaPrezzo tests for before using the row.
        if (!db::isNull(v[3]))
            p.dal = db::toDate(v[3]).date();
        if (!db::isNull(v[4]))
            p.al = db::toDate(v[4]).date();
        righe.push_back(p);
    }
    return righe;
}

EsitoPrezzo PrezzoArticolo(const RichiestaPrezzo& r)
{
    // CalcolaPrezzo makes the same check; here it spares the query.
    if (!r.dal.isValid() || !r.al.isValid())
        return {};
    return CalcolaPrezzo(r, LeggiRigheListino(r));
}

QString TestoPrezzoUnitario(const EsitoPrezzo& e)
{
    // Tests whether a price is present, not its value: a price of 0 is still shown as an amount.
    return e.prezzoUnitario ? core::FormattaImporto(*e.prezzoUnitario) : QString();
}

}  // namespace booking::rows
