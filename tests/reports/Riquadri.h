// Checks of how a window's parts look that the window audit does not make:
// the controls of a frame inside its drawn border (its title stands above
// the border), and a grid's shown columns inside the grid.
#pragma once

#include "platform/ui/FlexGrid.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace prova {

// The frame's border, in the frame's own coordinates.
inline QRect BordoRiquadro(QGroupBox* g)
{
    QStyleOptionGroupBox o;
    o.initFrom(g);
    o.text = g->title();
    o.textAlignment = g->alignment();
    o.subControls = QStyle::SC_GroupBoxFrame | (g->title().isEmpty() ? QStyle::SC_None : QStyle::SC_GroupBoxLabel);
    o.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    o.lineWidth = 1;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxFrame, g);
}

// The shown controls of the frame that reach onto or past its border.
inline QStringList FuoriDalBordo(QGroupBox* g)
{
    const QRect dentro = BordoRiquadro(g).adjusted(1, 1, -1, -1);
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
