// The "Attendere..." notice of the migrations.
#include "archive/F_AllineamentoInCorso.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>

namespace archive {
namespace {

constexpr int kTwipsPerPixel = 15;

int Px(int twips)
{
    return twips / kTwipsPerPixel;
}

}  // namespace

F_AllineamentoInCorso::F_AllineamentoInCorso(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("F_AllineamentoInCorso"));
    setWindowTitle(QStringLiteral("Attendere..."));
    setModal(false);
    setFixedSize(Px(8580), Px(825));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(0, 0, width(), height());

    Label1 = new QLabel(QStringLiteral("Attendere allineamento database in corso..."), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Px(90), Px(180), Px(8415), Px(525));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"), 18);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->setStyleSheet(QStringLiteral("color: #0000FF; background: transparent;"));

    // Centred across the screen, its top 200 twips above the centre.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2 - Px(200));
    }
}

AvvisoAllineamento::AvvisoAllineamento()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    finestra_ = new F_AllineamentoInCorso;
    finestra_->show();
    finestra_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

AvvisoAllineamento::~AvvisoAllineamento()
{
    delete finestra_;
}

}  // namespace archive
