// How the main window shows itself: the pictures it loads from the program
// folder, the availability panel in the band, the cover of the information
// band over several bookings, and the map drawn once after a change of user.
#include "Finestra.h"

#include "beach/map/MappaSpiaggia.h"
#include "archive/CreazioneArchivio.h"
#include "startup/F_AvvioSelezioneUtente.h"

#include <QGraphicsScene>
#include <QScreen>

#include <QDir>
#include <QImage>

using namespace prova;
using beach::map::Matrice;

namespace {

class Aspetto : public Finestra {};

// The program folder, where the windows read their pictures by name.
QString CartellaProgramma() { return qEnvironmentVariable("ONDARIS_BIN_DIR", QDir::currentPath()); }

// Pixels of a picture that are clearly green (the tick of "Prenota").
int PixelVerdi(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.green() > c.red() + 60 && c.green() > c.blue() + 40)
                ++n;
        }
    return n;
}

// The window as wide as an ordinary desk screen (the headless screen is smaller).
void Allarga(F_Spiaggia& f)
{
    f.SetWindowState(ui::vbNormal);
    f.resize(1366, 740);
    Attendi(20);
}

QRect InFinestra(const F_Spiaggia& f, const ui::Control* c)
{
    const QWidget* w = c->widget();
    return QRect(w->mapTo(f.client(), QPoint(0, 0)), w->size());
}

}  // namespace

TEST_F(Aspetto, ThePicturesTheWindowsLoadByNameAreInTheProgramFolder)
{
    for (const char* nome : {"PrenotazioneSingola.bmp", "PrenotazioneSingola2.bmp", "PrenotazioneMultipla.bmp",
                             "PrenotazioneMultipla2.bmp", "Prenotazione.bmp", "Prenotazione2.bmp", "pdf.png",
                             "Nessun logo.bmp"}) {
        QImage img;
        EXPECT_TRUE(img.load(CartellaProgramma() + QLatin1Char('/') + S(nome))) << nome;
    }
}

TEST_F(Aspetto, TheBookingModesAndPrenotaShowTheirPictures)
{
    F_Spiaggia& f = ApriFinestra();
    // The load makes the executable's folder current; a test program lives
    // beside the program folder, so the modes are applied again from there.
    QDir::setCurrent(CartellaProgramma());
    f.PrenotazioneMultipla->SetValue(true);
    ASSERT_TRUE(f.Image3->HasPicture());
    ASSERT_TRUE(f.Image2->HasPicture());
    // The chosen mode's picture is drawn on the chosen colour, the other on the rest colour.
    EXPECT_EQ(f.Image3->Picture().toImage().pixelColor(0, 0), QColor(212, 208, 200));
    EXPECT_EQ(f.Image2->Picture().toImage().pixelColor(0, 0), QColor(255, 255, 128));
    // "Prenota" at rest: a grey picture above its caption.
    EXPECT_EQ(PixelVerdi(f.Prenotazione->widget()->grab().toImage()), 0);
    // A place collected: the coloured picture with its green tick.
    f.Mappa->DoppioClickElemento(Matrice::Articolo, Indice(f, S("1"), S("1")));
    EXPECT_TRUE(f.Prenotazione->Enabled());
    EXPECT_GT(PixelVerdi(f.Prenotazione->widget()->grab().toImage()), 20);
    {
        // The caption shows whole in the lowest line of the face, under the picture.
        QWidget* b = f.Prenotazione->widget();
        const QImage faccia = b->grab().toImage();
        const QFontMetrics fm(b->font());
        int sinistra = faccia.width(), destra = -1;
        for (int y = faccia.height() - fm.height() - 4; y < faccia.height() - 2; ++y)
            for (int x = 3; x < faccia.width() - 3; ++x)
                if (faccia.pixelColor(x, y).lightness() < 60) {
                    sinistra = std::min(sinistra, x);
                    destra = std::max(destra, x);
                }
        EXPECT_GE(destra - sinistra + 3, fm.horizontalAdvance(S("Prenota")));
        EXPECT_NEAR((sinistra + destra) / 2, faccia.width() / 2, 3);
    }

    f.PrenotazioneSingola->SetValue(true);
    EXPECT_EQ(f.Image3->Picture().toImage().pixelColor(0, 0), QColor(255, 255, 128));
    EXPECT_EQ(f.Image2->Picture().toImage().pixelColor(0, 0), QColor(212, 208, 200));
}

