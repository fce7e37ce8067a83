// Recordsets: moving, values, keyset edits, AddNew counters, Delete, Find,
// Seek and bookmarks.
#include "DbFixture.h"

using db::FieldType;
namespace err = db::err;

// Runs the recordset layer end to end on the fixture's database. A test opens a set with
// OpenRecordset or OpenTable, moves or searches in it, changes rows between Edit or AddNew and
// Update, and often runs a fresh query to compare the set in memory with what was stored. The
// position, the pending edit and the match flag belong to the set, so the order of calls matters.
// Failures are checked by the error number that errorOf gives back. Later tests cover counters
// across transactions and connections, and the forward-only read that must agree with a recordset.
TEST_F(DbTest, MovingThroughASetFollowsTheEngine)
{
    makeArticoli();
    db::Recordset empty = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecordCount(), 0);
    // With no rows there is no current row: moves and field reads raise an error instead of doing
    // nothing or giving Null, so a caller has to test Eof first.
    EXPECT_EQ(errorOf([&] { empty.MoveFirst(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { empty.MoveNext(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { empty.Fields(QStringLiteral("Codice")); }), err::NoCurrentRecord);

    for (const char* c : {"A", "B", "C"})
        addArticolo(QLatin1String(c), 1);
    // Descending order puts C, B and A at positions 0, 1 and 2; the moves below count on it.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT Codice, Prezzo * 2 AS Doppio FROM Articoli ORDER BY Codice DESC"));
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.FieldCount(), 2);
    EXPECT_EQ(rs.FieldName(1), QStringLiteral("Doppio"));
    EXPECT_EQ(rs[QStringLiteral("codice")], QVariant(QStringLiteral("C")));
    EXPECT_EQ(rs[QStringLiteral("DOPPIO")], QVariant(2.0));
    EXPECT_EQ(errorOf([&] { rs.Fields(QStringLiteral("Manca")); }), err::ItemNotFound);
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_EQ(rs.AbsolutePosition(), 2);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_FALSE(rs.Bof());
    // One step past the last row is allowed and only sets Eof; a second step from there raises.
    // MovePrevious from Eof comes back to the last row, A.
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), err::NoCurrentRecord);
    rs.MovePrevious();
    EXPECT_EQ(rs[QStringLiteral("Codice")], QVariant(QStringLiteral("A")));
    rs.MoveFirst();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    rs.MoveLast();
    // From A at position 2, two steps back give position 0, which is C.
    rs.Move(-2);
    EXPECT_EQ(rs[QStringLiteral("Codice")], QVariant(QStringLiteral("C")));
    // A single-table selection is updatable, apart from its computed columns.
    rs.Edit();
    // The refusal comes from SetField, not from Update, and the edit stays open, so it has to be
    // cancelled.
    EXPECT_EQ(errorOf([&] { rs.SetField(QStringLiteral("Doppio"), 1); }), err::FieldNotUpdatable);
    rs.CancelUpdate();
    // A filter and a table alias still leave each result row standing for one stored row. DISTINCT
    // and count(*) do not, so there is no row to write back to.
    EXPECT_TRUE(d.OpenRecordset(QStringLiteral("SELECT Codice FROM Articoli a WHERE a.Prezzo > 0")).Updatable());
    EXPECT_FALSE(d.OpenRecordset(QStringLiteral("SELECT DISTINCT Codice FROM Articoli")).Updatable());
    EXPECT_FALSE(d.OpenRecordset(QStringLiteral("SELECT count(*) FROM Articoli")).Updatable());
}

