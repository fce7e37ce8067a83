/*
 * Defines the fixed layout of the rows grid and turns the editor's texts into a grid row.
 * RigaDaEditor builds the record and PosizioneInserimento says where it goes, while Colonne and
 * ColoreCella give the look of the cells by column number.
 */
#include "booking/rows/RigaPrenotazione.h"

#include "beach/config/RegoleCatalogo.h"
#include "core/Numeri.h"
#include "platform/ui/Vb.h"

namespace booking::rows {

// Entries are found by position, so their order must follow the column numbers. A missing entry
// would still compile and leave a null caption at the end.
const std::array<Colonna, col::Numero>& Colonne()
{
    static const std::array<Colonna, col::Numero> c{{
        {"", 0, -1},
        {"", 0, -1},
        {"Dal", 1080, -1},
        {"Al", 1080, -1},
        {"Tipo", 1605, -1},
        {"Listino", 735, ui::flexAlignCenterBottom},
        {"Cod.", 585, -1},
        {"Descrizione", 3735, -1},
        {"", 0, ui::flexAlignGeneral},
        {"Qtà", 375, ui::flexAlignCenterBottom},
        {"Prezzo Un.", 1005, ui::flexAlignGeneral},
        {"Totale", 1125, ui::flexAlignGeneral},
        {"", 0, -1},
        {"CodiceArticoloRiferimento", 0, -1},
        {"NumeroArticoloRiferimento", 0, -1},
        {"DalRiferimento", 0, -1},
        {"AlRiferimento", 0, -1},
        {"IndiceTab", 0, -1},
        {"ComponentePacchetto", 0, -1},
    }};
    return c;
}

// These are the columns to which ColoreCella gives a fixed colour; the two lists must change
// together.
bool ColonnaColorata(int colonna) { return colonna == col::Dal || colonna == col::Al || colonna == col::Avere; }

int ColoreCella(int colonna, bool evidenziata, int sfondo)
{
    // The fixed colours are tested first, so the highlight does not reach these columns.
    if (colonna == col::Dal || colonna == col::Al)
        return ColoreDate;
    if (colonna == col::Avere)
        return ColoreTotale;
    return evidenziata ? ColoreEvidenziata : sfondo;
}

Riga RigaDaEditor(const CampiEditor& e, const PostoSelezionato& posto)
{
    Riga r;
    r[col::Dal] = core::TestoData(core::DataDaTesto(e.dal));
    r[col::Al] = core::TestoData(core::DataDaTesto(e.al));
    r[col::TipoAttrezzatura] = e.tipo;
    r[col::Listino] = e.listino;
    r[col::CodiceArticolo] = e.codice;
    r[col::Descrizione] = e.descrizione;
    r[col::Settore] = e.settore;
    // Quantity and amounts are parsed and written again, so the grid holds one uniform format
    // whatever was typed.
    r[col::Qta] = core::TestoNumero(beach::config::ValoreQuantita(e.qta));
    r[col::PrezzoUnitario] = core::FormattaImporto(core::NumeroDaTesto(e.prezzoUnitario));
    r[col::Avere] = core::FormattaImporto(core::NumeroDaTesto(e.prezzo));
    r[col::CodiceArticoloRiferimento] = posto.codice;
    r[col::NumeroArticoloRiferimento] = posto.numero;
    r[col::DalRiferimento] = posto.dal;
    r[col::AlRiferimento] = posto.al;
    r[col::IndiceTab] = QString::number(posto.tab);
    return r;
}

int PosizioneInserimento(const QString& indiceRiga, int righeGriglia)
{
    const int p = static_cast<int>(core::Val(indiceRiga));
    // Row 0 is the caption, so nothing may go before it. With righeGriglia = 5, "3" gives 3, while
    // "0", "5" and "9" give 5, the end.
    if (p <= 0 || p >= righeGriglia)
        return righeGriglia;
    return p;
}

}  // namespace booking::rows
