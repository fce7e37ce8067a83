#include "platform/ui/Chart.h"

#include "platform/ui/Runtime.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

QColor qColor(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

int DecimaliAsse(double basso, double alto, int tacche)
{
    // As many decimals as the step between two marks needs, no more: a
    // scale of whole steps reads "80", one of tenths "0,2".
    const double passo = (alto - basso) / std::max(1, tacche - 1);
    for (int d = 0; d < 6; ++d) {
        const double scala = std::pow(10.0, d);
        const double v = passo * scala;
        const double b = basso * scala;
        if (std::fabs(v - std::round(v)) < 1e-6 * std::max(1.0, std::fabs(v))
            && std::fabs(b - std::round(b)) < 1e-6 * std::max(1.0, std::fabs(b)))
            return d;
    }
    return 6;
}

}  // namespace

Chart::Chart(QWidget* parent) : ControlOf<QChartView>(parent, QPalette::Window, vbWindowBackground, vbWindowText)
{
    setRenderHint(QPainter::Antialiasing);
    auto* c = new QChart();
    // The operator reads the axes' numbers as the program writes them
    // elsewhere: decimal comma, the thousands in groups parted by points.
    c->setLocalizeNumbers(true);
    c->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    c->legend()->setVisible(true);
    c->legend()->setAlignment(Qt::AlignRight);
    setChart(c);
    rebuild();
}

void Chart::SetChartData(const std::vector<std::vector<Cella>>& righe)
{
    dati_ = righe;
    colonne_ = 0;
    for (const auto& r : dati_)
        colonne_ = std::max(colonne_, static_cast<int>(r.size()));
    for (auto& r : dati_)
        r.resize(static_cast<size_t>(colonne_));
    etichetteRighe_.resize(dati_.size());
    if (static_cast<int>(etichetteColonne_.size()) < colonne_)
        etichetteColonne_.resize(static_cast<size_t>(colonne_));
    rebuild();
}

void Chart::SetColumnCount(int n)
{
    n = std::max(0, n);
    if (n > colonne_) {
        for (auto& r : dati_)
            r.resize(static_cast<size_t>(n));
        if (static_cast<int>(etichetteColonne_.size()) < n)
            etichetteColonne_.resize(static_cast<size_t>(n));
    } else {
        for (auto& r : dati_)
            r.resize(static_cast<size_t>(n));
    }
    colonne_ = n;
    rebuild();
}

Chart::Cella Chart::Data(int riga, int colonna) const
{
    if (riga < 0 || riga >= RowCount() || colonna < 0 || colonna >= colonne_)
        return std::nullopt;
    return dati_[static_cast<size_t>(riga)][static_cast<size_t>(colonna)];
}

QString Chart::RowLabel(int riga) const
{
    return riga >= 0 && riga < static_cast<int>(etichetteRighe_.size()) ? etichetteRighe_[static_cast<size_t>(riga)]
                                                                         : QString();
}

void Chart::SetRowLabel(int riga, const QString& testo)
{
    if (riga < 0)
        return;
    if (riga >= static_cast<int>(etichetteRighe_.size()))
        etichetteRighe_.resize(static_cast<size_t>(riga) + 1);
    etichetteRighe_[static_cast<size_t>(riga)] = testo;
    rebuild();
}

QString Chart::ColumnLabel(int colonna) const
{
    return colonna >= 0 && colonna < static_cast<int>(etichetteColonne_.size())
               ? etichetteColonne_[static_cast<size_t>(colonna)]
               : QString();
}

void Chart::SetColumnLabel(int colonna, const QString& testo)
{
    if (colonna < 0)
        return;
    if (colonna >= static_cast<int>(etichetteColonne_.size()))
        etichetteColonne_.resize(static_cast<size_t>(colonna) + 1);
    etichetteColonne_[static_cast<size_t>(colonna)] = testo;
    rebuild();
}

void Chart::SetChartType(int tipo)
{
    if (tipo < vtChChartType3dBar || tipo > vtChChartType2dLine)
        return;
    tipo_ = tipo;
    rebuild();
}

