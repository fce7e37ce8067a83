#include "core/Errori.h"

#include "core/Attendere.h"
#include "core/BarrieraInput.h"
#include "core/FinestraDiPartenza.h"
#include "core/LavoroInCorso.h"
#include "core/Globali.h"
#include "core/QuandoLibero.h"
#include "platform/ui/Runtime.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace core {

namespace dettaglio {
UltimoErrore ultimoErrore;
Operazione* operazioneCorrente = nullptr;
}  // namespace dettaglio

TransazioneTerminata::TransazioneTerminata(int n, QString d) : numero(n), descrizione(std::move(d)) {}

using dettaglio::operazioneCorrente;
using dettaglio::ultimoErrore;

namespace {

AmbienteErrori& ambiente()
{
    static AmbienteErrori a = AmbienteErroriPredefinito();
    return a;
}

int pauseInCorso = 0;

// Only another user's lock is waited for: a missing or unreadable archive, a
// folder where nothing can be written and a connection that is not open
// would fail the same way after every pause.
bool erroreOccupato(int n) { return n == db::err::Locked || n == db::err::ExclusiveElsewhere; }

template <class F>
void senzaErrori(const F& f)
{
    try {
        if (f)
            f();
    } catch (...) {
    }
}

// The busy wait: from the first pause of a statement until the statement
// has ended (done or given up) and the busy notice has gone. Meanwhile the
// keyboard and the mouse reach no window; what they did is let go when the
// wait ends, and what was put off (core::QuandoLibero) runs after it.
bool attesaAperta = false;
bool chiusuraInCorso = false;
// A statement or a procedure's own retry paused: the wait lasts until the
// busy notice has gone, not only to the end of the pause.
bool finoAllAvviso = false;
int istruzioniInAttesa = 0;  // Esegui calls that paused and have not returned
BarrieraInput* barrieraAttesa = nullptr;
// The window whose statement waits: in front again when the wait ends.
FinestraDiPartenza partenzaAttesa;

bool avvisoOccupatoVisibile()
{
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return false;
    Attendere* a = ui::Forms::find<Attendere>();
    return a && a->isVisible();
}

void apriAttesa()
{
    if (attesaAperta)
        return;
    attesaAperta = true;
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        partenzaAttesa = FinestraDiPartenza(ui::Forms::find<Attendere>());
        barrieraAttesa = new BarrieraInput;
        QCoreApplication::instance()->installEventFilter(barrieraAttesa);
    }
}

void chiudiAttesaSePossibile()
{
    if (!attesaAperta || chiusuraInCorso || pauseInCorso > 0 || istruzioniInAttesa > 0)
        return;
    if (finoAllAvviso && avvisoOccupatoVisibile()) {
        // The notice is still up: the wait ends once it has gone.
        QTimer::singleShot(50, QCoreApplication::instance(), [] { chiudiAttesaSePossibile(); });
        return;
    }
    chiusuraInCorso = true;
    if (barrieraAttesa) {
        // What was clicked or typed while the statement ran for the last
        // time is let go with the rest.
        try {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        } catch (...) {
        }
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(barrieraAttesa);
        delete barrieraAttesa;
        barrieraAttesa = nullptr;
    }
    attesaAperta = false;
    finoAllAvviso = false;
    chiusuraInCorso = false;
    // A wait inside long work leaves that to its notice.
    if (!LavoroInCorso::Attivo())
        partenzaAttesa.Riporta();
    partenzaAttesa = FinestraDiPartenza();
    dettaglio::DeskLiberato();
}

struct PausaGuard {
    PausaGuard()
    {
        ++pauseInCorso;
        apriAttesa();
    }
    ~PausaGuard()
    {
        --pauseInCorso;
        chiudiAttesaSePossibile();
    }
};

// Around one statement of Esegui: once it has paused, the wait lasts until it returns.
struct IstruzioneGuard {
    bool inAttesa = false;
    void Pausa()
    {
        if (!inAttesa) {
            inAttesa = true;
            ++istruzioniInAttesa;
        }
        finoAllAvviso = true;
    }
    ~IstruzioneGuard()
    {
        if (inAttesa) {
            --istruzioniInAttesa;
            chiudiAttesaSePossibile();
        }
    }
};

// A statement of this thread that runs long (a read scanning what another
// desk is indexing, a wait inside the engine) is a busy wait too: after a
// second the busy notice is up, painted and kept in front until it ends.
bool istruzioneLunga = false;

// While the statement is under way only the windows are painted: no timer
// and no device runs a handler (which could use the archive's connection in
// the middle of its step); the keyboard and the mouse wait for its end.
class SoloDisegni : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The window system's own repaint requests come as timers of the windows.
        return e->type() == QEvent::Timer && !o->isWindowType();
    }
};

void IstruzioneLungaInCorso()
{
    auto* app = QCoreApplication::instance();
    // Long work has its own notice in front; a program without windows shows nothing.
    if (!qobject_cast<QApplication*>(app) || LavoroInCorso::Attivo())
        return;
    if (!istruzioneLunga) {
        istruzioneLunga = true;
        ++pauseInCorso;
        finoAllAvviso = true;
        apriAttesa();
    }
    SoloDisegni filtro;
    app->installEventFilter(&filtro);
    try {
        MostraAttendere();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    } catch (...) {
    }
    app->removeEventFilter(&filtro);
}

