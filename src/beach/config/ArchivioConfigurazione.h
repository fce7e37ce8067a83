#pragma once
// What the beach configuration reads and writes in the archive: the stored
// layout, the colours of the catalogue, the grid size and background path,
// the guards that refuse deleting a code still in use, and the rows of the
// catalogue editors. Every function opens the archive at PercorsoDatabase by
// itself; every save runs in one transaction and stores all or nothing.

#include "beach/config/RegoleCatalogo.h"
#include "beach/config/StrutturaSpiaggia.h"
#include "core/Impronta.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace beach::config {

// The columns and rows of a query, as a list bound to it shows them; no
// rows when it cannot be read.
struct RigheQuery {
    QStringList colonne;
    std::vector<QVariantList> righe;
};
RigheQuery LeggiQuery(const QString& sql, const QVariantList& parametri = {});

// ---- The layout ------------------------------------------------------------

// Every stored cell, in the order of Indice.
std::vector<CellaArchiviata> LeggiStruttura();

// The layout as the editor loaded it, so that its save and its deletion can
// tell whether another computer changed it since: the stored cells with the
// columns of the mode the editor works in, and the background path.
struct ImprontaStruttura {
    core::Impronta celle;
    core::Impronta sfondo;
};
// The readings of what a save in that mode rewrites: every stored cell, its
// place and the columns of the mode (the cells first, so that a layout
// emptied elsewhere is told as deleted).
std::vector<core::LetturaImpronta> LettureStruttura(Modo modo);
// The stored cells as LeggiStruttura, with the fingerprint of the cells in
// that mode taken on the same connection just before.
std::vector<CellaArchiviata> LeggiStruttura(Modo modo, core::Impronta& impronta);

// The colours of the place types and of the sectors.
ColoriCatalogo LeggiColoriCatalogo();

// The code or description of the place type, the code of the sector, that has
// the colour; "" when none has it.
QString CodiceArticoloDaColore(double colore);
QString DescrizioneArticoloDaColore(double colore);
QString CodiceSettoreDaColore(double colore);

// How a save or a deletion of the layout ended: stored, or not (nothing
// changed). `cambiato` tells a refusal because another computer changed or
// emptied the layout since the editor loaded it; any other refusal has been
// shown already.
struct EsitoStruttura {
    bool registrato = false;
    core::StatoRecord cambiato = core::StatoRecord::Invariato;
};
// What the operator is told of a refusal because of another computer.
QString MessaggioStrutturaCambiata(core::StatoRecord stato);
// The same for the layout's deletion: nothing was deleted.
QString MessaggioCancellazioneStrutturaRifiutata(core::StatoRecord stato);

// Writes the plan of a save, and the background path, in one transaction,
// after checking that the cells and the path are still as `impronta` took
// them; once stored, `impronta` is what was stored. `avanzamento` hears the
// number of rows written so far.
EsitoStruttura SalvaStruttura(const PianoSalvataggio& piano, Modo modo, const QString& percorsoSfondo,
                              ImprontaStruttura& impronta,
                              const std::function<void(size_t fatte, size_t totale)>& avanzamento = {});
// Deletes every stored cell, when they are still as `celle` (taken in mode
// `modo`) found them or have been deleted meanwhile.
EsitoStruttura CancellaStruttura(Modo modo, const core::Impronta& celle);
// Stores the grid size in Configurazioni and in RigheSpiaggia / ColonneSpiaggia.
bool SalvaDimensioniGriglia(int righe, int colonne);

// The background picture's path of Configurazioni ("" without a row), with
// the fingerprint of the path taken on the same connection just before.
QString LeggiPercorsoImmagineSfondo(core::Impronta& impronta);
bool SalvaPercorsoImmagineSfondo(const QString& percorso);

// ---- Deletion guards ---------------------------------------------------------
// Each answers true, after its error box, when the code is still in use; a
// guard that cannot read the archive answers true as well.

bool ArticoloPresenteInListino(const QString& codice, const QString& tipo);
bool ArticoloPresenteTraProposti(const QString& codice, const QString& tipo);
bool ArticoloPresenteInSpiaggia(const QString& codice);

