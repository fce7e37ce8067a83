#pragma once
// Input as the user gives it, sent straight to a widget.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace test {

inline void mouse(QWidget* w, QEvent::Type t, QPoint p, Qt::MouseButton b = Qt::LeftButton,
                  Qt::KeyboardModifiers m = {})
{
    const Qt::MouseButtons held = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b);
    QMouseEvent e(t, QPointF(p), QPointF(w->mapToGlobal(p)), t == QEvent::MouseMove ? Qt::NoButton : b,
                  t == QEvent::MouseMove ? Qt::MouseButtons(b) : held, m);
    QApplication::sendEvent(w, &e);
}
inline void press(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
{
    mouse(w, QEvent::MouseButtonPress, p, b, m);
}
inline void release(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
{
    mouse(w, QEvent::MouseButtonRelease, p, b, m);
}
inline void drag(QWidget* w, QPoint p) { mouse(w, QEvent::MouseMove, p, Qt::LeftButton); }
inline void click(QWidget* w, QPoint p = QPoint(-1, -1))
{
    if (p.x() < 0)
        p = w->rect().center();
    press(w, p);
    release(w, p);
}
// A window activated as the window manager does on a click on it; true once
// the program sees it active (waited for up to two seconds).
inline bool activate(QWidget* w)
{
    w->activateWindow();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 2000 && QApplication::activeWindow() != w)
        QApplication::processEvents();
    return QApplication::activeWindow() == w;
}

// A press and release as the windowing system delivers them: a press into a
// window that is not the active one activates it first (as the window manager
// does), and the press gives the focus to the widget as its focus policy says
// (a click into a text field puts the cursor there), which events sent by the
// program do not.
inline void userMouse(QWidget* w, QEvent::Type t, QPoint p)
{
    if (t == QEvent::MouseButtonPress && QApplication::activeWindow() != w->window()) {
        w->window()->activateWindow();
        QApplication::processEvents();
    }
    const Qt::MouseButtons held = t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(t, QPointF(p), QPointF(w->mapToGlobal(p)), Qt::LeftButton, held, {});
    QSpontaneKeyEvent::setSpontaneous(&e);
    QApplication::instance()->notify(w, &e);
}
inline void userClick(QWidget* w, QPoint p = QPoint(-1, -1))
{
    if (p.x() < 0)
        p = w->rect().center();
    userMouse(w, QEvent::MouseButtonPress, p);
    userMouse(w, QEvent::MouseButtonRelease, p);
}
inline void key(QWidget* w, Qt::Key k, const QString& text = QString(), Qt::KeyboardModifiers m = {})
{
    QKeyEvent down(QEvent::KeyPress, k, m, text);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, k, m, text);
    QApplication::sendEvent(w, &up);
}
inline void type(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        const Qt::Key k = c.isLetter() ? Qt::Key(Qt::Key_A + (c.toUpper().unicode() - 'A'))
                                       : Qt::Key(c.unicode());
        key(w, k, QString(c));
    }
}

}  // namespace test
