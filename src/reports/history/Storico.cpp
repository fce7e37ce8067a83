#include "reports/history/Storico.h"

#include "core/Numeri.h"
#include "core/StampaGenerica.h"
#include "platform/db/Days.h"
#include "platform/db/RowText.h"
#include "platform/ui/Vb.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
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

// Writes each cell of a row into the view as the bytes of the text it shows
// (an amount as its number), without making a text.
class LettoreCelle {
public:
    explicit LettoreCelle(const std::vector<Cella>& celle) : celle_(celle)
    {
        int colonna = 0;
        for (const Cella& c : celle_) {
            colonne_.push_back(colonna);
            colonna += c.secondo ? 2 : 1;
        }
    }

    // The query's column of a cell (its first), and how many the cells read.
    int Campo(size_t cella) const { return colonne_[cella]; }
    int Campi() const { return celle_.empty() ? 0 : colonne_.back() + (celle_.back().secondo ? 2 : 1); }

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

    // The columns whose cells hold an amount.
    std::vector<unsigned char> Importi() const
    {
        std::vector<unsigned char> importi;
        for (const Cella& c : celle_)
            importi.push_back(c.forma == Forma::Importo);
        return importi;
    }

    // Appends the cell's bytes to `dati`; nothing for Null.
    void Scrivi(const db::Row& r, size_t cella, QByteArray& dati) const
    {
        const Cella& c = celle_[cella];
        const int i = colonne_[cella];
        const db::Row::Storage tipo = r.StorageOf(i);
        if (tipo == db::Row::Storage::Null)
            return;
        switch (c.forma) {
        case Forma::Campo:
            if (tipo == db::Row::Storage::Text) {
                dati.append(r.Bytes(i));
            } else if (tipo == db::Row::Storage::Integer) {
                // SQLite's text of a whole number is its decimal digits.
                char b[24];
                const auto fine = std::to_chars(b, b + sizeof b, r.Integer(i)).ptr;
                dati.append(b, fine - b);
            } else {
                dati.append(r.Text(i).toUtf8());
            }
            return;
        case Forma::Data: {
            const QByteArray t = TestoMemorizzato(r, i, tipo);
            dati.append(Sottostringa(t, 9, 2)).append('/').append(Sottostringa(t, 6, 2)).append('/').append(
                Sottostringa(t, 1, 4));
            return;
        }
        case Forma::Importo: {
            const double v = tipo == db::Row::Storage::Integer ? static_cast<double>(r.Integer(i))
                             : tipo == db::Row::Storage::Real  ? r.Real(i)
                                                               : TestoMemorizzato(r, i, tipo).toDouble();
            dati.append(reinterpret_cast<const char*>(&v), sizeof v);
            return;
        }
        case Forma::Iniziale:
            dati.append(Sottostringa(TestoMemorizzato(r, i, tipo), 1, 1));
            return;
        case Forma::Articolo: {
            const db::Row::Storage secondo = r.StorageOf(i + 1);
            if (secondo == db::Row::Storage::Null)
                return;
            dati.append(TestoMemorizzato(r, i, tipo)).append(' ').append(TestoMemorizzato(r, i + 1, secondo));
            return;
        }
        }
    }

private:
    const std::vector<Cella>& celle_;
    std::vector<int> colonne_;
};

// A stored amount as SQLite's SUM takes it: a whole number as it is, any
// other value as a double.
struct Importo {
    bool nullo = true;
    bool intero = false;
    qint64 n = 0;
    double x = 0;
};

Importo LeggiImporto(const db::Row& r, int i)
{
    switch (r.StorageOf(i)) {
    case db::Row::Storage::Null: return {};
    case db::Row::Storage::Integer: return {.nullo = false, .intero = true, .n = r.Integer(i)};
    case db::Row::Storage::Real: return {.nullo = false, .x = r.Real(i)};
    default: return {.nullo = false, .x = r.Text(i).toDouble()};  // the archive's columns take no text
    }
}

