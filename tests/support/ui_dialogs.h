#pragma once
// Scripted dialogs whose failures (an unscripted or unexpected dialog, an
// answer never asked for) are failures of the running test.
#include "platform/ui/Dialogs.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

// Readable Qt strings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

struct TestDialogs : ui::ScriptedDialogs {
    TestDialogs() : ui::ScriptedDialogs([](const QString& m) { ADD_FAILURE() << m.toStdString(); }) {}
};
