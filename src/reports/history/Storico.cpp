#include "reports/history/Storico.h"

#include "core/Numeri.h"
#include "core/StampaGenerica.h"
#include "platform/db/Days.h"
#include "platform/db/RowText.h"
#include "platform/ui/Vb.h"

namespace reports::history {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

double Somma(db::Recordset& rs, int campo)
{
    if (rs.Eof())
        return 0;
    const QVariant v = rs.Fields(campo);
    return v.isNull() ? 0 : v.toDouble();
}

// The cells of a view as the grid shows them, computed by the query and
// read forward-only as texts (a long list reads much faster so).
// Dates are stored as "yyyy-MM-dd HH:mm:ss".
QString Data(const char* campo)
{
    return S("substr(%1, 9, 2) || '/' || substr(%1, 6, 2) || '/' || substr(%1, 1, 4)").arg(S(campo));
}
QString Importo(const char* campo)
{
    return S("CASE WHEN %1 IS NULL THEN NULL ELSE replace(printf('%.2f', %1), '.', ',') END").arg(S(campo));
}
QString Campo(const char* campo) { return S(campo); }

std::vector<QStringList> Leggi(db::Database& d, const QStringList& celle, const QString& resto,
                               const db::Params& valori)
{
    std::vector<QStringList> righe;
    const int n = static_cast<int>(celle.size());
    // A column's repeated texts (a day, an amount, a state) are made once.
    std::vector<db::RepeatedTexts<QByteArray>> testi(static_cast<size_t>(n));
    d.ForEachRow(S("SELECT ") + celle.join(S(", ")) + resto, valori, [&](const db::Row& r) {
        QStringList c;
        c.reserve(n);
        for (int i = 0; i < n; ++i) {
            switch (r.StorageOf(i)) {
            case db::Row::Storage::Null: c << QString(); break;
            case db::Row::Storage::Text: c << testi[static_cast<size_t>(i)].text(r.Bytes(i)); break;
            default: c << r.Text(i); break;
            }
        }
        righe.push_back(std::move(c));
    });
    return righe;
}

void Grassetto(RigaVista& r, std::initializer_list<int> colonne)
{
    for (int c : colonne)
        r.grassetto |= 1u << c;
}

void Svuota(RigaVista& r, std::initializer_list<int> colonne)
{
    for (int c : colonne)
        if (c < r.celle.size())
            r.celle[c].clear();
}

}  // namespace

QString CondizioniFiltro(const FiltroStorico& f, db::Params& valori)
{
    QString s;
    // By day on the stored text, so that the date's index serves the bounds.
    if (f.dal.isValid()) {
        s += S(" AND TabellaPrenotazioniSpiaggia.DataPrenotazione >= ?");
        valori << db::dayBound(f.dal);
    }
    if (f.al.isValid()) {
        s += S(" AND TabellaPrenotazioniSpiaggia.DataPrenotazione < ?");
        valori << db::dayBound(f.al.addDays(1));
    }
    if (f.anno != 0) {
        s += S(" AND TabellaPrenotazioniSpiaggia.AnnoDiRiferimento = ?");
        valori << f.anno;
    }
    if (!f.stato.isEmpty()) {
        s += S(" AND TabellaPrenotazioniSpiaggia.Stato = ?");
        valori << f.stato;
    }
    switch (f.pagamento) {
    case Pagamento::Saldate:
        s += S(" AND TabellaPrenotazioniSpiaggia.Saldato = 1");
        break;
    case Pagamento::NonSaldate:
        s += S(" AND TabellaPrenotazioniSpiaggia.Saldato = 0");
        break;
    case Pagamento::Acconto:
        s += S(" AND TabellaPrenotazioniSpiaggia.Saldato = 0 AND TabellaPrenotazioniSpiaggia.TotaleAcconto <> 0");
        break;
    case Pagamento::Tutte:
        break;
    }
    if (f.daConfermare)
        s += S(" AND TabellaPrenotazioniSpiaggia.PrenotazioneDaConfermare = 1");
    if (!f.ragSociale.trimmed().isEmpty()) {
        s += S(" AND TabellaPrenotazioniSpiaggia.RagSocialeClienteIntestatario = ? COLLATE ONDARIS_NOCASE");
        valori << f.ragSociale;
    }
    if (f.indiceCliente != 0) {
        s += S(" AND TabellaPrenotazioniSpiaggia.IndiceClienteIntestatario = ?");
        valori << f.indiceCliente;
    }
    return s;
}

