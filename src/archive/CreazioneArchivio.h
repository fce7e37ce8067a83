#pragma once
// The creation and upgrade run of the archive: creates Archivio.mdb when it is
// missing, brings every table to its schema, repairs values left empty, adds
// the default rows, runs the migrations the archive's recorded version calls
// for and creates or completes the user-log archive. Every run repeats the
// whole sequence, what exists is kept; an upgrade cut short goes on after the
// last step it recorded as done. A missing archive is built under a temporary
// name in its folder and takes its name once complete.

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace archive {

// The documents folder followed by "Archivi Ondaris/Archivio.mdb".
QString PercorsoDatabasePredefinito();
// The documents folder followed by "Archivi Ondaris/ArchivioLogUtenti.mdb".
QString PercorsoDatabaseLogPredefinito();
// The program's own settings file: Ondaris.ini in its per-user configuration folder.
QString FileImpostazioni();
// The user-log archive's password: key "Password" of section
// "ArchivioLogUtenti" of the settings file, with its default when unset.
QString PasswordArchivioLog();

class CreazioneArchivio {
public:
    using ScriviRiga = std::function<void(const QString&)>;
    // riga receives each step's progress line, and "COMANDO ESEGUITO" at the end.
    explicit CreazioneArchivio(ScriviRiga riga);

    // The whole run; true when every step completed. Reads core::PercorsoDatabase,
    // which becomes the default path when its folder is not valid.
    bool Esegui();
    // The user-log archive alone: created when missing, its table completed.
    bool CreazioneArchivioLog();

    // What did not complete, one line per step, for the diagnostic log.
    const QStringList& PassiFalliti() const { return falliti_; }

    // The version whose migrations this run selects: the one recorded in the
    // archive now ("" when none), core::VersioneDatabase when it cannot be read.
    static QString VersioneRegistrata();

private:
    bool SuArchivio(const QString& passo, const std::function<void()>& istruzione, QString& percorso,
                    const QString& predefinito);
    void Fallito(const QString& passo);
    void SegnalaBlocco();
    void PassoDati(const QString& nome, const std::function<bool()>& passo);
    void ProcedureTabelle(db::Database& archivio);

    ScriviRiga riga_;
    QStringList falliti_;
    bool bloccoSegnalato_ = false;
    bool archivioAperto_ = false;
};

}  // namespace archive
