#pragma once
// What the three situation-print windows share: the state filter read from
// their options, the parts of their lower frame (PDF choice, printer choice)
// and the print itself, composed on the print's connection before its write
// transaction, written into Stampa2 in it and rendered through its template.

#include "reports/situation/Composizione.h"

#include <QStringList>

#include <functional>

namespace db {
class Database;
}
namespace report {
class ReportControl;
}
namespace ui {
class Form;
class CheckBox;
class OptionButton;
class PictureBox;
class Frame;
class CommandButton;
}  // namespace ui

namespace reports::situation {

// Tutte gives no condition; otherwise SoloChiuse "Chiuso", else "Aperto".
FiltroStato Filtro(const ui::OptionButton* tutte, const ui::OptionButton* soloChiuse);

// The parameter field "Nome;dd/MM/yyyy;TRUE".
QString ParametroData(const QString& nome, const QDate& giorno);

// Runs one situation print: the archive as data file 0, the parameters in
// order, the printer (the PDF printer when pdf, else the documents printer
// when it was found), no selection, the template; the lines composed on the
// print's connection (no lock held meanwhile) and written into Stampa2 in the
// print's transaction before the report reads them.
// False when the print failed (the report engine told the user).
bool EseguiStampa(report::ReportControl& rep, const QString& modello, const QStringList& parametri, bool pdf,
                  const std::function<Righe(db::Database&)>& componi);

// The icon of a picture button from the theme; a button without caption
// whose icon the theme lacks shows the given text instead.
void IconaPulsante(ui::CommandButton* b, const QString& icona, const QString& altrimenti = QString());

// Shows the documents-printer chooser modal (the "S" button).
void SelezionaStampante();

// Called by main: gives the main window its situation windows and the two
// simplified prints their procedures.
void RegistraApertureSituazione();

}  // namespace reports::situation
