// The notice of long work: painted before the work, kept painted during it
// with the windows behind, and no click reaching a window meanwhile.
#include "core/LavoroInCorso.h"
#include "core/QuandoLibero.h"
#include "support/ui_input.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace {

// The program's notice while it is up, or nullptr.
ui::Form* Avviso()
{
    for (ui::Form* f : ui::Forms::all())
        if (f->objectName() == QLatin1String("F_LavoroInCorso") && f->isVisible())
            return f;
    return nullptr;
}

ui::Label* Etichetta(const char* nome)
{
    ui::Form* f = Avviso();
    return f ? f->Ctl<ui::Label>(QString::fromLatin1(nome)) : nullptr;
}

// Counts the paintings of the notice's labels (with the text each showed then)
// and of one window behind.
class Disegni : public QObject {
public:
    explicit Disegni(QWidget* dietro) : dietro_(dietro) { qApp->installEventFilter(this); }
    ~Disegni() override { qApp->removeEventFilter(this); }
    std::atomic<int> avviso{0};
    std::atomic<int> finestraDietro{0};
    // From any thread.
    bool Dipinto(const QString& testo)
    {
        std::lock_guard<std::mutex> l(m_);
        return testi_.contains(testo);
    }
    QString Tutti()
    {
        std::lock_guard<std::mutex> l(m_);
        return testi_.join(QLatin1Char('|'));
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        if (o == dietro_)
            ++finestraDietro;
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->window()->objectName() == QLatin1String("F_LavoroInCorso")) {
            ++avviso;
            if (auto* l = dynamic_cast<ui::Label*>(w); l && !l->Caption().isEmpty()) {
                std::lock_guard<std::mutex> g(m_);
                testi_ << l->Caption();
            }
        }
        return false;
    }

private:
    QWidget* dietro_;
    std::mutex m_;
    QStringList testi_;
};

// A click posted as the window system would deliver it: it waits in the queue
// until the program turns its event loop.
void ClicInCoda(QWidget* w)
{
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    const QPointF g = w->mapToGlobal(p);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton,
                                                   Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton,
                                                   Qt::NoModifier));
}

class LavoroInCorso : public ::testing::Test {
protected:
    void SetUp() override
    {
        dietro.resize(300, 200);
        QObject::connect(&dietro, &QPushButton::clicked, [this] { ++clic; });
        dietro.show();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 200)
            QCoreApplication::processEvents();
    }
    void TearDown() override { ui::Forms::UnloadAll(); }

    QPushButton dietro{QStringLiteral("Registra")};
    int clic = 0;
};

TEST_F(LavoroInCorso, TheNoticeIsPaintedWithItsTextBeforeTheWorkStartsAndGoesWithIt)
{
    Disegni disegni(&dietro);
    {
        const QString testo = QStringLiteral("Ottimizzazione del database in corso...");
        core::LavoroInCorso lavoro(testo);
        // Nothing has run the event loop since the notice was asked for.
        ASSERT_NE(Avviso(), nullptr);
        EXPECT_TRUE(core::LavoroInCorso::Attivo());
        EXPECT_GT(disegni.avviso, 0);
        EXPECT_TRUE(disegni.Dipinto(testo)) << disegni.Tutti().toStdString();
        EXPECT_EQ(Avviso()->Caption(), QStringLiteral("Attendere..."));
    }
    EXPECT_EQ(Avviso(), nullptr);
    EXPECT_FALSE(core::LavoroInCorso::Attivo());
}

