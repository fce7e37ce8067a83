// The archive stays a plain SQLite file: the stock sqlite3 shell checks,
// vacuums, dumps and edits an archive the program opened and wrote, the
// program then finds what the shell wrote, names are listed in the order an
// Italian reads them, and an archive of the earlier version (indexes in the
// program's own letter order) is converted at its next start, its rows unchanged.
#include "Ambiente.h"

#include "archive/ChiaviRicerca.h"
#include "archive/CompletamentoIndici.h"
#include "archive/VersioneArchivio.h"
#include "customers/ElencoClienti.h"
#include "customers/ProposteClienti.h"
#include "documents/window/RicercaDocumenti.h"

#include <QProcess>

namespace prova {
namespace {

// What one run of the shell gave back. The code stays -1 when the shell could not be started or
// did not end normally, so a check for 0 fails in those cases too. Both texts are stored trimmed,
// which lets a test compare the output with a bare "ok".
struct EsitoShell {
    int codice = -1;
    QString uscita, errori;
};

// The stock shell on file, the commands given on its input.
EsitoShell Shell(const QString& file, const QString& comandi, const QStringList& opzioni = {QStringLiteral("-bail")})
{
    // The default option -bail makes the shell stop at the first failing statement, so an error in
    // the middle of a script is not passed over by the statements after it.
    QProcess p;
    p.start(QStringLiteral("sqlite3"), opzioni + QStringList{file});
    EsitoShell e;
    // Without a sqlite3 program on the path the result keeps its code of -1, and the tests fail on
    // that instead of waiting.
    if (!p.waitForStarted(10000))
        return e;
    p.write(comandi.toUtf8());
    // Closing the input tells the shell that no more commands follow. Without it the shell would
    // go on waiting for input and the wait below would last its full 60 seconds.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    e.codice = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.uscita = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    e.errori = QString::fromUtf8(p.readAllStandardError()).trimmed();
    return e;
}

// The argument is usually a call that runs the shell, so it is evaluated once into es_ and not
// repeated in each check. Text on the error stream counts as a failure even with exit code 0. The
// do/while makes the macro behave as one statement.
#define ATTESO_OK(e)                                                     \
    do {                                                                 \
        const EsitoShell es_ = (e);                                      \
        EXPECT_EQ(es_.codice, 0) << es_.errori.toStdString();            \
        EXPECT_TRUE(es_.errori.isEmpty()) << es_.errori.toStdString();   \
    } while (0)

// The names are out of order on purpose and differ in letter case, in accents or in both. Æ, Ø and
// Ł have no Unicode decomposition into a plain letter and an accent, so removing accents alone
// would not turn ÆRØ into the key aero.
const QStringList kNomi = {S("rossi anna"), S("Rossi Mario"), S("ROSSI NICOLÒ"), S("Zanetti Paolo"),
                           S("ÆRØ"),        S("Èlite Srl"),   S("ÜNAL Deniz"),   S("Łukasz Nowak"),
                           S("CITTÀ BASSA"), S("Città Alta"),  S("Elite Srl")};

class StrumentiSqlite : public ArchivioDiProva {
protected:
    // Stores every name three times: as a customer, as the name on an invoice and as an additional
    // name. These are the three tables whose rows the conversion test compares.
    void SetUp() override
    {
        ArchivioDiProva::SetUp();
        ArchivioNuovo();
        db::Database d = Apri();
        int codice = 1;
        for (const QString& n : kNomi) {
            // codice is raised within this call, so the two inserts below use the next number: the
            // first name gets customer code 1 but document number 2. The documents are thus
            // numbered 2 to 12, clear of the 100 used later. A name without a space, such as ÆRØ,
            // gets an empty Nome.
            AggiungiRiga(d, S("TabellaAnagrafiche"),
                         {{S("CodiceAnagrafica"), QString::number(codice++)}, {S("RagSociale"), n},
                          {S("Cognome"), n.section(QLatin1Char(' '), 0, 0)}, {S("Nome"), n.section(QLatin1Char(' '), 1)}});
            d.Execute(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale) VALUES ('Fattura', ?, ?, ?)"),
                      {QDateTime(QDate(2025, 7, 1), QTime()), codice, n});
            d.Execute(S("INSERT INTO TabellaNominativiAggiuntivi (IndicePrenotazioneAssociata, Nominativo) VALUES (?, ?)"),
                      {codice, n});
        }
        // Closed here because the shell and the helpers below open the file on their own.
        d.Close();
    }

