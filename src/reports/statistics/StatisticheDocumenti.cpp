#include "reports/statistics/StatisticheDocumenti.h"

#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/db/Days.h"
#include "platform/db/ValoriDistinti.h"
#include "platform/ui/FlexGrid.h"

#include <QHash>

#include <algorithm>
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

// The bounds of a period on a stored date, by day on its stored text, so
// that the date's index bounds the reading to the period's documents.
void FiltroPeriodo(Condizioni& c, const QString& colonna, const FiltroDocumenti& f)
{
    if (f.daData.isValid())
        c.aggiungi(colonna + QStringLiteral(" >= ?"), {db::dayBound(f.daData)});
    if (f.aData.isValid())
        c.aggiungi(colonna + QStringLiteral(" < ?"), {db::dayBound(f.aData.addDays(1))});
}

// The filter of the list and of its sums. Dates compare by their day.
Condizioni FiltroTestate(const FiltroDocumenti& f)
{
    Condizioni c;
    // "+": the documents are read in table order, not through the number's index.
    c.aggiungi(QStringLiteral("+Testate.NroDoc > 0"));
    for (const QString& t : f.tipiEsclusi)
        c.aggiungi(QStringLiteral("Testate.TipoDoc <> ?"), {t});
    if (!f.ragSociale.isEmpty())
        // The customer's name, letter case not counted: its key's index.
        c.aggiungi(QStringLiteral("Testate.RagSocialeChiave = ? AND Testate.RagSociale = ? COLLATE ONDARIS_NOCASE"),
                   {db::searchKey(f.ragSociale), f.ragSociale});
    FiltroPeriodo(c, QStringLiteral("Testate.DataDoc"), f);
    return c;
}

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
    // Read through the type's index one look-up each, however many years of
    // documents the archive holds.
    QStringList tipi;
    for (const db::Value& v : db::ValoriDistinti(d, QStringLiteral("Testate"), QStringLiteral("TipoDoc")))
        tipi << ui::DisplayValue(v);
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
    const Condizioni c = FiltroTestate(f);
    double imponibile = 0, totale = 0, sconto = 0, merce = 0;
    d.ForEachRow(QStringLiteral("SELECT Sum(imponibile), Sum(totale), Sum(ScontoVal), Sum(ScontoMerceVal) FROM Testate")
                     + c.sql,
                 c.parametri, [&](const db::Row& r) {
        imponibile = r.Number(0);
        totale = r.Number(1);
        sconto = r.Number(2);
        merce = r.Number(3);
    });
    TotaliDocumenti t;
    t.imponibileNetto = core::FormattaImporto(ArrotondaPari2(imponibile));
    t.totaleNetto = core::FormattaImporto(ArrotondaPari2(totale));
    t.sconto = core::FormattaImporto(sconto);
    t.scontoMerce = core::FormattaImporto(merce);
    return t;
}

namespace {

// The texts of the list's columns read from one row after another: a value
// stored as the one above it in the same column gives the same text, which
// is then shared instead of made again (types, dates and zero amounts repeat
// from one document to the next). The texts are kept in `testi`.
class TestiRipetuti {
public:
    explicit TestiRipetuti(std::vector<QString>& testi) : testi_(testi) {}
    // A text column as the grid shows it.
    qint32 testo(const db::Row& r, int i)
    {
        return ripetuto(r, i, [&] { return r.IsNull(i) ? QString() : Testo(r.Fields(i)); });
    }
    // A stored date as TestoData shows it.
    qint32 data(const db::Row& r, int i)
    {
        return ripetuto(r, i, [&] { return TestoData(r, i); });
    }
    // A text made otherwise, kept once.
    qint32 altro(const QString& t)
    {
        auto it = altri_.constFind(t);
        if (it == altri_.cend())
            it = altri_.insert(t, nuovo(t));
        return it.value();
    }

private:
    qint32 nuovo(const QString& t)
    {
        testi_.push_back(t);
        return static_cast<qint32>(testi_.size()) - 1;
    }
    template <class F>
    qint32 ripetuto(const db::Row& r, int i, F&& fai)
    {
        Ultimo& u = ultimi_[i];
        // Only a stored text is compared by its bytes; any other value is made again.
        if (r.StorageOf(i) != db::Row::Storage::Text) {
            u.indice = -1;
            return altro(fai());
        }
        const QByteArrayView b = r.Bytes(i);
        if (u.indice < 0 || u.sorgente != b) {
            u.indice = nuovo(fai());
            u.sorgente.resize(b.size());
            std::copy(b.begin(), b.end(), u.sorgente.begin());
        }
        return u.indice;
    }
    struct Ultimo {
        qint32 indice = -1;
        QByteArray sorgente;
    };
    std::vector<QString>& testi_;
    Ultimo ultimi_[8];
    QHash<QString, qint32> altri_;
};

}  // namespace

