// The rows side of the booking window: its controls and the operations the
// record side calls (loading, layout, totals, holder, the record hand-over).
#include "booking/rows/ParteRighe.h"

#include "booking/payments/PartePagamenti.h"
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/RegolePrenotazione.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"
#include "core/Variabili.h"
#include "customers/BloccoCliente.h"

namespace booking::rows {

using namespace ui;

namespace {
const QString kArial = QStringLiteral("Arial");
QString S(const char* s) { return QString::fromUtf8(s); }

struct ColonnaGriglia {
    const char* caption;
    double width;
};
// Captions and widths of the nineteen columns (a visible column is as wide as its editor field).
constexpr ColonnaGriglia kColonne[colonna::Numero] = {
    {"", 0},          {"", 0},          {"Dal", 1080},     {"Al", 1080},       {"Tipo", 1605},
    {"Listino", 735}, {"Cod.", 585},    {"Descrizione", 3735}, {"", 0},       {"Qtà", 375},
    {"Prezzo Un.", 1005}, {"Totale", 1125}, {"", 0}, {"CodiceArticoloRiferimento", 0},
    {"NumeroArticoloRiferimento", 0}, {"DalRiferimento", 0}, {"AlRiferimento", 0}, {"IndiceTab", 0},
    {"ComponentePacchetto", 0},
};
}  // namespace

ParteRighe::ParteRighe(F_PrenotazioneSpiaggia& finestra) : w(finestra)
{
    // ---- the rows frame: editor line, grid, message line --------------------------------
    Frame* f9 = w.Frame9;
    const Look ed{.in = f9, .font = kArial, .size = 8};
    DalAttrezzatura = w.AddTextBox(S("DalAttrezzatura"), {60, 180, 1080, 345}, QString(),
                                   {.in = f9, .font = kArial, .size = 8, .bold = true, .back = 0xFDCDBF,
                                    .align = vbCenter});
    AlAttrezzatura = w.AddTextBox(S("AlAttrezzatura"), {1140, 180, 1080, 345}, QString(),
                                  {.in = f9, .font = kArial, .size = 8, .bold = true, .back = 0xFDCDBF,
                                   .align = vbCenter});
    TipoAttrezzatura = w.AddComboBox(S("TipoAttrezzatura"), {2220, 180, 1605, 345}, QString(),
                                     {.in = f9, .font = kArial, .size = 8, .back = 0xFFFFFF,
                                      .style = vbComboDropdownList});
    for (const char* t : {"Articolo", "Attrezzatura", "Pacchetto"})
        TipoAttrezzatura->AddItem(S(t));
    Listino = w.AddComboBox(S("Listino"), {3830, 180, 735, 345}, QString(), {.in = f9, .font = kArial, .size = 8,
                                                                             .back = 0xFFFFFF});
    Codice = w.AddTextBox(S("Codice"), {4550, 180, 585, 345}, QString(), {.in = f9, .font = kArial, .size = 8,
                                                                          .back = 0xFFFFFF});
    Descrizione = w.AddComboBox(S("Descrizione"), {5150, 180, 3735, 345}, QString(),
                                {.in = f9, .font = kArial, .size = 8, .back = 0xFFFFFF});
    Settore = w.AddTextBox(S("Settore"), {5150, 180, 100, 100}, QString(), {.in = f9, .visible = false});
    Qta = w.AddTextBox(S("Qta"), {8880, 180, 375, 345}, QString(), {.in = f9, .font = kArial, .size = 8,
                                                                    .align = vbCenter});
    PrezzoUnitario = w.AddTextBox(S("PrezzoUnitario"), {9270, 180, 1005, 345}, QString(),
                                  {.in = f9, .font = kArial, .size = 8, .align = vbRightJustify});
    Prezzo = w.AddTextBox(S("Prezzo"), {10260, 180, 1125, 345}, QString(),
                          {.in = f9, .font = kArial, .size = 8, .bold = true, .back = 0xC0FFFF,
                           .align = vbRightJustify, .enabled = false});
    Ins = w.AddButton(S("Ins"), {11400, 170, 500, 360}, S("»"), {.in = f9, .font = kArial, .size = 10, .bold = true});
    Command3 = w.AddButton(S("Command3"), {11880, 170, 345, 360}, S("C"),
                           {.in = f9, .font = kArial, .size = 8, .bold = true, .back = 0xC0C0FF});
    IndiceRiga = w.AddTextBox(S("IndiceRiga"), {0, 0, 100, 100}, QString(), {.in = f9, .visible = false});
    LabelArticoliPrenotati = w.AddLabel(S("LabelArticoliPrenotati"), {60, 540, 12165, 30}, S("ARTICOLI PRENOTATI"),
                                        {.in = f9, .font = kArial, .size = 7, .bold = true, .visible = false});
    RigheArt = w.AddFlexGrid(S("RigheArt"), {60, 570, 12165, 1950}, 1, colonna::Numero, {.in = f9, .font = kArial,
                                                                                       .size = 8});
    RigheArt->SetFixedCols(0);
    Messaggio = w.AddTextBox(S("Messaggio"), {60, 2250, 12165, 285}, QString(),
                             {.in = f9, .font = kArial, .size = 8, .bold = true, .back = 0x80FFFF, .fore = 0x000080,
                              .align = vbCenter, .visible = false});
    (void)ed;

    // Beside the tabs and in the place panel.
    ProponiArticoli = w.AddButton(S("ProponiArticoli"), {7185, 180, 2295, 375}, S("Ins. Articoli Proposti"),
                                  {.in = w.FArticoliPrenotati, .font = kArial, .size = 8, .bold = true});
    AggiornaPrezzo = w.AddButton(S("AggiornaPrezzo"), {8940, 1800, 1575, 375}, S("Aggiorna Prezzo"),
                                 {.in = w.FrameArticolo, .font = kArial, .size = 8, .bold = true});
    Command11 = w.AddButton(S("Command11"), {10560, 1800, 1545, 375}, S("Listino ..."),
                            {.in = w.FrameArticolo, .font = kArial, .size = 8, .bold = true});

    // ---- the holder ---------------------------------------------------------------------
    Frame* fc = w.FrameDatiGeneraliCliente;
    const Look hl{.in = fc, .font = kArial, .size = 7, .bold = true};
    const Look hf{.in = fc, .font = kArial, .size = 8};
    customers::DisposizioneBlocco d;
    d.codiceAnagrafica = customers::PostoControllo{{120, 240, 900, 315}, hf};
    d.ragSociale = {{1080, 240, 3300, 315}, {.in = fc, .font = kArial, .size = 8, .bold = true}};
    d.cognome = customers::PostoControllo{{120, 600, 2580, 315}, hf};
    d.nome = customers::PostoControllo{{2760, 600, 2535, 315}, hf};
    d.nomeIndice = S("IndiceCliente");
    d.cap = {{120, 1560, 615, 285}, hf};
    d.citta = {{780, 1560, 3420, 285}, hf};
    d.provincia = {{4260, 1560, 435, 285}, {.in = fc, .font = kArial, .size = 8, .align = vbCenter}};
    d.capV = {{120, 1290, 615, 270}, hf};
    d.cittaV = {{780, 1290, 3420, 270}, hf};
    d.provinciaV = {{4260, 1290, 435, 270}, hf};
    d.cittaVL = {{780, 330, 3420, 960}, hf};
    LIndirizzo = w.AddLabel(S("LIndirizzo"), {120, 960, 1500, 210}, S("Indirizzo"), hl);
    Indirizzo = w.AddTextBox(S("Indirizzo"), {120, 1170, 5175, 285}, QString(), hf);
    Lcap = w.AddLabel(S("Lcap"), {4740, 1560, 555, 210}, S("Cap-Città-Pr."), hl);
    LPiva = w.AddLabel(S("LPiva"), {120, 1860, 3000, 210}, S("P.Iva / Codice Fiscale"), hl);
    Piva = w.AddTextBox(S("Piva"), {120, 2070, 2535, 285}, QString(), hf);
    CodiceFiscale = w.AddTextBox(S("CodiceFiscale"), {2700, 2070, 2595, 285}, QString(), hf);
    Cellulare = w.AddTextBox(S("Cellulare"), {120, 2430, 1680, 285}, QString(), hf);
    Telefono = w.AddTextBox(S("Telefono"), {1860, 2430, 1680, 285}, QString(), hf);
    Fax = w.AddTextBox(S("Fax"), {3600, 2430, 1695, 285}, QString(), hf);
    Email = w.AddTextBox(S("Email"), {120, 2790, 5175, 285}, QString(), hf);
    NoteCliente = w.AddTextArea(S("NoteCliente"), {120, 3150, 5175, 330}, QString(), hf);
    MostraIndirizzo = w.AddButton(S("MostraIndirizzo"), {4920, 930, 375, 225}, S("+"), hl);
    NascondiIndirizzo = w.AddButton(S("NascondiIndirizzo"), {4920, 930, 375, 225}, S("-"), hl);
    Command21 = w.AddButton(S("Command21"), {4440, 240, 435, 315}, S("..."), hl);
    ClsCliente = w.AddButton(S("ClsCliente"), {4920, 240, 375, 315}, S("C"), hl);
    customers::CampiOspite campi;
    campi.indirizzo = Indirizzo;
    campi.piva = Piva;
    campi.dopoNome = Cellulare;
    Blocco = std::make_unique<customers::BloccoCliente>(
        w, customers::ProfiloBlocco::Di(customers::OspiteBlocco::Prenotazione), d, campi);
    Blocco->CaricaCliente = [this] { CaricaDatiCliente(); };

    // ---- additional names (first tab of SSTabSpese) ------------------------------------------
    QWidget* p0 = w.SSTabSpese->Page(0);
    Nominativo = w.AddTextBox(S("Nominativo"), {60, 480, 2595, 285}, QString(), {.in = p0, .font = kArial, .size = 8});
    RecapitoTel = w.AddTextBox(S("RecapitoTel"), {2700, 480, 1695, 285}, QString(),
                               {.in = p0, .font = kArial, .size = 8});
    AggiungiNominativo = w.AddButton(S("AggiungiNominativo"), {4440, 480, 420, 285}, S("»"),
                                     {.in = p0, .font = kArial, .size = 9, .bold = true});
    ClsNominativo = w.AddButton(S("ClsNominativo"), {4890, 480, 420, 285}, S("C"),
                                {.in = p0, .font = kArial, .size = 8, .bold = true, .back = 0xC0C0FF});
    GrigliaAnagrafiche = w.AddFlexGrid(S("GrigliaAnagrafiche"), {60, 840, 5250, 1500}, 1, 2,
                                       {.in = p0, .font = kArial, .size = 8});
    GrigliaAnagrafiche->SetFixedCols(0);
    RigaClienteSelezionato = w.AddTextBox(S("RigaClienteSelezionato"), {0, 0, 100, 100}, QString(),
                                          {.in = p0, .visible = false});

    // ---- totals -------------------------------------------------------------------------------
    LabelAncoraPaPagare = w.AddLabel(S("LabelAncoraPaPagare"), {2520, 600, 1215, 225}, S("Da Incassare:"),
                                     {.in = w.FrameTotali, .font = kArial, .size = 8, .bold = true,
                                      .align = vbRightJustify});
    AncoraPaPagare = w.AddTextBox(S("AncoraPaPagare"), {3780, 570, 1515, 315}, QString(),
                                  {.in = w.FrameTotali, .font = kArial, .size = 9, .bold = true,
                                   .align = vbRightJustify, .locked = true});

    TipoAttrezzatura->Click = [this] { TipoAttrezzatura_Click(); };
    MostraIndirizzo->Click = [this] { MostraIndirizzo_Click(); };
    NascondiIndirizzo->Click = [this] { NascondiIndirizzo_Click(); };
    ProponiArticoli->Click = [this] { ProponiArticoli_Click(); };
}

ParteRighe::~ParteRighe() = default;

// ---- the rows grid ---------------------------------------------------------------------------

std::vector<RigaArticolo> ParteRighe::RigheGriglia() const
{
    std::vector<RigaArticolo> out;
    for (int r = 1; r < RigheArt->Rows(); ++r) {
        RigaArticolo riga;
        for (int c = 0; c < colonna::Numero; ++c)
            riga[static_cast<size_t>(c)] = RigheArt->TextMatrix(r, c);
        out.push_back(riga);
    }
    return out;
}

void ParteRighe::ImpostaRigheGriglia(const std::vector<RigaArticolo>& righe)
{
    RigheArt->SetRedraw(false);
    RigheArt->SetRows(static_cast<int>(righe.size()) + 1);
    for (size_t r = 0; r < righe.size(); ++r)
        for (int c = 0; c < colonna::Numero; ++c)
            RigheArt->SetTextMatrix(static_cast<int>(r) + 1, c, righe[r][static_cast<size_t>(c)]);
    RigheArt->SetRedraw(true);
}

void ParteRighe::Aggiorna_Click()
{
    std::vector<RigaArticolo> righe;
    if (w.IndiceNumerico() != 0) {
        core::Archivio a = core::Archivio::Apri();
        righe = LeggiRighe(*a, w.IndiceNumerico());
        a.Chiudi();
    }
    ImpostaRigheGriglia(righe);
    DimensionaGriglia_Click();
    w.Pagamenti->AggiornaSpese_Click();
    CalcolaTotale_Click();
}

void ParteRighe::DimensionaGriglia_Click()
{
    RigheArt->SetRedraw(false);
    for (int c = 0; c < colonna::Numero; ++c) {
        RigheArt->SetTextMatrix(0, c, S(kColonne[c].caption));
        RigheArt->SetColWidth(c, kColonne[c].width);
    }
    const double altezza = RigheArt->RowHeight(0);
    const int tab = w.TabSelezionato();
    for (int r = 1; r < RigheArt->Rows(); ++r) {
        RigheArt->SetRowHeight(r, NumeroIniziale(RigheArt->TextMatrix(r, colonna::IndiceTab)) == tab ? altezza : 0);
        for (int c : {colonna::Dal, colonna::Al}) {
            RigheArt->SetCellBackColorAt(r, c, 0xFDCDBF);
            RigheArt->SetCellFontBoldAt(r, c, true);
        }
        RigheArt->SetCellBackColorAt(r, colonna::Avere, 0xC0FFFF);
        RigheArt->SetCellFontBoldAt(r, colonna::Avere, true);
    }
    RigheArt->SetRedraw(true);
}

void ParteRighe::PulisciGrigliaAttrezzature() {}

void ParteRighe::PulisciCampiAttrezzature()
{
    Codice->SetText(QString());
    Descrizione->SetText(QString());
    Messaggio->SetText(QString());
    Listino->SetText(core::ListinoProposto);
    Qta->SetText(QString());
    PrezzoUnitario->SetText(QString());
    Prezzo->SetText(QString());
    IndiceRiga->SetText(QString());
}

void ParteRighe::TipoAttrezzatura_Click()
{
    core::ScriviVariabileStringa(S("F_PrenotazioneSpiaggia_TipoAttrezzatura"), TipoAttrezzatura->Text());
    PulisciCampiAttrezzature();
}

void ParteRighe::CalcolaTotale_Click()
{
    double righe = 0;
    for (int r = 1; r < RigheArt->Rows(); ++r)
        righe += core::NumeroDaTesto(RigheArt->TextMatrix(r, colonna::Avere));
    double spese = 0;
    for (const SpesaAggiuntiva& s : w.Pagamenti->RigheSpese())
        spese += core::NumeroDaTesto(s.Importo);
    w.SSTabSpese->SetTabCaption(1, spese == 0 ? S("SPESE AGGIUNTIVE")
                                              : S("SPESE AGGIUNTIVE") + S(" ... Tot. € ") + core::FormattaImporto(spese));
    const double totale = righe + spese - core::NumeroDaTesto(w.Abbuono->Text());
    w.Totale->SetText(core::FormattaImporto(totale));
    const double acconti = core::NumeroDaTesto(w.TotaleAcconto->Text());
    if (w.Saldato->Value() == vbChecked) {
        AncoraPaPagare->SetText(QString());
        AncoraPaPagare->SetBackColor(0xC0FFC0);
    } else if (acconti != 0) {
        if (acconti < totale) {
            AncoraPaPagare->SetText(core::FormattaImporto(totale - acconti));
            AncoraPaPagare->SetBackColor(0x80FFFF);
        } else {
            AncoraPaPagare->SetText(QString());
            AncoraPaPagare->SetBackColor(acconti == totale ? 0xC0FFC0 : 0xC0C0FF);
        }
    } else if (totale != 0) {
        AncoraPaPagare->SetText(core::FormattaImporto(totale));
        AncoraPaPagare->SetBackColor(0x8080FF);
    } else {
        AncoraPaPagare->SetText(QString());
        AncoraPaPagare->SetBackColor(0xC0C0C0);
    }
}

void ParteRighe::ProponiArticoli_Click() {}

void ParteRighe::NascondiMostraArticoliProposti(const QString& codiceArticolo) { (void)codiceArticolo; }

QString ParteRighe::SettoreSelezionato(const QString& codiceArticolo, const QString& numero)
{
    QString out;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(
            S("SELECT s.Settore FROM TabellaStrutturaSpiaggia t INNER JOIN TabellaSettoriSpiaggia s "
              "ON s.CodiceSettore = t.CodiceSettore WHERE t.CodiceArticolo = ? AND t.Numero = ? ORDER BY t.Indice"),
            {codiceArticolo, numero});
        out = rs.Eof() ? QString() : db::toText(rs.Fields(0));
    });
    a.Chiudi();
    return out;
}

