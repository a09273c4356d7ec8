// The geometry every textured node shares: texture coordinates of a (possibly rotated) frame and the
// four world-space vertices of a quad, plus the clip test that lets a node skip what cannot show.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/render/DrawList.h"

namespace eng {

class Texture;

// Where a frame lies in its texture: `rect` in texture pixels (origin top-left) with the upright size;
// a rotated frame is stored turned 90 degrees clockwise.
struct FrameRegion {
    const Texture* texture = nullptr;
    Rect rect;
    bool rotated = false;
};

// Texture coordinates (0..1, v = 0 at the top row) of a point of the frame's upright picture, given in
// pixels from the picture's top-left corner.
Vec2 frameTexCoord(const FrameRegion& region, Vec2 pointInPicture);

// Fills command.quad: `dest` is the rectangle in node space (y up), `source` the part of the upright
// picture it shows (pixels, origin top-left); flips mirror the picture inside `dest`.
void setFrameQuad(DrawCommand& command, const Mat4& transform, const Rect& dest, const FrameRegion& region,
                  const Rect& source, bool flipX, bool flipY, Color4B color);

// True when the command has a clip and its quad lies wholly outside it (an empty clip hides everything).
bool isOutsideClip(const DrawCommand& command);

}  // namespace eng
