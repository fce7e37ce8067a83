// The SQL functions the program's queries use, registered on every connection:
// datevalue, val, isnull, format, year, month, day, nz, cdbl, clng, ucase,
// lcase, len, left, right, mid. `isnull`, `left` and `right` are words the
// SQLite grammar reserves, so their calls are renamed to ond_* before
// preparing (see rewriteFunctions).
#include "platform/db/Internal.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace db::detail {
namespace {

// The text is asked for before its length: sqlite3_value_text may convert the value to UTF-8, and
// the byte count must be that of the converted form.
QString argText(sqlite3_value* v)
{
    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(t, sqlite3_value_bytes(v));
}

// A null QString becomes empty text, because SQLite would turn a null pointer into SQL NULL;
// callers that want NULL set it themselves. The length is in bytes, two per UTF-16 unit, and
// SQLITE_TRANSIENT makes SQLite copy the text before the QString goes away.
void resultText(sqlite3_context* ctx, const QString& s)
{
    sqlite3_result_text16(ctx, s.isNull() ? reinterpret_cast<const ushort*>(u"") : s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

// The date of a value: stored ISO text, a typed 'dd/MM/yyyy' text, or a day number.
bool argDate(sqlite3_value* v, QDate* d, QTime* t)
{
    // Numbers are read as day serials and text first as ISO, then as typed text. NULL and blobs
    // are no date, and the callers decide what that means.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const QDateTime dt = fromSerial(sqlite3_value_double(v));
        *d = dt.date();
        *t = dt.time();
        return d->isValid();
    }
    case SQLITE_TEXT: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (parseIso(s, n, d, t))
            return true;
        return parseDateText(QString::fromUtf8(s, n), d, t);
    }
    default:
        return false;
    }
}

// Gives the day as "yyyy-MM-dd" text, the form in which stored dates sort, or NULL when the value
// is no date.
void fnDateValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        // Stored dates: the first ten characters when they form a valid day.
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        QDate d;
        QTime t;
        // Shortcut for stored dates, with or without their time: "2024-03-05 14:30:00" has 19
        // bytes and gives "2024-03-05" without being formatted again. Other lengths take the
        // slower path below.
        if ((n == 19 || n == 10) && parseIso(s, n, &d, &t)) {
            sqlite3_result_text(ctx, s, 10, SQLITE_TRANSIENT);
            return;
        }
    }
    QDate d;
    QTime t;
    if (!argDate(v, &d, &t)) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, isoText(d, QTime(0, 0)).left(10));
}

// Serves year, month and day; the number registered as user data picks the part (0 year, 1 month,
// otherwise day). A value that is no date gives NULL, not an error.
void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int part = *static_cast<int*>(sqlite3_user_data(ctx));
    QDate d;
    QTime t;
    if (!argDate(argv[0], &d, &t)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, part == 0 ? d.year() : part == 1 ? d.month() : d.day());
}

// The classic Val: blanks are skipped anywhere, then an optional sign, digits,
// one decimal point and an exponent; it stops at the first other character.
double classicVal(const QString& s)
{
    QByteArray clean;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto skip = [&] {
        while (i < n && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r'))
            ++i;
    };
    skip();
    // Hexadecimal (&H) and octal (&O) whole numbers. "&HFF" goes 15, then 15 * 16 + 15 = 255. Here
    // a blank ends the number, unlike in the decimal form below.
    if (i + 1 < n && s[i] == u'&' && (s[i + 1] == u'H' || s[i + 1] == u'h' || s[i + 1] == u'O' || s[i + 1] == u'o')) {
        const int base = (s[i + 1] == u'H' || s[i + 1] == u'h') ? 16 : 8;
        i += 2;
        qint64 v = 0;
        for (; i < n; ++i) {
            // A digit outside ASCII also passes isDigit, but its code minus '0' is above the base,
            // so it ends the number like a letter would.
            const int dgt = QChar(s[i]).isDigit() ? s[i].unicode() - '0'
                            : (base == 16 && s[i].toLower() >= u'a' && s[i].toLower() <= u'f') ? s[i].toLower().unicode() - 'a' + 10
                                                                                                 : -1;
            if (dgt < 0 || dgt >= base)
                break;
            v = v * base + dgt;
        }
        return double(v);
    }
    // Only one sign is taken, and blanks may follow it: "- 5" gives -5.
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        clean += char(s[i].unicode());
        ++i;
    }
    // `any` records that a digit was seen; a point alone does not make a number. "1 2.5.3"
    // collects "12.5" and stops at the second point.
    bool point = false, any = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            clean += char(c.unicode());
            any = true;
        } else if (c == u'.' && !point) {
            clean += '.';
            point = true;
        } else {
            break;
        }
    }
    // An exponent counts only after a digit and only with digits of its own, so "12e" is 12 and
    // not an error. The letter d works like e, and is written as "e" for strtod: "2d3" gives 2000.
    if (any && i < n && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        qsizetype j = i + 1;
        QByteArray exp = "e";
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            exp += char(s[j++].unicode());
        bool expDigits = false;
        while (j < n && s[j].unicode() >= '0' && s[j].unicode() <= '9') {
            exp += char(s[j++].unicode());
            expDigits = true;
        }
        if (expDigits)
            clean += exp;
    }
    if (!any)
        return 0;
    return std::strtod(clean.constData(), nullptr);
}

