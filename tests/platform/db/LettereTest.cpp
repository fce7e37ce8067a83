// Texts compared without regard to the case of every Latin letter and names
// in the order an Italian reads them: the search keys, the collation
// ONDARIS_NOCASE, LIKE, the prefix bounds, the key columns the connection's own
// triggers keep, and an archive any SQLite connection can check and edit.
#include "DbFixture.h"

#include <QFile>

#include <sqlite3.h>

#include <array>
#include <cstring>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

// Each test starts from thirteen names written without their key, so every NomeChiave the tests
// read was filled in by the connection and not by the fixture.
class Lettere : public DbTest {
protected:
    void SetUp() override
    {
        // The declaration takes no database, so it is state of the whole process. It is made
        // before the base class prepares d and before the table it names exists.
        db::declareSearchKeys({{S("Nomi"), S("Nome"), S("NomeChiave")}});
        DbTest::SetUp();
        using db::FieldType;
        d.CreateTable(S("Nomi"), {fieldDef(S("Indice"), FieldType::AutoLong), fieldDef(S("Nome"), FieldType::Text, 100),
                                  fieldDef(S("NomeChiave"), FieldType::Memo)});
        d.AppendIndex(S("Nomi"), indexDef(S("NomeChiave_ind"), S("NomeChiave"), false, false));
        // The order of this list matters: the expected lists of nomi() and iniziaPer() follow it
        // through Indice.
        for (const char* n : {"NICOLÒ ROSSI", "Nicola Bianchi", "Èlite Srl", "elite bar", "Città Alta", "CITTÀ BASSA",
                              "citta nuova", "ÜNAL Kaya", "Ünal Demir", "unal", "ŁUKASZ", "Zeta", "ÿ fine"})
            d.Execute(S("INSERT INTO Nomi (Nome) VALUES (?)"), {S(n)});
    }
    void TearDown() override
    {
        DbTest::TearDown();
        // An empty list withdraws the declaration, so that later tests in the same process do not
        // inherit the keys of Nomi.
        db::declareSearchKeys({});
    }

    // The condition is pasted into the SQL, so it must be SQL text with a ? for each value in p.
    // Ordering by Indice gives the rows as they were inserted, which keeps the expected lists
    // independent of any collation.
    QStringList nomi(const QString& where, const db::Params& p)
    {
        QStringList out;
        db::Recordset rs = d.OpenRecordset(S("SELECT Nome FROM Nomi WHERE ") + where + S(" ORDER BY Indice"), p);
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString();
        return out;
    }

    // A prefix search is a range on the key column: "NICOL" becomes from "nicol" and before
    // "nicom", which takes in "nicolo rossi" and "nicola bianchi". A null upper bound, as for an
    // empty text, means the range is open above, so the second condition and its parameter are
    // added together or not at all.
    QStringList iniziaPer(const QString& testo)
    {
        const db::PrefixBounds b = db::prefixBounds(testo);
        QString where = S("NomeChiave >= ?");
        db::Params p{b.from};
        if (!b.before.isNull()) {
            where += S(" AND NomeChiave < ?");
            p << b.before;
        }
        return nomi(where, p);
    }

    // The plan of a query with text parameters, from the engine itself.
    QString piano(const QString& sql, const QStringList& p)
    {
        QStringList righe;
        sqlite3_stmt* s = nullptr;
        // The statement is prepared on the layer's own handle, since a raw one would not know
        // ONDARIS_NOCASE. If preparing fails, s stays null, the stepping ends at once and the plan
        // comes back empty.
        const QByteArray q = (S("EXPLAIN QUERY PLAN ") + sql).toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(d.handle(), q.constData(), -1, &s, nullptr), SQLITE_OK);
        for (int i = 0; i < p.size(); ++i) {
            const QByteArray v = p[i].toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because v is destroyed at the end of
            // each turn while the statement is stepped only later.
            sqlite3_bind_text(s, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        // Column 3 of EXPLAIN QUERY PLAN is the readable detail, such as the index used; the
        // columns before it are numbers.
        while (sqlite3_step(s) == SQLITE_ROW)
            righe << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
        sqlite3_finalize(s);
        return righe.join(S(" | "));
    }
};

}  // namespace

