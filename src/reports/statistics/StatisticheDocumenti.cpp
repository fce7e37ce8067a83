#include "reports/statistics/StatisticheDocumenti.h"

#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"

#include <cmath>

namespace reports::statistics {

namespace {

constexpr int LunghezzaChiave = 50;

struct Condizioni {
    QString sql;
    db::Params parametri;
    void aggiungi(const QString& c, const db::Params& p = {})
    {
        sql += (sql.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + c;
        parametri += p;
    }
};

QString Giorno(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// The filter of the list (headers only) or of the row groupings (rows joined
// to their headers). Dates compare by their date part.
Condizioni Filtro(const FiltroDocumenti& f, bool righe)
{
    Condizioni c;
    if (!righe)
        c.aggiungi(QStringLiteral("Testate.NroDoc > 0"));
    const QString tipo = righe ? QStringLiteral("Righe.TipoDoc") : QStringLiteral("Testate.TipoDoc");
    for (const QString& t : f.tipiEsclusi)
        c.aggiungi(tipo + QStringLiteral(" <> ?"), {t});
    if (!f.ragSociale.isEmpty())
        c.aggiungi(QStringLiteral("Testate.RagSociale = ?"), {f.ragSociale});
    else if (righe)
        c.aggiungi(QStringLiteral("Testate.RagSociale IS NOT NULL"));
    if (f.daData.isValid())
        c.aggiungi(QStringLiteral("datevalue(Testate.DataDoc) >= ?"), {Giorno(f.daData)});
    if (f.aData.isValid())
        c.aggiungi(QStringLiteral("datevalue(Testate.DataDoc) <= ?"), {Giorno(f.aData)});
    if (righe && f.prezzoZero)
        c.aggiungi(QStringLiteral("Righe.Totale <> 0"));
    return c;
}

const QString JoinRighe = QStringLiteral(
    " FROM Righe LEFT JOIN Testate ON Righe.TipoDoc = Testate.TipoDoc AND Righe.DataDoc = Testate.DataDoc "
    "AND Righe.NroDoc = Testate.NroDoc");

// A value as the grid shows it; stored dates of a computed column come back as
// text and are shown as dates too.
QString Testo(const QVariant& v, bool data = false)
{
    if (data && !db::isNull(v)) {
        try {
            return ui::DisplayValue(QVariant(db::toDate(v)));
        } catch (const db::DbError&) {
        }
    }
    return ui::DisplayValue(v);
}

double Numero(const QVariant& v) { return db::isNull(v) ? 0.0 : db::toDouble(v); }

// A stored day ("yyyy-MM-dd" with a zero time) as the grid shows it, without
// going through a local date and time; any other value as Testo shows it.
QString TestoData(const db::Row& r, int i)
{
    const QString t = r.Text(i);
    const bool giorno = (t.size() == 10 || (t.size() == 19 && QStringView(t).mid(10) == u" 00:00:00"))
                        && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')
                        && QStringView(t).left(10) != u"1899-12-30";
    if (!giorno)
        return Testo(r.Fields(i), true);
    QString out(10, QLatin1Char('/'));
    const QChar* c = t.constData();
    out[0] = c[8], out[1] = c[9], out[3] = c[5], out[4] = c[6];
    for (int k = 0; k < 4; ++k)
        out[6 + k] = c[k];
    return out;
}

// Amount unless zero: an empty cell stays empty, a zero stays 0.
QString ImportoSeNonZero(const QVariant& v)
{
    if (db::isNull(v))
        return QString();
    const double x = db::toDouble(v);
    return x != 0 ? core::FormattaImporto(x) : ui::DisplayValue(v);
}

}  // namespace

double ArrotondaPari2(double valore)
{
    // The value to 15 significant digits first, so that 0.125 stored as
    // 0.12499999... is still a half.
    const double scalato = std::stod(QString::number(valore * 100, 'g', 15).toStdString());
    return std::nearbyint(scalato) / 100;
}

QStringList TipiDocumento(db::Database& d)
{
    QStringList tipi;
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT TipoDoc FROM Testate GROUP BY TipoDoc"));
    while (!rs.Eof()) {
        tipi << ui::DisplayValue(rs.Fields(0));
        rs.MoveNext();
    }
    return tipi;
}

namespace {

// The sums of the headers; the plain columns hold one document of the group
// (SQLite takes every plain column of an aggregate from the same row).
const QString ColonneSomme = QStringLiteral(
    "SELECT Testate.TipoDoc, Testate.DataDoc, Testate.NroDoc, Testate.RagSociale, "
    "Sum(imponibile), Sum(totale), Sum(ScontoVal), Sum(ScontoMerceVal) FROM Testate");

}  // namespace

TotaliDocumenti LeggiTotaliDocumenti(db::Database& d, const FiltroDocumenti& f)
{
    const Condizioni c = Filtro(f, false);
    db::Recordset rs = d.OpenRecordset(ColonneSomme + c.sql, c.parametri);
    TotaliDocumenti t;
    double imponibile = 0, totale = 0, sconto = 0, merce = 0;
    if (!rs.Eof()) {
        imponibile = Numero(rs.Fields(4));
        totale = Numero(rs.Fields(5));
        sconto = Numero(rs.Fields(6));
        merce = Numero(rs.Fields(7));
    }
    t.imponibileNetto = core::FormattaImporto(ArrotondaPari2(imponibile));
    t.totaleNetto = core::FormattaImporto(ArrotondaPari2(totale));
    t.sconto = core::FormattaImporto(sconto);
    t.scontoMerce = core::FormattaImporto(merce);
    return t;
}

Celle LeggiListaDocumenti(db::Database& d, const FiltroDocumenti& f, bool soloTotali, bool perCliente)
{
    const Condizioni c = Filtro(f, false);
    QString sql;
    if (!soloTotali)
        sql = QStringLiteral("SELECT TipoDoc, DataDoc, NroDoc, RagSociale, imponibile, totale, ScontoVal, ScontoMerceVal "
                             "FROM Testate")
              + c.sql + QStringLiteral(" ORDER BY TipoDoc, DataDoc, NroDoc");
    else
        sql = ColonneSomme + c.sql + (perCliente ? QStringLiteral(" GROUP BY Testate.RagSociale") : QString());
    Celle celle;
    d.ForEachRow(sql, c.parametri, [&celle](const db::Row& rs) {
        QStringList r;
        r.reserve(8);
        r << Testo(rs.Fields(0)) << TestoData(rs, 1) << Testo(rs.Fields(2)) << Testo(rs.Fields(3))
          << core::FormattaImporto(Numero(rs.Fields(4))) << core::FormattaImporto(Numero(rs.Fields(5)))
          << ImportoSeNonZero(rs.Fields(6)) << ImportoSeNonZero(rs.Fields(7));
        celle.push_back(std::move(r));
    });
    return celle;
}

Celle LeggiPerArticolo(db::Database& d, const FiltroDocumenti& f)
{
    const Condizioni c = Filtro(f, true);
    Celle celle;
    d.ForEachRow(
        QStringLiteral("SELECT Testate.RagSociale, Righe.TipoDoc, Righe.NroDoc, Righe.DataDoc, "
                       "Righe.Descrizione, Sum(Righe.Qta), Sum(Righe.Totale), Righe.Iva")
            + JoinRighe + c.sql + QStringLiteral(" GROUP BY Righe.Descrizione"),
        c.parametri, [&celle](const db::Row& rs) {
        const double qta = Numero(rs.Fields(5));
        const double totale = Numero(rs.Fields(6));
        QStringList r;
        r << Testo(rs.Fields(0)) << Testo(rs.Fields(1)) << Testo(rs.Fields(2)) << TestoData(rs, 3)
          << Testo(rs.Fields(4)) << Testo(rs.Fields(5))
          // A description whose quantities add up to 0 has no mean price.
          << (std::fabs(qta) < 1e-9 ? QString() : core::FormattaImporto(totale / qta)) << Testo(rs.Fields(7))
          << core::FormattaImporto(totale);
        celle.push_back(std::move(r));
    });
    return celle;
}

RisultatoPerIva LeggiPerIva(db::Database& d, const FiltroDocumenti& f)
{
    const Condizioni c = Filtro(f, true);
    RisultatoPerIva out;
    double imponibile = 0, lordo = 0;
    d.ForEachRow(
        QStringLiteral("SELECT Testate.RagSociale, Righe.TipoDoc, Righe.NroDoc, Righe.DataDoc, "
                       "Righe.Descrizione, Sum(Righe.Qta), Righe.Prezzo, Righe.Iva, Sum(Righe.Totale), "
                       "Sum(Righe.Totale + Righe.Totale * Righe.Iva / 100)")
            + JoinRighe + c.sql + QStringLiteral(" GROUP BY Righe.Iva"),
        c.parametri, [&](const db::Row& rs) {
        QStringList r;
        r << Testo(rs.Fields(0)) << Testo(rs.Fields(1)) << Testo(rs.Fields(2)) << TestoData(rs, 3)
          << Testo(rs.Fields(4)) << Testo(rs.Fields(5)) << Testo(rs.Fields(6)) << Testo(rs.Fields(7));
        const QString imp = core::FormattaImporto(Numero(rs.Fields(8)));
        const QString tot = core::FormattaImporto(Numero(rs.Fields(9)));
        imponibile += core::NumeroDaTesto(imp);
        lordo += core::NumeroDaTesto(tot);
        // The VAT of a rate from its taxable amount as shown.
        r << imp << tot << core::FormattaImporto(core::NumeroDaTesto(imp) * Numero(rs.Fields(7)) / 100);
        out.celle.push_back(std::move(r));
    });
    if (!out.celle.empty()) {
        out.imponibile = core::FormattaDecimali(imponibile, 2);
        out.totale = core::FormattaDecimali(lordo, 2);
    }
    return out;
}

QString ChiaveTipoDocumento(const QString& tipo)
{
    const QString chiave = QStringLiteral("Statistiche_DS_") + tipo;
    return chiave.size() > LunghezzaChiave ? QString() : chiave;
}

}  // namespace reports::statistics
