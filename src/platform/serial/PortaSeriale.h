#pragma once
// A serial port in the vocabulary of the classic serial-port control: a port
// number, a settings text "baud,parity,data,stop", the handshaking, open and
// close, write a text, take what was received, clear the input, and an event
// when characters are waiting. Over Qt Serial Port.
//
// Port numbers become devices through one setting (DispositivoDellaPorta):
// the default "/dev/ttyUSB" followed by the number minus one (port 1 is
// /dev/ttyUSB0); a setting that is the full path of a device names that
// device for every port number. Nothing else ever becomes a path.
//
// Failures raise ErroreSeriale with a number and an Italian description, as
// the control raised its run-time errors.

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QSerialPort;

namespace serial {

// Error numbers of the layer (those of the classic control where one fits).
namespace err {
constexpr int PortaNonValida = 8002;        // "Numero di porta non valido"
constexpr int PortaGiaAperta = 8005;        // "Porta già aperta"
constexpr int PortaNonDisponibile = 8010;   // the device is missing or in use
constexpr int PortaChiusa = 8012;           // "Porta non aperta"
constexpr int ImpostazioniNonValide = 380;  // a settings text the port refuses
constexpr int ScritturaFallita = 8020;      // a write that did not go out
}  // namespace err

struct ErroreSeriale {
    int numero = 0;
    QString descrizione;
    // "8002 - Numero di porta non valido"
    QString Testo() const { return QString::number(numero) + QStringLiteral(" - ") + descrizione; }
};

// The default of the device setting.
inline const QString DispositivoPredefinito = QStringLiteral("/dev/ttyUSB");

// The device of a port number under the setting (empty: the default). A port
// number below 1 has no device (empty text). A setting that is not an
// absolute path counts as the default.
QString DispositivoDellaPorta(int numero, const QString& impostazione = {});

// The line settings of a settings text: "9600,n,8,1". Parity letters: N none,
// E/P even ("pari"), O/D odd ("dispari"), M mark, S space, in either case.
struct ParametriLinea {
    int baud = 9600;
    char parita = 'N';
    int bitDati = 8;
    double bitStop = 1;
};
// Throws ErroreSeriale (ImpostazioniNonValide) for a text it cannot read.
ParametriLinea LeggiImpostazioni(const QString& impostazioni);

class PortaSeriale {
public:
    PortaSeriale();
    ~PortaSeriale();
    PortaSeriale(const PortaSeriale&) = delete;
    PortaSeriale& operator=(const PortaSeriale&) = delete;

    // The setting the port numbers are mapped through (empty: the default).
    void SetImpostazioneDispositivo(const QString& impostazione) { impostazione_ = impostazione; }

    int CommPort() const { return porta_; }
    void SetCommPort(int numero);  // refused (PortaGiaAperta) while the port is open
    QString Settings() const { return impostazioni_; }
    void SetSettings(const QString& impostazioni);  // checked at once; applied when open
    // 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 RTS/CTS and XON/XOFF (refused when applied).
    int Handshaking() const { return handshaking_; }
    void SetHandshaking(int modo);
    int RThreshold() const { return soglia_; }
    void SetRThreshold(int caratteri) { soglia_ = caratteri; }

    bool PortOpen() const;
    void SetPortOpen(bool aperta);  // opens or closes; opening applies the settings
    QString Dispositivo() const;    // the device of the current port number

    // Writes the bytes in one write; throws when the port is closed or the write fails.
    void Output(const QByteArray& dati);
    // Everything received so far (possibly nothing), without waiting.
    QByteArray Input();
    int InBufferCount();
    void ClearInput();
    // Waits up to ms milliseconds for characters, without processing window
    // events; true when some are waiting.
    bool AttendiDati(int ms);
    // The receive event: raised (from the event loop) when characters wait and
    // the threshold is at least 1.
    std::function<void()> OnComm;

private:
    void applica();
    std::unique_ptr<QSerialPort> porta_qt_;
    QString impostazione_;
    int porta_ = 1;
    QString impostazioni_ = QStringLiteral("9600,n,8,1");
    int handshaking_ = 0;
    int soglia_ = 0;
    QByteArray ricevuti_;
};

// A blocking pause that handles no window event.
void Pausa(int ms);

}  // namespace serial
