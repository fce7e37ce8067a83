#pragma once
// Fixture of the booking window's layout tests: the booking record fixture
// (the main window's small beach, the administrator, 10/07/2025) with a price
// for the umbrellas, and helpers that look at a shown window as the operator
// does: what a click at a control's place reaches, which controls a sibling
// drawn above covers, and a picture of the window in a state.

#include "booking/record/Prenotazioni.h"

#include "support/ui_audit.h"
#include "support/ui_input.h"

#include <QDir>
#include <QMouseEvent>

namespace prova {

// The widget a click at the centre of `w` reaches in its window, nullptr
// when the point lies outside the window.
inline QWidget* ColpitoAlCentro(QWidget* w)
{
    QWidget* finestra = w->window();
    const QPoint p = w->mapTo(finestra, w->rect().center());
    if (!finestra->rect().contains(p))
        return nullptr;
    return finestra->childAt(p);
}

// A left click at the centre of `w`, delivered to whatever the window has at
// that place (as the windowing system would). False, and nothing sent, when
// the point shows something other than `w` or one of its children.
inline bool ClicWidget(QWidget* w)
{
    QWidget* colpito = ColpitoAlCentro(w);
    if (!colpito || (colpito != w && !w->isAncestorOf(colpito)))
        return false;
    const QPoint p = colpito->mapFrom(w->window(), w->mapTo(w->window(), w->rect().center()));
    test::userClick(colpito, p);
    return true;
}
inline bool Clic(ui::Control* c) { return ClicWidget(c->widget()); }

// A double click, with the events Qt delivers for one.
inline void DoppioClic(QWidget* w, QPoint p = QPoint(-1, -1))
{
    if (p.x() < 0)
        p = w->rect().center();
    test::press(w, p);
    test::release(w, p);
    test::mouse(w, QEvent::MouseButtonDblClick, p);
    test::release(w, p);
}

// A click into a text field, then the text typed into it.
inline bool Scrivi(ui::Control* c, const QString& testo)
{
    if (!Clic(c))
        return false;
    QWidget* fuoco = QApplication::focusWidget() ? QApplication::focusWidget() : c->widget();
    test::type(fuoco, testo);
    return true;
}

// Each visible control that a visible sibling drawn above it covers in part,
// as "Sotto < Sopra"; the pairs named in `voluti` are overlays kept on purpose.
inline QStringList Coperture(ui::Form& form, const QStringList& voluti = {})
{
    QStringList out;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!dynamic_cast<ui::Control*>(w) || !w->isVisibleTo(&form) || !w->parentWidget())
            continue;
        const QObjectList fratelli = w->parentWidget()->children();
        const qsizetype da = fratelli.indexOf(w);
        for (qsizetype i = da + 1; i < fratelli.size(); ++i) {
            auto* sopra = qobject_cast<QWidget*>(fratelli[i]);
            if (!sopra || !dynamic_cast<ui::Control*>(sopra) || !sopra->isVisibleTo(&form))
                continue;
            // A pixel of rounding where two controls meet is let through.
            const QRect a = w->geometry().adjusted(1, 1, -1, -1);
            if (!a.intersects(sopra->geometry().adjusted(1, 1, -1, -1)))
                continue;
            const QString coppia = test::audit_detail::nameOf(w) + QStringLiteral(" < ") +
                                   test::audit_detail::nameOf(sopra);
            if (!voluti.contains(coppia))
                out << coppia;
        }
    }
    return out;
}

// The picture of a window in a state, into the folder "disposizione" of the build.
inline void Foto(QWidget* w, const QString& nome)
{
    const QString dir = qEnvironmentVariable("ONDARIS_BIN_DIR", QDir::currentPath()) + QStringLiteral("/disposizione");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

class Disposizione : public Prenotazioni {
protected:
    void SetUp() override
    {
        Prenotazioni::SetUp();
        core::ListinoProposto = S("1");
        // Umbrellas at 12,00 a day in list 1, any sector.
        Aggiungi(S("TabellaListinoSpiaggia"), {{S("Listino"), S("1")},
                                               {S("Codice"), S("1")},
                                               {S("Descrizione"), S("Ombrellone")},
                                               {S("Dal"), D(1, 6)},
                                               {S("Al"), D(15, 9)},
                                               {S("Prezzo"), 12},
                                               {S("Iva"), 22},
                                               {S("Giorni"), S("1")},
                                               {S("Settore"), QString()},
                                               {S("Tipo"), S("Articolo")}});
    }
};

}  // namespace prova
