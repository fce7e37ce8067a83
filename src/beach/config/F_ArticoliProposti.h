#pragma once
// The items proposed by default when a place of a bookable type is booked
// (other place types, equipment types, packages, each with a quantity), one
// place type at a time; below them the options of automatic insertion and of
// the quick daily booking's print.

#include "beach/config/ArchivioConfigurazione.h"
#include "platform/ui/Form.h"

#include <memory>

namespace db {
class Database;
}

namespace beach::config {

// The keys of the options in the named-value store.
inline const QString ChiaveInserimentoAutomatico = QStringLiteral("F_ArticoliProposti_AbilitaInserimentoAutomatico");
inline const QString ChiaveInserimentoAutomaticoGV = QStringLiteral("F_ArticoliProposti_AbilitaInserimentoAutomaticoGV");
inline const QString ChiaveStampaAutomaticaGV = QStringLiteral("F_ArticoliProposti_StampaAutomaticaGV");
inline const QString ChiaveTipoStampaGV = QStringLiteral("F_ArticoliProposti_TipoStampaGV");

class F_ArticoliProposti : public ui::Form {
public:
    F_ArticoliProposti();
    ~F_ArticoliProposti() override;

    // The place types to configure, and the items of the three kinds.
    void CaricaArticoli();
    void CaricaArticoliProposti();
    void CaricaPacchettiProposti();
    void CaricaAttrezzatureProposte();
    void PulisciCampi();
    void PulisciGriglia();
    void Aggiorna_Click();
    void DimensionaGriglia_Click();
    void Tipo_Click();
    void Command2_Click();
    void Command3_Click();
    void Command1_Click();
    void Articolo_Click();
    void ArticoloProposto_Click();
    void RigheArt_Click();

    ui::Frame* Frame1;
    ui::Label* Label23;
    ui::ComboBox* Codice;
    ui::ComboBox* Articolo;

    ui::Frame* Frame3;
    ui::Label* Label1;
    ui::ComboBox* Tipo;
    ui::ComboBox* CodiceArticoloProposto;
    ui::ComboBox* ArticoloProposto;
    ui::TextBox* Qta;
    ui::CommandButton* Command2;
    ui::CommandButton* Command3;
    ui::FlexGrid* RigheArt;
    ui::TextBox* IndiceMovimentoSelezionato;

    ui::Frame* Frame2;
    ui::CheckBox* AbilitaInserimentoAutomatico;
    ui::CheckBox* AbilitaInserimentoAutomaticoGiornalieroVeloce;
    ui::CheckBox* StampaAutomaticaGV;
    ui::ComboBox* TipoStampaGV;
    ui::CommandButton* Command1;
    ui::CommandButton* Fine;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void CaricaOpzioni();
    void Codice_Change();
    // Fills the item lists of a kind ("" or an unknown kind: both emptied).
    void CaricaElenchiDelTipo(const QString& tipo);
    void ScriviOpzione(ui::CheckBox* casella, const QString& chiave, const QString& abilita, const QString& disabilita);

    std::unique_ptr<db::Database> connessione_;
    RigaCaricata caricata_;  // the proposed item picked in the list
    bool caricamentoOpzioni_ = false;
};

}  // namespace beach::config