// The guards of a kind in their order ("Attrezzatura": price list, proposals;
// "Articolo": price list, layout, proposals; "Pacchetto": price list,
// proposals) on the typed code, and then on the stored code of the row being
// deleted when it differs. True at the first that refuses.
bool CodiceInUso(const QString& tipo, const QString& codiceDigitato, const QString& codiceArchiviato);

// ---- Catalogue rows ----------------------------------------------------------

using Campi = std::vector<std::pair<QString, QVariant>>;

// The row a window loaded, so that its save or deletion can tell whether
// another computer changed or deleted it since: the readings of a row's
// fingerprint (the columns its save writes, for the row with that Indice,
// the first reading giving the row itself), and the Indice and fingerprint
// of the row loaded. Indice 0: none loaded (a new row has no fingerprint).
struct RigaCaricata {
    std::function<std::vector<core::LetturaImpronta>(int indice)> letture;
    QString nome;  // with its article, for the message of a refusal ("il settore")
    bool femminile = false;
    int indice = 0;
    core::Impronta impronta;

    // The fingerprint a save or deletion of row `i` compares: the one taken
    // when it is the row loaded, else none.
    core::Impronta Per(int i) const { return i != 0 && i == indice ? impronta : core::Impronta{}; }
    void Dimentica()
    {
        indice = 0;
        impronta = {};
    }
};

// The one reading of a catalogue row: `colonne` (a SELECT list) of the row
// of `tabella` with that Indice.
core::LetturaImpronta LetturaRiga(const QString& tabella, const QString& colonne, int indice);
// A row of `tabella` whose fingerprint is that one reading.
RigaCaricata RigaDiTabella(const QString& tabella, const QString& colonne, const QString& nome, bool femminile);

// Loads row `indice`: on one connection, its fingerprint first and then the
// values of the first reading's row, which `caricata` then names. Nothing
// when the row is no longer stored (or the archive could not be read).
std::optional<QVariantList> CaricaRiga(RigaCaricata& caricata, int indice);

struct EsitoSalvataggio {
    enum Stato { Salvato, CodiceDuplicato, Cambiato, Fallito };
    Stato stato = Fallito;
    int indice = 0;  // the row stored
    // Cambiato: what another computer did to the row loaded (nothing written).
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
};

// Whether the table has a row with that Indice (above 0).
bool RigaEsiste(const QString& tabella, int indice);
// One field of the row with that Indice, "" when there is none.
QString CampoRiga(const QString& tabella, const QString& campo, int indice);
// Edits the row with that Indice, or adds one when there is none. A code that
// another row has gives CodiceDuplicato with nothing written and no message;
// any other refusal has been shown and gives Fallito. With `caricata`, when
// `indice` is the row it loaded, the stored row is compared with its
// fingerprint first: changed or deleted since gives Cambiato, nothing
// written and no message; once saved, `caricata` holds the row stored.
EsitoSalvataggio SalvaRiga(const QString& tabella, int indice, const Campi& campi, RigaCaricata* caricata = nullptr);
// The first row of the table with that colour (Indice above 0) is another
// row than `indice`: the colour belongs to somebody else.
bool ColoreGiaUsato(const QString& tabella, double colore, int indice);
// Deletes the row with that Indice when it exists. With `caricata` the row
// loaded is compared first, as the save does: `cambiata` tells what another
// computer did (nothing deleted, no message).
bool CancellaRiga(const QString& tabella, int indice, RigaCaricata* caricata = nullptr,
                  core::StatoRecord* cambiata = nullptr);

// ---- Packages ----------------------------------------------------------------

// The components stored under the package code, by position; Qta as the list
// shows it.
std::vector<Componente> LeggiComponenti(const QString& codicePacchetto);
// The package row and all its components, in one transaction: the components
// stored under the code are replaced by the given ones.
EsitoSalvataggio SalvaPacchetto(int indice, const QString& codice, const QString& nome,
                                const std::vector<Componente>& componenti, RigaCaricata* caricata = nullptr);
// The package row and the components tied to it by index.
bool CancellaPacchetto(int indice, RigaCaricata* caricata = nullptr, core::StatoRecord* cambiata = nullptr);
// The readings of a package's fingerprint: its row and the components stored
// under its code.
std::vector<core::LetturaImpronta> LettureImprontaPacchetto(int indice);

}  // namespace beach::config