// Work on the notice's own thread that counts its steps: the count and a new
// text are painted as it goes, the window behind repaints, and the clicks made
// meanwhile reach no window, then or after; once the notice is gone they do.
TEST_F(LavoroInCorso, CountedWorkRepaintsAsItGoesAndLetsNoClickThrough)
{
    Disegni disegni(&dietro);
    {
        core::LavoroInCorso lavoro(QStringLiteral("Chiusura dell'anno in corso..."));
        const int dietroPrima = disegni.finestraDietro;
        for (int i = 1; i <= 4; ++i) {
            ClicInCoda(&dietro);
            dietro.update();
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            if (i == 3)
                lavoro.Testo(QStringLiteral("Registrazione dei saldi..."));
            lavoro.Avanza(i, 4);
            ASSERT_NE(Etichetta("Label2"), nullptr);
            EXPECT_EQ(Etichetta("Label2")->Caption(), QStringLiteral("%1 di 4 (%2%)").arg(i).arg(i * 25));
        }
        EXPECT_GT(disegni.finestraDietro, dietroPrima);
        EXPECT_TRUE(disegni.Dipinto(QStringLiteral("4 di 4 (100%)")));
        EXPECT_TRUE(disegni.Dipinto(QStringLiteral("Registrazione dei saldi...")));
        ClicInCoda(&dietro);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(clic, 0);
    ClicInCoda(&dietro);
    QCoreApplication::processEvents();
    EXPECT_EQ(clic, 1);
}

// One long step that cannot return to the event loop runs on a thread of its
// own: meanwhile this thread repaints the window behind (the step waits to see
// it painted), shows the count the step gives, and drops the clicks; what the
// step throws comes back to the caller.
TEST_F(LavoroInCorso, WorkApartLeavesTheWindowsPaintedAndGivesBackItsError)
{
    Disegni disegni(&dietro);
    core::LavoroInCorso lavoro(QStringLiteral("Copia dell'archivio in corso..."));
    const int dietroPrima = disegni.finestraDietro;
    std::atomic<bool> dipinta{false};
    Qt::HANDLE filo = nullptr;
    lavoro.InDisparte([&] {
        filo = QThread::currentThreadId();
        QMetaObject::invokeMethod(&dietro, [this] { ClicInCoda(&dietro); dietro.update(); }, Qt::QueuedConnection);
        lavoro.Avanza(1, 3);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000 && !dipinta) {
            dipinta = disegni.finestraDietro > dietroPrima && disegni.Dipinto(QStringLiteral("1 di 3 (33%)"));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    EXPECT_TRUE(dipinta);
    EXPECT_NE(filo, QThread::currentThreadId());
    EXPECT_EQ(clic, 0);

    EXPECT_THROW(lavoro.InDisparte([] { throw std::runtime_error("disco pieno"); }), std::runtime_error);
    ASSERT_NE(Avviso(), nullptr);
}

}  // namespace

// A click on another window of the program while the work runs (the window
// manager raises and activates it, the click itself goes nowhere): the
// notice stays above every window until the work ends, and the window whose
// action started it is the active one again afterwards. Also when the work
// follows a question answered over that window: the window system gives the
// activation back to it only a moment after the question has gone, so that
// no window is active when the notice comes.
TEST_F(LavoroInCorso, TheNoticeStaysAboveAClickedWindowAndTheStartingWindowComesBack)
{
    const auto attiva = [](QWidget* w) { return test::activate(w); };
    for (const bool dopoDomanda : {false, true}) {
        SCOPED_TRACE(dopoDomanda ? "after a question" : "from the window");
        clic = 0;
        QWidget partenza;
        partenza.setWindowTitle(QStringLiteral("Configurazioni"));
        partenza.resize(400, 300);
        partenza.show();
        ASSERT_TRUE(attiva(&partenza));
        if (dopoDomanda) {
            auto* domanda = new QWidget(&partenza, Qt::Dialog);
            domanda->setWindowTitle(QStringLiteral("Ondaris"));
            domanda->show();
            ASSERT_TRUE(attiva(domanda));
            delete domanda;
            QApplication::setActiveWindow(nullptr);
            ASSERT_EQ(QApplication::activeWindow(), nullptr);
        }
        {
            core::LavoroInCorso lavoro(QStringLiteral("Backup dell'archivio in corso..."));
            ASSERT_NE(Avviso(), nullptr);
            EXPECT_TRUE(Avviso()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            dietro.raise();
            dietro.activateWindow();
            ClicInCoda(&dietro);
            lavoro.InDisparte([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
            ASSERT_NE(Avviso(), nullptr);
            EXPECT_TRUE(Avviso()->isVisible());
            EXPECT_TRUE(Avviso()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        }
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 300)
            QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &partenza);
        EXPECT_EQ(clic, 0);
    }
}

// What arrives during the work and goes through QuandoLibero waits for its
// end and then runs once, after the notice has gone; on a free desk it runs
// at once.
TEST_F(LavoroInCorso, WhatArrivesDuringTheWorkRunsOnceAfterIt)
{
    QObject destinatario;
    int eseguite = 0;
    bool avvisoSu = true;
    core::QuandoLibero(&destinatario, "prova", [&] { ++eseguite; });
    EXPECT_EQ(eseguite, 1);
    {
        core::LavoroInCorso lavoro(QStringLiteral("Chiusura dell'anno in corso..."));
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            core::QuandoLibero(&destinatario, "prova", [&] {
                ++eseguite;
                avvisoSu = Avviso() != nullptr || core::LavoroInCorso::Attivo();
            });
        });
        timer.start(5);
        lavoro.InDisparte([] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
        EXPECT_EQ(eseguite, 1);
        EXPECT_EQ(core::RichiesteInAttesa(), 1);
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100)
        QCoreApplication::processEvents();
    EXPECT_EQ(eseguite, 2);
    EXPECT_FALSE(avvisoSu);
    EXPECT_EQ(core::RichiesteInAttesa(), 0);
}

// What the operator must read is kept, each request once and in the order
// asked, also when the object that asked has gone; one asked while an earlier
// one is being shown (a message box turns the event loop) comes after the rest.
TEST_F(LavoroInCorso, MessagesAskedDuringTheWorkRunEachInOrderAfterIt)
{
    QStringList mostrati;
    {
        core::LavoroInCorso lavoro(QStringLiteral("Backup dell'archivio in corso..."));
        auto* finestra = new QObject;
        core::QuandoLibero(finestra, "Avviso", [&] { mostrati << QStringLiteral("sostituito"); });
        core::InOrdineQuandoLibero([&] {
            mostrati << QStringLiteral("primo");
            // Shown: the event loop turns meanwhile, and another message comes.
            QTimer::singleShot(0, [&] { core::InOrdineQuandoLibero([&] { mostrati << QStringLiteral("terzo"); }); });
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < 100)
                QCoreApplication::processEvents();
            mostrati << QStringLiteral("primo chiuso");
        });
        core::QuandoLibero(finestra, "Avviso", [&] { mostrati << QStringLiteral("per la finestra"); });
        core::InOrdineQuandoLibero([&] { mostrati << QStringLiteral("secondo"); });
        delete finestra;
        lavoro.InDisparte([] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); });
        EXPECT_TRUE(mostrati.isEmpty());
        EXPECT_EQ(core::RichiesteInAttesa(), 2);
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300 && mostrati.size() < 4)
        QCoreApplication::processEvents();
    EXPECT_EQ(mostrati, QStringList({QStringLiteral("primo"), QStringLiteral("primo chiuso"), QStringLiteral("secondo"),
                                     QStringLiteral("terzo")}));
    EXPECT_EQ(core::RichiesteInAttesa(), 0);
    // On a free desk with nothing waiting it runs at once.
    core::InOrdineQuandoLibero([&] { mostrati << QStringLiteral("subito"); });
    EXPECT_EQ(mostrati.back(), QStringLiteral("subito"));
}
