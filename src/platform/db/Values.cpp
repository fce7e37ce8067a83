// Errors, value conversions, dates and numbers of the database layer.
#include "platform/db/Internal.h"

#include <QLocale>
#include <QStringEncoder>

#include <cmath>
#include <cstring>
#include <limits>

namespace db {

// what() gives the number and the description in one UTF-8 text, "number: description"; both are
// also kept apart, so that a handler can go by the number, as toFieldValue does when it raises
// again.
DbError::DbError(int number, const QString& description, bool transactionEnded)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(description).toStdString()),
      number_(number),
      description_(description),
      transactionEnded_(transactionEnded)
{
}

// The text for the user, without details: raise adds those. A number not listed still gets a text,
// one that contains the number itself.
QString errorDescription(int number)
{
    switch (number) {
    case err::Overflow: return QStringLiteral("Overflow.");
    case err::TypeMismatch: return QStringLiteral("Tipo non corrispondente.");
    case err::ObjectNotSet: return QStringLiteral("Oggetto non impostato: l'archivio o il recordset non è aperto.");
    case err::InvalidUseOfNull: return QStringLiteral("Uso non valido di Null.");
    case err::Generic: return QStringLiteral("Errore del motore di database.");
    case err::TableExists: return QStringLiteral("La tabella esiste già.");
    case err::NoCurrentIndex: return QStringLiteral("Operazione non valida senza un indice corrente.");
    case err::NoUpdateInProgress: return QStringLiteral("Update o CancelUpdate senza AddNew o Edit.");
    case err::NoCurrentRecord: return QStringLiteral("Nessun record corrente.");
    case err::DuplicateKey:
        return QStringLiteral("Le modifiche richieste non sono state apportate perché avrebbero creato "
                              "valori duplicati nell'indice o nella chiave primaria.");
    case err::FileNotFound: return QStringLiteral("File non trovato.");
    case err::NotUpdatable: return QStringLiteral("Impossibile aggiornare. Il database o l'oggetto è di sola lettura.");
    case err::WrongPassword: return QStringLiteral("Password non valida.");
    case err::UnrecognizedFormat:
        return QStringLiteral("Formato di database non riconosciuto: il file non è un archivio del programma.");
    case err::NoTransaction: return QStringLiteral("CommitTrans o Rollback senza BeginTrans.");
    case err::DiskError: return QStringLiteral("Errore del disco o della rete.");
    case err::InvalidPath: return QStringLiteral("Percorso non valido. Verificare che il percorso sia corretto.");
    case err::FileInUse: return QStringLiteral("Impossibile aprire il file in modo esclusivo: è già in uso.");
    case err::Corrupt: return QStringLiteral("Impossibile aprire l'archivio: il file potrebbe essere danneggiato.");
    case err::CannotOpen: return QStringLiteral("Impossibile aprire il file.");
    case err::LockUnusable: return QStringLiteral("Impossibile bloccare il file.");
    case err::PrimaryNull: return QStringLiteral("L'indice o la chiave primaria non può contenere valori Null.");
    case err::ParameterCount: return QStringLiteral("Numero di parametri non corrispondente.");
    case err::TableNotFound: return QStringLiteral("Impossibile trovare la tabella o la query di input.");
    case err::SyntaxError: return QStringLiteral("Errore di sintassi nell'espressione della query.");
    case err::UndefinedFunction: return QStringLiteral("Funzione non definita nell'espressione.");
    case err::InvalidBookmark: return QStringLiteral("Segnalibro non valido.");
    case err::NullNotAllowed: return QStringLiteral("Impossibile assegnare il valore Null a un campo Sì/No.");
    case err::FieldTooSmall:
        return QStringLiteral("Il campo è troppo piccolo per accettare la quantità di dati che si è tentato di aggiungere.");
    case err::FieldNotUpdatable: return QStringLiteral("Impossibile aggiornare il campo.");
    case err::RecordDeleted: return QStringLiteral("Il record è stato eliminato.");
    case err::FieldExists: return QStringLiteral("Il campo esiste già.");
    case err::CompactInUse: return QStringLiteral("L'archivio è in uso: impossibile compattarlo.");
    case err::DatabaseExists: return QStringLiteral("Il database esiste già.");
    case err::NotSupported: return QStringLiteral("Operazione non supportata per questo tipo di oggetto.");
    case err::Locked: return QStringLiteral("Impossibile aggiornare. Attualmente bloccato da un altro utente.");
    case err::NoFields: return QStringLiteral("Nessun campo definito.");
    case err::ItemNotFound: return QStringLiteral("Elemento non trovato nell'insieme.");
    case err::PrimaryExists: return QStringLiteral("La chiave primaria esiste già.");
    case err::IndexExists: return QStringLiteral("L'indice esiste già.");
    case err::ZeroLength: return QStringLiteral("Il campo non può contenere una stringa di lunghezza zero.");
    case err::ExclusiveElsewhere: return QStringLiteral("L'archivio è aperto in modo esclusivo da un altro utente.");
    default: return QStringLiteral("Errore %1 del motore di database.").arg(number);
    }
}

