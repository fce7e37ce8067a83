#pragma once
// The user-log viewer: the lines of TabellaLogUtenti in the separate log
// archive, filtered by a period and a user, newest first, and their print.
// The window holds the log archive exclusively from its loading to its
// closing, and reads it only through that connection.

#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Ui.h"

#include <QList>
#include <QStringList>

namespace startup {

// One grid row as a line of the print: each shown column's text, filled with
// blanks to 100 characters, cut to width / 105 characters, then "|".
QString RigaStampaLog(const QStringList& celle, const QList<double>& larghezze);

// The lines of the print: the heading lines from the filters as they read,
// then the grid rows (row 0 the header) between lines of 141 "-".
QStringList RigheStampaLog(const QString& oggi, const QString& dal, const QString& al, const QString& utente,
                           const QList<QStringList>& righe, const QList<double>& larghezze);

class F_LogUtenti : public ui::Form {
    Q_OBJECT
public:
    F_LogUtenti();

    ui::Label* Titolo;
    ui::Frame* Frame1;
    ui::Label* Label1;
    ui::TextBox* Dal;
    ui::Label* Label2;
    ui::TextBox* Al;
    ui::Label* Label3;
    ui::ComboBox* Utente;
    ui::CommandButton* Command1;
    ui::CommandButton* Command2;
    ui::CommandButton* Stampa;
    ui::CommandButton* Command6;
    ui::Frame* StampaPdf;
    ui::CheckBox* AbilitaStampaPdf;
    ui::PictureBox* Picture1;
    ui::CommandButton* Fine;
    ui::FlexGrid* RigheArt;
    ui::CommandButton* Aggiorna;
    ui::CommandButton* CaricaUtenti;
    ui::CommandButton* DimensionaGriglia;
    report::ReportControl StampaGen;

    void Aggiorna_Click();
    void CaricaUtenti_Click();
    void DimensionaGriglia_Click();
    void Command1_Click();
    void Command2_Click();
    void Command6_Click();
    void Stampa_Click();
    void Fine_Click();
    void Picture1_Click();

    // The window's own connection to the log archive.
    db::Database& Connessione() { return connessione_; }

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void Data_DblClick(ui::TextBox* box);
    void Data_LostFocus(ui::TextBox* box);
    db::Database connessione_;
};

}  // namespace startup
