/*
 * Shows a grid of text cells with fixed rows and columns on a Qt table view. The cells lie row
 * after row in cells_; their looks are kept apart, as numbers into the shared table looks_, by row
 * in rowLooks_ or, once single cells are styled, by cell in cellLooks_. Model, caption strips,
 * delegate and corner read through data() and textAt(), where a cell's look meets the grid's
 * defaults. Mouse and key input ends in moveCurrent and the event callbacks. Rows given by
 * BindTexts have no cells until materialize makes them.
 */
#include "platform/ui/FlexGrid.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Figures.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <sys/mman.h>

#include <cstdint>
#include <iterator>

namespace ui {

// Writes a value in the Italian form: comma as decimal sign, day before month, Vero and Falso.
// Null or invalid values and byte arrays give an empty text. Types without a case of their own
// fall to QVariant's conversion.
QString DisplayValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        // 30 December 1899 is day zero of OLE dates, so a value on that day is taken as a time
        // alone, and midnight on another day as a date alone: 1899-12-30 08:30 shows as 08:30:00,
        // 2024-05-03 00:00 as 03/05/2024.
        if (d.date() == QDate(1899, 12, 30))
            return d.time().toString(QStringLiteral("HH:mm:ss"));
        if (d.time() == QTime(0, 0))
            return d.date().toString(QStringLiteral("dd/MM/yyyy"));
        return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float: {
        // Fifteen significant digits hide the binary rounding: 0.1 + 0.2 shows as 0,3. From 1e15
        // on this format turns to an exponent. No thousands separators are put in.
        QString s = QString::number(v.toDouble(), 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    case QMetaType::QByteArray: return QString();
    default: return v.toString();
    }
}

// Presents the grid's cells to Qt without holding any. Its indices leave out the row and column
// shown in the caption strips, so hr() and hc() are added on the way to the grid; headerData
// serves the strips from row 0 and column 0.
class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* g) : QAbstractTableModel(g), g_(g) {}
    int rowCount(const QModelIndex& p) const override { return p.isValid() ? 0 : g_->rows_ - g_->hr(); }
    int columnCount(const QModelIndex& p) const override { return p.isValid() ? 0 : g_->cols_ - g_->hc(); }
    QVariant data(const QModelIndex& i, int role) const override
    {
        return g_->data(i.row() + g_->hr(), i.column() + g_->hc(), role);
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal)
            return g_->hr() ? g_->data(0, s + g_->hc(), role) : QVariant();
        return g_->hc() ? g_->data(s + g_->hr(), 0, role) : QVariant();
    }
    // Enabled only: Qt's own selection and editing stay out, and what is highlighted comes from
    // FlexGrid::selected.
    Qt::ItemFlags flags(const QModelIndex&) const override { return Qt::ItemIsEnabled; }
    void resetAll()
    {
        beginResetModel();
        endResetModel();
    }
    // Opens a change that endInsert closes, as removeRowAt does for endRemove. The grid alters its
    // cells and rows_ in between, because rowCount reads rows_ live and Qt expects the old count
    // before and the new one after.
    void insertRowAt(int r)
    {
        beginInsertRows(QModelIndex(), r, r);
    }
    void endInsert() { endInsertRows(); }
    void removeRowAt(int r) { beginRemoveRows(QModelIndex(), r, r); }
    void endRemove() { endRemoveRows(); }

private:
    FlexGrid* g_;
};

// Paints a cell: its colour, its text in one line cut at the cell's edges (a
// right-aligned figure drawn smaller to fit instead), and
// the focus rectangle on the grid's own current cell. Plainer and much
// quicker than the styled item painting.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* g) : QStyledItemDelegate(g), g_(g) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int r = index.row() + g_->hr(), c = index.column() + g_->hc();
        if (!g_->valid(r, c))
            return;
        const QRect rect = option.rect;
        p->fillRect(rect, g_->data(r, c, Qt::BackgroundRole).value<QBrush>());
        const QString text = g_->textAt(r, c);
        if (!text.isEmpty()) {
            p->save();
            const FlexGrid::CellLook& l = g_->look(r, c);
            // The grid is asked for a font only when the look is bold or has a size; otherwise the
            // view's font serves, which spares building a QFont for each plain cell.
            QFont f = l.bold || l.size > 0 ? g_->data(r, c, Qt::FontRole).value<QFont>() : option.font;
            p->setPen(g_->data(r, c, Qt::ForegroundRole).value<QBrush>().color());
            const Qt::Alignment a = g_->data(r, c, Qt::TextAlignmentRole).value<Qt::Alignment>();
            const QRect room = rect.adjusted(2, 0, -2, 0);
            // A right-aligned figure wider than its cell is drawn smaller, whole, never cut.
            if ((a & Qt::AlignRight) && IsFigure(text))
                f = FontThatFits(f, text, room.width());
            p->setFont(f);
            p->drawText(room, int(a) | Qt::TextSingleLine, text);
            p->restore();
        }
        // focusRect_ 0 draws nothing, 2 a pen of two pixels, another value one pixel. The
        // rectangle is made one pixel smaller because drawRect puts its right and lower lines one
        // pixel past the given size.
        if (g_->focusRect_ && g_->hasFocus() && r == g_->row_ && c == g_->col_) {
            p->save();
            p->setPen(QPen(Qt::black, g_->focusRect_ == 2 ? 2 : 1, Qt::DotLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(rect.adjusted(0, 0, -1, -1));
            p->restore();
        }
    }

private:
    FlexGrid* g_;
};

namespace {

// The application's style, with the grid's own colour for the lines between
// the cells and, once one is set, flat fixed cells (the caption strips and
// the corner) edged by lines of their own colour, in place of the raised look.
class FlexGridStyle : public QProxyStyle {
public:
    explicit FlexGridStyle(QColor lines) : lines_(lines) { setObjectName(QStringLiteral("FlexGridStyle")); }
    void setLines(QColor c) { lines_ = c; }
    void setFixedLines(QColor c) { fixed_ = c; }
    QColor fixedLines() const { return fixed_; }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // While lines_ is invalid the base style answers, so a grid with only its fixed lines
        // coloured keeps the application's colour between the cells. A style hint is an int: the
        // colour travels as its rgba bits, and GridColor turns them back.
        if (hint == SH_Table_GridLineColor && lines_.isValid())
            return static_cast<int>(lines_.rgba());
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        // Replaces only the section's face; the caption text is another control element and still
        // goes through the base style. The lines run along the right and lower edges, so two
        // neighbouring sections have a single line between them.
        if (e == CE_HeaderSection && fixed_.isValid()) {
            const QRect r = o->rect;
            p->fillRect(r, o->palette.brush(QPalette::Button));
            p->save();
            p->setPen(fixed_);
            p->drawLine(r.topRight(), r.bottomRight());
            p->drawLine(r.bottomLeft(), r.bottomRight());
            p->restore();
            return;
        }
        QProxyStyle::drawControl(e, o, p, w);
    }

private:
    QColor lines_;
    QColor fixed_;
};

FlexGridStyle* gridStyle(FlexGrid& g)
{
    // The class has no Q_OBJECT of its own, so it is searched as a QProxyStyle by the object name
    // its constructor sets. The cast relies on no other direct child style bearing that name.
    auto* s = static_cast<FlexGridStyle*>(
        g.findChild<QProxyStyle*>(QStringLiteral("FlexGridStyle"), Qt::FindDirectChildrenOnly));
    if (!s) {
        s = new FlexGridStyle(QColor());
        // setStyle does not take ownership. With the grid as parent the style is deleted along
        // with it, and the next call finds it again as a child.
        s->setParent(&g);
        g.setStyle(s);
    }
    return s;
}

