// The catalogue windows: the deletion guards, the package save with its
// components, the pictures of a place type, the sectors' colour rule.

#include "Ambiente.h"
#include "beach/config/ArchivioConfigurazione.h"
#include "beach/config/F_SettoriSpiaggia.h"
#include "beach/config/F_TipologiaArticoliSpiaggia.h"
#include "beach/config/F_TipologiaAttrezzatureSpiaggia.h"
#include "beach/config/F_TipologiaPacchettiSpiaggia.h"
#include "core/Archivio.h"
#include "startup/Compattazione.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace beach::config;
using namespace prova;
using namespace ui;

namespace {

// This text serves priced articles and priced equipment alike.
const QString Listino = QStringLiteral("Attenzione, impossibile cancellare l'articolo in quanto è presente nel listino prezzi");
const QString Spiaggia = QStringLiteral("Attenzione, impossibile cancellare l'articolo in quanto è presente nella spiaggia");
const QString TraPacchetti = QStringLiteral(
    "Attenzione, impossibile cancellare l'articolo in quanto è presente tra i pacchetti proposti automaticamente!");
const QString TraAttrezzature = QStringLiteral(
    "Attenzione, impossibile cancellare l'articolo in quanto è presente tra le attrezzature proposte automaticamente!");
const QString TraArticoli = QStringLiteral(
    "Attenzione, impossibile cancellare l'articolo in quanto è presente tra gli articoli proposti automaticamente!");

// Seeds four place types, three pieces of equipment and two packages, then ties some of them to
// the price list, the map and the proposals of type 04. SED is left without any reference, so it
// is the equipment code that can really be deleted.
struct Catalogo : Configurazione {
    void SetUp() override
    {
        Configurazione::SetUp();
        TipoArticolo("01", "Ombrellone", 0x0000FF);
        TipoArticolo("02", "Lettino", 0xFF0000);
        TipoArticolo("03", "Cabina", 0x00FF00);
        TipoArticolo("04", "Gazebo", 0x00FFFF);
        for (const char* c : {"SDR", "TEL", "SED"})
            Esegui(QStringLiteral("INSERT INTO TabellaTipologieAttrezzatureSpiaggia (CodiceAttrezzatura, Attrezzatura, Qta) "
                                  "VALUES (?, ?, 10)"),
                   {QString::fromUtf8(c), QStringLiteral("Attrezzo ") + QString::fromUtf8(c)});
        for (const char* c : {"PK1", "PK2"})
            Esegui(QStringLiteral("INSERT INTO TabellaTipologiePacchettiSpiaggia (CodicePacchetto, Pacchetto) VALUES (?, ?)"),
                   {QString::fromUtf8(c), QStringLiteral("Pacchetto ") + QString::fromUtf8(c)});
        // 02 priced and placed; 01 placed; 03 proposed; SDR priced; TEL proposed; PK1 proposed.
        Esegui(QStringLiteral("INSERT INTO TabellaListinoSpiaggia (Tipo, Codice, Listino) VALUES ('Articolo', '02', '1'), "
                              "('Attrezzatura', 'SDR', '2')"));
        Esegui(QStringLiteral("INSERT INTO TabellaStrutturaSpiaggia (X, Y, Numero, CodiceArticolo) VALUES (0, 0, '1', '01'), "
                              "(1, 0, '1', '02')"));
        Esegui(QStringLiteral("INSERT INTO TabellaArticoliProposti (CodiceArticolo, Tipo, CodiceArticoloProposto, Qta) VALUES "
                              "('04', 'Articolo', '03', 1), ('04', 'Attrezzatura', 'TEL', 1), ('04', 'Pacchetto', 'PK1', 1)"));
    }
    // Finds the code in column 1 and selects its row as a user would. The row has to be set before
    // Click, which carries no position of its own. Requiring a row of at least 1 rejects both a
    // missing code (-1) and the heading row.
    template <class F>
    void Scegli(F& f, const char* codice)
    {
        const int r = RigaCon(*f.RigheArt, 1, QString::fromUtf8(codice));
        ASSERT_GE(r, 1) << codice;
        f.RigheArt->SetRow(r);
        f.RigheArt->Click();
    }
};

}  // namespace

