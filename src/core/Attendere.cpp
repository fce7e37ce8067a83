#include "core/Attendere.h"

#include "core/Globali.h"

namespace core {

Attendere::Attendere() : Form(QStringLiteral("Attendere"))
{
    SetCaption(QStringLiteral("Avviso dal Database"));
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(0x00FFC0C0);
    SetClientSize(7995, 690);
    Move(5355, 4710);
    Label1 = AddLabel(QStringLiteral("Label1"), {300, 90, 6825, 525}, QStringLiteral("Attendere... Database Occupato"),
                      {.font = QStringLiteral("Arial"), .size = 18, .bold = true, .fore = 0x000000FF,
                       .backStyle = ui::vbTransparent});
    TimerRefresc = AddTimer(QStringLiteral("TimerRefresc"), 100);
    TimerAttesa = AddTimer(QStringLiteral("TimerAttesa"), 222);
    TimerRefresc->Tick = [this] { TimerRefresc_Timer(); };
    TimerAttesa->Tick = [this] { TimerAttesa_Timer(); };
}

void Attendere::TimerRefresc_Timer()
{
    Label1->SetCaption(QStringLiteral("Attendere... Database Occupato  //") + QString::number(ContatoreErrori) +
                       QStringLiteral("//"));
    Refresh();
}

void Attendere::TimerAttesa_Timer() { Unload(); }

namespace {

// Above every window of the program, whatever the operator clicks during the
// wait (the window manager raises a window clicked even when the click itself
// goes nowhere), and shown without taking the activation from the window
// whose statement waits.
void mostra(Attendere& a)
{
    if (!a.Load())
        return;
    if (!a.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        a.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (!a.Visible()) {
        a.setAttribute(Qt::WA_ShowWithoutActivating);
        a.show();
    }
    a.raise();
}

}  // namespace

void RiavviaAttendere()
{
    Attendere& a = ui::Forms::get<Attendere>();
    a.TimerAttesa->SetEnabled(false);
    a.TimerAttesa->SetEnabled(true);
    mostra(a);
}

void MostraAttendere()
{
    Attendere& a = ui::Forms::get<Attendere>();
    mostra(a);
    a.Refresh();
}

}  // namespace core
