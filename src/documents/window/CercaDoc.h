#pragma once
// The document search window "Cerca Documento": the headers of the archive by
// type, customer name and dates, newest first, and the hand-over of the chosen
// one to the document window.

#include "documents/window/RicercaDocumenti.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"

namespace documents::window {

class CercaDoc : public ui::Form {
    Q_OBJECT
public:
    CercaDoc();

    ui::Frame* Frame3;
    ui::Label* Label1;
    ui::FlexGrid* TestateFatt;
    ui::CommandButton* LeggiCombo;
    ui::CommandButton* CaricaDocumenti;
    ui::Frame* Frame2;
    ui::Label* Label2;
    ui::ComboBox* TipoDoc;
    ui::CommandButton* Tutti;
    ui::ComboBox* RagSociale;
    ui::CheckBox* RicAvanzata;
    ui::TextBox* daDataDoc;
    ui::TextBox* aDataDoc;
    ui::CommandButton* Command1;
    ui::CommandButton* Aggiorna;
    ui::Frame* Frame1;
    ui::Label* Label3;
    ui::TextBox* tipo;
    ui::TextBox* data;
    ui::TextBox* numero;
    ui::Frame* Frame4;
    ui::CommandButton* Trovato;
    ui::CommandButton* Fine;

    void DimensionaGriglia();
    void Aggiorna_Click();
    void ProposteNomi();
    void LeggiCombo_Click();
    void CaricaDocumenti_Click();
    void TestateFatt_Click();
    void ApriScelto(bool chiudi);

    int RigaRicordata() const { return rigaRicordata_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    void CollegaData(ui::TextBox* box);
    FiltroDocumenti Filtro() const;
    db::Database archivio_;
    int rigaRicordata_ = 1;
};

}  // namespace documents::window
