// Regional values in the program's per-user store, and a store that refuses.
#include "TempHome.h"

#include "platform/system/Regional.h"

#include <map>

using namespace sys;

namespace {

// Tests reading and writing regional values by id, first over a file in the temporary home, then
// through a replacement provider. GetLocaleInfo and SetLocaleInfo go to the provider installed by
// SetRegionalProvider, and null brings back the default one. The default provider answers known
// ids never written with Italian values, while an unknown id gives no value. The order of this
// array matters: the first test pairs it by position with its expected values.
const int allIds[] = {locale::SShortDate, locale::SDecimal, locale::SThousand,
                      locale::SMonDecimalSep, locale::SMonThousandSep, locale::ICurrDigits};

// A store that keeps values in memory and refuses to write one item.
struct RefusingStore : RegionalProvider {
    // No test writes id -1, so nothing is refused until a test sets this.
    int refused = -1;
    std::map<int, QString> values;
    std::optional<QString> read(int id) override
    {
        auto it = values.find(id);
        return it == values.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    bool write(int id, const QString& value) override
    {
        if (id == refused)
            return false;
        values[id] = value;
        return true;
    }
};

} // namespace

TEST(Regional, UntouchedStoreReadsTheItalianValues)
{
    TempHome home;
    const char* expected[] = {"dd/MM/yyyy", ",", ".", ",", ".", "2"};
    for (size_t i = 0; i < std::size(allIds); ++i)
        EXPECT_EQ(GetLocaleInfo(allIds[i]), QString(expected[i])) << allIds[i];
    EXPECT_EQ(GetLocaleInfo(0x1234), std::nullopt);
    EXPECT_FALSE(SetLocaleInfo(0x1234, "x"));
    // Neither reading defaults nor the refused write may create the folder.
    EXPECT_FALSE(QFileInfo::exists(ConfigFolder()));
}

TEST(Regional, WrittenValuesReadBackFromThePerUserFile)
{
    TempHome home;
    ASSERT_TRUE(SetLocaleInfo(locale::ICurrDigits, "0"));
    ASSERT_TRUE(SetLocaleInfo(locale::SShortDate, "dd/MM/yy"));
    EXPECT_EQ(GetLocaleInfo(locale::ICurrDigits), QString("0"));
    EXPECT_EQ(GetLocaleInfo(locale::SShortDate), QString("dd/MM/yy"));
    EXPECT_EQ(GetLocaleInfo(locale::SDecimal), QString(","));
    // The whole file is compared, so CRLF line ends count, and the default just read for SDecimal
    // must not have been stored as a third item.
    EXPECT_EQ(readBytes(home.path(".config/Ondaris/regional.ini")),
              "[International]\r\niCurrDigits=0\r\nsShortDate=dd/MM/yy\r\n");

    // A store that cannot be written: its folder is taken by a file.
    IniRegionalProvider blocked(home.path("occupato/regional.ini"));
    writeBytes(home.path("occupato"), "x");
    EXPECT_FALSE(blocked.write(locale::SDecimal, ","));
    // The failed write doesn't spoil reading: the default still comes back.
    EXPECT_EQ(blocked.read(locale::SDecimal), QString(","));
}

TEST(Regional, ProviderCanBeReplaced)
{
    RefusingStore store;
    store.refused = locale::SThousand;
    SetRegionalProvider(&store);
    EXPECT_EQ(GetLocaleInfo(locale::SDecimal), std::nullopt);   // a failed read
    EXPECT_TRUE(SetLocaleInfo(locale::SDecimal, ","));
    EXPECT_EQ(GetLocaleInfo(locale::SDecimal), QString(","));
    EXPECT_FALSE(SetLocaleInfo(locale::SThousand, "."));
    // The store is a local object, so it is uninstalled before it goes out of scope.
    SetRegionalProvider(nullptr);

    TempHome home;
    // The store refused this item and would give no value, so "." shows that the default provider
    // is back.
    EXPECT_EQ(GetLocaleInfo(locale::SThousand), QString("."));
}
