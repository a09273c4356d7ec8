// Parsing of effect parameter texts.
#include "talk/EffectParams.h"

#include <stdexcept>

// Cuts the text at each "|" and every piece at its first two colons, and stops with an exception
// at the first bad piece. Pieces are numbered from 1 for the messages. "x:5:9|x:7" gives x = 5:
// the 9 lies behind the second colon, and the later x is not stored.
EffectParams::Map EffectParams::parse(const std::string& text) {
    Map keys;
    size_t start = 0;
    int number = 1;
    while (true) {
        size_t bar = text.find('|', start);
        std::string item = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        const std::string where = "item " + std::to_string(number) + " \"" + item + "\"";
        // An empty text and a trailing "|" end up here too, since both leave an empty last piece.
        if (item.empty()) throw std::invalid_argument("item " + std::to_string(number) + " is empty");
        size_t colon = item.find(':');
        if (colon == std::string::npos) throw std::invalid_argument(where + " has no \":\"");
        size_t valueEnd = item.find(':', colon + 1);
        std::string key = item.substr(0, colon);
        std::string value =
            item.substr(colon + 1, valueEnd == std::string::npos ? std::string::npos : valueEnd - colon - 1);
        if (key.empty()) throw std::invalid_argument(where + " has an empty key");
        if (value.empty()) throw std::invalid_argument(where + " has an empty value");
        keys.emplace(key, value);  // the first value of a key wins
        if (bar == std::string::npos) break;
        start = bar + 1;
        ++number;
    }
    return keys;
}
