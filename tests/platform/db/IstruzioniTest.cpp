// The statement trace: what a capture keeps (each statement once per run,
// its values as bound, its steps and rows; not the statements of triggers),
// what the logging category writes, and a raw handle made like the layer's
// that runs a captured statement to the same rows.
#include "DbFixture.h"

#include <QLoggingCategory>
#include <QMutex>

#include <map>

#include <sqlite3.h>

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

class Istruzioni : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        makeArticoli();
        d.Execute(S("CREATE TABLE Registro (Codice TEXT)"));
        d.Execute(S("CREATE TRIGGER registra AFTER INSERT ON Articoli BEGIN "
                    "INSERT INTO Registro (Codice) VALUES (new.Codice); UPDATE Registro SET Codice = Codice; END"));
    }
};

// Messages of the trace's category, while a test listens.
QMutex messaggiMutex;
QStringList* messaggi = nullptr;
QtMessageHandler precedente = nullptr;

void ascolta(QtMsgType t, const QMessageLogContext& c, const QString& m)
{
    {
        QMutexLocker l(&messaggiMutex);
        if (messaggi && c.category && QByteArray(c.category) == "ondaris.db.istruzioni") {
            messaggi->append(m);
            return;
        }
    }
    if (precedente)
        precedente(t, c, m);
}

struct Ascolto {
    QStringList righe;
    Ascolto()
    {
        QMutexLocker l(&messaggiMutex);
        messaggi = &righe;
        precedente = qInstallMessageHandler(ascolta);
    }
    ~Ascolto()
    {
        qInstallMessageHandler(precedente);
        QMutexLocker l(&messaggiMutex);
        messaggi = nullptr;
    }
};

}  // namespace

