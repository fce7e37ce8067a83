#pragma once
// The two one-day prints: the daily preparation list of the beach
// (F_StampaDettagliataGiornaliera) and the daily equipment situation
// (F_StampaSituazioneGiornalieraAttrezzatura). Each keeps its options in the
// named-value store from one opening to the next; the day and the PDF box
// start afresh.

#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "reports/situation/Composizione.h"

namespace reports::situation {

// What both windows share: the day, the booking-state choice, the lower frame
// and the print.
class F_StampaGiornaliera : public ui::Form {
public:
    void Stampa_Click();
    void oggi_Click();
    void Picture1_Click();
    // The lines of the day shown, under the window's options.
    virtual Righe PreparaStampa(db::Database& d) const = 0;
    bool StampaSuPdf() const;

    ui::Frame* Frame1;
    ui::Label* Label4;
    ui::DatePicker* DataGiorno;
    ui::CommandButton* oggi;
    ui::Label* Label16;
    ui::OptionButton* Tutte;
    ui::OptionButton* SoloAperte;
    ui::OptionButton* SoloChiuse;
    ui::Frame* Frame2;
    ui::CommandButton* Command6;
    ui::Frame* StampaPdf;
    ui::CheckBox* AbilitaStampaPdf;
    ui::PictureBox* Picture1;
    ui::CommandButton* Stampa;
    ui::CommandButton* Fine;
    ui::Shape* Shape3;

    report::ReportControl& StampaGen() { return stampaGen_; }

protected:
    // modello: the template; log: the user-log text before the day; chiavi:
    // the prefix of the three option keys.
    F_StampaGiornaliera(const QString& nome, const QString& modello, const QString& log, const QString& chiavi);
    // The band "PRENOTAZIONI" and the three options on their light blue band
    // (returned), and the lower frame, at the given places.
    ui::Shape* CreaScelta(const QString& banda, double yFascia, double larghezza, const double (&xOpzioni)[3],
                          double wSoloChiuse);
    void CreaFondo(const ui::Twips& frame, double xPdf);
    // The three options from the store (Tutte when none is stored), and back.
    void RipristinaScelta();
    void SalvaScelta();

private:
    QString modello_, log_, chiavi_;
    report::ReportControl stampaGen_;
};

class F_StampaDettagliataGiornaliera : public F_StampaGiornaliera {
public:
    F_StampaDettagliataGiornaliera();
    Righe PreparaStampa(db::Database& d) const override;

    ui::CheckBox* InApertura;
    ui::CheckBox* InChiusura;
    ui::Shape* Shape2;

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;
};

class F_StampaSituazioneGiornalieraAttrezzatura : public F_StampaGiornaliera {
public:
    F_StampaSituazioneGiornalieraAttrezzatura();
    Righe PreparaStampa(db::Database& d) const override;

    ui::Shape* Shape2;
    ui::CheckBox* IncludiPacchetti;
    ui::CheckBox* IncludiArticoli;
    ui::Shape* Shape1;

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
};

}  // namespace reports::situation
