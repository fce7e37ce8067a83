/*
 * Reads the booking rows of a span of years once and then works out the value of single months
 * from memory. StatisticaDi turns the window's options into one statistic, LeggiDatiStatistica
 * fills either the takings or the periods for it, and ValoreMese adds up what falls in one month
 * without touching the database again. The month asked for must therefore lie in the years that
 * were read, since rows outside them are not in the data.
 */
#include "reports/statistics/StatistichePrenotazioni.h"

#include "platform/db/Database.h"
#include "platform/db/Days.h"

#include <algorithm>
#include <cmath>

namespace reports::statistics {

namespace {

// The date part of a stored date, invalid for Null or a text that is no date.
QDate ParteData(const QVariant& v)
{
    if (db::isNull(v))
        return {};
    // A stored text that is no date makes the conversion throw; the invalid date given instead
    // lets the callers drop that one row and read on.
    try {
        return db::toDate(v).date();
    } catch (const db::DbError&) {
        return {};
    }
}

}  // namespace

void CalcolaDate(int mese, int anno, QDate& dalMese, QDate& alMese)
{
    if (mese < 1 || mese > 12)
        return;
    dalMese = QDate(anno, mese, 1);
    // The length comes from the calendar, so February ends on the 29th in 2024 and on the 28th in
    // 2023.
    alMese = QDate(anno, mese, QDate(anno, mese, 1).daysInMonth());
}

Statistica StatisticaDi(const CriteriStatistica& c)
{
    if (c.tipoStatistiche == StatisticaIncassi)
        return c.accessoCompleto ? Statistica::Incassi : Statistica::Nessuna;
    if (c.tipoStatistiche == StatisticaArticoliAffittati) {
        // With both options set the booked places win; with neither the result is Nessuna and no
        // query runs.
        if (c.articoli)
            return Statistica::GiorniPosti;
        if (c.attrezzature)
            return Statistica::GiorniAttrezzature;
    }
    return Statistica::Nessuna;
}

DatiStatistica LeggiDatiStatistica(db::Database& d, const CriteriStatistica& c, int primoAnno, int ultimoAnno)
{
    DatiStatistica dati;
    dati.statistica = StatisticaDi(c);
    // By day on the stored text: a day stored with or without its time counts,
    // and the date's index bounds the reading to the years shown.
    const QVariant dal = db::dayBound(QDate(primoAnno, 1, 1));
    // The upper bound is the first day after the span and is excluded: for 2022 to 2024 it is 1
    // January 2025, so a 31 December stored with a time still counts.
    const QVariant oltre = db::dayBound(QDate(ultimoAnno + 1, 1, 1));
    switch (dati.statistica) {
    case Statistica::Nessuna:
        break;
    case Statistica::Incassi: {
        const QString campo = c.incassiInBaseA == InBaseADataSaldo ? QStringLiteral("SaldatoInData")
                                                                   : QStringLiteral("DataPrenotazione");
        // Read forward only: nothing of the rows is kept but what the months need.
        d.ForEachRow(
            QStringLiteral("SELECT %1, Totale FROM TabellaPrenotazioniSpiaggia WHERE Totale <> 0 AND %1 IS NOT NULL "
                           "AND %1 >= ? AND %1 < ? ORDER BY +Indice")
                .arg(campo),
            {dal, oltre}, [&](const db::Row& rs) {
                const QDate giorno = ParteData(rs.Fields(0));
                if (giorno.isValid())
                    dati.incassi.push_back({giorno, db::toDouble(db::nz(rs.Fields(1), 0.0))});
            });
        break;
    }
    case Statistica::GiorniPosti:
    case Statistica::GiorniAttrezzature: {
        QString sql = dati.statistica == Statistica::GiorniPosti
                          ? QStringLiteral("SELECT Dal, Al, Qta FROM TabellaMovimentiSpiaggia WHERE Tipo = 'PrenotazioneArticolo'")
                          : QStringLiteral("SELECT Dal, Al, Qta FROM TabellaMovimentiSpiaggia WHERE Tipo = 'Attrezzature' "
                                           "AND TipoAttrezzatura = 'Attrezzatura'");
        db::Params p;
        if (c.tipoScelto) {
            sql += QStringLiteral(" AND CodiceArticolo = ?");
            p << c.codice;
        }
        // The rows that overlap the years, found by their end.
        sql += QStringLiteral(" AND +Dal < ? AND Al >= ? ORDER BY +Indice");
        // The values must follow the question marks: the code first, when there is one, then the
        // upper bound for Dal and the lower bound for Al.
        p << oltre << dal;
        d.ForEachRow(sql, p, [&](const db::Row& rs) {
            DatiStatistica::Periodo r{ParteData(rs.Fields(0)), ParteData(rs.Fields(1)),
                                      db::toDouble(db::nz(rs.Fields(2), 0.0))};
            if (r.dal.isValid() && r.al.isValid())
                dati.periodi.push_back(r);
        });
        break;
    }
    }
    return dati;
}

int GiorniNelPeriodo(const QDate& rigaDal, const QDate& rigaAl, const QDate& dal, const QDate& al)
{
    const QDate primo = std::max(rigaDal, dal);
    const QDate ultimo = std::min(rigaAl, al);
    // Nothing is left when the row lies wholly outside the range.
    if (ultimo < primo)
        return 0;
    // Both ends count, hence the 1: a row from 28 June to 3 July, cut to July, runs from the 1st
    // to the 3rd, so 2 + 1 = 3 days.
    return static_cast<int>(primo.daysTo(ultimo)) + 1;
}

double ValoreMese(const DatiStatistica& dati, int mese, int anno)
{
    QDate dal, al;
    CalcolaDate(mese, anno, dal, al);
    // CalcolaDate leaves the dates unset for a month outside 1 to 12, which gives 0 here.
    if (!dal.isValid())
        return 0;
    double valore = 0;
    switch (dati.statistica) {
    case Statistica::Nessuna:
        break;
    case Statistica::Incassi:
        for (const auto& i : dati.incassi)
            if (i.data >= dal && i.data <= al)
                valore += i.totale;
        break;
    case Statistica::GiorniPosti:
        for (const auto& r : dati.periodi)
            valore += GiorniNelPeriodo(r.dal, r.al, dal, al);
        break;
    case Statistica::GiorniAttrezzature:
        for (const auto& r : dati.periodi) {
            // Rounding after each row makes the row order matter: one day at 0.5 and then one at 1
            // give 0 and then 1, while the reverse gives 1 and then 2.
            const int giorni = GiorniNelPeriodo(r.dal, r.al, dal, al);
            if (giorni > 0)
                valore = std::nearbyint(valore + giorni * r.qta);  // the default rounding: halves to even
        }
        break;
    }
    return valore;
}

int NumeroMassimo(int articoliContati)
{
    // For 25 places, 25 * 31 = 775 becomes 770.
    const long long n = static_cast<long long>(articoliContati) * 31;
    return static_cast<int>(n - n % 10);
}

QString EtichettaMese(int mese)
{
    static const char* const nomi[] = {"Gen.", "Feb.", "Mar.", "Apr.", "Mag.", "Giu.",
                                       "Lug.", "Ago.", "Set.", "Ott.", "Nov.", "Dic."};
    return mese >= 1 && mese <= 12 ? QString::fromLatin1(nomi[mese - 1]) : QString();
}

QString NomeMeseGriglia(int mese)
{
    static const char* const nomi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                       "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    return mese >= 1 && mese <= 12 ? QString::fromLatin1(nomi[mese - 1]) : QString();
}

}  // namespace reports::statistics
