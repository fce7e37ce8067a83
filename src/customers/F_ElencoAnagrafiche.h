#pragma once
// The customer list "Elenco Clienti": the cards narrowed by province and
// town and sorted by code, company name, town or province, their count, the
// opening of the card picked, the exports of e-mail addresses and mobile
// numbers and the print of the listed customers.

#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

namespace customers {

class F_ElencoAnagrafiche : public ui::Form {
public:
    F_ElencoAnagrafiche();
    ~F_ElencoAnagrafiche() override;

    void Aggiorna_Click();
    void AggiornaGriglia_Click();
    void CalcolaAnagraficheTotali();
    void DimensionaGriglia_Click();
    void ColoraRiga(int riga);
    void PulisciGriglia();
    void CaricaComuni_Click();
    void CaricaPr_Click();
    void RigheArt_Click();
    void ApriScheda();              // double click or Enter on the grid
    void EsportaLista_Click();      // e-mail addresses
    void EsportaTel_Click();        // mobile numbers
    void Command1_Click();          // "Stampa Visualizzati"
    QStringList RigheStampa() const;  // the lines the print writes into Stampa
    void Command3_Click();          // "C"
    void Picture1_Click();

    report::ReportControl& StampaGen() { return stampaGen_; }

    ui::Label* Label5;
    ui::FlexGrid* RigheArt;
    ui::Label* Label1;
    ui::ComboBox* Ordinamento;
    ui::OptionButton* Crescente;
    ui::OptionButton* Decrescente;
    ui::ComboBox* Provincia;
    ui::ComboBox* Comune;
    ui::CommandButton* Command2;
    ui::CommandButton* Command3;
    ui::Label* Totale;
    ui::CommandButton* EsportaTel;
    ui::CommandButton* EsportaLista;
    ui::Frame* StampaPdf;
    ui::CheckBox* AbilitaStampaPdf;
    ui::PictureBox* Picture1;
    ui::CommandButton* Command6;
    ui::CommandButton* Command1;
    ui::CommandButton* Fine;
    ui::TextBox* Indice;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    void Esporta(const QString& nomeProposto, int colonna, const QString& messaggio);

    db::Database archivio_;
    report::ReportControl stampaGen_;
    QString query_;
    QVariantList parametri_;
    QString provinciaQuery_;
    QString comuneQuery_;
    int coloreRigaPrecedente_ = 0;
};

}  // namespace customers
