#pragma once
// The window whose action runs when a notice comes (long work, a busy wait),
// brought back in front when the notice goes: the operator may click other
// windows of the program meanwhile (the window manager raises and activates
// them though the click itself reaches nothing).
//
//     FinestraDiPartenza partenza(&avviso);   // as the notice is shown
//     ...the work...
//     partenza.Riporta();                     // once no notice is up any more

#include <QPointer>
#include <QWidget>

#include <vector>

namespace core {

class FinestraDiPartenza {
public:
    FinestraDiPartenza() = default;
    // The active window, or, when none is (a question over it has just
    // gone, and the window system gives the activation back a moment
    // later), the latest active one still shown. Never avviso, nor another
    // notice kept above the others.
    explicit FinestraDiPartenza(const QWidget* avviso);

    QWidget* Finestra() const { return finestra_; }
    // In front again and active when another window of the program, one
    // already shown when the notice came, became active meanwhile (a window
    // the action itself opened since stays in front). One found among the
    // latest active is brought back only over another that became active:
    // with none active, the window system is giving it back already, or
    // activating one the action opened.
    void Riporta() const;

private:
    QPointer<QWidget> finestra_;
    bool ricordata_ = false;
    std::vector<QPointer<QWidget>> mostrate_;  // the windows shown when the notice came
};

}  // namespace core
