#pragma once
// The entry price list window "Listino Ingresso": one row of ListinoIngresso
// at a time, found by its description.

#include "platform/ui/Form.h"
#include "prices/ListinoIngresso.h"

namespace prices {

class F_ListinoIngresso : public ui::Form {
    Q_OBJECT
public:
    F_ListinoIngresso();

    void AggiornaGriglia_Click();
    void Griglia_Click();
    void Nuovo_Click();
    void Registra_Click();
    void Cancella_Click();
    void Indice_Change();
    void Prezzo_LostFocus();

    // The grid rows painted as picked now and before.
    int RigaEvidenziata() const { return evidenziata_; }
    int RigaEvidenziataPrima() const { return evidenziataPrima_; }

    ui::Label* Label1;
    ui::Label* Label2;
    ui::TextBox* Descrizione;
    ui::TextBox* Prezzo;
    ui::CommandButton* Registra;
    ui::FlexGrid* Griglia;
    ui::CommandButton* Nuovo;
    ui::CommandButton* Cancella;
    ui::CommandButton* Fine;
    ui::TextBox* Indice;
    ui::CommandButton* AggiornaGriglia;

protected:
    void Form_Load() override;

private:
    void colora(int riga, int colore);

    void avvisaCambiato(core::StatoRecord stato);
    // The grid's rows below its header, as shown.
    std::vector<QStringList> righeMostrate() const;

    int evidenziata_ = 0;
    int evidenziataPrima_ = 0;
    VoceCaricata caricata_;  // the row picked in the grid
};

}  // namespace prices
