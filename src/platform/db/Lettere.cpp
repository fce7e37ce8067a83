// Texts compared without regard to letter case for every Latin letter: the
// collation ONDARIS_NOCASE and the LIKE of every connection, and the folded
// texts and prefix bounds the queries bind.
//
// A letter folds to its small form: A-Z, the capitals of Latin-1 (À to Þ but
// ×) and those of Latin Extended-A (Ā to Ž, Ÿ; İ folds to i, ſ to s). Every
// other character stays as it is; folded texts compare by their characters'
// codes, as SQLite's BINARY does on UTF-8. The table is the program's own, so
// the order of an index made with it never changes under it.
#include "platform/db/Internal.h"

#include <array>
#include <cstring>

namespace db {
namespace {

constexpr std::array<char16_t, 0x180> makeFoldTable()
{
    std::array<char16_t, 0x180> t{};
    for (unsigned c = 0; c < 0x180; ++c)
        t[c] = char16_t(c);
    for (unsigned c = 'A'; c <= 'Z'; ++c)
        t[c] = char16_t(c + 0x20);
    for (unsigned c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7)
            t[c] = char16_t(c + 0x20);
    // Latin Extended-A: capital and small side by side.
    for (unsigned c = 0x100; c <= 0x12F; c += 2)
        t[c] = char16_t(c + 1);
    t[0x130] = u'i';
    for (unsigned c = 0x132; c <= 0x137; c += 2)
        t[c] = char16_t(c + 1);
    for (unsigned c = 0x139; c <= 0x148; c += 2)
        t[c] = char16_t(c + 1);
    for (unsigned c = 0x14A; c <= 0x177; c += 2)
        t[c] = char16_t(c + 1);
    t[0x178] = 0xFF;
    for (unsigned c = 0x179; c <= 0x17E; c += 2)
        t[c] = char16_t(c + 1);
    t[0x17F] = u's';
    return t;
}

constexpr std::array<char16_t, 0x180> kFold = makeFoldTable();

inline char32_t fold(char32_t c) { return c < 0x180 ? kFold[c] : c; }

// The next character of UTF-8 text; a byte that starts no valid sequence
// reads as a code of its own (0xDC00 + byte, a value no valid text holds),
// so any text compares the same way every time.
inline char32_t next(const unsigned char* s, int n, int& i)
{
    const unsigned char b = s[i];
    if (b < 0x80) {
        ++i;
        return b;
    }
    int len = 0;
    char32_t c = 0;
    if ((b & 0xE0) == 0xC0) {
        len = 2;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        len = 3;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        len = 4;
        c = b & 0x07;
    }
    if (len == 0 || i + len > n) {
        ++i;
        return 0xDC00 + b;
    }
    for (int k = 1; k < len; ++k) {
        const unsigned char x = s[i + k];
        if ((x & 0xC0) != 0x80) {
            ++i;
            return 0xDC00 + b;
        }
        c = (c << 6) | (x & 0x3F);
    }
    i += len;
    return c;
}

int compare(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    int i = 0, j = 0;
    while (i < n1 && j < n2) {
        const unsigned char x = a[i], y = b[j];
        if ((x | y) < 0x80) {
            if (x != y) {
                const char32_t fx = kFold[x], fy = kFold[y];
                if (fx != fy)
                    return fx < fy ? -1 : 1;
            }
            ++i;
            ++j;
            continue;
        }
        const char32_t cx = fold(next(a, n1, i)), cy = fold(next(b, n2, j));
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return (i < n1) ? 1 : (j < n2) ? -1 : 0;
}

// LIKE over folded characters: % any run, _ one character, the escape
// character (when given) takes the next one as it stands. The results of
// SQLite's own matcher: a pattern that cannot match even at the end of the
// text stops the search of the runs before it.
enum Match { Yes, No, NoWildcard };

Match like(const unsigned char* p, int np, int ip, const unsigned char* s, int ns, int is, char32_t esc)
{
    while (ip < np) {
        char32_t c = next(p, np, ip);
        if (c == U'%' && c != esc) {
            // A run of % and _: each _ takes one character.
            while (ip < np) {
                int k = ip;
                const char32_t d = next(p, np, k);
                if (d == esc || (d != U'%' && d != U'_'))
                    break;
                ip = k;
                if (d == U'_') {
                    if (is >= ns)
                        return NoWildcard;
                    next(s, ns, is);
                }
            }
            if (ip >= np)
                return Yes;
            // A plain character next: the rest is tried only where the text
            // holds it.
            int k = ip;
            const char32_t d = next(p, np, k);
            const bool piana = d != esc && d != U'_' && d != U'%';
            const char32_t fd = fold(d);
            while (is < ns) {
                int j = is;
                if (!piana || fold(next(s, ns, j)) == fd) {
                    const Match m = like(p, np, ip, s, ns, is, esc);
                    if (m != No)
                        return m;
                }
                next(s, ns, is);
            }
            return NoWildcard;
        }
        if (c == U'_' && c != esc) {
            if (is >= ns)
                return No;
            next(s, ns, is);
            continue;
        }
        if (c == esc) {
            if (ip >= np)
                return No;
            c = next(p, np, ip);
        }
        if (is >= ns)
            return No;
        if (fold(next(s, ns, is)) != fold(c))
            return No;
    }
    return is >= ns ? Yes : No;
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // like(pattern, text [, escape]), as `text LIKE pattern ESCAPE escape`.
    for (int k = 0; k < argc; ++k)
        if (sqlite3_value_type(argv[k]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    char32_t esc = 0xFFFFFFFF;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const int ne = sqlite3_value_bytes(argv[2]);
        int i = 0;
        if (ne > 0)
            esc = next(e, ne, i);
        if (ne == 0 || i != ne) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    const auto* p = sqlite3_value_text(argv[0]);
    const int np = sqlite3_value_bytes(argv[0]);
    const auto* s = sqlite3_value_text(argv[1]);
    const int ns = sqlite3_value_bytes(argv[1]);
    if (!p || !s)
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, like(p, np, 0, s, ns, 0, esc) == Yes ? 1 : 0);
}

}  // namespace

QString textBeforeNul(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

QString caseFolded(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x180)
            c = QChar(kFold[c.unicode()]);
    return out;
}

PrefixBounds prefixBounds(const QString& text)
{
    PrefixBounds r;
    r.from = caseFolded(textBeforeNul(text));
    // Every text that begins with `from` (folded) lies before the text whose
    // last character is the next one a folded text can hold.
    QList<uint> codes = r.from.toUcs4();
    while (!codes.isEmpty() && codes.back() >= 0x10FFFF)
        codes.removeLast();
    if (codes.isEmpty())
        return r;  // nothing comes after: the lower bound alone
    uint& last = codes.back();
    ++last;
    if (last >= 0xD800 && last <= 0xDFFF)
        last = 0xE000;
    while (last < 0x180 && kFold[last] != last)
        ++last;  // a capital sorts as its small letter: the next small one
    r.before = QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()), codes.size());
    return r;
}

namespace detail {

void registerCaseBlind(sqlite3* db)
{
    sqlite3_create_collation_v2(db, CaseBlindCollation, SQLITE_UTF8, nullptr, compare, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, fnLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, fnLike, nullptr, nullptr, nullptr);
}

}  // namespace detail
}  // namespace db
