// The tools' headless engine and the stand-in files it may need.
#include "stagelib/GameHost.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/AudioManager.h"
#include "engine/headless/Harness.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "puzzle/FieldObjectPicture.h"

namespace stagetool {

namespace {

// Every frame the board's squares and obstacles ask the field-object sheet for.
std::vector<std::string> fieldObjectFrames() {
    std::vector<std::string> names = {
        "field_object_goal_01.png",           "field_object_nori_01.png",
        "field_object_wasabi_01.png",         "field_object_soysauce_small_01.png",
        "field_object_soysauce_large_01.png", "field_object_pudding_01.png",
        "field_object_chicken_01.png",        "field_object_chicken_02.png",
    };
    for (int i = 1; i <= 8; ++i) names.push_back("field_object_pudding_jump_0" + std::to_string(i) + ".png");
    for (int d = 0; d < 4; ++d) {
        for (int f = 1; f <= 2; ++f) {
            names.push_back("field_object_norimaki_" + std::to_string(d) + "_0" + std::to_string(f) + ".png");
        }
    }
    return names;
}

// A sheet of 1 x 1 frames, all taken from the one pixel of a 1 x 1 image.
void writeStandInSheet(const std::string& dir) {
    const std::string sheet = dir + field_object::kSheet;
    std::filesystem::create_directories(std::filesystem::path(sheet).parent_path());
    const std::string image = sheet.substr(0, sheet.size() - 6) + ".png";
    eng::savePng(image, 1, 1, {255, 255, 255, 255});
    std::ofstream out(sheet, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (const std::string& name : fieldObjectFrames()) {
        out << "<key>" << name << "</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
            << "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
            << "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string>"
            << "<key>sourceSize</key><string>{1,1}</string></dict>\n";
    }
    out << "</dict>\n<key>metadata</key>\n<dict><key>format</key><integer>2</integer>"
        << "<key>size</key><string>{1,1}</string><key>textureFileName</key><string>"
        << std::filesystem::path(image).filename().string() << "</string></dict>\n</dict>\n</plist>\n";
}

}  // namespace

GameHost& GameHost::get() {
    static GameHost host;
    return host;
}

GameHost::GameHost() : mHarness(std::make_unique<eng::Harness>()) {
    eng::FileUtils::getInstance()->setSearchPaths({QP_BUILD_ASSETS, QP_SOURCE_ASSETS});
    provideStandIns();
}

GameHost::~GameHost() {
    mHarness.reset();
    if (!mScratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(mScratch, ignored);
    }
}

void GameHost::provideStandIns() {
    auto* files = eng::FileUtils::getInstance();
    mRealPictures = files->isFileExist(field_object::kSheet);
    const AudioManager::eAUDIO_TYPE sounds[] = {AudioManager::SE_JUMP, AudioManager::SE_ROCK_MOVE,
                                                AudioManager::SE_ICE_BREAK};
    bool soundsMissing = false;
    for (auto type : sounds)
        soundsMissing = soundsMissing || !files->isFileExist(AudioManager::getFilePath(type));
    if (mRealPictures && !soundsMissing) return;

    mScratch =
        (std::filesystem::temp_directory_path() / ("quimbel-stage-" + std::to_string(getpid()))).string() +
        "/";
    std::filesystem::create_directories(mScratch);
    if (!mRealPictures) writeStandInSheet(mScratch);
    for (auto type : sounds) {
        const std::string path = AudioManager::getFilePath(type);
        if (files->isFileExist(path)) continue;
        std::filesystem::create_directories(std::filesystem::path(mScratch + path).parent_path());
        std::ofstream(mScratch + path, std::ios::binary);
    }
    files->addSearchPath(mScratch);
}

}  // namespace stagetool
