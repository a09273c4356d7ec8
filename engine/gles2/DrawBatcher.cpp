// Building vertices and batches from a draw list.
#include "engine/gles2/DrawBatcher.h"

#include "engine/render/Texture.h"

namespace eng::gles2 {

namespace {

// Turns draw commands into one vertex array and a run of batches over it. build() describes each
// drawable command as a Batch, asks sameState() whether it fits the last one, opens a new batch if
// not, and then adds the command's four vertices. Only neighbouring commands are merged, so the
// painting order is kept. The batches hold pointers into the DrawList (texture handles and
// uniforms), so the list must stay alive and unchanged while they are used.
constexpr uint32_t kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303;

bool sameState(const Batch& b, const Batch& next) {
    if (b.source != next.source || b.texture != next.texture || b.label != next.label ||
        b.shader != next.shader || !(b.blend == next.blend) || b.hasClip != next.hasClip)
        return false;
    if (b.hasClip && !(b.clip == next.clip)) return false;
    // Maps at different addresses still match when their contents are equal, so commands carrying
    // their own copies of the same uniforms can share a batch.
    if (b.shader && b.uniforms != next.uniforms &&
        !(b.uniforms && next.uniforms && *b.uniforms == *next.uniforms))
        return false;
    return true;
}

}  // namespace

BlendFactors blendFactorsFor(const DrawCommand& command) {
    switch (command.blend) {
        case BlendMode::Alpha:
            return {kOne, kOneMinusSrcAlpha};
        case BlendMode::Additive:
            return {kOne, kOne};
        case BlendMode::Custom:
            // Colours are already multiplied by alpha: a source factor of SRC_ALPHA would apply it twice.
            return {command.blendSrc == kSrcAlpha ? kOne : command.blendSrc, command.blendDst};
    }
    // Reached only for a value outside the three modes; the default factors equal those of Alpha.
    return {};
}

void DrawBatcher::build(const DrawList& list) {
    mVertices.clear();
    mBatches.clear();
    mVertices.reserve(list.commands.size() * 4);

    for (const DrawCommand& c : list.commands) {
        Batch state;
        switch (c.kind) {
            case DrawCommand::Kind::Quad:
                if (!c.texture) continue;
                state.source = Batch::Source::Texture;
                state.texture = c.texture.get();
                state.textureRef = &c.texture;
                break;
            case DrawCommand::Kind::Solid:
                state.source = Batch::Source::White;
                break;
            case DrawCommand::Kind::Text:
                // The label fills in the quad its image covers; the image itself is made when uploaded.
                if (!c.label) continue;
                state.source = Batch::Source::Label;
                state.label = c.label;
                break;
        }
        state.shader = c.shader;
        state.uniforms = c.shader ? &c.uniforms : nullptr;
        state.blend = blendFactorsFor(c);
        state.hasClip = c.hasClip;
        if (c.hasClip) state.clip = c.clip;

        // Each kept command adds exactly four vertices and a skipped one adds none, so this is the
        // index of the quad about to be added.
        const uint32_t quadIndex = uint32_t(mVertices.size() / 4);
        if (mBatches.empty() || !sameState(mBatches.back(), state) ||
            mBatches.back().quadCount >= kMaxQuadsPerBatch) {
            state.firstQuad = quadIndex;
            mBatches.push_back(state);
        }
        ++mBatches.back().quadCount;

        // Bottom-left, bottom-right, top-left, top-right, as the draw list orders them.
        for (int i = 0; i < 4; ++i) {
            const Vertex& v = c.quad[i];
            // Adding 127 before dividing by 255 rounds to nearest: red 200 at alpha 128 gives
            // (25600 + 127) / 255 = 100, and 255 at alpha 255 stays 255.
            const unsigned a = v.color.a;
            mVertices.push_back(GpuVertex{v.position.x, v.position.y, v.texCoord.x, v.texCoord.y,
                                          uint8_t((v.color.r * a + 127) / 255),
                                          uint8_t((v.color.g * a + 127) / 255),
                                          uint8_t((v.color.b * a + 127) / 255), uint8_t(a), v.weight});
        }
    }
}

}  // namespace eng::gles2
