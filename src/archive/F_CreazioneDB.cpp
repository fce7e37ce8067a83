// The archive creation window, never shown.
#include "archive/F_CreazioneDB.h"

#include "archive/CreazioneArchivio.h"

namespace archive {
namespace {

// Runs the creation and upgrade of the archives and lists their progress in a grid. The run hands
// each progress line to a callback that writes it into riga, and the change of riga makes
// riga_Change number it and add it to Help. The end text is kept off that list and only moves the
// grid. The free function CreaDB_Click loads the window, runs it and unloads it.
const QString kComandoEseguito = QStringLiteral("COMANDO ESEGUITO");

}  // namespace

F_CreazioneDB::F_CreazioneDB() : Form(QStringLiteral("F_CreazioneDB"))
{
    SetCaption(QStringLiteral("CreazioneDB"));
    SetBorderStyle(ui::vbFixedSingle);
    SetClientSize(7380, 5760);
    Label1 = AddLabel(QStringLiteral("Label1"), {120, 120, 7020, 375}, QStringLiteral("CREAZIONE ARCHIVI"),
                      {.font = QStringLiteral("Arial"), .size = 12, .bold = true, .align = ui::vbCenter});
    Help = AddFlexGrid(QStringLiteral("Help"), {120, 600, 7020, 3975}, 1, 1);
    Help->SetFixedCols(0);
    riga = AddTextBox(QStringLiteral("riga"), {120, 4740, 7020, 420}, QString(),
                      {.font = QStringLiteral("Arial"), .size = 12, .bold = true, .align = ui::vbCenter, .enabled = false});
    riga->Change = [this] { riga_Change(); };
    CreaDB = AddButton(QStringLiteral("CreaDB"), {120, 5220, 1800, 375}, QStringLiteral("Creazione Archivio"),
                       {.visible = false});
    CreaDB->Click = [this] { CreaDB_Click(); };
    CreazioneArchivioLog = AddButton(QStringLiteral("CreazioneArchivioLog"), {2040, 5220, 2200, 375},
                                     QStringLiteral("Creazione Archivio Log"), {.visible = false});
    CreazioneArchivioLog->Click = [this] { CreazioneArchivioLog_Click(); };
}

void F_CreazioneDB::Form_Load()
{
    CenterOnScreen(-200);
    Help->SetColWidth(0, riga->Width());
    contatore_ = 0;
}

void F_CreazioneDB::ImpostaTopRow(int r)
{
    topRow_ = r;
    Help->SetTopRow(r);
}

void F_CreazioneDB::riga_Change()
{
    const QString testo = riga->Text();
    if (testo == kComandoEseguito)
        return;
    // The count is also the row to insert at: the grid starts with one row, 0, which stays unused,
    // so the third line goes to row 3.
    ++contatore_;
    Help->AddItem(QStringLiteral("n.%1 %2").arg(contatore_).arg(testo), contatore_);
    // Keeps the last 15 rows in view: 16 rows give top row 1, 20 give 5.
    if (Help->Rows() > 15)
        ImpostaTopRow(Help->Rows() - 15);
}

QStringList F_CreazioneDB::RigheElencate() const
{
    QStringList r;
    for (int i = 1; i < Help->Rows(); ++i)
        r << Help->TextMatrix(i, 0);
    return r;
}

bool F_CreazioneDB::CreaDB_Click()
{
    CreazioneArchivio run([this](const QString& testo) {
        riga->SetText(testo);
        // Not the run's last line: the user-log archive's follows, and riga_Change lists it too.
        // With 20 rows the top goes to 11 here, then to 6 for the row added after.
        if (testo == kComandoEseguito && Help->Rows() > 9)
            ImpostaTopRow(Help->Rows() - 9);
    });
    const bool ok = run.Esegui();
    // Copied, since run ends with this method.
    falliti_ = run.PassiFalliti();
    return ok;
}

bool F_CreazioneDB::CreazioneArchivioLog_Click()
{
    CreazioneArchivio run([this](const QString& testo) { riga->SetText(testo); });
    const bool ok = run.CreazioneArchivioLog();
    falliti_ = run.PassiFalliti();
    return ok;
}

bool CreaDB_Click()
{
    F_CreazioneDB& f = ui::Forms::get<F_CreazioneDB>();
    const bool ok = f.CreaDB_Click();
    ui::Forms::Unload<F_CreazioneDB>();
    return ok;
}

}  // namespace archive
