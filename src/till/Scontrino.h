#pragma once
// A fiscal receipt as the booking and daily-entry windows compose it for the
// fiscal register window MF_MisuratoreFiscale, and the one call that issues it:
//
//     till::DatiScontrino s;
//     s.IndiceAssociato = QString::number(indicePrenotazione);
//     s.TipoScontrino = "PrenotazioneSpiaggia";           // or "Ingresso"
//     s.RigaCFPIva = partitaIvaOCodiceFiscale;
//     s.Righe.push_back(till::RigaScontrino::Testo("----------"));
//     s.Righe.push_back(till::RigaScontrino::Vendita("Acconto", "1", "30,00", "10"));
//     const QString esito = till::EmettiScontrino(s);     // modal; = core::EsitoMisuratoreFiscale
//     if (esito == "STAMPA OK" || esito == "REGISTRA SOLO") ...
//
// EmettiScontrino unloads the window, sets core::ModoMisuratoreFiscale to
// "SCONTRINO", loads the window, empties the receipt (NuovoScontrino_Click),
// fills the link fields, adds each line through the entry row and Insert_Click,
// shows the window modal and returns core::EsitoMisuratoreFiscale once it closes
// ("STAMPA OK", "REGISTRA SOLO", "ANNULLA SCONTRINO", or a failure text).
// The window stores the receipt in TabellaScontriniEmessi when IndiceAssociato
// reads above 0, before the first byte goes to the register, in one
// transaction with the caller's check (Controllo): a receipt refused there is
// neither stored nor printed. A print that failed and that the operator says
// was not issued removes it again. A caller that wants to drive the window
// itself uses PreparaScontrino (the same without showing it) and then
// Show(vbModal).

#include <QString>

#include <functional>
#include <vector>

namespace core {
class Operazione;
}

namespace till {

class MF_MisuratoreFiscale;
struct NotaScontrino;

// One line of the entry row: the fields a caller writes before Insert_Click
// (the others stay empty).
struct RigaScontrino {
    QString Descrizione;     // at most 100 characters
    QString Quantita;        // decimal comma; negative for a return
    QString PrezzoUnitario;  // euro, decimal comma; negative for a discount or cancellation
    QString Iva;             // VAT rate as text ("10"), for new lines
    QString Reparto;         // department, for a stored receipt reloaded

    // A description line without amount.
    static RigaScontrino Testo(const QString& descrizione) { return {descrizione, {}, {}, {}, {}}; }
    // A sale (or a return / cancellation by the signs) at a VAT rate.
    static RigaScontrino Vendita(const QString& descrizione, const QString& quantita,
                                 const QString& prezzo, const QString& iva)
    {
        return {descrizione, quantita, prezzo, iva, {}};
    }
    // A line of a stored receipt, with its stored department.
    static RigaScontrino Ricaricata(const QString& descrizione, const QString& quantita,
                                    const QString& prezzo, const QString& reparto)
    {
        return {descrizione, quantita, prezzo, {}, reparto};
    }
};

struct DatiScontrino {
    QString IndiceAssociato;             // booking Indice or entry number; stored only when > 0
    QString TipoScontrino;               // "PrenotazioneSpiaggia" or "Ingresso"
    QString DescrizionePerScontrino = QStringLiteral("Scontrino");
    QString RigaCFPIva;                  // VAT number or tax code (16 characters)
    QString DataRegistrazioneScontrino;  // empty: today's date (the window's default)
    std::vector<RigaScontrino> Righe;
    // Run inside the transaction that stores the receipt, before its rows are
    // written, right before the first byte goes to the register (and before a
    // receipt registered without printing): the caller compares its record
    // with what the operator saw. False refuses the receipt: nothing is stored
    // or printed, and the window closes with "ANNULLA SCONTRINO" (the caller
    // tells why once it has closed).
    std::function<bool(core::Operazione&)> Controllo;
    // Run in the same transaction once the rows are written (the total row's
    // Indice), and in the one that removes them again (0), before they go.
    std::function<void(core::Operazione&, int indiceScontrino)> Memorizzato;
    // Run in that transaction after Memorizzato, with the note of the issue
    // in flight (ScontriniInSospeso.h) as the window made it (kind, receipt,
    // amount, time, the record's number read from IndiceAssociato): the
    // caller names its record and what undoes it. The note is then written
    // and flushed before the transaction ends; it is removed once the outcome
    // is known and stored.
    std::function<void(core::Operazione&, NotaScontrino&)> Annota;
};

// Loads a fresh window in mode "SCONTRINO" and fills it; returns the window
// (not shown). Lines the entry refuses leave their reason in its Messaggio;
// the count of refused lines goes to *rifiutate when given.
MF_MisuratoreFiscale& PreparaScontrino(const DatiScontrino& dati, int* rifiutate = nullptr);

// PreparaScontrino, then the window shown modal; the outcome when it closes.
QString EmettiScontrino(const DatiScontrino& dati);

// The Indice of the receipt the register window stored (its total row in
// TabellaScontriniEmessi); 0 when it stored none since it loaded.
inline int ScontrinoMemorizzato = 0;
// Whether the last receipt the register window stored or refused was to be
// stored only (« REGISTRA SOLO »), not printed.
inline bool SoloMemorizzazione = false;

// The service view (main window, F8): mode "VISIBILE", shown modeless.
void MostraMisuratoreFiscaleServizio();
// The settings view (settings window, "CONFIGURA »"): mode "CONFIGURAZIONE", modeless.
void MostraConfigurazioneMisuratoreFiscale();

}  // namespace till
