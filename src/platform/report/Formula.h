#pragma once
// Formulas of the report templates and of the selections handed to a print.
//
// The syntax is the classic one of report selections:
//   {Tabella.Campo}  a field of the archive (names compared without regard to case)
//   {?Nome}          a parameter of the print
//   {#Nome}          a total of the template
//   {@Nome}          a named formula of the template
//   5  5.25          numbers
//   'testo' "testo"  texts; a quote inside is written twice ('l''ombrellone')
//   #31/12/2024#     a date (day/month/year; also #2024-12-31#)
//   Date(2024,12,31), DateValue('31/12/2024')
//   = <> < > <= >=   comparisons; and, or, not; parentheses
//   + - * / &        arithmetic, "&" joins texts
//   PageNumber, TotalPageCount, PrintDate, PrintTime, RecordNumber, True, False
//   functions: Date, DateValue, ToText (CStr), Trim, UpperCase, LowerCase,
//              Left, IIf, IsNull, ToNumber (a number's text, "8,5" or "8.5", as a number)
//
// Values are QVariant: invalid = Null, bool, numbers (int, qlonglong, double),
// QString, QDate, QDateTime, QByteArray. A comparison with Null gives Null, and
// and/or/not follow three-valued logic, so a row whose field is Null is not selected.
// Texts compare without regard to case, as the archive does.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

namespace report {

class FormulaError : public std::runtime_error {
public:
    FormulaError(const QString& message, int position = -1);
    const QString& message() const noexcept { return message_; }
    int position() const noexcept { return position_; }  // offset in the formula text; -1 when unknown

private:
    QString message_;
    int position_;
};

// A field reference as written, names in lower case.
struct FieldRef {
    QString table;  // empty when written without a table
    QString field;
    bool operator==(const FieldRef& o) const { return table == o.table && field == o.field; }
};

// What a formula can read while it is evaluated. Names arrive in lower case.
class Scope {
public:
    virtual ~Scope() = default;
    // Throws FormulaError for a field that does not exist.
    virtual QVariant field(const FieldRef& ref) const = 0;
    virtual QVariant parameter(const QString& name) const;
    virtual QVariant total(const QString& name) const;
    virtual QVariant named(const QString& name) const;
    // pagenumber, totalpagecount, printdate, printtime, recordnumber
    virtual QVariant special(const QString& name) const;
};

struct FormulaNode;

class Formula {
public:
    Formula();  // empty: evaluates to Null, test() is true
    // Throws FormulaError with the position of the fault.
    static Formula parse(const QString& text);

    bool isEmpty() const { return !root_; }
    const QString& text() const { return text_; }

    QVariant evaluate(const Scope& scope) const;
    // A selection: true only when the result is the boolean true; an empty formula selects all.
    bool test(const Scope& scope) const;

    // What the formula reads.
    std::vector<FieldRef> fields() const;
    QStringList parameters() const;
    bool usesSpecial(const QString& name) const;

    // For the data planner: the root node, or nullptr when empty.
    const FormulaNode* root() const { return root_.get(); }

private:
    QString text_;
    std::shared_ptr<const FormulaNode> root_;
};

// The nodes, visible to the code that plans the data reading.
struct FormulaNode {
    enum class Kind { Literal, Field, Parameter, Total, Named, Special, Not, Negate, Binary, Call };
    enum class Op { None, Eq, Ne, Lt, Gt, Le, Ge, And, Or, Add, Sub, Mul, Div, Concat };
    Kind kind = Kind::Literal;
    Op op = Op::None;
    QVariant value;  // Literal
    FieldRef ref;    // Field
    QString name;    // Parameter, Total, Named, Special, Call (lower case)
    std::vector<std::unique_ptr<FormulaNode>> args;
    int position = 0;
};

// Helpers shared with the layout.
namespace value {
bool isNumber(const QVariant& v);
double toNumber(const QVariant& v);
// The text a value prints as when no format is given: dates dd/MM/yyyy, decimals
// with two digits and a decimal comma, whole numbers as they are, "Si"/"No".
QString toText(const QVariant& v);
// Formats a value with a pattern: numbers "#,##0.00" (grouping and decimals, any
// prefix or suffix kept, e.g. "#,##0.00 €"), dates and times with Qt's date format.
QString format(const QVariant& v, const QString& pattern);
// A fixed number of decimals, Italian separators, halves away from zero.
QString formatNumber(double v, int decimals, bool grouping);
// dd/MM/yyyy (blanks around allowed) or yyyy-MM-dd; invalid QDate otherwise.
QDate parseDate(const QString& text);
// -1, 0, 1; throws FormulaError when the two kinds cannot be compared.
// Both must be non-Null.
int compare(const QVariant& a, const QVariant& b);
}  // namespace value

}  // namespace report
