// The speech frame of one line: a stretchable frame picture with the line's label on top. The frame
// grows to fit a tall text; the label starts empty and is filled as the speaker types.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

namespace eng {
class Label;
class Scale9Sprite;
}  // namespace eng

class TalkFrameNode : public eng::Node {
public:
    struct TalkLabelData {
        std::string text;  // the whole line, measured to size the frame
        int fontSize = 30;
        uint8_t opacity = 255;
    };
    // The frame type whose text is centred.
    static constexpr int kCenteredFrameType = 4;
    // Width of the frame picture's fixed border on each side; the rest stretches.
    static constexpr float kCapInset = 30.0f;

    // "image/common/talk/frame/frame_%02d_%d.png": the frame type, then 1 for the other speaker's
    // side (target 1) and 0 for every other target, whose frames sit on the player's side.
    static std::string picturePath(int frameType, int targetType);

    static TalkFrameNode* create(int frameType, int targetType, const TalkLabelData& labelData);
    using eng::Node::init;
    bool init(int frameType, int targetType, const TalkLabelData& labelData);

    void setString(const std::string& text);
    void updateString(const std::string& text) { setString(text); }
    const std::string& getString() const;
    eng::Size getFrameContentSize() const;

    eng::Label* getLabel() const { return mLabel; }
    eng::Scale9Sprite* getFrameSprite() const { return mFrameSprite; }

    TalkFrameNode() = default;

private:
    eng::Label* mLabel = nullptr;
    eng::Scale9Sprite* mFrameSprite = nullptr;
};
