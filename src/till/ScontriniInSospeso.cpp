/*
 * Keeps a JSON note on disk for a receipt whose printing is not yet confirmed, and later asks the
 * operator whether it was printed. The issuing program holds an flock on the note, which tells a
 * receipt in flight from one left behind. AnnotaNellArchivio ties the note to an archive by a row
 * in Variabili and fills in the identity that DaJson requires, so it has to run before Scrivi.
 * ChiediScontriniInSospeso compares notes with the archive, then confirms or removes the receipt
 * through the handlers registered for its tipo.
 */
#include "till/ScontriniInSospeso.h"

#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "platform/system/Folders.h"
#include "platform/system/Host.h"
#include "platform/ui/Dialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace till {

using namespace ui;

namespace {

const QString Estensione = QStringLiteral(".json");
// A note is a few kilobytes; a file beyond this is not one.
constexpr qint64 DimensioneMassima = 1 << 20;
const QString VariabileIdentita = QStringLiteral("IdentitaArchivio");
const QString PrefissoInCorso = QStringLiteral("ScontrinoInCorso ");

QString PercorsoNota(const QString& id) { return ScontriniInSospeso::Cartella() + QLatin1Char('/') + id + Estensione; }

// A note's name: what NuovoId makes.
bool IdValido(const QString& id)
{
    // The prefix is followed by 16 lowercase hex digits, the 8 random bytes of NuovoId. With no
    // slash or dot in it, a valid id cannot lead outside the notes' folder when PercorsoNota
    // builds a path from it.
    static const QRegularExpression forma(QStringLiteral("^scontrino-[0-9a-f]{16}$"));
    return forma.match(id).hasMatch();
}

// The locks this program holds on its notes in flight.
std::map<QString, int>& Tenute()
{
    // Maps a note's id to the open descriptor that carries its flock. The descriptor must stay
    // open as long as the lock is wanted, since closing it gives the lock up.
    static std::map<QString, int> t;
    return t;
}

// Closing the descriptor releases the lock. An id not held here is ignored, so a second call does
// nothing.
void Lascia(const QString& id)
{
    auto it = Tenute().find(id);
    if (it == Tenute().end())
        return;
    ::close(it->second);
    Tenute().erase(it);
}

// The folder's entries reach the disk too (a renamed or removed file).
void SincronizzaCartella(const QString& cartella)
{
    // Syncing a file does not guarantee that its name is on disk; that takes an fsync of the
    // directory. A failure here is ignored, because the rename or removal has already taken
    // effect.
    const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// One write may take just part of the data, so the rest is offered again: of 300 bytes, a first
// call that takes 200 moves p on by 200 and leaves resto at 100.
bool ScriviTutto(int fd, const QByteArray& dati)
{
    const char* p = dati.constData();
    qsizetype resto = dati.size();
    while (resto > 0) {
        const ssize_t n = ::write(fd, p, size_t(resto));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 counts as failure too, otherwise the loop could go round without progress.
        if (n <= 0)
            return false;
        p += n;
        resto -= n;
    }
    return true;
}

// The keys must stay the same as those DaJson reads. The id is not stored: it comes back from the
// file's name.
QJsonObject InJson(const NotaScontrino& n)
{
    QJsonObject o;
    o[QStringLiteral("tipo")] = n.tipo;
    o[QStringLiteral("indiceScontrino")] = n.indiceScontrino;
    o[QStringLiteral("associato")] = n.associato;
    o[QStringLiteral("importo")] = n.importo;
    // Qt::ISODate drops the milliseconds, so notes made within the same second read back with
    // equal times; the stable sorts then leave them in name order.
    o[QStringLiteral("ora")] = n.ora.toString(Qt::ISODate);
    o[QStringLiteral("numero")] = n.numero;
    o[QStringLiteral("anno")] = n.anno;
    // An invalid date becomes an empty text, which DaJson accepts and turns back into an invalid
    // QDate.
    o[QStringLiteral("data")] = n.data.isValid() ? n.data.toString(Qt::ISODate) : QString();
    o[QStringLiteral("annulla")] = n.annulla;
    o[QStringLiteral("archivio")] = n.archivio;
    o[QStringLiteral("percorso")] = n.percorso;
    o[QStringLiteral("avvisata")] = n.avvisata;
    o[QStringLiteral("ecoCompleto")] = n.ecoCompleto;
    return o;
}

// A whole number of the JSON within [minimo, massimo].
std::optional<int> Intero(const QJsonValue& v, double minimo, double massimo)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // JSON numbers arrive as double, so 12.5 is refused, and so is 2147483648 against a maximum of
    // 2147483647. The callers' limits lie within int, so the cast below cannot overflow.
    if (!std::isfinite(d) || d != std::floor(d) || d < minimo || d > massimo)
        return std::nullopt;
    return static_cast<int>(d);
}

std::optional<QString> Testo(const QJsonValue& v, qsizetype massimo)
{
    if (!v.isString() || v.toString().size() > massimo)
        return std::nullopt;
    return v.toString();
}

// The note as its file holds it, every field checked; why not, in *motivo.
std::optional<NotaScontrino> DaJson(const QString& id, const QByteArray& testo, QString* motivo)
{
    const auto rifiuta = [&](const QString& m) -> std::optional<NotaScontrino> {
        // Leggi and Elenco pass null, as they do not report the reason.
        if (motivo)
            *motivo = m;
        return std::nullopt;
    };
    QJsonParseError errore{};
    const QJsonDocument d = QJsonDocument::fromJson(testo, &errore);
    if (errore.error != QJsonParseError::NoError || !d.isObject())
        return rifiuta(testo.isEmpty() ? QStringLiteral("il file è vuoto") : QStringLiteral("il contenuto non è una nota"));
    const QJsonObject o = d.object();
    NotaScontrino n;
    n.id = id;
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z]{1,50}$"));
    static const QRegularExpression identita(QStringLiteral("^[0-9a-f]{32}$"));
    const auto tipo = Testo(o.value(QStringLiteral("tipo")), 50);
    // A note has to name a stored receipt, so its index starts at 1, whereas associato, numero and
    // anno may be 0.
    const auto indice = Intero(o.value(QStringLiteral("indiceScontrino")), 1, 2147483647.0);
    const auto associato = Intero(o.value(QStringLiteral("associato")), 0, 2147483647.0);
    const QJsonValue importo = o.value(QStringLiteral("importo"));
    const auto ora = Testo(o.value(QStringLiteral("ora")), 40);
    const auto numero = Intero(o.value(QStringLiteral("numero")), 0, 2147483647.0);
    const auto anno = Intero(o.value(QStringLiteral("anno")), 0, 9999);
    const auto data = Testo(o.value(QStringLiteral("data")), 20);
    const QJsonValue annulla = o.value(QStringLiteral("annulla"));
    const auto archivio = Testo(o.value(QStringLiteral("archivio")), 32);
    const auto percorso = Testo(o.value(QStringLiteral("percorso")), 4096);
    const QJsonValue avvisata = o.value(QStringLiteral("avvisata"));
    // Absent from the notes written before the echo was recorded.
    const QJsonValue ecoCompleto = o.value(QStringLiteral("ecoCompleto"));
    // annulla, avvisata and ecoCompleto may be missing, but not of another type. When missing,
    // toObject and toBool below give an empty object and false.
    if (!tipo || !nome.match(*tipo).hasMatch() || !indice || !associato || !importo.isDouble() || !ora || !numero
        || !anno || !data || !(annulla.isObject() || annulla.isUndefined()) || !archivio
        || !identita.match(*archivio).hasMatch() || !percorso || !(avvisata.isBool() || avvisata.isUndefined())
        || !(ecoCompleto.isBool() || ecoCompleto.isUndefined()))
        return rifiuta(QStringLiteral("i dati della nota sono incompleti o non validi"));
    n.tipo = *tipo;
    n.indiceScontrino = *indice;
    n.associato = *associato;
    n.importo = importo.toDouble();
    n.ora = QDateTime::fromString(*ora, Qt::ISODate);
    n.numero = *numero;
    n.anno = *anno;
    n.data = data->isEmpty() ? QDate() : QDate::fromString(*data, Qt::ISODate);
    n.annulla = annulla.toObject();
    n.archivio = *archivio;
    n.percorso = *percorso;
    n.avvisata = avvisata.toBool();
    n.ecoCompleto = ecoCompleto.toBool();
    // Dates can be judged only after conversion, since fromString answers unreadable text with an
    // invalid value. An empty data is allowed, a filled one that does not parse is refused. The
    // amount must lie strictly between 0 and 1e9.
    if (!std::isfinite(n.importo) || n.importo <= 0 || n.importo >= 1e9 || !n.ora.isValid()
        || (!data->isEmpty() && !n.data.isValid()))
        return rifiuta(QStringLiteral("i dati della nota sono incompleti o non validi"));
    return n;
}

