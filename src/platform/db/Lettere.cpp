// Texts compared without regard to letter case for every Latin letter: the
// collation ONDARIS_NOCASE and the LIKE of every connection, the search keys
// of names and the triggers of a connection that keep them, and the folded
// texts and prefix bounds the queries bind.
//
// A letter folds to its small form: A-Z, the capitals of Latin-1 (À to Þ but
// ×) and those of Latin Extended-A (Ā to Ž, Ÿ; İ folds to i, ſ to s). Every
// other character stays as it is.
//
// A search key spells a name with its letters' plain small forms (see
// searchKey). ONDARIS_NOCASE orders two texts by their keys, then, for the
// same key, by the folded texts' character codes: È beside E, case never
// deciding, and two texts are equal only when they differ by case alone.
#include "platform/db/Internal.h"

#include <QHash>
#include <QSet>

#include <array>
#include <cstring>
#include <mutex>
#include <string>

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

// ---- search keys ----------------------------------------------------------

// The key of one character: none, one or several characters. Built once for
// the characters below U+10000 from the characters' decompositions, with the
// letters that have none (a stroke, a ligature) spelt by hand. Above U+0250
// every decomposition counts, the compatibility ones too (the ligatures ﬁ ﬂ
// ﬃ, the letters of other widths, fonts and sizes, the squared and circled
// ones), and every nonspacing mark is dropped: the characters' plain letters,
// as a decomposition by compatibility without its accents spells them.
// (whole: a part of such a decomposition, itself decomposed to the end.)
void keyOf(char32_t c, std::u16string& out, int depth = 0, bool whole = false);

void appendFolded(char32_t c, std::u16string& out)
{
    const char32_t f = QChar::toCaseFolded(c);
    if (f > 0xFFFF) {
        out += char16_t(0xD800 + ((f - 0x10000) >> 10));
        out += char16_t(0xDC00 + ((f - 0x10000) & 0x3FF));
    } else {
        out += char16_t(f);
    }
}

void keyOf(char32_t c, std::u16string& out, int depth, bool whole)
{
    switch (c) {
    case 0xC6: case 0xE6: out += u"ae"; return;          // Æ æ
    case 0x152: case 0x153: out += u"oe"; return;        // Œ œ
    case 0xDF: case 0x1E9E: out += u"ss"; return;        // ß ẞ
    case 0xD8: case 0xF8: case 0x1FE: case 0x1FF: out += u"o"; return;  // Ø ø Ǿ ǿ
    case 0x141: case 0x142: out += u"l"; return;         // Ł ł
    case 0x110: case 0x111: case 0xD0: case 0xF0: out += u"d"; return;  // Đ đ Ð ð
    case 0xDE: case 0xFE: out += u"th"; return;          // Þ þ
    case 0x126: case 0x127: out += u"h"; return;         // Ħ ħ
    case 0x131: out += u"i"; return;                     // ı
    case 0x138: out += u"k"; return;                     // ĸ
    case 0x166: case 0x167: out += u"t"; return;         // Ŧ ŧ
    case 0x14A: case 0x14B: out += u"n"; return;         // Ŋ ŋ
    case 0x17F: out += u"s"; return;                     // ſ
    case 0x180: case 0x181: case 0x183: case 0x182: out += u"b"; return;
    case 0x197: case 0x268: out += u"i"; return;         // Ɨ ɨ
    case 0x19A: case 0x23D: out += u"l"; return;         // ƚ Ƚ
    case 0x1B5: case 0x1B6: out += u"z"; return;         // Ƶ ƶ
    default: break;
    }
    if (c >= 0x300 && c <= 0x36F)
        return;  // a combining mark
    const QChar::Decomposition tag = QChar::decompositionTag(c);
    if (c < 0x250 && !(whole && tag != QChar::NoDecomposition)) {
        if (depth < 4 && (tag == QChar::Canonical || tag == QChar::Compat)) {
            const QList<uint> codes = QChar::decomposition(c).toUcs4();
            if (tag == QChar::Canonical) {
                if (!codes.isEmpty())
                    keyOf(codes.front(), out, depth + 1);
                return;
            }
            for (uint k : codes)
                keyOf(k, out, depth + 1);  // Ĳ ĳ ŀ ǆ: their letters
            return;
        }
        appendFolded(c, out);
        return;
    }
    if (QChar::category(c) == QChar::Mark_NonSpacing)
        return;  // an accent of any script
    if (tag != QChar::NoDecomposition && depth < 8) {
        for (uint k : QChar::decomposition(c).toUcs4())
            keyOf(k, out, depth + 1, true);
        return;
    }
    appendFolded(c, out);
}

// For each character below U+10000, where its key lies in one run of key
// characters: the offset in the run times 256 plus the length.
struct KeyTable {
    std::vector<quint32> at;
    std::u16string chars;
};