void Chart::SetTitle(const QString& titolo)
{
    titolo_ = titolo;
    chart()->setTitle(titolo);
}

void Chart::SetAutoScale(bool v)
{
    automatica_ = v;
    rebuild();
}

void Chart::SetMaximum(double v)
{
    massimo_ = v;
    rebuild();
}

void Chart::SetMajorDivision(int n)
{
    divisioni_ = std::max(1, n);
    rebuild();
}

int Chart::SeriesColor(int colonna) const
{
    return colonna >= 0 && colonna < static_cast<int>(colori_.size()) ? colori_[static_cast<size_t>(colonna)] : -1;
}

void Chart::SetSeriesColor(int colonna, int colore)
{
    if (colonna < 0)
        return;
    if (colonna >= static_cast<int>(colori_.size()))
        colori_.resize(static_cast<size_t>(colonna) + 1, -1);
    colori_[static_cast<size_t>(colonna)] = colore;
    rebuild();
}

QPixmap Chart::Picture() { return grab(); }

void Chart::CopyToClipboard() { SetClipboardImage(Picture().toImage()); }

void Chart::rebuild()
{
    QChart* c = chart();
    c->removeAllSeries();
    c->setTitle(titolo_);

    // The two axes are made once and kept: an axis taken off the chart
    // leaves its drawing behind until the event loop gets to it.
    auto* asseX = qobject_cast<QBarCategoryAxis*>(c->axes(Qt::Horizontal).value(0));
    if (!asseX) {
        asseX = new QBarCategoryAxis();
        c->addAxis(asseX, Qt::AlignBottom);
    }
    auto* asseY = qobject_cast<QValueAxis*>(c->axes(Qt::Vertical).value(0));
    if (!asseY) {
        asseY = new QValueAxis();
        c->addAxis(asseY, Qt::AlignLeft);
    }
    QStringList categorie;
    for (int r = 0; r < RowCount(); ++r)
        categorie << RowLabel(r);
    asseX->clear();
    asseX->append(categorie);

    double alto = 0;
    double basso = 0;
    auto colore = [this](int col) { return SeriesColor(col); };
    if (DrawsBars()) {
        auto* s = new QBarSeries();
        for (int col = 0; col < colonne_; ++col) {
            auto* set = new QBarSet(ColumnLabel(col));
            for (int r = 0; r < RowCount(); ++r) {
                const double v = Data(r, col).value_or(0.0);
                set->append(v);
                alto = std::max(alto, v);
                basso = std::min(basso, v);
            }
            if (colore(col) >= 0)
                set->setColor(qColor(colore(col)));
            s->append(set);
        }
        c->addSeries(s);
        s->attachAxis(asseX);
        s->attachAxis(asseY);
    } else {
        for (int col = 0; col < colonne_; ++col) {
            auto* s = new QLineSeries();
            s->setName(ColumnLabel(col));
            for (int r = 0; r < RowCount(); ++r) {
                if (const Cella v = Data(r, col)) {
                    s->append(r, *v);
                    alto = std::max(alto, *v);
                    basso = std::min(basso, *v);
                }
            }
            if (colore(col) >= 0) {
                QPen p(qColor(colore(col)));
                p.setWidth(2);
                s->setPen(p);
            }
            c->addSeries(s);
            s->attachAxis(asseX);
            s->attachAxis(asseY);
        }
    }
    if (automatica_) {
        asseY->setRange(basso, alto > basso ? alto : basso + 1);
        asseY->setTickCount(5);  // the kept axis may come from a fixed scale
        asseY->applyNiceNumbers();
    } else {
        asseY->setRange(0, massimo_ > 0 ? massimo_ : 1);
        asseY->setTickCount(divisioni_ + 1);
    }
    asseY->setLabelFormat(QStringLiteral("%.%1f").arg(DecimaliAsse(asseY->min(), asseY->max(), asseY->tickCount())));
}

}  // namespace ui
