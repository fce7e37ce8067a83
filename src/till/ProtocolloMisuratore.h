#pragma once
// The fiscal register's command protocol: the encoders of a receipt line
// (quantity, price, department, payment code), the commands of a whole
// receipt, the echo check and the transmission over the serial port.

#include "till/ImpostazioniMisuratore.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

namespace till {

// One line of the receipt grid, columns 0 to 7.
struct RigaGriglia {
    QString Tipo;          // "ARTICOLO", "ABBUONO", "DESCRIZIONE"
    QString Operazione;    // "AGGIUNGI", "STORNO", "RESO", "ABBUONO SU ARTICOLO", "ABBUONO SU SCONTRINO", ""
    QString Descrizione;
    QString QtaMF;
    QString Qta;
    QString PrezzoMF;
    QString Prezzo;
    QString Rep;
    bool operator==(const RigaGriglia&) const = default;
};

// The encoders.
QString ConvertiInQuantita(const QVariant& Qta, const ImpostazioniMF& imp);
QString ConvertiInPrezzo(const QVariant& prz, const ImpostazioniMF& imp);
// The department for a VAT rate: the first row of the table whose rate is the
// text of Iva; for a blank Iva the number Reparto begins with ("0" -> "1").
// A VAT rate that no row holds gives the empty text (the line is refused).
QString AssociaReparto(const QString& Iva, const QString& Reparto, const ImpostazioniMF& imp);
QString LeggiCodicePagamento(const QString& TipoDiPagamento);

// Each character as one byte of Windows-1252 ("?" for what it cannot hold).
QByteArray CodificaW1252(const QString& testo);

// What the transmission sends besides the lines.
struct DatiInvio {
    std::vector<RigaGriglia> righe;
    bool intestazione = false;
    QString rigaCFPIva;
    QString tipoDiPagamento = QStringLiteral("CONTANTE");
    QString totaleContanti;
    QString totaleResto;
};

// The commands of a receipt, one write each, in order.
std::vector<QByteArray> ComponiComandi(const DatiInvio& dati, const ImpostazioniMF& imp);

// The echo check's verdict: "" (passed), "ERRORE", "IL MISURATORE FISCALE
// NON RISPONDE" or "TIME OUT". precedente is the outcome so far (a port error
// text), kept when no verdict applies.
QString VerificaEco(QByteArray eco, const QByteArray& inviato, int letture, const QString& precedente = {});

struct OpzioniTrasmissione {
    int pausaEcoMs = 500;        // the pause before each read of the echo
    int lettureMassime = 11;     // reads of the echo at most
    QString impostazioneDispositivo;  // the device setting (empty: read from the settings file)
};

// The whole transmission; returns EsitoStampa ("" when the receipt counts as printed).
// A receipt without lines, or the serial port not in use, sends nothing and
// returns precedente (the caller's outcome so far) untouched.
// *inviato receives the bytes written when given; *ecoCompleto whether the
// echo checked held every byte written, the payment command included
// (whatever came after them).
QString TrasmettiScontrino(const DatiInvio& dati, const ImpostazioniMF& imp,
                           const OpzioniTrasmissione& opzioni = {}, QByteArray* inviato = nullptr,
                           const QString& precedente = {}, bool* ecoCompleto = nullptr);

// The device setting of the program: key "Dispositivo" of section "Seriale"
// of the settings file (default "/dev/ttyUSB").
QString ImpostazioneDispositivoSeriale();

}  // namespace till
