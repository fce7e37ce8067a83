#pragma once
// Reading a long list's columns as they are stored.

#include "platform/db/Database.h"

#include <QByteArray>
#include <QHash>

#include <type_traits>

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

// The texts a long list repeats in one column (a day, an amount, an
// article), each made once: a text found is the very one the same key (the
// stored bytes, or a number's bits) gave. Past 4096 keys, or in a column
// whose values hardly repeat (fewer than 128 of its first 512), the rest are
// made as they come.
template <typename Key>
class RepeatedTexts {
public:
    template <typename Make>
    QString text(const Key& key, Make make)
    {
        if (!looking_)
            return make();
        ++seen_;
        const auto i = texts_.constFind(key);
        if (i != texts_.constEnd()) {
            ++found_;
            return *i;
        }
        QString t = make();
        if (texts_.size() < 4096)
            texts_.insert(own(key), t);
        if (seen_ == 512 && found_ < 128) {
            looking_ = false;
            texts_.clear();
        }
        return t;
    }

    // A value stored as text, shown as it is.
    QString text(QByteArrayView stored)
        requires std::is_same_v<Key, QByteArray>
    {
        return text(QByteArray::fromRawData(stored.data(), stored.size()),
                    [&] { return QString::fromUtf8(stored.data(), stored.size()); });
    }

private:
    // The table's own copy of a key that may be the reading's bytes.
    static quint64 own(quint64 k) { return k; }
    static QByteArray own(const QByteArray& k) { return QByteArray(k.constData(), k.size()); }

    QHash<Key, QString> texts_;
    int seen_ = 0;
    int found_ = 0;
    bool looking_ = true;
};

}  // namespace db
