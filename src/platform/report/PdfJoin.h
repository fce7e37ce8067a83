#pragma once
// Joins PDF files made by Qt's PDF writer into one, their pages one after the
// other. The first file's objects are kept as they are; the others' objects
// are numbered after them (their references rewritten in the objects' own
// text, never inside stream data), their pages hung under the first file's
// page tree, and their catalogue, information and page tree left out.
//
// Only the plain form that writer makes is read: a classic cross-reference
// table and trailer, objects of generation 0, a flat page tree. Anything else
// (an object or cross-reference stream, an encrypted file, a reference to
// nothing, a damaged table) makes the join fail, and then nothing is written.

#include <QByteArray>
#include <QIODevice>

#include <memory>
#include <vector>

namespace report::pdf {

class Joined {
public:
    ~Joined();
    Joined(Joined&&) noexcept;
    Joined& operator=(Joined&&) noexcept;

    int pageCount() const;
    // Writes the whole file; false when the device refused a write.
    bool writeTo(QIODevice& out) const;

    struct Plan;
    explicit Joined(std::unique_ptr<Plan> plan);

private:
    std::unique_ptr<Plan> plan_;
};

// A part read (its table, its objects, its page tree), ready to be joined:
// each can be read on a thread of its own, as soon as it is written. Its
// bytes must outlive it, and what is joined of it.
struct ReadPart;
std::shared_ptr<const ReadPart> readPart(const QByteArray& part);  // nullptr: not of the form expected

// The parts joined, or nullptr when a part is not of the form expected or
// does not hold the number of pages given for it (each part's objects are
// renumbered on a thread of its own). The parts must outlive the result (it
// writes their bytes from where they are).
std::unique_ptr<Joined> join(const std::vector<QByteArray>& parts, const std::vector<int>& pages);
std::unique_ptr<Joined> join(const std::vector<std::shared_ptr<const ReadPart>>& parts, const std::vector<int>& pages);

}  // namespace report::pdf
