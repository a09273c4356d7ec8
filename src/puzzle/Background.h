// The picture behind the board, one per board size; plain squares show it through.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "puzzle/Stage.h"

namespace eng {
class Node;
}

class Background {
public:
    // "%dx%d" is the board's width and height.
    static constexpr const char* kPicture = "image/game_main/background/gamefield01_%dx%d.png";
    static std::string picturePath(int width, int height);

    // The picture of the stage's size at the display centre.
    explicit Background(const Stage& stage);
    virtual ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // The owner adds it to its scene layer.
    eng::Node* getNode() const { return mNode.get(); }

private:
    eng::RefPtr<eng::Node> mNode;
};
