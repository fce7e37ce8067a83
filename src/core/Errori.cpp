#include "core/Errori.h"

#include "core/Globali.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace core {

namespace {

AmbienteErrori& ambiente()
{
    static AmbienteErrori a = AmbienteErroriPredefinito();
    return a;
}

int pauseInCorso = 0;
UltimoErrore ultimoErrore;
Operazione* operazioneCorrente = nullptr;

bool erroreOccupato(int n) { return n == 3260 || n == 3051 || n == 3356 || n == 91; }

// Leaves the body of an operation; caught by the outermost Operazione::Esegui.
struct Abbandono {
    bool mostra = true;
    QString descrizione;
};

template <class F>
void senzaErrori(const F& f)
{
    try {
        if (f)
            f();
    } catch (...) {
    }
}

struct PausaGuard {
    PausaGuard() { ++pauseInCorso; }
    ~PausaGuard() { --pauseInCorso; }
};

}  // namespace

const AmbienteErrori& AmbienteErroriCorrente() { return ambiente(); }

void ImpostaAmbienteErrori(AmbienteErrori a)
{
    AmbienteErrori base = AmbienteErroriPredefinito();
    if (!a.eseguiMessaggi)
        a.eseguiMessaggi = base.eseguiMessaggi;
    if (!a.mostraAttendere)
        a.mostraAttendere = base.mostraAttendere;
    if (!a.attendi)
        a.attendi = base.attendi;
    if (!a.chiediRipetizione)
        a.chiediRipetizione = base.chiediRipetizione;
    if (!a.avvisaInterruzione)
        a.avvisaInterruzione = base.avvisaInterruzione;
    if (!a.avvisaAnnullamento)
        a.avvisaAnnullamento = base.avvisaAnnullamento;
    ambiente() = std::move(a);
}

bool RipetizioneInCorso() { return pauseInCorso > 0; }

const UltimoErrore& UltimoErroreSaltato() { return ultimoErrore; }

QString MessaggioOperazioneAnnullata(const QString& descrizione)
{
    return QStringLiteral("Attenzione, operazione non eseguita: nessun dato è stato registrato.\r\n(")
           + descrizione + QLatin1Char(')');
}

QString MessaggioOperazioneInterrotta()
{
    return QStringLiteral("Attenzione, troppi errori consecutivi sull'archivio: l'operazione è stata interrotta.");
}

bool GestioneErrore(int numero, const QString& descrizione)
{
    const AmbienteErrori& a = ambiente();
    ++ContatoreErrori;
    if (ContatoreErrori >= LimiteRipetizioni) {
        if (ContatoreErrori > LimiteUscitaErrori) {
            // A caller that keeps failing: end its operation instead of running on.
            ContatoreErrori = 0;
            senzaErrori(a.avvisaInterruzione);
            if (operazioneCorrente)
                throw OperazioneInterrotta();
        }
        return false;
    }
    if (erroreOccupato(numero)) {
        PausaGuard pausa;
        senzaErrori(a.eseguiMessaggi);
        senzaErrori(a.mostraAttendere);
        try {
            if (a.attendi)
                a.attendi(PausaRipetizione);
        } catch (...) {
        }
        return true;
    }
    if (AbilitaDiagnosticaErrori) {
        bool ripeti = false;
        try {
            if (a.chiediRipetizione)
                ripeti = a.chiediRipetizione(numero, descrizione);
        } catch (...) {
            ripeti = false;
        }
        return ripeti;
    }
    ContatoreErrori = 0;
    return false;
}

void Attendi(double secondi)
{
    QElapsedTimer t;
    t.start();
    const qint64 limite = static_cast<qint64>(secondi * 1000.0);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (t.elapsed() <= limite)
            QThread::usleep(200);
    } while (t.elapsed() <= limite);
}

bool Esegui(const std::function<void()>& istruzione)
{
    for (;;) {
        try {
            istruzione();
            ContatoreErrori = 0;
            return true;
        } catch (const db::DbError& e) {
            if (!GestioneErrore(e.number(), e.description())) {
                ultimoErrore = {e.number(), e.description()};
                return false;
            }
        }
    }
}

// ---------------------------------------------------------------------------

Archivio::Archivio() = default;
Archivio::~Archivio() = default;
Archivio::Archivio(Archivio&&) noexcept = default;
Archivio& Archivio::operator=(Archivio&&) noexcept = default;

Archivio Archivio::Apri()
{
    Archivio a;
    Operazione* op = Operazione::Corrente();
    if (op && op->Db().IsOpen() && op->Db().Name() == PercorsoDatabase) {
        a.db_ = &op->Db();
        return a;
    }
    a.proprio_ = std::make_unique<db::Database>();
    a.db_ = a.proprio_.get();
    Esegui([&] { *a.proprio_ = db::Database::Open(PercorsoDatabase); });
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
    if (esterna && esterna->percorso_ == PercorsoDatabase) {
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
    op.percorso_ = PercorsoDatabase;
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
    const AmbienteErrori& a = ambiente();
    try {
        Corrente c(&op);
        if (!core::Esegui([&] { database = db::Database::Open(PercorsoDatabase); }))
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
