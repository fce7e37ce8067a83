/*
 * Keeps a table of optional values, one row per category and one column per series, and shows it
 * through Qt Charts as bars or lines, flat or in depth. The setters store their value and
 * rebuild() derives the series, axes and colours from it. In depth the Qt series stay empty:
 * drawForeground() reads the scale back from the axes, fills a Scena3D, and Disegna3D() turns it
 * into polygons and labels that are painted over the plot area. So rebuild() must have run before
 * the foreground is drawn, as it supplies both the axes and coloriSerie_.
 */
#include "platform/ui/Chart.h"

#include "platform/ui/Runtime.h"

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The colour is packed with red in the low byte: 0x0000FF is red and 0xFF0000 is blue.
QColor qColor(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

int DecimaliAsse(double basso, double alto, int tacche)
{
    // As many decimals as the step between two marks needs, no more: a
    // scale of whole steps reads "80", one of tenths "0,2".
    const double passo = (alto - basso) / std::max(1, tacche - 1);
    // Looks for the first power of ten that makes both the step and the lowest mark whole. From 0
    // to 1 with 6 marks the step is 0.2, whole after one multiplication by ten, so 1 decimal. A
    // scale of whole steps starting at 0.5 needs 1 as well, because of its start.
    for (int d = 0; d < 6; ++d) {
        const double scala = std::pow(10.0, d);
        const double v = passo * scala;
        const double b = basso * scala;
        if (std::fabs(v - std::round(v)) < 1e-6 * std::max(1.0, std::fabs(v))
            && std::fabs(b - std::round(b)) < 1e-6 * std::max(1.0, std::fabs(b)))
            return d;
    }
    // A step such as a third never becomes whole, so the search is cut off here.
    return 6;
}

const QLocale& Italiano()
{
    static const QLocale l(QLocale::Italian, QLocale::Italy);
    return l;
}

// The shades of a face: lit from above, the side in shadow.
QColor Sopra(const QColor& c) { return c.lighter(135); }
QColor Fianco(const QColor& c) { return c.darker(145); }

}  // namespace

