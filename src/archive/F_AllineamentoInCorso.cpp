// The "Attendere..." notice of the migrations.
#include "archive/F_AllineamentoInCorso.h"

#include <QApplication>

namespace archive {

F_AllineamentoInCorso::F_AllineamentoInCorso() : Form(QStringLiteral("F_AllineamentoInCorso"))
{
    SetCaption(QStringLiteral("Attendere..."));
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(8580, 1215);
    Frame1 = AddFrame(QStringLiteral("Frame1"), {0, 0, ScaleWidth(), ScaleHeight()});
    Label1 = AddLabel(QStringLiteral("Label1"), {90, 180, 8415, 525},
                      QStringLiteral("Attendere allineamento database in corso..."),
                      {.in = Frame1->widget(), .font = QStringLiteral("Arial"), .size = 18, .bold = true,
                       .fore = ui::vbBlue, .align = ui::vbCenter, .backStyle = ui::vbTransparent});
    // How far the work is, where it can count.
    Label2 = AddLabel(QStringLiteral("Label2"), {90, 750, 8415, 330}, QString(),
                      {.in = Frame1->widget(), .font = QStringLiteral("Arial"), .size = 10, .align = ui::vbCenter,
                       .backStyle = ui::vbTransparent});
}

void F_AllineamentoInCorso::Form_Load()
{
    // Centred across the screen, its top 200 twips above the middle.
    CenterOnScreen(-200);
}

AvvisoAllineamento::AvvisoAllineamento()
{
    // A program without windows (a tool, a test without them) runs the work alone.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        {
        F_AllineamentoInCorso& f = ui::Forms::get<F_AllineamentoInCorso>();
        lavoro_ = std::make_unique<core::LavoroInCorso>(f, f.Label2);
    }
    else
        lavoro_ = std::make_unique<core::LavoroInCorso>(QString());
}

AvvisoAllineamento::~AvvisoAllineamento() = default;

}  // namespace archive
