#pragma once
// A query read forward only (the engine's forward-only snapshot): each
// MoveNext steps the query and nothing is kept, so a long list read once
// from start to end is never copied. The SQL is the layer's (its functions,
// ? placeholders bound in order); fields read as in a recordset (a Date
// field as QDateTime, a computed column with SQLite's type). The database
// must stay open while the set is read; the values of a row are read while
// it is current. Errors are the layer's (DbError with the engine number).

#include "platform/db/Database.h"

#include <memory>

namespace db {

class ForwardRecordset {
public:
    // 3061 when placeholders and parameters differ, 91 on a closed database.
    ForwardRecordset(Database& db, const QString& sql, const Params& params = {});
    ~ForwardRecordset();
    ForwardRecordset(ForwardRecordset&&) noexcept;
    ForwardRecordset& operator=(ForwardRecordset&&) noexcept;

    bool Eof() const;
    void MoveNext();  // 3021 when already at EOF
    int FieldCount() const;
    Value Fields(int i) const;  // 3021 at EOF, 3265 out of range

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace db
