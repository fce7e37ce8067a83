#pragma once
// The audit of one window as an operator sees it: every control that shows
// lies inside its container's client area (the window's inside, a frame, a
// picture box, a tab page), every caption (label, button, option, check box,
// frame title) fits its control at the control's own font, and no button is
// an empty face (neither caption nor picture).
//
//     EXPECT_EQ(test::AuditWindow(f), QStringList());
//
// Findings read "Control: what is wrong"; a control the window places outside
// or leaves blank on purpose can be named in `allowed` ("Name(3)" for one
// element of a control array, "Name" for all), with the reason in the caller.
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>

namespace test {

namespace audit_detail {

inline QString nameOf(const QWidget* w)
{
    const ui::Control* c = dynamic_cast<const ui::Control*>(w);
    QString n = w->objectName();
    if (c && c->Index() >= 0)
        n += QStringLiteral("(%1)").arg(c->Index());
    return n;
}

inline int textWidth(const QFontMetrics& fm, const QString& text)
{
    int w = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

inline int lineCount(const QString& text) { return int(text.count(QLatin1Char('\n'))) + 1; }

// The caption's room: what the style leaves of the control for its text.
inline QString captionFinding(QWidget* w)
{
    const QFontMetrics fm(w->font());
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QString t = label->text();
        if (t.trimmed().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return {};
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                          -label->margin());
        if (label->wordWrap()) {
            const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, t);
            if (need.width() > room.width() + 1)
                return QStringLiteral("a word of \"%1\" is wider than the label (%2 > %3 px)")
                    .arg(t).arg(need.width()).arg(room.width());
            // The last line may lose its descent, no more.
            if (need.height() > room.height() + fm.descent() + 1)
                return QStringLiteral("\"%1\" needs %2 px of height, the label has %3")
                    .arg(t).arg(need.height()).arg(room.height());
            return {};
        }
        const int need = textWidth(fm, t);
        if (need > room.width() + 1)
            return QStringLiteral("\"%1\" needs %2 px, the label has %3").arg(t).arg(need).arg(room.width());
        if (fm.ascent() > room.height() + 1)
            return QStringLiteral("\"%1\" needs %2 px of height, the label has %3").arg(t).arg(fm.ascent()).arg(room.height());
        const int lines = lineCount(t);
        if (lines > 1 && (lines - 1) * fm.lineSpacing() + fm.ascent() > room.height() + 1)
            return QStringLiteral("the %1 lines of \"%2\" need %3 px of height, the label has %4")
                .arg(lines).arg(t).arg((lines - 1) * fm.lineSpacing() + fm.ascent()).arg(room.height());
        return {};
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        const QString t = QString(b->text()).remove(QLatin1Char('&'));
        if (t.trimmed().isEmpty())
            return b->icon().isNull() ? QStringLiteral("an empty face: neither caption nor picture") : QString();
        QStyleOptionButton o;
        o.initFrom(b);
        const int margin = 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, &o, b) / 2 + 4;
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        const int need = textWidth(fm, t) + icon + margin;
        if (need > b->width())
            return QStringLiteral("\"%1\" needs %2 px, the button has %3").arg(t).arg(need).arg(b->width());
        if (lineCount(t) * fm.height() > b->height() + 2)
            return QStringLiteral("\"%1\" needs %2 px of height, the button has %3")
                .arg(t).arg(lineCount(t) * fm.height()).arg(b->height());
        return {};
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        const QString t = QString(b->text()).remove(QLatin1Char('&'));
        if (t.trimmed().isEmpty())
            return {};
        QStyleOptionButton o;
        o.initFrom(b);
        const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
        const int indicator = b->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, &o, b);
        const int spacing = b->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, &o, b);
        const int need = indicator + spacing + textWidth(fm, t);
        if (need > b->width() + 1)
            return QStringLiteral("\"%1\" needs %2 px, the control has %3").arg(t).arg(need).arg(b->width());
        return {};
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        const QString t = QString(g->title()).remove(QLatin1Char('&'));
        if (t.trimmed().isEmpty())
            return {};
        const int need = textWidth(fm, t) + 12;
        if (need > g->width())
            return QStringLiteral("title \"%1\" needs %2 px, the frame has %3").arg(t).arg(need).arg(g->width());
    }
    return {};
}

}  // namespace audit_detail

// The findings of one window, in its current state (controls hidden now,
// and those on tab pages not shown, are not looked at).
inline QStringList AuditWindow(ui::Form& form, const QStringList& allowed = {})
{
    using namespace audit_detail;
    QStringList findings;
    const QList<QWidget*> widgets = form.findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!dynamic_cast<ui::Control*>(w) || !w->isVisibleTo(&form))
            continue;
        const QString name = nameOf(w);
        // A name alone stands for every element of its control array.
        if (allowed.contains(name) || allowed.contains(w->objectName()))
            continue;
        QWidget* parent = w->parentWidget();
        if (parent && w->width() > 0 && w->height() > 0) {
            const QRect area = parent->rect();
            const QRect g = w->geometry();
            // One pixel of rounding between twips and pixels is let through.
            if (g.left() < -1 || g.top() < -1 || g.left() + g.width() > area.width() + 1 ||
                g.top() + g.height() > area.height() + 1)
                findings << QStringLiteral("%1: outside %2 (%3,%4 %5x%6 in %7x%8 px)")
                                .arg(name, parent == form.client() ? QStringLiteral("the window") : nameOf(parent))
                                .arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height())
                                .arg(area.width()).arg(area.height());
        }
        const QString c = captionFinding(w);
        if (!c.isEmpty())
            findings << name + QStringLiteral(": ") + c;
    }
    return findings;
}

}  // namespace test
