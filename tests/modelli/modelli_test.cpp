// Every report template the program can choose is shipped in templates/ and
// prints a document: the names the choosers compute (documents by type, the
// pre-set forms, the booking's prints, the price list) and every template a
// window names in its source, each run through the engine on a small archive
// and carrying the company's name.
#include "documents/window/ArchivioDocumenti.h"

#include "booking/payments/StampePrenotazione.h"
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
};

}  // namespace

TEST_F(Modelli, EveryTemplateTheProgramChoosesIsShippedAndPrints)
{
    // Name -> the request that prints it, as the program builds it.
    std::map<QString, report::ReportRequest> richieste;
    auto aggiungi = [&](const report::ReportRequest& r) { richieste.emplace(r.reportFileName, r); };

    // Documents: one stored document of every type, printed directly and on both pre-set forms.
    int numero = 0;
    for (const QString& tipo : TipiDocumento) {
        const prova::Testata t{.tipo = tipo, .data = QDate(2024, 6, 5), .numero = ++numero, .ragSociale = S("Rossi Mario"),
                               .imponibile = 10, .totale = 12.2};
        AggiungiTestata(t);
        AggiungiRighe(t, {{S("Lettino"), 1, 10, 22, 12.2}});
        const documents::window::ChiaveStampa chiave{tipo, S("05/06/2024"), QString::number(numero)};
        report::ReportControl rep;
        documents::window::PreparaStampaDiretta(rep, chiave, {});
        aggiungi(rep.request());
        for (bool a4 : {true, false}) {
            documents::window::PreparaModuloPreimpostato(rep, chiave, {},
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
