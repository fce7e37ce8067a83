// The map of a small beach: the sets of a refresh, the marks they decide, the
// element arrays the drawing leaves, and the availability figures.
#include "beach/ArchivioSpiaggia.h"

#include "beach/map/DatiMappa.h"
#include "beach/map/Disponibilita.h"
#include "beach/map/MappaSpiaggia.h"

#include "platform/db/Days.h"
#include "support/ui_input.h"

#include <QWidget>

using namespace beach::map;
using prova::D;
using prova::S;

namespace {

class Mappa : public prova::ArchivioSpiaggia {
protected:
    void SetUp() override
    {
        ArchivioSpiaggia::SetUp();
        Tipologia(S("1"), S("Ombrellone"));
        Tipologia(S("9"), S("Bar"), S("Non Prenotabile"), 2, 1);
        for (int i = 1; i <= 7; ++i)
            Posto(S("1"), QString::number(i), i, 1);
        Posto(S("1"), S("A12"), 1, 2);
        Posto(S("9"), S("8"), 9, 1);

        const int saldata = Prenotazione(1, 1, 0);
        RigaPosto(saldata, S("1"), S("1"), D(1, 7), D(31, 7));
        const int acconto = Prenotazione(2, 0, 50);
        RigaPosto(acconto, S("1"), S("2"), D(1, 7), D(12, 7), S("Aperto"), 1);
        Nominativo(acconto, S("Bianchi"));
        const int nonSaldata = Prenotazione(3, 0, 0);
        RigaPosto(nonSaldata, S("1"), S("3"), D(10, 7), D(10, 7));
        Nominativo(nonSaldata, S("D'Amico"));
        RigaPosto(saldata, S("1"), S("4"), D(1, 7), D(31, 7));
        RigaPosto(acconto, S("1"), S("4"), D(14, 7), D(20, 7));
        const int chiusa = Prenotazione(5, 0, 0, 10, S("Chiuso"));
        RigaPosto(chiusa, S("1"), S("5"), D(1, 7), D(20, 7), S("Chiuso"));
        Nominativo(chiusa, S("D'Amico"));
        RigaPosto(9999, S("1"), S("6"), D(1, 7), D(20, 7));  // its header is gone
        const int stagionale = Prenotazione(7, 1, 0);
        RigaPosto(stagionale, S("1"), S("7"), D(1, 6), D(15, 9));
    }

    DatiMappa Carica(const Periodo& p, const QString& nome = QString())
    {
        DatiMappa d;
        CaricaDatiMappa(d, p, nome);
        return d;
    }

    // The element index of a place in the last drawing, 0 when not drawn.
    static int Indice(const MappaSpiaggia& m, const QString& numero)
    {
        for (int n = 1; n <= m.NumeroArticoliDisegnati(); ++n)
            if (m.ArticoliDisegnati(n, 2) == numero)
                return n;
        return 0;
    }

    static bool Mostrato(const MappaSpiaggia& m, Matrice a, int n)
    {
        const ElementoMappa* e = m.Elemento(a, n);
        return e && e->Visible();
    }
};

}  // namespace

TEST_F(Mappa, TheSetsOfAPeriodDecideEachPlace)
{
    const Periodo luglio{D(10, 7), D(15, 7)};
    const DatiMappa d = Carica(luglio, S("D'Amico"));
    ASSERT_TRUE(d.StrutturaLetta);
    ASSERT_EQ(d.Struttura.size(), 9u);
    // By type code, then Y and X descending.
    EXPECT_EQ(d.Struttura.front().Numero, S("A12"));
    EXPECT_EQ(d.Struttura[1].Numero, S("7"));
    EXPECT_EQ(d.Struttura.back().Numero, S("8"));

    struct Caso {
        const char* numero;
        bool occupato;
        const char* pagamento;
        bool scadenza;
        bool daConfermare;
    } casi[] = {
        {"1", true, "100", false, false},
        {"2", true, "010", true, true},   // ends on 12/7
        {"3", true, "001", true, false},
        {"4", true, "110", false, false},  // a settled and a deposit-only booking
        {"5", false, "000", false, false},  // only a closed row
        {"6", true, "000", false, false},   // its booking is gone
        {"7", true, "100", false, false},
    };
    for (const Caso& c : casi) {
        const QString n = S(c.numero);
        EXPECT_EQ(d.PrimaRigaPeriodo(S("1"), n) != nullptr, c.occupato) << c.numero;
        EXPECT_EQ(d.ControllaPagamentiOmbrelloni(S("1"), n), S(c.pagamento)) << c.numero;
        EXPECT_EQ(d.ControllaScadenzaPrenotazioneOmbrelloni(S("1"), n) == S("InScadenza"), c.scadenza) << c.numero;
        EXPECT_EQ(d.ControllaPrenotazioniDaConfermare(S("1"), n), c.daConfermare) << c.numero;
    }
    // The searched name, also on the closed booking; with an apostrophe.
    EXPECT_EQ(d.NomeClienteDaDisegnare(S("3"), S("1")), S(" (N° 3) D'Amico"));
    EXPECT_EQ(d.NomeClienteDaDisegnare(S("5"), S("1")), S(" (N° 5) D'Amico"));
    EXPECT_EQ(d.NomeClienteDaDisegnare(S("2"), S("1")), QString());
    EXPECT_EQ(Carica(luglio, S("D'Ami")).NominativiCercati.size(), 0u);  // no prefix search

    // An arrow only for a row ending inside the period.
    EXPECT_TRUE(Carica({D(1, 7), D(31, 7)}).ControllaScadenzaPrenotazioneOmbrelloni(S("1"), S("1")).size());
    EXPECT_TRUE(Carica({D(1, 7), D(30, 7)}).ControllaScadenzaPrenotazioneOmbrelloni(S("1"), S("1")).isEmpty());
}

