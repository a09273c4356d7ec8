// The OpenGL ES 2 renderer.
#include "engine/gles2/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/base/Error.h"
#include "engine/base/FrameBudget.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"

namespace eng::gles2 {

namespace {

// Draws frames by keeping GPU copies of textures, label images and programs, and issuing one draw
// call per batch. render() clears the frame, sends queued textures ahead, draws the list and then
// frees copies no longer needed; renderOverlay() only draws on top. draw() has the batcher build
// the vertices, then for each batch picks the program, texture, blend and clip, uploading on first
// use or after a change. Members such as mBoundTexture, mBlend and mAttributesQuad mirror GL state
// to skip repeated calls, so code that changes that state directly must update them too.
void upload(GLuint texture, int width, int height, const uint8_t* pixels) {
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

// Leaves the new texture bound, so callers that rely on mBoundTexture must update it afterwards.
// No pixels are allocated yet; upload() does that.
GLuint newTexture() {
    GLuint id = 0;
    gl::GenTextures(1, &id);
    gl::BindTexture(GL_TEXTURE_2D, id);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// Design units to clip space: x' = (viewport.x + x * scaleX) / frame.w * 2 - 1, and the same for y.
void projectionFor(const ViewMapping& view, float out[16]) {
    // The matrix is in column order, so 12 and 13 hold the translation. With a frame 1000 wide,
    // origin 100 and scale 2, out[0] is 0.004 and out[12] is -0.8: x = 200 lands at 0, the middle,
    // which is pixel 100 + 200 * 2 = 500.
    std::fill(out, out + 16, 0.0f);
    // Keeps the divisions below valid for an empty frame.
    float fw = std::max(view.frameSize.width, 1.0f), fh = std::max(view.frameSize.height, 1.0f);
    out[0] = 2 * view.scaleX / fw;
    out[5] = 2 * view.scaleY / fh;
    out[10] = 1;
    out[12] = 2 * view.viewport.origin.x / fw - 1;
    out[13] = 2 * view.viewport.origin.y / fh - 1;
    out[15] = 1;
}

}  // namespace

// Collects what bindTexture() compares to decide whether a label's uploaded image is still
// current. A new label property that alters the picture must be added here, unless it changes the
// version, or the old image stays on screen.
GlRenderer::LabelKey GlRenderer::labelKeyOf(const Label& label, float scale) {
    return LabelKey{label.getVersion(),
                    scale,
                    label.getString(),
                    label.getFontFile(),
                    label.getFontSize(),
                    label.getLineSpacing(),
                    label.getMaxLineWidth(),
                    label.getDimensions(),
                    label.getTextColor(),
                    label.getOutlineColor(),
                    label.getOutlineSize(),
                    int(label.getHorizontalAlignment()),
                    int(label.getVerticalAlignment())};
}

GlRenderer::GlRenderer(gl::ProcLoader load) {
    // Must come first: every other GL call here goes through the pointers it fills.
    gl::loadFunctions(load);
    mDefault = std::make_unique<GlProgram>("built-in textured program (vertex)", kDefaultVertexShader,
                                           "built-in textured program (fragment)", kDefaultFragmentShader);
    // Solid quads sample this single white pixel, so they can use the textured program and keep
    // their vertex colour unchanged.
    mWhite = newTexture();
    const uint8_t white[4] = {255, 255, 255, 255};
    upload(mWhite, 1, 1, white);

    gl::GenBuffers(1, &mVertexBuffer);
    gl::GenBuffers(1, &mIndexBuffer);
    // The index pattern is the same for every batch, so it is built once. Quad 1 gives 4, 5, 6, 6,
    // 5, 7; the last quad, 16383, starts at vertex 65532 and ends at 65535, the largest 16-bit
    // index.
    std::vector<uint16_t> indices(DrawBatcher::kMaxQuadsPerBatch * 6);
    for (uint32_t q = 0; q < DrawBatcher::kMaxQuadsPerBatch; ++q) {
        // Two triangles per quad from its bottom-left, bottom-right, top-left, top-right corners.
        const uint16_t b = uint16_t(q * 4);
        const uint16_t tri[6] = {
            b, uint16_t(b + 1), uint16_t(b + 2), uint16_t(b + 2), uint16_t(b + 1), uint16_t(b + 3)};
        std::copy(tri, tri + 6, indices.begin() + q * 6);
    }
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                   GL_STATIC_DRAW);
    gl::GetIntegerv(GL_MAX_TEXTURE_SIZE, &mMaxTextureSize);
    gl::checkError("setting up the renderer");
    // Comes after the steps that can throw: a failed constructor runs no destructor, and the queue
    // would stay switched on.
    TextureCache::getInstance()->setUploadQueue(true);
}

// The GL context must still be current here and until the members are gone, because the programs
// are deleted by their own destructors after this body.
GlRenderer::~GlRenderer() {
    TextureCache::getInstance()->setUploadQueue(false);
    for (auto& [texture, entry] : mTextures) gl::DeleteTextures(1, &entry.texture);
    for (auto& [label, entry] : mLabels) gl::DeleteTextures(1, &entry.texture);
    gl::DeleteTextures(1, &mWhite);
    gl::DeleteBuffers(1, &mVertexBuffer);
    gl::DeleteBuffers(1, &mIndexBuffer);
}

// Turns GL errors into a recorded message instead of an exception, so that a driver error does not
// stop the frame.
void GlRenderer::collectGlErrors(const char* where) {
    try {
        gl::checkError(where);
    } catch (const EngineError& e) {
        reportOnce(e.what());
    }
}

// Picks up errors still pending in the GL before answering, so it needs a current context.
const std::vector<std::string>& GlRenderer::errors() {
    collectGlErrors("drawing a frame");
    return mErrors;
}

void GlRenderer::bindTextureId(GLuint texture) {
    if (texture == mBoundTexture) return;
    gl::BindTexture(GL_TEXTURE_2D, texture);
    mBoundTexture = texture;
}

// Skips the GL call when the factors are already set; draw() resets mBlend because other code may
// have changed them in between.
void GlRenderer::setBlend(const BlendFactors& blend) {
    if (blend == mBlend) return;
    gl::BlendFunc(blend.src, blend.dst);
    mBlend = blend;
}

// Makes vertex 0 of the index list mean the first corner of firstQuad. A quad takes 4 * 24 = 96
// bytes, so quad 10 starts at byte 960. The pointers refer to whichever array buffer is bound now,
// so mVertexBuffer must be bound first. Colour bytes are normalised, 255 becoming 1.0.
void GlRenderer::pointAttributesAt(uint32_t firstQuad) {
    const auto stride = GLsizei(sizeof(GpuVertex));
    const size_t base = size_t(firstQuad) * 4 * sizeof(GpuVertex);
    gl::VertexAttribPointer(GlProgram::ePosition, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + offsetof(GpuVertex, x)));
    gl::VertexAttribPointer(GlProgram::eTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + offsetof(GpuVertex, u)));
    gl::VertexAttribPointer(GlProgram::eColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<const void*>(base + offsetof(GpuVertex, r)));
    gl::VertexAttribPointer(GlProgram::eWeight, 1, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + offsetof(GpuVertex, w)));
    mAttributesQuad = firstQuad;
}

