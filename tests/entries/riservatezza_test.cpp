// The entries window for a login without full access (a privacy password is
// set and the login was not made with it), against one with it: the list of
// the day and of the season, its summary and its print show no takings; the
// entry loaded from the list keeps its own price, which the operator charges.
#include "ArchivioIngressi.h"

#include "entries/ElencoIngressi.h"
#include "entries/F_Ingressi.h"
#include "platform/report/Report.h"
#include "support/ui_input.h"

#include <QDir>
#include <QProcess>

using namespace entries;
using prova::S;

namespace {

class Riservatezza : public prova::FinestraIngressi {
protected:
    F_Ingressi& Apri()
    {
        F_Ingressi& f = ui::Forms::get<F_Ingressi>();
        f.Show();
        Eventi();
        return f;
    }
    static QString TestoPdf(const QString& pdf)
    {
        QProcess testo;
        testo.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
        testo.waitForFinished(30000);
        return QString::fromUtf8(testo.readAllStandardOutput());
    }
};

}  // namespace

TEST_F(Riservatezza, NoTakingsInTheListItsSummaryOrItsPrintWithoutFullAccess)
{
    AggiungiIngresso(1, QDate(2025, 7, 3), S("Adulto"), 8.5, 2, QTime(9, 5), S("Rossi"));
    AggiungiIngresso(2, QDate(2025, 6, 1), S("Bambino"), 4.25, 1, QTime(9, 0), S("Bianchi"));
    report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));

    for (const bool completo : {true, false}) {
        SCOPED_TRACE(completo ? "full access" : "without full access");
        core::AccessoCompleto = completo;
        F_Ingressi& f = Apri();
        // The day.
        ASSERT_EQ(f.Griglia->Rows(), 2);
        EXPECT_EQ(f.NumeroIngressi->Text(), S("1"));
        EXPECT_EQ(f.TotTotale->Text(), completo ? S("17,00") : QString());
        EXPECT_EQ(f.TotTotale->Visible(), completo);
        EXPECT_EQ(f.Ctl<ui::Label>(S("LabelTotTotale"))->Visible(), completo);
        for (int c : {colonna::Prezzo, colonna::Totale}) {
            EXPECT_EQ(f.Griglia->ColWidth(c) > 0, completo);
            EXPECT_EQ(f.Griglia->TextMatrix(1, c).isEmpty(), !completo);
        }
        EXPECT_EQ(f.Griglia->TextMatrix(1, colonna::Descrizione), S("Adulto"));

        // The season, by its button.
        test::userClick(f.Stagione);
        Eventi();
        ASSERT_EQ(f.Griglia->Rows(), 3);
        EXPECT_EQ(f.NumeroIngressi->Text(), S("2"));
        EXPECT_EQ(f.TotTotale->Text(), completo ? S("21,25") : QString());

        // Its print, into a PDF by the window's button.
        const QString pdf = dir.filePath(completo ? S("completo.pdf") : S("ridotto.pdf"));
        report::hooks().choosePdfFile = [&](const QString&) { return pdf; };
        if (f.AbilitaStampaPdf->Value() != ui::vbChecked)
            f.Picture1->fireClick();
        ASSERT_EQ(f.AbilitaStampaPdf->Value(), ui::vbChecked);
        test::userClick(f.Stampa);
        Eventi();
        report::resetHooks();
        ASSERT_TRUE(f.StampaGen().lastResult().ok) << f.StampaGen().lastErrorText().toStdString();
        const QString t = TestoPdf(pdf);
        EXPECT_TRUE(t.contains(S("Bianchi"))) << t.toStdString();
        for (const char* importo : {"8,50", "17,00", "4,25"})
            EXPECT_EQ(t.contains(S(importo)), completo) << importo << "\n" << t.toStdString();

        // The entry loaded from the list shows its own price.
        f.Griglia->SetRow(1);
        f.Griglia->SetCol(colonna::Numero);
        f.Griglia->fireClick();
        Eventi();
        EXPECT_EQ(f.NumeroIngresso->Text(), S("1"));
        EXPECT_EQ(f.Prezzo->Text(), S("8,50"));
        EXPECT_EQ(f.Totale->Text(), S("17,00"));

        ui::Forms::UnloadAll();
        Eventi();
    }
    report::setTemplateFolder(QString());
}
