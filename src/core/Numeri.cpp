/*
 * Converts between the text operators type and the numbers, dates and month names the program
 * works with. Numbers are read in two ways: TestoNumerico accepts only a complete regional number,
 * while regolaDeiCaratteri picks the digits out of whatever it is given. NumeroDaTesto tries the
 * first and falls back on the second; FormattaNumero reads text with the second alone. On the way
 * out, FormattaConDecimali does the digit work for the amount formats and for the fractions of
 * TestoNumero. DataDaTesto is the one date reader, behind both EData and CompletaData. Nothing is
 * kept between calls.
 */
#include "core/Numeri.h"

#include "core/ImportiAmmessi.h"
#include "platform/db/Database.h"

#include <QStringList>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace core {

namespace {

// Lower case and in calendar order: NumeroMese compares against a lowered name, and both month
// functions rely on position + 1 being the month number.
const std::array<const char*, 12> kMesi = {"gennaio", "febbraio", "marzo",     "aprile",
                                           "maggio",  "giugno",   "luglio",    "agosto",
                                           "settembre", "ottobre", "novembre", "dicembre"};

// ASCII digits only. QChar::isDigit would also accept the digits of other scripts, which the "-
// '0'" arithmetic and strtod further down cannot read.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// "1234,5" (digits and at most one comma, no sign) as a double; 0 when it
// holds no digit or does not fit a double.
double valoreDiCifre(const QString& cifre)
{
    QByteArray a = cifre.toLatin1();
    // strtod gets a point where the text has its comma.
    a.replace(',', '.');
    bool anyDigit = false;
    for (char c : a)
        anyDigit = anyDigit || (c >= '0' && c <= '9');
    if (!anyDigit)
        return 0;
    const double v = std::strtod(a.constData(), nullptr);
    return std::isfinite(v) ? v : 0;
}

// Steps 4 and 5 of the reader: keep the digits and the first comma, let each
// "-" flip the sign, drop everything else.
double regolaDeiCaratteri(const QString& testo)
{
    // "1.234,50-" keeps "1234,50" and flips the sign once, giving -1234.5. Position does not
    // matter: "12-5" gives -125, and two minus signs cancel out.
    QString kept;
    bool comma = false;
    double segno = 1;
    for (QChar c : testo) {
        if (isDigit(c)) {
            kept.append(c);
        } else if (c == QLatin1Char(',')) {
            if (!comma) {
                kept.append(c);
                comma = true;
            }
        } else if (c == QLatin1Char('-')) {
            segno = -segno;
        }
    }
    if (kept.isEmpty() || kept == QLatin1String(","))
        return 0;
    return valoreDiCifre(kept) * segno;
}

// Bool is left out on purpose of the list: callers handle it apart, because true counts as -1
// there and QVariant's own conversion would give 1.
bool numericoNelTipo(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// The value kept to 15 significant digits, as the value's own text shows it.
double quindiciCifre(double v)
{
    if (!std::isfinite(v))
        return v;
    char buf[64];
    // One digit before the point and 14 after it make 15 significant digits, so 0.1 + 0.2, held as
    // 0.30000000000000004, comes back as 0.3.
    std::snprintf(buf, sizeof buf, "%.14e", v);
    return std::strtod(buf, nullptr);
}

}  // namespace

// Also with an exponent ("1e3", "2,5E2"): the value is then infinite beyond a
// double's range, which NumeroDaTesto reads as 0 and ImportoAmmesso refuses.
bool TestoNumerico(const QString& testo, double* valore)
{
    int i = 0;
    const int n = testo.size();
    while (i < n && isBlank(testo[i]))
        ++i;
    int fine = n;
    while (fine > i && isBlank(testo[fine - 1]))
        --fine;
    double segno = 1;
    if (i < fine && (testo[i] == QLatin1Char('-') || testo[i] == QLatin1Char('+'))) {
        if (testo[i] == QLatin1Char('-'))
            segno = -1;
        ++i;
    }
    QString cifre;
    bool anyDigit = false;
    // Integer part: digits, grouping dots only between digits.
    while (i < fine) {
        const QChar c = testo[i];
        if (isDigit(c)) {
            cifre.append(c);
            anyDigit = true;
            ++i;
        } else if (c == QLatin1Char('.') && anyDigit && i + 1 < fine && isDigit(testo[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    // Digits may be missing on one side of the comma: ",5" and "5," are both numbers. A lone ","
    // is stopped by the anyDigit test below.
    if (i < fine && testo[i] == QLatin1Char(',')) {
        cifre.append(QLatin1Char(','));
        ++i;
        while (i < fine && isDigit(testo[i])) {
            cifre.append(testo[i]);
            anyDigit = true;
            ++i;
        }
    }
    if (!anyDigit)
        return false;
    // An exponent: "e" or "E", a sign, at least one digit ("1e3", "2,5E-2").
    QString esponente;
    if (i < fine && (testo[i] == QLatin1Char('e') || testo[i] == QLatin1Char('E'))) {
        int k = i + 1;
        if (k < fine && (testo[k] == QLatin1Char('-') || testo[k] == QLatin1Char('+')))
            esponente.append(testo[k++]);
        const int primaCifra = k;
        while (k < fine && isDigit(testo[k]))
            esponente.append(testo[k++]);
        // "1e" and "1e+" have no exponent digits and are no number at all, rather than 1.
        if (k == primaCifra)
            return false;
        i = k;
    }
    if (i != fine)
        return false;
    if (valore) {
        if (esponente.isEmpty()) {
            *valore = segno * valoreDiCifre(cifre);
        } else {
            // This path avoids valoreDiCifre, which would turn an infinite result into 0 and hide
            // the overflow from ImportoAmmesso.
            QByteArray a = cifre.toLatin1();
            a.replace(',', '.');
            a += 'e';
            a += esponente.toLatin1();
            // Out of a double's range: infinite (or 0 below its smallest).
            *valore = segno * std::strtod(a.constData(), nullptr);
        }
    }
    return true;
}

bool InteroAmmesso(const QString& testo, qint64 minimo, qint64 massimo, qint64* valore)
{
    int i = 0;
    int fine = static_cast<int>(testo.size());
    while (i < fine && isBlank(testo[i]))
        ++i;
    while (fine > i && isBlank(testo[fine - 1]))
        --fine;
    bool negativo = false;
    if (i < fine && (testo[i] == QLatin1Char('-') || testo[i] == QLatin1Char('+'))) {
        negativo = testo[i] == QLatin1Char('-');
        ++i;
    }
    if (i == fine)
        return false;
    // Digits only; beyond 18 significant digits no field holds the number.
    constexpr qint64 tetto = 100000000000000000;  // 10^17: v * 10 + 9 still fits
    // The limit is tested before multiplying, so v never overflows: from 10^17 on, v already has
    // 18 digits and one more sets oltre. Leading zeros leave v at 0 and do not count, so "007" is
    // 7.
    qint64 v = 0;
    bool oltre = false;
    for (; i < fine; ++i) {
        if (!isDigit(testo[i]))
            return false;
        if (v >= tetto)
            oltre = true;
        else
            v = v * 10 + (testo[i].unicode() - '0');
    }
    if (oltre)
        return false;
    // The sign is applied before the range test, so minimo and maximo are compared with the signed
    // value.
    if (negativo)
        v = -v;
    if (v < minimo || v > massimo)
        return false;
    if (valore)
        *valore = v;
    return true;
}

bool ImportoAmmesso(const QString& testo)
{
    // Checks the value that the tolerant reader would give, with one difference: "1e400" stays
    // infinite here and is refused, whereas NumeroDaTesto would read it as 0.
    double v = 0;
    if (!TestoNumerico(testo, &v))
        v = NumeroDaTesto(testo);
    return ImportoAmmesso(v);
}

// The limit holds for both signs. The finite test also refuses NaN.
bool ImportoAmmesso(double valore) { return std::isfinite(valore) && std::fabs(valore) <= ImportoMassimo; }

double NumeroDaTesto(const QVariant& valore)
{
    // Types are settled before text, so a number never passes through its printed form. Null,
    // empty text and non-finite values all give 0.
    if (!valore.isValid() || valore.isNull())
        return 0;
    if (numericoNelTipo(valore)) {
        const double v = valore.toDouble();
        return std::isfinite(v) ? v : 0;
    }
    if (valore.typeId() == QMetaType::Bool)
        return valore.toBool() ? -1 : 0;
    const QString testo = valore.toString();
    if (testo.isEmpty())
        return 0;
    // The strict reading goes first because it understands exponents: "1e3" is 1000. Only text it
    // refuses falls to the character rule, where "12 pezzi" gives 12 and "1e3x" gives 13.
    double v = 0;
    if (TestoNumerico(testo, &v))
        return std::isfinite(v) ? v : 0;
    return regolaDeiCaratteri(testo);
}

// Unlike the regional readers, the point is the decimal sign here and a comma ends the number:
// "12,5" gives 12, and "1 2.5x" gives 12.5.
double Val(const QString& testo)
{
    int i = 0;
    const int n = testo.size();
    auto spazio = [&](int k) {
        const QChar c = testo[k];
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    };
    while (i < n && spazio(i))
        ++i;
    double segno = 1;
    if (i < n && (testo[i] == QLatin1Char('-') || testo[i] == QLatin1Char('+'))) {
        if (testo[i] == QLatin1Char('-'))
            segno = -1;
        ++i;
    }
    QString cifre;
    bool punto = false;
    for (; i < n; ++i) {
        const QChar c = testo[i];
        if (isDigit(c))
            cifre.append(c);
        else if (c == QLatin1Char('.') && !punto) {
            // Stored as a comma because valoreDiCifre expects one. A second point ends the number.
            cifre.append(QLatin1Char(','));
            punto = true;
        } else if (!spazio(i))
            break;
    }
    return segno * valoreDiCifre(cifre);
}

QString TestoNumero(double valore)
{
    if (!std::isfinite(valore))
        return QString();
    // A whole number below 15 digits reads as its digits.
    if (std::fabs(valore) < 1e15 && valore == std::trunc(valore))
        return QString::number(static_cast<qint64>(valore));
    // 15 decimals are requested, then the grouping dots and the padding are removed: -1234.5 goes
    // from "-1.234,500000000000000" to "-1234,5".
    QString t = FormattaConDecimali(valore, 15);
    t.remove(QLatin1Char('.'));
    // At most 15 significant digits come from the pattern; drop the trailing zeros.
    if (t.contains(QLatin1Char(','))) {
        // The loop stops at the comma, so zeros of the integer part survive.
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char(',')))
            t.chop(1);
    }
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

double Arrotonda(double valore, int decimali)
{
    // With two decimals, 2.34495 becomes 234.495 + 0.51 = 235.005, floored to 235, so 2.35. For
    // -2.345 the sum is -233.99, floored to -234, so -2.34.
    const double p = std::pow(10.0, decimali);
    return std::floor(valore * p + 0.51) / p;
}

// Works on the 15 significant decimal digits of the absolute value, splits them at the decimal
// point, rounds them as characters and adds the sign last. 1.005, held slightly below that figure,
// thus has the digits 100500000000000 and prints as "1,01" with two decimals.
QString FormattaConDecimali(double valore, int decimali)
{
    if (!std::isfinite(valore))
        return QString();
    if (decimali < 0)
        decimali = 0;
    // Lists format thousands of amounts: the work is done on bytes and the
    // text is made once at the end.
    char buf[64];
    // One byte of the buffer is held back for the terminator written next, which the loop and atoi
    // below need.
    const auto fine = std::to_chars(buf, buf + sizeof buf - 1, std::fabs(valore), std::chars_format::scientific, 14);
    *fine.ptr = '\0';
    // buf: d.dddddddddddddde[+-]XX
    std::string cifre;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            cifre.push_back(*p);
    const int esponente = *p == 'e' ? std::atoi(p + 1) : 0;
    const int posVirgola = esponente + 1;  // digits before the decimal point
    std::string intera;
    std::string frazione;
    // Three positions of the decimal point. 0.05 has exponent -2, so one zero goes before its
    // digits in the fraction; 1e20 needs 21 integer digits, so 6 zeros follow the 15 known ones;
    // otherwise the digits are cut in two.
    if (posVirgola <= 0) {
        intera = "0";
        frazione.assign(size_t(-posVirgola), '0');
        frazione += cifre;
    } else if (posVirgola >= int(cifre.size())) {
        intera = cifre;
        intera.append(size_t(posVirgola) - cifre.size(), '0');
    } else {
        intera = cifre.substr(0, size_t(posVirgola));
        frazione = cifre.substr(size_t(posVirgola));
    }
    // Halves away from zero on the decimal digits.
    if (int(frazione.size()) > decimali) {
        // The first dropped digit alone decides.
        const bool suPiu = frazione[size_t(decimali)] >= '5';
        frazione.resize(size_t(decimali));
        if (suPiu) {
            // Integer part and fraction are joined so that a carry can cross the comma. 9.995 with
            // two decimals gives "999", which turns to "000" and gains a leading 1: "1000", split
            // again into "10" and "00".
            std::string tutto = intera + frazione;
            int i = int(tutto.size()) - 1;
            while (i >= 0 && tutto[size_t(i)] == '9')
                tutto[size_t(i--)] = '0';
            if (i >= 0)
                ++tutto[size_t(i)];
            else
                tutto.insert(tutto.begin(), '1');
            intera = tutto.substr(0, tutto.size() - size_t(decimali));
            frazione = tutto.substr(tutto.size() - size_t(decimali));
        }
    }
    if (int(frazione.size()) < decimali)
        frazione.append(size_t(decimali) - frazione.size(), '0');
    size_t primo = 0;
    while (primo + 1 < intera.size() && intera[primo] == '0')
        ++primo;
    intera.erase(0, primo);
    if (intera.empty())
        intera = "0";
    // A negative value that rounds to nothing prints without a minus: -0.004 with two decimals is
    // "0,00".
    const bool zero = intera.find_first_not_of('0') == std::string::npos
                      && frazione.find_first_not_of('0') == std::string::npos;
    std::string out;
    out.reserve(intera.size() + intera.size() / 3 + frazione.size() + 3);
    if (valore < 0 && !zero)
        out.push_back('-');
    for (size_t k = 0; k < intera.size(); ++k) {
        // A dot goes before a digit when the digits still to write are a multiple of three: in
        // 1234567, before the 2 and before the 5.
        if (k > 0 && (intera.size() - k) % 3 == 0)
            out.push_back('.');
        out.push_back(intera[k]);
    }
    if (decimali > 0) {
        out.push_back(',');
        out += frazione;
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString FormattaNumero(const QVariant& valore, int decimali)
{
    if (!valore.isValid() || valore.isNull())
        throw db::DbError(db::err::InvalidUseOfNull, db::errorDescription(db::err::InvalidUseOfNull));
    double x;
    if (numericoNelTipo(valore))
        x = quindiciCifre(valore.toDouble());
    else if (valore.typeId() == QMetaType::Bool)
        x = valore.toBool() ? -1 : 0;
    else
        x = regolaDeiCaratteri(valore.toString());
    // Text was read by the character rule alone, so "1e3" counts as 13 here, not 1000. Rounding
    // uses the count as given, even when the printing then falls back to 10 decimals.
    const double r = Arrotonda(x, decimali);
    return FormattaConDecimali(r, decimali >= 0 && decimali <= 9 ? decimali : 10);
}

QString FormattaDecimali(double valore, int decimali)
{
    // No Arrotonda on this path, so results can differ from FormattaNumero: with two decimals
    // -2.345 prints "-2,35" here and "-2,34" there.
    if (decimali < 0 || decimali > 8)
        return QString();
    return FormattaConDecimali(valore, decimali);
}

QString FormattaImporto(double valore) { return FormattaConDecimali(valore, 2); }

QString RaddoppiaApici(const QString& testo)
{
    // The surrounding apostrophes are left to the caller. A value bound to a "?" placeholder must
    // not be doubled, or the extra apostrophe would become part of it.
    QString out = testo;
    out.replace(QLatin1Char('\''), QStringLiteral("''"));
    return out;
}

QDate DataDaTesto(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return {};
    QStringList parti;
    QString corrente;
    QChar separatore;
    for (QChar c : t) {
        if (isDigit(c)) {
            corrente.append(c);
        } else if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            // The first separator fixes the one to use, so "01/02-2024" is refused. An empty part,
            // as in "1//2024", is refused too.
            if (separatore.isNull())
                separatore = c;
            else if (c != separatore)
                return {};
            if (corrente.isEmpty())
                return {};
            parti.append(corrente);
            corrente.clear();
        } else {
            return {};
        }
    }
    if (corrente.isEmpty())
        return {};
    parti.append(corrente);
    if (parti.size() != 3)
        return {};
    int giorno, mese, anno;
    QString testoAnno;
    // Four digits in the first part decide the order; otherwise it is day, month, year.
    if (parti[0].size() == 4) {  // year first: yyyy/MM/dd
        testoAnno = parti[0];
        mese = parti[1].toInt();
        giorno = parti[2].toInt();
        if (parti[1].size() > 2 || parti[2].size() > 2)
            return {};
    } else {
        if (parti[0].size() > 2 || parti[1].size() > 2 || parti[2].size() > 4)
            return {};
        giorno = parti[0].toInt();
        mese = parti[1].toInt();
        testoAnno = parti[2];
    }
    anno = testoAnno.toInt();
    // One or two digits get a century: "5" is 2005, "29" is 2029, "30" is 1930. A longer year
    // below 100, such as "0024", is refused rather than guessed.
    if (testoAnno.size() <= 2)
        anno += anno < 30 ? 2000 : 1900;
    else if (anno < 100)
        return {};
    // QDate checks the calendar, so 31/02 comes out invalid.
    const QDate d(anno, mese, giorno);
    return d.isValid() ? d : QDate();
}

bool EData(const QString& testo) { return DataDaTesto(testo).isValid(); }

QString TestoData(const QDate& data)
{
    if (!data.isValid())
        return QString();
    // The digit arithmetic below fits only four-digit years; others go through QDate.
    const int g = data.day(), m = data.month(), a = data.year();
    if (a < 1000 || a > 9999)
        return data.toString(QStringLiteral("dd/MM/yyyy"));
    // The same text, without the locale machinery: long lists write many.
    const char t[10] = {char('0' + g / 10),     char('0' + g % 10),      '/', char('0' + m / 10),
                        char('0' + m % 10),     '/',                     char('0' + a / 1000),
                        char('0' + a / 100 % 10), char('0' + a / 10 % 10), char('0' + a % 10)};
    return QString::fromLatin1(t, 10);
}

EsitoData CompletaData(const QString& testo)
{
    if (testo.isEmpty())
        return {QString(), true};
    QString t = testo;
    // Bare digits never pass EData, which needs separators; the test keeps an existing date of 6
    // or 8 characters, such as "01/02/24", as it is.
    if (!EData(t) && (t.size() == 6 || t.size() == 8)) {
        bool cifre = true;
        for (QChar c : t)
            cifre = cifre && isDigit(c);
        if (cifre) {
            // Digit placeholders: the number without leading zeros, a slash
            // before the last two and four (or four and six) digits.
            const QString s = QString::number(t.toLongLong());
            // Positions count from the right because the leading zero is gone: "010224" becomes
            // "10224", then "1/02/24", and finally "01/02/2024".
            const int primaBarra = t.size() == 6 ? 4 : 6;
            const int secondaBarra = t.size() == 6 ? 2 : 4;
            QString out;
            for (int k = 0; k < s.size(); ++k) {
                const int daDestra = s.size() - k;
                if (k > 0 && (daDestra == primaBarra || daDestra == secondaBarra))
                    out.append(QLatin1Char('/'));
                out.append(s[k]);
            }
            t = out;
        }
    }
    const QDate d = DataDaTesto(t);
    if (d.isValid())
        return {TestoData(d), true};
    // If the completed digits are still no date, the text returned carries the added slashes.
    return {t, false};
}

int NumeroMese(const QString& nome)
{
    // Case is ignored, surrounding blanks are not. 0 means no such month.
    const QString n = nome.toLower();
    for (int i = 0; i < 12; ++i)
        if (n == QLatin1String(kMesi[i]))
            return i + 1;
    return 0;
}

QString NomeMese(int numero)
{
    if (numero < 1 || numero > 12)
        return QString();
    return QString::fromLatin1(kMesi[numero - 1]);
}

}  // namespace core