// The same fault may come up every frame, so a message already in mErrors is neither stored nor
// printed again.
void GlRenderer::reportOnce(const std::string& message) {
    if (std::find(mErrors.begin(), mErrors.end(), message) != mErrors.end()) return;
    mErrors.push_back(message);
    std::fprintf(stderr, "renderer: %s\n", message.c_str());
}

GlProgram& GlRenderer::programFor(ShaderProgram* shader) {
    if (!shader) return *mDefault;
    ProgramEntry& entry = mPrograms[shader];
    // A program is rebuilt when its sources change (or another program now lives at the same address).
    if (entry.vertexSource != shader->getVertexSource() ||
        entry.fragmentSource != shader->getFragmentSource() ||
        (!entry.program && entry.vertexSource.empty())) {
        // The sources are stored before building, so one that fails is not compiled again each
        // frame: the next call finds them unchanged and falls through to the built-in program.
        // Only an empty vertex source is tried anew.
        entry.vertexSource = shader->getVertexSource();
        entry.fragmentSource = shader->getFragmentSource();
        entry.program.reset();
        auto fileOr = [&](const std::string& file, const char* stage) {
            return file.empty() ? "program '" + shader->getName() + "' (" + stage + ")" : file;
        };
        try {
            entry.program = std::make_unique<GlProgram>(
                fileOr(shader->getVertexFile(), "vertex"), entry.vertexSource,
                fileOr(shader->getFragmentFile(), "fragment"), entry.fragmentSource);
        } catch (const EngineError& e) {
            reportOnce(std::string(e.what()) + " (drawn with the built-in program instead)");
        }
    }
    return entry.program ? *entry.program : *mDefault;
}

