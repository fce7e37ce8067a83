/*
 * Joins several PDF files into one by copying their objects, without decoding any stream. Lexer
 * cuts the bytes into tokens, readValue() and readDictionary() give them structure, and Part
 * checks a whole file: table, trailer, objects, then a flat page tree. join() keeps the first
 * part's numbers, renumbers the objects of the others after them, hangs all pages under the first
 * part's tree and writes a new cross-reference table. The reader is strict: whatever it does not
 * understand makes the join return null. The result holds pointers into the parts' bytes, which
 * must stay alive and unchanged until writeTo() has finished.
 */
#include "platform/report/PdfJoin.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <thread>

namespace report::pdf {

namespace {

// No file of a print comes near these: a part that claims more is damaged.
constexpr qint64 kMaxObjects = 50'000'000;

bool isWhite(char c)
{
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool isDelimiter(char c)
{
    // The test for 0 is needed because strchr() also finds the string's terminating zero, which
    // would make a NUL byte a delimiter.
    return c != 0 && std::strchr("()<>[]{}/%", c) != nullptr;
}

// A token is only a span of the data, from b up to but not including e; its text is read from the
// bytes when needed.
struct Tok {
    enum Kind { Int, Real, Name, String, Keyword, DictOpen, DictClose, ArrayOpen, ArrayClose };
    Kind kind = Keyword;
    qsizetype b = 0, e = 0;
};

// Works on the caller's bytes without copying them, so the array must outlive the lexer. It may
// start at any offset, which lets the reader jump to a table entry's object or past a stream.
class Lexer {
public:
    Lexer(const QByteArray& data, qsizetype pos) : d_(data.constData()), n_(data.size()), p_(pos) {}

    // The next token; false at the end of the data or on a malformed one.
    bool next(Tok& t)
    {
        skip();
        if (p_ >= n_)
            return false;
        t.b = p_;
        const char c = d_[p_];
        switch (c) {
        case '(': {
            int depth = 0;
            // Parentheses nest, so "(a(b)c)" is one string. A backslash skips the byte after it,
            // so an escaped parenthesis does not count. If the backslash is the last byte, p_ ends
            // one past n_, which the check below refuses.
            while (p_ < n_) {
                const char x = d_[p_++];
                if (x == '\\')
                    ++p_;
                else if (x == '(')
                    ++depth;
                else if (x == ')' && --depth == 0)
                    break;
            }
            if (depth != 0 || p_ > n_)
                return false;
            t.kind = Tok::String;
            break;
        }
        case '<':
            if (p_ + 1 < n_ && d_[p_ + 1] == '<') {
                p_ += 2;
                t.kind = Tok::DictOpen;
                break;
            }
            // A single "<" opens a hexadecimal string, in which only hex digits and white space
            // may stand before the ">".
            ++p_;
            while (p_ < n_ && d_[p_] != '>') {
                if (!isWhite(d_[p_]) && !std::isxdigit(static_cast<unsigned char>(d_[p_])))
                    return false;
                ++p_;
            }
            if (p_ >= n_)
                return false;
            ++p_;
            t.kind = Tok::String;
            break;
        case '>':
            if (p_ + 1 >= n_ || d_[p_ + 1] != '>')
                return false;
            p_ += 2;
            t.kind = Tok::DictClose;
            break;
        case '[':
            ++p_;
            t.kind = Tok::ArrayOpen;
            break;
        case ']':
            ++p_;
            t.kind = Tok::ArrayClose;
            break;
        case '/':
            ++p_;
            while (p_ < n_ && !isWhite(d_[p_]) && !isDelimiter(d_[p_]))
                ++p_;
            t.kind = Tok::Name;
            break;
        case ')':
        case '{':
        case '}':
            return false;
        default: {
            // Numbers and words share this scan and are told apart at the end: "12" is Int, "-3.5"
            // and ".5" are Real, while "obj", "1.2.3", "1-2" and a lone "-" are Keyword. A sign
            // counts only as the first character and a dot only once.
            bool digits = false, dot = false, other = false;
            while (p_ < n_ && !isWhite(d_[p_]) && !isDelimiter(d_[p_])) {
                const char x = d_[p_];
                if (x >= '0' && x <= '9')
                    digits = true;
                else if (x == '.' && !dot)
                    dot = true;
                else if (!((x == '-' || x == '+') && p_ == t.b))
                    other = true;
                ++p_;
            }
            t.kind = other || !digits ? Tok::Keyword : dot ? Tok::Real : Tok::Int;
            break;
        }
        }
        t.e = p_;
        return true;
    }

    qsizetype pos() const { return p_; }

private:
    void skip()
    {
        while (p_ < n_) {
            if (isWhite(d_[p_])) {
                ++p_;
            } else if (d_[p_] == '%') {
                while (p_ < n_ && d_[p_] != '\n' && d_[p_] != '\r')
                    ++p_;
            } else {
                break;
            }
        }
    }

    const char* d_;
    qsizetype n_;
    qsizetype p_;
};

// For a reference such as "5 0 R" kind is still Int, with ref 5 and number 0. Code that wants a
// plain integer must therefore test ref as well as kind.
struct Value {
    qsizetype b = 0, e = 0;  // the value's bytes
    Tok::Kind kind = Tok::Keyword;
    int ref = 0;             // a reference: the object's number
    qint64 number = 0;       // an integer
    QByteArray name;         // a name, without its slash
    std::vector<int> refs;   // an array: the objects it refers to
};

struct Ref {
    qsizetype b = 0, e = 0;  // the object number's bytes
    int id = 0;
};

// The offsets split an object so that join() can rewrite its text, from bodyBegin to bodyEnd, and
// copy the rest, stream included, as raw bytes. refs holds the references at any depth of the
// body, while entries holds only the top level of its dictionary.
struct Object {
    int id = 0;
    qsizetype start = 0;      // "N 0 obj"
    qsizetype bodyBegin = 0;  // after "obj"
    qsizetype bodyEnd = 0;    // at "stream" or "endobj"
    qsizetype end = 0;        // after "endobj"
    std::vector<Ref> refs;
    std::vector<std::pair<QByteArray, Value>> entries;  // of a dictionary

    const Value* entry(const char* key) const
    {
        // The first entry of that name wins if a key is repeated. The pointer is valid only while
        // the entries vector is unchanged.
        for (const auto& [k, v] : entries)
            if (k == key)
                return &v;
        return nullptr;
    }
    QByteArray type() const
    {
        const Value* v = entry("Type");
        return v && v->kind == Tok::Name ? v->name : QByteArray();
    }
};

bool toNumber(const QByteArray& d, const Tok& t, qint64& out)
{
    // Fifteen characters always fit a qint64, and the sum of two such numbers cannot overflow,
    // which the range checks on table sections rely on. Leading zeros count towards the limit, so
    // a ten-digit table offset like "0000000017" passes and reads as 17.
    if (t.kind != Tok::Int || t.e - t.b > 15)
        return false;
    bool ok = false;
    out = QByteArray(d.constData() + t.b, t.e - t.b).toLongLong(&ok);
    return ok;
}

bool isKeyword(const QByteArray& d, const Tok& t, const char* word)
{
    const qsizetype n = qsizetype(std::strlen(word));
    return t.kind == Tok::Keyword && t.e - t.b == n && std::memcmp(d.constData() + t.b, word, size_t(n)) == 0;
}

// The value starting at tokens[i]; i is left after it. False when malformed.
bool readValue(const QByteArray& d, const std::vector<Tok>& toks, size_t& i, Value& v)
{
    if (i >= toks.size())
        return false;
    const Tok& t = toks[i];
    v = Value();
    v.b = t.b;
    v.kind = t.kind;
    // Two more tokens must be looked at, because "5 0 R" starts just like the plain integer 5. In
    // "[5 0 6 0 R]" the first 5 is followed by 0 and 6, so it stays a number.
    if (t.kind == Tok::Int && i + 2 < toks.size() && toks[i + 1].kind == Tok::Int && isKeyword(d, toks[i + 2], "R")) {
        qint64 id = 0;
        if (!toNumber(d, t, id) || id <= 0 || id > kMaxObjects)
            return false;
        v.ref = int(id);
        v.e = toks[i + 2].e;
        i += 3;
        return true;
    }
    if (t.kind == Tok::DictOpen || t.kind == Tok::ArrayOpen) {
        // A nested value is kept as a span and not parsed further. The scan stops at the bracket
        // that brings the depth back to 0, and v.e takes that bracket in, so replacing b to e
        // replaces the whole value.
        int depth = 0;
        const bool array = t.kind == Tok::ArrayOpen;
        size_t j = i;
        for (; j < toks.size(); ++j) {
            const Tok::Kind k = toks[j].kind;
            if (k == Tok::DictOpen || k == Tok::ArrayOpen) {
                ++depth;
            } else if (k == Tok::DictClose || k == Tok::ArrayClose) {
                // Only references directly inside the array are collected: "[5 0 R [6 0 R]]" gives
                // just 5. The check on j leaves room for the opening bracket, the number and the
                // generation before the "R".
                if (--depth == 0)
                    break;
            } else if (array && depth == 1 && isKeyword(d, toks[j], "R") && j >= i + 3) {
                qint64 id = 0;
                if (toNumber(d, toks[j - 2], id))
                    v.refs.push_back(int(id));
            }
        }
        if (j >= toks.size())
            return false;
        v.e = toks[j].e;
        i = j + 1;
        return true;
    }
    if (t.kind == Tok::DictClose || t.kind == Tok::ArrayClose)
        return false;
    if (t.kind == Tok::Int && !toNumber(d, t, v.number))
        return false;
    if (t.kind == Tok::Name)
        v.name = QByteArray(d.constData() + t.b + 1, t.e - t.b - 1);
    v.e = t.e;
    ++i;
    return true;
}

// The entries of the dictionary at tokens[i], i left after it.
bool readDictionary(const QByteArray& d, const std::vector<Tok>& toks, size_t& i,
                    std::vector<std::pair<QByteArray, Value>>& out)
{
    if (i >= toks.size() || toks[i].kind != Tok::DictOpen)
        return false;
    ++i;
    while (i < toks.size() && toks[i].kind != Tok::DictClose) {
        if (toks[i].kind != Tok::Name)
            return false;
        QByteArray key(d.constData() + toks[i].b + 1, toks[i].e - toks[i].b - 1);
        ++i;
        Value v;
        if (!readValue(d, toks, i, v))
            return false;
        out.emplace_back(std::move(key), std::move(v));
    }
    if (i >= toks.size())
        return false;
    ++i;
    return true;
}

// Holds a reference to the caller's QByteArray, not a copy, so that array must outlive the Part.
// The accessors mean something only after read() has returned true.
class Part {
public:
    explicit Part(const QByteArray& data) : d_(data) {}

    // Reads the cross-reference table, the trailer and every object.
    bool read()
    {
        // The order matters: objects are found through the table's offsets, and the page tree is
        // looked up among the objects already read and sorted.
        return readTable() && readObjects() && readPages();
    }

    const QByteArray& data() const { return d_; }
    int size() const { return int(offsets_.size()); }
    int root() const { return root_; }
    int info() const { return info_; }
    int pagesId() const { return pagesId_; }
    const QByteArray& fileId() const { return fileId_; }
    const std::vector<int>& kids() const { return kids_; }
    const std::vector<Object>& objects() const { return objects_; }  // by place in the file
    const Object& pages() const { return *pages_; }
    bool inUse(int id) const { return id > 0 && id < size() && offsets_[size_t(id)] >= 0; }

private:
    bool readTable()
    {
        // The last "startxref" must lie within the final 1024 bytes, or the file is refused.
        const qsizetype tail = std::max<qsizetype>(0, d_.size() - 1024);
        const qsizetype at = d_.lastIndexOf("startxref");
        if (at < tail)
            return false;
        Lexer lx(d_, at + 9);
        Tok t;
        qint64 xref = 0;
        if (!lx.next(t) || !toNumber(d_, t, xref) || xref <= 0 || xref >= d_.size())
            return false;
        Lexer x(d_, qsizetype(xref));
        if (!x.next(t) || !isKeyword(d_, t, "xref"))
            return false;  // a cross-reference stream, or no table
        // Entries start at -1, meaning free. seen is kept apart from offsets because a free entry
        // also leaves -1, and both a number listed twice and one never listed must be refused.
        std::vector<qint64> offsets;
        std::vector<bool> seen;
        while (true) {
            if (!x.next(t))
                return false;
            if (isKeyword(d_, t, "trailer"))
                break;
            qint64 first = 0, count = 0;
            Tok c;
            // Every object takes more than a few bytes of the file.
            if (!toNumber(d_, t, first) || !x.next(c) || !toNumber(d_, c, count) || first < 0 || count < 0
                || first + count > std::min<qint64>(kMaxObjects, d_.size() / 4 + 16))
                return false;
            if (offsets.size() < size_t(first + count)) {
                offsets.resize(size_t(first + count), -1);
                seen.resize(size_t(first + count), false);
            }
            // Each entry is an offset, a generation and "n" or "f". An object in use must have
            // generation 0, a number other than 0 and an offset before the table. With the section
            // header "3 2" the loop fills numbers 3 and 4.
            for (qint64 k = first; k < first + count; ++k) {
                Tok o, g, f;
                qint64 offset = 0, generation = 0;
                if (!x.next(o) || !x.next(g) || !x.next(f) || !toNumber(d_, o, offset) || !toNumber(d_, g, generation)
                    || seen[size_t(k)])
                    return false;
                seen[size_t(k)] = true;
                if (isKeyword(d_, f, "n")) {
                    if (generation != 0 || k == 0 || offset <= 0 || offset >= xref)
                        return false;
                    offsets[size_t(k)] = offset;
                } else if (!isKeyword(d_, f, "f")) {
                    return false;
                }
            }
        }
        std::vector<Tok> toks;
        // The tokens up to "startxref" must form exactly one dictionary; readDictionary() has to
        // end at the last of them.
        while (x.next(t) && !isKeyword(d_, t, "startxref"))
            toks.push_back(t);
        std::vector<std::pair<QByteArray, Value>> trailer;
        size_t i = 0;
        if (!readDictionary(d_, toks, i, trailer) || i != toks.size())
            return false;
        qint64 size = -1;
        // Only these four keys are accepted. A key such as Prev or Encrypt would mean that this
        // table is not the whole story or that the bytes cannot be copied as they are, so it ends
        // the reading.
        for (const auto& [k, v] : trailer) {
            if (k == "Size" && v.kind == Tok::Int && v.ref == 0)
                size = v.number;
            else if (k == "Root" && v.ref > 0)
                root_ = v.ref;
            else if (k == "Info" && v.ref > 0)
                info_ = v.ref;
            else if (k == "ID" && v.kind == Tok::ArrayOpen)
                fileId_ = d_.mid(v.b, v.e - v.b);
            else
                return false;  // encrypted, updated, or not understood
        }
        if (size < 1 || size_t(size) != offsets.size() || std::find(seen.begin(), seen.end(), false) != seen.end())
            return false;
        // Stored before the return below, because inUse() looks in offsets_. The table's position
        // becomes the limit that no object may cross.
        offsets_ = std::move(offsets);
        xref_ = qsizetype(xref);
        return inUse(root_) && (info_ == 0 || inUse(info_));
    }

    // The object numbered id, at the place the table gives.
    bool readObject(int id, Object& o, bool resolveLength)
    {
        if (!inUse(id))
            return false;
        o = Object();
        o.id = id;
        o.start = qsizetype(offsets_[size_t(id)]);
        // The object's own header must repeat the number that the table gave for this place, with
        // generation 0; a table that points elsewhere is caught here.
        Lexer lx(d_, o.start);
        Tok a, b, c;
        qint64 n = 0, g = -1;
        if (!lx.next(a) || !lx.next(b) || !lx.next(c) || !toNumber(d_, a, n) || n != id || !toNumber(d_, b, g) || g != 0
            || !isKeyword(d_, c, "obj"))
            return false;
        o.bodyBegin = lx.pos();
        std::vector<Tok> toks;
        Tok t;
        bool stream = false;
        int depth = 0;
        // Collects the body's tokens up to "stream" or "endobj", which must come outside every
        // bracket. Besides those two, the only words accepted are R, true, false and null.
        while (true) {
            if (!lx.next(t) || t.b >= xref_)
                return false;
            if (t.kind == Tok::DictOpen || t.kind == Tok::ArrayOpen) {
                ++depth;
            } else if (t.kind == Tok::DictClose || t.kind == Tok::ArrayClose) {
                if (--depth < 0)
                    return false;
            } else if (t.kind == Tok::Keyword) {
                if (isKeyword(d_, t, "endobj") || isKeyword(d_, t, "stream")) {
                    if (depth != 0)
                        return false;
                    stream = isKeyword(d_, t, "stream");
                    break;
                }
                if (isKeyword(d_, t, "R")) {
                    const size_t k = toks.size();
                    qint64 ref = 0, gen = -1;
                    if (k < 2 || !toNumber(d_, toks[k - 2], ref) || !toNumber(d_, toks[k - 1], gen) || gen != 0
                        || ref <= 0 || ref > kMaxObjects)
                        return false;
                    // Records where the object number stands, not the whole reference: in "12 0 R"
                    // the span covers just "12". join() can then put a new number there and leave
                    // " 0 R" as it is.
                    o.refs.push_back(Ref{toks[k - 2].b, toks[k - 2].e, int(ref)});
                } else if (!isKeyword(d_, t, "true") && !isKeyword(d_, t, "false") && !isKeyword(d_, t, "null")) {
                    return false;
                }
            }
            toks.push_back(t);
        }
        o.bodyEnd = t.b;
        if (!toks.empty() && toks.front().kind == Tok::DictOpen) {
            size_t i = 0;
            if (!readDictionary(d_, toks, i, o.entries) || i != toks.size())
                return false;
        }
        const QByteArray type = o.type();
        // Such streams hold objects or table entries inside their data, where references could not
        // be renumbered without decoding them.
        if (type == "ObjStm" || type == "XRef")
            return false;
        if (!stream) {
            o.end = t.e;
            return true;
        }
        if (o.entries.empty() && (toks.empty() || toks.front().kind != Tok::DictOpen))
            return false;
        const Value* length = o.entry("Length");
        qint64 bytes = -1;
        // The length may be an object of its own, often placed after the stream. It is read with
        // resolveLength false, so a length that is itself a stream with an indirect length fails
        // instead of recursing without end. The number must be the whole body of that object.
        if (length && length->ref > 0) {
            Object l;
            if (!resolveLength || !readObject(length->ref, l, false) || !l.entries.empty())
                return false;
            Lexer ll(d_, l.bodyBegin);
            Tok v, w;
            if (!ll.next(v) || !toNumber(d_, v, bytes) || !ll.next(w) || w.b != l.bodyEnd)
                return false;
        } else if (length && length->kind == Tok::Int) {
            bytes = length->number;
        }
        // "stream" must be followed by a line feed, or a carriage return and a line feed; the data
        // starts right after. A carriage return alone is refused, since it would leave the first
        // data byte in doubt.
        qsizetype p = t.e;
        if (p < d_.size() && d_[p] == '\r')
            ++p;
        if (p >= d_.size() || d_[p] != '\n')
            return false;
        ++p;
        // A missing or unusable Length leaves bytes at -1 and is refused here. Comparing with the
        // room left avoids adding an unchecked length to p.
        if (bytes < 0 || bytes > xref_ - p)
            return false;
        // Jumps over the data without reading it, then requires "endstream" and "endobj", which
        // confirms that the length was right.
        Lexer after(d_, p + qsizetype(bytes));
        if (!after.next(t) || !isKeyword(d_, t, "endstream") || !after.next(t) || !isKeyword(d_, t, "endobj"))
            return false;
        o.end = t.e;
        return true;
    }

    bool readObjects()
    {
        for (int id = 1; id < size(); ++id) {
            if (!inUse(id))
                continue;
            Object o;
            if (!readObject(id, o, true))
                return false;
            // Each reference must lead to an object in use, so join() can index its numbering
            // table with r.id without a further range check.
            for (const Ref& r : o.refs)
                if (!inUse(r.id))
                    return false;
            objects_.push_back(std::move(o));
        }
        // Sorted by place so that overlaps show up between neighbours and join() can copy the
        // objects in file order. Pointers into objects_ are taken only after this.
        std::sort(objects_.begin(), objects_.end(), [](const Object& a, const Object& b) { return a.start < b.start; });
        for (size_t i = 1; i < objects_.size(); ++i)
            if (objects_[i].start < objects_[i - 1].end)
                return false;
        return !objects_.empty();
    }

    const Object* find(int id) const
    {
        for (const Object& o : objects_)
            if (o.id == id)
                return &o;
        return nullptr;
    }

    // A flat page tree: the catalogue's pages, each a page under it.
    bool readPages()
    {
        const Object* catalog = find(root_);
        if (!catalog || catalog->type() != "Catalog")
            return false;
        const Value* pages = catalog->entry("Pages");
        if (!pages || pages->ref <= 0)
            return false;
        pagesId_ = pages->ref;
        pages_ = find(pagesId_);
        if (!pages_ || pages_->type() != "Pages")
            return false;
        const Value* kids = pages_->entry("Kids");
        const Value* count = pages_->entry("Count");
        // Count must equal the number of direct references in Kids, which rules out a tree with
        // inner nodes. The ref test keeps out a Count given as a reference, whose kind is also
        // Int.
        if (!kids || kids->kind != Tok::ArrayOpen || !count || count->kind != Tok::Int || count->ref != 0
            || count->number != qint64(kids->refs.size()) || pages_->entry("Parent"))
            return false;
        // An index by number, so that a file of thousands of pages does not need a pass over all
        // its objects for each page.
        std::vector<std::pair<int, const Object*>> byId;
        byId.reserve(objects_.size());
        for (const Object& o : objects_)
            byId.emplace_back(o.id, &o);
        std::sort(byId.begin(), byId.end());
        for (const int kid : kids->refs) {
            // A null pointer orders no later than any real one, so the search lands on the entry
            // with this number if there is one.
            const auto it = std::lower_bound(byId.begin(), byId.end(), std::make_pair(kid, (const Object*)nullptr));
            if (it == byId.end() || it->first != kid)
                return false;
            const Object& page = *it->second;
            const Value* parent = page.entry("Parent");
            if (page.type() != "Page" || !parent || parent->ref != pagesId_)
                return false;
        }
        kids_ = kids->refs;
        return true;
    }

    const QByteArray& d_;
    std::vector<qint64> offsets_;  // by object number; -1 when free
    qsizetype xref_ = 0;
    int root_ = 0, info_ = 0, pagesId_ = 0;
    QByteArray fileId_;
    std::vector<Object> objects_;
    // Points into objects_, so that vector must not change once readPages() has run.
    const Object* pages_ = nullptr;
    std::vector<int> kids_;
};

// When own is not null the piece carries its bytes; otherwise data points into a part, or at a
// constant, and owns nothing.
struct Piece {
    const char* data = nullptr;  // bytes of a part, or own's
    qsizetype size = 0;
    QByteArray own;
};

}  // namespace

// The output as an ordered list of byte runs. size is always the length so far, which makes it the
// offset of whatever is added next; join() takes the objects' offsets from it.
struct Joined::Plan {
    std::vector<Piece> pieces;
    int pages = 0;
    qsizetype size = 0;

