/*
 * Turns a print request into laid-out pages and sends them to a preview window, a printer or a PDF
 * file. prepare() does the common part: it loads the template, checks parameters and formulas,
 * lets the caller's functions work on the archive, reads the rows and lays out the pages.
 * runReport() then hands the document to one of the three outputs, while buildReport() stops at
 * the document. The dialogs and the wait for a locked archive go through replaceable hooks shared
 * by the whole process. ReportControl gathers a request piece by piece and runs it.
 */
#include "platform/report/Report.h"

#include "platform/db/Database.h"
#include "platform/report/Engine.h"
#include "platform/report/Template.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Vb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QThread>

#include <mutex>

namespace report {

// ---------------------------------------------------------------- settings and hooks

namespace {

QString& folderRef()
{
    static QString f;
    return f;
}

Hooks defaultHooks()
{
    Hooks h;
    h.showError = [](const QString& message) {
        ui::MsgBox(message, ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Stampa"));
    };
    h.choosePdfFile = [](const QString& suggested) {
        ui::FileRequest r;
        r.title = QStringLiteral("Salva il file PDF");
        r.filter = QStringLiteral("File PDF (*.pdf)|*.pdf");
        r.fileName = suggested;
        r.defaultExt = QStringLiteral("pdf");
        // The question about an existing file is asked here, once, through the dialog service.
        r.flags = ui::cdlOFNPathMustExist | ui::cdlOFNHideReadOnly;
        for (;;) {
            const std::optional<QString> chosen = ui::Dialogs().SaveFile(r);
            // Closing the dialog without a name gives an empty string, which openPrintJob() turns
            // into a cancelled job with no message.
            if (!chosen || chosen->trimmed().isEmpty())
                return QString();
            if (!QFileInfo::exists(*chosen) || ui::MsgBox(OverwriteQuestion(*chosen), ui::vbYesNo | ui::vbExclamation |
                                                                                    ui::vbDefaultButton2,
                                                              r.title) == ui::vbYes)
                return *chosen;
            r.fileName = *chosen;  // No: the dialog again, on the same name
        }
    };
    h.previewShown = [](QPrintPreviewDialog&) {};
    h.retryLocked = [](const db::DbError&, int attempt) {
        // About a minute of waiting for the other computer's print, keeping the windows painted.
        if (attempt > 2000)
            return false;
        // 2000 waits of 30 ms make 60 seconds, to which the attempts add their own time.
        QThread::msleep(30);
        // User input is left out, so that a click cannot start another print or close a window
        // while this one is still waiting on the stack.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
    return h;
}

bool isLock(int number)
{
    // A file that cannot be opened at all is not waited for.
    return number == db::err::Locked || number == db::err::ExclusiveElsewhere;
}

// A template with its file's time and size when it was loaded; a difference in either makes
// loadTemplate() read the file again.
struct CachedTemplate {
    QDateTime modified;
    qint64 size = 0;
    std::shared_ptr<const Template> tpl;
};

std::shared_ptr<const Template> loadTemplate(const QString& path)
{
    static std::mutex m;
    static QHash<QString, CachedTemplate> cache;
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        throw TemplateError(QStringLiteral("Impossibile aprire il modello di stampa \"%1\": il file non esiste.")
                                .arg(fi.fileName()));
    // Held during the load too, so two threads asking for the same template do not both parse it;
    // a load of another template waits as well.
    std::lock_guard<std::mutex> lock(m);
    const auto it = cache.constFind(path);
    if (it != cache.cend() && it->modified == fi.lastModified() && it->size == fi.size())
        return it->tpl;
    auto tpl = std::make_shared<const Template>(Template::load(path));
    // Reached only when the load did not throw, so a broken file never enters the cache. A print
    // still using the replaced template keeps it alive through its own pointer.
    cache.insert(path, CachedTemplate{fi.lastModified(), fi.size(), tpl});
    return tpl;
}

// "Name;Value;TRUE": the name up to the first semicolon, the value up to the final
// ";TRUE" (or ";FALSE"), so that a value may itself hold semicolons.
bool splitParameter(const QString& field, QString& name, QString& value)
{
    // "Title;A;B;TRUE" gives the name "Title" and the value "A;B". "Title;TRUE" gives the value
    // "TRUE", because what follows the first semicolon has no semicolon left to match the tail. A
    // field without a semicolon, or starting with one, is refused.
    const qsizetype first = field.indexOf(QLatin1Char(';'));
    if (first <= 0)
        return false;
    name = field.left(first).trimmed();
    QString rest = field.mid(first + 1);
    for (const char* tail : {";TRUE", ";FALSE"}) {
        if (rest.endsWith(QLatin1String(tail), Qt::CaseInsensitive)) {
            rest.chop(qsizetype(qstrlen(tail)));
            // One tail at most is taken off: in "Title;A;FALSE;TRUE" the value is "A;FALSE", where
            // going on would cut it down to "A".
            break;
        }
    }
    value = rest;
    return !name.isEmpty();
}

ReportResult failure(int number, const QString& message)
{
    ReportResult r;
    r.ok = false;
    r.error = number;
    r.message = message;
    return r;
}

// The print's data: template read, parameters and formulas checked, rows read.
struct Prepared {
    // Shared with the cache, and kept here so the template outlives a reload made by another
    // print.
    std::shared_ptr<const Template> tpl;
    ReportInput input;
    Document doc;
};

// Goes from the cheapest check to the dearest: template, parameters, formulas, archive, layout. A
// mistake in the request is thus told before the archive is opened or a caller's function runs.
// Each stage that fails returns at once, and what is already in out is then not to be used.
ReportResult prepare(const ReportRequest& request, const Fill& compose, const Fill& fill, Prepared& out)
{
    // The template, in the program folder unless a folder is given.
    const QString name = request.reportFileName.trimmed();
    if (name.isEmpty())
        return failure(err::TemplateNotFound, QStringLiteral("Attenzione, non è stato indicato il modello di stampa."));
    const QString path = QFileInfo(name).isAbsolute() ? name : QDir(templateFolder()).filePath(name);
    try {
        out.tpl = loadTemplate(path);
    } catch (const TemplateError& e) {
        return failure(err::TemplateNotFound, e.message());
    }
    const Template& tpl = *out.tpl;

    // Parameters.
    for (const auto& field : request.parameterFields) {
        // Blank entries are the gaps setAt() leaves when a caller fills index 2 before index 0, so
        // they are skipped rather than refused.
        if (field.trimmed().isEmpty())
            continue;
        QString pname, pvalue;
        if (!splitParameter(field, pname, pvalue))
            return failure(err::UnknownParameter, QStringLiteral("Parametro di stampa non valido: \"%1\"").arg(field));
        if (!tpl.acceptsParameter(pname))
            return failure(err::UnknownParameter,
                           QStringLiteral("Il modello di stampa \"%1\" non ha il parametro \"%2\".").arg(tpl.name, pname));
        // Lower-cased so that "Title" and "TITLE" fall under the same key.
        out.input.parameters.insert(pname.toLower(), pvalue);
    }

    // Selections and sort fields.
    try {
        out.input.selection = Formula::parse(request.selectionFormula);
        out.input.sort = parseSortFields(request.sortFields);
        // Parses before storing; a formula that does not parse throws to the handler below and
        // ends the preparation.
        auto addSub = [&](int pos, const SubreportRequest& s) {
            SubreportInput in;
            in.selection = Formula::parse(s.selectionFormula);
            in.sort = parseSortFields(s.sortFields);
            out.input.subreports[pos] = in;
        };
        for (const auto& [pos, s] : request.subreports) {
            // Positions count from 0, while the message counts from 1: position 2 in a template
            // with two subreports is told as number 3.
            if (pos < 0 || pos >= int(tpl.subreports.size()))
                return failure(err::FormulaFault,
                               QStringLiteral("Il modello di stampa \"%1\" non ha il sottoreport numero %2.")
                                   .arg(tpl.name)
                                   .arg(pos + 1));
            addSub(pos, s);
        }
        // Taken after the positions, so when a name and a position mean the same subreport, the
        // request by name replaces the other whole.
        for (const auto& [sname, s] : request.subreportsByName) {
            const int pos = tpl.subreportIndex(sname);
            if (pos < 0)
                return failure(err::FormulaFault,
                               QStringLiteral("Il modello di stampa \"%1\" non ha il sottoreport \"%2\".").arg(tpl.name, sname));
            addSub(pos, s);
        }
    } catch (const FormulaError& e) {
        return failure(err::FormulaFault, QStringLiteral("Formula di stampa non valida: %1").arg(e.message()));
    }

    // The archive: the first data file given.
    QString archive;
    for (const auto& f : request.dataFiles) {
        if (!f.trimmed().isEmpty()) {
            archive = f.trimmed();
            break;
        }
    }
    ReportData data;
    if (archive.isEmpty()) {
        // A print may do without an archive only if nothing would read or fill one: no caller's
        // function, no main table and no subreports.
        if (compose || fill || !tpl.main.table.isEmpty() || !tpl.subreports.empty())
            return failure(err::Archive, QStringLiteral("Attenzione, non è stato indicato l'archivio della stampa."));
    } else {
        db::Database database;
        // Only lock errors are tried again, and only as long as the hook says so; the hook does
        // the waiting. Without a hook the first lock ends the print.
        for (int attempt = 1;; ++attempt) {
            try {
                database = db::Database::Open(archive, db::OpenMode::Shared, request.password);
                break;
            } catch (const db::DbError& e) {
                if (isLock(e.number()) && hooks().retryLocked && hooks().retryLocked(e, attempt))
                    continue;
                return failure(err::Archive,
                               QStringLiteral("Impossibile aprire l'archivio della stampa: %1").arg(e.description()));
            }
        }
        // Fill, read and leave the work table as it was: one unit, tried again whole
        // while another computer's print holds the archive.
        for (int attempt = 1;; ++attempt) {
            // Tells an error raised in the caller's functions (err::Fill) from one met while
            // locking or reading (err::Archive). It starts again as false at each attempt.
            bool filling = false;
            try {
                // What the lines are made of is read first, outside the transaction.
                if (compose) {
                    filling = true;
                    // A new attempt calls compose and fill again from the start, so whatever they
                    // gather on their own side must be begun afresh at each call, or lines would
                    // be doubled.
                    compose(database);
                    filling = false;
                }
                // The write lock is taken when the transaction begins, before the
                // work table is touched: another computer's print waits here.
                if (fill) {
                    // Stands before filling is set, so a failure to begin the transaction counts
                    // as the archive's and not as the caller's.
                    database.BeginTrans();
                    filling = true;
                    fill(database);
                    filling = false;
                }
                // Reads through the same connection that holds the transaction, which is how it
                // sees the lines fill() wrote although they are never committed.
                DatabaseSource source(database);
                // data must hold whatever layout() needs: the work lines are rolled back and the
                // archive closed before the layout starts.
                data = readData(tpl, out.input, source);
                // The lines were for this print only: the work table is left as it was.
                if (fill)
                    database.Rollback();
                break;
            } catch (const db::DbError& e) {
                // Undoes what is open before waiting or leaving, so the next attempt starts with
                // no transaction and without this one's lines. An error in the rollback itself is
                // swallowed, which keeps the first error as the one reported.
                try {
                    while (database.InTransaction())
                        database.Rollback();
                } catch (...) {
                }
                if (isLock(e.number()) && hooks().retryLocked && hooks().retryLocked(e, attempt))
                    continue;
                // The wait was given up. This comes before the test on filling, so a lock met
                // inside the caller's functions is also told as a busy archive, with the advice to
                // try again.
                if (isLock(e.number()))
                    return failure(err::Archive,
                                   QStringLiteral("Attenzione, l'archivio è occupato da un altro computer: "
                                                  "riprovare la stampa fra qualche istante."));
                if (filling)
                    return failure(err::Fill, QStringLiteral("Impossibile preparare la stampa: %1").arg(e.description()));
                return failure(err::Archive, QStringLiteral("Errore nella lettura dell'archivio per la stampa: %1")
                                                 .arg(e.description()));
            } catch (const FormulaError& e) {
                try {
                    while (database.InTransaction())
                        database.Rollback();
                } catch (...) {
                }
                return failure(err::FormulaFault,
                               QStringLiteral("Formula di stampa non valida (%1): %2").arg(tpl.name, e.message()));
            } catch (const std::exception& e) {
                try {
                    while (database.InTransaction())
                        database.Rollback();
                } catch (...) {
                }
                // A caller's function may throw something other than a database error; it is never
                // tried again.
                return failure(filling ? err::Fill : err::Archive,
                               QStringLiteral("Impossibile preparare la stampa: %1").arg(QString::fromUtf8(e.what())));
            }
        }
        // Closed before the layout, so a long print does not keep the archive open while its pages
        // are composed.
        database.Close();
    }
    if (archive.isEmpty()) {
        try {
            // An empty source lets a template made only of fixed text, parameters and formulas go
            // through the same reading and layout as the others.
            MemoryDataSource none;
            data = readData(tpl, out.input, none);
        } catch (const std::exception& e) {
            return failure(err::FormulaFault, QStringLiteral("Formula di stampa non valida: %1").arg(QString::fromUtf8(e.what())));
        }
    }

    try {
        // Works on the rows in memory; a formula can still fail here, when it is evaluated, though
        // it parsed well above.
        out.doc = layout(tpl, out.input, data);
    } catch (const FormulaError& e) {
        return failure(err::FormulaFault,
                       QStringLiteral("Formula di stampa non valida (%1): %2").arg(tpl.name, e.message()));
    }
    // A title the caller gives names the print (preview, PDF file proposed)
    // over the template's own.
    if (!request.windowTitle.isEmpty())
        out.doc.title = request.windowTitle;
    else if (out.doc.title.isEmpty())
        out.doc.title = QFileInfo(tpl.name).completeBaseName();
    ReportResult ok;
    ok.ok = true;
    ok.pages = out.doc.pageCount();
    return ok;
}

// The copies of a print going into one PDF file: the pages again after the last one.
Document withCopies(const Document& doc, int copies)
{
    Document all = doc;
    // Starts at 1 because all already holds the first copy: 3 copies of 4 pages give 12 pages, in
    // the order 1-4, 1-4, 1-4. The pages are inserted from doc, since a vector cannot take a range
    // of itself as the source of an insert.
    for (int i = 1; i < copies; ++i)
        all.pages.insert(all.pages.end(), doc.pages.begin(), doc.pages.end());
    return all;
}

ReportResult toPdf(const Document& doc, const QString& path, int copies)
{
    QString why;
    // The document is duplicated only when more than one copy is asked for; 1, 0 or a negative
    // number writes it once.
    if (!writePdf(copies > 1 ? withCopies(doc, copies) : doc, path, &why))
        return failure(err::Printer, why);
    ReportResult r;
    r.ok = true;
    r.outputFile = path;
    return r;
}

// Opens the job, paints into it and finishes it. The order matters for a PDF: the file is
// committed by finishPrintJob(), so success and the file's path are reported only after that.
ReportResult toPrinter(const Document& doc, const ReportRequest& request)
{
    PrintJob job = openPrintJob(request.printerName, doc.title, request.copies, request.printFileName,
                                request.windowTitle.isEmpty() ? QFileInfo(request.reportFileName).completeBaseName()
                                                              : request.windowTitle);
    // A job the user cancelled arrives here too, with err::Cancelled and an empty message, which
    // keeps runReport() from showing anything.
    if (!job.device)
        return failure(job.error, job.message);
    QString why;
    // A printer makes the copies of its job; into a PDF file they are written one after the other.
    const bool pdfCopies = !job.pdfFile.isEmpty() && request.copies > 1;
    bool painted = false;
    if (job.file) {
        // The PDF printer's file is written as a PDF print is (a large one in
        // parts at once), not through the job's own writer, which is dropped
        // before it has written anything.
        job.device.reset();
        painted = writePdf(pdfCopies ? withCopies(doc, request.copies) : doc, *job.file, doc.title, &why);
    } else {
        // Reached by jobs on a real device only, as openPrintJob() gives a file to each PDF job it
        // opens. The provider was handed the copies, so the document is painted once.
        painted = paintDocument(doc, *job.device, &why);
    }
    if (!painted) {
        // A write the folder refused is the reason finishPrintJob tells.
        if (job.file && job.file->failed() && !finishPrintJob(job))
            return failure(job.error, job.message);
        if (!job.pdfFile.isEmpty())
            return failure(err::Printer, QStringLiteral("Impossibile scrivere il file PDF \"%1\": %2").arg(job.pdfFile, why));
        return failure(err::Printer, QStringLiteral("Attenzione, la stampante \"%1\" ha rifiutato la stampa. %2")
                                         .arg(job.printer, why)
                                         .trimmed());
    }
    if (!finishPrintJob(job))
        return failure(job.error, job.message);
    ReportResult r;
    r.ok = true;
    r.outputFile = job.pdfFile;
    return r;
}

// Shows the pages in a window that stays open after this returns. What the window needs later
// therefore cannot live on this function's stack: the document is copied into shared ownership and
// the printer is allocated apart.
ReportResult toPreview(const Document& doc, const ReportRequest& request)
{
    auto shared = std::make_shared<Document>(doc);
    auto* printer = new QPrinter(QPrinter::HighResolution);
    printer->setFullPage(true);
    printer->setDocName(doc.title);
    const QString name = request.printerName.trimmed();
    // No printer chosen: the default one, which is the PDF printer when no other is installed.
    const auto p = printers::find(name.isEmpty() ? printers::defaultName() : name);
    if (p && p->isPdf) {
        // The preview's print asks for the file starting from this name.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(suggestedPdfPath(doc.title));
    } else if (p && !name.isEmpty()) {
        // Done only for a printer the caller named; with none named, the QPrinter stays on the
        // default it was made with.
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (!info.isNull())
            printer->setPrinterName(name);
    }
    // A preview that can only print into a file proposes it where the program keeps its documents.
    if (printer->outputFormat() == QPrinter::PdfFormat && printer->outputFileName().isEmpty())
        printer->setOutputFileName(suggestedPdfPath(doc.title));
    printer->setCopyCount(std::max(1, request.copies));
    // A document without pages has no first page to take the paper from, and front() on it would
    // be undefined.
    if (!doc.pages.empty())
        preparePage(*printer, doc.pages.front());
    auto* dialog = new QPrintPreviewDialog(printer);
    // The dialog has no parent and deletes itself on closing, and that in turn releases the
    // printer and the shared document.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(request.windowTitle.isEmpty() ? QStringLiteral("Anteprima di stampa - %1").arg(doc.title)
                                                         : request.windowTitle);
    // destroyed is emitted from QObject's destructor, after the dialog's own has run, so the
    // printer outlives the dialog's last use of it. Deleting it on closing would be too early.
    QObject::connect(dialog, &QObject::destroyed, [printer]() { delete printer; });
    // Emitted when the preview is drawn and again when the user prints from it. The same laid-out
    // pages are painted each time, without going back to the archive. The lambda's copy of the
    // pointer keeps them alive as long as the connection.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [shared](QPrinter* target) {
        QString why;
        paintDocument(*shared, *target, &why);
    });
    // Every preview fills the screen, so a page reads without scrolling
    // (whatever the request's window state says).
    dialog->showMaximized();
    if (hooks().previewShown)
        hooks().previewShown(*dialog);
    ReportResult r;
    r.ok = true;
    r.preview = dialog;
    return r;
}

}  // namespace

