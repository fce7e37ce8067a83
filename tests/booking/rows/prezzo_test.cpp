// The unit price of a row from a fixture price list.
#include "booking/rows/PrezzoRiga.h"

#include "ProvaRighe.h"

using namespace booking::rows;
using prova::S;

namespace {

QDate D(int g, int m, int a = 2026) { return QDate(a, m, g); }

class PrezzoRigaTest : public prova::ProvaRighe {
protected:
    void SetUp() override
    {
        ProvaRighe::SetUp();
        // Place type OMB, sector "Prima fila", list 1, summer 2026.
        Prezzo(S("OMB"), D(1, 6), D(31, 8), 12, S("01"), S("Prima fila"));
        Prezzo(S("OMB"), D(1, 6), D(31, 8), 70, S("07"), S("Prima fila"));
        Prezzo(S("OMB"), D(1, 6), D(15, 9), 900, S("Stag."), S("Prima fila"));
        Prezzo(S("OMB"), D(1, 6, 2025), D(15, 9, 2025), 800, S("Stag."), S("Prima fila"));
        // A day count of 0 must never divide a price.
        Prezzo(S("OMB"), D(1, 6), D(31, 8), 5, S("00"), S("Prima fila"));
    }

    EsitoPrezzo Prezza(const QString& codice, const QDate& dal, const QDate& al, const QString& settore = S("Prima fila"),
                       const QString& tipo = S("Articolo"))
    {
        RichiestaPrezzo r;
        r.tipo = tipo;
        r.codice = codice;
        r.listino = S("1");
        r.settore = settore;
        r.dal = dal;
        r.al = al;
        r.oggi = ui::Clock::Today();
        r.stagionaleDal = core::StagionaleDal;
        r.stagionaleAl = core::StagionaleAl;
        return PrezzoArticolo(r);
    }
};

}  // namespace

TEST_F(PrezzoRigaTest, GiornoPerGiornoEStagionale)
{
    struct Caso {
        QDate dal, al;
        QString prezzo, messaggio;
    };
    const QString manca = MessaggioPrezzoMancante;
    const std::vector<Caso> casi = {
        {D(1, 7), D(10, 7), S("100,00"), {}},   // 10 days: the 7-day row each day
        {D(1, 7), D(3, 7), S("36,00"), {}},     // 3 days: the 1-day row
        {D(1, 6), D(15, 9), S("900,00"), {}},   // this year's season: the 2026 "Stag." row
        // The season of today's year only: the same days in 2027 go day by day (no rows in 2027).
        {D(1, 6, 2027), D(15, 9, 2027), S("0,00"), manca + S("15/09/2027")},
        // Not the whole season: day by day; September has no daily price.
        {D(2, 6), D(15, 9), S("910,00"), manca + S("15/09/2026")},
        // A gap at the start stays reported after priced days.
        {D(30, 5), D(2, 6), S("24,00"), manca + S("31/05/2026")},
        // Inverted period: nothing priced, no message.
        {D(10, 7), D(1, 7), S("0,00"), {}},
    };
    for (const Caso& c : casi) {
        const EsitoPrezzo e = Prezza(S("OMB"), c.dal, c.al);
        EXPECT_EQ(TestoPrezzoUnitario(e), c.prezzo) << c.dal.toString().toStdString();
        EXPECT_EQ(e.messaggio, c.messaggio) << c.dal.toString().toStdString();
    }
}

