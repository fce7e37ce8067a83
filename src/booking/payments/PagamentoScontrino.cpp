/*
 * Stores on a booking the payment made by a fiscal receipt, and takes it back when the receipt is
 * undone. ScriviPagamentoScontrino writes a deposit row with its cash movement, a settlement, or
 * both, and fills the PagamentoScontrino it was given with the header values it found and the ids
 * of the new rows. Both undo functions rely on that filled record, which Json and DaJson let
 * outlive the process. AnnullaPagamentoScontrino goes straight by the ids, while
 * AnnullaPagamentoScontrinoDopoModifica suits a booking changed since: it removes only what still
 * matches and returns a sentence on what went and what stays. Both work inside the operation the
 * caller passes.
 */
#include "booking/payments/PagamentoScontrino.h"

#include "booking/record/RegolePrenotazione.h"
#include "booking/record/ScritturaPrenotazione.h"
#include "core/Errori.h"
#include "core/MovimentiSoldi.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"

#include <QJsonObject>

namespace booking::payments {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// An empty or unreadable date becomes SQL null rather than an error, so a date that must be
// present has to be checked before it gets here.
db::Value DataOppureNull(const QString& testo)
{
    const QDate d = core::DataDaTesto(testo);
    return d.isValid() ? db::Value(d) : db::Value();
}

// Keeps null apart from empty text. The undo writes the earlier settlement texts back, and a
// column that was null must become null again.
std::optional<QString> TestoOppureNull(const db::Value& v)
{
    if (db::isNull(v))
        return std::nullopt;
    return db::toText(v);
}

db::Value Valore(const std::optional<QString>& t) { return t ? db::Value(*t) : db::Value(); }

QJsonValue JsonTesto(const std::optional<QString>& t) { return t ? QJsonValue(*t) : QJsonValue(QJsonValue::Null); }

// A missing key counts as null, the same as an explicit JSON null.
std::optional<QString> TestoDaJson(const QJsonValue& v)
{
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return v.toString();
}

// The header's deposit total: the sum of the deposit rows stored now.
void RicalcolaTotaleAcconto(core::Operazione& op, int indice)
{
    // The coalesce gives 0 when the booking has no deposit rows left, where a bare sum would give
    // null.
    op.Scrivi([&] {
        op.Db().Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET TotaleAcconto = (SELECT coalesce(sum(Dare), 0) "
                          "FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? AND Tipo = 'Acconto') "
                          "WHERE Indice = ?"),
                        {indice, indice});
    });
}

// The same, but `prima` while the header still holds `scritto`.
void RicalcolaTotaleAcconto(core::Operazione& op, int indice, double scritto, double prima)
{
    // The earlier total need not equal the sum of the rows. With a header at 50 over rows worth
    // 40, a receipt of 30 writes 70; undoing it finds 70 and restores 50. If the header holds
    // another figure by then, the sum of the remaining rows is stored instead. The deposit row
    // must already be deleted, or that sum would still include it.
    op.Scrivi([&] {
        op.Db().Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET TotaleAcconto = CASE WHEN TotaleAcconto = ? THEN ? "
                          "ELSE (SELECT coalesce(sum(Dare), 0) FROM TabellaMovimentiSpiaggia "
                          "WHERE IndicePrenotazioneAssociata = ? AND Tipo = 'Acconto') END WHERE Indice = ?"),
                        {scritto, prima, indice, indice});
    });
}

}  // namespace

// The keys must stay the same as those DaJson reads. The row ids and the "Prima" values are
// included because an undo working from the stored text has no other source for them.
QJsonObject PagamentoScontrino::Json() const
{
    QJsonObject o;
    o[S("prenotazione")] = prenotazione;
    o[S("data")] = data;
    o[S("descrizione")] = descrizione;
    o[S("importo")] = importo;
    o[S("tipoPagamento")] = tipoPagamento;
    o[S("salda")] = salda;
    o[S("saldatoInData")] = saldatoInData;
    o[S("descrizioneSaldo")] = descrizioneSaldo;
    o[S("tipoPagamentoSaldo")] = tipoPagamentoSaldo;
    o[S("rigaAcconto")] = rigaAcconto;
    o[S("movimento")] = movimento;
    o[S("testataCambiata")] = testataCambiata;
    o[S("saldatoPrima")] = saldatoPrima;
    o[S("saldatoInDataPrima")] = saldatoInDataPrima;
    o[S("descrizioneSaldoPrima")] = JsonTesto(descrizioneSaldoPrima);
    o[S("tipoPagamentoSaldoPrima")] = JsonTesto(tipoPagamentoSaldoPrima);
    o[S("totaleAccontoPrima")] = totaleAccontoPrima;
    o[S("totaleAccontoDopo")] = totaleAccontoDopo;
    return o;
}

