/*
 * Gives each test of the configuration windows its own archive, copied from a template that is
 * built from the schema at first use. SetUp resets the globals, points them at a temporary folder,
 * installs the error and confirmation hooks and then writes the settings row. Tests drive the
 * windows, check the result through Esegui, Valore and Conta, which open the archive separately,
 * and read the recorded cancellations and confirmations. TearDown undoes the global state, since
 * it outlives the fixture.
 */
#pragma once
// A throw-away archive with the real schema at PercorsoDatabase, the error
// routine answering at once, the dialogs scripted and the confirmations counted.

#include "archive/Schema.h"
#include "beach/config/Finestre.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "support/ui_dialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace prova {

class Configurazione : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::AzzeraValoriGlobali();
        ASSERT_TRUE(dir.isValid());
        core::PercorsoDatabase = dir.filePath(QStringLiteral("Archivio.mdb"));
        // The trailing slash belongs to the value, because file names are appended to it directly.
        // The folder itself is not created here.
        core::PercorsoImmaginiSpiaggia = dir.filePath(QStringLiteral("Immagini Spiaggia")) + QLatin1Char('/');
        core::AmbienteErrori a;
        a.eseguiMessaggi = [] {};
        a.mostraAttendere = [] {};
        a.attendi = [](double) {};
        // Declining the retry lets a failing write end at once, and its text lands in
        // annullamenti.
        a.chiediRipetizione = [](int, const QString&) { return false; };
        a.avvisaInterruzione = [] {};
        a.avvisaAnnullamento = [this](const QString& t) { annullamenti << t; };
        core::ImpostaAmbienteErrori(a);
        ASSERT_TRUE(QFile::copy(Modello(), core::PercorsoDatabase));
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        d.Execute(QStringLiteral("INSERT INTO Configurazioni (RigheSpiaggia, ColonneSpiaggia) VALUES (3, 4)"));
        d.Close();
        // The globals repeat the 3 x 4 grid just written to the settings row, so both sources
        // agree.
        core::RigheSpiaggia = 3;
        core::ColonneSpiaggia = 4;
        beach::config::ImpostaConferma([this] { ++conferme; });
    }
    void TearDown() override
    {
        // Windows go first, while the hooks are still in place. The hooks capture this fixture and
        // must be gone before it is destroyed.
        ui::Forms::UnloadAll();
        beach::config::ImpostaConferma({});
        core::ImpostaAmbienteErrori(core::AmbienteErroriPredefinito());
        core::AzzeraValoriGlobali();
    }

    // An empty archive with every table, made once for the whole program.
    static QString Modello()
    {
        static QTemporaryDir cartella;
        static const QString percorso = [] {
            const QString p = cartella.filePath(QStringLiteral("Modello.mdb"));
            db::Database d = db::Database::Create(p);
            for (const archive::DefinizioneTabella& t : archive::TabelleArchivio()) {
                const db::TableDef def = archive::ComeTableDef(t);
                // CreateTable takes the first field and the loop appends the rest from index 1, so
                // a definition needs at least one field.
                d.CreateTable(def.name, def.fields.front());
                for (size_t i = 1; i < def.fields.size(); ++i)
                    d.AppendField(def.name, def.fields[i]);
                for (const db::IndexDef& x : def.indexes)
                    d.AppendIndex(def.name, x);
            }
            d.Close();
            return p;
        }();
        return percorso;
    }

    // Statements and reads on the archive, apart from the windows.
    void Esegui(const QString& sql, const QVariantList& p = {})
    {
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        d.Execute(sql, p);
    }
    QVariant Valore(const QString& sql, const QVariantList& p = {})
    {
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        db::Recordset rs = d.OpenRecordset(sql, p);
        // No row gives an invalid QVariant, which toInt turns into 0 and toString into an empty
        // string.
        return rs.Eof() ? QVariant() : rs.Fields(0);
    }
    int Conta(const QString& sql, const QVariantList& p = {})
    {
        db::Database d = db::Database::Open(core::PercorsoDatabase);
        return d.OpenRecordset(sql, p).RecordCount();
    }
    void TipoArticolo(const char* codice, const char* nome, int colore, const char* tipo = "Prenotabile")
    {
        Esegui(QStringLiteral("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, Colore, Tipo) "
                              "VALUES (?, ?, ?, ?)"),
               {QString::fromUtf8(codice), QString::fromUtf8(nome), double(colore), QString::fromUtf8(tipo)});
    }

    QTemporaryDir dir;
    TestDialogs dialoghi;
    QStringList annullamenti;
    int conferme = 0;
};

// The row of a list whose column holds the text; -1 when none.
inline int RigaCon(const ui::FlexGrid& g, int colonna, const QString& testo)
{
    // The search includes row 0, so callers that want a data row must check for a result of at
    // least 1.
    for (int r = 0; r < g.Rows(); ++r)
        if (g.TextMatrix(r, colonna) == testo)
            return r;
    return -1;
}

}  // namespace prova
