#include "platform/report/Formula.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

FormulaError::FormulaError(const QString& message, int position)
    : std::runtime_error(message.toStdString()), message_(message), position_(position)
{
}

QVariant Scope::parameter(const QString& name) const
{
    throw FormulaError(QStringLiteral("Parametro sconosciuto: {?%1}").arg(name));
}

QVariant Scope::total(const QString& name) const
{
    throw FormulaError(QStringLiteral("Totale sconosciuto: {#%1}").arg(name));
}

QVariant Scope::named(const QString& name) const
{
    throw FormulaError(QStringLiteral("Formula sconosciuta: {@%1}").arg(name));
}

QVariant Scope::special(const QString& name) const
{
    if (name == QLatin1String("printdate"))
        return QDate::currentDate();
    if (name == QLatin1String("printtime"))
        return QTime::currentTime();
    if (name == QLatin1String("pagenumber") || name == QLatin1String("totalpagecount")
        || name == QLatin1String("recordnumber"))
        return 0;
    throw FormulaError(QStringLiteral("Campo speciale sconosciuto: %1").arg(name));
}

// ---------------------------------------------------------------- values

namespace value {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

static bool isWhole(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

static bool isDateKind(const QVariant& v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

static bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

static bool isBool(const QVariant& v)
{
    return v.typeId() == QMetaType::Bool;
}

double toNumber(const QVariant& v)
{
    return v.toDouble();
}

QString formatNumber(double v, int decimals, bool grouping)
{
    if (!std::isfinite(v))
        return QString();
    decimals = std::clamp(decimals, 0, 10);
    const double a = std::fabs(v);
    double p = 1;
    for (int i = 0; i < decimals; ++i)
        p *= 10;
    const double scaled = a * p;
    QString digits;
    if (scaled < 9.0e15) {
        // Halves away from zero, as the value reads in decimal: 2.675 gives 2,68.
        // The allowance for the binary error is relative and below half a unit,
        // so that a large amount (9.999.999,99) is not rounded up to the next unit.
        const double r = std::floor(scaled + 0.5 + std::min(0.25, 1e-12 * std::max(1.0, scaled)));
        digits = QString::number(static_cast<qulonglong>(r));
    } else {
        // Beyond the exact whole numbers of a double: the value's own decimal
        // digits (the scaled product would carry the binary error into them).
        digits = QString::number(a, 'f', decimals);
        digits.remove(QLatin1Char('.'));
    }
    while (digits.size() <= decimals)
        digits.prepend(QLatin1Char('0'));
    QString intPart = digits.left(digits.size() - decimals);
    const QString frac = digits.right(decimals);
    if (grouping) {
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char('.'));
    }
    QString out = intPart;
    if (decimals > 0)
        out += QLatin1Char(',') + frac;
    const bool zero = digits.count(QLatin1Char('0')) == digits.size();
    if (v < 0 && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString toText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Si") : QStringLiteral("No");
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(v.toDouble(), 2, true);
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.date() == QDate(1899, 12, 30))
            return dt.time().toString(QStringLiteral("HH:mm"));
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case QMetaType::QByteArray:
        return QString();
    default:
        if (isWhole(v))
            return QString::number(v.toLongLong());
        return v.toString();
    }
}

QString format(const QVariant& v, const QString& pattern)
{
    if (pattern.isEmpty() || !v.isValid() || v.isNull())
        return toText(v);
    if (isNumber(v)) {
        // The number part is the run of # 0 , . ; what stands around it is kept.
        static const QString numberChars = QStringLiteral("#0,.");
        int first = -1, last = -1;
        for (int i = 0; i < pattern.size(); ++i) {
            if (numberChars.contains(pattern[i])) {
                if (first < 0)
                    first = i;
                last = i;
            }
        }
        if (first < 0)
            return pattern;
        const QString core = pattern.mid(first, last - first + 1);
        const int dot = int(core.indexOf(QLatin1Char('.')));
        const QString fracPattern = dot < 0 ? QString() : core.mid(dot + 1);
        const int decimals = int(fracPattern.size());
        const int minDecimals = int(fracPattern.count(QLatin1Char('0')));
        const bool grouping = core.contains(QLatin1Char(','));
        const QString intPattern = dot < 0 ? core : core.left(dot);
        const int minDigits = int(intPattern.count(QLatin1Char('0')));
        QString text = formatNumber(v.toDouble(), decimals, grouping);
        // "#" after the point: a decimal shown only when it is not a trailing zero.
        if (decimals > minDecimals) {
            int drop = 0;
            while (drop < decimals - minDecimals && text.endsWith(QLatin1Char('0'))) {
                text.chop(1);
                ++drop;
            }
            if (drop == decimals)
                text.chop(1);  // the comma
            if (text == QLatin1String("-0"))
                text = QStringLiteral("0");
        }
        if (minDigits > 1 && !grouping) {
            const bool negative = text.startsWith(QLatin1Char('-'));
            if (negative)
                text.remove(0, 1);
            int intLen = decimals > 0 ? int(text.indexOf(QLatin1Char(','))) : int(text.size());
            while (intLen < minDigits) {
                text.prepend(QLatin1Char('0'));
                ++intLen;
            }
            if (negative)
                text.prepend(QLatin1Char('-'));
        }
        return pattern.left(first) + text + pattern.mid(last + 1);
    }
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(pattern);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(pattern);
    case QMetaType::QTime:
        return v.toTime().toString(pattern);
    default:
        return toText(v);
    }
}

