// Opening and activation of the document window, the hand-over requests of
// other windows and the question that guards an edited document.

#include "core/Globali.h"
#include "core/Variabili.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/LatoEditing.h"
#include "platform/ui/Dialogs.h"

#include <QScopedValueRollback>

namespace documents {

// Sets the window's starting state and lets other windows drive it through fields they fill in
// beforehand. PrendiRichiesta reads ChiamanteDocumento and the requested key at activation, loads
// or starts a document, and clears the request so that the next activation does not repeat it.
// ModificareDoc stands in front of a change of content and says whether the edits shown may go.
// Saves run from here set Interattivo to false, so that EseguiRegistrazione skips its routine
// questions, and set it back to true afterwards.
void DocumentoNew_E::Form_Load()
{
    Interattivo = true;
    NumeroFuoriGruppo = false;
    DocumentoModificato = false;
    VistaTecnica = false;
    DimensionaGriglia_Click();
    editing_->AllaApertura();
    if (ChiamanteDocumento.isEmpty()) {
        const QString tipo = core::LeggiVariabileStringa(QStringLiteral("DocumentoNew_TipoDocumento"));
        if (!tipo.isEmpty())
            TipoDoc->SetText(tipo);
        TipoDoc_Click();
    }
}

void DocumentoNew_E::Form_Activate()
{
    CursoreCella = MarcaCursoreCella;
    DimensionaGrigliaHelp_Click();
    PrendiRichiesta();
    CaricaTipiArticolo();
    ClassificaNuoviDocumenti();
    SettaPermessiUtente();
}

void DocumentoNew_E::PrendiRichiesta()
{
    if (ChiamanteDocumento.isEmpty())
        return;
    if (DocumentoModificato && !ModificareDoc()) {
        // The edits shown stay: the request is dropped.
        ChiamanteDocumento.clear();
        TipoDocDaCaricare.clear();
        RegistraDopoCaricamento = false;
        return;
    }
    if (!TipoDocDaCaricare.isEmpty()) {
        TipoDoc->SetText(TipoDocDaCaricare);
        // This must come before the date and number are set: through Nuovo_Click it writes today's
        // date and the next number, which would overwrite the requested key. ChiamanteDocumento is
        // still filled here, so the type is not remembered as the user's own choice.
        TipoDoc_Click();
        DataDoc->SetText(DataDocDaCaricare);
        NroDoc->SetText(NroDocDaCaricare);
        Aggiorna_Click();
        if (RegistraDopoCaricamento) {
            // A request whose load was refused is not saved.
            if (CaricamentoRiuscito()) {
                Interattivo = false;
                bool salvato = false;
                {
                    // Lets this save past the read-only check of EseguiRegistrazione; the rollback
                    // restores the flag on leaving the block, even by an exception.
                    const QScopedValueRollback consegna(registrazioneConsegna_, true);
                    salvato = EseguiRegistrazione();
                }
                Interattivo = true;
                // A number refused by its group, for one, is not shown while Interattivo is false,
                // so it is told here.
                if (!salvato && !rifiutoMostrato_ && !UltimoRifiuto.isEmpty())
                    ui::MsgBox(QStringLiteral("Attenzione, il documento non è stato registrato:") + QChar(13) + UltimoRifiuto,
                               ui::vbOKOnly + ui::vbExclamation);
            }
            RegistraDopoCaricamento = false;
        }
        ChiamanteDocumento.clear();
        TipoDocDaCaricare.clear();
        return;
    }
    // A new document of a type: the search window's tag is not a type.
    const QString tipo = ChiamanteDocumento;
    ChiamanteDocumento.clear();
    if (tipo.trimmed().isEmpty() || tipo == QLatin1String("CercaDoc"))
        return;
    TipoDoc->SetText(tipo);
    Nuovo_Click();
}

// True means the caller may replace the content: the edits were saved, declined by the user, or
// not offered for saving. False means the save the user asked for failed. ModificheRegistrate
// tells a save from dropped edits.
bool DocumentoNew_E::ModificareDoc()
{
    ModificheRegistrate = false;
    DocumentoModificato = false;
    if (NumeroFuoriGruppo)
        return true;
    if (DocumentiInSolaLettura())
        return true;
    if (ui::MsgBox(QStringLiteral("Salvare Modifiche Documento?"), ui::vbYesNo + ui::vbCritical) != ui::vbYes)
        return true;
    Interattivo = false;
    const bool salvato = EseguiRegistrazione();
    Interattivo = true;
    if (salvato) {
        ModificheRegistrate = true;
        return true;
    }
    // The edits stay on screen and still count as changes.
    DocumentoModificato = true;
    QString testo = QStringLiteral("Attenzione, le modifiche del documento non sono state registrate.");
    if (!rifiutoMostrato_ && !UltimoRifiuto.isEmpty())
        testo += QChar(13) + UltimoRifiuto;
    ui::MsgBox(testo, ui::vbOKOnly + ui::vbExclamation);
    return false;
}

bool DocumentoNew_E::RegistraDocDaEsterno()
{
    // LeggiDaNro_Click can return without reaching Aggiorna_Click, for instance on an invalid
    // number; a true left from an earlier load would then save whatever is shown.
    caricamentoRiuscito_ = false;
    Interattivo = false;
    LeggiDaNro_Click();
    const bool salvato = caricamentoRiuscito_ && EseguiRegistrazione();
    Interattivo = true;
    return salvato;
}

bool DocumentoNew_E::CancellaDocDaEsterno()
{
    // Reset for the same reason as in RegistraDocDaEsterno: here a stale true would delete the
    // document shown.
    caricamentoRiuscito_ = false;
    Interattivo = false;
    LeggiDaNro_Click();
    const bool cancellato = caricamentoRiuscito_ && EseguiCancellazione();
    Interattivo = true;
    return cancellato;
}

}  // namespace documents
