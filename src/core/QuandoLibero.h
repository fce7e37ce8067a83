#pragma once
// What arrives while the desk is busy (a notice of long work is up, or the
// desk is waiting for an archive another computer holds): the answer of the
// time server, a timer, a byte from a device. A handler that would open a
// window, ask a question or touch the archive goes through QuandoLibero: it
// runs at once when the desk is free, else once the work or the wait has
// ended, from the event loop, once however many times it was asked for.
// What the operator must read (a device's message) goes through
// InOrdineQuandoLibero instead: each one is shown, in the order it came.
//
//     Winsock1->Answered = [this](const QString& r) {
//         core::QuandoLibero(this, "orario", [this, r] { DataEOraTMP->SetText(r); });
//     };

#include <QObject>

#include <functional>

namespace core {

// True while a notice of long work is up or the desk waits for a busy archive.
bool DeskOccupato();

// Runs azione now when the desk is free; otherwise once it is free again.
// While it waits, a later request of the same destinatario and chiave takes
// the place of the earlier one (it runs once, with the later azione). A
// destinatario destroyed meanwhile takes its requests with it.
void QuandoLibero(QObject* destinatario, const char* chiave, std::function<void()> azione);

// For what the operator must read: every request is kept and runs once, in
// the order asked, also when the window that asked has gone meanwhile. It
// runs now when the desk is free and no earlier one of these is waiting (or
// being shown); otherwise after them, once the desk is free.
void InOrdineQuandoLibero(std::function<void()> azione);

// How many requests are waiting (for the tests).
int RichiesteInAttesa();

namespace dettaglio {
// Told by the notice of long work and by the busy wait when they end: the
// waiting requests are handed to the event loop.
void DeskLiberato();
// The busy wait's own state (see Errori.cpp).
bool AttesaArchivioAperta();
}  // namespace dettaglio

}  // namespace core