TEST_F(Mappa, TheDrawingLeavesEachPlaceAndItsMarksInTheArrays)
{
    QWidget finestra;
    finestra.resize(1024, 768);
    MappaSpiaggia m(&finestra);
    m.setGeometry(finestra.rect());
    Scala s;
    CalcolaScala(s, 15360, 11520, 6, 10);
    OpzioniDisegno o;
    o.periodo = {D(10, 7), D(10, 7)};
    o.stagioneAnnoDal = Stagione(S("01/06"), S("15/09"), 2025);
    o.PercorsoImmagini = core::PercorsoImmaginiSpiaggia;
    o.Pagamenti = true;
    o.Giornalieri = true;
    DatiMappa d = Carica(o.periodo);
    m.PulisciSpiaggia();
    m.DisegnaStruttura(d, s, o);
    ASSERT_EQ(m.NumeroArticoliDisegnati(), 9);
    EXPECT_FALSE(m.ImmaginiMancanti());

    // Every place is drawn centred on its cell, with its picture.
    for (int n = 1; n <= 9; ++n) {
        const ElementoMappa* a = m.Articolo(n);
        ASSERT_TRUE(a && a->Visible()) << n;
        EXPECT_TRUE(a->HasPicture()) << n;
    }
    const int p3 = Indice(m, S("3"));
    const ElementoMappa* a3 = m.Articolo(p3);
    EXPECT_NEAR(a3->Left() + a3->Width() / 2, s.CentroX(3), 1e-6);
    EXPECT_NEAR(a3->Top() + a3->Height() / 2, s.CentroY(1), 1e-6);
    EXPECT_NEAR(a3->Width(), s.LarghezzaCella, 1e-6);
    const ElementoMappa* bar = m.Articolo(Indice(m, S("8")));
    EXPECT_NEAR(bar->Width(), 2 * s.LarghezzaCella, 1e-6);  // two cells wide, centred on its own

    // Payment marks on the centre; the one-day booking's daily mark at its lower left.
    struct Caso {
        const char* numero;
        std::optional<Matrice> pagamento;
    } casi[] = {{"1", Matrice::PallinaVerde}, {"2", Matrice::PallinaGialla}, {"3", Matrice::PallinaRossa},
                {"4", Matrice::PallinaVerde}, {"5", std::nullopt},           {"6", std::nullopt}};
    for (const Caso& c : casi) {
        const int n = Indice(m, S(c.numero));
        for (Matrice a : {Matrice::PallinaVerde, Matrice::PallinaGialla, Matrice::PallinaRossa,
                          Matrice::PallinaVerdeGialla})
            EXPECT_EQ(Mostrato(m, a, n), c.pagamento && *c.pagamento == a) << c.numero << " " << NomeMatrice(a).toStdString();
    }
    const ElementoMappa* rossa = m.Elemento(Matrice::PallinaRossa, p3);
    EXPECT_DOUBLE_EQ(rossa->Width(), 210);
    EXPECT_NEAR(rossa->Left() + 105, s.CentroX(3), 1e-6);
    const ElementoMappa* g = m.Elemento(Matrice::Giornaliero, p3);
    ASSERT_TRUE(g && g->Visible());
    EXPECT_NEAR(g->Left() + 105, s.CentroX(3) - a3->Width() / 3, 1e-6);
    EXPECT_NEAR(g->Top() + 105, s.CentroY(1) + a3->Height() / 3, 1e-6);
    EXPECT_FALSE(Mostrato(m, Matrice::Giornaliero, Indice(m, S("1"))));  // a month-long booking

    // Another period and other options: the clearing hides what is not drawn again.
    o = OpzioniDisegno{};
    o.periodo = {D(1, 7), D(12, 7)};
    o.stagioneAnnoDal = Stagione(S("01/06"), S("15/09"), 2025);
    o.PercorsoImmagini = core::PercorsoImmaginiSpiaggia;
    o.Scadenza = true;
    o.Stagionali = true;
    o.Numeri = true;
    o.DaConfermare = true;
    d = Carica(o.periodo);
    m.PulisciSpiaggia();
    for (int n = 1; n <= 9; ++n)
        EXPECT_FALSE(m.Articolo(n)->Visible());
    m.DisegnaStruttura(d, s, o);
    EXPECT_FALSE(Mostrato(m, Matrice::PallinaRossa, p3));
    const int p2 = Indice(m, S("2"));
    ASSERT_TRUE(Mostrato(m, Matrice::Freccia, p2));
    const ElementoMappa* a2 = m.Articolo(p2);
    EXPECT_NEAR(m.Elemento(Matrice::Freccia, p2)->Left() + 105, s.CentroX(2) + a2->Width() / 3, 1e-6);
    EXPECT_TRUE(Mostrato(m, Matrice::PrenotazioniDaConfermare, p2));
    EXPECT_FALSE(Mostrato(m, Matrice::PrenotazioniDaConfermare, p3));
    EXPECT_TRUE(Mostrato(m, Matrice::Stagionale, Indice(m, S("7"))));
    EXPECT_FALSE(Mostrato(m, Matrice::Stagionale, Indice(m, S("1"))));
    // Numbers: " 3 " at the cell centre; none for "A12"; hidden on a type that cannot be booked.
    const ElementoMappa* n3 = m.Elemento(Matrice::Numero, p3);
    ASSERT_TRUE(n3 && n3->Visible());
    EXPECT_EQ(n3->Caption(), S(" 3 "));
    EXPECT_NEAR(n3->Left(), s.CentroX(3), 1e-6);
    EXPECT_EQ(m.Elemento(Matrice::Numero, Indice(m, S("A12"))), nullptr);
    const ElementoMappa* n8 = m.Elemento(Matrice::Numero, Indice(m, S("8")));
    ASSERT_NE(n8, nullptr);
    EXPECT_FALSE(n8->Visible());
}

