// Rows added in bulk leave the table and its counter exactly as the same rows
// inserted one by one through the counter's trigger do.
#include "DbFixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <vector>

using db::FieldType;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

struct Caso {
    const char* nome;
    int righeGia;       // rows the table holds first (numbered 1, 2, ...)
    qint64 contatore;   // the stored counter before the rows go in
    qint64 primo;       // the first number given; 0: the rows carry none
    int righe;
    int senzaNumero;    // the row (from 0) that leaves its number Null, -1 none
    bool altroTrigger;  // the table has a trigger of its own besides the counter's
};

class InsertRowsTest : public DbTest {
protected:
    void Prepara(const QString& tabella, const Caso& c)
    {
        d.CreateTable(tabella, {fieldDef(S("Indice"), FieldType::AutoLong), fieldDef(S("Testo"), FieldType::Text, 50),
                                fieldDef(S("Segno"), FieldType::Long)});
        d.AppendIndex(tabella, indexDef(S("Primario"), S("Indice"), false, true));
        for (int i = 0; i < c.righeGia; ++i)
            d.Execute(S("INSERT INTO %1 (Testo) VALUES (?)").arg(tabella), {S("già %1").arg(i)});
        d.Execute(S("UPDATE ondaris_sys_seq SET seq = ? WHERE tbl = ?"), {c.contatore, tabella});
        if (c.altroTrigger)
            d.Execute(S("CREATE TRIGGER \"segna:%1\" AFTER INSERT ON %1 BEGIN "
                        "UPDATE %1 SET Segno = NEW.Indice * 2 WHERE rowid = NEW.rowid; END")
                          .arg(tabella));
    }

    // The values of row i: its number (Null when it carries none), its text.
    static QVariant Numero(const Caso& c, int i)
    {
        return c.primo == 0 || i == c.senzaNumero ? QVariant() : QVariant(c.primo + i);
    }
    static QString Testo(int i) { return S("riga %1 è").arg(i); }
    // The case's rows for InsertRows, one at each call, through the generic values.
    static std::function<bool(db::Params&)> Generiche(const Caso& c)
    {
        return [&c, i = 0](db::Params& v) mutable {
            if (i == c.righe)
                return false;
            v << Numero(c, i) << Testo(i);
            ++i;
            return true;
        };
    }

    std::vector<QString> Righe(const QString& tabella)
    {
        std::vector<QString> out;
        d.ForEachRow(S("SELECT rowid, Indice, Testo, Segno FROM %1 ORDER BY rowid").arg(tabella), {},
                     [&](const db::Row& r) { out.push_back(r.Text(0) + u'|' + r.Text(1) + u'|' + r.Text(2) + u'|' + r.Text(3)); });
        return out;
    }
    qint64 Contatore(const QString& tabella)
    {
        qint64 v = -1;
        d.ForEachRow(S("SELECT seq FROM ondaris_sys_seq WHERE tbl = ?"), {tabella},
                     [&](const db::Row& r) { v = r.Integer(0); });
        return v;
    }
};

