/*
 * Draws the beach map as a graphics scene and turns mouse events into calls for a place or for the
 * background. Elements live in one array per Matrice, and a place's picture, labels and marks
 * share one index, its drawing number. PulisciSpiaggia hides what was drawn and restarts the
 * numbering, then DisegnaStruttura walks the layout and draws each cell from the sets in
 * DatiMappa. Elements are made on first use and reused by later drawings. Positions and sizes are
 * kept in twips and converted to pixels for Qt.
 */
#include "beach/map/MappaSpiaggia.h"

#include "core/Numeri.h"

#include "platform/system/Paths.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Vb.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace beach::map {

namespace {

constexpr double kTwipsMarca = 210;  // design size of the mark arrays

QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

// A dot split into the given colours (one colour: a plain dot).
QPixmap pallina(const std::vector<QColor>& colori)
{
    const qreal dpr = 1;
    QPixmap p(14, 14);
    p.setDevicePixelRatio(dpr);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so that the outline, which straddles the edge, stays inside the 14 by 14
    // picture.
    const QRectF r(1, 1, 12, 12);
    const int n = static_cast<int>(colori.size());
    for (int i = 0; i < n; ++i) {
        g.setPen(Qt::NoPen);
        g.setBrush(colori[static_cast<size_t>(i)]);
        // Qt counts pie angles in sixteenths of a degree, 5760 to the full turn, and negative
        // spans run clockwise. Slices start at twelve o'clock: three colours start at 1440, -480
        // and -2400 and span -1920 each. A single colour is drawn as an ellipse, with no slice
        // edge.
        if (n == 1)
            g.drawEllipse(r);
        else
            g.drawPie(r, 90 * 16 - i * 5760 / n, -5760 / n);
    }
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(40, 40, 40), 1));
    g.drawEllipse(r);
    return p;
}

QPixmap riquadro(const QColor& fondo, const QString& lettera)
{
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 40, 40), 1));
    g.setBrush(fondo);
    // The half-pixel inset puts the one-pixel outline on whole pixels.
    g.drawRoundedRect(QRectF(0.5, 0.5, 13, 13), 2, 2);
    QFont f = ui::vbFont(QStringLiteral("Arial"), 7, true);
    g.setFont(f);
    g.setPen(Qt::white);
    g.drawText(QRectF(0, 0, 14, 14), Qt::AlignCenter, lettera);
    return p;
}

QPixmap freccia()
{
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(1, 5);
    path.lineTo(7, 5);
    path.lineTo(7, 1);
    path.lineTo(13, 7);
    path.lineTo(7, 13);
    path.lineTo(7, 9);
    path.lineTo(1, 9);
    path.closeSubpath();
    g.setPen(QPen(QColor(60, 0, 0), 1));
    g.setBrush(rgb(220, 30, 30));
    g.drawPath(path);
    return p;
}

QPixmap daConfermare()
{
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 40, 40), 1));
    g.setBrush(rgb(255, 140, 0));
    g.drawEllipse(QRectF(0.5, 0.5, 13, 13));
    g.setFont(ui::vbFont(QStringLiteral("Arial"), 7, true));
    g.setPen(Qt::black);
    g.drawText(QRectF(0, 0, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
    return p;
}

double twipsDaPx(double px)
{
    return px * ui::TwipsPerPixel;
}

double pxDaTwips(double t)
{
    return t / ui::TwipsPerPixel;
}

}  // namespace

// The list is indexed by the enum's value, so its order must follow that of Matrice and a new kind
// needs its name at the same position.
QString NomeMatrice(Matrice m)
{
    static const char* const nomi[NumeroMatrici] = {
        "Articolo",           "Numero",           "NomeCliente",        "PallinaVerde",
        "PallinaGialla",      "PallinaRossa",     "PallinaVerdeGialla", "PallinaVerdeRosso",
        "PallinaGialloRosso", "PallinaVerdeGialloRosso", "Freccia",     "Giornaliero",
        "Stagionale",         "PrenotazioniDaConfermare",
    };
    return QString::fromLatin1(nomi[static_cast<int>(m)]);
}