TEST_F(Mappa, PicturesAreReadOncePerRunAndMissingOnesAreReported)
{
    QWidget finestra;
    MappaSpiaggia m(&finestra);
    Scala s;
    CalcolaScala(s, 15360, 11520, 6, 10);
    OpzioniDisegno o;
    o.periodo = {D(15, 7), D(15, 7)};  // places 1, 4, 6 and 7 occupied
    o.PercorsoImmagini = core::PercorsoImmaginiSpiaggia;
    DatiMappa d = Carica(o.periodo);
    m.PulisciSpiaggia();
    m.DisegnaStruttura(d, s, o);
    // A12, 7 (occ), 6 (occ), 5, 4 (occ), 3, 2, 1 and the bar: one read per change of picture.
    EXPECT_EQ(m.LettureImmagini(), 7);
    EXPECT_FALSE(m.ImmaginiMancanti());

    QFile::remove(core::PercorsoImmaginiSpiaggia + S("9_libero.png"));
    m.PulisciSpiaggia();
    m.DisegnaStruttura(d, s, o);
    EXPECT_TRUE(m.ImmaginiMancanti());
    EXPECT_FALSE(m.Articolo(Indice(m, S("8")))->HasPicture());
}

TEST_F(Mappa, ClicksReachThePlaceUnderEachMark)
{
    QWidget finestra;
    finestra.resize(1024, 768);
    MappaSpiaggia m(&finestra);
    m.setGeometry(finestra.rect());
    finestra.show();
    Scala s;
    CalcolaScala(s, 15360, 11520, 6, 10);
    OpzioniDisegno o;
    o.periodo = {D(10, 7), D(10, 7)};
    o.PercorsoImmagini = core::PercorsoImmaginiSpiaggia;
    o.Numeri = true;
    o.Giornalieri = true;
    o.CercaCliente = true;
    o.TestoCercaCliente = S("D'Amico");
    DatiMappa d = Carica(o.periodo, o.TestoCercaCliente);
    m.DisegnaStruttura(d, s, o);
    QList<int> click, doppio;
    int sfondo = 0;
    m.ArticoloClick = [&](int n) { click << n; };
    m.ArticoloDblClick = [&](int n) { doppio << n; };
    m.SfondoClick = [&] { ++sfondo; };

    const int p3 = Indice(m, S("3"));
    m.DoppioClickElemento(Matrice::Giornaliero, p3);
    m.CliccaElemento(Matrice::NomeCliente, p3);
    m.DoppioClickElemento(Matrice::NomeCliente, p3);  // a click, and no double click
    EXPECT_EQ(click, (QList<int>{p3, p3, p3}));
    EXPECT_EQ(doppio, (QList<int>{p3}));

    // With the mouse: a place picture, then the empty sand.
    const int p1 = Indice(m, S("1"));
    const ElementoMappa* a1 = m.Articolo(p1);
    click.clear();
    test::click(m.viewport(), QPoint(ui::px(a1->Left() + 20), ui::px(a1->Top() + a1->Height() - 20)));
    EXPECT_EQ(click, (QList<int>{p1}));
    test::click(m.viewport(), QPoint(1000, 700));
    EXPECT_EQ(sfondo, 1);
}

TEST_F(Mappa, APlaceTableWithoutBound)
{
    db::Database d = Apri();
    d.BeginTrans();
    for (int i = 1; i <= 1100; ++i)
        d.Execute(S("INSERT INTO TabellaStrutturaSpiaggia (CodiceArticolo, Numero, X, Y) VALUES ('2', ?, ?, ?)"),
                  {QString::number(i), i % 40, i / 40});
    d.CommitTrans();
    d.Close();
    QWidget finestra;
    MappaSpiaggia m(&finestra);
    Scala s;
    CalcolaScala(s, 15360, 11520, 30, 40);
    OpzioniDisegno o;
    o.periodo = {D(10, 7), D(10, 7)};
    DatiMappa dati = Carica(o.periodo);
    m.DisegnaStruttura(dati, s, o);
    ASSERT_EQ(m.NumeroArticoliDisegnati(), 1109);
    // Every element, the 1001st and later too, knows its place.
    QSet<QString> visti;
    for (int n = 1; n <= 1109; ++n)
        visti.insert(m.ArticoliDisegnati(n, 1) + S("/") + m.ArticoliDisegnati(n, 2));
    EXPECT_EQ(visti.size(), 1109);
    EXPECT_FALSE(m.ArticoliDisegnati(1050, 2).isEmpty());
}

