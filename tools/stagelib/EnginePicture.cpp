// Drawing the board with the engine. The headless backend records what a frame draws; this turns that
// list into pixels on the CPU: each textured quad is an affine map of its texture, blended with straight
// alpha and cut to its clip.
#include "stagelib/EnginePicture.h"

#include <cmath>
#include <stdexcept>

#include "engine/headless/Harness.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "stagelib/GameHost.h"
#include "stagelib/Replay.h"

namespace stagetool {

namespace {

// Replays the flicks, lets the engine produce a frame, and paints its draw commands in order on a
// canvas of the fixed screen size. The canvas works in floats and is turned into bytes once, just
// before the PNG is saved.
constexpr int kScreenW = 750;
constexpr int kScreenH = 1334;

// Four floats per pixel, with row 0 at the top; it starts out fully transparent.
struct Canvas {
    std::vector<float> rgba = std::vector<float>(size_t(kScreenW) * kScreenH * 4, 0.0f);

    // Lays a colour over what is there: red 1 at alpha 0.25 over red 0.4 gives 0.25 + 0.3 = 0.55.
    // There is no bounds check, so x and y must lie on the canvas.
    void blend(int x, int y, float r, float g, float b, float a) {
        float* p = &rgba[(size_t(y) * kScreenW + size_t(x)) * 4];
        p[0] = r * a + p[0] * (1 - a);
        p[1] = g * a + p[1] * (1 - a);
        p[2] = b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }

    // Expects the corners as bottom left, bottom right and top left first; these three fix the
    // whole mapping.
    void draw(const eng::DrawCommand& c) {
        const eng::LabelBitmap* text =
            c.kind == eng::DrawCommand::Kind::Text && c.label ? &c.label->rasterize() : nullptr;
        // Leaving here for an empty label also keeps the clamp to width - 1 below from getting an
        // upper bound under 0.
        if (c.kind == eng::DrawCommand::Kind::Text && (!text || text->width == 0)) return;
        const eng::Vec2 o = c.quad[0].position;
        const eng::Vec2 ex = c.quad[1].position - o;  // along the bottom edge
        const eng::Vec2 ey = c.quad[2].position - o;  // up the left edge
        const float det = ex.x * ey.y - ex.y * ey.x;
        // u and v are divided by this determinant; a quad squashed to a line covers nothing and
        // has no inverse mapping.
        if (std::fabs(det) < 1e-6f) return;
        float minX = o.x, maxX = o.x, minY = o.y, maxY = o.y;
        for (const eng::Vertex& v : c.quad) {
            minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
        }
        // The clip narrows only the pixels to visit. u and v still refer to the full quad, so a
        // cut picture is not squeezed.
        if (c.hasClip) {
            minX = std::max(minX, c.clip.origin.x),
            maxX = std::min(maxX, c.clip.origin.x + c.clip.size.width);
            minY = std::max(minY, c.clip.origin.y),
            maxY = std::min(maxY, c.clip.origin.y + c.clip.size.height);
        }
        const eng::Texture* texture = c.kind == eng::DrawCommand::Kind::Quad ? c.texture.get() : nullptr;
        const eng::Color4B tint = c.quad[0].color;
        // The screen limits keep blend within its buffer when a quad reaches over the edge.
        for (int py = std::max(0, int(std::floor(minY))); py < std::min(kScreenH, int(std::ceil(maxY)));
             ++py) {
            for (int px = std::max(0, int(std::floor(minX))); px < std::min(kScreenW, int(std::ceil(maxX)));
                 ++px) {
                // Sampled at the pixel's centre. With edges (100, 0) and (0, 50), the pixel 25
                // right and 10 up has the offset (25.5, 10.5), so u is 0.255 and v is 0.21.
                const float dx = float(px) + 0.5f - o.x, dy = float(py) + 0.5f - o.y;
                const float u = (dx * ey.y - dy * ey.x) / det;
                const float v = (ex.x * dy - ex.y * dx) / det;
                // The box around a turned quad also holds pixels outside the quad, which are
                // dropped here.
                if (u < 0 || u > 1 || v < 0 || v > 1) continue;
                float r = tint.r / 255.0f, g = tint.g / 255.0f, b = tint.b / 255.0f, a = tint.a / 255.0f;
                if (text) {
                    // The quad covers the label's bitmap, whose first row is its top.
                    const int sx = std::clamp(int(u * float(text->width)), 0, text->width - 1);
                    const int sy = std::clamp(int((1 - v) * float(text->height)), 0, text->height - 1);
                    const uint8_t* s = &text->rgba[(size_t(sy) * size_t(text->width) + size_t(sx)) * 4];
                    // The bitmap's colours replace the tint, and the command's opacity scales the
                    // alpha: 255 leaves it as it is.
                    r = s[0] / 255.0f, g = s[1] / 255.0f, b = s[2] / 255.0f,
                    a = s[3] / 255.0f * c.opacity / 255.0f;
                } else if (texture) {
                    // Texture coordinates of the point, interpolated over the quad's corners.
                    const eng::Vec2 t0 = c.quad[0].texCoord, t1 = c.quad[1].texCoord, t2 = c.quad[2].texCoord;
                    const float tu = t0.x + (t1.x - t0.x) * u + (t2.x - t0.x) * v;
                    const float tv = t0.y + (t1.y - t0.y) * u + (t2.y - t0.y) * v;
                    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
                    // A coordinate of exactly 1 would fall one past the last column; on a texture
                    // 64 wide it is brought back from 64 to 63.
                    const int sx = std::clamp(int(tu * float(w)), 0, w - 1);
                    const int sy = std::clamp(int(tv * float(h)), 0, h - 1);
                    const uint8_t* s = &texture->getPixels()[(size_t(sy) * size_t(w) + size_t(sx)) * 4];
                    r *= s[0] / 255.0f, g *= s[1] / 255.0f, b *= s[2] / 255.0f, a *= s[3] / 255.0f;
                }
                // The engine counts y upwards and the canvas rows run down, so py 0 lands in row
                // 1333.
                blend(px, kScreenH - 1 - py, r, g, b, a);
            }
        }
    }

    std::vector<uint8_t> bytes() const {
        std::vector<uint8_t> out(rgba.size());
        for (size_t i = 0; i < rgba.size(); ++i)
            out[i] = uint8_t(std::lround(std::clamp(rgba[i], 0.0f, 1.0f) * 255));
        return out;
    }
};

}  // namespace

void writeBoardPng(const StageRecord& record, const std::vector<int>& flicks, bool hint,
                   const std::string& path) {
    GameHost& host = GameHost::get();
    auto replayer = makeGameReplayer(record, hint ? ReplayMode::HINT : ReplayMode::PLAYED);
    replayAll(*replayer, flicks);
    eng::Harness& harness = host.harness();
    if (hint) {
        // The hint replay's own picture (background, board and piece), alone on a screen.
        eng::Scene* scene = eng::Scene::create();
        // The board is in no running scene in this mode, so it gets one of its own before a frame
        // is drawn.
        scene->addChild(replayer->boardNode());
        harness.runScene(scene);
    } else {
        harness.step(30);  // the puzzle screen once the counters have turned
    }
    Canvas canvas;
    // The order of the commands counts, as later ones are blended over earlier ones.
    for (const eng::DrawCommand& c : harness.drawList().commands) canvas.draw(c);
    eng::savePng(path, kScreenW, kScreenH, canvas.bytes());
}

}  // namespace stagetool
