#pragma once
// The flexible grid: rows and columns of text cells in the vocabulary of the
// classic grid control (Rows, Cols, FixedRows, TextMatrix, Row/Col,
// CellBackColor, ColWidth in twips ...), over a model of our own and a
// QTableView. Row 0 is a row like any other: with FixedRows = 1 it is the
// caption row, it stays on top while scrolling, and code may still make it
// the current row.
//
// Cell properties (CellBackColor, CellForeColor, CellAlignment, CellFontBold,
// Text) act on the current cell (Row, Col), or on the whole selection when
// FillStyle is flexFillRepeat. A cell's colour reads back exactly as set; 0 is
// "no colour of its own" and is drawn like the grid's BackColor.
//
// Events, in the order the grid raises them for a mouse click on a cell:
// LeaveCell, (the current cell moves), EnterCell, RowColChange, MouseDown,
// SelChange, then MouseMove/SelChange while dragging, MouseUp, Click.
// RowColChange, EnterCell and LeaveCell come whenever the current cell moves,
// by the user or by code; SelChange only for moves made by the user.

#include "platform/ui/Controls.h"

#include <QTableView>
#include <QVariant>

#include <limits>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace ui {

class FlexGridModel;

// A value as a bound grid shows it: Null as "", dates dd/MM/yyyy, numbers
// with a decimal comma and no grouping, Yes/No as "Vero"/"Falso".
QString DisplayValue(const QVariant& v);

// The texts of rows a grid does not hold as cells: a long list kept by its
// window as data, each cell's text made when the grid shows, reads or prints
// it. The texts of a cell must stay the same while the grid holds them.
class GridTexts {
public:
    virtual ~GridTexts() = default;
    // The text of a cell; `row` counts the given rows from 0, `col` is the grid's column.
    virtual QString text(int row, int col) const = 0;
};

class FlexGrid : public ControlOf<QTableView> {
public:
    FlexGrid(QWidget* parent, int rows = 2, int cols = 2);
    ~FlexGrid() override;

    int Rows() const { return rows_; }
    void SetRows(int n);
    int Cols() const { return cols_; }
    void SetCols(int n);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    void SetTextMatrix(int row, int col, QString&& text);
    QString Text() const;
    void SetText(const QString& text);

    int Row() const { return row_; }
    void SetRow(int r);
    int Col() const { return col_; }
    void SetCol(int c);
    int RowSel() const { return rowSel_; }
    void SetRowSel(int r);
    int ColSel() const { return colSel_; }
    void SetColSel(int c);
    int TopRow() const;
    void SetTopRow(int r);
    int LeftCol() const;
    void SetLeftCol(int c);
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    double ColWidth(int col) const;
    void SetColWidth(int col, double twips);   // 0 hides the column; -1 for every column
    double RowHeight(int row) const;
    void SetRowHeight(int row, double twips);  // 0 hides the row; -1 for every row
    int ColAlignment(int col) const;
    void SetColAlignment(int col, int align);  // flexAlign...; -1 for every column
    int FixedAlignment(int col) const;
    void SetFixedAlignment(int col, int align);

    // Current cell (or selection, with flexFillRepeat).
    int CellBackColor() const;
    void SetCellBackColor(int color);
    int CellForeColor() const;
    void SetCellForeColor(int color);
    int CellAlignment() const;
    void SetCellAlignment(int align);
    bool CellFontBold() const;
    void SetCellFontBold(bool v);
    double CellFontSize() const;
    void SetCellFontSize(double points);
    // The same on a given cell, leaving the current cell alone.
    int CellBackColorAt(int row, int col) const;
    void SetCellBackColorAt(int row, int col, int color);
    int CellForeColorAt(int row, int col) const;
    void SetCellForeColorAt(int row, int col, int color);
    bool CellFontBoldAt(int row, int col) const;
    void SetCellFontBoldAt(int row, int col, bool v);
    int CellAlignmentAt(int row, int col) const;
    void SetCellAlignmentAt(int row, int col, int align);
    // The same on every cell of a row at once (as SetCell...At on each).
    void SetRowFontBold(int row, bool v);
    void SetRowBackColor(int row, int color);

