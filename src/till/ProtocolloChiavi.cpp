/*
 * Talks to the key reader over a serial port: a command goes out as a checksummed frame, and the
 * reply is read according to the request pending when it arrives. AbilitaPorta comes first, since
 * it sets the address the frames carry and opens the port. A sender then stores RichiestaInAttesa
 * and writes its frame; MSComm1_OnComm passes the received bytes to InterpretaRisposta, which
 * updates the key state, code or credit and clears the request. AttendiRisposta processes window
 * events until that happens or its time runs out.
 */
#include "till/ProtocolloChiavi.h"

#include "core/Ini.h"
#include "platform/system/Files.h"
#include "platform/ui/Vb.h"
#include "till/ProtocolloMisuratore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <optional>

namespace till {

using namespace ui;

namespace {

const QString Sezione = QStringLiteral("setting");

// The number of the text's leading digits; nullopt when it has none.
std::optional<long long> CifreIniziali(const QString& testo)
{
    QString cifre;
    for (QChar c : testo) {
        // isDigit also accepts the digits of other scripts, so the code limit keeps the scan to
        // 0..9.
        if (!c.isDigit() || c.unicode() > 127)
            break;
        cifre += c;
    }
    if (cifre.isEmpty())
        return std::nullopt;
    // Twelve digits always fit a long long, so a long run cannot overflow before the callers apply
    // their own upper limits.
    return cifre.left(12).toLongLong();
}

}  // namespace

QString CalcolaChecksum(const QString& frame)
{
    if (frame.isEmpty())
        return {};
    unsigned somma = 0;
    for (QChar c : frame)
        somma += c.unicode();
    // The braces count in the sum: "{14}" adds 123 + 49 + 52 + 125 = 349, 349 % 256 = 93, so the
    // frame goes out as "{14}5D". Small sums are padded to two digits.
    return QStringLiteral("%1").arg(somma % 256, 2, 16, QLatin1Char('0')).toUpper();
}

QString SostituisciTesto(const QString& testo, const QString& cerca, const QString& sostituto)
{
    // Qt's replace with an empty search text would insert the substitute before every character.
    if (cerca.isEmpty())
        return testo;
    QString r = testo;
    return r.replace(cerca, sostituto);
}

QString ComponiFrame(const QString& indirizzo, const QString& comando)
{
    const QString f = QStringLiteral("{") + indirizzo + comando + QStringLiteral("}");
    return f + CalcolaChecksum(f);
}

QString FileConfigurazioneLettore() { return QStringLiteral("c:\\config.ini"); }

ImpostazioniLettore LeggiImpostazioniLettore(const QString& file)
{
    ImpostazioniLettore imp;
    // Without a file the struct's own defaults hold, and fileTrovato tells the caller so.
    if (!sys::FileExists(file))
        return imp;
    imp.fileTrovato = true;
    const QString porta = core::LeggiIni(file, Sezione, QStringLiteral("porta")).trimmed();
    bool ok = false;
    const int n = porta.toInt(&ok);
    if (ok && n > 0)
        imp.porta = n;
    // Taken as read, neither trimmed nor checked: once the file exists, its address replaces the
    // default "1".
    imp.indirizzo = core::LeggiIni(file, Sezione, QStringLiteral("indirizzo"));
    // In a file that exists, a value without leading digits becomes 0, not the struct's 500;
    // "250ms" gives 250, and larger values stop at 60000.
    imp.sleep = static_cast<int>(std::min<long long>(CifreIniziali(core::LeggiIni(file, Sezione, QStringLiteral("sleep"))).value_or(0), 60000));
    imp.delaypostcomando = static_cast<int>(
        std::min<long long>(CifreIniziali(core::LeggiIni(file, Sezione, QStringLiteral("delaypostcomando"))).value_or(0), 32767));
    return imp;
}

bool CodiceChiaveValido(const QString& codice)
{
    if (codice.size() != 8)
        return false;
    for (QChar c : codice)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    return true;
}

bool CreditoRispostaValido(const QString& risposta)
{
    if (risposta.size() != 8)
        return false;
    for (QChar c : risposta)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

LettoreChiavi::LettoreChiavi()
{
    // The handler captures this, so the object must stay at the same address while the port can
    // call it.
    porta_.OnComm = [this] { MSComm1_OnComm(); };
}

void LettoreChiavi::AbilitaPorta()
{
    IndirizzoLettore = QStringLiteral("1");
    serial::Pausa(500);
    const ImpostazioniLettore imp = LeggiImpostazioniLettore(fileImpostazioni);
    int pausa = 500;
    if (imp.fileTrovato) {
        IndirizzoLettore = imp.indirizzo;
        pausa = imp.sleep;
    }
    porta_.SetImpostazioneDispositivo(impostazioneDispositivo.isEmpty() ? ImpostazioneDispositivoSeriale()
                                                                      : impostazioneDispositivo);
    // A failed step does not stop the next ones, and no error is reported to the caller from here.
    const auto ignora = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const serial::ErroreSeriale&) {
        }
    };
    ignora([&] { porta_.SetPortOpen(false); });
    ignora([&] { porta_.SetCommPort(imp.porta); });
    serial::Pausa(100);
    porta_.SetRThreshold(1);
    ignora([&] { porta_.SetPortOpen(false); });
    serial::Pausa(pausa);
    ignora([&] { porta_.SetSettings(QStringLiteral("9600,n,8,1")); });
    ignora([&] { porta_.SetPortOpen(true); });
    serial::Pausa(pausa);
}

