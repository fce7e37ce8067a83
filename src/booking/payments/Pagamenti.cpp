/*
 * Runs the payment side of a booking window: deposits and expenses, settlement, fiscal receipts,
 * documents made from the booking, and prints. The constructor completes the window's controls,
 * builds the two entry grids, measures the layout and then attaches the handlers, in that order
 * because each step uses the one before. Output starts from Dati(), a snapshot of what the window
 * shows, which is turned into receipt lines, document rows or report rows. A receipt passes
 * through callbacks given to the register service before its modal window opens, so the booking
 * check, the payment and the note can run inside the register's own operation. storico_ keeps the
 * receipts last listed and is what a new receipt or a deletion is compared with, so it has to be
 * reloaded after each of them. RisoluzionePrenotazioni works apart from any window, from the data
 * stored in a receipt's note.
 */
#include "booking/payments/Pagamenti.h"

#include "booking/payments/DocumentoDaPrenotazione.h"
#include "booking/payments/Saldo.h"
#include "booking/payments/Storico.h"
#include "booking/record/ScritturaPrenotazione.h"

#include "archive/CreazioneArchivio.h"
#include "core/Archivio.h"
#include "core/Calendario.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Impronta.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "core/SelezioneStampante.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"
#include "documents/model/Numerazione.h"
#include "platform/system/Ini.h"
#include "platform/system/Shell.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Runtime.h"

#include "till/Scontrino.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace booking::payments {

using namespace ui;

namespace {

// The line break of the message texts; two in a row leave an empty line.
const QString CR = QStringLiteral("\r");

// The resting background of the ACCONTO and SALDO buttons, put back at each reset of the panel.
constexpr int ColoreOpzione = 0xFDCDBF;
// The background of Frame4 and, while there is nothing to cancel, of its ANNULLA button, which
// then blends into the panel.
constexpr int ColorePannello = 0xE3DDD5;

// Amounts for messages and for the panel's box, with two decimals; the rows sent to the deposits
// grid use core::FormattaImporto instead.
QString Importo(double v)
{
    return core::FormattaConDecimali(v, 2);
}

// Reads whichever text property the control's real type has. A null pointer or a type not tried
// here gives an empty string, so Dati() can ask for names that a particular window does not have.
QString TestoDi(const ui::Control* c)
{
    if (!c)
        return QString();
    if (auto* t = dynamic_cast<const ui::TextBox*>(c))
        return t->Text();
    if (auto* t = dynamic_cast<const ui::ComboBox*>(c))
        return t->Text();
    if (auto* t = dynamic_cast<const ui::TextArea*>(c))
        return t->Text();
    if (auto* t = dynamic_cast<const ui::Label*>(c))
        return t->Caption();
    return QString();
}

void ScriviTesto(ui::Control* c, const QString& v)
{
    if (auto* t = dynamic_cast<ui::TextBox*>(c))
        t->SetText(v);
    else if (auto* t = dynamic_cast<ui::ComboBox*>(c))
        t->SetText(v);
    else if (auto* t = dynamic_cast<ui::TextArea*>(c))
        t->SetText(v);
}

// An administrator passes whatever the read-only flag says; other users pass only while it is off.
// Form_Activate, permessoScontrino and TrasformaIn_Click share this one rule.
bool DocumentiConsentiti()
{
    return core::UtenteAmministratore || !core::DocumentiSoloLettura;
}

}  // namespace

// One set of hooks for the whole program, built at the first call and kept until exit. A hook may
// be empty, so callers test each one before using it.
ServizioMisuratore& Misuratore()
{
    static ServizioMisuratore s;
    return s;
}

// The same pattern for documents: the last number of a series, the delivery of a new document and
// the opening of a stored one, each tested before use.
ServizioDocumenti& Documenti()
{
    static ServizioDocumenti s;
    return s;
}

// The address comes from the settings file, so it can be changed without a new build; the literal
// is the value returned when the key is missing.
QString PaginaScaricamentoPdf()
{
    return sys::GetPrivateProfileString(QStringLiteral("StampantePdf"), QStringLiteral("PaginaScaricamento"),
                                        QStringLiteral("https://www.ondaris.it/ScaricaGestorePDF.htm"),
                                        archive::FileImpostazioni());
}

// The hooks given to the grids capture this object, and they look up o_ members when they run, so
// an optional host function that is empty is simply skipped.
PagamentiPrenotazione::PagamentiPrenotazione(ui::Form& finestra, OspitePagamenti ospite)
    : finestra_(finestra), o_(std::move(ospite))
{
    // Has to come first: Frame2 and the expenses container looked up below may be created here,
    // and the grids put their own missing controls inside them.
    crea();
    GrigliaVoci::Ospite oa;
    oa.accessoCompleto = [] { return core::AccessoCompleto; };
    oa.calcolaAcconto = [this] { CalcolaAcconto(); };
    oa.annullaPannello = [this] { AnnullaSeOpzione(); };
    oa.modificata = [this] {
        if (o_.segnaModificata)
            o_.segnaModificata();
    };
    // Lets a click on a deposit row carry its amount into the receipt panel while ACCONTO or SALDO
    // is chosen.
    oa.indiceRigaCambiato = [this] { IndiceRigaAcconto_Change(); };
    oa.descrizioneProposta = o_.descrizioneProposta;
    oa.ricordaDescrizione = o_.ricordaDescrizione;
    // Expenses start from the deposits' hooks, so the total, the panel reset and the modified mark
    // behave alike. The three hooks that concern the receipt amount and the proposed description
    // are then removed, since an expense row must not touch either.
    GrigliaVoci::Ospite os = oa;
    os.indiceRigaCambiato = nullptr;
    os.descrizioneProposta = nullptr;
    os.ricordaDescrizione = nullptr;
    // Asked at each use and not copied, so the expenses grid sees the settled box as it is at that
    // moment.
    os.saldato = [this] { return Saldato(); };
    os.messaggioBloccoSaldati = [this] {
        if (o_.messaggioBloccoSaldati)
            o_.messaggioBloccoSaldati();
    };
    os.calcolaTotale = [this] {
        if (o_.calcolaTotale)
            o_.calcolaTotale();
    };
    QWidget* frame2 = ctl<ui::Frame>(QStringLiteral("Frame2"));
    // The same choice as in crea(): page 1, the second tab, when SSTabSpese has at least two tabs,
    // otherwise FrameSpese. The two tests must stay in step, or the expense controls would be
    // given a container that was not created.
    QWidget* pagSpese = nullptr;
    if (auto* tab = ctl<ui::SSTab>(QStringLiteral("SSTabSpese")); tab && tab->Tabs() > 1)
        pagSpese = tab->Page(1);
    else
        pagSpese = ctl<ui::Frame>(QStringLiteral("FrameSpese"));
    acconti_ = std::make_unique<GrigliaVoci>(TipoVoci::Acconti,
                                             GrigliaVoci::ControlliDi(finestra_, TipoVoci::Acconti, frame2), oa);
    spese_ = std::make_unique<GrigliaVoci>(TipoVoci::Spese,
                                           GrigliaVoci::ControlliDi(finestra_, TipoVoci::Spese, pagSpese), os);
    // Needs acconti_, because the height without history is measured from the top of the deposits
    // grid.
    misure();
    collega();
}

PagamentiPrenotazione::~PagamentiPrenotazione() = default;

// The sizes the code gives to controls, taken from the window's layout.
void PagamentiPrenotazione::misure()
{
    // "SALDA  PRENOTAZIONE ..." as laid out; beside the receipt's button it
    // ends where that one starts, when the two share a row.
    auto* sp = ctl<ui::CommandButton>(QStringLiteral("SaldaPrenotazione"));
    // Both widths are taken before ColoraSaldato() first resizes the button; measured later, the
    // narrowed width would be taken for the full one.
    auto* ss = ctl<ui::CommandButton>(QStringLiteral("SaldaConScontirno"));
    saldaLargo_ = sp->Width();
    // Leaves a gap of 15 before the receipt button when it stands to the right on the same row.
    // With the places used in crea(), 3330 - 30 - 15 gives 3285, so the button ends at 3315; in
    // any other layout the narrow width equals the full one.
    saldaStretto_ = ss->Top() == sp->Top() && ss->Left() > sp->Left() ? ss->Left() - sp->Left() - 15 : saldaLargo_;
    // With no history the deposits grid reaches down over both history grids.
    const ui::Control* g = acconti_->C().griglia;
    // The lowest bottom edge of the history grids that exist; it stays 0 when the window has
    // neither.
    double fondo = 0;
    for (const char* n : {"GrigliaScontrino", "GrigliaDocumentiCollegati"})
        if (auto* h = ctl<ui::FlexGrid>(QString::fromLatin1(n)))
            fondo = std::max(fondo, h->Top() + h->Height());
    // From the grid's own top down to that edge, but at least 2460. With both history grids ending
    // at 2220 + 825 = 3045, a deposits grid whose top is 240 would get 2805.
    altezzaSenzaStorico_ = std::max(2460.0, fondo - g->Top());
}

// Looked up by name at each call, so it returns the text shown now, unsaved edits included; a
// missing control reads as empty.
QString PagamentiPrenotazione::testo(const QString& nome) const
{
    return TestoDi(finestra_.Controls(nome));
}

// 0 stands for a booking not stored yet. Receipts, documents and the settlement with receipt
// refuse it, and Indice_Change() covers the panel for it.
int PagamentiPrenotazione::indice() const
{
    return NumeroIniziale(testo(QStringLiteral("Indice")));
}

// ---------------------------------------------------------------- controls

