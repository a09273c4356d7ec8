// JSON documents with value positions. nlohmann's parser reports no positions for values, so the
// document is parsed through its SAX interface with an input iterator that counts what the lexer has
// read: at each event the count is just past the value's token, and the value starts at the first
// character after the previous token that is not white space, a separator or a comment.
#include "stagelib/JsonSource.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace stagetool {

namespace {

// An input iterator over the text that records how far the parser has read.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* p = nullptr;
    const char* begin = nullptr;
    // Points at a counter kept by the caller, because the parser copies the iterator by value and
    // every copy must report to the same place.
    size_t* read = nullptr;

    reference operator*() const { return *p; }
    CountingIterator& operator++() {
        ++p;
        *read = size_t(p - begin);
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const CountingIterator& o) const { return p == o.p; }
    bool operator!=(const CountingIterator& o) const { return p != o.p; }
};

// Escapes a key for use as one token of a JSON pointer, so that a slash inside a key is not taken
// for a step down the tree: "a/b~c" becomes "a~1b~0c".
std::string escapePointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Builds the document's value tree and its position table from the SAX events.
class JsonPositionBuilder {
public:
    using json = nlohmann::json;

    // Holds `read` by reference: the iterators move it on while the parse runs, so each event sees
    // the current count.
    JsonPositionBuilder(JsonDocument& doc, const size_t& read) : mDoc(doc), mRead(read) {}

    bool null() { return addValue(json(nullptr)); }
    bool boolean(bool v) { return addValue(json(v)); }
    bool number_integer(json::number_integer_t v) { return addValue(json(v)); }
    bool number_unsigned(json::number_unsigned_t v) { return addValue(json(v)); }
    bool number_float(json::number_float_t v, const std::string&) { return addValue(json(v)); }
    bool string(std::string& v) { return addValue(json(v)); }
    bool binary(json::binary_t& v) { return addValue(json::binary(v)); }
    bool start_object(std::size_t) { return open(json::object()); }
    bool start_array(std::size_t) { return open(json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    // A member is stored only when its value arrives, so a key already present in the open object
    // belongs to an earlier member. In {"a":1,"a":2} the second key is caught at offset 7.
    // Returning false makes the parser stop without calling parse_error.
    bool key(std::string& k) {
        Frame& top = mStack.back();
        if (top.node->contains(k)) {
            mDuplicate = k;
            mDuplicateAt = valueStart();
            return false;
        }
        mDoc.mKeyOffsets[top.pointer + "/" + escapePointerToken(k)] = valueStart();
        // Moves past the key only after its start was taken; the search for the value then begins
        // behind the key and skips the colon.
        mEnd = mRead;
        top.key = k;
        return true;
    }
    // Keeps the error for parse() to throw once the file and the line table are at hand; returning
    // false ends the parse.
    bool parse_error(std::size_t position, const std::string& lastToken,
                     const nlohmann::detail::exception& ex) {
        // The position is just past the token that went wrong; point at its start.
        mErrorAt = position > lastToken.size() ? position - lastToken.size() : 0;
        mError = ex.what();
        // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 2: ...";
        // keep what follows the position, which the caller adds itself.
        const size_t colon = mError.find(": ");
        if (colon != std::string::npos) mError = mError.substr(colon + 2);
        return false;
    }

    std::string mError, mDuplicate;
    size_t mErrorAt = 0, mDuplicateAt = 0;

private:
    // An open object or array. The node points into the document's tree and stays valid because
    // only the innermost open container grows, and the children of an array have been closed and
    // popped before the next element is pushed.
    struct Frame {
        json* node;
        std::string pointer;
        // The last key read in an object, waiting for its value; not used for arrays.
        std::string key;
    };

    // The first character after the previous token that starts a value.
    size_t valueStart() const {
        const std::string& t = mDoc.mText;
        size_t i = mEnd;
        while (i < t.size()) {
            const char c = t[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ':') {
                ++i;
            } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
                while (i < t.size() && t[i] != '\n') ++i;
            } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
                const size_t close = t.find("*/", i + 2);
                i = close == std::string::npos ? t.size() : close + 2;
            } else {
                break;
            }
        }
        return i;
    }

    // Puts a value where the parser is (the root, the next array element or the current key) and
    // returns where it was put.
    json* place(json value, std::string& pointer) {
        // Must come before mEnd is moved, since the search starts at the end of the previous
        // token. In {"a": 12} mEnd is 4 after the key, and skipping the colon and the space gives
        // 6.
        const size_t start = valueStart();
        mEnd = mRead;
        json* slot = nullptr;
        if (mStack.empty()) {
            mDoc.mRoot = std::move(value);
            slot = &mDoc.mRoot;
            pointer.clear();
        } else {
            Frame& top = mStack.back();
            if (top.node->is_array()) {
                // The size before the push is the index the new element gets.
                pointer = top.pointer + "/" + std::to_string(top.node->size());
                top.node->push_back(std::move(value));
                slot = &top.node->back();
            } else {
                pointer = top.pointer + "/" + escapePointerToken(top.key);
                slot = &(*top.node)[top.key];
                *slot = std::move(value);
            }
        }
        mDoc.mOffsets[pointer] = start;
        return slot;
    }

