// The shipped data as a test's package: the version list and the scripts of chosen data versions, taken
// from this build's compiled content (the data scripts the content compiler wrote) and the committed
// schema, so that a test can install the game as first released, play, and then update it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/AppDataMaker.h"
#include "data/SqliteManager.h"
#include "data/SqliteQuery.h"
#include "support/TempDataDir.h"
#include "text/MsgManager.h"

namespace contenttest {

namespace fs = std::filesystem;

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The content folder of the source tree (content/).
inline std::string contentSource() {
    return std::string(QP_SOURCE_ASSETS) + "../content/";
}

// Every data version the game ships, oldest first, as the build's version list names them.
inline std::vector<std::string> shippedVersions() {
    const std::string list = std::string(QP_BUILD_ASSETS) + "init/version.txt";
    std::string text = readText(list);
    std::vector<std::string> out;
    std::string entry;
    for (char c : text + ";") {
        if (c == ';') {
            if (!entry.empty()) out.push_back(entry);
            entry.clear();
        } else if (c != '\r' && c != '\n' && c != ' ') {
            entry += c;
        }
    }
    return out;
}

// Puts the scripts of `versions` into the package of `dir` and lists exactly those versions.
inline void installVersions(const qptest::TempDataDir& dir, const std::vector<std::string>& versions) {
    std::string list;
    for (const std::string& v : versions) {
        list += v + ";";
        for (const std::string& root : {std::string(QP_SOURCE_ASSETS), std::string(QP_BUILD_ASSETS)}) {
            const fs::path folder = fs::path(root) / "init" / v;
            if (!fs::is_directory(folder)) continue;
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().extension() != ".sql") continue;
                dir.writePackaged("init/" + v + "/" + entry.path().filename().string(),
                                  readText(entry.path().string()));
            }
        }
    }
    dir.writePackaged("init/version.txt", list);
}

// Applies the pending versions and loads the texts, as the title scene does, and answers the versions
// applied.
inline std::vector<std::string> bootstrap() {
    const AppDataMaker::Result result = AppDataMaker::make([](int) {}, [] {});
    EXPECT_TRUE(result.ok) << result.failure;
    MsgManager::getInstance()->initialize();
    return result.applied;
}

// Every row of a table as text, one line a row, in the order of `orderBy`.
inline std::string dumpTable(const std::string& table, const std::string& orderBy) {
    std::string out;
    SqliteManager::getInstance()->select("select * from " + table + " order by " + orderBy + ";",
                                         [&](sqlite3_stmt* s) {
                                             while (sqlite3_step(s) == SQLITE_ROW) {
                                                 for (int c = 0; c < sqlite3_column_count(s); ++c) {
                                                     if (c) out += '|';
                                                     out += SqliteQuery::columnText(s, c);
                                                 }
                                                 out += "\n";
                                             }
                                         });
    return table + ":\n" + out;
}

}  // namespace contenttest
