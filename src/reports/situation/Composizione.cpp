/*
 * Composes the printed lists of a beach's bookings for a day or a period, as lines of text with a
 * bold flag, and stores such lines in the table Stampa2. Every list starts from Leggi, which loads
 * the types, the places and the bookings touching the period into one Spiaggia; after that the
 * archive is not read again. The helpers pick, sort and test rows through pointers into that
 * Spiaggia, so it must outlive them and stay unchanged. Lines gather in a Composizione in printing
 * order. Storing is a separate step: RigheStampa2 cuts and encodes the lines, then ScriviStampa2
 * empties the table and fills it.
 */
#include "reports/situation/Composizione.h"

#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/db/Days.h"
#include "platform/db/RowText.h"

#include <QHash>
#include <QStringBuilder>
#include <QStringEncoder>

#include <algorithm>
#include <climits>

namespace reports::situation {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Texts compare as the archive compares them: without regard to letter case.
bool Uguale(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }
int Confronta(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive); }
// The words the rows are told by, made once.
const QString Attrezzature = QStringLiteral("Attrezzature"), Aperto = QStringLiteral("Aperto"),
              Chiuso = QStringLiteral("Chiuso"), PrenotazioneArticolo = QStringLiteral("PrenotazioneArticolo");
// The separator keeps different pairs apart: code "A1" with number "2" and code "A" with number
// "12" would otherwise give the same key. Both halves are case folded, so a lookup matches as
// Uguale does.
QString Chiave(const QString& codice, const QString& numero)
{
    return codice.toCaseFolded() + QChar(0x1f) + numero.toCaseFolded();
}

// Fields read as the prints show them: a Null text is empty, a Null number 0.
QString Testo(const db::Value& v) { return v.isNull() ? QString() : db::toText(v); }
int Intero(const db::Value& v) { return v.isNull() ? 0 : db::toLong(v); }
double Numero(const db::Value& v) { return v.isNull() ? 0 : db::toDouble(v); }

QDate Giorno(const db::Value& v)
{
    return v.isNull() ? QDate() : db::toDate(v).date();
}

// The columns of a long read taken as they are stored, each looked at once:
// the same values as the helpers above give from the field, which they
// still read for any other kind of stored value.
using Memoria = db::RepeatedTexts<QByteArray>;
// Each column is meant to have its own Memoria, kept for the whole read, so that a repeated text
// is looked up among the values of that column alone.
QString Testo(const db::Row& r, int i, Memoria& testi)
{
    const db::Row::Stored v = r.Read(i);
    switch (v.storage) {
    case db::Row::Storage::Null: return QString();
    case db::Row::Storage::Text: return testi.text(v.bytes);
    default: return Testo(r.Fields(i));
    }
}
int Intero(const db::Row& r, int i)
{
    const db::Row::Stored v = r.Read(i);
    // An integer that does not fit an int is not cast here; it goes through the field and
    // db::toLong like the other kinds of value.
    if (v.storage == db::Row::Storage::Integer && v.integer >= INT_MIN && v.integer <= INT_MAX)
        return int(v.integer);
    return v.storage == db::Row::Storage::Null ? 0 : Intero(r.Fields(i));
}
double Numero(const db::Row& r, int i)
{
    const db::Row::Stored v = r.Read(i);
    switch (v.storage) {
    case db::Row::Storage::Null: return 0;
    case db::Row::Storage::Integer: return double(v.integer);
    case db::Row::Storage::Real: return v.real;
    default: return Numero(r.Fields(i));
    }
}
// The days of a read: each stored text read as a day once.
class Giorni {
public:
    QDate giorno(const db::Row& r, int i)
    {
        const db::Row::Stored v = r.Read(i);
        if (v.storage == db::Row::Storage::Null)
            return QDate();
        if (v.storage != db::Row::Storage::Text)
            return Giorno(r.Fields(i));
        // The lookup wraps the row's bytes without copying them, so a day already met costs no
        // allocation.
        const auto it = giorni_.constFind(QByteArray::fromRawData(v.bytes.data(), v.bytes.size()));
        if (it != giorni_.constEnd())
            return *it;
        const QDate g = Giorno(r.Fields(i));
        // The stored key needs its own copy of the bytes, because the hash lives on after the row
        // they belong to.
        giorni_.insert(v.bytes.toByteArray(), g);
        return g;
    }

private:
    QHash<QByteArray, QDate> giorni_;
};

// A period covers the day when it starts on or before it and ends on or after
// it; a missing date never matches.
bool Copre(const QDate& dal, const QDate& al, const QDate& g)
{
    // Both ends count: a row from the 10th to the 12th covers the 10th, the 11th and the 12th. The
    // validity tests come first because an invalid QDate still compares as earlier than a valid
    // one.
    return dal.isValid() && al.isValid() && dal <= g && al >= g;
}

struct Tipologia {
    QString articolo;
    QString tipo;
};

struct Movimento;

struct Posto {  // a place of the layout
    int indice = 0;
    QString codice, numero;
    double valoreNumero = 0;  // the number Numero begins with
    // Points into Spiaggia::perPosto and is null when no row names this place. Read it through
    // RighePosto, which turns null into an empty list.
    const std::vector<const Movimento*>* prenotati = nullptr;  // its booked-place rows, stored order
};

