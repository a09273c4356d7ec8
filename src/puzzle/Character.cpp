// The piece's pictures, its animations and its slide.
#include "puzzle/Character.h"

#include <cstdio>

#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/base/Error.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "puzzle/GameCalculator.h"

namespace {

// Runs the piece as a small state machine on a mover node that holds one front picture and four
// direction pictures. The start methods set a slide target or run a tagged action, then set the
// state. update() advances a slide by one step of arithmetic, or waits until no tagged action is
// left, and then returns the piece to STOP. mNowSquare is set from outside and decides the slide
// speed and whether the end of a slide bumps. The cell and the view direction are not stored: they
// are read back from the node's position and from which picture is visible.
constexpr float kIdleFrameSeconds = 0.6f;

// Throws when the frame is missing, so no null frame reaches a sprite or an animation. The front
// sheet must be loaded first, which the constructor does before its first call.
eng::SpriteFrame* frontFrame(const char* name) {
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame)
        throw eng::EngineError(std::string("no sprite frame named ") + name + " (sheet " +
                               Character::kFrontSheet + ")");
    return frame;
}

// How a bump at the end of a move leans: the offset towards the blockage and the squash.
struct Bump {
    eng::Vec2 offset;
    float scaleX, scaleY;
};

// The squash lies along the axis of travel: height for UP and DOWN, width for LEFT and RIGHT. A
// value that is no direction gives no offset and full size.
Bump moveendBump(GameDefine::eDIRECTION direction) {
    switch (direction) {
        case GameDefine::UP:
            return {eng::Vec2(0, 20), 1.0f, 0.9f};
        case GameDefine::DOWN:
            return {eng::Vec2(0, -20), 1.0f, 0.9f};
        case GameDefine::RIGHT:
            return {eng::Vec2(40, 0), 0.9f, 1.0f};
        case GameDefine::LEFT:
            return {eng::Vec2(-40, 0), 0.9f, 1.0f};
        default:
            return {eng::Vec2(0, 0), 1.0f, 1.0f};
    }
}

// The board's y axis points up, so UP is +1.
eng::Vec2 unitOf(GameDefine::eDIRECTION direction) {
    switch (direction) {
        case GameDefine::UP:
            return eng::Vec2(0, 1);
        case GameDefine::DOWN:
            return eng::Vec2(0, -1);
        case GameDefine::RIGHT:
            return eng::Vec2(1, 0);
        case GameDefine::LEFT:
            return eng::Vec2(-1, 0);
        default:
            return eng::Vec2(0, 0);
    }
}

// isActionRunning() counts this tag alone. An action started without it would let update() put the
// piece back to STOP while the action still plays.
eng::Action* tagged(eng::Action* action) {
    action->setTag(Character::kActionTag);
    return action;
}

}  // namespace

// mNode owns the tree and stays where its owner puts it, while mPieceNode carries the pictures
// across the board. The plain pointers stay valid because mNode keeps their nodes alive.
Character::Character(int index) : mNode(eng::Node::create()) {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kFrontSheet);
    mPieceNode = eng::Node::create();
    mPieceNode->setPosition(GameCalculator::indexToPosition(index));
    mNode->addChild(mPieceNode);

    mFrontSprite = eng::Sprite::createWithSpriteFrame(frontFrame(kFrontFrame1));
    mPieceNode->addChild(mFrontSprite);
    for (int d = 0; d < 4; ++d) {
        char path[96];
        std::snprintf(path, sizeof path, kDirectionPicture, d);
        // The list index is the direction's number, so picture 0 is UP and 3 is LEFT. The setters
        // and getViewDirection() rely on this.
        mDirectionSpriteList[size_t(d)] = eng::Sprite::create(path);
        mDirectionSpriteList[size_t(d)]->setVisible(false);
        mPieceNode->addChild(mDirectionSpriteList[size_t(d)]);
    }
    mState = STOP;
}

Character::~Character() {
    // The node may still be shown by a parent for a moment; stop what would call back into it.
    mPieceNode->stopAllActions();
    mNode->removeFromParent();
}