    // Adds a row (cells separated by tabs) at index, or at the end; Rows grows by one.
    void AddItem(const QString& item, int index = -1);
    // Removes a row; the last row that is not fixed cannot be removed (false).
    bool RemoveItem(int index);
    void Clear();  // every cell's text and look; Rows and Cols stay

    bool Redraw() const { return redraw_; }
    void SetRedraw(bool v);
    int FillStyle() const { return fillStyle_; }
    void SetFillStyle(int s) { fillStyle_ = s; }
    int SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(int m) { selectionMode_ = m; }
    int HighLight() const { return highlight_; }
    void SetHighLight(int h);
    int FocusRect() const { return focusRect_; }
    void SetFocusRect(int f);
    bool AllowBigSelection() const { return allowBigSelection_; }
    void SetAllowBigSelection(bool v) { allowBigSelection_ = v; }
    int AllowUserResizing() const { return userResizing_; }
    void SetAllowUserResizing(int v);
    int ScrollBars() const { return scrollBars_; }
    void SetScrollBars(int v);  // 0 none, 1 horizontal, 2 vertical, 3 both

    // BackColor / ForeColor (of the cells that have no colour of their own) come from Control.
    void SetBackColor(int color) override;
    void SetForeColor(int color) override;
    void applyLook(const Look& look) override;
    int BackColorFixed() const { return backFixed_; }
    void SetBackColorFixed(int c);
    int ForeColorFixed() const { return foreFixed_; }
    void SetForeColorFixed(int c);
    int BackColorSel() const { return backSel_; }
    void SetBackColorSel(int c);
    int ForeColorSel() const { return foreSel_; }
    void SetForeColorSel(int c);
    int BackColorBkg() const { return backBkg_; }
    void SetBackColorBkg(int c);

    // Fills the grid from the rows of a query, as a bound grid: with a fixed
    // row, row 0 takes the column names; cells show DisplayValue of each value.
    void Bind(const QStringList& columns, const std::vector<QVariantList>& rows);
    // The same from texts shown as they are, row after row, as many to a row
    // as there are columns; they move into the cells.
    void Bind(const QStringList& columns, std::vector<QString>&& texts);
    // The rows from `first` on (not above FixedRows) are removed, and `count`
    // plain rows added whose texts `texts` gives on demand: the grid then
    // reads as if each text had been written with SetTextMatrix (TextMatrix,
    // Text, looks, selection, printing), but makes only the texts it shows.
    // Rows above `first` keep their cells. Writing a text into a given row,
    // adding or removing a row, adding rows or changing Cols turns every
    // given text into a cell of its own first; fewer rows drop the given ones
    // beyond them.
    void BindTexts(int first, int count, std::shared_ptr<const GridTexts> texts);

    std::function<void()> SelChange, RowColChange, EnterCell, LeaveCell, Scroll;

