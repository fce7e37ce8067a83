// Every report template the program can choose is shipped in templates/ and
// prints a document: the names the choosers compute (documents by type, the
// pre-set forms, the booking's prints, the price list) and every template a
// window names in its source, each run through the engine on a small archive
// and carrying the company's name.
#include "documents/window/ArchivioDocumenti.h"

#include "booking/payments/StampePrenotazione.h"
#include "core/Numeri.h"
#include "core/StampaGenerica.h"
#include "documents/window/Stampe.h"
#include "platform/report/Report.h"
#include "prices/StampaListino.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <map>
#include <set>

using prova::S;

namespace {

QString Sorgenti() { return qEnvironmentVariable("ONDARIS_SOURCE_DIR"); }

// The document types the direct print tells apart, and some of the others.
const QStringList TipiDocumento = {S("Fattura"),      S("Fattura Accompagnatoria"), S("Fattura Differita"),
                                   S("Bolla"),        S("Ordine da Cliente"),       S("Ordine a Fornitore"),
                                   S("Inventario"),   S("Nota Credito"),            S("Ricevuta"),
                                   S("Ricevuta Fiscale"), S("Scontrino Fiscale"),   S("Preventivo")};

// Every "Nome.rpt" written whole in the program's sources.
std::set<QString> ModelliNominatiNeiSorgenti()
{
    std::set<QString> nomi;
    static const QRegularExpression re(S("\"([A-Za-z][^\"\\\\]*\\.rpt)\""));
    QDirIterator it(Sorgenti() + S("/src"), {S("*.cpp"), S("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString testo = QString::fromUtf8(f.readAll());
        for (auto m = re.globalMatch(testo); m.hasNext();)
            nomi.insert(m.next().captured(1));
    }
    return nomi;
}

class Modelli : public prova::ArchivioDocumenti {
protected:
    void SetUp() override
    {
        prova::ArchivioDocumenti::SetUp();
        report::setTemplateFolder(QDir(Sorgenti()).filePath(S("templates")));
        Sql(S("INSERT INTO Configurazioni (RagSociale) VALUES ('Bagni Azzurri')"));
    }
    void TearDown() override
    {
        report::setTemplateFolder(QString());
        prova::ArchivioDocumenti::TearDown();
    }
    // Runs the request into a PDF file; the number of pages written, 0 when refused.
    int Stampa(report::ReportRequest r, const report::Fill& fill = {})
    {
        r.destination = report::Destination::File;
        r.printFileName = dir.filePath(S("prova.pdf"));
        if (r.dataFiles.isEmpty())
            r.dataFiles = {core::PercorsoDatabase};
        const report::ReportResult esito = report::runReport(r, fill, false);
        EXPECT_TRUE(esito.ok) << r.reportFileName.toStdString() << ": " << esito.message.toStdString();
        return esito.ok ? esito.pages : 0;
    }
    // Name -> the request that prints it, as the program builds it, for one stored
    // document of every type (rows and totals of the given amount).
    std::map<QString, report::ReportRequest> Richieste(double importo = 10)
    {
        std::map<QString, report::ReportRequest> richieste;
        auto aggiungi = [&](const report::ReportRequest& r) { richieste.emplace(r.reportFileName, r); };

        // Documents: one stored document of every type, printed directly and on both pre-set forms.
        int numero = 0;
        for (const QString& tipo : TipiDocumento) {
            const prova::Testata t{.tipo = tipo, .data = QDate(2024, 6, 5), .numero = ++numero,
                                   .ragSociale = S("Rossi Mario"), .imponibile = importo, .totale = importo};
            AggiungiTestata(t);
            AggiungiRighe(t, {{S("Lettino"), 1, importo, 0, importo}});
            const documents::window::ChiaveStampa chiave{tipo, S("05/06/2024"), QString::number(numero)};
            report::ReportControl rep;
            documents::window::PreparaStampaDiretta(rep, chiave, riepilogo);
            aggiungi(rep.request());
            for (bool a4 : {true, false}) {
                documents::window::PreparaModuloPreimpostato(rep, chiave, riepilogo,
                                                             documents::window::ModelloPreimpostatoStandard(a4));
                aggiungi(rep.request());
            }
        }
        // The booking's sheet, both receipt rolls and both contracts.
        booking::payments::ContestoStampa c;
        c.percorsoDatabase = core::PercorsoDatabase;
        c.indice = 1;
        aggiungi(booking::payments::RichiestaStampaPrenotazione(c));
        for (const char* pos : {"60 mm", "80 mm"}) {
            c.dimensionePos = S(pos);
            aggiungi(booking::payments::RichiestaStampaPos(c));
        }
        for (bool a5 : {false, true}) {
            c.contrattoA5 = a5;
            aggiungi(booking::payments::RichiestaContratto(c));
        }
        // The price list, and every other template a window names: printed on one line of the work table.
        std::set<QString> nominati = ModelliNominatiNeiSorgenti();
        nominati.insert(prices::ModelloStampaListino);
        for (const QString& nome : nominati)
            if (!richieste.count(nome)) {
                report::ReportRequest r;
                r.reportFileName = nome;
                richieste.emplace(nome, r);
            }
        return richieste;
    }
    documents::window::RiepilogoAliquote riepilogo;
};

}  // namespace

TEST_F(Modelli, EveryTemplateTheProgramChoosesIsShippedAndPrints)
{
    const std::map<QString, report::ReportRequest> richieste = Richieste();
    for (const QString& atteso : {S("Fattura Accompagnatoria-E.rpt"), S("Inventario-E.rpt"), S("BollaNew-E.rpt"),
                                  S("OrdineGenerico-E.rpt"), S("GenericaFatt-E.rpt"), S("GenericaFatt-EA5.rpt"),
                                  S("StampaIncassi.rpt"), S("Statistiche.rpt"), S("SchedaCliente.rpt")})
        EXPECT_TRUE(richieste.count(atteso)) << atteso.toStdString();
    // Every print says whose it is: the company's name on its sheet.
    for (const auto& [nome, richiesta] : richieste) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_TRUE(QFile::exists(QDir(Sorgenti()).filePath(S("templates/") + nome)));
        EXPECT_GE(Stampa(richiesta, [](db::Database& d) { core::ScriviRigheStampa(d, {S("Riga di prova")}); }), 1);
        QProcess p;
        p.start(S("pdftotext"), {dir.filePath(S("prova.pdf")), S("-")});
        p.waitForFinished(30000);
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(S("Bagni Azzurri")));
    }
}

