/*
 * Fills the VAT-rate table from the configuration fields, using the default rates for Null ones.
 */
#include "core/AliquoteIva.h"

namespace core {

void ApplicaAliquoteIva(std::array<double, 9>& tabella, const std::array<QVariant, 8>& campi)
{
    tabella[0] = 0;
    for (int i = 1; i <= 8; ++i) {
        // The fields count from 0 and slot 0 is exempt, so campi[0] fills slot 1.
        const QVariant& campo = campi[i - 1];
        tabella[i] = 0;
        const bool nullo = !campo.isValid() || campo.isNull();
        if (nullo && i <= 5)
            tabella[i] = AliquoteIvaPredefinite[i];
        if (!nullo && campo.toDouble() != 0)
            tabella[i] = campo.toDouble();
    }
}

}  // namespace core
