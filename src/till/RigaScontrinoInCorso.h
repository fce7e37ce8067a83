#pragma once
// What the archive holds of a receipt in flight: the archive's identity and
// the receipt's own row of Variabili.
//
// The archive gets an identity of its own the first time a receipt is
// stored in it (Variabili "IdentitaArchivio", 32 hexadecimal digits), so that
// a note names the archive it belongs to wherever the file is opened from.
//
// The receipt's transaction writes the row "ScontrinoInCorso <note's id>":
// ValoreNumerico the Indice of the receipt's total row, ValoreStringa the
// note itself in JSON with the computer that issues it and the note's file.
// The row speaks for a note that is lost (a configuration folder lost, a
// note unreadable): the desk can still ask about the receipt from it. The
// row goes in the same transaction that stores the outcome (the receipt
// kept, or removed with what was stored with it), or in its own right after
// a print the operator confirmed: what is left in Variabili is only what is
// in doubt. No transaction ever removes another receipt's row.

#include "till/NotaScontrino.h"

#include <optional>
#include <vector>

namespace core {
class Operazione;
}

namespace till {

// Inside the receipt's transaction: the archive's identity (made when it has
// none), the receipt's row, and the note's fields that name them.
void AnnotaNellArchivio(core::Operazione& op, NotaScontrino& nota);
// Inside the operation that stores a receipt's outcome: its row goes.
void TogliNotaDallArchivio(core::Operazione& op, const QString& id);
// After a print the operator confirmed: the note says so, then the row goes
// in an operation of its own, then the note. A refused removal of the row
// is not told: this program keeps the marked note and tries again before
// its next receipt (RiprovaScontriniStampati); a stop meanwhile leaves the
// next start to remove the row unasked.
void ChiudiScontrinoStampato(const QString& id);
void RiprovaScontriniStampati();
// The identity of the archive open now ("" when it has none or could not be read).
QString IdentitaArchivio();

// A row of a receipt in flight as the archive holds it.
struct RigaInCorso {
    QString id;               // the note's id, from the row's name
    int indiceScontrino = 0;  // ValoreNumerico
    QString computer;         // the computer that issued it ("" when unknown)
    QString file;             // its note's file ("" when unknown)
    std::optional<NotaScontrino> nota;  // the note it holds; nullopt when it cannot be read
    QString motivo;           // why not
};
// Every such row of the archive open now (each read within a size limit);
// nullopt when the archive could not be read.
std::optional<std::vector<RigaInCorso>> RigheInCorso();

// This computer as the rows name it.
QString ComputerDeiScontrini();

// The receipt's total row of the note (its Indice, kind, record and amount).
extern const QString SqlScontrinoDellaNota;
QList<QVariant> ParametriScontrinoDellaNota(const NotaScontrino& n);

// Whether the archive holds the receipt the note names. Inside the operation
// under way or on its own; nullopt when the archive could not be read.
std::optional<bool> ScontrinoDellaNotaPresente(const NotaScontrino& nota);

// What the archive open now holds of a note: its receipt, and its row.
struct Riscontro {
    bool scontrino = false;
    bool riga = false;
};
std::optional<Riscontro> Riscontra(const NotaScontrino& nota);

// What the archive holds of a receipt's total row by its Indice alone (for
// a row that cannot be read): its amount, kind, record and date.
struct ScontrinoRegistrato {
    double importo = 0;
    QString tipo;
    int associato = 0;
    QString data;  // as the archive holds it
};
std::optional<ScontrinoRegistrato> ScontrinoPerIndice(int indice, bool* letto);

}  // namespace till
