#pragma once
// The calendar picker F_Calendario: shown modal by a date field's double
// click; afterwards DataSelezionataCalendario holds the chosen date
// ("dd/MM/yyyy"), "" after ANNULLA, or what it held when the window was
// closed from its title bar.

#include "platform/ui/Form.h"

namespace core {

class F_Calendario : public ui::Form {
    Q_OBJECT
public:
    F_Calendario();

    ui::CommandButton* prec;
    ui::CommandButton* oggi;
    ui::CommandButton* succ;
    ui::ComboBox* Mese;
    ui::ComboBox* anno;
    ui::Label* LunMarMer;
    ui::ControlArray<ui::CommandButton>* giorno;  // 0 (hidden) to 42
    ui::Label* Datasel;
    ui::CommandButton* Command2;  // ANNULLA
    ui::CommandButton* Command1;  // CONFERMA
    ui::Timer* Timer1;

    void CompilaCalendario();
    void PreparaCalandario();

    void anno_Click();
    void Mese_Click();
    void prec_Click();
    void succ_Click();
    void oggi_Click();
    void giorno_Click(int Index);
    void Command1_Click();
    void Command2_Click();
    void Timer1_Timer();

protected:
    void Form_Load() override;

private:
    void completaVuoti();
    int annoMostrato() const;
    void mostraMese(int anno, int mese);
};

}  // namespace core
