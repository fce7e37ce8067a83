// Creating or completing one table from its definition.
#include "archive/ProceduraTabella.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTabelle, "ondaris.archive.tabelle", QtInfoMsg)

namespace archive {
namespace {

// What the archive already holds, or a state of old rows the schema keeps:
// the step is skipped and the table stays as it is.
bool GiaPresente(int numero)
{
    switch (numero) {
    case db::err::TableExists:
    case db::err::FieldExists:
    case db::err::IndexExists:
    case db::err::PrimaryExists:   // a second primary index
    case db::err::DuplicateKey:    // a unique index over repeated values
    case db::err::PrimaryNull:     // a primary index over missing values
        return true;
    default:
        return false;
    }
}

class Passi {
public:
    Passi(const DefinizioneTabella& t, EsitoTabella& esito) : t_(t), esito_(esito) {}

    template <typename F>
    void operator()(const char* oggetto, bool indice, F&& passo)
    {
        try {
            passo();
        } catch (const db::DbError& e) {
            // An index naming a field the table lacks (an old table without
            // Indice) is left out like one that exists.
            const bool atteso = GiaPresente(e.number()) || (indice && e.number() == db::err::ItemNotFound);
            const QString riga = QStringLiteral("%1.%2: %3 %4")
                                     .arg(QLatin1String(t_.nome), QLatin1String(oggetto))
                                     .arg(e.number())
                                     .arg(e.description());
            if (atteso) {
                qCDebug(lcTabelle).noquote() << "skipped" << riga;
            } else {
                qCWarning(lcTabelle).noquote() << "failed" << riga;
                esito_.passiFalliti << riga;
            }
        } catch (const std::exception& e) {
            const QString riga = QStringLiteral("%1.%2: %3")
                                     .arg(QLatin1String(t_.nome), QLatin1String(oggetto), QString::fromLocal8Bit(e.what()));
            qCWarning(lcTabelle).noquote() << "failed" << riga;
            esito_.passiFalliti << riga;
        }
    }

private:
    const DefinizioneTabella& t_;
    EsitoTabella& esito_;
};

// Begins the table's transaction; false when it could not be begun.
bool Inizia(Passi& passo, db::Database& d)
{
    bool iniziata = false;
    passo("(inizio)", false, [&] {
        d.BeginTrans();
        iniziata = true;
    });
    return iniziata;
}

// Commits the table's transaction when asked to, and rolls it back when it
// was not asked or the commit failed.
void Concludi(Passi& passo, db::Database& d, bool conferma)
{
    bool confermata = false;
    if (conferma)
        passo("(conferma)", false, [&] {
            d.CommitTrans();
            confermata = true;
        });
    if (!confermata) {
        try {
            d.Rollback();
        } catch (const std::exception&) {
        }
    }
}

}  // namespace

EsitoTabella CreaOCompletaTabella(db::Database& d, const DefinizioneTabella& t, bool secondariDopo)
{
    EsitoTabella esito;
    Passi passo(t, esito);
    const QString nome = QString::fromLatin1(t.nome);

    // One transaction per table: a table is brought to its schema as a whole
    // or left as it was, and the many field appends cost one write.
    const bool inTransazione = Inizia(passo, d);

    // A new table is made with all its fields at once; an existing one gets
    // each field it lacks appended at its end.
    bool esiste = true;
    passo("(tabella)", false, [&] { esiste = d.TableExists(nome); });
    bool creata = esiste;
    if (!esiste) {
        std::vector<db::FieldDef> campi;
        for (const DefinizioneCampo& c : t.campi)
            campi.push_back(ComeFieldDef(c));
        passo(t.campi.front().nome, false, [&] {
            d.CreateTable(nome, campi);
            creata = true;
        });
    } else {
        for (const DefinizioneCampo& c : t.campi.subspan(1))
            passo(c.nome, false, [&] { d.AppendField(nome, ComeFieldDef(c)); });
    }
    if (creata)
        for (const DefinizioneIndice& i : t.indici) {
            if (esiste && secondariDopo && !i.primario && !i.univoco)
                continue;
            passo(i.nome, true, [&] { d.AppendIndex(nome, ComeIndexDef(i)); });
        }

    if (inTransazione)
        Concludi(passo, d, true);
    return esito;
}

std::vector<const DefinizioneIndice*> IndiciMancantiOErrore(const db::Database& d, const DefinizioneTabella& t)
{
    std::vector<const DefinizioneIndice*> mancanti;
    const QString nome = QString::fromLatin1(t.nome);
    if (!d.TableExists(nome))
        return mancanti;
    const db::TableDef def = d.GetTableDef(nome);
    for (const DefinizioneIndice& i : t.indici) {
        // What the file holds counts, not what the catalogue lists: a primary
        // or unique index the catalogue lists but the file lacks (dropped by
        // another tool, lost by a reloaded dump) is made again too, unless
        // its rows refuse it.
        const db::IndexDef* elencato = def.index(QString::fromLatin1(i.nome));
        if (elencato ? elencato->inFile : (i.primario || i.univoco))
            continue;
        bool campi = true;
        for (const QString& c : db::splitFieldList(QString::fromLatin1(i.campi)))
            campi = campi && def.field(c);
        if (campi)
            mancanti.push_back(&i);
    }
    return mancanti;
}

std::vector<const DefinizioneIndice*> IndiciMancanti(const db::Database& d, const DefinizioneTabella& t)
{
    try {
        return IndiciMancantiOErrore(d, t);
    } catch (const std::exception& e) {
        qCWarning(lcTabelle).noquote() << t.nome << "indexes not read:" << e.what();
        return {};
    }
}

EsitoTabella AggiungiIndiciMancanti(db::Database& d, const DefinizioneTabella& t)
{
    EsitoTabella esito;
    const std::vector<const DefinizioneIndice*> mancanti = IndiciMancanti(d, t);
    if (mancanti.empty())
        return esito;
    Passi passo(t, esito);
    const QString nome = QString::fromLatin1(t.nome);
    const bool inTransazione = Inizia(passo, d);
    if (!inTransazione)
        return esito;
    for (const DefinizioneIndice* i : mancanti)
        passo(i->nome, true, [&] { d.AppendIndex(nome, ComeIndexDef(*i)); });
    Concludi(passo, d, esito.ok());
    return esito;
}

EsitoTabella EseguiProceduraTabella(const DefinizioneTabella& t, const QString& percorso,
                                    db::OpenMode modo, const QString& password)
{
    db::Database d = db::Database::Open(percorso, modo, password);
    EsitoTabella esito = CreaOCompletaTabella(d, t);
    try {
        d.Close();
    } catch (const std::exception&) {
    }
    return esito;
}

}  // namespace archive