void PagamentiPrenotazione::crea()
{
    // Controls the window already has are kept with their place and caption; only missing names
    // are created. That lets windows with different layouts share this code, which finds
    // everything by name.
    ui::Form& f = finestra_;
    // The second lookup, without a type, guards the name: if a control of another type has it, the
    // result is null and no second control of that name is added. The helpers below follow the
    // same rule.
    auto frame = [&](const QString& nome, ui::Twips at, const QString& cap, QWidget* in = nullptr) {
        auto* c = f.Ctl<ui::Frame>(nome);
        return c || f.Controls(nome) ? c : f.AddFrame(nome, at, cap, {.in = in});
    };
    // Visibility is set only on a button created here; one that the window brings keeps its own
    // state.
    auto bottone = [&](const QString& nome, ui::Twips at, const QString& cap, QWidget* in, bool visibile = true) {
        auto* c = f.Ctl<ui::CommandButton>(nome);
        if (!c && !f.Controls(nome)) {
            c = f.AddButton(nome, at, cap, {.in = in});
            c->SetVisible(visibile);
        }
        return c;
    };
    auto testoBox = [&](const QString& nome, ui::Twips at, QWidget* in) {
        auto* c = f.Ctl<ui::TextBox>(nome);
        return c || f.Controls(nome) ? c : f.AddTextBox(nome, at, QString(), {.in = in});
    };
    auto etichetta = [&](const QString& nome, ui::Twips at, const QString& cap, QWidget* in) {
        auto* c = f.Ctl<ui::Label>(nome);
        return c || f.Controls(nome) ? c : f.AddLabel(nome, at, cap, {.in = in});
    };
    auto lista = [&](const QString& nome, ui::Twips at, QWidget* in) {
        auto* c = f.Ctl<ui::ComboBox>(nome);
        return c || f.Controls(nome) ? c : f.AddComboBox(nome, at, QString(), {.in = in});
    };
    auto griglia = [&](const QString& nome, ui::Twips at, int cols, QWidget* in) {
        auto* c = f.Ctl<ui::FlexGrid>(nome);
        return c || f.Controls(nome) ? c : f.AddFlexGrid(nome, at, 0, cols, {.in = in});
    };

    // The totals of the deposits and of what is left (the rows' frame may have them).
    testoBox(QStringLiteral("Totale"), {9000, 8400, 1400, 285}, nullptr);
    testoBox(QStringLiteral("TotaleAcconto"), {9000, 8700, 1400, 285}, nullptr);
    // The balance still due: both settle roads read it from this box to decide whether a last
    // deposit has to be added.
    testoBox(QStringLiteral("AncoraPaPagare"), {9000, 9000, 1400, 285}, nullptr);

    // Payments: deposits, receipt history, linked documents.
    ui::Frame* f2 = frame(QStringLiteral("Frame2"), {9000, 3600, 8025, 3195}, QString());
    etichetta(QStringLiteral("LabelSommeRicevute"), {60, 0, 3000, 240}, QStringLiteral("SOMME RICEVUTE"), f2);
    etichetta(QStringLiteral("LabelStoricoScontrini"), {60, 1980, 3000, 240}, QStringLiteral(" STORICO SCONTRINI"), f2);
    etichetta(QStringLiteral("LabelStoricoDocumenti"), {4020, 1980, 3000, 240}, QStringLiteral(" STORICO DOCUMENTI"), f2);
    // Six columns, the last for the "-" that deletes a receipt. Zero rows until the first load,
    // which is the state DimensionaGrigliePagamenti_Click() takes as empty.
    griglia(QStringLiteral("GrigliaScontrino"), {60, 2220, 3900, 825}, 6, f2);
    griglia(QStringLiteral("GrigliaDocumentiCollegati"), {4020, 2220, 3945, 825}, 4, f2);
    // These hidden buttons have no use for the mouse: they carry a handler under a known name,
    // which collega() attaches.
    bottone(QStringLiteral("AggiornaAcconto"), {0, 0, 100, 100}, QStringLiteral("Aggiorna"), f2, false);
    bottone(QStringLiteral("CancellaAcconto"), {0, 0, 100, 100}, QStringLiteral("Cancella"), f2, false);
    bottone(QStringLiteral("AggiornaScontrino"), {0, 0, 100, 100}, QStringLiteral("Aggiorna"), f2, false);
    bottone(QStringLiteral("AggiornaDocumentiCollegati"), {0, 0, 100, 100}, QStringLiteral("Aggiorna"), f2, false);
    bottone(QStringLiteral("DimensionaGrigliePagamenti"), {0, 0, 100, 100}, QString(), f2, false);

    // Expenses: on the second tab of SSTabSpese when the window has it.
    auto* tab = f.Ctl<ui::SSTab>(QStringLiteral("SSTabSpese"));
    // The frame is made only when there is no second tab, so the expenses have exactly one place
    // to go.
    if (!tab || tab->Tabs() < 2)
        frame(QStringLiteral("FrameSpese"), {60, 6900, 7845, 2300}, QStringLiteral("SPESE  AGGIUNTIVE"));
    QWidget* spese = tab && tab->Tabs() > 1 ? tab->Page(1) : f.Ctl<ui::Frame>(QStringLiteral("FrameSpese"));
    bottone(QStringLiteral("AggiornaSpese"), {0, 0, 100, 100}, QStringLiteral("Aggiorna"), spese, false);
    bottone(QStringLiteral("CancellaSpesa"), {0, 0, 100, 100}, QStringLiteral("Cancella"), spese, false);

    // Settlement.
    ui::Frame* f3 = frame(QStringLiteral("Frame3"), {9000, 6840, 7335, 420}, QString());
    if (!f.Ctl<ui::Shape>(QStringLiteral("Shape15")))
        f.AddShape(QStringLiteral("Shape15"), {0, 0, 7335, 420}, {.in = f3});
    if (!f.Ctl<ui::CheckBox>(QStringLiteral("Saldato")))
        f.AddCheckBox(QStringLiteral("Saldato"), {60, 60, 1455, 300}, QStringLiteral("Saldato in data:"), {.in = f3});
    ui::TextBox* sd = testoBox(QStringLiteral("SaldatoInData"), {1530, 60, 1095, 300}, f3);
    sd->SetAlignment(vbCenter);
    testoBox(QStringLiteral("DescrizioneSaldo"), {2640, 60, 2400, 300}, f3)->SetMaxLength(100);
    ui::Frame* f5 = frame(QStringLiteral("Frame5"), {5055, 30, 1755, 360}, QString(), f3);
    ui::ComboBox* tps = lista(QStringLiteral("TipoPagamentoSaldo"), {0, 30, 1755, 300}, f5);
    // Filled only when empty, so a list that the window has already loaded does not get its
    // entries twice.
    if (tps->ListCount() == 0)
        for (const QString& t : TipiPagamento())
            tps->AddItem(t);
    bottone(QStringLiteral("CSaldato"), {6840, 60, 375, 300}, QStringLiteral("C"), f3)->SetToolTipText(
        QStringLiteral("PULISCI CAMPI"));
    // Laid over the date, description and type fields of the settlement: it spans 30 to 7230 and
    // they lie between 60 and 7215. Showing or hiding this button in ColoraSaldato() therefore
    // also decides whether those fields can be reached.
    ui::CommandButton* sp = bottone(QStringLiteral("SaldaPrenotazione"), {30, 30, 7200, 360},
                                    QStringLiteral("SALDA  PRENOTAZIONE ..."), f3);
    sp->SetToolTipText(QStringLiteral("INSERISCI"));
    ui::CommandButton* ss = f.Ctl<ui::CommandButton>(QStringLiteral("SaldaConScontirno"));
    if (!ss) {
        ss = f.AddButton(QStringLiteral("SaldaConScontirno"), {3330, 30, 3915, 360},
                         QStringLiteral("SALDA ED EMETTI SCONTRINO ..."), {.in = f3});
        // Starts hidden; ColoraSaldato() shows it when ColoriSaldato asks for it.
        ss->SetVisible(false);
    }
    ss->SetToolTipText(QStringLiteral("INSERISCI"));
    // The order matters: the receipt button, from 3330 to 7245, overlaps the full-width settle
    // button, so it is raised last to stay on top. Both have to be above the settlement fields.
    sp->raise();
    ss->raise();

    // The receipt and document panel.
    ui::Frame* f4 = frame(QStringLiteral("Frame4"), {9000, 7320, 4215, 1545}, QString());
    f4->SetBackColor(ColorePannello);
    etichetta(QStringLiteral("TipoEdImportoDaEmettere"), {90, 30, 4095, 225},
              QStringLiteral("Importo Documento / Scontrino da emettere ..."), f4);
    if (!f.Ctl<ui::OptionButton>(QStringLiteral("EmettiAcconto")))
        f.AddOptionButton(QStringLiteral("EmettiAcconto"), {60, 330, 1035, 375}, QStringLiteral("ACCONTO"), {.in = f4});
    if (!f.Ctl<ui::OptionButton>(QStringLiteral("EmettiSaldo")))
        f.AddOptionButton(QStringLiteral("EmettiSaldo"), {1080, 330, 885, 375}, QStringLiteral("SALDO"), {.in = f4});
    testoBox(QStringLiteral("ImportoRicevutaDaEmettere"), {1980, 330, 1185, 375}, f4)->SetAlignment(vbCenter);
    bottone(QStringLiteral("AnnullaScontrinoDoc"), {3180, 330, 945, 375}, QStringLiteral("ANNULLA"), f4)
        ->SetToolTipText(QStringLiteral("Annulla"));
    bottone(QStringLiteral("EmettiDocumento"), {60, 750, 2235, 750}, QStringLiteral("Crea Documento..."), f4);
    bottone(QStringLiteral("EmettiScontrino"), {2280, 750, 1845, 750}, QStringLiteral("Emetti Scontrino..."), f4);
    // A lid over the receipt panel, slightly larger than Frame4 (4245 by 1605 against 4215 by
    // 1545), so nothing underneath can be clicked while the booking has no index.
    ui::Frame* cover = frame(QStringLiteral("NascondiMostraCreaDocSco"), {0, 0, 4245, 1605}, QString(), f4);
    if (!f.Ctl<ui::PictureBox>(QStringLiteral("Picture2")))
        f.AddPictureBox(QStringLiteral("Picture2"), {0, 0, 4215, 1605}, {.in = cover});
    // Needed when the window brings the lid itself: controls created above after it would
    // otherwise be stacked over it.
    cover->raise();

    // The document frame.
    ui::Frame* fd = frame(QStringLiteral("FrameCreaDoc"), {30, 600, 8055, 1140}, QStringLiteral(" DOCUMENTO  DA  CREARE"));
    // Opened by EmettiDocumento_Click() and closed again by any change of the amount, so a
    // document is not prepared for a sum that is no longer shown.
    fd->SetVisible(false);
    etichetta(QStringLiteral("LabelNewDocumento"), {120, 300, 1300, 240}, QStringLiteral("Tipo Documento:"), fd);
    ui::ComboBox* nd = lista(QStringLiteral("NewDocumento"), {1440, 270, 1900, 300}, fd);
    // The default type is set only together with the list, so a choice already present in the
    // window is not overwritten.
    if (nd->ListCount() == 0) {
        for (const char* t : {"Ricevuta", "Ricevuta Fiscale", "Fattura"})
            nd->AddItem(QString::fromUtf8(t));
        nd->SetText(QStringLiteral("Ricevuta"));
    }
    etichetta(QStringLiteral("LabelNewData"), {3420, 300, 500, 240}, QStringLiteral("Data:"), fd);
    testoBox(QStringLiteral("NewData"), {3900, 270, 1100, 300}, fd);
    etichetta(QStringLiteral("LabelNewNroDoc"), {5100, 300, 400, 240}, QStringLiteral("N°:"), fd);
    testoBox(QStringLiteral("NewNroDoc"), {5480, 270, 800, 300}, fd);
    if (!f.Ctl<ui::CheckBox>(QStringLiteral("RiportaDettaglioAcconti")))
        f.AddCheckBox(QStringLiteral("RiportaDettaglioAcconti"), {120, 690, 2200, 300},
                      QStringLiteral("Riepilogo Acconti"), {.in = fd});
    bottone(QStringLiteral("TrasformaIn"), {6360, 240, 1600, 375}, QStringLiteral("Crea Documento"), fd);
    bottone(QStringLiteral("Command16"), {6360, 660, 1600, 375}, QStringLiteral("Chiudi"), fd);

    // Prints.
    ui::Frame* f1 = frame(QStringLiteral("Frame1"), {13260, 7320, 3765, 1545}, QString());
    etichetta(QStringLiteral("Label31"), {90, 60, 2000, 225}, QStringLiteral("TIPO DI STAMPA"), f1);
    ui::ComboBox* ts = f.Ctl<ui::ComboBox>(QStringLiteral("TipoStampa"));
    if (!ts)
        ts = f.AddComboBox(QStringLiteral("TipoStampa"), {90, 330, 2200, 315}, QString(), {.in = f1});
    if (ts->ListCount() == 0)
        for (const QString& t : TipiStampa())
            ts->AddItem(t);
    bottone(QStringLiteral("Command19"), {90, 750, 2200, 600}, QStringLiteral("Stampa"), f1);
    bottone(QStringLiteral("Command17"), {2340, 330, 375, 315}, QStringLiteral("S"), f1);
    ui::Frame* pdf = frame(QStringLiteral("StampaPdf"), {2760, 600, 900, 750}, QStringLiteral("PDF"), f1);
    if (!f.Ctl<ui::CheckBox>(QStringLiteral("AbilitaStampaPdf")))
        f.AddCheckBox(QStringLiteral("AbilitaStampaPdf"), {60, 240, 300, 300}, QString(), {.in = pdf});
    if (!f.Ctl<ui::PictureBox>(QStringLiteral("Picture1")))
        f.AddPictureBox(QStringLiteral("Picture1"), {390, 210, 450, 450}, {.in = pdf});
}

