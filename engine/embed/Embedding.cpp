// The embedding: sets the engine up for a host and turns the host's calls into the director's frames,
// touches and keys.
#include "engine/embed/Embedding.h"

#include <filesystem>
#include <iostream>

#include "engine/base/Error.h"
#include "engine/gles2/GlRenderer.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Memory.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

// Connects a host to the engine's process-wide services: the constructor checks the folders,
// installs the services and launches the application, and uninstall takes them down again. After
// that, each host call goes to the director or its event dispatcher, with pixels turned into
// design units on the way. mPaused gates frames, touches and keys, while resizing and redrawing
// work in either state.
void checkAssetDirs(const std::vector<std::string>& dirs, const std::string& requiredAsset) {
    for (const std::string& dir : dirs) {
        // With an error code these checks answer false instead of throwing, so a bad folder always
        // ends in a FileError that names it.
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) throw FileError(dir, "the packaged-assets folder does not exist");
        if (!requiredAsset.empty() && !fs::is_regular_file(fs::path(dir) / requiredAsset, ec))
            throw FileError(dir, "not a packaged-assets folder: it has no " + requiredAsset);
    }
}

}  // namespace

// The application and folders are checked before the director and the other services are touched.
// The launch comes last, so the application finds its files, audio, clipboard and host in place.
Embedding::Embedding(std::unique_ptr<Application> app, EmbedConfig config) : mApp(std::move(app)) {
    if (!mApp) throw EngineError("embedding: no application to run");
    checkAssetDirs(config.assetDirs, config.requiredAsset);
    auto* files = FileUtils::getInstance();
    if (!config.dataDir.empty()) {
        // Made absolute so that a later change of the working directory does not move the data
        // folder.
        const std::string dataDir = fs::absolute(config.dataDir).string();
        FileUtils::checkWritableDirectory(dataDir);
        files->setWritablePath(dataDir);
    }
    if (!config.assetDirs.empty()) {
        std::vector<std::string> search;
        for (const std::string& dir : config.assetDirs) search.push_back(fs::absolute(dir).string());
        files->setSearchPaths(search);
    }

    Director* director = Director::getInstance();
    director->reset();
    director->setFrameSize(config.surface);
    // A starting design size, so the view is usable before launch; the application may replace it.
    director->setDesignResolutionSize(750, 1334, fixedHeightWhenWider(config.surface, Size(750, 1334)));
    // The renderer first: it is what most often fails on a new device, before anything is installed.
    if (config.glLoader) mRenderer = std::make_unique<gles2::GlRenderer>(config.glLoader);
    if (config.decodeInBackground)
        TextureCache::getInstance()->setBackgroundDecoder(config.pictureDecoder ? std::move(config.pictureDecoder)
                                                                                : makeThreadedDecoder());
    else
        TextureCache::getInstance()->setBackgroundLoading(false);
    Scene::setSpreadBuilds(config.decodeInBackground);
    if (config.decodeInBackground) memory::mapLargeBlocksApart();
    UserDefault::getInstance()->setWriteInBackground(config.writeSettingsInBackground);
    // A backend is installed in either case, so sounds played without a device go to the headless
    // one.
    Audio::setBackend(config.audio ? std::move(config.audio) : std::make_unique<HeadlessAudio>());
    if (config.clipboard) {
        Clipboard::setBackend(std::move(config.clipboard));
        // Noted so that uninstall removes only a clipboard installed here; without one in the
        // config, the current backend stays. The host below follows the same rule.
        mOwnsClipboard = true;
    }
    if (config.host) {
        HostBridge::install(std::move(config.host));
        mOwnsHost = true;
    }
    bool launched = false;
    try {
        launched = mApp->applicationDidFinishLaunching();
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the services are removed
        // by hand before the error goes on to the host.
        uninstall();
        throw;
    }
    if (!launched) {
        uninstall();
        throw EngineError("the game did not launch");
    }
    // The application chose its design size at launch; from here on it follows the surface.
    applySurface(config.surface);
}

Embedding::~Embedding() { uninstall(); }

