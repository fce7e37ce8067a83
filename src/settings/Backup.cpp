#include "settings/Backup.h"

#include "archive/Schema.h"
#include "core/Archivio.h"
#include "core/Configurazioni.h"
#include "core/LavoroInCorso.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "platform/db/Controllo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {

namespace {

// Renames over an existing file in one step (never a moment without it).
bool RinominaSopra(const QString& da, const QString& a)
{
    return std::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0;
}

void RimuoviFileArchivio(const QString& file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
    QFile::remove(file + QStringLiteral(".lck"));
}

QString Descrizione(const db::DbError& e)
{
    return e.description() + QStringLiteral(" nr:") + QString::number(e.number());
}

// A restore that failed: the archive in use is the one there was.
QString NonRipristinato(const QString& motivo)
{
    return QStringLiteral("L'archivio non è stato ripristinato (è rimasto quello di prima): ") + motivo;
}

// A disk or a share that answered with an error (not a name that is
// missing, nor a right that is lacking).
bool ErroreDelDisco(int e)
{
    return e != 0 && e != ENOENT && e != ENOTDIR && e != EACCES && e != EPERM && e != EROFS && e != ENAMETOOLONG
           && e != ENOSPC && e != EFBIG && e != EDQUOT;
}
bool SpazioFinito(int e) { return e == ENOSPC || e == EFBIG || e == EDQUOT; }

// The system's answer about a folder: 0 when it answers.
int StatoCartella(const QString& cartella)
{
    struct stat st;
    return ::stat(QFile::encodeName(cartella).constData(), &st) == 0 ? 0 : errno;
}

// The error routine's words for a disk or a share that fails, naming the
// folder that failed.
QString ErroreDiscoRete(const QString& durante, const QString& cartella)
{
    return QStringLiteral("Errore del disco o della rete durante ") + durante + QStringLiteral(" nella cartella ")
           + cartella + QLatin1Char('.');
}

const QString ScritturaBackup = QStringLiteral("la scrittura del backup");
const QString LetturaBackup = QStringLiteral("la lettura del backup");
const QString AccessoArchivio = QStringLiteral("l'accesso all'archivio");

// The backup copied beside the archive as `nuovo`: "" when done, else why
// not, naming the folder that failed (the backup's, read, or the archive's,
// written). A failed copy leaves nothing behind.
QString CopiaBackup(const QString& backup, const QString& nuovo,
                    const std::function<void(qint64, qint64)>& avanzamento)
{
    const QString cartellaBackup = QFileInfo(backup).absolutePath();
    const QString cartellaArchivio = QFileInfo(nuovo).absolutePath();
    auto lettura = [&](int e) {
        return ErroreDelDisco(e) ? ErroreDiscoRete(LetturaBackup, cartellaBackup)
                                 : QStringLiteral("impossibile leggere il backup ") + backup;
    };
    auto scrittura = [&](int e) {
        if (SpazioFinito(e))
            return QStringLiteral("disco pieno: non c'è spazio per la copia del backup nella cartella ")
                   + cartellaArchivio;
        return ErroreDelDisco(e) ? ErroreDiscoRete(AccessoArchivio, cartellaArchivio)
                                 : QStringLiteral("impossibile scrivere nella cartella ") + cartellaArchivio;
    };
    const qint64 totale = QFileInfo(backup).size();
    QFile in(backup);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly))
        return lettura(errno);
    QFile out(nuovo);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return scrittura(errno);
    QString errore;
    qint64 fatti = 0;
    for (;;) {
        if (avanzamento)
            avanzamento(fatti, totale);
        errno = 0;
        const QByteArray pezzo = in.read(1 << 20);
        if (pezzo.isEmpty()) {
            if (in.error() != QFileDevice::NoError || !in.atEnd())
                errore = lettura(errno ? errno : EIO);
            break;
        }
        errno = 0;
        if (out.write(pezzo) != pezzo.size()) {
            errore = scrittura(out.error() == QFileDevice::ResourceError && !errno ? ENOSPC : errno);
            break;
        }
        fatti += pezzo.size();
    }
    if (errore.isEmpty()) {
        errno = 0;
        if (!out.flush() || ::fsync(out.handle()) != 0)
            errore = scrittura(errno ? errno : EIO);
    }
    out.close();
    if (errore.isEmpty() && out.error() != QFileDevice::NoError)
        errore = scrittura(errno ? errno : EIO);
    if (!errore.isEmpty())
        QFile::remove(nuovo);
    return errore;
}

}  // namespace

