#pragma once
// A temporary home folder for one test: every per-user place of the system
// layer lies under it while the test runs.
#include "platform/system/Folders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

struct TempHome {
    QTemporaryDir dir;
    TempHome() { sys::SetHomeRoot(dir.path()); }
    ~TempHome() { sys::SetHomeRoot(QString()); }
    QString path(const QString& rel) const { return dir.path() + QLatin1Char('/') + rel; }
};

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
