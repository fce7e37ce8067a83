#pragma once
// The texts a widget draws, as its painting hands them to the paint engine:
// each text with the font it is drawn in and the rectangle it covers, in the
// widget's pixels (what a clip then hides is still there, in full).
//
//     const auto testi = test::TestiDisegnati(griglia->viewport());

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

#include <climits>
#include <vector>

namespace test {

struct TestoDisegnato {
    QString testo;
    QFont font;
    QRectF area;
};

namespace disegno_detail {

class Motore : public QPaintEngine {
public:
    Motore() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& s) override
    {
        if (s.state() & QPaintEngine::DirtyTransform)
            trasformazione_ = s.transform();
    }
    // Only the texts are kept: every other drawing is let go.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& ti) override
    {
        const QRectF r(p.x(), p.y() - ti.ascent(), ti.width(), ti.ascent() + ti.descent());
        testi.push_back({ti.text(), ti.font(), trasformazione_.mapRect(r)});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<TestoDisegnato> testi;

private:
    QTransform trasformazione_;
};

class Dispositivo : public QPaintDevice {
public:
    Dispositivo(QSize dimensioni, int dpiX, int dpiY) : dimensioni_(dimensioni), dpiX_(dpiX), dpiY_(dpiY) {}
    ~Dispositivo() override = default;
    QPaintEngine* paintEngine() const override { return &motore; }
    mutable Motore motore;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return dimensioni_.width();
        case PdmHeight: return dimensioni_.height();
        case PdmWidthMM: return dimensioni_.width() * 254 / (10 * dpiX_);
        case PdmHeightMM: return dimensioni_.height() * 254 / (10 * dpiY_);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX: return dpiX_;
        case PdmDpiY:
        case PdmPhysicalDpiY: return dpiY_;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize dimensioni_;
    int dpiX_, dpiY_;
};

}  // namespace disegno_detail

// Every text `w` draws (its children too), in the order drawn.
inline std::vector<TestoDisegnato> TestiDisegnati(QWidget* w)
{
    disegno_detail::Dispositivo d(w->size(), w->logicalDpiX(), w->logicalDpiY());
    w->render(&d, QPoint(), QRegion(), QWidget::DrawChildren);
    return d.motore.testi;
}

// The first text drawn that reads `testo` (and, when `posto` is given, that
// overlaps it), or none.
inline const TestoDisegnato* Disegnato(const std::vector<TestoDisegnato>& testi, const QString& testo,
                                       const QRect& posto = QRect())
{
    for (const TestoDisegnato& t : testi)
        if (t.testo == testo && (posto.isNull() || t.area.intersects(QRectF(posto))))
            return &t;
    return nullptr;
}

// Empty when `testo` is drawn whole inside `posto` of `w`, else what is wrong.
inline QString DisegnatoDentro(QWidget* w, const QString& testo, const QRect& posto)
{
    const std::vector<TestoDisegnato> testi = TestiDisegnati(w);
    const TestoDisegnato* d = Disegnato(testi, testo, posto);
    if (!d)
        return QStringLiteral("\"%1\" is not drawn in its place").arg(testo);
    if (d->area.left() < posto.left() || d->area.right() > posto.right() + 1)
        return QStringLiteral("\"%1\" drawn from %2 to %3, its place from %4 to %5")
            .arg(testo)
            .arg(d->area.left())
            .arg(d->area.right())
            .arg(posto.left())
            .arg(posto.right());
    return QString();
}

}  // namespace test
