// The creation and upgrade run.
#include "archive/CreazioneArchivio.h"

#include "archive/Migrazioni.h"
#include "archive/ProceduraTabella.h"
#include "archive/Riparazioni.h"
#include "archive/ServiziProgramma.h"
#include "platform/system/Folders.h"
#include "platform/system/Ini.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCreazione, "ondaris.archive", QtInfoMsg)

namespace archive {
namespace {

QString CartellaArchivi()
{
    return PercorsoCartellaSpeciale(QStringLiteral("CartellaDocumenti")) + QStringLiteral("/Archivi Ondaris");
}

}  // namespace

QString FileImpostazioni()
{
    return sys::ConfigFolder() + QStringLiteral("/Ondaris.ini");
}

QString PercorsoDatabasePredefinito()
{
    return CartellaArchivi() + QStringLiteral("/Archivio.mdb");
}

QString PercorsoDatabaseLogPredefinito()
{
    return CartellaArchivi() + QStringLiteral("/ArchivioLogUtenti.mdb");
}

QString PasswordArchivioLog()
{
    return sys::GetPrivateProfileString(QStringLiteral("ArchivioLogUtenti"), QStringLiteral("Password"),
                                        QStringLiteral("folventri42"), FileImpostazioni());
}

CreazioneArchivio::CreazioneArchivio(ScriviRiga riga) : riga_(std::move(riga)) {}

void CreazioneArchivio::Fallito(const QString& passo)
{
    qCWarning(lcCreazione).noquote() << "step not completed:" << passo;
    falliti_ << passo;
}

// Runs a step that opens an archive at percorso. An invalid path moves the
// archive to its default path and runs the step again, once the path has
// changed; a lock is retried behind the busy notice within the error
// routine's bound, then given up with one message in the run; any other
// error skips the step.
bool CreazioneArchivio::SuArchivio(const QString& passo, const std::function<void()>& istruzione,
                                   QString& percorso, const QString& predefinito)
{
    for (;;) {
        try {
            if (percorso.isEmpty())
                throw db::DbError(db::err::InvalidPath, db::errorDescription(db::err::InvalidPath));
            istruzione();
            return true;
        } catch (const db::DbError& e) {
            if (e.number() == db::err::InvalidPath && percorso != predefinito) {
                qCInfo(lcCreazione).noquote() << passo << ": path not valid, default path taken";
                percorso = predefinito;
                QDir().mkpath(QFileInfo(predefinito).absolutePath());
                continue;
            }
            if (e.number() == db::err::Locked) {
                if (GestioneErrore(e.number(), e.description()))
                    continue;
                if (!bloccoSegnalato_) {
                    bloccoSegnalato_ = true;
                    MostraErrore(QStringLiteral(
                        "Attenzione, l'archivio è bloccato da un altro utente: la creazione / aggiornamento "
                        "dell'archivio non è stata completata. Ripetere l'operazione più tardi."));
                }
            }
            Fallito(QStringLiteral("%1: %2 %3").arg(passo).arg(e.number()).arg(e.description()));
            return false;
        }
    }
}

void CreazioneArchivio::ProcedureTabelle(db::Database& archivio)
{
    for (const DefinizioneTabella& t : TabelleArchivio()) {
        const QString procedura = QString::fromLatin1(t.procedura);
        if (archivio.IsOpen()) {
            for (const QString& p : CreaOCompletaTabella(archivio, t).passiFalliti)
                Fallito(p);
        } else {
            // The archive could not be opened: the procedure is skipped, but
            // the one of TabellaDocumenti, which goes on without it.
            Fallito(QStringLiteral("%1: archivio non aperto").arg(procedura));
            if (!t.ignoraAperturaFallita)
                continue;
        }
        riga_(QString::fromUtf8(t.rigaAvanzamento));
    }
}

QString CreazioneArchivio::VersioneRegistrata()
{
    try {
        db::Database d = db::Database::Open(PercorsoDatabase, db::OpenMode::ReadOnly);
        db::Recordset rs = d.OpenRecordset(QStringLiteral("select Versione from TabellaVersione order by Indice"));
        if (rs.Eof())
            return QString();
        const QVariant v = rs.Fields(0);
        return db::isNull(v) ? QString() : v.toString();
    } catch (const db::DbError&) {
        return VersioneDatabase;
    }
}

bool CreazioneArchivio::Esegui()
{
    falliti_.clear();
    bloccoSegnalato_ = false;

    // 1. The archive file; one that exists already is kept as it is. The
    // created archive stays open until the run ends, and the table
    // procedures work on it.
    db::Database archivio;
    const QString predefinito = PercorsoDatabasePredefinito();
    SuArchivio(
        QStringLiteral("Creazione Archivio"),
        [&] {
            try {
                archivio = db::Database::Create(PercorsoDatabase);
            } catch (const db::DbError& e) {
                if (e.number() != db::err::DatabaseExists)
                    throw;
            }
        },
        PercorsoDatabase, predefinito);

    // 2. Every table, on one connection: opened here when the archive existed.
    if (!archivio.IsOpen())
        SuArchivio(
            QStringLiteral("Apertura Archivio"), [&] { archivio = db::Database::Open(PercorsoDatabase); },
            PercorsoDatabase, predefinito);
    ProcedureTabelle(archivio);

    // 3.-6. Repairs and default rows (the system component of the original
    // platform has nothing to install here).
    if (!ValorizzaCampiNulli())
        Fallito(QStringLiteral("ValorizzaCampiNulli"));
    if (!ReimpostaIndiceClienteGenerico())
        Fallito(QStringLiteral("ReimpostaIndiceClienteGenerico"));
    if (!CreaArticoliSpiaggia())
        Fallito(QStringLiteral("CreaArticoliSpiaggia"));

    // 7. The migrations the archive's recorded version calls for: a second run
    // on an archive already stamped with the program's version runs none.
    const QString versione = VersioneRegistrata();
    for (const QString& m : MigrazioniDaEseguire(versione))
        if (!EseguiMigrazione(m))
            Fallito(QStringLiteral("Migrazione %1").arg(m));

    // 8.
    riga_(QStringLiteral("COMANDO ESEGUITO"));

    // 9.
    CreazioneArchivioLog();

    archivio.Close();
    return falliti_.isEmpty();
}

bool CreazioneArchivio::CreazioneArchivioLog()
{
    const int falliti = falliti_.size();
    const QString predefinito = PercorsoDatabaseLogPredefinito();
    const QString password = PasswordArchivioLog();

    // 1. Created when missing; the creation handle is closed at once, so that
    // the table procedure can open the archive exclusively.
    SuArchivio(
        QStringLiteral("Creazione Archivio Log"),
        [&] {
            try {
                db::Database d = db::Database::Create(PercorsoDatabaseLog, password);
                d.Close();
            } catch (const db::DbError& e) {
                if (e.number() != db::err::DatabaseExists)
                    throw;
            }
        },
        PercorsoDatabaseLog, predefinito);

    // 2. Its table.
    EsitoTabella esito;
    const DefinizioneTabella& t = TabellaLogUtentiDef();
    if (SuArchivio(
            QString::fromLatin1(t.procedura),
            [&] { esito = EseguiProceduraTabella(t, PercorsoDatabaseLog, db::OpenMode::Exclusive, password); },
            PercorsoDatabaseLog, predefinito)) {
        for (const QString& p : esito.passiFalliti)
            Fallito(p);
        riga_(QString::fromUtf8(t.rigaAvanzamento));
    }
    return falliti_.size() == falliti;
}

}  // namespace archive
