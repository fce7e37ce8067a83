#pragma once
// The fiscal register settings, kept in Variabili under "MisuratoreFiscale_"
// keys: the serial link, the table of VAT rates to departments (or PLUs),
// the advanced options (decimal separators, totaliser), the cash drawer and
// the echo check.

#include <QString>

#include <array>
#include <optional>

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

// The VAT table's boxes hold a rate from 0 up to (not including) 100, and a
// department or PLU number, a whole number from 1 to 1199; either may be empty.
inline constexpr int RepartoMassimo = 1199;
bool IvaRepValida(const QString& testo);
bool RepValido(const QString& testo);
// The normalisation of a VAT-table box when it loses the focus: a value the
// box holds is written in its shortest form (" 21 " -> "21", "007" -> "7");
// any other text stays as typed, for the store to refuse.
QString NormalizzaIvaRep(const QString& testo);
QString NormalizzaRep(const QString& testo);
// The first box of the VAT table that holds no value of its own, row by row,
// the rate before its department; nothing when the table may be stored.
struct CasellaIvaRep {
    int riga = 0;
    bool reparto = false;  // Rep(riga) when true, else IvaRep(riga)
    QString messaggio;
};
std::optional<CasellaIvaRep> ControllaTabellaIvaRep(const ImpostazioniMF& imp);
inline const QString MessaggioIvaRepNonValida =
    QStringLiteral("Attenzione, l'aliquota iva deve essere un numero da 0 a meno di 100!");
inline const QString MessaggioRepNonValido =
    QStringLiteral("Attenzione, il reparto/PLU associato deve essere un numero intero da 1 a 1199!");

// The number a text begins with, in its shortest form with a point ("1.5", "9600").
QString NumeroIniziale(const QString& testo);

}  // namespace till
