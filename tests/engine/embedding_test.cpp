// The embedding as a host meets it: bad folders stop the start with the folder named and nothing left
// installed; touches arrive in design units from surface pixels; the background stops frames, input and
// sound and comes back; a resize keeps the design rule; the game's quit request reaches the host; settings
// written in the background are on disk at a pause and at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Error.h"
#include "engine/embed/Embedding.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/ScratchDir.h"

using namespace eng;

namespace {

struct Seen {
    int id;
    Vec2 location;
};

class RecordingApp : public Application {
public:
    bool launch = true;
    int backgrounds = 0, foregrounds = 0;
    std::vector<Seen> began;
    int cancelled = 0;
    std::vector<KeyCode> keys;

    bool applicationDidFinishLaunching() override {
        if (!launch) return false;
        Scene* scene = Scene::create();
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t) {
            began.push_back({t->getId(), t->getLocation()});
            return true;
        };
        listener->onTouchCancelled = [this](Touch*) { ++cancelled; };
        auto* keyboard = EventListenerKeyboard::create();
        keyboard->onKeyPressed = [this](KeyCode k) {
            keys.push_back(k);
            if (k == KeyCode::Back) Director::getInstance()->requestQuit();
        };
        auto* dispatcher = Director::getInstance()->getEventDispatcher();
        dispatcher->addEventListenerWithSceneGraphPriority(listener, scene);
        dispatcher->addEventListenerWithSceneGraphPriority(keyboard, scene);
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        ++backgrounds;
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foregrounds;
        Director::getInstance()->startAnimation();
    }
};

class NoHost : public HostBridge {
public:
    void callStaticVoidMethod(const std::string&, const std::string&, const std::string&,
                              const std::vector<HostArg>&) override {}
};

TEST(Embedding, BadFoldersStopTheStartNamingTheFolderAndLeaveNothingInstalled) {
    qptest::ScratchDir dir("embedding");
    dir.writeText("assets/init/version.txt", "1\n");
    dir.writeText("empty/readme.txt", "");
    const std::string aFile = dir.writeText("plain-file", "x");
    struct Case {
        const char* name;
        std::vector<std::string> assets;
        std::string data;
        std::string named;  // the folder the message must name
        std::string reason;
    };
    const Case cases[] = {
        {"missing assets folder", {dir.path() + "nowhere"}, dir.path() + "data", dir.path() + "nowhere",
         "does not exist"},
        {"assets folder without the data-version list", {dir.path() + "empty"}, dir.path() + "data",
         dir.path() + "empty", "init/version.txt"},
        {"data folder that cannot be made", {dir.path() + "assets"}, aFile + "/data", aFile + "/data",
         "cannot"},
    };
    for (const Case& c : cases) {
        EmbedConfig config;
        config.assetDirs = c.assets;
        config.requiredAsset = "init/version.txt";
        config.dataDir = c.data;
        config.host = std::make_unique<NoHost>();
        try {
            Embedding game(std::make_unique<RecordingApp>(), std::move(config));
            ADD_FAILURE() << c.name << ": started";
        } catch (const EngineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
        }
        EXPECT_EQ(HostBridge::installed(), nullptr) << c.name;
        EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr) << c.name;
    }

    auto app = std::make_unique<RecordingApp>();
    app->launch = false;
    EmbedConfig config;
    config.host = std::make_unique<NoHost>();
    EXPECT_THROW(Embedding(std::move(app), std::move(config)), EngineError);
    EXPECT_EQ(HostBridge::installed(), nullptr) << "a failed launch removes the host it was given";
}

