#pragma once
// The situation print window as the print benchmarks run it: every kind of
// place and every detail, printed to the PDF file given, over the days given.
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "reports/situation/F_StampaSituazione.h"

#include <QDate>
#include <QString>

inline reports::situation::F_StampaSituazione& FinestraStampaSituazione(const QString& pdf, const QDate& dal,
                                                                         const QDate& al)
{
    using reports::situation::F_StampaSituazione;
    report::hooks().choosePdfFile = [pdf](const QString&) { return pdf; };
    auto& f = ui::Forms::get<F_StampaSituazione>();
    f.Show();
    for (ui::CheckBox* c : {f.InApertura, f.InCorso, f.InChiusura, f.Liberi, f.DisponibilitaArticoli, f.ConAttrezzature,
                            f.ConAnagrafiche, f.VisualizzaRecapitiTelefonici})
        c->SetValue(ui::vbChecked);
    f.VisualizzaRecapitiTelefonici->SetEnabled(true);
    f.StampaPdf->SetVisible(true);
    f.AbilitaStampaPdf->SetValue(ui::vbChecked);
    f.Dal->SetValue(dal);
    f.Al->SetValue(al);
    return f;
}
