/*
 * Builds the main window and runs its life from loading to closing. The constructor makes the
 * menus and controls and wires their events; Form_Load then restores the settings and fills the
 * window behind a cover, and Form_Activate finishes the layout and takes the cover away. Events
 * lead to handler methods that code also calls directly, or to openings looked up by name. Flags
 * steer the order: CaricamentoInCorso holds back resizing, ricostruzione_ stops activation during
 * a rebuild, and UscitaConsentita must be set before an ordinary close is accepted.
 */
#include "beach/main/F_Spiaggia.h"

#include "beach/main/CalendarioPosto.h"
#include "beach/main/ControlloOrario.h"
#include "beach/main/FinestreMenu.h"
#include "beach/main/Prenotazioni.h"
#include "beach/map/Disponibilita.h"

#include "core/AliquoteIva.h"
#include "core/Archivio.h"
#include "core/Attendere.h"
#include "core/Catalogo.h"
#include "core/Configurazioni.h"
#include "core/Errori.h"
#include "core/QuandoLibero.h"
#include "core/Finestre.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/Numeri.h"
#include "core/Stampanti.h"
#include "core/Variabili.h"

#include "platform/db/Database.h"
#include "platform/net/Daytime.h"
#include "platform/system/Files.h"
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include "platform/system/SystemClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace beach::main {

using namespace ui;
using map::Periodo;

namespace {

const QString kArial = QStringLiteral("Arial");
// Colours here hold blue in the high byte and red in the low one: 0xB7B3B3 is blue 183, green 179,
// red 179, and 0x00FFFF below has full green and red, which is yellow.
constexpr int GrigioInfo = 0xB7B3B3;  // RGB(179, 179, 183)
constexpr int GrigioChiaro = 0xE0E0E0;
constexpr int Giallo = 0x00FFFF;
constexpr int Verde = 0x00FF00;

// The archive on a network folder, as its path tells.
bool ArchivioInRete(const QString& percorso)
{
    return percorso.startsWith(QLatin1String("\\\\")) || percorso.startsWith(QLatin1String("//"));
}

// The built-in background: sand towards the sea.
QPixmap SfondoIncorporato()
{
    const QSize s(1920, 1200);
    QPixmap p(s);
    QPainter g(&p);
    // The gradient runs down the 1200 pixels: sand to 0.82 (row 984), a quick change to pale blue
    // by 0.86 (row 1032), then a deeper blue to the bottom edge.
    QLinearGradient sabbia(0, 0, 0, s.height());
    sabbia.setColorAt(0, QColor(250, 240, 214));
    sabbia.setColorAt(0.82, QColor(238, 221, 178));
    sabbia.setColorAt(0.86, QColor(190, 222, 236));
    sabbia.setColorAt(1, QColor(90, 160, 205));
    g.fillRect(QRect(QPoint(0, 0), s), sabbia);
    return p;
}

// The picture of the information frame: a beach umbrella.
QPixmap Ombrellone()
{
    QPixmap p(40, 64);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(90, 60, 30), 2));
    g.drawLine(20, 14, 20, 62);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(220, 50, 40));
    // Angles count in sixteenths of a degree: 180 * 16 is the upper half of the ellipse. The white
    // pie below starts at 60 degrees and spans 60, so it covers the middle third of the red one.
    g.drawPie(QRectF(2, 2, 36, 28), 0, 180 * 16);
    g.setBrush(Qt::white);
    g.drawPie(QRectF(2, 2, 36, 28), 60 * 16, 60 * 16);
    return p;
}

}  // namespace

// ---- construction ---------------------------------------------------------------

F_Spiaggia::F_Spiaggia() : Form(QStringLiteral("F_Spiaggia"))
{
    SetClientSize(16065, 12135);
    SetKeyPreview(false);
    // The order matters: collega assigns handlers through the pointers that creaMenu and crea
    // fill, so a control must exist before it is wired.
    creaMenu();
    crea();
    collega();
}

F_Spiaggia::~F_Spiaggia() = default;

// The internal name of an entry matters beyond the menu: collega and Form_Load use it as the key
// of the window opening, and the stored view options are read under it. Changing a name therefore
// breaks those links.
void F_Spiaggia::creaMenu()
{
    auto voce = [this](const char* nome, const QString& caption, const char* padre = nullptr) {
        return AddMenu(QString::fromLatin1(nome), caption, padre ? QString::fromLatin1(padre) : QString());
    };
    // The counter gives the separators distinct names, mSeparatore1 to mSeparatore5, over three
    // menus.
    int separatori = 0;
    auto separatore = [&](const char* padre) {
        AddMenu(QStringLiteral("mSeparatore%1").arg(++separatori), QStringLiteral("-"), QString::fromLatin1(padre));
    };

    mFile = voce("mFile", QStringLiteral("File"));
    mDisconnetti = voce("mDisconnetti", QStringLiteral("Cambia Utente / Disconnetti"), "mFile");
    mLogUtenti = voce("mLogUtenti", QStringLiteral("Log Utenti"), "mFile");
    separatore("mFile");
    mAggiornamentoOnLine = voce("mAggiornamentoOnLine", QStringLiteral("Aggiornamento On-Line"), "mFile");

    mImpostazioni = voce("mImpostazioni", QStringLiteral("Impostazioni"));
    mConfigurazioni = voce("mConfigurazioni", QStringLiteral("Configurazioni Generali"), "mImpostazioni");
    mConfigurazioneSpiaggia = voce("mConfigurazioneSpiaggia", QStringLiteral("Configurazione Spiaggia"), "mImpostazioni");
    mConfiguraSpiaggia = voce("mConfiguraSpiaggia", QStringLiteral("Configura Spiaggia"), "mConfigurazioneSpiaggia");
    mDefinisciArticoli = voce("mDefinisciArticoli", QStringLiteral("Definisci Articoli"), "mConfigurazioneSpiaggia");
    mDefinisciAttrezzature =
        voce("mDefinisciAttrezzature", QStringLiteral("Definisci Attrezzature"), "mConfigurazioneSpiaggia");
    mDefinisciPacchetti = voce("mDefinisciPacchetti", QStringLiteral("Definisci Pacchetti"), "mConfigurazioneSpiaggia");
    mDefinisciSettori = voce("mDefinisciSettori", QStringLiteral("Definisci Settori"), "mConfigurazioneSpiaggia");
    mConfigurazioniAvanzate = voce("mConfigurazioniAvanzate", QStringLiteral("Configurazioni Avanzate"), "mImpostazioni");
    mArticoliAttrezzatureProposte = voce("mArticoliAttrezzatureProposte",
                                         QStringLiteral("Articoli / Attrezzature Proposte"), "mConfigurazioniAvanzate");
    mListino = voce("mListino", QStringLiteral("Listino Prezzi"), "mImpostazioni");

    mAnagrafiche = voce("mAnagrafiche", QStringLiteral("Clienti"));
    mSchedaAnagrafica = voce("mSchedaAnagrafica", QStringLiteral("Scheda Cliente"), "mAnagrafiche");
    mCercaAnagrafica = voce("mCercaAnagrafica", QStringLiteral("Cerca Cliente"), "mAnagrafiche");

    mPrenotazioni = voce("mPrenotazioni", QStringLiteral("Prenotazioni"));
    mStoricoPrenotazioni = voce("mStoricoPrenotazioni", QStringLiteral("Storico"), "mPrenotazioni");
    mStatistichePrenotazioni = voce("mStatistichePrenotazioni", QStringLiteral("Statistiche"), "mPrenotazioni");
    mPlanning = voce("mPlanning", QStringLiteral("Planning"), "mPrenotazioni");
    separatore("mPrenotazioni");
    mStampaSituazione = voce("mStampaSituazione", QStringLiteral("Stampa Situazione Articoli"), "mPrenotazioni");
    mStampaSituazioneGiornalieraAttrezzatura =
        voce("mStampaSituazioneGiornalieraAttrezzatura", QStringLiteral("Stampa Situazione Giornaliera Attrezzature"),
             "mPrenotazioni");
    mStampaSituazioneDettagliataGiornaliera = voce("mStampaSituazioneDettagliataGiornaliera",
                                                   QStringLiteral("Stampa Preparazione Giornaliera Spiaggia"),
                                                   "mPrenotazioni");
    separatore("mPrenotazioni");
    MStampaSemplificataAttrezzatureLibere = voce("MStampaSemplificataAttrezzatureLibere",
                                                 QStringLiteral("Stampa Semplificata Attrezzature Libere"),
                                                 "mPrenotazioni");
    mStampaSemplificataGiornalieri =
        voce("mStampaSemplificataGiornalieri", QStringLiteral("Stampa Semplificata Giornalieri"), "mPrenotazioni");
    separatore("mPrenotazioni");
    ChiudiPrenotazioniScadute =
        voce("ChiudiPrenotazioniScadute", QStringLiteral("Chiudi Prenotazioni Scadute"), "mPrenotazioni");

    mDocumenti = voce("mDocumenti", QStringLiteral("Documenti"));
    mRicevuteFatture = voce("mRicevuteFatture", QStringLiteral("Ricevute / Fatture"), "mDocumenti");
    mTrovaDocumento = voce("mTrovaDocumento", QStringLiteral("Trova Documento"), "mDocumenti");
    mStatisticheDocumenti = voce("mStatisticheDocumenti", QStringLiteral("Statistiche"), "mDocumenti");
    mStampaIncassi = voce("mStampaIncassi", QStringLiteral("Incassi"), "mDocumenti");

    mOpzioni = voce("mOpzioni", QStringLiteral("Visualizza"));
    mVisualizzaDisponibilitaArticoli =
        voce("mVisualizzaDisponibilitaArticoli", QStringLiteral("Disponibilità Articoli"), "mOpzioni");
    mVisualizzaPagamenti = voce("mVisualizzaPagamenti", QStringLiteral("Pagamenti"), "mOpzioni");
    mVisualizzaNumeri = voce("mVisualizzaNumeri", QStringLiteral("Numeri"), "mOpzioni");
    mVisualizzaCercaCliente = voce("mVisualizzaCercaCliente", QStringLiteral("Cerca Cliente"), "mOpzioni");
    mVisualizzaPrenotazioniInScadenza =
        voce("mVisualizzaPrenotazioniInScadenza", QStringLiteral("Prenotazioni in Scadenza"), "mOpzioni");
    mPrenotazioniDaConfermare =
        voce("mPrenotazioniDaConfermare", QStringLiteral("Prenotazioni da Confermare"), "mOpzioni");
    separatore("mOpzioni");
    mVisualizzaGiornalieri = voce("mVisualizzaGiornalieri", QStringLiteral("Visualizza Giornalieri"), "mOpzioni");
    mVisualizzaStagionali = voce("mVisualizzaStagionali", QStringLiteral("Visualizza Stagionali"), "mOpzioni");
    // These eight entries are switches. They start unchecked; Form_Load then sets them from the
    // stored variables, the payments one just for a user with full access.
    for (MenuItem* m : {mVisualizzaDisponibilitaArticoli, mVisualizzaPagamenti, mVisualizzaNumeri,
                        mVisualizzaCercaCliente, mVisualizzaPrenotazioniInScadenza, mPrenotazioniDaConfermare,
                        mVisualizzaGiornalieri, mVisualizzaStagionali})
        m->SetChecked(false);

    mInfo = voce("mInfo", QStringLiteral("Info"));
    mRefresh = voce("mRefresh", QStringLiteral("Refresh"));
}

