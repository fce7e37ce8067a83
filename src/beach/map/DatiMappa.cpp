#include "beach/map/DatiMappa.h"

#include "core/Archivio.h"
#include "core/Errori.h"
#include "core/Globali.h"

#include "platform/db/Database.h"
#include "platform/db/Days.h"
#include "platform/db/RowText.h"

#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace beach::map {

ChiavePosto::ChiavePosto(const QString& codiceArticolo, const QString& numeroPosto)
    : codice(codiceArticolo.toLower()), numero(numeroPosto.toLower())
{
}

namespace {

// The texts of a place as a set's row holds them. The rows of one reading
// share the texts it made once, so the rows of one place mostly hold the very
// same ones: found by them, a place's key is made once, not once per row.
struct TestiPosto {
    const QChar* codice;
    qsizetype lunghezzaCodice;
    const QChar* numero;
    qsizetype lunghezzaNumero;
    bool operator==(const TestiPosto&) const = default;
};
size_t qHash(const TestiPosto& t, size_t seed = 0)
{
    return qHashMulti(seed, reinterpret_cast<quintptr>(t.codice), t.lunghezzaCodice,
                      reinterpret_cast<quintptr>(t.numero), t.lunghezzaNumero);
}

}  // namespace

void DatiMappa::Indicizza()
{
    tipologia_.clear();
    posti_.clear();
    postiMessi_.clear();
    seguente_.clear();
    prenotazione_.clear();
    // QHash::insert replaces: walking backwards, the first row of a code wins.
    for (int i = static_cast<int>(Tipologie.size()) - 1; i >= 0; --i)
        tipologia_.insert(Tipologie[i].CodiceArticolo.toLower(), i);

    QHash<TestiPosto, int> perTesti;
    auto posto = [&](const QString& codice, const QString& numero) {
        const TestiPosto t{codice.constData(), codice.size(), numero.constData(), numero.size()};
        const auto visto = perTesti.constFind(t);
        if (visto != perTesti.constEnd())
            return *visto;
        const ChiavePosto chiave(codice, numero);
        auto it = posti_.constFind(chiave);
        if (it == posti_.constEnd()) {
            it = posti_.insert(chiave, static_cast<int>(postiMessi_.size()));
            postiMessi_.emplace_back();
        }
        perTesti.insert(t, *it);
        return *it;
    };
    // Each place's rows of the period, in their order, as a chain.
    seguente_.assign(MovimentiPeriodo.size(), -1);
    std::vector<int> ultima;
    for (int i = 0; i < static_cast<int>(MovimentiPeriodo.size()); ++i) {
        const int k = posto(MovimentiPeriodo[static_cast<size_t>(i)].CodiceArticolo,
                            MovimentiPeriodo[static_cast<size_t>(i)].Numero);
        if (ultima.size() < postiMessi_.size())
            ultima.resize(postiMessi_.size(), -1);
        Posto& m = postiMessi_[static_cast<size_t>(k)];
        if (m.periodo < 0)
            m.periodo = i;
        else
            seguente_[static_cast<size_t>(ultima[static_cast<size_t>(k)])] = i;
        ultima[static_cast<size_t>(k)] = i;
    }
    for (int i = 0; i < static_cast<int>(MovimentiInScadenza.size()); ++i) {
        const RigaPosto& r = MovimentiInScadenza[static_cast<size_t>(i)];
        Posto& m = postiMessi_[static_cast<size_t>(posto(r.CodiceArticolo, r.Numero))];
        if (m.scadenza < 0)
            m.scadenza = i;
    }
    for (int i = 0; i < static_cast<int>(NominativiCercati.size()); ++i) {
        const NominativoCercato& n = NominativiCercati[static_cast<size_t>(i)];
        Posto& m = postiMessi_[static_cast<size_t>(posto(n.CodiceArticolo, n.Numero))];
        if (m.nominativo < 0)
            m.nominativo = i;
    }
    prenotazione_.reserve(Prenotazioni.size());
    for (int i = 0; i < static_cast<int>(Prenotazioni.size()); ++i)
        prenotazione_.emplace_back(Prenotazioni[static_cast<size_t>(i)].Indice, i);
    if (!std::is_sorted(prenotazione_.begin(), prenotazione_.end()))
        std::sort(prenotazione_.begin(), prenotazione_.end());
    prenotazionePerIndice_.clear();
    if (!prenotazione_.empty()) {
        const qint64 prima = prenotazione_.front().first, ultima = prenotazione_.back().first;
        if (ultima - prima < 4 * static_cast<qint64>(prenotazione_.size()) + 64) {
            primaPrenotazione_ = prima;
            prenotazionePerIndice_.assign(static_cast<size_t>(ultima - prima) + 1, -1);
            for (auto it = prenotazione_.rbegin(); it != prenotazione_.rend(); ++it)
                prenotazionePerIndice_[static_cast<size_t>(it->first - prima)] = it->second;
        }
    }
}