// The heading strip lies over the grid's caption row, each of its words over
// its column of figures; the choice stays beside the grid; nothing of the
// panel lies over a place of the map.
TEST_F(Aspetto, TheAvailabilityHeadingStandsOverItsFiguresAndTheChoiceBesideThem)
{
    F_Spiaggia& f = ApriFinestra();
    Allarga(f);
    f.mVisualizzaDisponibilitaArticoli->fireClick();
    ASSERT_TRUE(f.GrigliaDisponibilitaArticoli->Visible());
    ASSERT_TRUE(f.Text2->Visible());
    ASSERT_TRUE(f.FrameDisponibilitaArticoliAttrezzature->Visible());
    Attendi(10);
    ui::FlexGrid* g = f.GrigliaDisponibilitaArticoli;
    const QRect banda = InFinestra(f, f.Frame1) & f.client()->rect();
    const QRect griglia = InFinestra(f, g);
    const QRect intestazione = InFinestra(f, f.Text2);
    const QRect scelta = InFinestra(f, f.FrameDisponibilitaArticoliAttrezzature);
    for (const QRect& r : {intestazione, scelta}) {
        EXPECT_TRUE(banda.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_FALSE(r.intersects(InFinestra(f, f.Fine)));
    }
    EXPECT_FALSE(scelta.intersects(griglia));
    EXPECT_FALSE(scelta.intersects(intestazione));

    // The words of the strip as drawn: runs of dark columns apart by more than a blank.
    const QImage img = f.Text2->widget()->grab().toImage();
    QList<std::pair<int, int>> parole;
    int ultima = -100;
    for (int x = 0; x < img.width(); ++x) {
        bool scuro = false;
        for (int y = 2; y < img.height() - 2 && !scuro; ++y)
            scuro = img.pixelColor(x, y).lightness() < 90;
        if (!scuro || x < 3 || x > img.width() - 4)
            continue;
        if (x - ultima > 4)
            parole.append({x, x});
        parole.last().second = x;
        ultima = x;
    }
    ASSERT_GE(parole.size(), 3);
    // "TOT.", "OCC.", "DISP.": each centred over the caption cell of its column.
    for (int i = 0; i < 3; ++i) {
        const int colonna = 3 - i;
        const auto [da, a] = parole[parole.size() - 1 - i];
        const QRect cella = g->cellRect(0, colonna).translated(griglia.topLeft() - intestazione.topLeft());
        SCOPED_TRACE(testing::Message() << "colonna " << colonna << ": " << da << "-" << a);
        EXPECT_GE((da + a) / 2, cella.left());
        EXPECT_LE((da + a) / 2, cella.right());
        EXPECT_GE(da, cella.left() - 6);  // the bar before "TOT." may lean on its column's edge
    }
    // The strip covers the caption row, not the figures below it.
    EXPECT_LE(intestazione.top(), griglia.top());
    EXPECT_LE(intestazione.bottom(), g->cellRect(1, 1).top() + griglia.top());

    // Nothing of the panel lies over a place of the map.
    for (int n = 1; n <= f.Mappa->NumeroArticoliDisegnati(); ++n) {
        const beach::map::ElementoMappa* e = f.Mappa->Articolo(n);
        const QRect posto = f.Mappa->mapFromScene(e->sceneBoundingRect()).boundingRect();
        EXPECT_FALSE(posto.intersects(intestazione)) << n;
        EXPECT_FALSE(posto.intersects(scelta)) << n;
    }
}

namespace {

// Copies a folder with what it holds.
void CopiaCartella(const QString& da, const QString& a)
{
    QDir().mkpath(a);
    for (const QFileInfo& i : QDir(da).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (i.isDir())
            CopiaCartella(i.filePath(), a + QLatin1Char('/') + i.fileName());
        else
            QFile::copy(i.filePath(), a + QLatin1Char('/') + i.fileName());
    }
}

// The visible elements of the map, by their array and index.
QStringList ElementiVisibili(const F_Spiaggia& f)
{
    QStringList v;
    for (const QGraphicsItem* i : f.Mappa->scene()->items())
        if (i->isVisible())
            v << S("%1/%2 at %3,%4").arg(i->data(0).toInt()).arg(i->data(1).toInt()).arg(i->scenePos().x()).arg(i->scenePos().y());
    v.sort();
    return v;
}

// The pixels of the map as the screen shows it that differ from the map drawn
// afresh: what an earlier drawing left behind. The picture is kept for a look.
int PixelFuoriPosto(F_Spiaggia& f)
{
    Attendi(50);
    const QPoint o = f.Mappa->mapTo(f.window(), QPoint(0, 0));
    const QImage schermo = f.screen()->grabWindow(f.winId(), o.x(), o.y(), f.Mappa->width(), f.Mappa->height()).toImage();
    const QImage fresca = f.grab(QRect(o, f.Mappa->size())).toImage();
    if (schermo.size() != fresca.size())
        return -1;
    int diversi = 0;
    for (int y = 0; y < fresca.height(); ++y)
        for (int x = 0; x < fresca.width(); ++x)
            if ((schermo.pixel(x, y) ^ fresca.pixel(x, y)) & 0xFFFFFF)
                ++diversi;
    if (diversi) {
        schermo.save(CartellaProgramma() + S("/mappa_sullo_schermo.png"));
        fresca.save(CartellaProgramma() + S("/mappa_ridisegnata.png"));
    }
    return diversi;
}

}  // namespace

TEST_F(Aspetto, AfterAChangeOfUserTheMapDrawsEachPlaceOnce)
{
    // The archive in the default folder, as the start-up window finds it.
    core::ChiudiConnessioneArchivio();
    const QString cartella = QFileInfo(archive::PercorsoDatabasePredefinito()).path();
    CopiaCartella(Cartella() + S("/archivio"), cartella);
    core::PercorsoDatabase = archive::PercorsoDatabasePredefinito();
    core::PercorsoImmaginiSpiaggia = cartella + S("/Immagini Spiaggia/");

    F_Spiaggia& prima = ApriFinestra();
    const QStringList elementi = ElementiVisibili(prima);
    ASSERT_EQ(elementi.size(), 7);
    EXPECT_EQ(PixelFuoriPosto(prima), 0);
    // "Cambia Utente / Disconnetti", then the administrator logs in again.
    prima.mDisconnetti->fireClick();
    Attendi(20);
    auto* avvio = ui::Forms::find<startup::F_AvvioSelezioneUtente>();
    ASSERT_NE(avvio, nullptr);
    ASSERT_TRUE(avvio->Accedi->Enabled());
    avvio->Accedi->fireClick();
    Attendi(20);
    auto* dopo = ui::Forms::find<F_Spiaggia>();
    ASSERT_NE(dopo, nullptr);
    ASSERT_TRUE(dopo->isVisible());
    // Each place once, where it was, and nothing beside it.
    EXPECT_EQ(ElementiVisibili(*dopo), elementi);
    EXPECT_EQ(PixelFuoriPosto(*dopo), 0);
}

TEST_F(Aspetto, TheCoverOfSeveralBookingsHidesTheInformationBand)
{
    RigaPosto(Prenotazione(2), S("1"), S("3"), D(1, 7), D(12, 7));
    RigaPosto(Prenotazione(3), S("1"), S("3"), D(10, 7), D(20, 7));
    F_Spiaggia& f = ApriFinestra();
    Allarga(f);
    f.Mappa->CliccaElemento(Matrice::Articolo, Indice(f, S("1"), S("3")));
    Attendi(20);
    ASSERT_TRUE(f.Frame4->Visible());
    ASSERT_TRUE(f.Frame5->Visible());
    // The band as the window shows it: outside the warning, only the cover's colour.
    const QRect cover = InFinestra(f, f.Frame5);
    const QRect avviso = InFinestra(f, f.Text6);
    const QImage img = f.client()->grab(cover).toImage();
    const QColor grigio(224, 224, 224);
    int altri = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!avviso.contains(cover.topLeft() + QPoint(x, y)) && img.pixelColor(x, y) != grigio)
                ++altri;
    EXPECT_EQ(altri, 0);
    if (altri)
        img.save(CartellaProgramma() + S("/banda_coperta.png"));
    // One booking: the band itself, on its own colour.
    f.Mappa->CliccaElemento(Matrice::Articolo, Indice(f, S("1"), S("1")));
    RigaPosto(Prenotazione(4), S("1"), S("4"), D(1, 7), D(12, 7));
    f.Aggiorna_Click();
    f.Mappa->CliccaElemento(Matrice::Articolo, Indice(f, S("1"), S("4")));
    Attendi(20);
    ASSERT_TRUE(f.Frame4->Visible());
    ASSERT_FALSE(f.Frame5->Visible());
    const QRect banda = InFinestra(f, f.Frame4);
    EXPECT_EQ(f.client()->grab(banda).toImage().pixelColor(banda.width() - 2, banda.height() - 2), QColor(ui::vbColor(f.Frame4->BackColor())));
}
