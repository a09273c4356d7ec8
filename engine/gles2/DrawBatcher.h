// Turns a frame's draw list into GPU-ready vertices and batches, without touching the GPU: consecutive
// commands that share their picture (texture or label), program with uniforms, blend factors and clip
// become one batch, drawn with one call. Colours come out premultiplied by alpha, the convention of the
// whole GL pipeline (textures are premultiplied when uploaded).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"

namespace eng::gles2 {

struct GpuVertex {
    float x, y;          // design units
    float u, v;          // texture coordinates, v = 0 at the top row
    uint8_t r, g, b, a;  // premultiplied
    float w;             // the homogeneous weight (1 when drawn flat)
};
static_assert(sizeof(GpuVertex) == 24);

// The GL blend factors for a command under premultiplied alpha.
struct BlendFactors {
    uint32_t src = 1, dst = 0x0303;
    bool operator==(const BlendFactors&) const = default;
};
BlendFactors blendFactorsFor(const DrawCommand& command);

struct Batch {
    enum class Source : uint8_t { Texture, Label, White };
    Source source = Source::White;
    Texture* texture = nullptr;                            // Source::Texture
    const std::shared_ptr<Texture>* textureRef = nullptr;  // the command's handle on it
    const Label* label = nullptr;                          // Source::Label
    ShaderProgram* shader = nullptr;                       // null = the built-in program
    const std::map<std::string, float>* uniforms = nullptr;
    BlendFactors blend;
    bool hasClip = false;
    Rect clip;
    uint32_t firstQuad = 0, quadCount = 0;
};

class DrawBatcher {
public:
    // 16-bit indices address 65536 vertices: a batch holds at most this many quads.
    static constexpr uint32_t kMaxQuadsPerBatch = 16384;

    void build(const DrawList& list);
    const std::vector<GpuVertex>& vertices() const { return mVertices; }
    const std::vector<Batch>& batches() const { return mBatches; }
    size_t quadCount() const { return mVertices.size() / 4; }

private:
    std::vector<GpuVertex> mVertices;
    std::vector<Batch> mBatches;
};

}  // namespace eng::gles2
