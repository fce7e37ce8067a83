#pragma once
// The checks a row of the row editor passes before it goes into the rows
// grid, in the order the operator meets them, with their texts and the box
// that takes the focus.

#include <QString>

namespace booking::rows {

enum class CampoEditor { Nessuno, DalAttrezzatura, AlAttrezzatura, TipoAttrezzatura, Descrizione, Qta, PrezzoUnitario };

struct DatiControlloRiga {
    bool saldato = false;            // the booking is marked settled
    bool giornalieroVeloce = false;  // the main window's quick daily booking drives the window
    QString dal, al;                 // the row's period as typed
    QString daSelezionato, aSelezionato;  // the selected place's period
    QString descrizione;
    QString qta;
    QString tipo;
    QString prezzoUnitario;
};

struct EsitoControlloRiga {
    bool ok = false;
    bool bloccoSaldati = false;  // the settled-booking message instead of an error box
    QString messaggio;
    CampoEditor focus = CampoEditor::Nessuno;
    // The period as it then stands: the two texts swapped when the first day
    // came after the last.
    QString dal, al;
    bool scambiate = false;
};

inline const QString MessaggioData = QStringLiteral("Valorizzare correttamente la data");
inline const QString MessaggioQta = QStringLiteral("Valorizzare campo Qtà");
// A unit price, or the row's amount, beyond what the archive holds as an amount.
inline const QString MessaggioPrezzoUnitario = QStringLiteral("Valorizzare correttamente il prezzo unitario");
QString MessaggioIntervallo(const QString& da, const QString& a);

EsitoControlloRiga ControllaRiga(const DatiControlloRiga& d);

}  // namespace booking::rows