// Runs after crea() and after the grids exist. The handlers look controls up by name when they
// fire, and several lookups below rely on crea() having provided the control.
void PagamentiPrenotazione::collega()
{
    // Works through the common Control type, so buttons, grids and pictures are attached alike; a
    // name the window lacks is passed over.
    auto click = [this](const QString& nome, std::function<void()> h) {
        if (auto* c = finestra_.Controls(nome))
            c->Click = std::move(h);
    };
    // The index is read at the click and not here, because it changes while the window moves from
    // one booking to another.
    click(QStringLiteral("AggiornaAcconto"), [this] { acconti_->Aggiorna(indice()); });
    click(QStringLiteral("CancellaAcconto"), [this] { acconti_->Cancella_Click(); });
    click(QStringLiteral("AggiornaSpese"), [this] { spese_->Aggiorna(indice()); });
    click(QStringLiteral("CancellaSpesa"), [this] { spese_->Cancella_Click(); });
    click(QStringLiteral("AggiornaScontrino"), [this] { AggiornaScontrino_Click(); });
    click(QStringLiteral("AggiornaDocumentiCollegati"), [this] { AggiornaDocumentiCollegati_Click(); });
    click(QStringLiteral("DimensionaGrigliePagamenti"), [this] { DimensionaGrigliePagamenti_Click(); });
    click(QStringLiteral("SaldaPrenotazione"), [this] { SaldaPrenotazione_Click(); });
    click(QStringLiteral("SaldaConScontirno"), [this] { SaldaConScontirno_Click(); });
    click(QStringLiteral("CSaldato"), [this] { CSaldato_Click(); });
    click(QStringLiteral("AnnullaScontrinoDoc"), [this] { AnnullaScontrinoDoc_Click(); });
    click(QStringLiteral("EmettiScontrino"), [this] { EmettiScontrino_Click(); });
    click(QStringLiteral("EmettiDocumento"), [this] { EmettiDocumento_Click(); });
    click(QStringLiteral("Command16"), [this] { Command16_Click(); });
    click(QStringLiteral("TrasformaIn"), [this] { TrasformaIn_Click(); });
    click(QStringLiteral("Command19"), [this] { Command19_Click(); });
    click(QStringLiteral("GrigliaScontrino"), [this] { GrigliaScontrino_Click(); });
    click(QStringLiteral("Command17"), [] { ui::Forms::get<core::F_SelezioneStampante>().Show(vbModal); });
    // The picture acts as a larger target for the small PDF box beside it: 0 becomes 1, any other
    // value becomes 0.
    click(QStringLiteral("Picture1"), [this] {
        auto* b = ctl<ui::CheckBox>(QStringLiteral("AbilitaStampaPdf"));
        b->SetValue(b->Value() == 0 ? 1 : 0);
    });
    if (auto* g = ctl<ui::FlexGrid>(QStringLiteral("GrigliaScontrino")))
        g->DblClick = [this] { GrigliaScontrino_DblClick(); };
    if (auto* g = ctl<ui::FlexGrid>(QStringLiteral("GrigliaDocumentiCollegati")))
        g->DblClick = [this] { GrigliaDocumentiCollegati_DblClick(); };

    auto* saldato = ctl<ui::CheckBox>(QStringLiteral("Saldato"));
    // Tied to the mouse and not to the value: CaricaSaldo() and the settle roads set this box from
    // code, and that must not run the clearing in CSaldato_Click().
    saldato->MouseUp = [this](int, int, double, double) { Saldato_MouseUp(); };
    auto* sd = ctl<ui::TextBox>(QStringLiteral("SaldatoInData"));
    // The calendar leaves its result in a global once its modal window closes; an empty one means
    // no date was picked, and the field keeps its text.
    sd->DblClick = [sd] {
        ui::Forms::get<core::F_Calendario>().Show(vbModal);
        if (!core::DataSelezionataCalendario.isEmpty())
            sd->SetText(core::DataSelezionataCalendario);
    };
    // Entering the field proposes today unless it already holds a date.
    sd->GotFocus = [sd] {
        if (!core::EData(sd->Text()))
            sd->SetText(core::TestoData(ui::Clock::Today()));
    };
    // ControllaData corrects its argument in place, so the check runs on a copy and the box is
    // rewritten only when the text really changed.
    sd->LostFocus = [sd] {
        QString t = sd->Text();
        core::ControllaData(t);
        if (t != sd->Text())
            sd->SetText(t);
    };
    auto* tps = ctl<ui::ComboBox>(QStringLiteral("TipoPagamentoSaldo"));
    // Another payment type makes the receipt being prepared out of date, so the panel goes back to
    // its start.
    tps->Click = [this] { AnnullaSeOpzione(); };
    // A key code set to 0 is swallowed: the type can be picked from the list but not typed, which
    // keeps it to the known values.
    tps->KeyPress = [](int& k) { k = 0; };

    ctl<ui::OptionButton>(QStringLiteral("EmettiAcconto"))->MouseUp = [this](int, int, double, double) {
        EmettiAcconto_MouseUp();
    };
    ctl<ui::OptionButton>(QStringLiteral("EmettiSaldo"))->MouseUp = [this](int, int, double, double) {
        EmettiSaldo_MouseUp();
    };
    auto* imp = ctl<ui::TextBox>(QStringLiteral("ImportoRicevutaDaEmettere"));
    // The two issue buttons need both a positive amount and a chosen option: "50" with ACCONTO
    // chosen enables them, "50" with no option does not. Each change also closes the document
    // frame and restores the captions, because what was prepared belonged to the earlier amount.
    imp->Change = [this, imp] {
        const bool attivi = core::NumeroDaTesto(imp->Text()) > 0 && OpzioneScelta();
        ctl<ui::CommandButton>(QStringLiteral("EmettiScontrino"))->SetEnabled(attivi);
        ctl<ui::CommandButton>(QStringLiteral("EmettiDocumento"))->SetEnabled(attivi);
        ctl<ui::Frame>(QStringLiteral("FrameCreaDoc"))->SetVisible(false);
        ctl<ui::CommandButton>(QStringLiteral("EmettiScontrino"))->SetCaption(QStringLiteral("Emetti Scontrino..."));
        ctl<ui::CommandButton>(QStringLiteral("EmettiDocumento"))->SetCaption(QStringLiteral("Crea Documento..."));
    };
    // Selects the whole amount, so typing replaces it.
    imp->GotFocus = [imp] {
        imp->SetSelStart(0);
        imp->SetSelLength(static_cast<int>(imp->Text().size()));
    };
    // Rewrites the amount with two decimals on leaving. Zero becomes an empty box, the same form
    // IndiceRigaAcconto_Change() uses.
    imp->LostFocus = [imp] {
        const double v = core::NumeroDaTesto(imp->Text());
        imp->SetText(v != 0 ? Importo(v) : QString());
    };

    auto* nd = ctl<ui::ComboBox>(QStringLiteral("NewDocumento"));
    // The proposed number depends on type and date, so it is computed again whenever either of
    // them changes.
    nd->Click = [this] { ProponiNumero(); };
    nd->KeyPress = [](int& k) { k = 0; };
    auto* data = ctl<ui::TextBox>(QStringLiteral("NewData"));
    // Unlike the settlement date, a date picked here also asks for a new number, since
    // ultimoNumero is given the date as well as the type.
    data->DblClick = [this, data] {
        ui::Forms::get<core::F_Calendario>().Show(vbModal);
        if (!core::DataSelezionataCalendario.isEmpty()) {
            data->SetText(core::DataSelezionataCalendario);
            ProponiNumero();
        }
    };
    // The date is corrected first and the number proposed afterwards; in the other order the
    // number would come from the uncorrected text.
    data->LostFocus = [this, data] {
        QString t = data->Text();
        core::ControllaData(t);
        if (t != data->Text())
            data->SetText(t);
        ProponiNumero();
    };

    auto* ts = ctl<ui::ComboBox>(QStringLiteral("TipoStampa"));
    // The choice is stored at once through tipoStampa_, from which Form_Load() reads it back the
    // next time.
    ts->Click = [this, ts] { tipoStampa_.ScriviStringa(ts->Text()); };
    // Key presses alone would still let the arrows and Delete through; blocking key down as well
    // leaves the mouse as the way to change the print type.
    ts->KeyDown = [](int& k, int) { k = 0; };
    ts->KeyPress = [](int& k) { k = 0; };

    // The deposit total comes from CalcolaAcconto(); typing into it is blocked so the figure keeps
    // matching the grid.
    if (auto* t = ctl<ui::TextBox>(QStringLiteral("TotaleAcconto")))
        t->KeyPress = [](int& k) { k = 0; };
}

// ---------------------------------------------------------------- the window's moments

void PagamentiPrenotazione::Form_Load()
{
    // Sets the look for the starting values; CaricaSaldo() does it again once a booking's
    // settlement is known.
    ColoraSaldato();
    auto* cover = ctl<ui::Frame>(QStringLiteral("NascondiMostraCreaDocSco"));
    cover->Move(0, 0);
    ctl<ui::PictureBox>(QStringLiteral("Picture2"))->SetWidth(4215);
    // Without full access the payment, receipt and print frames and the related totals disappear.
    // The names are looked up without a type and tested, because the labels in the list are not
    // among the controls crea() provides.
    if (!core::AccessoCompleto) {
        for (const char* n : {"Frame1", "Frame2", "Frame4", "TotaleAcconto", "AncoraPaPagare", "LabelAcconti",
                              "LabelDaIncassare"})
            if (auto* c = finestra_.Controls(QString::fromLatin1(n)))
                c->SetVisible(false);
    }
    ctl<ui::ComboBox>(QStringLiteral("TipoStampa"))->SetText(tipoStampa_.LeggiStringa(TipoStampaPrenotazione));
    // Looked up once per opening of the window. The three print methods pass the result to
    // ScegliStampante, so a PDF printer installed meanwhile counts from the next opening.
    pdfAssente_ = !core::TrovaStampantePdf();
    ctl<ui::Frame>(QStringLiteral("FrameCreaDoc"))->SetVisible(false);
    // Called by hand, so the lid over the receipt panel is right even if the index has not changed
    // since the window was built.
    Indice_Change();
    AnnullaScontrinoDoc_Click();
}

// Evaluated at each activation and not just at load, because both the user's rights and the
// documents can change while another window is in front.
void PagamentiPrenotazione::Form_Activate()
{
    const bool vedi = DocumentiConsentiti();
    ctl<ui::CommandButton>(QStringLiteral("EmettiDocumento"))->SetVisible(vedi);
    ctl<ui::CommandButton>(QStringLiteral("EmettiScontrino"))->SetVisible(vedi);
    // Another window may have created or changed documents; the linked list is read again on
    // return.
    if (core::DocumentiModificati)
        AggiornaDocumentiCollegati_Click();
}

// Loads everything that hangs on the booking's index. Rows changed in the two grids but not saved
// are replaced by the archive's; the settlement fields are not touched here and arrive through
// CaricaSaldo().
void PagamentiPrenotazione::AggiornaPrenotazione()
{
    acconti_->Aggiorna(indice());
    spese_->Aggiorna(indice());
    AggiornaScontrino_Click();
    AggiornaDocumentiCollegati_Click();
    // Last, so an amount prepared for the previous booking cannot be issued for this one.
    AnnullaScontrinoDoc_Click();
}

// To be called whenever the index changes: a stored booking uncovers the receipt panel, and index
// 0 covers it again. The lid is moved and raised each time it is shown, so it hides the panel
// whatever was stacked above it in between.
void PagamentiPrenotazione::Indice_Change()
{
    auto* cover = ctl<ui::Frame>(QStringLiteral("NascondiMostraCreaDocSco"));
    if (indice() != 0) {
        cover->SetVisible(false);
    } else {
        cover->Move(0, 0);
        ctl<ui::PictureBox>(QStringLiteral("Picture2"))->SetWidth(4215);
        cover->SetVisible(true);
        cover->raise();
    }
}

// A reconfirmed booking starts with no money received: the deposits grid keeps only its title row.
// The expenses stay. The total box is emptied directly, so the host's total is not recalculated
// here.
void PagamentiPrenotazione::Riconferma()
{
    acconti_->Svuota();
    ctl<ui::TextBox>(QStringLiteral("TotaleAcconto"))->SetText(QString());
}

// Fills the settlement from stored values without marking the booking as modified and without
// adding a deposit. ColoraSaldato() has to come last because it reads the box set on the first
// line.
void PagamentiPrenotazione::CaricaSaldo(bool saldato, const QString& data, const QString& descrizione,
                                        const QString& tipo)
{
    ctl<ui::CheckBox>(QStringLiteral("Saldato"))->SetValue(saldato ? 1 : 0);
    ctl<ui::TextBox>(QStringLiteral("SaldatoInData"))->SetText(data);
    ctl<ui::TextBox>(QStringLiteral("DescrizioneSaldo"))->SetText(descrizione);
    ctl<ui::ComboBox>(QStringLiteral("TipoPagamentoSaldo"))->SetText(tipo);
    ColoraSaldato();
}

// The values are texts exactly as shown, unsaved changes included; whoever uses them converts
// them. Receipts, documents and prints each take one snapshot and work on it, so their parts agree
// with each other.
DatiPrenotazione PagamentiPrenotazione::Dati() const
{
    DatiPrenotazione d;
    d.indice = testo(QStringLiteral("Indice"));
    d.numeroPrenotazione = testo(QStringLiteral("NumeroPrenotazione"));
    d.dataPrenotazione = testo(QStringLiteral("DataPrenotazione"));
    Intestatario& c = d.intestatario;
    c.ragSociale = testo(QStringLiteral("RagSociale"));
    c.indirizzo = testo(QStringLiteral("Indirizzo"));
    c.cap = testo(QStringLiteral("Cap"));
    c.citta = testo(QStringLiteral("Citta"));
    c.provincia = testo(QStringLiteral("Provincia"));
    c.piva = testo(QStringLiteral("Piva"));
    c.codiceFiscale = testo(QStringLiteral("CodiceFiscale"));
    c.cellulare = testo(QStringLiteral("Cellulare"));
    c.telefono = testo(QStringLiteral("Telefono"));
    if (o_.posti)
        d.posti = o_.posti();
    // Column 17 is the highest one read, hence the test for at least 18 columns; a grid of another
    // shape gives a booking without article rows. Row 0 is the title.
    if (auto* g = ctl<ui::FlexGrid>(QStringLiteral("RigheArt")); g && g->Cols() >= 18) {
        for (int r = 1; r < g->Rows(); ++r) {
            RigaArticolo a;
            a.dal = g->TextMatrix(r, 2);
            a.al = g->TextMatrix(r, 3);
            a.codice = g->TextMatrix(r, 6);
            a.descrizione = g->TextMatrix(r, 7);
            a.qta = g->TextMatrix(r, 9);
            a.prezzoUnitario = g->TextMatrix(r, 10);
            a.avere = g->TextMatrix(r, 11);
            a.indiceTab = g->TextMatrix(r, 17);
            d.righe.push_back(a);
        }
    }
    d.acconti = acconti_->Voci();
    d.spese = spese_->Voci();
    d.note = testo(QStringLiteral("NotePrenotazione"));
    d.totale = testo(QStringLiteral("Totale"));
    d.totaleAcconto = testo(QStringLiteral("TotaleAcconto"));
    return d;
}

// Run by the deposits grid after a change. The sum is written before the host recalculates, so the
// host finds the new figure in the box.
void PagamentiPrenotazione::CalcolaAcconto()
{
    ctl<ui::TextBox>(QStringLiteral("TotaleAcconto"))->SetText(TestoTotaleAcconto(SommaImporti(acconti_->Voci())));
    if (o_.calcolaTotale)
        o_.calcolaTotale();
}

