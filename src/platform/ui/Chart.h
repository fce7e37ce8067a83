#pragma once
// The chart control: a data table of rows (the categories along the bottom)
// by columns (the series), a label per row and per column, the number of
// series kept, the chart type, the title, the value axis (automatic scale, or
// fixed from 0 to a top with a number of major divisions) and a copy of the
// drawing to the clipboard. Drawn with Qt Charts; the three-dimensional kinds
// of the type codes are drawn as their flat counterparts.

#include "platform/ui/Controls.h"

#include <QtCharts/QChartView>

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

    // Whether the flat kind drawn is bars (else lines).
    bool DrawsBars() const { return tipo_ == vtChChartType3dBar || tipo_ == vtChChartType2dBar; }

private:
    void rebuild();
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

}  // namespace ui
