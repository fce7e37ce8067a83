// Numbering per calendar year and numbering group.
#include "documents/model/Numerazione.h"

#include "core/Archivio.h"
#include "documents/ProvaDocumenti.h"

using namespace documents;
using prova::S;

namespace {

class Numerazione : public prova::ArchivioDocumenti {};

const QDate Giugno2018(2018, 6, 1);

}  // namespace

TEST_F(Numerazione, EveryTypeIsASeriesOfItsOwnWithoutGroups)
{
    for (int n = 1; n <= 40; n += 13)
        Documento(S("Fattura"), QDate(2018, 3, 1), n);
    EXPECT_EQ(DammiUltimoNumeroDoc(S("Fattura"), Giugno2018), 40);
    EXPECT_EQ(DammiUltimoNumeroDoc(S("Ricevuta"), Giugno2018), 0);
    EXPECT_EQ(ControllaNumeroInGruppo(S("Ricevuta"), Giugno2018, 40), QString());
    // gaps are not filled; case and trailing blanks do not count
    Documento(S("Ricevuta"), QDate(2018, 1, 2), 1);
    Documento(S("ricevuta "), QDate(2018, 1, 3), 2);
    Documento(S("Ricevuta"), QDate(2018, 1, 4), 5);
    EXPECT_EQ(DammiUltimoNumeroDoc(S("RICEVUTA"), Giugno2018), 5);
}

TEST_F(Numerazione, TheYearEndSeparatesSeries)
{
    Documento(S("Fattura"), QDate(2018, 12, 31), 12);
    Documento(S("Fattura"), QDate(2017, 12, 30), 99);
    EXPECT_EQ(DammiUltimoNumeroDoc(S("Fattura"), QDate(2018, 1, 1)), 12);
    EXPECT_EQ(DammiUltimoNumeroDoc(S("Fattura"), QDate(2019, 1, 1)), 0);
    EXPECT_EQ(DammiUltimoNumeroDoc(S("Fattura"), QDate(2017, 12, 31)), 99);
    EXPECT_EQ(ControllaNumeriDoppiDocE(S("Fattura"), QDate(2018, 1, 5), 12), S("31/12/2018"));
    EXPECT_EQ(ControllaNumeriDoppiDocE(S("Fattura"), QDate(2019, 1, 5), 12), QString());
}

TEST_F(Numerazione, AGroupSharesOneSeriesAndReportsTheClash)
{
    Gruppo(S("Fattura"), S("FT"));
    Gruppo(S("Fattura Differita"), S("FT"));
    for (int n = 1; n <= 7; ++n)
        Documento(S("Fattura"), QDate(2018, 2, n), n);
    Documento(S("Fattura Differita"), QDate(2018, 3, 9), 8);
    EXPECT_EQ(DammiUltimoNumeroDoc(S("Fattura"), Giugno2018), 8);
    EXPECT_EQ(DammiUltimoNumeroDoc(S("Fattura Differita"), Giugno2018), 8);
    EXPECT_EQ(DammiTipoDocDaNumero(S("Fattura"), Giugno2018, 8), S("Fattura Differita"));
    EXPECT_EQ(DammiDataDocDaNumero(S("Fattura"), 8, Giugno2018), QDate(2018, 3, 9));
    EXPECT_EQ(DammiTipoDocDaNumero(S("Fattura"), Giugno2018, 3), S("Fattura"));
    EXPECT_EQ(DammiDataDocDaNumero(S("Fattura"), 3, Giugno2018), QDate(2018, 2, 3));
    // a number nobody has: the given type and date
    EXPECT_EQ(DammiTipoDocDaNumero(S("Fattura"), Giugno2018, 30), S("Fattura"));
    EXPECT_EQ(DammiDataDocDaNumero(S("Fattura"), 30, Giugno2018), Giugno2018);
    EXPECT_EQ(ControllaNumeroInGruppo(S("Fattura"), Giugno2018, 8),
              S(" Esiste già il documento Fattura Differita con data 09/03/2018 e con numero 8 ") + QChar(13) +
                  S(" (questi documenti sono stati configurati per seguire la stessa numerazione)"));
    EXPECT_EQ(ControllaNumeroInGruppo(S("Fattura"), Giugno2018, 5), QString());  // its own documents are not a clash
    EXPECT_EQ(ControllaNumeroInGruppo(S("Fattura"), QDate(2019, 1, 1), 8), QString());
}

