#pragma once
// The two one-day prints: the daily preparation list of the beach
// (F_StampaDettagliataGiornaliera) and the daily equipment situation
// (F_StampaSituazioneGiornalieraAttrezzatura). Each keeps its options in the
// named-value store from one opening to the next.

#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "reports/situation/Composizione.h"

namespace reports::situation {

class F_StampaDettagliataGiornaliera : public ui::Form {
public:
    F_StampaDettagliataGiornaliera();

    void Stampa_Click();
    void oggi_Click();
    void Picture1_Click();
    // The lines of the day shown, under the window's options.
    Righe PreparaStampa(db::Database& d) const;
    bool StampaSuPdf() const;

    ui::Frame* Frame1;
    ui::Label* Label4;
    ui::CheckBox* InApertura;
    ui::CheckBox* InChiusura;
    ui::DatePicker* DataGiorno;
    ui::CommandButton* oggi;
    ui::Label* Label16;
    ui::Shape* Shape2;
    ui::OptionButton* Tutte;
    ui::OptionButton* SoloAperte;
    ui::OptionButton* SoloChiuse;
    ui::Frame* Frame2;
    ui::CommandButton* Command6;
    ui::Frame* StampaPdf;
    ui::CheckBox* AbilitaStampaPdf;
    ui::PictureBox* Picture1;
    ui::CommandButton* Stampa;
    ui::CommandButton* Fine;
    ui::Shape* Shape3;

    report::ReportControl& StampaGen() { return stampaGen_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    report::ReportControl stampaGen_;
};

class F_StampaSituazioneGiornalieraAttrezzatura : public ui::Form {
public:
    F_StampaSituazioneGiornalieraAttrezzatura();

    void Stampa_Click();
    void oggi_Click();
    void Picture1_Click();
    Righe PreparaStampa(db::Database& d) const;
    bool StampaSuPdf() const;

    ui::Frame* Frame1;
    ui::Label* Label4;
    ui::DatePicker* DataGiorno;
    ui::CommandButton* oggi;
    ui::Shape* Shape2;
    ui::CheckBox* IncludiPacchetti;
    ui::CheckBox* IncludiArticoli;
    ui::Label* Label16;
    ui::Shape* Shape1;
    ui::OptionButton* Tutte;
    ui::OptionButton* SoloAperte;
    ui::OptionButton* SoloChiuse;
    ui::Frame* Frame2;
    ui::Frame* StampaPdf;
    ui::PictureBox* Picture1;
    ui::CheckBox* AbilitaStampaPdf;
    ui::CommandButton* Command6;
    ui::CommandButton* Stampa;
    ui::CommandButton* Fine;
    ui::Shape* Shape3;

    report::ReportControl& StampaGen() { return stampaGen_; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    report::ReportControl stampaGen_;
};

}  // namespace reports::situation
