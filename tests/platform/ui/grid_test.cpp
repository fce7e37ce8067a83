// The flexible grid: its vocabulary, cell colours read back exactly and drawn
// with the palette, row insertion and removal, the order of its events, and
// the time to fill and repaint 200 x 200 cells.
#include "support/ui_input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Appearance.h"
#include "support/ui_dialogs.h"
#include "support/testi_disegnati.h"

#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <cstdio>
#include <gtest/gtest.h>

using namespace ui;

namespace {
class F_Griglia : public Form {
public:
    F_Griglia() : Form("F_Griglia")
    {
        SetBorderStyle(vbBSNone);
        SetSize(12000, 8000);
        Griglia = AddFlexGrid("Griglia", {0, 0, 11000, 7000}, 10, 6);
    }
    FlexGrid* Griglia;
};

struct GridTest : ::testing::Test {
    void SetUp() override
    {
        f = &Forms::get<F_Griglia>();
        g = f->Griglia;
        f->Show();
        QApplication::setActiveWindow(f);
        DoEvents();
    }
    void TearDown() override { Forms::UnloadAll(); }
    // Mouse on the cell (r, c), as the user does it.
    QWidget* target(int r, int c, QPoint& at) const
    {
        const QPoint p = g->cellRect(r, c).center();
        QWidget* w = r < g->FixedRows() && c >= g->FixedCols() ? g->horizontalHeader()->viewport()
                     : c < g->FixedCols() && r >= g->FixedRows() ? g->verticalHeader()->viewport()
                                                                 : g->viewport();
        at = w->mapFrom(g, p);
        return w;
    }
    void press(int r, int c)
    {
        QPoint at;
        QWidget* w = target(r, c, at);
        test::press(w, at);
    }
    void dragTo(int r, int c)
    {
        QPoint at;
        QWidget* w = target(r, c, at);
        test::drag(w, at);
    }
    void release(int r, int c)
    {
        QPoint at;
        QWidget* w = target(r, c, at);
        test::release(w, at);
    }
    QColor drawn(int r, int c)
    {
        const QImage img = g->grab().toImage();
        const QRect rc = g->cellRect(r, c);
        return img.pixelColor(rc.left() + 3, rc.top() + 3);
    }
    void record()
    {
        g->LeaveCell = [this] { log << QString("LeaveCell %1,%2").arg(g->Row()).arg(g->Col()); };
        g->EnterCell = [this] { log << QString("EnterCell %1,%2").arg(g->Row()).arg(g->Col()); };
        g->RowColChange = [this] { log << "RowColChange"; };
        g->SelChange = [this] { log << QString("SelChange %1,%2").arg(g->RowSel()).arg(g->ColSel()); };
        g->MouseDown = [this](int b, int, double, double) { log << QString("MouseDown %1 at %2,%3").arg(b).arg(g->Row()).arg(g->Col()); };
        g->MouseUp = [this](int, int, double, double) { log << "MouseUp"; };
        g->Click = [this] { log << "Click"; };
        g->DblClick = [this] { log << "DblClick"; };
    }
    F_Griglia* f = nullptr;
    FlexGrid* g = nullptr;
    QStringList log;
};
}  // namespace

