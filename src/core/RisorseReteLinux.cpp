#include "core/RisorseRete.h"

namespace core {

FornitoreRisorseRete FornitoreRisorseRetePredefinito()
{
    return [](const RecordRisorsa&, GenereRisorsa) -> std::optional<QList<RecordRisorsa>> {
        return QList<RecordRisorsa>{};
    };
}

}  // namespace core
