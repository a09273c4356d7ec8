// The walk from an XML element tree to PlistValue trees, written once for the XML parsers the engine
// is built with. `Xml` adapts one parser's nodes: valid(n), isElement(n), name(n), text(n) (the text of
// an element), firstChild(n) and next(n) (the next sibling).
#pragma once

#include <string>

#include "engine/base/Error.h"
#include "engine/platform/Plist.h"

namespace eng::plistwalk {

// Turns an element tree into PlistValue trees by recursion: readPlist picks the first element
// under the root, and readValue chooses by tag, building arrays itself and leaving dictionaries to
// readDict. Each level extends `where`, so an error names its place, such as plist/frames[2].
// Siblings are reached through nextElement, which skips whitespace text and comments and returns
// an invalid node at the end of the list; the loops stop on that.
template <class Xml, class Node>
Node nextElement(Node node) {
    while (Xml::valid(node) && !Xml::isElement(node)) node = Xml::next(node);
    return node;
}

// Declared ahead because readDict and readValue call each other.
template <class Xml, class Node>
PlistValue readValue(Node node, const std::string& name, const std::string& where);

template <class Xml, class Node>
PlistValue readDict(Node node, const std::string& name, const std::string& where) {
    PlistValue dict;
    dict.setType(PlistValue::Type::Dict);
    for (Node child = nextElement<Xml>(Xml::firstChild(node)); Xml::valid(child);
         child = nextElement<Xml>(Xml::next(child))) {
        if (Xml::name(child) != "key")
            throw FormatError(name, where + ": <" + Xml::name(child) + "> where a <key> was expected");
        std::string key = Xml::text(child);
        Node value = nextElement<Xml>(Xml::next(child));
        // For <key>a</key><key>b</key> the error names a: a second key in the value's place means
        // the first has none.
        if (!Xml::valid(value) || Xml::name(value) == "key")
            throw FormatError(name, where + ": key \"" + key + "\" has no value");
        // Entries are appended without a check for duplicates, so a repeated key stays in the list
        // twice.
        dict.mutableEntries().emplace_back(key, readValue<Xml>(value, name, where + "/" + key));
        // Steps onto the value, so that the loop's own advance lands on the next key.
        child = value;
    }
    return dict;
}

template <class Xml, class Node>
PlistValue readValue(Node node, const std::string& name, const std::string& where) {
    using Type = PlistValue::Type;
    const std::string tag = Xml::name(node);
    if (tag == "dict") return readDict<Xml>(node, name, where);
    if (tag == "array") {
        PlistValue array;
        array.setType(Type::Array);
        int index = 0;
        // The index counts elements only; comments between items do not shift the positions given
        // in errors.
        for (Node child = nextElement<Xml>(Xml::firstChild(node)); Xml::valid(child);
             child = nextElement<Xml>(Xml::next(child)))
            array.mutableItems().push_back(readValue<Xml>(child, name, where + "[" + std::to_string(index++) + "]"));
        return array;
    }
    if (tag == "string") return PlistValue::makeScalar(Type::String, Xml::text(node));
    if (tag == "integer") return PlistValue::makeScalar(Type::Integer, Xml::text(node));
    if (tag == "real") return PlistValue::makeScalar(Type::Real, Xml::text(node));
    // The tag itself is the value here; the element's content is not read.
    if (tag == "true") return PlistValue::makeBool(true);
    if (tag == "false") return PlistValue::makeBool(false);
    if (tag == "date") return PlistValue::makeScalar(Type::Date, Xml::text(node));
    if (tag == "data") return PlistValue::makeScalar(Type::Data, Xml::text(node));
    throw FormatError(name, where + ": unknown plist element <" + tag + ">");
}

// The top-level value below the <plist> element.
template <class Xml, class Node>
PlistValue readPlist(Node plist, const std::string& name) {
    if (!Xml::valid(plist)) throw FormatError(name, "not a property list: no <plist> element");
    // Only the first element counts; further ones beside it are ignored.
    Node top = nextElement<Xml>(Xml::firstChild(plist));
    if (!Xml::valid(top)) throw FormatError(name, "empty property list");
    return readValue<Xml>(top, name, "plist");
}

}  // namespace eng::plistwalk
