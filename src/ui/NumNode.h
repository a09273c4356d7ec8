// A whole number drawn with one picture per digit (prefix + "0.png" to prefix + "9.png"), centred on the
// node; extra spacing between digits shifts it by spacing x (digits - 1) / 2.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class NumNode : public eng::Node {
public:
    // Throws std::invalid_argument for a negative number, eng::FileError for a missing digit picture.
    static NumNode* create(const std::string& prefix, int number, int spacing);
    using eng::Node::init;
    bool init(const std::string& prefix, int number, int spacing);
    void updateNum(int number);

    NumNode() = default;

private:
    std::string mFormat;  // the prefix followed by "%d.png"
    int mSpacing = 0;
};
