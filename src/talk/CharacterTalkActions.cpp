// What each action row makes a speaker do: changes that happen at once, and the timed moves, fades and
// jumps that the speaker then runs as the row's action.
#include "display/Util.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/scene/Sprite.h"
#include "talk/BaseCharacterTalkNode.h"
#include "talk/TalkText.h"

namespace {

// Turns the action number of a row into changes on the speaker. Flips, pictures, places and
// opacity are set on the spot, while anything that takes time is built as an action and returned
// without being run. prepareTalkAction then decides whether it runs once or repeats, and tags it
// accordingly. Starting values such as an off-screen place or zero opacity are set here first, so
// that the action begins from them when it is run.
constexpr float kFadeDuration = 0.25f;
constexpr float kWalkDuration = 2.5f;
constexpr float kRunDuration = 0.5f;
// ACT_SHAKE makes seven moves of this length, 0.6 seconds together.
constexpr float kShakeStep = 0.6f / 7;
// The first and last vertical moves cover 150 units where the others cover 300, so half the time
// keeps the speed even. Two halves and five full steps come to about 0.51 seconds.
constexpr float kShakeVerticalHalfStep = 0.3f / 7;

// Moves to each point in turn, every move taking `duration`.
eng::FiniteTimeAction* moveThrough(float duration, const std::vector<eng::Vec2>& points) {
    std::vector<eng::FiniteTimeAction*> moves;
    for (const eng::Vec2& point : points) moves.push_back(eng::MoveTo::create(duration, point));
    return eng::Sequence::create(moves);
}

}  // namespace

eng::FiniteTimeAction* BaseCharacterTalkNode::performAction(const CharaActionTalk& row) {
    using eng::Vec2;
    // Taken before a case moves the speaker. The swaying and shaking actions end on this point, so
    // they leave no offset behind, even when repeated.
    const Vec2 pos = getPosition();
    const Vec2 base = getBasePosition();
    const Vec2 behind(float(getBackwardX()), base.y);

    switch (CharaActionTalk::eTALK_ACTION_TYPE(row.talk_action_type)) {
        case CharaActionTalk::ACT_NONE:
            return nullptr;
        case CharaActionTalk::ACT_JUMP:
            // The target is the speaker's own position, so it hops in place.
            return eng::JumpTo::create(0.6f, pos, 50, 2);
        case CharaActionTalk::ACT_WAIT:
            return eng::DelayTime::create(1.0f);
        case CharaActionTalk::ACT_TURN:
            // Flips whatever is shown now instead of calling faceFront, so two turns cancel out.
            mSprite->setFlippedX(!mSprite->isFlippedX());
            return nullptr;
        case CharaActionTalk::ACT_SWAY:
            // Four moves of 0.25 seconds, one second in all.
            return moveThrough(0.25f, {pos + Vec2(30, 0), pos + Vec2(-30, 0), pos + Vec2(30, 0), pos});
        case CharaActionTalk::ACT_WALK_IN:
            // Must come before the move, which would otherwise start from the place where the
            // speaker stands.
            setPosition(behind);
            setOpacity(255);
            faceFront(true);
            return eng::MoveTo::create(kWalkDuration, base);
        case CharaActionTalk::ACT_HOP_BACK: {
            // Mirrors the hop: the speaker on my side goes 20 units to the left and back, the
            // other one 20 to the right.
            const float d = isMe() ? -1.0f : 1.0f;
            return eng::Sequence::create(eng::JumpTo::create(0.075f, pos + Vec2(20 * d, 30), 20, 1),
                                         eng::JumpTo::create(0.075f, pos, 20, 1));
        }
        case CharaActionTalk::ACT_CHANGE_IMAGE:
            mSprite->setTexture(TalkText::characterPath(row.talk_text, mCharaId));
            return nullptr;
        case CharaActionTalk::ACT_NORMAL_IMAGE:
            setCharaNormalTexture();
            return nullptr;
        case CharaActionTalk::ACT_FADE_IN:
            // The fade starts from full transparency, even if the speaker was visible.
            setOpacity(0);
            return eng::FadeIn::create(kFadeDuration);
        case CharaActionTalk::ACT_FADE_OUT:
            return eng::FadeOut::create(kFadeDuration);
        case CharaActionTalk::ACT_HIDE:
            setOpacity(0);
            return nullptr;
        case CharaActionTalk::ACT_WALK_OUT:
            setPosition(base);
            setOpacity(255);
            faceFront(false);
            return eng::MoveTo::create(kWalkDuration, behind);
        case CharaActionTalk::ACT_RUN_IN:
            setPosition(behind);
            setOpacity(255);
            faceFront(true);
            return eng::MoveTo::create(kRunDuration, base);
        case CharaActionTalk::ACT_RUN_OUT:
            // No position is set, unlike in ACT_WALK_OUT: the speaker runs off from wherever it
            // stands.
            setOpacity(255);
            faceFront(false);
            return eng::MoveTo::create(kRunDuration, behind);
        case CharaActionTalk::ACT_PLACE:
            setPosition(pointOf(row.talk_text));
            return nullptr;
        case CharaActionTalk::ACT_CHANGE_IMAGE_FADE: {
            // Worked out now and copied into the callback, because the callback runs later, when
            // the row may already have been replaced. The swap falls between the two fades, where
            // the speaker cannot be seen.
            const std::string picture = TalkText::characterPath(row.talk_text, mCharaId);
            return eng::Sequence::create(
                eng::FadeOut::create(kFadeDuration),
                eng::CallFunc::create([this, picture] { mSprite->setTexture(picture); }),
                eng::FadeIn::create(kFadeDuration));
        }
        case CharaActionTalk::ACT_RUN_FORWARD:
            setOpacity(255);
            faceFront(true);
            return eng::MoveTo::create(kRunDuration, Vec2(-behind.x, base.y));
        case CharaActionTalk::ACT_MOVE_FAST:
            return eng::MoveTo::create(kRunDuration, pointOf(row.talk_text));
        case CharaActionTalk::ACT_MOVE_SLOW:
            return eng::MoveTo::create(kWalkDuration, pointOf(row.talk_text));
        case CharaActionTalk::ACT_BOUNCE:
            // Up, a small dip below the start and back, 0.2 seconds each.
            return moveThrough(0.2f, {pos + Vec2(0, 25), pos + Vec2(0, -10), pos});
        case CharaActionTalk::ACT_SHAKE: {
            const Vec2 right = pos + Vec2(20, 0), left = pos + Vec2(-20, 0);
            return moveThrough(kShakeStep, {right, left, right, left, right, left, pos});
        }
        case CharaActionTalk::ACT_SHAKE_VERTICAL: {
            const Vec2 up = pos + Vec2(0, 150), down = pos + Vec2(0, -150);
            return eng::Sequence::create(eng::MoveTo::create(kShakeVerticalHalfStep, up),
                                         moveThrough(kShakeStep, {down, up, down, up, down}),
                                         eng::MoveTo::create(kShakeVerticalHalfStep, pos));
        }
    }
    return nullptr;  // any other action number does nothing
}
