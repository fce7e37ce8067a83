#pragma once
// The note of a receipt in flight: one small file per receipt in the desk's
// own folder (ScontriniInSospeso::Cartella), JSON, written whole to a
// temporary file, flushed to the disk and renamed over its name, the folder
// flushed too, so that a desk stopped at any moment leaves either the old
// note or the new one, never half of one.
//
// While a program issues the receipt it holds a lock (flock) on the note's
// file: no other program asks about a note it finds locked. The lock is taken
// on the temporary file before it bears its name, so no other program ever
// finds the note free while this one issues it. A folder whose file system
// refuses locks (a network folder whose lock service is down) refuses the
// note, with the reason: no receipt is issued without it.
//
// A note is outside input: opened as a regular file only (no link followed),
// read within a size limit, every field checked. One that cannot be read is
// put aside under another name and the operator told, with the file's name.
//
// What the note says of the issue:
//   registrato  the receipt's transaction was committed (written after the
//               commit, before the first byte goes to the register): a note
//               without it whose receipt the archive lacks is of a
//               transaction that never ended, nothing was sent;
//   esito       the outcome given ("stampato", "non stampato") whose
//               settlement in the archive may not have been stored yet;
//   risolti     the copies of the archive (at other paths) already answered:
//               the note stays for its own archive.

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace till {

struct NotaScontrino {
    QString id;               // the note's name (set when first written)
    QString tipo;             // TipoScontrino: "Ingresso", "PrenotazioneSpiaggia"
    int indiceScontrino = 0;  // the Indice of the receipt's total row
    int associato = 0;        // IndicePrenotazioneAssociata as stored
    double importo = 0;       // the receipt's total
    QDateTime ora;            // when it was stored, before it was sent
    // The record it pays, as the question names it.
    int numero = 0;           // the entry's or the booking's number
    int anno = 0;             // its year
    QDate data;               // the entry's date (invalid when none)
    // What the record's kind needs to undo what was stored with the
    // receipt (the record before it, its fingerprint after it...).
    QJsonObject annulla;
    // The archive it was stored in: its identity and its file, as opened.
    QString archivio;
    QString percorso;
    // Told once, at a start on another archive.
    bool avvisata = false;
    // The register echoed the whole receipt, its payment command included
    // (written after the transmission, before its outcome is asked).
    bool ecoCompleto = false;
    // The receipt's transaction was committed.
    bool registrato = false;
    // The outcome given, its settlement perhaps not stored: "stampato",
    // "non stampato" or empty.
    QString esito;
    // The copies of its archive (their files) already answered.
    QStringList risolti;
};

inline const QString EsitoStampato = QStringLiteral("stampato");
inline const QString EsitoNonStampato = QStringLiteral("non stampato");

class ScontriniInSospeso {
public:
    // The folder of the notes: in the desk's configuration folder.
    static QString Cartella();
    // Another folder in its place ("" puts the configuration folder's back).
    static void ImpostaCartella(const QString& cartella);
    // A name no other note of this desk has.
    static QString NuovoId();
    // Writes the note (a new id when it has none) and flushes it to the disk
    // before returning; false when it could not be written whole, why in
    // *motivo. This program holds the note's lock from then until Rimuovi or
    // Rilascia.
    static bool Scrivi(NotaScontrino& nota, QString* motivo = nullptr);
    // Removes the note (and lets its lock go); true when it is no longer there.
    static bool Rimuovi(const QString& id);
    // Lets the note's lock go, the note staying for the next start.
    static void Rilascia(const QString& id);
    // Whether this program holds the note's lock.
    static bool Tenuta(const QString& id);
    // The notes found that no program is issuing, oldest first (a file that
    // cannot be read is left out).
    static std::vector<NotaScontrino> Elenco();
    // The note, whoever holds it; nullopt when missing or unreadable.
    static std::optional<NotaScontrino> Leggi(const QString& id);
    // The file of a note.
    static QString File(const QString& id);
};

// A note's name: what NuovoId makes.
bool IdNotaValido(const QString& id);

// The note's fields as its file holds them, and back (every field checked;
// why not, in *motivo).
QJsonObject NotaInJson(const NotaScontrino& n);
std::optional<NotaScontrino> NotaDaJson(const QString& id, const QJsonObject& o, QString* motivo);
std::optional<NotaScontrino> NotaDaTesto(const QString& id, const QByteArray& testo, QString* motivo);

// A note's file as the start finds it: its text read (also when another
// program holds it) and, when it was free, its lock held by this object
// until it goes.
class NotaTrovata {
public:
    enum class Stato {
        Libera,             // locked here now: it may be asked about
        TenutaQui,          // this program is issuing it (nothing read)
        TenutaDaAltri,      // another program of this computer holds its lock
        BloccoImpossibile,  // the file system refused the lock (motivo says why)
        Illeggibile,        // not a note (motivo says why)
    };
    NotaTrovata() = default;
    NotaTrovata(NotaTrovata&&) noexcept;
    NotaTrovata& operator=(NotaTrovata&&) noexcept;
    NotaTrovata(const NotaTrovata&) = delete;
    NotaTrovata& operator=(const NotaTrovata&) = delete;
    ~NotaTrovata();

    QString id;
    QString file;
    Stato stato = Stato::Illeggibile;
    QString motivo;
    QByteArray testo;

private:
    int fd_ = -1;
    friend std::vector<NotaTrovata> NoteNellaCartella();
};

// Every file of the folder that bears a note's ending, by name.
std::vector<NotaTrovata> NoteNellaCartella();

// Puts a note's file aside under the given ending (".illeggibile"...), a
// free name; the name it took, or "" when it could not be moved.
QString MettiNotaDaParte(const QString& file, const QString& finale);

// The absolute file of a path (its real one when it exists).
QString FileAssoluto(const QString& percorso);

}  // namespace till

namespace till {
// The lock call on a note's file (flock's signature); tests put a file
// system that refuses locks in its place. nullptr puts flock back.
using BloccoNota = int (*)(int fd, int operazione);
void ImpostaBloccoNote(BloccoNota blocco);
}  // namespace till