int Character::getNowIndex() const {
    return GameCalculator::positionToIndex(mPieceNode->getPosition());
}

// Moves the piece at once but leaves the state and mMoveTarget alone: in MOVE, the next update()
// would slide on from here to the old target.
void Character::setCharacterIndex(int index) {
    mPieceNode->setPosition(GameCalculator::indexToPosition(index));
}

// A value outside 0 to 3 matches no picture, and since the front view is hidden too, nothing would
// be shown.
void Character::setCharacterViewDirection(GameDefine::eDIRECTION direction) {
    mFrontSprite->setVisible(false);
    for (int d = 0; d < 4; ++d) mDirectionSpriteList[size_t(d)]->setVisible(d == int(direction));
}

void Character::setCharacterViewNormal() {
    mFrontSprite->setVisible(true);
    for (eng::Sprite* sprite : mDirectionSpriteList) sprite->setVisible(false);
}

GameDefine::eDIRECTION Character::getViewDirection() const {
    for (int d = 0; d < 4; ++d)
        if (mDirectionSpriteList[size_t(d)]->isVisible()) return GameDefine::eDIRECTION(d);
    return GameDefine::NONE;
}

// Vertical wins over horizontal: a point 10 to the right and 1 above gives UP. The piece's own
// position falls through to LEFT, so callers treat that case separately if it matters.
GameDefine::eDIRECTION Character::getDirection(const eng::Vec2& point) const {
    const eng::Vec2 here = mPieceNode->getPosition();
    if (point.y > here.y) return GameDefine::UP;
    if (point.y < here.y) return GameDefine::DOWN;
    if (point.x > here.x) return GameDefine::RIGHT;
    return GameDefine::LEFT;
}

// Resting is tied to the front view. The start methods write mState directly because they choose
// their own picture.
void Character::changeState(eSTATE state) {
    if (state == STOP) setCharacterViewNormal();
    mState = state;
}

void Character::startFirstAction() {
    const eng::Vec2 here = mPieceNode->getPosition();
    auto hop = [&](float lean) {
        // The three parts run together for 0.3 s. The sideways moves cancel out and the rotation
        // ends at 0, so the piece finishes upright where it began.
        return eng::Spawn::create(
            eng::JumpTo::create(0.3f, here, 60.0f, 1),
            eng::Sequence::create(eng::MoveBy::create(0.15f, eng::Vec2(-lean, 0)),
                                  eng::MoveBy::create(0.15f, eng::Vec2(lean, 0))),
            eng::Sequence::create(eng::RotateTo::create(0.15f, -lean), eng::RotateTo::create(0.15f, 0.0f)));
    };
    // Two hops in place, leaning left then right.
    mPieceNode->runAction(tagged(eng::Sequence::create(hop(15.0f), hop(-15.0f))));
    mState = START;
}

// Starts no action: processMove() does the travel, so the speed can follow a change of mNowSquare
// on the way.
void Character::startMove(const eng::Vec2& target) {
    setCharacterViewDirection(getDirection(target));
    mMoveTarget = target;
    mState = MOVE;
}

// Ground suppresses the bump only after a slide; with isSlide false it plays there too. The lean
// takes 0.1 s and the return another 0.1 s, back to `here` at full size. Until then getNowIndex()
// reads the leaned position.
void Character::startMoveend(GameDefine::eDIRECTION direction, bool isSlide) {
    if (mNowSquare == StageSquare::GROUND && isSlide) {
        changeState(STOP);  // ground holds the piece: it just comes to rest
        return;
    }
    setCharacterViewDirection(direction);
    const eng::Vec2 here = mPieceNode->getPosition();
    const Bump bump = moveendBump(direction);
    mPieceNode->runAction(
        tagged(eng::Sequence::create(eng::Spawn::create(eng::MoveTo::create(0.1f, here + bump.offset),
                                                        eng::ScaleTo::create(0.1f, bump.scaleX, bump.scaleY)),
                                     eng::Spawn::create(eng::JumpTo::create(0.1f, here, 10.0f, 1),
                                                        eng::ScaleTo::create(0.1f, 1.0f, 1.0f)))));
    mState = MOVEEND;
}