Celle LeggiListaDocumenti(db::Database& d, const FiltroDocumenti& f, bool soloTotali, bool perCliente)
{
    return LeggiListaDocumentiValori(d, f, soloTotali, perCliente).Tutte();
}

ElencoDocumenti LeggiListaDocumentiValori(db::Database& d, const FiltroDocumenti& f, bool soloTotali, bool perCliente)
{
    const Condizioni c = FiltroTestate(f);
    QString sql;
    if (!soloTotali)
        sql = QStringLiteral("SELECT TipoDoc, DataDoc, NroDoc, RagSociale, imponibile, totale, ScontoVal, ScontoMerceVal "
                             "FROM Testate")
              + c.sql + QStringLiteral(" ORDER BY TipoDoc, DataDoc, NroDoc");
    else
        sql = ColonneSomme + c.sql + (perCliente ? QStringLiteral(" GROUP BY Testate.RagSociale COLLATE ONDARIS_NOCASE") : QString());
    ElencoDocumenti lista;
    TestiRipetuti testi(lista.testi_);
    // The last zero or empty value of each amount column and its text (Null, 0 and -0 differ).
    struct Zero {
        db::Row::Storage tipo = db::Row::Storage::Binary;
        bool negativo = false;
        qint32 indice = -1;
    } zeri[4];
    d.ForEachRow(sql, c.parametri, [&](const db::Row& rs) {
        ElencoDocumenti::Riga& r = lista.righe_.emplace_back();
        r.tipo = testi.testo(rs, 0);
        r.data = testi.data(rs, 1);
        // The number (a whole number by its field) and the customer (a text
        // by its field) are kept as stored and shown when asked for.
        if (rs.StorageOf(2) == db::Row::Storage::Integer)
            r.numero = rs.Integer(2);
        else
            r.testoNumero = testi.altro(Testo(rs.Fields(2)));
        if (rs.StorageOf(3) == db::Row::Storage::Text) {
            const QByteArrayView b = rs.Bytes(3);
            r.cliente = static_cast<quint32>(lista.byte_.size());
            r.lunghezzaCliente = static_cast<qint32>(b.size());
            lista.byte_.append(b.data(), static_cast<size_t>(b.size()));
        } else {
            r.testoCliente = testi.altro(rs.IsNull(3) ? QString() : Testo(rs.Fields(3)));
        }
        for (int k = 0; k < 4; ++k) {
            const int i = 4 + k;
            // The discounts show an empty cell as empty and a zero as stored.
            const bool seNonZero = k >= 2;
            const db::Row::Storage tipo = rs.StorageOf(i);
            const bool numero = tipo == db::Row::Storage::Integer || tipo == db::Row::Storage::Real;
            const double x = numero ? rs.Number(i) : 0.0;
            if (numero && (!seNonZero || x != 0)) {
                r.importi[k] = x;
                r.formati[k] = -1;
                continue;
            }
            // A zero or an empty value is shown as the last one of its kind.
            Zero& z = zeri[k];
            const bool ripetibile = numero || tipo == db::Row::Storage::Null;
            if (ripetibile && z.indice >= 0 && z.tipo == tipo && z.negativo == std::signbit(x)) {
                r.formati[k] = z.indice;
                continue;
            }
            r.formati[k] = testi.altro(seNonZero ? ImportoSeNonZero(rs.Fields(i))
                                                 : core::FormattaImporto(Numero(rs.Fields(i))));
            if (ripetibile)
                z = {tipo, std::signbit(x), r.formati[k]};
        }
    });
    return lista;
}