TotaliStorico CalcolaTotali(db::Database& d, const FiltroStorico& f)
{
    TotaliStorico t;
    {
        db::Params v;
        const QString sql = S("SELECT SUM(TabellaPrenotazioniSpiaggia.Totale) FROM TabellaPrenotazioniSpiaggia"
                              " WHERE TabellaPrenotazioniSpiaggia.Indice > 0")
                            + CondizioniFiltro(f, v);
        db::Recordset rs = d.OpenRecordset(sql, v);
        t.totale = Somma(rs, 0);
    }
    db::Params v;
    const QString sql = S("SELECT SUM(TabellaPrenotazioniSpiaggia.TotaleAcconto), SUM(TabellaPrenotazioniSpiaggia.Totale)"
                          " FROM TabellaPrenotazioniSpiaggia WHERE TabellaPrenotazioniSpiaggia.Saldato <> 1")
                        + CondizioniFiltro(f, v);
    db::Recordset rs = d.OpenRecordset(sql, v);
    const double acconti = Somma(rs, 0);
    const double totaleNonSaldate = Somma(rs, 1);
    t.daIncassare = totaleNonSaldate - acconti;
    t.incassato = t.totale - t.daIncassare;
    return t;
}

std::vector<int> AnniDiRiferimento(db::Database& d)
{
    std::vector<int> anni;
    db::Recordset rs = d.OpenRecordset(
        S("SELECT AnnoDiRiferimento FROM TabellaPrenotazioniSpiaggia GROUP BY AnnoDiRiferimento"
          " ORDER BY AnnoDiRiferimento DESC"));
    for (; !rs.Eof(); rs.MoveNext())
        if (!rs.Fields(0).isNull())
            anni.push_back(rs.Fields(0).toInt());
    return anni;
}

QStringList NomiIntestatari(db::Database& d, const QString& da, int anno)
{
    QStringList nomi;
    db::Recordset rs = d.OpenRecordset(
        S("SELECT RagSocialeClienteIntestatario FROM TabellaPrenotazioniSpiaggia"
          " WHERE RagSocialeClienteIntestatario >= ? COLLATE ONDARIS_NOCASE AND AnnoDiRiferimento = ?"
          " AND RagSocialeClienteIntestatario <> ''"
          " GROUP BY RagSocialeClienteIntestatario COLLATE ONDARIS_NOCASE"
          " ORDER BY RagSocialeClienteIntestatario COLLATE ONDARIS_NOCASE LIMIT 99"),
        {da, anno});
    for (; !rs.Eof(); rs.MoveNext())
        nomi << rs.Fields(0).toString();
    return nomi;
}

const std::vector<ColonnaVista>& ColonneVistaPrenotazioni()
{
    static const std::vector<ColonnaVista> c = {
        {S("Indice"), 0, -1},
        {S("N°"), 600, ui::flexAlignLeftCenter},
        {S("Data Pren."), 1100, -1},
        {S("Acconto"), 900, ui::flexAlignRightBottom},
        {S("Totale"), 1000, ui::flexAlignRightBottom},
        {S("S"), 220, ui::flexAlignCenterCenter},
        {S("Ragione Sociale"), 2300, -1},
        {S("Cellulare"), 1300, -1},
        {S("Telefono"), 1300, -1},
        {S("Articoli"), 3200, -1},
        {S("Pag."), 500, ui::flexAlignCenterBottom},
    };
    return c;
}

