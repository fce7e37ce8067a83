// The notice of long work.
#include "core/LavoroInCorso.h"

#include "core/BarrieraInput.h"
#include "core/F_LavoroInCorso.h"
#include "core/FinestraDiPartenza.h"
#include "core/QuandoLibero.h"
#include "platform/ui/Form.h"
#include "platform/ui/Runtime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace core {
namespace {

int avvisiAttivi = 0;

// Between two turns of the window messages during work on the notice's thread.
constexpr qint64 kIntervalloMs = 40;
// How long the first painting of the notice is waited for (a window manager
// that does not map it at all does not hold the work back).
constexpr qint64 kPrimoDisegnoMs = 1500;

// Counts the paintings of a widget.
class ContaDisegni : public QObject {
public:
    std::atomic<int> disegni{0};
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++disegni;
        return false;
    }
};

bool ConFinestre() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

QString TestoAvanzamento(qint64 fatti, qint64 totale, const QString& unita)
{
    if (totale <= 0)
        return QString();
    const qint64 f = std::clamp<qint64>(fatti, 0, totale);
    const QString di = unita.isEmpty() ? QString::number(totale) : QString::number(totale) + QLatin1Char(' ') + unita;
    return QStringLiteral("%1 di %2 (%3%)").arg(f).arg(di).arg(f * 100 / totale);
}

}  // namespace

F_LavoroInCorso::F_LavoroInCorso() : Form(QStringLiteral("F_LavoroInCorso"))
{
    SetCaption(QStringLiteral("Attendere..."));
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetClientSize(8580, 1260);
    Label1 = AddLabel(QStringLiteral("Label1"), {90, 180, 8415, 525}, QString(),
                      {.font = QStringLiteral("Arial"), .size = 14, .bold = true, .fore = ui::vbBlue,
                       .align = ui::vbCenter, .backStyle = ui::vbTransparent});
    Label2 = AddLabel(QStringLiteral("Label2"), {90, 780, 8415, 330}, QString(),
                      {.font = QStringLiteral("Arial"), .size = 10, .align = ui::vbCenter,
                       .backStyle = ui::vbTransparent});
}

void F_LavoroInCorso::Form_Load() { CenterOnScreen(-200); }

void F_LavoroInCorso::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The operator cannot close it: it goes when the work ends.
    if (UnloadMode == ui::vbFormControlMenu)
        Cancel = 1;
}

struct LavoroInCorso::Stato {
    bool finestre = false;
    bool propria = false;
    QPointer<ui::Form> finestra;
    QPointer<ui::Label> testo;
    QPointer<ui::Label> avanzamento;
    std::unique_ptr<ui::Hourglass> clessidra;
    QElapsedTimer ultimo;
    // The window whose action runs: in front again when the work ends.
    FinestraDiPartenza partenza;

    // What another thread asked to show, taken by the notice's thread.
    std::mutex m;
    QString testoChiesto;
    bool testoCambiato = false;
    qint64 fatti = 0, totale = 0;
    QString unita;
    bool avanzamentoCambiato = false;

    void Applica()
    {
        QString t;
        bool cambiaTesto = false, cambiaAvanzamento = false;
        qint64 f = 0, n = 0;
        QString u;
        {
            std::lock_guard<std::mutex> l(m);
            std::swap(cambiaTesto, testoCambiato);
            std::swap(cambiaAvanzamento, avanzamentoCambiato);
            t = testoChiesto;
            f = fatti;
            n = totale;
            u = unita;
        }
        if (cambiaTesto && testo)
            testo->SetCaption(t);
        if (cambiaAvanzamento && avanzamento)
            avanzamento->SetCaption(TestoAvanzamento(f, n, u));
    }

    // One turn of the window messages: what the keyboard and the mouse did
    // meanwhile is let go.
    void Pompa()
    {
        Applica();
        BarrieraInput barriera;
        QCoreApplication::instance()->installEventFilter(&barriera);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::instance()->removeEventFilter(&barriera);
        ultimo.restart();
    }