QDate parseDate(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yy")).addYears(100);
    return d;
}

static QString kindName(const QVariant& v)
{
    if (isNumber(v))
        return QStringLiteral("numero");
    if (isText(v))
        return QStringLiteral("testo");
    if (isDateKind(v))
        return QStringLiteral("data");
    if (isBool(v))
        return QStringLiteral("valore logico");
    if (v.typeId() == QMetaType::QTime)
        return QStringLiteral("ora");
    return QStringLiteral("dato binario");
}

template <typename T>
static int cmp3(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A whole number held as int or qlonglong, read without a conversion.
static bool wholeHeld(const QVariant& v, qlonglong* out)
{
    switch (v.typeId()) {
    case QMetaType::Int:
        *out = *static_cast<const int*>(v.constData());
        return true;
    case QMetaType::LongLong:
        *out = *static_cast<const qlonglong*>(v.constData());
        return true;
    default:
        return false;
    }
}

int compare(const QVariant& a, const QVariant& b)
{
    // The usual case of sort keys and conditions, as the branch below gives it.
    qlonglong x = 0, y = 0;
    if (wholeHeld(a, &x) && wholeHeld(b, &y))
        return cmp3(x, y);
    if (isNumber(a) && isNumber(b)) {
        if (isWhole(a) && isWhole(b))
            return cmp3(a.toLongLong(), b.toLongLong());
        return cmp3(a.toDouble(), b.toDouble());
    }
    if (isText(a) && isText(b)) {
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (isDateKind(a) && isDateKind(b)) {
        // A date without time compares with the day of a date and time.
        if (a.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDate) {
            const QDate da = a.typeId() == QMetaType::QDate ? a.toDate() : a.toDateTime().date();
            const QDate db = b.typeId() == QMetaType::QDate ? b.toDate() : b.toDateTime().date();
            return cmp3(da, db);
        }
        return cmp3(a.toDateTime(), b.toDateTime());
    }
    if (a.typeId() == QMetaType::QTime && b.typeId() == QMetaType::QTime)
        return cmp3(a.toTime(), b.toTime());
    if ((isBool(a) || isNumber(a)) && (isBool(b) || isNumber(b))) {
        const bool ba = isBool(a) ? a.toBool() : a.toDouble() != 0;
        const bool bb = isBool(b) ? b.toBool() : b.toDouble() != 0;
        return cmp3(int(ba), int(bb));
    }
    throw FormulaError(QStringLiteral("Impossibile confrontare %1 e %2").arg(kindName(a), kindName(b)));
}

}  // namespace value

// ---------------------------------------------------------------- lexer

namespace {

using Node = FormulaNode;
using Kind = FormulaNode::Kind;
using Op = FormulaNode::Op;

enum class Tok { End, Number, Text, Date, Field, Param, Total, Named, Ident, Symbol };

struct Token {
    Tok type = Tok::End;
    QString text;   // symbol, identifier (lower case), or the content of a literal
    QVariant value; // Number, Text, Date
    int pos = 0;
};

class Lexer {
public:
    explicit Lexer(const QString& s) : s_(s) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        for (;;) {
            skipBlanks();
            Token t;
            t.pos = int(i_);
            if (i_ >= s_.size()) {
                out.push_back(t);
                return out;
            }
            const QChar c = s_[i_];
            if (c.isDigit() || (c == QLatin1Char('.') && i_ + 1 < s_.size() && s_[i_ + 1].isDigit())) {
                number(t);
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                text(t, c);
            } else if (c == QLatin1Char('#')) {
                date(t);
            } else if (c == QLatin1Char('{')) {
                braces(t);
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                qsizetype j = i_;
                while (j < s_.size() && (s_[j].isLetterOrNumber() || s_[j] == QLatin1Char('_')))
                    ++j;
                t.type = Tok::Ident;
                t.text = s_.mid(i_, j - i_).toLower();
                i_ = j;
            } else {
                static const QStringList two = {QStringLiteral("<>"), QStringLiteral("<="),
                                                QStringLiteral(">="), QStringLiteral("==")};
                const QString pair = s_.mid(i_, 2);
                t.type = Tok::Symbol;
                if (two.contains(pair)) {
                    t.text = pair == QLatin1String("==") ? QStringLiteral("=") : pair;
                    i_ += 2;
                } else if (QStringLiteral("=<>+-*/&(),").contains(c)) {
                    t.text = c;
                    ++i_;
                } else {
                    throw FormulaError(QStringLiteral("Carattere non valido '%1' alla posizione %2")
                                           .arg(c).arg(i_ + 1),
                                       int(i_));
                }
            }
            out.push_back(t);
        }
    }

private:
    void skipBlanks()
    {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
    }

    void number(Token& t)
    {
        qsizetype j = i_;
        bool dot = false;
        while (j < s_.size() && (s_[j].isDigit() || (s_[j] == QLatin1Char('.') && !dot))) {
            if (s_[j] == QLatin1Char('.'))
                dot = true;
            ++j;
        }
        const QString n = s_.mid(i_, j - i_);
        t.type = Tok::Number;
        bool ok = false;
        if (!dot) {
            const qlonglong v = n.toLongLong(&ok);
            if (ok) {
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    t.value = int(v);
                else
                    t.value = v;
            }
        }
        if (!ok)
            t.value = n.toDouble();
        i_ = j;
    }

    void text(Token& t, QChar quote)
    {
        QString out;
        qsizetype j = i_ + 1;
        for (;;) {
            if (j >= s_.size())
                throw FormulaError(QStringLiteral("Testo non chiuso alla posizione %1").arg(i_ + 1), int(i_));
            if (s_[j] == quote) {
                if (j + 1 < s_.size() && s_[j + 1] == quote) {
                    out += quote;
                    j += 2;
                    continue;
                }
                break;
            }
            out += s_[j++];
        }
        t.type = Tok::Text;
        t.value = out;
        i_ = j + 1;
    }

    void date(Token& t)
    {
        const qsizetype end = s_.indexOf(QLatin1Char('#'), i_ + 1);
        if (end < 0)
            throw FormulaError(QStringLiteral("Data non chiusa alla posizione %1").arg(i_ + 1), int(i_));
        const QString content = s_.mid(i_ + 1, end - i_ - 1).trimmed();
        const QStringList parts = content.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QDate d = parts.isEmpty() ? QDate() : value::parseDate(parts[0]);
        if (!d.isValid())
            throw FormulaError(QStringLiteral("Data non valida #%1# alla posizione %2").arg(content).arg(i_ + 1),
                               int(i_));
        t.type = Tok::Date;
        if (parts.size() > 1) {
            QTime tm = QTime::fromString(parts[1], QStringLiteral("H:mm:ss"));
            if (!tm.isValid())
                tm = QTime::fromString(parts[1], QStringLiteral("H:mm"));
            if (!tm.isValid())
                throw FormulaError(QStringLiteral("Ora non valida #%1# alla posizione %2").arg(content).arg(i_ + 1),
                                   int(i_));
            t.value = QDateTime(d, tm);
        } else {
            t.value = d;
        }
        i_ = end + 1;
    }

    void braces(Token& t)
    {
        const qsizetype end = s_.indexOf(QLatin1Char('}'), i_ + 1);
        if (end < 0)
            throw FormulaError(QStringLiteral("Parentesi graffa non chiusa alla posizione %1").arg(i_ + 1), int(i_));
        QString content = s_.mid(i_ + 1, end - i_ - 1).trimmed();
        if (content.isEmpty())
            throw FormulaError(QStringLiteral("Campo vuoto alla posizione %1").arg(i_ + 1), int(i_));
        const QChar first = content[0];
        if (first == QLatin1Char('?') || first == QLatin1Char('#') || first == QLatin1Char('@')) {
            t.type = first == QLatin1Char('?') ? Tok::Param : (first == QLatin1Char('#') ? Tok::Total : Tok::Named);
            t.text = content.mid(1).trimmed().toLower();
            if (t.text.isEmpty())
                throw FormulaError(QStringLiteral("Nome mancante alla posizione %1").arg(i_ + 1), int(i_));
        } else {
            t.type = Tok::Field;
            t.text = content.toLower();
        }
        i_ = end + 1;
    }

    const QString& s_;
    qsizetype i_ = 0;
};

// ---------------------------------------------------------------- parser

struct FunctionInfo {
    const char* name;
    int minArgs;
    int maxArgs;
};

const FunctionInfo kFunctions[] = {
    {"date", 3, 3},      {"datevalue", 1, 1}, {"totext", 1, 2},    {"cstr", 1, 2},
    {"trim", 1, 1},      {"uppercase", 1, 1}, {"ucase", 1, 1},     {"lowercase", 1, 1},
    {"lcase", 1, 1},     {"left", 2, 2},      {"iif", 3, 3},       {"isnull", 1, 1},
    {"tonumber", 1, 1},
};

const char* const kSpecials[] = {"pagenumber", "totalpagecount", "printdate", "printtime",
                                 "recordnumber", "currentdate"};

class Parser {
public:
    explicit Parser(std::vector<Token> toks) : t_(std::move(toks)) {}

    std::unique_ptr<Node> run()
    {
        auto n = orExpr();
        if (cur().type != Tok::End)
            fail(QStringLiteral("Elemento inatteso"));
        return n;
    }

private:
    const Token& cur() const { return t_[k_]; }
    bool isSym(const char* s) const { return cur().type == Tok::Symbol && cur().text == QLatin1String(s); }
    bool isWord(const char* s) const { return cur().type == Tok::Ident && cur().text == QLatin1String(s); }

    [[noreturn]] void fail(const QString& what) const
    {
        QString found;
        switch (cur().type) {
        case Tok::End:
            found = QStringLiteral("fine della formula");
            break;
        default:
            found = QStringLiteral("posizione %1").arg(cur().pos + 1);
        }
        throw FormulaError(QStringLiteral("%1 (%2)").arg(what, found), cur().pos);
    }

    void expectSym(const char* s)
    {
        if (!isSym(s))
            fail(QStringLiteral("Atteso '%1'").arg(QLatin1String(s)));
        ++k_;
    }

    static std::unique_ptr<Node> binary(Op op, std::unique_ptr<Node> l, std::unique_ptr<Node> r, int pos)
    {
        auto n = std::make_unique<Node>();
        n->kind = Kind::Binary;
        n->op = op;
        n->position = pos;
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        return n;
    }

    std::unique_ptr<Node> orExpr()
    {
        auto l = andExpr();
        while (isWord("or")) {
            const int pos = cur().pos;
            ++k_;
            l = binary(Op::Or, std::move(l), andExpr(), pos);
        }
        return l;
    }

    std::unique_ptr<Node> andExpr()
    {
        auto l = notExpr();
        while (isWord("and")) {
            const int pos = cur().pos;
            ++k_;
            l = binary(Op::And, std::move(l), notExpr(), pos);
        }
        return l;
    }

    std::unique_ptr<Node> notExpr()
    {
        if (isWord("not")) {
            auto n = std::make_unique<Node>();
            n->kind = Kind::Not;
            n->position = cur().pos;
            ++k_;
            n->args.push_back(notExpr());
            return n;
        }
        return comparison();
    }

    std::unique_ptr<Node> comparison()
    {
        auto l = additive();
        static const std::pair<const char*, Op> ops[] = {{"=", Op::Eq},  {"<>", Op::Ne}, {"<=", Op::Le},
                                                         {">=", Op::Ge}, {"<", Op::Lt},  {">", Op::Gt}};
        for (const auto& [sym, op] : ops) {
            if (isSym(sym)) {
                const int pos = cur().pos;
                ++k_;
                return binary(op, std::move(l), additive(), pos);
            }
        }
        return l;
    }

    std::unique_ptr<Node> additive()
    {
        auto l = multiplicative();
        for (;;) {
            Op op = Op::None;
            if (isSym("+"))
                op = Op::Add;
            else if (isSym("-"))
                op = Op::Sub;
            else if (isSym("&"))
                op = Op::Concat;
            else
                return l;
            const int pos = cur().pos;
            ++k_;
            l = binary(op, std::move(l), multiplicative(), pos);
        }
    }

    std::unique_ptr<Node> multiplicative()
    {
        auto l = unary();
        for (;;) {
            Op op = Op::None;
            if (isSym("*"))
                op = Op::Mul;
            else if (isSym("/"))
                op = Op::Div;
            else
                return l;
            const int pos = cur().pos;
            ++k_;
            l = binary(op, std::move(l), unary(), pos);
        }
    }

    std::unique_ptr<Node> unary()
    {
        if (isSym("-")) {
            auto n = std::make_unique<Node>();
            n->kind = Kind::Negate;
            n->position = cur().pos;
            ++k_;
            n->args.push_back(unary());
            return n;
        }
        if (isSym("+")) {
            ++k_;
            return unary();
        }
        return primary();
    }

    std::unique_ptr<Node> primary()
    {
        const Token& t = cur();
        auto n = std::make_unique<Node>();
        n->position = t.pos;
        switch (t.type) {
        case Tok::Number:
        case Tok::Text:
        case Tok::Date:
            n->kind = Kind::Literal;
            n->value = t.value;
            ++k_;
            return n;
        case Tok::Field: {
            n->kind = Kind::Field;
            const qsizetype dot = t.text.indexOf(QLatin1Char('.'));
            if (dot < 0) {
                n->ref.field = t.text.trimmed();
            } else {
                n->ref.table = t.text.left(dot).trimmed();
                n->ref.field = t.text.mid(dot + 1).trimmed();
            }
            if (n->ref.field.isEmpty() || (dot >= 0 && n->ref.table.isEmpty()))
                fail(QStringLiteral("Campo non valido {%1}").arg(t.text));
            ++k_;
            return n;
        }
        case Tok::Param:
            n->kind = Kind::Parameter;
            n->name = t.text;
            ++k_;
            return n;
        case Tok::Total:
            n->kind = Kind::Total;
            n->name = t.text;
            ++k_;
            return n;
        case Tok::Named:
            n->kind = Kind::Named;
            n->name = t.text;
            ++k_;
            return n;
        case Tok::Ident: {
            if (t.text == QLatin1String("true") || t.text == QLatin1String("false")) {
                n->kind = Kind::Literal;
                n->value = t.text == QLatin1String("true");
                ++k_;
                return n;
            }
            for (const char* s : kSpecials) {
                if (t.text == QLatin1String(s)) {
                    n->kind = Kind::Special;
                    n->name = t.text == QLatin1String("currentdate") ? QStringLiteral("printdate") : t.text;
                    ++k_;
                    return n;
                }
            }
            const FunctionInfo* fn = nullptr;
            for (const auto& f : kFunctions) {
                if (t.text == QLatin1String(f.name))
                    fn = &f;
            }
            if (!fn)
                fail(QStringLiteral("Nome sconosciuto '%1'").arg(t.text));
            n->kind = Kind::Call;
            n->name = t.text;
            ++k_;
            expectSym("(");
            if (!isSym(")")) {
                n->args.push_back(orExpr());
                while (isSym(",")) {
                    ++k_;
                    n->args.push_back(orExpr());
                }
            }
            expectSym(")");
            const int count = int(n->args.size());
            if (count < fn->minArgs || count > fn->maxArgs)
                throw FormulaError(QStringLiteral("Numero di argomenti errato per %1 alla posizione %2")
                                       .arg(t.text)
                                       .arg(n->position + 1),
                                   n->position);
            return n;
        }
        case Tok::Symbol:
            if (t.text == QLatin1String("(")) {
                ++k_;
                auto inner = orExpr();
                expectSym(")");
                return inner;
            }
            fail(QStringLiteral("Elemento inatteso '%1'").arg(t.text));
        case Tok::End:
            fail(QStringLiteral("Formula incompleta"));
        }
        fail(QStringLiteral("Elemento inatteso"));
    }

    std::vector<Token> t_;
    size_t k_ = 0;
};

// ---------------------------------------------------------------- evaluation

QVariant eval(const Node& n, const Scope& s);

QVariant truth(const QVariant& v, const Node& n)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::Bool)
        return v;
    throw FormulaError(QStringLiteral("Atteso un valore logico alla posizione %1").arg(n.position + 1), n.position);
}

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