// Room for n cells in `cells`, kept empty. A grid of a season's list holds
// tens of megabytes of cells, which the system would hand out one small page
// at a time, each on the first write to it: such room is asked for in large
// pages, so that filling it is not spent on the system's page faults.
template <class Cell>
void reserveCells(std::vector<Cell>& cells, size_t n)
{
    cells.reserve(n);
    constexpr uintptr_t large = uintptr_t(2) << 20;
    const size_t bytes = cells.capacity() * sizeof(Cell);
    // Below 8 MiB the block keeps the system's usual pages. Above it the request must come before
    // the first cell is written, as it is the first write that brings a page in.
    if (bytes < 4 * large)
        return;
    // madvise needs an address on a page boundary, and only large pages lying whole inside the
    // block count, so the start is rounded up and the end down to 2 MiB: a block of 10 MiB at
    // address 5 MiB gives 6 to 14 MiB. The call is a hint and its result is ignored; the cells
    // work in small pages too.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(cells.data()) + large - 1) & ~(large - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(cells.data()) + bytes) & ~(large - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

constexpr double defaultColWidth = 960;
constexpr double defaultRowHeight = 240;

Qt::Alignment alignmentFlags(int a, const QString& text)
{
    switch (a) {
    case flexAlignLeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case flexAlignLeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case flexAlignLeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case flexAlignCenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case flexAlignCenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case flexAlignCenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case flexAlignRightTop: return Qt::AlignRight | Qt::AlignTop;
    case flexAlignRightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case flexAlignRightBottom: return Qt::AlignRight | Qt::AlignBottom;
    default: {
        // General: numbers to the right, text to the left.
        static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9.,]*[0-9][0-9.,]*\\s*$"));
        // At least one digit is needed, with nothing but points, commas, a leading sign and outer
        // spaces around it: "1.234,50" and "-3" go right, while "22 %", "12a" and an empty text go
        // left.
        return (number.match(text).hasMatch() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    }
}
}  // namespace

// Switches off Qt's own selection, editing, tab keys and automatic scrolling, since the grid keeps
// its current cell and selection itself. At the end the current cell is the first one that is not
// fixed: with one fixed row out of 5 that is row 1, with the fixed row alone it is row 0.
FlexGrid::FlexGrid(QWidget* parent, int rows, int cols)
    : ControlOf(parent, QPalette::Base, vbWindowBackground, vbWindowText), model_(new FlexGridModel(this))
{
    clickFromMouse_ = false;
    setModel(model_);
    setItemDelegate(new FlexGridDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    // The corner between the two caption strips is the cell (0, 0) when the
    // grid has a fixed row and a fixed column: it shows that cell's text.
    corner_ = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    // Qt's table view keeps its corner button as a direct child but offers no accessor for it,
    // hence the search and the test for null. With the filter in place eventFilter paints the
    // button.
    if (corner_)
        corner_->installEventFilter(this);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setFocusPolicy(Qt::StrongFocus);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        h->setSectionsClickable(false);
        h->setHighlightSections(false);
        // Qt's default minimum would widen narrow columns; applyColumn and applyRow go down to one
        // pixel.
        h->setMinimumSectionSize(1);
        h->setSectionResizeMode(QHeaderView::Fixed);
        // The strips are widgets of their own. The filter brings their mouse events to
        // eventFilter, and tracking makes moves without a pressed button arrive as well.
        h->viewport()->installEventFilter(this);
        h->viewport()->setMouseTracking(true);
    }
    horizontalHeader()->setDefaultSectionSize(px(defaultColWidth));
    verticalHeader()->setDefaultSectionSize(px(defaultRowHeight));
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    viewport()->setMouseTracking(true);
    SetBackColorBkg(backBkg_);
    // Scroll is tested when the bar moves, not when it is connected, so the callback can be set or
    // cleared after construction.
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (Scroll)
            Scroll();
    });
    QObject::connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (Scroll)
            Scroll();
    });
    // Stores the size a user has dragged. The grid's own resizes run with syncing_ set and are
    // skipped: otherwise the exact width in twips would be overwritten by the one rounded to
    // pixels.
    QObject::connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int s, int, int n) {
        if (!syncing_ && s + hc() < cols_)
            colWidth_[s + hc()] = twips(n);
    });
    QObject::connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int s, int, int n) {
        if (!syncing_ && s + hr() < rows_)
            rowHeight_[s + hr()] = twips(n);
    });
    setDimensions(std::max(0, rows), std::max(0, cols));
    row_ = rowSel_ = std::min(fixedRows_, std::max(0, rows_ - 1));
    col_ = colSel_ = std::min(fixedCols_, std::max(0, cols_ - 1));
}

FlexGrid::~FlexGrid() = default;

// ---- dimensions ------------------------------------------------------------------

void FlexGrid::setDimensions(int rows, int cols, bool given)
{
    if (rows == rows_ && cols == cols_)
        return;
    // Here cells_ holds only the rows above textsFirst_. If the new size needs no more than these,
    // the texts are just dropped; otherwise the given rows must become cells first. With
    // textsFirst_ 1, going down to 1 row drops them and going to 5 makes cells of them.
    if (texts_ && !given) {
        if (cols == cols_ && rows <= textsFirst_)
            texts_.reset();  // the given rows all go
        else
            materialize();
    }
    const size_t n = static_cast<size_t>(rows) * cols;
    // While texts are given, the cells held are those of the rows above them.
    const size_t held = texts_ ? static_cast<size_t>(textsFirst_) * cols : n;
    // Columns added to a row given a look as a whole are plain, as cells of their own.
    if (cols != cols_ && !rowLooks_.empty())
        lookByCell();
    if (!rowLooks_.empty())
        rowLooks_.resize(static_cast<size_t>(rows), 0);
    if (!cellLooks_.empty()) {
        if (cols == cols_) {
            cellLooks_.resize(n, 0);
        } else {
            // A cell's position is row * columns + column, so it changes with the column count:
            // cell (2, 1) is number 9 with 4 columns and 11 with 5. The kept numbers are copied
            // one by one, and new cells start with 0, the plain look.
            std::vector<quint32> next(n, 0);
            const int keepR = std::min(rows, rows_), keepC = std::min(cols, cols_);
            for (int r = 0; r < keepR; ++r)
                for (int c = 0; c < keepC; ++c)
                    next[static_cast<size_t>(r) * cols + c] = cellLooks_[static_cast<size_t>(r) * cols_ + c];
            cellLooks_ = std::move(next);
        }
    }
    if (cols == cols_) {
        // Rows only: the cells kept stay where they are.
        if (held > cells_.capacity()) {
            // Growing through reserveCells instead of a bare resize gets the large pages asked for
            // before the cells move in.
            std::vector<Cell> next;
            reserveCells(next, held);
            std::move(cells_.begin(), cells_.end(), std::back_inserter(next));
            cells_ = std::move(next);
        }
        cells_.resize(held);
    } else {
        std::vector<Cell> next;
        reserveCells(next, n);
        next.resize(n);
        const int keepR = std::min(rows, rows_), keepC = std::min(cols, cols_);
        for (int r = 0; r < keepR; ++r)
            for (int c = 0; c < keepC; ++c)
                next[static_cast<size_t>(r) * cols + c] = std::move(cells_[static_cast<size_t>(r) * cols_ + c]);
        cells_ = std::move(next);
    }
    // Both are noted before the counts change, since cutting fixedRows_ can change hr(). If it
    // did, model rows no longer match the view's old sections, and the maximum makes applySizes
    // set each row anew.
    const int before = rows_, header = hr();
    rows_ = rows;
    cols_ = cols;
    colWidth_.resize(cols, defaultColWidth);
    rowHeight_.resize(rows, defaultRowHeight);
    colAlign_.resize(cols, flexAlignGeneral);
    fixedAlign_.resize(cols, flexAlignLeftCenter);
    if (fixedRows_ > rows_)
        fixedRows_ = rows_;
    if (fixedCols_ > cols_)
        fixedCols_ = cols_;
    // The rows added are new sections of the view, unless the caption row changed.
    rebuild(hr() == header ? before : std::numeric_limits<int>::max());
}

// Resets the model, sets the sizes again and brings the current cell and the selection back inside
// the grid. The counts, cells and size lists must be final before the call, as the view reads them
// from the reset on. The events fire only if the current cell has to move: with row_ 9 and 5 rows
// left it becomes 4.
void FlexGrid::rebuild(int freshFrom)
{
    model_->resetAll();
    applySizes(freshFrom);
    // The current cell and the selection stay inside the grid.
    const int r = std::clamp(row_, 0, std::max(0, rows_ - 1));
    const int c = std::clamp(col_, 0, std::max(0, cols_ - 1));
    rowSel_ = std::clamp(rowSel_, 0, std::max(0, rows_ - 1));
    colSel_ = std::clamp(colSel_, 0, std::max(0, cols_ - 1));
    if (r != row_ || c != col_) {
        if (LeaveCell)
            LeaveCell();
        row_ = r;
        col_ = c;
        if (EnterCell)
            EnterCell();
        if (RowColChange)
            RowColChange();
    }
}

