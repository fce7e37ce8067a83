// Table, field and index definitions: read back exactly, and the failures
// the table procedures rely on.
#include "DbFixture.h"

using db::FieldType;
namespace err = db::err;

// Builds tables through CreateTable, AppendField and AppendIndex, then checks what GetTableDef
// reports and how rows behave under those definitions. The fixture's Articoli table, with eight
// fields and two indexes, is the base of most checks, so changing makeArticoli shifts the counts
// and positions expected here. Size, empty text and type rules are tried both through a recordset
// and through plain SQL, since both ways must refuse the same values. The last test starts from a
// table made by SQL alone, with no field definitions given to the layer.
TEST_F(DbTest, DefinitionsReadBackExactlyAfterReopening)
{
    makeArticoli();
    d.CreateTable(QStringLiteral("Variabili"), fieldDef(QStringLiteral("NomeVar"), FieldType::Text, 50, false));
    d.AppendField(QStringLiteral("Variabili"), fieldDef(QStringLiteral("Flag"), FieldType::Integer));
    d.AppendField(QStringLiteral("Variabili"), fieldDef(QStringLiteral("Dati"), FieldType::Binary));
    // fieldDef passes size 0 when none is given; the field must read back as 50, checked below.
    d.AppendField(QStringLiteral("Variabili"), fieldDef(QStringLiteral("Larghezza"), FieldType::Text));  // default size
    d.AppendIndex(QStringLiteral("Variabili"), indexDef(QStringLiteral("NomeVarInd"), QStringLiteral("NomeVar"), true, true));
    // Blanks around the names and the ';' are handled by splitFieldList in indexDef, giving Flag
    // then NomeVar. The order matters and is compared below.
    d.AppendIndex(QStringLiteral("Variabili"), indexDef(QStringLiteral("Doppio"), QStringLiteral(" Flag ; NomeVar "), false, false));
    // Reading through a new connection means the definitions must come from the file, not from
    // anything d still remembers.
    d.Close();

    db::Database r = db::Database::Open(path);
    EXPECT_EQ(r.TableNames(), (QStringList{QStringLiteral("Articoli"), QStringLiteral("Variabili")}));
    EXPECT_TRUE(r.TableExists(QStringLiteral("articoli")));
    EXPECT_FALSE(r.TableExists(QStringLiteral("ondaris_sys_fields")));

    // Names are looked up without regard to case, but the definition carries the spelling used at
    // creation.
    const db::TableDef a = r.GetTableDef(QStringLiteral("ARTICOLI"));
    EXPECT_EQ(a.name, QStringLiteral("Articoli"));
    struct Expected {
        const char* name;
        FieldType type;
        int size;
        bool zl;
    };
    // fieldDef asks for empty text to be allowed unless told otherwise, yet the counter, number,
    // date and Yes/No fields read back false. Here the flag stays true on Descrizione and Note
    // alone; Codice was created with it off.
    const Expected fields[] = {{"Indice", FieldType::AutoLong, 0, false}, {"Codice", FieldType::Text, 10, false},
                               {"Descrizione", FieldType::Text, 50, true}, {"Prezzo", FieldType::Double, 0, false},
                               {"Data", FieldType::Date, 0, false},       {"Attivo", FieldType::Boolean, 0, false},
                               {"Note", FieldType::Memo, 0, true},        {"Qta", FieldType::Long, 0, false}};
    // An ASSERT, because the loop runs to a.fields.size() and indexes the expected array with it:
    // a longer list would read past its end.
    ASSERT_EQ(a.fields.size(), std::size(fields));
    for (size_t i = 0; i < a.fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        EXPECT_EQ(a.fields[i].name, QLatin1String(fields[i].name));
        EXPECT_EQ(a.fields[i].type, fields[i].type);
        EXPECT_EQ(a.fields[i].size, fields[i].size);
        EXPECT_EQ(a.fields[i].allowZeroLength, fields[i].zl);
    }
    ASSERT_EQ(a.indexes.size(), 2u);
    EXPECT_EQ(a.indexes[0].name, QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(a.indexes[0].primary);
    EXPECT_EQ(a.indexes[1].name, QStringLiteral("CodiceInd"));
    EXPECT_FALSE(a.indexes[1].primary);
    EXPECT_TRUE(a.indexes[1].unique);

    const db::TableDef v = r.GetTableDef(QStringLiteral("Variabili"));
    // Stops the test if the lookup gives a null pointer, since the next line dereferences the
    // result of the same search.
    ASSERT_NE(v.field(QStringLiteral("larghezza")), nullptr);
    EXPECT_EQ(v.field(QStringLiteral("Larghezza"))->size, 50);
    EXPECT_EQ(v.field(QStringLiteral("Flag"))->type, FieldType::Integer);
    EXPECT_EQ(v.field(QStringLiteral("Dati"))->type, FieldType::Binary);
    ASSERT_NE(v.index(QStringLiteral("doppio")), nullptr);
    EXPECT_EQ(v.index(QStringLiteral("Doppio"))->fields, (QStringList{QStringLiteral("Flag"), QStringLiteral("NomeVar")}));
    EXPECT_FALSE(v.index(QStringLiteral("Doppio"))->unique);
    EXPECT_TRUE(v.index(QStringLiteral("NomeVarInd"))->primary);
}

TEST_F(DbTest, TableProceduresFailuresRaiseTheEngineNumbers)
{
    makeArticoli();
    addArticolo(QStringLiteral("A"), 1);
    // Same price as row A on purpose: the unique index on Prezzo tried below must find a
    // duplicate.
    addArticolo(QStringLiteral("B"), 1, 5);
    const QString t = QStringLiteral("Articoli");
    EXPECT_EQ(errorOf([&] { d.CreateTable(t, fieldDef(QStringLiteral("X"), FieldType::Long)); }), err::TableExists);
    // Differs from Codice in case and type, and still counts as the same field; primarykey below
    // clashes with PrimaryKey in the same way.
    EXPECT_EQ(errorOf([&] { d.AppendField(t, fieldDef(QStringLiteral("codice"), FieldType::Memo)); }), err::FieldExists);
    EXPECT_EQ(errorOf([&] { d.AppendIndex(t, indexDef(QStringLiteral("primarykey"), QStringLiteral("Qta"), false, false)); }),
              err::IndexExists);
    // Codice holds A and B, distinct and not Null, so the data would allow this key: the refusal
    // comes from the primary index already there.
    EXPECT_EQ(errorOf([&] { d.AppendIndex(t, indexDef(QStringLiteral("Altra"), QStringLiteral("Codice"), true, true)); }),
              err::PrimaryExists);
    // One unknown name in the list is enough to refuse the index, even though Codice exists.
    EXPECT_EQ(errorOf([&] { d.AppendIndex(t, indexDef(QStringLiteral("Manca"), QStringLiteral("Codice;Nessuno"), false, false)); }),
              err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { d.AppendIndex(t, indexDef(QStringLiteral("PrezzoUnico"), QStringLiteral("Prezzo"), false, true)); }),
              err::DuplicateKey);
    // Asking for a definition gives ItemNotFound, while a query naming an unknown table gives
    // TableNotFound.
    EXPECT_EQ(errorOf([&] { d.GetTableDef(QStringLiteral("Nessuna")); }), err::ItemNotFound);
    EXPECT_EQ(errorOf([&] { d.AppendField(QStringLiteral("Nessuna"), fieldDef(QStringLiteral("X"), FieldType::Long)); }),
              err::ItemNotFound);

    // A primary index over Nulls, on a table that has none yet.
    d.CreateTable(QStringLiteral("Pagamenti"), fieldDef(QStringLiteral("Codice"), FieldType::Text, 20));
    d.Execute(QStringLiteral("INSERT INTO Pagamenti (Codice) VALUES (NULL)"));
    // Tried on a table without a primary index, because on Articoli the PrimaryExists refusal
    // would hide the one about Nulls.
    EXPECT_EQ(errorOf([&] { d.AppendIndex(QStringLiteral("Pagamenti"), indexDef(QStringLiteral("Primario"), QStringLiteral("Codice"), true, true)); }),
              err::PrimaryNull);

    // Nothing of the refused steps was kept.
    const db::TableDef a = d.GetTableDef(t);
    EXPECT_EQ(a.indexes.size(), 2u);
    EXPECT_EQ(a.fields.size(), 8u);
    EXPECT_EQ(d.GetTableDef(QStringLiteral("Pagamenti")).indexes.size(), 0u);
}