int DatiMappa::Testata(int indice) const
{
    if (!prenotazionePerIndice_.empty()) {
        const qint64 k = indice - primaPrenotazione_;
        return k < 0 || k >= static_cast<qint64>(prenotazionePerIndice_.size()) ? -1
                                                                                  : prenotazionePerIndice_[static_cast<size_t>(k)];
    }
    const auto p = std::lower_bound(prenotazione_.begin(), prenotazione_.end(), indice,
                                    [](const std::pair<int, int>& e, int v) { return e.first < v; });
    return p == prenotazione_.end() || p->first != indice ? -1 : p->second;
}

const DatiMappa::Posto* DatiMappa::TrovaPosto(const ChiavePosto& posto) const
{
    const auto it = posti_.constFind(posto);
    return it == posti_.constEnd() ? nullptr : &postiMessi_[static_cast<size_t>(*it)];
}

const TipologiaArticolo* DatiMappa::Tipologia(const QString& codiceArticolo) const
{
    auto it = tipologia_.constFind(codiceArticolo.toLower());
    return it == tipologia_.constEnd() ? nullptr : &Tipologie[static_cast<size_t>(*it)];
}

const RigaPosto* DatiMappa::PrimaRigaPeriodo(const QString& codiceArticolo, const QString& numero) const
{
    return PrimaRigaPeriodo(ChiavePosto(codiceArticolo, numero));
}

const RigaPosto* DatiMappa::PrimaRigaPeriodo(const ChiavePosto& posto) const
{
    const Posto* m = TrovaPosto(posto);
    if (!m || m->periodo < 0)
        return nullptr;
    return &MovimentiPeriodo[static_cast<size_t>(m->periodo)];
}

QString DatiMappa::ControllaPagamentiOmbrelloni(const QString& codiceArticolo, const QString& numero) const
{
    return ControllaPagamentiOmbrelloni(ChiavePosto(codiceArticolo, numero));
}

QString DatiMappa::ControllaPagamentiOmbrelloni(const ChiavePosto& posto) const
{
    bool saldato = false, acconto = false, nonSaldato = false;
    if (const Posto* m = TrovaPosto(posto)) {
        for (int r = m->periodo; r >= 0; r = seguente_[static_cast<size_t>(r)]) {
            const int t0 = Testata(MovimentiPeriodo[static_cast<size_t>(r)].IndicePrenotazioneAssociata);
            if (t0 < 0)
                continue;
            const TestataPrenotazione& t = Prenotazioni[static_cast<size_t>(t0)];
            if (t.Saldato == 1)
                saldato = true;
            if (t.Saldato == 0 && t.TotaleAcconto != 0)
                acconto = true;
            if (t.Saldato == 0 && t.TotaleAcconto == 0)
                nonSaldato = true;
        }
    }
    QString codice;
    codice += saldato ? QLatin1Char('1') : QLatin1Char('0');
    codice += acconto ? QLatin1Char('1') : QLatin1Char('0');
    codice += nonSaldato ? QLatin1Char('1') : QLatin1Char('0');
    return codice;
}

QString DatiMappa::ControllaScadenzaPrenotazioneOmbrelloni(const QString& codiceArticolo,
                                                           const QString& numero) const
{
    return InScadenza(ChiavePosto(codiceArticolo, numero)) ? QStringLiteral("InScadenza") : QString();
}

bool DatiMappa::InScadenza(const ChiavePosto& posto) const
{
    const Posto* m = TrovaPosto(posto);
    return m && m->scadenza >= 0;
}

bool DatiMappa::ControllaPrenotazioniDaConfermare(const QString& codiceArticolo, const QString& numero) const
{
    return ControllaPrenotazioniDaConfermare(ChiavePosto(codiceArticolo, numero));
}

bool DatiMappa::ControllaPrenotazioniDaConfermare(const ChiavePosto& posto) const
{
    const Posto* m = TrovaPosto(posto);
    for (int r = m ? m->periodo : -1; r >= 0; r = seguente_[static_cast<size_t>(r)])
        if (MovimentiPeriodo[static_cast<size_t>(r)].PrenotazioneDaConfermare == 1)
            return true;
    return false;
}

QString DatiMappa::NomeClienteDaDisegnare(const QString& numeroOmbrellone, const QString& codiceArticolo) const
{
    return NomeClienteDaDisegnare(numeroOmbrellone, ChiavePosto(codiceArticolo, numeroOmbrellone));
}

QString DatiMappa::NomeClienteDaDisegnare(const QString& numeroOmbrellone, const ChiavePosto& posto) const
{
    const Posto* m = TrovaPosto(posto);
    if (!m || m->nominativo < 0)
        return QString();
    return QStringLiteral(" (N° ") + numeroOmbrellone + QStringLiteral(") ")
           + NominativiCercati[static_cast<size_t>(m->nominativo)].Nominativo;
}

bool MarcaGiornaliera(const Periodo& mostrato, const QDate& dataDal, const QDate& dataAl)
{
    return mostrato.dal == mostrato.al && dataDal.isValid() && dataAl.isValid() && dataDal == dataAl;
}

bool MarcaStagionale(const QDate& dataDal, const QDate& dataAl, const std::optional<Periodo>& stagioneDellAnno)
{
    return stagioneDellAnno && dataDal.isValid() && dataAl.isValid() && dataDal == stagioneDellAnno->dal
           && dataAl == stagioneDellAnno->al;
}

// ---- loading ------------------------------------------------------------------

