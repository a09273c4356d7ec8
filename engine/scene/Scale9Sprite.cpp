// Nine-slice geometry: the picture is cut in its own pixels, each cut maps piecewise-linearly to the
// content size, and trimming just removes what the sheet left out.
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/base/Error.h"
#include "engine/render/FrameQuad.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

// Where the cuts at 0, a, b, full of one axis land in a span of `target` units: the caps keep their
// size while they fit, and shrink together (the centre vanishing) when they do not.
void mapCuts(const float cuts[4], float target, float out[4]) {
    float caps = cuts[1] + (cuts[3] - cuts[2]);
    out[0] = 0;
    out[3] = target;
    // With cuts 0, 10, 20, 30 and a target of 50, the caps stay 10 wide and the centre runs from
    // 10 to 40.
    if (target >= caps) {
        out[1] = cuts[1];
        out[2] = target - (cuts[3] - cuts[2]);
    } else {
        // With the same cuts and a target of 10, the caps need 20, so the scale is 0.5 and both
        // inner cuts land at 5. One value serves both, because the scaled caps exactly fill the
        // target.
        float s = caps > 0 ? target / caps : 0;
        out[1] = out[2] = cuts[1] * s;
    }
}

// Maps v, which must lie in segment i, by linear interpolation. With cuts 0, 10, 20, 30 mapped to
// 0, 10, 40, 50, v = 15 in segment 1 gives 10 + 5 * 30 / 10 = 25. An empty segment returns its
// start, avoiding a division by zero.
float mapThrough(float v, const float cuts[4], const float mapped[4], int i) {
    float span = cuts[i + 1] - cuts[i];
    return span > 0 ? mapped[i] + (v - cuts[i]) * (mapped[i + 1] - mapped[i]) / span : mapped[i];
}

}  // namespace

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage(file));
    // The file path becomes the frame's name, which draw copies into each command.
    frame->setName(file);
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) throw EngineError("sprite frame \"" + name + "\" is not in any loaded sprite sheet");
    return createWithSpriteFrame(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) throw EngineError("Scale9Sprite::createWithSpriteFrame: no frame given");
    return createAutoreleased<Scale9Sprite>(frame, capInsets);
}

bool Scale9Sprite::init(SpriteFrame* frame, const Rect& capInsets) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Stored before setSpriteFrame, which applies whatever insets are held here.
    mRequestedInsets = capInsets;
    setSpriteFrame(frame);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) throw EngineError("Scale9Sprite::setSpriteFrame: no frame given");
    // The frame must be in place before setCapInsets, which reads its original size.
    mFrame = frame;
    // Changing the frame resets the content size to the picture's own size, so a custom size has
    // to be set again afterwards.
    setContentSize(frame->getOriginalSize());
    // The requested insets, not the clamped ones, are applied again, so a small picture does not
    // permanently shrink them for a larger one.
    setCapInsets(mRequestedInsets);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    mRequestedInsets = capInsets;
    const Size& original = mFrame->getOriginalSize();
    // Only an empty rectangle at the origin means the default. A 90 by 60 picture then gets a
    // centre at (30, 20) measuring 30 by 20.
    if (capInsets.size.width <= 0 && capInsets.size.height <= 0 && capInsets.origin == Vec2()) {
        mCapInsets = Rect(original.width / 3, original.height / 3, original.width / 3, original.height / 3);
        return;
    }
    // Insets reaching outside the picture are clamped to it; a zero-width centre still cuts there.
    float x0 = std::clamp(capInsets.getMinX(), 0.f, original.width);
    // The lower bound x0 keeps the width from going negative. In a picture 30 wide, insets from 20
    // to 45 become 20 to 30, leaving no right cap.
    float x1 = std::clamp(capInsets.getMaxX(), x0, original.width);
    float y0 = std::clamp(capInsets.getMinY(), 0.f, original.height);
    float y1 = std::clamp(capInsets.getMaxY(), y0, original.height);
    mCapInsets = Rect(x0, y0, x1 - x0, y1 - y0);
}

std::vector<Scale9Sprite::Piece> Scale9Sprite::computePieces() const {
    const Size& original = mFrame->getOriginalSize();
    const Size& size = getContentSize();
    const float xs[4] = {0, mCapInsets.getMinX(), mCapInsets.getMaxX(), original.width};
    const float ys[4] = {0, mCapInsets.getMinY(), mCapInsets.getMaxY(), original.height};
    float dx[4], dy[4];
    mapCuts(xs, size.width, dx);
    mapCuts(ys, size.height, dy);
    Rect trimmed = mFrame->getTrimmedRectInOriginal();

    std::vector<Piece> pieces;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect cell(xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]);
            // Only pixels kept by trimming can be drawn, so a cell wholly in the trimmed margin
            // has no source and is skipped.
            Rect source = cell.intersection(trimmed);
            if (source.size.width <= 0 || source.size.height <= 0) continue;
            // The edges are mapped through the full cell's cuts, so a trimmed part lands where it
            // would have been in the whole picture and the margin scales along with it.
            float left = mapThrough(source.getMinX(), xs, dx, col);
            float right = mapThrough(source.getMaxX(), xs, dx, col);
            float top = mapThrough(source.getMinY(), ys, dy, row);
            float bottom = mapThrough(source.getMaxY(), ys, dy, row);
            // Catches pieces that have source pixels but no room, such as the centre when the caps
            // had to shrink.
            if (right <= left || bottom <= top) continue;
            // Cuts run top-down like the picture; node space has y up.
            pieces.push_back({Rect(left, size.height - bottom, right - left, bottom - top), source});
        }
    return pieces;
}

void Scale9Sprite::draw(VisitContext& context, const Mat4& transform, uint8_t opacity, const Color3B& color) {
    if (!context.list || !mFrame->getTexture()) return;
    Rect trimmed = mFrame->getTrimmedRectInOriginal();
    FrameRegion region{mFrame->getTexture().get(), mFrame->getRect(), mFrame->isRotated()};
    for (const Piece& piece : computePieces()) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Quad;
        c.node = this;
        c.texture = mFrame->getTexture();
        c.frameName = mFrame->getName();
        c.transform = transform;
        c.opacity = opacity;
        c.color = color;
        c.hasClip = context.hasClip;
        c.clip = context.clip;
        // The region covers only the trimmed picture, so the source is made relative to it: origin
        // (12, 8) with a trim at (10, 5) becomes (2, 3).
        Rect inPicture(piece.source.origin - trimmed.origin, piece.source.size);
        setFrameQuad(c, transform, piece.dest, region, inPicture, false, false, Color4B(color, opacity));
        // Tested once the quad and clip are filled in, and before the shader uniforms are copied,
        // so a dropped piece skips that copy.
        if (isOutsideClip(c)) continue;
        fillCommandShader(c);
        context.list->commands.push_back(std::move(c));
    }
}

}  // namespace eng
