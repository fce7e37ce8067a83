#pragma once
// What the two other ways of registering an entry hand on: the sale line of
// the fiscal receipt, and the document (one header, one row) made from the
// entry for the document window.

#include "entries/Ingressi.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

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
    QString tipoDoc;
    QDate dataDoc;
    int nroDoc = 0;
    bool pagato = false;  // marked paid on its own date
    double iva = 0;       // the VAT rate of beach items
};

// The types sharing the numbering of `tipoDoc` (TabellaDocumenti: its group
// and every type of that group; the type alone when it has none).
QStringList TipiNumerazione(db::Database& d, const QString& tipoDoc);
// The highest number of the documents of the numbering group of `tipoDoc`
// dated in the calendar year of `data`; 0 when there is none.
int UltimoNumeroDocumento(db::Database& d, const QString& tipoDoc, const QDate& data);
int UltimoNumeroDocumento(const QString& tipoDoc, const QDate& data);
// Whether a document of the numbering group of `tipoDoc`, dated in the same
// calendar year, already has the number.
bool NumeroDocumentoUsato(db::Database& d, const QString& tipoDoc, const QDate& data, int numero);
bool NumeroDocumentoUsato(const QString& tipoDoc, const QDate& data, int numero);

// Writes the header and the row of the document made from the stored entry
// (on the connection of the operation under way; errors are thrown).
void ScriviDocumentoIngresso(db::Database& d, const DocumentoIngresso& doc, const DatiIngresso& ingresso);

}  // namespace entries
