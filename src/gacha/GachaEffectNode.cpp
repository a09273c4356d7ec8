// The capsule animation and its finish report.
#include "gacha/GachaEffectNode.h"

#include <cstdio>

#include "display/Util.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/timeline/TimelineNode.h"
#include "ui/FlashNode.h"

namespace gacha {

// Plays one capsule movie per start call and reports the character given to that call. The movie's
// "finish" event stops it and starts a delay on this node, after which the owner's callback runs.
GachaEffectNode* GachaEffectNode::create(FinishEvent onFinish) {
    return eng::createAutoreleased<GachaEffectNode>(std::move(onFinish));
}

bool GachaEffectNode::init(FinishEvent onFinish) {
    if (!eng::Node::init()) return false;
    mOnFinish = std::move(onFinish);
    const eng::Size visible = Util::getDisplayVisibleSize();
    mFlash = FlashNode::create(kFlashFile, int(visible.width), int(visible.height));
    // Keeps the movie still until start has chosen a capsule picture.
    mFlash->stopFlash();
    mFlash->addEvent("finish", [this] {
        mFlash->stopFlash();
        runAction(eng::Sequence::create(eng::DelayTime::create(kFinishDelay), eng::CallFunc::create([this] {
                                            // Reads the member when the delay ends, so a start
                                            // call made meanwhile would change what is reported.
                                            if (mOnFinish) mOnFinish(mAreaChara);
                                        })));
    });
    addChild(mFlash);
    return true;
}

void GachaEffectNode::start(const AreaChara& drawn) {
    mAreaChara = drawn;
    char path[128];
    // Area 3 becomes "resource_gacha_aria03.png"; the number is padded to two digits.
    std::snprintf(path, sizeof path, kAreaCapsuleFormat, drawn.area_id);
    mFlash->changeImage(kCapsuleImage, path);
    // The previous draw left the movie on its finish frame.
    mFlash->getPlayer()->gotoFrame(0);
    mFlash->playFlash();
}

}  // namespace gacha
