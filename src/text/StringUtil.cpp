// Text helpers.
#include "text/StringUtil.h"

#include <algorithm>

// Small text helpers that keep no state: each works on its arguments and returns a new value.
// replaceNewLine is built on replace, and the others stand alone.
std::string StringUtil::replace(std::string text, const std::string& from, const std::string& to) {
    // An empty search text is found at every position, so the loop below would insert without end.
    if (from.empty()) return text;
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skipping the inserted text lets the search end even when `to` contains `from`, as in
        // replacing "a" with "aa".
        pos += to.size();
    }
    return text;
}

std::string StringUtil::replaceNewLine(const std::string& text) {
    return replace(text, "\\r\\n", "\r\n");
}

std::string StringUtil::erase(std::string text, char c) {
    // remove only moves the kept characters to the front; erase then cuts off the leftover tail.
    text.erase(std::remove(text.begin(), text.end(), c), text.end());
    return text;
}

std::string StringUtil::to_string(int value) {
    return std::to_string(value);
}

std::string StringUtil::to_string(int64_t value) {
    return std::to_string(value);
}

std::vector<std::string> StringUtil::split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // Stopping at the end of the text is what leaves out a last empty piece: "a,,b," gives "a", ""
    // and "b", then start is 5, the text's size.
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string StringUtil::convertUnicodeToUtf8(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp <= 0xFFFF) {
        // The first byte carries the top four bits and the next two carry six each: 0x3042 becomes
        // E3 81 82.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp <= 0x1FFFFF) {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out = "?";
    }
    return out;
}