QString suggestedPdfPath(const QString& name)
{
    // "Ordine 12/A" becomes "Ordine 12-A.pdf": characters Windows forbids in file names turn into
    // hyphens, so a slash in a title cannot be taken for a folder. A blank name becomes "Stampa".
    QString base = name.trimmed().isEmpty() ? QStringLiteral("Stampa") : name.trimmed();
    static const QRegularExpression notInAName(QStringLiteral("[/\\\\:*?\"<>|]"));
    base.replace(notInAName, QStringLiteral("-"));
    // The program's documents folder (the one that holds the archives' folder),
    // made when it is missing, so the file proposed can be written.
    const QString folder = sys::DocumentsFolder();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return QDir(folder).filePath(base + QStringLiteral(".pdf"));
}

QString OverwriteQuestion(const QString& path)
{
    return QStringLiteral("Il file \"%1\" esiste già.\rSostituirlo?").arg(QFileInfo(path).fileName());
}

// Answers before the print is run, choosing the printer by the same rule as openPrintJob(): a
// blank name means the default one. A preview counts as no PDF, whatever printer it would offer.
bool printsToPdf(const ReportRequest& request)
{
    if (request.destination == Destination::File)
        return true;
    if (request.destination != Destination::Printer)
        return false;
    const QString name = request.printerName.trimmed().isEmpty() ? printers::defaultName() : request.printerName;
    const auto printer = printers::find(name);
    return printer && printer->isPdf;
}