void LettoreChiavi::invia(const QString& richiesta, const QString& comando)
{
    // Stored before the write, because the reply is interpreted by this name alone.
    RichiestaInAttesa = richiesta;
    inviato_ = false;
    try {
        porta_.Output(ComponiFrame(IndirizzoLettore, comando).toLatin1());
        inviato_ = true;
    } catch (const serial::ErroreSeriale&) {
        // The command is lost; no reply will come.
    }
    // The pause is made after a failed write too.
    AttendiDopoComando();
}

void LettoreChiavi::LeggiStato_Click()
{
    // Cleared before asking: if the send fails or no reply comes, the key counts as not enabled
    // and LeggiCodice_Click refuses to send.
    ChiaveAbilitata = false;
    invia(QStringLiteral("statolettore"), QStringLiteral(" "));
}

void LettoreChiavi::LeggiCodice_Click()
{
    // Reset before the check, so that after a refusal AttendiRisposta returns false at once
    // instead of relying on an earlier send.
    inviato_ = false;
    if (!ChiaveAbilitata)
        return;
    invia(QStringLiteral("leggicodicechiave"), QStringLiteral("4"));
}

void LettoreChiavi::LeggiCredito_Click() { invia(QStringLiteral("leggicredito"), QStringLiteral("2")); }

void LettoreChiavi::AzzeraCredito_Click()
{
    inviato_ = false;
    // InterpretaRisposta put a comma before the last two digits; taking it out restores the eight
    // digits of the reply. An empty CreditoLetto fails the check below.
    const QString cifre = SostituisciTesto(CreditoLetto, QStringLiteral(","), QString());
    // Only a credit read back whole is ever reset.
    if (!CreditoRispostaValido(cifre))
        return;
    // The number conversion drops the leading zeros: "000012,50" becomes 1250 and the command is
    // "01250".
    invia(QStringLiteral("azzeracredito"), QStringLiteral("0") + QString::number(cifre.toLongLong()));
}

void LettoreChiavi::AttendiDopoComando()
{
    int ms = 150;
    // The settings are read again at each command, so a changed delay takes effect without
    // reopening the port.
    if (sys::FileExists(fileImpostazioni))
        ms = LeggiImpostazioniLettore(fileImpostazioni).delaypostcomando;
    serial::Pausa(ms);
}

