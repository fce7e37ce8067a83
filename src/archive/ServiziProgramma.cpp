// Program-wide values and the services of the core that the archive uses.
#include "archive/ServiziProgramma.h"

#include "platform/db/Database.h"
#include "platform/system/Folders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QMessageBox>
#include <QThread>

namespace archive {

QString PercorsoDatabase;
QString PercorsoDatabaseLog;
QString VersioneDatabase;
bool AggiornamentoEseguito = false;
bool DatabasePiuRecente = false;
QString MessaggioErroreDatabase;
bool RegistrazioneSilenziosa = false;

namespace {
// Counts failures in a row across whatever statements run through EseguiIstruzione; a success, or
// an error that is not a busy one, sets it back to 0.
int contatoreErrori = 0;
std::function<void(const QString&)> mostraErrore;

bool ErroreOccupato(int n)
{
    return n == 3260 || n == 3051 || n == 3356 || n == 91;
}
}  // namespace

bool GestioneErrore(int numero, const QString& descrizione)
{
    Q_UNUSED(descrizione);
    ++contatoreErrori;
    // The 100th failure in a row ends the retries. Each busy failure before it waits at least 30
    // ms, so a statement that starts from a count of 0 is given about 3 seconds (99 x 30 ms)
    // before it is skipped.
    if (contatoreErrori >= 100)
        return false;
    if (ErroreOccupato(numero)) {
        QElapsedTimer t;
        t.start();
        // Events are processed during the wait so that the windows keep responding; their handlers
        // can therefore run between two attempts of the same statement.
        while (t.elapsed() < 30) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
        return true;
    }
    contatoreErrori = 0;
    return false;
}

bool EseguiIstruzione(const std::function<void()>& istruzione)
{
    for (;;) {
        try {
            istruzione();
            contatoreErrori = 0;
            return true;
        } catch (const db::DbError& e) {
            if (!GestioneErrore(e.number(), e.description()))
                return false;
        }
    }
}

QString PercorsoCartellaSpeciale(const QString& nome)
{
    if (nome == QLatin1String("CartellaDocumenti"))
        return sys::SHGetFolderPath(sys::csidl::Personal);
    if (nome == QLatin1String("Desktop"))
        return sys::SHGetFolderPath(sys::csidl::Desktop);
    if (nome == QLatin1String("CartellaProgrammi"))
        return sys::SHGetFolderPath(sys::csidl::ProgramFiles);
    return {};
}

double NumeroDaTesto(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = QLocale(QLocale::Italian, QLocale::Italy).toDouble(t, &ok);
    if (ok)
        return v;
    QString resto;
    bool virgola = false;
    bool negativo = false;
    for (const QChar c : testo) {
        if (c.isDigit())
            resto += c;
        else if (c == QLatin1Char(',') && !virgola) {
            resto += QLatin1Char('.');
            virgola = true;
        } else if (c == QLatin1Char('-'))
            negativo = !negativo;
    }
    const double r = resto.toDouble(&ok);
    if (!ok)
        return 0;
    return negativo ? -r : r;
}

void ScriviVariabileStringa(const QString& nome, const QString& valore)
{
    // The opening and the lookup are inside the repeated statement, so a retry looks for the key
    // again and chooses anew between adding and editing.
    EseguiIstruzione([&] {
        db::Database d = db::Database::Open(PercorsoDatabase);
        db::Recordset rs = d.OpenRecordset(QStringLiteral("select * from Variabili where NomeVar = ?"), {nome});
        if (rs.Eof()) {
            rs.AddNew();
            rs.SetField(QStringLiteral("NomeVar"), nome);
        } else {
            rs.Edit();
        }
        rs.SetField(QStringLiteral("ValoreStringa"), valore);
        rs.Update();
    });
}

void MostraErrore(const QString& testo)
{
    if (mostraErrore) {
        mostraErrore(testo);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Ondaris"), testo);
}

void ImpostaMostraErrore(std::function<void(const QString&)> f)
{
    mostraErrore = std::move(f);
}

}  // namespace archive
