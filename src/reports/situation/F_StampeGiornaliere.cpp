#include "reports/situation/F_StampeGiornaliere.h"

#include "core/Ini.h"
#include "core/Numeri.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clock.h"
#include "reports/situation/StampaSituazione.h"

#include <cmath>

namespace reports::situation {

namespace {

constexpr int Grigio = 0x00C8D0D4;
constexpr int Azzurro = 0x00FFC0C0;

QString S(const char* s) { return QString::fromUtf8(s); }

ui::Look Grassetto(QWidget* in, std::optional<int> sfondo = {})
{
    return {.in = in, .font = S("Arial"), .size = 9, .bold = true, .back = sfondo};
}

ui::Label* Titolo(ui::Form& f, const ui::Twips& at, const QString& testo, QWidget* in)
{
    return f.AddLabel(S("Label4"), at, testo,
                      {.in = in, .font = S("Arial"), .size = 9.75, .bold = true, .back = 0x00404040, .fore = 0x0000FFFF,
                       .align = ui::vbCenter, .border = 1});
}

ui::Label* Fascia(ui::Form& f, const ui::Twips& at)
{
    return f.AddLabel(S("Label16"), at, S("PRENOTAZIONI"),
                      {.font = S("Arial"), .size = 9, .bold = true, .back = 0x00808080, .fore = 0x00FFFFFF,
                       .align = ui::vbCenter, .border = 1});
}

ui::Shape* Banda(ui::Form& f, const QString& nome, const ui::Twips& at, int colore, QWidget* in = nullptr)
{
    ui::Shape* s = f.AddShape(nome, at, {.in = in, .back = colore, .backStyle = ui::vbOpaque});
    s->SetFillStyle(ui::vbFSSolid);
    s->SetFillColor(colore);
    s->SetBorderStyle(0);
    return s;
}

// The lower frame of both windows: PDF choice, printer, print and exit.
struct Fondo {
    ui::Frame* StampaPdf;
    ui::CheckBox* AbilitaStampaPdf;
    ui::PictureBox* Picture1;
    ui::CommandButton* Command6;
    ui::CommandButton* Stampa;
    ui::CommandButton* Fine;
    ui::Shape* Shape3;
};

Fondo CreaFondo(ui::Form& f, ui::Frame* in, double x)
{
    Fondo b;
    b.Command6 = f.AddButton(S("Command6"), {x + 930, 150, 285, 795}, S("S"),
                             {.in = in, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio,
                              .tip = S("SELEZIONA STAMPANTE PREDEFINITA")});
    b.StampaPdf = f.AddFrame(S("StampaPdf"), {x, 120, 915, 825}, S("PDF"),
                             {.in = in, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio, .visible = false});
    b.AbilitaStampaPdf = f.AddCheckBox(S("AbilitaStampaPdf"), {60, 360, 225, 225}, {}, {.in = b.StampaPdf});
    b.Picture1 = f.AddPictureBox(S("Picture1"), {300, 210, 525, 525}, {.in = b.StampaPdf, .border = 0, .stretch = true});
    b.Picture1->SetPicture(ui::ThemeIcon(S("ondaris-pdf")).pixmap(48, 48));
    b.Stampa = f.AddButton(S("Stampa"), {x + 1200, 150, 1455, 795}, S("Stampa"), Grassetto(in, Grigio));
    b.Fine = f.AddButton(S("Fine"), {x + 2640, 150, 975, 795}, S("Esci"), Grassetto(in, Grigio));
    b.Shape3 = Banda(f, S("Shape3"), {90, 990, 4755, 135}, 0x00808080, in);
    IconaPulsante(b.Stampa, S("printer"));
    IconaPulsante(b.Fine, S("application-exit"));
    b.Command6->Click = [] { SelezionaStampante(); };
    return b;
}

void RipristinaScelta(ui::OptionButton* tutte, ui::OptionButton* aperte, ui::OptionButton* chiuse, const QString& prefisso)
{
    const std::pair<ui::OptionButton*, const char*> scelte[] = {{tutte, "Tutte"}, {aperte, "SoloAperte"}, {chiuse, "SoloChiuse"}};
    for (const auto& [o, nome] : scelte)
        if (core::LeggiVariabileBoolean(prefisso + S(nome)))
            o->SetValue(true);
    if (!tutte->Value() && !aperte->Value() && !chiuse->Value())
        tutte->SetValue(true);
}

void SalvaScelta(ui::OptionButton* tutte, ui::OptionButton* aperte, ui::OptionButton* chiuse, const QString& prefisso)
{
    core::ScriviVariabileBoolean(prefisso + S("Tutte"), tutte->Value());
    core::ScriviVariabileBoolean(prefisso + S("SoloAperte"), aperte->Value());
    core::ScriviVariabileBoolean(prefisso + S("SoloChiuse"), chiuse->Value());
}

int Letto(const QString& chiave) { return static_cast<int>(std::lround(core::LeggiVariabileNumerica(chiave))); }

const QString PrefissoPreparazione = S("F_StampaDettagliataGiornaliera_");
const QString PrefissoAttrezzature = S("F_StampaSituazioneGiornalieraAttrezzatura_");

}  // namespace

// ---- daily preparation ---------------------------------------------------------

F_StampaDettagliataGiornaliera::F_StampaDettagliataGiornaliera() : Form(S("F_StampaDettagliataGiornaliera"))
{
    SetCaption(QString());
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetSize(4995, 3390);
    SetBackColor(Grigio);

    Frame1 = AddFrame(S("Frame1"), {30, 30, 4935, 1425}, {}, {.back = Grigio});
    Label4 = Titolo(*this, {60, 0, 4815, 300}, S("PREPARAZIONE  GIORNALIERA  SPIAGGIA"), Frame1);
    InApertura = AddCheckBox(S("InApertura"), {90, 360, 4785, 225}, S("Prenotazioni in Apertura / Attrezzature da Aggiugere"),
                             Grassetto(Frame1, Grigio));
    InChiusura = AddCheckBox(S("InChiusura"), {90, 630, 4695, 225}, S("Prenotazioni in Chiusura / Attrezzature da Togliere"),
                             Grassetto(Frame1, Grigio));
    DataGiorno = AddDatePicker(S("DataGiorno"), {450, 990, 3075, 345}, Grassetto(Frame1));
    oggi = AddButton(S("oggi"), {3540, 990, 1035, 345}, {}, {.in = Frame1, .back = Grigio, .tip = S("IMPOSTA DATA ODIERNA")});
    IconaPulsante(oggi, S("x-office-calendar"));
    Label16 = Fascia(*this, {30, 1500, 4935, 270});
    Shape2 = Banda(*this, S("Shape2"), {30, 1800, 4935, 315}, Azzurro);
    Tutte = AddOptionButton(S("Tutte"), {150, 1830, 795, 255}, S("Tutte"), Grassetto(nullptr, Azzurro));
    SoloAperte = AddOptionButton(S("SoloAperte"), {1710, 1830, 1305, 255}, S("Solo Aperte"), Grassetto(nullptr, Azzurro));
    SoloChiuse = AddOptionButton(S("SoloChiuse"), {3450, 1830, 1365, 255}, S("Solo Chiuse"), Grassetto(nullptr, Azzurro));
    Frame2 = AddFrame(S("Frame2"), {30, 2160, 4935, 1185}, {}, {.back = Grigio});
    const Fondo b = CreaFondo(*this, Frame2, 1230);
    StampaPdf = b.StampaPdf;
    AbilitaStampaPdf = b.AbilitaStampaPdf;
    Picture1 = b.Picture1;
    Command6 = b.Command6;
    Stampa = b.Stampa;
    Fine = b.Fine;
    Shape3 = b.Shape3;

    oggi->Click = [this] { oggi_Click(); };
    Picture1->Click = [this] { Picture1_Click(); };
    Stampa->Click = [this] { Stampa_Click(); };
    Fine->Click = [this] { Unload(); };
}

void F_StampaDettagliataGiornaliera::Form_Load()
{
    CenterOnScreen(-200);
    DataGiorno->SetValue(ui::Clock::Today());
    InApertura->SetValue(Letto(PrefissoPreparazione + S("InApertura")));
    InChiusura->SetValue(Letto(PrefissoPreparazione + S("InChiusura")));
    RipristinaScelta(Tutte, SoloAperte, SoloChiuse, PrefissoPreparazione);
    if (InApertura->Value() != ui::vbChecked && InChiusura->Value() != ui::vbChecked) {
        InApertura->SetValue(ui::vbChecked);
        InChiusura->SetValue(ui::vbChecked);
    }
    StampaPdf->SetVisible(core::TrovaStampantePdf());
}

void F_StampaDettagliataGiornaliera::Form_Activate()
{
    if (Stampa->widget()->isVisible())
        Stampa->SetFocus();
}

void F_StampaDettagliataGiornaliera::Form_Unload(int&)
{
    core::ScriviVariabileNumerica(PrefissoPreparazione + S("InApertura"), InApertura->Value());
    core::ScriviVariabileNumerica(PrefissoPreparazione + S("InChiusura"), InChiusura->Value());
    SalvaScelta(Tutte, SoloAperte, SoloChiuse, PrefissoPreparazione);
}

void F_StampaDettagliataGiornaliera::oggi_Click() { DataGiorno->SetValue(ui::Clock::Today()); }

void F_StampaDettagliataGiornaliera::Picture1_Click()
{
    AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == ui::vbUnchecked ? ui::vbChecked : ui::vbUnchecked);
}

