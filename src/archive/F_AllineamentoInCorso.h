#pragma once
// The notice shown, without waiting, while a data migration of the upgrade runs.

#include <QDialog>

class QFrame;
class QLabel;

namespace archive {

class F_AllineamentoInCorso : public QDialog {
    Q_OBJECT
public:
    explicit F_AllineamentoInCorso(QWidget* parent = nullptr);

    QFrame* Frame1;
    QLabel* Label1;
};

// Shows the notice (modeless), repaints it, and unloads it when it goes out of scope.
class AvvisoAllineamento {
public:
    AvvisoAllineamento();
    ~AvvisoAllineamento();
    AvvisoAllineamento(const AvvisoAllineamento&) = delete;
    AvvisoAllineamento& operator=(const AvvisoAllineamento&) = delete;

private:
    F_AllineamentoInCorso* finestra_ = nullptr;
};

}  // namespace archive
