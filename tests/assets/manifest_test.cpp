// The asset manifest: every packaged picture, sound, font, timeline or particle path (and sheet frame) that
// the game's code names exists among the built assets, and every built file is named by something: the
// code, the compiled data (the pictures of map animations and talks), another built file (a sheet's
// image, a timeline's pictures, a particle texture, a font's licence), a committed JSON file of the
// package (the house ad's picture), or the list of names awaiting the
// screens that will use them (awaited_names.txt).
//
// Names come from the string literals of src/: whole paths and frame names, "%d"-style formats expanded
// over the values the game uses (kExpansions), and prefixes that code completes at run time (such as
// "field_object_norimaki_" + direction + "_01.png"), which must start some built name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "BuiltAssets.h"

namespace fs = std::filesystem;

namespace {

// Values that the data decides, over which the formats below expand. The character ids come from the
// chara rows of the build's compiled data scripts (builtCharacterIds); the others are the code's own
// constants: areas 1 to 3 have capsule machines, and character 1 is the player's own.
struct DataValues {
    std::vector<int> characterIds{1};
    std::vector<int> areaIds{1, 2, 3};
    // Background tiles of each area map (bg_column_count x bg_row_count): the maps are drawn 3 x 4.
    int areaTileCount = 12;
    // Speech-frame types of the talk rows: those of the compiled talks (builtTalkFrameTypes), or the plain
    // bubble and the centred narration frame the talk code knows when no content is compiled.
    std::vector<int> talkFrameTypes{1, 4};
};

// Calls `each` with every line of the compiled data scripts (init/<version>/dml_N.sql of the build's
// assets).
template <typename Each>
void eachDataLine(Each each) {
    const fs::path init = fs::path(assettest::builtRoot()) / "init";
    if (!fs::is_directory(init)) return;
    for (const auto& entry : fs::recursive_directory_iterator(init)) {
        if (entry.path().extension() != ".sql") continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) each(line);
    }
}

// The character ids of the chara rows in the compiled data scripts (init/<version>/dml_N.sql of the
// build's assets), ascending; {1}, the player's own, when no content is compiled.
std::vector<int> builtCharacterIds() {
    std::set<int> ids;
    const std::regex row(R"(insert into chara values \((\d+),)");
    eachDataLine([&](const std::string& line) {
        std::smatch m;
        if (std::regex_search(line, m, row)) ids.insert(std::stoi(m[1].str()));
    });
    if (ids.empty()) return {1};
    return std::vector<int>(ids.begin(), ids.end());
}

// The frame types of the speakers' talk rows in the compiled data scripts (effect rows, target 3, show
// no frame), ascending; empty without content.
std::vector<int> builtTalkFrameTypes() {
    std::set<int> types;
    const std::regex row(R"(insert into chara_action_talk values \(-?\d+, -?\d+, (-?\d+), -?\d+, (-?\d+),)");
    eachDataLine([&](const std::string& line) {
        std::smatch m;
        if (std::regex_search(line, m, row) && m[1].str() != "3") types.insert(std::stoi(m[2].str()));
    });
    return std::vector<int>(types.begin(), types.end());
}

// The board sizes the puzzle layout fits: widths 4 to 8, heights from 3 to the tallest board that stays
// below the move counters for that width.
std::vector<std::pair<int, int>> boardSizes() {
    std::vector<std::pair<int, int>> out;
    const std::map<int, int> tallest = {{4, 7}, {5, 7}, {6, 8}, {7, 8}, {8, 10}};
    for (const auto& [w, maxH] : tallest)
        for (int h = 3; h <= maxH; ++h) out.emplace_back(w, h);
    return out;
}

std::string format(const std::string& fmt, const std::vector<int>& values) {
    // Formats here hold only %d, %02d and %03d; each takes the next value.
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            out += fmt[i];
            continue;
        }
        size_t j = i + 1;
        while (j < fmt.size() && std::isdigit(static_cast<unsigned char>(fmt[j]))) ++j;
        std::string conversion = fmt.substr(i, j - i + 1);
        char buf[32];
        std::snprintf(buf, sizeof buf, conversion.c_str(), values.at(next++));
        out += buf;
        i = j;
    }
    return out;
}

