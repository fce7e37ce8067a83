#pragma once
// The document record in plain values: its key, the 19 cells of a row of the
// rows grid, the hand-over values through which other windows have the
// document window show (and save) a document, and the document types the
// window knows by name.

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace documents {

// ---- hand-over values --------------------------------------------------------
// Set by a caller immediately before it shows the document window; the
// window takes them at its next activation. ChiamanteDocumento non-empty is
// the request: with TipoDocDaCaricare set, that document is loaded (and saved
// once when RegistraDopoCaricamento is set); with TipoDocDaCaricare empty a
// new document of the type in ChiamanteDocumento is started. The window
// clears ChiamanteDocumento, TipoDocDaCaricare and RegistraDopoCaricamento;
// DataDocDaCaricare and NroDocDaCaricare count only with TipoDocDaCaricare.
inline QString ChiamanteDocumento;
inline QString TipoDocDaCaricare;
inline QString DataDocDaCaricare;   // "dd/MM/yyyy"
inline QString NroDocDaCaricare;    // the number as text
inline bool RegistraDopoCaricamento = false;

// The hand-over values of a program that has just started (tests).
void AzzeraValoriDocumenti();

// ---- the key of a document -----------------------------------------------------
// A document is one Testate row and its Righe rows, keyed by type, date and
// number; numbers run per calendar year within the type's numbering group.
struct ChiaveDocumento {
    QString tipo;
    QDate data;
    int numero = 0;
    bool operator==(const ChiaveDocumento&) const = default;
};

// ---- rows grid RigheFatt ---------------------------------------------------------
// The 19 columns, in the order of the Righe fields the load reads and the
// save writes back.
namespace col {
enum : int {
    NroDoc = 0,
    DataDoc = 1,
    TipoDoc = 2,
    RigaDoc = 3,
    CodProdotto = 4,     // "Ind", technical view only
    CodArt = 5,          // "CodArt"
    Descrizione = 6,     // "Descrizione"
    Qta = 7,             // "Q.ta"
    Prezzo = 8,          // net unit price (hidden, derived)
    PrezzoIvaInclusa = 9,  // "Prezzo U."
    Iva = 10,            // "Iva"
    ScontoArt = 11,      // "%Sc."
    Totale = 12,         // net row total (hidden, derived)
    TotaleIvato = 13,    // "Totale"
    Matricola = 14,
    ChiMovimenta = 15,   // "ChiMovimenta", technical view only
    Gruppo = 16,
    Reparto = 17,
    NroStampe = 18,
};
}  // namespace col
constexpr int ColonneRighe = 19;

// The Righe field of each column.
extern const std::array<const char*, ColonneRighe> CampiRighe;

// One row of the grid: the texts of its 19 cells, as the grid shows them.
using RigaGriglia = std::array<QString, ColonneRighe>;
using RigheGriglia = std::vector<RigaGriglia>;

// ---- document types ------------------------------------------------------------
// The built-in list of the type combo, in its order; its initial text is the first.
QStringList TipiDocumentoPredefiniti();
// The types whose save recomputes the commission states of its payment rows
// (compared exactly).
bool TipoConProvvigioni(const QString& tipo);

// The editing mark the rows editor shows at the end of the cell being edited
// ("«", code 171 of the Windows code page).
inline const QString MarcaCursoreCella = QString(QChar(0x00AB));

// "Cliente Generico": the customer of a document stored without one.
inline const QString ClienteGenerico = QStringLiteral("Cliente Generico");

}  // namespace documents
