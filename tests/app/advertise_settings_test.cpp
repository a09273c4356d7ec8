// The ad account settings: the packaged file, the environment overrides, and clear errors for bad values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "bridge/AdvertiseManager.h"
#include "bridge/AdvertiseSettings.h"
#include "engine/platform/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// Returns the message of the settings error, or an empty string if nothing was thrown. Other
// exception types pass through and fail the test.
std::string errorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const AdvertiseSettingsError& e) {
        return e.what();
    }
    return "";
}

// The ids are kept as text: "0456" must not lose its leading zero, as it would if it were read as
// a number.
TEST(AdvertiseSettings, ParsesTheIdsAndLeavesMissingOnesEmpty) {
    auto s = AdvertiseSettings::parse(R"({"imobile": {"partner_id": "123", "media_id": "0456"}})", "f.json");
    EXPECT_EQ(s.imobilePartnerId, "123");
    EXPECT_EQ(s.imobileMediaId, "0456");
    EXPECT_EQ(s.imobileNativeSpotId, "");
    EXPECT_EQ(AdvertiseSettings::parse("{}", "f.json").imobilePartnerId, "");
}

// The cases go from the outside in: broken JSON, a wrong top level, a wrong section, a value that
// is not a string (77), and a string with a character that is no digit ("12 34").
TEST(AdvertiseSettings, BadFilesNameTheSourceKeyAndValue) {
    const std::pair<const char*, const char*> cases[] = {
        {"{", "f.json: not valid JSON"},
        {"[1]", "f.json: expected a JSON object"},
        {R"({"imobile": 5})", R"(f.json: "imobile" must be an object)"},
        {R"({"imobile": {"media_id": 77}})", "f.json: imobile.media_id: expected a string of decimal digits"},
        {R"({"imobile": {"native_spot_id": "12 34"}})",
         R"(f.json: imobile.native_spot_id: expected decimal digits, got "12 34")"},
    };
    for (const auto& [text, message] : cases) {
        std::string error = errorOf([&] { AdvertiseSettings::parse(text, "f.json"); });
        // rfind with position 0 can match at the start alone, so this is a "starts with" test.
        // Text after the expected part, such as a parser's detail, is allowed.
        EXPECT_EQ(error.rfind(message, 0), 0u) << text << " gave: " << error;
    }
}

// Makes a temporary folder the sole search path, so a settings file packaged with the build cannot
// be found by accident.
class AdvertiseSettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        mRoot = fs::temp_directory_path() / ("qp_ad_settings_" + std::to_string(::getpid()));
        fs::create_directories(mRoot / "config");
        // FileUtils is shared by the whole process, so TearDown has to put these paths back for
        // later tests.
        mSavedPaths = eng::FileUtils::getInstance()->getSearchPaths();
        eng::FileUtils::getInstance()->setSearchPaths({mRoot.string() + "/"});
    }
    void TearDown() override {
        eng::FileUtils::getInstance()->setSearchPaths(mSavedPaths);
        fs::remove_all(mRoot);
    }
    // The temporary stream is destroyed at the end of the statement, which writes out and closes
    // the file before a test loads it.
    void write(const std::string& text) { std::ofstream(mRoot / AdvertiseSettings::FILE) << text; }

    fs::path mRoot;
    std::vector<std::string> mSavedPaths;
    std::map<std::string, std::string> env;
    // Stands in for std::getenv and, like it, returns null for an unset name. The returned pointer
    // refers to the string inside `env`, so it holds until that entry is changed or removed.
    std::function<const char*(const char*)> getEnv = [this](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
};

// The override works per id: media_id goes from "2" to "20" while its neighbours keep the file's
// values. A bad value from the environment is refused too, with the variable named as the source.
TEST_F(AdvertiseSettingsFile, TheEnvironmentOverridesThePackagedFile) {
    write(R"({"imobile": {"partner_id": "1", "media_id": "2", "native_spot_id": "3"}})");
    env["QP_IMOBILE_MEDIA_ID"] = "20";
    auto s = AdvertiseSettings::load(getEnv);
    EXPECT_EQ(s.imobilePartnerId, "1");
    EXPECT_EQ(s.imobileMediaId, "20");
    EXPECT_EQ(s.imobileNativeSpotId, "3");

    env["QP_IMOBILE_PARTNER_ID"] = "x1";
    EXPECT_EQ(errorOf([&] { AdvertiseSettings::load(getEnv); }),
              R"(environment QP_IMOBILE_PARTNER_ID: expected decimal digits, got "x1")");
}

// SetUp creates the config folder but no file in it; that gives empty ids and no exception.
TEST_F(AdvertiseSettingsFile, NoFileMeansNoAccount) {
    auto s = AdvertiseSettings::load(getEnv);
    EXPECT_EQ(s.imobilePartnerId, "");
    EXPECT_EQ(s.imobileMediaId, "");
    EXPECT_EQ(s.imobileNativeSpotId, "");
}

// The ids land in static members, so they outlive this test within the same process.
TEST_F(AdvertiseSettingsFile, InitializeCopiesTheIdsIntoTheManager) {
    write(R"({"imobile": {"partner_id": "11", "media_id": "22", "native_spot_id": "33"}})");
    AdvertiseManager::getInstance()->initialize();
    EXPECT_EQ(AdvertiseManager::IMOBILE_PARTNER_ID, "11");
    EXPECT_EQ(AdvertiseManager::IMOBILE_MEDIA_ID, "22");
    EXPECT_EQ(AdvertiseManager::IMOBILE_NATIVE_SPOT_ID, "33");
}

}  // namespace
