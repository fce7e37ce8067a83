// The creation and upgrade run.
#include "archive/CreazioneArchivio.h"

#include "archive/CompletamentoIndici.h"
#include "archive/Migrazioni.h"
#include "archive/ChiaviRicerca.h"
#include "archive/ProceduraTabella.h"
#include "archive/Istruzioni.h"
#include "archive/Riparazioni.h"
#include "platform/ui/Dialogs.h"
#include "platform/system/Folders.h"
#include "platform/system/Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCreazione, "ondaris.archive", QtInfoMsg)

namespace archive {
namespace {

QString CartellaArchivi()
{
    return core::PercorsoCartellaSpeciale(nullptr, QStringLiteral("CartellaDocumenti")) + QStringLiteral("/Archivi Ondaris");
}

// Whether another user holds the archive for writing at this moment.
bool ArchivioBloccato()
{
    try {
        db::Database d = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
        d.BeginTrans();
        d.Rollback();
        return false;
    } catch (const db::DbError& e) {
        return ErroreOccupato(e.number());
    }
}

// A new archive is made under this name beside the one it is for, and takes
// its name only once complete: a run cut short leaves no archive there.
QString NomeProvvisorio(const QString& file)
{
    return file + QStringLiteral(".creazione");
}

// What a run cut short left of a new archive.
void RimuoviProvvisorio(const QString& provvisorio)
{
    for (const char* coda : {"", "-journal", ".lck"})
        QFile::remove(provvisorio + QLatin1String(coda));
}

// The archive at "percorso" when it is missing: made under its temporary
// name, whose path is returned (empty when the archive is there already).
QString CreaProvvisorio(const QString& percorso, db::Database& creato, const QString& password = {})
{
    const QString file = core::FileArchivio(percorso);
    if (file.trimmed().isEmpty())
        throw db::DbError(db::err::InvalidPath, db::errorDescription(db::err::InvalidPath));
    if (QFileInfo::exists(file))
        return {};
    const QString nuovo = NomeProvvisorio(file);
    RimuoviProvvisorio(nuovo);
    creato = db::Database::Create(nuovo, password);
    return nuovo;
}

// The complete new archive takes its name; false (and nothing left behind)
// when another program made an archive there meanwhile or the rename failed.
bool DaiNome(const QString& provvisorio, const QString& file)
{
    QFile::remove(provvisorio + QStringLiteral(".lck"));
    if (QFile::rename(provvisorio, file))
        return true;
    RimuoviProvvisorio(provvisorio);
    return false;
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
                bool ripeti = false;
                try {
                    ripeti = core::GestioneErrore(e.number(), e.description());
                } catch (const core::OperazioneInterrotta&) {
                }
                if (ripeti)
                    continue;
                SegnalaBlocco();
            }
            Fallito(QStringLiteral("%1: %2 %3").arg(passo).arg(e.number()).arg(e.description()));
            return false;
        }
    }
}

// A lock held past the error routine's retries: the user is told once, and
// the data steps that follow are not tried in this run.
void CreazioneArchivio::SegnalaBlocco()
{
    if (bloccoSegnalato_)
        return;
    bloccoSegnalato_ = true;
    ui::MsgBox(QStringLiteral("Attenzione, l'archivio è bloccato da un altro utente: la creazione / aggiornamento "
                              "dell'archivio non è stata completata. Ripetere l'operazione più tardi."),
               ui::vbOKOnly + ui::vbCritical);
}

void CreazioneArchivio::PassoDati(const QString& nome, const std::function<bool()>& passo)
{
    if (!archivioAperto_) {
        Fallito(nome + QStringLiteral(": non eseguito, archivio non aperto"));
        return;
    }
    if (bloccoSegnalato_) {
        Fallito(nome + QStringLiteral(": non eseguito, archivio bloccato"));
        return;
    }
    try {
        if (passo())
            return;
    } catch (const core::OperazioneInterrotta&) {
        // The error routine's way out of a run of failures: its message is shown.
    }
    Fallito(nome);
    if (ArchivioBloccato())
        SegnalaBlocco();
}

