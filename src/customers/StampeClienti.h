#pragma once
// The prints of the customers: the card with the customer's booked places
// and equipment ("SchedaCliente.rpt"), and the customer list as the list
// window shows it ("StampaGenericaPiccola.rpt").

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace report {
class ReportControl;
}

namespace customers {

// The selection of the card's main report: that card alone.
QString FormulaSchedaCliente(int indiceCliente);

// The selection of the first subreport: the place and equipment rows of
// the bookings listed on the card; no row at all without bookings.
QString FormulaMovimentiScheda(const std::vector<int>& prenotazioni);

// Prints the card through the window's report control, reset first: to the
// PDF printer without preview when `pdf`, else in a maximised preview on
// the documents printer when one was found. False when the print failed
// (the report engine has told the user).
bool StampaSchedaCliente(report::ReportControl& rep, int indiceCliente, const std::vector<int>& prenotazioni, bool pdf);

// The lines of the customer list print: the heading (date, province and town
// when given, an empty line, the separator), the grid's rows with the
// columns of their on-screen widths (a width of 0 is left out), and the
// closing separator, an empty line and the count.
QStringList RigheStampaElenco(const QDate& oggi, const QString& provincia, const QString& comune,
                              const std::vector<QStringList>& righeGriglia, const std::vector<double>& larghezze,
                              const QString& totale);

}  // namespace customers