// A missing or non-numeric booking id reads as 0 and rejects the whole record, since nothing could
// be undone without it. Other missing keys fall back to 0, false or empty text, and a row id of 0
// means there is no row to remove.
std::optional<PagamentoScontrino> PagamentoScontrino::DaJson(const QJsonObject& o)
{
    PagamentoScontrino p;
    p.prenotazione = o.value(S("prenotazione")).toInt();
    if (p.prenotazione <= 0)
        return std::nullopt;
    p.data = o.value(S("data")).toString();
    p.descrizione = o.value(S("descrizione")).toString();
    p.importo = o.value(S("importo")).toDouble();
    p.tipoPagamento = o.value(S("tipoPagamento")).toString();
    p.salda = o.value(S("salda")).toBool();
    p.saldatoInData = o.value(S("saldatoInData")).toString();
    p.descrizioneSaldo = o.value(S("descrizioneSaldo")).toString();
    p.tipoPagamentoSaldo = o.value(S("tipoPagamentoSaldo")).toString();
    p.rigaAcconto = o.value(S("rigaAcconto")).toInt();
    p.movimento = o.value(S("movimento")).toInt();
    p.testataCambiata = o.value(S("testataCambiata")).toBool();
    p.saldatoPrima = o.value(S("saldatoPrima")).toInt();
    p.saldatoInDataPrima = o.value(S("saldatoInDataPrima")).toString();
    p.descrizioneSaldoPrima = TestoDaJson(o.value(S("descrizioneSaldoPrima")));
    p.tipoPagamentoSaldoPrima = TestoDaJson(o.value(S("tipoPagamentoSaldoPrima")));
    p.totaleAccontoPrima = o.value(S("totaleAccontoPrima")).toDouble();
    p.totaleAccontoDopo = o.value(S("totaleAccontoDopo")).toDouble();
    return p;
}

namespace {

// The settlement put back, only while the header still holds the one
// written; whether it was.
int RiportaSaldo(core::Operazione& op, const PagamentoScontrino& p)
{
    int cambiate = 0;
    op.Scrivi([&] {
        db::Database& d = op.Db();
        // IS rather than = lets a null column be compared without dropping the row by accident. A
        // header settled again with another description or payment type does not match and is left
        // alone.
        d.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET Saldato = ?, SaldatoInData = ?, DescrizioneSaldo = ?, "
                    "TipoPagamentoSaldo = ? WHERE Indice = ? AND Saldato = 1 AND DescrizioneSaldo IS ? "
                    "AND TipoPagamentoSaldo IS ?"),
                  {p.saldatoPrima, DataOppureNull(p.saldatoInDataPrima), Valore(p.descrizioneSaldoPrima),
                   Valore(p.tipoPagamentoSaldoPrima), p.prenotazione, p.descrizioneSaldo, p.tipoPagamentoSaldo});
        // changes() reports on the latest write of the connection, so it must directly follow the
        // update. It gives 1 when the settlement was put back and 0 when the header no longer
        // matched.
        cambiate = db::toLong(db::nz(d.OpenRecordset(S("SELECT changes()")).Fields(0), 0));
    });
    return cambiate;
}

}  // namespace

