#pragma once
// Helpers of the report tests: tables in memory, the shipped templates, PDF text.

#include "platform/report/DataSource.h"
#include "platform/report/Engine.h"
#include "platform/report/Template.h"

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/ui_dialogs.h"

#include <ostream>

// Readable lists of texts in the failures of the tests.
inline void PrintTo(const QList<QString>& l, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}

namespace reporttest {

inline QString sourceDir()
{
    return qEnvironmentVariable("ONDARIS_SOURCE_DIR");
}

inline QString shippedTemplate(const QString& name)
{
    return QDir(sourceDir() + QStringLiteral("/templates")).filePath(name);
}

inline report::Table table(const QString& name, const QStringList& columns,
                           const std::vector<QVector<QVariant>>& rows)
{
    report::Table t;
    t.name = name;
    t.columns = columns;
    t.rows = rows;
    t.index();
    return t;
}

// The settings' company, whose name heads the list prints.
inline const QString kCompany = QStringLiteral("Bagni Aurora");
inline report::Table configurazioni()
{
    return table(QStringLiteral("Configurazioni"), {QStringLiteral("Indice"), QStringLiteral("RagSociale")},
                 {{1, kCompany}});
}

// The work table of the generic prints with the given lines, Indice from 1.
inline report::Table stampa(const QStringList& lines)
{
    std::vector<QVector<QVariant>> rows;
    int i = 0;
    for (const auto& l : lines)
        rows.push_back({++i, l, QVariant(), QVariant()});
    return table(QStringLiteral("Stampa"),
                 {QStringLiteral("Indice"), QStringLiteral("Descrizione"), QStringLiteral("IndiceRif"),
                  QStringLiteral("DescrizioneMemo")},
                 rows);
}

// Reads and lays out a template on rows held in memory.
inline report::Document build(const report::Template& tpl, report::DataSource& source,
                              const report::ReportInput& input = {})
{
    const report::ReportData data = report::readData(tpl, input, source);
    return report::layout(tpl, input, data);
}

// The text of a PDF, one line of text per line, blanks at both ends removed.
inline QStringList pdfLines(const QString& path, bool layout = false)
{
    QProcess p;
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    args << path << QStringLiteral("-");
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(30000);
    QStringList out;
    for (const auto& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

inline int pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    p.waitForFinished(30000);
    for (const auto& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("Pages:")))
            return l.mid(6).trimmed().toInt();
    }
    return -1;
}

}  // namespace reporttest
