// Turning the shown document into a document of another type through the
// panel confattin: the window takes the target key and saves its content as
// a new document, referring to the source.

#include "core/Calendario.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "documents/model/ArchivioDocumenti.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/model/Numerazione.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"

namespace documents {

void DocumentoNew_E::ConvertiInFattura_Click()
{
    if (pannelloConversioneAperto_) {
        pannelloConversioneAperto_ = false;
        ImpostaTitoloConversione();
        confattin->SetVisible(false);
        agg_descrizione->SetVisible(true);
        return;
    }
    agg_descrizione->SetVisible(false);
    pmeno->SetVisible(false);
    if (ChiudiBolla->Visible())
        ChiudiBolla_Click();
    NewDocumento->Clear();
    NewDocumento->SetText(QStringLiteral("Fattura"));
    for (int i = 0; i < TipoDoc->ListCount(); ++i)
        NewDocumento->AddItem(TipoDoc->List(i));
    confattin->Move(0, 0, Frame1->Width());
    pannelloConversioneAperto_ = true;
    ConvertiInFattura->SetCaption(QStringLiteral("Chiudi"));
    NDocumento->SetCaption(QStringLiteral("Converti ") + TipoDoc->Text() + QStringLiteral(" in documento :"));
    confattin->SetVisible(true);
    confattin->ZOrder(0);
    const QDate oggi = ui::Clock::Today();
    NewData->SetText(core::TestoData(oggi));
    ProponiNumeroConversione(oggi);
}

void DocumentoNew_E::ProponiNumeroConversione(const QDate& data)
{
    // None left in the series: the box stays empty, and the conversion says why.
    const int n = ProssimoNumeroDoc(NewDocumento->Text(), data);
    NewNroDoc->SetText(core::TestoNumeroProposto(n));
    numeroConversione_ = n;
    tipoConversione_ = NewDocumento->Text();
    annoConversione_ = data.year();
}

void DocumentoNew_E::NewData_Change()
{
    const QDate d = core::DataDaTesto(NewData->Text());
    if (d.isValid())
        ProponiNumeroConversione(d);
}

void DocumentoNew_E::NewData_DblClick()
{
    ui::Forms::get<core::F_Calendario>().Show(ui::vbModal);
    if (!core::DataSelezionataCalendario.isEmpty()) {
        NewData->SetText(core::DataSelezionataCalendario);
        core::DataSelezionataCalendario.clear();
    }
}

void DocumentoNew_E::NewDocumento_Click()
{
    const QDate d = core::DataDaTesto(NewData->Text());
    if (d.isValid())
        ProponiNumeroConversione(d);
}

bool DocumentoNew_E::RegistraComeFatturata()
{
    const ChiaveDocumento k = ChiaveMostrata();
    if (DocumentoGiaFatturato(k))
        return true;
    SegnaDocumentoFatturato(k);
    return false;
}

void DocumentoNew_E::Command2_Click()
{
    if (DocumentiInSolaLettura())
        return;
    if (DocumentoModificato) {
        const int r = ui::MsgBox(QStringLiteral("Il documento corrente non è stato ancora salvato") + QChar(13) +
                                     QStringLiteral("Registrare il Documento prima di procedere?"),
                                 ui::vbYesNoCancel + ui::vbInformation);
        if (r == ui::vbCancel)
            return;
        if (r == ui::vbYes) {
            Interattivo = false;
            const bool salvato = EseguiRegistrazione();
            Interattivo = true;
            if (!salvato) {
                // The source stays as it was stored: no conversion of unsaved edits.
                DocumentoModificato = true;
                if (!rifiutoMostrato_ && !UltimoRifiuto.isEmpty())
                    ui::MsgBox(UltimoRifiuto, ui::vbOKOnly + ui::vbExclamation);
                return;
            }
        }
    }
    const QDate nuovaData = core::DataDaTesto(NewData->Text());
    if (!nuovaData.isValid()) {
        ui::MsgBox(QStringLiteral("Inserire un Data Valida"), ui::vbOKOnly + ui::vbExclamation);
        NewData->SetFocus();
        return;
    }
    qint64 numero = 0;
    if (!core::InteroAmmesso(NewNroDoc->Text(), 1, core::LongMassimo, &numero)) {
        if (NewNroDoc->Text().trimmed().isEmpty() && ProssimoNumeroDoc(NewDocumento->Text(), nuovaData) == 0)
            ui::MsgBox(MessaggioSerieCompleta(NewDocumento->Text(), nuovaData) +
                           QStringLiteral(" Nessun dato è stato registrato."),
                       ui::vbOKOnly + ui::vbExclamation);
        else
            ui::MsgBox(QStringLiteral("Inserire un Numero Doc Valido"), ui::vbOKOnly + ui::vbExclamation);
        NewNroDoc->SetFocus();
        return;
    }
    // The number as the panel proposed it, for the type and year shown: a
    // proposal, which the save takes again inside its transaction.
    const bool proposto = numeroConversione_ != 0 && numero == numeroConversione_ &&
                          NewDocumento->Text() == tipoConversione_ && nuovaData.year() == annoConversione_;
    const ChiaveDocumento sorgente = ChiaveMostrata();
    const bool daFatturare = NewDocumento->Text() == QLatin1String("Fattura") && sorgente.tipo == QLatin1String("Bolla");
    // Asked about the note as the window loaded it; one invoiced by another
    // computer since is refused inside the save's transaction, and asked
    // about at the next press.
    const bool giaFatturata =
        daFatturare && (sorgente == chiaveImpronta_ ? bollaFatturataCaricata_ : DocumentoGiaFatturato(sorgente));
    if (giaFatturata &&
        ui::MsgBox(QStringLiteral("Attenzione questa Bolla risulta già fatturata. Continuare?"), ui::vbYesNo) != ui::vbYes)
        return;
    // What the window shows of the source, put back when the source changed
    // elsewhere and nothing was written.
    const QString tipoSorgente = TipoDoc->Text(), dataSorgente = DataDoc->Text(), numeroSorgente = NroDoc->Text();
    const QString rifTipo = RifTipoDoc->Text(), rifData = RifDataDoc->Text(), rifNumero = RifNroDoc->Text();
    const bool modificatoPrima = DocumentoModificato;
    if (RifTipoDoc->Text().trimmed().isEmpty() && RifDataDoc->Text().trimmed().isEmpty() && RifNroDoc->Text().trimmed().isEmpty()) {
        RifTipoDoc->SetText(sorgente.tipo == QLatin1String("Bolla") ? QStringLiteral("D.D.T.") : sorgente.tipo);
        RifDataDoc->SetText(DataDoc->Text());
        RifNroDoc->SetText(NroDoc->Text());
    }
    NumeroProposto = 0;
    TipoDoc->SetText(NewDocumento->Text());
    DataDoc->SetText(NewData->Text());
    NroDoc->SetText(QString::number(static_cast<long long>(numero)));
    if (proposto) {
        NumeroProposto = static_cast<int>(numero);
        annoProposto_ = nuovaData.year();
    }
    // The content shown is the new document's: it was not loaded from the new key.
    DocumentoModificato = false;
    // The delivery note counts as invoiced once its invoice is stored: the
    // mark is written in the invoice's own transaction, so a kill leaves
    // both or neither.
    if (daFatturare) {
        bollaDaFatturare_ = sorgente;
        bollaFatturataVista_ = giaFatturata;
    }
    // The source is checked in the same transaction against the document
    // the window loaded (after a save asked for above, the one stored then):
    // changed or deleted by another computer, nothing is written.
    origineConversione_ = sorgente;
    improntaOrigine_ = sorgente == chiaveImpronta_ ? impronta_ : core::Impronta{};
    const bool salvato = EseguiRegistrazione();
    origineConversione_.reset();
    improntaOrigine_ = {};
    if (salvato)
        return;
    if (origineCambiata_) {
        bollaDaFatturare_.reset();
        bollaFatturataVista_ = false;
        TipoDoc->SetText(tipoSorgente);
        DataDoc->SetText(dataSorgente);
        NroDoc->SetText(numeroSorgente);
        RifTipoDoc->SetText(rifTipo);
        RifDataDoc->SetText(rifData);
        RifNroDoc->SetText(rifNumero);
        DocumentoModificato = modificatoPrima;
        return;
    }
    // Refused otherwise (a lock held past the retries, a figure refused):
    // the window stays on the invoice with the note's content, and whatever
    // saves it next, the conversion again or a plain save, still invoices
    // that note and is checked as the conversion was.
    DocumentoModificato = true;
}

}  // namespace documents