// The argument is also an output: the caller must keep it after the call, because the undo needs
// the ids and earlier values set here. The returned fingerprint describes the booking with the
// payment already in it.
core::Impronta ScriviPagamentoScontrino(core::Operazione& op, PagamentoScontrino& p)
{
    db::Database& d = op.Db();
    const int indice = p.prenotazione;
    // Each run of the operation starts from what was given.
    p.rigaAcconto = 0;
    // An id left over from an earlier run would make the undo look for a row that run did not
    // keep.
    p.movimento = 0;
    p.testataCambiata = false;
    QString numero;
    QString dataPrenotazione;
    op.Scrivi([&] {
        // The header is read before anything is written, so the "Prima" fields hold the state the
        // undo goes back to. The number and date serve only the text of the cash movement.
        db::Recordset rs = d.OpenRecordset(
            S("SELECT NumeroPrenotazione, DataPrenotazione, Saldato, SaldatoInData, DescrizioneSaldo, "
              "TipoPagamentoSaldo, TotaleAcconto FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"),
            {indice});
        if (rs.Eof())
            throw db::DbError(db::err::Generic, S("prenotazione non trovata"));
        numero = QString::number(db::toLong(db::nz(rs.Fields(0), 0)));
        dataPrenotazione = db::isNull(rs.Fields(1)) ? QString() : core::TestoData(db::toDate(rs.Fields(1)).date());
        p.saldatoPrima = db::toLong(db::nz(rs.Fields(2), 0));
        p.saldatoInDataPrima = db::isNull(rs.Fields(3)) ? QString() : core::TestoData(db::toDate(rs.Fields(3)).date());
        p.descrizioneSaldoPrima = TestoOppureNull(rs.Fields(4));
        p.tipoPagamentoSaldoPrima = TestoOppureNull(rs.Fields(5));
        p.totaleAccontoPrima = db::toDouble(db::nz(rs.Fields(6), 0.0));
    });
    // An amount of 0 adds no deposit and no cash movement; the receipt may then only settle the
    // booking.
    if (p.importo != 0) {
        // Checked before the insert, because DataOppureNull would otherwise quietly store the
        // deposit with no date.
        if (!core::EData(p.data))
            op.Rifiuta(testi::DataAccontoErrata(p.data));
        op.Scrivi([&] {
            d.Execute(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, Data, Descrizione, "
                        "Dare, TipoPagamento) VALUES (?, 'Acconto', ?, ?, ?, ?)"),
                      {indice, DataOppureNull(p.data), p.descrizione, p.importo, p.tipoPagamento});
            // The highest Indice among this booking's deposits is taken as the row just added, so
            // this read has to stay right after the insert.
            db::Recordset rs = d.OpenRecordset(S("SELECT max(Indice) FROM TabellaMovimentiSpiaggia "
                                                 "WHERE IndicePrenotazioneAssociata = ? AND Tipo = 'Acconto'"),
                                               {indice});
            p.rigaAcconto = db::toLong(db::nz(rs.Fields(0), 0));
        });
        op.Scrivi([&] {
            // A false result is turned into an exception, so the deposit does not go on without
            // its cash movement.
            if (!core::RegistraMovimentoSoldi(indice, S("Acconto"), p.tipoPagamento, core::DataDaTesto(p.data),
                                              DescrizioneMovimentoAcconto(numero, dataPrenotazione, p.descrizione), 0,
                                              p.importo))
                throw db::DbError(db::err::Generic, S("movimento di cassa non registrato"));
            db::Recordset rs = d.OpenRecordset(S("SELECT max(Indice) FROM TabellaMovimentiSoldi "
                                                 "WHERE IndiceMovimentoAssociato = ? AND TipoMovimentoAssociato = 'Acconto'"),
                                               {indice});
            p.movimento = db::toLong(db::nz(rs.Fields(0), 0));
        });
        RicalcolaTotaleAcconto(op, indice);
        // The total is read back from the header because the undo compares it for exact equality;
        // a figure added up here could differ in its last digits.
        op.Scrivi([&] {
            db::Recordset rs =
                d.OpenRecordset(S("SELECT TotaleAcconto FROM TabellaPrenotazioniSpiaggia WHERE Indice = ?"), {indice});
            p.totaleAccontoDopo = rs.Eof() ? 0 : db::toDouble(db::nz(rs.Fields(0), 0.0));
        });
        p.testataCambiata = true;
    }
    if (p.salda) {
        op.Scrivi([&] {
            d.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET Saldato = 1, SaldatoInData = ?, DescrizioneSaldo = ?, "
                        "TipoPagamentoSaldo = ? WHERE Indice = ?"),
                      {DataOppureNull(p.saldatoInData), p.descrizioneSaldo, p.tipoPagamentoSaldo, indice});
        });
        p.testataCambiata = true;
    }
    // Taken last, so that it covers the deposit, the total and the settlement. Taken any earlier,
    // it would make this payment look like a later change to the booking.
    core::Impronta dopo;
    op.Scrivi([&] { dopo = ImprontaPrenotazione(d, indice); });
    return dopo;
}

// Meant for a booking still as the receipt left it: the rows are deleted by id without comparing
// their amounts. An id of 0 means that row was not written.
void AnnullaPagamentoScontrino(core::Operazione& op, const PagamentoScontrino& p)
{
    db::Database& d = op.Db();
    const int indice = p.prenotazione;
    if (p.rigaAcconto != 0)
        op.Scrivi([&] {
            // The booking and the type are matched along with the id, so a row that belongs
            // elsewhere is not deleted.
            d.Execute(S("DELETE FROM TabellaMovimentiSpiaggia WHERE Indice = ? AND IndicePrenotazioneAssociata = ? "
                        "AND Tipo = 'Acconto'"),
                      {p.rigaAcconto, indice});
        });
    if (p.movimento != 0)
        op.Scrivi([&] {
            d.Execute(S("DELETE FROM TabellaMovimentiSoldi WHERE Indice = ? AND IndiceMovimentoAssociato = ? "
                        "AND TipoMovimentoAssociato = 'Acconto'"),
                      {p.movimento, indice});
        });
    // The total as it was while it is the one written; else the sum of the rows left.
    if (p.rigaAcconto != 0) {
        RicalcolaTotaleAcconto(op, indice, p.totaleAccontoDopo, p.totaleAccontoPrima);
    }
    if (p.salda)
        RiportaSaldo(op, p);
}