TEST_F(DbTest, ValuesKeepTheirTypesAndNullDiffersFromEmptyText)
{
    makeArticoli();
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    rs.AddNew();
    rs.SetField(QStringLiteral("Codice"), QStringLiteral("A1"));
    // This builds an empty QString that is not null, unlike QString(); the difference is what
    // separates empty text from Null in the stored row.
    rs.SetField(QStringLiteral("Descrizione"), QString(QLatin1String("")));
    // The comma is taken as the decimal mark: 12.5 is read back below.
    rs.SetField(QStringLiteral("Prezzo"), QStringLiteral("12,5"));  // typed text converts
    rs.SetField(QStringLiteral("Data"), QDate(2024, 7, 1));
    rs.SetField(QStringLiteral("Attivo"), true);
    rs.SetField(QStringLiteral("Qta"), 3.5);  // rounds to even, as the classic engine
    // Each bad value is refused by SetField itself and the pending row survives: Attivo stays
    // true, Qta stays 4, and Update still saves them. 3e10 is beyond a 32-bit integer, whose
    // largest value is 2147483647, and 31 February is no date.
    EXPECT_EQ(errorOf([&] { rs.SetField(QStringLiteral("Attivo"), QVariant()); }), err::NullNotAllowed);
    EXPECT_EQ(errorOf([&] { rs.SetField(QStringLiteral("Qta"), QStringLiteral("tre")); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { rs.SetField(QStringLiteral("Qta"), 3e10); }), err::Overflow);
    EXPECT_EQ(errorOf([&] { rs.SetField(QStringLiteral("Data"), QStringLiteral("31/02/2024")); }), err::TypeMismatch);
    rs.Update();

    db::Recordset r = d.OpenRecordset(QStringLiteral("SELECT *, Qta + 1 AS Piu, Note AS N FROM Articoli"));
    // QVariant equality compares numbers of different types by value, so the type is checked
    // through its id.
    EXPECT_EQ(r[QStringLiteral("Indice")].typeId(), QMetaType::Int);
    EXPECT_EQ(r[QStringLiteral("Qta")], QVariant(4));
    EXPECT_EQ(r[QStringLiteral("Prezzo")], QVariant(12.5));
    EXPECT_EQ(r[QStringLiteral("Data")], QVariant(QDateTime(QDate(2024, 7, 1), QTime(0, 0))));
    EXPECT_EQ(r[QStringLiteral("Attivo")], QVariant(true));
    EXPECT_EQ(r[QStringLiteral("Piu")], QVariant(qlonglong(5)));
    const QVariant descr = r[QStringLiteral("Descrizione")];
    // This is the check that tells empty text from Null; the comparison on the next line cannot,
    // because an empty and a null QString are equal.
    EXPECT_FALSE(db::isNull(descr));
    EXPECT_EQ(descr.toString(), QString());
    EXPECT_TRUE(db::isNull(r[QStringLiteral("Note")]));
    EXPECT_TRUE(db::isNull(r[QStringLiteral("N")]));
    // Null does not turn into text silently: toText raises, and nz is the way to supply a
    // replacement.
    EXPECT_EQ(errorOf([&] { db::toText(r[QStringLiteral("Note")]); }), err::InvalidUseOfNull);
    EXPECT_EQ(db::nz(r[QStringLiteral("Note")], QStringLiteral("-")), QVariant(QStringLiteral("-")));

    // The stored form is plain ISO text, and a QDate parameter matches it.
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT typeof(Data) t, Data || '' AS s FROM Articoli"))[QStringLiteral("s")],
              QVariant(QStringLiteral("2024-07-01 00:00:00")));
    // The column holds text with a time part, so the bound date has to become 2024-07-01 00:00:00
    // for the equality to hold.
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli WHERE Data = ?"), {QDate(2024, 7, 1)}).RecordCount(), 1);
    // In SQL the sum of no rows is Null, yet the query still returns one row, so the field can be
    // read.
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT sum(Qta) s FROM Articoli WHERE 0"))[QStringLiteral("s")], QVariant());
}

TEST_F(DbTest, EditLoopFalsifyingItsOwnSelectionVisitsEveryRowOnce)
{
    makeArticoli();
    for (int i = 0; i < 5; ++i)
        addArticolo(QStringLiteral("C%1").arg(i), 1);
    // The rows were added without a quantity, so all five match. Each Update makes its row fail
    // this condition; the loop is right only because the set keeps the rows found at opening. If
    // the condition were applied again while walking, rows would drop out under the position and
    // some would be skipped.
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli WHERE isnull(Qta) ORDER BY Codice"));
    int visited = 0;
    while (!rs.Eof()) {
        rs.Edit();
        rs.SetField(QStringLiteral("Qta"), 7);
        rs.Update();
        EXPECT_EQ(rs[QStringLiteral("Qta")], QVariant(7));  // the set shows the saved value
        ++visited;
        rs.MoveNext();
    }
    EXPECT_EQ(visited, 5);
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli WHERE Qta = 7")).RecordCount(), 5);
}