// Works out the picture without painting it, in the coordinates of scena.area. The order inside
// each list is the order to paint in, since later faces cover earlier ones. An area too small
// yields just the depth and the front rectangle; without rows there are walls, grid and value
// labels; without series the category labels are added but no faces.
Disegno3D Disegna3D(const Scena3D& scena)
{
    Disegno3D d;
    const QFontMetricsF fm(scena.carattere);
    // At least two marks, because the values below are spaced by dividing by tacche - 1.
    const int tacche = std::max(2, scena.tacche);
    const double basso = scena.minimo;
    // An empty or reversed range is widened to one unit, so that y() never divides by zero.
    const double alto = scena.massimo > scena.minimo ? scena.massimo : scena.minimo + 1;
    std::vector<double> valori;
    for (int t = 0; t < tacche; ++t)
        valori.push_back(basso + (alto - basso) * t / (tacche - 1));

    // The value labels' column on the left, the category labels' row below,
    // the depth taken from the top right corner.
    double larghezzaEtichette = 0;
    for (double v : valori)
        larghezzaEtichette =
            std::max(larghezzaEtichette, fm.horizontalAdvance(Italiano().toString(v, 'f', scena.decimali)));
    larghezzaEtichette += 6;
    const double altezzaEtichette = fm.height() + 4;
    const QRectF& a = scena.area;
    // The depth is 8% of the width within 8 to 80: an area 500 wide gives dx 40 and dy 24.
    const double dx = std::clamp(a.width() * 0.08, 8.0, 80.0);
    const double dy = dx * 0.6;
    // The vertical part is negative because y grows downwards: the depth runs to the right and up.
    d.profondita = QPointF(dx, -dy);
    // The front is made smaller by the depth, so the back wall, shifted by (dx, -dy), ends exactly
    // at the area's top right corner.
    d.fronte = QRectF(a.left() + larghezzaEtichette, a.top() + dy, a.width() - larghezzaEtichette - dx,
                      a.height() - dy - altezzaEtichette);
    const QRectF& f = d.fronte;
    if (f.width() <= 1 || f.height() <= 1)
        return d;
    const QPointF p = d.profondita;
    // With a scale of 0 to 80 on a front 200 high whose bottom is at 300, the value 20 falls at
    // 300 - 0.25 * 200 = 250. Values off the scale are held at its edge, so nothing is drawn
    // outside the walls.
    auto y = [&](double v) { return f.bottom() - (std::clamp(v, basso, alto) - basso) / (alto - basso) * f.height(); };

    d.pareti.push_back({QPolygonF(f.translated(p)), QColor(244, 244, 244)});
    d.pareti.push_back({QPolygonF({f.bottomLeft(), f.bottomRight(), f.bottomRight() + p, f.bottomLeft() + p}),
                        QColor(226, 226, 226)});
    d.pareti.push_back({QPolygonF({f.topLeft(), f.topLeft() + p, f.bottomLeft() + p, f.bottomLeft()}),
                        QColor(234, 234, 234)});
    for (double v : valori) {
        const QPointF sinistra(f.left(), y(v));
        // Each line goes back along the left wall, then across the back wall.
        d.griglia.push_back(QPolygonF({sinistra, sinistra + p, QPointF(f.right(), y(v)) + p}));
        const QRectF r(a.left(), y(v) - altezzaEtichette / 2, larghezzaEtichette - 4, altezzaEtichette);
        d.etichette.push_back({r, Italiano().toString(v, 'f', scena.decimali), int(Qt::AlignRight | Qt::AlignVCenter)});
    }

    const int righe = static_cast<int>(scena.dati.size());
    int serie = 0;
    // Rows may differ in length; the longest one sets the number of series.
    for (const auto& r : scena.dati)
        serie = std::max(serie, static_cast<int>(r.size()));
    if (righe == 0)
        return d;
    const double categoria = f.width() / righe;
    for (int i = 0; i < righe; ++i) {
        const QString testo = i < static_cast<int>(scena.categorie.size()) ? scena.categorie[size_t(i)] : QString();
        d.etichette.push_back({QRectF(f.left() + categoria * i, f.bottom() + 2, categoria, altezzaEtichette - 2),
                               fm.elidedText(testo, Qt::ElideRight, categoria), int(Qt::AlignHCenter | Qt::AlignTop)});
    }
    if (serie == 0)
        return d;

    // A row per series, the farthest painted first; its boxes or ribbons
    // three quarters of the row deep, a gap before the next.
    const QPointF passoRiga = p / serie;
    // With a depth of (40, -24) and two series, a row takes (20, -12) and its boxes (15, -9),
    // which leaves (5, -3) free before the next row.
    const QPointF spessore = passoRiga * 0.75;
    // A cell beyond the end of a short row counts as a missing value, like an empty one.
    auto cella = [&](int i, int s) -> std::optional<double> {
        const auto& r = scena.dati[size_t(i)];
        return s < static_cast<int>(r.size()) ? r[size_t(s)] : std::nullopt;
    };
    // Bars grow from zero, or from the edge of the scale nearest to it: on a scale of 10 to 50
    // they start at 10.
    const double base = std::clamp(0.0, basso, alto);
    // Counting down paints the rear rows first, so the nearer ones cover them.
    for (int s = serie - 1; s >= 0; --s) {
        const QColor colore = s < static_cast<int>(scena.colori.size()) ? scena.colori[size_t(s)] : QColor(Qt::gray);
        const QPointF o = passoRiga * s;
        if (scena.barre) {
            const double larghezza = categoria * 0.6;
            // Left to right, so that a bar's front covers whatever side face of its left neighbour
            // reaches behind it.
            for (int i = 0; i < righe; ++i) {
                const auto v = cella(i, s);
                // Heights are compared, not values, so a bar is also left out when clamping brings
                // it down to the base, as a negative one on a scale starting at 0.
                if (!v || y(*v) == y(base))
                    continue;
                // The bar fills the middle 60% of its category: in a slot 100 wide it spans 20 to
                // 80. The row's offset then moves it back into the depth.
                const double x0 = f.left() + categoria * (i + 0.5) - larghezza / 2 + o.x();
                const double x1 = x0 + larghezza;
                // A negative value lies below the base, so top and bottom are sorted before the
                // corners are built.
                const double cima = std::min(y(*v), y(base)) + o.y();
                const double fondo = std::max(y(*v), y(base)) + o.y();
                const QPointF a0(x0, cima), a1(x1, cima), b1(x1, fondo), b0(x0, fondo);
                d.facce.push_back({QPolygonF({a1, a1 + spessore, b1 + spessore, b1}), Fianco(colore), s, i});
                d.facce.push_back({QPolygonF({a0, a1, a1 + spessore, a0 + spessore}), Sopra(colore), s, i});
                d.facce.push_back({QPolygonF({a0, a1, b1, b0}), colore, s, i});
            }
        } else {
            // A ribbon's piece shows its upper side, lighter, or the one
            // beneath, darker, as the line climbs more or less steeply than the
            // depth runs.
            std::optional<QPointF> prima;
            int primaCategoria = -1;
            for (int i = 0; i < righe; ++i) {
                const auto v = cella(i, s);
                // A missing value leaves the previous point in place, so the ribbon joins the
                // neighbours on either side of the gap. A series with a single value gives no
                // face.
                if (!v)
                    continue;
                const QPointF punto(f.left() + categoria * (i + 0.5) + o.x(), y(*v) + o.y());
                if (prima) {
                    const QPointF tratto = punto - *prima;
                    // The sign of the cross product tells which side is seen. With a depth of (15,
                    // -9), a flat piece (100, 0) gives -900, the upper side; one climbing by (100,
                    // -80) gives -900 + 1200 = 300, the side beneath. The change comes at a rise
                    // of 60 over 100.
                    const bool sopra = tratto.x() * spessore.y() - tratto.y() * spessore.x() < 0;
                    // The piece carries the category it starts from, not the one it reaches.
                    d.facce.push_back({QPolygonF({*prima, punto, punto + spessore, *prima + spessore}),
                                       sopra ? Sopra(colore) : Fianco(colore), s, primaCategoria});
                }
                prima = punto;
                primaCategoria = i;
            }
        }
    }
    return d;
}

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
    // The view made a chart of its own, which setChart hands back to us.
    QChart* diVista = chart();
    // The old chart was fetched before this call, since afterwards chart() returns the new one.
    setChart(c);
    delete diVista;
    rebuild();
}

