#pragma once
// A laid-out report: pages of positioned texts, rules, boxes and pictures, in
// millimetres from the top-left corner of the paper. Painted onto any paint
// device (PDF writer, printer, preview) at its own resolution.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QIODevice;
class QPainter;
class QPagedPaintDevice;

namespace report {

struct PageItem {
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    QRectF rect;        // mm; a line goes from topLeft to bottomRight
    QStringList lines;  // text, already cut to fit the width
    QFont font;         // point size set
    double lineHeight = 0;  // mm between two lines
    double ascent = 0;      // mm from the top of a line to its baseline
    Qt::Alignment align = Qt::AlignLeft;
    QColor color = Qt::black;
    QColor fill;        // boxes
    double pen = 0.25;  // mm
    QImage image;
};

struct Page {
    QSizeF size;  // mm, as the paper stands (width, height)
    std::vector<PageItem> items;
};

struct Document {
    QString title;
    std::vector<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // The text of every page, line by line, top to bottom.
    QStringList text() const;
};

// Paints one page; the painter's device is the paper, origin at its corner.
void paintPage(const Page& page, QPainter& painter);

// Sets the device to the size and orientation of a page, without margins.
void preparePage(QPagedPaintDevice& device, const Page& page);

// Paints every page onto the device (a printer, a PDF writer); false with a reason.
bool paintDocument(const Document& doc, QPagedPaintDevice& device, QString* error = nullptr);

// Writes the pages as a PDF onto out (open for writing), entitled title. A
// large document's pages are painted in parts at once and joined into one
// file; when that fails they are painted again by one writer. False with a
// reason when the pages could not be painted or out refused a write.
bool writePdf(const Document& doc, QIODevice& out, const QString& title, QString* error = nullptr);

// Writes the pages into a PDF file whose text can be extracted.
bool writePdf(const Document& doc, const QString& path, QString* error = nullptr);

// For tests: sees, and may change, the parts of a PDF painted in parts
// before they are joined.
std::function<void(std::vector<QByteArray>& parts)>& pdfPartsHook();

// Where writePdf cuts a document of that many pages into the parts it paints
// at once: the first page of each part, then the number of pages ({0, pages}:
// one writer paints them all).
std::vector<size_t> pdfParts(size_t pages);

}  // namespace report
