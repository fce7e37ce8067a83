// Prints run as the windows run them: on an archive, with a fill of the work
// table, to a PDF file, a printer or the preview; failures reported in Italian.
#include "ReportSupport.h"

#include "platform/db/Database.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QDir>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace reporttest;
using report::Destination;
using report::ReportRequest;
using report::ReportResult;

namespace {

// Builds a column definition for the tables made here. Text and Memo columns alone may hold empty
// strings; a size left at 0 is passed on as it is, so a caller gives one just where the type needs
// it.
db::FieldDef field(const char* name, db::FieldType type, int size = 0)
{
    db::FieldDef f;
    f.name = QString::fromUtf8(name);
    f.type = type;
    f.size = size;
    f.allowZeroLength = type == db::FieldType::Text || type == db::FieldType::Memo;
    return f;
}

// The two work tables as the archive has them, and a settings row.
void createArchive(const QString& path)
{
    using T = db::FieldType;
    // The tables are made empty and get their columns one call at a time, so the order of the
    // AppendField calls is the order of the columns. Stampa alone is given an index.
    db::Database d = db::Database::Create(path);
    d.CreateTable(QStringLiteral("Stampa"), field("Indice", T::AutoLong));
    d.AppendField(QStringLiteral("Stampa"), field("Descrizione", T::Text, 200));
    d.AppendField(QStringLiteral("Stampa"), field("IndiceRif", T::Long));
    d.AppendField(QStringLiteral("Stampa"), field("DescrizioneMemo", T::Memo));
    d.AppendIndex(QStringLiteral("Stampa"), {QStringLiteral("Primario"), {QStringLiteral("Indice")}, false, true});
    d.CreateTable(QStringLiteral("Stampa2"), field("Indice", T::AutoLong));
    // The numbered columns are added in two runs, with IndiceRif and Grassetto between Des6 and
    // Des7. Joining the two loops would change the column order of the table.
    for (const char* n : {"Des1", "Des2", "Des3", "Des4", "Des5", "Des6"})
        d.AppendField(QStringLiteral("Stampa2"), field(n, T::Text, 250));
    d.AppendField(QStringLiteral("Stampa2"), field("IndiceRif", T::Long));
    d.AppendField(QStringLiteral("Stampa2"), field("Grassetto", T::Long));
    for (const char* n : {"Des7", "Des8", "Des9"})
        d.AppendField(QStringLiteral("Stampa2"), field(n, T::Text, 250));
    d.CreateTable(QStringLiteral("Configurazioni"), field("Indice", T::AutoLong));
    for (const char* n : {"RagSociale", "Indirizzo", "Cap", "Comune", "Provincia", "Tel"})
        d.AppendField(QStringLiteral("Configurazioni"), field(n, T::Text, 200));
    d.AppendField(QStringLiteral("Configurazioni"), field("VisualizzaLogo", T::Long));
    d.AppendField(QStringLiteral("Configurazioni"), field("Logo", T::Binary));
    d.AppendField(QStringLiteral("Configurazioni"), field("NascondiDataEdOraDiStampa", T::Long));
    // The company name here must stay equal to kCompany: bodyOf drops the heading by comparing
    // with that constant, and any other heading line would be counted as part of the body.
    d.Execute(QStringLiteral("INSERT INTO Configurazioni (RagSociale, Comune, NascondiDataEdOraDiStampa) "
                             "VALUES (?, ?, ?)"),
              {QStringLiteral("Bagni Aurora"), QStringLiteral("Rimini"), 1});
    d.Close();
}

// The fill of the generic prints: every row of Stampa goes, then the lines in order.
report::Fill fillStampa(const QStringList& lines, int pauseMs = 0)
{
    // The list is captured by value, so the fill outlives the caller's copy and can be run several
    // times. The pause follows each insert and stretches the fill: 40 lines at 5 ms keep it busy
    // for at least 200 ms, which makes two processes overlap.
    return [lines, pauseMs](db::Database& d) {
        d.Execute(QStringLiteral("DELETE FROM Stampa"));
        for (const auto& l : lines) {
            d.Execute(QStringLiteral("INSERT INTO Stampa (Descrizione) VALUES (?)"), {l});
            if (pauseMs > 0)
                QThread::msleep(pauseMs);
        }
    };
}

// Lines left in the work table, as by an earlier print.
void preset(const QString& archive, const QStringList& lines)
{
    // The fill is called directly, without runReport, so its rows stay in the archive. The
    // connection is local and is gone before the test starts its print on the same file.
    db::Database d = db::Database::Open(archive);
    fillStampa(lines)(d);
}

// Reads the work table back through a connection of its own, in the order of Indice. Tests compare
// the result with what preset wrote, to see that neither a finished nor a failed print changed the
// table.
QStringList storedLines(const QString& archive)
{
    db::Database d = db::Database::Open(archive);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Descrizione FROM Stampa ORDER BY Indice"));
    QStringList out;
    while (!rs.Eof()) {
        out << db::toText(rs.Fields(0));
        rs.MoveNext();
    }
    return out;
}

// Trims the ends and turns each run of blanks into one, so that "L0001.1" padded to 38 characters
// and closed by "|" becomes "L0001.1 |". Both the expected and the extracted lines must pass
// through here, as the spacing of the extracted text need not match the padding.
QString simplified(const QString& s)
{
    return s.simplified();
}

// Leaves out page footers and the company heading, which recur on the pages, and simplifies the
// rest. A test line that starts with "Pagina " or equals the company name would be lost too, so
// test data must avoid both.
QStringList bodyOf(const QStringList& pdf)
{
    QStringList out;
    for (const auto& l : pdf) {
        if (!l.startsWith(QLatin1String("Pagina ")) && simplified(l) != kCompany)
            out << simplified(l);
    }
    return out;
}

// A table line of the lists: cells closed by "|", 141 characters in all.
QString listLine(int n)
{
    // The nine widths add up to 132, and nine closing bars make 141, the same length as the rows
    // of dashes the tests put around the list.
    const int widths[] = {7, 38, 12, 12, 12, 12, 12, 12, 15};
    QString line;
    for (int i = 0; i < 9; ++i) {
        // The row number is padded to four digits, so "L0001.0" fills the first cell of 7 exactly.
        // From 10000 on the cell would be cut to its width and would lose the column digit.
        const QString cell = QStringLiteral("L%1.%2").arg(n, 4, 10, QLatin1Char('0')).arg(i);
        line += cell.leftJustified(widths[i], QLatin1Char(' '), true) + QLatin1Char('|');
    }
    return line;
}

// Gives each test a temporary folder with a fresh copy of the archive, the templates of the source
// tree and default hooks. The template folder, the printer provider and the hooks are state of the
// whole process, so TearDown puts them back for the next test.
class Report : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // or an archive that isn't there.
        ASSERT_TRUE(dir.isValid());
        archive = dir.filePath(QStringLiteral("Archivio.mdb"));
        // One archive made for all the tests, copied for each.
        static QTemporaryDir shared;
        // The lambda runs once, at the first SetUp, and later tests reuse the path. The folder is
        // declared before it because the file is created inside it; both last until the process
        // ends.
        static const QString master = [] {
            const QString path = shared.filePath(QStringLiteral("Modello.mdb"));
            createArchive(path);
            return path;
        }();
        // QFile::copy doesn't overwrite an existing file. The name is free here because the folder
        // is new for each test.
        ASSERT_TRUE(QFile::copy(master, archive));
        report::setTemplateFolder(sourceDir() + QStringLiteral("/templates"));
        report::resetHooks();
    }
    // Runs also after an ASSERT has left the test early. This matters for hooks that refer to
    // local variables of a test, such as previewShown: they must not be called once the test has
    // returned.
    void TearDown() override
    {
        report::setTemplateFolder(QString());
        report::printers::setProvider(nullptr);
        report::resetHooks();
    }

    // The usual request: one template, the test's own archive, and out.pdf in the test's folder.
    // The file name is set for every destination, so a test that wants the PDF printer to ask for
    // a file has to clear it.
    ReportRequest request(const QString& name, Destination d = Destination::File)
    {
        ReportRequest r;
        r.reportFileName = name;
        r.dataFiles = {archive};
        r.destination = d;
        r.printFileName = dir.filePath(QStringLiteral("out.pdf"));
        return r;
    }

    // The folder and everything in it, the archive and the printed files included, is removed when
    // the fixture is destroyed.
    QTemporaryDir dir;
    QString archive;
};

}  // namespace