    QStringList Lista(const QString& sql, const db::Params& p = {}) const
    {
        QStringList v;
        db::Database d = Apri();
        d.ForEachRow(sql, p, [&](const db::Row& r) { v << r.Text(0); });
        return v;
    }
    // Runs the query of the customer list sorted by name and reads its third column, keeping the
    // rows in the order the query gives them.
    QStringList ElencoClienti() const
    {
        const customers::QueryElenco q = customers::QueryListaClienti({}, {}, S("Ragione Sociale"), false);
        QStringList v;
        db::Database d = Apri();
        d.ForEachRow(q.sql, q.parametri, [&](const db::Row& r) { v << r.Text(2); });
        return v;
    }
    QStringList Proposte(const QString& testo) const
    {
        QStringList v;
        for (const customers::RigaRicerca& r : customers::LeggiRigheRicerca(customers::CampoRicerca::RagSociale, testo))
            v << r.campo.toString();
        return v;
    }
    // The rows of the table, the search-key columns left out.
    QStringList Righe(const QString& tabella) const
    {
        QStringList colonne;
        db::Database d = Apri();
        d.ForEachRow(S("SELECT name FROM pragma_table_info(?) WHERE name NOT LIKE '%Chiave'"), {tabella},
                     [&](const db::Row& r) { colonne << S("quote(\"") + r.Text(0) + S("\")"); });
        return Lista(S("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(colonne.join(S(" || '|' || ")), tabella));
    }
};

TEST_F(StrumentiSqlite, TheStockShellChecksVacuumsDumpsAndEditsTheArchive)
{
    const QString file = core::FileArchivio(core::PercorsoDatabase);
    // The program's own saves wrote the keys.
    EXPECT_EQ(Valore(S("SELECT RagSocialeChiave FROM TabellaAnagrafiche WHERE RagSociale = 'ÆRØ'")).toString(), S("aero"));
    // Ł becomes a plain l in the key, besides the change to small letters.
    EXPECT_EQ(Valore(S("SELECT NominativoChiave FROM TabellaNominativiAggiuntivi WHERE Nominativo = 'Łukasz Nowak'"))
                  .toString(),
              S("lukasz nowak"));
    // IS NOT also counts a row whose key is null, which <> would pass over. ondaris_chiave is the
    // program's own function, so this query has to run on the program's connection and not in the
    // shell.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM Testate WHERE RagSocialeChiave IS NOT ondaris_chiave(RagSociale)")).toInt(), 0);
    // Nothing in the file needs anything of the program's.
    EXPECT_EQ(Lista(S("SELECT name FROM sqlite_schema WHERE instr(upper(sql), 'ONDARIS_NOCASE') > 0 "
                      "OR instr(upper(sql), 'ONDARIS_CHIAVE') > 0")),
              QStringList{});

    for (const char* c : {"PRAGMA integrity_check;", "PRAGMA quick_check;"}) {
        const EsitoShell e = Shell(file, S(c));
        EXPECT_EQ(e.uscita, S("ok")) << c << e.errori.toStdString();
        EXPECT_TRUE(e.errori.isEmpty()) << e.errori.toStdString();
    }
    ATTESO_OK(Shell(file, S("VACUUM;")));
    // VACUUM INTO refuses a target that already holds data, so the copy needs a new name.
    const QString copia = Cartella() + S("/copia.mdb");
    ATTESO_OK(Shell(file, S("VACUUM INTO '%1';").arg(copia)));
    EXPECT_EQ(Shell(copia, S("PRAGMA integrity_check;")).uscita, S("ok"));

    // Dumped and loaded into a new file: every statement loads.
    const EsitoShell dump = Shell(file, S(".dump\n"));
    ATTESO_OK(dump);
    const QString ricaricato = Cartella() + S("/ricaricato.mdb");
    // The output was trimmed when it was read, so the line end is put back. With -bail the first
    // statement that cannot be loaded would end the run with an error.
    ATTESO_OK(Shell(ricaricato, dump.uscita + S("\n")));
    EXPECT_EQ(Shell(ricaricato, S("SELECT count(*) FROM sqlite_schema WHERE type = 'index';")).uscita,
              Shell(file, S("SELECT count(*) FROM sqlite_schema WHERE type = 'index';")).uscita);

    // A row added, changed in every field and deleted on every table.
    for (const archive::DefinizioneTabella& t : archive::TabelleArchivio()) {
        // Setting each field to itself keeps the values but makes the UPDATE name every defined
        // column, and so touch the indexes on them.
        QStringList campi;
        for (const archive::DefinizioneCampo& c : t.campi)
            campi << S("\"%1\" = \"%1\"").arg(S(c.nome));
        const QString tq = S("\"%1\"").arg(S(t.nome));
        // The new row has the highest rowid, so the UPDATE and the DELETE reach that row and leave
        // the stored ones alone.
        ATTESO_OK(Shell(file, S("INSERT INTO %1 DEFAULT VALUES;\n"
                                "UPDATE %1 SET %2 WHERE rowid = (SELECT max(rowid) FROM %1);\n"
                                "DELETE FROM %1 WHERE rowid = (SELECT max(rowid) FROM %1);\n")
                                  .arg(tq, campi.join(S(", ")))));
    }
    // A customer added and renamed, another renamed, by the shell.
    ATTESO_OK(Shell(file, S("INSERT INTO TabellaAnagrafiche (CodiceAnagrafica, RagSociale) VALUES ('90', 'zzz');\n"
                            "UPDATE TabellaAnagrafiche SET RagSociale = 'Ødegaard Ola' WHERE CodiceAnagrafica = '90';\n"
                            "UPDATE TabellaAnagrafiche SET RagSociale = 'Ünal Deniz' WHERE RagSociale = 'ÜNAL Deniz';\n")));
    EXPECT_EQ(Shell(file, S("PRAGMA integrity_check;")).uscita, S("ok"));

    // The program's next start gives them their keys: the searches find them.
    archive::ControllaVersioneDatabase(core::VersioneProgramma);
    EXPECT_EQ(Valore(S("SELECT count(*) FROM TabellaAnagrafiche WHERE RagSocialeChiave IS NOT ondaris_chiave(RagSociale)"))
                  .toInt(),
              0);
    // The typed text is matched through the key, where Ø counts as o. value(0) gives an empty text
    // for an empty list, so a missing proposal fails the check without a crash.
    EXPECT_EQ(Proposte(S("ode")).value(0), S("Ødegaard Ola"));
    EXPECT_EQ(Proposte(S("ünal")).value(0), S("Ünal Deniz"));
    EXPECT_EQ(Proposte(S("zzz")), QStringList{});  // the name it had before is gone
    EXPECT_EQ(Shell(file, S("PRAGMA integrity_check;")).uscita, S("ok"));
}

// A key stored as an earlier version spelt it (the ligature kept) is written
// again at the next start, as the key of a row another tool wrote.
TEST_F(StrumentiSqlite, KeysOfAnEarlierSpellingAreRewrittenAtTheNextStart)
{
    const QString file = core::FileArchivio(core::PercorsoDatabase);
    // The key given here is filled in but outdated, so looking for null keys would not find it;
    // the stored key has to be compared with a newly computed one.
    ATTESO_OK(Shell(file, S("INSERT INTO TabellaAnagrafiche (CodiceAnagrafica, RagSociale, RagSocialeChiave) "
                            "VALUES ('91', '\uFB01at Srl', '\uFB01at srl');\n")));
    archive::ControllaVersioneDatabase(core::VersioneProgramma);
    EXPECT_EQ(Valore(S("SELECT RagSocialeChiave FROM TabellaAnagrafiche WHERE CodiceAnagrafica = '91'")).toString(),
              S("fiat srl"));
    EXPECT_EQ(Proposte(S("fia")).value(0), S("\uFB01at Srl"));
    EXPECT_EQ(Proposte(S("\uFB01a")).value(0), S("\uFB01at Srl"));
}

TEST_F(StrumentiSqlite, NamesAreListedInTheOrderAnItalianReadsThem)
{
    // The order follows the keys: aero, citta alta, citta bassa, elite srl and so on. By plain
    // character codes ÆRØ and Łukasz would come after Zanetti, and rossi anna after both. Elite
    // and Èlite have the same key, and the unaccented one comes first.
    const QStringList atteso = {S("ÆRØ"),          S("Città Alta"),  S("CITTÀ BASSA"), S("Elite Srl"),
                                S("Èlite Srl"),    S("Łukasz Nowak"), S("rossi anna"),  S("Rossi Mario"),
                                S("ROSSI NICOLÒ"), S("ÜNAL Deniz"),   S("Zanetti Paolo")};
    EXPECT_EQ(ElencoClienti(), atteso);
    EXPECT_EQ(Proposte(QString()).mid(0, atteso.size()), atteso);
    // A search by the start: letter case and accents not counted, through the key's index.
    EXPECT_EQ(Proposte(S("elite")).mid(0, 2), (QStringList{S("Elite Srl"), S("Èlite Srl")}));
    EXPECT_EQ(Proposte(S("ÈLITE")).mid(0, 2), (QStringList{S("Elite Srl"), S("Èlite Srl")}));
    EXPECT_EQ(Proposte(S("citta b")).value(0), S("CITTÀ BASSA"));
    // The documents' names: one for the names that differ by letter case only.
    {
        db::Database d = Apri();
        d.Execute(S("INSERT INTO Testate (TipoDoc, DataDoc, NroDoc, RagSociale) VALUES ('Fattura', ?, 100, 'CITTÀ ALTA')"),
                  {QDateTime(QDate(2025, 7, 2), QTime())});
    }
    const QStringList nomi = documents::window::ProposteRagSociale(S("cit"));
    ASSERT_GE(nomi.size(), 3);
    // Two invoices now hold this name, as Città Alta and CITTÀ ALTA. The comparison ignores letter
    // case because either spelling may stand for both.
    EXPECT_EQ(db::caseFolded(nomi[0]), S("città alta"));
    EXPECT_EQ(nomi[1], S("CITTÀ BASSA"));
    // Elite Srl does not begin with "cit": the proposals start at the typed text and run on in
    // order.
    EXPECT_EQ(nomi[2], S("Elite Srl"));
    documents::window::FiltroDocumenti f;
    f.ragSociale = S("citta");
    // Unlike the proposals, the search counts documents, so Città Alta, CITTÀ ALTA and CITTÀ BASSA
    // make three.
    EXPECT_EQ(documents::window::CercaTestate(f).size(), 3u);
    f.ragSociale = S("*LITE");
    f.ovunque = true;
    EXPECT_EQ(documents::window::CercaTestate(f).size(), 2u);
    // The map's and the document search's key indexes are used.
    db::Database d = Apri();
    // The fourth column of the query plan is its description, which names the index used. A search
    // that read the whole table would give the same names, so only the plan can show the
    // difference.
    QStringList piano;
    d.ForEachRow(S("EXPLAIN QUERY PLAN ") + customers::QueryRicerca(customers::CampoRicerca::RagSociale), {S("e")},
                 [&](const db::Row& r) { piano << r.Text(3); });
    EXPECT_TRUE(piano.join(S("\n")).contains(S("RagSocialeChiave_ind"))) << piano.join(S("\n")).toStdString();
}

// Builds the older state by undoing the declared search keys one at a time in a new archive,
// proves with the shell that the result is unreadable there, then runs the version check and
// compares the rows.
TEST_F(StrumentiSqlite, AnArchiveOfTheEarlierVersionIsConvertedItsRowsUnchanged)
{
    // The earlier version: no key fields, the names' indexes in the program's
    // own letter order.
    {
        db::Database d = Apri();
        // This connection's own triggers of the keys go first.
        QStringList inseriti;
        // The names are collected first and the triggers dropped afterwards, so the schema does
        // not change under the running query. A trigger that still used a key column would make
        // the DROP COLUMN below fail.
        d.ForEachRow(S("SELECT name FROM sqlite_temp_schema WHERE type = 'trigger'"), {},
                     [&](const db::Row& r) { inseriti << r.Text(0); });
        for (const QString& t : inseriti)
            d.Execute(S("DROP TRIGGER temp.\"%1\"").arg(t));
        // SQLite refuses to drop an indexed column, so the key's indexes go before the column.
        // Their names are read from the program's own catalogue, so its entries may be deleted
        // only after that.
        for (const db::SearchKeyDef& k : db::declaredSearchKeys()) {
            QStringList indici;
            d.ForEachRow(S("SELECT sqlname FROM ondaris_sys_indexes WHERE tbl = ? AND fields LIKE ?"),
                         {k.table, k.key + S("%")}, [&](const db::Row& r) { indici << r.Text(0); });
            for (const QString& i : indici)
                d.Execute(S("DROP INDEX \"%1\"").arg(i));
            d.Execute(S("DELETE FROM ondaris_sys_indexes WHERE tbl = ? AND fields LIKE ?"), {k.table, k.key + S("%")});
            d.Execute(S("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(k.table, k.key));
            d.Execute(S("DELETE FROM ondaris_sys_fields WHERE tbl = ? AND name = ?"), {k.table, k.key});
            // For the source RagSociale of Testate this gives RagSocialeRicerca_ind and, as the
            // name in the file, idx:Testate.RagSocialeRicerca_ind.
            const QString nome = k.source + S("Ricerca_ind");
            const QString sqlNome = S("idx:") + k.table + S(".") + nome;
            d.Execute(S("CREATE INDEX \"%1\" ON \"%2\" (\"%3\" COLLATE ONDARIS_NOCASE)").arg(sqlNome, k.table, k.source));
            // The index is entered in the catalogue as well, so that the program's database layer
            // knows it like one of its own.
            d.Execute(S("INSERT INTO ondaris_sys_indexes (tbl, pos, name, fields, is_primary, is_unique, sqlname) "
                        "VALUES (?, 99, ?, ?, 0, 0, ?)"),
                      {k.table, nome, k.source, sqlNome});
        }
    }
    const QString file = core::FileArchivio(core::PercorsoDatabase);
    // Confirms the starting point: the shell does not know the program's letter order and reports
    // it. If this did not fail, the conversion below would prove nothing.
    EXPECT_TRUE(Shell(file, S("PRAGMA integrity_check;")).errori.contains(S("no such collation sequence")));
    const QStringList tabelle = {S("TabellaAnagrafiche"), S("Testate"), S("TabellaNominativiAggiuntivi")};
    // Righe leaves out the key columns, which are missing now and present after the conversion;
    // with them the two readings could not be equal.
    std::vector<QStringList> prima;
    for (const QString& t : tabelle)
        prima.push_back(Righe(t));

    archive::ControllaVersioneDatabase(core::VersioneProgramma);

    for (size_t i = 0; i < size_t(tabelle.size()); ++i)
        EXPECT_EQ(Righe(tabelle[qsizetype(i)]), prima[i]) << tabelle[qsizetype(i)].toStdString();
    EXPECT_EQ(Lista(S("SELECT name FROM sqlite_schema WHERE instr(upper(sql), 'ONDARIS_NOCASE') > 0")), QStringList{});
    // The old indexes must be gone from the catalogue too, and not just from the file's schema.
    EXPECT_EQ(Valore(S("SELECT count(*) FROM ondaris_sys_indexes WHERE name LIKE '%Ricerca_ind'")).toInt(), 0);
    for (const db::SearchKeyDef& k : db::declaredSearchKeys())
        EXPECT_EQ(Valore(S("SELECT count(*) FROM \"%1\" WHERE \"%2\" IS NOT ondaris_chiave(\"%3\")").arg(k.table, k.key, k.source))
                      .toInt(),
                  0)
            << k.key.toStdString();
    // Nothing is left to add, so a further start would find the indexes complete.
    EXPECT_TRUE(archive::IndiciDaAggiungere(Apri()).empty());
    EXPECT_EQ(Shell(file, S("PRAGMA integrity_check;")).uscita, S("ok"));
    EXPECT_EQ(ElencoClienti().value(0), S("ÆRØ"));
    // The search works on the keys the conversion has just filled in.
    EXPECT_EQ(Proposte(S("łuk")).value(0), S("Łukasz Nowak"));
}

}  // namespace
}  // namespace prova
