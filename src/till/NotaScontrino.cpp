/*
 * Keeps each receipt in flight as a small JSON file, so that it outlives the program that was
 * issuing it. Writing goes through a temporary file that is locked, flushed to disk and then
 * renamed. The descriptor stays open in a table shared by the whole program, and the flock it
 * carries marks the note as in use. Reading a folder tries the same lock on each file: a note
 * whose lock can be taken belongs to no running holder and may be settled. Removing or releasing a
 * note closes its descriptor, and with it the lock. JSON read back is checked field by field
 * before a note is built from it.
 */
#include "till/NotaScontrino.h"

#include "platform/system/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace till {

namespace {

// The temporary name of a write adds ".tmp" after this, so an unfinished write does not match the
// "*.json" scan of the folder.
const QString Estensione = QStringLiteral(".json");
// A note is a few kilobytes; a file beyond this is not one.
constexpr qint64 DimensioneMassima = 1 << 20;

BloccoNota& Blocco()
{
    static BloccoNota b = nullptr;
    return b;
}

// Returns 0 when the lock is taken. On failure the callers read errno, so a replacement set
// through ImpostaBloccoNote must set it as flock does.
int Blocca(int fd, int operazione) { return Blocco() ? Blocco()(fd, operazione) : ::flock(fd, operazione); }

QString Errore(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

QString PercorsoNota(const QString& id) { return ScontriniInSospeso::Cartella() + QLatin1Char('/') + id + Estensione; }

// The locks this program holds on its notes in flight.
std::map<QString, int>& Tenute()
{
    // Maps a note's id to its open descriptor. An entry means the lock is held, and the table owns
    // the descriptor: closing it elsewhere would drop the lock while Tenuta still answers true.
    static std::map<QString, int> t;
    return t;
}

// Closing the descriptor is what frees the flock; the file itself stays. An id that is not held is
// ignored, so Scrivi can call this on a note's first write too.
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
    // Opened read-only just to have a descriptor for fsync. Failures are ignored: the rename or
    // removal has already happened, and only its survival of a power cut is less certain.
    const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// write may take fewer bytes than asked: of 3000 bytes, a first call that returns 1000 moves p on
// by 1000 and leaves resto at 2000. A call interrupted by a signal is repeated.
bool ScriviTutto(int fd, const QByteArray& dati)
{
    const char* p = dati.constData();
    qsizetype resto = dati.size();
    while (resto > 0) {
        const ssize_t n = ::write(fd, p, size_t(resto));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        resto -= n;
    }
    return true;
}

// A whole number of the JSON within [minimo, massimo].
std::optional<int> Intero(const QJsonValue& v, double minimo, double massimo)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // JSON numbers arrive as doubles, so 3.5, 1e300 or a value outside the bounds is refused here.
    // With bounds inside the int range, the cast below cannot overflow.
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

// An absent flag passes here and later reads as false through toBool, while a flag of another
// type, such as 1 or "true", refuses the whole note.
bool BooleanoOAssente(const QJsonValue& v) { return v.isBool() || v.isUndefined(); }

QString& CartellaImpostata()
{
    static QString c;
    return c;
}

// The file opened for reading: a regular file only (never through a link),
// within the size limit.
int ApriPerLeggere(const QString& percorso, QString* motivo)
{
    // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps a pipe bearing a note's name
    // from hanging the open. On success the caller owns the descriptor; on -1, motivo, which must
    // not be null, holds the reason.
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *motivo = errno == ELOOP ? QStringLiteral("è un collegamento, non un file")
                                 : QStringLiteral("non si apre: ") + Errore(errno);
        return -1;
    }
    // The checks use the descriptor, not the path, so they concern the very file that was opened
    // even if the name is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *motivo = QStringLiteral("non è un file ordinario");
        ::close(fd);
        return -1;
    }
    if (st.st_size > DimensioneMassima) {
        *motivo = QStringLiteral("è troppo grande per essere una nota");
        ::close(fd);
        return -1;
    }
    return fd;
}