    bool addValue(json value) {
        std::string pointer;
        place(std::move(value), pointer);
        return true;
    }
    // Puts the empty container into the tree first and fills it there, through the slot kept in
    // the frame; the values that follow go into it until close().
    bool open(json container) {
        std::string pointer;
        json* slot = place(std::move(container), pointer);
        mStack.push_back(Frame{slot, pointer, {}});
        return true;
    }
    bool close() {
        // Moves past the closing bracket; otherwise the search for the next key or value would
        // stop at that bracket.
        mEnd = mRead;
        mStack.pop_back();
        return true;
    }

    JsonDocument& mDoc;
    const size_t& mRead;
    // Offset in the text from which valueStart() looks for the next token.
    size_t mEnd = 0;
    std::vector<Frame> mStack;
};

JsonDocument JsonDocument::parse(const std::string& text, const std::string& file) {
    JsonDocument doc;
    doc.mFile = file;
    doc.mText = text;
    // The first line starts at 0, so the table is never empty and each offset has a line start at
    // or before it. "a\nb" gives 0 and 2.
    doc.mLineStarts.push_back(0);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') doc.mLineStarts.push_back(i + 1);
    }
    size_t read = 0;
    JsonPositionBuilder builder(doc, read);
    CountingIterator first{text.data(), text.data(), &read};
    CountingIterator last{text.data() + text.size(), text.data(), &read};
    // The `true` after the format asks for strict parsing: anything but white space or comments
    // after the root value is a syntax error.
    const bool ok = nlohmann::json::sax_parse(first, last, &builder, nlohmann::json::input_format_t::json,
                                              true, /*ignore_comments=*/true);
    auto at = [&](size_t offset) {
        SourcePos pos;
        pos.file = file;
        const auto line = std::upper_bound(doc.mLineStarts.begin(), doc.mLineStarts.end(), offset);
        pos.line = int(line - doc.mLineStarts.begin());
        int column = 1;
        for (size_t i = *(line - 1); i < offset && i < text.size(); ++i) {
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so columns count code points
            // and a two-byte letter takes one column.
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
        }
        pos.column = column;
        return pos;
    };
    // Tested before `ok`, because a repeated key also makes the parse return false but leaves
    // mError empty.
    if (!builder.mDuplicate.empty()) {
        throw SourceError(at(builder.mDuplicateAt), "the key \"" + builder.mDuplicate + "\" occurs twice");
    }
    if (!ok) throw SourceError(at(builder.mErrorAt), "JSON syntax: " + builder.mError);
    // Offsets become lines and columns once, so neither the text nor the offsets need be kept.
    for (const auto& [pointer, offset] : doc.mOffsets) {
        const SourcePos pos = at(offset);
        doc.mPositions[pointer] = {pos.line, pos.column};
    }
    for (const auto& [pointer, offset] : doc.mKeyOffsets) {
        const SourcePos pos = at(offset);
        doc.mKeyPositions[pointer] = {pos.line, pos.column};
    }
    // Only after both loops, as at() reads the line table.
    doc.mOffsets.clear();
    doc.mKeyOffsets.clear();
    doc.mText.clear();
    doc.mLineStarts.clear();
    return doc;
}

JsonDocument JsonDocument::load(const std::string& path) {
    return parse(readSourceFile(path), path);
}

// Array elements and the root have no key, so they get the position of their value.
SourcePos JsonDocument::keyPosOf(const std::string& pointer) const {
    const auto it = mKeyPositions.find(pointer);
    if (it == mKeyPositions.end()) return posOf(pointer);
    return SourcePos{mFile, it->second.first, it->second.second};
}

// Drops the last token until a known value is found: for a missing "/squares/2/type" it answers
// with "/squares/2". A pointer that is not empty must start with a slash, or the erase throws when
// no slash is left to cut at.
SourcePos JsonDocument::posOf(const std::string& pointer) const {
    SourcePos pos;
    pos.file = mFile;
    std::string p = pointer;
    while (true) {
        const auto it = mPositions.find(p);
        if (it != mPositions.end()) {
            pos.line = it->second.first;
            pos.column = it->second.second;
            return pos;
        }
        if (p.empty()) return pos;
        p.erase(p.rfind('/'));
    }
}

// ---- cursor

std::string JsonCursor::path() const {
    if (mPointer.empty()) return "the document";
    std::string out;
    // Skips the leading slash. "/squares/2/type" then yields "squares", "[2]" and ".type". Tokens
    // stay escaped, and an object key made only of digits is shown in brackets too.
    size_t i = 1;
    while (i <= mPointer.size()) {
        size_t next = mPointer.find('/', i);
        if (next == std::string::npos) next = mPointer.size();
        std::string token = mPointer.substr(i, next - i);
        const bool index = !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
        if (index) {
            out += "[" + token + "]";
        } else {
            if (!out.empty()) out += ".";
            out += token;
        }
        i = next + 1;
    }
    return out;
}