QString ElencoDocumenti::Testo(int riga, int colonna) const
{
    if (riga < 0 || riga >= Righe() || colonna < 0 || colonna >= 8)
        return QString();
    const Riga& r = righe_[static_cast<size_t>(riga)];
    const auto testo = [this](qint32 i) { return testi_[static_cast<size_t>(i)]; };
    switch (colonna) {
    case 0: return testo(r.tipo);
    case 1: return testo(r.data);
    case 2: return r.testoNumero < 0 ? QString::number(r.numero) : testo(r.testoNumero);
    case 3:
        return r.testoCliente < 0 ? QString::fromUtf8(byte_.data() + r.cliente, r.lunghezzaCliente)
                                  : testo(r.testoCliente);
    default: {
        const qint32 formato = r.formati[colonna - 4];
        return formato < 0 ? core::FormattaImporto(r.importi[colonna - 4]) : testo(formato);
    }
    }
}

Celle ElencoDocumenti::Tutte() const
{
    Celle celle;
    celle.reserve(righe_.size());
    for (int r = 0; r < Righe(); ++r) {
        QStringList riga;
        riga.reserve(8);
        for (int c = 0; c < 8; ++c)
            riga << Testo(r, c);
        celle.push_back(std::move(riga));
    }
    return celle;
}

namespace {

// A value's text as SQLite gives it, in UTF-8: a stored text's own bytes,
// valid until the row moves on; any other value converted into `altro`.
QByteArrayView Grezzo(const db::Row& r, int i, QByteArray& altro)
{
    // A stored text's (or binary value's) bytes are its text as SQLite gives it.
    const QByteArrayView b = r.Bytes(i);
    if (!b.isNull())
        return b;
    altro = r.Text(i).toUtf8();
    return altro;
}

// SQLite's NOCASE: only the letters A to Z are folded (in UTF-8 no byte of a
// longer character is one of them).
void Piega(QByteArrayView b, QByteArray& out)
{
    out.resize(b.size());
    char* o = out.data();
    for (qsizetype k = 0; k < b.size(); ++k) {
        const char c = b[k];
        o[k] = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
    }
}

void Copia(QByteArrayView b, QByteArray& out)
{
    out.resize(b.size());
    std::copy(b.begin(), b.end(), out.begin());
}

// The figures of a document row the groupings add up, read once: Qta, Iva, Totale.
struct Cifre {
    bool qtaNulla = true, ivaNulla = true, totaleNullo = true;
    double qta = 0, iva = 0, totale = 0;
    explicit Cifre(const db::Row& r)
        : qtaNulla(r.IsNull(4)), ivaNulla(r.IsNull(6)), totaleNullo(r.IsNull(7)),
          qta(qtaNulla ? 0 : r.Number(4)), iva(ivaNulla ? 0 : r.Number(6)), totale(totaleNullo ? 0 : r.Number(7))
    {
    }
};

// The document headers of the filter, found by the key the rows join them
// on: the type compared without case (as the archive compares it), the date
// as stored and the number. Their texts are kept together in one block, and
// a customer's name is made only for the header a group takes it from.
class Testate {
public:
    // The header of a row of TipoDoc, DataDoc, NroDoc, RagSociale.
    void aggiungi(const db::Row& r)
    {
        Testata t;
        t.numero = static_cast<qint64>(r.Number(2));
        t.inizio = byte_.size();
        Piega(Grezzo(r, 0, altro_), piegato_);
        byte_.append(piegato_.constData(), static_cast<size_t>(piegato_.size()));
        t.tipo = static_cast<qint32>(piegato_.size());
        const QByteArrayView data = Grezzo(r, 1, altro_);
        byte_.append(data.data(), static_cast<size_t>(data.size()));
        t.data = static_cast<qint32>(data.size());
        if (r.StorageOf(3) == db::Row::Storage::Text) {
            const QByteArrayView cliente = r.Bytes(3);
            byte_.append(cliente.data(), static_cast<size_t>(cliente.size()));
            t.cliente = static_cast<qint32>(cliente.size());
        } else {
            t.clienteTesto = static_cast<qint32>(clientiTesto_.size());
            clientiTesto_.push_back(ui::DisplayValue(r.Fields(3)));
        }
        testate_.push_back(t);
    }