QVariant arithmetic(Op op, const QVariant& a, const QVariant& b, const Node& n)
{
    using namespace value;
    if (op == Op::Concat)
        return toText(a) + toText(b);
    if (op == Op::Add && (isText(a) || isText(b)))
        return toText(a) + toText(b);
    if (isNull(a) || isNull(b))
        return QVariant();
    if (isNumber(a) && isNumber(b)) {
        const bool whole = isWhole(a) && isWhole(b);
        switch (op) {
        case Op::Add:
            return whole ? QVariant(a.toLongLong() + b.toLongLong()) : QVariant(a.toDouble() + b.toDouble());
        case Op::Sub:
            return whole ? QVariant(a.toLongLong() - b.toLongLong()) : QVariant(a.toDouble() - b.toDouble());
        case Op::Mul:
            return whole ? QVariant(a.toLongLong() * b.toLongLong()) : QVariant(a.toDouble() * b.toDouble());
        case Op::Div:
            if (b.toDouble() == 0)
                throw FormulaError(QStringLiteral("Divisione per zero alla posizione %1").arg(n.position + 1),
                                   n.position);
            return a.toDouble() / b.toDouble();
        default:
            break;
        }
    }
    // A date plus or minus a number of days; the days between two dates.
    if (isDateKind(a) && isNumber(b) && (op == Op::Add || op == Op::Sub)) {
        const qint64 days = qint64(std::llround(b.toDouble())) * (op == Op::Add ? 1 : -1);
        if (a.typeId() == QMetaType::QDate)
            return a.toDate().addDays(days);
        return a.toDateTime().addDays(days);
    }
    if (isDateKind(a) && isDateKind(b) && op == Op::Sub) {
        const QDate da = a.typeId() == QMetaType::QDate ? a.toDate() : a.toDateTime().date();
        const QDate db = b.typeId() == QMetaType::QDate ? b.toDate() : b.toDateTime().date();
        return qlonglong(db.daysTo(da));
    }
    throw FormulaError(QStringLiteral("Operazione non possibile tra %1 e %2 alla posizione %3")
                           .arg(kindName(a), kindName(b))
                           .arg(n.position + 1),
                       n.position);
}

