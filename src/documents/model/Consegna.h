#pragma once
// The one way in to the document window for other windows.
//
// Show a document, or have it saved once (bookings, daily entries):
//
//     // the caller has written Testate and Righe (ScriviDocumentoGenerato)
//     documents::MostraDocumento(tipo, data, numero, /*registra=*/true);
//
// sets the hand-over values (Documento.h) and shows the document window,
// which loads the document at its activation and, asked to, saves it once
// without questions (totals, VAT, rows renumbered, payment rows). A request
// whose load is refused is not saved.
//
// Start a new document of a type: documents::NuovoDocumento("Fattura").
//
// Without showing the window (it is loaded hidden when not open):
//
//     bool salvato = documents::RegistraDocDaEsterno(tipo, data, numero);
//     bool cancellato = documents::CancellaDocDaEsterno(tipo, data, numero);
//
// load the document by key (the number resolved within the type's numbering
// group and the date's year) and save it or delete it without questions; the
// result tells whether it was stored / deleted. An edited document shown in
// the window is first offered for saving (ModificareDoc).

#include "documents/model/Documento.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace documents {

// The hand-over: sets the values and shows the document window (modeless).
// The type is required: an empty type shows nothing and answers false.
// `chiamante` is the caller's tag ("CercaDoc" for the search window); empty
// means the type itself.
bool MostraDocumento(const QString& tipo, const QDate& data, int numero, bool registra,
                     const QString& chiamante = QString());
// The same with the date and number as the caller's texts ("dd/MM/yyyy", "12").
bool MostraDocumento(const QString& tipo, const QString& data, const QString& numero, bool registra,
                     const QString& chiamante = QString());
// A new document of the type (today's date, the series' next number).
bool NuovoDocumento(const QString& tipo);

// Loads the document by key and saves / deletes it quietly; true when done.
bool RegistraDocDaEsterno(const QString& tipo, const QDate& data, int numero);
bool CancellaDocDaEsterno(const QString& tipo, const QDate& data, int numero);

// A document written by another window (booking, daily entry) before its
// hand-over: the header fields and the rows' fields by Righe field name.
// The key goes into every row; RigaDoc is numbered 1, 2, 3 in order (a
// RigaDoc given is ignored). Written in one transaction; refused, writing
// nothing, when the number is not positive, when a document of that type and
// number already exists in the date's year, or when another type of the
// numbering group uses the number in that year. The refusal's text goes to
// *motivo (empty on success); nothing is shown. The money the document
// window computes at its save (rows' net price and totals, the header's VAT,
// taxable and total amounts, with no document discount) is written with it,
// so that a document whose hand-over save never came (the program stopped in
// between) holds its amounts all the same.
struct DocumentoGenerato {
    ChiaveDocumento chiave;
    QVariantMap testata;             // Testate fields (DataDoc, NroDoc, TipoDoc are set from chiave)
    std::vector<QVariantMap> righe;  // Righe fields
};
bool ScriviDocumentoGenerato(const DocumentoGenerato& documento, QString* motivo = nullptr);

}  // namespace documents
