// The chart control's kinds in depth: boxes with front, top and right faces,
// one row per series set back up and to the right; lines as ribbons; value
// labels the Italian way; the same drawing on the clipboard as in the window.
#include "platform/ui/Chart.h"
#include "platform/ui/Runtime.h"

#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <mutex>
#include <set>

// Qt's own hooks for tools that follow objects: told of every QObject made
// and destroyed.
QT_BEGIN_NAMESPACE
extern Q_CORE_EXPORT quintptr qtHookData[];
QT_END_NAMESPACE

using ui::Chart;
using ui::Disegna3D;
using ui::Disegno3D;
using ui::Faccia3D;
using ui::Scena3D;

namespace {

Scena3D Scena(std::vector<std::vector<Chart::Cella>> dati, bool barre)
{
    Scena3D s;
    s.area = QRectF(0, 0, 600, 400);
    s.minimo = -50;
    s.massimo = 100;
    s.tacche = 4;
    s.dati = std::move(dati);
    s.categorie = {QStringLiteral("Gen."), QStringLiteral("Feb."), QStringLiteral("Mar.")};
    s.colori = {QColor(200, 0, 0), QColor(0, 0, 200)};
    s.barre = barre;
    return s;
}

std::vector<const Faccia3D*> Facce(const Disegno3D& d, int serie, int categoria)
{
    std::vector<const Faccia3D*> v;
    for (const Faccia3D& f : d.facce)
        if (f.serie == serie && f.categoria == categoria)
            v.push_back(&f);
    return v;
}

int Pixel(const QImage& img, const QColor& c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y).rgb() == c.rgb();
    return n;
}

}  // namespace

TEST(Grafico3D, BarsAreBoxesInRowsOfSeriesTheFarthestPaintedFirst)
{
    const Disegno3D d = Disegna3D(Scena({{50.0, 50.0}, {-25.0, std::nullopt}, {0.0, 100.0}}, true));
    const QPointF p = d.profondita;
    ASSERT_GT(p.x(), 0);
    ASSERT_LT(p.y(), 0);  // the back lies up and to the right
    ASSERT_EQ(d.pareti.size(), 3u);
    EXPECT_EQ(d.pareti[0].punti.boundingRect(), d.fronte.translated(p));

    // Each box: the right face, the top face, the front face.
    for (int s : {0, 1}) {
        const auto facce = Facce(d, s, 0);
        ASSERT_EQ(facce.size(), 3u) << s;
        const QRectF fronte = facce[2]->punti.boundingRect();
        const QRectF sopra = facce[1]->punti.boundingRect();
        const QRectF fianco = facce[0]->punti.boundingRect();
        EXPECT_DOUBLE_EQ(sopra.bottom(), fronte.top());
        EXPECT_LT(sopra.top(), fronte.top());
        EXPECT_DOUBLE_EQ(fianco.left(), fronte.right());
        EXPECT_GT(fianco.right(), fronte.right());
        EXPECT_EQ(facce[2]->colore, d.facce.empty() ? QColor() : (s == 0 ? QColor(200, 0, 0) : QColor(0, 0, 200)));
        EXPECT_GT(facce[1]->colore.lightness(), facce[2]->colore.lightness());
        EXPECT_LT(facce[0]->colore.lightness(), facce[2]->colore.lightness());
    }
    // Equal values: the second series' box is the first's, set back one row.
    const QRectF primo = Facce(d, 0, 0)[2]->punti.boundingRect();
    const QRectF secondo = Facce(d, 1, 0)[2]->punti.boundingRect();
    EXPECT_NEAR(secondo.left() - primo.left(), p.x() / 2, 1e-9);
    EXPECT_NEAR(secondo.top() - primo.top(), p.y() / 2, 1e-9);
    EXPECT_EQ(secondo.size(), primo.size());
    EXPECT_EQ(d.facce.front().serie, 1);
    EXPECT_EQ(d.facce.back().serie, 0);

    // A negative value hangs below the zero line, twice as short as 50
    // stands; an empty cell and a zero draw nothing.
    const QRectF negativo = Facce(d, 0, 1)[2]->punti.boundingRect();
    EXPECT_DOUBLE_EQ(negativo.top(), primo.bottom());
    EXPECT_NEAR(negativo.height() * 2, primo.height(), 1e-9);
    EXPECT_TRUE(Facce(d, 1, 1).empty());
    EXPECT_TRUE(Facce(d, 0, 2).empty());
    EXPECT_EQ(Facce(d, 1, 2).size(), 3u);
    for (const Faccia3D& f : d.facce)
        EXPECT_TRUE(QRectF(d.fronte.topLeft() + QPointF(0, p.y()), d.fronte.size() + QSizeF(p.x(), -p.y()))
                        .adjusted(-1e-9, -1e-9, 1e-9, 1e-9)
                        .contains(f.punti.boundingRect()));
}