bool LeggiTutto(int fd, QByteArray* testo, QString* motivo)
{
    // One byte more than the limit, so that a file that grew after the size check is noticed:
    // 1048577 bytes read means too large, 1048576 is still accepted.
    testo->resize(DimensioneMassima + 1);
    qint64 letti = 0;
    while (letti < testo->size()) {
        const ssize_t n = ::read(fd, testo->data() + letti, size_t(testo->size() - letti));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *motivo = QStringLiteral("non si legge: ") + Errore(errno);
            return false;
        }
        if (n == 0)
            break;
        letti += n;
    }
    if (letti > DimensioneMassima) {
        *motivo = QStringLiteral("è troppo grande per essere una nota");
        return false;
    }
    testo->truncate(letti);
    return true;
}

// The ids of the notes' files in the folder (whatever they are), by name.
QStringList IdTrovati()
{
    QStringList id;
    const QDir cartella(ScontriniInSospeso::Cartella());
    if (!cartella.exists())
        return id;
    // Folders, links and special files are listed too, so that NoteNellaCartella can report an odd
    // entry as unreadable instead of passing over it in silence.
    for (const QString& nome : cartella.entryList({QStringLiteral("*") + Estensione},
                                                  QDir::Files | QDir::System | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                                                  QDir::Name))
        id << nome.left(nome.size() - Estensione.size());
    return id;
}

}  // namespace

void ImpostaBloccoNote(BloccoNota blocco) { Blocco() = blocco; }

// Accepts the shape NuovoId produces: the prefix and 16 lower-case hex digits. No slash can get
// in, so a path built from such an id stays in the notes' folder.
bool IdNotaValido(const QString& id)
{
    static const QRegularExpression forma(QStringLiteral("^scontrino-[0-9a-f]{16}$"));
    return forma.match(id).hasMatch();
}

QString FileAssoluto(const QString& percorso)
{
    const QFileInfo i(percorso);
    // canonicalFilePath resolves links and is empty when the file does not exist; the plain
    // absolute path then stands in.
    const QString c = i.canonicalFilePath();
    return c.isEmpty() ? i.absoluteFilePath() : c;
}

// The id is not written: it is the file's name, and NotaDaJson gets it from there. An empty esito
// or risolti is left out, which the reader takes as empty. Qt::ISODate drops the milliseconds of
// ora.
QJsonObject NotaInJson(const NotaScontrino& n)
{
    QJsonObject o;
    o[QStringLiteral("tipo")] = n.tipo;
    o[QStringLiteral("indiceScontrino")] = n.indiceScontrino;
    o[QStringLiteral("associato")] = n.associato;
    o[QStringLiteral("importo")] = n.importo;
    o[QStringLiteral("ora")] = n.ora.toString(Qt::ISODate);
    o[QStringLiteral("numero")] = n.numero;
    o[QStringLiteral("anno")] = n.anno;
    o[QStringLiteral("data")] = n.data.isValid() ? n.data.toString(Qt::ISODate) : QString();
    o[QStringLiteral("annulla")] = n.annulla;
    o[QStringLiteral("archivio")] = n.archivio;
    o[QStringLiteral("percorso")] = n.percorso;
    o[QStringLiteral("avvisata")] = n.avvisata;
    o[QStringLiteral("ecoCompleto")] = n.ecoCompleto;
    o[QStringLiteral("registrato")] = n.registrato;
    if (!n.esito.isEmpty())
        o[QStringLiteral("esito")] = n.esito;
    if (!n.risolti.isEmpty())
        o[QStringLiteral("risolti")] = QJsonArray::fromStringList(n.risolti);
    return o;
}

