/*
 * Turns the rows of a receipt into the register's text commands, sends them over the serial port
 * and judges the echo that comes back. The conversion functions write quantities, prices,
 * departments and payment codes in the form the settings ask for. ComponiComandi arranges the
 * rows, discounts and payment in sending order and encodes them as Windows-1252.
 * TrasmettiScontrino opens the port, writes those commands, gathers the echo when the settings ask
 * for it, and lets VerificaEco turn it into an outcome text; an empty text means that no error was
 * noted.
 */
#include "till/ProtocolloMisuratore.h"

#include "archive/CreazioneArchivio.h"
#include "core/Numeri.h"
#include "platform/serial/PortaSeriale.h"
#include "platform/system/Ini.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <cmath>

namespace till {

namespace {

Q_LOGGING_CATEGORY(logMisuratore, "ondaris.till.misuratore")

// A number with up to 15 significant digits, never an exponent, no trailing
// zeros, a point as decimal character.
QString TestoBreve(double v)
{
    // Zero has no logarithm, so it leaves here, together with infinities and NaN.
    if (!std::isfinite(v) || v == 0)
        return QStringLiteral("0");
    const int esponente = static_cast<int>(std::floor(std::log10(std::fabs(v))));
    // The decimals complete 15 significant digits: 12.5 has exponent 1 and gets 13 of them. 0.1 +
    // 0.2 has exponent -1 and gets 15, which rounds the binary residue away and leaves "0.3".
    const int decimali = std::clamp(14 - esponente, 0, 30);
    QString t = QString::number(v, 'f', decimali);
    // Zeros are cut just after a decimal point, so those of a whole number such as
    // 1000000000000000 stay.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // A negative value too small for 30 decimals would otherwise read "-0".
    if (t == QStringLiteral("-0"))
        t = QStringLiteral("0");
    return t;
}

// Keeps the digits, writes sep for the decimal character, drops the rest.
QString SoloCifre(const QString& testo, const QString& sep)
{
    QString r;
    // A minus sign is dropped as well: with "." as separator, "-3.5" gives "3.5". An empty
    // separator joins the digits on both sides.
    for (QChar c : testo) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            r += c;
        else if (c == QLatin1Char('.') || c == QLatin1Char(','))
            r += sep;
    }
    return r;
}

// When this is false, the separator and totalizer settings are ignored and the basic forms apply.
bool Avanzata(const ImpostazioniMF& imp) { return imp.UsaConfigurazioneAvanzata == 1; }

}  // namespace

// Uses a point unless the advanced settings choose otherwise. SDQ counts from 0 (point, then
// comma), while SDP in ConvertiInPrezzo counts from 1.
QString ConvertiInQuantita(const QVariant& Qta, const ImpostazioniMF& imp)
{
    QString sep = QStringLiteral(".");
    if (Avanzata(imp))
        sep = imp.SDQ == 0 ? QStringLiteral(".") : imp.SDQ == 1 ? QStringLiteral(",") : QString();
    return SoloCifre(TestoBreve(core::NumeroDaTesto(Qta)), sep);
}

QString ConvertiInPrezzo(const QVariant& prz, const ImpostazioniMF& imp)
{
    // An empty separator means an amount in cents. It holds for the basic settings and for any SDP
    // other than 1 or 2.
    QString sep;
    if (Avanzata(imp))
        sep = imp.SDP == 1 ? QStringLiteral(".") : imp.SDP == 2 ? QStringLiteral(",") : QString();
    double valore = core::NumeroDaTesto(prz);
    QString testo;
    // Multiplying can fall just short: 1.005 * 100 is stored as 100.49999999999999. TestoBreve
    // brings it back to 100.5, which rounds to 101; rounding the raw product would give 100.
    if (sep.isEmpty()) {
        // Cents: the amount rounded to the cent (halves away from zero on its
        // 15 significant digits), so no fraction of a cent reaches the register.
        const double centesimi = std::round(TestoBreve(valore * 100).toDouble());
        testo = TestoBreve(centesimi);
    } else {
        // With a separator the amount is neither rounded to the cent nor padded: 12.5 stays
        // "12.5".
        testo = TestoBreve(valore);
    }
    const QString r = SoloCifre(testo, sep);
    return r.isEmpty() ? QStringLiteral("0") : r;
}