namespace {

// The runs of digits, points and commas of a text that are pieces of the figure
// without being it: the figure cut at either end, or run into another figure.
QStringList PezziDellaCifra(const QString& testo, const QString& cifra)
{
    QStringList pezzi;
    static const QRegularExpression numeri(S("[0-9][0-9.,]*[0-9]"));
    for (auto m = numeri.globalMatch(testo); m.hasNext();) {
        const QString w = m.next().captured(0);
        if (w != cifra && w.size() >= 5 && (cifra.contains(w) || w.contains(cifra)))
            pezzi << w;
    }
    return pezzi;
}

// A text item that holds nothing but an amount (with its € sign).
bool SoloImporto(const QStringList& righe)
{
    static const QRegularExpression importo(S("^-?[\\d.]+,\\d\\d( ?€)?$"));
    return righe.size() == 1 && importo.match(righe.front().trimmed()).hasMatch();
}

// The font sizes a template is written in.
std::set<double> MisureDelModello(const QString& nome)
{
    std::set<double> misure;
    QFile f(QDir(Sorgenti()).filePath(S("templates/") + nome));
    if (!f.open(QIODevice::ReadOnly))
        return misure;
    static const QRegularExpression re(S("(?:^|\\s)size\\s*=\\s*([0-9.]+)"));
    const QString testo = QString::fromUtf8(f.readAll());
    for (auto m = re.globalMatch(testo); m.hasNext();)
        misure.insert(m.next().captured(1).toDouble());
    return misure;
}

}  // namespace

