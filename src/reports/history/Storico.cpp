#include "reports/history/Storico.h"

#include "core/Numeri.h"
#include "core/StampaGenerica.h"
#include "platform/db/Days.h"
#include "platform/db/RowText.h"
#include "platform/ui/Vb.h"

#include <sqlite3.h>

#include <cstring>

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

// The cells of a view as the grid shows them. The query reads the stored
// values forward-only and the texts are made here, each as the SQL text
// expression named beside its kind would give it (a long list reads much
// faster so than with the expressions in the query); a column's repeated
// texts (a day, an amount, a state) are made once.
enum class Forma {
    Campo,     // the value as SQLite's text
    Data,      // substr(x, 9, 2) || '/' || substr(x, 6, 2) || '/' || substr(x, 1, 4): "yyyy-MM-dd ..." read as dd/MM/yyyy
    Importo,   // replace(printf('%.2f', x), '.', ','); Null stays Null
    Iniziale,  // substr(x, 1, 1)
    Articolo,  // x || ' ' || y
};

struct Cella {
    Forma forma;
    const char* campo;
    const char* secondo = nullptr;  // Articolo's y
};

// SQLite's substr(x, inizio, quanti) of a text's UTF-8 bytes, by characters
// as SQLite counts them (a lead byte and the continuation bytes after it).
QByteArrayView Sottostringa(QByteArrayView t, int inizio, int quanti)
{
    auto salta = [&](qsizetype i) {
        if (static_cast<unsigned char>(t[i++]) >= 0xC0)
            while (i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80)
                ++i;
        return i;
    };
    qsizetype i = 0;
    for (int k = 1; k < inizio && i < t.size(); ++k)
        i = salta(i);
    qsizetype j = i;
    for (int k = 0; k < quanti && j < t.size(); ++k)
        j = salta(j);
    return t.sliced(i, j - i);
}

// The stored value's text as SQLite's string functions see it.
QByteArray TestoMemorizzato(const db::Row& r, int i, db::Row::Storage tipo)
{
    switch (tipo) {
    case db::Row::Storage::Text:
    case db::Row::Storage::Binary: {
        const QByteArrayView b = r.Bytes(i);
        return QByteArray::fromRawData(b.data(), b.size());
    }
    default: return r.Text(i).toUtf8();
    }
}

class LettoreCelle {
public:
    explicit LettoreCelle(const std::vector<Cella>& celle) : celle_(celle), testi_(celle.size()), importi_(celle.size())
    {
        int colonna = 0;
        for (const Cella& c : celle_) {
            colonne_.push_back(colonna);
            colonna += c.secondo ? 2 : 1;
        }
    }

    QString Elenco() const
    {
        QStringList campi;
        for (const Cella& c : celle_) {
            campi << S(c.campo);
            if (c.secondo)
                campi << S(c.secondo);
        }
        return campi.join(S(", "));
    }

    QString Testo(const db::Row& r, size_t cella)
    {
        const Cella& c = celle_[cella];
        const int i = colonne_[cella];
        const db::Row::Storage tipo = r.StorageOf(i);
        if (tipo == db::Row::Storage::Null)
            return QString();
        db::RepeatedTexts<QByteArray>& testi = testi_[cella];
        switch (c.forma) {
        case Forma::Campo:
            if (tipo == db::Row::Storage::Text)
                return testi.text(r.Bytes(i));
            if (tipo == db::Row::Storage::Integer) {
                // SQLite's text of a whole number is its decimal digits.
                const qint64 n = r.Integer(i);
                return importi_[cella].text(static_cast<quint64>(n), [&] { return QString::number(n); });
            }
            return r.Text(i);
        case Forma::Data: {
            const QByteArray t = TestoMemorizzato(r, i, tipo);
            return testi.text(t, [&] {
                QByteArray d;
                d.reserve(10);
                d.append(Sottostringa(t, 9, 2)).append('/').append(Sottostringa(t, 6, 2)).append('/').append(
                    Sottostringa(t, 1, 4));
                return QString::fromUtf8(d);
            });
        }
        case Forma::Importo: {
            // printf('%.2f') of the stored number, by the engine's own formatting.
            const double v = tipo == db::Row::Storage::Integer ? static_cast<double>(r.Integer(i))
                             : tipo == db::Row::Storage::Real  ? r.Real(i)
                                                               : TestoMemorizzato(r, i, tipo).toDouble();
            quint64 bit = 0;
            std::memcpy(&bit, &v, sizeof bit);
            return importi_[cella].text(bit, [&] {
                char b[400];
                sqlite3_snprintf(sizeof b, b, "%.2f", v);
                QString t = QString::fromLatin1(b);
                t.replace(QLatin1Char('.'), QLatin1Char(','));
                return t;
            });
        }
        case Forma::Iniziale: {
            const QByteArray t = TestoMemorizzato(r, i, tipo);
            const QByteArrayView v = Sottostringa(t, 1, 1);
            return testi.text(QByteArray::fromRawData(v.data(), v.size()),
                              [&] { return QString::fromUtf8(v.data(), v.size()); });
        }
        case Forma::Articolo: {
            const db::Row::Storage secondo = r.StorageOf(i + 1);
            if (secondo == db::Row::Storage::Null)
                return QString();
            QByteArray t = TestoMemorizzato(r, i, tipo);
            t.append(' ').append(TestoMemorizzato(r, i + 1, secondo));
            return testi.text(t, [&] { return QString::fromUtf8(t); });
        }
        }
        return QString();
    }

private:
    const std::vector<Cella>& celle_;
    std::vector<int> colonne_;
    std::vector<db::RepeatedTexts<QByteArray>> testi_;
    std::vector<db::RepeatedTexts<quint64>> importi_;  // by a number's bits
};