// Carries the stored sizes over to the view: row 0 and column 0 as the thickness of the caption
// strips where the grid has them, the others section by section.
void FlexGrid::applySizes(int freshFrom)
{
    syncing_ = true;
    horizontalHeader()->setVisible(hr() && rows_ > 0 && rowHeight_[0] > 0);
    verticalHeader()->setVisible(hc() && cols_ > 0 && colWidth_[0] > 0);
    if (hr() && rows_ > 0)
        horizontalHeader()->setFixedHeight(std::max(1, px(rowHeight_[0])));
    if (hc() && cols_ > 0)
        verticalHeader()->setFixedWidth(std::max(1, px(colWidth_[0])));
    for (int c = hc(); c < cols_; ++c)
        applyColumn(c);
    // The rows from freshFrom on are new to the view, shown at the caption
    // strip's default height: only those of another height are set.
    const bool standard = px(defaultRowHeight) == verticalHeader()->defaultSectionSize();
    // Growing from 2 to 1000 rows of default height skips rows 2 to 999, provided the strip's
    // default section size still matches that height. Rows before freshFrom are set in any case,
    // as their sections may still be hidden or sized from earlier.
    for (int r = hr(); r < rows_; ++r)
        if (r < freshFrom || !standard || rowHeight_[r] != defaultRowHeight)
            applyRow(r);
    syncing_ = false;
}

// Shows one column at its stored width: 0 hides it, and anything above gives at least one pixel.
// For the column in the caption strip, 0 hides the whole strip. The former syncing_ is put back
// rather than false, because applySizes calls this under its own guard.
void FlexGrid::applyColumn(int c)
{
    const bool was = syncing_;
    syncing_ = true;
    if (c < hc()) {
        verticalHeader()->setVisible(colWidth_[0] > 0);
        if (colWidth_[0] > 0)
            verticalHeader()->setFixedWidth(std::max(1, px(colWidth_[0])));
    } else {
        const int s = c - hc();
        const bool hide = colWidth_[c] <= 0;
        if (isColumnHidden(s) != hide)
            setColumnHidden(s, hide);
        if (!hide)
            horizontalHeader()->resizeSection(s, std::max(1, px(colWidth_[c])));
    }
    syncing_ = was;
}

// Does for a row's height what applyColumn does for a column's width; a row 0 of height 0 takes
// the horizontal strip away.
void FlexGrid::applyRow(int r)
{
    const bool was = syncing_;
    syncing_ = true;
    if (r < hr()) {
        horizontalHeader()->setVisible(rowHeight_[0] > 0);
        if (rowHeight_[0] > 0)
            horizontalHeader()->setFixedHeight(std::max(1, px(rowHeight_[0])));
    } else {
        const int s = r - hr();
        const bool hide = rowHeight_[r] <= 0;
        if (isRowHidden(s) != hide)
            setRowHidden(s, hide);
        if (!hide)
            verticalHeader()->resizeSection(s, std::max(1, px(rowHeight_[r])));
    }
    syncing_ = was;
}

// Fixed rows cannot be cut away here: with one of them, SetRows(0) leaves a grid of one row.
void FlexGrid::SetRows(int n)
{
    n = std::max(n, fixedRows_);
    setDimensions(n, cols_);
}

void FlexGrid::SetCols(int n)
{
    n = std::max(n, fixedCols_);
    setDimensions(rows_, n);
}

// No cell moves; only which rows count as fixed changes, and with it the numbering of the model,
// hence the rebuild. A current cell now among the fixed rows goes to the first row below them,
// raising the events of a move, unless the grid has no such row.
void FlexGrid::SetFixedRows(int n)
{
    n = std::clamp(n, 0, rows_);
    if (n == fixedRows_)
        return;
    fixedRows_ = n;
    rebuild();
    if (row_ < fixedRows_ && fixedRows_ < rows_)
        moveCurrent(fixedRows_, std::max(col_, fixedCols_ < cols_ ? fixedCols_ : col_), false, false);
}

void FlexGrid::SetFixedCols(int n)
{
    n = std::clamp(n, 0, cols_);
    if (n == fixedCols_)
        return;
    fixedCols_ = n;
    rebuild();
    if (col_ < fixedCols_ && fixedCols_ < cols_)
        moveCurrent(std::max(row_, fixedRows_ < rows_ ? fixedRows_ : row_), fixedCols_, false, false);
}

// ---- cells -------------------------------------------------------------------------

void FlexGrid::repaintCells()
{
    if (!redraw_)
        return;
    viewport()->update();
    if (hr())
        horizontalHeader()->viewport()->update();
    if (hc())
        verticalHeader()->viewport()->update();
    if (hr() && hc() && corner_)
        corner_->update();
}

// Runs from eventFilter inside the corner button's paint event, which is what allows a painter on
// that widget. Without a cell (0, 0) the bare header face is drawn.
void FlexGrid::paintCorner(QWidget* corner) const
{
    // Drawn as the caption strips draw their sections, from the same cell data.
    QPainter p(corner);
    QStyleOptionHeader o;
    o.initFrom(corner);
    o.state = QStyle::State_Raised | (isEnabled() ? QStyle::State_Enabled : QStyle::State_None);
    o.rect = corner->rect();
    o.orientation = Qt::Horizontal;
    o.position = QStyleOptionHeader::OnlyOneSection;
    o.section = 0;
    if (valid(0, 0)) {
        const QBrush back = data(0, 0, Qt::BackgroundRole).value<QBrush>();
        o.palette.setBrush(QPalette::Button, back);
        o.palette.setBrush(QPalette::Window, back);
        o.palette.setBrush(QPalette::ButtonText, data(0, 0, Qt::ForegroundRole).value<QBrush>());
        o.text = textAt(0, 0);
        o.textAlignment = data(0, 0, Qt::TextAlignmentRole).value<Qt::Alignment>();
        const QVariant f = data(0, 0, Qt::FontRole);
        p.setFont(f.isValid() ? f.value<QFont>() : horizontalHeader()->font());
    }
    style()->drawControl(QStyle::CE_Header, &o, &p, corner);
}

QString FlexGrid::TextMatrix(int row, int col) const { return valid(row, col) ? textAt(row, col) : QString(); }

// A position outside the grid is ignored without notice. Qt merges the repaint requests of several
// calls into one paint; SetRedraw(false) spares even the requests during a long fill.
void FlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    if (!valid(row, col))
        return;
    cell(row, col).text = text;
    repaintCells();
}

void FlexGrid::SetTextMatrix(int row, int col, QString&& text)
{
    if (!valid(row, col))
        return;
    cell(row, col).text = std::move(text);
    repaintCells();
}

// Runs f on the cells meant by a setting without a position: the current cell or, with
// flexFillRepeat, the rectangle between it and (rowSel_, colSel_), in whichever direction it was
// drawn. From row_ 5 to rowSel_ 2 that is rows 2 to 5. Fixed cells in the rectangle are included,
// and one repaint follows at the end.
template <class F>
void FlexGrid::forTargets(F&& f)
{
    if (fillStyle_ == flexFillRepeat) {
        const int r0 = std::min(row_, rowSel_), r1 = std::max(row_, rowSel_);
        const int c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                if (valid(r, c))
                    f(r, c);
    } else if (valid(row_, col_)) {
        f(row_, col_);
    }
    repaintCells();
}

QString FlexGrid::Text() const { return TextMatrix(row_, col_); }
void FlexGrid::SetText(const QString& text) { forTargets([&](int r, int c) { cell(r, c).text = text; }); }

// Returns the number of the look `from` as changed by f, and adds an entry to looks_ only if no
// equal one exists, so cells of one style share it. f works on a copy, because other cells may
// still use the old entry. Number 0 is the plain look; it is not in lookNumber_ and so has a test
// of its own.
template <class F>
quint32 FlexGrid::restyled(quint32 from, F&& f)
{
    CellLook l = looks_[from];
    f(l);
    // Styling many cells alike gives the same look each time, and this comparison spares the map
    // search. When plain cells of a fresh grid are made bold in turn, the first adds number 1 and
    // the others return here.
    if (l == looks_[lastLook_])
        return lastLook_;
    if (l == CellLook())
        return 0;
    const auto key = std::make_tuple(l.back, l.fore, l.size, l.align, l.bold);
    auto it = lookNumber_.find(key);
    if (it == lookNumber_.end()) {
        it = lookNumber_.emplace(key, static_cast<quint32>(looks_.size())).first;
        looks_.push_back(l);
    }
    return lastLook_ = it->second;
}

template <class F>
void FlexGrid::restyle(int r, int c, F&& f)
{
    lookByCell();
    quint32& x = cellLooks_[static_cast<size_t>(r) * cols_ + c];
    x = restyled(x, f);
}

