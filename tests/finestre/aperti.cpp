// Findings of the window audit known and not mended yet, by state
// ("<window>" or "<window>-<state>"), as the audit words them. The audit holds
// each state to its list and fails once a listed finding is gone, so that the
// list only shrinks: mend the window, then take the line away.
#include "finestre/Galleria.h"

namespace prova {

const std::map<QString, QStringList>& RilieviAperti()
{
    static const std::map<QString, QStringList> aperti = {
        // The hide/show button of the receipt panel lies over the panel's controls.
        {QStringLiteral("F_PrenotazioneSpiaggia"),
         {QStringLiteral("TipoEdImportoDaEmettere: covered by NascondiMostraCreaDocSco (242x13 px)"),
          QStringLiteral("EmettiAcconto: covered by NascondiMostraCreaDocSco (83x25 px)"),
          QStringLiteral("EmettiSaldo: covered by NascondiMostraCreaDocSco (64x25 px)"),
          QStringLiteral("ImportoRicevutaDaEmettere: covered by NascondiMostraCreaDocSco (66x25 px)"),
          QStringLiteral("AnnullaScontrinoDoc: covered by NascondiMostraCreaDocSco (65x25 px)"),
          QStringLiteral("EmettiDocumento: covered by NascondiMostraCreaDocSco (149x50 px)"),
          QStringLiteral("EmettiScontrino: covered by NascondiMostraCreaDocSco (131x50 px)")}},
        // The header's lower frames while the header is folded; four captions
        // wider than their controls; the search button without a face.
        {QStringLiteral("DocumentoNew_E"),
         {QStringLiteral("fDatiAcc: outside Frame3 (8,174 467x177 in 1014x163 px)"),
          QStringLiteral("Command11: \"conto riparazione\" needs 94 px, the button has 73"),
          QStringLiteral("Command13: \"conto lavoraz.\" needs 78 px, the button has 67"),
          QStringLiteral("StampaTotaleSuDDT: \"Stampa Totale  sul DDT\" needs 136 px, the control has 73"),
          QStringLiteral("StampaPrezziSuDDT: \"Stampa Prezzi su DDT\" needs 132 px, the control has 70"),
          QStringLiteral("FrDestinazione: outside Frame3 (480,174 527x90 in 1014x163 px)"),
          QStringLiteral("Cerca: an empty face: neither caption nor picture")}},
        // The legend stands over the chart's corner.
        {QStringLiteral("F_Statistiche"), {QStringLiteral("Grafico: covered by Legenda2 (60x17 px)")}},
    };
    return aperti;
}

}  // namespace prova