namespace detail {

// Does not return: it throws a DbError with the number's standard text, and the detail, when there
// is one, in parentheses after it. Functions such as toText and numberOf rely on this and end on a
// call to it, with no return after.
void raise(int number, const QString& detail)
{
    QString d = errorDescription(number);
    if (!detail.isEmpty())
        d += QStringLiteral(" (") + detail + QLatin1Char(')');
    throw DbError(number, d);
}

// ---- names ----------------------------------------------------------------

QString quoteId(const QString& name)
{
    // An inner double quote is doubled, so that it can't end the name early: a"b becomes "a""b".
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The same for an SQL literal: l'anno becomes 'l''anno'.
QString quoteText(const QString& text)
{
    QString q = text;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// Folds one UTF-16 unit to one unit, with a short way for ASCII ('A' is 65, and 65 + 32 is 'a').
// The length never changes, and ciEqual counts on that when it compares sizes first.
static inline char16_t foldChar(char16_t c)
{
    if (c < 128)
        return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
    return QChar(c).toCaseFolded().unicode();
}

// Mixes the folded units, so two names equal under ciEqual have the same hash; both must go on
// using foldChar. The multiplication wraps round, as unsigned arithmetic allows.
uint ciHash(QStringView s)
{
    uint h = 2166136261u;
    for (QChar ch : s) {
        h ^= foldChar(ch.unicode());
        h *= 16777619u;
    }
    return h;
}

bool ciEqual(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Units that are already the same are not folded, which is the usual case.
        if (a[i] != b[i] && foldChar(a[i].unicode()) != foldChar(b[i].unicode()))
            return false;
    }
    return true;
}

// names_ and hashes_ run in parallel, and a name's position in them is the index that find
// returns.
void NameIndex::add(const QString& name)
{
    names_.push_back(name);
    hashes_.push_back(ciHash(name));
}

// find with a short memory, for callers that ask for the same QString objects again and again. A
// remembered key is recognised by the address and size of its data, not by its characters. The
// method is const yet writes the memo, so one object can't serve two threads at once. A name not
// found is remembered too, as -1: names are to be added before they are asked for here.
int NameIndex::findRemembered(const QString& name) const
{
    const QChar* data = name.constData();
    const qsizetype n = name.size();
    // The search starts just after the last hit, so names asked for in a fixed order, row after
    // row, are found at the first try. With three entries and the last hit at 0, the order is 1,
    // 2, 0.
    int at = memoLast_;
    for (int k = 0; k < memoUsed_; ++k) {
        at = at + 1 < memoUsed_ ? at + 1 : 0;
        const Memo& m = memo_[at];
        if (m.key.constData() == data && m.key.size() == n && !m.key.isNull()) {
            memoLast_ = at;
            return m.index;
        }
    }
    const int i = find(QStringView(name));
    // Slots are filled in turn and, after kMemo of them, taken over from the oldest. memoUsed_
    // grows up to kMemo and then stays.
    const int slot = memoNext_;
    memoNext_ = (memoNext_ + 1) % kMemo;
    memoUsed_ = qMax(memoUsed_, slot + 1);
    // Keeping the QString shares its data and holds it alive, so the address can't pass to another
    // text while the memo compares with it.
    memo_[slot].key = name;
    memo_[slot].index = i;
    memoLast_ = slot;
    return i;
}

// Runs through the hashes and compares characters only where the hash agrees. Of two names that
// differ by case only, the one added first is found; -1 means none.
int NameIndex::find(QStringView name) const
{
    const uint h = ciHash(name);
    for (size_t i = 0; i < hashes_.size(); ++i) {
        if (hashes_[i] == h && ciEqual(names_[i], name))
            return int(i);
    }
    return -1;
}

// ---- dates ----------------------------------------------------------------

QDate zeroDay() { return QDate(1899, 12, 30); }

// Writes two digits and moves p past them; v must be from 0 to 99.
static inline void put2(QChar*& p, int v)
{
    *p++ = QChar(u'0' + v / 10);
    *p++ = QChar(u'0' + v % 10);
}

// The stored form of a date, "yyyy-MM-dd HH:mm:ss", where the order of the texts is the order of
// the times. It always has 19 characters, each written below because the string starts
// uninitialized. Milliseconds are dropped.
QString isoText(const QDate& d, const QTime& t)
{
    QString s(19, Qt::Uninitialized);
    QChar* p = s.data();
    int y = d.year();
    // The year has just four places; one that doesn't fit is written as 0000. For 1987 the digits
    // come from 1987 / 1000 = 1, 19 % 10 = 9 and 87.
    if (y < 0 || y > 9999)
        y = 0;
    *p++ = QChar(u'0' + y / 1000);
    *p++ = QChar(u'0' + (y / 100) % 10);
    put2(p, y % 100);
    *p++ = u'-';
    put2(p, d.month());
    *p++ = u'-';
    put2(p, d.day());
    *p++ = u' ';
    // An invalid time is written as midnight.
    const QTime tt = t.isValid() ? t : QTime(0, 0);
    put2(p, tt.hour());
    *p++ = u':';
    put2(p, tt.minute());
    *p++ = u':';
    put2(p, tt.second());
    return s;
}

QString isoText(const QDateTime& dt) { return isoText(dt.date(), dt.time()); }

// Takes ASCII digits only and leaves *out untouched on failure. The callers ask for four digits at
// most, so v can't overflow.
static inline bool digits(const char* s, int n, int* out)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        v = v * 10 + (s[i] - '0');
    }
    *out = v;
    return true;
}

