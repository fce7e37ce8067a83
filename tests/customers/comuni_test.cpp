// The municipality look-up on the shipped ArchivioCodici.mdb.
#include "customers/Comuni.h"
#include "platform/db/Database.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace customers;

namespace {

// Checks CercaComuni against the archive file itself, so the expected names, postcodes and counts
// hold for its present content and change with it. A look-up takes the path, the column to search
// and the text, and returns the matching rows, or an empty vector. ConfermaInMaiuscolo, tested
// last, works on its two texts alone.
QString Archivio() { return QDir(qEnvironmentVariable("ONDARIS_BIN_DIR")).filePath(QStringLiteral("ArchivioCodici.mdb")); }
QString S(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TEST(Comuni, ShippedArchiveHoldsEveryMunicipality)
{
    // Whatever the variable's name suggests, the search covers the province MI only.
    const auto lombardia = CercaComuni(Archivio(), ChiaveComune::Provincia, S("MI"));
    EXPECT_GT(lombardia.size(), 100u);
    // A province look-up lists its towns in name order.
    EXPECT_TRUE(std::is_sorted(lombardia.begin(), lombardia.end(), [](const Comune& a, const Comune& b) {
        // The comparison is strict, as is_sorted requires, so two equal names pass in either
        // order.
        return a.comune.compare(b.comune, Qt::CaseInsensitive) < 0;
    }));
    db::Database d = db::Database::Open(Archivio(), db::OpenMode::ReadOnly);
    db::Recordset rs = d.OpenRecordset(S("SELECT Count(*), Count(DISTINCT Provincia) FROM TabellaCodiciComuni"));
    // Exact figures: a single row lost or added in the archive fails here.
    EXPECT_EQ(rs.Fields(0).toInt(), 7904);
    EXPECT_EQ(rs.Fields(1).toInt(), 107);
}

TEST(Comuni, LookUpByPostcodeByNameAndByProvinceMatchesTheWholeText)
{
    EXPECT_EQ(CercaComuni(Archivio(), ChiaveComune::Cap, S("47921")),
              (std::vector<Comune>{{S("Rimini"), S("47921"), S("RN")}}));
    // Letter case is ignored in the search, and the result carries the stored spelling.
    EXPECT_EQ(CercaComuni(Archivio(), ChiaveComune::Citta, S("milano")),
              (std::vector<Comune>{{S("Milano"), S("20100"), S("MI")}}));
    EXPECT_EQ(CercaComuni(Archivio(), ChiaveComune::Citta, S("Forlì")).front().provincia, S("FC"));
    EXPECT_EQ(CercaComuni(Archivio(), ChiaveComune::Citta, S("Reggio nell'Emilia")).front().cap, S("42100"));
    // A name of two municipalities gives both, one per province.
    const auto castro = CercaComuni(Archivio(), ChiaveComune::Citta, S("Castro"));
    ASSERT_EQ(castro.size(), 2u);
    EXPECT_NE(castro[0].provincia, castro[1].provincia);
    // A postcode shared by several towns lists them all.
    EXPECT_GT(CercaComuni(Archivio(), ChiaveComune::Cap, S("38010")).size(), 1u);
    // A beginning finds nothing.
    EXPECT_TRUE(CercaComuni(Archivio(), ChiaveComune::Citta, S("Rimin")).empty());
    EXPECT_TRUE(CercaComuni(Archivio(), ChiaveComune::Cap, S("4792")).empty());
}

TEST(Comuni, CapitalsFollowTheAddressOrTheFirstName)
{
    EXPECT_TRUE(ConfermaInMaiuscolo(S("VIA ROMA 1"), S("Mario")));
    // A given address decides alone: the first name in capitals does not count.
    EXPECT_FALSE(ConfermaInMaiuscolo(S("Via Roma 1"), S("MARIO")));
    EXPECT_TRUE(ConfermaInMaiuscolo(QString(), S("MARIO")));
    // With neither text to go by, capitals are the default.
    EXPECT_TRUE(ConfermaInMaiuscolo(QString(), QString()));
    EXPECT_FALSE(ConfermaInMaiuscolo(QString(), S("Mario")));
}