// Gives a null picture for the place and the two labels: the place receives its picture while
// being drawn, and the labels paint text.
QPixmap ImmagineMarca(Matrice m)
{
    const QColor verde = rgb(0, 200, 0), giallo = rgb(255, 220, 0), rosso = rgb(230, 0, 0);
    switch (m) {
    case Matrice::PallinaVerde:
        return pallina({verde});
    case Matrice::PallinaGialla:
        return pallina({giallo});
    case Matrice::PallinaRossa:
        return pallina({rosso});
    case Matrice::PallinaVerdeGialla:
        return pallina({verde, giallo});
    case Matrice::PallinaVerdeRosso:
        return pallina({verde, rosso});
    case Matrice::PallinaGialloRosso:
        return pallina({giallo, rosso});
    case Matrice::PallinaVerdeGialloRosso:
        return pallina({verde, giallo, rosso});
    case Matrice::Freccia:
        return freccia();
    case Matrice::Giornaliero:
        return riquadro(rgb(0, 110, 200), QStringLiteral("G"));
    case Matrice::Stagionale:
        return riquadro(rgb(140, 60, 170), QStringLiteral("S"));
    case Matrice::PrenotazioniDaConfermare:
        return daConfermare();
    case Matrice::Articolo:
    case Matrice::Numero:
    case Matrice::NomeCliente:
        break;
    }
    return QPixmap();
}

// The three characters stand for settled, deposit paid and no deposit, shown as green, yellow and
// red. "101", a place with a settled booking and one without deposits, gives the green and red
// dot. "000" and other texts give no mark.
std::optional<Matrice> MatricePagamento(const QString& codice)
{
    if (codice == QLatin1String("100"))
        return Matrice::PallinaVerde;
    if (codice == QLatin1String("010"))
        return Matrice::PallinaGialla;
    if (codice == QLatin1String("001"))
        return Matrice::PallinaRossa;
    if (codice == QLatin1String("110"))
        return Matrice::PallinaVerdeGialla;
    if (codice == QLatin1String("101"))
        return Matrice::PallinaVerdeRosso;
    if (codice == QLatin1String("011"))
        return Matrice::PallinaGialloRosso;
    if (codice == QLatin1String("111"))
        return Matrice::PallinaVerdeGialloRosso;
    return std::nullopt;
}

// ---- elements ---------------------------------------------------------------

ElementoMappa::ElementoMappa(Matrice matrice, int index) : ElementoMappa(matrice, index, ImmagineMarca(matrice)) {}

// An element starts hidden and is shown by the drawing that uses it. The sizes set here are
// starting values in twips: Move resizes a place and SetCaption resizes a label, while marks keep
// theirs. The kind and index are also stored as item data 0 and 1.
ElementoMappa::ElementoMappa(Matrice matrice, int index, const QPixmap& marca) : matrice_(matrice), index_(index)
{
    setVisible(false);
    setData(0, static_cast<int>(matrice));
    setData(1, index);
    switch (matrice) {
    case Matrice::Articolo:
        width_ = height_ = 405;
        break;
    case Matrice::Numero:
        width_ = 375;
        height_ = 255;
        break;
    case Matrice::NomeCliente:
        width_ = 405;
        height_ = 240;
        break;
    default:
        width_ = height_ = kTwipsMarca;
        picture_ = marca;
        break;
    }
}

// A negative width or height keeps the present one, so labels and marks can be moved without
// knowing their size.
void ElementoMappa::Move(double left, double top, double width, double height)
{
    // Each refresh moves a place's element to where it mostly is already.
    if (left == left_ && top == top_ && (width < 0 || width == width_) && (height < 0 || height == height_))
        return;
    // Qt must be told before the bounding rectangle changes, or the scene keeps working with the
    // old one.
    prepareGeometryChange();
    left_ = left;
    top_ = top;
    if (width >= 0)
        width_ = width;
    if (height >= 0)
        height_ = height;
    setPos(pxDaTwips(left_), pxDaTwips(top_));
}

