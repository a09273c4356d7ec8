// The game's command line: every argument is an option, an option=value or the value before it; anything
// else is an error naming it, so a typo never lets the game run on with its defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Carries the options together with the error text; an empty error means that the arguments were
// accepted.
struct Parsed {
    CommandLine cl;
    std::string error;
};

// Takes the arguments by value because argv needs writable characters. The program name goes in
// before the pointers are collected, since inserting later could move the strings. No null entry
// closes the array, so the parser has to go by the count.
Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "quimbel-puzzle");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    Parsed parsed;
    parsed.cl = CommandLine::parse(int(argv.size()), argv.data(), parsed.error);
    return parsed;
}

// Mixes "--name value" with "--name=value". --assets may be repeated and keeps its order, here a1
// and then a2.
TEST(CommandLine, BothValueFormsAndEveryFlag) {
    Parsed p = parse({"--data-dir", "d", "--assets=a1", "--assets", "a2", "--frames=5", "--ads", "reward",
                      "--play-stage=1:3", "--moves", "U,R,M", "--stats", "--verbose", "--screenshot", "s.png"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.cl.dataDir, "d");
    EXPECT_EQ(p.cl.assetDirs, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(p.cl.run.frames, 5);
    EXPECT_EQ(p.cl.ads, "reward");
    EXPECT_EQ(p.cl.playStage, "1:3");
    EXPECT_EQ(p.cl.moves, "U,R,M");
    EXPECT_TRUE(p.cl.run.showStats && p.cl.run.verbose);
    EXPECT_EQ(p.cl.run.screenshotPath, "s.png");
    // An option that needs a value takes the next argument whatever it looks like, so "--frames"
    // becomes the folder name here and is not parsed as an option.
    EXPECT_EQ(parse({"--data-dir", "--frames"}).cl.dataDir, "--frames") << "a value may look like an option";
    EXPECT_TRUE(parse({"-h"}).cl.help);
    EXPECT_TRUE(parse({"--headless", "--version"}).cl.headless);
}

// Covers misspelt names, stray words, a value given to a flag, bad or missing values, and options
// that do not fit together. A list such as "U,M,R" is quoted whole, while an unknown move is named
// alone, as 'X'.
TEST(CommandLine, AnythingElseIsAnErrorNamingIt) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--frames5"}, "--frames5"},
        {{"--data-dirx", "d"}, "--data-dirx"},
        {{"--assetsX"}, "--assetsX"},
        {{"--frames", "5", "--data-dirx=/tmp/x", "--data-dir", "d"}, "--data-dirx=/tmp/x"},
        {{"play"}, "play"},
        {{"-x"}, "-x"},
        {{"--headless=yes"}, "--headless=yes"},
        {{"--frames", "-1"}, "-1"},
        {{"--frames=abc"}, "abc"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir="}, "--data-dir"},
        {{"--ads=sometimes"}, "sometimes"},
        {{"--play-stage", "1-3"}, "1-3"},
        {{"--moves", "U"}, "--moves needs --play-stage"},
        {{"--play-stage", "1:3", "--moves", "U,M,R"}, "U,M,R"},
        {{"--play-stage", "1:3", "--moves", "H,U"}, "H,U"},
        {{"--play-stage", "1:3", "--moves", "U,X"}, "'X'"},
        {{"--headless", "--screenshot", "s.png"}, "--screenshot"},
    };
    for (const auto& [args, named] : cases) {
        const Parsed p = parse(args);
        // Looks for the expected text anywhere in the message. An empty error cannot contain it,
        // so arguments that were wrongly accepted fail here too.
        EXPECT_NE(p.error.find(named), std::string::npos) << args.front() << ": '" << p.error << "'";
    }
}

}  // namespace
