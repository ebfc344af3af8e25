/*
 * Joins finished PDF files into one by copying their objects under new numbers. append() runs a
 * file through SourceReader, which reads the cross-reference table, walks the page tree and
 * gathers what the pages and the catalog refer to; a file that fails any step is not kept.
 * joined() hands out all new numbers first and then writes, while ObjectWriter notes each object's
 * offset for the closing table. The first file supplies the catalog, information and identifier;
 * later ones add their pages and what those need.
 */
#include "app/report/output/PdfJoiner.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>

namespace Ovrana {

// One PDF value. Numbers, names, strings and booleans keep their bytes as
// they stand in the file: nothing but references is ever rewritten.
struct PdfJoiner::Value
{
    enum Kind { Null, Plain, Array, Dict, Ref };
    Kind kind = Null;
    // Holds the exact bytes of a Plain value, delimiters included: a name keeps its slash and a
    // string its brackets.
    QByteArray text;
    std::vector<Value> items;
    // A list rather than a map, so that a dictionary is written in the order it was read.
    std::vector<std::pair<QByteArray, Value>> entries;
    // Number and generation are set for Ref only.
    int number = 0;
    int generation = 0;

    // Keys are given with their slash, as in "/Type". The first match counts, and the pointer
    // holds only until the entries change.
    const Value *find(const char *key) const
    {
        for (const auto &entry : entries) {
            if (entry.first == key)
                return &entry.second;
        }
        return nullptr;
    }

    void remove(const char *key)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->first == key) {
                entries.erase(it);
                return;
            }
        }
    }

    bool isName(const char *name) const { return kind == Plain && text == name; }
};

// What is known of one appended file. The bytes and offsets serve the reading; joined() works from
// the parsed objects, page dictionaries and closures, since append() clears the bytes.
struct PdfJoiner::Source
{
    struct Object
    {
        Value value;
        bool hasStream = false;
        QByteArray stream;
    };

    QByteArray bytes;
    QByteArray version;
    // Where each object in use starts, by its number in this file.
    std::map<int, qint64> offsets;
    // Filled as objects are asked for. A std::map does not move its elements on insertion, and
    // reach() relies on that for the pointers it holds.
    std::map<int, Object> objects;
    int root = -1;
    Value info;
    Value id;
    Value catalog;
    // The page tree's inner nodes: every reference to one goes to the
    // joined file's single page root.
    std::set<int> treeNodes;
    // In reading order, which is the order the joined file shows them in.
    std::vector<int> pageNumbers;
    // The pages without their parent, each with what it inherited from it.
    std::map<int, Value> pageDicts;
    // What the pages need, and what the catalog and information add to it.
    std::set<int> pageClosure;
    // Holds only what pageClosure does not, so that no object is numbered twice.
    std::set<int> documentClosure;
};