// Checks types and bounds of every field first, then copies, then checks the converted values. One
// bad field refuses the whole note, so a caller never gets a half-filled one. motivo may be null.
std::optional<NotaScontrino> NotaDaJson(const QString& id, const QJsonObject& o, QString* motivo)
{
    const auto rifiuta = [&](const QString& m) -> std::optional<NotaScontrino> {
        if (motivo)
            *motivo = m;
        return std::nullopt;
    };
    NotaScontrino n;
    n.id = id;
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z]{1,50}$"));
    static const QRegularExpression identita(QStringLiteral("^[0-9a-f]{32}$"));
    const auto tipo = Testo(o.value(QStringLiteral("tipo")), 50);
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
    // Absent from the notes written before these were recorded.
    const QJsonValue avvisata = o.value(QStringLiteral("avvisata"));
    const QJsonValue ecoCompleto = o.value(QStringLiteral("ecoCompleto"));
    const QJsonValue registrato = o.value(QStringLiteral("registrato"));
    const QJsonValue esito = o.value(QStringLiteral("esito"));
    const QJsonValue risolti = o.value(QStringLiteral("risolti"));
    bool risoltiValidi = risolti.isUndefined() || (risolti.isArray() && risolti.toArray().size() <= 50);
    if (risoltiValidi && risolti.isArray())
        for (const QJsonValue& r : risolti.toArray())
            risoltiValidi = risoltiValidi && Testo(r, 4096).has_value();
    const bool esitoValido = esito.isUndefined()
                             || (esito.isString() && (esito.toString() == EsitoStampato || esito.toString() == EsitoNonStampato));
    // The order matters: each optional is tested before it is dereferenced, as with tipo and
    // archivio. A missing annulla is accepted and becomes an empty object.
    if (!tipo || !nome.match(*tipo).hasMatch() || !indice || !associato || !importo.isDouble() || !ora || !numero
        || !anno || !data || !(annulla.isObject() || annulla.isUndefined()) || !archivio
        || !identita.match(*archivio).hasMatch() || !percorso || !BooleanoOAssente(avvisata)
        || !BooleanoOAssente(ecoCompleto) || !BooleanoOAssente(registrato) || !esitoValido || !risoltiValidi)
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
    n.registrato = registrato.toBool();
    n.esito = esito.toString();
    for (const QJsonValue& r : risolti.toArray())
        n.risolti << r.toString();
    // These can be judged only after conversion: a date may be a short enough string and still not
    // parse. The amount must be above 0 and below 1e9, so 0 is refused and 999999999.99 passes. An
    // empty data is allowed and stays an invalid QDate.
    if (!std::isfinite(n.importo) || n.importo <= 0 || n.importo >= 1e9 || !n.ora.isValid()
        || (!data->isEmpty() && !n.data.isValid()))
        return rifiuta(QStringLiteral("i dati della nota sono incompleti o non validi"));
    return n;
}

std::optional<NotaScontrino> NotaDaTesto(const QString& id, const QByteArray& testo, QString* motivo)
{
    QJsonParseError errore{};
    const QJsonDocument d = QJsonDocument::fromJson(testo, &errore);
    if (errore.error != QJsonParseError::NoError || !d.isObject()) {
        if (motivo)
            *motivo = testo.isEmpty() ? QStringLiteral("il file è vuoto") : QStringLiteral("il contenuto non è una nota");
        return std::nullopt;
    }
    return NotaDaJson(id, d.object(), motivo);
}

QString ScontriniInSospeso::NuovoId()
{
    // Two 32-bit numbers are 8 bytes, hence the 16 hex digits IdNotaValido asks for. They come
    // from the system's generator, so programs sharing the folder do not need to agree on a
    // counter.
    quint32 parti[2];
    QRandomGenerator::system()->fillRange(parti);
    return QStringLiteral("scontrino-")
           + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(parti), sizeof parti).toHex());
}

QString ScontriniInSospeso::File(const QString& id) { return PercorsoNota(id); }

QString ScontriniInSospeso::Cartella()
{
    if (!CartellaImpostata().isEmpty())
        return CartellaImpostata();
    return sys::ConfigFolder() + QStringLiteral("/ScontriniInSospeso");
}

void ScontriniInSospeso::ImpostaCartella(const QString& cartella) { CartellaImpostata() = cartella; }

