// The document made from the shown entry: the frame "DOCUMENTO  DA  CREARE",
// the entry saved with the document's header and row, and the hand-over to
// the document window.

#include "entries/F_Ingressi.h"

#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/SelezioneStampante.h"
#include "entries/CampiIngresso.h"
#include "documents/model/Numerazione.h"
#include "entries/RegistrazioneIngresso.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Runtime.h"

#include <QThread>

namespace entries {

namespace {
const QString NessunDatoRegistrato = QStringLiteral(" Nessun dato è stato registrato.");
}  // namespace


using namespace ui;

int& F_Ingressi::PausaDopoDocumento()
{
    static int pausa = 1000;
    return pausa;
}

void F_Ingressi::CollegaDocumento()
{
    EmettiDocumento->Click = [this] { EmettiDocumento_Click(); };
    NewDocumento->Click = [this] { NewDocumento_Click(); };
    Command16->Click = [this] { FrameCreaDoc->SetVisible(false); };
    TrasformaIn->Click = [this] { TrasformaIn_Click(); };
    Command17->Click = [this] { Command17_Click(); };
}

void F_Ingressi::EmettiDocumento_Click()
{
    ultimoPulsante_ = QStringLiteral("EmettiDocumento");
    if (CampiErrati())
        return;
    if (FrameCreaDoc->Visible()) {
        FrameCreaDoc->SetVisible(false);
        return;
    }
    FrameCreaDoc->Move(FrameStrorico->Left(), FrameStrorico->Top(), FrameStrorico->Width(), FrameStrorico->Height());
    FrameCreaDoc->SetVisible(true);
    FrameCreaDoc->ZOrder(0);
    NewData->SetText(Data->Text());
    NewDocumento_Click();
}

void F_Ingressi::NewDocumento_Click()
{
    numeroDocProposto_.clear();
    if (!core::EData(NewData->Text())) {
        NewNroDoc->SetText(QStringLiteral("?"));
        return;
    }
    const QDate data = core::DataDaTesto(NewData->Text());
    // A full series proposes nothing: the field stays empty and the click tells why.
    const int prossimo = documents::ProssimoNumeroDoc(NewDocumento->Text(), data);
    numeroDocProposto_ = prossimo > 0 ? QString::number(prossimo) : QString();
    tipoDocProposto_ = NewDocumento->Text();
    annoDocProposto_ = data.year();
    NewNroDoc->SetText(numeroDocProposto_);
}

void F_Ingressi::Command17_Click() { Forms::get<core::F_SelezioneStampante>().Show(vbModal); }

void F_Ingressi::TrasformaIn_Click()
{
    if (!core::EData(NewData->Text())) {
        MsgBox(QStringLiteral("Data non Corretta"), vbCritical);
        NewData->SetFocus();
        return;
    }
    qint64 numero = 0;
    if (NewNroDoc->Text().trimmed().isEmpty()
        && documents::ProssimoNumeroDoc(NewDocumento->Text(), core::DataDaTesto(NewData->Text())) == 0) {
        MsgBox(documents::MessaggioSerieCompleta(NewDocumento->Text(), core::DataDaTesto(NewData->Text()))
                   + NessunDatoRegistrato,
               vbCritical);
        NewNroDoc->SetFocus();
        return;
    }
    if (!core::InteroAmmesso(NewNroDoc->Text(), 1, core::LongMassimo, &numero)) {
        MsgBox(QStringLiteral("Numero non valido"), vbCritical);
        NewNroDoc->SetFocus();
        return;
    }
    // The document window's type never holds an apostrophe.
    const QString tipo = NewDocumento->Text().remove(QLatin1Char('\''));
    if (tipo.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Documento di arrivo non valido"), vbCritical);
        NewDocumento->SetFocus();
        return;
    }
    if (DocumentiInSolaLettura()) {
        MsgBox(QStringLiteral("Attenzione, Operazione non possibile (Il permesso utente è di solo lettura)!"),
               vbCritical);
        return;
    }
    DocumentoIngresso doc;
    doc.chiave = {tipo, core::DataDaTesto(NewData->Text()), static_cast<int>(numero)};
    doc.pagato = core::ProponiPagatoInFatturaRicevuta;
    doc.iva = core::IvaSpiaggia;
    // The number the frame proposed, untouched: when another desk took it
    // meanwhile the save takes the series' next one, under its own lock.
    const bool proposto = !numeroDocProposto_.isEmpty() && NewNroDoc->Text() == numeroDocProposto_
                          && NewDocumento->Text() == tipoDocProposto_ && doc.chiave.data.year() == annoDocProposto_;
    // A typed number taken in the year would attach the row to another
    // document: refused before anything is written, and checked again inside
    // the write, which stores the entry and the document together.
    QString motivo = proposto ? QString() : NumeroDocumentoOccupato(doc.chiave);
    if (motivo.isEmpty()) {
        const bool salvato = Salva([&](core::Operazione& op, const DatiIngresso& e) {
            if (proposto && !NumeroDocumentoOccupato(doc.chiave).isEmpty()) {
                doc.chiave.numero = documents::ProssimoNumeroDoc(doc.chiave.tipo, doc.chiave.data);
                if (doc.chiave.numero == 0) {  // another desk took the series' last number
                    motivo = documents::MessaggioSerieCompleta(doc.chiave.tipo, doc.chiave.data) + NessunDatoRegistrato;
                    op.Annulla();
                }
            }
            motivo = NumeroDocumentoOccupato(doc.chiave);
            if (!motivo.isEmpty())
                op.Annulla();
            if (!documents::ScriviDocumentoGenerato(ComponiDocumentoIngresso(doc, e)))
                op.Annulla();
        });
        if (!salvato && motivo.isEmpty())
            return;
    }
    if (!motivo.isEmpty()) {
        MsgBox(motivo, vbCritical);
        NewNroDoc->SetFocus();
        return;
    }
    numeroDocProposto_.clear();
    NewNroDoc->SetText(QString::number(doc.chiave.numero));  // the number stored
    Quantita->SetFocus();
    documents::MostraDocumento(doc.chiave.tipo, doc.chiave.data, doc.chiave.numero, true);
    FrameCreaDoc->SetVisible(false);
    DoEvents();
    QThread::msleep(static_cast<unsigned long>(PausaDopoDocumento()));
    AggiornaGriglia_Click();
    Nuovo_Click();
}

}  // namespace entries
