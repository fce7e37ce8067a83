#pragma once
// Running a print: what the windows hand over (template, archive, parameters,
// selection, sort fields, subreports, printer, destination, copies) and the run.
//
//   report::ReportControl rep;                  // one per window, like its report control
//   rep.setReportFileName("StampaPrenotazioniInScadenza.rpt");
//   rep.setDataFiles(0, archivePath);
//   rep.setParameterField(0, "Dal;01/07/2024;TRUE");
//   rep.setSelectionFormula(" {stampa2.indice} > 0 ");
//   rep.setDestination(report::Destination::Preview);
//   rep.run([&](db::Database& db) { ...empty Stampa2 and add its lines... });
//
// The fill callback, the reading of the rows and the end of the transaction form
// one unit on one connection: two computers printing at once never mix their
// lines, the second waits for the first. The work table is left as it was.
// A print that composes its lines from the archive does so before that unit
// (run(compose, fill)), so the write lock lasts only while they are written and read.
// A run never ends the program: a failure is shown in Italian and returned.

#include "platform/report/Document.h"
#include "platform/report/PdfFile.h"
#include "platform/report/Printers.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class QPagedPaintDevice;
class QPrintPreviewDialog;

namespace db {
class Database;
class DbError;
}

namespace report {

namespace err {
constexpr int TemplateNotFound = 20507;  // the template file cannot be opened or read
constexpr int FormulaFault = 20515;      // a selection, sort field or template formula is faulty
constexpr int Printer = 20520;           // no such printer, or the printer refused the job
constexpr int Archive = 20532;           // the archive cannot be opened or read
constexpr int Cancelled = 20545;         // the operator gave up (no PDF file chosen)
constexpr int UnknownParameter = 20553;  // a parameter the template does not take
constexpr int Fill = 20599;              // the lines of the print could not be written
}  // namespace err

enum class Destination { Preview = 0, Printer = 1, File = 2 };

struct SubreportRequest {
    QString selectionFormula;
    QStringList sortFields;
    QStringList dataFiles;  // kept; a subreport reads the main report's archive
};

struct ReportRequest {
    QString reportFileName;        // without a folder: the program folder
    QStringList dataFiles;         // by number; the first non-empty one is the archive
    QStringList parameterFields;   // "Name;Value;TRUE", by number (empty ones are skipped)
    QString selectionFormula;
    QStringList sortFields;        // "+{Tabella.Campo}" / "-{Tabella.Campo}"
    std::map<int, SubreportRequest> subreports;  // by position in the template
    std::map<QString, SubreportRequest> subreportsByName;
    Destination destination = Destination::Preview;
    QString printerName;           // empty: the default printer
    QString printerDriver;         // kept for the callers that hand them on
    QString printerPort;
    QString printFileName;         // the PDF file of Destination::File
    int copies = 1;                // to the PDF printer or a file: the pages written that many times, in one file
    QString windowTitle;
    QString password;              // of the archive, when it has one
};

struct ReportResult {
    bool ok = false;
    int error = 0;        // one of err::, 0 when ok
    QString message;      // Italian, as shown
    int pages = 0;
    QString outputFile;   // the PDF written, when there is one
    QPrintPreviewDialog* preview = nullptr;  // the preview window left open
    Document document;    // the pages laid out
};

using Fill = std::function<void(db::Database&)>;

// Runs one print. The fill runs first, on the connection and in the transaction
// the rows are then read in.
ReportResult runReport(const ReportRequest& request, const Fill& fill = {}, bool showErrors = true);
// The same, for a print whose lines are first composed from the archive:
// compose runs on the print's connection before the transaction begins (it
// only reads, statement by statement, so other computers go on saving
// meanwhile), then fill writes what it composed. Both run again when the
// unit is tried again.
ReportResult runReport(const ReportRequest& request, const Fill& compose, const Fill& fill, bool showErrors = true);

// Builds the pages only (no printer, no window): for tests and for callers that
// paint the pages themselves.
ReportResult buildReport(const ReportRequest& request, const Fill& fill = {});
ReportResult buildReport(const ReportRequest& request, const Fill& compose, const Fill& fill);

// A print job on a printer of the list, for callers that paint their own pages
// (a chart): the PDF printer writes the file given, or asks for one. The job
// is sent (the PDF file given its name) by finishPrintJob; a job dropped
// without it leaves no PDF file.
struct PrintJob {
    std::unique_ptr<PdfFile> file;              // the PDF printer's file while it is written
    std::unique_ptr<QPagedPaintDevice> device;  // nullptr when refused or given up
    int error = 0;                              // err::Printer, err::Cancelled
    QString message;                            // Italian; empty when given up
    QString printer;                            // the printer used
    QString pdfFile;                            // the PDF printer's file
};
PrintJob openPrintJob(const QString& printerName, const QString& jobName, int copies = 1,
                      const QString& pdfFile = QString(), const QString& suggestedName = QString());
// Ends the job once its pages are painted: false, with job.error and
// job.message, when the PDF file could not be written (nothing is left of it).
bool finishPrintJob(PrintJob& job);

// The report control of a window: its settings stay from one print to the next
// until they are set again or reset.
class ReportControl {
public:
    void reset();