// Styles a whole row, fixed columns included. While no cell has a look of its own, one number per
// row is enough and the cost does not depend on the number of columns; once cellLooks_ is filled,
// the row's cells are changed there.
template <class F>
void FlexGrid::restyleRow(int r, F&& f)
{
    if (cellLooks_.empty()) {
        // Every row's cells look alike: the row's look changes.
        if (rowLooks_.empty())
            rowLooks_.assign(static_cast<size_t>(rows_), 0);
        rowLooks_[r] = restyled(rowLooks_[r], f);
        return;
    }
    // The cells of a row mostly share one look: each look is changed once.
    quint32 von = 0, zu = 0;
    bool known = false;
    for (int c = 0; c < cols_; ++c) {
        quint32& x = cellLooks_[static_cast<size_t>(r) * cols_ + c];
        // von is the look last changed and zu what it became: in a row numbered 3 3 3 7 7,
        // restyled runs twice. known keeps the starting zeros from passing for a result when the
        // first cell has look 0.
        if (known && x == von) {
            x = zu;
            continue;
        }
        von = x;
        x = restyled(x, f);
        zu = x;
        known = true;
    }
}

// Goes from one look number per row to one per cell, each cell starting with its row's number. The
// two lists are not used side by side, so the row numbers are dropped afterwards. A grid without
// cells is left as it is.
void FlexGrid::lookByCell()
{
    if (!cellLooks_.empty() || rows_ == 0 || cols_ == 0)
        return;
    cellLooks_.assign(static_cast<size_t>(rows_) * cols_, 0);
    if (!rowLooks_.empty())
        for (int r = 0; r < rows_; ++r)
            std::fill_n(cellLooks_.begin() + static_cast<std::ptrdiff_t>(r) * cols_, cols_, rowLooks_[r]);
    rowLooks_.clear();
}

// Entry 0 of looks_, the plain look, stays. lastLook_ must go back to it, because restyled reads
// looks_[lastLook_] and an older number would lie past the shortened table.
void FlexGrid::clearLooks()
{
    rowLooks_.clear();
    cellLooks_.clear();
    looks_.resize(1);
    lookNumber_.clear();
    lastLook_ = 0;
}

void FlexGrid::SetRowFontBold(int row, bool v)
{
    if (row < 0 || row >= rows_)
        return;
    restyleRow(row, [&](CellLook& l) { l.bold = v; });
    repaintCells();
}

void FlexGrid::SetRowBackColor(int row, int color)
{
    if (row < 0 || row >= rows_)
        return;
    restyleRow(row, [&](CellLook& l) { l.back = color; });
    repaintCells();
}

// In a look, colour 0 means none of its own: data() then takes the grid's colour, so setting 0
// gives a cell its default back. The same holds for the text colour.
int FlexGrid::CellBackColor() const { return CellBackColorAt(row_, col_); }
void FlexGrid::SetCellBackColor(int color) { forTargets([&](int r, int c) { restyle(r, c, [&](CellLook& l) { l.back = color; }); }); }
int FlexGrid::CellForeColor() const { return CellForeColorAt(row_, col_); }
void FlexGrid::SetCellForeColor(int color) { forTargets([&](int r, int c) { restyle(r, c, [&](CellLook& l) { l.fore = color; }); }); }
int FlexGrid::CellAlignment() const { return CellAlignmentAt(row_, col_); }
void FlexGrid::SetCellAlignment(int align) { forTargets([&](int r, int c) { restyle(r, c, [&](CellLook& l) { l.align = static_cast<signed char>(align); }); }); }
bool FlexGrid::CellFontBold() const { return CellFontBoldAt(row_, col_); }
void FlexGrid::SetCellFontBold(bool v) { forTargets([&](int r, int c) { restyle(r, c, [&](CellLook& l) { l.bold = v; }); }); }
double FlexGrid::CellFontSize() const
{
    if (!valid(row_, col_))
        return font().pointSizeF();
    const CellLook& l = look(row_, col_);
    return l.size > 0 ? l.size : font().pointSizeF();
}
void FlexGrid::SetCellFontSize(double points)
{
    forTargets([&](int r, int c) { restyle(r, c, [&](CellLook& l) { l.size = static_cast<float>(points); }); });
}

int FlexGrid::CellBackColorAt(int row, int col) const { return valid(row, col) ? look(row, col).back : 0; }
void FlexGrid::SetCellBackColorAt(int row, int col, int color)
{
    if (!valid(row, col))
        return;
    restyle(row, col, [&](CellLook& l) { l.back = color; });
    repaintCells();
}
int FlexGrid::CellForeColorAt(int row, int col) const { return valid(row, col) ? look(row, col).fore : 0; }
void FlexGrid::SetCellForeColorAt(int row, int col, int color)
{
    if (!valid(row, col))
        return;
    restyle(row, col, [&](CellLook& l) { l.fore = color; });
    repaintCells();
}
bool FlexGrid::CellFontBoldAt(int row, int col) const { return valid(row, col) && look(row, col).bold; }
void FlexGrid::SetCellFontBoldAt(int row, int col, bool v)
{
    if (!valid(row, col))
        return;
    restyle(row, col, [&](CellLook& l) { l.bold = v; });
    repaintCells();
}
// An alignment of 0 or more in the cell's look wins. A negative one means none, and the column
// decides, from fixedAlign_ for fixed cells and colAlign_ for the others. data() follows the same
// rule.
int FlexGrid::CellAlignmentAt(int row, int col) const
{
    if (!valid(row, col))
        return flexAlignGeneral;
    const int a = look(row, col).align;
    if (a >= 0)
        return a;
    return fixed(row, col) ? fixedAlign_[col] : colAlign_[col];
}
void FlexGrid::SetCellAlignmentAt(int row, int col, int align)
{
    if (!valid(row, col))
        return;
    restyle(row, col, [&](CellLook& l) { l.align = static_cast<signed char>(align); });
    repaintCells();
}

double FlexGrid::ColWidth(int col) const
{
    return col >= 0 && col < cols_ ? colWidth_[col] : 0.0;
}

// Column -1 sets every column in turn; another position outside the grid is ignored. A negative
// width is stored as 0, which hides the column.
void FlexGrid::SetColWidth(int col, double w)
{
    if (col == -1) {
        for (int c = 0; c < cols_; ++c)
            SetColWidth(c, w);
        return;
    }
    if (col < 0 || col >= cols_)
        return;
    colWidth_[col] = std::max(0.0, w);
    applyColumn(col);
}

double FlexGrid::RowHeight(int row) const { return row >= 0 && row < rows_ ? rowHeight_[row] : 0.0; }

// Row -1 sets every row in turn. A height of 0 or less hides the row, and its cells keep their
// texts and looks.
void FlexGrid::SetRowHeight(int row, double h)
{
    if (row == -1) {
        for (int r = 0; r < rows_; ++r)
            SetRowHeight(r, h);
        return;
    }
    if (row < 0 || row >= rows_)
        return;
    rowHeight_[row] = std::max(0.0, h);
    applyRow(row);
}

int FlexGrid::ColAlignment(int col) const { return col >= 0 && col < cols_ ? colAlign_[col] : flexAlignGeneral; }
// Column -1 sets every column. Fixed cells do not follow this setting but the one of
// SetFixedAlignment.
void FlexGrid::SetColAlignment(int col, int align)
{
    if (col == -1) {
        std::fill(colAlign_.begin(), colAlign_.end(), static_cast<signed char>(align));
    } else if (col >= 0 && col < cols_) {
        colAlign_[col] = static_cast<signed char>(align);
    }
    repaintCells();
}
int FlexGrid::FixedAlignment(int col) const { return col >= 0 && col < cols_ ? fixedAlign_[col] : flexAlignLeftCenter; }
void FlexGrid::SetFixedAlignment(int col, int align)
{
    if (col >= 0 && col < cols_)
        fixedAlign_[col] = static_cast<signed char>(align);
    repaintCells();
}

