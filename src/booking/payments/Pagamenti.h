#pragma once
// The money and output side of the booking window F_PrenotazioneSpiaggia:
// deposits and expenses, settling, the receipt and document panel with the
// fiscal receipt, the receipt history, the document made from the booking and
// the documents linked to it, and the print panel.
//
// The window owns one PagamentiPrenotazione; it finds its controls on the
// window by their names (creating those the window did not lay out) and
// reaches the rest of the window, the register window and the document window
// through the services below.

#include "booking/payments/DatiPrenotazione.h"
#include "booking/payments/GrigliaVoci.h"
#include "booking/payments/PagamentoScontrino.h"
#include "booking/payments/RigheScontrino.h"
#include "booking/payments/StampePrenotazione.h"
#include "booking/payments/Storico.h"

#include "core/Impronta.h"
#include "core/ImpostazioneFinestra.h"
#include "platform/ui/Form.h"
#include "till/ScontriniInSospeso.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace booking::payments {

// What the other concerns of the booking window give.
struct OspitePagamenti {
    // The booked places by tab index (ArticoliPrenotati); [0] unused.
    std::function<std::array<PostoPrenotato, MassimoPosti + 1>()> posti;
    std::function<void()> calcolaTotale;        // CalcolaTotale_Click
    std::function<bool()> verificaModificato;   // VerificaModificato: false stops the print
    std::function<bool()> prenotazioneModificata;
    std::function<void()> segnaModificata;      // PrenotazioneModificata := True
    std::function<void()> messaggioBloccoSaldati;
    std::function<void(bool)> mostraRighe;      // Frame9 shown / hidden while the places are walked
    // The deposit description proposed next, kept by the window across bookings.
    std::function<QString()> descrizioneProposta;
    std::function<void(const QString&)> ricordaDescrizione;
    // Inside the operation under way: the stored booking compared with the
    // fingerprint the window loaded it with (Invariato when none was taken).
    std::function<core::StatoRecord(core::Operazione&)> confrontaCaricata;
    // The payment a receipt paid was stored with it: the stored booking is
    // now `impronta`, which the window takes as the one it loaded (its next
    // save is not refused by that write); `restaModificata` false when
    // nothing else shown is left unsaved.
    std::function<void(const core::Impronta& impronta, bool restaModificata)> pagamentoRegistrato;
};

// The register window, as the receipt uses it.
struct ServizioMisuratore {
    std::function<void()> chiudiSeCaricato;                 // unload when loaded
    std::function<void()> nuovoScontrino;                   // NuovoScontrino_Click (loads it in receipt mode)
    std::function<void(const QString& indice, const QString& tipo)> associa;  // IndiceAssociato, TipoScontrino
    // The line fields and Insert_Click.
    std::function<void(const QString& descrizione, const QString& quantita, const QString& prezzo,
                       const QString& iva, const QString& reparto)> inserisci;
    std::function<void(const QString& cfPiva, const QString& descrizione)> intestazione;  // RigaCFPIva, DescrizionePerScontrino
    std::function<void(const QString& data)> dataRegistrazione;  // DataRegistrazioneScontrino
    std::function<void()> mostraModale;
    // The check run where the receipt is stored, right before it is printed
    // (DatiScontrino::Controllo).
    std::function<void(std::function<bool(core::Operazione&)>)> controllo;
    // The hook run in the same transaction once the receipt's rows are
    // written (the total row's Indice), and in the one that removes them
    // again (0) (DatiScontrino::Memorizzato).
    std::function<void(std::function<void(core::Operazione&, int)>)> memorizzato;
    // The hook that names the booking in the note of the issue in flight and
    // says what undoes it (DatiScontrino::Annota).
    std::function<void(std::function<void(core::Operazione&, till::NotaScontrino&)>)> annota;
};

// The document window and the numbering, as the conversion uses them.
struct ServizioDocumenti {
    std::function<int(const QString& tipo, const QDate& data)> ultimoNumero;  // DammiUltimoNumeroDoc
    // Hand-over: type, date text, number text; the window loads and saves it once.
    std::function<void(const QString& tipo, const QString& data, const QString& numero)> consegna;
    // Shows a document of the list (type, date text, number text): LeggiDaNro_Click.
    std::function<void(const QString& tipo, const QString& data, const QString& numero)> apri;
};

ServizioMisuratore& Misuratore();   // set once by the register window's module
ServizioDocumenti& Documenti();     // set once by the document window's module

class PagamentiPrenotazione {
public:
    PagamentiPrenotazione(ui::Form& finestra, OspitePagamenti ospite);
    ~PagamentiPrenotazione();

    // The window's moments.
    void Form_Load();                // ColoraSaldato, covers, rights, the stored print kind
    void Form_Activate();            // SettaPermessiUtente part and the linked documents when changed
    void AggiornaPrenotazione();     // deposits, expenses, history, documents, panel reset
    void Indice_Change();            // the cover of the panel
    void Riconferma();               // Command4: the copy starts without deposits
    void CaricaSaldo(bool saldato, const QString& data, const QString& descrizione, const QString& tipo);

    // The picture of the window that the receipt, the document and the prints read.
    DatiPrenotazione Dati() const;

