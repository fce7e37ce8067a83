#pragma once
// The indexes an existing archive's file lacks, added while other desks go on
// working: each one in a short transaction of its own, begun only when no
// other desk reads or writes, and after each one the archive is left free for
// as long as it took (up to RegoleIndici::pausaMs), so that a save waits for
// one index at most, never for all of them. Other desks read while an index is
// made; a commit that meets one of their reads is not waited for (that would
// keep every new reader out) but undone and tried later. An index another desk
// added meanwhile is taken as done. What the archive does not allow at the
// program's start (held by another desk past the bound, even for reading which
// indexes it lacks) is finished in the background while the desk runs, as soon
// as the archive allows, on a connection of its own; while other computers
// hold the archive, it leaves an index too large to write quickly for when
// they have left (RegoleIndici::confermaMassimaMs). Neither pass holds more
// of an index in memory than RegoleIndici::memoriaMassimaMB: while other
// computers hold the archive a larger one waits for them to leave; alone,
// its pages go to the archive as it is made.

#include "archive/Schema.h"
#include "platform/db/Database.h"

#include <QString>

#include <atomic>
#include <functional>
#include <vector>

namespace archive {

struct IndiceMancante {
    const DefinizioneTabella* tabella;
    const DefinizioneIndice* indice;
};

// Every index of the archive's tables that IndiciMancanti lists (what the
// file lacks, whatever the program's catalogue says). Never throws.
std::vector<IndiceMancante> IndiciDaAggiungere(const db::Database& d);
// The same, read again while the archive is busy (another desk committing),
// for up to attesaMs; then, or on any other failure, the engine's error is thrown.
std::vector<IndiceMancante> LeggiIndiciDaAggiungere(const QString& file, int attesaMs);

struct RegoleIndici {
    // How long the archive is held, index after index, before it is left free
    // for pausaMs (short indexes are not followed by a pause of their own).
    int lavoroMassimoMs = 1500;
    // How long it is left free: longer than the error routine's longest pause
    // between two tries of a statement. After each index it is left free for
    // as long as that index took, up to this.
    int pausaMs = 250;
    // How long a pass goes on while the archive stays busy without any index
    // added (0: until stop is set).
    int attesaMassimaMs = 20000;
    // An index that fails for another reason than a lock is tried this many times.
    int tentativiGuasto = 3;
    // The longest the commit of one index may keep the other computers that
    // hold the archive from reading (0: no bound). A commit writes the whole
    // index to the archive and holds it alone meanwhile; an index that would
    // take longer is undone and made again once no other computer holds the
    // archive. The background pass has 250 ms.
    int confermaMassimaMs = 0;
    // The most an index's pages may take in memory until its commit while
    // other computers hold the archive (MB); a larger index waits for them to
    // leave, at the start too. Alone on the archive, a pass holds no more than
    // its connection's cache.
    int memoriaMassimaMB = 32;
    // The archive's write speed until a commit of this program has measured it
    // (MB a second, a shared folder's); then the slowest measured.
    double scritturaMBs = 50;
};

// The rules of the pass at the program's start and of the background pass
// after it (which goes on whatever attesaMassimaMs says).
RegoleIndici& RegoleIndiciAvvio();

// Adds the indexes listed on the archive at file, on a connection of its own
// (the calling thread's: it may be any thread, and shows nothing). avanzamento
// is told how many of them are done; stop, when set by another thread, ends
// the pass between two indexes and breaks off the one under way (which is
// undone). Returns those the archive did not allow within the bound; those
// that failed otherwise are logged and left for a later start. Never throws.
std::vector<IndiceMancante> AggiungiIndici(const QString& file, std::vector<IndiceMancante> daFare,
                                           const RegoleIndici& regole = {},
                                           const std::function<void(int fatti, int totale)>& avanzamento = {},
                                           const std::atomic<bool>* stop = nullptr);

// The whole completion of the archive at file, at the program's start: the
// indexes it lacks are added behind the migrations' notice (painted first,
// with how many are done), those the archive does not allow within
// RegoleIndiciAvvio's bound are left to the background pass. Nothing is shown
// when nothing lacks, nor while a background pass runs on the same archive
// (what it was left stays with it). Never throws.
void CompletaIndiciArchivio(const QString& file);

// The background pass: adds daFare on a thread of its own, as soon as the
// archive allows, until done or stopped. A pass already under way is stopped first.
void CompletaIndiciInSottofondo(const QString& file, std::vector<IndiceMancante> daFare, RegoleIndici regole = {});
// True while a background pass runs.
bool CompletamentoIndiciInCorso();
// Stops the background pass, if any, and waits for its thread (the index under
// way is undone); at the program's end.
void FermaCompletamentoIndici();

// Work that needs the archive alone (the compaction, the backup from the
// settings, the restore) pauses the background pass: while alive, the pass
// holds no connection (the index under way is undone); at its end the pass
// goes on with what the archive then lacks. Nothing happens when no pass runs.
class PausaCompletamentoIndici {
public:
    PausaCompletamentoIndici();
    ~PausaCompletamentoIndici();
    PausaCompletamentoIndici(const PausaCompletamentoIndici&) = delete;
    PausaCompletamentoIndici& operator=(const PausaCompletamentoIndici&) = delete;

private:
    QString file_;
};

}  // namespace archive