// Inserts a row from a text whose tabs part the cells: three parts in a grid of two columns lose
// the third, and missing parts leave empty cells. An index outside 0 to rows_ appends; one among
// the fixed rows becomes the first row below them, unless the grid has only fixed rows. The new
// row has the plain look and default height, and row_ keeps its number.
void FlexGrid::AddItem(const QString& item, int index)
{
    if (index < 0 || index > rows_)
        index = rows_;
    if (index < fixedRows_ && rows_ > fixedRows_)
        index = fixedRows_;
    // The insertion below computes its place as if cells_ held every row, so given texts become
    // cells first.
    materialize();
    std::vector<Cell> row(static_cast<size_t>(cols_));
    const QStringList parts = item.split(QLatin1Char('\t'));
    for (int c = 0; c < cols_ && c < parts.size(); ++c)
        row[c].text = parts[c];
    // A row in the caption strip is no model row and cannot be announced as one; for it the whole
    // model is reset by rebuild once the row is in.
    const bool inModel = index >= hr();
    if (inModel)
        model_->insertRowAt(index - hr());
    cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(index) * cols_, row.begin(), row.end());
    if (!rowLooks_.empty())
        rowLooks_.insert(rowLooks_.begin() + index, 0);
    if (!cellLooks_.empty())
        cellLooks_.insert(cellLooks_.begin() + static_cast<std::ptrdiff_t>(index) * cols_, static_cast<size_t>(cols_), 0);
    rowHeight_.insert(rowHeight_.begin() + index, defaultRowHeight);
    ++rows_;
    if (inModel) {
        model_->endInsert();
        applyRow(index);
    } else {
        rebuild();
    }
    repaintCells();
}

// Returns false and changes nothing for an index outside the grid, and for the only row left that
// is not fixed. The cells, looks and height go between removeRowAt and endRemove, as Qt expects.
bool FlexGrid::RemoveItem(int index)
{
    if (index < 0 || index >= rows_)
        return false;
    if (rows_ - fixedRows_ <= 1 && index >= fixedRows_)
        return false;
    materialize();
    const bool inModel = index >= hr();
    if (inModel)
        model_->removeRowAt(index - hr());
    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(index) * cols_,
                 cells_.begin() + static_cast<std::ptrdiff_t>(index + 1) * cols_);
    if (!rowLooks_.empty())
        rowLooks_.erase(rowLooks_.begin() + index);
    if (!cellLooks_.empty())
        cellLooks_.erase(cellLooks_.begin() + static_cast<std::ptrdiff_t>(index) * cols_,
                         cellLooks_.begin() + static_cast<std::ptrdiff_t>(index + 1) * cols_);
    rowHeight_.erase(rowHeight_.begin() + index);
    --rows_;
    if (inModel)
        model_->endRemove();
    else
        rebuild();
    // Row and RowSel are positions: they stay, inside the grid.
    if (row_ >= rows_) {
        if (LeaveCell)
            LeaveCell();
        row_ = rows_ - 1;
        if (EnterCell)
            EnterCell();
        if (RowColChange)
            RowColChange();
    }
    rowSel_ = std::min(rowSel_, rows_ - 1);
    repaintCells();
    return true;
}

// Empties texts and looks but keeps the counts, the sizes and the column alignments. Once given
// texts are dropped, cells_ may hold only the rows that stood above them, so it is filled up to
// rows_ * cols_.
void FlexGrid::Clear()
{
    texts_.reset();
    for (Cell& c : cells_)
        c = Cell();
    cells_.resize(static_cast<size_t>(rows_) * cols_);
    clearLooks();
    repaintCells();
}

// redraw_ must change before repaintCells is called, which returns at once while it is false.
void FlexGrid::SetRedraw(bool v)
{
    if (v == redraw_)
        return;
    redraw_ = v;
    setUpdatesEnabled(v);
    if (v)
        repaintCells();
}

void FlexGrid::SetHighLight(int h)
{
    highlight_ = h;
    repaintCells();
}

void FlexGrid::SetFocusRect(int f)
{
    focusRect_ = f;
    repaintCells();
}

