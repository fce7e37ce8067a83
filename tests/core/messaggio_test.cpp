// The timed message window, driven headless through its controls.
#include "core/Finestre.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "core/Stampanti.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Runtime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

namespace {

// Opens messages with MostraMessaggio, looks up the resulting window by its type, then reads or
// clicks its controls. Timers and closing need a running event loop, which the tests turn by hand:
// each check that a window has gone comes after a call to pompa. Where a call opens a modal window
// or a dialog, the reply is queued in a ScriptedDialogs object first, since the test gets control
// back only once the dialog is over.
void pompa(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A null result means no such window is loaded, which is how the tests recognise a closed one.
MessaggioBox* finestra() { return ui::Forms::find<MessaggioBox>(); }

// Some tests end with a window still open, such as the InputBox one. Unloading all forms here
// keeps finestra() in the next test from finding it.
class Messaggio : public ::testing::Test {
protected:
    void TearDown() override { ui::Forms::UnloadAll(); }
};

}  // namespace

TEST_F(Messaggio, ConfirmationClosesAbout600msAfterItBecameActive)
{
    MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
    MessaggioBox* m = finestra();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->Visible());
    EXPECT_EQ(m->Scritta->Text(), QStringLiteral("Operazione Effettuata!"));
    EXPECT_EQ(m->Caption(), QStringLiteral("Ondaris"));
    EXPECT_TRUE(m->Immagineok->Visible());
    EXPECT_DOUBLE_EQ(m->Immagineok->Left(), 120);
    EXPECT_DOUBLE_EQ(m->Immagineok->Top(), 360);
    EXPECT_DOUBLE_EQ(m->Scritta->Top(), 480);
    // Centred (the window frame added on showing moves the inside by a few pixels).
    EXPECT_NEAR(m->Left(), (ui::Screen::Width() - m->Width()) / 2, 60);
    EXPECT_NEAR(m->Top(), (ui::Screen::Height() - m->Height()) / 2, 60);
    // At about 450 ms the 600 ms window must still exist. The next 600 ms bring the total to about
    // 1050 ms, well past its end, so a slow machine has some margin.
    pompa(450);
    ASSERT_NE(finestra(), nullptr);
    pompa(600);
    EXPECT_EQ(finestra(), nullptr);

    MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
    finestra()->Scritta->fireClick();  // a click closes it earlier
    pompa(10);
    EXPECT_EQ(finestra(), nullptr);
}

TEST_F(Messaggio, LooksAndWhatClosesThem)
{
    MostraMessaggio(QStringLiteral("Informazione"), QStringLiteral("Backup in corso attendere ..."), 0, 0);
    MessaggioBox* m = finestra();
    EXPECT_EQ(m->Frame1->BackColor(), 0x00C0FFFF);
    EXPECT_EQ(m->Scritta->BackColor(), 0x00C0FFFF);
    EXPECT_TRUE(m->ImmagineInformazione->Visible());
    EXPECT_FALSE(m->Immagineok->Visible());
    // A click on the picture is ignored, while the same click on the text closes the window.
    m->ImmagineInformazione->fireClick();
    pompa(700);  // neither the click nor a duration of 0 closes it
    ASSERT_EQ(finestra(), m);
    m->Scritta->fireClick();
    pompa(10);
    EXPECT_EQ(finestra(), nullptr);

    // The type is matched with its capital letter: "conferma" gets no picture, and the text sits
    // at 210 instead of the 480 used for "Conferma".
    MostraMessaggio(QStringLiteral("conferma"), QStringLiteral("x"), 600, 0);
    // Every new message needs a new lookup, because the old pointer belongs to the earlier window.
    m = finestra();
    for (ui::Image* i : {m->Immagineok, m->ImmagineInformazione, m->ImmagineErrore, m->ImmagineDomanda,
                         m->ImmagineAttenzione})
        EXPECT_FALSE(i->Visible());
    EXPECT_DOUBLE_EQ(m->Scritta->Top(), 210);

    // The beep counter keeps running across messages, so only the difference of one is compared.
    const int beep = ui::BeepCount();
    MostraMessaggio(QStringLiteral("Errore"), QStringLiteral("y"), 600, 0);
    m = finestra();
    EXPECT_EQ(ui::BeepCount(), beep + 1);
    EXPECT_DOUBLE_EQ(m->Scritta->Top(), 240);
    EXPECT_DOUBLE_EQ(m->Scritta->Height(), 735);
    EXPECT_EQ(m->Frame1->BackColor(), 0x00C8D0D4);  // a fresh window, not the earlier look
    EXPECT_TRUE(m->ImmagineErrore->Visible());

    // Each button closes the window, so trying all three takes three windows. With a duration of 0
    // no timer can close them in place of the click.
    for (int k = 0; k < 3; ++k) {
        MostraMessaggio(QStringLiteral("Domanda"), QStringLiteral("?"), 0, 0);
        m = finestra();
        ui::CommandButton* b[] = {m->Si, m->No, m->Annulla};
        for (auto* x : b)
            EXPECT_TRUE(x->Visible());
        EXPECT_DOUBLE_EQ(m->Si->Top(), 960);
        b[k]->fireClick();
        pompa(10);
        EXPECT_EQ(finestra(), nullptr);
    }

    MostraMessaggio(QStringLiteral("InputBox"), QStringLiteral("z"), 0, 0);
    m = finestra();
    EXPECT_TRUE(m->CampoInput->Visible());
    EXPECT_DOUBLE_EQ(m->Ok->Top(), 960);
    EXPECT_DOUBLE_EQ(m->Scritta->Left(), 120);
}

