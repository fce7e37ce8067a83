// The user-log viewer: its filters on the log archive, which it holds
// exclusively, and the lines of its print.
#include "Ambiente.h"

#include "platform/report/Report.h"
#include "startup/F_LogUtenti.h"

using namespace prova;
using startup::F_LogUtenti;

namespace {

// As wide as one printed line: 10 for the date, 8 for the time, 19 for the user, 100 for the
// description and 4 separators make 141.
const QString Trattini(141, QLatin1Char('-'));
// Column widths in grid order, from Indice to the description. The first is 0, and a print line
// leaves that column out altogether.
const QList<double> Larghezze = {0, 1100, 850, 2000, 10950};

// Gives each test a new main archive and a log archive with four known operations, so the tests
// can name the exact rows that a filter or a print must give.
class LogUtenti : public Avvio {
protected:
    void SetUp() override
    {
        Avvio::SetUp();
        ArchivioNuovo(Predefinito());
        core::PercorsoDatabase = Predefinito();
        // Set before the creation call, which is given no path of its own; the archive is then
        // opened from this same global.
        core::PercorsoDatabaseLog = tmp.filePath(S("home/Documents/Archivi Ondaris/ArchivioLogUtenti.mdb"));
        ASSERT_TRUE(archive::CreazioneArchivio([](const QString&) {}).CreazioneArchivioLog());
        // The handle is local and ends with SetUp. If it stayed open, the window could not take
        // the log archive for itself.
        db::Database d = db::Database::Open(core::PercorsoDatabaseLog, db::OpenMode::Shared, archive::PasswordArchivioLog());
        // The rows go in oldest first, the reverse of the order the window must show, and two of
        // them share 2 July so that the time has to decide between them.
        struct Riga {
            QDate data;
            QTime ora;
            const char* utente;
            const char* descrizione;
        } righe[] = {
            {{2024, 7, 1}, {9, 0}, "Anna", "Registrato utente: Bruno"},
            {{2024, 7, 2}, {8, 30}, "D'Angelo", "Stampa situazione"},
            {{2024, 7, 2}, {17, 45}, "Anna", "Cancellato utente: Bruno"},
            {{2024, 7, 3}, {10, 0}, "Bruno", "Prenotazione 12"},
        };
        for (const Riga& r : righe)
            d.Execute(S("insert into TabellaLogUtenti (Data, Ora, Utente, Descrizione) values (?, ?, ?, ?)"),
                      {r.data, r.ora, S(r.utente), S(r.descrizione)});
    }
    // Starts at row 1 because row 0 holds the headings; a grid with no results therefore gives an
    // empty list.
    QStringList Colonna(const F_LogUtenti& f, int c) const
    {
        QStringList out;
        for (int r = 1; r < f.RigheArt->Rows(); ++r)
            out << f.RigheArt->TextMatrix(r, c);
        return out;
    }
};

}  // namespace

TEST(StampaLog, LinesOfThePrint)
{
    const QString lunga(130, QLatin1Char('x'));
    // The 7 falls under the zero width and disappears, the user is padded from 4 to 19 characters,
    // and the description is cut from 130 to 100.
    const QString riga = startup::RigaStampaLog({S("7"), S("02/07/2024"), S("17:45:00"), S("Anna"), lunga}, Larghezze);
    EXPECT_EQ(riga.size(), 141);
    EXPECT_EQ(riga, S("02/07/2024|17:45:00|") + S("Anna").leftJustified(19) + S("|") + QString(100, QLatin1Char('x')) + S("|"));

    const QStringList testata = {S("Indice"), S("Data"), S("Ora"), S("Utente"), S("Descrizione Operazione Effettuata")};
    // The period line depends on the start date alone: with only an end date it is missing, and
    // with only a start date it ends in an empty "al: ".
    struct Caso {
        const char* dal;
        const char* al;
        const char* utente;
        QStringList intestazione;
    } casi[] = {
        {"", "", "", {S("Data di Stampa: 15/07/2024")}},
        {"01/07/2024", "", "", {S("Data di Stampa: 15/07/2024"), S("Operazioni Effettuate dal: 01/07/2024 al: ")}},
        {"", "03/07/2024", "", {S("Data di Stampa: 15/07/2024")}},
        {"01/07/2024", "03/07/2024", "D'Angelo",
         {S("Data di Stampa: 15/07/2024"), S("Operazioni Effettuate dal: 01/07/2024 al: 03/07/2024"),
          S("Operazioni Effettuate dall'utente: D'Angelo")}},
    };
    for (const Caso& c : casi) {
        // An empty list: headings, the header row between dash lines, the last dash line.
        const QStringList linee = startup::RigheStampaLog(S("15/07/2024"), S(c.dal), S(c.al), S(c.utente), {testata}, Larghezze);
        // The heading lines vary by case and five fixed lines follow, the first of them blank.
        // With no data rows, the dash line under the header and the closing one are adjacent.
        const QStringList attese =
            c.intestazione + QStringList{QString(), Trattini, startup::RigaStampaLog(testata, Larghezze), Trattini, Trattini};
        EXPECT_EQ(linee, attese);
    }
}

