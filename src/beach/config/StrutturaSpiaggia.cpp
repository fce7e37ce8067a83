/*
 * Holds the beach grid in memory and applies the rules for painting, numbering, loading and saving
 * it. CaricaGriglia fills a grid that already has its size from the stored cells; mouse and key
 * actions then change colours and numbers; PreparaSalvataggio compares the result with the stored
 * rows and returns a plan without writing anything. Colour links the parts: it marks a cell as
 * painted, selects the cells that are numbered together, and leads to the catalogue code that is
 * saved. The mode decides whether place types or sectors are handled.
 */
#include "beach/config/StrutturaSpiaggia.h"

#include "core/Numeri.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace beach::config {

bool ColoreRiservato(Colore colore)
{
    // ColoreNonDipinto has to be refused because Dipinta() reads that value as no paint, and a
    // brush with it counts as the clearing brush.
    return colore == GrigioFinestra || colore == ColoreNonDipinto || colore == Bianco;
}

GrigliaSpiaggia::GrigliaSpiaggia(int righe, int colonne)
{
    Dimensiona(righe, colonne);
}

// The cell operators do not check their indexes, so positions that may lie outside the grid must
// pass this test first.
bool GrigliaSpiaggia::Contiene(int riga, int colonna) const
{
    return riga >= 0 && colonna >= 0 && riga < righe_ && colonna < colonne_;
}

void GrigliaSpiaggia::Dimensiona(int righe, int colonne)
{
    // Negative sizes are raised to 0 before the conversion to size_t, which would otherwise turn
    // them into huge counts.
    righe_ = std::max(righe, 0);
    colonne_ = std::max(colonne, 0);
    celle_.assign(size_t(righe_) * size_t(colonne_), Cella{});
}

void GrigliaSpiaggia::Pulisci()
{
    for (Cella& c : celle_)
        c.colore = ColoreNonDipinto;
}

void GrigliaSpiaggia::SvuotaNumeri()
{
    for (Cella& c : celle_)
        c.numero.clear();
}

Pennello Pennello::PulisciGriglia()
{
    // The name makes the brush count as chosen and the colour makes it the clearing one; the empty
    // code keeps NumeraCella from numbering with it.
    return {QStringLiteral("Pulisci Griglia"), QString(), ColoreNonDipinto};
}

void DipingiRettangolo(GrigliaSpiaggia& griglia, Posizione da, Posizione a, Colore colore)
{
    // The corners may come in any order and lie outside the grid. On a 10 by 10 grid, corners (12,
    // 3) and (4, -1) paint rows 4 to 9 and columns 0 to 3; a rectangle wholly outside leaves the
    // loops empty.
    const int r1 = std::max(std::min(da.riga, a.riga), 0);
    const int r2 = std::min(std::max(da.riga, a.riga), griglia.Righe() - 1);
    const int c1 = std::max(std::min(da.colonna, a.colonna), 0);
    const int c2 = std::min(std::max(da.colonna, a.colonna), griglia.Colonne() - 1);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            griglia(r, c).colore = colore;
}

void RilascioSuGriglia(GrigliaSpiaggia& griglia, Modo modo, const Pennello& pennello,
                       Posizione ancora, Posizione angolo)
{
    if (!pennello.Scelto() || !griglia.Contiene(ancora.riga, ancora.colonna))
        return;
    Cella& corrente = griglia(ancora);
    if (modo == Modo::Settori) {
        DipingiRettangolo(griglia, ancora, angolo, pennello.colore);
    } else {
        corrente.colore = pennello.colore;
        corrente.numero.clear();
    }
    // Matters in mode Settori, where the rectangle changes colours only: the anchor cell also
    // loses its number, while the other cells of the rectangle keep theirs.
    if (pennello.Pulizia()) {
        corrente.colore = ColoreNonDipinto;
        corrente.numero.clear();
    }
}

