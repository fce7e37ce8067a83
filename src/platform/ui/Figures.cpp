/*
 * Recognises figures in a text and finds the font size at which one fits a given width.
 * DrawFiguresWhole puts one shared event filter on a line edit. At a paint event the filter either
 * lets the box draw itself or, when a right-aligned figure is wider than the room inside, draws
 * panel and text itself with the font from FontThatFits and ends the event there.
 */
#include "platform/ui/Figures.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace ui {

namespace {

// Paints a box's figure that does not fit it, as the box would in a smaller font.
class FigureWhole : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        auto* box = qobject_cast<QLineEdit*>(o);
        // A box being edited shows its text as typed (a locked box is never edited).
        if (!box || (box->hasFocus() && !box->isReadOnly()) || box->echoMode() != QLineEdit::Normal
            || !(box->alignment() & Qt::AlignRight))
            return false;
        const QString t = box->displayText();
        if (!IsFigure(t))
            return false;
        QStyleOptionFrame opt;
        opt.initFrom(box);
        opt.rect = box->contentsRect();
        opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        if (box->isReadOnly())
            opt.state |= QStyle::State_ReadOnly;
        opt.features = QStyleOptionFrame::None;
        // The room the box leaves its text: its contents less two pixels each side.
        const QRect room = box->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &opt, box)
                               .marginsRemoved(box->textMargins())
                               .adjusted(2, 0, -2, 0);
        if (QFontMetricsF(box->font()).horizontalAdvance(t) <= room.width())
            return false;
        QPainter p(box);
        box->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, box);
        p.setFont(FontThatFits(box->font(), t, room.width()));
        p.setPen(box->palette().color(box->isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::Text));
        p.drawText(room, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, t);
        return true;
    }
};

}  // namespace

bool IsFigure(const QString& text)
{
    // Points and commas are not checked for their places, so "1.2.3" passes. A text must have a
    // digit right after the optional sign: ",50", "12 pz" and an empty text fail.
    static const QRegularExpression re(QStringLiteral("^\\s*(€\\s*)?[-+]?\\d[\\d.,]*\\s*[€%]?\\s*$"));
    return re.match(text).hasMatch();
}

QFont FontThatFits(const QFont& font, const QString& text, double width)
{
    const double need = QFontMetricsF(font).horizontalAdvance(text);
    if (need <= width || width <= 0 || text.isEmpty())
        return font;
    const bool pixels = font.pointSizeF() <= 0;
    // The first guess scales by the ratio of the widths: 12 points, 150 pixels needed and 100
    // there give 8. Glyph widths do not shrink exactly with the size, so each further try takes 5%
    // off.
    double size = (pixels ? font.pixelSize() : font.pointSizeF()) * width / need;
    QFont smaller = font;
    for (int attempt = 0; attempt < 30 && size > 1; ++attempt) {
        if (pixels)
            smaller.setPixelSize(static_cast<int>(std::floor(size)));
        else
            smaller.setPointSizeF(std::floor(size * 100) / 100);
        if (QFontMetricsF(smaller).horizontalAdvance(text) <= width)
            return smaller;
        size *= 0.95;
    }
    if (pixels)
        smaller.setPixelSize(1);
    else
        smaller.setPointSizeF(1);
    return smaller;
}

void DrawFiguresWhole(QLineEdit* box)
{
    // The filter keeps no state, so one object serves every box for the program's whole life.
    // Installing it twice on a box does not make it run twice.
    static FigureWhole* filter = new FigureWhole;
    box->installEventFilter(filter);
}

}  // namespace ui
