// The game executable's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string dataDir;              // "" = the XDG data directory
    std::vector<std::string> assetDirs;  // extra packaged-file folders, searched first
    std::string ads = "auto";         // desktop host: auto | reward | close | noload
    std::string playStage;            // "AREA:STAGE_NO": open that stage at once (until the area map exists)
    std::string moves;                // "U,R,D,L": flicks to make in that stage
    eng::RunOptions run;

    // Parses argv; on a bad argument fills `error` with a message naming it.
    static CommandLine parse(int argc, char** argv, std::string& error);
    static std::string usage();
};
