#pragma once
// Report templates: the ".rpt" files of the program folder, in a text format of
// our own that a person can read and edit.
//
//   # A comment (also "; ..."). Measures are millimetres.
//   [report]
//   title = Elenco
//   page = A4                      A4, A5, A6, A3, Letter, or 80x200 (mm), or 80xauto
//   orientation = portrait         or landscape
//   margins = 10 10 12 12          left right top bottom
//   font = Liberation Sans         the font of every element that names none
//   size = 9
//   parameters = Dal, Al           the parameters the template accepts
//   table = Stampa2                the rows of the detail band
//   join = TabellaPrenotazioniSpiaggia on {Stampa2.IndiceRif} = {TabellaPrenotazioniSpiaggia.Indice}
//   filter = {Stampa2.Indice} > 0  the template's own selection (the print's one is added)
//   order = +{Stampa2.Indice}      "+" ascending, "-" descending; a print's sort fields replace it
//   group = {Tabella.Campo}        one line per level: [group header 1] / [group footer 1];
//                                  a heading comes whenever the value changes, so the
//                                  order must bring the rows of a group together
//   total Importo = sum {TabellaSpeseAggiuntive.Importo}     sum, count, min, max; "per group"
//   formula Nome = {Tabella.A} & ' ' & {Tabella.B}          read as {@Nome}
//
//   [page header]                  also: report header, group header N, detail,
//   height = 12                    group footer N, page footer, report footer
//   visible = {?Mostra} = 'SI'
//   newpage = before               or after
//   text x=0 y=0 w=* h=6 size=14 bold align=center : 'Titolo ' & {?Dal}
//   line x=0 y=11 w=* pen=0.3
//   box x=0 y=0 w=50 h=10 pen=0.2
//   image x=150 y=0 w=40 h=20 visible="{Configurazioni.VisualizzaLogo} = 1" : {Configurazioni.Logo}
//   subreport y=14 : Movimenti
//
//   [subreport Movimenti]          a block of its own: table, join, filter, order, groups,
//   table = TabellaMovimentiSpiaggia   totals and bands, printed where the main report names it
//
// Element attributes: x y w h (w=* reaches the right margin; h defaults to one line),
// font size bold italic underline (bold and italic also take a formula, e.g.
// bold="{Stampa2.Grassetto} = 1"), align=left|center|right, grow (the text wraps and
// the band grows), format="#,##0.00", visible="formula", pen, color=#rrggbb, fill=#rrggbb.
// A value with blanks is written in double quotes ("" for a quote inside).
//
// A join is a left join: a row without a match keeps Null in the joined fields.
// {Configurazioni.Campo} (any table that is not one of the block's) reads the first
// row of that table wherever it is used, e.g. the company data and the logo.
// A subreport sees the fields of the main report's row it is printed in, so its
// filter can tie it to that row: filter = {Righe.IdTestata} = {Testate.Id}.
// Totals are reckoned over the rows of their block (or of the innermost group) and
// read as {#Nome} anywhere in it, headings included.
// On the first page the report header comes before the page header. Bands are kept
// whole on a page unless taller than a page; a group heading stays with its first row.

#include "platform/report/Formula.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace report {

// A template that cannot be read: the message names the file and the line.
class TemplateError : public std::runtime_error {
public:
    TemplateError(const QString& message, int line = 0);
    const QString& message() const noexcept { return message_; }
    int line() const noexcept { return line_; }

private:
    QString message_;
    int line_;
};

struct FontSpec {
    QString family;
    double size = 0;  // points; 0 = the block's
    std::optional<bool> bold, italic, underline;
};

struct Element {
    enum class Kind { Text, Line, Box, Image, Subreport };
    Kind kind = Kind::Text;
    double x = 0, y = 0, w = 0, h = 0;  // mm; w < 0: to the right margin; h <= 0: one line (text)
    Formula value;                      // text and image
    QString subreport;                  // subreport name
    Formula visible;
    Formula boldIf, italicIf;           // bold=<formula>, italic=<formula>
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft;
    bool grow = false;
    QString format;
    double pen = 0.25;  // mm
    QColor color = Qt::black;
    QColor fill;        // invalid: none
    int line = 0;       // line of the template file
};

struct Band {
    bool present = false;
    double height = -1;  // mm; < 0: as tall as its elements
    Formula visible;
    bool newPageBefore = false;
    bool newPageAfter = false;
    std::vector<Element> elements;
};

struct Join {
    QString table;      // the table joined in
    FieldRef left;      // a field of a table before it
    FieldRef right;     // a field of the joined table
};

struct SortField {
    FieldRef field;
    bool descending = false;
};

struct TotalDef {
    enum class Kind { Sum, Count, Min, Max };
    QString name;  // lower case
    Kind kind = Kind::Sum;
    Formula expr;  // count: counted where not Null (empty: every row)
    bool perGroup = false;
};

struct GroupDef {
    Formula key;
    Band header;
    Band footer;
};

struct ReportBlock {
    QString name;        // "" for the main report, else the subreport's name
    QString table;       // the detail rows
    std::vector<Join> joins;
    Formula filter;
    std::vector<SortField> order;
    std::vector<GroupDef> groups;
    std::vector<TotalDef> totals;
    std::vector<std::pair<QString, Formula>> formulas;  // names in lower case
    FontSpec font;       // defaults of the block
    Band reportHeader, pageHeader, detail, pageFooter, reportFooter;
    // The tables whose fields the rows carry: table, then the joined ones (lower case).
    QStringList rowTables() const;
};

struct PageSpec {
    QSizeF size{210, 297};  // mm, portrait
    bool landscape = false;
    bool autoHeight = false;  // one page as tall as its content (receipt printers)
    double left = 10, right = 10, top = 10, bottom = 10;
    QSizeF oriented() const { return landscape ? QSizeF(size.height(), size.width()) : size; }
};

class Template {
public:
    // Throws TemplateError.
    static Template parse(const QString& text, const QString& name = QString());
    static Template load(const QString& path);

    QString name;   // file name
    QString folder; // where it was read from: pictures named without a folder are looked for there
    QString title;
    PageSpec page;
    QStringList parameters;  // as declared
    ReportBlock main;
    std::vector<ReportBlock> subreports;  // in the order they are declared: position 0, 1, ...

    const ReportBlock* subreport(const QString& name) const;  // case-insensitive
    int subreportIndex(const QString& name) const;            // -1 when missing
    bool acceptsParameter(const QString& name) const;         // case-insensitive
};

// The default fonts: proportional and fixed-pitch.
QString defaultFontFamily();
QString fixedFontFamily();

}  // namespace report
