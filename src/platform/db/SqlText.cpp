// SQL text tools: a small tokenizer, the renaming of calls that the SQLite
// grammar reserves, and the analysis that makes a single-table SELECT updatable.
#include "platform/db/Internal.h"

namespace db::detail {
namespace {

// A token is a kind and a range of the SQL string it was cut from, so it means something only
// together with that same, unchanged string. Quoted is a name in double quotes, backticks or
// brackets, String a literal in single quotes, Punct a single character.
struct Tok {
    enum Kind { Word, Quoted, String, Number, Param, Punct };
    Kind kind;
    qsizetype start;
    qsizetype len;
};

// Splits SQL text into tokens, skipping blanks and comments.
std::vector<Tok> tokenize(const QString& sql)
{
    std::vector<Tok> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(sql[i] == u'*' && sql[i + 1] == u'/'))
                ++i;
            // In a comment that is never closed the loop above stops by the end of the text; qMin
            // keeps i from passing n.
            i = qMin(n, i + 2);
            continue;
        }
        const qsizetype start = i;
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    // A doubled closing quote belongs to the text: 'it''s' is one String token.
                    // Brackets have no such doubling, so the first ] ends the name.
                    if (close != u']' && i + 1 < n && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({c == u'\'' ? Tok::String : Tok::Quoted, start, i - start});
            continue;
        }
        if (c.isLetter() || c == u'_') {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_' || sql[i] == u'$'))
                ++i;
            out.push_back({Tok::Word, start, i - start});
            continue;
        }
        if (c.isDigit()) {
            // Letters are taken in too, so 0x1F and 2e5 are one token each.
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'.'))
                ++i;
            out.push_back({Tok::Number, start, i - start});
            continue;
        }
        if (c == u'?') {
            ++i;
            while (i < n && sql[i].isDigit())
                ++i;
            out.push_back({Tok::Param, start, i - start});
            continue;
        }
        ++i;
        out.push_back({Tok::Punct, start, 1});
    }
    return out;
}

inline QStringView text(const QString& sql, const Tok& t) { return QStringView(sql).mid(t.start, t.len); }

// Only a bare word matches: a name written "from", in quotes, is not taken for the keyword.
inline bool isWord(const QString& sql, const Tok& t, const char* w)
{
    return t.kind == Tok::Word && ciEqual(text(sql, t), QString::fromLatin1(w));
}

inline bool isPunct(const QString& sql, const Tok& t, char16_t c)
{
    return t.kind == Tok::Punct && sql[t.start] == c;
}

bool isOneOf(const QString& sql, const Tok& t, std::initializer_list<const char*> words)
{
    if (t.kind != Tok::Word)
        return false;
    for (const char* w : words) {
        if (ciEqual(text(sql, t), QString::fromLatin1(w)))
            return true;
    }
    return false;
}

// The bare form of a name: "a""b" gives a"b, [a b] gives a b, and an unquoted word comes back as
// it is.
QString unquote(QStringView s)
{
    if (s.size() >= 2) {
        const QChar a = s.front();
        if (a == u'"' || a == u'`') {
            QString r = s.mid(1, s.size() - 2).toString();
            r.replace(QString(2, a), QString(a));
            return r;
        }
        if (a == u'[')
            return s.mid(1, s.size() - 2).toString();
    }
    return s.toString();
}

}  // namespace

// Puts ond_ before the three names where the next token is an opening parenthesis: Left(a, 2)
// becomes ond_Left(a, 2), while LEFT JOIN and the words inside a literal stay. All else is copied
// from the source by position, so blanks and comments survive.
QString rewriteFunctions(const QString& sql)
{
    // Cheap test first: most statements have none of the three names.
    if (!sql.contains(QLatin1String("isnull"), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String("left"), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String("right"), Qt::CaseInsensitive))
        return sql;
    const std::vector<Tok> toks = tokenize(sql);
    QString out;
    qsizetype copied = 0;
    // Written as k + 1 < size because size() - 1 would wrap round on an empty list.
    for (size_t k = 0; k + 1 < toks.size(); ++k) {
        const Tok& t = toks[k];
        if (isOneOf(sql, t, {"isnull", "left", "right"}) && isPunct(sql, toks[k + 1], u'(')) {
            out += QStringView(sql).mid(copied, t.start - copied);
            out += QLatin1String("ond_");
            out += text(sql, t);
            copied = t.start + t.len;
        }
    }
    // copied is the end of the last renamed word, so 0 means that none was found.
    if (copied == 0)
        return sql;
    out += QStringView(sql).mid(copied);
    return out;
}

// Judged by the first token alone; comments before it are skipped, and a text without tokens gives
// false.
bool isSchemaStatement(const QString& sql)
{
    const std::vector<Tok> toks = tokenize(sql);
    return !toks.empty() && isOneOf(sql, toks[0], {"create", "alter", "drop"});
}

