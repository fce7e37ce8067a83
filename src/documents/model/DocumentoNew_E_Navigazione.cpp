// Moving between documents: a new document, the previous and next number of
// the series, the load of a typed number, the type, the technical view.

#include "core/Calendario.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/Variabili.h"
#include "documents/model/ArchivioDocumenti.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/model/Numerazione.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Runtime.h"

namespace documents {

// Moves the window from one document to another: a handler works out a key, writes it into
// TipoDoc, DataDoc and NroDoc, and calls Aggiorna_Click, which reads the key back from those
// fields. Handlers that leave the current document first pass ModificareDoc and stop if it returns
// false. NumeroProposto, when not 0, marks the number shown as a proposal the save may replace, so
// moves to stored documents set it to 0 before they write the key. The focus and change handlers
// keep the key fields well formed and that mark up to date.
void DocumentoNew_E::ImpostaTitoloConversione()
{
    if (!pannelloConversioneAperto_)
        ConvertiInFattura->SetCaption(QStringLiteral("Trasforma ") + TipoDoc->Text() + QStringLiteral(" in ..."));
}

void DocumentoNew_E::Nuovo_Click()
{
    if (DocumentoModificato && !ModificareDoc())
        return;
    const QDate oggi = ui::Clock::Today();
    DataDoc->SetText(core::TestoData(oggi));
    const int numero = ProssimoNumeroDoc(TipoDoc->Text(), oggi);
    if (numero == 0) {
        // No number left in the series: an empty new document, told why.
        NroDoc->SetText(QString());
        NumeroProposto = 0;
        // What was loaded is no longer shown: no later save counts it as loaded.
        impronta_ = {};
        // With an empty chiaveImpronta_, Caricato cannot match a real key, so a later save treats
        // a document found there as one this window did not load.
        chiaveImpronta_ = {};
        pulisci_campi();
        DimensionaGriglia_Click();
        DocumentoModificato = false;
        ui::MsgBox(MessaggioSerieCompleta(TipoDoc->Text(), oggi), ui::vbOKOnly + ui::vbExclamation);
        return;
    }
    NroDoc->SetText(QString::number(numero));
    Aggiorna_Click();
    // Set after the number is written and loaded, because NroDoc_Change sets NumeroProposto to 0.
    NumeroProposto = ChiaveMostrata().numero;
    // DataDoc_Change compares the typed date with this year: a proposal made for 2024 is replaced
    // when the date moves into 2025, and kept while it stays in 2024.
    annoProposto_ = oggi.year();
    DimensionaGriglia_Click();
}

void DocumentoNew_E::RisolviECarica(int numero)
{
    const QDate data = core::DataDaTesto(DataDoc->Text());
    // The type is resolved first because the date lookup below needs it: the number may belong to
    // a document of another type than the one shown.
    const QString tipo = DammiTipoDocDaNumero(TipoDoc->Text(), data, numero);
    if (tipo != TipoDoc->Text())
        TipoDoc->SetText(tipo);
    DataDoc->SetText(core::TestoData(DammiDataDocDaNumero(tipo, numero, data)));
    NroDoc->SetText(QString::number(numero));
    Aggiorna_Click();
}

void DocumentoNew_E::giu_Click()
{
    if (DocumentoModificato && !ModificareDoc())
        return;
    // Must precede the writing of the date: while a proposal stands, DataDoc_Change answers a
    // change of year by putting that year's next number over the one wanted here.
    NumeroProposto = 0;
    const double n = core::NumeroDaTesto(NroDoc->Text());
    const QDate data = core::DataDaTesto(DataDoc->Text());
    // From 7 this loads 6; from 1 it goes on to the last number of the year before.
    if (n > 1 && data.isValid()) {
        RisolviECarica(static_cast<int>(n - 1));
    } else if (data.isValid()) {
        const QDate fineAnnoPrima(data.year() - 1, 12, 31);
        const int ultimo = DammiUltimoNumeroDoc(TipoDoc->Text(), fineAnnoPrima);
        // A last number of 0 means there is nothing to go back to: the fields stay as they are and
        // the user hears a beep.
        if (ultimo > 0) {
            const QString tipo = DammiTipoDocDaNumero(TipoDoc->Text(), fineAnnoPrima, ultimo);
            NroDoc->SetText(QString::number(ultimo));
            if (tipo != TipoDoc->Text())
                TipoDoc->SetText(tipo);
            DataDoc->SetText(core::TestoData(DammiDataDocDaNumero(tipo, ultimo, fineAnnoPrima)));
            Aggiorna_Click();
        } else {
            ui::Beep();
        }
    } else {
        ui::Beep();
    }
    ImpostaTitoloConversione();
}

void DocumentoNew_E::su_Click()
{
    if (DocumentoModificato && !ModificareDoc())
        return;
    NumeroProposto = 0;
    const QDate data = core::DataDaTesto(DataDoc->Text());
    if (!data.isValid()) {
        ui::Beep();
        ImpostaTitoloConversione();
        return;
    }
    const int ultimo = DammiUltimoNumeroDoc(TipoDoc->Text(), data);
    const double n = core::NumeroDaTesto(NroDoc->Text());
    // With 12 as the last number, 11 leads to 12, while 12 leads to number 1 of the next year,
    // provided that year has a document.
    if (n < ultimo) {
        RisolviECarica(static_cast<int>(n + 1));
    } else {
        const QDate inizioAnnoDopo(data.year() + 1, 1, 1);
        if (DammiUltimoNumeroDoc(TipoDoc->Text(), inizioAnnoDopo) > 0) {
            const QString tipo = DammiTipoDocDaNumero(TipoDoc->Text(), inizioAnnoDopo, 1);
            NroDoc->SetText(QStringLiteral("1"));
            if (tipo != TipoDoc->Text())
                TipoDoc->SetText(tipo);
            DataDoc->SetText(core::TestoData(DammiDataDocDaNumero(tipo, 1, inizioAnnoDopo)));
            Aggiorna_Click();
        } else {
            ui::Beep();
        }
    }
    ImpostaTitoloConversione();
}

void DocumentoNew_E::LeggiDaNro_Click()
{
    if (DocumentoModificato && !ModificareDoc())
        return;
    NumeroProposto = 0;
    qint64 n = 0;
    // With an invalid number or date nothing is loaded and caricamentoRiuscito_ is left as it was,
    // which is why the callers from outside reset it beforehand.
    if (core::InteroAmmesso(NroDoc->Text(), 1, core::LongMassimo, &n) && core::EData(DataDoc->Text()))
        RisolviECarica(static_cast<int>(n));
    ImpostaTitoloConversione();
    DocumentoModificato = false;
}

void DocumentoNew_E::NroDoc_LostFocus()
{
    qint64 n = 0;
    if (core::InteroAmmesso(NroDoc->Text(), 1, core::LongMassimo, &n)) {
        NroDoc->SetText(QString::number(n));
        return;
    }
    // A positive figure that is no number of the field ("12,5", "1e3",
    // "99999999999") stays as typed: the save and the load refuse it.
    if (core::NumeroDaTesto(NroDoc->Text()) > 0)
        return;
    // None left in the series: the field stays empty, and the save says why.
    const int numero = ProssimoNumeroDoc(TipoDoc->Text(), core::DataDaTesto(DataDoc->Text()));
    NroDoc->SetText(core::TestoNumeroProposto(numero));
    // Coloured after the text is set, since NroDoc_Change paints the field white.
    NroDoc->SetBackColor(ColoreCampoCorretto);
}

void DocumentoNew_E::DataDoc_LostFocus()
{
    const core::EsitoData e = core::CompletaData(DataDoc->Text());
    QString testo = DataDoc->Text();
    // ControllaData works on the local copy, and the field is written just when the text differs.
    // An empty field takes the text of CompletaData instead.
    if (!testo.isEmpty())
        core::ControllaData(testo);
    else
        testo = e.testo;
    if (testo != DataDoc->Text())
        DataDoc->SetText(testo);
    // Text that is still no date becomes today's date, with the colour as the sign that the field
    // was corrected.
    if (!core::EData(DataDoc->Text())) {
        DataDoc->SetText(core::TestoData(ui::Clock::Today()));
        DataDoc->SetBackColor(ColoreCampoCorretto);
    }
}

void DocumentoNew_E::DataDoc_DblClick()
{
    ui::Forms::get<core::F_Calendario>().Show(ui::vbModal);
    if (!core::DataSelezionataCalendario.isEmpty()) {
        DataDoc->SetText(core::DataSelezionataCalendario);
        // The calendar hands its choice over through this global; left filled, it would be applied
        // again when the calendar is next closed without a choice.
        core::DataSelezionataCalendario.clear();
    }
}

void DocumentoNew_E::TipoDoc_Change()
{
    TipoDoc->SetBackColor(ui::vbWindowBackground);
    // A number proposed in the series of the previous type is no proposal for the new one.
    NumeroProposto = 0;
    FrameBanca->SetVisible(TipoDoc->Text() != QLatin1String("Scontrino Fiscale"));
}

void DocumentoNew_E::TipoDoc_Click()
{
    TipoDoc_Change();
    RagSociale->Clear();
    // Form_Load reads this variable to start with the last type chosen; a type set by another
    // window's request is not remembered.
    if (ChiamanteDocumento.isEmpty())
        core::ScriviVariabileStringa(QStringLiteral("DocumentoNew_TipoDocumento"), TipoDoc->Text());
    Nuovo_Click();
    RagSociale_Change();
    DocumentoModificato = false;
}

void DocumentoNew_E::TipoDoc_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    // F8 toggles the technical view and any other key closes it: F8 twice, or F8 and then a
    // letter, both end with it off.
    VistaTecnica = KeyCode == ui::vbKeyF8 ? !VistaTecnica : false;
    CodiceCliente->SetVisible(VistaTecnica);
    CodCliFor->SetVisible(VistaTecnica);
    RigheFatt->SetAllowUserResizing(VistaTecnica ? ui::flexResizeColumns : ui::flexResizeNone);
    DimensionaGriglia_Click();
    DimensionaGrigliaHelp_Click();
    if (KeyCode == ui::vbKeyReturn)
        DataDoc->SetFocus();
}

void DocumentoNew_E::ClassificaNuoviDocumenti()
{
    // Adds the archive's types that the list lacks and removes none. The comparison is exact, so
    // the same name in different case counts as another type.
    for (const QString& t : TipiDocumentoArchivio()) {
        bool presente = false;
        for (int i = 0; i < TipoDoc->ListCount() && !presente; ++i)
            presente = TipoDoc->List(i) == t;
        if (!presente)
            TipoDoc->AddItem(t);
    }
}

}  // namespace documents