TEST_F(Mappa, AvailabilityFigures)
{
    const Periodo luglio{D(10, 7), D(15, 7)};
    // Places 1, 2, 3, 4 (held twice, counted once), 6 (its header gone) and 7; 5 holds a closed row.
    EXPECT_EQ(CalcolaQuantitaArticoliOccupati(S("1"), luglio), 6);
    EXPECT_EQ(CalcolaQuantitaArticoliOccupati(S("9"), luglio), 0);

    Aggiungi(S("TabellaTipologieAttrezzatureSpiaggia"),
             {{S("CodiceAttrezzatura"), S("10")}, {S("Attrezzatura"), S("Lettino")}, {S("Qta"), 5}});
    auto attrezzatura = [&](int qta, const QDate& dal, const QDate& al, const QString& stato = S("Aperto")) {
        Aggiungi(S("TabellaMovimentiSpiaggia"),
                 {{S("IndicePrenotazioneAssociata"), 1}, {S("Tipo"), S("Attrezzature")},
                  {S("TipoAttrezzatura"), S("Attrezzatura")}, {S("CodiceArticolo"), S("10")}, {S("Qta"), qta},
                  {S("Dal"), dal}, {S("Al"), al}, {S("Stato"), stato}});
    };
    attrezzatura(3, D(10, 7), D(10, 7));
    attrezzatura(4, D(11, 7), D(11, 7));
    attrezzatura(9, D(12, 7), D(12, 7), S("Chiuso"));
    db::Database d = Apri();
    int giorni = 0;
    EXPECT_EQ(CalcolaQuantitaAttrezzatureOccupate(d, S("10"), {D(10, 7), D(11, 7)}, [&] { ++giorni; }), 4);
    EXPECT_EQ(giorni, 2);
    attrezzatura(2, D(1, 7), D(31, 7));
    EXPECT_EQ(CalcolaQuantitaAttrezzatureOccupate(d, S("10"), {D(20, 7), D(25, 7)}), 2);

    const auto elenco = ElencoArticoliStruttura(d);
    ASSERT_EQ(elenco.size(), 2u);
    EXPECT_EQ(elenco[0].CodiceArticolo, S("9"));  // descending numeric value
    EXPECT_EQ(elenco[1].TotaleArticoli, 8);
    EXPECT_EQ(Disponibili(S("2,5"), S("4")), -2);
}

// The rows of a period are found through the indexes on their dates, never by
// reading every row the archive keeps, and whatever the form of the stored
// date (with its time, or the bare day another program may have written):
// the same rows as the test of the days.
TEST_F(Mappa, TheRowsOfAPeriodAreSearchedByTheirDates)
{
    const Periodo p{D(10, 7), D(15, 7)};
    db::Database d = Apri();
    QStringList piano;
    d.ForEachRow(S("EXPLAIN QUERY PLAN SELECT Indice FROM TabellaMovimentiSpiaggia WHERE Tipo = 'PrenotazioneArticolo' "
                   "AND Stato = 'Aperto' AND ") + CondizioneSovrapposizione() + S(" ORDER BY Indice"),
                 ParametriSovrapposizione(p), [&](const db::Row& r) { piano << r.Text(3); });
    const QString testo = piano.join(QLatin1Char('\n'));
    EXPECT_FALSE(testo.contains(S("SCAN TabellaMovimentiSpiaggia"))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(S("AlTipo_ind")) && testo.contains(S("DalTipo_ind"))) << testo.toStdString();

    struct Caso {
        const char* dal;
        const char* al;
    } casi[] = {
        {"2025-07-01 00:00:00", "2025-07-09 00:00:00"}, {"2025-07-01 00:00:00", "2025-07-10 00:00:00"},
        {"2025-07-15 00:00:00", "2025-07-20 00:00:00"}, {"2025-07-16 00:00:00", "2025-07-20 00:00:00"},
        {"2025-07-11 00:00:00", "2025-07-12 00:00:00"}, {"2025-06-01 00:00:00", "2025-09-15 00:00:00"},
        {"2025-07-10", "2025-07-10"},                   {"2025-07-16", "2025-07-16"},
        {"2025-07-09", "2025-07-09 23:59:59"},          {"2025-07-15 18:30:00", "2025-07-15 18:30:00"},
        {"2025-07-15", "2025-08-01"},                   {"2025-07-09 23:59:59", "2025-07-10"},
    };
    d.Execute(S("DELETE FROM TabellaMovimentiSpiaggia"));
    for (const Caso& c : casi)
        d.Execute(S("INSERT INTO TabellaMovimentiSpiaggia (Tipo, Stato, Dal, Al) VALUES ('PrenotazioneArticolo', 'Aperto', ?, ?)"),
                  {S(c.dal), S(c.al)});
    QStringList attese, trovate;
    for (const Caso& c : casi)
        if (SiSovrappone(QDate::fromString(S(c.dal).left(10), Qt::ISODate), QDate::fromString(S(c.al).left(10), Qt::ISODate), p))
            attese << S(c.dal) + S(" - ") + S(c.al);
    d.ForEachRow(S("SELECT Dal, Al FROM TabellaMovimentiSpiaggia WHERE ") + CondizioneSovrapposizione() + S(" ORDER BY Indice"),
                 ParametriSovrapposizione(p), [&](const db::Row& r) { trovate << r.Text(0) + S(" - ") + r.Text(1); });
    EXPECT_EQ(trovate, attese);
    EXPECT_EQ(attese.size(), 8);
}

