#pragma once
// The electronic-key reader's framed protocol: the settings file, the four
// command frames with their checksum, the interpretation of the replies, and
// the bounded wait for each reply.

#include "platform/serial/PortaSeriale.h"

#include <QString>

#include <functional>

namespace till {

// The sum of the character codes modulo 256, two upper-case hex digits ("" for "").
QString CalcolaChecksum(const QString& frame);
QString SostituisciTesto(const QString& testo, const QString& cerca, const QString& sostituto);
// "{" + address + command + "}" + checksum.
QString ComponiFrame(const QString& indirizzo, const QString& comando);

// The reader's settings file: "c:\config.ini", section "setting".
QString FileConfigurazioneLettore();

struct ImpostazioniLettore {
    bool fileTrovato = false;
    int porta = 1;
    QString indirizzo = QStringLiteral("1");
    int sleep = 500;
    int delaypostcomando = 150;
};
ImpostazioniLettore LeggiImpostazioniLettore(const QString& file = FileConfigurazioneLettore());

// The replies checked before use.
bool CodiceChiaveValido(const QString& codice);   // 8 characters, no blank or control
bool CreditoRispostaValido(const QString& risposta);  // 8 digits

class LettoreChiavi {
public:
    LettoreChiavi();

    // Window-level state of the protocol.
    QString IndirizzoLettore;
    QString RichiestaInAttesa;
    bool InAttesaRisposta = false;
    bool ChiaveAbilitata = false;
    QString CreditoLetto;
    QString RispostaRicevuta;
    // The window's fields.
    QString Codice;
    QString Credito;

    // A message box for the operator (text, style).
    std::function<void(const QString&, int)> Avviso;
    // Tests and the window may set the settings file and the device setting.
    QString fileImpostazioni = FileConfigurazioneLettore();
    QString impostazioneDispositivo;   // empty: the program's setting
    int attesaMassimaMs = 1500;        // the bound of one wait for a reply

    void AbilitaPorta();
    void LeggiStato_Click();
    void LeggiCodice_Click();    // sent only while ChiaveAbilitata
    void LeggiCredito_Click();
    void AzzeraCredito_Click();  // sent only with a valid credit read
    void AttendiDopoComando();
    // The receive handler: takes what waits in the port and interprets it.
    void MSComm1_OnComm();
    void InterpretaRisposta(const QString& risposta);
    // Waits, processing window events, until the reply was interpreted, the
    // bound passed or interrompi() says so; true when the reply came.
    bool AttendiRisposta(const std::function<bool()>& interrompi = {});
    void ChiudiPorta();
    serial::PortaSeriale& Porta() { return porta_; }
    // Whether the last sender sent a frame.
    bool Inviato() const { return inviato_; }

private:
    void invia(const QString& richiesta, const QString& comando);
    serial::PortaSeriale porta_;
    bool inviato_ = false;
};

}  // namespace till
