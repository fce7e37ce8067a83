/*
 * Shows the user log in a grid and prints what the grid holds. Loading opens the log archive,
 * fills the user list and then reads the rows; the filter buttons run the same read again with the
 * text of the boxes. The print takes widths and cells back from the grid instead of querying
 * again, turns them into text lines in the table Stampa and sends the report to a printer or a
 * preview. If the archive did not open, the window stays up with an empty list and grid.
 */
#include "startup/F_LogUtenti.h"

#include "archive/CreazioneArchivio.h"
#include "core/Archivio.h"
#include "core/Calendario.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/SelezioneStampante.h"
#include "core/Stampanti.h"
#include "platform/ui/Application.h"

#include <QPainter>
#include <QPixmap>

#include <vector>

namespace startup {

using namespace ui;

namespace {

// The rule is as long as a row line at the widths in Colonne: 10 + 8 + 19 + 100 characters and
// four bars make 141. A change to those widths calls for a new length here.
const QString Trattini(141, QLatin1Char('-'));
constexpr int LunghezzaRigaStampa = 200;  // Stampa.Descrizione

// A width of 0 hides the column in the grid and also leaves it out of the print.
struct Colonna {
    const char* campo;
    const char* titolo;
    double larghezza;
};
// The order must match the select list in Aggiorna_Click, whose values are stored by position, and
// the count must match the five columns the constructor gives the grid.
const Colonna Colonne[] = {
    {"Indice", "", 0},
    {"Data", "Data", 1100},
    {"Ora", "Ora", 850},
    {"Utente", "Utente", 2000},
    {"Descrizione", "Descrizione Operazione Effettuata", 10950},
};

}  // namespace

// Stops at the shorter of the two lists, so a row with fewer cells gives a shorter line instead of
// a read past the end.
QString RigaStampaLog(const QStringList& celle, const QList<double>& larghezze)
{
    QString riga;
    for (int c = 0; c < larghezze.size() && c < celle.size(); ++c) {
        if (larghezze[c] == 0)
            continue;
        // Width 1100 gives int(10.47) = 10 characters and 850 gives 8. Width 10950 gives 104, but
        // the text has already been padded or cut to 100, so left() returns 100.
        const int caratteri = int(larghezze[c] / 105);
        riga += celle[c].leftJustified(100, QLatin1Char(' '), true).left(caratteri) + QLatin1Char('|');
    }
    return riga;
}

// Builds the print as text without touching the window or the archive. With no filters and two log
// rows it returns 8 lines: print date, blank, rule, header, rule, two rows, rule.
QStringList RigheStampaLog(const QString& oggi, const QString& dal, const QString& al, const QString& utente,
                           const QList<QStringList>& righe, const QList<double>& larghezze)
{
    QStringList out;
    out << QStringLiteral("Data di Stampa: ") + oggi;
    if (core::EData(dal))
        out << QStringLiteral("Operazioni Effettuate dal: ") + dal + QStringLiteral(" al: ") + al;
    if (!utente.isEmpty())
        out << QStringLiteral("Operazioni Effettuate dall'utente: ") + utente;
    out << QString() << Trattini;
    for (int r = 0; r < righe.size(); ++r) {
        out << RigaStampaLog(righe[r], larghezze);
        if (r == 0)
            out << Trattini;
    }
    out << Trattini;
    return out;
}

// Builds the controls and connects their events; reading is left to Form_Load. Aggiorna,
// CaricaUtenti and DimensionaGriglia are hidden buttons whose handlers other methods call
// directly.
F_LogUtenti::F_LogUtenti() : Form(QStringLiteral("F_LogUtenti"))
{
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetCaption(QStringLiteral("Log Utenti"));
    SetClientSize(15420, 9420);

    Titolo = AddLabel(QStringLiteral("Titolo"), {120, 120, 15060, 375}, QStringLiteral("ELENCO OPERAZIONI EFFETTUATE DAGLI UTENTI"),
                      {.size = 12, .bold = true, .align = vbCenter});
    Frame1 = AddFrame(QStringLiteral("Frame1"), {120, 600, 9000, 900}, QStringLiteral("Opzioni di ricerca"));
    Label1 = AddLabel(QStringLiteral("Label1"), {120, 390, 400, 255}, QStringLiteral("Dal:"), {.in = Frame1});
    Dal = AddTextBox(QStringLiteral("Dal"), {540, 330, 1300, 315}, QString(), {.in = Frame1, .align = vbCenter});
    Label2 = AddLabel(QStringLiteral("Label2"), {2000, 390, 330, 255}, QStringLiteral("Al:"), {.in = Frame1});
    Al = AddTextBox(QStringLiteral("Al"), {2340, 330, 1300, 315}, QString(), {.in = Frame1, .align = vbCenter});
    Label3 = AddLabel(QStringLiteral("Label3"), {3840, 390, 700, 255}, QStringLiteral("Utente:"), {.in = Frame1});
    Utente = AddComboBox(QStringLiteral("Utente"), {4560, 330, 2600, 315}, QString(), {.in = Frame1});
    Command1 = AddButton(QStringLiteral("Command1"), {7320, 270, 1000, 435}, QStringLiteral("Cerca"), {.in = Frame1});
    Command2 = AddButton(QStringLiteral("Command2"), {8400, 270, 450, 435}, QStringLiteral("C"), {.in = Frame1});

    Stampa = AddButton(QStringLiteral("Stampa"), {9300, 700, 1200, 700}, QStringLiteral("Stampa"));
    Command6 = AddButton(QStringLiteral("Command6"), {10560, 700, 450, 700}, QStringLiteral("S"),
                         {.tip = QStringLiteral("SELEZIONA STAMPANTE PREDEFINITA")});
    StampaPdf = AddFrame(QStringLiteral("StampaPdf"), {11160, 600, 1500, 900}, QStringLiteral("PDF"), {.visible = false});
    AbilitaStampaPdf = AddCheckBox(QStringLiteral("AbilitaStampaPdf"), {120, 390, 255, 255}, QString(), {.in = StampaPdf});
    Picture1 = AddPictureBox(QStringLiteral("Picture1"), {480, 300, 900, 540}, {.in = StampaPdf, .border = 0});
    Picture1->SetPicture(ThemeIcon(QStringLiteral("ondaris-pdf")).pixmap(32, 32));
    Fine = AddButton(QStringLiteral("Fine"), {13860, 700, 1320, 700}, QStringLiteral("Esci"));
    RigheArt = AddFlexGrid(QStringLiteral("RigheArt"), {120, 1620, 15060, 7260}, 1, 5);
    RigheArt->SetFixedRows(1);
    RigheArt->SetFixedCols(0);
    Aggiorna = AddButton(QStringLiteral("Aggiorna"), {120, 8940, 1200, 375}, QStringLiteral("Aggiorna"), {.visible = false});
    CaricaUtenti = AddButton(QStringLiteral("CaricaUtenti"), {1440, 8940, 1200, 375}, QStringLiteral("CaricaUtenti"), {.visible = false});
    DimensionaGriglia = AddButton(QStringLiteral("DimensionaGriglia"), {2760, 8940, 1200, 375}, QStringLiteral("DimensionaGriglia"),
                                  {.visible = false});

    Aggiorna->Click = [this] { Aggiorna_Click(); };
    CaricaUtenti->Click = [this] { CaricaUtenti_Click(); };
    DimensionaGriglia->Click = [this] { DimensionaGriglia_Click(); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command6->Click = [this] { Command6_Click(); };
    Stampa->Click = [this] { Stampa_Click(); };
    Fine->Click = [this] { Fine_Click(); };
    Picture1->Click = [this] { Picture1_Click(); };
    Dal->DblClick = [this] { Data_DblClick(Dal); };
    Al->DblClick = [this] { Data_DblClick(Al); };
    Dal->LostFocus = [this] { Data_LostFocus(Dal); };
    Al->LostFocus = [this] { Data_LostFocus(Al); };
}

// The user list is loaded before the rows because CaricaUtenti_Click empties the Utente box, so
// the first read runs without a user filter.
void F_LogUtenti::Form_Load()
{
    CenterOnScreen(-200);
    StampaPdf->SetVisible(core::TrovaStampantePdf());
    if (core::PercorsoDatabaseLog.isEmpty())
        core::PercorsoDatabaseLog = archive::PercorsoDatabaseLogPredefinito();
    try {
        connessione_ = db::Database::Open(core::FileArchivio(core::PercorsoDatabaseLog), db::OpenMode::Exclusive,
                                          archive::PasswordArchivioLog());
    } catch (const db::DbError& e) {
        // After a failed open the load goes on: connessione_ was not assigned, and both steps
        // below test IsOpen before reading.
        MsgBox(QStringLiteral("Attenzione, impossibile aprire l'archivio del log utenti") + QStringLiteral("\r\n(") +
                   e.description() + QStringLiteral(")"),
               vbCritical);
    }
    CaricaUtenti_Click();
    Aggiorna_Click();
}

// An error while closing the connection is swallowed so that it cannot leave the handler and
// disturb the closing of the window.
void F_LogUtenti::Form_Unload(int&)
{
    try {
        connessione_.Close();
    } catch (...) {
    }
}

void F_LogUtenti::CaricaUtenti_Click()
{
    Utente->Clear();
    Utente->SetText(QString());
    if (!connessione_.IsOpen())
        return;
    // Names are gathered first and added to the box after the read. The list is emptied inside the
    // step, so a repeated run would not double them.
    QStringList nomi;
    core::Esegui([&] {
        nomi.clear();
        db::Recordset rs =
            connessione_.OpenRecordset(QStringLiteral("select distinct Utente from TabellaLogUtenti order by Utente"));
        for (; !rs.Eof(); rs.MoveNext())
            nomi << db::toText(db::nz(rs.Fields(0), QString()));
    });
    for (const QString& n : nomi)
        Utente->AddItem(n);
}

// Builds the query from the filters in use. A condition adds its text and its parameter together,
// so the question marks and p stay in the same order. With Dal a date, Al empty and a user chosen
// there are two marks, for the date and then the name. Text that is not a date adds no condition.
void F_LogUtenti::Aggiorna_Click()
{
    QString sql = QStringLiteral("select Indice, Data, Ora, Utente, Descrizione from TabellaLogUtenti where Indice > 0");
    db::Params p;
    if (core::EData(Dal->Text())) {
        sql += QStringLiteral(" and datevalue(Data) >= datevalue(?)");
        p << Dal->Text();
    }
    if (core::EData(Al->Text())) {
        sql += QStringLiteral(" and datevalue(Data) <= datevalue(?)");
        p << Al->Text();
    }
    if (!Utente->Text().isEmpty()) {
        sql += QStringLiteral(" and Utente = ?");
        p << Utente->Text();
    }
    sql += QStringLiteral(" order by Data desc, Ora desc");

    RigheArt->SetVisible(false);
    RigheArt->SetRows(1);
    QStringList colonne;
    for (const Colonna& c : Colonne)
        colonne << QString::fromLatin1(c.campo);
    std::vector<QVariantList> righe;
    if (connessione_.IsOpen()) {
        core::Esegui([&] {
            righe.clear();
            db::Recordset rs = connessione_.OpenRecordset(sql, p);
            for (; !rs.Eof(); rs.MoveNext()) {
                QVariantList r;
                for (int i = 0; i < rs.FieldCount(); ++i)
                    r << rs.Fields(i);
                righe.push_back(r);
            }
        });
    }
    // Runs even when the archive is closed, then with no rows, so the grid keeps no lines of an
    // earlier read.
    RigheArt->Bind(colonne, righe);
    RigheArt->SetVisible(true);
    DimensionaGriglia_Click();
}

// Writes the titles into row 0 and sets the widths that Stampa_Click later reads back to lay out
// the print.
void F_LogUtenti::DimensionaGriglia_Click()
{
    RigheArt->SetVisible(false);
    for (int c = 0; c < int(std::size(Colonne)); ++c) {
        RigheArt->SetColWidth(c, Colonne[c].larghezza);
        RigheArt->SetTextMatrix(0, c, QString::fromUtf8(Colonne[c].titolo));
    }
    RigheArt->SetVisible(true);
}

void F_LogUtenti::Command1_Click()
{
    Aggiorna_Click();
}

void F_LogUtenti::Command2_Click()
{
    Dal->SetText(QString());
    Al->SetText(QString());
    Utente->SetText(QString());
    Aggiorna_Click();
}

void F_LogUtenti::Fine_Click()
{
    Unload();
}

void F_LogUtenti::Picture1_Click()
{
    AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == vbChecked ? vbUnchecked : vbChecked);
}

void F_LogUtenti::Command6_Click()
{
    Forms::get<core::F_SelezioneStampante>().Show(vbModal);
}

// The chosen date comes back through a shared string. It is cleared first, since a date left from
// an earlier choice would otherwise be written when the calendar closes without one.
void F_LogUtenti::Data_DblClick(TextBox* box)
{
    core::DataSelezionataCalendario.clear();
    Forms::get<core::F_Calendario>().Show(vbModal);
    if (!core::DataSelezionataCalendario.isEmpty())
        box->SetText(core::DataSelezionataCalendario);
}

void F_LogUtenti::Data_LostFocus(TextBox* box)
{
    QString testo = box->Text();
    box->SetText(core::ControllaData(testo));
}

void F_LogUtenti::Stampa_Click()
{
    QList<double> larghezze;
    for (int c = 0; c < RigheArt->Cols(); ++c)
        larghezze << RigheArt->ColWidth(c);
    QList<QStringList> righe;
    for (int r = 0; r < RigheArt->Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < RigheArt->Cols(); ++c)
            celle << RigheArt->TextMatrix(r, c);
        righe << celle;
    }
    const QStringList linee = RigheStampaLog(core::TestoData(Clock::Today()), Dal->Text(), Al->Text(), Utente->Text(),
                                             righe, larghezze);

