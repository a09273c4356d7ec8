// A character on the area map: idle pictures, waits, walks, the player's jump and the animation states.
#include "area/AreaCharacterNode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "area/AreaCharacterPicture.h"
#include "area/AreaMediator.h"
#include "area/AreaParam.h"
#include "area/UiClearance.h"
#include "display/MaskManager.h"
#include "display/NodeUtil.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "random/RandomUtil.h"

namespace area {

namespace {

// Where a walk target is checked: the target itself and eight points 80 units around it.
constexpr std::array<eng::Vec2, 9> kCheckOffsets = {
    eng::Vec2(0, 0),   eng::Vec2(0, 80),    eng::Vec2(80, 80), eng::Vec2(80, 0),   eng::Vec2(80, -80),
    eng::Vec2(0, -80), eng::Vec2(-80, -80), eng::Vec2(-80, 0), eng::Vec2(-80, 80),
};

// A walk is checked against the fixed interface at every this many screen units of its way.
constexpr float kWayCheckStep = 40.0f;

// One signed offset: the first draw's remainder below the radius, negated when the second is odd.
float drawOffset() {
    // Draws of 725 and 3 give a size of 125 and an odd sign, so -125. The size runs from 0 to 299.
    const uint32_t size = RandomUtil::mt() % uint32_t(AreaCharacterNode::kWalkRadius);
    const bool negative = RandomUtil::mt() % 2 == 1;
    return negative ? -float(size) : float(size);
}

}  // namespace

AreaCharacterNode* AreaCharacterNode::create(AreaParam* param, int charaId, bool canWalk) {
    return eng::createAutoreleased<AreaCharacterNode>(param, charaId, canWalk);
}

bool AreaCharacterNode::init(AreaParam* param, int charaId, bool canWalk) {
    if (!eng::Node::init()) return false;
    mParam = param;
    mCharaId = charaId;
    mCanWalk = canWalk;

    mBodyNode = eng::Node::create();
    addChild(mBodyNode);
    mPicture1 = AreaCharacterPicture::createIdle(AreaCharacterPicture::idlePath(charaId, 1));
    mPicture2 = AreaCharacterPicture::createIdle(AreaCharacterPicture::idlePath(charaId, 2));
    // One idle picture is visible at a time; containsPoint and getScreenBounds rely on this when
    // they take the second whenever the first is hidden.
    mPicture2->setVisible(false);
    mBodyNode->addChild(mPicture1);
    mBodyNode->addChild(mPicture2);
    // The art faces right; a wanderer starts facing either way.
    if (mCanWalk && charaId != mParam->mainCharaId && RandomUtil::mt() % 2 == 0) setMirrored(true);

    mAnimeNode = eng::Node::create();
    addChild(mAnimeNode);
    mMark = eng::Sprite::create(kMarkFile);
    mMark->setPosition(50, 50);
    mMark->setVisible(false);
    addChild(mMark);

    setScale(kScale);
    // Opacity has to cascade through both levels for the fades of a jump, which run on this node,
    // to reach the pictures.
    setCascadeOpacityEnabled(true);
    mBodyNode->setCascadeOpacityEnabled(true);
    mAnimeNode->setCascadeOpacityEnabled(true);
    makeWait();
    return true;
}

void AreaCharacterNode::makeWait() {
    // A draw of 1000 leaves 100 and gives a wait of 400 steps.
    mWaitCount = int(RandomUtil::mt() % uint32_t(kWaitRange)) + kWaitMin;
}

// While the cooldown lasts, a call only counts it down and draws no random number. After a win the
// state stays at "requested", where update() does nothing more than count frames, until
// toAnimeAction or cancelAnimeAction moves it on.
bool AreaCharacterNode::lotteryAction() {
    if (mAnimeCooldown > 0) {
        --mAnimeCooldown;
        return false;
    }
    if (RandomUtil::mt() % 6 != 0) return false;
    mState = ANIME_REQUESTED;
    return true;
}

void AreaCharacterNode::update() {
    bool idleAnimation = false;
    switch (mState) {
        case IDLE:
            // A stopped character keeps its wait count and its current picture, and goes on from
            // there when released.
            if (mMoveStop) break;
            idleAnimation = true;
            // The count is renewed only by makeWait. When the draw fails and no walk starts, it
            // stays at zero or below, so the next step tries again at once.
            --mWaitCount;
            // Character 1 is the player's own sushi: it never wanders nor plays map animations.
            if (mWaitCount <= 0 && mCharaId != 1 && !lotteryAction() && mCanWalk) {
                // Up to three targets are tried in one step; the first that is accepted sets
                // WALKING and ends the loop.
                for (int attempt = 0; attempt < 3 && mState == IDLE; ++attempt) prepareWalk();
            }
            break;
        case JUMPING:
            // The jump sequence does not set the state itself; its end is noticed here, when no
            // action with its tag is left.
            if (getNumberOfRunningActionsByTag(kJumpActionTag) == 0) mState = IDLE;
            break;
        case WALKING:
            if (mMoveStop) break;
            idleAnimation = true;
            stepWalk();
            break;
        default:
            break;
    }
    ++mFrameCount;
    if (idleAnimation) {
        // Counts 60 to 119 show the second picture, 120 to 179 the first again. The counter also
        // runs in the other states, so the pictures may change as soon as idling resumes.
        const bool first = (mFrameCount / kIdleFrameSteps) % 2 == 0;
        mPicture1->setVisible(first);
        mPicture2->setVisible(!first);
    }
}

void AreaCharacterNode::stepWalk() {
    const eng::Vec2 toTarget = mTargetPosition - getPosition();
    const float distance = toTarget.length();
    // Already at the target: leaving here also avoids the division by zero below.
    if (distance <= 0.0f) {
        setPosition(mTargetPosition);
        makeWait();
        mState = IDLE;
        return;
    }
    const eng::Vec2 step = toTarget * (kWalkSpeed / distance);
    const eng::Vec2 next = getPosition() + step;
    const eng::Vec2 left = mTargetPosition - next;
    // The product turns zero or negative once the step reaches or passes the target. With 1.0
    // point to go and a step of 1.3, the rest is -0.3 and the product -0.39, so the character is
    // put exactly on the target instead of swinging around it.
    if (left.x * step.x + left.y * step.y <= 0.0f) {
        setPosition(mTargetPosition);
        makeWait();
        mState = IDLE;
        return;
    }
    setPosition(next);
}

void AreaCharacterNode::prepareWalk() {
    // The draw order (x size, x sign, y size, y sign) is part of what a seeded run reproduces.
    const float dx = drawOffset();
    // Kept as a statement of its own: as two arguments of one call, the order of the draws would
    // not be fixed by the language.
    const float dy = drawOffset();
    const eng::Vec2 target = getPosition() + eng::Vec2(dx, dy);
    const double fromHomeX = double(target.x) - double(mHomePosition.x);
    const double fromHomeY = double(target.y) - double(mHomePosition.y);
    // The offset starts at the current position, but the limit is measured from home. Standing 200
    // to the right of home, an offset of +150 across would end 350 away and is refused, while -150
    // ends 50 away. A refusal leaves the state IDLE, so update() can try again.
    if (std::sqrt(fromHomeX * fromHomeX + fromHomeY * fromHomeY) > double(kWalkRadius)) return;
    if (!isWalkTargetFree(target)) return;
    walk(target);
}

bool AreaCharacterNode::isWalkTargetFree(const eng::Vec2& target) const {
    return isStandPointFree(target) && isWayClearOfUi(target);
}

bool AreaCharacterNode::isStandPointFree(const eng::Vec2& target) const {
    AreaMediator* mediator = mParam->mediator;
    if (mediator->isUiCovering(boundsAt(target))) return false;
    for (const eng::Vec2& offset : kCheckOffsets)
        if (!mediator->isEnablePosition(target + offset)) return false;
    // The map test above takes field coordinates, the two tests below take screen points. The
    // 80-unit ring therefore differs: on a field scaled to 0.8, 80 screen units span 100 field
    // units.
    const eng::Vec2 onScreen = mParam->fieldLayer->convertToWorldSpace(target);
    for (const eng::Vec2& offset : kCheckOffsets) {
        const eng::Vec2 point = onScreen + offset;
        if (mediator->isStagePosition(point) || mediator->isCharacterPosition(point, mCharaId)) return false;
    }
    return true;
}

eng::Rect AreaCharacterNode::boundsAt(const eng::Vec2& position) const {
    const eng::Node* field = mParam->fieldLayer;
    const eng::Rect here = getScreenBounds();
    // Converting both positions lets the shift follow the current scroll and zoom. The character's
    // own position must be in field-layer coordinates for this to hold.
    const eng::Vec2 shift = field->convertToWorldSpace(position) - field->convertToWorldSpace(getPosition());
    return eng::Rect(here.origin + shift, here.size);
}

bool AreaCharacterNode::isWayClearOfUi(const eng::Vec2& target) const {
    const eng::Node* field = mParam->fieldLayer;
    const eng::Vec2 way = field->convertToWorldSpace(target) - field->convertToWorldSpace(getPosition());
    const eng::Rect here = getScreenBounds();
    const int checks = std::max(1, int(std::ceil(way.length() / kWayCheckStep)));
    // Only points between the ends are tested, as isStandPointFree covers the target. A way of 100
    // units gives 3 parts and tests at one and two thirds; a way of 40 or less has no test in
    // between.
    for (int k = 1; k < checks; ++k) {
        const eng::Vec2 shift = way * (float(k) / float(checks));
        if (mParam->mediator->isUiCovering(eng::Rect(here.origin + shift, here.size))) return false;
    }
    return true;
}

void AreaCharacterNode::standClearOfUi() {
    const std::vector<eng::Rect> covered = mParam->mediator->getUiCoveredRects();
    if (!UiClearance::overlapsAny(getScreenBounds(), covered)) return;
    // Wholly on the screen or wholly off it: never cut by its edge.
    const eng::Director* director = eng::Director::getInstance();
    const eng::Rect screen(director->getVisibleOrigin(), director->getVisibleSize());
    // The search goes around home, not around the current position, and the first point that
    // passes wins. Home itself is not changed, so later walks are still limited from the old
    // place.
    for (const eng::Vec2& offset : UiClearance::movesNearestFirst(kWalkRadius)) {
        const eng::Vec2 point = mHomePosition + offset;
        const eng::Rect bounds = boundsAt(point);
        const eng::Rect shown = screen.intersection(bounds);
        // A rectangle 100 wide with 30 on the screen is skipped, since the visible part is neither
        // the whole nor empty.
        if (!(shown == bounds) && shown.size.width > 0) continue;
        if (UiClearance::overlapsAny(bounds, covered) || !isStandPointFree(point)) continue;
        setPosition(point);
        return;
    }
}

// Takes the target as it is; the checks are made in prepareWalk. A target straight above or below
// makes the character face right.
void AreaCharacterNode::walk(const eng::Vec2& target) {
    mTargetPosition = target;
    setMirrored(getPositionX() > target.x);
    mState = WALKING;
}

void AreaCharacterNode::setMirrored(bool mirrored) {
    mPicture1->setFlippedX(mirrored);
    mPicture2->setFlippedX(mirrored);
}

void AreaCharacterNode::jump(const eng::Vec2& target, std::function<void()> callback) {
    // A jump cut short by a new one gives its mask back; its callback is dropped with it.
    if (getNumberOfRunningActionsByTag(kJumpActionTag) > 0) {
        // The stopped sequence never reaches its last call, so the mask it showed must be hidden
        // here to keep each show paired with one hide.
        stopAllActionsByTag(kJumpActionTag);
        MaskManager::getInstance()->hideSkeltonMask();
    }
    mTargetPosition = target;
    // The factor is half of the height lost between the scales 1.1 and 0.85, so a picture centred
    // on the node keeps its lower edge in place while it squashes. A height of 150 gives 18.75,
    // cut to 18.
    const float squash = float(int(mPicture1->getContentSize().height * 0.125f));
    const eng::Vec2 from = getPosition();
    // The character crouches, rises 100 points while fading out, is placed above the target while
    // invisible, then drops in, squashes and straightens up. The times add up to the 1.36 seconds.
    auto* sequence = eng::Sequence::create({
        eng::Spawn::create({eng::ScaleTo::create(0.2f, kScale, 0.85f),
                            eng::MoveTo::create(0.2f, eng::Vec2(from.x, from.y - squash))}),
        eng::Spawn::create({eng::ScaleTo::create(0.08f, kScale), eng::FadeOut::create(0.08f),
                            eng::MoveTo::create(0.08f, from + eng::Vec2(0, 100))}),
        eng::DelayTime::create(0.3f),
        eng::Place::create(target + eng::Vec2(0, 100)),
        eng::Spawn::create({eng::FadeIn::create(0.08f), eng::MoveTo::create(0.08f, target)}),
        eng::Spawn::create({eng::ScaleTo::create(0.2f, kScale, 0.85f),
                            eng::MoveTo::create(0.2f, eng::Vec2(target.x, target.y - squash))}),
        eng::Spawn::create({eng::ScaleTo::create(0.2f, kScale), eng::MoveTo::create(0.2f, target)}),
        eng::DelayTime::create(0.3f),
        eng::CallFunc::create([callback = std::move(callback)] {
            // The mask is hidden first, so touches are no longer held back by this jump when the
            // callback runs. An empty callback is allowed.
            MaskManager::getInstance()->hideSkeltonMask();
            if (callback) callback();
        }),
    });
    // Both update() and a later jump() find the running hop by this tag.
    sequence->setTag(kJumpActionTag);
    runAction(sequence);
    MaskManager::getInstance()->showSkeltonMask();
    mState = JUMPING;
}

bool AreaCharacterNode::containsPoint(const eng::Vec2& screenPoint) const {
    // The picture's box is in body-node coordinates. They match this node's because the body node
    // is added without an offset or scale; moving it would shift the tap area.
    const eng::Vec2 local = convertToNodeSpace(screenPoint);
    const eng::Sprite* shown = mPicture1->isVisible() ? mPicture1 : mPicture2;
    return shown->getBoundingBox().containsPoint(local);
}

eng::Rect AreaCharacterNode::getScreenBounds() const {
    const eng::Sprite* shown = mPicture1->isVisible() ? mPicture1 : mPicture2;
    return NodeUtil::unionOf(NodeUtil::worldBounds(shown), NodeUtil::worldBounds(mMark));
}

void AreaCharacterNode::setAttention(bool attention) {
    mMark->setVisible(attention);
}

void AreaCharacterNode::toAnimeAction() {
    if (mState != ANIME_REQUESTED) return;
    // The animation node is a sibling of the body, so it stays visible while the idle pictures
    // hide.
    mBodyNode->setVisible(false);
    mState = ANIME_PLAYING;
}

void AreaCharacterNode::cancelAnimeAction() {
    // Neither the wait nor the cooldown is renewed, so an idle character whose wait has run out
    // may draw again on the next step.
    if (mState == ANIME_REQUESTED) mState = IDLE;
}

void AreaCharacterNode::endAnimeAction() {
    // The check keeps a stray call from breaking off a walk or a jump.
    if (mState != ANIME_PLAYING) return;
    mBodyNode->setVisible(true);
    mAnimeCooldown = kAnimeCooldown;
    makeWait();
    mState = IDLE;
}

}  // namespace area
