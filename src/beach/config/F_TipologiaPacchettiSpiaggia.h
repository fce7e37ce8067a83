#pragma once
// The package types and their components (place types and equipment types
// with a quantity); the components grid is the working copy the save writes,
// and "Esci" asks before it drops components not yet written.

#include "beach/config/ArchivioConfigurazione.h"
#include "beach/config/RegoleCatalogo.h"
#include "platform/ui/Form.h"

#include <memory>

#include <vector>

namespace db {
class Database;
}

namespace beach::config {

class F_TipologiaPacchettiSpiaggia : public ui::Form {
public:
    F_TipologiaPacchettiSpiaggia();
    ~F_TipologiaPacchettiSpiaggia() override;

    void Aggiorna_Click();
    void DimensionaGriglia_Click();
    void RigheArt_Click();
    void PulisciCampi();
    void PulisciGriglia();
    void Nuovo_Click();
    // False when nothing was written (a refusal, a No to the update question).
    bool Command2_Click();
    void Command15_Click();
    void Fine_Click();

    // The components half.
    void CaricaCampi_Click();
    void CaricaCodiceDescrizione();
    void AggiornaGrigliaArticoliAttrezzature_Click();
    void DimensionaGrigliaArticoliAttrezzature_Click();
    void PulisciCampiArticoliAttrezzature();
    void PulisciGrigliaArticoliAttrezzature();
    void Ins2_Click();
    void GrigliaArticoliAttrezzature_DblClick();
    const std::vector<Componente>& Componenti() const { return componenti_; }
    // The grid differs from the components last read from the archive.
    bool ComponentiNonRegistrati() const { return componenti_ != componentiLetti_; }

    ui::Frame* Frame1;
    ui::Frame* Frame2;
    ui::TextBox* CodicePacchetto;
    ui::TextBox* Pacchetto;
    ui::CommandButton* Command2;
    ui::FlexGrid* RigheArt;
    ui::TextBox* Indice;
    ui::CommandButton* Nuovo;
    ui::CommandButton* Command15;
    ui::CommandButton* Fine;
    ui::OptionButton* Articoli;
    ui::OptionButton* Attrezzature;
    ui::TextBox* Codice;
    ui::ComboBox* Descrizione;
    ui::TextBox* Qta;
    ui::CommandButton* Ins2;
    ui::TextBox* IndiceRiga;
    ui::FlexGrid* GrigliaArticoliAttrezzature;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void CambiaTipo();
    void MostraComponenti();

    std::vector<Componente> componenti_;
    std::vector<Componente> componentiLetti_;  // as the archive held them when the grid was read
    std::unique_ptr<db::Database> connessione_;
    RigaCaricata caricata_;  // the package picked in the list, with its components
};

}  // namespace beach::config
