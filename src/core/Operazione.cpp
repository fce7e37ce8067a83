/*
 * Runs database work as all-or-nothing operations and decides which connection each piece of work
 * uses. The outermost Operazione::Esegui opens or borrows a connection, begins a transaction, runs
 * the body and commits; nested calls on the same archive join that transaction. Failures travel as
 * exceptions to the outermost call, which rolls back and returns false or starts again. Archivio
 * and ConnessioneTenuta share connections through operazioneCorrente and tenutaDb, so these must
 * be restored in reverse order of being set.
 */
#include "core/Errori.h"
#include "core/ConnessioneTenuta.h"

#include "core/Archivio.h"
#include "core/Globali.h"

namespace core {

namespace dettaglio {
extern UltimoErrore ultimoErrore;
extern Operazione* operazioneCorrente;
}  // namespace dettaglio

using dettaglio::operazioneCorrente;
using dettaglio::ultimoErrore;

namespace {

// Leaves the body of an operation; caught by the outermost Operazione::Esegui.
struct Abbandono {
    // False for Annulla, which undoes the work without a notice.
    bool mostra = true;
    QString descrizione;
};

// The connection held by the innermost ConnessioneTenuta on PercorsoDatabase.
ConnessioneTenuta* tenuta = nullptr;
// Does not own the database. It can belong to an outer holder when the innermost one opened
// nothing.
db::Database* tenutaDb = nullptr;

db::Database* ConnessioneTenutaCorrente()
{
    // The name is compared because PercorsoDatabase may no longer be the path the connection was
    // opened on.
    if (tenutaDb && tenutaDb->IsOpen() && tenutaDb->Name() == FileArchivio(PercorsoDatabase))
        return tenutaDb;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------

ConnessioneTenuta::ConnessioneTenuta() : db_(std::make_unique<db::Database>()), prima_(tenuta)
{
    // Inside an operation or another held connection on the same archive
    // there is nothing to open: that connection serves.
    const bool servita = ConnessioneTenutaCorrente()
                         || (Operazione::Corrente() && Operazione::Corrente()->Db().IsOpen()
                             && Operazione::Corrente()->Db().Name() == FileArchivio(PercorsoDatabase));
    if (!servita && !Esegui([&] { *db_ = db::Database::Open(FileArchivio(PercorsoDatabase)); }))
        ArchivioNonAperto(ultimoErrore.descrizione);
    // Registered even when nothing was opened, so that the chain through prima_ stays complete.
    tenuta = this;
    if (db_->IsOpen())
        tenutaDb = db_.get();
}

ConnessioneTenuta::~ConnessioneTenuta()
{
    // Holders must end in reverse order of creation, since each puts back its predecessor. The
    // pointers are reset before closing, and no exception may leave a destructor.
    tenuta = prima_;
    if (tenutaDb == db_.get())
        tenutaDb = prima_ ? prima_->Connessione() : nullptr;
    try {
        db_->Close();
    } catch (...) {
    }
}

bool ConnessioneTenuta::Aperta() const { return db_->IsOpen(); }

db::Database* ConnessioneTenuta::Connessione() const
{
    // A holder that opened nothing answers with the nearest outer one that did, or null.
    if (db_->IsOpen())
        return db_.get();
    return prima_ ? prima_->Connessione() : nullptr;
}

// ---------------------------------------------------------------------------

Archivio::Archivio() = default;
Archivio::~Archivio() = default;
// db_ points at the database itself, not into this object, so it stays valid after a move.
Archivio::Archivio(Archivio&&) noexcept = default;
Archivio& Archivio::operator=(Archivio&&) noexcept = default;

Archivio Archivio::Apri()
{
    Archivio a;
    // The operation's connection comes first: on it, reads also see the writes not yet committed.
    Operazione* op = Operazione::Corrente();
    if (op && op->Db().IsOpen() && op->Db().Name() == FileArchivio(PercorsoDatabase)) {
        a.db_ = &op->Db();
        return a;
    }
    if (db::Database* t = ConnessioneTenutaCorrente()) {
        a.db_ = t;
        return a;
    }
    a.proprio_ = std::make_unique<db::Database>();
    a.db_ = a.proprio_.get();
    if (!Esegui([&] { *a.proprio_ = db::Database::Open(FileArchivio(PercorsoDatabase)); }))
        ArchivioNonAperto(ultimoErrore.descrizione);
    return a;
}

void Archivio::Chiudi()
{
    // Only an own connection is closed; a borrowed one is still in use by its operation or holder.
    if (proprio_) {
        try {
            proprio_->Close();
        } catch (...) {
        }
    }
}

// ---------------------------------------------------------------------------

Operazione* Operazione::Corrente() { return operazioneCorrente; }

void Operazione::Scrivi(const std::function<void()>& istruzione)
{
    // The exception leaves the whole body. A body that catches everything would swallow it and go
    // on to the commit.
    if (!core::Esegui(istruzione))
        throw Abbandono{true, ultimoErrore.descrizione};
}

// A failure is only reported to the caller; the operation carries on.
bool Operazione::Leggi(const std::function<void()>& istruzione) { return core::Esegui(istruzione); }

void Operazione::Annulla() { throw Abbandono{false, QString()}; }

void Operazione::Rifiuta(const QString& descrizione) { throw Abbandono{true, descrizione}; }

bool Operazione::Esegui(const std::function<void(Operazione&)>& corpo)
{
    if (RipetizioneInCorso())
        return false;

    struct Corrente {
        Operazione* prima;
        explicit Corrente(Operazione* op) : prima(operazioneCorrente) { operazioneCorrente = op; }
        ~Corrente() { operazioneCorrente = prima; }
    };

    // A nested call neither commits nor rolls back. Its true means the body finished, not that
    // anything is stored yet; a failure passes straight through to the outer call.
    Operazione* esterna = operazioneCorrente;
    if (esterna && esterna->percorso_ == FileArchivio(PercorsoDatabase)) {
        Operazione op;
        op.db_ = esterna->db_;
        op.percorso_ = esterna->percorso_;
        op.esterna_ = esterna;
        Corrente c(&op);
        corpo(op);
        return true;
    }

    db::Database propria;
    db::Database* tenutaAperta = ConnessioneTenutaCorrente();
    db::Database& database = tenutaAperta ? *tenutaAperta : propria;
    Operazione op;
    op.db_ = &database;
    op.percorso_ = FileArchivio(PercorsoDatabase);
    // Stays true if the commit fails, so that the rollback still takes place.
    bool inTransazione = false;
    auto chiudi = [&] {
        if (tenutaAperta)
            return;  // the held connection stays open for the next operation
        try {
            database.Close();
        } catch (...) {
        }
    };
    auto indietro = [&] {
        if (inTransazione) {
            inTransazione = false;
            try {
                database.Rollback();
            } catch (...) {
            }
        }
    };
    auto annulla = [&] {
        indietro();
        chiudi();
    };
    const AmbienteErrori& a = AmbienteErroriCorrente();
    auto avvisa = [&](const QString& descrizione) {
        try {
            if (a.avvisaAnnullamento)
                a.avvisaAnnullamento(MessaggioOperazioneAnnullata(descrizione));
        } catch (...) {
        }
    };
    // Counts the runs that ended early: with a limit of 3, the body runs at most 3 times.
    int giri = 0;
    for (;;) {
        try {
            // Inside the try, so the previous operation is current again before a handler asks or
            // notifies.
            Corrente c(&op);
            if (!database.IsOpen() && !tenutaAperta
                && !core::Esegui([&] { database = db::Database::Open(op.percorso_); }))
                throw Abbandono{true, ultimoErrore.descrizione};
            if (!core::Esegui([&] { database.BeginTrans(); }))
                throw Abbandono{true, ultimoErrore.descrizione};
            inTransazione = true;
            // The body may run again from the start, so it must set afresh whatever it changes
            // outside the database.
            corpo(op);
            if (!core::Esegui([&] { database.CommitTrans(); }))
                throw Abbandono{true, ultimoErrore.descrizione};
            inTransazione = false;
            chiudi();
            return true;
        } catch (const TransazioneTerminata& t) {
            // Nothing of this run is stored. Asked once: again from the
            // start, or refused as a whole.
            indietro();
            bool ripeti = false;
            try {
                ripeti = GestioneErrore(t.numero, t.descrizione);
            } catch (...) {
                ripeti = false;
            }
            // Never endlessly without an answer of the operator's.
            if (ripeti && database.IsOpen() && ++giri < LimiteRipetizioni)
                continue;
            chiudi();
            avvisa(t.descrizione);
            return false;
        } catch (const Abbandono& ab) {
            annulla();
            if (ab.mostra)
                avvisa(ab.descrizione);
            return false;
        } catch (const OperazioneInterrotta&) {
            // Ends without a notice, unlike a failed Scrivi.
            annulla();
            return false;
        } catch (...) {
            // An unknown exception is undone here, then left to the caller.
            annulla();
            throw;
        }
    }
}

}  // namespace core