const std::vector<ColonnaVista>& ColonneVistaArticoli()
{
    static const std::vector<ColonnaVista> c = {
        {S("IndicePrenotazioneAssociata"), 0, -1},
        {S("Articolo"), 2500, -1},
        {S("N°"), 600, ui::flexAlignLeftCenter},
        {S("Data Pren."), 1100, -1},
        {S("Acconto"), 800, ui::flexAlignRightBottom},
        {S("Totale"), 1000, ui::flexAlignRightBottom},
        {S("Dal"), 1100, -1},
        {S("Al"), 1100, -1},
        {S("Ragione Sociale"), 2000, -1},
        {S("Cellulare"), 1200, -1},
        {S("Telefono"), 1200, -1},
        {S("Pag."), 500, ui::flexAlignCenterBottom},
    };
    return c;
}

std::vector<QStringList> LeggiVistaPrenotazioni(db::Database& d, const FiltroStorico& f)
{
    const QStringList celle = {
        Campo("TabellaPrenotazioniSpiaggia.Indice"),
        Campo("TabellaPrenotazioniSpiaggia.NumeroPrenotazione"),
        Data("TabellaPrenotazioniSpiaggia.DataPrenotazione"),
        Importo("TabellaPrenotazioniSpiaggia.TotaleAcconto"),
        Importo("TabellaPrenotazioniSpiaggia.Totale"),
        Campo("substr(TabellaPrenotazioniSpiaggia.Stato, 1, 1)"),
        Campo("TabellaPrenotazioniSpiaggia.RagSocialeClienteIntestatario"),
        Campo("TabellaPrenotazioniSpiaggia.CellulareClienteIntestatario"),
        Campo("TabellaPrenotazioniSpiaggia.TelefonoClienteIntestatario"),
        Campo("TabellaMovimentiSpiaggia.Descrizione || ' ' || TabellaMovimentiSpiaggia.Numero"),
        Campo("TabellaPrenotazioniSpiaggia.Saldato"),
    };
    db::Params v;
    const QString resto =
        S(" FROM TabellaPrenotazioniSpiaggia INNER JOIN TabellaMovimentiSpiaggia"
          " ON TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata = TabellaPrenotazioniSpiaggia.Indice"
          " WHERE TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo'")
        + CondizioniFiltro(f, v)
        + S(" ORDER BY TabellaPrenotazioniSpiaggia.DataPrenotazione DESC, TabellaPrenotazioniSpiaggia.NumeroPrenotazione,"
            " TabellaPrenotazioniSpiaggia.Indice, TabellaMovimentiSpiaggia.Indice");
    return Leggi(d, celle, resto, v);
}

std::vector<QStringList> LeggiVistaArticoli(db::Database& d, const FiltroStorico& f)
{
    const QStringList celle = {
        Campo("TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata"),
        Campo("TabellaMovimentiSpiaggia.Descrizione || ' ' || TabellaMovimentiSpiaggia.Numero"),
        Campo("TabellaPrenotazioniSpiaggia.NumeroPrenotazione"),
        Data("TabellaPrenotazioniSpiaggia.DataPrenotazione"),
        Importo("TabellaPrenotazioniSpiaggia.TotaleAcconto"),
        Importo("TabellaPrenotazioniSpiaggia.Totale"),
        Data("TabellaMovimentiSpiaggia.Dal"),
        Data("TabellaMovimentiSpiaggia.Al"),
        Campo("TabellaPrenotazioniSpiaggia.RagSocialeClienteIntestatario"),
        Campo("TabellaPrenotazioniSpiaggia.CellulareClienteIntestatario"),
        Campo("TabellaPrenotazioniSpiaggia.TelefonoClienteIntestatario"),
        Campo("TabellaPrenotazioniSpiaggia.Saldato"),
    };
    db::Params v;
    const QString resto =
        S(" FROM TabellaMovimentiSpiaggia INNER JOIN TabellaPrenotazioniSpiaggia"
          " ON TabellaPrenotazioniSpiaggia.Indice = TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata"
          " WHERE TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo'")
        + CondizioniFiltro(f, v)
        + S(" ORDER BY TabellaMovimentiSpiaggia.Descrizione, val(TabellaMovimentiSpiaggia.Numero),"
            " TabellaMovimentiSpiaggia.Numero, TabellaMovimentiSpiaggia.Dal, TabellaMovimentiSpiaggia.Indice");
    return Leggi(d, celle, resto, v);
}