// Creates the controls at fixed design positions, containers before their contents, since a Look
// names its container by pointer. Several groups start hidden and share one place, so what the
// user sees is decided later by visibility. Positions that depend on the window's width or height
// are set again by Ridimensiona.
void F_Spiaggia::crea()
{
    // The map lies under every other control.
    Mappa = new map::MappaSpiaggia(client());
    Mappa->setGeometry(client()->rect());
    Mappa->lower();

    // ---- the top band ----
    // The band reaches 60 twips lower than its design so that the season
    // line, drawn just below the bar, lies wholly inside it.
    Frame1 = AddFrame(QStringLiteral("Frame1"), {-30, -150, 14745, 1395}, QString(), {.border = 0});
    // Coordinates of controls placed with this Look count from Frame1: the frame's top is -150 and
    // Shape1's is 150, so the bar begins at the window's upper edge.
    const Look in1{.in = Frame1};
    Shape1 = AddShape(QStringLiteral("Shape1"), {60, 150, 14625, 1125}, in1);
    Shape1->SetFillStyle(vbFSSolid);
    Shape1->SetFillColor(RGB(214, 228, 242));
    Shape1->SetBorderColor(RGB(128, 128, 128));
    Text4 = AddTextBox(QStringLiteral("Text4"), {90, 210, 5535, 270}, QStringLiteral("GIORNO VISUALIZZATO"),
                       {.in = Frame1, .font = kArial, .size = 8, .bold = true, .back = vbWhite, .align = vbCenter,
                        .locked = true});
    // tempdat and tempdat2 lie over the heading Text4 and divide its width: the first spans 90 to
    // 2835, the second 2850 to 5625, which is also where Text4 ends. They start empty and hidden;
    // the Change handlers in collega show them as soon as they hold text.
    tempdat = AddTextBox(QStringLiteral("tempdat"), {90, 210, 2745, 270}, QString(),
                         {.in = Frame1, .font = kArial, .size = 8, .bold = true, .align = vbCenter, .locked = true,
                          .visible = false});
    tempdat2 = AddTextBox(QStringLiteral("tempdat2"), {2850, 210, 2775, 270}, QString(),
                          {.in = Frame1, .font = kArial, .size = 8, .bold = true, .align = vbCenter, .locked = true,
                           .visible = false});
    Shape5 = AddShape(QStringLiteral("Shape5"), {180, 510, 480, 375}, in1);
    Shape4 = AddShape(QStringLiteral("Shape4"), {180, 870, 480, 375}, in1);
    for (Shape* s : {Shape5, Shape4}) {
        s->SetFillStyle(vbFSSolid);
        s->SetFillColor(vbWhite);
    }
    Label1 = AddLabel(QStringLiteral("Label1"), {250, 570, 390, 255}, QStringLiteral("DAL"),
                      {.in = Frame1, .font = kArial, .size = 9, .bold = true, .backStyle = vbTransparent});
    Label2 = AddLabel(QStringLiteral("Label2"), {370, 930, 270, 255}, QStringLiteral("AL"),
                      {.in = Frame1, .font = kArial, .size = 9, .bold = true, .backStyle = vbTransparent});
    MenoArrivo = AddButton(QStringLiteral("MenoArrivo"), {690, 510, 350, 375}, QStringLiteral("<"),
                           {.in = Frame1, .font = kArial, .size = 9, .bold = true});
    Dal = AddDatePicker(QStringLiteral("Dal"), {1050, 510, 3195, 375}, {.in = Frame1, .font = kArial, .size = 9, .bold = true});
    PiuArrivo = AddButton(QStringLiteral("PiuArrivo"), {4260, 510, 350, 375}, QStringLiteral(">"),
                          {.in = Frame1, .font = kArial, .size = 9, .bold = true});
    MenoPartenza = AddButton(QStringLiteral("MenoPartenza"), {690, 870, 350, 375}, QStringLiteral("<"),
                             {.in = Frame1, .font = kArial, .size = 9, .bold = true});
    Al = AddDatePicker(QStringLiteral("Al"), {1050, 870, 3195, 375}, {.in = Frame1, .font = kArial, .size = 9, .bold = true});
    PiuPartenza = AddButton(QStringLiteral("PiuPartenza"), {4260, 870, 350, 375}, QStringLiteral(">"),
                            {.in = Frame1, .font = kArial, .size = 9, .bold = true});
    Command1 = AddButton(QStringLiteral("Command1"), {4590, 510, 1010, 375}, QStringLiteral("« stag."),
                         {.in = Frame1, .font = kArial, .size = 8, .bold = true, .tip = QStringLiteral("IMPOSTA STAGIONALE")});
    Command2 = AddButton(QStringLiteral("Command2"), {4590, 870, 1010, 375}, QStringLiteral("« oggi"),
                         {.in = Frame1, .font = kArial, .size = 8, .bold = true, .tip = QStringLiteral("IMPOSTA DATA ODIERNA")});
    // Both lines begin as hidden points without length at 60, 1305. The bar ends at 150 + 1125 =
    // 1275 and the frame is 1395 high, so a line at 1305 has its centre 30 twips below the bar and
    // 90 above the frame's end.
    LineBordo = AddLine(QStringLiteral("LineBordo"), 60, 1305, 60, 1305, {.in = Frame1, .visible = false});
    LineBordo->SetBorderWidth(5);
    LineBordo->SetBorderColor(RGB(64, 64, 64));
    LineStagionale = AddLine(QStringLiteral("LineStagionale"), 60, 1305, 60, 1305, {.in = Frame1, .visible = false});
    LineStagionale->SetBorderWidth(3);
    LineStagionale->SetBorderColor(Giallo);

    Text5 = AddTextBox(QStringLiteral("Text5"), {5640, 210, 2835, 270}, QStringLiteral("TIPO PRENOTAZIONE"),
                       {.in = Frame1, .font = kArial, .size = 8, .bold = true, .back = vbWhite, .align = vbCenter,
                        .locked = true});
    Shape2 = AddShape(QStringLiteral("Shape2"), {5655, 510, 1005, 735}, in1);
    Shape3 = AddShape(QStringLiteral("Shape3"), {6675, 510, 1005, 735}, in1);
    for (Shape* s : {Shape2, Shape3})
        s->SetFillStyle(vbFSSolid);
    Shape2->SetFillColor(RGB(255, 255, 128));
    Shape3->SetFillColor(RGB(212, 208, 200));
    Image3 = AddImage(QStringLiteral("Image3"), {5790, 540, 750, 420}, {.in = Frame1, .stretch = true});
    Image2 = AddImage(QStringLiteral("Image2"), {6810, 540, 750, 420}, {.in = Frame1, .stretch = true});
    Image3->LoadPicture(QStringLiteral("PrenotazioneSingola2.bmp"));
    Image2->LoadPicture(QStringLiteral("PrenotazioneMultipla.bmp"));
    PrenotazioneSingola = AddOptionButton(QStringLiteral("PrenotazioneSingola"), {5670, 990, 975, 225},
                                          QStringLiteral("Singola"),
                                          {.in = Frame1, .font = kArial, .size = 8, .bold = true,
                                           .back = RGB(255, 255, 128)});
    PrenotazioneMultipla = AddOptionButton(QStringLiteral("PrenotazioneMultipla"), {6690, 990, 975, 225},
                                           QStringLiteral("Multipla"),
                                           {.in = Frame1, .font = kArial, .size = 8, .bold = true,
                                            .back = RGB(212, 208, 200), .enabled = false});

    GiornalieroVeloce = AddButton(QStringLiteral("GiornalieroVeloce"), {7710, 510, 765, 735},
                                  QStringLiteral("Giorn.\nVeloce"),
                                  {.in = Frame1, .font = kArial, .size = 7, .bold = true,
                                   .tip = QStringLiteral("CREAZIONE DI UNA PRENOTAZIONE GIORNALIERA VELOCE"),
                                   .enabled = false});
    // Has the same place and size as the button GiornalieroVeloce, so when visible it hides the
    // button. Its picture carries the tip that explains why the function cannot be used.
    FrameGiornalieroVeloce = AddFrame(QStringLiteral("FrameGiornalieroVeloce"), {7710, 510, 765, 735}, QString(),
                                      {.in = Frame1, .back = RGB(200, 200, 200), .border = 0, .visible = false});
    ImmagineGiornalieroVeloce =
        AddImage(QStringLiteral("ImmagineGiornalieroVeloce"), {0, 0, 765, 735},
                 {.in = FrameGiornalieroVeloce,
                  .tip = QStringLiteral("FUNZIONE NON DISPONIBILE NELLA VISUALIZZAZIONE PERIODICA")});
    Text8 = AddTextBox(QStringLiteral("Text8"), {8490, 210, 915, 270}, QStringLiteral("INGRESSI"),
                       {.in = Frame1, .font = kArial, .size = 8, .bold = true, .back = vbWhite, .align = vbCenter,
                        .locked = true});
    Ingressi = AddButton(QStringLiteral("Ingressi"), {8520, 510, 855, 735}, QStringLiteral("Ingressi"),
                         {.in = Frame1, .font = kArial, .size = 8, .bold = true});

    // ---- the side panels, one at a time in the same place ----
    FrameCercaCliente = AddFrame(QStringLiteral("FrameCercaCliente"), {9420, 180, 3795, 1050},
                                 QStringLiteral("CERCA CLIENTE IN SPIAGGIA"),
                                 {.in = Frame1, .font = kArial, .size = 8, .bold = true, .visible = false});
    Label5 = AddLabel(QStringLiteral("Label5"), {120, 300, 1800, 255}, QStringLiteral("Seleziona Cliente:"),
                      {.in = FrameCercaCliente, .font = kArial, .size = 8, .backStyle = vbTransparent});
    CercaCliente = AddComboBox(QStringLiteral("CercaCliente"), {120, 570, 3015, 315}, QString(),
                               {.in = FrameCercaCliente, .font = kArial, .size = 8});
    Command3 = AddButton(QStringLiteral("Command3"), {3195, 540, 495, 375}, QStringLiteral("»"),
                         {.in = FrameCercaCliente, .font = kArial, .size = 10, .bold = true});

    FramePrenotazioniDaConfermare = AddFrame(QStringLiteral("FramePrenotazioniDaConfermare"), {9420, 180, 3795, 1050},
                                             QString(), {.in = Frame1, .visible = false});
    ImmagineDaConfermare = AddImage(QStringLiteral("ImmagineDaConfermare"), {150, 420, 210, 210},
                                    {.in = FramePrenotazioniDaConfermare});
    // The legend asks map::ImmagineMarca for the mark, as the three payment legends further down
    // do, so it keeps no picture of its own.
    ImmagineDaConfermare->SetPicture(map::ImmagineMarca(map::Matrice::PrenotazioniDaConfermare));
    Label7 = AddLabel(QStringLiteral("Label7"), {480, 150, 3225, 780},
                      QStringLiteral("GLI ARTICOLI CHE HANNO IL SIMBOLO CONTENGONO PRENOTAZIONI DA CONFERMARE"),
                      {.in = FramePrenotazioniDaConfermare, .font = kArial, .size = 8, .bold = true,
                       .backStyle = vbTransparent, .wordWrap = true});

    FrameHelpVisualizzaPrenotazioniInScadenza =
        AddFrame(QStringLiteral("FrameHelpVisualizzaPrenotazioniInScadenza"), {9420, 180, 3795, 1050}, QString(),
                 {.in = Frame1, .visible = false});
    Label9 = AddLabel(QStringLiteral("Label9"), {120, 120, 3555, 255},
                      QStringLiteral("PRENOTAZIONI IN SCADENZA NEI PROSSIMI GIORNI"),
                      {.in = FrameHelpVisualizzaPrenotazioniInScadenza, .font = kArial, .size = 7, .bold = true,
                       .backStyle = vbTransparent});
    Command5 = AddButton(QStringLiteral("Command5"), {120, 420, 2475, 495}, QStringLiteral("Imposta"),
                         {.in = FrameHelpVisualizzaPrenotazioniInScadenza, .font = kArial, .size = 8, .bold = true,
                          .tip = QStringLiteral("Visualizza il periodo in base ai giorni di preavviso impostati")});
    Command4 = AddButton(QStringLiteral("Command4"), {2640, 420, 1035, 495}, QStringLiteral("Stampa"),
                         {.in = FrameHelpVisualizzaPrenotazioniInScadenza, .font = kArial, .size = 8, .bold = true});

    FrameHelpPagamenti = AddFrame(QStringLiteral("FrameHelpPagamenti"), {9420, 180, 3795, 1050}, QString(),
                                  {.in = Frame1, .visible = false});
    ImmagineNonSaldato = AddImage(QStringLiteral("ImmagineNonSaldato"), {240, 180, 210, 210}, {.in = FrameHelpPagamenti});
    ImmagineSoloAcconto = AddImage(QStringLiteral("ImmagineSoloAcconto"), {240, 450, 210, 210}, {.in = FrameHelpPagamenti});
    ImmagineSaldato = AddImage(QStringLiteral("ImmagineSaldato"), {240, 720, 210, 210}, {.in = FrameHelpPagamenti});
    ImmagineNonSaldato->SetPicture(map::ImmagineMarca(map::Matrice::PallinaRossa));
    ImmagineSoloAcconto->SetPicture(map::ImmagineMarca(map::Matrice::PallinaGialla));
    ImmagineSaldato->SetPicture(map::ImmagineMarca(map::Matrice::PallinaVerde));
    const Look legenda{.in = FrameHelpPagamenti, .font = kArial, .size = 8, .bold = true, .backStyle = vbTransparent};
    Label3 = AddLabel(QStringLiteral("Label3"), {570, 165, 2000, 255}, QStringLiteral("NON SALDATO"), legenda);
    Label4 = AddLabel(QStringLiteral("Label4"), {570, 435, 2000, 255}, QStringLiteral("SOLO ACCONTO"), legenda);
    Label6 = AddLabel(QStringLiteral("Label6"), {570, 705, 2000, 255}, QStringLiteral("SALDATO"), legenda);

    GrigliaDisponibilitaArticoli = AddFlexGrid(QStringLiteral("GrigliaDisponibilitaArticoli"), {9420, 210, 3435, 1035}, 1,
                                               4, {.in = Frame1, .font = kArial, .size = 8, .visible = false});
    GrigliaDisponibilitaArticoli->SetFixedCols(0);
    GrigliaDisponibilitaArticoli->SetScrollBars(0);
    CalcolaDisponibilita = AddButton(QStringLiteral("CalcolaDisponibilita"), {9400, 360, 3500, 740},
                                     QStringLiteral("« Calcola disponibilità »"),
                                     {.in = Frame1, .font = kArial, .size = 8, .bold = true, .visible = false});
    Frame6 = AddFrame(QStringLiteral("Frame6"), {9420, 210, 3495, 1035}, QString(), {.in = Frame1, .visible = false});
    Label10 = AddLabel(QStringLiteral("Label10"), {90, 240, 3315, 255},
                       QStringLiteral("Aggiornamento disponibilità in corso..."),
                       {.in = Frame6, .font = kArial, .size = 8, .bold = true, .backStyle = vbTransparent});
    ProgressBar = AddProgressBar(QStringLiteral("ProgressBar"), {105, 600, 3285, 255}, {.in = Frame6, .visible = false});

    Frame7 = AddFrame(QStringLiteral("Frame7"), {9420, 210, 3795, 1035}, QString(),
                      {.in = Frame1, .back = GrigioInfo, .visible = false});
    ClienteGiornalieroVeloce = AddTextBox(QStringLiteral("ClienteGiornalieroVeloce"), {150, 200, 2490, 315},
                                          QStringLiteral("Cliente Generico"), {.in = Frame7, .font = kArial, .size = 8});
    GiornalieroPagato = AddCheckBox(QStringLiteral("GiornalieroPagato"), {2700, 240, 975, 255}, QStringLiteral("Pagato"),
                                    {.in = Frame7, .font = kArial, .size = 8, .bold = true, .back = GrigioInfo});
    Command6 = AddButton(QStringLiteral("Command6"), {150, 570, 2505, 375}, QStringLiteral("Conferma"),
                         {.in = Frame7, .font = kArial, .size = 8, .bold = true, .back = RGB(192, 255, 192)});
    Command7 = AddButton(QStringLiteral("Command7"), {2670, 570, 975, 375}, QStringLiteral("Annulla"),
                         {.in = Frame7, .font = kArial, .size = 8, .bold = true, .back = RGB(255, 192, 192)});

    LeggiChiaveElettronica = AddButton(QStringLiteral("LeggiChiaveElettronica"), {12570, 210, 1005, 1010},
                                       QStringLiteral("Leggi Chiave"),
                                       {.in = Frame1, .font = kArial, .size = 8, .bold = true, .visible = false});
    Fine = AddButton(QStringLiteral("Fine"), {13560, 210, 1065, 1010}, QStringLiteral("Fine"),
                     {.in = Frame1, .font = kArial, .size = 10, .bold = true});

    // The availability panel's heading strip lies over its grid's caption
    // row, as wide as the grid's columns: at Arial 8 its blanks span the
    // "Articolo" column, so that each word stands over its column of figures. The choice sits beside the grid (right
    // of its wide size): the map below the band stays free.
    Text2 = AddTextBox(QStringLiteral("Text2"), {9420, 210, 3570, 255},
                       QString(44, QLatin1Char(' ')) + QStringLiteral("| TOT.  OCC.  DISP."),
                       {.in = Frame1, .font = kArial, .size = 8, .bold = true, .back = GrigioChiaro, .locked = true,
                        .visible = false});
    FrameDisponibilitaArticoliAttrezzature =
        AddFrame(QStringLiteral("FrameDisponibilitaArticoliAttrezzature"), {13275, 210, 3825, 345}, QString(),
                 {.in = Frame1, .border = 0, .visible = false});
    DisponibilitaArticoli = AddOptionButton(QStringLiteral("DisponibilitaArticoli"), {120, 60, 1500, 240},
                                            QStringLiteral("ARTIC."),
                                            {.in = FrameDisponibilitaArticoliAttrezzature, .font = kArial, .size = 8,
                                             .bold = true});
    DisponibilitaAttrezzature = AddOptionButton(QStringLiteral("DisponibilitaAttrezzature"), {1920, 60, 1500, 240},
                                                QStringLiteral("ATTR."),
                                                {.in = FrameDisponibilitaArticoliAttrezzature, .font = kArial,
                                                 .size = 8, .bold = true});

    // ---- selected place ----
    Frame2 = AddFrame(QStringLiteral("Frame2"), {0, 1110, 4425, 1035}, QString(), {.visible = false});
    Text11 = AddTextBox(QStringLiteral("Text11"), {30, 90, 4365, 270},
                        QStringLiteral("  CODICE                   DESCRIZIONE                  NUMERO"),
                        {.in = Frame2, .font = kArial, .size = 7, .bold = true, .back = RGB(64, 64, 64),
                         .fore = vbWhite, .locked = true});
    const Look boxTmp{.in = Frame2, .font = kArial, .size = 8, .bold = true, .locked = true};
    // These three boxes are copies for the upper panel: the Change handlers in collega fill them
    // from CodiceArticolo, DescrizioneArticolo and NumeroArticolo, so a value written into an
    // original in Frame4 appears here too.
    CodiceArticoloTMP = AddTextBox(QStringLiteral("CodiceArticoloTMP"), {30, 390, 795, 315}, QString(), boxTmp);
    DescrizioneArticoloTMP = AddTextBox(QStringLiteral("DescrizioneArticoloTMP"), {840, 390, 2505, 315}, QString(), boxTmp);
    NumeroArticoloTMP = AddTextBox(QStringLiteral("NumeroArticoloTMP"), {3360, 390, 1035, 315}, QString(), boxTmp);

    // ---- occupancy strip ----
    calenda = AddFrame(QStringLiteral("calenda"), {4410, 1110, 9885, 1035}, QString(), {.visible = false});
    // The button's index is the element's index in CompilaStrip's result: i = 32 * r + d. For i =
    // 70, r = 2 and d = 6, so the button stands at left 1020 + 270 * 5 = 2370 and top 120 + 210 *
    // 2 = 540. Day buttons are 300 wide in steps of 270 and 240 high in steps of 210, so
    // neighbours overlap by 30 twips.
    for (int i = 0; i < GiorniStrip; ++i) {
        const int r = i / 32, d = i % 32;
        const double top = 120 + 210 * r;
        if (d == 0)
            AddButton(QStringLiteral("giorno"), {30, top, 1020, 240}, QString(),
                      {.in = calenda, .font = kArial, .size = 8, .back = ColoreIntestazioneMese}, i);
        else
            AddButton(QStringLiteral("giorno"), {1020 + 270.0 * (d - 1), top, 300, 240}, QString(),
                      {.in = calenda, .font = kArial, .size = 8, .tabStop = false}, i);
    }
    giorno = &ArrayOf<CommandButton>(QStringLiteral("giorno"));
    Command16 = AddButton(QStringLiteral("Command16"), {9390, 120, 435, 450}, QStringLiteral("-"),
                          {.in = calenda, .font = kArial, .size = 12, .bold = true, .tip = QStringLiteral("Scorri calendario")});
    Command14 = AddButton(QStringLiteral("Command14"), {9390, 540, 435, 450}, QStringLiteral("+"),
                          {.in = calenda, .font = kArial, .size = 12, .bold = true, .tip = QStringLiteral("Scorri calendario")});
    CompilaCalendario = AddButton(QStringLiteral("CompilaCalendario"), {0, 0, 100, 100}, QString(),
                                  {.in = calenda, .visible = false});

    // ---- multiple selection panel ----
    FramePrenotazioneMultipla = AddFrame(QStringLiteral("FramePrenotazioneMultipla"), {7440, 4800, 7065, 1485}, QString(),
                                         {.visible = false});
    Text7 = AddTextBox(QStringLiteral("Text7"), {0, 0, 7065, 255}, QStringLiteral("PRENOTAZIONE MULTIPLA"),
                       {.in = FramePrenotazioneMultipla, .font = kArial, .size = 8, .bold = true, .align = vbCenter,
                        .locked = true});
    Griglia = AddFlexGrid(QStringLiteral("Griglia"), {60, 300, 5055, 1125}, 4, 1,
                          {.in = FramePrenotazioneMultipla, .font = kArial, .size = 8});
    Prenotazione = AddButton(QStringLiteral("Prenotazione"), {5160, 300, 855, 1125}, QStringLiteral("Prenota"),
                             {.in = FramePrenotazioneMultipla, .font = kArial, .size = 8, .bold = true,
                              .back = RGB(212, 208, 200), .enabled = false});
    AnnullaPrenotazioneMultipla = AddButton(QStringLiteral("AnnullaPrenotazioneMultipla"), {6105, 300, 855, 1125},
                                            QStringLiteral("Annulla"),
                                            {.in = FramePrenotazioneMultipla, .font = kArial, .size = 8, .bold = true});

    // ---- information frame ----
    Frame4 = AddFrame(QStringLiteral("Frame4"), {150, 9330, 14595, 1125}, QString(),
                      {.back = GrigioInfo, .border = 0, .visible = false});
    const Look in4{.in = Frame4, .font = kArial, .size = 8, .bold = true};
    Text1 = AddTextBox(QStringLiteral("Text1"), {30, 30, 4155, 270},
                       QStringLiteral("  CODICE                   DESCRIZIONE                  NUMERO"),
                       {.in = Frame4, .font = kArial, .size = 7, .bold = true, .back = RGB(64, 64, 64), .fore = vbWhite,
                        .locked = true});
    CodiceArticolo = AddTextBox(QStringLiteral("CodiceArticolo"), {30, 330, 795, 315}, QString(),
                                {.in = Frame4, .font = kArial, .size = 8, .bold = true, .locked = true});
    DescrizioneArticolo = AddTextBox(QStringLiteral("DescrizioneArticolo"), {840, 330, 2505, 315}, QString(),
                                     {.in = Frame4, .font = kArial, .size = 8, .bold = true, .locked = true});
    NumeroArticolo = AddTextBox(QStringLiteral("NumeroArticolo"), {3360, 330, 825, 315}, QString(),
                                {.in = Frame4, .font = kArial, .size = 8, .bold = true, .locked = true});
    Shape8 = AddShape(QStringLiteral("Shape8"), {30, 690, 4155, 405}, {.in = Frame4});
    SaldatoNonSaldato = AddLabel(QStringLiteral("SaldatoNonSaldato"), {90, 780, 1995, 255}, QString(),
                                 {.in = Frame4, .font = kArial, .size = 8, .bold = true, .backStyle = vbTransparent});
    LabelTotale = AddLabel(QStringLiteral("LabelTotale"), {2235, 780, 795, 255}, QStringLiteral("TOTALE:"),
                           {.in = Frame4, .font = kArial, .size = 8, .bold = true, .backStyle = vbTransparent});
    TotalePrenotazione = AddTextBox(QStringLiteral("TotalePrenotazione"), {3060, 720, 1035, 315}, QString(),
                                    {.in = Frame4, .font = kArial, .size = 8, .bold = true, .align = vbRightJustify,
                                     .locked = true});
    GrigliaAnagrafiche = AddFlexGrid(QStringLiteral("GrigliaAnagrafiche"), {4200, 30, 4575, 1065}, 1, 5,
                                     {.in = Frame4, .font = kArial, .size = 8});
    GrigliaAnagrafiche->SetFixedCols(0);
    RigheArt = AddFlexGrid(QStringLiteral("RigheArt"), {8790, 30, 4575, 1065}, 1, 2, {.in = Frame4, .font = kArial, .size = 8});
    RigheArt->SetFixedCols(0);
    // The band's upper edge, a pixel in from each end so that the line lies inside the band.
    Line1 = AddLine(QStringLiteral("Line1"), 15, 0, 14580, 0, {.in = Frame4});
    Shape7 = AddShape(QStringLiteral("Shape7"), {13380, 30, 30, 1065}, {.in = Frame4});
    Shape7->SetFillStyle(vbFSSolid);
    Shape7->SetFillColor(RGB(240, 236, 220));
    Image8 = AddImage(QStringLiteral("Image8"), {13410, 60, 600, 960}, {.in = Frame4});
    Image8->SetPicture(Ombrellone());
    ChiudiInfo = AddButton(QStringLiteral("ChiudiInfo"), {13750, 30, 705, 1065}, QStringLiteral("X"),
                           {.in = Frame4, .font = kArial, .size = 14, .bold = true, .tip = QStringLiteral("NASCONDI INFO")});
    IndiceInfoPrenotazione = AddTextBox(QStringLiteral("IndiceInfoPrenotazione"), {0, 0, 100, 100}, QString(),
                                        {.in = Frame4, .visible = false});
    IndiceClienteSelezionato = AddTextBox(QStringLiteral("IndiceClienteSelezionato"), {0, 0, 100, 100}, QString(),
                                          {.in = Frame4, .visible = false});
    // The list holds the addresses of the member pointers, so assigning through b fills the member
    // itself. The first entry names std::pair because the element type is deduced from it; the
    // plain braces after it could not supply one. The list of hidden buttons further down does the
    // same with std::tuple.
    for (auto [b, nome] : {std::pair{&CaricaInfoPrenotazione, "CaricaInfoPrenotazione"},
                           {&AggiornaGrigliaAnagrafiche, "AggiornaGrigliaAnagrafiche"},
                           {&DimensionaGrigliaAnagrafiche, "DimensionaGrigliaAnagrafiche"},
                           {&AggiornaGrigliaArticoli, "AggiornaGrigliaArticoli"},
                           {&DimensionaGrigliaArticoli, "DimensionaGrigliaArticoli"},
                           {&DimensionaInfo, "DimensionaInfo"}})
        *b = AddButton(QString::fromLatin1(nome), {0, 0, 100, 100}, QString(), {.in = Frame4, .visible = false});
    // Covers Frame4 completely, 14595 by 1125 from its corner, so the details of a single booking
    // cannot be read while the warning shows. It is added after the frame's other controls, which
    // puts it above them; a control added to Frame4 later would lie over the warning.
    Frame5 = AddFrame(QStringLiteral("Frame5"), {0, 0, 14595, 1125}, QString(),
                      {.in = Frame4, .back = RGB(224, 224, 224), .border = 0, .visible = false});
    Text6 = AddTextBox(QStringLiteral("Text6"), {100, 420, 14395, 315},
                       QStringLiteral("ATTENZIONE! PIU' PRENOTAZIONI NELL'INTERVALLO DI DATE SELEZIONATO"),
                       {.in = Frame5, .font = kArial, .size = 10, .bold = true, .fore = RGB(192, 0, 0),
                        .align = vbCenter, .locked = true});
    (void)in4;

    // ---- map area ----
    ShapeSelezione = AddShape(QStringLiteral("ShapeSelezione"), {0, 0, 405, 405}, {.visible = false});
    ShapeSelezione->SetBorderColor(vbRed);
    ShapeSelezione->SetBorderWidth(2);
    Errore = AddTextBox(QStringLiteral("Errore"), {2340, 6810, 10725, 345},
                        QStringLiteral("ATTENZIONE! IMMAGINI MANCANTI...Controllare la presenza delle immagini degli articoli"),
                        {.font = kArial, .size = 10, .bold = true, .fore = vbRed, .align = vbCenter, .locked = true,
                         .visible = false});
    quadrato = AddShape(QStringLiteral("quadrato"), {-100, 10755, 16265, 730});
    quadrato->SetFillStyle(vbFSSolid);
    quadrato->SetFillColor(RGB(214, 228, 242));
    quadrato->SetBorderColor(RGB(128, 128, 128));
    linea = AddLine(QStringLiteral("linea"), -100, 10745, 16165, 10745);
    // Shapes and lines lie on the window's surface, under the frames.
    linea->widget()->lower();
    // A lowered widget goes beneath its siblings, so the last call wins the bottom place: the map
    // ends deepest, then quadrato, then linea. Lowering the map earlier would let it hide the
    // strip and its line.
    quadrato->widget()->lower();
    Mappa->lower();
    // Sized like the design window at first; Form_Load resizes it to the screen, brings it to the
    // front and shows it, and Form_Activate hides it again.
    Coperta = AddFrame(QStringLiteral("Coperta"), {0, 0, 16065, 12135}, QString(), {.border = 0, .visible = false});

    // ---- controls driven by code alone ----
    for (auto [b, nome, caption] :
         {std::tuple{&Aggiorna, "Aggiorna", ""}, {&AggiornaGriglia, "AggiornaGriglia", ""},
          {&Parametri, "Parametri", "CaricaParametri"}, {&CaricaClienti, "CaricaClienti", ""},
          {&AggiornaGrigliaDisponibilitaArticoli, "AggiornaGrigliaDisponibilitaArticoli", ""},
          {&ForzaUload, "ForzaUload", ""}})
        *b = AddButton(QString::fromLatin1(nome), {0, 0, 100, 100}, QString::fromUtf8(caption), {.visible = false});
    DataEOraTMP = AddTextBox(QStringLiteral("DataEOraTMP"), {0, 0, 100, 100}, QString(), {.visible = false});
    TimerAggiorna = AddTimer(QStringLiteral("TimerAggiorna"), 500, false);
    ImmagineSpiaggia = AddImage(QStringLiteral("ImmagineSpiaggia"), {0, 0, 100, 100}, {.visible = false});
    // The drawn picture is stored in a hidden image, from where applicaSfondo takes it when no
    // picture file is set or found.
    ImmagineSpiaggia->SetPicture(SfondoIncorporato());
    Winsock1 = new net::DaytimeClient(this);

    // The borderless frames that carry a colour of their own are painted with
    // it: the style that takes their border away also stops their background
    // from being filled, and the cover of the information band must hide the
    // band's grids and labels.
    for (Frame* f : {FrameGiornalieroVeloce, Frame4, Frame5}) {
        // Polishing first lets the style do its work now. The colour set afterwards, the control's
        // own value read back and written again, is then not undone by a later first polish.
        f->widget()->ensurePolished();
        f->SetBackColor(f->BackColor());
    }
}

