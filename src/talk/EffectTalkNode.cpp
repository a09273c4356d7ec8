// Playing effect rows: particles, the free picture and the layer's draw order.
#include "talk/EffectTalkNode.h"

#include <stdexcept>

#include "display/Util.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "talk/BaseCharacterTalkNode.h"
#include "talk/TalkText.h"
#include "text/StringUtil.h"

namespace {

// Plays the rows of an effect group one by one on a node that holds a picture and the light and
// salt particles. startEffect performs the first row, and each update() goes on to the next unless
// a timed part is still being waited for. Such a part ends with the action from waitEnd(), which
// is tied to its row through mWaitId. checkSpec throws on a bad row, and the playing code looks up
// its required keys with at(), so it expects rows that pass that check. mFlags records what is
// switched on, for setWhite, setDark and clean to act on.
constexpr float kParticleWait = 0.5f;
constexpr float kLightScale = 1.5f;
constexpr float kHideDuration = 0.25f;
constexpr float kHideDrop = 100.0f;
// Seven moves of this length make a shake of 0.6 seconds.
constexpr float kShakeStep = 0.6f / 7;
constexpr float kShakeReach = 20.0f;
const eng::Color3B kDark(180, 180, 180);

// The result points into the map, so it is valid only as long as the map is.
const std::string* find(const EffectParams::Map& keys, const std::string& key) {
    auto it = keys.find(key);
    return it == keys.end() ? nullptr : &it->second;
}

const std::string& require(const EffectParams::Map& keys, const std::string& key, const std::string& why) {
    const std::string* value = find(keys, key);
    // The reason finishes the sentence, as in: no "x" key, which position_type POS needs.
    if (!value) throw std::invalid_argument("no \"" + key + "\" key, which " + why);
    return *value;
}

void checkParticlePlace(const EffectParams::Map& keys) {
    const std::string& type = require(keys, "position_type", "says where the particles start");
    if (type == "MY" || type == "OTHER") return;
    if (type != "POS")
        throw std::invalid_argument("position_type \"" + type + "\" is none of MY, OTHER and POS");
    // Called for the exception it throws on a bad number; the value itself is read again when the
    // row plays.
    TalkText::readInt(require(keys, "x", "position_type POS needs"));
    TalkText::readInt(require(keys, "y", "position_type POS needs"));
}

void checkImageShow(const EffectParams::Map& keys) {
    const std::string& image = require(keys, "image", "names the picture to show");
    if (!eng::FileUtils::getInstance()->isFileExist(image))
        throw std::invalid_argument("the picture \"" + image + "\" does not exist");
    for (const char* pointKey : {"position", "move"}) {
        if (const std::string* point = find(keys, pointKey)) {
            try {
                TalkText::readIntPair(*point);
            } catch (const std::invalid_argument& e) {
                // Puts the key in front, since the message of the pair reader alone would not tell
                // "position" from "move".
                throw std::invalid_argument(std::string(pointKey) + ": " + e.what());
            }
        }
    }
    if (const std::string* scale = find(keys, "scale")) TalkText::readDecimal(*scale);
    // A duration is demanded only when something takes time. Zero passes, a negative one does not.
    if (find(keys, "move") || find(keys, "fadein")) {
        const std::string& duration = require(keys, "duration", "\"move\" and \"fadein\" need");
        if (TalkText::readDecimal(duration) < 0)
            throw std::invalid_argument("duration \"" + duration + "\" is negative");
    }
}

}  // namespace

EffectTalkNode* EffectTalkNode::create(BaseCharacterTalkNode* myNode, BaseCharacterTalkNode* otherNode) {
    return eng::createAutoreleased<EffectTalkNode>(myNode, otherNode);
}

bool EffectTalkNode::init(BaseCharacterTalkNode* myNode, BaseCharacterTalkNode* otherNode) {
    if (!eng::Node::init()) return false;
    mMyNode = myNode;
    mOtherNode = otherNode;
    mOriginX = int(Util::getDisplayCenterPos().x);
    mOriginY = kOriginY;
    // Every picture-show row names its picture, so the sprite needs none until then.
    mPicture = eng::Sprite::create();
    mPicture->setVisible(false);
    addChild(mPicture);
    return true;
}

void EffectTalkNode::checkSpec(const std::string& text) {
    const EffectParams::Map keys = EffectParams::parse(text);
    const int effect = TalkText::readInt(require(keys, "effect", "says what the row does"));
    switch (effect) {
        case EFFECT_LIGHT_ON:
        case EFFECT_SALT_ON:
            checkParticlePlace(keys);
            return;
        case EFFECT_IMAGE_SHOW:
            checkImageShow(keys);
            return;
        case EFFECT_LIGHT_OFF:
        case EFFECT_FRONT:
        case EFFECT_BACK:
        case EFFECT_IMAGE_SHAKE:
        case EFFECT_SALT_OFF:
        case EFFECT_IMAGE_HIDE:
        case EFFECT_IMAGE_HIDE_NOW:
            return;
        default:
            throw std::invalid_argument("effect " + std::to_string(effect) + " is not an effect number");
    }
}

