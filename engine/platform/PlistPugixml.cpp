// Plist XML parsed with pugixml.
#include <pugixml.hpp>

#include "engine/platform/PlistWalk.h"

namespace eng {

namespace {

// Adapts pugixml's nodes to the static calls the shared walk expects, then parses the buffer and
// hands over its plist element.
struct PugiXml {
    static bool valid(const pugi::xml_node& n) { return bool(n); }
    static bool isElement(const pugi::xml_node& n) { return n.type() == pugi::node_element; }
    static std::string name(const pugi::xml_node& n) { return n.name(); }
    static std::string text(const pugi::xml_node& n) { return n.text().get(); }
    static pugi::xml_node firstChild(const pugi::xml_node& n) { return n.first_child(); }
    static pugi::xml_node next(const pugi::xml_node& n) { return n.next_sibling(); }
};

}  // namespace

PlistValue parsePlist(const std::string& xml, const std::string& name) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        throw FormatError(name, std::string("not XML: ") + parsed.description() + " at byte " +
                                    std::to_string(parsed.offset));
    // Without a <plist> root, child() gives a null node, which valid() reports and readPlist turns
    // into a FormatError. The result holds its own strings, so doc may go when this returns.
    return plistwalk::readPlist<PugiXml>(doc.child("plist"), name);
}

}  // namespace eng