std::vector<QStringList> Leggi(db::Database& d, const std::vector<Cella>& celle, const QString& resto,
                               const db::Params& valori)
{
    std::vector<QStringList> righe;
    const size_t n = celle.size();
    LettoreCelle lettore(celle);
    d.ForEachRow(S("SELECT ") + lettore.Elenco() + resto, valori, [&](const db::Row& r) {
        QStringList c;
        c.reserve(static_cast<qsizetype>(n));
        for (size_t i = 0; i < n; ++i)
            c << lettore.Testo(r, i);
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
    static const std::vector<Cella> celle = {
        {Forma::Campo, "TabellaPrenotazioniSpiaggia.Indice"},
        {Forma::Campo, "TabellaPrenotazioniSpiaggia.NumeroPrenotazione"},
        {Forma::Data, "TabellaPrenotazioniSpiaggia.DataPrenotazione"},
        {Forma::Importo, "TabellaPrenotazioniSpiaggia.TotaleAcconto"},
        {Forma::Importo, "TabellaPrenotazioniSpiaggia.Totale"},
        {Forma::Iniziale, "TabellaPrenotazioniSpiaggia.Stato"},
        {Forma::Campo, "TabellaPrenotazioniSpiaggia.RagSocialeClienteIntestatario"},
        {Forma::Campo, "TabellaPrenotazioniSpiaggia.CellulareClienteIntestatario"},
        {Forma::Campo, "TabellaPrenotazioniSpiaggia.TelefonoClienteIntestatario"},
        {Forma::Articolo, "TabellaMovimentiSpiaggia.Descrizione", "TabellaMovimentiSpiaggia.Numero"},
        {Forma::Campo, "TabellaPrenotazioniSpiaggia.Saldato"},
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
    static const std::vector<Cella> celle = {
        {Forma::Campo, "TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata"},
        {Forma::Articolo, "TabellaMovimentiSpiaggia.Descrizione", "TabellaMovimentiSpiaggia.Numero"},
        {Forma::Campo, "TabellaPrenotazioniSpiaggia.NumeroPrenotazione"},
        {Forma::Data, "TabellaPrenotazioniSpiaggia.DataPrenotazione"},
        {Forma::Importo, "TabellaPrenotazioniSpiaggia.TotaleAcconto"},
        {Forma::Importo, "TabellaPrenotazioniSpiaggia.Totale"},
        {Forma::Data, "TabellaMovimentiSpiaggia.Dal"},
        {Forma::Data, "TabellaMovimentiSpiaggia.Al"},
        {Forma::Campo, "TabellaPrenotazioniSpiaggia.RagSocialeClienteIntestatario"},
        {Forma::Campo, "TabellaPrenotazioniSpiaggia.CellulareClienteIntestatario"},
        {Forma::Campo, "TabellaPrenotazioniSpiaggia.TelefonoClienteIntestatario"},
        {Forma::Campo, "TabellaPrenotazioniSpiaggia.Saldato"},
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
    // The stored flag's two texts, without reading them as numbers.
    if (valore == QLatin1String("0"))
        return S("No");
    if (valore == QLatin1String("1"))
        return S("Si");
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