void CreazioneArchivio::ProcedureTabelle(db::Database& archivio)
{
    for (const DefinizioneTabella& t : TabelleArchivio()) {
        const QString procedura = QString::fromLatin1(t.procedura);
        if (archivio.IsOpen()) {
            for (const QString& p : CreaOCompletaTabella(archivio, t, true).passiFalliti)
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
        db::Database d = db::Database::Open(core::FileArchivio(core::PercorsoDatabase), db::OpenMode::ReadOnly);
        db::Recordset rs = d.OpenRecordset(QStringLiteral("select Versione from TabellaVersione order by Indice"));
        if (rs.Eof())
            return QString();
        const QVariant v = rs.Fields(0);
        return db::isNull(v) ? QString() : v.toString();
    } catch (const db::DbError&) {
        return core::VersioneDatabase;
    }
}

bool CreazioneArchivio::Esegui()
{
    falliti_.clear();
    bloccoSegnalato_ = false;

    // 1. The archive file; one that exists already is kept as it is. The
    // created archive stays open until the run ends, and the table
    // procedures work on it.
    // A missing archive is made under a temporary name and the whole run
    // works on that; it takes its name at the end.
    db::Database archivio;
    const QString predefinito = PercorsoDatabasePredefinito();
    QString provvisorio;
    SuArchivio(
        QStringLiteral("Creazione Archivio"),
        [&] { provvisorio = CreaProvvisorio(core::PercorsoDatabase, archivio); },
        core::PercorsoDatabase, predefinito);
    const QString percorsoArchivio = core::PercorsoDatabase;
    struct Ripristino {
        QString percorso;
        ~Ripristino() { core::PercorsoDatabase = percorso; }
    } ripristino{percorsoArchivio};
    if (!provvisorio.isEmpty())
        core::PercorsoDatabase = provvisorio;

    // 2. Every table, on one connection: opened here when the archive existed.
    if (!archivio.IsOpen())
        SuArchivio(
            QStringLiteral("Apertura Archivio"), [&] { archivio = db::Database::Open(core::FileArchivio(core::PercorsoDatabase)); },
            core::PercorsoDatabase, predefinito);
    ProcedureTabelle(archivio);
    // Without an archive the data steps have nothing to work on.
    archivioAperto_ = archivio.IsOpen();
    // The indexes an existing table lacks, one by one while the other desks
    // go on; what the archive does not allow now is finished in the background.
    if (archivioAperto_ && provvisorio.isEmpty()) {
        // The names' keys first: the index pass then makes their indexes.
        PassoDati(QStringLiteral("AllineaChiaviRicerca"), &AllineaChiaviRicerca);
        PassoDati(QStringLiteral("AnnoScontriniIngressi"), &AnnoScontriniIngressi);
        CompletaIndiciArchivio(core::FileArchivio(core::PercorsoDatabase));
    }

    // 3.-6. Repairs and default rows. The report control's component that
    // older installations registered here is not used by the program: nothing
    // is installed.
    // An upgrade cut short after them does not repeat them. A new archive,
    // under its temporary name, needs no such record: cut short, it is not there.
    const bool nuovo = !provvisorio.isEmpty();
    const QStringList migrazioni = MigrazioniDaEseguire(VersioneRegistrata());
    if (migrazioni.isEmpty() || nuovo || !archivioAperto_ || !AggiornamentoInCorso()) {
        PassoDati(QStringLiteral("ValorizzaCampiNulli"), &ValorizzaCampiNulli);
        PassoDati(QStringLiteral("ReimpostaIndiceClienteGenerico"), &ReimpostaIndiceClienteGenerico);
        PassoDati(QStringLiteral("CreaArticoliSpiaggia"), &CreaArticoliSpiaggia);
        if (!migrazioni.isEmpty() && !nuovo && falliti_.isEmpty())
            PassoDati(QStringLiteral("Inizio Migrazioni"), &IniziaAggiornamento);
    }

    // 7. The migrations the archive's recorded version calls for: a second run
    // on an archive already stamped with the program's version runs none.
    // Each one done is recorded, while every step so far completed, so that
    // a run cut short goes on from the next one and never repeats it; the
    // last one records the program's version.
    for (const QString& m : migrazioni) {
        PassoDati(QStringLiteral("Migrazione %1").arg(m), [&] { return EseguiMigrazione(m); });
        if (falliti_.isEmpty() && (!nuovo || m == migrazioni.last()))
            PassoDati(QStringLiteral("Registrazione Migrazione %1").arg(m), [&] { return RegistraMigrazioneEseguita(m); });
    }
    if (!migrazioni.isEmpty() && !falliti_.isEmpty() && archivioAperto_ && !bloccoSegnalato_)
        ChiudiAggiornamento();

    // 8.
    riga_(QStringLiteral("COMANDO ESEGUITO"));

    // 9.
    CreazioneArchivioLog();

    archivio.Close();
    if (!provvisorio.isEmpty()) {
        core::PercorsoDatabase = percorsoArchivio;
        if (!DaiNome(provvisorio, core::FileArchivio(percorsoArchivio)))
            Fallito(QStringLiteral("Creazione Archivio: %1 non creato").arg(percorsoArchivio));
    }
    return falliti_.isEmpty();
}

bool CreazioneArchivio::CreazioneArchivioLog()
{
    const int falliti = falliti_.size();
    const QString predefinito = PercorsoDatabaseLogPredefinito();
    const QString password = PasswordArchivioLog();

    // 1. Created when missing, under a temporary name until its table is
    // made; the creation handle is closed at once, so that the table
    // procedure can open the archive exclusively.
    QString provvisorio;
    SuArchivio(
        QStringLiteral("Creazione Archivio Log"),
        [&] {
            db::Database d;
            provvisorio = CreaProvvisorio(core::PercorsoDatabaseLog, d, password);
            d.Close();
        },
        core::PercorsoDatabaseLog, predefinito);

    // 2. Its table.
    EsitoTabella esito;
    const DefinizioneTabella& t = TabellaLogUtentiDef();
    if (SuArchivio(
            QString::fromLatin1(t.procedura),
            [&] {
                const QString file = provvisorio.isEmpty() ? core::FileArchivio(core::PercorsoDatabaseLog) : provvisorio;
                esito = EseguiProceduraTabella(t, file, db::OpenMode::Exclusive, password);
            },
            core::PercorsoDatabaseLog, predefinito)) {
        for (const QString& p : esito.passiFalliti)
            Fallito(p);
        riga_(QString::fromUtf8(t.rigaAvanzamento));
    }
    if (!provvisorio.isEmpty() && !DaiNome(provvisorio, core::FileArchivio(core::PercorsoDatabaseLog)))
        Fallito(QStringLiteral("Creazione Archivio Log: %1 non creato").arg(core::PercorsoDatabaseLog));
    return falliti_.size() == falliti;
}

}  // namespace archive
