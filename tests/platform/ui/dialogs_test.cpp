// The dialog service: scripted answers in order, the record of each request,
// failures on unscripted dialogs, modal windows driven from a callback.
#include "platform/ui/Ui.h"
#include "support/ui_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace ui;

TEST(Dialogs, ScriptAnswersInOrderAndRecordsEveryRequest)
{
    TestDialogs d;
    d.Answer(vbYes).Type("confermo").Answer(vbCancel).CancelInput();
    EXPECT_EQ(MsgBox("Salvare la configurazione della spiaggia?", vbYesNo + vbQuestion), vbYes);
    EXPECT_EQ(InputBox("PER EFFETTUARE L'OPERAZIONE DIGITARE: confermo", "", "x"), "confermo");
    EXPECT_EQ(MsgBox("Ripetere Stessa Istruzione ?", vbOKCancel + vbCritical + vbDefaultButton2, "DATA"), vbCancel);
    EXPECT_EQ(InputBox("M.F.", "PWD"), "");  // Cancel reads as empty

    ASSERT_EQ(d.Requests().size(), 4u);
    const DialogRecord& q = d.Requests()[0];
    EXPECT_EQ(q.kind, DialogKind::MsgBox);
    EXPECT_EQ(q.icon, vbQuestion);
    EXPECT_EQ(q.buttons, vbYesNo);
    EXPECT_EQ(q.title, "Ondaris");  // no title: the program's
    EXPECT_EQ(q.defaultButton, 1);
    EXPECT_EQ(d.Requests()[1].kind, DialogKind::InputBox);
    EXPECT_EQ(d.Requests()[1].defaultText, "x");
    EXPECT_EQ(d.Requests()[2].icon, vbCritical);
    EXPECT_EQ(d.Requests()[2].title, "DATA");
    EXPECT_EQ(d.Requests()[2].defaultButton, 2);
    EXPECT_EQ(d.Requests()[3].title, "PWD");
    EXPECT_EQ(d.Pending(), 0);
}

TEST(Dialogs, UnscriptedMismatchedAndUnusedAnswersAreFailures)
{
    QStringList failures;
    {
        ScriptedDialogs d([&](const QString& m) { failures << m; });
        // Nothing scripted: the box is answered as if closed with Esc.
        EXPECT_EQ(MsgBox("Attenzione cancellare la prenotazione?", vbYesNo), vbNo);
        EXPECT_EQ(MsgBox("Procedura Terminata", vbInformation), vbOK);
        ASSERT_EQ(failures.size(), 2);
        EXPECT_TRUE(failures[0].contains("unscripted message box \"Attenzione cancellare la prenotazione?\""));

        d.Type("SI");  // an input answer, but a message box comes
        EXPECT_EQ(MsgBox("Operazione Annullata", vbOKCancel), vbCancel);
        EXPECT_EQ(failures.size(), 3);

        d.Answer(vbYes, "Rimuovere la riga?");  // expected text differs
        EXPECT_EQ(MsgBox("Rimuovere il movimento?", vbYesNo), vbNo);
        EXPECT_EQ(failures.size(), 4);

        d.Answer(vbYes);  // a button the box does not have
        EXPECT_EQ(MsgBox("Procedura Terminata"), vbOK);
        EXPECT_EQ(failures.size(), 5);

        d.Answer(vbOK).PickColor(255);  // never asked for
    }
    ASSERT_EQ(failures.size(), 6);
    EXPECT_TRUE(failures.last().contains("2 scripted answer(s) never asked for"));
}

TEST(Dialogs, FileFolderAndColourDialogs)
{
    TestDialogs d;
    d.ChooseFile("/tmp/Archivio.mdb").CancelFile().ChooseFolder("/tmp/backup").PickColor(0).PickColor(0xC0C0FF);

    CommonDialog dlg;
    dlg.DialogTitle = "Find Source File";
    dlg.Filter = "dBase Files (*.mdb)|*.mdb";
    dlg.FileName = "Archivio.mdb";
    dlg.Flags = cdlOFNPathMustExist | cdlOFNHideReadOnly;
    EXPECT_TRUE(dlg.ShowOpen());
    EXPECT_EQ(dlg.FileName, "/tmp/Archivio.mdb");
    EXPECT_EQ(dlg.FileTitle, "Archivio.mdb");
    EXPECT_EQ(d.Last().flags, 2052);
    EXPECT_EQ(d.Last().filter, "dBase Files (*.mdb)|*.mdb");
    EXPECT_EQ(d.Last().defaultText, "Archivio.mdb");

    dlg.FileName = "Export.txt";
    EXPECT_FALSE(dlg.ShowSave());  // cancelled: the name stays as it was
    EXPECT_EQ(dlg.FileName, "Export.txt");
    EXPECT_EQ(d.Last().kind, DialogKind::SaveFile);

    EXPECT_EQ(BrowseForFolder("Seleziona una cartella:", "/tmp"), "/tmp/backup");
    EXPECT_EQ(d.Last().text, "Seleziona una cartella:");

    CommonDialog c;
    c.Color = 0xFF;
    EXPECT_FALSE(c.ShowColor());
    EXPECT_EQ(c.Color, 0);  // cancelled
    EXPECT_EQ(d.Last().title, "Colore");
    EXPECT_TRUE(c.ShowColor());
    EXPECT_EQ(c.Color, 0xC0C0FF);
}