void ParteRighe::CaricaSettore()
{
    Settore->SetText(TipoAttrezzatura->Text() == QLatin1String("Attrezzatura") ? QString()
                                                                               : w.SettoreArticoloSelezionato->Caption());
}

// ---- holder and names ------------------------------------------------------------------------

void ParteRighe::ImpostaIntestatario(const CopiaIntestatario& c)
{
    customers::BloccoCliente::Sospensione sosp(*Blocco);
    if (Blocco->CodiceAnagrafica())
        Blocco->CodiceAnagrafica()->SetText(c.CodiceAnagrafica);
    Blocco->RagSociale()->SetText(c.RagSociale);
    Blocco->Nome()->SetText(c.Nome);
    Blocco->Cognome()->SetText(c.Cognome);
    Indirizzo->SetText(c.Indirizzo);
    Blocco->Cap()->SetText(c.Cap);
    Blocco->Citta()->SetText(c.Citta);
    Blocco->Provincia()->SetText(c.Provincia);
    Piva->SetText(c.Piva);
    CodiceFiscale->SetText(c.CodiceFiscale);
    Cellulare->SetText(c.Cellulare);
    Telefono->SetText(c.Telefono);
    Fax->SetText(c.Fax);
    Email->SetText(c.Email);
    NoteCliente->SetText(c.NoteCliente);
    Blocco->ImpostaIndice(c.IndiceCliente != 0 ? QString::number(c.IndiceCliente) : QString());
}