// The first row plays inside this call, not at the next update().
void EffectTalkNode::startEffect(const std::vector<CharaActionTalk>& rows) {
    mRowIndex = 0;
    mRows = rows;
    setWhite();
    // Set before makeEffect, which clears it again when the group is empty.
    mRunning = true;
    mWaiting = false;
    makeEffect();
}

void EffectTalkNode::update() {
    // A row without a timed part therefore lasts one frame step, and one with a timed part lasts
    // until its wait ends.
    if (!mRunning || mWaiting) return;
    ++mRowIndex;
    makeEffect();
}

void EffectTalkNode::stopGroup() {
    mRunning = false;
    mWaiting = false;
    // Makes callbacks still on their way outdated. The actions themselves keep running, but can no
    // longer touch mWaiting.
    ++mWaitId;
}

void EffectTalkNode::makeEffect() {
    if (mRowIndex >= mRows.size()) {
        mRunning = false;
        return;
    }
    const EffectParams::Map keys = EffectParams::parse(mRows[mRowIndex].talk_text);
    ++mWaitId;  // a new row: timed parts of earlier rows no longer end its wait
    execEffect(TalkText::readInt(keys.at("effect")), keys);
}

eng::FiniteTimeAction* EffectTalkNode::waitEnd() {
    // The wait begins when the action is built, so build it only for something that is run right
    // away.
    mWaiting = true;
    // Copied into the callback. If row 5 is waiting and the group is stopped, mWaitId becomes 6,
    // and the late callback carrying 5 leaves the wait of a newer row alone.
    const unsigned id = mWaitId;
    return eng::CallFunc::create([this, id] {
        if (id == mWaitId) mWaiting = false;
    });
}

eng::Vec2 EffectTalkNode::pointOf(const std::string& text) const {
    return TalkText::readIntPair(text) + getOrigin();
}

void EffectTalkNode::execEffect(int effect, const EffectParams::Map& keys) {
    switch (effect) {
        case EFFECT_LIGHT_ON:
        case EFFECT_SALT_ON:
            startParticle(effect, keys);
            break;
        case EFFECT_LIGHT_OFF:
        case EFFECT_SALT_OFF:
            stopParticle(effect);
            break;
        case EFFECT_FRONT:
            setLocalZOrder(kFrontZOrder);
            mFlags |= FLAG_FRONT;
            break;
        case EFFECT_BACK:
            setLocalZOrder(kBackZOrder);
            mFlags &= ~FLAG_FRONT;
            break;
        case EFFECT_IMAGE_SHAKE:
            shakeImage(keys);
            break;
        case EFFECT_IMAGE_SHOW:
            showImage(keys);
            break;
        case EFFECT_IMAGE_HIDE:
            hideImage();
            break;
        case EFFECT_IMAGE_HIDE_NOW:
            mPicture->setOpacity(255);
            mPicture->setVisible(false);
            mFlags &= ~FLAG_IMAGE;
            break;
        default:
            break;  // checked talks hold no other number
    }
}

void EffectTalkNode::startParticle(int effect, const EffectParams::Map& keys) {
    const bool light = effect == EFFECT_LIGHT_ON;
    // A reference to the member pointer, so the system created below is kept and used again by
    // later rows of the same kind.
    eng::ParticleSystem*& system = light ? mLightParticle : mSaltParticle;
    if (!system) {
        system = eng::ParticleSystem::create(light ? kLightFile : kSaltFile);
        system->setScale(light ? kLightScale : 1.0f);
        // Keeps the new system quiet until it has been placed; resetSystem below starts it.
        system->stopSystem();
        addChild(system);
    }
    const std::string& type = keys.at("position_type");
    if (type == "MY") {
        // Read once, so the particles do not follow a speaker that moves afterwards.
        system->setPosition(mMyNode->getPosition());
    } else if (type == "OTHER") {
        system->setPosition(mOtherNode->getPosition());
    } else {
        // x and y count from the origin: with mOriginX at 320, x:-100 lands at 220.
        system->setPosition(float(TalkText::readInt(keys.at("x")) + mOriginX),
                            float(TalkText::readInt(keys.at("y")) + mOriginY));
    }
    system->resetSystem();
    // Holds the group for half a second only; the particles are not stopped when that wait ends.
    runAction(eng::Sequence::create(eng::DelayTime::create(kParticleWait), waitEnd()));
    mFlags |= light ? FLAG_LIGHT : FLAG_SALT;
}

