// A throw-away archive at PercorsoDatabase holding the tables the core
// reads, created directly through the database layer.
#pragma once

#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace prova {

// Gives each test an archive of its own in a temporary folder, with empty tables and an error
// routine that shows nothing. Small helpers describe columns and keys, and crea turns the
// descriptions into tables. SetUp resets the globals, sets the path, installs the silent error
// callbacks and then creates the archive; TearDown puts the default callbacks and the globals
// back. Tests then fill and count rows through sql and conta, and read in the register what the
// error routine would have shown. A derived fixture that overrides SetUp or TearDown has to call
// the ones here.
inline db::FieldDef testo(const char* nome, int size = 250, bool zeroLength = true)
{
    return {QString::fromLatin1(nome), db::FieldType::Text, size, zeroLength};
}
// For columns that are not text: length and zero-length flag are left to the defaults of FieldDef.
inline db::FieldDef campo(const char* nome, db::FieldType tipo) { return {QString::fromLatin1(nome), tipo}; }

// The table is created with its first column and the others are appended in list order, so campi
// must hold at least one: front() on an empty vector is undefined.
inline void crea(db::Database& d, const char* tabella, std::vector<db::FieldDef> campi,
                 std::vector<db::IndexDef> indici = {})
{
    const QString t = QString::fromLatin1(tabella);
    d.CreateTable(t, campi.front());
    for (size_t i = 1; i < campi.size(); ++i)
        d.AppendField(t, campi[i]);
    // Indexes come last because the columns they name must already be there.
    for (const auto& x : indici)
        d.AppendIndex(t, x);
}

// A one-column key under the fixed name PrimaryKey, with both index flags set. Variabili does not
// use it, because its index has another name.
inline db::IndexDef chiave(const char* campo)
{
    return {QStringLiteral("PrimaryKey"), {QString::fromLatin1(campo)}, true, true};
}

// Records what the error routine would show and answers at once.
struct Registro {
    // Texts of the cancellation notices, in the order they came.
    QStringList annullamenti;
    // Times a retry was asked for; the answer given is no.
    int domande = 0;
    // Times the busy notice would have appeared.
    int avvisi = 0;
};

