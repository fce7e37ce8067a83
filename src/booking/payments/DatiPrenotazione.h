#pragma once
// What the booking window shows of one booking, as plain values: the texts of
// its boxes and the cells of its grids as they show them (dates "dd/MM/yyyy",
// amounts "###,##0.00"). The receipt, the document and the prints are composed
// from this picture of the window, saved or not, never from the archive.

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace booking::payments {

// A booked place on its tab index (1 to 100); an empty code: no place there.
struct PostoPrenotato {
    QString codice;       // the place type's code (CodiceArticolo)
    QString descrizione;  // the place type's description
    QString numero;       // the place number
    QString dal, al;      // its period
};

// One data row of the rows grid (item, equipment or package), as its cells show it.
struct RigaArticolo {
    QString dal, al;
    QString codice;          // CodiceArticolo
    QString descrizione;
    QString qta;
    QString prezzoUnitario;
    QString avere;           // the row amount
    QString indiceTab;       // the tab index of the place the row belongs to
};

// One row of the deposits or of the expenses grid, as its cells show it.
struct Voce {
    QString data;
    QString descrizione;
    QString importo;
    QString tipoPagamento;   // deposits only
};

// The holder block.
struct Intestatario {
    QString ragSociale;
    QString indirizzo, cap, citta, provincia;
    QString piva, codiceFiscale;
    QString cellulare, telefono;
};

constexpr int MassimoPosti = 100;

struct DatiPrenotazione {
    QString indice;              // the text of the Indice box
    QString numeroPrenotazione;  // as the boxes hold them
    QString dataPrenotazione;
    Intestatario intestatario;
    std::array<PostoPrenotato, MassimoPosti + 1> posti{};  // [0] unused
    std::vector<RigaArticolo> righe;   // in grid order, every place
    std::vector<Voce> spese;           // in grid order
    std::vector<Voce> acconti;         // in grid order
    QString note;
    QString totale;                    // the texts of the totals
    QString totaleAcconto;
};

// The number at the start of a text, as a whole number (0 for none): the
// booking's index, its number, a row's tab index.
int NumeroIniziale(const QString& testo);

// The places in tab order: tab indexes 1, 2, ... up to the first empty code.
int NumeroPosti(const DatiPrenotazione& dati);

// A quantity as the receipt and the document write it before a description:
// two blanks for 1, otherwise the plain number and " X " ("3 X ", "1,5 X ").
QString PrefissoQuantita(const QString& qta);

// "Dal: <dal>  al: <al>" (two blanks before "al").
QString RigaPeriodo(const RigaArticolo& riga);

// "<description> ( N.ro: <number> )".
QString IntestazionePosto(const PostoPrenotato& posto);

// The lines of the rows of tab i, in grid order: a period line whenever the
// period changes (always before the first row), then the item line.
// The number of item lines goes to *righe.
QStringList RighePosto(const DatiPrenotazione& dati, int i, int* righe = nullptr);

// A rule of 38 hyphens, as the receipt and the document draw it.
QString Trattini38();

}  // namespace booking::payments
