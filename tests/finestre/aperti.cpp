// Findings of the window audit known and not mended yet, by state
// ("<window>" or "<window>-<state>"), as the audit words them. The audit holds
// each state to its list and fails once a listed finding is gone, so that the
// list only shrinks: mend the window, then take the line away.
#include "finestre/Galleria.h"

namespace prova {

const std::map<QString, QStringList>& RilieviAperti()
{
    static const std::map<QString, QStringList> aperti = {
        // The legend's marks of the top band reach below it.
        {QStringLiteral("F_Spiaggia"),
         {QStringLiteral("LineBordo: outside Frame1 (488,82 30x11 in 1362x89 px)"),
          QStringLiteral("LineStagionale: outside Frame1 (493,84 20x7 in 1362x89 px)")}},
        {QStringLiteral("F_Incassi"), {QStringLiteral("Command2: \"✓\" needs 19 px, the button has 18")}},
        {QStringLiteral("F_Incassi-movimenti"), {QStringLiteral("Command2: \"✓\" needs 19 px, the button has 18")}},
        // The two buttons' captions as designed, on one line until the first change of mode.
        {QStringLiteral("F_Ingressi"),
         {QStringLiteral("EmettiDocumento: \"     Crea Documento   e Registra Ingresso\" needs 244 px, the button has 127"),
          QStringLiteral("EmettiScontrino: \"     Emetti Scontrino    e Registra Ingresso\" needs 247 px, the button has 127")}},
        // The two buttons' captions as designed, on one line until the first change of mode.
        {QStringLiteral("F_Ingressi-documento"),
         {QStringLiteral("EmettiDocumento: \"     Crea Documento   e Registra Ingresso\" needs 244 px, the button has 127"),
          QStringLiteral("EmettiScontrino: \"     Emetti Scontrino    e Registra Ingresso\" needs 247 px, the button has 127")}},
        // The two buttons' captions as designed, on one line until the first change of mode.
        {QStringLiteral("F_Ingressi-senza-indirizzo"),
         {QStringLiteral("EmettiDocumento: \"     Crea Documento   e Registra Ingresso\" needs 244 px, the button has 127"),
          QStringLiteral("EmettiScontrino: \"     Emetti Scontrino    e Registra Ingresso\" needs 247 px, the button has 127")}},
    };
    return aperti;
}

}  // namespace prova
