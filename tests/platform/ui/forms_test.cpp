// Windows: loading on first use, once per kind; QueryUnload/Unload with
// cancel; activation; geometry in twips.
#include "platform/ui/Ui.h"
#include "support/ui_dialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

using namespace ui;

namespace {
QStringList events;

class F_Prova : public Form {
public:
    F_Prova() : Form("F_Prova")
    {
        SetBorderStyle(vbFixedSingle);
        SetSize(3795, 1350);
        Fine = AddButton("Fine", {120, 120, 945, 345}, "Esci");
        Fine->Click = [this] { Unload(); };
        events << "create";
    }
    int CancelQuery = 0;
    int CancelUnload = 0;
    int LastMode = -1;
    CommandButton* Fine;

protected:
    void Form_Load() override { events << "Load"; }
    void Form_Activate() override { events << "Activate"; }
    void Form_Deactivate() override { events << "Deactivate"; }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override
    {
        events << "QueryUnload";
        LastMode = UnloadMode;
        Cancel = CancelQuery;
    }
    void Form_Unload(int& Cancel) override
    {
        events << "Unload";
        Cancel = CancelUnload;
    }
};

class F_Altra : public Form {
public:
    F_Altra() : Form("F_Altra") {}

protected:
    void Form_Activate() override { events << "Altra.Activate"; }
    void Form_Deactivate() override { events << "Altra.Deactivate"; }
};

struct FormsTest : ::testing::Test {
    void SetUp() override { events.clear(); }
    void TearDown() override { Forms::UnloadAll(); }
};
}  // namespace

TEST_F(FormsTest, LoadedOnFirstTouchOncePerKindAndDestroyedWhenUnloaded)
{
    EXPECT_FALSE(Forms::IsLoaded<F_Prova>());
    F_Prova& a = Forms::get<F_Prova>();  // touching loads it, without showing it
    EXPECT_EQ(events, QStringList({"create", "Load"}));
    EXPECT_FALSE(a.isVisible());
    EXPECT_EQ(&Forms::get<F_Prova>(), &a);
    EXPECT_EQ(Forms::byName("f_prova"), &a);
    a.Show();
    a.Show();  // shown again: no second load, no second activation
    EXPECT_EQ(events, QStringList({"create", "Load", "Activate"}));

    QPointer<F_Prova> gone(&a);
    a.Fine->click();  // Unload from its own handler
    EXPECT_EQ(events.mid(3), QStringList({"QueryUnload", "Unload"}));
    EXPECT_EQ(a.LastMode, vbFormCode);
    EXPECT_FALSE(Forms::IsLoaded<F_Prova>());
    EXPECT_FALSE(a.isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());

    events.clear();
    F_Prova& b = Forms::get<F_Prova>();  // a new window, from its initial state
    EXPECT_EQ(events, QStringList({"create", "Load"}));
    EXPECT_TRUE(b.IsLoaded());
}

TEST_F(FormsTest, QueryUnloadOrUnloadCancelKeepsTheWindow)
{
    F_Prova& f = Forms::get<F_Prova>();
    f.Show();
    f.CancelQuery = 1;
    EXPECT_FALSE(Forms::Unload<F_Prova>());
    EXPECT_TRUE(f.isVisible());
    f.CancelQuery = 0;
    f.CancelUnload = 1;
    EXPECT_FALSE(Unload(f));
    EXPECT_TRUE(Forms::IsLoaded<F_Prova>());
    EXPECT_EQ(events.count("QueryUnload"), 2);
    EXPECT_EQ(events.count("Unload"), 1);  // the first cancel stopped before Unload

    // The close box asks with mode vbFormControlMenu.
    f.CancelUnload = 0;
    f.CancelQuery = 1;
    f.close();
    EXPECT_EQ(f.LastMode, vbFormControlMenu);
    EXPECT_TRUE(f.isVisible());
    f.CancelQuery = 0;
    f.close();
    EXPECT_FALSE(Forms::IsLoaded<F_Prova>());
}