QString AssociaReparto(const QString& Iva, const QString& Reparto, const ImpostazioniMF& imp)
{
    // A rate that is present decides alone, and Reparto is not looked at. The match is on text, so
    // "22" and "22.00" are different rates, and the first matching entry of the table wins.
    if (!Iva.trimmed().isEmpty()) {
        for (int i = 0; i < 10; ++i)
            if (imp.IvaRep[i].trimmed() == Iva)
                return imp.Rep[i].trimmed();
        // A rate the table does not hold has no department: the line is refused.
        return {};
    }
    // Without a rate, the department's number is cut down to a whole one; 0 becomes department 1.
    const double n = std::floor(core::Val(Reparto));
    const QString r = QString::number(static_cast<long long>(n));
    return r == QStringLiteral("0") ? QStringLiteral("1") : r;
}

QString LeggiCodicePagamento(const QString& TipoDiPagamento)
{
    const QString t = TipoDiPagamento.toUpper();
    if (t == QStringLiteral("CONTANTE")) return QStringLiteral("1T");
    if (t == QStringLiteral("ASSEGNO")) return QStringLiteral("2T");
    if (t == QStringLiteral("CARTA ELETTRONICA")) return QStringLiteral("3T");
    if (t == QStringLiteral("PAGAMENTO GENERICO")) return QStringLiteral("4T");
    if (t == QStringLiteral("BUONO PASTO")) return QStringLiteral("5T");
    if (t == QStringLiteral("SOSPENSIONE")) return QStringLiteral("6T");
    if (t == QStringLiteral("CREDITO")) return QStringLiteral("7T");
    // An unknown or empty payment type is sent with the same code as "PAGAMENTO GENERICO".
    return QStringLiteral("4T");
}

QByteArray CodificaW1252(const QString& testo)
{
    // Windows-1252 differs from Latin-1 only in 0x80..0x9F.
    static const char16_t alti[32] = {
        0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
        0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
    QByteArray r;
    r.reserve(testo.size());
    for (QChar c : testo) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            r += static_cast<char>(u);
            continue;
        }
        // What the code page cannot hold becomes a question mark. Each QChar gives exactly one
        // byte, so a character outside the basic plane gives two.
        char b = '?';
        // The table's position is the byte's offset from 0x80: the euro sign stands at 0 and
        // becomes 0x80. A zero entry marks a byte without a character.
        for (int i = 0; i < 32; ++i)
            if (alti[i] != 0 && alti[i] == u)
                b = static_cast<char>(0x80 + i);
        r += b;
    }
    return r;
}

