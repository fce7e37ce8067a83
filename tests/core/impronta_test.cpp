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

}  // namespace