// Runs one deletion per case through the window that owns the code, and expects the matching
// refusal text, a critical icon and unchanged tables.
TEST_F(Catalogo, GuardsRefuseDeletingACodeStillInUseEachWithItsText)
{
    // Each case names the window, the code to delete and the first obstacle the window should
    // report. Code 02 has two obstacles, so it also fixes the order of the checks.
    const struct {
        const char* finestra;
        const char* codice;
        QString messaggio;
    } casi[] = {
        {"articoli", "02", Listino},        // priced and placed: the price list is asked first
        {"articoli", "01", Spiaggia},       {"articoli", "03", TraArticoli},
        {"attrezzature", "SDR", Listino},   {"attrezzature", "TEL", TraAttrezzature},
        {"pacchetti", "PK1", TraPacchetti},
    };
    for (const auto& c : casi) {
        // The three catalogue tables are counted together, 4 + 3 + 2 = 9 rows with the seed data,
        // so a row lost from the wrong table shows up as well.
        const int prima = Conta(QStringLiteral("SELECT * FROM TabellaTipologieArticoliSpiaggia"))
                          + Conta(QStringLiteral("SELECT * FROM TabellaTipologieAttrezzatureSpiaggia"))
                          + Conta(QStringLiteral("SELECT * FROM TabellaTipologiePacchettiSpiaggia"));
        // The answer is queued with its expected text before the click that raises the message.
        dialoghi.Answer(vbOK, c.messaggio);
        const QString tipo = QString::fromUtf8(c.finestra);
        if (tipo == QStringLiteral("articoli")) {
            auto& f = Forms::get<F_TipologiaArticoliSpiaggia>();
            Scegli(f, c.codice);
            f.Command15->fireClick();
        } else if (tipo == QStringLiteral("attrezzature")) {
            auto& f = Forms::get<F_TipologiaAttrezzatureSpiaggia>();
            Scegli(f, c.codice);
            f.Command15->fireClick();
        } else {
            auto& f = Forms::get<F_TipologiaPacchettiSpiaggia>();
            Scegli(f, c.codice);
            f.Command15->fireClick();
        }
        EXPECT_EQ(dialoghi.Last().icon, vbCritical) << c.codice;
        const int dopo = Conta(QStringLiteral("SELECT * FROM TabellaTipologieArticoliSpiaggia"))
                         + Conta(QStringLiteral("SELECT * FROM TabellaTipologieAttrezzatureSpiaggia"))
                         + Conta(QStringLiteral("SELECT * FROM TabellaTipologiePacchettiSpiaggia"));
        EXPECT_EQ(dopo, prima) << c.codice;
    }
    // The confirmation hook must stay silent for the whole loop, since no deletion went through.
    EXPECT_EQ(conferme, 0);
}

// Checks that accents and case do not push a name away from its letter. By plain character codes
// Ämaca and Èlite Cabina would come after Zattera; here Ämaca comes first, and elite bar precedes
// Èlite Cabina because b comes before C once case is ignored.
TEST_F(Catalogo, ArticleNamesAreListedBesideTheirPlainLetter)
{
    TipoArticolo("05", "Zattera", 0x808080);
    TipoArticolo("06", "Èlite Cabina", 0x808080);
    TipoArticolo("07", "elite bar", 0x808080);
    TipoArticolo("08", "Ämaca", 0x808080);
    Esegui(QStringLiteral("INSERT INTO TabellaTipologieAttrezzatureSpiaggia (CodiceAttrezzatura, Attrezzatura, Qta) "
                          "VALUES ('OMB', 'Ómbrello', 1), ('ZAI', 'Zaino', 1)"));
    const QStringList articoli = {QStringLiteral("Ämaca"),        QStringLiteral("Cabina"),  QStringLiteral("elite bar"),
                                  QStringLiteral("Èlite Cabina"), QStringLiteral("Gazebo"),  QStringLiteral("Lettino"),
                                  QStringLiteral("Ombrellone"),   QStringLiteral("Zattera")};
    // Collects a column from row 1 on, leaving out the heading and any blank rows, so that the
    // comparison sees names alone.
    const auto colonna = [](const ui::FlexGrid& g, int c) {
        QStringList v;
        for (int r = 1; r < g.Rows(); ++r)
            if (!g.TextMatrix(r, c).isEmpty())
                v << g.TextMatrix(r, c);
        return v;
    };
    EXPECT_EQ(colonna(*Forms::get<F_TipologiaArticoliSpiaggia>().RigheArt, 2), articoli);
    EXPECT_EQ(colonna(*Forms::get<F_TipologiaAttrezzatureSpiaggia>().RigheArt, 2),
              QStringList({QStringLiteral("Attrezzo SDR"), QStringLiteral("Attrezzo SED"), QStringLiteral("Attrezzo TEL"),
                           QStringLiteral("Ómbrello"), QStringLiteral("Zaino")}));
    auto& pacchetti = Forms::get<F_TipologiaPacchettiSpiaggia>();
    // With the article option chosen, the package window's drop-down must offer the same names in
    // the same order as the article grid.
    pacchetti.Articoli->SetValue(true);
    QStringList voci;
    for (int i = 0; i < pacchetti.Descrizione->ListCount(); ++i)
        voci << pacchetti.Descrizione->List(i);
    EXPECT_EQ(voci, articoli);
}

