// What one frame draws, in order: the scene graph writes it, a backend renders it, and tests read it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace eng {

class Texture;
class Node;
class ShaderProgram;
class Label;

enum class BlendMode : uint8_t {
    Alpha,     // straight alpha: src * a + dst * (1 - a)
    Additive,  // src * a + dst
    Custom,    // the command's blendSrc/blendDst (GL factor values)
};

struct Vertex {
    Vec2 position;   // design units, after every transform
    Vec2 texCoord;   // 0..1 in the texture, v = 0 at its top row (the first row of its pixels)
    Color4B color;   // tint and opacity (straight alpha)
    // The homogeneous weight of a quad drawn in perspective (its depth ratio; 1 when flat): the position
    // is already divided by it, and the renderer uses it to map the texture perspective-correctly.
    float weight = 1;
};

struct DrawCommand {
    enum class Kind : uint8_t {
        Quad,   // a textured quad (sprite, nine-slice piece, particle, timeline child)
        Solid,  // an untextured quad (colour layer)
        Text,   // a label; the backend rasterises it (and caches the result) from `label`
    };
    Kind kind = Kind::Quad;
    const Node* node = nullptr;           // the node that issued the command
    std::shared_ptr<Texture> texture;     // Quad only
    std::string frameName;                // sprite frame name, or the image path for a plain texture
    Vertex quad[4];                       // bottom-left, bottom-right, top-left, top-right
    const Label* label = nullptr;         // Text only
    Mat4 transform;                       // node to world (design units); Text uses it to place its image
    uint8_t opacity = 255;                // the displayed opacity the colours already include
    Color3B color;                        // the displayed colour the colours already include
    BlendMode blend = BlendMode::Alpha;
    uint32_t blendSrc = 0, blendDst = 0;  // GL factors when blend == Custom
    bool hasClip = false;
    Rect clip;                            // design units, when hasClip
    ShaderProgram* shader = nullptr;      // null = the normal textured program
    std::map<std::string, float> uniforms;
};

struct DrawList {
    std::vector<DrawCommand> commands;
    void clear() { commands.clear(); }
};

// The state a visit carries down the tree: where commands go and the active clip.
struct VisitContext {
    DrawList* list = nullptr;
    bool hasClip = false;
    Rect clip;
    Rect visibleRect;  // the visible area in design units (for culling)
};

}  // namespace eng
