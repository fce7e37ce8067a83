#include "platform/report/Document.h"
#include "platform/report/PdfFile.h"

#include "platform/report/PdfCompression.h"
#include "platform/report/PdfJoin.h"

#include <QBuffer>
#include <QThread>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QPagedPaintDevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace report {

namespace {

// A line in a fixed-pitch font goes to the device as the glyphs of its words,
// each at the column it stands in, without the blanks between them: the page
// looks the same and its text reads the same, while no line is shaped again
// and a PDF has no glyph to write for a blank. A line with a character that
// could need shaping or another font is drawn as text.
//
// The glyphs of a page's lines gather in one run for each font and colour and
// go to the device together: a PDF writes one text object for them instead of
// one for each line. Whatever else is painted (a rule, a box, a picture, a
// line drawn as text) first has the gathered glyphs painted, and a line that
// would overlap glyphs of another colour gathered before it too, so nothing
// is painted over anything it stood under.
class FixedPitchLines {
public:
    // The painter's font has just been set to the item's font.
    void setFont(const QPainter& painter, const QFont& itemFont)
    {
        for (size_t i = 0; i < faces_.size(); ++i) {
            if (faces_[i]->key == itemFont) {
                face_ = faces_[i].get();
                return;
            }
        }
        auto made = std::make_unique<Face>();
        made->key = itemFont;
        made->usable = prepare(painter.font(), *made);
        face_ = made.get();
        faces_.push_back(std::move(made));
    }

    // Gathers the line with its baseline starting at origin, in the colour given;
    // false when it is left to drawText (the caller paints what is gathered first).
    bool add(const QPointF& origin, const QString& line, const QColor& color)
    {
        if (!face_ || !face_->usable)
            return false;
        const Face& f = *face_;
        // Every character one of the font's glyphs, before anything is gathered.
        double width = 0;
        for (const QChar c : line) {
            const int slot = Face::slot(c.unicode());
            if (slot < 0 || f.glyphs[size_t(slot)] == 0)
                return false;
            width += f.advances[size_t(slot)];
        }
        const QRectF box(origin.x(), origin.y() - f.ascent, width, f.ascent + f.descent);
        Run& run = runFor(color, box);
        double x = origin.x();
        for (const QChar c : line) {
            const int slot = Face::slot(c.unicode());
            if (c != QLatin1Char(' ')) {
                run.glyphs.append(f.glyphs[size_t(slot)]);
                run.positions.append(QPointF(x, origin.y()));
            }
            x += f.advances[size_t(slot)];
        }
        run.boxes.push_back(box);
        run.bounds = run.bounds.isNull() ? box : run.bounds.united(box);
        return true;
    }

    // Paints what is gathered, in the order the runs began. The runs are
    // kept, emptied, with their room for the next page's glyphs.
    void flush(QPainter& painter)
    {
        if (used_ == 0)
            return;
        {
            QGlyphRun g;
            for (size_t i = 0; i < used_; ++i) {
                const Run& r = runs_[i];
                if (r.glyphs.isEmpty())
                    continue;
                g.setRawFont(r.face->raw);
                g.setGlyphIndexes(r.glyphs);
                g.setPositions(r.positions);
                painter.setPen(r.color);
                painter.drawGlyphRun(QPointF(0, 0), g);
            }
        }
        for (size_t i = 0; i < used_; ++i) {
            Run& r = runs_[i];
            r.glyphs.clear();
            r.positions.clear();
            r.boxes.clear();
            r.bounds = QRectF();
        }
        used_ = 0;
    }

private:
    struct Face {
        QFont key;
        bool usable = false;
        QRawFont raw;
        double ascent = 0, descent = 0;
        // Glyph and advance of each character drawn without shaping: Latin
        // letters, figures, punctuation and the euro sign (0: not in the font).
        std::vector<quint32> glyphs;
        std::vector<double> advances;
        static constexpr char16_t kLast = 0x250;
        static int slot(char16_t c)
        {
            if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xad)
                return -1;  // controls, soft hyphens
            if (c < kLast)
                return c;
            return c == 0x20ac ? kLast : -1;
        }
    };

