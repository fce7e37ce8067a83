#pragma once
// The booking's prints: the lines of the booking sheet (A4, with or without
// prices) and of the receipt-printer form (50 or 67 characters) for the work
// table Stampa2, their writing inside the print's own unit, the choice of the
// printer and the report requests of the four print kinds (the contract's too).

#include "booking/payments/DatiPrenotazione.h"

#include "core/Globali.h"
#include "platform/report/Report.h"

#include <array>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace booking::payments {

// The four print kinds of the list, in its order.
inline const QString TipoStampaSenzaPrezzi = QStringLiteral("Prenotazione S.P.");
inline const QString TipoStampaPrenotazione = QStringLiteral("Prenotazione");
inline const QString TipoStampaPos = QStringLiteral("Prenotazione Pos");
inline const QString TipoStampaContratto = QStringLiteral("Contratto");
QStringList TipiStampa();

// One line of Stampa2: the bold flag and the cells Des1 to Des8 (an unset
// value is left Null).
struct RigaStampa2 {
    std::optional<int> grassetto;
    std::array<std::optional<QString>, 8> des{};
    bool operator==(const RigaStampa2&) const = default;
};

// Cells of width W closed by "|": left-aligned values are cut to W, right-
// aligned ones are put against the bar (a longer value is kept whole).
QString CellaSinistra(const QString& valore, int larghezza);
QString CellaDestra(const QString& valore, int larghezza);

// The booking sheet; without prices for the kind "Prenotazione S.P." only.
std::vector<RigaStampa2> RigheStampaPrenotazione(const DatiPrenotazione& dati, const QString& tipoStampa);

// The receipt-printer form: 67 characters for "80 mm", 50 otherwise.
int LarghezzaPos(const QString& dimensionePos);
std::vector<RigaStampa2> RigheStampaPos(const DatiPrenotazione& dati, const QString& dimensionePos);
// An amount line: description (11), date (10) and amount (11, right) joined by " | ".
QString RigaImportoPos(const Voce& voce);

// Empties Stampa2 and writes the lines in order, each with IndiceRif. Meant
// as the fill of a report run: the print's unit keeps other computers' lines
// apart and leaves the table as it was.
void ScriviStampa2(db::Database& db, int indiceRif, const std::vector<RigaStampa2>& righe);

// The printer of a print: the PDF printer when the box is ticked (or the offer
// of the PDF driver when there is none), else the documents printer (booking
// sheet and contract; none found: the engine's default) or the receipt printer.
struct SceltaStampante {
    bool offriPdf = false;      // no PDF printer: offer the driver, print nothing
    core::Stampante stampante;  // IsNull(): the report engine's default printer
};
SceltaStampante ScegliStampante(bool abilitaPdf, bool pdfAssente, bool pos);

// What the print requests are made of, read from the window and the settings.
struct ContestoStampa {
    QString tipoStampa;
    int indice = 0;                // the booking's index (0 never saved)
    QString numeroPrenotazione;    // as the boxes hold them
    QString dataPrenotazione;
    QString percorsoDatabase;
    bool abilitaPdf = false;       // the PDF box
    bool giornalieroVeloce = false;
    bool posSenzaAnteprima = false;
    QString dimensionePos;
    bool contrattoA4 = false;
    bool contrattoA5 = false;
    bool conSpese = false;         // the expenses grid holds an expense
    bool stampaNote = false;       // "Stampa Note su Contratto"
    core::Stampante stampante;     // the chosen printer (IsNull: the default)
};

QString SelezionePrenotazione(int indice);  // " {tabellaprenotazioniSpiaggia.indice} = n "

report::ReportRequest RichiestaStampaPrenotazione(const ContestoStampa& c);
report::ReportRequest RichiestaStampaPos(const ContestoStampa& c);
report::ReportRequest RichiestaContratto(const ContestoStampa& c);

// The text of the user log after a print.
QString LogStampaPrenotazione(const QString& numero, const QString& data);
QString LogStampaContratto(const QString& numero, const QString& data);

}  // namespace booking::payments