TEST_F(GridTest, CellsColoursAndSizesReadBackExactly)
{
    EXPECT_EQ(g->Rows(), 10);
    EXPECT_EQ(g->Cols(), 6);
    EXPECT_EQ(g->FixedRows(), 1);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 1);
    g->SetFixedCols(0);
    g->SetTextMatrix(0, 2, "Numero");
    g->SetTextMatrix(3, 2, "12A");
    EXPECT_EQ(g->TextMatrix(3, 2), "12A");
    g->SetRow(3);
    g->SetCol(2);
    EXPECT_EQ(g->Text(), "12A");
    g->SetText("7");
    EXPECT_EQ(g->TextMatrix(3, 2), "7");

    // Colours keep their number: the window background, 0 and a painted colour.
    EXPECT_EQ(g->CellBackColor(), 0);  // never painted
    g->SetCellBackColor(vbWindowBackground);
    EXPECT_EQ(g->CellBackColor(), vbWindowBackground);
    EXPECT_EQ(g->CellBackColor(), colorValue(-2147483643LL));
    g->SetCellBackColorAt(4, 2, 0);
    g->SetCellBackColorAt(5, 2, 0xFFC0C0);
    g->SetCellBackColorAt(6, 2, RGB(224, 224, 224));
    EXPECT_EQ(g->CellBackColorAt(4, 2), 0);
    EXPECT_EQ(g->CellBackColorAt(5, 2), 0xFFC0C0);
    g->SetHighLight(flexHighlightNever);
    const QColor base = QApplication::palette().color(QPalette::Base);
    EXPECT_EQ(drawn(3, 2), base);  // &H80000005: the palette's base
    EXPECT_EQ(drawn(4, 2), base);  // 0: drawn like an unpainted cell
    EXPECT_EQ(drawn(5, 2), QColor(192, 192, 255));
    EXPECT_EQ(drawn(6, 2), QColor(224, 224, 224));

    g->SetColWidth(1, 0);  // hidden, still there
    g->SetColWidth(2, 634.5);
    EXPECT_DOUBLE_EQ(g->ColWidth(1), 0);
    EXPECT_DOUBLE_EQ(g->ColWidth(2), 634.5);  // the logical width, for prints
    EXPECT_TRUE(g->isColumnHidden(1));
    EXPECT_EQ(g->Cols(), 6);
    g->SetRowHeight(4, 0);  // hides the row, which keeps its place
    EXPECT_TRUE(g->isRowHidden(3));
    EXPECT_EQ(g->TextMatrix(5, 2), "");
    EXPECT_EQ(g->Rows(), 10);
    g->SetRowHeight(-1, 300);
    EXPECT_DOUBLE_EQ(g->RowHeight(4), 300);
    EXPECT_FALSE(g->isRowHidden(3));

    g->SetCellFontBold(true);
    g->SetCellAlignment(flexAlignCenterBottom);
    EXPECT_TRUE(g->CellFontBold());
    EXPECT_EQ(g->CellAlignment(), flexAlignCenterBottom);
    EXPECT_EQ(g->CellAlignmentAt(3, 3), flexAlignGeneral);
    g->SetColAlignment(3, flexAlignRightBottom);
    EXPECT_EQ(g->CellAlignmentAt(3, 3), flexAlignRightBottom);

    // With flexFillRepeat the cell properties cover the selection.
    g->SetRow(1);
    g->SetCol(0);
    g->SetRowSel(2);
    g->SetColSel(1);
    g->SetFillStyle(flexFillRepeat);
    g->SetCellBackColor(0x80FFFF);
    EXPECT_EQ(g->CellBackColorAt(2, 1), 0x80FFFF);
    EXPECT_EQ(g->CellBackColorAt(2, 2), 0);
}

TEST_F(GridTest, RowsAddedRemovedAndCut)
{
    g->SetCols(3);
    g->SetFixedCols(0);
    g->SetRows(1);  // cut to the caption row
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(g->Row(), 0);  // the current row is the caption row: nothing chosen
    g->AddItem("a\tb\tc");
    g->AddItem("x\ty", 1);  // at the top, under the captions
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->TextMatrix(1, 0), "x");
    EXPECT_EQ(g->TextMatrix(1, 2), "");
    EXPECT_EQ(g->TextMatrix(2, 2), "c");
    g->SetRow(2);
    g->AddItem("z", 1);
    EXPECT_EQ(g->Row(), 2);  // Row is a position: it stays
    EXPECT_TRUE(g->RemoveItem(1));
    EXPECT_TRUE(g->RemoveItem(1));
    EXPECT_EQ(g->Row(), 1);  // kept inside the grid
    EXPECT_EQ(g->TextMatrix(1, 0), "a");
    EXPECT_FALSE(g->RemoveItem(1));  // the last row that is not fixed stays
    EXPECT_EQ(g->Rows(), 2);
    g->SetRows(3);
    EXPECT_EQ(g->TextMatrix(1, 0), "a");  // growing keeps the cells
    EXPECT_EQ(g->TextMatrix(2, 0), "");
    g->Clear();
    EXPECT_EQ(g->TextMatrix(1, 0), "");
    EXPECT_EQ(g->Rows(), 3);
}

