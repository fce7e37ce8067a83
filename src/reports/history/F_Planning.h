#pragma once
// The planning "Planning Spiaggia": the places of one bookable type as rows,
// the days of a period as columns, the open booked days painted; a click
// shows the booking under it with its customers and the clicked place's
// equipment, a double click opens the booking or the customer card.

#include "platform/db/Database.h"
#include "platform/ui/Form.h"

namespace reports::history {

class F_Planning : public ui::Form {
public:
    F_Planning();
    ~F_Planning() override;

    // Operations (the hidden buttons' handlers and the window's procedures).
    void Aggiorna_Click();
    void DimensionaGriglia_Click();
    void CaricaArticoli_Click();
    void CaricaArticoliInGriglia();
    void CaricaGiorniInGriglia();
    void ColoraGriglia();
    void PulisciCampiSelezione();
    void RidimensionaOggetti();
    void CaricaDatiInGriglia_Click();
    void CaricaInfoPrenotazione_Click();
    void AggiornaGrigliaAnagrafiche_Click();
    void DimensionaGrigliaAnagrafiche_Click();
    void AggiornaGrigliaArticoli_Click();
    void DimensionaGrigliaArticoli_Click();
    void CaricaDatiPrenotazioneSelezionata();
    void Articolo_Click();
    void Griglia_Click();
    void Griglia_DblClick();
    void GrigliaAnagrafiche_Click();
    void GrigliaAnagrafiche_DblClick();
    void ImpostaStagionale();

    ui::Frame* Frame6;
    ui::Label* Label5;
    ui::Label* Label16;
    ui::Shape* Shape1;
    ui::ComboBox* Articolo;
    ui::ComboBox* CodiceArticolo;  // hidden
    ui::Shape* Shape2;
    ui::Label* Label1;
    ui::CommandButton* MenoDal;
    ui::DatePicker* Dal;
    ui::CommandButton* PiuDal;
    ui::Label* Label2;
    ui::CommandButton* MenoAl;
    ui::DatePicker* Al;
    ui::CommandButton* PiuAl;
    ui::CommandButton* Command1;
    ui::FlexGrid* Griglia;
    ui::Frame* Frame2;
    ui::TextBox* Text1;
    ui::TextBox* CodiceArticoloSelezionato;
    ui::TextBox* DescrizioneArticoloSelezionato;
    ui::TextBox* NumeroArticoloSelezionato;
    ui::Label* Label12;
    ui::TextBox* TotalePrenotazione;
    ui::Label* SaldatoNonSaldato;
    ui::FlexGrid* GrigliaAnagrafiche;
    ui::FlexGrid* RigheArt;
    ui::CommandButton* Fine;
    // Hidden.
    ui::TextBox* IndicePrenotazioneSelezionata;
    ui::TextBox* IndiceClienteSelezionato;
    ui::CommandButton* Aggiorna;
    ui::CommandButton* DimensionaGriglia;
    ui::CommandButton* CaricaArticoli;
    ui::CommandButton* CaricaDatiInGriglia;
    ui::CommandButton* CaricaInfoPrenotazione;
    ui::CommandButton* AggiornaGrigliaAnagrafiche;
    ui::CommandButton* DimensionaGrigliaAnagrafiche;
    ui::CommandButton* AggiornaGrigliaArticoli;
    ui::CommandButton* DimensionaGrigliaArticoli;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;

private:
    int IndiceSelezionato() const;
    db::Database archivio_;
};

}  // namespace reports::history