// How to expand each format the code uses. A format missing here fails the test, naming it, so that a
// new one gets its values rather than going unchecked. A known format may expand to nothing while the data
// that decides its values is still empty.
std::optional<std::vector<std::string>> expand(const std::string& literal, const DataValues& data) {
    std::vector<std::string> out;
    auto each = [&](const std::vector<int>& values, int repeat) {
        for (int v : values) out.push_back(format(literal, std::vector<int>(repeat, v)));
    };
    size_t specs = std::count(literal.begin(), literal.end(), '%');
    if (literal.find("_bg_%02d.png") != std::string::npos) {
        for (int area : data.areaIds)
            for (int tile = 1; tile <= data.areaTileCount; ++tile)
                out.push_back(format(literal, {area, area, tile}));
    } else if (literal.find("area_cloud_%02d") != std::string::npos) {
        each({1, 2, 3, 4, 5, 6}, 1);  // the cloud pictures the map layout uses
    } else if (literal.find("area_square_%02d") != std::string::npos) {
        each({1, 2, 3}, 1);  // a stage square with 0, 1 or 2 stars
    } else if (literal.find("button_demo%02d") != std::string::npos) {
        each({1, 2, 3, 4, 5, 6}, 1);  // the detail panel's six talk buttons
    } else if (literal.find("frame_%02d_%d") != std::string::npos) {
        for (int type : data.talkFrameTypes)
            for (int side : {0, 1}) out.push_back(format(literal, {type, side}));
    } else if (literal.find("gamefield01_%dx%d") != std::string::npos) {
        for (auto [w, h] : boardSizes()) out.push_back(format(literal, {w, h}));
    } else if (literal.find("pudding_jump_%02d") != std::string::npos) {
        each({1, 2, 3, 4, 5, 6, 7, 8}, 1);
    } else if (literal.find("_game_%d.png") != std::string::npos) {
        each({0, 1, 2, 3}, 1);  // the piece's four direction pictures, UP to LEFT
    } else if (literal.find("chara_%03d_%02d") != std::string::npos) {
        for (int id : data.characterIds)  // the map's two idle pictures of each character
            for (int picture : {1, 2}) out.push_back(format(literal, {id, id, picture}));
    } else if (literal.find("chara_%03d") != std::string::npos) {
        each(data.characterIds, int(specs));
    } else if (literal.find("aria%02d") != std::string::npos ||
               literal.find("area%02d") != std::string::npos) {
        each(data.areaIds, int(specs));
    } else {
        return std::nullopt;
    }
    return out;
}

bool isBuiltKind(const std::string& s) {
    for (const std::string& root : assettest::kBuiltRoots)
        if (s.starts_with(root)) return true;
    return false;
}

bool hasAssetExtension(const std::string& s) {
    for (const char* ext : {".png", ".plist", ".lwf", ".mp3", ".ttf"})
        if (s.ends_with(ext)) return true;
    return false;
}

struct CodeNames {
    std::map<std::string, std::string> names;     // full path or frame name -> where the code names it
    std::map<std::string, std::string> prefixes;  // a name's start the code completes at run time
    std::vector<std::string> unknownFormats;
};

CodeNames scanCode(const DataValues& data) {
    CodeNames out;
    const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    const std::regex pathText("[A-Za-z0-9_./%-]+");
    for (const auto& entry : fs::recursive_directory_iterator(assettest::codeRoot())) {
        std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        // Lines that are only a comment are left out: a name quoted there documents a pattern (such as
        // "area_AA_bg_KK.png"), it is not a name the game loads.
        std::ifstream in(entry.path());
        std::string source, line;
        while (std::getline(in, line)) {
            size_t first = line.find_first_not_of(" \t");
            if (first != std::string::npos && line.compare(first, 2, "//") == 0) continue;
            // An include names a header, never an asset, even in a folder named like an asset kind.
            if (first != std::string::npos && line.compare(first, 8, "#include") == 0) continue;
            source += line + "\n";
        }
        std::string where = fs::relative(entry.path(), assettest::codeRoot()).generic_string();
        for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
            std::string s = (*it)[1];
            // Asset names are plain path text; messages and SQL that merely start alike are not.
            if (!std::regex_match(s, pathText)) continue;
            bool builtKind = isBuiltKind(s);
            bool frameLike = s.starts_with("field_object_") || s.starts_with("chara_") ||
                             s.starts_with("area_square_") || s.starts_with("resource_gacha_");
            if (!builtKind && !(frameLike || (hasAssetExtension(s) && s.find('/') == std::string::npos &&
                                              !s.empty() && std::isalpha(static_cast<unsigned char>(s[0])))))
                continue;
            if (!hasAssetExtension(s) && s.find('%') == std::string::npos) {
                if (s.size() > std::string("image/").size()) out.prefixes.emplace(s, where);
                continue;
            }
            if (s.find('%') == std::string::npos) {
                out.names.emplace(s, where);
                continue;
            }
            if (!hasAssetExtension(s)) continue;  // a format for a prefix (a NumNode's "%d.png" tail)
            auto expanded = expand(s, data);
            if (!expanded) {
                out.unknownFormats.push_back(s + " (" + where + ")");
                continue;
            }
            for (const std::string& e : *expanded) out.names.emplace(e, where);
        }
    }
    return out;
}