bool F_StampaDettagliataGiornaliera::StampaSuPdf() const
{
    return StampaPdf->Visible() && AbilitaStampaPdf->Value() == ui::vbChecked;
}

Righe F_StampaDettagliataGiornaliera::PreparaStampa(db::Database& d) const
{
    return ComponiPreparazione(d, DataGiorno->Value(), InApertura->Value() == ui::vbChecked,
                               InChiusura->Value() == ui::vbChecked, Filtro(Tutte, SoloChiuse));
}

void F_StampaDettagliataGiornaliera::Stampa_Click()
{
    const QDate giorno = DataGiorno->Value();
    EseguiStampa(stampaGen_, S("StampaDettagliataSituazioneSpiaggia.rpt"), {ParametroData(S("DataGiorno"), giorno)},
                 StampaSuPdf(), [this](db::Database& d) { return PreparaStampa(d); });
    core::ScriviLogUtente(S("Stampata dettagliata situazione spiaggia data: ") + core::TestoData(giorno));
}

// ---- daily equipment situation -------------------------------------------------

F_StampaSituazioneGiornalieraAttrezzatura::F_StampaSituazioneGiornalieraAttrezzatura()
    : Form(S("F_StampaSituazioneGiornalieraAttrezzatura"))
{
    SetCaption(QString());
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetSize(4935, 3315);

    Frame1 = AddFrame(S("Frame1"), {30, 30, 4875, 1395}, {}, {.back = Grigio});
    Label4 = Titolo(*this, {60, 0, 4755, 300}, S("SITUAZIONE  GIORNALIERA  ATTREZZATURE"), Frame1);
    DataGiorno = AddDatePicker(S("DataGiorno"), {300, 480, 3075, 345}, Grassetto(Frame1));
    oggi = AddButton(S("oggi"), {3390, 480, 1035, 345}, {}, {.in = Frame1, .back = Grigio, .tip = S("IMPOSTA DATA ODIERNA")});
    IconaPulsante(oggi, S("x-office-calendar"));
    Shape2 = Banda(*this, S("Shape2"), {270, 960, 4185, 315}, Azzurro, Frame1);
    IncludiPacchetti = AddCheckBox(S("IncludiPacchetti"), {360, 1000, 2115, 225}, S("Includi Pacchetti"),
                                   Grassetto(Frame1, Azzurro));
    IncludiArticoli = AddCheckBox(S("IncludiArticoli"), {2490, 1000, 1935, 225}, S("Includi Articoli"),
                                  Grassetto(Frame1, Azzurro));
    Label16 = Fascia(*this, {30, 1470, 4875, 270});
    Shape1 = Banda(*this, S("Shape1"), {30, 1770, 4875, 315}, Azzurro);
    Tutte = AddOptionButton(S("Tutte"), {90, 1800, 795, 255}, S("Tutte"), Grassetto(nullptr, Azzurro));
    SoloAperte = AddOptionButton(S("SoloAperte"), {1470, 1800, 1305, 255}, S("Solo Aperte"), Grassetto(nullptr, Azzurro));
    SoloChiuse = AddOptionButton(S("SoloChiuse"), {3180, 1800, 1365, 255}, S("Solo Chiuse"), Grassetto(nullptr, Azzurro));
    Frame2 = AddFrame(S("Frame2"), {30, 2100, 4875, 1185}, {}, {.back = Grigio});
    const Fondo b = CreaFondo(*this, Frame2, 1200);
    StampaPdf = b.StampaPdf;
    AbilitaStampaPdf = b.AbilitaStampaPdf;
    Picture1 = b.Picture1;
    Command6 = b.Command6;
    Stampa = b.Stampa;
    Fine = b.Fine;
    Shape3 = b.Shape3;

    oggi->Click = [this] { oggi_Click(); };
    Picture1->Click = [this] { Picture1_Click(); };
    Stampa->Click = [this] { Stampa_Click(); };
    Fine->Click = [this] { Unload(); };
}

