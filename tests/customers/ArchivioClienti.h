// A throw-away archive with the program's schema at PercorsoDatabase, the
// shipped municipality archive at PercorsoArchivioCodici, the error routine
// answering at once, message boxes answered by the test's script, and
// helpers that add customers and bookings.
#pragma once

#include "archive/ProceduraTabella.h"
#include "archive/Schema.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/MessaggioBox.h"
#include "platform/db/Database.h"
#include "platform/ui/Ui.h"
#include "support/ui_dialogs.h"
#include "till/ScontriniInSospeso.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace prova {

// Builds a complete, isolated setting for each customer test and takes it apart afterwards. SetUp
// points the global paths at a temporary folder, replaces the error routine's answers, creates the
// tables and installs the scripted dialogs last; a derived fixture calls it before its own set-up,
// and TearDown after its own clean-up. The helpers open a new connection on each call, so they
// share rows with the windows under test through the file alone. Those that add a card or a
// booking return its Indice, which the linking helpers take as key.
inline QString S(const char* s) { return QString::fromUtf8(s); }

// The fields of a card the tests give; the others stay empty.
struct Cliente {
    // A null string means "not given": AggiungiCliente leaves that column alone, while an empty
    // but non-null string is written.
    QString codice{};
    QString ragSociale{};
    QString cognome{};
    QString nome{};
    QString comune{};
    QString provincia{};
    QString cellulare{};
    QString email{};
};

