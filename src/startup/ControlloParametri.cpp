/*
 * Compares six regional settings with the values in one table and, if the user agrees, writes
 * those values back. The same table drives the comparison, the writing and the warning for an item
 * that cannot be written. A read failure is remembered in erroreLettura, shared by the reader and
 * the check, and ends the check without a question.
 */
#include "startup/ControlloParametri.h"

#include "platform/system/Regional.h"
#include "platform/ui/Dialogs.h"

#include <array>

namespace startup {
namespace {

// Raised by LeggiImpostazioneInternazionale and lowered at the start of a check, so a read made
// after the check can still raise it.
bool erroreLettura = false;

struct Impostazione {
    int costante;
    const char* atteso;
    // Held as UTF-8 and decoded with fromUtf8 when shown, for the accented letters.
    const char* avviso;
};

// In the order they are written.
const std::array<Impostazione, 6> Impostazioni = {{
    {sys::locale::SShortDate, "dd/MM/yyyy",
     "Non è stato possibile impostare correttamente il formato della data breve in 'gg/MM/aaaa'"},
    {sys::locale::SDecimal, ",",
     "Non è stato possibile impostare correttamente il simbolo separatore decimale in ',' "},
    {sys::locale::SThousand, ".",
     "Non è stato possibile impostare correttamente il simbolo raggruppamento cifre in '.' "},
    {sys::locale::SMonDecimalSep, ",",
     "Non è stato possibile impostare correttamente il simbolo separatore decimale della valuta in ',' "},
    {sys::locale::SMonThousandSep, ".",
     "Non è stato possibile impostare correttamente il simbolo raggruppamento cifre della valuta in '.' "},
    {sys::locale::ICurrDigits, "2",
     "Non è stato possibile impostare correttamente il numero dei cecimali valuta a 2"},
}};

}  // namespace

bool ErroreLetturaImpostazioni()
{
    return erroreLettura;
}

QString LeggiImpostazioneInternazionale(int costante)
{
    const std::optional<QString> v = sys::GetLocaleInfo(costante);
    if (!v) {
        erroreLettura = true;
        return QString();
    }
    return *v;
}

void ControllaImpostazioniInternazionali()
{
    try {
        erroreLettura = false;
        bool diverse = false;
        for (const Impostazione& i : Impostazioni)
            if (LeggiImpostazioneInternazionale(i.costante) != QString::fromUtf8(i.atteso))
                diverse = true;
        // An unreadable item returns "", which differs from its expected value and sets diverse
        // too; erroreLettura keeps that from being taken for a wrong setting.
        if (!diverse || erroreLettura)
            return;
        const QString domanda =
            QStringLiteral("\r") +
            QStringLiteral("Sono state riscontrate delle impostazioni di Windows Errate (relative alla data e/o alla valuta) ") +
            QStringLiteral("\r") +
            QStringLiteral("Queste impostazioni impediscono il corretto funzionamento del programma. MODIFICARLE? ") +
            QStringLiteral("\r\r");
        if (ui::MsgBox(domanda, ui::vbYesNo + ui::vbCritical) != ui::vbYes)
            return;
        for (const Impostazione& i : Impostazioni) {
            if (!sys::SetLocaleInfo(i.costante, QString::fromUtf8(i.atteso))) {
                ui::MsgBox(QString::fromUtf8(i.avviso) + QStringLiteral("\r") +
                               QStringLiteral("E' possibile effettuare la modifica manualmente dal pannello di "
                                              "controllo di Windows alla voce 'Opzioni internazionali e della lingua' "),
                           ui::vbExclamation);
                // Items written before the failing one keep their new value; the later ones are
                // not tried.
                return;
            }
        }
    } catch (...) {
        // The start-up goes on.
    }
}

}  // namespace startup