    struct Run {
        const Face* face = nullptr;
        QColor color;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        QRectF bounds;               // of every line gathered
        std::vector<QRectF> boxes;   // of each line
    };

    static bool prepare(const QFont& f, Face& face)
    {
        if (f.underline() || f.overline() || f.strikeOut() || f.letterSpacing() != 0 || f.wordSpacing() != 0
            || (f.stretch() != 0 && f.stretch() != 100) || f.capitalization() != QFont::MixedCase
            || f.hintingPreference() != QFont::PreferNoHinting || !QFontInfo(f).fixedPitch())
            return false;
        face.raw = QRawFont::fromFont(f, QFontDatabase::Latin);
        if (!face.raw.isValid())
            return false;
        const int n = Face::kLast + 1;
        QString chars(n, QLatin1Char(' '));
        for (int c = 0x20; c < Face::kLast; ++c)
            chars[c] = QChar(char16_t(c));
        for (int c = 0; c < 0x20; ++c)
            chars[c] = QLatin1Char(' ');
        chars[Face::kLast] = QChar(char16_t(0x20ac));
        face.glyphs.assign(size_t(n), 0);
        int count = n;
        if (!face.raw.glyphIndexesForChars(chars.constData(), n, face.glyphs.data(), &count) || count != n)
            return false;
        std::vector<QPointF> adv(static_cast<size_t>(n));
        if (!face.raw.advancesForGlyphIndexes(face.glyphs.data(), adv.data(), n, QRawFont::SeparateAdvances))
            return false;
        face.advances.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            face.advances[size_t(i)] = adv[size_t(i)].x();
        face.ascent = face.raw.ascent();
        face.descent = face.raw.descent();
        return true;
    }

    // The run the line goes into: the last one of its font and colour, unless
    // the line stands over glyphs of another colour gathered after that one
    // (they must stay under it): then a new run, painted after them.
    Run& runFor(const QColor& color, const QRectF& box)
    {
        size_t mine = used_;
        for (size_t i = used_; i-- > 0;)
            if (runs_[i].face == face_ && runs_[i].color == color) {
                mine = i;
                break;
            }
        bool under = mine == used_;
        for (size_t j = mine + 1; !under && j < used_; ++j) {
            const Run& r = runs_[j];
            if (r.color == color || !r.bounds.intersects(box))
                continue;
            under = std::any_of(r.boxes.begin(), r.boxes.end(), [&](const QRectF& b) { return b.intersects(box); });
        }
        if (!under)
            return runs_[mine];
        if (used_ == runs_.size())
            runs_.emplace_back();
        Run& r = runs_[used_++];
        r.face = face_;
        r.color = color;
        return r;
    }

    std::vector<std::unique_ptr<Face>> faces_;  // stable addresses
    const Face* face_ = nullptr;
    std::deque<Run> runs_;                      // stable addresses; the first used_ hold this page's glyphs
    size_t used_ = 0;
};

}  // namespace

QStringList Document::text() const
{
    QStringList out;
    for (const auto& p : pages) {
        // Top to bottom, then left to right.
        std::vector<const PageItem*> items;
        for (const auto& i : p.items) {
            if (i.kind == PageItem::Kind::Text)
                items.push_back(&i);
        }
        std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) {
            if (a->rect.top() != b->rect.top())
                return a->rect.top() < b->rect.top();
            return a->rect.left() < b->rect.left();
        });
        for (const auto* i : items)
            out << i->lines;
    }
    return out;
}

