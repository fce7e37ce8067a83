/*
 * Turns the archive's booking rows into the texts the customer card shows. The list functions hand
 * LeggiRighe a query and one converter per column, so the converters must stand in the order of
 * the SELECT columns. The totals and the general data read their single row themselves and format
 * amounts through FormattaTotaleCliente, which keeps the rounding the same. The customer queries
 * share kCollegamenti and its one parameter, the customer's number. Each function that reads opens
 * its own Archivio and closes it at the end, so nothing is kept between calls.
 */
#include "customers/PrenotazioniCliente.h"

#include "core/Errori.h"
#include "core/Numeri.h"

#include <cmath>
#include <functional>

namespace customers {

namespace {

// Reads every row of a query into texts, one converter per column.
using Colonna = std::function<QString(const db::Value&)>;

// Converter i gets field i. A row is added only at the end of its step, so a value that fails to
// convert drops that whole row and the reading goes on with the next one.
RigheGriglia LeggiRighe(const QString& sql, const db::Params& parametri, const std::vector<Colonna>& colonne)
{
    RigheGriglia righe;
    core::Archivio a = core::Archivio::Apri();
    db::Recordset rs;
    if (core::Esegui([&] { rs = a->OpenRecordset(sql, parametri); })) {
        // Starts as true so that a failed first Eof gives no rows instead of a loop over a
        // recordset that can't be read.
        bool fine = true;
        core::Esegui([&] { fine = rs.Eof(); });
        while (!fine) {
            core::Esegui([&] {
                QStringList riga;
                for (int i = 0; i < static_cast<int>(colonne.size()); ++i)
                    riga << colonne[static_cast<size_t>(i)](rs.Fields(i));
                righe.push_back(riga);
            });
            // A failed MoveNext has to end the loop: the recordset could still stand on the same
            // row, which would then be added again and again. The rows read so far are kept.
            if (!core::Esegui([&] { rs.MoveNext(); }))
                break;
            if (!core::Esegui([&] { fine = rs.Eof(); }))
                break;
        }
    }
    core::Esegui([&] { rs.Close(); });
    a.Chiudi();
    return righe;
}

QString Testo(const db::Value& v) { return db::isNull(v) ? QString() : v.toString(); }

QString Intero(const db::Value& v) { return db::isNull(v) ? QString() : QString::number(v.toLongLong()); }

QString Numero(const db::Value& v) { return db::isNull(v) ? QString() : core::TestoNumero(v.toDouble()); }

QString Data(const db::Value& v) { return db::isNull(v) ? QString() : core::TestoData(db::toDate(v).date()); }

// "0.00": two decimals, decimal comma, no grouping.
QString DueDecimali(const db::Value& v)
{
    if (db::isNull(v))
        return QString();
    // 1234.5 becomes "1234.50" and then "1234,50".
    return QString::number(v.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString Pagamento(const db::Value& v)
{
    // A Null counts as 0 and so reads "Non Saldato"; any other number than 0 reads "Saldato".
    const double n = db::isNull(v) ? 0 : core::NumeroDaTesto(v);
    return n != 0 ? QStringLiteral("Saldato") : QStringLiteral("Non Saldato");
}

// The link rows of a customer joined to their bookings.
const QString kCollegamenti = QStringLiteral(
    " FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia AS a INNER JOIN TabellaPrenotazioniSpiaggia AS p"
    " ON a.IndicePrenotazioneAssociata = p.Indice WHERE a.IndiceCliente = ?");

// nearbyint follows the current rounding mode, by default to the nearest with halves to even:
// 0.125 gives 12.5, then 12, so 0.12, while 0.375 gives 37.5, then 38, so 0.38. std::round would
// give 0.13 for the first.
double ArrotondaPari(double valore) { return std::nearbyint(valore * 100.0) / 100.0; }

}  // namespace

RigheGriglia PrenotazioniDelCliente(int indiceCliente)
{
    if (indiceCliente == 0)
        return {};
    return LeggiRighe(QStringLiteral("SELECT a.IndiceCliente, p.Indice, p.NumeroPrenotazione, p.DataPrenotazione,"
                                     " p.Stato, p.TotaleAcconto, p.Totale, p.Saldato")
                          + kCollegamenti
                          + QStringLiteral(" ORDER BY p.DataPrenotazione DESC, p.NumeroPrenotazione DESC, a.Indice"),
                      {indiceCliente}, {Intero, Intero, Intero, Data, Testo, DueDecimali, DueDecimali, Pagamento});
}

QString FormattaTotaleCliente(double valore)
{
    // Rounding comes first so that the halves are settled here and not by the formatter.
    return core::FormattaConDecimali(ArrotondaPari(valore), 2) + QStringLiteral(" €");
}

TotaliCliente CalcolaTotaliCliente(std::optional<double> totale, double accontiNonSaldati, double totaliNonSaldati)
{
    TotaliCliente t;
    t.totale = totale ? FormattaTotaleCliente(*totale) : QStringLiteral("0,00 €");
    // For a total of 300 with unsettled bookings of 200 and deposits of 50 on them, 150 is still
    // to collect and 300 - 150 = 150 is collected. Deposits of settled bookings don't enter, as
    // those count as collected in full.
    const double daIncassare = totaliNonSaldati - accontiNonSaldati;
    t.daIncassare = FormattaTotaleCliente(daIncassare);
    t.incassato = FormattaTotaleCliente(core::NumeroDaTesto(t.totale) - daIncassare);
    return t;
}

TotaliCliente TotaliDelCliente(int indiceCliente)
{
    // Stays empty when the sum is Null, which is what SQL's Sum gives over no rows;
    // CalcolaTotaliCliente then shows "0,00 €".
    std::optional<double> totale;
    double acconti = 0;
    double totali = 0;
    core::Archivio a = core::Archivio::Apri();
    db::Recordset rs;
    if (core::Esegui([&] { rs = a->OpenRecordset(QStringLiteral("SELECT Sum(p.Totale)") + kCollegamenti, {indiceCliente}); })) {
        core::Esegui([&] {
            if (!rs.Eof() && !db::isNull(rs.Fields(0)))
                totale = rs.Fields(0).toDouble();
        });
    }
    // The same recordset serves the second query, so it is closed before it is opened again.
    core::Esegui([&] { rs.Close(); });
    if (core::Esegui([&] {
            rs = a->OpenRecordset(QStringLiteral("SELECT Sum(p.TotaleAcconto), Sum(p.Totale)") + kCollegamenti
                                      + QStringLiteral(" AND p.Saldato <> 1"),
                                  {indiceCliente});
        })) {
        core::Esegui([&] {
            if (!rs.Eof()) {
                // With no unsettled booking both sums are Null and count as 0, so nothing is left
                // to collect.
                acconti = db::nz(rs.Fields(0), 0.0).toDouble();
                totali = db::nz(rs.Fields(1), 0.0).toDouble();
            }
        });
    }
    core::Esegui([&] { rs.Close(); });
    a.Chiudi();
    return CalcolaTotaliCliente(totale, acconti, totali);
}

RigheGriglia PostiDellaPrenotazione(int indicePrenotazione)
{
    RigheGriglia righe = LeggiRighe(
        QStringLiteral("SELECT IndicePrenotazioneAssociata, Dal, Al, Descrizione, Numero, Settore, IndiceRiga"
                       " FROM TabellaMovimentiSpiaggia WHERE Tipo = 'PrenotazioneArticolo'"
                       " AND IndicePrenotazioneAssociata = ? ORDER BY Dal DESC, IndiceRiga"),
        {indicePrenotazione}, {Intero, Data, Data, Testo, Testo, Testo, Intero});
    // Adds the eighth column, the days with both ends counted: from 10/06 to 12/06 daysTo gives 2,
    // so 3 days, and a single day gives 1. The dates are parsed back from the texts just made; if
    // either is missing, the column stays empty but is still added, so every row has the same
    // length.
    for (QStringList& r : righe) {
        const QDate dal = core::DataDaTesto(r[1]);
        const QDate al = core::DataDaTesto(r[2]);
        r << (dal.isValid() && al.isValid() ? QString::number(dal.daysTo(al) + 1) : QString());
    }
    return righe;
}

RigheGriglia AttrezzatureDelPosto(int indicePrenotazione, int indiceTab)
{
    // indiceTab is matched with the IndiceRiga that PostiDellaPrenotazione returns in its seventh
    // column.
    return LeggiRighe(QStringLiteral("SELECT Dal, Al, Descrizione, Qta FROM TabellaMovimentiSpiaggia"
                                     " WHERE Tipo = 'Attrezzature' AND IndicePrenotazioneAssociata = ?"
                                     " AND ComponentePacchetto <> 1 AND IndiceTab = ? ORDER BY IndiceRiga, Indice"),
                      {indicePrenotazione, indiceTab}, {Data, Data, Testo, Numero});
}

RigheGriglia NominativiDellaPrenotazione(int indicePrenotazione)
{
    // Indice decides the order between names with the same NumeroRiga, so the list doesn't change
    // from one reading to the next.
    return LeggiRighe(QStringLiteral("SELECT Nominativo, RecapitoTel FROM TabellaNominativiAggiuntivi"
                                     " WHERE IndicePrenotazioneAssociata = ? AND Tipo <> 'INTESTATARIO'"
                                     " ORDER BY NumeroRiga, Indice"),
                      {indicePrenotazione}, {Testo, Testo});
}

std::optional<DatiGeneraliPrenotazione> DatiGeneraliDellaPrenotazione(int indicePrenotazione)
{
    std::optional<DatiGeneraliPrenotazione> dati;
    core::Archivio a = core::Archivio::Apri();
    db::Recordset rs;
    if (core::Esegui([&] {
            rs = a->OpenRecordset(
                QStringLiteral("SELECT Abbuono, Riferimento FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"),
                {indicePrenotazione});
        })) {
        core::Esegui([&] {
            // Both values are set in one step, so a failed read of either leaves the result empty,
            // as for a missing booking. A Null discount counts as 0 and a Null reference reads as
            // empty text.
            if (!rs.Eof())
                dati = DatiGeneraliPrenotazione{FormattaTotaleCliente(db::nz(rs.Fields(0), 0.0).toDouble()),
                                                Testo(rs.Fields(1))};
        });
    }
    core::Esegui([&] { rs.Close(); });
    a.Chiudi();
    return dati;
}

}  // namespace customers
