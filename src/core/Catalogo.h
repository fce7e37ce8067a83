#pragma once
// Look-ups on the beach map and the catalogue.

#include <QString>

namespace core {

// True when a place of that type code and number exists on the map.
bool EsistePosto(const QString& codiceArticolo, const QString& numero);
// False only when the place type is marked "Non Prenotabile" (exactly).
bool ArticoloPrenotabile(const QString& codiceArticolo);
// "Articolo": the bookable places (of the code, or of every type when the
// code is empty); "Attrezzatura": the quantity of equipment owned; any other
// kind: 0.
int ContaArticoli(const QString& tipo, const QString& codice);

// The description of a code, "" when no row has it.
QString DescrizioneArticolo(const QString& codiceArticolo);
QString DescrizioneSettore(const QString& codiceSettore);
QString DescrizioneAttrezzatura(const QString& codiceAttrezzatura);
QString DescrizionePacchetto(const QString& codicePacchetto);

}  // namespace core