// SQLite's SUM of the amounts given in turn: whole numbers added exactly
// while every amount is one, else every amount as a double, in that order;
// Null left out, and nothing at all 0 (the sum read as Null).
class SommaSql {
public:
    void Aggiungi(const Importo& v)
    {
        if (v.nullo)
            return;
        if (!v.intero) {
            reale_ += v.x;
            intera_ = false;
            return;
        }
        reale_ += static_cast<double>(v.n);
        // Past the whole numbers' range the engine refuses the sum; the double stands for it.
        if (intera_ && __builtin_add_overflow(intero_, v.n, &intero_))
            intera_ = false;
    }
    double Valore() const { return intera_ ? static_cast<double>(intero_) : reale_; }

private:
    double reale_ = 0;
    qint64 intero_ = 0;
    bool intera_ = true;
};

// Where the totals find in a view's row what they take from it: the
// booking's row in its table (to count it once), a column Null only for a
// booking without a booked place, the booking's Indice, Saldato, Totale and
// TotaleAcconto as stored. Each is a cell's number, or -1 - n for the n-th
// of the columns the query reads after the cells'.
struct CampiTotali {
    const char* aggiunti;
    int riga, posto, indice, saldato, totale, acconto;
};

// The conditions of the sums on a stored value as SQLite compares it with a
// number: Null never holds, a text or binary value is above every number.
bool SopraZero(const db::Row& r, int i)
{
    switch (r.StorageOf(i)) {
    case db::Row::Storage::Null: return false;
    case db::Row::Storage::Integer: return r.Integer(i) > 0;
    case db::Row::Storage::Real: return r.Real(i) > 0;
    default: return true;
    }
}

bool DiversoDaUno(const db::Row& r, int i)
{
    switch (r.StorageOf(i)) {
    case db::Row::Storage::Null: return false;
    case db::Row::Storage::Integer: return r.Integer(i) != 1;
    case db::Row::Storage::Real: return r.Real(i) != 1.0;
    default: return true;
    }
}

// A view's query from its FROM on: every filtered booking with each of its
// booked places, a booking without one on a row of its own whose place's
// columns are Null.
QString DaPrenotazioni(const FiltroStorico& f, db::Params& valori)
{
    const QString condizioni = CondizioniFiltro(f, valori);
    return S(" FROM TabellaPrenotazioniSpiaggia LEFT JOIN TabellaMovimentiSpiaggia"
             " ON TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata = TabellaPrenotazioniSpiaggia.Indice"
             " AND TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo'")
           + (condizioni.isEmpty() ? QString() : S(" WHERE") + condizioni.mid(4));
}

// A booking as the totals count it.
struct PerTotali {
    qint64 riga;
    bool positiva;    // Indice > 0: in the total
    bool nonSaldata;  // Saldato <> 1: in what is still owed
    Importo totale, acconto;
};

TotaliStorico SommaTotali(std::vector<PerTotali>& letti)
{
    // Each booking once, in the order of the bookings in the archive: the
    // order the sums read them in by the year or by no filter at all, so
    // that the doubles add up alike.
    std::sort(letti.begin(), letti.end(), [](const PerTotali& a, const PerTotali& b) { return a.riga < b.riga; });
    SommaSql totale, acconti, totaliNonSaldate;
    for (size_t i = 0; i < letti.size(); ++i) {
        const PerTotali& p = letti[i];
        if (i > 0 && letti[i - 1].riga == p.riga)
            continue;
        if (p.positiva)
            totale.Aggiungi(p.totale);
        if (p.nonSaldata) {
            acconti.Aggiungi(p.acconto);
            totaliNonSaldate.Aggiungi(p.totale);
        }
    }
    TotaliStorico t;
    t.totale = totale.Valore();
    t.daIncassare = totaliNonSaldate.Valore() - acconti.Valore();
    t.incassato = t.totale - t.daIncassare;
    return t;
}

