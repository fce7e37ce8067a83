// The payments side of the booking window: its controls and the operations
// the record side calls (grids loading, settled display, the record hand-over).
#include "booking/payments/PartePagamenti.h"

#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/rows/ParteRighe.h"
#include "core/Errori.h"
#include "core/Numeri.h"

namespace booking::payments {

using namespace ui;

namespace {
const QString kArial = QStringLiteral("Arial");
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

PartePagamenti::PartePagamenti(F_PrenotazioneSpiaggia& finestra) : w(finestra)
{
    // ---- Frame2: deposits, receipts, linked documents -------------------------------------
    Frame* f2 = w.Frame2;
    const Look tit{.in = f2, .font = kArial, .size = 8, .bold = true, .back = 0x404040, .fore = 0xFFFFFF};
    LabelAcconti = w.AddLabel(S("LabelAcconti"), {60, 150, 4755, 225}, S(" ACCONTI"), tit);
    Command6 = w.AddButton(S("Command6"), {4860, 120, 1080, 285}, S("Acconti"),
                           {.in = f2, .font = kArial, .size = 8, .bold = true});
    GrigliaAcconto = w.AddFlexGrid(S("GrigliaAcconto"), {60, 420, 5880, 1500}, 1, 5,
                                   {.in = f2, .font = kArial, .size = 8});
    GrigliaAcconto->SetFixedCols(0);
    LabelScontrini = w.AddLabel(S("LabelScontrini"), {60, 1980, 5880, 225}, S(" SCONTRINI EMESSI"), tit);
    GrigliaScontrino = w.AddFlexGrid(S("GrigliaScontrino"), {60, 2220, 5880, 1155}, 1, 5,
                                     {.in = f2, .font = kArial, .size = 8});
    GrigliaScontrino->SetFixedCols(0);
    LabelDocumenti = w.AddLabel(S("LabelDocumenti"), {60, 3420, 5880, 225}, S(" DOCUMENTI COLLEGATI"), tit);
    GrigliaDocumentiCollegati = w.AddFlexGrid(S("GrigliaDocumentiCollegati"), {60, 3660, 5880, 1095}, 1, 5,
                                              {.in = f2, .font = kArial, .size = 8});
    GrigliaDocumentiCollegati->SetFixedCols(0);
    IndiceRigaAcconto = w.AddTextBox(S("IndiceRigaAcconto"), {0, 0, 100, 100}, S("IndiceAcconto"),
                                     {.in = f2, .visible = false});

    // ---- expenses: second tab of SSTabSpese ----------------------------------------------------
    QWidget* p1 = w.SSTabSpese->Page(1);
    const Look ed{.in = p1, .font = kArial, .size = 8};
    DataSpesa = w.AddTextBox(S("DataSpesa"), {60, 480, 1035, 285}, QString(), ed);
    DescrizioneSpesa = w.AddTextBox(S("DescrizioneSpesa"), {1140, 480, 2295, 285}, QString(), ed);
    ImportoSpesa = w.AddTextBox(S("ImportoSpesa"), {3480, 480, 915, 285}, QString(),
                                {.in = p1, .font = kArial, .size = 8, .align = vbRightJustify});
    RegistraSpesa = w.AddButton(S("RegistraSpesa"), {4440, 480, 420, 285}, S("»"),
                                {.in = p1, .font = kArial, .size = 9, .bold = true});
    C_GrigliaSpese = w.AddButton(S("C_GrigliaSpese"), {4890, 480, 420, 285}, S("C"),
                                 {.in = p1, .font = kArial, .size = 8, .bold = true, .back = 0xC0C0FF});
    CancellaSpesa = w.AddButton(S("CancellaSpesa"), {4440, 2040, 870, 285}, S("Elimina"),
                                {.in = p1, .font = kArial, .size = 8, .bold = true});
    GrigliaSpesa = w.AddFlexGrid(S("GrigliaSpesa"), {60, 840, 5250, 1170}, 1, 4, {.in = p1, .font = kArial, .size = 8});
    GrigliaSpesa->SetFixedCols(0);
    IndiceRigaSpesa = w.AddTextBox(S("IndiceRigaSpesa"), {0, 0, 100, 100}, S("IndiceSpesa"),
                                   {.in = p1, .visible = false});

    // ---- Frame3: settlement -------------------------------------------------------------------
    Frame* f3 = w.Frame3;
    CSaldato = w.AddButton(S("CSaldato"), {3000, 150, 240, 315}, S("C"),
                           {.in = f3, .font = kArial, .size = 8, .bold = true});
    SaldaPrenotazione = w.AddButton(S("SaldaPrenotazione"), {120, 1230, 3060, 315}, S("SALDA  PRENOTAZIONE ..."),
                                    {.in = f3, .font = kArial, .size = 8, .bold = true});
    SaldaConScontirno = w.AddButton(S("SaldaConScontirno"), {120, 1590, 3060, 315},
                                    S("SALDA ED EMETTI SCONTRINO ..."),
                                    {.in = f3, .font = kArial, .size = 8, .bold = true});

    // ---- Frame4: receipt and document panel (under its cover) -----------------------------------
    Frame* f4 = w.Frame4;
    Label31 = w.AddLabel(S("Label31"), {60, 180, 4215, 225}, S("Importo Documento / Scontrino da emettere ..."),
                         {.in = f4, .font = kArial, .size = 8, .bold = true});
    EmettiSaldo = w.AddOptionButton(S("EmettiSaldo"), {120, 480, 1215, 255}, S("SALDO"),
                                    {.in = f4, .font = kArial, .size = 8, .bold = true});
    EmettiAcconto = w.AddOptionButton(S("EmettiAcconto"), {1440, 480, 1215, 255}, S("ACCONTO"),
                                      {.in = f4, .font = kArial, .size = 8, .bold = true});
    ImportoRicevutaDaEmettere = w.AddTextBox(S("ImportoRicevutaDaEmettere"), {2760, 450, 1455, 315}, QString(),
                                             {.in = f4, .font = kArial, .size = 9, .bold = true,
                                              .align = vbRightJustify, .enabled = false});
    EmettiScontrino = w.AddButton(S("EmettiScontrino"), {120, 960, 1995, 555}, S("Emetti Scontrino..."),
                                  {.in = f4, .font = kArial, .size = 8, .bold = true, .enabled = false});
    EmettiDocumento = w.AddButton(S("EmettiDocumento"), {2220, 960, 1995, 555}, S("Crea Documento..."),
                                  {.in = f4, .font = kArial, .size = 8, .bold = true, .enabled = false});
    AnnullaScontrinoDoc = w.AddButton(S("AnnullaScontrinoDoc"), {120, 1620, 4095, 375}, S("ANNULLA"),
                                      {.in = f4, .font = kArial, .size = 8, .bold = true, .enabled = false});
    w.NascondiMostraCreaDocSco->ZOrder(0);

    // ---- Frame1: prints ------------------------------------------------------------------------
    Frame* f1 = w.Frame1;
    TipoStampa = w.AddComboBox(S("TipoStampa"), {120, 180, 2295, 315}, QString(),
                               {.in = f1, .font = kArial, .size = 8, .style = vbComboDropdownList});
    for (const char* t : {"Prenotazione", "Ricevuta POS", "Contratto"})
        TipoStampa->AddItem(S(t));
    Command17 = w.AddButton(S("Command17"), {2460, 180, 435, 315}, S("S"),
                            {.in = f1, .font = kArial, .size = 8, .bold = true});
    Command19 = w.AddButton(S("Command19"), {120, 540, 1335, 375}, S("Stampa"),
                            {.in = f1, .font = kArial, .size = 8, .bold = true});
    StampaNote = w.AddCheckBox(S("StampaNote"), {1500, 540, 1455, 555}, S("Stampa Note su Contratto"),
                               {.in = f1, .font = kArial, .size = 7, .bold = true, .wordWrap = true});

    Command19->Click = [this] { Command19_Click(); };
}

PartePagamenti::~PartePagamenti() = default;

void PartePagamenti::ColoraSaldato() {}

std::vector<AccontoPrenotazione> PartePagamenti::RigheAcconti() const
{
    std::vector<AccontoPrenotazione> out;
    for (int r = 1; r < GrigliaAcconto->Rows(); ++r)
        out.push_back({GrigliaAcconto->TextMatrix(r, 0), GrigliaAcconto->TextMatrix(r, 1),
                       GrigliaAcconto->TextMatrix(r, 2), GrigliaAcconto->TextMatrix(r, 3)});
    return out;
}

void PartePagamenti::ImpostaRigheAcconti(const std::vector<AccontoPrenotazione>& righe)
{
    GrigliaAcconto->SetRows(static_cast<int>(righe.size()) + 1);
    for (size_t i = 0; i < righe.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        GrigliaAcconto->SetTextMatrix(r, 0, righe[i].Data);
        GrigliaAcconto->SetTextMatrix(r, 1, righe[i].Descrizione);
        GrigliaAcconto->SetTextMatrix(r, 2, righe[i].Importo);
        GrigliaAcconto->SetTextMatrix(r, 3, righe[i].TipoPagamento);
        GrigliaAcconto->SetTextMatrix(r, 4, S("-"));
    }
}

std::vector<SpesaAggiuntiva> PartePagamenti::RigheSpese() const
{
    std::vector<SpesaAggiuntiva> out;
    for (int r = 1; r < GrigliaSpesa->Rows(); ++r)
        out.push_back({GrigliaSpesa->TextMatrix(r, 0), GrigliaSpesa->TextMatrix(r, 1), GrigliaSpesa->TextMatrix(r, 2)});
    return out;
}

void PartePagamenti::ImpostaRigheSpese(const std::vector<SpesaAggiuntiva>& righe)
{
    GrigliaSpesa->SetRows(static_cast<int>(righe.size()) + 1);
    for (size_t i = 0; i < righe.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        GrigliaSpesa->SetTextMatrix(r, 0, righe[i].Data);
        GrigliaSpesa->SetTextMatrix(r, 1, righe[i].Descrizione);
        GrigliaSpesa->SetTextMatrix(r, 2, righe[i].Importo);
        GrigliaSpesa->SetTextMatrix(r, 3, S("-"));
    }
}

void PartePagamenti::AggiornaAcconto_Click()
{
    std::vector<AccontoPrenotazione> righe;
    if (w.IndiceNumerico() != 0) {
        core::Archivio a = core::Archivio::Apri();
        righe = LeggiAcconti(*a, w.IndiceNumerico());
        a.Chiudi();
    }
    ImpostaRigheAcconti(righe);
}

void PartePagamenti::AggiornaSpese_Click()
{
    std::vector<SpesaAggiuntiva> righe;
    if (w.IndiceNumerico() != 0) {
        core::Archivio a = core::Archivio::Apri();
        righe = LeggiSpese(*a, w.IndiceNumerico());
        a.Chiudi();
    }
    ImpostaRigheSpese(righe);
}

void PartePagamenti::AggiornaScontrino_Click() {}

void PartePagamenti::AggiornaDocumentiCollegati_Click() {}

void PartePagamenti::AnnullaScontrinoDoc_Click() {}

void PartePagamenti::CalcolaAcconto()
{
    if (GrigliaAcconto->Rows() > 1) {
        double somma = 0;
        for (const AccontoPrenotazione& a : RigheAcconti())
            somma += core::NumeroDaTesto(a.Importo);
        w.TotaleAcconto->SetText(somma == 0 ? QString() : core::FormattaImporto(somma));
    }
    w.Righe->CalcolaTotale_Click();
}

void PartePagamenti::Command19_Click()
{
    if (w.PrenotazioneModificata && !w.VerificaModificato())
        return;
}

void PartePagamenti::CompilaRecord(Prenotazione& p) const
{
    p.Spese = RigheSpese();
    p.Acconti = RigheAcconti();
}

}  // namespace booking::payments
