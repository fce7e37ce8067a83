/*
 * Reads the computer's host name, its own address and its public address, the last one from a web
 * page. LeggiIPPubblico checks the URL, fetches the page while a local event loop waits, and hands
 * the text to IpDaPagina, which cuts out the quoted part. Failures come back as a fixed text or an
 * empty string, so a caller can show the result as it is. The page and the wait come from the
 * settings file.
 */
#include "settings/DatiComputer.h"

#include "archive/CreazioneArchivio.h"
#include "platform/system/Host.h"
#include "platform/system/Ini.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace settings {

QString LeggiNomeHost()
{
    return sys::HostName();
}

QString LeggiIndirizzoIP()
{
    const QString nome = sys::HostName().trimmed();
    if (nome.isEmpty())
        return {};
    return sys::LookupHostAddress(nome);
}

QString IpDaPagina(const QString& pagina)
{
    const int marcatore = pagina.indexOf(QLatin1String("var ip ="));
    if (marcatore < 0)
        return NessunIp;
    const int primo = pagina.indexOf(QLatin1Char('\''), marcatore + 1);
    if (primo < 0)
        return NessunIp;
    const int secondo = pagina.indexOf(QLatin1Char('\''), primo + 1);
    if (secondo < 0)
        return NessunIp;
    // For "var ip = 'abc'" the apostrophes stand at 9 and 13, so three characters are taken from
    // 10.
    return pagina.mid(primo + 1, secondo - primo - 1);
}

QString LeggiIPPubblico(const QString& indirizzo, int attesaMs)
{
    const QUrl url(indirizzo);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return NessunaPagina;
    QNetworkAccessManager rete;
    QNetworkRequest richiesta(url);
    // Always fetched afresh.
    richiesta.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    richiesta.setTransferTimeout(attesaMs);
    QNetworkReply* risposta = rete.get(richiesta);
    QEventLoop attesa;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &attesa, &QEventLoop::quit);
    QObject::connect(risposta, &QNetworkReply::finished, &attesa, &QEventLoop::quit);
    limite.start(attesaMs);
    // A reply that has already finished would leave the loop waiting for the timer. User input is
    // held back, so no click starts other work during the wait.
    if (!risposta->isFinished())
        attesa.exec(QEventLoop::ExcludeUserInputEvents);
    if (!risposta->isFinished()) {
        risposta->abort();
        risposta->deleteLater();
        return NessunaPagina;
    }
    const bool ok = risposta->error() == QNetworkReply::NoError;
    // At most a page's worth is read.
    const QByteArray corpo = ok ? risposta->read(1 << 20) : QByteArray();
    risposta->deleteLater();
    if (!ok)
        return NessunaPagina;
    return IpDaPagina(QString::fromUtf8(corpo));
}

QString PaginaIpPubblicoPredefinita()
{
    return sys::GetPrivateProfileString(QStringLiteral("DatiComputer"), QStringLiteral("PaginaIpPubblico"),
                                        QStringLiteral("http://www.ondaris.it/ip.asp"), archive::FileImpostazioni());
}

int AttesaIpPubblicoPredefinita()
{
    const int ms = sys::GetPrivateProfileString(QStringLiteral("DatiComputer"), QStringLiteral("AttesaMs"),
                                                QStringLiteral("10000"), archive::FileImpostazioni())
                       .toInt();
    // Text that is not a number reads as 0 and, like a negative value, gives 10000.
    return ms > 0 ? ms : 10000;
}

}  // namespace settings
