#pragma once
// The printers a print can go to: the installed ones (Qt's list, or a list given
// by a test) and the PDF printer, which is always there and writes a PDF file.

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QPagedPaintDevice;

namespace report {

struct PrinterInfo {
    QString name;    // device name, compared exactly
    QString driver;  // kept for the callers that hand it on
    QString port;
    bool isDefault = false;
    bool isPdf = false;  // the built-in PDF printer
};

// The installed printers and their jobs.
class PrinterProvider {
public:
    virtual ~PrinterProvider() = default;
    virtual QList<PrinterInfo> installed() = 0;
    // Opens a job on an installed printer; nullptr with a reason when it is refused.
    virtual std::unique_ptr<QPagedPaintDevice> open(const PrinterInfo& printer, const QString& jobName, int copies,
                                                    QString* error) = 0;
};

namespace printers {

// Installed printers followed by the PDF printer (unless one installed bears its name).
QList<PrinterInfo> list();
std::optional<PrinterInfo> find(const QString& name);  // exact, case-sensitive
QString defaultName();  // the default installed printer, else the first, else the PDF printer

// The name the PDF printer goes by: the configured one, "PDFCreator" by default.
QString pdfName();
void setPdfName(const QString& name);  // empty restores the default
bool isPdf(const QString& name);

// Replaces Qt's printer list (nullptr restores it).
void setProvider(std::shared_ptr<PrinterProvider> provider);
PrinterProvider& provider();

}  // namespace printers

}  // namespace report