// A note's file opened for reading: a regular file only (never through a
// link), within the size limit; its lock taken when `blocca` (nullopt in
// *inUso when another program holds it).
struct FileNota {
    // Owned by this object, -1 when none is open. The destructor closes it, which also ends a lock
    // taken through it.
    int fd = -1;
    QByteArray testo;
    QString motivo;  // why it cannot be read
    // Set when the lock was refused. motivo stays empty in that case, so test this before taking
    // an empty motivo as success.
    bool inUso = false;
    FileNota() = default;
    FileNota(const FileNota&) = delete;
    FileNota& operator=(const FileNota&) = delete;
    FileNota(FileNota&& o) noexcept : fd(o.fd), testo(std::move(o.testo)), motivo(std::move(o.motivo)), inUso(o.inUso)
    {
        // The source must forget the descriptor, or its destructor would close it and drop the
        // lock that now belongs here.
        o.fd = -1;
    }
    FileNota& operator=(FileNota&& o) noexcept
    {
        if (this != &o) {
            // The descriptor held so far is closed before it is overwritten; otherwise it would
            // leak and its lock would stay taken.
            if (fd >= 0)
                ::close(fd);
            fd = o.fd;
            o.fd = -1;
            testo = std::move(o.testo);
            motivo = std::move(o.motivo);
            inUso = o.inUso;
        }
        return *this;
    }
    ~FileNota()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool Letto() const { return fd >= 0 && motivo.isEmpty() && !inUso; }
};

