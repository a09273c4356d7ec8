// The other character's side of a talk: stands right of centre, faces left (its picture flipped).
#pragma once

#include "talk/BaseCharacterTalkNode.h"

class OtherCharacterTalkNode : public BaseCharacterTalkNode {
public:
    static OtherCharacterTalkNode* create(TalkScrollViewNode* scrollView);

    eng::Vec2 getBasePosition() const override;
    bool getFlipFrontValue() const override { return true; }
    bool isMe() const override { return false; }
    int getBackwardX() const override;

    OtherCharacterTalkNode() = default;
};
