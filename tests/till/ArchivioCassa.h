// A throw-away archive with the program's schema at PercorsoDatabase, the
// error routine answering at once and the dialogs answered by the test's script.
#pragma once

#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Variabili.h"
#include "platform/db/Database.h"
#include "platform/ui/Ui.h"
#include "support/ui_dialogs.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace prova {

inline QString S(const char* s) { return QString::fromUtf8(s); }

class ArchivioCassa : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::AzzeraValoriGlobali();
        ASSERT_TRUE(dir.isValid());
        core::PercorsoDatabase = dir.filePath(S("Archivio.mdb"));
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
        db::Database d = db::Database::Create(core::PercorsoDatabase);
        for (const archive::DefinizioneTabella& t : archive::TabelleArchivio())
            ASSERT_TRUE(archive::CreaOCompletaTabella(d, t).ok()) << t.nome;
        d.Close();
        dialoghi = std::make_unique<TestDialogs>();
    }

    void TearDown() override
    {
        ui::Forms::UnloadAll();
        dialoghi.reset();
        core::ImpostaAmbienteErrori(core::AmbienteErroriPredefinito());
        core::AzzeraValoriGlobali();
    }

    // The register settings the archive upgrade writes.
    void ImpostazioniIniziali()
    {
        const char* coppie[][2] = {{"IvaRep_0", "21"}, {"Rep_0", "1"}, {"IvaRep_1", "10"}, {"Rep_1", "2"},
                                   {"IvaRep_2", "4"},  {"Rep_2", "3"}, {"IvaRep_3", "0"},  {"Rep_3", "4"},
                                   {"SDQ", "PUNTO"},   {"SDP", "NESSUNO"}};
        for (auto& c : coppie)
            core::ScriviVariabileStringa(S("MisuratoreFiscale_") + S(c[0]), S(c[1]));
    }

    db::Database Apri() const { return db::Database::Open(core::PercorsoDatabase); }
    void Sql(const QString& testo, const db::Params& p = {})
    {
        db::Database d = Apri();
        d.Execute(testo, p);
    }
    QVariant Valore(const QString& testo, const db::Params& p = {}) const
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenRecordset(testo, p);
        return rs.Eof() ? QVariant() : rs.Fields(0);
    }

    QTemporaryDir dir;
    std::unique_ptr<TestDialogs> dialoghi;
    QStringList annullamenti;
};

}  // namespace prova
