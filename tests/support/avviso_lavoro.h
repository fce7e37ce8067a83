#pragma once
// What the notice of long work painted while an action ran: the texts of its
// labels as each was painted, in order, and the paintings of a window behind
// it that happened while the notice was up and its first label read a given
// text (the work under way, not what came after).
//
//     test::DisegniAvviso disegni(&finestra, S("Chiusura delle prenotazioni scadute in corso..."));
//     ...the action...
//     EXPECT_TRUE(disegni.Dipinto(S("1 di 3 (33%)")));

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <mutex>

namespace test {

// The notice while it is up, or nullptr.
inline ui::Form* AvvisoLavoro()
{
    for (ui::Form* f : ui::Forms::all())
        if (f->objectName() == QLatin1String("F_LavoroInCorso") && f->isVisible())
            return f;
    return nullptr;
}

// The caption of a label of the notice ("Label1": what is being done,
// "Label2": how far it is); empty when no notice is up.
inline QString TestoAvvisoLavoro(const char* etichetta = "Label1")
{
    ui::Form* f = AvvisoLavoro();
    ui::Label* l = f ? f->Ctl<ui::Label>(QString::fromLatin1(etichetta)) : nullptr;
    return l ? l->Caption() : QString();
}

class DisegniAvviso : public QObject {
public:
    DisegniAvviso(QWidget* dietro, QString durante) : dietro_(dietro), durante_(std::move(durante))
    {
        qApp->installEventFilter(this);
    }
    ~DisegniAvviso() override { qApp->removeEventFilter(this); }

    bool Dipinto(const QString& testo) const
    {
        std::lock_guard<std::mutex> l(m_);
        return testi_.contains(testo);
    }
    QString Tutti() const
    {
        std::lock_guard<std::mutex> l(m_);
        return testi_.join(QLatin1Char('|'));
    }
    int DietroDurante() const { return dietroDurante_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint)
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return false;
        if (dietro_ && w->window() == dietro_ && TestoAvvisoLavoro() == durante_)
            ++dietroDurante_;
        if (w->window()->objectName() == QLatin1String("F_LavoroInCorso"))
            if (auto* l = dynamic_cast<ui::Label*>(w); l && !l->Caption().isEmpty()) {
                std::lock_guard<std::mutex> g(m_);
                testi_ << l->Caption();
            }
        return false;
    }

private:
    QPointer<QWidget> dietro_;
    QString durante_;
    mutable std::mutex m_;
    QStringList testi_;
    int dietroDurante_ = 0;
};

}  // namespace test
