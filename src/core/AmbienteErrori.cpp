// The program's own answers of the error routine: the busy notice, the
// diagnostic question and the messages, through the dialog service.
#include "core/Attendere.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Runtime.h"

namespace core {

QString TestoDomandaDiagnostica(int numero, const QString& descrizione)
{
    return QStringLiteral("  -- Messaggi di Errore Attivo (in Config->Utility) --  \r\r") + QString::number(numero) +
           QLatin1Char(' ') + descrizione + QStringLiteral("\rRipetere Stessa Istruzione ?");
}

AmbienteErrori AmbienteErroriPredefinito()
{
    AmbienteErrori a;
    a.eseguiMessaggi = [] { ui::DoEvents(); };
    a.mostraAttendere = [] { RiavviaAttendere(); };
    a.attendi = [](double s) { Attendi(s); };
    a.chiediRipetizione = [](int n, const QString& d) {
        return ui::MsgBox(TestoDomandaDiagnostica(n, d), ui::vbOKCancel + ui::vbCritical, NomeProgramma) == ui::vbOK;
    };
    a.avvisaInterruzione = [] { ui::MsgBox(MessaggioOperazioneInterrotta(), ui::vbCritical); };
    a.avvisaAnnullamento = [](const QString& t) { ui::MsgBox(t, ui::vbCritical); };
    a.avvisaArchivio = [](const QString& t) { ui::MsgBox(t, ui::vbCritical); };
    return a;
}

}  // namespace core