void EffectTalkNode::stopParticle(int effect) {
    const bool light = effect == EFFECT_LIGHT_OFF;
    // A system that was never started is still null; then only the flag is cleared.
    if (eng::ParticleSystem* system = light ? mLightParticle : mSaltParticle) system->stopSystem();
    mFlags &= ~(light ? FLAG_LIGHT : FLAG_SALT);
}

void EffectTalkNode::showImage(const EffectParams::Map& keys) {
    // What an abandoned group left running on the picture (a hide, a shake) must not undo this row.
    mPicture->stopAllActions();
    mPicture->setTexture(keys.at("image"));
    mPicture->setColor(eng::Color3B::WHITE);
    mPicture->setOpacity(255);
    // Without a "position" the picture sits at the node's own zero point, not at the origin that
    // pointOf adds.
    mPicture->setPosition(0, 0);
    if (const std::string* position = find(keys, "position")) mPicture->setPosition(pointOf(*position));
    mPicture->setScale(1.0f);
    if (const std::string* scale = find(keys, "scale")) mPicture->setScale(TalkText::readDecimal(*scale));
    const std::string* flip = find(keys, "flip");
    mPicture->setFlippedX(flip && *flip == "1");

    // A move and a fade-in share the one duration, so they end together.
    const std::string* duration = find(keys, "duration");
    const float seconds = duration ? TalkText::readDecimal(*duration) : 0.0f;
    if (const std::string* move = find(keys, "move")) {
        // With both "move" and "fadein" two callbacks carry the same id: the first ends the wait,
        // and the second changes nothing. With neither, the row does not wait.
        mPicture->runAction(eng::Sequence::create(eng::MoveTo::create(seconds, pointOf(*move)), waitEnd()));
    }
    if (find(keys, "fadein")) {
        // Overrides the 255 set above, so the fade starts from nothing.
        mPicture->setOpacity(0);
        mPicture->runAction(eng::Sequence::create(eng::FadeIn::create(seconds), waitEnd()));
    }
    mPicture->setVisible(true);
    mFlags |= FLAG_IMAGE;
}

void EffectTalkNode::hideImage() {
    eng::Sprite* picture = mPicture;
    // Measured from where the picture is now, so it sinks 100 units from any place a row has moved
    // it to.
    const eng::Vec2 below = picture->getPosition() + eng::Vec2(0, -kHideDrop);
    picture->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::FadeOut::create(kHideDuration), eng::MoveTo::create(kHideDuration, below)),
        eng::CallFunc::create([picture] {
            // Undoes the fade as the picture is hidden, so it is not left transparent.
            picture->setOpacity(255);
            picture->setVisible(false);
        }),
        waitEnd()));
    // Cleared at once and not after the fade, so setWhite and setDark already pass over a picture
    // on its way out.
    mFlags &= ~FLAG_IMAGE;
}

void EffectTalkNode::shakeImage(const EffectParams::Map& keys) {
    const std::string* targets = find(keys, "image_target");
    // Without a target list nothing shakes and no wait begins, so the next update() goes on.
    if (!targets) return;
    bool shakes = false;
    // Only the entry "1" stands for the picture: "2,1,1" shakes it once, "2" not at all.
    for (const std::string& target : StringUtil::split(*targets, ',')) shakes = shakes || target == "1";
    // There is one picture: naming it twice still shakes it once (two shakes at once would add up).
    if (!shakes) return;
    // The last of the seven moves returns to this point, so the shake leaves the picture where it
    // was.
    const eng::Vec2 p = mPicture->getPosition();
    const eng::Vec2 right = p + eng::Vec2(kShakeReach, 0), left = p + eng::Vec2(-kShakeReach, 0);
    std::vector<eng::FiniteTimeAction*> moves;
    for (const eng::Vec2& point : {right, left, right, left, right, left, p})
        moves.push_back(eng::MoveTo::create(kShakeStep, point));
    // Last in the sequence, so the group goes on after the final move.
    moves.push_back(waitEnd());
    mPicture->runAction(eng::Sequence::create(moves));
}

// Goes through execEffect so that each flag is cleared together with its effect; a second call
// then finds these flags clear and does nothing. The picture leaves with the timed hide, not at
// once.
void EffectTalkNode::clean() {
    if (mFlags & FLAG_LIGHT) execEffect(EFFECT_LIGHT_OFF);
    if (mFlags & FLAG_IMAGE) execEffect(EFFECT_IMAGE_HIDE);
    if (mFlags & FLAG_FRONT) execEffect(EFFECT_BACK);
}

void EffectTalkNode::setWhite() {
    // A picture that is not on show is left alone; showImage sets it to white when it next
    // appears.
    if (mFlags & FLAG_IMAGE) mPicture->setColor(eng::Color3B::WHITE);
}

void EffectTalkNode::setDark() {
    if (mFlags & FLAG_IMAGE) mPicture->setColor(kDark);
}