// Numbers pass without a detour through text, so they lose no digits; NULL stays NULL. Text with
// no leading number gives 0, where cdbl would raise an error.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    default:
        sqlite3_result_double(ctx, classicVal(argText(argv[0])));
    }
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? 1 : 0);
}

// The chosen value is passed on with its own type. With one argument NULL becomes the number 0;
// with two it becomes the second argument, which may itself be NULL.
void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_int(ctx, 0);
}

// Reads a number or numeric text; NULL and blobs return false. Callers that treat NULL apart must
// test for it first.
bool argNumber(sqlite3_value* v, double* out)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        *out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT:
        return parseNumberText(argText(v), out);
    default:
        return false;
    }
}

// Strict conversion: text that is not a number fails the statement instead of counting as 0. NULL
// is tested first, since argNumber would refuse it and turn it into that error.
void fnCdbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    double d;
    if (!argNumber(argv[0], &d)) {
        sqlite3_result_error(ctx, "Tipo non corrispondente", -1);
        return;
    }
    sqlite3_result_double(ctx, d);
}

void fnClng(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // An integer is handed back untouched; through a double it could lose digits above 2^53.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    double d;
    if (!argNumber(argv[0], &d)) {
        sqlite3_result_error(ctx, "Tipo non corrispondente", -1);
        return;
    }
    // In the default rounding mode nearbyint takes halves to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4.
    sqlite3_result_int64(ctx, sqlite3_int64(std::nearbyint(d)));
}

// Serves ucase (user data 1) and lcase (0). QString converts accented letters as well, so "è"
// becomes "È".
void fnCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool upper = *static_cast<int*>(sqlite3_user_data(ctx)) != 0;
    const QString s = argText(argv[0]);
    resultText(ctx, upper ? s.toUpper() : s.toLower());
}

// Counts UTF-16 units, the same units left, right and mid cut by, so their positions and lengths
// agree. A number is measured by its text: 120 has length 3.
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, int(argText(argv[0]).size()));
}

// left / right / mid, 1-based as in the classic functions.
void fnPart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // One NULL among the arguments, a position or length included, makes the result NULL.
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    const int kind = *static_cast<int*>(sqlite3_user_data(ctx));
    const QString s = argText(argv[0]);
    // A negative count is taken as 0 and gives empty text.
    const qsizetype a = qMax<qsizetype>(0, sqlite3_value_int64(argv[1]));
    if (kind == 0)
        resultText(ctx, s.left(a));
    else if (kind == 1)
        resultText(ctx, s.right(a));
    else {
        // Turns the 1-based position into Qt's 0-based one, with positions below 1 taken as 1:
        // mid('abcdef', 3, 2) starts at index 2 and gives "cd". Without a length the size of the
        // whole text is enough, as QString::mid stops at the end. A start past the end gives a
        // null QString, which resultText sends as empty text.
        const qsizetype start = qMax<qsizetype>(1, a) - 1;
        const qsizetype len = argc > 2 ? qMax<qsizetype>(0, sqlite3_value_int64(argv[2])) : s.size();
        resultText(ctx, s.mid(start, len));
    }
}

// ---- format ---------------------------------------------------------------