void IstruzioneLungaFinita()
{
    if (!istruzioneLunga)
        return;
    istruzioneLunga = false;
    --pauseInCorso;
    // From the event loop: the step that ended has not yet returned its row.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { chiudiAttesaSePossibile(); });
}

void OsservaIstruzioniLunghe()
{
    db::SetLongStatementWatch(1000, IstruzioneLungaInCorso, IstruzioneLungaFinita);
}
Q_COREAPP_STARTUP_FUNCTION(OsservaIstruzioniLunghe)

}  // namespace

namespace dettaglio {
bool AttesaArchivioAperta() { return attesaAperta; }
}  // namespace dettaglio

void AttendiArchivioOccupato(int tentativo)
{
    finoAllAvviso = true;
    PausaGuard pausa;
    MostraAttendere();
    Attendi(PausaOccupato(tentativo));
}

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
    if (!a.avvisaArchivio)
        a.avvisaArchivio = base.avvisaArchivio;
    ambiente() = std::move(a);
}

bool RipetizioneInCorso() { return pauseInCorso > 0; }

namespace {
double attesaOccupato = AttesaOccupatoPredefinita;
// The pauses rise in a straight line over the first retries, then stay at
// their highest.
constexpr int RipetizioniInSalita = 40;
}  // namespace

double AttesaOccupato() { return attesaOccupato; }

void ImpostaAttesaOccupato(double secondi)
{
    attesaOccupato = std::max(secondi, PausaRipetizione * (LimiteRipetizioni - 1));
}

double PausaOccupato(int tentativo)
{
    const int pause = LimiteRipetizioni - 1;
    const int n = std::clamp(tentativo, 1, pause);
    // Sum of the ramp from PausaRipetizione to `massima` over RipetizioniInSalita
    // pauses, then `massima` for the rest, equal to the total wait.
    const double k = RipetizioniInSalita;
    const double massima = (attesaOccupato - k * PausaRipetizione / 2) / (k / 2 + (pause - k));
    if (massima <= PausaRipetizione)
        return attesaOccupato / pause;
    if (n > RipetizioniInSalita)
        return massima;
    return PausaRipetizione + (massima - PausaRipetizione) * (n - 1) / (k - 1);
}

const UltimoErrore& UltimoErroreSaltato() { return ultimoErrore; }

QString MessaggioOperazioneAnnullata(const QString& descrizione)
{
    return QStringLiteral("Attenzione, operazione non eseguita: nessun dato è stato registrato.\r\n(")
           + descrizione + QLatin1Char(')');
}

QString MessaggioArchivioNonAccessibile(const QString& descrizione)
{
    return QStringLiteral("Impossibile accedere all'archivio ") + PercorsoDatabase + QStringLiteral(":\r\n")
           + descrizione;
}

namespace {
AvvisoArchivio* avvisoCorrente = nullptr;
}  // namespace

AvvisoArchivio::AvvisoArchivio() : esterno_(avvisoCorrente) { avvisoCorrente = this; }

AvvisoArchivio::~AvvisoArchivio()
{
    avvisoCorrente = esterno_;
    if (esterno_) {
        if (esterno_->descrizione_.isEmpty())
            esterno_->descrizione_ = descrizione_;
        return;
    }
    if (descrizione_.isEmpty() || AbilitaDiagnosticaErrori)
        return;  // nothing failed, or the question has shown it
    try {
        const AmbienteErrori& a = ambiente();
        if (a.avvisaArchivio)
            a.avvisaArchivio(MessaggioArchivioNonAccessibile(descrizione_));
    } catch (...) {
    }
}

void ArchivioNonAperto(const QString& descrizione)
{
    if (avvisoCorrente && avvisoCorrente->descrizione_.isEmpty())
        avvisoCorrente->descrizione_ = descrizione;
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
                a.attendi(PausaOccupato(ContatoreErrori));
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
    // The window messages run every few milliseconds; in between the program
    // sleeps rather than spinning.
    QElapsedTimer t;
    t.start();
    const qint64 limite = static_cast<qint64>(secondi * 1000.0);
    for (;;) {
        ui::DoEvents();
        const qint64 resto = limite - t.elapsed();
        if (resto < 0)
            break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(resto + 1, 10)));
    }
}

bool Esegui(const std::function<void()>& istruzione)
{
    IstruzioneGuard attesa;
    for (;;) {
        try {
            istruzione();
            ContatoreErrori = 0;
            return true;
        } catch (const db::DbError& e) {
            if (erroreOccupato(e.number()))
                attesa.Pausa();
            if (e.transactionEnded()) {
                // The engine undid the transaction: the statement cannot be
                // run again inside it. An operation ends and may start again.
                ultimoErrore = {e.number(), e.description()};
                if (operazioneCorrente && operazioneCorrente->Db().TransactionEnded())
                    throw TransazioneTerminata(e.number(), e.description());
                // A transaction of the caller's own: this statement is
                // skipped, and so is every later one until its Rollback.
                if (e.number() != db::err::NoTransaction)
                    GestioneErrore(e.number(), e.description());
                return false;
            }
            if (!GestioneErrore(e.number(), e.description())) {
                ultimoErrore = {e.number(), e.description()};
                // A read the disk or the share refused, outside an operation
                // (which tells its own refusal): the handler that asked for
                // it says so, rather than showing an empty map or list.
                if (e.number() == db::err::DiskError && !operazioneCorrente)
                    ArchivioNonAperto(e.description());
                return false;
            }
        }
    }
}

}  // namespace core
