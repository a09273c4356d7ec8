// Layout checks on the draw list.
#include "support/ScreenCheck.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <typeinfo>

#include "display/NodeUtil.h"
#include "engine/headless/Harness.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/UiFixture.h"
#include "ui/TouchSprite.h"

namespace qptest {

eng::Rect boundsOf(const eng::DrawCommand& command) {
    float x0 = command.quad[0].position.x, x1 = x0;
    float y0 = command.quad[0].position.y, y1 = y0;
    for (const eng::Vertex& v : command.quad) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

eng::Rect worldRect(const eng::Node* node, const eng::Rect& local) {
    const eng::Vec2 corners[4] = {{local.getMinX(), local.getMinY()},
                                  {local.getMaxX(), local.getMinY()},
                                  {local.getMinX(), local.getMaxY()},
                                  {local.getMaxX(), local.getMaxY()}};
    eng::Vec2 lo = node->convertToWorldSpace(corners[0]), hi = lo;
    for (const eng::Vec2& c : corners) {
        const eng::Vec2 w = node->convertToWorldSpace(c);
        lo = eng::Vec2(std::min(lo.x, w.x), std::min(lo.y, w.y));
        hi = eng::Vec2(std::max(hi.x, w.x), std::max(hi.y, w.y));
    }
    return eng::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

bool isUnder(const eng::Node* node, const eng::Node* root) {
    for (const eng::Node* n = node; n; n = n->getParent())
        if (n == root) return true;
    return false;
}

std::vector<eng::Rect> drawnBounds(const eng::DrawList& list, const eng::Node* root) {
    std::vector<eng::Rect> out;
    for (const eng::DrawCommand& c : list.commands)
        if (isUnder(c.node, root) && c.opacity > 0) out.push_back(boundsOf(c));
    return out;
}

const eng::DrawCommand* topmostAt(const eng::DrawList& list, eng::Vec2 point) {
    for (auto it = list.commands.rbegin(); it != list.commands.rend(); ++it) {
        if (it->opacity == 0 || it->quad[0].color.a == 0) continue;
        if (it->hasClip && !it->clip.containsPoint(point)) continue;
        if (boundsOf(*it).containsPoint(point)) return &*it;
    }
    return nullptr;
}

std::string describe(const eng::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f) to (%.0f, %.0f)", double(r.getMinX()), double(r.getMinY()),
                  double(r.getMaxX()), double(r.getMaxY()));
    return text;
}

namespace {

std::string nameOf(const eng::Node* node) {
    if (const auto* button = dynamic_cast<const TouchSprite*>(node)) {
        if (const eng::Sprite* sprite = button->getSprite()) return "the button " + sprite->getFrameName();
    }
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
        if (sprite->getSpriteFrame() && !sprite->getFrameName().empty()) return sprite->getFrameName();
    }
    if (!node) return "nothing";
    const std::string text = eng::Harness::textOf(node);
    if (!text.empty()) return "the label \"" + text + "\"";
    std::string chain;
    for (const eng::Node* n = node; n; n = n->getParent()) chain += std::string(" in ") + typeid(*n).name();
    return "a node named \"" + node->getName() + "\"" + chain;
}

}  // namespace

std::vector<std::string> buttonsNotOnTop(const eng::DrawList& list, eng::Node* root,
                                         const eng::Rect& visible) {
    std::vector<std::string> problems;
    std::vector<TouchSprite*> buttons = buttonsIn(root);
    if (auto* self = dynamic_cast<TouchSprite*>(root)) buttons.push_back(self);
    for (const TouchSprite* button : buttons) {
        if (!NodeUtil::isVisibleOnDisplay(button) || !button->getSprite()) continue;
        const eng::Size size = button->getSprite()->getContentSize();
        const eng::Rect bounds = worldRect(button->getSprite(), eng::Rect(0, 0, size.width, size.height));
        const eng::Vec2 centre(bounds.getMidX(), bounds.getMidY());
        if (!visible.containsPoint(centre)) {
            problems.push_back(nameOf(button) + " at " + describe(bounds) + " lies off the screen");
            continue;
        }
        const eng::DrawCommand* top = topmostAt(list, centre);
        if (!top || !isUnder(top->node, button)) {
            problems.push_back(nameOf(button) + " at " + describe(bounds) + " is drawn under " +
                               (top ? nameOf(top->node) : std::string("nothing")));
        }
    }
    return problems;
}

}  // namespace qptest