TEST_F(Lettere, TheKeySpellsEveryLetterPlain)
{
    // One letter may give two, so a key can be longer than its text: "ÆRØ" has three letters and
    // its key "aero" four. Signs such as % and _ pass through unchanged.
    const std::pair<const char*, const char*> casi[] = {
        {"Èlite", "elite"},  {"ÜNAL", "unal"},    {"Łukasz", "lukasz"}, {"ÆRØ", "aero"},
        {"Straße", "strasse"}, {"Œuvre", "oeuvre"}, {"Þór", "thor"},     {"Đurić", "duric"},
        {"Ĳssel", "ijssel"}, {"ÿ", "y"},           {"Ñandú", "nandu"},   {"İzmir", "izmir"},
        {"ROSSI NICOLÒ", "rossi nicolo"},          {"50% A_b", "50% a_b"}, {"", ""},
    };
    for (const auto& [testo, chiave] : casi)
        EXPECT_EQ(db::searchKey(S(testo)), S(chiave)) << testo;
    // A letter typed with a combining accent is the same letter.
    EXPECT_EQ(db::searchKey(S("Cafe") + QChar(0x301)), S("cafe"));
    // The SQL function gives the same keys; Null stays Null.
    db::Recordset rs = d.OpenRecordset(S("SELECT ondaris_chiave(?) AS k, ondaris_chiave(NULL) AS n"), {S("Œuvre Ü")});
    EXPECT_EQ(rs.Fields(0).toString(), S("oeuvre u"));
    EXPECT_TRUE(db::isNull(rs.Fields(1)));
}

// Above U+0250 a character's key is its decomposition by compatibility
// without its nonspacing marks, in small letters: every character of the
// plane checked against Qt's own normalisation.
TEST(ChiaviRicerca, EveryCompatibilityLetterIsSpeltOutAsItsPlainLetters)
{
    // ɨ and ẞ have no decomposition: spelt by hand.
    const auto aMano = [](char32_t c) { return c == 0x268 ? S("i") : c == 0x1E9E ? S("ss") : QString(); };
    // The expected key is built apart from searchKey for U+0250 and above. For U+FB01 the
    // decomposition is "f" and "i", each below U+0250, so the key is "fi". A null answer from
    // aMano means "not in the hand list", which differs from an empty key: a lone nonspacing mark
    // rightly yields nothing.
    const auto attesa = [&](char32_t c) {
        if (!aMano(c).isNull())
            return aMano(c);
        const QString d = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
        QString k;
        for (const uint x : d.toUcs4()) {
            if (QChar::category(x) == QChar::Mark_NonSpacing)
                continue;
            // The hand list is asked again for each decomposed character, because a compatibility
            // form can lead to ɨ, which decomposes no further.
            if (!aMano(x).isNull())
                k += aMano(x);
            else if (x < 0x250)
                k += db::searchKey(QString::fromUcs4(reinterpret_cast<const char32_t*>(&x), 1));
            else
                k += QString::fromUcs4(std::array<char32_t, 1>{char32_t(QChar::toCaseFolded(x))}.data(), 1);
        }
        return k;
    };
    // Every mismatch is counted but only the first twenty are printed, so a wrong table does not
    // flood the output; the check after the loop still gives the total.
    int diversi = 0;
    for (char32_t c = 0x250; c < 0x10000; ++c) {
        // U+D800 to U+DFFF are halves of UTF-16 pairs and not characters, so they have no key of
        // their own to compare.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString testo = QString::fromUcs4(&c, 1);
        const QString k = db::searchKey(testo);
        if (k != attesa(c) && ++diversi <= 20)
            ADD_FAILURE() << std::hex << "U+" << unsigned(c) << " " << k.toStdString() << " / " << attesa(c).toStdString();
    }
    EXPECT_EQ(diversi, 0);
    // Letters beyond the plane too: the mathematical alphabets of a PDF.
    EXPECT_EQ(db::searchKey(S("\U0001D405\U0001D422\U0001D41A\U0001D42D")), S("fiat"));
    // Names copied from a document: the ligatures spelt out, in a key and in
    // the text of a search alike.
    const std::pair<const char*, const char*> casi[] = {
        {"\uFB01at Srl", "fiat srl"}, {"Ra\uFB00aele", "raffaele"}, {"U\uFB03cio", "ufficio"},
        {"\uFB04o", "fflo"},          {"Ba\uFB05", "bast"},         {"Ｂａｇｎｏ ２", "bagno 2"},
        {"Ⅻ", "xii"},                 {"ᴬᵈᵃ", "ada"},              {"㎞", "km"},
    };
    for (const auto& [testo, chiave] : casi)
        EXPECT_EQ(db::searchKey(S(testo)), S(chiave)) << testo;
}

