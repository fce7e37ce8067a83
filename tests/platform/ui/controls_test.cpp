// Controls: the toolkit's event semantics (Change and Click on code writes,
// replaced and discarded keys, deferred focus events), combos and lists,
// option groups, frames, menus, tabs, timers and control arrays.
#include "support/ui_input.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Appearance.h"
#include "support/ui_dialogs.h"
#include "support/testi_disegnati.h"

#include <QCalendarWidget>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace ui;

namespace {
class F_Controlli : public Form {
public:
    F_Controlli() : Form("F_Controlli")
    {
        SetSize(9000, 6000);
        Text1 = AddTextBox("Text1", {120, 120, 1500, 315});
        Command1 = AddButton("Command1", {1800, 120, 1200, 375}, "Registra");
        Check1 = AddCheckBox("Check1", {120, 600, 1500, 255}, "Saldato");
        Combo1 = AddComboBox("Combo1", {120, 960, 2000, 315});
        Combo2 = AddComboBox("Combo2", {2400, 960, 2000, 315}, {}, {.style = vbComboDropdownList});
        Frame1 = AddFrame("Frame1", {120, 1440, 3000, 1200}, "Contratto");
        Option1 = AddOptionButton("Option1", {120, 240, 1200, 255}, "A4", {.in = Frame1});
        Option2 = AddOptionButton("Option2", {120, 600, 1200, 255}, "A5", {.in = Frame1});
        List1 = AddListBox("List1", {3300, 1440, 2000, 1200});
        Label1 = AddLabel("Label1", {660, 210, 3015, 735}, "", {.in = Frame1, .font = "Arial", .size = 9, .bold = true, .back = 0xC8D0D4, .align = vbCenter});
    }
    TextBox* Text1;
    CommandButton* Command1;
    CheckBox* Check1;
    ComboBox* Combo1;
    ComboBox* Combo2;
    Frame* Frame1;
    OptionButton* Option1;
    OptionButton* Option2;
    ListBox* List1;
    Label* Label1;
};

struct ControlsTest : ::testing::Test {
    void SetUp() override
    {
        f = &Forms::get<F_Controlli>();
        f->Show();
        QApplication::setActiveWindow(f);
        DoEvents();
    }
    void TearDown() override { Forms::UnloadAll(); }
    F_Controlli* f = nullptr;
    QStringList log;
};
}  // namespace

