// Parsing of the game executable's options.
#include "app/CommandLine.h"

#include <cstdlib>

#include "app/PlayStage.h"

namespace {
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

std::string CommandLine::usage() {
    return "usage: quimbel-puzzle [options]\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "  --data-dir DIR       keep the database and settings in DIR (default: $XDG_DATA_HOME/quimbel-puzzle)\n"
           "  --assets DIR         look for packaged files in DIR first\n"
           "  --headless           run without a window\n"
           "  --frames N           run N frames of 1/60 s, then exit\n"
           "  --screenshot FILE    write a PNG of the last frame (needs a display; works under xvfb-run)\n"
           "  --stats              show frame time, draw calls and node count; log them at exit\n"
           "  --ads=MODE           desktop ads: auto (overlay), reward, close or noload\n"
           "  --play-stage A:N     open stage N of area A as the map would (spends a heart); prints a JSON\n"
           "                       summary of the play at exit\n"
           "  --moves U,R,D,L      with --play-stage: make these flicks as soon as the play takes them\n"
           "                       (headless: exit once they are made and the play has settled); a last\n"
           "                       M opens the pause menu, H the hint pages (with --ads=reward)\n"
           "  --verbose            log more\n";
}

CommandLine CommandLine::parse(int argc, char** argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const std::string& name) -> std::optional<std::string> {
            if (arg == name) {
                if (i + 1 >= argc) {
                    error = name + " needs a value";
                    return std::nullopt;
                }
                return std::string(argv[++i]);
            }
            if (arg.rfind(name + "=", 0) == 0) return arg.substr(name.size() + 1);
            return std::nullopt;
        };
        if (arg == "--help" || arg == "-h") {
            cl.help = true;
        } else if (arg == "--version") {
            cl.version = true;
        } else if (arg == "--headless") {
            cl.headless = true;
        } else if (arg == "--stats") {
            cl.run.showStats = true;
        } else if (arg == "--verbose") {
            cl.run.verbose = true;
        } else if (arg.rfind("--data-dir", 0) == 0) {
            auto v = value("--data-dir");
            if (!v) break;
            cl.dataDir = *v;
        } else if (arg.rfind("--assets", 0) == 0) {
            auto v = value("--assets");
            if (!v) break;
            cl.assetDirs.push_back(*v);
        } else if (arg.rfind("--screenshot", 0) == 0) {
            auto v = value("--screenshot");
            if (!v) break;
            cl.run.screenshotPath = *v;
        } else if (arg.rfind("--frames", 0) == 0) {
            auto v = value("--frames");
            if (!v) break;
            if (!parseInt(*v, cl.run.frames)) {
                error = "--frames needs a whole number of frames, not '" + *v + "'";
                break;
            }
        } else if (arg.rfind("--ads", 0) == 0) {
            auto v = value("--ads");
            if (!v) break;
            if (*v != "auto" && *v != "reward" && *v != "close" && *v != "noload") {
                error = "--ads must be auto, reward, close or noload, not '" + *v + "'";
                break;
            }
            cl.ads = *v;
        } else if (arg.rfind("--play-stage", 0) == 0) {
            auto v = value("--play-stage");
            if (!v) break;
            int area = 0, stageNo = 0;
            if (!PlayStage::parseTarget(*v, area, stageNo, error)) break;
            cl.playStage = *v;
        } else if (arg.rfind("--moves", 0) == 0) {
            auto v = value("--moves");
            if (!v) break;
            std::vector<int> moves;
            if (!PlayStage::parseMoves(*v, moves, error)) break;
            cl.moves = *v;
        } else {
            error = "unknown option '" + arg + "'";
            break;
        }
        if (!error.empty()) break;
    }
    if (error.empty() && !cl.moves.empty() && cl.playStage.empty()) error = "--moves needs --play-stage";
    return cl;
}