    void add(const char* data, qsizetype n)
    {
        if (n <= 0)
            return;
        // Neighbouring bytes of one part go as one piece.
        if (!pieces.empty() && pieces.back().own.isNull() && pieces.back().data + pieces.back().size == data)
            pieces.back().size += n;
        else
            pieces.push_back(Piece{data, n, QByteArray()});
        size += n;
    }
    void add(QByteArray bytes)
    {
        if (bytes.isEmpty())
            return;
        size += bytes.size();
        Piece p;
        p.own = std::move(bytes);
        p.data = p.own.constData();
        p.size = p.own.size();
        pieces.push_back(std::move(p));
    }
};

Joined::Joined(std::unique_ptr<Plan> plan) : plan_(std::move(plan)) {}
Joined::~Joined() = default;
Joined::Joined(Joined&&) noexcept = default;
Joined& Joined::operator=(Joined&&) noexcept = default;

int Joined::pageCount() const
{
    return plan_->pages;
}

bool Joined::writeTo(QIODevice& out) const
{
    for (const Piece& p : plan_->pieces) {
        const char* data = p.own.isNull() ? p.data : p.own.constData();
        // A short write counts as a failure and stops at once, leaving what was already written in
        // the device.
        if (out.write(data, p.size) != p.size)
            return false;
    }
    return true;
}

struct ReadPart {
    explicit ReadPart(const QByteArray& data) : part(data) {}
    Part part;
};

// Null when the part is not fully understood. The result keeps a reference to the given array,
// which must stay in place and unchanged as long as the result is used.
std::shared_ptr<const ReadPart> readPart(const QByteArray& part)
{
    auto read = std::make_shared<ReadPart>(part);
    if (!read->part.read())
        return nullptr;
    return read;
}

std::unique_ptr<Joined> join(const std::vector<QByteArray>& parts, const std::vector<int>& pages)
{
    // These readings end with this call, but the joined file still points into the arrays in
    // parts, so the caller must keep those.
    std::vector<std::shared_ptr<const ReadPart>> read;
    for (const QByteArray& p : parts) {
        read.push_back(readPart(p));
        if (!read.back())
            return nullptr;
    }
    return join(read, pages);
}

std::unique_ptr<Joined> join(const std::vector<std::shared_ptr<const ReadPart>>& parts, const std::vector<int>& pages)
{
    if (parts.empty() || parts.size() != pages.size())
        return nullptr;
    std::vector<const Part*> read;
    for (size_t k = 0; k < parts.size(); ++k) {
        // pages gives the page count expected of each part; a part with more or fewer refuses the
        // whole join.
        if (!parts[k] || int(parts[k]->part.kids().size()) != pages[k])
            return nullptr;
        read.push_back(&parts[k]->part);
    }

    // The new number of every object of every part (0: left out).
    const Part& first = *read.front();
    std::vector<std::vector<int>> numbers(read.size());
    // The first part keeps its numbers, and new ones start at its table size. If that is 10 and
    // the second part has catalogue 1, info 2, pages 3, page 4 and contents 5, then 4 becomes 10
    // and 5 becomes 11. Number 3 maps to the first part's page tree, while 1 and 2 stay 0.
    qint64 next = first.size();
    numbers[0].resize(size_t(first.size()));
    for (int id = 1; id < first.size(); ++id)
        numbers[0][size_t(id)] = first.inUse(id) ? id : 0;
    std::vector<int> kids = first.kids();
    for (size_t k = 1; k < read.size(); ++k) {
        const Part& p = *read[k];
        std::vector<int>& n = numbers[k];
        n.assign(size_t(p.size()), 0);
        for (int id = 1; id < p.size(); ++id) {
            if (!p.inUse(id) || id == p.root() || id == p.info() || id == p.pagesId())
                continue;
            if (next >= kMaxObjects)
                return nullptr;
            n[size_t(id)] = int(next++);
        }
        // The tree object itself is not copied, but each page's Parent refers to it, and this
        // sends that reference to the first part's tree.
        n[size_t(p.pagesId())] = first.pagesId();
        for (const int kid : p.kids())
            kids.push_back(n[size_t(kid)]);
    }

    // Each part's objects as they go into the file, placed from the part's
    // own start, each part on a thread of its own; then one after the other.
    std::vector<Joined::Plan> made(read.size());
    std::vector<std::vector<int>> placed(read.size());  // the new numbers, in the order placed
    std::vector<qint64> offsets(size_t(next), -1);       // from the start of the object's part, then of the file
    // Runs at the same time for different parts. It writes only made[k], placed[k] and the offsets
    // of this part's own numbers, which no other part shares, so no lock is needed. The vectors
    // must not be resized meanwhile.
    const auto place = [&](size_t k) {
        const Part& p = *read[k];
        const QByteArray& d = p.data();
        Joined::Plan& plan = made[k];
        if (k == 0)
            plan.add(d.constData(), p.objects().front().start);  // the header
        for (const Object& o : p.objects()) {
            if (k > 0 && (o.id == p.root() || o.id == p.info() || o.id == p.pagesId()))
                continue;  // left out; its pages hang under the first part's tree
            const int id = numbers[k][size_t(o.id)];
            offsets[size_t(id)] = plan.size;
            placed[k].push_back(id);
            // The object's own text with its changes, its stream as it stands.
            std::vector<std::pair<std::pair<qsizetype, qsizetype>, QByteArray>> changes;
            // The first part's tree takes the full list of pages and its new count; its other
            // entries stay. With parts of 3 and 2 pages, Kids lists 5 references and Count becomes
            // 5.
            if (k == 0 && o.id == first.pagesId()) {
                QByteArray list("\n[\n");
                for (const int kid : kids)
                    list += QByteArray::number(kid) + " 0 R\n";
                list += ']';
                const Value* kv = o.entry("Kids");
                const Value* cv = o.entry("Count");
                changes.push_back({{kv->b, kv->e}, list});
                changes.push_back({{cv->b, cv->e}, QByteArray::number(qint64(kids.size()))});
            } else if (k > 0) {
                for (const Ref& r : o.refs) {
                    const int to = numbers[k][size_t(r.id)];
                    if (to == 0)
                        return false;  // refers to what is left out
                    changes.push_back({{r.b, r.e}, QByteArray::number(to)});
                }
            }
            if (changes.empty() && id == o.id) {
                plan.add(d.constData() + o.start, o.end - o.start);
            } else {
                // The changes are applied from left to right, copying the text between them. Kids
                // and Count may stand in either order, so they must be sorted; spans that overlap
                // are refused.
                std::sort(changes.begin(), changes.end(),
                          [](const auto& a, const auto& b) { return a.first.first < b.first.first; });
                QByteArray text = QByteArray::number(id) + " 0 obj";
                text.reserve(text.size() + o.bodyEnd - o.bodyBegin + 16 * qsizetype(changes.size()));
                qsizetype at = o.bodyBegin;
                for (const auto& [span, with] : changes) {
                    if (span.first < at)
                        return false;
                    text.append(d.constData() + at, span.first - at);
                    text += with;
                    at = span.second;
                }
                text.append(d.constData() + at, o.bodyEnd - at);
                plan.add(std::move(text));
                // From "stream" or "endobj" onwards nothing changes. The Length stays right
                // because the stream's bytes are the same.
                plan.add(d.constData() + o.bodyEnd, o.end - o.bodyEnd);
            }
            // The line's end after the object: the part's own when it has one there.
            static const char newline = '\n';
            // Taking the part's own newline keeps the bytes adjacent, so add() can stretch one
            // piece over a run of unchanged objects. The substitute is static because the piece
            // keeps its address after this function returns.
            plan.add(o.end < d.size() && d[o.end] == '\n' ? d.constData() + o.end : &newline, 1);
        }
        return true;
    };
    // Not vector<bool>, which packs several flags into one byte, so threads setting different
    // flags would race.
    std::vector<char> done(read.size(), 0);
    {
        const auto run = [&](size_t k) {
            // An exception leaving a thread's function would end the program, so it becomes a
            // failed part instead.
            try {
                done[k] = place(k);
            } catch (...) {
                done[k] = 0;
            }
        };
        std::vector<std::thread> others;
        try {
            for (size_t k = 1; k < read.size(); ++k)
                others.emplace_back(run, k);
        } catch (...) {
            // No thread for the rest: they are placed here.
        }
        run(0);
        // Part 0 runs on this thread, and others[i] handles part i + 1, so the first part without
        // a thread is others.size() + 1.
        for (size_t k = others.size() + 1; k < read.size(); ++k)
            run(k);
        // Every thread must be finished before done, made and offsets are read, and before this
        // function's locals, which they use by reference, go away.
        for (std::thread& t : others)
            t.join();
    }
    if (std::find(done.begin(), done.end(), 0) != done.end())
        return nullptr;
    auto plan = std::make_unique<Joined::Plan>();
    plan->pages = int(kids.size());
    for (size_t k = 0; k < read.size(); ++k) {
        // Turns offsets within a part into offsets within the file: if the parts before take 5000
        // bytes, an object at 300 moves to 5300. It must come before size grows by this part.
        for (const int id : placed[k])
            offsets[size_t(id)] += plan->size;
        plan->size += made[k].size;
        for (Piece& piece : made[k].pieces)
            plan->pieces.push_back(std::move(piece));
    }

    QByteArray table = "xref\n0 " + QByteArray::number(next) + "\n0000000000 65535 f \n";
    table.reserve(table.size() + qsizetype(next) * 20 + 200);
    char entry[32];
    for (qint64 id = 1; id < next; ++id) {
        // Still -1 only for numbers that were free in the first part; they stay free in the new
        // table.
        if (offsets[size_t(id)] < 0)
            std::snprintf(entry, sizeof entry, "%010d 00001 f \n", 0);
        else
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offsets[size_t(id)]));
        // A table entry is exactly 20 bytes, with the space and line feed at its end, because
        // readers find an entry by multiplying its number.
        table.append(entry, 20);
    }
    table += "trailer\n<<\n/Size " + QByteArray::number(next) + "\n";
    if (first.info() > 0)
        table += "/Info " + QByteArray::number(first.info()) + " 0 R\n";
    table += "/Root " + QByteArray::number(first.root()) + " 0 R\n";
    if (!first.fileId().isEmpty())
        table += "/ID " + first.fileId() + "\n";
    // size does not yet include the table, so it is the offset at which "xref" will start. The
    // number must be taken before the add() below.
    table += ">>\nstartxref\n" + QByteArray::number(qint64(plan->size)) + "\n%%EOF\n";
    plan->add(std::move(table));
    return std::make_unique<Joined>(std::move(plan));
}

}  // namespace report::pdf
