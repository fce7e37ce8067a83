#pragma once
// Documents in the archive: Testate (header), Righe (rows) and the payment
// rows of Pagamenti. Reads run under the error routine; every write is one
// core::Operazione (one transaction: stored whole or not at all, a refusal
// rolled back and told).

#include "core/Impronta.h"
#include "documents/model/Documento.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace documents {

// The stored header of a key (all its fields by name) and its rows as the
// grid shows them (numbers with a decimal comma and no grouping, dates
// dd/MM/yyyy), ordered by RigaDoc. letto is false when a read failed.
struct DocumentoLetto {
    bool letto = false;
    bool trovato = false;    // a header has the key
    QVariantMap testata;
    RigheGriglia righe;      // read only when the header exists
};
DocumentoLetto LeggiDocumento(const ChiaveDocumento& chiave);

// What the save found for the key shown before it asked its questions, and
// what it must find again inside its transaction.
enum class StatoChiave {
    Nuovo,          // no header has the key, no other document of the type has the number in the year
    Esistente,      // a header has the key: it is edited in place
    Sostituzione,   // no header has the key, another document of the type has the number in the year (dataSostituita)
};
struct StatoSalvataggio {
    StatoChiave stato = StatoChiave::Nuovo;
    QDate dataSostituita;
};
// A stored document as a question names it: type, number, date, customer
// and total ("Fattura N° 8 del 15/06/2018, cliente Rossi, totale 12,00").
QString DescrizioneDocumento(const ChiaveDocumento& chiave, const QVariantMap& testata);
// Looks the key up as the save does (steps outside the transaction).
StatoSalvataggio StatoDellaChiave(const ChiaveDocumento& chiave);

// The fingerprint of the document of a key as the window's save rewrites it:
// the header fields it writes and every row. Not taken when the archive
// cannot be read.
core::Impronta ImprontaDocumento(const ChiaveDocumento& chiave);

// One save of a document: header fields (Testate field -> value, the key
// fields excluded) and rows (Righe field -> value; the key and RigaDoc are
// set by the save).
struct Salvataggio {
    ChiaveDocumento chiave;
    bool numeroProposto = false;   // take the series' next number inside the transaction
    StatoSalvataggio atteso;       // what the questions were asked about
    // The document of the key as the window loaded it (ImprontaDocumento);
    // none taken: no check. Not looked at for a proposed number.
    core::Impronta caricata;
    // The other document of the type and number in the year that this one
    // replaces (atteso Sostituzione), as the operator was shown it: changed
    // or deleted since, nothing is written. None taken: no check.
    core::Impronta sostituitaCaricata;
    QVariantMap testata;
    std::vector<QVariantMap> righe;
    // The delivery note this document invoices: marked invoiced in the same
    // transaction, so that the invoice and the mark are stored together or
    // not at all.
    std::optional<ChiaveDocumento> bollaFatturata;
    // The operator was told that note was already invoiced and went on: its
    // mark found set is no refusal. Otherwise a note invoiced by another
    // computer meanwhile refuses the save (nothing written).
    bool bollaFatturataVista = false;
    // The document this one is converted from, with its fingerprint as the
    // window loaded it (ImprontaDocumento): changed or deleted by another
    // computer since, nothing is written. No fingerprint taken: no check.
    std::optional<ChiaveDocumento> origine;
    core::Impronta origineCaricata;
};
struct EsitoSalvataggio {
    bool registrato = false;
    int numero = 0;          // the number stored (the proposed one may have moved on)
    QString motivo;          // a refusal to show (empty when the operation's own message was shown)
    core::StatoRecord cambiato = core::StatoRecord::Invariato;  // refused: changed or deleted elsewhere
    bool origineCambiata = false;  // the change refused is the converted document's (origine)
    bool bollaFatturataAltrove = false;  // refused: the note to invoice was invoiced meanwhile
};
// Inside one transaction: the document compared with `caricata` and the
// document converted from with `origineCaricata` (changed or deleted by
// another computer since it was loaded: nothing is written),
// the number (proposed: the series' next; else the group check), the key's state compared with `atteso` (a change made
// meanwhile by another computer refuses), the replaced document deleted with
// its rows and payment rows, the header written (edited in place or added),
// the rows deleted and written again, the payment rows of kind
// "DocumentoNew" deleted, the commission states recomputed for the
// invoice-like types, and the delivery note it invoices marked (found marked
// already, unless bollaFatturataVista, nothing is written). Paid
// instalments stay paid. DocumentiModificati is set after a completed save.
EsitoSalvataggio ScriviDocumento(const Salvataggio& salvataggio);

// Runs in the window's save of a proposed number once the number has been
// read again and before the save writes (tests store another computer's
// document in that moment).
inline std::function<void()> DopoPropostaNumero;

// Adds one Righe row of the key with number `riga` and the given fields (the
// key and RigaDoc given in the fields are ignored), on the connection given.
void InserisciRigaDocumento(db::Database& d, const ChiaveDocumento& chiave, int riga, const QVariantMap& campi);

// Deletes the header, the rows and the "DocumentoNew" payment rows of the
// key, and turns its instalments into credit, in one transaction. The
// document loaded with its fingerprint `caricata` (ImprontaDocumento) is
// first compared with the archive: changed or deleted by another computer
// since, nothing is deleted (told by MessaggioCancellazioneDocumento).
core::CancellazioneRecord CancellaDocumento(const ChiaveDocumento& chiave, const core::Impronta& caricata = {});
QString MessaggioCancellazioneDocumento(core::StatoRecord stato);

// Payment rows of a document (join the operation under way, else one of their own).
// "CANCELLA" deletes the rows of the kind; then, when azzeraRate, every
// instalment ("Scadenze" or Null) gets Saldato "Credito".
bool CancellaPagamentiDocumento(const QString& tipoPagamento, const QString& tipo, const QDate& data, int numero,
                                const QString& operazione, bool azzeraRate = true);
bool AggiornaStatoProvvigioni(const QString& tipo, const QDate& data, int numero);
bool ProvvigioneSaldata(const QString& tipo, const QDate& data, int numero, const QVariant& scadenza,
                        double importo, const QString& agente);
bool ProvvigioneRegistrata(const QString& tipo, const QDate& data, int numero, const QVariant& scadenza,
                           double importo, const QString& agente);

// The document has payment rows made by other operations than its own save
// (instalments, settlements: every kind but "DocumentoNew", an empty kind
// included, as the instalments are written with none).
bool HaOperazioniCollegate(const ChiaveDocumento& chiave);

// The invoiced mark of a delivery note ("si" in BoFatturata).
bool DocumentoGiaFatturato(const ChiaveDocumento& chiave);
bool SegnaDocumentoFatturato(const ChiaveDocumento& chiave);
// The refusal of a conversion of a delivery note that another computer
// invoiced meanwhile, naming the invoice when one refers to the note.
QString MessaggioBollaFatturataAltrove(const std::optional<ChiaveDocumento>& fattura);

// The distinct types of Testate, exactly as stored, in the archive's order.
QStringList TipiDocumentoArchivio();

// The work order a document refers to: there is no work-order table in the
// archive, so the answer is 0 (also for "Ordine di Lavoro").
int TrovaIndiceAssociato(const QString& rifTipoDoc, const QString& rifDataDoc, const QString& rifNroDoc);

}  // namespace documents
