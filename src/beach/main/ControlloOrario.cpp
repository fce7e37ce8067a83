/*
 * Reads a Daytime answer strictly and compares its time with the local clock. LeggiRispostaDaytime
 * checks the layout first, then the characters, then the ranges and the date, and sets valida at
 * the end, so a partial reading stays marked as invalid. The comparison works on minutes of the
 * day, and the remaining functions supply the texts and the server setting.
 */
#include "beach/main/ControlloOrario.h"

#include "archive/CreazioneArchivio.h"

#include "platform/system/Ini.h"

#include <cstdlib>

namespace beach::main {

QString TrovaMeseInglese(const QString& nome)
{
    static const char* const mesi[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (nome == QLatin1String(mesi[i]))
            return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    return QString();
}

namespace {

// Parses a fixed-width run of ASCII digits and writes *valore on success alone. The caller must
// have checked the length, because at() needs a valid position. With spazioIniziale a blank may
// stand in the first place: " 4" gives 4, while "4 " is refused.
bool cifre(const QString& t, int da, int quante, int* valore, bool spazioIniziale = false)
{
    int v = 0;
    int lette = 0;
    for (int i = da; i < da + quante; ++i) {
        const QChar c = t.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            v = v * 10 + (c.unicode() - '0');
            ++lette;
        } else if (!(spazioIniziale && i == da && c == QLatin1Char(' '))) {
            return false;
        }
    }
    if (lette == 0)
        return false;
    *valore = v;
    return true;
}

bool lettere(const QString& t, int da)
{
    for (int i = da; i < da + 3; ++i)
        if (!(t.at(i).isLetter() && t.at(i).unicode() < 128))
            return false;
    return true;
}

}  // namespace

RispostaDaytime LeggiRispostaDaytime(const QString& risposta)
{
    RispostaDaytime r;
    QString t = risposta;
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    // Www Mmm dd hh:mm:ss yyyy
    if (t.size() != 24)
        return r;
    // The length test above keeps these fixed positions in range.
    if (t.at(3) != QLatin1Char(' ') || t.at(7) != QLatin1Char(' ') || t.at(10) != QLatin1Char(' ')
        || t.at(13) != QLatin1Char(':') || t.at(16) != QLatin1Char(':') || t.at(19) != QLatin1Char(' '))
        return r;
    if (!lettere(t, 0))
        return r;
    const QString mese = TrovaMeseInglese(t.mid(4, 3));
    int giorno = 0, ore = 0, minuti = 0, secondi = 0, anno = 0;
    if (mese.isEmpty() || !cifre(t, 8, 2, &giorno, true) || !cifre(t, 11, 2, &ore) || !cifre(t, 14, 2, &minuti)
        || !cifre(t, 17, 2, &secondi) || !cifre(t, 20, 4, &anno))
        return r;
    // 60 seconds are let through for a leap second.
    if (ore > 23 || minuti > 59 || secondi > 60)
        return r;
    const QDate d(anno, mese.toInt(), giorno);
    if (!d.isValid())
        return r;
    r.valida = true;
    r.data = d;
    r.ore = ore;
    r.minuti = minuti;
    return r;
}

// Example: 10:30 against 10:20 gives 630 - 620 = 10 and returns false; against 10:19 it gives 11
// and returns true.
bool OraDaCorreggere(int oreServer, int minutiServer, const QTime& locale)
{
    const int server = oreServer * 60 + minutiServer;
    const int qui = locale.hour() * 60 + locale.minute();
    return std::abs(server - qui) > 10;
}

QString DomandaOra()
{
    return QStringLiteral("Attenzione l'ora di sistema non è corretta e questo potrebbe \r"
                          " causare dei malfunzionamenti al programma, Reimpostarla?");
}

QString DomandaData()
{
    return QStringLiteral("Attenzione la data di sistema non è corretta e questo potrebbe\r"
                          " causare dei malfunzionamenti al programma, Reimpostarla?");
}

QString MessaggioAccessoNegato()
{
    return QStringLiteral("Attenzione impossibile modificare data e ora: Accesso Negato,\r modificarle manualmente");
}

QString ServerOra()
{
    const QString s = sys::GetPrivateProfileString(QStringLiteral("Orologio"), QStringLiteral("ServerOra"),
                                                   ServerOraPredefinito, archive::FileImpostazioni())
                          .trimmed();
    // The default covers a missing key and, here, one that holds blanks.
    return s.isEmpty() ? ServerOraPredefinito : s;
}

}  // namespace beach::main