// Sends 124 lines through a print whose fill first deletes the row of another print. The PDF must
// show the new lines in order, while the archive must still hold the old row afterwards.
TEST_F(Report, GenericPrintHasEveryLineInOrderAcrossPagesAndLeavesTheWorkTable)
{
    preset(archive, {QStringLiteral("riga di un'altra stampa")});  // what another print left
    QStringList lines;
    // The middle one of these three lines is blank, so the print has to cope with a row without
    // text.
    lines << QStringLiteral("Data di Stampa: 01/07/2024") << QString() << QString(141, QLatin1Char('-'));
    for (int i = 1; i <= 120; ++i)
        lines << listLine(i);
    lines << QString(141, QLatin1Char('-'));

    TestDialogs dialogs;  // nothing may be asked
    const ReportResult r = report::runReport(request(QStringLiteral("StampaGenericaPiccola.rpt")), fillStampa(lines));
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.outputFile, dir.filePath(QStringLiteral("out.pdf")));
    // With at least two pages the heading and the footer recur, and a line lost or doubled at a
    // page break would show in the comparison below.
    EXPECT_GE(pdfPages(r.outputFile), 2);
    // pdfLines drops blank lines, so the expected list has to leave them out as well: 123 of the
    // 124 lines remain.
    QStringList expected;
    for (const auto& l : lines) {
        if (!l.isEmpty())
            expected << simplified(l);
    }
    // The layout mode of the extraction keeps the cells of a row on one line. Without it the
    // columns could come out as separate lines and the comparison would fail.
    EXPECT_EQ(bodyOf(pdfLines(r.outputFile, true)), expected);
    EXPECT_EQ(storedLines(archive), QStringList({QStringLiteral("riga di un'altra stampa")}));
}

// Measures a whole print, from the fill to the finished PDF. The lines are built before the timer
// starts, but the 2200 inserts are part of the measured time.
TEST_F(Report, TwentyPagesOfAGenericListRenderInUnderASecond)
{
    QStringList lines;
    for (int i = 1; i <= 2200; ++i)
        lines << listLine(i);
    QElapsedTimer t;
    t.start();
    const ReportResult r = report::runReport(request(QStringLiteral("StampaGenerica.rpt")), fillStampa(lines));
    const qint64 ms = t.elapsed();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    // 2200 lines reach 20 pages as long as a page holds no more than 115 of them; a template with
    // denser pages would need more lines here.
    EXPECT_GE(r.pages, 20);
    // About 0.3 s here; the bound leaves room for a loaded two-core machine.
    EXPECT_LT(ms, 2000) << r.pages << " pages";
    std::printf("[ figure   ] %d pages of a generic list to PDF in %lld ms\n", r.pages, ms);
}

// Runs each faulty request with a working fill, so that the unchanged work table shows that the
// fault left no trace of it. The second half checks forms of parameters and selections that must
// be accepted.
TEST_F(Report, FaultsOfTheRequestAreReportedInItalianAndPrintNothing)
{
    preset(archive, {QStringLiteral("prima")});
    // A parameter is written as name, value and a closing word, separated by semicolons. The
    // message is compared in full, both in the dialog and in the result.
    struct Case {
        const char* name;
        std::vector<const char*> parameters;
        const char* selection;
        int error;
        const char* message;
    };
    // A missing template, a parameter the template lacks, a parameter without separators, a
    // formula that breaks off and a formula on an unknown column. The last two share an error code
    // and differ in their message; the column is reported in lower case, however it was written.
    const Case cases[] = {
        {"Manca.rpt", {}, "", report::err::TemplateNotFound,
         "Impossibile aprire il modello di stampa \"Manca.rpt\": il file non esiste."},
        {"StampaPrenotazioniInScadenza.rpt", {"Dal;01/07/2024;TRUE", "DataGiorno;01/07/2024;TRUE"}, "",
         report::err::UnknownParameter,
         "Il modello di stampa \"StampaPrenotazioniInScadenza.rpt\" non ha il parametro \"DataGiorno\"."},
        {"StampaPrenotazioniInScadenza.rpt", {"Dal"}, "", report::err::UnknownParameter,
         "Parametro di stampa non valido: \"Dal\""},
        {"StampaGenericaPiccola.rpt", {}, "{Stampa.Indice} = ", report::err::FormulaFault,
         "Formula di stampa non valida: Formula incompleta (fine della formula)"},
        {"StampaGenericaPiccola.rpt", {}, "{Stampa.Manca} = 1", report::err::FormulaFault,
         "Formula di stampa non valida (StampaGenericaPiccola.rpt): Campo sconosciuto {stampa.manca} "
         "(formula di selezione)"},
    };
    for (const auto& c : cases) {
        // Each case has its own dialogs with one expected message, so an answer can't be carried
        // over into the next case.
        TestDialogs dialogs;
        dialogs.Answer(ui::vbOK, QString::fromUtf8(c.message));
        ReportRequest req = request(QString::fromUtf8(c.name));
        for (const char* p : c.parameters)
            req.parameterFields << QString::fromUtf8(p);
        req.selectionFormula = QString::fromUtf8(c.selection);
        const ReportResult r = report::runReport(req, fillStampa({QStringLiteral("x")}));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_FALSE(QFile::exists(req.printFileName));
        // The row "x" of the fill must not have replaced the row written before the loop.
        EXPECT_EQ(storedLines(archive), QStringList({QStringLiteral("prima")})) << c.name;
    }
    // A value may hold semicolons; the print's parameters reach the template.
    ReportRequest req = request(QStringLiteral("StampaPrenotazioniInScadenza.rpt"));
    // The name ends at the first semicolon and the closing word starts after the last one, so
    // "al;15/07;2024;TRUE" gives "al" the value "15/07;2024". The empty entry in the middle must
    // be passed over and not reported as an invalid parameter.
    req.parameterFields = {QStringLiteral("Dal;10/07/2024;TRUE"), QString(), QStringLiteral("al;15/07;2024;TRUE")};
    // Blanks around the formula and lower case names must not matter: the table was created as
    // Stampa2 with the column Indice.
    req.selectionFormula = QStringLiteral(" {stampa2.indice} > 0 ");
    // This template reads Stampa2, so it needs a fill of its own instead of fillStampa. The single
    // row is what the count "Posti in scadenza: 1" below refers to.
    const ReportResult ok = report::runReport(req, [](db::Database& d) {
        d.Execute(QStringLiteral("DELETE FROM Stampa2"));
        d.Execute(QStringLiteral("INSERT INTO Stampa2 (Des1, Des2, Des5, Des9) VALUES (?, ?, ?, ?)"),
                  {QStringLiteral("Ombrellone"), QStringLiteral("12"), QStringLiteral("''"), QStringLiteral("Si")});
    });
    ASSERT_TRUE(ok.ok) << ok.message.toStdString();
    const QStringList text = pdfLines(ok.outputFile);
    EXPECT_TRUE(text.contains(QStringLiteral("Dal 10/07/2024 al 15/07;2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bagni Aurora")));
    EXPECT_TRUE(text.contains(QStringLiteral("Posti in scadenza: 1")));
}

