#pragma once
// The table procedure, one for every table: creates the table with its first
// field, or completes an existing one with the fields it lacks (appended at its
// end, in the listed order) and the indexes it lacks. What exists is never
// changed: a field keeps its type and size, an index its fields and flags.

#include "archive/Schema.h"

#include <QStringList>

#include <vector>

namespace archive {

struct EsitoTabella {
    // Steps skipped for a reason other than what the archive already holds
    // (a lock, a refusal of the engine): "Tabella.Campo: numero descrizione".
    QStringList passiFalliti;
    bool ok() const { return passiFalliti.isEmpty(); }
};

// On an open database. Never throws. With secondariDopo, an existing table's
// missing indexes that are neither primary nor unique are left out, for the
// caller to add afterwards one by one (see CompletamentoIndici.h): on a large
// table they would hold the archive for every desk for as long as they all take.
EsitoTabella CreaOCompletaTabella(db::Database& d, const DefinizioneTabella& t, bool secondariDopo = false);

// The indexes of the definition that the table's file lacks, over fields the
// table has: those the catalogue does not list and that its rows cannot
// refuse (neither primary nor unique), and any the catalogue lists that the
// file does not hold. Empty when the table is missing. Never throws.
std::vector<const DefinizioneIndice*> IndiciMancanti(const db::Database& d, const DefinizioneTabella& t);
// The same, but a failure to read the table (the archive busy) throws the engine's error.
std::vector<const DefinizioneIndice*> IndiciMancantiOErrore(const db::Database& d, const DefinizioneTabella& t);

// Adds those indexes, in one transaction, and nothing else. Never throws.
EsitoTabella AggiungiIndiciMancanti(db::Database& d, const DefinizioneTabella& t);

// The whole procedure: opens the archive at percorso, creates or completes the
// table and closes the archive. A failure to open throws the engine's error
// (db::DbError) to the caller, which decides; nothing is changed then.
EsitoTabella EseguiProceduraTabella(const DefinizioneTabella& t, const QString& percorso,
                                    db::OpenMode modo = db::OpenMode::Shared,
                                    const QString& password = {});

}  // namespace archive
