// JSON source files with positions: a document remembers where each value starts, so that a complaint
// about a value (a wrong type, an id that does not exist, an unknown key) names its file, line and
// column. Comments (// and /* */) are allowed, duplicate keys are an error.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "stagelib/SourceError.h"

namespace stagetool {

class JsonDocument {
public:
    // Throws SourceError for a syntax error or a key that occurs twice in one object.
    static JsonDocument parse(const std::string& text, const std::string& file);
    // Reads and parses a file; throws SourceError when it cannot be read.
    static JsonDocument load(const std::string& path);

    const nlohmann::json& root() const { return mRoot; }
    const std::string& file() const { return mFile; }
    // The start of the value at a JSON pointer ("/squares/2/type"), or of its nearest ancestor known.
    SourcePos posOf(const std::string& pointer) const;
    // The start of the key of the member at a JSON pointer (its value's position when unknown).
    SourcePos keyPosOf(const std::string& pointer) const;

private:
    std::string mFile;
    nlohmann::json mRoot;
    std::map<std::string, std::pair<int, int>> mPositions;     // JSON pointer -> line, column of the value
    std::map<std::string, std::pair<int, int>> mKeyPositions;  // JSON pointer -> line, column of its key
    // While parsing only: the text, where its lines start, and each value's byte offset.
    std::string mText;
    std::vector<size_t> mLineStarts;
    std::map<std::string, size_t> mOffsets, mKeyOffsets;
    friend class JsonPositionBuilder;
};

// A value of a document with its path, for reading with errors that point at the value.
class JsonCursor {
public:
    JsonCursor(const JsonDocument& doc) : mDoc(&doc), mNode(&doc.root()) {}

    const nlohmann::json& value() const { return *mNode; }
    const std::string& pointer() const { return mPointer; }
    // "squares[2].type", for messages.
    std::string path() const;
    SourcePos pos() const { return mDoc->posOf(mPointer); }
    const JsonDocument& document() const { return *mDoc; }

    bool isObject() const { return mNode->is_object(); }
    bool isArray() const { return mNode->is_array(); }
    bool has(const std::string& key) const { return mNode->is_object() && mNode->contains(key); }
    // A member that must exist (the cursor must be an object).
    JsonCursor at(const std::string& key) const;
    JsonCursor at(size_t index) const;
    // The elements of an array (fails for anything else).
    std::vector<JsonCursor> elements() const;
    // The members of an object in key order (fails for anything else).
    std::vector<std::pair<std::string, JsonCursor>> members() const;

    // Typed reads; each fails naming the value when the type is wrong. Integers must fit 32 bits.
    int asInt() const;
    std::string asString() const;
    bool asBool() const;
    // A member's value, or the default when the member is absent.
    int getInt(const std::string& key, int fallback) const;
    std::string getString(const std::string& key, const std::string& fallback) const;

    // Fails when the object holds a key not in the list (a misspelt column is never ignored).
    void allowKeys(std::initializer_list<const char*> keys) const;
    void requireObject() const;
    void requireArray() const;

    [[noreturn]] void fail(const std::string& message) const;

private:
    JsonCursor(const JsonDocument* doc, const nlohmann::json* node, std::string pointer)
        : mDoc(doc), mNode(node), mPointer(std::move(pointer)) {}

    const JsonDocument* mDoc;
    const nlohmann::json* mNode;
    std::string mPointer;
};

// Reads a whole file into a string; throws SourceError naming it when it cannot.
std::string readSourceFile(const std::string& path);

}  // namespace stagetool