bool PercorsoNonRisponde(const QString& percorso) { return ErroreDelDisco(StatoCartella(percorso)); }

bool PercorsoDiRete(const QString& percorso)
{
    return percorso.startsWith(QLatin1String("\\\\")) || percorso.startsWith(QLatin1String("//"));
}

QString CartellaBackupReale(const QString& cartella)
{
    if (cartella.trimmed().isEmpty())
        return cartella;
    QString locale = sys::MapWindowsPath(cartella);
    if (locale.isEmpty())
        return cartella;
    if (!locale.endsWith(QLatin1Char('/')))
        locale += QLatin1Char('/');
    return locale;
}

QString CartellaBackupPredefinita() { return CartellaBackupReale(core::PercorsoBackupPredefinito()); }

QString NomeBackup(const QDate& giorno)
{
    return giorno.toString(QStringLiteral("ddMMyy")) + QStringLiteral(".mdb");
}

QString PercorsoFileBackup(const QString& cartella, const QString& nome)
{
    if (cartella.endsWith(QLatin1Char('\\')) || cartella.endsWith(QLatin1Char('/')))
        return cartella + nome;
    return cartella + QLatin1Char('\\') + nome;
}

QString FileCopiaLavoro()
{
    return sys::JoinPath(sys::ProgramFolder(), QStringLiteral("copia.mdb"));
}

Esito EseguiBackup(const QString& archivio, const QString& destinazione,
                   const std::function<void(qint64, qint64)>& avanzamento)
{
    const QString copia = FileCopiaLavoro();
    RimuoviFileArchivio(copia);
    // Two halves of one count: the copy, then the backup written from it.
    qint64 meta = 0;
    std::function<void(qint64, qint64)> copiaFatta, scritturaFatta;
    if (avanzamento) {
        copiaFatta = [&](qint64 fatti, qint64 totale) {
            meta = totale;
            avanzamento(fatti, 2 * totale);
        };
        scritturaFatta = [&](qint64 fatti, qint64 totale) {
            avanzamento(meta + std::min(fatti, totale) * meta / std::max<qint64>(totale, 1), 2 * meta);
        };
    }
    // Counted from its first moment, before the copy has its first pages.
    if (avanzamento)
        avanzamento(0, 2 * QFileInfo(archivio).size());
    try {
        db::Database::BackupDatabase(archivio, copia, 10000, copiaFatta);
    } catch (const db::DbError& e) {
        return {false, Descrizione(e)};
    }
    const QFileInfo fine(destinazione);
    const QString cartella = fine.absolutePath();
    // One level only, as the folder box asks: a missing parent is a failure.
    if (const int e = StatoCartella(cartella); ErroreDelDisco(e))
        return {false, ErroreDiscoRete(ScritturaBackup, cartella)};
    if (!fine.dir().exists() && !QDir().mkdir(cartella)) {
        if (ErroreDelDisco(errno) || ErroreDelDisco(StatoCartella(QFileInfo(cartella).absolutePath())))
            return {false, ErroreDiscoRete(ScritturaBackup, cartella)};
        return {false, QStringLiteral("Impossibile creare la cartella ") + cartella};
    }
    const QString provvisorio = fine.absoluteFilePath() + QStringLiteral(".tmp");
    RimuoviFileArchivio(provvisorio);
    try {
        db::Database::CompactDatabase(copia, provvisorio, {}, scritturaFatta);
    } catch (const db::DbError& e) {
        RimuoviFileArchivio(provvisorio);
        // The engine names the folder of the work copy it reads; what fails
        // is the backup's folder it writes, unless that one still answers
        // and the work copy's does not.
        const bool scrittura = e.number() == db::err::DiskError || e.number() == db::err::CannotOpen;
        const bool copiaGuasta = ErroreDelDisco(StatoCartella(QFileInfo(copia).absolutePath()))
                                 && !ErroreDelDisco(StatoCartella(cartella));
        if (scrittura && !copiaGuasta) {
            if (e.description().startsWith(QLatin1String("Disco pieno")))
                return {false, QStringLiteral("Disco pieno: non c'è più spazio per il backup nella cartella ") + cartella
                                   + QStringLiteral(". Liberare spazio sul disco.")};
            return {false, ErroreDiscoRete(ScritturaBackup, cartella)};
        }
        return {false, Descrizione(e)};
    }
    QFile::remove(provvisorio + QStringLiteral(".lck"));
    errno = 0;
    if (!RinominaSopra(provvisorio, fine.absoluteFilePath())) {
        const int e = errno;
        RimuoviFileArchivio(provvisorio);
        if (ErroreDelDisco(e))
            return {false, ErroreDiscoRete(ScritturaBackup, cartella)};
        return {false, QStringLiteral("Impossibile scrivere ") + fine.absoluteFilePath()};
    }
    return {};
}

