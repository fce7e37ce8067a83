/*
 * Declares one form whose controls double as its state: the menu checks hold the view options, the
 * text boxes hold the selected place and the option buttons choose between single and multiple
 * booking. User actions change these controls and then go through Aggiorna_Click, which computes
 * the scale, reads the period's data, draws the map and refills the side panels. Some of those
 * steps let pending events run, so two flags drop a second refresh or availability computation
 * started meanwhile. A refresh also empties the selected place, so code that needs the place must
 * read it first.
 */
#pragma once
// The main window: opened by the login, it holds the menus that reach every
// other window, draws the beach map of the period chosen in its top band and
// shows the selected place's occupancy strip and booking. It closes only
// through "Fine" (the program ends), "Cambia Utente / Disconnetti" (back to
// the start-up window) and the rebuilds that follow a saved configuration or
// the creation of a missing archive.

#include "beach/map/DatiMappa.h"
#include "beach/map/MappaSpiaggia.h"
#include "beach/map/Scala.h"

#include "platform/report/Report.h"
#include "platform/ui/Ui.h"

#include <QPointer>

namespace net {
// A declaration is enough here because the form holds only a pointer; a source that calls the
// client needs its full header.
class DaytimeClient;
}

namespace beach::main {

// True from the first step of the load until the first activation: the
// resize handler does nothing meanwhile.
inline bool CaricamentoInCorso = false;
// The main window may be unloaded; every other attempt to close it is refused.
inline bool UscitaConsentita = false;

// Methods named after a control and an event are not just handlers: several are also called
// directly as steps of other methods. A refresh, for instance, runs Parametri_Click and
// AggiornaGriglia_Click itself, so a change made for the button changes the refresh too.
class F_Spiaggia : public ui::Form {
    Q_OBJECT
public:
    F_Spiaggia();
    ~F_Spiaggia() override;

    // ---- top band -------------------------------------------------------------------
    ui::Frame* Frame1;
    ui::Shape* Shape1;
    ui::TextBox* Text4;
    ui::Shape* Shape5;
    ui::Shape* Shape4;
    ui::Label* Label1;
    ui::Label* Label2;
    // The quick daily booking compares this date with today and asks for confirmation when they
    // differ.
    ui::DatePicker* Dal;
    ui::DatePicker* Al;
    ui::CommandButton* MenoArrivo;
    ui::CommandButton* PiuArrivo;
    ui::CommandButton* MenoPartenza;
    ui::CommandButton* PiuPartenza;
    ui::CommandButton* Command1;
    ui::CommandButton* Command2;
    ui::TextBox* tempdat;
    ui::TextBox* tempdat2;
    // Shown and hidden together with LineStagionale: either both lines of the season bar are drawn
    // or neither is.
    ui::Line* LineBordo;
    ui::Line* LineStagionale;
    ui::TextBox* Text5;
    ui::Shape* Shape2;
    ui::Shape* Shape3;
    // Decides where a quick daily booking takes its places from: when set, the one selected place
    // with the period shown; otherwise the columns of Griglia, each with its own dates.
    ui::OptionButton* PrenotazioneSingola;
    ui::OptionButton* PrenotazioneMultipla;
    ui::Image* Image3;
    ui::Image* Image2;
    ui::CommandButton* GiornalieroVeloce;
    // Raised and shown when the period's mode is not the daily one, and hidden when it is; each
    // refresh decides again.
    ui::Frame* FrameGiornalieroVeloce;
    ui::Image* ImmagineGiornalieroVeloce;
    ui::TextBox* Text8;
    ui::CommandButton* Ingressi;
    ui::CommandButton* LeggiChiaveElettronica;
    ui::CommandButton* Fine;

