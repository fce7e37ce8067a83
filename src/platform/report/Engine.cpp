/*
 * Turns a report template and a print's input into pages of positioned items, in two calls:
 * readData fetches the tables, layout places them. Both build the same plans, one for the main
 * report and one per subreport, so a table stored under a key by the first is found under that key
 * by the second. Formulas are evaluated through scopes that point at one row and climb to the
 * enclosing block. Layout joins, selects and sorts the rows, computes the totals, then measures
 * each band and puts it at a running height, breaking pages. Plans need their table pointers
 * filled in before rows are joined.
 */
#include "platform/report/Engine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

namespace report {

// ---------------------------------------------------------------- small helpers

std::vector<SortField> parseSortFields(const QStringList& fields)
{
    // Blank entries are skipped and the order of the list is kept, the first field being the
    // strongest when rows are compared.
    std::vector<SortField> out;
    for (const auto& raw : fields) {
        QString s = raw.trimmed();
        if (s.isEmpty())
            continue;
        SortField f;
        // The sign is taken off before the parse, so that what is left can be a bare field:
        // "-Data" and "- Data" both give Data descending, "+Data" gives it ascending.
        if (s.startsWith(QLatin1Char('+')) || s.startsWith(QLatin1Char('-'))) {
            f.descending = s.startsWith(QLatin1Char('-'));
            s = s.mid(1).trimmed();
        }
        const Formula fm = Formula::parse(s);
        // A lone field parses to a single Field node. An expression has another kind of root and
        // is refused, with the entry quoted as it was written, sign included.
        if (!fm.root() || fm.root()->kind != FormulaNode::Kind::Field)
            throw FormulaError(QStringLiteral("Campo di ordinamento non valido: %1").arg(raw));
        f.field = fm.root()->ref;
        out.push_back(f);
    }
    return out;
}

// Gives null for a key that was not stored. The pointer stays owned by this object and may dangle
// once put replaces the table under the same key.
const Table* ReportData::table(const QString& key) const
{
    const auto it = tables_.find(key);
    return it == tables_.end() ? nullptr : it->second.get();
}

// Takes the table over and replaces an earlier one of the same key. It is indexed while still
// modifiable, since from here on it is held as const.
void ReportData::put(const QString& key, Table t)
{
    t.index();
    tables_[key] = std::make_shared<const Table>(std::move(t));
}

// The "*:" prefix keeps these keys apart from those of blockKey, which begin with a number: a
// table Ditta becomes "*:ditta".
QString ReportData::globalKey(const QString& table)
{
    return QStringLiteral("*:") + table.toLower();
}

// The same table may be read for several blocks, each time narrowed differently, so the block's
// position is part of the key: Righe of the main report is "-1:righe", of the first subreport
// "0:righe".
QString ReportData::blockKey(int position, const QString& table)
{
    return QString::number(position) + QLatin1Char(':') + table.toLower();
}

namespace {

// Compared exactly with the names formulas ask for, without folding the case, so these must stay
// in lower case.
const QString kPageNumber = QStringLiteral("pagenumber");
const QString kTotalPages = QStringLiteral("totalpagecount");

// Two forms count as null: an invalid variant, which the scopes return for a missing row, and a
// valid one holding a null of its type.
bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A total order for sorting and grouping that never throws: Null first, then by kind.
int safeCompare(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal, and null against 5 gives -1. Callers negate the result for a descending
    // field, which puts the nulls last there.
    const bool na = isNull(a), nb = isNull(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    try {
        return value::compare(a, b);
    } catch (const FormulaError&) {
        // Values that cannot be compared are ordered by type number. Two such values of one type
        // come out equal, so grouping takes them as the same key.
        const int ta = a.typeId(), tb = b.typeId();
        return ta < tb ? -1 : (ta > tb ? 1 : 0);
    }
}

// Visits a node before its arguments, and nothing for a formula without a root. The callback may
// throw to end the walk, as checkFields does.
void walkFormula(const Formula& f, const std::function<void(const FormulaNode&)>& fn)
{
    // Held in a std::function so that the lambda can call itself by name.
    std::function<void(const FormulaNode&)> rec = [&](const FormulaNode& n) {
        fn(n);
        for (const auto& a : n.args)
            rec(*a);
    };
    if (f.root())
        rec(*f.root());
}

// Every formula of a block, with what it is for (for messages).
void blockFormulas(const ReportBlock& b, const std::function<void(const Formula&, const QString&)>& fn,
                   const Band* skip = nullptr)
{
    // Empty formulas are handed over too, and so are those of bands not present in the template,
    // so the callback has to cope with a formula that has no root.
    fn(b.filter, QStringLiteral("filtro del modello"));
    for (const auto& g : b.groups)
        fn(g.key, QStringLiteral("gruppo"));
    for (const auto& t : b.totals)
        fn(t.expr, QStringLiteral("totale ") + t.name);
    for (const auto& [name, f] : b.formulas)
        fn(f, QStringLiteral("formula ") + name);
    auto band = [&](const Band& band) {
        // Matched by address: skip has to point to the block's own band, since a copy with the
        // same content would not be left out. Its elements are skipped along with its visibility.
        if (&band == skip)
            return;
        fn(band.visible, QStringLiteral("visibilità della sezione"));
        for (const auto& e : band.elements) {
            const QString where = QStringLiteral("riga %1 del modello").arg(e.line);
            fn(e.value, where);
            fn(e.visible, where);
            fn(e.boldIf, where);
            fn(e.italicIf, where);
        }
    };
    for (const Band* bd : {&b.reportHeader, &b.pageHeader, &b.detail, &b.pageFooter, &b.reportFooter})
        band(*bd);
    for (const auto& g : b.groups) {
        band(g.header);
        band(g.footer);
    }
}

// ---------------------------------------------------------------- blocks and rows

// One row of a block: a row of its table and of each joined one (null where
// a join found none). Held inline: a print of many rows makes no allocation
// per row for it.
struct Row {
    // Indexed like BlockPlan::tables, with the block's own table at 0. The pointers lead into rows
    // owned by the ReportData, which has to outlive them. Four parts fit inline, that is a table
    // and three joins.
    QVarLengthArray<const QVector<QVariant>*, 4> parts;
    explicit Row(size_t n = 0) : parts(qsizetype(n), nullptr) {}
};

// A template block together with what this print chose for it. makePlans builds it with null table
// pointers, and readData or layout fills them. Its pointers lead into the template, which must
// outlive the plan and stay unchanged.
struct BlockPlan {
    const ReportBlock* block = nullptr;
    int position = -1;  // -1: the main report
    const BlockPlan* parent = nullptr;
    QStringList tables;  // lower case: the table, then the joined ones
    std::vector<const Table*> data;  // filled once the rows are read
    Formula selection;   // the print's selection for this block
    std::vector<SortField> order;
    // Gives the place of a total in the block's list, which is also its place in the value lists
    // that a scope's totals points to.
    QHash<QString, int> totalIndex;  // lower name
    QHash<QString, const Formula*> named;

    // Expects the name in lower case and gives -1 when the block has no such table.
    int partOf(const QString& table) const { return int(tables.indexOf(table)); }

    // Where a field of the formulas stands in the rows (part and column; -1
    // and -1 when not in this block), found once the tables are read rather
    // than on every row. A template names few fields: a short list.
    struct Place {
        // The key is the address of the reference inside its formula or sort field, not its text,
        // so two mentions of one field get an entry each.
        const FieldRef* ref;
        int part;
        int col;
    };
    // Filled during evaluation, through the const plan that a scope holds, hence mutable. Two
    // threads must not evaluate over one plan at the same time.
    mutable std::vector<Place> places;
};

class RunContext;

// What a formula sees at one moment: a row, its totals and, through parent, the row of the
// enclosing block. It is cheap to copy because it holds plain pointers, so the run, plan, rows and
// totals must outlive each copy. run and plan have to be set before anything is evaluated.
class BlockScope : public Scope {
public:
    const RunContext* run = nullptr;
    const BlockPlan* plan = nullptr;
    // May be null, as in a block without rows: fields of that block then read as null rather than
    // failing.
    const Row* row = nullptr;
    // The scope in which a subreport is printed, null for the main report.
    const BlockScope* parent = nullptr;
    int record = 0;  // 1-based within its block
    // Null while rows are being selected, grouped or totalled. A total asked for at that stage
    // reads as null.
    const std::vector<QVariant>* totals = nullptr;
    // Counts the named formulas being evaluated one inside the other from this scope, to stop a
    // formula that calls itself.
    mutable int depth = 0;

    QVariant field(const FieldRef& ref) const override;
    QVariant parameter(const QString& name) const override;
    QVariant total(const QString& name) const override;
    QVariant named(const QString& name) const override;
    QVariant special(const QString& name) const override;
};

// State shared by the scopes of one reading or layout. Scopes hold a pointer to it, so a change of
// page or totalPages is seen by the next formula evaluated, without touching the scopes.
class RunContext {
public:
    const Template* tpl = nullptr;
    const ReportInput* input = nullptr;
    const ReportData* data = nullptr;
    QHash<QString, QString> params;  // lower name -> value
    QSet<QString> declared;          // lower names
    QDateTime now;
    int page = 0;
    // Stays 0 until a layout has counted its pages.
    int totalPages = 0;

    const Table* global(const QString& table) const
    {
        return data ? data->table(ReportData::globalKey(table)) : nullptr;
    }
};

// Searches from the innermost block outwards and ends with the tables read whole, so a name found
// in a subreport hides the same one in the main report. A missing row gives null, while an unknown
// field throws.
QVariant BlockScope::field(const FieldRef& ref) const
{
    for (const BlockScope* s = this; s; s = s->parent) {
        const BlockPlan* p = s->plan;
        int part = -1;
        int col = -1;
        // The list is searched linearly and capped at 64 entries. A field met after that is still
        // found, by looking its column up each time.
        const auto known = std::find_if(p->places.cbegin(), p->places.cend(),
                                        [&](const BlockPlan::Place& k) { return k.ref == &ref; });
        if (known != p->places.cend()) {
            // Known to be absent from this block: go on with the enclosing one.
            if (known->part < 0)
                continue;
            // Null when the scope has no row, or when a left join found nothing for this part.
            const QVector<QVariant>* r = s->row ? s->row->parts[known->part] : nullptr;
            return r ? (*r)[known->col] : QVariant();
        }
        if (ref.table.isEmpty()) {
            // A field without a table belongs to the first table that has the column, the block's
            // own before the joined ones in their order.
            for (int i = 0; i < int(p->data.size()); ++i) {
                if (p->data[size_t(i)] && (col = p->data[size_t(i)]->column(ref.field)) >= 0) {
                    part = i;
                    break;
                }
            }
        } else {
            part = p->partOf(ref.table);
            if (part >= 0) {
                // A table of the block that is not read yet has no column to offer, so the field
                // throws here. narrowingFor counts on that error to give a term up.
                const Table* t = p->data[size_t(part)];
                col = t ? t->column(ref.field) : -1;
                if (col < 0)
                    throw FormulaError(QStringLiteral("Campo sconosciuto {%1.%2}").arg(ref.table, ref.field));
            }
        }
        // Kept only once every table of the block is read (while the reading
        // is planned they are not yet, and a field may be found elsewhere).
        if (p->places.size() < 64
            && std::all_of(p->data.cbegin(), p->data.cend(), [](const Table* t) { return t != nullptr; }))
            p->places.push_back({&ref, part >= 0 && col >= 0 ? part : -1, col});
        if (part >= 0 && col >= 0) {
            const QVector<QVariant>* r = s->row ? s->row->parts[size_t(part)] : nullptr;
            return r ? (*r)[col] : QVariant();
        }
    }
    // Last resort, for fields written with their table: one read whole under a global key. It
    // gives its first row, or null when it is empty.
    if (!ref.table.isEmpty()) {
        if (const Table* g = run->global(ref.table)) {
            const int c = g->column(ref.field);
            if (c < 0)
                throw FormulaError(QStringLiteral("Campo sconosciuto {%1.%2}").arg(ref.table, ref.field));
            return g->rows.empty() ? QVariant() : g->rows.front()[c];
        }
        throw FormulaError(QStringLiteral("Campo sconosciuto {%1.%2}").arg(ref.table, ref.field));
    }
    // A field written without its table is not looked for among the global tables.
    throw FormulaError(QStringLiteral("Campo sconosciuto {%1}").arg(ref.field));
}

QVariant BlockScope::parameter(const QString& name) const
{
    // A value given for the print comes first, even for an undeclared name. A declared parameter
    // without a value reads as null, and what remains is left to the base class.
    const auto it = run->params.find(name);
    if (it != run->params.end())
        return *it;
    if (run->declared.contains(name))
        return QVariant();
    return Scope::parameter(name);
}

// The nearest block that defines the name wins, so a subreport can print a total of the main
// report. Without computed values the result is null.
QVariant BlockScope::total(const QString& name) const
{
    for (const BlockScope* s = this; s; s = s->parent) {
        const auto it = s->plan->totalIndex.find(name);
        if (it != s->plan->totalIndex.end())
            return s->totals ? (*s->totals)[size_t(*it)] : QVariant();
    }
    return Scope::total(name);
}

QVariant BlockScope::named(const QString& name) const
{
    // The formula is looked up through the enclosing blocks but evaluated in the calling scope:
    // one defined in the main report and used in a subreport sees the subreport's row first.
    for (const BlockScope* s = this; s; s = s->parent) {
        const auto it = s->plan->named.find(name);
        if (it != s->plan->named.end()) {
            // Allows 21 nested calls, depth 0 to 20, and takes the next for endless recursion. A
            // longer chain that does end would raise the same error.
            if (depth > 20)
                throw FormulaError(QStringLiteral("La formula {@%1} richiama sé stessa").arg(name));
            ++depth;
            // The count is restored on errors too, because callers may catch the error and go on
            // using this scope.
            try {
                const QVariant v = (*it)->evaluate(*this);
                --depth;
                return v;
            } catch (...) {
                --depth;
                throw;
            }
        }
    }
    return Scope::named(name);
}

QVariant BlockScope::special(const QString& name) const
{
    // Page values are read when the formula is evaluated, so a band has to be measured while
    // run->page holds the page it will stand on.
    if (name == kPageNumber)
        return run->page;
    if (name == kTotalPages)
        return run->totalPages;
    if (name == QLatin1String("printdate"))
        return run->now.date();
    if (name == QLatin1String("printtime"))
        return run->now.time();
    // Counts within this scope's own block: in a subreport it is the subreport's row, and 0 when
    // the scope has no row.
    if (name == QLatin1String("recordnumber"))
        return record;
    return Scope::special(name);
}

// The plans of the main report and of its subreports, with the print's selections.
std::vector<std::unique_ptr<BlockPlan>> makePlans(const Template& tpl, const ReportInput& input)
{
    // The main plan comes first and subreport i stands at i + 1, which the Layouter relies on when
    // it turns a subreport's index into a plan. Each plan is held by pointer, so parent stays
    // valid while the vector grows.
    std::vector<std::unique_ptr<BlockPlan>> plans;
    auto main = std::make_unique<BlockPlan>();
    main->block = &tpl.main;
    main->selection = input.selection;
    // A sort chosen for the print replaces the template's order as a whole. It is not added in
    // front of it.
    main->order = input.sort.empty() ? tpl.main.order : input.sort;
    plans.push_back(std::move(main));
    for (size_t i = 0; i < tpl.subreports.size(); ++i) {
        auto p = std::make_unique<BlockPlan>();
        p->block = &tpl.subreports[i];
        p->position = int(i);
        p->parent = plans.front().get();
        p->order = tpl.subreports[i].order;
        const auto it = input.subreports.find(int(i));
        if (it != input.subreports.end()) {
            p->selection = it->second.selection;
            if (!it->second.sort.empty())
                p->order = it->second.sort;
        }
        plans.push_back(std::move(p));
    }
    for (auto& p : plans) {
        p->tables = p->block->rowTables();
        // Null marks a table not read yet, which BlockScope::field checks before remembering where
        // a field stands.
        p->data.assign(size_t(p->tables.size()), nullptr);
        // With two totals of one name the later one takes the name.
        for (size_t i = 0; i < p->block->totals.size(); ++i)
            p->totalIndex.insert(p->block->totals[i].name, int(i));
        for (const auto& [name, f] : p->block->formulas)
            p->named.insert(name, &f);
    }
    return plans;
}

void setParameters(RunContext& run, const Template& tpl, const ReportInput& input)
{
    // Declared names are kept apart from the values, so that a parameter left out of the print can
    // read as null instead of failing.
    for (const auto& p : tpl.parameters)
        run.declared.insert(p.toLower());
    run.params = input.parameters;
    // Taken once for the run, so that the date and time are the same on each page even if the
    // clock moves on meanwhile.
    run.now = input.printTime.isValid() ? input.printTime : QDateTime::currentDateTime();
}

// Joins the rows of a block's tables (left joins, in the order declared).
std::vector<Row> joinRows(const BlockPlan& plan)
{
    std::vector<Row> rows;
    const Table* base = plan.data.empty() ? nullptr : plan.data[0];
    if (!base) {
        // A report without a table prints its bands once.
        rows.emplace_back(plan.data.size());
        return rows;
    }
    // Reserved for the base rows alone. Joins build a new list, which may be longer.
    rows.reserve(base->rows.size());
    for (const auto& r : base->rows) {
        rows.emplace_back(plan.data.size()).parts[0] = &r;
    }
    const auto& joins = plan.block->joins;
    // Each join works on the result of the one before, so a table already joined can be the left
    // side of the next. Part 0 is the block's own table, hence j + 1.
    for (size_t j = 0; j < joins.size(); ++j) {
        const size_t part = j + 1;
        const Table* right = plan.data[part];
        // The left table has to be among the block's tables and already read, as the right one
        // has.
        const int leftPart = plan.partOf(joins[j].left.table);
        const int leftCol = plan.data[size_t(leftPart)]->column(joins[j].left.field);
        const int rightCol = right->column(joins[j].right.field);
        // Index the joined table by its key: numbers by value, texts without regard to case.
        QMultiHash<QString, const QVector<QVariant>*> index;
        // The prefix keeps the number 12 ("n12") apart from the text "12" ("t12"), while 12 and
        // 12.0 share a key. Seventeen digits are enough to tell any two doubles apart.
        auto key = [](const QVariant& v) {
            if (value::isNumber(v))
                return QStringLiteral("n") + QString::number(v.toDouble(), 'g', 17);
            return QStringLiteral("t") + value::toText(v).toLower();
        };
        // A null key is left out of the index, and a null on the left is not looked up either, so
        // null does not match null.
        for (const auto& r : right->rows) {
            if (!isNull(r[rightCol]))
                index.insert(key(r[rightCol]), &r);
        }
        std::vector<Row> out;
        out.reserve(rows.size());
        for (auto& row : rows) {
            // Null when an earlier join found nothing for this row. The row then finds nothing
            // here either.
            const QVector<QVariant>* l = row.parts[size_t(leftPart)];
            QList<const QVector<QVariant>*> matches;
            if (l && !isNull((*l)[leftCol]))
                matches = index.values(key((*l)[leftCol]));
            if (matches.isEmpty()) {
                // A row without a match is kept, its new part still null: this is what makes the
                // join a left one.
                out.push_back(std::move(row));
                continue;
            }
            // QMultiHash gives the most recent first: keep the table's order.
            std::reverse(matches.begin(), matches.end());
            // One row becomes as many as its matches: an order with three lines gives three rows,
            // each repeating the order's part.
            for (const auto* m : matches) {
                Row copy = row;
                copy.parts[part] = m;
                out.push_back(std::move(copy));
            }
        }
        rows = std::move(out);
    }
    return rows;
}

// The rows of a block instance: joined, selected and sorted.
std::vector<Row> selectRows(const BlockPlan& plan, const std::vector<Row>& joined, const RunContext& run,
                            const BlockScope* parent)
{
    // This scope has no totals and no record number, so a filter that names a total sees null.
    // parent gives the row of the enclosing block, which is how a subreport is tied to the row it
    // is printed under.
    BlockScope s;
    s.run = &run;
    s.plan = &plan;
    s.parent = parent;
    std::vector<Row> rows;
    rows.reserve(joined.size());
    // A block without a table has one row of nothing, kept without testing the filters.
    const bool hasTable = !plan.block->table.isEmpty();
    for (const auto& r : joined) {
        s.row = &r;
        if (!hasTable || (plan.block->filter.test(s) && plan.selection.test(s)))
            rows.push_back(r);
    }
    if (!plan.order.empty() && rows.size() > 1) {
        // Work tables are mostly written in the order they print: that is seen
        // row against row, without a key kept for each.
        std::vector<QVariant> prev, cur;
        // Points the shared scope at the row and refills the same vector, so the check makes no
        // new list for each row.
        const auto keyOf = [&](const Row& r, std::vector<QVariant>& key) {
            s.row = &r;
            key.clear();
            for (const auto& f : plan.order)
                key.push_back(s.field(f.field));
        };
        // Compares field by field until one differs. Equal keys count as being in order, as the
        // stable sort below would leave them.
        const auto inOrder = [&] {
            for (size_t k = 0; k < plan.order.size(); ++k) {
                int c = safeCompare(prev[k], cur[k]);
                if (plan.order[k].descending)
                    c = -c;
                if (c != 0)
                    return c < 0;
            }
            return true;
        };
        keyOf(rows[0], prev);
        bool written = true;
        // Stops at the first pair out of order. Swapping the two lists means each row's key is
        // read once.
        for (size_t i = 1; i < rows.size() && written; ++i) {
            keyOf(rows[i], cur);
            written = inOrder();
            prev.swap(cur);
        }
        if (written)
            return rows;
        // Each key is read once here rather than at each comparison, along with the row's place,
        // so that the sort moves keys and not rows.
        std::vector<std::pair<std::vector<QVariant>, size_t>> keys(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            s.row = &rows[i];
            keys[i].second = i;
            keys[i].first.reserve(plan.order.size());
            for (const auto& f : plan.order)
                keys[i].first.push_back(s.field(f.field));
        }
        const auto before = [&](const auto& a, const auto& b) {
            for (size_t k = 0; k < plan.order.size(); ++k) {
                int c = safeCompare(a.first[k], b.first[k]);
                if (plan.order[k].descending)
                    c = -c;
                if (c != 0)
                    return c < 0;
            }
            return false;
        };
        // Stable, so rows with equal keys stay in the order in which they were read and joined,
        // just as when the sort is skipped.
        std::stable_sort(keys.begin(), keys.end(), before);
        std::vector<Row> sorted;
        sorted.reserve(rows.size());
        for (const auto& k : keys)
            sorted.push_back(rows[k.second]);
        rows = std::move(sorted);
    }
    return rows;
}

// ---------------------------------------------------------------- reading

// When a selection asks for {T.c} = value (or a chain of such joined by "or"), the
// reading can be narrowed to those values. Only top-level "and" terms are used.
struct NarrowTerm {
    // Empty until the first equality is met, after which the others must name the same column:
    // {T.c} = 1 or {T.c} = 2 gives c with 1 and 2.
    QString column;
    std::vector<const FormulaNode*> values;  // expressions that do not read the block's rows
};

// True is the cautious answer: the term is then not used to narrow the reading, and selectRows
// still applies it. Fields of an enclosing block or of a global table give false. A field without
// a table counts as one of the rows.
bool readsRows(const FormulaNode& n, const QStringList& rowTables)
{
    if (n.kind == FormulaNode::Kind::Field && (n.ref.table.isEmpty() || rowTables.contains(n.ref.table)))
        return true;
    if (n.kind == FormulaNode::Kind::Named || n.kind == FormulaNode::Kind::Total
        || n.kind == FormulaNode::Kind::Special)
        return true;  // not known here: take it as reading the rows
    for (const auto& a : n.args) {
        if (readsRows(*a, rowTables))
            return true;
    }
    return false;
}

// Both sides of each "or" have to be equalities on one column, since a single other condition
// could let in rows the list would miss. On failure the term may be half filled, so the caller
// starts each try with a new one.
bool equalityChain(const FormulaNode& n, const QString& table, const QStringList& rowTables, NarrowTerm& term)
{
    if (n.kind == FormulaNode::Kind::Binary && n.op == FormulaNode::Op::Or)
        return equalityChain(*n.args[0], table, rowTables, term) && equalityChain(*n.args[1], table, rowTables, term);
    if (n.kind != FormulaNode::Kind::Binary || n.op != FormulaNode::Op::Eq)
        return false;
    const FormulaNode* field = n.args[0].get();
    const FormulaNode* other = n.args[1].get();
    // The field may stand on either side, as in 5 = {T.c}.
    if (field->kind != FormulaNode::Kind::Field || field->ref.table != table)
        std::swap(field, other);
    if (field->kind != FormulaNode::Kind::Field || field->ref.table != table)
        return false;
    // In {T.a} = {T.b} the value changes with each row, so there is nothing to ask the source for.
    if (readsRows(*other, rowTables))
        return false;
    if (!term.column.isEmpty() && term.column != field->ref.field)
        return false;
    term.column = field->ref.field;
    term.values.push_back(other);
    return true;
}

void andTerms(const FormulaNode* n, std::vector<const FormulaNode*>& out)
{
    // Flattens nested "and": a and (b or c) and d gives three terms. A wanted row must meet each
    // of them, so narrowing by one loses none.
    if (!n)
        return;
    if (n->kind == FormulaNode::Kind::Binary && n->op == FormulaNode::Op::And) {
        andTerms(n->args[0].get(), out);
        andTerms(n->args[1].get(), out);
        return;
    }
    out.push_back(n);
}

// The value side of a narrowing: literals, parameters and fields of other blocks.
QVariant evalNode(const FormulaNode& n, const Scope& s)
{
    // Handles the simple kinds and throws for the rest. narrowingFor catches the error and leaves
    // the term to the later filtering.
    switch (n.kind) {
    case FormulaNode::Kind::Literal:
        return n.value;
    case FormulaNode::Kind::Field:
        return s.field(n.ref);
    case FormulaNode::Kind::Parameter:
        return s.parameter(n.name);
    case FormulaNode::Kind::Negate: {
        const QVariant v = evalNode(*n.args[0], s);
        return value::isNumber(v) ? QVariant(-v.toDouble()) : QVariant();
    }
    default:
        throw FormulaError(QStringLiteral("non semplice"));
    }
}

// Returns the first term that can be used, or nothing when the table has to be read whole. The
// result need not be exact, as selectRows applies the full filter afterwards, but it must not
// leave out a row some context needs. Hence the values are gathered over all the contexts: main
// rows with 7, 8 and 8 ask for 7 and 8.
std::optional<Narrowing> narrowingFor(const BlockPlan& plan, DataSource& source,
                                      const std::vector<const BlockScope*>& contexts)
{
    const QString table = plan.tables.isEmpty() ? QString() : plan.tables.front();
    if (table.isEmpty())
        return std::nullopt;
    std::vector<const FormulaNode*> terms;
    andTerms(plan.block->filter.root(), terms);
    andTerms(plan.selection.root(), terms);
    for (const FormulaNode* t : terms) {
        NarrowTerm term;
        if (!equalityChain(*t, table, plan.tables, term))
            continue;
        if (!source.isNumeric(plan.block->table, term.column))
            continue;
        QVariantList values;
        bool ok = true;
        for (const BlockScope* ctx : contexts) {
            for (const FormulaNode* v : term.values) {
                try {
                    const QVariant x = evalNode(*v, *ctx);
                    // A null adds no value to look for. A text drops the term, since the list is
                    // meant for a numeric column.
                    if (!value::isNumber(x)) {
                        if (!isNull(x))
                            ok = false;
                        continue;
                    }
                    if (!values.contains(x))
                        values << x;
                } catch (const FormulaError&) {
                    // Raised for an expression too complex for evalNode or a field that cannot be
                    // read yet. The term is dropped and the print goes on.
                    ok = false;
                }
            }
        }
        // Past 500 values the list is not used and the next term is tried, so a long list falls
        // back to a wider reading.
        if (!ok || values.size() > 500)
            continue;
        Narrowing n;
        n.column = term.column;
        n.values = values;
        if (n.values.isEmpty())
            n.values << QVariant(std::numeric_limits<int>::min());  // nothing can match
        return n;
    }
    return std::nullopt;
}

// Stops with a message on the first unknown table, field, parameter, total or formula, before any
// rows are read. It also fills columns, a cache of the names each table has, and globals, the
// tables named in formulas that belong to no block in reach.
void checkFields(const Template& tpl, const std::vector<std::unique_ptr<BlockPlan>>& plans, DataSource& source,
                 QHash<QString, QStringList>& columns, QStringList& globals)
{
    // Null for a table the source does not have. The pointer leads into the hash and a later
    // insertion may move it, so use it before asking for another table.
    auto columnsOf = [&](const QString& t) -> const QStringList* {
        auto it = columns.find(t);
        if (it == columns.end()) {
            if (!source.hasTable(t))
                return nullptr;
            it = columns.insert(t, source.columns(t));
        }
        return &*it;
    };
    auto hasColumn = [](const QStringList& cols, const QString& f) {
        for (const auto& c : cols) {
            if (c.compare(f, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    // Done for each plan before any formula is looked at: the checks below use the columns of a
    // block's tables, and of its parents' tables, without testing for null.
    for (const auto& p : plans) {
        for (const auto& t : p->tables) {
            if (!columnsOf(t))
                throw FormulaError(QStringLiteral("Tabella sconosciuta: %1").arg(t));
        }
        for (const auto& j : p->block->joins) {
            if (!hasColumn(*columnsOf(j.left.table), j.left.field)
                || !hasColumn(*columnsOf(j.right.table), j.right.field))
                throw FormulaError(QStringLiteral("Campo sconosciuto nel collegamento con %1").arg(j.table));
        }
    }
    auto check = [&](const BlockPlan& plan, const Formula& f, const QString& where) {
        walkFormula(f, [&](const FormulaNode& n) {
            if (n.kind == FormulaNode::Kind::Parameter) {
                if (!tpl.acceptsParameter(n.name))
                    throw FormulaError(QStringLiteral("Parametro non dichiarato {?%1} (%2)").arg(n.name, where));
                return;
            }
            if (n.kind == FormulaNode::Kind::Total) {
                bool found = false;
                // Climbs the blocks as BlockScope::total does, so that what passes here is also
                // found when printing.
                for (const BlockPlan* b = &plan; b && !found; b = b->parent)
                    found = b->totalIndex.contains(n.name);
                if (!found)
                    throw FormulaError(QStringLiteral("Totale sconosciuto {#%1} (%2)").arg(n.name, where));
                return;
            }
            if (n.kind == FormulaNode::Kind::Named) {
                bool found = false;
                for (const BlockPlan* b = &plan; b && !found; b = b->parent)
                    found = b->named.contains(n.name);
                if (!found)
                    throw FormulaError(QStringLiteral("Formula sconosciuta {@%1} (%2)").arg(n.name, where));
                return;
            }
            if (n.kind != FormulaNode::Kind::Field)
                return;
            const QString& t = n.ref.table;
            bool ok = false;
            // Without a table, the field may be in any table of this block or of the enclosing
            // ones, but not in a global table, matching BlockScope::field.
            if (t.isEmpty()) {
                for (const BlockPlan* b = &plan; b && !ok; b = b->parent) {
                    for (const auto& rt : b->tables)
                        ok = ok || hasColumn(*columnsOf(rt), n.ref.field);
                }
                if (!ok)
                    throw FormulaError(QStringLiteral("Campo sconosciuto {%1} (%2)").arg(n.ref.field, where));
                return;
            }
            bool rowTable = false;
            for (const BlockPlan* b = &plan; b && !rowTable; b = b->parent)
                rowTable = b->tables.contains(t);
            const QStringList* cols = columnsOf(t);
            if (!cols)
                throw FormulaError(QStringLiteral("Tabella sconosciuta {%1.%2} (%3)").arg(t, n.ref.field, where));
            if (!hasColumn(*cols, n.ref.field))
                throw FormulaError(QStringLiteral("Campo sconosciuto {%1.%2} (%3)").arg(t, n.ref.field, where));
            // Belongs to none of the blocks in reach, so it is read whole, once however many
            // formulas name it.
            if (!rowTable && !globals.contains(t))
                globals << t;
        });
    };
    for (const auto& p : plans) {
        blockFormulas(*p->block, [&](const Formula& f, const QString& where) { check(*p, f, where); });
        check(*p, p->selection,
              p->position < 0 ? QStringLiteral("formula di selezione")
                              : QStringLiteral("formula di selezione del sottoreport %1").arg(p->block->name));
        for (const auto& s : p->order) {
            // A sort field is checked as a field of the block's rows.
            bool ok = false;
            // A field of an enclosing block is accepted too. A field of a global table is not.
            for (const BlockPlan* b = p.get(); b && !ok; b = b->parent) {
                for (const auto& rt : b->tables) {
                    if ((s.field.table.isEmpty() || s.field.table == rt) && hasColumn(*columnsOf(rt), s.field.field))
                        ok = true;
                }
            }
            if (!ok)
                throw FormulaError(QStringLiteral("Campo di ordinamento sconosciuto {%1.%2}")
                                       .arg(s.field.table, s.field.field));
        }
    }
}

// The columns of each table of the rows (lower case names) that the
// template and the print read: in formulas, selections, sort fields and
// joins. A field named without its table may be any table's: it is asked of
// each.
QHash<QString, QStringList> neededColumns(const std::vector<std::unique_ptr<BlockPlan>>& plans)
{
    // Keyed by table for the whole report: a table used in two blocks gets one list with the
    // columns that either needs.
    QHash<QString, QStringList> out;
    QStringList bare;
    auto add = [&](const FieldRef& r) {
        // Fields without a table wait in bare until the tables of the blocks can be gone through.
        QStringList& l = r.table.isEmpty() ? bare : out[r.table];
        if (!l.contains(r.field))
            l << r.field;
    };
    auto fieldsOf = [&](const Formula& f) {
        walkFormula(f, [&](const FormulaNode& n) {
            if (n.kind == FormulaNode::Kind::Field)
                add(n.ref);
        });
    };
    for (const auto& p : plans) {
        blockFormulas(*p->block, [&](const Formula& f, const QString&) { fieldsOf(f); });
        fieldsOf(p->selection);
        for (const auto& s : p->order)
            add(s.field);
        for (const auto& j : p->block->joins) {
            add(j.left);
            add(j.right);
        }
    }
    // Runs last, when bare is complete. A list may thus name a column its table does not have,
    // which a DataSource must expect. out[t] also makes an entry for a table of which no field is
    // named, so its reader gets an empty list and not null.
    for (const auto& p : plans) {
        for (const auto& t : p->tables) {
            QStringList& l = out[t];
            for (const auto& b : bare) {
                if (!l.contains(b))
                    l << b;
            }
        }
    }
    return out;
}

}  // namespace

// Checks the template first, then reads in an order that lets each step narrow the next: the
// global tables, whose fields may appear in selections, then the main block, then the subreports,
// limited by the main rows that will print. The result is meant for a layout call with the same
// template and input.
ReportData readData(const Template& tpl, const ReportInput& input, DataSource& source)
{
    ReportData data;
    auto plans = makePlans(tpl, input);
    // makePlans passes over positions that the template does not have, so they are reported here.
    for (const auto& [pos, sub] : input.subreports) {
        if (pos < 0 || pos >= int(tpl.subreports.size()))
            throw FormulaError(QStringLiteral("Il modello non ha il sottoreport numero %1").arg(pos));
    }
    QHash<QString, QStringList> columns;
    QStringList globals;
    checkFields(tpl, plans, source, columns, globals);
    const QHash<QString, QStringList> needed = neededColumns(plans);
    auto neededOf = [&](const QString& table) {
        const auto it = needed.constFind(table.toLower());
        return it == needed.cend() ? nullptr : &*it;
    };

    // Points at data while it is still being filled, so a global table can be used in formulas as
    // soon as it is put there.
    RunContext run;
    run.tpl = &tpl;
    run.input = &input;
    run.data = &data;
    setParameters(run, tpl, input);

    // Tables read whole wherever they are named: the settings row and the like.
    for (const auto& g : globals) {
        Table t = source.read(g);
        ++data.reads();
        // Formulas read the first row of such a table and no other, so the rest is not kept.
        if (t.rows.size() > 1)
            t.rows.resize(1);
        data.put(ReportData::globalKey(g), std::move(t));
    }

    // Reads a block's table, then each joined one in the declared order, stores them and points
    // the plan at the stored copies. A block without a table reads nothing.
    auto readBlock = [&](BlockPlan& plan, const std::vector<const BlockScope*>& contexts) {
        if (plan.tables.isEmpty())
            return;
        const auto narrowing = narrowingFor(plan, source, contexts);
        std::vector<Table> read;
        read.push_back(source.read(plan.block->table, narrowing ? &*narrowing : nullptr, neededOf(plan.block->table)));
        ++data.reads();
        // Indexed already here because the joins below look up its columns before put takes it.
        read.back().index();
        for (const auto& j : plan.block->joins) {
            // Narrow a joined table to the keys met so far when they are numbers.
            const int leftPart = plan.partOf(j.left.table);
            // Refers into read, which may move its tables when the next one is added. It must not
            // be used after the push_back that ends this step.
            const Table& left = read[size_t(leftPart)];
            const int lc = left.column(j.left.field);
            QVariantList keys;
            // Keys are used if the source has the column as numeric and no value on the left is of
            // another kind. One text among them makes the joined table be read whole.
            bool numeric = source.isNumeric(j.table, j.right.field);
            std::set<double> seen;
            for (const auto& r : left.rows) {
                const QVariant& v = r[lc];
                if (isNull(v))
                    continue;
                if (!value::isNumber(v)) {
                    numeric = false;
                    break;
                }
                // Compared as doubles, so 3 and 3.0 are asked for once. With 300 rows naming 40
                // customers, 40 keys are sent.
                if (seen.insert(v.toDouble()).second)
                    keys << v;
            }
            Narrowing n;
            n.column = j.right.field;
            n.values = keys;
            const bool narrow = numeric && keys.size() <= 500;
            // No key at all, because the left side has no rows or has nulls alone: ask for a value
            // taken to match nothing, since an empty list is not handed to the source.
            if (narrow && keys.isEmpty())
                n.values << QVariant(std::numeric_limits<int>::min());
            read.push_back(source.read(j.table, narrow ? &n : nullptr, neededOf(j.table)));
            ++data.reads();
            read.back().index();
        }
        for (size_t i = 0; i < read.size(); ++i)
            data.put(ReportData::blockKey(plan.position, plan.tables[int(i)]), std::move(read[i]));
        // Set after the loop that stores the tables, because the plan must point at the tables
        // data owns, not at those just moved from. From here on joinRows can use the plan.
        for (size_t i = 0; i < plan.data.size(); ++i)
            plan.data[i] = data.table(ReportData::blockKey(plan.position, plan.tables[int(i)]));
    };

    BlockPlan& main = *plans.front();
    // A context without a row: it can supply parameters and global fields to the narrowing of the
    // main table, but no row values.
    BlockScope root;
    root.run = &run;
    root.plan = &main;
    readBlock(main, {&root});

    if (plans.size() > 1) {
        // The main rows, as the contexts in which the subreports are printed.
        const std::vector<Row> joined = joinRows(main);
        const std::vector<Row> rows = selectRows(main, joined, run, nullptr);
        // At least one scope, without a row when the main report selects nothing, so that
        // subreports in its report footer can still be read. The vector gets its full size at once
        // because contexts keeps pointers into it.
        std::vector<BlockScope> scopes(std::max<size_t>(rows.size(), 1));
        std::vector<const BlockScope*> contexts;
        for (size_t i = 0; i < scopes.size(); ++i) {
            scopes[i].run = &run;
            scopes[i].plan = &main;
            scopes[i].row = i < rows.size() ? &rows[i] : nullptr;
            contexts.push_back(&scopes[i]);
        }
        // Each subreport is read once for all the main rows together. The rows that belong to one
        // main row are picked out in layout by selectRows.
        for (size_t i = 1; i < plans.size(); ++i)
            readBlock(*plans[i], contexts);
    }
    return data;
}

// ---------------------------------------------------------------- layout

namespace {

// A font with its measures converted to millimetres, the unit used for the whole layout.
struct FontInfo {
    QFont font;
    double lineHeight = 0;  // mm
    double ascent = 0;      // mm
    // Lets surelyFits skip the measuring: at 3 mm for the widest character, ten characters fit a
    // 30 mm field whatever they are. A failed test does not mean the text is too wide, only that
    // it has to be measured.
    double maxAdvance = 0;  // mm: no character is wider
    std::shared_ptr<QFontMetricsF> metrics;
    double mmPerUnit = 0;
    double advance(const QString& s) const { return metrics->horizontalAdvance(s) * mmPerUnit; }
    // Without measuring: a text that surely fits.
    bool surelyFits(const QString& s, double width) const { return s.size() * maxAdvance <= width; }
};

// Makes each font once and keeps it. The references it gives out stay valid as long as this object
// does, because entries are held by pointer and not removed, and the Layouter's own caches store
// such addresses.
class Fonts {
public:
    Fonts()
    {
        // Measures at the resolution of the PDF writer and of the printers.
        device_ = QImage(1, 1, QImage::Format_ARGB32);
        // An image states its resolution in dots per metre: 1200 per inch comes to 47244.
        const int dpm = int(std::lround(1200 / 0.0254));
        device_.setDotsPerMeterX(dpm);
        device_.setDotsPerMeterY(dpm);
    }

    const FontInfo& get(const QString& family, double size, bool bold, bool italic, bool underline)
    {
        // Looked up on every row of a print with a conditional font: keyed by
        // value, with no text made for it.
        const Key key{family, size, (bold ? 1 : 0) | (italic ? 2 : 0) | (underline ? 4 : 0)};
        // The style is packed in the key as bits, so bold and underlined gives 5.
        auto it = cache_.find(key);
        if (it != cache_.end())
            return *it->second;
        auto made = std::make_unique<FontInfo>();
        FontInfo& fi = *made;
        fi.font = QFont(family);
        fi.font.setPointSizeF(size);
        fi.font.setBold(bold);
        fi.font.setItalic(italic);
        fi.font.setUnderline(underline);
        fi.font.setHintingPreference(QFont::PreferNoHinting);
        // If the family is not installed, the substitute should be fixed-width too.
        if (family.contains(QLatin1String("Mono"), Qt::CaseInsensitive))
            fi.font.setStyleHint(QFont::Monospace);
        fi.metrics = std::make_shared<QFontMetricsF>(fi.font, &device_);
        // One unit is a dot at 1200 per inch, about 0.021 mm.
        fi.mmPerUnit = 25.4 / 1200.0;
        fi.lineHeight = fi.metrics->lineSpacing() * fi.mmPerUnit;
        fi.ascent = fi.metrics->ascent() * fi.mmPerUnit;
        // The small margin makes rounding err towards measuring a text rather than towards taking
        // it as fitting.
        fi.maxAdvance = fi.metrics->maxWidth() * fi.mmPerUnit * 1.001;
        return *cache_.emplace(key, std::move(made)).first->second;
    }

    // The same font at another size (a text narrowed to fit its field).
    const FontInfo& resized(const FontInfo& fi, double size)
    {
        return get(fi.font.family(), size, fi.font.bold(), fi.font.italic(), fi.font.underline());
    }

private:
    using Key = std::tuple<QString, double, int>;
    QImage device_;
    std::map<Key, std::unique_ptr<FontInfo>> cache_;  // stable addresses
};

// The text of one line cut to the width.
QString fitLine(const QString& line, double width, const FontInfo& fi)
{
    // Cheap test first, real measuring after. The 0.01 mm of tolerance keeps rounding from cutting
    // a text that just fits.
    if (line.isEmpty() || fi.surelyFits(line, width) || fi.advance(line) <= width + 0.01)
        return line;
    // Binary search for the longest start that fits. The middle is rounded up, or the loop would
    // not end when hi is lo + 1. With 10 characters of which 6 fit it tries 5, 8, 6 and 7, and
    // stops at 6. The result may be empty when not even one character fits.
    int lo = 0, hi = int(line.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fi.advance(line.left(mid)) <= width + 0.01)
            lo = mid;
        else
            hi = mid - 1;
    }
    return line.left(lo);
}

// Gives at least one line, an empty one for an empty text, so blank lines keep their height.
// Breaks at blanks where it can, and inside a word when the word alone is too wide.
QStringList wrapLine(const QString& line, double width, const FontInfo& fi)
{
    QStringList out;
    if (line.isEmpty() || fi.surelyFits(line, width) || fi.advance(line) <= width + 0.01) {
        out << line;
        return out;
    }
    QString rest = line;
    while (!rest.isEmpty()) {
        if (fi.advance(rest) <= width + 0.01) {
            out << rest;
            break;
        }
        QString piece = fitLine(rest, width, fi);
        // Takes one character even if it is too wide, otherwise rest would not get shorter and the
        // loop would not end.
        if (piece.isEmpty())
            piece = rest.left(1);
        // Break after the last blank of the piece when there is one.
        const qsizetype blank = piece.lastIndexOf(QLatin1Char(' '));
        // When the piece already ends at a word's end it is left alone. Otherwise it goes back to
        // the last blank: "alfa beta ga" out of "alfa beta gamma" becomes "alfa beta ", and gamma
        // goes on the next line.
        if (blank > 0 && piece.size() < rest.size() && rest[piece.size()] != QLatin1Char(' '))
            piece = piece.left(blank + 1);
        // Trailing blanks are taken off the printed line alone. rest advances by the untrimmed
        // piece, so no character is printed twice.
        out << QString(piece).remove(QRegularExpression(QStringLiteral(" +$")));
        rest = rest.mid(piece.size());
        while (rest.startsWith(QLatin1Char(' ')))
            rest.remove(0, 1);
    }
    return out;
}

// The outcome of measuring a band or a slice of it: left edges are already those of the page, tops
// are not. height may exceed the items when the template asks for more.
struct Measured {
    std::vector<PageItem> items;  // relative to the band's top
    double height = 0;
};

// One printing of a block: the main report has one, a subreport a new one each time it is placed.
// rows and totals run in parallel. Scopes keep pointers into it, so it must stay where it is while
// they are in use.
struct Instance {
    const BlockPlan* plan = nullptr;
    std::vector<Row> rows;
    // Totals: [row] -> values of every total (report-wide or of the row's innermost group).
    std::vector<std::vector<QVariant>> totals;
    // The totals over all the rows, used by a scope that has no row.
    std::vector<QVariant> reportTotals;
};

// Lays out one document. run places the opening bands and hands the rows to runRows, which calls
// placeBand for each band. placeBand measures the band and passes the items to place, which puts
// them on the page or opens a new one. A band holding a subreport goes back into runRows with the
// inner rows. The position, the page state and the caches are shared by all of these, so the order
// of the calls is the order on paper.
class Layouter {
public:
    Layouter(RunContext& run, const Template& tpl, std::vector<std::unique_ptr<BlockPlan>>& plans,
             const QString& folder)
        : run_(run), tpl_(tpl), plans_(plans), folder_(folder)
    {
        // With automatic height the real value is set by finishPage, once the content is known.
        page_ = tpl.page.oriented();
        if (tpl.page.autoHeight)
            page_.setHeight(0);
    }

    // With footersLast the page footers are measured once every page is laid
    // out, so that they know the number of pages. Only for a report whose
    // number of pages nothing but its page footer uses: the footer takes its
    // fixed place at the page's bottom and moves nothing else.
    Document run(bool footersLast = false)
    {
        // Ignored with automatic height, where the footer follows the body and decides the length
        // of the page.
        footersLast_ = footersLast && !tpl_.page.autoHeight;
        footers_.clear();
        doc_ = Document();
        doc_.title = tpl_.title;
        const BlockPlan& main = *plans_.front();
        Instance inst = instance(main, nullptr);
        BlockScope first = scope(inst, 0, nullptr);
        // Set before any band is placed, because a page break evaluates the page bands in it.
        pageScope_ = first;
        // Without its header: on the first page the report header goes above it, so run places
        // both itself.
        startPage(false);
        placeBand(tpl_.main.reportHeader, first, tpl_.page.left, contentWidth());
        placeBand(tpl_.main.pageHeader, first, tpl_.page.left, contentWidth(), true);
        runRows(inst, nullptr, tpl_.page.left, contentWidth(), true);
        finishPage();
        if (footersLast_) {
            // The scopes point into this run's main rows, alive until it returns.
            run_.totalPages = int(doc_.pages.size());
            // The page number is set back for each footer, since by now it stands at the last
            // page.
            for (size_t i = 0; i < footers_.size(); ++i) {
                run_.page = int(i) + 1;
                placeFooter(doc_.pages[i], footers_[i]);
            }
            footers_.clear();
        }
        return std::move(doc_);
    }

private:
    double contentWidth() const { return page_.width() - tpl_.page.left - tpl_.page.right; }

    // The space kept for the page footer, used both to limit the body and to place the footer, so
    // the two agree. It counts the footer as present even on pages where its condition hides it.
    // Without a given height it takes the lowest edge of the elements, a text without height
    // counting as one line and growth not being considered.
    double footerHeight()
    {
        const Band& f = tpl_.main.pageFooter;
        if (!f.present)
            return 0;
        if (f.height >= 0)
            return f.height;
        double h = 0;
        for (const auto& e : f.elements) {
            double eh = e.h;
            if (eh <= 0 && e.kind == Element::Kind::Text)
                eh = fontFor(e, nullptr).lineHeight;
            h = std::max(h, e.y + std::max(0.0, eh));
        }
        return h;
    }

    Instance instance(const BlockPlan& plan, const BlockScope* parent)
    {
        Instance inst;
        inst.plan = &plan;
        // The join does not depend on the enclosing row, so it is made once per plan. Selection
        // and totals do depend on it and are redone for each instance.
        auto it = joined_.find(&plan);
        if (it == joined_.end())
            it = joined_.emplace(&plan, joinRows(plan)).first;
        inst.rows = selectRows(plan, it->second, run_, parent);
        computeTotals(inst, parent);
        return inst;
    }

    BlockScope scope(const Instance& inst, size_t i, const BlockScope* parent)
    {
        // An index past the last row gives a scope without a row but with the report's totals,
        // used for the headers and footers of an empty block. The scope points into inst, which
        // must outlive it.
        BlockScope s;
        s.run = &run_;
        s.plan = inst.plan;
        s.parent = parent;
        if (i < inst.rows.size()) {
            s.row = &inst.rows[i];
            s.record = int(i) + 1;
            s.totals = &inst.totals[i];
        } else {
            s.totals = &inst.reportTotals;
        }
        return s;
    }

    std::vector<std::vector<QVariant>> groupKeys(const Instance& inst, const BlockScope* parent)
    {
        // Indexed by row, then by level, with the outermost group at level 0. Totals are not
        // available to a group's key.
        const auto& groups = inst.plan->block->groups;
        std::vector<std::vector<QVariant>> keys(inst.rows.size());
        BlockScope s;
        s.run = &run_;
        s.plan = inst.plan;
        s.parent = parent;
        for (size_t i = 0; i < inst.rows.size(); ++i) {
            s.row = &inst.rows[i];
            s.record = int(i) + 1;
            for (const auto& g : groups)
                keys[i].push_back(g.key.evaluate(s));
        }
        return keys;
    }

    static bool sameKey(const std::vector<QVariant>& a, const std::vector<QVariant>& b, size_t level)
    {
        // Goes through safeCompare, so rows with a null key form a group of their own.
        return safeCompare(a[level], b[level]) == 0;
    }

    // Works out every total before the block is printed, so that a header can show the sum of rows
    // that come after it. Each row gets its own list of values, which its scope then reads.
    void computeTotals(Instance& inst, const BlockScope* parent)
    {
        const auto& defs = inst.plan->block->totals;
        const size_t n = inst.rows.size();
        inst.totals.assign(n, std::vector<QVariant>(defs.size()));
        inst.reportTotals.assign(defs.size(), QVariant());
        if (defs.empty())
            return;
        const auto keys = groupKeys(inst, parent);
        const size_t levels = inst.plan->block->groups.size();
        // Segments of the innermost group.
        std::vector<size_t> segStart;
        // A change at any level starts a new segment: rows keyed A, A, B start segments at 0 and
        // 2. Without groups there is one segment holding every row.
        for (size_t i = 0; i < n; ++i) {
            bool fresh = i == 0;
            for (size_t l = 0; l < levels && !fresh; ++l)
                fresh = !sameKey(keys[i], keys[i - 1], l);
            if (fresh)
                segStart.push_back(i);
        }
        BlockScope s;
        s.run = &run_;
        s.plan = inst.plan;
        s.parent = parent;
        // Evaluated once per row, because the values serve both the report's total and the
        // group's.
        std::vector<std::vector<QVariant>> values(n, std::vector<QVariant>(defs.size()));
        for (size_t i = 0; i < n; ++i) {
            s.row = &inst.rows[i];
            s.record = int(i) + 1;
            // A total without an expression gives 1 for each row, so a count counts rows and a sum
            // gives the same number.
            for (size_t k = 0; k < defs.size(); ++k)
                values[i][k] = defs[k].expr.isEmpty() ? QVariant(1) : defs[k].expr.evaluate(s);
        }
        // Covers the rows from from up to, but not including, to. Nulls are left out. With no
        // value at all a sum or a count gives 0, a minimum or a maximum gives null.
        auto summarize = [&](size_t k, size_t from, size_t to) {
            const TotalDef& d = defs[k];
            QVariant acc;
            qlonglong count = 0;
            // Integers are added as integers next to the floating sum, and the result stays whole
            // until a floating value is met: 2 and 3 give the integer 5, 2 and 0.5 give 2.5.
            bool whole = true;
            double sum = 0;
            qlonglong isum = 0;
            for (size_t i = from; i < to; ++i) {
                const QVariant& v = values[i][k];
                if (isNull(v))
                    continue;
                ++count;
                if (d.kind == TotalDef::Kind::Sum) {
                    if (!value::isNumber(v))
                        throw FormulaError(QStringLiteral("Il totale {#%1} somma un valore non numerico").arg(d.name));
                    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                        whole = false;
                    sum += v.toDouble();
                    isum += v.toLongLong();
                } else if (d.kind == TotalDef::Kind::Min || d.kind == TotalDef::Kind::Max) {
                    // The first value met starts the comparison.
                    if (isNull(acc))
                        acc = v;
                    else {
                        const int c = safeCompare(v, acc);
                        if ((d.kind == TotalDef::Kind::Min && c < 0) || (d.kind == TotalDef::Kind::Max && c > 0))
                            acc = v;
                    }
                }
            }
            switch (d.kind) {
            case TotalDef::Kind::Sum:
                return whole ? QVariant(isum) : QVariant(sum);
            case TotalDef::Kind::Count:
                return QVariant(count);
            default:
                return acc;
            }
        };
        for (size_t k = 0; k < defs.size(); ++k) {
            // Each row first gets the report-wide value. A total per group then overwrites it,
            // while reportTotals keeps the full one.
            inst.reportTotals[k] = summarize(k, 0, n);
            for (size_t i = 0; i < n; ++i)
                inst.totals[i][k] = inst.reportTotals[k];
            // Covers a run of the innermost group, also when the band of an outer group shows it.
            if (defs[k].perGroup && levels > 0) {
                for (size_t g = 0; g < segStart.size(); ++g) {
                    const size_t from = segStart[g];
                    const size_t to = g + 1 < segStart.size() ? segStart[g + 1] : n;
                    const QVariant v = summarize(k, from, to);
                    for (size_t i = from; i < to; ++i)
                        inst.totals[i][k] = v;
                }
            }
        }
    }

    // Rows of one block instance, with its group and report bands.
    void runRows(Instance& inst, const BlockScope* parent, double x0, double width, bool isMain)
    {
        // For each row it closes the groups that ended, opens those that begin and places the
        // detail, then closes what is still open after the last row. The report footer prints even
        // without rows.
        const ReportBlock& b = *inst.plan->block;
        const size_t n = inst.rows.size();
        const size_t levels = b.groups.size();
        const auto keys = levels ? groupKeys(inst, parent) : std::vector<std::vector<QVariant>>(n);
        // The main report's header was placed by run, above the first page header.
        if (!isMain) {
            BlockScope s = scope(inst, 0, parent);
            placeBand(b.reportHeader, s, x0, width);
        }
        for (size_t i = 0; i < n; ++i) {
            // For the main block this scope is copied into pageScope_ before any band of the row,
            // so a page opened meanwhile shows the values of the row being printed.
            BlockScope s = scope(inst, i, parent);
            if (isMain)
                pageScope_ = s;
            // Groups that change here: close the inner ones of the previous row, open from there.
            size_t changed = levels;
            if (i == 0) {
                // The first row opens the groups at every level.
                changed = 0;
            } else {
                for (size_t l = 0; l < levels; ++l) {
                    if (!sameKey(keys[i], keys[i - 1], l)) {
                        changed = l;
                        break;
                    }
                }
            }
            if (i > 0 && changed < levels) {
                // A footer belongs to the group that just ended, so it is evaluated on the
                // previous row. Innermost first: with three levels and a change at level 1, the
                // footers of 2 and 1 are placed.
                BlockScope prev = scope(inst, i - 1, parent);
                for (size_t l = levels; l-- > changed;)
                    placeBand(b.groups[l].footer, prev, x0, width);
            }
            for (size_t l = changed; l < levels; ++l)
                placeBand(b.groups[l].header, s, x0, width, false, &b.detail, &s);
            placeBand(b.detail, s, x0, width);
        }
        if (n > 0) {
            BlockScope last = scope(inst, n - 1, parent);
            for (size_t l = levels; l-- > 0;)
                placeBand(b.groups[l].footer, last, x0, width);
            BlockScope lastAll = last;
            placeBand(b.reportFooter, lastAll, x0, width);
        } else {
            // No rows: fields read as null and totals come from reportTotals.
            BlockScope none = scope(inst, 0, parent);
            placeBand(b.reportFooter, none, x0, width);
        }
    }

    // ---- pages

    void startPage(bool withHeader)
    {
        Page p;
        p.size = page_;
        // Pages of one report hold about as many items as the one before,
        // with room for the page footer's (placed last when it counts the pages).
        if (!doc_.pages.empty())
            p.items.reserve(doc_.pages.back().items.size() + tpl_.main.pageFooter.elements.size());
        doc_.pages.push_back(std::move(p));
        // Set before the header is placed, so that it prints its own page's number.
        run_.page = int(doc_.pages.size());
        y_ = tpl_.page.top;
        bodyOnPage_ = false;
        breakPending_ = false;
        // The lowest point the body may reach: 297 mm of page, 10 of margin and 12 of footer give
        // 275. With automatic height there is no limit, so a page breaks where a band asks for it
        // and nowhere else.
        limit_ = tpl_.page.autoHeight ? std::numeric_limits<double>::max()
                                      : page_.height() - tpl_.page.bottom - footerHeight();
        // Placed as a page header, which neither breaks the page nor counts as body. That keeps
        // this call from opening another page.
        if (withHeader)
            placeBand(tpl_.main.pageHeader, pageScope_, tpl_.page.left, contentWidth(), true);
    }

    void finishPage()
    {
        // With automatic height the footer goes right under the body and the page is closed around
        // it. Otherwise it goes to its fixed place, now or after all the pages are laid out.
        Page& p = doc_.pages.back();
        const Band& f = tpl_.main.pageFooter;
        if (tpl_.page.autoHeight) {
            double footerTop = y_;
            double h = 0;
            if (f.present && visible(f, pageScope_)) {
                Measured m = measure(f, pageScope_, tpl_.page.left, contentWidth());
                h = m.height;
                for (auto& it : m.items) {
                    it.rect.translate(0, footerTop);
                    p.items.push_back(std::move(it));
                }
            }
            // A body ending at 85, a footer of 10 and a margin of 5 make a page of 100 mm. It does
            // not go below 20.
            p.size.setHeight(std::max(footerTop + h + tpl_.page.bottom, 20.0));
            return;
        }
        if (footersLast_) {
            // One entry per page in page order, which run relies on to pair them. The scope is
            // copied because pageScope_ moves on with the rows.
            footers_.push_back(pageScope_);
            return;
        }
        placeFooter(p, pageScope_);
    }

    void placeFooter(Page& p, const BlockScope& s)
    {
        const Band& f = tpl_.main.pageFooter;
        if (f.present && visible(f, s)) {
            Measured m = measure(f, s, tpl_.page.left, contentWidth());
            // The same sum that gave startPage its limit, so the footer begins where the body has
            // to stop.
            const double top = page_.height() - tpl_.page.bottom - footerHeight();
            for (auto& it : m.items) {
                it.rect.translate(0, top);
                p.items.push_back(std::move(it));
            }
        }
    }

    // The old page is finished first, while the page number is still its own.
    void newPage()
    {
        finishPage();
        startPage(true);
    }

    static bool visible(const Band& band, const BlockScope& s)
    {
        if (!band.present)
            return false;
        // A band without a condition is visible.
        return band.visible.isEmpty() || band.visible.test(s);
    }

    // Places a band at the current position; breaks the page as needed.
    void placeBand(const Band& band, const BlockScope& s, double x0, double width, bool pageHeader = false,
                   const Band* keepWith = nullptr, const BlockScope* keepScope = nullptr)
    {
        // A hidden band has no effect at all, not even the page breaks it asks for.
        if (!band.present || !visible(band, s))
            return;
        // A page header is exempt because newPage itself places it. A break asked for after a band
        // waits for the next one, so it leaves no blank page at the end, and a break before a band
        // does nothing on a page without body.
        if (!pageHeader) {
            if (breakPending_ || (band.newPageBefore && bodyOnPage_))
                newPage();
        }
        // Elements before, between and after the subreports of the band.
        std::vector<const Element*> subs;
        for (const auto& e : band.elements) {
            if (e.kind == Element::Kind::Subreport && (e.visible.isEmpty() || e.visible.test(s)))
                subs.push_back(&e);
        }
        std::sort(subs.begin(), subs.end(), [](const Element* a, const Element* b) { return a->y < b->y; });
        if (subs.empty()) {
            Measured m = measure(band, s, x0, width);
            // need decides whether the page breaks. The position then advances by the height of
            // this band alone.
            double need = m.height;
            if (keepWith && keepScope && keepWith->present) {
                // A group heading stays with the first row of its group.
                Measured first = measure(*keepWith, *keepScope, x0, width);
                need += first.height;
                recycle(std::move(first.items));
            }
            place(std::move(m), need, pageHeader);
        } else {
            // The band is cut at the top of each subreport. With elements at 0, 5 and 12 and a
            // subreport at 10, the first two fill a slice 10 high, the subreport's rows follow,
            // and the element at 12 goes 2 below their end.
            double from = -std::numeric_limits<double>::max();
            for (const Element* sub : subs) {
                Measured m = measure(band, s, x0, width, from, sub->y);
                place(std::move(m), 0, pageHeader);
                const BlockPlan* plan = nullptr;
                // The index must be that of an existing subreport, and the main plan at 0 shifts
                // it by one.
                const int idx = tpl_.subreportIndex(sub->subreport);
                plan = plans_[size_t(idx) + 1].get();
                // Selected afresh with this row as parent, so only the subreport's rows that go
                // with it are printed.
                Instance inst = instance(*plan, &s);
                const double sx = x0 + sub->x;
                // A negative width means up to the right edge of the space the band was given.
                const double sw = sub->w < 0 ? width - sub->x : sub->w;
                runRows(inst, &s, sx, sw, false);
                from = sub->y;
            }
            Measured rest = measure(band, s, x0, width, from, std::numeric_limits<double>::max());
            place(std::move(rest), 0, pageHeader);
        }
        // Counts as body even if the band took no height, so a later break request is honoured on
        // this page.
        if (!pageHeader) {
            bodyOnPage_ = true;
            if (band.newPageAfter)
                breakPending_ = true;
        }
    }

    // Puts measured items at the current position, splitting them over pages when
    // they do not fit on one.
    void place(Measured m, double need, bool pageHeader)
    {
        double height = m.height;
        std::vector<PageItem> items = std::move(m.items);
        // The list goes back for the next band once its items are on the page.
        struct Recycled {
            Layouter& l;
            std::vector<PageItem>& items;
            ~Recycled() { l.recycle(std::move(items)); }
        } recycled{*this, items};
        // A band without height can still hold items, such as a thin line, and goes on to be
        // placed.
        if (height <= 0 && items.empty())
            return;
        need = std::max(need, height);
        // Each turn places everything, or opens a page and tries again, or prints what fits and
        // carries the rest over.
        for (;;) {
            const double room = limit_ - y_;
            // The larger need counts only when there is already body on the page. On a fresh one a
            // heading is placed even if its first row cannot follow, since another page would
            // offer no more room. The 1e-6 absorbs rounding.
            if (height <= room + 1e-6 && (need <= room + 1e-6 || !bodyOnPage_ || pageHeader)) {
                put(items, y_);
                y_ += height;
                return;
            }
            // What a fresh page offers under its header. A band that fits there is moved whole
            // instead of being split.
            const double capacity = limit_ - tpl_.page.top - headerHeightOnPage();
            if (bodyOnPage_ && !pageHeader && height <= capacity + 1e-6) {
                newPage();
                continue;
            }
            // A page header goes in place even when too tall: a new page would place the same
            // header again, without end.
            if (pageHeader) {
                put(items, y_);
                y_ += height;
                return;
            }
            // Taller than a page: split at a line boundary.
            double cut = room;
            // Raises the cut to the top of the line it would run through: a text starting at 2
            // with lines of 4 and a cut at 15 has three full lines above it, so the cut goes to
            // 14.
            for (const auto& it : items) {
                if (it.kind == PageItem::Kind::Text && it.rect.top() < cut && it.rect.bottom() > cut
                    && it.lineHeight > 0) {
                    const double lines = std::floor((cut - it.rect.top()) / it.lineHeight + 1e-6);
                    cut = std::min(cut, it.rect.top() + lines * it.lineHeight);
                }
            }
            // Not even one line fits. Go to a fresh page if there is body on this one, otherwise
            // cut where the page ends.
            if (cut <= 1e-6) {
                if (bodyOnPage_) {
                    newPage();
                    continue;
                }
                cut = room;  // nothing fits even on an empty page: cut where the page ends
                if (cut <= 1e-6) {
                    put(items, y_);
                    y_ += height;
                    return;
                }
            }
            std::vector<PageItem> now, later;
            for (auto& it : items) {
                // Wholly below the cut: goes to the next page, with its top counted from the cut.
                if (it.rect.top() >= cut - 1e-6) {
                    it.rect.translate(0, -cut);
                    later.push_back(std::move(it));
                } else if (it.kind == PageItem::Kind::Text && it.rect.bottom() > cut + 1e-6 && it.lineHeight > 0) {
                    // Counted again per text, because another text may have raised the cut
                    // further. The lines kept stay here, the others start at the top of the
                    // remainder, and a side without lines is dropped.
                    const int keep = std::max(0, int(std::floor((cut - it.rect.top()) / it.lineHeight + 1e-6)));
                    PageItem tail = it;
                    tail.lines = it.lines.mid(keep);
                    tail.rect = QRectF(it.rect.left(), 0, it.rect.width(), tail.lines.size() * it.lineHeight);
                    it.lines = it.lines.mid(0, keep);
                    it.rect.setHeight(keep * it.lineHeight);
                    if (!it.lines.isEmpty())
                        now.push_back(std::move(it));
                    if (!tail.lines.isEmpty())
                        later.push_back(std::move(tail));
                } else {
                    // Above the cut, or of a kind that is not split: a box, a line or an image
                    // that starts above it stays whole on this page.
                    now.push_back(std::move(it));
                }
            }
            put(now, y_);
            y_ += cut;
            bodyOnPage_ = true;
            items = std::move(later);
            // From here the remainder is on its own: the row a heading was to stay with no longer
            // counts.
            height -= cut;
            need = height;
            newPage();
        }
    }

    // Measured each time, since the header's texts depend on the current row and may grow. A
    // hidden header takes no space.
    double headerHeightOnPage()
    {
        if (!tpl_.main.pageHeader.present)
            return 0;
        if (!visible(tpl_.main.pageHeader, pageScope_))
            return 0;
        Measured m = measure(tpl_.main.pageHeader, pageScope_, tpl_.page.left, contentWidth());
        recycle(std::move(m.items));
        return m.height;
    }

    // A band's items are measured into a list of an earlier band, so that the
    // rows of a long print make no list each.
    void recycle(std::vector<PageItem>&& items)
    {
        // Clearing keeps the memory, which is the point of handing the list back. Eight spare
        // lists at most are kept.
        items.clear();
        if (items.capacity() > 0 && spare_.size() < 8)
            spare_.push_back(std::move(items));
    }

    void put(std::vector<PageItem>& items, double top)
    {
        // Turns tops relative to the band into tops on the page. The list is left empty but with
        // its memory, for recycle.
        Page& p = doc_.pages.back();
        for (auto& it : items) {
            it.rect.translate(0, top);
            p.items.push_back(std::move(it));
        }
        items.clear();
    }

    // ---- measuring a band

    // The words of the lines that hold a figure (an amount, a quantity, a number
    // of four characters or more, "Iva.22%:1.234,50" as well as "1.234,50").
    static QStringList figures(const QStringList& lines)
    {
        // A digit, two or more digits, points or commas, then a digit: "1.234,50" matches and
        // "123" does not. The whole word is returned, not just its figure, because wrapLine breaks
        // at blanks and the word has to fit as one.
        static const QRegularExpression figure(QStringLiteral("\\d[\\d.,]{2,}\\d"));
        QStringList out;
        for (const auto& l : lines)
            for (const auto& w : l.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (w.size() > 3 && figure.match(w).hasMatch())
                    out << w;
        return out;
    }

    // The font of the element when every line fits the width in it, else the
    // same font made as much smaller as the widest line needs.
    const FontInfo& fittingFont(const FontInfo& fi, const QStringList& lines, double width)
    {
        // The widest line that may not fit the limit (0 when all surely fit).
        auto widest = [&](const FontInfo& f, double limit) {
            double w = 0;
            for (const auto& l : lines)
                if (!l.isEmpty() && !f.surelyFits(l, limit))
                    w = std::max(w, f.advance(l));
            return w;
        };
        const double w = widest(fi, width);
        // A field without width cannot be fitted by shrinking, so the font is left as it is.
        if (w <= width + 0.01 || width <= 0)
            return fi;
        // A little short of the field, so that the figure does not touch its neighbour.
        const double room = width * 0.97;
        // In proportion to the widest line: 60 mm of text at 10 points in a 50 mm field aims at
        // 48.5 mm, which gives 8.08 points.
        double size = fi.font.pointSizeF() * room / w;
        // Width does not follow size exactly, so the result is measured again and reduced by 2
        // percent at a time. The size is cut to hundredths, which keeps down the number of fonts
        // made.
        for (int attempt = 0; attempt < 20 && size > 0.5; ++attempt) {
            const FontInfo& smaller = fonts_.resized(fi, std::floor(size * 100) / 100);
            if (widest(smaller, room) <= room + 0.01)
                return smaller;
            size *= 0.98;
        }
        // The smallest size tried, returned whether or not the text fits in it.
        return fonts_.resized(fi, 0.5);
    }

    // Without a scope, as when footerHeight asks, the conditions are left out and the plain font
    // is given. The references come from fonts_ and stay valid for the whole layout.
    const FontInfo& fontFor(const Element& e, const BlockScope* s)
    {
        const bool conditional = s && (!e.boldIf.isEmpty() || !e.italicIf.isEmpty());
        if (!conditional) {
            const auto it = elementFonts_.constFind(&e);
            if (it != elementFonts_.cend())
                return **it;
            const FontInfo& fi = resolveFont(e, s, {}, {});
            elementFonts_.insert(&e, &fi);
            return fi;
        }
        // A conditional font is tested on every row; the font of each outcome
        // is looked up once.
        std::optional<bool> bold, italic;
        if (!e.boldIf.isEmpty())
            bold = e.boldIf.test(*s);
        if (!e.italicIf.isEmpty())
            italic = e.italicIf.test(*s);
        // No condition, true and false have to stay distinct, because false also overrides the
        // style. Bold false with italic true gives 2 + 4 = 6.
        const int outcome = (bold ? (*bold ? 1 : 2) : 0) | (italic ? (*italic ? 4 : 8) : 0);
        const ConditionalKey key{&e, s->plan->block, outcome};
        const auto it = conditionalFonts_.find(key);
        if (it != conditionalFonts_.end())
            return *it->second;
        const FontInfo& fi = resolveFont(e, s, bold, italic);
        conditionalFonts_.emplace(key, &fi);
        return fi;
    }

    // The element's font; a condition's outcome given replaces its style.
    const FontInfo& resolveFont(const Element& e, const BlockScope* s, std::optional<bool> boldIf,
                                std::optional<bool> italicIf)
    {
        // The element's own setting comes first, then the block's font if it names a family, else
        // the main report's. The block's font is taken or left as a whole: without a family its
        // size and style are not used. With no size anywhere, 10 points.
        const FontSpec& bf = tpl_.main.font;
        const ReportBlock* block = s ? s->plan->block : &tpl_.main;
        const FontSpec& def = block->font.family.isEmpty() ? bf : block->font;
        const QString family = e.font.family.isEmpty() ? def.family : e.font.family;
        const double size = e.font.size > 0 ? e.font.size : (def.size > 0 ? def.size : 10);
        bool bold = e.font.bold.value_or(def.bold.value_or(false));
        bool italic = e.font.italic.value_or(def.italic.value_or(false));
        const bool underline = e.font.underline.value_or(false);
        // An outcome of false switches the style off even when the element asks for it.
        if (boldIf)
            bold = *boldIf;
        if (italicIf)
            italic = *italicIf;
        return fonts_.get(family, size, bold, italic, underline);
    }

    QImage image(const QVariant& v)
    {
        // A value holding bytes is decoded as a picture, and any other is taken as the name of a
        // file. Either way the result is kept, a failed load included, so a picture repeated on
        // many rows is loaded once.
        if (isNull(v))
            return QImage();
        QByteArray key;
        if (v.typeId() == QMetaType::QByteArray) {
            const QByteArray bytes = v.toByteArray();
            if (bytes.isEmpty())
                return QImage();
            // Keyed by content, so equal bytes in different rows share one decoded image.
            key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
            auto it = images_.find(key);
            if (it != images_.end())
                return *it;
            return *images_.insert(key, QImage::fromData(bytes));
        }
        const QString name = value::toText(v).trimmed();
        if (name.isEmpty())
            return QImage();
        // A relative name starts from the folder given to the Layouter.
        const QString path = QFileInfo(name).isAbsolute() ? name : QDir(folder_).filePath(name);
        key = path.toUtf8();
        auto it = images_.find(key);
        if (it != images_.end())
            return *it;
        return *images_.insert(key, QImage(path));
    }

    // Measures the elements of a band whose top lies in [from, to), relative to 'from'.
    Measured measure(const Band& band, const BlockScope& s, double x0, double width,
                     double from = -std::numeric_limits<double>::max(),
                     double to = std::numeric_limits<double>::max())
    {
        Measured m;
        if (!spare_.empty()) {
            m.items = std::move(spare_.back());
            spare_.pop_back();
        }
        // The extreme values stand for no limit on that side. Tops are counted from the start of
        // the slice, or from 0 when it has none.
        const bool slice = from > -std::numeric_limits<double>::max() || to < std::numeric_limits<double>::max();
        const double base = from > -std::numeric_limits<double>::max() ? from : 0;
        // A text that became taller than the template drew it, so that elements starting at or
        // below its original bottom can be moved down.
        struct Grown {
            double bottom0;  // original bottom
            double grow;
        };
        // The elements from the top down; a whole band's order is found once.
        std::vector<const Element*> sliced;
        const std::vector<const Element*>* order = nullptr;
        auto inOrder = [&](std::vector<const Element*>& els) {
            for (const auto& e : band.elements) {
                if (e.kind == Element::Kind::Subreport)
                    continue;
                if (e.y < from || e.y >= to)
                    continue;
                els.push_back(&e);
            }
            std::stable_sort(els.begin(), els.end(), [](const Element* a, const Element* b) { return a->y < b->y; });
        };
        if (slice) {
            inOrder(sliced);
            order = &sliced;
        } else {
            // Kept by the band's address for the whole layout. Slices are not kept, as their order
            // depends on the range asked for.
            auto it = bandOrder_.find(&band);
            if (it == bandOrder_.end()) {
                it = bandOrder_.emplace(&band, std::vector<const Element*>()).first;
                inOrder(it->second);
            }
            order = &it->second;
        }
        const std::vector<const Element*>& els = *order;
        QVarLengthArray<Grown, 8> grown;
        double bottom = 0;
        for (const Element* e : els) {
            // A hidden element takes no height and moves nothing.
            if (!e->visible.isEmpty() && !e->visible.test(s))
                continue;
            // The largest growth above, not the sum, because each entry already includes the shift
            // of its own text: if one grows by 4 and one below it by 3, the second records 7, and
            // what follows both moves by 7.
            double shift = 0;
            for (const auto& g : grown) {
                if (g.bottom0 <= e->y + 1e-6)
                    shift = std::max(shift, g.grow);
            }
            const double ex = x0 + e->x;
            const double ew = e->w < 0 ? std::max(0.0, width - e->x) : e->w;
            const double ey = e->y - base + shift;
            // Copied from a blank item: a default font is not made for each.
            PageItem it = blank_;
            it.color = e->color;
            it.pen = e->pen;
            it.fill = e->fill;
            switch (e->kind) {
            case Element::Kind::Text: {
                const FontInfo& fi = fontFor(*e, &s);
                const QVariant v = e->value.evaluate(s);
                QString text = e->format.isEmpty() ? value::toText(v) : value::format(v, e->format);
                // One look for the returns and new lines of most texts, which have none.
                const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
                    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
                });
                // Leaves new lines as the one separator, so "\r\n" does not print an extra
                // character.
                if (!plain)
                    text.remove(QLatin1Char('\r'));
                const bool oneLine = plain || !text.contains(QLatin1Char('\n'));
                QStringList out;
                // A text that does not grow and is wider than its field is printed
                // whole in a font small enough to fit it, never cut; one that grows
                // goes on more lines, in a smaller font when a figure of it (an
                // amount, a number) is wider than the field alone, so that no
                // figure is broken.
                const FontInfo* used = &fi;
                if (oneLine && fi.surelyFits(text, ew)) {
                    // Most lines of a print: whole, in the element's font, as
                    // both roads below would give them.
                    out.append(std::move(text));
                } else if (e->grow) {
                    const QStringList lines = oneLine ? QStringList{text} : text.split(QLatin1Char('\n'));
                    const bool fits = std::all_of(lines.cbegin(), lines.cend(),
                                                  [&](const QString& l) { return fi.surelyFits(l, ew); });
                    // Only words holding a figure can shrink the font. Ordinary words that are too
                    // wide are left to wrapLine.
                    if (!fits)
                        used = &fittingFont(fi, figures(lines), ew);
                    for (const auto& l : lines) {
                        if (l.isEmpty() || used->surelyFits(l, ew))
                            out << l;  // as wrapLine gives it, without a list of its own
                        else
                            out << wrapLine(l, ew, *used);
                    }
                } else {
                    const QStringList lines = oneLine ? QStringList{text} : text.split(QLatin1Char('\n'));
                    // Here each line must fit, so the font shrinks for the widest one. fitLine
                    // then cuts only what is still too wide at the smallest size.
                    used = &fittingFont(fi, lines, ew);
                    for (const auto& l : lines)
                        out << fitLine(l, ew, *used);
                }
                // A text of more lines than its height: cut when the height is given,
                // else (or when it grows) the band grows and what stands below moves down.
                const double natural = out.size() * fi.lineHeight;
                // Without a given height the field is one line high.
                double h = e->h > 0 ? e->h : fi.lineHeight;
                // Keeps the whole lines that fit, at least one: a height of 9 with lines of 4
                // keeps two.
                if (e->h > 0 && !e->grow && natural > e->h + 1e-6) {
                    const int fit = std::max(1, int(std::floor(e->h / fi.lineHeight + 1e-6)));
                    out = out.mid(0, fit);
                } else if (natural > h + 1e-6) {
                    // The bottom is the one in the template, before any shift, because it is
                    // compared with the other elements' template positions. A field 5 high holding
                    // 15 of text records a growth of 10.
                    grown.push_back({e->y + h, natural - h + shift});
                    h = natural;
                }
                it.kind = PageItem::Kind::Text;
                it.lines = std::move(out);
                it.font = used->font;
                // Spacing stays that of the element's own font even when the text is printed
                // smaller. The heights above and the splitting in place both count on it.
                it.lineHeight = fi.lineHeight;
                it.ascent = fi.ascent;
                it.align = e->align;
                it.rect = QRectF(ex, ey, ew, h);
                bottom = std::max(bottom, ey + h);
                break;
            }
            case Element::Kind::Line: {
                const double w = e->w < 0 ? std::max(0.0, width - e->x) : e->w;
                it.kind = PageItem::Kind::Line;
                it.rect = QRectF(ex, ey, w, std::max(0.0, e->h));
                // Half the pen's thickness falls below the line, and the band has to contain it.
                bottom = std::max(bottom, ey + std::max(0.0, e->h) + e->pen / 2);
                break;
            }
            case Element::Kind::Box:
                it.kind = PageItem::Kind::Box;
                it.rect = QRectF(ex, ey, ew, e->h);
                bottom = std::max(bottom, ey + e->h);
                break;
            case Element::Kind::Image: {
                const QImage img = image(e->value.evaluate(s));
                // Counted before the picture is tested, so a missing one still leaves its space.
                bottom = std::max(bottom, ey + e->h);
                if (img.isNull() || img.width() <= 0 || img.height() <= 0)
                    continue;
                // Kept in proportion inside its box, placed as aligned.
                const double ratio = double(img.width()) / img.height();
                // A picture of 400 by 200 in a box of 30 by 30 is limited by the width: it becomes
                // 30 by 15 and is centred with 7.5 above and below.
                double w = ew, h = e->h;
                if (w / h > ratio)
                    w = h * ratio;
                else
                    h = w / ratio;
                double ix = ex;
                if (e->align & Qt::AlignRight)
                    ix = ex + ew - w;
                else if (e->align & Qt::AlignHCenter)
                    ix = ex + (ew - w) / 2;
                it.kind = PageItem::Kind::Image;
                it.image = img;
                it.rect = QRectF(ix, ey + (e->h - h) / 2, w, h);
                break;
            }
            case Element::Kind::Subreport:
                continue;
            }
            m.items.push_back(std::move(it));
        }
        // A slice that ends at a subreport reaches at least down to it, and the last one at least
        // to the band's declared height: with 20 declared and the last subreport at 8, it is 12 or
        // more.
        if (slice) {
            m.height = bottom;
            if (to == std::numeric_limits<double>::max() && band.height >= 0)
                m.height = std::max(m.height, band.height - base);
            else if (to < std::numeric_limits<double>::max())
                m.height = std::max(m.height, to - base);
        } else {
            // The declared height is a minimum. Content that goes lower makes the band taller.
            m.height = band.height >= 0 ? std::max(band.height, bottom) : bottom;
        }
        if (m.height < 0)
            m.height = 0;
        return m;
    }

    // Shared with layout, which sets the number of pages in it between two runs.
    RunContext& run_;
    const Template& tpl_;
    std::vector<std::unique_ptr<BlockPlan>>& plans_;
    QString folder_;
    QSizeF page_;
    Document doc_;
    Fonts fonts_;
    // Keyed by the hash of the bytes or by the path of the file.
    QHash<QByteArray, QImage> images_;
    // Points into fonts_, as conditionalFonts_ does.
    QHash<const Element*, const FontInfo*> elementFonts_;
    std::unordered_map<const Band*, std::vector<const Element*>> bandOrder_;
    std::vector<std::vector<PageItem>> spare_;
    const PageItem blank_;
    using ConditionalKey = std::tuple<const Element*, const ReportBlock*, int>;
    std::map<ConditionalKey, const FontInfo*> conditionalFonts_;
    std::map<const BlockPlan*, std::vector<Row>> joined_;
    // The main row in which page headers and footers are evaluated: the last one started, or the
    // first before any has been.
    BlockScope pageScope_;
    // Where the next band goes, in mm from the top of the page.
    double y_ = 0;
    double limit_ = 0;
    // Whether something other than the page header was placed on this page. It keeps place from
    // opening one fresh page after another.
    bool bodyOnPage_ = false;
    // A break asked for by the last band, carried out when the next one is placed.
    bool breakPending_ = false;
    bool footersLast_ = false;
    std::vector<BlockScope> footers_;  // each page's scope for its footer, with footersLast_
};

// Whether a formula of the report uses the number of pages, leaving out the
// main page footer's own ones when outsideFooter is set.
bool usesTotalPages(const Template& tpl, bool outsideFooter = false)
{
    // Named formulas of the block are among those checked, so one that uses the number of pages
    // counts as outside the footer even if the footer alone calls it.
    bool used = false;
    auto check = [&](const Formula& f, const QString&) {
        if (!used && f.usesSpecial(kTotalPages))
            used = true;
    };
    blockFormulas(tpl.main, check, outsideFooter ? &tpl.main.pageFooter : nullptr);
    for (const auto& b : tpl.subreports)
        blockFormulas(b, check);
    return used;
}

}  // namespace

// Needs data read for the same template and input, and throws if a table is missing. A report that
// uses the number of pages only in its page footer takes one run with the footers placed last. One
// that uses it elsewhere takes two, the first to count the pages. The others take one plain run.
Document layout(const Template& tpl, const ReportInput& input, const ReportData& data)
{
    auto plans = makePlans(tpl, input);
    for (auto& p : plans) {
        for (size_t i = 0; i < p->data.size(); ++i) {
            // Points the plans at the tables in data, which must stay alive until the layout is
            // done.
            p->data[i] = data.table(ReportData::blockKey(p->position, p->tables[int(i)]));
            if (!p->data[i])
                throw FormulaError(QStringLiteral("Tabella non letta: %1").arg(p->tables[int(i)]));
        }
    }
    RunContext run;
    run.tpl = &tpl;
    run.input = &input;
    run.data = &data;
    setParameters(run, tpl, input);
    const QString folder = tpl.folder.isEmpty() ? QDir::currentPath() : tpl.folder;
    // A footer at a fixed place cannot change where pages break, so the count is right without a
    // second run. With automatic height it does change the page, so that case goes through the
    // runs below.
    if (usesTotalPages(tpl) && !tpl.page.autoHeight && !usesTotalPages(tpl, true)) {
        Layouter once(run, tpl, plans, folder);
        return once.run(true);
    }
    Layouter first(run, tpl, plans, folder);
    Document doc = first.run();
    if (usesTotalPages(tpl)) {
        // Until here the number of pages read as 0 in each formula. The second run starts from a
        // new Layouter, because the position and the caches belong to the first.
        run.totalPages = doc.pageCount();
        Layouter second(run, tpl, plans, folder);
        doc = second.run();
    }
    return doc;
}

}  // namespace report