TEST_F(InsertRowsTest, TableAndCounterAsRowByRowThroughTheTrigger)
{
    // 20,000 rows of two fields take two statements.
    const Caso casi[] = {
        {"counter at zero, empty table", 0, 0, 1, 20000, -1, false},
        {"counter above the numbers", 0, 50000, 1, 300, -1, false},
        {"counter below, table holding rows", 5, 3, 10, 300, -1, false},
        {"numbers below the rows held", 40, 40, -50, 30, -1, false},
        {"a row without its number", 2, 2, 100, 300, 150, false},
        {"rows without numbers", 3, 3, 0, 300, -1, false},
        {"another trigger on the table", 2, 2, 10, 300, -1, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString rif = S("Rif%1").arg(&c - casi), bulk = S("Bulk%1").arg(&c - casi),
                      grezze = S("Grezze%1").arg(&c - casi);
        Prepara(rif, c);
        Prepara(bulk, c);
        Prepara(grezze, c);

        d.BeginTrans();
        for (int i = 0; i < c.righe; ++i)
            d.Execute(S("INSERT INTO %1 (Indice, Testo) VALUES (?, ?)").arg(rif), {Numero(c, i), Testo(i)});
        d.CommitTrans();

        d.BeginTrans();
        const qint64 aggiunte = d.InsertRows(bulk, {S("Indice"), S("Testo")}, Generiche(c));
        d.CommitTrans();

        // The same rows given as they are stored: the texts as their UTF-8 bytes.
        std::vector<QByteArray> testi;
        for (int k = 0; k < c.righe; ++k)
            testi.push_back(Testo(k).toUtf8());
        d.BeginTrans();
        int i = 0;
        const qint64 grezzeAggiunte = d.InsertRows(grezze, {S("Indice"), S("Testo")}, [&](db::RowValues& v) {
            if (i == c.righe)
                return false;
            if (const QVariant n = Numero(c, i); n.isNull())
                v.Null();
            else
                v.Integer(n.toLongLong());
            v.Text(testi[size_t(i)]);
            ++i;
            return true;
        });
        d.CommitTrans();

        EXPECT_EQ(aggiunte, c.righe);
        EXPECT_EQ(grezzeAggiunte, c.righe);
        EXPECT_EQ(Righe(bulk), Righe(rif));
        EXPECT_EQ(Righe(grezze), Righe(rif));
        EXPECT_EQ(Contatore(bulk), Contatore(rif));
        EXPECT_EQ(Contatore(grezze), Contatore(rif));
        // The connection's triggers are on again: a row without its number gets the next one.
        for (const QString& t : {rif, bulk, grezze})
            d.Execute(S("INSERT INTO %1 (Testo) VALUES ('dopo')").arg(t));
        EXPECT_EQ(Righe(bulk).back(), Righe(rif).back());
        EXPECT_EQ(Righe(grezze).back(), Righe(rif).back());
        EXPECT_EQ(Contatore(bulk), Contatore(rif));
        EXPECT_EQ(Contatore(grezze), Contatore(rif));
    }
}

TEST_F(InsertRowsTest, AFailedStatementLeavesWhatWentInCountedAndTheTriggersOn)
{
    const Caso c{"", 0, 0, 1, 0, -1, false};
    Prepara(S("Bulk"), c);
    // The rows of one statement: as many as the engine's parameters allow.
    const int perIstruzione = std::min(sqlite3_limit(d.handle(), SQLITE_LIMIT_VARIABLE_NUMBER, -1), 32766) / 2;
    const int ultima = perIstruzione + 10;
    d.BeginTrans();
    int i = 0;
    // The last row repeats a number: its statement (the second) fails whole.
    const int errore = errorOf([&] {
        d.InsertRows(S("Bulk"), {S("Indice"), S("Testo")}, [&](db::Params& v) {
            if (i > ultima)
                return false;
            v << (i == ultima ? 5 : i + 1) << Testo(i);
            ++i;
            return true;
        });
    });
    EXPECT_NE(errore, 0);
    EXPECT_EQ(Righe(S("Bulk")).size(), size_t(perIstruzione));
    EXPECT_EQ(Contatore(S("Bulk")), perIstruzione);
    d.Execute(S("INSERT INTO Bulk (Testo) VALUES ('dopo')"));
    EXPECT_EQ(Righe(S("Bulk")).back(), S("%1|%1|dopo|").arg(perIstruzione + 1));
    d.Rollback();
    EXPECT_TRUE(Righe(S("Bulk")).empty());
    EXPECT_EQ(Contatore(S("Bulk")), 0);

    // Outside a transaction the rows go in as one of their own: all or none.
    i = 0;
    EXPECT_NE(errorOf([&] {
                  d.InsertRows(S("Bulk"), {S("Indice"), S("Testo")}, [&](db::Params& v) {
                      if (i == 3)
                          return false;
                      v << (i == 2 ? 1 : i + 1) << Testo(i);
                      ++i;
                      return true;
                  });
              }),
              0);
    EXPECT_FALSE(d.InTransaction());
    EXPECT_TRUE(Righe(S("Bulk")).empty());
    EXPECT_EQ(Contatore(S("Bulk")), 0);
}

}  // namespace