    // Side panels (one visible at a time).
    ui::Frame* FrameCercaCliente;
    ui::Label* Label5;
    // Its text goes both to the reading of the map data and to the drawing options, so a refresh
    // must keep it while the list of names is replaced.
    ui::ComboBox* CercaCliente;
    ui::CommandButton* Command3;
    ui::Frame* FramePrenotazioniDaConfermare;
    ui::Image* ImmagineDaConfermare;
    ui::Label* Label7;
    ui::Frame* FrameHelpVisualizzaPrenotazioniInScadenza;
    ui::Label* Label9;
    ui::CommandButton* Command5;
    ui::CommandButton* Command4;
    ui::Frame* FrameHelpPagamenti;
    ui::Image* ImmagineNonSaldato;
    ui::Image* ImmagineSoloAcconto;
    ui::Image* ImmagineSaldato;
    ui::Label* Label3;
    ui::Label* Label4;
    ui::Label* Label6;
    ui::TextBox* Text2;
    ui::FlexGrid* GrigliaDisponibilitaArticoli;
    ui::Frame* FrameDisponibilitaArticoliAttrezzature;
    ui::OptionButton* DisponibilitaArticoli;
    ui::OptionButton* DisponibilitaAttrezzature;
    // Its visibility is also state: for a period of several days, availability is computed only if
    // this button is already visible, and is otherwise put off by showing it.
    ui::CommandButton* CalcolaDisponibilita;
    // Raised during an availability computation if the panel's menu option is ticked, and hidden
    // again when the computation ends.
    ui::Frame* Frame6;
    ui::Label* Label10;
    ui::ProgressBar* ProgressBar;
    // Toggled by the quick daily button and hidden by every refresh, so it does not stay open over
    // a map that has changed.
    ui::Frame* Frame7;
    ui::TextBox* ClienteGiornalieroVeloce;
    ui::CheckBox* GiornalieroPagato;
    ui::CommandButton* Command6;
    ui::CommandButton* Command7;

    // ---- selected place and occupancy strip -------------------------------------------
    ui::Frame* Frame2;
    ui::TextBox* Text11;
    ui::TextBox* CodiceArticoloTMP;
    ui::TextBox* DescrizioneArticoloTMP;
    ui::TextBox* NumeroArticoloTMP;
    ui::Frame* calenda;
    ui::ControlArray<ui::CommandButton>* giorno;
    ui::CommandButton* Command14;
    ui::CommandButton* Command16;
    ui::CommandButton* CompilaCalendario;

    // ---- information frame ----------------------------------------------------------
    ui::Frame* Frame4;
    ui::TextBox* Text1;
    // Emptied with NumeroArticolo and DescrizioneArticolo at each refresh; the quick daily booking
    // reads the code and the number from here in single mode.
    ui::TextBox* CodiceArticolo;
    ui::TextBox* DescrizioneArticolo;
    ui::TextBox* NumeroArticolo;
    ui::Shape* Shape8;
    ui::Label* SaldatoNonSaldato;
    ui::Label* LabelTotale;
    ui::TextBox* TotalePrenotazione;
    ui::FlexGrid* GrigliaAnagrafiche;
    ui::FlexGrid* RigheArt;
    ui::Line* Line1;
    ui::Shape* Shape7;
    ui::Image* Image8;
    ui::CommandButton* ChiudiInfo;
    ui::Frame* Frame5;
    ui::TextBox* Text6;
    ui::TextBox* IndiceInfoPrenotazione;
    ui::TextBox* IndiceClienteSelezionato;
    ui::CommandButton* CaricaInfoPrenotazione;
    ui::CommandButton* AggiornaGrigliaAnagrafiche;
    ui::CommandButton* DimensionaGrigliaAnagrafiche;
    ui::CommandButton* AggiornaGrigliaArticoli;
    ui::CommandButton* DimensionaGrigliaArticoli;
    ui::CommandButton* DimensionaInfo;

    // ---- multiple selection panel ------------------------------------------------------
    ui::Frame* FramePrenotazioneMultipla;
    ui::TextBox* Text7;
    // One collected place per column, starting from column 1: row 0 holds the code, row 1 the
    // number, row 2 the first date and row 3 the last. With three columns in all, two places are
    // booked.
    ui::FlexGrid* Griglia;
    ui::CommandButton* Prenotazione;
    ui::CommandButton* AnnullaPrenotazioneMultipla;