// The usage check has to follow the selected row, not the text in the code field. SDR is priced
// while NUOVO is used nowhere, so a check on the typed text would find no obstacle and let the
// deletion go on.
TEST_F(Catalogo, EditingTheCodeFieldCannotDeleteATypeStillInUse)
{
    auto& f = Forms::get<F_TipologiaAttrezzatureSpiaggia>();
    Scegli(f, "SDR");
    f.CodiceAttrezzatura->SetText(QStringLiteral("NUOVO"));
    dialoghi.Answer(vbOK, Listino);
    f.Command15->fireClick();
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaTipologieAttrezzatureSpiaggia WHERE CodiceAttrezzatura = 'SDR'")), 1);

    // A code used nowhere goes on to the question and is deleted.
    Scegli(f, "SED");
    dialoghi.Answer(vbYes, QStringLiteral("Attenzione, cancellare l'attrezzatura selezionata?"));
    f.Command15->fireClick();
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaTipologieAttrezzatureSpiaggia WHERE CodiceAttrezzatura = 'SED'")), 0);
    // One confirmation in total: the SED deletion counts, the refused SDR attempt does not.
    EXPECT_EQ(conferme, 1);
}

// Follows one package through its life: components entered in the window, one taken back and added
// again, saved, read back from the archive, then a failing save and a duplicate code that must
// both leave the stored data alone.
TEST_F(Catalogo, PackageSavedWithComponentsReadsBackAndAFailureKeepsTheOldOnes)
{
    auto& f = Forms::get<F_TipologiaPacchettiSpiaggia>();
    f.CodicePacchetto->SetText(QStringLiteral("FAM"));
    f.Pacchetto->SetText(QStringLiteral("Famiglia"));
    // Enters one component the way a user does. The type comes first because it decides which
    // names the drop-down offers, then the name is picked, and Ins2 adds the line with the
    // quantity given.
    auto aggiungi = [&](OptionButton* tipo, const char* nome, const char* qta) {
        tipo->SetValue(true);
        f.Descrizione->SetText(QString::fromUtf8(nome));
        f.Descrizione->Click();
        f.Qta->SetText(QString::fromUtf8(qta));
        f.Ins2->fireClick();
    };
    aggiungi(f.Articoli, "Ombrellone", "1");
    aggiungi(f.Attrezzature, "Attrezzo SDR", "2.5");
    aggiungi(f.Attrezzature, "Attrezzo TEL", "0");
    ASSERT_EQ(f.Componenti().size(), size_t(3));
    // Taking back the second and adding it again keeps it second.
    f.GrigliaArticoliAttrezzature->SetRow(2);
    f.GrigliaArticoliAttrezzature->DblClick();
    EXPECT_EQ(f.Componenti().size(), size_t(2));
    EXPECT_EQ(f.Codice->Text(), QStringLiteral("SDR"));
    f.Ins2->fireClick();
    // Column 4 holds the code. Finding SDR in row 2 shows the line went back to its old place
    // instead of after TEL.
    EXPECT_EQ(f.GrigliaArticoliAttrezzature->TextMatrix(2, 4), QStringLiteral("SDR"));

    f.Command2->fireClick();
    // A package that was not stored would give 0 here, which the next check catches.
    const int indice = Valore(QStringLiteral("SELECT Indice FROM TabellaTipologiePacchettiSpiaggia WHERE CodicePacchetto = 'FAM'")).toInt();
    ASSERT_GT(indice, 0);
    // Reads the components from the archive, not from the window's own list, so the checks below
    // cover what was really written.
    const std::vector<Componente> letti = LeggiComponenti(QStringLiteral("FAM"));
    ASSERT_EQ(letti.size(), size_t(3));
    // Two quantities differ from what was typed: 2.5 reads back with a decimal comma as 2,5, and 0
    // reads back as 1.
    const struct {
        const char* codice;
        const char* qta;
        const char* tipo;
    } attesi[] = {{"01", "1", "Articolo"}, {"SDR", "2,5", "Attrezzatura"}, {"TEL", "1", "Attrezzatura"}};
    for (size_t i = 0; i < 3; ++i) {
        // Lines are numbered from 1 in list order, so SDR at i = 1 has line number 2. Each one
        // also carries the Indice of its package.
        EXPECT_EQ(letti[i].indiceRiga, QString::number(i + 1));
        EXPECT_EQ(letti[i].indiceAssociato, QString::number(indice));
        EXPECT_EQ(letti[i].codice, QString::fromUtf8(attesi[i].codice));
        EXPECT_EQ(letti[i].qta, QString::fromUtf8(attesi[i].qta));
        EXPECT_EQ(letti[i].tipo, QString::fromUtf8(attesi[i].tipo));
    }

    // A component the archive refuses in the middle: nothing changes.
    std::vector<Componente> nuovi = letti;
    // The 60-character code is the part the archive refuses. It sits at position 1, after the
    // valid 01, so the failure comes once the save has already got past a good component.
    nuovi.insert(nuovi.begin() + 1, Componente{{}, QStringLiteral("2"), {}, {}, QString(60, QLatin1Char('X')),
                                               QStringLiteral("Troppo lungo"), QStringLiteral("1"), TipoAttrezzatura});
    // The save is called directly with a new name too, so a partial write would show either in the
    // components or in the package row.
    const EsitoSalvataggio esito = SalvaPacchetto(indice, QStringLiteral("FAM"), QStringLiteral("Altro nome"), nuovi);
    EXPECT_EQ(esito.stato, EsitoSalvataggio::Fallito);
    // The failure reaches the error routine exactly once, as one recorded cancellation.
    EXPECT_EQ(annullamenti.size(), 1);
    // The old components must come back equal in every compared field, and the name below must
    // still be Famiglia.
    EXPECT_EQ(LeggiComponenti(QStringLiteral("FAM")), letti);
    EXPECT_EQ(Valore(QStringLiteral("SELECT Pacchetto FROM TabellaTipologiePacchettiSpiaggia WHERE Indice = ?"), {indice}).toString(),
              QStringLiteral("Famiglia"));

    // A duplicate code is refused with its message; nothing is written.
    f.CodicePacchetto->SetText(QStringLiteral("PK2"));
    f.Pacchetto->SetText(QStringLiteral("Doppio"));
    dialoghi.Answer(vbOK, QStringLiteral("Attenzione, il codice articolo è già in uso!"));
    f.Command2->fireClick();
    // A refused save leaves the entries in the window, so the user can correct the code without
    // typing the rest again.
    EXPECT_EQ(f.Pacchetto->Text(), QStringLiteral("Doppio"));
    // PK1, PK2 and FAM: the refused package added no row.
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaTipologiePacchettiSpiaggia")), 3);
}

