// A throw-away archive with the program's schema for the document tests:
// the error routine answering at once, dialogs answered by the test's
// script, VAT slots 21, 10 and 4, and helpers that store documents, rows,
// numbering groups and payment rows directly.
#pragma once

#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "documents/model/Documento.h"
#include "platform/db/Database.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Ui.h"
#include "support/ui_dialogs.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace prova {

inline QString S(const char* s) { return QString::fromUtf8(s); }

class ArchivioDocumenti : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::AzzeraValoriGlobali();
        documents::AzzeraValoriDocumenti();
        ASSERT_TRUE(dir.isValid());
        core::PercorsoDatabase = dir.filePath(S("Archivio.mdb"));
        core::UtenteCorrente = S("Amministratore");
        core::UtenteAmministratore = true;
        core::AccessoCompleto = true;
        core::AliquoteIva = {0, 21, 10, 4, 0, 0, 0, 0, 0};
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
        orologio = std::make_unique<ui::FixedClock>(QDate(2018, 6, 15));
    }

    void TearDown() override
    {
        ui::Forms::UnloadAll();
        dialoghi.reset();
        orologio.reset();
        core::ImpostaAmbienteErrori(core::AmbienteErroriPredefinito());
        core::AzzeraValoriGlobali();
        documents::AzzeraValoriDocumenti();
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

    int Conta(const QString& tabella, const QString& condizione = {}, const db::Params& p = {}) const
    {
        return Valore(S("SELECT Count(*) FROM ") + tabella + (condizione.isEmpty() ? QString() : S(" WHERE ") + condizione), p)
            .toInt();
    }

    // A stored header (and its Indice).
    int Documento(const QString& tipo, const QDate& data, int numero, const QVariantMap& campi = {})
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenTable(S("Testate"));
        rs.AddNew();
        const int indice = db::toLong(rs.Fields(S("Indice")));
        rs.SetField(S("TipoDoc"), tipo);
        rs.SetField(S("DataDoc"), data);
        rs.SetField(S("NroDoc"), numero);
        for (auto it = campi.cbegin(); it != campi.cend(); ++it)
            rs.SetField(it.key(), it.value());
        rs.Update();
        return indice;
    }

    void Riga(const QString& tipo, const QDate& data, int numero, int riga, const QString& descrizione, double qta,
              double prezzo, double iva)
    {
        Sql(S("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, RigaDoc, Descrizione, Qta, PrezzoIvaInclusa, Iva)"
              " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {tipo, data, numero, riga, descrizione, qta, prezzo, iva});
    }

    void Gruppo(const QString& tipo, const QString& gruppo)
    {
        Sql(S("INSERT INTO TabellaDocumenti (TipoDoc, Gruppo) VALUES (?, ?)"), {tipo, gruppo});
    }

    // A payment row; returns its Indice.
    int Pagamento(const QString& tipoPagamento, const QString& tipo, const QDate& data, int numero,
                  const QVariantMap& campi = {})
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenTable(S("Pagamenti"));
        rs.AddNew();
        const int indice = db::toLong(rs.Fields(S("Indice")));
        if (!tipoPagamento.isNull())
            rs.SetField(S("TipoDiPagamento"), tipoPagamento);
        rs.SetField(S("TipoDoc"), tipo);
        rs.SetField(S("DataDoc"), data);
        rs.SetField(S("NroDoc"), numero);
        for (auto it = campi.cbegin(); it != campi.cend(); ++it)
            rs.SetField(it.key(), it.value());
        rs.Update();
        return indice;
    }

    static void Eventi()
    {
        ui::FlushFocusEvents();
        QCoreApplication::processEvents();
        ui::FlushFocusEvents();
    }

    QTemporaryDir dir;
    std::unique_ptr<TestDialogs> dialoghi;
    std::unique_ptr<ui::FixedClock> orologio;
    QStringList annullamenti;
};

}  // namespace prova