GlRenderer::TextureEntry& GlRenderer::uploaded(const std::shared_ptr<Texture>& texture) {
    TextureEntry& entry = mTextures[texture.get()];
    // The map is keyed by address, which a new texture may reuse after the old one is destroyed.
    // The weak owner tells them apart; for a new entry it is empty and differs as well.
    if (entry.owner.lock() != texture) {
        if (entry.texture) gl::DeleteTextures(1, &entry.texture);
        entry = TextureEntry{newTexture(), 0, texture};
        // newTexture() binds without going through bindTextureId(), so the mirror is set by hand.
        mBoundTexture = entry.texture;
    }
    if (entry.version != texture->getVersion()) {
        // A loader may have premultiplied the pixels already, off this thread.
        const std::vector<uint8_t>* ready = texture->getPremultipliedPixels();
        if (!ready) premultiplyAlpha(texture->getPixels(), mUploadBuffer);
        upload(entry.texture, texture->getPixelsWide(), texture->getPixelsHigh(),
               ready ? ready->data() : mUploadBuffer.data());
        mBoundTexture = entry.texture;
        entry.version = texture->getVersion();
        // The GPU holds the picture now; a file's pixels are decoded again only if ever needed.
        texture->dropPixels();
        ++mStats.textureUploads;
    } else {
        bindTextureId(entry.texture);
    }
    return entry;
}

void GlRenderer::uploadAhead() {
    // Textures loaded for a coming scene go up a few a frame, within a time budget, while a fade
    // covers the screen.
    auto* cache = TextureCache::getInstance();
    for (FrameBudget budget(kUploadBudget); budget.roomForAnother(); budget.pieceDone()) {
        std::shared_ptr<Texture> texture = cache->nextToUpload();
        if (!texture) break;
        TextureEntry& entry = uploaded(texture);
        // A texture sent ahead goes back to clamping; bindTexture() compares this flag with
        // repeatWrap and sets repeating again if the texture is drawn that way.
        if (entry.repeat) {
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            entry.repeat = false;
        }
    }
}

void GlRenderer::bindTexture(const Batch& batch) {
    switch (batch.source) {
        case Batch::Source::White:
            bindTextureId(mWhite);
            return;
        case Batch::Source::Texture: {
            const std::shared_ptr<Texture>& texture = *batch.textureRef;
            TextureEntry& entry = uploaded(texture);
            // Wrapping is a property of the GL texture and lasts between draws, so it is set only
            // when it differs. TexParameteri acts on the bound texture, which is the one
            // uploaded() has just left bound.
            if (entry.repeat != texture->repeatWrap) {
                // Tiled backgrounds repeat their picture; everything else clamps at its edges.
                GLint wrap = texture->repeatWrap ? GL_REPEAT : GL_CLAMP_TO_EDGE;
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
                gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
                entry.repeat = texture->repeatWrap;
            }
            return;
        }
        case Batch::Source::Label: {
            LabelEntry& entry = mLabels[batch.label];
            if (!entry.texture) {
                entry.texture = newTexture();
                mBoundTexture = entry.texture;
            }
            // Marks the label as in use, which keeps collectGarbage() from dropping its image.
            entry.lastFrame = mFrame;
            // The text scale is part of the key, so a change of view scale renders the label again
            // even when its text is the same.
            LabelKey key = labelKeyOf(*batch.label, mTextScale);
            if (!entry.uploaded || !(entry.key == key)) {
                // Text rasterised at the screen's own pixel size stays sharp when the view magnifies.
                const LabelBitmap& bitmap = batch.label->rasterize(mTextScale, mMaxTextureSize);
                premultiplyAlpha(bitmap.rgba, mUploadBuffer);
                // A label with nothing to show still gets a valid texture: one transparent pixel.
                upload(entry.texture, std::max(bitmap.width, 1), std::max(bitmap.height, 1),
                       bitmap.rgba.empty() ? reinterpret_cast<const uint8_t*>("\0\0\0\0")
                                           : mUploadBuffer.data());
                mBoundTexture = entry.texture;
                entry.key = std::move(key);
                entry.uploaded = true;
                ++mStats.textureUploads;
                ++mStats.labelUploads;
                // The bitmap is a reference to the label's own, so its size is read before
                // releaseBitmap() below.
                mStats.labelPixels += (unsigned long long)(bitmap.width) * (unsigned long long)(bitmap.height);
                batch.label->releaseBitmap();  // the GPU copy is the one drawn from now on
            } else {
                bindTextureId(entry.texture);
            }
            return;
        }
    }
}

