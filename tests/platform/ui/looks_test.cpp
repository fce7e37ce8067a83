// Twips, colour numbers and system colours, fonts; the clock seam; the
// program-wide services (events, hourglass, beep, end, clipboard).
#include "platform/ui/Application.h"
#include "platform/ui/Ui.h"

#include <QApplication>
#include <QCursor>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ui;

TEST(Looks, TwipsAndPixels)
{
    // Fifteen twips make one pixel, and what is left over rounds to the nearest whole: 22 / 15 =
    // 1.47 gives 1, 23 / 15 = 1.53 gives 2. Negative lengths keep their sign.
    const struct {
        double twips;
        int px;
    } cases[] = {{0, 0}, {15, 1}, {1440, 96}, {3795, 253}, {22, 1}, {23, 2}, {-90, -6}};
    for (const auto& c : cases)
        EXPECT_EQ(px(c.twips), c.px) << c.twips;
    // The way back multiplies by 15 and stays a double: 96 * 15 = 1440.
    EXPECT_DOUBLE_EQ(twips(96), 1440);
    // Position and size are converted one by one: 120 / 15 = 8, 1050 / 15 = 70, 3555 / 15 = 237,
    // 165 / 15 = 11.
    EXPECT_EQ(pxRect(120, 1050, 3555, 165), QRect(8, 70, 237, 11));
}

TEST(Looks, ColourNumbers)
{
    // Red sits in the lowest byte and blue in the highest, the reverse of the usual RRGGBB: 0x80FF
    // has red 0xFF, green 0x80 and blue 0.
    const struct {
        long long value;
        QColor rgb;
    } cases[] = {
        {0x000000FF, QColor(255, 0, 0)},        // &H000000FF& is red
        {0x00C0C0FF, QColor(255, 192, 192)},
        {0xC0FFC0, QColor(192, 255, 192)},
        {0xFFC0C0, QColor(192, 192, 255)},
        {0x80FF, QColor(255, 128, 0)},
        {192, QColor(192, 0, 0)},
        {13160660, QColor(212, 208, 200)},      // &HC8D0D4 as a decimal number
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vbColor(c.value), c.rgb) << c.value;
        // Converting back must give the same number, so a colour can be read, stored and read
        // again unchanged.
        EXPECT_EQ(vbColorOf(c.rgb), colorValue(c.value));
    }
    EXPECT_EQ(RGB(255, 128, 0), 0x80FF);

    // System colours, in either spelling, come from the palette.
    const QPalette p = QApplication::palette();
    // Both spellings are the same 32 bits: 0x80000005 is 2147483653 unsigned, and less 2^32 it is
    // -2147483643.
    EXPECT_EQ(colorValue(0x80000005LL), colorValue(-2147483643LL));
    EXPECT_EQ(colorValue(0x80000005LL), vbWindowBackground);
    EXPECT_TRUE(isSystemColor(-2147483643LL));
    EXPECT_FALSE(isSystemColor(0xFFFFFF));
    // Compared with the running palette and not with fixed RGB values, so the test holds under any
    // desktop theme.
    EXPECT_EQ(vbColor(-2147483643LL), p.color(QPalette::Base));
    EXPECT_EQ(vbColor(vbButtonFace), p.color(QPalette::Button));
    EXPECT_EQ(vbColor(vbWindowText), p.color(QPalette::Text));
    EXPECT_EQ(vbColor(vbButtonText), p.color(QPalette::ButtonText));
    EXPECT_EQ(vbColor(vbHighlight), p.color(QPalette::Highlight));
}

TEST(Looks, FontsByNameAndSize)
{
    const QFont f = vbFont("Arial", 8.25, true, false, true);
    // Arial is replaced by a substitute family; further down, a name with no substitute comes back
    // as it was given.
    EXPECT_EQ(f.family(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 8.25);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.underline());
    EXPECT_EQ(fontFamilyFor("Courier New"), "Liberation Mono");
    EXPECT_EQ(fontFamilyFor("MS Sans Serif"), "Liberation Sans");
    EXPECT_EQ(fontFamilyFor("DejaVu Sans"), "DejaVu Sans");
}

TEST(Clock, FixedAndAdvancedByHand)
{
    {
        FixedClock at(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 30, 250)));
        EXPECT_EQ(Clock::Today(), QDate(2024, 2, 29));
        // Seconds since midnight with their fraction: 23 * 3600 + 59 * 60 + 30.25 = 86370.25.
        EXPECT_DOUBLE_EQ(Clock::Timer(), 86370.25);
        // Thirty seconds cross midnight; 2024 is a leap year, so the day after 29 February is 1
        // March.
        at.AdvanceSeconds(30);
        EXPECT_EQ(Clock::Today(), QDate(2024, 3, 1));
        EXPECT_EQ(Clock::Time(), QTime(0, 0, 0, 250));
        {
            // Fixed clocks nest: when the inner one goes out of scope the outer one's day is back,
            // not the real time.
            FixedClock inner(QDate(2030, 1, 1));
            EXPECT_EQ(Clock::Today().year(), 2030);
        }
        EXPECT_EQ(Clock::Today(), QDate(2024, 3, 1));
        at.AdvanceDays(-1);
        EXPECT_EQ(Clock::Today(), QDate(2024, 2, 29));
    }
    // With no fixed clock left the real time returns; two seconds allow for a slow run between the
    // two readings.
    EXPECT_LE(qAbs(Clock::Now().secsTo(QDateTime::currentDateTime())), 2);
}

TEST(Runtime, EndHourglassBeepAndClipboard)
{
    {
        // While the catcher lives, EndProgram() is counted and returns, so the test run goes on.
        EndProgramCatcher end;
        EndProgram();
        EXPECT_EQ(end.Calls(), 1);
    }
    EXPECT_EQ(Screen::MousePointer(), vbDefault);
    {
        Hourglass wait;
        EXPECT_EQ(Screen::MousePointer(), vbHourglass);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(Screen::MousePointer(), vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Only the difference is checked, since earlier tests in the same process may have beeped.
    const int beeps = BeepCount();
    Beep();
    EXPECT_EQ(BeepCount(), beeps + 1);
    SetClipboardText("Operazione Effettuata!");
    EXPECT_EQ(ClipboardText(), "Operazione Effettuata!");
    // The pair \r\n becomes one line break, not two; a lone \r counts as a break too.
    EXPECT_EQ(DisplayText("a\r\nb\rc\nd"), "a\nb\nc\nd");
}

TEST(Looks, QtTextsInItalianAndThemeIcons)
{
    // Loaded before the button box is built, so that its standard buttons get their Italian texts.
    ASSERT_TRUE(ui::LoadQtTranslations());
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save | QDialogButtonBox::Open);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Annulla"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Salva"));
    for (const char* name : {"document-save", "edit-delete", "go-previous", "go-next", "document-print",
                             "x-office-calendar", "ondaris-pdf"})
        EXPECT_FALSE(ui::ThemeIcon(QString::fromLatin1(name)).isNull()) << name;
}
