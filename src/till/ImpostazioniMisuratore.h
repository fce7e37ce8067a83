#pragma once
// The fiscal register settings, kept in Variabili under "MisuratoreFiscale_"
// keys: the serial link, the table of VAT rates to departments (or PLUs),
// the advanced options (decimal separators, totaliser), the cash drawer and
// the echo check.

#include <QString>

#include <array>

namespace till {

struct ImpostazioniMF {
    std::array<QString, 10> IvaRep{};
    std::array<QString, 10> Rep{};
    int AperturaCassetto = 0;             // check box values: 1 ticked
    int VerificaEsitoComunicazione = 0;
    int UsaConfigurazioneAvanzata = 0;
    // Option groups: the selected option, -1 when none is.
    int SDQ = 0;            // 0 SDQ_Punto, 1 SDQ_Virgola
    int SDP = 0;            // 0 SDP_Nessuno, 1 SDP_Punto, 2 SDP_Virgola
    int Totalizzatore = 0;  // 0 TotalizzatoreReparto, 1 TotalizzatorePlu
    int UtilizzaPortaSeriale = 1;
    QString PortaCom = QStringLiteral("1");
    QString BaudRate = QStringLiteral("9600");
    QString Parita = QStringLiteral("n");
    QString DataBit = QStringLiteral("8");
    QString StopBib = QStringLiteral("1");
    QString FlowControl_N = QStringLiteral("0");
    QString ModelloMisuratoreFiscale = QStringLiteral("XON/XOFF");
};

inline const QString ProtocolloXonXoff = QStringLiteral("XON/XOFF");

// The store read over the given settings (the option groups keep their
// selection for a value they do not know). *errore receives "N - text" of a
// failing read, if any.
ImpostazioniMF CaricaImpostazioniMF(const ImpostazioniMF& precedenti = {}, QString* errore = nullptr);
// Writes every key in one transaction; false when the archive refused it.
bool MemorizzaImpostazioniMF(const ImpostazioniMF& imp);

// The normalisation of a VAT-table box when it loses the focus.
QString NormalizzaIvaRep(const QString& testo);  // 0 <= rate < 100, else empty
QString NormalizzaRep(const QString& testo);     // 1..1199, else "1"

// The number a text begins with, in its shortest form with a point ("1.5", "9600").
QString NumeroIniziale(const QString& testo);

}  // namespace till
