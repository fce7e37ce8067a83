#include "core/Errori.h"

#include <QCoreApplication>

namespace core {

AmbienteErrori AmbienteErroriPredefinito()
{
    AmbienteErrori a;
    a.eseguiMessaggi = [] { QCoreApplication::processEvents(); };
    a.mostraAttendere = [] {};
    a.attendi = [](double s) { Attendi(s); };
    a.chiediRipetizione = [](int, const QString&) { return false; };
    a.avvisaInterruzione = [] {};
    a.avvisaAnnullamento = [](const QString&) {};
    return a;
}

}  // namespace core