class Archivio : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the path is set, so that the path of the test is the value left
        // in force.
        core::AzzeraValoriGlobali();
        // A fatal failure here leaves SetUp at once, and the test framework then does not run the
        // test body.
        ASSERT_TRUE(dir.isValid());
        core::PercorsoDatabase = dir.filePath(QStringLiteral("Archivio.mdb"));
        core::AmbienteErrori a;
        a.eseguiMessaggi = [] {};
        a.mostraAttendere = [this] { ++registro.avvisi; };
        // No real pause, so tests that meet a busy archive do not slow down.
        a.attendi = [](double) {};
        // Counts the question and answers no, so that a failing operation ends instead of going
        // round again.
        a.chiediRipetizione = [this](int, const QString&) {
            ++registro.domande;
            return false;
        };
        a.avvisaInterruzione = [] {};
        a.avvisaAnnullamento = [this](const QString& t) { registro.annullamenti << t; };
        core::ImpostaAmbienteErrori(a);
        db::Database d = db::Database::Create(core::PercorsoDatabase);
        d.BeginTrans();
        creaTabelle(d);
        d.CommitTrans();
        // Closed here so that a test starts with no connection left from the setup; the in-use
        // checks depend on it.
        d.Close();
    }
    void TearDown() override
    {
        // Some of the installed callbacks hold this fixture's address, so they must be replaced
        // before it is destroyed.
        core::ImpostaAmbienteErrori(core::AmbienteErroriPredefinito());
        core::AzzeraValoriGlobali();
    }

    // Makes the structure and no rows: a test that needs a settings row inserts it. The caller
    // opens the transaction and commits it.
    static void creaTabelle(db::Database& d)
    {
        using T = db::FieldType;
        // NomeVar is the one text column here declared with zeroLength false, and it carries the
        // index of the table.
        crea(d, "Variabili",
             {testo("NomeVar", 50, false), testo("ValoreStringa", 200), campo("ValoreBoolean", T::Boolean),
              campo("ValoreNumerico", T::Double)},
             {{QStringLiteral("NomeVarInd"), {QStringLiteral("NomeVar")}, true, true}});
        std::vector<db::FieldDef> conf = {campo("Indice", T::AutoLong), testo("PercorsoBackup", 200), testo("prnDocs", 200),
                                          campo("AbilitaDiagnosticaErrori", T::Long),
                                          campo("NumeroBackupDaMantenere", T::Long), testo("PercorsoBackupAutomatico"),
                                          testo("NomePersonalizzazione"), testo("prnPdf"), campo("IvaSpiaggia", T::Double),
                                          testo("StagionaleDal", 50), testo("StagionaleAl", 50),
                                          campo("RigheSpiaggia", T::Long), campo("ColonneSpiaggia", T::Long),
                                          testo("ListinoProposto", 50), campo("ProponiPagatoInFatturaRicevuta", T::Long),
                                          campo("GiorniPreavviso", T::Long), campo("UtilizzaContrattoA4", T::Boolean),
                                          campo("UtilizzaContrattoA5", T::Boolean),
                                          campo("AbilitaGestioneLettoreChiaviElettroniche", T::Long), testo("prnPos"),
                                          testo("DimensionePos"), campo("ProponiPagatoInGiornalieroVeloce", T::Long),
                                          testo("PercorsoImmagineSfondo")};
        // Adds nine columns, ValIva0 to ValIva8, which is why this list is built in steps and not
        // in one initializer.
        for (int i = 0; i <= 8; ++i)
            conf.push_back({QStringLiteral("ValIva%1").arg(i), T::Double});
        conf.push_back(campo("MisuratoreFiscaleCollegato", T::Boolean));
        conf.push_back(campo("StampaPosSenzaAnteprima", T::Long));
        conf.push_back(campo("PrenotazioneVeloce", T::Long));
        crea(d, "Configurazioni", conf, {chiave("Indice")});
        crea(d, "TabellaStrutturaSpiaggia",
             {campo("Indice", T::AutoLong), testo("Numero", 50), testo("CodiceArticolo", 50), campo("X", T::Long),
              campo("Y", T::Long), testo("CodiceSettore", 50)},
             {chiave("Indice")});
        crea(d, "TabellaTipologieArticoliSpiaggia",
             {campo("Indice", T::AutoLong), testo("Articolo"), testo("CodiceArticolo", 50), testo("Tipo")},
             {chiave("Indice")});
        crea(d, "TabellaSettoriSpiaggia", {campo("Indice", T::AutoLong), testo("Settore"), testo("CodiceSettore", 50)},
             {chiave("Indice")});
        crea(d, "TabellaTipologieAttrezzatureSpiaggia",
             {campo("Indice", T::AutoLong), testo("Attrezzatura"), testo("CodiceAttrezzatura", 50), campo("Qta", T::Double)},
             {chiave("Indice")});
        crea(d, "TabellaTipologiePacchettiSpiaggia",
             {campo("Indice", T::AutoLong), testo("CodicePacchetto", 50), testo("Pacchetto")}, {chiave("Indice")});
        crea(d, "TabellaMovimentiSpiaggia",
             {campo("Indice", T::AutoLong), campo("IndicePrenotazioneAssociata", T::Long), testo("Tipo"),
              testo("CodiceArticolo", 50), testo("Numero", 50), campo("Dal", T::Date), campo("Al", T::Date), testo("Stato")},
             {chiave("Indice")});
        crea(d, "TabellaMovimentiSoldi",
             {campo("Indice", T::AutoLong), campo("IndiceMovimentoAssociato", T::Long), testo("TipoMovimentoAssociato"),
              testo("Tipo"), campo("Data", T::Date), testo("Descrizione"), campo("Ingressi", T::Double),
              campo("Uscite", T::Double)},
             {chiave("Indice")});
        crea(d, "TabellaAnagrafiche", {campo("Indice", T::AutoLong), testo("CodiceAnagrafica"), testo("RagSociale")},
             {chiave("Indice")});
    }

    // Runs SQL on the test archive.
    void sql(const QString& testo, const db::Params& p = {})
    {
        // The connection is local to the call, so the helper keeps nothing open between two
        // statements.
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        d.Execute(testo, p);
    }
    int conta(const QString& testo, const db::Params& p = {})
    {
        // Counts the rows the query returns, so pass a plain SELECT: a SELECT count(*) returns one
        // row and would give 1.
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        db::Recordset rs = d.OpenRecordset(testo, p);
        return rs.RecordCount();
    }

    // Removes its folder when the fixture is destroyed, and the archive goes with it.
    QTemporaryDir dir;
    Registro registro;
};

}  // namespace prova
