/*
 * Shows one month as a grid of day buttons and hands the chosen date back through the global
 * DataSelezionataCalendario. The state is in the controls themselves: Mese and anno hold the month
 * on show, Datasel the chosen date as text. The clicks on days, months and years end in
 * CompilaCalendario, which reads all three and refills the buttons from CompilaGriglia. Form_Load
 * must set Datasel before the first fill, which reads it. Only Command1 and Command2 write the
 * global.
 */
#include "core/Calendario.h"

#include "core/Globali.h"
#include "core/GrigliaCalendario.h"
#include "core/Numeri.h"
#include "platform/ui/Clock.h"

#include <QApplication>
#include <QPainter>
#include <QPolygonF>
#include <QStyle>

namespace core {

namespace {

// Indexed by month minus 1: March, month 3, is entry 2. The same spellings fill the Mese list and
// are turned back into numbers by NumeroMese.
const char* const kNomiMese[12] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                   "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

constexpr int Grigio = 0x00C8D0D4;
constexpr int GrigioChiaro = 0x00E0E0E0;

const double kColonne[7] = {240, 630, 1020, 1410, 1800, 2190, 2580};
const double kRighe[6] = {1110, 1410, 1710, 2010, 2310, 2610};

void icona(ui::CommandButton* b, QStyle::StandardPixmap p)
{
    b->setIcon(QApplication::style()->standardIcon(p));
}

// The month arrows: a solid triangle in the window's text colour, drawn at
// twice the size for sharp edges on any screen.
void freccia(ui::CommandButton* b, bool indietro)
{
    constexpr int lato = 14;
    QPixmap pm(lato * 2, lato * 2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::vbColor(ui::vbButtonText));
    const QPolygonF punta = indietro ? QPolygonF({QPointF(5, 14), QPointF(22, 2), QPointF(22, 26)})
                                     : QPolygonF({QPointF(23, 14), QPointF(6, 2), QPointF(6, 26)});
    p.drawPolygon(punta);
    p.end();
    // Set only after painting: with the ratio already 2 the painter would double the coordinates
    // above and draw partly outside the 28 by 28 pixels. Now they count as 14 by 14.
    pm.setDevicePixelRatio(2);
    b->setIcon(QIcon(pm));
    b->setIconSize(QSize(lato, lato));
}

}  // namespace

F_Calendario::F_Calendario() : Form(QStringLiteral("F_Calendario"))
{
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(Grigio);
    // Wider than the grid by 450 twips, the controls centred: the title bar
    // must hold the clock after its 22 blanks beside the window's buttons.
    constexpr double kMargine = 225;
    SetClientSize(3345 + 2 * kMargine, 3645);
    const QString arial = QStringLiteral("Arial");
    // The arrows on the face of their neighbours, the chosen date in the
    // text colour of the weekday header: both read on the window's grey.
    prec = AddButton(QStringLiteral("prec"), {120, 450, 255, 345}, QString(), {.back = GrigioChiaro});
    freccia(prec, true);
    oggi = AddButton(QStringLiteral("oggi"), {360, 450, 375, 345}, QString(),
                     {.font = arial, .size = 9, .bold = true, .back = GrigioChiaro});
    succ = AddButton(QStringLiteral("succ"), {720, 450, 255, 345}, QString(), {.back = GrigioChiaro});
    freccia(succ, false);
    Mese = AddComboBox(QStringLiteral("Mese"), {990, 450, 1305, 345}, QString(),
                       {.font = arial, .size = 9, .bold = true, .back = GrigioChiaro});
    anno = AddComboBox(QStringLiteral("anno"), {2280, 450, 855, 345}, QString(),
                       {.font = arial, .size = 9, .bold = true, .back = GrigioChiaro});
    LunMarMer = AddLabel(QStringLiteral("LunMarMer"), {180, 870, 2895, 255},
                         QStringLiteral("  Lun  Mar  Mer Gio  Ven  Sab  Dom "),
                         {.font = arial, .size = 8.25, .bold = true, .backStyle = ui::vbTransparent});
    // Element 0 stays hidden; it makes the button indexes run 0 to 42 like the cells
    // CompilaCalendario copies.
    AddButton(QStringLiteral("giorno"), {0, 3390, 400, 310}, QString(), {.font = arial, .size = 8.25, .visible = false}, 0);
    for (int i = 1; i <= 42; ++i) {
        // Seven buttons to a row, counted from 1: button 16 gives row 15 / 7 = 2 and column 15 % 7
        // = 1, so left 630 and top 1710 before the margin is added below.
        const int riga = (i - 1) / 7;
        const int colonna = (i - 1) % 7;
        AddButton(QStringLiteral("giorno"), {kColonne[colonna], kRighe[riga], colonna == 6 ? 495.0 : 400.0, 310}, QString(),
                  {.font = arial, .size = 8.25}, i);
    }
    giorno = &ArrayOf<ui::CommandButton>(QStringLiteral("giorno"));
    Datasel = AddLabel(QStringLiteral("Datasel"), {840, 3060, 1605, 435}, QString(),
                       {.font = arial, .size = 14.25, .bold = true, .fore = ui::vbButtonText, .align = ui::vbCenter,
                        .backStyle = ui::vbTransparent});
    Command2 = AddButton(QStringLiteral("Command2"), {240, 3030, 585, 465}, QString(), {.tip = QStringLiteral("ANNULLA")});
    icona(Command2, QStyle::SP_DialogCancelButton);
    Command1 = AddButton(QStringLiteral("Command1"), {2490, 3030, 585, 465}, QString(), {.tip = QStringLiteral("CONFERMA")});
    icona(Command1, QStyle::SP_DialogOkButton);
    Timer1 = AddTimer(QStringLiteral("Timer1"), 1);
    // Runs once all the controls exist, so none is left behind. Only direct children are moved: a
    // control inside another already moves with its parent.
    for (QWidget* w : client()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (auto* c = dynamic_cast<ui::Control*>(w))
            c->SetLeft(c->Left() + kMargine);

    anno->Click = [this] { anno_Click(); };
    Mese->Click = [this] { Mese_Click(); };
    prec->Click = [this] { prec_Click(); };
    succ->Click = [this] { succ_Click(); };
    oggi->Click = [this] { oggi_Click(); };
    giorno->Click = [this](int Index) { giorno_Click(Index); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Timer1->Tick = [this] { Timer1_Timer(); };
}

void F_Calendario::Form_Load()
{
    CenterOnScreen(-200);
    Datasel->SetCaption(TestoData(ui::Clock::Today()));
    PreparaCalandario();
    CompilaCalendario();
}

void F_Calendario::PreparaCalandario()
{
    const int y = ui::Clock::Today().year();
    // Each year goes in at the top, so counting down leaves the list ascending: for 2025 it reads
    // 2024 to 2028.
    for (int k = 3; k >= -1; --k)
        anno->AddItem(QString::number(y + k), 0);
    for (const char* m : kNomiMese)
        Mese->AddItem(QString::fromLatin1(m));
}

void F_Calendario::completaVuoti()
{
    const QDate oggiData = ui::Clock::Today();
    if (anno->Text().isEmpty())
        anno->SetText(QString::number(oggiData.year()));
    if (Mese->Text().isEmpty())
        Mese->SetText(QString::fromLatin1(kNomiMese[oggiData.month() - 1]));
}

void F_Calendario::CompilaCalendario()
{
    // An exception ends the fill quietly: buttons not yet reached keep what they showed before.
    try {
        oggi->SetCaption(QString::number(ui::Clock::Today().day()));
        completaVuoti();
        const int m = NumeroMese(Mese->Text());
        const int y = static_cast<int>(NumeroDaTesto(anno->Text()));
        const QDate scelta = DataDaTesto(Datasel->Caption());
        const auto celle = CompilaGriglia(y > 0 ? y : 0, m, scelta);
        for (int i = 0; i <= 42; ++i) {
            ui::CommandButton* b = (*giorno)(i);
            if (!b)
                continue;
            b->SetCaption(celle[i].caption);
            b->SetFontSize(9);
            b->SetFontBold(celle[i].grassetto);
            b->SetFontUnderline(false);
            b->SetBackColor(static_cast<int>(celle[i].colore));
        }
    } catch (...) {
    }
}

// A year text that is no whole number, or is 0 or less, falls back to today's year, so the arrows
// have a number to step from.
int F_Calendario::annoMostrato() const
{
    bool ok = false;
    const int y = anno->Text().trimmed().toInt(&ok);
    return ok && y > 0 ? y : ui::Clock::Today().year();
}

// m must be 1 to 12, since it indexes kNomiMese without a check. Both texts are set before the
// fill, so it sees the new pair.
void F_Calendario::mostraMese(int y, int m)
{
    anno->SetText(QString::number(y));
    Mese->SetText(QString::fromLatin1(kNomiMese[m - 1]));
    CompilaCalendario();
}

void F_Calendario::anno_Click() { CompilaCalendario(); }

void F_Calendario::Mese_Click() { CompilaCalendario(); }

void F_Calendario::prec_Click()
{
    completaVuoti();
    int m = NumeroMese(Mese->Text());
    // A 0 from NumeroMese is replaced by today's month: stepping back from 0 would give -1, an
    // index outside kNomiMese.
    if (m == 0)
        m = ui::Clock::Today().month();
    int y = annoMostrato();
    // January steps to December of the year before: 1/2025 gives 12/2024.
    if (m == 1) {
        m = 12;
        --y;
    } else {
        --m;
    }
    mostraMese(y, m);
}

void F_Calendario::succ_Click()
{
    completaVuoti();
    int m = NumeroMese(Mese->Text());
    if (m == 0)
        m = ui::Clock::Today().month();
    int y = annoMostrato();
    if (m == 12) {
        m = 1;
        ++y;
    } else {
        ++m;
    }
    mostraMese(y, m);
}

// Changes the month on show only; Datasel keeps the date chosen earlier.
void F_Calendario::oggi_Click()
{
    const QDate d = ui::Clock::Today();
    mostraMese(d.year(), d.month());
}

void F_Calendario::giorno_Click(int Index)
{
    ui::CommandButton* b = (*giorno)(Index);
    if (!b)
        return;
    if (b->Caption().trimmed().isEmpty()) {
        // A blank cell turns the page: from 20 on it goes to the next month, below 20 to the
        // previous one, so blank 36 goes forward and blank 3 back.
        if (Index >= 20)
            succ_Click();
        else
            prec_Click();
        return;
    }
    const int d = b->Caption().trimmed().toInt();
    const int m = NumeroMese(Mese->Text());
    // Day and month are padded to two digits, so 5, 3 and "2025" give "05/03/2025". The refill
    // then reads this caption as the chosen date.
    Datasel->SetCaption(QStringLiteral("%1/%2/%3")
                            .arg(d, 2, 10, QLatin1Char('0'))
                            .arg(m, 2, 10, QLatin1Char('0'))
                            .arg(anno->Text()));
    CompilaCalendario();
}

void F_Calendario::Command1_Click()
{
    DataSelezionataCalendario = Datasel->Caption();
    Unload();
}

void F_Calendario::Command2_Click()
{
    DataSelezionataCalendario.clear();
    Unload();
}

void F_Calendario::Timer1_Timer()
{
    // The first tick comes after 1 ms, so the clock appears at once; from then on it runs every
    // second.
    Timer1->SetInterval(1000);
    SetCaption(QString(22, QLatin1Char(' ')) + ui::Clock::Time().toString(QStringLiteral("HH:mm:ss")));
}

}  // namespace core
