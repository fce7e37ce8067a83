#pragma once
// What the benchmarks share: a new archive with every table in a temporary
// folder, made the program's archive, and an error routine that asks nothing.
#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"

#include <QApplication>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

// The folder lives until the benchmark program deletes it.
inline db::Database NuovoArchivioBench(QTemporaryDir*& cartella)
{
    cartella = new QTemporaryDir();
    core::PercorsoDatabase = cartella->filePath(QStringLiteral("Archivio.mdb"));
    db::Database d = db::Database::Create(core::PercorsoDatabase);
    for (const archive::DefinizioneTabella& t : archive::TabelleArchivio())
        archive::CreaOCompletaTabella(d, t);
    return d;
}

// A refused step is given up at once, without messages or pauses.
inline void SilenziaErroriBench()
{
    core::AmbienteErrori a;
    a.eseguiMessaggi = [] {};
    a.mostraAttendere = [] {};
    a.attendi = [](double) {};
    a.chiediRipetizione = [](int, const QString&) { return false; };
    a.avvisaInterruzione = [] {};
    a.avvisaAnnullamento = [](const QString&) {};
    core::ImpostaAmbienteErrori(a);
}

// The run of a benchmark program whose benchmarks open windows: headless Qt,
// the archive prepared once, every benchmark asked for, then the windows and
// the folder gone.
inline int EseguiBenchFinestre(int argc, char** argv, void (*prepara)(), QTemporaryDir*& cartella)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    prepara();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::Forms::UnloadAll();
    delete cartella;
    cartella = nullptr;
    return 0;
}
