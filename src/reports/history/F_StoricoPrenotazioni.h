#pragma once
// The booking history "Storico Prenotazioni": the bookings that match the
// filters, one line per booked place, grouped by booking or ordered by place,
// with the three totals, the print of what is shown and the opening of the
// booking under a double click.

#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "reports/history/Storico.h"

#include <functional>

namespace reports::history {

class F_StoricoPrenotazioni : public ui::Form {
public:
    F_StoricoPrenotazioni();
    ~F_StoricoPrenotazioni() override;

    // The filters as the controls stand.
    FiltroStorico Filtro() const;
    Pagamento PagamentoScelto() const;

    // Procedures of the window.
    void AggiornaGriglia_Click();   // the refresh: the chosen view
    void AggiornaSpiaggia_Click();  // bookings view
    void DimensionaGrigliaSpiaggia_Click();
    void Aggiorna2_Click();         // places view
    void DimensionaGriglia2_Click();
    void CalcolaTotaleSpiaggia(const TotaliStorico& t);  // shows the totals a view added up
    void ColoraRigaSpiaggia(int riga);
    void PulisciGrigliaSpiaggia();
    void CaricaAnnoDiRiferimento();
    void CercaAnagrafica();
    void CercaRagSociale();
    void GrigliaSpiaggia_Click();
    void GrigliaSpiaggia_DblClick();
    void Command1_Click();  // "C"
    void StampaPrenotazioniSpiaggia();
    QStringList RigheStampa() const;  // the print's lines

    int PrimaRigaVisibile = 0;

    ui::Label* Label1;
    ui::FlexGrid* GrigliaSpiaggia;
    ui::Frame* Frame1;
    ui::Frame* Frame2;
    ui::OptionButton* Saldate;
    ui::OptionButton* Acconto;
    ui::OptionButton* NonSaldate;
    ui::OptionButton* Tutte;
    ui::TextBox* DaIncassare;
    ui::TextBox* Incassato;
    ui::TextBox* Totale;
    ui::Frame* Frame3;
    ui::Label* Label2;
    ui::ComboBox* AnnoDiRiferimento;
    ui::TextBox* Dal;
    ui::TextBox* Al;
    ui::ComboBox* Stato;
    ui::CheckBox* PrenotazioniDaConfermare;
    ui::TextBox* CodiceAnagrafica;
    ui::ComboBox* RagSociale;
    ui::CommandButton* Command1;
    ui::CommandButton* Command2;
    ui::Frame* Frame5;
    ui::Label* Label9;
    ui::OptionButton* VisualizzaPrenotazioni;
    ui::OptionButton* VisualizzaArticoli;
    ui::Frame* Frame4;
    ui::CommandButton* Command17;
    ui::CommandButton* Command5;
    ui::Frame* StampaPdf;
    ui::PictureBox* Picture1;
    ui::CheckBox* AbilitaStampaPdf;
    ui::CommandButton* Fine;
    // Hidden.
    ui::TextBox* IndiceCliente;
    ui::TextBox* IndicePrenotazioneSpiaggia;
    ui::CommandButton* AggiornaGriglia;
    ui::CommandButton* AggiornaSpiaggia;
    ui::CommandButton* DimensionaGrigliaSpiaggia;
    ui::CommandButton* Aggiorna2;
    ui::CommandButton* DimensionaGriglia2;

    report::ReportControl& StampaGen() { return stampaGen_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

private:
    // Reads a view with its totals, groups it and shows it.
    void MostraVista(Vista (*leggi)(db::Database&, const FiltroStorico&), void (*componi)(Vista&),
                     const std::vector<ColonnaVista>& colonne);
    void Riempi(Vista v, const std::vector<ColonnaVista>& colonne);

    void Dimensiona(const std::vector<ColonnaVista>& colonne);
    void ScriviVista();
    // Runs a reading under the error routine on the window's own connection
    // when it is open on the archive in use (its pages then stay at hand from
    // one refresh to the next), else on one opened for it.
    bool Leggi(const std::function<void(db::Database&)>& lettura);

    db::Database archivio_;
    report::ReportControl stampaGen_;
    // The highlighted row and the colour its clicked cell had; reset by every fill.
    int rigaEvidenziata_ = 0;
    int colorePrecedente_ = 0;
    bool inRicerca_ = false;
};

}  // namespace reports::history