// ---------------------------------------------------------------- settling

bool PagamentiPrenotazione::Saldato() const
{
    // The check box itself is the only record of the settled state in this class; there is no
    // second flag to keep in step with it.
    return ctl<ui::CheckBox>(QStringLiteral("Saldato"))->Value() == vbChecked;
}

void PagamentiPrenotazione::ColoraSaldato()
{
    // ColoriSaldato decides the look from three facts: settled, stored, register connected. It has
    // to be called again when one of them changes, as the settlement methods here do.
    const AspettoSaldato a = ColoriSaldato(Saldato(), indice() != 0, core::MisuratoreFiscaleCollegato);
    auto* sp = ctl<ui::CommandButton>(QStringLiteral("SaldaPrenotazione"));
    auto* ss = ctl<ui::CommandButton>(QStringLiteral("SaldaConScontirno"));
    sp->SetWidth(a.saldaAccanto ? saldaStretto_ : saldaLargo_);
    sp->SetVisible(a.mostraSalda);
    // An unset value means leave the receipt button as it is, which is different from hiding it.
    if (a.mostraSaldaScontrino)
        ss->SetVisible(*a.mostraSaldaScontrino);
    ctl<ui::CheckBox>(QStringLiteral("Saldato"))->SetBackColor(a.colore);
    auto* shape = ctl<ui::Shape>(QStringLiteral("Shape15"));
    shape->SetBackColor(a.colore);
    shape->SetFillColor(a.colore);
    shape->SetBorderColor(a.bordo);
}

// Adds the balance by filling the deposits' entry line and pressing its register button in code,
// so the row goes through the same steps as one typed by the user.
void PagamentiPrenotazione::registraSaldoComeAcconto(double resto, const QString& data, const QString& descrizione,
                                                    const QString& tipo)
{
    const GrigliaVoci::Controlli& c = acconti_->C();
    // Has to be emptied first: with a row index still there, registering would replace that
    // deposit with the balance instead of adding a row.
    c.indiceRiga->SetText(QString());
    c.data->SetText(data);
    acconti_->SetDescrizione(descrizione);
    c.importo->SetText(core::FormattaImporto(resto));
    c.tipoPagamento->SetText(tipo);
    acconti_->Registra_Click();
}

// The steps shared by both settle roads, run after the balance has been added to the grid. resto
// is the balance from before that step; the box may show another figure by now.
void PagamentiPrenotazione::dopoSaldo(double resto)
{
    if (o_.calcolaTotale)
        o_.calcolaTotale();
    ColoraSaldato();
    if (o_.segnaModificata)
        o_.segnaModificata();
    if (resto > 0) {
        // Setting the value from code does not raise the mouse event, so the handler is called on
        // the next line to prepare the panel.
        ctl<ui::OptionButton>(QStringLiteral("EmettiSaldo"))->SetValue(true);
        EmettiSaldo_MouseUp();
        // Written after EmettiSaldo_MouseUp(), which empties this box or fills it from a
        // highlighted row. The change also enables the two issue buttons.
        auto* imp = ctl<ui::TextBox>(QStringLiteral("ImportoRicevutaDaEmettere"));
        imp->SetText(core::FormattaImporto(resto));
        // The panel is hidden for users without full access, and focus belongs only on a visible
        // control.
        if (ctl<ui::Frame>(QStringLiteral("Frame4"))->Visible())
            imp->SetFocus();
    } else if (OpzioneScelta()) {
        // Nothing was left to pay, so a choice made earlier for a receipt or document is dropped.
        AnnullaScontrinoDoc_Click();
    }
}

void PagamentiPrenotazione::SaldaPrenotazione_Click()
{
    // Read before the dialog and before a deposit is added, since adding the balance changes what
    // is still due.
    const double resto = core::NumeroDaTesto(testo(QStringLiteral("AncoraPaPagare")));
    if (Saldato())
        return;
    auto& dialogo = ui::Forms::get<F_PrenotazioneSpiaggiaSaldo>();
    dialogo.SaldatoInData->SetText(core::TestoData(ui::Clock::Today()));
    dialogo.DescrizioneSaldo->SetText(QStringLiteral("Saldo"));
    // The dialog hands its values back here. Ticking the box is also the sign that it was
    // confirmed, tested once the dialog has closed.
    dialogo.Conferma = [this](const QString& data, const QString& descrizione, const QString& tipo) {
        ctl<ui::TextBox>(QStringLiteral("SaldatoInData"))->SetText(data);
        ctl<ui::TextBox>(QStringLiteral("DescrizioneSaldo"))->SetText(descrizione);
        ctl<ui::ComboBox>(QStringLiteral("TipoPagamentoSaldo"))->SetText(tipo);
        ctl<ui::CheckBox>(QStringLiteral("Saldato"))->SetValue(vbChecked);
    };
    dialogo.Show(vbModal);
    // Looked up again with find instead of using the reference above, because the dialog may have
    // unloaded itself while it was shown.
    if (auto* d = ui::Forms::find<F_PrenotazioneSpiaggiaSaldo>())
        d->Unload();
    // Still not ticked means the dialog was closed without confirming: nothing has been changed
    // yet, so it is enough to return.
    if (!Saldato())
        return;
    // With 120 still due, a deposit of 120 is added with the date, description and type just
    // confirmed. With 0 or a negative balance only the settlement fields are filled and no row is
    // added.
    if (resto > 0)
        registraSaldoComeAcconto(resto, testo(QStringLiteral("SaldatoInData")), testo(QStringLiteral("DescrizioneSaldo")),
                                 testo(QStringLiteral("TipoPagamentoSaldo")));
    dopoSaldo(resto);
}

// Receipts need full access as well as the right to make documents. mostra chooses between telling
// the user and refusing silently.
bool PagamentiPrenotazione::permessoScontrino(bool mostra)
{
    if (core::AccessoCompleto && DocumentiConsentiti())
        return true;
    if (mostra)
        ui::MsgBox(QStringLiteral("Attenzione, l'utente non è abilitato ad emettere scontrini."),
                   vbInformation | vbOKOnly);
    return false;
}

void PagamentiPrenotazione::SaldaConScontirno_Click()
{
    // Tested before anything is changed: a receipt is tied to the stored index, and a settlement
    // made here is meant to go with one.
    if (indice() == 0) {
        ui::MsgBox(QStringLiteral("Registrare la prenotazione prima di emettere lo scontrino") + CR + CR,
                   vbInformation | vbOKOnly);
        return;
    }
    if (!permessoScontrino(true))
        return;
    const double resto = core::NumeroDaTesto(testo(QStringLiteral("AncoraPaPagare")));
    if (Saldato())
        return;
    // Kept from before this method marks the booking as modified. When the receipt is stored
    // together with the settlement, dopoEmissione() gives this earlier state back to the host.
    modificataPrimaDelSaldo_ = o_.prenotazioneModificata && o_.prenotazioneModificata();
    // Ticked before dopoSaldo(), whose ColoraSaldato() draws the settled look from this box.
    ctl<ui::CheckBox>(QStringLiteral("Saldato"))->SetValue(vbChecked);
    const QString oggi = core::TestoData(ui::Clock::Today());
    // Date, description and type must be the same as those preparaPagamento() puts in its search
    // row ("Saldo", "Scontrino", the settlement date); otherwise the new deposit would not be
    // recognised and stored with the receipt.
    if (resto > 0)
        registraSaldoComeAcconto(resto, oggi, QStringLiteral("Saldo"), QStringLiteral("Scontrino"));
    dopoSaldo(resto);
    // These fields have to be filled before EmettiScontrino_Click(), because preparaPagamento()
    // reads them from the window.
    ctl<ui::TextBox>(QStringLiteral("SaldatoInData"))->SetText(oggi);
    ctl<ui::TextBox>(QStringLiteral("DescrizioneSaldo"))->SetText(QStringLiteral("Saldo"));
    ctl<ui::ComboBox>(QStringLiteral("TipoPagamentoSaldo"))->SetText(QStringLiteral("Scontrino"));
    ctl<ui::CheckBox>(QStringLiteral("Saldato"))->SetValue(vbChecked);
    // The settlement is stored with its receipt, or stays unsaved in the window.
    saldaInCorso_ = true;
    // Does not return until the modal register window has closed, so the flag covers exactly this
    // one receipt and is off again for the next.
    EmettiScontrino_Click();
    saldaInCorso_ = false;
}

// Undoes the settlement fields only: a balance already added as a deposit stays in the grid and
// has to be deleted there. The booking is marked as modified, since the change reaches the archive
// with the next save.
void PagamentiPrenotazione::CSaldato_Click()
{
    ctl<ui::CheckBox>(QStringLiteral("Saldato"))->SetValue(vbUnchecked);
    ctl<ui::TextBox>(QStringLiteral("SaldatoInData"))->SetText(QString());
    ctl<ui::TextBox>(QStringLiteral("DescrizioneSaldo"))->SetText(QString());
    ctl<ui::ComboBox>(QStringLiteral("TipoPagamentoSaldo"))->SetText(QString());
    if (o_.calcolaTotale)
        o_.calcolaTotale();
    AnnullaScontrinoDoc_Click();
    ColoraSaldato();
    if (o_.segnaModificata)
        o_.segnaModificata();
}

// The box already has its new value here. Unticking clears the whole settlement; ticking by hand
// just changes the look and adds no deposit.
void PagamentiPrenotazione::Saldato_MouseUp()
{
    ColoraSaldato();
    if (!Saldato())
        CSaldato_Click();
}

// ---------------------------------------------------------------- the panel

bool PagamentiPrenotazione::OpzioneScelta() const
{
    // Neither option chosen is a normal state, the one AnnullaScontrinoDoc_Click() leaves. It
    // means that no receipt or document is being prepared.
    return ctl<ui::OptionButton>(QStringLiteral("EmettiAcconto"))->Value() ||
           ctl<ui::OptionButton>(QStringLiteral("EmettiSaldo"))->Value();
}

// For events that may invalidate a prepared amount, such as a new payment type; without a chosen
// option the panel is already at rest and is left alone.
void PagamentiPrenotazione::AnnullaSeOpzione()
{
    if (OpzioneScelta())
        AnnullaScontrinoDoc_Click();
}

// Returns the panel to its resting state: no option, no amount, issue buttons off and document
// frame closed. The box and ANNULLA stay disabled until preparaPannello() enables them.
void PagamentiPrenotazione::AnnullaScontrinoDoc_Click()
{
    ctl<ui::Label>(QStringLiteral("TipoEdImportoDaEmettere"))
        ->SetCaption(QStringLiteral("Importo Documento / Scontrino da emettere ..."));
    auto* imp = ctl<ui::TextBox>(QStringLiteral("ImportoRicevutaDaEmettere"));
    imp->SetText(QString());
    // Fired explicitly, so the captions and the document frame are reset even if the box was empty
    // already.
    imp->fireChange();
    ctl<ui::CommandButton>(QStringLiteral("EmettiScontrino"))->SetEnabled(false);
    ctl<ui::CommandButton>(QStringLiteral("EmettiDocumento"))->SetEnabled(false);
    // Both are switched off one by one, because the panel needs a state in which neither is
    // chosen.
    for (const char* n : {"EmettiAcconto", "EmettiSaldo"}) {
        auto* o = ctl<ui::OptionButton>(QString::fromLatin1(n));
        o->SetValue(false);
        o->SetBackColor(ColoreOpzione);
    }
    imp->SetBackColor(0xE0E0E0);
    imp->SetEnabled(false);
    auto* annulla = ctl<ui::CommandButton>(QStringLiteral("AnnullaScontrinoDoc"));
    annulla->SetBackColor(ColorePannello);
    annulla->SetEnabled(false);
    ctl<ui::Frame>(QStringLiteral("FrameCreaDoc"))->SetVisible(false);
}

void PagamentiPrenotazione::EmettiAcconto_MouseUp()
{
    preparaPannello(false);
}

void PagamentiPrenotazione::EmettiSaldo_MouseUp()
{
    preparaPannello(true);
}

