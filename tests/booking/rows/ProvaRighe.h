// Fixture of the booking rows tests: a throw-away archive with every table of
// the program's schema at PercorsoDatabase, the values of a program that has
// just started, a fixed day, the error routine quiet, and dialogs answered
// from a script.
#pragma once

#include "archive/Schema.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "platform/db/Database.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Form.h"

#include "support/ui_dialogs.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

#include <memory>

namespace prova {

inline QString S(const char* s) { return QString::fromUtf8(s); }

class ProvaRighe : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::AzzeraValoriGlobali();
        ASSERT_TRUE(dir_.isValid());
        core::PercorsoDatabase = dir_.filePath(S("Archivio.mdb"));
        ASSERT_TRUE(QFile::copy(modello(), core::PercorsoDatabase));
        QFile(core::PercorsoDatabase).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        core::StagionaleDal = S("01/06");
        core::StagionaleAl = S("15/09");
        core::IvaSpiaggia = 10;
        core::UtenteCorrente = S("Amministratore");
        core::UtenteAmministratore = true;
        core::AccessoCompleto = true;
        core::AmbienteErrori a;
        a.eseguiMessaggi = [] {};
        a.mostraAttendere = [] {};
        a.attendi = [](double) {};
        a.chiediRipetizione = [](int, const QString&) { return false; };
        a.avvisaInterruzione = [] {};
        a.avvisaAnnullamento = [this](const QString& t) { annullamenti << t; };
        core::ImpostaAmbienteErrori(a);
        orologio = std::make_unique<ui::FixedClock>(QDate(2026, 5, 10));
        dialoghi = std::make_unique<TestDialogs>();
    }

    void TearDown() override
    {
        ui::Forms::UnloadAll();
        db_.Close();
        dialoghi.reset();
        orologio.reset();
        core::ImpostaAmbienteErrori(core::AmbienteErroriPredefinito());
        core::AzzeraValoriGlobali();
    }

    // An archive with every table of the schema, made once for the whole run.
    static QString modello()
    {
        static QTemporaryDir cartella;
        const QString file = cartella.filePath(S("Modello.mdb"));
        if (!QFile::exists(file)) {
            db::Database d = db::Database::Create(file);
            d.BeginTrans();
            for (const archive::DefinizioneTabella& t : archive::TabelleArchivio()) {
                const db::TableDef def = archive::ComeTableDef(t);
                d.CreateTable(def.name, def.fields);
                for (const db::IndexDef& x : def.indexes)
                    d.AppendIndex(def.name, x);
            }
            d.CommitTrans();
            d.Close();
        }
        return file;
    }

    db::Database& Apri() const
    {
        if (!db_.IsOpen())
            db_ = db::Database::Open(core::PercorsoDatabase);
        return db_;
    }

    void Esegui(const QString& sql, const db::Params& p = {}) const { Apri().Execute(sql, p); }

    int Aggiungi(const QString& tabella, const QVariantMap& campi) const
    {
        db::Recordset rs = Apri().OpenRecordset(S("SELECT * FROM ") + tabella + S(" WHERE 0 = 1"));
        rs.AddNew();
        for (auto it = campi.begin(); it != campi.end(); ++it)
            rs.SetField(it.key(), it.value());
        const int indice = db::toLong(rs.Fields(S("Indice")));
        rs.Update();
        return indice;
    }

    QVariant Valore(const QString& sql, const db::Params& p = {}) const
    {
        db::Recordset rs = Apri().OpenRecordset(sql, p);
        return rs.Eof() ? QVariant() : rs.Fields(0);
    }

    // A price row; returns its Indice.
    int Prezzo(const QString& codice, const QDate& dal, const QDate& al, double prezzo, const QString& giorni,
               const QString& settore = QString(), const QString& tipo = S("Articolo"),
               const QString& listino = S("1")) const
    {
        return Aggiungi(S("TabellaListinoSpiaggia"), {{S("Listino"), listino},
                                                     {S("Codice"), codice},
                                                     {S("Descrizione"), codice},
                                                     {S("Dal"), dal},
                                                     {S("Al"), al},
                                                     {S("Prezzo"), prezzo},
                                                     {S("Iva"), 10},
                                                     {S("Giorni"), giorni},
                                                     {S("Settore"), settore},
                                                     {S("Tipo"), tipo}});
    }

    // The small catalogue and map of the tests: place types OMB (sector A on
    // the map as place 1, no sector as place 2) and CAB, equipment LET and
    // SDR, package FAM.
    void Catalogo() const
    {
        Esegui(S("INSERT INTO TabellaTipologieArticoliSpiaggia (CodiceArticolo, Articolo, Tipo) VALUES "
                 "('OMB', 'Ombrellone', 'Prenotabile'), ('CAB', 'Cabina', 'Prenotabile'), "
                 "('TOR', 'Torretta', 'Non Prenotabile')"));
        Esegui(S("INSERT INTO TabellaTipologieAttrezzatureSpiaggia (CodiceAttrezzatura, Attrezzatura) VALUES "
                 "('LET', 'Lettino'), ('SDR', 'Sdraio'), ('SED', 'Sedia')"));
        Esegui(S("INSERT INTO TabellaTipologiePacchettiSpiaggia (CodicePacchetto, Pacchetto) VALUES ('FAM', 'Famiglia')"));
        Esegui(S("INSERT INTO TabellaSettoriSpiaggia (CodiceSettore, Settore) VALUES ('A', 'Prima fila'), "
                 "('B', 'Seconda fila')"));
        Esegui(S("INSERT INTO TabellaStrutturaSpiaggia (Numero, CodiceArticolo, CodiceSettore, X, Y) VALUES "
                 "('1', 'OMB', 'A', 0, 0), ('2', 'OMB', '', 1, 0), ('1', 'CAB', 'B', 2, 0)"));
    }

    std::unique_ptr<ui::FixedClock> orologio;
    std::unique_ptr<TestDialogs> dialoghi;
    QStringList annullamenti;

private:
    QTemporaryDir dir_;
    mutable db::Database db_;
};

}  // namespace prova