QString templateFolder()
{
    if (!folderRef().isEmpty())
        return folderRef();
    return QCoreApplication::applicationDirPath();
}

void setTemplateFolder(const QString& folder)
{
    folderRef() = folder;
}

Hooks& hooks()
{
    // Made at first use and then kept, so a hook changed through the reference stays changed for
    // later prints until resetHooks().
    static Hooks h = defaultHooks();
    return h;
}

void resetHooks()
{
    hooks() = defaultHooks();
}

// The caller tells the outcome by job.device: null means no job, with the reason in error and
// message. A job that did open must go through finishPrintJob(), since a PDF file is committed
// only there.
PrintJob openPrintJob(const QString& printerName, const QString& jobName, int copies, const QString& pdfFile,
                      const QString& suggestedName)
{
    PrintJob job;
    job.printer = printerName.trimmed().isEmpty() ? printers::defaultName() : printerName;
    const auto printer = printers::find(job.printer);
    if (!printer) {
        job.error = err::Printer;
        job.message = QStringLiteral("Attenzione, la stampante \"%1\" non è disponibile.").arg(job.printer);
        return job;
    }
    if (printer->isPdf) {
        QString path = pdfFile;
        // A path given in advance skips the dialog, and with it the question about replacing an
        // existing file.
        if (path.trimmed().isEmpty()) {
            const QString suggested = suggestedPdfPath(suggestedName);
            path = hooks().choosePdfFile ? hooks().choosePdfFile(suggested) : QString();
        }
        // Cancelling is no fault to report: the error number is set and the message left empty.
        if (path.trimmed().isEmpty()) {
            job.error = err::Cancelled;
            return job;
        }
        auto file = std::make_unique<PdfFile>(path);
        if (!file->begin(&job.message)) {
            job.error = err::Printer;
            return job;
        }
        // The writer keeps a plain pointer to the file, so it must be destroyed before it. Moving
        // the unique_ptr into the job below does not move the PdfFile itself, and the pointer
        // stays good.
        auto writer = std::make_unique<QPdfWriter>(file.get());
        writer->setResolution(1200);
        writer->setTitle(jobName);
        writer->setCreator(QStringLiteral("Ondaris"));
        job.file = std::move(file);
        job.device = std::move(writer);
        job.pdfFile = path;
        return job;
    }
    QString why;
    job.device = printers::provider().open(*printer, jobName, std::max(1, copies), &why);
    if (!job.device) {
        job.error = err::Printer;
        job.message =
            QStringLiteral("Attenzione, la stampante \"%1\" ha rifiutato la stampa. %2").arg(job.printer, why).trimmed();
    }
    return job;
}