TEST_F(DbTest, AddNewGivesTheCounterAtOnceAndNeverReusesIt)
{
    makeArticoli();
    addArticolo(QStringLiteral("A"), 1);
    addArticolo(QStringLiteral("B"), 1);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli ORDER BY Indice"));
    rs.MoveLast();
    rs.Delete();  // the highest number goes
    // The position stays on the deleted row, whose fields can no longer be read, while RecordCount
    // drops at once.
    EXPECT_EQ(errorOf([&] { rs.Fields(QStringLiteral("Codice")); }), err::RecordDeleted);
    EXPECT_EQ(rs.RecordCount(), 1);

    rs.MoveFirst();
    rs.AddNew();
    // The deleted row had number 2 and the highest one left is 1, but the counter goes on to 3.
    // The number can be read before Update, so code may use it for related rows.
    EXPECT_EQ(rs[QStringLiteral("Indice")], QVariant(3));
    EXPECT_EQ(rs[QStringLiteral("Attivo")], QVariant(false));
    rs.SetField(QStringLiteral("Codice"), QStringLiteral("C"));
    rs.Update();
    // The position stays on the row that was current; the new row joins the set.
    EXPECT_EQ(rs[QStringLiteral("Codice")], QVariant(QStringLiteral("A")));
    EXPECT_EQ(rs.RecordCount(), 2);
    // AddNew and Update do not move to the new row; its bookmark in LastModified is the way to
    // reach it.
    rs.SetBookmark(rs.LastModified());
    EXPECT_EQ(rs[QStringLiteral("Indice")], QVariant(3));

    // An AddNew that is never saved uses up its number too.
    rs.AddNew();
    rs.CancelUpdate();
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::NoUpdateInProgress);
    // SQL inserts take the same counter; a number written by hand moves it on.
    d.Execute(QStringLiteral("INSERT INTO Articoli (Codice) VALUES ('D')"));
    d.Execute(QStringLiteral("INSERT INTO Articoli (Indice, Codice) VALUES (10, 'E')"));
    rs.AddNew();
    // The cancelled AddNew used 4, the first INSERT took 5, and the hand-written 10 moved the
    // counter on, so 11 follows.
    EXPECT_EQ(rs[QStringLiteral("Indice")], QVariant(11));
    rs.SetField(QStringLiteral("Codice"), QStringLiteral("F"));
    rs.Update();
    db::Recordset all = d.OpenRecordset(QStringLiteral("SELECT Indice FROM Articoli ORDER BY Indice"));
    QList<int> got;
    for (; !all.Eof(); all.MoveNext())
        got << db::toLong(all[QStringLiteral("Indice")]);
    // The gaps tell the story: 2 was deleted, 4 was cancelled, and 6 to 9 were jumped over by the
    // hand-written 10.
    EXPECT_EQ(got, (QList<int>{1, 3, 5, 10, 11}));

    // A duplicate is refused, keeps the pending row, and leaves the set as it was.
    rs.AddNew();
    // Codes compare ignoring case in the unique index, so this collides with the stored A.
    rs.SetField(QStringLiteral("Codice"), QStringLiteral("a"));
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::DuplicateKey);
    rs.CancelUpdate();
    // The set holds A, C and F. D and E were inserted by SQL after it was opened and do not join
    // it.
    EXPECT_EQ(rs.RecordCount(), 3);
}