// One pass over the period's place rows gives what the map's own queries of
// each set give: the open rows in the order of Indice, those ending in the
// period (one without a first day too), and the names of every booking with
// a row in the period, whatever its state, one for the names that differ only
// in case: the one the archive's GROUP BY over the join of rows and names
// shows, of the booking met first by the index on Al (then on Dal, for a row
// stored with its days the wrong way round), within a booking the last stored.
TEST_F(Mappa, OnePassGivesTheSetsAndTheNamesOfTheirOwnQueries)
{
    // Met by Al before the booking with the lower Indice.
    const int tardi = Prenotazione(11);
    RigaPosto(tardi, S("1"), S("10"), D(1, 7), D(31, 7));
    Nominativo(tardi, S("ROSSI"));
    Nominativo(tardi, S("Àlba"));
    Nominativo(tardi, S(""));
    const int presto = Prenotazione(12);
    RigaPosto(presto, S("1"), S("11"), D(5, 7), D(12, 7));
    Nominativo(presto, S("Rossi"));
    Nominativo(presto, S("VERDI"));
    Nominativo(presto, S("Verdi"));
    Nominativo(presto, S("àlba"));
    // Its days the wrong way round: found through Dal alone, met last.
    const int rovescia = Prenotazione(13);
    const int r = RigaPosto(rovescia, S("1"), S("12"), D(20, 8), D(1, 6));
    Nominativo(rovescia, S("rossi"));
    Nominativo(rovescia, S("Neri"));
    Nominativo(rovescia, S("neri"));
    // Open without a first day: ends in July, overlaps nothing.
    const int senzaInizio = Prenotazione(14);
    const int s = RigaPosto(senzaInizio, S("1"), S("13"), D(1, 7), D(14, 7));
    Nominativo(senzaInizio, S("Gialli"));
    {
        db::Database d = Apri();
        d.Execute(S("UPDATE TabellaMovimentiSpiaggia SET Dal = NULL WHERE Indice = ?"), {s});
        // A mixed-case state is still open, as the archive compares it.
        d.Execute(S("UPDATE TabellaMovimentiSpiaggia SET Stato = 'APERTO' WHERE Indice = ?"), {r});
    }

    auto indici = [&](const QString& sql, const db::Params& p) {
        std::vector<int> v;
        db::Database d = Apri();
        d.ForEachRow(sql, p, [&](const db::Row& rs) { v.push_back(rs.Fields(0).toInt()); });
        return v;
    };
    const QString sovrapposizione = CondizioneSovrapposizione(S("TabellaMovimentiSpiaggia"));
    const Periodo periodi[] = {{D(10, 7), D(15, 7)}, {D(1, 6), D(15, 9)}, {D(12, 7), D(12, 7)}, {D(1, 8), D(10, 8)}};
    // The rows and bookings as numbered here, then with a row and a booking
    // numbered far from the others.
    for (int giro = 0; giro < 2; ++giro) {
        for (const Periodo& p : periodi) {
            if (giro == 1 && &p == periodi) {
                db::Database d = Apri();
                d.Execute(S("UPDATE TabellaMovimentiSpiaggia SET Indice = 5000000 WHERE Indice = ?"), {r});
                for (const char* t : {"TabellaMovimentiSpiaggia", "TabellaNominativiAggiuntivi"})
                    d.Execute(S("UPDATE %1 SET IndicePrenotazioneAssociata = 6000000 WHERE IndicePrenotazioneAssociata = ?")
                                  .arg(S(t)),
                              {presto});
                d.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET Indice = 6000000 WHERE Indice = ?"), {presto});
            }
            SCOPED_TRACE(p.dal.toString(Qt::ISODate).toStdString() + " " + p.al.toString(Qt::ISODate).toStdString());
            DatiMappa dati;
            CaricaDatiMappa(dati, p, QString(), true);
            ASSERT_TRUE(dati.NomiLetti);

            std::vector<int> periodo, scadenza;
            for (const beach::map::RigaPosto& x : dati.MovimentiPeriodo)
                periodo.push_back(x.Indice);
            for (const beach::map::RigaPosto& x : dati.MovimentiInScadenza)
                scadenza.push_back(x.Indice);
            EXPECT_EQ(periodo, indici(S("SELECT Indice FROM TabellaMovimentiSpiaggia WHERE Tipo = 'PrenotazioneArticolo' "
                                        "AND Stato = 'Aperto' AND ") + CondizioneSovrapposizione() + S(" ORDER BY Indice"),
                                      ParametriSovrapposizione(p)));
            EXPECT_EQ(scadenza, indici(S("SELECT Indice FROM TabellaMovimentiSpiaggia WHERE Tipo = 'PrenotazioneArticolo' "
                                         "AND Al < ? AND Al >= ? AND Stato = 'Aperto' ORDER BY Indice"),
                                       {db::dayBound(p.al.addDays(1)), db::dayBound(p.dal)}));

            QStringList nomi;
            db::Database d = Apri();
            d.ForEachRow(S("SELECT TabellaNominativiAggiuntivi.Nominativo FROM TabellaNominativiAggiuntivi "
                           "INNER JOIN TabellaMovimentiSpiaggia ON TabellaNominativiAggiuntivi.IndicePrenotazioneAssociata "
                           "= TabellaMovimentiSpiaggia.IndicePrenotazioneAssociata "
                           "WHERE TabellaNominativiAggiuntivi.Nominativo <> '' "
                           "AND TabellaMovimentiSpiaggia.Tipo = 'PrenotazioneArticolo' AND ")
                             + sovrapposizione
                             + S(" GROUP BY TabellaNominativiAggiuntivi.Nominativo COLLATE ONDARIS_NOCASE "
                                 "ORDER BY TabellaNominativiAggiuntivi.Nominativo COLLATE ONDARIS_NOCASE DESC"),
                         ParametriSovrapposizione(p), [&](const db::Row& rs) { nomi.prepend(rs.Text(0)); });
            // One for the names that differ by letter case only (which of them
            // stands for the others is the program's own choice, told below).
            auto piegati = [](QStringList l) {
                for (QString& t : l)
                    t = db::caseFolded(t);
                return l;
            };
            EXPECT_EQ(piegati(dati.NomiPeriodo), piegati(nomi));
        }
    }
    DatiMappa luglio;
    CaricaDatiMappa(luglio, {D(10, 7), D(15, 7)}, QString(), true);
    // In the order an Italian reads them (À beside A), one for the names
    // that differ by letter case only, accented capitals included.
    EXPECT_EQ(luglio.NomiPeriodo, (QStringList{S("àlba"), S("Bianchi"), S("D'Amico"), S("neri"), S("Rossi"), S("Verdi")}));
    EXPECT_TRUE(luglio.ControllaScadenzaPrenotazioneOmbrelloni(S("1"), S("13")).size());
    EXPECT_EQ(luglio.PrimaRigaPeriodo(S("1"), S("13")), nullptr);
    // Without being asked, no names are read.
    CaricaDatiMappa(luglio, {D(10, 7), D(15, 7)}, QString());
    EXPECT_FALSE(luglio.NomiLetti);
}