// `righe` and `byte`: how many rows the view read last and how long their
// cells were, room made for as many.
Vista Leggi(db::Database& d, const std::vector<Cella>& celle, const CampiTotali& campi, const QString& resto,
            const db::Params& valori, size_t& righe, qsizetype& byte)
{
    Vista v;
    v.colonne = static_cast<int>(celle.size());
    const size_t n = celle.size();
    LettoreCelle lettore(celle);
    v.importi = lettore.Importi();
    v.inizi.reserve(righe * n + 1);
    v.inizi.push_back(0);
    v.dati.reserve(byte);
    auto campo = [&](int c) { return c >= 0 ? lettore.Campo(static_cast<size_t>(c)) : lettore.Campi() - 1 - c; };
    const int riga = campo(campi.riga), posto = campo(campi.posto), indice = campo(campi.indice),
              saldato = campo(campi.saldato), totale = campo(campi.totale), acconto = campo(campi.acconto);
    std::vector<PerTotali> letti;
    letti.reserve(righe);
    d.ForEachRow(S("SELECT ") + lettore.Elenco() + S(", ") + S(campi.aggiunti) + resto, valori, [&](const db::Row& r) {
        // A booking's rows one after the other are taken once here, the others by the sum.
        const qint64 k = r.Integer(riga);
        if (letti.empty() || letti.back().riga != k)
            letti.push_back({k, SopraZero(r, indice), DiversoDaUno(r, saldato), LeggiImporto(r, totale),
                             LeggiImporto(r, acconto)});
        if (r.StorageOf(posto) == db::Row::Storage::Null)
            return;  // no booked place: in the totals only
        for (size_t i = 0; i < n; ++i) {
            lettore.Scrivi(r, i, v.dati);
            v.inizi.push_back(static_cast<quint32>(v.dati.size()));
        }
    });
    righe = std::max(letti.size(), static_cast<size_t>(v.Righe()));
    byte = std::max(byte, v.dati.size());
    v.totali = SommaTotali(letti);
    return v;
}

const QString& Si()
{
    static const QString s = QStringLiteral("Si");
    return s;
}

const QString& No()
{
    static const QString s = QStringLiteral("No");
    return s;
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

Vista LeggiVistaPrenotazioni(db::Database& d, const FiltroStorico& f)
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
        DaPrenotazioni(f, v)
        + S(" ORDER BY TabellaPrenotazioniSpiaggia.DataPrenotazione DESC, TabellaPrenotazioniSpiaggia.NumeroPrenotazione,"
            " TabellaPrenotazioniSpiaggia.Indice, TabellaMovimentiSpiaggia.Indice");
    static const CampiTotali totali = {"TabellaPrenotazioniSpiaggia.rowid, TabellaMovimentiSpiaggia.rowid", -1, -2, 0, 10,
                                       4, 3};
    static size_t righe = 0;
    static qsizetype byte = 0;
    return Leggi(d, celle, totali, resto, v, righe, byte);
}

Vista LeggiVistaArticoli(db::Database& d, const FiltroStorico& f)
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
        DaPrenotazioni(f, v)
        + S(" ORDER BY TabellaMovimentiSpiaggia.Descrizione, val(TabellaMovimentiSpiaggia.Numero),"
            " TabellaMovimentiSpiaggia.Numero, TabellaMovimentiSpiaggia.Dal, TabellaMovimentiSpiaggia.Indice");
    // Column 0, the place's booking, is Null only without a place.
    static const CampiTotali totali = {"TabellaPrenotazioniSpiaggia.rowid, TabellaPrenotazioniSpiaggia.Indice", -1, 0, -2,
                                       11, 5, 4};
    static size_t righe = 0;
    static qsizetype byte = 0;
    return Leggi(d, celle, totali, resto, v, righe, byte);
}

QString TestoSaldato(const QString& valore)
{
    // The stored flag's two texts, without reading them as numbers.
    if (valore == QLatin1String("0"))
        return No();
    if (valore == QLatin1String("1"))
        return Si();
    return core::NumeroDaTesto(valore) != 0 ? Si() : No();
}