void ParteRighe::AggiornaAnagrafiche_Click()
{
    const int indice = w.IndiceNumerico();
    CopiaIntestatario c;
    std::vector<NominativoAggiuntivo> nomi;
    if (indice != 0) {
        core::Archivio a = core::Archivio::Apri();
        if (auto letto = LeggiIntestatario(*a, indice))
            c = *letto;
        nomi = LeggiNominativi(*a, indice);
        a.Chiudi();
    }
    ImpostaIntestatario(c);
    GrigliaAnagrafiche->SetRows(static_cast<int>(nomi.size()) + 1);
    for (size_t r = 0; r < nomi.size(); ++r) {
        GrigliaAnagrafiche->SetTextMatrix(static_cast<int>(r) + 1, 0, nomi[r].Nominativo);
        GrigliaAnagrafiche->SetTextMatrix(static_cast<int>(r) + 1, 1, nomi[r].RecapitoTel);
    }
    DimensionaGrigliaAnagrafiche_Click();
}

void ParteRighe::DimensionaGrigliaAnagrafiche_Click()
{
    GrigliaAnagrafiche->SetTextMatrix(0, 0, S("Nominativo"));
    GrigliaAnagrafiche->SetTextMatrix(0, 1, S("Recapito Tel."));
    GrigliaAnagrafiche->SetColWidth(0, 3000);
    GrigliaAnagrafiche->SetColWidth(1, 1900);
}

