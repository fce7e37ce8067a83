#include "reports/statistics/StatisticheDocumenti.h"

#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"

#include <array>
#include <cmath>
#include <map>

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

namespace {

// The row groupings are summed here, in one pass over the joined rows: the
// few groups of a large archive need no sort of all its rows. Groups follow
// the engine's order (Null first, then numbers, then texts without regard to
// the case of plain letters), and sums skip Nulls as the engine's Sum does.
struct ChiaveGruppo {
    int classe = 0;  // 0 Null, 1 number, 2 text
    double numero = 0;
    QByteArray testo;  // text with its plain letters in lower case
    bool operator<(const ChiaveGruppo& o) const
    {
        if (classe != o.classe)
            return classe < o.classe;
        if (classe == 1)
            return numero < o.numero;
        return testo < o.testo;
    }
};

ChiaveGruppo Chiave(const QVariant& v)
{
    ChiaveGruppo k;
    if (db::isNull(v))
        return k;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        k.classe = 1;
        k.numero = v.toDouble();
        return k;
    default:
        k.classe = 2;
        k.testo = v.toString().toUtf8();
        for (char& c : k.testo)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return k;
    }
}

struct Somma {
    double valore = 0;
    bool vuota = true;
    void aggiungi(const QVariant& v)
    {
        if (db::isNull(v))
            return;
        valore += db::toDouble(v);
        vuota = false;
    }
    QVariant risultato() const { return vuota ? QVariant() : QVariant(valore); }
};

struct Gruppo {
    std::array<QVariant, 7> colonne;  // the plain columns, from the group's last row (the day as shown)
    Somma qta, totale, lordo;
};

// Columns of the scan: RagSociale, TipoDoc, NroDoc, DataDoc, Descrizione,
// Prezzo, Iva, Qta, Totale.
std::map<ChiaveGruppo, Gruppo> Raggruppa(db::Database& d, const FiltroDocumenti& f, int colonnaChiave)
{
    const Condizioni c = Filtro(f, true);
    std::map<ChiaveGruppo, Gruppo> gruppi;
    d.ForEachRow(QStringLiteral("SELECT Testate.RagSociale, Righe.TipoDoc, Righe.NroDoc, Righe.DataDoc, "
                                "Righe.Descrizione, Righe.Prezzo, Righe.Iva, Righe.Qta, Righe.Totale")
                     + JoinRighe + c.sql,
                 c.parametri, [&](const db::Row& rs) {
                     Gruppo& g = gruppi[Chiave(rs.Fields(colonnaChiave))];
                     for (int i = 0; i < 7; ++i)
                         g.colonne[size_t(i)] = i == 3 ? QVariant(TestoData(rs, 3)) : rs.Fields(i);
                     const QVariant iva = g.colonne[6];
                     const QVariant totale = rs.Fields(8);
                     g.qta.aggiungi(rs.Fields(7));
                     g.totale.aggiungi(totale);
                     if (!db::isNull(totale) && !db::isNull(iva)) {
                         const double t = db::toDouble(totale);
                         g.lordo.aggiungi(t + t * db::toDouble(iva) / 100);
                     }
                 });
    return gruppi;
}

}  // namespace

Celle LeggiPerArticolo(db::Database& d, const FiltroDocumenti& f)
{
    Celle celle;
    for (const auto& [chiave, g] : Raggruppa(d, f, 4)) {
        const QVariant qta = g.qta.risultato();
        const double totale = Numero(g.totale.risultato());
        const double q = Numero(qta);
        QStringList r;
        r << Testo(g.colonne[0]) << Testo(g.colonne[1]) << Testo(g.colonne[2]) << g.colonne[3].toString()
          << Testo(g.colonne[4]) << Testo(qta)
          // A description whose quantities add up to 0 has no mean price.
          << (std::fabs(q) < 1e-9 ? QString() : core::FormattaImporto(totale / q)) << Testo(g.colonne[6])
          << core::FormattaImporto(totale);
        celle.push_back(std::move(r));
    }
    return celle;
}

RisultatoPerIva LeggiPerIva(db::Database& d, const FiltroDocumenti& f)
{
    RisultatoPerIva out;
    double imponibile = 0, lordo = 0;
    for (const auto& [chiave, g] : Raggruppa(d, f, 6)) {
        QStringList r;
        r << Testo(g.colonne[0]) << Testo(g.colonne[1]) << Testo(g.colonne[2]) << g.colonne[3].toString()
          << Testo(g.colonne[4]) << Testo(g.qta.risultato()) << Testo(g.colonne[5]) << Testo(g.colonne[6]);
        const QString imp = core::FormattaImporto(Numero(g.totale.risultato()));
        const QString tot = core::FormattaImporto(Numero(g.lordo.risultato()));
        imponibile += core::NumeroDaTesto(imp);
        lordo += core::NumeroDaTesto(tot);
        // The VAT of a rate from its taxable amount as shown.
        r << imp << tot << core::FormattaImporto(core::NumeroDaTesto(imp) * Numero(g.colonne[6]) / 100);
        out.celle.push_back(std::move(r));
    }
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
