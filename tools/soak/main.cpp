// quimbel-soak-op: one operation of the crash soak on a data directory, made with the code the scenes
// use, so that tools/soak/soak.py can kill it at any moment. The settings and the database are written in
// the background, as the desktop and Android hosts write them, so the kills also land while a copy or a
// transaction waits for its writer.
//   draw AREA   the capsule machine's draw in the area: the first character not owned yet is stored
//               with the draw's settings (the free play used, the first draw reported)
//   visit AREA  the map's first visit of the area: the area stored as visited, the characters of its first
//               rewards owned and met
//   volume V    the options' music volume set to V (0 to 1)
#include <exception>
#include <stdexcept>
#include <iostream>
#include <string>
#include <vector>

#include "area/AreaStore.h"
#include "data/AreaData.h"
#include "data/AreaUserData.h"
#include "data/SqliteManager.h"
#include "data/UserDefaultManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "gacha/SceneGacha.h"

namespace {

const char* kUsage =
    "usage: quimbel-soak-op --data-dir DIR (draw AREA | visit AREA | volume V)\n"
    "  draw AREA   draw a capsule in the area as the capsule machine does (the first character not owned)\n"
    "  visit AREA  the map's first visit of the area, as the map stores it\n"
    "  volume V    set the music volume to V (0 to 1) as the options do\n";

int draw(int areaId) {
    const auto owned = AreaUserData::selectAreaCharaUserMapByArea(areaId);
    for (const auto& [charaId, areaChara] : AreaData::selectAreaCharaMapByArea(areaId)) {
        if (owned.count(charaId)) continue;
        SceneGacha::updateData(areaChara);
        std::cout << "drew character " << charaId << " in area " << areaId << "\n";
        return 0;
    }
    std::cerr << "quimbel-soak-op: area " << areaId << " has no character left to draw\n";
    return 1;
}

template <typename T>
T number(const std::string& text, T (*parse)(const std::string&, size_t*)) {
    size_t used = 0;
    try {
        const T value = parse(text, &used);
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    throw std::invalid_argument("'" + text + "' is not a number");
}

int toInt(const std::string& text, size_t* used) {
    return std::stoi(text, used);
}
float toFloat(const std::string& text, size_t* used) {
    return std::stof(text, used);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 4 || args[0] != "--data-dir") {
        std::cerr << kUsage;
        return 2;
    }
    try {
        auto* files = eng::FileUtils::getInstance();
        files->setSearchPaths({QP_BUILD_ASSETS, QP_SOURCE_ASSETS});
        files->setWritablePath(args[1]);
        auto* store = eng::UserDefault::getInstance();
        store->setWriteInBackground(true);
        SqliteManager::getInstance()->setWriteInBackground(true);
        int status = -1;
        if (args[2] == "draw") status = draw(number(args[3], toInt));
        if (args[2] == "visit") {
            area::storeFirstVisit(number(args[3], toInt));
            status = 0;
        }
        if (args[2] == "volume") {
            UserDefaultManager::getInstance()->setFloat(UserDefaultManager::BGM_VOLUME, number(args[3], toFloat));
            status = 0;
        }
        SqliteManager::getInstance()->setWriteInBackground(false);
        store->flush();
        if (status >= 0) return status;
        std::cerr << "quimbel-soak-op: unknown operation '" << args[2] << "'\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "quimbel-soak-op: " << e.what() << "\n";
        return 1;
    }
}
