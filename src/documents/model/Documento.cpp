/*
 * Defines the column-to-field table of the rows grid, the reset of the hand-over values and the
 * type lists that the header declares; the combo's list and the commission list are independent of
 * each other.
 */
#include "documents/model/Documento.h"

namespace documents {

// Indexed by the col enum, so both must keep the same order: CampiRighe[col::Qta], index 7, is
// "Qta".
const std::array<const char*, ColonneRighe> CampiRighe = {
    "NroDoc", "DataDoc", "TipoDoc", "RigaDoc", "CodProdotto", "CodArt", "Descrizione", "Qta", "Prezzo", "PrezzoIvaInclusa",
    "Iva", "ScontoArt", "Totale", "TotaleIvato", "Matricola", "ChiMovimenta", "Gruppo", "Reparto", "NroStampe",
};

void AzzeraValoriDocumenti()
{
    ChiamanteDocumento.clear();
    TipoDocDaCaricare.clear();
    DataDocDaCaricare.clear();
    NroDocDaCaricare.clear();
    RegistraDopoCaricamento = false;
}

QStringList TipiDocumentoPredefiniti()
{
    return {QStringLiteral("Fattura"), QStringLiteral("Scontrino Fiscale"), QStringLiteral("Ricevuta Fiscale"),
            QStringLiteral("Ricevuta"), QStringLiteral("Preventivo")};
}

bool TipoConProvvigioni(const QString& tipo)
{
    static const QStringList tipi = {QStringLiteral("Fattura"), QStringLiteral("Fattura Differita"),
                                     QStringLiteral("Nota Credito"), QStringLiteral("Nota Debito"),
                                     QStringLiteral("Fattura Accompagnatoria"), QStringLiteral("Corrispettivo"),
                                     QStringLiteral("Ricevuta Fiscale")};
    // The match is exact: "Fattura" answers true, "fattura" answers false.
    return tipi.contains(tipo, Qt::CaseSensitive);
}

}  // namespace documents