    // The table of the keys; of headers with the same key the first read is found.
    void prepara()
    {
        size_t n = 16;
        while (n < 2 * testate_.size())
            n *= 2;
        posti_.assign(n, -1);
        for (size_t i = 0; i < testate_.size(); ++i) {
            Testata& t = testate_[i];
            t.codice = Codice(tipo(t), data(t), t.numero);
            for (size_t p = t.codice & (n - 1);; p = (p + 1) & (n - 1)) {
                if (posti_[p] < 0) {
                    posti_[p] = static_cast<qint32>(i);
                    t.primo = true;
                    break;
                }
                if (uguale(testate_[static_cast<size_t>(posti_[p])], t.codice, tipo(t), data(t), t.numero))
                    break;
            }
        }
    }

    // The header of a folded type, a date and a number; -1 when none. The
    // rows of one day mostly follow each other, as their headers do: the
    // headers read next to `vicina` (the last one found) are tried first,
    // each found only when no header before it has the same key.
    int trova(QByteArrayView tipoPiegato, QByteArrayView dataDoc, qint64 numero, int vicina) const
    {
        constexpr int Intorno = 64;
        const int fine = std::min(static_cast<int>(testate_.size()), vicina + Intorno);
        for (int i = std::max(0, vicina - Intorno); i < fine; ++i) {
            const Testata& t = testate_[static_cast<size_t>(i)];
            if (t.numero == numero && t.primo && data(t) == dataDoc && tipo(t) == tipoPiegato)
                return i;
        }
        const size_t n = posti_.size(), codice = Codice(tipoPiegato, dataDoc, numero);
        for (size_t p = codice & (n - 1); posti_[p] >= 0; p = (p + 1) & (n - 1))
            if (uguale(testate_[static_cast<size_t>(posti_[p])], codice, tipoPiegato, dataDoc, numero))
                return posti_[p];
        return -1;
    }

    // The customer of a header as the grid shows it.
    QString cliente(int i) const
    {
        const Testata& t = testate_[static_cast<size_t>(i)];
        if (t.clienteTesto >= 0)
            return clientiTesto_[static_cast<size_t>(t.clienteTesto)];
        return QString::fromUtf8(byte_.data() + t.inizio + t.tipo + t.data, t.cliente);
    }

private:
    struct Testata {
        qint64 numero = 0;
        size_t codice = 0;
        size_t inizio = 0;           // where its texts start in byte_
        qint32 tipo = 0, data = 0;   // the lengths of the folded type and of the date
        qint32 cliente = 0;          // the length of the customer's stored text
        qint32 clienteTesto = -1;    // or the customer's text in clientiTesto_
        bool primo = false;          // the first header read of its key
    };
    static size_t Codice(QByteArrayView tipo, QByteArrayView data, qint64 numero)
    {
        return qHashMulti(0, qHashBits(tipo.data(), static_cast<size_t>(tipo.size())),
                          qHashBits(data.data(), static_cast<size_t>(data.size())), numero);
    }
    QByteArrayView tipo(const Testata& t) const { return QByteArrayView(byte_.data() + t.inizio, t.tipo); }
    QByteArrayView data(const Testata& t) const { return QByteArrayView(byte_.data() + t.inizio + t.tipo, t.data); }
    bool uguale(const Testata& t, size_t codice, QByteArrayView tipoPiegato, QByteArrayView dataDoc, qint64 numero) const
    {
        return t.codice == codice && t.numero == numero && data(t) == dataDoc && tipo(t) == tipoPiegato;
    }

