#pragma once
// The lines of a receipt: the description filter, the classification of a
// line typed in the entry row, the checks made when it is added, the total,
// and the checks before a print.

#include "till/ProtocolloMisuratore.h"

#include <QString>

#include <vector>

namespace till {

inline const QString RifiutoCampiVuoti = QStringLiteral("VALORIZZARE I CAMPI DELLA NUOVA RIGA DA IMMETTERE");
inline const QString RifiutoUnSoloAbbuono = QStringLiteral("E' POSSIBILE INSERIRE UN SOLO ABBUONO");
inline const QString RifiutoAbbuonoArticolo =
    QStringLiteral("LA RIGA DELL'ABBUONO ARTICOLO DEVE ESSERE SUCCESSIVA A QUELLA DELL'ARTICOLO");
inline const QString RifiutoReparto = QStringLiteral("ASSOCIAZIONE DEL REPARTO NON SUPPORTATA");
inline const QString RifiutoDatiNonCompatibili = QStringLiteral("DATI NON COMPATIBILI PER L'INSERIMENTO");

QString FiltraStringa(const QString& testo);

// The entry row.
struct VoceScontrino {
    QString Descrizione, Quantita, PrezzoUnitario, Iva, Reparto;
};

struct EsitoAggiunta {
    bool ok = false;
    QString messaggio;  // the refusal
    RigaGriglia riga;
};

// The addition of the entry row to the receipt. A zero price or quantity
// field is emptied in *voce before the checks (as the window shows it).
EsitoAggiunta AggiungiRiga(VoceScontrino& voce, const std::vector<RigaGriglia>& righe, const ImpostazioniMF& imp);

// Price times quantity over the lines (a quantity of 0 counts as 1).
double CalcolaTotale(const std::vector<RigaGriglia>& righe);
// The total's text "0.00" with a decimal comma, no grouping.
QString TestoTotale(double totale);

// The checks of a print attempt before anything is sent: the refusal text or "".
QString ControllaScontrino(const std::vector<RigaGriglia>& righe, const QString& totale);

}  // namespace till
