#pragma once
// The daily-entry window "Ingressi Spiaggia": the entries sold at the desk,
// each with its yearly number, date and time, kind and price from the entry
// price list, quantity and total, and an optional customer copied into the
// entry. The entries of a period are listed below with their summary, and an
// entry is registered in three ways: a plain save, a fiscal receipt stored
// with the entry before it is printed, or a document handed to the document
// window.
//
// One class, split into files by concern: F_Ingressi.cpp (layout, opening,
// remembered values, rights, new entry), F_IngressiCampi.cpp (the entry
// fields, the record and its save), F_IngressiElenco.cpp (the list, its
// selection, deletion and print), F_IngressiCliente.cpp (the customer block),
// F_IngressiScontrino.cpp (the receipt), F_IngressiDocumento.cpp (the
// document).

#include "customers/BloccoCliente.h"
#include "entries/ElencoIngressi.h"
#include "entries/Ingressi.h"
#include "platform/report/Report.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Form.h"

#include <functional>
#include <map>
#include <optional>
#include <memory>

namespace entries {

// Opens the window (modeless; brought forward when it is open).
void MostraIngressi();
// Opens the window afresh on the entries of a day ("dd/MM/yyyy"): an open one
// is closed first, through its own unloading; nothing happens when that is
// refused.
void MostraIngressiDelGiorno(const QString& data);
// Gives the document window its way to the entries of a day.
void RegistraApertureIngressi();

// The texts of the entries' grid, row after row as the list read them; the
// amounts given as none without full access.
struct TestiGrigliaIngressi : ui::GridTexts {
    std::vector<QString> testi;
    bool importi = true;
    QString text(int riga, int col) const override;
    static std::vector<QString>::size_type Posto(int riga, int col);
};

class F_Ingressi : public ui::Form {
    Q_OBJECT
public:
    F_Ingressi();
    ~F_Ingressi() override;

    // ---- the entry (F_IngressiCampi.cpp) ---------------------------------
    void CalcolaTotale();
    int ProponiNumeroIngresso(const QDate& DataIngresso);
    // Puts the next number of the date's year into the number field, as the
    // program's proposal (the save takes another when it was taken meanwhile).
    bool MostraNumeroProposto(const QDate& DataIngresso);  // false: no number is free, the field left empty
    // Whether the number field still holds the program's proposal for a new
    // entry of the year it was proposed in.
    bool NumeroProposto() const;
    // What takes the typed number (another entry, or a receipt) in its year.
    NumeroOccupato ControlloNumeroIngressoDoppio();
    bool CampiErrati();
    void CaricaIngresso(int IndiceDaCaricare);
    void CancellaIngresso(int IndiceDaCancellare);
    void ProproniCreaSchedaCliente();
    // The save of the shown entry; true when it was stored (a refusal has
    // been told, and the fields are as they were).
    bool RegistraIngresso_Click();
    void Registra_Click();
    // The entry as the fields hold it.
    DatiIngresso IngressoDaiCampi() const;

    // Answers whether the price list was read whole.
    bool AggiornaComboListino();
    void ApriTabellaListinoIngresso_Click();
    static QString OreNic(const QString& Ore);
    static int InMinuti(const QString& Ore);

    // ---- frame (F_Ingressi.cpp) ------------------------------------------
    void SettaPermessiUtente();
    void PulisciCampi();
    void Nuovo_Click();
    void Indice_Change();
    void oggi_Click();
    void Picture1_Click();
    bool SolaLettura() const { return solaLettura_; }
    bool PrimaAttivazione() const { return primaAttivazione_; }
    QString UltimoPulsante() const { return ultimoPulsante_; }

    // ---- list (F_IngressiElenco.cpp) -------------------------------------
    void AggiornaGriglia_Click();
    void CalcolaTotaleGriglia(const QString& numero, const QString& quantita, const QString& totale);
    void TogliSelezioneRigaGriglia();
    void Griglia_Click();
    void CancellaRiga_Click();
    void Stagione_Click();
    int RigaEvidenziata() const { return rigaEvidenziata_; }
    bool IgnoraCambioSelezione() const { return ignoraCambioSelezione_; }
    void Stampa_Click();
    QStringList RigheStampa() const;
    report::ReportControl& StampaGen() { return stampaGen_; }

    // ---- customer (F_IngressiCliente.cpp) --------------------------------
    customers::BloccoCliente& Blocco() { return *blocco_; }
    void CaricaDatiCliente();
    void PulisciCampiCliente();
    QString CalcolaCodiceAnagrafica();
    void Command21_Click();
    void MostraIndirizzo_Click();
    void NascondiIndirizzo_Click();
    // The address fields shown or hidden, as the two buttons do, with nothing written.
    void DisponiIndirizzo(bool nascondi);

    // ---- receipt and document --------------------------------------------
    void EmettiScontrino_Click();
    void EmettiDocumento_Click();
    void NewDocumento_Click();
    void TrasformaIn_Click();
    void Command17_Click();

    // The pause after the hand-over, in ms, blocking the window (the document
    // window saves the document meanwhile).
    static int& PausaDopoDocumento();

