// The booking window: the electronic key linked to the booking.
#include "booking/record/F_PrenotazioneSpiaggia.h"
#include "booking/record/LettoreChiavi.h"
#include "core/Errori.h"
#include "core/Globali.h"
#include "core/Numeri.h"

#include <QPointer>

namespace booking {

using namespace ui;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// A reading or a reset of the key on the reader: both key buttons stay
// disabled until the reader window's unloading gives them back (the reset
// only to a user who may change bookings). False when the window went away
// meanwhile or another reading is under way.
bool F_PrenotazioneSpiaggia::UsaLettoreChiavi(bool azzera)
{
    if (letturaChiaveInCorso_)
        return false;
    letturaChiaveInCorso_ = true;
    Command12->SetEnabled(false);
    Command9->SetEnabled(false);
    ChiaveDaPrenotazione = true;
    QPointer<F_PrenotazioneSpiaggia> io(this);
    auto fine = [io] {
        ChiaveDaPrenotazione = false;
        if (!io)
            return;
        io->Command12->SetEnabled(true);
        io->Command9->SetEnabled(!io->SoloLettura());
    };
    if (azzera)
        LettoreChiaviCorrente().Azzera(fine);
    else
        LettoreChiaviCorrente().Leggi(fine);
    if (!io)
        return false;
    letturaChiaveInCorso_ = false;
    return true;
}

void F_PrenotazioneSpiaggia::Command12_Click()
{
    if (!UsaLettoreChiavi(false))
        return;
    CodiceSchedaElettronica->SetText(core::CodiceChiaveLetta);
    CreditoSchedaElettronica->SetText(core::CreditoChiaveLetto);
}

void F_PrenotazioneSpiaggia::Command9_Click()
{
    if (SoloLettura() || !UsaLettoreChiavi(true))
        return;
    // The key is read again, so that its credit after the reset is shown.
    Command12_Click();
}

QString F_PrenotazioneSpiaggia::ClientiAssociatiPrenotazione(int indice)
{
    QString out;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        out.clear();
        db::Recordset rs = a->OpenRecordset(
            S("SELECT RagSociale FROM TabellaAnagraficheAssociatePrenotazioniSpiaggia "
              "WHERE IndicePrenotazioneAssociata = ? ORDER BY Indice"),
            {indice});
        for (; !rs.Eof(); rs.MoveNext())
            out += db::toText(rs.Fields(0)) + S(" - ");
    });
    a.Chiudi();
    return out;
}

bool F_PrenotazioneSpiaggia::EsistenzaPrenotazioneConCodiceChiaveElettronica()
{
    const QString codice = CodiceSchedaElettronica->Text();
    if (codice.trimmed().isEmpty())
        return false;
    int altra = 0, numero = 0;
    QString data;
    core::Archivio a = core::Archivio::Apri();
    core::Esegui([&] {
        db::Recordset rs = a->OpenRecordset(
            S("SELECT Indice, NumeroPrenotazione, DataPrenotazione FROM TabellaPrenotazioniSpiaggia "
              "WHERE CodiceSchedaElettronica = ? AND Indice <> ? AND nz(CodiceSchedaElettronica, '') <> '' "
              "ORDER BY Indice"),
            {codice.trimmed(), IndiceNumerico()});
        if (rs.Eof())
            return;
        altra = db::toLong(rs.Fields(0));
        numero = static_cast<int>(core::NumeroDaTesto(rs.Fields(1)));
        const QDateTime d = db::toDate(rs.Fields(2));
        data = d.isValid() ? core::TestoData(d.date()) : QString();
    });
    a.Chiudi();
    if (altra == 0)
        return false;
    MsgBox(S("Attenzione la chiave elettronica è già associata ad una prenotazione (Nro: ") + QString::number(numero)
               + S(" del: ") + data + S(")") + S("\r\n") + S("Clienti: ") + ClientiAssociatiPrenotazione(altra),
           vbCritical);
    if (MsgBox(S("Disassociarla dall'altra prenotazione?"), vbYesNo | vbInformation) != vbYes)
        return true;
    // Detached by the save itself, in its transaction, once every check passed.
    ChiaveDaStaccare = altra;
    return false;
}

}  // namespace booking
