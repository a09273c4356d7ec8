// Plist values: conversions and lookups, and reading a plist file. The XML itself is parsed by
// PlistPugixml.cpp natively and PlistRapidxml.cpp in the browser, both through PlistWalk.h.
#include "engine/platform/Plist.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/platform/FileUtils.h"

namespace eng {

// Keeps plist scalars as raw text with a type tag and converts them only when a reader asks, so a
// malformed number surfaces at toNumber or toBool rather than while parsing. loadPlist joins
// FileUtils to parsePlist and passes the file name on, so that parse errors can name it.
PlistValue PlistValue::makeScalar(Type type, std::string text) {
    PlistValue v;
    v.mType = type;
    v.mText = std::move(text);
    return v;
}

PlistValue PlistValue::makeBool(bool value) {
    return makeScalar(Type::Bool, value ? "true" : "false");
}

double PlistValue::toNumber() const {
    if (mType == Type::Bool) return mText == "true" ? 1 : 0;
    if (mType != Type::Integer && mType != Type::Real && mType != Type::String)
        throw std::invalid_argument("not a number");
    const char* begin = mText.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') ++begin;
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    // strtod stops at the first character it cannot use: "12px" leaves end at the p and is refused
    // below, while " 12 " passes because blanks are skipped on both sides.
    if (end == begin) throw std::invalid_argument("not a number: \"" + mText + "\"");
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end != '\0') throw std::invalid_argument("not a number: \"" + mText + "\"");
    return value;
}

bool PlistValue::toBool() const {
    if (mType == Type::Bool) return mText == "true";
    if (mType == Type::String && (mText == "true" || mText == "false")) return mText == "true";
    if (mType == Type::Integer || mType == Type::Real) return toNumber() != 0;
    throw std::invalid_argument("not a bool: \"" + mText + "\"");
}

const PlistValue* PlistValue::find(const std::string& key) const {
    // A linear scan in file order, so the first of two equal keys wins. The pointer aims into
    // mEntries and does not outlive a change to it.
    for (const auto& [k, v] : mEntries)
        if (k == key) return &v;
    return nullptr;
}

PlistValue loadPlist(const std::string& file) {
    return parsePlist(FileUtils::getInstance()->getStringFromFile(file), file);
}

}  // namespace eng
