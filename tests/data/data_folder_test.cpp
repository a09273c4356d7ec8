// DataFolder: the write check that runs before a heart is taken, and the folder lock between processes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "DataFixture.h"
#include "data/DataFolder.h"
#include "support/Unwritable.h"

namespace {

namespace fs = std::filesystem;

TEST(DataFolder, WriteProblemsNameTheFileAndChangeNothing) {
    qptest::FixtureDatabase db;
    eng::UserDefault::getInstance()->setIntegerForKey("kept", 1);
    EXPECT_EQ(DataFolder::writeProblem(db.path()), "");
    const std::pair<std::string, const char*> cases[] = {
        {db.path() + "quimbel_puzzle.db", "the database "},
        {db.path() + "UserDefault.txt", "the settings store "},
        {db.path(), "the data folder "},
    };
    for (const auto& [path, named] : cases) {
        qptest::Unwritable fixed(path);
        if (!fixed.done()) GTEST_SKIP() << "this system can make nothing unwritable for this user";
        const std::string problem = DataFolder::writeProblem(db.path());
        EXPECT_NE(problem.find(std::string(named) + (path.back() == '/' ? path.substr(0, path.size() - 1) : path)),
                  std::string::npos)
            << problem;
        EXPECT_NE(problem.find("cannot be written"), std::string::npos) << problem;
    }
    EXPECT_EQ(DataFolder::writeProblem(db.path()), "");
    for (const auto& entry : fs::directory_iterator(db.path()))
        EXPECT_EQ(entry.path().filename().string().find(".write-check"), std::string::npos) << "no probe left";
}

// The lock is held for the life of the process; a second process is told which one holds it.
TEST(DataFolder, ASecondProcessIsToldWhoHoldsTheFolder) {
    qptest::TempDataDir dir;
    ASSERT_EQ(DataFolder::lock(dir.path()), "");
    EXPECT_EQ(DataFolder::lock(dir.path()), "") << "the holder may ask again";
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    pid_t child = fork();
    if (child == 0) {
        // A process of its own: the lock file opened anew, as another program would (the same folder
        // written differently, so this copy of the process does not take it for its own).
        const std::string message = DataFolder::lock(dir.path() + "./");
        [[maybe_unused]] ssize_t n = write(answer[1], message.data(), message.size());
        _exit(0);
    }
    close(answer[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(answer[0], buffer, sizeof buffer)) > 0;) message.append(buffer, size_t(n));
    close(answer[0]);
    waitpid(child, nullptr, 0);
    EXPECT_NE(message.find("in use by another game process (process " + std::to_string(getpid()) + ")"),
              std::string::npos)
        << message;
}

}  // namespace
