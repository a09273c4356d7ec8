// Quad geometry shared by sprites, nine-slice sprites and labels.
#include "engine/render/FrameQuad.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace eng {

Vec2 frameTexCoord(const FrameRegion& region, Vec2 p) {
    if (!region.texture || region.texture->getPixelsWide() <= 0 || region.texture->getPixelsHigh() <= 0)
        return {};
    float texW = float(region.texture->getPixelsWide()), texH = float(region.texture->getPixelsHigh());
    const Rect& r = region.rect;
    if (!region.rotated) return {(r.origin.x + p.x) / texW, (r.origin.y + p.y) / texH};
    // Turned clockwise: the picture's top edge runs down the stored block's right edge, so the picture's
    // x goes down the texture and its y goes leftwards from the block's right side.
    return {(r.origin.x + r.size.height - p.y) / texW, (r.origin.y + p.x) / texH};
}

void setFrameQuad(DrawCommand& command, const Mat4& transform, const Rect& dest, const FrameRegion& region,
                  const Rect& source, bool flipX, bool flipY, Color4B color) {
    float left = source.getMinX(), right = source.getMaxX(), top = source.getMinY(),
          bottom = source.getMaxY();
    if (flipX) std::swap(left, right);
    if (flipY) std::swap(top, bottom);
    // Vertex order: bottom-left, bottom-right, top-left, top-right; node space has y up, pictures y down.
    const Vec2 corners[4] = {{dest.getMinX(), dest.getMinY()},
                             {dest.getMaxX(), dest.getMinY()},
                             {dest.getMinX(), dest.getMaxY()},
                             {dest.getMaxX(), dest.getMaxY()}};
    const Vec2 picture[4] = {{left, bottom}, {right, bottom}, {left, top}, {right, top}};
    for (int i = 0; i < 4; ++i)
        command.quad[i] = Vertex{transform.apply(corners[i]), frameTexCoord(region, picture[i]), color,
                                 transform.weightAt(corners[i])};
}

bool isOutsideClip(const DrawCommand& command) {
    if (!command.hasClip) return false;
    if (command.clip.size.width <= 0 || command.clip.size.height <= 0) return true;
    float minX = command.quad[0].position.x, maxX = minX, minY = command.quad[0].position.y, maxY = minY;
    for (const Vertex& v : command.quad) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    return maxX <= command.clip.getMinX() || minX >= command.clip.getMaxX() ||
           maxY <= command.clip.getMinY() || minY >= command.clip.getMaxY();
}

}  // namespace eng
