// The walking obstacle's direction list, its four facing pictures and its movement.
#include "puzzle/Animal.h"

#include <cctype>
#include <charconv>

#include "engine/scene/Sprite.h"
#include "puzzle/FieldObjectPicture.h"
#include "text/StringUtil.h"

// Turns a comma-separated text into a list of directions and shows the one of four pictures that
// matches the current entry. init fills the list and builds the pictures before the first
// showDirection, which needs both; changeState then moves through the list. Walking is separate: a
// target is set, move raises the flag, and update steps until arrival.
bool Animal::parseDirections(const std::string& text, std::vector<GameDefine::eDIRECTION>& out) {
    out.clear();
    for (const std::string& piece : StringUtil::split(text, ',')) {
        const char* begin = piece.data();
        const char* end = begin + piece.size();
        while (begin < end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
        while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
        int value = 0;
        auto [ptr, ec] = std::from_chars(begin, end, value);
        // from_chars stops at the first non-digit, so "3x" leaves ptr short of end and is refused.
        if (ec != std::errc() || ptr != end || begin == end) return false;
        out.push_back(static_cast<GameDefine::eDIRECTION>(value));
    }
    // An empty list must fail, since getTartgetDirection indexes it unchecked.
    return !out.empty();
}

bool Animal::init(const std::string& directions) {
    if (!Barricade::init() || !parseDirections(directions, mDirections)) return false;
    mPictureNode = eng::Node::create();
    addChild(mPictureNode);
    for (int d = 0; d < 4; ++d) {
        mPictures[d] =
            field_object::addAnimatedPicture(mPictureNode, "field_object_norimaki_" + std::to_string(d));
    }
    showDirection();
    return true;
}

void Animal::changeState() {
    ++mDirectionNo;
    // For "0,3,1" the index runs 0, 1, 2, then 0 again.
    if (mDirectionNo >= mDirections.size()) mDirectionNo = 0;
    showDirection();
}

void Animal::showDirection() {
    const int direction = getTartgetDirection();
    for (int d = 0; d < 4; ++d) mPictures[d]->setVisible(d == direction);
}

void Animal::update() {
    if (mIsMoving && stepTowards(mTarget, kSpeed)) mIsMoving = false;
}

void Animal::updateForceEnd() {
    if (!mIsMoving) return;
    setPosition(mTarget);
    mIsMoving = false;
}