// Looks given to whole rows and to single cells, through rows and columns
// added and removed, read back as a plain table of every cell's look would
// hold them, and drawn so.
TEST_F(GridTest, RowAndCellLooksThroughRowsAndColumnsAddedAndRemoved)
{
    g->SetFixedCols(0);
    g->SetRows(6);
    g->SetCols(3);
    struct Aspetto {
        bool bold = false;
        int back = 0;
        bool operator==(const Aspetto&) const = default;
    };
    std::vector<std::vector<Aspetto>> atteso(6, std::vector<Aspetto>(3));
    const auto controlla = [&](const char* passo) {
        ASSERT_EQ(g->Rows(), static_cast<int>(atteso.size())) << passo;
        ASSERT_EQ(g->Cols(), static_cast<int>(atteso[0].size())) << passo;
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c) {
                EXPECT_EQ(g->CellFontBoldAt(r, c), atteso[r][c].bold) << passo << " " << r << "," << c;
                EXPECT_EQ(g->CellBackColorAt(r, c), atteso[r][c].back) << passo << " " << r << "," << c;
            }
    };
    const auto riga = [&](int r, Aspetto a) {
        for (Aspetto& x : atteso[r])
            x = a;
    };
    controlla("plain");
    g->SetRowFontBold(2, true);
    g->SetRowFontBold(4, true);
    g->SetRowBackColor(4, 0xFFC0C0);
    riga(2, {true, 0});
    riga(4, {true, 0xFFC0C0});
    controlla("rows");
    g->SetRowFontBold(4, false);
    riga(4, {false, 0xFFC0C0});
    controlla("a row's look changed again");
    g->AddItem("n\tn\tn", 3);
    atteso.insert(atteso.begin() + 3, std::vector<Aspetto>(3));
    EXPECT_TRUE(g->RemoveItem(1));
    atteso.erase(atteso.begin() + 1);
    controlla("rows added and removed");
    g->SetRows(8);
    atteso.resize(8, std::vector<Aspetto>(3));
    g->SetRowFontBold(7, true);
    riga(7, {true, 0});
    controlla("rows grown");
    g->SetCols(4);  // a column added to a bold row is plain
    for (auto& r : atteso)
        r.push_back({});
    controlla("a column added");
    g->SetRowBackColor(7, 0xC0FFC0);
    for (Aspetto& x : atteso[7])
        x.back = 0xC0FFC0;  // the new cell stays not bold
    controlla("a row's look after the column");
    g->SetCellBackColorAt(1, 3, 0x123456);  // one cell: the others keep their rows' looks
    atteso[1][3].back = 0x123456;
    controlla("one cell");
    g->SetRowFontBold(5, true);
    riga(5, {true, atteso[5][0].back});
    g->SetRowFontBold(1, false);
    for (Aspetto& x : atteso[1])
        x.bold = false;
    controlla("rows after one cell");
    g->AddItem("m", 2);
    atteso.insert(atteso.begin() + 2, std::vector<Aspetto>(4));
    EXPECT_TRUE(g->RemoveItem(6));
    atteso.erase(atteso.begin() + 6);
    g->SetCols(2);
    for (auto& r : atteso)
        r.resize(2);
    g->SetRows(5);
    atteso.resize(5);
    controlla("cut by cell");
    g->SetHighLight(flexHighlightNever);
    EXPECT_EQ(drawn(2, 1), QApplication::palette().color(QPalette::Base));
    g->Clear();
    for (auto& r : atteso)
        for (Aspetto& x : r)
            x = {};
    controlla("cleared");
    g->SetRowBackColor(3, 0xC0C0FF);
    riga(3, {false, 0xC0C0FF});
    controlla("a row after clearing");
    EXPECT_EQ(drawn(3, 1), QColor(255, 192, 192));
    g->Bind({QStringLiteral("a"), QStringLiteral("b")}, std::vector<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    atteso.assign(3, std::vector<Aspetto>(2));
    controlla("bound");
}

