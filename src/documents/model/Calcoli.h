#pragma once
// Totals, VAT and row normalisation of a document, on the texts of its rows
// grid and of its discount fields: no widget, no archive. The document window
// copies its cells in, calls these, and writes the results back.
//
// Prices are typed VAT-inclusive. Per row: net unit price from the price with
// VAT and the rate; row totals net and with VAT after the row discount; the
// row counts in the VAT slot of its rate (slot 0, exempt, for a rate that is
// in no slot). Per slot: two cascaded document discounts, the VAT extracted
// from the discounted sum with VAT, the taxable amount. Then the goods
// discount lowers the total by its full amount.

#include "documents/model/Documento.h"

#include <QString>

#include <array>
#include <optional>

namespace documents {

using TabellaAliquote = std::array<double, 9>;

// Int(x * 10^n + 0.51) / 10^n. A value that is not finite gives 0.
double Arrotonda(double valore, int decimali);

// The first slot (0 to 8) whose rate equals the rate exactly; 0 when none.
int DammiIndiceAliquota(double aliquota, const TabellaAliquote& aliquote);

// Whether a row's VAT text names a rate of the table: "" no, "0" yes, other
// texts when their value equals the rate of a slot 1 to 8.
bool AliquotaIvaValida(const QString& testo, const TabellaAliquote& aliquote);

// The discount fields CalcolaFatt reads.
struct ScontiDocumento {
    QString scontoPerc;       // ScontoPerc
    QString scontoPerc2;      // ScontoPerc2
    QString scontoMerceVal;   // ScontoMerceVal
};

// The field texts CalcolaFatt writes.
struct TotaliDocumento {
    std::array<QString, 9> iva;   // txtIva0 .. txtIva8 (txtIva0 always "0,00")
    std::array<QString, 9> imp;   // txtImp0 (plain number text) .. txtImp8
    QString totale;               // txtTotale
    QString imponibile;           // txtImponibile
    QString scontoVal;            // ScontoVal
    QString scontoValIvato;       // ScontoValIvato
};

// Rewrites columns 8, 12 and 13 of the rows (a row with a blank VAT cell gets
// only column 8) and gives the totals. A rate of -100 (a row's or a slot's)
// counts as exempt: no division by zero.
TotaliDocumento CalcolaFatt(RigheGriglia& righe, const ScontiDocumento& sconti,
                            const TabellaAliquote& aliquote);

// The VAT summary grid Aliquote (3 rows x 9 columns, column k = slot k).
struct ColonnaRiepilogo {
    bool mostrata = false;   // width 1200, else 0
    bool riempita = false;   // its cells take the texts below (else they keep theirs)
    QString titolo;          // row 0: "Iva 21%"
    QString iva;             // row 1: the slot's VAT text
    QString imponibile;      // row 2: the slot's taxable text
};
struct RiepilogoIva {
    std::array<ColonnaRiepilogo, 9> colonne;
    double larghezza = 0;    // twips
    double sinistra = 0;     // 12300 - width
    bool visibile = false;   // width above 50
};
constexpr double LarghezzaColonnaRiepilogo = 1200;
constexpr double BordoDestroRiepilogo = 12300;
constexpr int ColoreTitoloRiepilogo = 0xE2B7B1;
RiepilogoIva CalcolaRiepilogoIva(const std::array<QString, 9>& iva, const std::array<QString, 9>& imp,
                                 const TabellaAliquote& aliquote);

// The first row (0-based) whose quantity or price, as typed (the editing mark
// `cursore` at its end left aside), is no amount the archive holds, or whose
// total, or the sum of the rows' totals, goes beyond that range; nullopt when
// every figure fits. Checked before the rows check rewrites the figures.
std::optional<int> RigaConImportoNonAmmesso(const RigheGriglia& righe, const QString& cursore);
// "Valorizzare correttamente la quantità e il prezzo della riga " and the
// row's number as the grid counts it (the first row is 1).
QString MessaggioImportoRiga(int riga);

// The rows check: rows with a quantity lose the editing mark at the end of
// Descrizione and CodArt, CodArt is emptied, prices, quantity, totals and
// discount are rewritten in their formats and RigaDoc renumbered; description
// rows keep only their key columns, RigaDoc and Descrizione. Returns
// IvaValida: false when a row with a quantity has a rate not in the table.
bool NormalizzaRighe(RigheGriglia& righe, const TabellaAliquote& aliquote,
                     const QString& cursore = MarcaCursoreCella);
// The goods-discount label after the rows check.
QString EtichettaScontoMerce(const QString& etichetta, const QString& scontoMerceVal);

// Field handlers of the discounts, on the text: key released in ScontoPerc /
// ScontoPerc2 (above 100 -> "100", below 0 -> ""); focus lost (plain number
// text, above 100 -> "100", 0 or below -> ""); ScontoMerceVal focus lost
// (two decimals, 0 -> "").
QString ScontoPercDopoTasto(const QString& testo);
QString ScontoPercDopoUscita(const QString& testo);
QString ScontoMerceDopoUscita(const QString& testo);

}  // namespace documents
