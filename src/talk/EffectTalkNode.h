// The effect layer of a talk: light and salt particles, one free picture that can be shown, moved,
// faded, shaken and hidden, and a switch that brings the layer in front of the speakers. It plays a
// group of effect rows one after another, waiting for the timed ones, and tells through
// isEffectRunning whether a group is still busy. Stepped by the talk controller once per frame step.
#pragma once

#include <string>
#include <vector>

#include "data/CharaData.h"
#include "engine/scene/Node.h"
#include "talk/EffectParams.h"

namespace eng {
class FiniteTimeAction;
class ParticleSystem;
class Sprite;
}  // namespace eng
class BaseCharacterTalkNode;

class EffectTalkNode : public eng::Node {
public:
    enum eFLAG {
        FLAG_LIGHT = 2,   // light particles emitting
        FLAG_SALT = 4,    // salt particles emitting
        FLAG_FRONT = 8,   // layer in front of the speakers
        FLAG_IMAGE = 16,  // picture shown
    };
    // The number in an effect row's "effect" key.
    enum eEFFECT_TALK {
        EFFECT_LIGHT_ON = 0,
        EFFECT_LIGHT_OFF = 1,
        EFFECT_FRONT = 2,
        EFFECT_BACK = 3,
        EFFECT_IMAGE_SHAKE = 4,
        EFFECT_SALT_ON = 5,
        EFFECT_SALT_OFF = 6,
        EFFECT_IMAGE_SHOW = 100,
        EFFECT_IMAGE_HIDE = 101,
        EFFECT_IMAGE_HIDE_NOW = 102,
    };
    static constexpr const char* kLightFile = "particle/talk/talk_light.plist";
    static constexpr const char* kSaltFile = "particle/talk/talk_salt.plist";
    // Draw orders in the talk's root: behind the speakers (2), or in front of them and behind the prompt
    // and buttons (5).
    static constexpr int kBackZOrder = 0;
    static constexpr int kFrontZOrder = 4;
    // The y of the effect origin; its x is the display centre.
    static constexpr int kOriginY = 440;

    static EffectTalkNode* create(BaseCharacterTalkNode* myNode, BaseCharacterTalkNode* otherNode);
    using eng::Node::init;
    bool init(BaseCharacterTalkNode* myNode, BaseCharacterTalkNode* otherNode);

    // Checks an effect row's text as the layer would read it: the grammar, a known effect number, the keys
    // that effect needs and readable values, and that a picture to show exists. Throws
    // std::invalid_argument saying what is wrong.
    static void checkSpec(const std::string& text);

    // Plays a group of effect rows (copied), the first one at once.
    void startEffect(const std::vector<CharaActionTalk>& rows);
    using eng::Node::update;
    void update();
    // Abandons the group being played, if any; what is on stays on.
    void stopGroup();
    // Turns off the light, hides the picture (animated) and moves the layer back; the salt stays as it is.
    void clean();
    // Only while the picture is shown: light it or darken it.
    void setWhite();
    void setDark();

    bool isEffectRunning() const { return mRunning; }
    bool isWaiting() const { return mWaiting; }
    int getFlags() const { return mFlags; }
    eng::ParticleSystem* getLightParticle() const { return mLightParticle; }
    eng::ParticleSystem* getSaltParticle() const { return mSaltParticle; }
    eng::Sprite* getPicture() const { return mPicture; }
    // Where effect coordinates are measured from.
    eng::Vec2 getOrigin() const { return eng::Vec2(float(mOriginX), float(mOriginY)); }

    EffectTalkNode() = default;

private:
    void makeEffect();
    void execEffect(int effect, const EffectParams::Map& keys);
    void execEffect(int effect) { execEffect(effect, {}); }
    void startParticle(int effect, const EffectParams::Map& keys);
    void stopParticle(int effect);
    void showImage(const EffectParams::Map& keys);
    void hideImage();
    void shakeImage(const EffectParams::Map& keys);
    // Marks the current row as waiting and gives the call that ends the wait. A call left over from an
    // abandoned group or row does nothing.
    eng::FiniteTimeAction* waitEnd();
    eng::Vec2 pointOf(const std::string& text) const;

    BaseCharacterTalkNode* mMyNode = nullptr;
    BaseCharacterTalkNode* mOtherNode = nullptr;
    bool mRunning = false;
    bool mWaiting = false;
    eng::ParticleSystem* mLightParticle = nullptr;
    eng::ParticleSystem* mSaltParticle = nullptr;
    size_t mRowIndex = 0;
    std::vector<CharaActionTalk> mRows;
    int mFlags = 0;
    int mOriginX = 0;
    int mOriginY = kOriginY;
    eng::Sprite* mPicture = nullptr;
    unsigned mWaitId = 0;  // which row's timed part may end the wait
};