namespace {

QString testo(const db::Value& v)
{
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

int intero(const db::Value& v)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : 0;
}

double numero(const db::Value& v)
{
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok ? n : 0;
}

QDate data(const db::Value& v)
{
    if (v.isNull() || !v.isValid())
        return QDate();
    return v.toDateTime().date();
}

// Two stored values' bytes alike, compared in place (short texts, compared
// once per row).
inline bool Uguali(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && (a.isEmpty() || std::memcmp(a.data(), b.data(), static_cast<size_t>(a.size())) == 0);
}

// Reads every row of a query into `out`, under the error routine; false when
// it was skipped (out is then left as it was). The rows are read forward
// once, none kept by the layer.
template <class T, class F>
bool Leggi(db::Database& d, const QString& sql, const db::Params& params, std::vector<T>& out, F&& riga)
{
    std::vector<T> letti;
    const bool ok = core::Esegui([&] {
        letti.clear();
        d.ForEachRow(sql, params, [&](const db::Row& r) { letti.push_back(riga(r)); });
    });
    if (ok)
        out = std::move(letti);
    return ok;
}

// The same into `buffer`, read again in place (its memory kept): empty when
// the query was skipped.
template <class T, class F>
bool LeggiIn(db::Database& d, const QString& sql, const db::Params& params, std::vector<T>& buffer, F&& riga)
{
    const bool ok = core::Esegui([&] {
        buffer.clear();
        d.ForEachRow(sql, params, [&](const db::Row& r) { buffer.push_back(riga(r)); });
    });
    if (!ok)
        buffer.clear();
    return ok;
}

RigaPosto rigaPosto(const db::Row& rs)
{
    RigaPosto r;
    r.Indice = intero(rs.Fields(0));
    r.IndicePrenotazioneAssociata = intero(rs.Fields(1));
    r.CodiceArticolo = testo(rs.Fields(2));
    r.Numero = testo(rs.Fields(3));
    r.Dal = data(rs.Fields(4));
    r.Al = data(rs.Fields(5));
    r.PrenotazioneDaConfermare = intero(rs.Fields(6));
    return r;
}

// The same row read from its stored values, a column's repeated texts and
// days (a type code, a number, a day) made once: for the long pass of the
// period's rows.
class LettoreRighe {
public:
    // The row's first n columns, each looked at once for the row: its
    // storage with its number or bytes.
    void Tipi(const db::Row& rs, int n)
    {
        for (int i = 0; i < n && i < kColonne; ++i)
            valori_[i] = rs.Read(i);
    }
    db::Row::Storage Tipo(int i) const { return valori_[i].storage; }
    qint64 Numerico(int i) const { return valori_[i].integer; }

    // The row's first seven columns, looked at (Tipi) already.
    RigaPosto Riga(const db::Row& rs)
    {
        RigaPosto r;
        r.Indice = Intero(rs, 0);
        r.IndicePrenotazioneAssociata = Intero(rs, 1);
        r.CodiceArticolo = Testo(rs, 2, codici_, codice_);
        r.Numero = Tipo(3) == db::Row::Storage::Text ? Numero(valori_[3].bytes) : testo(rs.Fields(3));
        r.Dal = Data(rs, 4, dal_);
        r.Al = Data(rs, 5, al_);
        r.PrenotazioneDaConfermare = Intero(rs, 6);
        return r;
    }

    // A layout cell (code, number, X, Y), looked at (Tipi) already: its
    // texts made as a row's are, shared with the rows of the same place.
    CellaStruttura Cella(const db::Row& rs)
    {
        CellaStruttura c;
        c.CodiceArticolo = Testo(rs, 0, codici_, codice_);
        c.Numero = Tipo(1) == db::Row::Storage::Text ? Numero(valori_[1].bytes) : testo(rs.Fields(1));
        c.X = Intero(rs, 2);
        c.Y = Intero(rs, 3);
        return c;
    }

    int Intero(const db::Row& rs, int i) const
    {
        if (Tipo(i) == db::Row::Storage::Integer) {
            const qint64 n = valori_[i].integer;
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return static_cast<int>(n);
        }
        return intero(rs.Fields(i));
    }
    double Reale(const db::Row& rs, int i) const
    {
        switch (Tipo(i)) {
        case db::Row::Storage::Real: return valori_[i].real;
        case db::Row::Storage::Integer: return static_cast<double>(valori_[i].integer);
        default: return numero(rs.Fields(i));
        }
    }

private:
    // A place's number: one of up to four digits without a leading zero (as
    // most are) found by its value, any other by its bytes.
    QString Numero(QByteArrayView b)
    {
        if (b.size() >= 1 && b.size() <= 4 && b[0] >= '1' && b[0] <= '9') {
            int n = 0;
            bool cifre = true;
            for (char c : b) {
                cifre = cifre && c >= '0' && c <= '9';
                n = n * 10 + (c - '0');
            }
            if (cifre) {
                if (static_cast<size_t>(n) >= perValore_.size())
                    perValore_.resize(static_cast<size_t>(n) + 1);
                QString& t = perValore_[static_cast<size_t>(n)];
                if (t.isNull())
                    t = QString::fromLatin1(b.data(), b.size());
                return t;
            }
        }
        return numeri_.text(b);
    }

