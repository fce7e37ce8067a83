// The map of a new archive, made by the creation run as on a fresh install,
// shows the pictures of its places.
#include "finestre/Galleria.h"

#include "startup/PassiArchivio.h"

#include <QDir>
#include <QImage>

namespace prova {
namespace {

TEST_F(Galleria, TheMapOfANewArchiveShowsThePicturesOfItsPlaces)
{
    // A new archive made by the creation run, as on a fresh install.
    ui::Forms::UnloadAll();
    core::ChiudiConnessioneArchivio();
    ASSERT_TRUE(QFile::remove(core::FileArchivio(core::PercorsoDatabase)));
    QDir(core::PercorsoImmaginiSpiaggia).removeRecursively();
    ASSERT_TRUE(startup::CreaArchivio());
    for (const char* nome : {"01libero.gif", "01occupato.gif", "02libero.gif", "02occupato.gif", "03libero.jpg",
                             "03occupato.jpg", "Passlibero.gif", "Passoccupato.gif", "Stablibero.gif",
                             "Staboccupato.gif"}) {
        QImage img;
        EXPECT_TRUE(img.load(core::PercorsoImmaginiSpiaggia + S(nome))) << nome;
        EXPECT_GE(img.width(), 32) << nome;
    }
    // A layout of 20 places of the five default types.
    {
        db::Database d = Apri();
        d.Execute(S("UPDATE Configurazioni SET RigheSpiaggia = 8, ColonneSpiaggia = 12"));
    }
    const struct {
        const char* codice;
        int quanti;
    } tipi[] = {{"01", 10}, {"02", 3}, {"03", 4}, {"Pass", 2}, {"Stab", 1}};
    int x = 1, y = 1, posti = 0;
    for (const auto& t : tipi) {
        for (int i = 1; i <= t.quanti; ++i) {
            Posto(S(t.codice), QString::number(++posti), x, y);
            x += 2;
            if (x > 11) {
                x = 1;
                y += 2;
            }
        }
    }
    F_Spiaggia& f = ApriFinestra();
    ASSERT_EQ(f.Mappa->NumeroArticoliDisegnati(), posti);
    for (int n = 1; n <= posti; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(f.Mappa->Articolo(n)->HasPicture());
        EXPECT_TRUE(f.Mappa->Articolo(n)->Visible());
    }
    EXPECT_FALSE(f.Mappa->ImmaginiMancanti());
    EXPECT_FALSE(f.Errore->Visible());
    // For a look: the map as it is drawn.
    const QString foto = qEnvironmentVariable("ONDARIS_BIN_DIR", QDir::currentPath()) + S("/mappa_archivio_nuovo.png");
    EXPECT_TRUE(f.grab().save(foto));
}

}  // namespace
}  // namespace prova