TEST_F(DbTest, AppendedFieldsComeLastAndOldRowsHaveNoValue)
{
    makeArticoli();
    const int first = addArticolo(QStringLiteral("A"), 2.5);
    d.AppendField(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Sconto"), FieldType::Double));
    d.AppendField(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Omaggio"), FieldType::Boolean));
    // A second counter, added while the table already holds a row: that row must be numbered too,
    // and the new counter must go on from there.
    d.AppendField(QStringLiteral("Articoli"), fieldDef(QStringLiteral("Riga"), FieldType::AutoLong));

    const db::TableDef a = d.GetTableDef(QStringLiteral("Articoli"));
    // makeArticoli leaves eight fields at positions 0 to 7, so the first one appended lands at 8.
    EXPECT_EQ(a.fields[8].name, QStringLiteral("Sconto"));
    EXPECT_EQ(a.fields.back().name, QStringLiteral("Riga"));

    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[QStringLiteral("Indice")], QVariant(first));
    EXPECT_TRUE(db::isNull(rs[QStringLiteral("Sconto")]));
    EXPECT_EQ(rs[QStringLiteral("Omaggio")], QVariant(false));  // Yes/No is never Null
    EXPECT_EQ(rs[QStringLiteral("Riga")], QVariant(1));         // a counter numbers the old rows
    // A counter that is not the first column, nor the only one.
    rs.AddNew();
    // Both counters are readable as soon as AddNew returns, before Update. addArticolo relies on
    // this to return the number of its row.
    EXPECT_EQ(rs[QStringLiteral("Indice")], QVariant(first + 1));
    EXPECT_EQ(rs[QStringLiteral("Riga")], QVariant(2));
    rs.SetField(QStringLiteral("Codice"), QStringLiteral("B"));
    rs.Update();
}

TEST_F(DbTest, SizesAndEmptyTextAreRefusedAlsoThroughSql)
{
    makeArticoli();
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Articoli"));
    rs.AddNew();
    // One character over the size of 10 given to Codice.
    rs.SetField(QStringLiteral("Codice"), QString(11, QLatin1Char('x')));
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::FieldTooSmall);
    EXPECT_TRUE(rs.EditMode());  // the pending row stays: fix it and save again
    // A default QString counts here as empty text, not as Null, so the refusal is ZeroLength.
    rs.SetField(QStringLiteral("Codice"), QString());
    EXPECT_EQ(errorOf([&] { rs.Update(); }), err::ZeroLength);
    // Exactly 10 characters: the size is inclusive.
    rs.SetField(QStringLiteral("Codice"), QString(10, QLatin1Char('x')));
    rs.SetField(QStringLiteral("Descrizione"), QString());  // allowed there
    rs.Update();
    EXPECT_EQ(rs.RecordCount(), 1);

    try {
        // 51 characters against a size of 50, sent as a bound value: the limit holds for SQL that
        // does not pass through a recordset.
        d.Execute(QStringLiteral("UPDATE Articoli SET Descrizione = ?"), {QString(51, QLatin1Char('y'))});
        ADD_FAILURE() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), err::FieldTooSmall);
        EXPECT_TRUE(e.description().contains(QLatin1String("Descrizione")));  // names the field
    }
    EXPECT_EQ(errorOf([&] { d.Execute(QStringLiteral("INSERT INTO Articoli (Codice) VALUES ('')")); }), err::ZeroLength);
    EXPECT_EQ(errorOf([&] { d.Execute(QStringLiteral("UPDATE Articoli SET Attivo = NULL")); }), err::NullNotAllowed);
    EXPECT_EQ(errorOf([&] { d.Execute(QStringLiteral("UPDATE Articoli SET Qta = 'molti'")); }), err::TypeMismatch);
    // Unique text ignores letter case, as the original engine did.
    EXPECT_EQ(errorOf([&] { d.Execute(QStringLiteral("INSERT INTO Articoli (Codice) VALUES ('XXXXXXXXXX')")); }),
              err::DuplicateKey);
}

