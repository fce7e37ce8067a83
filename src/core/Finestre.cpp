#include "core/Finestre.h"

#include "core/Numeri.h"
#include "core/Stampanti.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"

#include <QDir>

namespace core {

void MessaggioErrore(const QString& testo, const QString& titolo) { ui::MsgBox(testo, ui::vbCritical, titolo); }

QString ControllaData(QString& testo)
{
    const EsitoData e = CompletaData(testo);
    testo = e.testo;
    if (!e.valida)
        ui::MsgBox(QStringLiteral("La data non è corretta"), ui::vbCritical, QStringLiteral("DATA"));
    return testo;
}

QString ScegliFilePdf(const QString& nomeFile, QWidget* finestra)
{
    Q_UNUSED(finestra);
    ui::CommonDialog d;
    d.DialogTitle = QStringLiteral("Salva in PDF");
    d.Filter = QStringLiteral("Documenti PDF (*.pdf)|*.pdf");
    d.DefaultExt = QStringLiteral("pdf");
    // The program's documents folder, made when it is missing (a dialog on a
    // folder that does not exist would open somewhere else).
    d.InitDir = sys::DocumentsFolder();
    QDir().mkpath(d.InitDir);
    d.FileName = nomeFile;
    if (!d.ShowSave())
        return QString();
    QString scelto = d.FileName;
    if (!scelto.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        scelto += QStringLiteral(".pdf");
    return scelto;
}

}  // namespace core
