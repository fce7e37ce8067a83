#pragma once
// The customers of the older edition's archive: read whole from the chosen
// file (read-only), then written in place of the archive's customer cards in
// one transaction.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace settings {

// One row of the older edition's Tabellaclienti (Null stays Null).
struct ClienteVecchio {
    QVariant ragioneSociale, nome, cognome, via, cap, comune, provincia, tel, fax, note, piva;
};

struct SorgenteClienti {
    enum Stato {
        Letta,               // an archive of the older edition: its customers are read
        NonCorretta,         // not an archive of the older edition, or it could not be read
        SenzaConfigurazione, // tabellaconfig holds no row naming the external program
        Incompleta           // a table or field the import reads is missing: nothing is read
    };
    Stato stato = NonCorretta;
    QString errore;
    QStringList mancanti;  // Incompleta: "Tabellaclienti" or "Tabellaclienti.Via", ...
    std::vector<ClienteVecchio> clienti;  // rows with Indice above 0, in Indice order
};

// The refusal of a source that lacks what the import reads.
QString MessaggioSorgenteIncompleta(const QStringList& mancanti);

// Reads the file: an archive in the program's own format through the
// database layer, an Access file through mdbtools (when the program was built
// with it). Nothing is ever written to the file.
SorgenteClienti LeggiClientiVecchiaEdizione(const QString& file);

// Deletes every customer card (Indice above 0) and adds one card per old
// customer, coded from the next customer code on. Stored wholly or not at
// all (the failure has been told); true when stored.
bool ImportaClienti(const std::vector<ClienteVecchio>& clienti);

// Whether the archive holds any customer card.
bool AnagraficheEsistentiInArchivio();

}  // namespace settings
