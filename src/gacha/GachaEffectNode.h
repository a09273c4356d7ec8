// The capsule animation of one draw: the drawn area's capsule drops out of the machine; half a second
// after the animation's "finish" event the owner learns which character the capsule held.
#pragma once

#include <functional>

#include "data/AreaData.h"
#include "engine/scene/Node.h"

class FlashNode;

namespace gacha {

class GachaEffectNode : public eng::Node {
public:
    using FinishEvent = std::function<void(const AreaChara&)>;

    static constexpr const char* kFlashFile = "flash/gacha/gacha/gacha.lwf";
    // The capsule picture inside the animation and the per-area pictures that replace it.
    static constexpr const char* kCapsuleImage = "resource_gacha_aria01.png";
    static constexpr const char* kAreaCapsuleFormat = "flash/gacha/gacha/resource_gacha_aria%02d.png";
    static constexpr float kFinishDelay = 0.5f;

    static GachaEffectNode* create(FinishEvent onFinish);
    using eng::Node::init;
    bool init(FinishEvent onFinish);

    // Plays the animation with the capsule of `drawn`'s area.
    void start(const AreaChara& drawn);

    FlashNode* getFlash() const { return mFlash; }
    GachaEffectNode() = default;

private:
    AreaChara mAreaChara;
    FinishEvent mOnFinish;
    FlashNode* mFlash = nullptr;
};

}  // namespace gacha