// Runs once, from the constructor, so handlers such as the Change ones are already in place when
// Form_Load writes values into the controls. The lambdas do little themselves; the work is in the
// named methods, some of which loading, activation and resizing also call directly without going
// through a control.
void F_Spiaggia::collega()
{
    // Menus.
    mDisconnetti->Click = [this] { mDisconnetti_Click(); };
    mAggiornamentoOnLine->Click = [this] { mAggiornamentoOnLine_Click(); };
    // The entry's name is copied into the handler, because the loop variable is gone by the time
    // of a click. apri looks the opening up at that moment, so one registered after the window was
    // built is still found.
    for (MenuItem* m : {mConfigurazioni, mConfiguraSpiaggia, mDefinisciArticoli, mDefinisciAttrezzature,
                        mDefinisciPacchetti, mDefinisciSettori, mArticoliAttrezzatureProposte, mListino,
                        mSchedaAnagrafica, mCercaAnagrafica, mStoricoPrenotazioni, mStatistichePrenotazioni, mPlanning,
                        mStampaSituazione, mStampaSituazioneGiornalieraAttrezzatura,
                        mStampaSituazioneDettagliataGiornaliera, mRicevuteFatture, mTrovaDocumento,
                        mStatisticheDocumenti, mStampaIncassi, mInfo})
        m->Click = [this, nome = m->Name()] { apri(nome); };
    MStampaSemplificataAttrezzatureLibere->Click = [this] { StampaSemplificata_Click(MStampaSemplificataAttrezzatureLibere); };
    mStampaSemplificataGiornalieri->Click = [this] { StampaSemplificata_Click(mStampaSemplificataGiornalieri); };
    ChiudiPrenotazioniScadute->Click = [this] { ChiudiPrenotazioniScadute_Click(); };
    mVisualizzaDisponibilitaArticoli->Click = [this] { mVisualizzaDisponibilitaArticoli_Click(); };
    mVisualizzaPagamenti->Click = [this] { mVisualizzaPagamenti_Click(); };
    mVisualizzaNumeri->Click = [this] { mVisualizzaNumeri_Click(); };
    mVisualizzaCercaCliente->Click = [this] { mVisualizzaCercaCliente_Click(); };
    mVisualizzaPrenotazioniInScadenza->Click = [this] { mVisualizzaPrenotazioniInScadenza_Click(); };
    mPrenotazioniDaConfermare->Click = [this] { mPrenotazioniDaConfermare_Click(); };
    mVisualizzaGiornalieri->Click = [this] { mVisualizzaGiornalieri_Click(); };
    mVisualizzaStagionali->Click = [this] { mVisualizzaStagionali_Click(); };

    // Period controls.
    Dal->CloseUp = [this] { Dal_CloseUp(); };
    Al->CloseUp = [this] { Al_CloseUp(); };
    Command1->Click = [this] { Command1_Click(); };
    Command2->Click = [this] { Command2_Click(); };
    Command5->Click = [this] { Command5_Click(); };
    MenoArrivo->Click = [this] { MenoArrivo_Click(); };
    PiuArrivo->Click = [this] { PiuArrivo_Click(); };
    MenoPartenza->Click = [this] { MenoPartenza_Click(); };
    PiuPartenza->Click = [this] { PiuPartenza_Click(); };
    // The tick passes its work to core::QuandoLibero, as the clock answer further down does, so a
    // refresh does not start in the middle of other work. The text names the request.
    TimerAggiorna->Tick = [this] { core::QuandoLibero(this, "TimerAggiorna", [this] { TimerAggiorna_Timer(); }); };

    // Hidden buttons whose handlers other code calls.
    Aggiorna->Click = [this] { Aggiorna_Click(); };
    AggiornaGriglia->Click = [this] { AggiornaGriglia_Click(); };
    Parametri->Click = [this] { Parametri_Click(); };
    CaricaClienti->Click = [this] { CaricaClienti_Click(); };
    AggiornaGrigliaDisponibilitaArticoli->Click = [this] { AggiornaGrigliaDisponibilitaArticoli_Click(); };
    ForzaUload->Click = [this] { ForzaUload_Click(); };
    CompilaCalendario->Click = [this] { CompilaCalendario_Click(); };
    CaricaInfoPrenotazione->Click = [this] { CaricaInfoPrenotazione_Click(); };
    AggiornaGrigliaAnagrafiche->Click = [this] { AggiornaGrigliaAnagrafiche_Click(); };
    DimensionaGrigliaAnagrafiche->Click = [this] { DimensionaGrigliaAnagrafiche_Click(); };
    AggiornaGrigliaArticoli->Click = [this] { AggiornaGrigliaArticoli_Click(); };
    DimensionaGrigliaArticoli->Click = [this] { DimensionaGrigliaArticoli_Click(); };
    DimensionaInfo->Click = [this] { DimensionaInfo_Click(); };

    // Customer search and availability.
    CercaCliente->GotFocus = [this] { CercaCliente_GotFocus(); };
    CercaCliente->KeyUp = [this](int& k, int s) { CercaCliente_KeyUp(k, s); };
    Command3->Click = [this] { Command3_Click(); };
    CalcolaDisponibilita->Click = [this] { CalcolaDisponibilita_Click(); };
    // The choice reacts to the release of the mouse button and not to Click, so a SetValue from
    // Form_Load does not pass through this handler.
    DisponibilitaArticoli->MouseUp = [this](int b, int s, double x, double y) { DisponibilitaArticoli_MouseUp(b, s, x, y); };
    DisponibilitaAttrezzature->MouseUp = [this](int b, int s, double x, double y) {
        DisponibilitaAttrezzature_MouseUp(b, s, x, y);
    };

    // Buttons of the band.
    Fine->Click = [this] { Fine_Click(); };
    Ingressi->Click = [this] { Ingressi_Click(); };
    Text4->KeyDown = [this](int& k, int s) { Text4_KeyDown(k, s); };
    LeggiChiaveElettronica->Click = [this] { apri(QStringLiteral("LeggiChiaveElettronica")); };
    GiornalieroVeloce->Click = [this] { apri(QStringLiteral("GiornalieroVeloce")); };
    Command4->Click = [this] { Command4_Click(); };

    // The clock check.
    // The answer may come during long work or a busy wait: its question waits for their end.
    Winsock1->Answered = [this](const QString& risposta) {
        // Writing the answer into the hidden box is what starts the check, through the Change
        // handler below. The text is captured by value because the argument may be gone when the
        // delayed work runs.
        core::QuandoLibero(this, "DataEOra", [this, risposta] { DataEOraTMP->SetText(risposta); });
    };
    DataEOraTMP->Change = [this] { DataEOraTMP_Change(); };

    // The places and their selection.
    Mappa->ArticoloClick = [this](int n) { Articolo_Click(n); };
    Mappa->ArticoloDblClick = [this](int n) { Articolo_DblClick(n); };
    CollegaPrenotazioni();
    Mappa->SfondoClick = [this] { Form_Click(); };
    // The list type is written out because the elements are of different control classes, which a
    // bare braced list could not bring to one type. A click on these legends does the same as a
    // click on the map's background, which goes through Form_Click to NascondiDettagli.
    for (Control* c : std::initializer_list<Control*>{FrameHelpPagamenti, Label3, Label4, Label6,
                                                      FrameHelpVisualizzaPrenotazioniInScadenza, Label9})
        c->Click = [this] { NascondiDettagli(); };
    // The selected place's code steers the details: once it becomes empty, the information frame,
    // the upper panel and the strip disappear together, so clearing this one box is enough to
    // close them. A code that is not empty shows nothing by itself. The copy into
    // CodiceArticoloTMP happens in both cases.
    CodiceArticolo->Change = [this] {
        if (CodiceArticolo->Text().isEmpty()) {
            Frame4->SetVisible(false);
            Frame2->SetVisible(false);
            calenda->SetVisible(false);
        }
        CodiceArticoloTMP->SetText(CodiceArticolo->Text());
    };
    NumeroArticolo->Change = [this] { NumeroArticoloTMP->SetText(NumeroArticolo->Text()); };
    DescrizioneArticolo->Change = [this] { DescrizioneArticoloTMP->SetText(DescrizioneArticolo->Text()); };
    // The box is visible while it holds text, and being over Text4 it then replaces its half of
    // the heading; writing an empty text uncovers the heading again. tempdat2 follows the same
    // rule for the other half.
    tempdat->Change = [this] { tempdat->SetVisible(!tempdat->Text().isEmpty()); };
    tempdat2->Change = [this] { tempdat2->SetVisible(!tempdat2->Text().isEmpty()); };

    // Occupancy strip and information frame.
    Command14->Click = [this] { Command14_Click(); };
    Command16->Click = [this] { Command16_Click(); };
    giorno->MouseUp = [this](int i, int b, int s, double x, double y) { giorno_MouseUp(i, b, s, x, y); };
    ChiudiInfo->Click = [this] { ChiudiInfo_Click(); };
    GrigliaAnagrafiche->Click = [this] { GrigliaAnagrafiche_Click(); };
    GrigliaAnagrafiche->DblClick = [this] { GrigliaAnagrafiche_DblClick(); };
}

