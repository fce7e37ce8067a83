/*
 * Opens and probes the archive file, and holds one read-only connection that look-ups can share.
 * ApriConnessioneArchivio fills the single connection kept in a static, ConnessioneArchivio hands
 * it out and ChiudiConnessioneArchivio closes it. ArchivioLettura picks between that one and an
 * Archivio of its own by comparing file names. Paths go through FileArchivio before the database
 * layer sees them.
 */
#include "core/Archivio.h"

#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"

namespace core {

namespace {

db::Database& connessione()
{
    static db::Database c;
    return c;
}

}  // namespace

QString FileArchivio(const QString& percorso) { return sys::MapWindowsPath(percorso); }

QString PercorsoCartellaSpeciale(QWidget* finestra, const QString& nome)
{
    Q_UNUSED(finestra);
    int id;
    if (nome == QLatin1String("CartellaProgrammi"))
        id = sys::csidl::ProgramFiles;
    else if (nome == QLatin1String("CartellaDocumenti"))
        id = sys::csidl::Personal;
    else if (nome == QLatin1String("Desktop"))
        id = sys::csidl::Desktop;
    else
        throw db::DbError(db::err::TypeMismatch, db::errorDescription(db::err::TypeMismatch));
    QString percorso = sys::SHGetFolderPath(id);
    // Size above 1 keeps a bare "/" whole; "/home/x/" becomes "/home/x".
    while (percorso.size() > 1 && (percorso.endsWith(QLatin1Char('/')) || percorso.endsWith(QLatin1Char('\\'))))
        percorso.chop(1);
    return percorso;
}

QString VerificaAperturaArchivio(const QString& percorso)
{
    const sys::FindResult r = sys::FindFile(percorso);
    if (r.status == sys::FindResult::NotFound)
        return QStringLiteral("Archivio non trovato");
    if (r.status == sys::FindResult::Failed)
        return QStringLiteral("Percorso/Archivio non raggiungibile/trovato\r\n(") + r.description + QLatin1Char(')');
    try {
        db::Database d = db::Database::Open(FileArchivio(percorso));
        d.Close();
    } catch (const db::DbError& e) {
        return QStringLiteral("Errore apertura Archivio\r\n(") + e.description() + QLatin1Char(')');
    }
    return QString();
}

void ApriConnessioneArchivio()
{
    try {
        // Opened into a local first, so a failed opening leaves the connection held before
        // untouched.
        db::Database nuova = db::Database::Open(FileArchivio(PercorsoDatabase), db::OpenMode::ReadOnly);
        connessione() = std::move(nuova);
    } catch (...) {
    }
}

void ChiudiConnessioneArchivio()
{
    try {
        connessione().Close();
    } catch (...) {
    }
}

db::Database& ConnessioneArchivio() { return connessione(); }

ArchivioLettura::ArchivioLettura()
{
    const QString file = FileArchivio(PercorsoDatabase);
    Operazione* op = Operazione::Corrente();
    // While an operation is open on this same file the held connection is passed over, and
    // Archivio::Apri below is used instead.
    const bool inOperazione = op && op->Db().IsOpen() && op->Db().Name() == file;
    if (!inOperazione && connessione().IsOpen() && connessione().Name() == file) {
        db_ = &connessione();
        return;
    }
    proprio_ = Archivio::Apri();
    db_ = &**proprio_;
}

void ArchivioLettura::Chiudi()
{
    // The held connection is left open, since other readers share it; only an own Archivio is
    // closed.
    if (proprio_)
        proprio_->Chiudi();
}

bool EsisteFile(const QString& percorso) { return sys::FileExists(percorso); }

int StatoFile(const QString& percorso)
{
    if (!EsisteFile(percorso))
        return -999;
    try {
        return db::Database::FileInUso(FileArchivio(percorso)) ? -1 : 0;
    } catch (...) {
        // A check that fails counts as in use, so a caller does not take an unknown state for
        // free.
        return -1;
    }
}

bool FileInUso(const QString& percorso) { return StatoFile(percorso) == -1; }

}  // namespace core