TEST_F(GridTest, MouseEventsInTheToolkitOrder)
{
    g->SetFixedCols(0);
    record();
    press(5, 4);
    EXPECT_EQ(log, QStringList({"LeaveCell 1,1", "EnterCell 5,4", "RowColChange", "MouseDown 1 at 5,4", "SelChange 5,4"}));
    log.clear();
    dragTo(2, 1);
    EXPECT_EQ(log, QStringList({"SelChange 2,1"}));
    EXPECT_EQ(g->Row(), 5);  // the anchor stays the current cell
    EXPECT_EQ(g->RowSel(), 2);
    EXPECT_EQ(g->ColSel(), 1);
    log.clear();
    release(2, 1);
    EXPECT_EQ(log, QStringList({"MouseUp", "Click"}));

    // Moves made by code raise RowColChange but no SelChange.
    log.clear();
    g->SetRow(7);
    EXPECT_EQ(log, QStringList({"LeaveCell 5,4", "EnterCell 7,4", "RowColChange"}));
    EXPECT_EQ(g->RowSel(), 7);

    // The keyboard moves as the user.
    log.clear();
    g->SetFocus();
    test::key(g, Qt::Key_Up);
    EXPECT_EQ(log, QStringList({"LeaveCell 7,4", "EnterCell 6,4", "RowColChange", "SelChange 6,4"}));
    log.clear();
    g->SetRow(1);
    log.clear();
    test::key(g, Qt::Key_Up);  // nowhere to go above the first row under the captions
    EXPECT_TRUE(log.isEmpty());

    // A double click: DblClick and MouseUp, without a second Click.
    log.clear();
    QPoint at;
    QWidget* w = target(3, 3, at);
    test::mouse(w, QEvent::MouseButtonDblClick, at);
    test::release(w, at);
    EXPECT_EQ(log, QStringList({"DblClick", "MouseUp"}));
}

TEST_F(GridTest, KeysAndClicksOnTheCaptionRow)
{
    QList<int> typed;
    g->KeyPress = [&](int& a) { typed << a; };
    g->SetFocus();
    test::key(g, Qt::Key_A, "a");
    test::key(g, Qt::Key_Return, "\r");
    test::key(g, Qt::Key_Escape);
    test::key(g, Qt::Key_Backspace, "\b");
    EXPECT_EQ(typed, QList<int>({97, 13, 27, 8}));

    record();
    press(0, 3);  // a caption cell chooses its column
    release(0, 3);
    EXPECT_EQ(g->MouseRow(), 0);
    EXPECT_EQ(g->MouseCol(), 3);
    EXPECT_EQ(g->Col(), 3);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->RowSel(), g->Rows() - 1);
    EXPECT_TRUE(log.contains("Click"));
}