// ---- helpers ------------------------------------------------------------------------

bool F_Spiaggia::utenteAmministratore() const
{
    // Set by the login itself: a user row cannot pass for the administrator by its name.
    return core::UtenteAmministratore;
}

// Looks up the opening registered under the name and runs it; without one the call does nothing.
// The names are those of the menu entries, plus LeggiChiaveElettronica and GiornalieroVeloce from
// the band's buttons.
void F_Spiaggia::apri(const QString& voce)
{
    if (const auto a = AperturaFinestra(voce))
        a();
}

Periodo F_Spiaggia::PeriodoMostrato() const
{
    return {Dal->Value(), Al->Value()};
}

// Writes the two ends as they come, first day and then last, without comparing them: the caller
// has to see to it that dal is not after al.
void F_Spiaggia::impostaPeriodo(const Periodo& p)
{
    Dal->SetValue(p.dal);
    Al->SetValue(p.al);
}

// The button becomes active when the caller allows it and an opening is registered under its name.
// Going through here rather than calling SetEnabled directly avoids an active button that does
// nothing.
void F_Spiaggia::abilitaGiornalieroVeloce(bool v)
{
    GiornalieroVeloce->SetEnabled(v && HaApertura(QStringLiteral("GiornalieroVeloce")));
}

// ---- loading, activation and closing -------------------------------------------------