// Rounds |x| half away from zero at `dec` decimals on its 15-digit decimal form.
void decimalDigits(double a, int dec, QString* intPart, QString* frac)
{
    // Rounding works on 15 significant decimal digits, not on the binary value. 1.005 is stored
    // slightly below itself and would round to 1.00; here it prints as 1.00500000000000e+00, the
    // digit after the second decimal is 5, and the result is 1.01.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", a);
    QByteArray digits;
    int exp = 0;
    for (const char* p = buf; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += *p;
        else if (*p == 'e') {
            exp = std::atoi(p + 1);
            break;
        }
    }
    int point = exp + 1;  // digits before the decimal point
    // How many leading digits survive the rounding. For 1.005 at two decimals point is 1 and keep
    // is 3, so "100" stays and the next digit, 5, decides.
    const int keep = point + dec;
    // The first digit lies beyond the one that decides, so nothing can round up: 0.004 at one
    // decimal has point -2, keep -1, and becomes zero.
    if (keep < 0) {
        digits.clear();
    } else if (keep < digits.size()) {
        const bool up = digits[keep] >= '5';
        digits.truncate(keep);
        if (up) {
            // Carries the one leftwards through the nines. With keep 0 there is no digit left to
            // raise, i starts at -1, and the step below puts in the 1: 0.05 at one decimal gives
            // 0.1.
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    digits[i] = char(digits[i] + 1);
                    break;
                }
            }
            // The carry ran out at the front, so the number gains a digit and the point moves with
            // it: 9.996 at two decimals goes from "999" to "1000" with point 2, that is 10.00.
            if (i < 0) {
                digits.prepend('1');
                ++point;
            }
        }
    } else {
        digits.append(QByteArray(keep - digits.size(), '0'));
    }
    if (point > 0) {
        QByteArray ip = digits.left(point);
        if (ip.size() < point)
            ip.append(QByteArray(point - ip.size(), '0'));
        *intPart = QString::fromLatin1(ip);
        *frac = QString::fromLatin1(digits.mid(point));
    } else {
        // Below one the digits need zeros after the point: 0.05 has point -1, so "5" becomes "05".
        intPart->clear();
        QByteArray f = QByteArray(-point, '0') + digits;
        *frac = QString::fromLatin1(f.left(dec));
    }
    while (frac->size() < dec)
        *frac += QLatin1Char('0');
    // Leading zeros of the integer part.
    qsizetype z = 0;
    // Zero and numbers below one leave here with an empty integer part; formatNumber puts back as
    // many zeros as the format asks for.
    while (z < intPart->size() && (*intPart)[z] == u'0')
        ++z;
    intPart->remove(0, z);
}

// Formats with Italian separators: in the format '.' marks the decimals and ',' the grouping,
// while the result uses ',' and '.' for them. "#,##0.00" turns 1234.5 into "1.234,50".
QString formatNumber(double x, QString fmt)
{
    // The sections are positive;negative;zero, and an empty or absent one falls back to the first.
    // A negative section brings its own sign, so none is added: "0.00;(0.00)" shows -5 as
    // "(5,00)".
    const QStringList sections = fmt.split(QLatin1Char(';'));
    bool showSign = true;
    if (x < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        fmt = sections[1];
        showSign = false;
    } else if (x == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
        fmt = sections[2];
    } else {
        fmt = sections[0];
    }
    // Finds the stretch from the first placeholder to the last; the text around it is literal. A
    // '.' can open the stretch only when a placeholder follows it, as in ".00".
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == u'0' || c == u'#' || (c == u'.' && first < 0 && i + 1 < fmt.size()
                                       && (fmt[i + 1] == u'0' || fmt[i + 1] == u'#'))) {
            if (first < 0)
                first = i;
            last = i;
        } else if ((c == u'.' || c == u',') && first >= 0) {
            last = i;
        }
    }
    // A section without placeholders is the whole result: "0.00;;zero" shows 0 as "zero".
    if (first < 0)
        return fmt;
    QString prefix = fmt.left(first);
    QString suffix = fmt.mid(last + 1);
    // A trailing ',' or '.' after the last placeholder is literal.
    QString body = fmt.mid(first, last - first + 1);
    while (!body.isEmpty() && body.back() != u'0' && body.back() != u'#') {
        suffix.prepend(body.back());
        body.chop(1);
    }
    // Scaled before the digits are taken, so the rounding applies to the percentage: 0.256 with
    // "0.00%" gives "25,60%".
    if (prefix.contains(QLatin1Char('%')) || suffix.contains(QLatin1Char('%')))
        x *= 100;
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString ip = dot < 0 ? body : body.left(dot);
    const QString fp = dot < 0 ? QString() : body.mid(dot + 1);
    const bool group = ip.contains(QLatin1Char(','));
    // Each 0 is a digit that must show and each # one that may. The decimals are rounded to
    // maxDec, then trailing zeros are dropped down to minDec: 1.5 with "0.0#" goes from "50" to
    // "5" and shows "1,5".
    const int minInt = int(ip.count(QLatin1Char('0')));
    const int maxDec = int(fp.count(QLatin1Char('0')) + fp.count(QLatin1Char('#')));
    const int minDec = int(fp.count(QLatin1Char('0')));

    QString intDigits, frac;
    decimalDigits(std::fabs(x), maxDec, &intDigits, &frac);
    while (frac.size() > minDec && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    while (intDigits.size() < minInt)
        intDigits.prepend(QLatin1Char('0'));
    // Comes after the zero padding, so padded digits are grouped too. Going from right to left
    // keeps the remaining positions valid: 1234567 gets a point at 4, then at 1, giving
    // "1.234.567".
    if (group && intDigits.size() > 3) {
        for (qsizetype i = intDigits.size() - 3; i > 0; i -= 3)
            intDigits.insert(i, QLatin1Char('.'));
    }
    // A number that rounds to zero loses its minus: -0.001 with "0.00" shows "0,00".
    bool zero = true;
    for (QChar c : intDigits + frac) {
        if (c != u'0' && c != u'.') {
            zero = false;
            break;
        }
    }
    QString out;
    if (x < 0 && showSign && !zero)
        out += QLatin1Char('-');
    // The quotes around literal text go only now, after the stretch was cut: 0.00 "kg" ends in kg
    // without quotes.
    prefix.remove(QLatin1Char('"'));
    suffix.remove(QLatin1Char('"'));
    out += prefix + intDigits;
    if (!frac.isEmpty())
        out += QLatin1Char(',') + frac;
    out += suffix;
    return out;
}

