#include "till/Incassi.h"

#include "core/Errori.h"
#include "core/Numeri.h"
#include "core/StampaGenerica.h"
#include "platform/db/Days.h"
#include "platform/db/RowText.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace till {

QString ImportoElenco(db::Database& db, const db::Value& v)
{
    if (db::isNull(v))
        return QString();
    const int tipo = v.typeId();
    if (tipo != QMetaType::Double && tipo != QMetaType::Int && tipo != QMetaType::LongLong) {
        // Not a number as the layer stores them: the archive's own format does it.
        db::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT format(?, '0.00')"), {v});
        const QString t = db::toText(db::nz(rs.Fields(0), QString()));
        return core::NumeroDaTesto(t) == 0 ? QString() : t;
    }
    const double x = v.toDouble();
    if (!std::isfinite(x))
        return QString();
    // A whole number of cents (all but a few ten-millionths): the third
    // decimal of its 15 digits is 0 or 9 and the rounding gives those cents.
    const double centesimi = std::fabs(x) * 100;
    if (centesimi < 1e15) {
        const double c = std::nearbyint(centesimi);
        if (std::fabs(centesimi - c) < 1e-6) {
            if (c == 0)
                return QString();
            qint64 n = static_cast<qint64>(c);
            char t[32];
            int k = sizeof t;
            t[--k] = char('0' + n % 10);
            t[--k] = char('0' + n / 10 % 10);
            t[--k] = ',';
            n /= 100;
            do {
                t[--k] = char('0' + n % 10);
                n /= 10;
            } while (n > 0);
            if (x < 0)
                t[--k] = '-';
            return QString::fromLatin1(t + k, int(sizeof t) - k);
        }
    }
    // The 15 significant digits of |x|, rounded half away from zero at the
    // second decimal, as format(x, '0.00') rounds them.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    char cifre[40];
    int n = 0;
    int esponente = 0;
    for (const char* p = buf; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            cifre[n++] = *p;
        } else if (*p == 'e') {
            esponente = std::atoi(p + 1);
            break;
        }
    }
    int virgola = esponente + 1;  // digits before the decimal point
    const int tieni = virgola + 2;
    if (tieni < 0)
        return QString();
    if (tieni < n) {
        const bool su = cifre[tieni] >= '5';
        n = tieni;
        if (su) {
            int i = n - 1;
            for (; i >= 0; --i) {
                if (cifre[i] == '9') {
                    cifre[i] = '0';
                } else {
                    ++cifre[i];
                    break;
                }
            }
            if (i < 0) {
                std::memmove(cifre + 1, cifre, static_cast<size_t>(n));
                cifre[0] = '1';
                ++n;
                ++virgola;
            }
        }
    } else {
        while (n < tieni)
            cifre[n++] = '0';
    }
    char fuori[48];
    int k = 0;
    if (x < 0)
        fuori[k++] = '-';
    const int prima = k;
    bool zero = true;
    if (virgola > 0) {
        int i = 0;
        while (i < virgola - 1 && cifre[i] == '0')
            ++i;
        for (; i < virgola; ++i)
            fuori[k++] = cifre[i];
        fuori[k++] = ',';
        fuori[k++] = cifre[virgola];
        fuori[k++] = cifre[virgola + 1];
    } else {
        fuori[k++] = '0';
        fuori[k++] = ',';
        for (int d = 0; d < 2; ++d) {
            const int i = d + virgola;  // -virgola zeros come first
            fuori[k++] = i < 0 || i >= n ? '0' : cifre[i];
        }
    }
    for (int i = prima; i < k; ++i)
        zero = zero && (fuori[i] == '0' || fuori[i] == ',');
    return zero ? QString() : QString::fromLatin1(fuori, k);
}

QString DataElenco(const db::Value& v)
{
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        const QDate d = dt.date();
        if (dt.time() == QTime(0, 0) && d != QDate(1899, 12, 30))
            return core::TestoData(d);
    }
    return db::toText(db::nz(v, QString()));
}