TEST_F(Lettere, ANameWithLigaturesIsFoundByItsLettersAndTheOtherWayRound)
{
    d.Execute(S("INSERT INTO Nomi (Nome) VALUES (?), ('Fiorella')"), {S("\uFB01at Srl")});
    // The key "fiat srl" lies between "fia" and "fib", while "fiorella" lies above. The last
    // search shows the other direction: a ligature typed by the user is spelt "fio" and finds the
    // plain name.
    EXPECT_EQ(iniziaPer(S("fia")), QStringList{S("\uFB01at Srl")});
    EXPECT_EQ(iniziaPer(S("FI")), QStringList({S("\uFB01at Srl"), S("Fiorella")}));
    EXPECT_EQ(iniziaPer(S("\uFB01o")), QStringList{S("Fiorella")});
}

TEST_F(Lettere, SearchesFoldCaseAndAccentsAndEqualityFoldsCase)
{
    struct Caso {
        QString testo;
        QStringList inizio;   // the names that begin with it
        QStringList ovunque;  // the names holding it
    };
    // Both lists come from the keys. "Ÿ" becomes "y", which begins only "y fine" but is also
    // inside "unal kaya"; "alta" begins no name and is found only inside one.
    const Caso casi[] = {
        {S("nicolò"), {S("NICOLÒ ROSSI")}, {S("NICOLÒ ROSSI")}},
        {S("NICOL"), {S("NICOLÒ ROSSI"), S("Nicola Bianchi")}, {S("NICOLÒ ROSSI"), S("Nicola Bianchi")}},
        {S("nicolÒ r"), {S("NICOLÒ ROSSI")}, {S("NICOLÒ ROSSI")}},
        {S("èlite"), {S("Èlite Srl"), S("elite bar")}, {S("Èlite Srl"), S("elite bar")}},
        {S("elite"), {S("Èlite Srl"), S("elite bar")}, {S("Èlite Srl"), S("elite bar")}},
        {S("città"), {S("Città Alta"), S("CITTÀ BASSA"), S("citta nuova")},
         {S("Città Alta"), S("CITTÀ BASSA"), S("citta nuova")}},
        {S("üNAL"), {S("ÜNAL Kaya"), S("Ünal Demir"), S("unal")}, {S("ÜNAL Kaya"), S("Ünal Demir"), S("unal")}},
        {S("łuk"), {S("ŁUKASZ")}, {S("ŁUKASZ")}},
        {S("Ÿ"), {S("ÿ fine")}, {S("ÜNAL Kaya"), S("ÿ fine")}},
        {S("alta"), {}, {S("Città Alta")}},
        // A NUL character ends the text.
        {S("ross") + QChar(0) + S("i"), {}, {S("NICOLÒ ROSSI")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(iniziaPer(c.testo), c.inizio);
        // The column holds plain letters, so the text must go through searchKey as well: "città"
        // is sought as "%citta%". The wildcards are added after the cut at the NUL, otherwise the
        // closing % would be lost with the rest. A % or _ in the text itself would act as a
        // wildcard here; none of the cases has one.
        EXPECT_EQ(nomi(S("NomeChiave LIKE ?"), {S("%") + db::searchKey(db::textBeforeNul(c.testo)) + S("%")}), c.ovunque);
    }
    // Equality folds case, not accents.
    EXPECT_EQ(nomi(S("Nome = ? COLLATE ONDARIS_NOCASE"), {S("città bassa")}), QStringList{S("CITTÀ BASSA")});
    EXPECT_EQ(nomi(S("Nome = ? COLLATE ONDARIS_NOCASE"), {S("citta bassa")}), QStringList{});
    // The two conditions work as a pair: the key narrows the rows and can use its index, then the
    // collation drops names that differ by an accent, which share the same key.
    EXPECT_EQ(nomi(S("NomeChiave = ? AND Nome = ? COLLATE ONDARIS_NOCASE"), {S("citta bassa"), S("città bassa")}),
              QStringList{S("CITTÀ BASSA")});
}

TEST_F(Lettere, NamesSortBesideTheirPlainLetterAndTheBoundsCloseEveryPrefix)
{
    // The letters decide before the accents: "elite bar" precedes "Èlite Srl" because b comes
    // before s, and "unal" precedes "Ünal Demir" because it is the shorter.
    const QStringList atteso = {S("Città Alta"), S("CITTÀ BASSA"), S("citta nuova"), S("elite bar"), S("Èlite Srl"),
                                S("ŁUKASZ"),     S("Nicola Bianchi"), S("NICOLÒ ROSSI"), S("unal"), S("Ünal Demir"),
                                S("ÜNAL Kaya"),  S("ÿ fine"),     S("Zeta")};
    // Sorting by the collation alone and by the key first must agree, so a list may use either.
    // Indice comes last to settle equal names.
    for (const char* ordine : {"Nome COLLATE ONDARIS_NOCASE, Indice", "NomeChiave, Nome COLLATE ONDARIS_NOCASE, Indice"}) {
        QStringList letti;
        db::Recordset rs = d.OpenRecordset(S("SELECT Nome FROM Nomi ORDER BY ") + S(ordine));
        for (; !rs.Eof(); rs.MoveNext())
            letti << rs.Fields(0).toString();
        EXPECT_EQ(letti, atteso) << ordine;
    }
    // Case alone never decides; equal texts but for case compare equal.
    EXPECT_LT(db::compareNames(S("Città Alta"), S("CITTÀ BASSA")), 0);
    EXPECT_EQ(db::compareNames(S("CITTÀ ALTA"), S("città alta")), 0);
    // The keys of these two are both "elite", so the accent decides only here, as a tie-break,
    // with the plain letter first.
    EXPECT_LT(db::compareNames(S("Elite"), S("Èlite")), 0);
    // "ÆRØ" is placed as "aero": after "adamo", since e follows d, and before "afra", since e
    // precedes f.
    EXPECT_GT(db::compareNames(S("ÆRØ"), S("Adamo")), 0);
    EXPECT_LT(db::compareNames(S("ÆRØ"), S("Afra")), 0);

    // A key column compares with NOCASE, which reads A-Z as a-z: "x@" is
    // closed by "x[", which no "xa..." key precedes.
    EXPECT_EQ(db::prefixBounds(S("X@")).before, S("x["));
    EXPECT_EQ(db::prefixBounds(S("NICOL")).from, S("nicol"));
    EXPECT_EQ(db::prefixBounds(S("NICOL")).before, S("nicom"));
    EXPECT_EQ(db::prefixBounds(S("Città")).from, S("citta"));
    EXPECT_TRUE(db::prefixBounds(QString()).before.isNull());
    // These rows sit around the gap between @ and a. An upper bound of "xA" would be read as "xa"
    // and let in "x[" and "x`", whose signs lie between the two; "x[" leaves only "x@1".
    d.Execute(S("INSERT INTO Nomi (Nome) VALUES ('x@1'), ('xA'), ('x['), ('x`')"));
    EXPECT_EQ(iniziaPer(S("x@")), QStringList{S("x@1")});
}

TEST_F(Lettere, TheConnectionsTriggersKeepTheKeysAndLiveOutsideTheFile)
{
    // Every write of the name writes its key: SQL, a long run of the layer's
    // own inserts, an edit.
    d.Execute(S("UPDATE Nomi SET Nome = 'Ødegaard' WHERE Nome = 'Zeta'"));
    db::Recordset rs = d.OpenRecordset(S("SELECT * FROM Nomi"));
    d.BeginTrans();
    for (int i = 0; i < 300; ++i) {
        rs.AddNew();
        rs.SetField(S("Nome"), S("Ñ%1").arg(i));
        rs.Update();
    }
    d.CommitTrans();
    db::Recordset e = d.OpenRecordset(S("SELECT * FROM Nomi WHERE Nome = 'unal'"));
    e.Edit();
    e.SetField(S("Nome"), S("Ünal Ünal"));
    e.Update();
    // IS NOT treats Null as a value, so a row whose key was never written is counted too. With <>
    // the comparison would give Null and the row would escape the count.
    db::Recordset k = d.OpenRecordset(S("SELECT count(*) FROM Nomi WHERE NomeChiave IS NOT ondaris_chiave(Nome)"));
    EXPECT_EQ(k.Fields(0).toInt(), 0);
    EXPECT_EQ(nomi(S("NomeChiave = 'odegaard'"), {}), QStringList{S("Ødegaard")});
    // sqlite_schema lists what the archive file stores, while temporary triggers are listed in
    // sqlite_temp_schema. A stored trigger that called one of the layer's functions would make the
    // writes of a plain SQLite connection fail.
    db::Recordset t = d.OpenRecordset(S("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND name LIKE 'k%:%'"));
    EXPECT_EQ(t.Fields(0).toInt(), 0);
}

TEST_F(Lettere, TheSearchesReadTheKeysIndex)
{
    const db::PrefixBounds b = db::prefixBounds(S("città"));
    const QString prefisso = piano(S("SELECT Nome FROM Nomi WHERE NomeChiave >= ? AND NomeChiave < ? ORDER BY NomeChiave"),
                                   {b.from, b.before});
    EXPECT_TRUE(prefisso.contains(S("NomeChiave_ind"))) << prefisso.toStdString();
    // TEMP B-TREE is how SQLite reports a separate sort. Its absence shows that the index delivers
    // the rows already in key order.
    EXPECT_FALSE(prefisso.contains(S("TEMP B-TREE"))) << prefisso.toStdString();
    const QString uguale =
        piano(S("SELECT Nome FROM Nomi WHERE NomeChiave = ? AND Nome = ? COLLATE ONDARIS_NOCASE"), {S("x"), S("x")});
    EXPECT_TRUE(uguale.contains(S("NomeChiave_ind"))) << uguale.toStdString();
}

TEST_F(Lettere, LikeKeepsItsWildcardsAndEscape)
{
    struct Caso {
        const char* testo;
        const char* modello;
        bool atteso;
    };
    // SQLite's own LIKE folds only ASCII letters, so "CITTÀ%" needs the layer's. The _ stands for
    // one character and not one byte: it covers the à, two bytes in UTF-8. In "50\%%" the first %
    // is literal and the second a wildcard, so "500 sconto" fails. The last case has many ways to
    // place its wildcards and no c to end on, so the matcher must give up on all of them.
    const Caso casi[] = {
        {"Città Alta", "CITTÀ%", true},     {"Città Alta", "%À A%", true},   {"Città Alta", "citt_ alta", true},
        {"Città Alta", "citt_", false},     {"50% sconto", "50\\%%", true},  {"500 sconto", "50\\%%", false},
        {"a_b", "a\\_b", true},             {"axb", "a\\_b", false},         {"", "%", true},
        {"abc", "%%%c", true},              {"abc", "a%b%c%d", false},       {"ÀÀÀÀÀÀÀÀÀÀb", "%à%à%à%à%à%c", false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.modello);
        db::Recordset rs =
            d.OpenRecordset(S("SELECT ? LIKE ? ESCAPE '\\' AS v"), {S(c.testo), S(c.modello)});
        EXPECT_EQ(rs.Fields(0).toLongLong(), c.atteso ? 1 : 0);
    }
    db::Recordset rs = d.OpenRecordset(S("SELECT NULL LIKE 'a' AS v, 'a' LIKE NULL AS w"));
    EXPECT_TRUE(db::isNull(rs.Fields(0)));
    EXPECT_TRUE(db::isNull(rs.Fields(1)));
    // ESCAPE takes exactly one character; a longer one must surface as an error and not as a false
    // match.
    EXPECT_NE(errorOf([&] { d.OpenRecordset(S("SELECT 'a' LIKE 'a' ESCAPE 'xy'")); }), 0);
}

TEST_F(Lettere, ARawConnectionChecksAndEditsTheArchive)
{
    // The layer's connection goes first, and its temporary triggers with it. The handle opened
    // next has neither ondaris_chiave nor ONDARIS_NOCASE, so nothing stored in the file may need
    // them.
    d.Close();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    // The writes undo each other, so the final count sees the fixture's names again. The pattern
    // "citt%" stops before the accented letter, which lets SQLite's own LIKE find all three.
    for (const char* sql : {"PRAGMA integrity_check", "INSERT INTO Nomi (Nome) VALUES ('Zorro')",
                            "UPDATE Nomi SET Nome = 'Zorra' WHERE Nome = 'Zorro'", "DELETE FROM Nomi WHERE Nome = 'Zorra'",
                            "VACUUM", "SELECT count(*) FROM Nomi WHERE Nome LIKE 'citt%'"}) {
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(h, sql, -1, &s, nullptr), SQLITE_OK) << sql << sqlite3_errmsg(h);
        // One step is enough: the writes and VACUUM run to their end in it, while the check and
        // the count give their single row.
        const int rc = sqlite3_step(s);
        EXPECT_TRUE(rc == SQLITE_ROW || rc == SQLITE_DONE) << sql << sqlite3_errmsg(h);
        if (std::strcmp(sql, "PRAGMA integrity_check") == 0)
            EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "ok");
        if (std::strncmp(sql, "SELECT", 6) == 0)
            EXPECT_EQ(sqlite3_column_int(s, 0), 3);
        // Each statement is finalized before the next is prepared, since VACUUM fails while
        // another statement is in progress on the connection and sqlite3_close refuses to close
        // with one left over.
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
}
