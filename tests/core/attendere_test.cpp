// The busy notice and the diagnostic question, with the program's own
// environment of the error routine.
#include "core/Attendere.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/QuandoLibero.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Runtime.h"
#include "support/ui_input.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QPointer>
#include <QPushButton>
#include <QCoreApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace core;

namespace {

void pompa(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class Notifica : public ::testing::Test {
protected:
    void SetUp() override
    {
        AzzeraValoriGlobali();
        ImpostaAmbienteErrori(AmbienteErroriPredefinito());
    }
    void TearDown() override
    {
        ui::Forms::UnloadAll();
        ImpostaAmbienteErrori(AmbienteErroriPredefinito());
        AzzeraValoriGlobali();
    }
};

void premi(QWidget* w)
{
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    const QPointF g = w->mapToGlobal(p);
    QMouseEvent giu(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent su(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &giu);
    QCoreApplication::sendEvent(w, &su);
}

}  // namespace

TEST_F(Notifica, ShowsTheCountAndClosesAfter222msWithoutRetries)
{
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(GestioneErrore(3260, QStringLiteral("bloccato")));
    EXPECT_GE(t.elapsed(), 30);
    // Held weakly: the notice closes (and is deleted) by itself.
    QPointer<Attendere> a = ui::Forms::find<Attendere>();
    ASSERT_FALSE(a.isNull());
    EXPECT_TRUE(a->Visible());
    EXPECT_EQ(a->Caption(), QStringLiteral("Avviso dal Database"));
    EXPECT_EQ(a->Label1->Caption(), QStringLiteral("Attendere... Database Occupato"));
    // Its first rewrite, 100 ms after it was loaded, before it closes.
    QElapsedTimer riscritta;
    riscritta.start();
    while (a && a->Label1->Caption() == QStringLiteral("Attendere... Database Occupato") && riscritta.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(a->Label1->Caption(), QStringLiteral("Attendere... Database Occupato  //1//"));
    // Retries within 222 ms keep it up.
    for (int i = 0; i < 4; ++i) {
        pompa(120);
        EXPECT_TRUE(GestioneErrore(3356, QString()));
        ASSERT_NE(ui::Forms::find<Attendere>(), nullptr);
    }
    pompa(150);
    EXPECT_NE(ui::Forms::find<Attendere>(), nullptr);
    pompa(500);
    EXPECT_EQ(ui::Forms::find<Attendere>(), nullptr);
}

TEST_F(Notifica, ClicksDuringABusyRetryReachNoWindow)
{
    QPushButton bottone(QStringLiteral("Registra"));
    bottone.show();
    int clic = 0;
    QObject::connect(&bottone, &QPushButton::clicked, [&] { ++clic; });
    AmbienteErrori a = AmbienteErroriPredefinito();
    a.attendi = [&](double) { premi(&bottone); };
    ImpostaAmbienteErrori(a);
    EXPECT_TRUE(GestioneErrore(3260, QString()));
    EXPECT_EQ(clic, 0);
    premi(&bottone);
    EXPECT_EQ(clic, 1);
}

// Another window of the program clicked during a busy wait (the window
// manager raises and activates it, the click itself goes nowhere): the notice
// stays above every window, never taking the activation, and once the wait
// has ended the window whose statement waited is the active one again.
TEST_F(Notifica, TheBusyNoticeStaysAboveAClickedWindowAndTheWaitingWindowComesBack)
{
    const auto attiva = [](QWidget* w) { return test::activate(w); };
    QWidget mappa;
    mappa.setWindowTitle(QStringLiteral("Mappa"));
    mappa.resize(800, 600);
    mappa.show();
    QWidget ingressi;
    ingressi.setWindowTitle(QStringLiteral("Ingressi"));
    ingressi.resize(400, 300);
    ingressi.show();
    ASSERT_TRUE(attiva(&ingressi));

    int pause = 0, sopra = 0, attivazionePersa = 0;
    AmbienteErrori a = AmbienteErroriPredefinito();
    a.attendi = [&](double secondi) {
        ++pause;
        const Attendere* n = ui::Forms::find<Attendere>();
        if (n && n->isVisible() && n->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            ++sopra;
        // (The offscreen platform activates every window shown: only what
        // follows the click tells.)
        if (pause > 2 && QApplication::activeWindow() != &mappa)
            ++attivazionePersa;
        if (pause == 2) {
            mappa.raise();
            attiva(&mappa);
        }
        Attendi(secondi);
    };
    ImpostaAmbienteErrori(a);
    int volte = 0;
    EXPECT_TRUE(Esegui([&] {
        if (++volte < 5)
            throw db::DbError(db::err::Locked, QStringLiteral("bloccato"));
    }));
    EXPECT_EQ(pause, 4);
    EXPECT_EQ(sopra, 4);
    EXPECT_EQ(attivazionePersa, 0);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 && (DeskOccupato() || QApplication::activeWindow() != &ingressi))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(DeskOccupato());
    EXPECT_EQ(QApplication::activeWindow(), &ingressi);
}

// The window the action opens once its statement has waited (the entries
// window, read while another computer held the archive) stays in front,
// though the busy wait ends after it is shown.
TEST_F(Notifica, AWindowOpenedAfterTheWaitStaysInFront)
{
    QWidget mappa;
    mappa.setWindowTitle(QStringLiteral("Mappa"));
    mappa.show();
    ASSERT_TRUE(test::activate(&mappa));
    int volte = 0;
    EXPECT_TRUE(Esegui([&] {
        if (++volte < 3)
            throw db::DbError(db::err::Locked, QStringLiteral("bloccato"));
    }));
    ASSERT_TRUE(DeskOccupato());  // until the notice has gone
    QWidget ingressi;
    ingressi.setWindowTitle(QStringLiteral("Ingressi"));
    ingressi.show();
    ASSERT_TRUE(test::activate(&ingressi));
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 && DeskOccupato())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    pompa(100);
    EXPECT_FALSE(DeskOccupato());
    EXPECT_EQ(QApplication::activeWindow(), &ingressi);
}

// A read of this desk that runs long (another desk is indexing what it scans)
// is a busy wait too: after a second the busy notice is up, in front and
// painted while the statement still runs, no timer runs a handler meanwhile
// (it could use the connection in the middle of its step), and once the read
// has ended the notice goes and the timers run again. A short read shows nothing.
TEST_F(Notifica, AReadThatRunsLongShowsTheBusyNoticeUntilItEnds)
{
    QTemporaryDir dir;
    db::Database d = db::Database::Create(dir.filePath(QStringLiteral("a.mdb")));
    struct Stato {
        int chiamate = 0;
        int conAvviso = 0;  // calls made while the notice was up in front and the desk busy
    } stato;
    // Sleeps a quarter of a second at every 20,000th row, inside the step.
    sqlite3_create_function(
        d.handle(), "rallenta", 1, SQLITE_UTF8, &stato,
        [](sqlite3_context* c, int, sqlite3_value** v) {
            auto* s = static_cast<Stato*>(sqlite3_user_data(c));
            if (sqlite3_value_int64(v[0]) % 20000 == 0) {
                ++s->chiamate;
                const Attendere* a = ui::Forms::find<Attendere>();
                if (a && a->isVisible() && a->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && DeskOccupato())
                    ++s->conAvviso;
                QThread::msleep(250);
            }
            sqlite3_result_int(c, 1);
        },
        nullptr, nullptr);
    int scatti = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++scatti; });
    timer.start(5);
    pompa(50);
    const int scattiPrima = scatti;
    ASSERT_GT(scattiPrima, 0);
    QElapsedTimer durata;
    durata.start();
    db::Recordset rs = d.OpenRecordset(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
        "SELECT count(*) FROM n WHERE rallenta(i)"));
    EXPECT_EQ(rs.Fields(0).toInt(), 200000);
    ASSERT_GE(durata.elapsed(), 2000);
    EXPECT_EQ(stato.chiamate, 10);
    // The calls past the first second (one more allowed for a slow start).
    EXPECT_GE(stato.conAvviso, 4);
    EXPECT_EQ(scatti, scattiPrima);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 100 || (t.elapsed() < 3000 && (DeskOccupato() || ui::Forms::find<Attendere>())))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_FALSE(DeskOccupato());
    EXPECT_EQ(ui::Forms::find<Attendere>(), nullptr);
    EXPECT_GT(scatti, scattiPrima);

    d.OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    EXPECT_EQ(ui::Forms::find<Attendere>(), nullptr);
    EXPECT_FALSE(DeskOccupato());
}

TEST_F(Notifica, TheDiagnosticQuestion)
{
    ui::ScriptedDialogs d([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
    AbilitaDiagnosticaErrori = true;
    const QString testo = QStringLiteral(
        "  -- Messaggi di Errore Attivo (in Config->Utility) --  \r\r3021 Nessun record corrente.\rRipetere Stessa "
        "Istruzione ?");
    d.Answer(ui::vbOK, testo).Answer(ui::vbCancel, testo);
    EXPECT_TRUE(GestioneErrore(3021, QStringLiteral("Nessun record corrente.")));
    EXPECT_FALSE(GestioneErrore(3021, QStringLiteral("Nessun record corrente.")));
    ASSERT_EQ(d.Requests().size(), 2u);
    EXPECT_EQ(d.Last().icon, ui::vbCritical);
    EXPECT_EQ(d.Last().buttons, ui::vbOKCancel);
    EXPECT_EQ(d.Last().title, QStringLiteral("Ondaris"));
    EXPECT_EQ(ContatoreErrori, 2);
}
