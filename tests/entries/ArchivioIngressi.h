// A throw-away archive for the daily entries: the customers' fixture with
// helpers that add entries, price rows and documents directly.
#pragma once

#include "core/Globali.h"
#include "core/Variabili.h"
#include "customers/ArchivioClienti.h"
#include "entries/F_Ingressi.h"
#include "platform/ui/Clock.h"

namespace prova {

class ArchivioIngressi : public ArchivioClienti {
protected:
    // Adds an entry row as another computer would, with its movement; returns its Indice.
    int AggiungiIngresso(int numero, const QDate& data, const QString& descrizione = {}, double prezzo = 0,
                         double quantita = 1, const QTime& ora = {}, const QString& cliente = {})
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenTable(S("TabellaIngressi"));
        rs.AddNew();
        const int indice = db::toLong(rs.Fields(S("Indice")));
        rs.SetField(S("NumeroIngresso"), numero);
        rs.SetField(S("IndiceCliente"), 0);
        rs.SetField(S("Data"), data.isValid() ? QVariant(data) : QVariant());
        rs.SetField(S("Ora"), ora.isValid() ? QVariant(ora) : QVariant());
        rs.SetField(S("Descrizione"), descrizione);
        rs.SetField(S("Prezzo"), prezzo);
        rs.SetField(S("Quantita"), quantita);
        rs.SetField(S("Totale"), prezzo * quantita);
        rs.SetField(S("RagSociale"), cliente);
        rs.Update();
        d.Execute(S("INSERT INTO TabellaMovimentiSoldi (IndiceMovimentoAssociato, TipoMovimentoAssociato, Tipo, Data,"
                    " Descrizione, Ingressi, Uscite) VALUES (?, 'Ingresso', 'Ingresso', ?, 'x', ?, 0)"),
                  {indice, data, prezzo * quantita});
        return indice;
    }

    void AggiungiVoceListino(const QString& descrizione, double prezzo)
    {
        Sql(S("INSERT INTO ListinoIngresso (Descrizione, Prezzo) VALUES (?, ?)"), {descrizione, prezzo});
    }

    void AggiungiDocumento(const QString& tipo, const QDate& data, int numero)
    {
        Sql(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc) VALUES (?, ?, ?)"), {tipo, data, numero});
    }

    void Gruppo(const QString& tipo, const QString& gruppo)
    {
        Sql(S("INSERT INTO TabellaDocumenti (TipoDoc, Gruppo) VALUES (?, ?)"), {tipo, gruppo});
    }

    // The movements of an entry: description and money in, in order.
    std::vector<std::pair<QString, double>> Movimenti(int indice) const
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenRecordset(
            S("SELECT Descrizione, Ingressi, Uscite, Tipo, Data FROM TabellaMovimentiSoldi WHERE IndiceMovimentoAssociato = ?"
              " AND TipoMovimentoAssociato = 'Ingresso' ORDER BY Indice"),
            {indice});
        std::vector<std::pair<QString, double>> out;
        for (; !rs.Eof(); rs.MoveNext())
            out.emplace_back(rs.Fields(0).toString(), db::toDouble(rs.Fields(1)));
        return out;
    }
};

// The same for the entries window: the clock stands at 3 July 2025, 10:07,
// and a document made by the window is not waited for.
class FinestraIngressi : public ArchivioIngressi {
protected:
    void SetUp() override
    {
        ArchivioIngressi::SetUp();
        orologio = std::make_unique<ui::FixedClock>(QDate(2025, 7, 3), QTime(10, 7));
        entries::F_Ingressi::PausaDopoDocumento() = 0;
    }
    void TearDown() override
    {
        ArchivioIngressi::TearDown();
        orologio.reset();
    }
    // The entries window shown, its first events run.
    entries::F_Ingressi& MostraFinestra()
    {
        entries::F_Ingressi& f = ui::Forms::get<entries::F_Ingressi>();
        f.Show();
        Eventi();
        return f;
    }
    // The register connected, the beach's VAT rate 22 sent to department 1,
    // each command's outcome checked.
    static void CollegaMisuratore()
    {
        core::MisuratoreFiscaleCollegato = true;
        core::IvaSpiaggia = 22;
        core::ScriviVariabileStringa(QStringLiteral("MisuratoreFiscale_IvaRep_0"), QStringLiteral("22"));
        core::ScriviVariabileStringa(QStringLiteral("MisuratoreFiscale_Rep_0"), QStringLiteral("1"));
        core::ScriviVariabileStringa(QStringLiteral("MisuratoreFiscale_VerificaEsitoComunicazione"), QStringLiteral("1"));
    }
    std::unique_ptr<ui::FixedClock> orologio;
};

}  // namespace prova
