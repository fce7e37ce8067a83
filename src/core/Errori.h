#pragma once
// The error routine of every archive operation, its pause and the two ways
// of calling it:
//
//   Esegui([&] { rs.MoveNext(); });         // one statement: retried while
//                                            // GestioneErrore answers true,
//                                            // skipped when it answers false
//
//   bool ok = Operazione::Esegui([&](Operazione& op) {
//       db::Recordset rs;
//       op.Leggi([&] { rs = op.Db().OpenRecordset(sql, {codice}); });
//       op.Scrivi([&] { rs.AddNew(); });     // a write that the routine skips
//       op.Scrivi([&] { rs.SetField("Descrizione", testo); });
//       op.Scrivi([&] { rs.Update(); });     // rolls everything back, tells
//   });                                      // the user and leaves the body
//   if (ok) MostraMessaggio("Conferma", "Operazione Effettuata!", 600, 0);

#include "platform/db/Database.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>

namespace core {

// What the routine needs of the program around it. The program's own
// behaviour is the default; tests put fakes in its place.
struct AmbienteErrori {
    std::function<void()> eseguiMessaggi;      // let the pending window messages run once
    std::function<void()> mostraAttendere;     // restart the notice's close timer, show it when hidden
    std::function<void(double)> attendi;       // the pause of a busy retry
    std::function<bool(int, const QString&)> chiediRipetizione;  // the diagnostic question: OK = true
    std::function<void()> avvisaInterruzione;  // the message of the way out of a failing run
    std::function<void(const QString&)> avvisaAnnullamento;  // an operation was rolled back
    std::function<void(const QString&)> avvisaArchivio;      // the archive could not be opened for a look-up
};
AmbienteErrori AmbienteErroriPredefinito();
void ImpostaAmbienteErrori(AmbienteErrori ambiente);
const AmbienteErrori& AmbienteErroriCorrente();

// Thrown by GestioneErrore once ContatoreErrori passes LimiteUscitaErrori:
// the operation under way ends (its message has been shown).
class OperazioneInterrotta : public std::exception {
public:
    const char* what() const noexcept override { return "operazione interrotta"; }
};

// Thrown by Esegui when an error inside an operation made the archive end
// its transaction: the operation under way rolls back as a whole and, when
// the error routine answers so, runs again from its start.
struct TransazioneTerminata {
    TransazioneTerminata(int numero, QString descrizione);
    int numero;
    QString descrizione;
};

constexpr int LimiteRipetizioni = 100;
constexpr int LimiteUscitaErrori = 10000;
constexpr double PausaRipetizione = 0.03;

// A busy archive is waited for behind the notice: the pauses of the
// LimiteRipetizioni - 1 retries of one statement start at PausaRipetizione
// and grow, so that a short lock costs little and a long one (another
// computer's long save or print) is waited for AttesaOccupato() seconds in
// all before the statement gives up.
constexpr double AttesaOccupatoPredefinita = 12.0;
double AttesaOccupato();
// The total wait; tests of a lasting lock shorten it. Values under the
// retries' minimum (0.03 s each) are raised to it.
void ImpostaAttesaOccupato(double secondiInTutto);
// The pause before the given retry (1 = the first) of the same statement.
double PausaOccupato(int tentativo);

// True: execute the failing statement again; false: go on without it.
// Retried behind the busy notice: only a lock of another user (3260, 3356).
bool GestioneErrore(int numero, const QString& descrizione);

// True while a busy retry is pausing (and pumping window messages).
bool RipetizioneInCorso();

// One pause of a procedure that retries a busy archive itself: the busy
// notice is shown and the pause before the given retry (1 = the first) is
// waited as the error routine's own (no input reaches a window meanwhile,
// nor until the notice has gone; what was put off runs after).
void AttendiArchivioOccupato(int tentativo);

// Pauses for the given seconds while the window messages run (at least once).
void Attendi(double secondi);

// Runs one statement under the error routine: repeated while the routine
// answers true. Returns whether it completed; false when it was skipped.
// A statement that completes puts ContatoreErrori back to 0.
bool Esegui(const std::function<void()>& istruzione);

// A borrowed or owned connection to the archive at PercorsoDatabase.
class Archivio {
public:
    Archivio();
    ~Archivio();
    Archivio(Archivio&&) noexcept;
    Archivio& operator=(Archivio&&) noexcept;
    db::Database& operator*() const { return *db_; }
    db::Database* operator->() const { return db_; }
    // Opens the archive at PercorsoDatabase (shared) under the error routine,
    // or lends the connection of the operation under way on that path.
    static Archivio Apri();
    // Closes an owned connection (a borrowed one stays open).
    void Chiudi();

private:
    std::unique_ptr<db::Database> proprio_;
    db::Database* db_ = nullptr;
};

// One operation on the archive inside one transaction: everything it writes
// is stored, or nothing is.
class Operazione {
public:
    // Opens the archive at PercorsoDatabase, begins a transaction and runs
    // the body; commits when the body returns. A write skipped by the error
    // routine, an archive that cannot be opened or a commit that fails roll
    // back and show the engine's description. Returns whether it was stored.
    // An error after which the archive ended the transaction itself (a full
    // disk) refuses the operation as a whole: it is rolled back, the error
    // routine is asked once, and when it answers to repeat, a new transaction
    // begins and the body runs again from its start (so a body sets what it
    // computes from the values it was given, not from its previous run).
    // Called inside another operation on the same archive it joins it (and a
    // failure ends the outer one). An operation asked for while a busy retry
    // pumps the window messages is refused (false, nothing shown).
    static bool Esegui(const std::function<void(Operazione&)>& corpo);

