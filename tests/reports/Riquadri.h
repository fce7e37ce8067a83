// Checks of how a window's parts look that the window audit does not make:
// the controls of a frame inside its drawn border (its title stands above
// the border), and a grid's shown columns inside the grid.
#pragma once

#include "platform/ui/FlexGrid.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QStringList>

namespace prova {

// The inside of the frame's drawn border, in the frame's own coordinates.
// As the tests' style draws it, the top line runs just above the frame's
// contents: along their top edge under a title, two pixels above them
// without one.
inline QRect DentroIlBordo(QGroupBox* g)
{
    const int linea = g->contentsRect().top() - (g->title().isEmpty() ? 2 : 0);
    return QRect(QPoint(1, linea + 1), QPoint(g->width() - 2, g->height() - 2));
}

// The shown controls of the frame that reach onto or past its border.
inline QStringList FuoriDalBordo(QGroupBox* g)
{
    const QRect dentro = DentroIlBordo(g);
    QStringList fuori;
    for (QObject* o : g->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisibleTo(g) && !dentro.contains(w->geometry()))
            fuori << w->objectName();
    return fuori;
}

// How far the grid's shown columns reach past its visible width, in pixels
// (0 when they fit).
inline int ColonneOltre(ui::FlexGrid* g)
{
    return std::max(0, g->horizontalHeader()->length() - g->viewport()->width());
}

}  // namespace prova
