// Where the player's speaker stands.
#include "talk/MyCharacterTalkNode.h"

#include "display/Util.h"

// Builds the autoreleased left speaker and bases it 187.5 left of the display centre, at height
// kBaseY.
MyCharacterTalkNode* MyCharacterTalkNode::create(TalkScrollViewNode* scrollView) {
    return eng::createAutoreleased<MyCharacterTalkNode>(scrollView);
}

eng::Vec2 MyCharacterTalkNode::getBasePosition() const {
    return eng::Vec2(Util::getDisplayCenterPos().x - 187.5f, kBaseY);
}
