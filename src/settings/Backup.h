#pragma once
// Backups of the archive: the day's file name, the compacted copy taken while
// the archive stays in use, the list of a folder's backups, the restore of
// one of them, and the dates the pruning of old backups reads.

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace core {
class LavoroInCorso;
}

namespace settings {

// A path of another computer ("\\server\share..." or "//server/share...").
bool PercorsoDiRete(const QString& percorso);
// The folder a backup folder text names on this computer, as the operator
// finds it ("c:\\BackupOndaris\\" gives the home folder's "BackupOndaris/"),
// ending with a separator; a text that names no folder here is kept as it is.
QString CartellaBackupReale(const QString& cartella);
// The default backup folder, as above.
QString CartellaBackupPredefinita();
// "ddMMyy.mdb": 14 July 2018 gives "140718.mdb".
QString NomeBackup(const QDate& giorno);
// The folder followed by the name, with a "\" between them unless the folder
// already ends with a separator.
QString PercorsoFileBackup(const QString& cartella, const QString& nome);
// The work copy "copia.mdb" in the program folder.
QString FileCopiaLavoro();

// The disk or the share holding the path answers with an error (rather than
// telling that the name is missing or not allowed).
bool PercorsoNonRisponde(const QString& percorso);

struct Esito {
    bool ok = true;
    QString errore;  // what failed, for the message
};

// The backup of the archive file `archivio` (a local path) as `destinazione`:
// a consistent copy through the engine's online backup into the work copy,
// compacted under a temporary name beside the destination and renamed over
// it, so an earlier backup of the day is replaced only by a finished one.
// The folder of the destination is created when missing (its parent must
// exist).
// avanzamento, when given, is told the work done against the whole (the
// copy of the archive, then the writing of the backup), in bytes.
Esito EseguiBackup(const QString& archivio, const QString& destinazione,
                   const std::function<void(qint64, qint64)>& avanzamento = {});

// "" when the file is an archive of the program (its catalogue, with every
// table of the archive); otherwise why it is not (naming the missing tables).
// avanzamento, when given, is told the bytes of the file read by the check
// against its size, from another thread.
QString ControllaArchivio(const QString& file, const std::function<void(qint64, qint64)>& avanzamento = {});

enum class StatoRipristino { Eseguito, ArchivioInUso, NonArchivio, Fallito };
struct EsitoRipristino {
    StatoRipristino stato = StatoRipristino::Eseguito;
    QString errore;
};
// Puts the backup file in place of the archive file (both local paths). The
// backup is copied beside the archive and checked first; the archive must be
// free of every handle (this program's included); the archive in use is kept
// in the work copy; only then the checked copy is renamed over the archive.
// Any failure leaves the archive as it was. `avanzamento` (when given) is
// told the bytes done of the whole restore from its start to its end (the
// copy of the backup, its check, the keeping of the archive in use); it may
// be called on any thread.
EsitoRipristino RipristinaArchivio(const QString& backup, const QString& archivio,
                                   const std::function<void(qint64 fatti, qint64 totale)>& avanzamento = {});

// What the notices of the backup and of the restore say while they run.
QString TestoBackupInCorso();
// What a count in bytes tells the notice of long work: megabytes done of all
// ("12 di 814 MB (1%)").
std::function<void(qint64, qint64)> InMegabyte(core::LavoroInCorso& lavoro);
QString TestoRipristinoInCorso();

// The restore list: the ".mdb" files of a folder whose first six characters
// read as a date ddMMyy, oldest first.
struct VoceBackup {
    QString nome;
    QString data;  // "dd/MM/yyyy"
};
struct ElencoBackup {
    bool cartellaVuota = true;  // no file at all (or the folder cannot be read)
    std::vector<VoceBackup> voci;
};
inline constexpr int MassimoBackupElencati = 1000;
ElencoBackup ElencaBackup(const QString& cartella);
// The date of the first six characters ddMMyy of a listed name.
std::optional<QDate> DataVoceBackup(const QString& nome);

// The date of a backup's name for the pruning: six digits ddMMyy (years from
// 2000) or eight digits ddMMyyyy, then ".mdb"; no date for any other name.
std::optional<QDate> DataBackupDaNome(const QString& nome);
// Of the files of a folder, those to delete to keep the backups of the
// `mantenere` most recent dates up to `oggi`: nothing when `mantenere` is 0 or
// less or the folder holds no more files than that. Names dated after `oggi`
// are the first to go.
QStringList BackupDaEliminare(const QStringList& file, int mantenere, const QDate& oggi);

}  // namespace settings
