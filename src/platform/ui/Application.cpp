/*
 * Installs Qt's Italian texts and supplies icons by name. ThemeIcon() first answers the names
 * drawn here with QPainter, each picture made once and kept; any other name goes through
 * useTheme(), which prepares the search paths and theme a single time, and then to
 * QIcon::fromTheme(). Both need the application object to exist: the translators are installed on
 * it, and pixmaps cannot be made without it.
 */
#include "platform/ui/Application.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QTranslator>

#include <cmath>

namespace ui {

bool LoadQtTranslations()
{
    // Set once the base texts are found, so later calls install nothing more; after a failure the
    // next call tries again.
    static bool loaded = false;
    if (loaded)
        return true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool base = false;
    for (const char* name : {"qtbase_it", "qt_it"}) {
        // The application owns the translator, which must outlive this function because Qt keeps
        // using it after installTranslator().
        auto* t = new QTranslator(QCoreApplication::instance());
        if (t->load(QLatin1String(name), folder)) {
            QCoreApplication::installTranslator(t);
            if (QLatin1String(name) == QLatin1String("qtbase_it"))
                base = true;
        } else {
            delete t;
        }
    }
    loaded = base;
    return base;
}

namespace {

void useTheme()
{
    // The initialiser of a static runs once, so the paths and the theme are settled at the first
    // themed icon and later calls cost nothing.
    static const bool done = [] {
        // The system's icon folders (a platform without a desktop, as the
        // headless one, lists none).
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& p :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory))
            if (!paths.contains(p))
                paths << p;
        if (!paths.contains(QStringLiteral("/usr/share/icons")))
            paths << QStringLiteral("/usr/share/icons");
        // The paths go in before the test below, since hasThemeIcon() searches them.
        QIcon::setThemeSearchPaths(paths);
        // The desktop's theme when it has the icons, else the program's own.
        if (QIcon::themeName().isEmpty() || !QIcon::hasThemeIcon(QStringLiteral("document-save")))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)done;
}

QIcon pdfIcon()
{
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 90, 90), 2));
    g.setBrush(Qt::white);
    const QPolygonF page({QPointF(9, 3), QPointF(31, 3), QPointF(40, 12), QPointF(40, 45), QPointF(9, 45)});
    g.drawPolygon(page);
    g.drawLine(QPointF(31, 3), QPointF(31, 12));
    g.drawLine(QPointF(31, 12), QPointF(40, 12));
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(200, 30, 30));
    // The red band runs from 4 to 44, past the page's edges at 9 and 40 on both sides.
    g.drawRect(QRectF(4, 22, 40, 15));
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(4, 22, 40, 15), Qt::AlignCenter, QStringLiteral("PDF"));
    return QIcon(p);
}

// The season: a sun, its disc and eight rays.
QIcon seasonIcon()
{
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(24, 24);
    g.setPen(QPen(QColor(235, 150, 20), 3.5, Qt::SolidLine, Qt::RoundCap));
    // The rays stand 45 degrees apart, from 15 to 22 units off the centre, clear of the disc's
    // radius of 10.5. With i = 2 the direction is (0, 1) and the ray goes from (24, 39) to (24,
    // 46).
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265358979 / 4;
        const QPointF d(std::cos(a), std::sin(a));
        g.drawLine(centre + d * 15, centre + d * 22);
    }
    g.setPen(QPen(QColor(225, 130, 10), 1.5));
    g.setBrush(QColor(255, 200, 40));
    g.drawEllipse(centre, 10.5, 10.5);
    return QIcon(p);
}

// A step back or forward: a solid triangle in the buttons' text colour.
QIcon arrowIcon(bool back)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(40, 40, 40));
    g.drawPolygon(back ? QPolygonF({QPointF(6, 16), QPointF(25, 4), QPointF(25, 28)})
                       : QPolygonF({QPointF(26, 16), QPointF(7, 4), QPointF(7, 28)}));
    return QIcon(p);
}

}  // namespace

QIcon ThemeIcon(const QString& name)
{
    if (name == QLatin1String("ondaris-indietro") || name == QLatin1String("ondaris-avanti")) {
        // Made at the first request and not at program start, when no application object would
        // exist yet.
        static const QIcon back = arrowIcon(true), forward = arrowIcon(false);
        return name == QLatin1String("ondaris-indietro") ? back : forward;
    }
    if (name == QLatin1String("ondaris-pdf")) {
        static const QIcon pdf = pdfIcon();
        return pdf;
    }
    if (name == QLatin1String("ondaris-stagione")) {
        static const QIcon season = seasonIcon();
        return season;
    }
    useTheme();
    return QIcon::fromTheme(name);
}

}  // namespace ui