    void Mostra(ui::Form& f)
    {
        finestra = &f;
        partenza = FinestraDiPartenza(&f);
        // Above every window of the program until the work ends, whatever
        // the operator clicks meanwhile (the window manager raises a window
        // clicked even when the click itself goes nowhere).
        f.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        ContaDisegni conta;
        QPointer<QWidget> osservato = testo ? static_cast<QWidget*>(testo.data()) : static_cast<QWidget*>(&f);
        osservato->installEventFilter(&conta);
        if (propria) {
            // Over the window whose action runs, which stays the active one:
            // nothing is activated again when the notice goes.
            f.setAttribute(Qt::WA_ShowWithoutActivating);
            f.show();
        } else {
            f.Show(ui::vbModeless);
        }
        f.raise();
        // Painted before the work starts: the window is mapped and exposed by
        // the window system only once its messages run.
        QElapsedTimer attesa;
        attesa.start();
        do {
            Pompa();
            if (conta.disegni > 0 || !finestra || !finestra->isVisible())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (attesa.elapsed() < kPrimoDisegnoMs);
        if (osservato)
            osservato->removeEventFilter(&conta);
    }
};

LavoroInCorso::LavoroInCorso(const QString& testo) : s_(std::make_unique<Stato>())
{
    ++avvisiAttivi;
    s_->finestre = ConFinestre();
    s_->testoChiesto = testo;
    if (!s_->finestre)
        return;
    s_->clessidra = std::make_unique<ui::Hourglass>();
    auto* f = new F_LavoroInCorso();
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    f->Load();
    f->Label1->SetCaption(testo);
    s_->propria = true;
    s_->testo = f->Label1;
    s_->avanzamento = f->Label2;
    s_->Mostra(*f);
}

LavoroInCorso::LavoroInCorso(ui::Form& avviso, ui::Label* avanzamento) : s_(std::make_unique<Stato>())
{
    ++avvisiAttivi;
    s_->finestre = ConFinestre();
    if (!s_->finestre)
        return;
    s_->clessidra = std::make_unique<ui::Hourglass>();
    s_->avanzamento = avanzamento;
    s_->testo = nullptr;
    s_->Mostra(avviso);
}

LavoroInCorso::~LavoroInCorso()
{
    if (!s_->finestre) {
        --avvisiAttivi;
        if (avvisiAttivi == 0)
            dettaglio::DeskLiberato();
        return;
    }
    try {
        // What was clicked or typed during the last step is let go too
        // (and what arrives meanwhile is still put off).
        s_->Pompa();
    } catch (...) {
    }
    if (s_->finestra) {
        if (s_->propria) {
            ui::Form* f = s_->finestra.data();
            f->hide();
            delete f;
        } else {
            ui::Unload(s_->finestra.data());
        }
    }
    --avvisiAttivi;
    // The window that started the work comes back in front of any the
    // operator clicked meanwhile.
    if (avvisiAttivi == 0) {
        s_->partenza.Riporta();
        dettaglio::DeskLiberato();
    }
}

void LavoroInCorso::Testo(const QString& testo)
{
    {
        std::lock_guard<std::mutex> l(s_->m);
        s_->testoChiesto = testo;
        s_->testoCambiato = true;
    }
    if (s_->finestre && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        s_->Applica();
        Ridisegna();
    }
}

void LavoroInCorso::Avanza(qint64 fatti, qint64 totale, const QString& unita)
{
    {
        std::lock_guard<std::mutex> l(s_->m);
        s_->fatti = fatti;
        s_->totale = totale;
        s_->unita = unita;
        s_->avanzamentoCambiato = true;
    }
    if (s_->finestre && QThread::currentThread() == QCoreApplication::instance()->thread()) {
        s_->Applica();
        Ridisegna();
    }
}

void LavoroInCorso::Ridisegna()
{
    if (!s_->finestre)
        return;
    if (s_->ultimo.isValid() && !s_->ultimo.hasExpired(kIntervalloMs))
        return;
    s_->Pompa();
}

void LavoroInCorso::InDisparte(const std::function<void()>& lavoro)
{
    if (!s_->finestre) {
        lavoro();
        return;
    }
    std::exception_ptr errore;
    std::mutex m;
    std::condition_variable cv;
    bool finito = false;
    std::thread filo([&] {
        try {
            lavoro();
        } catch (...) {
            errore = std::current_exception();
        }
        std::lock_guard<std::mutex> l(m);
        finito = true;
        cv.notify_all();
    });
    for (;;) {
        {
            std::unique_lock<std::mutex> l(m);
            if (cv.wait_for(l, std::chrono::milliseconds(15), [&] { return finito; }))
                break;
        }
        try {
            s_->Pompa();
        } catch (...) {
        }
    }
    filo.join();
    s_->Applica();
    if (errore)
        std::rethrow_exception(errore);
}

bool LavoroInCorso::Attivo() { return avvisiAttivi > 0; }

}  // namespace core
