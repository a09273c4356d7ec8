// The effect parameter text an effect row carries in its text: "key:value" items joined by "|", for
// example effect:0|position_type:POS|x:-100|y:200.
#pragma once

#include <map>
#include <string>

class EffectParams {
public:
    using Map = std::map<std::string, std::string>;

    // The items as a map. A value ends at the next ":" (the rest of the item is ignored); when a key
    // occurs twice its first value wins. Throws std::invalid_argument naming the item for an empty item,
    // an item without ":" and an empty key or value.
    static Map parse(const std::string& text);
};
