#pragma once
// What the two other ways of registering an entry hand on: the sale line of
// the fiscal receipt, and the document (one header, one row) made from the
// entry for the document window.

#include "documents/model/Consegna.h"
#include "entries/Ingressi.h"

#include <QDate>
#include <QString>

namespace entries {

// The description of the sale line and of the document row: "Ingresso", or
// "Ingresso - " and the kind as typed (blanks kept).
QString DescrizioneVendita(const QString& descrizione);

// The receipt of an entry, as the register window takes it; numbers are
// regional text (decimal comma, no grouping, no trailing zeros).
struct ScontrinoIngresso {
    QString indiceAssociato;   // the entry's yearly number
    QString tipoScontrino;     // "Ingresso"
    QString descrizione;
    QString quantita;
    QString prezzoUnitario;
    QString iva;
    QString rigaCFPIva;        // the VAT number, else the tax code
    QString descrizionePerScontrino;  // "Scontrino"
};

// From the entry window's texts. The quantity keeps its decimals, as the
// total counts them.
ScontrinoIngresso ComponiScontrino(const QString& numeroIngresso, const QString& descrizione,
                                   const QString& quantita, const QString& prezzo, double ivaSpiaggia,
                                   const QString& piva, const QString& codiceFiscale);

// The document made from an entry.
struct DocumentoIngresso {
    documents::ChiaveDocumento chiave;
    bool pagato = false;  // marked paid on its own date
    double iva = 0;       // the VAT rate of beach items
};

// The header and the single row of the document made from the stored entry.
documents::DocumentoGenerato ComponiDocumentoIngresso(const DocumentoIngresso& doc, const DatiIngresso& ingresso);

// Why the document's number cannot be used (the same type and number in the
// year, or another type of its numbering group with that number); empty when
// it can. Takes part in the operation under way.
QString NumeroDocumentoOccupato(const documents::ChiaveDocumento& chiave);

}  // namespace entries