    StampaGen.reset();
    // The PDF printer is used when it was found and its box is ticked, and the report goes
    // straight to it. Otherwise the report opens as a preview, set to the document printer if
    // there is one.
    if (StampaPdf->Visible() && AbilitaStampaPdf->Value() == vbChecked) {
        StampaGen.setPrinter(core::StampantePdf.DeviceName, core::StampantePdf.DriverName, core::StampantePdf.Port);
        StampaGen.setDestination(report::Destination::Printer);
    } else if (core::StampanteDocumentiPresente) {
        StampaGen.setPrinter(core::StampanteDocumenti.DeviceName, core::StampanteDocumenti.DriverName,
                             core::StampanteDocumenti.Port);
        StampaGen.setDestination(report::Destination::Preview);
    } else {
        StampaGen.setDestination(report::Destination::Preview);
    }
    StampaGen.setReportFileName(QStringLiteral("StampaGenericaPiccola.rpt"));
    StampaGen.setDataFiles(0, core::FileArchivio(core::PercorsoDatabase));
    StampaGen.run([&](db::Database& d) {
        // Emptied first, or the lines of an earlier print would still be in the table. Each line
        // then becomes one record.
        d.Execute(QStringLiteral("delete from Stampa"));
        for (const QString& l : linee)
            d.Execute(QStringLiteral("insert into Stampa (Descrizione) values (?)"), {l.left(LunghezzaRigaStampa)});
    });
}

}  // namespace startup
