#pragma once
// The computer's clock against the Daytime answer of a time server: the
// answer read and checked field by field, and the two comparisons (the time
// to the minute, the date).

#include <QDate>
#include <QString>
#include <QTime>

namespace beach::main {

// "Jan" ... "Dec" (exactly, letter case included) as "01" ... "12"; any other text "".
QString TrovaMeseInglese(const QString& nome);

// The answer's fields: "Tue Jul 24 10:30:45 2018" followed by the line end.
struct RispostaDaytime {
    bool valida = false;  // every field read and the date exists
    QDate data;
    int ore = 0;
    int minuti = 0;
};
// The line of the answer, its line end dropped, must hold the day name, the
// month name, the day (a leading blank allowed), hours:minutes:seconds and
// the four-digit year, in that layout and within their ranges.
RispostaDaytime LeggiRispostaDaytime(const QString& risposta);

// More than ten whole minutes between the server's hours and minutes and the
// local ones (seconds are not counted, the day is not looked at).
bool OraDaCorreggere(int oreServer, int minutiServer, const QTime& locale);

// The two questions.
QString DomandaOra();
QString DomandaData();
QString MessaggioAccessoNegato();

// Where the time server is: the key "ServerOra" of the section "Orologio" of
// the program's settings file, "host" or "host:port" (port 13 unless given).
QString ServerOra();
inline const QString ServerOraPredefinito = QStringLiteral("time.ien.it");

}  // namespace beach::main
