/*
 * Writes a list of values to a text file, one trimmed value a line. RigheEsportazione picks the
 * lines, and ScriviEsportazione encodes them and reports their number or the error.
 */
#include "customers/Esportazioni.h"

#include <QSaveFile>
#include <QStringEncoder>

namespace customers {

QStringList RigheEsportazione(const QStringList& valori)
{
    QStringList righe;
    for (const QString& v : valori) {
        const QString t = v.trimmed();
        if (!t.isEmpty())
            righe << t;
    }
    return righe;
}

EsitoEsportazione ScriviEsportazione(const QString& percorso, const QStringList& valori)
{
    EsitoEsportazione esito;
    const QStringList righe = RigheEsportazione(valori);
    QStringEncoder ansi("windows-1252");
    QByteArray testo;
    for (const QString& r : righe) {
        // Latin-1 stands in when Qt offers no windows-1252 encoder.
        testo += ansi.isValid() ? QByteArray(ansi(r)) : r.toLatin1();
        testo += "\r\n";
    }
    QSaveFile file(percorso);
    // The calls must run in this order; a failure before commit leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size() || !file.commit()) {
        esito.descrizione = file.errorString();
        return esito;
    }
    esito.riuscita = true;
    esito.righe = static_cast<int>(righe.size());
    return esito;
}

}  // namespace customers
