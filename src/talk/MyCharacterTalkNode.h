// The player's side of a talk: stands left of centre, faces right.
#pragma once

#include "talk/BaseCharacterTalkNode.h"

class MyCharacterTalkNode : public BaseCharacterTalkNode {
public:
    static MyCharacterTalkNode* create(TalkScrollViewNode* scrollView);

    eng::Vec2 getBasePosition() const override;
    bool getFlipFrontValue() const override { return false; }
    bool isMe() const override { return true; }
    int getBackwardX() const override { return -300; }

    MyCharacterTalkNode() = default;
};