// Starts a new frame: the counters begin again here, and mFrame is the clock by which unused
// labels age.
void GlRenderer::render(const DrawList& list, const ViewMapping& view) {
    ++mFrame;
    mStats = RenderStats();
    gl::Viewport(0, 0, GLsizei(view.frameSize.width), GLsizei(view.frameSize.height));
    // The scissor test also limits Clear, so it is turned off first to clear the whole frame.
    gl::Disable(GL_SCISSOR_TEST);
    gl::ClearColor(0, 0, 0, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    uploadAhead();
    draw(list, view);
    TextureCache::getInstance()->endUploadFrame();
    // Also right after a scene change's purge, so the GPU copies of what went are freed with it: the
    // old scene's pictures (the map's tiles, say) take several milliseconds to free, spread over frames.
    const unsigned purges = TextureCache::getInstance()->getPurgeCount();
    // Collection runs every 120th frame, after a purge, and on each following frame while the last
    // pass ran out of time.
    if (mFrame % 120 == 0 || purges != mPurgesSeen || mGarbageLeft)
        mGarbageLeft = !collectGarbage(kGarbageBudget);
    mPurgesSeen = purges;
}

// Neither clears nor sets the viewport, so it relies on the render() before it; its draw calls and
// quads add to that frame's counters.
void GlRenderer::renderOverlay(const DrawList& list, const ViewMapping& view) {
    draw(list, view);
}

void GlRenderer::draw(const DrawList& list, const ViewMapping& view) {
    mBatcher.build(list);
    if (mBatcher.batches().empty()) return;

    const auto& vertices = mBatcher.vertices();
    // Has to be bound before pointAttributesAt(), which records this buffer in the attribute
    // pointers. BufferData replaces the whole contents on every draw, so offsets from an earlier
    // list mean nothing.
    gl::BindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GpuVertex)), vertices.data(),
                   GL_STREAM_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    gl::EnableVertexAttribArray(GlProgram::ePosition);
    gl::EnableVertexAttribArray(GlProgram::eTexCoord);
    gl::EnableVertexAttribArray(GlProgram::eColor);
    gl::EnableVertexAttribArray(GlProgram::eWeight);
    gl::Enable(GL_BLEND);
    gl::ActiveTexture(GL_TEXTURE0);
    // What the GL has bound is only known from here on: uploads ahead and other owners of the context
    // bind too.
    mBoundTexture = 0;
    // Neither Alpha nor Additive gives this pair, so the first such batch sets its factors in the
    // GL.
    mBlend = BlendFactors{0, 0};
    // Larger than any firstQuad, which makes the first batch set the attribute pointers.
    mAttributesQuad = UINT32_MAX;

    float projection[16];
    projectionFor(view, projection);
    // The larger scale is used so that text has enough pixels along both axes when the two differ.
    // It must be set before the loop, where bindTexture() reads it.
    mTextScale = std::max(view.scaleX, view.scaleY);
    GLuint currentProgram = 0;
    bool scissorOn = false;

    for (const Batch& batch : mBatcher.batches()) {
        GlProgram& program = programFor(batch.shader);
        // The projection is stored inside each program, so it is sent again at every switch.
        if (program.id() != currentProgram) {
            currentProgram = program.id();
            gl::UseProgram(currentProgram);
            gl::UniformMatrix4fv(program.projectionLocation(), 1, GL_FALSE, projection);
        }
        // Sent for each batch, even when the program stays, since batches may differ only in these
        // values. Names the program lacks are passed over, as happens when the built-in one stands
        // in.
        if (batch.uniforms)
            for (const auto& [name, value] : *batch.uniforms)
                if (GLint location = program.uniformLocation(name); location >= 0)
                    gl::Uniform1f(location, value);
        bindTexture(batch);
        setBlend(batch.blend);

        if (batch.hasClip) {
            // The clip in design units to frame pixels, rounded outwards.
            float x0 = view.viewport.origin.x + batch.clip.getMinX() * view.scaleX;
            float y0 = view.viewport.origin.y + batch.clip.getMinY() * view.scaleY;
            float x1 = view.viewport.origin.x + batch.clip.getMaxX() * view.scaleX;
            float y1 = view.viewport.origin.y + batch.clip.getMaxY() * view.scaleY;
            // The small margin absorbs float error, so an edge at 20.0004 ends at pixel 20 and not
            // 21. A clip from 3.3 to 10.3 at scale 2 and origin 0 spans 6.6 to 20.6, giving ix = 6
            // and iw = 21 - 6 = 15.
            GLint ix = GLint(std::floor(x0 + 0.001f)), iy = GLint(std::floor(y0 + 0.001f));
            // An empty clip becomes size 0 and draws nothing; GL rejects a negative size.
            GLint iw = std::max(0, GLint(std::ceil(x1 - 0.001f)) - ix),
                  ih = std::max(0, GLint(std::ceil(y1 - 0.001f)) - iy);
            if (!scissorOn) gl::Enable(GL_SCISSOR_TEST);
            scissorOn = true;
            gl::Scissor(ix, iy, iw, ih);
        } else if (scissorOn) {
            gl::Disable(GL_SCISSOR_TEST);
            scissorOn = false;
        }

        // The attribute pointers stay while the batch's quads are within reach of the 16-bit indices
        // from where they point; the draw starts that far into the index list.
        if (mAttributesQuad > batch.firstQuad ||
            batch.firstQuad + batch.quadCount - mAttributesQuad > DrawBatcher::kMaxQuadsPerBatch)
            pointAttributesAt(batch.firstQuad);
        // With pointers at quad 0, a batch of 50 quads from quad 100 starts at index 600. One of
        // 200 quads from 16300 would end at 16500, past 16384, so the pointers move to 16300 and
        // it starts at index 0.
        const size_t firstIndex = size_t(batch.firstQuad - mAttributesQuad) * 6;
        gl::DrawElements(GL_TRIANGLES, GLsizei(batch.quadCount * 6), GL_UNSIGNED_SHORT,
                         reinterpret_cast<const void*>(firstIndex * sizeof(uint16_t)));
        ++mStats.drawCalls;
        mStats.quads += batch.quadCount;
    }
    // Leaves the test off, so clipping does not carry over to whatever draws next in this context.
    if (scissorOn) gl::Disable(GL_SCISSOR_TEST);
    if (kCheckEveryFrame) collectGlErrors("drawing a frame");
}

