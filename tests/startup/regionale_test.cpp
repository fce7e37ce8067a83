// The regional settings check on a store that records what is written.
#include "startup/ControlloParametri.h"
#include "support/ui_dialogs.h"

#include "platform/system/Regional.h"

#include <map>
#include <vector>

using namespace sys::locale;

namespace {

// Handed to Answer together with the scripted reply, so the test also names the question that the
// reply belongs to.
const QString Domanda = QStringLiteral(
    "\rSono state riscontrate delle impostazioni di Windows Errate (relative alla data e/o alla valuta) \r"
    "Queste impostazioni impediscono il corretto funzionamento del programma. MODIFICARLE? \r\r");

// Stands in for the system settings: reads come from a map and writes are logged, so a test can
// set up a difference and then look at both the resulting values and the order of the attempts.
struct Archivio : sys::RegionalProvider {
    // These six values are what the check accepts as right. SettingsAlreadyRightAskNothing depends
    // on that, and the other tests change one entry to create a difference.
    std::map<int, QString> valori{{SShortDate, "dd/MM/yyyy"}, {SDecimal, ","},      {SThousand, "."},
                                  {SMonDecimalSep, ","},      {SMonThousandSep, "."}, {ICurrDigits, "2"}};
    // Ids listed here give nullopt on read, which is how a test imitates a setting that the system
    // fails to deliver.
    std::vector<int> illeggibili;
    // Id whose write is refused; the initial -1 refuses none of the six.
    int rifiutato = -1;
    std::vector<std::pair<int, QString>> scritture;
    std::optional<QString> read(int id) override
    {
        if (std::find(illeggibili.begin(), illeggibili.end(), id) != illeggibili.end())
            return std::nullopt;
        // at() throws for an id outside the map, so a check that began to read a seventh setting
        // would show up here instead of passing unnoticed.
        return valori.at(id);
    }
    bool write(int id, const QString& v) override
    {
        // Logged before the refusal is decided, so a refused write counts as an attempt. The sizes
        // expected in AWriteThatFailsStopsWithItsWarning include it.
        scritture.emplace_back(id, v);
        if (id == rifiutato)
            return false;
        valori[id] = v;
        return true;
    }
};

class Regionale : public ::testing::Test {
protected:
    // The provider is a plain pointer to a member of the fixture, so TearDown must take it back
    // before the store is destroyed.
    void SetUp() override { sys::SetRegionalProvider(&store); }
    void TearDown() override { sys::SetRegionalProvider(nullptr); }
    Archivio store;
    TestDialogs dialoghi;
};

std::vector<int> Ordine(const Archivio& a)
{
    std::vector<int> out;
    for (const auto& s : a.scritture)
        out.push_back(s.first);
    return out;
}

const std::vector<int> TuttiInOrdine = {SShortDate, SDecimal, SThousand, SMonDecimalSep, SMonThousandSep, ICurrDigits};

}  // namespace

TEST_F(Regionale, SettingsAlreadyRightAskNothing)
{
    startup::ControllaImpostazioniInternazionali();
    EXPECT_TRUE(dialoghi.Requests().empty());
    EXPECT_TRUE(store.scritture.empty());
}

TEST_F(Regionale, OneDifferenceAndYesWritesAllSixInOrder)
{
    // Only the last of the six differs, yet a Yes rewrites the whole set, not just the wrong
    // entry.
    store.valori[ICurrDigits] = "0";
    dialoghi.Answer(ui::vbYes, Domanda);
    startup::ControllaImpostazioniInternazionali();
    EXPECT_EQ(dialoghi.Last().style, ui::vbYesNo + ui::vbCritical);
    EXPECT_EQ(Ordine(store), TuttiInOrdine);
    EXPECT_EQ(store.valori[ICurrDigits], QStringLiteral("2"));
    EXPECT_EQ(store.scritture.front().second, QStringLiteral("dd/MM/yyyy"));
}

TEST_F(Regionale, NoChangesNothingAndEveryCheckAsksAgain)
{
    store.valori[SShortDate] = "dd/MM/yy";  // a two-digit year differs
    // Two replies for two checks: a No is not remembered, and the second call asks again.
    dialoghi.Answer(ui::vbNo, Domanda).Answer(ui::vbNo, Domanda);
    startup::ControllaImpostazioniInternazionali();
    startup::ControllaImpostazioniInternazionali();
    EXPECT_TRUE(store.scritture.empty());
}

TEST_F(Regionale, AWriteThatFailsStopsWithItsWarning)
{
    const QString coda = QStringLiteral(
        "\rE' possibile effettuare la modifica manualmente dal pannello di controllo di Windows alla voce "
        "'Opzioni internazionali e della lingua' ");
    struct Caso {
        int rifiutato;
        const char* avviso;
        // Number of attempts up to and including the refused one, that is its place in
        // TuttiInOrdine: SMonDecimalSep is fourth, so 4.
        size_t scritte;
    } casi[] = {
        {SShortDate, "Non è stato possibile impostare correttamente il formato della data breve in 'gg/MM/aaaa'", 1},
        {SMonDecimalSep,
         "Non è stato possibile impostare correttamente il simbolo separatore decimale della valuta in ',' ", 4},
        {ICurrDigits, "Non è stato possibile impostare correttamente il numero dei cecimali valuta a 2", 6},
    };
    for (const auto& c : casi) {
        store.scritture.clear();
        // The difference has to be made anew for each case. The second case writes "," to SDecimal
        // before it is refused at the fourth step; without this line the third would find all six
        // right and ask nothing.
        store.valori[SDecimal] = ".";
        store.rifiutato = c.rifiutato;
        dialoghi.Answer(ui::vbYes, Domanda).Answer(ui::vbOK, QString::fromUtf8(c.avviso) + coda);
        startup::ControllaImpostazioniInternazionali();
        EXPECT_EQ(dialoghi.Last().icon, ui::vbExclamation);
        ASSERT_EQ(store.scritture.size(), c.scritte);
        EXPECT_EQ(store.scritture.back().first, c.rifiutato);
    }
    // Refused on the date format: the separators stay as they were.
    store = Archivio();
    store.valori[SDecimal] = ".";
    store.rifiutato = SShortDate;
    dialoghi.Answer(ui::vbYes).Answer(ui::vbOK);
    startup::ControllaImpostazioniInternazionali();
    EXPECT_EQ(store.valori[SDecimal], QStringLiteral("."));
}

TEST_F(Regionale, AnItemThatCannotBeReadSuppressesTheQuestion)
{
    store.valori[SDecimal] = ".";
    // SDecimal differs and would normally raise the question, but one unreadable item is enough to
    // hold it back. The failure is reported through ErroreLetturaImpostazioni, while reading a
    // single good item still works.
    store.illeggibili = {SThousand};
    startup::ControllaImpostazioniInternazionali();
    EXPECT_TRUE(startup::ErroreLetturaImpostazioni());
    EXPECT_TRUE(dialoghi.Requests().empty());
    EXPECT_TRUE(store.scritture.empty());
    EXPECT_EQ(startup::LeggiImpostazioneInternazionale(SDecimal), QStringLiteral("."));
}