TEST_F(ControlsTest, NamedControlsAtTheirTwipGeometry)
{
    EXPECT_EQ(f->Ctl<TextBox>("text1"), f->Text1);  // names ignore case
    EXPECT_EQ(f->Ctl<CommandButton>("Text1"), nullptr);  // another kind
    EXPECT_EQ(f->Text1->objectName(), "Text1");
    EXPECT_EQ(f->Label1->parentWidget(), f->Frame1);
    EXPECT_DOUBLE_EQ(f->Label1->Left(), 660);
    EXPECT_DOUBLE_EQ(f->Label1->Top(), 210);
    EXPECT_DOUBLE_EQ(f->Label1->Width(), 3015);
    EXPECT_DOUBLE_EQ(f->Label1->Height(), 735);
    EXPECT_EQ(f->Label1->geometry(), QRect(44, 14, 201, 49));
    EXPECT_EQ(f->Label1->BackColor(), 0xC8D0D4);
    EXPECT_EQ(f->Label1->palette().color(QPalette::Window), QColor(0xD4, 0xD0, 0xC8));
    EXPECT_TRUE(f->Label1->FontBold());
    EXPECT_EQ(f->Label1->FontName(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(f->Label1->FontSize(), 9);
    f->Label1->Move(30, 45, 150);
    EXPECT_DOUBLE_EQ(f->Label1->Left(), 30);
    EXPECT_DOUBLE_EQ(f->Label1->Width(), 150);
    EXPECT_DOUBLE_EQ(f->Label1->Height(), 735);
    // A caption keeps its CR; the label shows it as a line break.
    f->Label1->SetCaption("Saldata\rRiga 2 && fine");
    EXPECT_EQ(f->Label1->Caption(), "Saldata\rRiga 2 && fine");
    EXPECT_EQ(f->Label1->text(), "Saldata\nRiga 2 & fine");
}

TEST_F(ControlsTest, ChangeAndClickAlsoOnCodeWrites)
{
    int changes = 0, clicks = 0;
    f->Text1->Change = [&] { ++changes; };
    f->Text1->SetText("abc");
    f->Text1->SetText("abc");  // no change, no event
    test::type(f->Text1, "d");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(f->Text1->Text(), "abcd");

    f->Check1->Click = [&] { ++clicks; };
    f->Check1->SetValue(vbChecked);
    f->Check1->SetValue(vbChecked);
    EXPECT_EQ(clicks, 1);
    f->Check1->SetValue(vbGrayed);
    EXPECT_EQ(f->Check1->Value(), vbGrayed);
    f->Check1->SetValue(7);  // not a value of a check box: unticked
    EXPECT_EQ(f->Check1->Value(), vbUnchecked);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, CheckBoxMouseUpComesAfterTheValueChanged)
{
    QStringList seen;
    f->Check1->Click = [&] { seen << QString("Click %1").arg(f->Check1->Value()); };
    f->Check1->MouseUp = [&](int b, int, double, double) { seen << QString("MouseUp %1 %2").arg(b).arg(f->Check1->Value()); };
    test::click(f->Check1, QPoint(6, 8));
    EXPECT_EQ(seen, QStringList({"Click 1", "MouseUp 1 1"}));
    // The keyboard toggles it too, without MouseUp.
    seen.clear();
    test::key(f->Check1, Qt::Key_Space, " ");
    EXPECT_EQ(seen, QStringList({"Click 0"}));
}

TEST_F(ControlsTest, CheckBoxesAndOptionsTakeAClickAnywhereInTheirRectangle)
{
    // As wide as the window lays them out, with a short caption: a click right
    // of the caption, and one on the caption, tick and untick.
    CheckBox* c = f->AddCheckBox("InCorso", {120, 2800, 2220, 255}, "In Corso");
    OptionButton* o = f->AddOptionButton("Option3", {120, 840, 2220, 255}, "A3", {.in = f->Frame1});
    DoEvents();
    int ups = 0;
    c->MouseUp = [&](int, int, double, double) { ++ups; };
    const QPoint destra(c->width() - 4, c->height() / 2);
    test::userClick(c, destra);
    EXPECT_EQ(c->Value(), vbChecked);
    test::userClick(c, QPoint(c->width() / 4, c->height() / 2));
    EXPECT_EQ(c->Value(), vbUnchecked);
    EXPECT_EQ(ups, 2);
    f->Option1->SetValue(true);
    test::userClick(o, QPoint(o->width() - 4, o->height() / 2));
    EXPECT_TRUE(o->Value());
    EXPECT_FALSE(f->Option1->Value());
}

TEST_F(ControlsTest, AGraphicalCheckBoxIsAButtonPressedWhileTicked)
{
    CheckBox* c = f->AddCheckBox("Intestazione", {120, 2800, 600, 375}, "CF", {.bold = true, .style = vbButtonGraphical});
    CheckBox* piana = f->AddCheckBox("Piana", {900, 2800, 600, 375}, "CF", {.bold = true});
    EXPECT_EQ(ButtonStyle(*c), vbButtonGraphical);
    DoEvents();
    // A push button of the same size, caption and colours, at rest and held down.
    QPushButton b;
    b.setText("CF");
    b.setFont(c->font());
    QPalette p = b.palette();
    p.setColor(QPalette::Button, c->palette().color(QPalette::Window));
    p.setColor(QPalette::ButtonText, c->palette().color(QPalette::WindowText));
    b.setPalette(p);
    b.resize(c->size());
    const QImage riposo = b.grab().toImage();
    b.setDown(true);
    const QImage premuto = b.grab().toImage();
    auto faccia = [](QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };

    EXPECT_EQ(faccia(c), riposo.convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(faccia(piana), riposo.convertToFormat(QImage::Format_RGB32));  // a plain box is no button
    test::userClick(c);
    EXPECT_EQ(c->Value(), vbChecked);
    f->Text1->SetFocus();  // no focus frame on the face
    DoEvents();
    EXPECT_EQ(faccia(c), premuto.convertToFormat(QImage::Format_RGB32));  // stays pressed once released
    c->SetValue(vbUnchecked);
    DoEvents();
    EXPECT_EQ(faccia(c), riposo.convertToFormat(QImage::Format_RGB32));
}

TEST_F(ControlsTest, KeysReplacedDiscardedOrStopped)
{
    QList<int> downs;
    f->Text1->KeyDown = [&](int& k, int shift) { downs << k << shift; };
    f->Text1->KeyPress = [&](int& a) {
        if (a == '.')
            a = ',';  // the decimal point typed as a comma
        else if (a < '0' || a > '9')
            if (a != 8 && a != ',')
                a = 0;  // digits only
    };
    test::type(f->Text1, "12.5x");
    EXPECT_EQ(f->Text1->Text(), "12,5");
    test::key(f->Text1, Qt::Key_Backspace, "\b");
    EXPECT_EQ(f->Text1->Text(), "12,");
    EXPECT_EQ(downs.mid(0, 2), QList<int>({49, 0}));
    EXPECT_TRUE(downs.contains(vbKeyBack));
    downs.clear();
    test::key(f->Text1, Qt::Key_F8, {}, Qt::ShiftModifier);
    EXPECT_EQ(downs, QList<int>({vbKeyF8, vbShiftMask}));

    // KeyCode 0 in KeyDown stops the key's own handling: the list stays put.
    f->Combo2->AddItem("uno");
    f->Combo2->AddItem("due");
    f->Combo2->SetListIndex(0);
    f->Combo2->KeyDown = [](int& k, int) { if (k == vbKeyDown) k = 0; };
    test::key(f->Combo2, Qt::Key_Down);
    EXPECT_EQ(f->Combo2->ListIndex(), 0);
    f->Combo2->KeyDown = nullptr;
    int clicks = 0;
    f->Combo2->Click = [&] { ++clicks; };
    test::key(f->Combo2, Qt::Key_Down);
    EXPECT_EQ(f->Combo2->ListIndex(), 1);
    EXPECT_EQ(clicks, 1);  // a choice with the arrow keys is a Click
}

TEST_F(ControlsTest, FocusEventsRunAfterTheMoveAndBeforeTheNextHandler)
{
    f->Text1->SetFocus();
    DoEvents();
    f->Text1->GotFocus = [&] { log << "Text1.GotFocus"; };
    f->Text1->LostFocus = [&] { log << "Text1.LostFocus"; };
    f->Command1->GotFocus = [&] { log << "Command1.GotFocus"; };
    f->Command1->Click = [&] { log << "Command1.Click"; };
    // The button takes the focus as it is pressed; its Click finds the box's LostFocus done.
    f->Command1->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(log.isEmpty());  // queued, not yet run
    test::click(f->Command1);
    EXPECT_EQ(log, QStringList({"Text1.LostFocus", "Command1.GotFocus", "Command1.Click"}));

    // A handler that moves the focus finishes before the focus events run.
    log.clear();
    f->Command1->Click = [&] {
        f->Text1->SetFocus();
        log << "Click done";
    };
    f->Command1->click();
    EXPECT_EQ(log, QStringList({"Click done"}));
    DoEvents();
    EXPECT_EQ(log, QStringList({"Click done", "Text1.GotFocus"}));
}

TEST_F(ControlsTest, LeavingAComboOrPressingEnterChoosesNothing)
{
    ComboBox* c = f->Combo1;
    c->AddItem("2025");
    c->AddItem("2026");
    int clicks = 0;
    c->Click = [&] { ++clicks; };
    c->SetText("2026");  // a text of the list, written by code
    c->SetFocus();
    DoEvents();
    test::key(c, Qt::Key_Return, "\r");
    f->Text1->SetFocus();
    DoEvents();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(c->Text(), "2026");
    c->SetListIndex(0);  // a choice still is a Click
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, AnArrowMovesOnFromTheItemTheTextNames)
{
    ComboBox* c = f->Combo1;
    for (const char* t : {"Cabina", "Ombrellone", "Tenda"})
        c->AddItem(t);
    QStringList clicks;
    c->Click = [&] { clicks << c->Text(); };
    struct Caso {
        const char* testo;
        Qt::Key tasto;
        int indice;
    } casi[] = {
        {"Ombrellone", Qt::Key_Down, 2},
        {"ombrellone", Qt::Key_Up, 0},  // the list's own letters do not matter
        {"Ombr", Qt::Key_Down, 0},      // a text naming no item: from before the first
    };
    for (const Caso& k : casi) {
        c->SetListIndex(-1);
        c->SetText(k.testo);
        c->SetFocus();
        DoEvents();
        clicks.clear();
        test::key(QApplication::focusWidget(), k.tasto);
        EXPECT_EQ(c->ListIndex(), k.indice) << k.testo;
        EXPECT_EQ(clicks, QStringList{c->List(k.indice)}) << k.testo;
    }
}

TEST_F(ControlsTest, ComboBoxListAndText)
{
    ComboBox* c = f->Combo1;
    int clicks = 0, changes = 0;
    c->Click = [&] { ++clicks; };
    c->Change = [&] { ++changes; };
    c->AddItem("Rossi");
    c->AddItem("Bianchi", 0);  // at the top
    c->SetItemData(c->NewIndex(), 42);
    EXPECT_EQ(c->ListIndex(), -1);  // adding chooses nothing
    EXPECT_EQ(c->Text(), "");
    EXPECT_EQ(c->ListCount(), 2);
    EXPECT_EQ(c->List(0), "Bianchi");
    EXPECT_EQ(c->ItemData(0), 42);
    c->SetListIndex(1);
    EXPECT_EQ(c->Text(), "Rossi");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changes, 0);  // a choice is a Click, not a Change
    c->SetText("Verdi");  // a text not in the list
    EXPECT_EQ(c->ListIndex(), -1);
    EXPECT_EQ(changes, 1);
    c->SetListIndex(0);
    test::type(c, "x");  // typing leaves the list without a chosen item
    EXPECT_EQ(c->Text(), "Bianchix");
    EXPECT_EQ(c->ListIndex(), -1);
    EXPECT_EQ(changes, 2);
    c->KeyPress = [](int& a) { a = 0; };  // a list-only box made by discarding keys
    test::type(c, "yz");
    EXPECT_EQ(c->Text(), "Bianchix");
    c->SetListIndex(1);
    c->RemoveItem(1);
    EXPECT_EQ(c->ListIndex(), -1);
    c->Clear();
    EXPECT_EQ(c->ListCount(), 0);
    EXPECT_EQ(c->Text(), "");

    ComboBox* l = f->Combo2;
    l->AddItem("Gennaio");
    l->AddItem("Febbraio");
    l->SetText("febbraio");
    EXPECT_EQ(l->ListIndex(), 1);
    l->SetText("Marzo");
    EXPECT_EQ(l->ListIndex(), -1);
    EXPECT_EQ(l->Text(), "");
}

TEST_F(ControlsTest, ListBoxClickOnChoice)
{
    int clicks = 0;
    f->List1->Click = [&] { ++clicks; };
    f->List1->AddItem("Roma");
    f->List1->AddItem("Milano", 0);
    EXPECT_EQ(f->List1->ListIndex(), -1);
    f->List1->SetListIndex(1);
    EXPECT_EQ(f->List1->Text(), "Roma");
    EXPECT_EQ(clicks, 1);
    f->List1->RemoveItem(1);
    EXPECT_EQ(f->List1->ListIndex(), -1);
    EXPECT_EQ(f->List1->ListCount(), 1);
}

TEST_F(ControlsTest, OptionGroupsAndFrames)
{
    int clicks = 0;
    f->Option1->Click = [&] { ++clicks; };
    f->Option1->SetValue(true);
    EXPECT_EQ(clicks, 1);
    f->Option2->SetValue(true);
    EXPECT_FALSE(f->Option1->Value());  // one group per container
    f->Option2->SetValue(false);         // a group may be left with none chosen
    EXPECT_FALSE(f->Option1->Value());
    EXPECT_FALSE(f->Option2->Value());

    f->Frame1->SetEnabled(false);
    EXPECT_FALSE(f->Option1->isEnabled());  // a disabled frame disables what it holds
    EXPECT_TRUE(f->Option1->Enabled());     // their own setting stays
    f->Frame1->SetEnabled(true);
    EXPECT_TRUE(f->Option1->isEnabled());
    f->Hide();
    EXPECT_TRUE(f->Option1->Visible());  // visible as far as the window's steps are concerned
}

// A frame without border laid over other controls covers them with its
// colour, whether the colour or the border came first.
TEST_F(ControlsTest, ABorderlessFrameOverOthersIsPaintedWithItsColour)
{
    Frame* primo = f->AddFrame("Copertura1", {120, 1440, 3000, 1200}, {}, {.back = 0x0000FF, .border = 0});
    Frame* secondo = f->AddFrame("Copertura2", {3300, 1440, 2000, 1200});
    secondo->SetBorderStyle(0);
    secondo->SetBackColor(0x00FF00);
    primo->raise();
    secondo->raise();
    DoEvents();
    const QImage quadro = f->client()->grab().toImage();
    const auto centro = [&](QWidget* w) { return quadro.pixelColor(w->geometry().center()); };
    EXPECT_EQ(centro(primo), QColor(255, 0, 0));   // over Frame1 and its options
    EXPECT_EQ(centro(secondo), QColor(0, 255, 0)); // over the list
    // Without a colour of its own a frame is filled with the button face.
    Frame* terzo = f->AddFrame("Copertura3", {5400, 1440, 1500, 1200}, "Tre");
    terzo->raise();
    f->Text1->move(terzo->geometry().center() - QPoint(5, 5));
    f->Text1->raise();
    terzo->raise();
    DoEvents();
    // (the style shades a framed box's inside a little)
    const QColor sotto = f->client()->grab().toImage().pixelColor(terzo->geometry().center());
    EXPECT_LE(std::abs(sotto.red() - vbColor(vbButtonFace).red()), 8) << sotto.name().toStdString();
    EXPECT_LE(std::abs(sotto.blue() - vbColor(vbButtonFace).blue()), 8) << sotto.name().toStdString();
    // A border given back takes the sheet off again.
    secondo->SetBorderStyle(1);
    EXPECT_TRUE(secondo->styleSheet().isEmpty());
}

TEST_F(ControlsTest, MultiLineBoxUsesCrLf)
{
    TextArea* a = f->AddTextArea("Note", {120, 3000, 3000, 900}, "", {.maxLength = 8});
    a->SetText("ab\ncd");
    EXPECT_EQ(a->Text(), "ab\r\ncd");
    a->SetSelStart(4);
    a->SetSelLength(2);
    EXPECT_EQ(a->SelText(), "cd");
    a->SetText("abc\r\ndefghij");  // 12 characters counted as the toolkit counts them
    EXPECT_EQ(a->Text(), "abc\r\ndef");
}

TEST_F(ControlsTest, TimerFiresWhileEnabledWithAnInterval)
{
    Timer* t = f->AddTimer("Timer1", 10);
    int ticks = 0;
    t->Tick = [&] {
        if (++ticks == 3)
            t->SetEnabled(false);  // a one-shot after three
    };
    auto wait = [](int ms) {
        QEventLoop l;
        QTimer::singleShot(ms, &l, &QEventLoop::quit);
        l.exec();
    };
    wait(150);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(t->Running());
    t->SetEnabled(true);
    t->SetInterval(0);  // interval 0 stops it as well
    EXPECT_FALSE(t->Running());
    t->SetInterval(10);
    EXPECT_TRUE(t->Running());
    EXPECT_EQ(f->TimerNamed("timer1"), t);
    f->Unload();  // an unloaded window's timers stop
    EXPECT_FALSE(t->Running());
}

TEST_F(ControlsTest, MenusByName)
{
    f->AddMenu("mArchivio", "&Archivio");
    f->AddMenu("mApri", "&Apri", "mArchivio");
    f->AddMenu("mSep1", "-", "mArchivio");
    f->AddMenu("mVisualizza", "Visualizza disponibilità", "mArchivio");
    f->AddMenu("mRefresh", "Refresh");
    int opened = 0, clicks = 0;
    f->Menu("mArchivio")->Click = [&] { ++opened; };
    f->Menu("MAPRI")->Click = [&] { ++clicks; };
    f->Menu("mApri")->action()->trigger();
    EXPECT_EQ(clicks, 1);
    emit f->Menu("mArchivio")->menu()->aboutToShow();  // a title's Click as its menu opens
    EXPECT_EQ(opened, 1);
    MenuItem* v = f->Menu("mVisualizza");
    EXPECT_FALSE(v->Checked());
    v->SetChecked(true);
    EXPECT_TRUE(v->Checked());
    // Chosen from the menu: the handler sees the tick as it was and sets it.
    QList<bool> seen;
    v->Click = [&] {
        seen << v->Checked();
        v->SetChecked(!v->Checked());
    };
    v->action()->trigger();
    EXPECT_FALSE(v->Checked());
    v->action()->trigger();
    EXPECT_TRUE(v->Checked());
    EXPECT_EQ(seen, (QList<bool>{true, false}));
    v->SetEnabled(false);
    EXPECT_FALSE(v->action()->isEnabled());
    f->Menu("mApri")->SetVisible(false);
    EXPECT_FALSE(f->Menu("mApri")->Visible());
    EXPECT_TRUE(f->Menu("mSep1")->action()->isSeparator());
    f->Menu("mRefresh")->SetCaption("        (Refresh: 0,5 s)");
    EXPECT_EQ(f->Menu("mRefresh")->action()->text(), "        (Refresh: 0,5 s)");
    EXPECT_EQ(f->Menu("mNessuno"), nullptr);
}

TEST_F(ControlsTest, ControlArrayWithOneHandlerAndRunTimeElements)
{
    for (int i = 1; i <= 42; ++i)
        f->AddButton("giorno", {240 + ((i - 1) % 7) * 390.0, 3000 + ((i - 1) / 7) * 300.0, 400, 310}, QString::number(i), {.size = 8.25}, i);
    auto& giorno = f->ArrayOf<CommandButton>("giorno");
    QList<int> clicked;
    giorno.Click = [&](int Index) { clicked << Index; };
    EXPECT_EQ(giorno.Count(), 42);
    EXPECT_EQ(giorno.LBound(), 1);
    EXPECT_EQ(giorno.UBound(), 42);
    giorno(9)->click();
    test::click(giorno(38));
    EXPECT_EQ(clicked, QList<int>({9, 38}));
    EXPECT_EQ(giorno(38)->Index(), 38);
    EXPECT_DOUBLE_EQ(giorno(9)->Left(), 240 + 390);

    // Elements created at run time copy the first one and start hidden.
    auto& img = f->ArrayOf<Image>("Immagine");
    f->AddImage("Immagine", {0, 0, 450, 450}, {.stretch = true}, 0);
    Image* n = img.Load(5);
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->Visible());
    EXPECT_TRUE(n->Stretch());
    EXPECT_DOUBLE_EQ(n->Width(), 450);
    EXPECT_EQ(img.Count(), 2);
    img.Unload(5);
    EXPECT_FALSE(img.Exists(5));
}

TEST_F(ControlsTest, TabStripAndTabbedPanel)
{
    TabStrip* t = f->AddTabStrip("TabArticoli", {120, 3000, 7065, 375}, {"Posto 1", "Posto 2"});
    QList<int> clicks;
    t->Click = [&] { clicks << t->Selected(); };
    EXPECT_EQ(t->TabCount(), 2);
    EXPECT_TRUE(clicks.isEmpty());  // adding tabs selects without a Click
    t->SetSelected(2);
    t->SetSelected(2);  // from code: a Click even when already selected
    t->setCurrentIndex(0);  // the user's choice
    EXPECT_EQ(clicks, QList<int>({2, 2, 1}));
    t->SetHighLighted(2, true);
    EXPECT_TRUE(t->HighLighted(2));
    EXPECT_EQ(t->Selected(), 1);
    EXPECT_EQ(t->AddTab("  + "), 3);

    SSTab* s = f->AddSSTab("SSTab1", {120, 3500, 6000, 2000}, {"Generale", "Gestione Utenti"});
    TextBox* onTab = f->AddTextBox("Utente", {240, 600, 1500, 315}, {}, {.in = s->Page(1)});
    EXPECT_DOUBLE_EQ(onTab->Top(), 600);  // in the panel's coordinates
    QList<int> prev;
    s->TabClick = [&](int PreviousTab) { prev << PreviousTab; };
    EXPECT_EQ(s->Tab(), 0);
    EXPECT_FALSE(s->Page(1)->isVisibleTo(s));
    s->SetTab(1);
    s->SetTab(1);
    EXPECT_EQ(prev, QList<int>({0}));
    EXPECT_TRUE(s->Page(1)->isVisibleTo(s));
    EXPECT_EQ(s->TabCaption(1), "Gestione Utenti");
}

TEST_F(ControlsTest, DatePickerChangeFromTheUserOnlyAndCloseUp)
{
    DatePicker* d = f->AddDatePicker("Dal", {120, 3000, 1500, 315});
    int changes = 0, closeUps = 0;
    d->Change = [&] { ++changes; };
    d->CloseUp = [&] { ++closeUps; };
    d->SetValue(QDate(2024, 6, 1));  // from code: no Change
    EXPECT_EQ(d->Text(), "01/06/2024");
    EXPECT_EQ(changes, 0);
    d->stepBy(1);  // the user steps the day
    EXPECT_EQ(changes, 1);
    QWidget* popup = d->calendarWidget()->window();
    popup->show();
    popup->hide();  // the drop-down closes, with or without a day picked
    DoEvents();
    EXPECT_EQ(closeUps, 1);
}

TEST_F(ControlsTest, DatePickerReadsTypedDatesAsTheDateFieldsDo)
{
    DatePicker* d = f->AddDatePicker("Dal", {120, 3000, 1500, 315});
    d->show();
    QLineEdit* testo = d->findChild<QLineEdit*>();
    ASSERT_NE(testo, nullptr);
    int changes = 0;
    d->Change = [&] { ++changes; };
    // Each text typed after a click (no selection) and read by Enter; a text
    // that is no date keeps the date shown and says so.
    const struct {
        const char* typed;
        QDate date;
    } cases[] = {
        {"15/08/2025", QDate(2025, 8, 15)}, {"5-8-25", QDate(2025, 8, 5)},    {"05.08.1999", QDate(1999, 8, 5)},
        {"150825", QDate(2025, 8, 15)},     {"15082025", QDate(2025, 8, 15)}, {"01/01/30", QDate(1930, 1, 1)},
        {"31/02/2025", QDate()},            {"15/08", QDate()},               {"15/08-2025", QDate()},
        {"1508", QDate()},                  {"15/08/025", QDate()},
    };
    for (const auto& c : cases) {
        TestDialogs dialogs;
        if (!c.date.isValid())
            dialogs.Answer(vbOK, "La data non è corretta");
        d->SetValue(QDate(2024, 6, 1));
        changes = 0;
        test::click(testo, QPoint(testo->width() / 3, testo->height() / 2));
        test::type(d, QString::fromLatin1(c.typed));
        EXPECT_EQ(testo->text(), QString::fromLatin1(c.typed));
        test::key(d, Qt::Key_Return, "\r");
        DoEvents();
        EXPECT_EQ(d->Value(), c.date.isValid() ? c.date : QDate(2024, 6, 1)) << c.typed;
        if (c.date.isValid())
            EXPECT_EQ(changes, 1) << c.typed;
        EXPECT_EQ(testo->text(), d->Text());
    }

    // Tab selects the day: typing edits that part only, as before.
    d->SetValue(QDate(2024, 6, 1));
    f->List1->setFocus();
    d->setFocus(Qt::TabFocusReason);
    DoEvents();
    ASSERT_EQ(testo->selectedText(), "01");
    test::type(d, "25");
    f->List1->setFocus();
    DoEvents();
    EXPECT_EQ(d->Value(), QDate(2024, 6, 25));
    // Esc gives up a typed text.
    test::click(testo, QPoint(testo->width() / 3, testo->height() / 2));
    test::type(d, "0101");
    EXPECT_EQ(testo->text(), "0101");
    test::key(d, Qt::Key_Escape, "\x1b");
    EXPECT_EQ(testo->text(), "25/06/2024");
    EXPECT_EQ(d->Value(), QDate(2024, 6, 25));
}

// A date field whose window closes while a typed date waits to be read
// reads nothing: no Change for the window going, no message.
TEST_F(ControlsTest, ADatePickerClosedWithADateTypedReadsNothing)
{
    TestDialogs dialogs;  // any message fails the test
    int changes = 0;
    for (const char* typed : {"15/08/2025", "31/02"}) {
        F_Controlli& w = Forms::get<F_Controlli>();
        w.Show();
        DatePicker* d = w.AddDatePicker("Dal", {120, 3000, 1500, 315});
        d->show();
        d->Change = [&] { ++changes; };
        QLineEdit* testo = d->findChild<QLineEdit*>();
        ASSERT_NE(testo, nullptr);
        test::click(testo, QPoint(testo->width() / 3, testo->height() / 2));
        test::type(d, QString::fromLatin1(typed));
        ASSERT_EQ(testo->text(), QString::fromLatin1(typed));
        Forms::UnloadAll();
        DoEvents();
        EXPECT_EQ(changes, 0) << typed;
    }
}

// A button that takes the focus at the press and whose MouseUp moves the
// focus on (as "Nuovo" of the document window does) is still clicked.
TEST_F(ControlsTest, AButtonIsClickedWhenItsMouseUpMovesTheFocus)
{
    int clicks = 0;
    f->Command1->MouseUp = [&](int, int, double, double) { f->Text1->SetFocus(); };
    f->Command1->Click = [&] { ++clicks; };
    f->Command1->setFocus(Qt::MouseFocusReason);
    test::click(f->Command1);
    DoEvents();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(f->Text1->hasFocus());
    // Released outside the button: no click.
    test::press(f->Command1, f->Command1->rect().center());
    test::release(f->Command1, QPoint(-5, -5));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, PicturesKeepTheirPictureWhenALoadFails)
{
    const QString dir = QDir::tempPath() + "/ondaris_ui_pictures";
    QDir().mkpath(dir);
    QImage red(14, 14, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir + "/punto.png"));
    Image* img = f->AddImage("Image1", {0, 0, 850, 850}, {.stretch = true});
    EXPECT_TRUE(img->LoadPicture(dir + "/punto.png"));
    EXPECT_FALSE(img->LoadPicture(dir + "/manca.bmp"));
    EXPECT_TRUE(img->HasPicture());  // the previous picture stays
    EXPECT_EQ(img->Picture().size(), QSize(14, 14));
    EXPECT_TRUE(img->SavePicture(dir + "/copia.bmp"));
    EXPECT_EQ(QImage(dir + "/copia.bmp").size(), QSize(14, 14));
    PictureBox* dot = f->AddPictureBox("Punto", {0, 0, 15, 15}, {.border = 0, .autoSize = true, .picture = dir + "/punto.png"});
    EXPECT_EQ(dot->size(), QSize(14, 14));  // at its own size

    FileListBox* files = f->AddFileListBox("File", {0, 0, 2000, 2000});
    QFile(dir + "/.nascosto").open(QIODevice::WriteOnly);
    EXPECT_TRUE(files->SetPath(dir));
    EXPECT_EQ(files->List(0), "copia.bmp");  // by name, the hidden file left out
    EXPECT_EQ(files->ListCount(), 2);
    files->SetPattern("*.bmp");
    EXPECT_EQ(files->ListCount(), 1);
    EXPECT_EQ(files->List(0), "copia.bmp");
    EXPECT_FALSE(files->SetPath(dir + "/nessuna"));
    EXPECT_EQ(files->ListCount(), 0);
    QDir(dir).removeRecursively();
}

