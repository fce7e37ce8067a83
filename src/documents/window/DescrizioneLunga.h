#pragma once
// The long description of a document row: a text written in one box and laid
// over the description column as rows of at most 65 characters.

#include <QString>
#include <QStringList>

namespace documents::window {

// The rows a text is split into: each holds at most 64 characters, or 65
// ending with a blank; a line break (CR LF) always starts a new row; a word
// longer than 64 characters is cut after its 64th. A text ending with one
// line break gives no row for it.
QStringList SpezzaDescrizione(const QString& testo);

// The box text gathered from a block of rows: each description followed by CR LF.
QString RaccogliDescrizione(const QStringList& descrizioni);

}  // namespace documents::window