    GrigliaVoci& Acconti() { return *acconti_; }
    GrigliaVoci& Spese() { return *spese_; }

    // 13.101 / 13.102
    void CalcolaAcconto();

    // Settling.
    void ColoraSaldato();
    void SaldaPrenotazione_Click();
    void SaldaConScontirno_Click();
    void CSaldato_Click();
    void Saldato_MouseUp();
    bool Saldato() const;

    // The receipt and document panel.
    void AnnullaScontrinoDoc_Click();
    void EmettiAcconto_MouseUp();
    void EmettiSaldo_MouseUp();
    void IndiceRigaAcconto_Change();
    void EmettiScontrino_Click();
    bool OpzioneScelta() const;
    void AnnullaSeOpzione();         // the reset hook of the other editors

    // The receipt history.
    void AggiornaScontrino_Click();
    void GrigliaScontrino_Click();
    void GrigliaScontrino_DblClick();
    void DimensionaGrigliePagamenti_Click();

    // Receipts issued from the panel, since the window opened, for an amount
    // the operator has not stored as a payment: the booking and the amount.
    struct ScontrinoNonRegistrato {
        int prenotazione = 0;
        QString numero;       // the booking number shown
        double importo = 0;
        int accontiUguali = 0;  // stored deposits of that amount when it was issued
    };
    const std::vector<ScontrinoNonRegistrato>& ScontriniNonRegistrati() const { return nonRegistrati_; }
    // Leaving the window without saving: tells each of those whose amount the
    // archive still does not hold as a further deposit of the booking.
    void AvvisaScontriniNonRegistrati();

    // The document from the booking and the linked documents.
    void EmettiDocumento_Click();
    void Command16_Click();
    void ProponiNumero();
    int ProssimoNumero();  // of the panel's type and date; 0: none (no date, or the series at its top)
    void TrasformaIn_Click();
    void AggiornaDocumentiCollegati_Click();
    void GrigliaDocumentiCollegati_DblClick();

    // Prints.
    void Command19_Click();
    void StampaPrenotazione();
    void StampaPrenotazionePos();
    void StampaContratto();
    void MessaggioScaricarePdfCreator();

    // The last report request and result of a print (for the callers that check them).
    const std::optional<report::ReportRequest>& UltimaRichiesta() const { return ultimaRichiesta_; }

private:
    template <class T>
    T* ctl(const QString& nome) const { return finestra_.Ctl<T>(nome); }
    QString testo(const QString& nome) const;
    void crea();
    void misure();
    void collega();
    bool permessoScontrino(bool mostra);
    void registraSaldoComeAcconto(double resto, const QString& data, const QString& descrizione, const QString& tipo);
    void dopoSaldo(double resto);
    void preparaPannello(bool saldo);
    // Gives the register window the check of the booking before the receipt
    // is printed; the refusal, once the window closed, is told by avvisaRifiuto.
    struct RifiutoScontrino;
    std::shared_ptr<RifiutoScontrino> controllaPrimaDellaStampa(ServizioMisuratore& m);
    void avvisaRifiuto(const RifiutoScontrino& r);
    // What the receipt being issued pays, to be stored with it.
    struct Emissione;
    std::shared_ptr<Emissione> preparaPagamento(ServizioMisuratore& m, const QString& importo, bool saldo);
    void dopoEmissione(const Emissione& e);
    // Names the booking in the note of the receipt in flight; `e` says what undoes it.
    void annota(ServizioMisuratore& m, const std::shared_ptr<Emissione>& e);
    bool stampa(const report::ReportRequest& richiesta, const std::vector<RigaStampa2>* righe, int indice);
    int indice() const;

    ui::Form& finestra_;
    OspitePagamenti o_;
    std::unique_ptr<GrigliaVoci> acconti_;
    std::unique_ptr<GrigliaVoci> spese_;
    std::vector<ScontrinoStorico> storico_;
    std::optional<report::ReportRequest> ultimaRichiesta_;
    bool pdfAssente_ = false;
    // The print kind last chosen: read by the load, written when it changes.
    core::ImpostazioneFinestra tipoStampa_{QStringLiteral("F_PrenotazioneSpiaggia_TipoStampa")};
    double saldaLargo_ = 7200;              // "SALDA  PRENOTAZIONE ..." alone
    double saldaStretto_ = 3285;            // beside "SALDA ED EMETTI SCONTRINO ..."
    double altezzaSenzaStorico_ = 2460;     // the deposits grid over the empty history
    // "SALDA ED EMETTI SCONTRINO ..." is issuing its receipt: the settlement
    // goes with it; whether the booking had unsaved changes before it.
    bool saldaInCorso_ = false;
    bool modificataPrimaDelSaldo_ = false;
    std::vector<ScontrinoNonRegistrato> nonRegistrati_;
};

// How the question about an unfinished issue at the next start settles a
// booking's receipt: No takes away, with the receipt, the payment stored
// with it, unless another computer changed the booking since.
till::RisoluzioneScontrino RisoluzionePrenotazioni();

// The web address of the PDF driver's download page (a setting).
QString PaginaScaricamentoPdf();

}  // namespace booking::payments
