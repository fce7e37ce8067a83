#pragma once
// Reading a long list's columns as they are stored.

#include "platform/db/Database.h"

namespace db {

// A whole number's text: one stored as an integer written at once, Null as
// "", any other value as toText writes it.
inline QString integerText(const Row& r, int i)
{
    switch (r.StorageOf(i)) {
    case Row::Storage::Null: return QString();
    case Row::Storage::Integer: return QString::number(r.Integer(i));
    default: return toText(r.Fields(i));
    }
}

}  // namespace db