// The names list in the order an Italian reads them, whatever the letters:
// accents, strokes and ligatures beside their plain letters, case never
// deciding, two names of one key ordered by their letters, a stored key that
// is not the name's (written by another program) of no weight, and a name
// whose bytes are no valid text in the place the archive's collation gives it.
TEST_F(Mappa, TheNamesListOrdersEveryLetterAsTheArchiveDoes)
{
    const char* const nomi[] = {"Ørsted", "Oscar", "Straße", "Strasse", "Strassen", "Strasbourg", "Æsop", "Aesop",
                                "Łukasz", "Luca", "Lupo", "ĳssel", "Ignazio", "Ivo", "ﬁore", "Filippo", "Fiorella",
                                "Èrica", "Erica", "Eva", "Rosa", "Rossi", "ROSSINI", "ROS", "Zoe"};
    int posto = 20;
    for (const char* n : nomi) {
        const int p = Prenotazione(100 + posto);
        RigaPosto(p, S("1"), QString::number(posto++), D(1, 7), D(31, 7));
        Nominativo(p, S(n));
    }
    const int rotto = Prenotazione(99);
    RigaPosto(rotto, S("1"), S("99"), D(1, 7), D(31, 7));
    Nominativo(rotto, S("segnaposto"));
    {
        db::Database d = Apri();
        // Bytes that are no UTF-8 text, and stale or missing keys.
        d.Execute(S("UPDATE TabellaNominativiAggiuntivi SET Nominativo = CAST(X'526F73FF69' AS TEXT) "
                    "WHERE Nominativo = 'segnaposto'"));
        d.Execute(S("UPDATE TabellaNominativiAggiuntivi SET NominativoChiave = 'zzz' WHERE Nominativo = 'Oscar'"));
        d.Execute(S("UPDATE TabellaNominativiAggiuntivi SET NominativoChiave = NULL WHERE Nominativo = 'Ørsted'"));
    }

    DatiMappa dati;
    CaricaDatiMappa(dati, {D(10, 7), D(10, 7)}, QString(), true);
    ASSERT_TRUE(dati.NomiLetti);
    const QStringList atteso = {S("Aesop"), S("Æsop"), S("Bianchi"), S("D'Amico"), S("Erica"), S("Èrica"),
                                S("Eva"), S("Filippo"), S("ﬁore"), S("Fiorella"), S("Ignazio"), S("ĳssel"),
                                S("Ivo"), S("Luca"), S("Łukasz"), S("Lupo"), S("Ørsted"), S("Oscar"),
                                S("ROS"), S("Rosa"), S("Rossi"), S("ROSSINI"), S("Ros\uFFFDi"), S("Strasbourg"),
                                S("Strasse"), S("Straße"), S("Strassen"), S("Zoe")};
    EXPECT_EQ(dati.NomiPeriodo, atteso);
    // The archive's own collation gives the same order.
    QStringList collazione;
    db::Database d = Apri();
    d.ForEachRow(S("SELECT Nominativo FROM TabellaNominativiAggiuntivi WHERE Nominativo <> '' "
                   "GROUP BY Nominativo COLLATE ONDARIS_NOCASE ORDER BY Nominativo COLLATE ONDARIS_NOCASE"),
                 {}, [&](const db::Row& r) { collazione << QString::fromUtf8(r.Bytes(0)); });
    EXPECT_EQ(dati.NomiPeriodo, collazione);

    // A second refresh of the same sets keeps its list; a name added since,
    // or one renamed, is in the next one.
    const QStringList prima = dati.NomiPeriodo;
    CaricaDatiMappa(dati, {D(10, 7), D(10, 7)}, QString(), true);
    EXPECT_EQ(dati.NomiPeriodo, prima);
    {
        db::Database w = Apri();
        w.Execute(S("UPDATE TabellaNominativiAggiuntivi SET Nominativo = 'Zeno' WHERE Nominativo = 'Zoe'"));
    }
    CaricaDatiMappa(dati, {D(10, 7), D(10, 7)}, QString(), true);
    QStringList dopo = prima;
    dopo.last() = S("Zeno");
    EXPECT_EQ(dati.NomiPeriodo, dopo);
    Nominativo(rotto, S("Ada"));
    CaricaDatiMappa(dati, {D(10, 7), D(10, 7)}, QString(), true);
    dopo.prepend(S("Ada"));
    EXPECT_EQ(dati.NomiPeriodo, dopo);
}

