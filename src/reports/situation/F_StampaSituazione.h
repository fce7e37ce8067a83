#pragma once
// The situation print window "Stampa Situazione": a period, the sections and
// details of the situation day by day, the booking-state choice, and the
// print; it also carries the two compact prints that the main window runs
// without showing it.

#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "reports/situation/Composizione.h"

namespace reports::situation {

class F_StampaSituazione : public ui::Form {
public:
    F_StampaSituazione();

    // The three prints (Command1, and the hidden buttons' public clicks).
    void Command1_Click();
    void StampaCompatta_Click();
    void StampaCompattaGiornalieri_Click();
    // The options as the window shows them.
    OpzioniSituazione Opzioni() const;
    // Whether at least one section box is ticked.
    bool SezioneScelta() const;
    bool StampaSuPdf() const;

    void Command2_Click();  // the season
    void Command3_Click();  // today
    void Picture1_Click();

    ui::Label* Label4;
    ui::Label* Label1;
    ui::DatePicker* Dal;
    ui::CommandButton* Command3;
    ui::Label* Label2;
    ui::DatePicker* Al;
    ui::CommandButton* Command2;
    ui::Shape* Shape1;
    ui::CheckBox* InApertura;
    ui::CheckBox* InCorso;
    ui::CheckBox* InChiusura;
    ui::CheckBox* Liberi;
    ui::CheckBox* DisponibilitaArticoli;
    ui::CheckBox* ConAttrezzature;
    ui::CheckBox* ConAnagrafiche;
    ui::CheckBox* VisualizzaRecapitiTelefonici;
    ui::Label* Label16;
    ui::Shape* Shape2;
    ui::OptionButton* Tutte;
    ui::OptionButton* SoloAperte;
    ui::OptionButton* SoloChiuse;
    ui::ProgressBar* ProgressBar;
    ui::Frame* Frame2;
    ui::CommandButton* StampaCompattaGiornalieri;
    ui::CommandButton* StampaCompatta;
    ui::Frame* StampaPdf;
    ui::PictureBox* Picture1;
    ui::CheckBox* AbilitaStampaPdf;
    ui::CommandButton* Command6;
    ui::CommandButton* Command1;
    ui::CommandButton* Fine;

    report::ReportControl& StampaGen() { return stampaGen_; }

protected:
    void Form_Load() override;

private:
    // Refusal, composition, report and user-log text of one print.
    void Stampa(const std::function<Righe(db::Database&)>& componi, const QString& log);
    report::ReportControl stampaGen_;
};

// The main window's simplified prints: the window loaded (hidden when it was
// not open), the map's period put into Dal and Al, and the compact print run.
void StampaCompattaDaMappa(const QDate& dal, const QDate& al, bool giornalieri);

}  // namespace reports::situation