TEST_F(DbTest, TableMadeOutsideTheLayerIsReadWithItsSqlTypes)
{
    // Plain SQL bypasses CreateTable, so field types have to be worked out from the column
    // declarations: INTEGER reads as Long and REAL as Double.
    d.Execute(QStringLiteral("CREATE TABLE Comuni (Comune TEXT, Cap TEXT, Abitanti INTEGER, Quota REAL)"));
    d.Execute(QStringLiteral("INSERT INTO Comuni VALUES ('Rimini', '47921', 150000, 5.5)"));
    const db::TableDef t = d.GetTableDef(QStringLiteral("Comuni"));
    ASSERT_EQ(t.fields.size(), 4u);
    EXPECT_EQ(t.fields[2].type, FieldType::Long);
    EXPECT_EQ(t.fields[3].type, FieldType::Double);
    db::Recordset rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Comuni"));
    EXPECT_EQ(rs[QStringLiteral("Abitanti")], QVariant(150000));
    // The table declares no key and no counter, yet its row can be edited and saved through the
    // recordset.
    rs.Edit();
    rs.SetField(QStringLiteral("Cap"), QStringLiteral("47923"));
    rs.Update();
    // Reads through a new recordset, so the value comes from the table and not from the set just
    // edited.
    EXPECT_EQ(d.OpenRecordset(QStringLiteral("SELECT Cap FROM Comuni"))[QStringLiteral("Cap")], QVariant(QStringLiteral("47923")));
    d.AppendIndex(QStringLiteral("Comuni"), indexDef(QStringLiteral("CapInd"), QStringLiteral("Cap"), false, false));
    EXPECT_EQ(d.GetTableDef(QStringLiteral("Comuni")).indexes.size(), 1u);
}
