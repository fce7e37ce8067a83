#include "startup/PassiArchivio.h"

#include "archive/F_CreazioneDB.h"
#include "archive/ServiziProgramma.h"
#include "archive/VersioneArchivio.h"
#include "core/Globali.h"

namespace startup {
namespace {

void VersoArchivio()
{
    archive::PercorsoDatabase = core::PercorsoDatabase;
    archive::PercorsoDatabaseLog = core::PercorsoDatabaseLog;
}

void DaArchivio()
{
    core::PercorsoDatabase = archive::PercorsoDatabase;
    core::PercorsoDatabaseLog = archive::PercorsoDatabaseLog;
    core::VersioneDatabase = archive::VersioneDatabase;
    core::AggiornamentoEseguito = archive::AggiornamentoEseguito;
    core::DatabasePiuRecente = archive::DatabasePiuRecente;
    core::MessaggioErroreDatabase = archive::MessaggioErroreDatabase;
}

}  // namespace

bool CreaArchivio()
{
    VersoArchivio();
    const bool ok = archive::CreaDB_Click();
    DaArchivio();
    return ok;
}

void ControllaVersione(const QString& versioneProgramma)
{
    VersoArchivio();
    archive::AggiornamentoEseguito = core::AggiornamentoEseguito;
    archive::ControllaVersioneDatabase(versioneProgramma);
    DaArchivio();
}

}  // namespace startup