// The numbers of the stored form, without checking that they make a date.
static bool isoParts(const char* s, int n, int p[6])
{
    // A date alone is midnight, hence the zeros before anything is read.
    p[3] = p[4] = p[5] = 0;
    // The length is tested first, since s[4] and s[7] may be read only when there are ten bytes.
    if (n < 10 || s[4] != '-' || s[7] != '-' || !digits(s, 4, &p[0]) || !digits(s + 5, 2, &p[1])
        || !digits(s + 8, 2, &p[2]))
        return false;
    if (n > 10) {
        // After the date come at least hours and minutes: 16 bytes, as in "2024-03-05 14:30".
        if (n < 16 || (s[10] != ' ' && s[10] != 'T') || s[13] != ':' || !digits(s + 11, 2, &p[3])
            || !digits(s + 14, 2, &p[4]))
            return false;
        if (n > 16) {
            // Seconds make it 19 bytes, so 17 or 18 are refused. What follows the 19th byte is not
            // looked at.
            if (n < 19 || s[16] != ':' || !digits(s + 17, 2, &p[5]))
                return false;
        }
    }
    return true;
}

// isoParts checks the layout, QDate and QTime the ranges: 2024-02-30 has the right form but gives
// false. In that case *d and *t have been written all the same, so they are to be used only after
// true.
bool parseIso(const char* s, int n, QDate* d, QTime* t)
{
    int p[6];
    if (!isoParts(s, n, p))
        return false;
    *d = QDate(p[0], p[1], p[2]);
    *t = QTime(p[3], p[4], p[5]);
    return d->isValid() && t->isValid();
}

namespace {
// A reading position over a text it does not own. The methods move i only over what they accept
// and do not read past the end.
struct Scanner {
    QStringView s;
    qsizetype i = 0;
    bool end() const { return i >= s.size(); }
    QChar peek() const { return end() ? QChar() : s[i]; }
    // Reads 1..maxLen digits; returns the count read.
    int number(int* out, int maxLen)
    {
        int v = 0, n = 0;
        // isDigit also accepts the digits of other scripts, for which the subtraction of '0' would
        // give nonsense; the test against 128 leaves ASCII only.
        while (!end() && n < maxLen && s[i].isDigit() && s[i].unicode() < 128) {
            v = v * 10 + (s[i].unicode() - '0');
            ++i;
            ++n;
        }
        *out = v;
        return n;
    }
    bool take(QChar c)
    {
        if (peek() == c) {
            ++i;
            return true;
        }
        return false;
    }
    void blanks()
    {
        while (!end() && s[i].isSpace())
            ++i;
    }
};

// Hours have one or two digits, minutes and seconds exactly two, with a colon or a dot between
// them; seconds may be missing. "9.05" is 09:05, "9:5" is refused, and 25:00 fails at isValid.
bool parseTimePart(Scanner& sc, QTime* t)
{
    int h, mi, se = 0;
    if (sc.number(&h, 2) == 0)
        return false;
    if (!sc.take(u':') && !sc.take(u'.'))
        return false;
    if (sc.number(&mi, 2) != 2)
        return false;
    if (sc.take(u':') || sc.take(u'.')) {
        if (sc.number(&se, 2) != 2)
            return false;
    }
    *t = QTime(h, mi, se);
    return t->isValid();
}
}  // namespace

// Reads a date typed by hand. The number of digits at the start decides the form: four are a year,
// fewer are a day, or the hour of a time alone. The whole text must be used up, so trailing words
// make it fail.
bool parseDateText(QStringView text, QDate* d, QTime* t)
{
    Scanner sc{text.trimmed()};
    if (sc.s.isEmpty())
        return false;
    int a, b, c;
    const int na = sc.number(&a, 4);
    if (na == 0)
        return false;
    *t = QTime(0, 0);
    if (na == 4) {  // ISO
        // Looser than the stored form: month and day may have one digit, as in 2024-3-5.
        if (!sc.take(u'-') || sc.number(&b, 2) == 0 || !sc.take(u'-') || sc.number(&c, 2) == 0)
            return false;
        *d = QDate(a, b, c);
    } else {
        const QChar sep = sc.peek();
        if (sep == u':') {  // time alone
            // The number already read was the hour, so the reading goes back to the start and
            // parseTimePart takes it again. The day is then the zero day, which is how a time
            // alone is kept.
            sc.i = 0;
            if (!parseTimePart(sc, t))
                return false;
            sc.blanks();
            *d = zeroDay();
            return sc.end();
        }
        if (sep != u'/' && sep != u'-' && sep != u'.')
            return false;
        ++sc.i;
        // The second separator must be the same as the first: 5/3/2024 passes, 5/3-2024 does not.
        if (sc.number(&b, 2) == 0 || !sc.take(sep))
            return false;
        const int nc = sc.number(&c, 4);
        // A year of two digits falls between 1930 and 2029: 29 gives 2029, 30 gives 1930. One or
        // three digits are refused.
        if (nc == 2)
            c += c < 30 ? 2000 : 1900;
        else if (nc != 4)
            return false;
        *d = QDate(c, b, a);
    }
    if (!d->isValid())
        return false;
    if (sc.take(u'T') || (!sc.end() && sc.peek().isSpace())) {
        sc.blanks();
        // Blanks after the date with nothing behind them still make a date alone, at midnight.
        if (!sc.end() && !parseTimePart(sc, t))
            return false;
    }
    sc.blanks();
    return sc.end();
}

