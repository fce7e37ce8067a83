/*
 * Lets the user pick the printer for documents and stores the choice in the first row of
 * configurazioni as soon as it is made. Loading fills the list, then reads the stored name over a
 * connection of its own, handling its errors step by step. Choosing from the list and emptying the
 * box both end in salvaStampante, which writes inside an Operazione and then refreshes the printer
 * state that the prints share.
 */
#include "core/SelezioneStampante.h"

#include "core/Archivio.h"
#include "core/Attendere.h"
#include "core/Configurazioni.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Stampanti.h"
#include "platform/db/Database.h"
#include "platform/ui/Dialogs.h"

namespace core {

namespace {

// The colours are 0x00BBGGRR, with red in the lowest byte: 0x0000FFFF is full red and green, hence
// yellow.
constexpr int Grigio = 0x00808080;
constexpr int GrigioScuro = 0x00404040;
constexpr int Giallo = 0x0000FFFF;
constexpr int Azzurro = 0x00FFC0C0;

}  // namespace

F_SelezioneStampante::F_SelezioneStampante() : Form(QStringLiteral("F_SelezioneStampante"))
{
    SetCaption(QString());
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(Grigio);
    SetClientSize(5040, 1440);
    const QString arial = QStringLiteral("Arial");
    // The frame holds "CHIUDI", which reaches 1365.
    Shape1 = AddShape(QStringLiteral("Shape1"), {30, 30, 4965, 1380});
    Shape1->SetBorderColor(GrigioScuro);
    Shape1->SetBorderWidth(2);
    Label20 = AddLabel(QStringLiteral("Label20"), {90, 90, 4815, 315}, QStringLiteral("SELEZIONA STAMPANTE PREDEFINITA"),
                       {.font = arial, .size = 9.75, .bold = true, .back = GrigioScuro, .fore = Giallo,
                        .align = ui::vbCenter, .border = 1});
    prnDocs = AddComboBox(QStringLiteral("prnDocs"), {90, 480, 4845, 360}, QStringLiteral("Stampante"),
                          {.font = arial, .size = 9.75, .bold = true, .back = Azzurro});
    Fine = AddButton(QStringLiteral("Fine"), {210, 960, 4575, 405}, QStringLiteral("CHIUDI"),
                     {.font = arial, .size = 12, .bold = true});

    prnDocs->Click = [this] { prnDocs_Click(); };
    prnDocs->KeyDown = [this](int& KeyCode, int Shift) { prnDocs_KeyDown(KeyCode, Shift); };
    prnDocs->KeyPress = [this](int& KeyAscii) { prnDocs_KeyPress(KeyAscii); };
    Fine->Click = [this] { Fine_Click(); };
}

void F_SelezioneStampante::Form_Load()
{
    for (const Stampante& s : StampantiInstallate())
        prnDocs->AddItem(s.DeviceName);
    CenterOnScreen(-200);

    // The loading handles its own errors: a missing archive or table asks for
    // its creation, a lock is retried behind the notice, anything else stops
    // the loading and leaves "Stampante" in the box.
    int blocchi = 0;
    // Runs one step, repeating it while the archive is locked, and returns false once the step is
    // given up. The count of locks is shared by all the steps, so the limit applies to the whole
    // loading and not to each step.
    auto passo = [&](const std::function<void()>& istruzione) {
        for (;;) {
            try {
                istruzione();
                return true;
            } catch (const db::DbError& e) {
                if (e.number() == db::err::FileNotFound || e.number() == db::err::TableNotFound) {
                    ui::MsgBox(QStringLiteral("Eseguire creazione database"), ui::vbInformation);
                    return false;
                }
                // The count rises before the comparison: with a limit of 3, two locks are retried
                // and the third ends the loading.
                if (e.number() == db::err::Locked && ++blocchi < LimiteRipetizioni) {
                    AttendiArchivioOccupato(blocchi);
                    continue;
                }
                return false;
            }
        }
    };
    db::Database database;
    db::Recordset rs;
    // The order matters: && stops at the first step that fails, so no recordset is asked of a
    // database that did not open.
    if (passo([&] { database = db::Database::Open(FileArchivio(PercorsoDatabase)); }) &&
        passo([&] { rs = database.OpenRecordset(QStringLiteral("select * from configurazioni ORDER BY indice")); })) {
        // Stays false for an empty table, and the box then keeps its initial text.
        bool righe = false;
        if (passo([&] { righe = !rs.Eof(); }) && righe && passo([&] { rs.MoveFirst(); }))
            passo([&] { prnDocs->SetText(db::toText(rs.Fields(QStringLiteral("prnDocs")))); });
    }
    try {
        // Reached also after a failed step, when one or both were never opened. The loading has
        // only read, so an error in closing loses nothing and is dropped.
        rs.Close();
        database.Close();
    } catch (...) {
    }
}

// With the focus on "CHIUDI", a Delete pressed as the window opens does not reach the box, where
// it would empty the stored choice at once.
void F_SelezioneStampante::Form_Activate() { Fine->SetFocus(); }

void F_SelezioneStampante::salvaStampante()
{
    const QString nome = prnDocs->Text();
    Operazione::Esegui([&](Operazione& op) {
        db::Recordset rs;
        op.Scrivi([&] { rs = op.Db().OpenRecordset(QStringLiteral("select * from configurazioni ORDER BY indice")); });
        // The same order by indice as in Form_Load, so the row written is the row read back. An
        // empty table gets its first row here.
        if (rs.Eof()) {
            op.Scrivi([&] { rs.AddNew(); });
        } else {
            op.Scrivi([&] { rs.MoveFirst(); });
            op.Scrivi([&] { rs.Edit(); });
        }
        op.Scrivi([&] { rs.SetField(QStringLiteral("prnDocs"), nome); });
        op.Scrivi([&] { rs.Update(); });
        op.Leggi([&] { rs.Close(); });
    });
    // Refreshed here so that later prints follow the new choice without a restart:
    // ImpostaStampante reads StampanteDocumentiPresente to decide whether to use the documents
    // printer.
    CaricaNomiStampanti();
    StampanteDocumentiPresente = TrovaStampanteDocumenti();
    ScriviLogUtente(QStringLiteral("Modificata stampante predefinita"));
}

void F_SelezioneStampante::prnDocs_Click() { salvaStampante(); }

void F_SelezioneStampante::prnDocs_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode == ui::vbKeyDelete || KeyCode == ui::vbKeyBack) {
        // Zeroing the code cancels the key, so the box does not handle it as well. The whole name
        // goes, not a single character.
        KeyCode = 0;
        prnDocs->SetText(QString());
        salvaStampante();
    }
}

// Each character is cancelled, so typing cannot make a name that is not in the list.
void F_SelezioneStampante::prnDocs_KeyPress(int& KeyAscii) { KeyAscii = 0; }

void F_SelezioneStampante::Fine_Click() { Unload(); }

}  // namespace core
