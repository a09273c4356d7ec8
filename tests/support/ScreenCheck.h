// Layout checks on what a frame draws: where a node's commands lie on screen, what is drawn topmost at a
// point, the buttons that cannot be seen or pressed because something else is drawn over them, and the
// labels whose letters run off the picture they are written on.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/DrawList.h"

namespace eng {
class Node;
}

namespace qptest {

// The axis-aligned bounds of a command's quad, in design units.
eng::Rect boundsOf(const eng::DrawCommand& command);
// The bounds of the part of a textured command's quad whose picture is not see-through (alpha at least
// minAlpha), found by sampling the quad at its texture's resolution; empty when all of it is clear.
eng::Rect opaqueBoundsOf(const eng::DrawCommand& command, uint8_t minAlpha = 64);
// The clear space between two rectangles: how far apart they lie along the axis that separates them
// most; 0 or less when they touch or overlap.
float gapBetween(const eng::Rect& a, const eng::Rect& b);
// The world bounds of a rectangle given in a node's own coordinates.
eng::Rect worldRect(const eng::Node* node, const eng::Rect& local);
// Whether node is root or lies under it.
bool isUnder(const eng::Node* node, const eng::Node* root);
// The bounds of everything the nodes under root drew in the list (empty rect when nothing).
std::vector<eng::Rect> drawnBounds(const eng::DrawList& list, const eng::Node* root);
// The last command of the list drawn over the point (null when none). Invisible commands (no opacity)
// do not count.
const eng::DrawCommand* topmostAt(const eng::DrawList& list, eng::Vec2 point);
// The part of the design area the window shows.
eng::Rect visibleArea();
// "rect" as text for messages: "(x, y) to (x, y)".
std::string describe(const eng::Rect& rect);

// For every button on display under root (TouchSprite, visible with its ancestors): a line naming it when
// its centre lies off the visible area or when what is drawn topmost at its centre is not the button or
// something under it.
std::vector<std::string> buttonsNotOnTop(const eng::DrawList& list, eng::Node* root,
                                         const eng::Rect& visible);

// For every label drawn under root and seen in the visible area: a line naming it when its ink (the
// pixels of its letters) runs out of the picture it is written on, or is cut by the area's edge while
// that picture is not (a label on a scrolled field half in view is not a fault). That picture is the one
// drawn last before the label that holds the ink's centre well inside (by a quarter of the ink's smaller
// side); its bounds are everything its node drew (all nine pieces of a stretched frame), cut by its clip.
// A label written straight on a colour layer or a screen's background passes when it lies on screen.
std::vector<std::string> labelsOffTheirPicture(const eng::DrawList& list, const eng::Node* root,
                                               const eng::Rect& visible);

// For every picture drawn under root (textured quads that are not see-through): a line naming it when its
// opaque part runs out of the frame or is cut by its own clip.
std::vector<std::string> picturesOutside(const eng::DrawList& list, const eng::Node* root,
                                         const eng::Rect& frame);

// The lines of a check, each on a line of its own and indented, for a failure's message.
std::string listed(const std::vector<std::string>& lines);

}  // namespace qptest
