// A nine-slice sprite: a picture cut by its cap insets into corners that keep their size, edges that
// stretch one way and a centre that stretches both, drawn at any content size.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace eng {

class Scale9Sprite : public Node {
public:
    // `capInsets` is the stretchable centre rectangle in pixels of the untrimmed picture (origin top-left;
    // for a plain image, its texture pixels). An empty rectangle takes the middle third each way.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    // Throws EngineError naming the frame when no loaded sheet has it.
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    bool init(SpriteFrame* frame, const Rect& capInsets);

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return mFrame.get(); }
    void setCapInsets(const Rect& capInsets);
    // The insets in use (the middle third when none were given).
    const Rect& getCapInsets() const { return mCapInsets; }
    const Size& getOriginalSize() const { return mFrame->getOriginalSize(); }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }

    // One drawn piece: where it goes in node space (y up) and which part of the untrimmed picture it shows
    // (pixels, origin top-left). Rows top to bottom, columns left to right; pieces that trimming or
    // zero-width caps leave empty are omitted.
    struct Piece {
        Rect dest;
        Rect source;
    };
    std::vector<Piece> computePieces() const;

    void draw(VisitContext& context, const Mat4& transform, uint8_t opacity, const Color3B& color) override;

    Scale9Sprite() = default;

private:
    RefPtr<SpriteFrame> mFrame;
    Rect mCapInsets;
    Rect mRequestedInsets;
};

}  // namespace eng
