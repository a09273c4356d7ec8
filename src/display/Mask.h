// A full-screen touch shield: a coloured rectangle of the visible size centred on the display, with a
// swallowing listener that claims every touch beginning while the mask and its ancestors are visible.
#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

class Mask : public eng::Node {
public:
    static Mask* create(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    using eng::Node::init;
    bool init(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

    Mask() = default;
};
