#pragma once
// The three configured printers found among the installed ones, and the
// picker of the documents printer.
//
// The installed printers are the system's print queues plus the program's
// own PDF printer, "PDFCreator", always present: a print sent to it becomes a
// PDF file chosen in a save dialog (ScegliFilePdf).

#include "core/Globali.h"

#include <QList>

#include <functional>

class QWidget;

namespace core {

inline const QString NomeStampantePdfIncorporata = QStringLiteral("PDFCreator");

// The installed printers in the platform's order; tests inject their own.
using ElencoStampanti = std::function<QList<Stampante>()>;
void ImpostaElencoStampanti(ElencoStampanti elenco);  // empty: the system's
QList<Stampante> StampantiInstallate();

// Each sets its printer value only when found and answers whether it was.
bool TrovaStampanteDocumenti();
bool TrovaStampantePdf();  // NomeStampantePdf, else "PDFCreator"
bool TrovaStampantePos();

// The PDF file a print to the PDF printer writes: a save dialog proposing
// `nomeFile` in the user's documents folder; "" when the user cancels.
QString ScegliFilePdf(const QString& nomeFile, QWidget* finestra = nullptr);

}  // namespace core
