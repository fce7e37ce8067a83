// The calendar picker, driven headless through its controls on a fixed day.
#include "core/Calendario.h"
#include "core/Globali.h"
#include "core/GrigliaCalendario.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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
