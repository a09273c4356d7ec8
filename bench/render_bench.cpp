// Costs of the drawing layer: building the draw list for many sprites, laying out and rasterising
// label text (and the near-zero cost of asking again for unchanged pixels), and decoding PNG files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

const char* kFont = "/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf";
const char* kText = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。";

std::string scratchPng(int w, int h) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("qp_render_bench_" + std::to_string(w) + ".png")).string();
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 7 + i / 1024);
    savePng(path, w, h, rgba);
    return path;
}

void BM_SpriteDrawList(benchmark::State& state) {
    std::string png = scratchPng(64, 64);
    Node* root = Node::create();
    root->retain();
    for (int i = 0; i < state.range(0); ++i) {
        Sprite* s = Sprite::create(png);
        s->setPosition(float(i % 30) * 25, float(i / 30) * 25);
        root->addChild(s);
    }
    DrawList list;
    for (auto _ : state) {
        list.clear();
        VisitContext context;
        context.list = &list;
        root->visit(context, Mat4(), 255, Color3B::WHITE);
        benchmark::DoNotOptimize(list.commands.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    root->release();
    AutoreleasePool::getInstance().clear();
    TextureCache::getInstance()->removeAllTextures();
}
BENCHMARK(BM_SpriteDrawList)->Arg(1000);

// A text change: the layout (and content size) is recomputed at once.
void BM_LabelSetString(benchmark::State& state) {
    Label* label = Label::createWithTTF(kText, kFont, 28);
    label->setMaxLineWidth(400);
    label->retain();
    int n = 0;
    for (auto _ : state) label->setString(std::string(kText) + std::to_string(n++));
    label->release();
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_LabelSetString);

// New pixels after a change, with and without an outline (first argument), at the design size and at
// the pixel scale of a screen twice as large (second argument, in hundredths).
void BM_LabelRasterizeChanged(benchmark::State& state) {
    const float scale = float(state.range(1)) / 100;
    Label* label = Label::createWithTTF(kText, kFont, 28);
    label->setMaxLineWidth(400);
    if (state.range(0)) label->enableOutline(Color4B(0, 0, 0, 255), int(state.range(0)));
    label->retain();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        label->setString(std::string(kText) + std::to_string(n++ % 10));
        state.ResumeTiming();
        benchmark::DoNotOptimize(label->rasterize(scale).rgba.data());
    }
    label->release();
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_LabelRasterizeChanged)
    ->ArgsProduct({{0, 3}, {100, 200}})
    ->ArgNames({"outline", "scale%"})
    ->Unit(benchmark::kMicrosecond);

// Asking again for unchanged pixels: what every frame pays for a static label.
void BM_LabelRasterizeUnchanged(benchmark::State& state) {
    Label* label = Label::createWithTTF(kText, kFont, 28);
    label->retain();
    label->rasterize();
    for (auto _ : state) benchmark::DoNotOptimize(label->rasterize().rgba.data());
    label->release();
    AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_LabelRasterizeUnchanged);

void BM_DecodePng(benchmark::State& state) {
    std::string png = scratchPng(int(state.range(0)), int(state.range(0)));
    std::vector<uint8_t> bytes;
    {
        FILE* f = std::fopen(png.c_str(), "rb");
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
        std::fclose(f);
    }
    for (auto _ : state) benchmark::DoNotOptimize(decodePng(bytes, png).rgba.data());
    state.SetBytesProcessed(state.iterations() * state.range(0) * state.range(0) * 4);
}
BENCHMARK(BM_DecodePng)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
