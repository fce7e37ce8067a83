#include "core/Errori.h"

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
    bool mostra = true;
    QString descrizione;
};

}  // namespace

// ---------------------------------------------------------------------------

Archivio::Archivio() = default;
Archivio::~Archivio() = default;
Archivio::Archivio(Archivio&&) noexcept = default;
Archivio& Archivio::operator=(Archivio&&) noexcept = default;

Archivio Archivio::Apri()
{
    Archivio a;
    Operazione* op = Operazione::Corrente();
    if (op && op->Db().IsOpen() && op->Db().Name() == FileArchivio(PercorsoDatabase)) {
        a.db_ = &op->Db();
        return a;
    }
    a.proprio_ = std::make_unique<db::Database>();
    a.db_ = a.proprio_.get();
    Esegui([&] { *a.proprio_ = db::Database::Open(FileArchivio(PercorsoDatabase)); });
    return a;
}

void Archivio::Chiudi()
{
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
    if (!core::Esegui(istruzione))
        throw Abbandono{true, ultimoErrore.descrizione};
}

bool Operazione::Leggi(const std::function<void()>& istruzione) { return core::Esegui(istruzione); }

void Operazione::Annulla() { throw Abbandono{false, QString()}; }

bool Operazione::Esegui(const std::function<void(Operazione&)>& corpo)
{
    if (RipetizioneInCorso())
        return false;

    struct Corrente {
        Operazione* prima;
        explicit Corrente(Operazione* op) : prima(operazioneCorrente) { operazioneCorrente = op; }
        ~Corrente() { operazioneCorrente = prima; }
    };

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

    db::Database database;
    Operazione op;
    op.db_ = &database;
    op.percorso_ = FileArchivio(PercorsoDatabase);
    bool inTransazione = false;
    auto annulla = [&] {
        if (inTransazione) {
            try {
                database.Rollback();
            } catch (...) {
            }
        }
        try {
            database.Close();
        } catch (...) {
        }
    };
    const AmbienteErrori& a = AmbienteErroriCorrente();
    try {
        Corrente c(&op);
        if (!core::Esegui([&] { database = db::Database::Open(op.percorso_); }))
            throw Abbandono{true, ultimoErrore.descrizione};
        if (!core::Esegui([&] { database.BeginTrans(); }))
            throw Abbandono{true, ultimoErrore.descrizione};
        inTransazione = true;
        corpo(op);
        if (!core::Esegui([&] { database.CommitTrans(); }))
            throw Abbandono{true, ultimoErrore.descrizione};
        inTransazione = false;
        database.Close();
        return true;
    } catch (const Abbandono& ab) {
        annulla();
        if (ab.mostra) {
            try {
                if (a.avvisaAnnullamento)
                    a.avvisaAnnullamento(MessaggioOperazioneAnnullata(ab.descrizione));
            } catch (...) {
            }
        }
        return false;
    } catch (const OperazioneInterrotta&) {
        annulla();
        return false;
    } catch (...) {
        annulla();
        throw;
    }
}

}  // namespace core