    // ---- map area and the rest --------------------------------------------------------
    beach::map::MappaSpiaggia* Mappa;
    // Hidden by each refresh together with the emptying of the selected place, so the marker never
    // outlives the selection it belongs to.
    ui::Shape* ShapeSelezione;
    ui::TextBox* Errore;
    ui::Shape* quadrato;
    ui::Line* linea;
    ui::Frame* Coperta;
    ui::CommandButton* Aggiorna;
    ui::CommandButton* AggiornaGriglia;
    ui::CommandButton* Parametri;
    ui::CommandButton* CaricaClienti;
    ui::CommandButton* AggiornaGrigliaDisponibilitaArticoli;
    ui::CommandButton* ForzaUload;
    ui::TextBox* DataEOraTMP;
    // Delays the refresh that follows the day-step buttons: each step restarts it, and its tick
    // switches it off before refreshing.
    ui::Timer* TimerAggiorna;
    ui::Image* ImmagineSpiaggia;
    net::DaytimeClient* Winsock1;
    report::ReportControl RepFattura;

    // ---- menus ------------------------------------------------------------------------
    ui::MenuItem* mFile;
    ui::MenuItem* mDisconnetti;
    ui::MenuItem* mLogUtenti;
    ui::MenuItem* mAggiornamentoOnLine;
    ui::MenuItem* mImpostazioni;
    ui::MenuItem* mConfigurazioni;
    ui::MenuItem* mConfigurazioneSpiaggia;
    ui::MenuItem* mConfiguraSpiaggia;
    ui::MenuItem* mDefinisciArticoli;
    ui::MenuItem* mDefinisciAttrezzature;
    ui::MenuItem* mDefinisciPacchetti;
    ui::MenuItem* mDefinisciSettori;
    ui::MenuItem* mConfigurazioniAvanzate;
    ui::MenuItem* mArticoliAttrezzatureProposte;
    ui::MenuItem* mListino;
    ui::MenuItem* mAnagrafiche;
    ui::MenuItem* mSchedaAnagrafica;
    ui::MenuItem* mCercaAnagrafica;
    ui::MenuItem* mPrenotazioni;
    ui::MenuItem* mStoricoPrenotazioni;
    ui::MenuItem* mStatistichePrenotazioni;
    ui::MenuItem* mPlanning;
    ui::MenuItem* mStampaSituazione;
    ui::MenuItem* mStampaSituazioneGiornalieraAttrezzatura;
    ui::MenuItem* mStampaSituazioneDettagliataGiornaliera;
    ui::MenuItem* MStampaSemplificataAttrezzatureLibere;
    ui::MenuItem* mStampaSemplificataGiornalieri;
    ui::MenuItem* ChiudiPrenotazioniScadute;
    ui::MenuItem* mDocumenti;
    ui::MenuItem* mRicevuteFatture;
    ui::MenuItem* mTrovaDocumento;
    ui::MenuItem* mStatisticheDocumenti;
    ui::MenuItem* mStampaIncassi;
    ui::MenuItem* mOpzioni;
    ui::MenuItem* mVisualizzaDisponibilitaArticoli;
    ui::MenuItem* mVisualizzaPagamenti;
    ui::MenuItem* mVisualizzaNumeri;
    ui::MenuItem* mVisualizzaCercaCliente;
    ui::MenuItem* mVisualizzaPrenotazioniInScadenza;
    ui::MenuItem* mPrenotazioniDaConfermare;
    ui::MenuItem* mVisualizzaGiornalieri;
    ui::MenuItem* mVisualizzaStagionali;
    ui::MenuItem* mInfo;
    // Its caption reports the refresh: dots are added while one runs, then the whole text is
    // replaced by the seconds it took.
    ui::MenuItem* mRefresh;

