// The document templates on the report engine: a stored invoice printed to a
// PDF whose text holds the company, the customer, the rows, the VAT summary and
// the totals; the delivery note and the order; the A5 form.
#include "ArchivioDocumenti.h"
#include "documents/window/Stampe.h"
#include "platform/report/Report.h"

#include <QFile>
#include <QProcess>

using namespace documents::window;
using prova::S;

namespace {

class Stampa : public prova::ArchivioDocumenti {
protected:
    void SetUp() override
    {
        prova::ArchivioDocumenti::SetUp();
        report::setTemplateFolder(QDir(qEnvironmentVariable("ONDARIS_SOURCE_DIR")).filePath(S("templates")));
        Sql(S("INSERT INTO Configurazioni (RagSociale, Indirizzo, Comune) VALUES ('Bagni Azzurri', 'Lungomare 1', 'Rimini')"));
        fattura = {.tipo = S("Fattura"), .data = QDate(2024, 6, 5), .numero = 12, .ragSociale = S("Rossi Mario"),
                   .indirizzo = S("Via Roma 3"), .citta = S("Cesena"), .imponibile = 150, .totale = 172};
        AggiungiTestata(fattura);
        AggiungiRighe(fattura, {{S("Ombrellone stagionale"), 1, 100, 22, 122, S("Articolo")},
                                {S("servizio spiaggia fila 1"), 0, 0, 0, 0},
                                {S("Lettino esente"), 2, 25, 0, 25, S("Attrezzatura")}});
        riepilogo.aliquote = {0, 22, 10, 4, 0, 0, 0, 0, 0};
        riepilogo.imponibile[0] = S("50,00");
        riepilogo.imponibile[1] = S("100,00");
        riepilogo.iva[1] = S("22,00");
    }
    void TearDown() override
    {
        report::setTemplateFolder(QString());
        prova::ArchivioDocumenti::TearDown();
    }
    QString Pdf(report::ReportControl& rep, const QString& nome)
    {
        const QString pdf = dir.filePath(nome);
        rep.setDestination(report::Destination::File);
        rep.setPrintFileName(pdf);
        EXPECT_TRUE(rep.run()) << rep.lastErrorText().toStdString();
        QProcess p;
        p.start(S("pdftotext"), {S("-layout"), pdf, S("-")});
        p.waitForFinished(30000);
        // The layout's spacing is the PDF reader's: blanks are compared as one.
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }
    prova::Testata fattura;
    RiepilogoAliquote riepilogo;
};

TEST_F(Stampa, InvoiceOnThePresetFormHoldsCustomerRowsSummariesAndTotals)
{
    report::ReportControl rep;
    PreparaModuloPreimpostato(rep, {S("Fattura"), S("05/06/2024"), S("12")}, riepilogo, ModelloPreimpostato({}, true));
    const QString t = Pdf(rep, S("fattura.pdf"));
    EXPECT_TRUE(t.contains(S("Bagni Azzurri")));
    EXPECT_TRUE(t.contains(S("Fattura N.ro 12/2024 del 05/06/2024")));
    EXPECT_TRUE(t.contains(S("Rossi Mario")));
    EXPECT_TRUE(t.contains(S("Via Roma 3")));
    EXPECT_TRUE(t.contains(S("Ombrellone stagionale")));
    EXPECT_TRUE(t.contains(S("servizio spiaggia fila 1")));
    EXPECT_TRUE(t.contains(S("Lettino esente")));
    EXPECT_TRUE(t.contains(S("Iva.22%: 22,00")));
    EXPECT_TRUE(t.contains(S("Imp.0%: 50,00")));
    EXPECT_TRUE(t.contains(S("Imp.22%: 100,00")));
    EXPECT_TRUE(t.contains(S("172,00")));
    EXPECT_TRUE(t.contains(S("150,00")));
    EXPECT_EQ(rep.lastResult().pages, 1);
}

// The archive path as the settings window writes it, with a Windows
// separator before the file's name: the document's print opens it.
TEST_F(Stampa, TheInvoiceOpensAnArchiveNamedWithWindowsSeparators)
{
    core::PercorsoDatabase = dir.path() + S("\\Archivio.mdb");
    report::ReportControl rep;
    PreparaModuloPreimpostato(rep, {S("Fattura"), S("05/06/2024"), S("12")}, riepilogo, ModelloPreimpostato({}, true));
    EXPECT_TRUE(Pdf(rep, S("fattura.pdf")).contains(S("Rossi Mario")));
}

TEST_F(Stampa, TheKeySelectsOnlyThatDocumentWhateverItsTypeHolds)
{
    // Another document of the same number and date, and a type holding a quote.
    prova::Testata altro = fattura;
    altro.tipo = S("Fattura'X");
    altro.ragSociale = S("Bianchi");
    AggiungiTestata(altro);
    AggiungiRighe(altro, {{S("Riga di un altro"), 1, 1, 22, 1.22}});
    report::ReportControl rep;
    PreparaStampaDiretta(rep, {S("Fattura'X"), S("05/06/2024"), S("12")}, riepilogo);
    EXPECT_EQ(rep.request().reportFileName, S("GenericaFatt-E.rpt"));
    const QString t = Pdf(rep, S("altro.pdf"));
    EXPECT_TRUE(t.contains(S("Riga di un altro")));
    EXPECT_TRUE(t.contains(S("Fattura'X Nr. 12 del 05/06/2024")));
    EXPECT_FALSE(t.contains(S("Ombrellone")));
    EXPECT_FALSE(t.contains(S("Rossi Mario")));
}

TEST_F(Stampa, DeliveryNoteOrderAndA5)
{
    prova::Testata bolla = fattura;
    bolla.tipo = S("Bolla");
    AggiungiTestata(bolla);
    Sql(S("UPDATE Testate SET BoCausale = 'VENDITA', BoPorto = 'Franco', BoDestRagSociale = 'Magazzino Nord', "
          "StampaPrezziSuDDT = 0, StampaTotaleSuDDT = 0 WHERE TipoDoc = 'Bolla'"));
    AggiungiRighe(bolla, {{S("Cassa di ombrelloni"), 3, 10, 22, 12.2}});
    report::ReportControl rep;
    PreparaStampaDiretta(rep, {S("Bolla"), S("05/06/2024"), S("12")}, riepilogo);
    EXPECT_EQ(rep.request().reportFileName, S("BollaNew-E.rpt"));
    QString t = Pdf(rep, S("bolla.pdf"));
    EXPECT_TRUE(t.contains(S("VENDITA")));
    EXPECT_TRUE(t.contains(S("Magazzino Nord")));
    EXPECT_TRUE(t.contains(S("Cassa di ombrelloni")));
    EXPECT_FALSE(t.contains(S("TOTALE")));  // prices and totals only when asked
    Sql(S("UPDATE Testate SET StampaTotaleSuDDT = 1 WHERE TipoDoc = 'Bolla'"));
    t = Pdf(rep, S("bolla2.pdf"));
    EXPECT_TRUE(t.contains(S("TOTALE")));

    prova::Testata ordine = fattura;
    ordine.tipo = S("Ordine a Fornitore");
    AggiungiTestata(ordine);
    AggiungiRighe(ordine, {{S("Teli mare"), 20, 4, 22, 4.88}});
    PreparaStampaDiretta(rep, {S("Ordine a Fornitore"), S("05/06/2024"), S("12")}, riepilogo);
    EXPECT_EQ(rep.request().reportFileName, S("OrdineGenerico-E.rpt"));
    t = Pdf(rep, S("ordine.pdf"));
    EXPECT_TRUE(t.contains(S("Teli mare")));
    EXPECT_TRUE(t.contains(S("Imp.22%:")));

    PreparaModuloPreimpostato(rep, {S("Fattura"), S("05/06/2024"), S("12")}, riepilogo, ModelloPreimpostato({}, false));
    t = Pdf(rep, S("a5.pdf"));
    EXPECT_TRUE(t.contains(S("Lettino esente")));
    EXPECT_TRUE(t.contains(S("172,00")));
}

TEST_F(Stampa, DeliveryNotePrintsNoneOfItsTotalsWithoutTheirBox)
{
    prova::Testata bolla = fattura;
    bolla.tipo = S("Bolla");
    bolla.imponibile = 13.52;
    bolla.totale = 16.49;
    AggiungiTestata(bolla);
    AggiungiRighe(bolla, {{S("Teli mare"), 1, 6.76, 22, 8.25}, {S("Teli mare blu"), 1, 6.76, 22, 8.25}});
    RiepilogoAliquote r;
    r.aliquote = {0, 22, 0, 0, 0, 0, 0, 0, 0};
    r.imponibile[1] = S("13,52");
    r.iva[1] = S("2,97");
    report::ReportControl rep;
    PreparaStampaDiretta(rep, {S("Bolla"), S("05/06/2024"), S("12")}, r);
    const QStringList totali = {S("13,52"), S("16,49"), S("2,97"), S("Imponibile"), S("TOTALE"), S("Riepilogo IVA"),
                                S("Imp.22%")};
    struct Caso {
        int prezzi, totale;
    };
    for (const Caso c : {Caso{0, 0}, Caso{1, 0}, Caso{0, 1}}) {
        Sql(S("UPDATE Testate SET StampaPrezziSuDDT = ?, StampaTotaleSuDDT = ? WHERE TipoDoc = 'Bolla'"),
            {c.prezzi, c.totale});
        const QString t = Pdf(rep, S("bolla%1%2.pdf").arg(c.prezzi).arg(c.totale));
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(t.contains(S("Teli mare")));
        for (const QString& v : totali)
            EXPECT_EQ(t.contains(v), c.totale == 1) << v.toStdString();
        EXPECT_EQ(t.contains(S("8,25")), c.prezzi == 1);  // the row's price with its own box
    }
}

TEST_F(Stampa, AccompanyingInvoiceAndInventoryOnTheirOwnForms)
{
    prova::Testata acc = fattura;
    acc.tipo = S("Fattura Accompagnatoria");
    AggiungiTestata(acc);
    Sql(S("UPDATE Testate SET BoCausale = 'VENDITA', BoAspetto = 'Scatole', BoPorto = 'Franco', "
          "BoDestRagSociale = 'Magazzino Nord', BoTrasportoAMezzo = 'Vettore', BoVettRagSociale = 'Trasporti Sud', "
          "StampaPrezziSuDDT = 0, StampaTotaleSuDDT = 0 WHERE TipoDoc = 'Fattura Accompagnatoria'"));
    AggiungiRighe(acc, {{S("Cassa di ombrelloni"), 3, 10, 22, 12.2}});
    report::ReportControl rep;
    PreparaStampaDiretta(rep, {S("Fattura Accompagnatoria"), S("05/06/2024"), S("12")}, riepilogo);
    EXPECT_EQ(rep.request().reportFileName, S("Fattura Accompagnatoria-E.rpt"));
    QString t = Pdf(rep, S("accompagnatoria.pdf"));
    // The transport data of the delivery note, the prices and totals of the invoice whatever the note's boxes say.
    for (const char* v : {"Fattura Accompagnatoria Nr. 12 del 05/06/2024", "Rossi Mario", "DATI DI TRASPORTO", "VENDITA",
                          "Scatole", "Franco", "Magazzino Nord", "VETTORE", "Trasporti Sud", "Cassa di ombrelloni",
                          "12,20", "36,60", "Iva.22%: 22,00", "Imp.22%: 100,00", "Imponibile", "150,00", "TOTALE €",
                          "172,00"})
        EXPECT_TRUE(t.contains(S(v))) << v << "\n" << t.toStdString();

    prova::Testata inv = fattura;
    inv.tipo = S("Inventario");
    inv.ragSociale.clear();
    inv.imponibile = 55;
    AggiungiTestata(inv);
    AggiungiRighe(inv, {{S("Lettino"), 4, 10, 22, 12.2, S("LET")}, {S("Sdraio"), 3, 5, 22, 6.1, S("SDR")}});
    PreparaStampaDiretta(rep, {S("Inventario"), S("05/06/2024"), S("12")}, riepilogo);
    EXPECT_EQ(rep.request().reportFileName, S("Inventario-E.rpt"));
    t = Pdf(rep, S("inventario.pdf"));
    for (const char* v : {"Bagni Azzurri", "Inventario Nr. 12 del 05/06/2024", "LET", "Lettino", "40,00", "SDR", "Sdraio",
                          "15,00", "Totale quantità 7", "VALORE INVENTARIO € 55,00"})
        EXPECT_TRUE(t.contains(S(v))) << v << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(S("Spett.le")));
}