// Saves a place type twice, first under a code that would lead out of the picture folder and then
// under a valid one, and checks both the table and the files on disk.
TEST_F(Catalogo, PlaceTypePicturesAreCopiedUnderTheCodeAndABadCodeIsRefused)
{
    // The two sources differ in name and extension, so the stored names show which picture went
    // where. The checks look at the names and presence of the copies, not at their content.
    const QString libero = dir.filePath(QStringLiteral("vuoto.gif"));
    const QString occupato = dir.filePath(QStringLiteral("pieno.jpg"));
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(libero, "GIF") || QFile::copy(QStringLiteral("/dev/null"), libero) || true);
    img.save(occupato, "JPG");
    if (!QFile::exists(libero)) {
        QFile f(libero);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("GIF89a");
    }

    auto& f = Forms::get<F_TipologiaArticoliSpiaggia>();
    // Fills in the whole form, because each attempt needs a complete entry. The two chosen files
    // are handed out in order: the first to Command8 for the free picture, the second to Command1
    // for the occupied one.
    auto compila = [&](const QString& codice) {
        f.CodiceArticolo->SetText(codice);
        f.Articolo->SetText(QStringLiteral("Ombrellone grande"));
        f.Tipo->SetText(QStringLiteral("Prenotabile"));
        f.Colore->SetFillColor(0x123456);
        dialoghi.ChooseFile(libero).ChooseFile(occupato);
        f.Command8->fireClick();
        f.Command1->fireClick();
    };

    // Appended to the picture folder, this code would give "Immagini Spiaggia/../fuorilibero.gif",
    // which is fuorilibero.gif in the temporary folder itself. That is the path checked below.
    compila(QStringLiteral("../fuori"));
    dialoghi.Answer(vbOK, QStringLiteral("Attenzione, il codice articolo non può contenere \\ / : * ? \" < > | né \"..\"!"));
    f.Command2->fireClick();
    // Just the four seeded types remain.
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaTipologieArticoliSpiaggia")), 4);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("fuorilibero.gif"))));
    // The fixture does not create the picture folder, so its absence shows that the refusal came
    // before any copying. The valid save further down has to create it.
    EXPECT_FALSE(QDir(core::PercorsoImmaginiSpiaggia).exists());

    compila(QStringLiteral("OMB"));
    f.Command2->fireClick();
    // The archive keeps a bare file name made of the code, the word for the state and the
    // extension of the source: OMB + libero + .gif. The folder is left out, so it has to be added
    // when the picture is loaded.
    EXPECT_EQ(Valore(QStringLiteral("SELECT PercorsoImmagineArticoloLibero FROM TabellaTipologieArticoliSpiaggia WHERE "
                                    "CodiceArticolo = 'OMB'"))
                  .toString(),
              QStringLiteral("OMBlibero.gif"));
    EXPECT_EQ(Valore(QStringLiteral("SELECT PercorsoImmagineArticoloOccupato FROM TabellaTipologieArticoliSpiaggia WHERE "
                                    "CodiceArticolo = 'OMB'"))
                  .toString(),
              QStringLiteral("OMBoccupato.jpg"));
    // The form was filled without a height, so 1 is the value a new type gets by itself.
    EXPECT_EQ(Valore(QStringLiteral("SELECT AltezzaArticoloLibero FROM TabellaTipologieArticoliSpiaggia WHERE "
                                    "CodiceArticolo = 'OMB'"))
                  .toDouble(),
              1.0);
    EXPECT_TRUE(QFile::exists(core::PercorsoImmaginiSpiaggia + QStringLiteral("OMBlibero.gif")));
    EXPECT_TRUE(QFile::exists(core::PercorsoImmaginiSpiaggia + QStringLiteral("OMBoccupato.jpg")));

    // A colour another type has is refused before anything else.
    f.Colore->SetFillColor(0x0000FF);
    // 0x0000FF already belongs to the seeded type 01.
    dialoghi.Answer(vbOK, QStringLiteral("Il colore selezionato è già stato usato per un articolo!"));
    f.Command2->fireClick();
}