    // A column's last text, kept with its stored bytes: the rows come by
    // their days, and one type code or day follows itself for long runs.
    static void Copia(QByteArray& a, QByteArrayView b)
    {
        a.resize(b.size());  // the buffer kept, once it is long enough
        if (b.size())
            std::memcpy(a.data(), b.data(), static_cast<size_t>(b.size()));
    }
    template <class T>
    struct Ultimo {
        QByteArray byte;
        T valore;
        bool presente = false;
    };
    QString Testo(const db::Row& rs, int i, db::RepeatedTexts<QByteArray>& testi, Ultimo<QString>& u) const
    {
        if (Tipo(i) != db::Row::Storage::Text)
            return testo(rs.Fields(i));
        const QByteArrayView b = valori_[i].bytes;
        if (!u.presente || !Uguali(u.byte, b)) {
            Copia(u.byte, b);
            u.valore = testi.text(b);
            u.presente = true;
        }
        return u.valore;
    }
    QDate Data(const db::Row& rs, int i, Ultimo<QDate>& u)
    {
        if (Tipo(i) != db::Row::Storage::Text)
            return data(rs.Fields(i));
        const QByteArrayView b = valori_[i].bytes;
        if (u.presente && Uguali(u.byte, b))
            return u.valore;
        const QByteArray chiave = QByteArray::fromRawData(b.data(), b.size());
        const auto it = giorni_.constFind(chiave);
        QDate d;
        if (it != giorni_.constEnd()) {
            d = *it;
        } else {
            d = data(rs.Fields(i));
            if (giorni_.size() < 4096)
                giorni_.insert(QByteArray(b.data(), b.size()), d);
        }
        Copia(u.byte, b);
        u.valore = d;
        u.presente = true;
        return d;
    }

    db::RepeatedTexts<QByteArray> codici_, numeri_;
    QHash<QByteArray, QDate> giorni_;
    Ultimo<QString> codice_;
    std::vector<QString> perValore_;
    static constexpr int kColonne = 13;
    db::Row::Stored valori_[kColonne] = {};
    Ultimo<QDate> dal_, al_;
};

const QString kColonnePosto = QStringLiteral(
    "Indice, IndicePrenotazioneAssociata, CodiceArticolo, Numero, Dal, Al, PrenotazioneDaConfermare");

}  // namespace