// Inside a transaction the numbers are taken in memory; the archive must still
// end up as if they were taken one by one: SQL statements in between, numbers
// written by hand, rolled-back parts and the next connection all see the
// counter exactly. Also on a catalogue made before counters had an id.
TEST_F(DbTest, CountersInsideTransactionsKeepTheArchiveExact)
{
    // Both ends are included: range(1, 300) holds 300 numbers.
    auto range = [](int from, int to) {
        QList<int> r;
        for (int i = from; i <= to; ++i)
            r << i;
        return r;
    };
    for (const bool oldCatalogue : {false, true}) {
        SCOPED_TRACE(oldCatalogue ? "catalogue without counter ids" : "catalogue with counter ids");
        // Each pass has its own file, so the counters start from nothing both times.
        const QString p = dir.filePath(oldCatalogue ? QStringLiteral("Vecchio.mdb") : QStringLiteral("Nuovo.mdb"));
        db::Database a = db::Database::Create(p);
        if (oldCatalogue) {
            // The counter table is replaced before makeArticoli creates the first counter, so
            // nothing is lost with it and the new counter is registered in the form without an id.
            a.Execute(QStringLiteral("DROP TABLE ondaris_sys_seq"));
            a.Execute(QStringLiteral("CREATE TABLE ondaris_sys_seq(tbl TEXT NOT NULL COLLATE NOCASE, fld TEXT NOT NULL "
                                     "COLLATE NOCASE, seq INTEGER NOT NULL, PRIMARY KEY(tbl, fld)) STRICT"));
        }
        makeArticoli(a);
        auto add = [](db::Database& on, int n, const QString& prefix) {
            QList<int> got;
            // The condition matches nothing: the set offers the fields of the table but starts
            // empty, so only the rows added here go through it.
            db::Recordset rs = on.OpenRecordset(QStringLiteral("SELECT * FROM Articoli WHERE 1=0"));
            for (int i = 0; i < n; ++i) {
                rs.AddNew();
                got << db::toLong(rs[QStringLiteral("Indice")]);
                rs.SetField(QStringLiteral("Codice"), prefix + QString::number(i));
                rs.Update();
            }
            return got;
        };
        // Reads the counter as any SQL statement would see it, through whichever connection is
        // passed, and not through the numbers a recordset hands out.
        auto stored = [](db::Database& on) {
            return db::toLong(on.OpenRecordset(QStringLiteral("SELECT seq FROM ondaris_sys_seq WHERE tbl = 'Articoli'"))
                                  [QStringLiteral("seq")]);
        };

        a.BeginTrans();
        EXPECT_EQ(add(a, 300, QStringLiteral("A")), range(1, 300));
        // The numbers are taken in memory at this point, so the pending value has to reach the
        // table before a statement that reads it runs; otherwise an older number would show.
        EXPECT_EQ(stored(a), 300);
        a.Execute(QStringLiteral("INSERT INTO Articoli (Codice) VALUES ('S1')"));              // takes 301
        a.Execute(QStringLiteral("INSERT INTO Articoli (Indice, Codice) VALUES (400, 'S2')"));  // moves it on
        // S1 took 301 and S2 wrote 400 by hand, so numbers taken in memory must start again from
        // 401 and not go on from 301.
        EXPECT_EQ(add(a, 200, QStringLiteral("B")), range(401, 600));
        {
            // A number written by hand at the end of a long run moves it on too.
            db::Recordset rs = a.OpenRecordset(QStringLiteral("SELECT * FROM Articoli WHERE 1=0"));
            rs.AddNew();
            // Replaces the number AddNew had already given. The counter must follow the value that
            // is saved, so the next AddNew gives 1001.
            rs.SetField(QStringLiteral("Indice"), 1000);
            rs.SetField(QStringLiteral("Codice"), QStringLiteral("H1"));
            rs.Update();
            rs.AddNew();
            EXPECT_EQ(rs[QStringLiteral("Indice")], QVariant(1001));
            rs.SetField(QStringLiteral("Codice"), QStringLiteral("H2"));
            rs.Update();
        }
        // A nested transaction: its 200 rows take 1002 to 1201, and the rollback must bring back
        // both the table and the counter in memory to 1001, while the outer rows stay.
        a.BeginTrans();
        add(a, 200, QStringLiteral("C"));
        a.Rollback();  // the inner part only: its numbers are given again
        EXPECT_EQ(add(a, 1, QStringLiteral("D")), QList<int>{1002});
        a.CommitTrans();
        db::Recordset check = a.OpenRecordset(
            QStringLiteral("SELECT count(*) AS n, count(DISTINCT Indice) AS k, max(Indice) AS m FROM Articoli"));
        // 300 A rows, 2 S, 200 B, 2 H and 1 D make 505; the C rows went with the inner rollback.
        EXPECT_EQ(db::toLong(check[QStringLiteral("n")]), 505);
        EXPECT_EQ(db::toLong(check[QStringLiteral("k")]), 505);  // none Null, none twice
        EXPECT_EQ(db::toLong(check[QStringLiteral("m")]), 1002);

        // Two connections in turn go on from each other's last number.
        db::Database b = db::Database::Open(p);
        EXPECT_EQ(stored(b), 1002);
        b.BeginTrans();
        EXPECT_EQ(add(b, 150, QStringLiteral("E")), range(1003, 1152));
        b.CommitTrans();
        a.BeginTrans();
        // The first connection last gave out 1002 itself. It has to read the counter again when
        // its new transaction starts, or it would repeat the numbers the second one has committed.
        EXPECT_EQ(add(a, 150, QStringLiteral("F")), range(1153, 1302));
        a.Rollback();  // a whole transaction undone: its numbers are given again
        EXPECT_EQ(stored(b), 1152);
        // Outside a transaction a number must be visible to the other connection as soon as its
        // row is saved: 1153 here, then 1154 there.
        EXPECT_EQ(add(a, 1, QStringLiteral("G")), QList<int>{1153});
        EXPECT_EQ(add(b, 1, QStringLiteral("H")), QList<int>{1154});
    }
}

