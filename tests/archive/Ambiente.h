#pragma once
// Fixture of the archive tests: a temporary home (so the documents folder,
// the default archive and the user-log archive live in it), the program-wide
// values of a program that has just started, and message boxes recorded
// instead of shown.

#include "archive/CreazioneArchivio.h"
#include "archive/F_CreazioneDB.h"
#include "archive/Migrazioni.h"
#include "archive/Schema.h"
#include "core/Archivio.h"
#include "core/Globali.h"
#include "core/Variabili.h"
#include "platform/db/Database.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace prova {

inline QString S(const char* s)
{
    return QString::fromUtf8(s);
}

class ArchivioDiProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        sys::SetHomeRoot(tmp_.path());
        QDir(tmp_.path()).mkpath(S("Documents"));
        QDir(tmp_.path()).mkpath(S("archivio"));
        ASSERT_EQ(sys::DocumentsFolder(), tmp_.path() + S("/Documents"));

        core::AzzeraValoriGlobali();
        core::PercorsoDatabase = Percorso();
        archive::RegistraRisalvaPrenotazione({});
        dialoghi = std::make_unique<ui::ScriptedDialogs>([this](const QString& m) { fallimentiDialoghi << m; });
    }

    void TearDown() override
    {
        dialoghi.reset();
        EXPECT_TRUE(fallimentiDialoghi.isEmpty()) << fallimentiDialoghi.join(QLatin1Char('\n')).toStdString();
        ui::Forms::UnloadAll();
        archive::RegistraRisalvaPrenotazione({});
        sys::SetHomeRoot(QString());
    }

    // The archive of the test, in a folder of its own.
    QString Percorso() const { return tmp_.path() + S("/archivio/Archivio.mdb"); }
    QString Cartella() const { return tmp_.path(); }
    QString PercorsoLogPredefinito() const { return tmp_.path() + S("/Documents/Archivi Ondaris/ArchivioLogUtenti.mdb"); }
    QString PercorsoPredefinito() const { return tmp_.path() + S("/Documents/Archivi Ondaris/Archivio.mdb"); }

    db::Database Apri() const { return db::Database::Open(core::FileArchivio(core::PercorsoDatabase)); }

    // Runs the creation and upgrade as the callers do.
    bool Crea() { return archive::CreaDB_Click(); }

    // The archive as a creation run leaves it, without running it again:
    // the first test that asks makes it, later ones copy that file.
    void ArchivioNuovo()
    {
        static QTemporaryDir modello;
        const QString file = modello.path() + S("/Archivio.mdb");
        QFile::remove(core::PercorsoDatabase);
        if (!QFile::exists(file)) {
            ASSERT_TRUE(Crea());
            ASSERT_TRUE(QFile::copy(core::PercorsoDatabase, file));
        } else {
            ASSERT_TRUE(QFile::copy(file, core::PercorsoDatabase));
        }
    }

    int Conta(const QString& sql, const db::Params& p = {}) const
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenRecordset(sql, p);
        int n = 0;
        for (; !rs.Eof(); rs.MoveNext())
            ++n;
        return n;
    }

    QVariant Valore(const QString& sql, const db::Params& p = {}) const
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenRecordset(sql, p);
        return rs.Eof() ? QVariant() : rs.Fields(0);
    }

    // Message boxes are answered from this script; one nobody scripted fails the test.
    std::unique_ptr<ui::ScriptedDialogs> dialoghi;
    QStringList fallimentiDialoghi;

private:
    QTemporaryDir tmp_;
};

// A table of an older archive: its first fields only, rows added by the test.
inline void CreaTabellaParziale(db::Database& d, const char* tabella, int campi, bool conIndici = false)
{
    const archive::DefinizioneTabella* t = archive::TrovaTabella(S(tabella));
    ASSERT_NE(t, nullptr) << tabella;
    d.CreateTable(S(t->nome), archive::ComeFieldDef(t->campi[0]));
    for (int i = 1; i < campi; ++i)
        d.AppendField(S(t->nome), archive::ComeFieldDef(t->campi[i]));
    if (conIndici)
        for (const auto& i : t->indici) {
            // Only the indexes of the fields made (a later version's index needs its later field).
            bool presenti = true;
            for (const QString& f : S(i.campi).split(QLatin1Char(';'))) {
                bool trovato = false;
                for (int c = 0; c < campi; ++c)
                    trovato = trovato || S(t->campi[c].nome) == f;
                presenti = presenti && trovato;
            }
            if (presenti)
                d.AppendIndex(S(t->nome), archive::ComeIndexDef(i));
        }
}

inline void AggiungiRiga(db::Database& d, const QString& tabella, const QVariantMap& campi)
{
    db::Recordset rs = d.OpenRecordset(S("select * from ") + tabella);
    rs.AddNew();
    for (auto it = campi.begin(); it != campi.end(); ++it)
        rs.SetField(it.key(), it.value());
    rs.Update();
}

}  // namespace prova
