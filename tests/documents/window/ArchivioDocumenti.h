// A throw-away archive (the customers' fixture) with helpers that store
// document headers, rows and price-list rows.
#pragma once

#include "customers/ArchivioClienti.h"

namespace prova {

// One header row as a test describes it. A test names just the fields it needs, but data has no
// default, so a date left out stays a null QDate.
struct Testata {
    QString tipo = S("Fattura");
    QDate data;
    int numero = 1;
    QString ragSociale{};
    QString indirizzo{};
    QString citta{};
    double imponibile = 0;
    double totale = 0;
    int pagato = 0;
};

// Amounts are per unit: AggiungiRighe multiplies them by qta. Net and gross prices are independent
// inputs and nothing checks one against the other through iva.
struct RigaDoc {
    QString descrizione{};
    double qta = 0;
    double prezzo = 0;        // net
    double iva = 0;
    double prezzoIvato = 0;
    QString codArt{};
};

class ArchivioDocumenti : public ArchivioClienti {
protected:
    // Stores imponibile and totale exactly as given. They are not derived from rows, so a test
    // that needs header and rows to agree must pass matching figures.
    void AggiungiTestata(const Testata& t)
    {
        Sql(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale, Indirizzo, Citta, imponibile, totale, Pagato) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {t.tipo, t.data, t.numero, t.ragSociale, t.indirizzo, t.citta, t.imponibile, t.totale, t.pagato});
    }
    // Uses just the key fields of t (type, date, number) and does not insert the header. Rows are
    // numbered from 1 on each call, so a second call for the same document would repeat row
    // numbers.
    void AggiungiRighe(const Testata& t, const std::vector<RigaDoc>& righe)
    {
        db::Database d = Apri();
        // One transaction for the whole list, so the rows become visible to other connections
        // together.
        d.BeginTrans();
        int n = 0;
        for (const RigaDoc& r : righe)
            d.Execute(S("INSERT INTO Righe (TipoDoc, DataDoc, NroDoc, RigaDoc, Descrizione, Qta, Prezzo, Iva, "
                        "PrezzoIvaInclusa, Totale, TotaleIvato, CodArt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {t.tipo, t.data, t.numero, ++n, r.descrizione, r.qta, r.prezzo, r.iva, r.prezzoIvato,
                       r.qta * r.prezzo, r.qta * r.prezzoIvato, r.codArt});
        d.CommitTrans();
    }
    int AggiungiListino(const QString& tipo, const QString& descrizione, double prezzo, double iva, const QDate& dal,
                        const QDate& al)
    {
        db::Database d = Apri();
        d.Execute(S("INSERT INTO TabellaListinoSpiaggia (Tipo, Descrizione, Prezzo, Iva, Dal, Al) VALUES (?, ?, ?, ?, ?, ?)"),
                  {tipo, descrizione, prezzo, iva, dal, al});
        // The highest Indice is taken as the new row's, which holds while indexes grow and nothing
        // else inserts in between.
        db::Recordset rs = d.OpenRecordset(S("SELECT Max(Indice) FROM TabellaListinoSpiaggia"));
        return rs.Fields(0).toInt();
    }
};

}  // namespace prova