void ElementoMappa::SetPicture(const QPixmap& p)
{
    // Copies of one QPixmap share their cache key, so a picture passed on from a neighbouring
    // place is recognised without comparing pixels.
    if (p.cacheKey() == picture_.cacheKey())
        return;  // the very picture it shows
    picture_ = p;
    update();
}

void ElementoMappa::SetCaption(const QString& c)
{
    caption_ = c;
    adatta();
}

void ElementoMappa::adatta()
{
    const bool numero = matrice_ == Matrice::Numero;
    const QFontMetricsF fm(numero ? ui::vbFont(QStringLiteral("Arial"), 9, true)
                                  : ui::vbFont(QStringLiteral("Arial"), 8.25));
    prepareGeometryChange();
    width_ = twipsDaPx(std::ceil(fm.horizontalAdvance(caption_)) + 4);
    height_ = twipsDaPx(std::ceil(fm.height()) + 2);
    update();
}

QRectF ElementoMappa::boundingRect() const
{
    return QRectF(0, 0, pxDaTwips(width_), pxDaTwips(height_));
}

void ElementoMappa::paint(QPainter* g, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF r = boundingRect();
    // Pen, brush and font are set on each call because the view runs with DontSavePainterState, so
    // the painter arrives as the previous item left it.
    if (Etichetta()) {
        g->setPen(QPen(ui::vbColor(ui::vbWindowText), 0));
        g->setBrush(ui::vbColor(ui::vbWindowBackground));
        g->drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        g->setFont(matrice_ == Matrice::Numero ? ui::vbFont(QStringLiteral("Arial"), 9, true)
                                               : ui::vbFont(QStringLiteral("Arial"), 8.25));
        g->drawText(r, Qt::AlignCenter, caption_);
        return;
    }
    if (picture_.isNull() || r.isEmpty())
        return;
    // A place's picture is stretched to the size of its element, which follows the cell size.
    if (matrice_ == Matrice::Articolo) {
        g->setRenderHint(QPainter::SmoothPixmapTransform);
        g->drawPixmap(r, picture_, QRectF(picture_.rect()));
    } else {
        g->drawPixmap(QPointF(0, 0), picture_);  // marks keep their own size
    }
}

// ---- the view -----------------------------------------------------------------

MappaSpiaggia::MappaSpiaggia(QWidget* parent) : QGraphicsView(parent), scena_(new QGraphicsScene(this))
{
    setObjectName(QStringLiteral("MappaSpiaggia"));
    setScene(scena_);
    setFrameShape(QFrame::NoFrame);
    // With no scroll bars, and a scene rectangle that resizeEvent keeps equal to the viewport,
    // scene coordinates are the viewport's pixels.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    // The whole map is painted again on every change: places sit at fractions
    // of a pixel and are moved by each refresh and resize, and repainting only
    // their rounded old and new areas left edges of earlier drawings behind.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setOptimizationFlags(QGraphicsView::DontSavePainterState);
    // Elements move on refresh and resize, so no index is kept up to date; looking up the item
    // under the mouse searches them in turn.
    scena_->setItemIndexMethod(QGraphicsScene::NoIndex);
    setCacheMode(QGraphicsView::CacheNone);
    setSceneRect(0, 0, 1, 1);
}

MappaSpiaggia::~MappaSpiaggia() = default;

void MappaSpiaggia::resizeEvent(QResizeEvent* e)
{
    QGraphicsView::resizeEvent(e);
    setSceneRect(0, 0, viewport()->width(), viewport()->height());
}

void MappaSpiaggia::SetSfondo(const QPixmap& p)
{
    sfondo_ = p;
    resetCachedContent();
    viewport()->update();
}