    // ---- map refresh cycle and scale ---------------------------------------------------
    void Aggiorna_Click();
    // Must run before AggiornaGriglia_Click, which draws with the scale computed here from the
    // window's size and the beach's rows and columns.
    void Parametri_Click();
    void AggiornaGriglia_Click();
    // While this is true, a call to Aggiorna_Click returns at once and is not queued for later.
    bool AggiornamentoInCorso() const { return aggiornamentoInCorso_; }
    // Requests dropped because another refresh was running are not counted.
    int NumeroRefresh() const { return refresh_; }  // full refreshes completed since the load
    const beach::map::Scala& Scala() const { return scala_; }
    // Refers to the live data, which the next refresh loads again; copy what must survive one.
    const beach::map::DatiMappa& Dati() const { return dati_; }
    // Runs once inside the next refresh, where its pending events are let through.
    std::function<void()> DuranteAggiornamento;

    // ---- period controls and season bar ------------------------------------------------
    void Dal_CloseUp();
    void Al_CloseUp();
    void Command1_Click();
    void Command2_Click();
    void Command5_Click();
    void MenoArrivo_Click();
    void PiuArrivo_Click();
    void MenoPartenza_Click();
    void PiuPartenza_Click();
    void TimerAggiorna_Timer();
    void DisegnaLineaTemporale();
    // Both ends belong to the period: equal dates mean one day, and the day count is the
    // difference plus one.
    beach::map::Periodo PeriodoMostrato() const;

    // ---- view options and customer search ----------------------------------------------
    void mVisualizzaDisponibilitaArticoli_Click();
    void mVisualizzaPagamenti_Click();
    void mVisualizzaNumeri_Click();
    void mVisualizzaCercaCliente_Click();
    void mVisualizzaPrenotazioniInScadenza_Click();
    void mPrenotazioniDaConfermare_Click();
    void mVisualizzaGiornalieri_Click();
    void mVisualizzaStagionali_Click();
    void VisualizzaNascondiGiornalieroVeloce();
    void CaricaClienti_Click();
    // The search list filled with the period's names: those given, else read.
    void RiempiClienti(const QStringList* letti);
    void CercaCliente_GotFocus();
    void CercaCliente_KeyUp(int& KeyCode, int Shift);
    void Command3_Click();

    // ---- availability panel ------------------------------------------------------------
    void AggiornaGrigliaDisponibilitaArticoli_Click();
    void CalcolaDisponibilita_Click();
    void DisponibilitaArticoli_MouseUp(int Button, int Shift, double X, double Y);
    void DisponibilitaAttrezzature_MouseUp(int Button, int Shift, double X, double Y);
    // Stays true while the computation lets events through, so other handlers can run and find it
    // set.
    bool DisponibilitaInCorso() const { return disponibilitaInCorso_; }

    // ---- loading, activation and closing -----------------------------------------------
    void Ridimensiona();
    void Fine_Click();
    void ForzaUload_Click();
    void mDisconnetti_Click();
    bool PrimaAttivazione = false;
    double AltezzaPrecedente = 0;
    double LarghezzaPrecedente = 0;
    int StatoFinestraPrecedente = 0;

    // ---- menus and rights ---------------------------------------------------------------
    void SettaPermessiUtente();
    void Ingressi_Click();
    void Text4_KeyDown(int& KeyCode, int Shift);
    void StampaSemplificata_Click(ui::MenuItem* voce);
    void mAggiornamentoOnLine_Click();

    // ---- clock check --------------------------------------------------------------------
    void DataEOraAttuali();
    void DataEOraTMP_Change();
    void ConfrontaDataEOra(const QString& risposta);

    // ---- place selection and details ----------------------------------------------------
    void Articolo_Click(int Index);
    void Articolo_DblClick(int Index);
    void NascondiDettagli();
    QString IndiceArticoloCliccato;

    // ---- occupancy strip ----------------------------------------------------------------
    void CompilaCalendario_Click();
    void Command14_Click();
    void Command16_Click();
    void giorno_MouseUp(int Index, int Button, int Shift, double X, double Y);
    int ScostamentoMesiCalendario = 0;

