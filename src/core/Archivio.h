#pragma once
// The archive file itself: special folders, the opening check, the held
// read-only connection and the in-use check.

#include "core/Errori.h"

#include <QString>

#include <optional>

class QWidget;

namespace core {

// The local file of an archive path as the program writes it ("\" or "/"
// separators, the Windows places of Paths.h): what the database layer opens.
QString FileArchivio(const QString& percorso);

// "CartellaDocumenti", "CartellaProgrammi" or "Desktop" (exactly): the
// folder's full path without a trailing separator, "" when the system gives
// none. Any other name raises error 13.
QString PercorsoCartellaSpeciale(QWidget* finestra, const QString& nome);

// "" when the archive at `percorso` can be opened, else the message.
QString VerificaAperturaArchivio(const QString& percorso);

// The read-only connection held while the main window is open; failures
// are ignored.
void ApriConnessioneArchivio();
void ChiudiConnessioneArchivio();
db::Database& ConnessioneArchivio();

// The connection of a look-up that only reads: the operation's under way on
// the archive at PercorsoDatabase (as Archivio::Apri), else the read-only
// connection held on it, else one of its own, closed by Chiudi.
class ArchivioLettura {
public:
    ArchivioLettura();
    db::Database& operator*() const { return *db_; }
    db::Database* operator->() const { return db_; }
    void Chiudi();

private:
    std::optional<Archivio> proprio_;
    db::Database* db_ = nullptr;
};

// Whether a file exists (files and folders; wildcards in the last part).
bool EsisteFile(const QString& percorso);
// -999 missing, -1 held open by some handle (in use), 0 free.
int StatoFile(const QString& percorso);
bool FileInUso(const QString& percorso);

}  // namespace core
