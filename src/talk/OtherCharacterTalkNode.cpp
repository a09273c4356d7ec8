// Where the other speaker stands.
#include "talk/OtherCharacterTalkNode.h"

#include "display/Util.h"

// Builds the autoreleased right speaker, based 187.5 right of the display centre; its backward x
// is the visible width plus 300, so 1050 for 750.
OtherCharacterTalkNode* OtherCharacterTalkNode::create(TalkScrollViewNode* scrollView) {
    return eng::createAutoreleased<OtherCharacterTalkNode>(scrollView);
}

eng::Vec2 OtherCharacterTalkNode::getBasePosition() const {
    return eng::Vec2(Util::getDisplayCenterPos().x + 187.5f, kBaseY);
}

int OtherCharacterTalkNode::getBackwardX() const {
    return int(Util::getDisplayVisibleSize().width + 300);
}