// Replaces the whole table and evens it out: rows of 2 and 3 cells both become 3 wide, the added
// cell being without value. Data() relies on each row holding colonne_ cells.
void Chart::SetChartData(const std::vector<std::vector<Cella>>& righe)
{
    dati_ = righe;
    colonne_ = 0;
    for (const auto& r : dati_)
        colonne_ = std::max(colonne_, static_cast<int>(r.size()));
    for (auto& r : dati_)
        r.resize(static_cast<size_t>(colonne_));
    // Row labels are cut or extended to the new rows, whereas column labels are only ever
    // extended, so those of columns no longer present come back if the table widens again.
    etichetteRighe_.resize(dati_.size());
    if (static_cast<int>(etichetteColonne_.size()) < colonne_)
        etichetteColonne_.resize(static_cast<size_t>(colonne_));
    rebuild();
}

// Narrowing drops the values of the columns removed but keeps their labels; widening adds cells
// without value. A negative count is taken as zero.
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

// An index outside the table answers like an empty cell, so callers need no check of their own.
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
    // A label may be set ahead of its row: rebuild() reads no further than RowCount(), and the
    // next SetChartData() cuts the list to its own rows.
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
    // A type outside the known range is ignored and the present one stays.
    if (tipo < vtChChartType3dBar || tipo > vtChChartType2dLine)
        return;
    tipo_ = tipo;
    rebuild();
}

void Chart::SetTitle(const QString& titolo)
{
    titolo_ = titolo;
    // The title affects neither series nor axes, so it is set directly; titolo_ is kept because
    // rebuild() sets it again.
    chart()->setTitle(titolo);
}

void Chart::SetAutoScale(bool v)
{
    automatica_ = v;
    rebuild();
}

void Chart::SetMaximum(double v)
{
    // Has an effect on the scale only while automatic scaling is off.
    massimo_ = v;
    rebuild();
}

void Chart::SetMajorDivision(int n)
{
    // At least one division, which rebuild() turns into two marks.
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
    // Series skipped over are filled with -1, "no colour set", and keep the colour the chart's
    // theme gives them.
    if (colonna >= static_cast<int>(colori_.size()))
        colori_.resize(static_cast<size_t>(colonna) + 1, -1);
    colori_[static_cast<size_t>(colonna)] = colore;
    rebuild();
}

QPixmap Chart::Picture() { return grab(); }