    std::string byte_;
    std::vector<Testata> testate_;
    std::vector<QString> clientiTesto_;
    std::vector<qint32> posti_;
    QByteArray altro_, piegato_;
};

// The document rows joined to their headers, filtered as the two row
// groupings are, in the order the rows are stored: `each` gets the row (its
// columns TipoDoc, DataDoc, NroDoc, Descrizione, Qta, Prezzo, Iva, Totale)
// and its header among `testate` (whose customer it shows). The headers are
// read once into memory, so the join costs one pass over each table instead
// of a look-up per row. A row without a header, or whose header has no
// customer, is left out, as the left join with "RagSociale IS NOT NULL"
// leaves it out.
void PerRigheConTestata(db::Database& d, const FiltroDocumenti& f,
                        const std::function<void(const db::Row&, const Cifre&, const Testate& testate, int testata)>& each)
{
    Condizioni filtro;
    filtro.aggiungi(QStringLiteral("TipoDoc IS NOT NULL AND DataDoc IS NOT NULL AND NroDoc IS NOT NULL"));
    if (!f.ragSociale.isEmpty())
        filtro.aggiungi(QStringLiteral("RagSocialeChiave = ? AND RagSociale = ? COLLATE ONDARIS_NOCASE"),
                        {db::searchKey(f.ragSociale), f.ragSociale});
    else
        filtro.aggiungi(QStringLiteral("+RagSociale IS NOT NULL"));  // a scan, not the index
    FiltroPeriodo(filtro, QStringLiteral("DataDoc"), f);
    Testate testate;
    d.ForEachRow(QStringLiteral("SELECT TipoDoc, DataDoc, NroDoc, RagSociale FROM Testate") + filtro.sql,
                 filtro.parametri, [&testate](const db::Row& r) { testate.aggiungi(r); });
    testate.prepara();

    Condizioni righe;
    righe.aggiungi(QStringLiteral("TipoDoc IS NOT NULL AND DataDoc IS NOT NULL AND NroDoc IS NOT NULL"));
    for (const QString& t : f.tipiEsclusi)
        righe.aggiungi(QStringLiteral("TipoDoc <> ?"), {t});
    if (f.prezzoZero)
        righe.aggiungi(QStringLiteral("Totale <> 0"));
    // A row has its header's date: only the period's rows can find theirs.
    FiltroPeriodo(righe, QStringLiteral("DataDoc"), f);
    // The rows of one document follow each other: its header is looked up
    // once, when the row's type, date or number differ from the row before.
    QByteArray tipo, data, altroTipo, altroData, piegato;
    qint64 numero = 0;
    int testata = -1, ultima = 0;
    bool cercata = false;
    d.ForEachRow(QStringLiteral("SELECT TipoDoc, DataDoc, NroDoc, Descrizione, Qta, Prezzo, Iva, Totale FROM Righe")
                     + righe.sql + QStringLiteral(" ORDER BY rowid"),
                 righe.parametri, [&](const db::Row& r) {
        const qint64 n = static_cast<qint64>(r.Number(2));
        const QByteArrayView t = Grezzo(r, 0, altroTipo);
        const QByteArrayView g = Grezzo(r, 1, altroData);
        if (!cercata || n != numero || g != data || t != tipo) {
            Piega(t, piegato);
            testata = testate.trova(piegato, g, n, ultima);
            if (testata >= 0)
                ultima = testata;
            Copia(t, tipo);
            Copia(g, data);
            numero = n;
            cercata = true;
        }
        if (testata >= 0)
            each(r, Cifre(r), testate, testata);
    });
}

// A sum as the engine gives it: Null until a value is added.
struct Somma {
    double valore = 0;
    bool presente = false;
    void aggiungi(bool nullo, double x)
    {
        if (!nullo) {
            valore += x;
            presente = true;
        }
    }
    QVariant Valore() const { return presente ? QVariant(valore) : QVariant(); }
};

// The columns of a group taken from its first row.
QStringList PrimaRiga(const db::Row& r, const QString& cliente)
{
    return {cliente, Testo(r.Fields(0)), Testo(r.Fields(2)), TestoData(r, 1), Testo(r.Fields(3))};
}

// Groups in the order of the engine's GROUP BY: Null first, then ascending.
template <class Gruppo, class Minore>
std::vector<const Gruppo*> Ordinati(const std::vector<Gruppo>& gruppi, Minore minore)
{
    std::vector<const Gruppo*> out;
    out.reserve(gruppi.size());
    for (const Gruppo& g : gruppi)
        out.push_back(&g);
    std::sort(out.begin(), out.end(), minore);
    return out;
}

}  // namespace