// Every template the program chooses, printed with amounts of 9.999.999,99 (a
// large establishment's season) and with amounts beyond any field: every
// figure is printed whole, never cut; the amount fields hold 9.999.999,99 in
// their own font, and a figure wider than its field is printed smaller.
TEST_F(Modelli, EveryFigureIsPrintedWhole)
{
    for (const auto& [importo, cifra] : {std::pair{9999999.99, S("9.999.999,99")},
                                          std::pair{99999999999990000.0, S("99.999.999.999.990.000,00")}}) {
        SCOPED_TRACE(cifra.toStdString());
        for (const char* tabella : {"Testate", "Righe", "TabellaPrenotazioniSpiaggia", "TabellaMovimentiSpiaggia",
                                    "TabellaSpeseAggiuntive", "TabellaAnagraficheAssociatePrenotazioniSpiaggia"})
            Sql(S("DELETE FROM ") + S(tabella));
        // A summary of one rate with the figure, and a booking of that amount with
        // its customer, one row and one expense.
        riepilogo.aliquote = {0, 22, 0, 0, 0, 0, 0, 0, 0};
        riepilogo.iva[1] = cifra;
        riepilogo.imponibile[1] = cifra;
        const int cliente = AggiungiCliente({.ragSociale = S("Rossi Mario")});
        const int pren = 1;  // the booking the booking's prints choose
        Sql(S("INSERT INTO TabellaPrenotazioniSpiaggia (Indice, NumeroPrenotazione, DataPrenotazione, Stato, Totale, "
              "TotaleAcconto, Saldato, Abbuono) VALUES (?, 1, ?, 'Aperto', ?, ?, 0, ?)"),
            {pren, QDate(2024, 6, 5), importo, importo, importo});
        Sql(S("INSERT INTO TabellaAnagraficheAssociatePrenotazioniSpiaggia (IndicePrenotazioneAssociata, IndiceCliente, "
              "RagSociale, ClienteIntestatario) VALUES (?, ?, 'Rossi Mario', 1)"),
            {pren, cliente});
        Sql(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, Descrizione, Qta, Avere, "
              "ComponentePacchetto, Dal, Al) VALUES (?, 'Attrezzature', 'Lettino', 1, ?, 0, ?, ?)"),
            {pren, importo, QDate(2024, 7, 1), QDate(2024, 7, 31)});
        Sql(S("INSERT INTO TabellaSpeseAggiuntive (IndicePrenotazioneAssociata, Data, Descrizione, Importo) "
              "VALUES (?, ?, 'Doccia', ?)"),
            {pren, QDate(2024, 7, 2), importo});

        std::map<QString, report::ReportRequest> richieste = Richieste(importo);
        Sql(S("UPDATE Testate SET StampaPrezziSuDDT = 1, StampaTotaleSuDDT = 1"));  // the delivery note's amounts shown
        // The cash book's totals as its window passes them (plain number text).
        richieste[S("StampaIncassi.rpt")].parameterFields = {
            S("Dal;01/06/2024;TRUE"), S("Al;15/09/2024;TRUE"),
            S("TotaleUscite;") + core::TestoNumero(importo) + S(";TRUE"),
            S("TotaleIngressi;") + core::TestoNumero(importo) + S(";TRUE")};
        // The lines of the list prints as the grids give them: a short one, and one
        // as wide as the page with the figure in a right-aligned amount column.
        const QStringList righe = {
            core::CellaStampa(S("Totale stagione"), 30, false) + core::CellaStampa(cifra, 12, true),
            core::CellaStampa(S("Movimenti della stagione"), 120, false) + core::CellaStampa(cifra, 19, true)};
        const auto fill = [&](db::Database& d) {
            core::ScriviRigheStampa(d, righe);
            d.Execute(S("DELETE FROM Stampa2"));
            d.Execute(S("INSERT INTO Stampa2 (IndiceRif, Des1, Des7, Des8) VALUES (1, ?, ?, ?)"),
                      {S("Totale: ") + cifra, S(" ") + cifra, S(" ") + cifra});
        };
        for (const auto& [nome, richiesta] : richieste) {
            SCOPED_TRACE(nome.toStdString());
            report::ReportRequest r = richiesta;
            r.destination = report::Destination::File;
            r.printFileName = dir.filePath(S("cifre.pdf"));
            if (r.dataFiles.isEmpty())
                r.dataFiles = {core::PercorsoDatabase};
            const report::ReportResult esito = report::runReport(r, fill, false);
            ASSERT_TRUE(esito.ok) << esito.message.toStdString();
            QProcess p;
            p.start(S("pdftotext"), {r.printFileName, S("-")});
            p.waitForFinished(30000);
            const QString testo = QString::fromUtf8(p.readAllStandardOutput());
            EXPECT_TRUE(testo.contains(cifra)) << testo.toStdString();
            EXPECT_EQ(PezziDellaCifra(testo, cifra), QStringList()) << testo.toStdString();
            // 9.999.999,99 fits every amount field in the field's own font: one of
            // the sizes the template is written in, not a smaller one made to fit.
            if (importo < 1e8) {
                const std::set<double> misure = MisureDelModello(nome);
                for (const report::Page& pagina : esito.document.pages)
                    for (const report::PageItem& it : pagina.items)
                        if (it.kind == report::PageItem::Kind::Text && SoloImporto(it.lines))
                            EXPECT_TRUE(misure.count(it.font.pointSizeF()))
                                << it.lines.front().toStdString() << " in " << it.font.pointSizeF() << " pt at "
                                << it.rect.x() << "," << it.rect.y() << ", " << it.rect.width() << " mm wide";
            }
        }
    }
}