    void setReportFileName(const QString& name) { req_.reportFileName = name; }
    void setDataFiles(int index, const QString& path);
    void setParameterField(int index, const QString& field);
    QString parameterField(int index) const;
    // Selection, sort fields and data files apply to the subreport chosen here:
    // by position, by name, or the main report again (-1 / empty name).
    void setSubreportToChange(int position);
    void setSubreportToChange(const QString& name);
    void setSelectionFormula(const QString& formula);
    void setSortFields(int index, const QString& field);
    void setDestination(Destination d) { req_.destination = d; }
    void setPrinter(const QString& name, const QString& driver = {}, const QString& port = {});
    void setPrintFileName(const QString& path) { req_.printFileName = path; }
    void setCopiesToPrinter(int copies) { req_.copies = copies; }
    void setWindowTitle(const QString& title) { req_.windowTitle = title; }

    const ReportRequest& request() const { return req_; }

    // Runs the print (the control's "action"); true when it went through.
    bool run(const Fill& fill = {});
    // With the lines composed before the write transaction (see runReport).
    bool run(const Fill& compose, const Fill& fill);
    const ReportResult& lastResult() const { return last_; }
    int lastError() const { return last_.error; }
    QString lastErrorText() const { return last_.message; }

    // Whether failures are shown to the operator (on by default); the caller that
    // handles an error number itself turns it off.
    void setShowErrors(bool show) { showErrors_ = show; }

private:
    SubreportRequest& sub();
    ReportRequest req_;
    int subPosition_ = -1;
    QString subName_;
    bool showErrors_ = true;
    ReportResult last_;
};

// Whether the request writes a PDF file (the PDF printer, named or the default
// one, or a file): the copies of such a print go into one file with one run.
bool printsToPdf(const ReportRequest& request);

// The question asked before a PDF file chosen by the operator replaces one that exists.
QString OverwriteQuestion(const QString& path);
// The PDF file proposed for a print of that name: in the program's documents
// folder (sys::DocumentsFolder, made when missing), the characters a file name
// cannot hold made dashes.
QString suggestedPdfPath(const QString& name);

// Where templates are looked for: the program folder unless set (tests).
QString templateFolder();
void setTemplateFolder(const QString& folder);

// What the print shows or asks of the operator. The defaults go through the
// toolkit's dialog service (so scripted dialogs answer them in tests).
struct Hooks {
    // A failure: the Italian text.
    std::function<void(const QString& message)> showError;
    // The PDF file for the PDF printer; empty when the operator gives up.
    std::function<QString(const QString& suggested)> choosePdfFile;
    // A preview was opened (it stays open, non-modal).
    std::function<void(QPrintPreviewDialog& dialog)> previewShown;
    // A lock of the archive met while the print's unit ran: true to try again.
    std::function<bool(const db::DbError& error, int attempt)> retryLocked;
};
Hooks& hooks();
void resetHooks();

}  // namespace report
