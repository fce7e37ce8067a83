#pragma once
// What a control shows, read back the way the tests compare it.
#include "platform/ui/Controls.h"

#include <QStringList>

namespace test {

// The entries of a combo box's list, in order.
inline QStringList Voci(const ui::ComboBox* c)
{
    QStringList v;
    for (int i = 0; i < c->ListCount(); ++i)
        v << c->List(i);
    return v;
}

}  // namespace test