const char* const kMonths[] = {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno",
                               "luglio", "agosto", "settembre", "ottobre", "novembre", "dicembre"};
const char* const kDays[] = {"lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato", "domenica"};

// Reads the format token by token, in either case; a run of one letter is one token and its length
// picks the form. Needs a valid date, because the weekday and month index the name tables.
QString formatDate(const QDate& d, const QTime& t, const QString& fmt)
{
    QString out;
    const qsizetype n = fmt.size();
    // True while the last token was an hour. Separators and quoted text leave it alone, so the m
    // of "hh:mm" still sees the hour across the colon; any other token clears it.
    bool afterHour = false;
    auto run = [&](qsizetype i, QChar c) {
        qsizetype j = i;
        while (j < n && fmt[j].toLower() == c)
            ++j;
        return int(j - i);
    };
    // Whether the next letter from i on is an s, which makes the m of "mm:ss" minutes even with no
    // hour before it.
    auto nextIsSecond = [&](qsizetype i) {
        for (qsizetype j = i; j < n; ++j) {
            const QChar c = fmt[j].toLower();
            if (c == u's')
                return true;
            if (c.isLetter())
                return false;
        }
        return false;
    };
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    for (qsizetype i = 0; i < n;) {
        const QChar c = fmt[i].toLower();
        if (fmt[i] == u'"') {
            // Quoted text is copied as it is; without a closing quote it runs to the end of the
            // format.
            const qsizetype j = fmt.indexOf(QLatin1Char('"'), i + 1);
            out += fmt.mid(i + 1, (j < 0 ? n : j) - i - 1);
            i = j < 0 ? n : j + 1;
            continue;
        }
        if (fmt[i] == u'\\' && i + 1 < n) {
            out += fmt[i + 1];
            i += 2;
            continue;
        }
        const int k = (c == u'd' || c == u'm' || c == u'y' || c == u'h' || c == u'n' || c == u's') ? run(i, c) : 0;
        if (c == u'd') {
            if (k >= 4)
                out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]);
            else if (k == 3)
                out += QString::fromUtf8(kDays[d.dayOfWeek() - 1]).left(3);
            else
                out += k == 2 ? two(d.day()) : QString::number(d.day());
        } else if (c == u'm') {
            // One or two m mean minutes beside an hour or seconds, otherwise the month. In
            // "dd/mm/yyyy hh:mm" the first mm is followed by y and is the month; the second
            // follows hh and is the minutes. Three or more are always the month name.
            if (k <= 2 && (afterHour || nextIsSecond(i + k)))
                out += k == 2 ? two(t.minute()) : QString::number(t.minute());
            else if (k >= 4)
                out += QLatin1String(kMonths[d.month() - 1]);
            else if (k == 3)
                out += QLatin1String(kMonths[d.month() - 1]).left(3);
            else
                out += k == 2 ? two(d.month()) : QString::number(d.month());
        } else if (c == u'y') {
            // One or two y give the last two digits of the year, three or more the year in at
            // least four: 2024 is "24" or "2024".
            out += k >= 3 ? QString::number(d.year()).rightJustified(4, QLatin1Char('0')) : two(d.year() % 100);
        } else if (c == u'h') {
            out += k >= 2 ? two(t.hour()) : QString::number(t.hour());
        } else if (c == u'n') {
            out += k >= 2 ? two(t.minute()) : QString::number(t.minute());
        } else if (c == u's') {
            out += k >= 2 ? two(t.second()) : QString::number(t.second());
        } else {
            out += fmt[i];
            ++i;
            continue;
        }
        afterHour = c == u'h';
        i += k;
    }
    return out;
}