QVariant call(const Node& n, const Scope& s)
{
    using namespace value;
    const QString& f = n.name;
    if (f == QLatin1String("iif")) {
        const QVariant c = truth(eval(*n.args[0], s), *n.args[0]);
        return (c.isValid() && c.toBool()) ? eval(*n.args[1], s) : eval(*n.args[2], s);
    }
    std::vector<QVariant> a;
    a.reserve(n.args.size());
    for (const auto& arg : n.args)
        a.push_back(eval(*arg, s));
    if (f == QLatin1String("isnull"))
        return isNull(a[0]);
    auto wantNumber = [&](size_t i) {
        if (!isNumber(a[i]))
            throw FormulaError(QStringLiteral("Atteso un numero in %1 alla posizione %2").arg(f).arg(n.position + 1),
                               n.position);
        return a[i].toDouble();
    };
    if (f == QLatin1String("date")) {
        for (const auto& v : a) {
            if (isNull(v))
                return QVariant();
        }
        const QDate d(int(wantNumber(0)), int(wantNumber(1)), int(wantNumber(2)));
        if (!d.isValid())
            throw FormulaError(QStringLiteral("Data non valida alla posizione %1").arg(n.position + 1), n.position);
        return d;
    }
    if (f == QLatin1String("datevalue")) {
        if (isNull(a[0]))
            return QVariant();
        if (a[0].typeId() == QMetaType::QDate)
            return a[0];
        if (a[0].typeId() == QMetaType::QDateTime)
            return a[0].toDateTime().date();
        if (isText(a[0])) {
            const QDate d = parseDate(a[0].toString());
            if (!d.isValid())
                throw FormulaError(QStringLiteral("Data non valida '%1' alla posizione %2")
                                       .arg(a[0].toString())
                                       .arg(n.position + 1),
                                   n.position);
            return d;
        }
        throw FormulaError(QStringLiteral("DateValue richiede un testo alla posizione %1").arg(n.position + 1),
                           n.position);
    }
    if (f == QLatin1String("totext") || f == QLatin1String("cstr")) {
        if (a.size() == 1)
            return toText(a[0]);
        if (isNumber(a[1]) && isNumber(a[0]))
            return formatNumber(a[0].toDouble(), int(a[1].toDouble()), true);
        return format(a[0], toText(a[1]));
    }
    if (f == QLatin1String("tonumber")) {
        // A number written by the program ("187", "8,5", "-1.234,5"), or a point as the decimal separator.
        if (isNull(a[0]) || isNumber(a[0]))
            return a[0];
        QString t = toText(a[0]).trimmed();
        if (t.isEmpty())
            return QVariant();
        if (t.contains(QLatin1Char(','))) {
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        }
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            throw FormulaError(QStringLiteral("Numero non valido '%1' alla posizione %2").arg(toText(a[0])).arg(n.position + 1),
                               n.position);
        return v;
    }
    if (f == QLatin1String("trim"))
        return toText(a[0]).trimmed();
    if (f == QLatin1String("uppercase") || f == QLatin1String("ucase"))
        return toText(a[0]).toUpper();
    if (f == QLatin1String("lowercase") || f == QLatin1String("lcase"))
        return toText(a[0]).toLower();
    if (f == QLatin1String("left"))
        return toText(a[0]).left(std::max(0, int(wantNumber(1))));
    throw FormulaError(QStringLiteral("Funzione sconosciuta %1").arg(f), n.position);
}

