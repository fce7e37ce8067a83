#pragma once
// The audit of one window as an operator sees it: every control that shows
// lies inside its container's client area (the window's inside, a frame, a
// picture box, a tab page), every caption (label, button, option, check box,
// frame title) fits its control at the control's own font, no button is
// an empty face (neither caption nor picture), every tab lies whole on its
// strip, and no control that shows is covered by a sibling drawn above it.
//
//     EXPECT_EQ(test::AuditWindow(f), QStringList());
//     EXPECT_EQ(test::AuditOverlays(f), QStringList());
//     EXPECT_EQ(test::AuditPlacement(f, {1366, 768}), QStringList());
//
// Findings read "Control: what is wrong"; a control the window places outside
// or leaves blank on purpose can be named in `allowed` ("Name(3)" for one
// element of a control array: each element is named on its own), with the
// reason in the caller; an overlay made on purpose as "Lower/Upper" (or a name
// alone for every overlay it takes part in). What a container named outside on
// purpose holds is still looked at against the container's own container, so
// that none of it shows cut at the window's edge; a container lying wholly
// beyond its container's edge shows nothing of what it holds.
//
// A text box or a combo box shows its value whole, and a picture is covered by
// no control drawn above it.
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabBar>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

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

// Whether a control is named in a list of controls kept on purpose: by its
// own name, or an element of a control array by its name and index only.
inline bool named(const QStringList& allowed, const QWidget* w)
{
    const ui::Control* c = dynamic_cast<const ui::Control*>(w);
    if (!c)
        return false;
    return allowed.contains(nameOf(w)) || (c->Index() < 0 && allowed.contains(w->objectName()));
}

// The value a text box or a combo box shows, and the width its box leaves for
// it, as the toolkit's style lays the text out; no value for other controls,
// for an empty box, or for a box that scrolls its text on purpose.
inline QString valueFinding(QWidget* w)
{
    const auto line = [](QLineEdit* e, int* room) {
        QStyleOptionFrame o;
        o.initFrom(e);
        o.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e) : 0;
        QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e).marginsRemoved(e->textMargins());
        *room = r.width() - 2 * 2;  // the line edit's own margin of two pixels each side
        return e->displayText();
    };
    QString t;
    int room = 0;
    QFont font = w->font();
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        t = line(e, &room);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->lineEdit()) {
            t = line(c->lineEdit(), &room);
            font = c->lineEdit()->font();
        } else {
            QStyleOptionComboBox o;
            o.initFrom(c);
            o.editable = false;
            o.frame = c->hasFrame();
            room = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).width() - 2;
            t = c->currentText();
        }
    } else {
        return {};
    }
    if (t.trimmed().isEmpty())
        return {};
    const int need = QFontMetrics(font).horizontalAdvance(t);
    if (need > room + 1)
        return QStringLiteral("value \"%1\" needs %2 px, the box shows %3").arg(t).arg(need).arg(room);
    return {};
}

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
        // The caption shows whole while it stays clear of the button's bevel
        // (the style draws it centred on the face and clips it to the button only).
        const int margin = 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, b) + 2;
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
    QTabBar* bar = qobject_cast<QTabBar*>(w);
    if (dynamic_cast<ui::SSTab*>(w))
        bar = w->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (bar) {
        // Every tab lies whole on the strip: none scrolled away behind the
        // strip's arrows, which show only while the tabs do not fit.
        int need = 0;
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isTabVisible(i))
                need += bar->tabRect(i).width();
        bool arrows = false;
        for (QWidget* b : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            arrows = arrows || (qobject_cast<QAbstractButton*>(b) && b->isVisibleTo(bar));
        if (arrows || need > bar->width())
            return QStringLiteral("its tabs need %1 px, the strip has %2").arg(need).arg(bar->width());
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

// Where a container's controls may lie, in its own coordinates: the whole of
// it, or for a frame that draws its border, the inside of that border (under
// a title the border's top line runs along the contents' top, without one two
// pixels above them, as the toolkit's style draws it).
inline QRect insideOf(QWidget* parent)
{
    auto* f = dynamic_cast<ui::Frame*>(parent);
    auto* g = qobject_cast<QGroupBox*>(parent);
    if (!f || !g || f->BorderStyle() == 0)
        return parent->rect();
    const int line = g->contentsRect().top() - (g->title().isEmpty() ? 2 : 0);
    // The border's own pixel is let through, as is one of rounding.
    return QRect(QPoint(0, line), QPoint(g->width() - 1, g->height() - 1));
}

// A grid's column that lies past the grid's right edge while the grid has no
// horizontal scroll bar to bring it into view.
inline QString gridFinding(QTableView* t)
{
    if (t->horizontalScrollBar()->isVisible())
        return {};
    const int room = t->viewport()->width();
    auto* grid = dynamic_cast<ui::FlexGrid*>(t);
    for (int c = 0; c < t->model()->columnCount(); ++c) {
        if (t->isColumnHidden(c) || t->columnWidth(c) <= 0)
            continue;
        const int right = t->columnViewportPosition(c) + t->columnWidth(c);
        if (right > room + 2) {  // a border's width of rounding is let through
            const QString heading = grid && grid->FixedRows() > 0 ? grid->TextMatrix(0, c).trimmed() : QString();
            return QStringLiteral("column %1%2 ends at %3 px, past the grid's right edge at %4 px")
                .arg(c)
                .arg(heading.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(heading))
                .arg(right)
                .arg(room);
        }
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
        if (named(allowed, w))
            continue;
        QWidget* parent = w->parentWidget();
        // Inside a container kept outside on purpose, the control is looked at
        // against the nearest container that is not, unless what holds it lies
        // wholly beyond that container's edge and shows nothing.
        if (parent && parent != form.client() && named(allowed, parent)) {
            QWidget* outer = parent;
            while (outer->parentWidget() && outer->parentWidget() != form.client() && named(allowed, outer->parentWidget()))
                outer = outer->parentWidget();
            QWidget* holder = outer->parentWidget();
            if (holder && outer->geometry().intersects(insideOf(holder)) && w->width() > 0 && w->height() > 0) {
                const QRect g(parent->mapTo(holder, w->geometry().topLeft()), w->size());
                const QRect area = insideOf(holder);
                if (!area.adjusted(-1, -1, 1, 1).contains(g))
                    findings << QStringLiteral("%1: outside %2 (in %3, at %4,%5 %6x%7 in %8x%9 px)")
                                    .arg(name, holder == form.client() ? QStringLiteral("the window") : nameOf(holder),
                                         nameOf(parent))
                                    .arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height())
                                    .arg(area.width()).arg(area.height());
            }
        }
        if (parent && w->width() > 0 && w->height() > 0) {
            const QRect area = insideOf(parent);
            const QRect g = w->geometry();
            // One pixel of rounding between twips and pixels is let through.
            // A control may lie over a frame's top line by a few pixels (the
            // title-like labels the frames carry do); half a tick box may not.
            const int over = area.top() > 0 ? 4 : 1;
            if (g.left() < area.left() - 1 || g.top() < area.top() - over || g.right() > area.right() + 1 ||
                g.bottom() > area.bottom() + 1)
                findings << (area == parent->rect()
                                 ? QStringLiteral("%1: outside %2 (%3,%4 %5x%6 in %7x%8 px)")
                                       .arg(name, parent == form.client() ? QStringLiteral("the window") : nameOf(parent))
                                       .arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height())
                                       .arg(area.width()).arg(area.height())
                                 : QStringLiteral("%1: across the border of %2 (%3,%4 %5x%6 in %7,%8 %9x%10 px)")
                                       .arg(name, nameOf(parent))
                                       .arg(g.left()).arg(g.top()).arg(g.width()).arg(g.height())
                                       .arg(area.left()).arg(area.top()).arg(area.width()).arg(area.height()));
        }
        const QString c = captionFinding(w);
        if (!c.isEmpty())
            findings << name + QStringLiteral(": ") + c;
        const QString v = valueFinding(w);
        if (!v.isEmpty())
            findings << name + QStringLiteral(": ") + v;
        if (auto* t = qobject_cast<QTableView*>(w)) {
            const QString g = gridFinding(t);
            if (!g.isEmpty())
                findings << name + QStringLiteral(": ") + g;
        }
    }
    return findings;
}

