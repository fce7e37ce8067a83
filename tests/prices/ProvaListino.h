// Fixture of the price list tests: a throw-away archive with the tables of
// the real schema at PercorsoDatabase, the program-wide values of a program
// that has just started, a fixed day, and dialogs answered from a script.
#pragma once

#include "archive/Schema.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Form.h"
#include "prices/ArchivioListino.h"

#include "support/ui_dialogs.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace prova {

// Decodes UTF-8, so accented letters in the test literals reach the archive and the dialogs
// intact.
inline QString S(const char* s) { return QString::fromUtf8(s); }

// Each test gets its own copy of a shared empty archive, so it may write freely. The helpers are
// const and share one connection that opens by itself.
class ProvaListino : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, so that the settings below are laid over fresh values and not
        // over those of the test before.
        core::AzzeraValoriGlobali();
        ASSERT_TRUE(dir_.isValid());
        core::PercorsoDatabase = dir_.filePath(S("Archivio.mdb"));
        // Copying the finished template is cheaper than creating every table for each test. If
        // this assertion fails, googletest skips the test body but still runs TearDown.
        ASSERT_TRUE(QFile::copy(modello(), core::PercorsoDatabase));
        // QFile::copy passes on the permissions of its source; the tests need to write to the
        // copy.
        QFile(core::PercorsoDatabase).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        core::StagionaleDal = S("01/06");
        core::StagionaleAl = S("15/09");
        core::IvaSpiaggia = 10;
        core::UtenteCorrente = S("Amministratore");
        core::UtenteAmministratore = true;
        // A fixed day keeps whatever depends on today the same in every run.
        orologio = std::make_unique<ui::FixedClock>(QDate(2026, 5, 10));
        dialoghi = std::make_unique<TestDialogs>();
    }

    void TearDown() override
    {
        // The windows go first, while the connection, the scripted dialogs and the fixed clock
        // they may still use exist. The connection closes before the temporary directory is
        // removed with the fixture.
        ui::Forms::UnloadAll();
        db_.Close();
        dialoghi.reset();
        orologio.reset();
        core::AzzeraValoriGlobali();
    }

    // An archive with every table of the schema, made once for the whole run.
    static QString modello()
    {
        // Static, so the directory and the template in it last until the process ends; later calls
        // find the file and skip the creation.
        static QTemporaryDir cartella;
        const QString file = cartella.filePath(S("Modello.mdb"));
        if (!QFile::exists(file)) {
            db::Database d = db::Database::Create(file);
            // One transaction around the whole schema spares a commit for each table, field and
            // index.
            d.BeginTrans();
            for (const archive::DefinizioneTabella& t : archive::TabelleArchivio()) {
                const db::TableDef def = archive::ComeTableDef(t);
                // A table is created with its first field and the others are appended from
                // position 1 on, so a definition needs at least one field. Indexes come last
                // because they refer to fields that must already exist.
                d.CreateTable(def.name, def.fields.front());
                for (size_t i = 1; i < def.fields.size(); ++i)
                    d.AppendField(def.name, def.fields[i]);
                for (const db::IndexDef& x : def.indexes)
                    d.AppendIndex(def.name, x);
            }
            d.CommitTrans();
            d.Close();
        }
        return file;
    }

    // The test's own connection, opened at the first use.
    db::Database& Apri() const
    {
        // Also reopens after a test has closed the connection, at the path PercorsoDatabase holds
        // at that moment.
        if (!db_.IsOpen())
            db_ = db::Database::Open(core::PercorsoDatabase);
        return db_;
    }

    void Esegui(const QString& sql, const db::Params& p = {}) const { Apri().Execute(sql, p); }

    // A price row stored directly; returns its Indice.
    int Riga(const QString& listino, const QString& codice, const QString& descrizione, const QDate& dal,
             const QDate& al, double prezzo, const QString& giorni, const QString& settore = QString(),
             const QString& tipo = S("Articolo"), double iva = 10) const
    {
        // The condition is never true: the recordset reads no rows and serves only to add one.
        db::Recordset rs = Apri().OpenRecordset(S("SELECT * FROM TabellaListinoSpiaggia WHERE 0 = 1"));
        rs.AddNew();
        rs.SetField(S("Listino"), listino);
        rs.SetField(S("Codice"), codice);
        rs.SetField(S("Descrizione"), descrizione);
        rs.SetField(S("Dal"), dal);
        rs.SetField(S("Al"), al);
        rs.SetField(S("Prezzo"), prezzo);
        rs.SetField(S("Iva"), iva);
        rs.SetField(S("Giorni"), giorni);
        rs.SetField(S("Settore"), settore);
        rs.SetField(S("Tipo"), tipo);
        // Taken between AddNew and Update, while the new record is still the current one.
        const int indice = db::toLong(rs.Fields(S("Indice")));
        rs.Update();
        return indice;
    }

    // The stored price rows, in the order of Indice.
    std::vector<prices::RigaListino> Righe(const QString& dove = S("1 = 1")) const
    {
        // The text in dove goes into the SQL as it stands, so the caller quotes its own values;
        // the default condition picks every row.
        std::vector<prices::RigaListino> out;
        db::Recordset rs = Apri().OpenRecordset(S("SELECT * FROM TabellaListinoSpiaggia WHERE ") + dove + S(" ORDER BY Indice"));
        for (; !rs.Eof(); rs.MoveNext()) {
            prices::RigaListino r;
            r.indice = db::toLong(rs[S("Indice")]);
            r.listino = rs[S("Listino")].toString();
            r.codice = rs[S("Codice")].toString();
            r.descrizione = rs[S("Descrizione")].toString();
            // A null date becomes an invalid QDate, so a test can tell it from a real day.
            r.dal = db::isNull(rs[S("Dal")]) ? QDate() : db::toDate(rs[S("Dal")]).date();
            r.al = db::isNull(rs[S("Al")]) ? QDate() : db::toDate(rs[S("Al")]).date();
            r.prezzo = rs[S("Prezzo")].toDouble();
            r.iva = rs[S("Iva")].toDouble();
            r.giorni = rs[S("Giorni")].toString();
            r.settore = rs[S("Settore")].toString();
            r.tipo = rs[S("Tipo")].toString();
            out.push_back(r);
        }
        return out;
    }

    // The small catalogue of the window tests.
    void Catalogo() const
    {
        // The doubled apostrophe stores "Gazebo d'angolo", a name that breaks any SQL built
        // without quoting.
        Esegui(S("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo) VALUES ('OMB', 'Ombrellone'), "
                 "('CAB', 'Cabina'), ('GAZ', 'Gazebo d''angolo')"));
        Esegui(S("INSERT INTO TabellaTipologieAttrezzatureSpiaggia (CodiceAttrezzatura, Attrezzatura) VALUES "
                 "('LET', 'Lettino'), ('SDR', 'Sdraio')"));
        Esegui(S("INSERT INTO TabellaTipologiePacchettiSpiaggia (CodicePacchetto, Pacchetto) VALUES ('FAM', 'Famiglia')"));
        Esegui(S("INSERT INTO TabellaSettoriSpiaggia (CodiceSettore, Settore) VALUES ('A', 'Prima fila'), "
                 "('B', 'Seconda fila')"));
    }

    std::unique_ptr<ui::FixedClock> orologio;
    std::unique_ptr<TestDialogs> dialoghi;

private:
    // Declared before the connection and so destroyed after it: the files are deleted only once
    // the database object is gone.
    QTemporaryDir dir_;
    // Mutable because the const helpers open it at first use.
    mutable db::Database db_;
};

}  // namespace prova