FileNota ApriNota(const QString& percorso, bool blocca)
{
    FileNota f;
    // O_NOFOLLOW makes a link fail with ELOOP, which gets its own message below. O_NONBLOCK keeps
    // the open from waiting on a FIFO without a writer, so that the check for a regular file can
    // refuse it.
    f.fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (f.fd < 0) {
        f.motivo = errno == ELOOP ? QStringLiteral("è un collegamento, non un file")
                                  : QStringLiteral("non si apre: ") + QString::fromLocal8Bit(std::strerror(errno));
        return f;
    }
    struct stat st {};
    // Asked of the open descriptor and not of the path, so the file examined is the one read below
    // even if the name changes hands in the meantime.
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        f.motivo = QStringLiteral("non è un file ordinario");
        return f;
    }
    if (st.st_size > DimensioneMassima) {
        f.motivo = QStringLiteral("è troppo grande per essere una nota");
        return f;
    }
    // LOCK_NB answers at once instead of waiting for the issuing program to finish. An flock
    // belongs to one opening of the file, so a note this same program holds in Tenute also comes
    // out as in use.
    if (blocca && ::flock(f.fd, LOCK_EX | LOCK_NB) != 0) {
        f.inUso = true;
        return f;
    }
    // One byte beyond the limit is enough to notice a file that grew after fstat: the limit is
    // 1048576 bytes, so a buffer of 1048577 that fills up means too large.
    f.testo.resize(DimensioneMassima + 1);
    qint64 letti = 0;
    while (letti < f.testo.size()) {
        const ssize_t n = ::read(f.fd, f.testo.data() + letti, size_t(f.testo.size() - letti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            f.motivo = QStringLiteral("non si legge: ") + QString::fromLocal8Bit(std::strerror(errno));
            return f;
        }
        if (n == 0)
            break;
        letti += n;
    }
    if (letti > DimensioneMassima) {
        f.motivo = QStringLiteral("è troppo grande per essere una nota");
        return f;
    }
    f.testo.truncate(letti);
    return f;
}

// The ids of the notes' files in the folder (whatever they are), by name.
QStringList IdTrovati()
{
    QStringList id;
    const QDir cartella(ScontriniInSospeso::Cartella());
    if (!cartella.exists())
        return id;
    // Directories, links and special files are listed too, so that ApriNota refuses them and the
    // operator hears of it. Names ending in .json.tmp or .json.illeggibile do not match the
    // pattern and stay out.
    for (const QString& nome : cartella.entryList({QStringLiteral("*") + Estensione},
                                                  QDir::Files | QDir::System | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                                                  QDir::Name))
        id << nome.left(nome.size() - Estensione.size());
    return id;
}

// This desk as the row of a receipt in flight names it: the computer and
// the folder of its notes.
QString Banco()
{
    // Sixteen hex digits of the hash stand for the folder's path, which keeps the text within 120
    // + 1 + 16 = 137 characters. AnnotaNellArchivio finds this desk's rows by equality with it, so
    // a changed format would leave older rows unclaimed.
    const QByteArray cartella = QCryptographicHash::hash(QFile::encodeName(ScontriniInSospeso::Cartella()),
                                                         QCryptographicHash::Sha256)
                                    .toHex()
                                    .left(16);
    return sys::HostName().left(120) + QLatin1Char(' ') + QString::fromLatin1(cartella);
}

// Four 32-bit words are 16 bytes, hence the 32 hex digits that DaJson and AnnotaNellArchivio
// require.
QString NuovaIdentita()
{
    quint32 parti[4];
    QRandomGenerator::system()->fillRange(parti);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(parti), sizeof parti).toHex());
}

// The canonical path resolves links, so two routes to one archive compare equal. It is empty when
// the file does not exist, and the plain absolute path is used then.
QString Assoluto(const QString& percorso)
{
    const QFileInfo i(percorso);
    const QString c = i.canonicalFilePath();
    return c.isEmpty() ? i.absoluteFilePath() : c;
}

}  // namespace

QString ScontriniInSospeso::NuovoId()
{
    quint32 parti[2];
    QRandomGenerator::system()->fillRange(parti);
    return QStringLiteral("scontrino-")
           + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(parti), sizeof parti).toHex());
}

QString ScontriniInSospeso::File(const QString& id) { return PercorsoNota(id); }