    db::Database& Db() { return *db_; }
    // A statement that writes (AddNew, Edit, Update, Delete, SetField of a
    // pending row): retried as the routine answers; a skip ends the operation.
    void Scrivi(const std::function<void()>& istruzione);
    // A statement that reads: retried as the routine answers; a skip goes on.
    bool Leggi(const std::function<void()>& istruzione);
    // Ends the operation without storing anything and without a message
    // (a refusal the caller has reported itself).
    [[noreturn]] void Annulla();
    // Ends the operation without storing anything, telling the refusal with
    // the given description as a failed write would.
    [[noreturn]] void Rifiuta(const QString& descrizione);

    // The operation under way (innermost), or nullptr.
    static Operazione* Corrente();

private:
    Operazione() = default;
    db::Database* db_ = nullptr;
    QString percorso_;
    Operazione* esterna_ = nullptr;
};

// Around a handler of the operator's (a click on a place, the load of a
// booking): when a look-up inside could not open the archive (missing, moved,
// in a folder that cannot be read) or a read was refused by the disk or the
// share outside an operation, the operator is told once, in Italian,
// as the handler ends, instead of the handler showing nothing. Nothing when
// the diagnostic question has already shown the error; an inner one leaves
// the telling to the outermost.
class AvvisoArchivio {
public:
    AvvisoArchivio();
    ~AvvisoArchivio();
    AvvisoArchivio(const AvvisoArchivio&) = delete;
    AvvisoArchivio& operator=(const AvvisoArchivio&) = delete;

private:
    AvvisoArchivio* esterno_;
    QString descrizione_;
    friend void ArchivioNonAperto(const QString&);
};
// Recorded by the look-ups whose open of the archive was skipped.
void ArchivioNonAperto(const QString& descrizione);
QString MessaggioArchivioNonAccessibile(const QString& descrizione);

// The diagnostic question: four lines separated by carriage returns.
QString TestoDomandaDiagnostica(int numero, const QString& descrizione);

// The texts of the two messages.
QString MessaggioOperazioneAnnullata(const QString& descrizione);
QString MessaggioOperazioneInterrotta();

// The last statement skipped by Esegui: its error number and description.
struct UltimoErrore {
    int numero = 0;
    QString descrizione;
};
const UltimoErrore& UltimoErroreSaltato();

}  // namespace core