    // ---- booking information frame -------------------------------------------------------
    void CaricaInfoPrenotazione_Click();
    void CaricaDatiPrenotazioneSelezionata();
    void AggiornaGrigliaAnagrafiche_Click();
    void DimensionaGrigliaAnagrafiche_Click();
    void AggiornaGrigliaArticoli_Click();
    void DimensionaGrigliaArticoli_Click();
    void DimensionaInfo_Click();
    void ChiudiInfo_Click();
    void GrigliaAnagrafiche_Click();
    void GrigliaAnagrafiche_DblClick();
    void DimensionaFramePrenotazioneMultipla();
    // Bookings from the map and the multiple selection (F_SpiaggiaPrenotazioni.cpp).
    void CollegaPrenotazioni();
    void AbilitaTipoPrenotazione();
    bool ArticoloGiaSelezionato(const QString& codice, const QString& numero, const QDate& dal, const QDate& al) const;
    void RaccogliPosto(const QString& codice, const QString& numero, const QDate& dal, const QDate& al);
    void AttivaPrenota();
    // In multiple mode the quick daily booking stops here on false, before it has gathered a place
    // or called the booking window.
    bool ControllaCorrettezzaDate();
    void DimensionaGrigliaPrenotazioneMultipla_Click();
    void Prenotazione_Click();
    // Also handed to the quick daily booking as a callback, so it can run from inside that call
    // and not just from its button.
    void AnnullaPrenotazioneMultipla_Click();
    void Griglia_RowColChange();
    // The quick daily booking (F_SpiaggiaGiornaliero.cpp).
    void CollegaGiornalieroVeloce();
    void GiornalieroVeloce_Click();
    // Esc (code 27) hides the details; other keys are left alone.
    void GiornalieroVeloce_KeyPress(int& KeyAscii);
    void ClienteGiornalieroVeloce_GotFocus();
    void Command6_Click();
    void Command7_Click();

    // ---- closing expired bookings and the expiring-bookings print -----------------------
    void ChiudiPrenotazioniScadute_Click();
    void Command4_Click();
    void StampaPrenotazioniInScadenza();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& Cancel, int UnloadMode) override;
    void Form_Unload(int& Cancel) override;
    void Form_Click() override;

private:
    void crea();
    void creaMenu();
    void collega();
    // Toggles one of six view options and switches the other five off, so at most one stays
    // ticked; then it stores them and refreshes.
    void opzioneEsclusiva(ui::MenuItem* voce);
    // Only shows or hides controls; it neither changes the menu check nor stores it, which is left
    // to the caller.
    void mostraPannello(ui::MenuItem* voce, bool visibile);
    void memorizzaOpzioni();
    // Takes the step as a plain function from period to period, so the four day buttons share one
    // way of restarting the timer.
    void passoGiorno(beach::map::Periodo (*passo)(beach::map::Periodo));
    // Callers follow it with Aggiorna_Click or with the restarted timer, which is what brings the
    // map in line with the new period.
    void impostaPeriodo(const beach::map::Periodo& p);
    void abilitaGiornalieroVeloce(bool v);
    void apri(const QString& voce);
    bool utenteAmministratore() const;
    void applicaSfondo();
    bool caricamentoInterrotto() const { return ricostruzione_; }
    void ricostruisci();

    // Set by Aggiorna_Click at its start and cleared as its last step, after the refresh has been
    // counted.
    bool aggiornamentoInCorso_ = false;
    // Separate from the refresh flag because availability is also computed outside a refresh, from
    // its button or from the two option buttons.
    bool disponibilitaInCorso_ = false;
    bool ricostruzione_ = false;
    int refresh_ = 0;
    // Kept between refreshes and rewritten by Parametri_Click; the drawing reads it as it stands.
    beach::map::Scala scala_;
    // Its names serve one refresh only: once the search list is filled, NomiLetti is put back to
    // false.
    beach::map::DatiMappa dati_;
    // The names CercaCliente's list was last filled with.
    QStringList nomiNellaLista_;
    bool correzioneInCorso_ = false;
    bool chiusuraDiSistema_ = false;
};

}  // namespace beach::main