// A trigger made through SQL fires for every row of a long save.
TEST_F(DbTest, TriggersOfATableFireForEveryRowOfALongSave)
{
    makeArticoli();
    d.Execute(QStringLiteral("CREATE TABLE Registro (Codice TEXT)"));
    d.Execute(QStringLiteral(
        "CREATE TRIGGER registra AFTER INSERT ON Articoli BEGIN INSERT INTO Registro VALUES (NEW.Codice); END"));
    db::Transaction t(d);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli WHERE 1=0"));
    for (int i = 0; i < 300; ++i) {
        rs.AddNew();
        rs.SetField(QStringLiteral("Codice"), QStringLiteral("R%1").arg(i));
        rs.Update();
    }
    t.Commit();
    // One log row for each saved row shows that saving many rows in one transaction does not
    // bypass the trigger.
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT * FROM Registro")).RecordCount(), 300);
}

TEST_F(DbTest, PrimaryFieldsRefuseNullAtUpdate)
{
    d.CreateTable(QStringLiteral("Variabili"), fieldDef(QStringLiteral("NomeVar"), FieldType::Text, 50, false));
    d.AppendField(QStringLiteral("Variabili"), fieldDef(QStringLiteral("ValoreStringa"), FieldType::Text, 200));
    d.AppendIndex(QStringLiteral("Variabili"), indexDef(QStringLiteral("NomeVarInd"), QStringLiteral("NomeVar"), true, true));
    db::Recordset rs = d.OpenTable(QStringLiteral("Variabili"));
    rs.AddNew();
    rs.SetField(QStringLiteral("ValoreStringa"), QStringLiteral("x"));
    // NomeVar was never set. AddNew and SetField accept the incomplete row, and the missing key is
    // refused only when the row is saved.
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::PrimaryNull);
    // The refused row must not have reached the table.
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT * FROM Variabili")).RecordCount(), 0);
}

TEST_F(DbTest, DeleteWhileWalkingTheSet)
{
    makeArticoli();
    for (int i = 0; i < 4; ++i)
        addArticolo(QStringLiteral("D%1").arg(i), 1);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    while (!rs.Eof()) {
        rs.Delete();
        // Delete leaves the position on the deleted row, so this step is needed to go on. If
        // Delete itself moved to the next row, this loop would skip every second one.
        rs.MoveNext();
    }
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli")).RecordCount(), 0);

    // A row deleted by someone else since the set was read.
    addArticolo(QStringLiteral("E"), 1);
    db::Recordset a = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    d.Execute(QStringLiteral("DELETE FROM Articoli"));
    // The set still holds its row, so Edit and SetField succeed; only Update touches the table and
    // finds the row gone.
    a.Edit();
    a.SetField(QStringLiteral("Prezzo"), 2);
    EXPECT_EQ(errorOf([&] { a.Update(); }), err::RecordDeleted);
}

TEST_F(DbTest, FindWalksTheSetInItsOrder)
{
    makeArticoli();
    const char* codes[] = {"E", "B", "D", "A", "C"};
    // Codes go in unsorted, so a search in storage order would show. Even steps get 20 and odd
    // ones 10: E, D and C cost 20, B and A cost 10.
    for (int i = 0; i < 5; ++i)
        addArticolo(QLatin1String(codes[i]), i % 2 ? 10 : 20, i);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli ORDER BY Codice"));
    rs.FindFirst(QStringLiteral("Prezzo = ?"), {20});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs[QStringLiteral("Codice")], QVariant(QStringLiteral("C")));
    QStringList seen;
    while (!rs.NoMatch()) {
        seen << rs[QStringLiteral("Codice")].toString();
        // The search starts after the current row, so each match is seen once and the loop ends
        // when none is left.
        rs.FindNext(QStringLiteral("Prezzo = ?"), {20});
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")}));
    EXPECT_EQ(rs[QStringLiteral("Codice")], QVariant(QStringLiteral("E")));  // no match: the position stays
    rs.FindPrevious(QStringLiteral("Prezzo = 20"));
    EXPECT_EQ(rs[QStringLiteral("Codice")], QVariant(QStringLiteral("D")));
    rs.FindLast(QStringLiteral("Prezzo = 10 AND codice = 'b'"));  // text compares ignoring case
    EXPECT_EQ(rs[QStringLiteral("Codice")], QVariant(QStringLiteral("B")));
    rs.FindFirst(QStringLiteral("Codice = 'Z'"));
    EXPECT_TRUE(rs.NoMatch());

    // Edits through the set change what matches; added rows can be found.
    rs.FindFirst(QStringLiteral("Prezzo = 20"));
    rs.Edit();
    // The current row is C, the first with price 20; at 30 it no longer matches, and the F added
    // next takes its place among the matches.
    rs.SetField(QStringLiteral("Prezzo"), 30);
    rs.Update();
    rs.AddNew();
    rs.SetField(QStringLiteral("Codice"), QStringLiteral("F"));
    rs.SetField(QStringLiteral("Prezzo"), 20);
    rs.Update();
    seen.clear();
    for (rs.FindFirst(QStringLiteral("Prezzo = 20")); !rs.NoMatch(); rs.FindNext(QStringLiteral("Prezzo = 20")))
        seen << rs[QStringLiteral("Codice")].toString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")}));

    // A name of the select list, and a read-only set.
    db::Recordset alias = d.OpenRecordset(QStringLiteral("SELECT Codice AS K, Prezzo FROM Articoli ORDER BY Codice"));
    // The condition may use a name given in the select list, although the table has no field K.
    // The set runs A to F, so D is at position 3.
    alias.FindFirst(QStringLiteral("K = 'D'"));
    EXPECT_EQ(alias.AbsolutePosition(), 3);
    db::Recordset grouped = d.OpenRecordset(QStringLiteral("SELECT Prezzo, count(*) AS n FROM Articoli GROUP BY Prezzo ORDER BY Prezzo DESC"));
    // At this point one article costs 30, three cost 20 and two cost 10, so only the last group
    // matches.
    grouped.FindFirst(QStringLiteral("n = 2"));
    ASSERT_FALSE(grouped.NoMatch());
    EXPECT_EQ(grouped[QStringLiteral("Prezzo")], QVariant(10.0));
    // A malformed condition raises an error and is not reported as a search without a match.
    EXPECT_EQ(errorOf([&] { grouped.FindFirst(QStringLiteral("Prezzo = = 1")); }), err::SyntaxError);
}