QVariant eval(const Node& n, const Scope& s)
{
    switch (n.kind) {
    case Kind::Literal:
        return n.value;
    case Kind::Field:
        return s.field(n.ref);
    case Kind::Parameter:
        return s.parameter(n.name);
    case Kind::Total:
        return s.total(n.name);
    case Kind::Named:
        return s.named(n.name);
    case Kind::Special:
        return s.special(n.name);
    case Kind::Not: {
        const QVariant v = truth(eval(*n.args[0], s), *n.args[0]);
        return v.isValid() ? QVariant(!v.toBool()) : QVariant();
    }
    case Kind::Negate: {
        const QVariant v = eval(*n.args[0], s);
        if (isNull(v))
            return QVariant();
        if (!value::isNumber(v))
            throw FormulaError(QStringLiteral("Atteso un numero alla posizione %1").arg(n.position + 1), n.position);
        if (value::isWhole(v))
            return -v.toLongLong();
        return -v.toDouble();
    }
    case Kind::Binary: {
        if (n.op == Op::And || n.op == Op::Or) {
            const bool isAnd = n.op == Op::And;
            const QVariant l = truth(eval(*n.args[0], s), *n.args[0]);
            // Short cut: false and ..., true or ...
            if (l.isValid() && l.toBool() != isAnd)
                return l;
            const QVariant r = truth(eval(*n.args[1], s), *n.args[1]);
            if (r.isValid() && r.toBool() != isAnd)
                return r;
            if (!l.isValid() || !r.isValid())
                return QVariant();
            return isAnd;
        }
        const QVariant l = eval(*n.args[0], s);
        const QVariant r = eval(*n.args[1], s);
        switch (n.op) {
        case Op::Eq:
        case Op::Ne:
        case Op::Lt:
        case Op::Gt:
        case Op::Le:
        case Op::Ge: {
            if (isNull(l) || isNull(r))
                return QVariant();
            int c = 0;
            try {
                c = value::compare(l, r);
            } catch (const FormulaError& e) {
                throw FormulaError(QStringLiteral("%1 alla posizione %2").arg(e.message()).arg(n.position + 1),
                                   n.position);
            }
            switch (n.op) {
            case Op::Eq:
                return c == 0;
            case Op::Ne:
                return c != 0;
            case Op::Lt:
                return c < 0;
            case Op::Gt:
                return c > 0;
            case Op::Le:
                return c <= 0;
            default:
                return c >= 0;
            }
        }
        default:
            return arithmetic(n.op, l, r, n);
        }
    }
    case Kind::Call:
        return call(n, s);
    }
    return QVariant();
}

