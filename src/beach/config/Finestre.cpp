/*
 * Gives the configuration windows their common behaviour: placement, a held connection, the
 * confirmation message, and the colouring and rereading of list rows. The highlight keeps its
 * state in core::RigaPrecedente and core::RigaSelezionata, which hold plain row numbers and not
 * the grid they belong to. RileggiRiga fills a RigaCaricata, and the two refusal messages later
 * take their wording from it, together with the record state the caller passes.
 */
#include "beach/config/Finestre.h"

#include "beach/config/ArchivioConfigurazione.h"
#include "beach/config/StrutturaSpiaggia.h"
#include "core/Archivio.h"
#include "core/Globali.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <cmath>

namespace beach::config {

void CentraFinestra(ui::Form& finestra)
{
    finestra.CenterOnScreen(-200);
}

std::unique_ptr<db::Database> ApriConnessioneFinestra()
{
    // A std::exception thrown while opening becomes a null pointer, so the caller must test the
    // result before using it.
    try {
        return std::make_unique<db::Database>(db::Database::Open(core::FileArchivio(core::PercorsoDatabase)));
    } catch (const std::exception&) {
        return nullptr;
    }
}

namespace {
std::function<void()>& Conferma()
{
    // Built at the first call and kept until the program ends, so the function stored by
    // ImpostaConferma is the one ConfermaOperazione finds.
    static std::function<void()> f;
    return f;
}
}  // namespace

void ImpostaConferma(std::function<void()> conferma)
{
    Conferma() = std::move(conferma);
}

void ConfermaOperazione()
{
    if (Conferma())
        Conferma()();
    else
        core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
}

namespace {

void ColoraRiga(ui::FlexGrid& elenco, int riga, int colore, int esclusa)
{
    // Rows outside the data range are ignored, which lets EvidenziaRiga pass a RigaPrecedente that
    // the list no longer has.
    if (riga < elenco.FixedRows() || riga >= elenco.Rows())
        return;
    for (int c = 0; c < elenco.Cols(); ++c)
        if (c != esclusa)
            elenco.SetCellBackColorAt(riga, c, colore);
}

}  // namespace

bool EvidenziaRiga(ui::FlexGrid& elenco, int esclusa)
{
    const int riga = elenco.Row();
    if (riga < elenco.FixedRows() || riga >= elenco.Rows())
        return false;
    core::RigaSelezionata = riga;
    // The old row is cleared before the new one is coloured: when both are the same row, the
    // reverse order would wipe the highlight.
    ColoraRiga(elenco, core::RigaPrecedente, ui::vbWindowBackground, esclusa);
    ColoraRiga(elenco, riga, int(ColoreRigaSelezionata), esclusa);
    core::RigaPrecedente = core::RigaSelezionata;
    return true;
}

void TogliEvidenziazione(ui::FlexGrid& elenco, int esclusa)
{
    for (int r = elenco.FixedRows(); r < elenco.Rows(); ++r)
        ColoraRiga(elenco, r, ui::vbWindowBackground, esclusa);
}

namespace {

void ColoraCella(ui::FlexGrid& elenco, int riga, int colonna)
{
    // The colour has to be read before the text is emptied below, because the cell's text is its
    // source.
    const int colore = int(std::llround(core::NumeroDaTesto(elenco.TextMatrix(riga, colonna))));
    elenco.SetCellBackColorAt(riga, colonna, colore);
    elenco.SetTextMatrix(riga, colonna, QString());
}

}  // namespace

void ColoraColonna(ui::FlexGrid& elenco, int colonna)
{
    for (int r = elenco.FixedRows(); r < elenco.Rows(); ++r)
        ColoraCella(elenco, r, colonna);
}

bool RileggiRiga(ui::FlexGrid& elenco, int riga, RigaCaricata& caricata, int colonnaColore)
{
    const int indice = int(std::llround(core::NumeroDaTesto(elenco.TextMatrix(riga, 0))));
    const std::optional<QVariantList> valori = CaricaRiga(caricata, indice);
    if (!valori)
        return false;
    // Stops at the shorter of the two, so surplus stored values are dropped and surplus grid
    // columns keep their text.
    for (int c = 0; c < valori->size() && c < elenco.Cols(); ++c)
        elenco.SetTextMatrix(riga, c, ui::DisplayValue(valori->at(c)));
    // The loop above has just written the colour back as text, which ColoraCella needs and then
    // empties again.
    if (colonnaColore >= 0 && colonnaColore < valori->size())
        ColoraCella(elenco, riga, colonnaColore);
    return true;
}

void AvvisaRigaCambiata(const RigaCaricata& caricata, core::StatoRecord stato)
{
    if (stato != core::StatoRecord::Invariato)
        ui::MsgBox(core::MessaggioRecordCambiato(stato, caricata.nome, caricata.femminile), ui::vbCritical);
}

void AvvisaCancellazioneRifiutata(const RigaCaricata& caricata, core::StatoRecord stato)
{
    if (stato != core::StatoRecord::Invariato)
        ui::MsgBox(core::MessaggioCancellazioneRifiutata(stato, caricata.nome, caricata.femminile), ui::vbCritical);
}

int ColoreTestoSu(int sfondo)
{
    // For the highlight &HFFC0C0, red 192, green 192 and blue 255 give 57.4 + 112.7 + 29.1 =
    // 199.2, so the text is black.
    const QColor c = ui::vbColor(sfondo);
    // Perceived brightness (ITU-R BT.601 weights).
    const double luce = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
    return luce < 128 ? 0xFFFFFF : 0x000000;
}

}  // namespace beach::config
