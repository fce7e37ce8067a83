#pragma once
// The rules of the daily-entry fields as plain functions: the time as the
// desk types it (hours, a point, two-digit minutes), the plain number of the
// key, count and quantity fields, the total of price and quantity.

#include <QString>
#include <QTime>

namespace entries {

// The number at the start of a text, after blanks: an optional sign, digits
// and at most one point as the decimal separator; reading stops at the first
// other character (a comma too); 0 when the text does not start with one.
double NumeroIniziale(const QString& testo);
// The same, as a whole number (the fraction dropped; 0 when it does not fit).
int InteroIniziale(const QString& testo);

// A time typed into the time field, normalised to hours, a point and two
// minute digits ("9" -> "9.00", "9.3" -> "9.03", ".45" -> "0.45"); empty for
// anything else ("9.", "9.75", "9:30", "12.30.00"). Hours are not bounded.
QString OreNic(const QString& ore);
// Minutes since midnight of a normalised time text; 0 when it cannot be read.
int InMinuti(const QString& ore);

// The time field's own form: two-digit hours, a point, two-digit minutes.
QString TestoOra(const QTime& ora);
// The time of day a time field holds (any form OreNic accepts, hours below
// 24); an invalid QTime when it holds none.
QTime OraDaTesto(const QString& testo);

// The total field for a price and a quantity text: the product in the amount
// format, empty when it is 0.
QString TestoTotale(const QString& prezzo, const QString& quantita);
// An amount field after it is left: the amount format, empty for 0.
QString TestoImporto(double valore);

}  // namespace entries