QString TestoSaldato(const QString& valore)
{
    return core::NumeroDaTesto(valore) != 0 ? S("Si") : S("No");
}

QString ImportoVista(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    return QString::number(v.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

std::vector<RigaVista> ComponiVistaPrenotazioni(std::vector<QStringList> righe)
{
    std::vector<RigaVista> out;
    out.reserve(righe.size());
    QString precedente;
    bool primo = true;
    bool ombra = false;
    for (QStringList& celle : righe) {
        RigaVista r{std::move(celle)};
        const QString indice = r.celle.value(0);
        const bool nuova = primo || indice != precedente;
        primo = false;
        if (nuova) {
            precedente = indice;
            ombra = !ombra;
            Grassetto(r, {1, 2, 3, 4, 5, 10});
            if (r.celle.size() > 10)
                r.celle[10] = TestoSaldato(r.celle[10]);
        } else {
            Svuota(r, {1, 2, 3, 4, 5, 6, 7, 8, 10});
        }
        r.ombreggiata = ombra;
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<RigaVista> ComponiVistaArticoli(std::vector<QStringList> righe)
{
    std::vector<RigaVista> out;
    out.reserve(righe.size());
    QString prenotazione, posto;
    bool primo = true;
    bool ombra = false;
    for (QStringList& celle : righe) {
        RigaVista r{std::move(celle)};
        const QString indice = r.celle.value(0);
        if (primo || indice != prenotazione) {
            prenotazione = indice;
            ombra = !ombra;
            Grassetto(r, {1, 2, 3, 4, 5, 11});
            if (r.celle.size() > 11)
                r.celle[11] = TestoSaldato(r.celle[11]);
        } else {
            Svuota(r, {2, 3, 4, 5, 11});
        }
        const QString p = r.celle.value(1);
        if (!primo && p == posto) {
            Svuota(r, {1});
            r.grassetto &= ~(1u << 1);
        } else {
            posto = p;
            Grassetto(r, {1});
        }
        primo = false;
        r.ombreggiata = ombra;
        out.push_back(std::move(r));
    }
    return out;
}

QStringList RigheStampaStorico(const DatiStampaStorico& s)
{
    QStringList linee;
    linee << S("Data di Stampa: ") + s.oggi.toString(S("dd/MM/yyyy"));
    linee << QString();
    switch (s.pagamento) {
    case Pagamento::Saldate:
        linee << S("Prenotazioni Saldate");
        break;
    case Pagamento::NonSaldate:
        linee << S("Prenotazioni Non Saldate");
        break;
    case Pagamento::Acconto:
        linee << S("Prenotazioni Non Saldate con Acconto");
        break;
    case Pagamento::Tutte:
        break;
    }
    if (!s.codiceAnagrafica.trimmed().isEmpty())
        linee << S("Cod.: ") + s.codiceAnagrafica + S(" - Ragione Sociale: ") + s.ragSociale.trimmed();
    else if (!s.ragSociale.trimmed().isEmpty())
        linee << S("Ragione Sociale: ") + s.ragSociale.trimmed();
    if (core::NumeroDaTesto(s.daIncassare) != 0 || core::NumeroDaTesto(s.incassato) != 0
        || core::NumeroDaTesto(s.totale) != 0)
        linee << S("Da incassare: € ") + s.daIncassare + S(" - Incassato: € ") + s.incassato + S(" - Totale: € ")
                     + s.totale;
    linee << core::SeparatoreStampa();

    std::vector<core::ColonnaStampa> colonne;
    for (size_t c = 0; c < s.larghezze.size(); ++c) {
        core::ColonnaStampa col;
        col.caratteri = core::CaratteriColonna(s.larghezze[c]);
        col.destra = !(c < s.allineamenti.size() && s.allineamenti[c] == ui::flexAlignLeftCenter);
        colonne.push_back(col);
    }
    linee << core::RigheGrigliaStampa(s.righe, colonne);
    return linee;
}

}  // namespace reports::history