// Walks the sector window through its refusals in order: missing code, missing colour, colour in
// use, code in use. Each step repairs the previous obstacle, so the next message can have just one
// cause.
TEST_F(Catalogo, SectorsKeepTheirColoursUniqueAndReportADuplicateCode)
{
    auto& f = Forms::get<F_SettoriSpiaggia>();
    // Nothing is filled in yet, so the colour is missing as well; the code is asked for first.
    dialoghi.Answer(vbOK, QStringLiteral("Attenzione, inserire un codice settore!"));
    f.Command2->fireClick();

    f.CodiceSettore->SetText(QStringLiteral("N'1"));
    f.Settore->SetText(QStringLiteral("Nord"));
    dialoghi.Answer(vbOK, QStringLiteral("Attenzione, associare un colore al settore!"));
    f.Command2->fireClick();
    // The colour is queued before the button that opens the colour dialog.
    dialoghi.PickColor(0x00AA00);
    f.SelezionaColore->fireClick();
    f.Command2->fireClick();
    // The apostrophe in the code must survive the save as data. It is doubled here because this
    // query writes it as an SQL literal.
    EXPECT_EQ(Valore(QStringLiteral("SELECT Settore FROM TabellaSettoriSpiaggia WHERE CodiceSettore = 'N''1'")).toString(),
              QStringLiteral("Nord"));

    f.CodiceSettore->SetText(QStringLiteral("S"));
    f.Settore->SetText(QStringLiteral("Sud"));
    f.Colore->SetFillColor(0x00AA00);
    dialoghi.Answer(vbOK, QStringLiteral("Il colore selezionato è già stato usato per un settore!"));
    f.Command2->fireClick();
    // A free colour removes the previous obstacle, leaving the code as the reason for the next
    // refusal.
    f.Colore->SetFillColor(0x00BB00);
    // Differs from the stored N'1 in case alone, and still counts as the same code.
    f.CodiceSettore->SetText(QStringLiteral("n'1"));
    dialoghi.Answer(vbOK, QStringLiteral("Attenzione, il codice settore è già in uso!"));
    f.Command2->fireClick();
    // The refusal leaves the typed name in the window.
    EXPECT_EQ(f.Settore->Text(), QStringLiteral("Sud"));
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaSettoriSpiaggia")), 1);

    // A code differing only by an accented capital is the same code.
    f.Indice->SetText(QString());
    f.CodiceSettore->SetText(QStringLiteral("CITTÀ"));
    f.Settore->SetText(QStringLiteral("Città"));
    // The colour is still 0x00BB00 from the refused attempt. It was never stored, so it is free
    // and this save goes through.
    f.Command2->fireClick();
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaSettoriSpiaggia")), 2);
    f.Indice->SetText(QString());
    f.CodiceSettore->SetText(QStringLiteral("città"));
    f.Settore->SetText(QStringLiteral("Centro"));
    // 0x00BB00 now belongs to CITTÀ, so another colour is needed for the code check to be what
    // refuses this entry.
    f.Colore->SetFillColor(0x00CC00);
    dialoghi.Answer(vbOK, QStringLiteral("Attenzione, il codice settore è già in uso!"));
    f.Command2->fireClick();
    // Still N'1 and CITTÀ: the lower-case città was not added.
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaSettoriSpiaggia")), 2);
}