// The cell where the fixed row meets the fixed column shows what a window
// writes into it, as the caption cells beside it do.
TEST_F(GridTest, TheFixedCornerCellShowsItsText)
{
    g->SetColWidth(0, 1500);
    g->SetColWidth(1, 1500);
    auto inchiostro = [&](int r, int c) {
        DoEvents();
        const QImage img = g->grab().toImage();
        const QRect rc = g->cellRect(r, c).adjusted(2, 2, -2, -2);
        int n = 0;
        for (int y = rc.top(); y <= rc.bottom(); ++y)
            for (int x = rc.left(); x <= rc.right(); ++x)
                n += img.pixelColor(x, y).lightness() < 100;
        return n;
    };
    ASSERT_EQ(g->cellRect(0, 0).size(), QSize(g->verticalHeader()->width(), g->horizontalHeader()->height()));
    EXPECT_EQ(inchiostro(0, 0), 0);
    g->SetTextMatrix(0, 0, "Cod. Art.");
    g->SetTextMatrix(0, 1, "Cod. Art.");
    const int angolo = inchiostro(0, 0), accanto = inchiostro(0, 1);
    EXPECT_GT(accanto, 20);
    EXPECT_NEAR(angolo, accanto, accanto / 10);  // the same text, whole, in the same font
    // A later change of the text shows at once.
    g->SetTextMatrix(0, 0, "");
    EXPECT_EQ(inchiostro(0, 0), 0);
}

TEST_F(GridTest, TopRowScrollsUnderTheCaptions)
{
    g->SetRows(200);
    for (int r = 1; r < 200; ++r)
        g->SetTextMatrix(r, 1, QString::number(r));
    int scrolls = 0;
    g->Scroll = [&] { ++scrolls; };
    g->SetTopRow(120);
    EXPECT_EQ(g->TopRow(), 120);
    EXPECT_GT(scrolls, 0);
    EXPECT_TRUE(g->horizontalHeader()->isVisible());  // the caption row stays on top
    g->SetTopRow(0);
    EXPECT_EQ(g->TopRow(), 1);
}

TEST_F(GridTest, BoundToTheRowsOfAQuery)
{
    g->SetFixedCols(0);
    g->Bind({"Indice", "DataDoc", "Totale", "Pagato", "Note"},
            {{1, QDateTime(QDate(2024, 3, 5), QTime(0, 0)), 1234.5, true, QVariant()},
             {2, QDate(2024, 12, 31), 20.0, false, QString("x")}});
    EXPECT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->Cols(), 5);
    EXPECT_EQ(g->TextMatrix(0, 1), "DataDoc");
    EXPECT_EQ(g->TextMatrix(1, 1), "05/03/2024");
    EXPECT_EQ(g->TextMatrix(1, 2), "1234,5");
    EXPECT_EQ(g->TextMatrix(1, 3), "Vero");
    EXPECT_EQ(g->TextMatrix(1, 4), "");
    EXPECT_EQ(g->TextMatrix(2, 2), "20");
    const struct {
        QVariant v;
        const char* text;
    } cases[] = {
        {QVariant(), ""},
        {QDateTime(QDate(1899, 12, 30), QTime(9, 5)), "09:05:00"},
        {QDateTime(QDate(2023, 1, 2), QTime(9, 5)), "02/01/2023 09:05:00"},
        {0.1 + 0.2, "0,3"},
        {-3.25, "-3,25"},
        {qlonglong(123456789012), "123456789012"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayValue(c.v), c.text) << c.text;
}