// A gentler bump than startMoveend(), 30 units and a 5 % squash, and the kind of square makes no
// difference to it.
void Character::startMoveout(GameDefine::eDIRECTION direction) {
    setCharacterViewDirection(direction);
    const eng::Vec2 here = mPieceNode->getPosition();
    const bool vertical = direction == GameDefine::UP || direction == GameDefine::DOWN;
    mPieceNode->runAction(tagged(eng::Sequence::create(
        eng::Spawn::create(
            eng::MoveTo::create(0.1f, here + unitOf(direction) * 30.0f),
            vertical ? eng::ScaleTo::create(0.1f, 1.0f, 0.95f) : eng::ScaleTo::create(0.1f, 0.95f, 1.0f)),
        eng::Spawn::create(eng::MoveTo::create(0.1f, here), eng::ScaleTo::create(0.1f, 1.0f, 1.0f)))));
    mState = MOVEOUT;
}

void Character::startJump(const eng::Vec2& target) {
    mJumpStart = mPieceNode->getPosition();
    // A flight of 0.6 s and then a small bounce of 0.3 s on the landing point, so the JUMP state
    // lasts about 0.9 s.
    mPieceNode->runAction(tagged(eng::Sequence::create(eng::JumpTo::create(0.6f, target, 80.0f, 1),
                                                       eng::JumpTo::create(0.3f, target, 5.0f, 1))));
    // A jump that lands where it started shows the front view, because getDirection() would answer
    // LEFT for the piece's own position.
    if (target == mJumpStart) {
        setCharacterViewNormal();
    } else {
        setCharacterViewDirection(getDirection(target));
    }
    mState = JUMP;
}

void Character::update() {
    switch (mState) {
        case START:
            processStart();
            break;
        case MOVE:
            processMove();
            break;
        case MOVEEND:
        case MOVEOUT:
        case JUMP:
            if (!isActionRunning()) changeState(STOP);
            break;
        case STOP:
        case GOAL:
            break;
    }
}

void Character::processStart() {
    if (isActionRunning()) return;
    auto* animation =
        eng::Animation::create({frontFrame(kFrontFrame1), frontFrame(kFrontFrame2)}, kIdleFrameSeconds);
    auto* idle = eng::RepeatForever::create(eng::Animate::create(animation));
    idle->setTag(kIdleTag);
    // The idle loop never ends, so it runs on the front sprite under its own tag. Under kActionTag
    // on the piece node it would keep isActionRunning() true for good.
    mFrontSprite->runAction(idle);
    changeState(STOP);
}

void Character::processMove() {
    const float speed = mNowSquare == StageSquare::GROUND ? kGroundSpeed : kSlipSpeed;
    const eng::Vec2 here = mPieceNode->getPosition();
    const eng::Vec2 toTarget = mMoveTarget - here;
    const float distance = toTarget.length();
    // A target already reached would divide by zero. The zero step used instead makes the product
    // below 0, which counts as an arrival.
    const eng::Vec2 step = distance > 0 ? toTarget * (speed / distance) : eng::Vec2(0, 0);
    const eng::Vec2 next = here + step;
    const eng::Vec2 rest = mMoveTarget - next;
    // The product turns negative once the target lies behind the piece. With speed 12 and 30 units
    // to go, the rest is 18 and the product 216, so it travels on; with 10 to go, the rest is -2
    // and the product -24, so it lands.
    if (step.x * rest.x + step.y * rest.y <= 0) {
        // The step reached or passed the centre: land exactly on it.
        mPieceNode->setPosition(mMoveTarget);
        changeState(STOP);
        return;
    }
    mPieceNode->setPosition(next);
}

bool Character::isActionRunning() const {
    return mPieceNode->getNumberOfRunningActionsByTag(kActionTag) > 0;
}
