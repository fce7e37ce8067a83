#pragma once
// Compaction of the archive in place, safe against every failure: the
// compacted copy is written beside the archive while the archive is held
// exclusively, checked, and then put in the archive's place by one atomic
// rename. Until that rename the archive is untouched; after it the archive is
// the checked copy. Nobody can open the archive meanwhile.

#include <QString>

namespace core {
class LavoroInCorso;
}

namespace startup {

struct EsitoCompattazione {
    int numero = 0;        // 0: done; else the engine's error number (3196 in use)
    QString descrizione;   // the engine's description of the failure
    bool riuscita() const { return numero == 0; }
};

// The name of the compacted copy, in the archive's folder.
inline const QString NomeCopiaCompattata = QStringLiteral("compatto.mdb");

// lavoro, when given, is told how far the copy is and what is being done (from
// the thread the compaction runs on: see core::LavoroInCorso::InDisparte).
EsitoCompattazione CompattaArchivio(const QString& percorso, core::LavoroInCorso* lavoro = nullptr);

}  // namespace startup