// Bound to texts again and again, longer and shorter: the names in the
// caption row, the texts in the columns after the fixed one, nothing left of
// the cells or looks before, and the view as long as the grid.
TEST_F(GridTest, BoundToTextsAgainAndAgain)
{
    g->SetCellFontBoldAt(2, 1, true);
    const struct {
        int righe, colonne;
    } casi[] = {{3, 2}, {3, 2}, {1, 2}, {0, 3}, {120000, 3}, {5, 4}};
    for (const auto& c : casi) {
        QStringList nomi;
        for (int k = 0; k < c.colonne; ++k)
            nomi << QString("C%1").arg(k);
        std::vector<QString> testi;
        for (int r = 0; r < c.righe; ++r)
            for (int k = 0; k < c.colonne; ++k)
                testi.push_back(QString("%1.%2").arg(r).arg(k));
        g->Bind(nomi, std::move(testi));
        const QString caso = QString("%1 x %2").arg(c.righe).arg(c.colonne);
        ASSERT_EQ(g->Rows(), c.righe + 1) << caso.toStdString();
        ASSERT_EQ(g->Cols(), c.colonne + 1) << caso.toStdString();
        EXPECT_EQ(g->model()->rowCount(), c.righe) << caso.toStdString();
        EXPECT_EQ(g->model()->columnCount(), c.colonne) << caso.toStdString();
        EXPECT_EQ(g->TextMatrix(0, c.colonne), nomi.back()) << caso.toStdString();
        EXPECT_FALSE(g->CellFontBoldAt(std::min(2, g->Rows() - 1), 1)) << caso.toStdString();
        for (int r : {0, c.righe / 2, c.righe - 1}) {
            if (r < 0 || r >= c.righe)
                continue;
            EXPECT_EQ(g->TextMatrix(r + 1, 0), "") << caso.toStdString();
            EXPECT_EQ(g->TextMatrix(r + 1, 1), QString("%1.0").arg(r)) << caso.toStdString();
            EXPECT_EQ(g->TextMatrix(r + 1, c.colonne), QString("%1.%2").arg(r).arg(c.colonne - 1)) << caso.toStdString();
        }
        g->SetCellFontBoldAt(std::min(2, g->Rows() - 1), 1, true);
    }
    g->SetRow(3);
    g->SetCol(2);
    g->Bind({"A"}, std::vector<QString>{QString("x")});  // the current cell stays inside the grid
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_LT(g->Row(), 2);
    EXPECT_LT(g->Col(), 2);
}

TEST_F(GridTest, FillAndRepaint200x200Quickly)
{
    QElapsedTimer t;
    t.start();
    g->SetRedraw(false);
    g->SetRows(200);
    g->SetCols(200);
    g->SetFixedRows(0);
    g->SetFixedCols(0);
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 200; ++c) {
            g->SetTextMatrix(r, c, QString::number(r * 200 + c));
            g->SetRow(r);
            g->SetCol(c);
            g->SetCellBackColor((r + c) % 2 ? vbWindowBackground : 0xFFC0C0);
        }
    const qint64 fill = t.elapsed();
    g->SetRedraw(true);
    g->repaint();
    const qint64 ms = t.elapsed();
    std::printf("[ figure   ] 200 x 200 grid filled and repainted in %lld ms (fill %lld ms)\n",
                static_cast<long long>(ms), static_cast<long long>(fill));
    EXPECT_LT(ms, 500);
    EXPECT_EQ(g->TextMatrix(199, 199), "39999");
    EXPECT_EQ(g->CellBackColorAt(199, 198), vbWindowBackground);
}

TEST_F(GridTest, LinesBetweenCellsInTheGridsColour)
{
    // The pixel just right of a cell and the one just below it are the lines.
    auto linee = [&](int r, int c) {
        DoEvents();
        const QImage img = g->grab().toImage();
        const QRect rc = g->cellRect(r, c);
        return std::pair{img.pixelColor(rc.right() + 1, rc.center().y()), img.pixelColor(rc.center().x(), rc.bottom() + 1)};
    };
    for (const int colore : {0x808080, 0xC0C0C0, 0x0000FF}) {
        SetGridColor(*g, colore);
        EXPECT_EQ(GridColor(*g), colore);
        const auto [destra, sotto] = linee(2, 2);
        EXPECT_EQ(destra, vbColor(colore)) << std::hex << colore;
        EXPECT_EQ(sotto, vbColor(colore)) << std::hex << colore;
        // The cells keep their own colour up to the line.
        EXPECT_EQ(drawn(2, 2), vbColor(g->BackColor()));
    }
}

