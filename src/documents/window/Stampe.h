#pragma once
// What the document window hands to its prints: the template of each print,
// the document's heading, the VAT and taxable summaries of the pre-set form
// and the number of copies. The document's key reaches the template as three
// parameters read by a fixed selection, never as text spliced into a formula.

#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace documents::window {

// The direct print's template by document type (exact comparison).
QString ModelloStampaDiretta(const QString& tipoDoc);

// The pre-set form: the custom one when a name is set, else A4 or A5.
QString ModelloPreimpostato(const QString& nomePersonalizzazione, bool moduloA4);
QString ModelloPreimpostatoStandard(bool moduloA4);

// "Fattura Nr. 12 del 05/06/2024" (direct print).
QString TitoloStampaDiretta(const QString& tipo, const QString& nro, const QString& data);
// "Fattura N.ro 12/2024 del 05/06/2024" (pre-set form).
QString SiglaFatt(const QString& tipo, const QString& nro, const QString& data);

// The VAT summary grid of the window: column i is VAT slot i, row 1 its VAT
// amount text, row 2 its taxable amount text.
struct RiepilogoAliquote {
    std::array<double, 9> aliquote{};
    std::array<QString, 9> iva;
    std::array<QString, 9> imponibile;
};
QString DammiRiepilogoIve(const RiepilogoAliquote& r);
QString DammiRiepilogoImp(const RiepilogoAliquote& r);

// The copies of the pre-set form: the number at the start of the text (a
// point as decimal separator), rounded to a whole number halves to even.
double ValoreNumeroCopie(const QString& testo);
int CopieDaStampare(const QString& testo);

// The selection of every document template and the parameters carrying the key.
QString SelezioneDocumento();
void ImpostaChiaveStampa(report::ReportControl& rep, const QString& tipo, const QString& data, const QString& nro);
constexpr int PrimoParametroChiave = 4;  // positions 4, 5, 6

}  // namespace documents::window

namespace documents::window {

// The request of one copy of a document, on the template and parameters of
// each print, to be completed with the printer and the destination.
struct ChiaveStampa {
    QString tipo, data, nro;
};
void PreparaStampaDiretta(report::ReportControl& rep, const ChiaveStampa& doc, const RiepilogoAliquote& riepilogo);
void PreparaModuloPreimpostato(report::ReportControl& rep, const ChiaveStampa& doc, const RiepilogoAliquote& riepilogo,
                               const QString& modello);

}  // namespace documents::window