// With an interactive header, eventFilter also lets presses near the edge of a section through to
// it.
void FlexGrid::SetAllowUserResizing(int v)
{
    userResizing_ = v;
    horizontalHeader()->setSectionResizeMode(v & flexResizeColumns ? QHeaderView::Interactive : QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(v & flexResizeRows ? QHeaderView::Interactive : QHeaderView::Fixed);
}

// The value 1 allows the horizontal bar, 2 the vertical one, 3 both. An allowed bar shows only
// when the cells do not fit.
void FlexGrid::SetScrollBars(int v)
{
    scrollBars_ = v;
    setHorizontalScrollBarPolicy(v & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void FlexGrid::SetBackColor(int color)
{
    Control::SetBackColor(color);
    repaintCells();
}

void FlexGrid::SetForeColor(int color)
{
    Control::SetForeColor(color);
    repaintCells();
}

// The background is set after the base class has applied its look, so that the grid's own colour
// has the last word on the viewport.
void FlexGrid::applyLook(const Look& look)
{
    Control::applyLook(look);
    SetBackColorBkg(backBkg_);
}

void FlexGrid::focusInEvent(QFocusEvent* e)
{
    ControlOf::focusInEvent(e);
    repaintCells();
}

void FlexGrid::focusOutEvent(QFocusEvent* e)
{
    ControlOf::focusOutEvent(e);
    repaintCells();
}
void FlexGrid::SetBackColorFixed(int c)
{
    backFixed_ = c;
    repaintCells();
}
void FlexGrid::SetForeColorFixed(int c)
{
    foreFixed_ = c;
    repaintCells();
}
void FlexGrid::SetBackColorSel(int c)
{
    backSel_ = c;
    repaintCells();
}
void FlexGrid::SetForeColorSel(int c)
{
    foreSel_ = c;
    repaintCells();
}
// Colours the area that rows and columns do not fill. The viewport's palette is enough for this,
// as the delegate fills the background of each cell itself.
void FlexGrid::SetBackColorBkg(int c)
{
    backBkg_ = c;
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, vbColor(c));
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    repaintCells();
}

// Asks the style in force instead of a stored value, so a grid whose line colour was not set
// reports the colour its style gives.
int GridColor(const FlexGrid& g)
{
    QStyleOptionViewItem o;
    o.initFrom(&g);
    return vbColorOf(QColor::fromRgba(static_cast<QRgb>(g.style()->styleHint(QStyle::SH_Table_GridLineColor, &o, &g))));
}

void SetGridColor(FlexGrid& g, int color)
{
    gridStyle(g)->setLines(vbColor(color));
    g.viewport()->update();
}

namespace {
const char* const kGridFixed = "ondarisGridColorFixed";
}

// Gives -1 until SetGridColorFixed has stored a colour; viewportEvent then skips the extra
// painting.
int FlexGrid::gridFixed() const
{
    const QVariant v = property(kGridFixed);
    return v.isValid() ? v.toInt() : -1;
}

int GridColorFixed(const FlexGrid& g) { return g.gridFixed(); }

// A style set on a widget does not pass to its children, so each header is given the same style
// object, still owned by the grid. The colour is also kept as a property, which gridFixed reads.
void SetGridColorFixed(FlexGrid& g, int color)
{
    FlexGridStyle* s = gridStyle(g);
    s->setFixedLines(vbColor(color));
    g.setProperty(kGridFixed, color);
    for (QHeaderView* h : {g.horizontalHeader(), g.verticalHeader()}) {
        h->setStyle(s);
        h->viewport()->update();
    }
    g.repaintCells();
}

void FlexGrid::paintFixedLines()
{
    // The fixed rows and columns below and right of the caption strips are
    // cells of the table: their edges are drawn again in the fixed colour.
    const int fr = std::min(fixedRows_, rows_) - hr(), fc = std::min(fixedCols_, cols_) - hc();
    const int colore = gridFixed();
    // fr and fc count the fixed rows and columns that lie in the table itself: with fixedRows_ 3
    // and hr() 1, fr is 2. If neither is above 0, the strips already show every fixed cell.
    if (colore < 0 || (fr <= 0 && fc <= 0))
        return;
    QPainter p(viewport());
    p.setPen(vbColor(colore));
    const int w = viewport()->width(), h = viewport()->height();
    auto bottom = [&](int vr) { return rowViewportPosition(vr) + rowHeight(vr) - 1; };
    auto right = [&](int vc) { return columnViewportPosition(vc) + columnWidth(vc) - 1; };
    const int nr = rows_ - hr(), nc = cols_ - hc();
    // Each fixed row gets a line along its lower edge, then the right edge of each column is drawn
    // down to y1, the end of the last fixed row. These rows scroll with the table, so nothing is
    // drawn once the first has left the top. The fixed columns follow the same way, with the
    // directions swapped.
    if (fr > 0 && rowViewportPosition(0) >= 0) {
        const int y1 = bottom(fr - 1);
        for (int vr = 0; vr < fr; ++vr)
            if (!isRowHidden(vr) && rowHeight(vr) > 0)
                p.drawLine(0, bottom(vr), w, bottom(vr));
        for (int vc = 0; vc < nc; ++vc)
            if (columnWidth(vc) > 0 && columnViewportPosition(vc) >= 0)
                p.drawLine(right(vc), rowViewportPosition(0), right(vc), y1);
    }
    if (fc > 0 && columnViewportPosition(0) >= 0) {
        const int x1 = right(fc - 1);
        for (int vc = 0; vc < fc; ++vc)
            if (columnWidth(vc) > 0)
                p.drawLine(right(vc), 0, right(vc), h);
        for (int vr = 0; vr < nr; ++vr)
            if (rowHeight(vr) > 0 && rowViewportPosition(vr) >= 0)
                p.drawLine(columnViewportPosition(0), bottom(vr), x1, bottom(vr));
    }
}

// Replaces the content by a table: the names go to row 0 if there is a fixed row, the values after
// the fixed columns. One fixed row, one fixed column, 3 names and 10 rows make a grid of 11 by 4.
// A short row leaves its last cells empty, and values beyond the names are dropped. Clear takes
// the old looks away; column widths stay.
void FlexGrid::Bind(const QStringList& columns, const std::vector<QVariantList>& rows)
{
    const bool redraw = redraw_;
    SetRedraw(false);
    // Every cell is written again: given texts are not made into cells first.
    if (texts_) {
        // With texts_ gone, setDimensions takes cells_ to hold every row, so it is brought to that
        // size here.
        texts_.reset();
        cells_.resize(static_cast<size_t>(rows_) * cols_);
    }
    const int first = fixedCols_;
    const int header = fixedRows_ > 0 ? 1 : 0;
    SetRows(std::max(fixedRows_, static_cast<int>(rows.size()) + header));
    SetCols(std::max(fixedCols_, static_cast<int>(columns.size()) + first));
    Clear();
    if (header)
        for (int c = 0; c < columns.size(); ++c)
            cell(0, c + first).text = columns[c];
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < columns.size() && c < rows[r].size(); ++c)
            cell(static_cast<int>(r) + header, c + first).text = DisplayValue(rows[r][c]);
    // Restores the earlier state instead of plain true, so a caller that had turned drawing off
    // finds it still off.
    SetRedraw(redraw);
    repaintCells();
}

// Does the same from finished texts laid out row after row, which are moved out of the list. The
// row count is their number divided by the names: 12 texts under 3 names make 4 rows. Without
// names there are no data rows.
void FlexGrid::Bind(const QStringList& columns, std::vector<QString>&& texts)
{
    const bool redraw = redraw_;
    SetRedraw(false);
    const int first = fixedCols_;
    const int header = fixedRows_ > 0 ? 1 : 0;
    const size_t perRow = static_cast<size_t>(columns.size());
    const size_t rows = perRow ? texts.size() / perRow : 0;
    const int nRows = std::max(fixedRows_, static_cast<int>(rows) + header);
    const int nCols = std::max(fixedCols_, static_cast<int>(columns.size()) + first);
    // Each cell is made once, from its text, in place of a grid of empty
    // cells filled afterwards; the old cells go first, and their room serves
    // again when it is enough.
    const size_t n = static_cast<size_t>(nRows) * static_cast<size_t>(nCols);
    texts_.reset();
    cells_.clear();
    // clear keeps the old room. If that is too small it is given back before the new block is
    // asked for, so the two are not held at once.
    if (cells_.capacity() < n) {
        std::vector<Cell>().swap(cells_);
        reserveCells(cells_, n);
    }
    // Cells are appended in storage order, so none needs a computed place. dato and colonna wrap
    // to huge numbers in the caption row and the fixed columns, but the tests on c and r come
    // first and keep them from being used there.
    for (int r = 0; r < nRows; ++r) {
        const size_t dato = static_cast<size_t>(r - header);
        for (int c = 0; c < nCols; ++c) {
            const size_t colonna = static_cast<size_t>(c - first);
            if (c < first || colonna >= perRow)
                cells_.emplace_back();
            else if (r < header)
                cells_.push_back({columns[static_cast<qsizetype>(colonna)]});
            else if (dato < rows)
                cells_.push_back({std::move(texts[dato * perRow + colonna])});
            else
                cells_.emplace_back();
        }
    }
    texts.clear();
    clearLooks();
    // The grid's dimensions as SetRows and SetCols give them.
    if (nRows != rows_ || nCols != cols_) {
        // Reached only if the size has changed; otherwise the view's sections and the current cell
        // still fit, and the repaint below is enough.
        const int before = rows_;
        rows_ = nRows;
        cols_ = nCols;
        colWidth_.resize(nCols, defaultColWidth);
        rowHeight_.resize(nRows, defaultRowHeight);
        colAlign_.resize(nCols, flexAlignGeneral);
        fixedAlign_.resize(nCols, flexAlignLeftCenter);
        rebuild(before);
    }
    SetRedraw(redraw);
    repaintCells();
}

// ---- current cell and selection ---------------------------------------------------

bool FlexGrid::selected(int r, int c) const
{
    if (highlight_ == flexHighlightNever || (highlight_ == flexHighlightWithFocus && !hasFocus()))
        return false;
    if (fixed(r, c))
        return false;
    const int r0 = std::min(row_, rowSel_), r1 = std::max(row_, rowSel_);
    const int c0 = std::min(col_, colSel_), c1 = std::max(col_, colSel_);
    switch (selectionMode_) {
    case flexSelectionByRow: return r >= r0 && r <= r1;
    case flexSelectionByColumn: return c >= c0 && c <= c1;
    default:
        if (r == row_ && c == col_)
            return false;
        return r >= r0 && r <= r1 && c >= c0 && c <= c1;
    }
}

// Makes (r, c) the current cell and draws the selection together on it; with extend only the
// selection's far corner moves. In a plain move LeaveCell runs while row_ and col_ still name the
// old cell, EnterCell and RowColChange once they name the new one. SelChange is left to the mouse
// and key code.
void FlexGrid::moveCurrent(int r, int c, bool user, bool extend)
{
    if (!valid(r, c))
        return;
    // A handler may destroy the grid, for instance by closing its window. The pointer is null
    // then, and the tests below keep the members from being touched.
    QPointer<QWidget> alive(this);
    const bool moved = r != row_ || c != col_;
    if (moved && LeaveCell)
        LeaveCell();
    if (!alive)
        return;
    if (extend) {
        rowSel_ = r;
        colSel_ = c;
    } else {
        row_ = r;
        col_ = c;
        rowSel_ = r;
        colSel_ = c;
    }
    repaintCells();
    if (moved && !extend) {
        if (EnterCell)
            EnterCell();
        if (alive && RowColChange)
            RowColChange();
    }
    (void)user;
}

// Goes through moveCurrent, so it raises the events and undoes a selected block: Row and Col must
// be set before RowSel and ColSel.
void FlexGrid::SetRow(int r)
{
    if (r < 0 || r >= rows_)
        return;
    moveCurrent(r, col_, false, false);
}

void FlexGrid::SetCol(int c)
{
    if (c < 0 || c >= cols_)
        return;
    moveCurrent(row_, c, false, false);
}

// Moves only the far corner of the selection, and unlike the mouse and the keys it raises no
// event.
void FlexGrid::SetRowSel(int r)
{
    if (r < 0 || r >= rows_)
        return;
    rowSel_ = r;
    repaintCells();
}

void FlexGrid::SetColSel(int c)
{
    if (c < 0 || c >= cols_)
        return;
    colSel_ = c;
    repaintCells();
}

int FlexGrid::TopRow() const
{
    const int r = rowAt(0);
    return r < 0 ? std::min(fixedRows_, std::max(0, rows_ - 1)) : r + hr();
}

void FlexGrid::SetTopRow(int r)
{
    if (rows_ <= hr())
        return;
    r = std::clamp(r, hr(), rows_ - 1);
    // Qt puts the layout off after changes. It is done now because setValue is limited to the
    // bar's range, which could still be that of the old size.
    executeDelayedItemsLayout();
    updateGeometries();
    int before = 0;
    // The view scrolls by items and hidden rows take no step, so the bar's value is the number of
    // visible rows before r. With hr() 1, row 3 hidden and r 5, rows 1, 2 and 4 count and the
    // value is 3.
    for (int i = hr(); i < r; ++i)
        if (rowHeight_[i] > 0)
            ++before;
    verticalScrollBar()->setValue(before);
}

int FlexGrid::LeftCol() const
{
    const int c = columnAt(0);
    return c < 0 ? std::min(fixedCols_, std::max(0, cols_ - 1)) : c + hc();
}

void FlexGrid::SetLeftCol(int c)
{
    if (cols_ <= hc())
        return;
    c = std::clamp(c, hc(), cols_ - 1);
    executeDelayedItemsLayout();
    updateGeometries();
    int before = 0;
    for (int i = hc(); i < c; ++i)
        if (colWidth_[i] > 0)
            ++before;
    horizontalScrollBar()->setValue(before);
}

void FlexGrid::ensureVisible(int r, int c)
{
    if (r < hr() || c < hc() || !valid(r, c))
        return;
    scrollTo(model_->index(r - hr(), c - hc()), QAbstractItemView::EnsureVisible);
}

// Finds the cell under a point given in the grid's coordinates. The table is tried first, then the
// strips, each in the coordinates of its own widget. {-1, -1} means no cell, but with both strips
// present a point in none of the three counts as cell (0, 0).
std::pair<int, int> FlexGrid::cellAt(const QPoint& p) const
{
    const QPoint v = viewport()->mapFrom(this, p);
    if (viewport()->rect().contains(v)) {
        const int r = rowAt(v.y()), c = columnAt(v.x());
        if (r >= 0 && c >= 0)
            return {r + hr(), c + hc()};
        return {-1, -1};
    }
    if (hr() && horizontalHeader()->isVisible()) {
        const QPoint h = horizontalHeader()->viewport()->mapFrom(this, p);
        if (horizontalHeader()->viewport()->rect().contains(h)) {
            const int c = horizontalHeader()->logicalIndexAt(h.x());
            return c >= 0 ? std::pair{0, c + hc()} : std::pair{-1, -1};
        }
    }
    if (hc() && verticalHeader()->isVisible()) {
        const QPoint h = verticalHeader()->viewport()->mapFrom(this, p);
        if (verticalHeader()->viewport()->rect().contains(h)) {
            const int r = verticalHeader()->logicalIndexAt(h.y());
            return r >= 0 ? std::pair{r + hr(), 0} : std::pair{-1, -1};
        }
    }
    if (hr() && hc())
        return {0, 0};
    return {-1, -1};
}

// The way back from cellAt, in the same coordinates. A cell in a strip takes its length from the
// header's section and its thickness from the strip. The result is empty for a position outside
// the grid or a table cell without a visible place.
QRect FlexGrid::cellRect(int row, int col) const
{
    if (!valid(row, col))
        return QRect();
    if (row >= hr() && col >= hc()) {
        const QRect r = visualRect(model_->index(row - hr(), col - hc()));
        return r.isValid() ? r.translated(viewport()->pos()) : QRect();
    }
    if (row < hr() && col >= hc()) {
        QHeaderView* h = horizontalHeader();
        const int x = h->sectionViewportPosition(col - hc());
        return QRect(h->viewport()->mapTo(this, QPoint(x, 0)), QSize(h->sectionSize(col - hc()), h->height()));
    }
    if (col < hc() && row >= hr()) {
        QHeaderView* h = verticalHeader();
        const int y = h->sectionViewportPosition(row - hr());
        return QRect(h->viewport()->mapTo(this, QPoint(0, y)), QSize(h->width(), h->sectionSize(row - hr())));
    }
    return QRect(QPoint(0, 0), QSize(verticalHeader()->width(), horizontalHeader()->height()));
}

// Decides what a cell looks like for everyone who paints one. For cells that are not fixed the
// selection colours win over the cell's own, which in turn win over the grid's.
QVariant FlexGrid::data(int r, int c, int role) const
{
    if (!valid(r, c))
        return QVariant();
    const CellLook& l = look(r, c);
    switch (role) {
    case Qt::DisplayRole: return textAt(r, c);
    case Qt::BackgroundRole: {
        int color;
        if (fixed(r, c))
            color = l.back ? l.back : backFixed_;
        else if (selected(r, c))
            color = backSel_;
        else
            color = l.back ? l.back : BackColor();
        return QBrush(vbColor(color));
    }
    case Qt::ForegroundRole: {
        int color;
        if (fixed(r, c))
            color = l.fore ? l.fore : foreFixed_;
        else if (selected(r, c))
            color = foreSel_;
        else
            color = l.fore ? l.fore : ForeColor();
        return QBrush(vbColor(color));
    }
    case Qt::FontRole:
        if (l.bold || l.size > 0) {
            QFont f = font();
            f.setBold(l.bold);
            if (l.size > 0)
                f.setPointSizeF(l.size);
            return f;
        }
        return QVariant();
    case Qt::TextAlignmentRole: {
        const int a = l.align >= 0 ? l.align : fixed(r, c) ? fixedAlign_[c] : colAlign_[c];
        // Only the general alignment looks at the text.
        return QVariant::fromValue(alignmentFlags(a, a == flexAlignGeneral ? textAt(r, c) : QString()));
    }
    default: return QVariant();
    }
}

// ---- mouse and keys ----------------------------------------------------------------

void FlexGrid::fireGridMouse(const std::function<void(int, int, double, double)>& h, QMouseEvent* e,
                             const QPoint& gridPos)
{
    if (!h)
        return;
    // A move has no button that caused it, so the buttons held are reported; a press or release
    // reports the one that changed. The position counts from the grid's corner, strips included.
    const int button = e->type() == QEvent::MouseMove ? vbButtons(e->buttons()) : vbButton(e->button());
    h(button, vbShift(e->modifiers()), twips(gridPos.x()), twips(gridPos.y()));
}

// Handles a press on the table and on the strips alike. The current cell moves first, so that
// MouseDown already finds the new one, and SelChange comes last. Without a cell under the pointer
// mouseRow_ and mouseCol_ become 0. pressOnCell_ is set only on a cell that is not fixed and lets
// mouseMoveEvent drag the selection.
void FlexGrid::pressAt(int r, int c, QMouseEvent* e, const QPoint& gridPos)
{
    FlushFocusEvents();
    QPointer<QWidget> alive(this);
    mouseRow_ = std::max(0, r);
    mouseCol_ = std::max(0, c);
    pressed_ = e->button() == Qt::LeftButton;
    pressOnCell_ = false;
    suppressClick_ = false;
    bool selection = false;
    if (e->button() == Qt::LeftButton && r >= 0 && c >= 0) {
        const bool extend = e->modifiers() & Qt::ShiftModifier;
        if (!fixed(r, c)) {
            moveCurrent(r, c, true, extend);
            pressOnCell_ = true;
            selection = true;
        } else if (allowBigSelection_ && rows_ > fixedRows_ && cols_ > fixedCols_) {
            // A press on a caption selects its whole column: with one fixed row, one fixed column
            // and 10 rows, pressing (0, 3) makes (1, 3) current and rowSel_ 9. A fixed column does
            // the same for a row. The far corner is set after moveCurrent, which would otherwise
            // pull it back.
            if (r < fixedRows_ && c >= fixedCols_) {
                moveCurrent(fixedRows_, c, true, false);
                rowSel_ = rows_ - 1;
                selection = true;
            } else if (c < fixedCols_ && r >= fixedRows_) {
                moveCurrent(r, fixedCols_, true, false);
                colSel_ = cols_ - 1;
                selection = true;
            }
            repaintCells();
        }
    }
    if (!alive)
        return;
    fireGridMouse(MouseDown, e, gridPos);
    if (alive && selection && SelChange)
        SelChange();
}

// The event counts from the viewport, while cellAt and the callbacks count from the grid's corner,
// so the point is mapped first.
void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    e->accept();
    const QPoint g = viewport()->mapTo(this, e->position().toPoint());
    const auto [r, c] = cellAt(g);
    pressAt(r, c, e, g);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
    const QPoint g = viewport()->mapTo(this, e->position().toPoint());
    const auto [r, c] = cellAt(g);
    if (r >= 0)
        mouseRow_ = r;
    if (c >= 0)
        mouseCol_ = c;
    if (pressed_ && pressOnCell_ && (e->buttons() & Qt::LeftButton) && r >= 0 && c >= 0 &&
        selectionMode_ != flexSelectionByColumn + 10) {
        // A drag into the fixed rows or columns stops at the first cell past them. SelChange fires
        // when the far corner reaches another cell, not at each movement of the mouse.
        const int rs = std::max(r, fixedRows_), cs = std::max(c, fixedCols_);
        if (rs != rowSel_ || cs != colSel_) {
            rowSel_ = rs;
            colSel_ = cs;
            repaintCells();
            if (SelChange)
                SelChange();
        }
    }
    fireGridMouse(MouseMove, e, g);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    FlushFocusEvents();
    QPointer<QWidget> alive(this);
    const QPoint g = viewport()->mapTo(this, e->position().toPoint());
    fireGridMouse(MouseUp, e, g);
    if (!alive)
        return;
    // Decided before the flags are cleared, and they are cleared before Click runs, so the handler
    // does not find the finished press still open.
    const bool click = pressed_ && !suppressClick_ && e->button() == Qt::LeftButton;
    if (e->button() == Qt::LeftButton) {
        pressed_ = false;
        suppressClick_ = false;
    }
    if (click)
        fireClick();
}