TEST_F(LogUtenti, FiltersNewestFirstAndTheArchiveHeldAlone)
{
    F_LogUtenti& f = ui::Forms::get<F_LogUtenti>();
    f.Show();
    EXPECT_EQ(f.Caption(), S("Log Utenti"));
    // The list is filled by showing the window, before any query: Anna has two operations but
    // appears once, and the names are in alphabetical order.
    QStringList utenti;
    for (int i = 0; i < f.Utente->ListCount(); ++i)
        utenti << f.Utente->List(i);
    EXPECT_EQ(utenti, (QStringList{S("Anna"), S("Bruno"), S("D'Angelo")}));
    EXPECT_EQ(Colonna(f, 4), (QStringList{S("Prenotazione 12"), S("Cancellato utente: Bruno"), S("Stampa situazione"),
                                          S("Registrato utente: Bruno")}));
    EXPECT_EQ(Colonna(f, 1).first(), S("03/07/2024"));
    EXPECT_EQ(Colonna(f, 2).first(), S("10:00:00"));
    EXPECT_EQ(f.RigheArt->TextMatrix(0, 4), S("Descrizione Operazione Effettuata"));
    EXPECT_EQ(f.RigheArt->ColWidth(0), 0);
    EXPECT_EQ(f.RigheArt->ColWidth(3), 2000);

    // The log archive is the window's alone while it is open.
    EXPECT_THROW(db::Database::Open(core::PercorsoDatabaseLog, db::OpenMode::Shared, archive::PasswordArchivioLog()),
                 db::DbError);

    // Both dates are inclusive: 02/07 to 02/07 keeps the operations of 8:30 and 17:45. Text that
    // is not a date sets no limit, so "non data" with Anna gives both of her rows, and an unknown
    // user gives none.
    struct Caso {
        const char* dal;
        const char* al;
        const char* utente;
        QStringList descrizioni;
    } casi[] = {
        {"02/07/2024", "02/07/2024", "", {S("Cancellato utente: Bruno"), S("Stampa situazione")}},
        {"02/07/2024", "", "", {S("Prenotazione 12"), S("Cancellato utente: Bruno"), S("Stampa situazione")}},
        {"", "01/07/2024", "", {S("Registrato utente: Bruno")}},
        {"", "", "D'Angelo", {S("Stampa situazione")}},
        {"non data", "", "Anna", {S("Cancellato utente: Bruno"), S("Registrato utente: Bruno")}},
        {"", "", "Zeno", {}},
    };
    // All three boxes are written on each pass, so no filter carries over from the case before.
    for (const Caso& c : casi) {
        f.Dal->SetText(S(c.dal));
        f.Al->SetText(S(c.al));
        f.Utente->SetText(S(c.utente));
        f.Command1->fireClick();
        EXPECT_EQ(Colonna(f, 4), c.descrizioni) << c.dal << " " << c.al << " " << c.utente;
    }
    // The last case left the grid empty, so four rows here show that this button runs the query
    // again as well as clearing the boxes.
    f.Command2->fireClick();
    EXPECT_TRUE(f.Dal->Text().isEmpty());
    EXPECT_TRUE(f.Utente->Text().isEmpty());
    EXPECT_EQ(Colonna(f, 4).size(), 4);

    // Closing the window unloads it and gives up the log archive: the same shared opening that
    // threw above now succeeds.
    f.Fine->fireClick();
    EXPECT_FALSE(ui::Forms::IsLoaded<F_LogUtenti>());
    EXPECT_NO_THROW(db::Database::Open(core::PercorsoDatabaseLog, db::OpenMode::Shared, archive::PasswordArchivioLog()));
}

TEST_F(LogUtenti, ThePrintTakesTheGridAsShownAndLeavesTheWorkTableAlone)
{
    F_LogUtenti& f = ui::Forms::get<F_LogUtenti>();
    f.Show();
    ASSERT_TRUE(f.StampaPdf->Visible());
    f.Utente->SetText(S("Anna"));
    f.Command1->fireClick();
    f.Dal->SetText(S("01/07/2024"));  // changed after the query: the heading says so, the rows do not
    f.Picture1->fireClick();
    EXPECT_EQ(f.AbilitaStampaPdf->Value(), ui::vbChecked);

    const QString pdf = tmp.filePath(S("log.pdf"));
    // The answer to the file dialog is prepared first, because the result is read as soon as the
    // click on Stampa returns.
    dialoghi->ChooseFile(pdf);
    f.Stampa->fireClick();
    // A reference into the window's own print object, so the window has to stay loaded while the
    // result is being checked.
    const report::ReportResult& r = f.StampaGen.lastResult();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    const QString testo = r.document.text().join(QLatin1Char('\n'));
    EXPECT_TRUE(testo.contains(S("Operazioni Effettuate dal: 01/07/2024 al: "))) << testo.toStdString();
    EXPECT_TRUE(testo.contains(S("Operazioni Effettuate dall'utente: Anna")));
    EXPECT_TRUE(testo.contains(S("Cancellato utente: Bruno")));
    // This operation is Bruno's, so its absence shows that the print kept the user filter of the
    // last query.
    EXPECT_FALSE(testo.contains(S("Prenotazione 12")));
    EXPECT_TRUE(testo.contains(Trattini));
    // The Stampa table belongs to the main archive, not the log archive, and printing the log must
    // add no rows to it.
    EXPECT_EQ(Valore(Predefinito(), S("select count(*) from Stampa")).toInt(), 0);
}