namespace {

const QString SqlScontrinoDellaNota = QStringLiteral(
    "SELECT Indice FROM TabellaScontriniEmessi WHERE Indice = ? AND Tipo = 'TOTALE SCONTRINO' AND "
    "TipoScontrino = ? AND IndicePrenotazioneAssociata = ? AND abs(ImportoScontrino - ?) < 0.005");

// The values follow the order of the question marks in SqlScontrinoDellaNota.
db::Params ParametriNota(const NotaScontrino& n)
{
    return {n.indiceScontrino, n.tipo, n.associato, n.importo};
}

std::map<QString, RisoluzioneScontrino>& Registro()
{
    // Created at first use, so a handler can be registered even while other sources' static
    // objects are being initialised.
    static std::map<QString, RisoluzioneScontrino> r;
    return r;
}

QString Importo(double v) { return core::FormattaImporto(v) + QStringLiteral(" euro"); }

QString Record(const NotaScontrino& n, const RisoluzioneScontrino* r)
{
    // The handler for the kind words the record itself; without one, the document number has to
    // do.
    if (r && r->descrizione)
        return r->descrizione(n);
    return QStringLiteral("il documento N° ") + QString::number(n.numero);
}

QString& CartellaImpostata()
{
    static QString c;
    return c;
}

}  // namespace

QString ScontriniInSospeso::Cartella()
{
    if (!CartellaImpostata().isEmpty())
        return CartellaImpostata();
    return sys::ConfigFolder() + QStringLiteral("/ScontriniInSospeso");
}

// An empty path brings back the default folder. Paths are built anew at each use, so after a
// change the notes in the former folder are no longer found, and Banco gives another desk.
void ScontriniInSospeso::ImpostaCartella(const QString& cartella) { CartellaImpostata() = cartella; }

