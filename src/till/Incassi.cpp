#include "till/Incassi.h"

#include "core/Errori.h"
#include "core/Numeri.h"
#include "core/StampaGenerica.h"

#include <cmath>

namespace till {

namespace {

QString DataCanonica(const QString& testo)
{
    const QDate d = core::DataDaTesto(testo);
    return d.isValid() ? core::TestoData(d) : QString();
}

QString Importo(const db::Value& v)
{
    const QString t = db::toText(db::nz(v, QString()));
    return core::NumeroDaTesto(t) == 0 ? QString() : t;
}

}  // namespace

QString QueryGenerale(const SelezioneIncassi& sel, db::Params& parametri)
{
    QString q;
    const QString dal = DataCanonica(sel.Dal);
    const QString al = DataCanonica(sel.Al);
    if (!dal.isEmpty()) {
        q += QStringLiteral(" and datevalue(TabellaMovimentiSoldi.data) >= datevalue( ? ) ");
        parametri << dal;
    }
    if (!al.isEmpty()) {
        q += QStringLiteral(" and datevalue(TabellaMovimentiSoldi.data) <= datevalue( ? ) ");
        parametri << al;
    }
    if (!sel.TipoRic.isEmpty()) {
        q += QStringLiteral(" and TabellaMovimentiSoldi.tipo = ? ");
        parametri << sel.TipoRic;
    }
    if (sel.direzione == SelezioneIncassi::SoloIngressi)
        q += QStringLiteral(" and TabellaMovimentiSoldi.ingressi <> 0 ");
    else if (sel.direzione == SelezioneIncassi::SoloUscite)
        q += QStringLiteral(" and TabellaMovimentiSoldi.uscite <> 0 ");
    return q;
}

std::vector<MovimentoElenco> LeggiMovimenti(db::Database& db, const SelezioneIncassi& sel)
{
    db::Params p;
    const QString sql =
        QStringLiteral(" SELECT Indice, IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, Data, Descrizione, "
                       "format(Uscite ,'0.00') AS U, format(Ingressi ,'0.00') AS I from TabellaMovimentiSoldi where indice > 0 ") +
        QueryGenerale(sel, p) + QStringLiteral(" Order by Data, Indice ");
    std::vector<MovimentoElenco> r;
    db::Recordset rs = db.OpenRecordset(sql, p);
    r.reserve(static_cast<size_t>(rs.RecordCount()));
    const auto testo = [&](int i) { return db::toText(db::nz(rs.Fields(i), QString())); };
    while (!rs.Eof()) {
        MovimentoElenco m;
        m.Indice = db::toLong(rs.Fields(0));
        m.IndiceMovimentoAssociato = testo(1);
        m.TipoMovimentoAssociato = testo(2);
        m.Tipo = testo(3);
        m.Data = testo(4);
        m.Descrizione = testo(5);
        m.Uscite = Importo(rs.Fields(6));
        m.Ingressi = Importo(rs.Fields(7));
        r.push_back(std::move(m));
        rs.MoveNext();
    }
    return r;
}

TotaliIncassi CalcolaTotaliIncassi(db::Database& db, const SelezioneIncassi& sel)
{
    TotaliIncassi t;
    const auto somma = [&](const QString& campo) {
        db::Params p;
        const QString sql = QStringLiteral("SELECT SUM(TabellaMovimentiSoldi.") + campo +
                            QStringLiteral(") AS SommaDiTotale FROM TabellaMovimentiSoldi where TabellaMovimentiSoldi.indice > 0 ") +
                            QueryGenerale(sel, p);
        db::Recordset rs = db.OpenRecordset(sql, p);
        const db::Value v = rs.Eof() ? db::Value() : rs.Fields(0);
        return db::isNull(v) ? QStringLiteral("0,00") : core::FormattaImporto(db::toDouble(v));
    };
    t.TotaleIngressi = somma(QStringLiteral("ingressi"));
    t.TotaleUscite = somma(QStringLiteral("uscite"));
    return t;
}

QStringList CategorieIncassi(db::Database& db)
{
    QStringList r;
    db::Recordset rs = db.OpenRecordset(QStringLiteral(" SELECT Tipo FROM TabellaMovimentiSoldi group by Tipo order by Tipo"));
    while (!rs.Eof()) {
        r << db::toText(db::nz(rs.Fields(0), QString()));
        rs.MoveNext();
    }
    return r;
}

RifiutoMovimento ControllaMovimento(const MovimentoManuale& m)
{
    if (!core::EData(m.Data))
        return {QStringLiteral("Attenzione, inserire una data al movimento!"), QStringLiteral("Data")};
    if (m.Descrizione.isEmpty())
        return {QStringLiteral("Attenzione, inserire una descrizione!"), QStringLiteral("Descrizione")};
    if (core::NumeroDaTesto(m.Ingressi) == 0 && core::NumeroDaTesto(m.Uscite) == 0)
        return {QStringLiteral("Attenzione, inserire un importo!"), QStringLiteral("Ingressi")};
    if (m.Tipo.size() > LunghezzaMassimaTesto)
        return {QStringLiteral("Attenzione, il tipo non può superare i 250 caratteri!"), QStringLiteral("Tipo")};
    if (m.Descrizione.size() > LunghezzaMassimaTesto)
        return {QStringLiteral("Attenzione, la descrizione non può superare i 250 caratteri!"), QStringLiteral("Descrizione")};
    return {};
}

bool EsisteMovimento(int indice)
{
    bool esiste = false;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(QStringLiteral("select Indice from TabellaMovimentiSoldi where indice = ?"), {indice});
        esiste = !rs.Eof();
    });
    return esiste;
}

