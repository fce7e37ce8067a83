/*
 * Compacts the archive by letting SQLite write a fresh copy beside it, checking that copy and
 * renaming it over the original. CompattaArchivio fixes the order: exclusive open, VACUUM INTO
 * while an AvanzamentoCopia reports progress, ControllaCopia, rename, close. Database and standard
 * exceptions come back as a number and a description in EsitoCompattazione. The LavoroInCorso
 * pointer may be null, and then no progress is reported.
 */
#include "startup/Compattazione.h"

#include "core/LavoroInCorso.h"
#include "platform/db/Controllo.h"
#include "platform/db/Database.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace startup {
namespace {

// QFile::remove merely returns false on a missing file, so this may run whether or not the copy
// and its companions exist.
void RimuoviCopia(const QString& copia)
{
    QFile::remove(copia);
    QFile::remove(copia + QStringLiteral(".lck"));
    QFile::remove(copia + QStringLiteral("-journal"));
}

constexpr qint64 MB = 1024 * 1024;

// The part done is rounded down and the total up: for 2.5 MB the total is 3 and the part done
// stays at 2; a 300 KB archive has a total of 1, not 0.
void AvanzaInMegabyte(core::LavoroInCorso* lavoro, qint64 fatti, qint64 totale)
{
    if (lavoro)
        lavoro->Avanza(fatti / MB, (totale + MB - 1) / MB, QStringLiteral("MB"));
}

// The copy opens, passes the engine's own check and holds the same tables.
// lavoro, when given, is told the megabytes of the copy the check has done.
void ControllaCopia(const QString& copia, const QStringList& tabelle, core::LavoroInCorso* lavoro)
{
    db::Database c = db::Database::Open(copia, db::OpenMode::Exclusive);
    // Stays empty without lavoro, and the check is then given no callback.
    std::function<void(qint64, qint64)> avanzamento;
    if (lavoro)
        avanzamento = [lavoro](qint64 fatti, qint64 totale) { AvanzaInMegabyte(lavoro, fatti, totale); };
    if (db::checkArchive(c, db::CheckKind::Full, avanzamento) != QLatin1String("ok"))
        throw db::DbError(db::err::Corrupt, db::errorDescription(db::err::Corrupt));
    // The comparison is of whole lists, so a missing table, an extra one or another order fails
    // the copy.
    if (c.TableNames() != tabelle)
        throw db::DbError(db::err::Corrupt, db::errorDescription(db::err::Corrupt));
    c.Close();
}

// While alive, lavoro is told how much of the copy is written, against the
// archive's size, every few thousand steps of the engine on the connection.
class AvanzamentoCopia {
public:
    AvanzamentoCopia(db::Database& d, const QString& copia, qint64 totale, core::LavoroInCorso* lavoro)
        : d_(d), copia_(copia), totale_(totale), lavoro_(lavoro)
    {
        if (!lavoro_)
            return;
        t_.start();
        AvanzaInMegabyte(lavoro_, 0, totale_);
        // The engine keeps this object's address until the handler is ended, which is why copying
        // the class is forbidden.
        sqlite3_progress_handler(d_.handle(), 20000, &AvanzamentoCopia::Passo, this);
    }
    ~AvanzamentoCopia()
    {
        if (lavoro_ && d_.IsOpen())
            d_.EndProgressHandler();
    }
    AvanzamentoCopia(const AvanzamentoCopia&) = delete;
    AvanzamentoCopia& operator=(const AvanzamentoCopia&) = delete;

private:
    static int Passo(void* p)
    {
        auto* a = static_cast<AvanzamentoCopia*>(p);
        // At most one report every 100 ms, however often the engine calls.
        if (a->t_.elapsed() >= 100) {
            a->t_.restart();
            AvanzaInMegabyte(a->lavoro_, QFileInfo(a->copia_).size(), a->totale_);
        }
        // Any value but 0 would make SQLite interrupt the VACUUM.
        return 0;
    }
    db::Database& d_;
    QString copia_;
    qint64 totale_;
    core::LavoroInCorso* lavoro_;
    QElapsedTimer t_;
};

}  // namespace

EsitoCompattazione CompattaArchivio(const QString& percorso, core::LavoroInCorso* lavoro)
{
    EsitoCompattazione esito;
    const QFileInfo fi(percorso);
    const QString copia = QDir(fi.absolutePath()).filePath(NomeCopiaCompattata);
    db::Database archivio;
    bool tenuto = false;  // the archive is ours alone, and so is the copy's name
    try {
        if (!fi.exists())
            throw db::DbError(db::err::FileNotFound, db::errorDescription(db::err::FileNotFound));
        // An archive itself called compatto.mdb would be its own copy, and RimuoviCopia would
        // delete it.
        if (fi.fileName().compare(NomeCopiaCompattata, Qt::CaseInsensitive) == 0)
            throw db::DbError(db::err::DatabaseExists, db::errorDescription(db::err::DatabaseExists));
        try {
            archivio = db::Database::Open(percorso, db::OpenMode::Exclusive);
        } catch (const db::DbError& e) {
            if (e.number() == db::err::FileInUse || e.number() == db::err::ExclusiveElsewhere ||
                e.number() == db::err::Locked)
                throw db::DbError(db::err::CompactInUse, db::errorDescription(db::err::CompactInUse));
            throw;
        }
        tenuto = true;
        // A copy left by an interrupted compaction is not ours to keep.
        RimuoviCopia(copia);
        const QStringList tabelle = archivio.TableNames();
        {
            AvanzamentoCopia avanzamento(archivio, copia, fi.size(), lavoro);
            // VACUUM INTO refuses a target that already has content, hence the removal above.
            archivio.Execute(QStringLiteral("VACUUM INTO ?"), {copia});
        }
        if (lavoro)
            lavoro->Testo(QStringLiteral("Controllo dell'archivio ottimizzato in corso..."));
        ControllaCopia(copia, tabelle, lavoro);
        // The archive is still held here; std::rename is used because QFile::rename does not
        // overwrite an existing file.
        if (std::rename(QFile::encodeName(copia).constData(), QFile::encodeName(fi.absoluteFilePath()).constData()) != 0)
            throw db::DbError(db::err::DiskError, QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(copia + QStringLiteral(".lck"));
        archivio.Close();
    } catch (const db::DbError& e) {
        esito.numero = e.number();
        esito.descrizione = e.description();
    } catch (const std::exception& e) {
        esito.numero = db::err::Generic;
        esito.descrizione = QString::fromLocal8Bit(e.what());
    }
    if (!esito.riuscita()) {
        try {
            archivio.Close();
        } catch (...) {
        }
        // With tenuto false the file under the copy's name may be the archive itself, so it is
        // left alone.
        if (tenuto)
            RimuoviCopia(copia);
    }
    return esito;
}

}  // namespace startup