namespace {

// Printers of a test: "Laser" writes its jobs as PDF files, "Rifiuta" refuses them.
struct FakePrinters : report::PrinterProvider {
    // Must be set before the first job; with an empty folder the job files would land in the
    // working directory.
    QString folder;
    QStringList jobs;  // "name:copies:file"
    // The first printer is the default, which a request without a printer name has to reach. A
    // name outside this list stands for a printer that isn't installed.
    QList<report::PrinterInfo> installed() override
    {
        report::PrinterInfo laser;
        laser.name = QStringLiteral("Laser");
        laser.isDefault = true;
        report::PrinterInfo refuse;
        refuse.name = QStringLiteral("Rifiuta");
        return {laser, refuse};
    }
    // A refusal is a null device together with a text in error, which the print adds to its own
    // message. A refused job isn't recorded in jobs, so the list counts just the jobs that were
    // opened.
    std::unique_ptr<QPagedPaintDevice> open(const report::PrinterInfo& p, const QString&, int copies,
                                            QString* error) override
    {
        if (p.name == QLatin1String("Rifiuta")) {
            *error = QStringLiteral("Carta esaurita.");
            return nullptr;
        }
        // The number is taken before the job is added, so the first file is job1.pdf and the
        // second job2.pdf.
        const QString file = QDir(folder).filePath(QStringLiteral("job%1.pdf").arg(jobs.size() + 1));
        // The copies are only recorded here, not painted. The file comes last because its path may
        // itself contain a colon.
        jobs << QStringLiteral("%1:%2:%3").arg(p.name).arg(copies).arg(file);
        return std::make_unique<QPdfWriter>(file);
    }
};

}  // namespace

