// What the asset build produced: the packaged files of the built-asset folder (pictures, sounds, fonts,
// timelines, particles), the frames of its sprite sheets, and the search paths that find them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace assettest {

// The folders of packaged files the asset build writes (the committed folder holds the hand-written rest).
inline const std::vector<std::string> kBuiltRoots = {"image/", "audio/", "flash/", "particle/", "fonts/"};

std::string builtRoot();   // the build's assets/ folder, with a trailing slash
std::string sourceRoot();  // the committed assets/ folder
std::string codeRoot();    // src/, whose string literals name the assets

// Every built file under kBuiltRoots, relative to builtRoot().
std::set<std::string> builtFiles();
// Frame name -> the sheet (plist path) that holds it, over every built sheet.
std::map<std::string, std::string> sheetFrames();
// Points the engine's file access at the built folder, then the committed one.
void useBuiltAssets();

}  // namespace assettest