TEST_F(Messaggio, ModalReturnsOnlyAfterTheWindowClosed)
{
    // Any text handed to this callback becomes a test failure.
    ui::ScriptedDialogs d([](const QString& e) { ADD_FAILURE() << e.toStdString(); });
    bool visto = false;
    // Has to be registered before the modal call below, which does not return while the window is
    // open. The function runs inside that call, and its 700 ms outlast the window's 600 ms timer.
    d.Drive(
        [&](QWidget* w) {
            auto* m = static_cast<MessaggioBox*>(w);
            visto = m->Visible() && m->Scritta->Text() == QStringLiteral("Importazione Effettuata!") &&
                    m->Immagineok->Visible();
            pompa(700);  // its own timer closes it
        },
        QStringLiteral("MessaggioBox"));
    // The last argument, 1, makes the call modal; with 0, as in the other tests, it returns at
    // once and leaves the window open.
    MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Importazione Effettuata!"), 600, 1);
    // Stays false if the driving function never ran, so this also proves that the window was
    // shown.
    EXPECT_TRUE(visto);
    pompa(10);
    EXPECT_EQ(finestra(), nullptr);
    EXPECT_EQ(d.Pending(), 0);
}

TEST_F(Messaggio, ControllaDataReportsAWrongDateAndKeepsTheText)
{
    ui::ScriptedDialogs d([](const QString& e) { ADD_FAILURE() << e.toStdString(); });
    QString campo = QStringLiteral("311224");
    // Six digits are split as day, month and year, and 24 becomes 2024. The completed text is both
    // returned and written back into the argument.
    EXPECT_EQ(ControllaData(campo), QStringLiteral("31/12/2024"));
    EXPECT_EQ(campo, QStringLiteral("31/12/2024"));
    campo.clear();
    EXPECT_EQ(ControllaData(campo), QString());
    // Neither a valid date nor an empty field may open a dialog.
    EXPECT_TRUE(d.Requests().empty());
    // One answer for each of the two wrong dates below.
    d.Answer(ui::vbOK, QStringLiteral("La data non è corretta")).Answer(ui::vbOK, QStringLiteral("La data non è corretta"));
    campo = QStringLiteral("999999");
    // The slashes are added even though 99/99/99 is no date, but the year keeps its two digits.
    EXPECT_EQ(ControllaData(campo), QStringLiteral("99/99/99"));
    EXPECT_EQ(d.Last().title, QStringLiteral("DATA"));
    EXPECT_EQ(d.Last().icon, ui::vbCritical);
    campo = QStringLiteral("31/02/2024");
    ControllaData(campo);
    EXPECT_EQ(campo, QStringLiteral("31/02/2024"));
}

TEST_F(Messaggio, APdfPrintAsksForItsFileInTheDocumentsFolder)
{
    QTemporaryDir home;
    sys::SetHomeRoot(home.path());
    ui::ScriptedDialogs d([](const QString& e) { ADD_FAILURE() << e.toStdString(); });
    // Replies are used in order: the first call gets a name without extension, to which ".pdf" is
    // added, and the second is cancelled and returns an empty string.
    d.ChooseFile(home.filePath(QStringLiteral("Documents/Elenco"))).CancelFile();
    EXPECT_EQ(ScegliFilePdf(QStringLiteral("Elenco.pdf")), home.filePath(QStringLiteral("Documents/Elenco.pdf")));
    EXPECT_EQ(d.Requests()[0].initDir, sys::DocumentsFolder());
    EXPECT_EQ(d.Requests()[0].defaultText, QStringLiteral("Elenco.pdf"));
    EXPECT_EQ(ScegliFilePdf(QStringLiteral("Elenco.pdf")), QString());
    // The home root outlives this test, so it must not keep pointing at the temporary folder.
    sys::SetHomeRoot(QString());
}
