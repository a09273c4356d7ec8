// Property lists in their XML form (<plist><dict>...</dict></plist>): sprite sheets, particle systems
// and other tool-made files. Values keep the order of the file.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Type { String, Integer, Real, Bool, Date, Data, Array, Dict };
    using Entries = std::vector<std::pair<std::string, PlistValue>>;

    PlistValue() = default;
    static PlistValue makeScalar(Type type, std::string text);
    static PlistValue makeBool(bool value);

    Type type() const { return mType; }
    bool isDict() const { return mType == Type::Dict; }
    bool isArray() const { return mType == Type::Array; }

    // The raw text of a string, number, date or data value; "true"/"false" for a bool.
    const std::string& text() const { return mText; }
    // A number from an integer, a real, a bool or a numeric string. Anything else throws
    // std::invalid_argument, which readers turn into a FormatError naming their file and key.
    double toNumber() const;
    // A bool from <true/>/<false/>, an integer (non-zero) or the strings "true"/"false".
    bool toBool() const;

    // Dictionary entries in file order, and a lookup (nullptr when the key is absent).
    const Entries& entries() const { return mEntries; }
    const PlistValue* find(const std::string& key) const;
    // Array items in file order.
    const std::vector<PlistValue>& items() const { return mItems; }

    Entries& mutableEntries() { return mEntries; }
    std::vector<PlistValue>& mutableItems() { return mItems; }
    void setType(Type type) { mType = type; }

private:
    Type mType = Type::Dict;
    std::string mText;
    Entries mEntries;
    std::vector<PlistValue> mItems;
};

// Parses plist XML; the top-level value (usually a dictionary). Throws FormatError naming `name`
// and what is wrong (not XML, no <plist> element, a dictionary key without a value, an unknown tag).
PlistValue parsePlist(const std::string& xml, const std::string& name);

// Reads a plist file through FileUtils (FileError when missing) and parses it.
PlistValue loadPlist(const std::string& file);

}  // namespace eng