void F_Spiaggia::Form_Load()
{
    // 1.
    CaricamentoInCorso = true;
    // Raised here and lowered in Form_Activate, so the first activation puts the background
    // picture in place.
    core::AggiornaImmagineSfondo = true;
    ricostruzione_ = false;

    // 2. Maximised from the start; the normal size spans the screen.
    const double sw = Screen::Width(), sh = Screen::Height();
    // The normal size is a little wider than the screen and less high. With a width of sw + 120
    // the left edge comes to -60, and with a height of sh - 340 the top comes to 170 - 200 = -30.
    SetSize(sw + 120, sh - 340);
    Move((sw - Width()) / 2, (sh - Height()) / 2 - 200);
    if (QScreen* s = QGuiApplication::primaryScreen())
        resize(Screen::SizePixels().boundedTo(s->availableGeometry().size()));
    SetWindowState(vbMaximized);
    Mappa->setGeometry(client()->rect());

    // 3. The cover hides the building of the window.
    Coperta->Move(0, 0, sw, sh);
    // ZOrder(0) brings the cover in front of the other controls. It stays until Form_Activate
    // removes it; a load that ends in a rebuild leaves it on, because activation then returns
    // early.
    Coperta->ZOrder(0);
    Coperta->SetVisible(true);

    // 4. Caption.
    QString caption = QStringLiteral("Ondaris Ver.") + core::VersioneProgramma + QStringLiteral(" - (Utente: ") +
                      core::UtenteCorrente + QStringLiteral(")");
    if (ArchivioInRete(core::PercorsoDatabase))
        caption += QStringLiteral(" (Archivio in rete)");
    SetCaption(caption);

    // The entries whose windows the program has; the rights only disable.
    for (MenuItem* m : {mConfigurazioni, mConfiguraSpiaggia, mDefinisciArticoli, mDefinisciAttrezzature,
                        mDefinisciPacchetti, mDefinisciSettori, mArticoliAttrezzatureProposte, mListino,
                        mSchedaAnagrafica, mCercaAnagrafica, mStoricoPrenotazioni, mStatistichePrenotazioni, mPlanning,
                        mStampaSituazione, mStampaSituazioneGiornalieraAttrezzatura,
                        mStampaSituazioneDettagliataGiornaliera, mRicevuteFatture, mTrovaDocumento,
                        mStatisticheDocumenti, mStampaIncassi, mInfo})
        m->SetEnabled(HaApertura(m->Name()));
    // The simplified prints are looked up apart from the windows, so StampaSemplificata is asked
    // here and not HaApertura; an empty function converts to false and the entry is disabled.
    MStampaSemplificataAttrezzatureLibere->SetEnabled(
        static_cast<bool>(StampaSemplificata(MStampaSemplificataAttrezzatureLibere->Name())));
    mStampaSemplificataGiornalieri->SetEnabled(static_cast<bool>(StampaSemplificata(mStampaSemplificataGiornalieri->Name())));
    Ingressi->SetEnabled(HaApertura(QStringLiteral("Ingressi")));
    LeggiChiaveElettronica->SetEnabled(HaApertura(QStringLiteral("LeggiChiaveElettronica")));

    // 5. Without full access: no takings, no history, no payments.
    if (!core::AccessoCompleto) {
        mStampaIncassi->SetVisible(false);
        mStoricoPrenotazioni->SetVisible(false);
        mVisualizzaPagamenti->SetVisible(false);
        // Hiding the payments entry alone would not be enough: it is also disabled and unchecked,
        // since the steps further down read Checked to decide which panels appear. Its stored
        // option is not loaded without full access either, so it cannot become checked again
        // during the load.
        mVisualizzaPagamenti->SetEnabled(false);
        mVisualizzaPagamenti->SetChecked(false);
        for (Control* c : std::initializer_list<Control*>{SaldatoNonSaldato, LabelTotale, TotalePrenotazione})
            c->SetVisible(false);
    }

    // 6-7.
    UscitaConsentita = false;
    core::RegistrazioneSilenziosa = false;
    // Nothing is pending for the first activation, since a completed load ends with Aggiorna_Click
    // itself.
    core::RidisegnaSpiaggia = false;
    core::ApriConnessioneArchivio();

    // 8-9.
    PrenotazioneSingola->SetValue(true);
    // With offset 0 the strip starts at the current month, or at September for the months after
    // it. The shown period is today alone, with equal first and last day.
    ScostamentoMesiCalendario = 0;
    impostaPeriodo({Clock::Today(), Clock::Today()});

    // 10. Report templates are named without a folder.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    // 11.
    core::CaricaConfigurazioni();
    core::CaricaNomiStampanti();
    core::StampanteDocumentiPresente = core::TrovaStampanteDocumenti();
    core::StampantePdfPresente = core::TrovaStampantePdf();
    core::StampantePosConfigurata = core::TrovaStampantePos();

    // 12-13. The view options as last stored.
    if (core::AccessoCompleto)
        mVisualizzaPagamenti->SetChecked(core::LeggiVariabileBoolean(QStringLiteral("F_Spiaggia_mVisualizzaPagamenti")));
    // The variable's name is the entry's name behind F_Spiaggia_, for example
    // F_Spiaggia_mVisualizzaNumeri. The payments entry is not in this list because it is read
    // above under its access condition.
    for (MenuItem* m : {mVisualizzaNumeri, mVisualizzaCercaCliente, mVisualizzaPrenotazioniInScadenza,
                        mVisualizzaDisponibilitaArticoli, mPrenotazioniDaConfermare, mVisualizzaGiornalieri,
                        mVisualizzaStagionali})
        m->SetChecked(core::LeggiVariabileBoolean(QStringLiteral("F_Spiaggia_") + m->Name()));
    const bool articoli = core::LeggiVariabileBoolean(QStringLiteral("F_Spiaggia_DisponibilitaArticoli"));
    const bool attrezzature = core::LeggiVariabileBoolean(QStringLiteral("F_Spiaggia_DisponibilitaAttrezzature"));
    // Articles win unless equipment alone is stored: with both set, or neither,
    // DisponibilitaArticoli is chosen, so the panel does not start without a choice.
    if (attrezzature && !articoli)
        DisponibilitaAttrezzature->SetValue(true);
    else
        DisponibilitaArticoli->SetValue(true);
    for (MenuItem* m : {mVisualizzaPrenotazioniInScadenza, mVisualizzaCercaCliente, mVisualizzaPagamenti,
                        mVisualizzaDisponibilitaArticoli, mPrenotazioniDaConfermare})
        if (m->Checked())
            mostraPannello(m, true);

    // 14-15.
    DataEOraAttuali();
    core::ScriviInfoProgramma(core::VersioneProgramma);

    // 16. The VAT table: the step that meets a missing archive or table.
    static int ricostruzioni = 0;
    // Two counters with different lives: ricostruzioni is static and survives the replacement of
    // the window, which brings a new load, while blocchi counts the locked attempts of this load
    // alone. The first stops an endless chain of rebuilds, the second an endless wait.
    int blocchi = 0;
    for (;;) {
        try {
            core::LeggiAliquoteIva();
            // A table that could be read clears the count, so a later loss of the archive gets one
            // new attempt at rebuilding.
            ricostruzioni = 0;
            break;
        } catch (const db::DbError& e) {
            if (e.number() == db::err::FileNotFound || e.number() == db::err::TableNotFound) {
                // First miss: the count goes from 0 to 1, the rebuild is arranged and the load
                // ends at once, leaving the backup check, the refresh and PrimaAttivazione to the
                // next load. Second miss: the count is already 1, so it returns to 0, the message
                // appears and the load carries on without the rates.
                if (ricostruzioni == 0) {
                    ++ricostruzioni;
                    ricostruisci();
                    return;
                }
                ricostruzioni = 0;
                core::MessaggioErrore(QStringLiteral("Attenzione, impossibile creare l'archivio:\r") +
                                      core::PercorsoDatabase);
                break;
            }
            // The count is raised before the comparison, and just for a locked archive. With a
            // limit of 5, failures 1 to 4 wait and try again, and the fifth falls through to the
            // message below.
            if (e.number() == db::err::Locked && ++blocchi < core::LimiteRipetizioni) {
                core::AttendiArchivioOccupato(blocchi);
                continue;
            }
            if (e.number() == db::err::Locked)
                core::MessaggioErrore(QStringLiteral("Attenzione, l'archivio è occupato: le aliquote IVA non sono "
                                                     "state caricate."));
            break;
        }
    }

    // 17. The day's automatic backup, when the settings ask for it.
    if (const auto controllo = ControlloSalvataggioAutomatico())
        controllo();

    // 18-19.
    Aggiorna_Click();
    // Tells the next Form_Activate to lay the window out once. It is set near the end, so a load
    // that was cut short by a rebuild does not ask for it.
    PrimaAttivazione = true;
    core::ScriviLogUtente(QStringLiteral("Accesso"));
}

