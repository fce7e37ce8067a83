/*
 * Forwards both archive steps to the archive namespace and adds no checks of its own.
 */
#include "startup/PassiArchivio.h"

#include "archive/F_CreazioneDB.h"
#include "archive/VersioneArchivio.h"

namespace startup {

bool CreaArchivio()
{
    return archive::CreaDB_Click();
}

void ControllaVersione(const QString& versioneProgramma)
{
    archive::ControllaVersioneDatabase(versioneProgramma);
}

}  // namespace startup
