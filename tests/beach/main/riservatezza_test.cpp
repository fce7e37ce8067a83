// The main window for a login without full access (a privacy password is set
// and the login was not made with it), against one with it: the booking
// information frame of a clicked place and the expiring-bookings print show
// no booking amounts and no payment state.
#include "Finestra.h"

#include "platform/report/Report.h"

#include <QPrintPreviewDialog>
#include <QProcess>

using namespace prova;
using beach::map::Matrice;

namespace {

class Riservatezza : public Finestra {
protected:
    // The window loaded again with the given access.
    F_Spiaggia& Riapri(bool completo)
    {
        if (auto* f = ui::Forms::find<F_Spiaggia>()) {
            beach::main::UscitaConsentita = true;
            EXPECT_TRUE(f->Unload());
            Attendi(20);
        }
        core::AccessoCompleto = completo;
        return ApriFinestra();
    }

    // The text of the expiring-bookings print of the shown period, as a PDF.
    QString TestoStampaScadenze(F_Spiaggia& f)
    {
        QPrintPreviewDialog* anteprima = nullptr;
        report::hooks().previewShown = [&](QPrintPreviewDialog& dlg) { anteprima = &dlg; };
        f.Command4->fireClick();
        report::resetHooks();
        EXPECT_TRUE(f.RepFattura.lastResult().ok) << f.RepFattura.lastErrorText().toStdString();
        if (anteprima)
            anteprima->close();
        const QString pdf = Cartella() + S("/scadenze.pdf");
        if (!report::writePdf(f.RepFattura.lastResult().document, pdf))
            return {};
        QProcess testo;
        testo.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
        testo.waitForFinished(30000);
        return QString::fromUtf8(testo.readAllStandardOutput());
    }
};

}  // namespace

TEST_F(Riservatezza, NoBookingAmountsInTheInfoFrameOrTheExpiringPrintWithoutFullAccess)
{
    const int p = Prenotazione(17, 0, 30, 1234.5);
    RigaPosto(p, S("1"), S("2"), D(1, 7), D(12, 7));
    const int s = Prenotazione(18, 1, 0, 50);
    RigaPosto(s, S("1"), S("3"), D(1, 7), D(10, 7));

    for (const bool completo : {true, false}) {
        SCOPED_TRACE(completo ? "full access" : "without full access");
        F_Spiaggia& f = Riapri(completo);
        f.Al->SetValue(D(15, 7));
        Attendi(20);

        f.Mappa->CliccaElemento(Matrice::Articolo, Indice(f, S("1"), S("2")));
        ASSERT_TRUE(f.Frame4->Visible());
        EXPECT_EQ(f.GrigliaAnagrafiche->isVisible(), true);
        EXPECT_EQ(f.TotalePrenotazione->Visible(), completo);
        EXPECT_EQ(f.LabelTotale->Visible(), completo);
        EXPECT_EQ(f.SaldatoNonSaldato->Visible(), completo);
        EXPECT_EQ(f.TotalePrenotazione->Text(), completo ? S("1.234,50") : QString());
        EXPECT_EQ(f.SaldatoNonSaldato->Caption(), completo ? S("PREN. CON ACCONTO") : QString());
        f.Mappa->CliccaElemento(Matrice::Articolo, Indice(f, S("1"), S("3")));
        EXPECT_EQ(f.TotalePrenotazione->Text(), completo ? S("50,00") : QString());
        EXPECT_EQ(f.SaldatoNonSaldato->Caption(), completo ? S("PREN. SALDATA") : QString());

        // The print lists the places all the same, with no deposit, total or settled mark.
        const QString t = TestoStampaScadenze(f);
        EXPECT_TRUE(t.contains(S("Posti in scadenza: 2"))) << t.toStdString();
        EXPECT_EQ(t.contains(S("1.234,50")), completo) << t.toStdString();
        EXPECT_EQ(t.contains(S("30,00")), completo);
        EXPECT_EQ(t.contains(S("50,00")), completo);
        EXPECT_EQ(t.contains(QRegularExpression(S("\\b(Si|No)\\s*$"), QRegularExpression::MultilineOption)), completo);
    }
}