// Qt sends press, release, double click, release. The first release has already given a Click;
// suppressClick_ keeps the second from giving another.
void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    e->accept();
    pressed_ = true;
    suppressClick_ = true;
    if (e->button() == Qt::LeftButton)
        fireDblClick();
}

// Paints the corner and turns mouse input on the strips into events of the grid. Returning true
// keeps the event from the header, false hands it on.
bool FlexGrid::eventFilter(QObject* o, QEvent* e)
{
    if (o == corner_ && e->type() == QEvent::Paint) {
        paintCorner(corner_);
        return true;
    }
    QHeaderView* h = nullptr;
    if (o == horizontalHeader()->viewport())
        h = horizontalHeader();
    else if (o == verticalHeader()->viewport())
        h = verticalHeader();
    if (!h)
        return ControlOf::eventFilter(o, e);
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseMove &&
        t != QEvent::MouseButtonDblClick)
        return ControlOf::eventFilter(o, e);
    auto* m = static_cast<QMouseEvent*>(e);
    const QPoint local = m->position().toPoint();
    // Resizing by the user on the edge of a section goes to the header.
    if (h->sectionResizeMode(0) == QHeaderView::Interactive && t != QEvent::MouseButtonDblClick) {
        // Near an edge the two probes hit different sections: with one starting at 100, positions
        // 97 to 102 belong to resizing. A left drag that did not begin in pressAt is a resize
        // under way and stays with the header too.
        const int along = h->orientation() == Qt::Horizontal ? local.x() : local.y();
        if (h->logicalIndexAt(along - 3) != h->logicalIndexAt(along + 3) || (m->buttons() & Qt::LeftButton && !pressed_))
            return false;
    }
    const QPoint g = h->viewport()->mapTo(this, local);
    const QPointF gf(g);
    QMouseEvent copy(t, gf, m->globalPosition(), m->button(), m->buttons(), m->modifiers());
    switch (t) {
    case QEvent::MouseButtonPress: {
        // The press ends in this filter, so the focus that a click brings is set here.
        if (focusPolicy() & Qt::ClickFocus)
            setFocus(Qt::MouseFocusReason);
        const auto [r, c] = cellAt(g);
        pressAt(r, c, &copy, g);
        break;
    }
    case QEvent::MouseMove: {
        const auto [r, c] = cellAt(g);
        if (r >= 0)
            mouseRow_ = r;
        if (c >= 0)
            mouseCol_ = c;
        fireGridMouse(MouseMove, &copy, g);
        break;
    }
    case QEvent::MouseButtonRelease: {
        FlushFocusEvents();
        QPointer<QWidget> alive(this);
        fireGridMouse(MouseUp, &copy, g);
        if (!alive)
            return true;
        const bool click = pressed_ && !suppressClick_ && m->button() == Qt::LeftButton;
        pressed_ = false;
        suppressClick_ = false;
        if (click)
            fireClick();
        break;
    }
    case QEvent::MouseButtonDblClick:
        pressed_ = true;
        suppressClick_ = true;
        fireDblClick();
        break;
    default: break;
    }
    return true;
}