// Called from Form_Load when the archive or the VAT table cannot be found. It creates the archive
// right away but leaves the replacement of the window to the event loop, because the window's own
// load is still on the stack at this point.
void F_Spiaggia::ricostruisci()
{
    // The archive is created (or completed) and the window built again from
    // its first step, once the current load has returned.
    ricostruzione_ = true;
    core::ChiudiConnessioneArchivio();
    // A creation that did not complete shows at the next load, which meets
    // the missing table again and stops rebuilding.
    CreazioneArchivio();
    // Runs on a later turn of the event loop. The lambda captures nothing and looks the window up
    // again, so if the window has gone meanwhile nothing more happens. UscitaConsentita must be
    // true before Unload, or Form_QueryUnload would refuse it; the load of the new window sets it
    // back to false.
    QTimer::singleShot(0, [] {
        auto* f = Forms::find<F_Spiaggia>();
        if (!f)
            return;
        UscitaConsentita = true;
        f->Unload();
        Forms::get<F_Spiaggia>().Show();
    });
}

// Finishes what a load began and repeats on later activations, where flags reduce it to the work
// that is due. The order counts: resizing is released first, the redraw and background come next,
// the first layout follows, the cover goes when these are done, and the size is noted last.
void F_Spiaggia::Form_Activate()
{
    // Each step runs in its own try block, so a failure is swallowed and the next steps still run;
    // above all, the cover is removed even if a redraw failed.
    auto passo = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    // The window is about to be unloaded, so nothing is finished and the cover stays.
    // CaricamentoInCorso stays true as well, which keeps Form_Resize from laying out controls.
    if (ricostruzione_)
        return;
    passo([] { CaricamentoInCorso = false; });
    passo([this] {
        // The flag is lowered after the refresh. If Aggiorna_Click throws, the step ends before
        // that line and the next activation tries again; the background step below works the same
        // way.
        if (core::RidisegnaSpiaggia) {
            Aggiorna_Click();
            core::RidisegnaSpiaggia = false;
        }
    });
    passo([this] {
        if (core::AggiornaImmagineSfondo) {
            applicaSfondo();
            core::AggiornaImmagineSfondo = false;
        }
    });
    passo([this] {
        if (mVisualizzaPrenotazioniInScadenza->Checked())
            FrameHelpVisualizzaPrenotazioniInScadenza->SetVisible(true);
    });
    passo([this] { SettaPermessiUtente(); });
    // Read again at each activation, so a change of the setting shows once the user returns to
    // this window.
    passo([this] { LeggiChiaveElettronica->SetVisible(core::AbilitaGestioneLettoreChiaviElettroniche); });
    passo([this] { mLogUtenti->SetVisible(false); });
    passo([this] {
        // Form_Resize skipped the layout during loading, so it is made up for here, once per
        // completed load.
        if (PrimaAttivazione) {
            Ridimensiona();
            PrimaAttivazione = false;
        }
    });
    passo([this] { Coperta->SetVisible(false); });
    passo([this] {
        // Noted last, so a following Form_Resize with the same size sees no change and returns
        // without another layout or refresh.
        AltezzaPrecedente = Height();
        LarghezzaPrecedente = Width();
    });
}