// The pictures the compiled data names: map animation steps and talk rows (a speaker's picture, an effect's
// picture), a "%03d" in them expanded over every character id.
std::set<std::string> namedByData(const DataValues& data) {
    std::set<std::string> out;
    const std::regex picture("image/[A-Za-z0-9_./%-]+\\.png");
    eachDataLine([&](const std::string& line) {
        for (std::sregex_iterator it(line.begin(), line.end(), picture), end; it != end; ++it) {
            const std::string name = it->str();
            const size_t specs = std::count(name.begin(), name.end(), '%');
            if (specs == 0) {
                out.insert(name);
                continue;
            }
            for (int id : data.characterIds) out.insert(format(name, std::vector<int>(specs, id)));
        }
    });
    return out;
}

// The awaited list: packaged names no code names yet, each with the screen that will.
std::map<std::string, std::string> awaitedNames() {
    std::map<std::string, std::string> out;
    std::ifstream in(fs::path(__FILE__).parent_path() / "awaited_names.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::string name = line.substr(0, line.find('#'));
        name.erase(name.find_last_not_of(" \t\r") + 1);
        if (name.empty()) continue;
        std::string why = line.find('#') == std::string::npos ? "" : line.substr(line.find('#') + 1);
        out[name] = why;
    }
    return out;
}

// Names that built files give each other: a sheet its image, a timeline its pictures, a particle file its
// texture, a font its licence.
std::set<std::string> namedByBuiltFiles(const std::set<std::string>& built) {
    std::set<std::string> out;
    const std::regex texture(R"(<key>textureFileName</key>\s*<string>([^<]+)</string>)");
    const std::regex sprite(R"(^sprite\s+\S+\s+(\S+))");
    for (const std::string& file : built) {
        std::string dir = file.substr(0, file.find_last_of('/') + 1);
        std::ifstream in(assettest::builtRoot() + file);
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        if (file.ends_with(".plist")) {
            std::smatch m;
            if (std::regex_search(body, m, texture)) out.insert(dir + m[1].str());
        } else if (file.ends_with(".lwf")) {
            std::istringstream lines(body);
            std::string line;
            std::smatch m;
            while (std::getline(lines, line))
                if (std::regex_search(line, m, sprite)) out.insert(dir + m[1].str());
        } else if (file.ends_with(".ttf")) {
            out.insert(file.substr(0, file.size() - 4) + "_LICENSE.txt");
        }
    }
    return out;
}

// The pictures the committed JSON files of the package name by an "image" key (the desktop's house ad).
std::set<std::string> namedByPackagedJson() {
    std::set<std::string> out;
    const std::regex image(R"re("image"\s*:\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(assettest::sourceRoot())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        for (std::sregex_iterator it(body.begin(), body.end(), image), end; it != end; ++it)
            out.insert((*it)[1].str());
    }
    return out;
}

class Manifest : public ::testing::Test {
protected:
    void SetUp() override {
        built = assettest::builtFiles();
        ASSERT_FALSE(built.empty()) << "nothing built under " << assettest::builtRoot()
                                    << "; build the 'assets' target";
        frames = assettest::sheetFrames();
        data.characterIds = builtCharacterIds();
        for (int type : builtTalkFrameTypes())
            if (std::find(data.talkFrameTypes.begin(), data.talkFrameTypes.end(), type) ==
                data.talkFrameTypes.end())
                data.talkFrameTypes.push_back(type);
        code = scanCode(data);
        byData = namedByData(data);
        for (const std::string& f : built) basenames.insert(f.substr(f.find_last_of('/') + 1));
    }
    bool exists(const std::string& name) const {
        if (name.find('/') == std::string::npos) return frames.count(name) || basenames.count(name);
        return built.count(name) || fs::exists(assettest::sourceRoot() + name);
    }
    DataValues data;
    std::set<std::string> built, basenames, byData;
    std::map<std::string, std::string> frames;
    CodeNames code;
};