// The fixed lines go over finished cells, so the base class paints first. The viewport's paint
// event is still being handled, which allows a second painter on it.
bool FlexGrid::viewportEvent(QEvent* e)
{
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)
        repaintCells();
    if (e->type() == QEvent::Paint && gridFixed() >= 0) {
        const bool done = ControlOf::viewportEvent(e);
        paintFixedLines();
        return done;
    }
    return ControlOf::viewportEvent(e);
}

// A key passes the form's preview and KeyDown, then moves the current cell, or else goes on to
// KeyPress. With Shift the movement starts from the far corner of the selection and shifts only
// that.
void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    FlushFocusEvents();
    e->accept();
    QPointer<QWidget> alive(this);
    int code = vbKeyCode(e);
    const int shift = vbShift(e->modifiers());
    if (code != 0) {
        if (form() && form()->KeyPreview())
            form()->previewKeyDown(code, shift);
        if (code != 0 && KeyDown)
            KeyDown(code, shift);
        if (!alive)
            return;
        // A code that is 0 by now ends the key: no movement and no KeyPress. A key without a code
        // from the start skips this block and can still give a character below.
        if (code == 0)
            return;
    }
    int r = row_, c = col_;
    const bool extend = shift & vbShiftMask;
    if (extend) {
        r = rowSel_;
        c = colSel_;
    }
    const int minR = fixedRows_, minC = fixedCols_;
    // One row less than fits, so a row of the old page stays in sight, and at least 1: 200 pixels
    // of view and default rows of 20 give 9.
    const int page = std::max(1, viewport()->height() / std::max(1, px(defaultRowHeight)) - 1);
    bool nav = true;
    switch (code) {
    case vbKeyUp: r = std::max(minR, r - 1); break;
    case vbKeyDown: r = std::min(rows_ - 1, r + 1); break;
    case vbKeyLeft: c = std::max(minC, c - 1); break;
    case vbKeyRight: c = std::min(cols_ - 1, c + 1); break;
    case vbKeyPageUp: r = std::max(minR, r - page); break;
    case vbKeyPageDown: r = std::min(rows_ - 1, r + page); break;
    case vbKeyHome:
        c = minC;
        if (shift & vbCtrlMask)
            r = minR;
        break;
    case vbKeyEnd:
        c = cols_ - 1;
        if (shift & vbCtrlMask)
            r = rows_ - 1;
        break;
    default: nav = false; break;
    }
    if (nav) {
        if (rows_ <= fixedRows_ || cols_ <= fixedCols_)
            return;
        // Brings a current cell that was set among the fixed ones back into the table. At the edge
        // of the grid nothing changes and no event fires, but the key still ends here without a
        // KeyPress.
        r = std::max(r, minR);
        c = std::max(c, minC);
        const bool changed = extend ? (r != rowSel_ || c != colSel_) : (r != row_ || c != col_);
        if (changed) {
            moveCurrent(r, c, true, extend);
            if (!alive)
                return;
            ensureVisible(r, c);
            if (SelChange)
                SelChange();
        }
        return;
    }
    int ascii = vbKeyAscii(e);
    if (ascii != 0) {
        if (form() && form()->KeyPreview())
            form()->previewKeyPress(ascii);
        if (ascii != 0 && KeyPress && alive)
            KeyPress(ascii);
    }
}

// ---- rows whose texts are given -------------------------------------------------

void FlexGrid::BindTexts(int first, int count, std::shared_ptr<const GridTexts> texts)
{
    // Keeps the rows before `first` as cells and adds `count` rows whose texts stay in the given
    // object, so that no cells are made for them. Without an object the rows are added as empty
    // cells.
    SetRows(std::max(first, 0));
    count = std::max(count, 0);
    if (!texts || count == 0) {
        SetRows(rows_ + count);
        repaintCells();
        return;
    }
    texts_ = std::move(texts);
    // Taken from rows_ and not from first, because SetRows does not go below the fixed rows. It
    // must be set before setDimensions, which works out from it how many cells to hold.
    textsFirst_ = rows_;
    setDimensions(rows_ + count, cols_, true);
    repaintCells();
}

// Turns the given rows into ordinary cells, after which cells_ again holds rows_ * cols_ of them.
// It must run before rows_ or cols_ change, as both still have to describe the given rows. The
// local pointer keeps the source alive until its last text is read.
void FlexGrid::materialize()
{
    if (!texts_)
        return;
    const std::shared_ptr<const GridTexts> texts = std::move(texts_);
    texts_.reset();
    const size_t n = static_cast<size_t>(rows_) * cols_;
    std::vector<Cell> next;
    reserveCells(next, n);
    std::move(cells_.begin(), cells_.end(), std::back_inserter(next));
    for (int r = textsFirst_; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            next.push_back({texts->text(r - textsFirst_, c)});
    cells_ = std::move(next);
}

}  // namespace ui