// Writes and flushes a temporary file, then renames it, so the final name holds either the former
// note or the complete new one. On success the lock stays in Tenute until Rimuovi, Rilascia or the
// next Scrivi of the same note. On failure a former note and its lock remain as they were, though
// nota.id may have been filled in.
bool ScontriniInSospeso::Scrivi(NotaScontrino& nota)
{
    if (nota.id.isEmpty())
        nota.id = NuovoId();
    const QString cartella = Cartella();
    if (!QDir().mkpath(cartella))
        return false;
    const QString finale = PercorsoNota(nota.id);
    const QString provvisorio = finale + QStringLiteral(".tmp");
    const QByteArray dati = QJsonDocument(InJson(nota)).toJson(QJsonDocument::Compact);
    ::unlink(QFile::encodeName(provvisorio).constData());
    // O_EXCL fails on an existing name, which is why a temporary file left by an interrupted write
    // is unlinked first. Mode 0600 restricts the note to its owner.
    const int fd = ::open(QFile::encodeName(provvisorio).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // Locked before it bears its name: no other program ever finds it free
    // while this one issues its receipt.
    bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ScriviTutto(fd, dati) && ::fsync(fd) == 0;
    // The lock goes with the open file and not with its name, so it survives the rename, which
    // replaces a former note in one step.
    ok = ok && ::rename(QFile::encodeName(provvisorio).constData(), QFile::encodeName(finale).constData()) == 0;
    if (!ok) {
        ::close(fd);
        QFile::remove(provvisorio);
        return false;
    }
    // When a held note is rewritten, the former file's lock is dropped only now that the new,
    // locked file bears the name. Without this call the map entry would be overwritten and the
    // former descriptor left open.
    Lascia(nota.id);
    Tenute()[nota.id] = fd;
    SincronizzaCartella(cartella);
    return true;
}

bool ScontriniInSospeso::Rimuovi(const QString& id)
{
    if (id.isEmpty())
        return true;
    const QString percorso = PercorsoNota(id);
    // A file already gone counts as removed, so the call can be repeated. The file goes before its
    // lock: in the opposite order another program could lock the note in between and ask about it.
    // If removal fails, the lock is kept.
    if (::unlink(QFile::encodeName(percorso).constData()) != 0 && errno != ENOENT)
        return false;
    Lascia(id);
    SincronizzaCartella(Cartella());
    return true;
}

// The note stays on disk; with its lock gone, the next check can open it and ask about it.
void ScontriniInSospeso::Rilascia(const QString& id) { Lascia(id); }

// Takes no lock, so it can also read a note in flight, including one this program holds.
std::optional<NotaScontrino> ScontriniInSospeso::Leggi(const QString& id)
{
    if (!IdValido(id))
        return std::nullopt;
    const FileNota f = ApriNota(PercorsoNota(id), false);
    if (!f.Letto())
        return std::nullopt;
    return DaJson(id, f.testo, nullptr);
}

// Each lock is held just while its note is read. Notes locked elsewhere or by this program are
// left out, and so are unreadable ones, without a message.
std::vector<NotaScontrino> ScontriniInSospeso::Elenco()
{
    std::vector<NotaScontrino> note;
    for (const QString& id : IdTrovati()) {
        if (!IdValido(id))
            continue;
        const FileNota f = ApriNota(PercorsoNota(id), true);
        if (!f.Letto())
            continue;
        if (auto n = DaJson(id, f.testo, nullptr))
            note.push_back(*n);
    }
    std::stable_sort(note.begin(), note.end(),
                     [](const NotaScontrino& a, const NotaScontrino& b) { return a.ora < b.ora; });
    return note;
}

// Belongs in the operation that stores the receipt, with nota.indiceScontrino already set: the row
// then exists only if that transaction completed, which is how ChiediScontriniInSospeso tells
// whether anything could have been sent.
void AnnotaNellArchivio(core::Operazione& op, NotaScontrino& nota)
{
    // The id is settled here because it is part of the row's name; Scrivi keeps an id that is
    // already filled in.
    if (nota.id.isEmpty())
        nota.id = ScontriniInSospeso::NuovoId();
    const QString banco = Banco();
    op.Scrivi([&] {
        db::Database& d = op.Db();
        db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT ValoreStringa FROM Variabili WHERE NomeVar = ?"),
                                           {VariabileIdentita});
        QString identita = rs.Eof() ? QString() : db::toText(rs.Fields(0));
        rs.Close();
        static const QRegularExpression forma(QStringLiteral("^[0-9a-f]{32}$"));
        // The archive gets its identity on first use, or a new one if the stored text is
        // malformed. Deleting before inserting leaves a single row of that name. Notes written
        // under a former identity will then count as another archive's.
        if (!forma.match(identita).hasMatch()) {
            identita = NuovaIdentita();
            d.Execute(QStringLiteral("DELETE FROM Variabili WHERE NomeVar = ?"), {VariabileIdentita});
            d.Execute(QStringLiteral("INSERT INTO Variabili (NomeVar, ValoreStringa, ValoreBoolean, ValoreNumerico) "
                                     "VALUES (?, ?, 0, 0)"),
                      {VariabileIdentita, identita});
        }
        nota.archivio = identita;
        nota.percorso = Assoluto(core::PercorsoDatabase);
        // The rows of this desk's receipts settled since.
        QStringList finiti;
        // Limited to this desk's rows: the notes of other desks lie in folders not looked at here,
        // so their absence would prove nothing.
        d.ForEachRow(QStringLiteral("SELECT NomeVar FROM Variabili WHERE NomeVar LIKE ? AND ValoreStringa = ?"),
                     {PrefissoInCorso + QLatin1Char('%'), banco}, [&](const db::Row& r) {
                         const QString id = r.Text(0).mid(PrefissoInCorso.size());
                         // A row is settled once its note's file is gone. The current note is
                         // exempt, as its file may not have been written yet.
                         if (id != nota.id && (!IdValido(id) || !QFile::exists(PercorsoNota(id))))
                             finiti << r.Text(0);
                     });
        // Deleted after the loop has ended, so the table does not change while its rows are being
        // walked.
        for (const QString& f : finiti)
            d.Execute(QStringLiteral("DELETE FROM Variabili WHERE NomeVar = ?"), {f});
        // A repeated call for the same note replaces its row instead of adding a second one.
        // ValoreNumerico carries the receipt's index, which Riscontra compares with the note's.
        d.Execute(QStringLiteral("DELETE FROM Variabili WHERE NomeVar = ?"), {PrefissoInCorso + nota.id});
        d.Execute(QStringLiteral("INSERT INTO Variabili (NomeVar, ValoreStringa, ValoreBoolean, ValoreNumerico) "
                                 "VALUES (?, ?, 0, ?)"),
                  {PrefissoInCorso + nota.id, banco, nota.indiceScontrino});
    });
}

void TogliNotaDallArchivio(core::Operazione& op, const QString& id)
{
    op.Scrivi([&] { op.Db().Execute(QStringLiteral("DELETE FROM Variabili WHERE NomeVar = ?"), {PrefissoInCorso + id}); });
}

// Empty when the archive has no identity yet or cannot be read. DaJson demands 32 digits, so an
// empty result equals no note's archivio.
QString IdentitaArchivio()
{
    QString identita;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(QStringLiteral("SELECT ValoreStringa FROM Variabili WHERE NomeVar = ?"),
                                            {VariabileIdentita});
        identita = rs.Eof() ? QString() : db::toText(rs.Fields(0));
    });
    a.Chiudi();
    return identita;
}

QString MessaggioRimozioneRifiutata(const QString& scontrino, const QString& motivo)
{
    // The receipt's description lands in mid-sentence, so callers pass it with its article, as in
    // "lo scontrino di ...".
    QString m = QStringLiteral("Attenzione, ") + scontrino
                + QStringLiteral(", non stampato, non è stato possibile rimuoverlo dall'archivio: nulla è stato rimosso, "
                                 "lo scontrino resta in sospeso e sarà chiesto di nuovo al prossimo avvio.");
    if (!motivo.isEmpty())
        m += QStringLiteral("\r\n(") + motivo + QLatin1Char(')');
    return m;
}