TEST_F(Manifest, EveryNameTheCodeUsesIsBuilt) {
    EXPECT_TRUE(code.unknownFormats.empty()) << "formats without expansion values in manifest_test.cpp: "
                                             << ::testing::PrintToString(code.unknownFormats);
    for (const auto& [name, where] : code.names)
        EXPECT_TRUE(exists(name)) << name << " (named in src/" << where << ")";
    for (const auto& [prefix, where] : code.prefixes) {
        bool found = false;
        for (const std::string& f : built) found |= f.starts_with(prefix);
        for (const auto& [frame, sheet] : frames) found |= frame.starts_with(prefix);
        EXPECT_TRUE(found) << "no built name starts with \"" << prefix << "\" (src/" << where << ")";
    }
}

TEST_F(Manifest, NothingBuiltIsOrphaned) {
    std::map<std::string, std::string> awaited = awaitedNames();
    std::set<std::string> byFiles = namedByBuiltFiles(built);
    byFiles.merge(namedByPackagedJson());
    auto named = [&](const std::string& name) {
        if (code.names.count(name) || byData.count(name) || byFiles.count(name) || awaited.count(name))
            return true;
        for (const auto& [prefix, where] : code.prefixes)
            if (name.starts_with(prefix)) return true;
        return false;
    };
    for (const std::string& file : built) {
        // A sheet stands for its frames: it is named when its plist or any of its frames is.
        if (file.ends_with(".plist") && file.starts_with("image/") && !named(file)) {
            bool anyFrame = false;
            for (const auto& [frame, sheet] : frames) anyFrame |= sheet == file && named(frame);
            EXPECT_TRUE(anyFrame) << file << " is built but neither it nor any of its frames is named";
            continue;
        }
        EXPECT_TRUE(named(file)) << file
                                 << " is built but nothing names it (add it to awaited_names.txt with the "
                                 << "screen that will use it, or stop building it)";
    }
    for (const auto& [frame, sheet] : frames)
        EXPECT_TRUE(named(frame) || named(sheet))
            << "frame " << frame << " of " << sheet << " is named by nothing";
    for (const auto& [name, why] : awaited) {
        EXPECT_TRUE(exists(name)) << "awaited_names.txt lists " << name << ", which is not built";
        if (code.names.count(name))
            std::cout << "note: " << name << " is named by the code now; drop it from awaited_names.txt\n";
    }
}

TEST(ManifestFormats, ExpandOverTheValuesTheGameUses) {
    DataValues data;
    data.characterIds = {1, 12};
    EXPECT_EQ(*expand("image/character/chara_%03d/chara_%03d_01.png", data),
              (std::vector<std::string>{"image/character/chara_001/chara_001_01.png",
                                        "image/character/chara_012/chara_012_01.png"}));
    EXPECT_EQ(
        *expand("image/character/chara_%03d/chara_%03d_%02d.png", data),
        (std::vector<std::string>{
            "image/character/chara_001/chara_001_01.png", "image/character/chara_001/chara_001_02.png",
            "image/character/chara_012/chara_012_01.png", "image/character/chara_012/chara_012_02.png"}));
    auto boards = *expand("image/game_main/background/gamefield01_%dx%d.png", data);
    EXPECT_EQ(boards.front(), "image/game_main/background/gamefield01_4x3.png");
    EXPECT_EQ(boards.back(), "image/game_main/background/gamefield01_8x10.png");
    auto tiles = *expand("image/area/bg/area_%02d/area_%02d_bg_%02d.png", data);
    EXPECT_EQ(tiles.size(), 36u);
    EXPECT_EQ(tiles.back(), "image/area/bg/area_03/area_03_bg_12.png");
    data.talkFrameTypes = {};
    EXPECT_EQ(expand("image/common/talk/frame/frame_%02d_%d.png", data), std::vector<std::string>{});
    data.talkFrameTypes = {2};
    EXPECT_EQ(*expand("image/common/talk/frame/frame_%02d_%d.png", data),
              (std::vector<std::string>{"image/common/talk/frame/frame_02_0.png",
                                        "image/common/talk/frame/frame_02_1.png"}));
    EXPECT_FALSE(expand("image/unknown_%d.png", data));
}

}  // namespace