void F_StampaSituazioneGiornalieraAttrezzatura::Form_Load()
{
    CenterOnScreen(-200);
    DataGiorno->SetValue(ui::Clock::Today());
    IncludiPacchetti->SetValue(Letto(S("F_SGA_IncludiPacchetti")));
    IncludiArticoli->SetValue(Letto(S("F_SGA_IncludiArticoli")));
    RipristinaScelta(Tutte, SoloAperte, SoloChiuse, PrefissoAttrezzature);
    StampaPdf->SetVisible(core::TrovaStampantePdf());
}

void F_StampaSituazioneGiornalieraAttrezzatura::Form_Unload(int&)
{
    core::ScriviVariabileNumerica(S("F_SGA_IncludiPacchetti"), IncludiPacchetti->Value() == ui::vbChecked ? 1 : 0);
    core::ScriviVariabileNumerica(S("F_SGA_IncludiArticoli"), IncludiArticoli->Value() == ui::vbChecked ? 1 : 0);
    SalvaScelta(Tutte, SoloAperte, SoloChiuse, PrefissoAttrezzature);
}

void F_StampaSituazioneGiornalieraAttrezzatura::oggi_Click() { DataGiorno->SetValue(ui::Clock::Today()); }

void F_StampaSituazioneGiornalieraAttrezzatura::Picture1_Click()
{
    AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == ui::vbChecked ? ui::vbUnchecked : ui::vbChecked);
}

bool F_StampaSituazioneGiornalieraAttrezzatura::StampaSuPdf() const
{
    return StampaPdf->Visible() && AbilitaStampaPdf->Value() == ui::vbChecked;
}

Righe F_StampaSituazioneGiornalieraAttrezzatura::PreparaStampa(db::Database& d) const
{
    return ComponiAttrezzatureGiornaliere(d, DataGiorno->Value(), IncludiPacchetti->Value() == ui::vbChecked,
                                          IncludiArticoli->Value() == ui::vbChecked, Filtro(Tutte, SoloChiuse));
}

void F_StampaSituazioneGiornalieraAttrezzatura::Stampa_Click()
{
    const QDate giorno = DataGiorno->Value();
    EseguiStampa(stampaGen_, S("StampaSituazioneGiornalieraAttrezzature.rpt"), {ParametroData(S("DataGiorno"), giorno)},
                 StampaSuPdf(), [this](db::Database& d) { return PreparaStampa(d); });
    core::ScriviLogUtente(S("Stampata situazione giornaliera attrezzature del: ") + core::TestoData(giorno));
}

}  // namespace reports::situation
