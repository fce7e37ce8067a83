// The message boxes and the input box as the dialog service shows them to the
// operator: every text and button caption whole, the box on the screen, and
// their pictures in the gallery (galleria/MsgBox-<name>.png, InputBox-<name>.png).
#include "finestre/Galleria.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Runtime.h"
#include "support/ui_audit.h"

#include <QAbstractButton>
#include <QDir>
#include <QPushButton>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>

namespace prova {
namespace {

// The findings of a dialog as it shows: its labels', buttons' and boxes' texts
// cut, and its frame beyond the screen.
QStringList Rilievi(QDialog& d)
{
    QStringList trovati;
    for (QWidget* w : d.findChildren<QWidget*>()) {
        // Visibility is asked relative to the dialog, so a child hidden on purpose, or inside a
        // hidden parent, is skipped.
        if (!w->isVisibleTo(&d))
            continue;
        // Either check returns an empty string when it has nothing to report, so one widget can
        // add up to two lines here.
        for (const QString& t : {test::audit_detail::captionFinding(w), test::audit_detail::valueFinding(w)})
            if (!t.isEmpty())
                trovati << w->metaObject()->className() + QStringLiteral(": ") + t;
        // A child's geometry is in its parent's coordinates, the same system as the parent's rect,
        // so the two compare without mapping. A child touching the edge still counts as inside.
        if (w->parentWidget() && !w->parentWidget()->rect().contains(w->geometry()))
            trovati << w->metaObject()->className() + QStringLiteral(": outside its box");
    }
    // The frame geometry takes in the title bar and borders, so a box whose content fits can still
    // be reported here.
    const QRect schermo = QGuiApplication::primaryScreen()->geometry();
    if (!schermo.contains(d.frameGeometry()))
        trovati << QStringLiteral("its frame is not on the screen");
    return trovati;
}

void Fotografa(QDialog& d, const QString& nome)
{
    // Without ONDARIS_BIN_DIR the gallery goes under the current directory. A picture of the same
    // name is overwritten, so each caller needs its own name.
    const QString cartella = qEnvironmentVariable("ONDARIS_BIN_DIR", QDir::currentPath()) + S("/galleria");
    QDir().mkpath(cartella);
    EXPECT_TRUE(d.grab().save(cartella + QLatin1Char('/') + nome + S(".png")));
}

// The boxes are opened with show() and not exec(), which would block the test waiting for an
// answer.
TEST(Dialoghi, MessageBoxesShowTheirTextsAndButtonsWhole)
{
    const struct {
        const char* nome;
        const char* testo;
        int stile;
    } messaggi[] = {
        {"domanda", "Salvare la configurazione della spiaggia?", ui::vbYesNo | ui::vbQuestion},
        {"avviso",
         "ATTENZIONE! Gli articoli non sono stati numerati (nessun elemento verrà memorizzato)\r\nContinuare lo stesso?",
         ui::vbYesNo | ui::vbExclamation},
        {"cancellazione", "ATTENZIONE! QUESTO COMANDO CANCELLERA' COMPLETAMENTE LA STRUTTURA DELLA SPIAGGIA!",
         ui::vbOKCancel | ui::vbQuestion},
        {"errore", "Attenzione, il numero di righe e di colonne deve essere un numero intero da 1 a 200!", ui::vbCritical},
        {"tre-pulsanti", "Il documento corrente non è stato ancora salvato\rRegistrare il Documento prima di procedere?",
         ui::vbYesNoCancel | ui::vbInformation},
        {"informazione", "Operazione Effettuata!", ui::vbOKOnly | ui::vbInformation},
    };
    // The texts break lines with "\r\n" or with a lone "\r", and the styles cover one, two and
    // three buttons.
    for (const auto& m : messaggi) {
        SCOPED_TRACE(m.nome);
        const std::unique_ptr<QMessageBox> box = ui::BuildMessageBox(S(m.testo), m.stile, ui::AppTitle());
        box->show();
        Attendi(10);
        // The expected text goes through DisplayText as well, since the raw message may differ
        // from what the box holds.
        EXPECT_EQ(box->text(), ui::DisplayText(S(m.testo)));
        EXPECT_EQ(Rilievi(*box), QStringList());
        Fotografa(*box, S("MsgBox-") + S(m.nome));
    }
    // Each button gives its own answer; Esc gives Cancel.
    const std::unique_ptr<QMessageBox> box =
        ui::BuildMessageBox(S("Registrare il Documento prima di procedere?"), ui::vbYesNoCancel | ui::vbDefaultButton2,
                            ui::AppTitle());
    QStringList risposte;
    for (QAbstractButton* b : box->buttons())
        risposte << b->text() + S("=") + b->property("risposta").toString();
    // Sorting makes the comparison independent of the order in which the box lists its buttons:
    // Annulla, No, Sì.
    risposte.sort();
    EXPECT_EQ(risposte, (QStringList{S("Annulla=%1").arg(ui::vbCancel), S("No=%1").arg(ui::vbNo),
                                     S("Sì=%1").arg(ui::vbYes)}));
    // vbDefaultButton2 picks the second of Yes, No and Cancel, hence No.
    EXPECT_EQ(box->defaultButton()->property("risposta").toInt(), ui::vbNo);
    EXPECT_EQ(box->escapeButton()->property("risposta").toInt(), ui::vbCancel);
}

// The typed confirmation of a deletion, "confermo" typed in.
TEST(Dialoghi, TheTypedConfirmationShowsItsPromptAndWhatIsTyped)
{
    const std::unique_ptr<QInputDialog> d =
        ui::BuildInputDialog(S("PER EFFETTUARE L'OPERAZIONE DI CANCELLAZIONE: confermo"), ui::AppTitle());
    d->show();
    Attendi(10);
    auto* campo = d->findChild<QLineEdit*>();
    ASSERT_TRUE(campo);
    // The text is set on the field, not through the dialog, so that textValue() proves the two are
    // connected.
    campo->setText(S("confermo"));
    EXPECT_EQ(d->textValue(), S("confermo"));
    // Checked after typing, so that the typed word is measured against the field too.
    EXPECT_EQ(Rilievi(*d), QStringList());
    Fotografa(*d, S("InputBox-confermo"));
}

}  // namespace
}  // namespace prova
