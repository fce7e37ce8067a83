// The prints of the document window (the pre-set form with its options, the
// direct print of three copies), the window's opening and closing, its
// remembered options and the buttons that open other windows.
#include "core/Archivio.h"
#include "core/Diritti.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "core/SelezioneStampante.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"
#include "documents/model/Documento.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/window/CercaDoc.h"
#include "documents/window/LatoEditing.h"
#include "documents/window/Letture.h"
#include "documents/window/Stampe.h"
#include "platform/system/Ini.h"
#include "platform/ui/Dialogs.h"
#include "platform/db/Days.h"

namespace documents::window {

namespace {

// Names under which the window's options are stored. AllaApertura reads most of them back, and the
// handlers in CollegaStampe and CollegaFinestra write them, so a name changed here makes an
// already stored choice read as if it had not been made.
const QString kVisualizzazione = QStringLiteral("DocumentoNew_VisualizzazioneAvanzata");
const QString kProponiPrezzi = QStringLiteral("DocumentoNew_ProponiPrezzi");
const QString kRicStr = QStringLiteral("DocumentoNew_RicStr");
const QString kConAnteprima = QStringLiteral("DocumentoNew_ConAnteprima");
const QString kModulo = QStringLiteral("DocumentoNew_ModuloPreimpostato");
const QString kModuloA5 = QStringLiteral("DocumentoNew_ModuloPreimpostatoA5");
const QString kNumeroCopie = QStringLiteral("DocumentoNew_NumeroCopie");
const QString kTipoDocumento = QStringLiteral("DocumentoNew_TipoDocumento");
const QString kTipoArt = QStringLiteral("DocumentoNew_TipoArt");
// Feeds both the caption of StampaDiretta and the count passed to StampaCopie, so the number on
// the button and the copies asked for cannot differ.
constexpr int CopieDirette = 3;

}  // namespace

// ---- opening and closing ----------------------------------------------------------

void LatoEditing::AllaApertura()
{
    // The connection is kept in archivio_ until AllaChiusura closes it.
    core::Esegui([&] { archivio_ = db::Database::Open(core::FileArchivio(core::PercorsoDatabase)); });
    // Centred, 200 twips above the middle; a screen too low for that keeps
    // the title bar on it.
    w.CenterOnScreen(-200);
    if (w.Top() < 0)
        w.SetTop(0);
    if (w.Left() < 0)
        w.SetLeft(0);
    // With a PDF printer the StampaPdf box is shown and the two buttons move left by its width
    // plus 20: a button at 6000 beside a box 1000 wide goes to 4980. The shift starts from the
    // current position, so running this twice would move them twice. The box's visibility is
    // tested again later, by ScegliStampante and CreaFileDiStampa, as the sign that a PDF printer
    // exists.
    if (core::TrovaStampantePdf()) {
        w.StampaPdf->SetVisible(true);
        w.Command6->SetLeft(w.Command6->Left() - w.StampaPdf->Width() - 20);
        w.Nuovo->SetLeft(w.Nuovo->Left() - w.StampaPdf->Width() - 20);
    } else {
        w.StampaPdf->SetVisible(false);
    }
    w.NonStampareQuantitaDoc->SetCaption(QStringLiteral("Non Stampare Q.ta"));
    w.StampaTotaleQta->SetVisible(false);
    ChiediPosizioneRiga = true;
    // The underline itself holds the state: underlined means the municipality help is off, stored
    // as 1. SNcomuni_Click and the block's ComuniAttivi read it from the control, with no separate
    // flag.
    w.SNcomuni->SetFontUnderline(core::LeggiVariabileNumerica(QStringLiteral("Doc_SNcomuni")) == 1);
    w.VisualizzazioneAvanzata->SetValue(core::LeggiVariabileNumerica(kVisualizzazione) == 1 ? 1 : 0);
    // A path starting with a backslash is a network path (\\server\share). There the price
    // proposal is hidden and forced off, and the stored choice is not even read.
    if (core::PercorsoDatabase.startsWith(QLatin1Char('\\'))) {
        w.ProponiPrezzi->SetVisible(false);
        w.ProponiPrezzi->SetValue(0);
    } else {
        w.ProponiPrezzi->SetValue(core::LeggiVariabileNumerica(kProponiPrezzi) == 1 ? 1 : 0);
    }
    w.RicStr->SetValue(core::LeggiVariabileNumerica(kRicStr) == 1 ? 1 : 0);
    w.ConAnteprima->SetValue(core::LeggiVariabileNumerica(kConAnteprima) == 1 ? 1 : 0);
    w.ModuloPreimpostato->SetValue(true);
    w.ModuloPreimpostato->SetValue(core::LeggiVariabileBoolean(kModulo));
    w.ModuloPreimpostatoA5->SetValue(core::LeggiVariabileBoolean(kModuloA5));
    // A stored count of zero or less is shown as 1. Zero gets stored when the operator leaves the
    // field empty, because the LostFocus handler writes the numeric value of the text.
    const double copie = core::LeggiVariabileNumerica(kNumeroCopie);
    w.NumeroCopie->SetText(copie > 0 ? core::TestoNumero(copie) : QStringLiteral("1"));
    CaricaDatiBanca();
    w.StampaDiretta->SetCaption(QStringLiteral("STAMPA %1 COPIE").arg(CopieDirette));
    // The window starts with no pending changes. This flag decides whether closing, searching and
    // printing go through ModificareDoc first.
    w.DocumentoModificato = false;
    ClienteCaricato = false;
    // Closed layout: the header frame is 2450 high without the accompanying data, and Frame1 sits
    // right under it. ApriBolla_Click raises the frame to 5335, so these heights belong together.
    w.Frame3->SetHeight(2450);
    w.ParteBolla->SetVisible(false);
    w.Frame1->SetTop(w.Frame3->Top() + 2450);
    w.VistaTecnica = false;
    RigaEvidenziataListaArticoli = 1;
    ChiudiListaDopoInserimento = true;
    LeggiPagamenti();
    w.altro->SetVisible(false);
    w.ImmMatricola->SetVisible(false);
    w.MatrIns->SetVisible(false);
    w.TipoArt->SetText(core::LeggiVariabileStringa(kTipoArt));
}

void LatoEditing::AllaChiusura()
{
    // A failure while closing the archive is swallowed here, so it does not leave the handler and
    // disturb the closing of the window.
    try {
        archivio_.Close();
    } catch (...) {
    }
}

// Other unload modes pass without a question. Fine_Click, for one, has already offered the save
// before it calls Unload, and asking here as well could put the same question twice.
void LatoEditing::AllaRichiestaChiusura(int& Cancel, int UnloadMode)
{
    // The close box behaves as "Esci": unsaved changes are offered for saving,
    // and a save that fails keeps the window open.
    if (UnloadMode == ui::vbFormControlMenu && w.DocumentoModificato && !w.ModificareDoc())
        Cancel = 1;
}

// A false answer from ModificareDoc leaves the window open with the edits still in it.
void LatoEditing::Fine_Click()
{
    if (w.DocumentoModificato && !w.ModificareDoc())
        return;
    w.Unload();
}

void LatoEditing::Trova_Click()
{
    if (w.SoloDocumentoConsegnato())  // the search is a road to every document
        return;
    if (w.DocumentoModificato)
        w.ModificareDoc();
    TipoDocDaCaricare = w.TipoDoc->Text();
    ui::Forms::get<CercaDoc>().Show();
}

// ---- pre-set form ---------------------------------------------------------------

ChiaveStampa LatoEditing::Chiave() const
{
    // Built from the header controls at the moment of the call, so the key follows what is on
    // screen. This is why the print buttons deal with pending edits before the report is prepared.
    return {w.TipoDoc->Text(), w.DataDoc->Text(), w.NroDoc->Text()};
}

// Column i of the grid goes with rate i: row 1 gives the tax, row 2 the taxable amount, while row
// 0 is skipped. At most nine columns are read. A smaller grid is accepted and the missing places
// keep their initial value: with two rows the tax is filled in and the taxable amounts are not.
RiepilogoAliquote LatoEditing::Riepilogo() const
{
    RiepilogoAliquote r;
    r.aliquote = core::AliquoteIva;
    for (int i = 0; i < 9 && i < w.Aliquote->Cols(); ++i) {
        if (w.Aliquote->Rows() > 1)
            r.iva[size_t(i)] = w.Aliquote->TextMatrix(1, i);
        if (w.Aliquote->Rows() > 2)
            r.imponibile[size_t(i)] = w.Aliquote->TextMatrix(2, i);
    }
    return r;
}

// The PDF printer wins when its box is both visible and ticked, otherwise the document printer is
// taken if there is one. With neither, rep_ keeps the printer it already had.
void LatoEditing::ScegliStampante()
{
    if (w.StampaPdf->Visible() && w.AbilitaStampaPdf->Value() == ui::vbChecked) {
        rep_.setPrinter(core::StampantePdf.DeviceName, core::StampantePdf.DriverName, core::StampantePdf.Port);
    } else if (core::StampanteDocumentiPresente) {
        rep_.setPrinter(core::StampanteDocumenti.DeviceName, core::StampanteDocumenti.DriverName,
                        core::StampanteDocumenti.Port);
    }
}

void LatoEditing::Anteprima_Click()
{
    // Pending edits go through ModificareDoc and the window is refreshed before the checks,
    // because the report is prepared from the document's key and from the totals grid.
    if (w.DocumentoModificato) {
        w.ModificareDoc();
        w.Aggiorna_Click();
    }
    // A count that rounds to no copy prints nothing: refused like an empty one.
    if (ValoreNumeroCopie(w.NumeroCopie->Text()) <= 0 || CopieDaStampare(w.NumeroCopie->Text()) < 1) {
        ui::MsgBox(QStringLiteral("Attenzione, inserire il numero di copie da stampare"), ui::vbOKOnly + ui::vbCritical);
        w.NumeroCopie->SetFocus();
        return;
    }
    // The two forms are separate stored options and both can be off. StampaModuloPreimpostato
    // reads "not A4" as A5, so the case of neither has to be stopped here.
    if (!w.ModuloPreimpostato->Value() && !w.ModuloPreimpostatoA5->Value()) {
        ui::MsgBox(QStringLiteral("Attenzione, selezionare il modulo da stampare"), ui::vbOKOnly + ui::vbCritical);
        return;
    }
    StampaModuloPreimpostato();
    core::ScriviLogUtente(QStringLiteral("Stampato documento: ") + w.TipoDoc->Text() + QStringLiteral(" N°: ") +
                          w.NroDoc->Text() + QStringLiteral(" del: ") + w.DataDoc->Text());
}

// Tries the customised template first, if one is named, and falls back to the standard one when
// its file is not found. Both attempts go through the same local function, so destination, copies
// and clean-up are the same.
void LatoEditing::StampaModuloPreimpostato()
{
    ScegliStampante();
    const bool a4 = w.ModuloPreimpostato->Value();
    const int copie = CopieDaStampare(w.NumeroCopie->Text());
    // The preview is for a single copy: with the box ticked and 2 copies asked for, the document
    // goes straight to the printer.
    const bool anteprima = copie == 1 && w.ConAnteprima->Value() == ui::vbChecked;
    auto esegui = [&](const QString& modello, bool mostraErrori) {
        PreparaModuloPreimpostato(rep_, Chiave(), Riepilogo(), modello);
        rep_.setDestination(anteprima ? report::Destination::Preview : report::Destination::Printer);
        rep_.setShowErrors(mostraErrori);
        // Every copy a job of its own on a printer; into a PDF file all of them with one run
        // (one file, one question for its name).
        const bool pdf = !anteprima && report::printsToPdf(rep_.request());
        // For three copies, a printer gets one copy per run and three runs, a PDF file gets three
        // copies in one run, and a preview gets one copy and one run.
        rep_.setCopiesToPrinter(pdf ? copie : 1);
        const int volte = anteprima || pdf ? 1 : copie;
        bool ok = true;
        for (int i = 0; i < volte; ++i) {
            // The first failed run ends the loop. A missing template therefore fails before any
            // copy is out, and the standard one can print the full count.
            ok = rep_.run();
            if (!ok)
                break;
        }
        // rep_ is shared with the direct print, so the copy count and the error setting are put
        // back before leaving, whether the runs succeeded or not.
        rep_.setCopiesToPrinter(1);
        rep_.setShowErrors(true);
        return ok;
    };
    if (!core::NomePersonalizzazione.isEmpty()) {
        // Errors are kept quiet on this attempt because a missing custom template is an expected
        // case, handled below. Other errors are shown by hand and end the print.
        if (esegui(ModelloPreimpostato(core::NomePersonalizzazione, a4), false))
            return;
        if (rep_.lastError() != report::err::TemplateNotFound) {
            ui::MsgBox(rep_.lastErrorText(), ui::vbOKOnly + ui::vbCritical);
            return;
        }
        // The custom form is missing: the standard one until the settings are loaded again.
        core::NomePersonalizzazione.clear();
    }
    // Here the report shows its own errors, so the result needs no further handling.
    esegui(ModelloPreimpostatoStandard(a4), true);
}

// ---- direct print -------------------------------------------------------------------

bool LatoEditing::NonStampareDocumento()
{
    // Counts the stored rows of the document, not those in the grid. The day is matched as a
    // half-open range, from its start up to the start of the next day, so a time stored with the
    // date does not matter. With an invalid date both bounds are the same day, the range is empty,
    // the count is 0 and the print is refused.
    const QDate data = core::DataDaTesto(w.DataDoc->Text());
    const auto righe = LeggiRighe(
        QStringLiteral("SELECT Count(*) FROM Righe WHERE NroDoc = ? AND DataDoc >= ? AND DataDoc < ? AND TipoDoc = ?"),
        {qint64(core::Val(w.NroDoc->Text())), data.isValid() ? db::dayBound(data) : db::dayBound(QDate(1, 1, 1)),
         data.isValid() ? db::dayBound(data.addDays(1)) : db::dayBound(QDate(1, 1, 1)), w.TipoDoc->Text()});
    const bool vuoto = righe.empty() || righe.front().value(0).toInt() == 0;
    if (vuoto)
        ui::MsgBox(QStringLiteral(" Non è possibile stampare un documento vuoto") + QStringLiteral("\r\r") +
                       QStringLiteral(" Registrarlo prima di effetture la stampa "),
                   ui::vbOKOnly + ui::vbExclamation);
    return vuoto;
}

void LatoEditing::StampaDiretta_Click()
{
    bool salvato = true;
    if (w.DocumentoModificato) {
        salvato = SalvaSeModificato();
        // Raised again whatever the save did, so that leaving at the empty-document check below
        // still counts the edits as pending. It is lowered after that check, if the save really
        // took place.
        w.DocumentoModificato = true;
    }
    if (NonStampareDocumento())
        return;
    // Edits not saved stay counted as changes: "Esci" still asks about them.
    if (salvato)
        w.DocumentoModificato = false;
    StampaCopie(CopieDirette);
}

void LatoEditing::StampaCopie(int copie)
{
    // Printer and destination are set before printsToPdf is asked, since it judges the request as
    // it stands at that moment.
    ScegliStampante();
    rep_.setDestination(anteprimaDiretta_ ? report::Destination::Preview : report::Destination::Printer);
    // Into a PDF file the copies go in one run, so that there is one file; otherwise the loop
    // below makes one job per copy.
    if (!anteprimaDiretta_ && report::printsToPdf(rep_.request())) {
        StampaDocumento(copie);
        return;
    }
    for (int copia = 1; copia <= copie; ++copia)
        StampaDocumento();
}

// A true answer from ModificareDoc is enough to let the window go on, but not to call the edits
// saved: ModificheRegistrate must be set too. It is read second, after ModificareDoc has had its
// chance to change it.
bool LatoEditing::SalvaSeModificato()
{
    return w.ModificareDoc() && w.ModificheRegistrate;
}

// Runs the report until it succeeds or fails for a reason that cannot be mended here. Templates
// may accept fewer parameters than PreparaStampaDiretta sets, and the surplus is dropped one at a
// time.
void LatoEditing::StampaDocumento(int copie)
{
    ScegliStampante();
    PreparaStampaDiretta(rep_, Chiave(), Riepilogo());
    rep_.setDestination(anteprimaDiretta_ ? report::Destination::Preview : report::Destination::Printer);
    rep_.setCopiesToPrinter(copie);
    rep_.setShowErrors(false);
    for (;;) {
        if (rep_.run())
            break;
        if (rep_.lastError() == report::err::UnknownParameter) {
            // The template does not take a parameter: drop the last one set, among 2, 1 and 0.
            int pos = -1;
            // With fields 2, 1 and 0 filled, the first refusal clears 2, the second 1 and the
            // third 0. As each retry empties one field, the loop ends after four runs at most.
            for (int p : {2, 1, 0})
                if (!rep_.parameterField(p).isEmpty()) {
                    pos = p;
                    break;
                }
            // Nothing is left to drop, so another run would meet the same refusal.
            if (pos < 0)
                break;
            rep_.setParameterField(pos, QString());
            continue;
        }
        // An operator who gave up the PDF file's name has been told nothing and is told nothing.
        if (rep_.lastError() != report::err::Cancelled)
            ui::MsgBox(rep_.lastErrorText(), ui::vbOKOnly);
        break;
    }
    rep_.setShowErrors(true);
    rep_.setCopiesToPrinter(1);
}

// Entry point for a print asked for from outside the window. The preview is switched off, the
// document is read through LeggiDaNro_Click, and a count below 2, zero and negatives included,
// becomes one copy.
void LatoEditing::StampaDocDaEsterno(int NumeroDiCopie)
{
    anteprimaDiretta_ = false;
    w.LeggiDaNro_Click();
    StampaCopie(NumeroDiCopie < 2 ? 1 : NumeroDiCopie);
}

// Writes the print request to an ini file in the shared folder: report name, row condition,
// copies, printer and preview. It does not run the report itself.
void LatoEditing::CreaFileDiStampa()
{
    const QString file = core::CartellaCondivisa + QStringLiteral("/EPStampa.ini");
    const QString sezione = QStringLiteral("Stampa");
    const bool pdf = w.StampaPdf->Visible() && w.AbilitaStampaPdf->Value() == ui::vbChecked;
    core::ScriviIni(file, sezione, QStringLiteral("Nome Report"), w.TipoDoc->Text());
    // The number is turned into a whole number before it enters the text, and the type, which
    // stands between quotes, goes through RaddoppiaApici. The three values are given to one arg
    // call, which replaces them in a single pass, so a percent sign inside a value is not taken
    // for a placeholder.
    core::ScriviIni(file, sezione, QStringLiteral("Where"),
                    QStringLiteral("DataDoc = datevalue('%1') and nrodoc = %2 and tipodoc = '%3'")
                        .arg(w.DataDoc->Text(), QString::number(qint64(core::Val(w.NroDoc->Text()))),
                             core::RaddoppiaApici(w.TipoDoc->Text())));
    core::ScriviIni(file, sezione, QStringLiteral("Numero Copie"), core::TestoNumero(ValoreNumeroCopie(w.NumeroCopie->Text())));
    core::ScriviIni(file, sezione, QStringLiteral("Nome Stampante"),
                    pdf ? core::StampantePdf.DeviceName : core::StampanteDocumenti.DeviceName);
    core::ScriviIni(file, sezione, QStringLiteral("Avviso Fine Stampa"), QStringLiteral("No"));
    core::ScriviIni(file, sezione, QStringLiteral("Anteprima"),
                    w.ConAnteprima->Value() == ui::vbChecked ? QStringLiteral("Si") : QStringLiteral("No"));
}

// ---- wiring ------------------------------------------------------------------------

void LatoEditing::CollegaStampe()
{
    w.Anteprima->Click = [this] { Anteprima_Click(); };
    w.StampaDiretta->Click = [this] { StampaDiretta_Click(); };
    // The picture works as a larger target for the PDF tick box and just reverses it.
    w.Picture1->Click = [this] {
        w.AbilitaStampaPdf->SetValue(w.AbilitaStampaPdf->Value() == ui::vbUnchecked ? ui::vbChecked : ui::vbUnchecked);
    };
    w.Command17->Click = [] { ui::Forms::get<core::F_SelezioneStampante>().Show(ui::vbModal); };
    // Stored when the mouse is released on the box, so the value AllaApertura puts in by code is
    // not written back.
    w.ConAnteprima->MouseUp = [this](int, int, double, double) {
        core::ScriviVariabileNumerica(kConAnteprima, w.ConAnteprima->Value());
    };
    // Both options are stored at either click, so the saved pair matches what the window shows.
    // The form that was clicked is written first.
    auto opzioni = [this](bool primaA4) {
        if (primaA4) {
            core::ScriviVariabileBoolean(kModulo, w.ModuloPreimpostato->Value());
            core::ScriviVariabileBoolean(kModuloA5, w.ModuloPreimpostatoA5->Value());
        } else {
            core::ScriviVariabileBoolean(kModuloA5, w.ModuloPreimpostatoA5->Value());
            core::ScriviVariabileBoolean(kModulo, w.ModuloPreimpostato->Value());
        }
    };
    w.ModuloPreimpostato->MouseUp = [opzioni](int, int, double, double) { opzioni(true); };
    w.ModuloPreimpostatoA5->MouseUp = [opzioni](int, int, double, double) { opzioni(false); };
    w.NumeroCopie->LostFocus = [this] { core::ScriviVariabileNumerica(kNumeroCopie, core::Val(w.NumeroCopie->Text())); };
    // These options count as edits of the document, unlike the preview, form and copies settings
    // above, which are just remembered for the window.
    for (ui::CheckBox* b : {w.StampaTotaleSuDDT, w.StampaPrezziSuDDT, w.StampaTotaleQta, w.NonStampareQuantitaDoc,
                            w.NonStamparePrezziDoc})
        b->Click = [this] { w.DocumentoModificato = true; };
}

void LatoEditing::CollegaFinestra()
{
    w.Fine->Click = [this] { Fine_Click(); };
    w.Trova->Click = [this] { Trova_Click(); };
    // The type on screen is remembered as soon as the button is released. The customer name takes
    // the focus if it is visible.
    w.Nuovo->MouseUp = [this](int, int, double, double) {
        core::ScriviVariabileStringa(kTipoDocumento, w.TipoDoc->Text());
        if (w.RagSociale->Visible())
            w.RagSociale->SetFocus();
    };
    // The choice is stored and the layout is applied at once, without reopening the window.
    w.VisualizzazioneAvanzata->MouseUp = [this](int, int, double, double) {
        core::ScriviVariabileNumerica(kVisualizzazione, w.VisualizzazioneAvanzata->Value());
        MostraPulsantiAvanzati(w.VisualizzazioneAvanzata->Value() != 0);
    };
    w.ProponiPrezzi->Click = [this] { core::ScriviVariabileNumerica(kProponiPrezzi, w.ProponiPrezzi->Value()); };
    w.RicStr->Click = [this] { core::ScriviVariabileNumerica(kRicStr, w.RicStr->Value()); };
    w.Command6->Click = [this] {
        // ApriStatisticheVendita is a hook that may be unset, so it is tested before the right and
        // before the call.
        if (ApriStatisticheVendita && !w.SoloDocumentoConsegnato())
            ApriStatisticheVendita();
    };
}

}  // namespace documents::window
