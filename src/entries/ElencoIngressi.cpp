#include "entries/ElencoIngressi.h"

#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Numeri.h"
#include "core/StampaGenerica.h"
#include "entries/CampiIngresso.h"
#include "entries/Ingressi.h"
#include "platform/db/Days.h"
#include "platform/db/RowText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace entries {

QString TestoDueDecimali(double valore)
{
    QString t = QString::number(valore, 'f', 2);
    if (t == QLatin1String("-0.00"))
        t = QStringLiteral("0.00");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace {

quint64 Bit(double x)
{
    quint64 b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

quint64 Carica8(const char* p)
{
    quint64 x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

bool Uguale(quint64 a, quint64 b) { return a == b; }
// Compared in place, eight bytes at a time: the keys are short.
[[gnu::always_inline]] inline bool Uguale(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = a.size();
    if (n != b.size())
        return false;
    const char* x = a.constData();
    const char* y = b.constData();
    if (n < 8) {
        for (qsizetype i = 0; i < n; ++i)
            if (x[i] != y[i])
                return false;
        return true;
    }
    for (qsizetype i = 0; i + 8 <= n; i += 8)
        if (Carica8(x + i) != Carica8(y + i))
            return false;
    return Carica8(x + n - 8) == Carica8(y + n - 8);
}
void Copia(quint64& a, quint64 b) { a = b; }
// A cache's own copy of a key that may be the reading's bytes.
void Copia(QByteArray& a, const QByteArray& b)
{
    a.resize(b.size());
    if (!b.isEmpty())
        std::memcpy(a.data(), b.constData(), size_t(b.size()));
}

// The texts of a column, each made once: a key is first compared with the
// last few keys met (a day, an article or an amount of a long list comes back
// row after row), then looked for in the column's table of every key met
// (none for a column whose values seldom come back but on the next rows). A
// text found is the very one the same key gave.
template <typename Chiave, size_t Recenti, bool Tabella = true>
class TestiRipetuti {
    static_assert(Recenti > 0);

public:
    template <typename Fai>
    QString Testo(const Chiave& chiave, Fai fai)
    {
        for (size_t i = 0; i < usate_; ++i)
            if (Uguale(voci_[i].chiave, chiave))
                return voci_[i].testo;
        QString t;
        if constexpr (Tabella)
            t = tabella_.text(chiave, fai);
        else
            t = fai();
        Voce& v = voci_[prossima_];
        prossima_ = (prossima_ + 1) % Recenti;
        usate_ = std::min(usate_ + 1, Recenti);
        Copia(v.chiave, chiave);
        v.testo = t;
        return t;
    }

private:
    struct Voce {
        Chiave chiave{};
        QString testo;
    };
    std::array<Voce, Recenti> voci_;
    size_t usate_ = 0;
    size_t prossima_ = 0;
    db::RepeatedTexts<Chiave> tabella_;
};



// The same for a column of many values that seldom follow one another (the
// times of a day): a key is looked for in the one place of a table its bytes
// give, then in the column's table of every key met.
template <size_t Posti>
class TestiPerPosto {
    static_assert((Posti & (Posti - 1)) == 0);

public:
    TestiPerPosto() : voci_(Posti) {}

    template <typename Fai>
    QString Testo(const QByteArray& chiave, Fai fai)
    {
        const quint64 h = Hash(chiave);
        Voce& v = voci_[size_t(h) & (Posti - 1)];
        if (v.hash == h && Uguale(v.chiave, chiave))
            return v.testo;
        QString t = tabella_.text(chiave, fai);
        v.hash = h;
        Copia(v.chiave, chiave);
        v.testo = t;
        return t;
    }

private:
    // The first, middle and last eight bytes mixed: a time or a day differs there.
    static quint64 Hash(const QByteArray& k)
    {
        const char* p = k.constData();
        const qsizetype n = k.size();
        quint64 h = quint64(n) + 1;
        if (n >= 8) {
            h ^= Carica8(p) * 0x9E3779B97F4A7C15ull;
            h ^= Carica8(p + (n - 8) / 2) * 0x165667B19E3779F9ull;
            h ^= Carica8(p + n - 8) * 0xC2B2AE3D27D4EB4Full;
        } else {
            for (qsizetype i = 0; i < n; ++i)
                h = h * 131 + uchar(p[i]);
        }
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 32);
    }

    struct Voce {
        quint64 hash = 0;  // 0: none (a key's hash is never 0 but by chance, then only looked up again)
        QByteArray chiave;
        QString testo;
    };
    std::vector<Voce> voci_;
    db::RepeatedTexts<QByteArray> tabella_;
};

// The reading's bytes of a stored text, as a key (not copied).
QByteArray Byte(const core::ValoreRiga& v) { return QByteArray::fromRawData(v.byte.data(), v.byte.size()); }

using Storage = db::Row::Storage;

// A stored date or time as the list shows it; a text value is looked up by
// its bytes, as stored.
template <typename Testi, typename Fai>
QString TestoMomento(const db::Row& rs, const core::ValoreRiga& v, int c, Testi& testi, Fai fai)
{
    const auto fa = [&] {
        const db::Value x = rs.Fields(c);
        return db::isNull(x) ? QString() : fai(x);
    };
    if (v.tipo != Storage::Text)
        return fa();
    return testi.Testo(Byte(v), fa);
}

// A stored text as the list shows it, looked up by its bytes; Null as none; a
// value stored otherwise as the layer reads it.
template <typename Testi>
QString TestoCampo(const db::Row& rs, const core::ValoreRiga& v, int c, Testi& testi)
{
    if (v.tipo == Storage::Null)
        return QString();
    if (v.tipo != Storage::Text)
        return db::nz(rs.Fields(c), QString()).toString();
    return testi.Testo(Byte(v), [&] { return QString::fromUtf8(v.byte.data(), v.byte.size()); });
}

// A whole number's text as db::integerText writes it; one stored as an
// integer written digit by digit, with no trip through the number formatting
// of the locale (two of them on every row of a long list).
QString TestoIntero(const db::Row& rs, const core::ValoreRiga& v, int c)
{
    if (v.tipo != Storage::Integer)
        return db::integerText(rs, c);
    const qint64 n = v.intero;
    char16_t cifre[24];
    char16_t* const fine = cifre + 24;
    char16_t* p = fine;
    quint64 u = n < 0 ? 0 - quint64(n) : quint64(n);
    do {
        *--p = char16_t(u'0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), fine - p);
}

// An amount or quantity: a stored number as it is, Null as none, anything
// else as the layer converts it.
std::optional<double> Importo(const db::Row& rs, const core::ValoreRiga& v, int c)
{
    switch (v.tipo) {
    case Storage::Null: return std::nullopt;
    case Storage::Integer:
    case Storage::Real: return v.Numero();
    default: return db::toDouble(rs.Fields(c));
    }
}

}  // namespace

ElencoIngressi LeggiElencoIngressi(const QDate& dal, const QDate& al, ElencoIngressi&& riuso)
{
    QString condizione = QStringLiteral("e.Indice <> 0");
    db::Params p;
    if (dal.isValid()) {
        condizione += QStringLiteral(" AND e.Data >= ?");
        p << db::dayBound(dal);
    }
    if (al.isValid()) {
        condizione += QStringLiteral(" AND e.Data < ?");
        p << db::dayBound(al.addDays(1));
    }

    ElencoIngressi e;
    e.testi = std::move(riuso.testi);
    e.impronte = std::move(riuso.impronte);
    e.indici = std::move(riuso.indici);
    double quantita = 0;
    double totale = 0;
    // Room for as many rows as the last list had: the same period is listed
    // again and again, and a long list is not moved while it grows.
    static size_t righeUltimoElenco = 0;
    static qsizetype byteUltimaRiga = 0;
    // The days come back on the next rows, the articles and the amounts
    // among a few, the times of a day on other days; a customer (most rows
    // have none) seldom on another row.
    TestiRipetuti<QByteArray, 1> date;
    TestiPerPosto<2048> ore;
    TestiRipetuti<QByteArray, 4> descrizioni;
    TestiRipetuti<QByteArray, 2, false> clienti;
    TestiRipetuti<quint64, 4> prezzi, quantitaTesti, totali;
    const QString trattino = QStringLiteral("-");
    core::ArchivioLettura a;
    e.letto = core::Esegui([&] {
        e.testi.clear();
        e.testi.reserve(righeUltimoElenco * colonna::Numero_);
        e.impronte.Riduci(0);
        e.impronte.Riserva(righeUltimoElenco, byteUltimaRiga);
        e.indici.clear();
        e.indici.reserve(righeUltimoElenco);
        quantita = totale = 0;
        // Read once from start to end: forward only, without a copy of every
        // row; each row with the fingerprint of what it shows.
        LeggiIngressiElencati(*a, condizione, p, e.impronte, [&](const db::Row& rs, const core::ValoreRiga* v) {
            const std::optional<double> prezzo = Importo(rs, v[5], 5);
            const std::optional<double> qta = Importo(rs, v[6], 6);
            const std::optional<double> tot = Importo(rs, v[7], 7);
            const double q = qta.value_or(0);
            const double t = tot.value_or(0);
            quantita += q;
            totale += t;
            QString indice = TestoIntero(rs, v[0], 0);
            e.indici.push_back(v[0].tipo == Storage::Integer && std::abs(v[0].intero) <= 2147483647
                                   ? static_cast<int>(v[0].intero)
                                   : InteroIniziale(indice));
            std::vector<QString>& testi = e.testi;
            testi.push_back(std::move(indice));
            testi.push_back(TestoIntero(rs, v[1], 1));
            testi.push_back(TestoMomento(rs, v[2], 2, date,
                                         [](const db::Value& x) { return core::TestoData(db::toDate(x).date()); }));
            testi.push_back(
                TestoMomento(rs, v[3], 3, ore, [](const db::Value& x) { return TestoOra(db::toDate(x).time()); }));
            testi.push_back(TestoCampo(rs, v[4], 4, descrizioni));
            testi.push_back(!prezzo ? QString() : prezzi.Testo(Bit(*prezzo), [&] { return TestoDueDecimali(*prezzo); }));
            testi.push_back(!qta ? QString() : quantitaTesti.Testo(Bit(q), [&] { return core::TestoNumero(q); }));
            testi.push_back(!tot ? QString() : totali.Testo(Bit(t), [&] { return TestoDueDecimali(t); }));
            testi.push_back(TestoCampo(rs, v[8], 8, clienti));
            testi.push_back(trattino);
        });
    });
    // A reading cut short leaves its last row without one.
    const size_t righe = e.Righe();
    e.testi.resize(righe * colonna::Numero_);
    e.impronte.Riduci(righe);
    e.indici.resize(righe);
    a.Chiudi();
    righeUltimoElenco = righe;
    byteUltimaRiga = righe > 0 ? e.impronte.Byte() / qsizetype(righe) + 1 : 0;
    if (righe > 0) {
        e.numeroIngressi = QString::number(righe);
        e.totQuantita = core::TestoNumero(quantita);
        e.totTotale = core::FormattaImporto(totale);
    }
    return e;
}

core::Impronta ElencoIngressi::DellIngresso(int indice) const
{
    for (size_t r = 0; r < indici.size() && r < impronte.size(); ++r)
        if (indici[r] == indice)
            return impronte[r];
    return {};
}

QStringList ElencoIngressi::Riga(size_t riga) const
{
    QStringList r;
    r.reserve(colonna::Numero_);
    for (int c = 0; c < colonna::Numero_; ++c)
        r << Testo(riga, c);
    return r;
}

int CaratteriColonnaIngressi(int colonna, double larghezzaTwips)
{
    if (larghezzaTwips <= 0)
        return 0;
    if (colonna == colonna::Descrizione)
        return static_cast<int>(std::nearbyint((larghezzaTwips + 1000) / core::TwipsPerCarattere));
    return static_cast<int>(larghezzaTwips) / core::TwipsPerCarattere;
}

QStringList RigheStampaIngressi(const QDate& oggi, const QString& daData, const QString& aData,
                                const std::vector<QStringList>& griglia, const std::vector<double>& larghezze)
{
    QStringList linee;
    linee << QStringLiteral("INGRESSI SPIAGGIA") << core::SeparatoreStampa()
          << QStringLiteral("Data di Stampa: ") + core::TestoData(oggi);
    if (core::EData(daData))
        linee << QStringLiteral("  Da Data: ") + daData;
    if (core::EData(aData))
        linee << QStringLiteral("  A Data: ") + aData;
    linee << core::SeparatoreStampa();

    std::vector<core::ColonnaStampa> colonne;
    for (int c = 0; c < static_cast<int>(larghezze.size()); ++c) {
        core::ColonnaStampa s;
        s.caratteri = CaratteriColonnaIngressi(c, larghezze[static_cast<size_t>(c)]);
        s.destra = !(c == colonna::Numero || c == colonna::Data || c == colonna::Ora || c == colonna::Descrizione
                     || c == colonna::Cliente);
        colonne.push_back(s);
    }
    linee << core::RigheGrigliaStampa(griglia, colonne);
    return linee;
}

}  // namespace entries