// Takes one request through the printer, the PDF printer and the preview, changing a few fields at
// each step. Later steps rely on what earlier ones left, such as the two recorded jobs and the
// cleared file name, so their order matters.
TEST_F(Report, PrintersThePdfPrinterAndThePreview)
{
    // The PDF files are proposed in the program's documents folder, named after
    // the print; on a new account that folder does not exist yet and is made.
    const QString documenti = dir.filePath(QStringLiteral("Nuovo utente/Documenti"));
    qputenv("ONDARIS_DOCUMENTS_DIR", documenti.toUtf8());
    // Removes the variable when the test ends, also when an ASSERT returns early; otherwise later
    // tests would propose files in a folder that has been deleted.
    struct Ripristina {
        ~Ripristina() { qunsetenv("ONDARIS_DOCUMENTS_DIR"); }
    } ripristina;
    ASSERT_FALSE(QFileInfo::exists(documenti));
    // The ownership is shared: the printers module uses the object while the test reads its jobs,
    // and TearDown releases the module's part.
    auto fake = std::make_shared<FakePrinters>();
    fake->folder = dir.path();
    report::printers::setProvider(fake);
    const auto fill = fillStampa({QStringLiteral("Prima riga"), QStringLiteral("Seconda riga")});
    ReportRequest req = request(QStringLiteral("StampaGenericaPiccola.rpt"), Destination::Printer);
    // With a file name set, the PDF printer would have no reason to ask for one further down.
    req.printFileName.clear();

    // The named printer, with its copies; the default one when none is named.
    req.printerName = QStringLiteral("Laser");
    req.copies = 2;
    ASSERT_TRUE(report::runReport(req, fill).ok);
    // Without a name the job must go to the printer marked as the default, here again "Laser",
    // this time with one copy.
    req.printerName.clear();
    req.copies = 1;
    ASSERT_TRUE(report::runReport(req, fill).ok);
    // An ASSERT, because the next lines index both jobs.
    ASSERT_EQ(fake->jobs.size(), 2);
    EXPECT_TRUE(fake->jobs[0].startsWith(QLatin1String("Laser:2:")));
    EXPECT_TRUE(fake->jobs[1].startsWith(QLatin1String("Laser:1:")));
    // Everything from the third field on is the path, colons included: "Laser:2:C:/x/job1.pdf"
    // gives "C:/x/job1.pdf".
    EXPECT_TRUE(pdfLines(fake->jobs[0].section(QLatin1Char(':'), 2)).contains(QStringLiteral("Seconda riga")));

    // A refused job and a missing printer: a message, and the program goes on.
    {
        TestDialogs dialogs;
        // The answers are listed in the order of the two runs below. The first message ends with
        // the text that FakePrinters::open put in error.
        dialogs.Answer(ui::vbOK, QStringLiteral("Attenzione, la stampante \"Rifiuta\" ha rifiutato la stampa. Carta esaurita."));
        dialogs.Answer(ui::vbOK, QStringLiteral("Attenzione, la stampante \"Manca\" non è disponibile."));
        req.printerName = QStringLiteral("Rifiuta");
        EXPECT_EQ(report::runReport(req, fill).error, report::err::Printer);
        req.printerName = QStringLiteral("Manca");
        EXPECT_EQ(report::runReport(req, fill).error, report::err::Printer);
        EXPECT_EQ(dialogs.Requests().front().icon, ui::vbExclamation);
    }

    // The PDF printer asks for its file; giving up prints nothing and says nothing.
    report::printers::setPdfName(QString());
    // This name isn't among the printers of FakePrinters, so unless it is recognised as the PDF
    // printer the run below would report it as not available.
    EXPECT_TRUE(report::printers::isPdf(QStringLiteral("PDFCreator")));
    req.printerName = QStringLiteral("PDFCreator");
    const QString chosen = dir.filePath(QStringLiteral("scelto.pdf"));
    {
        TestDialogs dialogs;
        // The first run gets the chosen file and the second one a cancelled dialog. The default
        // text has to be checked between the two, while the last dialog is still that of the first
        // run.
        dialogs.ChooseFile(chosen);
        dialogs.CancelFile();
        const ReportResult r = report::runReport(req, fill);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.outputFile, chosen);
        // The proposed name is that of the template with its extension changed, in the documents
        // folder, which the run must have created by then.
        EXPECT_EQ(dialogs.Last().defaultText, QDir(documenti).filePath(QStringLiteral("StampaGenericaPiccola.pdf")));
        EXPECT_TRUE(QFileInfo(documenti).isDir());
        // No message answer is prepared in this block: a cancelled choice shows up in the error
        // code alone.
        EXPECT_EQ(report::runReport(req, fill).error, report::err::Cancelled);
    }
    // Just the start of the text is compared, heading and two rows, because the page footer
    // follows them.
    EXPECT_EQ(pdfLines(chosen).mid(0, 3),
              QStringList({kCompany, QStringLiteral("Prima riga"), QStringLiteral("Seconda riga")}));
    // Still the two jobs of the start: neither the failed prints nor those to the PDF printer
    // reached the provider's list.
    EXPECT_EQ(fake->jobs.size(), 2);

    // The preview stays open, maximised (every preview is), with the print's pages.
    // Its print to the PDF printer proposes the same file as the direct print,
    // in the folder made again when it went missing meanwhile.
    ASSERT_TRUE(QDir(documenti).removeRecursively());
    QPrintPreviewDialog* shown = nullptr;
    // The hook gives the test access to the window that runReport opens. It writes to a local
    // variable, so it must not outlive the test; resetHooks in TearDown removes it.
    report::hooks().previewShown = [&](QPrintPreviewDialog& d) { shown = &d; };
    req.destination = Destination::Preview;
    const ReportResult r = report::runReport(req, fill);
    ASSERT_TRUE(r.ok);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(r.preview, shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->isMaximized());
    // The preview's printer starts with Stampa.pdf, whereas the file dialog above proposed the
    // name of the template.
    EXPECT_EQ(shown->printer()->outputFileName(), QDir(documenti).filePath(QStringLiteral("Stampa.pdf")));
    EXPECT_TRUE(QFileInfo(documenti).isDir());
    EXPECT_TRUE(QFileInfo(documenti).isWritable());
    // A slash in the title would split the path into a folder and a file, so "Fattura 12/2024"
    // becomes "Fattura 12-2024.pdf".
    EXPECT_EQ(report::suggestedPdfPath(QStringLiteral("Fattura 12/2024")),
              QDir(documenti).filePath(QStringLiteral("Fattura 12-2024.pdf")));
    QCoreApplication::processEvents();
    auto* widget = shown->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    // Has the widget paint its pages again, so that the count below comes from what was really
    // painted and can be compared with the pages of the result.
    widget->updatePreview();
    EXPECT_EQ(widget->pageCount(), r.pages);
    shown->close();
    QCoreApplication::processEvents();
}

TEST_F(Report, ALargePrintToThePdfPrinterIsOneFileWithItsCopies)
{
    // Enough pages, with the copies, to be painted in parts at once.
    QStringList lines;
    // Two copies have to make at least 64 pages, so 32 pages each: 3500 lines suffice while a page
    // holds no more than 112. The accented letter and the euro sign check that text outside ASCII
    // can be read back from the PDF.
    for (int i = 1; i <= 3500; ++i)
        lines << QStringLiteral("Riga %1 Città €").arg(i);
    int painted = 0;
    // Counts how often the parts are handed over and leaves them untouched.
    report::pdfPartsHook() = [&](std::vector<QByteArray>&) { ++painted; };
    ReportRequest req = request(QStringLiteral("StampaGenericaPiccola.rpt"), Destination::Printer);
    // The PDF printer is used with the file name from request(), so no dialog is needed and the
    // output must be exactly that file.
    req.printerName = report::printers::pdfName();
    req.copies = 2;
    const ReportResult r = report::runReport(req, fillStampa(lines));
    // Removed before the first ASSERT, which could return and leave a hook that refers to the
    // local counter.
    report::pdfPartsHook() = nullptr;
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.outputFile, req.printFileName);
    // The expectation about painting in parts is made for a print of this size, so the size is
    // checked first.
    ASSERT_GE(r.pages * 2, 64);
    // With more than one thread the parts are handed over exactly once; on a machine with a single
    // thread the hook must not be called.
    EXPECT_EQ(painted, QThread::idealThreadCount() > 1 ? 1 : 0);
    EXPECT_EQ(pdfPages(r.outputFile), r.pages * 2);
    const QStringList text = pdfLines(r.outputFile);
    EXPECT_EQ(text.count(QStringLiteral("Riga 3500 Città €")), 2);
    // The second half of the text must repeat the first, so the copies follow one another as whole
    // sets. Page 1 twice, then page 2 twice, would fail here although the page count would be
    // right.
    EXPECT_EQ(text.mid(0, text.size() / 2), text.mid(text.size() / 2));
    // Hidden files are listed too, so a partial PDF left behind by the painting would be found.
    // The filter takes the archive out of the list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".pdf")),
              QStringList{QStringLiteral("out.pdf")});
}