void CaricaDatiMappa(DatiMappa& dati, const Periodo& p, const QString& cercaCliente, bool nomi)
{
    // A reading: the connection the program holds open on the archive, whose
    // pages are already at hand, when there is one.
    core::ArchivioLettura a;
    if (!a->IsOpen()) {
        dati.StrutturaLetta = false;
        dati.NomiLetti = false;
        dati.Indicizza();
        return;
    }
    db::Database& d = *a;

    // L, the layout.
    LettoreRighe lettore;
    dati.StrutturaLetta = Leggi(
        d,
        QStringLiteral("SELECT CodiceArticolo, Numero, X, Y FROM TabellaStrutturaSpiaggia "
                       "WHERE CodiceArticolo <> '' ORDER BY CodiceArticolo, Y DESC, X DESC"),
        {}, dati.Struttura, [&](const db::Row& rs) {
            lettore.Tipi(rs, 4);
            return lettore.Cella(rs);
        });
    if (!dati.StrutturaLetta)
        dati.Struttura.clear();

    // One pass over the booked-place rows overlapping the period, in any
    // state, each with its header when it is open (Indice > 0). It gives P,
    // the open rows (the walk and the marks) with the headers the marks look
    // up; E, the open rows whose last day lies within the period; and the
    // bookings whose names the search list shows. The rows come in the order
    // the indexes on Al and Dal give them, which is the order the names are
    // met in; P is put in the order of Indice here.
    struct RigaConTestata {
        RigaPosto riga;
        std::optional<TestataPrenotazione> testata;
        qint64 rowid = 0;
        bool indiceNullo = false;
        qint64 indice = 0;
        bool aperta = false;
        bool inScadenza = false;
        std::optional<qint64> prenotazione;  // IndicePrenotazioneAssociata, when not Null
    };
    // The season's rows come again at each refresh: their buffer stays from
    // one to the next, rather than being asked for and grown anew each time.
    // (A reading begun while another waits, behind the error routine's
    // question, takes a buffer of its own.)
    static std::vector<RigaConTestata> tenute;
    static bool inUso = false;
    std::vector<RigaConTestata> proprie;
    const bool mie = !inUso;
    std::vector<RigaConTestata>& righe = mie ? tenute : proprie;
    struct Svuota {
        std::vector<RigaConTestata>& v;
        bool mie;
        ~Svuota()
        {
            v.clear();
            if (mie)
                inUso = false;
        }
    } svuota{righe, mie};
    if (mie)
        inUso = true;
    const QVariantList sovrapposizione = ParametriSovrapposizione(p);
    const QVariant primo = db::dayBound(p.dal), dopoUltimo = db::dayBound(p.al.addDays(1));
    const bool letti = LeggiIn(
        d,
        QStringLiteral("SELECT TabellaMovimentiSpiaggia.Indice, TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata, "
                       "TabellaMovimentiSpiaggia.CodiceArticolo, TabellaMovimentiSpiaggia.Numero, "
                       "TabellaMovimentiSpiaggia.Dal, TabellaMovimentiSpiaggia.Al, "
                       "TabellaMovimentiSpiaggia.PrenotazioneDaConfermare, TabellaPrenotazioniSpiaggia.Indice, "
                       "TabellaPrenotazioniSpiaggia.Saldato, TabellaPrenotazioniSpiaggia.TotaleAcconto, "
                       "TabellaMovimentiSpiaggia.rowid, TabellaMovimentiSpiaggia.Stato = 'Aperto', "
                       "TabellaMovimentiSpiaggia.Al < ? AND TabellaMovimentiSpiaggia.Al >= ? "
                       "FROM TabellaMovimentiSpiaggia LEFT JOIN TabellaPrenotazioniSpiaggia "
                       "ON TabellaPrenotazioniSpiaggia.Indice = TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata "
                       "AND TabellaPrenotazioniSpiaggia.Indice > 0 AND TabellaMovimentiSpiaggia.Stato = 'Aperto' "
                       "WHERE TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo' AND %1")
            .arg(CondizioneSovrapposizione(QStringLiteral("TabellaMovimentiSpiaggia"))),
        QVariantList{dopoUltimo, primo} + sovrapposizione, righe, [&](const db::Row& rs) {
            RigaConTestata r;
            lettore.Tipi(rs, 13);
            r.riga = lettore.Riga(rs);
            r.rowid = lettore.Numerico(10);
            r.indiceNullo = lettore.Tipo(0) == db::Row::Storage::Null;
            r.indice = lettore.Tipo(0) == db::Row::Storage::Integer ? lettore.Numerico(0) : r.riga.Indice;
            if (lettore.Tipo(7) != db::Row::Storage::Null)
                r.testata = TestataPrenotazione{lettore.Intero(rs, 7), lettore.Intero(rs, 8), lettore.Reale(rs, 9)};
            r.aperta = lettore.Numerico(11) != 0;
            r.inScadenza = r.aperta && lettore.Numerico(12) != 0;
            if (lettore.Tipo(1) == db::Row::Storage::Integer)
                r.prenotazione = lettore.Numerico(1);
            return r;
        });
    // A row is listed once, should an archive without its primary index hold
    // two headers with one Indice: those of one row come one after the other.
    std::vector<RigaConTestata*> incontro;
    incontro.reserve(righe.size());
    for (RigaConTestata& r : righe)
        if (incontro.empty() || incontro.back()->rowid != r.rowid)
            incontro.push_back(&r);
    if (letti) {
        std::vector<RigaConTestata*> aperte;
        aperte.reserve(incontro.size());
        for (RigaConTestata* r : incontro)
            if (r->aperta)
                aperte.push_back(r);
        // By Indice, those without one first, the order met deciding among
        // equals: counted into place when their Indice lie together (a
        // season's rows do), else sorted by keys held beside each other.
        qint64 minimo = std::numeric_limits<qint64>::max(), massimo = std::numeric_limits<qint64>::min();
        for (const RigaConTestata* r : aperte)
            if (!r->indiceNullo) {
                minimo = std::min(minimo, r->indice);
                massimo = std::max(massimo, r->indice);
            }
        if (minimo <= massimo && static_cast<quint64>(massimo) - static_cast<quint64>(minimo)
                                     < 4 * static_cast<quint64>(aperte.size()) + 64) {
            // inizio[0] for the rows without Indice, inizio[1 + k] for Indice minimo + k.
            std::vector<size_t> inizio(static_cast<size_t>(massimo - minimo) + 3, 0);
            auto casella = [&](const RigaConTestata* r) {
                return r->indiceNullo ? size_t(0) : static_cast<size_t>(r->indice - minimo) + 1;
            };
            for (const RigaConTestata* r : aperte)
                ++inizio[casella(r) + 1];
            for (size_t k = 1; k < inizio.size(); ++k)
                inizio[k] += inizio[k - 1];
            std::vector<RigaConTestata*> ordinate(aperte.size());
            for (RigaConTestata* r : aperte)
                ordinate[inizio[casella(r)]++] = r;
            aperte = std::move(ordinate);
        } else {
            struct PerIndice {
                bool conIndice;
                qint64 indice;
                size_t posizione;
                bool operator<(const PerIndice& o) const
                {
                    if (conIndice != o.conIndice)
                        return !conIndice;
                    if (indice != o.indice)
                        return indice < o.indice;
                    return posizione < o.posizione;
                }
            };
            std::vector<PerIndice> chiavi;
            chiavi.reserve(aperte.size());
            for (size_t i = 0; i < aperte.size(); ++i)
                chiavi.push_back({!aperte[i]->indiceNullo, aperte[i]->indice, i});
            if (!std::is_sorted(chiavi.begin(), chiavi.end())) {
                std::sort(chiavi.begin(), chiavi.end());
                std::vector<RigaConTestata*> ordinate;
                ordinate.reserve(aperte.size());
                for (const PerIndice& k : chiavi)
                    ordinate.push_back(aperte[k.posizione]);
                aperte = std::move(ordinate);
            }
        }
        dati.MovimentiPeriodo.clear();
        dati.MovimentiPeriodo.reserve(aperte.size());
        std::vector<RigaPosto> inScadenza;
        inScadenza.reserve(aperte.size());
        // The headers by Indice, the first met standing for its Indice.
        std::vector<TestataPrenotazione> testate;
        testate.reserve(aperte.size());
        for (RigaConTestata* r : aperte) {
            if (r->inScadenza)
                inScadenza.push_back(r->riga);
            dati.MovimentiPeriodo.push_back(std::move(r->riga));  // no longer read
            if (r->testata)
                testate.push_back(*r->testata);
        }
        auto perIndice = [](const TestataPrenotazione& a, const TestataPrenotazione& b) { return a.Indice < b.Indice; };
        if (!std::is_sorted(testate.begin(), testate.end(), perIndice))
            std::stable_sort(testate.begin(), testate.end(), perIndice);
        testate.erase(std::unique(testate.begin(), testate.end(),
                                  [](const TestataPrenotazione& a, const TestataPrenotazione& b) {
                                      return a.Indice == b.Indice;
                                  }),
                      testate.end());
        dati.Prenotazioni = std::move(testate);
        // E also holds the open rows without a first day, which overlap no
        // period: read apart, through the index on the first day.
        std::vector<RigaPosto> senzaInizio;
        if (Leggi(d,
                  QStringLiteral("SELECT %1 FROM TabellaMovimentiSpiaggia WHERE Tipo = 'PrenotazioneArticolo' "
                                 "AND Dal IS NULL AND +Al < ? AND +Al >= ? AND Stato = 'Aperto' ORDER BY Indice")
                      .arg(kColonnePosto),
                  {dopoUltimo, primo}, senzaInizio, rigaPosto)) {
            if (!senzaInizio.empty()) {
                inScadenza.insert(inScadenza.end(), senzaInizio.begin(), senzaInizio.end());
                std::stable_sort(inScadenza.begin(), inScadenza.end(),
                                 [](const RigaPosto& a, const RigaPosto& b) { return a.Indice < b.Indice; });
            }
            dati.MovimentiInScadenza = std::move(inScadenza);
        }
    }

    // The names: those of each booking in the order the rows met them (a
    // booking's names backwards by name and then as stored, as the join read
    // them for its descending order), the first of the names that differ
    // only in case standing for them all, as the archive's GROUP BY over that
    // join gives it.
    dati.NomiLetti = false;
    if (nomi && letti) {
        // The bookings as first met, and in ascending order: marked in a
        // table over their range of Indice when it is not much longer than
        // the rows (a season's bookings lie together), else in a set.
        std::vector<qint64> prenotazioni, ordinate;
        qint64 minima = std::numeric_limits<qint64>::max(), massima = std::numeric_limits<qint64>::min();
        for (const RigaConTestata* r : incontro)
            if (r->prenotazione) {
                minima = std::min(minima, *r->prenotazione);
                massima = std::max(massima, *r->prenotazione);
            }
        if (minima <= massima && static_cast<quint64>(massima) - static_cast<quint64>(minima)
                                     < 4 * static_cast<quint64>(incontro.size()) + 64) {
            std::vector<char> messa(static_cast<size_t>(massima - minima) + 1, 0);
            for (const RigaConTestata* r : incontro)
                if (r->prenotazione) {
                    char& m = messa[static_cast<size_t>(*r->prenotazione - minima)];
                    if (!m) {
                        m = 1;
                        prenotazioni.push_back(*r->prenotazione);
                    }
                }
            ordinate.reserve(prenotazioni.size());
            for (size_t i = 0; i < messa.size(); ++i)
                if (messa[i])
                    ordinate.push_back(minima + static_cast<qint64>(i));
        } else {
            QSet<qint64> messe;
            for (const RigaConTestata* r : incontro)
                if (r->prenotazione && !messe.contains(*r->prenotazione)) {
                    messe.insert(*r->prenotazione);
                    prenotazioni.push_back(*r->prenotazione);
                }
            ordinate = prenotazioni;
            std::sort(ordinate.begin(), ordinate.end());
        }
        // The names of those bookings: through their range of Indice when it
        // holds few others, else by the list of them.
        QString condizione;
        db::Params valori;
        if (!ordinate.empty() && ordinate.back() - ordinate.front() < 4 * static_cast<qint64>(ordinate.size()) + 64) {
            condizione = QStringLiteral("IndicePrenotazioneAssociata >= ? AND IndicePrenotazioneAssociata <= ?");
            valori << ordinate.front() << ordinate.back();
        } else {
            QByteArray elenco = "[";
            for (size_t i = 0; i < ordinate.size(); ++i) {
                if (i)
                    elenco += ',';
                elenco += QByteArray::number(ordinate[i]);
            }
            elenco += ']';
            condizione = QStringLiteral("IndicePrenotazioneAssociata IN (SELECT value FROM json_each(?))");
            valori << QString::fromLatin1(elenco);
        }
        // Every name in one buffer, the rows coming by booking.
        struct Nome {
            qsizetype inizio = 0, lunghezza = 0;
        };
        QByteArray testo;
        std::vector<Nome> letti;
        std::vector<std::pair<qint64, size_t>> gruppo;  // each booking's first name, by booking
        const bool ok = core::Esegui([&] {
            testo.clear();
            letti.clear();
            gruppo.clear();
            d.ForEachRow(QStringLiteral("SELECT IndicePrenotazioneAssociata, Nominativo FROM TabellaNominativiAggiuntivi "
                                        "WHERE %1 AND Nominativo <> '' "
                                        "ORDER BY IndicePrenotazioneAssociata, Nominativo, rowid")
                             .arg(condizione),
                         valori, [&](const db::Row& rs) {
                             const qint64 b = rs.Integer(0);
                             if (gruppo.empty() || gruppo.back().first != b)
                                 gruppo.emplace_back(b, letti.size());
                             const QByteArrayView n = rs.Bytes(1);
                             letti.push_back({testo.size(), n.size()});
                             testo.append(n);
                         });
        });
        if (ok) {
            // The names as met, then put in the order an Italian reads them
            // (db::compareNames: accents beside the plain letter, case never
            // deciding), keeping the order met among the names that differ
            // only by letter case: the first of each stands for them.
            std::vector<size_t> incontrati;
            incontrati.reserve(letti.size());
            // Each booking's group: by its place in the range of Indice when
            // that range is the one read, else searched for.
            std::vector<qint64> gruppoDi;
            if (!ordinate.empty() && ordinate.back() - ordinate.front() < 4 * static_cast<qint64>(ordinate.size()) + 64) {
                gruppoDi.assign(static_cast<size_t>(ordinate.back() - ordinate.front() + 1), -1);
                for (size_t g = 0; g < gruppo.size(); ++g)
                    if (gruppo[g].first >= ordinate.front() && gruppo[g].first <= ordinate.back())
                        gruppoDi[static_cast<size_t>(gruppo[g].first - ordinate.front())] = static_cast<qint64>(g);
            }
            for (qint64 b : prenotazioni) {
                auto it = gruppo.end();
                if (!gruppoDi.empty()) {
                    const qint64 g = gruppoDi[static_cast<size_t>(b - ordinate.front())];
                    if (g >= 0)
                        it = gruppo.begin() + g;
                } else {
                    it = std::lower_bound(gruppo.begin(), gruppo.end(), b,
                                          [](const std::pair<qint64, size_t>& g, qint64 v) { return g.first < v; });
                }
                if (it == gruppo.end() || it->first != b)
                    continue;
                const size_t fine = it + 1 == gruppo.end() ? letti.size() : (it + 1)->second;
                for (size_t i = fine; i > it->second; --i)
                    incontrati.push_back(i - 1);
            }
            // The names met, in their order, each after its length: when they
            // are those of the previous refresh, so is the list made of them.
            auto vista = [&](size_t i) {
                return QByteArrayView(testo.constData() + letti[i].inizio, letti[i].lunghezza);
            };
            bool stessi = dati.nomiTenuti_ && dati.NomiPeriodo.isSharedWith(dati.nomiFatti_);
            if (stessi) {
                const QByteArray& prima = dati.nomiIncontrati_;
                qsizetype at = 0;
                for (size_t i : incontrati) {
                    const quint32 n = qToLittleEndian(static_cast<quint32>(letti[i].lunghezza));
                    const qsizetype fine = at + static_cast<qsizetype>(sizeof n) + letti[i].lunghezza;
                    if (fine > prima.size() || std::memcmp(prima.constData() + at, &n, sizeof n) != 0
                        || !Uguali(QByteArrayView(prima.constData() + at + sizeof n, letti[i].lunghezza), vista(i))) {
                        stessi = false;
                        break;
                    }
                    at = fine;
                }
                stessi = stessi && at == prima.size();
            }
            if (stessi) {
                dati.NomiLetti = true;
                dati.PeriodoNomi = p;
            } else {
                QByteArray incontro;
                incontro.reserve(testo.size() + 4 * static_cast<qsizetype>(incontrati.size()));
                for (size_t i : incontrati) {
                    const quint32 n = qToLittleEndian(static_cast<quint32>(letti[i].lunghezza));
                    incontro.append(reinterpret_cast<const char*>(&n), sizeof n);
                    incontro.append(vista(i));
                }
                // Each name's key is made once, from the name itself (a key
                // stored by another program may not be the name's): the names
                // compare by their keys' bytes, and by db::compareNamesUtf8 only
                // where two keys are the same.
                std::string chiavi;
                chiavi.reserve(static_cast<size_t>(testo.size()));
                std::vector<size_t> inizioChiave(letti.size() + 1);
                for (size_t i = 0; i < letti.size(); ++i) {
                    inizioChiave[i] = chiavi.size();
                    db::appendNameOrderKey(vista(i), chiavi);
                }
                inizioChiave[letti.size()] = chiavi.size();
                // Each name sorted with its key's first sixteen bytes, read as
                // two numbers that order as they do: most pairs are told apart by
                // them. The place met decides last, as a stable sort keeps it.
                struct DaOrdinare {
                    quint64 inizio[2];
                    size_t nome;
                    size_t posizione;
                };
                auto chiave = [&](size_t i) {
                    return std::string_view(chiavi.data() + inizioChiave[i], inizioChiave[i + 1] - inizioChiave[i]);
                };
                auto confronta = [&](const DaOrdinare& a, const DaOrdinare& b) {
                    for (int p = 0; p < 2; ++p)
                        if (a.inizio[p] != b.inizio[p])
                            return a.inizio[p] < b.inizio[p] ? -1 : 1;
                    if (const int k = chiave(a.nome).compare(chiave(b.nome)))
                        return k;
                    const QByteArrayView x = vista(a.nome), y = vista(b.nome);
                    return x == y ? 0 : db::compareNamesUtf8(x, y);
                };
                std::vector<DaOrdinare> ordine;
                ordine.reserve(incontrati.size());
                for (size_t i : incontrati) {
                    const std::string_view k = chiave(i);
                    uchar primi[16] = {};
                    std::memcpy(primi, k.data(), std::min<size_t>(k.size(), 16));
                    ordine.push_back({{qFromBigEndian<quint64>(primi), qFromBigEndian<quint64>(primi + 8)}, i, ordine.size()});
                }
                std::sort(ordine.begin(), ordine.end(), [&](const DaOrdinare& a, const DaOrdinare& b) {
                    const int c = confronta(a, b);
                    return c != 0 ? c < 0 : a.posizione < b.posizione;
                });
                std::vector<size_t> mostrati;
                mostrati.reserve(ordine.size());
                for (size_t k = 0; k < ordine.size(); ++k)
                    if (k == 0 || confronta(ordine[k], ordine[k - 1]) != 0)
                        mostrati.push_back(ordine[k].nome);
                // The names the previous refresh gave are kept when they are
                // these (the same period read again): the list is then the very
                // one the window shows already.
                bool uguali = dati.NomiPeriodo.size() == static_cast<qsizetype>(mostrati.size());
                for (size_t k = 0; uguali && k < mostrati.size(); ++k) {
                    const QByteArrayView v = vista(mostrati[k]);
                    const QUtf8StringView n(v.data(), v.size());
                    uguali = n.isValidUtf8() && QAnyStringView::equal(n, dati.NomiPeriodo[static_cast<qsizetype>(k)]);
                }
                if (!uguali) {
                    dati.NomiPeriodo.clear();
                    dati.NomiPeriodo.reserve(static_cast<qsizetype>(mostrati.size()));
                    for (size_t i : mostrati)
                        dati.NomiPeriodo << QString::fromUtf8(vista(i));
                }
                dati.NomiLetti = true;
                dati.PeriodoNomi = p;
                dati.nomiIncontrati_ = std::move(incontro);
                dati.nomiFatti_ = dati.NomiPeriodo;
                dati.nomiTenuti_ = true;
            }
        }
    }

    Leggi(d,
          QStringLiteral("SELECT CodiceArticolo, Articolo, PercorsoImmagineArticoloLibero, "
                         "PercorsoImmagineArticoloOccupato, LarghezzaArticoloLibero, AltezzaArticoloLibero, "
                         "LarghezzaArticoloOccupato, AltezzaArticoloOccupato, Tipo "
                         "FROM TabellaTipologieArticoliSpiaggia ORDER BY PercorsoImmagineArticoloLibero, Indice"),
          {}, dati.Tipologie, [](const db::Row& rs) {
              TipologiaArticolo t;
              t.CodiceArticolo = testo(rs.Fields(0));
              t.Articolo = testo(rs.Fields(1));
              t.PercorsoImmagineArticoloLibero = testo(rs.Fields(2));
              t.PercorsoImmagineArticoloOccupato = testo(rs.Fields(3));
              t.LarghezzaArticoloLibero = numero(rs.Fields(4));
              t.AltezzaArticoloLibero = numero(rs.Fields(5));
              t.LarghezzaArticoloOccupato = numero(rs.Fields(6));
              t.AltezzaArticoloOccupato = numero(rs.Fields(7));
              t.Tipo = testo(rs.Fields(8));
              return t;
          });

    // N, the searched name's places in the period, whatever their state.
    Leggi(d,
          QStringLiteral("SELECT TabellaNominativiAggiuntivi.Nominativo, TabellaMovimentiSpiaggia.Numero, "
                         "TabellaMovimentiSpiaggia.CodiceArticolo FROM TabellaNominativiAggiuntivi "
                         "INNER JOIN TabellaMovimentiSpiaggia ON TabellaNominativiAggiuntivi.IndicePrenotazioneAssociata "
                         "= TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata "
                         "WHERE TabellaNominativiAggiuntivi.NominativoChiave = ? "
                         "AND TabellaNominativiAggiuntivi.Nominativo = ? COLLATE ONDARIS_NOCASE "
                         "AND TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo' AND %1 "
                         "ORDER BY TabellaMovimentiSpiaggia.Indice, TabellaNominativiAggiuntivi.Indice")
              .arg(CondizioneSovrapposizione(QStringLiteral("TabellaMovimentiSpiaggia"))),
          db::Params{db::searchKey(cercaCliente), cercaCliente} + ParametriSovrapposizione(p), dati.NominativiCercati,
          [](const db::Row& rs) {
              return NominativoCercato{testo(rs.Fields(0)), testo(rs.Fields(1)), testo(rs.Fields(2))};
          });

    a.Chiudi();
    dati.Indicizza();
}

}  // namespace beach::map
