// Catalogue look-ups, place overlaps, cash-book movements and customer codes.
#include "ArchivioProva.h"

#include "core/Anagrafiche.h"
#include "core/Catalogo.h"
#include "core/MovimentiSoldi.h"
#include "core/Sovrapposizioni.h"

using namespace core;

using Catalogo = prova::Archivio;

// Checks the core's look-ups against small sets of rows inserted by plain SQL: catalogue codes and
// counts, overlapping bookings, cash movements and the next customer code. The suite names are
// aliases of one fixture, prova::Archivio. Within a test the rows pile up, so later expectations
// depend on the inserts, updates and deletions before them and the order of the statements
// matters.
TEST_F(Catalogo, PlacesTypesAndDescriptions)
{
    sql(QStringLiteral("INSERT INTO TabellaTipologieArticoliSpiaggia (Articolo, CodiceArticolo, Tipo) VALUES "
                       "('Ombrellone', 'OMB', 'Prenotabile'), ('Passerella', 'PAS', 'Non Prenotabile'), "
                       "('Lettino', 'LET', ''), ('Gazebo', 'GAZ', 'non prenotabile'), (NULL, 'NUL', NULL)"));
    // Besides the ordinary places there is one with an empty code, which must not be counted, and
    // one with a code (XYZ) that no type describes, which must be.
    sql(QStringLiteral("INSERT INTO TabellaStrutturaSpiaggia (Numero, CodiceArticolo) VALUES "
                       "('1', 'OMB'), ('2', 'OMB'), ('1', 'PAS'), ('7', 'LET'), ('9', ''), ('3', 'XYZ')"));
    sql(QStringLiteral("INSERT INTO TabellaTipologieAttrezzatureSpiaggia (Attrezzatura, CodiceAttrezzatura, Qta) VALUES "
                       "('Sdraio', 'SDR', 10), ('Sedia', 'SED', 2.5)"));
    sql(QStringLiteral("INSERT INTO TabellaSettoriSpiaggia (Settore, CodiceSettore) VALUES ('Prima fila', 'S1')"));
    // The doubled apostrophe is SQL quoting: the stored code is P'1.
    sql(QStringLiteral("INSERT INTO TabellaTipologiePacchettiSpiaggia (CodicePacchetto, Pacchetto) VALUES "
                       "('P''1', 'Famiglia')"));

    EXPECT_TRUE(EsistePosto(QStringLiteral("OMB"), QStringLiteral("2")));
    EXPECT_FALSE(EsistePosto(QStringLiteral("OMB"), QStringLiteral("7")));  // only under another code
    EXPECT_TRUE(ArticoloPrenotabile(QStringLiteral("OMB")));
    EXPECT_FALSE(ArticoloPrenotabile(QStringLiteral("PAS")));
    EXPECT_TRUE(ArticoloPrenotabile(QStringLiteral("LET")));   // empty Tipo
    EXPECT_TRUE(ArticoloPrenotabile(QStringLiteral("GAZ")));   // other letter case
    EXPECT_TRUE(ArticoloPrenotabile(QStringLiteral("XYZ")));   // no type at all
    // Every placed item with a code whose type is bookable: OMB 1, OMB 2, LET 7, XYZ 3.
    EXPECT_EQ(ContaArticoli(QStringLiteral("Articolo"), QString()), 4);
    // PAS 1 is placed on the beach, but its type is not bookable, so asking for it by code gives 0
    // as well.
    EXPECT_EQ(ContaArticoli(QStringLiteral("Articolo"), QStringLiteral("PAS")), 0);
    EXPECT_EQ(ContaArticoli(QStringLiteral("Attrezzatura"), QString()), 12);  // 12.5 to the even neighbour
    EXPECT_EQ(ContaArticoli(QStringLiteral("Attrezzatura"), QStringLiteral("NESSUNA")), 0);
    // A package type is stored, yet this kind is not counted and gives 0.
    EXPECT_EQ(ContaArticoli(QStringLiteral("Pacchetto"), QString()), 0);
    // The second half-way sum. 10 + 2.5 = 12.5 gave 12 and 10 + 3.5 = 13.5 gives 14: rounding
    // halves up would have made the first 13, and cutting the fraction would make the second 13.
    sql(QStringLiteral("UPDATE TabellaTipologieAttrezzatureSpiaggia SET Qta = 3.5 WHERE CodiceAttrezzatura = 'SED'"));
    EXPECT_EQ(ContaArticoli(QStringLiteral("Attrezzatura"), QString()), 14);  // 13.5

    // Asked in small letters while the stored code is OMB: the look-up ignores letter case.
    EXPECT_EQ(DescrizioneArticolo(QStringLiteral("omb")), QStringLiteral("Ombrellone"));
    EXPECT_EQ(DescrizioneArticolo(QStringLiteral("NUL")), QString());  // Null description
    EXPECT_EQ(DescrizioneSettore(QStringLiteral("S1")), QStringLiteral("Prima fila"));
    EXPECT_EQ(DescrizioneAttrezzatura(QStringLiteral("SDR")), QStringLiteral("Sdraio"));
    // The look-up has to quote the code, or its apostrophe would end the SQL text early.
    EXPECT_EQ(DescrizionePacchetto(QStringLiteral("P'1")), QStringLiteral("Famiglia"));
    // An unknown code reads as an empty text, the same answer as a Null description.
    EXPECT_EQ(DescrizionePacchetto(QStringLiteral("P2")), QString());
}

