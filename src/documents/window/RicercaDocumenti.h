#pragma once
// The queries of the document search window: the headers of Testate filtered
// by type, customer name and a date range, the name proposals and the list of
// document types. Every typed value reaches the archive as a bound parameter;
// the name search "anywhere in the field" escapes the pattern characters the
// operator types, "*" still standing for any text.

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace documents::window {

struct FiltroDocumenti {
    QString tipo;        // empty: every document that has a type
    QString ragSociale;  // empty: no condition on the name
    bool ovunque = false;  // the name anywhere in the field (else its beginning)
    QString daData;      // a date text; no condition unless it is a date
    QString aData;
};

// One row of the results grid, as its ten cells show it.
struct RigaDocumento {
    QString tipoDoc, dataDoc, nroDoc, ragSociale, indirizzo, citta, provincia, imponibile, totale, pagato;
    QStringList celle() const;
};

// The rows of the filter, newest first (date, then number, both descending).
// Errors go to the core's error routine; a skipped read ends the list.
std::vector<RigaDocumento> CercaTestate(const FiltroDocumenti& filtro);

// The distinct customer names not less than the text, ascending, at most 99
// (names that differ only in letter case once).
QStringList ProposteRagSociale(const QString& testo);

// The distinct document types of Testate that are not empty, ascending.
QStringList TipiDocumento();

// A LIKE pattern matching the text anywhere in a search key (db::searchKey),
// with ESCAPE '\\': the text is made a key, the pattern characters typed are
// taken literally and "*" means any text. The text is read up to a NUL
// character: letter case and accents are not counted.
QString ModelloOvunque(const QString& testo);

// The SQL condition on a search key (a key column, or db::SearchKeyFunction
// of a text column) for the names that begin with the text, letter case and
// accents not counted: a range of the key column's index. Its values go to
// `p`; an empty text (or one that a NUL character begins) gives no condition.
QString CondizioneIniziaPer(const QString& chiave, const QString& testo, db::Params& p);
// The key expression of a text column without a key column of its own.
QString ChiaveDi(const QString& colonna);

// An amount as the results grid shows it: two decimals, decimal comma, no grouping.
QString ImportoGriglia(const QVariant& valore);

}  // namespace documents::window