// Shared by the destructor and both failed-launch paths. The director is reset first, so the
// running scene ends while audio, clipboard and host are still installed.
void Embedding::uninstall() {
    Director::getInstance()->reset();
    try {
        UserDefault::getInstance()->setWriteInBackground(false);
    } catch (const std::exception& e) {
        // The destructor cannot throw; what could not be stored is said, and the values were kept in memory
        // until now.
        std::cerr << "error: " << e.what() << "\n";
    }
    TextureCache::getInstance()->setBackgroundLoading(false);
    Scene::setSpreadBuilds(false);
    Audio::setBackend(nullptr);
    if (mOwnsClipboard) Clipboard::setBackend(nullptr);
    if (mOwnsHost) HostBridge::install(nullptr);
    // Cleared so that a second call would not remove a clipboard or host that someone else has
    // installed since.
    mOwnsClipboard = mOwnsHost = false;
    mRenderer.reset();
}

// Hands the view's requested design size back unchanged and recomputes only the choice that
// depends on the surface's shape, so the size the application set at launch survives each resize.
void Embedding::applySurface(Size surface) {
    Director* director = Director::getInstance();
    director->setFrameSize(surface);
    const ViewMapping& view = director->getView();
    director->setDesignResolutionSize(view.requestedDesignSize.width, view.requestedDesignSize.height,
                                      fixedHeightWhenWider(surface, view.requestedDesignSize));
}

void Embedding::resize(Size surface) {
    // The last usable size stays in force, so the view is never computed from a zero side.
    if (surface.width <= 0 || surface.height <= 0) return;  // a minimised window reports 0 x 0
    applySurface(surface);
}

Size Embedding::surface() const { return Director::getInstance()->getFrameSize(); }

void Embedding::frame(double elapsedSeconds) {
    if (mPaused) return;
    // A negative or NaN time fails the comparison and counts as 0, so the game never steps
    // backwards.
    Director::getInstance()->mainLoop(static_cast<float>(elapsedSeconds > 0 ? elapsedSeconds : 0));
    ++mFrames;
    redraw();
}

// Advances nothing in the game and does not look at mPaused, so a host can repaint its window in
// the background too.
void Embedding::redraw() {
    if (!mRenderer) return;
    Director* director = Director::getInstance();
    mRenderer->render(director->getDrawList(), director->getView());
}

void Embedding::touch(TouchPhase phase, int fingerId, Vec2 pixel) { touches(phase, {TouchPoint{fingerId, pixel}}); }

// Ids and order are kept; only the locations change, using the view as it is now, so a resize
// affects the next touch at once.
void Embedding::touches(TouchPhase phase, const std::vector<TouchPoint>& pixels) {
    std::vector<TouchPoint> design;
    design.reserve(pixels.size());
    const ViewMapping& view = Director::getInstance()->getView();
    for (const TouchPoint& p : pixels) design.push_back({p.id, view.frameToDesign(p.location)});
    touchesInDesign(phase, design);
}

// touch and touches both end here, so this one test drops their input in the background as well as
// empty lists.
void Embedding::touchesInDesign(TouchPhase phase, const std::vector<TouchPoint>& points) {
    if (mPaused || points.empty()) return;
    Director::getInstance()->getEventDispatcher()->dispatchTouches(phase, points);
}

void Embedding::key(EmbedKey key, bool pressed) {
    if (mPaused) return;
    Director::getInstance()->getEventDispatcher()->dispatchKey(key, pressed);
}

// A repeated call does nothing, so the application hears of each move to the background once.
void Embedding::pause() {
    if (mPaused) return;
    mPaused = true;
    // Goes straight to the dispatcher, because touchesInDesign already drops everything once
    // mPaused is set.
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    mApp->applicationDidEnterBackground();
    // Comes after the application's callback, so settings it changes there are written too.
    UserDefault::getInstance()->flush();
}

void Embedding::resume() {
    if (!mPaused) return;
    // Cleared before the callback, so input or frames triggered from it are not dropped.
    mPaused = false;
    mApp->applicationWillEnterForeground();
}

bool Embedding::isQuitRequested() const { return Director::getInstance()->isQuitRequested(); }

}  // namespace eng
