// The settings store: typed values across a restart, crash safety under kills (writing through and in the
// background), damaged files set aside, background write failures handed back to the caller.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Error.h"
#include "engine/platform/UserDefault.h"

namespace fs = std::filesystem;
using eng::UserDefault;

namespace {
class UserDefaultTest : public ::testing::Test {
protected:
    fs::path dir;
    std::string file;
    UserDefault* store = UserDefault::getInstance();

    void SetUp() override {
        dir = fs::temp_directory_path() / ("qp_store_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "UserDefault.txt").string();
        store->setFilePath(file);
    }
    void TearDown() override {
        try {
            store->setWriteInBackground(false);
        } catch (const std::exception&) {
        }
        fs::remove_all(dir);
    }
};
}  // namespace

TEST_F(UserDefaultTest, TypedValuesSurviveARestartAndAbsentKeysGiveDefaults) {
    store->setBoolForKey("b", true);
    store->setIntegerForKey("i", -42);
    store->setLongForKey("l", 1700000000123LL);
    store->setFloatForKey("f", 0.25f);
    store->setDoubleForKey("d", 1.0 / 3);
    store->setStringForKey("s", "tab\there\nline\\end");
    store->reload();
    EXPECT_TRUE(store->getBoolForKey("b"));
    EXPECT_EQ(store->getIntegerForKey("i"), -42);
    EXPECT_EQ(store->getLongForKey("l"), 1700000000123LL);
    EXPECT_FLOAT_EQ(store->getFloatForKey("f"), 0.25f);
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("d"), 1.0 / 3);
    EXPECT_EQ(store->getStringForKey("s"), "tab\there\nline\\end");
    EXPECT_EQ(store->getIntegerForKey("missing", 7), 7);
    EXPECT_FLOAT_EQ(store->getFloatForKey("missing", 0.5f), 0.5f);
    EXPECT_EQ(store->getStringForKey("i-as-text-is-fine"), "");
    store->deleteValueForKey("i");
    store->reload();
    EXPECT_FALSE(store->hasKey("i"));
    EXPECT_TRUE(store->getLoadProblem().empty());
}

TEST_F(UserDefaultTest, DamagedFileIsSetAsideAndDefaultsAreUsed) {
    store->setIntegerForKey("stars", 12);
    {
        // Cut the file in the middle, as a full disk or a foreign edit might leave it.
        std::string content;
        std::ifstream(file) >> std::noskipws >> content;
        std::ifstream in(file);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(file, std::ios::trunc) << all.substr(0, all.size() / 2);
    }
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("stars", -1), -1);
    EXPECT_NE(store->getLoadProblem().find("damaged"), std::string::npos);
    bool kept = false;
    for (const auto& entry : fs::directory_iterator(dir))
        kept |= entry.path().filename().string().rfind("UserDefault.txt.damaged-", 0) == 0;
    EXPECT_TRUE(kept);
    store->setIntegerForKey("stars", 3);  // the store works on after the damage
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("stars"), 3);
}

TEST_F(UserDefaultTest, KillDuringWritesLeavesEveryKeyAtItsOldOrNewValue) {
    // A child rewrites two keys in lockstep; we kill it at varying moments and check what was kept. The
    // background writer skips copies that a newer one replaced, so it may keep an older pair, never a torn one.
    for (const bool inBackground : {false, true}) {
        SCOPED_TRACE(inBackground ? "writing in the background" : "writing through");
        for (int round = 0; round < 12; ++round) {
            store->setIntegerForKey("a", 0);
            store->setIntegerForKey("b", 0);
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                UserDefault* s = UserDefault::getInstance();
                s->reload();
                s->setWriteInBackground(inBackground);
                for (int v = 1;; ++v) {
                    s->setIntegerForKey("a", v);
                    s->setIntegerForKey("b", v);
                }
            }
            ::usleep(2000 + round * 1500);
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            store->reload();
            int a = store->getIntegerForKey("a", -1), b = store->getIntegerForKey("b", -1);
            EXPECT_TRUE(store->getLoadProblem().empty()) << store->getLoadProblem();
            // b is written after a, so the file holds a == b or a == b + 1.
            EXPECT_TRUE(a == b || a == b + 1) << "a=" << a << " b=" << b;
            EXPECT_GE(b, 0);
        }
    }
}

// Writing in the background: sets return at once and read back from memory; a write that fails is thrown
// on the caller's thread naming the file, nothing set is lost, and once the disk takes it again every
// value is stored.
TEST_F(UserDefaultTest, BackgroundWriteFailuresReachTheCallerAndNothingIsLost) {
    const fs::path later = dir / "later";
    const std::string inLater = (later / "UserDefault.txt").string();
    store->setFilePath(inLater);  // its folder does not exist yet: every write fails
    store->setWriteInBackground(true);
    store->setIntegerForKey("a", 1);
    EXPECT_EQ(store->getIntegerForKey("a"), 1);
    try {
        store->flush();
        ADD_FAILURE() << "a write into a missing folder was taken as stored";
    } catch (const eng::FileError& e) {
        EXPECT_NE(std::string(e.what()).find(inLater), std::string::npos) << e.what();
    }
    fs::create_directories(later);
    store->setIntegerForKey("b", 2);
    store->flush();
    store->setWriteInBackground(false);
    store->reload();
    EXPECT_EQ(store->getIntegerForKey("a"), 1);
    EXPECT_EQ(store->getIntegerForKey("b"), 2);
}

// A store that is there but cannot be read is not taken for an absent one: every access fails naming the
// file and nothing is written over it. Root reads any file, so the store is tried as another user.
TEST_F(UserDefaultTest, UnreadableStoreIsAnErrorAndIsNeverOverwritten) {
    store->setIntegerForKey("volume", 3);
    const std::string before = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    fs::permissions(dir, fs::perms::all);
    fs::permissions(file, ::geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
    pid_t child = fork();
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) _exit(10);
        store->setFilePath(file);
        int failures = 0;
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                store->setIntegerForKey("volume", 9);
            } catch (const eng::FileError& e) {
                failures += std::string(e.what()).find(file) != std::string::npos;
            }
        }
        try {
            store->getIntegerForKey("volume");
        } catch (const eng::FileError&) {
            ++failures;
        }
        _exit(failures == 3 ? 0 : 11);
    }
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), before);
}

// Two writers of one store (two processes) never trip over each other's temporary file.
TEST_F(UserDefaultTest, TwoWritersEachUseTheirOwnTemporaryFile) {
    pid_t children[2];
    for (int n = 0; n < 2; ++n) {
        children[n] = fork();
        if (children[n] == 0) {
            try {
                for (int i = 0; i < 100; ++i) store->setIntegerForKey("writer" + std::to_string(n), i);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "writer %d: %s\n", n, e.what());
                _exit(1);
            }
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    store->reload();
    EXPECT_TRUE(store->getLoadProblem().empty()) << store->getLoadProblem();
}
