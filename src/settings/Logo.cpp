/*
 * Moves a file into a binary field and out again through fixed work files in the program folder.
 * Both directions cut the length in the same way, so offsets follow from the remainder and the
 * piece number.
 */
#include "settings/Logo.h"

#include "platform/db/Database.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "platform/ui/Runtime.h"

#include <QFile>

namespace settings {

QString FileLogoDaSalvare() { return sys::JoinPath(sys::ProgramFolder(), QStringLiteral("tmp.bin")); }
QString FileLogoLetto() { return sys::JoinPath(sys::ProgramFolder(), QStringLiteral("img_temp.bin")); }
QString FileNessunLogo() { return sys::JoinPath(sys::ProgramFolder(), QStringLiteral("Nessun logo.bmp")); }

void SalvaFileInCampo(db::Recordset& rs, const QString& campo, const QString& file, const QString& modo)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(53, QStringLiteral("Impossibile trovare il file"));
    const qint64 lunghezza = f.size();
    // A file of 5000 bytes gives a remainder of 904 and 2 whole pieces: 904 + 2 * 2048 = 5000.
    const qint64 resto = lunghezza % PezzoCopia;
    const qint64 pezzi = lunghezza / PezzoCopia;
    const QString m = modo.toUpper();
    if (m == QLatin1String("ADDNEW"))
        rs.AddNew();
    else if (m == QLatin1String("EDIT"))
        rs.Edit();
    if (resto > 0)
        rs.AppendChunk(campo, f.read(resto));
    for (qint64 i = 0; i < pezzi; ++i) {
        rs.AppendChunk(campo, f.read(PezzoCopia));
        // Window events can run here with the row still in edit, so their handlers must not move
        // or close `rs`.
        ui::DoEvents();
    }
    if (m == QLatin1String("ADDNEW") || m == QLatin1String("EDIT"))
        rs.Update();
}

QString LeggiFileDaCampo(db::Recordset& rs, const QString& campo)
{
    if (rs.Eof() || rs.Bof() || db::isNull(rs.Fields(campo)))
        return {};
    const qint64 dimensione = rs.FieldSize(campo);
    if (dimensione <= 0)
        return {};
    QFile f(FileLogoLetto());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    const qint64 resto = dimensione % PezzoCopia;
    const qint64 pezzi = dimensione / PezzoCopia;
    f.write(rs.GetChunk(campo, 0, resto));
    for (qint64 i = 0; i < pezzi; ++i) {
        // With 5000 bytes the pieces start at 904 and 2952, and the last one ends at 5000.
        f.write(rs.GetChunk(campo, resto + i * PezzoCopia, PezzoCopia));
        ui::DoEvents();
    }
    // Closed before the path is returned, so that the buffered bytes are in the file when the
    // caller opens it.
    f.close();
    return f.fileName();
}

}  // namespace settings