void MappaSpiaggia::drawBackground(QPainter* painter, const QRectF& rect)
{
    // The colour goes first, since the background picture is drawn at its own size and may not
    // cover the view.
    painter->fillRect(rect, palette().window());
    if (!sfondo_.isNull())
        painter->drawPixmap(QPointF(0, 0), sfondo_);
}

// Returns nullptr both for an index outside the array and for a gap whose element was not made
// yet.
ElementoMappa* MappaSpiaggia::Elemento(Matrice m, int index) const
{
    const auto& v = matrici_[static_cast<size_t>(m)];
    if (index < 0 || index >= static_cast<int>(v.size()))
        return nullptr;
    return v[static_cast<size_t>(index)];
}

// Skips gaps at the end of the array. The result 0 also stands for an empty array, as places are
// numbered from 1.
int MappaSpiaggia::UBound(Matrice m) const
{
    const auto& v = matrici_[static_cast<size_t>(m)];
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i)
        if (v[static_cast<size_t>(i)])
            return i;
    return 0;
}

// Returns the element of the index, making it on first use; index must not be negative. Asking for
// 5 in an empty array makes six entries, the first five null. The scene owns the element, and the
// array holds plain pointers to it. The mark's picture is drawn once per kind and shared by its
// elements.
ElementoMappa* MappaSpiaggia::Carica(Matrice m, int index)
{
    auto& v = matrici_[static_cast<size_t>(m)];
    if (index >= static_cast<int>(v.size()))
        v.resize(static_cast<size_t>(index) + 1, nullptr);
    ElementoMappa*& e = v[static_cast<size_t>(index)];
    if (!e) {
        QPixmap& marca = marche_[static_cast<size_t>(m)];
        if (marca.isNull())
            marca = ImmagineMarca(m);
        e = new ElementoMappa(m, index, marca);
        e->setZValue(0);
        scena_->addItem(e);
    }
    return e;
}

// Gives the element a higher Z than those raised before it, so the order of calls decides what
// covers what. Place pictures stay at 0, beneath the labels and marks.
void MappaSpiaggia::portaDavanti(ElementoMappa* e)
{
    e->setZValue(z_);
    z_ += 1;
}

// Both arguments count from 1: column 1 is the type code and column 2 the number. Row 0 is unused,
// and arguments out of range give an empty text.
QString MappaSpiaggia::ArticoliDisegnati(int n, int colonna) const
{
    if (n < 1 || n >= static_cast<int>(disegnati_.size()) || colonna < 1 || colonna > 2)
        return QString();
    return disegnati_[static_cast<size_t>(n)][static_cast<size_t>(colonna - 1)];
}

// Hides the elements instead of deleting them, so the next drawing takes them up again from index
// 1. Without this call DisegnaStruttura would go on numbering after the places already drawn. The
// remembered picture is forgotten too, so the first place with a picture path reads its file
// again.
void MappaSpiaggia::PulisciSpiaggia()
{
    for (auto& v : matrici_)
        for (ElementoMappa* e : v)
            if (e && e->isVisible())
                e->setVisible(false);
    numeroArticoliDisegnati_ = 0;
    ultimoPercorsoImmagine_.clear();
    ultimoIndiceImmagine_ = 0;
    fileImmagini_.clear();
    ultimoTipo_ = nullptr;
    z_ = 1;
}