// Opens the amount box for one of the two kinds of issue. The box is emptied first, then filled
// from the highlighted deposit if there is one, so an amount from the other choice does not
// survive.
void PagamentiPrenotazione::preparaPannello(bool saldo)
{
    auto* riep = ctl<ui::CheckBox>(QStringLiteral("RiportaDettaglioAcconti"));
    // The deposit summary belongs to a final document: for a deposit the box is cleared and
    // locked, for the balance it can be chosen.
    if (!saldo)
        riep->SetValue(vbUnchecked);
    riep->SetEnabled(saldo);
    ctl<ui::Label>(QStringLiteral("TipoEdImportoDaEmettere"))
        ->SetCaption(saldo ? QStringLiteral("IMPORTO SALDO") : QStringLiteral("IMPORTO ACCONTO"));
    auto* imp = ctl<ui::TextBox>(QStringLiteral("ImportoRicevutaDaEmettere"));
    imp->SetText(QString());
    imp->SetBackColor(vbWindowBackground);
    imp->SetEnabled(true);
    // The user may highlight a deposit before choosing the option. No change of the index follows
    // in that case, so its handler is called by hand.
    if (core::NumeroDaTesto(acconti_->C().indiceRiga->Text()) != 0)
        IndiceRigaAcconto_Change();
    auto* annulla = ctl<ui::CommandButton>(QStringLiteral("AnnullaScontrinoDoc"));
    annulla->SetEnabled(true);
    annulla->SetBackColor(0xC0C0FF);
    imp->SetFocus();
    // Written as not greater than zero so that an empty or negative amount is caught as well. A
    // positive one has already enabled the buttons through the Change handler.
    if (!(core::NumeroDaTesto(imp->Text()) > 0)) {
        ctl<ui::CommandButton>(QStringLiteral("EmettiDocumento"))->SetEnabled(false);
        ctl<ui::CommandButton>(QStringLiteral("EmettiScontrino"))->SetEnabled(false);
    }
}

// Without a chosen option a click on a deposit leaves the panel untouched. The amount comes from
// the entry line, which must therefore be filled before the row index changes.
void PagamentiPrenotazione::IndiceRigaAcconto_Change()
{
    if (!OpzioneScelta())
        return;
    auto* imp = ctl<ui::TextBox>(QStringLiteral("ImportoRicevutaDaEmettere"));
    if (core::NumeroDaTesto(acconti_->C().indiceRiga->Text()) != 0)
        imp->SetText(acconti_->C().importo->Text());
    // With no row highlighted the amount already in the box stays and is only put into the
    // two-decimal form; zero is shown as empty.
    const double v = core::NumeroDaTesto(imp->Text());
    imp->SetText(v == 0 ? QString() : Importo(v));
}

// The outcome of the check that runs inside the register's operation, kept so the reason can be
// told to the user after its window has closed.
struct PagamentiPrenotazione::RifiutoScontrino {
    core::StatoRecord cambiato = core::StatoRecord::Invariato;
    bool altroScontrino = false;  // stored meanwhile by another computer
};

std::shared_ptr<PagamentiPrenotazione::RifiutoScontrino> PagamentiPrenotazione::controllaPrimaDellaStampa(
    ServizioMisuratore& m)
{
    // Shared between the caller and the callback: the callback fills it while the register window
    // is open, and the caller reads it afterwards. It starts as not refused, which is also the
    // result when the service offers no check.
    auto rifiuto = std::make_shared<RifiutoScontrino>();
    if (!m.controllo)
        return rifiuto;
    // Copies, so the check compares with what the user had on screen when the receipt was started
    // and reads nothing from the window while it runs.
    const int prenotazione = indice();
    const std::vector<ScontrinoStorico> elencati = storico_;
    const auto confronta = o_.confrontaCaricata;
    // The booking as loaded, and no receipt of it stored that the history
    // shown does not list: else nothing is stored or printed.
    m.controllo([rifiuto, prenotazione, elencati, confronta](core::Operazione& op) {
        // A host without a comparison counts as unchanged, and then only the search for unlisted
        // receipts can refuse.
        rifiuto->cambiato = confronta ? confronta(op) : core::StatoRecord::Invariato;
        // Set afresh because the callback may run more than once; the answer of an earlier run
        // must not remain.
        rifiuto->altroScontrino = false;
        // A changed booking is reason enough to refuse, so the receipts are searched only when it
        // is unchanged.
        if (rifiuto->cambiato == core::StatoRecord::Invariato)
            op.Scrivi([&] { rifiuto->altroScontrino = ScontrinoNonElencato(op.Db(), prenotazione, elencati); });
        return rifiuto->cambiato == core::StatoRecord::Invariato && !rifiuto->altroScontrino;
    });
    return rifiuto;
}

// Shows at most one message, with the changed booking first, and none when the check passed or
// never ran.
void PagamentiPrenotazione::avvisaRifiuto(const RifiutoScontrino& r)
{
    if (r.cambiato != core::StatoRecord::Invariato) {
        QString t = core::MessaggioRecordCambiato(r.cambiato, QStringLiteral("la prenotazione"), true);
        // The general message speaks of data only; this adds that the receipt was not printed. It
        // depends on the exact wording of MessaggioRecordCambiato: if that sentence changes, the
        // replacement finds nothing and the general text is shown.
        t.replace(QStringLiteral("nessun dato è stato registrato."),
                  QStringLiteral("lo scontrino non è stato stampato e nessun dato è stato registrato."));
        ui::MsgBox(t, vbCritical);
    } else if (r.altroScontrino) {
        ui::MsgBox(QStringLiteral("Attenzione, un altro computer ha emesso uno scontrino per la prenotazione dopo che "
                                  "è stata aperta: lo scontrino non è stato stampato e nessun dato è stato registrato. "
                                  "Lo storico scontrini ora lo mostra: controllarlo prima di emetterne un altro."),
                   vbCritical);
    }
}

// The conditions are tested before the register service is touched, so a refusal leaves it as it
// was. After that the order is fixed: new receipt, association, lines, heading, callbacks, modal
// window, then the results.
void PagamentiPrenotazione::EmettiScontrino_Click()
{
    if (!core::MisuratoreFiscaleCollegato) {
        ui::MsgBox(QStringLiteral("Il misuratore fiscale non è configurato/collegato") + CR + CR +
                       QStringLiteral("Per la configurazione andare in:") + CR +
                       QStringLiteral("Impostazioni > Configurazioni Generali > Misuratore Fiscale"),
                   vbInformation | vbOKOnly);
        return;
    }
    if (!permessoScontrino(true))
        return;
    if (indice() == 0) {
        ui::MsgBox(QStringLiteral("Registrare la prenotazione prima di emettere lo scontrino") + CR + CR,
                   vbInformation | vbOKOnly);
        return;
    }
    const QString importo = testo(QStringLiteral("ImportoRicevutaDaEmettere"));
    // Empty text, zero and negative amounts all fail this test.
    if (!(core::NumeroDaTesto(importo) > 0)) {
        ui::MsgBox(QStringLiteral("Il totale scontrino può essere solo positivo"), vbInformation | vbOKOnly);
        return;
    }
    const bool saldo = ctl<ui::OptionButton>(QStringLiteral("EmettiSaldo"))->Value();
    if (!OpzioneScelta()) {
        ui::MsgBox(QStringLiteral("Selezionare Acconto o Saldo"), vbInformation | vbOKOnly);
        return;
    }
    // A receipt window still loaded from before is closed first, so its lines do not mix with the
    // new ones.
    ServizioMisuratore& m = Misuratore();
    if (m.chiudiSeCaricato)
        m.chiudiSeCaricato();
    core::ModoMisuratoreFiscale = QStringLiteral("SCONTRINO");
    const DatiPrenotazione dati = Dati();
    if (ScontrinoSenzaRighe(dati))
        return;
    // These three are the least a receipt needs: start it, add lines, show it. The remaining hooks
    // are optional and tested one by one.
    if (!m.nuovoScontrino || !m.inserisci || !m.mostraModale) {
        ui::MsgBox(QStringLiteral("Funzione non disponibile"), vbInformation | vbOKOnly);
        return;
    }
    m.nuovoScontrino();
    if (m.associa)
        m.associa(testo(QStringLiteral("Indice")), TipoScontrinoPrenotazione);
    // Paired with the call after the loop: the host is told before and after the lines are built.
    // No return may be placed between the two.
    if (o_.mostraRighe)
        o_.mostraRighe(false);
    for (const RigaScontrino& r :
         ComponiScontrino(dati, saldo ? TipoEmissione::Saldo : TipoEmissione::Acconto, importo, core::IvaSpiaggia))
        m.inserisci(r.descrizione, r.quantita, r.prezzoUnitario, r.iva, QString());
    if (o_.mostraRighe)
        o_.mostraRighe(true);
    if (m.intestazione)
        m.intestazione(CodiceFiscaleScontrino(dati.intestatario), QStringLiteral("Scontrino"));
    // The check and the payment have to be handed over before the window opens, since that is
    // where the receipt is stored. The two local pointers keep the shared results alive until they
    // are read below.
    const auto rifiuto = controllaPrimaDellaStampa(m);
    const auto emissione = preparaPagamento(m, importo, saldo);
    // Blocks until the register window closes; only then are the refusal and the stored receipt
    // number final.
    m.mostraModale();
    avvisaRifiuto(*rifiuto);
    dopoEmissione(*emissione);
    // Also needed for the next receipt: the check compares the archive with storico_, and without
    // this reload the receipt just stored would look like one issued by another computer.
    AggiornaScontrino_Click();
}

// What one receipt means for the booking, shared by the callbacks that write it and by
// dopoEmissione(), which reads the outcome. The callbacks hold it weakly, so its life is that of
// the method that started the receipt.
struct PagamentiPrenotazione::Emissione {
    PagamentoScontrino pagamento;      // empty: the receipt pays nothing the archive lacks
    bool registrato = false;           // the amount is a payment of the booking (stored or stored with it)
    bool saldo = false;                // the settle road
    int scontrino = 0;                 // the receipt the last write stored with it
    core::Impronta dopo;               // the booking after that write
    // Filled only when registrato is false; dopoEmissione() then queues it for the later reminder.
    ScontrinoNonRegistrato nonRegistrato;
};

namespace {

// Amounts are compared as whole cents because decimals are not exact in a double: 0.29 * 100 gives
// slightly less than 29, and rounding, not cutting, brings it back to 29.
long long Centesimi(const QString& importo)
{
    return std::llround(core::NumeroDaTesto(importo) * 100.0);
}

// Two rows are the same payment when date, description and type match as text and the amounts
// match in cents, so a different way of writing the same amount does not make them differ.
bool StessoAcconto(const Voce& a, const Voce& b)
{
    return a.data == b.data && a.descrizione == b.descrizione && Centesimi(a.importo) == Centesimi(b.importo) &&
           a.tipoPagamento == b.tipoPagamento;
}

}  // namespace

// Works out whether the receipt's amount is a payment the archive still lacks, one it already has,
// or a free amount, and arranges for a lacking one to be written in the same transaction as the
// receipt. The grid shows what the user entered, LeggiAcconti what is stored.
std::shared_ptr<PagamentiPrenotazione::Emissione> PagamentiPrenotazione::preparaPagamento(ServizioMisuratore& m,
                                                                                         const QString& importo,
                                                                                         bool saldo)
{
    auto e = std::make_shared<Emissione>();
    const int prenotazione = indice();
    e->pagamento.prenotazione = prenotazione;
    const std::vector<Voce> voci = acconti_->Voci();
    const std::vector<Voce> memorizzati = LeggiAcconti(prenotazione);
    // Rows are counted, not just searched for, because a booking can have equal deposits. Two rows
    // of 50 in the grid against one in the archive means one is still to be stored; two against
    // two means nothing is missing.
    auto contaIn = [](const std::vector<Voce>& lista, const Voce& v) {
        return std::count_if(lista.begin(), lista.end(), [&](const Voce& x) { return StessoAcconto(x, v); });
    };
    // Both are needed: the settle road must be running and SALDO must be the chosen option. A
    // balance receipt issued later from the panel goes through the other branch.
    if (saldaInCorso_ && saldo) {
        // The settlement: the balance as its last deposit (the grid's first
        // "Saldo" row the settle road added) and the settled header.
        e->saldo = true;
        // Counts as registered even if no deposit row is found to add, because the settled header
        // is itself written with the receipt.
        e->registrato = true;
        PagamentoScontrino& p = e->pagamento;
        p.salda = true;
        p.saldatoInData = testo(QStringLiteral("SaldatoInData"));
        p.descrizioneSaldo = testo(QStringLiteral("DescrizioneSaldo"));
        p.tipoPagamentoSaldo = testo(QStringLiteral("TipoPagamentoSaldo"));
        const Voce resto{p.saldatoInData, QStringLiteral("Saldo"), importo, QStringLiteral("Scontrino")};
        // If the archive already holds as many such rows as the grid, the payment carries only the
        // settled header, so the balance is not stored twice.
        if (contaIn(voci, resto) > contaIn(memorizzati, resto)) {
            p.data = resto.data;
            p.descrizione = resto.descrizione;
            p.importo = core::NumeroDaTesto(importo);
            p.tipoPagamento = resto.tipoPagamento;
        }
    } else {
        // A deposit of the grid chosen for the receipt, of the panel's amount:
        // stored with the receipt unless the archive holds it already.
        const int riga = NumeroIniziale(acconti_->C().indiceRiga->Text());
        // The hidden index counts grid rows from 1, under the title, while the vector starts at 0:
        // row 2 is voci[1]. An empty or outdated index falls outside the range and the amount is
        // treated as free.
        if (riga >= 1 && riga <= static_cast<int>(voci.size())) {
            const Voce& v = voci[static_cast<size_t>(riga - 1)];
            // The user can overwrite the amount taken from the row. A different figure no longer
            // pays that deposit, so it counts as a free amount.
            if (Centesimi(v.importo) == Centesimi(importo)) {
                // Set even when the archive has the deposit already: there is nothing to write
                // then, but the receipt is covered and needs no reminder.
                e->registrato = true;
                if (contaIn(voci, v) > contaIn(memorizzati, v)) {
                    PagamentoScontrino& p = e->pagamento;
                    p.data = v.data;
                    p.descrizione = v.descrizione;
                    p.importo = core::NumeroDaTesto(v.importo);
                    p.tipoPagamento = v.tipoPagamento;
                }
            }
        }
        if (!e->registrato) {
            // A free amount is remembered together with how many stored deposits have the same
            // amount now. AvvisaScontriniNonRegistrati() compares with that count to see whether
            // one was added later.
            e->nonRegistrato.prenotazione = prenotazione;
            e->nonRegistrato.numero = testo(QStringLiteral("NumeroPrenotazione"));
            e->nonRegistrato.importo = core::NumeroDaTesto(importo);
            e->nonRegistrato.accontiUguali = static_cast<int>(std::count_if(
                memorizzati.begin(), memorizzati.end(),
                [&](const Voce& x) { return Centesimi(x.importo) == Centesimi(importo); }));
        }
    }
    annota(m, e);
    if (!m.memorizzato)
        return e;
    // Inside the register's transaction: written with the receipt's rows,
    // removed with them; each run of the transaction starts again.
    std::weak_ptr<Emissione> debole = e;
    m.memorizzato([debole](core::Operazione& op, int scontrino) {
        // If the service still holds this callback after the receipt is finished, the shared data
        // is gone and the call does nothing.
        const auto e = debole.lock();
        if (!e)
            return;
        // A number other than 0 means the receipt was stored, 0 that it was taken back. The number
        // is noted even when there is no payment, because dopoEmissione() uses it to recognise the
        // receipt.
        if (scontrino != 0) {
            e->scontrino = scontrino;
            // The fingerprint of the booking right after the write; a later undo compares against
            // it to see whether somebody changed the booking since.
            if (!e->pagamento.Vuoto())
                e->dopo = ScriviPagamentoScontrino(op, e->pagamento);
        } else if (!e->pagamento.Vuoto() && e->scontrino != 0) {
            // Reached only if an earlier call stored the receipt, so a payment that was never
            // written is not removed.
            AnnullaPagamentoScontrino(op, e->pagamento);
        }
    });
    return e;
}