namespace {

// Rows grouped by description, compared without case as the archive groups
// them; the other columns are those of the group's first row.
class PerArticolo {
public:
    void aggiungi(const db::Row& r, const Cifre& x, const Testate& testate, int testata)
    {
        int i;
        if (r.IsNull(3)) {
            if (nullo_ < 0)
                nullo_ = nuovo(r, testate.cliente(testata), true, QByteArray());
            i = nullo_;
        } else {
            // Rows of one description often follow each other: it is looked up once.
            const QByteArrayView descrizione = Grezzo(r, 3, altro_);
            if (ultimo_ < 0 || descrizione != ultima_) {
                Piega(descrizione, chiave_);
                auto it = indici_.constFind(chiave_);
                if (it == indici_.cend())
                    it = indici_.insert(chiave_, nuovo(r, testate.cliente(testata), false, chiave_));
                ultimo_ = it.value();
                Copia(descrizione, ultima_);
            }
            i = ultimo_;
        }
        Gruppo& g = gruppi_[static_cast<size_t>(i)];
        g.qta.aggiungi(x.qtaNulla, x.qta);
        g.totale.aggiungi(x.totaleNullo, x.totale);
    }

    Celle celle() const
    {
        Celle out;
        out.reserve(gruppi_.size());
        for (const Gruppo* g : Ordinati(gruppi_, [](const Gruppo* a, const Gruppo* b) {
                 return a->nullo != b->nullo ? a->nullo : a->chiave < b->chiave;
             })) {
            const double qta = g->qta.valore;
            const double totale = g->totale.valore;
            QStringList r = g->prima;
            r << Testo(g->qta.Valore())
              // A description whose quantities add up to 0 has no mean price.
              << (std::fabs(qta) < 1e-9 ? QString() : core::FormattaImporto(totale / qta)) << g->iva
              << core::FormattaImporto(totale);
            out.push_back(std::move(r));
        }
        return out;
    }

private:
    struct Gruppo {
        bool nullo = false;
        QByteArray chiave;  // folded, in UTF-8: the engine's order
        QStringList prima;
        QString iva;
        Somma qta{}, totale{};
    };
    int nuovo(const db::Row& r, const QString& cliente, bool nullo, const QByteArray& chiave)
    {
        gruppi_.push_back({.nullo = nullo, .chiave = chiave, .prima = PrimaRiga(r, cliente),
                           .iva = Testo(r.Fields(6))});
        return static_cast<int>(gruppi_.size()) - 1;
    }
    std::vector<Gruppo> gruppi_;
    QHash<QByteArray, int> indici_;  // by the folded description
    int nullo_ = -1;
    int ultimo_ = -1;                // the group of the last description read
    QByteArray ultima_, chiave_, altro_;
};

// Rows grouped by rate; the other columns are those of the group's first row.
class PerIva {
public:
    void aggiungi(const db::Row& r, const Cifre& x, const Testate& testate, int testata)
    {
        const bool senza = x.ivaNulla;
        const double iva = x.iva;
        int i;
        if (senza) {
            if (nullo_ < 0)
                nullo_ = nuovo(r, testate.cliente(testata), true, 0);
            i = nullo_;
        } else {
            const auto it = indici_.find(iva);
            i = it != indici_.end() ? it->second
                                    : indici_.emplace(iva, nuovo(r, testate.cliente(testata), false, iva)).first->second;
        }
        Gruppo& g = gruppi_[static_cast<size_t>(i)];
        g.qta.aggiungi(x.qtaNulla, x.qta);
        g.totale.aggiungi(x.totaleNullo, x.totale);
        // Totale + Totale * Iva / 100, Null when either is.
        if (!senza && !x.totaleNullo) {
            const double t = x.totale;
            g.lordo.valore += t + t * iva / 100;
            g.lordo.presente = true;
        }
    }

