#pragma once
// The booking's deposits and expenses: a grid edited through an entry line
// above it, one component used twice (the profile holds their differences).
// The grid is the working copy of the booking's rows: loaded from the archive,
// changed only in memory, written back by the booking save.
//
// A click on a row highlights it and copies it into the entry line, whose
// hidden row index turns "»" into a replace; a click on the last column ("-")
// deletes the row after a question; "C" or Esc drops the selection.

#include "booking/payments/DatiPrenotazione.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"

#include <functional>
#include <vector>

namespace ui {
class Form;
}

namespace core {
class Operazione;
}

namespace booking::payments {

enum class TipoVoci { Acconti, Spese };

// The colours of the grid cells.
constexpr int ColoreMarcatore = 0x6F6AFF;     // the "-" cell of every row
constexpr int ColoreSelezione = 0xFFC0C0;
constexpr int ColoreCancellazione = 0x80FFFF;

// The sum of the amounts (the tolerant reader of each cell).
double SommaImporti(const std::vector<Voce>& voci);
// The deposit total as its box shows it: "###,##0.00", empty for 0.
QString TestoTotaleAcconto(double somma);
// The rows stored for a booking, in the grid's order (none for index 0).
std::vector<Voce> LeggiAcconti(int indice);
std::vector<Voce> LeggiSpese(int indice);

class GrigliaVoci {
public:
    // The controls, found by name on the window (created there when missing).
    struct Controlli {
        ui::FlexGrid* griglia = nullptr;
        ui::TextBox* data = nullptr;
        ui::ComboBox* descrizioneLista = nullptr;  // deposits: an editable list
        ui::TextBox* descrizioneTesto = nullptr;   // expenses
        ui::TextBox* importo = nullptr;
        ui::ComboBox* tipoPagamento = nullptr;     // deposits only
        ui::CommandButton* registra = nullptr;
        ui::CommandButton* pulisci = nullptr;
        ui::TextBox* indiceRiga = nullptr;
    };

    // What the component asks of the booking window.
    struct Ospite {
        std::function<bool()> accessoCompleto;      // deposits: the add needs it
        std::function<bool()> saldato;              // expenses: blocked while settled
        std::function<void()> messaggioBloccoSaldati;
        std::function<void()> calcolaAcconto;       // CalcolaAcconto
        std::function<void()> calcolaTotale;        // CalcolaTotale_Click
        std::function<void()> annullaPannello;      // the panel reset when ACCONTO or SALDO is chosen
        std::function<void()> modificata;           // PrenotazioneModificata := True
        std::function<void()> indiceRigaCambiato;   // Change of the row index (the panel's hook)
        // Deposits: where the description proposed next is kept (the window's,
        // stored when it closes); without them the component keeps it itself.
        std::function<QString()> descrizioneProposta;
        std::function<void(const QString&)> ricordaDescrizione;
    };

    // Finds the controls of the profile on the window by their names, creating
    // the missing ones in `contenitore` at their design places.
    static Controlli ControlliDi(ui::Form& finestra, TipoVoci tipo, QWidget* contenitore = nullptr);

    GrigliaVoci(TipoVoci tipo, Controlli controlli, Ospite ospite);

    TipoVoci Tipo() const { return tipo_; }
    const Controlli& C() const { return c_; }

    // AggiornaAcconto_Click / AggiornaSpese_Click: the grid from the archive.
    void Aggiorna(int indicePrenotazione);
    // The grid from given rows (titles, widths and markers as a load sets them).
    void Carica(const std::vector<Voce>& voci);
    void Griglia_Click();          // GrigliaAcconto_Click / GrigliaSpesa_Click
    void Registra_Click();         // RegistraAcconto_Click / RegistraSpesa_Click
    void Cancella_Click();         // CancellaAcconto_Click / CancellaSpesa_Click
    void C_Click();                // C_GrigliaAcconti_Click / C_GrigliaSpese_Click
    void PulisciCampi();           // PulisciCampiAcconto / PulisciCampiSpesa

    // The rows 1 to Rows - 1, as the readers take them.
    std::vector<Voce> Voci() const;
    bool HaVoci() const { return c_.griglia->Rows() > 1; }
    // Inserts a row at a grid position (1 = the top), without marking it.
    void Inserisci(int posizione, const Voce& voce, bool colora);
    // Replaces every row of the given description (case ignored) with one
    // row at the top: the quick daily booking's single "Saldo" row.
    void SostituisciRiga(const QString& descrizione, const Voce& voce);
    void Svuota();                 // only the title row (the reconfirmation)

    // Entry line helpers.
    QString Descrizione() const;
    void SetDescrizione(const QString& t);
    int RigaEvidenziata() const { return rigaEvidenziata_; }

private:
    void collega();
    void impostaColonne();
    void coloraRiga(int riga, int colore);
    int colonnaMarcatore() const { return tipo_ == TipoVoci::Acconti ? 4 : 3; }
    QString testoRiga() const;

    TipoVoci tipo_;
    Controlli c_;
    Ospite o_;
    int rigaEvidenziata_ = 0;
    QString ultimaDescrizione_;
    bool scorciatoia_ = false;
};

}  // namespace booking::payments
