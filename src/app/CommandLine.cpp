// Parsing of the game executable's options.
#include "app/CommandLine.h"

#include <cstdlib>

#include "app/PlayStage.h"

namespace {
// Accepts 0 to 100000000 and leaves `out` untouched on failure.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // "12x" stops at the x and "abc" at its first letter, so both fail. A number too large for
    // long comes back as the largest or smallest long, which the range test refuses.
    if (*end != '\0' || v < 0 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

std::string CommandLine::usage() {
    return "usage: quimbel-puzzle [options]\n"
           "  --help               show this help and exit\n"
           "  --version            show the version and exit\n"
           "  --data-dir DIR       keep the database and settings in DIR (default: "
           "$XDG_DATA_HOME/quimbel-puzzle)\n"
           "  --assets DIR         look for packaged files in DIR first\n"
           "  --headless           run without a window\n"
           "  --frames N           run N frames of 1/60 s, then exit\n"
           "  --screenshot FILE    write a PNG of the last frame (needs a display; works under xvfb-run)\n"
           "  --script FILE        play an input script of taps, drags, keys and screenshots, then exit\n"
           "                       (needs a display; tools/screens/tour.sh uses it)\n"
           "  --stats              show frame time, draw calls and node count; log them at exit\n"
           "  --ads=MODE           desktop ads: auto (overlay), reward, close or noload\n"
           "  --play-stage A:N     open stage N of area A as the map would (spends a heart); prints a JSON\n"
           "                       summary of the play at exit\n"
           "  --moves U,R,D,L      with --play-stage: make these flicks as soon as the play takes them\n"
           "                       (headless: exit once they are made and the play has settled); a last\n"
           "                       M opens the pause menu, H the hint pages (with --ads=reward)\n"
           "  --verbose            log more\n";
}

namespace {

// How an option is written: alone, or with a value ("--name VALUE" or "--name=VALUE").
enum class Form { FLAG, VALUE };

struct Option {
    const char* name;
    Form form;
};

// A new option needs a row here and also its own handling: a FLAG in parse(), a VALUE in
// takeValue(). With the row alone it would be accepted and do nothing. The usage text is kept
// separately and has to be extended by hand.
constexpr Option kOptions[] = {
    {"--help", Form::FLAG},      {"-h", Form::FLAG},        {"--version", Form::FLAG},
    {"--headless", Form::FLAG},  {"--stats", Form::FLAG},   {"--verbose", Form::FLAG},
    {"--data-dir", Form::VALUE}, {"--assets", Form::VALUE}, {"--screenshot", Form::VALUE},
    {"--frames", Form::VALUE},   {"--ads", Form::VALUE},    {"--play-stage", Form::VALUE},
    {"--moves", Form::VALUE},    {"--script", Form::VALUE},
};

// Names must match in full, dashes included; abbreviations are not recognised. The pointer refers
// to the constant table, so it stays valid.
const Option* findOption(const std::string& name) {
    for (const Option& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

// Takes the option's value into the command line; false with `error` set when it is not a valid one.
bool takeValue(CommandLine& cl, const std::string& name, const std::string& v, std::string& error) {
    // `error` must be empty on entry, since the result is read from it. Several branches store the
    // value even when it is bad, which does no harm as long as the caller gives up on an error.
    if (name == "--data-dir") {
        if (v.empty()) error = "--data-dir needs a folder, not an empty text";
        cl.dataDir = v;
    } else if (name == "--assets") {
        if (v.empty()) error = "--assets needs a folder, not an empty text";
        // Repeated --assets options add up in the order given, while for the other options a later
        // value replaces the earlier one.
        cl.assetDirs.push_back(v);
    } else if (name == "--screenshot") {
        if (v.empty()) error = "--screenshot needs a file name, not an empty text";
        cl.run.screenshotPath = v;
    } else if (name == "--script") {
        if (v.empty()) error = "--script needs a file name, not an empty text";
        cl.run.scriptPath = v;
    } else if (name == "--frames") {
        if (!parseInt(v, cl.run.frames)) error = "--frames needs a whole number of frames, not '" + v + "'";
    } else if (name == "--ads") {
        if (v != "auto" && v != "reward" && v != "close" && v != "noload")
            error = "--ads must be auto, reward, close or noload, not '" + v + "'";
        cl.ads = v;
    } else if (name == "--play-stage") {
        int area = 0, stageNo = 0;
        // Parsed here only so that a bad target is reported at start-up; the numbers are dropped
        // and the text itself is kept. The moves below are treated the same way.
        PlayStage::parseTarget(v, area, stageNo, error);
        cl.playStage = v;
    } else if (name == "--moves") {
        std::vector<int> moves;
        PlayStage::parseMoves(v, moves, error);
        cl.moves = v;
    }
    return error.empty();
}

}  // namespace

// Every argument is exactly an option, an option=value, or the value of the option before it; anything
// else ends the parse with an error naming it, so a mistyped option never lets the game run on defaults
// (the real data folder among them).
CommandLine CommandLine::parse(int argc, char** argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc && error.empty(); ++i) {
        const std::string arg = argv[i];
        // rfind with position 0 tests whether the argument starts with "--". Only then is it
        // split, at the first "=", so "--data-dir=a=b" gives the value "a=b", while "-h=1" stays
        // whole and is reported as unknown.
        const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = equals == std::string::npos ? arg : arg.substr(0, equals);
        const Option* option = findOption(name);
        if (!option) {
            error = "unknown option '" + arg + "'";
            break;
        }
        if (option->form == Form::FLAG) {
            // Even an empty value is refused, so "--stats=" is an error.
            if (equals != std::string::npos) {
                error = name + " takes no value: '" + arg + "'";
                break;
            }
            if (name == "--help" || name == "-h") cl.help = true;
            if (name == "--version") cl.version = true;
            if (name == "--headless") cl.headless = true;
            if (name == "--stats") cl.run.showStats = true;
            if (name == "--verbose") cl.run.verbose = true;
            continue;
        }
        std::string value;
        if (equals != std::string::npos) {
            // "--frames=" gives an empty value, which is passed on for takeValue() to refuse.
            value = arg.substr(equals + 1);
        } else if (i + 1 < argc) {
            // The next argument is consumed whatever it looks like: in "--frames --stats" the
            // value is "--stats", which then fails as a number.
            value = argv[++i];
        } else {
            error = name + " needs a value";
            break;
        }
        // The result can be ignored because the loop condition tests `error`.
        takeValue(cl, name, value, error);
    }
    if (!error.empty()) return cl;
    // Rules between options wait until all arguments are read, so their order does not matter:
    // --moves may come before --play-stage. Only the first broken rule is reported.
    if (!cl.moves.empty() && cl.playStage.empty())
        error = "--moves needs --play-stage";
    else if (cl.headless && !cl.run.screenshotPath.empty())
        error = "--screenshot needs a display and cannot be used with --headless (run under xvfb-run)";
    else if (cl.headless && !cl.run.scriptPath.empty())
        error = "--script needs a display and cannot be used with --headless (run under xvfb-run)";
    // The caller must look at `error` before using the result, which is also returned when a rule
    // was broken.
    return cl;
}