// The statement log tells which inserts ran with the triggers off, so that a
// replay of them runs as the program did.
TEST_F(InsertRowsTest, TheStatementLogTellsTheInsertsRunWithoutTriggers)
{
    const Caso casi[] = {{"", 0, 0, 1, 10, -1, false}, {"", 0, 0, 1, 10, -1, true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.altroTrigger ? "another trigger" : "counters only");
        const QString tabella = S("Log%1").arg(&c - casi);
        Prepara(tabella, c);
        db::CatturaIstruzioni cattura;
        d.BeginTrans();
        d.InsertRows(tabella, {S("Indice"), S("Testo")}, Generiche(c));
        d.CommitTrans();
        d.Execute(S("INSERT INTO %1 (Testo) VALUES ('dopo')").arg(tabella));
        int inserimenti = 0;
        for (const db::IstruzioneEseguita& x : cattura.Istruzioni()) {
            if (!x.sql.startsWith(S("INSERT INTO \"%1\"").arg(tabella)) && !x.sql.startsWith(S("INSERT INTO %1").arg(tabella)))
                continue;
            ++inserimenti;
            const bool dopo = x.sql.contains(S("'dopo'"));
            EXPECT_EQ(x.senzaTrigger, !dopo && !c.altroTrigger) << qPrintable(x.sql);
        }
        EXPECT_GE(inserimenti, 2);
    }
}

// Values given as they are stored go in as the same values given as QVariant
// do, kind by kind, and the statement log records them alike: a replay binds
// what the program bound.
TEST_F(InsertRowsTest, ValuesAsStoredGoInAndAreLoggedAsTheGenericOnes)
{
    for (const QString& t : {S("Generici"), S("Grezzi")})
        d.CreateTable(t, {fieldDef(S("Testo"), FieldType::Text, 50), fieldDef(S("Numero"), FieldType::Double),
                          fieldDef(S("Dati"), FieldType::Binary)});
    const QByteArray euro = S("caffè 2 €").toUtf8(), dati("\x00\x01z", 3);
    const db::Params generici[] = {{S("caffè 2 €"), 7, QByteArray(dati)},
                                   {QString(), 2.5, QByteArray()},
                                   {QVariant(), QVariant(), QVariant()}};
    const auto leggi = [&](const QString& t) {
        std::vector<QString> out;
        d.ForEachRow(S("SELECT typeof(Testo), Testo, typeof(Numero), Numero, typeof(Dati), hex(Dati) FROM %1 ORDER BY rowid").arg(t),
                     {}, [&](const db::Row& r) {
                         QString riga;
                         for (int k = 0; k < 6; ++k)
                             riga += r.Text(k) + u'|';
                         out.push_back(riga);
                     });
        return out;
    };
    db::CatturaIstruzioni cattura;
    size_t n = 0;
    d.InsertRows(S("Generici"), {S("Testo"), S("Numero"), S("Dati")}, [&](db::Params& v) {
        if (n == std::size(generici))
            return false;
        v << generici[n++];
        return true;
    });
    n = 0;
    d.InsertRows(S("Grezzi"), {S("Testo"), S("Numero"), S("Dati")}, [&](db::RowValues& v) {
        switch (n++) {
        case 0:
            v.Text(euro);
            v.Integer(7);
            v.Binary(dati);
            return true;
        case 1:
            v.Text({});
            v.Real(2.5);
            v.Binary({});
            return true;
        case 2:
            v.Null();
            v.Null();
            v.Null();
            return true;
        default:
            return false;
        }
    });
    EXPECT_EQ(leggi(S("Grezzi")), leggi(S("Generici")));
    EXPECT_EQ(leggi(S("Grezzi"))[1], S("text||real|2.5|blob||"));
    std::vector<db::Params> logGenerici, logGrezzi;
    for (const db::IstruzioneEseguita& x : cattura.Istruzioni()) {
        if (x.sql.startsWith(S("INSERT INTO \"Generici\"")))
            logGenerici.push_back(x.valori);
        else if (x.sql.startsWith(S("INSERT INTO \"Grezzi\"")))
            logGrezzi.push_back(x.valori);
    }
    ASSERT_EQ(logGrezzi.size(), 1u);
    ASSERT_EQ(logGenerici.size(), 1u);
    ASSERT_EQ(logGrezzi[0].size(), logGenerici[0].size());
    for (qsizetype k = 0; k < logGrezzi[0].size(); ++k) {
        SCOPED_TRACE(k);
        // The same value and kind; the log holds whole numbers in 64 bits.
        EXPECT_EQ(logGrezzi[0][k].isNull(), logGenerici[0][k].isNull());
        EXPECT_EQ(logGrezzi[0][k].toString(), logGenerici[0][k].toString());
    }
}
