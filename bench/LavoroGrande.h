#pragma once
// The working copy of the large establishment's archive (ArchivioGrande.h)
// that a benchmark program runs on, made as a desk starts on it: the program
// pointed at it, errors given up at once, the version check at start, and
// the connection the main window holds from the login on.
#include "ArchivioBench.h"
#include "ArchivioGrande.h"

#include "archive/VersioneArchivio.h"
#include "core/Archivio.h"
#include "core/Globali.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace grande {

// The arguments of a large establishment's benchmark: --stagioni=N (1 to 10)
// into stagioni, those that nostro takes, and the rest, for the benchmark
// library, returned with the program's name first.
inline std::vector<char*> Argomenti(int argc, char** argv, int& stagioni,
                                    const std::function<bool(const char*)>& nostro = {})
{
    std::vector<char*> resto;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--stagioni=", 11) == 0)
            stagioni = qBound(1, std::atoi(argv[i] + 11), 10);
        else if (!(i > 0 && nostro && nostro(argv[i])))
            resto.push_back(argv[i]);
    }
    return resto;
}

struct Lavoro {
    QString cartella;  // the folder of the copy, removed at the end
    QString archivio;
};

// ONDARIS_GRANDE_RIUSA=1: the working copy of the last such run is used
// again; otherwise each run has a copy of its own.
inline Lavoro PreparaLavoro(int stagioni)
{
    const QString kept = Archivio(stagioni);
    const bool tenuta = qEnvironmentVariableIsSet("ONDARIS_GRANDE_RIUSA");
    Lavoro l;
    l.cartella = QFileInfo(kept).absolutePath()
                 + (tenuta ? QStringLiteral("/lavoro-%1").arg(stagioni)
                           : QStringLiteral("/lavoro-%1-%2").arg(stagioni).arg(QCoreApplication::applicationPid()));
    l.archivio = l.cartella + QStringLiteral("/Archivio.mdb");
    const bool riusa = tenuta && QFileInfo::exists(l.archivio);
    if (!riusa) {
        QDir(l.cartella).removeRecursively();
        QDir().mkpath(l.cartella);
    }
    if (!riusa && !QFile::copy(kept, l.archivio)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(kept));
        std::exit(1);
    }
    Apri(l.archivio);
    core::PercorsoDatabaseLog = l.cartella + QStringLiteral("/ArchivioLogUtenti.mdb");
    SilenziaErroriBench();
    // The start of the program: the version check, which completes what an
    // archive of this version lacks (the indexes declared since it was made).
    QElapsedTimer avvio;
    avvio.start();
    archive::ControllaVersioneDatabase(core::VersioneProgramma);
    std::fprintf(stderr, "Version check at start: %.1f s\n", avvio.elapsed() / 1000.0);
    // On a desk the main window holds its connection from the login on,
    // whichever action is measured first.
    core::ApriConnessioneArchivio();
    return l;
}

// The working copy removed, unless it is kept for the next run.
inline void RimuoviLavoro(const Lavoro& l)
{
    if (!qEnvironmentVariableIsSet("ONDARIS_GRANDE_RIUSA"))
        QDir(l.cartella).removeRecursively();
}

// Unloads a window and deletes it, as the desk's event loop does once the
// window is closed: a benchmark repeating an action on a new window does not
// keep every window before it (and all it held) alive.
template <class Finestra>
void Chiudi(Finestra& f)
{
    f.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace grande