QString ControllaArchivio(const QString& file, const std::function<void(qint64, qint64)>& avanzamento)
{
    try {
        db::Database d = db::Database::Open(file, db::OpenMode::ReadOnly);
        // Every table of the archive: a copy without one would lose its data.
        QStringList mancanti;
        for (const archive::DefinizioneTabella& t : archive::TabelleArchivio())
            if (!d.TableExists(QString::fromLatin1(t.nome)))
                mancanti << QString::fromLatin1(t.nome);
        if (mancanti.size() == 1)
            return QStringLiteral("Manca la tabella ") + mancanti.first();
        if (!mancanti.isEmpty())
            return QStringLiteral("Mancano le tabelle ") + mancanti.join(QStringLiteral(", "));
        if (db::checkArchive(d, db::CheckKind::Quick, avanzamento) != QLatin1String("ok"))
            return db::errorDescription(db::err::Corrupt);
    } catch (const db::DbError& e) {
        return e.description();
    }
    return {};
}

std::function<void(qint64, qint64)> InMegabyte(core::LavoroInCorso& lavoro)
{
    return [&lavoro](qint64 fatti, qint64 totale) {
        constexpr qint64 MB = 1024 * 1024;
        lavoro.Avanza(fatti / MB, (totale + MB - 1) / MB, QStringLiteral("MB"));
    };
}

QString TestoBackupInCorso() { return QStringLiteral("Backup dell'archivio in corso..."); }
QString TestoRipristinoInCorso() { return QStringLiteral("Ripristino dell'archivio in corso..."); }

EsitoRipristino RipristinaArchivio(const QString& backup, const QString& archivio,
                                   const std::function<void(qint64, qint64)>& avanzamento)
{
    if (!QFileInfo::exists(backup)) {
        if (ErroreDelDisco(StatoCartella(backup)))
            return {StatoRipristino::Fallito,
                    NonRipristinato(ErroreDiscoRete(LetturaBackup, QFileInfo(backup).absolutePath()))};
        return {StatoRipristino::Fallito, db::errorDescription(db::err::FileNotFound)};
    }
    if (core::FileInUso(archivio))
        return {StatoRipristino::ArchivioInUso, {}};
    // One count for the whole: the copy of the backup, its check (it is read
    // through once), the archive in use kept in the work copy.
    const qint64 dimensioneBackup = QFileInfo(backup).size();
    const qint64 totale = 2 * dimensioneBackup + (QFileInfo::exists(archivio) ? QFileInfo(archivio).size() : 0);
    auto parte = [&](qint64 base, qint64 quota) -> std::function<void(qint64, qint64)> {
        if (!avanzamento)
            return {};
        return [&avanzamento, base, quota, totale](qint64 fatti, qint64) {
            avanzamento(base + std::clamp<qint64>(fatti, 0, quota), totale);
        };
    };
    if (avanzamento)
        avanzamento(0, totale);
    // The candidate is copied beside the archive (same file system, so the
    // last step is a rename) and checked there.
    const QString nuovo = archivio + QStringLiteral(".ripristino");
    RimuoviFileArchivio(nuovo);
    if (const QString errore = CopiaBackup(backup, nuovo, parte(0, dimensioneBackup)); !errore.isEmpty()) {
        RimuoviFileArchivio(nuovo);
        return {StatoRipristino::Fallito, NonRipristinato(errore)};
    }
    if (const QString motivo = ControllaArchivio(nuovo, parte(dimensioneBackup, dimensioneBackup)); !motivo.isEmpty()) {
        RimuoviFileArchivio(nuovo);
        return {StatoRipristino::NonArchivio, motivo};
    }
    QFile::remove(nuovo + QStringLiteral(".lck"));
    // The archive being replaced goes to the work copy, consistently.
    if (QFileInfo::exists(archivio)) {
        const QString copia = FileCopiaLavoro();
        RimuoviFileArchivio(copia);
        try {
            db::Database::BackupDatabase(archivio, copia, 10000, parte(2 * dimensioneBackup, totale - 2 * dimensioneBackup));
        } catch (const db::DbError& e) {
            RimuoviFileArchivio(nuovo);
            RimuoviFileArchivio(copia);
            return {StatoRipristino::Fallito, NonRipristinato(Descrizione(e))};
        }
    }
    // A handle may have opened since the check.
    if (core::FileInUso(archivio)) {
        RimuoviFileArchivio(nuovo);
        return {StatoRipristino::ArchivioInUso, {}};
    }
    // A journal of the replaced file must not be played back on the new one.
    QFile::remove(archivio + QStringLiteral("-journal"));
    if (!RinominaSopra(nuovo, archivio)) {
        RimuoviFileArchivio(nuovo);
        return {StatoRipristino::Fallito, NonRipristinato(QStringLiteral("impossibile sostituire ") + archivio)};
    }
    if (avanzamento)
        avanzamento(totale, totale);
    return {};
}

