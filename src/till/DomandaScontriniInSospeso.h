#pragma once
// The question at the program's start about every receipt whose issue did
// not finish on this computer, and what it tells of those it cannot ask
// about. Whatever the program knows of a receipt in doubt it tells, once at
// that start, naming the amount, the record, the time, the archive and what
// to check on the register; nothing is removed without a word.
//
// Asked (only a clear Sì or No settles it):
//   - a note of this desk whose receipt the open archive holds (its row too,
//     or the row lost by a hand edit): on its own archive the answer settles
//     it; on a copy at another path (the same identity) the question says
//     which archive is open and the answer settles that file only, the note
//     staying for its own archive;
//   - a row of this computer whose note is gone (the configuration folder
//     lost, the note unreadable): the archive speaks for it.
//   Sì  the receipt stays with its record and movement, as they were stored
//       (what stays is read from the archive before asking);
//   No  the receipt and what was stored with it are removed in one operation
//       (the kind of record says what: RisoluzioneScontrino).
//   A removal the archive refuses keeps everything: the question comes again.
// Told:
//   - a note of another archive (or of a copy older than the receipt): once,
//     it waits for its own archive;
//   - a note whose receipt the archive lacks although its transaction was
//     committed (a backup older than the receipt restored, a hand edit): the
//     register may have printed a receipt no archive holds; the note is put
//     aside and its row, if any, goes;
//   - a note another program of this computer holds (issuing it, or hung),
//     and one whose lock the file system refuses: never asked while a
//     program may be printing it;
//   - a row of this computer that cannot be asked about (its value edited or
//     unreadable, or its receipt gone): the row goes once told.
// A note whose transaction never ended (nothing was sent) goes unasked, as
// does the record of an answer already given whose settlement a stop cut
// short (it is finished).

#include "till/NotaScontrino.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace core {
class Operazione;
struct AmbienteErrori;
}

namespace till {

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
    // What Sì keeps, as the archive holds it now, read before asking (in an
    // operation that stores nothing): "lo scontrino resta registrato con ...".
    // Empty: the receipt's record and its movement.
    std::function<QString(core::Operazione&, const NotaScontrino&)> promessa;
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

// Inside the caller's operation: runs the kind's undo (its record compared
// while the receipt is still stored), then removes the noted receipt's rows.
// The operation ends, nothing removed, when the receipt is no longer the one
// noted.
void RimuoviScontrinoDellaNota(core::Operazione& op, const NotaScontrino& nota, const RisoluzioneScontrino& r,
                               QString* avviso);

// The question and the messages above about every note found and every row
// of this computer (of `tipo` alone when given), with the resolutions given
// by kind. Returns how many are left (removals refused, archive unreadable,
// kinds with no resolution, notes of other archives or held by another
// program): they come again next time. What is only told is told once per
// run of the program.
int ChiediScontriniInSospeso(const std::map<QString, RisoluzioneScontrino>& risoluzioni, const QString& tipo = {});
// The same with the registered resolutions.
int ChiediScontriniInSospeso(const QString& tipo = {});

}  // namespace till