void Chart::drawForeground(QPainter* painter, const QRectF& rect)
{
    QChartView::drawForeground(painter, rect);
    if (!DrawsInDepth())
        return;
    QChart* c = chart();
    auto* asseY = qobject_cast<QValueAxis*>(c->axes(Qt::Vertical).value(0));
    auto* asseX = c->axes(Qt::Horizontal).value(0);
    if (!asseY || !asseX)
        return;
    Scena3D scena;
    // plotArea() is in the chart's own coordinates, while the foreground is painted in those of
    // the scene.
    scena.area = c->mapRectToScene(c->plotArea());
    scena.minimo = asseY->min();
    scena.massimo = asseY->max();
    scena.tacche = asseY->tickCount();
    scena.decimali = DecimaliAsse(asseY->min(), asseY->max(), asseY->tickCount());
    scena.dati = dati_;
    for (int r = 0; r < RowCount(); ++r)
        scena.categorie.push_back(RowLabel(r));
    // The colours actually in use, collected by rebuild(), so the drawing agrees with the legend
    // even for series without a colour of their own.
    scena.colori = coloriSerie_;
    scena.barre = DrawsBars();
    scena.carattere = asseX->labelsFont();
    const Disegno3D d = Disegna3D(scena);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(190, 190, 190), 0.8));
    // Walls, grid, faces, labels: each group may cover the one before it, so the order must hold.
    for (const Faccia3D& p : d.pareti) {
        painter->setBrush(p.colore);
        painter->drawPolygon(p.punti);
    }
    painter->setPen(QPen(QColor(200, 200, 200), 0.8));
    for (const QPolygonF& g : d.griglia)
        painter->drawPolyline(g);
    for (const Faccia3D& p : d.facce) {
        painter->setPen(QPen(p.colore.darker(130), 0.6));
        painter->setBrush(p.colore);
        painter->drawPolygon(p.punti);
    }
    painter->setFont(scena.carattere);
    painter->setPen(asseX->labelsBrush().color());
    for (const Etichetta3D& e : d.etichette)
        painter->drawText(e.riquadro, e.allineamento, e.testo);
    painter->restore();
}

void Chart::CopyToClipboard() { SetClipboardImage(Picture().toImage()); }

// Derives the whole Qt chart from the stored members. The series are thrown away and made anew at
// each call, while the axes are reused and refilled, so settings from the previous state must be
// overwritten here and not assumed to be at their defaults.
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

    // In depth the series stay in the chart without their values, for the
    // legend, the scale and the colours; the control paints the rest over
    // the plot area, where Qt Charts leaves the axes out.
    const bool profondita = DrawsInDepth();
    asseX->setVisible(!profondita);
    asseY->setVisible(!profondita);
    coloriSerie_.clear();
    // Both limits start from zero, so an automatic scale includes it: values from 30 to 70 give a
    // range of 0 to 70 before rounding.
    double alto = 0;
    double basso = 0;
    auto colore = [this](int col) { return SeriesColor(col); };
    if (DrawsBars()) {
        auto* s = new QBarSeries();
        std::vector<QBarSet*> insiemi;
        for (int col = 0; col < colonne_; ++col) {
            auto* set = new QBarSet(ColumnLabel(col));
            for (int r = 0; r < RowCount(); ++r) {
                // A bar set is matched to the categories by position, so a missing value goes in
                // as 0 to keep the later ones in place. A line instead skips the point, as its x
                // is given explicitly.
                const double v = Data(r, col).value_or(0.0);
                if (!profondita)
                    set->append(v);
                alto = std::max(alto, v);
                basso = std::min(basso, v);
            }
            if (colore(col) >= 0)
                set->setColor(qColor(colore(col)));
            s->append(set);
            insiemi.push_back(set);
        }
        c->addSeries(s);
        // An axis can be attached only to a series already in the chart.
        s->attachAxis(asseX);
        s->attachAxis(asseY);
        // Read after addSeries(), because that is when the theme assigns colours to the sets
        // without one.
        for (QBarSet* set : insiemi)
            coloriSerie_.push_back(set->color());
    } else {
        for (int col = 0; col < colonne_; ++col) {
            auto* s = new QLineSeries();
            s->setName(ColumnLabel(col));
            for (int r = 0; r < RowCount(); ++r) {
                if (const Cella v = Data(r, col)) {
                    if (!profondita)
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
            coloriSerie_.push_back(s->pen().color());
        }
    }
    if (automatica_) {
        // When all values are zero the range would have no height, so it becomes 0 to 1.
        asseY->setRange(basso, alto > basso ? alto : basso + 1);
        asseY->setTickCount(5);  // the kept axis may come from a fixed scale
        asseY->applyNiceNumbers();
    } else {
        asseY->setRange(0, massimo_ > 0 ? massimo_ : 1);
        // n divisions are bounded by n + 1 marks: 4 divisions need 5.
        asseY->setTickCount(divisioni_ + 1);
    }
    // Comes after the scale is settled, since applyNiceNumbers() may change both range and marks.
    // With 2 decimals the format becomes "%.2f".
    asseY->setLabelFormat(QStringLiteral("%.%1f").arg(DecimaliAsse(asseY->min(), asseY->max(), asseY->tickCount())));
    if (profondita)
        viewport()->update();  // the painting over the plot area follows the data
}

}  // namespace ui