TEST_F(GridTest, ARightAlignedFigureWiderThanItsCellIsDrawnWholeInASmallerFont)
{
    // Column 1 is narrow: a right-aligned figure wider than it is drawn
    // smaller, inside the cell; a text, or a figure aligned otherwise, is
    // drawn in the grid's font and cut at the cell's edge as before.
    g->SetColWidth(1, 700);
    struct Caso {
        const char* testo;
        int allineamento;
        bool intera;  // drawn whole, smaller
    };
    const Caso casi[] = {
        {"9.999.229,99", flexAlignRightBottom, true},
        {"9999229,99", flexAlignGeneral, true},  // a number aligns right by itself
        {"-12.345,00 €", flexAlignRightCenter, true},
        {"Ombrellone grande", flexAlignRightCenter, false},
        {"9.999.229,99", flexAlignLeftCenter, false},
        {"12,50", flexAlignRightCenter, false},  // it fits: the grid's own font
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.testo);
        g->SetTextMatrix(2, 1, QString::fromUtf8(k.testo));
        g->SetCellAlignmentAt(2, 1, k.allineamento);
        DoEvents();
        const auto testi = test::TestiDisegnati(g);
        const test::TestoDisegnato* t = test::Disegnato(testi, QString::fromUtf8(k.testo));
        ASSERT_NE(t, nullptr);
        const QRect cella = g->cellRect(2, 1);
        const bool dentro = t->area.left() >= cella.left() && t->area.right() <= cella.right() + 1;
        if (k.intera) {
            EXPECT_TRUE(dentro) << t->area.left() << ".." << t->area.right() << " in " << cella.left() << ".." << cella.right();
            EXPECT_LT(t->font.pointSizeF(), g->font().pointSizeF());
        } else {
            EXPECT_EQ(t->font.pointSizeF(), g->font().pointSizeF());
        }
    }
}

// ---- rows whose texts are given on demand ------------------------------------------

namespace {

// Texts made from the position, counted as the grid asks for them.
class TestiContati : public GridTexts {
public:
    explicit TestiContati(int colonne) : colonne_(colonne) {}
    QString text(int row, int col) const override
    {
        ++chieste;
        return col < colonne_ ? QString("%1/%2").arg(row).arg(col) : QString();
    }
    mutable int chieste = 0;

private:
    int colonne_;
};

// Every cell of both grids alike: dimensions and texts.
void Uguali(FlexGrid& a, FlexGrid& b, const std::string& caso)
{
    ASSERT_EQ(a.Rows(), b.Rows()) << caso;
    ASSERT_EQ(a.Cols(), b.Cols()) << caso;
    EXPECT_EQ(a.model()->rowCount(), b.model()->rowCount()) << caso;
    for (int r = 0; r < a.Rows(); ++r)
        for (int c = 0; c < a.Cols(); ++c)
            ASSERT_EQ(a.TextMatrix(r, c), b.TextMatrix(r, c)) << caso << " cell " << r << "," << c;
}

// The reference: the same rows written cell by cell.
void Scrivi(FlexGrid& g, int first, int count, int colonne)
{
    g.SetRows(first);
    g.SetRows(first + count);
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < colonne && c < g.Cols(); ++c)
            g.SetTextMatrix(first + r, c, QString("%1/%2").arg(r).arg(c));
}

}  // namespace

