#pragma once
// The fingerprint of a stored record, so that a save can tell whether another
// computer changed (or deleted) the record since a window loaded it.
//
// A record is named by a list of readings: SELECTs of exactly the columns its
// save writes (the header first, then every child row the save rewrites),
// each with an ORDER BY that gives its rows a stable order. The fingerprint is
// a digest of every value they return. The window takes it when it loads the
// record; the save compares it, inside its own transaction and before it
// writes anything, with the one the archive gives then:
//
//   std::vector<LetturaImpronta> letture = ...;         // the record's readings
//   Impronta caricata = Impronta::Prendi(db, letture);  // when loading
//   ...
//   Operazione::Esegui([&](Operazione& op) {
//       stato = ConfrontaImpronta(op, caricata, letture);
//       if (stato != StatoRecord::Invariato)
//           op.Annulla();                                // nothing written
//       ... the writes ...
//   });
//   if (stato != StatoRecord::Invariato)
//       MsgBox(MessaggioRecordCambiato(stato, ...));    // after the lock is released
//
// A deletion of a loaded record runs the same comparison first inside its own
// operation, and tells a refusal with MessaggioCancellazioneRifiutata.

#include "platform/db/Database.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace core {

class Operazione;

struct LetturaImpronta {
    QString sql;           // a SELECT with ORDER BY (the first: the record's header, one row)
    db::Params parametri;  // bound in order
};

class ImprontaRighe;

class Impronta {
public:
    Impronta() = default;  // none taken: a record not stored yet, nothing to compare

    // Reads the record (failures raise as the readings do).
    static Impronta Prendi(db::Database& d, const std::vector<LetturaImpronta>& letture);
    // The same on the archive at PercorsoDatabase, under the error routine
    // (a reading skipped leaves no fingerprint).
    static Impronta PrendiDallArchivio(const std::vector<LetturaImpronta>& letture);

    bool Presa() const { return presa_; }
    // The first reading found a row: the record was stored.
    bool RecordPresente() const { return presente_; }

    bool operator==(const Impronta&) const = default;

    // As text, to be kept outside the program's memory (a note in a file),
    // and back: Testo() of a fingerprint read back compares equal to it.
    QString Testo() const;
    static Impronta DaTesto(const QString& testo);

private:
    bool presa_ = false;
    bool presente_ = false;
    QByteArray valore_;
    friend class ImprontaRighe;
};

// A fingerprint made from rows as a reading gives them, one at a time: the
// digest Prendi makes. A list that reads many records in one statement takes
// each record's fingerprint from that very reading (the rows of one record
// after a Lettura each), with no second reading and no digest of its own.
class ImprontaRighe {
public:
    // A reading of the record begins (the first one tells whether it is stored).
    void Lettura();
    void Riga(const db::Row& r);
    // The record's fingerprint; the next record starts from nothing.
    Impronta Chiudi();

private:
    QByteArray flusso_;
    int letture_ = 0;
    bool presente_ = false;
    friend class ImpronteRighe;
};

// A column's value as a row holds it, read once: its storage and, by that,
// the number or the bytes (which live as long as the row).
struct ValoreRiga {
    db::Row::Storage tipo = db::Row::Storage::Null;
    qint64 intero = 0;
    double reale = 0;
    QByteArrayView byte;

    // Column c of the row.
    static ValoreRiga Leggi(const db::Row& r, int c);
    // A number as db::Row::Number gives it (0 unless stored as a number).
    double Numero() const
    {
        return tipo == db::Row::Storage::Integer ? double(intero) : tipo == db::Row::Storage::Real ? reale : 0.0;
    }
};

// The fingerprints of the many records a list reads one after another, taken
// as ImprontaRighe takes them, but kept as the values their rows gave (in a
// compact form of their own) and digested only when one is asked for: a list
// of a whole season makes no digest of the rows nobody acts on, and an action
// still compares with what the list read, not with the record as it is when
// the operator acts.
class ImpronteRighe {
public:
    // The rows of the record in course, as ImprontaRighe's.
    void Lettura();
    void Riga(const db::Row& r);
    // The same from the n values of a row read once (ValoreRiga::Leggi of
    // each column).
    void Riga(const ValoreRiga* valori, int n);
    // The record in course is the next one kept.
    void Chiudi();

    size_t size() const { return fine_.size(); }
    bool empty() const { return fine_.empty(); }
    // The fingerprint of the i-th record kept: what ImprontaRighe::Chiudi
    // gives of the same readings.
    Impronta operator[](size_t i) const;
    // Keeps the first n records (no more than there are; 0 empties it) and
    // drops the record in course.
    void Riduci(size_t n);
    // Room for n records of `byte` bytes each, kept.
    void Riserva(size_t n, qsizetype byte);
    // How many bytes the records kept take (for the room of the next list).
    qsizetype Byte() const { return valori_.size(); }

private:
    QByteArray valori_;              // every record's values, one after another
    std::vector<qsizetype> fine_;    // where each record kept ends in it
    std::vector<bool> presenti_;     // its first reading found a row
    int letture_ = 0;                // of the record in course
    bool presente_ = false;
};

enum class StatoRecord {
    Invariato,   // as loaded (or no fingerprint taken): the save goes on
    Modificato,  // another computer changed it
    Cancellato,  // another computer deleted it
};

// The stored record compared with the fingerprint taken when it was loaded.
StatoRecord ConfrontaImpronta(db::Database& d, const Impronta& caricata, const std::vector<LetturaImpronta>& letture);
// The same inside a save's operation: the readings run under the error
// routine, and one that cannot be read ends the operation (nothing written).
StatoRecord ConfrontaImpronta(Operazione& op, const Impronta& caricata, const std::vector<LetturaImpronta>& letture);

// What a deletion of a loaded record did: deleted, or refused because the
// record changed or was deleted elsewhere since it was loaded (nothing
// deleted), or refused by the archive (cambiato Invariato, nothing deleted,
// the operation's own message shown).
struct CancellazioneRecord {
    bool cancellato = false;
    StatoRecord cambiato = StatoRecord::Invariato;
    explicit operator bool() const { return cancellato; }
};

// What the operator is told when a save was refused: "record" is the record's
// name with its article ("la prenotazione", "il documento"), femminile its
// gender. Empty for Invariato.
QString MessaggioRecordCambiato(StatoRecord stato, const QString& record, bool femminile);
// The same for a deletion refused: a deletion of a loaded record compares its
// fingerprint as the save does, and deletes nothing unless it is Invariato.
QString MessaggioCancellazioneRifiutata(StatoRecord stato, const QString& record, bool femminile);
// The same for a conversion refused because the record it was made from
// changed or was deleted elsewhere since it was loaded (nothing written).
QString MessaggioConversioneRifiutata(StatoRecord stato, const QString& record, bool femminile);

}  // namespace core