// Open, a window shows the archive in use, so a backup (which asks exactly
// that first) or a compaction is refused; closed, the compaction goes through.
TEST_F(Catalogo, CatalogueWindowsHoldTheArchiveInUseWhileOpen)
{
    // The compaction takes the path of the archive file itself, while the in-use check takes the
    // configured path.
    const QString archivio = core::FileArchivio(core::PercorsoDatabase);
    // Takes a window that is already open and checks both states in turn: in use and compaction
    // refused, then unloaded, free and compacted. It is generic because the four windows are
    // different types.
    auto apriChiudi = [&](auto& f, const char* nome) {
        EXPECT_TRUE(core::FileInUso(core::PercorsoDatabase)) << nome;
        EXPECT_EQ(startup::CompattaArchivio(archivio).numero, db::err::CompactInUse) << nome;
        ui::Unload(f);
        EXPECT_FALSE(core::FileInUso(core::PercorsoDatabase)) << nome;
        EXPECT_TRUE(startup::CompattaArchivio(archivio).riuscita()) << nome;
    };
    // Nothing holds the archive before the first window opens, so the use seen later comes from
    // the windows and not from the fixture.
    EXPECT_FALSE(core::FileInUso(core::PercorsoDatabase));
    // Forms::get opens the window while the argument is evaluated, before the checks run. The
    // windows are taken one at a time, since a second one left open would keep the archive in use
    // after the first is unloaded.
    apriChiudi(Forms::get<F_SettoriSpiaggia>(), "settori");
    apriChiudi(Forms::get<F_TipologiaArticoliSpiaggia>(), "articoli");
    apriChiudi(Forms::get<F_TipologiaAttrezzatureSpiaggia>(), "attrezzature");
    apriChiudi(Forms::get<F_TipologiaPacchettiSpiaggia>(), "pacchetti");
    // SDR, TEL and SED are still there after four compactions, so the rows survive the rewriting
    // of the file.
    EXPECT_EQ(Conta(QStringLiteral("SELECT * FROM TabellaTipologieAttrezzatureSpiaggia")), 3);
}