// While this object lives, the notice of a cancelled operation names the receipt; the destructor
// puts the saved environment back. Nested objects must end in reverse order, or an older
// environment would overwrite the current one.
RifiutoRimozioneScontrino::RifiutoRimozioneScontrino(const QString& scontrino)
    : prima_(std::make_unique<core::AmbienteErrori>(core::AmbienteErroriCorrente()))
{
    core::AmbienteErrori a = *prima_;
    // The former handler is copied into the closure, which therefore does not depend on this
    // object if a copy of the environment outlives it.
    a.avvisaAnnullamento = [avvisa = prima_->avvisaAnnullamento, scontrino](const QString& generico) {
        // The archive's reason, as the generic text wraps it.
        QString motivo = generico;
        // Formatting an empty reason reveals the wrapping. If that gave "Annullata ()", inizio
        // would be "Annullata (" and the ending ")", so "Annullata (disco pieno)" would yield
        // "disco pieno". A text that does not fit is passed on whole.
        const QString attorno = core::MessaggioOperazioneAnnullata(QString());
        const QString inizio = attorno.chopped(1);
        if (generico.startsWith(inizio) && generico.endsWith(attorno.right(1)))
            motivo = generico.mid(inizio.size()).chopped(1);
        if (avvisa)
            avvisa(MessaggioRimozioneRifiutata(scontrino, motivo));
    };
    core::ImpostaAmbienteErrori(a);
}

RifiutoRimozioneScontrino::~RifiutoRimozioneScontrino() { core::ImpostaAmbienteErrori(*prima_); }

// A second registration for the same tipo replaces the first.
void RegistraRisoluzioneScontrino(const QString& tipo, const RisoluzioneScontrino& r) { Registro()[tipo] = r; }

const std::map<QString, RisoluzioneScontrino>& RisoluzioniScontrino() { return Registro(); }

// Within an operation under way the query goes through that operation's database; otherwise the
// archive is opened for it. nullopt means the reading failed, which must not be taken for an
// absent receipt.
std::optional<bool> ScontrinoDellaNotaPresente(const NotaScontrino& nota)
{
    bool presente = false;
    if (core::Operazione* op = core::Operazione::Corrente()) {
        op->Scrivi([&] { presente = !op->Db().OpenRecordset(SqlScontrinoDellaNota, ParametriNota(nota)).Eof(); });
        return presente;
    }
    core::Archivio a = core::Archivio::Apri();
    const bool letto = core::Esegui([&] { presente = !a->OpenRecordset(SqlScontrinoDellaNota, ParametriNota(nota)).Eof(); });
    a.Chiudi();
    if (!letto)
        return std::nullopt;
    return presente;
}

void RimuoviScontrinoDellaNota(core::Operazione& op, const NotaScontrino& nota, const RisoluzioneScontrino& r,
                               QString* avviso)
{
    bool presente = false;
    op.Scrivi([&] { presente = !op.Db().OpenRecordset(SqlScontrinoDellaNota, ParametriNota(nota)).Eof(); });
    // A receipt that is gone or no longer matches the note cancels the operation, so the record is
    // not undone on its account. The steps below count on Annulla ending the operation.
    if (!presente)
        op.Annulla();
    // The record is compared while its receipt is still there.
    if (r.annulla)
        r.annulla(op, nota, avviso);
    // The total row carries its own index in this column, so one statement removes it together
    // with its lines.
    op.Scrivi([&] {
        op.Db().Execute(QStringLiteral("DELETE FROM TabellaScontriniEmessi WHERE IndiceScontrinoAssociato = ?"),
                        {nota.indiceScontrino});
    });
}

