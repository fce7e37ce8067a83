// The payments side of the booking window: the window's hooks, handed to the
// payments concern (Pagamenti.h), which builds the controls the window did
// not lay out inside its frames and wires every handler.
#include "booking/payments/PartePagamenti.h"

#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/ScritturaPrenotazione.h"
#include "core/Errori.h"
#include "booking/rows/ParteRighe.h"
#include "core/Numeri.h"
#include "core/Variabili.h"
#include "documents/model/Consegna.h"
#include "documents/model/Numerazione.h"
#include "till/Scontrino.h"

namespace booking::payments {

using namespace ui;

namespace {

const QString kArial = QStringLiteral("Arial");
QString S(const char* s) { return QString::fromUtf8(s); }

// The register window and the document window, as the booking's receipt and
// conversion use them.
void CollegaServizi()
{
    // One receipt serves the whole process. The hooks below are stored in the Misuratore() service
    // and go on being called after this function returns, so they work on this static object and
    // fill it piece by piece.
    static std::shared_ptr<till::DatiScontrino> scontrino = std::make_shared<till::DatiScontrino>();
    ServizioMisuratore& m = Misuratore();
    // mostraModale stands for the whole group: once it is set, by an earlier booking window or by
    // other code, none of the hooks is replaced. A new hook belongs inside this block.
    if (!m.mostraModale) {
        // Closing the register window drops the whole receipt (a fresh window
        // opens on today's date); a new receipt only empties its lines, so a
        // date written before it (a stored receipt reloaded) stays.
        m.chiudiSeCaricato = [] { *scontrino = till::DatiScontrino(); };
        m.nuovoScontrino = [] { scontrino->Righe.clear(); };
        m.associa = [](const QString& indice, const QString& tipo) {
            scontrino->IndiceAssociato = indice;
            scontrino->TipoScontrino = tipo;
        };
        // The order of the tests decides the kind of line. A filled rep wins over everything; then
        // empty quantity and price make a text line; only then is the rate looked at, because a
        // text line has no rate either and would otherwise end up as Ricaricata. For example
        // "Saldo", "1", "200", "22" with no rep becomes a Vendita, while a row of dashes with the
        // rest empty becomes a Testo.
        m.inserisci = [](const QString& d, const QString& q, const QString& p, const QString& iva, const QString& rep) {
            if (!rep.isEmpty())
                scontrino->Righe.push_back(till::RigaScontrino::Ricaricata(d, q, p, rep));
            else if (q.isEmpty() && p.isEmpty())
                scontrino->Righe.push_back(till::RigaScontrino::Testo(d));
            else if (iva.isEmpty())
                scontrino->Righe.push_back(till::RigaScontrino::Ricaricata(d, q, p, rep));
            else
                scontrino->Righe.push_back(till::RigaScontrino::Vendita(d, q, p, iva));
        };
        m.intestazione = [](const QString& cf, const QString& descrizione) {
            scontrino->RigaCFPIva = cf;
            scontrino->DescrizionePerScontrino = descrizione;
        };
        m.dataRegistrazione = [](const QString& data) { scontrino->DataRegistrazioneScontrino = data; };
        // Hands over whatever the other hooks have put into the receipt so far, so lines, header,
        // association and callbacks must be set before this call.
        m.mostraModale = [] { till::EmettiScontrino(*scontrino); };
        // nuovoScontrino empties only the lines, so this callback and the two after it stay in the
        // receipt until they are set again or chiudiSeCaricato replaces the whole object.
        m.controllo = [](std::function<bool(core::Operazione&)> c) { scontrino->Controllo = std::move(c); };
        m.memorizzato = [](std::function<void(core::Operazione&, int)> c) { scontrino->Memorizzato = std::move(c); };
        m.annota = [](std::function<void(core::Operazione&, till::NotaScontrino&)> c) {
            scontrino->Annota = std::move(c);
        };
    }
    ServizioDocumenti& d = Documenti();
    // Same rule as above, with consegna standing for the three document hooks. consegna and apri
    // open the same window and differ only in the last argument, true for consegna and false for
    // apri.
    if (!d.consegna) {
        d.ultimoNumero = [](const QString& tipo, const QDate& data) { return documents::DammiUltimoNumeroDoc(tipo, data); };
        d.consegna = [](const QString& tipo, const QString& data, const QString& numero) {
            documents::MostraDocumento(tipo, data, numero, true);
        };
        d.apri = [](const QString& tipo, const QString& data, const QString& numero) {
            documents::MostraDocumento(tipo, data, numero, false);
        };
    }
}

}  // namespace

// The order matters: the window's own controls and the hooks in o come first, then p_ is built
// from them, and only then are the member pointers filled, since several of them are read from the
// grids that p_ holds. A pointer used before its assignment below would be uninitialised.
PartePagamenti::PartePagamenti(F_PrenotazioneSpiaggia& finestra) : w(finestra)
{
    CollegaServizi();
    // The controls the window reaches by name: the hidden "Acconti" button and the notes box.
    Command6 = w.AddButton(S("Command6"), {0, 0, 100, 100}, S("Acconti"), {.in = w.Frame2});
    Command6->SetVisible(false);
    StampaNote = w.AddCheckBox(S("StampaNote"), {90, 645, 2295, 225}, S("Stampa Note su Contratto"),
                               {.in = w.Frame1, .font = kArial, .size = 7, .bold = true});
    StampaNote->Click = [this] {
        StampaNoteRicordata.ScriviNumerica(StampaNote->Value() == vbChecked ? 1 : 0);
    };

    OspitePagamenti o;
    // Gives the places counted from 1, as ArticoliPrenotati is: element 0 stays empty, which is
    // why the array has one element more than MassimoPosti. The min keeps a booking with more
    // places from writing past the end; the places beyond the limit are left out.
    o.posti = [this] {
        std::array<PostoPrenotato, MassimoPosti + 1> a{};
        for (int i = 1; i <= std::min(w.ArticoliPrenotati.Conta(), MassimoPosti); ++i) {
            const booking::PostoPrenotato& p = w.ArticoliPrenotati[i];
            a[static_cast<size_t>(i)] = {p.CodiceArticolo, p.Descrizione, p.Numero, p.Dal, p.Al};
        }
        return a;
    };
    // The rows part is a separate object that may not be there, so without it the request does
    // nothing.
    o.calcolaTotale = [this] {
        if (w.Righe)
            w.Righe->CalcolaTotale_Click();
    };
    o.verificaModificato = [this] { return w.VerificaModificato(); };
    o.prenotazioneModificata = [this] { return w.PrenotazioneModificata; };
    o.segnaModificata = [this] { w.PrenotazioneModificata = true; };
    o.messaggioBloccoSaldati = [this] { w.MessaggioBloccoSaldati(); };
    o.mostraRighe = [this](bool v) { w.Frame9->SetVisible(v); };
    o.descrizioneProposta = [this] { return w.TipoPagamentoProposto; };
    o.ricordaDescrizione = [this](const QString& t) { w.TipoPagamentoProposto = t; };
    // Tells whether the stored booking is still the one this window loaded. With no index, with a
    // fingerprint taken for another booking or with none taken, there is nothing to compare and
    // the answer is Invariato. Otherwise the fingerprint is computed again through the caller's
    // operation and compared: a difference means Modificato if the record is still there,
    // Cancellato if it is gone.
    o.confrontaCaricata = [this](core::Operazione& op) {
        const int indice = w.IndiceNumerico();
        if (indice == 0 || indice != w.IndiceImpronta || !w.ImprontaCaricata.Presa())
            return core::StatoRecord::Invariato;
        core::Impronta ora;
        op.Scrivi([&] { ora = booking::ImprontaPrenotazione(op.Db(), indice); });
        if (ora == w.ImprontaCaricata)
            return core::StatoRecord::Invariato;
        return ora.RecordPresente() ? core::StatoRecord::Modificato : core::StatoRecord::Cancellato;
    };
    // After a payment is written, the new fingerprint becomes the window's reference; without this
    // the next confrontaCaricata would take the window's own write for someone else's change. The
    // index is set with it because confrontaCaricata ignores a fingerprint whose index is not the
    // current one. The caller decides whether the booking still counts as modified.
    o.pagamentoRegistrato = [this](const core::Impronta& impronta, bool restaModificata) {
        w.IndiceImpronta = w.IndiceNumerico();
        w.ImprontaCaricata = impronta;
        w.PrenotazioneModificata = restaModificata;
    };
    p_ = std::make_unique<PagamentiPrenotazione>(w, o);

    // From here on the members are only shortcuts to existing controls. Those of the deposits and
    // expenses grids come from p_, the others are looked up by name, so each string must match the
    // name the control was created with.
    LabelAcconti = w.Ctl<Label>(S("LabelSommeRicevute"));
    GrigliaAcconto = p_->Acconti().C().griglia;
    IndiceRigaAcconto = p_->Acconti().C().indiceRiga;
    LabelScontrini = w.Ctl<Label>(S("LabelStoricoScontrini"));
    GrigliaScontrino = w.Ctl<FlexGrid>(S("GrigliaScontrino"));
    LabelDocumenti = w.Ctl<Label>(S("LabelStoricoDocumenti"));
    GrigliaDocumentiCollegati = w.Ctl<FlexGrid>(S("GrigliaDocumentiCollegati"));
    const GrigliaVoci::Controlli& s = p_->Spese().C();
    DataSpesa = s.data;
    DescrizioneSpesa = s.descrizioneTesto;
    ImportoSpesa = s.importo;
    RegistraSpesa = s.registra;
    C_GrigliaSpese = s.pulisci;
    GrigliaSpesa = s.griglia;
    IndiceRigaSpesa = s.indiceRiga;
    CancellaSpesa = w.Ctl<CommandButton>(S("CancellaSpesa"));
    SaldaPrenotazione = w.Ctl<CommandButton>(S("SaldaPrenotazione"));
    SaldaConScontirno = w.Ctl<CommandButton>(S("SaldaConScontirno"));
    CSaldato = w.Ctl<CommandButton>(S("CSaldato"));
    Label31 = w.Ctl<Label>(S("Label31"));
    EmettiSaldo = w.Ctl<OptionButton>(S("EmettiSaldo"));
    EmettiAcconto = w.Ctl<OptionButton>(S("EmettiAcconto"));
    ImportoRicevutaDaEmettere = w.Ctl<TextBox>(S("ImportoRicevutaDaEmettere"));
    EmettiScontrino = w.Ctl<CommandButton>(S("EmettiScontrino"));
    EmettiDocumento = w.Ctl<CommandButton>(S("EmettiDocumento"));
    AnnullaScontrinoDoc = w.Ctl<CommandButton>(S("AnnullaScontrinoDoc"));
    TipoStampa = w.Ctl<ComboBox>(S("TipoStampa"));
    Command19 = w.Ctl<CommandButton>(S("Command19"));
    Command17 = w.Ctl<CommandButton>(S("Command17"));
}

PartePagamenti::~PartePagamenti() = default;

void PartePagamenti::ColoraSaldato()
{
    // The first call comes from the window's load, before any booking.
    if (!caricata_) {
        // Raised before Form_Load, so that a ColoraSaldato reached from inside the load would
        // colour the window instead of loading a second time.
        caricata_ = true;
        p_->Form_Load();
        return;
    }
    p_->ColoraSaldato();
}

// Builds a new list from the grid's working copy, so changing the result does not touch the grid.
// The braces fill the record by position: the order of the values must follow the order of its
// fields.
std::vector<AccontoPrenotazione> PartePagamenti::RigheAcconti() const
{
    std::vector<AccontoPrenotazione> out;
    for (const Voce& v : p_->Acconti().Voci())
        out.push_back({v.data, v.descrizione, v.importo, v.tipoPagamento});
    return out;
}

void PartePagamenti::ImpostaRigheAcconti(const std::vector<AccontoPrenotazione>& righe)
{
    std::vector<Voce> voci;
    for (const AccontoPrenotazione& a : righe)
        voci.push_back({a.Data, a.Descrizione, a.Importo, a.TipoPagamento});
    p_->Acconti().Carica(voci);
}

// Expenses and deposits share the type Voce, but an expense has no payment type, so that field is
// dropped here and filled with an empty string in ImpostaRigheSpese.
std::vector<SpesaAggiuntiva> PartePagamenti::RigheSpese() const
{
    std::vector<SpesaAggiuntiva> out;
    for (const Voce& v : p_->Spese().Voci())
        out.push_back({v.data, v.descrizione, v.importo});
    return out;
}

void PartePagamenti::ImpostaRigheSpese(const std::vector<SpesaAggiuntiva>& righe)
{
    std::vector<Voce> voci;
    for (const SpesaAggiuntiva& a : righe)
        voci.push_back({a.Data, a.Descrizione, a.Importo, QString()});
    p_->Spese().Carica(voci);
}

// The index is read at each call, so the refresh follows the booking the window holds at that
// moment.
void PartePagamenti::AggiornaAcconto_Click()
{
    p_->Acconti().Aggiorna(w.IndiceNumerico());
}

void PartePagamenti::AggiornaSpese_Click()
{
    p_->Spese().Aggiorna(w.IndiceNumerico());
}

void PartePagamenti::AggiornaScontrino_Click()
{
    p_->AggiornaScontrino_Click();
}

void PartePagamenti::AggiornaDocumentiCollegati_Click()
{
    p_->AggiornaDocumentiCollegati_Click();
}

void PartePagamenti::AnnullaScontrinoDoc_Click()
{
    p_->AnnullaScontrinoDoc_Click();
}

void PartePagamenti::CalcolaAcconto()
{
    p_->CalcolaAcconto();
}

void PartePagamenti::Command19_Click()
{
    p_->Command19_Click();
}

// Replaces both lists of the record with what the grids hold now and leaves its other fields as
// they are, so the caller fills those itself.
void PartePagamenti::CompilaRecord(Prenotazione& p) const
{
    p.Spese = RigheSpese();
    p.Acconti = RigheAcconti();
}

}  // namespace booking::payments
