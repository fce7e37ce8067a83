#pragma once
// The notice of long work: a window that says what is being done and, where
// the work can count, how far it is. It is painted before the work starts and
// kept painted while it runs, and so are the windows behind it; meanwhile the
// keyboard and the mouse reach no window (a click cannot start a second
// action, nor close a window), the notice cannot be closed and stays above
// every window of the program; when it goes, the window that was active
// when it came is in front again.
//
//     core::LavoroInCorso lavoro(QStringLiteral("Chiusura dell'anno in corso..."));
//     for (int i = 0; i < n; ++i) {
//         ...one step, on this thread...
//         lavoro.Avanza(i + 1, n);          // "3 di 20", repainted at most every few ms
//     }
//
//     // One long statement or file copy that cannot return to the event loop:
//     lavoro.InDisparte([&] { db::Database::CompactDatabase(da, a); });
//
// The interface is meant to stay as it is: the constructors, Testo, Avanza,
// Ridisegna, InDisparte, Attivo and the destructor. Without a QApplication
// (a program without windows) nothing is shown and the work runs just the same.

#include <QString>

#include <functional>
#include <memory>

namespace ui {
class Form;
class Label;
}

namespace core {

class LavoroInCorso {
public:
    // The program's own notice ("Attendere..."), with testo as what is being done.
    explicit LavoroInCorso(const QString& testo);
    // A notice window of the caller's own, shown modeless and kept painted in
    // the same way; avanzamento, when given, is the label that tells how far the
    // work is. The window is unloaded when the notice ends.
    explicit LavoroInCorso(ui::Form& avviso, ui::Label* avanzamento = nullptr);
    ~LavoroInCorso();
    LavoroInCorso(const LavoroInCorso&) = delete;
    LavoroInCorso& operator=(const LavoroInCorso&) = delete;

    // What is being done now (the program's own notice; ignored on the caller's window).
    void Testo(const QString& testo);
    // How far the work is: fatti done of totale ("fatti di totale", with the
    // unit after the total when given: "12 di 814 MB (1%)"); a totale of 0 or
    // less shows no count. May be called from any thread; painted by the
    // notice's thread.
    void Avanza(qint64 fatti, qint64 totale, const QString& unita = QString());
    // Lets the pending paint events run, at most every few milliseconds (a call
    // in between returns at once): for work on this thread between its steps.
    void Ridisegna();
    // Runs lavoro on a thread of its own and waits for it, keeping the windows
    // painted meanwhile; what lavoro throws is thrown again here. lavoro must
    // use no window, no dialog and no connection opened by another thread (it
    // opens its own) and report its errors by throwing or through its result.
    void InDisparte(const std::function<void()>& lavoro);

    // True while a notice of long work is up. What arrives meanwhile and would
    // open a window or touch the archive waits for its end (core::QuandoLibero).
    static bool Attivo();

private:
    struct Stato;
    std::unique_ptr<Stato> s_;
};

}  // namespace core
