#include "platform/system/Ini.h"

#include "platform/system/Files.h"
#include "platform/system/Paths.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace sys {

namespace {

// A file as its lines, with the helpers to find sections and keys.
struct IniLines {
    QStringList lines;
    // Lines end as the file's own do; a new file's, as the Windows profile
    // functions write them, with CR LF.
    QString eol = QStringLiteral("\r\n");

    // Only a regular file of a bounded size is read: a FIFO or a link to a
    // device counts as a file that cannot be read, never as one to wait on.
    bool load(const QString& local)
    {
        const SmallFile file = ReadSmallFile(local, MaxIniFileBytes);
        if (file.status != SmallFile::Read)
            return false;
        const QString text = DecodeText(file.bytes);
        if (text.contains(QLatin1Char('\n')) && !text.contains(QLatin1String("\r\n")))
            eol = QStringLiteral("\n");
        lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return true;
    }

    bool save(const QString& local) const
    {
        QSaveFile file(local);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QString text;
        for (const QString& line : lines)
            text += line + eol;
        const QByteArray bytes = text.toUtf8();
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    }

    // The name of a section header line, or a null text for any other line.
    static QString headerName(const QString& line)
    {
        const QString t = line.trimmed();
        if (!t.startsWith(QLatin1Char('[')))
            return QString();
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        const QString name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
        return name.trimmed().isNull() ? QStringLiteral("") : name.trimmed();
    }

    static bool same(const QString& a, const QString& b)
    {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }

    // Index of the header of the section, or -1.
    qsizetype section(const QString& name) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString h = headerName(lines[i]);
            if (!h.isNull() && same(h, name))
                return i;
        }
        return -1;
    }

    // One past the last line of the section whose header is at `header`.
    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < lines.size() && headerName(lines[i]).isNull())
            ++i;
        return i;
    }

    // Index of the key's line inside the section, or -1.
    qsizetype key(qsizetype header, const QString& name) const
    {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
            if (eq >= 0 && same(lines[i].left(eq).trimmed(), name))
                return i;
        }
        return -1;
    }
};

QString unquote(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString trimmedRight(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

QString capped(const QString& s, int bufferSize)
{
    return bufferSize <= 0 ? QString() : s.left(bufferSize - 1);
}

} // namespace

QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, const QString& file,
                                int bufferSize)
{
    const QString fallback = capped(trimmedRight(defaultValue), bufferSize);
    const QString local = MapWindowsPath(file);
    IniLines ini;
    if (local.isEmpty() || !ini.load(local))
        return fallback;
    const qsizetype header = ini.section(section.trimmed());
    if (header < 0)
        return fallback;
    const qsizetype line = ini.key(header, key.trimmed());
    if (line < 0)
        return fallback;
    const QString& text = ini.lines[line];
    return capped(unquote(text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed()), bufferSize);
}

bool WritePrivateProfileString(const QString& section, const QString& key,
                               const QString& value, const QString& file)
{
    const QString local = MapWindowsPath(file);
    if (local.isEmpty())
        return false;
    IniLines ini;
    if (QFile::exists(local) && !ini.load(local))
        return false;

    const QString sectionName = section.trimmed();
    const qsizetype header = ini.section(sectionName);
    if (key.isNull()) {
        if (header < 0)
            return true;
        ini.lines.erase(ini.lines.begin() + header, ini.lines.begin() + ini.sectionEnd(header));
        return ini.save(local);
    }

    const QString keyName = key.trimmed();
    if (header < 0) {
        if (value.isNull())
            return true;
        ini.lines << QLatin1Char('[') + sectionName + QLatin1Char(']')
                  << keyName + QLatin1Char('=') + value;
        return ini.save(local);
    }

    const qsizetype line = ini.key(header, keyName);
    if (value.isNull()) {
        if (line < 0)
            return true;
        ini.lines.removeAt(line);
        return ini.save(local);
    }
    if (line >= 0) {
        const QString& old = ini.lines[line];
        ini.lines[line] = old.left(old.indexOf(QLatin1Char('='))).trimmed() + QLatin1Char('=') + value;
    } else {
        // After the section's last line that is not blank.
        qsizetype at = ini.sectionEnd(header);
        while (at > header + 1 && ini.lines[at - 1].trimmed().isEmpty())
            --at;
        ini.lines.insert(at, keyName + QLatin1Char('=') + value);
    }
    return ini.save(local);
}

} // namespace sys