QString ImportoVista(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    return QString::number(v.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

int Vista::Righe() const
{
    return colonne > 0 && !inizi.empty() ? static_cast<int>((inizi.size() - 1) / static_cast<size_t>(colonne)) : 0;
}

QByteArrayView Vista::Byte(int r, int c) const
{
    const size_t k = static_cast<size_t>(r) * static_cast<size_t>(colonne) + static_cast<size_t>(c);
    return QByteArrayView(dati.constData() + inizi[k], inizi[k + 1] - inizi[k]);
}

QString Vista::Mostrato(int r, int c) const
{
    const QByteArrayView b = Byte(r, c);
    if (b.isEmpty())
        return QString();
    if (static_cast<size_t>(c) < importi.size() && importi[static_cast<size_t>(c)]) {
        // printf('%.2f') of the stored number, by the engine's own formatting.
        double v = 0;
        std::memcpy(&v, b.data(), sizeof v);
        char t[400];
        sqlite3_snprintf(sizeof t, t, "%.2f", v);
        QString testo = QString::fromLatin1(t);
        testo.replace(QLatin1Char('.'), QLatin1Char(','));
        return testo;
    }
    return QString::fromUtf8(b);
}

QString Vista::Testo(int r, int c) const
{
    if (r < 0 || r >= Righe() || c < 0 || c >= colonne)
        return QString();
    if (static_cast<size_t>(r) < vuote.size() && (vuote[static_cast<size_t>(r)] >> c & 1u))
        return QString();
    return c == saldato ? TestoSaldato(Mostrato(r, c)) : Mostrato(r, c);
}

bool Vista::Uguali(int r1, int r2, int c) const
{
    if (c < 0 || c >= colonne)
        return true;
    const QByteArrayView a = Byte(r1, c), b = Byte(r2, c);
    if (a == b)
        return true;
    // Different bytes show one text only where they are not plain ASCII, or
    // are amounts.
    auto ascii = [](QByteArrayView t) {
        return std::all_of(t.begin(), t.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
    };
    const bool importo = static_cast<size_t>(c) < importi.size() && importi[static_cast<size_t>(c)];
    if (!importo && ascii(a) && ascii(b))
        return false;
    return Mostrato(r1, c) == Mostrato(r2, c);
}

void Vista::AggiungiTesto(const QString& testo)
{
    if (inizi.empty())
        inizi.push_back(0);
    dati.append(testo.toUtf8());
    inizi.push_back(static_cast<quint32>(dati.size()));
}

QStringList Vista::Riga(int r) const
{
    QStringList riga;
    if (r < 0 || r >= Righe())
        return riga;
    riga.reserve(colonne);
    for (int c = 0; c < colonne; ++c)
        riga << Testo(r, c);
    return riga;
}

namespace {

// Every row of a view plain, unshaded and shown whole; its rows.
int SenzaAspetto(Vista& v)
{
    const int n = v.Righe();
    v.grassetto.assign(static_cast<size_t>(n), 0);
    v.vuote.assign(static_cast<size_t>(n), 0);
    v.ombreggiata.assign(static_cast<size_t>(n), 0);
    v.saldato = -1;
    return n;
}

unsigned Bit(std::initializer_list<int> colonne)
{
    unsigned b = 0;
    for (int c : colonne)
        b |= 1u << c;
    return b;
}

}  // namespace

void ComponiVistaPrenotazioni(Vista& v)
{
    const int n = SenzaAspetto(v);
    static const unsigned grassetto = Bit({1, 2, 3, 4, 5, 10});
    static const unsigned vuote = Bit({1, 2, 3, 4, 5, 6, 7, 8, 10});
    // Shown as "Si"/"No" on the rows where it is shown at all.
    v.saldato = 10;
    bool ombra = false;
    for (int r = 0; r < n; ++r) {
        const size_t i = static_cast<size_t>(r);
        if (r == 0 || !v.Uguali(r, r - 1, 0)) {
            ombra = !ombra;
            v.grassetto[i] = grassetto;
        } else {
            v.vuote[i] = vuote;
        }
        v.ombreggiata[i] = ombra;
    }
}

void ComponiVistaArticoli(Vista& v)
{
    const int n = SenzaAspetto(v);
    static const unsigned grassetto = Bit({1, 2, 3, 4, 5, 11});
    static const unsigned vuote = Bit({2, 3, 4, 5, 11});
    v.saldato = 11;
    bool ombra = false;
    for (int r = 0; r < n; ++r) {
        const size_t i = static_cast<size_t>(r);
        unsigned& b = v.grassetto[i];
        if (r == 0 || !v.Uguali(r, r - 1, 0)) {
            ombra = !ombra;
            b = grassetto;
        } else {
            v.vuote[i] = vuote;
        }
        // The place stands on the first of the rows that share it.
        if (r > 0 && v.Uguali(r, r - 1, 1)) {
            v.vuote[i] |= 1u << 1;
            b &= ~(1u << 1);
        } else {
            b |= 1u << 1;
        }
        v.ombreggiata[i] = ombra;
    }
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
