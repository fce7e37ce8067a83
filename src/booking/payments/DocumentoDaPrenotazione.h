#pragma once
// A document made from a booking: its description rows (the places with their
// items and periods, the deposits summary, the expenses), the checks of the
// conversion, and the writing of header and rows into Testate and Righe in one
// transaction, refused when the document's number is already taken.

#include "booking/payments/DatiPrenotazione.h"
#include "booking/payments/RigheScontrino.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace booking::payments {

// The types a booking's document can take, in the order of their list.
QStringList TipiDocumento();  // "Ricevuta", "Ricevuta Fiscale", "Fattura"

// The description rows, in order; the priced row is not among them.
QStringList RigheDescrizioneDocumento(const DatiPrenotazione& dati, bool riepilogoAcconti);

// The checks of "Crea Documento", in their order: the message of the first
// that fails and the box that takes the focus ("" for none); an empty message
// when the conversion may go on. A type that is not one of TipiDocumento()
// is refused like a blank one.
struct ControlloConversione {
    QString messaggio;
    QString fuoco;  // "NewData", "NewNroDoc", "NewDocumento" or ""
    bool ok() const { return messaggio.isEmpty(); }
};
ControlloConversione ControllaConversione(const QString& indice, const QString& data, const QString& numero,
                                          const QString& tipo);

// The header's values besides the key.
struct DocumentoDaCreare {
    QString tipoDoc;
    QDate dataDoc;
    int nroDoc = 0;
    int indicePrenotazione = 0;
    int numeroPrenotazione = 0;
    QDate dataPrenotazione;       // invalid: left Null
    Intestatario intestatario;
    bool pagato = false;          // Pagato 1 and SaldatoInData = DataDoc
    QStringList descrizioni;      // the description rows
    QString voce;                 // the priced row: "Saldo" or "Acconto"
    double prezzo = 0;            // its price, VAT included
    double iva = 0;               // the VAT rate of every row
};

enum class EsitoDocumento { Creato, Rifiutato, NonRegistrato };

// Writes the header and its rows (numbered 1, 2, 3 ... in the order given, the
// priced row last) through the documents' writer, in one transaction. A number
// already taken in the year or in its numbering group is refused with the
// writer's message and nothing is written; a refused write rolls everything back.
EsitoDocumento ScriviDocumentoDaPrenotazione(const DocumentoDaCreare& doc);

}  // namespace booking::payments
