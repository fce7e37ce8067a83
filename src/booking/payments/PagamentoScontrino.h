#pragma once
// What a booking's receipt pays, stored with the receipt: the deposit it is
// issued for (a row of the deposits that the archive does not hold yet) or
// the settlement of "SALDA ED EMETTI SCONTRINO ..." (the "Saldo" deposit of
// the balance and the settled header). The payment is written inside the
// register's transaction that stores the receipt, right before the first
// byte goes to the register, and removed in the one that removes the
// receipt again (a print the operator says was not issued, or an issue left
// unfinished and answered No at the next start): the archive never holds the
// receipt without what it paid, nor the payment without its receipt.

#include "core/Impronta.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace core {
class Operazione;
}

namespace booking::payments {

struct PagamentoScontrino {
    int prenotazione = 0;  // the booking's Indice
    // The deposit row (with its cash-book movement); none when importo is 0.
    QString data;          // dd/mm/yyyy
    QString descrizione;
    double importo = 0;
    QString tipoPagamento;
    // The settlement: Saldato ticked with its date, description and type.
    bool salda = false;
    QString saldatoInData;
    QString descrizioneSaldo;
    QString tipoPagamentoSaldo;

    // Filled by the write: the rows it added and the header fields it
    // changed, as they were before.
    int rigaAcconto = 0;
    int movimento = 0;
    bool testataCambiata = false;
    int saldatoPrima = 0;
    QString saldatoInDataPrima;  // empty: Null
    std::optional<QString> descrizioneSaldoPrima;  // nullopt: Null
    std::optional<QString> tipoPagamentoSaldoPrima;
    double totaleAccontoPrima = 0;
    double totaleAccontoDopo = 0;

    bool Vuoto() const { return importo == 0 && !salda; }

    // The note of an issue in flight carries it.
    QJsonObject Json() const;
    static std::optional<PagamentoScontrino> DaJson(const QJsonObject& o);
};

// Writes the payment inside the receipt's operation (the booking already
// compared with what the operator saw) and fills what the removal needs.
// Returns the stored booking's fingerprint after the write.
core::Impronta ScriviPagamentoScontrino(core::Operazione& op, PagamentoScontrino& p);

// Removes, inside the caller's operation, what ScriviPagamentoScontrino
// wrote: the deposit row and its movement, and the header's fields put back
// as they were. A row already gone (removed meanwhile) is left alone.
void AnnullaPagamentoScontrino(core::Operazione& op, const PagamentoScontrino& p);

// After another computer changed the booking since the receipt (closed it,
// saved it): takes away, inside the caller's operation, what of the payment
// still stands as it was written (the deposit row of its amount, its
// movement of its amount, the settlement while the header holds it) and
// says, in Italian, what went and what stays to be removed by hand.
QString AnnullaPagamentoScontrinoDopoModifica(core::Operazione& op, const PagamentoScontrino& p, int numero);

}  // namespace booking::payments