std::optional<QDate> DataVoceBackup(const QString& nome)
{
    const QString sei = nome.left(6);
    static const QRegularExpression cifre(QStringLiteral("^\\d{6}$"));
    if (!cifre.match(sei).hasMatch())
        return std::nullopt;
    const QDate d = core::DataDaTesto(sei.left(2) + QLatin1Char('/') + sei.mid(2, 2) + QLatin1Char('/') + sei.mid(4, 2));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

ElencoBackup ElencaBackup(const QString& cartella)
{
    ElencoBackup e;
    const QString locale = sys::MapWindowsPath(cartella);
    if (locale.isEmpty() || sys::ListFiles(cartella).isEmpty())
        return e;
    e.cartellaVuota = false;
    struct Riga {
        QString nome;
        QDate data;
    };
    std::vector<Riga> righe;
    for (const QString& nome : sys::ListFiles(cartella, QStringLiteral("*.mdb"))) {
        if (!nome.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
            continue;
        if (const auto d = DataVoceBackup(nome))
            righe.push_back({nome, *d});
        if (int(righe.size()) >= MassimoBackupElencati)
            break;
    }
    // Oldest first, by the exchange the list has always used.
    for (size_t p = 0; p < righe.size(); ++p)
        for (size_t q = p; q < righe.size(); ++q)
            if (righe[p].data > righe[q].data)
                std::swap(righe[p], righe[q]);
    for (const Riga& r : righe)
        e.voci.push_back({r.nome, core::TestoData(r.data)});
    return e;
}

std::optional<QDate> DataBackupDaNome(const QString& nome)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})\\.mdb$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(nome);
    if (!m.hasMatch())
        return std::nullopt;
    int anno = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        anno += 2000;
    const QDate d(anno, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QStringList BackupDaEliminare(const QStringList& file, int mantenere, const QDate& oggi)
{
    if (mantenere <= 0 || file.size() <= mantenere)
        return {};
    QList<QDate> date;
    for (const QString& f : file)
        if (const auto d = DataBackupDaNome(f); d && !date.contains(*d))
            date << *d;
    if (date.size() < mantenere)
        return {};
    // The most recent dates up to today come first; a name dated after today
    // (written while the clock was wrong) counts as older than any of them,
    // so it never pushes out a real backup, nor the one just made.
    std::sort(date.begin(), date.end(), [&](const QDate& a, const QDate& b) {
        const bool futuraA = a > oggi, futuraB = b > oggi;
        if (futuraA != futuraB)
            return futuraB;
        return a > b;
    });
    const QList<QDate> tenute = date.mid(0, mantenere);
    QStringList via;
    for (const QString& f : file)
        if (const auto d = DataBackupDaNome(f); d && !tenute.contains(*d))
            via << f;
    return via;
}

}  // namespace settings
