/*
 * Turns a port number and a "baud,parity,data,stop" text into an open QSerialPort and moves bytes
 * through it. While the port is closed, the setters only check and store their values. Opening
 * resolves the device, opens it and then pushes the stored values through applica(), which the
 * setters reuse on a port already open. Received bytes can sit in two places, Qt's read buffer and
 * ricevuti_, so the reading methods look at both. Closing or reopening drops whatever was not yet
 * taken.
 */
#include "platform/serial/PortaSeriale.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPort>
#include <QThread>

namespace serial {

namespace {

// Never returns, so the code after a failed check can rely on the condition; the rifiuta lambdas
// below end here as well.
[[noreturn]] void errore(int numero, const QString& descrizione)
{
    throw ErroreSeriale{numero, descrizione};
}

// Fifteen significant digits without trailing zeros: 1.5 is shown as "1.5".
QString parti_testo(double v) { return QString::number(v, 'g', 15); }

}  // namespace

QString DispositivoDellaPorta(int numero, const QString& impostazione)
{
    if (numero < 1)
        return {};
    QString base = impostazione.trimmed();
    // An empty setting, or one such as "COM3", has no leading slash and gives way to the default,
    // so number 3 becomes /dev/ttyUSB2.
    if (!base.startsWith(QLatin1Char('/')))
        base = DispositivoPredefinito;
    // A setting naming an existing device is that device for every number.
    const QFileInfo fi(base);
    if (fi.exists() && !fi.isDir())
        return base;
    // A path that names no existing device serves as a prefix: "/dev/ttyS" with number 2 gives
    // "/dev/ttyS1".
    return base + QString::number(numero - 1);
}

ParametriLinea LeggiImpostazioni(const QString& impostazioni)
{
    const QStringList parti = impostazioni.split(QLatin1Char(','));
    const auto rifiuta = [&] {
        errore(err::ImpostazioniNonValide,
               QStringLiteral("Impostazioni della porta non valide (%1)").arg(impostazioni));
    };
    // An empty text splits into one field and "9600,n,8" into three, so both are refused here,
    // before the fields are indexed.
    if (parti.size() != 4)
        rifiuta();
    ParametriLinea p;
    bool ok = false;
    p.baud = parti[0].trimmed().toInt(&ok);
    if (!ok || p.baud <= 0)
        rifiuta();
    const QString par = parti[1].trimmed().toUpper();
    if (par.size() != 1)
        rifiuta();
    // The accepted letters shrink to N, E, O, M and S, the only ones applica() has to know. A
    // character outside Latin-1 becomes 0 and is refused by the default case.
    switch (par[0].toLatin1()) {
    case 'N': p.parita = 'N'; break;
    case 'E': case 'P': p.parita = 'E'; break;
    case 'O': case 'D': p.parita = 'O'; break;
    case 'M': p.parita = 'M'; break;
    case 'S': p.parita = 'S'; break;
    default: rifiuta();
    }
    // Only the number format is checked here. "9600,n,9,1" passes and is refused by applica(),
    // which knows what the port supports.
    p.bitDati = parti[2].trimmed().toInt(&ok);
    if (!ok)
        rifiuta();
    p.bitStop = parti[3].trimmed().toDouble(&ok);
    if (!ok)
        rifiuta();
    return p;
}

PortaSeriale::PortaSeriale() = default;

// Defined here, where QSerialPort is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
PortaSeriale::~PortaSeriale()
{
    if (porta_qt_ && porta_qt_->isOpen())
        porta_qt_->close();
}

void PortaSeriale::SetCommPort(int numero)
{
    if (PortOpen())
        errore(err::PortaGiaAperta, QStringLiteral("Porta già aperta"));
    if (numero < 1 || numero > 255)
        errore(err::PortaNonValida, QStringLiteral("Numero di porta non valido"));
    porta_ = numero;
}

void PortaSeriale::SetSettings(const QString& impostazioni)
{
    // Called only for its exception: an unreadable text leaves the stored settings as they were.
    LeggiImpostazioni(impostazioni);
    impostazioni_ = impostazioni;
    if (PortOpen())
        applica();
}

void PortaSeriale::SetHandshaking(int modo)
{
    if (modo < 0 || modo > 3)
        errore(err::ImpostazioniNonValide, QStringLiteral("Valore della proprietà non valido"));
    handshaking_ = modo;
    if (PortOpen())
        applica();
}

bool PortaSeriale::PortOpen() const { return porta_qt_ && porta_qt_->isOpen(); }

QString PortaSeriale::Dispositivo() const { return DispositivoDellaPorta(porta_, impostazione_); }

// Needs porta_qt_ to exist. It works on the open port, so each setter's result tells whether the
// device took that value, and the first refusal stops the rest with an exception.
void PortaSeriale::applica()
{
    const ParametriLinea p = LeggiImpostazioni(impostazioni_);
    QSerialPort& q = *porta_qt_;
    const auto rifiuta = [](const QString& cosa) {
        errore(err::ImpostazioniNonValide, QStringLiteral("La porta non accetta %1").arg(cosa));
    };
    if (!q.setBaudRate(p.baud))
        rifiuta(QStringLiteral("la velocità %1").arg(p.baud));
    QSerialPort::Parity parita = QSerialPort::NoParity;
    switch (p.parita) {
    case 'E': parita = QSerialPort::EvenParity; break;
    case 'O': parita = QSerialPort::OddParity; break;
    case 'M': parita = QSerialPort::MarkParity; break;
    case 'S': parita = QSerialPort::SpaceParity; break;
    default: break;
    }
    if (!q.setParity(parita))
        rifiuta(QStringLiteral("la parità indicata"));
    QSerialPort::DataBits dati;
    switch (p.bitDati) {
    case 5: dati = QSerialPort::Data5; break;
    case 6: dati = QSerialPort::Data6; break;
    case 7: dati = QSerialPort::Data7; break;
    case 8: dati = QSerialPort::Data8; break;
    // rifiuta throws, so dati has a value whenever control reaches setDataBits().
    default: rifiuta(QStringLiteral("%1 bit di dati").arg(p.bitDati));
    }
    if (!q.setDataBits(dati))
        rifiuta(QStringLiteral("%1 bit di dati").arg(p.bitDati));
    QSerialPort::StopBits stop;
    // Comparing doubles exactly is enough, since 1 and 2 have exact representations; 1.5 goes to
    // the refusal.
    if (p.bitStop == 1)
        stop = QSerialPort::OneStop;
    else if (p.bitStop == 2)
        stop = QSerialPort::TwoStop;
    else
        rifiuta(QStringLiteral("%1 bit di stop").arg(parti_testo(p.bitStop)));
    if (!q.setStopBits(stop))
        rifiuta(QStringLiteral("i bit di stop indicati"));
    QSerialPort::FlowControl flusso = QSerialPort::NoFlowControl;
    switch (handshaking_) {
    case 1: flusso = QSerialPort::SoftwareControl; break;
    case 2: flusso = QSerialPort::HardwareControl; break;
    case 3: rifiuta(QStringLiteral("il controllo di flusso RTS/CTS insieme a XON/XOFF"));
    default: break;
    }
    if (!q.setFlowControl(flusso))
        rifiuta(QStringLiteral("il controllo di flusso indicato"));
}

void PortaSeriale::SetPortOpen(bool aperta)
{
    if (!aperta) {
        if (porta_qt_) {
            if (porta_qt_->isOpen())
                porta_qt_->close();
            // Destroying the port object also removes its readyRead connection, so no event
            // follows a close.
            porta_qt_.reset();
        }
        ricevuti_.clear();
        return;
    }
    if (PortOpen())
        errore(err::PortaGiaAperta, QStringLiteral("Porta già aperta"));
    const QString dispositivo = Dispositivo();
    if (dispositivo.isEmpty())
        errore(err::PortaNonValida, QStringLiteral("Numero di porta non valido"));
    // Checked before the device is touched, so an unreadable text leaves no port object behind.
    LeggiImpostazioni(impostazioni_);
    porta_qt_ = std::make_unique<QSerialPort>();
    porta_qt_->setPortName(dispositivo);
    if (!porta_qt_->open(QIODevice::ReadWrite)) {
        // The reason has to be read before reset() destroys the object that holds it.
        const QString motivo = porta_qt_->errorString();
        porta_qt_.reset();
        errore(err::PortaNonDisponibile,
               QStringLiteral("Porta %1 non disponibile: %2").arg(dispositivo, motivo));
    }
    try {
        applica();
    } catch (...) {
        // A port that opened but refused a setting is given up again, so PortOpen() is false when
        // the original exception reaches the caller.
        porta_qt_->close();
        porta_qt_.reset();
        throw;
    }
    ricevuti_.clear();
    // The threshold and OnComm are read at each signal, so both can change while the port is open.
    // The threshold is only a switch: 10 raises the event on the first bytes just as 1 does.
    QObject::connect(porta_qt_.get(), &QSerialPort::readyRead, porta_qt_.get(), [this] {
        if (soglia_ >= 1 && OnComm)
            OnComm();
    });
}

void PortaSeriale::Output(const QByteArray& dati)
{
    if (!PortOpen())
        errore(err::PortaChiusa, QStringLiteral("Operazione non valida a porta chiusa"));
    QSerialPort& q = *porta_qt_;
    // write() only fills Qt's buffer; the loop below drives the bytes out.
    if (q.write(dati) != dati.size())
        errore(err::ScritturaFallita, QStringLiteral("Scrittura sulla porta non riuscita: %1").arg(q.errorString()));
    // The bytes leave the buffer here, without handling window events.
    QElapsedTimer t;
    t.start();
    // Slices of 50 ms share one limit of 5 seconds for the whole buffer. The bytes still pending
    // decide the outcome, not the result of a single wait.
    while (q.bytesToWrite() > 0 && t.elapsed() < 5000)
        q.waitForBytesWritten(50);
    if (q.bytesToWrite() > 0)
        errore(err::ScritturaFallita, QStringLiteral("Scrittura sulla porta non riuscita: tempo scaduto"));
}

QByteArray PortaSeriale::Input()
{
    if (!PortOpen())
        errore(err::PortaChiusa, QStringLiteral("Operazione non valida a porta chiusa"));
    // Polls the device once, so bytes that arrived while no event loop was running are seen too.
    porta_qt_->waitForReadyRead(0);
    // ricevuti_ holds the older bytes and must come first to keep the order of arrival.
    QByteArray tutto = ricevuti_ + porta_qt_->readAll();
    ricevuti_.clear();
    return tutto;
}

int PortaSeriale::InBufferCount()
{
    if (!PortOpen())
        return 0;
    porta_qt_->waitForReadyRead(0);
    // Counting moves the bytes out of Qt's buffer but does not consume them: after a count of 3,
    // with 2 more arriving, Input() returns all 5.
    ricevuti_ += porta_qt_->readAll();
    return static_cast<int>(ricevuti_.size());
}

void PortaSeriale::ClearInput()
{
    ricevuti_.clear();
    if (PortOpen()) {
        porta_qt_->readAll();
        porta_qt_->clear(QSerialPort::Input);
    }
}

bool PortaSeriale::AttendiDati(int ms)
{
    if (!PortOpen())
        return false;
    QElapsedTimer t;
    t.start();
    for (;;) {
        // Both buffers count, because InBufferCount() may already have moved the waiting bytes
        // into ricevuti_.
        if (porta_qt_->bytesAvailable() > 0 || !ricevuti_.isEmpty())
            return true;
        // A wait can end early, so the remainder is worked out again each time: with ms 200 and 80
        // elapsed, 120 are left. At zero or below, the port is still polled once.
        const qint64 resto = ms - t.elapsed();
        if (resto <= 0)
            return porta_qt_->waitForReadyRead(0) || porta_qt_->bytesAvailable() > 0;
        porta_qt_->waitForReadyRead(static_cast<int>(resto));
    }
}

void Pausa(int ms)
{
    // The guard also keeps a negative value from turning into a huge unsigned pause.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace serial