TEST(Embedding, AGoodStartSetsTheFoldersAndInstallsTheHostForItsLifetime) {
    qptest::ScratchDir dir("embedding");
    dir.writeText("assets/init/version.txt", "1\n");
    EmbedConfig config;
    config.assetDirs = {dir.path() + "assets"};
    config.requiredAsset = "init/version.txt";
    config.dataDir = dir.path() + "fresh/data";
    config.host = std::make_unique<NoHost>();
    {
        Embedding game(std::make_unique<RecordingApp>(), std::move(config));
        auto* files = FileUtils::getInstance();
        EXPECT_EQ(files->fullPathForFilename("init/version.txt"), dir.path() + "assets/init/version.txt");
        EXPECT_EQ(files->getWritablePath(), dir.path() + "fresh/data/");
        EXPECT_NE(HostBridge::installed(), nullptr);
        EXPECT_NE(Director::getInstance()->getRunningScene(), nullptr);
    }
    EXPECT_EQ(HostBridge::installed(), nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr) << "the end of the embedding ends the scene";
    FileUtils::getInstance()->setWritablePath("");
}

// A host may be stopped right after a pause: pause waits for the settings writer, and says so when the
// store cannot be written. The end of the embedding stores what is left and writes through again.
TEST(Embedding, SettingsWrittenInTheBackgroundAreOnDiskAtAPauseAndAtTheEnd) {
    qptest::ScratchDir dir("embedding");
    EmbedConfig config;
    config.dataDir = dir.path() + "data";
    config.writeSettingsInBackground = true;
    auto* store = UserDefault::getInstance();
    const std::string later = dir.path() + "later/UserDefault.txt";
    {
        Embedding game(std::make_unique<RecordingApp>(), std::move(config));
        EXPECT_TRUE(store->isWritingInBackground());
        store->setFilePath(later);  // a folder that is not there yet
        store->setIntegerForKey("volume", 3);
        EXPECT_THROW(game.pause(), FileError);
        game.resume();
        std::filesystem::create_directories(dir.path() + "later");
        game.pause();
        store->setFilePath(later);  // forgets what is in memory: the file must hold it
        EXPECT_EQ(store->getIntegerForKey("volume"), 3);
        game.resume();
        store->setIntegerForKey("volume", 4);
    }
    EXPECT_FALSE(store->isWritingInBackground());
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("volume"), 4);
    store->setFilePath("");
    FileUtils::getInstance()->setWritablePath("");
}

TEST(Embedding, TouchesKeysAndTheBackgroundAsAHostDrivesThem) {
    auto owned = std::make_unique<RecordingApp>();
    RecordingApp& app = *owned;
    EmbedConfig config;
    config.surface = Size(375, 667);  // half the design size: a pixel is two design units
    Embedding game(std::move(owned), std::move(config));
    game.frame(1.0 / 60);

    game.touch(TouchPhase::Began, 3, Vec2(100, 0));  // the top edge, y down
    ASSERT_EQ(app.began.size(), 1u);
    EXPECT_EQ(app.began[0].id, 3);
    EXPECT_NEAR(app.began[0].location.x, 200, 1e-3);
    EXPECT_NEAR(app.began[0].location.y, 1334, 1e-3);

    const unsigned long long framesBefore = Director::getInstance()->getTotalFrames();
    game.pause();
    game.pause();  // a second notice changes nothing
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.cancelled, 1) << "the finger down when the app left is cancelled";
    game.frame(1.0 / 60);
    game.touch(TouchPhase::Began, 4, Vec2(10, 10));
    game.key(KeyCode::Enter, true);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), framesBefore) << "no frame in the background";
    EXPECT_EQ(app.began.size(), 1u);
    EXPECT_TRUE(app.keys.empty());

    game.resume();
    game.resume();
    EXPECT_EQ(app.foregrounds, 1);
    game.frame(1.0 / 60);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), framesBefore + 1);

    game.resize(Size(1000, 1000));  // wider than 750:1334: the height stays, more shows at the sides
    EXPECT_EQ(Director::getInstance()->getResolutionPolicy(), ResolutionPolicy::FixedHeight);
    game.resize(Size(0, 0));  // a minimised window: kept as it was
    EXPECT_EQ(game.surface(), Size(1000, 1000));

    EXPECT_FALSE(game.isQuitRequested());
    game.key(KeyCode::Back, true);
    EXPECT_TRUE(game.isQuitRequested()) << "Back at the first screen asks the host to quit";
}

}  // namespace