void PagamentiPrenotazione::annota(ServizioMisuratore& m, const std::shared_ptr<Emissione>& e)
{
    if (!m.annota)
        return;
    // Number and year are read from the window now and copied into the callback, which then does
    // not depend on what the window shows when it runs.
    const int numero = NumeroIniziale(testo(QStringLiteral("NumeroPrenotazione")));
    const QDate data = core::DataDaTesto(testo(QStringLiteral("DataPrenotazione")));
    // 0 marks a booking date that is not valid; the note then keeps the year it already has.
    const int anno = data.isValid() ? data.year() : 0;
    std::weak_ptr<Emissione> debole = e;
    m.annota([debole, numero, anno](core::Operazione&, till::NotaScontrino& nota) {
        nota.numero = numero;
        if (anno != 0)
            nota.anno = anno;
        // Emptied at each run, so entries of an earlier attempt do not stay in the note.
        nota.annulla = QJsonObject();
        const auto e = debole.lock();
        if (e && !e->saldo && !e->registrato)
            nota.annulla[QStringLiteral("nonRegistrato")] = true;  // a free amount
        if (!e || e->pagamento.Vuoto())
            return;
        // These two entries are what RisoluzionePrenotazioni() works from later, with no window
        // open: what was paid, and how the booking looked after the write. The key names must stay
        // the same in both places, also for notes already stored.
        nota.annulla[QStringLiteral("pagamento")] = e->pagamento.Json();
        nota.annulla[QStringLiteral("impronta")] = e->dopo.Testo();
    });
}

// Tells the register how to undo, confirm and describe a booking receipt whose outcome is settled
// later. The functions capture nothing and read the stored note, so they do not need the window
// that issued it.
till::RisoluzioneScontrino RisoluzionePrenotazioni()
{
    till::RisoluzioneScontrino r;
    r.descrizione = [](const till::NotaScontrino& n) {
        return QStringLiteral("la prenotazione N° %1 del %2").arg(n.numero).arg(n.anno);
    };
    // Takes back the payment stored with a receipt. A note without a readable payment has nothing
    // to undo and leaves the notice untouched.
    r.annulla = [](core::Operazione& op, const till::NotaScontrino& n, QString* avviso) {
        const auto p = PagamentoScontrino::DaJson(n.annulla.value(QStringLiteral("pagamento")).toObject());
        if (!p || p->Vuoto())
            return;
        // Taken away only from the booking as the receipt's write left it.
        const core::Impronta dopo = core::Impronta::DaTesto(n.annulla.value(QStringLiteral("impronta")).toString());
        // Read inside the same operation that removes the payment, so the comparison and the
        // removal see the same booking.
        core::Impronta ora;
        op.Scrivi([&] { ora = ImprontaPrenotazione(op.Db(), p->prenotazione); });
        const QString pagato = p->salda ? QStringLiteral("il saldo") : QStringLiteral("l'acconto di € %1").arg(Importo(p->importo));
        // The booking is gone, so there is no payment to take away; the notice only names what had
        // been registered with the receipt.
        if (!ora.RecordPresente()) {
            if (avviso)
                *avviso = QStringLiteral("la prenotazione è stata cancellata da un altro computer, con %1 registrato "
                                         "con lo scontrino.")
                              .arg(pagato);
            return;
        }
        // Compares only when the note carries a fingerprint; without one the plain removal below
        // is used.
        if (dopo.Presa() && !(ora == dopo)) {
            // What still stands as the receipt wrote it goes; the rest is named.
            const QString t = AnnullaPagamentoScontrinoDopoModifica(op, *p, n.numero);
            if (avviso)
                *avviso = t;
            return;
        }
        // The booking is still as the receipt left it, so deposit, cash movement and settled state
        // can be taken back as a whole.
        AnnullaPagamentoScontrino(op, *p);
        if (avviso) {
            // Three wordings: a balance with its amount, a settlement without a deposit (amount 0,
            // so no sum is named), and a plain deposit.
            if (p->salda && p->importo != 0)
                *avviso = QStringLiteral("il saldo di € %1 e il suo movimento di cassa sono stati rimossi e la "
                                         "prenotazione non risulta più saldata.")
                              .arg(Importo(p->importo));
            else if (p->salda)
                *avviso = QStringLiteral("la prenotazione non risulta più saldata.");
            else
                *avviso = QStringLiteral("l'acconto di € %1 e il suo movimento di cassa sono stati rimossi dalla "
                                         "prenotazione.")
                              .arg(Importo(p->importo));
        }
    };
    // The receipt stays, so nothing is changed here; this only looks for something the user should
    // be told. If the booking is as expected, the notice is left as it came.
    r.conferma = [](core::Operazione& op, const till::NotaScontrino& n, QString* avviso) {
        if (!avviso)
            return;
        const auto p = PagamentoScontrino::DaJson(n.annulla.value(QStringLiteral("pagamento")).toObject());
        // A receipt without a payment still belongs to a booking, which is then taken from the
        // note's own association.
        const int prenotazione = p && !p->Vuoto() ? p->prenotazione : n.associato;
        core::Impronta ora;
        op.Scrivi([&] { ora = ImprontaPrenotazione(op.Db(), prenotazione); });
        const QString scontrino = QStringLiteral("Attenzione, lo scontrino di € %1 emesso per la prenotazione N° %2 ")
                                      .arg(Importo(n.importo))
                                      .arg(n.numero);
        // Tested first because it outweighs the other cases: with no booking left, it makes no
        // difference whether the amount was registered.
        if (!ora.RecordPresente()) {
            *avviso = scontrino + QStringLiteral("resta registrato, ma la prenotazione è stata cancellata da un altro "
                                                 "computer: lo scontrino non è associato ad alcun pagamento.");
            return;
        }
        if (n.annulla.value(QStringLiteral("nonRegistrato")).toBool()) {
            *avviso = scontrino + QStringLiteral("non è registrato come pagamento: l'importo non risulta tra gli acconti "
                                                 "della prenotazione né nel registro di cassa. Per registrarlo aggiungere "
                                                 "l'acconto e premere \"Registra\".");
            return;
        }
        const core::Impronta dopo = core::Impronta::DaTesto(n.annulla.value(QStringLiteral("impronta")).toString());
        // A changed fingerprint does not say what was changed, so the user is asked to look at the
        // payments.
        if (p && !p->Vuoto() && dopo.Presa() && !(ora == dopo))
            *avviso = scontrino + QStringLiteral("resta registrato, ma la prenotazione è stata modificata da un altro "
                                                 "computer dopo l'emissione: controllarne i pagamenti.");
    };
    // Says in advance what keeping the receipt will mean, with the cases in the same order as in
    // the confirmation above. It returns the text, and an empty one when the note has nothing to
    // say about payments.
    r.promessa = [](core::Operazione& op, const till::NotaScontrino& n) -> QString {
        const auto p = PagamentoScontrino::DaJson(n.annulla.value(QStringLiteral("pagamento")).toObject());
        const int prenotazione = p && !p->Vuoto() ? p->prenotazione : n.associato;
        core::Impronta ora;
        op.Scrivi([&] { ora = ImprontaPrenotazione(op.Db(), prenotazione); });
        const QString descrizione = QStringLiteral("la prenotazione N° %1 del %2").arg(n.numero).arg(n.anno);
        if (!ora.RecordPresente())
            return QStringLiteral("lo scontrino resta registrato, ma ") + descrizione
                   + QStringLiteral(" è stata cancellata da un altro computer: lo scontrino non sarà associato ad alcun "
                                    "pagamento.");
        if (n.annulla.value(QStringLiteral("nonRegistrato")).toBool())
            return QStringLiteral("lo scontrino resta registrato per ") + descrizione
                   + QStringLiteral(", ma non come pagamento: l'importo non risulta tra gli acconti della prenotazione "
                                    "né nel registro di cassa.");
        // Covers receipts that neither carry a payment nor are marked as free, such as one for a
        // deposit the archive already held.
        if (!p || p->Vuoto())
            return {};
        const core::Impronta dopo = core::Impronta::DaTesto(n.annulla.value(QStringLiteral("impronta")).toString());
        const QString pagato = p->salda ? QStringLiteral("il saldo di € %1").arg(Importo(p->importo))
                                        : QStringLiteral("l'acconto di € %1").arg(Importo(p->importo));
        if (dopo.Presa() && !(ora == dopo))
            return QStringLiteral("lo scontrino resta registrato con ") + descrizione
                   + QStringLiteral(", che però un altro computer ha modificato dopo l'emissione: controllarne i "
                                    "pagamenti.");
        // A zero amount means only the settled header was stored with the receipt, so no sum or
        // cash movement is mentioned.
        if (p->importo == 0)
            return QStringLiteral("lo scontrino resta registrato con ") + descrizione + QStringLiteral(", che resta saldata.");
        // mid(3) drops the article "la " from the description, so "la prenotazione N° 7 del 2024"
        // follows "della " as "prenotazione N° 7 del 2024". Changing the start of the description
        // means changing this number as well.
        return QStringLiteral("lo scontrino resta registrato con ") + pagato + QStringLiteral(" della ")
               + descrizione.mid(3) + QStringLiteral(" e il suo movimento di cassa.");
    };
    // Checks the form of a stored note before it is used. A missing payment is allowed, as for
    // free amounts, but one that is present must be an object that DaJson can read.
    r.valida = [](const till::NotaScontrino& n) {
        const QJsonValue pagamento = n.annulla.value(QStringLiteral("pagamento"));
        if (!pagamento.isUndefined() && (!pagamento.isObject() || !PagamentoScontrino::DaJson(pagamento.toObject())))
            return false;
        // The fingerprint may also be missing; if present it must be a text of at most 4096
        // characters.
        const QJsonValue impronta = n.annulla.value(QStringLiteral("impronta"));
        return impronta.isUndefined() || (impronta.isString() && impronta.toString().size() <= 4096);
    };
    return r;
}

void PagamentiPrenotazione::dopoEmissione(const Emissione& e)
{
    // The receipt is stored when the register window kept what it stored last.
    const bool memorizzato = e.scontrino != 0 && till::ScontrinoMemorizzato == e.scontrino;
    // A receipt that was cancelled, refused or taken back leaves the booking as it was, so there
    // is nothing to report.
    if (!memorizzato)
        return;
    // The host gets the new fingerprint, so its next comparison does not take this write for a
    // change by somebody else. A settlement gives back the modified state from before it began,
    // while a deposit leaves the booking marked as modified.
    if (!e.pagamento.Vuoto() && o_.pagamentoRegistrato)
        o_.pagamentoRegistrato(e.dopo, e.saldo ? modificataPrimaDelSaldo_ : true);
    // Only queued here; the reminder comes later, so the user still has time to add the deposit.
    if (!e.registrato)
        nonRegistrati_.push_back(e.nonRegistrato);
}

