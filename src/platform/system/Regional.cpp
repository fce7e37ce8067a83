/*
 * Reads and writes regional settings by number, with Italian values as defaults. GetLocaleInfo()
 * and SetLocaleInfo() go to the current provider: the one set by SetRegionalProvider(), else a
 * store on regional.ini. That store finds the INI key and the default of a number in one table,
 * which also limits the numbers it accepts.
 */
#include "platform/system/Regional.h"

#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Ini.h"
#include "platform/system/Paths.h"

namespace sys {

namespace {

struct Item {
    int id;
    const char* key;
    const char* italian;
};

const Item items[] = {
    {locale::SShortDate, "sShortDate", "dd/MM/yyyy"},
    {locale::SDecimal, "sDecimal", ","},
    {locale::SThousand, "sThousand", "."},
    {locale::SMonDecimalSep, "sMonDecimalSep", ","},
    {locale::SMonThousandSep, "sMonThousandSep", "."},
    {locale::ICurrDigits, "iCurrDigits", "2"},
};

const Item* find(int id)
{
    // The pointer leads into the constant table, so it stays valid; null means an unknown number.
    for (const Item& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

const QString section = QStringLiteral("International");

RegionalProvider*& replaced()
{
    static RegionalProvider* provider = nullptr;
    return provider;
}

} // namespace

IniRegionalProvider::IniRegionalProvider(QString file) : file_(std::move(file)) {}

std::optional<QString> IniRegionalProvider::read(int id)
{
    const Item* item = find(id);
    if (!item)
        return std::nullopt;
    // A marker default tells "not stored" from a stored value.
    const QString missing = QStringLiteral("\x01");
    // A missing file, section or key all give the marker back. A size of 255 lets at most 254
    // characters through.
    const QString value = GetPrivateProfileString(section, QString::fromLatin1(item->key), missing, file_, 255);
    // A value stored as empty is returned empty, not replaced by the default.
    return value == missing ? QString::fromUtf8(item->italian) : value;
}

bool IniRegionalProvider::write(int id, const QString& value)
{
    const Item* item = find(id);
    // A null value would make WritePrivateProfileString() delete the key, so it is refused; an
    // empty one is stored.
    if (!item || value.isNull())
        return false;
    // The INI writer creates the file but not its folder.
    if (!MakeDir(FolderOf(file_)))
        return false;
    return WritePrivateProfileString(section, QString::fromLatin1(item->key), value, file_);
}

std::optional<QString> DefaultLocaleInfo(int id)
{
    const Item* item = find(id);
    if (!item)
        return std::nullopt;
    return QString::fromUtf8(item->italian);
}

void SetRegionalProvider(RegionalProvider* provider)
{
    replaced() = provider;
}

RegionalProvider& CurrentRegionalProvider()
{
    if (replaced())
        return *replaced();
    // The store follows the configuration folder, which tests may move.
    static IniRegionalProvider store{QString()};
    // Assigned anew at each call to the same object, so references handed out earlier follow the
    // folder too.
    store = IniRegionalProvider(ConfigFolder() + QStringLiteral("/regional.ini"));
    return store;
}

std::optional<QString> GetLocaleInfo(int id)
{
    return CurrentRegionalProvider().read(id);
}

bool SetLocaleInfo(int id, const QString& value)
{
    return CurrentRegionalProvider().write(id, value);
}

} // namespace sys
