#pragma once
// The receipts whose issue has not finished on this desk. A receipt is stored
// in the archive (with the record it pays) before the first byte goes to the
// register; between that moment and the outcome (printed, or declared not
// issued and removed) the desk keeps a note of it in its own configuration
// folder, one small file per receipt, written and flushed to the disk inside
// the transaction that stores the receipt. A desk stopped meanwhile (killed,
// a power cut) finds the note at its next start, and the operator is asked
// whether the register printed the receipt:
//
//   Sì  the receipt stays with its record and movement, as they were stored;
//   No  the receipt and what was stored with it are removed in one operation
//       (the kind of record says what: RisoluzioneScontrino).
//
// A removal the archive refuses keeps the note: the question comes again.
//
// A note speaks of one receipt of one archive: the receipt's transaction also
// writes a row of Variabili naming this desk and the note, and the archive
// gets an identity of its own (made once). A note is asked about only on the
// archive whose identity and row it names; on another archive it waits, told
// once. While a program is issuing the receipt it holds a lock on its note,
// and no other program asks about it. A note is outside input: read with a
// size limit, as a regular file only, its fields checked; one that cannot be
// read is put aside and the operator told, with the file's name.
//
// The register window writes and removes the notes (MF_MisuratoreFiscale);
// each kind of record registers how its receipts are undone
// (RegistraRisoluzioneScontrino) and the program's start asks about every
// note found (ChiediScontriniInSospeso).

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace core {
class Operazione;
struct AmbienteErrori;
}

namespace till {

struct NotaScontrino {
    QString id;               // the note's name (set when first written)
    QString tipo;             // TipoScontrino: "Ingresso", "PrenotazioneSpiaggia"
    int indiceScontrino = 0;  // the Indice of the receipt's total row
    int associato = 0;        // IndicePrenotazioneAssociata as stored
    double importo = 0;       // the receipt's total
    QDateTime ora;            // when it was stored, before it was sent
    // The record it pays, as the question names it.
    int numero = 0;           // the entry's or the booking's number
    int anno = 0;             // its year
    QDate data;               // the entry's date (invalid when none)
    // What the record's kind needs to undo what was stored with the
    // receipt (the record before it, its fingerprint after it...).
    QJsonObject annulla;
    // The archive it was stored in: its identity and its file, as opened.
    QString archivio;
    QString percorso;
    // Told once, at a start on another archive.
    bool avvisata = false;
    // The register echoed the whole receipt, its payment command included
    // (written after the transmission, before its outcome is asked).
    bool ecoCompleto = false;
};

class ScontriniInSospeso {
public:
    // The folder of the notes: in the desk's configuration folder.
    static QString Cartella();
    // Another folder in its place ("" puts the configuration folder's back).
    static void ImpostaCartella(const QString& cartella);
    // A name no other note of this desk has.
    static QString NuovoId();
    // Writes the note (a new id when it has none) and flushes it to the disk
    // before returning; false when it could not be written whole. This
    // program holds the note's lock from then until Rimuovi or Rilascia.
    static bool Scrivi(NotaScontrino& nota);
    // Removes the note (and lets its lock go); true when it is no longer there.
    static bool Rimuovi(const QString& id);
    // Lets the note's lock go, the note staying for the next start.
    static void Rilascia(const QString& id);
    // The notes found that no program is issuing, oldest first (a file that
    // cannot be read is left out).
    static std::vector<NotaScontrino> Elenco();
    // The note, whoever holds it; nullopt when missing or unreadable.
    static std::optional<NotaScontrino> Leggi(const QString& id);
    // The file of a note.
    static QString File(const QString& id);
};

// Inside the receipt's transaction: the archive's identity (made when it has
// none), the row naming this desk and the note, and the note's fields that
// name them; rows of this desk whose notes are gone are removed.
void AnnotaNellArchivio(core::Operazione& op, NotaScontrino& nota);
// Inside the operation that removes a receipt not issued: the row its
// transaction wrote goes with it.
void TogliNotaDallArchivio(core::Operazione& op, const QString& id);
// The identity of the archive open now ("" when it has none or could not be read).
QString IdentitaArchivio();

// How a kind of record settles its receipt's note.
struct RisoluzioneScontrino {
    // The record as the question names it ("l'ingresso N° 4 del 03/07/2025").
    std::function<QString(const NotaScontrino&)> descrizione;
    // "No": inside the operation that removes the receipt's rows (run before
    // they go), undoes what was stored with the receipt. It may tell why a part of it stays (the
    // record changed elsewhere since) through *avviso; op.Annulla() refuses
    // the whole removal.
    std::function<void(core::Operazione&, const NotaScontrino&, QString* avviso)> annulla;
    // "Sì": inside the operation that keeps the receipt, tells through
    // *avviso what the receipt is not attached to (its record deleted or
    // changed elsewhere since), or what else the operator must know.
    std::function<void(core::Operazione&, const NotaScontrino&, QString* avviso)> conferma;
    // Whether the kind's part of a note (annulla) is well formed; a note
    // that is not is put aside as unreadable.
    std::function<bool(const NotaScontrino&)> valida;
};

// While it lives, the refusal of the operation that removes a receipt not
// printed (a lock of another desk, a failed write) is told through the error
// routine's own channel as what it is: nothing was removed, the receipt stays
// to be asked about again; never as the generic "nessun dato è stato
// registrato". scontrino names it ("lo scontrino di 12,50 euro per ...").
class RifiutoRimozioneScontrino {
public:
    explicit RifiutoRimozioneScontrino(const QString& scontrino);
    ~RifiutoRimozioneScontrino();
    RifiutoRimozioneScontrino(const RifiutoRimozioneScontrino&) = delete;
    RifiutoRimozioneScontrino& operator=(const RifiutoRimozioneScontrino&) = delete;

private:
    std::unique_ptr<core::AmbienteErrori> prima_;
};
// Its text; motivo is the archive's reason ("" when none).
QString MessaggioRimozioneRifiutata(const QString& scontrino, const QString& motivo);

// The resolution of a TipoScontrino, for the question at the program's start.
void RegistraRisoluzioneScontrino(const QString& tipo, const RisoluzioneScontrino& r);
const std::map<QString, RisoluzioneScontrino>& RisoluzioniScontrino();

// Whether the archive holds the receipt the note names (its total row with
// the note's Indice, kind, record and amount). Inside the operation under way
// or on its own; nullopt when the archive could not be read.
std::optional<bool> ScontrinoDellaNotaPresente(const NotaScontrino& nota);

// Inside the caller's operation: runs the kind's undo (its record compared
// while the receipt is still stored), then removes the noted receipt's rows.
// The operation ends, nothing removed, when the receipt is no longer the one
// noted.
void RimuoviScontrinoDellaNota(core::Operazione& op, const NotaScontrino& nota, const RisoluzioneScontrino& r,
                               QString* avviso);

// The question about every note found (of `tipo` alone when given), with the
// resolutions given by kind: amount, record, time and whether the register
// printed it. A note whose receipt the archive does not hold (its transaction
// never completed: nothing was sent) is dropped without a question. Returns
// how many notes are left (removals refused, archive unreadable, kinds with
// no resolution): they are asked about again next time.
int ChiediScontriniInSospeso(const std::map<QString, RisoluzioneScontrino>& risoluzioni, const QString& tipo = {});
// The same with the registered resolutions.
int ChiediScontriniInSospeso(const QString& tipo = {});

}  // namespace till