TEST_F(ControlsTest, EnterAndEscPressDefaultAndCancelButtons)
{
    CommandButton* Ok = f->AddButton("Ok", {0, 0, 900, 300}, "OK");
    CommandButton* Annulla = f->AddButton("Annulla", {1000, 0, 900, 300}, "Annulla");
    Ok->SetDefault(true);
    Annulla->SetCancel(true);
    QStringList seen;
    Ok->Click = [&] { seen << "Ok"; };
    Annulla->Click = [&] { seen << "Annulla"; };
    f->Text1->KeyPress = [&](int& a) { seen << QString("KeyPress %1").arg(a); };
    test::key(f->Text1, Qt::Key_Return, "\r");
    test::key(f->Text1, Qt::Key_Escape);
    EXPECT_EQ(seen, QStringList({"KeyPress 13", "Ok", "KeyPress 27", "Annulla"}));
    // A key discarded in KeyPress goes no further.
    seen.clear();
    f->Text1->KeyPress = [](int& a) { a = 0; };
    test::key(f->Text1, Qt::Key_Return, "\r");
    EXPECT_TRUE(seen.isEmpty());
}

namespace {
class F_SiChiude : public Form {
public:
    F_SiChiude() : Form("F_SiChiude") {}
    int loads = 0;
    int keys = 0;

protected:
    void Form_Load() override
    {
        ++loads;
        Unload();  // closes itself while loading
    }
};
}  // namespace