bool SalvaMovimento(const MovimentoManuale& m, bool aggiorna)
{
    const int indice = static_cast<int>(core::Val(m.Indice));
    return core::Operazione::Esegui([&](core::Operazione& op) {
        db::Recordset rs;
        op.Scrivi([&] {
            rs = op.Db().OpenRecordset(QStringLiteral("select * from TabellaMovimentiSoldi where indice = ?"),
                                       {aggiorna ? indice : -1});
        });
        // A movement deleted meanwhile is added again.
        if (aggiorna && !rs.Eof())
            op.Scrivi([&] { rs.Edit(); });
        else
            op.Scrivi([&] { rs.AddNew(); });
        op.Scrivi([&] {
            rs.SetField(QStringLiteral("TipoMovimentoAssociato"), QStringLiteral("Manuale"));
            rs.SetField(QStringLiteral("Tipo"), m.Tipo);
            rs.SetField(QStringLiteral("Data"), core::DataDaTesto(m.Data).startOfDay());
            rs.SetField(QStringLiteral("Descrizione"), m.Descrizione);
            rs.SetField(QStringLiteral("Ingressi"), core::NumeroDaTesto(m.Ingressi));
            rs.SetField(QStringLiteral("Uscite"), core::NumeroDaTesto(m.Uscite));
        });
        op.Scrivi([&] { rs.Update(); });
        op.Leggi([&] { rs.Close(); });
    });
}

bool CancellaMovimento(int indice, bool* trovato)
{
    int n = 0;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        op.Scrivi([&] { n = op.Db().Execute(QStringLiteral("DELETE FROM TabellaMovimentiSoldi WHERE Indice = ?"), {indice}); });
    });
    if (trovato)
        *trovato = ok && n > 0;
    return ok;
}

bool CancellaMovimenti(const std::vector<int>& indici)
{
    return core::Operazione::Esegui([&](core::Operazione& op) {
        for (int i : indici)
            op.Scrivi([&] { op.Db().Execute(QStringLiteral("DELETE FROM TabellaMovimentiSoldi WHERE Indice = ?"), {i}); });
    });
}

QStringList RigheStampaIncassi(const std::vector<QStringList>& griglia, const std::vector<double>& larghezze,
                               const QString& tipoRic)
{
    QStringList righe;
    const QString regola(core::LunghezzaSeparatoreStampa, QLatin1Char('-'));
    const auto riga = [&](const QStringList& celle) {
        QString r;
        for (int c = 0; c < celle.size() && c < static_cast<int>(larghezze.size()); ++c) {
            if (larghezze[c] == 0)
                continue;
            const int n = static_cast<int>(std::floor(larghezze[c] / 95.0));
            r += core::CellaStampa(celle[c], n, c == 6 || c == 7);
        }
        return r;
    };
    if (!tipoRic.isEmpty())
        righe << (QStringLiteral("Tipo: ") + tipoRic).left(200);
    righe << regola;
    if (!griglia.empty())
        righe << riga(griglia[0]);
    righe << regola;
    for (size_t i = 1; i < griglia.size(); ++i)
        righe << riga(griglia[i]);
    righe << regola;
    return righe;
}

QString NumeroParametro(const QString& totale) { return core::TestoNumero(core::NumeroDaTesto(totale)); }

}  // namespace till