TEST_F(FormsTest, ActivationOnlyWhenComingFromAnotherWindowOfTheProgram)
{
    TestDialogs d;
    F_Prova& p = Forms::get<F_Prova>();
    F_Altra& a = Forms::get<F_Altra>();
    p.Show();
    a.Show();
    EXPECT_EQ(events, QStringList({"create", "Load", "Activate", "Deactivate", "Altra.Activate"}));
    events.clear();
    d.Answer(vbOK);
    MsgBox("Procedura Terminata");  // a message box is no window change
    QEvent act(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&a, &act);  // back from the box, or from another program
    EXPECT_TRUE(events.isEmpty());
    QCoreApplication::sendEvent(&p, &act);
    EXPECT_EQ(events, QStringList({"Altra.Deactivate", "Activate"}));

    // After a modal window closes, its caller is activated again.
    events.clear();
    d.Drive([](QWidget* w) { static_cast<Form*>(w)->Hide(); });
    Forms::get<F_Altra>().Show(vbModal);
    // (a window that is hidden or unloaded raises no Deactivate)
    EXPECT_EQ(events, QStringList({"Deactivate", "Altra.Activate", "Activate"}));
}

TEST_F(FormsTest, OuterSizeInTwipsAndCentring)
{
    F_Prova& f = Forms::get<F_Prova>();
    EXPECT_NEAR(f.Width(), 3795, 15);
    EXPECT_NEAR(f.Height(), 1350, 15);
    // The title bar and the borders take their part of the outer size: the
    // inside is what is left of it.
    EXPECT_NEAR(f.ScaleWidth(), 3795 - 6 * 15, 15);
    EXPECT_NEAR(f.ScaleHeight(), 1350 - 29 * 15, 15);
    // The inside keeps its size through a change of border; the outer size follows.
    f.SetClientSize(3000, 900);
    f.SetBorderStyle(vbSizable);
    EXPECT_NEAR(f.ScaleWidth(), 3000, 15);
    EXPECT_NEAR(f.ScaleHeight(), 900, 15);
    EXPECT_NEAR(f.Width(), 3000 + 8 * 15, 15);
    EXPECT_NEAR(f.Height(), 900 + 31 * 15, 15);
    f.SetBorderStyle(vbFixedSingle);
    f.SetSize(3795, 1350);
    f.CenterOnScreen(-200);
    EXPECT_NEAR(f.Left(), (Screen::Width() - f.Width()) / 2, 15);
    EXPECT_NEAR(f.Top(), (Screen::Height() - f.Height()) / 2 - 200, 15);
    // An offset that would push the title bar above the screen stops at its top,
    // and a window taller than the screen begins at the top.
    f.CenterOnScreen(-Screen::Height());
    EXPECT_DOUBLE_EQ(f.Top(), 0);
    f.SetHeight(Screen::Height() + 1500);
    f.CenterOnScreen(0);
    EXPECT_DOUBLE_EQ(f.Top(), 0);
    EXPECT_GE(f.Left(), 0);
    f.SetHeight(1350);
    // Left and Top are the frame's: a move puts the title bar's corner there.
    f.Move(300, 450);
    EXPECT_EQ(f.pos(), QPoint(20, 30));
    // A change of the title bar's buttons keeps the frame where it was.
    f.SetMinButton(true);
    EXPECT_EQ(f.pos(), QPoint(20, 30));
    EXPECT_NEAR(f.Top(), 450, 15);
    // A picture asked for by name and not found is noted for the window tests.
    ClearMissingPictures();
    EXPECT_FALSE(f.Fine->SetPicture(QStringLiteral("nessuna-immagine.bmp")));
    EXPECT_EQ(MissingPictures(), QStringList({QStringLiteral("nessuna-immagine.bmp")}));
    // Controls sit in the inside area; a menu bar pushes the inside down.
    EXPECT_DOUBLE_EQ(f.Fine->Left(), 120);
    EXPECT_DOUBLE_EQ(f.Fine->Top(), 120);
    const double before = f.ScaleHeight();
    f.AddMenu("mFile", "&File");
    EXPECT_LT(f.ScaleHeight(), before);
    EXPECT_DOUBLE_EQ(f.Fine->Top(), 120);
}
