/*
 * Builds the entry price list window and connects its controls to the functions that read, save
 * and delete entries. AggiornaGriglia_Click fills the grid, and a click on a row reads that entry
 * again, copies it into the text boxes and keeps its fingerprint in caricata_. Saving and deleting
 * hand that fingerprint on, so that an entry changed elsewhere is refused with a message. The
 * invisible Indice box carries the number of the entry picked, and empty stands for none.
 */
#include "prices/F_ListinoIngresso.h"
#include "platform/ui/Application.h"

#include "core/ImportiAmmessi.h"
#include "core/Numeri.h"
#include "prices/ListinoIngresso.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Geometry.h"

#include <QStyle>

namespace prices {

using namespace ui;

namespace {
constexpr int Azzurro = RGB(192, 192, 255);
}

F_ListinoIngresso::F_ListinoIngresso() : Form(QStringLiteral("F_ListinoIngresso"))
{
    SetCaption(QStringLiteral("Listino Ingresso"));
    SetBorderStyle(vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(5880, 5040);

    Label1 = AddLabel(QStringLiteral("Label1"), {120, 120, 3825, 255}, QStringLiteral("DESCRIZIONE"));
    Label2 = AddLabel(QStringLiteral("Label2"), {3960, 120, 1320, 255}, QStringLiteral("PREZZO     "),
                      {.align = vbRightJustify});
    Descrizione = AddTextBox(QStringLiteral("Descrizione"), {120, 375, 3825, 315}, QString(), {.maxLength = 50});
    Prezzo = AddTextBox(QStringLiteral("Prezzo"), {3960, 375, 1320, 315}, QString(),
                        {.align = vbRightJustify, .maxLength = 12});
    Registra = AddButton(QStringLiteral("Registra"), {5340, 375, 420, 315}, QString(),
                         {.tip = QStringLiteral("INSERISCI")});
    Registra->setIcon(ui::ThemeIcon(QStringLiteral("document-save")));
    Griglia = AddFlexGrid(QStringLiteral("Griglia"), {120, 780, 5640, 3375}, 1, 4);
    Griglia->SetFixedCols(0);
    // The grid's own highlight is off because colora marks the picked row.
    Griglia->SetHighLight(flexHighlightNever);
    Nuovo = AddButton(QStringLiteral("Nuovo"), {2700, 4275, 975, 645}, QStringLiteral("Nuovo"));
    Cancella = AddButton(QStringLiteral("Cancella"), {3735, 4275, 975, 645}, QStringLiteral("Elimina"));
    Fine = AddButton(QStringLiteral("Fine"), {4770, 4275, 975, 645}, QStringLiteral("Esci"));
    Indice = AddTextBox(QStringLiteral("Indice"), {120, 4275, 600, 315}, QString(), {.visible = false});
    AggiornaGriglia = AddButton(QStringLiteral("AggiornaGriglia"), {780, 4275, 1200, 315},
                                QStringLiteral("Aggiorna Griglia"), {.visible = false});

    AggiornaGriglia->Click = [this] { AggiornaGriglia_Click(); };
    Griglia->Click = [this] { Griglia_Click(); };
    Nuovo->Click = [this] { Nuovo_Click(); };
    Registra->Click = [this] { Registra_Click(); };
    Cancella->Click = [this] { Cancella_Click(); };
    Fine->Click = [this] { ui::Unload(this); };
    Indice->Change = [this] { Indice_Change(); };
    // `k` is a reference: setting it to 0 uses up the Enter key, which here moves the focus from
    // description to price and from there to the save button.
    Descrizione->KeyPress = [this](int& k) {
        if (k == vbKeyReturn) {
            k = 0;
            Prezzo->SetFocus();
        }
    };
    Prezzo->KeyPress = [this](int& k) {
        if (k == vbKeyReturn) {
            k = 0;
            Registra->SetFocus();
        }
    };
    Prezzo->LostFocus = [this] { Prezzo_LostFocus(); };
}

void F_ListinoIngresso::Form_Load()
{
    CenterOnScreen(-200);
    // Called directly because nothing has been typed or picked yet; it sets the first state of the
    // delete button.
    Indice_Change();
    AggiornaGriglia_Click();
}

void F_ListinoIngresso::AggiornaGriglia_Click()
{
    const std::vector<QStringList> righe = RigheListinoIngresso();
    Griglia->SetRedraw(false);
    // The grid shrinks to its header before it grows again, and the header takes row 0: three
    // entries give four rows, with entry 0 in row 1.
    Griglia->SetRows(1);
    Griglia->SetCols(4);
    Griglia->SetRows(static_cast<int>(righe.size()) + 1);
    for (size_t r = 0; r < righe.size(); ++r)
        for (int c = 0; c < 4 && c < righe[r].size(); ++c)
            Griglia->SetTextMatrix(static_cast<int>(r) + 1, c, righe[r][c]);
    Griglia->SetTextMatrix(0, 0, QString());
    Griglia->SetTextMatrix(0, 1, QStringLiteral("Descrizione"));
    Griglia->SetTextMatrix(0, 2, QStringLiteral("Prezzo"));
    Griglia->SetTextMatrix(0, 3, QString());
    // Zero width hides the entry's number, yet Griglia_Click still reads it from this column.
    // Column 3 is hidden the same way and stays part of what righeMostrate returns.
    Griglia->SetColWidth(0, 0);
    Griglia->SetColWidth(1, Descrizione->Width() + 20);
    Griglia->SetColAlignment(1, flexAlignLeftCenter);
    Griglia->SetColWidth(2, Prezzo->Width() + 20);
    Griglia->SetColAlignment(2, flexAlignRightBottom);
    Griglia->SetColWidth(3, 0);
    Griglia->SetColAlignment(3, flexAlignCenterBottom);
    Griglia->SetRedraw(true);
}

// The range check matters for a remembered row, which may lie past the end once the grid has been
// refilled with fewer entries. With four columns the loop colours 0 to 2 and leaves out the hidden
// last one.
void F_ListinoIngresso::colora(int riga, int colore)
{
    if (riga < 1 || riga >= Griglia->Rows())
        return;
    for (int c = 0; c <= Griglia->Cols() - 2; ++c)
        Griglia->SetCellBackColorAt(riga, c, colore);
}

void F_ListinoIngresso::Griglia_Click()
{
    const int r = Griglia->Row();
    if (r < 1 || r >= Griglia->Rows())
        return;
    // The row as stored now, its fingerprint taken first; one gone meanwhile
    // leaves the grid.
    const std::optional<QStringList> celle =
        CaricaVoceIngresso(static_cast<int>(core::NumeroDaTesto(Griglia->TextMatrix(r, 0))), caricata_);
    // The entry is no longer stored: the boxes are emptied and the grid is read again.
    if (!celle) {
        Nuovo_Click();
        return;
    }
    // Brings the grid row up to date with the archive, so the boxes filled from it below match the
    // fingerprint just taken.
    for (int c = 0; c < celle->size() && c < Griglia->Cols(); ++c)
        Griglia->SetTextMatrix(r, c, celle->at(c));
    Indice->SetText(Griglia->TextMatrix(r, 0));
    Descrizione->SetText(Griglia->TextMatrix(r, 1));
    Prezzo->SetText(Griglia->TextMatrix(r, 2));
    evidenziata_ = r;
    // The old row is cleared before the new one is coloured, so a second click on the same row
    // leaves it marked.
    if (evidenziataPrima_ > 0)
        colora(evidenziataPrima_, vbWindowBackground);
    colora(evidenziata_, Azzurro);
    evidenziataPrima_ = evidenziata_;
}

// Also runs after a save and when a picked entry has vanished. caricata_ keeps its content, but
// with Indice empty Registra_Click no longer takes it for the entry being edited.
void F_ListinoIngresso::Nuovo_Click()
{
    Descrizione->SetText(QString());
    Prezzo->SetText(QString());
    Indice->SetText(QString());
    Descrizione->SetFocus();
    AggiornaGriglia_Click();
}

void F_ListinoIngresso::Indice_Change()
{
    Cancella->SetEnabled(static_cast<int>(core::NumeroDaTesto(Indice->Text())) != 0);
}

void F_ListinoIngresso::Prezzo_LostFocus()
{
    const double v = core::NumeroDaTesto(Prezzo->Text());
    // Zero, a negative amount or text that gives no number empties the box.
    Prezzo->SetText(v > 0 ? core::FormattaImporto(v) : QString());
}

void F_ListinoIngresso::Registra_Click()
{
    const QString descrizione = Descrizione->Text();
    // The trimmed text serves this test alone; the description goes on as typed.
    if (descrizione.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Valorizzare il campo descrione"));
        Descrizione->SetFocus();
        return;
    }
    if (!core::ImportoAmmesso(Prezzo->Text())) {
        MsgBox(QStringLiteral("Valorizzare correttamente il campo prezzo"));
        Prezzo->SetFocus();
        return;
    }
    // The description decides what is written: a match is updated after a confirmation, and
    // without one the save receives no existing entry.
    const std::optional<int> esistente = TrovaVoceIngresso(descrizione);
    if (esistente
        && MsgBox(QStringLiteral("Aggiornare la voce \"") + descrizione + QStringLiteral("\"?"), vbYesNo) != vbYes)
        return;
    // The row picked is checked when the save writes it or keeps its description;
    // another row of that description is written over only as the grid shows it.
    const int scelta = static_cast<int>(core::NumeroDaTesto(Indice->Text()));
    // Suppose entry 7, "Adulti", was picked. Saving it finds 7 again, so it is the same entry. If
    // it was deleted elsewhere, nothing is found, but the unchanged description still ties it to
    // caricata_, and the deletion can be noticed. Typing the description of entry 9 makes it
    // another entry, which is compared with its row in the grid. A description not yet in the list
    // has nothing to compare with.
    const bool stessaVoce = scelta != 0 && scelta == caricata_.indice
                            && (esistente == scelta || descrizione.compare(caricata_.descrizione, Qt::CaseInsensitive) == 0);
    VoceCaricata mostrata;
    if (esistente && !stessaVoce)
        mostrata = VoceMostrata(*esistente, righeMostrate());
    VoceCaricata* confronto = stessaVoce ? &caricata_ : esistente ? &mostrata : nullptr;
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    // On failure the boxes keep what was typed.
    if (!SalvaVoceIngresso(esistente, descrizione, PrezzoIngresso(Prezzo->Text()), confronto, &cambiata)) {
        avvisaCambiato(cambiata);
        return;
    }
    Nuovo_Click();
}

void F_ListinoIngresso::avvisaCambiato(core::StatoRecord stato)
{
    // Invariato after a failed save means that no change by others caused it, so nothing is said
    // here.
    if (stato != core::StatoRecord::Invariato)
        MsgBox(MessaggioListinoIngressoCambiato(stato), vbCritical);
}

// Starts below the header and includes the hidden columns, so each row has all the cells that
// AggiornaGriglia_Click put there.
std::vector<QStringList> F_ListinoIngresso::righeMostrate() const
{
    std::vector<QStringList> righe;
    for (int r = 1; r < Griglia->Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < Griglia->Cols(); ++c)
            celle << Griglia->TextMatrix(r, c);
        righe.push_back(celle);
    }
    return righe;
}

void F_ListinoIngresso::Cancella_Click()
{
    const int indice = static_cast<int>(core::NumeroDaTesto(Indice->Text()));
    core::StatoRecord cambiata = core::StatoRecord::Invariato;
    // With no entry picked the deletion is skipped and the grid is just read again. A refused
    // deletion leaves the grid as it was.
    if (indice != 0 && !CancellaVoceIngresso(indice, &caricata_, &cambiata)) {
        if (cambiata != core::StatoRecord::Invariato)
            MsgBox(MessaggioCancellazioneListinoIngressoRifiutata(cambiata), vbCritical);
        return;
    }
    AggiornaGriglia_Click();
}

}  // namespace prices
