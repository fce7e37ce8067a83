#pragma once
// While installed on the application, the keyboard and the mouse reach no
// window and no window is closed from its title bar: what the operator does
// while the program pumps its window messages in the middle of an action (a
// busy retry, long work) cannot start a second action, nor close the window
// whose handler is running.

#include <QEvent>
#include <QObject>

namespace core {

class BarrieraInput : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        case QEvent::Close:
            return e->spontaneous();
        default:
            return false;
        }
    }
};

}  // namespace core
