/*
 * Keeps, per dialog name, the folder last chosen, in a map that lives as long as the process. The
 * two Ricorda functions write it, a file choice going through its folder, and
 * CartellaInizialeDialogo reads it.
 */
#include "core/CartelleDialoghi.h"

#include "platform/system/Folders.h"
#include "platform/system/Paths.h"

#include <QDir>
#include <QFileInfo>

#include <map>

namespace core {

namespace {

std::map<QString, QString>& Scelte()
{
    static std::map<QString, QString> scelte;
    return scelte;
}

}  // namespace

QString CartellaInizialeDialogo(const QString& dialogo)
{
    // The folder is looked up on disk at each call: one removed since then gives way to the
    // documents folder.
    if (const auto it = Scelte().find(dialogo); it != Scelte().end() && QFileInfo(it->second).isDir())
        return it->second;
    return sys::DocumentsFolder();
}

void RicordaFileDialogo(const QString& dialogo, const QString& file)
{
    if (file.trimmed().isEmpty())
        return;
    const QString locale = sys::MapWindowsPath(file);
    if (locale.isEmpty())
        return;
    RicordaCartellaDialogo(dialogo, QFileInfo(locale).absolutePath());
}

void RicordaCartellaDialogo(const QString& dialogo, const QString& cartella)
{
    if (cartella.trimmed().isEmpty())
        return;
    const QString locale = sys::MapWindowsPath(cartella);
    if (locale.isEmpty())
        return;
    QString pulita = QDir::cleanPath(locale);
    Scelte()[dialogo] = pulita;
}

void DimenticaCartelleDialoghi() { Scelte().clear(); }

}  // namespace core
