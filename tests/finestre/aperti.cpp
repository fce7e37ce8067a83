// Findings of the window audit known and not mended yet, by state
// ("<window>" or "<window>-<state>"), as the audit words them. The audit holds
// each state to its list and fails once a listed finding is gone, so that the
// list only shrinks: mend the window, then take the line away.
#include "finestre/Galleria.h"

namespace prova {

const std::map<QString, QStringList>& RilieviAperti()
{
    static const std::map<QString, QStringList> aperti = {
    };
    return aperti;
}

}  // namespace prova
