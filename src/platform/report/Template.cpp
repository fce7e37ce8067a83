/*
 * Turns the text of a report template into a Template, or throws a TemplateError at the first
 * thing it cannot accept. Template::load reads the file and hands its text to Template::parse,
 * which runs a TemplateParser for that one text. The parser goes through the text once: a section
 * header chooses the block and band being filled, and the lines after it go into that block or
 * band. Formulas are parsed on the way, so a syntax error is reported with the line being read.
 * What depends on the whole text, such as subreport names and group keys, is checked after the
 * last line. The lookups on the finished Template ignore letter case and are partly used by the
 * parser itself.
 */
#include "platform/report/Template.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace report {

// The base class gets a UTF-8 copy, so code that catches std::runtime_error and reads what() still
// sees the text; message() gives the QString unchanged.
TemplateError::TemplateError(const QString& message, int line)
    : std::runtime_error(message.toStdString()), message_(message), line_(line)
{
}

QString defaultFontFamily()
{
    return QStringLiteral("Liberation Sans");
}

QString fixedFontFamily()
{
    return QStringLiteral("Liberation Mono");
}

// Lower case lets names be compared without regard to how the template wrote them. The parser's
// join() calls this while the block is still being filled, so the answer then covers just the
// tables read so far.
QStringList ReportBlock::rowTables() const
{
    QStringList t;
    if (!table.isEmpty())
        t << table.toLower();
    for (const auto& j : joins)
        t << j.table.toLower();
    return t;
}

// The pointer goes into the subreports vector: it is good while the Template lives and that vector
// is not changed. An unknown name gives nullptr.
const ReportBlock* Template::subreport(const QString& n) const
{
    const int i = subreportIndex(n);
    return i < 0 ? nullptr : &subreports[size_t(i)];
}