// Period rows whose values are stored otherwise than the program writes them
// (numbers as text, Null, a place number that is no plain number) read as
// the generic conversion of each value gives them.
TEST_F(Mappa, PeriodRowsStoredOddlyReadAsTheirValues)
{
    const int testo = Prenotazione(21, 0, 0);
    const int a = RigaPosto(testo, S("1"), S("1"), D(1, 7), D(31, 7), S("Aperto"), 0);
    const int b = RigaPosto(testo, S("1"), S("A12"), D(2, 7), D(30, 7));
    const int c = RigaPosto(testo, S("1"), S("2"), D(3, 7), D(29, 7));
    const int e = RigaPosto(testo, S("1"), S("3"), D(4, 7), D(28, 7));
    {
        db::Database d = Apri();
        const char* const cambi[] = {
            "UPDATE TabellaMovimentiSpiaggia SET IndicePrenotazioneAssociata = CAST(IndicePrenotazioneAssociata AS TEXT), "
            "PrenotazioneDaConfermare = '1', Numero = '07' WHERE Indice = ?",
            "UPDATE TabellaMovimentiSpiaggia SET IndicePrenotazioneAssociata = NULL, PrenotazioneDaConfermare = NULL, "
            "CodiceArticolo = 7 WHERE Indice = ?",
            "UPDATE TabellaMovimentiSpiaggia SET Numero = 2, PrenotazioneDaConfermare = NULL WHERE Indice = ?",
            "UPDATE TabellaMovimentiSpiaggia SET Numero = '0' WHERE Indice = ?",
        };
        const int righe[] = {a, b, c, e};
        for (int i = 0; i < 4; ++i)
            d.Execute(S(cambi[i]), {righe[i]});
        d.Execute(S("UPDATE TabellaPrenotazioniSpiaggia SET Saldato = '1', TotaleAcconto = '50' WHERE Indice = ?"),
                  {testo});
    }
    DatiMappa dati;
    CaricaDatiMappa(dati, {D(10, 7), D(10, 7)}, QString(), true);
    std::map<int, beach::map::RigaPosto> letti;
    for (const beach::map::RigaPosto& r : dati.MovimentiPeriodo)
        letti[r.Indice] = r;
    db::Database d = Apri();
    int visti = 0;
    d.ForEachRow(S("SELECT Indice, IndicePrenotazioneAssociata, CodiceArticolo, Numero, Dal, Al, "
                   "PrenotazioneDaConfermare FROM TabellaMovimentiSpiaggia WHERE Indice IN (?, ?, ?, ?)"),
                 {a, b, c, e}, [&](const db::Row& rs) {
                     const int indice = rs.Fields(0).toInt();
                     SCOPED_TRACE(indice);
                     ASSERT_TRUE(letti.count(indice));
                     const beach::map::RigaPosto& r = letti[indice];
                     ++visti;
                     EXPECT_EQ(r.IndicePrenotazioneAssociata, rs.IsNull(1) ? 0 : rs.Fields(1).toInt());
                     EXPECT_EQ(r.CodiceArticolo, rs.Fields(2).toString());
                     EXPECT_EQ(r.Numero, rs.Fields(3).toString());
                     EXPECT_EQ(r.Dal, rs.Fields(4).toDateTime().date());
                     EXPECT_EQ(r.Al, rs.Fields(5).toDateTime().date());
                     bool ok = false;
                     const int daConfermare = rs.Fields(6).toInt(&ok);
                     EXPECT_EQ(r.PrenotazioneDaConfermare, ok ? daConfermare : 0);
                 });
    EXPECT_EQ(visti, 4);
    EXPECT_EQ(letti[a].Numero, S("07"));
    EXPECT_EQ(letti[a].IndicePrenotazioneAssociata, testo);
    EXPECT_EQ(letti[c].Numero, S("2"));
    // The header's figures stored as text still settle the place.
    EXPECT_EQ(dati.ControllaPagamentiOmbrelloni(S("1"), S("07")), S("100"));
}

