#pragma once
// Joins PDF files made by Qt's PDF writer into one, their pages one after the
// other, through libqpdf: the first file is the document (its catalogue and
// information kept), every other file's pages are appended to it with what
// they use, and the whole is written once, its streams copied as they were
// compressed.
//
// A part that is not a sound PDF (damaged, cut short, encrypted, or anything
// the library had to mend or warn about), or that does not hold the number
// of pages given for it, makes the join fail, and then nothing is written.

#include <QByteArray>
#include <QIODevice>

#include <memory>
#include <vector>

namespace report::pdf {

// A part read by the library. Each part can be read on a thread of its own;
// its bytes must outlive it.
class Part;
struct PartDeleter {
    void operator()(Part* part) const;
};
using PartPtr = std::unique_ptr<Part, PartDeleter>;

// The part read and checked, or nullptr when it is not sound or does not
// hold that number of pages.
PartPtr read(const QByteArray& bytes, int pages);

class Joined {
public:
    Joined(QByteArray bytes, int pages) : bytes_(std::move(bytes)), pages_(pages) {}

    int pageCount() const { return pages_; }
    // Writes the whole file; false when the device refused a write.
    bool writeTo(QIODevice& out) const;

private:
    QByteArray bytes_;
    int pages_ = 0;
};

// The parts read joined, or nullptr when one is missing or the library
// found something wrong while joining them.
std::unique_ptr<Joined> join(std::vector<PartPtr>& parts);

// The same from the parts' bytes, each read here.
std::unique_ptr<Joined> join(const std::vector<QByteArray>& parts, const std::vector<int>& pages);

}  // namespace report::pdf
