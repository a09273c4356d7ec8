// The board background sprite.
#include "puzzle/Background.h"

#include <cstdio>

#include "display/Util.h"
#include "engine/scene/Sprite.h"

// Picks the picture by board size and hangs it under a node that this object holds and detaches
// when destroyed.
std::string Background::picturePath(int width, int height) {
    char path[96];
    // A 7 by 9 board gives gamefield01_7x9.png.
    std::snprintf(path, sizeof path, kPicture, width, height);
    return path;
}

Background::Background(const Stage& stage) : mNode(eng::Node::create()) {
    eng::Sprite* picture = eng::Sprite::create(picturePath(stage.width, stage.height));
    picture->setPosition(Util::getDisplayCenterPos());
    mNode->addChild(picture);
}

Background::~Background() {
    mNode->removeFromParent();
}
