#include "settings/Backup.h"

#include "archive/Schema.h"
#include "core/Archivio.h"
#include "core/Configurazioni.h"
#include "core/Numeri.h"
#include "platform/db/Database.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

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

}  // namespace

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

Esito EseguiBackup(const QString& archivio, const QString& destinazione)
{
    const QString copia = FileCopiaLavoro();
    RimuoviFileArchivio(copia);
    try {
        db::Database::BackupDatabase(archivio, copia);
    } catch (const db::DbError& e) {
        return {false, Descrizione(e)};
    }
    const QFileInfo fine(destinazione);
    // One level only, as the folder box asks: a missing parent is a failure.
    if (!fine.dir().exists() && !QDir().mkdir(fine.absolutePath()))
        return {false, QStringLiteral("Impossibile creare la cartella ") + fine.absolutePath()};
    const QString provvisorio = fine.absoluteFilePath() + QStringLiteral(".tmp");
    RimuoviFileArchivio(provvisorio);
    try {
        db::Database::CompactDatabase(copia, provvisorio);
    } catch (const db::DbError& e) {
        RimuoviFileArchivio(provvisorio);
        return {false, Descrizione(e)};
    }
    QFile::remove(provvisorio + QStringLiteral(".lck"));
    if (!RinominaSopra(provvisorio, fine.absoluteFilePath())) {
        RimuoviFileArchivio(provvisorio);
        return {false, QStringLiteral("Impossibile scrivere ") + fine.absoluteFilePath()};
    }
    return {};
}

QString ControllaArchivio(const QString& file)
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
        db::Recordset rs = d.OpenRecordset(QStringLiteral("PRAGMA quick_check"));
        if (rs.Eof() || rs.Fields(0).toString() != QLatin1String("ok"))
            return db::errorDescription(db::err::Corrupt);
    } catch (const db::DbError& e) {
        return e.description();
    }
    return {};
}

EsitoRipristino RipristinaArchivio(const QString& backup, const QString& archivio)
{
    if (!QFileInfo::exists(backup))
        return {StatoRipristino::Fallito, db::errorDescription(db::err::FileNotFound)};
    if (core::FileInUso(archivio))
        return {StatoRipristino::ArchivioInUso, {}};
    // The candidate is copied beside the archive (same file system, so the
    // last step is a rename) and checked there.
    const QString nuovo = archivio + QStringLiteral(".ripristino");
    RimuoviFileArchivio(nuovo);
    if (const sys::FileResult r = sys::CopyFile(backup, nuovo, true); !r.ok()) {
        RimuoviFileArchivio(nuovo);
        if (r.error == 61)
            return {StatoRipristino::Fallito,
                    NonRipristinato(QStringLiteral("disco pieno: non c'è spazio per la copia del backup nella cartella ")
                                    + QFileInfo(archivio).absolutePath())};
        return {StatoRipristino::Fallito,
                NonRipristinato(r.description + QStringLiteral(" nr:") + QString::number(r.error))};
    }
    if (const QString motivo = ControllaArchivio(nuovo); !motivo.isEmpty()) {
        RimuoviFileArchivio(nuovo);
        return {StatoRipristino::NonArchivio, motivo};
    }
    QFile::remove(nuovo + QStringLiteral(".lck"));
    // The archive being replaced goes to the work copy, consistently.
    if (QFileInfo::exists(archivio)) {
        const QString copia = FileCopiaLavoro();
        RimuoviFileArchivio(copia);
        try {
            db::Database::BackupDatabase(archivio, copia);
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
