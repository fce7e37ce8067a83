// Draws the pictures of the default place types (free and occupied) into the
// folder given: umbrella, Hawaiian umbrella, cabin, walkway, establishment,
// under the names the archive's default types use. The pictures are drawn
// here, for this program; GIF files are written by the small encoder below
// (one transparent colour, codes kept at 9 bits), the cabin as JPEG.
//
//     ondaris_immagini_spiaggia <folder>

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QVector>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// ---- GIF ---------------------------------------------------------------------

class Bits {
public:
    // Packs codes with the lowest bit first, the order GIF uses. Fewer than 8 bits stay pending
    // between calls, so a 9-bit code always fits in the 32-bit accumulator. Starting empty,
    // put(256, 9) emits 0x00 and keeps one bit set; put(5, 9) then makes 1 + 5 * 2 = 11, emits
    // 0x0B and keeps two zero bits. The code must fit in the given width, or its upper bits would
    // mix with the next code.
    void put(int code, int width)
    {
        acc_ |= static_cast<quint32>(code) << n_;
        n_ += width;
        while (n_ >= 8) {
            bytes_.append(static_cast<char>(acc_ & 0xFF));
            acc_ >>= 8;
            n_ -= 8;
        }
    }
    // Emits the last partial byte, its unused high bits zero. The pending bits are not cleared, so
    // call it once, after the last put.
    QByteArray finish()
    {
        if (n_ > 0)
            bytes_.append(static_cast<char>(acc_ & 0xFF));
        return bytes_;
    }

private:
    QByteArray bytes_;
    quint32 acc_ = 0;
    int n_ = 0;
};

// Low byte first, as GIF stores its sizes: 256 becomes 00 01. Only the low 16 bits are kept.
void le16(QByteArray& b, int v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

// Index 0 is transparent; every other colour of the picture gets its own
// index (the pictures are drawn with few flat colours).
bool writeGif(const QImage& source, const QString& file)
{
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    // The white entry only holds slot 0 for transparent pixels, so an opaque white in the picture
    // gets an index of its own.
    QVector<QRgb> palette{qRgb(255, 255, 255)};
    QHash<QRgb, int> index;
    QVector<uchar> pixels;
    pixels.reserve(img.width() * img.height());
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // GIF has no partial transparency: alpha below 128 becomes index 0, the rest is taken
            // as fully opaque.
            if (qAlpha(p) < 128) {
                pixels.append(0);
                continue;
            }
            const QRgb c = qRgb(qRed(p), qGreen(p), qBlue(p));
            auto it = index.constFind(c);
            if (it == index.constEnd()) {
                // Slot 0 is taken, which leaves 255 opaque colours. One more makes the function
                // fail before the target file is opened.
                if (palette.size() >= 256)
                    return false;
                // The size before the append is the index the new colour will have: the first
                // opaque colour gets 1.
                it = index.insert(c, int(palette.size()));
                palette.append(c);
            }
            pixels.append(static_cast<uchar>(it.value()));
        }
    }
    QByteArray b("GIF89a");
    le16(b, img.width());
    le16(b, img.height());
    b.append(static_cast<char>(0xF7));  // global table of 256 colours
    b.append('\0');
    b.append('\0');
    // The header announces 256 entries, so the unused ones must be written too, as black.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        b.append(static_cast<char>(qRed(c)));
        b.append(static_cast<char>(qGreen(c)));
        b.append(static_cast<char>(qBlue(c)));
    }
    // Graphic control: colour 0 transparent.
    b.append("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);
    b.append(',');
    le16(b, 0);
    le16(b, 0);
    le16(b, img.width());
    le16(b, img.height());
    // No local colour table and no interlacing: the pixels follow row by row and use the global
    // table.
    b.append('\0');
    b.append('\x08');  // minimum code size
    // Every pixel its own code, a clear code before the table would need
    // 10 bits.
    Bits bits;
    // With 8-bit pixels the values 0 to 255 stand for themselves, so the two control codes come
    // next and codes start at 9 bits.
    constexpr int clear = 256, end = 257;
    int run = 0;
    bits.put(clear, 9);
    for (uchar p : pixels) {
        // A decoder adds a table entry for each code after the first following a clear. After 250
        // pixels it has added 249, numbers 258 to 506, still below 512, where it would begin to
        // read 10-bit codes. The clear must therefore go out before the next pixel.
        if (run == 250) {
            bits.put(clear, 9);
            run = 0;
        }
        bits.put(p, 9);
        ++run;
    }
    bits.put(end, 9);
    const QByteArray data = bits.finish();
    // The data goes out in blocks of at most 255 bytes, each preceded by its length. A 64 x 64
    // picture has 4096 pixels, 17 clear codes and one end code: 4114 * 9 bits fill 4629 bytes, so
    // 18 full blocks and one of 39.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, data.size() - at);
        b.append(static_cast<char>(n));
        b.append(data.mid(at, n));
    }
    // A block of length zero ends the image data; the ";" after it ends the file.
    b.append('\0');
    b.append(';');
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(b) == b.size();
}