namespace {

// Bounds the recursion through nested values and through the page tree, so a deeply nested file
// fails instead of exhausting the stack.
constexpr int kMaxDepth = 64;
// The xref of a file can't promise more objects than it has bytes for.
constexpr qint64 kMinEntryBytes = 18;

bool isWhite(char c)
{
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool isDelimiter(char c)
{
    // strchr() also finds the terminating zero, so a zero byte has to be ruled out first.
    return c != 0 && std::strchr("()<>[]{}/%", c) != nullptr;
}

bool isInteger(const QByteArray &token)
{
    // Ten digits is the width of an offset in the table, such as 0000000123. Signs and decimal
    // points don't pass, and an empty token is no number.
    if (token.isEmpty() || token.size() > 10)
        return false;
    for (char c : token) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// For the log: a user is told that the report could not be written.
QString message(const char *text)
{
    return QString::fromLatin1(text);
}

using Value = PdfJoiner::Value;
using Source = PdfJoiner::Source;

// Reads values from a PDF's bytes; every length is checked against them.
class Reader
{
public:
    // Only a pointer to the bytes is kept, so they must outlive the reader unchanged.
    Reader(const QByteArray &bytes, qint64 position) : m_data(bytes.constData()), m_size(bytes.size()), m_pos(position)
    {
    }

    qint64 position() const { return m_pos; }
    void setPosition(qint64 position) { m_pos = position; }
    bool atEnd() const { return m_pos >= m_size; }

    void skipSpace()
    {
        while (!atEnd()) {
            const char c = m_data[m_pos];
            if (isWhite(c)) {
                ++m_pos;
            } else if (c == '%') {
                // A comment runs to the end of its line; the line end itself is skipped as white
                // space on the next round.
                while (!atEnd() && m_data[m_pos] != '\n' && m_data[m_pos] != '\r')
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    // A run of regular characters: a number or a keyword.
    QByteArray token()
    {
        // At a delimiter or the end of the data the result is empty and the position stays there.
        // From "trailer<<" the token is "trailer", and the dictionary is next.
        skipSpace();
        const qint64 start = m_pos;
        while (!atEnd() && !isWhite(m_data[m_pos]) && !isDelimiter(m_data[m_pos]))
            ++m_pos;
        return QByteArray(m_data + start, int(m_pos - start));
    }

    // Expects a fresh Value, as entries and items are appended. On success the position is just
    // after the value; on failure it may be anywhere.
    bool readValue(Value &out, int depth)
    {
        if (depth > kMaxDepth)
            return false;
        skipSpace();
        if (atEnd())
            return false;
        const qint64 start = m_pos;
        const char c = m_data[m_pos];
        // Tested before the single '<' below, which would take a dictionary for a hexadecimal
        // string.
        if (c == '<' && m_pos + 1 < m_size && m_data[m_pos + 1] == '<')
            return readDict(out, depth);
        if (c == '[')
            return readArray(out, depth);
        if (c == '(') {
            if (!skipLiteralString())
                return false;
            return plain(out, start);
        }
        if (c == '<') {
            while (!atEnd() && m_data[m_pos] != '>')
                ++m_pos;
            if (atEnd())
                return false;
            ++m_pos;
            return plain(out, start);
        }
        if (c == '/') {
            ++m_pos;
            while (!atEnd() && !isWhite(m_data[m_pos]) && !isDelimiter(m_data[m_pos]))
                ++m_pos;
            return plain(out, start);
        }
        const QByteArray word = token();
        if (word.isEmpty())
            return false;
        if (isInteger(word)) {
            // "N G R" is a reference; anything else leaves a plain number.
            const qint64 after = m_pos;
            const QByteArray generation = token();
            if (isInteger(generation) && token() == "R") {
                out.kind = Value::Ref;
                out.number = word.toInt();
                out.generation = generation.toInt();
                return true;
            }
            // Steps back over the look-ahead. In "[12 0 5]" the 12 is followed by an integer but
            // then by "5", not "R", so 0 and 5 must be read again as items of their own.
            m_pos = after;
        }
        if (word == "null") {
            out.kind = Value::Null;
            return true;
        }
        // Keywords that end a value are no value.
        if (word == "obj" || word == "endobj" || word == "stream" || word == "endstream" || word == "R")
            return false;
        out.kind = Value::Plain;
        out.text = word;
        return true;
    }

private:
    bool plain(Value &out, qint64 start)
    {
        out.kind = Value::Plain;
        out.text = QByteArray(m_data + start, int(m_pos - start));
        return true;
    }

    // Starts at the opening bracket. Inner brackets nest, and a backslash hides the byte after it:
    // in "(a(b)\))" the depth goes 1, 2, 1, the escaped bracket is passed over, and the last one
    // ends the string.
    bool skipLiteralString()
    {
        int nesting = 0;
        while (!atEnd()) {
            const char c = m_data[m_pos++];
            if (c == '\\') {
                if (atEnd())
                    return false;
                ++m_pos;
            } else if (c == '(') {
                ++nesting;
            } else if (c == ')') {
                if (--nesting == 0)
                    return true;
            }
        }
        return false;
    }

    // Reads pairs up to ">>". Each key must be a name, and a key without a value fails because ">"
    // starts no value.
    bool readDict(Value &out, int depth)
    {
        m_pos += 2;
        out.kind = Value::Dict;
        for (;;) {
            skipSpace();
            if (atEnd())
                return false;
            if (m_data[m_pos] == '>') {
                if (m_pos + 1 >= m_size || m_data[m_pos + 1] != '>')
                    return false;
                m_pos += 2;
                return true;
            }
            Value key;
            if (m_data[m_pos] != '/' || !readValue(key, depth + 1))
                return false;
            Value value;
            if (!readValue(value, depth + 1))
                return false;
            out.entries.emplace_back(key.text, std::move(value));
        }
    }

    // Items need no separator beyond what ends a token; the depth grows by one for each level of
    // nesting.
    bool readArray(Value &out, int depth)
    {
        ++m_pos;
        out.kind = Value::Array;
        for (;;) {
            skipSpace();
            if (atEnd())
                return false;
            if (m_data[m_pos] == ']') {
                ++m_pos;
                return true;
            }
            Value item;
            if (!readValue(item, depth + 1))
                return false;
            out.items.push_back(std::move(item));
        }
    }

    const char *m_data;
    qint64 m_size;
    qint64 m_pos;
};

// Reads the objects of one file as they are asked for.
class SourceReader
{
public:
    explicit SourceReader(Source &source) : m_source(source) {}

    QString error;

    // Fills version, offsets, root, info and id. It must run first, since object() finds
    // everything through the offsets.
    bool readCrossReference()
    {
        const QByteArray &bytes = m_source.bytes;
        if (!bytes.startsWith("%PDF-"))
            return fail(message("The file is not a PDF document."));
        const int versionEnd = bytes.indexOf('\n');
        // For "%PDF-1.4" with a line feed at index 8 this takes 8 - 5 = 3 bytes, "1.4"; a carriage
        // return before the line feed is trimmed off.
        m_source.version = bytes.mid(5, versionEnd > 5 ? qMin(versionEnd - 5, 8) : 3).trimmed();
        const int tail = qMax(0, bytes.size() - 1024);
        const int startXref = bytes.lastIndexOf("startxref");
        // The keyword must start in the last 1024 bytes. A missing one gives -1, which is below
        // any tail and fails here too.
        if (startXref < tail)
            return fail(message("The PDF document is cut short: its cross-reference table is missing."));
        Reader reader(bytes, startXref + 9);
        const QByteArray offsetText = reader.token();
        const qint64 offset = offsetText.toLongLong();
        if (!isInteger(offsetText) || offset <= 0 || offset >= bytes.size())
            return fail(message("The PDF document's cross-reference table is damaged."));
        reader.setPosition(offset);
        if (reader.token() != "xref")
            return fail(message("The PDF document keeps its cross-references in a form that can't be joined."));
        // Each section starts with its first object number and its count; the word "trailer" ends
        // the table.
        for (;;) {
            const qint64 here = reader.position();
            const QByteArray first = reader.token();
            if (first == "trailer")
                break;
            const QByteArray count = reader.token();
            // At the end of the data the tokens are empty and fail here, which also ends the loop
            // for a table without a trailer.
            if (!isInteger(first) || !isInteger(count))
                return fail(message("The PDF document's cross-reference table is damaged."));
            const qint64 start = first.toLongLong();
            const qint64 entries = count.toLongLong();
            // An entry such as "0000000000 65535 f" takes at least 18 bytes, so a count of 1000
            // needs 18000 bytes still to come. Checked before the loop, this stops a false count
            // early; the second limit keeps object numbers well within an int.
            if (entries * kMinEntryBytes > bytes.size() - here || start + entries > (1 << 23))
                return fail(message("The PDF document's cross-reference table is damaged."));
            for (qint64 i = 0; i < entries; ++i) {
                const QByteArray where = reader.token();
                const QByteArray generation = reader.token();
                const QByteArray type = reader.token();
                if (!isInteger(where) || !isInteger(generation) || (type != "n" && type != "f"))
                    return fail(message("The PDF document's cross-reference table is damaged."));
                const qint64 at = where.toLongLong();
                // Free entries and object 0, the head of the free list, have no content to find.
                if (type == "n" && start + i > 0) {
                    if (at <= 0 || at >= bytes.size())
                        return fail(message("The PDF document's cross-reference table is damaged."));
                    m_source.offsets[int(start + i)] = at;
                }
            }
        }
        Value trailer;
        if (!reader.readValue(trailer, 0) || trailer.kind != Value::Dict)
            return fail(message("The PDF document's trailer is damaged."));
        // Only one table has been read, so objects listed in an earlier one would be absent from
        // the offsets.
        if (trailer.find("/Prev"))
            return fail(message("The PDF document was updated after it was written, which can't be joined."));
        // Strings and streams are copied as they stand, and the joined trailer has no /Encrypt
        // entry to read them by.
        if (trailer.find("/Encrypt"))
            return fail(message("The PDF document is encrypted."));
        const Value *root = trailer.find("/Root");
        if (!root || root->kind != Value::Ref)
            return fail(message("The PDF document's trailer is damaged."));
        m_source.root = root->number;
        // Both of these are optional; without them the values stay Null and the joined trailer
        // leaves them out.
        if (const Value *info = trailer.find("/Info"))
            m_source.info = *info;
        if (const Value *id = trailer.find("/ID"))
            m_source.id = *id;
        return true;
    }

    bool readPages()
    {
        const Source::Object *catalog = object(m_source.root);
        if (!catalog)
            return false;
        if (catalog->value.kind != Value::Dict)
            return fail(message("The PDF document's catalog is damaged."));
        // A copy of its own, because reach() passes over the root and the catalog is written apart
        // from the other objects.
        m_source.catalog = catalog->value;
        const Value *pages = m_source.catalog.find("/Pages");
        if (!pages || pages->kind != Value::Ref)
            return fail(message("The PDF document has no pages."));
        std::set<int> visited;
        return readPageNode(pages->number, Value(), visited, 0);
    }

    // Everything the pages refer to, then what the catalog and the
    // information add; each object read and checked once.
    bool readClosures()
    {
        std::vector<const Value *> pending;
        for (const auto &page : m_source.pageDicts)
            pending.push_back(&page.second);
        // The pages go first: the second pass then skips what they already reached, which leaves
        // documentClosure with the rest. A successful pass also empties the list for reuse.
        if (!reach(pending, m_source.pageClosure))
            return false;
        for (const auto &entry : m_source.catalog.entries) {
            // The page tree is replaced by a new root and not copied, so it is not followed from
            // here.
            if (entry.first != "/Pages")
                pending.push_back(&entry.second);
        }
        pending.push_back(&m_source.info);
        return reach(pending, m_source.documentClosure);
    }

private:
    bool fail(const QString &text)
    {
        // The first message stays. A failure deep in the page tree is reported again at each level
        // above it, and those general texts must not cover the cause.
        if (error.isEmpty())
            error = text;
        return false;
    }

    // Parses an object on first use and returns the stored one after that; null means that reading
    // failed and the error is set.
    const Source::Object *object(int number)
    {
        const auto parsed = m_source.objects.find(number);
        if (parsed != m_source.objects.end())
            return &parsed->second;
        Source::Object read;
        if (!readObject(number, read, true))
            return nullptr;
        return &m_source.objects.emplace(number, std::move(read)).first->second;
    }

    // Streams are refused while an object is read as another stream's length. That limits the
    // nested call to one level, even where lengths refer to each other in a circle.
    bool readObject(int number, Source::Object &out, bool streamAllowed)
    {
        const auto found = m_source.offsets.find(number);
        if (found == m_source.offsets.end())
            return fail(message("The PDF document lacks an object it refers to."));
        const QByteArray &bytes = m_source.bytes;
        Reader reader(bytes, found->second);
        const QByteArray numberText = reader.token();
        const QByteArray generation = reader.token();
        // The number written at the offset must be the one asked for, or the table would pass off
        // one object as another.
        if (!isInteger(numberText) || numberText.toInt() != number || !isInteger(generation) || reader.token() != "obj")
            return fail(message("The PDF document's cross-reference table points to the wrong place."));
        if (!reader.readValue(out.value, 0))
            return fail(message("The PDF document holds a damaged object."));
        const qint64 afterValue = reader.position();
        if (reader.token() != "stream") {
            reader.setPosition(afterValue);
            return true;
        }
        if (!streamAllowed || out.value.kind != Value::Dict)
            return fail(message("The PDF document holds a damaged object."));
        qint64 start = reader.position();
        // The line end after "stream" is not data. A carriage return, a line feed or both in that
        // order are passed over, one of each at most.
        if (start < bytes.size() && bytes.at(int(start)) == '\r')
            ++start;
        if (start < bytes.size() && bytes.at(int(start)) == '\n')
            ++start;
        const Value *lengthValue = out.value.find("/Length");
        qint64 length = -1;
        if (lengthValue && lengthValue->kind == Value::Plain && isInteger(lengthValue->text)) {
            length = lengthValue->text.toLongLong();
        } else if (lengthValue && lengthValue->kind == Value::Ref && lengthValue->number != number) {
            // The length may be an object of its own, as in "/Length 12 0 R"; it has to be a plain
            // integer.
            Source::Object lengthObject;
            if (!readObject(lengthValue->number, lengthObject, false))
                return false;
            if (lengthObject.value.kind == Value::Plain && isInteger(lengthObject.value.text))
                length = lengthObject.value.text.toLongLong();
        }
        // A length that was missing or unusable is still -1 here. Comparing with the bytes that
        // remain keeps the copy below inside the file.
        if (length < 0 || length > bytes.size() - start)
            return fail(message("The PDF document holds a stream of the wrong length."));
        reader.setPosition(start + length);
        // The length is believed only if the keyword follows where it says the data ends.
        if (reader.token() != "endstream")
            return fail(message("The PDF document holds a stream of the wrong length."));
        out.hasStream = true;
        out.stream = bytes.mid(int(start), int(length));
        return true;
    }

    // Takes the inherited entries by value, so what one branch adds does not reach its siblings.
    bool readPageNode(int number, Value inherited, std::set<int> &visited, int depth)
    {
        // A node met twice means a loop or a shared page; either would break the rule of one
        // number per page.
        if (depth > kMaxDepth || !visited.insert(number).second)
            return fail(message("The PDF document's page tree is damaged."));
        const Source::Object *node = object(number);
        if (!node)
            return false;
        if (node->value.kind != Value::Dict)
            return fail(message("The PDF document's page tree is damaged."));
        Value dict = node->value;
        const Value *type = dict.find("/Type");
        const Value *kids = dict.find("/Kids");
        // Only a node that is both named /Pages and has kids counts as an inner one; anything else
        // is taken as a page.
        if (type && type->isName("/Pages") && kids) {
            m_source.treeNodes.insert(number);
            for (const char *key : {"/Resources", "/MediaBox", "/CropBox", "/Rotate"}) {
                if (const Value *value = dict.find(key)) {
                    // The nearest ancestor wins: with /Rotate 0 at the top and 90 on a node below
                    // it, the pages under that node inherit 90.
                    inherited.remove(key);
                    inherited.entries.emplace_back(key, *value);
                }
            }
            if (kids->kind != Value::Array)
                return fail(message("The PDF document's page tree is damaged."));
            const std::vector<Value> children = kids->items;
            for (const Value &kid : children) {
                if (kid.kind != Value::Ref || !readPageNode(kid.number, inherited, visited, depth + 1))
                    return fail(message("The PDF document's page tree is damaged."));
            }
            return true;
        }
        // The old parent does not survive the joining; joined() puts the new page root in its
        // place.
        dict.remove("/Parent");
        for (const auto &entry : inherited.entries) {
            // The page's own entry goes before an inherited one. The copy is needed because the
            // nodes it came from are not written.
            if (!dict.find(entry.first.constData()))
                dict.entries.push_back(entry);
        }
        m_source.pageNumbers.push_back(number);
        m_source.pageDicts[number] = std::move(dict);
        return true;
    }

    // Works through a list instead of recursing, so long chains of references don't deepen the
    // stack. On success the list is empty; each object enters the set once, which also ends
    // cycles.
    bool reach(std::vector<const Value *> &pending, std::set<int> &into)
    {
        while (!pending.empty()) {
            const Value *value = pending.back();
            pending.pop_back();
            if (value->kind == Value::Array) {
                for (const Value &item : value->items)
                    pending.push_back(&item);
            } else if (value->kind == Value::Dict) {
                for (const auto &entry : value->entries)
                    pending.push_back(&entry.second);
            } else if (value->kind == Value::Ref) {
                const int number = value->number;
                // The root, tree nodes and pages get their numbers separately in joined(), so a
                // link from one page to another is kept without the target being copied twice.
                if (number == m_source.root || m_source.treeNodes.count(number) || m_source.pageDicts.count(number)
                    || m_source.pageClosure.count(number) || into.count(number))
                    continue;
                // A reference to nothing reads as null, as in any reader.
                if (!m_source.offsets.count(number))
                    continue;
                const Source::Object *target = object(number);
                if (!target)
                    return false;
                into.insert(number);
                // The stored value is queued, so its own references are followed next.
                pending.push_back(&target->value);
            }
        }
        return true;
    }

    Source &m_source;
};

// Writes a value with its references renumbered: if 12 maps to 40, "12 0 R" becomes "40 0 R". The
// generation is 0 throughout because ObjectWriter gives every object that one. A reference without
// a new number becomes null, which covers those to objects the source file never had.
void writeValue(QByteArray &out, const Value &value, const std::map<int, int> &numbers)
{
    switch (value.kind) {
    case Value::Null:
        out += "null";
        break;
    case Value::Plain:
        out += value.text;
        break;
    case Value::Ref: {
        const auto found = numbers.find(value.number);
        if (found == numbers.end()) {
            out += "null";
        } else {
            out += QByteArray::number(found->second);
            out += " 0 R";
        }
        break;
    }
    case Value::Array:
        out += '[';
        for (size_t i = 0; i < value.items.size(); ++i) {
            if (i)
                out += ' ';
            writeValue(out, value.items[i], numbers);
        }
        out += ']';
        break;
    case Value::Dict:
        out += "<<\n";
        for (const auto &entry : value.entries) {
            out += entry.first;
            out += ' ';
            writeValue(out, entry.second, numbers);
            out += '\n';
        }
        out += ">>";
        break;
    }
}

// Each joined object's place in the file, by its new number.
class ObjectWriter
{
public:
    explicit ObjectWriter(QByteArray &out) : m_out(out) {}

    void begin(int number)
    {
        // Objects come in any order of their numbers, so the list grows to fit and gaps stay 0
        // until they are filled.
        if (int(m_offsets.size()) <= number)
            m_offsets.resize(size_t(number) + 1, 0);
        // Taken before the header is added, since the table must point at the object's number. It
        // is an offset into the file only because the buffer holds the output from its first byte.
        m_offsets[size_t(number)] = m_out.size();
        m_out += QByteArray::number(number);
        m_out += " 0 obj\n";
    }

    void end() { m_out += "\nendobj\n"; }

    void write(int number, const Value &value, const std::map<int, int> &numbers)
    {
        begin(number);
        writeValue(m_out, value, numbers);
        end();
    }

    void writeObject(int number, const Source::Object &object, const std::map<int, int> &numbers)
    {
        begin(number);
        writeValue(m_out, object.value, numbers);
        if (object.hasStream) {
            m_out += "\nstream\n";
            // The bytes go out unchanged, so the /Length read with the dictionary still holds.
            m_out += object.stream;
            m_out += "\nendstream";
        }
        end();
    }

    // Comes last, when every object has its offset; the position noted here is the one given after
    // "startxref".
    void writeTable(const QByteArray &trailerExtra)
    {
        const qint64 xref = m_out.size();
        m_out += "xref\n0 ";
        m_out += QByteArray::number(qulonglong(m_offsets.size()));
        m_out += "\n0000000000 65535 f \n";
        for (size_t i = 1; i < m_offsets.size(); ++i) {
            char entry[32];
            // Each entry must be exactly 20 bytes, as readers compute its place: 10 digits, a
            // space, 5 digits, a space, the letter, a space and the line feed. Offset 17 gives
            // "0000000017 00000 n ".
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
            m_out += entry;
        }
        m_out += "trailer\n<<\n/Size ";
        // The size is the highest number plus one, which the list has because slot 0 stands for
        // the free entry.
        m_out += QByteArray::number(qulonglong(m_offsets.size()));
        m_out += "\n/Root 1 0 R\n";
        m_out += trailerExtra;
        m_out += ">>\nstartxref\n";
        m_out += QByteArray::number(xref);
        m_out += "\n%%EOF\n";
    }

private:
    QByteArray &m_out;
    std::vector<qint64> m_offsets{0};
};

} // namespace

PdfJoiner::PdfJoiner() = default;
PdfJoiner::~PdfJoiner() = default;

bool PdfJoiner::append(const QByteArray &pdf)
{
    auto source = std::make_unique<Source>();
    source->bytes = pdf;
    SourceReader reader(*source);
    // Each step needs the one before: the pages are found through the table, and the closures
    // start from the pages. A failure leaves the files appended earlier untouched.
    if (!reader.readCrossReference() || !reader.readPages() || !reader.readClosures()) {
        m_error = reader.error.isEmpty() ? message("The PDF document is damaged.") : reader.error;
        return false;
    }
    // Only the parsed objects are written: the file's bytes are not kept.
    source->bytes.clear();
    m_sources.push_back(std::move(source));
    m_error.clear();
    return true;
}

int PdfJoiner::fileCount() const
{
    return int(m_sources.size());
}

int PdfJoiner::pageCount() const
{
    int pages = 0;
    for (const auto &source : m_sources)
        pages += int(source->pageNumbers.size());
    return pages;
}

QString PdfJoiner::errorString() const
{
    return m_error;
}

// Builds the file anew on each call and changes no source. Without any file the result is empty.
QByteArray PdfJoiner::joined() const
{
    if (m_sources.empty())
        return QByteArray();
    constexpr int catalogNumber = 1;
    constexpr int pageRootNumber = 2;
    int next = 3;

    // Numbers first, so that any object may refer to any other.
    std::vector<std::map<int, int>> numbers(m_sources.size());
    QByteArray version = "1.4";
    for (size_t k = 0; k < m_sources.size(); ++k) {
        const Source &source = *m_sources[k];
        // Each file has its own map, as the same old number means different objects in different
        // files. If the first file has two pages and one object they need, and nothing more, these
        // get 3, 4 and 5, and the second file's first page gets 6.
        std::map<int, int> &map = numbers[k];
        // References to a later file's catalog also lead to the one catalog that is written.
        map[source.root] = catalogNumber;
        for (int node : source.treeNodes)
            map[node] = pageRootNumber;
        for (int page : source.pageNumbers)
            map[page] = next++;
        for (int number : source.pageClosure)
            map[number] = next++;
        // Only the first file's catalog and information are written, so what theirs alone need
        // would be dead weight in the others.
        if (k == 0) {
            for (int number : source.documentClosure)
                map[number] = next++;
        }
        // The highest version among the files is declared, compared byte by byte: "1.7" replaces
        // "1.4".
        if (source.version > version && source.version.size() <= 8)
            version = source.version;
    }

    QByteArray out;
    qint64 expected = 64;
    for (const auto &source : m_sources) {
        for (const auto &object : source->objects)
            expected += object.second.stream.size() + 256;
    }
    // An estimate to avoid repeated growth: the stream sizes plus 256 bytes for each object,
    // capped so that it fits an int.
    out.reserve(int(qMin<qint64>(expected, 1 << 30)));
    out += "%PDF-";
    out += version;
    // A comment of bytes above 127 near the start marks the file as binary for programs that would
    // otherwise treat it as text.
    out += "\n%\xE2\xE3\xCF\xD3\n";
    ObjectWriter writer(out);

    // The catalog's page tree is one of the tree's nodes: it maps to the new root.
    const Source &first = *m_sources.front();
    writer.write(catalogNumber, first.catalog, numbers[0]);

    Value root;
    root.kind = Value::Dict;
    Value type;
    type.kind = Value::Plain;
    type.text = "/Pages";
    root.entries.emplace_back("/Type", type);
    Value kids;
    kids.kind = Value::Array;
    for (size_t k = 0; k < m_sources.size(); ++k) {
        for (int page : m_sources[k]->pageNumbers) {
            Value ref;
            // Plain, not Ref: the number is already the new one, and writeValue() would look a Ref
            // up again as an old number.
            ref.kind = Value::Plain;
            ref.text = QByteArray::number(numbers[k].at(page)) + " 0 R";
            kids.items.push_back(ref);
        }
    }
    root.entries.emplace_back("/Kids", kids);
    Value count;
    count.kind = Value::Plain;
    count.text = QByteArray::number(pageCount());
    root.entries.emplace_back("/Count", count);
    writer.write(pageRootNumber, root, numbers[0]);

    Value parent;
    // Plain for the same reason as the kids above.
    parent.kind = Value::Plain;
    parent.text = QByteArray::number(pageRootNumber) + " 0 R";
    for (size_t k = 0; k < m_sources.size(); ++k) {
        const Source &source = *m_sources[k];
        for (int page : source.pageNumbers) {
            // A copy, so that the stored dictionary stays without a parent and joined() can be
            // called again.
            Value dict = source.pageDicts.at(page);
            dict.entries.insert(dict.entries.begin(), std::make_pair(QByteArray("/Parent"), parent));
            // The file's own map must go with its values; another file's would send the references
            // to the wrong objects.
            writer.write(numbers[k].at(page), dict, numbers[k]);
        }
        for (int number : source.pageClosure)
            writer.writeObject(numbers[k].at(number), source.objects.at(number), numbers[k]);
        if (k == 0) {
            for (int number : source.documentClosure)
                writer.writeObject(numbers[k].at(number), source.objects.at(number), numbers[k]);
        }
    }

    QByteArray trailerExtra;
    // An information reference whose object was not found has no new number, and the entry is then
    // left out.
    if (first.info.kind == Value::Ref && numbers[0].count(first.info.number)) {
        trailerExtra += "/Info ";
        writeValue(trailerExtra, first.info, numbers[0]);
        trailerExtra += '\n';
    }
    if (first.id.kind == Value::Array) {
        trailerExtra += "/ID ";
        writeValue(trailerExtra, first.id, numbers[0]);
        trailerExtra += '\n';
    }
    writer.writeTable(trailerExtra);
    return out;
}

} // namespace Ovrana
