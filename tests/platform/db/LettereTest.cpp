// Texts compared without regard to the case of every Latin letter: the
// collation ONDARIS_NOCASE, LIKE, the prefix bounds, and the indexes made with
// the collation, which the searches still use.
#include "DbFixture.h"

#include <QFile>

#include <sqlite3.h>

#include <cstring>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class Lettere : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        using db::FieldType;
        d.CreateTable(S("Nomi"), {fieldDef(S("Indice"), FieldType::AutoLong), fieldDef(S("Nome"), FieldType::Text, 100)});
        db::IndexDef ix = indexDef(S("NomeRicerca_ind"), S("Nome"), false, false);
        ix.caseBlind = true;
        d.AppendIndex(S("Nomi"), ix);
        for (const char* n : {"NICOLÒ ROSSI", "Nicola Bianchi", "Èlite Srl", "elite bar", "Città Alta", "CITTÀ BASSA",
                              "citta nuova", "ÜNAL Kaya", "Ünal Demir", "unal", "ŁUKASZ", "Zeta", "ÿ fine"})
            d.Execute(S("INSERT INTO Nomi (Nome) VALUES (?)"), {S(n)});
    }

    QStringList nomi(const QString& where, const db::Params& p)
    {
        QStringList out;
        db::Recordset rs = d.OpenRecordset(S("SELECT Nome FROM Nomi WHERE ") + where + S(" ORDER BY Indice"), p);
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).toString();
        return out;
    }

    QStringList iniziaPer(const QString& testo)
    {
        const db::PrefixBounds b = db::prefixBounds(testo);
        QString where = S("Nome >= ? COLLATE ONDARIS_NOCASE");
        db::Params p{b.from};
        if (!b.before.isNull()) {
            where += S(" AND Nome < ? COLLATE ONDARIS_NOCASE");
            p << b.before;
        }
        return nomi(where, p);
    }

    // The plan of a query with text parameters, from the engine itself.
    QString piano(const QString& sql, const QStringList& p)
    {
        QStringList righe;
        sqlite3_stmt* s = nullptr;
        const QByteArray q = (S("EXPLAIN QUERY PLAN ") + sql).toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(d.handle(), q.constData(), -1, &s, nullptr), SQLITE_OK);
        for (int i = 0; i < p.size(); ++i) {
            const QByteArray v = p[i].toUtf8();
            sqlite3_bind_text(s, i + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        }
        while (sqlite3_step(s) == SQLITE_ROW)
            righe << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 3)));
        sqlite3_finalize(s);
        return righe.join(S(" | "));
    }
};

}  // namespace