TEST(Dialogs, FileFiltersInQtForm)
{
    const struct {
        const char* in;
        QStringList out;
    } cases[] = {
        {"Immagini |*.jpg;*.bmp", {"Immagini (*.jpg *.bmp)"}},
        {"dBase Files (*.mdb)|*.mdb", {"dBase Files (*.mdb) (*.mdb)"}},
        {"Export (*.txt)|*.txt|Tutti|*.*", {"Export (*.txt) (*.txt)", "Tutti (*.*)"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtFileFilters(c.in), c.out) << c.in;
}

namespace {
class F_Domanda : public Form {
public:
    F_Domanda() : Form("F_Domanda")
    {
        SetCaption("Domanda");
        Ok = AddButton("Ok", {120, 120, 945, 345}, "Ok");
        Ok->Click = [this] {
            Risposta = MsgBox("Confermi?", vbYesNo + vbQuestion) == vbYes ? "si" : "no";
            Unload();
        };
    }
    CommandButton* Ok;
    QString Risposta;
};
}  // namespace

TEST(Dialogs, ModalWindowDrivenFromCallbackWithNestedDialogs)
{
    TestDialogs d;
    F_Domanda f;
    bool wasVisible = false;
    d.Drive([&](QWidget* w) {
         wasVisible = w->isVisible();
         static_cast<F_Domanda*>(w)->Ok->click();
     }, "F_Domanda")
        .Answer(vbYes, "Confermi?");
    f.Show(vbModal);  // returns once the window has been closed
    EXPECT_TRUE(wasVisible);
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.IsLoaded());
    EXPECT_EQ(f.Risposta, "si");
    ASSERT_EQ(d.Requests().size(), 2u);
    EXPECT_EQ(d.Requests()[0].kind, DialogKind::Modal);
    EXPECT_EQ(d.Requests()[0].title, "Domanda");
    EXPECT_EQ(d.Requests()[1].text, "Confermi?");
}

// A Yes/No box has no close box and ignores Esc: only Sì or No closes it.
// Other boxes keep their escape answer.
TEST(Dialogs, AYesNoBoxClosesOnlyOnAClearAnswer)
{
    const std::unique_ptr<QMessageBox> box =
        BuildMessageBox("Il misuratore fiscale ha stampato lo scontrino?", vbYesNo + vbQuestion, "Ondaris");
    EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(box->escapeButton(), nullptr);
    box->show();
    QApplication::processEvents();
    // Esc where the focus is (a button of the box), and on the box itself.
    for (QWidget* w : {static_cast<QWidget*>(box->defaultButton()), static_cast<QWidget*>(box.get())}) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
        QApplication::processEvents();
    }
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->clickedButton(), nullptr);
    EXPECT_FALSE(box->close());
    EXPECT_TRUE(box->isVisible());
    QPushButton* no = nullptr;
    for (QAbstractButton* b : box->buttons())
        if (b->property("risposta").toInt() == vbNo)
            no = qobject_cast<QPushButton*>(b);
    ASSERT_NE(no, nullptr);
    no->click();
    QApplication::processEvents();
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->clickedButton(), no);

    const std::unique_ptr<QMessageBox> annulla = BuildMessageBox("Salvare?", vbYesNoCancel, "Ondaris");
    ASSERT_NE(annulla->escapeButton(), nullptr);
    EXPECT_EQ(annulla->escapeButton()->property("risposta").toInt(), vbCancel);

    // Scripted, Esc on a Yes/No box leaves it up for the next answer; on an
    // OK/Cancel box it answers Cancel.
    TestDialogs d;
    d.Escape().Answer(vbNo).Escape();
    EXPECT_EQ(MsgBox("Rimuovere la riga?", vbYesNo), vbNo);
    EXPECT_EQ(MsgBox("Ripetere?", vbOKCancel), vbCancel);
    ASSERT_EQ(d.Requests().size(), 3u);
    EXPECT_EQ(d.Requests()[0].answer, "<Esc>");
    EXPECT_EQ(d.Requests()[1].answer, "No");
}