TEST_F(Mappa, LayoutCellsStoredOddlyReadAsTheirValues)
{
    Posto(S("1"), S("12"), 3, 2);
    Posto(S("1"), S("0012"), 4, 2);
    Posto(S("1"), S("È1"), 5, 2);
    {
        db::Database d = Apri();
        const char* const cambi[] = {
            "UPDATE TabellaStrutturaSpiaggia SET Numero = 12 WHERE Numero = '12'",
            "UPDATE TabellaStrutturaSpiaggia SET Y = 2.0, X = NULL WHERE Numero = '0012'",
            "UPDATE TabellaStrutturaSpiaggia SET Numero = NULL WHERE Numero = '3'",
            "UPDATE TabellaStrutturaSpiaggia SET CodiceArticolo = 9, Y = 99999999999 WHERE Numero = '8'",
        };
        for (const char* c : cambi)
            d.Execute(S(c));
    }
    DatiMappa dati;
    CaricaDatiMappa(dati, {D(10, 7), D(10, 7)}, QString(), true);
    ASSERT_TRUE(dati.StrutturaLetta);
    std::vector<CellaStruttura> attese;
    db::Database d = Apri();
    auto intero = [](const db::Value& v) {
        bool ok = false;
        const int n = v.toInt(&ok);
        return ok ? n : 0;
    };
    d.ForEachRow(S("SELECT CodiceArticolo, Numero, X, Y FROM TabellaStrutturaSpiaggia "
                   "WHERE CodiceArticolo <> '' ORDER BY CodiceArticolo, Y DESC, X DESC"),
                 {}, [&](const db::Row& rs) {
                     attese.push_back({rs.IsNull(0) ? QString() : rs.Fields(0).toString(),
                                       rs.IsNull(1) ? QString() : rs.Fields(1).toString(), intero(rs.Fields(2)),
                                       intero(rs.Fields(3))});
                 });
    ASSERT_EQ(dati.Struttura.size(), attese.size());
    for (size_t i = 0; i < attese.size(); ++i) {
        SCOPED_TRACE(attese[i].Numero.toStdString());
        EXPECT_EQ(dati.Struttura[i].CodiceArticolo, attese[i].CodiceArticolo);
        EXPECT_EQ(dati.Struttura[i].Numero, attese[i].Numero);
        EXPECT_EQ(dati.Struttura[i].Numero.isNull(), attese[i].Numero.isNull());
        EXPECT_EQ(dati.Struttura[i].X, attese[i].X);
        EXPECT_EQ(dati.Struttura[i].Y, attese[i].Y);
    }
    auto cella = [&](const QString& numero) -> const CellaStruttura* {
        for (const CellaStruttura& c : dati.Struttura)
            if (c.Numero == numero)
                return &c;
        return nullptr;
    };
    ASSERT_TRUE(cella(S("12")) && cella(S("0012")) && cella(S("È1")));
    EXPECT_EQ(cella(S("12"))->X, 3);
    EXPECT_EQ(cella(S("0012"))->X, 0);
    EXPECT_EQ(cella(S("0012"))->Y, 2);
}

// The sets replaced by hand and indexed again: a place's rows found whatever
// the case of its texts, a header's first row standing for its Indice
// wherever the headers stand, nothing left of the sets indexed before.
TEST(DatiMappaIndice, APlaceIsFoundByItsTextsWhateverTheirCase)
{
    DatiMappa dati;
    auto riga = [](int indice, int prenotazione, const char* codice, const char* numero, int daConfermare = 0) {
        beach::map::RigaPosto r;
        r.Indice = indice;
        r.IndicePrenotazioneAssociata = prenotazione;
        r.CodiceArticolo = S(codice);
        r.Numero = S(numero);
        r.Dal = r.Al = D(10, 7);
        r.PrenotazioneDaConfermare = daConfermare;
        return r;
    };
    dati.MovimentiPeriodo = {riga(1, 0, "X", "99"), riga(2, 5, "omb", "a1"), riga(3, 3, "OMB", "A1", 1),
                             riga(4, 7, "Omb", "b2")};
    dati.Prenotazioni = {{1, 1, 0}, {1, 0, 0}};
    dati.Indicizza();
    ASSERT_NE(dati.PrimaRigaPeriodo(S("X"), S("99")), nullptr);

    dati.MovimentiPeriodo = {riga(2, 5, "omb", "a1"), riga(3, 3, "OMB", "A1", 1), riga(4, 7, "Omb", "b2"),
                             riga(5, 5, "OMB", "È1")};
    dati.MovimentiInScadenza = {dati.MovimentiPeriodo[2]};
    dati.NominativiCercati = {{S("Rossi"), S("A1"), S("oMb")}, {S("Verdi"), S("a1"), S("OMB")}};
    // Out of order, Indice 5 twice: its first row (settled) stands for it.
    dati.Prenotazioni = {{5, 1, 0}, {3, 0, 20}, {5, 0, 0}, {7, 0, 0}};
    // The headers numbered close together, then one far from the others.
    for (int giro = 0; giro < 2; ++giro) {
        SCOPED_TRACE(giro);
        if (giro == 1)
            dati.Prenotazioni.push_back({9000000, 1, 0});
        dati.Indicizza();

        EXPECT_EQ(dati.PrimaRigaPeriodo(S("X"), S("99")), nullptr);
        const beach::map::RigaPosto* prima = dati.PrimaRigaPeriodo(S("Omb"), S("A1"));
        ASSERT_NE(prima, nullptr);
        EXPECT_EQ(prima->Indice, 2);
        EXPECT_EQ(dati.ControllaPagamentiOmbrelloni(S("OMB"), S("a1")), S("110"));
        EXPECT_EQ(dati.ControllaPagamentiOmbrelloni(S("omb"), S("B2")), S("001"));
        EXPECT_EQ(dati.ControllaPagamentiOmbrelloni(S("OMB"), S("è1")), S("100"));
        EXPECT_EQ(dati.ControllaPagamentiOmbrelloni(S("OMB"), S("C3")), S("000"));
        EXPECT_TRUE(dati.ControllaPrenotazioniDaConfermare(S("omb"), S("a1")));
        EXPECT_FALSE(dati.ControllaPrenotazioniDaConfermare(S("omb"), S("b2")));
        EXPECT_EQ(dati.ControllaScadenzaPrenotazioneOmbrelloni(S("OMB"), S("B2")), S("InScadenza"));
        EXPECT_EQ(dati.ControllaScadenzaPrenotazioneOmbrelloni(S("OMB"), S("A1")), QString());
        EXPECT_EQ(dati.NomeClienteDaDisegnare(S("A1"), S("omb")), S(" (N° A1) Rossi"));
        EXPECT_EQ(dati.NomeClienteDaDisegnare(S("B2"), S("omb")), QString());
    }
}