TEST_F(PrezzoRigaTest, SoloStagionaleOSoloSetteGiorni)
{
    Prezzo(S("CAB"), D(1, 6), D(15, 9), 500, S("Stag."), S("Seconda fila"));
    EsitoPrezzo e = Prezza(S("CAB"), D(2, 6), D(15, 9), S("Seconda fila"));
    EXPECT_EQ(TestoPrezzoUnitario(e), S("0,00"));
    EXPECT_EQ(e.messaggio, MessaggioPrezzoMancante + S("15/09/2026"));
    // A seasonal row without a "Stag." price of its year.
    e = Prezza(S("CAB"), D(1, 6), D(15, 9), S("Prima fila"));
    EXPECT_EQ(TestoPrezzoUnitario(e), QString());
    EXPECT_EQ(e.messaggio, MessaggioListinoIncompleto);

    Prezzo(S("CAB"), D(1, 6), D(31, 8), 70, S("7"), S("Seconda fila"));
    e = Prezza(S("CAB"), D(1, 7), D(5, 7), S("Seconda fila"));
    EXPECT_EQ(TestoPrezzoUnitario(e), S("0,00"));
    EXPECT_EQ(e.messaggio, MessaggioPrezzoMancante + S("05/07/2026"));
}

TEST_F(PrezzoRigaTest, DuePeriodiERigheDelloStessoGiorno)
{
    // June at 10 a day, July at 20 a day.
    Prezzo(S("LET"), D(1, 6), D(30, 6), 10, S("1"), S("Prima fila"), S("Attrezzatura"));
    Prezzo(S("LET"), D(1, 7), D(31, 7), 20, S("1"), S("Seconda fila"), S("Attrezzatura"));
    // Equipment is priced whatever the sector of its rows.
    EXPECT_EQ(TestoPrezzoUnitario(Prezza(S("LET"), D(29, 6), D(2, 7), {}, S("Attrezzatura"))), S("60,00"));
    // Two rows of the same day count valid on the same day: the later row wins, every time.
    Prezzo(S("LET"), D(1, 7), D(31, 7), 30, S("1"), {}, S("Attrezzatura"));
    EXPECT_EQ(TestoPrezzoUnitario(Prezza(S("LET"), D(1, 7), D(2, 7), {}, S("Attrezzatura"))), S("60,00"));
    // Two "Stag." rows of the year: the first stored.
    Prezzo(S("OMB"), D(1, 6), D(15, 9), 950, S("stag."), S("Prima fila"));
    EXPECT_EQ(TestoPrezzoUnitario(Prezza(S("OMB"), D(1, 6), D(15, 9))), S("900,00"));
}

TEST_F(PrezzoRigaTest, SettoreDelPosto)
{
    Prezzo(S("SDR"), D(1, 6), D(31, 8), 8, S("1"), {});
    // A place without a sector takes only rows without one; a place with a
    // sector never falls back on them.
    EXPECT_EQ(TestoPrezzoUnitario(Prezza(S("SDR"), D(1, 7), D(1, 7), {})), S("8,00"));
    const EsitoPrezzo e = Prezza(S("SDR"), D(1, 7), D(1, 7), S("Prima fila"));
    EXPECT_EQ(TestoPrezzoUnitario(e), S("0,00"));
    EXPECT_FALSE(e.messaggio.isEmpty());
    // Another list number finds nothing.
    RichiestaPrezzo r;
    r.tipo = S("Articolo");
    r.codice = S("OMB");
    r.listino = S("2");
    r.settore = S("Prima fila");
    r.dal = r.al = D(1, 7);
    r.oggi = D(10, 5);
    EXPECT_EQ(TestoPrezzoUnitario(PrezzoArticolo(r)), S("0,00"));
}

TEST_F(PrezzoRigaTest, CodiceESettoreSenzaRiguardoAlleMaiuscole)
{
    // The archive compares texts without regard to letter case: the sector
    // too, although a row without one reads as empty.
    const std::pair<const char*, const char*> casi[] = {
        {"OMB", "Prima fila"}, {"omb", "Prima fila"}, {"OMB", "PRIMA FILA"}, {"Omb", "prima fila"}};
    for (const auto& [codice, settore] : casi) {
        const EsitoPrezzo e = Prezza(S(codice), D(1, 7), D(3, 7), S(settore));
        EXPECT_EQ(TestoPrezzoUnitario(e), S("36,00")) << codice << " / " << settore;
        EXPECT_TRUE(e.messaggio.isEmpty()) << codice << " / " << settore;
    }
}
