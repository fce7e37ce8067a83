#pragma once
// Which Testate field lives in which control of the document window, and
// how it is written as text there: used by the load and by the save.

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace documents {

class DocumentoNew_E;

// Fills the header controls from a stored header, in the load's order.
void MostraTestata(DocumentoNew_E& w, const QVariantMap& testata);
// The header fields the save writes, from the controls (the key fields and
// IndiceDocumentoCollegato excluded).
QVariantMap TestataDaSalvare(const DocumentoNew_E& w);
// The names of every header field the window's save writes (those of
// TestataDaSalvare and IndiceDocumentoCollegato).
QStringList CampiTestataScritti();

// The text of a text box or combo box of the window, and its setting.
QString TestoControllo(const DocumentoNew_E& w, const QString& nome);
void ImpostaTestoControllo(DocumentoNew_E& w, const QString& nome, const QString& testo);

}  // namespace documents
