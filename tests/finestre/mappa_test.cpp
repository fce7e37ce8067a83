// The map of a new archive, made by the creation run as on a fresh install and
// laid out through the layout editor as an operator lays it out, shows the
// pictures of its places, each whole inside the map.
#include "finestre/Galleria.h"

#include "beach/config/F_ConfigurazioneSpiaggia.h"
#include "beach/map/MappaSpiaggia.h"
#include "core/Configurazioni.h"
#include "startup/PassiArchivio.h"

#include <QDir>
#include <QImage>

namespace prova {

namespace {

// A click on a cell of the editor's grid, as the grid reports it.
void Dipingi(beach::config::F_ConfigurazioneSpiaggia& e, int riga, int colonna)
{
    ui::FlexGrid* g = e.Griglia;
    g->SetRow(riga);
    g->SetCol(colonna);
    g->MouseDown(1, 0, 0, 0);
    g->SelChange();
    g->MouseUp(1, 0, 0, 0);
    g->Click();
}

}  // namespace

beach::main::F_Spiaggia& MappaArchivioNuovo(Galleria& g, int* posti)
{
    ui::Forms::UnloadAll();
    core::ChiudiConnessioneArchivio();
    EXPECT_TRUE(QFile::remove(core::FileArchivio(core::PercorsoDatabase)));
    QDir(core::PercorsoImmaginiSpiaggia).removeRecursively();
    EXPECT_TRUE(startup::CreaArchivio());
    ui::Forms::UnloadAll();
    // A new archive has no settings row: the sizes are the program's own.
    EXPECT_FALSE(g.Valore(S("SELECT count(*) FROM Configurazioni")).toInt());
    core::CaricaConfigurazioni();

    // The editor: a grid of 8 rows and 12 columns, then 20 places of the five
    // default types painted, numbered by the editor, and saved.
    auto& e = static_cast<beach::config::F_ConfigurazioneSpiaggia&>(Mostra<beach::config::F_ConfigurazioneSpiaggia>(g));
    e.Righe->SetText(S("8"));
    e.Colonne->SetText(S("12"));
    e.Command22->fireClick();
    EXPECT_EQ(e.Griglia->Rows(), 8);
    EXPECT_EQ(e.Griglia->Cols(), 12);
    e.NumerazioneAutomatica->SetValue(ui::vbChecked);
    const struct {
        const char* tipo;
        std::vector<std::pair<int, int>> celle;  // row, column
    } pennellate[] = {
        {"Ombrellone", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}}},
        {"Ombrellone Hawaiano", {{2, 0}, {2, 3}, {2, 6}}},
        {"Cabina", {{5, 0}, {5, 1}, {5, 2}, {5, 3}}},
        {"Passerella", {{7, 0}, {7, 1}}},
        {"Stabilimento", {{5, 8}}},
    };
    int n = 0;
    for (const auto& p : pennellate) {
        int riga = -1;
        for (int r = 0; r < e.GrigliaSettori->Rows(); ++r)
            if (e.GrigliaSettori->TextMatrix(r, 2) == S(p.tipo))
                riga = r;
        EXPECT_GE(riga, 0) << p.tipo;
        e.GrigliaSettori->SetRow(riga);
        e.GrigliaSettori->Click();
        for (const auto& [r, c] : p.celle) {
            Dipingi(e, r, c);
            ++n;
        }
    }
    g.tolleranti->Answer(ui::vbYes, S("Salvare la configurazione della spiaggia?"));
    e.Registra->fireClick();
    EXPECT_EQ(g.Valore(S("SELECT count(*) FROM TabellaStrutturaSpiaggia WHERE CodiceArticolo <> ''")).toInt(), n);
    e.Fine->fireClick();
    ui::Forms::UnloadAll();
    if (posti)
        *posti = n;

    auto& f = static_cast<beach::main::F_Spiaggia&>(Mostra<beach::main::F_Spiaggia>(g));
    Attendi(10);
    return f;
}

void OgniPostoNellaMappa(beach::main::F_Spiaggia& f, int posti)
{
    EXPECT_EQ(f.Mappa->NumeroArticoliDisegnati(), posti);
    const QRect vista = f.Mappa->viewport()->rect();
    for (int n = 1; n <= f.Mappa->NumeroArticoliDisegnati(); ++n) {
        beach::map::ElementoMappa* a = f.Mappa->Articolo(n);
        ASSERT_TRUE(a) << n;
        const QRect r = f.Mappa->mapFromScene(a->sceneBoundingRect()).boundingRect();
        EXPECT_TRUE(a->Visible()) << n;
        EXPECT_TRUE(a->HasPicture()) << n;
        EXPECT_TRUE(vista.contains(r)) << "place " << f.Mappa->ArticoliDisegnati(n, 1).toStdString() << " "
                                       << f.Mappa->ArticoliDisegnati(n, 2).toStdString() << " at " << r.x() << ","
                                       << r.y() << " " << r.width() << "x" << r.height() << " in " << vista.width()
                                       << "x" << vista.height();
    }
    EXPECT_FALSE(f.Mappa->ImmaginiMancanti());
    EXPECT_FALSE(f.Errore->Visible());
}

namespace {

TEST_F(Galleria, TheMapOfANewArchiveShowsThePicturesOfItsPlaces)
{
    int posti = 0;
    F_Spiaggia& f = MappaArchivioNuovo(*this, &posti);
    for (const char* nome : {"01libero.gif", "01occupato.gif", "02libero.gif", "02occupato.gif", "03libero.jpg",
                             "03occupato.jpg", "Passlibero.gif", "Passoccupato.gif", "Stablibero.gif",
                             "Staboccupato.gif"}) {
        QImage img;
        EXPECT_TRUE(img.load(core::PercorsoImmaginiSpiaggia + S(nome))) << nome;
        EXPECT_GE(img.width(), 32) << nome;
    }
    EXPECT_EQ(posti, 20);
    OgniPostoNellaMappa(f, posti);
}

}  // namespace
}  // namespace prova