    // ---- controls ------------------------------------------------------------
    // customer frame
    ui::Frame* FrameDatiGeneraliCliente;
    ui::CheckBox* CreaSchedaCliente;
    ui::TextBox* CodiceAnagrafica;
    ui::ComboBox* RagSociale;
    ui::ComboBox* Cognome;
    ui::ComboBox* Nome;
    ui::ComboBox* IndiceCliente;
    ui::CommandButton* Command21;
    ui::CommandButton* ClsCliente;
    ui::TextBox* Cellulare;
    ui::TextBox* Telefono;
    ui::TextBox* Fax;
    ui::TextBox* Email;
    ui::TextArea* NoteCliente;
    ui::Label* LIndirizzo;
    ui::TextBox* Indirizzo;
    ui::Label* Lcap;
    ui::TextBox* Cap;
    ui::TextBox* Citta;
    ui::TextBox* Provincia;
    ui::Label* LPiva;
    ui::TextBox* Piva;
    ui::TextBox* CodiceFiscale;
    ui::TextBox* CapV;
    ui::TextBox* CittaV;
    ui::TextBox* ProvinciaV;
    ui::ListBox* CittaVL;
    ui::CommandButton* MostraIndirizzo;
    ui::CommandButton* NascondiIndirizzo;

    // entry frame
    ui::Frame* Fingresso;
    ui::Label* LNumeroIngresso;
    ui::TextBox* NumeroIngresso;
    ui::TextBox* Data;
    ui::TextBox* Ora;
    ui::ComboBox* Descrizione;
    ui::CommandButton* ApriTabellaListinoIngresso;
    ui::TextBox* Prezzo;
    ui::TextBox* Quantita;
    ui::TextBox* Totale;
    ui::CommandButton* EmettiDocumento;
    ui::CommandButton* EmettiScontrino;
    ui::CommandButton* Registra;
    ui::CommandButton* Nuovo;
    ui::ComboBox* Indice;
    ui::ComboBox* Prezzi;
    ui::CommandButton* RegistraIngresso;

    // list frame
    ui::Frame* FrameStrorico;
    ui::FlexGrid* Griglia;
    ui::CommandButton* AggiornaGriglia;
    ui::CommandButton* CancellaRiga;

    // document frame
    ui::Frame* FrameCreaDoc;
    ui::ComboBox* NewDocumento;
    ui::TextBox* NewData;
    ui::TextBox* NewNroDoc;
    ui::CommandButton* TrasformaIn;
    ui::CommandButton* Command16;

    // bottom frame
    ui::Frame* Frame1;
    ui::TextBox* DaData;
    ui::TextBox* AData;
    ui::CommandButton* oggi;
    ui::CommandButton* Stagione;
    ui::TextBox* NumeroIngressi;
    ui::TextBox* TotQuantita;
    ui::TextBox* TotTotale;
    ui::Frame* StampaPdf;
    ui::PictureBox* Picture1;
    ui::CheckBox* AbilitaStampaPdf;
    ui::CommandButton* Stampa;
    ui::CommandButton* Command17;
    ui::CommandButton* Fine;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    void CostruisciCliente();
    void CostruisciIngresso();
    void CostruisciElenco();
    void CostruisciDocumento();
    void CostruisciSelezione();
    void CollegaCliente();
    void CollegaIngresso();
    void CollegaElenco();
    void CollegaDocumento();
    void ImpostaDidascalie(bool esistente);
    void ColoraRiga(int riga, int colore);
    void CaricaRigaCliccata();
    void MostraData(ui::TextBox* campo);
    bool DocumentiInSolaLettura() const;

    // Writes the shown entry; on a number taken meanwhile asks for a new one.
    bool Salva(const std::function<void(core::Operazione&, const DatiIngresso&)>& ancora = {});
    // The company name composed from surname and name when it is empty.
    void ComponiRagioneSociale();
    // Creates the card the save should make from the fields.
    bool CreaSchedaDaiCampi(const DatiIngresso& e) const;
    // The fields after a save: the stored number, key and card.
    void MostraRegistrazione(const Registrazione& r);
    // The lists of "DESCRIZIONE" and its prices, read again when the last
    // reading failed. True when an entry would be stored with no
    // description although the operator could not choose one (the list
    // unread, or read only now): he is told, and nothing is stored.
    bool DescrizioneNonScelta();

    std::unique_ptr<customers::BloccoCliente> blocco_;
    report::ReportControl stampaGen_;
    bool primaAttivazione_ = false;
    // The price list of the combos is the archive's: false until it was read
    // whole; read again at the next activation and the next press that needs
    // it (the list of "DESCRIZIONE" opened, a save).
    bool listinoLetto_ = false;
    // The same for the list of entries.
    bool elencoLetto_ = false;
    // The list and the price list read together, their failure told by the caller.
    bool LeggiElenchi();
    bool letturaSilenziosa_ = false;
    bool solaLettura_ = false;
    QString ultimoPulsante_;
    // The stored entry as it was when loaded, for the entry indiceImpronta_:
    // the save refuses when another computer changed it since.
    core::Impronta impronta_;
    // The same without the receipts stored under its number.
    core::Impronta improntaSenzaScontrini_;
    int indiceImpronta_ = 0;
    // The number text the program last proposed ("" when none is shown) and
    // the year it was proposed in.
    QString numeroProposto_;
    int annoProposto_ = 0;
    // The same for the number of the document made from the entry, with the
    // type it was proposed for.
    QString numeroDocProposto_;
    QString tipoDocProposto_;
    int annoDocProposto_ = 0;
    // The texts the grid shows (shared with it).
    std::shared_ptr<TestiGrigliaIngressi> testiGriglia_;
    // The list shown, as read (its texts moved to the grid): the fingerprint
    // of each listed entry, so that an action started from a row compares
    // with what the row showed.
    ElencoIngressi elenco_;
    int rigaEvidenziata_ = 0;
    bool ignoraCambioSelezione_ = false;
    bool inClick_ = false;
};

}  // namespace entries
