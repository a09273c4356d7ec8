// The desktop renderer's costs for a frame of 2,000 sprites from one sheet: building the draw list,
// batching it, and submitting it to the GPU (one draw call); and that an unchanged label is neither
// rasterised nor uploaded again. The GPU cases need a display (run under xvfb-run without one).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Error.h"
#include "engine/desktop/DesktopWindow.h"
#include "engine/gles2/GlRenderer.h"
#include "engine/gles2/DrawBatcher.h"
#include "engine/headless/Harness.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

constexpr int kSprites = 2000;
const char* kFont = "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf";

// A 256 x 256 sheet of 16 x 16 frames, and a scene of 2,000 sprites showing them.
Scene* spriteScene() {
    std::vector<uint8_t> pixels(256 * 256 * 4, 200);
    auto sheet = std::make_shared<Texture>("bench_sheet.png", 256, 256, std::move(pixels));
    Scene* scene = Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        SpriteFrame* frame =
            SpriteFrame::create(sheet, Rect(float(i % 16 * 16), float(i / 16 % 16 * 16), 16, 16));
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(float(i % 50) * 15, float(i / 50) * 30);
        sprite->setRotation(float(i % 7));
        scene->addChild(sprite);
    }
    return scene;
}

std::unique_ptr<desktop::DesktopWindow> openWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display: run under xvfb-run");
        return nullptr;
    }
    try {
        return std::make_unique<desktop::DesktopWindow>(
            desktop::DesktopWindow::Options{"bench", 375, 667, false, false});
    } catch (const EngineError& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void BM_BuildAndBatchDrawList(benchmark::State& state) {
    Harness harness;
    harness.runScene(spriteScene());
    gles2::DrawBatcher batcher;
    for (auto _ : state) {
        Director::getInstance()->drawScene();
        batcher.build(Director::getInstance()->getDrawList());
        benchmark::DoNotOptimize(batcher.vertices().data());
    }
    state.counters["commands"] = double(Director::getInstance()->getDrawList().commands.size());
    state.counters["batches"] = double(batcher.batches().size());
}
BENCHMARK(BM_BuildAndBatchDrawList)->Unit(benchmark::kMicrosecond);

// What a frame costs the CPU: the draw list built, batched, uploaded and drawn (the GPU's own work is
// not waited for).
void BM_BuildAndSubmitToGpu(benchmark::State& state) {
    auto window = openWindow(state);
    if (!window) return;
    Harness harness(Size(375, 667));
    harness.runScene(spriteScene());
    gles2::GlRenderer renderer(desktop::DesktopWindow::procAddress);
    for (auto _ : state) {
        Director::getInstance()->drawScene();
        renderer.render(Director::getInstance()->getDrawList(), Director::getInstance()->getView());
        state.PauseTiming();
        window->swap();  // the driver's frame work is outside what the game's frame pays for
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = double(renderer.stats().drawCalls);
    state.counters["quads"] = double(renderer.stats().quads);
}
BENCHMARK(BM_BuildAndSubmitToGpu)->Unit(benchmark::kMicrosecond);

// The same frame without the scene walk: batching, the vertex upload and the draw call alone.
void BM_SubmitToGpu(benchmark::State& state) {
    auto window = openWindow(state);
    if (!window) return;
    Harness harness(Size(375, 667));
    harness.runScene(spriteScene());
    gles2::GlRenderer renderer(desktop::DesktopWindow::procAddress);
    for (auto _ : state) {
        renderer.render(Director::getInstance()->getDrawList(), Director::getInstance()->getView());
        state.PauseTiming();
        window->swap();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = double(renderer.stats().drawCalls);
}
BENCHMARK(BM_SubmitToGpu)->Unit(benchmark::kMicrosecond);

void BM_UnchangedLabel(benchmark::State& state) {
    auto window = openWindow(state);
    if (!window) return;
    Harness harness(Size(375, 667));
    Scene* scene = Scene::create();
    Label* label = Label::createWithTTF("score 12345\nbest 67890", kFont, 40);
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    label->setPosition(375, 667);
    scene->addChild(label);
    harness.runScene(scene);
    gles2::GlRenderer renderer(desktop::DesktopWindow::procAddress);
    unsigned uploads = 0;
    for (auto _ : state) {
        Director::getInstance()->drawScene();
        renderer.render(Director::getInstance()->getDrawList(), Director::getInstance()->getView());
        uploads += renderer.stats().labelUploads;
    }
    state.counters["rasterizations"] = double(label->getRasterizationCount());
    state.counters["label_uploads"] = double(uploads);
}
BENCHMARK(BM_UnchangedLabel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