TEST(Grafico3D, LinesAreRibbonsShadedBySideAndLabelsWrittenTheItalianWay)
{
    Scena3D s = Scena({{0.0}, {std::nullopt}, {0.0}, {100.0}}, false);
    s.categorie.push_back(QStringLiteral("Apr."));
    const Disegno3D d = Disegna3D(s);
    // The empty cell is stepped over: a flat piece from the first point to
    // the third, its upper side lighter; the steep climb shows the side beneath.
    ASSERT_EQ(d.facce.size(), 2u);
    EXPECT_EQ(d.facce[0].categoria, 0);
    EXPECT_EQ(d.facce[1].categoria, 2);
    EXPECT_GT(d.facce[0].colore.lightness(), QColor(200, 0, 0).lightness());
    EXPECT_LT(d.facce[1].colore.lightness(), QColor(200, 0, 0).lightness());
    EXPECT_EQ(d.facce[0].punti.size(), 4);

    QStringList testi;
    for (const auto& e : d.etichette)
        testi << e.testo;
    EXPECT_EQ(testi, QStringList({"-50", "0", "50", "100", "Gen.", "Feb.", "Mar.", "Apr."}));
    ASSERT_EQ(d.griglia.size(), 4u);

    s.minimo = 0;
    s.massimo = 4000;
    s.tacche = 3;
    testi.clear();
    for (const auto& e : Disegna3D(s).etichette)
        testi << e.testo;
    EXPECT_EQ(testi.mid(0, 3), QStringList({"0", "2.000", "4.000"}));
    s.massimo = 1;
    s.decimali = 1;
    testi.clear();
    for (const auto& e : Disegna3D(s).etichette)
        testi << e.testo;
    EXPECT_EQ(testi.mid(0, 3), QStringList({"0,0", "0,5", "1,0"}));
}

// Every QObject alive that was made while an instance lives.
class OggettiVivi {
public:
    OggettiVivi()
    {
        attivo_ = this;
        primaAggiunta_ = QT_PREPEND_NAMESPACE(qtHookData)[3];
        primaRimozione_ = QT_PREPEND_NAMESPACE(qtHookData)[4];
        QT_PREPEND_NAMESPACE(qtHookData)[3] = reinterpret_cast<quintptr>(&Aggiunto);
        QT_PREPEND_NAMESPACE(qtHookData)[4] = reinterpret_cast<quintptr>(&Rimosso);
    }
    ~OggettiVivi()
    {
        QT_PREPEND_NAMESPACE(qtHookData)[3] = primaAggiunta_;
        QT_PREPEND_NAMESPACE(qtHookData)[4] = primaRimozione_;
        attivo_ = nullptr;
    }
    template <class T>
    int Quanti()
    {
        std::lock_guard<std::mutex> l(m_);
        int n = 0;
        for (QObject* o : vivi_)
            n += qobject_cast<T*>(o) != nullptr;
        return n;
    }

private:
    static void Aggiunto(QObject* o)
    {
        std::lock_guard<std::mutex> l(attivo_->m_);
        attivo_->vivi_.insert(o);
    }
    static void Rimosso(QObject* o)
    {
        std::lock_guard<std::mutex> l(attivo_->m_);
        attivo_->vivi_.erase(o);
    }
    static inline OggettiVivi* attivo_ = nullptr;
    quintptr primaAggiunta_ = 0;
    quintptr primaRimozione_ = 0;
    std::mutex m_;
    std::set<QObject*> vivi_;
};

TEST(Grafico, TheControlLeavesNoChartBehindWhenItCloses)
{
    OggettiVivi vivi;
    for (int volta = 0; volta < 3; ++volta) {
        auto* finestra = new QWidget;
        auto* g = new Chart(finestra);
        g->SetChartData({{10.0, 20.0}, {30.0, 15.0}});
        g->SetChartType(ui::vtChChartType2dBar);
        finestra->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(vivi.Quanti<QChart>(), 1);
        delete finestra;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(vivi.Quanti<QChart>(), 0) << volta;
    }
}

TEST(Grafico3D, TheControlPaintsTheFacesKeepsTheLegendAndCopiesWhatItShows)
{
    QWidget finestra;
    finestra.resize(700, 500);
    Chart g(&finestra);
    g.setGeometry(0, 0, 700, 500);
    finestra.show();
    g.SetChartData({{10.0, 20.0}, {30.0, 15.0}, {25.0, 5.0}});
    g.SetColumnLabel(0, QStringLiteral("2024"));
    g.SetColumnLabel(1, QStringLiteral("2025"));
    g.SetSeriesColor(0, 0x0000C8);  // &H00BBGGRR&: red
    g.SetSeriesColor(1, 0xC80000);  // blue
    const QColor rosso(200, 0, 0);
    struct Caso {
        int tipo;
        bool facce;
    };
    for (const Caso& c : {Caso{ui::vtChChartType2dBar, false}, Caso{ui::vtChChartType3dBar, true},
                          Caso{ui::vtChChartType2dLine, false}, Caso{ui::vtChChartType3dLine, true}}) {
        g.SetChartType(c.tipo);
        QCoreApplication::processEvents();
        const QImage img = g.Picture().toImage();
        // The top of a box or the upper side of a ribbon, lit: only in depth.
        if (c.facce)
            EXPECT_GT(Pixel(img, rosso.lighter(135)), 100) << c.tipo;
        else
            EXPECT_LT(Pixel(img, rosso.lighter(135)), 10) << c.tipo;
        EXPECT_EQ(g.chart()->legend()->markers().size(), 2) << c.tipo;
        for (auto* m : g.chart()->legend()->markers())
            EXPECT_TRUE(m->isVisible()) << c.tipo;
        if (c.tipo == ui::vtChChartType3dBar) {
            EXPECT_GT(Pixel(img, rosso), 100);
            EXPECT_GT(Pixel(img, rosso.darker(145)), 20);
            g.CopyToClipboard();
            EXPECT_EQ(ui::ClipboardImage().convertToFormat(QImage::Format_RGB32), img.convertToFormat(QImage::Format_RGB32));
        }
    }
}