TEST_F(Lettere, EveryLatinCapitalMatchesItsSmallLetter)
{
    struct Caso {
        QString testo;
        QStringList inizio;   // the names that begin with it
        QStringList ovunque;  // the names holding it
    };
    const Caso casi[] = {
        {S("nicolò"), {S("NICOLÒ ROSSI")}, {S("NICOLÒ ROSSI")}},
        {S("NICOL"), {S("NICOLÒ ROSSI"), S("Nicola Bianchi")}, {S("NICOLÒ ROSSI"), S("Nicola Bianchi")}},
        {S("nicolÒ r"), {S("NICOLÒ ROSSI")}, {S("NICOLÒ ROSSI")}},
        {S("èlite"), {S("Èlite Srl")}, {S("Èlite Srl")}},
        {S("città"), {S("Città Alta"), S("CITTÀ BASSA")}, {S("Città Alta"), S("CITTÀ BASSA")}},
        {S("üNAL"), {S("ÜNAL Kaya"), S("Ünal Demir")}, {S("ÜNAL Kaya"), S("Ünal Demir")}},
        {S("łuk"), {S("ŁUKASZ")}, {S("ŁUKASZ")}},
        {S("Ÿ"), {S("ÿ fine")}, {S("ÿ fine")}},
        // No accent is dropped: an unaccented letter stays another letter.
        {S("elite"), {S("elite bar")}, {S("elite bar")}},
        {S("unal"), {S("unal")}, {S("unal")}},
        {S("alta"), {}, {S("Città Alta")}},
        // A NUL character ends the text.
        {S("ross") + QChar(0) + S("i"), {}, {S("NICOLÒ ROSSI")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        EXPECT_EQ(iniziaPer(c.testo), c.inizio);
        EXPECT_EQ(nomi(S("Nome LIKE ?"), {S("%") + db::textBeforeNul(c.testo) + S("%")}), c.ovunque);
    }
    // Equality folds the same letters.
    EXPECT_EQ(nomi(S("Nome = ? COLLATE ONDARIS_NOCASE"), {S("città bassa")}), QStringList{S("CITTÀ BASSA")});
    EXPECT_EQ(nomi(S("Nome = ? COLLATE ONDARIS_NOCASE"), {S("citta bassa")}), QStringList{});
}

TEST_F(Lettere, TheOrderFoldsCapitalsAndTheBoundsCloseEveryPrefix)
{
    QStringList ordine;
    db::Recordset rs = d.OpenRecordset(S("SELECT Nome FROM Nomi ORDER BY Nome COLLATE ONDARIS_NOCASE, Indice"));
    for (; !rs.Eof(); rs.MoveNext())
        ordine << rs.Fields(0).toString();
    EXPECT_EQ(ordine, (QStringList{S("citta nuova"), S("Città Alta"), S("CITTÀ BASSA"), S("elite bar"), S("Nicola Bianchi"),
                                   S("NICOLÒ ROSSI"), S("unal"), S("Zeta"), S("Èlite Srl"), S("Ünal Demir"), S("ÜNAL Kaya"),
                                   S("ÿ fine"), S("ŁUKASZ")}));

    // The upper bound skips the capitals that sort as small letters: "x@"
    // (before A) is closed by "x[", which no "xA..." text precedes.
    EXPECT_EQ(db::prefixBounds(S("X@")).before, S("x["));
    EXPECT_EQ(db::prefixBounds(S("NICOL")).from, S("nicol"));
    EXPECT_EQ(db::prefixBounds(S("NICOL")).before, S("nicom"));
    EXPECT_EQ(db::prefixBounds(QString::fromUtf8("\xC2\xBF")).before, QString(QChar(0xD7)));  // ¿ -> × after À..Ö
    EXPECT_EQ(db::prefixBounds(S("ĸ")).before, S("ĺ"));  // Ĺ (0x139) is a capital
    EXPECT_TRUE(db::prefixBounds(QString()).before.isNull());
    d.Execute(S("INSERT INTO Nomi (Nome) VALUES ('x@1'), ('xA'), ('x['), ('x`')"));
    EXPECT_EQ(iniziaPer(S("x@")), QStringList{S("x@1")});
}

TEST_F(Lettere, LikeKeepsItsWildcardsAndEscape)
{
    struct Caso {
        const char* testo;
        const char* modello;
        bool atteso;
    };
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
    EXPECT_NE(errorOf([&] { d.OpenRecordset(S("SELECT 'a' LIKE 'a' ESCAPE 'xy'")); }), 0);
}

TEST_F(Lettere, TheSearchesReadTheIndexMadeWithTheCollation)
{
    const db::PrefixBounds b = db::prefixBounds(S("città"));
    const QString prefisso = piano(S("SELECT Nome FROM Nomi WHERE Nome >= ? COLLATE ONDARIS_NOCASE AND Nome < ? "
                                     "COLLATE ONDARIS_NOCASE ORDER BY Nome COLLATE ONDARIS_NOCASE"),
                                   {b.from, b.before});
    EXPECT_TRUE(prefisso.contains(S("NomeRicerca_ind"))) << prefisso.toStdString();
    EXPECT_FALSE(prefisso.contains(S("TEMP B-TREE"))) << prefisso.toStdString();
    const QString uguale = piano(S("SELECT Nome FROM Nomi WHERE Nome = ? COLLATE ONDARIS_NOCASE"), {S("x")});
    EXPECT_TRUE(uguale.contains(S("NomeRicerca_ind"))) << uguale.toStdString();

    // The definition read back tells the collation; a Seek on the index
    // follows its order.
    db::Database altro = db::Database::Open(path);
    const db::TableDef t = altro.GetTableDef(S("Nomi"));
    ASSERT_NE(t.index(S("NomeRicerca_ind")), nullptr);
    EXPECT_TRUE(t.index(S("NomeRicerca_ind"))->caseBlind);
    db::Recordset tab = altro.OpenTable(S("Nomi"));
    tab.SetIndex(S("NomeRicerca_ind"));
    tab.Seek(S("="), {S("nicolò rossi")});
    ASSERT_FALSE(tab.NoMatch());
    EXPECT_EQ(tab.Fields(S("Nome")).toString(), S("NICOLÒ ROSSI"));
    tab.Seek(S(">="), {S("ü")});
    ASSERT_FALSE(tab.NoMatch());
    EXPECT_EQ(tab.Fields(S("Nome")).toString(), S("Ünal Demir"));
    altro.Close();
}

TEST_F(Lettere, ARawConnectionWithoutTheCollationStillReadsTheArchive)
{
    d.Close();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT count(*) FROM Nomi WHERE Nome LIKE 'citt%'", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 3);
    sqlite3_finalize(s);
    sqlite3_close(h);
}