// Reads the archive again for each free receipt. If one stored deposit had the same amount at
// issue and there are two now, the missing one was added and the entry is dropped; if there is
// still one, the user is warned.
void PagamentiPrenotazione::AvvisaScontriniNonRegistrati()
{
    std::vector<ScontrinoNonRegistrato> restano;
    for (const ScontrinoNonRegistrato& s : nonRegistrati_) {
        const std::vector<Voce> memorizzati = LeggiAcconti(s.prenotazione);
        // Matches on the amount alone, since date, description and type of a deposit added later
        // cannot be known in advance.
        const auto uguali = std::count_if(memorizzati.begin(), memorizzati.end(), [&](const Voce& x) {
            return std::llround(core::NumeroDaTesto(x.importo) * 100.0) == std::llround(s.importo * 100.0);
        });
        if (uguali > s.accontiUguali)
            continue;
        ui::MsgBox(QStringLiteral("Attenzione, lo scontrino di € %1 emesso per la prenotazione N° %2 non è registrato "
                                  "come pagamento: l'importo non risulta tra gli acconti della prenotazione né nel "
                                  "registro di cassa. Per registrarlo aggiungere l'acconto e premere \"Registra\".")
                       .arg(Importo(s.importo), s.numero),
                   vbExclamation | vbOKOnly);
        // An entry that was warned about stays queued, so the next call checks it again.
        restano.push_back(s);
    }
    nonRegistrati_ = std::move(restano);
}

// ---------------------------------------------------------------- the receipt history

void PagamentiPrenotazione::AggiornaScontrino_Click()
{
    auto* g = ctl<ui::FlexGrid>(QStringLiteral("GrigliaScontrino"));
    // Kept beyond the filling of the grid: the stored fingerprints protect a deletion, and the
    // list as a whole is what a new receipt is checked against.
    storico_ = LeggiStoricoScontrini(indice());
    // Hidden while it is rebuilt, so the user does not see the rows appear one by one; shown again
    // at the end.
    g->SetVisible(false);
    g->SetFixedCols(0);
    g->SetCols(6);
    // Cutting down to one row drops the earlier receipts before the new ones are added; the
    // remaining row then becomes the fixed title.
    g->SetRows(1);
    g->SetFixedRows(1);
    const QStringList titoli{QStringLiteral("Indice"), QStringLiteral("Prenotazione"), QStringLiteral("Data"),
                             QStringLiteral("Descrizione"), QStringLiteral("Importo"), QString()};
    for (int c = 0; c < 6; ++c)
        g->SetTextMatrix(0, c, titoli[c]);
    // AddItem splits the text at tabs, so the order here must match the titles above and the
    // column numbers used by the click handlers.
    for (const ScontrinoStorico& s : storico_)
        g->AddItem(QStringList{QString::number(s.indice), QString::number(s.indicePrenotazione), s.data,
                               s.descrizione, s.importo, QStringLiteral("-")}
                       .join(QLatin1Char('\t')));
    // Width 0 hides the two index columns. They still hold their values: the click and
    // double-click handlers read the receipt's index from column 0.
    const double larghezze[] = {0, 0, 900, 1000, 950, 250};
    for (int c = 0; c < 6; ++c)
        g->SetColWidth(c, larghezze[c]);
    g->SetColAlignment(4, flexAlignRightBottom);
    g->SetColAlignment(5, flexAlignCenterBottom);
    for (int r = 0; r < g->Rows(); ++r)
        g->SetCellBackColorAt(r, 5, ColoreMarcatore);
    g->SetVisible(true);
    // Called after each fill, because the number of rows decides the height of the deposits grid
    // above.
    DimensionaGrigliePagamenti_Click();
}

void PagamentiPrenotazione::DimensionaGrigliePagamenti_Click()
{
    // Empty means no rows at all: a heading row alone already keeps the deposits grid at 1410. The
    // greater height would cover the history grids, so both must be empty.
    const bool vuote = ctl<ui::FlexGrid>(QStringLiteral("GrigliaScontrino"))->Rows() == 0 &&
                       ctl<ui::FlexGrid>(QStringLiteral("GrigliaDocumentiCollegati"))->Rows() == 0;
    acconti_->C().griglia->SetHeight(vuote ? altezzaSenzaStorico_ : 1410);
}

void PagamentiPrenotazione::GrigliaScontrino_Click()
{
    auto* g = ctl<ui::FlexGrid>(QStringLiteral("GrigliaScontrino"));
    const int colonna = g->Col();
    const int riga = g->Row();
    // Puts the window colour back on columns 1 to 4 and the current column where it was. The row
    // is checked first because it may lie outside the grid.
    auto ripristina = [&] {
        if (riga >= 0 && riga < g->Rows())
            for (int c = 1; c <= 4; ++c)
                g->SetCellBackColorAt(riga, c, vbWindowBackground);
        g->SetCol(colonna);
    };
    // Only a click on the "-" in column 5 of a receipt row asks for deletion; the title, other
    // columns and an empty grid just restore the colours.
    if (g->Rows() == 0 || colonna != 5 || riga < 1 || riga >= g->Rows()) {
        ripristina();
        return;
    }
    // Marks the receipt concerned while the questions are open.
    for (int c = 1; c <= 4; ++c)
        g->SetCellBackColorAt(riga, c, 0x80FFFF);
    if (ui::MsgBox(QStringLiteral("Cancellaro dallo storico lo scontrino selezionato?"), vbQuestion | vbYesNo) != vbYes) {
        ripristina();
        return;
    }
    // A second, typed confirmation after the yes/no question. Upper-casing the answer lets "si"
    // count as "SI"; a cancelled box or any other text stops here.
    const QString risposta = ui::InputBox(QStringLiteral("Confermare scrivendo 'SI'"), QStringLiteral("Conferma cancellazione"));
    if (risposta.toUpper() != QStringLiteral("SI")) {
        ripristina();
        return;
    }
    // Compared with the receipt as the history listed it.
    const int r = NumeroIniziale(g->TextMatrix(riga, 0));
    // Stays blank if the index is not among the receipts listed.
    core::Impronta elencato;
    for (const ScontrinoStorico& s : storico_)
        if (s.indice == r)
            elencato = s.impronta;
    const core::CancellazioneRecord c = CancellaScontrinoStorico(indice(), r, elencato);
    if (!c) {
        ripristina();
        // Only a receipt changed by others gets its message here; after any other failure the row
        // is just restored.
        if (c.cambiato != core::StatoRecord::Invariato)
            ui::MsgBox(MessaggioCancellazioneScontrino(c.cambiato), vbCritical);
        return;
    }
    // Reached only after a deletion that succeeded, so the grid and storico_ lose the receipt
    // together.
    AggiornaScontrino_Click();
}

void PagamentiPrenotazione::GrigliaScontrino_DblClick()
{
    // Reopens a stored receipt in the register window as a new one with the same lines. No payment
    // is prepared, so dopoEmissione() is not called afterwards.
    auto* g = ctl<ui::FlexGrid>(QStringLiteral("GrigliaScontrino"));
    if (g->Rows() == 0)
        return;
    if (!permessoScontrino(true))
        return;
    if (ui::MsgBox(QStringLiteral("Caricare lo scontrino selezionato?"), vbQuestion | vbOKCancel) != vbOK)
        return;
    ServizioMisuratore& m = Misuratore();
    if (m.chiudiSeCaricato)
        m.chiudiSeCaricato();
    core::ModoMisuratoreFiscale = QStringLiteral("SCONTRINO");
    const int r = NumeroIniziale(g->TextMatrix(g->Row(), 0));
    // Read with the booking's index as well as the receipt's, so the row has to belong to this
    // booking; no result ends the method before a new receipt is started.
    const auto salvato = LeggiScontrinoSalvato(indice(), r);
    if (!salvato || !m.nuovoScontrino || !m.inserisci || !m.mostraModale)
        return;
    if (m.dataRegistrazione)
        m.dataRegistrazione(core::TestoData(salvato->data));
    core::ModoMisuratoreFiscale = QStringLiteral("SCONTRINO");
    m.nuovoScontrino();
    if (m.associa)
        m.associa(testo(QStringLiteral("Indice")), TipoScontrinoPrenotazione);
    // Stored lines carry their department and no VAT rate, hence the empty fourth argument.
    for (const RigaScontrinoSalvata& riga : salvato->righe)
        m.inserisci(riga.descrizione, riga.quantita, riga.prezzoUnitario, QString(), riga.reparto);
    // A copy of a stored receipt pays nothing new: its note names the booking alone.
    const auto copia = std::make_shared<Emissione>();
    annota(m, copia);
    // A copy is a new receipt too, so the same check for changes by other computers applies.
    const auto rifiuto = controllaPrimaDellaStampa(m);
    m.mostraModale();
    avvisaRifiuto(*rifiuto);
    // Lists the new copy and refreshes storico_ for the next check, also when the receipt was
    // refused because of one that was not listed.
    AggiornaScontrino_Click();
}

// ---------------------------------------------------------------- the document

void PagamentiPrenotazione::ProponiNumero()
{
    // Without a valid date the series cannot be known; the "?" shows that and leaves no number
    // from an earlier date behind.
    auto* numero = ctl<ui::TextBox>(QStringLiteral("NewNroDoc"));
    const QString data = testo(QStringLiteral("NewData"));
    if (!core::EData(data)) {
        numero->SetText(QStringLiteral("?"));
        return;
    }
    numero->SetText(core::TestoNumeroProposto(ProssimoNumero()));
}

int PagamentiPrenotazione::ProssimoNumero()
{
    const QDate data = core::DataDaTesto(testo(QStringLiteral("NewData")));
    // With no numbering service or no valid date the last number counts as 0, and so the proposal
    // is 1.
    const int ultimo =
        Documenti().ultimoNumero && data.isValid() ? Documenti().ultimoNumero(testo(QStringLiteral("NewDocumento")), data) : 0;
    // The series ends at the largest number a document holds: none left, 0.
    return ultimo >= core::LongMassimo ? 0 : std::max(ultimo, 0) + 1;
}

// Works as a switch: a second click closes the frame without creating anything. Opening it only
// proposes values; the document is written by TrasformaIn_Click().
void PagamentiPrenotazione::EmettiDocumento_Click()
{
    if (indice() == 0) {
        ui::MsgBox(QStringLiteral("Registrare la prenotazione prima di creare un documento") + CR + CR,
                   vbInformation | vbOKOnly);
        return;
    }
    auto* fd = ctl<ui::Frame>(QStringLiteral("FrameCreaDoc"));
    if (fd->Visible()) {
        fd->SetVisible(false);
        return;
    }
    // Places the frame 60 above the articles' frame: a top of 3000 gives 2940, and one of 40 is
    // held at 0. A window without that frame uses 600.
    double top = 600;
    if (auto* fa = finestra_.Controls(QStringLiteral("FArticoliPrenotati")))
        top = std::max(0.0, fa->Top() - 60);  // a frame at the window's top opens at the top
    fd->Move(30, top);
    fd->SetVisible(true);
    fd->raise();
    ctl<ui::TextBox>(QStringLiteral("NewData"))->SetText(core::TestoData(ui::Clock::Today()));
    // A settlement paid by invoice or receipt proposes that type; a payment
    // type that is no document ("Scontrino", "Altro") leaves the type shown.
    const QString tipoSaldo = testo(QStringLiteral("TipoPagamentoSaldo"));
    if (ctl<ui::OptionButton>(QStringLiteral("EmettiSaldo"))->Value() && TipiDocumento().contains(tipoSaldo))
        ctl<ui::ComboBox>(QStringLiteral("NewDocumento"))->SetText(tipoSaldo);
    // Last, because it reads both the date and the type that were just set.
    ProponiNumero();
}

void PagamentiPrenotazione::Command16_Click()
{
    ctl<ui::Frame>(QStringLiteral("FrameCreaDoc"))->SetVisible(false);
}