TEST_F(DbTest, SeekOnATableRecordset)
{
    d.CreateTable(QStringLiteral("Variabili"), fieldDef(QStringLiteral("NomeVar"), FieldType::Text, 50, false));
    d.AppendField(QStringLiteral("Variabili"), fieldDef(QStringLiteral("ValoreNumerico"), FieldType::Double));
    d.AppendIndex(QStringLiteral("Variabili"), indexDef(QStringLiteral("NomeVarInd"), QStringLiteral("NomeVar"), true, true));
    for (const char* k : {"Beta", "Alfa", "Gamma"})
        d.Execute(QStringLiteral("INSERT INTO Variabili (NomeVar, ValoreNumerico) VALUES (?, 1)"), {QLatin1String(k)});

    db::Recordset rs = d.OpenTable(QStringLiteral("Variabili"));
    // Seek needs an index chosen with SetIndex first; there is no default, even though the table
    // has a primary one.
    EXPECT_EQ(errorOf([&] { rs.Seek(QStringLiteral("="), {QStringLiteral("Alfa")}); }), err::NoCurrentIndex);
    EXPECT_EQ(errorOf([&] { rs.SetIndex(QStringLiteral("Nessuno")); }), err::ItemNotFound);
    rs.SetIndex(QStringLiteral("NomeVarInd"));
    rs.Seek(QStringLiteral("="), {QStringLiteral("gamma")});  // keys compare ignoring case
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs[QStringLiteral("NomeVar")], QVariant(QStringLiteral("Gamma")));
    // A successful Seek makes the found row current, so it can be edited straight away.
    rs.Edit();
    rs.SetField(QStringLiteral("ValoreNumerico"), 5);
    rs.Update();
    rs.Seek(QStringLiteral("="), {QStringLiteral("Delta")});
    EXPECT_TRUE(rs.NoMatch());
    // A failed Seek leaves no current row, unlike a failed Find, which keeps the position.
    EXPECT_EQ(errorOf([&] { rs.Fields(QStringLiteral("NomeVar")); }), err::NoCurrentRecord);
    rs.AddNew();
    rs.SetField(QStringLiteral("NomeVar"), QStringLiteral("Delta"));
    rs.Update();
    // Finds the first key not below B. The keys in index order are Alfa, Beta, Delta and Gamma,
    // with the row just added in its place.
    rs.Seek(QStringLiteral(">="), {QStringLiteral("B")});
    EXPECT_EQ(rs[QStringLiteral("NomeVar")], QVariant(QStringLiteral("Beta")));
    rs.MoveNext();  // on in index order
    EXPECT_EQ(rs[QStringLiteral("NomeVar")], QVariant(QStringLiteral("Delta")));
    // With this operator the nearest key below the given one is found.
    rs.Seek(QStringLiteral("<"), {QStringLiteral("Beta")});
    EXPECT_EQ(rs[QStringLiteral("NomeVar")], QVariant(QStringLiteral("Alfa")));
    EXPECT_EQ(rs.RecordCount(), 4);

    db::Recordset check = d.OpenRecordset(QStringLiteral("SELECT ValoreNumerico FROM Variabili WHERE NomeVar = 'GAMMA'"));
    EXPECT_EQ(check[QStringLiteral("ValoreNumerico")], QVariant(5.0));
    // Seek works on sets from OpenTable; one from a query refuses it.
    EXPECT_EQ(errorOf([&] { check.Seek(QStringLiteral("="), {1}); }), err::NotSupported);
    EXPECT_EQ(errorOf([&] { d.OpenTable(QStringLiteral("Nessuna")); }), err::TableNotFound);
}