TEST_F(Istruzioni, CaptureKeepsEachRunWithItsValuesStepsAndRows)
{
    const QString inserisci = S("INSERT INTO Articoli (Codice, Descrizione, Prezzo, Data, Attivo, Note, Qta) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QString leggi = S("SELECT Codice, Prezzo FROM Articoli WHERE Qta >= ? ORDER BY Codice");
    d.Execute(inserisci, {S("PRIMA"), S("fuori"), 1.0, QDate(2025, 1, 1), false, QVariant(), 1});
    // The table's definition read once, as a program reads it at its first list.
    d.ForEachRow(leggi, {0}, [](const db::Row&) {});

    std::vector<db::IstruzioneEseguita> viste;
    {
        db::CatturaIstruzioni cattura;
        const db::Params valori{S("A1"), S("Caffè dell'Onda"), 2.5, QDateTime(QDate(2025, 7, 1), QTime(9, 30)),
                                true, QVariant(), 7};
        d.Execute(inserisci, valori);
        d.Execute(inserisci, {S("B2"), S(""), -1.25, QDate(2025, 7, 2), false, S("nota"), 3});
        int righe = 0;
        d.ForEachRow(leggi, {2}, [&](const db::Row&) { ++righe; });
        EXPECT_EQ(righe, 2);
        {
            db::Recordset rs = d.OpenRecordset(S("SELECT * FROM Articoli WHERE Codice = ?"), {S("B2")});
            rs.Edit();
            rs.SetField(S("Qta"), 4);
            rs.Update();
        }
        viste = cattura.Istruzioni();
        ASSERT_EQ(viste.size(), 5u);

        // Each insert once, its trigger's statements inside it.
        EXPECT_EQ(viste[0].sql, inserisci);
        EXPECT_EQ(viste[0].valori, valori);
        EXPECT_EQ(viste[0].passi, 1);
        EXPECT_EQ(viste[0].righe, 0);
        EXPECT_FALSE(viste[0].script);
        EXPECT_EQ(viste[1].valori.value(1), QVariant(S("")));
        EXPECT_FALSE(viste[1].valori.value(5).isNull());
        // The read: its ? kept in the text, its value bound; two rows, then the end.
        EXPECT_EQ(viste[2].sql, leggi);
        EXPECT_EQ(viste[2].valori, db::Params{2});
        EXPECT_EQ(viste[2].passi, 3);
        EXPECT_EQ(viste[2].righe, 2);
        // The set's read and its update, with the row it writes.
        EXPECT_TRUE(viste[3].sql.contains(S("WHERE Codice = ?"))) << viste[3].sql.toStdString();
        EXPECT_EQ(viste[3].valori, db::Params{S("B2")});
        EXPECT_EQ(viste[3].righe, 1);
        EXPECT_TRUE(viste[4].sql.startsWith(S("UPDATE"))) << viste[4].sql.toStdString();
        ASSERT_EQ(viste[4].valori.size(), 2);
        EXPECT_EQ(viste[4].valori[0], QVariant(4));
        EXPECT_EQ(viste[4].valori[1].toLongLong(), 3);  // the row key of B2
    }
    // Once it is gone nothing is kept: a new capture begins empty.
    d.Execute(leggi, {0});
    db::CatturaIstruzioni dopo;
    EXPECT_TRUE(dopo.Istruzioni().empty());
    d.Execute(S("DELETE FROM Registro; DELETE FROM Articoli WHERE Codice = 'PRIMA'"));
    const auto script = dopo.Istruzioni();
    ASSERT_EQ(script.size(), 1u);
    EXPECT_TRUE(script[0].script);
    EXPECT_TRUE(script[0].valori.isEmpty());
}

TEST_F(Istruzioni, NestedCapturesSeeTheirOwnSpan)
{
    db::CatturaIstruzioni esterna;
    d.Execute(S("SELECT 1"));
    {
        db::CatturaIstruzioni interna;
        d.Execute(S("SELECT ?"), {S("dentro")});
        ASSERT_EQ(interna.Istruzioni().size(), 1u);
        EXPECT_EQ(interna.Istruzioni()[0].valori, db::Params{S("dentro")});
    }
    d.Execute(S("SELECT 2"));
    const auto tutte = esterna.Istruzioni();
    ASSERT_EQ(tutte.size(), 3u);
    EXPECT_EQ(tutte[0].sql, S("SELECT 1"));
    EXPECT_EQ(tutte[2].sql, S("SELECT 2"));
}

TEST_F(Istruzioni, CategoryLogsStatementsOnlyWhenSwitchedOn)
{
    Ascolto ascolto;
    d.Execute(S("SELECT ?, ?"), {S("spento"), 1});
    EXPECT_TRUE(ascolto.righe.isEmpty()) << ascolto.righe.join(S("\n")).toStdString();

    QLoggingCategory::setFilterRules(S("ondaris.db.istruzioni.debug=true"));
    d.Execute(S("SELECT ?, ?, ?"), {S("l'acceso"), QVariant(), 2.5});
    QLoggingCategory::setFilterRules(QString());
    d.Execute(S("SELECT ?"), {S("di nuovo spento")});

    ASSERT_EQ(ascolto.righe.size(), 1) << ascolto.righe.join(S("\n")).toStdString();
    const QString& riga = ascolto.righe[0];
    EXPECT_TRUE(riga.contains(S("SELECT ?, ?, ?"))) << riga.toStdString();
    // The values by their kind and size only: what they hold stays out of the log.
    EXPECT_TRUE(riga.contains(S("testo(8), NULL, reale"))) << riga.toStdString();
    EXPECT_FALSE(riga.contains(S("acceso"))) << riga.toStdString();
    EXPECT_TRUE(riga.contains(S("righe: 1"))) << riga.toStdString();
}

// A captured read run again on a handle of its own, made as the layer makes
// its connections: the layer's functions and its collation answer there too.
TEST_F(Istruzioni, CapturedReadRunsAgainOnARawHandleToTheSameRows)
{
    for (const char* codice : {"b1", "À2", "a3", "Ä4"})
        addArticolo(S(codice), 1);
    const QString sql = S("SELECT Codice, ondaris_chiave(Codice), ucase(Codice) FROM Articoli "
                          "WHERE Prezzo = ? ORDER BY Codice COLLATE ONDARIS_NOCASE");
    std::vector<QStringList> attese;
    std::vector<db::IstruzioneEseguita> viste;
    {
        db::CatturaIstruzioni cattura;
        d.ForEachRow(sql, {1.0}, [&](const db::Row& r) { attese.push_back({r.Text(0), r.Text(1), r.Text(2)}); });
        viste = cattura.Istruzioni();
    }
    ASSERT_EQ(viste.size(), 1u);
    ASSERT_EQ(attese.size(), 4u);

    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    db::PreparaConnessioneGrezza(h);
    sqlite3_stmt* s = nullptr;
    const QByteArray testo = viste[0].sql.toUtf8();
    ASSERT_EQ(sqlite3_prepare_v2(h, testo.constData(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    for (int i = 0; i < viste[0].valori.size(); ++i)
        db::BindParameter(s, i + 1, viste[0].valori[i]);
    std::vector<QStringList> lette;
    while (sqlite3_step(s) == SQLITE_ROW) {
        QStringList riga;
        for (int c = 0; c < 3; ++c)
            riga << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)));
        lette.push_back(riga);
    }
    sqlite3_finalize(s);
    sqlite3_stmt* p = nullptr;
    sqlite3_prepare_v2(h, "PRAGMA cache_size", -1, &p, nullptr);
    ASSERT_EQ(sqlite3_step(p), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(p, 0), -32768);
    sqlite3_finalize(p);
    sqlite3_close_v2(h);
    EXPECT_EQ(lette, attese);
}

TEST_F(Istruzioni, EachStatementTellsItsConnectionAndWhetherItWasOpenedMeanwhile)
{
    db::Database prima = db::Database::Open(path);
    db::CatturaIstruzioni cattura;
    d.Execute(S("SELECT 1"));
    prima.Execute(S("SELECT 2"));
    db::Database dopo = db::Database::Open(path);
    dopo.Execute(S("SELECT 3"));
    std::map<QString, db::IstruzioneEseguita> per;
    for (const db::IstruzioneEseguita& i : cattura.Istruzioni())
        per[i.sql] = i;
    ASSERT_EQ(per.count(S("SELECT 3")), 1u);
    EXPECT_FALSE(per[S("SELECT 1")].connessioneNuova);
    EXPECT_FALSE(per[S("SELECT 2")].connessioneNuova);
    EXPECT_TRUE(per[S("SELECT 3")].connessioneNuova);
    EXPECT_NE(per[S("SELECT 1")].connessione, per[S("SELECT 2")].connessione);
    EXPECT_NE(per[S("SELECT 2")].connessione, per[S("SELECT 3")].connessione);
    // The opening of the new connection is captured with it, on it.
    size_t suaApertura = 0;
    for (const db::IstruzioneEseguita& i : cattura.Istruzioni())
        suaApertura += i.connessione == per[S("SELECT 3")].connessione && i.sql.startsWith(S("PRAGMA"));
    EXPECT_GE(suaApertura, 3u);
}