// Chooses between number and date by the format, not by the value. NULL stays NULL, and a value
// that does not fit the format comes back as its own text instead of raising an error.
void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString fmt = argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL ? argText(argv[1]) : QString();
    const QString named = fmt.toLower();
    // Named formats are replaced by their patterns first, so that the test for 0 and # below sends
    // "fixed", "standard" and "percent" to the number side and the two short ones to the date
    // side.
    if (named == QLatin1String("short date"))
        fmt = QStringLiteral("dd/mm/yyyy");
    else if (named == QLatin1String("fixed"))
        fmt = QStringLiteral("0.00");
    else if (named == QLatin1String("standard"))
        fmt = QStringLiteral("#,##0.00");
    else if (named == QLatin1String("percent"))
        fmt = QStringLiteral("0.00%");
    else if (named == QLatin1String("short time"))
        fmt = QStringLiteral("hh:nn");

    if (fmt.isEmpty() || named == QLatin1String("general number")) {
        double d;
        // Text is left as typed even when it reads as a number; only real numbers go through
        // numberText.
        if (sqlite3_value_type(v) != SQLITE_TEXT && argNumber(v, &d))
            resultText(ctx, numberText(d));
        else
            resultText(ctx, argText(v));
        return;
    }
    // A 0 or # anywhere makes it a number format, so this test has to come before the date is
    // tried.
    if (fmt.contains(QLatin1Char('0')) || fmt.contains(QLatin1Char('#'))) {
        double d;
        if (argNumber(v, &d))
            resultText(ctx, formatNumber(d, fmt));
        else
            resultText(ctx, argText(v));
        return;
    }
    QDate d;
    QTime t;
    if (argDate(v, &d, &t))
        resultText(ctx, formatDate(d, t, fmt));
    else
        resultText(ctx, argText(v));
}

// User data for the shared functions. SQLite keeps the pointer for as long as the function is
// registered, so these must be static and must not change; what a number means depends on the
// function that reads it.
int kZero = 0, kOne = 1, kTwo = 2;

}  // namespace

void registerFunctions(sqlite3* db)
{
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets SQLite
    // compute a constant call once and allows the function in an index; a function that reads the
    // clock or other state must not use it. SQLITE_INNOCUOUS allows the calls in views and
    // triggers even when the schema is not trusted.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    auto add = [&](const char* name, int argc, void (*fn)(sqlite3_context*, int, sqlite3_value**), void* data = nullptr) {
        sqlite3_create_function_v2(db, name, argc, flags, data, fn, nullptr, nullptr, nullptr);
    };
    add("datevalue", 1, fnDateValue);
    add("year", 1, fnDatePart, &kZero);
    add("month", 1, fnDatePart, &kOne);
    add("day", 1, fnDatePart, &kTwo);
    add("val", 1, fnVal);
    add("ond_isnull", 1, fnIsNull);
    // An optional argument takes one registration per count, since SQLite matches a function by
    // name and number of arguments.
    add("nz", 1, fnNz);
    add("nz", 2, fnNz);
    add("cdbl", 1, fnCdbl);
    add("clng", 1, fnClng);
    add("ucase", 1, fnCase, &kOne);
    add("lcase", 1, fnCase, &kZero);
    add("len", 1, fnLen);
    add("ond_left", 2, fnPart, &kZero);
    add("ond_right", 2, fnPart, &kOne);
    add("mid", 2, fnPart, &kTwo);
    add("mid", 3, fnPart, &kTwo);
    add("format", 1, fnFormat);
    add("format", 2, fnFormat);
}

}  // namespace db::detail
