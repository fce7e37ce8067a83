#pragma once
// The booking chooser: the open booked periods of one place that meet the
// map's period, each coloured by its booking's payment state; the booking
// picked goes back in core::IndicePrenotazioneDaAprire (0: none).

#include "platform/ui/Ui.h"

namespace booking {

class F_SelezionaPrenotazione : public ui::Form {
public:
    F_SelezionaPrenotazione();

    ui::Label* Titolo;
    ui::FlexGrid* RigheArt;
    ui::Shape* SVerde;
    ui::Label* LVerde;
    ui::Shape* SGiallo;
    ui::Label* LGiallo;
    ui::Shape* SRosso;
    ui::Label* LRosso;
    ui::Line* Line1;
    ui::Label* Label1;                // "Numero Articolo Selezionato"
    ui::TextBox* CodiceArticolo;      // hidden
    ui::TextBox* NumeroArticolo;
    ui::TextBox* Dal;                 // hidden, the map's first day
    ui::TextBox* Al;                  // hidden, the map's last day
    ui::ComboBox* Indice;             // hidden: the booking chosen
    ui::CommandButton* Command1;      // "CARICA PRENOTAZIONE"
    ui::CommandButton* Fine;          // "ANNULLA"
    ui::CommandButton* Aggiorna;      // hidden
    ui::CommandButton* DimensionaGriglia;  // hidden
    ui::Shape* Barra;

    void Aggiorna_Click();
    void ControllaStatoPagamentoPrenotazione(int indice, int riga);
    void ColoraRiga(int riga, const QString& colore);
    void DimensionaGriglia_Click();
    void RigheArt_Click();
    void RigheArt_KeyPress(int& KeyAscii);
    void PulisciGriglia();
    void PulisciCampi();
    void Indice_Change();
    void Command1_Click();
    void Fine_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;

private:
    bool scelta_ = false;  // confirmed or cancelled through a button
};

}  // namespace booking