// The position comes from posOf(), so the error points at this value, not at its key.
void JsonCursor::fail(const std::string& message) const {
    throw SourceError(pos(), path() + ": " + message);
}

void JsonCursor::requireObject() const {
    if (!mNode->is_object()) fail("expected an object");
}

void JsonCursor::requireArray() const {
    if (!mNode->is_array()) fail("expected an array");
}

// The cursor returned points into the document's tree, so the document must outlive it and stay
// where it is.
JsonCursor JsonCursor::at(const std::string& key) const {
    requireObject();
    const auto it = mNode->find(key);
    // fail() does not return, so the iterator is valid below.
    if (it == mNode->end()) fail("the key \"" + key + "\" is missing");
    return JsonCursor(mDoc, &*it, mPointer + "/" + escapePointerToken(key));
}

JsonCursor JsonCursor::at(size_t index) const {
    requireArray();
    if (index >= mNode->size()) fail("has no element " + std::to_string(index));
    return JsonCursor(mDoc, &(*mNode)[index], mPointer + "/" + std::to_string(index));
}

std::vector<JsonCursor> JsonCursor::elements() const {
    requireArray();
    std::vector<JsonCursor> out;
    for (size_t i = 0; i < mNode->size(); ++i) out.push_back(at(i));
    return out;
}

std::vector<std::pair<std::string, JsonCursor>> JsonCursor::members() const {
    requireObject();
    std::vector<std::pair<std::string, JsonCursor>> out;
    for (auto it = mNode->begin(); it != mNode->end(); ++it) {
        out.emplace_back(it.key(), JsonCursor(mDoc, &*it, mPointer + "/" + escapePointerToken(it.key())));
    }
    return out;
}

int JsonCursor::asInt() const {
    // True for signed and unsigned integers alike, but not for 1.0, which is stored as a float and
    // fails below.
    if (mNode->is_number_integer()) {
        const auto v = mNode->get<long long>();
        // An unsigned value too large for long long turns negative on conversion:
        // 18446744073709551615 reads as -1, which would pass the range test. The last condition
        // rejects it.
        if (v >= INT32_MIN && v <= INT32_MAX && !(mNode->is_number_unsigned() && v < 0)) return int(v);
        fail("the number " + mNode->dump() + " does not fit a 32-bit integer");
    }
    fail("expected an integer, found " + std::string(mNode->type_name()) + " " + mNode->dump());
}

std::string JsonCursor::asString() const {
    if (!mNode->is_string()) {
        fail("expected a text, found " + std::string(mNode->type_name()) + " " + mNode->dump());
    }
    return mNode->get<std::string>();
}

bool JsonCursor::asBool() const {
    if (mNode->is_boolean()) return mNode->get<bool>();
    // Also takes the integers 0 and 1; any other number fails, 1.0 included.
    if (mNode->is_number_integer() && (mNode->get<long long>() == 0 || mNode->get<long long>() == 1)) {
        return mNode->get<long long>() == 1;
    }
    fail("expected true, false, 0 or 1, found " + mNode->dump());
}

// The fallback stands in only for an absent member, or when this value is not an object. A member
// that is present with a wrong type, null included, still fails.
int JsonCursor::getInt(const std::string& key, int fallback) const {
    return has(key) ? at(key).asInt() : fallback;
}

std::string JsonCursor::getString(const std::string& key, const std::string& fallback) const {
    return has(key) ? at(key).asString() : fallback;
}

// Reports the first unknown key met in key order and lists the accepted ones.
void JsonCursor::allowKeys(std::initializer_list<const char*> keys) const {
    requireObject();
    for (auto it = mNode->begin(); it != mNode->end(); ++it) {
        bool known = false;
        for (const char* key : keys) known = known || it.key() == key;
        if (known) continue;
        std::string list;
        for (const char* key : keys) list += std::string(list.empty() ? "" : ", ") + key;
        const JsonCursor member(mDoc, &*it, mPointer + "/" + escapePointerToken(it.key()));
        // Thrown directly instead of through fail(), to point at the misspelt key rather than at
        // its value.
        throw SourceError(mDoc->keyPosOf(member.pointer()),
                          member.path() + ": unknown key (known keys: " + list + ")");
    }
}

std::string readSourceFile(const std::string& path) {
    // Binary mode keeps the bytes as they are in the file, with no translation of line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(SourcePos{path}, "cannot be read");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // Tests the input stream, not the buffer: inserting from an empty file sets the buffer's fail
    // bit, yet an empty file is read as an empty string.
    if (in.bad()) throw SourceError(SourcePos{path}, "cannot be read");
    return buffer.str();
}

}  // namespace stagetool