// Three outcomes: a configured file that exists and loads becomes the map's background; one that
// exists but cannot be read changes nothing; an empty setting or a missing file falls back to the
// picture drawn in the program. Emptiness is judged on the setting itself, so it does not depend
// on what the mapping makes of an empty path.
void F_Spiaggia::applicaSfondo()
{
    const QString file = sys::MapWindowsPath(core::PercorsoImmagineSfondo);
    if (!core::PercorsoImmagineSfondo.isEmpty() && QFileInfo(file).isFile()) {
        QPixmap p;
        if (p.load(file))
            Mappa->SetSfondo(p);
        return;  // a picture that cannot be read leaves the previous one
    }
    Mappa->SetSfondo(ImmagineSpiaggia->Picture());
}

// The map follows the window at once, even during loading; the rest waits until loading is over
// and the size has really changed. Then the controls are laid out and, depending on the window
// state before and after, the contents are refreshed.
void F_Spiaggia::Form_Resize()
{
    Mappa->setGeometry(client()->rect());
    if (CaricamentoInCorso)
        return;
    const float h = static_cast<float>(Height());
    const float w = static_cast<float>(Width());
    if (h == static_cast<float>(AltezzaPrecedente) && w == static_cast<float>(LarghezzaPrecedente))
        return;
    const int s = WindowState();
    const int p = StatoFinestraPrecedente;
    Ridimensiona();
    // p is the state at the last handled resize. An unchanged state, or a step between normal and
    // maximised, brings a refresh; coming from or going to minimised does not. With p minimised
    // and s normal, for example, the three conditions fail and the layout alone is renewed.
    if (s == p || (p == vbNormal && s == vbMaximized) || (p == vbMaximized && s == vbNormal))
        Aggiorna_Click();
    // Stored after the test, which needs the old value. The sizes are read again rather than
    // copied from h and w, so a change made during the refresh is noted too.
    StatoFinestraPrecedente = s;
    AltezzaPrecedente = Height();
    LarghezzaPrecedente = Width();
}