// ---- the pictures ------------------------------------------------------------

QImage canvas(int w, int h, const QColor& fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so the fill is needed even for a transparent canvas.
    img.fill(fill);
    return img;
}

// An umbrella seen from above: a disc of alternating segments and the pole.
QImage umbrella(int size, const QColor& a, const QColor& b, int segments)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    const QPointF c(size / 2.0, size / 2.0);
    // The margin of one pixel leaves room for the outline: at size 64 the radius is 31 and the pen
    // 2 wide, reaching exactly 32.
    const double r = size / 2.0 - 1;
    const QRectF disc(c.x() - r, c.y() - r, 2 * r, 2 * r);
    for (int i = 0; i < segments; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? b : a);
        // drawPie counts in sixteenths of a degree, so 5760 is a full turn and 8 segments take 720
        // each, or 45 degrees. The count should divide 5760, or gaps appear, and be even, or two
        // neighbours share a colour. Antialiasing stays off, which keeps blended edge colours out
        // of the GIF palette.
        p.drawPie(disc, i * 5760 / segments, 5760 / segments);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(a.darker(160), std::max(1, size / 32)));
    p.drawEllipse(disc);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    const double pole = std::max(2.0, size / 12.0);
    p.drawEllipse(c, pole, pole);
    return img;
}

// A thatched umbrella: a straw disc with the stalks drawn from the centre.
QImage hawaiian(int size, const QColor& straw, const QColor& stalks)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    const QPointF c(size / 2.0, size / 2.0);
    const double r = size / 2.0 - 1;
    p.setPen(Qt::NoPen);
    p.setBrush(straw);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(stalks, std::max(1, size / 48)));
    // One stalk every 10 degrees, stopping just short of the rim. The rings and the centre disc
    // are drawn later, so they lie over the stalks.
    for (int i = 0; i < 36; ++i) {
        const double t = i * 2 * std::numbers::pi / 36;
        p.drawLine(c, c + QPointF(std::cos(t) * r * 0.97, std::sin(t) * r * 0.97));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(stalks.darker(140), std::max(1, size / 40)));
    p.drawEllipse(c, r * 0.55, r * 0.55);
    p.drawEllipse(c, r - 1, r - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 30));
    p.drawEllipse(c, size / 14.0, size / 14.0);
    return img;
}

// A beach cabin from the front: planked walls, a roof, the door.
QImage cabin(int size, const QColor& door)
{
    // The background is opaque white because the cabin is saved as JPEG, which has no
    // transparency.
    QImage img = canvas(size, size, QColor(255, 255, 255));
    QPainter p(&img);
    const double m = size * 0.08;
    const QColor wall(232, 214, 170), line(170, 140, 90);
    p.setPen(Qt::NoPen);
    p.setBrush(wall);
    p.drawRect(QRectF(m, size * 0.3, size - 2 * m, size * 0.62));
    p.setPen(QPen(line, 1));
    for (double y = size * 0.36; y < size * 0.92; y += size / 10.0)
        p.drawLine(QPointF(m, y), QPointF(size - m, y));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 160));
    // The eaves start at half the wall margin, so they overhang the walls, and their base at 0.32
    // covers the wall top at 0.3.
    p.drawPolygon(QPolygonF({QPointF(m / 2, size * 0.32), QPointF(size / 2.0, size * 0.06),
                             QPointF(size - m / 2, size * 0.32)}));
    p.setBrush(door);
    // The door ends at 0.46 + 0.46 = 0.92 of the height, level with the walls (0.3 + 0.62), and
    // hides the plank lines behind it.
    p.drawRect(QRectF(size * 0.36, size * 0.46, size * 0.28, size * 0.46));
    p.setBrush(QColor(250, 220, 60));
    p.drawEllipse(QPointF(size * 0.58, size * 0.7), size / 32.0 + 1, size / 32.0 + 1);
    return img;
}

