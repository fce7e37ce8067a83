// The customer card's bookings: the list with its totals, and the places,
// equipment and names of the booking picked.
#include "ArchivioClienti.h"
#include "customers/F_SchedaAnagrafica.h"
#include "support/ui_input.h"

using namespace customers;
using prova::S;

namespace {

// Checks the bookings part of the customer card: the list with its totals, and the grids that
// depend on the booking picked. SetUp links three bookings to one customer and a fourth to
// another, and keeps the indexes for the tests to compare with. The grids form a chain: picking a
// booking fills the places and the names, picking a place fills the equipment, and Esc or another
// booking empties what hangs below. Rows are picked by number through Clicca, so the tests depend
// on the sort order of each grid.
class Prenotazioni : public prova::ArchivioClienti {
protected:
    // Customers and bookings are created before they are linked, since Collega works with the
    // indexes the earlier calls return.
    void SetUp() override
    {
        prova::ArchivioClienti::SetUp();
        cliente = AggiungiCliente({.ragSociale = S("Rossi Mario")});
        const int altro = AggiungiCliente({.ragSociale = S("Bianchi")});
        // Two bookings of the same day (the higher number first), an older
        // one, and one of another customer.
        aperta = AggiungiPrenotazione(3, QDate(2025, 6, 1), 500, 200, 0, S("Aperto"), 12.375, S("Fattura 7"));
        // Settled with no deposit: the whole 1234.5 counts as collected.
        saldata = AggiungiPrenotazione(4, QDate(2025, 6, 1), 1234.5, 0, 1);
        // The deposit equals the total but the booking isn't marked as settled, so it adds 0 to
        // collect and 100 collected.
        vecchia = AggiungiPrenotazione(9, QDate(2024, 7, 2), 100, 100, 0, S("Chiuso"));
        // Without a limit to the customer's own bookings, this 999 would show in both the rows and
        // the totals.
        const int daltri = AggiungiPrenotazione(5, QDate(2025, 6, 2), 999, 0, 0);
        Collega(cliente, aperta);
        Collega(cliente, saldata);
        Collega(cliente, vecchia);
        Collega(altro, daltri);
        // The open booking: two places, each with its rows; a package with
        // one component; the holder and two additional names.
        AggiungiPosto(aperta, 1, S("Ombrellone"), S("10"), QDate(2025, 7, 1), QDate(2025, 7, 31));
        AggiungiPosto(aperta, 2, S("Cabina"), S("3"), QDate(2025, 8, 5), QDate(2025, 8, 5));
        AggiungiAttrezzatura(aperta, 1, 1, S("Lettino"), 2);
        AggiungiAttrezzatura(aperta, 1, 2, S("Pacchetto Relax"), 1);
        AggiungiAttrezzatura(aperta, 1, 3, S("Sdraio del pacchetto"), 1, 1);
        AggiungiAttrezzatura(aperta, 2, 4, S("Sedia"), 1);
        // The last argument tells the holder from the additional names, and the names grid lists
        // only the latter.
        AggiungiNominativo(aperta, 2, S("Anna Rossi"), S("NOMINATIVO AGGIUNTIVO"));
        AggiungiNominativo(aperta, 1, S("Mario Rossi"), S("INTESTATARIO"));
        AggiungiNominativo(aperta, 3, S("Luca Rossi"), S("NOMINATIVO AGGIUNTIVO"));
    }
    // The customer to load is handed over through a global variable, which has to be set before
    // the window is fetched and shown. An index of 0 opens an empty card.
    F_SchedaAnagrafica& ApriFinestra(int indice)
    {
        core::IndiceClienteDaAprire = indice;
        F_SchedaAnagrafica& f = ui::Forms::get<F_SchedaAnagrafica>();
        f.Show();
        Eventi();
        return f;
    }
    // Columns of width 0 are read as well, so the expected rows begin with indexes the user
    // doesn't see.
    static QStringList Riga(const ui::FlexGrid* g, int r)
    {
        QStringList out;
        for (int c = 0; c < g->Cols(); ++c)
            out << g->TextMatrix(r, c);
        return out;
    }
    // The click carries no position, so the current row has to be set before it.
    static void Clicca(ui::FlexGrid* g, int riga)
    {
        g->SetRow(riga);
        g->fireClick();
    }
    // The archive gives these indexes when the rows are added, so the tests compare with them
    // rather than with fixed numbers.
    int cliente = 0, aperta = 0, saldata = 0, vecchia = 0;
};

}  // namespace