// Only what can be recognised as this receipt's own is removed. The number is used solely in the
// returned text, to tell the operator which booking to correct by hand.
QString AnnullaPagamentoScontrinoDopoModifica(core::Operazione& op, const PagamentoScontrino& p, int numero)
{
    db::Database& d = op.Db();
    const int indice = p.prenotazione;
    const QString importo = core::FormattaImporto(p.importo);
    const auto conta = [&](const QString& sql, const db::Params& parametri) {
        int n = 0;
        op.Scrivi([&] { n = db::toLong(db::nz(d.OpenRecordset(sql, parametri).Fields(0), 0)); });
        return n;
    };
    QStringList tolti;
    QStringList restano;
    bool toltoQualcosa = false;
    if (p.importo != 0) {
        // A payment that also settles the booking is called the balance in the message, though it
        // is stored as a deposit row like the others.
        const QString pagamento = p.salda ? S("il saldo di € ") + importo : S("l'acconto di € ") + importo;
        // The deposit row as it was written, else one of its amount put back by a save.
        const int riga = conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE Indice = ? AND "
                                 "IndicePrenotazioneAssociata = ? AND Tipo = 'Acconto' AND abs(Dare - ?) < 0.005"),
                               {p.rigaAcconto, indice, p.importo});
        if (riga > 0) {
            op.Scrivi([&] { d.Execute(S("DELETE FROM TabellaMovimentiSpiaggia WHERE Indice = ?"), {p.rigaAcconto}); });
            tolti << pagamento;
            toltoQualcosa = true;
        } else if (conta(S("SELECT count(*) FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata = ? AND "
                           "Tipo = 'Acconto' AND abs(Dare - ?) < 0.005"),
                         {indice, p.importo})
                   > 0) {
            // A row of the same amount under another id may be a different deposit, so it is
            // reported and not deleted. The date and description shown are those of the receipt's
            // payment, not read from the row found.
            restano << S("l'acconto di € ") + importo + S(" del ") + p.data + S(" (\"") + p.descrizione + S("\")");
        }
        // The cash movement is looked for independently of the deposit row, as either may be gone
        // without the other. Amounts match within half a cent: 30.004 counts as 30, 30.01 does
        // not.
        const int movimento = conta(S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE Indice = ? AND "
                                      "IndiceMovimentoAssociato = ? AND TipoMovimentoAssociato = 'Acconto' AND "
                                      "abs(Ingressi - ?) < 0.005"),
                                    {p.movimento, indice, p.importo});
        if (movimento > 0) {
            op.Scrivi([&] { d.Execute(S("DELETE FROM TabellaMovimentiSoldi WHERE Indice = ?"), {p.movimento}); });
            tolti << (riga > 0 ? S("il suo movimento di cassa") : S("il movimento di cassa di € ") + importo);
            toltoQualcosa = true;
        } else if (conta(S("SELECT count(*) FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ? AND "
                           "TipoMovimentoAssociato = 'Acconto' AND abs(Ingressi - ?) < 0.005"),
                         {indice, p.importo})
                   > 0) {
            restano << S("il movimento di cassa di € ") + importo + S(" del ") + p.data;
        }
        // Here the total is always summed from the rows left. The earlier total is not restored,
        // because the deposits may have changed since it was read.
        if (toltoQualcosa)
            RicalcolaTotaleAcconto(op, indice);
    }
    bool saldoTolto = false;
    if (p.salda) {
        const int cambiate = RiportaSaldo(op, p);
        // If the booking was already settled before the receipt, restoring the header leaves it
        // settled, so the message must not say otherwise.
        saldoTolto = cambiate > 0 && p.saldatoPrima == 0;
        // No header was restored, yet the booking is still settled: the settlement now differs
        // from the one written here, so it is left for the operator. If it is no longer settled,
        // there is nothing to report.
        if (cambiate == 0 && conta(S("SELECT count(*) FROM TabellaPrenotazioniSpiaggia WHERE Indice = ? AND Saldato = 1"),
                                   {indice})
                                 > 0)
            restano << S("il saldo (la prenotazione risulta ancora saldata)");
    }
    QString t = S("la prenotazione è stata modificata da un altro computer dopo l'emissione");
    if (!tolti.isEmpty())
        t += S(", ma ") + tolti.join(S(" e ")) + (tolti.size() > 1 ? S(" sono stati rimossi") : S(" è stato rimosso"));
    if (saldoTolto)
        t += (tolti.isEmpty() ? S(", ma ") : S(" e ")) + S("la prenotazione non risulta più saldata");
    // Added only when something was left behind. With both the deposit and its movement removed,
    // the sentence ends after "sono stati rimossi".
    if (!restano.isEmpty())
        t += S("; restano nella prenotazione N° ") + QString::number(numero) + S(", da rimuovere a mano: ")
             + restano.join(S(", "));
    return t + S(".");
}

}  // namespace booking::payments
