#pragma once
// Numbers, amounts, dates and SQL text as the desk operators type and read
// them: decimal comma, "." between thousands, dates "dd/MM/yyyy".
// Nothing here touches a window or the archive, except ControllaData, which
// reports a wrong date in a message box.

#include <QDate>
#include <QString>
#include <QVariant>

namespace core {

// The tolerant number reader of every amount and quantity field.
// An invalid QVariant is Null.
double NumeroDaTesto(const QVariant& valore);
inline double NumeroDaTesto(const QString& testo) { return NumeroDaTesto(QVariant(testo)); }
inline double NumeroDaTesto(const char* testo) { return NumeroDaTesto(QVariant(QString::fromUtf8(testo))); }

// Whether the text, as a whole, is a number written the regional way
// ("1.234,56", "-7", " 12 "); the value goes to *valore.
bool TestoNumerico(const QString& testo, double* valore = nullptr);

// The number at the start of a text, as the archive's val() reads it:
// leading blanks skipped, blanks between digits ignored, a sign, a decimal
// point; 0 when the text does not start with a number. No exponent, no hex.
double Val(const QString& testo);

// The largest whole number a number column of the archive (Long) holds.
inline constexpr qint64 LongMassimo = 2147483647;

// The text of a proposed number in its field: empty when there is none (0,
// a series at its top).
inline QString TestoNumeroProposto(int numero) { return numero > 0 ? QString::number(numero) : QString(); }

// The whole number typed into a field that holds the whole numbers from
// `minimo` to `massimo`: blanks around it, an optional sign and digits only
// (" 7 ", "+7", "007"). Anything else, the empty text included, is no number
// of the field ("12,5", "1e20", "1.000", "7 pezzi"), and neither is one beyond
// its range ("-5" when `minimo` is 1, "99999999999"): false, *valore untouched.
bool InteroAmmesso(const QString& testo, qint64 minimo, qint64 massimo, qint64* valore = nullptr);

// A number as plain regional text: no grouping, decimal comma, up to 15
// significant digits, no trailing zeros, never an exponent ("-1234,5", "42").
QString TestoNumero(double valore);

// Rounding of documents: Int(x * 10^n + 0.51) / 10^n (0.49 of the last unit
// or more goes up; a negative value goes towards minus infinity).
double Arrotonda(double valore, int decimali);

// The value read with the character rule, rounded with Arrotonda and printed
// with the pattern of `decimali` (0 to 9; any other count prints 10 decimals).
// A Null value raises error 94.
QString FormattaNumero(const QVariant& valore, int decimali);
// "###,###,###,##0" with 0 to 8 decimals; "" for any other count.
QString FormattaDecimali(double valore, int decimali);
// "###,###,###,##0.00".
QString FormattaImporto(double valore);
// The display pattern itself: groups of three, decimal comma, exactly
// `decimali` decimals, halves away from zero, never an exponent.
QString FormattaConDecimali(double valore, int decimali);

// Every apostrophe doubled, for a value placed between apostrophes in SQL.
QString RaddoppiaApici(const QString& testo);

// Dates in the short format "dd/MM/yyyy" (a two-digit year: 00-29 -> 20xx,
// 30-99 -> 19xx). Days, months and years are read as the regional settings
// read them; "/", "-" and "." separate them.
QDate DataDaTesto(const QString& testo);  // invalid QDate when the text is no date
bool EData(const QString& testo);
QString TestoData(const QDate& data);     // "dd/MM/yyyy"; "" for an invalid date

// Date completion of a date field: six or eight digits become a date, a
// valid date is rewritten "dd/MM/yyyy". The pure part of ControllaData: the
// result text and whether it is a date (or empty).
struct EsitoData {
    QString testo;
    bool valida = false;  // true for a date or the empty text
};
EsitoData CompletaData(const QString& testo);
// Completes the text in place and returns it; a non-empty text that is still
// no date shows "La data non è corretta".
QString ControllaData(QString& testo);

// Month names, "gennaio" ... "dicembre".
int NumeroMese(const QString& nome);
QString NomeMese(int numero);

}  // namespace core
