// The windows and messages of the core that touch the archive: the printer
// picker and the customer-code check.
#include "ArchivioProva.h"

#include "core/Anagrafiche.h"
#include "core/SelezioneStampante.h"
#include "core/Stampanti.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>

using namespace core;

namespace {

// Drives the printer picker and the customer-code check against the temporary archive, with a
// fixed list of two printers and message boxes answered by a script. A test prepares rows with
// SQL, queues the answers it expects to need, and then acts on the form or calls the check. The
// result is read in three places: the form's controls, the global printer variables and the saved
// prnDocs column. Answers must be queued before the action, since the box is answered while the
// action runs.
class Finestre : public prova::Archivio {
protected:
    void SetUp() override
    {
        prova::Archivio::SetUp();
        // A fixed list, so that the results do not depend on the printers of the machine.
        ImpostaElencoStampanti([] {
            return QList<Stampante>{{QStringLiteral("Laser"), QStringLiteral("d"), QStringLiteral("p")},
                                    {QStringLiteral("Ufficio"), QStringLiteral("d"), QStringLiteral("p")}};
        });
    }
    void TearDown() override
    {
        // The forms go first, while the archive and the printer list they work with are still in
        // place.
        ui::Forms::UnloadAll();
        ImpostaElencoStampanti({});
        prova::Archivio::TearDown();
    }
    QString prnDocsSalvato()
    {
        // Reads through a new connection, so the value is the one saved and not the one held by
        // the form.
        db::Database d = db::Database::Open(PercorsoDatabase);
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT prnDocs FROM Configurazioni"));
        // The marker text tells a table without rows from a row whose prnDocs is empty, which
        // gives an empty string.
        return rs.Eof() ? QStringLiteral("<nessuna riga>") : rs.Fields(0).toString();
    }
    ui::ScriptedDialogs dialoghi{[](const QString& e) { ADD_FAILURE() << e.toStdString(); }};
};

}  // namespace

TEST_F(Finestre, ThePickerSavesTheChoiceAtOnce)
{
    // The saved name is the second in the list, so the picker has to find it there and not just
    // show the first entry.
    sql(QStringLiteral("INSERT INTO Configurazioni (prnDocs) VALUES ('Ufficio')"));
    F_SelezioneStampante& f = ui::Forms::get<F_SelezioneStampante>();
    f.Show();
    EXPECT_EQ(f.Label20->Caption(), QStringLiteral("SELEZIONA STAMPANTE PREDEFINITA"));
    EXPECT_EQ(f.Fine->Caption(), QStringLiteral("CHIUDI"));
    // The frame holds the heading, the list and "CHIUDI".
    for (const ui::Control* c : std::initializer_list<const ui::Control*>{f.Label20, f.prnDocs, f.Fine})
        EXPECT_TRUE(f.Shape1->widget()->geometry().contains(c->widget()->geometry())) << c->Name().toStdString();
    ASSERT_EQ(f.prnDocs->ListCount(), 2);
    EXPECT_EQ(f.prnDocs->Text(), QStringLiteral("Ufficio"));

    // Setting the index is enough: no button is pressed before the archive and the globals are
    // checked.
    f.prnDocs->SetListIndex(0);  // "Laser" chosen from the list
    EXPECT_EQ(prnDocsSalvato(), QStringLiteral("Laser"));
    EXPECT_EQ(NomeStampanteDocumenti, QStringLiteral("Laser"));
    EXPECT_TRUE(StampanteDocumentiPresente);
    EXPECT_EQ(StampanteDocumenti.DeviceName, QStringLiteral("Laser"));
    EXPECT_TRUE(f.Visible());

    // Backspace on the list removes the choice. The row stays and its prnDocs becomes empty, and
    // the globals follow.
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(f.prnDocs, &backspace);
    EXPECT_EQ(prnDocsSalvato(), QString());
    EXPECT_EQ(NomeStampanteDocumenti, QString());
    EXPECT_FALSE(StampanteDocumentiPresente);

    f.Fine->fireClick();
    EXPECT_FALSE(ui::Forms::IsLoaded<F_SelezioneStampante>());
    // The whole sequence, from opening to closing, must not have asked for a message box.
    EXPECT_TRUE(dialoghi.Requests().empty());
}

TEST_F(Finestre, WithoutASettingsRowTheChoiceAddsIt)
{
    F_SelezioneStampante& f = ui::Forms::get<F_SelezioneStampante>();
    // With no saved choice the box shows "Stampante", which is not one of the two entries in the
    // list.
    EXPECT_EQ(f.prnDocs->Text(), QStringLiteral("Stampante"));
    f.prnDocs->SetListIndex(1);
    // Without an inserted row this would read "<nessuna riga>".
    EXPECT_EQ(prnDocsSalvato(), QStringLiteral("Ufficio"));
    EXPECT_TRUE(StampanteDocumentiPresente);
}

TEST_F(Finestre, ThePickerAsksForTheArchiveWhenTheTableIsMissing)
{
    sql(QStringLiteral("DROP TABLE Configurazioni"));
    // Queued before the form is requested, because the message comes while the form loads, with no
    // Show() needed.
    dialoghi.Answer(ui::vbOK, QStringLiteral("Eseguire creazione database"));
    F_SelezioneStampante& f = ui::Forms::get<F_SelezioneStampante>();
    EXPECT_EQ(dialoghi.Last().icon, ui::vbInformation);
    // The printers are listed even though the settings table is gone.
    EXPECT_EQ(f.prnDocs->ListCount(), 2);
    EXPECT_EQ(f.prnDocs->Text(), QStringLiteral("Stampante"));
}

TEST_F(Finestre, ACustomerCodeOfAnotherCardIsRefusedByName)
{
    // Card 5 owns code 12; the calls below ask about that code from different cards.
    sql(QStringLiteral("INSERT INTO TabellaAnagrafiche (Indice, CodiceAnagrafica, RagSociale) VALUES "
                       "(5, '12', 'Rossi Mario')"));
    EXPECT_FALSE(CodiceAnagraficaGiaUsato(QStringLiteral("99"), 0));
    EXPECT_FALSE(CodiceAnagraficaGiaUsato(QStringLiteral("12"), 5));  // the card itself
    EXPECT_TRUE(dialoghi.Requests().empty());
    const QString testo = QStringLiteral("Codice anagrafica già utilizzato da: Rossi Mario");
    // Two answers for the two calls that follow, one box each.
    dialoghi.Answer(ui::vbOK, testo).Answer(ui::vbOK, testo);
    EXPECT_TRUE(CodiceAnagraficaGiaUsato(QStringLiteral("12"), 6));
    // Index 0 matches no card in the table, so card 5 counts as another card and the code is
    // refused.
    EXPECT_TRUE(CodiceAnagraficaGiaUsato(QStringLiteral("12"), 0));
    EXPECT_EQ(dialoghi.Last().icon, ui::vbCritical);
    EXPECT_EQ(dialoghi.Last().buttons, ui::vbOKOnly);
}