void PagamentiPrenotazione::TrasformaIn_Click()
{
    // Checked again although Form_Activate() hides the button that opens this frame, because the
    // rights may have changed since.
    if (!DocumentiConsentiti())
        return;
    const QString data = testo(QStringLiteral("NewData"));
    const QString numero = testo(QStringLiteral("NewNroDoc"));
    const QString tipo = testo(QStringLiteral("NewDocumento"));
    // An empty number together with a valid date and no next number means the series is used up.
    // This is tested first, so the user gets that reason and not a request for a number.
    if (numero.trimmed().isEmpty() && core::EData(data) && ProssimoNumero() == 0) {
        ui::MsgBox(documents::MessaggioSerieCompleta(tipo, core::DataDaTesto(data)) +
                       QStringLiteral(" Nessun dato è stato registrato."),
                   vbCritical | vbOKOnly);
        return;
    }
    const ControlloConversione controllo = ControllaConversione(testo(QStringLiteral("Indice")), data, numero, tipo);
    if (!controllo.ok()) {
        ui::MsgBox(controllo.messaggio, vbCritical | vbOKOnly);
        // The check can name the field at fault; it gets the focus if the window has it.
        if (!controllo.fuoco.isEmpty())
            if (auto* c = finestra_.Controls(controllo.fuoco))
                c->SetFocus();
        return;
    }
    // Taken after the checks, so the document is built from the booking as shown at this moment.
    const DatiPrenotazione dati = Dati();
    DocumentoDaCreare doc;
    doc.tipoDoc = tipo;
    doc.dataDoc = core::DataDaTesto(data);
    doc.nroDoc = NumeroIniziale(numero);
    doc.indicePrenotazione = indice();
    doc.numeroPrenotazione = NumeroIniziale(dati.numeroPrenotazione);
    doc.dataPrenotazione = core::DataDaTesto(dati.dataPrenotazione);
    doc.intestatario = dati.intestatario;
    doc.pagato = core::ProponiPagatoInFatturaRicevuta;
    if (o_.mostraRighe)
        o_.mostraRighe(false);
    // As for a receipt, the host is told before and after the rows are composed, and the two calls
    // must stay paired.
    doc.descrizioni =
        RigheDescrizioneDocumento(dati, ctl<ui::CheckBox>(QStringLiteral("RiportaDettaglioAcconti"))->Value() == vbChecked);
    if (o_.mostraRighe)
        o_.mostraRighe(true);
    // Only the two option buttons tell balance from deposit here: anything other than SALDO gives
    // a deposit line.
    doc.voce = ctl<ui::OptionButton>(QStringLiteral("EmettiSaldo"))->Value() ? QStringLiteral("Saldo")
                                                                          : QStringLiteral("Acconto");
    doc.prezzo = core::NumeroDaTesto(testo(QStringLiteral("ImportoRicevutaDaEmettere")));
    doc.iva = core::IvaSpiaggia;
    // The frame stays open with its values when the document was not created, so the user can
    // correct them and try again.
    if (ScriviDocumentoDaPrenotazione(doc) != EsitoDocumento::Creato)
        return;
    // Hands over date and number as text, the form Documenti().apri takes as well.
    if (Documenti().consegna)
        Documenti().consegna(tipo, core::TestoData(doc.dataDoc), QString::number(doc.nroDoc));
    ctl<ui::Frame>(QStringLiteral("FrameCreaDoc"))->SetVisible(false);
    // Lets pending events run, so the closed frame disappears from the screen before the
    // one-second wait and the new reading of the list.
    ui::DoEvents();
    core::Attendi(1.0);
    AggiornaDocumentiCollegati_Click();
}

void PagamentiPrenotazione::AggiornaDocumentiCollegati_Click()
{
    auto* g = ctl<ui::FlexGrid>(QStringLiteral("GrigliaDocumentiCollegati"));
    // No rows at all, not even the heading, for a booking number 0 or a date
    // that is none. A booking not stored yet has no documents: its proposed
    // number and date may still be those another document refers to.
    auto documenti = LeggiDocumentiCollegati(testo(QStringLiteral("NumeroPrenotazione")),
                                             testo(QStringLiteral("DataPrenotazione")));
    // No value and an empty list are different: the first leaves the grid with no rows at all, the
    // second with just its heading.
    if (documenti && indice() == 0)
        documenti->clear();
    g->SetFixedCols(0);
    g->SetCols(4);
    if (!documenti) {
        // The heading row of an earlier fill is a fixed row, which the row
        // count never goes below: released first.
        g->SetFixedRows(0);
        g->SetRows(0);
    } else {
        // Rows first, then the fixed row: this drops the earlier documents and keeps one row to be
        // the heading.
        g->SetRows(1);
        g->SetFixedRows(1);
        const QStringList titoli{QStringLiteral("TipoDoc"), QStringLiteral("DataDoc"), QStringLiteral("NroDoc"),
                                 QStringLiteral("Totale")};
        for (int c = 0; c < 4; ++c)
            g->SetTextMatrix(0, c, titoli[c]);
        // The column order type, date, number, total is what GrigliaDocumentiCollegati_DblClick()
        // relies on when it reads a row back.
        for (const DocumentoCollegato& d : *documenti)
            g->AddItem(QStringList{d.tipo, d.data, d.numero, d.totale}.join(QLatin1Char('\t')));
        const double larghezze[] = {1400, 950, 600, 1000};
        for (int c = 0; c < 4; ++c)
            g->SetColWidth(c, larghezze[c]);
        g->SetColAlignment(2, flexAlignGeneral);
        g->SetColAlignment(3, flexAlignGeneral);
    }
    // Runs in both cases, since this grid having no rows is half of the condition for the taller
    // deposits grid.
    DimensionaGrigliePagamenti_Click();
}

void PagamentiPrenotazione::GrigliaDocumentiCollegati_DblClick()
{
    auto* g = ctl<ui::FlexGrid>(QStringLiteral("GrigliaDocumentiCollegati"));
    // A grid without rows or a current row outside it has nothing to open.
    if (g->Rows() == 0 || g->Row() < 0 || g->Row() >= g->Rows())
        return;
    DocumentoCollegato d;
    d.tipo = g->TextMatrix(g->Row(), 0);
    d.data = g->TextMatrix(g->Row(), 1);
    d.numero = g->TextMatrix(g->Row(), 2);
    // This also turns away the heading row, whose date cell reads "DataDoc" and so is not a date.
    if (d.tipo.isEmpty() || !core::EData(d.data) || NumeroIniziale(d.numero) == 0)
        return;
    if (ui::MsgBox(DomandaCaricaDocumento(d), vbQuestion | vbOKCancel) != vbOK)
        return;
    if (Documenti().apri)
        Documenti().apri(d.tipo, d.data, d.numero);
}

// ---------------------------------------------------------------- prints

void PagamentiPrenotazione::Command19_Click()
{
    // Prints use the booking as shown, so with unsaved changes the host is asked first and can
    // stop the print. If either hook is missing, printing goes ahead.
    if (o_.prenotazioneModificata && o_.prenotazioneModificata() && o_.verificaModificato &&
        !o_.verificaModificato())
        return;
    const QString tipo = testo(QStringLiteral("TipoStampa"));
    // Both types share one method, which reads the type again to choose the rows. Any text that is
    // none of the four types prints nothing.
    if (tipo == TipoStampaPrenotazione || tipo == TipoStampaSenzaPrezzi)
        StampaPrenotazione();
    if (tipo == TipoStampaPos)
        StampaPrenotazionePos();
    if (tipo == TipoStampaContratto) {
        // A contract needs a positive total; the other prints have no such condition.
        if (core::NumeroDaTesto(testo(QStringLiteral("Totale"))) > 0)
            StampaContratto();
        else
            ui::MsgBox(QStringLiteral("Attenzione! Operazione non possibile.") + CR +
                           QStringLiteral("Il totale della prenotazione deve essere positivo."),
                       vbExclamation | vbOKOnly);
    }
}

// The single way to the report engine. Returns whether the report succeeded, which decides if the
// callers write their log line.
bool PagamentiPrenotazione::stampa(const report::ReportRequest& richiesta, const std::vector<RigaStampa2>* righe,
                                   int indiceRif)
{
    // Kept before the report runs, so the last request can be looked at even when it failed.
    ultimaRichiesta_ = richiesta;
    report::Fill fill;
    // The callback keeps a pointer to the caller's rows and not a copy, so they must live until
    // runReport returns, as the callers' local vectors do. Without rows, as for the contract, the
    // fill stays empty.
    if (righe)
        fill = [righe, indiceRif](db::Database& db) { ScriviStampa2(db, indiceRif, *righe); };
    return report::runReport(richiesta, fill).ok;
}

namespace {

// Puts the booking's keys and the program's print settings into one value, so the functions that
// build the requests receive them as arguments. The printer is not set here: each caller adds it
// after ScegliStampante.
ContestoStampa Contesto(const PagamentiPrenotazione& p, const DatiPrenotazione& d, const QString& tipo, bool pdf)
{
    ContestoStampa c;
    c.tipoStampa = tipo;
    c.indice = NumeroIniziale(d.indice);
    c.numeroPrenotazione = d.numeroPrenotazione;
    c.dataPrenotazione = d.dataPrenotazione;
    c.percorsoDatabase = core::FileArchivio(core::PercorsoDatabase);
    c.abilitaPdf = pdf;
    c.giornalieroVeloce = core::GiornalieroVeloceInCorso;
    c.posSenzaAnteprima = core::StampaPosSenzaAnteprima;
    c.dimensionePos = core::DimensionePos;
    c.contrattoA4 = core::UtilizzaContrattoA4;
    c.contrattoA5 = core::UtilizzaContrattoA5;
    c.conSpese = !d.spese.empty();
    (void)p;
    return c;
}

}  // namespace

void PagamentiPrenotazione::StampaPrenotazione()
{
    const DatiPrenotazione d = Dati();
    const QString tipo = testo(QStringLiteral("TipoStampa"));
    const bool pdf = ctl<ui::CheckBox>(QStringLiteral("AbilitaStampaPdf"))->Value() == vbChecked;
    // The last argument tells POS prints from the others: false here and for the contract, true in
    // StampaPrenotazionePos().
    const SceltaStampante s = ScegliStampante(pdf, pdfAssente_, false);
    // The choice can end in an offer to install the PDF program instead of a printer; the print
    // then stops here, before any row is written.
    if (s.offriPdf) {
        MessaggioScaricarePdfCreator();
        return;
    }
    ContestoStampa c = Contesto(*this, d, tipo, pdf);
    c.stampante = s.stampante;
    const auto righe = RigheStampaPrenotazione(d, tipo);
    // The log line comes after a successful print only, so the user log does not list prints that
    // failed.
    if (!stampa(RichiestaStampaPrenotazione(c), &righe, c.indice))
        return;
    core::ScriviLogUtente(LogStampaPrenotazione(d.numeroPrenotazione, d.dataPrenotazione));
}

void PagamentiPrenotazione::StampaPrenotazionePos()
{
    // Checked before the snapshot and the choice of printer, since without a POS printer neither
    // is of use.
    if (!core::StampantePosConfigurata) {
        ui::MsgBox(QStringLiteral("Attenzione nessuna stampante pos configurata, impossibile stampare!"),
                   vbCritical | vbOKOnly);
        return;
    }
    const DatiPrenotazione d = Dati();
    const bool pdf = ctl<ui::CheckBox>(QStringLiteral("AbilitaStampaPdf"))->Value() == vbChecked;
    const SceltaStampante s = ScegliStampante(pdf, pdfAssente_, true);
    if (s.offriPdf) {
        MessaggioScaricarePdfCreator();
        return;
    }
    ContestoStampa c = Contesto(*this, d, TipoStampaPos, pdf);
    c.stampante = s.stampante;
    // The POS rows are also built from the paper size, so the same setting is used here and in the
    // context above.
    const auto righe = RigheStampaPos(d, core::DimensionePos);
    if (!stampa(RichiestaStampaPos(c), &righe, c.indice))
        return;
    core::ScriviLogUtente(LogStampaPrenotazione(d.numeroPrenotazione, d.dataPrenotazione));
}

void PagamentiPrenotazione::StampaContratto()
{
    const DatiPrenotazione d = Dati();
    const bool pdf = ctl<ui::CheckBox>(QStringLiteral("AbilitaStampaPdf"))->Value() == vbChecked;
    const SceltaStampante s = ScegliStampante(pdf, pdfAssente_, false);
    if (s.offriPdf) {
        MessaggioScaricarePdfCreator();
        return;
    }
    ContestoStampa c = Contesto(*this, d, TipoStampaContratto, pdf);
    c.stampante = s.stampante;
    // The box for printing notes is not created by crea(); where the window has none, the context
    // keeps its default.
    if (auto* n = ctl<ui::CheckBox>(QStringLiteral("StampaNote")))
        c.stampaNote = n->Value() == vbChecked;
    // No rows are passed, so this report runs without a fill step.
    if (!stampa(RichiestaContratto(c), nullptr, c.indice))
        return;
    core::ScriviLogUtente(LogStampaContratto(d.numeroPrenotazione, d.dataPrenotazione));
}

void PagamentiPrenotazione::MessaggioScaricarePdfCreator()
{
    // The runs of 29 and 25 spaces push the shorter lines towards the middle of the message box.
    const QString testo = QStringLiteral("Per creare file PDF e/o inviare i documenti tramite EMAIL bisogna installare PDFCreator") +
                          CR + CR + QString(29, QLatin1Char(' ')) + QStringLiteral("Scaricare ed installare PDFCreator?") +
                          CR + CR + QString(25, QLatin1Char(' ')) +
                          QStringLiteral("(è necessario essere collegati ad internet)");
    // The second button, No, is the default, so pressing Enter by habit does not open the browser.
    if (ui::MsgBox(testo, vbInformation | vbYesNo | vbDefaultButton2) == vbYes)
        sys::OpenWebAddress(PaginaScaricamentoPdf());
}

}  // namespace booking::payments
