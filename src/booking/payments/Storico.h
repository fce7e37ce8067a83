#pragma once
// The receipts stored for a booking and the documents made from it, as the
// payments frame lists them; the deletion of a stored receipt and the reading
// of one to load it into the register window again.

#include "core/Impronta.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace booking::payments {

inline const QString TipoScontrinoPrenotazione = QStringLiteral("PrenotazioneSpiaggia");

// One receipt of the history (its total row), newest first.
struct ScontrinoStorico {
    int indice = 0;               // the total row's Indice
    int indicePrenotazione = 0;
    QString data;                 // "dd/MM/yyyy"
    QString descrizione;
    QString importo;              // "###,##0.00"
    // Taken with the history's reading: the receipt's rows its deletion removes.
    core::Impronta impronta;
};
std::vector<ScontrinoStorico> LeggiStoricoScontrini(int indicePrenotazione);

// Whether a receipt of the booking is stored that the history `elencati` did
// not list (issued by another computer since it was read). On the connection given.
bool ScontrinoNonElencato(db::Database& d, int indicePrenotazione, const std::vector<ScontrinoStorico>& elencati);

// Deletes the total row and every line of one receipt of the booking, in one
// transaction. The receipt is first compared with `elencato`, the
// fingerprint the history was read with: changed or deleted by another
// computer since, nothing is deleted (told by MessaggioCancellazioneScontrino).
// Not deleted also when it has no rows or the archive refused.
core::CancellazioneRecord CancellaScontrinoStorico(int indicePrenotazione, int indiceScontrino,
                                                   const core::Impronta& elencato = {});
QString MessaggioCancellazioneScontrino(core::StatoRecord stato);

// A stored receipt as the register window takes it back: its date and its
// lines in order (texts for the line fields).
struct RigaScontrinoSalvata {
    QString descrizione, quantita, prezzoUnitario, reparto;
};
struct ScontrinoSalvato {
    QDate data;
    std::vector<RigaScontrinoSalvata> righe;
};
// nullopt when its total row or its lines are missing.
std::optional<ScontrinoSalvato> LeggiScontrinoSalvato(int indicePrenotazione, int indiceScontrino);

// The documents made from the booking of that number and date, newest first.
struct DocumentoCollegato {
    QString tipo;
    QString data;     // "dd/MM/yyyy"
    QString numero;
    QString totale;   // "###,##0.00"
};
// nullopt when the number reads 0 or the date is no date (the grid then holds no row at all).
std::optional<std::vector<DocumentoCollegato>> LeggiDocumentiCollegati(const QString& numeroPrenotazione,
                                                                       const QString& dataPrenotazione);

// "Caricare il Documento <tipo> n.ro <numero> del <data>?"
QString DomandaCaricaDocumento(const DocumentoCollegato& doc);

}  // namespace booking::payments
