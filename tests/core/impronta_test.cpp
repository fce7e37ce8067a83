// The fingerprint of a stored record: which differences between the record
// loaded and the record found at the save it sees.
#include "core/Impronta.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace core;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class ImprontaRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        d = db::Database::Create(dir.filePath(S("a.mdb")));
        d.CreateTable(S("T"), std::vector<db::FieldDef>{{S("Chiave"), db::FieldType::Long},
                                                        {S("A"), db::FieldType::Text, 50, true},
                                                        {S("B"), db::FieldType::Text, 50, true}});
    }
    // Empties the table and stores the rows (key, a, b); an invalid value is Null.
    void Righe(const std::vector<std::tuple<int, QVariant, QVariant>>& righe)
    {
        d.Execute(S("DELETE FROM T"));
        for (const auto& [k, a, b] : righe)
            d.Execute(S("INSERT INTO T (Chiave, A, B) VALUES (?, ?, ?)"), {k, a, b});
    }
    // The record: its header (key 1) and its child rows (key 2).
    const std::vector<LetturaImpronta> letture{
        {S("SELECT A, B FROM T WHERE Chiave = ?"), {1}},
        {S("SELECT A, B FROM T WHERE Chiave = ? ORDER BY A, B"), {2}},
    };
    QTemporaryDir dir;
    db::Database d;
};

TEST_F(ImprontaRecord, VedeOgniDifferenzaDelRecordENessunAltra)
{
    using Elenco = std::vector<std::tuple<int, QVariant, QVariant>>;
    const Elenco base{{1, S("x"), S("")}, {2, S("ab"), S("c")}};
    const struct {
        const char* nome;
        Elenco dopo;
        StatoRecord atteso;
    } casi[] = {
        {"the same rows", base, StatoRecord::Invariato},
        {"another record's row", {{1, S("x"), S("")}, {2, S("ab"), S("c")}, {3, S("z"), S("z")}}, StatoRecord::Invariato},
        {"a value", {{1, S("y"), S("")}, {2, S("ab"), S("c")}}, StatoRecord::Modificato},
        {"empty text turned Null", {{1, S("x"), QVariant()}, {2, S("ab"), S("c")}}, StatoRecord::Modificato},
        {"text moved between columns", {{1, S("x"), S("")}, {2, S("a"), S("bc")}}, StatoRecord::Modificato},
        {"a child row added", {{1, S("x"), S("")}, {2, S("ab"), S("c")}, {2, S("d"), S("")}}, StatoRecord::Modificato},
        {"the child rows gone", {{1, S("x"), S("")}}, StatoRecord::Modificato},
        {"the header gone", {{2, S("ab"), S("c")}}, StatoRecord::Cancellato},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Righe(base);
        const Impronta caricata = Impronta::Prendi(d, letture);
        EXPECT_TRUE(caricata.RecordPresente());
        Righe(c.dopo);
        EXPECT_EQ(ConfrontaImpronta(d, caricata, letture), c.atteso);
    }
    // None taken (a record not stored yet): nothing to compare.
    EXPECT_EQ(ConfrontaImpronta(d, Impronta{}, letture), StatoRecord::Invariato);
}

// A list's fingerprints kept in their compact form and digested when asked
// for are the very ones each record's own reading gives, for values of every
// storage (Null, whole numbers of any size and sign, reals, empty, accented
// and long texts, binary values), for several readings of a record and for a
// record not stored; keeping the first n drops the rest and the record in
// course, and the next records still match.
TEST(ImpronteElenco, SonoLeImpronteDiOgniRecordComeLaSuaLettura)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    db::Database d = db::Database::Create(dir.filePath(S("v.mdb")));
    d.Execute(S("CREATE TABLE V (Chiave INTEGER, Ordine INTEGER, X, Y)"));
    const QString lungo = QString(300, QChar(u'è'));
    d.Execute(S("INSERT INTO V VALUES (1, 1, NULL, 0), (1, 2, -1, 9223372036854775807), "
                "(1, 3, -9223372036854775808, 1099511627776), (2, 1, 0.5, -0.0), (2, 2, 1e300, ''), "
                "(2, 3, 'àèì €', ?), (3, 1, x'00ff', x'41424344'), (4, 1, 127, 128), (4, 2, 16383, 16384), "
                // The texts of record 2 again, and bytes stored once as binary, once as text.
                "(6, 1, x'41424344', 'ABCD'), (6, 2, 'àèì €', ?), (6, 3, 'àèì €', 'àèì €')"),
              {lungo, lungo});
    const auto letture = [](int chiave) {
        return std::vector<LetturaImpronta>{
            {S("SELECT X, Y FROM V WHERE Chiave = ? AND Ordine = 1"), {chiave}},
            {S("SELECT Ordine, X, Y FROM V WHERE Chiave = ? AND Ordine > 1 ORDER BY Ordine"), {chiave}},
        };
    };
    // Records 1 to 4, 5 (not stored) and 6, read into the list row by row,
    // half of them from the row itself and half from its values read once.
    const std::vector<int> chiavi{1, 2, 3, 4, 5, 6};
    ImpronteRighe elenco;
    const auto aggiungi = [&](int chiave) {
        for (const LetturaImpronta& l : letture(chiave)) {
            elenco.Lettura();
            d.ForEachRow(l.sql, l.parametri, [&](const db::Row& r) {
                if (chiave % 2) {
                    elenco.Riga(r);
                    return;
                }
                std::vector<ValoreRiga> v;
                for (int c = 0; c < r.FieldCount(); ++c)
                    v.push_back(ValoreRiga::Leggi(r, c));
                elenco.Riga(v.data(), int(v.size()));
            });
        }
        elenco.Chiudi();
    };
    for (int k : chiavi)
        aggiungi(k);
    ASSERT_EQ(elenco.size(), chiavi.size());
    for (size_t i = 0; i < chiavi.size(); ++i) {
        SCOPED_TRACE(chiavi[i]);
        const Impronta propria = Impronta::Prendi(d, letture(chiavi[i]));
        EXPECT_EQ(elenco[i], propria);
        EXPECT_EQ(elenco[i].RecordPresente(), chiavi[i] != 5);
        EXPECT_EQ(Impronta::DaTesto(elenco[i].Testo()), propria);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(elenco[i], elenco[j]);
    }
    EXPECT_FALSE(elenco[chiavi.size()].Presa());

    // The first two kept; a record begun and not closed is dropped too.
    elenco.Lettura();
    elenco.Riduci(2);
    ASSERT_EQ(elenco.size(), 2u);
    aggiungi(4);
    aggiungi(6);
    ASSERT_EQ(elenco.size(), 4u);
    EXPECT_EQ(elenco[0], Impronta::Prendi(d, letture(1)));
    EXPECT_EQ(elenco[1], Impronta::Prendi(d, letture(2)));
    EXPECT_EQ(elenco[2], Impronta::Prendi(d, letture(4)));
    EXPECT_EQ(elenco[3], Impronta::Prendi(d, letture(6)));
    elenco.Riduci(0);
    EXPECT_TRUE(elenco.empty());
}

}  // namespace
