// How the main window shows itself: the pictures it loads from the program
// folder, the availability panel in the band, the cover of the information
// band over several bookings, and the map drawn once after a change of user.
#include "Finestra.h"

#include "beach/map/MappaSpiaggia.h"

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

    f.PrenotazioneSingola->SetValue(true);
    EXPECT_EQ(f.Image3->Picture().toImage().pixelColor(0, 0), QColor(255, 255, 128));
    EXPECT_EQ(f.Image2->Picture().toImage().pixelColor(0, 0), QColor(212, 208, 200));
}

TEST_F(Aspetto, TheAvailabilityHeaderAndChoiceStayInTheBandBesideTheirGrid)
{
    F_Spiaggia& f = ApriFinestra();
    Allarga(f);
    f.mVisualizzaDisponibilitaArticoli->fireClick();
    ASSERT_TRUE(f.GrigliaDisponibilitaArticoli->Visible());
    ASSERT_TRUE(f.Text2->Visible());
    ASSERT_TRUE(f.FrameDisponibilitaArticoliAttrezzature->Visible());
    const QRect banda = InFinestra(f, f.Frame1) & f.client()->rect();
    const QRect griglia = InFinestra(f, f.GrigliaDisponibilitaArticoli);
    const QRect intestazione = InFinestra(f, f.Text2);
    const QRect scelta = InFinestra(f, f.FrameDisponibilitaArticoliAttrezzature);
    for (const QRect& r : {intestazione, scelta}) {
        EXPECT_TRUE(banda.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
        EXPECT_FALSE(r.intersects(griglia));
        EXPECT_FALSE(r.intersects(InFinestra(f, f.Fine)));
    }
    EXPECT_FALSE(intestazione.intersects(scelta));
    EXPECT_LE(intestazione.top(), griglia.top());  // the header is not below its table
    // Nothing of the panel lies over a place of the map.
    for (int n = 1; n <= f.Mappa->NumeroArticoliDisegnati(); ++n) {
        const beach::map::ElementoMappa* e = f.Mappa->Articolo(n);
        const QRect posto = f.Mappa->mapFromScene(e->sceneBoundingRect()).boundingRect();
        EXPECT_FALSE(posto.intersects(intestazione)) << n;
        EXPECT_FALSE(posto.intersects(scelta)) << n;
    }
}
