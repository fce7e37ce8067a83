/*
 * Turns the texts of the entry fields into numbers, times and amounts, and back. Input that cannot
 * be read gives 0, an empty text or an invalid QTime instead of an error. OreNic decides what
 * counts as a time: OraDaTesto calls it itself, while InMinuti expects a text already in its form.
 */
#include "entries/CampiIngresso.h"

#include "core/Numeri.h"

#include <cmath>
#include <limits>

namespace entries {

// Copies the accepted characters into a text of their own and converts that: "-3.50 kg" gives
// -3.5, "1.2.3" gives 1.2 and "1e5" gives 1, since the letter ends the reading.
double NumeroIniziale(const QString& testo)
{
    int i = 0;
    const int n = static_cast<int>(testo.size());
    while (i < n && testo[i].isSpace())
        ++i;
    QString numero;
    if (i < n && (testo[i] == QLatin1Char('-') || testo[i] == QLatin1Char('+')))
        numero += testo[i++];
    bool punto = false;
    bool cifre = false;
    for (; i < n; ++i) {
        const QChar c = testo[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            numero += c;
            cifre = true;
        } else if (c == QLatin1Char('.') && !punto) {
            numero += c;
            punto = true;
        } else {
            break;
        }
    }
    // A sign or a point alone is not a number.
    if (!cifre)
        return 0;
    bool ok = false;
    const double v = numero.toDouble(&ok);
    return ok ? v : 0;
}

int InteroIniziale(const QString& testo)
{
    const double v = std::trunc(NumeroIniziale(testo));
    // Checked before the cast, which has no defined result outside the range of int: "3000000000"
    // gives 0.
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return 0;
    return static_cast<int>(v);
}

QString OreNic(const QString& ore)
{
    if (ore.isEmpty())
        return {};
    QString cifreOre;
    QString cifreMinuti;
    bool punto = false;
    for (const QChar c : ore) {
        const bool cifra = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (c == QLatin1Char('.')) {
            if (punto)
                return {};
            punto = true;
        } else if (!cifra) {
            return {};
        } else if (!punto) {
            cifreOre += c;
        } else {
            if (cifreMinuti.size() == 2)
                return {};
            cifreMinuti += c;
        }
    }
    if (!cifreMinuti.isEmpty() && cifreMinuti.toInt() > 59)
        return {};
    // The hours written plainly: no leading zeros, 0 when there are none.
    int primo = 0;
    // Stops before the last digit, so "007" becomes "7" but "00" keeps one "0".
    while (primo < cifreOre.size() - 1 && cifreOre[primo] == QLatin1Char('0'))
        ++primo;
    const QString h = cifreOre.isEmpty() ? QStringLiteral("0") : cifreOre.mid(primo);
    if (!punto)
        return h + QStringLiteral(".00");
    // A point with no minutes after it is refused, while hours without a point were completed
    // above.
    if (cifreMinuti.isEmpty())
        return {};
    if (cifreMinuti.size() == 1)
        return h + QStringLiteral(".0") + cifreMinuti;
    return h + QLatin1Char('.') + cifreMinuti;
}

int InMinuti(const QString& ore)
{
    if (ore.size() < 3)
        return 0;
    bool okOre = false;
    bool okMinuti = false;
    // The last three characters are taken as separator and minutes, whatever the separator is:
    // "12.45" gives 12 * 60 + 45 = 765.
    const double h = ore.left(ore.size() - 3).toDouble(&okOre);
    const double m = ore.right(2).toDouble(&okMinuti);
    if (!okOre || !okMinuti)
        return 0;
    const double minuti = std::round(h * 60 + m);
    // Written as a negated "less than" so that a NaN, for which every comparison is false, also
    // gives 0.
    if (!(std::fabs(minuti) < std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(minuti);
}

QString TestoOra(const QTime& ora)
{
    if (!ora.isValid())
        return QString();
    const int h = ora.hour(), m = ora.minute();
    const char t[5] = {char('0' + h / 10), char('0' + h % 10), '.', char('0' + m / 10), char('0' + m % 10)};
    return QString::fromLatin1(t, 5);
}

QTime OraDaTesto(const QString& testo)
{
    const QString t = OreNic(testo);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    // Also catches the empty text of a refused time, where indexOf gives -1; three hour digits, as
    // in "100.00", are refused too.
    if (punto < 1 || punto > 2)
        return {};
    const int h = t.left(punto).toInt();
    const int m = t.mid(punto + 1).toInt();
    if (h > 23)
        return {};
    return QTime(h, m);
}

// Only an exact 0 leaves the field empty; the value is not rounded before the test.
QString TestoImporto(double valore) { return valore == 0 ? QString() : core::FormattaImporto(valore); }

QString TestoTotale(const QString& prezzo, const QString& quantita)
{
    return TestoImporto(core::NumeroDaTesto(prezzo) * core::NumeroDaTesto(quantita));
}

}  // namespace entries
