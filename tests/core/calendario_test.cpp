// The calendar picker, driven headless through its controls on a fixed day.
#include "core/Calendario.h"
#include "core/Globali.h"
#include "core/GrigliaCalendario.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cmath>
#include <gtest/gtest.h>

using namespace core;

namespace {

class Calendario : public ::testing::Test {
protected:
    void SetUp() override { AzzeraValoriGlobali(); }
    void TearDown() override
    {
        ui::Forms::UnloadAll();
        AzzeraValoriGlobali();
    }
    F_Calendario& apri()
    {
        F_Calendario& f = ui::Forms::get<F_Calendario>();
        f.Show();
        return f;
    }
    static ui::CommandButton* bottone(F_Calendario& f, int i) { return (*f.giorno)(i); }
    static int gialli(F_Calendario& f)
    {
        int n = 0;
        for (int i = 0; i <= 42; ++i)
            n += bottone(f, i)->BackColor() == static_cast<int>(colori_calendario::Scelto);
        return n;
    }
    ui::FixedClock orologio{QDate(2024, 3, 15), QTime(12, 0)};
};

}  // namespace

TEST_F(Calendario, OpensOnTodayAndConfirmsIt)
{
    F_Calendario& f = apri();
    EXPECT_EQ(f.Mese->Text(), QStringLiteral("Marzo"));
    EXPECT_EQ(f.anno->Text(), QStringLiteral("2024"));
    ASSERT_EQ(f.anno->ListCount(), 5);
    EXPECT_EQ(f.anno->List(0), QStringLiteral("2023"));
    EXPECT_EQ(f.anno->List(4), QStringLiteral("2027"));
    EXPECT_EQ(f.Mese->List(11), QStringLiteral("Dicembre"));
    EXPECT_EQ(f.oggi->Caption(), QStringLiteral("15"));
    EXPECT_EQ(f.Datasel->Caption(), QStringLiteral("15/03/2024"));
    ui::CommandButton* oggi = bottone(f, IndiceGiorno(QDate(2024, 3, 15)));
    EXPECT_EQ(oggi->Caption(), QStringLiteral("15"));
    EXPECT_EQ(oggi->BackColor(), static_cast<int>(colori_calendario::Scelto));
    EXPECT_TRUE(oggi->FontBold());
    EXPECT_EQ(gialli(f), 1);
    EXPECT_FALSE(bottone(f, 0)->Visible());
    // The grid stands in the middle of a window wider than it, whose title bar
    // holds the clock after its blanks.
    const double sinistra = bottone(f, 1)->Left();
    const double destra = f.ScaleWidth() - bottone(f, 7)->Left() - bottone(f, 7)->Width();
    EXPECT_NEAR(sinistra, destra, 30);
    EXPECT_GT(f.ScaleWidth(), 3345);

    QElapsedTimer t;
    t.start();
    while (!f.Caption().contains(QLatin1Char(':')) && t.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(f.Caption(), QString(22, QLatin1Char(' ')) + QStringLiteral("12:00:00"));
    EXPECT_EQ(f.Timer1->Interval(), 1000);

    f.Command1->fireClick();
    EXPECT_EQ(DataSelezionataCalendario, QStringLiteral("15/03/2024"));
    EXPECT_FALSE(ui::Forms::IsLoaded<F_Calendario>());
}

TEST_F(Calendario, MovesByMonthAndYear)
{
    F_Calendario& f = apri();
    f.anno->SetText(QStringLiteral("2024"));
    f.Mese->SetListIndex(0);  // Gennaio chosen from the list
    f.prec->fireClick();
    EXPECT_EQ(f.Mese->Text(), QStringLiteral("Dicembre"));
    EXPECT_EQ(f.anno->Text(), QStringLiteral("2023"));
    f.anno->SetText(QStringLiteral("2027"));
    f.succ->fireClick();
    EXPECT_EQ(f.Mese->Text(), QStringLiteral("Gennaio"));
    EXPECT_EQ(f.anno->Text(), QStringLiteral("2028"));  // beyond the list
    EXPECT_EQ(bottone(f, IndiceGiorno(QDate(2028, 1, 1)))->Caption(), QStringLiteral("1"));

    // September 2024 begins on a Sunday: an empty cell of the last rows goes
    // forward, one of the first rows back.
    f.anno->SetText(QStringLiteral("2024"));
    f.Mese->SetListIndex(8);
    EXPECT_EQ(bottone(f, 7)->Caption(), QStringLiteral("1"));
    bottone(f, 40)->fireClick();
    EXPECT_EQ(f.Mese->Text(), QStringLiteral("Ottobre"));
    bottone(f, 1)->fireClick();
    EXPECT_EQ(f.Mese->Text(), QStringLiteral("Settembre"));
    f.oggi->fireClick();
    EXPECT_EQ(f.Mese->Text(), QStringLiteral("Marzo"));
    EXPECT_EQ(f.anno->Text(), QStringLiteral("2024"));
}

TEST_F(Calendario, AChosenDayStaysChosenAcrossMonths)
{
    F_Calendario& f = apri();
    bottone(f, IndiceGiorno(QDate(2024, 3, 5)))->fireClick();
    EXPECT_EQ(f.Datasel->Caption(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(bottone(f, IndiceGiorno(QDate(2024, 3, 5)))->BackColor(), static_cast<int>(colori_calendario::Scelto));
    EXPECT_EQ(gialli(f), 1);
    f.succ->fireClick();
    EXPECT_EQ(f.Mese->Text(), QStringLiteral("Aprile"));
    EXPECT_EQ(gialli(f), 0);
    f.Command1->fireClick();
    EXPECT_EQ(DataSelezionataCalendario, QStringLiteral("05/03/2024"));
}

TEST_F(Calendario, CancelEmptiesTheResultTheCloseBoxKeepsIt)
{
    DataSelezionataCalendario = QStringLiteral("01/01/2020");
    apri().close();
    EXPECT_FALSE(ui::Forms::IsLoaded<F_Calendario>());
    EXPECT_EQ(DataSelezionataCalendario, QStringLiteral("01/01/2020"));
    apri().Command2->fireClick();
    EXPECT_EQ(DataSelezionataCalendario, QString());
}

TEST_F(Calendario, ShownModalByACaller)
{
    ui::ScriptedDialogs d([](const QString& e) { ADD_FAILURE() << e.toStdString(); });
    d.Drive(
        [](QWidget* w) {
            auto* f = static_cast<F_Calendario*>(w);
            (*f->giorno)(IndiceGiorno(QDate(2024, 3, 20)))->fireClick();
            f->Command1->fireClick();
        },
        QStringLiteral("F_Calendario"));
    ui::Forms::get<F_Calendario>().Show(ui::vbModal);
    EXPECT_EQ(DataSelezionataCalendario, QStringLiteral("20/03/2024"));
}

namespace {

// Contrast of two colours as the usual luminance ratio (1 to 21).
double contrasto(const QColor& a, const QColor& b)
{
    auto luce = [](const QColor& c) {
        auto canale = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canale(c.redF()) + 0.7152 * canale(c.greenF()) + 0.0722 * canale(c.blueF());
    };
    const double x = luce(a), y = luce(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Pixels of a drawn widget that stand out from a colour as text does.
int leggibili(QWidget* w, const QColor& fondo)
{
    // Taken from the parent, so that a transparent control shows what lies under it.
    const QImage img = w->parentWidget()->grab(w->geometry()).toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += contrasto(img.pixelColor(x, y), fondo) >= 4.5;
    return n;
}

}  // namespace

// The chosen date and the month arrows, as drawn, stand out from the grey of
// the window and of the arrows' faces like ordinary text.
TEST_F(Calendario, TheChosenDateAndTheArrowsReadOnTheWindow)
{
    F_Calendario& f = apri();
    const QColor grigio = ui::vbColor(f.BackColor());
    EXPECT_GE(contrasto(ui::vbColor(f.Datasel->ForeColor()), grigio), 4.5);
    EXPECT_GT(leggibili(f.Datasel->widget(), grigio), 100);
    for (ui::CommandButton* b : {f.prec, f.succ}) {
        SCOPED_TRACE(b->Name().toStdString());
        EXPECT_TRUE(b->Enabled());
        EXPECT_EQ(b->BackColor(), f.oggi->BackColor());
        EXPECT_GT(leggibili(b->widget(), ui::vbColor(b->BackColor())), 40);
    }
}
