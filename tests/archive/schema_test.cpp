// The tables a creation run leaves in a new or an older archive.
#include "Ambiente.h"
#include "Confronto.h"

#include "archive/ProceduraTabella.h"

namespace prova {
namespace {

using core::PercorsoDatabase;

// The fixture adds nothing to ArchivioDiProva and just gives these tests their group name. Five
// tests run Crea() on a missing or hand-made archive, then open the result afresh and compare its
// structure and rows with what is expected; the last one calls the table procedure directly to see
// its errors. Hand-made archives are built in an inner block, so their handle is gone before the
// run opens the same file.
class Schema : public ArchivioDiProva {};

TEST_F(Schema, NewArchiveGetsEveryTableAsDefined)
{
    ASSERT_TRUE(Crea());

    const QList<TabellaAttesa> attese = SchemaAtteso();
    // The first 29 expected tables belong to the main archive and the thirtieth, attese[29], to
    // the separate user log, which is why the loops below stop at 29. This is an ASSERT because a
    // shorter list would make those accesses run past its end.
    ASSERT_EQ(attese.size(), 30);
    db::Database d = Apri();
    QStringList nomi;
    for (int i = 0; i < 29; ++i)
        nomi << attese[i].nome;
    // Lists compare by position, so an extra table, a missing one or one in another place fails
    // here.
    EXPECT_EQ(d.TableNames(), nomi);
    for (int i = 0; i < 29; ++i) {
        // The differences come back as texts: an empty list means a match, and the joined texts
        // tell in the failure message what is wrong.
        const QStringList diff = Differenze(d.GetTableDef(attese[i].nome), attese[i]);
        EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
    }

    // The field counts the tables are known by.
    const QList<QPair<const char*, int>> conteggi = {
        {"Configurazioni", 67}, {"Testate", 143}, {"Righe", 28}, {"TabellaDocumenti", 4},
        {"TabellaPagamenti", 11}, {"TabellaScontriniEmessi", 13}, {"TabellaIngressi", 25},
        {"Stampa", 4}, {"Stampa2", 12}, {"Variabili", 4}};
    // The numbers are written out, so a field added to one of these tables needs its number
    // changed here too, and for Testate also in the older-archive test, which expects the same
    // 143.
    for (const auto& [tabella, campi] : conteggi)
        EXPECT_EQ(d.GetTableDef(S(tabella)).fields.size(), size_t(campi)) << tabella;

    // The user-log archive, with its password, in the documents folder.
    EXPECT_EQ(core::PercorsoDatabaseLog, PercorsoLogPredefinito());
    db::Database log = db::Database::Open(PercorsoLogPredefinito(), db::OpenMode::Exclusive, archive::PasswordArchivioLog());
    EXPECT_EQ(log.TableNames(), QStringList{S("TabellaLogUtenti")});
    const QStringList diff = Differenze(log.GetTableDef(S("TabellaLogUtenti")), attese[29]);
    EXPECT_TRUE(diff.isEmpty()) << diff.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Schema, NewArchiveHoldsOnlyTheDefaultRows)
{
    ASSERT_TRUE(Crea());

    db::Database d = Apri();
    // The ordering makes the comparison by position reliable. QString::number writes 5.0 as 5,
    // hence no decimals in the expected texts.
    db::Recordset prezzi = d.OpenRecordset(S("select Descrizione, Prezzo from ListinoIngresso order by Indice"));
    QStringList righe;
    for (; !prezzi.Eof(); prezzi.MoveNext())
        righe << prezzi.Fields(0).toString() + S("=") + QString::number(prezzi.Fields(1).toDouble());
    EXPECT_EQ(righe, (QStringList{S("Intera Giornata=5"), S("Mezza Giornata=3"), S("Intera Giornata - Festivo=7"),
                                  S("Mezza Giornata - Festivo=5"), S("Ingresso Libero=0")}));

    db::Recordset tipi = d.OpenRecordset(S("select * from TabellaTipologieArticoliSpiaggia order by Indice"));
    QStringList letti;
    // Each row becomes one text. arg() fills the lowest markers still open, so the calls must keep
    // this order: two texts for %1 and %2, the colour for %3, three texts for %4 to %6, then the
    // four sizes. The colour uses format 'f' without decimals because the default format would
    // turn 12615680 into 1.26157e+07.
    for (; !tipi.Eof(); tipi.MoveNext())
        letti << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10")
                     .arg(tipi[S("CodiceArticolo")].toString(), tipi[S("Articolo")].toString())
                     .arg(tipi[S("Colore")].toDouble(), 0, 'f', 0)
                     .arg(tipi[S("PercorsoImmagineArticoloLibero")].toString(),
                          tipi[S("PercorsoImmagineArticoloOccupato")].toString(), tipi[S("Tipo")].toString())
                     .arg(tipi[S("AltezzaArticoloLibero")].toDouble())
                     .arg(tipi[S("LarghezzaArticoloLibero")].toDouble())
                     .arg(tipi[S("AltezzaArticoloOccupato")].toDouble())
                     .arg(tipi[S("LarghezzaArticoloOccupato")].toDouble());
    EXPECT_EQ(letti, (QStringList{
                         S("01|Ombrellone|12615680|01libero.gif|01occupato.gif|Prenotabile|1|1|0.9|0.9"),
                         S("02|Ombrellone Hawaiano|65535|02libero.gif|02occupato.gif|Prenotabile|2|2|1.8|1.8"),
                         S("03|Cabina|33023|03libero.jpg|03occupato.jpg|Prenotabile|1|1|1|1"),
                         S("Pass|Passerella|8421504|Passlibero.gif|Passoccupato.gif|Non Prenotabile|1|1|1|1"),
                         S("Stab|Stabilimento|16384|Stablibero.gif|Staboccupato.gif|Non Prenotabile|2|4|2|4"),
                     }));

    // Nothing else but the fiscal register's defaults of the migrations and
    // the version the run recorded once they were done.
    EXPECT_EQ(Valore(S("select Versione from TabellaVersione")).toString(), core::VersioneProgramma);
    for (const QString& t : d.TableNames()) {
        // A table not named here must be empty, so a default row given to another table needs its
        // own case in this chain.
        const int attese = t == S("ListinoIngresso") || t == S("TabellaTipologieArticoliSpiaggia") ? 5
                           : t == S("Variabili")                                                   ? 10
                           : t == S("TabellaVersione")                                             ? 1
                                                                                                   : 0;
        EXPECT_EQ(Conta(S("select * from ") + t), attese) << t.toStdString();
    }
}

TEST_F(Schema, SecondRunAddsNothing)
{
    ASSERT_TRUE(Crea());
    QString prima;
    {
        db::Database d = Apri();
        prima = Struttura(d);
    }
    ASSERT_TRUE(Crea());
    db::Database d = Apri();
    EXPECT_EQ(Struttura(d), prima);
    // If the run inserted its defaults without looking at what is there, this count would be 10.
    EXPECT_EQ(Conta(S("select * from ListinoIngresso")), 5);
    EXPECT_EQ(Conta(S("select * from TabellaTipologieArticoliSpiaggia")), 5);
}

TEST_F(Schema, OlderTablesGetTheirMissingFieldsAtTheEnd)
{
    {
        db::Database d = db::Database::Create(core::PercorsoDatabase);
        // Only 60 of the 67 fields are made. RagSociale and ValIva4 have to be among them, since
        // the next line fills them.
        CreaTabellaParziale(d, "Configurazioni", 60, true);
        AggiungiRiga(d, S("Configurazioni"), {{S("RagSociale"), S("Lido Azzurro")}, {S("ValIva4"), 22.0}});

        // Users of an old version: the last right is there, four others not.
        const archive::DefinizioneTabella* u = archive::TrovaTabella(S("TabellaUtenti"));
        // The old table is put together from today's definitions, so its four fields have the
        // right types and the run has only the others to add.
        d.CreateTable(S("TabellaUtenti"), archive::ComeFieldDef(u->campi[0]));
        for (const char* c : {"Utente", "Password", "Planning"})
            for (const auto& f : u->campi)
                if (S(f.nome) == S(c))
                    d.AppendField(S("TabellaUtenti"), archive::ComeFieldDef(f));
        AggiungiRiga(d, S("TabellaUtenti"), {{S("Utente"), S("Mario")}, {S("Planning"), 1}});

        // Receipts stored before they told what they belong to.
        CreaTabellaParziale(d, "TabellaScontriniEmessi", 11, true);
        // The row is given no TipoScontrino; the run must supply the value for it, as checked
        // below.
        AggiungiRiga(d, S("TabellaScontriniEmessi"), {{S("Descrizione"), S("Ombrellone 12")}});

        // A document type stored narrower than today's.
        d.CreateTable(S("Testate"), {S("DataDoc"), db::FieldType::Date, 0, false});
        d.AppendField(S("Testate"), {S("NroDoc"), db::FieldType::Long, 0, false});
        // The size 20 is checked again after the run: a field that already exists keeps its width,
        // even where the definition has another.
        d.AppendField(S("Testate"), {S("TipoDoc"), db::FieldType::Text, 20, true});
    }
    ASSERT_TRUE(Crea());

    db::Database d = Apri();
    const QList<TabellaAttesa> attese = SchemaAtteso();
    EXPECT_TRUE(Differenze(d.GetTableDef(S("Configurazioni")), attese[0]).isEmpty());
    EXPECT_EQ(Valore(S("select RagSociale from Configurazioni")).toString(), S("Lido Azzurro"));
    EXPECT_EQ(Valore(S("select ValIva4 from Configurazioni")).toDouble(), 22.0);
    // A field added to a table with rows is null in them, unlike TipoScontrino below, which the
    // run fills in.
    EXPECT_TRUE(db::isNull(Valore(S("select PasswordPrivacy from Configurazioni"))));

    QStringList campi;
    for (const db::FieldDef& f : d.GetTableDef(S("TabellaUtenti")).fields)
        campi << f.name;
    // The four old fields keep their places and the twelve missing ones follow them.
    EXPECT_EQ(campi, (QStringList{S("Indice"), S("Utente"), S("Password"), S("Planning"), S("Anagrafiche"),
                                  S("Prenotazioni"), S("Documenti"), S("Listini"), S("AnagraficheSoloLettura"),
                                  S("PrenotazioniSoloLettura"), S("ListiniSoloLettura"), S("DocumentiSoloLettura"),
                                  S("StoricoPrenotazioni"), S("Statistiche"), S("NonAttivo"),
                                  S("StampaSituazionePrenotazioni")}));
    EXPECT_EQ(Valore(S("select Planning from TabellaUtenti")).toInt(), 1);
    EXPECT_TRUE(db::isNull(Valore(S("select Statistiche from TabellaUtenti"))));

    const db::TableDef scontrini = d.GetTableDef(S("TabellaScontriniEmessi"));
    EXPECT_EQ(scontrini.fields.back().name, S("AnnoIngresso"));
    EXPECT_EQ(Valore(S("select TipoScontrino from TabellaScontriniEmessi")).toString(), S("PrenotazioneSpiaggia"));

    const db::TableDef testate = d.GetTableDef(S("Testate"));
    // This has to be an ASSERT, as the next line dereferences the pointer.
    ASSERT_NE(testate.field(S("TipoDoc")), nullptr);
    EXPECT_EQ(testate.field(S("TipoDoc"))->size, 20);
    // Three fields were there, so the run has added 140.
    EXPECT_EQ(testate.fields.size(), size_t(143));  // the last one the name's search key
    EXPECT_EQ(testate.indexes.size(), archive::TrovaTabella(S("Testate"))->indici.size());
}

TEST_F(Schema, IndexesTheRowsRefuseAreLeftOutQuietly)
{
    {
        db::Database d = db::Database::Create(core::PercorsoDatabase);
        // Two cards with one code: no unique index on the code can be made.
        CreaTabellaParziale(d, "TabellaAnagrafiche", 20);
        AggiungiRiga(d, S("TabellaAnagrafiche"), {{S("CodiceAnagrafica"), S("7")}, {S("RagSociale"), S("Rossi")}});
        AggiungiRiga(d, S("TabellaAnagrafiche"), {{S("CodiceAnagrafica"), S("7")}, {S("RagSociale"), S("Bianchi")}});
        // Sectors of a table made without Indice: no primary key can be made.
        d.CreateTable(S("TabellaSettoriSpiaggia"), {S("Settore"), db::FieldType::Text, 250, true});
        // Two documents with one key.
        CreaTabellaParziale(d, "Testate", 3);
        // Both rows get this same date, number 1 and type Fattura, which is the duplicate that the
        // index Primario refuses.
        const QDateTime giorno(QDate(2024, 7, 1), QTime(0, 0));
        for (int i = 0; i < 2; ++i)
            AggiungiRiga(d, S("Testate"), {{S("DataDoc"), giorno}, {S("NroDoc"), 1}, {S("TipoDoc"), S("Fattura")}});
    }
    // An index that cannot be made does not count as a failure of the run.
    EXPECT_TRUE(Crea());

    db::Database d = Apri();
    const db::TableDef anagrafiche = d.GetTableDef(S("TabellaAnagrafiche"));
    // One refused index does not stop the table's others: the primary key is there, SecondaryKey
    // is not, and both rows with code 7 are kept.
    EXPECT_NE(anagrafiche.index(S("PrimaryKey")), nullptr);
    EXPECT_EQ(anagrafiche.index(S("SecondaryKey")), nullptr);
    EXPECT_EQ(Conta(S("select * from TabellaAnagrafiche")), 2);

    const db::TableDef settori = d.GetTableDef(S("TabellaSettoriSpiaggia"));
    QStringList campi;
    for (const db::FieldDef& f : settori.fields)
        campi << f.name;
    // Indice is not added to a table that lacks it, while the other missing fields are appended as
    // usual. SecondaryKey can therefore still be made, but the primary key cannot.
    EXPECT_EQ(campi, (QStringList{S("Settore"), S("Note"), S("Colore"), S("CodiceSettore")}));
    EXPECT_EQ(settori.index(S("PrimaryKey")), nullptr);
    EXPECT_NE(settori.index(S("SecondaryKey")), nullptr);

    const db::TableDef testate = d.GetTableDef(S("Testate"));
    EXPECT_EQ(testate.index(S("Primario")), nullptr);
    // Exactly one index fewer than defined, so Primario is the only one lost.
    EXPECT_EQ(testate.indexes.size(), archive::TrovaTabella(S("Testate"))->indici.size() - 1);
}

TEST_F(Schema, ProcedureLeavesAnOpeningFailureToItsCaller)
{
    const archive::DefinizioneTabella* t = archive::TrovaTabella(S("Configurazioni"));
    try {
        // The folder manca is not there, so the path itself is refused. If no error came, FAIL()
        // would record the failure and leave the test at once.
        archive::EseguiProceduraTabella(*t, Cartella() + S("/manca/Archivio.mdb"));
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::InvalidPath);
    }
    try {
        // Here the folder exists but the file does not, because this test has not called Crea():
        // the procedure opens an archive and does not create one.
        archive::EseguiProceduraTabella(*t, Percorso());
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::FileNotFound);
    }
}

}  // namespace
}  // namespace prova