void MappaSpiaggia::DisegnaStruttura(const DatiMappa& dati, const Scala& scala, const OpzioniDisegno& opzioni)
{
    // Only the address is kept: the sets must outlive the drawing and any later DisegnaArticolo,
    // which searches them as well.
    dati_ = &dati;
    scala_ = scala;
    opzioni_ = opzioni;
    fileImmagini_.clear();
    ultimoTipo_ = nullptr;
    if (!dati.StrutturaLetta)
        return;
    // The row's days as their "dd/MM/yyyy" text reads back: the day itself
    // for the years that text writes with four digits.
    auto giorno = [](const QDate& d) {
        return d.isValid() && d.year() >= 1000 && d.year() <= 9999 ? d : core::DataDaTesto(core::TestoData(d));
    };
    for (const CellaStruttura& c : dati.Struttura) {
        // Made once per cell and passed on, so the searches for the row, the marks and the name
        // share one key.
        const ChiavePosto posto(c.CodiceArticolo, c.Numero);
        const RigaPosto* r = dati.PrimaRigaPeriodo(posto);
        if (r)
            disegnaArticolo(c.CodiceArticolo, c.X, c.Y, false, c.Numero, giorno(r->Dal), giorno(r->Al), posto);
        else
            disegnaArticolo(c.CodiceArticolo, c.X, c.Y, true, c.Numero, QDate(), QDate(), posto);
    }
}

// Draws a single place from texts, under the next free index and with the sets and options of the
// last DisegnaStruttura. A state other than exactly "Libero" is drawn as taken, and the unnamed
// argument is ignored.
void MappaSpiaggia::DisegnaArticolo(const QString& CodiceArticolo, int X, int Y, const QString& Stato,
                                    const QString& NumeroArticolo, const QString&, const QString& dataDal,
                                    const QString& dataAl)
{
    ultimoTipo_ = nullptr;  // the sets may have been read again since the last drawing
    disegnaArticolo(CodiceArticolo, X, Y, Stato == QLatin1String("Libero"), NumeroArticolo, core::DataDaTesto(dataDal),
                    core::DataDaTesto(dataAl), ChiavePosto(CodiceArticolo, NumeroArticolo));
}