TEST_F(ControlsTest, AWindowUnloadedWhileLoadingIsNotLoadedAgain)
{
    F_SiChiude& w = Forms::get<F_SiChiude>();
    EXPECT_FALSE(Forms::IsLoaded<F_SiChiude>());
    w.Show();
    EXPECT_EQ(w.loads, 1);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(ControlsTest, GeometryReadsBackTheTwipsSetUntilTheWidgetIsMovedOtherwise)
{
    // 10600 twips are 706.67 pixels: drawn at 707, read back as set.
    struct Caso {
        double left, top, width, height;
    } casi[] = {{10600, 10600, 10600, 10600}, {7, 22, 1013, 307}, {0, 0, 0, 0}};
    for (const Caso& c : casi) {
        f->Text1->Move(c.left, c.top, c.width, c.height);
        EXPECT_DOUBLE_EQ(f->Text1->Left(), c.left);
        EXPECT_DOUBLE_EQ(f->Text1->Top(), c.top);
        EXPECT_DOUBLE_EQ(f->Text1->Width(), c.width);
        EXPECT_DOUBLE_EQ(f->Text1->Height(), c.height);
        EXPECT_EQ(f->Text1->geometry(), pxRect(c.left, c.top, c.width, c.height));
    }
    f->Command1->SetWidth(10600);
    f->Command1->SetLeft(1013);
    EXPECT_DOUBLE_EQ(f->Command1->Width(), 10600);
    EXPECT_DOUBLE_EQ(f->Command1->Left(), 1013);
    // Inside a frame as on the window; a control array element takes its prototype's.
    EXPECT_DOUBLE_EQ(f->Option2->Top(), 600);
    f->Option2->SetTop(607);
    EXPECT_DOUBLE_EQ(f->Option2->Top(), 607);
    // Moved by other means: the pixels it has.
    f->Command1->resize(100, f->Command1->height());
    EXPECT_DOUBLE_EQ(f->Command1->Width(), 1500);
    // The window's own sizes too.
    f->SetSize(10600, 6007);
    EXPECT_DOUBLE_EQ(f->Width(), 10600);
    EXPECT_DOUBLE_EQ(f->Height(), 6007);
    f->SetClientSize(10600, 4997);
    EXPECT_DOUBLE_EQ(f->ScaleWidth(), 10600);
    EXPECT_DOUBLE_EQ(f->ScaleHeight(), 4997);
}

TEST_F(ControlsTest, EnterOrSpaceOnTheFocusedButtonPressesIt)
{
    int clicks = 0;
    f->Command1->Click = [&] { ++clicks; };
    f->Command1->setFocus();
    test::key(f->Command1, Qt::Key_Return, "\r");
    test::key(f->Command1, Qt::Key_Enter, "\r");
    EXPECT_EQ(clicks, 2);
    // A KeyPress that discards the key keeps the button unpressed.
    f->Command1->KeyPress = [](int& k) { if (k == 13) k = 0; };
    test::key(f->Command1, Qt::Key_Return, "\r");
    EXPECT_EQ(clicks, 2);
    f->Command1->SetEnabled(false);
    f->Command1->KeyPress = nullptr;
    test::key(f->Command1, Qt::Key_Return, "\r");
    EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, AButtonBreaksACaptionTooWideForItsFaceAtBlanks)
{
    const QString caption = "     Crea Documento   e Registra Ingresso";
    CommandButton* alto = f->AddButton("Alto", {0, 3000, 1900, 1005}, caption, {.font = "Arial", .size = 9, .bold = true});
    CommandButton* basso = f->AddButton("Basso", {0, 4200, 1900, 315}, caption, {.font = "Arial", .size = 9, .bold = true});
    CommandButton* largo = f->AddButton("Largo", {2000, 3000, 6000, 1005}, caption, {.font = "Arial", .size = 9, .bold = true});
    // The caption stays as set; the face takes as many words on a line as fit.
    EXPECT_EQ(alto->Caption(), caption);
    EXPECT_EQ(alto->text(), "     Crea Documento\ne Registra Ingresso");
    const QFontMetrics fm(alto->font());
    for (const QString& riga : alto->text().split('\n'))
        EXPECT_LT(fm.horizontalAdvance(riga), alto->width() - 8) << riga.toStdString();
    // A face too low for two lines, and one wide enough, keep the caption on one line.
    EXPECT_EQ(basso->text(), caption);
    EXPECT_EQ(largo->text(), caption);
    // Widened, the face takes the caption back on one line; lines of its own stay.
    alto->SetWidth(6000);
    EXPECT_EQ(alto->text(), caption);
    alto->SetCaption("Crea Documento ...\ne Registra Ingresso");
    EXPECT_EQ(alto->text(), "Crea Documento ...\ne Registra Ingresso");
    EXPECT_EQ(alto->Caption(), "Crea Documento ...\ne Registra Ingresso");
}

TEST_F(ControlsTest, ARightAlignedFigureWiderThanItsBoxIsDrawnWholeUntilTheBoxIsEdited)
{
    TextBox* t = f->Text1;
    t->SetWidth(700);
    const QString cifra = QStringLiteral("9.918.032.787,00");
    const auto disegnato = [&]() -> test::TestoDisegnato {
        DoEvents();
        const auto testi = test::TestiDisegnati(t);
        const test::TestoDisegnato* d = test::Disegnato(testi, t->Text());
        return d ? *d : test::TestoDisegnato{};
    };
    // Left-aligned, the box scrolls its text as ever, in its own font.
    t->SetText(cifra);
    f->Command1->SetFocus();
    DoEvents();
    EXPECT_EQ(disegnato().font.pointSizeF(), t->font().pointSizeF());

    t->SetAlignment(vbRightJustify);
    test::TestoDisegnato d = disegnato();
    ASSERT_EQ(d.testo, cifra);
    EXPECT_LT(d.font.pointSizeF(), t->font().pointSizeF());
    EXPECT_GE(d.area.left(), 0);
    EXPECT_LE(d.area.right(), t->width());
    // A text is no figure: the box's own drawing.
    t->SetText(QStringLiteral("Ombrelloni e lettini"));
    EXPECT_EQ(disegnato().font.pointSizeF(), t->font().pointSizeF());
    // While the box is edited, the figure is shown as typed, in the box's font.
    t->SetText(cifra);
    t->SetFocus();
    DoEvents();
    EXPECT_EQ(disegnato().font.pointSizeF(), t->font().pointSizeF());
    EXPECT_EQ(t->Text(), cifra);
}

TEST_F(ControlsTest, ItemsAppendedAtOnceAsOneByOne)
{
    ComboBox* c = f->Combo1;
    int clicks = 0;
    c->Click = [&] { ++clicks; };
    const QStringList nomi = {"Bianchi", "Rossi", "Verdi"};
    struct Stato {
        QStringList voci;
        QString testo;
        int indice, nuovo;
    };
    const auto riempi = [&](bool insieme) {
        c->Clear();
        c->AddItem("Aurora");
        c->SetText("Ros");
        if (insieme) {
            c->AppendItems(nomi);
            c->AppendItems({});
        } else {
            for (const QString& n : nomi)
                c->AddItem(n, c->ListCount());
        }
        Stato s{{}, c->Text(), c->ListIndex(), c->NewIndex()};
        for (int i = 0; i < c->ListCount(); ++i)
            s.voci << c->List(i);
        return s;
    };
    const Stato uno = riempi(false), insieme = riempi(true);
    EXPECT_EQ(insieme.voci, (QStringList{"Aurora", "Bianchi", "Rossi", "Verdi"}));
    EXPECT_EQ(insieme.voci, uno.voci);
    EXPECT_EQ(insieme.testo, uno.testo);
    EXPECT_EQ(insieme.testo, QStringLiteral("Ros"));
    EXPECT_EQ(insieme.indice, uno.indice);
    EXPECT_EQ(insieme.nuovo, uno.nuovo);
    EXPECT_EQ(clicks, 0);
}
