// Finding the package folder beside the executable, the --assets folders, and the data folder check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/StartFolders.h"
#include "support/ScratchDir.h"

namespace {

using Paths = std::vector<std::string>;

// A tree with an executable folder bin/, and package folders made on demand.
struct Tree {
    qptest::ScratchDir dir{"start_folders"};
    std::string bin() const { return dir.path() + "bin/"; }
    std::string buildPackage() const { return bin() + "assets/"; }
    std::string installedPackage() const { return dir.path() + "share/quimbel-puzzle/"; }
    std::string package(const std::string& folder) const {
        dir.writeText(folder.substr(dir.path().size()) + StartFolders::kPackageMark, "1.0.1;\n");
        return folder;
    }
    std::string folder(const std::string& name) const {
        std::filesystem::create_directories(dir.path() + name);
        return dir.path() + name + "/";
    }
    Paths search(const Paths& assetDirs = {}) const {
        return StartFolders::assetSearchPaths(assetDirs, StartFolders::packageCandidates(bin()));
    }
};

// The error `search` throws, with its status.
StartFolders::Error refusal(const Tree& tree, const Paths& assetDirs = {}) {
    try {
        tree.search(assetDirs);
    } catch (const StartFolders::Error& e) {
        return e;
    }
    ADD_FAILURE() << "the search was not refused";
    return StartFolders::Error("", 0);
}

}  // namespace

TEST(StartFolders, FindsThePackageBesideTheExecutableOrUnderTheInstallPrefix) {
    Tree installed;
    installed.folder("bin");
    const std::string share = installed.package(installed.installedPackage());
    EXPECT_EQ(installed.search(), Paths{share});

    // A build tree keeps assets/ beside the game; that comes before an installed one.
    Tree both;
    both.package(both.installedPackage());
    const std::string beside = both.package(both.buildPackage());
    EXPECT_EQ(both.search(), Paths{beside});

    // A folder there without the data version list is not a package: the next place is taken.
    Tree wrong;
    wrong.folder("bin/assets/image");
    const std::string next = wrong.package(wrong.installedPackage());
    EXPECT_EQ(wrong.search(), Paths{next});
}

TEST(StartFolders, AssetsFoldersComeFirstAndMayHoldTheWholePackage) {
    Tree tree;
    const std::string overlay = tree.folder("overlay");
    const std::string package = tree.package(tree.installedPackage());
    EXPECT_EQ(tree.search({overlay}), (Paths{overlay, package}));

    // Relative folders are taken from the working directory.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(tree.dir.path());
    EXPECT_EQ(tree.search({"overlay"}), (Paths{overlay, package}));
    std::filesystem::current_path(cwd);

    // With no package beside the executable, an --assets folder holding one is enough.
    Tree bare;
    const std::string own = bare.package(bare.folder("own"));
    EXPECT_EQ(bare.search({own}), Paths{own});
}

TEST(StartFolders, RefusesAMissingAssetsFolderOrNoPackageNamingWhatWasSearched) {
    Tree tree;
    tree.package(tree.installedPackage());
    const StartFolders::Error missing = refusal(tree, {tree.dir.path() + "gone"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(std::string(missing.what()).find(tree.dir.path() + "gone"), std::string::npos) << missing.what();

    Tree empty;
    empty.folder("bin/assets");
    const std::string overlay = empty.folder("overlay");
    const StartFolders::Error none = refusal(empty, {overlay});
    EXPECT_EQ(none.status, 1);
    for (const std::string& searched : {overlay, empty.buildPackage(), empty.installedPackage()})
        EXPECT_NE(std::string(none.what()).find(searched), std::string::npos) << none.what();
}

TEST(StartFolders, DataFolderIsMadeWhenMissingAndRefusedWhenItCannotBeWritten) {
    qptest::ScratchDir dir("data_folder");
    StartFolders::checkDataFolder(dir.path() + "new/nested/");
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "new/nested"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "new/nested")) << "the trial file is left behind";

    const std::string underFile = dir.writeText("a-file", "x") + "/data/";
    std::vector<std::string> refused = {underFile};
    if (geteuid() != 0) {  // root writes through permission bits
        std::filesystem::create_directories(dir.path() + "read-only");
        std::filesystem::permissions(dir.path() + "read-only", std::filesystem::perms::owner_read |
                                                                   std::filesystem::perms::owner_exec);
        refused.push_back(dir.path() + "read-only/");
    }
    for (const std::string& folder : refused) {
        try {
            StartFolders::checkDataFolder(folder);
            ADD_FAILURE() << folder << " was taken as a data folder";
        } catch (const StartFolders::Error& e) {
            EXPECT_EQ(e.status, 1);
            EXPECT_NE(std::string(e.what()).find(folder.substr(0, folder.size() - 1)), std::string::npos) << e.what();
        }
    }
    if (geteuid() != 0) std::filesystem::permissions(dir.path() + "read-only", std::filesystem::perms::owner_all);
}