class ArchivioClienti : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first so that it cannot undo the paths, user and rights set below.
        core::AzzeraValoriGlobali();
        // A fatal assertion leaves SetUp at once, so no path is built on a folder that could not
        // be made.
        ASSERT_TRUE(dir.isValid());
        core::PercorsoDatabase = dir.filePath(S("Archivio.mdb"));
        // The notes of receipts in flight stay in the test's folder.
        till::ScontriniInSospeso::ImpostaCartella(dir.filePath(S("ScontriniInSospeso")));
        // The archive is used in place, not copied. With ONDARIS_BIN_DIR unset, QDir stands for
        // the working directory and the file is looked for there.
        core::PercorsoArchivioCodici =
            QDir(qEnvironmentVariable("ONDARIS_BIN_DIR")).filePath(S("ArchivioCodici.mdb"));
        core::UtenteCorrente = S("Amministratore");
        core::UtenteAmministratore = true;
        core::AccessoCompleto = true;
        core::PermessoStoricoPrenotazioni = true;
        core::AmbienteErrori a;
        a.eseguiMessaggi = [] {};
        a.mostraAttendere = [] {};
        a.attendi = [](double) {};
        // Answering no to a retry makes a failing operation end instead of being tried again
        // without end.
        a.chiediRipetizione = [](int, const QString&) { return false; };
        a.avvisaInterruzione = [] {};
        // This function holds a pointer to the fixture, so TearDown has to put the default
        // environment back before the fixture is destroyed.
        a.avvisaAnnullamento = [this](const QString& t) { annullamenti << t; };
        core::ImpostaAmbienteErrori(a);
        db::Database d = db::Database::Create(core::PercorsoDatabase);
        for (const archive::DefinizioneTabella& t : archive::TabelleArchivio())
            ASSERT_TRUE(archive::CreaOCompletaTabella(d, t).ok()) << t.nome;
        d.Close();
        dialoghi = std::make_unique<TestDialogs>();
    }

    void TearDown() override
    {
        // Windows go first, while the scripted dialogs and the archive path are still in place, in
        // case closing one asks a question or reads data.
        ui::Forms::UnloadAll();
        dialoghi.reset();
        core::ImpostaAmbienteErrori(core::AmbienteErroriPredefinito());
        core::AzzeraValoriGlobali();
        till::ScontriniInSospeso::ImpostaCartella(QString());
    }

    db::Database Apri() const { return db::Database::Open(core::PercorsoDatabase); }

    void Sql(const QString& testo, const db::Params& p = {})
    {
        db::Database d = Apri();
        d.Execute(testo, p);
    }

    QVariant Valore(const QString& testo, const db::Params& p = {}) const
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenRecordset(testo, p);
        // Only the first column of the first row is returned. Without a row the result is an
        // invalid QVariant, which reads as 0 or as an empty string.
        return rs.Eof() ? QVariant() : rs.Fields(0);
    }

    int Conta(const QString& tabella) const
    {
        // A table name cannot be bound as a parameter, so it is joined to the text.
        return Valore(S("SELECT Count(*) FROM ") + tabella).toInt();
    }

    // Adds a card and returns its Indice.
    int AggiungiCliente(const Cliente& c)
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenTable(S("TabellaAnagrafiche"));
        rs.AddNew();
        // Read between AddNew and Update, because the number is needed below as the default code
        // and is returned to the caller.
        const int indice = db::toLong(rs.Fields(S("Indice")));
        auto testo = [&](const char* campo, const QString& v) {
            if (!v.isNull())
                rs.SetField(S(campo), v);
        };
        // A card added without a code takes its Indice as text: Indice 7 gives the code "7".
        testo("CodiceAnagrafica", c.codice.isNull() ? QString::number(indice) : c.codice);
        testo("RagSociale", c.ragSociale);
        testo("Cognome", c.cognome);
        testo("Nome", c.nome);
        testo("Comune", c.comune);
        testo("Provincia", c.provincia);
        testo("Cellulare", c.cellulare);
        testo("Email", c.email);
        rs.Update();
        return indice;
    }

    // Adds a booking header and returns its Indice.
    int AggiungiPrenotazione(int numero, const QDate& data, double totale, double acconto, int saldato,
                             const QString& stato = S("Aperto"), double abbuono = 0, const QString& riferimento = {})
    {
        db::Database d = Apri();
        db::Recordset rs = d.OpenTable(S("TabellaPrenotazioniSpiaggia"));
        rs.AddNew();
        const int indice = db::toLong(rs.Fields(S("Indice")));
        // The booking number is chosen by the test and is not the key: linked rows refer to the
        // Indice returned below.
        rs.SetField(S("NumeroPrenotazione"), numero);
        rs.SetField(S("DataPrenotazione"), data);
        rs.SetField(S("Stato"), stato);
        rs.SetField(S("Totale"), totale);
        rs.SetField(S("TotaleAcconto"), acconto);
        rs.SetField(S("Saldato"), saldato);
        rs.SetField(S("Abbuono"), abbuono);
        rs.SetField(S("Riferimento"), riferimento);
        rs.Update();
        return indice;
    }

    void Collega(int cliente, int prenotazione)
    {
        // The values go booking first, the reverse of this method's arguments. Both are int, so
        // the compiler does not notice a swap.
        Sql(S("INSERT INTO TabellaAnagraficheAssociatePrenotazioniSpiaggia (IndicePrenotazioneAssociata, IndiceCliente)"
              " VALUES (?, ?)"),
            {prenotazione, cliente});
    }

    // A booked place (IndiceRiga = posizione) or an equipment row of the place
    // at posizione (IndiceTab).
    void AggiungiPosto(int prenotazione, int posizione, const QString& descrizione, const QString& numero,
                       const QDate& dal, const QDate& al)
    {
        Sql(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, IndiceRiga, Descrizione,"
              " Numero, Settore, Dal, Al, Stato) VALUES (?, 'PrenotazioneArticolo', ?, ?, ?, 'Centro', ?, ?, 'Aperto')"),
            {prenotazione, posizione, descrizione, numero, dal, al});
    }
    void AggiungiAttrezzatura(int prenotazione, int posto, int riga, const QString& descrizione, double qta,
                              int componente = 0)
    {
        // The period is July 2025 whatever dates the place was given, so a test that compares the
        // two has to allow for it.
        Sql(S("INSERT INTO TabellaMovimentiSpiaggia (IndicePrenotazioneAssociata, Tipo, IndiceTab, IndiceRiga,"
              " Descrizione, Qta, ComponentePacchetto, Dal, Al) VALUES (?, 'Attrezzature', ?, ?, ?, ?, ?, ?, ?)"),
            {prenotazione, posto, riga, descrizione, qta, componente, QDate(2025, 7, 1), QDate(2025, 7, 31)});
    }
    void AggiungiNominativo(int prenotazione, int riga, const QString& nominativo, const QString& tipo)
    {
        Sql(S("INSERT INTO TabellaNominativiAggiuntivi (IndicePrenotazioneAssociata, NumeroRiga, Nominativo,"
              " RecapitoTel, Tipo) VALUES (?, ?, ?, '', ?)"),
            {prenotazione, riga, nominativo, tipo});
    }

    // Lets the deferred focus events and the pending window events run.
    static void Eventi()
    {
        ui::FlushFocusEvents();
        QCoreApplication::processEvents();
        // Flushed a second time because handling the window events can queue new focus events.
        ui::FlushFocusEvents();
    }

    // The text of the timed message shown last; "" when none is open.
    static QString Messaggio()
    {
        core::MessaggioBox* m = ui::Forms::find<core::MessaggioBox>();
        // A box that was shown and then hidden can still be found, hence the check on visibility.
        return m && m->isVisible() ? m->Scritta->Text() : QString();
    }

    // The folder is deleted when the fixture is destroyed, after TearDown, so the archive still
    // exists while the windows unload.
    QTemporaryDir dir;
    // Null until the end of SetUp: answers can be scripted only after that.
    std::unique_ptr<TestDialogs> dialoghi;
    QStringList annullamenti;
};

}  // namespace prova
