#include "platform/report/Document.h"
#include "platform/report/PdfFile.h"

#include "platform/report/PdfCompression.h"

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
#include <map>
#include <optional>

namespace report {

namespace {

// A line in a fixed-pitch font goes to the device as the glyphs of its words,
// each at the column it stands in, without the blanks between them: the page
// looks the same and its text reads the same, while no line is shaped again
// and a PDF has no glyph to write for a blank. A line with a character that
// could need shaping or another font is drawn as text.
class FixedPitchLines {
public:
    // The painter's font has just been set.
    void setFont(const QPainter& painter)
    {
        const QFont& f = painter.font();
        usable_ = false;
        if (f.underline() || f.overline() || f.strikeOut() || f.letterSpacing() != 0 || f.wordSpacing() != 0
            || (f.stretch() != 0 && f.stretch() != 100) || f.capitalization() != QFont::MixedCase
            || f.hintingPreference() != QFont::PreferNoHinting || !QFontInfo(f).fixedPitch())
            return;
        raw_ = QRawFont::fromFont(f, QFontDatabase::Latin);
        if (!raw_.isValid())
            return;
        run_ = QGlyphRun();
        run_.setRawFont(raw_);
        usable_ = true;
    }

    // Draws the line with its baseline starting at origin; false when it is left to drawText.
    bool draw(QPainter& painter, const QPointF& origin, const QString& line)
    {
        if (!usable_)
            return false;
        const qsizetype n = line.size();
        for (const QChar c : line) {
            if (!simple(c.unicode()))
                return false;
        }
        glyphs_.resize(n);
        int count = int(n);
        if (!raw_.glyphIndexesForChars(line.constData(), int(n), glyphs_.data(), &count) || count != n)
            return false;
        advances_.resize(n);
        if (!raw_.advancesForGlyphIndexes(glyphs_.data(), advances_.data(), count, QRawFont::SeparateAdvances))
            return false;
        QList<quint32> indexes;
        QList<QPointF> positions;
        indexes.reserve(n);
        positions.reserve(n);
        double x = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (glyphs_[i] == 0)
                return false;  // not in this font: the text finds another one
            if (line[i] != QLatin1Char(' ')) {
                indexes.append(glyphs_[i]);
                positions.append(QPointF(x, 0));
            }
            x += advances_[i].x();
        }
        if (!indexes.isEmpty()) {
            run_.setGlyphIndexes(indexes);
            run_.setPositions(positions);
            painter.drawGlyphRun(origin, run_);
        }
        return true;
    }

private:
    // Characters drawn one glyph each, without shaping: Latin letters, figures,
    // punctuation and the euro sign; no controls, marks or soft hyphens.
    static bool simple(char16_t c)
    {
        if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xad)
            return false;
        return c < 0x250 || c == 0x20ac;
    }

    bool usable_ = false;
    QRawFont raw_;
    QGlyphRun run_;
    std::vector<quint32> glyphs_;
    std::vector<QPointF> advances_;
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

void paintPage(const Page& page, QPainter& painter)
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
    FixedPitchLines fixed;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const auto& it : page.items) {
        switch (it.kind) {
        case PageItem::Kind::Text: {
            if (!fontSet || !(it.font == current)) {
                current = it.font;
                fontSet = true;
                painter.setFont(current);
                metrics.emplace(current, dev);
                fixed.setFont(painter);
            }
            painter.setPen(it.color);
            for (int i = 0; i < it.lines.size(); ++i) {
                const QString& line = it.lines[i];
                if (line.isEmpty())
                    continue;
                const double top = it.rect.top() + i * it.lineHeight;
                double x = it.rect.left() * sx;
                if (it.align & (Qt::AlignRight | Qt::AlignHCenter)) {
                    const double width = metrics->horizontalAdvance(line);
                    const double room = it.rect.width() * sx - width;
                    x += (it.align & Qt::AlignRight) ? room : room / 2;
                }
                const QPointF origin(x, (top + it.ascent) * sy);
                if (!fixed.draw(painter, origin, line))
                    painter.drawText(origin, line);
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
    painter.restore();
}

bool paintDocument(const Document& doc, QPagedPaintDevice& device, QString* error)
{
    if (doc.pages.empty()) {
        if (error)
            *error = QStringLiteral("La stampa non ha pagine.");
        return false;
    }
    preparePage(device, doc.pages.front());
    const FastPdfCompression fast;
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Impossibile avviare la stampa.");
        return false;
    }
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            preparePage(device, doc.pages[i]);
            if (!device.newPage()) {
                painter.end();
                if (error)
                    *error = QStringLiteral("Impossibile avviare una nuova pagina.");
                return false;
            }
        }
        paintPage(doc.pages[i], painter);
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("La stampa non è stata completata.");
        return false;
    }
    return true;
}

bool writePdf(const Document& doc, const QString& path, QString* error)
{
    // Written beside the file and named only once whole: a refusal of the
    // folder leaves nothing behind.
    PdfFile file(path);
    if (!file.begin(error))
        return false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Ondaris"));
        QString why;
        // A write the folder refused is the reason, told by the commit.
        if (!paintDocument(doc, writer, &why) && !file.failed()) {
            file.discard();
            if (error)
                *error = QStringLiteral("Impossibile scrivere il file PDF \"%1\": %2").arg(path, why);
            return false;
        }
    }
    return file.commit(error);
}

}  // namespace report
