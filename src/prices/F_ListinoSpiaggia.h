#pragma once
// The beach price list window "Listino Prezzi Spiaggia": the row editor with
// its checks and save, the grid of the rows of a reference year with its
// search fields, the deletion of a row, the change of the VAT rate of the
// rows searched, the duplication and deletion of whole lists and the print.

#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "prices/ArchivioListino.h"

#include <QHash>

namespace prices {

class F_ListinoSpiaggia : public ui::Form {
    Q_OBJECT
public:
    F_ListinoSpiaggia();
    ~F_ListinoSpiaggia() override;

    // Choice lists.
    void CaricaAnnoRiferimento();
    void CaricaArticoli();
    void CaricaAttrezzature();
    void CaricaPacchetti();
    void CaricaCodiceDescrizione();
    void CaricaListini();
    void CaricaSettori();
    // The row editor's save and its period check (dates as "dd/mm/yyyy" texts).
    bool ControllaIntersezionePeriodoStessoArticolo(int Ind, const QString& Lis, const QString& Cod,
                                                    const QString& Des, const QString& Da, const QString& A,
                                                    const QString& Sett, const QString& Gio);
    void Ins_Click();

    // The window's operations.
    void Aggiorna_Click();
    void AggiornaGriglia_Click();
    void DimensionaGriglia_Click();
    void CaricaCampi_Click();
    void PulisciCampi();
    void PulisciGriglia();
    void SettaPermessiUtente();
    void RigheArt_Click();
    void Command15_Click();
    void ModificaIva_Click();
    void Nuovo_Click();
    void ClsNominativo_Click();
    void CL_Click();
    void AnnoRiferimento_Click();
    void Articoli_Click();
    void Attrezzature_Click();
    void Pacchetti_Click();
    void Picture1_Click();
    void Command6_Click();

    // Whole lists.
    void Command3_Click();
    void DuplicaConAnnoListino();
    void DuplicaConNumeroListino();
    void DuplicaConAnnoENumeroListino();
    void Command4_Click();

    // The print.
    void Command1_Click();

    // The type option chosen.
    TipoRiga TipoScelto() const;
    // The last-entered memory of an editor field (by the field's name).
    QString Memoria(const QString& campo) const { return memoria_.value(campo.toLower()); }
    // The Indice of the row last saved and the grid's top row remembered then.
    int IndiceUltimoSalvato() const { return ultimoSalvato_; }
    int RigaInAltoRicordata() const { return rigaInAlto_; }
    report::ReportControl& StampaGen() { return stampaGen_; }
    const db::Database& Connessione() const { return connessione_; }

    // Selection and row editor.
    ui::Frame* Frame4;
    ui::ComboBox* AnnoRiferimento;
    ui::OptionButton* Articoli;
    ui::OptionButton* Attrezzature;
    ui::OptionButton* Pacchetti;
    ui::CheckBox* RiproponiInseriti;
    ui::ComboBox* Listino;
    ui::TextBox* Codice;
    ui::ComboBox* Descrizione;
    ui::TextBox* Dal;
    ui::TextBox* Al;
    ui::ComboBox* Settore;
    ui::TextBox* Prezzo;
    ui::TextBox* Iva;
    ui::ComboBox* Giorni;
    ui::CommandButton* Ins;
    ui::CommandButton* ClsNominativo;
    ui::FlexGrid* RigheArt;
    ui::TextBox* Indice;
    ui::CommandButton* Aggiorna;
    ui::CommandButton* AggiornaGriglia;
    ui::CommandButton* DimensionaGriglia;
    ui::CommandButton* CaricaCampi;

    // Whole lists.
    ui::Frame* Frame3;
    ui::CommandButton* Command4;
    ui::ComboBox* AnnoListino;
    ui::ComboBox* NumeroListino;
    ui::ComboBox* AnnoPartenza;
    ui::ComboBox* NumeroPartenza;
    ui::CommandButton* Command3;
    ui::ComboBox* AnnoDestinazione;
    ui::ComboBox* NumeroDestinazione;

    // Search.
    ui::Frame* Frame1;
    ui::ComboBox* ListinoRic;
    ui::ComboBox* DescrizioneRic;
    ui::ComboBox* SettoreRic;
    ui::ComboBox* TipoRic;
    ui::CommandButton* Cerca;
    ui::CommandButton* CL;

    // Buttons.
    ui::Frame* Frame2;
    ui::CommandButton* Command6;
    ui::CommandButton* Command1;
    ui::Frame* StampaPdf;
    ui::CheckBox* AbilitaStampaPdf;
    ui::PictureBox* Picture1;
    ui::CommandButton* Nuovo;
    ui::CommandButton* Command15;
    ui::CommandButton* Fine;

    // VAT change, beyond the right edge of the window.
    ui::CommandButton* ModificaIva;
    ui::ComboBox* IvaDa;
    ui::ComboBox* IvaA;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    void tipoScelto(TipoRiga tipo);
    void caricaNomi(TipoRiga tipo);
    void duplica();
    bool rigaNuova() const;
    bool soloLettura() const;
    void proponi(ui::Control* campo, bool seleziona);
    void ricorda(ui::Control* campo);
    QString testo(ui::Control* campo) const;
    void scrivi(ui::Control* campo, const QString& t);
    void seleziona(ui::Control* campo);
    ui::Control* campoDi(Campo c) const;
    void evidenziaSalvata();
    void normalizzaIva(ui::ComboBox* box);
    // The refusal of a write whose rows another computer changed; nothing for Invariato.
    void avvisaCambiato(core::StatoRecord stato);
    // The same for a deletion: nothing was deleted.
    void avvisaCancellazioneRifiutata(core::StatoRecord stato);
    FiltroListino filtro() const;
    // The grid's rows below its header, every column, as shown.
    std::vector<QStringList> righeMostrate() const;

    QHash<QString, QString> memoria_;
    int ultimoSalvato_ = 0;
    int rigaInAlto_ = 0;
    RigaCaricata caricata_;  // the row picked in the grid
    FiltroListino filtroMostrato_;  // the filter the grid was last filled with
    db::Database connessione_;
    report::ReportControl stampaGen_;
};

}  // namespace prices