namespace {

// A note that cannot be read is kept aside under another name (no longer
// asked about) and the operator told which file it is.
void MettiDaParte(const QString& percorso, const QString& motivo)
{
    // The added ending takes the file out of the *.json pattern of IdTrovati, so it is not met
    // again.
    QString aParte = percorso + QStringLiteral(".illeggibile");
    // exists() is false for a link whose target is missing, hence the second test; rename would
    // otherwise replace that link. The first free name is taken: .illeggibile, then
    // .illeggibile-2, .illeggibile-3.
    for (int i = 2; QFileInfo::exists(aParte) || QFileInfo(aParte).isSymLink(); ++i)
        aParte = percorso + QStringLiteral(".illeggibile-") + QString::number(i);
    // If the rename fails, the note keeps its name and is reported again at the next check.
    const bool spostata =
        ::rename(QFile::encodeName(percorso).constData(), QFile::encodeName(aParte).constData()) == 0;
    if (spostata)
        SincronizzaCartella(ScontriniInSospeso::Cartella());
    ui::MsgBox(QStringLiteral("Attenzione, non è stato possibile controllare l'emissione di uno scontrino non completata "
                              "su questo computer: la nota ")
                   + percorso + QStringLiteral(" non è leggibile (") + motivo + QStringLiteral(").\r\n")
                   + (spostata ? QStringLiteral("La nota è stata messa da parte come ") + aParte
                               : QStringLiteral("Non è stato possibile metterla da parte"))
                   + QStringLiteral(": controllare sul misuratore fiscale e nell'archivio se lo scontrino è stato "
                                    "stampato e registrato."),
               vbExclamation);
}

// What the archive open now holds of a note: its receipt, and the row its
// transaction wrote.
struct Riscontro {
    bool scontrino = false;
    bool riga = false;
};

// Gives nullopt when the archive could not be read. Returning two false values instead would make
// the caller treat the receipt as never stored and delete its note.
std::optional<Riscontro> Riscontra(const NotaScontrino& nota)
{
    Riscontro r;
    core::Archivio a = core::Archivio::Apri();
    const bool letto = core::Esegui([&] {
        r.scontrino = !a->OpenRecordset(SqlScontrinoDellaNota, ParametriNota(nota)).Eof();
        r.riga = !a->OpenRecordset(QStringLiteral("SELECT NomeVar FROM Variabili WHERE NomeVar = ? AND ValoreNumerico = ?"),
                                   {PrefissoInCorso + nota.id, nota.indiceScontrino})
                      .Eof();
    });
    a.Chiudi();
    if (!letto)
        return std::nullopt;
    return r;
}

void CancellaRigaInCorso(core::Operazione& op, const NotaScontrino& nota) { TogliNotaDallArchivio(op, nota.id); }

struct Trovata {
    FileNota file;  // its lock held while it is asked about
    NotaScontrino nota;
};

}  // namespace

