#pragma once
// The hand-over between the document search window and the document window:
// the program-wide values the search reads and sets, and the showing of the
// document window.

#include <QString>

namespace documents::window {

// The type the document window asked the search for; emptied as it is read.
QString PrendiTipoDaCaricare();
// Sets the hand-over of the chosen document (caller "CercaDoc") and shows the document window.
void ApriDocumentoDaRicerca(const QString& tipo, const QString& data, const QString& numero);

}  // namespace documents::window