// Reads from the lower left corner of the current framebuffer, so it should follow the drawing it
// is to capture. With height 3, row 0 of the result comes from row 2 of what GL returned.
std::vector<uint8_t> GlRenderer::readPixels(int width, int height) {
    std::vector<uint8_t> rows(size_t(width) * size_t(height) * 4);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    collectGlErrors("drawing a frame");
    // GL reads bottom row first; images keep the top row first. The screen is opaque.
    std::vector<uint8_t> out(rows.size());
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + ptrdiff_t(size_t(height - 1 - y) * stride), stride,
                    out.begin() + ptrdiff_t(size_t(y) * stride));
    for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

// Frees textures whose owner is gone, then labels left undrawn for more than 120 frames. Returns
// false when the budget runs out among the textures; labels then wait for a later call, and
// render() tries again next frame.
bool GlRenderer::collectGarbage(Duration budget) {
    mBoundTexture = 0;  // a deleted texture's name may come back for a new one
    FrameBudget frame(budget);
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        if (!it->second.owner.expired()) {
            ++it;
            continue;
        }
        if (!frame.roomForAnother()) return false;
        gl::DeleteTextures(1, &it->second.texture);
        it = mTextures.erase(it);
        frame.pieceDone();
    }
    // A label not drawn for a while may be gone; its image is uploaded again if it comes back.
    for (auto it = mLabels.begin(); it != mLabels.end();) {
        // Only the entry is looked at, not the label pointer used as its key, because the label
        // may already have been destroyed.
        if (mFrame - it->second.lastFrame > 120) {
            gl::DeleteTextures(1, &it->second.texture);
            it = mLabels.erase(it);
        } else {
            ++it;
        }
    }
    return true;
}

}  // namespace eng::gles2
