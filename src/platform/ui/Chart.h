#pragma once
// The chart control: a data table of rows (the categories along the bottom)
// by columns (the series), a label per row and per column, the number of
// series kept, the chart type, the title, the value axis (automatic scale, or
// fixed from 0 to a top with a number of major divisions) and a copy of the
// drawing to the clipboard. The flat kinds are drawn with Qt Charts; the
// three-dimensional kinds are painted over its plot area by the control itself
// (Qt Charts has none, and a drawing through OpenGL would not render without a
// screen), with the title and legend of Qt Charts around them.

#include "platform/ui/Controls.h"

#include <QtCharts/QChartView>

#include <QColor>
#include <QFont>
#include <QPolygonF>

#include <optional>
#include <vector>

namespace ui {

// Type codes of the chart.
constexpr int vtChChartType3dBar = 0;
constexpr int vtChChartType2dBar = 1;
constexpr int vtChChartType3dLine = 2;
constexpr int vtChChartType2dLine = 3;

class Chart : public ControlOf<QChartView> {
public:
    using Cella = std::optional<double>;  // an empty cell draws nothing (a bar of 0)

    explicit Chart(QWidget* parent);

    // The data table, one vector per row, each with one cell per column; the
    // assignment gives every series, the column count becomes the widest row's.
    void SetChartData(const std::vector<std::vector<Cella>>& righe);
    int RowCount() const { return static_cast<int>(dati_.size()); }
    int ColumnCount() const { return colonne_; }
    // Keeps the first n columns (series) and drops the others.
    void SetColumnCount(int n);
    Cella Data(int riga, int colonna) const;

    QString RowLabel(int riga) const;
    void SetRowLabel(int riga, const QString& testo);
    QString ColumnLabel(int colonna) const;
    void SetColumnLabel(int colonna, const QString& testo);

    int ChartType() const { return tipo_; }
    void SetChartType(int tipo);  // another code leaves the type unchanged

    QString Title() const { return titolo_; }
    void SetTitle(const QString& titolo);

    // The value axis.
    bool AutoScale() const { return automatica_; }
    void SetAutoScale(bool v);
    double Maximum() const { return massimo_; }
    void SetMaximum(double v);
    int MajorDivision() const { return divisioni_; }
    void SetMajorDivision(int n);

    // Colour of a series, &H00BBGGRR&.
    int SeriesColor(int colonna) const;
    void SetSeriesColor(int colonna, int colore);

    // The drawing as a picture, and the same put on the clipboard.
    QPixmap Picture();
    void CopyToClipboard();

    // Whether the kind drawn is bars (else lines), and whether in depth.
    bool DrawsBars() const { return tipo_ == vtChChartType3dBar || tipo_ == vtChChartType2dBar; }
    bool DrawsInDepth() const { return tipo_ == vtChChartType3dBar || tipo_ == vtChChartType3dLine; }

protected:
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    void rebuild();
    std::vector<QColor> coloriSerie_;  // as Qt Charts gave them, for the drawing in depth
    std::vector<std::vector<Cella>> dati_;
    int colonne_ = 0;
    std::vector<QString> etichetteRighe_;
    std::vector<QString> etichetteColonne_;
    std::vector<int> colori_;
    int tipo_ = vtChChartType2dBar;
    QString titolo_;
    bool automatica_ = true;
    double massimo_ = 100;
    int divisioni_ = 10;
};

// The drawing of the three-dimensional kinds in an oblique projection, as
// plain geometry. The plot area holds the value labels on the left, the
// category labels below, the front plane (where the flat kinds would draw),
// and behind it the walls: each series is a row set back up and to the right,
// the first in front. Bars are boxes with front, top and right faces; lines
// are ribbons running back from the line.
struct Scena3D {
    QRectF area;             // the plot area the drawing fills
    double minimo = 0;       // the value axis, as the flat kinds scale it
    double massimo = 1;
    int tacche = 5;          // marks from the bottom to the top, both included
    int decimali = 0;        // of the value labels
    std::vector<std::vector<Chart::Cella>> dati;  // rows (categories) by series
    std::vector<QString> categorie;
    std::vector<QColor> colori;  // one per series
    bool barre = true;
    QFont carattere;         // of the labels
};

struct Faccia3D {
    QPolygonF punti;
    QColor colore;
    int serie = -1;          // -1 for the walls
    int categoria = -1;      // the row of a box, the first point of a ribbon's piece
};

struct Etichetta3D {
    QRectF riquadro;
    QString testo;
    int allineamento = 0;    // Qt::Alignment
};

struct Disegno3D {
    QRectF fronte;           // the front plane
    QPointF profondita;      // from the front plane to the back wall
    std::vector<Faccia3D> pareti;       // back wall, floor, side wall
    std::vector<QPolygonF> griglia;     // a line per value mark, along side and back wall
    std::vector<Faccia3D> facce;        // in painting order, the farthest first
    std::vector<Etichetta3D> etichette; // value labels, then category labels
};

Disegno3D Disegna3D(const Scena3D& scena);

}  // namespace ui
