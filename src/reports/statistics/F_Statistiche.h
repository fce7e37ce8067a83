#pragma once
// The booking statistics window "Grafico Statistiche": up to five years side
// by side, month by month, as a chart and as a grid, with the options kept in
// the named-value store and the print of either view.

#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <QDate>

#include <array>

namespace ui {
class Chart;
}

namespace reports::statistics {

class F_Statistiche : public ui::Form {
public:
    F_Statistiche();
    ~F_Statistiche() override;

    // The recompute and its parts.
    void Aggiorna_Click();
    double Calcola(int Mese, int AnnoG);
    void CalcolaDate(int Mese, int AnnoTMP);
    void CalcolaNumeroMaxArticoli();
    // The window's own procedures.
    void AbilitaCombo();
    void CaricaCombo();
    void ImpostaTipoGrafico();
    void SettaTitoli();
    void ScriviStatoCheckAnni();
    void DimensionaGriglia_Click();
    void StampaDettagli();
    void StampaGrafico();
    QString RagioneSociale() const;  // the company's name from the settings, for the chart's print
    QStringList RigheStampa() const;  // the grid print's lines

    // The number of ticked year slots (always slot 1 up to the last ticked one).
    int AnniSelezionati() const;
    // The year of slot n (1 to 5), the whole-number value of its label.
    int AnnoSlot(int n) const;

    QDate DalMese, AlMese;

    ui::SSTab* SSTab1;
    ui::Chart* Grafico;
    ui::Label* Legenda2;
    ui::Label* TitoloGriglia;
    ui::FlexGrid* RigheArt;
    ui::Frame* Frame1;
    ui::ComboBox* TipoGrafico;
    ui::Frame* Frame2;
    ui::ComboBox* TipoStatistiche;
    ui::ComboBox* IncassiInBaseA;
    ui::OptionButton* Articoli;
    ui::OptionButton* Attrezzature;
    ui::ComboBox* ArticoliAttrezzature;
    ui::CheckBox* ValoreMassimoRaggiungibile;
    ui::Frame* Frame3;
    std::array<ui::CheckBox*, 5> AbilitaAnno{};
    std::array<ui::Label*, 5> ColoreAnno{};
    std::array<ui::Label*, 5> Anno{};
    std::array<ui::CommandButton*, 5> Meno{};  // Command9, Command10, Command12, Command14, Command3
    std::array<ui::CommandButton*, 5> Piu{};   // Command8, Command11, Command13, Command15, Command2
    ui::Frame* StampaPdf;
    ui::PictureBox* Picture1;
    ui::CheckBox* AbilitaStampaPdf;
    ui::CommandButton* Command6;
    ui::CommandButton* Stampa;
    ui::CommandButton* Fine;
    ui::CommandButton* Aggiorna;
    ui::CommandButton* DimensionaGriglia;
    ui::TextBox* NomeCampo;
    ui::ComboBox* CodiceArticolo;
    ui::Frame* FrameMax;
    ui::TextBox* NumeroMaxArticoli;
    ui::Image* Image2;

    report::ReportControl& StampaGen() { return stampaGen_; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void CatenaAnni(int n);
    void PassoAnno(int n, int passo);
    void SvuotaTipo();
    void ScegliStampante(bool& pdf, QString& stampante) const;

    db::Database archivio_;
    report::ReportControl stampaGen_;
    bool caricamento_ = false;
};

}  // namespace reports::statistics