void LettoreChiavi::MSComm1_OnComm()
{
    QByteArray dati;
    try {
        dati = porta_.Input();
    } catch (const serial::ErroreSeriale&) {
        return;
    }
    // An empty read leaves the request pending, and the wait goes on.
    if (dati.isEmpty())
        return;
    RispostaRicevuta += QString::fromLatin1(dati);
    InterpretaRisposta(RispostaRicevuta);
    // Whatever is still in the port is dropped, so that it is not taken for the reply to the next
    // request.
    try {
        porta_.ClearInput();
    } catch (const serial::ErroreSeriale&) {
    }
    RispostaRicevuta.clear();
}

void LettoreChiavi::InterpretaRisposta(const QString& r)
{
    const auto avviso = [&](const QString& testo, int stile) {
        if (Avviso)
            Avviso(testo, stile);
    };
    const QString errore = QStringLiteral("Errore di lettura chiave!");
    if (RichiestaInAttesa == QStringLiteral("statolettore")) {
        const QString primo = r.left(1);
        // Just "1" enables the key; any other first character, or an empty reply, leaves it
        // disabled.
        ChiaveAbilitata = primo == QStringLiteral("1");
        if (primo == QStringLiteral("2"))
            avviso(QStringLiteral("Chiave inserita riconosciuta e non abilitata"), vbCritical);
        else if (primo == QStringLiteral("3"))
            avviso(QStringLiteral("Chiave inserita non riconosciuta!"), vbCritical);
        else if (!ChiaveAbilitata)
            avviso(QStringLiteral("Chiave estratta!"), vbCritical);
    } else if (RichiestaInAttesa == QStringLiteral("leggicodicechiave")) {
        const QString codice = r.left(8);
        if (CodiceChiaveValido(codice)) {
            Codice = codice;
        } else {
            // The old code is cleared, so a bad reply cannot leave the previous key's code in the
            // field.
            Codice.clear();
            avviso(errore, vbOKOnly);
        }
    } else if (RichiestaInAttesa == QStringLiteral("leggicredito")) {
        const QString cifre = r.left(8);
        if (CreditoRispostaValido(cifre)) {
            // The last two digits are the decimals: "00001250" becomes "000012,50".
            CreditoLetto = cifre.left(6) + QLatin1Char(',') + cifre.mid(6, 2);
        } else {
            CreditoLetto.clear();
            avviso(errore, vbOKOnly);
        }
        // Copied in both cases, so a refused reply also empties the window's field.
        Credito = CreditoLetto;
    } else if (RichiestaInAttesa != QStringLiteral("azzeracredito")) {
        // Reached when no known request is pending, as when a reply comes after AttendiRisposta
        // gave up. A reply to "azzeracredito" is accepted whatever its content.
        avviso(errore, vbOKOnly);
    }
    // Also done after a bad reply: the wait then returns true, which means that a reply was
    // interpreted, not that it was valid. Callers must check the fields.
    RichiestaInAttesa.clear();
    InAttesaRisposta = false;
}

bool LettoreChiavi::AttendiRisposta(const std::function<bool()>& interrompi)
{
    if (!inviato_) {
        // Nothing went out: no reply can come.
        RichiestaInAttesa.clear();
        InAttesaRisposta = false;
        return false;
    }
    QElapsedTimer t;
    t.start();
    // InAttesaRisposta must already be true here, and no sender sets it: with the flag false the
    // loop is skipped and the result is true at once.
    while (InAttesaRisposta) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Checked again right after the events, so a reply handled in this pass wins over a time
        // limit that expired meanwhile.
        if (!InAttesaRisposta)
            break;
        if (t.elapsed() > attesaMassimaMs || (interrompi && interrompi())) {
            // Forgetting the request keeps a late reply from being stored as a code or a credit.
            RichiestaInAttesa.clear();
            InAttesaRisposta = false;
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

void LettoreChiavi::ChiudiPorta()
{
    try {
        porta_.SetPortOpen(false);
    } catch (const serial::ErroreSeriale&) {
    }
}

}  // namespace till