int ProssimoNumero(const GrigliaSpiaggia& griglia, Colore colore)
{
    double prossimo = 0;
    for (int r = 0; r < griglia.Righe(); ++r) {
        for (int c = 0; c < griglia.Colonne(); ++c) {
            const Cella& cella = griglia(r, c);
            if (cella.colore != colore)
                continue;
            const double valore = core::Val(cella.numero);
            // prossimo already holds the highest number plus one, so an equal value must raise it
            // too. Numbers 3, 5 and 4 take it from 0 to 4, then to 6, where it stays.
            if (valore >= prossimo)
                prossimo = std::nearbyint(valore + 1);
        }
    }
    // Past the largest number a place holds there is none to give.
    return prossimo > core::LongMassimo ? 0 : int(prossimo);
}

bool NumeraCella(GrigliaSpiaggia& griglia, Posizione cella, const Pennello& pennello)
{
    if (!pennello.TipoArticolo() || pennello.Pulizia() || !griglia.Contiene(cella.riga, cella.colonna))
        return false;
    // The count covers the cells that have the brush colour now. After RilascioSuGriglia in mode
    // Articoli the clicked cell has that colour and no number, so its old number does not count. A
    // result of 0 means that no cell has the colour or that the numbers have run out.
    const int prossimo = ProssimoNumero(griglia, pennello.colore);
    if (prossimo <= 0)
        return false;
    griglia(cella).numero = QString::number(prossimo);
    return true;
}

bool TastoSuCella(GrigliaSpiaggia& griglia, Modo modo, Posizione cella, QChar tasto)
{
    if (modo != Modo::Articoli || !griglia.Contiene(cella.riga, cella.colonna))
        return false;
    Cella& c = griglia(cella);
    if (!c.Dipinta())
        return false;
    if (tasto == QChar(27))
        return false;
    // Backspace is handled before the length check, so a number that has reached its full length
    // can still be emptied.
    if (tasto == QChar(8)) {
        const bool cambia = !c.numero.isEmpty();
        c.numero.clear();
        return cambia;
    }
    if (c.numero.size() >= LunghezzaNumero)
        return false;
    c.numero.append(tasto);
    return true;
}

int LarghezzaColonna(int larghezza, int colonne)
{
    double w = 1;
    // Beyond 40 columns the width is worked out as for 40, so the columns do not shrink further. A
    // width of 12180 gives 400 for 30 columns; for 60 it gives 300, which is below 350 and becomes
    // 360.
    if (colonne > 40)
        w = double(larghezza - 180) / 40;
    else if (colonne > 0)
        w = double(larghezza - 180) / colonne;
    if (w < 350)
        w = 360;
    return int(std::lround(w));
}

QString NormalizzaDimensione(const QString& testo)
{
    const std::optional<int> dimensione = DimensioneDigitata(testo);
    return dimensione ? QString::number(*dimensione) : testo;
}

std::optional<int> DimensioneDigitata(const QString& testo)
{
    qint64 valore = 0;
    // The range is checked on the 64-bit value, so the conversion to int below cannot lose
    // anything.
    if (!core::InteroAmmesso(testo, 1, MassimoCelle, &valore))
        return std::nullopt;
    return static_cast<int>(valore);
}

int DimensioneValida(double valore)
{
    const double intero = std::nearbyint(valore);
    // Written as a negated comparison so that a NaN also ends up as 1. The upper limit is applied
    // before the conversion to int, which a huge value would overflow: 0.4 gives 1 and 1e20 gives
    // 200.
    if (!(intero >= 1))
        return 1;
    return int(std::min<double>(intero, MassimoCelle));
}

bool DipinteSenzaNumero(const GrigliaSpiaggia& griglia)
{
    bool dipinte = false;
    for (int r = 0; r < griglia.Righe(); ++r) {
        for (int c = 0; c < griglia.Colonne(); ++c) {
            const Cella& cella = griglia(r, c);
            if (!cella.Dipinta())
                continue;
            // One painted cell with a number settles the answer. A number made only of spaces
            // counts as none, and numbers on unpainted cells are not looked at.
            if (!cella.numero.trimmed().isEmpty())
                return false;
            dipinte = true;
        }
    }
    return dipinte;
}

