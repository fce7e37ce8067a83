#pragma once
// What the program sets up once for its windows: Qt's own texts in Italian
// (file dialogs, print preview, standard buttons, the text boxes' context
// menus) from the distribution's Qt translations, and the icon theme the
// picture buttons draw from.

#include <QIcon>
#include <QString>

namespace ui {

// Loads Qt's Italian translations ("qtbase_it", "qt_it") from Qt's
// translations folder; true when Qt's base texts were found.
bool LoadQtTranslations();

// An icon of the freely licensed theme the program uses (Adwaita, installed
// with the program's packages), chosen by its freedesktop name
// ("document-save", "edit-delete", "go-previous", "x-office-calendar" ...).
// Drawn here, the theme having none in a form Qt reads: "ondaris-pdf", a PDF
// document; "ondaris-stagione", a sun for the season; "ondaris-indietro" and
// "ondaris-avanti", solid arrows for a step back or forward. An empty
// icon when the theme lacks the name.
QIcon ThemeIcon(const QString& name);

}  // namespace ui