// Places the controls that hang on the window's right or lower edge. Later steps read what earlier
// ones set: Frame1's width gives Fine's place, and Fine's place gives LeggiChiaveElettronica's, so
// the order must stay. A step that throws is swallowed and the next ones go on.
void F_Spiaggia::Ridimensiona()
{
    auto passo = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    const double w = Width(), h = Height();
    // For w = 15000 the frame becomes 14880 wide, Fine goes to 14880 - 1065 - 200 = 13615, the bar
    // is 14680 wide, and LeggiChiaveElettronica goes to 13615 - 1065 + 60 = 12610. With its width
    // of 1005 it ends at 13615, exactly where Fine begins.
    passo([&] { Frame1->SetWidth(w - 120); });
    passo([&] { Fine->SetLeft(Frame1->Width() - Fine->Width() - 200); });
    passo([&] { Shape1->SetWidth(Frame1->Width() - 200); });
    passo([&] { LeggiChiaveElettronica->SetLeft(Fine->Left() - Fine->Width() + 60); });
    passo([&] { DimensionaFramePrenotazioneMultipla(); });
    passo([&] { DimensionaInfo_Click(); });
    passo([&] { quadrato->Move(-100, h - 1380, w + 200, 730); });
    passo([&] { linea->SetPoints(-100, h - 1390, w + 100, h - 1390); });
}

// Leaves the program from the Fine button. The flag comes first, because the window refuses an
// ordinary close without it, and the log entry is written before EndProgram, while the program
// still runs.
void F_Spiaggia::Fine_Click()
{
    UscitaConsentita = true;
    core::ScriviLogUtente(QStringLiteral("Chiusura"));
    EndProgram();
}

// Closes this window without ending the program, for code elsewhere that clicks the hidden
// ForzaUload button; the log text names the general settings as the origin.
void F_Spiaggia::ForzaUload_Click()
{
    core::ScriviLogUtente(QStringLiteral("Unload da Configurazioni Generali"));
    UscitaConsentita = true;
    Unload();
}

// MostraAvvio runs when Unload reports that this window has gone; if the close was cancelled, the
// user stays here and nothing else opens.
void F_Spiaggia::mDisconnetti_Click()
{
    UscitaConsentita = true;
    if (Unload())
        MostraAvvio();
}

// Decides whether a close may begin. UnloadMode is known here but not in Form_Unload, so the
// result of the test for the end of the session or the task manager is kept in chiusuraDiSistema_
// for it. Another close, such as the window's cross, passes when UscitaConsentita was set
// beforehand.
void F_Spiaggia::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // A close that is not one of the window's own ways is refused, and the
    // held read-only handle stays open; the end of the session closes it.
    chiusuraDiSistema_ = UnloadMode == vbAppWindows || UnloadMode == vbAppTaskManager;
    if (!UscitaConsentita && !chiusuraDiSistema_)
        Cancel = 1;
}

// Repeats the refusal of Form_QueryUnload before anything is released, so a cancelled close leaves
// a working window. After that the timer is stopped and the clock query aborted before the archive
// connection is closed, so neither brings in new work at that point.
void F_Spiaggia::Form_Unload(int& Cancel)
{
    if (!UscitaConsentita && !chiusuraDiSistema_) {
        Cancel = 1;
        return;
    }
    TimerAggiorna->SetEnabled(false);
    Winsock1->Abort();
    core::ChiudiConnessioneArchivio();
}

void F_Spiaggia::Form_Click()
{
    NascondiDettagli();
}

}  // namespace beach::main
