// The customers' throw-away archive for the document tests, with VAT slots
// 21, 10 and 4, a fixed day, and helpers that store documents, rows,
// numbering groups and payment rows directly.
#pragma once

#include "customers/ArchivioClienti.h"
#include "documents/model/Documento.h"
#include "platform/ui/Clock.h"

namespace prova {

// Gives a document test a known state on top of the customers' archive and lets it write straight
// to the tables, without going through the code that saves documents. Header, rows and payments
// are matched only by the type, date and number passed in, so a test must repeat the same three in
// its calls. The helpers do not check that the header exists or that its totals agree with the
// rows.
class ArchivioDocumenti : public ArchivioClienti {
protected:
    void SetUp() override
    {
        ArchivioClienti::SetUp();
        documents::AzzeraValoriDocumenti();
        core::AliquoteIva = {0, 21, 10, 4, 0, 0, 0, 0, 0};
        orologio = std::make_unique<ui::FixedClock>(QDate(2018, 6, 15));
    }

    void TearDown() override
    {
        // Windows go first, while the clock and the archive they were opened with still exist; the
        // base class is torn down last.
        ui::Forms::UnloadAll();
        orologio.reset();
        documents::AzzeraValoriDocumenti();
        ArchivioClienti::TearDown();
    }

    // Hides the base class's Conta. The condition is joined in as raw SQL, so values belong in p,
    // one for each question mark.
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
        // The new row already has its Indice before Update, so it can be read here and returned.
        const int indice = db::toLong(rs.Fields(S("Indice")));
        rs.SetField(S("TipoDoc"), tipo);
        rs.SetField(S("DataDoc"), data);
        rs.SetField(S("NroDoc"), numero);
        // Applied last, so a key such as NroDoc replaces the value set above.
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
        // A null string leaves the column unset; an empty but non-null one is written.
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

    std::unique_ptr<ui::FixedClock> orologio;
};

}  // namespace prova