namespace {

// The texts a long list repeats, each held once: a text equal to one of the
// last ones seen is given as that one (sharing its storage).
class TestiCondivisi {
public:
    QString operator()(QString t)
    {
        for (const QString& u : ultimi_)
            if (u == t && u.isNull() == t.isNull())
                return u;
        return Tieni(std::move(t), {});
    }
    // A text column of the row (v, as read): compared as read, made a text only when new.
    QString operator()(const db::Row& r, int colonna, const db::Row::Stored& v)
    {
        if (v.storage == db::Row::Storage::Null)
            return (*this)(db::toText(db::nz(r.Fields(colonna), QString())));
        const QByteArrayView letto = v.bytes;
        // The text found last first; the lengths before the characters.
        const auto uguale = [&](size_t i) {
            const QByteArray& l = letti_[i];
            return !l.isNull() && l.size() == letto.size() &&
                   (letto.isEmpty() || std::memcmp(l.constData(), letto.data(), size_t(letto.size())) == 0);
        };
        if (uguale(trovato_))
            return ultimi_[trovato_];
        for (size_t i = 0; i < ultimi_.size(); ++i)
            if (i != trovato_ && uguale(i)) {
                trovato_ = i;
                return ultimi_[i];
            }
        return Tieni(db::toText(r.Fields(colonna)), letto.toByteArray());
    }

private:
    QString Tieni(QString t, QByteArray letto)
    {
        const size_t i = prossimo_;
        prossimo_ = (prossimo_ + 1) % ultimi_.size();
        ultimi_[i] = std::move(t);
        letti_[i] = std::move(letto);
        trovato_ = i;
        return ultimi_[i];
    }

    std::array<QString, 8> ultimi_;
    std::array<QByteArray, 8> letti_;  // as read, for the texts given by column
    size_t prossimo_ = 0;
    size_t trovato_ = 0;  // the one given last
};

}  // namespace

TestiInBlocchi::~TestiInBlocchi()
{
    if (blocco_ && !blocco_->deref())
        QTypedArrayData<char16_t>::deallocate(blocco_);
}

char16_t* TestiInBlocchi::Spazio(qsizetype n)
{
    if (n + 1 > resto_) {
        if (blocco_ && !blocco_->deref())
            QTypedArrayData<char16_t>::deallocate(blocco_);
        blocco_ = nullptr;
        resto_ = 0;
        // A block holds some hundred texts of a list; a longer text has one of its own.
        const qsizetype capacita = std::max<qsizetype>(4096, n + 1);
        auto [d, p] = QTypedArrayData<char16_t>::allocate(capacita);
        if (!d)
            return nullptr;
        blocco_ = d;
        libero_ = p;
        resto_ = d->constAllocatedCapacity();
    }
    return libero_;
}

QString TestiInBlocchi::Fatto(char16_t* inizio, qsizetype n)
{
    inizio[n] = u'\0';
    libero_ = inizio + n + 1;
    resto_ -= n + 1;
    blocco_->ref();
    return QString(QStringPrivate(static_cast<QTypedArrayData<char16_t>*>(blocco_), inizio, n));
}

QString TestiInBlocchi::Numero(qint64 n)
{
    char cifre[24];
    int k = sizeof cifre;
    quint64 m = n < 0 ? 0 - static_cast<quint64>(n) : static_cast<quint64>(n);
    do {
        cifre[--k] = char('0' + m % 10);
        m /= 10;
    } while (m > 0);
    if (n < 0)
        cifre[--k] = '-';
    const qsizetype l = qsizetype(sizeof cifre) - k;
    char16_t* p = Spazio(l);
    if (!p)
        return QString::number(n);
    for (qsizetype i = 0; i < l; ++i)
        p[i] = char16_t(cifre[k + i]);
    return Fatto(p, l);
}

QString TestiInBlocchi::Utf8(QByteArrayView testo)
{
    // Plain ASCII is copied as it stands; any other text is read by Qt.
    const qsizetype l = testo.size();
    for (qsizetype i = 0; i < l; ++i)
        if (static_cast<unsigned char>(testo[i]) >= 0x80)
            return QString::fromUtf8(testo.data(), l);
    if (l == 0)
        return QString::fromUtf8(testo.data(), l);
    char16_t* p = Spazio(l);
    if (!p)
        return QString::fromUtf8(testo.data(), l);
    for (qsizetype i = 0; i < l; ++i)
        p[i] = char16_t(static_cast<unsigned char>(testo[i]));
    return Fatto(p, l);
}