// A semicolon counts only when another token follows: "SELECT 1; -- end" is still one statement,
// and a semicolon inside a literal is not a Punct token.
bool hasSeveralStatements(const QString& sql)
{
    if (!sql.contains(QLatin1Char(';')))
        return false;
    const std::vector<Tok> toks = tokenize(sql);
    for (size_t k = 0; k + 1 < toks.size(); ++k) {
        if (isPunct(sql, toks[k], u';'))
            return true;
    }
    return false;
}

// A chain of refusals: each early return leaves execSql equal to origSql, and only a SELECT that
// passes all the tests gets updatable set and the row key added.
Plan analyseSelect(const QString& input)
{
    Plan p;
    p.origSql = rewriteFunctions(input);
    p.execSql = p.origSql;
    // The tokens are positions in p.origSql, which must therefore stay unchanged until the end.
    const QString& sql = p.origSql;
    const std::vector<Tok> toks = tokenize(sql);
    const size_t n = toks.size();
    // The least that can pass is SELECT, a column, FROM and a table: four tokens.
    if (n < 4 || !isWord(sql, toks[0], "select"))
        return p;
    size_t k = 1;
    if (isWord(sql, toks[k], "distinct"))
        return p;
    if (isWord(sql, toks[k], "all"))
        ++k;
    // The end of SELECT, or of ALL when it is there: the row key goes in at this point.
    const qsizetype insertAt = toks[k - 1].start + toks[k - 1].len;

    // The select list, up to FROM at depth 0: no aggregates or windows.
    int depth = 0;
    // FROM counts at depth 0 only, so that of a subquery in the list is passed over. Aggregates
    // are refused at any depth, but only as calls: a column named first is allowed.
    for (; k < n; ++k) {
        const Tok& t = toks[k];
        if (isPunct(sql, t, u'('))
            ++depth;
        else if (isPunct(sql, t, u')'))
            --depth;
        else if (depth == 0 && isWord(sql, t, "from"))
            break;
        else if (isOneOf(sql, t, {"count", "sum", "avg", "min", "max", "total", "group_concat",
                                  "string_agg", "first", "last"})
                 && k + 1 < n && isPunct(sql, toks[k + 1], u'('))
            return p;
        else if (isWord(sql, t, "over"))
            return p;
    }
    if (k + 1 >= n)
        return p;
    const size_t fromTok = k;
    ++k;
    // A subquery in place of the table starts with a parenthesis and is refused here.
    const Tok& table = toks[k];
    if (table.kind != Tok::Word && table.kind != Tok::Quoted)
        return p;
    if (k + 1 < n && isPunct(sql, toks[k + 1], u'.'))
        return p;  // another schema
    QString alias;
    size_t last = k;
    ++k;
    // Words that can follow the table's name and so are not taken as an alias.
    static const std::initializer_list<const char*> clauses = {
        "where", "group", "order", "limit", "having", "union", "intersect", "except", "window",
        "join", "inner", "left", "right", "full", "cross", "natural", "outer", "on", "using",
        "indexed", "not"};
    if (k < n && isWord(sql, toks[k], "as")) {
        if (k + 1 >= n)
            return p;
        alias = text(sql, toks[k + 1]).toString();
        last = k + 1;
        k += 2;
    } else if (k < n && (toks[k].kind == Tok::Word || toks[k].kind == Tok::Quoted)
               && !isOneOf(sql, toks[k], clauses)) {
        alias = text(sql, toks[k]).toString();
        last = k;
        ++k;
    }
    // The rest at depth 0: no joins, grouping or compounds.
    depth = 0;
    for (; k < n; ++k) {
        const Tok& t = toks[k];
        // What is inside parentheses is not looked at: the comma of IN (1, 2) is at depth 1 and
        // refuses nothing.
        if (isPunct(sql, t, u'('))
            ++depth;
        else if (isPunct(sql, t, u')'))
            --depth;
        else if (depth == 0
                 && (isPunct(sql, t, u',')
                     || isOneOf(sql, t, {"join", "inner", "left", "right", "full", "cross", "natural",
                                         "group", "having", "union", "intersect", "except", "window"})))
            return p;
    }
    p.updatable = true;
    p.baseTable = unquote(text(sql, table));
    // Kept as written, quotes included, because it goes back into SQL. With an alias, SQLite no
    // longer knows the table by its own name in the query.
    p.rowKeyExpr = alias.isEmpty() ? text(sql, table).toString() : alias;
    p.fromClause = QStringView(sql).mid(toks[fromTok].start,
                                        toks[last].start + toks[last].len - toks[fromTok].start)
                       .toString();
    // SELECT * FROM Ordini o becomes SELECT o.rowid AS __rid, * FROM Ordini o: the row key is the
    // first column of the result, and the ones asked for move up by one.
    p.execSql = sql.left(insertAt) + QLatin1Char(' ') + p.rowKeyExpr + QLatin1String(".rowid AS __rid,")
                + sql.mid(insertAt);
    return p;
}

}  // namespace db::detail