// Draws one place under a new index n, which its picture, labels and marks all use; a click on one
// of them therefore leads back to the same place. The order of the steps matters, as what is
// raised later lies on top.
void MappaSpiaggia::disegnaArticolo(const QString& CodiceArticolo, int X, int Y, bool libero,
                                    const QString& NumeroArticolo, const QDate& dal, const QDate& al,
                                    const ChiavePosto& posto)
{
    // Stands in when no structure was drawn yet: no type is found, so the place gets no picture
    // and no size.
    static const DatiMappa vuoti;
    const DatiMappa& dati = dati_ ? *dati_ : vuoti;
    const double cx = scala_.CentroX(X);
    const double cy = scala_.CentroY(Y);

    // 1-2. The type, the picture and its size in cells.
    const TipologiaArticolo* tipo = dati.Tipologia(CodiceArticolo);
    // A place of the same type and state as the one before reuses its path and file check. The
    // comparison is by address, so it holds only while the sets are unchanged.
    const bool comeUltimo = tipo && tipo == ultimoTipo_ && libero == ultimoLibero_;
    QString p;
    double w = 0, h = 0;
    if (tipo) {
        if (comeUltimo)
            p = ultimoPercorsoTipo_;
        else
            p = opzioni_.PercorsoImmagini
                + (libero ? tipo->PercorsoImmagineArticoloLibero : tipo->PercorsoImmagineArticoloOccupato);
        w = libero ? tipo->LarghezzaArticoloLibero : tipo->LarghezzaArticoloOccupato;
        h = libero ? tipo->AltezzaArticoloLibero : tipo->AltezzaArticoloOccupato;
    }

    // 3. The place's element.
    const int n = ++numeroArticoliDisegnati_;
    ElementoMappa* art = Carica(Matrice::Articolo, n);

    // 4-6. The picture, read only when the path differs from the last one.
    if (p != ultimoPercorsoImmagine_) {
        // Stays null when the path is empty or the file cannot be loaded, and the place then
        // paints nothing.
        QPixmap img;
        if (!p.isEmpty()) {
            ++letture_;
            img.load(sys::MapWindowsPath(p));
        }
        art->SetPicture(img);
    } else {
        // The same path as the place before: its picture is shared, not read again. Where free and
        // taken pictures differ, free, free, taken, free makes three reads. Right after
        // PulisciSpiaggia the remembered index is 0, which has no element, so a place without a
        // path gets an empty picture.
        ElementoMappa* prima = Articolo(ultimoIndiceImmagine_);
        art->SetPicture(prima ? prima->Picture() : QPixmap());
    }
    if (tipo) {
        if (!comeUltimo) {
            // The disk is asked once per path in a drawing, and the answer is kept even when the
            // file is absent.
            auto f = fileImmagini_.constFind(p);
            if (f == fileImmagini_.constEnd())
                f = fileImmagini_.insert(p, QFileInfo(sys::MapWindowsPath(p)).isFile());
            ultimoTipo_ = tipo;
            ultimoLibero_ = libero;
            ultimoPercorsoTipo_ = p;
            ultimoFileTipo_ = *f;
        }
        if (!ultimoFileTipo_)
            immaginiMancanti_ = true;
    }
    ultimoPercorsoImmagine_ = p;
    ultimoIndiceImmagine_ = n;

    // 7. Size and place: centred on the cell, possibly over its neighbours.
    const double W = w * scala_.LarghezzaCella;
    const double H = h * scala_.AltezzaCella;
    art->Move(cx - W / 2, cy - H / 2, W, H);
    art->SetVisible(true);

    // 8. The number.
    if (opzioni_.Numeri && core::Val(NumeroArticolo) != 0) {
        ElementoMappa* e = Carica(Matrice::Numero, n);
        e->SetCaption(QStringLiteral(" ") + NumeroArticolo + QStringLiteral(" "));
        // The label's upper left corner goes on the cell's centre, whereas the marks are centred
        // on their point.
        e->Move(cx, cy);
        portaDavanti(e);
        // Set both ways, so that the number of a type that is not bookable stays hidden.
        e->SetVisible(tipo && tipo->Tipo == QLatin1String("Prenotabile"));
    }

    // 9. The searched customer's name.
    if (opzioni_.CercaCliente && !opzioni_.TestoCercaCliente.isEmpty()) {
        // An empty name means that the searched customer has no booking of this place. Otherwise
        // the name is raised after the number and covers it, as both start at the same corner.
        const QString nome = dati.NomeClienteDaDisegnare(NumeroArticolo, posto);
        if (!nome.isEmpty()) {
            ElementoMappa* e = Carica(Matrice::NomeCliente, n);
            e->SetCaption(nome);
            e->Move(cx, cy);
            portaDavanti(e);
            e->SetVisible(true);
        }
    }

    // Raises the mark above what the place already has. Where two marks share a point the later
    // one covers the earlier: seasonal over daily, to-confirm over payment.
    auto centrata = [&](Matrice m, double x, double y) {
        ElementoMappa* e = Carica(m, n);
        e->Move(x - e->Width() / 2, y - e->Height() / 2);
        portaDavanti(e);
        e->SetVisible(true);
    };

    // 10. The payment mark.
    if (opzioni_.Pagamenti) {
        if (const auto m = MatricePagamento(dati.ControllaPagamentiOmbrelloni(posto)))
            centrata(*m, cx, cy);
    }

    // 11. The ending arrow, at the lower right of the picture.
    if (opzioni_.Scadenza && dati.InScadenza(posto))
        centrata(Matrice::Freccia, cx + W / 3, cy + H / 3);

    // 12-13. The daily and the seasonal mark, at the lower left.
    if (opzioni_.Giornalieri && MarcaGiornaliera(opzioni_.periodo, dal, al))
        centrata(Matrice::Giornaliero, cx - W / 3, cy + H / 3);
    // With a picture 600 twips wide the mark's centre lies 200 left of the cell's centre, on the
    // same point as the daily mark.
    if (opzioni_.Stagionali && MarcaStagionale(dal, al, opzioni_.stagioneAnnoDal))
        centrata(Matrice::Stagionale, cx - W / 3, cy + H / 3);

    // 14. The to-confirm mark.
    if (opzioni_.DaConfermare && dati.ControllaPrenotazioniDaConfermare(posto))
        centrata(Matrice::PrenotazioniDaConfermare, cx, cy);

    // 15. The place index table grows as needed.
    if (n >= static_cast<int>(disegnati_.size()))
        disegnati_.resize(static_cast<size_t>(n) + 1);
    // This row turns the index handed to the click handlers back into the place's code and number.
    disegnati_[static_cast<size_t>(n)] = {CodiceArticolo, NumeroArticolo};
}