using Sovrapposizioni = prova::Archivio;

TEST_F(Sovrapposizioni, OpenRowsOfOtherBookingsMeetingTheAskedDays)
{
    // Booking 1: OMB 5 from 10 to 20 July; booking 2 (closed): OMB 6 all July.
    sql(QStringLiteral("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, CodiceArticolo, Numero, "
                       "Dal, Al, Stato) VALUES (1, 'PrenotazioneArticolo', 'OMB', '5', '2024-07-10 09:30:00', "
                       "'2024-07-20 00:00:00', 'Aperto'), (2, 'PrenotazioneArticolo', 'OMB', '6', '2024-07-01 00:00:00', "
                       "'2024-07-31 00:00:00', 'Chiuso'), (3, 'Attrezzature', 'OMB', '7', '2024-07-01 00:00:00', "
                       "'2024-07-31 00:00:00', 'Aperto'), (4, 'PrenotazioneArticolo', 'O''M', '8', '2024-07-01 00:00:00', "
                       "'2024-07-01 00:00:00', 'Aperto')"));
    struct Caso {
        // The booking whose own rows are ignored, so that it does not collide with itself; 0
        // matches none of the stored bookings.
        int escluso;
        const char* codice;
        const char* numero;
        // Both days are included. A place is taken when the stored first day is not after al and
        // the stored last day is not before dal: with a stay ending on 20 July, a request from the
        // 20th meets it and one from the 21st does not.
        QDate dal, al;
        bool occupato;
    };
    const Caso casi[] = {
        {0, "OMB", "5", {2024, 7, 20}, {2024, 7, 25}, true},   // last stored day = asked first day
        {0, "OMB", "5", {2024, 7, 21}, {2024, 7, 25}, false},
        {0, "OMB", "5", {2024, 7, 1}, {2024, 7, 9}, false},    // ends the day before
        {0, "OMB", "5", {2024, 7, 1}, {2024, 7, 10}, true},    // the stored first day has a time of day
        {0, "OMB", "5", {2024, 7, 12}, {2024, 7, 14}, true},   // enclosed by the stored period
        {0, "OMB", "5", {2024, 7, 1}, {2024, 7, 31}, true},    // encloses it
        {0, "omb", "5", {2024, 7, 15}, {2024, 7, 15}, true},   // the archive ignores letter case
        {1, "OMB", "5", {2024, 7, 15}, {2024, 7, 15}, false},  // the booking itself
        {9, "OMB", "5", {2024, 7, 15}, {2024, 7, 15}, true},
        {0, "OMB", "6", {2024, 7, 15}, {2024, 7, 15}, false},  // closed booking
        {0, "OMB", "7", {2024, 7, 15}, {2024, 7, 15}, false},  // not a booked place
        {0, "LET", "5", {2024, 7, 15}, {2024, 7, 15}, false},
        {0, "O'M", "8", {2024, 7, 1}, {2024, 7, 1}, true},     // one day on one day, an apostrophe
    };
    // EXPECT lets the remaining cases run after a failure, and the streamed code, number and first
    // day tell which one failed.
    for (const auto& c : casi)
        EXPECT_EQ(PostoOccupatoNelPeriodo(c.escluso, QString::fromUtf8(c.codice), QString::fromUtf8(c.numero), c.dal, c.al),
                  c.occupato)
            << c.codice << " " << c.numero << " " << c.dal.toString().toStdString();
}

using MovimentiSoldi = prova::Archivio;