// Rows keep their order, because a discount on an article is sent right where it stands among
// them. The receipt's discount, the tax code line and the payment follow the rows. A row with an
// unknown Tipo or Operazione adds no command.
std::vector<QByteArray> ComponiComandi(const DatiInvio& dati, const ImpostazioniMF& imp)
{
    std::vector<QByteArray> comandi;
    QString totalizzatore = QStringLiteral("R");
    if (Avanzata(imp)) {
        if (imp.Totalizzatore == 1)
            totalizzatore = QStringLiteral("P");
        else if (imp.Totalizzatore == 0)
            totalizzatore = QStringLiteral("R");
    }
    const auto q = QStringLiteral("\"");
    QByteArray abbuonoScontrino;
    for (const RigaGriglia& r : dati.righe) {
        // The description is quoted, then come quantity, price, department and totalizer: Sdraio,
        // 2, 150, department 1 gives "Sdraio"2*150H1R. Cancellations and returns put a prefix
        // before this same text.
        const QString vendita = q + r.Descrizione + q + r.QtaMF + QStringLiteral("*") + r.PrezzoMF +
                                QStringLiteral("H") + r.Rep + totalizzatore;
        if (r.Tipo == QStringLiteral("ARTICOLO")) {
            if (r.Operazione == QStringLiteral("AGGIUNGI")) {
                comandi.push_back(CodificaW1252(vendita));
                if (core::NumeroDaTesto(r.PrezzoMF) == 0)
                    comandi.push_back(CodificaW1252(vendita));
            }
            if (r.Operazione == QStringLiteral("STORNO"))
                comandi.push_back(CodificaW1252(QStringLiteral("0M") + vendita));
            if (r.Operazione == QStringLiteral("RESO"))
                comandi.push_back(CodificaW1252(QStringLiteral("9M") + vendita));
        } else if (r.Tipo == QStringLiteral("ABBUONO")) {
            // Held back until all rows are out, since it concerns the whole receipt; a later one
            // replaces an earlier one.
            if (r.Operazione == QStringLiteral("ABBUONO SU SCONTRINO"))
                abbuonoScontrino = CodificaW1252(r.PrezzoMF + QStringLiteral("H4M"));
            else if (r.Operazione == QStringLiteral("ABBUONO SU ARTICOLO"))
                comandi.push_back(CodificaW1252(r.PrezzoMF + QStringLiteral("H3M")));
        } else if (r.Tipo == QStringLiteral("DESCRIZIONE")) {
            comandi.push_back(CodificaW1252(q + r.Descrizione + q + QStringLiteral("@")));
        }
    }
    if (!abbuonoScontrino.isEmpty())
        comandi.push_back(abbuonoScontrino);
    if (dati.intestazione && !dati.rigaCFPIva.trimmed().isEmpty())
        comandi.push_back(CodificaW1252(q + dati.rigaCFPIva + q + QStringLiteral("@39F")));
    const QString codice = LeggiCodicePagamento(dati.tipoDiPagamento);
    // The amount is sent when both cash and change are filled in: 20 in cash, in cents, gives
    // "2000H1T". Otherwise the code goes alone.
    if (!dati.totaleContanti.isEmpty() && !dati.totaleResto.isEmpty())
        comandi.push_back(CodificaW1252(ConvertiInPrezzo(dati.totaleContanti, imp) + QStringLiteral("H") + codice));
    else
        comandi.push_back(CodificaW1252(codice));
    // Goes after the payment and belongs to the sent text, so ecoCompleto requires its echo too.
    if (imp.AperturaCassetto == 1)
        comandi.push_back(QByteArrayLiteral("a"));
    return comandi;
}

// The tests run in rising priority, each able to replace the outcome before it: a wrong echo, then
// no echo, then too many reads. When none applies, precedente is returned unchanged.
QString VerificaEco(QByteArray eco, const QByteArray& inviato, int letture, const QString& precedente)
{
    QString esito = precedente;
    // The leading byte is XON, a flow control character and not part of the echo.
    if (eco.size() > 2 && eco.at(0) == '\x11')
        eco.remove(0, 1);
    if (!eco.isEmpty() && !inviato.isEmpty()) {
        // An echo that is a correct but shorter beginning of the sent text is only logged. One
        // longer than the sent text differs from it and counts as an error.
        if (eco != inviato.left(eco.size()))
            esito = QStringLiteral("ERRORE");
        else if (eco.size() < inviato.size())
            qCWarning(logMisuratore, "Il misuratore ha restituito solo %lld dei %lld byte inviati",
                      static_cast<long long>(eco.size()), static_cast<long long>(inviato.size()));
    }
    if (eco.isEmpty() && !inviato.isEmpty())
        esito = QStringLiteral("IL MISURATORE FISCALE NON RISPONDE");
    if (letture > 10)
        esito = QStringLiteral("TIME OUT");
    return esito;
}

// The key reader's AbilitaPorta uses this same setting when it has none of its own.
QString ImpostazioneDispositivoSeriale()
{
    return sys::GetPrivateProfileString(QStringLiteral("Seriale"), QStringLiteral("Dispositivo"),
                                        serial::DispositivoPredefinito, archive::FileImpostazioni());
}