TEST_F(Prenotazioni, ListNewestFirstWithTotals)
{
    F_SchedaAnagrafica& f = ApriFinestra(cliente);
    ui::FlexGrid* g = f.GrigliaSpiaggia;
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(Riga(g, 0), QStringList({S("Indice Cliente"), S("Indice prenotazione"), S("N°"), S("Data"), S("Stato"),
                                       S("Acconto"), S("Totale"), S("Pagamento")}));
    const QString c = QString::number(cliente);
    EXPECT_EQ(Riga(g, 1), QStringList({c, QString::number(saldata), S("4"), S("01/06/2025"), S("Aperto"), S("0,00"),
                                       S("1234,50"), S("Saldato")}));
    EXPECT_EQ(Riga(g, 2), QStringList({c, QString::number(aperta), S("3"), S("01/06/2025"), S("Aperto"), S("200,00"),
                                       S("500,00"), S("Non Saldato")}));
    EXPECT_EQ(Riga(g, 3)[2], S("9"));
    EXPECT_EQ(g->ColWidth(0), 0);
    EXPECT_EQ(g->ColWidth(1), 0);
    EXPECT_EQ(g->ColWidth(7), 1400);
    // Even rows grey.
    EXPECT_EQ(g->CellBackColorAt(1, 2), 0);
    EXPECT_EQ(g->CellBackColorAt(2, 2), 0x00E0E0E0);
    // Unsettled: 500 - 200 and 100 - 100 to collect; the rest collected.
    EXPECT_EQ(f.DaIncassare->Text(), S("300,00 €"));
    // The settled 1234.50 and the deposits of 200 and 100 make 1534.50. With the 300 still to
    // collect the total is 1834.50.
    EXPECT_EQ(f.Incassato->Text(), S("1.534,50 €"));
    EXPECT_EQ(f.Totale->Text(), S("1.834,50 €"));
}

// An empty card and a stored customer without bookings look alike here: the heading row alone, and
// amounts of zero rather than blank boxes.
TEST_F(Prenotazioni, NoCustomerOrNoBookings)
{
    F_SchedaAnagrafica& f = ApriFinestra(0);
    EXPECT_EQ(f.GrigliaSpiaggia->Rows(), 1);
    EXPECT_EQ(f.Totale->Text(), S("0,00 €"));
    const int nuovo = AggiungiCliente({.ragSociale = S("Senza")});
    ApriSchedaCliente(nuovo);
    Eventi();
    F_SchedaAnagrafica& g = ui::Forms::get<F_SchedaAnagrafica>();
    EXPECT_EQ(g.GrigliaSpiaggia->Rows(), 1);
    EXPECT_EQ(g.DaIncassare->Text(), S("0,00 €"));
    EXPECT_EQ(g.Incassato->Text(), S("0,00 €"));
    EXPECT_EQ(g.Totale->Text(), S("0,00 €"));
}

TEST_F(Prenotazioni, TotalsRoundHalvesToEven)
{
    // To collect is the third argument less the second, 500 - 200 = 300. Collected is the first
    // argument less that, 500 - 300 = 200. With nothing unsettled, as in the next line, the whole
    // first argument is collected.
    EXPECT_EQ(CalcolaTotaliCliente(500, 200, 500), (TotaliCliente{S("300,00 €"), S("200,00 €"), S("500,00 €")}));
    EXPECT_EQ(CalcolaTotaliCliente(500, 0, 0), (TotaliCliente{S("0,00 €"), S("500,00 €"), S("500,00 €")}));
    // 0.125 and 0.375 are exact in binary, so they are true halves at the second decimal and go to
    // the even digit, 0.12 and 0.38. Rounding halves up would give 0.13 for the first.
    EXPECT_EQ(FormattaTotaleCliente(0.125), S("0,12 €"));
    EXPECT_EQ(FormattaTotaleCliente(0.375), S("0,38 €"));
    EXPECT_EQ(FormattaTotaleCliente(-1234.5), S("-1.234,50 €"));
}

