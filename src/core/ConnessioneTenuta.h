#pragma once
// A connection to the archive held across many operations.

#include "platform/db/Database.h"

#include <memory>

namespace core {

// One connection to the archive held for a run of operations (a batch such
// as the archive upgrade's re-save of every booking): while it lives, every
// operation and look-up on that archive runs on it instead of opening and
// closing a connection of its own. Each operation is still its own
// transaction. Nothing is held when the archive cannot be opened.
class ConnessioneTenuta {
public:
    ConnessioneTenuta();
    ~ConnessioneTenuta();
    ConnessioneTenuta(const ConnessioneTenuta&) = delete;
    ConnessioneTenuta& operator=(const ConnessioneTenuta&) = delete;
    bool Aperta() const;

private:
    db::Database* Connessione() const;  // this one's, or the enclosing one's

    std::unique_ptr<db::Database> db_;
    ConnessioneTenuta* prima_ = nullptr;
};

}  // namespace core