QString TrasmettiScontrino(const DatiInvio& dati, const ImpostazioniMF& imp, const OpzioniTrasmissione& opzioni,
                           QByteArray* inviato, const QString& precedente, bool* ecoCompleto)
{
    // Set first, so it is false on every path that does not see a full echo, including when the
    // echo is not asked for.
    if (ecoCompleto)
        *ecoCompleto = false;
    // This is the one return that hands back precedente; once transmission starts, the outcome
    // begins empty. *inviato is left untouched here.
    if (dati.righe.empty() || imp.UtilizzaPortaSeriale != 1)
        return precedente;
    QString esito;
    QByteArray testoInviato;
    serial::PortaSeriale porta;
    porta.SetImpostazioneDispositivo(opzioni.impostazioneDispositivo.isEmpty() ? ImpostazioneDispositivoSeriale()
                                                                               : opzioni.impostazioneDispositivo);
    // Every step runs even after an earlier one failed; the last error is kept.
    const auto passo = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const serial::ErroreSeriale& e) {
            esito = e.Testo();
        }
    };
    passo([&] { if (porta.PortOpen()) porta.SetPortOpen(false); });
    passo([&] { porta.SetCommPort(static_cast<int>(std::lround(core::NumeroDaTesto(imp.PortaCom)))); });
    passo([&] { porta.SetSettings(imp.BaudRate + QLatin1Char(',') + imp.Parita + QLatin1Char(',') + imp.DataBit +
                                  QLatin1Char(',') + imp.StopBib); });
    passo([&] { porta.SetHandshaking(static_cast<int>(std::lround(core::NumeroDaTesto(imp.FlowControl_N)))); });
    passo([&] { porta.SetPortOpen(true); });
    // What the register sent before (a late echo of an earlier receipt) is
    // not this receipt's echo.
    passo([&] { if (porta.PortOpen()) porta.ClearInput(); });
    for (const QByteArray& comando : ComponiComandi(dati, imp)) {
        passo([&] { porta.Output(comando); });
        // Added even when the write failed: this is the text meant for the register, which the
        // echo is compared with, not proof of what arrived.
        testoInviato += comando;
    }
    if (imp.VerificaEsitoComunicazione == 1) {
        QByteArray eco;
        int letture = 0;
        for (;;) {
            // The pause before each read: the bytes are collected as they come,
            // no window event is handled.
            QElapsedTimer t;
            t.start();
            // Waits in steps of at most 10 ms, looking at the port in between, so that arriving
            // bytes are gathered during the pause.
            while (t.elapsed() < opzioni.pausaEcoMs) {
                serial::Pausa(static_cast<int>(std::min<qint64>(10, opzioni.pausaEcoMs - t.elapsed())));
                passo([&] { porta.InBufferCount(); });
            }
            ++letture;
            QByteArray letti;
            passo([&] { letti = porta.Input(); });
            eco += letti;
            // A read that brings nothing ends the echo. Reaching the limit is passed on as 11
            // reads whatever the limit is, so a limit of 5 also gives "TIME OUT".
            if (letti.isEmpty() || letture >= opzioni.lettureMassime)
                break;
        }
        // The count passes 10 when every read brought something (11 by default).
        esito = VerificaEco(eco, testoInviato, letture >= opzioni.lettureMassime ? 11 : letture, esito);
        if (ecoCompleto) {
            // Compares with the whole sent text but allows extra bytes after it, so this can be
            // true while VerificaEco reports an error for the same echo.
            const QByteArray risposto = eco.size() > 2 && eco.at(0) == '\x11' ? eco.mid(1) : eco;
            *ecoCompleto = !testoInviato.isEmpty() && risposto.startsWith(testoInviato);
        }
    }
    // An error while closing replaces the outcome found so far, since passo keeps the last one.
    passo([&] { porta.SetPortOpen(false); });
    if (inviato)
        *inviato = testoInviato;
    return esito;
}

}  // namespace till