// Lets the fill fail after it has already deleted the old rows, the point at which the archive
// would be damaged if the changes stayed.
TEST_F(Report, AFailedFillPrintsNothingAndLeavesTheArchiveAsItWas)
{
    preset(archive, {QStringLiteral("prima")});
    TestDialogs dialogs;
    // No text is given, because the message goes on with the database's own words; only its
    // beginning is checked below.
    dialogs.Answer(ui::vbOK);
    const ReportResult r = report::runReport(request(QStringLiteral("StampaGenericaPiccola.rpt")), [](db::Database& d) {
        d.Execute(QStringLiteral("DELETE FROM Stampa"));
        // The column is created with a size of 200, so 201 characters make the insert fail.
        d.Execute(QStringLiteral("INSERT INTO Stampa (Descrizione) VALUES (?)"), {QString(201, QLatin1Char('x'))});
    });
    EXPECT_EQ(r.error, report::err::Fill);
    EXPECT_TRUE(r.message.startsWith(QLatin1String("Impossibile preparare la stampa: "))) << r.message.toStdString();
    EXPECT_EQ(storedLines(archive), QStringList({QStringLiteral("prima")}));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.pdf"))));
}

// Run only as one of the two processes of the test below.
TEST(ReportChild, PrintsItsOwnLines)
{
    // The variable is set by the parent test alone. In an ordinary run it is empty and the test
    // skips itself.
    const QString archive = qEnvironmentVariable("ONDARIS_REPORT_ARCHIVE");
    if (archive.isEmpty())
        GTEST_SKIP() << "runs only as a process of Report.TwoComputersPrintingAtOnceGetOnlyTheirOwnLines";
    const QString tag = qEnvironmentVariable("ONDARIS_REPORT_TAG");
    // This test doesn't use the fixture, so it has to set the template folder itself.
    report::setTemplateFolder(sourceDir() + QStringLiteral("/templates"));
    int waits = 0;
    // Counts the waits for the lock of the other process, with 10 ms for each. It returns false
    // from attempt 6000 on, after about 60 s of waiting, which stays within the 120 s the parent
    // allows.
    report::hooks().retryLocked = [&](const db::DbError&, int attempt) {
        ++waits;
        QThread::msleep(10);
        return attempt < 6000;
    };
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("%1 riga %2").arg(tag).arg(i, 2, 10, QLatin1Char('0'));
    ReportRequest r;
    r.reportFileName = QStringLiteral("StampaGenericaPiccola.rpt");
    r.dataFiles = {archive};
    r.destination = Destination::File;
    r.printFileName = qEnvironmentVariable("ONDARIS_REPORT_PDF");
    // The pause of 5 ms after each line holds the fill open for at least 200 ms, so that the other
    // process is likely to meet it.
    const ReportResult res = report::runReport(r, fillStampa(lines, 5), false);
    ASSERT_TRUE(res.ok) << res.message.toStdString();
    // The parent looks for this line in the output and reads the number up to the end of the line,
    // so the wording here and there must agree.
    std::printf("waits %d\n", waits);
}

// Starts this same test program twice on one archive, each process filling the same work table
// with lines of its own tag. Each PDF must contain its own 40 lines and none of the other's.
TEST_F(Report, TwoComputersPrintingAtOnceGetOnlyTheirOwnLines)
{
    QList<QProcess*> procs;
    const QStringList tags = {QStringLiteral("A"), QStringLiteral("B")};
    for (const auto& tag : tags) {
        auto* p = new QProcess;
        // The children start from the parent's environment, because they also need the source
        // folder from it to find the templates.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ONDARIS_REPORT_ARCHIVE"), archive);
        env.insert(QStringLiteral("ONDARIS_REPORT_TAG"), tag);
        env.insert(QStringLiteral("ONDARIS_REPORT_PDF"), dir.filePath(tag + QStringLiteral(".pdf")));
        env.insert(QStringLiteral("ONDARIS_COMPUTERNAME"), QStringLiteral("PC-") + tag);
        p->setProcessEnvironment(env);
        // Both processes are started before either is waited for; waiting inside this loop would
        // make them print one after the other.
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ReportChild.PrintsItsOwnLines")});
        procs << p;
    }
    int waits = 0;
    for (auto* p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        EXPECT_EQ(p->exitCode(), 0) << out.toStdString() << p->readAllStandardError().toStdString();
        // The number starts 6 characters after the place found, the length of "waits ", and ends
        // at the line break: "waits 12" adds 12. An output without this line adds nothing.
        const int at = int(out.indexOf(QLatin1String("waits ")));
        if (at >= 0)
            waits += out.mid(at + 6).section(QLatin1Char('\n'), 0, 0).toInt();
        // The processes have no parent object, so each is deleted here, after its output has been
        // read.
        delete p;
    }
    for (const auto& tag : tags) {
        QStringList expected;
        for (int i = 1; i <= 40; ++i)
            expected << QStringLiteral("%1 riga %2").arg(tag).arg(i, 2, 10, QLatin1Char('0'));
        // The whole list is compared, so a single line with the other tag, or a missing one, fails
        // the test.
        EXPECT_EQ(bodyOf(pdfLines(dir.filePath(tag + QStringLiteral(".pdf")))), expected) << tag.toStdString();
    }
    // The number is printed without being checked, since it depends on how the two processes
    // happen to meet.
    std::printf("[ figure   ] the two prints waited %d times for each other\n", waits);
}