namespace audit_detail {

// The part of a control an operator reads or uses, in its parent's
// coordinates: a label's text, a frame's title, a tab strip's tabs, the
// picture a picture box shows, the whole of a box or a button. Empty for what
// only decorates (shapes, lines, a picture box without a picture).
inline QRect usedPart(QWidget* w)
{
    const QRect g = w->geometry();
    if (dynamic_cast<ui::Shape*>(w) || dynamic_cast<ui::Line*>(w))
        return {};
    if (auto* p = dynamic_cast<ui::PictureBox*>(w)) {
        if (!p->HasPicture())
            return {};
        const QRect room = p->contentsRect();
        if (p->Stretch())
            return room.translated(g.topLeft());
        // At its own size from the top left corner, as far as the box shows it.
        return QRect(room.topLeft(), p->Picture().deviceIndependentSize().toSize()).intersected(room).translated(g.topLeft());
    }
    if (auto* l = dynamic_cast<ui::Label*>(w)) {
        if (l->text().trimmed().isEmpty())
            return {};
        const QFontMetrics fm(l->font());
        const QRect room = l->contentsRect();
        int flags = int(l->alignment());
        if (l->wordWrap())
            flags |= Qt::TextWordWrap;
        QRect r = fm.boundingRect(room, flags, l->text()).intersected(room);
        return r.translated(g.topLeft());
    }
    if (auto* f = qobject_cast<QGroupBox*>(w)) {
        if (f->title().trimmed().isEmpty())
            return {};
        const QFontMetrics fm(f->font());
        return QRect(g.left(), g.top(), std::min(g.width(), fm.horizontalAdvance(f->title()) + 12), fm.height());
    }
    if (auto* t = qobject_cast<QTabBar*>(w)) {
        QRect r;
        for (int i = 0; i < t->count(); ++i)
            r |= t->tabRect(i);
        return r.translated(g.topLeft()).intersected(g);
    }
    if (dynamic_cast<ui::SSTab*>(w))
        return {};  // its pages are audited through the controls they hold
    return g;
}

// What a control drawn above others hides of them: nothing for a line or a
// shape that does not fill, the text of a see-through label, all of the rest.
inline QRect coveringPart(QWidget* w)
{
    const QRect g = w->geometry();
    if (dynamic_cast<ui::Line*>(w))
        return {};
    if (auto* s = dynamic_cast<ui::Shape*>(w))
        return s->BackStyle() == ui::vbTransparent && s->FillStyle() == ui::vbFSTransparent ? QRect() : g;
    if (auto* l = dynamic_cast<ui::Label*>(w)) {
        if (l->BackStyle() != ui::vbTransparent)
            return g;
        return usedPart(w);
    }
    return g;
}

inline bool overlayAllowed(const QStringList& allowed, QWidget* lower, QWidget* upper)
{
    for (const QString& a : allowed) {
        const int slash = a.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            if (named({a}, lower) || named({a}, upper))
                return true;
        } else if (named({a.left(slash)}, lower) && named({a.mid(slash + 1)}, upper)) {
            return true;
        }
    }
    return false;
}

}  // namespace audit_detail