QString QueryGenerale(const SelezioneIncassi& sel, db::Params& parametri)
{
    QString q;
    // By day on the stored text, so that the date's index bounds the reading.
    const QDate dal = core::DataDaTesto(sel.Dal);
    const QDate al = core::DataDaTesto(sel.Al);
    if (dal.isValid()) {
        q += QStringLiteral(" and TabellaMovimentiSoldi.data >= ? ");
        parametri << db::dayBound(dal);
    }
    if (al.isValid()) {
        q += QStringLiteral(" and TabellaMovimentiSoldi.data < ? ");
        parametri << db::dayBound(al.addDays(1));
    }
    if (!sel.TipoRic.isEmpty()) {
        // From a first day on, the date's index bounds the reading, not the
        // category's, which holds that category's movements of every season
        // (the unary + keeps the column's letter case rule).
        q += dal.isValid() ? QStringLiteral(" and +TabellaMovimentiSoldi.tipo = ? ")
                           : QStringLiteral(" and TabellaMovimentiSoldi.tipo = ? ");
        parametri << sel.TipoRic;
    }
    if (sel.direzione == SelezioneIncassi::SoloIngressi)
        q += QStringLiteral(" and TabellaMovimentiSoldi.ingressi <> 0 ");
    else if (sel.direzione == SelezioneIncassi::SoloUscite)
        q += QStringLiteral(" and TabellaMovimentiSoldi.uscite <> 0 ");
    return q;
}

namespace {

// The rows of the list, each written where nuova() gives room for it and
// handed to fatta() once written.
template <class Nuova, class Fatta>
void LeggiRighe(db::Database& db, const SelezioneIncassi& sel, SommeElenco* somme, Nuova&& nuova, Fatta&& fatta)
{
    db::Params p;
    const QString sql =
        QStringLiteral(" SELECT Indice, IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, Data, Descrizione, "
                       "Uscite, Ingressi from TabellaMovimentiSoldi where indice > 0 ") +
        QueryGenerale(sel, p) + QStringLiteral(" Order by Data, Indice ");
    // Read once from start to end: forward only, without a copy of every row.
    // The texts that repeat (kinds, categories, days, amounts) are held once
    // and shared by the rows, and by the grid that shows them.
    // The kinds and the categories each have their own: together they are
    // more than one holds.
    TestiCondivisi tipi, categorie, date, importi;
    // An amount's text is made once for each number the list holds.
    db::RepeatedTexts<quint64> cifre;
    // The descriptions and the linked movements repeat too (the same manual
    // movements every day, a day's entries of one kind), though not in turn.
    db::RepeatedTexts<QByteArray> descrizioni;
    db::RepeatedTexts<quint64> associati;
    TestiInBlocchi blocchi;
    QByteArray dataLetta;
    QString dataElenco;
    using S = db::Row::Storage;
    db.ForEachRow(sql, p, [&](const db::Row& rs) {
        // The columns by their place in the SELECT, read as they are stored:
        // a whole number, a text, Null; any other value as the layer reads it.
        const auto testo = [&](int i) { return db::toText(db::nz(rs.Fields(i), QString())); };
        const auto importoNumero = [&](double x) {
            if (x == 0)
                return QString();  // as ImportoElenco gives it, without looking it up
            return cifre.text(std::bit_cast<quint64>(x), [&] { return ImportoElenco(db, x); });
        };
        // Each column is looked at once.
        const auto importo = [&](int i, SommaImporti* totale) {
            const db::Row::Stored v = rs.Read(i);
            switch (v.storage) {
            case S::Null: return QString();
            case S::Integer: {
                const double x = static_cast<double>(v.integer);
                if (totale)
                    totale->Aggiungi(x);
                return importoNumero(x);
            }
            case S::Real:
                if (totale)
                    totale->Aggiungi(v.real);
                return importoNumero(v.real);
            default:
                if (totale)
                    totale->AggiungiAltro();
                return importi(ImportoElenco(db, rs.Fields(i)));
            }
        };
        MovimentoElenco& m = nuova();
        const db::Row::Stored v0 = rs.Read(0);
        m.Indice = v0.storage == S::Integer && v0.integer >= INT_MIN && v0.integer <= INT_MAX
                       ? static_cast<int>(v0.integer)
                       : db::toLong(rs.Fields(0));
        if (const db::Row::Stored v1 = rs.Read(1); v1.storage == S::Integer) {
            const qint64 associato = v1.integer;
            m.IndiceMovimentoAssociato =
                associati.text(static_cast<quint64>(associato), [&] { return blocchi.Numero(associato); });
        } else {
            m.IndiceMovimentoAssociato = v1.storage == S::Null ? QString() : db::toText(rs.Fields(1));
        }
        m.TipoMovimentoAssociato = tipi(rs, 2, rs.Read(2));
        m.Tipo = categorie(rs, 3, rs.Read(3));
        // The rows of one day follow each other: its text is made once.
        const QByteArrayView data = rs.Read(4).bytes;
        if (data.isNull() || data != QByteArrayView(dataLetta) || dataLetta.isNull()) {
            dataElenco = date(DataElenco(rs.Fields(4)));
            dataLetta = data.isNull() ? QByteArray() : data.toByteArray();
        }
        m.Data = dataElenco;
        if (const db::Row::Stored v5 = rs.Read(5); v5.storage == S::Text) {
            const QByteArrayView d = v5.bytes;
            m.Descrizione = descrizioni.text(QByteArray::fromRawData(d.data(), d.size()), [&] { return blocchi.Utf8(d); });
        } else {
            m.Descrizione = v5.storage == S::Null ? QString() : testo(5);
        }
        m.Uscite = importo(6, somme ? &somme->Uscite : nullptr);
        m.Ingressi = importo(7, somme ? &somme->Ingressi : nullptr);
        if (somme)
            ++somme->Movimenti;
        fatta(m);
    });
}

}  // namespace

