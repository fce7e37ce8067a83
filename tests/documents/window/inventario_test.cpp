// An inventory typed into the document window, saved and printed: the value the
// print gives is the taxable total the window shows, to the cent.
#include "ArchivioDocumenti.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/LatoEditing.h"
#include "platform/report/Report.h"
#include "platform/ui/Clock.h"
#include "support/ui_input.h"

#include <QProcess>

using documents::DocumentoNew_E;
using documents::window::LatoEditing;
namespace col = documents::col;
using prova::S;

namespace {

// Types an inventory through the grid's key handlers, saves it, prints it to PDF and reads the PDF
// back as text. The taxable total shown before saving is the reference: it must be unchanged after
// saving and appear in the print. The print needs stored rows, so saving comes first. The template
// folder and the report hooks are set outside the fixture object, so they are put back after the
// test.
class Inventario : public prova::ArchivioDocumenti {
protected:
    void SetUp() override
    {
        prova::ArchivioDocumenti::SetUp();
        report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
        core::AliquoteIva = {0, 22, 10, 4, 0, 0, 0, 0, 0};
    }
    void TearDown() override
    {
        report::setTemplateFolder(QString());
        report::resetHooks();
        prova::ArchivioDocumenti::TearDown();
    }
    static void Tasti(LatoEditing& e, const QString& testo)
    {
        for (QChar ch : testo) {
            // The handlers take their argument by reference and may change it, so the code for the
            // key release is worked out again from the character: 190 for the point, the capital's
            // code for a letter.
            int k = ch.unicode();
            int codice = k;
            e.RigheFatt_KeyDown(codice, 0);
            e.RigheFatt_KeyPress(k);
            codice = ch == QLatin1Char('.') ? 190 : ch.toUpper().unicode();
            e.RigheFatt_KeyUp(codice, 0);
        }
    }
    static void Invio(LatoEditing& e)
    {
        int k = ui::vbKeyReturn;
        e.RigheFatt_KeyDown(k, 0);
        int a = 13;
        e.RigheFatt_KeyPress(a);
        k = ui::vbKeyReturn;
        e.RigheFatt_KeyUp(k, 0);
    }
    ui::FixedClock orologio{QDate(2024, 6, 15)};
};

QString Testo(const QString& pdf)
{
    QProcess p;
    p.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

TEST_F(Inventario, IlValoreStampatoEQuelloCheLaFinestraMostra)
{
    DocumentoNew_E& f = ui::Forms::get<DocumentoNew_E>();
    f.Show();
    Eventi();
    f.TipoDoc->SetText(S("Inventario"));
    LatoEditing& e = f.Editing();
    e.RigheFatt_GotFocus();
    // 5 x 8,20 and 3 x 1,15, VAT 22 % included in the prices.
    for (const auto& [descrizione, qta, prezzo] : {std::tuple{"Crema solare", "5", "8.20"}, std::tuple{"Acqua", "3", "1.15"}}) {
        // Enter leads from the description to the quantity, the price with VAT, the rate and the
        // discount; a different column order would put the values in the wrong cells.
        Tasti(e, S(descrizione));
        Invio(e);
        Tasti(e, S(qta));
        Invio(e);
        Tasti(e, S(prezzo));
        Invio(e);
        Tasti(e, S("22"));
        Invio(e);
        Invio(e);  // no discount: on to a new row
    }
    e.RigheFatt_LostFocus();
    ASSERT_EQ(f.RigheFatt->TextMatrix(1, col::TotaleIvato), S("41,00"));
    ASSERT_EQ(f.RigheFatt->TextMatrix(2, col::TotaleIvato), S("3,45"));
    // The VAT comes out of the sum with VAT (44,45): 8,02, leaving 36,43 (the net rows
    // 33,60 and 2,82 would sum to 36,42).
    EXPECT_EQ(f.txtTotale->Text(), S("44,45"));
    const QString imponibile = f.txtImponibile->Text();
    EXPECT_EQ(imponibile, S("36,43"));
    // Saving must leave the total as it was, since the print is compared with the text read before
    // it.
    ASSERT_TRUE(f.EseguiRegistrazione());
    EXPECT_EQ(f.txtImponibile->Text(), imponibile);

    ASSERT_TRUE(f.StampaPdf->Visible());
    f.AbilitaStampaPdf->SetValue(ui::vbChecked);
    f.NumeroCopie->SetText(S("1"));
    const QString pdf = dir.filePath(S("inventario.pdf"));
    // The file name is queued before the click, because the dialog opens during it; nothing
    // pending afterwards shows that it was asked for.
    dialoghi->ChooseFile(pdf);
    test::userClick(f.StampaDiretta);
    EXPECT_EQ(dialoghi->Pending(), 0);
    const QString t = Testo(pdf);
    EXPECT_TRUE(t.contains(S("Crema solare"))) << t.toStdString();
    EXPECT_TRUE(t.contains(S("VALORE INVENTARIO € ") + imponibile)) << t.toStdString();
}

}  // namespace