namespace {

Colore ComeColore(const QVariant& v, Colore seNullo)
{
    if (!v.isValid() || v.isNull())
        return seNullo;
    return Colore(std::llround(v.toDouble()));
}

bool Nullo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The value stored equals the value the save would write.
bool Uguale(const QVariant& attuale, const QVariant& nuovo)
{
    // A Null field equals only another Null, so a stored Null that is to become an empty text
    // counts as a change.
    if (Nullo(attuale) || Nullo(nuovo))
        return Nullo(attuale) == Nullo(nuovo);
    // The new value's type selects the comparison: the save passes colours as double, so they are
    // compared as numbers whatever type the archive returned.
    if (nuovo.typeId() == QMetaType::Double)
        return attuale.toDouble() == nuovo.toDouble();
    return attuale.toString() == nuovo.toString();
}

quint64 Chiave(int x, int y)
{
    // The step through quint32 keeps a negative y from spreading its sign bits over the half that
    // holds x.
    return (quint64(quint32(x)) << 32) | quint32(y);
}

// The values a stored row will have after the save: a is the number, b the code and c the colour,
// with a unused in mode Settori. riga points into the caller's archive vector, which must not
// change while the plan is built.
struct StatoRiga {
    const CellaArchiviata* riga;
    QVariant a;
    QVariant b;
    QVariant c;
};

}  // namespace

QString MessaggioArticoloRipetuto(const QString& descrizione, const QString& numero)
{
    return QStringLiteral("L'articolo ") + QStringLiteral("(") + descrizione + QStringLiteral(")")
           + QStringLiteral(" N° ") + numero + QStringLiteral(" è ripetuto in più di un posto!");
}