TEST_F(Prenotazioni, PickingABookingShowsItsPlacesNamesAndEquipment)
{
    F_SchedaAnagrafica& f = ApriFinestra(cliente);
    EXPECT_FALSE(f.Shape4->Visible());
    Clicca(f.GrigliaSpiaggia, 2);
    EXPECT_EQ(f.IndicePrenotazioneSpiaggia->Text(), QString::number(aperta));
    EXPECT_EQ(f.GrigliaSpiaggia->CellBackColorAt(2, 3), 0x00FFC0C0);
    EXPECT_TRUE(f.Shape4->Visible());
    EXPECT_TRUE(f.GrigliaArticoli->Enabled());
    // The equipment stays off until a place is picked too, because its rows belong to a place and
    // not to the booking as a whole.
    EXPECT_FALSE(f.GrigliaAttrezzature->Enabled());
    // 12.375 is another exact half, and 8 is its even neighbour.
    EXPECT_EQ(f.Abbuono->Text(), S("12,38 €"));
    EXPECT_EQ(f.FatturatoAddebitato->Text(), S("Fattura 7"));

    // Places: the one starting latest first, with the days of its period.
    ui::FlexGrid* posti = f.GrigliaArticoli;
    ASSERT_EQ(posti->Rows(), 3);
    // Both ends of the period count: 5 August to 5 August is 1 day, and 1 to 31 July is 31.
    EXPECT_EQ(Riga(posti, 1), QStringList({QString::number(aperta), S("05/08/2025"), S("05/08/2025"), S("Cabina"), S("3"),
                                           S("Centro"), S("2"), S("1")}));
    EXPECT_EQ(Riga(posti, 2)[7], S("31"));
    // Names: the holder left out, in their order.
    ui::FlexGrid* nomi = f.GrigliaAssociataPrenotazioneSpiaggia;
    ASSERT_EQ(nomi->Rows(), 3);
    EXPECT_EQ(nomi->TextMatrix(1, 0), S("Anna Rossi"));
    EXPECT_EQ(nomi->TextMatrix(2, 0), S("Luca Rossi"));

    // The umbrella's rows only; the package, not its component.
    Clicca(posti, 2);
    EXPECT_TRUE(f.GrigliaAttrezzature->Enabled());
    EXPECT_TRUE(f.Shape5->Visible());
    ui::FlexGrid* attrezzi = f.GrigliaAttrezzature;
    ASSERT_EQ(attrezzi->Rows(), 3);
    // The equipment was added without dates: the period shown is that of its place.
    EXPECT_EQ(Riga(attrezzi, 1), QStringList({S("01/07/2025"), S("31/07/2025"), S("Lettino"), S("2")}));
    EXPECT_EQ(attrezzi->TextMatrix(2, 2), S("Pacchetto Relax"));
    Clicca(posti, 1);
    ASSERT_EQ(attrezzi->Rows(), 2);
    EXPECT_EQ(attrezzi->TextMatrix(1, 2), S("Sedia"));

    // Esc in the places: no highlight, even rows grey, equipment empty and off.
    int esc = ui::vbKeyEscape;
    f.GrigliaArticoli_KeyPress(esc);
    EXPECT_EQ(attrezzi->Rows(), 1);
    EXPECT_FALSE(attrezzi->Enabled());
    EXPECT_NE(posti->CellBackColorAt(1, 3), 0x00FFC0C0);
    EXPECT_EQ(posti->CellBackColorAt(2, 3), 0x00E0E0E0);

    // Another booking: its places, the equipment emptied; typing into the
    // discount changes nothing.
    Clicca(posti, 2);
    Clicca(f.GrigliaSpiaggia, 3);
    // The booking numbered 9 has neither places nor names, so both grids are left with their
    // headings.
    EXPECT_EQ(f.GrigliaArticoli->Rows(), 1);
    EXPECT_EQ(f.GrigliaAssociataPrenotazioneSpiaggia->Rows(), 1);
    EXPECT_EQ(attrezzi->Rows(), 1);
    EXPECT_FALSE(attrezzi->Enabled());
    EXPECT_EQ(f.GrigliaSpiaggia->CellBackColorAt(2, 3), 0x00E0E0E0);  // its stripe back
    int tasto = 'x';
    f.Abbuono->KeyPress(tasto);
    // The handler sets the key to 0 through the reference it gets, and that is how the character
    // is swallowed.
    EXPECT_EQ(tasto, 0);
}

TEST_F(Prenotazioni, SecondClickEscAndDoubleClick)
{
    QList<int> aperte;
    // Stands in for the opening of the booking window and records the index handed over, so the
    // test can count the openings.
    MostraPrenotazione = [&] { aperte << core::IndicePrenotazioneDaAprire; };
    F_SchedaAnagrafica& f = ApriFinestra(cliente);
    ui::FlexGrid* g = f.GrigliaSpiaggia;
    Clicca(g, 2);
    // The box is emptied by hand to make a second pick visible: had the next click picked the row
    // again, the index would be back.
    f.IndicePrenotazioneSpiaggia->SetText(QString());
    Clicca(g, 2);  // the highlighted row again, above row 1: nothing
    EXPECT_TRUE(f.IndicePrenotazioneSpiaggia->Text().isEmpty());

    int esc = ui::vbKeyEscape;
    f.GrigliaSpiaggia_KeyPress(esc);
    // The highlighted row is remembered in a global variable, where 0 means none. Unless Esc
    // cleared it, the next click on row 2 would count as a click on the row already highlighted.
    EXPECT_EQ(core::RigaPrecedente, 0);
    EXPECT_EQ(g->CellBackColorAt(2, 3), 0x00E0E0E0);
    f.GrigliaSpiaggia_DblClick();  // nothing picked: nothing opened
    EXPECT_TRUE(aperte.isEmpty());
    Clicca(g, 2);  // after Esc the same row is picked again
    f.GrigliaSpiaggia_DblClick();
    EXPECT_EQ(aperte, QList<int>({aperta}));
    // Opening a booking leaves the customer card open, unlike the customer list, which closes when
    // it opens a card.
    EXPECT_TRUE(ui::Forms::IsLoaded<F_SchedaAnagrafica>());
    // The function holds the local list by reference, so it must not outlive the test.
    MostraPrenotazione = nullptr;
}