// ---- clicks -------------------------------------------------------------------

ElementoMappa* MappaSpiaggia::elementoIn(const QPoint& p) const
{
    // Qt lists the items from the topmost down, so the first visible one is what the user sees
    // under the pointer.
    for (QGraphicsItem* i : items(p)) {
        if (!i->isVisible())
            continue;
        // The cast relies on the scene holding nothing but ElementoMappa items, which Carica adds;
        // another kind of item would break it.
        return static_cast<ElementoMappa*>(i);
    }
    return nullptr;
}

// A null element means the background. A click on the seasonal mark is dropped, and reaches
// neither the place under it nor the background; other elements report their place's index.
void MappaSpiaggia::click(const ElementoMappa* e)
{
    if (!e) {
        if (SfondoClick)
            SfondoClick();
        return;
    }
    switch (e->matrice()) {
    case Matrice::Stagionale:
        return;  // no handler
    default:
        if (ArticoloClick)
            ArticoloClick(e->Index());
    }
}

// Unlike a single click, a double click on the customer's name does nothing, and one on the
// background is ignored.
void MappaSpiaggia::doppioClick(const ElementoMappa* e)
{
    if (!e)
        return;
    switch (e->matrice()) {
    case Matrice::Stagionale:
    case Matrice::NomeCliente:
        return;  // no handler
    default:
        if (ArticoloDblClick)
            ArticoloDblClick(e->Index());
    }
}

void MappaSpiaggia::mousePressEvent(QMouseEvent* e)
{
    premuto_ = elementoIn(e->position().toPoint());
    // Kept apart from premuto_, which is null both after a press on the background and when no
    // press is pending.
    premutoSfondo_ = premuto_ == nullptr;
    e->accept();
}

void MappaSpiaggia::mouseReleaseEvent(QMouseEvent* e)
{
    const ElementoMappa* sotto = elementoIn(e->position().toPoint());
    // A click counts when press and release meet the same element, or both meet the background;
    // dragging from one place to another does nothing.
    const bool valido = premutoSfondo_ ? sotto == nullptr : (premuto_ && sotto == premuto_);
    const ElementoMappa* premuto = premuto_;
    // Cleared before the handler runs, so that events handled during it find no press pending.
    premuto_ = nullptr;
    premutoSfondo_ = false;
    e->accept();
    if (valido)
        click(premuto);
}

void MappaSpiaggia::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The release that follows a double click is no click of its own.
    const ElementoMappa* sotto = elementoIn(e->position().toPoint());
    // With both cleared, the following release finds neither an element nor a background press and
    // is not valid. A double click thus gives one click, from its first press and release, and
    // then the double click.
    premuto_ = nullptr;
    premutoSfondo_ = false;
    e->accept();
    doppioClick(sotto);
}

// Does from code what a mouse click does; a hidden or absent element is ignored, as the mouse
// could not reach it.
void MappaSpiaggia::CliccaElemento(Matrice m, int index)
{
    if (ElementoMappa* e = Elemento(m, index); e && e->Visible())
        click(e);
}

void MappaSpiaggia::DoppioClickElemento(Matrice m, int index)
{
    if (ElementoMappa* e = Elemento(m, index); e && e->Visible()) {
        // The click comes first, in the order the mouse gives them. Visibility is tested before
        // both, so the double click follows even if the click's handler hides the element.
        click(e);
        doppioClick(e);
    }
}

}  // namespace beach::map
