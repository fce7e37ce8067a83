#pragma once
// The hidden window of the archive's creation and upgrade: each step writes its
// progress line into riga, whose change lists it, numbered, in the grid Help.

#include "platform/ui/Form.h"

#include <QStringList>

namespace archive {

class F_CreazioneDB : public ui::Form {
    Q_OBJECT
public:
    F_CreazioneDB();

    // The creation and upgrade run; true when every step completed.
    bool CreaDB_Click();
    // The user-log archive: created when missing, its table completed.
    bool CreazioneArchivioLog_Click();

    int Contatore() const { return contatore_; }
    // The first row the grid was asked to show.
    int TopRow() const { return topRow_; }
    // The lines listed in Help, from row 1 on.
    QStringList RigheElencate() const;
    // What the last run did not complete.
    const QStringList& PassiFalliti() const { return falliti_; }

    ui::Label* Label1;
    ui::FlexGrid* Help;
    ui::TextBox* riga;
    ui::CommandButton* CreaDB;
    ui::CommandButton* CreazioneArchivioLog;

protected:
    void Form_Load() override;

private:
    void riga_Change();
    void ImpostaTopRow(int r);

    int contatore_ = 0;
    int topRow_ = 0;
    QStringList falliti_;
};

// Loads F_CreazioneDB, runs the creation and upgrade on it and unloads it.
// True when every step completed: only then may a caller report success.
bool CreaDB_Click();

}  // namespace archive