void preparePage(QPagedPaintDevice& device, const Page& page)
{
    const double w = page.size.width(), h = page.size.height();
    const bool landscape = w > h;
    const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    device.setPageLayout(QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

namespace {

void paintPageWith(const Page& page, QPainter& painter, FixedPitchLines& fixed)
{
    QPaintDevice* dev = painter.device();
    const double sx = dev->logicalDpiX() / 25.4;
    const double sy = dev->logicalDpiY() / 25.4;
    auto rect = [&](const QRectF& r) {
        return QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy);
    };
    painter.save();
    QFont current;
    bool fontSet = false;
    std::optional<QFontMetricsF> metrics;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const auto& it : page.items) {
        if (it.kind != PageItem::Kind::Text)
            fixed.flush(painter);
        switch (it.kind) {
        case PageItem::Kind::Text: {
            if (!fontSet || !(it.font == current)) {
                current = it.font;
                fontSet = true;
                painter.setFont(current);
                metrics.reset();  // made when a line is aligned by its width
                fixed.setFont(painter, current);
            }
            for (int i = 0; i < it.lines.size(); ++i) {
                const QString& line = it.lines[i];
                if (line.isEmpty())
                    continue;
                const double top = it.rect.top() + i * it.lineHeight;
                double x = it.rect.left() * sx;
                if (it.align & (Qt::AlignRight | Qt::AlignHCenter)) {
                    if (!metrics)
                        metrics.emplace(current, dev);
                    const double width = metrics->horizontalAdvance(line);
                    const double room = it.rect.width() * sx - width;
                    x += (it.align & Qt::AlignRight) ? room : room / 2;
                }
                const QPointF origin(x, (top + it.ascent) * sy);
                if (!fixed.add(origin, line, it.color)) {
                    fixed.flush(painter);
                    painter.setPen(it.color);
                    painter.drawText(origin, line);
                }
            }
            break;
        }
        case PageItem::Kind::Line: {
            QPen pen(it.color);
            pen.setWidthF(std::max(0.05, it.pen) * sx);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(QPointF(it.rect.left() * sx, it.rect.top() * sy),
                             QPointF(it.rect.right() * sx, it.rect.bottom() * sy));
            break;
        }
        case PageItem::Kind::Box: {
            if (it.pen > 0) {
                QPen pen(it.color);
                pen.setWidthF(it.pen * sx);
                painter.setPen(pen);
            } else {
                painter.setPen(Qt::NoPen);
            }
            painter.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(rect(it.rect));
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case PageItem::Kind::Image:
            if (!it.image.isNull())
                painter.drawImage(rect(it.rect), it.image);
            break;
        }
    }
    fixed.flush(painter);
    painter.restore();
}

}  // namespace

void paintPage(const Page& page, QPainter& painter)
{
    FixedPitchLines fixed;
    paintPageWith(page, painter, fixed);
}

namespace {

// Paints the pages [from, to) onto the device, the first one beginning it.
bool paintPages(const Document& doc, size_t from, size_t to, QPagedPaintDevice& device, QString* error)
{
    preparePage(device, doc.pages[from]);
    const FastPdfCompression fast;
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Impossibile avviare la stampa.");
        return false;
    }
    // The fonts' glyph tables are made once for the whole print.
    FixedPitchLines fixed;
    for (size_t i = from; i < to; ++i) {
        if (i > from) {
            preparePage(device, doc.pages[i]);
            if (!device.newPage()) {
                painter.end();
                if (error)
                    *error = QStringLiteral("Impossibile avviare una nuova pagina.");
                return false;
            }
        }
        paintPageWith(doc.pages[i], painter, fixed);
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("La stampa non è stata completata.");
        return false;
    }
    return true;
}

// Qt's PDF writer as every PDF of a print is made.
void setUp(QPdfWriter& writer, const QString& title)
{
    writer.setResolution(1200);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Ondaris"));
}

// The PDF of a large document, its pages painted in parts at once, each by a
// thread of its own into a writer of its own, then joined; nullopt (nothing
// written) when a part failed or could not be joined. Below kParallelPages
// pages, or on one processor, nothing is tried; a part has kLeastPages pages
// at least, so that its writer's own work (the file's frame, the fonts) stays
// small beside its pages'.
constexpr size_t kParallelPages = 64;
constexpr size_t kLeastPages = 8;
constexpr size_t kMostParts = 32;

std::optional<bool> writeInParts(const Document& doc, QIODevice& out, const QString& title, QString* error)
{
    const std::vector<size_t> from = pdfParts(doc.pages.size());
    const size_t parts = from.size() - 1;
    if (parts < 2)
        return std::nullopt;
    std::vector<QByteArray> bytes(parts);
    std::vector<int> pages(parts);
    std::vector<char> painted(parts, 0);
    std::vector<std::shared_ptr<const pdf::ReadPart>> read(parts);
    {
        std::vector<std::thread> workers;
        try {
            for (size_t k = 0; k < parts; ++k) {
                pages[k] = int(from[k + 1] - from[k]);
                workers.emplace_back([&doc, &title, &bytes, &painted, &read, k, first = from[k], end = from[k + 1]] {
                    try {
                        {
                            QBuffer buffer(&bytes[k]);
                            buffer.open(QIODevice::WriteOnly);
                            QPdfWriter writer(&buffer);
                            setUp(writer, title);
                            painted[k] = paintPages(doc, first, end, writer, nullptr);
                        }
                        // Read for the join where it was painted, beside the other parts.
                        if (painted[k])
                            read[k] = pdf::readPart(bytes[k]);
                    } catch (...) {
                        painted[k] = 0;
                    }
                });
            }
        } catch (...) {
            // A thread refused: the parts begun end, and one writer paints it all.
            std::fill(painted.begin(), painted.end(), 0);
        }
        for (std::thread& t : workers)
            t.join();
    }
    if (std::find(painted.begin(), painted.end(), 0) != painted.end())
        return std::nullopt;
    if (pdfPartsHook()) {
        pdfPartsHook()(bytes);
        for (size_t k = 0; k < parts; ++k)
            read[k] = pdf::readPart(bytes[k]);
    }
    const auto joined = pdf::join(read, pages);
    if (!joined)
        return std::nullopt;
    if (!joined->writeTo(out)) {
        if (error)
            *error = QStringLiteral("La stampa non è stata completata.");
        return false;
    }
    return true;
}

}  // namespace

