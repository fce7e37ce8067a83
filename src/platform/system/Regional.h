#pragma once
// The regional settings the program checks at start-up, read and written by
// their locale identifiers.
//
// Linux has no writable system-wide store of these values, so they live in the
// program's own per-user store: the INI file ConfigFolder() + "/regional.ini",
// section "International", one key per value (the names Windows keeps them
// under). A value never stored reads as the Italian setting the program is
// built for, so an untouched installation passes the start-up check. The
// program's own formatting does not depend on these values.

#include <QString>

#include <optional>

namespace sys {

// Locale information identifiers.
namespace locale {
constexpr int SDecimal = 0x0E;          // decimal separator, ","
constexpr int SThousand = 0x0F;         // digit grouping symbol, "."
constexpr int SMonDecimalSep = 0x16;    // currency decimal separator, ","
constexpr int SMonThousandSep = 0x17;   // currency digit grouping symbol, "."
constexpr int ICurrDigits = 0x19;       // currency decimal digits, "2"
constexpr int SShortDate = 0x1F;        // short date format, "dd/MM/yyyy"
}

// Where the values are kept; tests put a fake in its place.
class RegionalProvider {
public:
    virtual ~RegionalProvider() = default;
    // The value, or nothing when the item cannot be read.
    virtual std::optional<QString> read(int id) = 0;
    // False when the item cannot be written.
    virtual bool write(int id, const QString& value) = 0;
};

// The per-user INI store described above, on any file.
class IniRegionalProvider : public RegionalProvider {
public:
    explicit IniRegionalProvider(QString file);
    std::optional<QString> read(int id) override;
    bool write(int id, const QString& value) override;
    const QString& file() const { return file_; }

private:
    QString file_;
};

// The value that reads back when nothing is stored; nothing for an
// identifier the store does not keep.
std::optional<QString> DefaultLocaleInfo(int id);

// Through the current provider. Identifiers other than the six above fail.
std::optional<QString> GetLocaleInfo(int id);
bool SetLocaleInfo(int id, const QString& value);

// Replaces the provider (not owned); nullptr restores the per-user store.
void SetRegionalProvider(RegionalProvider* provider);
RegionalProvider& CurrentRegionalProvider();

} // namespace sys
