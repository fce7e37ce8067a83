#pragma once
// The file a PDF print is written into: a hidden file beside the one asked
// for, which takes its name only once the whole print is in it. A print that
// fails, or is given up, leaves no file of its own behind (a file of that
// name stays as it was), and the reason is told in Italian.
//
// The hidden file's name tells the computer and the process writing it, and
// the process holds a lock on it while it lives: one that a killed print left
// is removed by the next print into that folder, or by the next start.

#include <QIODevice>
#include <QString>

#include <vector>

namespace report {

class PdfFile : public QIODevice {
public:
    explicit PdfFile(QString path);
    ~PdfFile() override;

    // Creates the hidden file. False with *reason ("Impossibile scrivere il
    // file PDF "…": la cartella non esiste.") when the folder refuses it.
    bool begin(QString* reason);
    // The print is whole: written to the disk and given its name. False with
    // *reason when any write failed, and then no file is left.
    bool commit(QString* reason);
    // Nothing is kept.
    void discard();

    const QString& path() const { return path_; }
    bool failed() const { return error_ != 0; }  // a write was refused
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QString failure(int error) const;
    bool writeAll(const char* data, size_t size);  // false (error_ set) when refused
    bool flushBuffer();

    QString path_;
    QString temporary_;
    int fd_ = -1;
    int error_ = 0;  // the first failed write's errno
    // The PDF writer hands over its file a few bytes at a time: they reach
    // the disk in large writes.
    std::vector<char> buffer_;
};

// Removes from the folder the hidden files of prints that this computer's
// killed or crashed programs left: only a regular file (no link followed)
// named as this computer's prints name them, whose process no longer runs
// and on which no program holds a lock. Another computer's files, and those
// of a print still running, stay.
void removeLeftWorkFiles(const QString& folder);

// The Italian words for why a file could not be written (errno).
QString fileErrorReason(int error);

}  // namespace report