// Blanks around n and letter case do not count, so " movimenti " finds "Movimenti". The parser
// relies on the same rule to refuse two subreports whose names differ in case alone.
int Template::subreportIndex(const QString& n) const
{
    for (size_t i = 0; i < subreports.size(); ++i) {
        if (subreports[i].name.compare(n.trimmed(), Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool Template::acceptsParameter(const QString& n) const
{
    for (const auto& p : parameters) {
        if (p.compare(n.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

// Reads one template, one time: run() moves the result out, so an instance cannot be used again.
// Between lines its state is the block being filled (block_), the band being filled (band_) and
// the line number for messages (line_).
class TemplateParser {
public:
    TemplateParser(const QString& text, const QString& name) : text_(text), name_(name) {}

    // Joins continued lines, drops blank lines and comments, and sends each remaining line to
    // section(), bandLine() or blockSetting(). The checks that need the complete template follow
    // in finish().
    Template run()
    {
        t_.name = name_;
        // Defaults go in before the first line is read, so a template that names no font still has
        // one. As block_ starts on the main report, settings written before any section header
        // belong to it.
        t_.main.font.family = defaultFontFamily();
        t_.main.font.size = 10;
        block_ = &t_.main;
        QStringList lines = text_.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            // Set before continuation lines are joined, so a message about a joined line names the
            // line where it begins.
            line_ = i + 1;
            QString l = lines[i];
            // Windows line ends leave a carriage return after the split. It has to go before the
            // test for a trailing backslash, which would otherwise not be the last character.
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            // A byte order mark is not a blank, so trimmed() would keep it and a first line
            // starting with "[" or "#" would not be recognised.
            if (i == 0 && l.startsWith(QChar(0xFEFF)))
                l.remove(0, 1);
            // A backslash at the end continues the line on the next one.
            while (l.endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
                l.chop(1);
                // Moving i here keeps the outer loop from reading the joined line again. The loop
                // goes on while the joined text still ends in a backslash; on the last line of the
                // text there is nothing to join and the backslash stays as it is.
                QString next = lines[++i];
                if (next.endsWith(QLatin1Char('\r')))
                    next.chop(1);
                l += QLatin1Char(' ') + next.trimmed();
            }
            // Comments are recognised after joining, so a comment that ends in a backslash takes
            // the next line with it.
            const QString s = l.trimmed();
            if (s.isEmpty() || s.startsWith(QLatin1Char('#')) || s.startsWith(QLatin1Char(';')))
                continue;
            // Once a band is open, plain lines belong to it until the next header. In the main
            // report a further [report] leads back to the block settings; a subreport has no such
            // way back, so its settings must come before its first band.
            if (s.startsWith(QLatin1Char('[')))
                section(s);
            else if (band_)
                bandLine(s);
            else
                blockSetting(s);
        }
        // Runs after the whole text is read because a band may name a subreport that is declared
        // further down.
        finish(t_.main);
        for (auto& b : t_.subreports)
            finish(b);
        return std::move(t_);
    }

private:
    // Each parse error ends here and leaves the parser by exception, so callers can go on as if
    // the tested condition held. The name is left out of the message when parse() was given none.
    [[noreturn]] void fail(const QString& what) const
    {
        const QString where = name_.isEmpty() ? QStringLiteral("riga %1").arg(line_)
                                              : QStringLiteral("%1, riga %2").arg(name_).arg(line_);
        // The two-argument form of arg() fills both places in one pass, so a "%1" inside the
        // quoted template text is not taken for a placeholder.
        throw TemplateError(QStringLiteral("Modello di stampa non valido (%1): %2").arg(where, what), line_);
    }

    // Turns a FormulaError into a TemplateError, which adds the file name and line that the
    // formula parser does not know. No return is needed after the catch because fail() is
    // [[noreturn]].
    Formula formula(const QString& text)
    {
        try {
            return Formula::parse(text);
        } catch (const FormulaError& e) {
            fail(e.message());
        }
    }

    double number(const QString& text, const char* what)
    {
        QString t = text.trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("%1 non è un numero: '%2'").arg(QLatin1String(what), text));
        return v;
    }

    // Moves block_ and band_ to what the header names. Blanks inside the brackets are first
    // reduced to single ones, which the fixed names and the group pattern depend on.
    void section(const QString& s)
    {
        if (!s.endsWith(QLatin1Char(']')))
            fail(QStringLiteral("sezione non chiusa: %1").arg(s));
        const QString inner = s.mid(1, s.size() - 2).simplified();
        const QString lower = inner.toLower();
        // Cleared before anything is added to the subreports or groups, since growing those
        // vectors can move the band it points to. For [report] and [subreport ...] it stays null,
        // so the lines that follow are read as block settings.
        band_ = nullptr;
        if (lower == QLatin1String("report")) {
            // The main report cannot be reopened after a subreport. A subreport therefore copies
            // the main font when that font can no longer change.
            if (block_ != &t_.main)
                fail(QStringLiteral("[report] deve venire prima dei sottoreport"));
            return;
        }
        if (lower.startsWith(QLatin1String("subreport "))) {
            // Cut from inner and not from the lower-case copy, so the name keeps its spelling; the
            // prefix "subreport " is 10 characters long.
            const QString name = inner.mid(10).trimmed();
            if (name.isEmpty() || name.contains(QLatin1Char(' ')))
                fail(QStringLiteral("nome del sottoreport non valido: %1").arg(name));
            if (t_.subreportIndex(name) >= 0)
                fail(QStringLiteral("sottoreport ripetuto: %1").arg(name));
            ReportBlock b;
            b.name = name;
            // The subreport starts with the main report's font and size; its own "font" and "size"
            // lines then replace them.
            b.font = t_.main.font;
            t_.subreports.push_back(std::move(b));
            block_ = &t_.subreports.back();
            return;
        }
        static const QRegularExpression groupRe(QStringLiteral("^group (header|footer)(?: (\\d+))?$"));
        const auto m = groupRe.match(lower);
        if (m.hasMatch()) {
            // "[group header]" without a number means level 1. A number too large for int makes
            // toInt() return 0, so the range check refuses it too.
            const int level = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
            if (level < 1 || level > 9)
                fail(QStringLiteral("livello di gruppo non valido: %1").arg(level));
            // Adds the levels up to the one named, without keys. "[group footer 3]" in a block
            // with no groups makes levels 1 to 3; blockSetting() fills in their keys and finish()
            // refuses any level left without one.
            while (int(pendingGroups().size()) < level)
                pendingGroups().emplace_back();
            GroupDef& g = pendingGroups()[size_t(level - 1)];
            band_ = m.captured(1) == QLatin1String("header") ? &g.header : &g.footer;
        } else if (lower == QLatin1String("report header")) {
            band_ = &block_->reportHeader;
        } else if (lower == QLatin1String("page header")) {
            band_ = &block_->pageHeader;
        } else if (lower == QLatin1String("detail")) {
            band_ = &block_->detail;
        } else if (lower == QLatin1String("page footer")) {
            band_ = &block_->pageFooter;
        } else if (lower == QLatin1String("report footer")) {
            band_ = &block_->reportFooter;
        } else {
            fail(QStringLiteral("sezione sconosciuta [%1]").arg(inner));
        }
        // The branches above accept page bands for any block, so they are refused here by
        // comparing addresses.
        if (block_ != &t_.main && (band_ == &block_->pageHeader || band_ == &block_->pageFooter))
            fail(QStringLiteral("un sottoreport non ha intestazione né piè di pagina"));
        // The present flag also serves to find repeats: a second header for the same band is an
        // error and does not add to the first.
        if (band_->present)
            fail(QStringLiteral("sezione ripetuta [%1]").arg(inner));
        band_->present = true;
    }

    std::vector<GroupDef>& pendingGroups() { return block_->groups; }

    // Splits at the first "=", so the value may hold more of them: "filter = {A.x} = 1" gives the
    // key "filter" and the value "{A.x} = 1". False means there is no "=" or nothing before it; an
    // empty value is accepted here and left to the caller.
    static bool splitSetting(const QString& s, QString& key, QString& value)
    {
        const qsizetype eq = s.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return false;
        // Single blanks inside the key let blockSetting() test for the prefixes "total " and
        // "formula " however the line was spaced.
        key = s.left(eq).simplified();
        value = s.mid(eq + 1).trimmed();
        return true;
    }

    // Reads one "name = value" line for block_. Page, title and parameters are kept in the
    // Template and not in a block, so mainOnly() refuses them in a subreport.
    void blockSetting(const QString& s)
    {
        QString key, value;
        if (!splitSetting(s, key, value))
            fail(QStringLiteral("atteso 'nome = valore': %1").arg(s));
        const QString k = key.toLower();
        const bool isMain = block_ == &t_.main;
        auto mainOnly = [&] {
            if (!isMain)
                fail(QStringLiteral("'%1' vale solo per il report principale").arg(key));
        };
        if (k == QLatin1String("title")) {
            mainOnly();
            t_.title = value;
        } else if (k == QLatin1String("page")) {
            mainOnly();
            pageSize(value);
        } else if (k == QLatin1String("orientation")) {
            mainOnly();
            const QString v = value.toLower();
            if (v == QLatin1String("portrait") || v == QLatin1String("verticale"))
                t_.page.landscape = false;
            else if (v == QLatin1String("landscape") || v == QLatin1String("orizzontale"))
                t_.page.landscape = true;
            else
                fail(QStringLiteral("orientamento sconosciuto: %1").arg(value));
        } else if (k == QLatin1String("margins")) {
            mainOnly();
            const QStringList p = value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
            std::vector<double> v;
            for (const auto& x : p)
                v.push_back(number(x, "margine"));
            // One number serves all four sides. Two are horizontal then vertical: "10 12" gives
            // left and right 10, top and bottom 12. Any other count but four, zero included, is an
            // error.
            if (v.size() == 1)
                v = {v[0], v[0], v[0], v[0]};
            else if (v.size() == 2)
                v = {v[0], v[0], v[1], v[1]};
            if (v.size() != 4)
                fail(QStringLiteral("margini: attesi 1, 2 o 4 numeri"));
            t_.page.left = v[0];
            t_.page.right = v[1];
            t_.page.top = v[2];
            t_.page.bottom = v[3];
        } else if (k == QLatin1String("font")) {
            block_->font.family = unquote(value);
            if (isMain) {
                for (auto& b : t_.subreports)
                    b.font.family = block_->font.family;
            }
        } else if (k == QLatin1String("size")) {
            block_->font.size = number(value, "dimensione");
            if (block_->font.size <= 0)
                fail(QStringLiteral("dimensione del carattere non valida"));
        } else if (k == QLatin1String("parameters")) {
            mainOnly();
            for (const auto& p : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                // Names are added to those of earlier "parameters" lines. "Dal,,Al" passes because
                // empty parts are skipped, but "Dal, ,Al" fails: its middle part is a blank that
                // becomes empty after trimming.
                const QString n = p.trimmed();
                if (n.isEmpty() || n.contains(QLatin1Char(' ')) || n.contains(QLatin1Char(';')))
                    fail(QStringLiteral("nome di parametro non valido: %1").arg(n));
                t_.parameters << n;
            }
        } else if (k == QLatin1String("table")) {
            if (value.isEmpty() || value.contains(QLatin1Char(' ')))
                fail(QStringLiteral("nome di tabella non valido: %1").arg(value));
            block_->table = value;
        } else if (k == QLatin1String("join")) {
            join(value);
        } else if (k == QLatin1String("filter")) {
            block_->filter = formula(value);
        } else if (k == QLatin1String("order")) {
            block_->order = sortFields(value);
        } else if (k == QLatin1String("group")) {
            // Group keys fill the levels in order; their bands may come before or after.
            size_t level = 0;
            // Looks for the first level without a key. If [group header 2] came first there are
            // two such levels, and the next two "group" lines fill level 1 and then level 2. With
            // no free level a new one is added.
            while (level < block_->groups.size() && !block_->groups[level].key.isEmpty())
                ++level;
            if (level >= block_->groups.size())
                block_->groups.emplace_back();
            block_->groups[level].key = formula(value);
            if (block_->groups[level].key.isEmpty())
                fail(QStringLiteral("gruppo senza formula"));
        } else if (k.startsWith(QLatin1String("total "))) {
            total(key.mid(6).trimmed(), value);
        } else if (k.startsWith(QLatin1String("formula "))) {
            const QString n = key.mid(8).trimmed().toLower();
            if (n.isEmpty() || n.contains(QLatin1Char(' ')))
                fail(QStringLiteral("nome di formula non valido"));
            block_->formulas.emplace_back(n, formula(value));
        } else {
            fail(QStringLiteral("impostazione sconosciuta '%1'").arg(key));
        }
    }

    // Tries the named sizes, then "width x height" in millimetres. Both paths set autoHeight, so a
    // later "page" line fully replaces an earlier one.
    void pageSize(const QString& value)
    {
        const QString v = value.trimmed().toLower();
        struct Named {
            const char* name;
            double w, h;
        };
        static const Named named[] = {{"a4", 210, 297}, {"a5", 148, 210}, {"a3", 297, 420}, {"a6", 105, 148},
                                      {"letter", 215.9, 279.4}, {"legal", 215.9, 355.6}};
        for (const auto& n : named) {
            if (v == QLatin1String(n.name)) {
                t_.page.size = QSizeF(n.w, n.h);
                t_.page.autoHeight = false;
                return;
            }
        }
        const QStringList p = v.split(QLatin1Char('x'));
        if (p.size() != 2)
            fail(QStringLiteral("formato di pagina sconosciuto: %1").arg(value));
        const double w = number(p[0], "larghezza");
        if (p[1].trimmed() == QLatin1String("auto")) {
            // "80xauto" gives width 80 and height 0 with autoHeight on. The final check therefore
            // asks for a positive height just when autoHeight is off.
            t_.page.size = QSizeF(w, 0);
            t_.page.autoHeight = true;
        } else {
            t_.page.size = QSizeF(w, number(p[1], "altezza"));
            t_.page.autoHeight = false;
        }
        if (w <= 0 || (!t_.page.autoHeight && t_.page.size.height() <= 0))
            fail(QStringLiteral("formato di pagina non valido: %1").arg(value));
    }

    // Takes off the outer quotes and turns each doubled quote into one; text that is not quoted at
    // both ends comes back as it is.
    static QString unquote(const QString& v)
    {
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            return v.mid(1, v.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return v;
    }

    // Reads "table on condition" and stores the condition as two fields, left from a table already
    // in the block and right from the joined one. It tests against the tables known so far, so
    // "table =" and earlier joins must come before a join that uses them.
    void join(const QString& value)
    {
        static const QRegularExpression onRe(QStringLiteral("\\s+on\\s+"),
                                             QRegularExpression::CaseInsensitiveOption);
        const auto m = onRe.match(value);
        if (!m.hasMatch())
            fail(QStringLiteral("join: atteso 'Tabella on {A.x} = {Tabella.y}'"));
        Join j;
        j.table = value.left(m.capturedStart()).trimmed();
        const Formula cond = formula(value.mid(m.capturedEnd()));
        // Only a plain equality between two fields is accepted. The tests run left to right, so
        // args is looked at only after the node is known to be a binary "=".
        const FormulaNode* n = cond.root();
        if (!n || n->kind != FormulaNode::Kind::Binary || n->op != FormulaNode::Op::Eq
            || n->args[0]->kind != FormulaNode::Kind::Field || n->args[1]->kind != FormulaNode::Kind::Field)
            fail(QStringLiteral("join: la condizione deve essere {A.x} = {Tabella.y}"));
        FieldRef a = n->args[0]->ref, b = n->args[1]->ref;
        const QString jt = j.table.toLower();
        // The sides may be written in either order: for "B on {B.Id} = {A.Rif}" the swap makes a
        // the field of A and b the field of B. If both sides name B the swap changes nothing, and
        // the next test refuses it because a is still in B.
        if (a.table == jt)
            std::swap(a, b);
        if (b.table != jt || a.table == jt)
            fail(QStringLiteral("join: un lato deve essere un campo di %1").arg(j.table));
        if (!block_->rowTables().contains(a.table))
            fail(QStringLiteral("join: la tabella %1 non è tra quelle del report").arg(a.table));
        // A table may appear once in a block, so a table name is enough to tell which row a field
        // comes from.
        if (block_->rowTables().contains(jt))
            fail(QStringLiteral("join: tabella ripetuta %1").arg(j.table));
        j.left = a;
        j.right = b;
        block_->joins.push_back(j);
    }

    // Reads a comma-separated list: "-{T.A}, {T.B}" sorts by A descending, then by B ascending.
    // The sign is removed before the rest is parsed, because the result must be a bare field and
    // not an expression.
    std::vector<SortField> sortFields(const QString& value)
    {
        std::vector<SortField> out;
        for (const auto& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QString p = part.trimmed();
            SortField f;
            if (p.startsWith(QLatin1Char('+')) || p.startsWith(QLatin1Char('-'))) {
                f.descending = p.startsWith(QLatin1Char('-'));
                p = p.mid(1).trimmed();
            }
            const Formula fm = formula(p);
            if (!fm.root() || fm.root()->kind != FormulaNode::Kind::Field)
                fail(QStringLiteral("ordinamento: atteso un campo: %1").arg(part));
            f.field = fm.root()->ref;
            out.push_back(f);
        }
        return out;
    }

    // Takes the value apart from its end: "sum {T.A} per group" first loses "per group", then
    // "sum" is split off and {T.A} is left as the formula. "count per group" leaves no formula,
    // which is allowed for count alone.
    void total(const QString& name, QString value)
    {
        TotalDef t;
        t.name = name.toLower();
        if (t.name.isEmpty() || t.name.contains(QLatin1Char(' ')))
            fail(QStringLiteral("nome di totale non valido"));
        static const QRegularExpression perGroup(QStringLiteral("\\s+per\\s+group$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const auto m = perGroup.match(value);
        if (m.hasMatch()) {
            t.perGroup = true;
            value = value.left(m.capturedStart());
        }
        const qsizetype sp = value.indexOf(QLatin1Char(' '));
        const QString kind = (sp < 0 ? value : value.left(sp)).toLower();
        const QString expr = sp < 0 ? QString() : value.mid(sp + 1);
        if (kind == QLatin1String("sum"))
            t.kind = TotalDef::Kind::Sum;
        else if (kind == QLatin1String("count"))
            t.kind = TotalDef::Kind::Count;
        else if (kind == QLatin1String("min"))
            t.kind = TotalDef::Kind::Min;
        else if (kind == QLatin1String("max"))
            t.kind = TotalDef::Kind::Max;
        else
            fail(QStringLiteral("totale: atteso sum, count, min o max"));
        t.expr = formula(expr);
        if (t.expr.isEmpty() && t.kind != TotalDef::Kind::Count)
            fail(QStringLiteral("totale senza formula"));
        // The name is already in lower case, as are the stored ones, so a plain comparison also
        // finds repeats that differ in case.
        for (const auto& o : block_->totals) {
            if (o.name == t.name)
                fail(QStringLiteral("totale ripetuto: %1").arg(name));
        }
        block_->totals.push_back(t);
    }

    void bandLine(const QString& s)
    {
        // The first word ends at a blank or a colon, so "text: 'A'" is recognised as well.
        // Elements are tried before settings because their attributes contain "=": "text x=0"
        // would otherwise be split into the key "text x" and the value "0".
        const qsizetype sp = s.indexOf(QRegularExpression(QStringLiteral("[\\s:]")));
        const QString word = (sp < 0 ? s : s.left(sp)).toLower();
        static const QStringList kinds = {QStringLiteral("text"), QStringLiteral("line"), QStringLiteral("box"),
                                          QStringLiteral("image"), QStringLiteral("subreport")};
        if (kinds.contains(word)) {
            // The rest starts with the blank or colon itself, since element() needs to see the
            // colon that begins the value.
            element(word, sp < 0 ? QString() : s.mid(sp));
            return;
        }
        QString key, value;
        if (!splitSetting(s, key, value))
            fail(QStringLiteral("riga non riconosciuta: %1").arg(s));
        const QString k = key.toLower();
        if (k == QLatin1String("height")) {
            band_->height = number(value, "altezza");
        } else if (k == QLatin1String("visible")) {
            band_->visible = formula(value);
        } else if (k == QLatin1String("newpage")) {
            // The two flags are separate, so a band can have one "newpage" line for before and
            // another for after.
            const QString v = value.toLower();
            if (v == QLatin1String("before"))
                band_->newPageBefore = true;
            else if (v == QLatin1String("after"))
                band_->newPageAfter = true;
            else
                fail(QStringLiteral("newpage: atteso before o after"));
        } else {
            fail(QStringLiteral("impostazione sconosciuta '%1'").arg(key));
        }
    }

    // Reads attributes from left to right up to the first ":" that is not part of an attribute
    // value, and takes all that follows as the element's value. It then checks what the kind
    // requires, fills in the sizes and adds the element to band_.
    void element(const QString& kind, const QString& rest)
    {
        Element e;
        e.line = line_;
        e.kind = kind == QLatin1String("text")        ? Element::Kind::Text
                 : kind == QLatin1String("line")      ? Element::Kind::Line
                 : kind == QLatin1String("box")       ? Element::Kind::Box
                 : kind == QLatin1String("image")     ? Element::Kind::Image
                                                      : Element::Kind::Subreport;
        // This mark differs from -1, which "w=*" stores. It lets the code below tell a missing
        // size from one that was written; -2 is exact in a double, so comparing with == works.
        e.w = -2;  // not given
        e.h = -2;
        QString expr;
        bool hasExpr = false;
        qsizetype i = 0;
        const qsizetype n = rest.size();
        while (i < n) {
            while (i < n && rest[i].isSpace())
                ++i;
            if (i >= n)
                break;
            if (rest[i] == QLatin1Char(':')) {
                // Taken whole to the end of the line, so the formula may contain blanks, quotes
                // and further colons.
                expr = rest.mid(i + 1).trimmed();
                hasExpr = true;
                break;
            }
            qsizetype j = i;
            // A name also ends at a colon, so "bold: 'A'" needs no blank before it.
            while (j < n && !rest[j].isSpace() && rest[j] != QLatin1Char('=') && rest[j] != QLatin1Char(':'))
                ++j;
            const QString name = rest.mid(i, j - i).toLower();
            QString value;
            bool hasValue = false;
            if (j < n && rest[j] == QLatin1Char('=')) {
                hasValue = true;
                ++j;
                if (j < n && rest[j] == QLatin1Char('"')) {
                    ++j;
                    for (;;) {
                        if (j >= n)
                            fail(QStringLiteral("virgolette non chiuse"));
                        // A doubled quote stands for one quote and the value goes on; a single one
                        // ends it. So "{T.A} = ""SI""" yields {T.A} = "SI".
                        if (rest[j] == QLatin1Char('"')) {
                            if (j + 1 < n && rest[j + 1] == QLatin1Char('"')) {
                                value += QLatin1Char('"');
                                j += 2;
                                continue;
                            }
                            ++j;
                            break;
                        }
                        value += rest[j++];
                    }
                } else {
                    // An unquoted value runs to the next blank and may contain a colon. After one,
                    // the ":" that starts the element's value needs a blank before it: in "h=6:
                    // 'A'" the value of h would be "6:", which is not a number.
                    const qsizetype start = j;
                    while (j < n && !rest[j].isSpace())
                        ++j;
                    value = rest.mid(start, j - start);
                }
            }
            attribute(e, name, value, hasValue);
            i = j;
        }
        switch (e.kind) {
        case Element::Kind::Text:
        case Element::Kind::Image:
            if (!hasExpr || expr.isEmpty())
                fail(QStringLiteral("manca il valore dopo ':'"));
            e.value = formula(expr);
            break;
        case Element::Kind::Subreport:
            if (!hasExpr || expr.isEmpty())
                fail(QStringLiteral("manca il nome del sottoreport dopo ':'"));
            // Kept as a name only, because the subreport may not be declared yet; finish() looks
            // it up.
            e.subreport = expr;
            break;
        default:
            if (hasExpr)
                fail(QStringLiteral("%1 non ha valore").arg(kind));
        }
        // Sizes: text and subreport reach the margin unless told, a text is one line high.
        if (e.w == -2)
            e.w = (e.kind == Element::Kind::Line && e.h > 0) ? 0 : -1;
        if (e.h == -2)
            e.h = e.kind == Element::Kind::Line ? 0 : -1;
        // Boxes and images have no text to take a height from. A missing h has become -1 by now,
        // so this test catches it along with zero and negative values.
        if ((e.kind == Element::Kind::Box || e.kind == Element::Kind::Image) && e.h <= 0)
            fail(QStringLiteral("%1: serve l'altezza h").arg(kind));
        band_->elements.push_back(std::move(e));
    }

    // Stores one attribute in e. The name arrives in lower case; hasValue tells "bold" from
    // "bold=...", so need() checks that an "=" was written, not that text follows it.
    void attribute(Element& e, const QString& name, const QString& value, bool hasValue)
    {
        auto need = [&] {
            if (!hasValue)
                fail(QStringLiteral("%1: manca il valore").arg(name));
        };
        // A bare name or a yes/no word sets the constant; other text is parsed as a formula into
        // cond and leaves the constant unset.
        auto flag = [&](std::optional<bool>& constant, Formula& cond) {
            if (!hasValue) {
                constant = true;
                return;
            }
            const QString v = value.trimmed().toLower();
            if (v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("si"))
                constant = true;
            else if (v == QLatin1String("false") || v == QLatin1String("no"))
                constant = false;
            else
                cond = formula(value);
        };
        if (name == QLatin1String("x")) {
            need();
            e.x = number(value, "x");
        } else if (name == QLatin1String("y")) {
            need();
            e.y = number(value, "y");
        } else if (name == QLatin1String("w")) {
            need();
            e.w = value.trimmed() == QLatin1String("*") ? -1 : number(value, "w");
        } else if (name == QLatin1String("h")) {
            need();
            e.h = number(value, "h");
        } else if (name == QLatin1String("font")) {
            need();
            e.font.family = value;
        } else if (name == QLatin1String("size")) {
            need();
            e.font.size = number(value, "size");
        } else if (name == QLatin1String("bold")) {
            flag(e.font.bold, e.boldIf);
        } else if (name == QLatin1String("italic")) {
            flag(e.font.italic, e.italicIf);
        } else if (name == QLatin1String("underline")) {
            // Underline has no conditional form, so flag() gets a temporary formula, and a value
            // that ends up there is refused.
            Formula unused;
            flag(e.font.underline, unused);
            if (!unused.isEmpty())
                fail(QStringLiteral("underline: atteso true o false"));
        } else if (name == QLatin1String("align")) {
            need();
            const QString v = value.toLower();
            if (v == QLatin1String("left"))
                e.align = Qt::AlignLeft;
            else if (v == QLatin1String("right"))
                e.align = Qt::AlignRight;
            else if (v == QLatin1String("center"))
                e.align = Qt::AlignHCenter;
            else
                fail(QStringLiteral("align: atteso left, center o right"));
        } else if (name == QLatin1String("grow")) {
            e.grow = !hasValue || value.toLower() == QLatin1String("true");
        } else if (name == QLatin1String("format")) {
            need();
            e.format = value;
        } else if (name == QLatin1String("visible")) {
            need();
            e.visible = formula(value);
        } else if (name == QLatin1String("pen")) {
            need();
            e.pen = number(value, "pen");
        } else if (name == QLatin1String("color") || name == QLatin1String("fill")) {
            need();
            // Accepts colour names such as "red" as well as "#rrggbb". The validity check matters
            // most for fill, where an invalid colour means no fill and a misspelt one would go
            // unnoticed.
            const QColor c = QColor::fromString(value);
            if (!c.isValid())
                fail(QStringLiteral("colore non valido: %1").arg(value));
            (name == QLatin1String("color") ? e.color : e.fill) = c;
        } else {
            fail(QStringLiteral("attributo sconosciuto '%1'").arg(name));
        }
    }

    // Checks what could not be judged line by line: each group level has a key, each subreport
    // element names a declared subreport, and a subreport has a table. The main report may go
    // without a table.
    void finish(ReportBlock& b)
    {
        for (size_t i = 0; i < b.groups.size(); ++i) {
            if (b.groups[i].key.isEmpty())
                fail(QStringLiteral("%1: il gruppo %2 ha sezioni ma nessuna riga 'group ='")
                         .arg(b.name.isEmpty() ? QStringLiteral("report") : b.name)
                         .arg(i + 1));
        }
        auto check = [&](const Band& band) {
            for (const auto& e : band.elements) {
                if (e.kind == Element::Kind::Subreport) {
                    // The text has been read to its end, so the line stored with the element is
                    // put back for fail() to report.
                    line_ = e.line;
                    // A non-empty block name marks a subreport, so subreports go one level deep
                    // and cannot call one another.
                    if (!b.name.isEmpty())
                        fail(QStringLiteral("un sottoreport non può contenerne un altro"));
                    if (t_.subreportIndex(e.subreport) < 0)
                        fail(QStringLiteral("sottoreport sconosciuto: %1").arg(e.subreport));
                }
            }
        };
        for (const Band* band : {&b.reportHeader, &b.pageHeader, &b.detail, &b.pageFooter, &b.reportFooter})
            check(*band);
        for (const auto& g : b.groups) {
            check(g.header);
            check(g.footer);
        }
        if (!b.name.isEmpty() && b.table.isEmpty()) {
            // A missing setting has no line of its own, so the error carries 0, the same value
            // TemplateError uses by default.
            line_ = 0;
            fail(QStringLiteral("il sottoreport %1 non ha 'table ='").arg(b.name));
        }
    }

    // A reference, not a copy: the text must outlive the parser, as it does in Template::parse.
    const QString& text_;
    QString name_;
    Template t_;
    // Points to t_.main or to the last subreport. Adding a subreport can move the earlier ones, so
    // section() sets it again right after each push_back.
    ReportBlock* block_ = nullptr;
    // Null while block settings are read. It may point into the block's groups vector, which
    // blockSetting() can enlarge; that is sound because blockSetting() runs only while this is
    // null.
    Band* band_ = nullptr;
    int line_ = 0;
};

}  // namespace

Template Template::parse(const QString& text, const QString& name)
{
    TemplateParser p(text, name);
    return p.run();
}

// The name passed to parse() has no folder, so messages stay short. Without the Text flag carriage
// returns are still in the data, and the parser removes them.
Template Template::load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw TemplateError(QStringLiteral("Impossibile aprire il modello di stampa \"%1\"").arg(path));
    const QString text = QString::fromUtf8(f.readAll());
    Template t = parse(text, QFileInfo(path).fileName());
    // Set here because parse() knows only the text; a Template made by parse() directly has an
    // empty folder.
    t.folder = QFileInfo(path).absolutePath();
    return t;
}

}  // namespace report
