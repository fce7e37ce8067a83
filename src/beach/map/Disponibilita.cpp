/*
 * Counts the places and equipment pieces in the archive and how many are taken in a period. Each
 * query runs inside core::Esegui and fills a local of the enclosing function, which is returned
 * afterwards. Places count as taken once for the whole period, while equipment is totalled day by
 * day and its highest day kept. The last two functions work on cell texts, not on the archive.
 */
#include "beach/map/Disponibilita.h"

#include "core/Errori.h"
#include "core/Numeri.h"

#include "platform/db/Database.h"
#include "platform/db/Days.h"

#include <cmath>

namespace beach::map {

std::vector<ArticoloStruttura> ElencoArticoliStruttura(db::Database& d)
{
    std::vector<ArticoloStruttura> out;
    core::Esegui([&] {
        // Emptied inside the body, so that a body run a second time would not list the types
        // twice.
        out.clear();
        db::Recordset rs = d.OpenRecordset(QStringLiteral(
            "SELECT CodiceArticolo, count(CodiceArticolo) AS TotaleArticoli FROM TabellaStrutturaSpiaggia "
            "WHERE CodiceArticolo <> '' GROUP BY CodiceArticolo ORDER BY val(CodiceArticolo) DESC, CodiceArticolo DESC"));
        for (; !rs.Eof(); rs.MoveNext())
            out.push_back({db::toText(rs.Fields(0)), rs.Fields(1).toInt()});
    });
    return out;
}

std::vector<TipoAttrezzatura> ElencoAttrezzature(db::Database& d)
{
    std::vector<TipoAttrezzatura> out;
    core::Esegui([&] {
        out.clear();
        db::Recordset rs = d.OpenRecordset(QStringLiteral(
            "SELECT CodiceAttrezzatura, Attrezzatura, Qta FROM TabellaTipologieAttrezzatureSpiaggia "
            "WHERE Indice > 0 ORDER BY val(CodiceAttrezzatura) DESC, CodiceAttrezzatura DESC"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const db::Value q = rs.Fields(2);
            out.push_back({db::isNull(rs.Fields(0)) ? QString() : db::toText(rs.Fields(0)),
                           db::isNull(rs.Fields(1)) ? QString() : db::toText(rs.Fields(1)),
                           db::isNull(q) ? 0.0 : q.toDouble()});
        }
    });
    return out;
}

// A place with several rows in the period counts once, because the rows are grouped by number:
// rows for 12, 12 and 15 give 2. An archive that does not open gives 0, the same as nothing taken.
int CalcolaQuantitaArticoliOccupati(const QString& codiceArticolo, const Periodo& p)
{
    int gruppi = 0;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return 0;
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(
            // "+": the rows are searched by date, not among the type's rows of every season.
            QStringLiteral("SELECT Numero FROM TabellaMovimentiSpiaggia WHERE +CodiceArticolo = ? "
                           "AND Tipo = 'PrenotazioneArticolo' AND Stato = 'Aperto' AND %1 GROUP BY Numero")
                .arg(CondizioneSovrapposizione()),
            db::Params{codiceArticolo} + ParametriSovrapposizione(p));
        gruppi = rs.RecordCount();
    });
    a.Chiudi();
    return gruppi;
}

// Bookings that follow one another do not add up: 4 pieces on days 1 to 3 and 3 pieces on days 3
// to 5 give 7, reached on day 3. An invalid or reversed period gives 0 without calling
// dopoOgniGiorno.
int CalcolaQuantitaAttrezzatureOccupate(db::Database& d, const QString& codiceAttrezzatura, const Periodo& p,
                                        const std::function<void()>& dopoOgniGiorno)
{
    int picco = 0;
    if (!p.dal.isValid() || !p.al.isValid())
        return 0;
    for (QDate g = p.dal; g <= p.al; g = g.addDays(1)) {
        core::Esegui([&] {
            db::Recordset rs = d.OpenRecordset(
                QStringLiteral("SELECT sum(Qta) AS NumeroOccupate FROM TabellaMovimentiSpiaggia "
                               "WHERE +CodiceArticolo = ? AND Tipo = 'Attrezzature' AND TipoAttrezzatura = 'Attrezzatura' "
                               "AND Stato = 'Aperto' AND Dal < ? AND likelihood(Al >= ?, 0.01)"),
                {codiceAttrezzatura, db::dayBound(g.addDays(1)), db::dayBound(g)});
            if (!rs.Eof()) {
                const db::Value v = rs.Fields(0);
                // The sum is null on a day with no matching row, which leaves the peak as it was.
                if (!db::isNull(v) && v.toDouble() > picco)
                    picco = static_cast<int>(std::nearbyint(v.toDouble()));
            }
        });
        if (dopoOgniGiorno)
            dopoOgniGiorno();
    }
    return picco;
}

int ValoreIntero(const QString& testo)
{
    return static_cast<int>(std::nearbyint(core::NumeroDaTesto(testo)));
}

int Disponibili(const QString& cellaTotale, const QString& cellaOccupati)
{
    // Goes below zero when more is taken than exists: "5" and "7" give -2.
    return ValoreIntero(cellaTotale) - ValoreIntero(cellaOccupati);
}

}  // namespace beach::map