    RisultatoPerIva risultato() const
    {
        RisultatoPerIva out;
        double imponibile = 0, lordo = 0;
        for (const Gruppo* g : Ordinati(gruppi_, [](const Gruppo* a, const Gruppo* b) {
                 return a->nullo != b->nullo ? a->nullo : a->iva < b->iva;
             })) {
            QStringList r = g->prima;
            r << Testo(g->qta.Valore()) << g->prezzo << g->testoIva;
            const QString imp = core::FormattaImporto(g->totale.valore);
            const QString tot = core::FormattaImporto(g->lordo.valore);
            imponibile += core::NumeroDaTesto(imp);
            lordo += core::NumeroDaTesto(tot);
            // The VAT of a rate from its taxable amount as shown.
            r << imp << tot << core::FormattaImporto(core::NumeroDaTesto(imp) * g->iva / 100);
            out.celle.push_back(std::move(r));
        }
        if (!out.celle.empty()) {
            out.imponibile = core::FormattaDecimali(imponibile, 2);
            out.totale = core::FormattaDecimali(lordo, 2);
        }
        return out;
    }

private:
    struct Gruppo {
        bool nullo = false;
        double iva = 0;
        QStringList prima;
        QString prezzo, testoIva;
        Somma qta{}, totale{}, lordo{};
    };
    int nuovo(const db::Row& r, const QString& cliente, bool nullo, double iva)
    {
        gruppi_.push_back({.nullo = nullo, .iva = iva, .prima = PrimaRiga(r, cliente), .prezzo = Testo(r.Fields(5)),
                           .testoIva = Testo(r.Fields(6))});
        return static_cast<int>(gruppi_.size()) - 1;
    }
    std::vector<Gruppo> gruppi_;
    std::map<double, int> indici_;
    int nullo_ = -1;
};

}  // namespace

Celle LeggiPerArticolo(db::Database& d, const FiltroDocumenti& f)
{
    PerArticolo a;
    PerRigheConTestata(d, f, [&a](const db::Row& r, const Cifre& x, const Testate& t, int i) { a.aggiungi(r, x, t, i); });
    return a.celle();
}

RisultatoPerIva LeggiPerIva(db::Database& d, const FiltroDocumenti& f)
{
    PerIva v;
    PerRigheConTestata(d, f, [&v](const db::Row& r, const Cifre& x, const Testate& t, int i) { v.aggiungi(r, x, t, i); });
    return v.risultato();
}

RigheRaggruppate LeggiRigheRaggruppate(db::Database& d, const FiltroDocumenti& f)
{
    PerArticolo a;
    PerIva v;
    PerRigheConTestata(d, f, [&](const db::Row& r, const Cifre& x, const Testate& t, int i) {
        a.aggiungi(r, x, t, i);
        v.aggiungi(r, x, t, i);
    });
    return {a.celle(), v.risultato()};
}

QString ChiaveTipoDocumento(const QString& tipo)
{
    const QString chiave = QStringLiteral("Statistiche_DS_") + tipo;
    return chiave.size() > LunghezzaChiave ? QString() : chiave;
}

}  // namespace reports::statistics
