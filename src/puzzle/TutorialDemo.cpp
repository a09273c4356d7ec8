// The pieces of the guides' demonstrations.
#include "puzzle/TutorialDemo.h"

#include <cstdio>

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/base/Error.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "puzzle/Character.h"
#include "puzzle/FieldObjectPicture.h"
#include "puzzle/GameCalculator.h"

namespace tutorial_demo {

namespace {

// Supplies the sprites and actions from which the guides put their demonstrations together. A
// caller loads the sheets, makes a Board, puts squares on it, adds a Piece to the board's node and
// passes a list of steps to loop. Piece and squares then share one coordinate space, so Board::at
// serves for both. The action helpers only build actions; nothing moves until a node runs them.
constexpr float kIdleFrameSeconds = 0.6f;

eng::SpriteFrame* frameNamed(const std::string& name) {
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    // A frame missing from the cache, for instance because loadSheets has not run, stops here with
    // its name instead of reaching Sprite as a null pointer.
    if (!frame) throw eng::EngineError("no sprite frame named " + name + " for the puzzle guide");
    return frame;
}

eng::Sprite* animated(eng::SpriteFrame* first, eng::SpriteFrame* second) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(first);
    auto* animation = eng::Animation::create({first, second}, kIdleFrameSeconds);
    // Two frames of 0.6 s each make a cycle of 1.2 s.
    sprite->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
    return sprite;
}

}  // namespace

void loadSheets() {
    auto* cache = eng::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile(field_object::kSheet);
    cache->addSpriteFramesWithFile(Character::kFrontSheet);
}

eng::Sprite* fieldObject(const std::string& frame) {
    return eng::Sprite::createWithSpriteFrame(frameNamed(frame));
}

eng::Sprite* animatedFieldObject(const std::string& baseName) {
    return animated(frameNamed(baseName + "_01.png"), frameNamed(baseName + "_02.png"));
}

Piece::Piece(eng::Node* parent) {
    mNode = eng::Node::create();
    // Order 10 draws the piece above the squares, whose order is at most the board's row count;
    // this holds for boards of fewer than ten rows.
    parent->addChild(mNode, 10);
    mFront = animated(frameNamed(Character::kFrontFrame1), frameNamed(Character::kFrontFrame2));
    mNode->addChild(mFront);
    // The index is both the number in the file name and the eDIRECTION value that face compares
    // with, so the two numberings must agree.
    for (int d = 0; d < 4; ++d) {
        char path[96];
        std::snprintf(path, sizeof path, Character::kDirectionPicture, d);
        mDirections[size_t(d)] = eng::Sprite::create(path);
        mDirections[size_t(d)]->setVisible(false);
        mNode->addChild(mDirections[size_t(d)]);
    }
}

eng::FiniteTimeAction* Piece::face(GameDefine::eDIRECTION direction) const {
    // The sprite pointers are copied into the lambda instead of capturing `this`, because a Piece
    // is often a local that is gone long before the action runs.
    return call([front = mFront, pictures = mDirections, direction] {
        front->setVisible(false);
        for (int d = 0; d < 4; ++d) pictures[size_t(d)]->setVisible(d == int(direction));
    });
}

eng::FiniteTimeAction* Piece::faceFront() const {
    return call([front = mFront, pictures = mDirections] {
        front->setVisible(true);
        for (eng::Sprite* picture : pictures) picture->setVisible(false);
    });
}

Board::Board(eng::Node* parent, int cols, int rows, float cell, const eng::Vec2& center)
    : mCols(cols), mRows(rows), mCell(cell) {
    mNode = eng::Node::create();
    parent->addChild(mNode);
    // Lower-left corner from the centre: 5 by 1 cells of 70 around (275, 255) give (100, 220).
    mOrigin = center - eng::Vec2(cols * cell / 2, rows * cell / 2);
    // A pale floor under the cells, so the little board reads as one.
    auto* floor = eng::LayerColor::create(eng::Color4B(214, 236, 244, 255), cols * cell, rows * cell);
    floor->setPosition(mOrigin);
    mNode->addChild(floor, -1);
}

// The half cell leads from a cell's corner to its middle: with cells of 70, column 0 lies 35 and
// column 4 lies 315 right of the origin.
eng::Vec2 Board::at(float col, float row) const {
    return mOrigin + eng::Vec2((col + 0.5f) * mCell, (row + 0.5f) * mCell);
}

eng::Sprite* Board::put(const std::string& frame, int col, int row) {
    eng::Sprite* sprite = fieldObject(frame);
    sprite->setPosition(at(float(col), float(row)));
    sprite->setScale(mCell / GameCalculator::kCellWidth);
    // Row 0 is the lowest and gets the highest order, so a tall picture overlaps the row above it
    // and not the other way round.
    mNode->addChild(sprite, mRows - row);
    return sprite;
}

eng::Sprite* Board::putAnimated(const std::string& baseName, int col, int row) {
    eng::Sprite* sprite = animatedFieldObject(baseName);
    sprite->setPosition(at(float(col), float(row)));
    sprite->setScale(mCell / GameCalculator::kCellWidth);
    mNode->addChild(sprite, mRows - row);
    return sprite;
}

eng::FiniteTimeAction* slideTo(const eng::Vec2& target, float cells) {
    // The time grows with the distance, so speed is constant: 4 cells take 0.48 s. The caller must
    // pass a cell count that matches the target.
    return eng::MoveTo::create(kCellSlide * cells, target);
}

eng::FiniteTimeAction* bump(GameDefine::eDIRECTION direction) {
    eng::Vec2 offset;
    switch (direction) {
        case GameDefine::UP:
            offset = eng::Vec2(0, 10);
            break;
        case GameDefine::DOWN:
            offset = eng::Vec2(0, -10);
            break;
        case GameDefine::RIGHT:
            offset = eng::Vec2(20, 0);
            break;
        default:
            offset = eng::Vec2(-20, 0);
            break;
    }
    // Out and back by the same offset in 0.2 s altogether, so the node ends where it began and the
    // next slide starts from the cell's centre.
    return eng::Sequence::create(eng::MoveBy::create(0.1f, offset), eng::MoveBy::create(0.1f, -offset));
}

eng::FiniteTimeAction* call(std::function<void()> function) {
    return eng::CallFunc::create(std::move(function));
}

void loop(eng::Node* node, const std::vector<eng::FiniteTimeAction*>& steps) {
    // The sequence restarts from whatever state the node is in, so steps that move it with an
    // absolute slide should end by placing it back at the start.
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(steps)));
}

}  // namespace tutorial_demo