TEST_F(DbTest, LongBinaryInPieces)
{
    makeArticoli();
    d.AppendField(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Logo"), FieldType::Binary));
    addArticolo(QStringLiteral("A"), 1);
    QByteArray picture;
    // The pattern repeats every 251 bytes, which does not divide 2048, so the pieces start with 0,
    // 40 and 80 and a swapped or misplaced piece would show.
    for (int i = 0; i < 5000; ++i)
        picture += char(i % 251);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    rs.Edit();
    // Gives the field some content first, so that the next edit can show it is replaced and not
    // extended.
    rs.AppendChunk(QStringLiteral("Logo"), QByteArray("old"));
    rs.Update();
    rs.Edit();
    // The pieces are 2048, 2048 and 904 bytes; mid stops at the end of the array.
    for (int at = 0; at < picture.size(); at += 2048)
        rs.AppendChunk(QStringLiteral("Logo"), picture.mid(at, 2048));  // the first piece replaces
    rs.Update();
    db::Recordset r = d.OpenRecordset(QStringLiteral("SELECT Logo FROM Articoli"));
    EXPECT_EQ(r.FieldSize(QStringLiteral("Logo")), picture.size());
    EXPECT_EQ(r[QStringLiteral("Logo")].toByteArray(), picture);
    // 2048 bytes are asked for at offset 4096 but only 904 are left, so a shorter piece comes
    // back.
    EXPECT_EQ(r.GetChunk(QStringLiteral("Logo"), 4096, 2048), picture.mid(4096));
}

TEST_F(DbTest, ClosedHandlesRaise91)
{
    makeArticoli();
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    d.Close();
    d.Close();  // idempotent
    // Closing the database also closes the sets opened from it.
    EXPECT_EQ(errorOf([&] { rs.Eof(); }), err::ObjectNotSet);
    EXPECT_EQ(errorOf([&] { d.Execute(QStringLiteral("SELECT 1")); }), err::ObjectNotSet);
    db::Database never;
    EXPECT_EQ(errorOf([&] { never.OpenRecordset(QStringLiteral("SELECT 1")); }), err::ObjectNotSet);
    db::Recordset none;
    EXPECT_EQ(errorOf([&] { none.MoveNext(); }), err::ObjectNotSet);
    // A recordset keeps its database alive when only the handle object goes away.
    db::Recordset kept = db::Database::Open(path).OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    // The table has no rows, so true means the set still answers; with its database closed it
    // would raise ObjectNotSet.
    EXPECT_TRUE(kept.Eof());
}

TEST_F(DbTest, WhichSelectionsCanBeEdited)
{
    makeArticoli();
    d.CreateTable(QStringLiteral("Tabella Spese"), fieldDef(QStringLiteral("Indice"), FieldType::AutoLong));
    d.AppendField(QStringLiteral("Tabella Spese"), fieldDef(QStringLiteral("Codice"), FieldType::Text, 10));
    addArticolo(QStringLiteral("A"), 1);
    // The name contains a space, so SQL has to quote it. The same code in both tables makes the
    // join, the product and the union below give one row each.
    d.Execute(QStringLiteral("INSERT INTO [Tabella Spese] (Codice) VALUES ('A')"));
    const struct {
        const char* sql;
        bool updatable;
    } cases[] = {
        {"SELECT * FROM articoli", true},
        {"select a.* from Articoli a where a.Codice = 'A' order by a.Indice limit 5", true},
        {"SELECT Codice FROM Articoli AS x WHERE Codice IN (SELECT Codice FROM Articoli GROUP BY Codice)", true},
        {"SELECT * FROM [Tabella Spese]", true},
        {"SELECT * FROM \"Tabella Spese\" WHERE left(Codice, 1) = 'A'", true},
        {"SELECT Articoli.Codice FROM Articoli INNER JOIN [Tabella Spese] s ON s.Codice = Articoli.Codice", false},
        {"SELECT Articoli.Codice FROM Articoli, [Tabella Spese]", false},
        {"SELECT Codice FROM Articoli GROUP BY Codice", false},
        {"SELECT max(Prezzo) AS m, Codice FROM Articoli", false},
        {"SELECT Codice FROM Articoli UNION SELECT Codice FROM [Tabella Spese]", false},
        {"SELECT * FROM (SELECT * FROM Articoli)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        db::Recordset rs = d.OpenRecordset(QLatin1String(c.sql));
        ASSERT_EQ(rs.RecordCount(), 1);
        EXPECT_EQ(rs.Updatable(), c.updatable);
        if (c.updatable) {
            rs.Edit();
            rs.SetField(QStringLiteral("Codice"), QStringLiteral("B"));
            rs.Update();
            // The second edit puts the code back, because the cases share the tables and later
            // ones look for A. It also shows that a row stays editable in the set after it stops
            // matching the WHERE.
            rs.Edit();
            rs.SetField(QStringLiteral("Codice"), QStringLiteral("A"));
            rs.Update();
        } else {
            // A set that cannot be updated refuses at Edit, before any value is set.
            EXPECT_EQ(errorOf([&] { rs.Edit(); }), err::NotUpdatable);
        }
    }
}

// The forward-only read gives the values a recordset gives, row by row, and
// fails as OpenRecordset fails.
TEST_F(DbTest, ForwardOnlyReadMatchesTheRecordset)
{
    makeArticoli();
    addArticolo(QStringLiteral("A"), 1.5, 2);
    addArticolo(QStringLiteral("B"), 0);
    d.Execute(QStringLiteral("UPDATE Articoli SET Data = ? WHERE Codice = 'A'"), {QDate(2024, 7, 1)});
    const QString sql = QStringLiteral("SELECT Codice, Prezzo, Qta, Data, Prezzo * 2 AS Doppio, left(Codice, 1) AS L "
                                       "FROM Articoli WHERE Prezzo >= ? ORDER BY Codice");
    db::Recordset rs = d.OpenRecordset(sql, {0});
    int righe = 0;
    d.ForEachRow(sql, {0}, [&](const db::Row& r) {
        // An ASSERT inside the lambda leaves only the lambda, not the test.
        ASSERT_FALSE(rs.Eof());
        ASSERT_EQ(r.FieldCount(), rs.FieldCount());
        for (int i = 0; i < r.FieldCount(); ++i) {
            EXPECT_EQ(r.FieldName(i), rs.FieldName(i));
            EXPECT_EQ(r.Fields(i), rs.Fields(i)) << "column " << i << " row " << righe;
            EXPECT_EQ(r.IsNull(i), db::isNull(rs.Fields(i)));
        }
        // The set advances once per callback, so both readings stay on the same row.
        rs.MoveNext();
        ++righe;
    });
    // The comparisons run only inside the callback, so without this count a read that gave no rows
    // would pass.
    EXPECT_EQ(righe, 2);
    EXPECT_TRUE(rs.Eof());

    d.ForEachRow(QStringLiteral("SELECT Codice, Prezzo, Qta, Data FROM Articoli WHERE Codice = 'A'"), {},
                 [](const db::Row& r) {
                     EXPECT_EQ(r.Text(0), QStringLiteral("A"));
                     EXPECT_EQ(r.Number(1), 1.5);
                     // Number gives 0 for text instead of raising, while a column index past the
                     // last one does raise.
                     EXPECT_EQ(r.Number(0), 0.0);  // text is no number
                     EXPECT_EQ(r.Text(3), QStringLiteral("2024-07-01 00:00:00"));
                     EXPECT_EQ(errorOf([&] { r.Fields(4); }), err::ItemNotFound);
                 });
    d.ForEachRow(QStringLiteral("SELECT Note FROM Articoli"), {}, [](const db::Row& r) {
        EXPECT_TRUE(r.IsNull(0));
        // Text gives an empty string for Null, where toText raises; IsNull is needed to tell the
        // two apart.
        EXPECT_EQ(r.Text(0), QString());
    });
    const auto nulla = [](const db::Row&) {};
    EXPECT_EQ(errorOf([&] { d.ForEachRow(QStringLiteral("SELECT * FROM Manca"), {}, nulla); }),
              errorOf([&] { d.OpenRecordset(QStringLiteral("SELECT * FROM Manca")); }));
    // The statement has one placeholder and gets no value.
    EXPECT_EQ(errorOf([&] { d.ForEachRow(sql, {}, nulla); }), err::ParameterCount);
    EXPECT_EQ(errorOf([&] { db::Database().ForEachRow(sql, {0}, nulla); }), err::ObjectNotSet);
}
