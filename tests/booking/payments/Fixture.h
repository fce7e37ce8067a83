/*
 * Builds booking data from UTF-8 literals, with dates and amounts kept as text, day first and
 * decimal comma. Riga and Voce make single entries, and Esempio puts them together into a whole
 * booking. Each call returns a fresh value, so a test can change its own copy without touching
 * another's.
 */
#pragma once
// A booking as the window would show it, for the composers' tests.
#include "booking/payments/DatiPrenotazione.h"

#include <QString>

namespace provapag {

inline QString S(const char* s) { return QString::fromUtf8(s); }

inline booking::payments::RigaArticolo Riga(const char* dal, const char* al, const char* codice, const char* desc,
                                            const char* qta, const char* prezzo, const char* avere, int tab)
{
    booking::payments::RigaArticolo r;
    r.dal = S(dal);
    r.al = S(al);
    r.codice = S(codice);
    r.descrizione = S(desc);
    r.qta = S(qta);
    r.prezzoUnitario = S(prezzo);
    r.avere = S(avere);
    // Ties the row to its place: tab 1 belongs to posti[1], and a number without a place leaves
    // the row an orphan.
    r.indiceTab = QString::number(tab);
    return r;
}

inline booking::payments::Voce Voce(const char* data, const char* desc, const char* importo, const char* tipo = "")
{
    return {S(data), S(desc), S(importo), S(tipo)};
}

// The example of the receipt: one Ombrellone numbered 12 with two rows for
// 01/07/2024 - 15/07/2024, deposits 100,00, total 250,00.
inline booking::payments::DatiPrenotazione Esempio()
{
    booking::payments::DatiPrenotazione d;
    d.indice = S("7");
    d.numeroPrenotazione = S("15");
    d.dataPrenotazione = S("20/06/2024");
    d.intestatario.ragSociale = S("Rossi Mario");
    d.intestatario.cellulare = S("3331234567");
    d.intestatario.telefono = S("0541123456");
    d.posti[1] = {S("OMB"), S("Ombrellone"), S("12"), S("01/07/2024"), S("15/07/2024")};
    d.righe = {Riga("01/07/2024", "15/07/2024", "LET", "Lettino", "2", "5,00", "150,00", 1),
               Riga("01/07/2024", "15/07/2024", "OMB", "Ombrellone", "1", "100,00", "100,00", 1)};
    d.acconti = {Voce("20/06/2024", "Acconto", "100,00", "Scontrino")};
    // Fixed texts, not sums: 150,00 + 100,00 here. A test that changes rows or deposits has to set
    // the totals itself.
    d.totale = S("250,00");
    d.totaleAcconto = S("100,00");
    return d;
}

}  // namespace provapag