TEST_F(Numerazione, AnEmptyGroupAndATypeListedTwice)
{
    Gruppo(S("Preventivo"), S(""));
    Documento(S("Preventivo"), QDate(2018, 5, 1), 4);
    EXPECT_EQ(DammiUltimoNumeroDoc(S("Preventivo"), Giugno2018), 4);  // a series of its own, not always 0
    Gruppo(S("Bolla"), S("A"));
    Gruppo(S("Bolla"), S("B"));
    Gruppo(S("Ordine"), S("B"));
    Documento(S("Ordine"), QDate(2018, 5, 1), 20);
    EXPECT_EQ(DammiUltimoNumeroDoc(S("Bolla"), Giugno2018), 0);  // group of its first row
}

// The next number of a series on spellings that only differ by case or by
// blanks after the type, next to types that merely start alike, across year
// ends and in a group whose rows carry blanks and case of their own; the
// same numbers through a connection of its own and through the main
// window's read-only connection, which also sees what is stored later.
TEST_F(Numerazione, TheSeriesFollowsTheArchiveTextRuleOnEveryConnection)
{
    Documento(S("Fattura"), QDate(2018, 1, 1), 3);
    Documento(S("FATTURA  "), QDate(2018, 12, 31), 9);
    Documento(S("fattura "), QDate(2019, 1, 1), 4);
    Documento(S("Fattura Differita"), QDate(2018, 6, 1), 50);
    Documento(S("Fattura!"), QDate(2018, 6, 2), 60);
    Documento(S("Fatturaz"), QDate(2018, 6, 3), 70);
    Documento(S("Fattur"), QDate(2018, 6, 4), 80);
    Documento(S(" Fattura"), QDate(2018, 6, 5), 90);
    Documento(S("Bolla"), QDate(2017, 12, 31), 7);
    Documento(S("bolla  "), QDate(2018, 1, 1), 2);
    Gruppo(S("Ricevuta"), S("R "));
    Gruppo(S("Ricevuta Fiscale "), S("r"));
    Documento(S("ricevuta fiscale"), QDate(2018, 3, 1), 11);
    Documento(S("Ricevuta"), QDate(2018, 4, 1), 5);

    struct Caso {
        const char* tipo;
        QDate data;
        int ultimo;
    };
    const Caso casi[] = {
        {"Fattura", QDate(2018, 6, 1), 9},
        {"fattura   ", QDate(2018, 2, 1), 9},
        {"FATTURA", QDate(2019, 12, 31), 4},
        {"Fattura", QDate(2017, 6, 1), 0},
        {"Fattura Differita", QDate(2018, 1, 1), 50},
        {"Fattura!", QDate(2018, 1, 1), 60},
        {"Fattur", QDate(2018, 1, 1), 80},
        {" Fattura", QDate(2018, 1, 1), 90},
        {"Bolla", QDate(2017, 12, 31), 7},
        {"BOLLA", QDate(2018, 1, 1), 2},
        {"Ricevuta", QDate(2018, 9, 1), 11},
        {"ricevuta fiscale  ", QDate(2018, 9, 1), 11},
        {"Ricevuta", QDate(2019, 1, 1), 0},
        {"", QDate(2018, 1, 1), 0},
    };
    for (bool tenuta : {false, true}) {
        if (tenuta)
            core::ApriConnessioneArchivio();
        for (const Caso& c : casi)
            EXPECT_EQ(DammiUltimoNumeroDoc(QString::fromUtf8(c.tipo), c.data), c.ultimo)
                << "'" << c.tipo << "' " << c.data.toString(Qt::ISODate).toStdString() << (tenuta ? " (held)" : "");
    }
    Documento(S("Fattura "), QDate(2018, 7, 1), 10);
    EXPECT_EQ(DammiUltimoNumeroDoc(S("Fattura"), QDate(2018, 1, 1)), 10);
    EXPECT_TRUE(core::ConnessioneArchivio().IsOpen());
    core::ChiudiConnessioneArchivio();
}
