// Draws a frame's draw list with OpenGL ES 2: uploads textures and label images when they change,
// compiles the programs of shaded nodes on first use, draws each batch with one call, and clips with the
// scissor box. Everything is premultiplied alpha. Also reads the frame back for screenshots.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gles2/DrawBatcher.h"
#include "engine/gles2/GlFunctions.h"
#include "engine/gles2/GlProgram.h"
#include "engine/scene/Director.h"

namespace eng::gles2 {

struct RenderStats {
    unsigned drawCalls = 0;
    unsigned quads = 0;
    unsigned textureUploads = 0;  // textures and label images sent to the GPU this frame
    unsigned labelUploads = 0;
    unsigned long long labelPixels = 0;  // the pixels of the label images uploaded
};

class GlRenderer {
public:
    // Needs a current GL context; loads the entry points through `load` and builds the built-in program.
    explicit GlRenderer(gl::ProcLoader load);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Clears the frame (black letterbox) and draws the list through the view mapping, whose frame size is
    // the drawable's size in pixels.
    void render(const DrawList& list, const ViewMapping& view);
    // Draws more commands over the frame without clearing (overlays such as the statistics).
    void renderOverlay(const DrawList& list, const ViewMapping& view);
    const RenderStats& stats() const { return mStats; }
    // The pixels of the frame drawn (RGBA, opaque, top row first). Waits for the GPU, so it also collects
    // the GL's pending errors.
    std::vector<uint8_t> readPixels(int width, int height);
    // Shader and GL failures met so far, each reported once (also on stderr). Asking collects the GL's
    // pending errors first: outside a debug build they are not asked for every frame.
    const std::vector<std::string>& errors();

    // Frees GPU copies of textures and labels that nothing draws any more; called once in a while. The
    // textures' copies go within `budget` (see FrameBudget); the answer says whether all were freed.
    using Duration = std::chrono::steady_clock::duration;
    bool collectGarbage(Duration budget = Duration::max());
    // The textures with a GPU copy, labels aside.
    size_t gpuTextureCount() const { return mTextures.size(); }

private:
    // What decides a label's pixels. A label's version only counts its own changes, and a new label can
    // take a freed one's address, so an upload is reused only while all of this still matches. The scale
    // is the view's: a resized window rasterises its text again at its new size.
    struct LabelKey {
        unsigned version = 0;
        float scale = 1;
        std::string text, fontFile;
        float fontSize = 0, lineSpacing = 0, maxLineWidth = 0;
        Size dimensions;
        Color4B textColor, outlineColor;
        int outline = 0, hAlign = 0, vAlign = 0;
        bool operator==(const LabelKey&) const = default;
    };
    struct LabelEntry {
        GLuint texture = 0;
        LabelKey key;
        bool uploaded = false;
        unsigned long long lastFrame = 0;
    };
    struct ProgramEntry {
        std::unique_ptr<GlProgram> program;  // null when it failed to build: drawn with the built-in one
        std::string vertexSource, fragmentSource;
    };

    static LabelKey labelKeyOf(const Label& label, float scale);
    void draw(const DrawList& list, const ViewMapping& view);
    void bindTexture(const Batch& batch);
    struct TextureEntry;
    // The GPU copy of a texture, uploaded now when it is missing or out of date; left bound.
    TextureEntry& uploaded(const std::shared_ptr<Texture>& texture);
    void uploadAhead();
    static constexpr std::chrono::microseconds kUploadBudget{4000};
    // What freeing the GPU copies of a scene gone may take of a frame; the rest waits for the next.
    static constexpr std::chrono::microseconds kGarbageBudget{1000};
    GlProgram& programFor(ShaderProgram* shader);
    void reportOnce(const std::string& message);
    // Asks the GL for its pending errors and reports them. glGetError waits for the GPU (in a browser a
    // round trip to its GPU process that costs the whole frame's drawing), so release builds only ask at
    // points that wait anyway or are asked for.
    void collectGlErrors(const char* where);
    // GL state set only when it changes.
    void bindTextureId(GLuint texture);
    void setBlend(const BlendFactors& blend);
    void pointAttributesAt(uint32_t firstQuad);
#ifdef NDEBUG
    static constexpr bool kCheckEveryFrame = false;
#else
    static constexpr bool kCheckEveryFrame = true;
#endif

    std::unique_ptr<GlProgram> mDefault;
    GLuint mWhite = 0;
    GLuint mVertexBuffer = 0, mIndexBuffer = 0;
    DrawBatcher mBatcher;
    // GPU copies by texture; the weak handle tells a live texture from a new one at a reused address.
    struct TextureEntry {
        GLuint texture = 0;
        unsigned version = 0;
        std::weak_ptr<Texture> owner;
        bool repeat = false;  // the wrap mode last set on the GL texture
    };
    std::map<const Texture*, TextureEntry> mTextures;
    std::map<const Label*, LabelEntry> mLabels;
    std::map<const ShaderProgram*, ProgramEntry> mPrograms;
    std::vector<uint8_t> mUploadBuffer;
    GLint mMaxTextureSize = 0;
    // The GL state last set (0 / an impossible blend = not known, set on next use).
    GLuint mBoundTexture = 0;
    BlendFactors mBlend{0, 0};
    uint32_t mAttributesQuad = UINT32_MAX;  // the quad the attribute pointers start at
    float mTextScale = 1;  // design units to frame pixels in the frame being drawn
    RenderStats mStats;
    unsigned long long mFrame = 0;
    unsigned mPurgesSeen = 0;
    bool mGarbageLeft = false;  // a collection stopped by its budget goes on in the next frame
    std::vector<std::string> mErrors;
};

}  // namespace eng::gles2