void PerOgniMovimento(db::Database& db, const SelezioneIncassi& sel, const std::function<void(MovimentoElenco&&)>& riga)
{
    PerOgniMovimento(db, sel, riga, nullptr);
}

void PerOgniMovimento(db::Database& db, const SelezioneIncassi& sel, const std::function<void(MovimentoElenco&&)>& riga,
                      SommeElenco* somme)
{
    MovimentoElenco m;
    LeggiRighe(
        db, sel, somme,
        [&]() -> MovimentoElenco& {
            m = MovimentoElenco();
            return m;
        },
        [&](MovimentoElenco& fatto) { riga(std::move(fatto)); });
}

std::vector<MovimentoElenco> LeggiMovimenti(db::Database& db, const SelezioneIncassi& sel, int righePreviste)
{
    // Room for as many rows as the totals counted, or as the last list had:
    // a long list is not moved while it grows.
    static size_t righeUltimoElenco = 0;
    std::vector<MovimentoElenco> r;
    r.reserve(righePreviste > 0 ? static_cast<size_t>(righePreviste) : righeUltimoElenco);
    // A season's list takes tens of megabytes, which the system would hand
    // out a small page at a time as the rows are written: it is asked for in
    // large pages.
    constexpr uintptr_t grande = uintptr_t(2) << 20;
    if (const size_t byte = r.capacity() * sizeof(MovimentoElenco); byte >= 4 * grande) {
        const uintptr_t inizio = (reinterpret_cast<uintptr_t>(r.data()) + grande - 1) & ~(grande - 1);
        const uintptr_t fine = (reinterpret_cast<uintptr_t>(r.data()) + byte) & ~(grande - 1);
        if (fine > inizio)
            madvise(reinterpret_cast<void*>(inizio), fine - inizio, MADV_HUGEPAGE);
    }
    // Each row written in its place in the list.
    LeggiRighe(
        db, sel, nullptr, [&]() -> MovimentoElenco& { return r.emplace_back(); }, [](MovimentoElenco&) {});
    righeUltimoElenco = r.size();
    return r;
}