void ParteRighe::PulisciCampiCliente() { ImpostaIntestatario(CopiaIntestatario{}); }

void ParteRighe::CaricaDatiCliente() {}

void ParteRighe::MostraIndirizzo_Click()
{
    MostraIndirizzo->SetVisible(false);
    NascondiIndirizzo->SetVisible(true);
}

void ParteRighe::NascondiIndirizzo_Click()
{
    NascondiIndirizzo->SetVisible(false);
    MostraIndirizzo->SetVisible(true);
}

void ParteRighe::CompilaRecord(Prenotazione& p) const
{
    p.Righe = RigheGriglia();
    CopiaIntestatario& c = p.Intestatario;
    c.CodiceAnagrafica = Blocco->CodiceAnagrafica() ? Blocco->CodiceAnagrafica()->Text() : QString();
    c.RagSociale = Blocco->RagSociale()->Text();
    c.Nome = Blocco->Nome()->Text();
    c.Cognome = Blocco->Cognome()->Text();
    c.Indirizzo = Indirizzo->Text();
    c.Cap = Blocco->Cap()->Text();
    c.Citta = Blocco->Citta()->Text();
    c.Provincia = Blocco->Provincia()->Text();
    c.Piva = Piva->Text();
    c.CodiceFiscale = CodiceFiscale->Text();
    c.Cellulare = Cellulare->Text();
    c.Telefono = Telefono->Text();
    c.Fax = Fax->Text();
    c.Email = Email->Text();
    c.NoteCliente = NoteCliente->Text();
    c.IndiceCliente = Blocco->IndiceCliente();
    p.Nominativi.clear();
    for (int r = 1; r < GrigliaAnagrafiche->Rows(); ++r)
        p.Nominativi.push_back({GrigliaAnagrafiche->TextMatrix(r, 0), GrigliaAnagrafiche->TextMatrix(r, 1)});
}

}  // namespace booking::rows
