#pragma once
// The archive's schema as data: every table with its fields in order (type,
// size, zero-length flag), its indexes, the name of its table procedure and
// the progress line that procedure writes. The creation run walks this list.

#include "platform/db/Database.h"

#include <QString>

#include <span>
#include <vector>

namespace archive {

struct DefinizioneCampo {
    const char* nome;
    db::FieldType tipo;
    int dimensione;      // Text: characters; 0 = the engine's default
    bool lunghezzaZero;  // Text/Memo: the empty text is accepted
    // The field whose search key it holds (db::SearchKeyDef), or nullptr.
    const char* chiaveDi = nullptr;
};

struct DefinizioneIndice {
    const char* nome;
    const char* campi;   // "a;b;c"
    bool primario;
    bool univoco;
};

struct DefinizioneTabella {
    const char* nome;
    const char* procedura;        // name of the table procedure
    const char* rigaAvanzamento;  // progress line written at its end
    std::span<const DefinizioneCampo> campi;  // the first one creates the table
    std::span<const DefinizioneIndice> indici;
    bool ignoraAperturaFallita;   // a failure to open is skipped like any later step
};

// The 29 tables of Archivio.mdb, in the order of the creation run.
std::span<const DefinizioneTabella> TabelleArchivio();
// The one table of the user-log archive.
const DefinizioneTabella& TabellaLogUtentiDef();
// A table of Archivio.mdb by name (case-insensitive); nullptr when unknown.
const DefinizioneTabella* TrovaTabella(const QString& nome);

// The definition as the database layer reads it back.
db::FieldDef ComeFieldDef(const DefinizioneCampo& c);
db::IndexDef ComeIndexDef(const DefinizioneIndice& i);
db::TableDef ComeTableDef(const DefinizioneTabella& t);
// The search keys of the archive's names, as the database layer keeps them.
std::vector<db::SearchKeyDef> ChiaviRicerca();

}  // namespace archive
