// The load of the document whose key stands in TipoDoc, DataDoc and NroDoc,
// and the small handlers of the key fields.

#include "core/ConnessioneTenuta.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "documents/model/ArchivioDocumenti.h"
#include "documents/model/DocumentoNew_E.h"
#include "documents/model/Numerazione.h"
#include "documents/model/TestataFinestra.h"
#include "documents/window/LatoEditing.h"
#include "platform/ui/Dialogs.h"

#include <climits>
#include <cmath>

namespace documents {

namespace {

// The document's number as typed: a whole number from 1 to what the archive
// holds, 0 for anything else ("12,5", "1e3", "99999999999").
int NumeroIntero(const QString& testo)
{
    qint64 v = 0;
    return core::InteroAmmesso(testo, 1, core::LongMassimo, &v) ? static_cast<int>(v) : 0;
}

}  // namespace

ChiaveDocumento DocumentoNew_E::ChiaveMostrata() const
{
    return {TipoDoc->Text(), core::DataDaTesto(DataDoc->Text()), NumeroIntero(NroDoc->Text())};
}

RigheGriglia DocumentoNew_E::RigheDellaGriglia() const
{
    // The caret mark is shown only: no cell's value holds it.
    const QString marca = CursoreCella.isEmpty() ? MarcaCursoreCella : CursoreCella;
    RigheGriglia righe;
    righe.reserve(static_cast<size_t>(std::max(0, RigheFatt->Rows() - 1)));
    const int colonne = std::min(RigheFatt->Cols(), ColonneRighe);
    for (int r = 1; r < RigheFatt->Rows(); ++r) {
        RigaGriglia riga;
        for (int c = 0; c < colonne; ++c) {
            riga[c] = RigheFatt->TextMatrix(r, c);
            if (riga[c].endsWith(marca))
                riga[c].chop(marca.size());
        }
        righe.push_back(riga);
    }
    return righe;
}

void DocumentoNew_E::ScriviRigheNellaGriglia(const RigheGriglia& righe, const std::vector<int>& colonne)
{
    const bool ridisegna = RigheFatt->Redraw();
    RigheFatt->SetRedraw(false);
    if (RigheFatt->Cols() != ColonneRighe)
        RigheFatt->SetCols(ColonneRighe);
    if (RigheFatt->Rows() != static_cast<int>(righe.size()) + 1)
        RigheFatt->SetRows(static_cast<int>(righe.size()) + 1);
    // The current cell, when it shows the caret mark, keeps showing it after its value.
    const QString marca = CursoreCella.isEmpty() ? MarcaCursoreCella : CursoreCella;
    const auto scrivi = [&](int r, int c, const QString& valore) {
        const QString shown = RigheFatt->TextMatrix(r, c);
        const bool marcata = r == RigheFatt->Row() && c == RigheFatt->Col() && shown.endsWith(marca);
        const QString t = marcata ? valore + marca : valore;
        if (shown != t)
            RigheFatt->SetTextMatrix(r, c, t);
    };
    for (size_t i = 0; i < righe.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        if (colonne.empty()) {
            for (int c = 0; c < ColonneRighe; ++c)
                scrivi(r, c, righe[i][c]);
        } else {
            for (int c : colonne)
                scrivi(r, c, righe[i][c]);
        }
    }
    RigheFatt->SetRedraw(ridisegna);
}

void DocumentoNew_E::Aggiorna_Click()
{
    caricamentoRiuscito_ = false;
    if (DocumentoModificato && !ModificareDoc())
        return;
    COMUNE_NascondiProposti();
    helpArt->SetVisible(false);
    CarArtPz->SetVisible(false);

    // The key is checked without raising anything into the error routine.
    const QDate data = core::DataDaTesto(DataDoc->Text());
    if (!data.isValid() || data == QDate(1899, 12, 30)) {
        ui::MsgBox(QStringLiteral("Data non Corretta"), ui::vbOKOnly);
        DataDoc->SetFocus();
        return;
    }
    if (NumeroIntero(NroDoc->Text()) == 0) {
        ui::MsgBox(QStringLiteral("N.ro non corretto"), ui::vbOKOnly);
        NroDoc->SetFocus();
        return;
    }
    const ChiaveDocumento k = ChiaveMostrata();
    // Taken before the document is read (on one connection): a change made in
    // between is seen by the save.
    core::Impronta impronta;
    DocumentoLetto letto;
    {
        core::ConnessioneTenuta connessione;
        impronta = ImprontaDocumento(k);
        letto = LeggiDocumento(k);
    }
    if (!letto.letto) {
        ui::MsgBox(QStringLiteral("Attenzione, impossibile leggere il documento dall'archivio: riprovare."),
                   ui::vbOKOnly + ui::vbCritical);
        return;
    }

    impronta_ = std::move(impronta);
    chiaveImpronta_ = k;
    // The content shown is now the archive's: no note left to invoice.
    bollaDaFatturare_.reset();
    bollaFatturataVista_ = false;
    bollaFatturataCaricata_ =
        letto.trovato && letto.testata.value(QStringLiteral("BoFatturata")).toString() == QLatin1String("si");
    RigheFatt->SetRedraw(false);
    pulisci_campi();
    if (letto.trovato) {
        // A stored document's number is no proposal.
        NumeroProposto = 0;
        MostraTestata(*this, letto.testata);
        ScriviRigheNellaGriglia(letto.righe);
        Controlla_Corpo_Fattura();
        DimensionaGriglia_Click();
    }
    Pagamento_LostFocus();
    CaricaDestinazione();

    const QString conflitto = ControllaNumeroInGruppo(k.tipo, k.data, k.numero);
    ui::Label* etichetta = (*TipoDocLabel)(0);
    if (!conflitto.isEmpty()) {
        etichetta->SetForeColor(ColoreEtichettaTipoErrato);
        etichetta->SetCaption(QStringLiteral("TIPO DI DOCUMENTO!"));
        etichetta->SetToolTipText(conflitto);
        NumeroFuoriGruppo = true;
    } else {
        etichetta->SetForeColor(ColoreEtichettaTipo);
        etichetta->SetCaption(QStringLiteral("TIPO DI DOCUMENTO"));
        etichetta->SetToolTipText(QString());
        NumeroFuoriGruppo = false;
    }

    RigheFatt->SetRedraw(true);
    ApriBolla->SetBackColor(ColoreApriBolla);
    const QString tipo = TipoDoc->Text();
    if (tipo == QLatin1String("Ordine da Cliente") || tipo == QLatin1String("Ordine a Fornitore")) {
        const QString destinazione = BoDestRagSociale->Text() + BoDestIndirizzo->Text() + BoDestCap->Text() +
                                     BoDestCitta->Text() + BoDestPr->Text();
        if (!destinazione.trimmed().isEmpty())
            ApriBolla->SetBackColor(ColoreArancioChiaro);
    }
    AggiornaTabellaIva();
    DocumentoModificato = false;
    editing_->VerificaOperazioniCollegate = false;
    caricamentoRiuscito_ = true;
}

void DocumentoNew_E::DataDoc_Change()
{
    // The number still the one proposed stays a proposal; moved to another
    // year, it becomes that year's proposal.
    if (NumeroProposto == 0)
        return;
    const QDate d = core::DataDaTesto(DataDoc->Text());
    if (!d.isValid() || d.year() == annoProposto_)
        return;
    const int numero = ProssimoNumeroDoc(TipoDoc->Text(), d);
    NroDoc->SetText(core::TestoNumeroProposto(numero));
    NumeroProposto = numero;
    annoProposto_ = d.year();
}

void DocumentoNew_E::NroDoc_Change()
{
    NumeroProposto = 0;
    NroDoc->SetBackColor(ui::vbWhite);
}

void DocumentoNew_E::TipoDoc_LostFocus()
{
    const QString t = TipoDoc->Text();
    if (t.contains(QLatin1Char('\'')))
        TipoDoc->SetText(QString(t).remove(QLatin1Char('\'')));
}

void DocumentoNew_E::CampoChiave_GotFocus(ui::TextBox* campo)
{
    campo->SetSelStart(0);
    campo->SetSelLength(campo->Text().size());
    campo->SetBackColor(ui::vbWindowBackground);
    if (DocumentoModificato)
        ModificareDoc();
}

}  // namespace documents