    // Cell under a point of the grid (pixels, grid coordinates): {row, col} or {-1, -1}.
    std::pair<int, int> cellAt(const QPoint& p) const;
    // The cell's rectangle in grid coordinates (pixels); empty when not shown.
    QRect cellRect(int row, int col) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    // A cell's look (colours, alignment, bold, size) is one of the grid's
    // looks, held once and shared by every cell that has it: a cell has the
    // look's number (0, the plain look), so that a grid of hundreds of
    // thousands of cells keeps no look of its own per cell. The numbers are
    // kept apart from the texts, by row while every row's cells look alike
    // (rows given a look as a whole), else by cell, and not at all while
    // every cell is plain.
    struct CellLook {
        int back = 0;
        int fore = 0;
        float size = 0;
        signed char align = -1;
        bool bold = false;
        bool operator==(const CellLook&) const = default;
    };
    struct Cell {
        QString text;
    };
    quint32 lookNumber(int r, int c) const
    {
        if (!cellLooks_.empty())
            return cellLooks_[static_cast<size_t>(r) * cols_ + c];
        return rowLooks_.empty() ? 0 : rowLooks_[r];
    }
    const CellLook& look(int r, int c) const { return looks_[lookNumber(r, c)]; }
    template <class F>
    quint32 restyled(quint32 from, F&& f);
    template <class F>
    void restyle(int r, int c, F&& f);
    template <class F>
    void restyleRow(int r, F&& f);
    void lookByCell();  // the looks kept by cell from now on
    void clearLooks();
    // A cell to write: a given row's texts become cells first.
    Cell& cell(int r, int c)
    {
        if (texts_ && r >= textsFirst_)
            materialize();
        return cells_[static_cast<size_t>(r) * cols_ + c];
    }
    // A cell's text, held or given.
    QString textAt(int r, int c) const
    {
        if (texts_ && r >= textsFirst_)
            return texts_->text(r - textsFirst_, c);
        return cells_[static_cast<size_t>(r) * cols_ + c].text;
    }
    // The given rows' texts as cells of their own, the texts given no more.
    void materialize();
    bool valid(int r, int c) const { return r >= 0 && r < rows_ && c >= 0 && c < cols_; }
    int hr() const { return fixedRows_ > 0 ? 1 : 0; }
    int hc() const { return fixedCols_ > 0 ? 1 : 0; }
    bool fixed(int r, int c) const { return r < fixedRows_ || c < fixedCols_; }
    bool selected(int r, int c) const;
    template <class F>
    void forTargets(F&& f);
    void setDimensions(int rows, int cols, bool given = false);  // given: the rows added are given rows
    void rebuild(int freshFrom = std::numeric_limits<int>::max());  // rows from freshFrom on: new to the view
    void applySizes(int freshFrom);
    void applyColumn(int c);
    void applyRow(int r);
    void repaintCells();
    void paintCorner(QWidget* corner) const;
    void moveCurrent(int r, int c, bool user, bool extend);
    void setSelection(int r, int c, int rs, int cs, bool user);
    void ensureVisible(int r, int c);
    void pressAt(int r, int c, QMouseEvent* e, const QPoint& gridPos);
    void fireGridMouse(const std::function<void(int, int, double, double)>& h, QMouseEvent* e,
                       const QPoint& gridPos);
    QVariant data(int r, int c, int role) const;

    FlexGridModel* model_;
    QWidget* corner_ = nullptr;  // the view's corner, where the fixed cell (0, 0) is drawn
    std::vector<Cell> cells_;  // the rows above textsFirst_ while texts are given, else every row
    std::shared_ptr<const GridTexts> texts_;  // the texts of the rows from textsFirst_ on; or none
    int textsFirst_ = 0;
    std::vector<quint32> rowLooks_;   // a look for every cell of each row; or empty
    std::vector<quint32> cellLooks_;  // a look for each cell; or empty
    std::vector<CellLook> looks_{CellLook()};
    quint32 lastLook_ = 0;  // the look given last: a row or a column is often given one look
    std::map<std::tuple<int, int, float, signed char, bool>, quint32> lookNumber_;  // the looks but the plain one
    std::vector<double> colWidth_;
    std::vector<double> rowHeight_;
    std::vector<signed char> colAlign_;
    std::vector<signed char> fixedAlign_;
    int rows_ = 0, cols_ = 0;
    int fixedRows_ = 1, fixedCols_ = 1;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int mouseRow_ = 0, mouseCol_ = 0;
    bool redraw_ = true;
    int fillStyle_ = flexFillSingle;
    int selectionMode_ = flexSelectionFree;
    int highlight_ = flexHighlightAlways;
    int focusRect_ = 1;
    bool allowBigSelection_ = true;
    int userResizing_ = flexResizeNone;
    int scrollBars_ = 3;
    int backFixed_ = vbButtonFace;
    int foreFixed_ = vbButtonText;
    int backSel_ = vbHighlight;
    int foreSel_ = vbHighlightText;
    int backBkg_ = vbButtonShadow;
    bool pressed_ = false;
    bool pressOnCell_ = false;
    bool suppressClick_ = false;
    bool syncing_ = false;
    // The fixed cells' line colour (SetGridColorFixed) is kept as a property
    // of the widget; -1 until one is set.
    int gridFixed() const;
    void paintFixedLines();
    friend class FlexGridModel;
    friend class FlexGridDelegate;
    friend int GridColorFixed(const FlexGrid& g);
    friend void SetGridColorFixed(FlexGrid& g, int color);
};

}  // namespace ui