// One row of TabellaMovimentiSpiaggia, either a booked place or something else booked with it. The
// number and the flags at the end are worked out once in Leggi, so that sorting and the day loops
// need not parse or compare text again.
struct Movimento {  // a row of a booking
    int indice = 0;
    int prenotazione = 0;
    QString tipo, codice, numero, stato;
    // The code and number of the place this row belongs to. They are matched against codice and
    // numero of a booked-place row of the same booking.
    QString codiceRif, numeroRif, tipoAttrezzatura, descrizione;
    // Rows with 1 are left out of the equipment lists; ComponiAttrezzatureGiornaliere is stricter
    // and takes only 0.
    int componente = 0;
    QDate dal, al;
    double qta = 0;
    double valoreNumero = 0;  // the number Numero begins with
    // Its Tipo is "Attrezzature", its Stato "Aperto" or "Chiuso" (by letters, any case).
    bool attrezzature = false, aperto = false, chiuso = false;
};

struct Cliente {
    QString ragSociale, telefono, cellulare;
};

// The beach as the prints read it, in stored order.
struct Spiaggia {
    QHash<QString, Tipologia> tipologie;  // by code, case folded
    std::vector<Posto> posti;
    // The pointer lists below refer to elements of these two vectors. Adding to either vector
    // afterwards, or using the pointers of a copied Spiaggia once the source is gone, would leave
    // them dangling; moving the whole structure keeps them valid.
    std::vector<Movimento> prenotati;     // Tipo "PrenotazioneArticolo"
    std::vector<Movimento> altri;         // every other row
    QHash<int, std::vector<Cliente>> clienti;
    // The rows of each booking (pointers into the two lists above).
    QHash<int, std::vector<const Movimento*>> prenotatiDi, altriDi;
    // The booked-place rows of every place, by code and number (case folded).
    QHash<QString, std::vector<const Movimento*>> perPosto;

    // The availability text's types: the places that count (in stored
    // order) with their type's place among them, the types by code.
    struct TipoDisponibile {
        QString testa;  // " Cabina ("
        bool prenotabile = false;
    };
    std::vector<TipoDisponibile> tipiDisponibili;
    // The second value is an index into tipiDisponibili, so a day's count needs no lookup by code.
    std::vector<std::pair<const Posto*, int>> postiDisponibili;

    // A code without a type row gives an empty description, as value() returns a default
    // Tipologia.
    QString Descrizione(const QString& codice) const { return tipologie.value(codice.toCaseFolded()).articolo; }
    // A code without a type row counts as bookable here, while TipoPrenotabile demands a type row.
    // The first serves the availability text, the second the lists of free places.
    bool Prenotabile(const QString& codice) const  // false only for a "Non Prenotabile" type
    {
        auto it = tipologie.constFind(codice.toCaseFolded());
        return it == tipologie.constEnd() || it->tipo != S("Non Prenotabile");
    }
    bool TipoPrenotabile(const QString& codice) const  // a type row marked "Prenotabile"
    {
        auto it = tipologie.constFind(codice.toCaseFolded());
        return it != tipologie.constEnd() && Uguale(it->tipo, S("Prenotabile"));
    }
};

// The bookings a period concerns: those with a row that starts or ends in
// it, or that runs across it. Every row of theirs is read, and no other: a
// print of some days reads what those days show, however many seasons the
// archive holds. The bounds go by day on the stored text, through the
// indexes of Dal and Al (a row's Dal is not an index bound in the last
// case: that one is bounded by its Al alone).
QString PrenotazioniDelPeriodo()
{
    // With a period from the 10th to the 12th the bounds are the 10th and the 13th. A row from the
    // 5th to the 20th fails the first pair but passes the second: it ends after the 10th and
    // starts before the 13th. One from the 14th to the 20th fails both. The test on Al < ? also
    // keeps a row that ends in the period but has no Dal. The + is what stops Dal from being used
    // as an index bound.
    return S("SELECT IndicePrenotazioneAssociata FROM TabellaMovimentiSpiaggia"
             " WHERE (Dal >= ? AND Dal < ?) OR (Al >= ? AND (Al < ? OR +Dal < ?))");
}

// The five values follow the order of the question marks in PrenotazioniDelPeriodo and must change
// together with them. The upper bound is the day after the last one, compared with <, so that the
// whole last day is inside.
db::Params LimitiPeriodo(const QDate& dal, const QDate& al)
{
    const QVariant da = db::dayBound(dal), oltre = db::dayBound(al.addDays(1));
    return {da, oltre, da, oltre, oltre};
}

