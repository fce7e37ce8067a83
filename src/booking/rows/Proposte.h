#pragma once
// The items proposed for a place type (set in the catalogue), which the
// booking window adds to every booked place of that type.

#include <QString>

#include <vector>

namespace booking::rows {

struct Proposta {
    QString tipo;         // "Articolo", "Attrezzatura" or "Pacchetto"
    QString codice;       // CodiceArticoloProposto
    QString descrizione;  // ArticoloProposto
    double qta = 0;
};

// The proposals of a place type, in the order they were made.
std::vector<Proposta> LeggiProposte(const QString& codiceArticolo);

// Whether the code still exists in the catalogue of its row type; false for
// any other type and when the look-up fails.
bool ArticoloEsistente(const QString& tipo, const QString& codice);

// The message for a place whose type has no proposal.
QString MessaggioNessunaProposta(const QString& descrizionePosto);

}  // namespace booking::rows
