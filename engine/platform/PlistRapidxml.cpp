// Plist XML parsed with rapidxml (the browser build, where pugixml is not available as source).
#include <rapidxml.hpp>

#include <vector>

#include "engine/platform/PlistWalk.h"

namespace eng {

namespace {

using RapidNode = const rapidxml::xml_node<char>*;

struct RapidXml {
    static bool valid(RapidNode n) { return n != nullptr; }
    static bool isElement(RapidNode n) { return n->type() == rapidxml::node_element; }
    static std::string name(RapidNode n) { return std::string(n->name(), n->name_size()); }
    // The element's character data and CDATA, as pugixml's text() reads it: the first such child.
    static std::string text(RapidNode n) {
        for (RapidNode c = n->first_node(); c; c = c->next_sibling())
            if (c->type() == rapidxml::node_data || c->type() == rapidxml::node_cdata)
                return std::string(c->value(), c->value_size());
        return "";
    }
    static RapidNode firstChild(RapidNode n) { return n->first_node(); }
    static RapidNode next(RapidNode n) { return n->next_sibling(); }
};

}  // namespace

PlistValue parsePlist(const std::string& xml, const std::string& name) {
    // rapidxml parses in place, so it gets its own zero-terminated copy.
    std::vector<char> buffer(xml.begin(), xml.end());
    buffer.push_back('\0');
    rapidxml::xml_document<char> doc;
    try {
        doc.parse<rapidxml::parse_no_element_values>(buffer.data());
    } catch (const rapidxml::parse_error& e) {
        throw FormatError(name, std::string("not XML: ") + e.what() + " at byte " +
                                    std::to_string(e.where<char>() - buffer.data()));
    }
    return plistwalk::readPlist<RapidXml>(static_cast<RapidNode>(doc.first_node("plist")), name);
}

}  // namespace eng
