// The entries window opened while another computer holds the archive past
// every retry: what the operator clicks and types while the desk waits (the
// busy notice up, the reads refused) is dropped, never run afterwards.
#include "ArchivioIngressi.h"

#include "core/Attendere.h"
#include "core/Errori.h"
#include "core/QuandoLibero.h"
#include "entries/F_Ingressi.h"
#include "support/ui_input.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <thread>
#include <functional>
#include <utility>
#include <vector>

using namespace entries;
using prova::S;

namespace {

// Clicks in the middle of two widgets and an Escape to the window, made
// ready here and posted by another thread as the window system hands them
// over (they wait in the queue until the program turns its loop).
class Operatore {
public:
    Operatore(QWidget* finestra, QWidget* a, QWidget* b, int volte)
    {
        for (int i = 0; i < volte; ++i) {
            for (QWidget* w : {a, b}) {
                const QPointF p(w->width() / 2.0, w->height() / 2.0);
                const QPointF g = w->mapToGlobal(p);
                eventi_.push_back({w, new QMouseEvent(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton,
                                                      Qt::NoModifier)});
                eventi_.push_back({w, new QMouseEvent(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton,
                                                      Qt::NoModifier)});
            }
            eventi_.push_back({finestra, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)});
        }
    }
    ~Operatore()
    {
        for (size_t i = posto_; i < eventi_.size(); ++i)
            delete eventi_[i].second;
    }
    // One click on each widget and an Escape; false once all are posted. From any thread.
    bool UnGiro()
    {
        for (int k = 0; k < 5 && posto_ < eventi_.size(); ++k, ++posto_)
            QCoreApplication::postEvent(eventi_[posto_].first, eventi_[posto_].second);
        return posto_ < eventi_.size();
    }

private:
    std::vector<std::pair<QObject*, QEvent*>> eventi_;
    std::atomic<size_t> posto_{0};
};

class AttesaOccupato : public prova::FinestraIngressi {
protected:
    void SetUp() override
    {
        prova::FinestraIngressi::SetUp();
        // The program's own busy wait (its notice, its pauses pumping the
        // window messages), shortened.
        core::ImpostaAmbienteErrori(core::AmbienteErroriPredefinito());
        core::ImpostaAttesaOccupato(0.4);
    }
    void TearDown() override
    {
        core::ImpostaAttesaOccupato(core::AttesaOccupatoPredefinita);
        prova::FinestraIngressi::TearDown();
    }
};

}  // namespace

TEST_F(AttesaOccupato, ClicksAndKeysDuringTheWaitsAreDropped)
{
    AggiungiIngresso(1, QDate(2025, 7, 3), S("Adulto"), 8, 1, QTime(9, 0));
    F_Ingressi& f = ui::Forms::get<F_Ingressi>();
    // A window behind, as the main window is, with a button that opens another.
    QPushButton dietro(S("Prenotazioni"));
    dietro.resize(300, 200);
    dietro.show();
    int premuti = 0;
    QObject::connect(&dietro, &QPushButton::pressed, [&] { ++premuti; });
    Eventi();
    // The window's own "Fine" (which closes it) and the button behind.
    Operatore mani(&f, f.Fine->widget(), &dietro, 3000);

    // Another computer holds the archive.
    db::Database altro = Apri();
    altro.Execute(S("BEGIN EXCLUSIVE"));

    // The operator clicks "Fine" and the window behind and presses Escape,
    // over and over, from the first busy notice until the notice has gone.
    std::atomic<bool> clicca{false}, basta{false};
    std::atomic<int> clic{0}, giri{0};
    std::thread operatore([&] {
        while (!basta) {
            if (clicca && mani.UnGiro())
                ++clic;
            ++giri;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    auto smetti = [&] {
        clicca = false;
        const int g = giri;
        while (giri < g + 2)
            std::this_thread::yield();
    };
    core::AmbienteErrori a = core::AmbienteErroriPredefinito();
    a.mostraAttendere = [&] {
        clicca = true;
        core::RiavviaAttendere();
    };
    core::ImpostaAmbienteErrori(a);

    // The window tells why its lists are empty.
    dialoghi->Answer(ui::vbOK, S("Attenzione, non è stato possibile leggere dall'archivio gli elenchi della finestra (gli "
                                 "ingressi e il listino della DESCRIZIONE): saranno letti di nuovo appena l'archivio "
                                 "risponde.\r\n(Impossibile aggiornare. Attualmente bloccato da un altro utente.)"));
    f.Show();
    altro.Execute(S("ROLLBACK"));
    altro.Close();
    // The clicks stop as the busy notice goes (the moment it hides).
    struct AllaChiusura : QObject {
        std::function<void()> fatto;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Hide && o->objectName() == QLatin1String("Attendere") && fatto)
                std::exchange(fatto, nullptr)();
            return false;
        }
    } allaChiusura;
    allaChiusura.fatto = smetti;
    qApp->installEventFilter(&allaChiusura);
    if (!ui::Forms::find<core::Attendere>() || !ui::Forms::find<core::Attendere>()->isVisible())
        std::exchange(allaChiusura.fatto, nullptr)();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 && (core::DeskOccupato() || clicca))
        QCoreApplication::processEvents();
    qApp->removeEventFilter(&allaChiusura);
    smetti();
    basta = true;
    operatore.join();
    Eventi();
    ASSERT_GT(clic, 20);
    EXPECT_FALSE(core::DeskOccupato());
    EXPECT_EQ(premuti, 0);
    ASSERT_TRUE(ui::Forms::IsLoaded<F_Ingressi>());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(dialoghi->Pending(), 0);
    EXPECT_EQ(dialoghi->Requests().size(), 1u) << dialoghi->Texts().join(S(" | ")).toStdString();

    // Once the desk is free, a click acts again.
    test::click(f.Fine->widget());
    Eventi();
    EXPECT_FALSE(ui::Forms::IsLoaded<F_Ingressi>());
}
