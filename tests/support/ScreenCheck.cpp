// Layout checks on the draw list.
#include "support/ScreenCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <typeinfo>

#include "display/NodeUtil.h"
#include "engine/headless/Harness.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/UiFixture.h"
#include "ui/TouchSprite.h"

namespace qptest {

namespace {

// Judges a screen's layout from the commands of a drawn frame instead of comparing pictures.
// Commands are taken in drawing order, so a later one covers an earlier one, and each is traced to
// its place in the scene through its node's parents. The small geometry helpers feed three checks,
// for labels, buttons and pictures, which return one readable line per problem and nothing when
// the layout holds. Parents and visibility are read when a check runs, so the scene must still be
// as it was when the list was drawn.
eng::Rect boundsOfPoints(const eng::Vec2 (&points)[4]) {
    eng::Vec2 lo = points[0], hi = lo;
    for (const eng::Vec2& p : points) {
        lo = eng::Vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = eng::Vec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    return eng::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

// Looks at the first corner's alpha only, which stands for the whole quad.
bool drawsSomething(const eng::DrawCommand& c) {
    return c.opacity > 0 && c.quad[0].color.a > 0;
}

// Whether the command's pixels show at the point: inside its quad and its clip.
bool showsAt(const eng::DrawCommand& c, eng::Vec2 point) {
    return drawsSomething(c) && (!c.hasClip || c.clip.containsPoint(point)) &&
           boundsOf(c).containsPoint(point);
}

}  // namespace

eng::Rect boundsOf(const eng::DrawCommand& command) {
    const eng::Vec2 corners[4] = {command.quad[0].position, command.quad[1].position,
                                  command.quad[2].position, command.quad[3].position};
    return boundsOfPoints(corners);
}

eng::Rect opaqueBoundsOf(const eng::DrawCommand& command, uint8_t minAlpha) {
    // Without a texture there are no pixels to sample, so a plain colour quad yields the empty
    // rectangle too.
    if (!command.texture) return eng::Rect();
    const eng::Texture& texture = *command.texture;
    const std::vector<uint8_t>& pixels = texture.getPixels();
    const int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    if (width <= 0 || height <= 0) return eng::Rect();
    const eng::Vertex* q = command.quad;
    // Samples in the quad's own parameters, a along its bottom edge and b up its left edge, about one
    // per texel each way.
    const eng::Vec2 du = q[1].texCoord - q[0].texCoord, dv = q[2].texCoord - q[0].texCoord;
    // Turns a step in texture coordinates into a number of samples. A span of 0.25 across a
    // 128-pixel texture gives 32 + 1 = 33. Taking the length over both axes keeps this right when
    // a frame lies rotated in its sheet; the upper limit bounds the work on huge quads.
    auto texels = [&](eng::Vec2 d) {
        return std::clamp(int(std::hypot(d.x * float(width), d.y * float(height))) + 1, 1, 4096);
    };
    const int stepsA = texels(du), stepsB = texels(dv);
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (int j = 0; j < stepsB; ++j) {
        for (int i = 0; i < stepsA; ++i) {
            // Half a step in puts each sample at the middle of its slot, so none falls exactly on
            // the frame's border, where it could pick up a neighbouring frame.
            const float a = (float(i) + 0.5f) / float(stepsA), b = (float(j) + 0.5f) / float(stepsB);
            const eng::Vec2 uv = q[0].texCoord + du * a + dv * b;
            // A coordinate of 1 would index one past the last texel, hence the clamp.
            const int tx = std::clamp(int(uv.x * float(width)), 0, width - 1);
            const int ty = std::clamp(int(uv.y * float(height)), 0, height - 1);
            if (pixels[(size_t(ty) * size_t(width) + size_t(tx)) * 4 + 3] < minAlpha) continue;
            // Finds the point at a along the bottom and the top edge, then goes b of the way
            // between them. This follows the quad even when it is rotated or skewed.
            const eng::Vec2 bottom = q[0].position + (q[1].position - q[0].position) * a;
            const eng::Vec2 top = q[2].position + (q[3].position - q[2].position) * a;
            const eng::Vec2 p = bottom + (top - bottom) * b;
            // The first opaque sample sets the bounds and later ones widen them; starting from 0
            // would wrongly pull the origin in.
            x0 = any ? std::min(x0, p.x) : p.x;
            x1 = any ? std::max(x1, p.x) : p.x;
            y0 = any ? std::min(y0, p.y) : p.y;
            y1 = any ? std::max(y1, p.y) : p.y;
            any = true;
        }
    }
    // The bounds run between sample centres, so they sit about half a sample inside the true edge,
    // and a single opaque row comes out with no height.
    return any ? eng::Rect(x0, y0, x1 - x0, y1 - y0) : eng::Rect();
}

// Each axis gives a positive distance when the rectangles are apart on it and a negative one when
// they overlap. Spans 0 to 10 and 14 to 20 in x with equal y spans 0 to 10 give 4 and -10, so the
// result is 4. For rectangles apart on both axes it is the larger distance, not the diagonal.
float gapBetween(const eng::Rect& a, const eng::Rect& b) {
    const float horizontal = std::max(a.getMinX() - b.getMaxX(), b.getMinX() - a.getMaxX());
    const float vertical = std::max(a.getMinY() - b.getMaxY(), b.getMinY() - a.getMaxY());
    return std::max(horizontal, vertical);
}

eng::Rect worldRect(const eng::Node* node, const eng::Rect& local) {
    return NodeUtil::worldRect(node, local);
}

// A null node is under nothing, so the loop falls straight through to false.
bool isUnder(const eng::Node* node, const eng::Node* root) {
    for (const eng::Node* n = node; n; n = n->getParent())
        if (n == root) return true;
    return false;
}

// Gives one rectangle per command, not a union, and leaves clips out of account.
std::vector<eng::Rect> drawnBounds(const eng::DrawList& list, const eng::Node* root) {
    std::vector<eng::Rect> out;
    for (const eng::DrawCommand& c : list.commands)
        if (isUnder(c.node, root) && c.opacity > 0) out.push_back(boundsOf(c));
    return out;
}

const eng::DrawCommand* topmostAt(const eng::DrawList& list, eng::Vec2 point) {
    // Walks backwards, because the last command painted is the one seen. The pointer returned
    // points into the list and lasts only as long as its commands stay put.
    for (auto it = list.commands.rbegin(); it != list.commands.rend(); ++it)
        if (showsAt(*it, point)) return &*it;
    return nullptr;
}

eng::Rect visibleArea() {
    const auto* director = eng::Director::getInstance();
    return eng::Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

std::string describe(const eng::Rect& r) {
    char text[96];
    // Rounds to whole units, so two rectangles that a check tells apart by a fraction can read the
    // same in its message.
    std::snprintf(text, sizeof text, "(%.0f, %.0f) to (%.0f, %.0f)", double(r.getMinX()), double(r.getMinY()),
                  double(r.getMaxX()), double(r.getMaxY()));
    return text;
}

namespace {

// Tries the most telling name first: a button's frame, a sprite's frame, a label's text, and last
// the chain of types up to the root. A null node passes the casts unharmed, since dynamic_cast of
// null gives null, and is caught before the text is asked for.
std::string nameOf(const eng::Node* node) {
    if (const auto* button = dynamic_cast<const TouchSprite*>(node)) {
        if (const eng::Sprite* sprite = button->getSprite()) return "the button " + sprite->getFrameName();
    }
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
        if (sprite->getSpriteFrame() && !sprite->getFrameName().empty()) return sprite->getFrameName();
    }
    if (!node) return "nothing";
    std::string text;  // on one line: " | " between its lines
    for (char c : eng::Harness::textOf(node)) {
        if (c == '\r') continue;
        text += c == '\n' ? std::string(" | ") : std::string(1, c);
    }
    if (!text.empty()) return "the label \"" + text + "\"";
    std::string chain;
    for (const eng::Node* n = node; n; n = n->getParent()) chain += std::string(" in ") + typeid(*n).name();
    return "a node named \"" + node->getName() + "\"" + chain;
}

// Where a label's command puts the pixels of its letters (those at least a quarter opaque), cut by its
// clip; nothing when it draws no such pixel there.
std::optional<eng::Rect> inkOf(const eng::DrawCommand& c) {
    const eng::LabelBitmap& bitmap = c.label->rasterize();
    // The box starts inside out, so x1 still at -1 after the scan means no pixel was dense enough.
    int x0 = bitmap.width, y0 = bitmap.height, x1 = -1, y1 = -1;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            if (bitmap.rgba[(size_t(y) * size_t(bitmap.width) + size_t(x)) * 4 + 3] >= 64) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return std::nullopt;
    // The quad covers the bitmap: bottom-left, bottom-right, top-left, top-right; rows run top down.
    const eng::Vec2 origin = c.quad[0].position;
    const eng::Vec2 across = c.quad[1].position - origin, up = c.quad[2].position - origin;
    // Maps a pixel edge of the bitmap onto the quad, flipping the vertical axis. In a bitmap 10
    // rows high, ink in rows 2 to 5 reaches from 0.4 to 0.8 of the quad's height.
    auto at = [&](int x, int rowsFromTop) {
        return origin + across * (float(x) / float(bitmap.width)) +
               up * (1.0f - float(rowsFromTop) / float(bitmap.height));
    };
    // The last row and column are inclusive, so 1 is added to reach their far edges.
    const eng::Vec2 corners[4] = {at(x0, y1 + 1), at(x1 + 1, y1 + 1), at(x0, y0), at(x1 + 1, y0)};
    eng::Rect ink = boundsOfPoints(corners);
    if (c.hasClip) ink = ink.intersection(c.clip);
    if (ink.size.width <= 0 || ink.size.height <= 0) return std::nullopt;
    return ink;
}

// Everything the node drew in the list, as one rectangle cut by the clip of the command given.
eng::Rect pictureBounds(const eng::DrawList& list, const eng::DrawCommand& piece) {
    // Joins the pieces of a node that draws several quads, such as a stretched frame. Judged by
    // its middle piece alone, a label reaching over the border pieces would seem to run out.
    eng::Rect all = boundsOf(piece);
    for (const eng::DrawCommand& c : list.commands) {
        if (c.node != piece.node || !drawsSomething(c)) continue;
        const eng::Rect r = boundsOf(c);
        const float x0 = std::min(all.getMinX(), r.getMinX()), y0 = std::min(all.getMinY(), r.getMinY());
        const float x1 = std::max(all.getMaxX(), r.getMaxX()), y1 = std::max(all.getMaxY(), r.getMaxY());
        all = eng::Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return piece.hasClip ? all.intersection(piece.clip) : all;
}

bool contains(const eng::Rect& outer, const eng::Rect& inner) {
    constexpr float kSlack = 0.5f;  // rounding of the text's pixel grid
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

// The command of the picture a label's command (at `index`) is written on: the last one drawn before it
// that holds the ink's centre well inside, by a quarter of the ink's smaller side. A label that straddles
// a picture's edge (a count under a padlock) is written on what lies beneath. Null when there is none.
const eng::DrawCommand* pictureCommandUnder(const eng::DrawList& list, size_t index, const eng::Rect& ink) {
    // For ink of 80 x 20 the inset is 5, so a picture has to hold the 10 x 10 square in the middle
    // of the text.
    const float inset = std::min(ink.size.width, ink.size.height) / 4;
    const eng::Rect centre(ink.getMidX() - inset, ink.getMidY() - inset, 2 * inset, 2 * inset);
    // The decrement inside the test visits index - 1 down to 0 without the unsigned counter
    // wrapping in the body.
    for (size_t j = index; j-- > 0;) {
        const eng::DrawCommand& under = list.commands[j];
        // Other labels are passed over, so text drawn over text is still matched to a picture.
        if (under.kind == eng::DrawCommand::Kind::Text || !drawsSomething(under)) continue;
        const eng::Rect shown = under.hasClip ? boundsOf(under).intersection(under.clip) : boundsOf(under);
        if (contains(shown, centre)) return &under;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> labelsOffTheirPicture(const eng::DrawList& list, const eng::Node* root,
                                               const eng::Rect& visible) {
    std::vector<std::string> problems;
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const eng::DrawCommand& text = list.commands[i];
        if (text.kind != eng::DrawCommand::Kind::Text || !drawsSomething(text) || !isUnder(text.node, root))
            continue;
        const std::optional<eng::Rect> ink = inkOf(text);
        if (!ink) continue;
        if (!visible.intersectsRect(*ink)) continue;  // a part of a scrolled field away from the window
        const std::string name = nameOf(text.node) + " at " + describe(*ink);
        const eng::DrawCommand* under = pictureCommandUnder(list, i, *ink);
        const std::optional<eng::Rect> picture =
            under ? std::optional<eng::Rect>(pictureBounds(list, *under)) : std::nullopt;
        // Say the area spans 0 to 960 and the ink 930 to 964. On a picture from 700 to 955 the
        // label is reported, as the picture fits and the text does not; on one from 700 to 1000
        // both are cut, and it passes as scrolled content.
        if (!contains(visible, *ink)) {
            // On a picture the edge cuts too, it is a part of a scrolled field half in view.
            if (!picture || contains(visible, *picture))
                problems.push_back(name + " is cut by the screen's edge");
            // A label that leaves the area is not measured against its picture as well, so it
            // gives one line at most.
            continue;
        }
        if (picture && !contains(*picture, *ink))
            problems.push_back(name + " runs out of " + nameOf(under->node) + " at " + describe(*picture));
    }
    return problems;
}

std::vector<std::string> buttonsNotOnTop(const eng::DrawList& list, eng::Node* root,
                                         const eng::Rect& visible) {
    std::vector<std::string> problems;
    std::vector<TouchSprite*> buttons = buttonsIn(root);
    // The root may itself be a button, so it is added to those found by the search.
    if (auto* self = dynamic_cast<TouchSprite*>(root)) buttons.push_back(self);
    for (const TouchSprite* button : buttons) {
        // Hidden buttons and those without a sprite have nothing to look for in the list.
        if (!NodeUtil::isVisibleOnDisplay(button) || !button->getSprite()) continue;
        const eng::Size size = button->getSprite()->getContentSize();
        const eng::Rect bounds = worldRect(button->getSprite(), eng::Rect(0, 0, size.width, size.height));
        const eng::Vec2 centre(bounds.getMidX(), bounds.getMidY());
        if (!visible.containsPoint(centre)) {
            problems.push_back(nameOf(button) + " at " + describe(bounds) + " lies off the screen");
            continue;
        }
        // Only the centre is probed, so a cover over a corner goes unnoticed. A covering quad
        // counts by its whole area, even where its texture is see-through at that point.
        const eng::DrawCommand* top = topmostAt(list, centre);
        // A label or icon on the button is drawn after it but sits under it in the tree, so it
        // does not count as a cover.
        if (!top || !isUnder(top->node, button)) {
            problems.push_back(nameOf(button) + " at " + describe(bounds) + " is drawn under " +
                               (top ? nameOf(top->node) : std::string("nothing")));
        }
    }
    return problems;
}

std::string listed(const std::vector<std::string>& lines) {
    // Each line brings its own leading break, so the result can follow a message directly, and an
    // empty list adds nothing.
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

std::vector<std::string> picturesOutside(const eng::DrawList& list, const eng::Node* root,
                                         const eng::Rect& frame) {
    // Half a unit of slack for the rounding of scaled quads.
    auto inside = [](const eng::Rect& inner, const eng::Rect& outer) {
        return inner.getMinX() >= outer.getMinX() - 0.5f && inner.getMaxX() <= outer.getMaxX() + 0.5f &&
               inner.getMinY() >= outer.getMinY() - 0.5f && inner.getMaxY() <= outer.getMaxY() + 0.5f;
    };
    std::vector<std::string> lines;
    for (const eng::DrawCommand& c : list.commands) {
        if (c.kind != eng::DrawCommand::Kind::Quad || !c.texture || c.opacity == 0 || !isUnder(c.node, root))
            continue;
        // Measuring the opaque part lets a picture's clear margins hang over the frame without a
        // report.
        const eng::Rect picture = opaqueBoundsOf(c);
        if (picture.size.width <= 0 || picture.size.height <= 0) continue;
        // The frame is tested first and the clip only for pictures that fit it, so a command
        // yields one line at most.
        if (!inside(picture, frame))
            lines.push_back(nameOf(c.node) + " at " + describe(picture) + " runs out of the frame " +
                            describe(frame));
        else if (c.hasClip && !inside(picture, c.clip))
            lines.push_back(nameOf(c.node) + " at " + describe(picture) + " is cut by its clip " +
                            describe(c.clip));
    }
    return lines;
}

}  // namespace qptest
