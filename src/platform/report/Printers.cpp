/*
 * Lists the installed printers through Qt, opens jobs on them, and adds a PDF entry of its own
 * when no installed printer bears that name. The lookups go through list(), which asks the current
 * provider again at each call, so a printer added or removed shows at the next one. The provider
 * set by a caller and the PDF printer's name are shared by the whole process.
 */
#include "platform/report/Printers.h"

#include <QPagedPaintDevice>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

namespace {

class QtPrinters : public PrinterProvider {
public:
    QList<PrinterInfo> installed() override
    {
        QList<PrinterInfo> out;
        const QString def = QPrinterInfo::defaultPrinterName();
        for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) {
            PrinterInfo i;
            i.name = p.printerName();
            i.driver = p.makeAndModel();
            i.port = p.location();
            i.isDefault = i.name == def;
            out << i;
        }
        return out;
    }

    std::unique_ptr<QPagedPaintDevice> open(const PrinterInfo& printer, const QString& jobName, int copies,
                                            QString* error) override
    {
        // A PrinterInfo holds only strings, so the device is looked up again by name; one removed
        // since the list was made ends here with a reason.
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer.name);
        if (info.isNull()) {
            if (error)
                *error = QStringLiteral("La stampante \"%1\" non è installata.").arg(printer.name);
            return nullptr;
        }
        auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        if (!p->isValid()) {
            if (error)
                *error = QStringLiteral("La stampante \"%1\" non è utilizzabile.").arg(printer.name);
            return nullptr;
        }
        p->setFullPage(true);
        p->setDocName(jobName);
        // Zero or negative copies count as 1.
        p->setCopyCount(std::max(1, copies));
        return p;
    }
};

std::shared_ptr<PrinterProvider>& current()
{
    static std::shared_ptr<PrinterProvider> p;
    return p;
}

QString& pdfNameRef()
{
    static QString name;
    return name;
}

}  // namespace

namespace printers {

PrinterProvider& provider()
{
    static QtPrinters qt;
    // A provider that was set wins over Qt's. The reference returned to it holds only until
    // setProvider() replaces it.
    if (current())
        return *current();
    return qt;
}

void setProvider(std::shared_ptr<PrinterProvider> p)
{
    current() = std::move(p);
}

QString pdfName()
{
    return pdfNameRef().trimmed().isEmpty() ? QStringLiteral("PDFCreator") : pdfNameRef();
}

void setPdfName(const QString& name)
{
    pdfNameRef() = name;
}

QList<PrinterInfo> list()
{
    QList<PrinterInfo> out = provider().installed();
    const QString pdf = pdfName();
    bool present = false;
    for (const auto& p : out)
        present = present || p.name == pdf;
    // An installed printer with the same name hides the built-in entry and keeps its own isPdf,
    // which QtPrinters leaves false, so its jobs go to the device.
    if (!present) {
        PrinterInfo i;
        i.name = pdf;
        i.driver = QStringLiteral("PDF");
        i.port = QStringLiteral("FILE:");
        i.isPdf = true;
        out << i;
    }
    return out;
}

std::optional<PrinterInfo> find(const QString& name)
{
    for (const auto& p : list()) {
        if (p.name == name)
            return p;
    }
    return std::nullopt;
}

bool isPdf(const QString& name)
{
    const auto p = find(name);
    return p && p->isPdf;
}

QString defaultName()
{
    const QList<PrinterInfo> all = list();
    for (const auto& p : all) {
        if (p.isDefault)
            return p.name;
    }
    return all.isEmpty() ? pdfName() : all.front().name;
}

}  // namespace printers

}  // namespace report
