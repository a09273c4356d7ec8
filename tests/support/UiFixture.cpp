// Stand-in toolkit assets and the running scene of toolkit tests.
#include "support/UiFixture.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "audio/AudioManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "ui/KeyTouch.h"
#include "ui/TouchDataManager.h"
#include "ui/TouchSprite.h"

namespace qptest {

namespace fs = std::filesystem;

// The two paths are simply joined, so `root` must end with a separator. The buffer holds four
// bytes a pixel, row after row: a 600 by 420 picture takes 1,008,000 bytes.
void writePicture(const std::string& root, const std::string& relative, int width, int height,
                  eng::Color4B color) {
    fs::create_directories(fs::path(root + relative).parent_path());
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(width) * size_t(height) * 4);
    for (int i = 0; i < width * height; ++i) rgba.insert(rgba.end(), {color.r, color.g, color.b, color.a});
    eng::savePng(root + relative, width, height, rgba);
}

// Button sizes come from the header's constants, so tests can work out positions from the same
// values; the "no" button shares the size of "yes". Existing files are replaced, so calling it
// again on the same root is fine.
void writeToolkitAssets(const std::string& root) {
    writePicture(root, "image/common/dialog/dialog_base01.png", 600, 420);
    writePicture(root, "image/common/dialog/dialog_base02.png", 600, 260);
    writePicture(root, "image/common/dialog/btn_dialog_close.png", int(kCloseButtonSize.width),
                 int(kCloseButtonSize.height));
    writePicture(root, "image/common/dialog/btn_dialog_yes.png", int(kYesButtonSize.width),
                 int(kYesButtonSize.height));
    writePicture(root, "image/common/dialog/btn_dialog_no.png", int(kYesButtonSize.width),
                 int(kYesButtonSize.height));
    writePicture(root, "image/common/util/button_pagedown_dialog.png", int(kPageButtonSize.width),
                 int(kPageButtonSize.height));
    writePicture(root, "image/common/util/button_pageup_dialog.png", int(kPageButtonSize.width),
                 int(kPageButtonSize.height));
    writePicture(root, "image/character/chara_001/chara_001_01.png", 120, 120);
    writePicture(root, "test/button.png", int(kButtonSize.width), int(kButtonSize.height));
    writePicture(root, "test/button_off.png", int(kButtonSize.width), int(kButtonSize.height),
                 eng::Color4B(90, 90, 90, 255));
    fs::create_directories(root + "fonts");
    // Throws if the font isn't installed, which fails the test at once.
    fs::copy_file(kTestFontPath, root + "fonts/uzura.ttf", fs::copy_options::overwrite_existing);
    // The paths come from AudioManager, so they follow any change there. The contents are a plain
    // word, not audio data.
    for (auto type : {AudioManager::SE_BUTTON, AudioManager::SE_ROCK_MOVE}) {
        std::string path = root + AudioManager::getFilePath(type);
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "sound";
    }
}

std::vector<TouchSprite*> buttonsIn(eng::Node* root) {
    return KeyTouch::buttonsIn(root);
}

eng::Vec2 worldOf(const eng::Node* node) {
    return node->convertToWorldSpaceAR(eng::Vec2(0, 0));
}

// The assets and search path must be in place before startScene, since nodes made afterwards look
// their pictures up there. The folder name joins suite, test and process id, so test processes
// running side by side don't share files.
UiTest::UiTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // Parameterized tests have slashes in their names, which would otherwise make nested folders:
    // "Works/0" becomes "Works_0".
    std::replace(name.begin(), name.end(), '/', '_');
    mRoot = (fs::temp_directory_path() / ("qp_ui_" + name + "_" + std::to_string(getpid()))).string() + "/";
    // A process id can be reused, so files left by an earlier run are cleared first.
    fs::remove_all(mRoot);
    writeToolkitAssets(mRoot);
    auto* files = eng::FileUtils::getInstance();
    mSavedSearchPaths = files->getSearchPaths();
    files->setSearchPaths({mRoot});
    // Settings written by the code under test stay in the scratch folder.
    fs::create_directories(mRoot + "data");
    files->setWritablePath(mRoot + "data/");
    eng::UserDefault::getInstance()->setFilePath(mRoot + "data/UserDefault.txt");
    startScene();
}

// The harness goes first, while the textures and files its scene may use still exist; the cache is
// then emptied so that the next test reads its own pictures.
UiTest::~UiTest() {
    mHarness.reset();
    TouchDataManager::getInstance()->setTouching(false);
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::FileUtils::getInstance()->setSearchPaths(mSavedSearchPaths);
    // With an error code, remove_all reports a failed removal instead of throwing out of a
    // destructor, which would end the process.
    std::error_code ignored;
    fs::remove_all(mRoot, ignored);
}

// The old harness is destroyed before the new one is made; assigning alone would build the second
// while the first still lived. Pointers that a test kept into the earlier scene must not be used
// after this call.
void UiTest::startScene(eng::Size frameSize) {
    mHarness.reset();
    mHarness = std::make_unique<eng::Harness>(frameSize);
    TouchDataManager::getInstance()->setTouching(false);
    mScene = eng::Scene::create();
    mHarness->runScene(mScene);
}

void UiTest::tapAndSettle(eng::Vec2 point) {
    mHarness->tap(point);
    mHarness->step(16);
}

// Counts over the whole history of the current harness, so a test interested in one tap should
// compare the count before and after it.
int UiTest::buttonSoundCount() const {
    const auto& history = mHarness->audio().history();
    return int(
        std::count(history.begin(), history.end(), AudioManager::getFilePath(AudioManager::SE_BUTTON)));
}

}  // namespace qptest