// A serial is a count of days from the zero day, with the time as a fraction of a day: 1.5 is
// 1899-12-31 12:00.
QDateTime fromSerial(double serial)
{
    double days = std::floor(serial);
    double frac = std::fabs(serial - days);
    if (serial < 0) {  // negative serials: the fraction still counts forward
        // With -1.25 the day is ceil = -1, that is 1899-12-29, and the time 0.25 of a day, 06:00.
        // With floor it would be the day before, at 18:00.
        days = std::ceil(serial);
        frac = std::fabs(serial - days);
    }
    const QDate d = zeroDay().addDays(qint64(days));
    const int secs = int(std::llround(frac * 86400.0));
    // Rounding can reach 86400, a full day, which addSecs would turn into 00:00 of the same day;
    // the limit keeps it at 23:59:59.
    return QDateTime(d, QTime(0, 0).addSecs(qMin(secs, 86399)));
}

// ---- numbers --------------------------------------------------------------

bool parseNumberText(QStringView s, double* out)
{
    QString t = s.trimmed().toString();
    if (t.isEmpty())
        return false;
    // With a comma present the dots are thousands separators: "1.234,5" is 1234.5. Without one the
    // dot is the decimal point: "1.234" is 1.234. Two commas become two dots, and the conversion
    // fails.
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Words for infinity and not-a-number can convert too, and are refused here.
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// A number as the user reads it, with a decimal comma and no thousands separators, so that
// parseNumberText can read it back. Fifteen significant digits hide the binary remainder: 0.1 +
// 0.2 gives "0,3".
QString numberText(double v)
{
    // Catches negative zero as well, which would otherwise show its sign.
    if (v == 0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        const double a = std::fabs(v);
        // In this range an exponent is written out as plain digits, then the zeros at the end and
        // a bare point are cut off. Outside it the exponent stays.
        if (a >= 1e-4 && a < 1e15) {
            s = QString::number(v, 'f', 15);
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// ---- field types ----------------------------------------------------------

static const char* const kTypeNames[] = {"Long", "AutoLong", "Integer", "Double", "Date",
                                         "Text", "Memo", "Boolean", "Binary"};

// The enum value is the position in kTypeNames, so the order of the table must follow that of
// FieldType.
QString fieldTypeName(FieldType t) { return QLatin1String(kTypeNames[int(t)]); }

// The match is exact, letter case included. An unknown name gives Memo with *ok false, so the
// caller must look at ok, which can't be null. The 9 is the length of kTypeNames and must change
// with it.
FieldType fieldTypeFromName(const QString& s, bool* ok)
{
    for (int i = 0; i < 9; ++i) {
        if (s == QLatin1String(kTypeNames[i])) {
            *ok = true;
            return FieldType(i);
        }
    }
    *ok = false;
    return FieldType::Memo;
}

// ---- binding and reading --------------------------------------------------

// Text goes to SQLite as UTF-8, its own encoding, in a buffer it takes over:
// no copy and no conversion on its side.
static void bindText(sqlite3_stmt* s, int i, QStringView text)
{
    // An empty or null QString is stored as empty text. The pointer must not be null here, since
    // SQLite would bind Null; the literal lives for the whole program, hence SQLITE_STATIC.
    if (text.isEmpty()) {
        sqlite3_bind_text(s, i, "", 0, SQLITE_STATIC);
        return;
    }
    QStringEncoder utf8(QStringEncoder::Utf8);
    // requiredSpace is an upper limit, so the real length is known only after the conversion. The
    // buffer must come from SQLite's allocator, because SQLite releases it with sqlite3_free.
    char* out = static_cast<char*>(sqlite3_malloc64(quint64(utf8.requiredSpace(text.size()))));
    if (!out) {
        sqlite3_bind_text16(s, i, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);  // reports the shortage
        return;
    }
    char* end = utf8.appendToBuffer(out, text);
    // From here the buffer belongs to SQLite, which frees it even when the binding fails; it must
    // not be freed here as well.
    sqlite3_bind_text64(s, i, out, quint64(end - out), sqlite3_free, SQLITE_UTF8);
}

// Decides how each kind of value is stored: Bool as 1 or 0, dates and times as isoText writes
// them, binary data as a blob. readColumn does the way back, so a change of form here needs one
// there. Parameters are numbered from 1, as SQLite does.
void bindValue(sqlite3_stmt* s, int i, const Value& v)
{
    if (Q_UNLIKELY(trace::attivo()))
        trace::legato(s, i, v);
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        sqlite3_bind_null(s, i);
        return;
    case QMetaType::Bool:
        sqlite3_bind_int(s, i, v.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
        // The type is known from the case, so the int is read in place, without QVariant's
        // conversion.
        sqlite3_bind_int(s, i, *static_cast<const int*>(v.constData()));
        return;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        sqlite3_bind_int(s, i, v.toInt());
        return;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(s, i, v.toLongLong());
        return;
    case QMetaType::Double:
        sqlite3_bind_double(s, i, *static_cast<const double*>(v.constData()));
        return;
    case QMetaType::Float:
        sqlite3_bind_double(s, i, v.toDouble());
        return;
    case QMetaType::QString:
        bindText(s, i, *static_cast<const QString*>(v.constData()));
        return;
    case QMetaType::QByteArray: {
        const QByteArray* b = static_cast<const QByteArray*>(v.constData());
        // A null array is bound as an empty blob, since a null pointer would bind Null.
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so v need not live until the statement
        // runs.
        sqlite3_bind_blob(s, i, b->isNull() ? "" : b->constData(), int(b->size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // An invalid date, time or date with time becomes Null, not a text of zeros.
        if (!dt.isValid()) {
            sqlite3_bind_null(s, i);
            return;
        }
        bindText(s, i, isoText(dt));
        return;
    }
    case QMetaType::QDate: {
        const QDate d = v.toDate();
        if (!d.isValid()) {
            sqlite3_bind_null(s, i);
            return;
        }
        bindText(s, i, isoText(d, QTime(0, 0)));
        return;
    }
    case QMetaType::QTime: {
        const QTime tm = v.toTime();
        if (!tm.isValid()) {
            sqlite3_bind_null(s, i);
            return;
        }
        // A time alone is stored on the zero day, 14:30 as 1899-12-30 14:30:00, and dateText shows
        // only the time for that day.
        bindText(s, i, isoText(zeroDay(), tm));
        return;
    }
    default:
        bindText(s, i, v.toString());
        return;
    }
}

// The type of the result depends on the value: 2147483647 comes as int, 2147483648 as qlonglong.
static inline Value intValue(sqlite3_int64 x)
{
    if (x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max())
        return Value(int(x));
    return Value(qlonglong(x));
}

// ---- dates of one read ----------------------------------------------------

namespace {
// Dates converted one by one before the read keeps them: a short read makes no table.
constexpr int kFewDates = 8;
// Slots looked at for one date before the first of them is taken over.
constexpr int kProbes = 4;
}  // namespace

DateCache::DateCache() = default;
DateCache::~DateCache() = default;

// False means that the text is not a valid date, and the caller then keeps it as text. The table
// has a fixed size and never grows: when it is crowded, a newer date takes an older one's place.
bool DateCache::get(const char* s, int n, QDateTime* out)
{
    int p[6];
    if (!isoParts(s, n, p))
        return false;
    Slot* slot = nullptr;
    quint64 key = 0;
    // The first eight dates are only converted; the ninth creates the table. Once it exists, made_
    // is no longer counted.
    if (slots_ || ++made_ > kFewDates) {
        if (!slots_)
            slots_.reset(new Slot[kSlots]);
        // The parts as written (never 0: the top bit is set); the same text, the same key.
        key = (quint64(1) << 63)
              | (((((quint64(p[0]) * 16 + quint64(p[1])) * 32 + quint64(p[2])) * 32 + quint64(p[3])) * 64
                  + quint64(p[4])) * 64 + quint64(p[5]));
        // The shift by 54 leaves the top 10 of 64 bits, a number from 0 to 1023; the assertion
        // below ties it to the size of the table.
        const size_t at = size_t((key * 0x9E3779B97F4A7C15ull) >> 54);  // of 1024
        static_assert(kSlots == 1024);
        // Looks at up to four neighbouring slots, going round at the end of the table, and
        // remembers the first empty one (key 0). If none is empty, the first slot looked at is
        // taken over.
        for (int k = 0; k < kProbes; ++k) {
            Slot& candidate = slots_[(at + size_t(k)) % kSlots];
            if (candidate.key == key) {
                *out = candidate.value;
                return true;
            }
            if (candidate.key == 0 && !slot)
                slot = &candidate;
        }
        if (!slot)
            slot = &slots_[at];
    }
    const QDate d(p[0], p[1], p[2]);
    const QTime t(p[3], p[4], p[5]);
    // Tested before the slot is written, so the table holds valid dates only.
    if (!d.isValid() || !t.isValid())
        return false;
    *out = QDateTime(d, t);
    if (slot) {
        slot->key = key;
        slot->value = *out;
    }
    return true;
}

// Turns a column of the current row into a Value, by what SQLite has stored and by what the field
// should be. type is a FieldType as a number, or -1 for a column without one. RowStore::read
// follows the same rules, and the two must change together.
Value readColumn(sqlite3_stmt* s, int i, int type, DateCache* dates)
{
    // One value object per column: the connections run without mutexes, so
    // reading it directly is safe and saves the per-call checks.
    sqlite3_value* v = sqlite3_column_value(s, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return Value();
    case SQLITE_INTEGER: {
        const sqlite3_int64 x = sqlite3_value_int64(v);
        switch (type) {
        // Without a field type an integer is a qlonglong whatever its size; the default below
        // narrows it to int when it fits.
        case -1: return Value(qlonglong(x));
        case int(FieldType::Boolean): return Value(x != 0);
        // A whole number stored in a Double field still comes out as a double, so the type does
        // not vary from row to row.
        case int(FieldType::Double): return Value(double(x));
        case int(FieldType::Text):
        case int(FieldType::Memo): return Value(QString::number(x));
        // A number in a Date field is read as a serial.
        case int(FieldType::Date): return Value(fromSerial(double(x)));
        default: return intValue(x);
        }
    }
    case SQLITE_FLOAT: {
        const double x = sqlite3_value_double(v);
        if (type == int(FieldType::Date))
            return Value(fromSerial(x));
        if (type == int(FieldType::Boolean))
            return Value(x != 0);
        return Value(x);
    }
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        // The length is asked for after the text, because sqlite3_value_text may convert the value
        // and so change its size.
        const int n = sqlite3_value_bytes(v);
        if (type == int(FieldType::Date)) {
            QDateTime dt;
            if (dates) {
                if (dates->get(t, n, &dt))
                    return Value(dt);
            } else {
                QDate d;
                QTime tm;
                if (parseIso(t, n, &d, &tm))
                    return Value(QDateTime(d, tm));
            }
        }
        // Also reached from a Date field whose text is not a valid date: it comes out as the text
        // it is.
        return Value(QString::fromUtf8(t, n));
    }
    default: {
        const void* b = sqlite3_value_blob(v);
        const int n = sqlite3_value_bytes(v);
        // An empty blob gives an empty array, which isNull does not take for Null.
        return Value(QByteArray(static_cast<const char*>(b), n));
    }
    }
}

// ---- the rows of a set ----------------------------------------------------

void RowStore::clear()
{
    // The four are emptied together, because cells hold positions in the other three.
    cells_.clear();
    text_.clear();
    dates_.clear();
    boxed_.clear();
}

void RowStore::reserve(size_t cells, size_t textBytes)
{
    cells_.reserve(cells);
    text_.reserve(textBytes);
}

// Adds one cell to the end of the set, by the rules of readColumn but mostly without making a
// QVariant. kind says which member of the cell holds the value: i, d, or at as a position in one
// of the stores.
void RowStore::read(sqlite3_stmt* s, int i, int type, DateCache& dates)
{
    sqlite3_value* v = sqlite3_column_value(s, i);
    Cell c;
    c.len = 0;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        c.kind = Null;
        c.i = 0;
        break;
    case SQLITE_INTEGER: {
        const sqlite3_int64 x = sqlite3_value_int64(v);
        switch (type) {
        case -1:
            c.kind = LongLong;
            c.i = x;
            break;
        case int(FieldType::Boolean):
            c.kind = Bool;
            c.i = x != 0;
            break;
        case int(FieldType::Double):
            c.kind = Double;
            c.d = double(x);
            break;
        case int(FieldType::Text):
        case int(FieldType::Memo):
        case int(FieldType::Date):
            // Rarer combinations go through readColumn and are then packed: a serial date becomes
            // a Date cell, a text a Boxed one.
            c = box(readColumn(s, i, type));
            break;
        default:
            // The same limits as in intValue, so value gives back the type readColumn would have
            // given.
            c.kind = x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max() ? Int : LongLong;
            c.i = x;
            break;
        }
        break;
    }
    case SQLITE_FLOAT: {
        const double x = sqlite3_value_double(v);
        if (type == int(FieldType::Date)) {
            c = box(readColumn(s, i, type));
        } else if (type == int(FieldType::Boolean)) {
            c.kind = Bool;
            c.i = x != 0;
        } else {
            c.kind = Double;
            c.d = x;
        }
        break;
    }
    case SQLITE_TEXT: {
        const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        if (type == int(FieldType::Date)) {
            QDateTime dt;
            if (dates.get(t, n, &dt)) {
                c.kind = Date;
                // The position is taken before push_back, so it is that of the date about to be
                // added.
                c.at = dates_.size();
                dates_.push_back(dt);
                break;
            }
        }
        c.kind = Text;
        c.len = quint32(n);
        // The UTF-8 bytes of all texts lie end to end in text_. After 10 bytes, "Rossi" gets at =
        // 10 and len = 5; it becomes a QString only when value is called.
        c.at = text_.size();
        text_.append(t, size_t(n));
        break;
    }
    default:
        c = box(readColumn(s, i, type));
        break;
    }
    cells_.push_back(c);
}

// Packs a Value that already exists. Numbers go into the cell and dates into dates_; everything
// else, strings included, is moved whole into boxed_.
RowStore::Cell RowStore::box(Value&& v)
{
    Cell c;
    c.len = 0;
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        c.kind = Null;
        c.i = 0;
        break;
    case QMetaType::Int:
        c.kind = Int;
        c.i = *static_cast<const int*>(v.constData());
        break;
    case QMetaType::LongLong:
        c.kind = LongLong;
        c.i = *static_cast<const qlonglong*>(v.constData());
        break;
    case QMetaType::Double:
        c.kind = Double;
        c.d = *static_cast<const double*>(v.constData());
        break;
    case QMetaType::Bool:
        c.kind = Bool;
        c.i = *static_cast<const bool*>(v.constData()) ? 1 : 0;
        break;
    case QMetaType::QDateTime:
        c.kind = Date;
        c.at = dates_.size();
        dates_.push_back(*static_cast<const QDateTime*>(v.constData()));
        break;
    default:
        c.kind = Boxed;
        c.at = boxed_.size();
        boxed_.push_back(std::move(v));
        break;
    }
    return c;
}

void RowStore::append(Value&& v) { cells_.push_back(box(std::move(v))); }

// Replaces an existing cell. What the old one pointed to stays in its store until clear, since
// removing it would shift the positions that other cells hold.
void RowStore::set(size_t at, const Value& v) { cells_[at] = box(Value(v)); }

// Builds the Value on each call, so a text is decoded each time. The position is not checked and
// must be that of an existing cell.
Value RowStore::value(size_t at) const
{
    const Cell& c = cells_[at];
    switch (c.kind) {
    case Null: return Value();
    case Int: return Value(int(c.i));
    case LongLong: return Value(qlonglong(c.i));
    case Double: return Value(c.d);
    case Bool: return Value(c.i != 0);
    case Text: return Value(QString::fromUtf8(text_.data() + c.at, qsizetype(c.len)));
    case Date: return Value(dates_[c.at]);
    case Boxed: return boxed_[c.at];
    }
    return Value();
}

}  // namespace detail

// ---- public conversions ---------------------------------------------------

using detail::raise;

// Null is a Value without content or one holding nullptr. An empty string and an invalid date are
// not Null here, though bindValue stores the latter as Null.
bool isNull(const Value& v) { return !v.isValid() || v.typeId() == QMetaType::Nullptr; }

Value nz(const Value& v, const Value& whenNull) { return isNull(v) ? whenNull : v; }

// Bool is left out, because toText and numberOf treat it in their own way.
static bool isNumberType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

static bool isIntegerType(int id) { return isNumberType(id) && id != QMetaType::Double && id != QMetaType::Float; }

// Leaves out the half that says nothing: on the zero day only the time, at midnight only the date.
// The zero day at midnight gives "00:00:00". parseDateText reads all these forms.
static QString dateText(const QDateTime& dt)
{
    const QTime t = dt.time();
    if (dt.date() == detail::zeroDay())
        return t.toString(QStringLiteral("HH:mm:ss"));
    QString s = dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (t != QTime(0, 0))
        s += t.toString(QStringLiteral(" HH:mm:ss"));
    return s;
}

// Text for the user: True is "Vero", 2.5 is "2,5". Null raises InvalidUseOfNull, so callers that
// may have one use nz or isNull first; kinds without a text form, such as binary data, raise
// TypeMismatch.
QString toText(const Value& v)
{
    if (isNull(v))
        raise(err::InvalidUseOfNull);
    const int id = v.typeId();
    if (id == QMetaType::QString)
        return v.toString();
    if (id == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("Vero") : QStringLiteral("Falso");
    if (isIntegerType(id))
        return QString::number(v.toLongLong());
    if (isNumberType(id))
        return detail::numberText(v.toDouble());
    if (id == QMetaType::QDateTime)
        return dateText(v.toDateTime());
    if (id == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (id == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    if (id == QMetaType::QChar)
        return v.toString();
    raise(err::TypeMismatch);
}

static double numberOf(const Value& v)
{
    if (isNull(v))
        raise(err::InvalidUseOfNull);
    const int id = v.typeId();
    if (id == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    if (isNumberType(id))
        return v.toDouble();
    if (id == QMetaType::QString) {
        double d;
        if (detail::parseNumberText(v.toString(), &d))
            return d;
    }
    raise(err::TypeMismatch);
}

static qint64 roundedInteger(const Value& v, qint64 lo, qint64 hi)
{
    // Integers are compared as integers, without passing through a double, which can't hold every
    // 64-bit value.
    if (isIntegerType(v.typeId())) {
        const qint64 x = v.toLongLong();
        // Tested on the unsigned value, because a very large one would look negative as qint64.
        if (v.typeId() == QMetaType::ULongLong && v.toULongLong() > quint64(hi))
            raise(err::Overflow);
        if (x < lo || x > hi)
            raise(err::Overflow);
        return x;
    }
    // 2.5 gives 2 and 3.5 gives 4. The limits are tested after rounding: with 32767 as the
    // highest, 32767.4 passes and 32767.5 overflows.
    const double d = std::nearbyint(numberOf(v));  // to even, as the classic CLng
    // Written with the negation so that a not-a-number, for which both comparisons are false,
    // raises too.
    if (!(d >= double(lo) && d <= double(hi)))
        raise(err::Overflow);
    return qint64(d);
}

int toLong(const Value& v)
{
    return int(roundedInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double toDouble(const Value& v) { return numberOf(v); }

// Strings are tried first as words, Italian or English in any letter case, then as numbers: " vero
// " and "2" are true, "0" is false. Any other text raises TypeMismatch, the empty one too.
bool toBool(const Value& v)
{
    if (isNull(v))
        raise(err::InvalidUseOfNull);
    const int id = v.typeId();
    if (id == QMetaType::Bool)
        return v.toBool();
    if (isNumberType(id))
        return v.toDouble() != 0;
    if (id == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("Vero"), Qt::CaseInsensitive) == 0
            || s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("Falso"), Qt::CaseInsensitive) == 0
            || s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
        double d;
        if (detail::parseNumberText(s, &d))
            return d != 0;
    }
    raise(err::TypeMismatch);
}

// Accepts dates, times, numbers as serials and text as parseDateText reads it. An invalid date
// leaves the switch and ends, like an unknown kind, in TypeMismatch; a Bool is not taken as a
// number here.
QDateTime toDate(const Value& v)
{
    if (isNull(v))
        raise(err::InvalidUseOfNull);
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.isValid())
            return dt;
        break;
    }
    case QMetaType::QDate:
        if (v.toDate().isValid())
            return QDateTime(v.toDate(), QTime(0, 0));
        break;
    case QMetaType::QTime:
        if (v.toTime().isValid())
            return QDateTime(detail::zeroDay(), v.toTime());
        break;
    case QMetaType::QString: {
        QDate d;
        QTime t;
        if (detail::parseDateText(v.toString(), &d, &t))
            return QDateTime(d, t);
        break;
    }
    default:
        if (isNumberType(v.typeId()))
            return detail::fromSerial(v.toDouble());
        break;
    }
    raise(err::TypeMismatch);
}

namespace detail {

// Gives v the form its field stores, or raises an error that names the field. The short way at the
// top returns a value whose type already fits. Integer is not in it, because an int may be outside
// the 16-bit range and must go through the check below.
Value toFieldValue(FieldType type, const Value& v, const QString& fieldName)
{
    // Values already of the stored kind, as most are.
    switch (v.typeId()) {
    case QMetaType::Int:
        if (type == FieldType::Long || type == FieldType::AutoLong)
            return v;
        break;
    case QMetaType::Double:
        if (type == FieldType::Double)
            return v;
        break;
    case QMetaType::QString:
        if (type == FieldType::Text || type == FieldType::Memo)
            return v;
        break;
    case QMetaType::Bool:
        if (type == FieldType::Boolean)
            return v;
        break;
    default:
        break;
    }
    if (isNull(v)) {
        // A Boolean field has no Null; the other types take it as an empty Value.
        if (type == FieldType::Boolean)
            raise(err::NullNotAllowed, fieldName);
        return Value();
    }
    try {
        switch (type) {
        case FieldType::Long:
        case FieldType::AutoLong:
            return Value(toLong(v));
        case FieldType::Integer:
            return Value(int(roundedInteger(v, -32768, 32767)));
        case FieldType::Double:
            return Value(toDouble(v));
        case FieldType::Date: {
            if (v.typeId() == QMetaType::QDateTime) {
                const QDateTime dt = v.toDateTime();
                if (dt.isValid() && dt.time().msec() == 0)
                    return v;  // already what is stored
            }
            const QDateTime dt = toDate(v);
            const QTime t = dt.time();
            // Milliseconds are cut, not rounded: 14:30:59.900 becomes 14:30:59. The stored text
            // has whole seconds, so the value in memory is the same as the one read back later.
            return Value(QDateTime(dt.date(), QTime(t.hour(), t.minute(), t.second())));
        }
        case FieldType::Text:
        case FieldType::Memo:
            if (v.typeId() == QMetaType::QString)
                return v;
            return Value(toText(v));
        case FieldType::Boolean:
            return Value(toBool(v));
        case FieldType::Binary:
            if (v.typeId() == QMetaType::QByteArray)
                return v;
            // Raised without the name; the handler below adds it.
            raise(err::TypeMismatch);
        }
    } catch (const DbError& e) {
        // The conversions don't know the field, so their error is raised again with the same
        // number and the field's name as its detail.
        raise(e.number(), fieldName);
    }
    raise(err::TypeMismatch, fieldName);
}

}  // namespace detail
}  // namespace db