TEST_F(MovimentiSoldi, WrittenAndDeletedByOriginAndKind)
{
    const QDate d(2024, 7, 1);
    // The last two amounts are money out and then money in: 0 and 50 are stored as Uscite = 0 and
    // Ingressi = 50, as the query further down confirms.
    ASSERT_TRUE(RegistraMovimentoSoldi(5, QStringLiteral("Acconto"), QStringLiteral("Contanti"), d,
                                       QStringLiteral("Acconto prenotazione N° 1"), 0, 50));
    ASSERT_TRUE(RegistraMovimentoSoldi(5, QStringLiteral("Acconto"), QStringLiteral("Bancomat"), d, QStringLiteral("x"), 0, 20));
    ASSERT_TRUE(RegistraMovimentoSoldi(5, QStringLiteral("Ingresso"), QStringLiteral("Ingresso"), d, QStringLiteral("y"), 0, 8));
    ASSERT_TRUE(RegistraMovimentoSoldi(0, QStringLiteral("Manuale"), QStringLiteral("Spese"), d, QStringLiteral("z"), 12, 0));
    EXPECT_EQ(conta(QStringLiteral("SELECT * FROM TabellaMovimentiSoldi WHERE Ingressi = 50 AND Uscite = 0 "
                                   "AND Tipo = 'Contanti'")),
              1);
    // Origin and kind must both match. Of the four rows the two deposits of origin 5 go, while its
    // Ingresso row and the manual row of origin 0 stay.
    ASSERT_TRUE(CancellaMovimentiSoldi(5, QStringLiteral("Acconto")));
    EXPECT_EQ(conta(QStringLiteral("SELECT * FROM TabellaMovimentiSoldi")), 2);
    EXPECT_EQ(conta(QStringLiteral("SELECT * FROM TabellaMovimentiSoldi WHERE TipoMovimentoAssociato = 'Ingresso'")), 1);
    // Finding nothing to delete counts as success, so a caller need not check first whether
    // movements exist.
    ASSERT_TRUE(CancellaMovimentiSoldi(77, QStringLiteral("Acconto")));
    EXPECT_EQ(conta(QStringLiteral("SELECT * FROM TabellaMovimentiSoldi")), 2);
    // A description beyond 250 characters is refused and nothing is stored.
    EXPECT_FALSE(RegistraMovimentoSoldi(6, QStringLiteral("Acconto"), QString(), d, QString(251, QLatin1Char('d')), 0, 1));
    EXPECT_EQ(conta(QStringLiteral("SELECT * FROM TabellaMovimentiSoldi")), 2);
    // Only the refused description was reported; the deletion that matched no row left no message.
    EXPECT_EQ(registro.annullamenti.size(), 1);
}

using CodiciAnagrafica = prova::Archivio;

TEST_F(CodiciAnagrafica, NextCodeFromTheHighestLeadingNumber)
{
    EXPECT_EQ(ProssimoCodiceAnagrafica(), QStringLiteral("1"));
    // A code without a leading number does not raise the highest, so the proposal is still 1.
    sql(QStringLiteral("INSERT INTO TabellaAnagrafiche (CodiceAnagrafica) VALUES ('ABC')"));
    EXPECT_EQ(ProssimoCodiceAnagrafica(), QStringLiteral("1"));
    sql(QStringLiteral("INSERT INTO TabellaAnagrafiche (CodiceAnagrafica) VALUES ('7')"));
    EXPECT_EQ(ProssimoCodiceAnagrafica(), QStringLiteral("8"));
    // Codes are compared as numbers: 00041 counts as 41 and beats 12 and 7, giving 42 without the
    // leading zeros. Compared as text, '7' would rank above both.
    sql(QStringLiteral("INSERT INTO TabellaAnagrafiche (CodiceAnagrafica) VALUES ('00041'), ('12')"));
    EXPECT_EQ(ProssimoCodiceAnagrafica(), QStringLiteral("42"));
}

// Codes below 1 propose 1; past the largest code written exactly there is no
// proposal, never a code that reads as one already given.
TEST_F(CodiciAnagrafica, NextCodeStaysWithinTheCodesWrittenExactly)
{
    // Adding one to -5 would propose -4; the result is held at 1 or more.
    sql(QStringLiteral("INSERT INTO TabellaAnagrafiche (CodiceAnagrafica) VALUES ('-5')"));
    EXPECT_EQ(ProssimoCodiceAnagrafica(), QStringLiteral("1"));
    // The highest is now 999999999999998, and one more still has fifteen digits, so it is the last
    // code that can be proposed.
    sql(QStringLiteral("INSERT INTO TabellaAnagrafiche (CodiceAnagrafica) VALUES ('999999999999998')"));
    EXPECT_EQ(ProssimoCodiceAnagrafica(), QStringLiteral("999999999999999"));
    sql(QStringLiteral("INSERT INTO TabellaAnagrafiche (CodiceAnagrafica) VALUES ('999999999999999')"));
    // One more would need sixteen digits. The empty text means there is no proposal, and callers
    // must not take it for a code.
    EXPECT_EQ(ProssimoCodiceAnagrafica(), QString());
}
