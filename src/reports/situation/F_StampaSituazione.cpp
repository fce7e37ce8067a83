/*
 * Lets the user choose a period, sections and details, and prints the beach situation as one full
 * or two compact reports. The constructor lays out and wires the controls, and Form_Load then
 * fills them from stored ticks and today's date. Each print handler passes a composing function to
 * Stampa, which checks the selection, has EseguiStampa run the report and writes the user log. The
 * ticks are kept in numeric variables named by Chiave, written on mouse release and read at load.
 * StampaCompattaDaMappa uses the same handlers through the window's date fields, so those must be
 * filled first.
 */
#include "reports/situation/F_StampaSituazione.h"

#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "reports/situation/StampaSituazione.h"

#include <cmath>

namespace reports::situation {

namespace {

constexpr int Grigio = 0x00C8D0D4;
constexpr int Azzurro = 0x00FFC0C0;

// Decodes literals as UTF-8, which accented captions such as "Disponibilità Articoli" need to come
// out right.
QString S(const char* s) { return QString::fromUtf8(s); }
// The prefix is part of the stored name: "InCorso" is kept as "F_StampaSistuazione_InCorso". The
// handlers and Form_Load both build names here, so a changed letter would cut the window off from
// the ticks already saved.
QString Chiave(const char* box) { return S("F_StampaSistuazione_") + S(box); }

// The common look of labels and boxes. Without sfondo the back colour stays unset, and a null
// container puts the control directly on the form.
ui::Look Casella(QWidget* in = nullptr, bool grassetto = true, std::optional<int> sfondo = {})
{
    return {.in = in, .font = S("Arial"), .size = 9, .bold = grassetto, .back = sfondo};
}

}  // namespace

F_StampaSituazione::F_StampaSituazione() : Form(S("F_StampaSituazione"))
{
    SetCaption(S("Stampa Situazione"));
    SetBorderStyle(ui::vbFixedSingle);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSize(4950, 4980);
    SetBackColor(Grigio);

    Label4 = AddLabel(S("Label4"), {60, 60, 4830, 315}, S("STAMPA SITUAZIONE GIORNALIERA ARTICOLI"),
                      {.font = S("Arial"), .size = 9.75, .bold = true, .back = 0x00404040, .fore = 0x0000FFFF,
                       .align = ui::vbCenter, .border = 1});
    Label1 = AddLabel(S("Label1"), {180, 510, 450, 255}, S("Dal:"), Casella());
    Dal = AddDatePicker(S("Dal"), {660, 450, 2400, 345}, Casella());
    Command3 = AddButton(S("Command3"), {3180, 450, 600, 345}, {}, {.back = Grigio, .tip = S("IMPOSTA DATA ODIERNA")});
    Label2 = AddLabel(S("Label2"), {180, 930, 450, 255}, S("Al:"), Casella());
    Al = AddDatePicker(S("Al"), {660, 870, 2400, 345}, Casella());
    Command2 = AddButton(S("Command2"), {3180, 870, 600, 345}, {}, {.back = Grigio, .tip = S("IMPOSTA STAGIONALE")});
    IconaPulsante(Command3, S("x-office-calendar"), S("Oggi"));
    IconaPulsante(Command2, S("ondaris-stagione"), S("Stag."));

    // The four boxes on this band are the sections that SezioneScelta looks at. The boxes placed
    // below it only add detail and are not enough to start a print.
    Shape1 = AddShape(S("Shape1"), {60, 1320, 4830, 600}, {.back = Azzurro, .backStyle = ui::vbOpaque});
    Shape1->SetFillStyle(ui::vbFSSolid);
    Shape1->SetFillColor(Azzurro);
    Shape1->SetBorderStyle(0);
    InApertura = AddCheckBox(S("InApertura"), {180, 1365, 2220, 255}, S("In Apertura"), Casella(nullptr, true, Azzurro));
    InCorso = AddCheckBox(S("InCorso"), {2520, 1365, 2220, 255}, S("In Corso"), Casella(nullptr, true, Azzurro));
    InChiusura = AddCheckBox(S("InChiusura"), {180, 1635, 2220, 255}, S("In Chiusura"), Casella(nullptr, true, Azzurro));
    Liberi = AddCheckBox(S("Liberi"), {2520, 1635, 2220, 255}, S("Liberi"), Casella(nullptr, true, Azzurro));
    DisponibilitaArticoli = AddCheckBox(S("DisponibilitaArticoli"), {180, 2010, 4600, 255}, S("Disponibilità Articoli"),
                                        Casella(nullptr, true, Grigio));
    ConAttrezzature = AddCheckBox(S("ConAttrezzature"), {180, 2280, 4600, 255}, S("Con Attrezzature"),
                                  Casella(nullptr, true, Grigio));
    ConAnagrafiche = AddCheckBox(S("ConAnagrafiche"), {180, 2550, 4600, 255}, S("Con Anagrafiche"),
                                 Casella(nullptr, true, Grigio));
    // Starts disabled because phone numbers are printed only along with the customer details;
    // Form_Load and the ConAnagrafiche handler decide when it can be used.
    VisualizzaRecapitiTelefonici =
        AddCheckBox(S("VisualizzaRecapitiTelefonici"), {420, 2820, 4360, 255}, S(" Visualizza Recapiti Telefonici"),
                    {.font = S("Arial"), .size = 9, .back = Grigio, .enabled = false});

    Label16 = AddLabel(S("Label16"), {60, 3150, 4830, 270}, S("PRENOTAZIONI"),
                       {.font = S("Arial"), .size = 9, .bold = true, .back = 0x00808080, .fore = 0x00FFFFFF,
                        .align = ui::vbCenter, .border = 1});
    Shape2 = AddShape(S("Shape2"), {60, 3450, 4830, 315}, {.back = Azzurro, .backStyle = ui::vbOpaque});
    Shape2->SetFillStyle(ui::vbFSSolid);
    Shape2->SetFillColor(Azzurro);
    Shape2->SetBorderStyle(0);
    // Opzioni hands only Tutte and SoloChiuse to Filtro, so the SoloAperte choice reaches it as
    // both of those being off.
    Tutte = AddOptionButton(S("Tutte"), {150, 3480, 900, 255}, S("Tutte"), Casella(nullptr, true, Azzurro));
    SoloAperte = AddOptionButton(S("SoloAperte"), {1560, 3480, 1400, 255}, S("Solo Aperte"), Casella(nullptr, true, Azzurro));
    SoloChiuse = AddOptionButton(S("SoloChiuse"), {3270, 3480, 1400, 255}, S("Solo Chiuse"), Casella(nullptr, true, Azzurro));
    ProgressBar = AddProgressBar(S("ProgressBar"), {60, 3840, 4830, 240});

    Frame2 = AddFrame(S("Frame2"), {60, 4140, 4830, 795}, {}, {.back = Grigio});
    // These two buttons are created hidden; StampaCompattaDaMappa calls their click methods
    // directly.
    StampaCompattaGiornalieri = AddButton(S("StampaCompattaGiornalieri"), {60, 150, 500, 300}, S("Stampa Giornalieri"),
                                          {.in = Frame2, .visible = false});
    StampaCompatta = AddButton(S("StampaCompatta"), {600, 150, 500, 300}, S("Stampa compatta"),
                               {.in = Frame2, .visible = false});
    // Stays hidden until Form_Load finds a PDF printer. The tick box and the icon are inside this
    // frame, so they appear and disappear with it.
    StampaPdf = AddFrame(S("StampaPdf"), {1140, 30, 915, 720}, S("PDF"),
                         {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio, .visible = false});
    AbilitaStampaPdf = AddCheckBox(S("AbilitaStampaPdf"), {60, 330, 225, 225}, {}, {.in = StampaPdf});
    Picture1 = AddPictureBox(S("Picture1"), {300, 300, 525, 390}, {.in = StampaPdf, .border = 0});
    Picture1->SetPicture(ui::ThemeIcon(S("ondaris-pdf")).pixmap(26, 26));
    Command6 = AddButton(S("Command6"), {2100, 90, 285, 660}, S("S"),
                         {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio,
                          .tip = S("SELEZIONA STAMPANTE PREDEFINITA")});
    Command1 = AddButton(S("Command1"), {2400, 90, 1455, 660}, S("Stampa"),
                         {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio});
    Fine = AddButton(S("Fine"), {3870, 90, 900, 660}, S("Esci"),
                     {.in = Frame2, .font = S("Arial"), .size = 9, .bold = true, .back = Grigio});
    IconaPulsante(Command1, S("printer"));
    IconaPulsante(Fine, S("application-exit"));

    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command3->Click = [this] { Command3_Click(); };
    Command6->Click = [] { SelezionaStampante(); };
    StampaCompatta->Click = [this] { StampaCompatta_Click(); };
    StampaCompattaGiornalieri->Click = [this] { StampaCompattaGiornalieri_Click(); };
    Picture1->Click = [this] { Picture1_Click(); };
    Fine->Click = [this] { Unload(); };

    // A box changed with the mouse stores its value when the button is released.
    const std::pair<ui::CheckBox*, const char*> caselle[] = {
        {InApertura, "InApertura"}, {InCorso, "InCorso"}, {InChiusura, "InChiusura"}, {Liberi, "Liberi"},
        {DisponibilitaArticoli, "DisponibilitaArticoli"}, {ConAttrezzature, "ConAttrezzature"},
        {VisualizzaRecapitiTelefonici, "VisualizzaRecapitiTelefonici"},
    };
    for (const auto& [casella, nome] : caselle) {
        // The handler outlives both the loop and the local array, so it keeps its own copies of
        // the pointer and the key. ConAnagrafiche is absent from the array because its handler
        // also controls the phone box.
        ui::CheckBox* c = casella;
        const QString chiave = Chiave(nome);
        c->MouseUp = [c, chiave](int, int, double, double) {
            core::ScriviVariabileNumerica(chiave, c->Value() == ui::vbChecked ? 1 : 0);
        };
    }
    ConAnagrafiche->MouseUp = [this](int, int, double, double) {
        core::ScriviVariabileNumerica(Chiave("ConAnagrafiche"), ConAnagrafiche->Value() == ui::vbChecked ? 1 : 0);
        if (ConAnagrafiche->Value() == ui::vbChecked) {
            VisualizzaRecapitiTelefonici->SetEnabled(true);
        } else {
            VisualizzaRecapitiTelefonici->SetEnabled(false);
            VisualizzaRecapitiTelefonici->SetValue(ui::vbUnchecked);
        }
        // Written after the box may have been cleared. Unticking ConAnagrafiche while phones are
        // ticked stores 0 under both keys, so the next load does not bring back a phone tick
        // without its parent.
        core::ScriviVariabileNumerica(Chiave("VisualizzaRecapitiTelefonici"),
                                      VisualizzaRecapitiTelefonici->Value() == ui::vbChecked ? 1 : 0);
    };
}

// Brings the window to its starting state. The section and detail ticks come from the stored
// variables, while the period and the booking choice start afresh at today and Tutte on each load.
void F_StampaSituazione::Form_Load()
{
    CenterOnScreen(-200);
    if (core::TrovaStampantePdf())
        StampaPdf->SetVisible(true);
    ProgressBar->SetValue(0);
    const std::pair<ui::CheckBox*, const char*> caselle[] = {
        {ConAnagrafiche, "ConAnagrafiche"}, {ConAttrezzature, "ConAttrezzature"},
        {DisponibilitaArticoli, "DisponibilitaArticoli"}, {InApertura, "InApertura"}, {InCorso, "InCorso"},
        {InChiusura, "InChiusura"}, {Liberi, "Liberi"}, {VisualizzaRecapitiTelefonici, "VisualizzaRecapitiTelefonici"},
    };
    // The variable is read as a floating-point number, so it is rounded before being used as a
    // check state: a stored 1 becomes the integer 1, a ticked box.
    for (const auto& [c, nome] : caselle)
        c->SetValue(static_cast<int>(std::lround(core::LeggiVariabileNumerica(Chiave(nome)))));
    // Has to follow the loop, since it depends on the restored value of ConAnagrafiche.
    VisualizzaRecapitiTelefonici->SetEnabled(ConAnagrafiche->Value() == ui::vbChecked);
    Tutte->SetValue(true);
    Dal->SetValue(ui::Clock::Today());
    Al->SetValue(ui::Clock::Today());
}

void F_StampaSituazione::Command3_Click()
{
    Dal->SetValue(ui::Clock::Today());
    Al->SetValue(ui::Clock::Today());
}

// Builds both season ends in the current year by adding "/" and the year to the configured texts:
// if StagionaleDal holds "01/06" and the year is 2025, "01/06/2025" is parsed. Each end is checked
// separately, so a text that gives no valid date leaves its own field unchanged while the other
// can still be set.
void F_StampaSituazione::Command2_Click()
{
    const QString anno = QString::number(ui::Clock::Today().year());
    const QDate dal = core::DataDaTesto(core::StagionaleDal + S("/") + anno);
    const QDate al = core::DataDaTesto(core::StagionaleAl + S("/") + anno);
    if (dal.isValid())
        Dal->SetValue(dal);
    if (al.isValid())
        Al->SetValue(al);
}

void F_StampaSituazione::Picture1_Click()
{
    AbilitaStampaPdf->SetValue(AbilitaStampaPdf->Value() == ui::vbChecked ? ui::vbUnchecked : ui::vbChecked);
}

// True as soon as one of the four sections is ticked. With only DisponibilitaArticoli ticked it
// returns false and Stampa refuses.
bool F_StampaSituazione::SezioneScelta() const
{
    for (const ui::CheckBox* c : {InApertura, InChiusura, InCorso, Liberi})
        if (c->Value() == ui::vbChecked)
            return true;
    return false;
}

// Visibility is part of the test because the frame is shown only when a PDF printer was found; a
// tick in a hidden frame does not count.
bool F_StampaSituazione::StampaSuPdf() const
{
    return StampaPdf->Visible() && AbilitaStampaPdf->Value() == ui::vbChecked;
}

// Copies the window's state into a plain structure, so the composition works on fixed values
// instead of reading controls while it runs.
OpzioniSituazione F_StampaSituazione::Opzioni() const
{
    const auto v = [](const ui::CheckBox* c) { return c->Value() == ui::vbChecked; };
    OpzioniSituazione o;
    o.disponibilita = v(DisponibilitaArticoli);
    o.inApertura = v(InApertura);
    o.inCorso = v(InCorso);
    o.inChiusura = v(InChiusura);
    o.liberi = v(Liberi);
    o.conAnagrafiche = v(ConAnagrafiche);
    // Tied to conAnagrafiche here as well, so the structure never asks for phones without customer
    // details, whatever state the box is in.
    o.recapiti = o.conAnagrafiche && v(VisualizzaRecapitiTelefonici);
    o.conAttrezzature = v(ConAttrezzature);
    o.stato = Filtro(Tutte, SoloChiuse);
    return o;
}

// The shared path of the three prints. The section check comes first, so a refused print composes
// nothing and logs nothing; it holds for the compact prints too, although their composers take no
// section options.
void F_StampaSituazione::Stampa(const std::function<Righe(db::Database&)>& componi, const QString& log)
{
    if (!SezioneScelta()) {
        ui::MsgBox(S("Attenzione, effettuare una selezione"), ui::vbCritical + ui::vbOKOnly);
        return;
    }
    const QDate dal = Dal->Value(), al = Al->Value();
    EseguiStampa(stampaGen_, S("StampaSituazioneSpiaggia.rpt"),
                 {ParametroData(S("Dal"), dal), ParametroData(S("al"), al)}, StampaSuPdf(), componi);
    // Reached only when EseguiStampa returns, so an exception from the print leaves no log line.
    // The caller's text ends with a space because the first date follows it directly.
    core::ScriviLogUtente(log + core::TestoData(dal) + S(" al: ") + core::TestoData(al));
}

// Takes the options and period before the print starts. The composing lambda refers to these
// locals by reference, so it must run before this method returns and cannot be kept for later.
void F_StampaSituazione::Command1_Click()
{
    const OpzioniSituazione o = Opzioni();
    const QDate dal = Dal->Value(), al = Al->Value();
    Stampa(
        [&](db::Database& d) {
            ProgressBar->SetVisible(true);
            ProgressBar->SetValue(0);
            // GiorniPeriodo gives 0 when al is before dal, and the lower limit of 1 keeps the
            // bar's range from being empty. From 1 to 7 July the maximum is 7, and after the third
            // day the bar stands at 3.
            ProgressBar->SetMax(std::max(1, GiorniPeriodo(dal, al)));
            // The callback ignores the total, already set as the bar's maximum.
            return ComponiSituazione(d, dal, al, o, [this](int fatti, int) { ProgressBar->SetValue(fatti); });
        },
        S("Stampata situazione spiaggia dal: "));
}

// The compact composers report no progress, so the bar is left alone here and in the next method.
void F_StampaSituazione::StampaCompatta_Click()
{
    const QDate dal = Dal->Value(), al = Al->Value();
    Stampa([&](db::Database& d) { return ComponiCompatta(d, dal, al); }, S("Stampata Compatta: "));
}

void F_StampaSituazione::StampaCompattaGiornalieri_Click()
{
    const QDate dal = Dal->Value(), al = Al->Value();
    Stampa([&](db::Database& d) { return ComponiCompattaGiornalieri(d, dal, al); }, S("Stampata Compatta: "));
}

// The order matters: loading the window sets both dates to today, so the map's period goes in
// after the window is obtained, and before the click method, which reads the period from these
// fields. If the window is already open, the dates shown in it are replaced.
void StampaCompattaDaMappa(const QDate& dal, const QDate& al, bool giornalieri)
{
    F_StampaSituazione& f = ui::Forms::get<F_StampaSituazione>();
    f.Dal->SetValue(dal);
    f.Al->SetValue(al);
    if (giornalieri)
        f.StampaCompattaGiornalieri_Click();
    else
        f.StampaCompatta_Click();
}

}  // namespace reports::situation