// The controls that show but are covered, in part, by a sibling drawn above
// them: "Lower: covered by Upper (w x h px)".
inline QStringList AuditOverlays(ui::Form& form, const QStringList& allowed = {})
{
    using namespace audit_detail;
    QStringList findings;
    // Siblings by their parent, in drawing order: the later above the earlier.
    QList<QWidget*> parents;
    for (QWidget* w : form.findChildren<QWidget*>())
        if (dynamic_cast<ui::Control*>(w) && w->parentWidget() && !parents.contains(w->parentWidget()))
            parents << w->parentWidget();
    for (QWidget* parent : parents) {
        if (parent != &form && !parent->isVisibleTo(&form))
            continue;
        QList<QWidget*> kids;
        for (QObject* o : parent->children())
            if (auto* k = qobject_cast<QWidget*>(o); k && dynamic_cast<ui::Control*>(k) && k->isVisibleTo(&form) &&
                                                     k->width() > 0 && k->height() > 0)
                kids << k;
        for (int i = 0; i < kids.size(); ++i) {
            const QRect used = usedPart(kids[i]);
            if (used.isEmpty())
                continue;
            for (int j = i + 1; j < kids.size(); ++j) {
                const QRect hit = used.intersected(coveringPart(kids[j]));
                if (hit.width() <= 2 || hit.height() <= 2 || overlayAllowed(allowed, kids[i], kids[j]))
                    continue;
                findings << QStringLiteral("%1: covered by %2 (%3x%4 px)")
                                .arg(nameOf(kids[i]), nameOf(kids[j])).arg(hit.width()).arg(hit.height());
            }
        }
        // What a frame holds is hidden too by a sibling drawn above the frame.
        for (int i = 0; i < kids.size(); ++i) {
            const QRect box = kids[i]->geometry();
            for (QWidget* d : kids[i]->findChildren<QWidget*>()) {
                if (!dynamic_cast<ui::Control*>(d) || !d->isVisibleTo(&form) || d->width() <= 0 || d->height() <= 0)
                    continue;
                const QRect own = usedPart(d);
                if (own.isEmpty())
                    continue;
                const QRect used =
                    QRect(d->parentWidget()->mapTo(parent, own.topLeft()), own.size()).intersected(box);
                for (int j = i + 1; j < kids.size(); ++j) {
                    const QRect hit = used.intersected(coveringPart(kids[j]));
                    if (hit.width() <= 2 || hit.height() <= 2 || overlayAllowed(allowed, kids[i], kids[j]) ||
                        overlayAllowed(allowed, d, kids[j]))
                        continue;
                    findings << QStringLiteral("%1 (in %2): covered by %3 (%4x%5 px)")
                                    .arg(nameOf(d), nameOf(kids[i]), nameOf(kids[j])).arg(hit.width()).arg(hit.height());
                }
            }
        }
    }
    return findings;
}

// A shown window's frame, title bar included, on a screen of the given size
// in pixels (a maximised window fills it by definition).
inline QStringList AuditPlacement(ui::Form& form, QSize screen)
{
    if (!form.isVisible() || (form.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return {};
    const QRect outer(form.pos(), QSize(ui::px(form.Width()), ui::px(form.Height())));
    if (QRect(QPoint(0, 0), screen).contains(outer))
        return {};
    return {QStringLiteral("%1: its frame (%2,%3 %4x%5 px) is not on a %6x%7 screen")
                .arg(form.objectName()).arg(outer.left()).arg(outer.top()).arg(outer.width()).arg(outer.height())
                .arg(screen.width()).arg(screen.height())};
}

// Pictures asked for by name and not found since the last clear.
inline QStringList AuditPictures()
{
    QStringList findings;
    for (const QString& p : ui::MissingPictures())
        findings << QStringLiteral("picture \"%1\" not found").arg(p);
    return findings;
}

}  // namespace test