// A walkway: planks across, with the two stringers.
QImage walkway(int size, const QColor& wood)
{
    QImage img = canvas(size, size);
    QPainter p(&img);
    const int planks = 6;
    const double h = size / double(planks);
    for (int i = 0; i < planks; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? wood : wood.lighter(112));
        // Each plank is two pixels shorter than its step, and the gaps stay transparent. At size
        // 64 the step is about 10.7 and the plank about 8.7.
        p.drawRect(QRectF(0, i * h + 1, size, h - 2));
    }
    p.setPen(QPen(wood.darker(150), std::max(1, size / 32)));
    p.drawLine(QPointF(size * 0.15, 0), QPointF(size * 0.15, size));
    p.drawLine(QPointF(size * 0.85, 0), QPointF(size * 0.85, size));
    return img;
}

// The establishment seen from above: the roof, the veranda and the awning.
QImage establishment(int w, int h, const QColor& roof)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 225));
    p.drawRect(QRectF(0, 0, w, h));
    p.setBrush(roof);
    p.drawRect(QRectF(w * 0.08, h * 0.04, w * 0.84, h * 0.62));
    p.setPen(QPen(roof.darker(150), std::max(1, w / 32)));
    p.drawLine(QPointF(w / 2.0, h * 0.04), QPointF(w / 2.0, h * 0.66));
    for (double y = h * 0.1; y < h * 0.66; y += h / 16.0)
        p.drawLine(QPointF(w * 0.08, y), QPointF(w * 0.92, y));
    // The awning over the veranda, in stripes.
    const int stripes = 8;
    // Eight stripes share the roof's width, 0.84 of the picture: at width 128 each is 13.44 wide.
    for (int i = 0; i < stripes; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? QColor(255, 255, 255) : QColor(0, 110, 190));
        p.drawRect(QRectF(w * 0.08 + i * w * 0.84 / stripes, h * 0.7, w * 0.84 / stripes, h * 0.12));
    }
    p.setBrush(QColor(120, 80, 40));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(w * (0.25 + 0.25 * i), h * 0.9), w / 14.0, w / 14.0);
    p.setPen(QPen(QColor(90, 90, 90), std::max(1, w / 40)));
    p.setBrush(Qt::NoBrush);
    // Drawn last so that the frame lies over everything; the size less one keeps the right and
    // bottom strokes on the canvas.
    p.drawRect(QRectF(0, 0, w - 1, h - 1));
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the image plugins (JPEG)
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    const QColor red(210, 30, 30), blue(20, 100, 200), white(255, 255, 255);
    struct Gif {
        const char* name;
        QImage image;
    } gifs[] = {
        {"01libero.gif", umbrella(64, blue, white, 8)},
        {"01occupato.gif", umbrella(64, red, white, 8)},
        {"02libero.gif", hawaiian(128, QColor(226, 190, 110), QColor(170, 130, 60))},
        {"02occupato.gif", hawaiian(128, QColor(214, 120, 70), QColor(150, 60, 30))},
        {"Passlibero.gif", walkway(64, QColor(180, 130, 80))},
        {"Passoccupato.gif", walkway(64, QColor(140, 100, 60))},
        {"Stablibero.gif", establishment(128, 256, QColor(40, 120, 60))},
        {"Staboccupato.gif", establishment(128, 256, QColor(150, 60, 40))},
    };
    // A picture that cannot be written is counted and the loop goes on, so the others are still
    // produced; any failure makes the exit code 1.
    int failures = 0;
    for (const Gif& g : gifs) {
        if (!writeGif(g.image, folder + QLatin1Char('/') + QLatin1String(g.name))) {
            std::fprintf(stderr, "cannot write %s\n", g.name);
            ++failures;
        }
    }
    // The cabins bypass writeGif and go through Qt's JPEG writer, at quality 92 out of 100.
    if (!cabin(64, QColor(40, 150, 70)).save(folder + QStringLiteral("/03libero.jpg"), "JPG", 92))
        ++failures;
    if (!cabin(64, red).save(folder + QStringLiteral("/03occupato.jpg"), "JPG", 92))
        ++failures;
    return failures == 0 ? 0 : 1;
}
