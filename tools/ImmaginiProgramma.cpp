// Draws the pictures the program's windows load by file name from the program
// folder: the booking-mode pictures of the main window (one umbrella for a
// single booking, a row of umbrellas for a multiple one, each at rest and
// chosen), the "Prenota" button's picture (at rest and with places to hand
// over) and the PDF mark of the print frames. The pictures are drawn here,
// for this program.
//
//     ondaris_immagini_programma <folder>

#include "platform/ui/Application.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>

namespace {

// The colours of the main window's booking-mode shapes and of "Prenota".
const QColor Attivo(255, 255, 128);
const QColor Riposo(212, 208, 200);
const QColor PrenotaAttivo(255, 255, 192);

// A picture at rest is drawn in greys: the colour's lightness kept, lifted
// towards the rest colour.
QColor spento(const QColor& c)
{
    const int g = qGray(c.rgb());
    const int v = 120 + g * 80 / 255;
    return QColor(v, v, v);
}

QColor tinta(const QColor& c, bool acceso) { return acceso ? c : spento(c); }

// An umbrella seen from the side: a canopy in two colours, the pole planted
// in the sand at the bottom.
void ombrellone(QPainter& p, double cx, double base, double w, const QColor& a, const QColor& b, bool acceso)
{
    const double h = w * 0.9;
    const QRectF cupola(cx - w / 2, base - h, w, h * 0.75);
    p.setPen(QPen(tinta(QColor(90, 60, 30), acceso), std::max(1.0, w / 14)));
    p.drawLine(QPointF(cx, base - h * 0.62), QPointF(cx, base));
    p.setPen(Qt::NoPen);
    const int spicchi = 4;
    for (int i = 0; i < spicchi; ++i) {
        p.setBrush(tinta(i % 2 ? b : a, acceso));
        p.drawPie(cupola, 180 * 16 * i / spicchi, 180 * 16 / spicchi);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tinta(a.darker(150), acceso), 1));
    p.drawChord(cupola, 0, 180 * 16);
}

// The booking-mode picture: `posti` umbrellas on a strip of sand.
QImage modo(int posti, bool acceso)
{
    const int w = 50, h = 28;
    QImage img(w * 2, h * 2, QImage::Format_RGB32);
    img.fill(acceso ? Attivo : Riposo);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(tinta(QColor(230, 200, 130), acceso));
    p.drawRect(QRectF(0, h - 6, w, 6));
    const QColor rosso(210, 40, 40), blu(30, 100, 200), bianco(255, 255, 255);
    if (posti == 1) {
        ombrellone(p, w / 2.0, h - 3, 24, rosso, bianco, acceso);
    } else {
        const double passo = w / double(posti);
        for (int i = 0; i < posti; ++i)
            ombrellone(p, passo * (i + 0.5), h - 3, passo * 0.92, i == 1 ? blu : rosso, bianco, acceso);
    }
    p.end();
    return img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The "Prenota" picture: a calendar page with a tick, on the button's colour.
QImage prenota(bool acceso)
{
    const int s = 40;
    QImage img(s * 2, s * 2, QImage::Format_RGB32);
    img.fill(acceso ? PrenotaAttivo : Riposo);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    const QRectF pagina(6, 8, 28, 27);
    p.setPen(QPen(tinta(QColor(70, 70, 70), acceso), 1.2));
    p.setBrush(acceso ? QColor(255, 255, 255) : QColor(232, 230, 226));
    p.drawRoundedRect(pagina, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(tinta(QColor(200, 40, 40), acceso));
    p.drawRect(QRectF(pagina.left(), pagina.top(), pagina.width(), 7));
    p.setBrush(tinta(QColor(70, 70, 70), acceso));
    for (double x : {12.0, 28.0})
        p.drawRoundedRect(QRectF(x - 1.5, 5, 3, 6), 1, 1);
    // The days, as a few small squares.
    p.setBrush(tinta(QColor(180, 180, 180), acceso));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 5; ++c)
            p.drawRect(QRectF(9 + c * 4.8, 18 + r * 5, 3, 3));
    // The tick.
    QPainterPath spunta;
    spunta.moveTo(13, 25);
    spunta.lineTo(19, 31);
    spunta.lineTo(33, 15);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(tinta(QColor(0, 150, 40), acceso), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(spunta);
    p.end();
    return img.scaled(s, s, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv)
{
    // Text is drawn with the fonts of a GUI application; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    struct Immagine {
        const char* name;
        QImage image;
        const char* format;
    } immagini[] = {
        {"PrenotazioneSingola.bmp", modo(1, false), "BMP"},
        {"PrenotazioneSingola2.bmp", modo(1, true), "BMP"},
        {"PrenotazioneMultipla.bmp", modo(3, false), "BMP"},
        {"PrenotazioneMultipla2.bmp", modo(3, true), "BMP"},
        {"Prenotazione.bmp", prenota(false), "BMP"},
        {"Prenotazione2.bmp", prenota(true), "BMP"},
        {"pdf.png", ui::ThemeIcon(QStringLiteral("ondaris-pdf")).pixmap(48, 48).toImage(), "PNG"},
    };
    int failures = 0;
    for (const Immagine& i : immagini) {
        if (!i.image.save(folder + QLatin1Char('/') + QLatin1String(i.name), i.format)) {
            std::fprintf(stderr, "cannot write %s\n", i.name);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