std::vector<size_t> pdfParts(size_t pages)
{
    // As many parts as processors, each as large as the others: its pages
    // cost about what any other's do, and the print waits for the last.
    const size_t parts = pages < kParallelPages
                             ? 1
                             : std::min({size_t(std::max(1, QThread::idealThreadCount())), pages / kLeastPages, kMostParts});
    std::vector<size_t> from;
    for (size_t k = 0; k <= parts; ++k)
        from.push_back(pages * k / parts);
    return from;
}

std::function<void(std::vector<QByteArray>&)>& pdfPartsHook()
{
    static std::function<void(std::vector<QByteArray>&)> hook;
    return hook;
}

bool paintDocument(const Document& doc, QPagedPaintDevice& device, QString* error)
{
    if (doc.pages.empty()) {
        if (error)
            *error = QStringLiteral("La stampa non ha pagine.");
        return false;
    }
    return paintPages(doc, 0, doc.pages.size(), device, error);
}

bool writePdf(const Document& doc, QIODevice& out, const QString& title, QString* error)
{
    if (const auto done = writeInParts(doc, out, title, error))
        return *done;
    QPdfWriter writer(&out);
    setUp(writer, title);
    return paintDocument(doc, writer, error);
}

bool writePdf(const Document& doc, const QString& path, QString* error)
{
    // Written beside the file and named only once whole: a refusal of the
    // folder leaves nothing behind.
    PdfFile file(path);
    if (!file.begin(error))
        return false;
    QString why;
    // A write the folder refused is the reason, told by the commit.
    if (!writePdf(doc, file, doc.title, &why) && !file.failed()) {
        file.discard();
        if (error)
            *error = QStringLiteral("Impossibile scrivere il file PDF \"%1\": %2").arg(path, why);
        return false;
    }
    return file.commit(error);
}

}  // namespace report