// Creates the note or replaces it whole, and on success leaves it locked by this program. A new id
// is put into nota, where it stays even if the write fails. Until the rename, an earlier version
// of the note and its lock are untouched.
bool ScontriniInSospeso::Scrivi(NotaScontrino& nota, QString* motivo)
{
    const auto rifiuta = [&](const QString& m) {
        if (motivo)
            *motivo = m;
        return false;
    };
    if (nota.id.isEmpty())
        nota.id = NuovoId();
    const QString cartella = Cartella();
    if (!QDir().mkpath(cartella))
        return rifiuta(QStringLiteral("la cartella non si crea"));
    const QString finale = PercorsoNota(nota.id);
    const QString provvisorio = finale + QStringLiteral(".tmp");
    const QByteArray dati = QJsonDocument(NotaInJson(nota)).toJson(QJsonDocument::Compact);
    ::unlink(QFile::encodeName(provvisorio).constData());
    // O_EXCL demands a new file, which is why a leftover temporary is unlinked just before. The
    // fsync ahead of the rename keeps a crash from leaving the final name on incomplete content.
    const int fd = ::open(QFile::encodeName(provvisorio).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return rifiuta(QStringLiteral("il file non si crea: ") + Errore(errno));
    QString perche;
    // Locked before it bears its name: no other program ever finds it free
    // while this one issues its receipt.
    if (Blocca(fd, LOCK_EX | LOCK_NB) != 0)
        perche = QStringLiteral("la cartella non permette di bloccare i file: ") + Errore(errno);
    else if (!ScriviTutto(fd, dati))
        perche = QStringLiteral("il file non si scrive: ") + Errore(errno);
    else if (::fsync(fd) != 0)
        perche = QStringLiteral("il file non si scrive sul disco: ") + Errore(errno);
    else if (::rename(QFile::encodeName(provvisorio).constData(), QFile::encodeName(finale).constData()) != 0)
        perche = QStringLiteral("il file non si rinomina: ") + Errore(errno);
    // Closing also frees the lock on the temporary file. The table has not been changed yet, so a
    // note already held stays held.
    if (!perche.isEmpty()) {
        ::close(fd);
        QFile::remove(provvisorio);
        return rifiuta(perche);
    }
    // The lock belongs to the file, not to its name, so the renamed file is already locked through
    // fd. The old descriptor is closed only now, so that a rewrite leaves no moment in which the
    // note is free.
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
    // A file already gone counts as removed. On any other error the lock is kept, and the file is
    // unlinked before the lock is let go, so the note is not offered as free on its way out.
    if (::unlink(QFile::encodeName(percorso).constData()) != 0 && errno != ENOENT)
        return false;
    Lascia(id);
    SincronizzaCartella(Cartella());
    return true;
}

// The file stays in the folder: from here on NoteNellaCartella, in this or another program, can
// find it free.
void ScontriniInSospeso::Rilascia(const QString& id) { Lascia(id); }

bool ScontriniInSospeso::Tenuta(const QString& id) { return Tenute().count(id) != 0; }

// Takes no lock, so it also reads a note held here or elsewhere. Since Scrivi replaces the file by
// rename, the reader opens either the old text or the new one, not a mixture.
std::optional<NotaScontrino> ScontriniInSospeso::Leggi(const QString& id)
{
    if (!IdNotaValido(id))
        return std::nullopt;
    QString motivo;
    const int fd = ApriPerLeggere(PercorsoNota(id), &motivo);
    if (fd < 0)
        return std::nullopt;
    QByteArray testo;
    const bool letto = LeggiTutto(fd, &testo, &motivo);
    ::close(fd);
    if (!letto)
        return std::nullopt;
    return NotaDaTesto(id, testo, nullptr);
}

std::vector<NotaScontrino> ScontriniInSospeso::Elenco()
{
    std::vector<NotaScontrino> note;
    // The locks taken by the scan last until this loop ends, so the notes returned are plain
    // copies that hold nothing. Notes held here or by others are skipped.
    for (const NotaTrovata& t : NoteNellaCartella()) {
        if (t.stato != NotaTrovata::Stato::Libera || !IdNotaValido(t.id))
            continue;
        if (auto n = NotaDaTesto(t.id, t.testo, nullptr))
            note.push_back(*n);
    }
    // Stable, because ora is stored in whole seconds: notes of the same second keep the order of
    // their names.
    std::stable_sort(note.begin(), note.end(),
                     [](const NotaScontrino& a, const NotaScontrino& b) { return a.ora < b.ora; });
    return note;
}

NotaTrovata::NotaTrovata(NotaTrovata&& o) noexcept
    : id(std::move(o.id)), file(std::move(o.file)), stato(o.stato), motivo(std::move(o.motivo)),
      testo(std::move(o.testo)), fd_(o.fd_)
{
    // Each descriptor has one owner. Without this the moved-from object would close it too,
    // freeing the lock the new owner relies on.
    o.fd_ = -1;
}

NotaTrovata& NotaTrovata::operator=(NotaTrovata&& o) noexcept
{
    if (this != &o) {
        if (fd_ >= 0)
            ::close(fd_);
        id = std::move(o.id);
        file = std::move(o.file);
        stato = o.stato;
        motivo = std::move(o.motivo);
        testo = std::move(o.testo);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

NotaTrovata::~NotaTrovata()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::vector<NotaTrovata> NoteNellaCartella()
{
    std::vector<NotaTrovata> trovate;
    for (const QString& id : IdTrovati()) {
        NotaTrovata t;
        t.id = id;
        t.file = PercorsoNota(id);
        // Must come before the open: flock treats a second open of the same file as a stranger,
        // even within one program, and would report our own note as held by others.
        if (ScontriniInSospeso::Tenuta(id)) {
            t.stato = NotaTrovata::Stato::TenutaQui;
            trovate.push_back(std::move(t));
            continue;
        }
        t.fd_ = ApriPerLeggere(t.file, &t.motivo);
        if (t.fd_ < 0) {
            t.stato = NotaTrovata::Stato::Illeggibile;
            trovate.push_back(std::move(t));
            continue;
        }
        // Locked before it is read, so the text of a free note is read under the lock. A lock that
        // is refused at once means another holder; other errors mean that locking itself does not
        // work here.
        if (Blocca(t.fd_, LOCK_EX | LOCK_NB) == 0) {
            t.stato = NotaTrovata::Stato::Libera;
        } else if (errno == EWOULDBLOCK || errno == EAGAIN || errno == EINTR) {
            t.stato = NotaTrovata::Stato::TenutaDaAltri;
        } else {
            t.stato = NotaTrovata::Stato::BloccoImpossibile;
            t.motivo = Errore(errno);
        }
        QString motivo;
        // The text is read whatever the lock said, so a note held by others still carries its
        // content. A failed read changes the state only of a free note; the others keep theirs and
        // have an empty text.
        if (!LeggiTutto(t.fd_, &t.testo, &motivo)) {
            t.testo.clear();
            if (t.stato == NotaTrovata::Stato::Libera) {
                t.stato = NotaTrovata::Stato::Illeggibile;
                t.motivo = motivo;
            }
        } else if (t.stato == NotaTrovata::Stato::Libera && !IdNotaValido(id)) {
            t.stato = NotaTrovata::Stato::Illeggibile;
            t.motivo = QStringLiteral("il nome non è quello di una nota");
        }
        // A free note alone keeps its descriptor, and so its lock, for as long as its NotaTrovata
        // lives. A caller that keeps the result shuts other programs out of those notes until it
        // is destroyed.
        if (t.stato != NotaTrovata::Stato::Libera) {
            ::close(t.fd_);
            t.fd_ = -1;
        }
        trovate.push_back(std::move(t));
    }
    return trovate;
}

QString MettiNotaDaParte(const QString& file, const QString& finale)
{
    QString aParte = file + finale;
    // exists follows links and answers false for a broken one, hence the second test; rename would
    // replace whatever bears the name. With finale ".x", "a.json" becomes "a.json.x", then
    // "a.json.x-2", "a.json.x-3". An empty result means the file was not moved.
    for (int i = 2; QFileInfo::exists(aParte) || QFileInfo(aParte).isSymLink(); ++i)
        aParte = file + finale + QLatin1Char('-') + QString::number(i);
    if (::rename(QFile::encodeName(file).constData(), QFile::encodeName(aParte).constData()) != 0)
        return {};
    SincronizzaCartella(QFileInfo(file).absolutePath());
    return aParte;
}

}  // namespace till