// A grid of given rows reads, looks and paints as the grid whose cells were
// written one by one, and makes only the texts it shows.
TEST_F(GridTest, GivenRowsReadLookAndPaintAsWrittenCells)
{
    FlexGrid* scritta = f->AddFlexGrid("Scritta", {0, 0, 11000, 7000}, 10, 6);
    for (FlexGrid* x : {g, scritta}) {
        x->SetCols(4);
        x->SetSelectionMode(flexSelectionByRow);
        x->SetTextMatrix(0, 1, "Caption");
        x->SetCellBackColorAt(2, 1, 0x00C0C0FF);  // a row about to go: its look goes with it
    }
    const int righe = 20000;
    auto testi = std::make_shared<TestiContati>(3);  // the last column has no text
    g->BindTexts(1, righe, testi);
    Scrivi(*scritta, 1, righe, 3);
    g->repaint();
    EXPECT_LT(testi->chieste, 2000) << "only the rows shown are asked for";
    Uguali(*g, *scritta, "given");
    testi->chieste = 0;
    EXPECT_EQ(g->CellBackColorAt(2, 1), 0);
    // Looks, the current row and the selection of given rows.
    for (FlexGrid* x : {g, scritta}) {
        x->SetRowBackColor(3, 0x0000FFFF);
        x->SetCellFontBoldAt(4, 2, true);
        x->SetCellForeColorAt(5, 0, 0x000000FF);
        x->SetRow(6);
        x->SetRowSel(7);
        x->SetTopRow(1);
        x->SetColAlignment(1, flexAlignRightCenter);
    }
    EXPECT_EQ(g->CellBackColorAt(3, 2), 0x0000FFFF);
    EXPECT_TRUE(g->CellFontBoldAt(4, 2));
    EXPECT_EQ(g->Text(), scritta->Text());
    scritta->hide();
    DoEvents();
    const QImage data = g->grab().toImage();
    scritta->show();
    g->hide();
    DoEvents();
    EXPECT_EQ(scritta->grab().toImage(), data);
    g->show();
    EXPECT_LT(testi->chieste, 2000) << "looks and selection make no texts";
    Uguali(*g, *scritta, "with looks");
}

// Whatever changes the cells of given rows makes them cells of their own
// first: every cell then reads as in the grid written cell by cell.
TEST_F(GridTest, ChangingGivenRowsKeepsEveryText)
{
    FlexGrid* scritta = f->AddFlexGrid("Scritta", {0, 0, 11000, 7000}, 10, 6);
    const struct Caso {
        const char* nome;
        std::function<void(FlexGrid&)> cambia;
    } casi[] = {
        {"a text written", [](FlexGrid& x) { x.SetTextMatrix(40, 2, "scritto"); }},
        {"Text on the selection", [](FlexGrid& x) {
             x.SetFillStyle(flexFillRepeat);
             x.SetRow(3);
             x.SetCol(1);
             x.SetRowSel(5);
             x.SetColSel(2);
             x.SetText("tutti");
         }},
        {"a row added", [](FlexGrid& x) { x.AddItem("a\tb\tc", 10); }},
        {"a row added at the end", [](FlexGrid& x) { x.AddItem("z"); }},
        {"a row removed", [](FlexGrid& x) { x.RemoveItem(7); }},
        {"a column added", [](FlexGrid& x) { x.SetCols(5); }},
        {"a column removed", [](FlexGrid& x) { x.SetCols(2); }},
        {"rows added", [](FlexGrid& x) { x.SetRows(x.Rows() + 3); }},
        {"some rows cut", [](FlexGrid& x) { x.SetRows(30); }},
        {"every given row cut", [](FlexGrid& x) { x.SetRows(1); }},
        {"cleared", [](FlexGrid& x) { x.Clear(); }},
        {"bound", [](FlexGrid& x) { x.Bind({"A", "B"}, std::vector<QString>{"1", "2", "3", "4"}); }},
        {"given again", [this](FlexGrid& x) {
             if (&x == g)
                 x.BindTexts(1, 12, std::make_shared<TestiContati>(2));
             else
                 Scrivi(x, 1, 12, 2);
         }},
    };
    for (const Caso& c : casi) {
        for (FlexGrid* x : {g, scritta}) {
            x->SetRows(1);
            x->SetCols(4);
            x->SetTextMatrix(0, 0, "Caption");
        }
        g->BindTexts(1, 60, std::make_shared<TestiContati>(3));
        Scrivi(*scritta, 1, 60, 3);
        c.cambia(*g);
        c.cambia(*scritta);
        Uguali(*g, *scritta, c.nome);
    }
}
