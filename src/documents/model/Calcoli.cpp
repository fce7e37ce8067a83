/*
 * Works out a document's money figures from cell texts and gives them back as texts. CalcolaFatt
 * rewrites the rows' net price and totals, gathers them by VAT slot and derives discounts, VAT and
 * total; CalcolaRiepilogoIva lays such slot texts out as summary columns. Many figures are
 * rounded, written as text and read back, so that later sums agree with what is shown.
 * RigaConImportoNonAmmesso only reads the rows and belongs before NormalizzaRighe, which
 * overwrites the typed figures.
 */
#include "documents/model/Calcoli.h"

#include "core/ImportiAmmessi.h"
#include "core/Numeri.h"

#include <cmath>

namespace documents {

using core::FormattaDecimali;
using core::FormattaImporto;
using core::NumeroDaTesto;
using core::TestoNumero;

// Halves go upwards for negatives too, because floor goes down: 1.125 at two decimals is 112.5 +
// 0.51 = 113.01, so 1.13, while -1.125 is -111.99, floored to -112, so -1.12.
double Arrotonda(double valore, int decimali)
{
    if (!std::isfinite(valore))
        return 0;
    const double scala = std::pow(10.0, decimali);
    const double x = valore * scala + 0.51;
    // A finite value so large that scaling overflows comes back unrounded.
    if (!std::isfinite(x))
        return valore;
    return std::floor(x) / std::pow(10.0, decimali);
}

int DammiIndiceAliquota(double aliquota, const TabellaAliquote& aliquote)
{
    for (int k = 0; k < 9; ++k)
        if (aliquote[k] == aliquota)
            return k;
    // Same answer as a match on slot 0; AliquotaIvaValida tells an unknown rate apart.
    return 0;
}

bool AliquotaIvaValida(const QString& testo, const TabellaAliquote& aliquote)
{
    if (testo.isEmpty())
        return false;
    // Only the exact text "0" passes by itself; "0,00" needs a slot 1 to 8 that holds zero.
    if (testo == QLatin1String("0"))
        return true;
    const double v = NumeroDaTesto(testo);
    for (int k = 1; k < 9; ++k)
        if (aliquote[k] == v)
            return true;
    return false;
}

namespace {

// The divisor of a VAT-inclusive amount; a rate of -100 counts as exempt.
double Divisore(double aliquota)
{
    const double d = aliquota / 100 + 1;
    return d == 0 ? 1 : d;
}

}  // namespace

// The net sums lead only to scontoVal; VAT, taxable amounts and total come from the sums with VAT,
// so rounding the net unit prices does not shift the total.
TotaliDocumento CalcolaFatt(RigheGriglia& righe, const ScontiDocumento& sconti, const TabellaAliquote& aliquote)
{
    const double p1 = NumeroDaTesto(sconti.scontoPerc);
    const double p2 = NumeroDaTesto(sconti.scontoPerc2);
    std::array<double, 9> netto{}, ivato{}, scontoNetto{}, scontoIvato{};

    for (RigaGriglia& r : righe) {
        const double aliquota = NumeroDaTesto(r[col::Iva]);
        // The rounded text is read back for the net row total: 10,00 at 22% gives 8,20, and three
        // pieces make 24,60.
        if (!r[col::PrezzoIvaInclusa].trimmed().isEmpty())
            r[col::Prezzo] = FormattaDecimali(Arrotonda(NumeroDaTesto(r[col::PrezzoIvaInclusa]) / Divisore(aliquota), 2), 2);
        else
            r[col::Prezzo].clear();
        // A row without a rate adds nothing to the sums, and its two totals keep the text they
        // had.
        if (r[col::Iva].trimmed().isEmpty())
            continue;
        const int k = DammiIndiceAliquota(aliquota, aliquote);
        const double q = NumeroDaTesto(r[col::Qta]);
        const double s = NumeroDaTesto(r[col::ScontoArt]);
        const double n = NumeroDaTesto(r[col::Prezzo]);
        const double totaleNetto = Arrotonda(n * q - n * q * s / 100, 2);
        netto[k] += totaleNetto;
        r[col::Totale] = FormattaImporto(totaleNetto);
        const double g = NumeroDaTesto(r[col::PrezzoIvaInclusa]);
        const double totaleIvato = Arrotonda(g * q - g * q * s / 100, 2);
        ivato[k] += totaleIvato;
        r[col::TotaleIvato] = FormattaImporto(totaleIvato);
    }

    for (int k = 0; k < 9; ++k) {
        // The second percentage applies to what the first leaves: 100 with 10% and 5% gives 10 +
        // 90 * 5 / 100 = 14.50, not 15.
        const double d1 = p1 * netto[k] / 100;
        scontoNetto[k] = Arrotonda((netto[k] - d1) * p2 / 100 + d1, 2);
        const double g1 = p1 * ivato[k] / 100;
        scontoIvato[k] = Arrotonda((ivato[k] - g1) * p2 / 100 + g1, 2);
    }

    TotaliDocumento t;
    t.iva[0] = QStringLiteral("0,00");
    for (int k = 1; k < 9; ++k) {
        // VAT is taken out of the discounted sum: 122 at 22% holds (1 - 1 / 1.22) * 122 = 22.
        const double base = ivato[k] - scontoIvato[k];
        const double iva = Arrotonda((1 - 1 / Divisore(aliquote[k])) * base, 2);
        t.iva[k] = FormattaImporto(iva);
    }
    t.imp[0] = TestoNumero(ivato[0] - scontoIvato[0]);
    // Subtracting the already rounded VAT makes the two parts add up to the slot's sum; rounding
    // each alone could leave a cent over.
    for (int k = 1; k < 9; ++k)
        t.imp[k] = FormattaImporto(Arrotonda(ivato[k] - scontoIvato[k] - NumeroDaTesto(t.iva[k]), 2));

    double sommaIva = 0;
    for (int k = 1; k < 9; ++k)
        sommaIva += NumeroDaTesto(t.iva[k]);
    double sommaImp = 0;
    for (int k = 0; k < 9; ++k)
        sommaImp += NumeroDaTesto(t.imp[k]);
    // The goods discount leaves VAT as it is and falls wholly on the taxable amount: VAT 22,
    // taxable 100 and discount 10 give total 112 and imponibile 90.
    t.totale = FormattaImporto(Arrotonda(sommaIva + sommaImp - NumeroDaTesto(sconti.scontoMerceVal), 2));
    t.imponibile = FormattaImporto(Arrotonda(NumeroDaTesto(t.totale) - sommaIva, 2));
    double sn = 0, si = 0;
    for (int k = 0; k < 9; ++k) {
        sn += scontoNetto[k];
        si += scontoIvato[k];
    }
    t.scontoVal = FormattaImporto(Arrotonda(sn, 2));
    t.scontoValIvato = FormattaImporto(Arrotonda(si, 2));
    return t;
}

RiepilogoIva CalcolaRiepilogoIva(const std::array<QString, 9>& iva, const std::array<QString, 9>& imp,
                                 const TabellaAliquote& aliquote)
{
    RiepilogoIva r;
    auto riempi = [&](int k) {
        ColonnaRiepilogo& c = r.colonne[k];
        c.riempita = true;
        c.titolo = QStringLiteral("Iva ") + TestoNumero(aliquote[k]) + QStringLiteral("%");
        c.iva = iva[k];
        c.imponibile = imp[k];
    };
    // Slot 0 gets its texts but is not marked as shown and adds no width, so exempt amounts alone
    // do not make the grid visible.
    if (aliquote[0] == 0 && NumeroDaTesto(imp[0]) != 0)
        riempi(0);
    for (int k = 1; k < 9; ++k) {
        if (aliquote[k] != 0 && NumeroDaTesto(iva[k]) != 0) {
            riempi(k);
            r.colonne[k].mostrata = true;
            r.larghezza += LarghezzaColonnaRiepilogo;
        }
    }
    // The right edge is fixed and the grid grows leftwards: two shown columns are 2400 wide and
    // start at 9900.
    r.sinistra = BordoDestroRiepilogo - r.larghezza;
    r.visibile = r.larghezza > 50;
    return r;
}

namespace {

void TogliCursore(QString& testo, const QString& cursore)
{
    if (!testo.isEmpty() && !cursore.isEmpty() && testo.endsWith(cursore))
        testo.chop(cursore.size());
}

}  // namespace

std::optional<int> RigaConImportoNonAmmesso(const RigheGriglia& righe, const QString& cursore)
{
    double somma = 0;
    for (size_t i = 0; i < righe.size(); ++i) {
        const RigaGriglia& r = righe[i];
        auto testo = [&](int c) {
            QString t = r[c];
            TogliCursore(t, cursore);
            return t;
        };
        const QString qta = testo(col::Qta);
        if (!core::ImportoAmmesso(qta))
            return static_cast<int>(i);
        const double q = NumeroDaTesto(qta);
        if (q == 0)
            continue;  // a description row: its figures are emptied
        for (int c : {col::Prezzo, col::PrezzoIvaInclusa}) {
            const QString t = testo(c);
            // The negated <= also refuses a NaN product, for which a plain > would be false.
            if (!core::ImportoAmmesso(t) || !(std::fabs(q * NumeroDaTesto(t)) <= core::ImportoMassimo))
                return static_cast<int>(i);
        }
        // Absolute values are summed, so a negative row cannot offset a large one.
        somma += std::fabs(q * NumeroDaTesto(testo(col::PrezzoIvaInclusa)));
        if (!(somma <= core::ImportoMassimo))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

QString MessaggioImportoRiga(int riga)
{
    return QStringLiteral("Valorizzare correttamente la quantità e il prezzo della riga ") + QString::number(riga);
}

bool NormalizzaRighe(RigheGriglia& righe, const TabellaAliquote& aliquote, const QString& cursore)
{
    constexpr int LunCodArt = 0;
    bool valida = true;
    for (size_t i = 0; i < righe.size(); ++i) {
        RigaGriglia& r = righe[i];
        const double q = NumeroDaTesto(r[col::Qta]);
        if (q != 0) {
            TogliCursore(r[col::Descrizione], cursore);
            TogliCursore(r[col::CodArt], cursore);
            r[col::CodArt] = r[col::CodArt].left(LunCodArt);
            // An unknown rate does not stop the loop: the remaining rows are still normalised.
            if (!AliquotaIvaValida(r[col::Iva], aliquote))
                valida = false;
            r[col::Prezzo] = FormattaDecimali(NumeroDaTesto(r[col::Prezzo]), 2);
            r[col::PrezzoIvaInclusa] = FormattaDecimali(NumeroDaTesto(r[col::PrezzoIvaInclusa]), 2);
            if (q > 999.999)
                r[col::Qta] = TestoNumero(NumeroDaTesto(FormattaDecimali(q, 0)));
            else
                r[col::Qta] = FormattaDecimali(q, 0);
            r[col::Totale] = FormattaImporto(NumeroDaTesto(r[col::Totale]));
            r[col::TotaleIvato] = FormattaImporto(NumeroDaTesto(r[col::TotaleIvato]));
            // Description rows count too: a quantity row, a description and a quantity row get 1,
            // no change and 3.
            r[col::RigaDoc] = QString::number(i + 1);
            const double s = NumeroDaTesto(r[col::ScontoArt]);
            if (s <= 0)
                r[col::ScontoArt].clear();
            else if (s > 100)
                r[col::ScontoArt] = QStringLiteral("100");
        } else {
            // With Iva blank CalcolaFatt passes over the row, so its emptied totals stay empty.
            for (int c : {col::CodProdotto, col::CodArt, col::Qta, col::Prezzo, col::PrezzoIvaInclusa, col::ScontoArt,
                          col::Iva, col::Totale, col::TotaleIvato, col::Matricola, col::ChiMovimenta, col::Gruppo,
                          col::Reparto, col::NroStampe})
                r[c].clear();
        }
    }
    return valida;
}

QString EtichettaScontoMerce(const QString& etichetta, const QString& scontoMerceVal)
{
    const double v = NumeroDaTesto(scontoMerceVal);
    QString e = etichetta;
    if (!e.isEmpty() && v == 0)
        e.clear();
    // The default text only fills an empty label; one already there is kept while the value is not
    // zero.
    if (e.isEmpty() && v != 0)
        e = QStringLiteral("SCONTO MERCE");
    return e;
}

QString ScontoPercDopoTasto(const QString& testo)
{
    const double v = NumeroDaTesto(testo);
    if (v > 100)
        return QStringLiteral("100");
    if (v < 0)
        return QString();
    // Text in range goes back untouched, zero included, so that "0,5" can be typed through "0";
    // ScontoPercDopoUscita empties a zero afterwards.
    return testo;
}

QString ScontoPercDopoUscita(const QString& testo)
{
    const double v = NumeroDaTesto(testo);
    if (v > 100)
        return QStringLiteral("100");
    if (v <= 0)
        return QString();
    return TestoNumero(v);
}

QString ScontoMerceDopoUscita(const QString& testo)
{
    const double v = NumeroDaTesto(testo);
    // A negative amount is kept, and CalcolaFatt, which subtracts it, then raises the total.
    return v == 0 ? QString() : FormattaDecimali(v, 2);
}

}  // namespace documents