const KeyTable& keyTable()
{
    static const KeyTable t = [] {
        KeyTable r;
        r.at.assign(0x10000, 0);
        std::u16string s;
        for (char32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            s.clear();
            keyOf(c, s);
            if (s.size() == 1 && s[0] == c && c < 0x80) {
                r.at[c] = quint32(r.chars.size()) << 8 | 1;
                r.chars += s;
                continue;
            }
            const size_t n = std::min<size_t>(s.size(), 255);
            r.at[c] = quint32(r.chars.size()) << 8 | quint32(n);
            r.chars.append(s, 0, n);
        }
        return r;
    }();
    return t;
}

// The key characters of UTF-8 text, one at a time: the characters of a
// pair of surrogates in the key as one.
class KeyStream {
public:
    KeyStream(const unsigned char* s, int n) : s_(s), n_(n), t_(keyTable()) {}
    // False at the end.
    bool get(char32_t& out)
    {
        if (pendingN_ > 0) {
            out = take();
            return true;
        }
        while (i_ < n_) {
            const unsigned char b = s_[i_];
            if (b < 0x80) {
                ++i_;
                out = (b >= 'A' && b <= 'Z') ? char32_t(b + 0x20) : char32_t(b);
                return true;
            }
            const char32_t c = next(s_, n_, i_);
            if (c >= 0xDC00 && c <= 0xDCFF) {
                out = c;  // a byte that starts no valid sequence
                return true;
            }
            if (c < 0x10000) {
                const quint32 k = t_.at[c];
                pending_ = t_.chars.data() + (k >> 8);
                pendingN_ = int(k & 0xFF);
            } else {
                other_.clear();
                keyOf(c, other_);
                pending_ = other_.data();
                pendingN_ = int(other_.size());
            }
            if (pendingN_ == 0)
                continue;
            out = take();
            return true;
        }
        return false;
    }

private:
    char32_t take()
    {
        char32_t c = *pending_++;
        --pendingN_;
        if (c >= 0xD800 && c <= 0xDBFF && pendingN_ > 0 && *pending_ >= 0xDC00 && *pending_ <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (*pending_++ - 0xDC00);
            --pendingN_;
        }
        return c;
    }
    const unsigned char* s_;
    int n_;
    int i_ = 0;
    const char16_t* pending_ = nullptr;
    int pendingN_ = 0;
    std::u16string other_;
    const KeyTable& t_;
};

int compareKeys(const unsigned char* a, int n1, const unsigned char* b, int n2)
{
    KeyStream x(a, n1), y(b, n2);
    for (;;) {
        char32_t cx = 0, cy = 0;
        const bool hx = x.get(cx), hy = y.get(cy);
        if (!hx || !hy)
            return hx ? 1 : hy ? -1 : 0;
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string keyUtf8(const unsigned char* s, int n)
{
    std::string out;
    out.reserve(size_t(n));
    KeyStream k(s, n);
    char32_t c = 0;
    while (k.get(c)) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);  // a byte that starts no valid sequence
            continue;
        }
        appendUtf8(out, c);
    }
    return out;
}

void fnKey(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto* s = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    if (!s)
        return sqlite3_result_null(ctx);
    const std::string k = keyUtf8(s, n);
    sqlite3_result_text(ctx, k.data(), int(k.size()), SQLITE_TRANSIENT);
}