TotaliIncassi CalcolaTotaliIncassi(db::Database& db, const SelezioneIncassi& sel)
{
    TotaliIncassi t;
    db::Params p;
    const QString sql = QStringLiteral("SELECT SUM(TabellaMovimentiSoldi.ingressi), SUM(TabellaMovimentiSoldi.uscite), "
                                       "count(*) FROM TabellaMovimentiSoldi where TabellaMovimentiSoldi.indice > 0 ") +
                        QueryGenerale(sel, p);
    db.ForEachRow(sql, p, [&](const db::Row& rs) {
        const auto somma = [&](int i) {
            const db::Value v = rs.Fields(i);
            return db::isNull(v) ? QStringLiteral("0,00") : core::FormattaImporto(db::toDouble(v));
        };
        t.TotaleIngressi = somma(0);
        t.TotaleUscite = somma(1);
        t.Movimenti = static_cast<int>(rs.Number(2));
    });
    return t;
}

int ContaMovimenti(db::Database& db, const SelezioneIncassi& sel)
{
    db::Params p;
    const QString sql = QStringLiteral("SELECT count(*) FROM TabellaMovimentiSoldi where TabellaMovimentiSoldi.indice > 0 ") +
                        QueryGenerale(sel, p);
    int n = 0;
    db.ForEachRow(sql, p, [&](const db::Row& rs) { n = static_cast<int>(rs.Number(0)); });
    return n;
}

QString SommaImporti::Testo() const
{
    if (incerta_)
        return QString();
    if (addendi_ == 0)
        return QStringLiteral("0,00");  // SUM of no number is Null
    // Each way of adding n doubles one after the other is within
    // (n - 1) * 2^-53 times the sum of their magnitudes of the exact sum
    // (and so is SUM's compensated adding of newer archives' library): two
    // of them are within twice that of each other. A margin covers the
    // rounding of the magnitudes' own sum.
    const double n = static_cast<double>(addendi_);
    const double scarto = 2.0 * n * 0x1p-53 * assoluti_ * 1.01 + 0x1p-1074;
    if (!std::isfinite(somma_) || !std::isfinite(scarto) || assoluti_ >= 0x1p62)
        return QString();  // Infinity, or whole numbers SUM might find overflowing
    // The text rises with the number: the same at both ends of the interval, the same inside it.
    const QString basso = core::FormattaImporto(somma_ - scarto);
    if (basso != core::FormattaImporto(somma_ + scarto))
        return QString();
    return basso;
}

bool SommeElenco::Totali(TotaliIncassi* t) const
{
    const QString uscite = Uscite.Testo(), ingressi = Ingressi.Testo();
    if (uscite.isNull() || ingressi.isNull())
        return false;
    t->TotaleUscite = uscite;
    t->TotaleIngressi = ingressi;
    t->Movimenti = Movimenti;
    return true;
}

QStringList CategorieIncassi(db::Database& db)
{
    // The categories as grouping the movements by Tipo gives them, read
    // through the category's index one look-up each, however many seasons
    // the cash book holds: Null first (as an empty one), then every text in
    // the archive's order, letter case not counted (spelled as in the first
    // movement stored with it).
    QStringList r;
    db.ForEachRow(QStringLiteral("SELECT 1 FROM TabellaMovimentiSoldi WHERE Tipo IS NULL LIMIT 1"), {},
                  [&](const db::Row&) { r << QString(); });
    const QString prima = QStringLiteral("SELECT Tipo FROM TabellaMovimentiSoldi WHERE Tipo IS NOT NULL ORDER BY Tipo LIMIT 1");
    const QString dopo = QStringLiteral("SELECT Tipo FROM TabellaMovimentiSoldi WHERE Tipo > ? ORDER BY Tipo LIMIT 1");
    QString ultima;
    for (bool primo = true;; primo = false) {
        bool trovata = false;
        // An empty text is bound as text, never as Null.
        const db::Params p = primo ? db::Params{} : db::Params{ultima.isNull() ? QStringLiteral("") : ultima};
        db.ForEachRow(primo ? prima : dopo, p, [&](const db::Row& rs) {
            ultima = db::toText(db::nz(rs.Fields(0), QString()));
            trovata = true;
        });
        if (!trovata)
            break;
        r << ultima;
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
            const bool importo = c == 6 || c == 7;
            int n = static_cast<int>(std::floor(larghezze[c] / 95.0));
            // The amount columns hold a large establishment's season: 9.999.999,99.
            if (importo)
                n = std::max(n, LarghezzaImportoStampa);
            r += core::CellaStampa(celle[c], n, importo);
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