// Works in three steps: it sets the starting values of the stored rows, lets the grid cells
// overwrite them or ask for new rows, then keeps only the rows whose values differ from the
// archive.
PianoSalvataggio PreparaSalvataggio(const GrigliaSpiaggia& griglia, Modo modo,
                                    const std::vector<CellaArchiviata>& archivio,
                                    const ColoriCatalogo& colori)
{
    PianoSalvataggio piano;
    const bool articoli = modo == Modo::Articoli;

    // The rows that stay, each with the values it will hold; the first row of
    // each cell is the one the save writes.
    std::vector<StatoRiga> stato;
    stato.reserve(archivio.size());
    QHash<quint64, size_t> primaRiga;
    primaRiga.reserve(qsizetype(archivio.size()));
    for (const CellaArchiviata& r : archivio) {
        if (r.x >= griglia.Colonne() || r.y >= griglia.Righe()) {
            piano.cancellate.push_back(r.indice);
            continue;
        }
        StatoRiga s{&r, {}, {}, {}};
        if (articoli) {
            s.a = r.numero;
            s.b = r.codiceArticolo;
            s.c = r.coloreArticolo;
            // Emptied in advance so that a row no cell writes to, such as a second row for the
            // same cell or the row of a repeated place, does not keep an old number and code. Its
            // colour stays as stored.
            if (r.indice > 0) {
                s.a = QString();
                s.b = QString();
            }
        } else {
            s.b = r.codiceSettore;
            s.c = r.coloreSettore;
        }
        stato.push_back(s);
    }
    // Walks backwards because insert replaces an earlier entry: the last one written for each cell
    // is then its first row.
    for (size_t i = stato.size(); i-- > 0;)
        primaRiga.insert(Chiave(stato[i].riga->x, stato[i].riga->y), i);

    std::vector<ScritturaCella> aggiunte;
    QSet<QPair<QString, Colore>> scritti;
    for (int y = 0; y < griglia.Righe(); ++y) {
        for (int x = 0; x < griglia.Colonne(); ++x) {
            const Cella& cella = griglia(y, x);
            QVariant a, b, c;
            if (articoli) {
                const bool vuota = cella.numero.trimmed().isEmpty();
                if (!vuota) {
                    // Upper and lower case count as the same number: "12a" and "12A" in one colour
                    // are a repeat, while the same number in two colours is not.
                    const QPair<QString, Colore> chiave(cella.numero.toCaseFolded(), cella.colore);
                    if (scritti.contains(chiave)) {
                        piano.ripetuti.append(MessaggioArticoloRipetuto(
                            colori.articoli.value(cella.colore).descrizione, cella.numero));
                        // Skips the writing as well: no row is added for this cell, and a row
                        // already stored keeps the values prepared above.
                        continue;
                    }
                    scritti.insert(chiave);
                }
                a = cella.numero;
                b = vuota ? QString() : colori.articoli.value(cella.colore).codice;
                // A cell without a number is saved as unpainted even if it has a colour on the
                // grid; DipinteSenzaNumero detects a grid where this would affect every painted
                // cell.
                c = double(vuota ? ColoreNonDipinto : cella.colore);
            } else {
                const bool dipinta = cella.Dipinta();
                b = dipinta ? colori.settori.value(cella.colore) : QString();
                c = double(dipinta ? cella.colore : 0);
            }
            const auto trovata = primaRiga.constFind(Chiave(x, y));
            if (trovata != primaRiga.constEnd()) {
                // stato no longer grows at this point, so the positions held in primaRiga remain
                // valid.
                StatoRiga& s = stato[*trovata];
                if (articoli)
                    s.a = a;
                s.b = b;
                s.c = c;
                continue;
            }
            ScritturaCella nuova;
            nuova.x = x;
            nuova.y = y;
            if (articoli) {
                nuova.numero = a;
                nuova.codiceArticolo = b;
                nuova.coloreArticolo = c;
            } else {
                nuova.codiceSettore = b;
                nuova.coloreSettore = c;
            }
            aggiunte.push_back(std::move(nuova));
        }
    }

    for (const StatoRiga& s : stato) {
        const CellaArchiviata& r = *s.riga;
        ScritturaCella w;
        w.indice = r.indice;
        w.x = r.x;
        w.y = r.y;
        if (articoli) {
            // Leaving out equal rows means that saving an unchanged layout can produce an empty
            // plan.
            if (Uguale(r.numero, s.a) && Uguale(r.codiceArticolo, s.b) && Uguale(r.coloreArticolo, s.c))
                continue;
            w.numero = s.a;
            w.codiceArticolo = s.b;
            w.coloreArticolo = s.c;
        } else {
            if (Uguale(r.codiceSettore, s.b) && Uguale(r.coloreSettore, s.c))
                continue;
            w.codiceSettore = s.b;
            w.coloreSettore = s.c;
        }
        piano.scritture.push_back(std::move(w));
    }
    // Added after the changed rows and with indice still 0, which is how the plan marks a row to
    // insert.
    for (ScritturaCella& w : aggiunte)
        piano.scritture.push_back(std::move(w));
    return piano;
}

void CaricaGriglia(GrigliaSpiaggia& griglia, Modo modo, const std::vector<CellaArchiviata>& archivio)
{
    // The grid keeps its size, so colours and numbers from before must be cleared: cells without a
    // stored row are not touched by the loop.
    griglia.Pulisci();
    griglia.SvuotaNumeri();
    for (const CellaArchiviata& r : archivio) {
        // Stored x is the column and y the row, hence the swapped order in the calls.
        if (r.indice <= 0 || !griglia.Contiene(r.y, r.x))
            continue;
        Cella& cella = griglia(r.y, r.x);
        // The number is loaded in both modes; only the choice of colour depends on the mode.
        cella.numero = Nullo(r.numero) ? QString() : r.numero.toString();
        cella.colore = ComeColore(modo == Modo::Articoli ? r.coloreArticolo : r.coloreSettore,
                                  ColoreNonDipinto);
    }
}

}  // namespace beach::config