// Loads everything a print needs in a fixed order: types and places, then the rows, then the
// indexes made of pointers to them. Customers are read only when asked for, since most lists do
// not show them.
Spiaggia Leggi(db::Database& d, bool conClienti, const QDate& dal, const QDate& al)
{
    Spiaggia s;
    {
        db::Recordset rs = d.OpenRecordset(S("SELECT CodiceArticolo, Articolo, Tipo FROM TabellaTipologieArticoliSpiaggia"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString codice = Testo(rs.Fields(0)).toCaseFolded();
            // The first row of a code wins; without this test a later duplicate would replace it,
            // because insert overwrites.
            if (!s.tipologie.contains(codice))
                s.tipologie.insert(codice, {Testo(rs.Fields(1)), Testo(rs.Fields(2))});
        }
    }
    {
        db::Recordset rs =
            d.OpenRecordset(S("SELECT Indice, CodiceArticolo, Numero FROM TabellaStrutturaSpiaggia ORDER BY Indice"));
        for (; !rs.Eof(); rs.MoveNext())
            s.posti.push_back({Intero(rs.Fields(0)), Testo(rs.Fields(1)), Testo(rs.Fields(2)), core::Val(Testo(rs.Fields(2)))});
    }
    // Without a proper period there are no rows to ask for. Types and places are filled, the rest
    // stays empty, and so the availability text comes out empty as well.
    if (!dal.isValid() || !al.isValid() || al < dal)
        return s;
    const db::Params periodo = LimitiPeriodo(dal, al);
    {
        // In stored order, as the prints list rows that compare equal.
        std::vector<Movimento> righe;
        // The callback keeps its caches from one row to the next, hence the mutable. The memories
        // are indexed by column number, so the first two, for the integer columns, stay idle.
        // Column numbers here must follow the order of the SELECT.
        d.ForEachRow(
            S("SELECT Indice, IndicePrenotazioneAssociata, Tipo, CodiceArticolo, Numero, Stato, CodiceArticoloRiferimento,"
              " NumeroArticoloRiferimento, TipoAttrezzatura, Descrizione, ComponentePacchetto, Dal, Al, Qta"
              " FROM TabellaMovimentiSpiaggia WHERE IndicePrenotazioneAssociata IN (")
                + PrenotazioniDelPeriodo() + S(")"),
            periodo, [&, testi = std::vector<Memoria>(10), giorni = Giorni()](const db::Row& rs) mutable {
                Movimento m;
                m.indice = Intero(rs, 0);
                m.prenotazione = Intero(rs, 1);
                m.tipo = Testo(rs, 2, testi[2]);
                m.codice = Testo(rs, 3, testi[3]);
                m.numero = Testo(rs, 4, testi[4]);
                m.stato = Testo(rs, 5, testi[5]);
                m.codiceRif = Testo(rs, 6, testi[6]);
                m.numeroRif = Testo(rs, 7, testi[7]);
                m.tipoAttrezzatura = Testo(rs, 8, testi[8]);
                m.descrizione = Testo(rs, 9, testi[9]);
                m.componente = Intero(rs, 10);
                m.dal = giorni.giorno(rs, 11);
                m.al = giorni.giorno(rs, 12);
                m.qta = Numero(rs, 13);
                m.valoreNumero = core::Val(m.numero);
                m.attrezzature = Uguale(m.tipo, Attrezzature);
                m.aperto = Uguale(m.stato, Aperto);
                m.chiuso = Uguale(m.stato, Chiuso);
                righe.push_back(std::move(m));
            });
        // The query has no ORDER BY, so the stored order is made here, by Indice. Splitting the
        // rows only afterwards leaves both lists in that order.
        std::stable_sort(righe.begin(), righe.end(), [](const Movimento& a, const Movimento& b) { return a.indice < b.indice; });
        for (Movimento& m : righe)
            (Uguale(m.tipo, PrenotazioneArticolo) ? s.prenotati : s.altri).push_back(std::move(m));
    }
    if (conClienti) {
        // Indice is needed only for sorting; the inner pair holds the booking's number and the
        // customer to be filed under it.
        std::vector<std::pair<int, std::pair<int, Cliente>>> clienti;  // by Indice, stored order
        d.ForEachRow(S("SELECT Indice, IndicePrenotazioneAssociata, RagSociale, Telefono, Cellulare"
                       " FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia WHERE IndicePrenotazioneAssociata IN (")
                         + PrenotazioniDelPeriodo() + S(")"),
                     periodo, [&, testi = std::vector<Memoria>(5)](const db::Row& rs) mutable {
                         clienti.push_back({Intero(rs, 0),
                                            {Intero(rs, 1),
                                             {Testo(rs, 2, testi[2]), Testo(rs, 3, testi[3]), Testo(rs, 4, testi[4])}}});
                     });
        // Sorting before the rows are shared out gives each booking its customers in order of
        // Indice.
        std::stable_sort(clienti.begin(), clienti.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [indice, c] : clienti)
            s.clienti[c.first].push_back(std::move(c.second));
    }
    // Pointers are taken only now that both lists have reached their final size, since a growing
    // vector would move its elements.
    for (const Movimento& m : s.prenotati)
        s.prenotatiDi[m.prenotazione].push_back(&m);
    for (const Movimento& m : s.altri)
        s.altriDi[m.prenotazione].push_back(&m);
    for (const Movimento& m : s.prenotati)
        s.perPosto[Chiave(m.codice, m.numero)].push_back(&m);
    // Each place finds its rows once, not on every day.
    for (Posto& p : s.posti) {
        // This must follow the filling of perPosto: a later insertion could move the lists inside
        // the hash and leave the places pointing at the old ones.
        auto it = s.perPosto.constFind(Chiave(p.codice, p.numero));
        p.prenotati = it == s.perPosto.constEnd() ? nullptr : &*it;
    }
    // The types of the availability text, each under the code it is first
    // met with, by code.
    QStringList codici;
    QHash<QString, int> tipo;  // by folded code, in the order met
    std::vector<std::pair<const Posto*, int>> posti;
    for (const Posto& p : s.posti) {
        // Places without a positive Indice or without a code do not count in the availability
        // text, though PostiPrenotabili makes no such test on Indice.
        if (p.indice <= 0 || p.codice.isEmpty())
            continue;
        const QString k = p.codice.toCaseFolded();
        auto it = tipo.constFind(k);
        if (it == tipo.constEnd()) {
            // The number given is the size before the append, that is, the position the code is
            // about to take in codici.
            it = tipo.insert(k, int(codici.size()));
            codici << p.codice;
        }
        posti.push_back({&p, *it});
    }
    // Turns the order of meeting into the order by code. If the places give "OMB", "cab", "omb",
    // codici is OMB, cab and ordine sorts to 1, 0. Then posizione holds 1 for OMB and 0 for cab,
    // so cab comes first in tipiDisponibili and both OMB places point to the second entry.
    std::vector<int> ordine(size_t(codici.size()));
    for (size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = int(i);
    std::stable_sort(ordine.begin(), ordine.end(),
                     [&](int a, int b) { return Confronta(codici[a], codici[b]) < 0; });
    std::vector<int> posizione(ordine.size());
    for (size_t i = 0; i < ordine.size(); ++i) {
        posizione[size_t(ordine[i])] = int(i);
        const QString& c = codici[ordine[i]];
        // The unchanging start of each type's text is joined here once; TestoDisponibilita adds
        // just the count and the closing bracket for the day.
        s.tipiDisponibili.push_back({QLatin1Char(' ') % s.Descrizione(c) % QLatin1String(" ("), s.Prenotabile(c)});
    }
    for (auto& [p, k] : posti)
        s.postiDisponibili.push_back({p, posizione[size_t(k)]});
    return s;
}

// A row whose Stato is neither "Aperto" nor "Chiuso" passes under Tutte alone.
bool Passa(const Movimento& m, FiltroStato f)
{
    switch (f) {
    case FiltroStato::Tutte:
        return true;
    case FiltroStato::SoloChiuse:
        return m.chiuso;
    case FiltroStato::SoloAperte:
        return m.aperto;
    }
    return true;
}

// Booked places in printing order: by the number their Numero begins with,
// then by Numero as text; ties by type code (when asked), then stored order.
std::vector<const Movimento*> Ordina(std::vector<const Movimento*> v, bool perCodice)
{
    // The number comes first because text order would put "10" before "2". Numbers 2, 10, 10B and
    // 10a come out as 2, 10, 10a, 10B: the last three share the value 10 and are settled by their
    // text, ignoring case. Rows equal in all of it keep the order they arrived in, which the
    // stable sort guarantees.
    std::stable_sort(v.begin(), v.end(), [perCodice](const Movimento* a, const Movimento* b) {
        const double va = a->valoreNumero, vb = b->valoreNumero;
        if (va != vb)
            return va < vb;
        const int t = Confronta(a->numero, b->numero);
        if (t != 0)
            return t < 0;
        return perCodice && Confronta(a->codice, b->codice) < 0;
    });
    return v;
}

// Keeps the order of the rows and returns pointers into them, so the list passed in must live
// longer than the result.
template <class Pred>
std::vector<const Movimento*> Scegli(const std::vector<Movimento>& righe, Pred p)
{
    std::vector<const Movimento*> v;
    for (const Movimento& m : righe)
        if (p(m))
            v.push_back(&m);
    return v;
}

// The places of the layout whose type is marked "Prenotabile", by type code,
// then by the number Numero begins with, then by Numero as text.
std::vector<const Posto*> PostiPrenotabili(const Spiaggia& s)
{
    std::vector<const Posto*> v;
    for (const Posto& p : s.posti)
        if (s.TipoPrenotabile(p.codice))
            v.push_back(&p);
    // The type code leads here, unlike in Ordina, because the lists print the places grouped by
    // type, and Compatta starts a heading whenever the description changes.
    std::stable_sort(v.begin(), v.end(), [](const Posto* a, const Posto* b) {
        const int c = Confronta(a->codice, b->codice);
        if (c != 0)
            return c < 0;
        const double va = a->valoreNumero, vb = b->valoreNumero;
        if (va != vb)
            return va < vb;
        return Confronta(a->numero, b->numero) < 0;
    });
    return v;
}

// A reference has to refer to something, so a place without rows gets one shared empty list;
// callers can loop without testing for null.
const std::vector<const Movimento*>& RighePosto(const Posto& p)
{
    static const std::vector<const Movimento*> nessuna;
    return p.prenotati ? *p.prenotati : nessuna;
}

// Pads on the right but never cuts: "12" with width 4 becomes "12" and two spaces, while a longer
// text stays whole and pushes the rest of its line to the right.
QString Riempi(const QString& t, int n) { return t.size() >= n ? t : t + QString(n - t.size(), QLatin1Char(' ')); }

const QString Trattini36 = QString(36, QLatin1Char('-'));
const QString NumeroSegno = QStringLiteral("N° ");
const QString Trattini30 = QString(30, QLatin1Char('-'));

class Composizione {
public:
    Righe righe;
    void Scrivi(const QString& t, bool grassetto) { righe.push_back({t, grassetto}); }
};

// ---- the situation day by day -------------------------------------------

QString TestoDisponibilita(const Spiaggia& s, const QDate& g)
{
    // The free places of each type: those without an open row over the day.
    std::vector<int> liberi(s.tipiDisponibili.size(), 0);
    // One covering open row is enough to take a place. Closed rows do not, so a place whose
    // booking was closed early counts as free again.
    for (const auto& [p, k] : s.postiDisponibili) {
        bool occupato = false;
        for (const Movimento* m : RighePosto(*p))
            if (m->aperto && Copre(m->dal, m->al, g)) {
                occupato = true;
                break;
            }
        if (!occupato)
            ++liberi[size_t(k)];
    }
    QString testo;
    // With 3 and 12 free places the text reads " Cabina (3) Ombrellone (12)". A bookable type with
    // no free place is still shown, with 0; a "Non Prenotabile" type is counted but not written.
    for (size_t k = 0; k < liberi.size(); ++k)
        if (s.tipiDisponibili[k].prenotabile)
            testo += s.tipiDisponibili[k].testa % QString::number(liberi[k]) % QLatin1Char(')');
    return testo;
}

QString RigaPostoPrenotato(const Spiaggia& s, const Movimento& m)
{
    return QLatin1String(" - ") % Riempi(s.Descrizione(m.codice), 30) % NumeroSegno % Riempi(m.numero, 4) %
           QLatin1String("    DAL: ") % core::TestoData(m.dal) % QLatin1String(" AL: ") % core::TestoData(m.al) %
           QLatin1String("  STATO: ") % m.stato;
}

QString RigaCliente(const Cliente& c, bool recapiti)
{
    if (!recapiti)
        return c.ragSociale;
    const bool tel = !c.telefono.isEmpty(), cell = !c.cellulare.isEmpty();
    if (tel && cell)
        return c.ragSociale % QLatin1String(" (Tel.") % c.telefono % QLatin1String(" Cell.") % c.cellulare %
               QLatin1Char(')');
    if (tel)
        return c.ragSociale % QLatin1String(" (Tel.") % c.telefono % QLatin1Char(')');
    if (cell)
        return c.ragSociale % QLatin1String(" (Cell.") % c.cellulare % QLatin1Char(')');
    return c.ragSociale;
}

// Nothing here depends on the day being printed, which is what lets ComponiSituazione keep the
// block and use it again. Anyone adding a line that varies by day must drop that reuse.
void BloccoPosto(Composizione& out, const Spiaggia& s, const Movimento& m, const OpzioniSituazione& o)
{
    out.Scrivi(RigaPostoPrenotato(s, m), true);
    if (o.conAnagrafiche) {
        auto it = s.clienti.constFind(m.prenotazione);
        if (it != s.clienti.constEnd())
            for (const Cliente& c : *it)
                out.Scrivi(RigaCliente(c, o.recapiti), false);
    }
    // A booking can hold several places, so its number is not enough: the equipment row must also
    // name this place by code and number.
    if (o.conAttrezzature)
        for (const Movimento* pa : s.altriDi.value(m.prenotazione))
            if (const Movimento& a = *pa; a.attrezzature && a.componente != 1 &&
                Uguale(a.codiceRif, m.codice) && Uguale(a.numeroRif, m.numero))
                out.Scrivi(QLatin1String("Dal: ") % core::TestoData(a.dal) % QLatin1String(" Al: ") %
                               core::TestoData(a.al) % QLatin1Char(' ') % core::TestoNumero(a.qta) % QLatin1Char(' ') %
                               a.descrizione,
                           false);
}

// ---- the compact prints ----------------------------------------------------

Righe Compatta(db::Database& d, const QDate& dal, const QDate& al, bool giornalieri)
{
    // Builds both compact prints from one loop. The plain one lists the places without an open row
    // over the day; the other lists those with an open row that starts and ends on that same day.
    const Spiaggia s = Leggi(d, false, dal, al);
    const std::vector<const Posto*> posti = PostiPrenotabili(s);
    Composizione out;
    for (QDate g = dal; g <= al; g = g.addDays(1)) {
        out.Scrivi(giornalieri ? IntestazioneGiornoGiornalieri(g) : IntestazioneGiorno(g), true);
        if (posti.empty())
            continue;
        QString riga;
        QString descrizione;
        for (const Posto* p : posti) {
            bool trovato = false;
            for (const Movimento* m : RighePosto(*p))
                if (m->aperto && Copre(m->dal, m->al, g) && (!giornalieri || m->dal == m->al)) {
                    trovato = true;
                    break;
                }
            // Keeps a place when trovato equals giornalieri: found for the one-day print, not
            // found for the print of free places.
            if (trovato != giornalieri)
                continue;
            const QString desc = s.Descrizione(p->codice);
            // The pending numbers are written before the new heading, or they would end up under
            // the wrong type. The comparison is on the description, so neighbouring codes with the
            // same description share one heading.
            if (desc != descrizione) {
                if (!riga.isEmpty()) {
                    out.Scrivi(riga, true);
                    riga.clear();
                }
                out.Scrivi(desc, true);
                descrizione = desc;
            }
            riga += CellaNumero(p->numero);
            // CellaNumero gives 10 characters each time, so nine cells make 90 and the tenth makes
            // 100: a line holds ten numbers. When the tenth is also the last, riga is left empty
            // and nothing more is written for it.
            if (riga.size() >= 96) {
                out.Scrivi(riga, true);
                riga.clear();
            }
        }
        if (!riga.isEmpty())
            out.Scrivi(riga, true);
        out.Scrivi(QString(), true);
    }
    // A member of a local object is not moved by a plain return, so std::move saves copying all
    // the lines.
    return std::move(out.righe);
}

// ---- the daily lists -------------------------------------------------------

QString RigaQta(const Movimento& a) { return S("> ") + core::TestoNumero(a.qta) + S("  ") + a.descrizione; }

// Writes one half of the preparation list, arrivals by Dal or departures by Al as apertura says.
// Places come first with their equipment under them, then the equipment that moves on that day
// without a place of its booking doing so.
void Meta(Composizione& out, const Spiaggia& s, const QDate& g, FiltroStato f, bool apertura)
{
    const auto giorno = [apertura](const Movimento& m) { return apertura ? m.dal : m.al; };
    const std::vector<const Movimento*> posti =
        Ordina(Scegli(s.prenotati, [&](const Movimento& m) { return giorno(m) == g && Passa(m, f); }), false);
    if (!posti.empty()) {
        out.Scrivi(apertura ? S("ARTICOLI IN APERTURA:") : S("ARTICOLI IN CHIUSURA:"), true);
        for (const Movimento* p : posti) {
            out.Scrivi(s.Descrizione(p->codice) + S(" n° ") + p->numero, false);
            // The filter f has already been applied to the place; its equipment is chosen by day
            // and reference, whatever its own Stato.
            for (const Movimento* pa : s.altriDi.value(p->prenotazione))
                if (const Movimento& a = *pa; a.attrezzature && giorno(a) == g &&
                    a.componente != 1 && Uguale(a.codiceRif, p->codice) && Uguale(a.numeroRif, p->numero))
                    out.Scrivi(RigaQta(a), false);
        }
        out.Scrivi(QString(), true);
    }
    // Unlike the rows under a place, this equipment must pass the filter itself.
    std::vector<const Movimento*> attrezzature =
        Scegli(s.altri, [&](const Movimento& a) { return a.attrezzature && giorno(a) == g && Passa(a, f); });
    std::stable_sort(attrezzature.begin(), attrezzature.end(),
                     [](const Movimento* a, const Movimento* b) { return Confronta(a->numeroRif, b->numeroRif) < 0; });
    if (attrezzature.empty())
        return;
    bool intestazione = false;
    for (const Movimento* a : attrezzature) {
        // Skips equipment when any place of the same booking opens or closes on this day and
        // passes the filter, even if the equipment refers to another place of that booking.
        const std::vector<const Movimento*> delle = s.prenotatiDi.value(a->prenotazione);
        const bool prenotazioneDelGiorno = std::any_of(delle.begin(), delle.end(), [&](const Movimento* m) {
            return giorno(*m) == g && Passa(*m, f);
        });
        if (prenotazioneDelGiorno)
            continue;
        // The heading waits for the first row that is really listed, so skipped rows alone do not
        // leave a bare title. The empty line at the end is written in either case.
        if (!intestazione) {
            out.Scrivi(apertura ? S("ATTREZZATURE DA AGGIUNGERE:") : S("ATTREZZATURE DA TOGLIERE:"), true);
            intestazione = true;
        }
        out.Scrivi(RigaQta(*a) + S(" » ") + s.Descrizione(a->codiceRif) + S(" n° ") + a->numeroRif, false);
    }
    out.Scrivi(QString(), true);
}

}  // namespace

// Counts both ends: from the 10th to the 12th daysTo gives 2 and the result is 3, and a single day
// gives 1. A missing date or a reversed period gives 0.
int GiorniPeriodo(const QDate& dal, const QDate& al)
{
    return dal.isValid() && al.isValid() && al >= dal ? static_cast<int>(dal.daysTo(al)) + 1 : 0;
}

QString IntestazioneGiorno(const QDate& giorno)
{
    return Trattini36 + S("SITUAZIONE DEL: ") + core::TestoData(giorno) + Trattini36;
}

QString IntestazioneGiornoGiornalieri(const QDate& giorno)
{
    return Trattini30 + S("SITUAZIONE GIORNALIERI DEL: ") + core::TestoData(giorno) + Trattini30;
}

// Right-aligns the number in exactly 10 characters: "12" gets eight spaces before it, and a longer
// text is cut to its first 10. Compatta counts on this width when it breaks its lines.
QString CellaNumero(const QString& numero)
{
    const QString n = numero.left(10);
    return QString(10 - n.size(), QLatin1Char(' ')) + n;
}

// Reads the archive once for the whole period, then goes through the days and writes the sections
// chosen in the options. Sorted rows, place blocks and lines of free places are prepared once and
// shared by all days.
Righe ComponiSituazione(db::Database& d, const QDate& dal, const QDate& al, const OpzioniSituazione& o,
                        const Avanzamento& avanzamento)
{
    const Spiaggia s = Leggi(d, o.conAnagrafiche, dal, al);
    const std::vector<const Posto*> liberi = o.liberi ? PostiPrenotabili(s) : std::vector<const Posto*>{};
    // Runs parallel to liberi: entry k is the line of place k, null until the first day it is
    // needed.
    std::vector<QString> righeLiberi(liberi.size());
    const int totale = GiorniPeriodo(dal, al);
    Composizione out;
    int fatti = 0;
    // A place's block is the same on every day it is listed: composed once.
    QHash<const Movimento*, Righe> blocchi;
    // The booked places in printing order once: a day's section takes those
    // it lists in that order, as sorting them alone would give.
    const std::vector<const Movimento*> ordinati =
        Ordina(Scegli(s.prenotati, [&](const Movimento& m) { return Passa(m, o.stato); }), true);
    // Writes the heading and the blocks of the rows that pred accepts, and tells whether there
    // were any. Only the opening section uses the answer, to leave out its empty line; the other
    // two write theirs even when they list nothing.
    const auto sezione = [&](const char* titolo, auto pred) {
        std::vector<const Movimento*> posti;
        for (const Movimento* m : ordinati)
            if (pred(*m))
                posti.push_back(m);
        if (posti.empty())
            return false;
        out.Scrivi(S(titolo), true);
        for (const Movimento* m : posti) {
            // The row's address serves as the key, which works because s is const and its rows do
            // not move. A booking from the 10th to the 12th appears as opening, in progress and
            // closing on three days, but its block is composed on the first.
            auto it = blocchi.find(m);
            if (it == blocchi.end()) {
                Composizione blocco;
                BloccoPosto(blocco, s, *m, o);
                it = blocchi.insert(m, std::move(blocco.righe));
            }
            out.righe.insert(out.righe.end(), it->begin(), it->end());
        }
        return true;
    };
    // A missing or reversed period makes totale 0, and the result is then empty.
    for (QDate g = dal; totale > 0 && g <= al; g = g.addDays(1)) {
        out.Scrivi(IntestazioneGiorno(g), true);
        ++fatti;
        // Called before the day is composed, with 1 up to totale; an empty function is allowed and
        // skipped.
        if (avanzamento)
            avanzamento(fatti, totale);
        // The filter decides whether the availability line appears at all, but not its counts:
        // TestoDisponibilita looks at the open rows whatever o.stato is.
        if (o.disponibilita &&
            std::any_of(s.prenotati.begin(), s.prenotati.end(),
                        [&](const Movimento& m) { return Copre(m.dal, m.al, g) && Passa(m, o.stato); })) {
            out.Scrivi(QString(), true);
            out.Scrivi(S("DISPONIBILITA' ARTICOLI: ") + TestoDisponibilita(s, g), true);
            out.Scrivi(QString(), false);
        }
        if (o.inApertura && sezione("PRENOTAZIONI IN APERTURA:", [&](const Movimento& m) { return m.dal.isValid() && m.dal == g; }))
            out.Scrivi(QString(), true);
        if (o.inCorso) {
            // Both comparisons are strict, so the first and last day belong to the opening and
            // closing sections. A booking of one day is listed in both of those and never here.
            sezione("PRENOTAZIONI IN CORSO:", [&](const Movimento& m) {
                return m.dal.isValid() && m.al.isValid() && m.dal < g && m.al > g;
            });
            out.Scrivi(QString(), true);
        }
        if (o.inChiusura) {
            sezione("PRENOTAZIONI IN CHIUSURA:", [&](const Movimento& m) { return m.al.isValid() && m.al == g; });
            out.Scrivi(QString(), true);
        }
        if (o.liberi && !liberi.empty()) {
            bool intestazione = false;
            for (size_t k = 0; k < liberi.size(); ++k) {
                const Posto* p = liberi[k];
                bool occupato = false;
                // Here a place is taken by the rows the filter lets through, so with SoloChiuse a
                // place with just an open row is listed as free. This may differ from the
                // availability line of the same day.
                for (const Movimento* m : RighePosto(*p))
                    if (Copre(m->dal, m->al, g) && Passa(*m, o.stato)) {
                        occupato = true;
                        break;
                    }
                if (occupato)
                    continue;
                if (!intestazione) {
                    out.Scrivi(S("ARTICOLI LIBERI:"), true);
                    intestazione = true;
                }
                // A place's line is the same on every day it is free: made once.
                QString& riga = righeLiberi[k];
                // Null means not made yet. A composed line starts with " - " and so can never be
                // null, even for a type without a description.
                if (riga.isNull())
                    riga = QLatin1String(" - ") % Riempi(s.Descrizione(p->codice), 30) % NumeroSegno % p->numero;
                out.Scrivi(riga, true);
            }
            out.Scrivi(QString(), true);
        }
    }
    return std::move(out.righe);
}

QString ArticoliLiberi(db::Database& d, const QDate& giorno)
{
    // The day serves as both ends of the period, which loads just the bookings that touch it.
    const Spiaggia s = Leggi(d, false, giorno, giorno);
    return TestoDisponibilita(s, giorno);
}

Righe ComponiCompatta(db::Database& d, const QDate& dal, const QDate& al) { return Compatta(d, dal, al, false); }

Righe ComponiCompattaGiornalieri(db::Database& d, const QDate& dal, const QDate& al)
{
    return Compatta(d, dal, al, true);
}

Righe ComponiPreparazione(db::Database& d, const QDate& giorno, bool inApertura, bool inChiusura, FiltroStato stato)
{
    const Spiaggia s = Leggi(d, false, giorno, giorno);
    Composizione out;
    if (inApertura)
        Meta(out, s, giorno, stato, true);
    // The dividing line depends on what was asked for, not on what was found: with both halves
    // requested it is written even if one of them is empty.
    if (inApertura && inChiusura) {
        out.Scrivi(QString(100, QLatin1Char('-')), true);
        out.Scrivi(QString(), true);
    }
    if (inChiusura)
        Meta(out, s, giorno, stato, false);
    return std::move(out.righe);
}

// Lists, under each booked place covering the day, the equipment that also covers it, with a note
// on how its own dates stand to the day. The kind is told by TipoAttrezzatura: "Attrezzatura" is
// let in regardless, packages and articles on request.
Righe ComponiAttrezzatureGiornaliere(db::Database& d, const QDate& giorno, bool pacchetti, bool articoli,
                                     FiltroStato stato)
{
    const Spiaggia s = Leggi(d, false, giorno, giorno);
    const auto tipoAmmesso = [&](const QString& t) {
        return Uguale(t, S("Attrezzatura")) || (pacchetti && Uguale(t, S("Pacchetto"))) ||
               (articoli && Uguale(t, S("Articolo")));
    };
    struct Segno {
        bool (*periodo)(const QDate&, const QDate&, const QDate&);
        const char* testo;
    };
    // Dal before or on the day, combined with Al on or after it, makes exactly these four cases,
    // so equipment that covers the day matches one and is printed once, and any other matches
    // none. The lambdas capture nothing, which lets them be stored as plain function pointers.
    static const Segno segni[] = {
        {[](const QDate& dal, const QDate& al, const QDate& g) { return dal == g && al == g; }, " (giornaliero) "},
        {[](const QDate& dal, const QDate& al, const QDate& g) { return dal == g && al > g; }, " (in apertura) "},
        {[](const QDate& dal, const QDate& al, const QDate& g) { return dal < g && al > g; }, ""},
        {[](const QDate& dal, const QDate& al, const QDate& g) { return dal < g && al == g; }, " (in chiusura) "},
    };
    Composizione out;
    const auto posti =
        Ordina(Scegli(s.prenotati, [&](const Movimento& m) { return Copre(m.dal, m.al, giorno) && Passa(m, stato); }), false);
    for (const Movimento* p : posti) {
        bool scritta = false;
        // The cases form the outer loop, so the equipment of a place comes out grouped in the
        // order of the table, and in stored order within each group.
        for (const Segno& segno : segni) {
            for (const Movimento* pa : s.altriDi.value(p->prenotazione)) {
                const Movimento& a = *pa;
                if (!Uguale(a.codiceRif, p->codice) || !Uguale(a.numeroRif, p->numero) ||
                    a.componente != 0 || !tipoAmmesso(a.tipoAttrezzatura) || !a.dal.isValid() || !a.al.isValid() ||
                    !segno.periodo(a.dal, a.al, giorno))
                    continue;
                // The place's heading is written with its first piece of equipment; a place with
                // none does not appear.
                if (!scritta) {
                    out.Scrivi(s.Descrizione(p->codice) + S(" n° ") + p->numero, true);
                    scritta = true;
                }
                out.Scrivi(RigaQta(a) + S(segno.testo), false);
            }
        }
    }
    out.Scrivi(QString(), false);
    return std::move(out.righe);
}

// Turns the lines into the rows of the table: long texts are cut into pieces, all encoded one
// after another in a single buffer, and each row remembers its start and length in it. Lengths of
// lines are counted in UTF-16 units, those of rows in bytes.
RigheStampa2::RigheStampa2(const Righe& righe)
{
    qsizetype caratteri = 0;
    for (const Riga& r : righe)
        caratteri += r.testo.size();
    // One row per line plus one for each full length contained in the total is never too few, so
    // righe_ does not have to grow while it is filled.
    righe_.reserve(righe.size() + size_t(caratteri / LunghezzaRigaStampa2));
    // Most lines are plain letters, one byte each: room for them at once,
    // more as a line needs it.
    testi_.reserve(caratteri + caratteri / 8 + 64);
    QStringEncoder utf8(QStringEncoder::Utf8);
    const auto aggiungi = [&](QStringView pezzo, bool grassetto) {
        // The row keeps an offset rather than a pointer, because testi_ may move when it grows.
        const qsizetype inizio = testi_.size();
        const qsizetype spazio = utf8.requiredSpace(pezzo.size());
        // At least doubling the room keeps the number of moves low when many lines need more than
        // the first estimate.
        if (testi_.capacity() - inizio < spazio)
            testi_.reserve(std::max(testi_.capacity() * 2, inizio + spazio));
        // The buffer is first stretched to the largest size the piece could need, as the encoder
        // writes without checking for room, then cut back to where it stopped, so the next piece
        // follows directly.
        testi_.resize(inizio + spazio);
        // Each row's text on its own, as one alone would be encoded.
        utf8.resetState();
        char* fine = utf8.appendToBuffer(testi_.data() + inizio, pezzo);
        testi_.resize(fine - testi_.constData());
        righe_.push_back({inizio, testi_.size() - inizio, grassetto});
    };
    for (const Riga& r : righe) {
        const QStringView t = r.testo;
        // Besides sparing the loop, this branch keeps the empty lines: with size 0 the loop below
        // would not run once and the blank rows of the print would be lost.
        if (t.size() <= LunghezzaRigaStampa2) {
            aggiungi(t, r.grassetto);
            continue;
        }
        // Each piece becomes a row of its own with the boldness of the whole line; the last one
        // may be shorter.
        for (qsizetype pezzo = 0; pezzo < t.size(); pezzo += LunghezzaRigaStampa2)
            aggiungi(t.mid(pezzo, LunghezzaRigaStampa2), r.grassetto);
    }
}

void ScriviStampa2(db::Database& d, const RigheStampa2& righe)
{
    d.Execute(S("DELETE FROM Stampa2"));
    // The rows go in printing order, numbered 1, 2, ... here: the emptied
    // table holds no other number.
    size_t riga = 0;
    // The callback fills one row at each call and returns false when none is left. The values must
    // be given in the order of the column names.
    d.InsertRows(S("Stampa2"), {S("Indice"), S("Des1"), S("Grassetto")}, [&](db::RowValues& valori) {
        if (riga == righe.righe_.size())
            return false;
        const RigheStampa2::RigaStampa2& r = righe.righe_[riga];
        // r is taken before riga is raised, so the first element, at position 0, is stored with
        // Indice 1.
        valori.Integer(qint64(++riga));
        // The view points straight into the shared buffer, so the text is not copied here; righe
        // has to stay alive and unchanged until InsertRows returns.
        valori.Text(QByteArrayView(righe.testi_.constData() + r.inizio, r.byte));
        valori.Integer(r.grassetto ? 1 : 0);
        return true;
    });
}

// The temporary RigheStampa2 lives until the call it is passed to has ended, as long as its views
// are needed.
void ScriviStampa2(db::Database& d, const Righe& righe) { ScriviStampa2(d, RigheStampa2(righe)); }

}  // namespace reports::situation
