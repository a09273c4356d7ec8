// Plist XML reading with pugixml: the element tree becomes PlistValue trees.
#include "engine/platform/Plist.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <stdexcept>

#include "engine/base/Error.h"
#include "engine/platform/FileUtils.h"

namespace eng {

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
    for (const auto& [k, v] : mEntries)
        if (k == key) return &v;
    return nullptr;
}

namespace {

PlistValue readValue(const pugi::xml_node& node, const std::string& name, const std::string& where);

PlistValue readDict(const pugi::xml_node& node, const std::string& name, const std::string& where) {
    PlistValue dict;
    dict.setType(PlistValue::Type::Dict);
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::string(child.name()) != "key")
            throw FormatError(name, where + ": <" + child.name() + "> where a <key> was expected");
        std::string key = child.text().get();
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value || std::string(value.name()) == "key")
            throw FormatError(name, where + ": key \"" + key + "\" has no value");
        dict.mutableEntries().emplace_back(key, readValue(value, name, where + "/" + key));
        child = value;
    }
    return dict;
}

PlistValue readValue(const pugi::xml_node& node, const std::string& name, const std::string& where) {
    using Type = PlistValue::Type;
    std::string tag = node.name();
    if (tag == "dict") return readDict(node, name, where);
    if (tag == "array") {
        PlistValue array;
        array.setType(Type::Array);
        int index = 0;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
            if (child.type() == pugi::node_element)
                array.mutableItems().push_back(
                    readValue(child, name, where + "[" + std::to_string(index++) + "]"));
        return array;
    }
    if (tag == "string") return PlistValue::makeScalar(Type::String, node.text().get());
    if (tag == "integer") return PlistValue::makeScalar(Type::Integer, node.text().get());
    if (tag == "real") return PlistValue::makeScalar(Type::Real, node.text().get());
    if (tag == "true") return PlistValue::makeBool(true);
    if (tag == "false") return PlistValue::makeBool(false);
    if (tag == "date") return PlistValue::makeScalar(Type::Date, node.text().get());
    if (tag == "data") return PlistValue::makeScalar(Type::Data, node.text().get());
    throw FormatError(name, where + ": unknown plist element <" + tag + ">");
}

}  // namespace

PlistValue parsePlist(const std::string& xml, const std::string& name) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        throw FormatError(name, std::string("not XML: ") + parsed.description() + " at byte " +
                                    std::to_string(parsed.offset));
    pugi::xml_node plist = doc.child("plist");
    if (!plist) throw FormatError(name, "not a property list: no <plist> element");
    pugi::xml_node top = plist.first_child();
    while (top && top.type() != pugi::node_element) top = top.next_sibling();
    if (!top) throw FormatError(name, "empty property list");
    return readValue(top, name, "plist");
}

PlistValue loadPlist(const std::string& file) {
    return parsePlist(FileUtils::getInstance()->getStringFromFile(file), file);
}

}  // namespace eng