// The amounts a sheet prints add up to the totals it prints: the document
// forms print each row's price and amount with VAT, as the window shows them,
// and the discounts under them, so the rows less the discounts make the
// total; the inventory's value is its taxable total, as the window shows it. The stored
// taxable amount is computed from the total (40,00 / 1,22) and differs from
// the sum of the rows' rounded net amounts (8,20 + 24,60).
TEST_F(Stampa, EverySheetsTotalsAddUpFromTheLinesItPrints)
{
    struct Caso {
        const char* tipo;
        const char* modello;  // empty: the direct print of the type
    };
    for (const Caso& c : {Caso{"Fattura", ""}, Caso{"Fattura", "A5"}, Caso{"Fattura Accompagnatoria", ""},
                          Caso{"Ordine da Cliente", ""}, Caso{"Bolla", ""}}) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.modello);
        Sql(S("DELETE FROM Testate"));
        Sql(S("DELETE FROM Righe"));
        prova::Testata doc = fattura;
        doc.tipo = S(c.tipo);
        doc.imponibile = 32.79;
        doc.totale = 40;
        AggiungiTestata(doc);
        Sql(S("UPDATE Testate SET StampaPrezziSuDDT = 1, StampaTotaleSuDDT = 1"));
        AggiungiRighe(doc, {{S("Lettino"), 1, 8.2, 22, 10}, {S("Sdraio"), 3, 8.2, 22, 10}});
        RiepilogoAliquote r;
        r.aliquote = {0, 22, 0, 0, 0, 0, 0, 0, 0};
        r.imponibile[1] = S("32,79");
        r.iva[1] = S("7,21");
        report::ReportControl rep;
        if (QByteArray(c.modello).isEmpty())
            PreparaStampaDiretta(rep, {S(c.tipo), S("05/06/2024"), S("12")}, r);
        else
            PreparaModuloPreimpostato(rep, {S(c.tipo), S("05/06/2024"), S("12")}, r, ModelloPreimpostato({}, false));
        QString t = Pdf(rep, S("righe.pdf"));
        for (const char* v : {"Lettino 1 10,00 10,00 22", "Sdraio 3 10,00 30,00 22", "Imponibile 32,79", "IVA 7,21",
                              "TOTALE € 40,00"})
            EXPECT_TRUE(t.contains(S(v))) << v << "\n" << t.toStdString();
        for (const char* v : {"8,20", "24,60", "Sconto"})
            EXPECT_FALSE(t.contains(S(v))) << v << "\n" << t.toStdString();

        // 40,00 less a discount of 4,00 and a gift of 1,00.
        Sql(S("UPDATE Testate SET ScontoValIvato = 4, ScontoMerceVal = 1, ScontoMerceDes = 'OMAGGIO!', "
              "imponibile = 28.69, totale = 35"));
        t = Pdf(rep, S("sconti.pdf"));
        for (const char* v : {"Sdraio 3 10,00 30,00 22", "Sconto -4,00", "OMAGGIO! -1,00", "TOTALE € 35,00"})
            EXPECT_TRUE(t.contains(S(v))) << v << "\n" << t.toStdString();
    }

    prova::Testata inv = fattura;
    inv.tipo = S("Inventario");
    inv.imponibile = 40.98;  // 50,00 with VAT, less its VAT
    AggiungiTestata(inv);
    AggiungiRighe(inv, {{S("Lettino"), 5, 8.2, 22, 10, S("LET")}, {S("nota senza quantità"), 0, 0, 0, 0}});
    report::ReportControl rep;
    PreparaStampaDiretta(rep, {S("Inventario"), S("05/06/2024"), S("12")}, riepilogo);
    const QString t = Pdf(rep, S("inventario.pdf"));
    EXPECT_TRUE(t.contains(S("Lettino 5 8,20 41,00"))) << t.toStdString();
    // The inventory's value is the taxable total the document window shows and
    // stores (the VAT taken out of the sum with VAT), not the sum of the net rows.
    EXPECT_TRUE(t.contains(S("VALORE INVENTARIO € 40,98"))) << t.toStdString();
}

}  // namespace