void collect(const Node& n, std::vector<FieldRef>& fields, QStringList& params, QStringList& specials)
{
    if (n.kind == Kind::Field && std::find(fields.begin(), fields.end(), n.ref) == fields.end())
        fields.push_back(n.ref);
    if (n.kind == Kind::Parameter && !params.contains(n.name))
        params.push_back(n.name);
    if (n.kind == Kind::Special && !specials.contains(n.name))
        specials.push_back(n.name);
    for (const auto& a : n.args)
        collect(*a, fields, params, specials);
}

}  // namespace

Formula::Formula() = default;

Formula Formula::parse(const QString& text)
{
    Formula f;
    f.text_ = text;
    if (text.trimmed().isEmpty())
        return f;
    Lexer lexer(text);
    Parser parser(lexer.run());
    f.root_ = parser.run();
    return f;
}

QVariant Formula::evaluate(const Scope& scope) const
{
    if (!root_)
        return QVariant();
    return eval(*root_, scope);
}

bool Formula::test(const Scope& scope) const
{
    if (!root_)
        return true;
    const QVariant v = eval(*root_, scope);
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() != QMetaType::Bool)
        throw FormulaError(QStringLiteral("La formula non dà un valore logico: %1").arg(text_.trimmed()));
    return v.toBool();
}

std::vector<FieldRef> Formula::fields() const
{
    std::vector<FieldRef> f;
    QStringList p, s;
    if (root_)
        collect(*root_, f, p, s);
    return f;
}

QStringList Formula::parameters() const
{
    std::vector<FieldRef> f;
    QStringList p, s;
    if (root_)
        collect(*root_, f, p, s);
    return p;
}

bool Formula::usesSpecial(const QString& name) const
{
    std::vector<FieldRef> f;
    QStringList p, s;
    if (root_)
        collect(*root_, f, p, s);
    return s.contains(name.toLower());
}

}  // namespace report