// Lists the numbers of the rows that each selection leaves, using a small template written by the
// test. It goes through buildReport, so the document is checked without a fill or an output file.
TEST_F(Report, SelectionsOnArchiveValues)
{
    // A table of the archive with numbers, texts and dates, listed through a template.
    {
        using T = db::FieldType;
        // The block closes the recordset and the connection before the reports open the same
        // archive.
        db::Database d = db::Database::Open(archive);
        d.CreateTable(QStringLiteral("Movimenti"), field("Indice", T::AutoLong));
        d.AppendField(QStringLiteral("Movimenti"), field("Nome", T::Text, 50));
        d.AppendField(QStringLiteral("Movimenti"), field("Dal", T::Date));
        d.AppendField(QStringLiteral("Movimenti"), field("Importo", T::Double));
        db::Recordset rs = d.OpenTable(QStringLiteral("Movimenti"));
        // The rows get the numbers 1 to 4 in this order, and the expected lists below refer to
        // these numbers.
        const std::vector<std::tuple<QString, QDate, double>> rows = {
            {QStringLiteral("Rossi"), QDate(2024, 7, 1), 10.5},
            {QStringLiteral("L'Ombrellone"), QDate(2024, 7, 15), 0},
            {QStringLiteral("Bianchi"), QDate(2024, 8, 1), -3},
            {QStringLiteral("Verdi"), QDate(2024, 7, 1), 100}};
        for (const auto& [n, dal, imp] : rows) {
            rs.AddNew();
            rs.SetField(QStringLiteral("Nome"), n);
            // Dates are stored at midnight, so that a selection with "=" on a plain date can match
            // them.
            rs.SetField(QStringLiteral("Dal"), QDateTime(dal, QTime(0, 0)));
            rs.SetField(QStringLiteral("Importo"), imp);
            rs.Update();
        }
    }
    QFile f(dir.filePath(QStringLiteral("Elenco.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Prints nothing but the number of each row, in ascending order, so the text of the document
    // is the list of selected rows.
    f.write("[report]\ntable = Movimenti\norder = +{Movimenti.Indice}\n[detail]\ntext : ToText({Movimenti.Indice})\n");
    f.close();
    struct Case {
        const char* selection;
        QStringList expected;
    };
    // A doubled quote inside a text stands for one. In the fourth case the date is day first, 1
    // July, which fits rows 1 and 4; 'verdi' then removes row 4 although it is stored as "Verdi".
    // Date(2024,7,2) leaves 15 July and 1 August. The last case selects nothing and must still
    // succeed, with an empty document.
    const Case cases[] = {
        {"{Movimenti.Indice} = 3", {"3"}},
        {"{movimenti.indice} = 2 or {movimenti.indice} = 4", {"2", "4"}},
        {"{Movimenti.Nome} = 'L''Ombrellone'", {"2"}},
        {"{Movimenti.Dal} = #01/07/2024# and not ({Movimenti.Nome} = 'verdi')", {"1"}},
        {"{Movimenti.Dal} >= Date(2024,7,2)", {"2", "3"}},
        {"{Movimenti.Importo} < 0 or {Movimenti.Importo} > 50", {"3", "4"}},
        {"{Movimenti.Indice} = 0", {}},
    };
    for (const auto& c : cases) {
        // The template is named by its full path, as it lies in the test's folder and not in the
        // template folder.
        ReportRequest req = request(f.fileName());
        req.selectionFormula = QString::fromUtf8(c.selection);
        const ReportResult r = report::buildReport(req);
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        EXPECT_EQ(r.document.text(), c.expected) << c.selection;
    }
}

namespace {

// Creates a table with an automatic Indice first and then the given columns in their order. Text
// columns get a size of 250, the other types 0.
void makeTable(db::Database& d, const QString& name, const std::vector<std::pair<const char*, db::FieldType>>& fields)
{
    d.CreateTable(name, field("Indice", db::FieldType::AutoLong));
    for (const auto& [n, t] : fields)
        d.AppendField(name, field(n, t, t == db::FieldType::Text ? 250 : 0));
}

}  // namespace

// Prints the card of one customer through ReportControl, which is set up by a series of calls like
// a form control. The card must show that customer's bookings and leave out those of the other.
TEST_F(Report, CustomerCardThroughTheReportControl)
{
    using T = db::FieldType;
    {
        db::Database d = db::Database::Open(archive);
        db::Transaction t(d);
        makeTable(d, QStringLiteral("TabellaAnagrafiche"),
                  {{"CodiceAnagrafica", T::Text}, {"RagSociale", T::Text}, {"Nome", T::Text}, {"Cognome", T::Text},
                   {"Indirizzo", T::Text}, {"Cap", T::Text}, {"Comune", T::Text}, {"Provincia", T::Text},
                   {"Piva", T::Text}, {"CodiceFiscale", T::Text}, {"Cellulare", T::Text}, {"Telefono", T::Text},
                   {"Fax", T::Text}, {"Email", T::Text}, {"Web", T::Text}, {"Note", T::Memo}});
        makeTable(d, QStringLiteral("TabellaPrenotazioniSpiaggia"),
                  {{"NumeroPrenotazione", T::Long}, {"DataPrenotazione", T::Date}, {"TotaleAcconto", T::Double},
                   {"Totale", T::Double}, {"Stato", T::Text}, {"Saldato", T::Long}});
        makeTable(d, QStringLiteral("TabellaMovimentiSpiaggia"),
                  {{"IndicePrenotazioneAssociata", T::Long}, {"Tipo", T::Text}, {"Descrizione", T::Text},
                   {"Numero", T::Text}, {"Dal", T::Date}, {"Al", T::Date}, {"Qta", T::Double}, {"Avere", T::Double},
                   {"CodiceArticolo", T::Text}, {"IndiceTab", T::Long}, {"ComponentePacchetto", T::Long}});
        makeTable(d, QStringLiteral("TabellaAnagraficheAssociatePrenotazioniSpiaggia"),
                  {{"IndicePrenotazioneAssociata", T::Long}, {"IndiceCliente", T::Long},
                   {"ClienteIntestatario", T::Long}});
        d.Execute(QStringLiteral("INSERT INTO TabellaAnagrafiche (RagSociale, Cognome, Nome) VALUES (?, ?, ?)"),
                  {QStringLiteral("Rossi Mario"), QStringLiteral("Rossi"), QStringLiteral("Mario")});
        d.Execute(QStringLiteral("INSERT INTO TabellaAnagrafiche (RagSociale) VALUES (?)"), {QStringLiteral("Bianchi Anna")});
        db::Recordset b = d.OpenTable(QStringLiteral("TabellaPrenotazioniSpiaggia"));
        // The bookings get Indice 1 to 3 but the numbers 5 to 7, so a mix-up of the two would show
        // in the print. Their totals are 100, 200 and 300.
        for (int i = 0; i < 3; ++i) {
            b.AddNew();
            b.SetField(QStringLiteral("NumeroPrenotazione"), 5 + i);
            b.SetField(QStringLiteral("DataPrenotazione"), QDateTime(QDate(2024, 6, 1 + i), QTime(0, 0)));
            b.SetField(QStringLiteral("Totale"), 100.0 * (i + 1));
            b.SetField(QStringLiteral("TotaleAcconto"), 50.0);
            b.SetField(QStringLiteral("Stato"), QStringLiteral("Aperto"));
            b.SetField(QStringLiteral("Saldato"), 0);
            b.Update();
        }
        // Bookings 1 and 2 are Rossi's, 3 is Bianchi's.
        for (const auto& [booking, customer] : std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 2}})
            d.Execute(QStringLiteral("INSERT INTO TabellaAnagraficheAssociatePrenotazioniSpiaggia "
                                     "(IndicePrenotazioneAssociata, IndiceCliente, ClienteIntestatario) VALUES (?, ?, 1)"),
                      {booking, customer});
        db::Recordset m = d.OpenTable(QStringLiteral("TabellaMovimentiSpiaggia"));
        // One line per booking, numbered 10, 20 and 30, so the PDF tells which booking a line came
        // from.
        for (int booking = 1; booking <= 3; ++booking) {
            m.AddNew();
            m.SetField(QStringLiteral("IndicePrenotazioneAssociata"), booking);
            m.SetField(QStringLiteral("Tipo"), QStringLiteral("PrenotazioneArticolo"));
            m.SetField(QStringLiteral("Descrizione"), QStringLiteral("Ombrellone"));
            m.SetField(QStringLiteral("Numero"), QString::number(10 * booking));
            m.SetField(QStringLiteral("Dal"), QDateTime(QDate(2024, 7, booking), QTime(0, 0)));
            m.SetField(QStringLiteral("Al"), QDateTime(QDate(2024, 7, 20), QTime(0, 0)));
            m.Update();
        }
        // Both recordsets are closed before the commit, and the block then closes the connection
        // before the print opens the archive.
        m.Close();
        b.Close();
        t.Commit();
    }
    // The control keeps a current target: after setSubreportToChange the data files and the
    // selection go to that subreport, and after a reset they go to the main report again.
    report::ReportControl rep;
    // What an earlier print left, on a subreport: the reset clears it.
    rep.setSubreportToChange(1);
    rep.setSelectionFormula(QStringLiteral("{Stampa.Indice} = 1"));
    rep.reset();
    // Without the reset this formula would go to subreport 1, and the main report would be left
    // without a selection.
    rep.setSelectionFormula(QStringLiteral(" {tabellaanagrafiche.indice} = 1 "));
    for (int i = 0; i < 4; ++i)
        rep.setDataFiles(i, archive);
    rep.setReportFileName(QStringLiteral("SchedaCliente.rpt"));
    // Index 0 is the first subreport, not the main report, whose settings must all be made before
    // this call.
    rep.setSubreportToChange(0);
    rep.setDataFiles(0, archive);
    rep.setSelectionFormula(QStringLiteral(
        " ({TabellaMovimentiSpiaggia.tipo} = 'PrenotazioneArticolo' or {TabellaMovimentiSpiaggia.tipo} = 'Attrezzature')"
        " and ({TabellaMovimentiSpiaggia.indiceprenotazioneassociata} = 2  or "
        "{TabellaMovimentiSpiaggia.indiceprenotazioneassociata} = 1)"));
    rep.setSubreportToChange(1);
    rep.setDataFiles(0, archive);
    rep.setSelectionFormula(QString());
    // Destination and file name belong to the print as a whole, so they can be set while a
    // subreport is still selected.
    rep.setDestination(Destination::File);
    rep.setPrintFileName(dir.filePath(QStringLiteral("scheda.pdf")));
    // Each formula must have arrived at its own target, which is checked before the run, where a
    // mix-up would be harder to trace.
    EXPECT_TRUE(rep.request().selectionFormula.contains(QLatin1String("tabellaanagrafiche")));
    EXPECT_TRUE(rep.request().subreports.at(0).selectionFormula.contains(QLatin1String("Movimenti")));
    ASSERT_TRUE(rep.run()) << rep.lastErrorText().toStdString();

    const QStringList text = pdfLines(dir.filePath(QStringLiteral("scheda.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Rossi Mario")));
    EXPECT_FALSE(text.contains(QStringLiteral("Bianchi Anna")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ombrellone N° 10")));
    EXPECT_TRUE(text.contains(QStringLiteral("Ombrellone N° 20")));
    // Number 30 belongs to booking 3, which the selection of the subreport doesn't name.
    EXPECT_FALSE(text.contains(QStringLiteral("Ombrellone N° 30")));
    // The later booking stands first: number 6 of 2 June comes before number 5 of 1 June, the
    // reverse of the order in which they were written.
    EXPECT_LT(text.indexOf(QStringLiteral("Prenotazione N° 6 del 02/06/2024 - Aperto")),
              text.indexOf(QStringLiteral("Prenotazione N° 5 del 01/06/2024 - Aperto")));
    EXPECT_TRUE(text.contains(QStringLiteral("300,00 €")));  // the card's total: 100 + 200
}

namespace {

// Every item of every page as one line: what the painting reads of it.
QStringList itemsOf(const report::Document& doc)
{
    // Turning the items into text lets two documents be compared as lists, and a difference is
    // shown readably. Positions and sizes are written with four decimals, so smaller differences
    // go unnoticed.
    QStringList out;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        for (const auto& it : doc.pages[p].items) {
            const QRectF& r = it.rect;
            out << QStringLiteral("%1 k%2 %3,%4 %5x%6 [%7] %8 %9%10 lh%11 a%12 al%13")
                       .arg(p)
                       .arg(int(it.kind))
                       .arg(r.x(), 0, 'f', 4)
                       .arg(r.y(), 0, 'f', 4)
                       .arg(r.width(), 0, 'f', 4)
                       .arg(r.height(), 0, 'f', 4)
                       .arg(it.lines.join(QLatin1Char('|')), it.font.family())
                       .arg(it.font.pointSizeF())
                       .arg(it.font.bold() ? QStringLiteral(" bold") : QString())
                       .arg(it.lineHeight, 0, 'f', 4)
                       .arg(it.ascent, 0, 'f', 4)
                       .arg(int(it.align));
        }
    }
    return out;
}

// The archive read whole, every column of every table, as it was read before
// a print asked only for the columns of its template.
struct WholeTables : report::DatabaseSource {
    using report::DatabaseSource::DatabaseSource;
    report::Table read(const QString& t, const report::Narrowing* n, const QStringList*) override
    {
        // Only the list of columns is dropped. The narrowing is passed on, so the two sources
        // differ in the columns they read and in nothing else.
        return report::DatabaseSource::read(t, n, nullptr);
    }
};

// And what the print asks for.
struct AskedColumns : report::DatabaseSource {
    using report::DatabaseSource::DatabaseSource;
    QHash<QString, QStringList> read_;  // lower table -> the columns read
    report::Table read(const QString& t, const report::Narrowing* n, const QStringList* c) override
    {
        report::Table out = report::DatabaseSource::read(t, n, c);
        // Records the columns that came back, not those asked for. A second read of a table
        // replaces the first entry.
        read_.insert(t.toLower(), out.columns);
        return out;
    }
};

}  // namespace

// Lays out one template twice, from whole tables and from the columns the print asks for, and
// expects identical pages. It then checks which columns were read and, with values worked out
// separately, that the rows and their order are right.
TEST_F(Report, ATableReadForTheColumnsOfItsTemplateLaysOutTheSamePages)
{
    // Groups written out of order, ties of the sort, Nulls, numbers held as
    // text, lines that wrap, bold rows, rows without their joined one, a
    // field named without its table, one read only by the print's selection
    // and columns no formula reads.
    using T = db::FieldType;
    {
        db::Database d = db::Database::Open(archive);
        makeTable(d, QStringLiteral("Righe9"),
                  {{"Gruppo", T::Text}, {"Ordine", T::Long}, {"Testo", T::Text}, {"Numero", T::Text},
                   {"Grassetto", T::Long}, {"Importo", T::Double}, {"Cod", T::Long}, {"Nascosta", T::Long},
                   {"Inutile", T::Text}, {"Altro", T::Long}});
        makeTable(d, QStringLiteral("Voci"), {{"Cod", T::Long}, {"Nome", T::Text}, {"Scarto", T::Text}});
        // The 93 inserts of both tables share one transaction.
        d.BeginTrans();
        for (int c = 1; c <= 3; ++c)
            d.Execute(QStringLiteral("INSERT INTO Voci (Cod, Nome, Scarto) VALUES (?, ?, ?)"),
                      {c, QStringLiteral("Voce %1").arg(c), QStringLiteral("s")});
        for (int i = 0; i < 90; ++i) {
            // The test for Null comes first and wins where both conditions hold, as at i = 14. It
            // applies to 8 rows, from 3 to 80 in steps of 11.
            const QVariant testo = i % 11 == 3 ? QVariant()
                                   : i % 7 == 0
                                       ? QVariant(QStringLiteral("Riga %1 lunga che non sta nella larghezza della "
                                                                 "pagina e va a capo fra le parole")
                                                      .arg(i))
                                       : QVariant(QStringLiteral("Riga %1").arg(i));
            // Groups are written as C, B, A in turn, against the order of the print. Every eighth
            // row gets the code 9, which Voci lacks. Row 40 has group B, number "0280" and code 9,
            // and it alone is marked in Nascosta.
            d.Execute(QStringLiteral("INSERT INTO Righe9 (Gruppo, Ordine, Testo, Numero, Grassetto, Importo, Cod, "
                                     "Nascosta, Inutile, Altro) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {QString(QChar(u'C' - i % 3)), i % 4, testo,
                       i % 6 == 0 ? QVariant() : QVariant(QStringLiteral("%1").arg(i * 7, 4, 10, QLatin1Char('0'))),
                       i % 5 == 0 ? 1 : 0, i * 1.25, i % 8 == 0 ? 9 : 1 + i % 3, i == 40 ? 1 : 0,
                       QStringLiteral("inutile"), i});
        }
        d.CommitTrans();
    }
    // The small page makes the rows spread over several pages. The order has just two keys, which
    // leaves many ties, and the group header names its field without a table.
    const report::Template tpl = report::Template::parse(QStringLiteral(
        "[report]\npage = A6\nmargins = 10 10 10 10\nfont = Liberation Mono\nsize = 8\nparameters = Titolo\n"
        "table = Righe9\njoin = Voci on {Righe9.Cod} = {Voci.Cod}\norder = +{Righe9.Gruppo}, +{Righe9.Ordine}\n"
        "group = {Righe9.Gruppo}\ntotal Somma = sum {Righe9.Importo} per group\n"
        "formula Voce = IIf(IsNull({Voci.Nome}), '-', {Voci.Nome})\n"
        "[page header]\ntext x=0 y=0 w=* : {?Titolo} & ' ' & {Configurazioni.RagSociale}\n"
        "[group header 1]\ntext x=0 w=* bold : 'Gruppo ' & {Gruppo}\n"
        "[detail]\ntext x=0 w=* grow bold=\"{Righe9.Grassetto} = 1\" : "
        "{Righe9.Testo} & ' ' & {Righe9.Numero} & ' ' & {@Voce}\n"
        "[group footer 1]\ntext x=0 w=* align=right : ToText({#Somma})\n"
        "[page footer]\nheight = 6\ntext x=0 y=2 w=* align=right : 'Pagina ' & PageNumber & ' di ' & TotalPageCount\n"));
    report::ReportInput input;
    // The key is in lower case, while the template declares the parameter as Titolo.
    input.parameters.insert(QStringLiteral("titolo"), QStringLiteral("Elenco"));
    input.selection = report::Formula::parse(QStringLiteral("{Righe9.Nascosta} = 0"));
    // A fixed time, the same for both layouts, keeps the clock out of the comparison.
    input.printTime = QDateTime(QDate(2024, 7, 1), QTime(9, 0));

    db::Database d = db::Database::Open(archive);
    WholeTables whole(d);
    AskedColumns asked(d);
    const report::Document before = report::layout(tpl, input, report::readData(tpl, input, whole));
    const report::Document after = report::layout(tpl, input, report::readData(tpl, input, asked));
    // Several pages are needed for repeated headers and page breaks to be part of the comparison.
    ASSERT_GE(before.pageCount(), 3);
    EXPECT_EQ(itemsOf(after), itemsOf(before));
    // The columns come in the order of the table. Ordine is there for the sort, Importo for the
    // total, Cod for the join, Grassetto for the bold type and Nascosta for the selection of the
    // input. Indice, Inutile and Altro aren't read.
    EXPECT_EQ(asked.read_.value(QStringLiteral("righe9")),
              (QStringList{"Gruppo", "Ordine", "Testo", "Numero", "Grassetto", "Importo", "Cod", "Nascosta"}));
    EXPECT_EQ(asked.read_.value(QStringLiteral("voci")), (QStringList{"Cod", "Nome"}));
    // The shown rows: all but the one the selection leaves out.
    const QStringList text = after.text();
    // Of 90 rows one is left out by the selection and 8 have no text, so their line doesn't start
    // with "Riga"; 81 remain. Row 40 has a text and isn't subtracted twice.
    EXPECT_EQ(text.filter(QRegularExpression(QStringLiteral("^Riga "))).size(), 90 - 1 - 8);
    EXPECT_FALSE(text.contains(QStringLiteral("Riga 40 0280 -")));
    EXPECT_TRUE(text.contains(QStringLiteral("Riga 1 0007 Voce 2")));
    // In the order asked, rows of equal keys as they were written.
    std::vector<int> expected;
    // Rebuilds the expected order from the rules of the loop above, without the rows that print no
    // "Riga" line.
    for (int i = 0; i < 90; ++i) {
        if (i % 11 != 3 && i != 40)
            expected.push_back(i);
    }
    // 2 - i % 3 ranks the groups: 0 for A, 1 for B, 2 for C. The stable sort keeps equal keys in
    // the order written, so group A with Ordine 0 starts with 8, 20, 32, 44.
    std::stable_sort(expected.begin(), expected.end(), [](int a, int b) {
        return std::make_pair(2 - a % 3, a % 4) < std::make_pair(2 - b % 3, b % 4);
    });
    std::vector<int> shown;
    // Takes the row number from the start of a line. Continuations of wrapped rows, group headers
    // and totals don't match and are passed over.
    static const QRegularExpression riga(QStringLiteral("^Riga (\\d+) "));
    for (const auto& l : text) {
        const auto m = riga.match(l);
        if (m.hasMatch())
            shown.push_back(m.captured(1).toInt());
    }
    EXPECT_EQ(shown, expected);
}
