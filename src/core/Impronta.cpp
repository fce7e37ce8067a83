#include "core/Impronta.h"

#include "core/Errori.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>

namespace core {

namespace {

// Each value goes in with its length, so that no two different lists of
// values give the same stream; Null is told apart from the empty text.
void Aggiungi(QByteArray& flusso, char segno, QByteArrayView testo = {})
{
    const qint32 n = static_cast<qint32>(testo.size());
    // Written in place: a long list adds many short values.
    const qsizetype dove = flusso.size();
    flusso.resize(dove + 1 + qsizetype(sizeof n) + testo.size());
    char* p = flusso.data() + dove;
    *p++ = segno;
    std::memcpy(p, &n, sizeof n);
    if (!testo.isEmpty())
        std::memcpy(p + sizeof n, testo.data(), size_t(testo.size()));
}

// The same for the many values of one row: the stream grows ahead of them
// and is cut to what was written once the row is done.
class Valori {
public:
    explicit Valori(QByteArray& flusso) : flusso_(flusso), scritti_(flusso.size()) {}
    ~Valori() { flusso_.resize(scritti_); }
    Valori(const Valori&) = delete;
    Valori& operator=(const Valori&) = delete;

    void Aggiungi(char segno, QByteArrayView testo = {})
    {
        const qint32 n = static_cast<qint32>(testo.size());
        const qsizetype fine = scritti_ + 1 + qsizetype(sizeof n) + testo.size();
        if (fine > flusso_.size())
            flusso_.resize(std::max(fine, 2 * flusso_.size() + 1024));
        char* p = flusso_.data() + scritti_;
        *p++ = segno;
        std::memcpy(p, &n, sizeof n);
        if (!testo.isEmpty())
            std::memcpy(p + sizeof n, testo.data(), size_t(testo.size()));
        scritti_ = fine;
    }

private:
    QByteArray& flusso_;
    qsizetype scritti_;
};

}  // namespace

void ImprontaRighe::Lettura()
{
    Aggiungi(flusso_, 'L');
    ++letture_;
}

void ImprontaRighe::Riga(const db::Row& r)
{
    if (letture_ == 1)
        presente_ = true;
    Valori v(flusso_);
    v.Aggiungi('R');
    // Each value as stored: a number as its bytes, no text made of it.
    const int colonne = r.FieldCount();
    for (int c = 0; c < colonne; ++c) {
        switch (r.StorageOf(c)) {
        case db::Row::Storage::Null:
            v.Aggiungi('N');
            break;
        case db::Row::Storage::Integer: {
            const qint64 n = r.Integer(c);
            v.Aggiungi('I', QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
            break;
        }
        case db::Row::Storage::Real: {
            const double x = r.Real(c);
            v.Aggiungi('F', QByteArrayView(reinterpret_cast<const char*>(&x), sizeof x));
            break;
        }
        case db::Row::Storage::Text:
            v.Aggiungi('V', r.Bytes(c));
            break;
        case db::Row::Storage::Binary:
            v.Aggiungi('B', r.Bytes(c));
            break;
        }
    }
}

Impronta ImprontaRighe::Chiudi()
{
    Impronta i;
    // A digest that tells a change, not a seal: the quickest of the 128-bit
    // ones, as a season's list takes one for every row it shows.
    // One hash kept for the thread's fingerprints, made again for none.
    static thread_local QCryptographicHash hash(QCryptographicHash::Md4);
    hash.reset();
    hash.addData(flusso_);
    i.valore_ = hash.result();
    i.presente_ = presente_;
    i.presa_ = true;
    flusso_.resize(0);  // its room kept for the next record
    letture_ = 0;
    presente_ = false;
    return i;
}

ValoreRiga ValoreRiga::Leggi(const db::Row& r, int c)
{
    ValoreRiga v;
    v.tipo = r.StorageOf(c);
    switch (v.tipo) {
    case db::Row::Storage::Integer: v.intero = r.Integer(c); break;
    case db::Row::Storage::Real: v.reale = r.Real(c); break;
    case db::Row::Storage::Text:
    case db::Row::Storage::Binary: v.byte = r.Bytes(c); break;
    case db::Row::Storage::Null: break;
    }
    return v;
}

// A list's records are kept as their readings' signs and values: a sign byte
// ('L' a reading, 'R' a row, then 'N', 'I', 'F', 'V' or 'B' for each value as
// ImprontaRighe signs it), a whole number as its zigzag base-128 digits, a
// real as its eight bytes, a text or binary value as its length's digits and
// its bytes. A fingerprint asked for writes them again as ImprontaRighe's
// stream and digests it.
namespace {

char* ScriviNumero(char* p, quint64 n)
{
    while (n >= 0x80) {
        *p++ = char(n | 0x80);
        n >>= 7;
    }
    *p++ = char(n);
    return p;
}

quint64 LeggiNumero(const char*& p)
{
    quint64 n = 0;
    for (int spostamento = 0;; spostamento += 7) {
        const uchar b = uchar(*p++);
        n |= quint64(b & 0x7F) << spostamento;
        if (!(b & 0x80))
            return n;
    }
}

constexpr qsizetype CifreMassime = 10;

}  // namespace

void ImpronteRighe::Lettura()
{
    valori_.append('L');
    ++letture_;
}

void ImpronteRighe::Riga(const db::Row& r)
{
    const int n = r.FieldCount();
    std::vector<ValoreRiga> v(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c)
        v[size_t(c)] = ValoreRiga::Leggi(r, c);
    Riga(v.data(), n);
}

void ImpronteRighe::Riga(const ValoreRiga* valori, int n)
{
    if (letture_ == 1)
        presente_ = true;
    // Room for the row at its longest, made at once and growing by the room
    // held, so that a list's values are moved seldom; cut to what was written.
    qsizetype serve = 1;
    for (int i = 0; i < n; ++i)
        serve += 1 + CifreMassime + valori[i].byte.size() + 8;
    const qsizetype dove = valori_.size();
    if (dove + serve > valori_.capacity())
        valori_.reserve(std::max(dove + serve, 2 * valori_.capacity() + 4096));
    valori_.resize(dove + serve);
    char* const inizio = valori_.data() + dove;
    char* p = inizio;
    *p++ = 'R';
    for (int i = 0; i < n; ++i) {
        const ValoreRiga& v = valori[i];
        switch (v.tipo) {
        case db::Row::Storage::Null: *p++ = 'N'; break;
        case db::Row::Storage::Integer:
            *p++ = 'I';
            p = ScriviNumero(p, (quint64(v.intero) << 1) ^ quint64(v.intero >> 63));
            break;
        case db::Row::Storage::Real:
            *p++ = 'F';
            std::memcpy(p, &v.reale, sizeof v.reale);
            p += sizeof v.reale;
            break;
        case db::Row::Storage::Text:
        case db::Row::Storage::Binary:
            *p++ = v.tipo == db::Row::Storage::Text ? 'V' : 'B';
            p = ScriviNumero(p, quint64(v.byte.size()));
            if (!v.byte.isEmpty())
                std::memcpy(p, v.byte.data(), size_t(v.byte.size()));
            p += v.byte.size();
            break;
        }
    }
    valori_.resize(dove + (p - inizio));
}

void ImpronteRighe::Chiudi()
{
    fine_.push_back(valori_.size());
    presenti_.push_back(presente_);
    letture_ = 0;
    presente_ = false;
}

Impronta ImpronteRighe::operator[](size_t i) const
{
    if (i >= fine_.size())
        return {};
    const char* p = valori_.constData() + (i == 0 ? 0 : fine_[i - 1]);
    const char* const fine = valori_.constData() + fine_[i];
    // The very stream ImprontaRighe makes of the same readings.
    ImprontaRighe r;
    while (p < fine) {
        const char segno = *p++;
        switch (segno) {
        case 'I': {
            const quint64 z = LeggiNumero(p);
            const qint64 n = qint64(z >> 1) ^ -qint64(z & 1);
            Aggiungi(r.flusso_, segno, QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
            break;
        }
        case 'F':
            Aggiungi(r.flusso_, segno, QByteArrayView(p, sizeof(double)));
            p += sizeof(double);
            break;
        case 'V':
        case 'B': {
            const qsizetype n = qsizetype(LeggiNumero(p));
            Aggiungi(r.flusso_, segno, QByteArrayView(p, n));
            p += n;
            break;
        }
        default:  // 'L', 'R', 'N': a sign alone
            Aggiungi(r.flusso_, segno);
            break;
        }
    }
    r.presente_ = presenti_[i];
    return r.Chiudi();
}

void ImpronteRighe::Riduci(size_t n)
{
    n = std::min(n, fine_.size());
    valori_.resize(n == 0 ? 0 : fine_[n - 1]);
    fine_.resize(n);
    presenti_.resize(n);
    letture_ = 0;
    presente_ = false;
}

void ImpronteRighe::Riserva(size_t n, qsizetype byte)
{
    fine_.reserve(n);
    presenti_.reserve(n);
    valori_.reserve(qsizetype(n) * byte);
}

QString Impronta::Testo() const
{
    if (!presa_)
        return {};
    return (presente_ ? QStringLiteral("1:") : QStringLiteral("0:")) + QString::fromLatin1(valore_.toHex());
}

Impronta Impronta::DaTesto(const QString& testo)
{
    Impronta i;
    if (testo.size() < 2 || testo[1] != QLatin1Char(':') || (testo[0] != QLatin1Char('0') && testo[0] != QLatin1Char('1')))
        return i;
    i.presa_ = true;
    i.presente_ = testo[0] == QLatin1Char('1');
    i.valore_ = QByteArray::fromHex(testo.mid(2).toLatin1());
    return i;
}

Impronta Impronta::Prendi(db::Database& d, const std::vector<LetturaImpronta>& letture)
{
    ImprontaRighe righe;
    for (const LetturaImpronta& l : letture) {
        righe.Lettura();
        d.ForEachRow(l.sql, l.parametri, [&](const db::Row& r) { righe.Riga(r); });
    }
    return righe.Chiudi();
}

Impronta Impronta::PrendiDallArchivio(const std::vector<LetturaImpronta>& letture)
{
    Impronta i;
    Archivio a = Archivio::Apri();
    Esegui([&] { i = Prendi(*a, letture); });
    a.Chiudi();
    return i;
}

StatoRecord ConfrontaImpronta(db::Database& d, const Impronta& caricata, const std::vector<LetturaImpronta>& letture)
{
    if (!caricata.Presa())
        return StatoRecord::Invariato;
    const Impronta ora = Impronta::Prendi(d, letture);
    if (ora == caricata)
        return StatoRecord::Invariato;
    if (caricata.RecordPresente() && !ora.RecordPresente())
        return StatoRecord::Cancellato;
    return StatoRecord::Modificato;
}

StatoRecord ConfrontaImpronta(Operazione& op, const Impronta& caricata, const std::vector<LetturaImpronta>& letture)
{
    StatoRecord s = StatoRecord::Invariato;
    if (caricata.Presa())
        op.Scrivi([&] { s = ConfrontaImpronta(op.Db(), caricata, letture); });
    return s;
}

namespace {

// "Attenzione, <record> è stat<a> <fatto> da un altro computer dopo che è stat<a> apert<a>: "
QString InizioMessaggio(const QString& record, bool femminile, const char* fatto)
{
    const QString a = femminile ? QStringLiteral("a") : QStringLiteral("o");
    const QString stat = QStringLiteral("è stat") + a;
    return QStringLiteral("Attenzione, ") + record + QLatin1Char(' ') + stat + QLatin1Char(' ') +
           QString::fromUtf8(fatto) + a + QStringLiteral(" da un altro computer dopo che ") + stat +
           QStringLiteral(" apert") + a + QStringLiteral(": ");
}

}  // namespace

QString MessaggioCancellazioneRifiutata(StatoRecord stato, const QString& record, bool femminile)
{
    switch (stato) {
    case StatoRecord::Invariato:
        return {};
    case StatoRecord::Modificato:
        return InizioMessaggio(record, femminile, "modificat") + QStringLiteral("nessun dato è stato cancellato.");
    case StatoRecord::Cancellato:
        return InizioMessaggio(record, femminile, "cancellat") + QStringLiteral("nessun dato è stato cancellato.");
    }
    return {};
}

QString MessaggioConversioneRifiutata(StatoRecord stato, const QString& record, bool femminile)
{
    switch (stato) {
    case StatoRecord::Invariato:
        return {};
    case StatoRecord::Modificato:
        return InizioMessaggio(record, femminile, "modificat") + QStringLiteral("nessun dato è stato registrato.");
    case StatoRecord::Cancellato:
        return InizioMessaggio(record, femminile, "cancellat") + QStringLiteral("nessun dato è stato registrato.");
    }
    return {};
}

QString MessaggioRecordCambiato(StatoRecord stato, const QString& record, bool femminile)
{
    switch (stato) {
    case StatoRecord::Invariato:
        return {};
    case StatoRecord::Modificato:
        return InizioMessaggio(record, femminile, "modificat") +
               QStringLiteral("nessun dato è stato registrato. Le modifiche restano nella finestra: annotarle, "
                              "riaprire ") +
               record + QStringLiteral(" e ripeterle.");
    case StatoRecord::Cancellato:
        return InizioMessaggio(record, femminile, "cancellat") +
               QStringLiteral("nessun dato è stato registrato. Le modifiche restano nella finestra per essere "
                              "annotate.");
    }
    return {};
}

}  // namespace core
