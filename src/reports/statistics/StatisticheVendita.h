#pragma once
// The document statistics window "Statistiche Documenti": the documents of
// the marked types, of one customer or all, in a date range, listed or summed
// (overall or per customer), or their rows grouped by item or by VAT rate,
// with the totals below, the settings kept from one opening to the next, the
// print of what is shown and the opening of a listed document.

#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

#include <functional>
#include <memory>
#include <vector>

namespace reports::statistics {

struct FiltroDocumenti;
struct RigheRaggruppate;

// The refusal of a reference year that is no year.
inline const QString MessaggioAnnoNonValido = QStringLiteral("Attenzione, anno di riferimento non corretto!");

class StatisticheVendita : public ui::Form {
public:
    StatisticheVendita();
    ~StatisticheVendita() override;

    void CaricaTipiDocumento(bool tutti);
    void Aggiorna_Click();
    void AggiornaPerFattue_Click();
    void AggiornaPerArticoli_Click();
    void AggiornaPerIva_Click();
    void DimensionaGriglia_Click();
    void DimensioneGrigliaArticoli_Click();
    void DimensioneGrigliaIva_Click();
    void CaricaDataRif();
    void Caricaimpostazioni_Click();
    void CaricaProposteClienti();
    void Stampa_Click();
    QStringList RigheStampa() const;
    void TestateFatt_DblClick();

    // Whether a row of the types grid is marked.
    bool TipoSegnato(int riga) const;
    FiltroDocumenti Filtro() const;

    ui::Frame* Frame1;
    ui::FlexGrid* ListaDocumenti;
    ui::CommandButton* TuttiDoc;
    ui::CommandButton* NessunoDoc;
    ui::ComboBox* RagSociale;
    ui::CommandButton* Command1;
    ui::ComboBox* AnnoRiferimento;
    ui::ComboBox* Mese;
    ui::TextBox* daDataDoc;
    ui::TextBox* aDataDoc;
    ui::CommandButton* Command2;
    ui::CommandButton* Aggiorna;
    ui::Frame* Frame2;
    ui::CheckBox* VisTotali;
    ui::CheckBox* TotPerCliente;
    ui::CheckBox* PrezzoZero;
    ui::OptionButton* RaggruppaFatture;
    ui::OptionButton* RaggruppaArticoli;
    ui::OptionButton* RaggruppaPerIva;
    ui::Label* Label5;
    ui::FlexGrid* TestateFatt;
    ui::TextBox* ImponibileTot;
    ui::TextBox* TotaleTot;
    ui::TextBox* ImponibileTotNetto;
    ui::TextBox* TotaleTotNetto;
    ui::TextBox* TotSconto;
    ui::TextBox* TotScontoMerceVal;
    ui::CheckBox* CSconto;
    ui::CheckBox* CScontoVal;
    ui::Frame* StampaPdf;
    ui::CheckBox* AbilitaStampaPdf;
    ui::PictureBox* Picture1;
    ui::CommandButton* Command6;
    ui::CommandButton* Stampa;
    ui::CommandButton* Esci;

    report::ReportControl& repFattura() { return repFattura_; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void ApplicaRaggruppamento();
    void ImpostaPeriodo(int mese, const QString& anno);
    // Whether the year box holds a year the period can be built from; shows
    // the refusal when it does not.
    bool AnnoDelPeriodo();
    void DataGotFocus(ui::TextBox* t);
    void DataLostFocus(ui::TextBox* t);
    void DataDblClick(ui::TextBox* t);
    void AggiornaPerFattue(bool conLista);
    void SegnaRiga(int riga, bool segnata);
    void RiempiGriglia(const std::vector<QStringList>& celle, int colonne);
    void SalvaImpostazioni();

    db::Database archivio_;
    // Both row groupings, read in one pass for "Raggruppa per Articolo".
    std::unique_ptr<RigheRaggruppate> righe_;
    report::ReportControl repFattura_;
    // The widths of the grid's layout, before a column gave way to fit the grid.
    std::vector<double> larghezzeLayout_;
    bool caricamentoImpostazioni_ = false;
    bool inProposte_ = false;
};

// How a listed document is handed to the document window (type, date as
// shown, number as shown). The program wires the document window's hand-over
// here; tests put their own.
void ImpostaAperturaDocumento(std::function<void(const QString& tipo, const QString& data, const QString& numero)> apri);

// Ties the window to the document window at start-up: a listed document opens
// there through its hand-over, and its "Statistiche" button opens this window.
void RegistraApertureStatistiche();

}  // namespace reports::statistics