bool finishPrintJob(PrintJob& job)
{
    // The PDF writer ends its file as it goes.
    job.device.reset();
    // For a printer, releasing the device above was the end of the job, and there is nothing to
    // commit.
    if (!job.file)
        return true;
    // Taken out of the job, so the file object is gone when this returns, whether or not the
    // commit worked. A second call on the same job finds no file and returns true.
    const std::unique_ptr<PdfFile> file = std::move(job.file);
    if (file->commit(&job.message))
        return true;
    job.error = err::Printer;
    return false;
}

ReportResult buildReport(const ReportRequest& request, const Fill& fill)
{
    return buildReport(request, Fill(), fill);
}

// Stops at the laid-out document, for callers that want the pages without an output. Unlike
// runReport() it shows no message, and an exception that prepare() does not turn into a failure
// reaches the caller.
ReportResult buildReport(const ReportRequest& request, const Fill& compose, const Fill& fill)
{
    Prepared p;
    ReportResult r = prepare(request, compose, fill, p);
    if (r.ok)
        r.document = std::move(p.doc);
    return r;
}

ReportResult runReport(const ReportRequest& request, const Fill& fill, bool showErrors)
{
    return runReport(request, Fill(), fill, showErrors);
}

// Prepares the print, sends it to its destination and turns whatever is thrown on the way into a
// failed result, so callers need only look at ok. A preview returns as soon as its window is
// shown, not when it is closed.
ReportResult runReport(const ReportRequest& request, const Fill& compose, const Fill& fill, bool showErrors)
{
    ReportResult r;
    try {
        Prepared p;
        r = prepare(request, compose, fill, p);
        if (r.ok) {
            ReportResult out;
            switch (request.destination) {
            case Destination::Preview:
                out = toPreview(p.doc, request);
                break;
            case Destination::Printer:
                out = toPrinter(p.doc, request);
                break;
            case Destination::File:
                if (request.printFileName.trimmed().isEmpty())
                    out = failure(err::Printer, QStringLiteral("Attenzione, non è stato indicato il file PDF."));
                else
                    out = toPdf(p.doc, request.printFileName, request.copies);
                break;
            }
            // Counted before the document is moved away on the next line. Both are filled in even
            // if the output failed, and copies do not count: 2 copies of 3 pages give 3.
            out.pages = p.doc.pageCount();
            out.document = std::move(p.doc);
            r = std::move(out);
        }
    } catch (const std::exception& e) {
        r = failure(err::Fill, QStringLiteral("Errore durante la stampa: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        r = failure(err::Fill, QStringLiteral("Errore durante la stampa."));
    }
    // An empty message marks a cancelled print, for which no window is wanted.
    if (!r.ok && showErrors && !r.message.isEmpty() && hooks().showError)
        hooks().showError(r.message);
    return r;
}

// ---------------------------------------------------------------- the control

void ReportControl::reset()
{
    // Puts the request back to its defaults, the chosen subreport included; showErrors_ is left as
    // it is.
    req_ = ReportRequest();
    subPosition_ = -1;
    subName_.clear();
    last_ = ReportResult();
}

// Gives the settings of the chosen subreport, making an empty entry the first time. To be called
// only when one is chosen: otherwise it would add an entry at position -1, which prepare()
// refuses.
SubreportRequest& ReportControl::sub()
{
    if (!subName_.isEmpty())
        return req_.subreportsByName[subName_];
    return req_.subreports[subPosition_];
}

static void setAt(QStringList& list, int index, const QString& value)
{
    if (index < 0)
        return;
    // Grows the list up to the index: setting index 2 in an empty list leaves 0 and 1 blank. A
    // negative index is ignored.
    while (list.size() <= index)
        list << QString();
    list[index] = value;
}

void ReportControl::setDataFiles(int index, const QString& path)
{
    // No position and no name chosen means the main report; the selection and sort setters below
    // make the same test.
    if (subPosition_ < 0 && subName_.isEmpty())
        setAt(req_.dataFiles, index, path);
    else
        setAt(sub().dataFiles, index, path);
}

void ReportControl::setParameterField(int index, const QString& field)
{
    // Parameters belong to the whole print, so they go to the main request even while a subreport
    // is chosen.
    setAt(req_.parameterFields, index, field);
}

QString ReportControl::parameterField(int index) const
{
    return index >= 0 && index < req_.parameterFields.size() ? req_.parameterFields[index] : QString();
}

void ReportControl::setSubreportToChange(int position)
{
    // Position and name exclude each other: setting one clears the other, or sub() would go on
    // preferring an old name. A negative position goes back to the main report.
    subPosition_ = position < 0 ? -1 : position;
    subName_.clear();
}

void ReportControl::setSubreportToChange(const QString& name)
{
    // A blank name also goes back to the main report, as the position is cleared too.
    subName_ = name.trimmed();
    subPosition_ = -1;
}

void ReportControl::setSelectionFormula(const QString& formula)
{
    if (subPosition_ < 0 && subName_.isEmpty())
        req_.selectionFormula = formula;
    else
        sub().selectionFormula = formula;
}

void ReportControl::setSortFields(int index, const QString& field)
{
    if (subPosition_ < 0 && subName_.isEmpty())
        setAt(req_.sortFields, index, field);
    else
        setAt(sub().sortFields, index, field);
}

void ReportControl::setPrinter(const QString& name, const QString& driver, const QString& port)
{
    req_.printerName = name;
    req_.printerDriver = driver;
    req_.printerPort = port;
}

bool ReportControl::run(const Fill& fill)
{
    return run(Fill(), fill);
}

bool ReportControl::run(const Fill& compose, const Fill& fill)
{
    // The pages of the print before are let go first: a large print is not
    // held twice while the next one is laid out.
    last_ = ReportResult();
    // req_ is left untouched by the run, so a further run prints with the same settings until they
    // are changed or reset.
    last_ = runReport(req_, compose, fill, showErrors_);
    return last_.ok;
}

}  // namespace report
