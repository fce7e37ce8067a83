// The settings window: loading and saving the settings row, the VAT boxes,
// the password pairs, the exit, the register's settings and the path file.
#include "settings/F_Configurazioni.h"

#include "archive/F_CreazioneDB.h"
#include "beach/main/F_Spiaggia.h"
#include "core/AliquoteIva.h"
#include "core/Archivio.h"
#include "core/Attendere.h"
#include "core/Configurazioni.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Ini.h"
#include "core/MessaggioBox.h"
#include "core/Numeri.h"
#include "core/Stampanti.h"
#include "platform/db/Database.h"
#include "platform/system/Files.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"
#include "platform/ui/Clock.h"
#include "platform/ui/Dialogs.h"
#include "settings/Backup.h"
#include "settings/Logo.h"
#include "startup/Accesso.h"
#include "startup/GestioneUtenti.h"
#include "startup/Password.h"
#include "till/Scontrino.h"

#include <QFileInfo>

#include <cmath>

namespace settings {

using namespace ui;

namespace {

// Moves the settings between the first row of Configurazioni, ordered by Indice, and the boxes of
// the window. caricaRiga fills the boxes and takes a fingerprint of the table in impronta_;
// salvaRiga compares that fingerprint with the archive again before it writes, so a change made
// elsewhere in between is not overwritten. Command4_Click runs the checks on the typed values and
// only then calls salvaRiga, and Command1_Click reloads the program's shared settings on the way
// out when salvata_ is set. The flags logoCambiato_, passwordModificata_ and privacyModificata_
// decide whether the logo and the passwords are replaced or kept.
const QString Predefinite[9] = {QStringLiteral("0"), QStringLiteral("20"), QStringLiteral("10"),
                                QStringLiteral("4"), QStringLiteral("21"), QStringLiteral("23"),
                                QString(),           QString(),           QString()};

// Runs a read of the settings row, retrying a locked archive a bounded
// number of times behind the busy notice. Returns the error number that
// stopped it, 0 when it completed.
int LetturaConRiprova(const std::function<void()>& lettura)
{
    // The count starts at 1 and is tested after a failure, so with a limit of 3 the read runs at
    // most three times, with a wait after the first two. An error other than Locked ends the loop
    // at once.
    for (int tentativo = 1;; ++tentativo) {
        try {
            // The read may run again from its beginning, so it must assign its results afresh and
            // not add to what a failed attempt left.
            lettura();
            return 0;
        } catch (const db::DbError& e) {
            if (e.number() != db::err::Locked || tentativo >= core::LimiteRipetizioni)
                return e.number();
            core::AttendiArchivioOccupato(tentativo);
        }
    }
}

// The columns of the settings row the save writes.
const char* const ColonneScritte[] = {
    "RagSociale", "Indirizzo", "Cap", "Comune", "Provincia", "Piva", "CodFis", "Tel", "Fax", "Banca", "Cab", "Abi",
    "Cin", "CC", "Iban", "Agenzia", "PercorsoBackup", "PercorsoBackupAutomatico", "prnDocs", "prnPdf", "prnPos",
    "DimensionePos", "MessaggioFineDoc", "ClausoleContrattoPrenotazione", "NomePersonalizzazione", "ListinoProposto",
    "StagionaleDal", "StagionaleAl", "VisualizzaIntestazione", "VisualizzaLogo", "SalvataggioAutomatico",
    "MostraMessaggioFineDoc", "StampaPosSenzaAnteprima", "AbilitaDiagnosticaErrori", "NascondiDataEdOraDiStampa",
    "ProponiPagatoInFatturaRicevuta", "MostraClausoleContrattoPrenotazione", "AbilitaGestioneLettoreChiaviElettroniche",
    "ProponiPagatoInGiornalieroVeloce", "AbilitaLogUtenti", "PrenotazioneVeloce", "MisuratoreFiscaleCollegato",
    "UtilizzaContrattoA4", "UtilizzaContrattoA5", "GiorniPreavviso", "NumeroBackupDaMantenere", "IvaSpiaggia",
    "IvaAbbuonoSpiaggia", "ValIva0", "ValIva1", "ValIva2", "ValIva3", "ValIva4", "ValIva5", "ValIva6", "ValIva7",
    "ValIva8", "Password", "PasswordPrivacy"};

// Turns typed text into a whole number within the range of a 32-bit int. The fraction is cut
// towards zero, so 12.9 gives 12 and -12.9 gives -12.
int Intero(const QString& testo)
{
    const double v = core::Val(testo);
    // Both limits are tested before the cast, because converting a double outside the range of int
    // is undefined in C++. A value of 3000000000 stops here and gives 2147483647.
    if (v >= 2147483647.0)
        return 2147483647;
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int constant.
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int(std::trunc(v));
}

}  // namespace

// Builds the one query behind the fingerprint. The load, the check before the save and the reading
// after it must all use it, or equal rows would compare as different. A column added to salvaRiga
// must also be added to ColonneScritte, otherwise another computer's change to it would be
// overwritten unnoticed.
std::vector<core::LetturaImpronta> LettureConfigurazioni()
{
    QString colonne = QStringLiteral("Indice");
    for (const char* c : ColonneScritte)
        colonne += QStringLiteral(", ") + QString::fromLatin1(c);
    // The logo as its bytes.
    colonne += QStringLiteral(", hex(Logo)");
    // The same order as the recordsets that load and edit the row, so the rows are read in a
    // steady sequence and the first is the one the window works on.
    return {{QStringLiteral("SELECT ") + colonne + QStringLiteral(" FROM Configurazioni ORDER BY Indice"), {}}};
}

// Gives the text for a refused save. Invariato has no message, and salvaRiga asks for one only in
// the other two cases.
QString MessaggioConfigurazioniCambiate(core::StatoRecord stato)
{
    // The record's message in the plural the settings take.
    switch (stato) {
    case core::StatoRecord::Invariato:
        return {};
    case core::StatoRecord::Modificato:
        return QStringLiteral("Attenzione, le impostazioni sono state modificate da un altro computer dopo che sono "
                              "state aperte: nessun dato è stato registrato. Le modifiche restano nella finestra: "
                              "annotarle, riaprire le impostazioni e ripeterle.");
    case core::StatoRecord::Cancellato:
        return QStringLiteral("Attenzione, le impostazioni sono state cancellate da un altro computer dopo che sono "
                              "state aperte: nessun dato è stato registrato. Le modifiche restano nella finestra per "
                              "essere annotate.");
    }
    // Reached only by a value outside the three cases; the function must return something on that
    // path too.
    return {};
}

// Fills the window in two passes: defaults first, then the stored values over them. Returns false
// when the archive could not be read, and true when it was read, even if the table has no row.
bool F_Configurazioni::caricaRiga()
{
    // What a settings table without a row shows; a missing archive leaves it.
    Iva[0]->SetText(QStringLiteral("0"));
    // Slots 1 to 5 start at 20, 10, 4, 21 and 23; slots 6 to 8 start as empty boxes.
    for (int k = 1; k <= 8; ++k)
        Iva[k]->SetText(Predefinite[k]);
    UtilizzaContrattoA4->SetValue(true);

    db::Database d;
    db::Recordset rs;
    // Cleared before the read, so a failed reload cannot leave the fingerprint of an earlier one
    // behind.
    impronta_ = {};
    // The fingerprint is taken before the row is read. If another computer writes between the two
    // steps, the fingerprint is older than the boxes and the save is refused; in the opposite
    // order that change would pass as already seen.
    const int errore = LetturaConRiprova([&] {
        d = db::Database::Open(core::FileArchivio(core::PercorsoDatabase));
        impronta_ = core::Impronta::Prendi(d, LettureConfigurazioni());
        rs = d.OpenRecordset(QStringLiteral("SELECT * FROM Configurazioni ORDER BY Indice"));
    });
    // The fingerprint may have been taken before the recordset failed to open, so it is dropped
    // together with the failed load.
    if (errore != 0)
        impronta_ = {};
    // These three errors mean there is no usable archive or settings table, and the user is told
    // to create the database. Other errors end the load without a message from here.
    if (errore == db::err::FileNotFound || errore == db::err::TableNotFound || errore == db::err::UnrecognizedFormat) {
        MsgBox(QStringLiteral("Eseguire creazione database"), vbCritical);
        return false;
    }
    if (errore != 0)
        return false;
    const bool riga = !rs.Eof();
    // Without a row each column yields a default db::Value, so the code below treats an empty
    // table and an empty column alike and has no separate branch for them.
    auto campo = [&](const char* nome) -> db::Value {
        return riga ? rs.Fields(QString::fromLatin1(nome)) : db::Value();
    };

    // VAT slots: a stored 0 shows as an empty box.
    Iva[0]->SetText(QStringLiteral("0"));
    // Three cases for each slot: a null column takes the default, a stored 0 leaves the box empty,
    // another number is shown. For slot 1, null shows 20 while 0 shows nothing.
    for (int k = 1; k <= 8; ++k) {
        Iva[k]->SetText(QString());
        // The pointer from constData belongs to a temporary that lives until the end of this
        // statement, so campo must not keep it.
        const db::Value v = campo(QStringLiteral("ValIva%1").arg(k).toLatin1().constData());
        if (db::isNull(v))
            Iva[k]->SetText(Predefinite[k]);
        else if (db::toDouble(v) != 0)
            Iva[k]->SetText(core::TestoNumero(db::toDouble(v)));
    }
    // Pairs each column with its text box. A new plain text setting needs an entry here, a line in
    // salvaRiga and its name in ColonneScritte.
    const struct {
        const char* nome;
        TextBox* box;
    } testi[] = {{"RagSociale", RagSociale},
                 {"Indirizzo", Indirizzo},
                 {"Cap", Cap},
                 {"Comune", Comune},
                 {"Provincia", Provincia},
                 {"Piva", Piva},
                 {"CodFis", CodFis},
                 {"Tel", Tel},
                 {"Fax", Fax},
                 {"PercorsoBackup", PercorsoBackup},
                 {"Banca", Banca},
                 {"Cab", Cab},
                 {"Abi", Abi},
                 {"Cin", Cin},
                 {"CC", CC},
                 {"Iban", Iban},
                 {"Agenzia", Agenzia},
                 {"NumeroBackupDaMantenere", NumeroBackupDaMantenere},
                 {"PercorsoBackupAutomatico", PercorsoBackupAutomatico},
                 {"NomePersonalizzazione", NomePersonalizzazione},
                 {"IvaSpiaggia", IvaSpiaggia},
                 {"IvaAbbuonoSpiaggia", IvaAbbuonoSpiaggia},
                 {"ListinoProposto", ListinoProposto},
                 {"StagionaleDal", StagionaleDal},
                 {"StagionaleAl", StagionaleAl},
                 {"GiorniPreavviso", GiorniPreavviso}};
    // A null column leaves its box as it was, so the contents the box already had act as the
    // default.
    for (const auto& t : testi)
        if (const db::Value v = campo(t.nome); !db::isNull(v))
            t.box->SetText(db::toText(v));
    // Runs after the loop has filled both boxes. The converted folder is what the user sees and
    // also what the next save stores, because salvaRiga writes the text of these boxes.
    for (TextBox* b : {PercorsoBackup, PercorsoBackupAutomatico})
        b->SetText(CartellaBackupReale(b->Text()));
    const struct {
        const char* nome;
        CheckBox* box;
    } spunte[] = {{"VisualizzaIntestazione", VisualizzaIntestazione},
                  {"VisualizzaLogo", VisualizzaLogo},
                  {"SalvataggioAutomatico", SalvataggioAutomatico},
                  {"AbilitaDiagnosticaErrori", AbilitaDiagnosticaErrori},
                  {"MostraMessaggioFineDoc", MostraMessaggioFineDoc},
                  {"StampaPosSenzaAnteprima", StampaPosSenzaAnteprima},
                  {"NascondiDataEdOraDiStampa", NascondiDataEdOraDiStampa},
                  {"ProponiPagatoInFatturaRicevuta", ProponiPagatoInFatturaRicevuta},
                  {"MostraClausoleContrattoPrenotazione", MostraClausoleContrattoPrenotazione},
                  {"AbilitaGestioneLettoreChiaviElettroniche", AbilitaGestioneLettoreChiaviElettroniche},
                  {"ProponiPagatoInGiornalieroVeloce", ProponiPagatoInGiornalieroVeloce},
                  {"AbilitaLogUtenti", AbilitaLogUtenti},
                  {"PrenotazioneVeloce", PrenotazioneVeloce}};
    // The stored number goes to the box as it is, whereas salvaRiga writes back only 1 or 0.
    for (const auto& s : spunte)
        if (const db::Value v = campo(s.nome); !db::isNull(v))
            s.box->SetValue(db::toLong(v));
    const struct {
        const char* nome;
        ComboBox* box;
    } elenchi[] = {{"prnDocs", prnDocs}, {"prnPdf", prnPdf}, {"prnPos", prnPos}, {"DimensionePos", DimensionePos}};
    for (const auto& e : elenchi)
        if (const db::Value v = campo(e.nome); !db::isNull(v))
            e.box->SetText(db::toText(v));
    if (const db::Value v = campo("MessaggioFineDoc"); !db::isNull(v))
        MessaggioFineDoc->SetText(db::toText(v));
    if (const db::Value v = campo("ClausoleContrattoPrenotazione"); !db::isNull(v))
        ClausoleContrattoPrenotazione->SetText(db::toText(v));
    // A null column keeps the A4 choice set at the top of the method.
    if (const db::Value v = campo("UtilizzaContrattoA4"); !db::isNull(v))
        UtilizzaContrattoA4->SetValue(db::toBool(v));
    if (const db::Value v = campo("UtilizzaContrattoA5"); !db::isNull(v) && db::toBool(v))
        UtilizzaContrattoA5->SetValue(true);
    // At least one contract format must be chosen. A row that holds false for both ends up with
    // A4.
    if (!UtilizzaContrattoA4->Value() && !UtilizzaContrattoA5->Value())
        UtilizzaContrattoA4->SetValue(true);
    // Unlike the boxes in the list above, a null here clears the box instead of leaving it alone,
    // and a stored value is reduced to 1 or 0.
    MisuratoreFiscaleCollegato->SetValue(db::isNull(campo("MisuratoreFiscaleCollegato")) ? 0
                                         : db::toBool(campo("MisuratoreFiscaleCollegato")) ? 1
                                                                                           : 0);
    if (riga) {
        // A logo that cannot be read from the row does not fail the load: the other settings are
        // already in their boxes and stay usable.
        try {
            const QString file = LeggiFileDaCampo(rs, QStringLiteral("Logo"));
            if (!file.isEmpty())
                Logo->LoadPicture(file);
        } catch (const db::DbError&) {
        }
    }
    // The picture just loaded is the stored one and not a choice of the user, so the flag is reset
    // after it and the next save leaves the Logo column alone.
    logoCambiato_ = false;
    return true;
}

// Disables the box of each VAT slot whose column in Testate has a total other than zero, so a rate
// that documents already use cannot be edited. It only disables; when the archive cannot be read
// the boxes stay as they are.
void F_Configurazioni::BloccaIveInUso()
{
    QString somme;
    // Produces "Sum(iva1), Sum(iva2)" and so on up to iva8, so a single query answers for the
    // eight slots.
    for (int k = 1; k <= 8; ++k)
        somme += (k > 1 ? QStringLiteral(", ") : QString()) + QStringLiteral("Sum(iva%1)").arg(k);
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return;
    db::Recordset rs;
    if (!core::Esegui([&] { rs = a->OpenRecordset(QStringLiteral("SELECT ") + somme + QStringLiteral(" FROM Testate")); }))
        return;
    if (rs.Eof())
        return;
    for (int k = 1; k <= 8; ++k) {
        // Fields are counted from 0 and slots from 1: the total of iva1 is field 0 and that of
        // iva8 is field 7.
        const db::Value v = rs.Fields(k - 1);
        // A SQL sum is null when there are no rows or only null values, which counts as a slot not
        // in use.
        if (!db::isNull(v) && db::toDouble(v) != 0)
            Iva[k]->SetEnabled(false);
    }
}

// Finds out only whether a privacy password is stored; the password itself is neither kept nor
// shown.
void F_Configurazioni::CaricaPasswordAmministratore()
{
    // Set first, so the early returns below leave it false and not at the value of an earlier
    // call.
    privacyImpostata_ = false;
    core::Archivio a = core::Archivio::Apri();
    if (!a->IsOpen())
        return;
    db::Recordset rs;
    if (!core::Esegui([&] { rs = a->OpenRecordset(QStringLiteral("SELECT PasswordPrivacy FROM Configurazioni ORDER BY Indice")); }))
        return;
    if (!rs.Eof())
        privacyImpostata_ = !db::nz(rs.Fields(0), QString()).toString().isEmpty();
}

// Rewrites a rate in the standard form when its box is left. Zero or a number outside 0 to 100
// empties the box: 100 stays, 101 and -5 are removed.
void F_Configurazioni::IvaLostFocus(int slot)
{
    TextBox* box = Iva[slot];
    const double n = core::NumeroDaTesto(box->Text());
    box->SetText(n != 0 ? core::TestoNumero(n) : QString());
    // The number is read again from the rewritten text, so the range is tested on what the box now
    // shows.
    const double v = core::NumeroDaTesto(box->Text());
    if (v < 0 || v > 100)
        box->SetText(QString());
}

// Refuses a rate that appears in two slots. The comparison is between texts, so it depends on
// IvaLostFocus and caricaRiga writing numbers in the same form. Empty boxes may repeat, and slot 0
// is left out.
bool F_Configurazioni::ControlloIve()
{
    for (int i = 1; i <= 7; ++i) {
        if (Iva[i]->Text().isEmpty())
            continue;
        // Starting from i + 1 compares each pair once and never a box with itself.
        for (int j = i + 1; j <= 8; ++j)
            if (Iva[i]->Text() == Iva[j]->Text()) {
                MsgBox(QStringLiteral("Lo stesso valore Iva è ripetuto, Cancellare il valore ripetuto"), vbExclamation);
                return false;
            }
    }
    return true;
}

// Checks, writes and takes the new fingerprint inside one core::Operazione. Returns whether the
// operation completed; impronta_ is replaced only in that case.
bool F_Configurazioni::salvaRiga()
{
    // Declared outside the operation because both results are needed after it has ended: one to
    // choose the message, the other to become the new fingerprint.
    core::StatoRecord cambiato = core::StatoRecord::Invariato;
    core::Impronta dopo;
    const bool ok = core::Operazione::Esegui([&](core::Operazione& op) {
        // Before anything is written: the row is as the window loaded it.
        cambiato = core::ConfrontaImpronta(op, impronta_, LettureConfigurazioni());
        if (cambiato != core::StatoRecord::Invariato)
            op.Annulla();
        db::Recordset rs;
        op.Leggi([&] { rs = op.Db().OpenRecordset(QStringLiteral("SELECT * FROM Configurazioni ORDER BY Indice")); });
        if (!rs.IsOpen())
            op.Annulla();
        op.Scrivi([&] {
            // An empty table gets its first row here; otherwise the first row by Indice is edited,
            // the same one caricaRiga showed.
            if (rs.Eof())
                rs.AddNew();
            else
                rs.Edit();
            auto testo = [&](const char* nome, const QString& v) { rs.SetField(QString::fromLatin1(nome), v); };
            testo("RagSociale", RagSociale->Text());
            testo("Indirizzo", Indirizzo->Text());
            testo("Cap", Cap->Text());
            testo("Comune", Comune->Text());
            testo("Provincia", Provincia->Text());
            testo("Piva", Piva->Text());
            testo("CodFis", CodFis->Text());
            testo("Tel", Tel->Text());
            testo("Fax", Fax->Text());
            testo("Banca", Banca->Text());
            testo("Cab", Cab->Text());
            testo("Abi", Abi->Text());
            testo("Cin", Cin->Text());
            testo("CC", CC->Text());
            testo("Iban", Iban->Text());
            testo("Agenzia", Agenzia->Text());
            testo("PercorsoBackup", PercorsoBackup->Text());
            testo("PercorsoBackupAutomatico", PercorsoBackupAutomatico->Text());
            testo("prnDocs", prnDocs->Text());
            testo("prnPdf", prnPdf->Text());
            testo("prnPos", prnPos->Text());
            testo("DimensionePos", DimensionePos->Text());
            testo("MessaggioFineDoc", MessaggioFineDoc->Text());
            testo("ClausoleContrattoPrenotazione", ClausoleContrattoPrenotazione->Text());
            testo("NomePersonalizzazione", NomePersonalizzazione->Text());
            testo("ListinoProposto", ListinoProposto->Text());
            testo("StagionaleDal", StagionaleDal->Text());
            testo("StagionaleAl", StagionaleAl->Text());
            // Only vbChecked is stored as 1; any other state of the box is stored as 0.
            auto spunta = [&](const char* nome, const CheckBox* c) {
                rs.SetField(QString::fromLatin1(nome), c->Value() == vbChecked ? 1 : 0);
            };
            spunta("VisualizzaIntestazione", VisualizzaIntestazione);
            spunta("VisualizzaLogo", VisualizzaLogo);
            spunta("SalvataggioAutomatico", SalvataggioAutomatico);
            spunta("MostraMessaggioFineDoc", MostraMessaggioFineDoc);
            spunta("StampaPosSenzaAnteprima", StampaPosSenzaAnteprima);
            spunta("AbilitaDiagnosticaErrori", AbilitaDiagnosticaErrori);
            spunta("NascondiDataEdOraDiStampa", NascondiDataEdOraDiStampa);
            spunta("ProponiPagatoInFatturaRicevuta", ProponiPagatoInFatturaRicevuta);
            spunta("MostraClausoleContrattoPrenotazione", MostraClausoleContrattoPrenotazione);
            spunta("AbilitaGestioneLettoreChiaviElettroniche", AbilitaGestioneLettoreChiaviElettroniche);
            spunta("ProponiPagatoInGiornalieroVeloce", ProponiPagatoInGiornalieroVeloce);
            spunta("AbilitaLogUtenti", AbilitaLogUtenti);
            spunta("PrenotazioneVeloce", PrenotazioneVeloce);
            rs.SetField(QStringLiteral("MisuratoreFiscaleCollegato"), MisuratoreFiscaleCollegato->Value() == vbChecked);
            rs.SetField(QStringLiteral("UtilizzaContrattoA4"), UtilizzaContrattoA4->Value());
            rs.SetField(QStringLiteral("UtilizzaContrattoA5"), UtilizzaContrattoA5->Value());
            // Command4_Click has already refused counts out of range, so the clamping in Intero is
            // a second barrier and does not normally alter what was typed.
            rs.SetField(QStringLiteral("GiorniPreavviso"), Intero(GiorniPreavviso->Text()));
            rs.SetField(QStringLiteral("NumeroBackupDaMantenere"), Intero(NumeroBackupDaMantenere->Text()));
            rs.SetField(QStringLiteral("IvaSpiaggia"), core::NumeroDaTesto(IvaSpiaggia->Text()));
            rs.SetField(QStringLiteral("IvaAbbuonoSpiaggia"), core::NumeroDaTesto(IvaAbbuonoSpiaggia->Text()));
            rs.SetField(QStringLiteral("ValIva0"), 0.0);
            // Every slot receives a number, never null. After a save the defaults of caricaRiga
            // therefore no longer apply to the row, and a slot stored as 0 opens as an empty box.
            for (int k = 1; k <= 8; ++k)
                rs.SetField(QStringLiteral("ValIva%1").arg(k), core::NumeroDaTesto(Iva[k]->Text()));

            // An untouched pair keeps its password, hashed now when an older
            // archive still holds it as typed text.
            auto password = [&](const char* nome, bool modificata, const TextBox* box) {
                const QString campo = QString::fromLatin1(nome);
                // A modified pair left empty removes the password, and a modified pair with text
                // stores its hash. An untouched pair whose column is null is not written at all.
                if (modificata)
                    rs.SetField(campo, box->Text().isEmpty() ? QString() : startup::CifraPassword(box->Text()));
                else if (const db::Value v = rs.Fields(campo); !db::isNull(v))
                    rs.SetField(campo, startup::PasswordDaMemorizzare(v.toString()));
            };
            password("Password", passwordModificata_, Password);
            password("PasswordPrivacy", privacyModificata_, PasswordPrivacy);

            // The logo shown, when it changed since the load.
            if (logoCambiato_ && Logo->HasPicture()) {
                // The picture passes through a BMP file, because SalvaFileInCampo takes a file.
                // The old file is deleted first, and if the picture cannot be written the column
                // is not touched. A database error in this step is caught here, so the other
                // settings still reach Update.
                try {
                    sys::DeleteFileQuiet(FileLogoDaSalvare());
                    if (Logo->Picture().save(FileLogoDaSalvare(), "BMP"))
                        SalvaFileInCampo(rs, QStringLiteral("Logo"), FileLogoDaSalvare(), QString());
                } catch (const db::DbError&) {
                }
            }
            rs.Update();
        });
        // Read after Update and within the same operation, so it describes the row just written.
        // Without it a second save from the same window would find its own first save and report a
        // change by another computer.
        op.Scrivi([&] { dopo = core::Impronta::Prendi(op.Db(), LettureConfigurazioni()); });
    });
    // A failed save keeps the old fingerprint, which still matches what the window loaded. A
    // message is shown here only when the row was changed or deleted elsewhere.
    if (ok)
        impronta_ = dopo;
    else if (cambiato != core::StatoRecord::Invariato)
        MsgBox(MessaggioConfigurazioniCambiate(cambiato), vbCritical);
    return ok;
}

// Validates in order the passwords, the season dates, the two counts and the VAT rates, and stops
// at the first failure with nothing written. The shared data and the path file are updated only
// after salvaRiga has succeeded.
void F_Configurazioni::Command4_Click()
{
    if (!startup::CorrettezzaPassword(Password->Text(), ConfermaPassword->Text()))
        return;
    if (!startup::CorrettezzaPassword(PasswordPrivacy->Text(), ConfermaPasswordPrivacy->Text()))
        return;
    // The season boxes hold only day and month, so the current year is added to make a date that
    // can be checked: 01/05 typed in 2024 is tested as 01/05/2024.
    const QString anno = QString::number(ui::Clock::Today().year());
    auto stagione = [&](const TextBox* b) {
        // The second format accepts a day or month without its leading zero, such as 1/5. An empty
        // box fails both.
        return QDate::fromString(b->Text() + QLatin1Char('/') + anno, QStringLiteral("dd/MM/yyyy")).isValid() ||
               QDate::fromString(b->Text() + QLatin1Char('/') + anno, QStringLiteral("d/M/yyyy")).isValid();
    };
    if (!stagione(StagionaleDal) || !stagione(StagionaleAl)) {
        MsgBox(QStringLiteral("Attenzione, inserire correttamente le date : formato GG/MM "), vbCritical);
        return;
    }
    // A count typed beyond what the archive holds, or no whole number, is refused, not stored as another.
    auto numeroErrato = [](const TextBox* b) {
        // An empty box is accepted; anything else must be a whole number from 0 to LongMassimo.
        return !b->Text().trimmed().isEmpty() && !core::InteroAmmesso(b->Text(), 0, core::LongMassimo);
    };
    if (numeroErrato(GiorniPreavviso)) {
        MsgBox(QStringLiteral("Attenzione, inserire correttamente i giorni di preavviso"), vbCritical);
        GiorniPreavviso->SetFocus();
        return;
    }
    if (numeroErrato(NumeroBackupDaMantenere)) {
        MsgBox(QStringLiteral("Attenzione, inserire correttamente il numero di backup da mantenere"), vbCritical);
        NumeroBackupDaMantenere->SetFocus();
        return;
    }
    if (!ControlloIve())
        return;
    // Set before the archive check and the write, so Command1_Click refreshes the program's
    // settings after any save that got past the validation, completed or not.
    salvata_ = true;
    if (!QFileInfo::exists(core::FileArchivio(core::PercorsoDatabase))) {
        MsgBox(QStringLiteral("Eseguire creazione database"), vbInformation);
        return;
    }
    if (!salvaRiga())
        return;
    // Cleared only after a completed save; after a failed one the chosen logo is still pending for
    // the next attempt.
    logoCambiato_ = false;
    // The row is already stored at this point, so an error while the rates are read again does not
    // stop the steps that follow.
    try {
        core::LeggiAliquoteIva();
    } catch (const db::DbError&) {
    }
    core::ScriviLogUtente(QStringLiteral("Registrata configurazione"));
    CreaFilePercorso();
    core::MostraMessaggio(QStringLiteral("Conferma"), QStringLiteral("Operazione Effettuata!"), 600, 0);
    core::AggiornaImmagineSfondo = true;
}

// Writes the text of BackupNew as the archive's path. It runs only after a completed save, so a
// refused one leaves the path file alone.
void F_Configurazioni::CreaFilePercorso()
{
    // Through a temporary file and a rename: a failure leaves the old file.
    startup::ScriviPercorsoArchivio(BackupNew->Text());
}

// Closes the window. The connection is opened again first, because Command2_Click closes it and
// does not reopen it, and the reload below needs the archive.
void F_Configurazioni::Command1_Click()
{
    core::ApriConnessioneArchivio();
    if (salvata_) {
        core::RidisegnaSpiaggia = true;
        try {
            core::CaricaConfigurazioni();
            core::CaricaNomiStampanti();
        } catch (const db::DbError&) {
        }
        // The printers are looked up after the settings and printer names have been reloaded, and
        // also when that reload has failed.
        core::StampanteDocumentiPresente = core::TrovaStampanteDocumenti();
        core::TrovaStampantePdf();
        core::StampantePosConfigurata = core::TrovaStampantePos();
        // find gives a null pointer when the main window does not exist, so leaving the settings
        // does not create one just to refresh it.
        if (auto* principale = ui::Forms::find<beach::main::F_Spiaggia>()) {
            principale->ForzaUload_Click();
            ui::Forms::get<beach::main::F_Spiaggia>().Show();
        }
    }
    Unload();
}

void F_Configurazioni::ConfiguraMisuratoreFiscale_Click()
{
    till::MostraConfigurazioneMisuratoreFiscale();
}

// Creates or updates the archive through the F_CreazioneDB form and reports the outcome. Success
// in the same place needs only the caption; a failure or a changed path also brings up a message
// box.
void F_Configurazioni::Command2_Click()
{
    // The three buttons stay disabled while the creation runs, so it cannot be started twice and
    // the window can be neither saved nor closed from them.
    for (CommandButton* b : {Command2, Command1, Command4})
        b->SetEnabled(false);
    core::ChiudiConnessioneArchivio();
    // The creation can change the shared path, so the old one is kept to tell afterwards whether
    // the archive has moved.
    const QString prima = core::PercorsoDatabase;
    bool ok = false;
    QStringList falliti;
    {
        // The result and the list of failed steps are copied before Unload, since c refers to the
        // form being unloaded.
        archive::F_CreazioneDB& c = ui::Forms::get<archive::F_CreazioneDB>();
        ok = c.CreaDB_Click();
        falliti = c.PassiFalliti();
        ui::Forms::Unload<archive::F_CreazioneDB>();
    }
    for (CommandButton* b : {Command2, Command1, Command4})
        b->SetEnabled(true);
    const bool spostato = core::PercorsoDatabase != prima;
    if (ok && !spostato) {
        StatoCreazione->SetText(QStringLiteral("CREAZIONE COMPLETATA CON SUCCESSO"));
        return;
    }
    QString messaggio;
    // A failure takes precedence over a changed path in the caption. With a failure and a move
    // together, the message lists the failed steps and the new path is added at the end.
    if (!ok) {
        QString testo = QStringLiteral("CREAZIONE NON COMPLETATA");
        if (!falliti.isEmpty())
            testo += QStringLiteral(": ") + falliti.join(QStringLiteral(", "));
        StatoCreazione->SetText(testo);
        messaggio = QStringLiteral("Attenzione, la creazione / aggiornamento dell'archivio non è stata completata.");
        if (!falliti.isEmpty())
            messaggio += QStringLiteral("\r\nPassi non completati: ") + falliti.join(QStringLiteral(", "));
    } else {
        StatoCreazione->SetText(QStringLiteral("CREAZIONE COMPLETATA NEL PERCORSO PREDEFINITO"));
        messaggio = QStringLiteral("Attenzione, il percorso dell'archivio non era valido.");
    }
    if (spostato)
        messaggio += QStringLiteral("\r\nL'archivio in uso è ora: ") + core::PercorsoDatabase;
    MsgBox(messaggio, vbExclamation);
}

}  // namespace settings