// A first pass locks and reads the notes, sets aside the invalid ones and keeps those of the
// wanted tipo, or of any when tipo is empty; a second asks about them, oldest first. Returns how
// many are still open. A note in use counts whatever its tipo, since its content is not read,
// while readable notes of another tipo are not counted.
int ChiediScontriniInSospeso(const std::map<QString, RisoluzioneScontrino>& risoluzioni, const QString& tipo)
{
    int restano = 0;
    std::vector<Trovata> trovate;
    for (const QString& id : IdTrovati()) {
        const QString percorso = PercorsoNota(id);
        FileNota f = ApriNota(percorso, true);
        if (f.inUso) {
            // A program is issuing it right now.
            ++restano;
            continue;
        }
        QString motivo = f.motivo;
        std::optional<NotaScontrino> n;
        if (motivo.isEmpty()) {
            if (!IdValido(id))
                motivo = QStringLiteral("il nome non è quello di una nota");
            else
                n = DaJson(id, f.testo, &motivo);
        }
        if (n) {
            const auto r = risoluzioni.find(n->tipo);
            // The handler can check what depends on the kind of receipt. A tipo without a handler
            // passes here and is counted as still open in the second pass.
            if (r != risoluzioni.end() && r->second.valida && !r->second.valida(*n)) {
                motivo = QStringLiteral("i dati della nota non sono validi");
                n.reset();
            }
        }
        if (!n) {
            MettiDaParte(percorso, motivo);
            continue;
        }
        // Leaving this round destroys f and so frees the note's lock.
        if (!tipo.isEmpty() && n->tipo != tipo)
            continue;
        // The file is moved along with the note, so the lock lasts through the questions and
        // another program cannot ask about the same receipt.
        trovate.push_back({std::move(f), *n});
    }
    std::stable_sort(trovate.begin(), trovate.end(),
                     [](const Trovata& a, const Trovata& b) { return a.nota.ora < b.nota.ora; });
    if (trovate.empty())
        return restano;
    const QString identita = IdentitaArchivio();
    const QString questo = Assoluto(core::PercorsoDatabase);
    for (Trovata& t : trovate) {
        NotaScontrino& nota = t.nota;
        const auto trovata = risoluzioni.find(nota.tipo);
        if (trovata == risoluzioni.end()) {
            ++restano;
            continue;
        }
        const RisoluzioneScontrino& r = trovata->second;
        const std::optional<Riscontro> riscontro = Riscontra(nota);
        if (!riscontro) {
            // The archive cannot be read now: asked about next time.
            ++restano;
            continue;
        }
        const QString record = Record(nota, &r);
        const QString scontrino = QStringLiteral("lo scontrino di ") + Importo(nota.importo) + QStringLiteral(" per ")
                                  + record + QStringLiteral(", inviato al misuratore fiscale il ")
                                  + core::TestoData(nota.ora.date()) + QStringLiteral(" alle ")
                                  + nota.ora.time().toString(QStringLiteral("HH:mm"));
        // With the right identity and its row present, the note belongs here even if the archive
        // has moved to another path. The right identity, no row and another path point to a copy
        // of the archive. The right identity and path without the row fall through to the next
        // test.
        if (nota.archivio != identita || (!riscontro->riga && nota.percorso != questo)) {
            // Another archive's receipt (or a copy of it older than the
            // receipt): it waits for the start that opens that archive.
            if (!nota.avvisata) {
                ui::MsgBox(QStringLiteral("Attenzione, su questo computer l'emissione di uno scontrino registrato in un "
                                          "altro archivio (")
                               + nota.percorso + QStringLiteral(") non è stata completata:\r\n") + scontrino
                               + QStringLiteral(".\r\n\r\nLa domanda sullo scontrino sarà fatta quando sarà aperto "
                                                "quell'archivio."),
                           vbExclamation);
                // Saved in the file so the notice is not repeated at each start; if the saving
                // fails, it will appear again. Scrivi locks the file it writes, and Rilascia frees
                // it for later checks.
                nota.avvisata = true;
                if (ScontriniInSospeso::Scrivi(nota))
                    ScontriniInSospeso::Rilascia(nota.id);
            }
            ++restano;
            continue;
        }
        if (!riscontro->riga || !riscontro->scontrino) {
            // Its transaction never completed, so nothing was sent; or the
            // receipt is no longer in the archive.
            ScontriniInSospeso::Rimuovi(nota.id);
            continue;
        }
        const int risposta = ui::MsgBox(
            QStringLiteral("Attenzione, su questo computer l'emissione di uno scontrino non è stata completata:\r\n")
                + scontrino + QStringLiteral(".")
                + (nota.ecoCompleto
                       ? QStringLiteral("\r\nIl misuratore fiscale ha risposto all'intero scontrino, pagamento compreso.")
                       : QString())
                + QStringLiteral("\r\n\r\nIl misuratore fiscale ha stampato lo scontrino?\r\n\r\nSì: lo scontrino resta "
                                 "registrato con ")
                + record
                + QStringLiteral(" e il suo movimento di cassa.\r\nNo: lo scontrino e quanto registrato con esso "
                                 "vengono rimossi dall'archivio."),
            vbQuestion + vbYesNo, QStringLiteral("Scontrino non completato"));
        if (risposta != vbYes && risposta != vbNo) {
            // No clear answer: asked again next time.
            ++restano;
            continue;
        }
        // Repeats the transaction with the same answer until it succeeds, the receipt proves
        // absent or the operator declines to retry.
        for (;;) {
            QString avviso;
            bool assente = false;
            std::optional<RifiutoRimozioneScontrino> rifiuto;
            if (risposta == vbNo)
                rifiuto.emplace(QStringLiteral("lo scontrino di ") + Importo(nota.importo) + QStringLiteral(" per ")
                                + record);
            const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
                avviso.clear();
                assente = false;
                bool c = false;
                op.Scrivi([&] { c = !op.Db().OpenRecordset(SqlScontrinoDellaNota, ParametriNota(nota)).Eof(); });
                if (!c) {
                    // Set before cancelling, so that the code after Esegui can tell a missing
                    // receipt from an operation that failed.
                    assente = true;
                    op.Annulla();
                }
                if (risposta == vbYes) {
                    if (r.conferma)
                        r.conferma(op, nota, &avviso);
                } else {
                    RimuoviScontrinoDellaNota(op, nota, r, &avviso);
                }
                // Removed in the same transaction that stores the answer. If the program stops
                // before the note's file is deleted, the next check of the archive at the same
                // path finds no row and drops the note without asking twice.
                CancellaRigaInCorso(op, nota);
            });
            // The former error environment returns before the messages below and before a retry
            // sets up its own.
            rifiuto.reset();
            if (assente) {
                ScontriniInSospeso::Rimuovi(nota.id);
                break;
            }
            if (ok) {
                // The file goes only after the archive has taken the answer; removed earlier, a
                // failed transaction would leave the receipt with no question to settle it.
                ScontriniInSospeso::Rimuovi(nota.id);
                if (risposta == vbYes) {
                    if (!avviso.isEmpty())
                        ui::MsgBox(avviso, vbExclamation);
                    break;
                }
                QString m = QStringLiteral("Lo scontrino di ") + Importo(nota.importo) + QStringLiteral(" per ") + record
                            + QStringLiteral(" non stampato è stato rimosso dall'archivio");
                m += avviso.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + avviso;
                ui::MsgBox(m, vbInformation);
                break;
            }
            const QString fatto = risposta == vbYes
                                      ? QStringLiteral(", stampato, NON è stato confermato nell'archivio.")
                                      : QStringLiteral(", non stampato, NON è stato rimosso dall'archivio.");
            if (ui::MsgBox(QStringLiteral("Attenzione, ") + scontrino + fatto
                               + QStringLiteral("\r\nRiprovare ora?\r\n(No: la domanda sarà ripetuta alla prossima "
                                                "apertura.)"),
                           vbExclamation + vbYesNo)
                != vbYes) {
                ++restano;
                break;
            }
        }
    }
    return restano;
}

// Works with the handlers registered so far, so they have to be registered before this call; notes
// of a kind without one are merely counted as open.
int ChiediScontriniInSospeso(const QString& tipo) { return ChiediScontriniInSospeso(Registro(), tipo); }

}  // namespace till
