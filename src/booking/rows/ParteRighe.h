#pragma once
// The rows side of the booking window: the rows grid RigheArt with its
// editor in Frame9, the price look-up, the totals, the proposed items, the
// holder block in FrameDatiGeneraliCliente and the additional names on the
// first tab of SSTabSpese.
//
// The window creates this part after its own frames and header controls; the
// part builds its controls inside them and wires their handlers. The save
// reads the part's working copy through CompilaRecord.

#include "booking/record/Prenotazione.h"
#include "core/ImpostazioneFinestra.h"
#include "platform/ui/Ui.h"

#include <memory>

namespace customers {
class BloccoCliente;
}

namespace booking {
class F_PrenotazioneSpiaggia;
}

namespace booking::rows {

class ParteRighe {
public:
    explicit ParteRighe(F_PrenotazioneSpiaggia& finestra);
    ~ParteRighe();
    ParteRighe(const ParteRighe&) = delete;
    ParteRighe& operator=(const ParteRighe&) = delete;

    F_PrenotazioneSpiaggia& w;

    // ---- state ---------------------------------------------------------------------
    bool RigaInModifica = false;            // a row taken out of the grid is being edited
    int RigaSelezionataAnagrafiche = 0;     // the names grid row selected last
    int RigaPrecedenteAnagrafiche = 0;      // the names grid row that carries the selection colour

    // ---- rows grid and editor (inside Frame9) ----------------------------------------
    ui::Label* LabelArticoliPrenotati;
    ui::FlexGrid* RigheArt;
    ui::TextBox* DalAttrezzatura;
    ui::TextBox* AlAttrezzatura;
    ui::ComboBox* TipoAttrezzatura;
    ui::ComboBox* Listino;
    ui::TextBox* Codice;
    ui::ComboBox* Descrizione;
    ui::TextBox* Settore;                   // hidden
    ui::TextBox* Qta;
    ui::TextBox* PrezzoUnitario;
    ui::TextBox* Prezzo;
    ui::CommandButton* Ins;                 // "»"
    ui::CommandButton* Command3;            // "C"
    ui::TextBox* IndiceRiga;                // hidden
    ui::TextBox* Messaggio;
    ui::CommandButton* AggiornaPrezzo;      // "Aggiorna Prezzo"
    ui::CommandButton* ProponiArticoli;     // "Ins. Articoli Proposti" (beside TabArticoli)
    ui::CommandButton* Command11;           // "Listino ..."

    // ---- holder (FrameDatiGeneraliCliente) -------------------------------------------
    std::unique_ptr<customers::BloccoCliente> Blocco;  // CodiceAnagrafica, RagSociale, Cognome, Nome,
                                                       // IndiceCliente, Cap, Citta, Provincia, proposals
    ui::TextBox* Indirizzo;
    ui::TextBox* Piva;
    ui::TextBox* CodiceFiscale;
    ui::TextBox* Cellulare;
    ui::TextBox* Telefono;
    ui::TextBox* Fax;
    ui::TextBox* Email;
    ui::TextArea* NoteCliente;
    ui::Label* LIndirizzo;
    ui::Label* Lcap;
    ui::Label* LPiva;
    ui::CommandButton* MostraIndirizzo;
    ui::CommandButton* NascondiIndirizzo;
    ui::CommandButton* Command21;           // the holder's customer card
    ui::CommandButton* ClsCliente;

    // ---- additional names (SSTabSpese tab 0) -------------------------------------------
    ui::TextBox* Nominativo;
    ui::TextBox* RecapitoTel;
    ui::CommandButton* AggiungiNominativo;  // "»"
    ui::CommandButton* ClsNominativo;       // "C"
    ui::FlexGrid* GrigliaAnagrafiche;
    ui::TextBox* RigaClienteSelezionato;    // hidden

    // ---- totals ------------------------------------------------------------------------
    ui::Label* LabelAncoraPaPagare;         // "Da Incassare:"
    ui::TextBox* AncoraPaPagare;

    // ---- operations the rest of the window calls ---------------------------------------
    void Aggiorna_Click();                  // loads the rows of the booking in Indice
    void DimensionaGriglia_Click();         // layout; only the selected tab's rows shown
    void PulisciGrigliaAttrezzature();
    void PulisciCampiAttrezzature();
    void TipoAttrezzatura_Click();
    void CalcolaTotale_Click();
    void ProponiArticoli_Click();
    void NascondiMostraArticoliProposti(const QString& codiceArticolo);
    QString SettoreSelezionato(const QString& codiceArticolo, const QString& numero);
    void CaricaSettore();
    void AggiornaAnagrafiche_Click();       // holder and additional names of the booking
    void PulisciCampiCliente();
    void CaricaDatiCliente();
    void MostraIndirizzo_Click();
    void NascondiIndirizzo_Click();
    void DimensionaGrigliaAnagrafiche_Click();

    // ---- rows grid and row editor -------------------------------------------------------
    void RigheArt_Click();
    void RigheArt_DblClick();
    void Ins_Click();
    void Command3_Click();
    void CaricaCampi_Click();
    void CaricaListini(const QString& tipo);
    void Descrizione_Click();
    void Codice_KeyPress(int& KeyAscii);
    void CaricaPrezzoArticolo_Click();
    void Command18_Click();                 // "Aggiorna Prezzo"
    void Command11_Click();                 // "Listino ..."
    void Messaggio_Change();
    void CalcolaImporto();                  // Prezzo = Qta x PrezzoUnitario
    // ---- discount ------------------------------------------------------------------------
    void Abbuono_GotFocus();
    void Abbuono_KeyUp();
    void Abbuono_LostFocus();
    // ---- holder and names ----------------------------------------------------------------
    void IndiceCliente_Change();
    void Command21_Click();
    void Piva_LostFocus();
    void CodiceFiscale_KeyUp();
    void AggiungiNominativo_Click();
    void DeselezionaAnagrafica_Click();
    void GrigliaAnagrafiche_Click();
    void GrigliaAnagrafiche_DblClick();
    void ClsNominativo_Click();

    // The rows grid's data rows (1 to Rows - 1) as row records, and back.
    std::vector<RigaArticolo> RigheGriglia() const;
    void ImpostaRigheGriglia(const std::vector<RigaArticolo>& righe);
    // Puts the part's working copy into the record: Righe, Intestatario, Nominativi.
    void CompilaRecord(Prenotazione& p) const;
    // The holder from a copy (the quick daily booking, tests).
    // Copies the customer card into the holder fields; false when no card
    // has that Indice.
    bool CopiaScheda(int indiceCliente);
    void ImpostaIntestatario(const CopiaIntestatario& c);

    // The settings the part shows: the row type last chosen, and whether the
    // holder's address is hidden (1). The window's load reads them through
    // these, so that showing them writes nothing.
    core::ImpostazioneFinestra TipoRicordato{QStringLiteral("F_PrenotazioneSpiaggia_TipoAttrezzatura")};
    core::ImpostazioneFinestra IndirizzoNascosto{QStringLiteral("F_PrenotazioneSpiaggia_NascondiIndirizzo")};

private:
    // True while the proposals put their types in the editor: the type the
    // operator chose stays remembered.
    bool tipoDaProposte_ = false;
    void Collega();
    void PropostaSaldo(const QString& data, double totale);
};

}  // namespace booking::rows
