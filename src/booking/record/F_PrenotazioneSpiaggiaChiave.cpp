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

void F_PrenotazioneSpiaggia::Command12_Click()
{
    if (letturaChiaveInCorso_)
        return;
    letturaChiaveInCorso_ = true;
    Command12->SetEnabled(false);
    Command9->SetEnabled(false);
    ChiaveDaPrenotazione = true;
    QPointer<F_PrenotazioneSpiaggia> io(this);
    LettoreChiaviCorrente().Leggi([io] {
        // The reader window's unloading: the two buttons come back (the reset
        // only for a user who may change bookings).
        ChiaveDaPrenotazione = false;
        if (!io)
            return;
        io->Command12->SetEnabled(true);
        io->Command9->SetEnabled(!io->SoloLettura());
    });
    if (!io)
        return;
    letturaChiaveInCorso_ = false;
    CodiceSchedaElettronica->SetText(core::CodiceChiaveLetta);
    CreditoSchedaElettronica->SetText(core::CodiceChiaveLetta.isEmpty() && core::CreditoChiaveLetto == 0
                                          ? QString()
                                          : core::FormattaImporto(core::CreditoChiaveLetto));
}

void F_PrenotazioneSpiaggia::Command9_Click()
{
    if (letturaChiaveInCorso_ || SoloLettura())
        return;
    letturaChiaveInCorso_ = true;
    Command12->SetEnabled(false);
    Command9->SetEnabled(false);
    ChiaveDaPrenotazione = true;
    QPointer<F_PrenotazioneSpiaggia> io(this);
    LettoreChiaviCorrente().Azzera([io] {
        ChiaveDaPrenotazione = false;
        if (!io)
            return;
        io->Command12->SetEnabled(true);
        io->Command9->SetEnabled(!io->SoloLettura());
    });
    if (!io)
        return;
    letturaChiaveInCorso_ = false;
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
        numero = db::toLong(rs.Fields(1));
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
