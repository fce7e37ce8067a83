#pragma once
// The timed message window: a text in one of five looks that closes by
// itself after the caller's duration ("Operazione Effettuata!" for 600 ms
// after every save) or at a click.

#include "platform/ui/Form.h"

namespace core {

class MessaggioBox : public ui::Form {
    Q_OBJECT
public:
    MessaggioBox();

    ui::Frame* Frame1;
    ui::TextArea* Scritta;
    ui::Shape* Shape1;
    ui::Image* Immagineok;
    ui::Image* ImmagineInformazione;
    ui::Image* ImmagineErrore;
    ui::Image* ImmagineDomanda;
    ui::Image* ImmagineAttenzione;
    ui::CommandButton* Si;
    ui::CommandButton* No;
    ui::CommandButton* Annulla;
    ui::CommandButton* Ok;
    ui::TextBox* CampoInput;
    ui::TextBox* Tempo;
    ui::Timer* durata;

    void AbilitaMsgboxConferma();
    void AbilitaMsgboxInformazione();
    void AbilitaMsgboxErrore();
    void AbilitaMsgboxDomanda();
    void AbilitaMsgboxInputBox();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Click() override;

private:
    void chiudi();
    void mostraImmagine(ui::Image* immagine);
};

// Shows MessaggioBox with the text in the look of `tipo` ("Conferma",
// "Informazione", "Errore", "Domanda", "InputBox"; any other shows the text
// alone). `durata` in ms, 0 or less: until clicked. modale = 1 returns when
// the window has closed; otherwise at once.
void MostraMessaggio(const QString& tipo, const QString& testo, int durata, int modale);

}  // namespace core