// Folded texts by their characters' codes.
int compareFolded(int n1, const unsigned char* a, int n2, const unsigned char* b)
{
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

int compare(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    if (const int k = compareKeys(a, n1, b, n2))
        return k;
    return compareFolded(n1, a, n2, b);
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

QString searchKey(const QString& text)
{
    const QByteArray u = text.toUtf8();
    const std::string k = keyUtf8(reinterpret_cast<const unsigned char*>(u.constData()), int(u.size()));
    return QString::fromUtf8(k.data(), qsizetype(k.size()));
}

int compareNamesUtf8(QByteArrayView a, QByteArrayView b)
{
    return compare(nullptr, int(a.size()), a.data(), int(b.size()), b.data());
}

PrefixBounds prefixBounds(const QString& text)
{
    PrefixBounds r;
    r.from = searchKey(textBeforeNul(text));
    // Every key that begins with `from` lies before the text whose last
    // character is the next one. A key column compares with NOCASE, which
    // reads A-Z as a-z: the next of '@' there is '['.
    QList<uint> codes = r.from.toUcs4();
    while (!codes.isEmpty() && codes.back() >= 0x10FFFF)
        codes.removeLast();
    if (codes.isEmpty())
        return r;  // nothing comes after: the lower bound alone
    uint& last = codes.back();
    ++last;
    if (last >= 0xD800 && last <= 0xDFFF)
        last = 0xE000;
    if (last >= 'A' && last <= 'Z')
        last = '[';
    r.before = QString::fromUcs4(reinterpret_cast<const char32_t*>(codes.constData()), codes.size());
    return r;
}

namespace {

std::mutex& keysMutex()
{
    static std::mutex m;
    return m;
}

std::vector<SearchKeyDef>& keys()
{
    static std::vector<SearchKeyDef> k;
    return k;
}

}  // namespace

void declareSearchKeys(std::vector<SearchKeyDef> k)
{
    std::lock_guard<std::mutex> l(keysMutex());
    keys() = std::move(k);
}

const std::vector<SearchKeyDef>& declaredSearchKeys()
{
    return keys();
}

QStringList namesFrom(Database& d, const QString& table, const QString& source, const QString& key,
                      const QString& text, int limit)
{
    const QString t = detail::quoteId(table), s = detail::quoteId(source), k = detail::quoteId(key);
    std::vector<QByteArray> rows;
    d.ForEachRow(QStringLiteral("SELECT %2 FROM %1 WHERE %3 >= ?1 AND %3 <= COALESCE("
                                "(SELECT %3 FROM (SELECT DISTINCT %3 FROM %1 WHERE %3 >= ?1 ORDER BY %3) LIMIT 1 OFFSET %4), "
                                "(SELECT Max(%3) FROM %1)) AND %2 IS NOT NULL GROUP BY %3, %2")
                     .arg(t, s, k)
                     .arg(qMax(0, limit - 1)),
                 {searchKey(textBeforeNul(text))}, [&](const Row& r) { rows.emplace_back(r.Bytes(0).toByteArray()); });
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QByteArray& a, const QByteArray& b) { return compareNamesUtf8(a, b) < 0; });
    QStringList out;
    for (size_t i = 0; i < rows.size() && out.size() < limit; ++i)
        if (i == 0 || compareNamesUtf8(rows[i], rows[i - 1]) != 0)
            out << QString::fromUtf8(rows[i]);
    return out;
}

namespace detail {

void registerCaseBlind(sqlite3* db)
{
    sqlite3_create_collation_v2(db, CaseBlindCollation, SQLITE_UTF8, nullptr, compare, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, fnLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, fnLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, SearchKeyFunction, 1, flags, nullptr, fnKey, nullptr, nullptr, nullptr);
}

void installSearchKeyTriggers(Connection& c, const QString& onlyTable)
{
    std::vector<SearchKeyDef> all;
    {
        std::lock_guard<std::mutex> l(keysMutex());
        all = keys();
    }
    // The declared keys of each table that has both columns.
    QHash<QString, std::vector<SearchKeyDef>> byTable;
    QStringList order;
    for (const SearchKeyDef& k : all) {
        if (!onlyTable.isEmpty() && k.table.compare(onlyTable, Qt::CaseInsensitive) != 0)
            continue;
        const QString t = k.table.toLower();
        if (!byTable.contains(t))
            order << t;
        byTable[t].push_back(k);
    }
    bool made = false;
    for (const QString& t : order) {
        std::vector<SearchKeyDef>& list = byTable[t];
        QSet<QString> cols;
        {
            Stmt s = c.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?1)"), true);
            s.bind({list.front().table});
            while (s.step())
                cols.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0))).toLower());
        }
        std::vector<SearchKeyDef> present;
        for (const SearchKeyDef& k : list)
            if (cols.contains(k.source.toLower()) && cols.contains(k.key.toLower()))
                present.push_back(k);
        if (present.empty())
            continue;
        const QString tq = quoteId(present.front().table);
        QStringList sets;
        for (const SearchKeyDef& k : present) {
            const QString set = QStringLiteral("%1 = %2(NEW.%3)").arg(quoteId(k.key), QLatin1String(SearchKeyFunction), quoteId(k.source));
            sets << set;
            c.exec(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON main.%3 BEGIN "
                                  "UPDATE %3 SET %4 WHERE rowid = NEW.rowid; END")
                       .arg(quoteId(QStringLiteral("ku:") + present.front().table + QLatin1Char('.') + k.key),
                            quoteId(k.source), tq, set));
        }
        c.exec(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER INSERT ON main.%2 BEGIN "
                              "UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
                   .arg(quoteId(QStringLiteral("ki:") + present.front().table), tq, sets.join(QLatin1String(", "))));
        made = true;
    }
    if (made)
        c.flushCaches();  // the tables' descriptions now count these triggers
}

}  // namespace detail
}  // namespace db

namespace db {

void appendNameOrderKey(QByteArrayView utf8, std::string& out)
{
    // Each key character as UTF-8 spells it, the codes a byte that starts no
    // valid sequence reads as included: the bytes keep the characters' order.
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const int n = int(utf8.size());
    int i = 0;
    for (; i < n && s[i] < 0x80; ++i)  // a plain letter's key is its small form
        out += char(s[i] >= 'A' && s[i] <= 'Z' ? s[i] + 0x20 : s[i]);
    KeyStream k(s + i, n - i);
    char32_t c = 0;
    while (k.get(c))
        appendUtf8(out, c);
}

}  // namespace db
